// Error objects: QLError (code, location, message and the chain of causing errors) and
// QLErrorBase, the error state of every writer class that can fail. Every recording operation
// answers false, so that a failing routine can end by returning its result.
#pragma once

#include "writer/foundation/qlstring.h"

// Error codes with a text in QLError::GetErrorCodeText; user codes start at QL_ERR_USER.
enum : QLint {
  QL_ERR_OK = 0,
  QL_ERR_GENERAL = 1001,
  QL_ERR_ALLOC = 1002,
  QL_ERR_MISSING_PARAMETERS = 1003,
  QL_ERR_ILLEGAL_PARAMETERS = 1004,
  QL_ERR_PARAMETER_RANGE = 1005,
  QL_ERR_NO_DATA = 1006,
  QL_ERR_INCONSISTENT_DATA = 1007,
  QL_ERR_FILE = 1100,
  QL_ERR_FILE_NOT_FOUND = 1101,
  QL_ERR_FILE_CREATE = 1102,
  QL_ERR_NO_FILENAME = 1103,
  QL_ERR_FILE_OPEN = 1104,
  QL_ERR_FILE_READ = 1105,
  QL_ERR_FILE_WRITE = 1106,
  QL_ERR_FILE_IO = 1107,
  QL_ERR_FILE_POSITION = 1108,
  QL_ERR_UNSUPPORTED_FORMAT = 1109,
  QL_ERR_BINARY_FILE = 1110,
  QL_ERR_NO_HEADER = 1111,
  QL_ERR_UNKNOWN_KEYWORD = 1112,
  QL_ERR_KEYWORD_MISSING = 1113,
  QL_ERR_MANDATORY_KEYWORD_MISSING = 1114,
  QL_ERR_QLM = 1200,
  QL_ERR_QLM_BAD_MAGIC = 1201,
  QL_ERR_QLM_NEWER_VERSION = 1202,
  QL_ERR_QLM_HEADER = 1203,
  QL_ERR_QLM_NO_BLOCKS = 1204,
  QL_ERR_QLM_ILLEGAL_BLOCK_TYPE = 1205,
  QL_ERR_QLM_MISSING_END_OF_BLOCK = 1206,
  QL_ERR_QLM_ILLEGAL_BLOCK_HEADER = 1207,
  QL_ERR_QLM_NO_GEOMETRY = 1208,
  QL_ERR_QLM_EXPORT = 1209,
  QL_ERR_QLM_BLOCK_NOT_FOUND = 1210,
  QL_ERR_ILLEGAL_ELEMENT_TYPE = 1212,
  QL_ERR_ID_MISMATCH = 1213,
  QL_ERR_ILLEGAL_ID = 1214,
  QL_ERR_INVALID_TOC = 1250,
  QL_ERR_INVALID_BLOCK_XML = 1251,
  QL_ERR_INVALID_FILE_STRUCTURE = 1252,
  QL_ERR_ARCHIVE_EXTRACT = 1253,
  QL_ERR_READ_ONLY = 1254,
  QL_ERR_NO_ARCHIVE = 1255,
  QL_ERR_INVALID_XML = 1256,
  QL_ERR_MISSING_DATA = 1257,
  QL_ERR_INTERFACE = 1300,
  QL_ERR_INTERFACE_CREATE = 1301,
  QL_ERR_INTERFACE_DETECT = 1302,
  QL_ERR_IMAGE_FORMAT_DETECT = 1303,
  QL_ERR_FEM_INTERFACE = 1400,
  QL_ERR_IFS_INTERFACE = 1401,
  QL_ERR_DISPLAY = 1500,
  QL_ERR_NO_GEOMETRY = 1501,
  QL_ERR_NO_SCALAR_RESULT = 1502,
  QL_ERR_NO_VECTOR_RESULT = 1503,
  QL_ERR_NO_DISPLACEMENT_RESULT = 1504,
  QL_ERR_NO_STATE = 1505,
  QL_ERR_NO_ELEMENT_RESULT = 1506,
  QL_ERR_IMAGE = 1801,
  QL_ERR_IMAGE_EXPORT = 1802,
  QL_ERR_UNKNOWN_IMAGE_FORMAT = 1804,
  QL_ERR_UNSUPPORTED_IMAGE_FORMAT = 1805,
  QL_ERR_ANIMATION_EXPORT = 1806,
  QL_ERR_ANIMATION_SAVE = 1807,
  QL_ERR_FILE_NOT_OPEN = 1808,
  QL_ERR_DEVICE_CONTEXT = 1901,
  QL_ERR_CHOOSE_PIXELFORMAT = 1902,
  QL_ERR_SET_PIXELFORMAT = 1903,
  QL_ERR_RENDER_CONTEXT = 1904,
  QL_ERR_OFFSCREEN_CONTEXT = 1905,
  QL_ERR_MAKE_CURRENT = 1906,
  QL_ERR_NO_GLX = 1907,
  QL_ERR_ABORTED = 2001,
  QL_ERR_NOT_IMPLEMENTED = 2002,
  QL_ERR_USER = 90000,
};

// Location text of an error: "%" file "\n" function "\n" line.
#define QL_ERROR_LOC QLString::Formatted("%%%s\n%s\n%d", __FILE__, "N/A", __LINE__)

// Texts for user codes (90000 and above). The returned text must stay valid after the call.
class QLUserErrorTextProvider {
 public:
  virtual ~QLUserErrorTextProvider() = default;
  virtual const char* GetUserErrorText(QLint iErrorCode) = 0;
};
// Stores the provider (null removes it; the library does not own it) and returns it.
QLUserErrorTextProvider* QLSetUserErrorTextProvider(QLUserErrorTextProvider* pProvider);

class QLError {
 public:
  QLError();
  QLError(const QLError& e);  // deep copy of the chain
  QLError& operator=(const QLError& e);
  virtual ~QLError();

  void Clear();
  bool IsError() const { return m_iErrorCode != QL_ERR_OK; }

  QLint GetErrorCode() const { return m_iErrorCode; }
  QLString GetMessage() const { return m_sMessage; }
  QLString GetFileName() const { return m_sFileName; }
  QLString GetFunctionName() const { return m_sFunctionName; }
  QLint GetLineNumber() const { return m_iLineNumber; }
  const QLError* GetNext() const { return m_pNext; }
  void SetErrorCode(QLint iCode) { m_iErrorCode = iCode; }
  void SetMessage(const QLString& sMessage) { m_sMessage = sMessage; }
  void SetFileName(const QLString& sFileName) { m_sFileName = sFileName; }
  void SetFunctionName(const QLString& sFunctionName) { m_sFunctionName = sFunctionName; }
  void SetLineNumber(QLint iLine) { m_iLineNumber = iLine; }

  void SetLocation(const QLString& sErrorLoc);
  void SetNext(QLError* pNext);           // takes ownership
  void SetNextCopy(const QLError& error);  // a deep copy becomes the next error
  void SetError(const QLString& sErrorLoc, QLint errorCode, const char* pszFormat, ...)
      __attribute__((format(printf, 4, 5)));

  QLString GetErrorText(bool bWithLocation, int iMaxDepth) const;
  QLString GetRootErrorText(bool bWithLocation) const;
  static const char* GetErrorCodeText(QLint iErrorCode);

 private:
  void DeleteChain();
  void CopyFrom(const QLError& e);

  QLint m_iErrorCode;
  QLString m_sMessage;
  QLString m_sFileName;
  QLString m_sFunctionName;
  QLint m_iLineNumber;
  QLError* m_pNext;
};

class QLErrorBase {
 public:
  // bOverwrite: every new error replaces the current one; otherwise the first one stays.
  explicit QLErrorBase(bool bOverwrite);
  QLErrorBase(const QLErrorBase& other);  // deep copy of the error state
  QLErrorBase& operator=(const QLErrorBase& other);
  virtual ~QLErrorBase();

  bool HasError() const;
  bool GetError(QLError* pError, bool bClear);
  QLint GetErrorCode(bool bClear = false);
  const QLError* GetCurrentError() const { return m_pError; }
  void ClearError();

  bool SetError(const QLString& sErrorLoc, QLint errorCode, const char* pszFormat, ...)
      __attribute__((format(printf, 4, 5)));
  bool SetError(const QLString& sErrorLoc, QLint errorCode, const QLString& sMessage);
  bool SetError(const QLString& sErrorLoc, const QLError& error);
  bool SetAllocError(const QLString& sErrorLoc);
  bool AddError(const QLString& sErrorLoc, QLint errorCode, const char* pszFormat, ...)
      __attribute__((format(printf, 4, 5)));
  bool AddError(const QLString& sErrorLoc, QLint errorCode, const QLString& sMessage);
  bool AddErrorMessage(const QLString& sErrorLoc, const char* pszFormat, ...)
      __attribute__((format(printf, 3, 4)));
  bool AddErrorMessage(const QLString& sErrorLoc, const QLString& sMessage);
  bool SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj, const char* pszFormat, ...)
      __attribute__((format(printf, 4, 5)));
  bool SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj, const QLString& sMessage);
  bool SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj, QLint errorCode,
                    const char* pszFormat, ...) __attribute__((format(printf, 5, 6)));
  bool SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj, QLint errorCode,
                    const QLString& sMessage);

 private:
  QLError* m_pError;
  int m_bOverwrite;
};

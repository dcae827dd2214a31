/*
 * Records errors as linked chains, the newest at the head and its causes behind it, and turns
 * codes and chains into text. Each QLError owns its successor through m_pNext, so copying,
 * clearing or destroying the head covers the whole chain. QLErrorBase holds one such head, made on
 * first use and reused after a clear. Its variadic overloads format their text and pass it to the
 * QLString overloads, which do the work and return false so that a failing method can report and
 * return in one statement. Nodes come from nothrow new: when memory runs out, error detail is
 * lost.
 */
#include "writer/foundation/qlerror.h"

#include <new>

namespace {

// Not owned: nothing here deletes the provider, so it must outlive its use or be replaced by null
// first.
QLUserErrorTextProvider* g_pUserErrorTextProvider = nullptr;

struct CodeText {
  QLint iCode;
  const char* pszText;
};

const CodeText kCodeTexts[] = {
    {0, "No error."},
    {1001, "General error"},
    {1002, "Allocation failed"},
    {1003, "Missing parameters"},
    {1004, "Illegal parameters"},
    {1005, "Error in parameter range"},
    {1006, "No data"},
    {1007, "Inconsistent data"},
    {1100, "File error"},
    {1101, "File not found"},
    {1102, "File creation error"},
    {1103, "No filename specified"},
    {1104, "File open error"},
    {1105, "File read error"},
    {1106, "File write error"},
    {1107, "File I/O error"},
    {1108, "File position error"},
    {1109, "Unsupported file format"},
    {1110, "Binary file specified"},
    {1111, "No header found"},
    {1112, "Unknown keyword found"},
    {1113, "Keyword is missing"},
    {1114, "Mandatory keyword is missing"},
    {1200, "QLM error"},
    {1201, "Bad magic number in QLM file"},
    {1202, "The QLM file uses a newer version of the QLM format than this program supports"},
    {1203, "Error in header. *QLM not found on first line"},
    {1204, "No blocks found in QLM file"},
    {1205, "Illegal QLM block type found"},
    {1206, "Missing End Of Block marker"},
    {1207, "Illegal block header found"},
    {1208, "No geometry block found in QLM file"},
    {1209, "Error exporting to QLM file"},
    {1210, "Could not find the block in the QLM file"},
    {1212, "Illegal element type specified"},
    {1213, "ID mismatch. Number of IDs does not match number of items"},
    {1214, "Illegal ID Specified."},
    {1250, "Invalid Table of Contents (TOC)"},
    {1251, "Invalid XML in block description"},
    {1252, "Invalid file structure"},
    {1253, "Error extracting (reading) data files in archive"},
    {1254, "The file is read only"},
    {1255, "No valid archive"},
    {1256, "Invalid XML"},
    {1257, "Missing data"},
    {1300, "Interface error"},
    {1301, "Creation of interface failed"},
    {1302, "Unable to auto-detect interface type"},
    {1303, "Failed to detect image file format"},
    {1400, "Error in FEM interface"},
    {1401, "Error in IFS interface"},
    {1500, "Error in display generator"},
    {1501, "No geometry found or specified"},
    {1502, "No scalar result found or specified"},
    {1503, "No vector result found or specified"},
    {1504, "No displacement result found or specified"},
    {1505, "No state found or specified"},
    {1506, "No element result found or specified"},
    {1801, "Error in image module"},
    {1802, "Error in image export"},
    {1804, "Unknown image file format specified"},
    {1805, "Unsupported image file format specified"},
    {1806, "Error in animation export"},
    {1807, "Error saving animation to file"},
    {1808, "File not open"},
    {1901, "Failed to get handle to device context"},
    {1902, "Failed to choose a pixelformat"},
    {1903, "Setting pixelformat failed"},
    {1904, "Creation of render context failed"},
    {1905, "Error creating offscreen render context"},
    {1906, "Error making render context current"},
    {1907, "X server does not support the GLX extension"},
    {2001, "Operation aborted by user"},
    {2002, "Method not implemented"},
};

// A deep copy of a chain, built iteratively (chains may be long); null when out of memory.
QLError* copy_chain(const QLError* pSource) {
  // A null source also gives null, so a caller has to look at the source to tell that from a
  // failed allocation.
  if (!pSource) return nullptr;
  QLError* pHead = new (std::nothrow) QLError();
  if (!pHead) return nullptr;
  *pHead = *pSource;  // the assignment copies the whole chain
  return pHead;
}

// The error object that a new error goes into, made on first use; null when memory fails or
// when bKeepOld and it holds an error already.
QLError* error_slot(QLError*& pError, bool bKeepOld) {
  // An object that was cleared holds no error, so it counts as free and is reused.
  if (bKeepOld && pError && pError->IsError()) {
    QLASSERT(0);
    return nullptr;
  }
  if (!pError) pError = new (std::nothrow) QLError();
  return pError;
}

}  // namespace

QLUserErrorTextProvider* QLSetUserErrorTextProvider(QLUserErrorTextProvider* pProvider) {
  g_pUserErrorTextProvider = pProvider;
  return pProvider;
}

// ---------------------------------------------------------------------------------------------
// QLError

QLError::QLError()
    : m_iErrorCode(QL_ERR_OK),
      m_sMessage(""),
      m_sFileName(""),
      m_sFunctionName(""),
      m_iLineNumber(-1),
      m_pNext(nullptr) {}

// The default constructor runs first because CopyFrom calls DeleteChain, which would otherwise
// follow an uninitialised m_pNext.
QLError::QLError(const QLError& e) : QLError() { CopyFrom(e); }

QLError& QLError::operator=(const QLError& e) {
  if (this != &e) CopyFrom(e);
  return *this;
}

QLError::~QLError() { DeleteChain(); }

void QLError::DeleteChain() {
  // Unlinked one by one so that a long chain does not recurse through the destructors.
  QLError* p = m_pNext;
  m_pNext = nullptr;
  while (p) {
    QLError* pNext = p->m_pNext;
    // With its link cut, the deleted node's own DeleteChain finds nothing; otherwise it would free
    // pNext, which the loop still needs.
    p->m_pNext = nullptr;
    delete p;
    p = pNext;
  }
}

void QLError::CopyFrom(const QLError& e) {
  // Copy the source chain first: e may be part of this error's own chain.
  QLError* pNewHead = nullptr;
  // ppTail points at the link to fill next, first pNewHead and then the m_pNext of the last copy,
  // which keeps the order without a special case.
  QLError** ppTail = &pNewHead;
  for (const QLError* pSrc = e.m_pNext; pSrc; pSrc = pSrc->m_pNext) {
    QLError* pCopy = new (std::nothrow) QLError();
    if (!pCopy) break;  // a shorter chain is kept rather than none
    pCopy->m_iErrorCode = pSrc->m_iErrorCode;
    pCopy->m_sMessage = pSrc->m_sMessage;
    pCopy->m_sFileName = pSrc->m_sFileName;
    pCopy->m_sFunctionName = pSrc->m_sFunctionName;
    pCopy->m_iLineNumber = pSrc->m_iLineNumber;
    *ppTail = pCopy;
    ppTail = &pCopy->m_pNext;
  }
  // The head's fields are saved as well, because DeleteChain frees e when e is one of this error's
  // own nodes. For the chain a, b, c, assigning b to a leaves a with b's values and a copy of c
  // behind it.
  QLint iCode = e.m_iErrorCode;
  QLString sMessage = e.m_sMessage, sFile = e.m_sFileName, sFunction = e.m_sFunctionName;
  QLint iLine = e.m_iLineNumber;
  DeleteChain();
  m_iErrorCode = iCode;
  m_sMessage = sMessage;
  m_sFileName = sFile;
  m_sFunctionName = sFunction;
  m_iLineNumber = iLine;
  m_pNext = pNewHead;
}

void QLError::Clear() {
  DeleteChain();
  m_iErrorCode = QL_ERR_OK;
  m_sMessage = "";
  m_sFileName = "";
  m_sFunctionName = "";
  m_iLineNumber = -1;
}

void QLError::SetLocation(const QLString& sErrorLoc) {
  QLASSERT(!sErrorLoc.IsBlank());
  if (sErrorLoc.IsBlank()) {
    m_sFileName = "UNKNOWN";
    m_sFunctionName = "UNKNOWN";
    m_iLineNumber = -1;
    return;
  }
  QLASSERT(sErrorLoc[0] == '%');
  if (sErrorLoc[0] != '%') {
    m_sFileName = sErrorLoc;
    m_sFunctionName = "UNKNOWN";
    m_iLineNumber = -1;
    return;
  }
  QLString sLoc(sErrorLoc);
  sLoc.GetFirstToken('%');  // the (empty) part before the first "%"
  QLString sFile = sLoc.GetNextToken('\n');
  QLString sFunction = sLoc.GetNextToken('\n');
  QLString sLine = sLoc.GetNextToken('\n');
  m_sFileName = sFile.IsNull() ? QLString("") : sFile;
  m_sFunctionName = sFunction.IsNull() ? QLString("") : sFunction;
  m_iLineNumber = sLine.ToInt(0);
}

// Takes ownership of pNext, which must come from new, and frees the old chain. With a, b, c, d
// linked, a.SetNext(c) cuts c off b, deletes b and leaves a, c, d.
void QLError::SetNext(QLError* pNext) {
  // Without this test DeleteChain would free the very error that is to be linked.
  if (pNext == m_pNext) return;
  // An error taken from further down this chain is unlinked first, so that it survives.
  for (QLError* p = m_pNext; p && pNext; p = p->m_pNext) {
    if (p->m_pNext == pNext) {
      p->m_pNext = nullptr;
      break;
    }
  }
  DeleteChain();
  m_pNext = pNext;
}

void QLError::SetNextCopy(const QLError& error) {
  // Copied before the chain is deleted, because error may be part of it. If the copy fails, this
  // error ends up without a successor.
  QLError* pCopy = copy_chain(&error);
  DeleteChain();
  m_pNext = pCopy;
}

void QLError::SetError(const QLString& sErrorLoc, QLint errorCode, const char* pszFormat, ...) {
  QLASSERT(errorCode != QL_ERR_OK);
  QLASSERT(!IsError());
  va_list args;
  va_start(args, pszFormat);
  // Formatted before any field changes, so the arguments may point into this error's own texts.
  // m_pNext stays as it is.
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  SetLocation(sErrorLoc);
  m_iErrorCode = errorCode;
  m_sMessage = sMessage;
}

QLString QLError::GetErrorText(bool bWithLocation, int iMaxDepth) const {
  QLString sText(GetErrorCodeText(m_iErrorCode));
  if (!m_sMessage.IsBlank()) {
    sText += "\n";
    sText += m_sMessage;
  }
  if (bWithLocation)
    sText += QLString::Formatted("\n  -Function name: %s\n  -File name: %s\n  -Line number: %d",
                                 ~m_sFunctionName, ~m_sFileName, m_iLineNumber);
  // A negative limit means 99 levels, so at most 100 errors are printed. The recursion passes
  // iDepth - 1, which is never negative and so cannot bring the default back.
  int iDepth = iMaxDepth < 0 ? 99 : iMaxDepth;
  if (iDepth > 0 && m_pNext) {
    sText += "\n------------\n";
    sText += m_pNext->GetErrorText(bWithLocation, iDepth - 1);
  }
  return sText;
}

// The last error in the chain is the original cause; depth 0 keeps the text to that one.
QLString QLError::GetRootErrorText(bool bWithLocation) const {
  const QLError* p = this;
  while (p->m_pNext) p = p->m_pNext;
  return p->GetErrorText(bWithLocation, 0);
}

const char* QLError::GetErrorCodeText(QLint iErrorCode) {
  if (iErrorCode >= QL_ERR_USER) {
    if (g_pUserErrorTextProvider) {
      const char* psz = g_pUserErrorTextProvider->GetUserErrorText(iErrorCode);
      return psz ? psz : "User defined error";
    }
    return "User defined error";
  }
  for (const CodeText& ct : kCodeTexts)
    if (ct.iCode == iErrorCode) return ct.pszText;
  return "Unknown error";
}

// ---------------------------------------------------------------------------------------------
// QLErrorBase

QLErrorBase::QLErrorBase(bool bOverwrite) : m_pError(nullptr), m_bOverwrite(bOverwrite ? 1 : 0) {}

QLErrorBase::QLErrorBase(const QLErrorBase& other)
    : m_pError(copy_chain(other.m_pError)), m_bOverwrite(other.m_bOverwrite) {}

QLErrorBase& QLErrorBase::operator=(const QLErrorBase& other) {
  if (this != &other) {
    QLError* pCopy = copy_chain(other.m_pError);
    delete m_pError;
    m_pError = pCopy;
    m_bOverwrite = other.m_bOverwrite;
  }
  return *this;
}

QLErrorBase::~QLErrorBase() { delete m_pError; }

bool QLErrorBase::HasError() const { return m_pError && m_pError->GetErrorCode() != QL_ERR_OK; }

// With a target given, it is always brought up to date: a copy of the whole chain, or cleared when
// no error object exists. Clearing comes last, after the copy and the result are taken.
bool QLErrorBase::GetError(QLError* pError, bool bClear) {
  QLASSERT(pError);
  bool bHad = HasError();
  if (pError) {
    if (m_pError)
      *pError = *m_pError;
    else
      pError->Clear();
  }
  if (bClear) ClearError();
  return bHad;
}

QLint QLErrorBase::GetErrorCode(bool bClear) {
  QLint iCode = m_pError ? m_pError->GetErrorCode() : QL_ERR_OK;
  if (bClear) ClearError();
  return iCode;
}

void QLErrorBase::ClearError() {
  // The object is kept for reuse, which is why HasError looks at the code and not just at the
  // pointer.
  if (m_pError) m_pError->Clear();
}

bool QLErrorBase::SetError(const QLString& sErrorLoc, QLint errorCode, const QLString& sMessage) {
  QLASSERT(errorCode != QL_ERR_OK);
  // Unless overwriting is on, the first error wins and the new one is dropped.
  if (!error_slot(m_pError, !m_bOverwrite)) return false;
  m_pError->SetLocation(sErrorLoc);
  m_pError->SetErrorCode(errorCode);
  m_pError->SetMessage(sMessage);
  return false;
}

bool QLErrorBase::SetError(const QLString& sErrorLoc, QLint errorCode, const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  return SetError(sErrorLoc, errorCode, sMessage);
}

bool QLErrorBase::SetError(const QLString& sErrorLoc, const QLError& error) {
  QLASSERT(error.IsError());
  if (!error_slot(m_pError, !m_bOverwrite)) return false;
  *m_pError = error;
  // The assignment brought in the source's location, so the caller's has to be written after it.
  m_pError->SetLocation(sErrorLoc);
  return false;
}

bool QLErrorBase::SetAllocError(const QLString& sErrorLoc) {
  return SetError(sErrorLoc, QL_ERR_ALLOC, QLString(""));
}

// Puts the new error in front of what is held. For a chain a, b the copy a', b' is made, the head
// object is overwritten with the new error n, and SetNext frees the old b and links a', giving n,
// a', b'.
bool QLErrorBase::AddError(const QLString& sErrorLoc, QLint errorCode, const QLString& sMessage) {
  QLError* pHistory = nullptr;
  if (m_pError && m_pError->IsError()) {
    pHistory = copy_chain(m_pError);
    // If the history cannot be copied, the old error is kept and the new one dropped.
    if (!pHistory) return false;
  }
  // The old error is already saved in pHistory, so m_bOverwrite plays no part.
  if (!error_slot(m_pError, false)) return false;
  m_pError->SetLocation(sErrorLoc);
  m_pError->SetErrorCode(errorCode);
  m_pError->SetMessage(sMessage);
  m_pError->SetNext(pHistory);
  return false;
}

bool QLErrorBase::AddError(const QLString& sErrorLoc, QLint errorCode, const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  return AddError(sErrorLoc, errorCode, sMessage);
}

bool QLErrorBase::AddErrorMessage(const QLString& sErrorLoc, const QLString& sMessage) {
  // Keeps the current code, so added context does not change what GetErrorCode reports.
  QLint iCode = HasError() ? m_pError->GetErrorCode() : QL_ERR_GENERAL;
  return AddError(sErrorLoc, iCode, sMessage);
}

bool QLErrorBase::AddErrorMessage(const QLString& sErrorLoc, const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  return AddErrorMessage(sErrorLoc, sMessage);
}

bool QLErrorBase::SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj, QLint errorCode,
                               const QLString& sMessage) {
  QLASSERT(errorCode != QL_ERR_OK);
  QLASSERT(pErrorObj);
  QLASSERT(pErrorObj != this);
  if (!pErrorObj || pErrorObj == this) return SetError(sErrorLoc, errorCode, sMessage);
  QLASSERT(pErrorObj->HasError());
  SetError(sErrorLoc, errorCode, sMessage);
  if (m_pError && pErrorObj->m_pError) {
    // SetNext takes ownership, and the source keeps its own object, so a copy is linked.
    QLError* pCopy = copy_chain(pErrorObj->m_pError);
    if (pCopy)
      m_pError->SetNext(pCopy);
    else
      QLASSERT(0);
  }
  // Cleared last, since the copy is made from it.
  pErrorObj->ClearError();
  return false;
}

bool QLErrorBase::SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj, QLint errorCode,
                               const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  // Formatted before the source is cleared, so the arguments may point into its texts.
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  return SetErrorFrom(sErrorLoc, pErrorObj, errorCode, sMessage);
}

bool QLErrorBase::SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj,
                               const QLString& sMessage) {
  // Read now, because the overload called next clears the source.
  QLint iCode = (pErrorObj && pErrorObj->m_pError) ? pErrorObj->m_pError->GetErrorCode() : 0;
  return SetErrorFrom(sErrorLoc, pErrorObj, iCode, sMessage);
}

bool QLErrorBase::SetErrorFrom(const QLString& sErrorLoc, QLErrorBase* pErrorObj,
                               const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  return SetErrorFrom(sErrorLoc, pErrorObj, sMessage);
}

// QLMBlock: the base of every block of a QLM file. It holds the block's identity (type and ID),
// its parser, the two-stage reading state (parsed: the header is known and the file position
// noted; read: the values are in memory), the block's file position and data length, and a
// reference count; and it carries the operations that every block class reads and writes
// the two block forms with: header and end, the record size check, the skips, the error
// recorders, the ASCII ID lists and the value readers.
#pragma once

#include <functional>

#include "writer/blocks/qlmtypes.h"
#include "writer/foundation/qlerror.h"
#include "writer/foundation/qlfloatarray.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qlvector.h"
#include "writer/foundation/qlvectorarray.h"
#include "writer/geometry/qlfile.h"

class QLMParser;
class QLMFileStepTable;

class QLMBlock : public QLObject, public QLErrorBase {
 public:
  QLMBlock(QLMParser* pParser, int iBlockID);
  ~QLMBlock() override;
  QLMBlock(const QLMBlock&) = delete;
  QLMBlock& operator=(const QLMBlock&) = delete;

  // One description of the block: "%s - ID: %d" (keyword, ID) and the class's own lines.
  virtual QLString GetInfoString();
  // Whether the blocks that this block names exist (run after a whole file was parsed).
  virtual bool CheckReferences();
  // The parse pass: note the file position, read the header facts, skip the values.
  virtual bool ParseBlock() = 0;
  // The lazy read of the values (true at once when they are in memory).
  virtual bool ReadBlockData() = 0;
  // Writes the whole block through the parser.
  virtual bool WriteBlock() = 0;
  virtual int GetNumItems() = 0;
  // Frees the values read and clears the read state; what the parse pass found stays.
  virtual void ClearData() = 0;

  int GetBlockID() const { return m_iBlockID; }
  void SetBlockID(int iBlockID) { m_iBlockID = iBlockID; }
  int GetType() const { return m_iBlockType; }
  int GetBlockType() const { return m_iBlockType; }
  QLint GetTypeID() const { return QLMBlockTypeWord(m_iBlockType); }
  QLString GetBlockTypeName() const { return QLString(QLMBlockTypeKeyword(m_iBlockType)); }
  QLMParser* GetParser() { return m_pParser; }
  const QLMParser* GetParser() const { return m_pParser; }
  void SetParser(QLMParser* pParser) { m_pParser = pParser; }
  QLFilePos GetFilePosition() const { return m_FilePosition; }
  void SetFilePosition(QLFilePos position) { m_FilePosition = position; }
  int GetDataLength() const { return m_iDataLength; }
  bool IsParsed() const { return m_bParsed; }
  bool IsRead() const { return m_bRead; }

  // Reference counting: both answer the new count; the Release that reaches 0 deletes.
  int AddRef() { return ++m_iRefCount; }
  int Release();
  int GetRefCount() const { return m_iRefCount; }

  // Parses this block again at the other block's file position.
  bool ReparseFrom(QLMBlock* pBlock);

  // The text between the first two double quotes of a directive line ("" without them).
  static QLString GetQuotedString(const QLString& sLine);
  // The integer behind the first "#" of a line (0 when there is none or it does not read).
  static int GetReferencedID(const QLString& sLine);
  // The number of IDs that one ID-list line stands for, ranges counted in full; -1 when a
  // range stands for more than QLM_MAX_RANGE_IDS IDs.
  static QLint64 CountCommaSeparatedIDs(const QLString& sLine);

 protected:
  bool StoreFilePosition();
  bool SeekToBlock();
  bool SkipHeader();
  // Binary: skips the data section and checks the end marker; keeps the data length and the
  // section's uncompressed length (m_iSectionBytes). iClaimedBytes: what the record's counts
  // need of the section, for blocks whose parse pass makes one object per counted item (a
  // compressed section that claims more than its stored bytes is then unpacked to check).
  bool SkipToBlockEnd(int iDataLength, QLint64 iClaimedBytes = 0);
  // The same for values that stand behind the record as they are, never a data section (no
  // length prefix, never compressed): the transformation, viewpoint and transformation-result
  // blocks.
  bool SkipStoredToBlockEnd(int iDataLength);
  bool CheckHeaderSize(int iRecordSize, int iExpectedSize);
  // The parse pass of a block whose fields it does not need: ASCII, its lines up to the next
  // block head (pushed back); binary, a record of at least iMinRecordSize bytes (its size in
  // *piRecordSize) and the data section, stepped over.
  bool ParseOpaqueBody(int iMinRecordSize, QLint* piRecordSize = nullptr);
  bool WriteHeader();
  bool WriteBlockEnd();
  bool SetBlockError(const QLString& sMessage);
  bool SetParseError(const QLString& sMessage);
  // The parse pass's check that iCount items of at least iMinItemBytes bytes each fit the
  // data section; false with a parse error naming what was counted.
  bool CheckSectionCount(QLint64 iCount, QLint64 iMinItemBytes, const char* pszWhat);
  // The same check against the bytes left in the open data section (read pass); a failure
  // records 1105 on the parser.
  bool CheckSectionBytes(QLint64 iCount, QLint64 iItemBytes);

  // Loads the block's data section (ReadDataSection with the parse pass's data length) and
  // checks that it holds iNumItems items of iItemBytes bytes; false with pszMessage (or the
  // allocation error) recorded. The section stays open until EndReadDataSection or the end
  // of the guard below.
  bool LoadSection(QLint64 iNumItems, QLint64 iItemBytes, const char* pszMessage);
  // The same for the stored values of SkipStoredToBlockEnd's blocks.
  bool LoadStoredSection(QLint64 iNumItems, QLint64 iItemBytes, const char* pszMessage);
  // The parse pass of a kind that exists in ASCII files only, met in a binary file: refused,
  // since its bytes have no layout to read.
  bool RefuseBinaryFile();
  // The end of a binary block: closes the data section, lets writeRecord write the block
  // record with the section's length in the file, writes the section and the end marker,
  // and checks that the file took all of it ("Error writing data block to file").
  bool FinishBinaryBlock(const std::function<bool(int)>& writeRecord);
  // The whole body of a binary block whose data section of iBytes bytes fill writes (through
  // the parser's WriteBytes, WriteInts, WriteFloats or ReserveSectionBytes, in pieces of any
  // size), then the end marker. In an uncompressed file the record goes first and the section
  // streams to the file from the block's own arrays (no copy of the section in memory); in a
  // compressed file the section is gathered and packed before the record (FinishBinaryBlock).
  // The same bytes either way.
  bool WriteBinaryBody(QLint64 iBytes, const std::function<bool(int)>& writeRecord,
                       const std::function<void()>& fill);
  // The end of an ASCII block: the empty line, and the check that the file took the block.
  bool FinishAsciiBlock();

  // ASCII ID lists: IDs and ranges "a-b" separated by blanks, tabs or commas, up to the next
  // line that begins with "*" or "%" (pushed back). The IDs that ranges stand for count
  // against QLM_MAX_RANGE_IDS for the whole block (from its SeekToBlock on).
  bool ReadIDList(QLIntArray* paiData);
  bool ReadCommaSeparatedData(QLint* piData, int iCount);
  // Lines of IDs separated by ", ": nine on the first line, ten on every further one.
  void WriteIDList(const QLIntArray& aiIDs);

  // Value readers: iNumItems items of the block's data, one ASCII line each (lines that begin
  // with "%" are passed over) or the next values of the open data section. Short ASCII lines
  // leave the preset in the fields they lack: 0 for integers, the undefined float and ID -1
  // for the float and vector readers (0.0 and 0 for the float pointer form).
  bool ReadIntValues(QLIntArray* paiData, int iNumValues, int iNumItems, QLIntArray* paiIDs);
  bool ReadIntValues(QLint* piData, int iNumValues, int iNumItems, QLint* piIDs);
  bool ReadFloatValues(QLFloatArray* pafData, int iNumValues, int iNumItems, QLIntArray* paiIDs);
  bool ReadFloatValues(float* pfData, int iNumValues, int iNumItems, QLint* piIDs);
  bool ReadVectorFloatValues(QLVector* pVec, float* pfData, int iNumItems, QLint* piIDs);
  bool ReadVectorValues(QLVector* pVec, QLVector* pVec2, int iNumItems, QLint* piIDs);
  bool ReadVectorValues(QLVectorArray* paVec, int iNumItems, QLIntArray* paiIDs);

  int m_iBlockID;
  bool m_bParsed;
  bool m_bRead;
  int m_iBlockType;
  QLMParser* m_pParser;
  QLFilePos m_FilePosition;
  int m_iDataLength;
  int m_iRefCount;
  // The uncompressed length of the binary data section, learnt by SkipToBlockEnd; -1 unknown.
  QLint64 m_iSectionBytes;
  // IDs that ASCII ranges added since the block's last SeekToBlock.
  QLint64 m_iRangeIDs;

 private:
  friend class QLMFileStepTable;
  bool LoadSectionOf(bool bStored, QLint64 iNumItems, QLint64 iItemBytes, const char* pszMessage);
  struct ItemForm;
  bool ReadItems(const ItemForm& form);
  bool BeginValueRead(int iNumItems, int iNumValues, const char* pszEmptyMessage);
  bool EndValueRead(bool bOk);
};

// Closes a data section opened for reading when it goes out of scope, on every path.
class QLMSectionGuard {
 public:
  explicit QLMSectionGuard(QLMParser* pParser) : m_pParser(pParser) {}
  ~QLMSectionGuard();
  QLMSectionGuard(const QLMSectionGuard&) = delete;
  QLMSectionGuard& operator=(const QLMSectionGuard&) = delete;

 private:
  QLMParser* m_pParser;
};

// Words of a data line: separated by blanks, tabs, commas and the line end.
class QLMWords {
 public:
  explicit QLMWords(const char* pszLine) : m_p(pszLine ? pszLine : "") {}
  // The next word; false when the line holds no more.
  bool Next(const char** ppWord, int* piLength);
  static int Count(const char* pszLine);
  // A word read as QLString::ToInt reads it (its leading integer) and as QLString::ToFloat
  // (the whole word a number); the default otherwise.
  static int ToInt(const char* pWord, int iLength, int iDefault);
  static float ToFloat(const char* pWord, int iLength, float fDefault);

 private:
  const char* m_p;
};

// True when the line's first character is c (an empty line has none).
inline bool QLMLineStartsWith(const QLString& sLine, char c) {
  return !sLine.IsEmpty() && (~sLine)[0] == c;
}

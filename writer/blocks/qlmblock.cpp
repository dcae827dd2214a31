/*
 * Implements the machinery that the concrete blocks share for parsing, reading and writing in both
 * ASCII and binary files. Parsing skips over a block's body and stores its data length and section
 * size. A later read seeks back to the stored position, skips the header, loads the section and
 * hands it to the value readers, which all end in ReadItems. Writing goes from WriteHeader through
 * a body to WriteBlockEnd. The file position, lengths and failure state are shared with the
 * parser, so these steps depend on their order, and parser errors are folded into the block's own
 * error text.
 */
#include "writer/blocks/qlmblock.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

// A macro rather than a function, so that __LINE__ is the line that reports the error.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

// ReadItems fills vectors through a float pointer to the first x and steps three floats per item,
// so padding or reordered members in QLVector would put values in the wrong components.
static_assert(sizeof(QLVector) == 3 * sizeof(float) && offsetof(QLVector, x) == 0 &&
                  offsetof(QLVector, y) == sizeof(float) && offsetof(QLVector, z) == 2 * sizeof(float),
              "the value readers treat a QLVector as three floats");

namespace {

// Separators for the word reader. The comma counts here but not in is_scan_space, so "1,2" is two
// words for QLMWords, while a field scan stops at the comma.
bool is_word_separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}
bool is_scan_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next integer of a scanned line (blanks and tabs before it); false when none stands there,
// as a "%d" field of a scan fails. Values beyond the int range saturate.
bool scan_int(const char*& p, QLint* piValue) {
  while (is_scan_space(*p)) ++p;
  char* pEnd = nullptr;
  errno = 0;
  // For digits beyond long long, strtoll returns its own limit with the right sign, so the clamp
  // below still ends at INT_MAX or INT_MIN.
  const long long v = std::strtoll(p, &pEnd, 10);
  // No digits were consumed. Both p and the target stay as they are after the blanks, so a preset
  // in the target survives.
  if (pEnd == p) return false;
  p = pEnd;
  *piValue = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<QLint>(v));
  return true;
}

// The float counterpart of scan_int: it advances p past the number on success and leaves the
// target untouched on failure.
bool qlmblock_scan_float(const char*& p, float* pfValue) {
  while (is_scan_space(*p)) ++p;
  char* pEnd = nullptr;
  const float f = std::strtof(p, &pEnd);
  if (pEnd == p) return false;
  p = pEnd;
  *pfValue = f;
  return true;
}

// Goes through memcpy because the section bytes need not be aligned for an int.
inline QLint load_int(const unsigned char* p, bool bSwap) {
  QLint v;
  std::memcpy(&v, p, 4);
  if (bSwap) v = static_cast<QLint>(__builtin_bswap32(static_cast<QLuint>(v)));
  return v;
}
// The bytes are swapped as an integer and only then copied into a float, so no half-converted bit
// pattern is ever handled as a float value.
inline float load_float(const unsigned char* p, bool bSwap) {
  QLuint u;
  std::memcpy(&u, p, 4);
  if (bSwap) u = __builtin_bswap32(u);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Words of a data line

bool QLMWords::Next(const char** ppWord, int* piLength) {
  while (*m_p && is_word_separator(*m_p)) ++m_p;
  // Runs of separators are skipped as one, so "1,,2" gives two words and an empty field cannot be
  // seen. The output arguments are set only when a word is found.
  if (!*m_p) return false;
  const char* pStart = m_p;
  while (*m_p && !is_word_separator(*m_p)) ++m_p;
  *ppWord = pStart;
  *piLength = static_cast<int>(m_p - pStart);
  return true;
}

// Counts with the same Next that the readers use, so the count agrees with the words they will
// get.
int QLMWords::Count(const char* pszLine) {
  QLMWords words(pszLine);
  const char* p;
  int n, iCount = 0;
  while (words.Next(&p, &n)) ++iCount;
  return iCount;
}

// Takes the leading number of a word and ignores what follows: "12abc" gives 12, "-7" gives -7,
// and "abc" or a lone sign gives the default. The word need not be zero-terminated; iLength bounds
// every access.
int QLMWords::ToInt(const char* pWord, int iLength, int iDefault) {
  int i = 0;
  if (i < iLength && (pWord[i] == '+' || pWord[i] == '-')) ++i;
  if (i >= iLength || pWord[i] < '0' || pWord[i] > '9') return iDefault;
  const bool bNegative = pWord[0] == '-';
  long long v = 0;
  for (; i < iLength && pWord[i] >= '0' && pWord[i] <= '9'; ++i) {
    v = v * 10 + (pWord[i] - '0');
    // Holding the value at INT_MAX + 1 keeps the next multiplication by ten from overflowing, and
    // still lets "-2147483648" come out exactly. "99999999999" ends as INT_MAX.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (bNegative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Stricter than ToInt: the whole word must be a number, so "1.5x" gives the default and not 1.5.
// Empty words and words over 255 characters give the default too.
float QLMWords::ToFloat(const char* pWord, int iLength, float fDefault) {
  if (iLength <= 0 || iLength > 255) return fDefault;
  char szWord[256];
  // strtod needs a terminated string, and the word is a piece of a longer line, so it is copied
  // out first.
  std::memcpy(szWord, pWord, static_cast<size_t>(iLength));
  szWord[iLength] = '\0';
  char* pEnd = nullptr;
  const double d = std::strtod(szWord, &pEnd);
  if (pEnd != szWord + iLength) return fDefault;
  return static_cast<float>(d);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

QLMBlock::QLMBlock(QLMParser* pParser, int iBlockID)
    : QLErrorBase(false),
      m_iBlockID(iBlockID),
      m_bParsed(false),
      m_bRead(false),
      m_iBlockType(QLM_UNKNOWN),
      m_pParser(pParser),
      m_FilePosition(0),
      m_iDataLength(-1),
      m_iRefCount(0),
      m_iSectionBytes(-1),
      m_iRangeIDs(0) {
  SetClassName("QLMBlock");
}

QLMBlock::~QLMBlock() {}

// The count starts at zero in the constructor, so a Release without an earlier reference also
// deletes the block. After a return value of 0 the object is gone and must not be touched.
int QLMBlock::Release() {
  if (--m_iRefCount <= 0) {
    delete this;
    return 0;
  }
  return m_iRefCount;
}

QLString QLMBlock::GetInfoString() {
  return QLString::Formatted("%s - ID: %d", QLMBlockTypeKeyword(m_iBlockType), m_iBlockID);
}

bool QLMBlock::CheckReferences() { return true; }

// Takes over the other block's file position and parses again from there; this block keeps its own
// ID. Both blocks must belong to the same parser, since the position is meaningful only in its
// file.
bool QLMBlock::ReparseFrom(QLMBlock* pBlock) {
  QLASSERT(pBlock);
  if (!pBlock) return false;
  QLASSERT(m_pParser == pBlock->m_pParser);
  m_FilePosition = pBlock->m_FilePosition;
  // Cleared before the seek, so that a failed seek leaves the block marked as neither parsed nor
  // read.
  m_bParsed = false;
  m_bRead = false;
  if (!SeekToBlock()) return false;
  return ParseBlock();
}

// ---------------------------------------------------------------------------------------------
// Positions, skips and checks

bool QLMBlock::StoreFilePosition() {
  if (!m_pParser) return false;
  return m_pParser->GetFilePos(&m_FilePosition);
}

bool QLMBlock::SeekToBlock() {
  // Each pass over the block starts with a fresh allowance for expanded ID ranges; without this
  // reset, repeated reads would add up and finally be refused by ReadIDList.
  m_iRangeIDs = 0;
  if (!m_pParser || !m_pParser->HasInputFile()) return false;
  return m_pParser->SetFilePos(m_FilePosition) == 0;
}

// Moves from the block's start to its data. In ASCII it passes the "%" lines and puts the first
// other line back, so the next ReadLine returns it; in binary it skips the rest of the header
// record.
bool QLMBlock::SkipHeader() {
  if (!m_pParser) return false;
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    while (QLMLineStartsWith(sLine, '%')) sLine = m_pParser->ReadLine();
    if (sLine.IsEmpty()) return false;
    m_pParser->UnreadLine();
    return true;
  }
  const int iMark = m_pParser->GetFailureCount();
  const QLint iRecordSize = m_pParser->ReadInt();
  m_pParser->ReadInt();  // the data length, known from the parse pass
  if (m_pParser->GetFailureCount() != iMark) return false;
  // The record size includes the two integers just read, 8 bytes together: a size of 20 leaves 12
  // to skip.
  return m_pParser->Skip(static_cast<QLint64>(iRecordSize) - 8);
}

// Binary parse pass: checks the data section without loading it, skips it and requires the end
// marker right behind it. The lengths are stored only after the marker has been found, so a failed
// parse leaves the former values.
bool QLMBlock::SkipToBlockEnd(int iDataLength, QLint64 iClaimedBytes) {
  if (!m_pParser || m_pParser->IsAsciiFile()) return false;
  // The length comes from the file, so it is compared with what the file still holds before
  // anything is skipped.
  if (iDataLength < 0 || iDataLength > m_pParser->GetBytesLeftInFile())
    return SetParseError("End of block marker not found at expected position.");
  QLint64 iSectionBytes = 0;
  if (iDataLength > 0 && !m_pParser->PeekSectionSize(iDataLength, iClaimedBytes, &iSectionBytes))
    return SetParseError("Illegal data section found.");
  if (!m_pParser->Skip(iDataLength))
    return SetParseError("End of block marker not found at expected position.");
  // ReadInt returns a value even when it fails, so the failure count is compared before and after
  // to tell a real marker from a failed read.
  const int iMark = m_pParser->GetFailureCount();
  const QLint iMarker = m_pParser->ReadInt();
  if (m_pParser->GetFailureCount() != iMark || !m_pParser->IsEndOfBlockMarker(iMarker))
    return SetParseError("End of block marker not found at expected position.");
  m_iDataLength = iDataLength;
  m_iSectionBytes = iSectionBytes;
  return true;
}

// For sections read as stored: there is no size to peek at, so the section size equals the length
// in the file.
bool QLMBlock::SkipStoredToBlockEnd(int iDataLength) {
  if (!m_pParser || m_pParser->IsAsciiFile()) return false;
  if (iDataLength < 0 || iDataLength > m_pParser->GetBytesLeftInFile() ||
      !m_pParser->Skip(iDataLength))
    return SetParseError("End of block marker not found at expected position.");
  const int iMark = m_pParser->GetFailureCount();
  const QLint iMarker = m_pParser->ReadInt();
  if (m_pParser->GetFailureCount() != iMark || !m_pParser->IsEndOfBlockMarker(iMarker))
    return SetParseError("End of block marker not found at expected position.");
  m_iDataLength = iDataLength;
  m_iSectionBytes = iDataLength;
  return true;
}

bool QLMBlock::RefuseBinaryFile() {
  return SetParseError(QLString::Formatted("%s blocks exist in ASCII files only.",
                                           QLMBlockTypeKeyword(m_iBlockType)));
}

// The lower bound guarantees that the fields the caller wants are in the record, and the upper
// bound limits what a damaged size can make the parser skip.
bool QLMBlock::CheckHeaderSize(int iRecordSize, int iExpectedSize) {
  if (iRecordSize >= iExpectedSize && iRecordSize <= QLM_MAX_RECORD_SIZE) return true;
  return SetParseError("Illegal header size found.");
}

// Passes over a body without interpreting it. In ASCII it stops at an empty line or at the next
// "*" line, which is put back for the next block. The record size is reported for binary files
// only; in ASCII the caller's variable is left alone.
bool QLMBlock::ParseOpaqueBody(int iMinRecordSize, QLint* piRecordSize) {
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) sLine = m_pParser->ReadLine();
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    return true;
  }
  const QLint iRecordSize = m_pParser->ReadInt();
  const QLint iDataLength = m_pParser->ReadInt();
  if (!CheckHeaderSize(iRecordSize, iMinRecordSize)) return false;
  if (!m_pParser->Skip(iRecordSize - 8))
    return SetParseError("End of block marker not found at expected position.");
  if (!SkipToBlockEnd(iDataLength)) return false;
  if (piRecordSize) *piRecordSize = iRecordSize;
  return true;
}

// Lets a count from the file through only if the section could hold that many items, so it belongs
// before allocations sized by that count. Zero items always pass.
bool QLMBlock::CheckSectionCount(QLint64 iCount, QLint64 iMinItemBytes, const char* pszWhat) {
  if (iCount < 0)
    return SetParseError(QLString::Formatted("Negative number of %s found: %lld.", pszWhat,
                                             static_cast<long long>(iCount)));
  // A size of -1 means that no section has been skipped yet. It counts as zero bytes, so a
  // positive count with a positive item size is refused.
  const QLint64 iBytes = m_iSectionBytes < 0 ? 0 : m_iSectionBytes;
  // Dividing avoids the overflow that multiplying count and item size could cause. With 100 bytes
  // and 12 per item, 100 / 12 is 8, so 8 items pass and 9 are refused.
  if (iCount > 0 && iMinItemBytes > 0 && iCount > iBytes / iMinItemBytes)
    return SetParseError(QLString::Formatted(
        "The block's data section of %lld bytes cannot hold %lld %s.",
        static_cast<long long>(iBytes), static_cast<long long>(iCount), pszWhat));
  return true;
}

// Checks against the bytes still unread in the loaded section, where CheckSectionCount uses the
// size from the parse pass. The failure is recorded on the parser, and the callers turn it into a
// block error.
bool QLMBlock::CheckSectionBytes(QLint64 iCount, QLint64 iItemBytes) {
  if (!m_pParser) return false;
  const QLint64 iLeft = m_pParser->GetSectionBytesLeft();
  if (iCount >= 0 && iItemBytes >= 0 && (iItemBytes == 0 || iCount <= iLeft / iItemBytes))
    return true;
  return m_pParser->RecordError(
      QLM_BLOCK_LOC, QL_ERR_FILE_READ,
      QLString::Formatted("The data section holds %lld bytes, too few for %lld items of %lld "
                          "bytes",
                          static_cast<long long>(iLeft), static_cast<long long>(iCount),
                          static_cast<long long>(iItemBytes)));
}

bool QLMBlock::WriteHeader() {
  if (!m_pParser) return false;
  if (m_pParser->IsAsciiFile())
    return m_pParser->WriteLineFormatted("%s %d", QLMBlockTypeKeyword(m_iBlockType), m_iBlockID);
  const bool bOk = m_pParser->WriteInt(GetTypeID());
  // The write stands before bOk, so the ID is written even when the type failed.
  return m_pParser->WriteInt(m_iBlockID) && bOk;
}

bool QLMBlock::WriteBlockEnd() {
  if (!m_pParser) return false;
  const bool bOk =
      m_pParser->IsAsciiFile() ? m_pParser->WriteLine(QLString("")) : m_pParser->WriteEndOfBlock();
  // CheckOutput comes first so that it runs even after a failed write.
  return m_pParser->CheckOutput() && bOk;
}

bool QLMBlock::LoadSection(QLint64 iNumItems, QLint64 iItemBytes, const char* pszMessage) {
  return LoadSectionOf(false, iNumItems, iItemBytes, pszMessage);
}

bool QLMBlock::LoadStoredSection(QLint64 iNumItems, QLint64 iItemBytes, const char* pszMessage) {
  return LoadSectionOf(true, iNumItems, iItemBytes, pszMessage);
}

// Loads the section whose length the parse pass stored and checks that it holds the expected
// items, so the file must already stand at the section. ASCII files have no section to load, and
// the call succeeds at once.
bool QLMBlock::LoadSectionOf(bool bStored, QLint64 iNumItems, QLint64 iItemBytes,
                             const char* pszMessage) {
  if (!m_pParser) return false;
  if (m_pParser->IsAsciiFile()) return true;
  const int iMark = m_pParser->GetFailureCount();
  if (!(bStored ? m_pParser->ReadStoredSection(m_iDataLength) : m_pParser->ReadDataSection(m_iDataLength))) {
    // Running out of memory is reported as the block's allocation error rather than as a damaged
    // file. The parser's error is cleared first, so it does not linger beside the block's.
    if (m_pParser->GetFailureCount() != iMark && m_pParser->GetErrorCode() == QL_ERR_ALLOC) {
      m_pParser->ClearError();
      return SetAllocError(QLM_BLOCK_LOC);
    }
    return SetParseError(pszMessage);
  }
  if (!CheckSectionBytes(iNumItems, iItemBytes)) return SetParseError(pszMessage);
  return true;
}

// Ends a buffered section. Its length is known only once EndDataSection has run, while the record
// holding that length stands before the data in the file; hence the order: close the buffer, write
// the record, flush the buffer.
bool QLMBlock::FinishBinaryBlock(const std::function<bool(int)>& writeRecord) {
  int iDataLength = 0;
  if (!m_pParser->EndDataSection(&iDataLength))
    return SetParseError("Error writing data block to file");
  bool bOk = writeRecord(iDataLength);
  // Always flushed, so that the parser never keeps a section after a failed record write.
  if (!m_pParser->FlushBlockBuffer()) bOk = false;
  if (!bOk || !WriteBlockEnd()) return SetParseError("Error writing data block to file");
  return true;
}

// Writes record, section and end marker in one of two ways, depending on whether the parser can
// stream. The caller has to give the exact byte count of what fill writes.
bool QLMBlock::WriteBinaryBody(QLint64 iBytes, const std::function<bool(int)>& writeRecord,
                               const std::function<void()>& fill) {
  // The record takes the length as an int, so a larger body is refused before anything is written.
  if (iBytes < 0 || iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!m_pParser->CanStreamSections()) {
    if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
    fill();
    return FinishBinaryBlock(writeRecord);
  }
  // When streaming, the length is taken from iBytes up front, so the record goes out first and the
  // data follows without being buffered.
  bool bOk = writeRecord(static_cast<int>(iBytes));
  if (bOk && !m_pParser->BeginStreamedSection(iBytes)) bOk = false;
  if (bOk) {
    fill();
    // The fill callback returns nothing, so a failure while streaming shows up here.
    bOk = m_pParser->EndStreamedSection();
  }
  if (!bOk || !WriteBlockEnd()) return SetParseError("Error writing data block to file");
  return true;
}

bool QLMBlock::FinishAsciiBlock() {
  if (!WriteBlockEnd()) return SetParseError("Error writing data block to file");
  return true;
}

// Ends a section that is still being read when the guard leaves its scope, so early returns in a
// reader cannot leave it open.
QLMSectionGuard::~QLMSectionGuard() {
  if (m_pParser && m_pParser->IsReadingDataSection()) m_pParser->EndReadDataSection();
}

// ---------------------------------------------------------------------------------------------
// Errors

bool QLMBlock::SetBlockError(const QLString& sMessage) {
  return AddError(QLM_BLOCK_LOC, QL_ERR_QLM, "%s\nBlock Type: %s. ID: %d", ~sMessage,
                  QLMBlockTypeKeyword(m_iBlockType), m_iBlockID);
}

// Reports a block error and, when the parser holds one with text, appends that text as a further
// line, so that the cause is not lost. Callers return its result directly as their failure.
bool QLMBlock::SetParseError(const QLString& sMessage) {
  if (m_pParser && m_pParser->HasError()) {
    QLError error;
    m_pParser->GetError(&error, true);
    const QLString sParserText = error.GetErrorText(false, 0);
    if (!sParserText.IsBlank())
      return AddError(QLM_BLOCK_LOC, QL_ERR_QLM, "%s\nBlock Type: %s. ID: %d\n%s", ~sMessage,
                      QLMBlockTypeKeyword(m_iBlockType), m_iBlockID, ~sParserText);
  }
  return SetBlockError(sMessage);
}

// ---------------------------------------------------------------------------------------------
// Directive helpers and ID lists

QLString QLMBlock::GetQuotedString(const QLString& sLine) {
  const char* p = ~sLine;
  const char* pFirst = std::strchr(p, '"');
  if (!pFirst) return QLString("");
  const char* pSecond = std::strchr(pFirst + 1, '"');
  if (!pSecond) return QLString("");
  QLString s;
  s.SetText(pFirst + 1, static_cast<int>(pSecond - pFirst - 1));
  return s;
}

// Reads the number after the first "#": "#12" and "# 12#" both give 12. Without a "#" or a number
// behind it the result is 0.
int QLMBlock::GetReferencedID(const QLString& sLine) {
  const char* p = std::strchr(~sLine, '#');
  if (!p) return 0;
  const char* q = p + 1;
  while (is_scan_space(*q)) ++q;
  int n = 0;
  while (q[n] && q[n] != '#') ++n;
  // The number stands at the start of the text up to a second "#" or the line end.
  return QLMWords::ToInt(q, n, 0);
}

namespace {

// The IDs of one word of an ID list: one ID, or the range a-b (empty when b < a).
struct IdWord {
  QLint iFirst;
  QLint iLast;
};

// Splits at the first dash: "3-7" gives {3, 7} and "5" gives {5, 5}. A second dash ends the second
// number, so "3-7-9" reads as 3-7.
IdWord parse_id_word(const char* pWord, int iLength) {
  const char* pDash = static_cast<const char*>(std::memchr(pWord, '-', static_cast<size_t>(iLength)));
  if (!pDash) {
    const QLint v = QLMWords::ToInt(pWord, iLength, 0);
    return {v, v};
  }
  const int iFirstLen = static_cast<int>(pDash - pWord);
  const char* pSecond = pDash + 1;
  const int iRest = iLength - iFirstLen - 1;
  const char* pDash2 = static_cast<const char*>(std::memchr(pSecond, '-', static_cast<size_t>(iRest)));
  const int iSecondLen = pDash2 ? static_cast<int>(pDash2 - pSecond) : iRest;
  return {QLMWords::ToInt(pWord, iFirstLen, 0), QLMWords::ToInt(pSecond, iSecondLen, 0)};
}

QLint64 id_word_count(const IdWord& w) {
  // Widened before subtracting, because the distance between two ints can exceed the int range.
  // For 3-7 the count is 7 - 3 + 1 = 5.
  return w.iLast < w.iFirst ? 0 : static_cast<QLint64>(w.iLast) - w.iFirst + 1;
}

}  // namespace

// Counts ranges by their length, so "1, 3-5" gives 4. A single range over the limit gives -1,
// which callers have to tell apart from a count.
QLint64 QLMBlock::CountCommaSeparatedIDs(const QLString& sLine) {
  QLMWords words(~sLine);
  const char* p;
  int n;
  QLint64 iCount = 0;
  while (words.Next(&p, &n)) {
    const QLint64 iIDs = id_word_count(parse_id_word(p, n));
    if (iIDs > QLM_MAX_RANGE_IDS) return -1;
    iCount += iIDs;
  }
  return iCount;
}

// Appends the IDs of the following lines to the array, expanding ranges, until an empty line or a
// "*" or "%" line. That line is put back for whoever reads next.
bool QLMBlock::ReadIDList(QLIntArray* paiData) {
  QLASSERT(paiData);
  QLASSERT(m_pParser && m_pParser->IsAsciiFile());
  if (!paiData || !m_pParser || !m_pParser->IsAsciiFile()) return false;
  for (;;) {
    const QLString sLine = m_pParser->ReadLine();
    if (sLine.IsEmpty() || QLMLineStartsWith(sLine, '*') || QLMLineStartsWith(sLine, '%')) {
      m_pParser->UnreadLine();
      return true;
    }
    QLMWords words(~sLine);
    const char* p;
    int n;
    while (words.Next(&p, &n)) {
      const IdWord w = parse_id_word(p, n);
      const QLint64 iIDs = id_word_count(w);
      if (iIDs == 0) continue;
      if (iIDs > 1) {
        // A few characters can name millions of IDs, so expanded ranges are added up over all
        // lists of the block since the last SeekToBlock. Single IDs do not count, as each takes
        // its own text in the file.
        m_iRangeIDs += iIDs;
        if (iIDs > QLM_MAX_RANGE_IDS || m_iRangeIDs > QLM_MAX_RANGE_IDS)
          return SetParseError(QLString::Formatted(
              "The ID range %d-%d makes the block's ID lists longer than %lld IDs.", w.iFirst,
              w.iLast, static_cast<long long>(QLM_MAX_RANGE_IDS)));
      }
      // Room for the whole word is reserved before adding. The array at least doubles: with 100
      // allocated and 101 needed it grows to 200, with 500 needed to 500. This keeps long lists
      // from being copied again for each word.
      const QLint64 iNeeded = paiData->GetNumItems() + iIDs;
      if (iNeeded > INT_MAX) return SetAllocError(QLM_BLOCK_LOC);
      if (iNeeded > paiData->GetNumAllocated()) {
        const QLint64 iTwice = 2 * static_cast<QLint64>(paiData->GetNumAllocated());
        const QLint64 iNew = iTwice > iNeeded ? (iTwice > INT_MAX ? INT_MAX : iTwice) : iNeeded;
        if (!paiData->Resize(static_cast<int>(iNew), paiData->GetStoredGrowStep(), false))
          return SetAllocError(QLM_BLOCK_LOC);
      }
      // The counter is 64 bits wide because a range ending at INT_MAX would overflow an int
      // counter and never end.
      for (QLint64 v = w.iFirst; v <= w.iLast; ++v) paiData->Add(static_cast<QLint>(v));
    }
  }
}

// Reads into a temporary list first, so the caller's buffer of iCount values is written only when
// the number of IDs matches exactly.
bool QLMBlock::ReadCommaSeparatedData(QLint* piData, int iCount) {
  QLIntArray aiIDs;
  if (!ReadIDList(&aiIDs)) return false;
  if (aiIDs.GetNumItems() != iCount || !piData)
    return SetParseError("ReadCommaSeparatedData: Internal error. To many values found.");
  if (iCount > 0) std::memcpy(piData, aiIDs.GetData(), sizeof(QLint) * static_cast<size_t>(iCount));
  return true;
}

// Writes every ID singly, never as a range. The break comes before indexes 9, 19 and so on, so 25
// IDs make lines of 9, 10 and 6. The comma and blank left at a line's end are plain separators to
// ReadIDList.
void QLMBlock::WriteIDList(const QLIntArray& aiIDs) {
  if (!m_pParser) return;
  const int n = aiIDs.GetNumItems();
  // A line holds at most ten entries of up to 13 characters, as in "-2147483648, ", so 130 of the
  // 176 bytes are the most that is used.
  char szLine[16 * 10 + 16];
  int iLen = 0;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 9) {
      szLine[iLen] = '\0';
      m_pParser->WriteLine(QLString(szLine));
      iLen = 0;
    }
    iLen += std::snprintf(szLine + iLen, sizeof(szLine) - static_cast<size_t>(iLen),
                          i < n - 1 ? "%d, " : "%d", aiIDs[i]);
  }
  szLine[iLen] = '\0';
  const QLString sLast(szLine);
  // An empty list writes no line, since an empty line would end the block when it is read back.
  if (!sLast.IsBlank()) m_pParser->WriteLine(sLast);
}

// ---------------------------------------------------------------------------------------------
// Value readers

// One item: an optional ID, then the values of up to two targets (a buffer each, iNum[k]
// values per item). bInts: the values are int32 (one target), else float32.
struct QLMBlock::ItemForm {
  // The scanned form starts from the presets, the word form uses the defaults, and binary reading
  // uses neither.
  int iNumItems = 0;
  QLint* piIDs = nullptr;
  bool bInts = false;
  QLint* piValues = nullptr;
  float* apfValues[2] = {nullptr, nullptr};
  int aiNum[2] = {0, 0};
  // ASCII: items of at most iScanLimit values are scanned field by field (a short line keeps
  // the preset), larger ones read word by word (a missing word gives the default).
  int iScanLimit = 0;
  QLint iIntPreset = 0;
  float fFloatPreset = 0.0f;
  QLint iIDPreset = 0;
  float fFloatDefault = 0.0f;
  QLint iIDDefault = 0;
};

// Common entry check of the value readers. Zero values per item pass here, because one overload
// can read IDs alone; the others refuse zero themselves.
bool QLMBlock::BeginValueRead(int iNumItems, int iNumValues, const char* pszEmptyMessage) {
  if (!m_bParsed) return SetBlockError("Block not parsed");
  if (!m_pParser) return SetBlockError("Block not parsed");
  if (iNumItems <= 0 || iNumValues < 0) return SetBlockError(pszEmptyMessage);
  return true;
}

bool QLMBlock::EndValueRead(bool bOk) {
  if (bOk) return true;
  if (m_pParser && m_pParser->HasError()) {
    if (HasError()) ClearError();  // the parser's error is the cause; SetErrorFrom keeps a held one
    return SetErrorFrom(QLM_BLOCK_LOC, m_pParser, QLString(""));
  }
  return SetBlockError("Error reading values");
}

// Reads all items into the targets described by the form. Binary values come from the section
// loaded beforehand, ASCII values from one line per item. The targets must already have room for
// iNumItems times their values; nothing is allocated here.
bool QLMBlock::ReadItems(const ItemForm& f) {
  const int iNumTotal = f.bInts ? f.aiNum[0] : f.aiNum[0] + f.aiNum[1];
  const bool bIDs = f.piIDs != nullptr;
  if (m_pParser->IsBinaryFile()) {
    const QLint64 iItemBytes = 4 * (static_cast<QLint64>(iNumTotal) + (bIDs ? 1 : 0));
    // Also bounds the multiplication below: the total cannot exceed the bytes left in the section.
    if (!CheckSectionBytes(f.iNumItems, iItemBytes)) return false;
    const QLint64 iTotal = iItemBytes * f.iNumItems;
    if (!bIDs && (f.bInts || f.aiNum[1] == 0)) {
      // One contiguous run of values: a single copy out of the section.
      const QLint64 iValues = iTotal / 4;
      return f.bInts ? m_pParser->ReadInts(f.piValues, static_cast<int>(iValues))
                     : m_pParser->ReadFloats(f.apfValues[0], static_cast<int>(iValues));
    }
    const unsigned char* p = m_pParser->TakeSectionBytes(iTotal);
    if (!p) return false;
    const bool bSwap = m_pParser->IsSwapBytes();
    if (!bSwap) {
      // This machine's order: each item is its ID and runs of values copied as they are.
      for (QLint64 i = 0; i < f.iNumItems; ++i) {
        if (bIDs) {
          std::memcpy(&f.piIDs[i], p, 4);
          p += 4;
        }
        for (int t = 0; t < (f.bInts ? 1 : 2); ++t) {
          const size_t n = 4 * static_cast<size_t>(f.aiNum[t]);
          // An unused second target has no values and a null pointer, so it is passed over.
          if (n == 0) continue;
          void* pDst = f.bInts ? static_cast<void*>(f.piValues + i * f.aiNum[0])
                               : static_cast<void*>(f.apfValues[t] + i * f.aiNum[t]);
          std::memcpy(pDst, p, n);
          p += n;
        }
      }
      return true;
    }
    for (QLint64 i = 0; i < f.iNumItems; ++i) {
      if (bIDs) {
        f.piIDs[i] = load_int(p, bSwap);
        p += 4;
      }
      if (f.bInts) {
        QLint* pi = f.piValues + i * f.aiNum[0];
        for (int k = 0; k < f.aiNum[0]; ++k, p += 4) pi[k] = load_int(p, bSwap);
      } else {
        for (int t = 0; t < 2; ++t) {
          float* pf = f.apfValues[t] ? f.apfValues[t] + i * f.aiNum[t] : nullptr;
          for (int k = 0; k < f.aiNum[t]; ++k, p += 4) pf[k] = load_float(p, bSwap);
        }
      }
    }
    return true;
  }

  // With an ID and three floats in scanned form, the line "7 1.0 2.0" gives ID 7 and two values,
  // and the third keeps its preset.
  const bool bScanned = iNumTotal <= f.iScanLimit;
  for (int i = 0; i < f.iNumItems; ++i) {
    QLString sLine = m_pParser->ReadLine();
    while (QLMLineStartsWith(sLine, '%')) sLine = m_pParser->ReadLine();
    // Running out of lines early is an error, unlike a line with too few fields. A "*" line
    // belongs to the next block and is put back.
    if (sLine.IsEmpty() || QLMLineStartsWith(sLine, '*')) {
      if (!sLine.IsEmpty()) m_pParser->UnreadLine();
      return m_pParser->RecordError(
          QLM_BLOCK_LOC, QL_ERR_FILE_READ,
          QLString::Formatted("The block's data lines end after %d of %d items", i,
                              f.iNumItems));
    }
    // The index is widened before multiplying, because items times values can exceed the int
    // range.
    QLint* pi = f.bInts ? f.piValues + static_cast<QLint64>(i) * f.aiNum[0] : nullptr;
    float* apf[2] = {nullptr, nullptr};
    for (int t = 0; t < 2; ++t)
      if (!f.bInts && f.apfValues[t]) apf[t] = f.apfValues[t] + static_cast<QLint64>(i) * f.aiNum[t];
    if (bScanned) {
      // Presets first: a line that lacks fields never leaves stale memory behind.
      if (bIDs) f.piIDs[i] = f.iIDPreset;
      if (f.bInts) {
        for (int k = 0; k < f.aiNum[0]; ++k) pi[k] = f.iIntPreset;
      } else {
        for (int t = 0; t < 2; ++t)
          for (int k = 0; k < f.aiNum[t]; ++k) apf[t][k] = f.fFloatPreset;
      }
      const char* p = ~sLine;
      // With no readable ID, the values on the line are not tried either; the whole item keeps its
      // presets.
      if (bIDs && !scan_int(p, &f.piIDs[i])) continue;
      if (f.bInts) {
        for (int k = 0; k < f.aiNum[0]; ++k)
          if (!scan_int(p, &pi[k])) break;
      } else {
        bool bStop = false;
        for (int t = 0; t < 2 && !bStop; ++t)
          for (int k = 0; k < f.aiNum[t] && !bStop; ++k)
            if (!qlmblock_scan_float(p, &apf[t][k])) bStop = true;
      }
    } else {
      // Unlike the scan, a word that is no number gives the default and reading goes on with the
      // next word, so later values keep their places. Commas may separate the values here.
      QLMWords words(~sLine);
      const char* pw = nullptr;
      int n = 0;
      if (bIDs) f.piIDs[i] = words.Next(&pw, &n) ? QLMWords::ToInt(pw, n, f.iIDDefault) : f.iIDDefault;
      if (f.bInts) {
        for (int k = 0; k < f.aiNum[0]; ++k)
          pi[k] = words.Next(&pw, &n) ? QLMWords::ToInt(pw, n, 0) : 0;
      } else {
        for (int t = 0; t < 2; ++t)
          for (int k = 0; k < f.aiNum[t]; ++k)
            apf[t][k] = words.Next(&pw, &n) ? QLMWords::ToFloat(pw, n, f.fFloatDefault)
                                            : f.fFloatDefault;
      }
    }
  }
  return true;
}

// Grows the value array when its allocation is too small, but never the ID array, which must
// already hold iNumItems entries.
bool QLMBlock::ReadIntValues(QLIntArray* paiData, int iNumValues, int iNumItems,
                             QLIntArray* paiIDs) {
  QLASSERT(paiData);
  if (!paiData) return false;
  if (!BeginValueRead(iNumItems, iNumValues, "No values in block. Cannot read block"))
    return false;
  if (iNumValues == 0) return SetBlockError("No values in block. Cannot read block");
  const QLint64 iNeeded = static_cast<QLint64>(iNumItems) * iNumValues;
  if (iNeeded > INT_MAX) return SetAllocError(QLM_BLOCK_LOC);
  if (paiData->GetNumAllocated() < iNeeded &&
      !paiData->Alloc(static_cast<int>(iNeeded), paiData->GetStoredGrowStep(), true))
    return SetAllocError(QLM_BLOCK_LOC);
  if (paiIDs && !QLCHECK(paiIDs->GetNumItems() >= iNumItems))
    return SetBlockError("Error reading values");
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = paiIDs ? paiIDs->GetDataMutable() : nullptr;
  f.bInts = true;
  f.piValues = paiData->GetDataMutable();
  f.aiNum[0] = iNumValues;
  f.iScanLimit = 8;
  return EndValueRead(ReadItems(f));
}

// Works on plain buffers, so the caller guarantees room for iNumItems * iNumValues values. With
// zero values per item piData may be null, and just the IDs are read.
bool QLMBlock::ReadIntValues(QLint* piData, int iNumValues, int iNumItems, QLint* piIDs) {
  if (!BeginValueRead(iNumItems, iNumValues, "No nodes in block. Cannot read block"))
    return false;
  QLASSERT(piData || iNumValues == 0);
  if (!piData && iNumValues > 0) return false;
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = piIDs;
  f.bInts = true;
  f.piValues = piData;
  f.aiNum[0] = iNumValues;
  f.iScanLimit = 8;
  return EndValueRead(ReadItems(f));
}

// Does not grow its arrays: both must be sized before the call. Missing ASCII fields become
// QL_UNDEFINED_FLOAT and a missing ID -1, so they can be told from real zeros.
bool QLMBlock::ReadFloatValues(QLFloatArray* pafData, int iNumValues, int iNumItems,
                               QLIntArray* paiIDs) {
  QLASSERT(pafData);
  if (!pafData) return false;
  if (!BeginValueRead(iNumItems, iNumValues, "No nodes in block. Cannot read block")) return false;
  if (iNumValues == 0) return SetBlockError("No nodes in block. Cannot read block");
  if (!QLCHECK(static_cast<QLint64>(pafData->GetNumItems()) >=
               static_cast<QLint64>(iNumItems) * iNumValues) ||
      (paiIDs && !QLCHECK(paiIDs->GetNumItems() >= iNumItems)))
    return SetBlockError("Error reading values");
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = paiIDs ? paiIDs->GetDataMutable() : nullptr;
  f.apfValues[0] = pafData->GetDataMutable();
  f.aiNum[0] = iNumValues;
  f.iScanLimit = 3;
  f.fFloatPreset = QL_UNDEFINED_FLOAT;
  f.iIDPreset = -1;
  f.fFloatDefault = QL_UNDEFINED_FLOAT;
  f.iIDDefault = -1;
  return EndValueRead(ReadItems(f));
}

// The buffer is the caller's to size. The presets stay at zero here, so a missing field or ID
// reads as 0, unlike in the array overload.
bool QLMBlock::ReadFloatValues(float* pfData, int iNumValues, int iNumItems, QLint* piIDs) {
  QLASSERT(pfData);
  if (!pfData) return false;
  if (!BeginValueRead(iNumItems, iNumValues, "No nodes in block. Cannot read block")) return false;
  if (iNumValues == 0) return SetBlockError("No nodes in block. Cannot read block");
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = piIDs;
  f.apfValues[0] = pfData;
  f.aiNum[0] = iNumValues;
  f.iScanLimit = 3;
  return EndValueRead(ReadItems(f));
}

// Each item is three components followed by one float, split over two targets. Those four values
// equal the scan limit, so ASCII lines are always scanned field by field.
bool QLMBlock::ReadVectorFloatValues(QLVector* pVec, float* pfData, int iNumItems,
                                     QLint* piIDs) {
  QLASSERT(pVec && pfData);
  if (!pVec || !pfData) return false;
  if (!BeginValueRead(iNumItems, 1, "No nodes in block. Cannot read block")) return false;
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = piIDs;
  f.apfValues[0] = &pVec[0].x;
  f.aiNum[0] = 3;
  f.apfValues[1] = pfData;
  f.aiNum[1] = 1;
  f.iScanLimit = 4;
  f.fFloatPreset = QL_UNDEFINED_FLOAT;
  f.iIDPreset = -1;
  return EndValueRead(ReadItems(f));
}

// Reads one vector per item, or two when pVec2 is given; items then hold three or six values, both
// within the scan limit.
bool QLMBlock::ReadVectorValues(QLVector* pVec, QLVector* pVec2, int iNumItems, QLint* piIDs) {
  QLASSERT(pVec);
  if (!pVec) return false;
  if (!BeginValueRead(iNumItems, 1, "No nodes in block. Cannot read block")) return false;
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = piIDs;
  f.apfValues[0] = &pVec[0].x;
  f.aiNum[0] = 3;
  if (pVec2) {
    f.apfValues[1] = &pVec2[0].x;
    f.aiNum[1] = 3;
  }
  f.iScanLimit = 6;
  f.fFloatPreset = QL_UNDEFINED_FLOAT;
  f.iIDPreset = -1;
  return EndValueRead(ReadItems(f));
}

bool QLMBlock::ReadVectorValues(QLVectorArray* paVec, int iNumItems, QLIntArray* paiIDs) {
  QLASSERT(paVec);
  if (!paVec) return false;
  if (!BeginValueRead(iNumItems, 1, "No nodes in block. Cannot read block")) return false;
  if (!QLCHECK(paVec->GetNumItems() >= iNumItems) ||
      (paiIDs && !QLCHECK(paiIDs->GetNumItems() >= iNumItems)))
    return SetBlockError("Error reading values");
  ItemForm f;
  f.iNumItems = iNumItems;
  f.piIDs = paiIDs ? paiIDs->GetDataMutable() : nullptr;
  // The entry check has refused zero items and the size check has confirmed iNumItems vectors, so
  // element 0 exists. The address is that of the first float of the whole run.
  f.apfValues[0] = &paVec->GetDataAt(0)->x;
  f.aiNum[0] = 3;
  f.iScanLimit = 3;
  f.fFloatPreset = QL_UNDEFINED_FLOAT;
  f.iIDPreset = -1;
  return EndValueRead(ReadItems(f));
}

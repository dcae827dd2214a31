/*
 * Reads and writes two result blocks, in text and in binary form: values or vectors at free
 * positions, and a list of steps that refer to results blocks. Reading has two stages: ParseBlock
 * takes the directives or the record and learns how much data there is, and ReadBlockData later
 * seeks back and loads it once, with m_bRead as the mark. Writing checks the block first, then
 * puts out the header and the text lines, or a data section followed by its record. The binary
 * layouts appear in both the parse and the write methods and must stay in step.
 */
#include "writer/blocks/qlmpositionresultblocks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

// A macro and not a function, so that __LINE__ gives the line of the call that failed.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {

const char* const kQlmpositionresultblocksReadError = "Error reading data section of a block into memory";
// Bytes in the position record: twelve integers, the two sizes among them, and the scaling factor
// make 13 * 4 = 52. ParseBlock skips whatever a longer record has beyond this, so 60 leaves 8
// bytes to skip.
constexpr int kPositionRecordSize = 52;
// Four integers and the 80-byte name: 4 * 4 + 80 = 96.
constexpr int kTessraRecordSize = 96;

// Writing and reading share this table, so a style written by name reads back as the same number.
// The spellings are part of the file format: if one changes, files holding the old one no longer
// match.
const struct {
  int iStyle;
  const char* pszName;
} kArrowStyles[] = {
    {QLM_ARROW_NORMAL, "NORMAL_ARROW"},
    {QLM_ARROW_REVERSE, "REVERSE_ARROW"},
    {QLM_ARROW_DOUBLE, "DOUBLE_ARROW"},
    {QLM_ARROW_NORMAL_OUTLINE, "NORMAL_ARROW_OUTLINE"},
    {QLM_ARROW_SYMMETRIC, "SYMMERRIC_ARROW"},
    {QLM_ARROW_SYMMETRIC_REVERSE, "SYMMETRICREVERSE_ARROW"},
    {QLM_ARROW_SYMMETRIC_DOUBLE, "SYMMETRIC_DOUBLE_ARROW"},
    {QLM_ARROW_SYMMETRIC_LINE, "SYMMETRIC_LINE"},
    {QLM_ARROW_SYMMETRIC_BARRED_LINE, "SYMMETRIC_BARRED_LINE"},
};

// Compares characters directly, since std::isspace is undefined for a negative char, which a byte
// above 127 can be.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The fields of a scanned line ("%d" and "%g" conversions in turn); false when the next one
// does not convert.
bool scan_int(const char*& p, QLint* pi) {
  while (is_space(*p)) ++p;
  char* pEnd = nullptr;
  errno = 0;
  // Read as 64 bits and then clamped, so a number too large for QLint gives the nearest limit:
  // 3000000000 becomes 2147483647.
  const long long v = std::strtoll(p, &pEnd, 10);
  // Nothing converted: the target keeps its value, and callers rely on that for their defaults.
  if (pEnd == p) return false;
  p = pEnd;
  *pi = v > 2147483647LL ? 2147483647 : (v < -2147483648LL ? -2147483647 - 1 : static_cast<QLint>(v));
  return true;
}

// Works like scan_int, leaving p just behind the number so that calls can follow one another along
// a line. strtof also takes exponents and words such as inf and nan.
bool scan_float(const char*& p, float* pf) {
  while (is_space(*p)) ++p;
  char* pEnd = nullptr;
  const float f = std::strtof(p, &pEnd);
  if (pEnd == p) return false;
  p = pEnd;
  *pf = f;
  return true;
}

}  // namespace

const char* QLMArrowStyleName(int iStyle) {
  for (const auto& a : kArrowStyles)
    if (a.iStyle == iStyle) return a.pszName;
  return "UNKNOWN";
}

// Upper-cases a copy, so the case of the name does not matter. A name outside the table gives 999,
// which callers get as an ordinary style number and not as an error.
int QLMArrowStyleFromName(const QLString& sName) {
  QLString s(sName);
  s.MakeUpper();
  for (const auto& a : kArrowStyles)
    if (s == a.pszName) return a.iStyle;
  return 999;
}

// ---------------------------------------------------------------------------------------------
// Position results

QLMPositionResultBlock::QLMPositionResultBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID),
      m_iDimension(1),
      m_iNumResults(0),
      m_iMapToBlockType(-1),
      m_iMapToBlockID(-1),
      m_iMappingType(QLM_ITEMREFERENCE_NONE),
      m_bGlobalPositions(true),
      m_bGlobalResults(true),
      m_VectorColor(255, 255, 255),
      m_fScalingFactor(1.0f) {
  m_iBlockType = QLM_POSITIONRESULTS;
}

QLMPositionResultBlock::~QLMPositionResultBlock() {}

// Drops the loaded arrays but keeps m_iNumResults and the parsed settings, so ReadBlockData can
// load the results again.
void QLMPositionResultBlock::ClearData() {
  m_aiIDs.Free();
  m_aPositions.Free();
  m_afValues.Free();
  m_aVectorValues.Free();
  m_aiArrowStyles.Free();
  m_bRead = false;
}

// Size of one result in the binary data section: an optional 4-byte ID, 12 bytes of position, then
// a 4-byte value or a 12-byte vector with a 4-byte arrow style. A 1D result without ID takes 16
// bytes, a 3D result with ID 32. It must match the reads in ReadBlockData and the writes in
// WriteBlock.
int QLMPositionResultBlock::ResultBytes() const {
  return (HasItemReferences() ? 4 : 0) + 12 + (m_iDimension == 1 ? 4 : 16);
}

// The dimension must be set before this call, because it decides whether the value array or the
// vector and arrow style arrays are allocated. Without bWithIDs the ID array is left alone, and
// setters that are given an ID then depend on what it already holds.
bool QLMPositionResultBlock::SetNumResults(int n, bool bWithIDs, bool bSetCount) {
  if (n < 1) return false;
  if (m_iDimension != 1) {
    if (!m_aVectorValues.Alloc(n, -1, bSetCount) || !m_aiArrowStyles.Alloc(n, -1, bSetCount)) return false;
  } else if (!m_afValues.Alloc(n, -1, bSetCount)) {
    return false;
  }
  if (bWithIDs && !m_aiIDs.Alloc(n, -1, bSetCount)) return false;
  if (!m_aPositions.Alloc(n, -1, bSetCount)) return false;
  // Set last, so a failed allocation leaves the old count. Arrays allocated before the failure
  // stay, which is why ReadBlockData calls ClearData in that case.
  m_iNumResults = n;
  return true;
}

bool QLMPositionResultBlock::SetID(int iIndex, int iID) {
  QLASSERT(iIndex >= 0 && iIndex < m_aiIDs.GetNumItems());
  if (iIndex < 0 || iIndex >= m_aiIDs.GetNumItems()) return false;
  m_aiIDs[iIndex] = iID;
  return true;
}

bool QLMPositionResultBlock::SetPosition(int iIndex, const QLVector& vPosition) {
  QLASSERT(iIndex >= 0 && iIndex < m_aPositions.GetNumItems());
  if (iIndex < 0 || iIndex >= m_aPositions.GetNumItems()) return false;
  m_aPositions[iIndex] = vPosition;
  return true;
}

// A negative iID means that no ID is given; 0 is a real ID. Both ranges are tested before the
// first store, so a refused call changes nothing.
bool QLMPositionResultBlock::SetResult1D(int iIndex, float fValue, int iID) {
  QLASSERT(iIndex >= 0 && iIndex < m_afValues.GetNumItems());
  if (iIndex < 0 || iIndex >= m_afValues.GetNumItems()) return false;
  if (iID >= 0 && iIndex >= m_aiIDs.GetNumItems()) return false;
  m_afValues[iIndex] = fValue;
  if (iID >= 0) m_aiIDs[iIndex] = iID;
  return true;
}

// Follows the rules of SetResult1D for the vector array. The arrow style is not touched and has
// its own setter, SetArrowStyle.
bool QLMPositionResultBlock::SetResult3D(int iIndex, const QLVector& vValue, int iID) {
  QLASSERT(iIndex >= 0 && iIndex < m_aVectorValues.GetNumItems());
  if (iIndex < 0 || iIndex >= m_aVectorValues.GetNumItems()) return false;
  if (iID >= 0 && iIndex >= m_aiIDs.GetNumItems()) return false;
  m_aVectorValues[iIndex] = vValue;
  if (iID >= 0) m_aiIDs[iIndex] = iID;
  return true;
}

bool QLMPositionResultBlock::SetArrowStyle(int iIndex, int iStyle) {
  QLASSERT(iIndex >= 0 && iIndex < m_aiArrowStyles.GetNumItems());
  if (iIndex < 0 || iIndex >= m_aiArrowStyles.GetNumItems()) return false;
  m_aiArrowStyles[iIndex] = iStyle;
  return true;
}

bool QLMPositionResultBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Results block not parsed.");
  if (!m_pParser) return true;
  if (m_iMappingType == QLM_ITEMREFERENCE_NONE && !m_pParser->GetBlockByID(QLM_NODES, m_iMapToBlockID))
    return SetBlockError(QLString::Formatted("Node block (*NODES) with id = %dnot found in file", m_iMapToBlockID));
  if (m_iMappingType == QLM_ITEMREFERENCE_IDS && !m_pParser->GetBlockByID(QLM_ELEMENTS, m_iMapToBlockID))
    return SetBlockError(
        QLString::Formatted("Element block (*ELEMENTS) with id = %dnot found in file", m_iMapToBlockID));
  return true;
}

// Takes the settings and the number of results without storing any result. In text form the result
// lines are counted one by one; in binary form the count stands in the record. The stored file
// position comes first, because ReadBlockData has to find the block again.
bool QLMPositionResultBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kPositionRecordSize)) return false;
    QLint ai[10];
    // Ten integers in file order: dimension, block type, block ID, mapping type, the two global
    // flags, count, red, green, blue. WriteBlock puts them out in this order behind the two sizes.
    for (QLint& v : ai) v = m_pParser->ReadInt();
    const float fScale = m_pParser->ReadFloat();
    if (!m_pParser->Skip(iRecordSize - kPositionRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    // These fields must be stored before the size checks below, since ResultBytes depends on the
    // dimension.
    m_iDimension = ai[0];
    m_iMapToBlockType = ai[1];
    m_iMapToBlockID = ai[2];
    m_iMappingType = ai[3];
    m_bGlobalPositions = ai[4] == 1;
    m_bGlobalResults = ai[5] == 1;
    const QLint n = ai[6];
    m_VectorColor = QLByteColor(static_cast<uint8_t>(ai[7]), static_cast<uint8_t>(ai[8]), static_cast<uint8_t>(ai[9]));
    m_fScalingFactor = fScale;
    // The product is formed in 64 bits: a large count times up to 32 bytes would overflow an int
    // before it could be compared with the data length.
    if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(n) * ResultBytes())) return false;
    if (!CheckSectionCount(n, ResultBytes(), "results")) return false;
    m_iNumResults = n;
    m_bParsed = true;
    return true;
  }
  // The count starts again from zero, so parsing the block twice does not add up its lines.
  m_iNumResults = 0;
  QLString sLine = m_pParser->ReadLine();
  // An empty line or the * of the next block ends this one.
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%DIMENSION") {
        m_iDimension = sLine.GetNextWord().ToInt(0);
        if (m_iDimension != 1 && m_iDimension != 3)
          return SetParseError("Wrong number of dimensions. Only 1 and 3 accepted");
      } else if (sWord == "%MAPTO_ELEMENTS") {
        if (sLine.Find('#', 0) < 0)
          return SetParseError("No element block ID specified in %MAPTO_ELEMENTS. Missing #ID.");
        m_iMapToBlockID = GetReferencedID(sLine);
        m_iMapToBlockType = 1;
      } else if (sWord == "%MAP_NONE" || sWord == "%MAP_ID" || sWord == "%MAP_INDEX") {
        m_iMappingType = sWord == "%MAP_NONE" ? QLM_ITEMREFERENCE_NONE
                                              : (sWord == "%MAP_ID" ? QLM_ITEMREFERENCE_IDS : QLM_ITEMREFERENCE_INDICES);
      } else if (sWord == "%GLOBAL_POSITIONS" || sWord == "%LOCAL_POSITIONS") {
        m_bGlobalPositions = sWord == "%GLOBAL_POSITIONS";
      } else if (sWord == "%GLOBAL_RESULTS" || sWord == "%LOCAL_RESULTS") {
        m_bGlobalResults = sWord == "%GLOBAL_RESULTS";
      } else if (sWord == "%SCALINGFACTOR") {
        m_fScalingFactor = sLine.GetRemainder().ToFloat(0.0f);
      } else if (sWord == "%VECTORCOLOR") {
        const QLString sRest = sLine.GetRemainder();
        const char* p = ~sRest;
        // Components missing from the line stay 255, as the loop stops at the first one that does
        // not scan: "10 20" gives 10, 20, 255.
        QLint ai[3] = {255, 255, 255};
        for (QLint& v : ai)
          if (!scan_int(p, &v)) break;
        m_VectorColor = QLByteColor(static_cast<uint8_t>(ai[0]), static_cast<uint8_t>(ai[1]), static_cast<uint8_t>(ai[2]));
      } else {
        // An unknown directive is only reported and parsing goes on, whereas the Tessra block
        // treats one as an error.
        m_pParser->ShowMessage(QLString("Unknown identifier found in block."), QLString(""));
      }
    } else {
      // The word count is tested only while the reader flag is off. The test uses the dimension
      // and mapping known so far, so their directives must stand before the results. In 1D, "x y z
      // value" has 1 + 3 = 4 words, and an ID in front makes 5.
      if (!m_pParser->GetReaderFlag()) {
        const int iWords = sLine.CountWords();
        if (m_iMappingType != QLM_ITEMREFERENCE_NONE && iWords != m_iDimension + 4)
          return SetParseError("Error in results values. \nEach line must contain #dim + 4 values when using %WITH_ID");
        if (m_iMappingType == QLM_ITEMREFERENCE_NONE && iWords != m_iDimension + 3)
          return SetParseError(
              "Error in results values. \nEach line must contain #dim + 3 values when using %NO_ID (default)");
      }
      // Tested before the increment, because overflowing a signed int is undefined.
      if (m_iNumResults == 0x7fffffff) return SetParseError("Too many results in block.");
      ++m_iNumResults;
    }
    sLine = m_pParser->ReadLine();
  }
  // The line belongs to the next block, so it is put back for whoever reads on.
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bParsed = true;
  return true;
}

// Loads the results that ParseBlock counted, so that call must come first. A second call returns
// at once. If the allocation or a binary read fails, ClearData drops the partly filled arrays and
// m_bRead stays false.
bool QLMPositionResultBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) {
    // An ASCII block of directives only has nothing behind them.
    if (!(m_pParser->IsAsciiFile() && m_iNumResults <= 0)) return SetParseError("Error skipping header");
  }
  // A block without results counts as read, since SetNumResults would refuse a count below 1.
  if (m_iNumResults <= 0) {
    m_bRead = true;
    return true;
  }
  const bool bIDs = HasItemReferences();
  const int n = m_iNumResults;
  if (m_pParser->IsBinaryFile()) {
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(n, ResultBytes(), kQlmpositionresultblocksReadError)) return false;
    if (!SetNumResults(n, bIDs, true)) {
      ClearData();
      return SetBlockError("Error allocating memory for results");
    }
    // The single reads below are not tested. Comparing the parser's failure count before and after
    // the loop catches an error in any of them, and failures from earlier work do not count.
    const int iMark = m_pParser->GetFailureCount();
    for (int i = 0; i < n; ++i) {
      if (bIDs) m_aiIDs[i] = m_pParser->ReadInt();
      m_pParser->ReadVector(&m_aPositions[i]);
      if (m_iDimension == 1) {
        m_afValues[i] = m_pParser->ReadFloat();
      } else {
        m_pParser->ReadVector(&m_aVectorValues[i]);
        m_aiArrowStyles[i] = m_pParser->ReadInt();
      }
    }
    if (m_pParser->GetFailureCount() != iMark) {
      ClearData();
      return SetParseError(kQlmpositionresultblocksReadError);
    }
    m_pParser->EndReadDataSection();
    m_bRead = true;
    return true;
  }
  if (!SetNumResults(n, bIDs, true)) {
    ClearData();
    return SetBlockError("Error allocating memory for results");
  }
  // Results whose line does not scan keep these values.
  for (int i = 0; i < n; ++i) {
    if (bIDs) m_aiIDs[i] = -1;
    m_aPositions[i] = QLVector(QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT);
    if (m_iDimension == 1) {
      m_afValues[i] = QL_UNDEFINED_FLOAT;
    } else {
      m_aVectorValues[i] = QLVector(QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT);
      m_aiArrowStyles[i] = QLM_ARROW_NORMAL;
    }
  }
  int iIndex = 0;
  QLString sLine = m_pParser->ReadLine();
  // The bound on iIndex keeps the stores inside arrays that were sized from the count made by
  // ParseBlock.
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*') && !QLMLineStartsWith(sLine, '%') && iIndex < n) {
    const char* p = ~sLine;
    QLint iID = -1;
    float af[6];
    // Three coordinates and one value in 1D, three coordinates and three vector components in 3D.
    const int iNumFloats = m_iDimension == 1 ? 4 : 6;
    // Once a field fails, bOk stops the scan, so the values in af are used only when the whole set
    // has been filled.
    bool bOk = !bIDs || scan_int(p, &iID);
    for (int k = 0; bOk && k < iNumFloats; ++k) bOk = scan_float(p, &af[k]);
    if (bOk) {
      if (bIDs) m_aiIDs[iIndex] = iID;
      m_aPositions[iIndex] = QLVector(af[0], af[1], af[2]);
      if (m_iDimension == 1) {
        m_afValues[iIndex] = af[3];
      } else {
        m_aVectorValues[iIndex] = QLVector(af[3], af[4], af[5]);
        // The style word is optional in a 3D line, and without it the arrow is normal.
        int iStyle = QLM_ARROW_NORMAL;
        while (is_space(*p)) ++p;
        if (*p) {
          const char* pWord = p;
          while (*p && !is_space(*p)) ++p;
          const QLString sWord = QLString(pWord).Left(static_cast<int>(p - pWord));
          QLint v = 0;
          const char* q = ~sWord;
          // The word is a number only if the scan uses all of it. "2" is taken as style 2, while
          // "2X" goes to the name lookup and gives 999.
          if (scan_int(q, &v) && *q == '\0')
            iStyle = v;
          else
            iStyle = QLMArrowStyleFromName(sWord);
        }
        m_aiArrowStyles[iIndex] = iStyle;
      }
      // Only a line that scans moves the index, so later results close the gap. If the second of
      // three lines fails, the third is stored at index 1 and index 2 keeps the undefined values.
      ++iIndex;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*') || QLMLineStartsWith(sLine, '%')) m_pParser->UnreadLine();
  m_bRead = true;
  return true;
}

// Runs before the header is written, so a block refused here leaves nothing in the file. Array
// lengths are compared with the count because the write loops index up to it without further
// tests.
bool QLMPositionResultBlock::CheckWritable() {
  if (m_iNumResults <= 0) return SetBlockError("No results in block");
  if (m_iDimension != 1 && m_iDimension != 3) return SetBlockError("Result has illegal dimension.");
  if (m_iMapToBlockID < 0) return SetBlockError("No map to block ID (element) specified.");
  const int n = m_iNumResults;
  if (HasItemReferences() && m_aiIDs.GetNumItems() != n) return SetBlockError("Num IDs differs from num. results");
  const bool bValues = m_aPositions.GetNumItems() == n &&
                       (m_iDimension == 1 ? m_afValues.GetNumItems() == n
                                          : m_aVectorValues.GetNumItems() == n && m_aiArrowStyles.GetNumItems() == n);
  if (!bValues) return SetBlockError("The block holds fewer positions or values than results");
  // The data section takes an int size. With 32 bytes per result the limit is 67108863 results.
  if (static_cast<QLint64>(n) * ResultBytes() > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

bool QLMPositionResultBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (!CheckWritable()) return false;
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  const int n = m_iNumResults;
  const bool bIDs = HasItemReferences();
  if (m_pParser->IsAsciiFile()) {
    m_pParser->WriteLineFormatted("%%DIMENSION %d", m_iDimension);
    m_pParser->WriteLineFormatted("%%MAPTO_ELEMENTS #%d", m_iMapToBlockID);
    if (m_iMappingType == QLM_ITEMREFERENCE_NONE) m_pParser->WriteLine(QLString("%MAP_NONE"));
    if (m_iMappingType == QLM_ITEMREFERENCE_IDS) m_pParser->WriteLine(QLString("%MAP_ID"));
    if (m_iMappingType == QLM_ITEMREFERENCE_INDICES) m_pParser->WriteLine(QLString("%MAP_INDEX"));
    m_pParser->WriteLine(QLString(m_bGlobalPositions ? "%GLOBAL_POSITIONS" : "%LOCAL_POSITIONS"));
    m_pParser->WriteLine(QLString(m_bGlobalResults ? "%GLOBAL_RESULTS" : "%LOCAL_RESULTS"));
    if (m_iDimension == 3) {
      m_pParser->WriteLineFormatted("%%VECTORCOLOR %d %d %d", m_VectorColor.r, m_VectorColor.g, m_VectorColor.b);
      // The constructor's default of 1 needs no line. Colour and scale are written for vectors
      // only.
      if (!(m_fScalingFactor == 1.0f)) m_pParser->WriteLineFormatted("%%SCALINGFACTOR %g", m_fScalingFactor);
    }
    for (int i = 0; i < n; ++i) {
      QLString sLine("");
      if (bIDs) sLine += QLString::Formatted("%d ", m_aiIDs[i]);
      const QLVector& v = m_aPositions[i];
      // %g keeps six significant digits, so text files round the numbers: 1234567 goes out as
      // 1.23457e+06. The binary form writes the floats themselves.
      sLine += QLString::Formatted("%g %g %g", v.x, v.y, v.z);
      if (m_iDimension == 1) {
        sLine += QLString::Formatted(" %g", m_afValues[i]);
      } else {
        const QLVector& r = m_aVectorValues[i];
        sLine += QLString::Formatted(" %g %g %g", r.x, r.y, r.z);
        const int iStyle = m_aiArrowStyles[i];
        if (iStyle != QLM_ARROW_NORMAL) {
          // A style outside the table travels as its number, so that it reads back.
          const char* pszName = QLMArrowStyleName(iStyle);
          sLine += std::strcmp(pszName, "UNKNOWN") == 0 ? QLString::Formatted(" %d", iStyle)
                                                        : QLString::Formatted(" %s", pszName);
        }
      }
      m_pParser->WriteLine(sLine);
    }
    return FinishAsciiBlock();
  }
  // This int product cannot overflow, because CheckWritable has tested it in 64 bits.
  if (!m_pParser->BeginDataSection(n * ResultBytes())) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < n; ++i) {
    if (bIDs) m_pParser->WriteInt(m_aiIDs[i]);
    m_pParser->WriteVector(m_aPositions[i]);
    if (m_iDimension == 1) {
      m_pParser->WriteFloat(m_afValues[i]);
    } else {
      m_pParser->WriteVector(m_aVectorValues[i]);
      m_pParser->WriteInt(m_aiArrowStyles[i]);
    }
  }
  // The record holds the length of the data, so it is written through this callback, which
  // receives that length after the results have gone into the section.
  return FinishBinaryBlock([&](int iDataLength) {
    const QLint ai[12] = {kPositionRecordSize, iDataLength,     m_iDimension,         m_iMapToBlockType,
                          m_iMapToBlockID,     m_iMappingType,  m_bGlobalPositions ? 1 : 0,
                          m_bGlobalResults ? 1 : 0,             n,
                          m_VectorColor.r,     m_VectorColor.g, m_VectorColor.b};
    bool bOk = m_pParser->WriteInts(ai, 12);
    return m_pParser->WriteFloat(m_fScalingFactor) && bOk;
  });
}

// ---------------------------------------------------------------------------------------------
// Tessra position results

QLMTessraPositionResultBlock::QLMTessraPositionResultBlock(QLMParser* pParser, int iBlockID)
    : QLMStepBlockBase(pParser, iBlockID), m_iDescriptionBlockID(0), m_iResultID(-1), m_fileSteps(this) {
  SetClassName("QLMTessraPositionResultBlock");
  m_iBlockType = QLM_TESSRAPOSITIONRESULT;
  m_sName = "";
  m_sDescription = "";
}

QLMTessraPositionResultBlock::~QLMTessraPositionResultBlock() { m_apSteps.Clear(); }

QLMResultStep* QLMTessraPositionResultBlock::GetStep(int iStepIndex) {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  return m_apSteps.At(iStepIndex);
}

// Gives a step from m_apSteps, the list that WriteBlock puts out. Steps that come from a file are
// kept apart in m_fileSteps and are reached through GetFileStep.
const QLMResultStep* QLMTessraPositionResultBlock::GetStepConst(int iStepIndex) const {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  return m_apSteps.At(iStepIndex);
}

// An index out of range, or a table without steps, gives null, so callers must test the result.
const QLMResultStep* QLMTessraPositionResultBlock::GetFileStep(int iStepIndex) const {
  if (!m_fileSteps.HasSteps() || iStepIndex < 0 || iStepIndex >= m_fileSteps.GetNumSteps()) return nullptr;
  return m_fileSteps.GetStep(iStepIndex);
}

// Clears the steps read from a file; those in m_apSteps, set up for writing, stay.
void QLMTessraPositionResultBlock::ClearData() {
  m_fileSteps.Clear();
  m_bRead = false;
}

// The steps' references can be checked only once ReadBlockData has loaded them. Before that the
// answer is true, which means not checked yet.
bool QLMTessraPositionResultBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Block not parsed.");
  if (!m_bRead) return true;
  return m_fileSteps.CheckReferences(QLM_RESULTS, "Results block (*RESULTS)");
}

bool QLMTessraPositionResultBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile()) {
    // Handles the directives of the block itself; m_fileSteps gets it as a callback and deals with
    // the steps. A false return reports a failure.
    auto onDirective = [this](const QLString& sWord, QLString& sLine) {
      if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%DESCRIPTION") {
        if (sLine.Find('#', 0) >= 0)
          m_iDescriptionBlockID = GetReferencedID(sLine);
        else
          m_sDescription = GetQuotedString(sLine);
      } else if (sWord == "%RESULT_ID") {
        m_iResultID = GetReferencedID(sLine);
      } else {
        m_pParser->ShowMessage(QLString("Unknown directive found."), QLString(""));
        return SetParseError("Unknown directive found.");
      }
      return true;
    };
    if (!m_fileSteps.ParseAscii(onDirective, "Too many steps in Geometry block")) return false;
  } else {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kTessraRecordSize)) return false;
    const QLint iResultID = m_pParser->ReadInt();
    QLString sName = m_pParser->ReadString();
    const QLint iNumSteps = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kTessraRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    // The name comes from a field of fixed width, so blanks around the text are removed.
    sName.Trim();
    m_sName = sName;
    m_iResultID = iResultID;
    if (!m_fileSteps.ParseBinary(iDataLength, iNumSteps)) return false;
  }
  m_bParsed = true;
  return true;
}

bool QLMTessraPositionResultBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock() || !m_fileSteps.Read()) return false;
  m_bRead = true;
  return true;
}

// Writes the steps in m_apSteps, not those read from a file. The size is worked out in 64 bits
// before the header goes out, so a block that is empty or too large leaves nothing behind. The
// limit applies to text files too.
bool QLMTessraPositionResultBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumSteps();
  if (n <= 0) return SetBlockError("No steps in block");
  const QLint64 iBytes = QLMFileStepTable::BinaryBytes(m_apSteps, false);
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    // Blank texts and a negative result ID, the constructor's -1, get no line. The binary record
    // has no field for the description, so that text goes out in text files only.
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    if (!m_sDescription.IsBlank()) m_pParser->WriteLineFormatted("%%DESCRIPTION \"%s\"", ~m_sDescription);
    if (m_iResultID >= 0) m_pParser->WriteLineFormatted("%%RESULT_ID #%d", m_iResultID);
    QLMFileStepTable::WriteSteps(this, m_apSteps, false);
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  QLMFileStepTable::WriteSteps(this, m_apSteps, false);
  // The fields follow the order in which ParseBlock reads them and must add up to
  // kTessraRecordSize.
  return FinishBinaryBlock([&](int iDataLength) {
    bool bOk = m_pParser->WriteInt(kTessraRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteInt(m_iResultID) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    return m_pParser->WriteInt(n) && bOk;
  });
}

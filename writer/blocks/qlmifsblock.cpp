/*
 * Turns surface polygons into file blocks and back, in ASCII and binary form, using one flat array
 * of node references, an array of polygon starts and an optional array of polygon IDs. Reading
 * takes two passes: ParseBlock takes the header values and counts, then ReadBlockData sizes the
 * arrays from those counts and fills them. For writing, the arrays are filled through
 * SetNumPolygons and AddPolygon or through SetPolygons, and WriteBlock checks them before it emits
 * anything. In the file the last reference of a polygon is negated and node indices count from 1;
 * in memory references are positive and indices count from 0.
 */
#include "writer/blocks/qlmifsblock.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qlconvert.h"
#include "writer/foundation/qldebug.h"

// A macro rather than a function, so that __LINE__ gives the line where the error is reported.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// The full record ends with two 4-byte values, the part ID and the reference mode. The shortest
// accepted record lacks both: 124 - 2 * 4 = 116.
constexpr int kQlmifsblockRecordSize = 124;
constexpr int kQlmifsblockMinRecordSize = 116;
const char* const kWrongPolygons = "Internal error. Wrong number of polygons.";
const char* const kWrongConnects = "Internal error. Wrong number of connectivities.";
}  // namespace

QLMIndexedFaceSetBlock::QLMIndexedFaceSetBlock(QLMParser* pParser, int iBlockID)
    : QLMPartBlock(pParser, iBlockID, 0, "No node block ID specified in %NODES. Missing #ID.", false),
      m_iNumPolygons(0),
      m_iNumConnects(0) {
  SetClassName("QLMIndexedFaceSetBlock");
  m_iBlockType = QLM_INDEXEDFACESET;
}

QLMIndexedFaceSetBlock::~QLMIndexedFaceSetBlock() {}

QLString QLMIndexedFaceSetBlock::GetInfoString() {
  return QLMBlock::GetInfoString() +
         QLString::Formatted("\nName: %s\nPart ID: %d", ~m_sName, m_iPartID);
}

int QLMIndexedFaceSetBlock::GetNumItems() {
  // ParseBlock leaves the arrays empty, so a parsed block has to go through ReadBlockData before
  // this count means anything.
  QLASSERT(!m_bParsed || m_bRead);
  return m_aiPolygonStarts.GetNumItems();
}

// Drops the arrays but keeps the counts and flags from ParseBlock, so ReadBlockData can load the
// same block again.
void QLMIndexedFaceSetBlock::ClearData() {
  m_aiConnects.Free();
  m_aiPolygonStarts.Free();
  m_aiPolygonIDs.Free();
  m_bRead = false;
}

// Reserves room without adding items. The room is a hard limit, since AddPolygon refuses what does
// not fit instead of growing the arrays; a triangle and a quad need iNumPolygons 2 and
// iNumConnects 7.
bool QLMIndexedFaceSetBlock::SetNumPolygons(int iNumPolygons, int iNumConnects, bool bWithIDs) {
  if (iNumPolygons <= 0 || iNumConnects <= 0) return false;
  if (!m_aiPolygonStarts.Alloc(iNumPolygons, -1, false) ||
      !m_aiConnects.Alloc(iNumConnects, -1, false) ||
      (bWithIDs && !m_aiPolygonIDs.Alloc(iNumPolygons, -1, false)))
    return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

// Appends one polygon to the room made by SetNumPolygons. All tests come before the first Add, so
// a refused polygon leaves the three arrays in step. A polygon with no nodes passes here, but
// WriteBlock refuses it.
bool QLMIndexedFaceSetBlock::AddPolygon(const QLint* piNodes, int iNumNodes, int iPolygonID) {
  QLASSERT(piNodes);
  if (!piNodes || iNumNodes < 0) return false;
  if (m_aiPolygonStarts.GetNumItems() >= m_aiPolygonStarts.GetNumAllocated()) return false;
  if (iNumNodes > m_aiConnects.GetNumAllocated() - m_aiConnects.GetNumItems()) return false;
  const bool bIDRoom = m_aiPolygonIDs.GetNumAllocated() > 0;
  // IDs are all or nothing: with ID room a polygon must bring an ID of 0 or above, without it the
  // ID must be negative. This keeps the ID count equal to the polygon count, which WriteBlock
  // requires.
  if (iPolygonID >= 0 && (!bIDRoom || m_aiPolygonIDs.GetNumItems() >= m_aiPolygonIDs.GetNumAllocated()))
    return false;
  if (iPolygonID < 0 && bIDRoom) return false;
  // Must precede the Add of the nodes, because the start is the reference count before this
  // polygon. A quad and then a triangle get the starts 0 and 4.
  m_aiPolygonStarts.Add(m_aiConnects.GetNumItems());
  if (iPolygonID >= 0) m_aiPolygonIDs.Add(iPolygonID);
  m_aiConnects.Add(piNodes, iNumNodes);
  return true;
}

// Replaces the whole polygon set and drops any polygon IDs, which would belong to the former
// polygons. The starts are not checked against the references here; WriteBlock does that.
bool QLMIndexedFaceSetBlock::SetPolygons(const QLint* piConnects, int iNumConnects,
                                         const QLint* piPolygonStarts, int iNumPolygons) {
  if (!m_aiConnects.SetValues(piConnects, iNumConnects, 0) ||
      !m_aiPolygonStarts.SetValues(piPolygonStarts, iNumPolygons, 0))
    return SetAllocError(QLM_BLOCK_LOC);
  m_aiPolygonIDs.Free();
  return true;
}

bool QLMIndexedFaceSetBlock::ParseBlock() {
  // 255 means that no reference mode was stated. It is set before the header is read, so that a
  // mode from an earlier parse cannot survive.
  m_ubReferNodesByIDs = 255;
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      // A negative result is a failure and 0 means that the line is no part directive; otherwise
      // the directive has been taken in and the next line follows.
      const int iTaken = ParsePartDirective(sLine.GetFirstWord(), sLine);
      if (iTaken < 0) return false;
      if (iTaken == 0) {
        if (QLMLineStartsWith(sLine, '%')) return SetParseError("Illegal token found");
        break;  // the first polygon line
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) {
      // The '*' line opens the next block, so it is handed back for the next reader.
      m_pParser->UnreadLine();
      return SetParseError("No data in indexed face set block.");
    }
    QLint64 iPolygons = 0, iConnects = 0;
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%'))
        return SetParseError("A directive (%XX) was found in the data section.");
      // With IDs the first word of the line is the polygon ID: "7 1 2 -3" counts as three
      // references, not four.
      const int iRefs = QLMWords::Count(~sLine) - (m_bWithIDs ? 1 : 0);
      // Neither file form can carry a polygon without corners.
      if (iRefs <= 0) return SetParseError("A polygon without node references was found.");
      iConnects += iRefs;
      ++iPolygons;
      // The sum is 64 bits wide and tested after each line, so it is caught before the narrowing
      // to int below.
      if (iConnects > INT_MAX) return SetParseError(kWrongConnects);
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_iNumPolygons = static_cast<int>(iPolygons);
    m_iNumConnects = static_cast<int>(iConnects);
  } else {
    QLint iRecordSize, iDataLength;
    if (!ReadPartRecordHead(kQlmifsblockMinRecordSize, &iRecordSize, &iDataLength)) return false;
    const QLint iNumPolygons = m_pParser->ReadInt();
    const QLint iNumConnects = m_pParser->ReadInt();
    // Values beyond the known record are left to Skip, and values that a shorter record lacks keep
    // their defaults. A record of 120 bytes supplies the part ID but leaves the mode at 255.
    const int iLimit = iRecordSize < kQlmifsblockRecordSize ? iRecordSize : kQlmifsblockRecordSize;
    QLint iPartID = -1, iMode = 255;
    if (m_pParser->GetByteCount() < iLimit) iPartID = m_pParser->ReadInt();
    if (m_pParser->GetByteCount() < iLimit) iMode = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kQlmifsblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    m_iPartID = iPartID;
    m_ubReferNodesByIDs = static_cast<QLubyte>(iMode & 0xff);
    if (!SkipToBlockEnd(iDataLength)) return false;
    // Every polygon has at least one reference; IDs and references are 4 bytes each.
    if (!CheckSectionCount(iNumConnects, 4, "node references") ||
        !CheckSectionCount(iNumPolygons, m_bWithIDs ? 8 : 4, "polygons"))
      return false;
    // The counts are tested separately above and together here, since references and IDs share one
    // section. Twelve references and three IDs need 15 values, or 60 bytes. ReadBlockData later
    // allocates from these counts, so they have to be plausible before they are stored.
    if (iNumPolygons > iNumConnects ||
        static_cast<QLint64>(iNumConnects) + (m_bWithIDs ? iNumPolygons : 0) >
            m_iSectionBytes / 4)
      return SetParseError(kWrongConnects);
    m_iNumPolygons = iNumPolygons;
    m_iNumConnects = iNumConnects;
  }
  // Tested for both file forms, because ReadBlockData looks the node block up by this ID.
  if (m_iNodeBlockID < 0)
    return SetParseError("No valid node block is referenced in the header of *INDEXEDFACESET.");
  m_bParsed = true;
  return true;
}

bool QLMIndexedFaceSetBlock::ReadBlockData() {
  // A second call must not run the body again: the arrays already hold the converted references.
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  m_aiConnects.Free();
  m_aiPolygonStarts.Free();
  m_aiPolygonIDs.Free();
  // Gives the arrays their full item count, so that the loops below can store by index. An array
  // with a count of zero is left unallocated.
  auto size_arrays = [&]() {
    return (m_iNumConnects == 0 || m_aiConnects.Alloc(m_iNumConnects, -1, true)) &&
           (m_iNumPolygons == 0 || m_aiPolygonStarts.Alloc(m_iNumPolygons, -1, true)) &&
           (!m_bWithIDs || m_iNumPolygons == 0 || m_aiPolygonIDs.Alloc(m_iNumPolygons, -1, true));
  };
  if (m_pParser->IsAsciiFile()) {
    if (!size_arrays()) return SetBlockError("Out of memory.");
    int iPolygons = 0, iConnects = 0;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      // Directive lines were handled by ParseBlock and are passed over here.
      if (!QLMLineStartsWith(sLine, '%')) {
        if (iPolygons >= m_iNumPolygons) return SetParseError(kWrongPolygons);
        m_aiPolygonStarts[iPolygons] = iConnects;
        QLMWords words(~sLine);
        const char* pw;
        int n;
        bool bFirst = true;
        while (words.Next(&pw, &n)) {
          const int v = QLMWords::ToInt(pw, n, 0);
          if (bFirst && m_bWithIDs) {
            m_aiPolygonIDs[iPolygons] = v;
          } else {
            // The array was sized from the count made by ParseBlock, so a surplus reference would
            // land behind its end.
            if (iConnects >= m_iNumConnects) return SetParseError(kWrongConnects);
            m_aiConnects[iConnects++] = v;
          }
          bFirst = false;
        }
        // A line without references would make the next statement negate the last corner of the
        // preceding polygon, or index -1 for the first one.
        if (iConnects == m_aiPolygonStarts[iPolygons]) return SetParseError(kWrongConnects);
        QLint& iLast = m_aiConnects[iConnects - 1];
        // INT_MIN has no positive counterpart in an int, so negating it would overflow.
        if (iLast == INT_MIN) return SetParseError(kWrongConnects);
        // Undoes the end mark of the file: "1 2 3 -4" is stored as 1, 2, 3, 4.
        iLast = -iLast;
        ++iPolygons;
      }
      sLine = m_pParser->ReadLine();
    }
    if (iPolygons != m_iNumPolygons) return SetParseError(kWrongPolygons);
    if (iConnects != m_iNumConnects) return SetParseError(kWrongConnects);
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    if (!SkipHeader()) return SetParseError("Error skipping header");
    QLMSectionGuard guard(m_pParser);
    // One value per reference plus one per polygon ID, added in 64 bits because the sum of two
    // ints can overflow.
    const QLint64 iValues = static_cast<QLint64>(m_iNumConnects) + (m_bWithIDs ? m_iNumPolygons : 0);
    if (!LoadSection(iValues, 4, "Error reading data section of a block into memory")) return false;
    if (!size_arrays()) return SetAllocError(QLM_BLOCK_LOC);
    const unsigned char* p = iValues > 0 ? m_pParser->TakeSectionBytes(4 * iValues) : nullptr;
    if (iValues > 0 && !p) return SetParseError("Error reading data section of a block into memory");
    const unsigned char* const pEnd = p + 4 * iValues;
    const bool bSwap = m_pParser->IsSwapBytes();
    // Fetches the next 4-byte value, or returns false at the end of the section. The copy through
    // memcpy makes no demand on the alignment of p, and the bytes are swapped when the file has
    // the other byte order.
    auto next = [&](QLint* pv) {
      if (p >= pEnd) return false;
      std::memcpy(pv, p, 4);
      if (bSwap) *pv = static_cast<QLint>(__builtin_bswap32(static_cast<QLuint>(*pv)));
      p += 4;
      return true;
    };
    int iConnects = 0;
    for (int k = 0; k < m_iNumPolygons; ++k) {
      QLint v;
      if (m_bWithIDs) {
        if (!next(&v)) return SetParseError(kWrongConnects);
        m_aiPolygonIDs[k] = v;
      }
      m_aiPolygonStarts[k] = iConnects;
      // Positive values continue a polygon and the first value of 0 or below closes it. The values
      // 1 2 3 -4 5 6 -7 give the references 1 to 7 and the starts 0 and 4.
      for (;;) {
        if (!next(&v) || iConnects >= m_iNumConnects) return SetParseError(kWrongConnects);
        if (v > 0) {
          m_aiConnects[iConnects++] = v;
          continue;
        }
        if (v == INT_MIN) return SetParseError(kWrongConnects);
        m_aiConnects[iConnects++] = -v;
        break;
      }
    }
    // Fewer references than the record announced would leave array items at the end without a
    // value from the file.
    if (iConnects != m_iNumConnects) return SetParseError(kWrongConnects);
    m_pParser->EndReadDataSection();
  }
  // The node block has to be in the parser's database by now, otherwise the references have
  // nothing to point at.
  const QLMBlock* pNodes = m_pParser->GetBlockByID(QLM_NODES, m_iNodeBlockID);
  if (!pNodes)
    return SetBlockError(QLString::Formatted(
        "IFS block #%d refers to node block #%d. The node block is not found.", m_iBlockID,
        m_iNodeBlockID));
  // Indices count from 1 in the file and from 0 in memory; node IDs stay as they are. WriteBlock
  // adds the 1 again.
  if (!RefersByIDs() && m_aiConnects.GetNumItems() > 0)
    QLConvertToZeroBased(m_aiConnects.GetDataMutable(), m_aiConnects.GetNumItems());
  // Set last, so that a read that failed midway does not pass for a finished one.
  m_bRead = true;
  return true;
}

bool QLMIndexedFaceSetBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int nPolygons = m_aiPolygonStarts.GetNumItems();
  const int nConnects = m_aiConnects.GetNumItems();
  const bool bIDs = m_aiPolygonIDs.GetNumItems() > 0;
  // All checks before the header, so that a refused block leaves nothing in the file.
  if (bIDs && m_aiPolygonIDs.GetNumItems() != nPolygons)
    return SetBlockError("Num IDs differs from num. polygons");
  const bool bByIDs = RefersByIDs();
  // Indices are shifted by 1 because the sign carries the end mark, and a 0 cannot be negated.
  const int iOffset = bByIDs ? 0 : 1;
  for (int k = 0; k < nPolygons; ++k) {
    const int iStart = m_aiPolygonStarts[k];
    // A polygon ends where the next one starts, and the last one ends with the array: starts 0 and
    // 4 with 7 references give the ranges 0-3 and 4-6. The first start must be 0, or the leading
    // references would be counted in the header but not written.
    const int iEnd = k + 1 < nPolygons ? m_aiPolygonStarts[k + 1] : nConnects;
    if (iStart < 0 || iEnd <= iStart || iEnd > nConnects || (k == 0 && iStart != 0))
      return SetBlockError("The polygon starts do not take the references in order");
  }
  for (int i = 0; i < nConnects; ++i) {
    // The sign of a file value marks a polygon's last corner: every value must be above 0.
    if (static_cast<QLint64>(m_aiConnects[i]) + iOffset <= 0 ||
        static_cast<QLint64>(m_aiConnects[i]) + iOffset > INT_MAX)
      return SetBlockError(QLString::Formatted(
          "The node reference %d cannot be written: node IDs must be above 0, node indices 0 "
          "or above",
          m_aiConnects[i]));
  }
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    m_pParser->WriteLineFormatted("%%NODES #%d", m_iNodeBlockID);
    m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    if (!m_sDescription.IsBlank())
      m_pParser->WriteLineFormatted("%%DESCRIPTION \"%s\"", ~m_sDescription);
    m_pParser->WriteLine(QLString(bIDs ? "%WITH_ID" : "%NO_ID"));
    // The directive of the mode the references are written in.
    m_pParser->WriteLine(QLString(bByIDs ? "%MAP_NODE_IDS" : "%MAP_NODE_INDICES"));
    // A part ID below 0 means none and gets no line here; the binary record stores the negative
    // value itself.
    if (m_iPartID >= 0) m_pParser->WriteLineFormatted("%%PART_ID %d", m_iPartID);
    std::string sLine;
    // The longest text, "-2147483648 ", has 12 characters and a terminator, so 16 bytes hold any
    // int.
    char szValue[16];
    for (int k = 0; k < nPolygons; ++k) {
      sLine.clear();
      if (bIDs) sLine.append(szValue, std::snprintf(szValue, sizeof(szValue), "%d ", m_aiPolygonIDs[k]));
      const int iStart = m_aiPolygonStarts[k];
      const int iEnd = k + 1 < nPolygons ? m_aiPolygonStarts[k + 1] : nConnects;
      for (int i = iStart; i < iEnd; ++i) {
        const int v = m_aiConnects[i] + iOffset;
        sLine.append(szValue, std::snprintf(szValue, sizeof(szValue), "%d ", i == iEnd - 1 ? -v : v));
      }
      m_pParser->WriteLine(QLString(sLine.c_str()));
    }
    return FinishAsciiBlock();
  }
  // This must equal the bytes written by the loop below, because the section is opened with
  // exactly this size.
  const QLint64 iBytes = 4 * (static_cast<QLint64>(nConnects) + (bIDs ? nPolygons : 0));
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  for (int k = 0; k < nPolygons; ++k) {
    if (bIDs) m_pParser->WriteInt(m_aiPolygonIDs[k]);
    const int iStart = m_aiPolygonStarts[k];
    const int iEnd = k + 1 < nPolygons ? m_aiPolygonStarts[k + 1] : nConnects;
    for (int i = iStart; i < iEnd; ++i) {
      const int v = m_aiConnects[i] + iOffset;
      m_pParser->WriteInt(i == iEnd - 1 ? -v : v);
    }
  }
  // The record head states the data length, which can depend on compression, so it is written by a
  // callback that receives the final length.
  return FinishBinaryBlock([&](int iDataLength) {
    bool bOk = WritePartRecordHead(kQlmifsblockRecordSize, iDataLength, bIDs);
    // The call stands to the left of && so that it runs even after an earlier value failed.
    bOk = m_pParser->WriteInt(nPolygons) && bOk;
    bOk = m_pParser->WriteInt(nConnects) && bOk;
    bOk = m_pParser->WriteInt(m_iPartID) && bOk;
    bOk = m_pParser->WriteInt(bByIDs ? 1 : 0) && bOk;
    return bOk;
  });
}

/*
 * Holds one set of result values in memory and moves it to and from a file, as text or as a binary
 * section. ParseBlock takes only the dimension, mapping, target block and count; ReadBlockData
 * later goes back to the stored position and loads the values. The dimension decides which value
 * array is in use, so it must be set before values are added, and the ID array runs parallel to
 * it: entry i of both describes one result. WriteBlock and PackSection must give the same section
 * bytes, which is why both lay out items with IDs through PutItems.
 */
#include "writer/blocks/qlmresultblock.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// Seven 4-byte fields: record size, data length, dimension, target block ID, mapping, ID flag and
// result count, 7 * 4 = 28. ParseBlock and the record writer in WriteBlock both count the two
// leading sizes in.
constexpr int kQlmresultblockRecordSize = 28;

struct MappingDirective {
  const char* pszWord;
  int iMapping;  // -1: recognised, but no mapping type
};
const MappingDirective kMappings[] = {
    {"%PER_NODE", QLM_RESMAP_NODE},
    {"%PER_ELEMENT", QLM_RESMAP_ELEMENT},
    {"%PER_FACE", QLM_RESMAP_FACE},
    {"%PER_ELEMENT_NODE", QLM_RESMAP_ELEMENT_NODE},
    {"%PER_ELEMENT_FACE", QLM_RESMAP_ELEMENT_FACE},
    {"%PER_ELEMENT_FACE_NODE", QLM_RESMAP_ELEMENT_FACE_NODE},
    {"%PER_POLYGON_NODE", -1},
};

// The test for a non-negative mapping keeps the -1 entry from matching, so a mapping of -1 gives
// null and not %PER_POLYGON_NODE. Null also comes back for a number outside the table, and
// WriteBlock then writes no mapping line.
const char* mapping_directive(int iMapping) {
  for (const MappingDirective& m : kMappings)
    if (m.iMapping == iMapping && iMapping >= 0) return m.pszWord;
  return nullptr;
}
}  // namespace

QLMResultBlock::QLMResultBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID),
      m_bWithItemIDs(false),
      m_iNumResults(0),
      m_iDimension(1),
      m_iMapToBlockID(-1),
      m_iResultMapping(0),
      m_paiSortedIDs(nullptr) {
  SetClassName("QLMResultBlock");
  m_iBlockType = QLM_RESULTS;
}

QLMResultBlock::~QLMResultBlock() { delete m_paiSortedIDs; }

// The count comes from the array in use. Before ReadBlockData it is therefore not the count that
// ParseBlock stored in m_iNumResults.
int QLMResultBlock::GetNumResults() const {
  return m_iDimension == 1 ? m_afResults.GetNumItems() : m_aResults3D.GetNumItems();
}

// A parsed but unread block has an empty ID array, so the answer comes from the file's flag.
// Otherwise allocated room counts as well as stored IDs, so a block prepared for IDs says yes
// before the first one is added.
bool QLMResultBlock::HasMapToItemIDs() const {
  if (m_bParsed && !m_bRead) return m_bWithItemIDs;
  return m_aiMapToItemIDs.GetNumItems() > 0 || m_aiMapToItemIDs.GetNumAllocated() > 0;
}

// Room for IDs is asked for only after the values have theirs; if the second request fails, the
// value array keeps its new allocation.
bool QLMResultBlock::SetNumResults(int iNumResults, bool bWithIDs, bool bSetCounts) {
  if (iNumResults < 1) return false;
  const bool bOk = m_iDimension == 1 ? m_afResults.Alloc(iNumResults, -1, bSetCounts)
                                     : m_aResults3D.Alloc(iNumResults, -1, bSetCounts);
  if (!bOk) return false;
  if (bWithIDs && !m_aiMapToItemIDs.Alloc(iNumResults, -1, bSetCounts)) return false;
  return true;
}

bool QLMResultBlock::HasRoomForResult(bool bWithID) const {
  const bool bValue = m_iDimension == 1 ? m_afResults.GetNumItems() < m_afResults.GetNumAllocated()
                                        : m_aResults3D.GetNumItems() < m_aResults3D.GetNumAllocated();
  return bValue && (!bWithID || m_aiMapToItemIDs.GetNumItems() < m_aiMapToItemIDs.GetNumAllocated());
}

// Adds only into room allocated beforehand and never grows the arrays. A negative iID adds the
// value alone. The value goes in before the room for the ID is tested, so HasRoomForResult(true)
// is the way to learn beforehand whether both fit.
bool QLMResultBlock::AddResult(float fValue, int iID) {
  if (m_iDimension != 1 || m_afResults.GetNumItems() >= m_afResults.GetNumAllocated()) return false;
  m_afResults.Add(fValue);
  if (iID < 0) return true;
  if (m_aiMapToItemIDs.GetNumItems() >= m_aiMapToItemIDs.GetNumAllocated()) return false;
  m_aiMapToItemIDs.Add(iID);
  return true;
}

bool QLMResultBlock::AddResult3D(const QLVector& value, int iID) {
  if (m_iDimension != 3 || m_aResults3D.GetNumItems() >= m_aResults3D.GetNumAllocated()) return false;
  m_aResults3D.Add(value);
  if (iID < 0) return true;
  if (m_aiMapToItemIDs.GetNumItems() >= m_aiMapToItemIDs.GetNumAllocated()) return false;
  m_aiMapToItemIDs.Add(iID);
  return true;
}

// Replaces an existing entry; an index at or past the count is refused, even when room is
// allocated there. A negative iID leaves the stored ID as it is.
bool QLMResultBlock::SetResult(int iIndex, float fValue, int iID) {
  if (m_iDimension != 1 || iIndex < 0 || iIndex >= m_afResults.GetNumItems()) return false;
  m_afResults[iIndex] = fValue;
  if (iID < 0) return true;
  if (iIndex >= m_aiMapToItemIDs.GetNumItems()) return false;
  m_aiMapToItemIDs[iIndex] = iID;
  return true;
}

bool QLMResultBlock::SetResult3D(int iIndex, const QLVector& value, int iID) {
  if (m_iDimension != 3 || iIndex < 0 || iIndex >= m_aResults3D.GetNumItems()) return false;
  m_aResults3D[iIndex] = value;
  if (iID < 0) return true;
  if (iIndex >= m_aiMapToItemIDs.GetNumItems()) return false;
  m_aiMapToItemIDs[iIndex] = iID;
  return true;
}

// The same count goes to the values and to the IDs, so iNumResults counts results, not floats.
// With a null piIDs the IDs already held stay in place.
bool QLMResultBlock::SetResults(const float* pfResults, int iNumResults, const QLint* piIDs) {
  QLASSERT(pfResults);
  if (!pfResults || iNumResults < 1) return false;
  const bool bOk = m_iDimension == 1 ? m_afResults.SetValues(pfResults, iNumResults, 0)
                                     : m_aResults3D.SetValues(pfResults, iNumResults, 0);
  if (!bOk) return false;
  if (piIDs && !m_aiMapToItemIDs.SetValues(piIDs, iNumResults, 0)) return false;
  return true;
}

// The dimension must already be 1, otherwise nothing is changed. The number of IDs is not compared
// with the number of values here; WriteBlock does that.
bool QLMResultBlock::SetResults(const QLFloatArray& afResults, const QLIntArray* paiIDs) {
  if (m_iDimension != 1) return false;
  m_afResults = afResults;
  if (paiIDs) m_aiMapToItemIDs = *paiIDs;
  return true;
}

bool QLMResultBlock::SetResults(const QLVectorArray& aResults, const QLIntArray* paiIDs) {
  if (m_iDimension != 3) return false;
  m_aResults3D = aResults;
  if (paiIDs) m_aiMapToItemIDs = *paiIDs;
  return true;
}

const QLFloatArray* QLMResultBlock::GetResults() {
  if (!ReadBlockData() || m_iDimension != 1) return nullptr;
  return &m_afResults;
}

const QLVectorArray* QLMResultBlock::GetResults3D() {
  if (!ReadBlockData() || m_iDimension != 3) return nullptr;
  return &m_aResults3D;
}

const QLIntArray* QLMResultBlock::GetMapToItemIDs() {
  if (!ReadBlockData() || m_aiMapToItemIDs.GetNumItems() == 0) return nullptr;
  return &m_aiMapToItemIDs;
}

// Without IDs the ID is the position itself: with 5 results, ID 4 gives 4 and ID 5 gives -1. A
// block from a file must have been read first, since an unread one has neither values nor IDs to
// search.
int QLMResultBlock::GetResultIndex(int iID) {
  QLASSERT(iID >= 0);
  QLASSERT(!m_bParsed || m_bRead);
  if (!HasMapToItemIDs()) return (iID >= 0 && iID < GetNumResults()) ? iID : -1;
  // The lookup is built on the first search and then kept; ClearData drops it and ReadBlockData
  // replaces it.
  if (!m_paiSortedIDs) {
    m_paiSortedIDs = new (std::nothrow) QLIntLookup(&m_aiMapToItemIDs);
    if (!m_paiSortedIDs || !m_paiSortedIDs->Build()) return -1;
  }
  return m_paiSortedIDs->Find(iID);
}

QLString QLMResultBlock::GetInfoString() {
  return QLMBlock::GetInfoString() +
         QLString::Formatted("\nNum dim: %d\nNum results: %d\nMap to block: #%d\nMapping type: %d",
                             m_iDimension, GetNumResults(), m_iMapToBlockID, m_iResultMapping);
}

int QLMResultBlock::GetNumItems() {
  QLASSERT(!m_bParsed || m_bRead);
  return GetNumResults();
}

// The parsed facts (count, dimension, ID flag, file position) stay, so ReadBlockData can load the
// values again. The lookup has to go with the IDs because it was built over that array.
void QLMResultBlock::ClearData() {
  m_aiMapToItemIDs.Free();
  m_afResults.Free();
  m_aResults3D.Free();
  delete m_paiSortedIDs;
  m_paiSortedIDs = nullptr;
  m_bRead = false;
}

// Only the node and element mappings are looked up; a block with another mapping passes without a
// search for its target.
bool QLMResultBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Results block not parsed.");
  if (m_iResultMapping == QLM_RESMAP_NODE && (!m_pParser || !m_pParser->GetBlockByID(QLM_NODES, m_iMapToBlockID)))
    return SetBlockError(
        QLString::Formatted("Node block (*NODES) with id = %dnot found in file", m_iMapToBlockID));
  if (m_iResultMapping == QLM_RESMAP_ELEMENT &&
      (!m_pParser || !m_pParser->GetBlockByID(QLM_ELEMENTS, m_iMapToBlockID)))
    return SetBlockError(QLString::Formatted("Element block (*ELEMENTS) with id = %dnot found in file",
                                             m_iMapToBlockID));
  return true;
}

// Finds out what the block contains without keeping any value. In a text file the results are
// counted line by line; in a binary file the count stands in the record.
bool QLMResultBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile()) {
    QLint64 iCount = 0;
    QLString sLine = m_pParser->ReadLine();
    // An empty line ends the block, as does the star line of the next one.
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%DIMENSION") {
          m_iDimension = sLine.GetNextWord().ToInt(0);
          if (m_iDimension != 1 && m_iDimension != 3)
            return SetParseError("Wrong number of dimensions. Only 1 and 3 accepted");
        } else if (sWord == "%NO_ID") {
          m_bWithItemIDs = false;
        } else if (sWord == "%WITH_ID") {
          m_bWithItemIDs = true;
        } else {
          const MappingDirective* pFound = nullptr;
          for (const MappingDirective& m : kMappings)
            if (sWord == m.pszWord) pFound = &m;
          if (!pFound) return SetParseError("Unknown Identifier found in block.");
          const bool bHash = sLine.Find('#', 0) >= 0;
          // The directive is known but has no mapping number, so the block is refused either way;
          // the '#' only decides which message is given.
          if (pFound->iMapping < 0) {
            if (bHash) return SetParseError("Resultsmapping %PER_POLYGON_NODE is not implemented.");
            return SetParseError("No node block ID specified in %PER_POLYGON_NODE. Missing #ID.");
          }
          if (!bHash)
            return SetParseError(QLString::Formatted("No node block ID specified in %s. Missing #ID.",
                                                     pFound->pszWord));
          m_iMapToBlockID = GetReferencedID(sLine);
          m_iResultMapping = pFound->iMapping;
        }
      } else if (++iCount > INT_MAX) {
        return SetParseError("Too many results in block.");
      }
      sLine = m_pParser->ReadLine();
    }
    // The star line belongs to the next block, so it is handed back for whoever reads on.
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_iNumResults = static_cast<int>(iCount);
  } else {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kQlmresultblockRecordSize)) return false;
    const QLint iDimension = m_pParser->ReadInt();
    const QLint iMapToBlockID = m_pParser->ReadInt();
    const QLint iMapping = m_pParser->ReadInt();
    const QLint iWithIDs = m_pParser->ReadInt();
    const QLint iNumResults = m_pParser->ReadInt();
    // A longer record is accepted and its extra bytes are passed over: a record size of 32 skips 4
    // bytes.
    if (!m_pParser->Skip(iRecordSize - kQlmresultblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    if (!SkipToBlockEnd(iDataLength)) return false;
    // The values are read by dimension: a record of any other dimension cannot be read.
    if (iDimension != 1 && iDimension != 3)
      return SetParseError("Wrong number of dimensions. Only 1 and 3 accepted");
    // Only the value 1 means IDs; any other number is read as a section without them.
    m_bWithItemIDs = iWithIDs == 1;
    m_iDimension = iDimension;
    m_iNumResults = iNumResults;
    m_iMapToBlockID = iMapToBlockID;
    m_iResultMapping = iMapping;
    const int iValues = m_iDimension == 3 ? 3 : 1;
    // The size of one result is 4 bytes per component plus 4 for an ID: 16 for a vector with an
    // ID, 4 for a bare scalar. The count is tested against the section with that size, so that a
    // damaged count does not reach the allocation in ReadBlockData.
    if (!CheckSectionCount(iNumResults, 4 * (iValues + (m_bWithItemIDs ? 1 : 0)), "results"))
      return false;
  }
  m_bParsed = true;
  return true;
}

// Loads the values once; later calls return at the first test until ClearData resets the flag. The
// flag is set only at the end, so a failed read is tried again by the next call.
bool QLMResultBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  // Nothing stands behind the header of an empty block, so it counts as read without loading a
  // section.
  if (m_iNumResults <= 0) {
    m_bRead = true;
    return true;
  }
  const bool b3D = m_iDimension == 3;
  const char* pszError = b3D ? "Error reading 3D results from QLM file"
                             : "Error reading 1D results from QLM file";
  QLMSectionGuard guard(m_pParser);
  if (!LoadSection(m_iNumResults, 4 * ((b3D ? 3 : 1) + (m_bWithItemIDs ? 1 : 0)), pszError))
    return false;
  if (!(b3D ? m_aResults3D.Alloc(m_iNumResults, -1, true) : m_afResults.Alloc(m_iNumResults, -1, true)) ||
      (m_bWithItemIDs && !m_aiMapToItemIDs.Alloc(m_iNumResults, -1, true)))
    return SetAllocError(QLM_BLOCK_LOC);
  const bool bOk = b3D ? ReadVectorValues(&m_aResults3D, m_iNumResults, m_bWithItemIDs ? &m_aiMapToItemIDs : nullptr)
                       : ReadFloatValues(&m_afResults, 1, m_iNumResults, m_bWithItemIDs ? &m_aiMapToItemIDs : nullptr);
  // The read may have stopped halfway, so all three arrays are emptied and no partly filled values
  // remain for GetHeldResults.
  if (!bOk) {
    m_afResults.Free();
    m_aResults3D.Free();
    m_aiMapToItemIDs.Free();
    return SetParseError(pszError);
  }
  m_pParser->EndReadDataSection();
  // An old lookup is replaced because it was built before these IDs were read.
  if (m_bWithItemIDs) {
    delete m_paiSortedIDs;
    m_paiSortedIDs = new (std::nothrow) QLIntLookup(&m_aiMapToItemIDs);
    if (!m_paiSortedIDs || !m_paiSortedIDs->Build()) return SetAllocError(QLM_BLOCK_LOC);
  }
  m_bRead = true;
  return true;
}

bool QLMResultBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumResults();
  if (m_iDimension != 1 && m_iDimension != 3) return SetBlockError("Result has illegal dimension.");
  // The argument -1 asks for the target whatever the mapping is. The constructor sets the target
  // to -1, so a block that was never given one is refused here.
  if (GetMapToBlockID(-1) < 0) return SetBlockError("No map to block ID (node or element) specified.");
  const bool bIDs = m_aiMapToItemIDs.GetNumItems() > 0;
  // Checked before anything is written, so that a refused block leaves no half in the file.
  if (bIDs && m_aiMapToItemIDs.GetNumItems() != n) return SetBlockError("Num IDs differs from num. results");
  const bool b3D = m_iDimension == 3;
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    m_pParser->WriteLine(QLString(bIDs ? "%WITH_ID" : "%NO_ID"));
    m_pParser->WriteLineFormatted("%%DIMENSION %d", m_iDimension);
    const char* pszMapping = mapping_directive(m_iResultMapping);
    if (pszMapping) m_pParser->WriteLineFormatted("%s #%d", pszMapping, m_iMapToBlockID);
    for (int i = 0; i < n; ++i) {
      if (b3D) {
        const QLVector& v = m_aResults3D[i];
        if (bIDs)
          m_pParser->WriteLineFormatted("%d %g %g %g", m_aiMapToItemIDs[i], v.x, v.y, v.z);
        else
          m_pParser->WriteLineFormatted("%g %g %g", v.x, v.y, v.z);
      } else if (bIDs) {
        m_pParser->WriteLineFormatted("%d %g", m_aiMapToItemIDs[i], m_afResults[i]);
      } else {
        m_pParser->WriteLineFormatted("%g", m_afResults[i]);
      }
    }
    return FinishAsciiBlock();
  }
  const int iItemBytes = 4 * ((b3D ? 3 : 1) + (bIDs ? 1 : 0));
  const QLint64 iBytes = static_cast<QLint64>(n) * iItemBytes;
  // The data length is written as a 4-byte signed number. For vectors with IDs, at 16 bytes each,
  // 134217727 results still fit (2147483632 bytes) and one more does not.
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  // The fields must stand in the order in which ParseBlock reads them. Putting the call before "&&
  // bOk" means every field is still written after one has failed, while the failure is kept.
  const auto writeRecord = [&](int iDataLength) {
    bool bOk = m_pParser->WriteInt(kQlmresultblockRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteInt(m_iDimension) && bOk;
    bOk = m_pParser->WriteInt(m_iMapToBlockID) && bOk;
    bOk = m_pParser->WriteInt(m_iResultMapping) && bOk;
    bOk = m_pParser->WriteInt(bIDs ? 1 : 0) && bOk;
    return m_pParser->WriteInt(n) && bOk;
  };
  // A section packed ahead is offered once, for this write.
  const std::unique_ptr<QLMPackedSection> pPacked = std::move(m_pPacked);
  m_pParser->OfferPackedSection(pPacked.get());
  const bool bOk = WriteBinaryBody(iBytes, writeRecord, [&] {
    // An empty array has no first element, so the address of item 0 must not be taken.
    if (n == 0) return;
    // The vectors are treated as one run of floats, x, y, z, x, y, z and so on. This holds only
    // while QLVector consists of exactly three floats.
    const float* pf = b3D ? &m_aResults3D.GetDataAt(0)->x : m_afResults.GetData();
    if (!bIDs) {
      m_pParser->WriteFloats(pf, n * (b3D ? 3 : 1));
      return;
    }
    // The ID and the value(s) of each result, a chunk of results at a time.
    const int iChunk = QLMParser::kStreamChunk / iItemBytes;
    // The chunk is a whole number of items, so no result is split between two reservations; the
    // last chunk takes what is left.
    for (int i0 = 0; i0 < n; i0 += iChunk) {
      const int i1 = n - i0 < iChunk ? n : i0 + iChunk;
      unsigned char* p = m_pParser->ReserveSectionBytes(static_cast<QLint64>(i1 - i0) * iItemBytes);
      if (!p) return;  // the end of the section reports the short section
      PutItems(p, i0, i1);
    }
  });
  // The parser was given a plain pointer to a local object, so the offer is withdrawn before that
  // object is destroyed on return.
  m_pParser->OfferPackedSection(nullptr);
  return bOk;
}

// Only for a block with IDs, and p must have room for i1 - i0 items of 8 or 16 bytes. With vectors
// and i0 = 4, item 5 is written at p + 16, taking ID 5 and the floats from number 15 on.
void QLMResultBlock::PutItems(unsigned char* p, int i0, int i1) const {
  const bool b3D = m_iDimension == 3;
  const float* pf = b3D ? &m_aResults3D.GetDataAt(0)->x : m_afResults.GetData();
  const QLint* pi = m_aiMapToItemIDs.GetData();
  const size_t nValueBytes = b3D ? 12 : 4;
  const int iItemBytes = 4 + static_cast<int>(nValueBytes);
  for (int i = i0; i < i1; ++i, p += iItemBytes) {
    std::memcpy(p, pi + i, 4);
    std::memcpy(p + 4, pf + static_cast<size_t>(i) * (b3D ? 3 : 1), nValueBytes);
  }
}

// An earlier packed section is dropped first, so a false return never leaves an old one behind.
// The checks on dimension and ID count follow those in WriteBlock.
bool QLMResultBlock::PackSection() {
  m_pPacked.reset();
  const int n = GetNumResults();
  if (n <= 0 || (m_iDimension != 1 && m_iDimension != 3)) return false;
  const bool b3D = m_iDimension == 3;
  const bool bIDs = m_aiMapToItemIDs.GetNumItems() > 0;
  if (bIDs && m_aiMapToItemIDs.GetNumItems() != n) return false;
  const QLint64 iBytes = static_cast<QLint64>(n) * 4 * ((b3D ? 3 : 1) + (bIDs ? 1 : 0));
  // A section at or under the limit is stored unpacked, so packing it would be wasted; one over
  // 2147483647 bytes is refused by WriteBlock anyway.
  if (iBytes <= QLM_STORED_SECTION_LIMIT || iBytes > 0x7fffffff) return false;
  std::unique_ptr<QLMPackedSection> pPacked(new (std::nothrow) QLMPackedSection);
  if (!pPacked || !pPacked->raw.SetSize(iBytes, false)) return false;
  // The bytes the write's fill gives the section.
  unsigned char* p = pPacked->raw.Data();
  if (bIDs) {
    PutItems(p, 0, n);
  } else {
    const float* pf = b3D ? &m_aResults3D.GetDataAt(0)->x : m_afResults.GetData();
    std::memcpy(p, pf, static_cast<size_t>(iBytes));
  }
  bool bNoMemory = false;
  if (!QLMPackSection(p, static_cast<int>(iBytes), &pPacked->stream, &bNoMemory)) return false;
  pPacked->bPacked = true;
  // Kept only after packing has succeeded. The raw bytes stay beside the stream, so the section
  // being written can be compared with them.
  m_pPacked = std::move(pPacked);
  return true;
}

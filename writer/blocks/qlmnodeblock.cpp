/*
 * Loads, builds and writes node coordinates with optional IDs, and steps over blocks whose content
 * is not interpreted. ParseBlock records the count and the ID flag, and ReadBlockData then fills
 * the arrays; blocks made in memory are filled by SetNodes, or by SetNumNodes followed by AddNode.
 * Finding a node by ID goes through a sorted look-up over the ID array, so the setters that
 * replace the nodes discard it. WriteBlock works from the arrays alone, not from the parsed count
 * and flag.
 */
#include "writer/blocks/qlmnodeblock.h"

#include <cstring>
#include <new>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// Four 4-byte values: record size, data length, ID flag and node count.
constexpr int kQlmnodeblockRecordSize = 16;
}

QLMNodeBlock::QLMNodeBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_bWithIDs(false), m_iNumNodes(0), m_paiSortedIDs(nullptr) {
  SetClassName("QLMNodeBlock");
  m_iBlockType = QLM_NODES;
}

QLMNodeBlock::~QLMNodeBlock() { delete m_paiSortedIDs; }

QLString QLMNodeBlock::GetInfoString() {
  return QLMBlock::GetInfoString() +
         QLString::Formatted("\nNum nodes: %d\nWith ID: %d", m_aNodes.GetNumItems(),
                             HasNodeIDs() ? 1 : 0);
}

bool QLMNodeBlock::SetNodes(const float* pfNodes, int iNumNodes, const QLint* piNodeIDs) {
  QLASSERT(pfNodes && (iNumNodes >= 0));
  if (!pfNodes || iNumNodes < 0) return false;
  if (iNumNodes == 0) return true;
  if (!m_aNodes.SetValues(pfNodes, iNumNodes, 0)) return false;
  if (piNodeIDs && !m_aiNodeIDs.SetValues(piNodeIDs, iNumNodes, 0)) return false;
  // The look-up was built over the former IDs; dropping it makes GetNodeIndex build a new one on
  // demand.
  delete m_paiSortedIDs;
  m_paiSortedIDs = nullptr;
  return true;
}

// Replaces nodes and IDs together: a null paiNodeIDs removes the IDs that were there.
bool QLMNodeBlock::SetNodes(const QLVectorArray& aNodes, const QLIntArray* paiNodeIDs) {
  m_aNodes = aNodes;
  if (paiNodeIDs)
    m_aiNodeIDs = *paiNodeIDs;
  else
    m_aiNodeIDs.Free();
  delete m_paiSortedIDs;
  m_paiSortedIDs = nullptr;
  return true;
}

// Reserves room without adding nodes. AddNode fills it and refuses a node beyond it.
bool QLMNodeBlock::SetNumNodes(int iNumNodes, bool bWithIDs) {
  if (iNumNodes <= 0) return false;
  if (!m_aNodes.Alloc(iNumNodes, -1, false)) return SetAllocError(QLM_BLOCK_LOC);
  if (bWithIDs && !m_aiNodeIDs.Alloc(iNumNodes, -1, false)) return SetAllocError(QLM_BLOCK_LOC);
  delete m_paiSortedIDs;
  m_paiSortedIDs = nullptr;
  return true;
}

bool QLMNodeBlock::AddNode(const QLVector& node, int iNodeID) {
  if (m_aNodes.GetNumItems() >= m_aNodes.GetNumAllocated()) return false;
  m_aNodes.Add(node);
  // A negative ID stands for a node without one. Nodes with and without IDs cannot be mixed, since
  // WriteBlock refuses an ID count that differs from the node count.
  if (iNodeID < 0) return true;
  if (m_aiNodeIDs.GetNumItems() >= m_aiNodeIDs.GetNumAllocated()) return false;
  m_aiNodeIDs.Add(iNodeID);
  return true;
}

const QLVectorArray& QLMNodeBlock::GetNodes() const {
  QLASSERT(!m_bParsed || m_bRead);
  return m_aNodes;
}
QLVectorArray& QLMNodeBlock::GetNodes() {
  QLASSERT(!m_bParsed || m_bRead);
  return m_aNodes;
}
const QLIntArray& QLMNodeBlock::GetNodeIDs() const {
  QLASSERT(!m_bParsed || m_bRead);
  return m_aiNodeIDs;
}
QLIntArray& QLMNodeBlock::GetNodeIDs() {
  QLASSERT(!m_bParsed || m_bRead);
  return m_aiNodeIDs;
}

bool QLMNodeBlock::HasNodeIDs() const {
  // Between ParseBlock and ReadBlockData the ID array is still empty, so the flag from the file
  // answers. After that, reserved room counts as having IDs even before the first one is added.
  if (m_bParsed && !m_bRead) return m_bWithIDs;
  return m_aiNodeIDs.GetNumItems() > 0 || m_aiNodeIDs.GetNumAllocated() > 0;
}

int QLMNodeBlock::GetNodeIndex(int iNodeID) {
  QLASSERT(iNodeID >= 0);
  QLASSERT(!m_bParsed || m_bRead);
  // Without IDs the argument is itself the position and needs a range test only: with 10 nodes, 9
  // gives 9 and 10 gives -1.
  if (!HasNodeIDs()) return iNodeID >= 0 && iNodeID < GetNumItems() ? iNodeID : -1;
  // A block built in memory gets its look-up on first use.
  if (!m_paiSortedIDs) {
    m_paiSortedIDs = new (std::nothrow) QLIntLookup(&m_aiNodeIDs);
    if (!m_paiSortedIDs || !m_paiSortedIDs->Build()) return -1;
  }
  return m_paiSortedIDs->Find(iNodeID);
}

int QLMNodeBlock::GetNumItems() {
  QLASSERT(!m_bParsed || m_bRead);
  return m_aNodes.GetNumItems();
}

// The look-up goes with the ID array it was built over. The count and flag from ParseBlock stay,
// so the block can be read again.
void QLMNodeBlock::ClearData() {
  m_aNodes.Free();
  m_aiNodeIDs.Free();
  delete m_paiSortedIDs;
  m_paiSortedIDs = nullptr;
  m_bRead = false;
}

bool QLMNodeBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile()) {
    // Counted line by line below, so a repeated parse has to start from zero.
    m_iNumNodes = 0;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%NO_ID")
          m_bWithIDs = false;
        else if (sWord == "%WITH_ID")
          m_bWithIDs = true;
        else
          return SetParseError("Unknown Identifier found in block.");
      } else {
        ++m_iNumNodes;
      }
      sLine = m_pParser->ReadLine();
    }
    // The line belongs to the next block and is handed back.
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kQlmnodeblockRecordSize)) return false;
    const QLint iWithIDs = m_pParser->ReadInt();
    const QLint iNumNodes = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kQlmnodeblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    if (!SkipToBlockEnd(iDataLength)) return false;
    // A node takes three 4-byte coordinates, 12 bytes, and an ID makes it 16. The count is tested
    // against the section before ReadBlockData allocates from it.
    if (!CheckSectionCount(iNumNodes, iWithIDs == 1 ? 16 : 12, "nodes")) return false;
    // Exactly 1 announces IDs; any other value is taken as no IDs.
    m_bWithIDs = iWithIDs == 1;
    m_iNumNodes = iNumNodes;
  }
  m_bParsed = true;
  return true;
}

bool QLMNodeBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  // A block without nodes has no section to load and counts as read at once.
  if (m_iNumNodes > 0) {
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(m_iNumNodes, m_bWithIDs ? 16 : 12, "Error reading node values")) return false;
    if (!m_aNodes.Alloc(m_iNumNodes, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
    if (m_bWithIDs && !m_aiNodeIDs.Alloc(m_iNumNodes, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
    if (!ReadVectorValues(&m_aNodes, m_iNumNodes, m_bWithIDs ? &m_aiNodeIDs : nullptr))
      return SetParseError("Error reading node values");
    m_pParser->EndReadDataSection();
    // With IDs from the file the look-up is built right away, so a lack of memory shows up as a
    // read error rather than as a node that is not found.
    if (m_bWithIDs) {
      delete m_paiSortedIDs;
      m_paiSortedIDs = new (std::nothrow) QLIntLookup(&m_aiNodeIDs);
      if (!m_paiSortedIDs || !m_paiSortedIDs->Build()) return SetAllocError(QLM_BLOCK_LOC);
    }
  }
  m_bRead = true;
  return true;
}

bool QLMNodeBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = m_aNodes.GetNumItems();
  const bool bIDs = m_aiNodeIDs.GetNumItems() > 0;
  // Checked before anything is written, so that a refused block leaves no half in the file.
  if (bIDs && m_aiNodeIDs.GetNumItems() != n) return SetBlockError("Num IDs differs from num. nodes");
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    if (bIDs) m_pParser->WriteLine(QLString("%WITH_ID"));
    for (int i = 0; i < n; ++i) {
      const QLVector& v = m_aNodes[i];
      if (bIDs)
        m_pParser->WriteLineFormatted("%d %g %g %g", m_aiNodeIDs[i], v.x, v.y, v.z);
      else
        m_pParser->WriteLineFormatted("%g %g %g", v.x, v.y, v.z);
    }
    return FinishAsciiBlock();
  }
  // Computed in 64 bits: 200 million nodes with IDs come to 3.2 billion bytes, which an int cannot
  // hold and which is refused below.
  const QLint64 iBytes = static_cast<QLint64>(n) * (bIDs ? 16 : 12);
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  const auto writeRecord = [&](int iDataLength) {
    // Separate variables make all four writes run; a chain of && would stop at the first failure.
    const bool b1 = m_pParser->WriteInt(kQlmnodeblockRecordSize);
    const bool b2 = m_pParser->WriteInt(iDataLength);
    const bool b3 = m_pParser->WriteInt(bIDs ? 1 : 0);
    const bool b4 = m_pParser->WriteInt(n);
    return b1 && b2 && b3 && b4;
  };
  return WriteBinaryBody(iBytes, writeRecord, [&] {
    if (n == 0) return;
    if (!bIDs) {
      // Passes the array on as a plain run of floats, which relies on QLVector being x, y and z
      // with nothing in between. The 12-byte copy below relies on the same layout.
      m_pParser->WriteFloats(&m_aNodes.GetDataAt(0)->x, 3 * n);
      return;
    }
    // The ID and the three coordinates of each node, a chunk of nodes at a time.
    const QLint* piIDs = m_aiNodeIDs.GetData();
    const QLVector* pNodes = m_aNodes.GetData();
    // 16 bytes per node, so a full piece of nodes fills at most one stream chunk.
    constexpr int kChunk = QLMParser::kStreamChunk / 16;
    for (int i0 = 0; i0 < n; i0 += kChunk) {
      // Comparing the remainder avoids adding beyond n. With a chunk of 4 and 10 nodes the pieces
      // are 0-3, 4-7 and 8-9.
      const int i1 = n - i0 < kChunk ? n : i0 + kChunk;
      // The space counts as written once it is reserved, so the loop has to fill all of it before
      // the next reservation.
      unsigned char* p = m_pParser->ReserveSectionBytes(static_cast<QLint64>(i1 - i0) * 16);
      if (!p) return;  // the end of the section reports the short section
      for (int i = i0; i < i1; ++i, p += 16) {
        std::memcpy(p, piIDs + i, 4);
        std::memcpy(p + 4, &pNodes[i].x, 12);
      }
    }
  });
}

// ---------------------------------------------------------------------------------------------

QLMUnknownBlock::QLMUnknownBlock(QLMParser* pParser, int iBlockID, int iTypeNumber)
    : QLMBlock(pParser, iBlockID), m_iRecordSize(0), m_iTypeNumber(iTypeNumber) {}

QLMUnknownBlock::~QLMUnknownBlock() {}

bool QLMUnknownBlock::ParseBlock() {
  // The record holds at least its two size words and no more than any record.
  if (!StoreFilePosition() || !ParseOpaqueBody(8, &m_iRecordSize)) return false;
  m_bParsed = true;
  return true;
}

// Reads nothing into memory; it checks that the body can be passed over and marks the block as
// read.
bool QLMUnknownBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  if (m_pParser->IsAsciiFile())
    return SetBlockError("Unknown blocks of ASCII files hold no data to read");
  if (!SkipToBlockEnd(m_iDataLength)) return false;
  m_bRead = true;
  return true;
}

int QLMUnknownBlock::GetNumItems() {
  // A negative data length means that no size is known, so it gives -1 like an ASCII block.
  if (!m_pParser || m_pParser->IsAsciiFile() || m_iDataLength < 0) return -1;
  return m_iRecordSize + m_iDataLength;
}

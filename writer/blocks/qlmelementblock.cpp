/*
 * Holds the elements of a part as a list of groups, where a group has one element type, its node
 * references and optional element IDs. Groups come from AddElements and AddElementGroup or from a
 * file. In a file, ParseBlock sets up the groups and ReadBlockData fills their arrays, so the
 * second depends on the list the first one built. Indices of elements run through the groups in
 * list order. Node references by index are zero-based in memory and one-based in the file;
 * references by ID are the same in both. WriteBlock checks the groups, then writes the ASCII or
 * the binary form.
 */
#include "writer/blocks/qlmelementblock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "writer/blocks/qlmcommon.h"
#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qlconvert.h"
#include "writer/foundation/qldebug.h"
#include "writer/geometry/qlfemelement.h"

// A macro and not a function, so that __LINE__ gives the line where the error is raised.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// The full record this code writes. It is 12 bytes longer than the smallest one accepted, which is
// the room of the three optional 4-byte words at its end: group record flag, part ID and reference
// mode.
constexpr int kQlmelementblockRecordSize = 124;
constexpr int kMinRecordSize = 112;
// Five 4-byte words: the record's own size, type code, element count, cross-section block ID and
// directions block ID.
constexpr int kGroupRecordSize = 20;

// The writable element types: those with a node count and an interface code.
bool writable_type(int iType) { return iType >= 0 && iType <= 20; }

// Room for n more items behind the count, growing by at least half again, so that elements added
// one at a time cost a copy of the array now and then rather than at every call.
bool room_to_append(QLIntArray& a, int n) {
  // With 100 items allocated and in use, adding 1 needs 101 but allocates 150. With 1 allocated,
  // half of it rounds to 0, so the need of 2 decides.
  const QLint64 iNeed = static_cast<QLint64>(a.GetNumItems()) + n;
  if (iNeed <= a.GetNumAllocated()) return true;
  if (iNeed > INT_MAX) return false;
  const QLint64 iGrown = static_cast<QLint64>(a.GetNumAllocated()) + a.GetNumAllocated() / 2;
  return a.Resize(static_cast<int>(std::min<QLint64>(INT_MAX, std::max(iNeed, iGrown))), a.GetStoredGrowStep(), false);
}

// Takes the pointer by reference and moves it on, so that calls in a row fill consecutive words.
// The copy through memcpy asks for no alignment of the target.
inline void store_int(unsigned char*& p, QLint v) {
  std::memcpy(p, &v, 4);
  p += 4;
}
}  // namespace

QLMElementBlock::QLMElementBlock(QLMParser* pParser, int iBlockID)
    : QLMPartBlock(pParser, iBlockID, -1, "No node block ID specified in %NODES. Missing #", true),
      m_bWithGroupRecords(false) {
  SetClassName("QLMElementBlock");
  m_iBlockType = QLM_ELEMENTS;
}

// ClearData empties the arrays but leaves the group objects, which DeleteGroups then removes.
QLMElementBlock::~QLMElementBlock() {
  ClearData();
  DeleteGroups();
}

// The block owns its groups, including those handed over through AddElementGroup.
void QLMElementBlock::DeleteGroups() {
  for (int i = m_apElementGroups.GetSize() - 1; i >= 0; --i) delete m_apElementGroups[i];
  m_apElementGroups.SetSize(0);
}

// Appends an empty group; callers then reach it as the last one in the list. If the list cannot
// grow, the group is deleted here because nobody else holds it.
bool QLMElementBlock::NewGroup(int iType) {
  QLMElementGroup* pGroup = new (std::nothrow) QLMElementGroup();
  if (!pGroup) return SetAllocError(QLM_BLOCK_LOC);
  pGroup->iType = iType;
  if (m_apElementGroups.Add(pGroup) < 0) {
    delete pGroup;
    return SetAllocError(QLM_BLOCK_LOC);
  }
  return true;
}

// With true the block has taken over the group and will delete it, so the caller must not. With
// false the group stays with the caller.
bool QLMElementBlock::AddElementGroup(QLMElementGroup* pGroup) {
  return pGroup && m_apElementGroups.Add(pGroup) >= 0;
}

QLMElementGroup* QLMElementBlock::GetElementGroup(int iEltGroupIdx) const {
  QLASSERT((iEltGroupIdx >= 0) && (iEltGroupIdx < m_apElementGroups.GetSize()));
  if (iEltGroupIdx < 0 || iEltGroupIdx >= m_apElementGroups.GetSize()) return nullptr;
  return m_apElementGroups[iEltGroupIdx];
}

int QLMElementBlock::GetNumElementsInGroup(int iEltGroupIdx) const {
  if (iEltGroupIdx < 0 || iEltGroupIdx >= m_apElementGroups.GetSize()) return 0;
  return m_apElementGroups[iEltGroupIdx]->iNumElements;
}

// The assertion is there because parsing a binary block yields the number of groups but not their
// element counts, which come with ReadBlockData. The sum is built in 64 bits and capped at the
// largest int.
int QLMElementBlock::GetNumElements() const {
  QLASSERT(!m_bParsed || m_bRead);
  QLint64 n = 0;
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) n += m_apElementGroups[g]->iNumElements;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// The same sum without the assertion, so that it may be asked between the two passes.
int QLMElementBlock::GetNumItems() {
  QLint64 n = 0;
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) n += m_apElementGroups[g]->iNumElements;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

int QLMElementBlock::GetNumElementNodes() const {
  QLASSERT(!m_bParsed || m_bRead);
  QLint64 n = 0;
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) {
    const QLMElementGroup* p = m_apElementGroups[g];
    // The node arrays are not consulted: the count follows from the type, so 3 elements of a
    // 4-node type add 12.
    n += static_cast<QLint64>(p->iNumElements) * QLMEMGetNumNodes(p->iType);
  }
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// For a parsed block the flag from the file decides, even before the data are loaded. For a block
// built in memory the first group that has nodes speaks for the others, and WriteBlock checks that
// they agree.
bool QLMElementBlock::HasElementIDs() const {
  if (m_bParsed) return m_bWithIDs;
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) {
    const QLMElementGroup* p = m_apElementGroups[g];
    if (p->aiElementNodes.GetNumItems() > 0) return p->aiElementIDs.GetNumItems() > 0;
  }
  return false;
}

// The index counts through the groups: with groups of 3 and 4 elements, index 5 becomes position 2
// in the second group. The result is -1 for an index out of range and for a group without IDs.
int QLMElementBlock::GetElementID(int iIndex) const {
  QLASSERT(!m_bParsed || m_bRead);
  if (iIndex < 0) return -1;
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) {
    const QLMElementGroup* p = m_apElementGroups[g];
    if (iIndex < p->iNumElements)
      return iIndex < p->aiElementIDs.GetNumItems() ? p->aiElementIDs[iIndex] : -1;
    iIndex -= p->iNumElements;
  }
  return -1;
}

// The reverse of GetElementID. The base adds up the sizes of the groups passed, so position 2 in
// the second group, behind a group of 3, gives 5. If two groups hold the same ID, the earlier
// group wins.
int QLMElementBlock::GetElementIndex(int iElementID) const {
  QLASSERT(!m_bParsed || m_bRead);
  int iBase = 0;
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) {
    const QLMElementGroup* p = m_apElementGroups[g];
    const int i = p->aiElementIDs.Find(iElementID, 0, true);
    if (i >= 0 && i < p->iNumElements) return iBase + i;
    iBase += p->iNumElements;
  }
  return -1;
}

bool QLMElementBlock::GetElementIDs(QLIntArray* paiElementIDs) {
  QLASSERT(paiElementIDs);
  if (!paiElementIDs) return false;
  const int n = GetNumElements();
  if (n > 0 && !paiElementIDs->Alloc(n, -1, false)) return SetAllocError(QLM_BLOCK_LOC);
  // No elements means an emptied array, so that values from an earlier use do not stay in it.
  if (n == 0) paiElementIDs->Free();
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) {
    const QLIntArray& ids = m_apElementGroups[g]->aiElementIDs;
    if (ids.GetNumItems() > 0 && !paiElementIDs->Add(ids)) return SetAllocError(QLM_BLOCK_LOC);
  }
  QLASSERT(paiElementIDs->GetNumItems() == n);
  return true;
}

// Joins the new elements to the last group if type, cross-section block and directions block
// agree, and otherwise starts a group. Earlier groups are not considered, which keeps the elements
// in the order they were added: the types 5, 7, 5 in three calls make three groups.
bool QLMElementBlock::AddElements(int iType, const QLint* piElementNodes, int iNumElements,
                                  const QLint* piElementIDs, int iCrossSectionBlockID,
                                  int iDirectionsBlockID) {
  if (!writable_type(iType)) return SetError(QLM_BLOCK_LOC, QL_ERR_ILLEGAL_ELEMENT_TYPE, QLString(""));
  // Zero elements are accepted and can still start an empty group. Bad arguments return false here
  // without setting an error.
  if (iNumElements < 0 || (iNumElements > 0 && !piElementNodes)) return false;
  const int nn = QLMEMGetNumNodes(iType);
  QLMElementGroup* pGroup = nullptr;
  const int nGroups = m_apElementGroups.GetSize();
  if (nGroups > 0) {
    QLMElementGroup* pLast = m_apElementGroups[nGroups - 1];
    if (pLast->iType == iType && pLast->iCrossSectionBlockID == iCrossSectionBlockID &&
        pLast->iDirectionsBlockID == iDirectionsBlockID)
      pGroup = pLast;
  }
  // Every element of a group has an ID or none has: a mixed group could not be written.
  if (pGroup && pGroup->iNumElements > 0 &&
      (piElementIDs != nullptr) != (pGroup->aiElementIDs.GetNumItems() > 0))
    return SetError(QLM_BLOCK_LOC, QL_ERR_ID_MISMATCH, QLString(""));
  // The two block IDs are set at once, because the next call compares them to decide whether it
  // may join this group.
  if (!pGroup) {
    if (!NewGroup(iType)) return false;
    pGroup = m_apElementGroups[m_apElementGroups.GetSize() - 1];
    pGroup->iCrossSectionBlockID = iCrossSectionBlockID;
    pGroup->iDirectionsBlockID = iDirectionsBlockID;
  }
  const QLint64 iNewCount = static_cast<QLint64>(pGroup->iNumElements) + iNumElements;
  // Computed in 64 bits and checked before the arrays are touched, since their item counts are
  // ints.
  const QLint64 iNewNodes = iNewCount * nn;
  if (iNewNodes > INT_MAX || iNewCount > INT_MAX) return SetAllocError(QLM_BLOCK_LOC);
  // The values are written from the current item count onwards, which appends them. Room is made
  // first so that SetValues finds the space there.
  if (iNumElements > 0 && (!room_to_append(pGroup->aiElementNodes, iNumElements * nn) ||
                           !pGroup->aiElementNodes.SetValues(piElementNodes, iNumElements * nn,
                                                             pGroup->aiElementNodes.GetNumItems())))
    return SetAllocError(QLM_BLOCK_LOC);
  if (piElementIDs && iNumElements > 0 &&
      (!room_to_append(pGroup->aiElementIDs, iNumElements) ||
       !pGroup->aiElementIDs.SetValues(piElementIDs, iNumElements, pGroup->aiElementIDs.GetNumItems())))
    return SetAllocError(QLM_BLOCK_LOC);
  pGroup->iNumElements = static_cast<int>(iNewCount);
  return true;
}

QLString QLMElementBlock::GetInfoString() {
  QLString s = QLMBlock::GetInfoString();
  s += QLString::Formatted("\nName: %s\nPart ID: %d", ~m_sName, m_iPartID);
  s += QLString::Formatted("\nNode Block ID: #%d", m_iNodeBlockID);
  // The totals are given after the data are loaded, because the two counting methods assert on a
  // block that was merely parsed.
  if (m_bRead) {
    s += QLString::Formatted("\nNum Elements: %d", GetNumElements());
    s += QLString::Formatted("\nNum Element Nodes: %d", GetNumElementNodes());
  }
  s += QLString::Formatted("\nNum Element Groups: %d", m_apElementGroups.GetSize());
  return s;
}

// Looks up other blocks through the parser, so it gives a useful answer once the blocks referred
// to are known there, which may come later in the file than this one.
bool QLMElementBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Element Block not parsed");
  if (m_iNodeBlockID <= 0) return SetBlockError("No node block is specified in *ELEMENTS block.");
  if (!m_pParser || !m_pParser->GetBlockByID(QLM_NODES, m_iNodeBlockID))
    return SetBlockError(QLString::Formatted("Node block (*NODES) with id = %d not found in file",
                                             m_iNodeBlockID));
  // A description is optional: an ID of 0 or less counts as no reference, while a node block must
  // be named.
  if (m_iDescriptionID > 0 && !m_pParser->GetBlockByID(QLM_DESCRIPTION, m_iDescriptionID))
    return SetBlockError(QLString::Formatted(
        "Description block (*DESCRIPTION) with id = %d not found in file", m_iDescriptionID));
  return true;
}

// The groups keep their types and counts. ReadBlockData needs them to load an ASCII block again,
// since it takes the number of lines per group from there.
void QLMElementBlock::ClearData() {
  for (int g = 0; g < m_apElementGroups.GetSize(); ++g) {
    m_apElementGroups[g]->aiElementNodes.Free();
    m_apElementGroups[g]->aiElementIDs.Free();
  }
  m_bRead = false;
}

// Sets up the group list without loading elements. In ASCII files the lines are counted, so types
// and counts are known afterwards; in binary files just the header is read, and the groups stay
// placeholders until ReadBlockData.
bool QLMElementBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  // Reset for a file that does not state the mode; a binary record without the mode word ends up
  // with the same 255.
  m_ubReferNodesByIDs = 255;
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      const int iTaken = ParsePartDirective(sLine.GetFirstWord(), sLine);
      if (iTaken < 0) return false;
      // The line that stopped the loop is still in sLine, and the loop below starts with it.
      if (iTaken == 0) break;  // the element data begin
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) {
      m_pParser->UnreadLine();
      return SetParseError("No data in element block");
    }
    // Groups from an earlier parse are dropped, as the counting starts afresh.
    DeleteGroups();
    // Elements may come before a type keyword; they then belong to this first group and have type
    // 9.
    if (!NewGroup(9)) return false;
    bool bInitial = true;
    QLint64 iCount = 0;
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        const int iType = QLMEMGetElementTypeFromKeyword(sWord);
        // 22 is the answer for a word that names no element type. The two reference directives are
        // let through here, and ReadBlockData evaluates them.
        if (iType != 22) {
          // Until the first element line, a keyword changes the type of the first group, so the
          // last of several keywords counts. After that, a known keyword opens a new group.
          // ReadBlockData follows the same rule with bElementRead, and both must change together
          // or the lines would go to the wrong groups.
          if (!bInitial) {
            if (!NewGroup(iType)) return false;
            iCount = 0;
          }
          m_apElementGroups[m_apElementGroups.GetSize() - 1]->iType = iType;
        } else if (sWord != "%CROSSECTIONS" && sWord != "%DIRECTIONS") {
          m_pParser->ShowMessage(QLString("Unknown element type identifier found in block."),
                                 QLString(""));
          return SetParseError(
              QLString::Formatted("Unknown element type identifier found in block: %s", ~sWord));
        }
      } else {
        // A line without a percent sign is one element.
        if (++iCount > INT_MAX) return SetParseError("Error reading element data");
        m_apElementGroups[m_apElementGroups.GetSize() - 1]->iNumElements = static_cast<int>(iCount);
        bInitial = false;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    QLint iRecordSize, iDataLength;
    if (!ReadPartRecordHead(kMinRecordSize, &iRecordSize, &iDataLength)) return false;
    const QLint iNumGroups = m_pParser->ReadInt();
    // The trailing words are read as far as the record reaches, and a shorter record leaves the
    // defaults: no group records, part ID -1 and mode 255.
    const int iLimit = iRecordSize < kQlmelementblockRecordSize ? iRecordSize : kQlmelementblockRecordSize;
    QLint iGroupRecords = 0, iPartID = -1, iMode = 255;
    if (m_pParser->GetByteCount() < iLimit) iGroupRecords = m_pParser->ReadInt();
    if (m_pParser->GetByteCount() < iLimit) iPartID = m_pParser->ReadInt();
    if (m_pParser->GetByteCount() < iLimit) iMode = m_pParser->ReadInt();
    // A record longer than the one known here has its rest skipped: one of 132 bytes leaves 8.
    if (!m_pParser->Skip(iRecordSize - kQlmelementblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    m_iPartID = iPartID;
    m_ubReferNodesByIDs = static_cast<QLubyte>(iMode & 0xff);
    m_bWithGroupRecords = iGroupRecords != 0;
    // One group object per counted group: the count must rest on bytes the section holds.
    const int iGroupBytes = m_bWithGroupRecords ? kGroupRecordSize : 8;
    // Without group records an entry has 8 bytes, the type code and the element count. The
    // multiplication is done in 64 bits because the group count comes from the file.
    if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(iNumGroups) * iGroupBytes)) return false;
    if (!CheckSectionCount(iNumGroups, iGroupBytes, "element groups")) return false;
    DeleteGroups();
    if (iNumGroups > 0 && !m_apElementGroups.SetSize(0, iNumGroups)) return SetAllocError(QLM_BLOCK_LOC);
    // Placeholders, so that the number of groups is known. ReadBlockData replaces the type and
    // sets the count.
    for (int g = 0; g < iNumGroups; ++g)
      if (!NewGroup(22)) return false;
  }
  if (m_iNodeBlockID < 0)
    return SetParseError("No valid node block is referenced in the header of *ELEMENTS.");
  m_bParsed = true;
  return true;
}

// Loads one group whose type and element count are already set, from the ASCII parse or from the
// group's binary record. Node references and IDs alternate in the file but go into separate
// arrays.
bool QLMElementBlock::ReadElementGroupData(QLMElementGroup* pGroup) {
  // An invalid type counts as having no nodes, so just the IDs, if there are some, are read for
  // its elements.
  const int nn = QLMEMIsValidElementType(pGroup->iType) ? QLMEMGetNumNodes(pGroup->iType) : 0;
  const QLint64 iNodes = static_cast<QLint64>(pGroup->iNumElements) * nn;
  if (pGroup->iNumElements < 0 || iNodes > INT_MAX) return SetParseError("Error reading element data");
  // Checked before allocating, so that a count larger than the section's data does not ask for
  // memory. With 4 nodes and an ID, an element takes 20 bytes.
  if (m_pParser->IsBinaryFile() &&
      !CheckSectionBytes(pGroup->iNumElements, 4 * (static_cast<QLint64>(nn) + (m_bWithIDs ? 1 : 0))))
    return SetParseError("Error reading element data");
  pGroup->aiElementNodes.Free();
  pGroup->aiElementIDs.Free();
  if (iNodes > 0 && !pGroup->aiElementNodes.Alloc(static_cast<int>(iNodes), -1, true))
    return SetBlockError("Error allocating memory for elements");
  if (m_bWithIDs && pGroup->iNumElements > 0 &&
      !pGroup->aiElementIDs.Alloc(pGroup->iNumElements, -1, true))
    return SetBlockError("Error allocating memory for element IDs");
  if (pGroup->iNumElements > 0 &&
      !ReadIntValues(pGroup->aiElementNodes.GetDataMutable(), nn, pGroup->iNumElements,
                     m_bWithIDs ? pGroup->aiElementIDs.GetDataMutable() : nullptr))
    return SetParseError("Error reading element data");
  // The file counts nodes from 1 and the memory from 0, so a reference of 1 becomes 0. IDs are
  // names and not positions, and stay as they are.
  if (!RefersByIDs() && nn > 0 && pGroup->iNumElements > 0 &&
      !QLConvertToZeroBased(pGroup->aiElementNodes.GetDataMutable(),
                            pGroup->aiElementNodes.GetNumItems()))
    return SetError(QLM_BLOCK_LOC, QL_ERR_INCONSISTENT_DATA, "Internal QLM Error!");
  return true;
}

// Fills the groups that ParseBlock set up. The read flag is set after the last group, so a failure
// in between leaves the block unread and a later call starts again.
bool QLMElementBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  const int nGroups = m_apElementGroups.GetSize();
  // A binary block may state zero groups; the header is still skipped so that the parser moves
  // past it.
  if (nGroups == 0) {
    if (m_pParser->IsBinaryFile() && !SkipHeader()) return false;
    m_bRead = true;
    return true;
  }
  if (m_pParser->IsAsciiFile()) {
    int g = 0;
    bool bElementRead = false;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        // Belongs to the group whose type keyword came last, as g moves on with the keyword.
        if (sWord == "%CROSSECTIONS") {
          m_apElementGroups[g]->iCrossSectionBlockID = GetReferencedID(sLine);
        } else if (sWord == "%DIRECTIONS") {
          m_apElementGroups[g]->iDirectionsBlockID = GetReferencedID(sLine);
        } else if (bElementRead && QLMEMGetElementTypeFromKeyword(sWord) != 22) {
          // Moves on where the parse pass started a new group.
          if (++g >= nGroups) return SetParseError("Error reading element data");
        }
      } else {
        // The line just read is the group's first element. It is given back because
        // ReadElementGroupData reads the whole group, as many elements as the parse pass counted.
        m_pParser->UnreadLine();
        if (!ReadElementGroupData(m_apElementGroups[g])) return false;
        bElementRead = true;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    if (!SkipHeader()) return SetParseError("Error skipping header");
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(nGroups, m_bWithGroupRecords ? kGroupRecordSize : 8, "Error reading element data"))
      return false;
    for (int g = 0; g < nGroups; ++g) {
      QLMElementGroup* pGroup = m_apElementGroups[g];
      // The single reads below do not report errors by their return value; comparing the failure
      // count afterwards catches a failure in one of them.
      const int iMark = m_pParser->GetFailureCount();
      QLint iCode, iCount;
      if (m_bWithGroupRecords) {
        // The size comes first, so a longer group record can be stepped over: one of 24 bytes has
        // 4 skipped after the known words.
        const QLint iSize = m_pParser->ReadInt();
        if (!CheckHeaderSize(iSize, kGroupRecordSize)) return false;
        iCode = m_pParser->ReadInt();
        iCount = m_pParser->ReadInt();
        pGroup->iCrossSectionBlockID = m_pParser->ReadInt();
        pGroup->iDirectionsBlockID = m_pParser->ReadInt();
        m_pParser->Skip(iSize - kGroupRecordSize);
      } else {
        iCode = m_pParser->ReadInt();
        iCount = m_pParser->ReadInt();
      }
      // Checked before type and count are stored, so that values from a failed read do not size
      // the arrays.
      if (m_pParser->GetFailureCount() != iMark || iCount < 0)
        return SetParseError("Error reading element data");
      // The file holds the interface's code, not the internal type. A code without a type becomes
      // 21, which WriteBlock refuses.
      pGroup->iType = QLMCommon::ElementTypeFromAPI(iCode);
      pGroup->iNumElements = iCount;
      if (!ReadElementGroupData(pGroup)) return false;
    }
    m_pParser->EndReadDataSection();
  }
  m_bRead = true;
  return true;
}

// Writes blocks built in memory as well as blocks read from a file. A block whose data were
// released by ClearData fails the count checks if it has elements, and must be read again first.
bool QLMElementBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  if (m_iNodeBlockID < 0) return SetBlockError("No node block defined");
  // One answer for the whole block, because the header states the ID mode once; a group that
  // differs is refused below.
  const bool bIDs = HasElementIDs();
  const int nGroups = m_apElementGroups.GetSize();
  QLint64 iBytes = 0;
  // Every check before the header, so that a refused block leaves nothing in the file.
  for (int g = 0; g < nGroups; ++g) {
    const QLMElementGroup* p = m_apElementGroups[g];
    if (!writable_type(p->iType))
      return SetError(QLM_BLOCK_LOC, QL_ERR_ILLEGAL_ELEMENT_TYPE, QLString(""));
    // Two elements of a 4-node type must have exactly 8 references, since the writing loops below
    // index the array by element count and node count.
    const QLint64 iNodes = static_cast<QLint64>(p->iNumElements) * QLMEMGetNumNodes(p->iType);
    if (p->aiElementNodes.GetNumItems() != iNodes)
      return SetBlockError("Num element nodes differs from num. elements");
    if (p->iNumElements > 0 && (p->aiElementIDs.GetNumItems() != (bIDs ? p->iNumElements : 0)))
      return SetBlockError("Num IDs differs from num. elements");
    // The exact size of the binary section: two 4-node elements with IDs take 20 + 32 + 8 = 60
    // bytes. It must match what the writing loop reserves, so a change of the layout has to be
    // made in both places.
    iBytes += kGroupRecordSize + 4 * iNodes + (bIDs ? 4 * static_cast<QLint64>(p->iNumElements) : 0);
  }
  // The data length is handed on as an int.
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  const bool bByIDs = RefersByIDs();
  // Undoes the conversion made in reading: index 0 in memory is written as 1, while IDs go out
  // unchanged.
  const int iOffset = bByIDs ? 0 : 1;
  if (m_pParser->IsAsciiFile()) {
    m_pParser->WriteLineFormatted("%%NODES #%d", m_iNodeBlockID);
    // Name and part ID are left out when they are not set: a blank name and a negative part ID
    // have no line in the file.
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    m_pParser->WriteLine(QLString(bIDs ? "%WITH_ID" : "%NO_ID"));
    // The directive of the mode the references are written in.
    m_pParser->WriteLine(QLString(bByIDs ? "%MAP_NODE_IDS" : "%MAP_NODE_INDICES"));
    if (m_iPartID >= 0) m_pParser->WriteLineFormatted("%%PART_ID %d", m_iPartID);
    std::string sLine;
    // The longest value, -2147483648 with its space and the terminating zero, takes 13 characters.
    char szValue[16];
    for (int g = 0; g < nGroups; ++g) {
      const QLMElementGroup* p = m_apElementGroups[g];
      // The keyword must come before the two reference lines: in reading it moves on to the next
      // group, and references written ahead of it would go to the group before.
      m_pParser->WriteLine(QLMEMGetElementKeyword(p->iType));
      // A negative ID stands for no reference and gets no line.
      if (p->iCrossSectionBlockID >= 0)
        m_pParser->WriteLineFormatted("%%CROSSECTIONS #%d", p->iCrossSectionBlockID);
      if (p->iDirectionsBlockID >= 0)
        m_pParser->WriteLineFormatted("%%DIRECTIONS #%d", p->iDirectionsBlockID);
      const int nn = QLMEMGetNumNodes(p->iType);
      const QLint* pNodes = p->aiElementNodes.GetData();
      // One line per element, with the ID in front when there is one; the parse pass counts
      // elements by lines. The offset into the node array is computed in 64 bits.
      for (int e = 0; e < p->iNumElements; ++e) {
        sLine.clear();
        if (bIDs)
          sLine.append(szValue, std::snprintf(szValue, sizeof(szValue), "%d ", p->aiElementIDs[e]));
        for (int k = 0; k < nn; ++k)
          sLine.append(szValue, std::snprintf(szValue, sizeof(szValue), "%d ",
                                              pNodes[static_cast<QLint64>(e) * nn + k] + iOffset));
        m_pParser->WriteLine(QLString(sLine.c_str()));
      }
    }
    return FinishAsciiBlock();
  }
  // The order of the words mirrors the binary part of ParseBlock. The write stands before "&&
  // bOk", so the remaining words are written even after a failure.
  const auto writeRecord = [&](int iDataLength) {
    bool bOk = WritePartRecordHead(kQlmelementblockRecordSize, iDataLength, bIDs);
    bOk = m_pParser->WriteInt(nGroups) && bOk;
    // States that group records follow, which makes the reader expect 20 bytes per group instead
    // of 8.
    bOk = m_pParser->WriteInt(1) && bOk;
    bOk = m_pParser->WriteInt(m_iPartID) && bOk;
    bOk = m_pParser->WriteInt(bByIDs ? 1 : 0) && bOk;
    return bOk;
  };
  // Gets the size computed above, one function for the record and one for the data, which puts its
  // bytes into the section through ReserveSectionBytes.
  return WriteBinaryBody(iBytes, writeRecord, [&] {
    for (int g = 0; g < nGroups; ++g) {
      const QLMElementGroup* p = m_apElementGroups[g];
      const int nn = QLMEMGetNumNodes(p->iType);
      unsigned char* pOut = m_pParser->ReserveSectionBytes(kGroupRecordSize);
      if (!pOut) return;  // the end of the section reports the short section
      // The same five words in the same order as ReadBlockData takes them, with the type turned
      // back into the interface's code.
      store_int(pOut, kGroupRecordSize);
      store_int(pOut, QLMCommon::ElementTypeToAPI(p->iType));
      store_int(pOut, p->iNumElements);
      store_int(pOut, p->iCrossSectionBlockID);
      store_int(pOut, p->iDirectionsBlockID);
      // The elements a chunk at a time: the ID, then the node references.
      const QLint* pNodes = p->aiElementNodes.GetData();
      const QLint* pIDs = p->aiElementIDs.GetData();
      const int iElementBytes = 4 * (nn + (bIDs ? 1 : 0));
      // At least one element per chunk, so that the loop moves on even if a single element were
      // larger than the chunk size.
      const int iChunk = std::max(1, QLMParser::kStreamChunk / iElementBytes);
      for (int e0 = 0; e0 < p->iNumElements; e0 += iChunk) {
        // Compares the remaining count instead of computing e0 + iChunk first, which could
        // overflow near the largest int. With 250 elements and chunks of 100, the last chunk runs
        // from 200 to 250.
        const int e1 = p->iNumElements - e0 < iChunk ? p->iNumElements : e0 + iChunk;
        pOut = m_pParser->ReserveSectionBytes(static_cast<QLint64>(e1 - e0) * iElementBytes);
        if (!pOut) return;
        // The staging bytes hold 4-byte words at 4-byte offsets: filled as words.
        QLint* q = reinterpret_cast<QLint*>(pOut);
        const QLint* pe = pNodes + static_cast<QLint64>(e0) * nn;
        // Without IDs the file has the same layout as the node array, so the chunk is one run of
        // words with the offset added.
        if (!bIDs) {
          const QLint64 iCount = static_cast<QLint64>(e1 - e0) * nn;
          for (QLint64 i = 0; i < iCount; ++i) q[i] = pe[i] + iOffset;
          continue;
        }
        // With IDs the two arrays are interleaved: an element with ID 7 and the node indices 0, 1,
        // 2 becomes 7, 1, 2, 3.
        for (int e = e0; e < e1; ++e, pe += nn) {
          *q++ = pIDs[e];
          for (int k = 0; k < nn; ++k) q[k] = pe[k] + iOffset;
          q += nn;
        }
      }
    }
  });
}

/*
 * Parses, reads and writes two kinds of block, in ASCII or binary form: sets of items grouped by
 * element block, and lists of property IDs for one element block. Loading takes two passes:
 * ParseBlock stores the file position and collects names, IDs and counts, then ReadBlockData seeks
 * back and loads the values those counts announce, so it depends on an earlier parse. ClearData
 * drops the loaded values but keeps the parse results, which lets a block be read again.
 * WriteBlock checks its sizes before it writes the header, then writes either text lines or a data
 * section with a fixed-size record.
 */
#include "writer/blocks/qlmsetblocks.h"

#include <cstdlib>
#include <new>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qlconvert.h"
#include "writer/foundation/qldebug.h"

// A macro rather than a function, so that __LINE__ gives the line of the code that reports the
// error.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {

const char* const kQlmsetblocksReadError = "Error reading data section of a block into memory";
// Bytes of the fixed part of each binary record, its own size field included. A set has 3 ints, an
// 80-byte name and 5 ints: 12 + 80 + 20 = 112. An item group has 3 ints, 12 bytes, and element
// properties have 4 ints and a name, 16 + 80 = 96. A field added to a record must change its size
// here, in the parse and in the write.
constexpr int kSetRecordSize = 112;
constexpr int kItemsRecordSize = 12;
constexpr int kElementPropertiesRecordSize = 96;

// A line that begins with an integer (as a "%d" scan reads one).
bool leading_int(const QLString& sLine, QLint* piValue) {
  const char* p = ~sLine;
  char* pEnd = nullptr;
  // strtoll skips leading blanks and stops at the first character that is no digit, so "12 abc"
  // gives 12. Reading 64 bits first lets larger numbers be clamped: "3000000000" gives 2147483647.
  const long long v = std::strtoll(p, &pEnd, 10);
  // With no digits strtoll leaves pEnd at the start. That tells a line without a number from one
  // that holds 0, and *piValue stays untouched.
  if (pEnd == p) return false;
  *piValue = v > 2147483647LL ? 2147483647 : (v < -2147483648LL ? -2147483647 - 1 : static_cast<QLint>(v));
  return true;
}

// An item as the file holds it: indices 1-based (computed wide, stored as the file's int).
QLint item_in_file(int iItem, int iOffset) {
  // With offset 1, item 0 is stored as 1. The 64-bit sum keeps item 2147483647 from overflowing a
  // signed int.
  return static_cast<QLint>(static_cast<QLuint>(static_cast<QLint64>(iItem) + iOffset));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sets

QLMSetBlock::QLMSetBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID),
      m_iSetID(-1),
      m_iItemType(QLM_SET_ITEM_ELEMENTS),
      m_bItemsSpecifiedAsIDs(false),
      m_iGeometryID(-1),
      m_iTotalNumItems(0) {
  // The set ID and geometry ID start at -1, meaning not given: the ASCII write leaves out their
  // lines while they are negative, and the binary write stores the -1.
  SetClassName("QLMSetBlock");
  m_iBlockType = QLM_SET;
  m_sName = "";
}

QLMSetBlock::~QLMSetBlock() {}

bool QLMSetBlock::SetItemType(int iItemType) {
  // Element items are the one type accepted here; another value leaves the current type in place.
  if (iItemType != QLM_SET_ITEM_ELEMENTS) return false;
  m_iItemType = iItemType;
  return true;
}

QLMSetBlockItems* QLMSetBlock::GetGroup(int iIndex) {
  QLASSERT(iIndex >= 0 && iIndex < GetNumGroups());
  return (iIndex >= 0 && iIndex < GetNumGroups()) ? m_apSetBlockItems.At(iIndex) : nullptr;
}

const QLMSetBlockItems* QLMSetBlock::GetGroup(int iIndex) const {
  return const_cast<QLMSetBlock*>(this)->GetGroup(iIndex);
}

// On false the group still belongs to the caller, and the callers in this code delete it.
bool QLMSetBlock::AddGroup(QLMSetBlockItems* pGroup) { return m_apSetBlockItems.Add(pGroup); }

// Appends items to the first group mapped to the element block, creating that group when there is
// none. Items 4, 5 and then 9 added for block 7 end up in one group as 4, 5, 9; duplicates are
// kept. A count of 0 is valid, even with a null pointer, and still creates the group.
bool QLMSetBlock::AddItems(const int* piItems, int iNumItems, int iElementBlockID) {
  if (iNumItems < 0 || (iNumItems > 0 && !piItems)) return false;
  QLMSetBlockItems* pGroup = nullptr;
  for (int i = 0; i < GetNumGroups() && !pGroup; ++i)
    if (m_apSetBlockItems.At(i)->m_iMapToElementBlockID == iElementBlockID) pGroup = m_apSetBlockItems.At(i);
  if (!pGroup) {
    pGroup = new (std::nothrow) QLMSetBlockItems();
    if (!pGroup) return SetAllocError(QLM_BLOCK_LOC);
    pGroup->m_iMapToElementBlockID = iElementBlockID;
    if (!AddGroup(pGroup)) {
      delete pGroup;
      return false;
    }
  }
  // The last argument is the index to start at. Passing the current count puts the new values
  // behind the old ones.
  if (iNumItems > 0 && !pGroup->m_aiItems.SetValues(piItems, iNumItems, pGroup->m_aiItems.GetNumItems()))
    return SetAllocError(QLM_BLOCK_LOC);
  return true;
}

int QLMSetBlock::GetTotalNumItems() const {
  // A total given by the file wins over counting, if it is at least 1.
  if (m_iTotalNumItems >= 1) return m_iTotalNumItems;
  // After the parse the item arrays are still empty, so a sum would wrongly give 0. The largest
  // int stands for "not known yet".
  if (m_bParsed && !m_bRead) return 2147483647;
  QLint64 n = 0;
  for (int i = 0; i < GetNumGroups(); ++i) n += m_apSetBlockItems.At(i)->m_aiItems.GetNumItems();
  return n > 2147483647 ? 2147483647 : static_cast<int>(n);
}

// The groups, their element block IDs and their item counts from the parse stay, because
// ReadBlockData fills these same groups again.
void QLMSetBlock::ClearData() {
  for (int i = 0; i < GetNumGroups(); ++i) m_apSetBlockItems.At(i)->m_aiItems.Free();
  m_bRead = false;
}

bool QLMSetBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  m_apSetBlockItems.Clear();
  if (m_pParser->IsAsciiFile()) {
    QLMSetBlockItems* pCurrent = nullptr;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (!QLMLineStartsWith(sLine, '%')) {
        if (!pCurrent) return SetBlockError("SetBlock has data before the first %BLOCK identifier.");
        // Each line that is no directive counts as one item of the current group. The test stops
        // the count before it can overflow.
        if (pCurrent->m_iNumItemsInFile == 0x7fffffff) return SetParseError("Too many items in one group.");
        ++pCurrent->m_iNumItemsInFile;
      } else {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%NAME") {
          m_sName = GetQuotedString(sLine);
        } else if (sWord == "%SET_ID") {
          m_iSetID = sLine.GetNextWord().ToInt(0);
        } else if (sWord == "%GEOMETRY_ID") {
          m_iGeometryID = sLine.GetNextWord().ToInt(0);
        } else if (sWord == "%TOTAL_NUM_ITEMS") {
          m_iTotalNumItems = sLine.GetNextWord().ToInt(0);
        } else if (sWord == "%ELEMENT_SET") {
          m_iItemType = QLM_SET_ITEM_ELEMENTS;
        } else if (sWord == "%MAP_ITEM_IDS" || sWord == "%MAP_ITEM_INDICES") {
          // One branch serves both words: the comparison gives true for IDs and false for indices.
          // If both appear, the later one decides.
          m_bItemsSpecifiedAsIDs = sWord == "%MAP_ITEM_IDS";
        } else if (sWord == "%BLOCK") {
          QLMSetBlockItems* p = new (std::nothrow) QLMSetBlockItems();
          if (!p) return SetAllocError(QLM_BLOCK_LOC);
          p->m_iMapToElementBlockID = GetReferencedID(sLine);
          if (!AddGroup(p)) {
            delete p;
            return SetAllocError(QLM_BLOCK_LOC);
          }
          pCurrent = p;
        }
      }
      sLine = m_pParser->ReadLine();
    }
    // The line with "*" opens the next block, so it is handed back for whoever reads next.
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_bParsed = true;
    return true;
  }
  // The reads follow the field order of the record written by WriteBlock. They go into locals, and
  // the members change once the whole record has been read.
  const QLint iRecordSize = m_pParser->ReadInt();
  const QLint iDataLength = m_pParser->ReadInt();
  if (!CheckHeaderSize(iRecordSize, kSetRecordSize)) return false;
  const QLint iSetID = m_pParser->ReadInt();
  QLString sName = m_pParser->ReadString();
  const QLint iItemType = m_pParser->ReadInt();
  const QLint iIDs = m_pParser->ReadInt();
  const QLint iNumGroups = m_pParser->ReadInt();
  const QLint iGeometryID = m_pParser->ReadInt();
  const QLint iTotal = m_pParser->ReadInt();
  // A record may be longer than the fields known here: a size of 120 skips the 8 extra bytes.
  if (!m_pParser->Skip(iRecordSize - kSetRecordSize))
    return SetParseError("End of block marker not found at expected position.");
  sName.Trim(false);
  m_iSetID = iSetID;
  m_sName = sName;
  m_iItemType = iItemType;
  // Only the low byte of the field decides: 1 reads as true, 256 as false.
  m_bItemsSpecifiedAsIDs = (iIDs & 0xff) != 0;
  m_iGeometryID = iGeometryID;
  m_iTotalNumItems = iTotal;
  // The section is checked whole first, then walked for the groups' element block IDs.
  QLFilePos posSection = 0, posEnd = 0;
  if (!m_pParser->GetFilePos(&posSection)) return false;
  // The length passed covers the group headers alone, 36 bytes for 3 groups, since the item counts
  // are not known yet. The product is taken in 64 bits because the count comes straight from the
  // file.
  if (!SkipToBlockEnd(iDataLength, static_cast<QLint64>(iNumGroups) * kItemsRecordSize)) return false;
  if (!CheckSectionCount(iNumGroups, kItemsRecordSize, "item groups")) return false;
  if (!m_pParser->GetFilePos(&posEnd) || m_pParser->SetFilePos(posSection) != 0) return false;
  {
    // The inner scope ends the guard before the file position is moved to the end of the block.
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(iNumGroups, kItemsRecordSize, kQlmsetblocksReadError)) return false;
    for (int i = 0; i < iNumGroups; ++i) {
      QLMSetBlockItems* p = new (std::nothrow) QLMSetBlockItems();
      if (!p || !AddGroup(p)) {
        delete p;
        return SetAllocError(QLM_BLOCK_LOC);
      }
      // ReadInt returns the value and no status. Comparing the failure count before and after
      // covers all three reads with one test.
      const int iMark = m_pParser->GetFailureCount();
      const QLint iSize = m_pParser->ReadInt();
      if (!CheckHeaderSize(iSize, kItemsRecordSize)) return false;
      p->m_iMapToElementBlockID = m_pParser->ReadInt();
      const QLint k = m_pParser->ReadInt();
      // The order matters: k is checked for its sign and against the bytes in the section before 4
      // * k bytes are skipped. A group of 5 items skips 20 bytes here; its values are left to
      // ReadBlockData.
      if (m_pParser->GetFailureCount() != iMark || k < 0 || !m_pParser->Skip(iSize - kItemsRecordSize) ||
          !CheckSectionBytes(k, 4) || !m_pParser->Skip(4 * static_cast<QLint64>(k)))
        return SetParseError(kQlmsetblocksReadError);
    }
    m_pParser->EndReadDataSection();
  }
  // The walk moved the position back into the section, so it is put at the block's end again for
  // the next block.
  if (m_pParser->SetFilePos(posEnd) != 0) return false;
  m_bParsed = true;
  return true;
}

bool QLMSetBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (GetNumGroups() == 0) {
    m_bRead = true;
    return true;
  }
  // m_bRead is set at the very end, so a read that failed midway can be repeated. Freeing first
  // keeps leftovers of that attempt out.
  for (int i = 0; i < GetNumGroups(); ++i) m_apSetBlockItems.At(i)->m_aiItems.Free();
  if (m_pParser->IsAsciiFile()) {
    // Groups are matched by order and not by ID: the first "%BLOCK" line raises the index from -1
    // to 0 and fills the first parsed group. Two groups with the same element block ID therefore
    // stay apart.
    int iGroup = -1;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        if (sLine.GetFirstWord() == "%BLOCK") {
          ++iGroup;
          if (iGroup < GetNumGroups()) m_apSetBlockItems.At(iGroup)->m_iMapToElementBlockID = GetReferencedID(sLine);
        }
      } else {
        QLMSetBlockItems* p = (iGroup >= 0 && iGroup < GetNumGroups()) ? m_apSetBlockItems.At(iGroup) : nullptr;
        if (!p) return SetBlockError("SetBlock has data before the first %BLOCK identifier.");
        // The loop has already taken the first data line of the group. It must go back, or
        // ReadIntValues would miss one of the m_iNumItemsInFile values counted by the parse.
        m_pParser->UnreadLine();
        // A group of no items reads nothing.
        if (p->m_iNumItemsInFile > 0 && !ReadIntValues(&p->m_aiItems, 1, p->m_iNumItemsInFile, nullptr))
          return false;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    if (!SkipHeader()) return SetParseError("Error skipping header");
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(GetNumGroups(), kItemsRecordSize, kQlmsetblocksReadError)) return false;
    for (int i = 0; i < GetNumGroups(); ++i) {
      QLMSetBlockItems* p = m_apSetBlockItems.At(i);
      const int iMark = m_pParser->GetFailureCount();
      const QLint iSize = m_pParser->ReadInt();
      if (!CheckHeaderSize(iSize, kItemsRecordSize)) return false;
      const QLint iBlockID = m_pParser->ReadInt();
      const QLint k = m_pParser->ReadInt();
      // The same checks as in the parse, but the position stays at the first item, as
      // ReadIntValues takes the values from there.
      if (m_pParser->GetFailureCount() != iMark || k < 0 || !m_pParser->Skip(iSize - kItemsRecordSize) ||
          !CheckSectionBytes(k, 4))
        return SetParseError(kQlmsetblocksReadError);
      p->m_iMapToElementBlockID = iBlockID;
      if (k > 0 && !ReadIntValues(&p->m_aiItems, 1, k, nullptr)) return false;
    }
    m_pParser->EndReadDataSection();
  }
  // Runs once per load, after all groups are in, and the early return on m_bRead prevents a second
  // shift. File indices 1, 2, 3 become 0, 1, 2; IDs stay as the file gives them.
  if (!m_bItemsSpecifiedAsIDs)
    for (int i = 0; i < GetNumGroups(); ++i) {
      QLIntArray& a = m_apSetBlockItems.At(i)->m_aiItems;
      if (a.GetNumItems() > 0 && !QLConvertToZeroBased(a.GetDataMutable(), a.GetNumItems()))
        return SetError(QLM_BLOCK_LOC, QL_ERR_INCONSISTENT_DATA, "%s", "Internal QLM Error!");
    }
  m_bRead = true;
  return true;
}

bool QLMSetBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumGroups();
  if (n == 0) return SetBlockError("No item blocks in block");
  // Each group takes 12 bytes plus 4 per item: groups of 3 and 4 items need 24 + 28 = 52 bytes.
  // The sum is 64-bit and tested before the header goes out, so a block that is too large fails
  // before anything is written. The limit holds for ASCII files too.
  QLint64 iBytes = 0;
  for (int i = 0; i < n; ++i) iBytes += kItemsRecordSize + 4 * static_cast<QLint64>(m_apSetBlockItems.At(i)->m_aiItems.GetNumItems());
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  // Undoes the shift made on reading: indices get 1 added, IDs go out unchanged.
  const int iOffset = m_bItemsSpecifiedAsIDs ? 0 : 1;
  if (m_pParser->IsAsciiFile()) {
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    if (m_iSetID >= 0) m_pParser->WriteLineFormatted("%%SET_ID %d", m_iSetID);
    if (m_iGeometryID >= 0) m_pParser->WriteLineFormatted("%%GEOMETRY_ID %d", m_iGeometryID);
    m_pParser->WriteLineFormatted("%%TOTAL_NUM_ITEMS %d", GetTotalNumItems());
    m_pParser->WriteLine(QLString("%ELEMENT_SET"));
    m_pParser->WriteLine(QLString(m_bItemsSpecifiedAsIDs ? "%MAP_ITEM_IDS" : "%MAP_ITEM_INDICES"));
    for (int i = 0; i < n; ++i) {
      const QLMSetBlockItems* p = m_apSetBlockItems.At(i);
      m_pParser->WriteLineFormatted("%%BLOCK #%d", p->m_iMapToElementBlockID);
      for (int k = 0; k < p->m_aiItems.GetNumItems(); ++k)
        m_pParser->WriteLineFormatted("%d", item_in_file(p->m_aiItems[k], iOffset));
    }
    return FinishAsciiBlock();
  }
  // The groups go into the data section first, because the record needs the data length, which
  // FinishBinaryBlock hands to the callback below.
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < n; ++i) {
    const QLMSetBlockItems* p = m_apSetBlockItems.At(i);
    const int k = p->m_aiItems.GetNumItems();
    const QLint ai[3] = {kItemsRecordSize, p->m_iMapToElementBlockID, k};
    m_pParser->WriteInts(ai, 3);
    // IDs can be written straight from the array. Indices are shifted one at a time, so the array
    // itself stays zero-based.
    if (iOffset == 0) {
      m_pParser->WriteInts(p->m_aiItems.GetData(), k);
    } else {
      for (int j = 0; j < k; ++j) m_pParser->WriteInt(item_in_file(p->m_aiItems[j], iOffset));
    }
  }
  return FinishBinaryBlock([&](int iDataLength) {
    bool bOk = m_pParser->WriteInt(kSetRecordSize);
    // The write stands left of && so that it runs even after an earlier failure; the other way
    // round, short-circuiting would drop fields.
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteInt(m_iSetID) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    const QLint ai[5] = {m_iItemType, m_bItemsSpecifiedAsIDs ? 1 : 0, n, m_iGeometryID, GetTotalNumItems()};
    return m_pParser->WriteInts(ai, 5) && bOk;
  });
}

// ---------------------------------------------------------------------------------------------
// Element properties

QLMElementPropertiesBlock::QLMElementPropertiesBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iNumPropertyIDs(0), m_iElementBlockID(-1) {
  SetClassName("QLMElementPropertiesBlock");
  m_iBlockType = QLM_ELEMENTPROPERTIES;
  m_sName = "";
}

QLMElementPropertiesBlock::~QLMElementPropertiesBlock() {}

// The count from the parse is kept: ReadBlockData needs it to load the IDs again.
void QLMElementPropertiesBlock::ClearData() {
  m_aiPropertyIDs.SetNumItems(0);
  m_bRead = false;
}

// Replaces the whole list and returns the new count. A null pointer changes nothing and returns
// the present count.
int QLMElementPropertiesBlock::SetPropertyIDs(const QLIntArray* paiPropertyIDs) {
  QLASSERT(paiPropertyIDs);
  if (!paiPropertyIDs) return m_iNumPropertyIDs;
  m_aiPropertyIDs = *paiPropertyIDs;
  m_iNumPropertyIDs = m_aiPropertyIDs.GetNumItems();
  return m_iNumPropertyIDs;
}

// Works on the parsed counts, so the property IDs need not be loaded, but the block must have been
// parsed.
bool QLMElementPropertiesBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Element propeties block not parsed");
  // Block ID 0 is an element block like any other (the first ID the file gives).
  if (m_iElementBlockID < 0) return SetBlockError("No element block is specified in *ELEMENTPROPERTIES block.");
  QLMBlock* pElements = m_pParser ? m_pParser->GetBlockByID(QLM_ELEMENTS, m_iElementBlockID) : nullptr;
  if (!pElements)
    return SetBlockError(QLString::Formatted("Element block (*ELEMENTS) with ID = %d not found in file", m_iElementBlockID));
  // There must be one property ID per element: 100 elements with 99 IDs fail.
  if (pElements->GetNumItems() != m_iNumPropertyIDs)
    return SetBlockError(QLString::Formatted(
        "Element block (*ELEMENTS) with ID = %d has got %d elements  while element properties block "
        "*ELEMENTPROPERTIES with ID = %d has got %d property IDs. These numbers must be equal.",
        m_iElementBlockID, pElements->GetNumItems(), m_iBlockID, m_iNumPropertyIDs));
  return true;
}

bool QLMElementPropertiesBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  m_iNumPropertyIDs = 0;
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      QLint v = 0;
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%NAME")
          m_sName = GetQuotedString(sLine);
        else if (sWord == "%ELEMENTS")
          m_iElementBlockID = GetReferencedID(sLine);
      } else if (leading_int(sLine, &v)) {
        // A line counts once if it begins with an integer, so "5 6 7" is one property ID, 5. Lines
        // without a leading integer are passed over. ReadBlockData uses the same test, which keeps
        // its values in step with this count.
        if (m_iNumPropertyIDs == 0x7fffffff) return SetParseError("Too many property IDs in block.");
        ++m_iNumPropertyIDs;
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_bParsed = true;
    return true;
  }
  const QLint iRecordSize = m_pParser->ReadInt();
  const QLint iDataLength = m_pParser->ReadInt();
  if (!CheckHeaderSize(iRecordSize, kElementPropertiesRecordSize)) return false;
  const QLint n = m_pParser->ReadInt();
  const QLint iElementBlockID = m_pParser->ReadInt();
  QLString sName = m_pParser->ReadString();
  if (!m_pParser->Skip(iRecordSize - kElementPropertiesRecordSize))
    return SetParseError("End of block marker not found at expected position.");
  sName.Trim(false);
  // Four bytes per ID, so 250 IDs make 1000 bytes. The members are set after both size checks, so
  // a failed check leaves the count at 0.
  if (!SkipToBlockEnd(iDataLength, 4 * static_cast<QLint64>(n))) return false;
  if (!CheckSectionCount(n, 4, "property IDs")) return false;
  m_iNumPropertyIDs = n;
  m_iElementBlockID = iElementBlockID;
  m_sName = sName;
  m_bParsed = true;
  return true;
}

bool QLMElementPropertiesBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  m_aiPropertyIDs.Free();
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      QLint v = 0;
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%NAME")
          m_sName = GetQuotedString(sLine);
        else if (sWord == "%ELEMENTS")
          m_iElementBlockID = GetReferencedID(sLine);
      } else if (leading_int(sLine, &v) && m_aiPropertyIDs.GetNumItems() < m_iNumPropertyIDs) {
        // Reached only while the array is shorter than the parsed count, so the list cannot
        // outgrow it.
        if (!m_aiPropertyIDs.Append(v)) return SetAllocError(QLM_BLOCK_LOC);
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    if (!SkipHeader()) return SetParseError("Error skipping header");
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(m_iNumPropertyIDs, 4, kQlmsetblocksReadError)) return false;
    // A block without IDs is valid and leaves the array empty.
    if (m_iNumPropertyIDs > 0 && !ReadIntValues(&m_aiPropertyIDs, 1, m_iNumPropertyIDs, nullptr))
      return SetParseError("Error reading data block from file");
    m_pParser->EndReadDataSection();
  }
  m_bRead = true;
  return true;
}

bool QLMElementPropertiesBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumItems();
  // The writes below go by n, so the array must hold at least that many values or they would run
  // past its end. ClearData, for one, empties the array without changing the count.
  if (n > m_aiPropertyIDs.GetNumItems()) return SetBlockError("The block holds fewer property IDs than it counts");
  // The largest count that passes is 536870911, which makes 2147483644 bytes, so 4 * n further
  // down fits an int.
  if (4 * static_cast<QLint64>(n) > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    // Block ID 0 too: it is the first ID that a file gives.
    if (m_iElementBlockID >= 0) m_pParser->WriteLineFormatted("%%ELEMENTS #%d", m_iElementBlockID);
    for (int i = 0; i < n; ++i) m_pParser->WriteLineFormatted("%d", m_aiPropertyIDs[i]);
    m_pParser->WriteLine(QLString(""));
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(4 * n)) return SetAllocError(QLM_BLOCK_LOC);
  m_pParser->WriteInts(m_aiPropertyIDs.GetData(), n);
  return FinishBinaryBlock([&](int iDataLength) {
    // The field order must match the binary parse: size, data length, count, element block ID,
    // then the name. In the set record the name comes before the count.
    const QLint ai[4] = {kElementPropertiesRecordSize, iDataLength, n, m_iElementBlockID};
    const bool bOk = m_pParser->WriteInts(ai, 4);
    return m_pParser->WriteName80(m_sName) && bOk;
  });
}

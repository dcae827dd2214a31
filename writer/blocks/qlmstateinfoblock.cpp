/*
 * Keeps the list of a file's result states and moves it between memory and the file, either as
 * text directives or as 112-byte binary records. ParseBlock only counts the states and stores
 * where the block lies; ReadBlockData returns to that place and makes exactly that many records,
 * so parsing has to come before reading. The lookups by index, step or ID see only records in
 * memory, so they find nothing until the block is read or AddStateInfo is called. The block owns
 * the records and deletes them when it is cleared, read again or destroyed. WriteBlock works from
 * the same list and keeps to the field order the reader expects.
 */
#include "writer/blocks/qlmstateinfoblock.h"

#include <new>
#include <vector>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

// A macro rather than a function, so that __LINE__ gives the line where the error is raised.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// Three 4-byte integers: header size, data length and number of states.
constexpr int kQlmstateinfoblockRecordSize = 12;
// Eight 4-byte fields (size, reserved, state ID, step, reference value, reference kind, group
// flag, parent ID) and an 80-byte name: 32 + 80 = 112.
constexpr int kStateRecordSize = 112;
// The index is the value of m_iRefType, so the order must stay that of the QLM_REF_ constants;
// both the text reader and the text writer depend on it.
const char* const kRefDirectives[4] = {"%REF_TIME", "%REF_FREQUENCY", "%REF_LOADCASE", "%REF_OTHER"};
}  // namespace

QLMTessraStateInfoBlock::QLMTessraStateInfoBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iNumStateInfosInFile(0) {
  SetClassName("QLMTessraStateInfoBlock");
  m_iBlockType = QLM_TESSRASTATEINFO;
}

QLMTessraStateInfoBlock::~QLMTessraStateInfoBlock() { DeleteStateInfos(); }

// The array holds plain pointers, so the records must be deleted before the size is set to 0.
// Pointers handed out by the lookups dangle afterwards.
void QLMTessraStateInfoBlock::DeleteStateInfos() {
  for (int i = 0; i < m_apStateInfo.GetSize(); ++i) delete m_apStateInfo[i];
  m_apStateInfo.SetSize(0);
}

// An index outside the list asserts and then gives null, so callers still have to test the result.
QLMStateInfo* QLMTessraStateInfoBlock::GetStateInfo(int iIndex) {
  QLASSERT(iIndex >= 0 && iIndex < m_apStateInfo.GetSize());
  return (iIndex >= 0 && iIndex < m_apStateInfo.GetSize()) ? m_apStateInfo[iIndex] : nullptr;
}
const QLMStateInfo* QLMTessraStateInfoBlock::GetStateInfo(int iIndex) const {
  QLASSERT(iIndex >= 0 && iIndex < m_apStateInfo.GetSize());
  return (iIndex >= 0 && iIndex < m_apStateInfo.GetSize()) ? m_apStateInfo[iIndex] : nullptr;
}

// Steps need not be unique: the first record in list order wins. Null when no record has the step.
QLMStateInfo* QLMTessraStateInfoBlock::GetStateInfoByStep(int iStep) {
  for (int i = 0; i < m_apStateInfo.GetSize(); ++i)
    if (m_apStateInfo[i]->m_iStep == iStep) return m_apStateInfo[i];
  return nullptr;
}
const QLMStateInfo* QLMTessraStateInfoBlock::GetStateInfoByStep(int iStep) const {
  for (int i = 0; i < m_apStateInfo.GetSize(); ++i)
    if (m_apStateInfo[i]->m_iStep == iStep) return m_apStateInfo[i];
  return nullptr;
}

// Linear search; with duplicate IDs the lowest index is returned, and -1 when the ID is absent.
// Both GetStateInfoByID versions and GetNextFreeStateID build on it.
int QLMTessraStateInfoBlock::FindStateInfoIndex(int iStateID) const {
  for (int i = 0; i < m_apStateInfo.GetSize(); ++i)
    if (m_apStateInfo[i]->m_iStateID == iStateID) return i;
  return -1;
}
QLMStateInfo* QLMTessraStateInfoBlock::GetStateInfoByID(int iStateID) {
  const int i = FindStateInfoIndex(iStateID);
  return i < 0 ? nullptr : m_apStateInfo[i];
}
const QLMStateInfo* QLMTessraStateInfoBlock::GetStateInfoByID(int iStateID) const {
  const int i = FindStateInfoIndex(iStateID);
  return i < 0 ? nullptr : m_apStateInfo[i];
}

// On false the caller still owns the record and has to delete it, as make_records does. Neither
// duplicate IDs nor the order of steps is checked.
bool QLMTessraStateInfoBlock::AddStateInfo(QLMStateInfo* pStateInfo) {
  return pStateInfo && m_apStateInfo.Add(pStateInfo) >= 0;
}

// The step of the last record in the list, which is the highest step only if records were added in
// ascending order; -1 for an empty list.
int QLMTessraStateInfoBlock::GetLastStep() const {
  const int n = m_apStateInfo.GetSize();
  return n == 0 ? -1 : m_apStateInfo[n - 1]->m_iStep;
}

// Tries n + 1 first, which fits the numbering 1 to n: IDs 1, 2, 3 give 4. If that is taken, one of
// the n records lies outside 0 to n - 1, so at least one ID in that range must be free: IDs 0, 1,
// 4 give 2. The final assert is therefore not reached.
int QLMTessraStateInfoBlock::GetNextFreeStateID() const {
  const int n = m_apStateInfo.GetSize();
  if (FindStateInfoIndex(n + 1) < 0) return n + 1;
  std::vector<bool> abUsed(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const int id = m_apStateInfo[i]->m_iStateID;
    if (id >= 0 && id < n) abUsed[static_cast<size_t>(id)] = true;
  }
  for (int id = 0; id < n; ++id)
    if (!abUsed[static_cast<size_t>(id)]) return id;
  QLASSERT(0);
  return -1;
}

// Before reading, and again after ClearData, this is the count found by ParseBlock.
int QLMTessraStateInfoBlock::GetNumItems() {
  return m_apStateInfo.GetSize() > 0 ? m_apStateInfo.GetSize() : m_iNumStateInfosInFile;
}

// The count from the file stays, and resetting m_bRead lets the next ReadBlockData load the
// records again.
void QLMTessraStateInfoBlock::ClearData() {
  DeleteStateInfos();
  m_bRead = false;
}

bool QLMTessraStateInfoBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  m_iNumStateInfosInFile = 0;
  if (m_pParser->IsAsciiFile()) {
    QLString sLine = m_pParser->ReadLine();
    // An empty line or the next line starting with '*' ends the block. The '*' line is handed back
    // because it opens the following block.
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (sLine.GetFirstWord() == "%STATE_ID") ++m_iNumStateInfosInFile;
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kQlmstateinfoblockRecordSize)) return false;
    // The count is stored only after the end of the block was reached and the count was checked
    // against the section, so a rejected block leaves it at 0.
    const QLint n = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kQlmstateinfoblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    if (!SkipToBlockEnd(iDataLength)) return false;
    if (!CheckSectionCount(n, kStateRecordSize, "state records")) return false;
    m_iNumStateInfosInFile = n;
  }
  m_bParsed = true;
  return true;
}

bool QLMTessraStateInfoBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  // With no states in the file, the method returns before the delete, so records added in memory
  // survive; m_bRead stays false.
  if (m_iNumStateInfosInFile <= 0) return true;
  DeleteStateInfos();
  // The records are made only once the file's lines or section are known to hold them.
  auto make_records = [&]() {
    for (int i = 0; i < m_iNumStateInfosInFile; ++i) {
      QLMStateInfo* p = new (std::nothrow) QLMStateInfo();
      if (!p || !AddStateInfo(p)) {
        delete p;
        return false;
      }
    }
    return true;
  };
  if (m_pParser->IsAsciiFile()) {
    if (!make_records()) return SetBlockError("Error allocating memory");
    int iCurrent = -1;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STATE_ID") {
        // The records were made from the parse count, so a further state would have no record to
        // go to and reading stops here.
        if (++iCurrent >= m_apStateInfo.GetSize()) break;
        m_apStateInfo[iCurrent]->m_iStateID = sLine.GetNextWord().ToInt(0);
      } else {
        int iRef = -1;
        for (int k = 0; k < 4; ++k)
          if (sWord == kRefDirectives[k]) iRef = k;
        const bool bKnown = iRef >= 0 || sWord == "%STEP" || sWord == "%STATE_NAME" ||
                            sWord == "%REF_VALUE" || sWord == "%GROUP" || sWord == "%PARENT";
        // State data belongs to the latest %STATE_ID, so a known directive before the first one is
        // an error. Unknown directives are skipped wherever they stand.
        if (bKnown && iCurrent < 0)
          return SetBlockError(QLString::Formatted("STATE_ID not defined before %s", ~sWord));
        if (bKnown) {
          QLMStateInfo* p = m_apStateInfo[iCurrent];
          if (sWord == "%STEP")
            p->m_iStep = sLine.GetNextWord().ToInt(0);
          else if (sWord == "%STATE_NAME")
            p->m_sName = GetQuotedString(sLine);
          else if (sWord == "%REF_VALUE")
            p->m_fRefValue = sLine.GetNextWord().ToFloat(0.0f);
          else if (sWord == "%GROUP")
            p->m_bGroup = true;
          else if (sWord == "%PARENT")
            p->m_iParentID = sLine.GetNextWord().ToInt(0);
          else
            p->m_iRefType = iRef;
        }
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  } else {
    if (!SkipHeader()) return SetParseError("Error skipping header");
    // The error returns below do not end the data section themselves; they leave that to the
    // guard.
    QLMSectionGuard guard(m_pParser);
    if (!LoadSection(m_iNumStateInfosInFile, kStateRecordSize,
                     "Error reading data section of a block into memory"))
      return false;
    if (!make_records()) return SetBlockError("Error allocating memory");
    for (int j = 0; j < m_iNumStateInfosInFile; ++j) {
      QLMStateInfo* p = m_apStateInfo[j];
      // Comparing the failure count once per record catches a failed read of any field without
      // testing each call.
      const int iMark = m_pParser->GetFailureCount();
      const QLint iSize = m_pParser->ReadInt();
      m_pParser->ReadInt();  // reserved
      if (!CheckHeaderSize(iSize, kStateRecordSize)) return false;
      p->m_iStateID = m_pParser->ReadInt();
      p->m_iStep = m_pParser->ReadInt();
      p->m_sName = m_pParser->ReadString();
      p->m_fRefValue = m_pParser->ReadFloat();
      p->m_iRefType = m_pParser->ReadInt();
      // Only the low byte holds the flag: 256 reads as false, 257 as true.
      p->m_bGroup = (m_pParser->ReadInt() & 0xff) != 0;
      p->m_iParentID = m_pParser->ReadInt();
      // Records may be longer than the fields known here; the rest is passed over so that the next
      // record starts at the right place.
      m_pParser->Skip(iSize - kStateRecordSize);
      if (m_pParser->GetFailureCount() != iMark)
        return SetParseError("Error reading data section of a block into memory");
    }
    m_pParser->EndReadDataSection();
  }
  // The ID is settled before the name because the name is built from it: ID -1, step 7 and a blank
  // name become ID 7 and "State 7".
  for (int i = 0; i < m_apStateInfo.GetSize(); ++i) {
    QLMStateInfo* p = m_apStateInfo[i];
    if (p->m_iStateID < 0) p->m_iStateID = p->m_iStep;
    if (p->m_sName.IsBlank()) p->m_sName = QLString::Formatted("State %d", p->m_iStateID);
  }
  m_bRead = true;
  return true;
}

bool QLMTessraStateInfoBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = m_apStateInfo.GetSize();
  if (n == 0) return SetBlockError("No state info in block");
  // The size is computed in 64 bits because BeginDataSection gets it as an int: 19173961 records
  // still fit, one more does not.
  if (static_cast<QLint64>(n) * kStateRecordSize > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    for (int i = 0; i < n; ++i) {
      const QLMStateInfo* p = m_apStateInfo[i];
      // %STATE_ID has to come first, since the reader refuses the other directives before it. A
      // blank name, an undefined reference value and a negative parent get no line.
      m_pParser->WriteLineFormatted("%%STATE_ID %d", p->m_iStateID);
      if (p->m_iStep > 0) m_pParser->WriteLineFormatted("%%STEP %d", p->m_iStep);
      if (!p->m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%STATE_NAME \"%s\"", ~p->m_sName);
      if (!QLIsUndefined(p->m_fRefValue)) m_pParser->WriteLineFormatted("%%REF_VALUE %g", p->m_fRefValue);
      if (p->m_iRefType >= 0 && p->m_iRefType <= 3) m_pParser->WriteLine(QLString(kRefDirectives[p->m_iRefType]));
      if (p->m_bGroup) m_pParser->WriteLine(QLString("%GROUP"));
      if (p->m_iParentID >= 0) m_pParser->WriteLineFormatted("%%PARENT %d", p->m_iParentID);
    }
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(n * kStateRecordSize)) return SetAllocError(QLM_BLOCK_LOC);
  for (int i = 0; i < n; ++i) {
    const QLMStateInfo* p = m_apStateInfo[i];
    m_pParser->WriteInt(kStateRecordSize);
    m_pParser->WriteInt(0);
    m_pParser->WriteInt(p->m_iStateID);
    m_pParser->WriteInt(p->m_iStep);
    m_pParser->WriteName80(p->m_sName);
    m_pParser->WriteFloat(p->m_fRefValue);
    m_pParser->WriteInt(p->m_iRefType);
    m_pParser->WriteInt(p->m_bGroup ? 1 : 0);
    m_pParser->WriteInt(p->m_iParentID);
  }
  // The data length is handed to the callback, which writes the three header integers in the order
  // ParseBlock reads them. The call stands before "&& bOk" so that each integer is written even if
  // an earlier one failed.
  return FinishBinaryBlock([&](int iDataLength) {
    bool bOk = m_pParser->WriteInt(kQlmstateinfoblockRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    return m_pParser->WriteInt(n) && bOk;
  });
}

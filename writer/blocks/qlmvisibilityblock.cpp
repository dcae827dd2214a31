/*
 * Keeps, for each step, the IDs of results blocks, and reads and writes them in ASCII and binary
 * files. The step table m_steps stores, parses and reads the steps, while this class adds the
 * name, the description, the default visibility and the binary header. A block from a file goes
 * through ParseBlock and then ReadBlockData; one built in memory needs SetNumSteps, then SetStep
 * for its steps, then WriteBlock.
 */
#include "writer/blocks/qlmvisibilityblock.h"

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

// A macro and not a function, so that __LINE__ gives the line where the error is raised.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {
// Record size 4, data length 4, name 80, default visibility 4 and step count 4 make 96 bytes.
constexpr int kQlmvisibilityblockRecordSize = 96;
}  // namespace

QLMTessraVisibilityBlock::QLMTessraVisibilityBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iDescriptionID(0), m_bDefaultVisible(true), m_steps(this) {
  SetClassName("QLMTessraVisibilityBlock");
  m_iBlockType = QLM_TESSRAVISIBILITY;
  m_sName = "";
  m_sDescription = "";
}

QLMTessraVisibilityBlock::~QLMTessraVisibilityBlock() {}

void QLMTessraVisibilityBlock::ClearData() {
  m_steps.Clear();
  m_bRead = false;
}

bool QLMTessraVisibilityBlock::SetNumSteps(int n) {
  // A negative count just returns false; other failures are reported as allocation errors.
  if (!m_steps.Allocate(n)) return n < 0 ? false : SetAllocError(QLM_BLOCK_LOC);
  return true;
}

bool QLMTessraVisibilityBlock::SetStep(int iStepIndex, int iStepNumber, const QLString& sName,
                                        float fTime, const QLIntArray& aiResultBlockIDs) {
  QLASSERT((iStepIndex >= 0) && (iStepIndex < GetNumSteps()));
  if (!m_steps.HasSteps() || iStepIndex < 0 || iStepIndex >= GetNumSteps()) return false;
  QLMResultStep* p = m_steps.GetStep(iStepIndex);
  // The IDs are copied first and the copy is checked by its item count, as the assignment reports
  // no failure. If it falls short, the step keeps its old number, name and time.
  p->aiResultBlockIDs = aiResultBlockIDs;
  if (p->aiResultBlockIDs.GetNumItems() != aiResultBlockIDs.GetNumItems()) return SetAllocError(QLM_BLOCK_LOC);
  p->iStepNumber = iStepNumber;
  p->sName = sName;
  p->fTime = fTime;
  return true;
}

const QLMResultStep* QLMTessraVisibilityBlock::GetStep(int iStepIndex) const {
  if (!m_steps.HasSteps() || iStepIndex < 0 || iStepIndex >= GetNumSteps()) return nullptr;
  return m_steps.GetStep(iStepIndex);
}

// Here iStep is looked up through FindStepIndex and is not itself an index as in GetStep. An
// unknown step gives -1, a step without results blocks 0.
int QLMTessraVisibilityBlock::GetNumResultBlocksAtStep(int iStep) const {
  const int i = m_steps.FindStepIndex(iStep);
  return i < 0 ? -1 : m_steps.GetStep(i)->aiResultBlockIDs.GetNumItems();
}

int QLMTessraVisibilityBlock::GetResultBlockIDAtStep(int iStep, int k) const {
  const int i = m_steps.FindStepIndex(iStep);
  if (i < 0) return -1;
  const QLIntArray& ids = m_steps.GetStep(i)->aiResultBlockIDs;
  return (k >= 0 && k < ids.GetNumItems()) ? ids[k] : -1;
}

bool QLMTessraVisibilityBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Block not parsed.");
  // Steps not yet read pass with nothing looked up.
  if (!m_bRead) return true;
  return m_steps.CheckReferences(QLM_RESULTS, "Results block (*RESULTS)");
}

bool QLMTessraVisibilityBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile()) {
    auto onDirective = [this](const QLString& sWord, QLString& sLine) {
      if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%DESCRIPTION") {
        if (sLine.Find('#', 0) >= 0)
          m_iDescriptionID = GetReferencedID(sLine);
        else
          m_sDescription = GetQuotedString(sLine);
      } else if (sWord == "%DEFAULTVISIBLE" || sWord == "%DEFAULTINVISIBLE") {
        m_bDefaultVisible = sWord == "%DEFAULTVISIBLE";
      } else {
        return SetParseError("Illegal directive found.");
      }
      return true;
    };
    if (!m_steps.ParseAscii(onDirective, "Too many steps in visibility block")) return false;
  } else {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kQlmvisibilityblockRecordSize)) return false;
    QLString sName = m_pParser->ReadString();
    const QLint iDefaultVisible = m_pParser->ReadInt();
    const QLint iNumSteps = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kQlmvisibilityblockRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    sName.Trim();
    m_sName = sName;
    m_bDefaultVisible = (iDefaultVisible & 0xff) != 0;
    if (!m_steps.ParseBinary(iDataLength, iNumSteps)) return false;
  }
  m_bParsed = true;
  return true;
}

bool QLMTessraVisibilityBlock::ReadBlockData() {
  if (m_bRead) return true;
  // Read starts at the parser's current position, so the seek must come first. On failure m_bRead
  // stays false and a later call tries again.
  if (!SeekToBlock() || !m_steps.Read()) return false;
  m_bRead = true;
  return true;
}

bool QLMTessraVisibilityBlock::WriteBlock() {
  QLASSERT(m_pParser);
  if (!m_pParser) return false;
  const int n = GetNumSteps();
  if (n <= 0 || !m_steps.HasSteps()) return SetBlockError("No steps in block");
  const QLint64 iBytes = QLMFileStepTable::BinaryBytes(m_steps.GetSteps(), false);
  // BeginDataSection takes an int, so a larger size is refused, and that before the header is
  // written.
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  if (!WriteHeader()) return SetBlockError("Error writing the header");
  if (m_pParser->IsAsciiFile()) {
    if (!m_sName.IsBlank()) m_pParser->WriteLineFormatted("%%NAME \"%s\"", ~m_sName);
    QLMFileStepTable::WriteSteps(this, m_steps.GetSteps(), false);
    return FinishAsciiBlock();
  }
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  QLMFileStepTable::WriteSteps(this, m_steps.GetSteps(), false);
  return FinishBinaryBlock([&](int iDataLength) {
    // The write stands to the left of "&& bOk", so later fields are still written after one fails,
    // while bOk keeps the failure. The order must match what ParseBlock reads.
    bool bOk = m_pParser->WriteInt(kQlmvisibilityblockRecordSize);
    bOk = m_pParser->WriteInt(iDataLength) && bOk;
    bOk = m_pParser->WriteName80(m_sName) && bOk;
    bOk = m_pParser->WriteInt(m_bDefaultVisible ? 1 : 0) && bOk;
    return m_pParser->WriteInt(n) && bOk;
  });
}

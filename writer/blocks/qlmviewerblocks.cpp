/*
 * Reads three kinds of step block in two passes over the parser's file. ParseBlock stores the
 * block's position, checks its layout and settles the number of steps; ReadBlockData later seeks
 * back, makes that many steps and fills them. Both passes must count steps by the same rule:
 * StepCount and StepWalk hold it for transformations and viewpoints, while the command block has
 * its own. A failed read pass leaves m_bRead false, so GetStep gives null. The write methods just
 * set an error.
 */
#include "writer/blocks/qlmviewerblocks.h"

#include <new>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

namespace {

const char* const kIllegalDirective = "Illegal directive found.";
const char* const kThreeValues = "3 values must be specified on each line.";
const char* const kQlmviewerblocksReadError = "Error reading data section of a block into memory";
// Bytes of the fixed header: record size 4, data length 4, name 80, ID flag 4 and step count 4
// make 96. ParseBlock skips what a record holds beyond these.
constexpr int kTransformationRecordSize = 96;
constexpr int kTransformationStepBytes = 4 + 80 + 4 + 4 + 4;
constexpr int kViewpointRecordSize = 92;
constexpr int kViewpointStepBytes = 4 + 80 + 4 + 36;

// The parse pass's steps: the "%STEP" lines before the block's first data line name one step;
// after it each opens the next.
struct StepCount {
  // Stays 0 only while neither a "%STEP" line nor a data line was seen. For the lines %STEP,
  // %STEP, data, %STEP, data it goes 1, 1, 1, 2, 2.
  int iSteps = 0;
  bool bDataSeen = false;
  // A "%STEP" line: true when it opens a new step.
  bool OnStepLine() {
    if (!bDataSeen) {
      iSteps = 1;
      return false;
    }
    ++iSteps;
    return true;
  }
  void OnDataLine() {
    if (iSteps == 0) iSteps = 1;
    bDataSeen = true;
  }
};

// The read pass's walk under the same rule, over steps made before.
template <class TStep>
struct StepWalk {
  QLMOwnedList<TStep>& steps;
  int iIndex = 0;
  bool bDataSeen = false;
  TStep* Current() const { return iIndex < steps.Size() ? steps.At(iIndex) : nullptr; }
  // The step directive of a line (false: the word is none); the step a "%STEP" line moves to.
  bool OnDirective(const QLString& sWord, QLString& sLine) {
    // The index moves before the directive is applied, so what the "%STEP" line says lands in the
    // step it opens and not in the one before. While bDataSeen is false, repeated lines go to the
    // first step.
    if (sWord == "%STEP" && bDataSeen) ++iIndex;
    return QLMApplyStepDirective(sWord, sLine, Current());
  }
};

// n steps, step i without a name, at time i and numbered i + 1.
template <class TStep>
bool make_steps(QLMOwnedList<TStep>* pSteps, int n) {
  pSteps->Clear();
  if (!pSteps->Resize(n)) {
    pSteps->Clear();
    return false;
  }
  for (int i = 0; i < n; ++i) {
    // Defaults for ASCII steps that lack the matching directives; the binary path overwrites all
    // three. Step index 2 starts as number 3 at time 2.0.
    pSteps->At(i)->iStepNumber = i + 1;
    pSteps->At(i)->sName = "";
    pSteps->At(i)->fTime = static_cast<float>(i);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Transformations

QLMTransformationBlock::QLMTransformationBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_bWithIDs(false), m_iNumSteps(0) {
  SetClassName("QLMTransformationBlock");
  m_iBlockType = QLM_TRANSFORMATIONS;
  m_sName = "";
}

QLMTransformationBlock::~QLMTransformationBlock() {}

// Drops the step data but keeps the name, ID flag and step count from the parse pass, so
// ReadBlockData can fill the block again.
void QLMTransformationBlock::ClearData() {
  m_steps.Clear();
  m_bRead = false;
}

const QLMTransformationStep* QLMTransformationBlock::GetStep(int iStepIndex) const {
  if (!m_bRead || iStepIndex < 0 || iStepIndex >= m_steps.Size()) return nullptr;
  return m_steps.At(iStepIndex);
}

int QLMTransformationBlock::GetNumTransformations(int iStepIndex, bool bIFS) const {
  const QLMTransformationStep* p = GetStep(iStepIndex);
  if (!p) return 0;
  return (bIFS ? p->aIFSTransformations : p->aElementTransformations).GetSize();
}

// Reads nothing from the file: ReadBlockData must have succeeded before. Either output pointer may
// be null, and on false neither target is written. The ID comes out as -1 when the block has no
// IDs.
bool QLMTransformationBlock::GetTransformation(int iStepIndex, bool bIFS, int k, int* piBlockID,
                                               QLMatrix4* pMatrix) const {
  const QLMTransformationStep* p = GetStep(iStepIndex);
  if (!p) return false;
  const QLMTransformationArray& a = bIFS ? p->aIFSTransformations : p->aElementTransformations;
  if (k < 0 || k >= a.GetSize()) return false;
  if (piBlockID) *piBlockID = a[k].iBlockID;
  if (pMatrix) *pMatrix = a[k].GetMatrix();
  return true;
}

// Looks up the ID of each transformation among the parser's blocks and stops at the first one
// missing. True does not prove that the references exist: a block without IDs, not yet read or
// without a parser passes with nothing looked up.
bool QLMTransformationBlock::CheckReferences() {
  if (!m_bParsed) return SetBlockError("Block not parsed.");
  if (!m_bWithIDs || !m_bRead || !m_pParser) return true;
  for (int i = 0; i < m_steps.Size(); ++i) {
    const QLMTransformationStep* p = m_steps.At(i);
    for (int k = 0; k < p->aIFSTransformations.GetSize(); ++k) {
      const int id = p->aIFSTransformations[k].iBlockID;
      if (!m_pParser->GetBlockByID(QLM_INDEXEDFACESET, id))
        return SetBlockError(QLString::Formatted(
            "Indexed face set block (*INDEXEDFACESET) with ID = %d not found in file.", id));
    }
    for (int k = 0; k < p->aElementTransformations.GetSize(); ++k) {
      const int id = p->aElementTransformations[k].iBlockID;
      if (!m_pParser->GetBlockByID(QLM_ELEMENTS, id))
        return SetBlockError(
            QLString::Formatted("Element block (*ELEMENTS) with ID = %d not found in file.", id));
    }
  }
  return true;
}

bool QLMTransformationBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  m_iNumSteps = 0;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kTransformationRecordSize)) return false;
    QLString sName = m_pParser->ReadString();
    const QLint iWithIDs = m_pParser->ReadInt();
    const QLint iNumSteps = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kTransformationRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    sName.Trim();
    m_sName = sName;
    // Only the low byte of the flag counts: 1 gives true, 256 gives false.
    m_bWithIDs = (iWithIDs & 0xff) != 0;
    if (!SkipStoredToBlockEnd(iDataLength)) return false;
    if (!CheckSectionCount(iNumSteps, kTransformationStepBytes, "steps")) return false;
    m_iNumSteps = iNumSteps;
    m_bParsed = true;
    return true;
  }
  StepCount count;
  QLint64 iValues = 0;  // of the current step
  // True at the end of a matrix. With IDs a matrix takes 1 + 4 x 3 = 13 values, else 12. A step
  // may hold several, so with IDs 26 passes and 14 does not. Zero passes too, which allows a step
  // with no matrices.
  auto whole_step = [&]() { return iValues % (m_bWithIDs ? 13 : 12) == 0; };
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%WITH_ID" || sWord == "%NO_ID") {
        m_bWithIDs = sWord == "%WITH_ID";
      } else if (sWord == "%STEP") {
        // Tested before iValues starts over for the new step, or a matrix cut short would go
        // unseen.
        if (count.bDataSeen && !whole_step())
          return SetParseError("12 or 13 values must be specified for matrix in each step.");
        if (count.OnStepLine()) iValues = 0;
      } else if (sWord != "%ELEMENTS" && sWord != "%INDEXEDFACESET" && sWord != "%STEPNAME" &&
                 sWord != "%STEPTIME") {
        return SetParseError(kIllegalDirective);
      }
    } else {
      count.OnDataLine();
      // A multiple of 13 means the matrix before is complete, so this line must be the next ID:
      // the word counts run 1, 3, 3, 3, 3. Only the number of words is tested; the read pass
      // converts the values.
      if (m_bWithIDs && iValues % 13 == 0) {
        if (sLine.CountWords() != 1) return SetParseError("The block ID must be specifed on a separate line.");
        iValues += 1;
      } else {
        if (sLine.CountWords() != 3) return SetParseError(kThreeValues);
        iValues += 3;
      }
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  // The last step has no "%STEP" line after it to trigger the test above. A block without data
  // lines passes with 0 values.
  if (!whole_step()) return SetParseError("12 or 13 values must be specified for each step.");
  m_iNumSteps = count.iSteps;
  m_bParsed = true;
  return true;
}

// Needs a successful ParseBlock, which supplies the position, m_bWithIDs and m_iNumSteps. A block
// already read returns at once, so ClearData has to come first to read it anew.
bool QLMTransformationBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!make_steps(&m_steps, m_iNumSteps)) return SetBlockError("Error allocating memory");
  // Adds one matrix to the end of a list; false means the list could not grow. The file gives four
  // groups of three values, and each fills the top of a column: pf12[3] goes to afMatrix[4], and
  // pf12[9..11], the translation, to afMatrix[12..14]. The fourth row, 0, 0, 0, 1, is not in the
  // file.
  auto append = [&](QLMTransformationArray* pList, QLint iBlockID, const float* pf12) {
    const int n = pList->GetSize();
    if (!pList->SetSize(n + 1, -1)) return false;
    QLMBlockTransformation& t = pList->ElementAt(n);
    t.iBlockID = iBlockID;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) t.afMatrix[4 * r + c] = pf12[3 * r + c];
    t.afMatrix[3] = t.afMatrix[7] = t.afMatrix[11] = 0.0f;
    t.afMatrix[15] = 1.0f;
    return true;
  };
  if (m_pParser->IsAsciiFile()) {
    StepWalk<QLMTransformationStep> walk{m_steps};
    // Matrices go to the element list until a directive names the other one. The choice holds
    // across "%STEP" lines, since nothing resets it there.
    bool bIFS = false;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        if (sWord == "%INDEXEDFACESET" || sWord == "%ELEMENTS")
          bIFS = sWord == "%INDEXEDFACESET";
        else
          walk.OnDirective(sWord, sLine);
      } else {
        walk.bDataSeen = true;
        QLMTransformationStep* pStep = walk.Current();
        if (!pStep) {
          m_steps.Clear();
          return SetParseError("More steps found than the parse pass counted.");
        }
        QLint iBlockID = -1;
        // With IDs the line in hand is the ID line and is used up. Without them it is already the
        // first row of the matrix, so it goes back for ReadFloatValues to read all twelve values.
        if (m_bWithIDs)
          iBlockID = sLine.GetFirstWord().ToInt(0);
        else
          m_pParser->UnreadLine();
        float af[12];
        if (!ReadFloatValues(af, 3, 4, nullptr)) {
          m_steps.Clear();
          return false;
        }
        if (!append(bIFS ? &pStep->aIFSTransformations : &pStep->aElementTransformations, iBlockID, af)) {
          m_steps.Clear();
          return SetBlockError("Error allocating memory");
        }
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_bRead = true;
    return true;
  }
  if (!SkipHeader()) return SetParseError("Error skipping header");
  QLMSectionGuard guard(m_pParser);
  if (!LoadStoredSection(m_iNumSteps, kTransformationStepBytes, kQlmviewerblocksReadError)) {
    m_steps.Clear();
    return false;
  }
  const int iEntryBytes = 48 + (m_bWithIDs ? 4 : 0);
  for (int i = 0; i < m_iNumSteps; ++i) {
    QLMTransformationStep* p = m_steps.At(i);
    // The read calls below give back values, not success, so the failure count is noted here and
    // compared once after all five.
    const int iMark = m_pParser->GetFailureCount();
    p->iStepNumber = m_pParser->ReadInt();
    p->sName = m_pParser->ReadString();
    p->fTime = m_pParser->ReadFloat();
    const QLint ne = m_pParser->ReadInt();
    const QLint ni = m_pParser->ReadInt();
    // The counts come from the file and are tested before memory is reserved for them. The sum is
    // taken in 64 bits: two counts of 2000000000 would overflow an int.
    if (m_pParser->GetFailureCount() != iMark || ne < 0 || ni < 0 ||
        !CheckSectionBytes(static_cast<QLint64>(ne) + ni, iEntryBytes)) {
      m_steps.Clear();
      return SetParseError(kQlmviewerblocksReadError);
    }
    for (int list = 0; list < 2; ++list) {
      QLMTransformationArray* pList = list == 0 ? &p->aElementTransformations : &p->aIFSTransformations;
      const int n = list == 0 ? ne : ni;
      if (n > 0 && !pList->SetSize(0, n)) {
        m_steps.Clear();
        return SetBlockError("Error allocating memory");
      }
      for (int k = 0; k < n; ++k) {
        const QLint iBlockID = m_bWithIDs ? m_pParser->ReadInt() : -1;
        float af[12];
        if (!m_pParser->ReadFloats(af, 12) || !append(pList, iBlockID, af)) {
          m_steps.Clear();
          return SetParseError(kQlmviewerblocksReadError);
        }
      }
    }
  }
  m_pParser->EndReadDataSection();
  m_bRead = true;
  return true;
}

bool QLMTransformationBlock::WriteBlock() {
  return SetBlockError("QLMTransformationBlock::WriteBlock, not implemented yet");
}

// ---------------------------------------------------------------------------------------------
// Viewpoints

QLMViewpointBlock::QLMViewpointBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iNumSteps(0) {
  SetClassName("QLMViewpointBlock");
  m_iBlockType = QLM_VIEWPOINTS;
  m_sName = "";
}

QLMViewpointBlock::~QLMViewpointBlock() {}

void QLMViewpointBlock::ClearData() {
  m_steps.Clear();
  m_bRead = false;
}

const QLMViewpointStep* QLMViewpointBlock::GetStep(int iStepIndex) const {
  if (!m_bRead || iStepIndex < 0 || iStepIndex >= m_steps.Size()) return nullptr;
  return m_steps.At(iStepIndex);
}

// Unlike GetStep this loads the block on first use, which moves the parser's file position. The
// index is tested against the parse pass's count first, so a bad one costs no read.
bool QLMViewpointBlock::GetViewpoint(int iStep, QLVector* pEye, QLVector* pVRP, QLVector* pVUP) {
  QLASSERT(pEye && pVRP && pVUP);
  if (iStep < 0 || iStep >= m_iNumSteps || !ReadBlockData()) return false;
  const QLMViewpointStep* p = GetStep(iStep);
  if (!p) return false;
  if (pEye) *pEye = p->aVectors[0];
  if (pVRP) *pVRP = p->aVectors[1];
  if (pVUP) *pVUP = p->aVectors[2];
  return true;
}

bool QLMViewpointBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  m_iNumSteps = 0;
  if (m_pParser->IsBinaryFile()) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iDataLength = m_pParser->ReadInt();
    if (!CheckHeaderSize(iRecordSize, kViewpointRecordSize)) return false;
    QLString sName = m_pParser->ReadString();
    const QLint iNumSteps = m_pParser->ReadInt();
    if (!m_pParser->Skip(iRecordSize - kViewpointRecordSize))
      return SetParseError("End of block marker not found at expected position.");
    sName.Trim();
    m_sName = sName;
    if (!SkipStoredToBlockEnd(iDataLength)) return false;
    if (!CheckSectionCount(iNumSteps, kViewpointStepBytes, "steps")) return false;
    m_iNumSteps = iNumSteps;
    m_bParsed = true;
    return true;
  }
  const char* const kNine = "9 values (3 vectors) must be specified for each step.";
  StepCount count;
  int iValues = 0;  // of the current step
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STEP") {
        if (count.bDataSeen && iValues != 9) return SetParseError(kNine);
        if (count.OnStepLine()) iValues = 0;
      } else if (sWord != "%STEPNAME" && sWord != "%STEPTIME") {
        return SetParseError(kIllegalDirective);
      }
    } else {
      count.OnDataLine();
      if (sLine.CountWords() != 3) return SetParseError(kThreeValues);
      // A fourth line in a step is refused before it is added, so iValues stays within 0 to 9.
      if (iValues >= 9) return SetParseError(kNine);
      iValues += 3;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  // Checks the last step, which no "%STEP" line follows. A block with no steps passes, but a lone
  // "%STEP" line counts one step with 0 values and fails.
  if (count.iSteps > 0 && iValues != 9) return SetParseError(kNine);
  m_iNumSteps = count.iSteps;
  m_bParsed = true;
  return true;
}

bool QLMViewpointBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!make_steps(&m_steps, m_iNumSteps)) return SetBlockError("Error allocating memory");
  if (m_pParser->IsAsciiFile()) {
    StepWalk<QLMViewpointStep> walk{m_steps};
    int iVector = 0;
    QLString sLine = m_pParser->ReadLine();
    while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
      if (QLMLineStartsWith(sLine, '%')) {
        const QLString sWord = sLine.GetFirstWord();
        const int iBefore = walk.iIndex;
        walk.OnDirective(sWord, sLine);
        // A new step starts again at its eye point. Leading "%STEP" lines do not move the index,
        // and iVector is still 0 then.
        if (walk.iIndex != iBefore) iVector = 0;
      } else {
        walk.bDataSeen = true;
        QLMViewpointStep* pStep = walk.Current();
        if (!pStep || iVector >= 3) {
          m_steps.Clear();
          return SetParseError("More values found than the parse pass counted.");
        }
        const float x = sLine.GetFirstWord().ToFloat(0.0f);
        const float y = sLine.GetNextWord().ToFloat(0.0f);
        const float z = sLine.GetNextWord().ToFloat(0.0f);
        pStep->aVectors[iVector++] = QLVector(x, y, z);
      }
      sLine = m_pParser->ReadLine();
    }
    if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
    m_bRead = true;
    return true;
  }
  if (!SkipHeader()) return SetParseError("Error skipping header");
  QLMSectionGuard guard(m_pParser);
  if (!LoadStoredSection(m_iNumSteps, kViewpointStepBytes, kQlmviewerblocksReadError)) {
    m_steps.Clear();
    return false;
  }
  for (int i = 0; i < m_iNumSteps; ++i) {
    QLMViewpointStep* p = m_steps.At(i);
    const int iMark = m_pParser->GetFailureCount();
    p->iStepNumber = m_pParser->ReadInt();
    p->sName = m_pParser->ReadString();
    p->fTime = m_pParser->ReadFloat();
    for (QLVector& v : p->aVectors) m_pParser->ReadVector(&v);
    // Viewpoint steps have a fixed size, so there are no counts to test and one comparison covers
    // the whole step.
    if (m_pParser->GetFailureCount() != iMark) {
      m_steps.Clear();
      return SetParseError(kQlmviewerblocksReadError);
    }
  }
  m_pParser->EndReadDataSection();
  m_bRead = true;
  return true;
}

bool QLMViewpointBlock::WriteBlock() {
  return SetBlockError("QLMViewpointBlock::WriteBlock, not implemented yet");
}

// ---------------------------------------------------------------------------------------------
// Viewer commands

QLMTessraCommandBlock::QLMTessraCommandBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iNumSteps(0), m_bStartup(false) {
  SetClassName("QLMTessraCommandBlock");
  m_iBlockType = QLM_TESSRACOMMANDS;
  m_sName = "";
}

QLMTessraCommandBlock::~QLMTessraCommandBlock() {}

void QLMTessraCommandBlock::ClearData() {
  m_steps.Clear();
  m_bRead = false;
}

// Answers from the parse pass's counts, so it works before the commands are read and after
// ClearData. ReadBlockData takes its sizes and limits from here.
int QLMTessraCommandBlock::GetNumCommands(int iStepIndex) const {
  if (iStepIndex < 0 || iStepIndex >= m_aiNumCommands.GetNumItems()) return 0;
  return m_aiNumCommands[iStepIndex];
}

const QLMCommandStep* QLMTessraCommandBlock::GetStep(int iStepIndex) const {
  if (!m_bRead || iStepIndex < 0 || iStepIndex >= m_steps.Size()) return nullptr;
  return m_steps.At(iStepIndex);
}

// Counts command lines per step. The last entry of aiCounts is the open step, and a "%STEP" line
// opens another only when that entry is above 0: for %STEP, a, b, %STEP, %STEP, c the counts are 2
// and 1. A line starting with '%' or '*' cannot be a command, as it is taken for a directive or
// the end of the block.
bool QLMTessraCommandBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsBinaryFile()) return RefuseBinaryFile();
  QLIntArray aiCounts;
  // The first step exists from the start, so the last entry can be used below, and even an empty
  // block has one step with 0 commands.
  if (!aiCounts.Append(0)) return SetBlockError("Error Allocation memory");
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STARTUP") {
        m_bStartup = true;
      } else if (sWord == "%NAME") {
        m_sName = GetQuotedString(sLine);
      } else if (sWord == "%STEP") {
        if (aiCounts[aiCounts.GetNumItems() - 1] > 0) {
          if (aiCounts.GetNumItems() >= kMaxSteps) return SetParseError("Too many steps in command block");
          if (!aiCounts.Append(0)) return SetBlockError("Error Allocation memory");
        }
      } else if (sWord != "%STEPNAME" && sWord != "%STEPTIME") {
        return SetParseError(kIllegalDirective);
      }
    } else {
      int& n = aiCounts[aiCounts.GetNumItems() - 1];
      if (n == 0x7fffffff) return SetParseError("Too many command lines in one step");
      ++n;
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_aiNumCommands = aiCounts;
  // The assignment reports no failure itself, so an incomplete copy is detected by its item count.
  if (m_aiNumCommands.GetNumItems() != aiCounts.GetNumItems()) return SetBlockError("Error Allocation memory");
  m_iNumSteps = aiCounts.GetNumItems();
  m_bParsed = true;
  return true;
}

bool QLMTessraCommandBlock::ReadBlockData() {
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!make_steps(&m_steps, m_iNumSteps)) return SetBlockError("Error allocating memory");
  for (int i = 0; i < m_iNumSteps; ++i) {
    const int n = GetNumCommands(i);
    // Memory for the counted lines is taken up front. The tests below depend on GetNumItems still
    // being 0 after this and rising only with Add.
    if (n > 0 && !m_steps.At(i)->asCommands.Alloc(n, -1, false)) {
      m_steps.Clear();
      return SetBlockError("Error allocating memory");
    }
  }
  int iIndex = 0;
  QLString sLine = m_pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    QLMCommandStep* pStep = iIndex < m_steps.Size() ? m_steps.At(iIndex) : nullptr;
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      // Same rule as in the parse pass, with the lines added so far in place of the count, so both
      // passes put a command in the same step.
      if (sWord == "%STEP" && pStep && pStep->asCommands.GetNumItems() > 0) {
        ++iIndex;
        pStep = iIndex < m_steps.Size() ? m_steps.At(iIndex) : nullptr;
      }
      QLMApplyStepDirective(sWord, sLine, pStep);
    } else {
      // The null test must come first. With counts 2 and 1, a third line before the next "%STEP"
      // is an error.
      if (!pStep || pStep->asCommands.GetNumItems() >= GetNumCommands(iIndex)) {
        m_steps.Clear();
        return SetParseError("More command lines found than the parse pass counted.");
      }
      pStep->asCommands.Add(sLine);
    }
    sLine = m_pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) m_pParser->UnreadLine();
  m_bRead = true;
  return true;
}

bool QLMTessraCommandBlock::WriteBlock() {
  return SetBlockError("QLMTessraCommandBlock::WriteBlock, not implemented yet");
}

/*
 * Looks up steps by number and handles the per-step ID lists of blocks, in text and binary form.
 * The lookups rest on step numbers that ascend through the list. QLMStepSectionWalk tracks which
 * existing step a text section belongs to, while QLMFileStepTable works in two passes: a parse
 * that records how many steps there are, then Read, which makes that many steps and fills them.
 * Both text passes must divide lines into steps by the same rule, because the second is checked
 * against the counts of the first. WriteSteps and BinaryBytes describe the same binary layout and
 * have to change together.
 */
#include "writer/blocks/qlmstepblock.h"

#include "writer/blocks/qlmcommon.h"
#include "writer/blocks/qlmparser.h"

// A last number below the wanted one ends the search at once, which is right only while the last
// step has the highest number. With steps 1, 2, 5, number 2 is found directly at index 1, 5 needs
// the scan and gives 2, and 7 gives -1.
int QLMStepBlockBase::GetIndexOfStepNumber(int iStepNumber) const {
  const int n = GetNumSteps();
  if (n == 0 || GetStepBaseConst(n - 1)->iStepNumber < iStepNumber) return -1;
  // The usual numbering 1, 2, 3 ... is found without a search.
  if (iStepNumber >= 1 && iStepNumber <= n &&
      GetStepBaseConst(iStepNumber - 1)->iStepNumber == iStepNumber)
    return iStepNumber - 1;
  for (int i = 0; i < n; ++i)
    if (GetStepBaseConst(i)->iStepNumber == iStepNumber) return i;
  return -1;
}

QLMStep* QLMStepBlockBase::GetStepByNumber(int iStepNumber) {
  const int i = GetIndexOfStepNumber(iStepNumber);
  return i < 0 ? nullptr : GetStepBase(i);
}

// The position that keeps the numbers ascending: before the first greater number, or at the end.
// An equal number does not stop the scan, so with 10, 20, 30 the number 20 gives 2; callers that
// want no duplicates must look the number up first.
int QLMStepBlockBase::GetStepInsertIndex(int iStepNumber) const {
  const int n = GetNumSteps();
  if (n == 0) return 0;
  if (GetStepBaseConst(n - 1)->iStepNumber < iStepNumber) return n;
  for (int i = 0; i < n; ++i)
    if (GetStepBaseConst(i)->iStepNumber > iStepNumber) return i;
  return n;
}

int QLMStepBlockBase::GetLastStepNumber() const {
  const int n = GetNumSteps();
  return n == 0 ? -1 : GetStepBaseConst(n - 1)->iStepNumber;
}

// Appends to the array without emptying it, so numbers already in it stay in front.
void QLMStepBlockBase::GetStepNumbers(QLIntArray* paiStepNumbers) const {
  QLASSERT(paiStepNumbers);
  if (!paiStepNumbers) return;
  for (int i = 0; i < GetNumSteps(); ++i) paiStepNumbers->Append(GetStepBaseConst(i)->iStepNumber);
}

// Leaves the matching to QLMCommon::FindStepIndex, unlike the exact search of
// GetIndexOfStepNumber. A negative step, an empty list and a failed allocation all give -1.
int QLMStepBlockBase::GetStepIndex(int iStep) const {
  const int n = GetNumSteps();
  if (n <= 0 || iStep < 0) return -1;
  QLIntArray aiNumbers;
  if (!aiNumbers.Alloc(n, -1, true)) return -1;
  for (int i = 0; i < n; ++i) aiNumbers[i] = GetStepBaseConst(i)->iStepNumber;
  return QLMCommon::FindStepIndex(iStep, aiNumbers.GetData(), n);
}

// Starts on the block's initial step and marks it visited, so a later section cannot select it
// again. The marks are kept by index and sized here, so steps must not be added, removed or
// reordered during the walk.
QLMStepSectionWalk::QLMStepSectionWalk(QLMStepBlockBase* pBlock)
    : m_pBlock(pBlock),
      m_pStep(pBlock->GetStepByNumber(pBlock->GetInitialStepNumber())),
      m_bIDSeen(false),
      m_abVisited(static_cast<size_t>(pBlock->GetNumSteps()), false) {
  const int i = pBlock->GetIndexOfStepNumber(pBlock->GetInitialStepNumber());
  if (i >= 0) m_abVisited[static_cast<size_t>(i)] = true;
}

void QLMStepSectionWalk::OnStepLine(int iNumber) {
  if (!m_bIDSeen) return;  // before the first ID line: the initial step, renumbered
  const int i = m_pBlock->GetIndexOfStepNumber(iNumber);
  // The current step becomes null for a number the block does not have and for a step already
  // visited, so one step is not filled from two sections.
  m_pStep = (i >= 0 && !m_abVisited[static_cast<size_t>(i)]) ? m_pBlock->GetStepBase(i) : nullptr;
  if (i >= 0) m_abVisited[static_cast<size_t>(i)] = true;
}

// True means the directive was recognised, even when pStep is null and its value is dropped. %STEP
// also resets name and time, so %STEPNAME and %STEPTIME take effect only after the %STEP line they
// belong to.
bool QLMApplyStepDirective(const QLString& sWord, QLString& sLine, QLMStep* pStep) {
  if (sWord == "%STEP") {
    if (pStep) {
      pStep->iStepNumber = sLine.GetNextWord().ToInt(0);
      pStep->sName = "";
      pStep->fTime = QL_UNDEFINED_FLOAT;
    }
  } else if (sWord == "%STEPNAME") {
    if (pStep) pStep->sName = QLMBlock::GetQuotedString(sLine);
  } else if (sWord == "%STEPTIME") {
    if (pStep) pStep->fTime = sLine.GetNextWord().ToFloat(0.0f);
  } else {
    return false;
  }
  return true;
}

bool QLMStepBlockBase::RecordStepExists() {
  return AddError(QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__), QL_ERR_QLM,
                  "%s", "Step already defined");
}

// ---------------------------------------------------------------------------------------------
// The step tables of the visibility and position-result blocks

int QLMFileStepTable::GetIDCount(int iStepIndex) const {
  if (iStepIndex < 0 || iStepIndex >= m_iNumSteps) return 0;
  if (HasSteps()) return m_steps.At(iStepIndex)->aiResultBlockIDs.GetNumItems();
  return iStepIndex < m_aiIDCounts.GetNumItems() ? m_aiIDCounts[iStepIndex] : 0;
}

// Works on loaded steps only: after a parse alone the result is -1, even though the number of
// steps is known.
int QLMFileStepTable::FindStepIndex(int iStep) const {
  if (!HasSteps()) return -1;
  QLIntArray aiNumbers;
  m_steps.GetNumbers(&aiNumbers);
  return QLMCommon::FindStepIndex(iStep, aiNumbers.GetData(), aiNumbers.GetNumItems());
}

// Old steps are dropped first, so a failure leaves an empty table rather than the previous one.
// The parse counts are freed because they describe the file, not the new steps.
bool QLMFileStepTable::Allocate(int n) {
  m_steps.Clear();
  if (n < 0 || !m_steps.MakeNumbered(n)) {
    m_steps.Clear();
    m_iNumSteps = 0;
    return false;
  }
  m_iNumSteps = n;
  m_aiIDCounts.Free();
  return true;
}

// Counts the IDs of each step without storing them. One step is open from the start, and %STEP
// opens another only after an ID line has been seen: "%STEP 1", "10, 11", "%STEP 2", "12" gives
// the counts 2 and 1. IDs with no %STEP at all form a single step. Directives other than the three
// step ones go to onDirective, and a false from it ends the parse.
bool QLMFileStepTable::ParseAscii(
    const std::function<bool(const QLString& sWord, QLString& sLine)>& onDirective,
    const char* pszTooManySteps) {
  QLMParser* pParser = m_pOwner->m_pParser;
  std::vector<QLint64> aiCounts(1, 0);
  bool bIDSeen = false;
  QLString sLine = pParser->ReadLine();
  while (!sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STEP") {
        if (bIDSeen) {
          if (aiCounts.size() >= static_cast<size_t>(kMaxAsciiSteps))
            return m_pOwner->SetParseError(pszTooManySteps);
          aiCounts.push_back(0);
        }
      } else if (sWord != "%STEPNAME" && sWord != "%STEPTIME" && !onDirective(sWord, sLine)) {
        return false;
      }
    } else {
      const QLint64 n = QLMBlock::CountCommaSeparatedIDs(sLine);
      if (n < 0)
        return m_pOwner->SetParseError(QLString::Formatted(
            "An ID range makes the block's ID lists longer than %lld IDs.",
            static_cast<long long>(QLM_MAX_RANGE_IDS)));
      aiCounts.back() += n;
      // The sum is kept in 64 bits and tested after each line, because the counts are stored as
      // int below.
      if (aiCounts.back() > 0x7fffffffLL)
        return m_pOwner->SetParseError("Too many IDs in one step of the block.");
      bIDSeen = true;
    }
    sLine = pParser->ReadLine();
  }
  if (QLMLineStartsWith(sLine, '*')) pParser->UnreadLine();
  const int n = static_cast<int>(aiCounts.size());
  if (!m_aiIDCounts.Alloc(n, -1, true)) return m_pOwner->SetBlockError("Error Allocation memory");
  for (int i = 0; i < n; ++i) m_aiIDCounts[i] = static_cast<int>(aiCounts[static_cast<size_t>(i)]);
  m_iNumSteps = n;
  // Steps from an earlier read would otherwise keep answering GetIDCount in place of the new
  // counts.
  m_steps.Clear();
  return true;
}

// Takes over only the number of steps, and only after both size checks pass. The ID counts lie
// inside the step records, so ReadBinary fills them in.
bool QLMFileStepTable::ParseBinary(int iDataLength, QLint iNumSteps) {
  if (!m_pOwner->SkipToBlockEnd(iDataLength, static_cast<QLint64>(iNumSteps) * kStepRecordSize)) return false;
  if (!m_pOwner->CheckSectionCount(iNumSteps, kStepRecordSize, "steps")) return false;
  m_iNumSteps = iNumSteps;
  m_aiIDCounts.Free();
  m_steps.Clear();
  return true;
}

// Does not seek: the parser must already stand at the start of the block's content, and a parse
// must have set the number of steps.
bool QLMFileStepTable::Read() {
  if (m_pOwner->m_pParser->IsAsciiFile()) return ReadAscii();
  if (!m_pOwner->SkipHeader()) return m_pOwner->SetParseError("Error skipping header");
  return ReadBinary();
}

bool QLMFileStepTable::ReadAscii() {
  if (!m_steps.MakeNumbered(m_iNumSteps)) {
    m_steps.Clear();
    return m_pOwner->SetBlockError("Error allocating memory");
  }
  // Applies to a file whose first IDs come without a %STEP line; such a line sets the time back to
  // undefined.
  if (m_iNumSteps > 0) m_steps.At(0)->fTime = 0.0f;
  QLMParser* pParser = m_pOwner->m_pParser;
  int iIndex = 0;
  bool bIDSeen = false;
  bool bOk = true;
  QLString sLine = pParser->ReadLine();
  while (bOk && !sLine.IsEmpty() && !QLMLineStartsWith(sLine, '*')) {
    QLMResultStep* pStep = iIndex < m_steps.Size() ? m_steps.At(iIndex) : nullptr;
    if (QLMLineStartsWith(sLine, '%')) {
      const QLString sWord = sLine.GetFirstWord();
      if (sWord == "%STEP") {
        // Same rule as in ParseAscii: a %STEP before any ID line renumbers the first step instead
        // of moving on.
        if (bIDSeen) ++iIndex;
        pStep = iIndex < m_steps.Size() ? m_steps.At(iIndex) : nullptr;
        if (!pStep) {
          bOk = m_pOwner->SetParseError("More steps found than the parse pass counted.");
          break;
        }
      }
      QLMApplyStepDirective(sWord, sLine, pStep);
    } else {
      bIDSeen = true;
      // ReadIDList takes its lines from the parser itself, so the line just read has to be given
      // back first.
      pParser->UnreadLine();
      if (!pStep) {
        bOk = m_pOwner->SetParseError("More steps found than the parse pass counted.");
        break;
      }
      bOk = m_pOwner->ReadIDList(&pStep->aiResultBlockIDs);
      if (!bOk) break;
    }
    sLine = pParser->ReadLine();
  }
  if (bOk && QLMLineStartsWith(sLine, '*')) pParser->UnreadLine();
  // Each list must have exactly the length counted by the parse. Any mismatch fails the read, and
  // the steps are cleared so that no half-filled table remains.
  for (int i = 0; bOk && i < m_steps.Size(); ++i)
    if (i >= m_aiIDCounts.GetNumItems() ||
        m_steps.At(i)->aiResultBlockIDs.GetNumItems() != m_aiIDCounts[i])
      bOk = m_pOwner->SetParseError("ReadCommaSeparatedData: Internal error. To many values found.");
  if (!bOk) m_steps.Clear();
  return bOk;
}

bool QLMFileStepTable::ReadBinary() {
  const char* const kReadError = "Error reading data section of a block into memory";
  QLMParser* pParser = m_pOwner->m_pParser;
  QLMSectionGuard guard(pParser);
  if (!m_pOwner->LoadSection(m_iNumSteps, kStepRecordSize, kReadError)) return false;
  if (!m_steps.MakeNumbered(m_iNumSteps) || !m_aiIDCounts.Alloc(m_iNumSteps, -1, true)) {
    m_steps.Clear();
    return m_pOwner->SetBlockError("Error allocating memory");
  }
  for (int i = 0; i < m_iNumSteps; ++i) {
    QLMResultStep* p = m_steps.At(i);
    const int iMark = pParser->GetFailureCount();
    p->iStepNumber = pParser->ReadInt();
    p->sName = pParser->ReadString();
    p->fTime = pParser->ReadFloat();
    const QLint n = pParser->ReadInt();
    // The count comes from the file, so it is checked for sign and against the bytes of the
    // section before memory is allocated for it. The failure test comes first because n means
    // nothing after a failed read.
    bool bOk = pParser->GetFailureCount() == iMark && n >= 0 && m_pOwner->CheckSectionBytes(n, 4);
    if (bOk && n > 0) {
      if (!p->aiResultBlockIDs.Alloc(n, -1, true)) {
        m_steps.Clear();
        return m_pOwner->SetBlockError("Error allocating memory");
      }
      bOk = pParser->ReadInts(p->aiResultBlockIDs.GetDataMutable(), n);
    }
    if (!bOk) {
      m_steps.Clear();
      return m_pOwner->SetParseError(kReadError);
    }
    m_aiIDCounts[i] = n;
  }
  pParser->EndReadDataSection();
  return true;
}

// Stops at the first ID that has no block of type iType. Without a parser or loaded steps there is
// nothing to check and the result is true, so call it after the steps are read.
bool QLMFileStepTable::CheckReferences(int iType, const char* pszWhat) const {
  QLMParser* pParser = m_pOwner->m_pParser;
  if (!pParser || !HasSteps()) return true;
  for (int i = 0; i < m_steps.Size(); ++i) {
    const QLMResultStep* p = m_steps.At(i);
    for (int k = 0; k < p->aiResultBlockIDs.GetNumItems(); ++k)
      if (!pParser->GetBlockByID(iType, p->aiResultBlockIDs[k]))
        return m_pOwner->SetBlockError(QLString::Formatted(
            "%s with ID = %d not found in file. Referenced in step %d", pszWhat,
            p->aiResultBlockIDs[k], p->iStepNumber));
  }
  return true;
}

// The size of what WriteSteps puts out in binary form, summed in 64 bits. Two steps with 3 and 0
// IDs and state IDs need 2 * kStepRecordSize + 8 + 12 bytes.
QLint64 QLMFileStepTable::BinaryBytes(const QLMOwnedList<QLMResultStep>& steps, bool bWithStateIDs) {
  QLint64 n = 0;
  for (int i = 0; i < steps.Size(); ++i)
    n += kStepRecordSize + (bWithStateIDs ? 4 : 0) + 4 * static_cast<QLint64>(steps.At(i)->aiResultBlockIDs.GetNumItems());
  return n;
}

// With bWithStateIDs, the binary form has one more integer between the ID count and the IDs.
// ReadBinary does not expect it, so blocks read through this table must be written without it. The
// text form has no state ID in either case.
void QLMFileStepTable::WriteSteps(QLMBlock* pBlock, const QLMOwnedList<QLMResultStep>& steps, bool bWithStateIDs) {
  QLMParser* pParser = pBlock->m_pParser;
  for (int i = 0; i < steps.Size(); ++i) {
    const QLMResultStep& step = *steps.At(i);
    const QLIntArray& aiIDs = step.aiResultBlockIDs;
    if (pParser->IsAsciiFile()) {
      pParser->WriteLineFormatted("%%STEP %d", step.iStepNumber);
      // Name and time can be left out because %STEP clears both on reading: they come back as
      // blank and undefined.
      if (!step.sName.IsBlank()) pParser->WriteLineFormatted("%%STEPNAME \"%s\"", ~step.sName);
      if (!QLIsUndefined(step.fTime)) pParser->WriteLineFormatted("%%STEPTIME %g", step.fTime);
      if (aiIDs.GetNumItems() > 0) pBlock->WriteIDList(aiIDs);
      continue;
    }
    pParser->WriteInt(step.iStepNumber);
    pParser->WriteName80(step.sName);
    pParser->WriteFloat(step.fTime);
    pParser->WriteInt(aiIDs.GetNumItems());
    if (bWithStateIDs) pParser->WriteInt(step.iStateID);
    pParser->WriteInts(aiIDs.GetData(), aiIDs.GetNumItems());
  }
}

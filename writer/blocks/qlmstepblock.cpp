#include "writer/blocks/qlmstepblock.h"

#include "writer/blocks/qlmcommon.h"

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

void QLMStepBlockBase::GetStepNumbers(QLIntArray* paiStepNumbers) const {
  QLASSERT(paiStepNumbers);
  if (!paiStepNumbers) return;
  for (int i = 0; i < GetNumSteps(); ++i) paiStepNumbers->Append(GetStepBaseConst(i)->iStepNumber);
}

int QLMStepBlockBase::GetStepIndex(int iStep) const {
  const int n = GetNumSteps();
  if (n <= 0 || iStep < 0) return -1;
  QLIntArray aiNumbers;
  if (!aiNumbers.Alloc(n, -1, true)) return -1;
  for (int i = 0; i < n; ++i) aiNumbers[i] = GetStepBaseConst(i)->iStepNumber;
  return QLMCommon::FindStepIndex(iStep, aiNumbers.GetData(), n);
}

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
  m_pStep = (i >= 0 && !m_abVisited[static_cast<size_t>(i)]) ? m_pBlock->GetStepBase(i) : nullptr;
  if (i >= 0) m_abVisited[static_cast<size_t>(i)] = true;
}

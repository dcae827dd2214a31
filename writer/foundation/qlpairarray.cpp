#include "writer/foundation/qlpairarray.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

// ---- QLIntStringArray --------------------------------------------------------------------

void QLIntStringArray::check_in_step() const {
  QLASSERT(m_aiInts.GetNumItems() == m_asStrings.GetNumItems());
  QLASSERT(m_aiInts.GetNumAllocated() == m_asStrings.GetNumAllocated());
}

namespace {
// After a member failed to follow the other: bring both to the same slots and count again
// (the text member's storage is the reference), or empty both when even that fails.
void resync(QLIntArray& ai, QLStringArray& as, int iNumItems) {
  if (ai.GetNumAllocated() != as.GetNumAllocated()) {
    const bool bOk = as.GetNumAllocated() > 0
                         ? ai.Resize(as.GetNumAllocated(), ai.GetStoredGrowStep(), false)
                         : (ai.Free(), true);
    if (!bOk) {
      ai.Free();
      as.Free();
      return;
    }
  }
  const int n = std::min({iNumItems, ai.GetNumAllocated(), as.GetNumAllocated()});
  ai.SetNumItems(n);
  as.SetNumItems(n);
}
}  // namespace

QLIntStringArray& QLIntStringArray::operator=(const QLIntStringArray& other) {
  QLASSERT(this != &other);
  if (this == &other) return *this;
  m_aiInts = other.m_aiInts;
  m_asStrings.m_iGrowStep = other.m_aiInts.m_iGrowStep;  // both members grow alike
  m_asStrings = other.m_asStrings;
  if (m_aiInts.GetNumAllocated() != m_asStrings.GetNumAllocated())
    resync(m_aiInts, m_asStrings, other.GetNumItems());
  check_in_step();
  return *this;
}

int QLIntStringArray::GetNumItems() const {
  QLASSERT(m_aiInts.GetNumItems() == m_asStrings.GetNumItems());
  return m_aiInts.GetNumItems();
}

int QLIntStringArray::GetNumAllocated() const {
  QLASSERT(m_aiInts.GetNumAllocated() == m_asStrings.GetNumAllocated());
  return m_aiInts.GetNumAllocated();
}

void QLIntStringArray::SetNumItems(int iNumItems) {
  QLASSERT(iNumItems >= 0);
  QLASSERT(iNumItems <= GetNumAllocated());
  m_aiInts.SetNumItems(iNumItems);
  m_asStrings.SetNumItems(iNumItems);
}

bool QLIntStringArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  QLASSERT(iNumItems > 0);
  if (!m_aiInts.Alloc(iNumItems, iGrowStep, bSetNumItems)) {
    m_asStrings.Free();
    return false;
  }
  if (!m_asStrings.Alloc(iNumItems, iGrowStep, bSetNumItems)) {
    m_aiInts.Free();
    m_asStrings.Free();
    return false;
  }
  check_in_step();
  return true;
}

bool QLIntStringArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  QLASSERT((iNewSize > 0) || (iNewSize == -1));
  const int n = GetNumItems();
  if (!m_aiInts.Resize(iNewSize, iGrowStep, bSetNumItems)) return false;
  if (m_aiInts.GetNumAllocated() == 0) {
    m_asStrings.Free();
    m_asStrings.m_iGrowStep = iGrowStep;
    return true;
  }
  if (!m_asStrings.Resize(m_aiInts.GetNumAllocated(), iGrowStep, bSetNumItems)) {
    resync(m_aiInts, m_asStrings, n);
    return false;
  }
  m_asStrings.m_iGrowStep = iGrowStep;
  m_asStrings.SetNumItems(m_aiInts.GetNumItems());
  check_in_step();
  return true;
}

void QLIntStringArray::Free() {
  m_aiInts.Free();
  m_asStrings.Free();
}

int QLIntStringArray::Remove(int iStartIndex, int iNumItems) {
  if (iNumItems == -1) iNumItems = GetNumItems() - iStartIndex;
  QLASSERT(iStartIndex >= 0);
  QLASSERT(iNumItems >= 0);
  QLASSERT(iStartIndex + iNumItems <= GetNumItems());
  m_aiInts.Remove(iStartIndex, iNumItems);
  m_asStrings.Remove(iStartIndex, iNumItems);
  check_in_step();
  return GetNumItems();
}

void QLIntStringArray::Get(int iIndex, int* piValue, QLString* psValue) const {
  QLASSERT(iIndex >= 0 && iIndex < GetNumItems());
  if (iIndex < 0 || iIndex >= GetNumItems()) return;
  if (piValue) *piValue = m_aiInts[iIndex];
  if (psValue) *psValue = m_asStrings[iIndex];
}

void QLIntStringArray::Set(int iIndex, int iValue, const QLString& sValue) {
  QLASSERT(iIndex >= 0 && iIndex < GetNumItems());
  m_aiInts.Set(iIndex, iValue);
  m_asStrings.Set(iIndex, sValue);
}

const QLIntArray& QLIntStringArray::GetInts(QLIntArray* paiValues) const {
  if (paiValues && paiValues != &m_aiInts) {
    if (GetNumItems() == 0) {
      paiValues->Free();
    } else {
      *paiValues = m_aiInts;
    }
  }
  return m_aiInts;
}

const QLStringArray& QLIntStringArray::GetStrings(QLStringArray* pasValues) const {
  if (pasValues && pasValues != &m_asStrings) {
    if (GetNumItems() == 0) {
      pasValues->Free();
    } else {
      *pasValues = m_asStrings;
    }
  }
  return m_asStrings;
}

bool QLIntStringArray::Add(int iValue, const QLString& sValue) {
  QLASSERT(GetNumItems() < GetNumAllocated());
  if (GetNumItems() >= GetNumAllocated()) return false;
  return m_aiInts.Add(iValue) && m_asStrings.Add(sValue);
}

bool QLIntStringArray::Append(int iValue, const QLString& sValue) {
  const int n = GetNumItems();
  if (!m_aiInts.Append(iValue)) return false;
  if (!m_asStrings.Append(sValue)) {
    resync(m_aiInts, m_asStrings, n);
    return false;
  }
  check_in_step();
  return true;
}

bool QLIntStringArray::Insert(int iIndex, int iValue, const QLString& sValue) {
  const int n = GetNumItems();
  if (!m_aiInts.Insert(iIndex, iValue)) return false;
  if (!m_asStrings.Insert(iIndex, sValue)) {
    m_aiInts.Remove(iIndex, 1);
    resync(m_aiInts, m_asStrings, n);
    return false;
  }
  check_in_step();
  return true;
}

bool QLIntStringArray::Append(const QLIntArray& aiValues, const QLStringArray& asValues) {
  QLASSERT(aiValues.GetNumItems() == asValues.GetNumItems());
  if (aiValues.GetNumItems() != asValues.GetNumItems()) return false;
  if (aiValues.GetNumItems() == 0) return true;
  const int n = GetNumItems();
  if (!m_aiInts.Append(aiValues)) return false;
  if (!m_asStrings.Append(asValues)) {
    resync(m_aiInts, m_asStrings, n);
    return false;
  }
  check_in_step();
  return true;
}

bool QLIntStringArray::Append(const QLIntStringArray& other) {
  if (&other == this) {
    const QLIntStringArray copy(other);
    return Append(copy.m_aiInts, copy.m_asStrings);
  }
  return Append(other.m_aiInts, other.m_asStrings);
}

void QLIntStringArray::ShiftIn(int iValue, const QLString& sValue) {
  m_aiInts.ShiftIn(iValue);
  m_asStrings.ShiftIn(sValue);
}

bool QLIntStringArray::InsertSortedUnique(int iValue, const QLString& sValue) {
  const int n = GetNumItems();
  bool bAdded = false;
  int iIndex = -1;
  if (!m_aiInts.InsertSortedUnique(iValue, &bAdded, &iIndex) || !bAdded) {
    if (m_aiInts.GetNumAllocated() != m_asStrings.GetNumAllocated())
      resync(m_aiInts, m_asStrings, n);
    return false;
  }
  if (!m_asStrings.Insert(iIndex, sValue)) {
    m_aiInts.Remove(iIndex, 1);
    resync(m_aiInts, m_asStrings, n);
    return false;
  }
  check_in_step();
  return true;
}

bool QLIntStringArray::RemoveValue(int iValue) {
  const int n = GetNumItems();
  int iTargetIdx = 0;
  bool bSkipped = false;
  for (int iSrcIdx = 0; iSrcIdx < n; ++iSrcIdx) {
    if (m_aiInts[iSrcIdx] == iValue) {
      bSkipped = true;
      continue;
    }
    if (bSkipped) {
      QLASSERT(iTargetIdx < iSrcIdx);
      m_aiInts[iTargetIdx] = m_aiInts[iSrcIdx];
      m_asStrings[iTargetIdx] = m_asStrings[iSrcIdx];
    }
    ++iTargetIdx;
  }
  m_aiInts.SetNumItems(iTargetIdx);
  m_asStrings.SetNumItems(iTargetIdx);
  return iTargetIdx != n;
}

bool QLIntStringArray::RemoveValues(const QLIntArray& aiValues) {
  bool bAny = false;
  for (int i = 0; i < aiValues.GetNumItems(); ++i)
    if (RemoveValue(aiValues[i])) bAny = true;
  return bAny;
}

bool QLIntStringArray::SortByInts(bool bSkipIfSorted) {
  if (GetNumItems() == 0) return true;
  if (bSkipIfSorted && IsSortedByInts()) return true;
  int* piIdx = m_aiInts.GetSortedIndices(true);
  if (!piIdx) return false;
  const bool bOk = Reorder(piIdx);
  delete[] piIdx;
  return bOk;
}

bool QLIntStringArray::SortByStrings(bool bSkipIfSorted) {
  if (GetNumItems() == 0) return true;
  if (bSkipIfSorted && IsSortedByStrings()) return true;
  int* piIdx = m_asStrings.GetSortedIndices(true);
  if (!piIdx) return false;
  const bool bOk = Reorder(piIdx);
  delete[] piIdx;
  return bOk;
}

bool QLIntStringArray::Reorder(const int* piIndices) {
  const int iSlots = GetNumAllocated();
  const int n = GetNumItems();
  if (iSlots < 1 || !piIndices) return false;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const int k = piIndices[i];
    if (k < 0 || k >= n || seen[static_cast<size_t>(k)]) return false;  // not a permutation
    seen[static_cast<size_t>(k)] = true;
  }
  int* piNew = new (std::nothrow) int[static_cast<size_t>(iSlots)];
  QLString* psNew = new (std::nothrow) QLString[static_cast<size_t>(iSlots)];
  if (!piNew || !psNew) {
    delete[] piNew;
    delete[] psNew;
    return false;
  }
  for (int i = 0; i < n; ++i) {
    piNew[i] = m_aiInts[piIndices[i]];
    psNew[i] = m_asStrings[piIndices[i]];
  }
  m_aiInts.Attach(piNew, iSlots);
  m_asStrings.Attach(psNew, iSlots);
  SetNumItems(n);
  return true;
}

int QLIntStringArray::FindInt(int iValue, int iStartIndex) const {
  if (GetNumItems() == 0) return -1;
  return m_aiInts.Find(iValue, iStartIndex, true);
}

// ---- QLResultIDArray ---------------------------------------------------------------------

void QLResultIDArray::check_in_step() const {
  QLASSERT(m_aiResultIDs.GetNumItems() == m_aiSectionIDs.GetNumItems());
  QLASSERT(m_aiResultIDs.GetNumAllocated() == m_aiSectionIDs.GetNumAllocated());
}

QLResultIDArray& QLResultIDArray::operator=(const QLResultIDArray& other) {
  QLASSERT(this != &other);
  if (this == &other) return *this;
  m_aiResultIDs = other.m_aiResultIDs;
  m_aiSectionIDs = other.m_aiSectionIDs;
  return *this;
}

int QLResultIDArray::GetNumItems() const {
  QLASSERT(m_aiResultIDs.GetNumItems() == m_aiSectionIDs.GetNumItems());
  return std::min(m_aiResultIDs.GetNumItems(), m_aiSectionIDs.GetNumItems());
}

int QLResultIDArray::GetNumAllocated() const {
  QLASSERT(m_aiResultIDs.GetNumAllocated() == m_aiSectionIDs.GetNumAllocated());
  return m_aiResultIDs.GetNumAllocated();
}

void QLResultIDArray::SetNumItems(int iNumItems) {
  m_aiResultIDs.SetNumItems(iNumItems);
  m_aiSectionIDs.SetNumItems(iNumItems);
}

bool QLResultIDArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  if (!m_aiResultIDs.Alloc(iNumItems, iGrowStep, bSetNumItems)) {
    m_aiSectionIDs.Free();
    return false;
  }
  if (!m_aiSectionIDs.Alloc(iNumItems, iGrowStep, bSetNumItems)) {
    m_aiResultIDs.Free();
    return false;
  }
  return true;
}

bool QLResultIDArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  const int iOldSlots = m_aiSectionIDs.GetNumAllocated();
  const int n = GetNumItems();
  if (!m_aiResultIDs.Resize(iNewSize, iGrowStep, bSetNumItems)) return false;
  if (!m_aiSectionIDs.Resize(iNewSize, iGrowStep, bSetNumItems)) {
    if (iOldSlots > 0 ? !m_aiResultIDs.Resize(iOldSlots, iGrowStep, false)
                      : (m_aiResultIDs.Free(), false)) {
      m_aiResultIDs.Free();
      m_aiSectionIDs.Free();
    } else {
      SetNumItems(std::min(n, m_aiResultIDs.GetNumAllocated()));
    }
    return false;
  }
  return true;
}

void QLResultIDArray::Free() {
  m_aiResultIDs.Free();
  m_aiSectionIDs.Free();
}

int QLResultIDArray::Remove(int iStartIndex, int iNumItems) {
  if (iNumItems == -1) iNumItems = GetNumItems() - iStartIndex;
  QLASSERT(iStartIndex >= 0);
  QLASSERT(iNumItems >= 0);
  QLASSERT(iStartIndex + iNumItems <= GetNumItems());
  m_aiResultIDs.Remove(iStartIndex, iNumItems);
  m_aiSectionIDs.Remove(iStartIndex, iNumItems);
  return GetNumItems();
}

QLResultID QLResultIDArray::Get(int iIndex) const {
  QLASSERT(iIndex >= 0);
  QLASSERT(iIndex < GetNumItems());
  return QLResultID(m_aiResultIDs[iIndex], m_aiSectionIDs[iIndex]);
}

void QLResultIDArray::Set(int iIndex, const QLResultID& id) {
  QLASSERT(iIndex >= 0);
  QLASSERT(iIndex < GetNumItems());
  m_aiResultIDs.Set(iIndex, id.iID);
  m_aiSectionIDs.Set(iIndex, id.iSectionID);
}

bool QLResultIDArray::Add(const QLResultID& id) {
  QLASSERT(GetNumItems() < GetNumAllocated());
  if (GetNumItems() >= GetNumAllocated()) return false;
  return m_aiResultIDs.Add(id.iID) && m_aiSectionIDs.Add(id.iSectionID);
}

bool QLResultIDArray::Append(const QLResultID& id) {
  const int n = GetNumItems();
  if (!m_aiResultIDs.Append(id.iID)) return false;
  if (!m_aiSectionIDs.Append(id.iSectionID)) {
    m_aiResultIDs.SetNumItems(n);
    if (m_aiResultIDs.GetNumAllocated() != m_aiSectionIDs.GetNumAllocated() &&
        !m_aiResultIDs.Resize(m_aiSectionIDs.GetNumAllocated(), m_aiResultIDs.GetStoredGrowStep(),
                              false))
      Free();
    return false;
  }
  check_in_step();
  return true;
}

int QLResultIDArray::Find(const QLResultID& id, int iStartIndex) const {
  const int n = GetNumItems();
  if (n == 0 || iStartIndex < 0) return -1;
  for (int i = iStartIndex; i < n; ++i)
    if (m_aiResultIDs[i] == id.iID && m_aiSectionIDs[i] == id.iSectionID) return i;
  return -1;
}

void QLResultIDArray::AddUnique(const QLResultID& id, bool* pbAdded) {
  bool bAdded = false;
  if (Find(id, 0) < 0) bAdded = Add(id);
  if (pbAdded) *pbAdded = bAdded;
}

void QLResultIDArray::AddUnique(const QLResultIDArray& other, bool* pbAnyAdded) {
  if (&other == this) return;  // every item is present already
  for (int i = 0; i < other.GetNumItems(); ++i) {
    bool bAdded = false;
    AddUnique(other.Get(i), &bAdded);
    if (pbAnyAdded) *pbAnyAdded = *pbAnyAdded || bAdded;
  }
}

bool QLResultIDArray::AppendUnique(const QLResultID& id, bool* pbAdded) {
  if (Find(id, 0) >= 0) {
    if (pbAdded) *pbAdded = false;
    return true;
  }
  if (pbAdded) *pbAdded = true;
  return Append(id);
}

bool QLResultIDArray::AppendUnique(const QLResultIDArray& other, bool* pbAnyAdded) {
  if (&other == this) return true;
  for (int i = 0; i < other.GetNumItems(); ++i) {
    bool bAdded = false;
    AppendUnique(other.Get(i), &bAdded);
    if (pbAnyAdded) *pbAnyAdded = *pbAnyAdded || bAdded;
  }
  return true;
}

void QLResultIDArray::RemoveUndefined() {
  const int n = GetNumItems();
  int iKept = 0;
  for (int i = 0; i < n; ++i) {
    if (m_aiResultIDs[i] < 0) continue;
    m_aiResultIDs[iKept] = m_aiResultIDs[i];
    m_aiSectionIDs[iKept] = m_aiSectionIDs[i];
    ++iKept;
  }
  SetNumItems(iKept);
}

// Result identifiers ascending, section identifiers ascending among equal result
// identifiers. Pairs that compare equal are identical, so one lexicographic sort gives the
// order that an index sort followed by exchange passes gives.
void QLResultIDArray::Sort(bool bSkipIfSorted) {
  const int n = GetNumItems();
  if (n == 0 || (bSkipIfSorted && IsSorted())) return;
  std::pair<int, int>* pPairs = new (std::nothrow) std::pair<int, int>[static_cast<size_t>(n)];
  if (!pPairs) return;
  for (int i = 0; i < n; ++i) pPairs[i] = {m_aiResultIDs[i], m_aiSectionIDs[i]};
  std::sort(pPairs, pPairs + n);
  QLIntArray aiResult, aiSection;
  if (!aiResult.Alloc(n, -1, true) || !aiSection.Alloc(n, -1, true)) {
    delete[] pPairs;
    return;
  }
  for (int i = 0; i < n; ++i) {
    aiResult[i] = pPairs[i].first;
    aiSection[i] = pPairs[i].second;
  }
  delete[] pPairs;
  m_aiResultIDs = aiResult;
  m_aiSectionIDs = aiSection;
}

bool QLResultIDArray::IsSorted() const {
  const int n = GetNumItems();
  for (int i = 1; i < n; ++i) {
    const int r0 = m_aiResultIDs[i - 1], r1 = m_aiResultIDs[i];
    if (r1 < r0 || (r1 == r0 && m_aiSectionIDs[i] < m_aiSectionIDs[i - 1])) return false;
  }
  return true;
}

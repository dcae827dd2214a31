/*
 * Implements the int array on top of the QLArrayImpl helpers: element access, searching, sorting,
 * sums and set operations. The methods work on m_piData together with the inherited count, and the
 * NoGrow methods expect capacity to be reserved beforehand. The InsertSorted family and
 * BinarySearch need ascending items, which they do not check; AddUnique and the removal methods
 * accept any order and keep it. Bulk set operations work against sorted copies or a lookup, with a
 * plain loop as the fallback where a copy cannot be allocated. Arithmetic that may overflow is
 * done in unsigned, so it wraps.
 */
#include "writer/foundation/qlintarray.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "writer/foundation/qlintindex.h"
#include "writer/foundation/qlsort.h"

namespace {
// Reached only through an index outside the items (a broken precondition), so that such an
// access never leaves the storage.
int g_iOutsideItem = 0;

// An ascending, duplicate-free copy of n values; null when the memory cannot be had.
int* sorted_unique_copy(const int* p, int n, int* piCount) {
  *piCount = 0;
  // Null therefore means either no values or no memory. A caller that can meet an empty array has
  // to tell the two apart, as AddUnique does. The caller deletes a non-null result with delete[].
  if (n <= 0) return nullptr;
  int* q = new (std::nothrow) int[static_cast<size_t>(n)];
  if (!q) return nullptr;
  std::memcpy(q, p, sizeof(int) * static_cast<size_t>(n));
  std::sort(q, q + n);
  *piCount = static_cast<int>(std::unique(q, q + n) - q);
  return q;
}

// With n equal to 0 the range is empty and the answer is false, even for a null pointer; AddUnique
// relies on this when the array starts empty.
bool contains_sorted(const int* p, int n, int v) { return std::binary_search(p, p + n, v); }
}  // namespace

int& QLIntArray::item(int iIndex) const {
  if (!QLArrayImpl::valid_index(*this, iIndex)) {
    // Reset on each bad access, so that a value written through an earlier bad index is not read
    // back through a later one.
    g_iOutsideItem = 0;
    return g_iOutsideItem;
  }
  return m_piData[iIndex];
}

QLIntArray& QLIntArray::operator=(const QLIntArray& other) {
  QLArrayImpl::Assign(*this, m_piData, other, other.m_piData, true);
  return *this;
}

bool QLIntArray::operator==(const QLIntArray& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_piData[i] != other.m_piData[i]) return false;
  return true;
}

bool QLIntArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_piData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLIntArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_piData, iNewSize, iGrowStep, bSetNumItems);
}
void QLIntArray::Free() { QLArrayImpl::Free(*this, m_piData); }

bool QLIntArray::Add(const QLIntArray& aiValues) {
  // Add expects the room to be reserved already; Append is the form for an array that may have to
  // grow.
  QLASSERT((m_iNumItems + aiValues.GetNumItems()) <= m_iNumAllocated);
  return QLArrayImpl::AddBuffer(*this, m_piData, aiValues.m_piData, aiValues.m_iNumItems);
}

bool QLIntArray::Append(const QLIntArray& aiValues) {
  return QLArrayImpl::AppendBuffer(*this, m_piData, aiValues.m_piData, aiValues.m_iNumItems);
}

bool QLIntArray::Insert(int iStartIndex, const QLIntArray& aiValues) {
  return QLArrayImpl::InsertBuffer(*this, m_piData, iStartIndex, aiValues.m_piData,
                                   aiValues.m_iNumItems);
}

void QLIntArray::SetRange(int iStartIndex, int iNumItems, int iValue) {
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return;
  std::fill(m_piData + iStartIndex, m_piData + iStartIndex + iNumItems, iValue);
}

// A count of -1 means up to the end of the source: 10 items from index 4 gives 6. An empty source
// is refused, since no start index is valid in it.
bool QLIntArray::SetValues(const QLIntArray& aiValues, int iNumItemsToCopy, int iStartDstIndex,
                           int iStartSrcIndex) {
  const int n = aiValues.m_iNumItems;
  QLASSERT(iStartSrcIndex >= 0 && iStartSrcIndex < n);
  QLASSERT(iStartDstIndex >= 0);
  if (iStartSrcIndex < 0 || iStartSrcIndex >= n || iStartDstIndex < 0) return false;
  if (iNumItemsToCopy == -1) iNumItemsToCopy = n - iStartSrcIndex;
  QLASSERT(iNumItemsToCopy >= 0 && iNumItemsToCopy <= n - iStartSrcIndex);
  // Comparing with n - iStartSrcIndex, and not start + count with n, avoids an overflow for a very
  // large count.
  if (iNumItemsToCopy < 0 || iNumItemsToCopy > n - iStartSrcIndex) return false;
  return SetValues(aiValues.m_piData + iStartSrcIndex, iNumItemsToCopy, iStartDstIndex);
}

// Adding in unsigned makes INT_MAX plus 1 wrap to INT_MIN; the same sum in signed ints would be
// undefined behaviour.
void QLIntArray::AddToAll(int iValue) {
  if (iValue == 0) return;
  for (int i = 0; i < m_iNumItems; ++i)
    m_piData[i] =
        static_cast<int>(static_cast<unsigned>(m_piData[i]) + static_cast<unsigned>(iValue));
}

// Compares neighbours, so equal values must be adjacent: 3, 1, 3 is sorted and becomes 1, 3. With
// bIsSorted wrongly true, 1, 2, 1 would stay as it is. True means the work was done, not that
// something was removed; an empty array returns false.
bool QLIntArray::Unique(bool bIsSorted) {
  if (m_iNumItems <= 0) return false;
  if (!bIsSorted) Sort(true);
  QLIntArray tmp;
  // Room for the full count up front, as the Add calls below expect reserved capacity.
  if (!tmp.Alloc(m_iNumItems, -1, false)) return false;
  tmp.Add(m_piData[0]);
  for (int i = 1; i < m_iNumItems; ++i)
    if (m_piData[i] != m_piData[i - 1]) tmp.Add(m_piData[i]);
  if (tmp.m_iNumItems != m_iNumItems) *this = tmp;
  return true;
}

void QLIntArray::Sort(bool bSkipIfSorted) {
  if (m_iNumItems <= 0) return;
  if (bSkipIfSorted && IsSorted()) return;
  QLSortInts(m_piData, m_iNumItems);
}

bool QLIntArray::IsSorted() const { return QLIsSorted(m_piData, m_iNumItems, nullptr); }

// Returns the order and leaves the items where they are. The caller owns the result and releases
// it with delete[]; null means an empty array or no memory. bCheckSorted trades one pass over the
// items for the chance to skip the sort.
int* QLIntArray::GetSortedIndices(bool bCheckSorted) const {
  QLASSERT(m_piData);
  if (!m_piData || m_iNumItems <= 0) return nullptr;
  int* piIndices = new (std::nothrow) int[static_cast<size_t>(m_iNumItems)];
  if (!piIndices) return nullptr;
  if (bCheckSorted && IsSorted()) {
    QLSetIdentityIndices(piIndices, m_iNumItems);
  } else {
    QLSortIndices(m_piData, piIndices, m_iNumItems);
  }
  return piIndices;
}

int QLIntArray::Find(int iValue, int iStartIndex, bool bForward) const {
  if (!m_piData || m_iNumItems <= 0) return -1;
  // -1 stands for the last item, the natural start of a backward search. Combined with bForward it
  // examines that one item only.
  if (iStartIndex == -1) iStartIndex = m_iNumItems - 1;
  QLASSERT(iStartIndex >= 0 && iStartIndex < m_iNumItems);
  if (iStartIndex < 0 || iStartIndex >= m_iNumItems) return -1;
  if (bForward) {
    for (int i = iStartIndex; i < m_iNumItems; ++i)
      if (m_piData[i] == iValue) return i;
  } else {
    for (int i = iStartIndex; i >= 0; --i)
      if (m_piData[i] == iValue) return i;
  }
  return -1;
}

int QLIntArray::BinarySearch(int iValue, int iStartIndex, int iStopIndex,
                             int* piInsertionIndex) const {
  // An empty array has no valid stop index, so it is answered here: not found, insert at 0.
  if (m_iNumItems <= 0) {
    if (piInsertionIndex) *piInsertionIndex = 0;
    return -1;
  }
  if (iStopIndex == -1) iStopIndex = m_iNumItems - 1;
  QLASSERT(iStartIndex >= 0 && iStartIndex <= iStopIndex && iStopIndex < m_iNumItems);
  // Keeps a bad range inside the storage after the assertion. The start may become the count and
  // the stop -1, both of which describe an empty range.
  iStartIndex = std::clamp(iStartIndex, 0, m_iNumItems);
  iStopIndex = std::clamp(iStopIndex, -1, m_iNumItems - 1);
  return QLBinarySearch(m_piData, iValue, iStartIndex, iStopIndex, piInsertionIndex);
}

// Either output pointer may be null, and both targets stay untouched when the result is false.
bool QLIntArray::GetMinMax(int* piMin, int* piMax, int iStartIndex, int iNumItems) const {
  if (m_iNumItems <= 0) return false;
  QLASSERT(iStartIndex >= 0 && iStartIndex < m_iNumItems);
  if (iStartIndex < 0 || iStartIndex >= m_iNumItems) return false;
  // A negative or too large count means up to the end: start 3 and count 100 on 5 items looks at
  // the last 2.
  if (iNumItems < 0 || iNumItems > m_iNumItems - iStartIndex) iNumItems = m_iNumItems - iStartIndex;
  if (iNumItems < 1) return false;
  const auto mm = std::minmax_element(m_piData + iStartIndex, m_piData + iStartIndex + iNumItems);
  if (piMin) *piMin = *mm.first;
  if (piMax) *piMax = *mm.second;
  return true;
}

int QLIntArray::Sum(int iStartIndex, int iNumItems) const {
  if (m_iNumItems <= 0) return 0;
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return 0;
  unsigned uSum = 0;  // wraps like the int32 sum
  for (int i = iStartIndex; i < iStartIndex + iNumItems; ++i)
    uSum += static_cast<unsigned>(m_piData[i]);
  return static_cast<int>(uSum);
}

float QLIntArray::Average(int iStartIndex, int iNumItems) const {
  if (m_iNumItems <= 0) return 0.0f;
  // Resolved here as well as in Sum because the divisor has to be the number of items really
  // summed, and must not be zero.
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems) || iNumItems == 0) return 0.0f;
  return static_cast<float>(Sum(iStartIndex, iNumItems)) / static_cast<float>(iNumItems);
}

// ---- set operations -------------------------------------------------------------------

bool QLIntArray::AddUniqueNoGrow(int iValue, bool* pbAdded) {
  bool bAdded = false;
  bool bOk = true;
  // A value already present counts as success, so only pbAdded tells an addition from a repeat.
  if (Find(iValue, 0, true) < 0) {
    bOk = Add(iValue);
    bAdded = bOk;
  }
  if (pbAdded) *pbAdded = bAdded;
  return bOk;
}

bool QLIntArray::AddUniqueNoGrow(const QLIntArray& aiValues, bool* pbAnyAdded) {
  if (pbAnyAdded) *pbAnyAdded = false;
  bool bOk = true;
  for (int i = 0; i < aiValues.m_iNumItems; ++i) {
    bool bAdded = false;
    // Goes on after a failure. A false result can therefore come with some of the values added.
    if (!AddUniqueNoGrow(aiValues.m_piData[i], &bAdded)) bOk = false;
    if (bAdded && pbAnyAdded) *pbAnyAdded = true;
  }
  return bOk;
}

bool QLIntArray::AddUnique(int iValue, bool* pbAdded) {
  QLASSERT(!m_bSharedData);
  if (pbAdded) *pbAdded = false;
  if (Find(iValue, 0, true) >= 0) return true;
  if (!Append(iValue)) return false;
  if (pbAdded) *pbAdded = true;
  return true;
}

// Appends, in order, every value of aiValues that the array does not hold yet. For long
// lists the presence test uses sorted copies instead of a linear search per value; the
// values appended and the growth steps are the same.
bool QLIntArray::AddUnique(const QLIntArray& aiValues, bool* pbAnyAdded) {
  QLASSERT(!m_bSharedData);
  if (pbAnyAdded) *pbAnyAdded = false;
  const int m = aiValues.m_iNumItems;
  if (m <= 0) return true;
  if (&aiValues == this) return true;  // every value is already present
  // Estimates the cost of the linear method, in 64 bits since the product can exceed an int. With
  // 60 items, 40 new values give 40 * 100 = 4000 and stay linear, while 41 give 41 * 101 = 4141
  // and take the sorted path.
  const long long lWork = static_cast<long long>(m) * (m_iNumItems + m);
  if (lWork > 4096) {
    int iNumExisting = 0;
    int* piExisting = sorted_unique_copy(m_piData, m_iNumItems, &iNumExisting);
    std::pair<int, int>* pOrder = new (std::nothrow) std::pair<int, int>[static_cast<size_t>(m)];
    bool* pbTake = new (std::nothrow) bool[static_cast<size_t>(m)];
    // A null copy is acceptable only when there was nothing to copy. If an allocation failed,
    // nothing has been changed yet and the linear loop at the end does the work.
    if ((piExisting || m_iNumItems == 0) && pOrder && pbTake) {
      for (int i = 0; i < m; ++i) pOrder[i] = {aiValues.m_piData[i], i};
      // Pairs sort by value and then by index, so each run of equal values starts with its
      // earliest occurrence. With 3 present and 7, 3, 7 to add, the order is (3,1), (7,0), (7,2),
      // and only index 0 is taken.
      std::sort(pOrder, pOrder + m);
      for (int i = 0; i < m; ++i) pbTake[i] = false;
      for (int i = 0; i < m; ++i) {
        const bool bFirst = (i == 0 || pOrder[i].first != pOrder[i - 1].first);
        if (bFirst && !contains_sorted(piExisting, iNumExisting, pOrder[i].first))
          pbTake[pOrder[i].second] = true;
      }
      bool bOk = true;
      // Walks the source in its own order, not the sorted one, so the values are appended in the
      // order they were given.
      for (int i = 0; i < m && bOk; ++i) {
        if (!pbTake[i]) continue;
        if (!Append(aiValues.m_piData[i])) {
          bOk = false;
        } else if (pbAnyAdded) {
          *pbAnyAdded = true;
        }
      }
      delete[] piExisting;
      delete[] pOrder;
      delete[] pbTake;
      return bOk;
    }
    delete[] piExisting;
    delete[] pOrder;
    delete[] pbTake;
  }
  for (int i = 0; i < m; ++i) {
    bool bAdded = false;
    if (!AddUnique(aiValues.m_piData[i], &bAdded)) return false;
    if (bAdded && pbAnyAdded) *pbAnyAdded = true;
  }
  return true;
}

bool QLIntArray::Union(const QLIntArray& aiValues) {
  if (aiValues.m_iNumItems <= 0) return true;
  return AddUnique(aiValues, nullptr);
}

// Needs ascending items. Gives the index at which iValue can be inserted with the order kept,
// which is 0 for an empty array.
int QLIntArray::sorted_position(int iValue, bool* pbFound) const {
  int iIns = 0;
  int iFound = -1;
  if (m_iNumItems > 0) iFound = QLBinarySearch(m_piData, iValue, 0, m_iNumItems - 1, &iIns);
  if (pbFound) *pbFound = iFound >= 0;
  QLASSERT(iIns >= 0);
  QLASSERT(iIns <= m_iNumItems);
  return std::clamp(iIns, 0, m_iNumItems);
}

bool QLIntArray::InsertSortedNoGrow(int iValue) {
  QLASSERT(m_iNumItems < m_iNumAllocated);
  // Tested before the insertion, so Insert always finds a free slot and has no need to enlarge the
  // storage.
  if (m_iNumItems >= m_iNumAllocated) return false;
  return Insert(sorted_position(iValue, nullptr), iValue);
}

bool QLIntArray::InsertSortedNoGrow(const QLIntArray& aiValues) {
  bool bOk = true;
  for (int i = 0; i < aiValues.m_iNumItems; ++i)
    if (!InsertSortedNoGrow(aiValues.m_piData[i])) bOk = false;
  return bOk;
}

bool QLIntArray::InsertSorted(int iValue) {
  return Insert(sorted_position(iValue, nullptr), iValue);
}

bool QLIntArray::InsertSorted(const QLIntArray& aiValues) {
  // Inserting from itself would raise the loop's own end with each insertion and move the items
  // being read, so a copy serves as the source.
  if (&aiValues == this) {
    const QLIntArray copy(aiValues);
    return InsertSorted(copy);
  }
  for (int i = 0; i < aiValues.m_iNumItems; ++i)
    if (!InsertSorted(aiValues.m_piData[i])) return false;
  return true;
}

bool QLIntArray::InsertSortedUniqueNoGrow(int iValue, bool* pbAdded) {
  QLASSERT(m_iNumItems < m_iNumAllocated);
  if (pbAdded) *pbAdded = false;
  bool bFound = false;
  const int iPos = sorted_position(iValue, &bFound);
  // Presence is decided before capacity: past the assertion, a full array still returns true for a
  // value it holds.
  if (bFound) return true;
  if (m_iNumItems >= m_iNumAllocated) return false;
  if (!Insert(iPos, iValue)) return false;
  if (pbAdded) *pbAdded = true;
  return true;
}

bool QLIntArray::InsertSortedUniqueNoGrow(const QLIntArray& aiValues, bool* pbAnyAdded) {
  if (pbAnyAdded) *pbAnyAdded = false;
  bool bOk = true;
  for (int i = 0; i < aiValues.m_iNumItems; ++i) {
    bool bAdded = false;
    if (!InsertSortedUniqueNoGrow(aiValues.m_piData[i], &bAdded)) bOk = false;
    if (bAdded && pbAnyAdded) *pbAnyAdded = true;
  }
  return bOk;
}

// *piIndex is written only when an insertion took place. For a value already present it keeps its
// old content, so read it only if *pbAdded is true.
bool QLIntArray::InsertSortedUnique(int iValue, bool* pbAdded, int* piIndex) {
  QLASSERT(!m_bSharedData);
  if (pbAdded) *pbAdded = false;
  bool bFound = false;
  const int iPos = sorted_position(iValue, &bFound);
  if (bFound) return true;
  if (!Insert(iPos, iValue)) return false;
  if (pbAdded) *pbAdded = true;
  if (piIndex) *piIndex = iPos;
  return true;
}

bool QLIntArray::InsertSortedUnique(const QLIntArray& aiValues, bool* pbAnyAdded) {
  if (pbAnyAdded) *pbAnyAdded = false;
  // Each value is already present, and returning here also avoids searching the array for its own
  // items.
  if (&aiValues == this) return true;
  for (int i = 0; i < aiValues.m_iNumItems; ++i) {
    bool bAdded = false;
    if (!InsertSortedUnique(aiValues.m_piData[i], &bAdded, nullptr)) return false;
    if (bAdded && pbAnyAdded) *pbAnyAdded = true;
  }
  return true;
}

// Compacts in place: iKept never passes i, so no unread item is overwritten. Removing 4 from 4, 7,
// 4, 9 leaves 7, 9 in their order. The storage is kept and only the count drops.
bool QLIntArray::RemoveValue(int iValue) {
  int iKept = 0;
  for (int i = 0; i < m_iNumItems; ++i) {
    if (m_piData[i] == iValue) continue;
    m_piData[iKept++] = m_piData[i];
  }
  const bool bRemoved = iKept != m_iNumItems;
  m_iNumItems = iKept;
  return bRemoved;
}

// Removes every item equal to any value of aiValues, in one pass over the items against a
// sorted copy of the values (the same result as one RemoveValue per value).
bool QLIntArray::RemoveValues(const QLIntArray& aiValues) {
  if (aiValues.m_iNumItems <= 0 || m_iNumItems <= 0) return false;
  int iNum = 0;
  int* piValues = sorted_unique_copy(aiValues.m_piData, aiValues.m_iNumItems, &iNum);
  if (!piValues) {
    // Without memory for the sorted copy, the values are removed one at a time. They are copied
    // first because aiValues may be this array, which each RemoveValue shrinks.
    QLIntArray copy(aiValues);
    bool bAny = false;
    for (int i = 0; i < copy.m_iNumItems; ++i)
      if (RemoveValue(copy.m_piData[i])) bAny = true;
    return bAny;
  }
  int iKept = 0;
  for (int i = 0; i < m_iNumItems; ++i) {
    if (contains_sorted(piValues, iNum, m_piData[i])) continue;
    m_piData[iKept++] = m_piData[i];
  }
  delete[] piValues;
  const bool bRemoved = iKept != m_iNumItems;
  m_iNumItems = iKept;
  return bRemoved;
}

// True regardless of whether an item was removed; call RemoveValues to learn that.
bool QLIntArray::Subtract(const QLIntArray& aiValues) {
  if (aiValues.m_iNumItems > 0) RemoveValues(aiValues);
  return true;
}

// Keeps the order and the repeats of this array: 2, 2, 5 intersected with 2 gives 2, 2. An empty
// argument also releases the storage.
bool QLIntArray::Intersect(const QLIntArray& aiValues) {
  if (aiValues.m_iNumItems <= 0) {
    Free();
    return true;
  }
  QLIntLookup lookup(&aiValues);
  // Built before the first item is moved, so a failure leaves the array as it was.
  if (!lookup.Build()) return false;
  int iKept = 0;
  for (int i = 0; i < m_iNumItems; ++i) {
    if (lookup.Find(m_piData[i]) < 0) continue;
    m_piData[iKept++] = m_piData[i];
  }
  m_iNumItems = iKept;
  return true;
}

// The distinct values in ascending order, in an array of exactly that many slots with the
// automatic grow step.
bool QLIntArray::GetUniqueItems(QLIntArray* paiUniqueItems) const {
  QLASSERT(paiUniqueItems);
  if (!paiUniqueItems) return false;
  if (m_iNumItems <= 0) {
    paiUniqueItems->Free();
    paiUniqueItems->m_iGrowStep = -1;
    return true;
  }
  int n = 0;
  // Collected in a separate buffer before the output is reallocated, so the output may be this
  // array itself.
  int* piUnique = sorted_unique_copy(m_piData, m_iNumItems, &n);
  if (!piUnique) return false;
  const bool bOk = paiUniqueItems->Alloc(n, -1, false) && paiUniqueItems->Add(piUnique, n);
  delete[] piUnique;
  return bOk;
}

// Overwrites the first iNumItems items and never shortens the array: five items of 9 with a count
// of 3 and a start of 10 become 10, 11, 12, 9, 9. A count of 0 succeeds without effect; a negative
// one fails.
bool QLIntArray::SetSequence(int iNumItems, int iStartValue) {
  if (iNumItems <= 0) return iNumItems == 0;
  if (m_iNumAllocated < iNumItems) {
    if (!Resize(iNumItems, m_iGrowStep, false)) return false;
  }
  QLASSERT(m_iNumAllocated >= iNumItems);
  for (int i = 0; i < iNumItems; ++i)
    m_piData[i] = static_cast<int>(static_cast<unsigned>(iStartValue) + static_cast<unsigned>(i));
  m_iNumItems = std::max(m_iNumItems, iNumItems);
  return true;
}

void QLIntArray::GetRange(QLIntArray* paiValues, int iStartIndex, int iNumItems) const {
  QLASSERT(paiValues);
  if (!paiValues) return;
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems) || iNumItems <= 0) {
    // An unusable or empty range clears the output, except when the output is this array, which is
    // then left unchanged.
    if (paiValues != this) paiValues->Free();
    return;
  }
  // Allocating the output first would discard the items to be copied. The nested call has a
  // different output, so it goes no deeper than one level.
  if (paiValues == this) {
    QLIntArray copy;
    GetRange(&copy, iStartIndex, iNumItems);
    *paiValues = copy;
    return;
  }
  if (!paiValues->Alloc(iNumItems, -1, true)) return;
  std::memcpy(paiValues->m_piData, m_piData + iStartIndex,
              sizeof(int) * static_cast<size_t>(iNumItems));
}

void QLIntArray::Swap(int iIndexA, int iIndexB) {
  QLASSERT((iIndexA >= 0) && (iIndexA < m_iNumItems));
  QLASSERT((iIndexB >= 0) && (iIndexB < m_iNumItems));
  if (iIndexA == iIndexB || iIndexA < 0 || iIndexB < 0 || iIndexA >= m_iNumItems ||
      iIndexB >= m_iNumItems)
    return;
  std::swap(m_piData[iIndexA], m_piData[iIndexB]);
}

// The stop index is inclusive, hence the + 1 below, and a negative one means the last item. For 1,
// 2, 3, 4, 5 the range 1 to 3 gives 1, 4, 3, 2, 5.
void QLIntArray::ReverseRange(int iStartIndex, int iStopIndex) {
  if (iStopIndex < 0) iStopIndex = m_iNumItems - 1;
  QLASSERT((iStopIndex > iStartIndex) && (iStopIndex < m_iNumItems));
  QLASSERT(iStartIndex >= 0);
  if (iStartIndex < 0 || iStopIndex <= iStartIndex || iStopIndex >= m_iNumItems) return;
  std::reverse(m_piData + iStartIndex, m_piData + iStopIndex + 1);
}

// Returns iValue if it is not in use; otherwise walks the run of consecutive values after it to
// the first gap. For 1, 2, 2, 3, 6 and iValue 2 the candidate goes 3, then 4, and stops at 6, so
// the result is 4. A repeated value just sets the same candidate again.
int QLIntArray::GetFirstFreeValue(int iValue, bool bIsSorted) const {
  if (m_iNumItems <= 0 || !m_piData) return iValue;
  if (bIsSorted) {
    const int iPos = QLBinarySearch(m_piData, iValue, 0, m_iNumItems - 1, nullptr);
    if (iPos < 0) return iValue;
    if (iValue == INT_MAX) return iValue;
    int iCandidate = iValue + 1;
    for (int i = iPos + 1; i < m_iNumItems; ++i) {
      const int d = m_piData[i];
      // The second test keeps d + 1 from overflowing.
      if (d > iCandidate || d == INT_MAX) break;
      iCandidate = d + 1;
    }
    return iCandidate;
  }
  // The same walk through sorted indices, so the items of this const array need not be moved.
  int* piIdx = GetSortedIndices(true);
  QLASSERT(piIdx);
  if (!piIdx) return iValue;
  int iCandidate = iValue;
  const int iPos = QLBinarySearchIndexed(m_piData, piIdx, iValue, 0, m_iNumItems - 1, nullptr);
  if (iPos >= 0 && iValue != INT_MAX) {
    iCandidate = iValue + 1;
    for (int i = iPos + 1; i < m_iNumItems; ++i) {
      const int d = m_piData[piIdx[i]];
      if (d > iCandidate || d == INT_MAX) break;
      iCandidate = d + 1;
    }
  }
  delete[] piIdx;
  return iCandidate;
}

// Renumbers item values 0..iMaxIndex to consecutive numbers in the same order. Every item
// is checked first: a value outside 0..iMaxIndex makes the call fail with nothing changed.
bool QLIntArray::Renumber(int iMaxIndex, QLIntArray* paiMapping, int* piNewMaxIndex) {
  QLASSERT(paiMapping);
  QLASSERT(piNewMaxIndex);
  // The mapping is reallocated below, which would destroy the items if it were this array.
  if (!paiMapping || !piNewMaxIndex || paiMapping == this) return false;
  if (m_iNumItems <= 0) return false;
  QLASSERT(m_piData);
  // -1 asks for the largest item to be used as the limit.
  if (iMaxIndex == -1 && !GetMinMax(nullptr, &iMaxIndex, 0, -1)) return false;
  QLASSERT(iMaxIndex >= 0);
  // INT_MAX is refused because the mapping needs iMaxIndex + 1 slots.
  if (iMaxIndex < 0 || iMaxIndex == INT_MAX) return false;
  for (int i = 0; i < m_iNumItems; ++i) {
    const int iIndex = m_piData[i];
    QLASSERT(iIndex >= 0 && iIndex <= iMaxIndex);
    if (iIndex < 0 || iIndex > iMaxIndex) return false;
  }
  if (!paiMapping->Alloc(iMaxIndex + 1, -1, true)) return false;
  paiMapping->SetAll(-1);
  int* piMap = paiMapping->m_piData;
  // First marks the values in use, then numbers them. Items 5, 2, 9, 5 with limit 9 mark 2, 5 and
  // 9, which become 0, 1 and 2; the items turn into 1, 0, 2, 1 and the new maximum is 2. Unused
  // values stay -1 in the mapping.
  for (int i = 0; i < m_iNumItems; ++i) piMap[m_piData[i]] = 1;
  int iNext = 0;
  // Each slot is visited once, so a new number that happens to be 1 is not taken for a mark.
  for (int v = 0; v <= iMaxIndex; ++v)
    if (piMap[v] == 1) piMap[v] = iNext++;
  for (int i = 0; i < m_iNumItems; ++i) m_piData[i] = piMap[m_piData[i]];
  *piNewMaxIndex = iNext - 1;
  return true;
}

QLIntArray QLMakeIntArray(int iValue0, int iValue1, int iValue2, int iValue3, int iValue4,
                          int iValue5, int iValue6, int iValue7) {
  QLIntArray a;
  if (!a.Alloc(1, 9, true)) return a;
  a[0] = iValue0;
  // INT_MAX marks an argument that is not given and is skipped wherever it stands: 4, INT_MAX, 6
  // gives 4, 6. The first value is stored without this test.
  for (int v : {iValue1, iValue2, iValue3, iValue4, iValue5, iValue6, iValue7})
    if (v != INT_MAX) a.Append(v);
  return a;
}

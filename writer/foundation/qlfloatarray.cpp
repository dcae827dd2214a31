/*
 * Implements the float and double arrays: element access, storage changes, copying between the two
 * precisions, sorting, searching and statistics. Storage work goes to QLArrayImpl, which receives
 * the array object together with its data pointer. Steps common to both precisions are templates
 * in the unnamed namespace; the members pass them the raw data and the caller's range.
 * BinarySearch and FindInterval rely on ascending data and do not check for it, so a caller sorts
 * first. Extremes from GetMinMax, sums and in-place arithmetic pass over items that QLIsUndefined
 * recognises.
 */
#include "writer/foundation/qlfloatarray.h"

#include <cmath>
#include <new>

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlmath.h"
#include "writer/foundation/qlsort.h"

namespace {
// Targets of the references that item() returns for an invalid index. One variable serves all
// arrays of its precision, so a value written through such a reference belongs to no array.
float g_fOutside = 0.0f;
double g_dOutside = 0.0;

bool near_float(float a, float b) { return QLIsFloatEqual(a, b); }
// The tolerance is absolute and tighter than the 1e-12 of QLDoubleArray::Find: with 1.0 stored,
// 1.0 + 1e-13 is found by Find but not by an inexact BinarySearch. Above 64, neighbouring doubles
// lie farther apart than 1e-14, so only equal values match there.
bool near_double_search(double a, double b) { return std::fabs(a - b) <= 1e-14; }

// Shared steps of the float and double forms.
template <class T, class Near>
int binary_search_near(const T* p, int n, T v, bool bExact, int iStart, int iStop, int* piIns,
                       Near near) {
  // Empty data is an ordinary miss: the result is -1 and the insertion position 0, so a caller can
  // insert without a special case.
  if (n <= 0 || !p) {
    if (piIns) *piIns = 0;
    return -1;
  }
  // A stop index of -1 stands for the last item.
  if (iStop == -1) iStop = n - 1;
  QLASSERT(iStart >= 0 && iStart <= iStop && iStop < n);
  if (iStart < 0) iStart = 0;
  if (iStop > n - 1) iStop = n - 1;
  int iIns = 0;
  int r = QLBinarySearch(p, v, iStart, iStop, &iIns);
  // An exact miss may still have a neighbour within tolerance, so the items around the insertion
  // position are tested. The window is clipped to the array, not to iStart..iStop: with n = 3,
  // iIns = 1 tests items 0 to 2, and iIns = 3 tests item 2 alone.
  if (r < 0 && !bExact) {
    const int iFrom = iIns - 1 > 0 ? iIns - 1 : 0;
    const int iTo = iIns + 1 < n - 1 ? iIns + 1 : n - 1;
    for (int i = iFrom; i <= iTo; ++i) {
      if (near(v, p[i])) {
        // The lowest matching index wins, and the insertion position is moved onto it so that both
        // results agree.
        r = iIns = i;
        break;
      }
    }
  }
  if (piIns) *piIns = iIns;
  return r;
}

// Finds the two items that enclose v and the fraction t of the way between them. For {10, 20, 40}
// and v = 25 the indices are 1 and 2, and t = (25 - 20) / 20 = 0.25. A value equal to an item
// gives that index twice and t = 0.
template <class A, class T>
bool find_interval(const A& a, const T* p, int n, T v, int* piBefore, int* piAfter, T* pT) {
  // The outputs are set before the first check, so a failed lookup leaves -1, -1 and 0 rather than
  // old values.
  if (piBefore) *piBefore = -1;
  if (piAfter) *piAfter = -1;
  if (pT) *pT = 0;
  if (n <= 0 || !p) return false;
  // Values beyond the ends are refused, not clamped to the nearest item.
  if (p[0] > v || v > p[n - 1]) return false;
  int iBefore, iAfter;
  T t = 0;
  if (v == p[0]) {
    iBefore = iAfter = 0;
  } else if (v == p[n - 1]) {
    iBefore = iAfter = n - 1;
  } else {
    int i = 0;
    // The search is exact, so a value that only nearly equals an item still gets a real interval
    // and fraction. On a miss, i is the position of the first item after v.
    const int iFound = a.BinarySearch(v, true, 0, n - 1, &i);
    if (iFound >= 0) {
      iBefore = iAfter = iFound;
    } else if (i <= 0) {
      iBefore = iAfter = 0;
    } else if (i >= n) {
      iBefore = iAfter = n - 1;
    } else {
      iBefore = i - 1;
      iAfter = i;
    }
    const T d = p[iAfter] - p[iBefore];
    // Equal indices give d = 0; the test then keeps t at 0 and avoids a division by zero.
    if (d > 0) t = (v - p[iBefore]) / d;
  }
  if (piBefore) *piBefore = iBefore;
  if (piAfter) *piAfter = iAfter;
  if (pT) *pT = t;
  return true;
}

// Statistics skip undefined items; the running extremes start at the single-precision 1e30.
template <class T>
bool get_min_max(const QLArray& a, const T* p, T* pMin, T* pMax, int iStart, int n) {
  const int iItems = a.GetNumItems();
  if (iItems <= 0) return false;
  QLASSERT(iStart >= 0 && iStart < iItems);
  if (iStart < 0 || iStart >= iItems) return false;
  // A negative or too large count means up to the end: with 10 items and iStart = 7, both -1 and
  // 50 become 3.
  if (n < 0 || n > iItems - iStart) n = iItems - iStart;
  if (n < 1) return false;
  T tMin = static_cast<T>(1e30f);
  T tMax = static_cast<T>(-1e30f);
  for (int i = iStart; i < iStart + n; ++i) {
    const T v = p[i];
    if (QLIsUndefined(v)) continue;
    if (v < tMin) tMin = v;
    if (v > tMax) tMax = v;
  }
  // If the range held only undefined items, the start values are still crossed (1e30 above -1e30).
  // The caller's *pMin and *pMax are then left untouched.
  if (tMin > tMax) return false;
  if (pMin) *pMin = tMin;
  if (pMax) *pMax = tMax;
  return true;
}

template <class T>
T sum_defined(const QLArray& a, const T* p, int iStart, int n) {
  // An empty array and a refused range both give 0, which a caller can't tell from a real sum of
  // 0. The sum runs in T, so float arrays accumulate in single precision.
  if (a.GetNumItems() <= 0) return 0;
  if (!QLArrayImpl::resolve_range(a, iStart, n)) return 0;
  T s = 0;
  for (int i = iStart; i < iStart + n; ++i)
    if (!QLIsUndefined(p[i])) s += p[i];
  return s;
}

template <class Dst, class Src>
bool set_values_converted(QLArray& a, Dst*& p, const Src* ps, int iSrcCount, int n, int iDst,
                          int iSrc) {
  QLASSERT(n >= -1);
  QLASSERT(iDst >= 0);
  QLASSERT(iSrc >= 0 && iSrc < iSrcCount);
  // An empty source is refused too, because no iSrc can be below a count of 0.
  if (n < -1 || iDst < 0 || iSrc < 0 || iSrc >= iSrcCount) return false;
  if (n == -1) n = iSrcCount - iSrc;
  QLASSERT(n <= iSrcCount - iSrc);
  // The second test keeps iDst + n from overflowing int, so it has to come before iEnd is
  // computed.
  if (n > iSrcCount - iSrc || iDst > 0x7fffffff - n) return false;
  const int iEnd = iDst + n;
  // Resize is told not to set the item count, which is settled after the copy. p is a reference to
  // the array's own data pointer, so the loop below writes to the buffer that is current after
  // Resize.
  if (iEnd > a.GetNumAllocated() && !a.Resize(iEnd, a.GetStoredGrowStep(), false)) return false;
  for (int k = 0; k < n; ++k) p[iDst + k] = static_cast<Dst>(ps[iSrc + k]);
  // The count only grows: writing 3 items at index 2 of a 10-item array gives iEnd = 5 and leaves
  // the count at 10.
  if (iEnd > a.GetNumItems()) a.SetNumItems(iEnd);
  return true;
}

template <class T>
bool is_sorted(const T* p, int n) {
  // Equal neighbours count as sorted. With no item or one item the loop never reads p, so a null
  // pointer is fine there.
  for (int i = 0; i + 1 < n; ++i)
    if (p[i] > p[i + 1]) return false;
  return true;
}
}  // namespace

// ---- QLFloatArray ------------------------------------------------------------------------

float& QLFloatArray::item(int iIndex) const {
  // The shared variable is set to zero again at each invalid access, so an earlier stray write is
  // not read back as an item.
  if (!QLArrayImpl::valid_index(*this, iIndex)) return g_fOutside = 0.0f;
  return m_pfData[iIndex];
}

QLFloatArray& QLFloatArray::operator=(const QLFloatArray& other) {
  QLArrayImpl::Assign(*this, m_pfData, other, other.m_pfData, true);
  return *this;
}

// Compares within the tolerance of QLIsFloatEqual, not bit by bit; allocated size and grow step
// play no part.
bool QLFloatArray::operator==(const QLFloatArray& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (!QLIsFloatEqual(m_pfData[i], other.m_pfData[i])) return false;
  return true;
}

bool QLFloatArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_pfData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLFloatArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_pfData, iNewSize, iGrowStep, bSetNumItems);
}
void QLFloatArray::Free() { QLArrayImpl::Free(*this, m_pfData); }

bool QLFloatArray::Add(const QLFloatArray& afValues) {
  // Add expects the room to exist already: 6 items in an allocation of 8 can take 2 more. Append
  // states no such condition.
  QLASSERT((m_iNumItems + afValues.GetNumItems()) <= m_iNumAllocated);
  return QLArrayImpl::AddBuffer(*this, m_pfData, afValues.m_pfData, afValues.m_iNumItems);
}
bool QLFloatArray::Append(const QLFloatArray& afValues) {
  return QLArrayImpl::AppendBuffer(*this, m_pfData, afValues.m_pfData, afValues.m_iNumItems);
}
bool QLFloatArray::Insert(int iStartIndex, const QLFloatArray& afValues) {
  return QLArrayImpl::InsertBuffer(*this, m_pfData, iStartIndex, afValues.m_pfData,
                                   afValues.m_iNumItems);
}

void QLFloatArray::SetRange(int iStartIndex, int iNumItems, float fValue) {
  // A refused range changes nothing, and the caller gets no sign of it.
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return;
  for (int i = iStartIndex; i < iStartIndex + iNumItems; ++i) m_pfData[i] = fValue;
}

bool QLFloatArray::SetValues(const QLFloatArray& afValues, int iNumItemsToCopy, int iStartDstIndex,
                             int iStartSrcIndex) {
  const int n = afValues.m_iNumItems;
  QLASSERT(iStartSrcIndex >= 0 && iStartSrcIndex < n);
  if (iStartSrcIndex < 0 || iStartSrcIndex >= n || iStartDstIndex < 0) return false;
  // The -1 is resolved here against the source, because the pointer overload is given no source
  // length.
  if (iNumItemsToCopy == -1) iNumItemsToCopy = n - iStartSrcIndex;
  if (iNumItemsToCopy < 0 || iNumItemsToCopy > n - iStartSrcIndex) return false;
  return SetValues(afValues.m_pfData + iStartSrcIndex, iNumItemsToCopy, iStartDstIndex);
}

bool QLFloatArray::SetValues(const QLDoubleArray& adValues, int iNumItemsToCopy, int iStartDstIndex,
                             int iStartSrcIndex) {
  // The address of item 0 is asked for only if there is one. An empty source passes null with
  // count 0, which the helper refuses before reading.
  const double* ps = adValues.GetNumItems() > 0 ? adValues.GetDataAt(0) : nullptr;
  return set_values_converted(*this, m_pfData, ps, adValues.GetNumItems(), iNumItemsToCopy,
                              iStartDstIndex, iStartSrcIndex);
}

void QLFloatArray::Sort(bool bSkipIfSorted) {
  if (m_iNumItems <= 0) return;
  // The check costs one pass over the data and saves the sort when the order already holds.
  if (bSkipIfSorted && IsSorted()) return;
  QLSortFloats(m_pfData, m_iNumItems);
}

bool QLFloatArray::IsSorted() const { return is_sorted(m_pfData, m_iNumItems); }

// Returns an index array from new[] that the caller must release with delete[]; the values
// themselves stay in place. Its length is the allocated size, but only the first m_iNumItems
// entries are filled. Null means nothing is allocated or memory ran out.
int* QLFloatArray::GetSortedIndices(bool bCheckSorted) const {
  if (m_iNumAllocated < 1) return nullptr;
  int* piIdx = new (std::nothrow) int[static_cast<size_t>(m_iNumAllocated)];
  if (!piIdx) return nullptr;
  if (m_iNumItems > 0) {
    if (bCheckSorted && IsSorted()) {
      QLSetIdentityIndices(piIdx, m_iNumItems);
    } else {
      QLSortIndices(m_pfData, piIdx, m_iNumItems);
    }
  }
  return piIdx;
}

bool QLFloatArray::GetSortedIndices(QLIntArray* paiSortedIndices, bool bCheckSorted) const {
  QLASSERT(paiSortedIndices);
  if (!paiSortedIndices) return false;
  if (m_iNumItems <= 0) {
    // No items is a success with an empty result, so indices from an earlier call do not linger.
    paiSortedIndices->Free();
    return true;
  }
  // Storage that is already large enough is reused, so repeated calls with one result array need
  // not allocate.
  if (paiSortedIndices->GetNumAllocated() < m_iNumItems &&
      !paiSortedIndices->Alloc(m_iNumItems, -1, true))
    return false;
  // The indices are written through a raw pointer below, which doesn't update the count, so it is
  // set here.
  paiSortedIndices->SetNumItems(m_iNumItems);
  if (bCheckSorted && IsSorted()) {
    paiSortedIndices->SetSequence(m_iNumItems, 0);
  } else {
    QLSortIndices(m_pfData, paiSortedIndices->GetDataMutable(), m_iNumItems);
  }
  return true;
}

// Scans from the front and needs no order; the first item within tolerance is returned, even if a
// later one is closer.
int QLFloatArray::Find(float fValue) const {
  if (!m_pfData) return -1;
  for (int i = 0; i < m_iNumItems; ++i)
    if (QLIsFloatEqual(m_pfData[i], fValue)) return i;
  return -1;
}

int QLFloatArray::BinarySearch(float fValue, bool bExact, int iStartIndex, int iStopIndex,
                               int* piInsertionIndex) const {
  return binary_search_near(m_pfData, m_iNumItems, fValue, bExact, iStartIndex, iStopIndex,
                            piInsertionIndex, near_float);
}

bool QLFloatArray::FindInterval(float fValue, int* piIdxBefore, int* piIdxAfter, float* pfT) const {
  return find_interval(*this, m_pfData, m_iNumItems, fValue, piIdxBefore, piIdxAfter, pfT);
}

bool QLFloatArray::GetMinMax(float* pfMin, float* pfMax, int iStartIndex, int iNumItems) const {
  return get_min_max(*this, m_pfData, pfMin, pfMax, iStartIndex, iNumItems);
}

QLFloatIndexRange QLFloatArray::GetIndexRange() const {
  QLFloatIndexRange r;
  for (int i = 0; i < m_iNumItems; ++i) r.Expand(m_pfData[i], i);
  return r;
}

float QLFloatArray::Sum(int iStartIndex, int iNumItems) const {
  return sum_defined(*this, m_pfData, iStartIndex, iNumItems);
}

float QLFloatArray::Average(int iStartIndex, int iNumItems) const {
  if (m_iNumItems <= 0) return 0.0f;
  // The zero test protects the division below.
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems) || iNumItems == 0) return 0.0f;
  return Sum(iStartIndex, iNumItems) / static_cast<float>(iNumItems);
}

void QLFloatArray::AddToAll(float fValue) {
  if (fValue == 0.0f) return;
  // Undefined items keep their marker; after arithmetic on it, QLIsUndefined might no longer
  // recognise them.
  for (int i = 0; i < m_iNumItems; ++i)
    if (!QLIsUndefined(m_pfData[i])) m_pfData[i] = m_pfData[i] + fValue;
}

void QLFloatArray::MultiplyAll(float fFactor) {
  if (fFactor == 1.0f) return;
  for (int i = 0; i < m_iNumItems; ++i)
    if (!QLIsUndefined(m_pfData[i])) m_pfData[i] = m_pfData[i] * fFactor;
}

void QLFloatArray::MultiplyAddAll(float fA, float fB) {
  if (fA == 1.0f && fB == 0.0f) return;
  for (int i = 0; i < m_iNumItems; ++i) {
    if (QLIsUndefined(m_pfData[i])) continue;
    // The product is rounded to float in a statement of its own. Joined into one expression, it
    // could become a fused multiply-add, which rounds once and can differ in the last bit.
    const float fProduct = fA * m_pfData[i];
    m_pfData[i] = fProduct + fB;
  }
}

// Fills this array with v0 + (v1 - v0) * fT per item: 10 and 20 with fT = 0.25 give 12.5. fT is
// not limited to 0..1, so values outside extrapolate. An item undefined in either input is
// undefined in the result.
bool QLFloatArray::Interpolate(const QLFloatArray& afValues0, const QLFloatArray& afValues1,
                               float fT) {
  QLASSERT(afValues0.GetNumItems() == afValues1.GetNumItems());
  const int n = afValues0.GetNumItems();
  if (n != afValues1.GetNumItems()) return false;
  if (n == 0) {
    Free();
    return true;
  }
  const QLFloatArray a0(afValues0), a1(afValues1);  // either may be this array
  // The copies above must precede this call, since it may change the very storage an input shares
  // with the result.
  if (!Resize(n, -1, true)) return false;
  for (int i = 0; i < n; ++i) {
    const float v0 = a0.m_pfData[i];
    const float v1 = a1.m_pfData[i];
    if (QLIsUndefined(v0) || QLIsUndefined(v1)) {
      m_pfData[i] = QL_UNDEFINED_FLOAT;
    } else {
      const float fDiff = v1 - v0;
      const float fStep = fDiff * fT;
      m_pfData[i] = v0 + fStep;
    }
  }
  return true;
}

// ---- QLDoubleArray -----------------------------------------------------------------------

double& QLDoubleArray::item(int iIndex) const {
  if (!QLArrayImpl::valid_index(*this, iIndex)) return g_dOutside = 0.0;
  return m_pdData[iIndex];
}

QLDoubleArray& QLDoubleArray::operator=(const QLDoubleArray& other) {
  QLArrayImpl::Assign(*this, m_pdData, other, other.m_pdData, true);
  return *this;
}

bool QLDoubleArray::operator==(const QLDoubleArray& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (!QLIsDoubleEqual(m_pdData[i], other.m_pdData[i])) return false;
  return true;
}

bool QLDoubleArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_pdData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLDoubleArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_pdData, iNewSize, iGrowStep, bSetNumItems);
}
void QLDoubleArray::Free() { QLArrayImpl::Free(*this, m_pdData); }

bool QLDoubleArray::Add(const QLDoubleArray& adValues) {
  // As in the float form, the capacity must be reserved beforehand.
  QLASSERT((m_iNumItems + adValues.GetNumItems()) <= m_iNumAllocated);
  return QLArrayImpl::AddBuffer(*this, m_pdData, adValues.m_pdData, adValues.m_iNumItems);
}
bool QLDoubleArray::Append(const QLDoubleArray& adValues) {
  return QLArrayImpl::AppendBuffer(*this, m_pdData, adValues.m_pdData, adValues.m_iNumItems);
}
bool QLDoubleArray::Insert(int iStartIndex, const QLDoubleArray& adValues) {
  return QLArrayImpl::InsertBuffer(*this, m_pdData, iStartIndex, adValues.m_pdData,
                                   adValues.m_iNumItems);
}

bool QLDoubleArray::SetValues(const QLDoubleArray& adValues, int iNumItemsToCopy,
                              int iStartDstIndex, int iStartSrcIndex) {
  const int n = adValues.m_iNumItems;
  QLASSERT(iStartSrcIndex >= 0 && iStartSrcIndex < n);
  if (iStartSrcIndex < 0 || iStartSrcIndex >= n || iStartDstIndex < 0) return false;
  if (iNumItemsToCopy == -1) iNumItemsToCopy = n - iStartSrcIndex;
  if (iNumItemsToCopy < 0 || iNumItemsToCopy > n - iStartSrcIndex) return false;
  return SetValues(adValues.GetDataAt(iStartSrcIndex), iNumItemsToCopy, iStartDstIndex);
}

bool QLDoubleArray::SetValues(const QLFloatArray& afValues, int iNumItemsToCopy, int iStartDstIndex,
                              int iStartSrcIndex) {
  // Widening keeps each float's value exactly, so 0.1f does not turn into the double 0.1.
  return set_values_converted(*this, m_pdData, afValues.GetData(), afValues.GetNumItems(),
                              iNumItemsToCopy, iStartDstIndex, iStartSrcIndex);
}

void QLDoubleArray::Sort(bool bSkipIfSorted) {
  if (m_iNumItems <= 0) return;
  if (bSkipIfSorted && IsSorted()) return;
  QLSortDoubles(m_pdData, m_iNumItems);
}

bool QLDoubleArray::IsSorted() const { return is_sorted(m_pdData, m_iNumItems); }

// Unlike the float form, this has no shortcut for sorted data. The caller owns the new[] array,
// which is as long as the allocation and filled only for existing items.
int* QLDoubleArray::GetSortedIndices() const {
  if (m_iNumAllocated < 1) return nullptr;
  int* piIdx = new (std::nothrow) int[static_cast<size_t>(m_iNumAllocated)];
  if (!piIdx) return nullptr;
  if (m_iNumItems > 0) QLSortIndices(m_pdData, piIdx, m_iNumItems);
  return piIdx;
}

int QLDoubleArray::Find(double dValue) const {
  if (!m_pdData) return -1;
  for (int i = 0; i < m_iNumItems; ++i)
    if (std::fabs(m_pdData[i] - dValue) < 1e-12) return i;
  return -1;
}

int QLDoubleArray::BinarySearch(double dValue, bool bExact, int iStartIndex, int iStopIndex,
                                int* piInsertionIndex) const {
  return binary_search_near(m_pdData, m_iNumItems, dValue, bExact, iStartIndex, iStopIndex,
                            piInsertionIndex, near_double_search);
}

bool QLDoubleArray::FindInterval(double dValue, int* piIdxBefore, int* piIdxAfter,
                                 double* pdT) const {
  return find_interval(*this, m_pdData, m_iNumItems, dValue, piIdxBefore, piIdxAfter, pdT);
}

bool QLDoubleArray::GetMinMax(double* pdMin, double* pdMax, int iStartIndex, int iNumItems) const {
  return get_min_max(*this, m_pdData, pdMin, pdMax, iStartIndex, iNumItems);
}

// Starts from item 0 and compares strictly, so the first of equal minima is reported: {3, 1, 1}
// gives index 1. Unlike GetMinMax, it does not test for undefined items.
double QLDoubleArray::GetMin(int* piIndex) const {
  if (m_iNumItems <= 0) {
    if (piIndex) *piIndex = -1;
    return static_cast<double>(3.4028235e38f);
  }
  int k = 0;
  for (int i = 1; i < m_iNumItems; ++i)
    if (m_pdData[i] < m_pdData[k]) k = i;
  if (piIndex) *piIndex = k;
  return m_pdData[k];
}

double QLDoubleArray::GetMax(int* piIndex) const {
  if (m_iNumItems <= 0) {
    // Index -1 is the clear sign of an empty array; the value returned with it is the same one
    // GetMin uses.
    if (piIndex) *piIndex = -1;
    return static_cast<double>(3.4028235e38f);
  }
  int k = 0;
  for (int i = 1; i < m_iNumItems; ++i)
    if (m_pdData[i] > m_pdData[k]) k = i;
  if (piIndex) *piIndex = k;
  return m_pdData[k];
}

double QLDoubleArray::Sum(int iStartIndex, int iNumItems) const {
  return sum_defined(*this, m_pdData, iStartIndex, iNumItems);
}

void QLDoubleArray::MultiplyAll(double dFactor) {
  // A factor of 1 changes nothing, so the pass over the data is skipped.
  if (dFactor == 1.0) return;
  for (int i = 0; i < m_iNumItems; ++i)
    if (!QLIsUndefined(m_pdData[i])) m_pdData[i] = m_pdData[i] * dFactor;
}

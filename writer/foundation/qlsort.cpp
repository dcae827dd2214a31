#include "writer/foundation/qlsort.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <cstring>
#include <limits>
#include <new>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlsorter.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qlvector.h"

namespace {

void insertion_ints(int* a, int iLo, int iHi) {
  for (int k = iLo + 1; k <= iHi; ++k) {
    const int v = a[k];
    int j = k - 1;
    while (j >= iLo && a[j] > v) {
      a[j + 1] = a[j];
      --j;
    }
    a[j + 1] = v;
  }
}

template <class T>
struct PlainLess {
  bool IsEqual(const T& a, const T& b) const { return a == b; }
  bool IsLess(const T& a, const T& b) const { return a < b; }
};

// ---- faster ways to the same result ---------------------------------------------------
// The stated quicksort takes quadratic time on some common shapes (organ pipes for the
// middle pivot). Where the outcome cannot depend on the algorithm, the standard sort serves:
// a direct sort whose equal keys are identical values, or an index sort whose keys are all
// different. Otherwise the stated steps run, so that equal keys land where they always did.

// Floating-point keys are interchangeable when equal unless a NaN is present or both signs
// of zero occur.
template <class T>
bool equal_floats_identical(const T* p, int n) {
  bool bPlusZero = false;
  bool bMinusZero = false;
  for (int i = 0; i < n; ++i) {
    const T v = p[i];
    if (v != v) return false;
    if (v == 0) {
      if (std::signbit(v)) {
        bMinusZero = true;
      } else {
        bPlusZero = true;
      }
    }
  }
  return !(bPlusZero && bMinusZero);
}

template <class T>
bool has_nan(const T* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] != p[i]) return true;
  return false;
}

// Sorts the index by key with the standard sort; true when no two keys are equal (the result
// is then the only possible one). False when ties exist; piIndices must then be redone.
template <class T, class Less>
bool index_sort_distinct(const T* pKeys, int* piIndices, int n, Less less) {
  if constexpr (std::is_arithmetic_v<T>) {
    std::pair<T, int>* pPairs = new (std::nothrow) std::pair<T, int>[static_cast<size_t>(n)];
    if (pPairs) {
      for (int i = 0; i < n; ++i) pPairs[i] = {pKeys[i], i};
      std::sort(pPairs, pPairs + n);
      bool bDistinct = true;
      for (int i = 0; i + 1 < n && bDistinct; ++i)
        if (!(pPairs[i].first < pPairs[i + 1].first)) bDistinct = false;
      if (bDistinct)
        for (int i = 0; i < n; ++i) piIndices[i] = pPairs[i].second;
      delete[] pPairs;
      return bDistinct;
    }
  }
  for (int i = 0; i < n; ++i) piIndices[i] = i;
  std::sort(piIndices, piIndices + n, [pKeys, &less](int a, int b) {
    return less(pKeys[a], pKeys[b]) || (!less(pKeys[b], pKeys[a]) && a < b);
  });
  for (int i = 0; i + 1 < n; ++i)
    if (!less(pKeys[piIndices[i]], pKeys[piIndices[i + 1]])) return false;
  return true;
}

constexpr int kFastPathMin = 64;  // below this the stated steps are insertion sorts anyway

// The sorter quicksort's index sort run on (key, index) records instead of through the
// index: exchanging a record is exchanging its index entry, and comparing records compares
// their keys only, so the permutation is the same, without the scattered key reads.
// iBudget: the most items the partitions may scan; false when it ran out (the records are
// then in no useful order).
template <class T>
struct KeyIndex {
  T k;
  int i;
};

template <class T>
struct RecordSteps {
  KeyIndex<T>* r;
  long long budget;

  int partition(int lo, int hi) {
    const T pivot = r[lo + (hi - lo) / 2].k;
    int i = lo - 1;
    int j = hi + 1;
    for (;;) {
      do {
        --j;
      } while (r[j].k > pivot);
      do {
        ++i;
      } while (r[i].k < pivot);
      if (i >= j) return j;
      const KeyIndex<T> t = r[i];
      r[i] = r[j];
      r[j] = t;
    }
  }
  void insertion(int lo, int hi) {
    for (int m = lo + 1; m <= hi; ++m) {
      if (!(r[m - 1].k > r[m].k)) continue;
      const KeyIndex<T> v = r[m];
      int j = m - 1;
      while (j >= lo && r[j].k > v.k) {
        r[j + 1] = r[j];
        --j;
      }
      r[j + 1] = v;
    }
  }
  bool quick(int lo, int hi) {
    while (lo < hi) {
      if (hi - lo < 32) {
        insertion(lo, hi);
        return true;
      }
      budget -= hi - lo + 1;
      if (budget < 0) return false;
      const int p = partition(lo, hi);
      if (p - lo < hi - p - 1) {
        if (lo < p && !quick(lo, p)) return false;
        lo = p + 1;
      } else {
        if (p + 1 < hi && !quick(p + 1, hi)) return false;
        hi = p;
      }
    }
    return true;
  }
};

// The same steps on the same records, exactly, but with the partition scans answered by
// block maxima and minima of the keys: the scan for the next item not less than the pivot
// skips whole blocks whose largest key is below it, the scan down skips blocks whose smallest
// key is above it. An exchange refreshes the two blocks it touches. A partition then costs
// O((exchanges + 1) log n), and the exchanges of a partition never outnumber the smaller of
// its two parts, so the whole sort is O(n log^2 n) on every input, organ pipes and long runs
// of equal keys included, with the permutation of the plain steps.
// A NaN key stops both scans (it is neither less nor greater than the pivot): it counts as
// the largest key in the maxima and as the smallest in the minima. A NaN pivot stops every
// item, so both scans then move by one.
template <class T>
class BlockScanSteps {
 public:
  BlockScanSteps(KeyIndex<T>* pRec, int n) : r(pRec), m_n(n) {}

  bool Build() {
    m_nBlocks = (m_n + kB - 1) / kB;
    m_nLeaves = 1;
    while (m_nLeaves < m_nBlocks) m_nLeaves *= 2;
    m_pHigh = new (std::nothrow) T[static_cast<size_t>(2 * m_nLeaves)];
    m_pLow = new (std::nothrow) T[static_cast<size_t>(2 * m_nLeaves)];
    if (!m_pHigh || !m_pLow) return false;
    for (int b = 0; b < m_nLeaves; ++b) {
      if (b < m_nBlocks) {
        block_extremes(b, m_pHigh[m_nLeaves + b], m_pLow[m_nLeaves + b]);
      } else {
        m_pHigh[m_nLeaves + b] = std::numeric_limits<T>::lowest();
        m_pLow[m_nLeaves + b] = std::numeric_limits<T>::max();
      }
    }
    for (int x = m_nLeaves - 1; x >= 1; --x) {
      m_pHigh[x] = std::max(m_pHigh[2 * x], m_pHigh[2 * x + 1]);
      m_pLow[x] = std::min(m_pLow[2 * x], m_pLow[2 * x + 1]);
    }
    return true;
  }
  ~BlockScanSteps() {
    delete[] m_pHigh;
    delete[] m_pLow;
  }
  BlockScanSteps(const BlockScanSteps&) = delete;
  BlockScanSteps& operator=(const BlockScanSteps&) = delete;

  void quick(int lo, int hi) {
    while (lo < hi) {
      if (hi - lo < 32) {
        insertion(lo, hi);
        return;
      }
      // The split lies in lo..hi-1 (the pivot stops both scans); kept there in any case, so
      // that every turn of the loop makes progress.
      const int p = std::clamp(partition(lo, hi), lo, hi - 1);
      if (p - lo < hi - p - 1) {
        if (lo < p) quick(lo, p);
        lo = p + 1;
      } else {
        if (p + 1 < hi) quick(p + 1, hi);
        hi = p;
      }
    }
  }

 private:
  static constexpr int kB = 16;  // keys per block

  static T high(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (v != v) return std::numeric_limits<T>::infinity();
    }
    return v;
  }
  static T low(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (v != v) return -std::numeric_limits<T>::infinity();
    }
    return v;
  }

  void block_extremes(int b, T& tHigh, T& tLow) const {
    const int iEnd = std::min(m_n, (b + 1) * kB);
    tHigh = high(r[b * kB].k);
    tLow = low(r[b * kB].k);
    for (int x = b * kB + 1; x < iEnd; ++x) {
      tHigh = std::max(tHigh, high(r[x].k));
      tLow = std::min(tLow, low(r[x].k));
    }
  }
  void refresh(int b) {
    int x = m_nLeaves + b;
    block_extremes(b, m_pHigh[x], m_pLow[x]);
    for (x /= 2; x >= 1; x /= 2) {
      m_pHigh[x] = std::max(m_pHigh[2 * x], m_pHigh[2 * x + 1]);
      m_pLow[x] = std::min(m_pLow[2 * x], m_pLow[2 * x + 1]);
    }
  }

  // First block in a..b whose largest key is not below p; -1 when none.
  int first_block(int node, int nl, int nr, int a, int b, T p) const {
    if (nr < a || nl > b || m_pHigh[node] < p) return -1;
    if (nl == nr) return nl;
    const int mid = nl + (nr - nl) / 2;
    const int res = first_block(2 * node, nl, mid, a, b, p);
    return res >= 0 ? res : first_block(2 * node + 1, mid + 1, nr, a, b, p);
  }
  // Last block in a..b whose smallest key is not above p; -1 when none.
  int last_block(int node, int nl, int nr, int a, int b, T p) const {
    if (nr < a || nl > b || m_pLow[node] > p) return -1;
    if (nl == nr) return nl;
    const int mid = nl + (nr - nl) / 2;
    const int res = last_block(2 * node + 1, mid + 1, nr, a, b, p);
    return res >= 0 ? res : last_block(2 * node, nl, mid, a, b, p);
  }

  // Smallest position in a..b whose key is not less than p (-1: none).
  int up_to_not_less(int a, int b, T p) const {
    const int ba = a / kB, bb = b / kB;
    const int iEnd = std::min(b, ba * kB + kB - 1);
    for (int x = a; x <= iEnd; ++x)
      if (high(r[x].k) >= p) return x;
    if (ba == bb) return -1;
    if (bb - ba >= 2) {
      const int blk = first_block(1, 0, m_nLeaves - 1, ba + 1, bb - 1, p);
      if (blk >= 0)
        for (int x = blk * kB; x < blk * kB + kB; ++x)
          if (high(r[x].k) >= p) return x;
    }
    for (int x = bb * kB; x <= b; ++x)
      if (high(r[x].k) >= p) return x;
    return -1;
  }
  // Largest position in a..b whose key is not greater than p (-1: none).
  int down_to_not_greater(int a, int b, T p) const {
    const int ba = a / kB, bb = b / kB;
    const int iBegin = std::max(a, bb * kB);
    for (int x = b; x >= iBegin; --x)
      if (low(r[x].k) <= p) return x;
    if (ba == bb) return -1;
    if (bb - ba >= 2) {
      const int blk = last_block(1, 0, m_nLeaves - 1, ba + 1, bb - 1, p);
      if (blk >= 0)
        for (int x = blk * kB + kB - 1; x >= blk * kB; --x)
          if (low(r[x].k) <= p) return x;
    }
    for (int x = ba * kB + kB - 1; x >= a; --x)
      if (low(r[x].k) <= p) return x;
    return -1;
  }

  int partition(int lo, int hi) {
    const T pivot = r[lo + (hi - lo) / 2].k;
    const bool bNaN = pivot != pivot;
    int i = lo - 1;
    int j = hi + 1;
    for (;;) {
      // The pivot's own value stops both scans within lo..hi, so a scan always ends inside.
      const int jn = bNaN ? j - 1 : down_to_not_greater(lo, j - 1, pivot);
      j = jn >= lo ? jn : lo;
      const int in = bNaN ? i + 1 : up_to_not_less(i + 1, hi, pivot);
      i = in >= 0 ? in : hi;
      if (i >= j) return j;
      const KeyIndex<T> t = r[i];
      r[i] = r[j];
      r[j] = t;
      refresh(i / kB);
      if (j / kB != i / kB) refresh(j / kB);
    }
  }

  // Finished ranges are never scanned again, so their blocks need no refresh.
  void insertion(int lo, int hi) {
    for (int m = lo + 1; m <= hi; ++m) {
      if (!(r[m - 1].k > r[m].k)) continue;
      const KeyIndex<T> v = r[m];
      int j = m - 1;
      while (j >= lo && r[j].k > v.k) {
        r[j + 1] = r[j];
        --j;
      }
      r[j + 1] = v;
    }
  }

  KeyIndex<T>* r;
  int m_n;
  int m_nBlocks = 0;
  int m_nLeaves = 0;
  T* m_pHigh = nullptr;
  T* m_pLow = nullptr;
};

// bOrdered: the keys hold no NaN, so the sorter's IsLess is a strict weak order.
template <class S, class T>
void index_sort(S& s, const T* pKeys, int* piIndices, int n, bool bOrdered = true) {
  if (!pKeys || !piIndices || n <= 0) return;
  if (n < kFastPathMin) {
    ql_sort_detail::sort_indexed(s, pKeys, piIndices, n);
    return;
  }
  if constexpr (std::is_floating_point_v<T>) bOrdered = !has_nan(pKeys, n);
  if constexpr (std::is_arithmetic_v<T>) {
    // The stated steps on records, within the budget of a well-balanced run. A run that goes
    // beyond it is heading for quadratic time: keys without ties then take the standard sort
    // (their permutation is the only one), keys with ties the block-scan run of the same
    // steps (their order of equal keys is part of the result).
    KeyIndex<T>* pRec = new (std::nothrow) KeyIndex<T>[static_cast<size_t>(n)];
    if (pRec) {
      long long lLog = 1;
      while ((1LL << lLog) < n) ++lLog;
      bool bDone = false;
      for (int i = 0; i < n; ++i) pRec[i] = {pKeys[i], i};
      RecordSteps<T> steps{pRec, 6 * n * (lLog + 2)};
      if (steps.quick(0, n - 1)) {
        for (int i = 0; i < n; ++i) piIndices[i] = pRec[i].i;
        bDone = true;
      } else {
        const auto less = [&s](const T& a, const T& b) { return s.IsLess(a, b); };
        if (bOrdered && index_sort_distinct(pKeys, piIndices, n, less)) {
          bDone = true;
        } else {
          for (int i = 0; i < n; ++i) pRec[i] = {pKeys[i], i};
          BlockScanSteps<T> exact(pRec, n);
          if (exact.Build()) {
            exact.quick(0, n - 1);
            for (int i = 0; i < n; ++i) piIndices[i] = pRec[i].i;
            bDone = true;
          }
        }
      }
      delete[] pRec;
      if (bDone) return;
    }
  } else if (bOrdered) {
    // The sorter's order is a strict weak one here: keys that compare equal share a rank,
    // and the int index sort over the ranks makes the same comparisons with the same
    // answers, so it gives the same permutation, with the int sort's speed guarantees.
    int* piRanks = new (std::nothrow) int[static_cast<size_t>(n)];
    if (piRanks) {
      for (int i = 0; i < n; ++i) piIndices[i] = i;
      std::sort(piIndices, piIndices + n,
                [&s, pKeys](int a, int b) { return s.IsLess(pKeys[a], pKeys[b]); });
      int iRank = 0;
      piRanks[piIndices[0]] = 0;
      for (int i = 1; i < n; ++i) {
        if (s.IsLess(pKeys[piIndices[i - 1]], pKeys[piIndices[i]])) ++iRank;
        piRanks[piIndices[i]] = iRank;
      }
      QLSorterInt sRanks;
      index_sort(sRanks, piRanks, piIndices, n);
      delete[] piRanks;
      return;
    }
  }
  ql_sort_detail::sort_indexed(s, pKeys, piIndices, n);
}

// A direct sort of floating-point keys is the index sort's permutation applied to them: the
// same comparisons of the same values, the same exchanges. False when memory fails.
template <class S, class T>
bool direct_by_index(S& s, T* pKeys, int n) {
  int* piIndices = new (std::nothrow) int[static_cast<size_t>(n)];
  T* pCopy = new (std::nothrow) T[static_cast<size_t>(n)];
  const bool bOk = piIndices && pCopy;
  if (bOk) {
    std::memcpy(pCopy, pKeys, sizeof(T) * static_cast<size_t>(n));
    index_sort(s, pCopy, piIndices, n);
    for (int i = 0; i < n; ++i) pKeys[i] = pCopy[piIndices[i]];
  }
  delete[] piIndices;
  delete[] pCopy;
  return bOk;
}

// The sort of floats or doubles in place, n > 0: the standard sort where equal keys are
// identical, else the sorter's steps.
template <class S, class T>
void sort_floating(S& s, T* pKeys, int n) {
  if (n >= kFastPathMin) {
    if (equal_floats_identical(pKeys, n)) {
      std::sort(pKeys, pKeys + n);
      return;
    }
    if (direct_by_index(s, pKeys, n)) return;
  }
  ql_sort_detail::sort_direct(s, pKeys, n);
}

}  // namespace

// Equal ints are identical, so every correct sort gives this result; the standard sort keeps
// it O(n log n) on every input (a median-of-three quicksort has its killer sequences).
void QLSortInts(int* piKeys, int iNumItems) {
  QLASSERT(piKeys);
  if (!piKeys || iNumItems <= 0) return;
  std::sort(piKeys, piKeys + iNumItems);
}

void QLSortInt64s(int64_t* piKeys, int iNumItems) {
  QLASSERT(piKeys);
  if (!piKeys || iNumItems <= 0) return;
  std::sort(piKeys, piKeys + iNumItems);
}

void QLSortFloats(float* pfKeys, int iNumItems) {
  QLASSERT(pfKeys);
  if (!pfKeys || iNumItems <= 0) return;
  QLSorterFloat s;
  sort_floating(s, pfKeys, iNumItems);
}

void QLSortDoubles(double* pdKeys, int iNumItems) {
  QLASSERT(pdKeys);
  if (!pdKeys || iNumItems <= 0) return;
  QLSorterDouble s;
  sort_floating(s, pdKeys, iNumItems);
}

void QLInsertionSortInts(int* piArray, int iNumItems) {
  QLASSERT(piArray);
  if (!piArray || iNumItems <= 1) return;
  insertion_ints(piArray, 0, iNumItems - 1);
}

void QLInsertionSortFloats(float* pfArray, int iNumItems) {
  QLASSERT(pfArray);
  if (!pfArray || iNumItems <= 1) return;
  QLSorterFloat s;
  ql_sort_detail::Steps<QLSorterFloat, float, false>{s, pfArray, nullptr, nullptr}.insertion(
      0, iNumItems - 1);
}

void QLBubbleSortInts(int* piArray, int iNumItems) {
  QLASSERT(piArray);
  if (!piArray || iNumItems <= 1) return;
  QLSorterInt s;
  ql_sort_detail::Steps<QLSorterInt, int, false>{s, piArray, nullptr, nullptr}.bubble(
      0, iNumItems - 1);
}

void QLBubbleSortFloats(float* pfArray, int iNumItems) {
  QLASSERT(pfArray);
  if (!pfArray || iNumItems <= 1) return;
  QLSorterFloat s;
  ql_sort_detail::Steps<QLSorterFloat, float, false>{s, pfArray, nullptr, nullptr}.bubble(
      0, iNumItems - 1);
}

void QLSortIndices(const int* piKeys, int* piIndices, int iNumItems) {
  QLASSERT(piKeys);
  QLASSERT(piIndices);
  QLSorterInt s;
  index_sort(s, piKeys, piIndices, iNumItems);
}

void QLSortIndices(const float* pfKeys, int* piIndices, int iNumItems) {
  QLASSERT(pfKeys);
  QLASSERT(piIndices);
  QLSorterFloat s;
  index_sort(s, pfKeys, piIndices, iNumItems);
}

void QLSortIndices(const double* pdKeys, int* piIndices, int iNumItems) {
  QLASSERT(pdKeys);
  QLASSERT(piIndices);
  QLSorterDouble s;
  index_sort(s, pdKeys, piIndices, iNumItems);
}

void QLSetIdentityIndices(int* piArray, int iNumElmts) {
  QLASSERT(piArray);
  QLASSERT(iNumElmts > 0);
  if (!piArray) return;
  for (int i = 0; i < iNumElmts; ++i) piArray[i] = i;
}

bool QLMakeSortIndices(const int* piKeys, int* piIndices, int iNumItems) {
  if (!piKeys || !piIndices || iNumItems < 1) return false;
  if (QLIsSorted(piKeys, iNumItems, nullptr)) {
    QLSetIdentityIndices(piIndices, iNumItems);
  } else {
    QLSortIndices(piKeys, piIndices, iNumItems);
  }
  return true;
}

int QLBinarySearch(const int* piArray, int iValue, int iStartIndex, int iStopIndex,
                   int* piInsertPos) {
  if (!piArray) {
    if (piInsertPos) *piInsertPos = 0;
    return -1;
  }
  return ql_sort_detail::binary_search(PlainLess<int>{}, piArray, iValue, iStartIndex, iStopIndex,
                                       piInsertPos);
}

int QLBinarySearch(const float* pfData, float fValue, int iStartIndex, int iStopIndex,
                   int* piInsertPos) {
  QLASSERT(pfData);
  QLASSERT(iStartIndex >= 0);
  QLASSERT(iStopIndex >= iStartIndex);
  QLSorterFloat s;
  return s.BinarySearch(pfData, fValue, iStartIndex, iStopIndex, piInsertPos);
}

int QLBinarySearch(const double* pdData, double dValue, int iStartIndex, int iStopIndex,
                   int* piInsertPos) {
  QLASSERT(pdData);
  QLASSERT(iStartIndex >= 0);
  QLASSERT(iStopIndex >= iStartIndex);
  QLSorterDouble s;
  return s.BinarySearch(pdData, dValue, iStartIndex, iStopIndex, piInsertPos);
}

int QLBinarySearchIndexed(const int* piKeys, const int* piIndices, int iValue, int iStartIndex,
                          int iStopIndex, int* piInsertPos) {
  if (!piKeys || !piIndices) return -1;
  for (;;) {
    if (iStopIndex < iStartIndex) {
      if (piInsertPos) *piInsertPos = iStartIndex;
      return -1;
    }
    if (iStartIndex == iStopIndex) {
      const int k = piKeys[piIndices[iStartIndex]];
      if (k == iValue) {
        if (piInsertPos) *piInsertPos = iStartIndex;
        return iStartIndex;
      }
      if (piInsertPos) *piInsertPos = iValue < k ? iStartIndex : iStartIndex + 1;
      return -1;
    }
    const int iMid = iStartIndex + (iStopIndex - iStartIndex) / 2;
    const int k = piKeys[piIndices[iMid]];
    if (k == iValue) {
      if (piInsertPos) *piInsertPos = iMid;
      return iMid;
    }
    if (iValue < k) {
      iStopIndex = iMid - 1;
    } else {
      iStartIndex = iMid + 1;
    }
  }
}

bool QLConvertIDsToIndices(const int* piKeys, const int* piSortedIndices, int iNumKeys,
                           int* piValues, int iNumValues) {
  if (!piKeys || !piSortedIndices || !piValues || iNumKeys <= 0 || iNumValues <= 0) return false;
  for (int i = 0; i < iNumValues; ++i) {
    const int iFound =
        QLBinarySearchIndexed(piKeys, piSortedIndices, piValues[i], 0, iNumKeys - 1, nullptr);
    if (iFound < 0) return false;
    piValues[i] = piSortedIndices[iFound];
  }
  return true;
}

bool QLInsertIntoSortedList(int* piList, int iValue, int iNumEntriesInList, int iMaxEntriesInList,
                            bool bUnique) {
  QLASSERT(iNumEntriesInList < iMaxEntriesInList);
  QLASSERT(iNumEntriesInList >= 0);
  if (!piList || iNumEntriesInList < 0 || iNumEntriesInList >= iMaxEntriesInList) return false;
  int iPos = 0;
  if (iNumEntriesInList > 0) {
    const int iFound = QLBinarySearch(piList, iValue, 0, iNumEntriesInList - 1, &iPos);
    if (bUnique && iFound >= 0) return false;
  }
  std::memmove(piList + iPos + 1, piList + iPos,
               sizeof(int) * static_cast<size_t>(iNumEntriesInList - iPos));
  piList[iPos] = iValue;
  return true;
}

bool QLIsSorted(const int* piArray, int iNumItems, int* piNumUnsorted) {
  if (piNumUnsorted) *piNumUnsorted = 0;
  if (!piArray || iNumItems < 2) return true;
  int iCount = 0;
  for (int i = 0; i + 1 < iNumItems; ++i) {
    if (piArray[i + 1] < piArray[i]) {
      if (!piNumUnsorted) return false;
      ++iCount;
    }
  }
  if (piNumUnsorted) *piNumUnsorted = iCount;
  return iCount == 0;
}

bool QLIsSortedIndexed(const int* piKeys, const int* piIndices, int iNumItems, int* piNumUnsorted) {
  if (piNumUnsorted) *piNumUnsorted = 0;
  if (!piKeys || !piIndices || iNumItems < 2) return true;
  int iCount = 0;
  for (int i = 0; i + 1 < iNumItems; ++i) {
    if (piKeys[piIndices[i + 1]] < piKeys[piIndices[i]]) {
      if (!piNumUnsorted) return false;
      ++iCount;
    }
  }
  if (piNumUnsorted) *piNumUnsorted = iCount;
  return iCount == 0;
}

int QLGetUniqueFromSorted(const int* piSorted, int iNumItems, int* piUniqueValues) {
  if (!piSorted || iNumItems <= 0) return 0;
  int n = 0;
  for (int i = 0; i < iNumItems; ++i) {
    if (i == 0 || piSorted[i] != piSorted[i - 1]) {
      if (piUniqueValues) piUniqueValues[n] = piSorted[i];
      ++n;
    }
  }
  return n;
}

int QLGetUniqueFromSortedIndexed(const int* piKeys, const int* piIndices, int iNumItems,
                                 int* piUniqueValues) {
  if (!piKeys || !piIndices || iNumItems <= 0) return 0;
  int n = 0;
  for (int i = 0; i < iNumItems; ++i) {
    const int v = piKeys[piIndices[i]];
    if (i == 0 || v != piKeys[piIndices[i - 1]]) {
      if (piUniqueValues) piUniqueValues[n] = v;
      ++n;
    }
  }
  return n;
}

// The distinct values in ascending order. Sorting a copy and dropping repeats gives the
// same list as inserting every value into a growing sorted list, in O(n log n).
int QLGetSortedUniqueInts(const int* piArray, int iNumItems, int* piUniqueValues) {
  QLASSERT(piArray);
  if (!piArray || iNumItems <= 0) return 0;
  int* piWork = new (std::nothrow) int[static_cast<size_t>(iNumItems)];
  if (!piWork) return -1;
  std::memcpy(piWork, piArray, sizeof(int) * static_cast<size_t>(iNumItems));
  std::sort(piWork, piWork + iNumItems);
  const int n = static_cast<int>(std::unique(piWork, piWork + iNumItems) - piWork);
  if (piUniqueValues) std::memcpy(piUniqueValues, piWork, sizeof(int) * static_cast<size_t>(n));
  delete[] piWork;
  return n;
}

int QLGetValueRuns(const int* piKeys, int iNumItems, QLValueRun* pRuns) {
  if (!piKeys || !pRuns || iNumItems <= 0) return 0;
  int n = 0;
  pRuns[0] = {piKeys[0], 0, 0};
  for (int i = 1; i < iNumItems; ++i) {
    if (piKeys[i] != pRuns[n].iValue) {
      pRuns[n].iLast = i - 1;
      pRuns[++n] = {piKeys[i], i, i};
    }
  }
  pRuns[n].iLast = iNumItems - 1;
  return n + 1;
}

int QLGetValueRunsIndexed(const int* piKeys, const int* piIndices, int iNumItems,
                          QLValueRun* pRuns) {
  if (!piKeys || !piIndices || !pRuns || iNumItems <= 0) return 0;
  int n = 0;
  pRuns[0] = {piKeys[piIndices[0]], 0, 0};
  for (int i = 1; i < iNumItems; ++i) {
    const int v = piKeys[piIndices[i]];
    if (v != pRuns[n].iValue) {
      pRuns[n].iLast = i - 1;
      pRuns[++n] = {v, i, i};
    }
  }
  pRuns[n].iLast = iNumItems - 1;
  return n + 1;
}

int QLFindCyclicPair(int iValue1, int iValue2, const int* piValues, int iNumValues) {
  if (!piValues || iNumValues <= 0) return -1;
  for (int i = 0; i < iNumValues; ++i) {
    const int a = piValues[i];
    const int b = piValues[(i + 1) % iNumValues];
    if ((a == iValue1 && b == iValue2) || (a == iValue2 && b == iValue1)) return i;
  }
  return -1;
}

int QLFindNthOccurrence(const int* piValues, int iNumValues, int iValue, int iOccurrence) {
  if (!piValues || iOccurrence < 1) return -1;
  for (int i = 0; i < iNumValues; ++i) {
    if (piValues[i] == iValue && --iOccurrence == 0) return i;
  }
  return -1;
}

int QLFindNthOccurrence(const char* pcData, int iLength, char cValue, int iOccurrence) {
  if (!pcData || iOccurrence < 1) return -1;
  for (int i = 0; i < iLength; ++i) {
    if (pcData[i] == cValue && --iOccurrence == 0) return i;
  }
  return -1;
}

void QLSortStrings(QLString* psKeys, int iNumItems) {
  QLASSERT(psKeys);
  if (!psKeys || iNumItems <= 0) return;
  // Equal texts are identical unless a null string meets an empty one.
  bool bNull = false;
  bool bEmpty = false;
  for (int i = 0; i < iNumItems; ++i) {
    if (psKeys[i].IsNull()) {
      bNull = true;
    } else if (psKeys[i].Length() == 0) {
      bEmpty = true;
    }
  }
  if (iNumItems >= kFastPathMin) {
    if (!(bNull && bEmpty)) {
      std::sort(psKeys, psKeys + iNumItems,
                [](const QLString& a, const QLString& b) { return a < b; });
      return;
    }
    // Null and empty texts sort as equals but differ: they land where the index sort's
    // permutation (the same steps) puts them.
    int* piIndices = new (std::nothrow) int[static_cast<size_t>(iNumItems)];
    QLString* psSorted = new (std::nothrow) QLString[static_cast<size_t>(iNumItems)];
    if (piIndices && psSorted) {
      QLSortIndices(psKeys, piIndices, iNumItems);
      for (int i = 0; i < iNumItems; ++i) psSorted[i] = std::move(psKeys[piIndices[i]]);
      for (int i = 0; i < iNumItems; ++i) psKeys[i] = std::move(psSorted[i]);
      delete[] piIndices;
      delete[] psSorted;
      return;
    }
    delete[] piIndices;
    delete[] psSorted;
  }
  QLSorterString s;
  ql_sort_detail::sort_direct(s, psKeys, iNumItems);
}

void QLSortIndices(const QLString* psKeys, int* piIndices, int iNumItems) {
  QLASSERT(psKeys);
  QLASSERT(piIndices);
  QLSorterString s;
  index_sort(s, psKeys, piIndices, iNumItems);
}

void QLSortIndices(const QLVector* pKeys, int* piIndices, int iNumItems, const int* piSortOrder) {
  QLASSERT(pKeys);
  QLASSERT(piIndices);
  QLASSERT(piSortOrder);
  QLSorterVector s;
  if (piSortOrder) s.SetSortOrder(piSortOrder[0], piSortOrder[1], piSortOrder[2]);
  bool bOrdered = pKeys != nullptr;
  for (int i = 0; bOrdered && i < iNumItems; ++i)
    if (pKeys[i].x != pKeys[i].x || pKeys[i].y != pKeys[i].y || pKeys[i].z != pKeys[i].z)
      bOrdered = false;
  index_sort(s, pKeys, piIndices, iNumItems, bOrdered);
}

void QLSortIndices(const QLIntCoord2D* pKeys, int* piIndices, int iNumItems, bool bXFirst) {
  QLASSERT(pKeys);
  QLASSERT(piIndices);
  if (pKeys && piIndices && iNumItems >= kFastPathMin) {
    // The lexicographic order of (x, y) or (y, x) is the order of one 64-bit key (the second
    // component shifted to unsigned), so every comparison, and with it the permutation,
    // comes out the same.
    int64_t* piKeys64 = new (std::nothrow) int64_t[static_cast<size_t>(iNumItems)];
    if (piKeys64) {
      for (int i = 0; i < iNumItems; ++i) {
        const int iFirst = bXFirst ? pKeys[i].x : pKeys[i].y;
        const int iSecond = bXFirst ? pKeys[i].y : pKeys[i].x;
        piKeys64[i] = static_cast<int64_t>(
            (static_cast<uint64_t>(static_cast<int64_t>(iFirst)) << 32) |
            (static_cast<uint32_t>(iSecond) ^ 0x80000000u));
      }
      QLSorterInt64 s64;
      index_sort(s64, piKeys64, piIndices, iNumItems);
      delete[] piKeys64;
      return;
    }
  }
  QLSorterIntCoord2D s;
  if (bXFirst) {
    s.SetSortOrder(0, 1, 2);
  } else {
    s.SetSortOrder(1, 0, 2);
  }
  index_sort(s, pKeys, piIndices, iNumItems);
}

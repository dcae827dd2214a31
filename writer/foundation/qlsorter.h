// QLSorterTemplate: the comparison of one key type plus the borrowed pointers of one sort
// call, and the quicksort, partition, insertion and bubble steps that every keyed sort of
// the library runs through.
//
// The steps live in ql_sort_detail::Steps, templated on the concrete sorter class: the
// library's sort functions use the final instances, so that the comparisons are direct
// calls, while the member operations of a sorter run the very same steps through its
// virtual comparisons. The order of equal keys therefore never depends on the entry used.
//
// Quicksort: Hoare partition around a copy of the middle element; ranges of at most 32 items
// are finished by insertion sort. The smaller part is sorted by recursion and the larger one
// by the loop, so the stack depth stays logarithmic whatever the input.
#pragma once

#include <cstdint>

#include "writer/foundation/qldebug.h"

namespace ql_sort_detail {

template <class S, class T, bool kIndexed>
struct Steps {
  S& s;
  T* d;        // direct sort: the data
  const T* k;  // index sort: the keys
  int* ix;     // index sort: the index entries

  const T& x(int i) const {
    if constexpr (kIndexed) {
      return k[ix[i]];
    } else {
      return d[i];
    }
  }
  void swap(int i, int j) {
    if constexpr (kIndexed) {
      const int t = ix[i];
      ix[i] = ix[j];
      ix[j] = t;
    } else {
      T t(d[i]);
      d[i] = d[j];
      d[j] = t;
    }
  }

  int partition(int lo, int hi) {
    const T pivot(x(lo + (hi - lo) / 2));
    int i = lo - 1;
    int j = hi + 1;
    for (;;) {
      do {
        --j;
      } while (s.IsGreater(x(j), pivot));
      do {
        ++i;
      } while (s.IsLess(x(i), pivot));
      if (i >= j) return j;
      swap(i, j);
    }
  }

  void insertion(int lo, int hi) {
    for (int kk = lo + 1; kk <= hi; ++kk) {
      if constexpr (kIndexed) {
        const int v = ix[kk];
        int j = kk - 1;
        while (j >= lo && s.IsGreater(k[ix[j]], k[v])) {
          ix[j + 1] = ix[j];
          --j;
        }
        ix[j + 1] = v;
      } else {
        if (!s.IsGreater(d[kk - 1], d[kk])) continue;  // already in place
        const T v(d[kk]);
        int j = kk - 1;
        while (j >= lo && s.IsGreater(d[j], v)) {
          d[j + 1] = d[j];
          --j;
        }
        d[j + 1] = v;
      }
    }
  }

  void bubble(int lo, int hi) {
    for (int end = hi; end > lo; --end) {
      bool bSwapped = false;
      for (int i = lo; i < end; ++i) {
        if (s.IsGreater(x(i), x(i + 1))) {
          swap(i, i + 1);
          bSwapped = true;
        }
      }
      if (!bSwapped) break;
    }
  }

  void quick(int lo, int hi) {
    while (lo < hi) {
      if (hi - lo < 32) {
        insertion(lo, hi);
        return;
      }
      const int p = partition(lo, hi);
      if (p - lo < hi - p - 1) {
        if (lo < p) quick(lo, p);
        lo = p + 1;
      } else {
        if (p + 1 < hi) quick(p + 1, hi);
        hi = p;
      }
    }
  }
};

// Binary search over pData[iStart..iStop] (ascending): position of an item equal to v or -1;
// the insertion position keeps the range ascending (an equal item's position when found).
template <class S, class T>
int binary_search(const S& s, const T* pData, const T& v, int iStart, int iStop, int* piInsertPos) {
  for (;;) {
    if (iStop < iStart) {
      if (piInsertPos) *piInsertPos = iStart;
      return -1;
    }
    if (iStart == iStop) {
      if (s.IsEqual(pData[iStart], v)) {
        if (piInsertPos) *piInsertPos = iStart;
        return iStart;
      }
      if (piInsertPos) *piInsertPos = s.IsLess(v, pData[iStart]) ? iStart : iStart + 1;
      return -1;
    }
    const int iMid = iStart + (iStop - iStart) / 2;
    if (s.IsEqual(pData[iMid], v)) {
      if (piInsertPos) *piInsertPos = iMid;
      return iMid;
    }
    if (s.IsLess(v, pData[iMid])) {
      iStop = iMid - 1;
    } else {
      iStart = iMid + 1;
    }
  }
}

}  // namespace ql_sort_detail

template <class T>
class QLSorterTemplate {
 public:
  QLSorterTemplate() : m_pData(nullptr), m_pKeys(nullptr), m_piIndices(nullptr) {
    m_aiSortOrder[0] = 0;
    m_aiSortOrder[1] = 1;
    m_aiSortOrder[2] = 2;
  }

  virtual bool IsGreater(const T& a, const T& b) const = 0;
  virtual bool IsLess(const T& a, const T& b) const = 0;
  bool IsEqual(const T& a, const T& b) const { return a == b; }

  void SetSortOrder(int i0, int i1, int i2) {
    m_aiSortOrder[0] = i0;
    m_aiSortOrder[1] = i1;
    m_aiSortOrder[2] = i2;
  }

  void Sort(T* pData, int iNumItems) {
    QLASSERT(pData);
    QLASSERT(iNumItems > 0);
    if (!pData || iNumItems <= 0) return;
    m_pData = pData;
    QuickSort(0, iNumItems - 1);
    clear();
  }
  void SortIndices(const T* pKeys, int* piIndices, int iNumItems) {
    QLASSERT(pKeys);
    QLASSERT(piIndices);
    QLASSERT(iNumItems > 0);
    if (!pKeys || !piIndices || iNumItems <= 0) return;
    m_pKeys = pKeys;
    m_piIndices = piIndices;
    QuickSort(0, iNumItems - 1);
    clear();
  }
  void InsertionSort(T* pData, int iNumItems) {
    QLASSERT(pData);
    if (!pData || iNumItems <= 1) return;
    m_pData = pData;
    InsertionSortRange(0, iNumItems - 1);
    clear();
  }
  void BubbleSort(T* pData, int iNumItems) {
    QLASSERT(pData);
    if (!pData || iNumItems <= 1) return;
    m_pData = pData;
    BubbleSortRange(0, iNumItems - 1);
    clear();
  }
  int BinarySearch(const T* pData, const T& value, int iStartIndex, int iStopIndex,
                   int* piInsertPos) const {
    QLASSERT(pData);
    if (!pData) {
      if (piInsertPos) *piInsertPos = 0;
      return -1;
    }
    return ql_sort_detail::binary_search(*this, pData, value, iStartIndex, iStopIndex, piInsertPos);
  }

  // Range operations on the borrowed pointers (indices when m_piIndices is set).
  void QuickSort(int iLo, int iHi) {
    if (m_piIndices) {
      indexed().quick(iLo, iHi);
    } else {
      direct().quick(iLo, iHi);
    }
  }
  int Partition(int iLo, int iHi) {
    return m_piIndices ? indexed().partition(iLo, iHi) : direct().partition(iLo, iHi);
  }
  void InsertionSortRange(int iLo, int iHi) {
    if (m_piIndices) {
      indexed().insertion(iLo, iHi);
    } else {
      direct().insertion(iLo, iHi);
    }
  }
  void BubbleSortRange(int iLo, int iHi) {
    if (m_piIndices) {
      indexed().bubble(iLo, iHi);
    } else {
      direct().bubble(iLo, iHi);
    }
  }
  void SwapData(int i, int j) { direct().swap(i, j); }
  void SwapIndices(int i, int j) { indexed().swap(i, j); }

  T* m_pData;
  const T* m_pKeys;
  int* m_piIndices;
  int m_aiSortOrder[3];

 protected:
  ~QLSorterTemplate() = default;

 private:
  using Self = QLSorterTemplate<T>;
  ql_sort_detail::Steps<Self, T, false> direct() { return {*this, m_pData, nullptr, nullptr}; }
  ql_sort_detail::Steps<Self, T, true> indexed() { return {*this, nullptr, m_pKeys, m_piIndices}; }
  void clear() {
    m_pData = nullptr;
    m_pKeys = nullptr;
    m_piIndices = nullptr;
  }
};

// Numeric instances: the ordered comparisons of the hardware (a NaN is neither greater nor
// less than anything).
template <class T>
class QLSorterNumber final : public QLSorterTemplate<T> {
 public:
  bool IsGreater(const T& a, const T& b) const override { return a > b; }
  bool IsLess(const T& a, const T& b) const override { return a < b; }
};
using QLSorterInt = QLSorterNumber<int32_t>;
using QLSorterInt64 = QLSorterNumber<int64_t>;
using QLSorterFloat = QLSorterNumber<float>;
using QLSorterDouble = QLSorterNumber<double>;

namespace ql_sort_detail {
// Direct and index sorts through a final sorter, so that the comparisons are inlined.
template <class S, class T>
void sort_direct(S& s, T* pData, int iNumItems) {
  if (!pData || iNumItems <= 0) return;
  Steps<S, T, false>{s, pData, nullptr, nullptr}.quick(0, iNumItems - 1);
}
template <class S, class T>
void sort_indexed(S& s, const T* pKeys, int* piIndices, int iNumItems) {
  if (!pKeys || !piIndices || iNumItems <= 0) return;
  for (int i = 0; i < iNumItems; ++i) piIndices[i] = i;
  Steps<S, T, true>{s, nullptr, pKeys, piIndices}.quick(0, iNumItems - 1);
}
}  // namespace ql_sort_detail

// Keyed instances over the library's value types.
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltypes.h"
#include "writer/foundation/qlvector.h"

// Empty and null strings sort first; otherwise byte order.
class QLSorterString final : public QLSorterTemplate<QLString> {
 public:
  bool IsGreater(const QLString& a, const QLString& b) const override { return a > b; }
  bool IsLess(const QLString& a, const QLString& b) const override { return a < b; }
};

// Components in m_aiSortOrder order; the first that does not compare equal decides (a NaN
// counts as not equal and then answers false both ways).
class QLSorterVector final : public QLSorterTemplate<QLVector> {
 public:
  bool IsGreater(const QLVector& a, const QLVector& b) const override {
    for (int k = 0; k < 3; ++k) {
      const float fa = component(a, m_aiSortOrder[k]);
      const float fb = component(b, m_aiSortOrder[k]);
      if (!(fa == fb)) return fa > fb;
    }
    return false;
  }
  bool IsLess(const QLVector& a, const QLVector& b) const override {
    for (int k = 0; k < 3; ++k) {
      const float fa = component(a, m_aiSortOrder[k]);
      const float fb = component(b, m_aiSortOrder[k]);
      if (!(fa == fb)) return fa < fb;
    }
    return false;
  }

 private:
  static float component(const QLVector& v, int i) { return i == 1 ? v.y : i == 2 ? v.z : v.x; }
};

// x decides and y breaks ties when m_aiSortOrder[0] is 0; otherwise y first.
class QLSorterIntCoord2D final : public QLSorterTemplate<QLIntCoord2D> {
 public:
  bool IsGreater(const QLIntCoord2D& a, const QLIntCoord2D& b) const override {
    if (m_aiSortOrder[0] == 0) return a.x > b.x || (a.x == b.x && a.y > b.y);
    return a.y > b.y || (a.y == b.y && a.x > b.x);
  }
  bool IsLess(const QLIntCoord2D& a, const QLIntCoord2D& b) const override {
    if (m_aiSortOrder[0] == 0) return a.x < b.x || (a.x == b.x && a.y < b.y);
    return a.y < b.y || (a.y == b.y && a.x < b.x);
  }
};

#include "writer/foundation/qlsort.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlsorter.h"

namespace {

// The int quicksort's pivot: the median of the first, middle and last item.
inline int median_of_three(const int* a, int iLo, int iMid, int iHi) {
  if (a[iLo] < a[iMid]) {
    if (a[iMid] < a[iHi]) return a[iMid];
    if (a[iLo] < a[iHi]) return a[iHi];
    return a[iLo];
  }
  if (a[iLo] < a[iHi]) return a[iLo];
  if (a[iMid] < a[iHi]) return a[iHi];
  return a[iMid];
}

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

void quick_ints(int* a, int iLo, int iHi) {
  while (iLo < iHi) {
    if (iHi - iLo < 32) {
      insertion_ints(a, iLo, iHi);
      return;
    }
    const int pivot = median_of_three(a, iLo, iLo + (iHi - iLo) / 2, iHi);
    int i = iLo - 1;
    int j = iHi + 1;
    for (;;) {
      do {
        --j;
      } while (a[j] > pivot);
      do {
        ++i;
      } while (a[i] < pivot);
      if (i >= j) break;
      const int t = a[i];
      a[i] = a[j];
      a[j] = t;
    }
    // Smaller part by recursion, larger part by the loop.
    if (j - iLo < iHi - j - 1) {
      if (iLo < j) quick_ints(a, iLo, j);
      iLo = j + 1;
    } else {
      if (j + 1 < iHi) quick_ints(a, j + 1, iHi);
      iHi = j;
    }
  }
}

template <class T>
struct PlainLess {
  bool IsEqual(const T& a, const T& b) const { return a == b; }
  bool IsLess(const T& a, const T& b) const { return a < b; }
};

}  // namespace

void QLSortInts(int* piKeys, int iNumItems) {
  QLASSERT(piKeys);
  if (!piKeys || iNumItems <= 0) return;
  quick_ints(piKeys, 0, iNumItems - 1);
}

void QLSortInt64s(int64_t* piKeys, int iNumItems) {
  QLASSERT(piKeys);
  QLSorterInt64 s;
  ql_sort_detail::sort_direct(s, piKeys, iNumItems);
}

void QLSortFloats(float* pfKeys, int iNumItems) {
  QLASSERT(pfKeys);
  QLSorterFloat s;
  ql_sort_detail::sort_direct(s, pfKeys, iNumItems);
}

void QLSortDoubles(double* pdKeys, int iNumItems) {
  QLASSERT(pdKeys);
  QLSorterDouble s;
  ql_sort_detail::sort_direct(s, pdKeys, iNumItems);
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
  ql_sort_detail::sort_indexed(s, piKeys, piIndices, iNumItems);
}

void QLSortIndices(const float* pfKeys, int* piIndices, int iNumItems) {
  QLASSERT(pfKeys);
  QLASSERT(piIndices);
  QLSorterFloat s;
  ql_sort_detail::sort_indexed(s, pfKeys, piIndices, iNumItems);
}

void QLSortIndices(const double* pdKeys, int* piIndices, int iNumItems) {
  QLASSERT(pdKeys);
  QLASSERT(piIndices);
  QLSorterDouble s;
  ql_sort_detail::sort_indexed(s, pdKeys, piIndices, iNumItems);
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
  return ql_sort_detail::binary_search(PlainLess<int>{}, piArray, iValue, iStartIndex,
                                       iStopIndex, piInsertPos);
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

bool QLInsertIntoSortedList(int* piList, int iValue, int iNumEntriesInList,
                            int iMaxEntriesInList, bool bUnique) {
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

bool QLIsSortedIndexed(const int* piKeys, const int* piIndices, int iNumItems,
                       int* piNumUnsorted) {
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

// Sorting, index sorting and searching over plain buffers (pointer plus count). All sorts
// order ascending and work in place; only QLGetSortedUniqueInts allocates.
#pragma once

#include <cstdint>

class QLString;
class QLVector;
class QLIntCoord2D;

struct QLValueRun {
  int iValue;
  int iFirst;
  int iLast;
};

// Direct sorts, ascending. Where equal keys are interchangeable (ints, int64s, floats and
// doubles without NaN and without both signs of zero, texts unless null meets empty) the
// standard sort serves; otherwise the sorter quicksort (middle pivot, insertion sort for
// ranges of at most 32 items) decides where equal keys land (floats and doubles through the
// index sort's permutation, which is the same).
void QLSortInts(int* piKeys, int iNumItems);
void QLSortInt64s(int64_t* piKeys, int iNumItems);
void QLSortFloats(float* pfKeys, int iNumItems);
void QLSortDoubles(double* pdKeys, int iNumItems);
void QLInsertionSortInts(int* piArray, int iNumItems);
void QLInsertionSortFloats(float* pfArray, int iNumItems);
void QLBubbleSortInts(int* piArray, int iNumItems);
void QLBubbleSortFloats(float* pfArray, int iNumItems);
void QLSortStrings(QLString* psKeys, int iNumItems);

// Index sorts: piIndices becomes 0..n-1 reordered so that the keys ascend through it. The
// order of equal keys is the sorter quicksort's; keys without ties take the standard sort.
// Numeric keys with ties whose plain run turns unbalanced (organ pipes) run the same steps
// with block-skipping scans, O(n log^2 n).
void QLSortIndices(const int* piKeys, int* piIndices, int iNumItems);
void QLSortIndices(const float* pfKeys, int* piIndices, int iNumItems);
void QLSortIndices(const double* pdKeys, int* piIndices, int iNumItems);
void QLSortIndices(const QLString* psKeys, int* piIndices, int iNumItems);
// piSortOrder: three component numbers (0 = x, 1 = y, 2 = z) in order of priority.
void QLSortIndices(const QLVector* pKeys, int* piIndices, int iNumItems, const int* piSortOrder);
// bXFirst: x decides and y breaks ties; otherwise y first.
void QLSortIndices(const QLIntCoord2D* pKeys, int* piIndices, int iNumItems, bool bXFirst);

void QLSetIdentityIndices(int* piArray, int iNumElmts);
bool QLMakeSortIndices(const int* piKeys, int* piIndices, int iNumItems);

// Binary searches over iStartIndex..iStopIndex of ascending data; -1 when not found.
int QLBinarySearch(const int* piArray, int iValue, int iStartIndex, int iStopIndex,
                   int* piInsertPos);
int QLBinarySearch(const float* pfData, float fValue, int iStartIndex, int iStopIndex,
                   int* piInsertPos);
int QLBinarySearch(const double* pdData, double dValue, int iStartIndex, int iStopIndex,
                   int* piInsertPos);
int QLBinarySearchIndexed(const int* piKeys, const int* piIndices, int iValue, int iStartIndex,
                          int iStopIndex, int* piInsertPos);
bool QLConvertIDsToIndices(const int* piKeys, const int* piSortedIndices, int iNumKeys,
                           int* piValues, int iNumValues);
bool QLInsertIntoSortedList(int* piList, int iValue, int iNumEntriesInList, int iMaxEntriesInList,
                            bool bUnique);
bool QLIsSorted(const int* piArray, int iNumItems, int* piNumUnsorted);
bool QLIsSortedIndexed(const int* piKeys, const int* piIndices, int iNumItems, int* piNumUnsorted);

// Distinct values and runs.
int QLGetUniqueFromSorted(const int* piSorted, int iNumItems, int* piUniqueValues);
int QLGetUniqueFromSortedIndexed(const int* piKeys, const int* piIndices, int iNumItems,
                                 int* piUniqueValues);
int QLGetSortedUniqueInts(const int* piArray, int iNumItems, int* piUniqueValues);
int QLGetValueRuns(const int* piKeys, int iNumItems, QLValueRun* pRuns);
int QLGetValueRunsIndexed(const int* piKeys, const int* piIndices, int iNumItems,
                          QLValueRun* pRuns);

// Small searches.
int QLFindCyclicPair(int iValue1, int iValue2, const int* piValues, int iNumValues);
int QLFindNthOccurrence(const int* piValues, int iNumValues, int iValue, int iOccurrence);
int QLFindNthOccurrence(const char* pcData, int iLength, char cValue, int iOccurrence);

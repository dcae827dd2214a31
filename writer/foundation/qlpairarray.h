// Paired arrays: two typed arrays kept in step, item i of one belonging to item i of the
// other. QLIntStringArray (an int and a text per item, e.g. the recent-file list) and
// QLResultIDArray (result and section identifiers of QLResultID values).
#pragma once

#include "writer/foundation/qlids.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlstringarray.h"

// Keeps ints and texts in two separate arrays that share one index, so a single-column call goes
// to one member while pair operations must touch both. An index returned by a search in either
// column is therefore valid for reading the other, as long as no call has added, removed or moved
// pairs since.
class QLIntStringArray {
 public:
  QLIntStringArray() {}
  // The members start out empty and operator= does all the copying, so a member added later has to
  // be handled there or copies will lack it.
  QLIntStringArray(const QLIntStringArray& other) { *this = other; }
  QLIntStringArray& operator=(const QLIntStringArray& other);

  int GetNumItems() const;
  int GetNumAllocated() const;
  void SetNumItems(int iNumItems);
  // A failure of the second member undoes the first, so that the two stay in step.
  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems);
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems);
  void Free();
  int Remove(int iStartIndex, int iNumItems);

  void Get(int iIndex, int* piValue, QLString* psValue) const;
  int GetInt(int iIndex) const { return m_aiInts[iIndex]; }
  // Returns a reference, not a copy; take a copy of the text before calling anything that may
  // change or free the items.
  const QLString& GetString(int iIndex) const { return m_asStrings[iIndex]; }
  void Set(int iIndex, int iValue, const QLString& sValue);
  // Changes one half of the pair and leaves the text alone. Ints in ascending order may lose that
  // order here, and BinarySearchInt depends on it.
  void SetInt(int iIndex, int iValue) { m_aiInts.Set(iIndex, iValue); }
  void SetString(int iIndex, const QLString& sValue) { m_asStrings.Set(iIndex, sValue); }
  const QLIntArray& GetInts(QLIntArray* paiValues) const;
  const QLStringArray& GetStrings(QLStringArray* pasValues) const;
  void SetAllInts(int iValue) { m_aiInts.SetAll(iValue); }
  void SetAllStrings(const QLString& sValue) { m_asStrings.SetAll(sValue); }

  bool Add(int iValue, const QLString& sValue);
  bool Append(int iValue, const QLString& sValue);
  bool Insert(int iIndex, int iValue, const QLString& sValue);
  bool Append(const QLIntArray& aiValues, const QLStringArray& asValues);
  bool Append(const QLIntStringArray& other);
  void ShiftIn(int iValue, const QLString& sValue);
  bool InsertSortedUnique(int iValue, const QLString& sValue);
  bool RemoveValue(int iValue);
  bool RemoveValues(const QLIntArray& aiValues);

  // Sorting by one column generally breaks the order of the other: (1, "b"), (2, "a") is sorted by
  // ints but not by texts. A binary search must therefore use the column that was sorted last.
  bool SortByInts(bool bSkipIfSorted);
  bool SortByStrings(bool bSkipIfSorted);
  bool IsSortedByInts() const { return m_aiInts.IsSorted(); }
  // Lists of zero or one pair are answered here, without asking the string array.
  bool IsSortedByStrings() const { return m_asStrings.GetNumItems() < 2 || m_asStrings.IsSorted(); }
  // New pair i becomes old pair piIndices[i]; piIndices must be a permutation of the items
  // (anything else is refused with false and no change).
  bool Reorder(const int* piIndices);

  int FindInt(int iValue, int iStartIndex) const;
  int FindString(const QLString& sValue, int iStartIndex, bool bCaseSensitive) const {
    return m_asStrings.Find(sValue, iStartIndex, bCaseSensitive);
  }
  int FindSubString(const QLString& sText, int iStartIndex, bool bCaseSensitive,
                    int* piCharIdx) const {
    return m_asStrings.FindSubString(sText, iStartIndex, bCaseSensitive, piCharIdx);
  }
  // Needs ascending ints between the two indices. The last argument is null, so callers get
  // nothing back but the return value.
  int BinarySearchInt(int iValue, int iStartIndex, int iStopIndex) const {
    return m_aiInts.BinarySearch(iValue, iStartIndex, iStopIndex, nullptr);
  }
  int BinarySearchString(const QLString& sValue, int iCharCount, int iStartIndex,
                         int iStopIndex) const {
    return m_asStrings.BinarySearch(sValue, iCharCount, iStartIndex, iStopIndex);
  }
  int FindStringRange(const QLString& sValue, int iCharCount, int iStartIndex, int iStopIndex,
                      int* piNumHits) const {
    return m_asStrings.FindRange(sValue, iCharCount, iStartIndex, iStopIndex, piNumHits);
  }
  // bIsSorted is the caller's word about the int column and is passed on unchecked; give true only
  // while IsSortedByInts would hold.
  int GetFirstFreeValue(int iValue, bool bIsSorted) const {
    return m_aiInts.GetFirstFreeValue(iValue, bIsSorted);
  }

 private:
  void check_in_step() const;

  // Item i here belongs to item i of m_asStrings, so code that inserts, removes or moves an item
  // in one array must do the same in the other.
  QLIntArray m_aiInts;
  QLStringArray m_asStrings;
};

class QLResultIDArray {
 public:
  QLResultIDArray() {}
  QLResultIDArray(const QLResultIDArray& other) { *this = other; }
  QLResultIDArray& operator=(const QLResultIDArray& other);
  // Both columns must match: the pairs (1, 5) and (1, 6) share a result identifier but still make
  // the arrays unequal.
  bool operator==(const QLResultIDArray& other) const {
    return m_aiResultIDs == other.m_aiResultIDs && m_aiSectionIDs == other.m_aiSectionIDs;
  }

  int GetNumItems() const;
  int GetNumAllocated() const;
  void SetNumItems(int iNumItems);
  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems);
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems);
  void Free();
  int Remove(int iStartIndex, int iNumItems);

  // Returned by value because the two identifiers lie in separate arrays, with no stored
  // QLResultID to refer to.
  QLResultID Get(int iIndex) const;
  void Set(int iIndex, const QLResultID& id);
  bool Add(const QLResultID& id);
  bool Append(const QLResultID& id);
  int Find(const QLResultID& id, int iStartIndex) const;
  void AddUnique(const QLResultID& id, bool* pbAdded);
  void AddUnique(const QLResultIDArray& other, bool* pbAnyAdded);
  bool AppendUnique(const QLResultID& id, bool* pbAdded);
  bool AppendUnique(const QLResultIDArray& other, bool* pbAnyAdded);
  void RemoveUndefined();
  void Sort(bool bSkipIfSorted);
  bool IsSorted() const;
  // Gives the live column, read-only, so that callers cannot change its length without the section
  // column following.
  const QLIntArray& GetResultIDs() const { return m_aiResultIDs; }
  const QLIntArray& GetSectionIDs() const { return m_aiSectionIDs; }

 private:
  void check_in_step() const;

  QLIntArray m_aiResultIDs;
  QLIntArray m_aiSectionIDs;
};

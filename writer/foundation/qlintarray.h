// QLIntArray: the growable int32 array, the fullest member of the typed array family, with
// the set operations of identifier lists (unique and sorted insertion, union, intersection,
// subtraction, renumbering).
#pragma once

#include "writer/foundation/qlarray.h"

class QLIntArray : public QLArray {
 public:
  QLIntArray() : m_piData(nullptr) {}
  QLIntArray(const QLIntArray& other) : QLArray(), m_piData(nullptr) { *this = other; }
  ~QLIntArray() override { QLIntArray::Free(); }
  QLIntArray& operator=(const QLIntArray& other);
  bool operator==(const QLIntArray& other) const;
  bool operator!=(const QLIntArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void Attach(int* pData, int iNumItems) { QLArrayImpl::Attach(*this, m_piData, pData, iNumItems); }
  void AttachShared(int* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_piData, pData, iNumItems);
  }
  int* Detach() { return QLArrayImpl::Detach(*this, m_piData); }
  const int* GetData() const { return m_piData; }
  int* GetDataMutable() { return m_piData; }
  int* GetDataAt(int iIndex) {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_piData + iIndex : nullptr;
  }
  const int* GetDataAt(int iIndex) const {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_piData + iIndex : nullptr;
  }

  // Element access; an index outside the items is a broken precondition (debug report).
  const int& operator[](int iIndex) const { return item(iIndex); }
  int& operator[](int iIndex) { return item(iIndex); }
  int& Get(int iIndex) { return item(iIndex); }
  const int& Get(int iIndex) const { return item(iIndex); }
  void Set(int iIndex, int iValue) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_piData[iIndex] = iValue;
  }

  // Adding without growth (room must have been made).
  bool Add(int iValue) { return QLArrayImpl::Add(*this, m_piData, iValue); }
  bool Add(const QLIntArray& aiValues);
  bool Add(const int* piValues, int iNumItems) {
    return QLArrayImpl::AddBuffer(*this, m_piData, piValues, iNumItems);
  }

  // Adding with growth.
  bool SetGrow(int iIndex, int iValue) {
    return QLArrayImpl::SetGrow(*this, m_piData, iIndex, iValue);
  }
  bool Append(int iValue) { return SetGrow(m_iNumItems, iValue); }
  bool Append(const QLIntArray& aiValues);
  bool Insert(int iIndex, int iValue) {
    return QLArrayImpl::Insert(*this, m_piData, iIndex, iValue);
  }
  bool Insert(int iStartIndex, const QLIntArray& aiValues);
  void ShiftIn(int iValue) { QLArrayImpl::ShiftIn(*this, m_piData, iValue); }

  // Filling and copying.
  int SetAll(int iValue) { return QLArrayImpl::SetAll(*this, m_piData, iValue); }
  void ZeroAll() { SetAll(0); }
  void SetRange(int iStartIndex, int iNumItems, int iValue);
  bool SetValues(const int* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_piData, pData, iNumItems, iStartDstIndex, true);
  }
  bool SetValues(const QLIntArray& aiValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);
  void AddToAll(int iValue);

  // Removing.
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_piData, iStartIndex, iNumItems, true);
  }
  bool Unique(bool bIsSorted);

  // Order.
  void Sort(bool bSkipIfSorted);
  bool IsSorted() const;
  int* GetSortedIndices(bool bCheckSorted) const;
  void Reverse() {
    QLASSERT(m_piData);
    QLArrayImpl::Reverse(*this, m_piData);
  }

  // Searching.
  int Find(int iValue, int iStartIndex, bool bForward) const;
  int BinarySearch(int iValue, int iStartIndex, int iStopIndex, int* piInsertionIndex) const;

  // Statistics.
  bool GetMinMax(int* piMin, int* piMax, int iStartIndex, int iNumItems) const;
  int Sum(int iStartIndex, int iNumItems) const;
  float Average(int iStartIndex, int iNumItems) const;

  // Set operations.
  bool AddUniqueNoGrow(int iValue, bool* pbAdded);
  bool AddUniqueNoGrow(const QLIntArray& aiValues, bool* pbAnyAdded);
  bool AddUnique(int iValue, bool* pbAdded);
  bool AddUnique(const QLIntArray& aiValues, bool* pbAnyAdded);
  bool Union(const QLIntArray& aiValues);
  bool InsertSortedNoGrow(int iValue);
  bool InsertSortedNoGrow(const QLIntArray& aiValues);
  bool InsertSorted(int iValue);
  bool InsertSorted(const QLIntArray& aiValues);
  bool InsertSortedUniqueNoGrow(int iValue, bool* pbAdded);
  bool InsertSortedUniqueNoGrow(const QLIntArray& aiValues, bool* pbAnyAdded);
  bool InsertSortedUnique(int iValue, bool* pbAdded, int* piIndex);
  bool InsertSortedUnique(const QLIntArray& aiValues, bool* pbAnyAdded);
  bool RemoveValue(int iValue);
  bool RemoveValues(const QLIntArray& aiValues);
  bool Subtract(const QLIntArray& aiValues);
  bool Intersect(const QLIntArray& aiValues);
  bool GetUniqueItems(QLIntArray* paiUniqueItems) const;
  bool SetSequence(int iNumItems, int iStartValue);
  void GetRange(QLIntArray* paiValues, int iStartIndex, int iNumItems) const;
  void Swap(int iIndexA, int iIndexB);
  void ReverseRange(int iStartIndex, int iStopIndex);
  int GetFirstFreeValue(int iValue, bool bIsSorted) const;
  bool Renumber(int iMaxIndex, QLIntArray* paiMapping, int* piNewMaxIndex);

 protected:
  int* m_piData;

 private:
  int& item(int iIndex) const;
  // Insertion index of a value in the ascending items (an equal item's index when found).
  int sorted_position(int iValue, bool* pbFound) const;
};

// A new array of up to eight values; INT_MAX marks a value that is not given.
QLIntArray QLMakeIntArray(int iValue0, int iValue1 = 2147483647, int iValue2 = 2147483647,
                          int iValue3 = 2147483647, int iValue4 = 2147483647,
                          int iValue5 = 2147483647, int iValue6 = 2147483647,
                          int iValue7 = 2147483647);

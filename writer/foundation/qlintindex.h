// Value look-ups in unsorted int arrays through a sorted index of positions: QLIntLookup sits
// beside an existing array (or a caller's buffer), QLIntIndexArray is an int array that
// carries its own index. Both build the index on first use; an ascending array gets the
// identity index without sorting.
#pragma once

#include "writer/foundation/qlintarray.h"

class QLIntLookup {
 public:
  explicit QLIntLookup(const QLIntArray* paiArray);
  // Wraps the caller's buffer; it is neither copied, changed nor released.
  QLIntLookup(const int* piValues, int iNumItems);
  ~QLIntLookup();
  QLIntLookup(const QLIntLookup&) = delete;
  QLIntLookup& operator=(const QLIntLookup&) = delete;

  bool Build();
  // Position in the array of an item holding iValue, or -1.
  int Find(int iValue);
  const int* GetSortedIndex() const { return m_piSortedIndex; }

 private:
  const QLIntArray* m_paiArray;
  int* m_piSortedIndex;
  QLIntArray* m_paiOwnedArray;
};

class QLIntIndexArray : public QLIntArray {
 public:
  QLIntIndexArray() : m_piIndices(nullptr), m_iNumIndexed(0) {}
  QLIntIndexArray(const QLIntIndexArray& other)
      : QLIntArray(), m_piIndices(nullptr), m_iNumIndexed(0) {
    *this = other;
  }
  ~QLIntIndexArray() override { QLIntIndexArray::Free(); }
  QLIntIndexArray& operator=(const QLIntIndexArray& other);

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void FreeIndex();
  bool BuildIndex();
  int FindIndexed(int iValue);
  int FindIndexedConst(int iValue) const;
  const int* GetIndices() const { return m_piIndices; }

 private:
  int* m_piIndices;
  int m_iNumIndexed;  // entries of the index, so that items added later are never read past it
};

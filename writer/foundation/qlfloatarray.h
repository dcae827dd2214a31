// The floating-point members of the typed array family: QLFloatArray (result values, plot
// series) and QLDoubleArray. Tolerant equality and search, statistics that skip undefined
// values, interval search on ascending data, scaling and element-wise interpolation.
#pragma once

#include "writer/foundation/qlarray.h"
#include "writer/foundation/qltypes.h"

// Used here just as a pointer parameter, so a declaration is enough; code that passes one to
// GetSortedIndices needs the full class from its own header.
class QLIntArray;
// The two classes name each other in their SetValues overloads. A reference parameter needs only a
// declared type, and this line is what lets QLFloatArray be defined first.
class QLDoubleArray;

// The data pointer lives in this class while the item count lives in the base, so the QLArrayImpl
// helpers are handed both *this and m_pfData. Code that changes one without the other breaks the
// index checks, which look at *this and not at the pointer.
class QLFloatArray : public QLArray {
 public:
  QLFloatArray() : m_pfData(nullptr) {}
  // The pointer is set to null before the assignment runs, because operator= works on an already
  // constructed array and must not find an indeterminate pointer to release or reuse.
  QLFloatArray(const QLFloatArray& other) : QLArray(), m_pfData(nullptr) { *this = other; }
  // Storage has to go here: by the time the base destructor runs, the derived part is gone and a
  // virtual Free would no longer reach this class. The qualified name spells out which Free is
  // meant.
  ~QLFloatArray() override { QLFloatArray::Free(); }
  QLFloatArray& operator=(const QLFloatArray& other);
  // Equal counts and every pair equal by QLIsFloatEqual.
  bool operator==(const QLFloatArray& other) const;
  // Defined through ==, so both operators stay under the same pair test if that test changes.
  bool operator!=(const QLFloatArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void Attach(float* pData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pfData, pData, iNumItems);
  }
  void AttachShared(float* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pfData, pData, iNumItems);
  }
  float* Detach() { return QLArrayImpl::Detach(*this, m_pfData); }
  const float* GetData() const { return m_pfData; }
  // Writes through this pointer bypass the index check that Set makes. Fetch it again after Alloc,
  // Resize, Free or a call that may grow the array, since these can replace the storage.
  float* GetDataMutable() { return m_pfData; }
  // Null for an index outside the items. This is the accessor for an index that may be wrong,
  // because the reference returned by operator[] has no way to report one.
  float* GetDataAt(int iIndex) {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pfData + iIndex : nullptr;
  }
  const float* GetDataAt(int iIndex) const {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pfData + iIndex : nullptr;
  }

  float& operator[](int iIndex) { return item(iIndex); }
  const float& operator[](int iIndex) const { return item(iIndex); }
  // The same access as operator[], in a form that reads better through a pointer: p->Get(i)
  // instead of (*p)[i].
  float& Get(int iIndex) { return item(iIndex); }
  const float& Get(int iIndex) const { return item(iIndex); }
  // An index outside the items is ignored without a report and the array does not grow. Use
  // SetGrow when the index may lie beyond the end.
  void Set(int iIndex, float fValue) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pfData[iIndex] = fValue;
  }

  bool Add(float fValue) { return QLArrayImpl::Add(*this, m_pfData, fValue); }
  bool Add(const QLFloatArray& afValues);
  bool SetGrow(int iIndex, float fValue) {
    return QLArrayImpl::SetGrow(*this, m_pfData, iIndex, fValue);
  }
  // Writes one past the last item: with 3 items (indices 0 to 2) the value goes to index 3. The
  // result must be checked, as SetGrow can fail.
  bool Append(float fValue) { return SetGrow(m_iNumItems, fValue); }
  bool Append(const QLFloatArray& afValues);
  bool Insert(int iIndex, float fValue) {
    return QLArrayImpl::Insert(*this, m_pfData, iIndex, fValue);
  }
  bool Insert(int iStartIndex, const QLFloatArray& afValues);
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_pfData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(float fValue) { QLArrayImpl::ShiftIn(*this, m_pfData, fValue); }

  int SetAll(float fValue) { return QLArrayImpl::SetAll(*this, m_pfData, fValue); }
  void ZeroAll() { SetAll(0.0f); }
  void SetRange(int iStartIndex, int iNumItems, float fValue);
  bool SetValues(const float* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pfData, pData, iNumItems, iStartDstIndex, true);
  }
  // Mind the argument order: the destination start comes before the source start, and both are
  // plain ints, so the compiler will not notice a swap.
  bool SetValues(const QLFloatArray& afValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);
  // Doubles converted to float (ordinary IEEE rounding; no sentinel is translated).
  bool SetValues(const QLDoubleArray& adValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);

  void Sort(bool bSkipIfSorted);
  bool IsSorted() const;
  int* GetSortedIndices(bool bCheckSorted) const;
  bool GetSortedIndices(QLIntArray* paiSortedIndices, bool bCheckSorted) const;
  void Reverse() { QLArrayImpl::Reverse(*this, m_pfData); }

  int Find(float fValue) const;
  int BinarySearch(float fValue, bool bExact, int iStartIndex, int iStopIndex,
                   int* piInsertionIndex) const;
  bool FindInterval(float fValue, int* piIdxBefore, int* piIdxAfter, float* pfT) const;

  bool GetMinMax(float* pfMin, float* pfMax, int iStartIndex, int iNumItems) const;
  QLFloatIndexRange GetIndexRange() const;
  float Sum(int iStartIndex, int iNumItems) const;
  float Average(int iStartIndex, int iNumItems) const;
  void AddToAll(float fValue);
  void MultiplyAll(float fFactor);
  void MultiplyAddAll(float fA, float fB);
  bool Interpolate(const QLFloatArray& afValues0, const QLFloatArray& afValues1, float fT);

 protected:
  // Null in a new array. It is protected, so a derived class can reach it and then has to keep it
  // in step with the base counts.
  float* m_pfData;

 private:
  // Const yet returning a writable reference, which the language allows because constness covers
  // the pointer and not what it points to. One function can therefore serve both the const and the
  // non-const accessors.
  float& item(int iIndex) const;
};

// Built like QLFloatArray but with a different set of methods, so code cannot be moved between
// them blindly. There is no Add for a single double, for instance: one value goes in through
// Append, and Add takes another array.
class QLDoubleArray : public QLArray {
 public:
  QLDoubleArray() : m_pdData(nullptr) {}
  // As in QLFloatArray, the null pointer has to be in place before operator= looks at it.
  QLDoubleArray(const QLDoubleArray& other) : QLArray(), m_pdData(nullptr) { *this = other; }
  ~QLDoubleArray() override { QLDoubleArray::Free(); }
  QLDoubleArray& operator=(const QLDoubleArray& other);
  // Equal counts and every pair equal by QLIsDoubleEqual.
  bool operator==(const QLDoubleArray& other) const;
  bool operator!=(const QLDoubleArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void Attach(double* pData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pdData, pData, iNumItems);
  }
  void AttachShared(double* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pdData, pData, iNumItems);
  }
  double* Detach() { return QLArrayImpl::Detach(*this, m_pdData); }
  double* GetDataAt(int iIndex) {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pdData + iIndex : nullptr;
  }
  const double* GetDataAt(int iIndex) const {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pdData + iIndex : nullptr;
  }

  double& operator[](int iIndex) { return item(iIndex); }
  const double& operator[](int iIndex) const { return item(iIndex); }
  double& Get(int iIndex) { return item(iIndex); }
  const double& Get(int iIndex) const { return item(iIndex); }
  // Like the float version, ignores an index outside the items.
  void Set(int iIndex, double dValue) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pdData[iIndex] = dValue;
  }

  bool Add(const QLDoubleArray& adValues);
  bool SetGrow(int iIndex, double dValue) {
    return QLArrayImpl::SetGrow(*this, m_pdData, iIndex, dValue);
  }
  bool Append(double dValue) { return SetGrow(m_iNumItems, dValue); }
  bool Append(const QLDoubleArray& adValues);
  bool Insert(int iIndex, double dValue) {
    return QLArrayImpl::Insert(*this, m_pdData, iIndex, dValue);
  }
  bool Insert(int iStartIndex, const QLDoubleArray& adValues);
  // No -1 shorthand here: the range must lie within the items.
  int Remove(int iStartIndex, int iNumItems) {
    // The final false is the one difference from QLFloatArray::Remove, which passes true, so the
    // same arguments can have different results on the two classes.
    return QLArrayImpl::Remove(*this, m_pdData, iStartIndex, iNumItems, false);
  }
  void ShiftIn(double dValue) { QLArrayImpl::ShiftIn(*this, m_pdData, dValue); }

  int SetAll(double dValue) { return QLArrayImpl::SetAll(*this, m_pdData, dValue); }
  bool SetValues(const double* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pdData, pData, iNumItems, iStartDstIndex, true);
  }
  bool SetValues(const QLDoubleArray& adValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);
  // Widening a float to double is exact, but it does not bring back digits lost earlier: 0.1f
  // becomes about 0.10000000149, which is not the double 0.1.
  bool SetValues(const QLFloatArray& afValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);

  void Sort(bool bSkipIfSorted);
  bool IsSorted() const;
  int* GetSortedIndices() const;
  void Reverse() { QLArrayImpl::Reverse(*this, m_pdData); }

  int Find(double dValue) const;
  int BinarySearch(double dValue, bool bExact, int iStartIndex, int iStopIndex,
                   int* piInsertionIndex) const;
  bool FindInterval(double dValue, int* piIdxBefore, int* piIdxAfter, double* pdT) const;

  bool GetMinMax(double* pdMin, double* pdMax, int iStartIndex, int iNumItems) const;
  double GetMin(int* piIndex) const;
  double GetMax(int* piIndex) const;
  double Sum(int iStartIndex, int iNumItems) const;
  void MultiplyAll(double dFactor);

 protected:
  double* m_pdData;

 private:
  double& item(int iIndex) const;
};

// Geometric members of the typed array family: QLVectorArray (node coordinates, vector
// results, directions), QLVectorDArray, QLMatrix4Array, and QLPartKeyArray (part keys in four
// parallel int arrays).
#pragma once

#include "writer/foundation/qlarray.h"
#include "writer/foundation/qlids.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlvector.h"

// Both types appear in QLVectorArray only as reference parameters, so declarations are enough.
// QLVectorDArray must be named here because its definition comes after QLVectorArray.
class QLFloatArray;
class QLVectorDArray;

// The typed pointer lives here while the item count is inherited, so the inline methods hand both
// *this and m_pData to the QLArrayImpl templates. The two describe one buffer and must change
// together.
class QLVectorArray : public QLArray {
 public:
  QLVectorArray() : m_pData(nullptr) {}
  // The base is default-constructed rather than copied from other, and the pointer starts null, so
  // operator= finds an empty target. Copied counts would describe a buffer this object does not
  // hold.
  QLVectorArray(const QLVectorArray& other) : QLArray(), m_pData(nullptr) { *this = other; }
  // The buffer is released here because the base destructor runs after m_pData is gone and can no
  // longer reach this class's Free. The qualified name makes the call non-virtual.
  ~QLVectorArray() override { QLVectorArray::Free(); }
  // Copies every allocated slot; the target keeps its own grow step.
  QLVectorArray& operator=(const QLVectorArray& other);
  bool operator==(const QLVectorArray& other) const;
  bool operator!=(const QLVectorArray& other) const { return !(*this == other); }

  // The three storage methods are overridden in each array class because only that class knows the
  // element type behind its m_pData.
  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void Attach(QLVector* pData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pData, pData, iNumItems);
  }
  void AttachShared(QLVector* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pData, pData, iNumItems);
  }
  QLVector* Detach() { return QLArrayImpl::Detach(*this, m_pData); }
  const QLVector* GetData() const { return m_pData; }
  // An index that valid_index rejects gives null, so test the result. The pointer leads straight
  // into the buffer and dangles once a later call reallocates it.
  QLVector* GetDataAt(int iIndex) {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pData + iIndex : nullptr;
  }
  const QLVector* GetDataAt(int iIndex) const {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pData + iIndex : nullptr;
  }

  const QLVector& operator[](int iIndex) const { return item(iIndex); }
  QLVector& operator[](int iIndex) { return item(iIndex); }
  QLVector& Get(int iIndex) { return item(iIndex); }
  const QLVector& Get(int iIndex) const { return item(iIndex); }
  // A rejected index is ignored silently: nothing is written and the array does not grow. Use
  // SetGrow when the slot may not exist yet.
  void Set(int iIndex, const QLVector& v) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pData[iIndex] = v;
  }
  void Set(int iIndex, float x, float y, float z) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pData[iIndex].Set(x, y, z);
  }

  bool Add(const QLVector& v) { return QLArrayImpl::Add(*this, m_pData, v); }
  bool Add(const QLVectorArray& aValues);
  bool Add(const QLVector* pValues, int iNumItems) {
    return QLArrayImpl::AddBuffer(*this, m_pData, pValues, iNumItems);
  }
  bool SetGrow(int iIndex, const QLVector& v) {
    return QLArrayImpl::SetGrow(*this, m_pData, iIndex, v);
  }
  // Appending is SetGrow at the index one past the last item: with 5 items it writes index 5. The
  // result is SetGrow's own and should be checked.
  bool Append(const QLVector& v) { return SetGrow(m_iNumItems, v); }
  bool Append(const QLVectorArray& aValues);
  bool Append(const QLVector* pValues, int iNumItems) {
    return QLArrayImpl::AppendBuffer(*this, m_pData, pValues, iNumItems);
  }
  bool Insert(int iIndex, const QLVector& v) {
    return QLArrayImpl::Insert(*this, m_pData, iIndex, v);
  }
  bool Insert(int iStartIndex, const QLVectorArray& aValues);
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_pData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(const QLVector& v) { QLArrayImpl::ShiftIn(*this, m_pData, v); }

  int SetAll(const QLVector& v) { return QLArrayImpl::SetAll(*this, m_pData, v); }
  // Goes through SetAll, so it reaches the same items; the int that SetAll returns is dropped.
  void ZeroAll() { SetAll(QL_ZERO_VECTOR); }
  bool SetValues(const QLVector* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pData, pData, iNumItems, iStartDstIndex, true);
  }
  bool SetValues(const QLVectorArray& aValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);
  bool SetValues(const float* pfData, int iNumItems, int iStartDstIndex);   // x, y, z triples
  bool SetValues(const double* pdData, int iNumItems, int iStartDstIndex);  // converted
  // Narrows double coordinates to float, which can round: 16777217 becomes 16777216. The opposite
  // conversion is the QLVectorArray overload in QLVectorDArray.
  bool SetValues(const QLVectorDArray& aValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);
  // Copies floats into one component (0 x, 1 y, 2 z) of existing items; never grows.
  int SetComponent(int iComponent, const QLFloatArray& afValues, int iNumItemsToCopy,
                   int iStartDstIndex, int iStartSrcIndex);

  int Find(const QLVector& vValue, bool bExact, int iStartIndex) const;
  int FindUndefined(int iStartIndex) const;
  // Index sort by components in the order piSortOrder (null: x, y, z).
  int* GetSortedIndices(const int* piSortOrder) const;

  void AddToAll(float x, float y, float z);
  void MultiplyAll(float x, float y, float z);
  void MultiplyAll(float fFactor);
  void Reverse();
  QLVector Sum(int iStartIndex, int iNumItems) const;
  QLVector Average(int iStartIndex, int iNumItems) const;
  void TransformPoints(const QLMatrix4& m, int iStartIndex, int iNumItems);
  void TransformVectors(const QLMatrix4& m, int iStartIndex, int iNumItems);
  // Replaces the items with points along the polyline aPoints. A step that is not positive
  // or would make more than 5e7 points fails with the items unchanged; points that stop
  // advancing (a step below the coordinates' precision) fail with the points made so far.
  bool Resample(const QLVectorArray& aPoints, float fStepLength, bool bKeepPoints);
  bool Interpolate(const QLVectorArray& aValues0, const QLVectorArray& aValues1, float fT);

 protected:
  // Null in a newly constructed array. A derived class that replaces the pointer must keep the
  // inherited item count in step, since the index checks are given the array object and not the
  // pointer.
  QLVector* m_pData;

 private:
  // Const, yet it returns a mutable reference, so the const and non-const forms of Get and
  // operator[] share one lookup. The const forms restore the protection through their return type.
  QLVector& item(int iIndex) const;
  bool resolve_last(int iStartIndex, int iNumItems, int* piLast) const;
};

// The class declares a copy constructor and no move constructor, so an array returned by value is
// copied in full wherever the compiler does not elide the copy.
QLVectorArray QLMakeVectorArray(const QLVector& v);

// Double-precision counterpart of QLVectorArray with the same storage scheme but a smaller
// interface: for example, it has no Find, Sum, MultiplyAll or Resample. Code that needs those must
// convert to a QLVectorArray first and accept the rounding.
class QLVectorDArray : public QLArray {
 public:
  QLVectorDArray() : m_pData(nullptr) {}
  QLVectorDArray(const QLVectorDArray& other) : QLArray(), m_pData(nullptr) { *this = other; }
  ~QLVectorDArray() override { QLVectorDArray::Free(); }
  QLVectorDArray& operator=(const QLVectorDArray& other);
  bool operator==(const QLVectorDArray& other) const;
  bool operator!=(const QLVectorDArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void Attach(QLVectorD* pData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pData, pData, iNumItems);
  }
  void AttachShared(QLVectorD* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pData, pData, iNumItems);
  }
  QLVectorD* Detach() { return QLArrayImpl::Detach(*this, m_pData); }
  QLVectorD* GetDataAt(int iIndex) {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pData + iIndex : nullptr;
  }
  const QLVectorD* GetDataAt(int iIndex) const {
    return QLArrayImpl::valid_index(*this, iIndex) ? m_pData + iIndex : nullptr;
  }

  const QLVectorD& operator[](int iIndex) const { return item(iIndex); }
  QLVectorD& operator[](int iIndex) { return item(iIndex); }
  QLVectorD& Get(int iIndex) { return item(iIndex); }
  const QLVectorD& Get(int iIndex) const { return item(iIndex); }
  void Set(int iIndex, const QLVectorD& v) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pData[iIndex] = v;
  }
  void Set(int iIndex, double x, double y, double z) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pData[iIndex].Set(x, y, z);
  }

  // Add takes only whole arrays in this class; a single vector goes in through Append or SetGrow.
  bool Add(const QLVectorDArray& aValues);
  bool SetGrow(int iIndex, const QLVectorD& v) {
    return QLArrayImpl::SetGrow(*this, m_pData, iIndex, v);
  }
  bool Append(const QLVectorD& v) { return SetGrow(m_iNumItems, v); }
  bool Append(const QLVectorDArray& aValues);
  bool Insert(int iIndex, const QLVectorD& v) {
    return QLArrayImpl::Insert(*this, m_pData, iIndex, v);
  }
  bool Insert(int iStartIndex, const QLVectorDArray& aValues);
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_pData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(const QLVectorD& v) { QLArrayImpl::ShiftIn(*this, m_pData, v); }

  int SetAll(const QLVectorD& v) { return QLArrayImpl::SetAll(*this, m_pData, v); }
  bool SetValues(const QLVectorD* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pData, pData, iNumItems, iStartDstIndex, true);
  }
  bool SetValues(const QLVectorDArray& aValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);
  bool SetValues(const double* pdData, int iNumItems, int iStartDstIndex);
  // Widening is exact, because every float value has a double equal to it. Values that came from a
  // QLVectorArray therefore survive the trip back unchanged.
  bool SetValues(const QLVectorArray& aValues, int iNumItemsToCopy, int iStartDstIndex,
                 int iStartSrcIndex);

  void AddToAll(double x, double y, double z);
  void Reverse();
  void TransformPoints(const QLMatrix4& m, int iStartIndex, int iNumItems);
  void TransformVectors(const QLMatrix4& m, int iStartIndex, int iNumItems);
  void TransformPoints(const QLMatrix4D& m, int iStartIndex, int iNumItems);
  void TransformVectors(const QLMatrix4D& m, int iStartIndex, int iNumItems);

 protected:
  QLVectorD* m_pData;

 private:
  QLVectorD& item(int iIndex) const;
  bool resolve_last(int iStartIndex, int iNumItems, int* piLast) const;
};

QLVectorDArray QLMakeVectorDArray(const QLVectorD& v);

// Offers no operator[], Append, Insert or Remove. Adding a matrix at the end is written as SetGrow
// at the current item count.
class QLMatrix4Array : public QLArray {
 public:
  QLMatrix4Array() : m_pData(nullptr) {}
  QLMatrix4Array(const QLMatrix4Array& other) : QLArray(), m_pData(nullptr) { *this = other; }
  ~QLMatrix4Array() override { QLMatrix4Array::Free(); }
  QLMatrix4Array& operator=(const QLMatrix4Array& other);
  bool operator==(const QLMatrix4Array& other) const;
  bool operator!=(const QLMatrix4Array& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override;
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override;
  void Free() override;

  void Attach(QLMatrix4* pData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pData, pData, iNumItems);
  }
  void AttachShared(QLMatrix4* pData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pData, pData, iNumItems);
  }
  QLMatrix4* Detach() { return QLArrayImpl::Detach(*this, m_pData); }

  const QLMatrix4& Get(int iIndex) const { return item(iIndex); }
  QLMatrix4& Get(int iIndex) { return item(iIndex); }
  // The address test skips copying a matrix onto itself, as in Set(3, Get(3)). The index test has
  // to come first, since only a valid index may be used to form the element's address.
  void Set(int iIndex, const QLMatrix4& m) {
    if (QLArrayImpl::valid_index(*this, iIndex) && &m_pData[iIndex] != &m) m_pData[iIndex] = m;
  }
  bool SetGrow(int iIndex, const QLMatrix4& m) {
    return QLArrayImpl::SetGrow(*this, m_pData, iIndex, m);
  }
  void ShiftIn(const QLMatrix4& m) { QLArrayImpl::ShiftIn(*this, m_pData, m); }
  int SetAll(const QLMatrix4& m);
  int SetAllIdentity();
  bool SetValues(const QLMatrix4* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pData, pData, iNumItems, iStartDstIndex, false);
  }
  int Find(const QLMatrix4& m) const;

 protected:
  QLMatrix4* m_pData;

 private:
  QLMatrix4& item(int iIndex) const;
};

// One key is spread over the same index of four arrays: key 2 is made of element 2 of each. It
// does not derive from QLArray, so it cannot be passed where a QLArray is expected.
class QLPartKeyArray {
 public:
  QLPartKeyArray() {}
  // The four members are default-constructed empty before operator= fills them.
  QLPartKeyArray(const QLPartKeyArray& other) { *this = other; }
  QLPartKeyArray& operator=(const QLPartKeyArray& other);

  // The count is read from the geometry IDs alone and speaks for all four arrays only while their
  // lengths agree. With 3 geometry IDs and 2 part IDs it would still answer 3.
  int GetNumItems() const { return m_aiGeometryIDs.GetNumItems(); }
  int GetNumAllocated() const;
  void SetNumItems(int iNumItems);
  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems);
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems);
  void Free();
  bool Append(const QLPartKey& key);
  // Returned by value because no QLPartKey object is stored that a reference could name. Changing
  // the result does not change the arrays.
  QLPartKey Get(int iIndex) const;
  int Find(const QLPartKey& key, bool bCompareModel, bool bCompareState, bool bWildcard) const;

  // These members are public, so outside code can change one alone. Whoever adds or removes an
  // element in one array must do the same in the other three, at the same index.
  QLIntArray m_aiModelIDs;
  QLIntArray m_aiStateIDs;
  QLIntArray m_aiGeometryIDs;
  QLIntArray m_aiPartIDs;
};

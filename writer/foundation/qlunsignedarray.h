// The unsigned members of the typed array family: 16-bit and 32-bit items with rounded
// interpolation, and the byte buffer with bit masks over ranges.
#pragma once

#include <cstdint>

#include "writer/foundation/qlarray.h"

// An array of 16-bit items. The base class keeps the counts and this class the typed pointer, so
// the storage methods hand both to QLArrayImpl, which lets pointer and counts change together.
// Code that sets m_pusData alone would break that agreement.
class QLUshortArray : public QLArray {
 public:
  QLUshortArray() : m_pusData(nullptr) {}
  // Starts as an empty array with a null pointer and then assigns. Assign receives the destination
  // pointer, so it must be initialised first, and the base is default-constructed so that it does
  // not claim the other array's counts for storage not yet held.
  QLUshortArray(const QLUshortArray& other) : QLArray(), m_pusData(nullptr) { *this = other; }
  // The typed pointer is gone by the time the base destructor runs, so the storage has to be
  // released here. The qualified name makes plain that this class's Free runs, as virtual calls in
  // a destructor do not reach derived classes.
  ~QLUshortArray() override { QLUshortArray::Free(); }
  QLUshortArray& operator=(const QLUshortArray& other) {
    QLArrayImpl::Assign(*this, m_pusData, other, other.m_pusData, true);
    return *this;
  }
  // Compares the count and the items; spare capacity plays no part, so arrays with different
  // allocations can be equal.
  bool operator==(const QLUshortArray& other) const {
    if (m_iNumItems != other.m_iNumItems) return false;
    for (int i = 0; i < m_iNumItems; ++i)
      if (m_pusData[i] != other.m_pusData[i]) return false;
    return true;
  }
  bool operator!=(const QLUshortArray& other) const { return !(*this == other); }

  // Overrides the base method, so code holding only a QLArray reference can allocate without
  // knowing the item type.
  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override {
    return QLArrayImpl::Alloc(*this, m_pusData, iNumItems, iGrowStep, bSetNumItems);
  }
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override {
    return QLArrayImpl::Resize(*this, m_pusData, iNewSize, iGrowStep, bSetNumItems);
  }
  void Free() override { QLArrayImpl::Free(*this, m_pusData); }

  void Attach(uint16_t* pusData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pusData, pusData, iNumItems);
  }
  void AttachShared(uint16_t* pusData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pusData, pusData, iNumItems);
  }
  uint16_t* Detach() { return QLArrayImpl::Detach(*this, m_pusData); }
  const uint16_t* GetData() const { return m_pusData; }
  // Writes through this pointer bypass the index check. Fetch it again after a call that may
  // reallocate, such as Resize, Append or Insert.
  uint16_t* GetDataMutable() { return m_pusData; }

  // Reads and writes by index go through item, which checks the index on each access; for long
  // loops GetData avoids that cost but leaves the bounds to the caller.
  uint16_t& operator[](int iIndex) { return item(iIndex); }
  const uint16_t& operator[](int iIndex) const { return item(iIndex); }
  uint16_t& Get(int iIndex) { return item(iIndex); }
  const uint16_t& Get(int iIndex) const { return item(iIndex); }
  // An invalid index is ignored without a report, and the array does not grow; SetGrow is the call
  // for writing past the end.
  void Set(int iIndex, uint16_t value) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pusData[iIndex] = value;
  }

  int SetAll(uint16_t value) { return QLArrayImpl::SetAll(*this, m_pusData, value); }
  bool SetValues(const uint16_t* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pusData, pData, iNumItems, iStartDstIndex, false);
  }
  bool Add(uint16_t value) { return QLArrayImpl::Add(*this, m_pusData, value); }
  bool Add(const QLUshortArray& ausValues) {
    // The batch Add expects the room to have been allocated beforehand: with 6 items and capacity
    // 8, two more pass the assertion and three do not. Use Append when the capacity is not known
    // to suffice.
    QLASSERT((m_iNumItems + ausValues.GetNumItems()) <= m_iNumAllocated);
    return QLArrayImpl::AddBuffer(*this, m_pusData, ausValues.m_pusData, ausValues.m_iNumItems);
  }
  bool SetGrow(int iIndex, uint16_t value) {
    return QLArrayImpl::SetGrow(*this, m_pusData, iIndex, value);
  }
  // Writes at the index one past the last item, which is how SetGrow comes to extend the array by
  // one.
  bool Append(uint16_t value) { return SetGrow(m_iNumItems, value); }
  bool Append(const QLUshortArray& ausValues) {
    return QLArrayImpl::AppendBuffer(*this, m_pusData, ausValues.m_pusData, ausValues.m_iNumItems);
  }
  bool Insert(int iIndex, uint16_t value) {
    return QLArrayImpl::Insert(*this, m_pusData, iIndex, value);
  }
  // Takes a whole array, while the overload above takes one value; a uint16_t argument selects the
  // single-item form.
  bool Insert(int iStartIndex, const QLUshortArray& ausValues) {
    return QLArrayImpl::InsertBuffer(*this, m_pusData, iStartIndex, ausValues.m_pusData,
                                     ausValues.m_iNumItems);
  }
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_pusData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(uint16_t value) { QLArrayImpl::ShiftIn(*this, m_pusData, value); }

  void ZeroAll() { SetAll(0); }
  // Element-wise interpolation with rounding: item = v0 + trunc(fT * (v1 - v0) + 0.5).
  bool Interpolate(const QLUshortArray& aValues0, const QLUshortArray& aValues1, float fT);

 protected:
  uint16_t* m_pusData;

 private:
  // A bad index yields a reference to a static variable that is set to 0 first, so reads give 0
  // and the array's memory is not touched. A value written there is lost: after a[99] = 7 on a
  // short array, reading a[99] gives 0 again. The method is const yet returns a writable
  // reference, which lets both forms of operator[] share it.
  uint16_t& item(int iIndex) const {
    static uint16_t outside;
    if (!QLArrayImpl::valid_index(*this, iIndex)) return outside = 0;
    return m_pusData[iIndex];
  }
};

// The 32-bit counterpart of QLUshortArray, with the same methods in the same order. The code is
// repeated rather than shared through a template class, so a change to one array's behaviour has
// to be made in the others as well.
class QLUintArray : public QLArray {
 public:
  QLUintArray() : m_pusData(nullptr) {}
  QLUintArray(const QLUintArray& other) : QLArray(), m_pusData(nullptr) { *this = other; }
  ~QLUintArray() override { QLUintArray::Free(); }
  // Passes the other array's pointer beside the object because QLArray itself has no typed access
  // to the items.
  QLUintArray& operator=(const QLUintArray& other) {
    QLArrayImpl::Assign(*this, m_pusData, other, other.m_pusData, true);
    return *this;
  }
  // The count is compared first, which also keeps the loop from reading past the end of the
  // shorter array.
  bool operator==(const QLUintArray& other) const {
    if (m_iNumItems != other.m_iNumItems) return false;
    for (int i = 0; i < m_iNumItems; ++i)
      if (m_pusData[i] != other.m_pusData[i]) return false;
    return true;
  }
  bool operator!=(const QLUintArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override {
    return QLArrayImpl::Alloc(*this, m_pusData, iNumItems, iGrowStep, bSetNumItems);
  }
  // A false result means failure and must be checked before writing to the new items, as
  // Interpolate does.
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override {
    return QLArrayImpl::Resize(*this, m_pusData, iNewSize, iGrowStep, bSetNumItems);
  }
  void Free() override { QLArrayImpl::Free(*this, m_pusData); }

  void Attach(uint32_t* pusData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pusData, pusData, iNumItems);
  }
  void AttachShared(uint32_t* pusData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pusData, pusData, iNumItems);
  }
  uint32_t* Detach() { return QLArrayImpl::Detach(*this, m_pusData); }
  const uint32_t* GetData() const { return m_pusData; }
  // Interpolate writes its results through this pointer after it has resized the array.
  uint32_t* GetDataMutable() { return m_pusData; }

  uint32_t& operator[](int iIndex) { return item(iIndex); }
  const uint32_t& operator[](int iIndex) const { return item(iIndex); }
  uint32_t& Get(int iIndex) { return item(iIndex); }
  const uint32_t& Get(int iIndex) const { return item(iIndex); }
  // Differs from operator[] on a bad index: nothing is written at all, not even to the static
  // variable in item.
  void Set(int iIndex, uint32_t value) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pusData[iIndex] = value;
  }

  int SetAll(uint32_t value) { return QLArrayImpl::SetAll(*this, m_pusData, value); }
  bool SetValues(const uint32_t* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pusData, pData, iNumItems, iStartDstIndex, false);
  }
  bool Add(uint32_t value) { return QLArrayImpl::Add(*this, m_pusData, value); }
  bool Add(const QLUintArray& ausValues) {
    // The sum is checked against the allocated size, not the current count, so reserve with Alloc
    // or Resize before adding in batches.
    QLASSERT((m_iNumItems + ausValues.GetNumItems()) <= m_iNumAllocated);
    return QLArrayImpl::AddBuffer(*this, m_pusData, ausValues.m_pusData, ausValues.m_iNumItems);
  }
  bool SetGrow(int iIndex, uint32_t value) {
    return QLArrayImpl::SetGrow(*this, m_pusData, iIndex, value);
  }
  bool Append(uint32_t value) { return SetGrow(m_iNumItems, value); }
  bool Append(const QLUintArray& ausValues) {
    return QLArrayImpl::AppendBuffer(*this, m_pusData, ausValues.m_pusData, ausValues.m_iNumItems);
  }
  bool Insert(int iIndex, uint32_t value) {
    return QLArrayImpl::Insert(*this, m_pusData, iIndex, value);
  }
  bool Insert(int iStartIndex, const QLUintArray& ausValues) {
    return QLArrayImpl::InsertBuffer(*this, m_pusData, iStartIndex, ausValues.m_pusData,
                                     ausValues.m_iNumItems);
  }
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_pusData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(uint32_t value) { QLArrayImpl::ShiftIn(*this, m_pusData, value); }

  // Goes through SetAll and drops its result, so the caller gets no count back.
  void ZeroAll() { SetAll(0); }
  // Element-wise interpolation with rounding: item = v0 + trunc(fT * (v1 - v0) + 0.5).
  bool Interpolate(const QLUintArray& aValues0, const QLUintArray& aValues1, float fT);

 protected:
  // Holds 32-bit items, although the member has the same name as the 16-bit pointer in
  // QLUshortArray.
  uint32_t* m_pusData;

 private:
  uint32_t& item(int iIndex) const {
    // A separate static from the one in QLUshortArray, but shared by the arrays of this class. Do
    // not keep a reference obtained with a bad index: the next bad access sets the same variable
    // to 0.
    static uint32_t outside;
    if (!QLArrayImpl::valid_index(*this, iIndex)) return outside = 0;
    return m_pusData[iIndex];
  }
};

// A byte buffer with the same storage methods as the two wider arrays. In place of interpolation
// it offers WriteAt for overwriting a block and three mask methods that treat each byte as a set
// of flags.
class QLUbyteArray : public QLArray {
 public:
  QLUbyteArray() : m_pubData(nullptr) {}
  // The null pointer and empty base give the assignment a well-defined empty destination, as the
  // new object has no storage of its own yet.
  QLUbyteArray(const QLUbyteArray& other) : QLArray(), m_pubData(nullptr) { *this = other; }
  ~QLUbyteArray() override { QLUbyteArray::Free(); }
  QLUbyteArray& operator=(const QLUbyteArray& other) {
    QLArrayImpl::Assign(*this, m_pubData, other, other.m_pubData, true);
    return *this;
  }
  bool operator==(const QLUbyteArray& other) const {
    if (m_iNumItems != other.m_iNumItems) return false;
    for (int i = 0; i < m_iNumItems; ++i)
      if (m_pubData[i] != other.m_pubData[i]) return false;
    return true;
  }
  bool operator!=(const QLUbyteArray& other) const { return !(*this == other); }

  bool Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) override {
    return QLArrayImpl::Alloc(*this, m_pubData, iNumItems, iGrowStep, bSetNumItems);
  }
  bool Resize(int iNewSize, int iGrowStep, bool bSetNumItems) override {
    return QLArrayImpl::Resize(*this, m_pubData, iNewSize, iGrowStep, bSetNumItems);
  }
  void Free() override { QLArrayImpl::Free(*this, m_pubData); }

  void Attach(uint8_t* pubData, int iNumItems) {
    QLArrayImpl::Attach(*this, m_pubData, pubData, iNumItems);
  }
  void AttachShared(uint8_t* pubData, int iNumItems) {
    QLArrayImpl::AttachShared(*this, m_pubData, pubData, iNumItems);
  }
  uint8_t* Detach() { return QLArrayImpl::Detach(*this, m_pubData); }
  const uint8_t* GetData() const { return m_pubData; }
  // Gives direct access for code that fills the buffer in bulk; the item count does not follow
  // such writes, so size the array first.
  uint8_t* GetDataMutable() { return m_pubData; }

  uint8_t& operator[](int iIndex) { return item(iIndex); }
  const uint8_t& operator[](int iIndex) const { return item(iIndex); }
  uint8_t& Get(int iIndex) { return item(iIndex); }
  const uint8_t& Get(int iIndex) const { return item(iIndex); }
  void Set(int iIndex, uint8_t value) {
    if (QLArrayImpl::valid_index(*this, iIndex)) m_pubData[iIndex] = value;
  }

  int SetAll(uint8_t value) { return QLArrayImpl::SetAll(*this, m_pubData, value); }
  // WriteAt ends here after its own checks on the pointer, count and index.
  bool SetValues(const uint8_t* pData, int iNumItems, int iStartDstIndex) {
    return QLArrayImpl::SetValues(*this, m_pubData, pData, iNumItems, iStartDstIndex, false);
  }
  bool Add(uint8_t value) { return QLArrayImpl::Add(*this, m_pubData, value); }
  bool Add(const QLUbyteArray& aubValues) {
    QLASSERT((m_iNumItems + aubValues.GetNumItems()) <= m_iNumAllocated);
    return QLArrayImpl::AddBuffer(*this, m_pubData, aubValues.m_pubData, aubValues.m_iNumItems);
  }
  bool SetGrow(int iIndex, uint8_t value) {
    return QLArrayImpl::SetGrow(*this, m_pubData, iIndex, value);
  }
  // The new byte's index is the current count, so on an empty array the first byte goes to index
  // 0.
  bool Append(uint8_t value) { return SetGrow(m_iNumItems, value); }
  bool Append(const QLUbyteArray& aubValues) {
    return QLArrayImpl::AppendBuffer(*this, m_pubData, aubValues.m_pubData, aubValues.m_iNumItems);
  }
  bool Insert(int iIndex, uint8_t value) {
    return QLArrayImpl::Insert(*this, m_pubData, iIndex, value);
  }
  bool Insert(int iStartIndex, const QLUbyteArray& aubValues) {
    return QLArrayImpl::InsertBuffer(*this, m_pubData, iStartIndex, aubValues.m_pubData,
                                     aubValues.m_iNumItems);
  }
  int Remove(int iStartIndex, int iNumItems) {
    return QLArrayImpl::Remove(*this, m_pubData, iStartIndex, iNumItems, true);
  }
  void ShiftIn(uint8_t value) { QLArrayImpl::ShiftIn(*this, m_pubData, value); }

  // Overwrites bytes from iIndex (0..count), growing when needed.
  void WriteAt(int iIndex, const unsigned char* pData, int iNumItems);
  // Turns on the mask's bits in each byte of the range and keeps the others: a byte holding 1 with
  // mask 4 becomes 5. Applying the same mask twice changes nothing more.
  void SetBits(unsigned char ubMask, int iStartIndex, int iNumItems);
  void ClearBits(unsigned char ubMask, int iStartIndex, int iNumItems);
  // Answers in one call whether a flag occurs anywhere in a range: mask the result with the flag
  // and compare with 0. It does not tell which byte carried it.
  unsigned char GetBitsOr(int iStartIndex, int iNumItems) const;

 protected:
  uint8_t* m_pubData;

 private:
  uint8_t& item(int iIndex) const {
    static uint8_t outside;
    // The check comes before the pointer is used, so an array without storage also answers a bad
    // index with 0 instead of reading through a null pointer.
    if (!QLArrayImpl::valid_index(*this, iIndex)) return outside = 0;
    return m_pubData[iIndex];
  }
};

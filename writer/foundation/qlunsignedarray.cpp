/*
 * Blends two equally long arrays item by item, and edits or inspects stretches of a byte buffer.
 * Both Interpolate methods pass through one template, which copies the sources, sizes the
 * destination and then writes through a raw pointer. The byte methods check their range before
 * touching the buffer, and a refused range leaves it unchanged.
 */
#include "writer/foundation/qlunsignedarray.h"

namespace {
// The data argument supplies the typed write pointer and lets the compiler deduce T. Arrays of
// different lengths return false with the destination untouched; two empty ones free it and count
// as success.
template <class A, class T>
bool interpolate_rounded(A& self, const A& a0, const A& a1, float fT, T* (*data)(A&)) {
  QLASSERT(a0.GetNumItems() == a1.GetNumItems());
  const int n = a0.GetNumItems();
  if (n != a1.GetNumItems()) return false;
  if (n == 0) {
    self.Free();
    return true;
  }
  // Both sources may be this array: read them before the storage changes.
  A c0(a0), c1(a1);
  if (!self.Resize(n, -1, true)) return false;
  // Fetched only after Resize, which may replace the storage block.
  T* p = data(self);
  for (int i = 0; i < n; ++i) {
    // Subtracting as double keeps the sign: from 10 to 4 is -6, where an unsigned subtraction
    // would wrap to a huge number.
    const double d = static_cast<double>(c1[i]) - static_cast<double>(c0[i]);
    // The increment in single precision, truncated toward zero.
    float fInc = fT * static_cast<float>(d) + 0.5f;
    // The test is written in the negative so that NaN, which fails both comparisons, is caught
    // too. Converting such a value to long long would be undefined; with a zero increment the item
    // keeps its value from the first array.
    if (!(fInc > -9.0e18f && fInc < 9.0e18f)) fInc = 0.0f;  // NaN or beyond any item width
    const long long lInc = static_cast<long long>(fInc);
    // From 4 to 10 at 0.5 the increment 3.5 truncates to 3, giving 7. Nothing saturates when fT
    // leads outside the item type: 16-bit items 0 and 40000 at fT 2 give 80000, stored as 14464.
    p[i] = static_cast<T>(static_cast<unsigned long long>(c0[i]) +
                          static_cast<unsigned long long>(lInc));
  }
  return true;
}
uint16_t* ushort_data(QLUshortArray& a) { return a.GetDataMutable(); }
uint32_t* uint_data(QLUintArray& a) { return a.GetDataMutable(); }
}  // namespace

bool QLUshortArray::Interpolate(const QLUshortArray& aValues0, const QLUshortArray& aValues1,
                                float fT) {
  return interpolate_rounded(*this, aValues0, aValues1, fT, ushort_data);
}

bool QLUintArray::Interpolate(const QLUintArray& aValues0, const QLUintArray& aValues1, float fT) {
  return interpolate_rounded(*this, aValues0, aValues1, fT, uint_data);
}

void QLUbyteArray::WriteAt(int iIndex, const unsigned char* pData, int iNumItems) {
  QLASSERT(iIndex >= 0 && iIndex <= m_iNumItems);
  if (!pData || iNumItems <= 0) return;
  // An index equal to the count is allowed and writes directly behind the last byte; a larger one
  // is refused, since it would leave a gap of unset bytes.
  if (iIndex < 0 || iIndex > m_iNumItems) return;
  SetValues(pData, iNumItems, iIndex);
}

void QLUbyteArray::SetBits(unsigned char ubMask, int iStartIndex, int iNumItems) {
  // A count of -1 on an empty array is an ordinary request with nothing to do, so it returns
  // before the range check.
  if (m_iNumItems == 0 && iNumItems == -1) return;
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return;
  for (int i = iStartIndex; i < iStartIndex + iNumItems; ++i) m_pubData[i] |= ubMask;
}

void QLUbyteArray::ClearBits(unsigned char ubMask, int iStartIndex, int iNumItems) {
  if (m_iNumItems == 0 && iNumItems == -1) return;
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return;
  // The complement is computed as int, hence the cast back to a byte. Clearing mask 2 in a byte
  // holding 7 leaves 5.
  for (int i = iStartIndex; i < iStartIndex + iNumItems; ++i)
    m_pubData[i] = static_cast<unsigned char>(m_pubData[i] & ~ubMask);
}

unsigned char QLUbyteArray::GetBitsOr(int iStartIndex, int iNumItems) const {
  if (m_iNumItems <= 0) return 0;
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return 0;
  // Collects the bits that occur in at least one byte: 1, 4 and 4 give 5. A result of 0 can also
  // mean that the array was empty or the range refused.
  unsigned char ub = 0;
  for (int i = iStartIndex; i < iStartIndex + iNumItems; ++i) ub |= m_pubData[i];
  return ub;
}

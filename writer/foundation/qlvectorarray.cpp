/*
 * Stores growable arrays of float vectors, double vectors, 4x4 matrices and four-part integer
 * keys, and runs bulk operations over them. The vector and matrix arrays hand their typed buffer
 * to QLArrayImpl for allocation, growth and bounds checks, and add conversion, search, transforms
 * and resampling on top. Copies between precisions pass through shared helpers that check the
 * range first, then grow the buffer, then write, then raise the item count. A bad index yields a
 * shared dummy element instead of failing. The key array keeps four integer arrays in step, one
 * key being the same index in each.
 */
#include "writer/foundation/qlvectorarray.h"

#include <cmath>
#include <new>

#include "writer/foundation/qlfloatarray.h"
#include "writer/foundation/qlintersect.h"
#include "writer/foundation/qlsort.h"

namespace {
// Stand-by elements that item() returns for an invalid index, so a stray write lands here and not
// in foreign memory. They are shared by all arrays of their type and reset on each bad access, so
// a reference to one must not be kept.
QLVector g_vOutside(0, 0, 0);
QLVectorD g_vdOutside(0, 0, 0);
QLMatrix4 g_mOutside(0.0f);

// Resampling never makes more points than this; a smaller step is refused.
constexpr double kMaxResamplePoints = 5.0e7;

// Shared argument rules of the SetValues forms from triples and from the other precision.
template <class Dst, class Get>
bool set_converted(QLArray& a, Dst*& p, int n, int iDst, Get get) {
  QLASSERT(n >= 0);
  QLASSERT(iDst >= 0);
  // The sum is tested by subtraction because iDst + n could itself overflow: with n = 10, the
  // largest allowed iDst is 2147483637.
  if (n < 0 || iDst < 0 || iDst > 0x7fffffff - n) return false;
  const int iEnd = iDst + n;
  // Grows to exactly iEnd, keeps the array's grow step and leaves the item count alone. p is a
  // reference to the array's own buffer pointer, so the loop below sees the new address if the
  // resize moves it.
  if (iEnd > a.GetNumAllocated() && !a.Resize(iEnd, a.GetStoredGrowStep(), false)) return false;
  for (int k = 0; k < n; ++k) get(k, p[iDst + k]);
  // The count only ever rises: n = 3 at iDst = 5 turns a count of 6 into 8 but leaves 10 as it is.
  // When iDst lies past the old count, the items in between join the array without being written
  // here.
  if (iEnd > a.GetNumItems()) a.SetNumItems(iEnd);
  return true;
}

bool resolve_copy_count(int iSrcCount, int& n, int iDst, int iSrc) {
  QLASSERT(n >= -1);
  QLASSERT(iDst >= 0);
  QLASSERT(iSrc >= 0);
  QLASSERT(iSrc < iSrcCount);
  // An empty source is always refused, since no iSrc is below a count of 0.
  if (n < -1 || iDst < 0 || iSrc < 0 || iSrc >= iSrcCount) return false;
  // -1 asks for everything from iSrc to the end: 10 source items from index 4 make n = 6. An
  // explicit n must fit in that remainder and may be 0.
  if (n == -1) n = iSrcCount - iSrc;
  QLASSERT(n >= 0 && n <= iSrcCount - iSrc);
  return n >= 0 && n <= iSrcCount - iSrc;
}
}  // namespace

// ---- QLVectorArray -----------------------------------------------------------------------

QLVector& QLVectorArray::item(int iIndex) const {
  // The method is const yet returns a writable reference, so the dummy is set back to zero each
  // time in case an earlier caller wrote to it.
  if (!QLArrayImpl::valid_index(*this, iIndex)) return g_vOutside = QLVector(0, 0, 0);
  return m_pData[iIndex];
}

QLVectorArray& QLVectorArray::operator=(const QLVectorArray& other) {
  QLArrayImpl::Assign(*this, m_pData, other, other.m_pData, false);
  return *this;
}

// Compares items exactly and in order, and ignores the allocated size. An array holding a NaN is
// not even equal to itself.
bool QLVectorArray::operator==(const QLVectorArray& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_pData[i] != other.m_pData[i]) return false;
  return true;
}

bool QLVectorArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_pData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLVectorArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_pData, iNewSize, iGrowStep, bSetNumItems);
}
void QLVectorArray::Free() { QLArrayImpl::Free(*this, m_pData); }

bool QLVectorArray::Add(const QLVectorArray& aValues) {
  // Add expects the room to be allocated beforehand; use Append when the array may have to grow.
  QLASSERT((m_iNumItems + aValues.GetNumItems()) <= m_iNumAllocated);
  return QLArrayImpl::AddBuffer(*this, m_pData, aValues.m_pData, aValues.m_iNumItems);
}
bool QLVectorArray::Append(const QLVectorArray& aValues) {
  return QLArrayImpl::AppendBuffer(*this, m_pData, aValues.m_pData, aValues.m_iNumItems);
}
bool QLVectorArray::Insert(int iStartIndex, const QLVectorArray& aValues) {
  return QLArrayImpl::InsertBuffer(*this, m_pData, iStartIndex, aValues.m_pData,
                                   aValues.m_iNumItems);
}

bool QLVectorArray::SetValues(const QLVectorArray& aValues, int iNumItemsToCopy, int iStartDstIndex,
                              int iStartSrcIndex) {
  // Turns a count of -1 into a real one before the pointer form below sees it.
  if (!resolve_copy_count(aValues.m_iNumItems, iNumItemsToCopy, iStartDstIndex, iStartSrcIndex))
    return false;
  const QLVector* pSrcData = aValues.m_pData + iStartSrcIndex;
  QLASSERT(pSrcData);
  return SetValues(pSrcData, iNumItemsToCopy, iStartDstIndex);
}

bool QLVectorArray::SetValues(const float* pfData, int iNumItems, int iStartDstIndex) {
  QLASSERT(pfData);
  // iNumItems counts vectors, so three times as many floats are read. A null pointer is accepted
  // only when there is nothing to copy.
  if (!pfData && iNumItems > 0) return false;
  return set_converted(*this, m_pData, iNumItems, iStartDstIndex, [pfData](int k, QLVector& v) {
    v.Set(pfData[3 * k], pfData[3 * k + 1], pfData[3 * k + 2]);
  });
}

bool QLVectorArray::SetValues(const double* pdData, int iNumItems, int iStartDstIndex) {
  QLASSERT(pdData);
  if (!pdData && iNumItems > 0) return false;
  return set_converted(*this, m_pData, iNumItems, iStartDstIndex, [pdData](int k, QLVector& v) {
    // Each double is rounded to float on its own; vector k starts at element 3 * k.
    v.Set(static_cast<float>(pdData[3 * k]), static_cast<float>(pdData[3 * k + 1]),
          static_cast<float>(pdData[3 * k + 2]));
  });
}

bool QLVectorArray::SetValues(const QLVectorDArray& aValues, int iNumItemsToCopy,
                              int iStartDstIndex, int iStartSrcIndex) {
  if (!resolve_copy_count(aValues.GetNumItems(), iNumItemsToCopy, iStartDstIndex, iStartSrcIndex))
    return false;
  return set_converted(*this, m_pData, iNumItemsToCopy, iStartDstIndex,
                       [&aValues, iStartSrcIndex](int k, QLVector& v) {
                         const QLVectorD& s = aValues[iStartSrcIndex + k];
                         v.Set(static_cast<float>(s.x), static_cast<float>(s.y),
                               static_cast<float>(s.z));
                       });
}

// Overwrites x, y or z (0, 1 or 2) of items that already exist and leaves the other two alone. It
// never grows the array and returns how many items it wrote, 0 for bad arguments.
int QLVectorArray::SetComponent(int iComponent, const QLFloatArray& afValues, int iNumItemsToCopy,
                                int iStartDstIndex, int iStartSrcIndex) {
  QLASSERT(iComponent == 0 || iComponent == 1 || iComponent == 2);
  QLASSERT(iStartDstIndex >= 0);
  QLASSERT(iStartDstIndex < m_iNumItems);
  if (iComponent < 0 || iComponent > 2 || iStartDstIndex < 0 || iStartDstIndex >= m_iNumItems)
    return 0;
  if (!resolve_copy_count(afValues.GetNumItems(), iNumItemsToCopy, iStartDstIndex, iStartSrcIndex))
    return 0;
  int n = iNumItemsToCopy;
  // Surplus values are dropped: with 10 items, start 8 and 5 values, only 2 are written.
  if (n > m_iNumItems - iStartDstIndex) n = m_iNumItems - iStartDstIndex;
  const float* pf = afValues.GetData() + iStartSrcIndex;
  for (int k = 0; k < n; ++k) {
    QLVector& v = m_pData[iStartDstIndex + k];
    (iComponent == 0 ? v.x : iComponent == 1 ? v.y : v.z) = pf[k];
  }
  return n;
}

// Returns the first match at or after iStartIndex, or -1. A start past the end just finds nothing,
// while a negative one is rejected. Without bExact, each component may differ within the tolerance
// of IsNearlyEqual.
int QLVectorArray::Find(const QLVector& vValue, bool bExact, int iStartIndex) const {
  if (!m_pData || iStartIndex < 0) return -1;
  for (int i = iStartIndex; i < m_iNumItems; ++i)
    if (bExact ? m_pData[i] == vValue : m_pData[i].IsNearlyEqual(vValue)) return i;
  return -1;
}

int QLVectorArray::FindUndefined(int iStartIndex) const {
  if (!m_pData || iStartIndex < 0) return -1;
  for (int i = iStartIndex; i < m_iNumItems; ++i)
    if (m_pData[i].IsUndefined()) return i;
  return -1;
}

// The caller owns the returned array and must release it with delete[]. The result is null when
// nothing is allocated or memory runs out. The vectors themselves are not moved.
int* QLVectorArray::GetSortedIndices(const int* piSortOrder) const {
  QLASSERT(m_pData);
  if (m_iNumAllocated < 1) return nullptr;
  // Sized by the allocated count, but only the first m_iNumItems entries are handed to the sort;
  // those after them stay uninitialised.
  int* piIdx = new (std::nothrow) int[static_cast<size_t>(m_iNumAllocated)];
  if (!piIdx) return nullptr;
  static const int kDefaultOrder[3] = {0, 1, 2};
  if (m_iNumItems > 0)
    QLSortIndices(m_pData, piIdx, m_iNumItems, piSortOrder ? piSortOrder : kDefaultOrder);
  return piIdx;
}

void QLVectorArray::AddToAll(float x, float y, float z) {
  for (int i = 0; i < m_iNumItems; ++i) {
    QLVector& v = m_pData[i];
    // Arithmetic on an undefined vector could turn its marker into an ordinary-looking number, so
    // such items are passed over.
    if (v.IsUndefined()) continue;
    v.x += x;
    v.y += y;
    v.z += z;
  }
}

void QLVectorArray::MultiplyAll(float x, float y, float z) {
  for (int i = 0; i < m_iNumItems; ++i) {
    QLVector& v = m_pData[i];
    // Skipped for the same reason as in AddToAll: a factor of 0.5 would hide the marker.
    if (v.IsUndefined()) continue;
    v.x *= x;
    v.y *= y;
    v.z *= z;
  }
}

void QLVectorArray::MultiplyAll(float fFactor) { MultiplyAll(fFactor, fFactor, fFactor); }

void QLVectorArray::Reverse() {
  if (m_iNumItems > 1) QLASSERT(m_pData);
  QLArrayImpl::Reverse(*this, m_pData);
}

QLVector QLVectorArray::Sum(int iStartIndex, int iNumItems) const {
  QLVector s(0, 0, 0);
  // An empty array returns zero before the assertion on the start index, which no index could
  // meet.
  if (m_iNumItems <= 0) return s;
  QLASSERT(iStartIndex >= 0 && iStartIndex < m_iNumItems);
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems)) return s;
  for (int i = iStartIndex; i < iStartIndex + iNumItems; ++i)
    if (!m_pData[i].IsUndefined()) s += m_pData[i];
  return s;
}

QLVector QLVectorArray::Average(int iStartIndex, int iNumItems) const {
  QLVector s(0, 0, 0);
  if (m_iNumItems <= 0) return s;
  // The zero-count test protects the division below, and the range is resolved here because the
  // divisor must be the final count.
  if (!QLArrayImpl::resolve_range(*this, iStartIndex, iNumItems) || iNumItems == 0) return s;
  return Sum(iStartIndex, iNumItems) / static_cast<float>(iNumItems);
}

bool QLVectorArray::resolve_last(int iStartIndex, int iNumItems, int* piLast) const {
  // A count of 0 or less means up to the end: with 10 items and start 3, a count of 4 gives last
  // index 6 and a count of 0 gives 9. An empty array with start 0 yields -1 and still succeeds, so
  // the callers' loops simply do not run.
  const int iEndIdx = iNumItems <= 0 ? m_iNumItems - 1 : iStartIndex + iNumItems - 1;
  QLASSERT(iEndIdx < m_iNumItems);
  if (iStartIndex < 0 || iEndIdx >= m_iNumItems) return false;
  *piLast = iEndIdx;
  return true;
}

void QLVectorArray::TransformPoints(const QLMatrix4& m, int iStartIndex, int iNumItems) {
  int iLast = -1;
  // An invalid range changes nothing and is not reported to the caller.
  if (!resolve_last(iStartIndex, iNumItems, &iLast)) return;
  for (int i = iStartIndex; i <= iLast; ++i) m_pData[i].TransformPoint(m);
}

void QLVectorArray::TransformVectors(const QLMatrix4& m, int iStartIndex, int iNumItems) {
  int iLast = -1;
  if (!resolve_last(iStartIndex, iNumItems, &iLast)) return;
  for (int i = iStartIndex; i <= iLast; ++i) m_pData[i].TransformVector(m);
}

bool QLVectorArray::Resample(const QLVectorArray& aPoints, float fStepLength, bool bKeepPoints) {
  QLASSERT(fStepLength > 0);
  // The output is built in this array after its count is reset, so a source that is the same array
  // has to be copied first.
  if (&aPoints == this) {
    const QLVectorArray copy(aPoints);
    return Resample(copy, fStepLength, bKeepPoints);
  }
  const int n = aPoints.GetNumItems();
  if (n == 0) {
    Free();
    return true;
  }
  // The negated comparison also refuses a NaN step.
  if (!(fStepLength > 0.0f) || !std::isfinite(fStepLength)) return false;
  // Bound the work before anything changes: the polyline's length in steps.
  double dLength = 0.0;
  // The segment lengths are summed in double so that many short segments do not lose precision.
  for (int k = 1; k < n; ++k) dLength += QLVector::Distance(aPoints[k - 1], aPoints[k]);
  // One point for each step, one for each input point, and 16 spare: length 100, step 0.5 and 3
  // points give 219.
  const double dMaxPoints = dLength / fStepLength + n + 16.0;
  // Also refuses a NaN or infinite length. Up to this line a refusal leaves the array untouched; a
  // failure further down can leave it partly filled.
  if (!(dMaxPoints < kMaxResamplePoints)) return false;
  const int iMaxPoints = static_cast<int>(dMaxPoints);

  SetNumItems(0);
  if (n == 1) return Append(aPoints[0]);
  if (bKeepPoints) {
    // Reserves room for the input points, which the Add below relies on; the inserted points grow
    // the array through Append.
    if (!Alloc(n, -1, false)) return false;
    Add(aPoints[0]);
    QLVector prev = aPoints[0];
    for (int k = 1; k < n; ++k) {
      const QLVector cur = aPoints[k];
      const float d = QLVector::Distance(prev, cur);
      // In this mode every input point is kept and only segments at least one step long get extra
      // points between their ends.
      if (d >= fStepLength) {
        const int iNumSteps = static_cast<int>(d / fStepLength);
        QLASSERT(iNumSteps > 0);
        QLVector dir = cur - prev;
        dir.Normalize();
        // What is left after the whole steps is split evenly between both ends of the segment. For
        // d = 10 and step 3 there are 3 steps and fRest is 1, so the new points lie at 3.5 and
        // 6.5, with gaps of 3.5, 3 and 3.5.
        const float fRest = d - static_cast<float>(iNumSteps) * fStepLength;
        // Needs dir at unit length, so it must come before SetLength stretches dir to a full step.
        const QLVector start = prev + (0.5f * fRest) * dir;
        dir.SetLength(fStepLength);
        // One point fewer than steps, because cur itself is appended afterwards. A segment of
        // exactly one step gets none.
        for (int j = 0; j < iNumSteps - 1; ++j)
          if (!Append(start + static_cast<float>(j + 1) * dir)) return false;
      }
      if (!Append(cur)) return false;
      prev = cur;
    }
    return true;
  }
  if (!Append(aPoints[0])) return false;
  QLVector prev = aPoints[0];
  // In this mode the first point is kept and each new one lies fStepLength from the last in a
  // straight line, not along the path, so corners are cut. centre is the last point written, and
  // prev is where the search on the path has got to.
  QLVector centre = aPoints[0];
  for (int k = 1; k < n; ++k) {
    const QLVector cur = aPoints[k];
    QLVector p;
    // Looks for the place where the rest of this segment crosses the sphere around centre. Without
    // a crossing, centre stays and the next segment is tried. From (0, 0, 0) to (5, 0, 0) with
    // step 2 the result is x = 0, 2 and 4; the remaining 1 yields no point, so the end of the path
    // is not added.
    while (QLIntersectSegmentSphere(prev, cur, centre, fStepLength, &p)) {
      // A step too small for the coordinates' precision would not move on.
      if (p == centre || m_iNumItems >= iMaxPoints) return false;
      if (!Append(p)) return false;
      centre = p;
      prev = p;
    }
    prev = cur;
  }
  return true;
}

bool QLVectorArray::Interpolate(const QLVectorArray& aValues0, const QLVectorArray& aValues1,
                                float fT) {
  // Both inputs must have the same count, since items are paired by index.
  QLASSERT(aValues0.GetNumItems() == aValues1.GetNumItems());
  const int iNumItems = aValues0.GetNumItems();
  if (iNumItems != aValues1.GetNumItems()) return false;
  if (iNumItems == 0) {
    Free();
    return true;
  }
  // The copies must be taken before Resize, which may move or change the very buffer being read.
  const QLVectorArray a0(aValues0), a1(aValues1);  // either may be this array
  if (!Resize(iNumItems, -1, true)) return false;
  QLASSERT(iNumItems == GetNumItems());
  for (int i = 0; i < iNumItems; ++i) {
    const QLVector& v0 = a0.m_pData[i];
    const QLVector& v1 = a1.m_pData[i];
    // An undefined input on either side makes the result undefined, instead of blending the marker
    // value into a number.
    if (v0.IsUndefined() || v1.IsUndefined()) {
      m_pData[i].SetUndefined();
    } else {
      // fT 0 gives the first value and 1 the second: 10 and 20 at 0.25 give 12.5. fT is not
      // clamped, so values outside 0 to 1 extrapolate.
      m_pData[i] = v0 + fT * (v1 - v0);
    }
  }
  return true;
}

QLVectorArray QLMakeVectorArray(const QLVector& v) {
  QLVectorArray a;
  a.Append(v);
  return QLVectorArray(a);
}

// ---- QLVectorDArray ----------------------------------------------------------------------

QLVectorD& QLVectorDArray::item(int iIndex) const {
  // Follows the float array's rule, with a dummy of its own in double precision.
  if (!QLArrayImpl::valid_index(*this, iIndex)) return g_vdOutside = QLVectorD(0, 0, 0);
  return m_pData[iIndex];
}

QLVectorDArray& QLVectorDArray::operator=(const QLVectorDArray& other) {
  QLArrayImpl::Assign(*this, m_pData, other, other.m_pData, false);
  return *this;
}

bool QLVectorDArray::operator==(const QLVectorDArray& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_pData[i] != other.m_pData[i]) return false;
  return true;
}

bool QLVectorDArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_pData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLVectorDArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_pData, iNewSize, iGrowStep, bSetNumItems);
}
void QLVectorDArray::Free() { QLArrayImpl::Free(*this, m_pData); }

bool QLVectorDArray::Add(const QLVectorDArray& aValues) {
  QLASSERT((m_iNumItems + aValues.GetNumItems()) <= m_iNumAllocated);
  return QLArrayImpl::AddBuffer(*this, m_pData, aValues.m_pData, aValues.m_iNumItems);
}
bool QLVectorDArray::Append(const QLVectorDArray& aValues) {
  return QLArrayImpl::AppendBuffer(*this, m_pData, aValues.m_pData, aValues.m_iNumItems);
}
bool QLVectorDArray::Insert(int iStartIndex, const QLVectorDArray& aValues) {
  return QLArrayImpl::InsertBuffer(*this, m_pData, iStartIndex, aValues.m_pData,
                                   aValues.m_iNumItems);
}

bool QLVectorDArray::SetValues(const QLVectorDArray& aValues, int iNumItemsToCopy,
                               int iStartDstIndex, int iStartSrcIndex) {
  if (!resolve_copy_count(aValues.m_iNumItems, iNumItemsToCopy, iStartDstIndex, iStartSrcIndex))
    return false;
  return SetValues(aValues.m_pData + iStartSrcIndex, iNumItemsToCopy, iStartDstIndex);
}

bool QLVectorDArray::SetValues(const double* pdData, int iNumItems, int iStartDstIndex) {
  QLASSERT(pdData);
  // As in the float array, null is allowed only together with a count of 0.
  if (!pdData && iNumItems > 0) return false;
  return set_converted(*this, m_pData, iNumItems, iStartDstIndex, [pdData](int k, QLVectorD& v) {
    v.Set(pdData[3 * k], pdData[3 * k + 1], pdData[3 * k + 2]);
  });
}

bool QLVectorDArray::SetValues(const QLVectorArray& aValues, int iNumItemsToCopy,
                               int iStartDstIndex, int iStartSrcIndex) {
  if (!resolve_copy_count(aValues.GetNumItems(), iNumItemsToCopy, iStartDstIndex, iStartSrcIndex))
    return false;
  return set_converted(*this, m_pData, iNumItemsToCopy, iStartDstIndex,
                       [&aValues, iStartSrcIndex](int k, QLVectorD& v) {
                         const QLVector& s = aValues[iStartSrcIndex + k];
                         // Widening is exact, so converting these values back to float returns the
                         // originals.
                         v.Set(s.x, s.y, s.z);
                       });
}

void QLVectorDArray::AddToAll(double x, double y, double z) {
  for (int i = 0; i < m_iNumItems; ++i) {
    QLVectorD& v = m_pData[i];
    if (v.IsUndefined()) continue;
    v.x += x;
    v.y += y;
    v.z += z;
  }
}

void QLVectorDArray::Reverse() { QLArrayImpl::Reverse(*this, m_pData); }

bool QLVectorDArray::resolve_last(int iStartIndex, int iNumItems, int* piLast) const {
  // The same range rule as in QLVectorArray: a count of 0 or less runs to the last item.
  const int iEndIdx = iNumItems <= 0 ? m_iNumItems - 1 : iStartIndex + iNumItems - 1;
  QLASSERT(iEndIdx < m_iNumItems);
  if (iStartIndex < 0 || iEndIdx >= m_iNumItems) return false;
  *piLast = iEndIdx;
  return true;
}

void QLVectorDArray::TransformPoints(const QLMatrix4& m, int iStartIndex, int iNumItems) {
  int iLast = -1;
  if (!resolve_last(iStartIndex, iNumItems, &iLast)) return;
  // The matrix is single precision but the sums are formed in double.
  for (int i = iStartIndex; i <= iLast; ++i) m_pData[i].TransformPoint(m);
}
void QLVectorDArray::TransformVectors(const QLMatrix4& m, int iStartIndex, int iNumItems) {
  int iLast = -1;
  if (!resolve_last(iStartIndex, iNumItems, &iLast)) return;
  for (int i = iStartIndex; i <= iLast; ++i) m_pData[i].TransformVector(m);
}
void QLVectorDArray::TransformPoints(const QLMatrix4D& m, int iStartIndex, int iNumItems) {
  int iLast = -1;
  if (!resolve_last(iStartIndex, iNumItems, &iLast)) return;
  // With a double matrix nothing is narrowed, so both elements and sums keep full precision.
  for (int i = iStartIndex; i <= iLast; ++i) m_pData[i].TransformPointD(m);
}
void QLVectorDArray::TransformVectors(const QLMatrix4D& m, int iStartIndex, int iNumItems) {
  int iLast = -1;
  if (!resolve_last(iStartIndex, iNumItems, &iLast)) return;
  for (int i = iStartIndex; i <= iLast; ++i) m_pData[i].TransformVectorD(m);
}

QLVectorDArray QLMakeVectorDArray(const QLVectorD& v) {
  QLVectorDArray a;
  a.Append(v);
  return QLVectorDArray(a);
}

// ---- QLMatrix4Array ----------------------------------------------------------------------

QLMatrix4& QLMatrix4Array::item(int iIndex) const {
  if (!QLArrayImpl::valid_index(*this, iIndex)) {
    // Cleared on every bad access, because the returned reference lets a caller write into the
    // shared matrix.
    for (float& f : g_mOutside.v) f = 0.0f;
    return g_mOutside;
  }
  return m_pData[iIndex];
}

QLMatrix4Array& QLMatrix4Array::operator=(const QLMatrix4Array& other) {
  QLArrayImpl::Assign(*this, m_pData, other, other.m_pData, false);
  return *this;
}

bool QLMatrix4Array::operator==(const QLMatrix4Array& other) const {
  if (m_iNumItems != other.m_iNumItems) return false;
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_pData[i] != other.m_pData[i]) return false;
  return true;
}

bool QLMatrix4Array::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Alloc(*this, m_pData, iNumItems, iGrowStep, bSetNumItems);
}
bool QLMatrix4Array::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return QLArrayImpl::Resize(*this, m_pData, iNewSize, iGrowStep, bSetNumItems);
}
void QLMatrix4Array::Free() { QLArrayImpl::Free(*this, m_pData); }

int QLMatrix4Array::SetAll(const QLMatrix4& m) {
  // m may be an element of this very array, which the fill would overwrite while still reading
  // from it.
  const QLMatrix4 copy(m);
  return QLArrayImpl::SetAll(*this, m_pData, copy);
}

int QLMatrix4Array::SetAllIdentity() {
  QLASSERT(m_pData);
  // Fills the whole allocation, not just the items in use, and returns that number. The item count
  // does not change.
  for (int i = 0; i < m_iNumAllocated; ++i) m_pData[i].SetIdentity();
  return m_iNumAllocated;
}

int QLMatrix4Array::Find(const QLMatrix4& m) const {
  if (!m_pData) return -1;
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_pData[i] == m) return i;
  return -1;
}

// ---- QLPartKeyArray ----------------------------------------------------------------------

QLPartKeyArray& QLPartKeyArray::operator=(const QLPartKeyArray& other) {
  QLASSERT(this != &other);
  if (this == &other) return *this;
  m_aiModelIDs = other.m_aiModelIDs;
  m_aiStateIDs = other.m_aiStateIDs;
  m_aiGeometryIDs = other.m_aiGeometryIDs;
  // The four assignments belong together: each array holds one part of the key, and leaving one
  // out would pair parts of different keys.
  m_aiPartIDs = other.m_aiPartIDs;
  return *this;
}

int QLPartKeyArray::GetNumAllocated() const {
  // The arrays are meant to grow together, so one of them can answer for all.
  QLASSERT(m_aiGeometryIDs.GetNumAllocated() == m_aiPartIDs.GetNumAllocated());
  return m_aiGeometryIDs.GetNumAllocated();
}

void QLPartKeyArray::SetNumItems(int iNumItems) {
  QLASSERT(iNumItems >= 0);
  // All four counts must change together, or an index would no longer name a complete key.
  m_aiModelIDs.SetNumItems(iNumItems);
  m_aiStateIDs.SetNumItems(iNumItems);
  m_aiGeometryIDs.SetNumItems(iNumItems);
  m_aiPartIDs.SetNumItems(iNumItems);
}

bool QLPartKeyArray::Alloc(int iNumItems, int iGrowStep, bool bSetNumItems) {
  // The && chain stops at the first failure, so the arrays after it are not touched and the sizes
  // may then differ. Find allows for unequal counts.
  return m_aiModelIDs.Alloc(iNumItems, iGrowStep, bSetNumItems) &&
         m_aiStateIDs.Alloc(iNumItems, iGrowStep, bSetNumItems) &&
         m_aiGeometryIDs.Alloc(iNumItems, iGrowStep, bSetNumItems) &&
         m_aiPartIDs.Alloc(iNumItems, iGrowStep, bSetNumItems);
}

bool QLPartKeyArray::Resize(int iNewSize, int iGrowStep, bool bSetNumItems) {
  return m_aiModelIDs.Resize(iNewSize, iGrowStep, bSetNumItems) &&
         m_aiStateIDs.Resize(iNewSize, iGrowStep, bSetNumItems) &&
         m_aiGeometryIDs.Resize(iNewSize, iGrowStep, bSetNumItems) &&
         m_aiPartIDs.Resize(iNewSize, iGrowStep, bSetNumItems);
}

void QLPartKeyArray::Free() {
  m_aiModelIDs.Free();
  m_aiStateIDs.Free();
  m_aiGeometryIDs.Free();
  m_aiPartIDs.Free();
}

bool QLPartKeyArray::Append(const QLPartKey& key) {
  // Parts are appended in a fixed order, and a failure leaves the later arrays without the new
  // entry.
  return m_aiModelIDs.Append(key.iModelID) && m_aiStateIDs.Append(key.iStateID) &&
         m_aiGeometryIDs.Append(key.iGeometryID) && m_aiPartIDs.Append(key.iPartID);
}

QLPartKey QLPartKeyArray::Get(int iIndex) const {
  // Assembles the key by value from the four arrays, so changing the result does not change the
  // array.
  return QLPartKey(m_aiModelIDs[iIndex], m_aiStateIDs[iIndex], m_aiGeometryIDs[iIndex],
                   m_aiPartIDs[iIndex]);
}

int QLPartKeyArray::Find(const QLPartKey& key, bool bCompareModel, bool bCompareState,
                         bool bWildcard) const {
  const int n = GetNumItems();
  // The four members normally hold equal counts; never read past the shortest.
  const int iSafe = std::min(std::min(n, m_aiPartIDs.GetNumItems()),
                             std::min(m_aiModelIDs.GetNumItems(), m_aiStateIDs.GetNumItems()));
  // Returns the lowest matching index or -1. The stored key is the one asked to match, and the
  // three flags are passed on to Match unchanged.
  for (int i = 0; i < iSafe; ++i)
    if (Get(i).Match(key, bCompareModel, bCompareState, bWildcard)) return i;
  return -1;
}

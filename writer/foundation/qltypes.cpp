/*
 * Implements the interval types' tests and widening, clamping for three scalar types, and the
 * integer size and rectangle adjustments. Public clamps and the ranges' own Clamp methods assert
 * that the limits are in order, then meet in clamp_value, which reports whether it changed the
 * value. The plain ranges widen through expand_range, while QLFloatIndexRange moves its ends
 * itself because an index must move with each one. To gather the extent of a series, call Reset
 * first, then Expand once per value, and ask IsEmpty before using the ends.
 */
#include "writer/foundation/qltypes.h"

#include "writer/foundation/qlmath.h"

bool QLIsInRange(QLint iValue, QLint iMin, QLint iMax) { return iMin <= iValue && iValue <= iMax; }
bool QLIsInRange(QLuint uiValue, QLuint uiMin, QLuint uiMax) {
  return uiMin <= uiValue && uiValue <= uiMax;
}
// Both ends belong to the range. A NaN value fails the comparisons, so the answer is false.
bool QLIsInRange(float fValue, float fMin, float fMax) { return fMin <= fValue && fValue <= fMax; }

namespace {
// The test against min comes first; a value below min is not tested against max.
template <typename T>
bool clamp_value(T* pValue, T tMin, T tMax) {
  if (!pValue) return false;
  if (*pValue < tMin) {
    *pValue = tMin;
    return true;
  }
  if (*pValue > tMax) {
    *pValue = tMax;
    return true;
  }
  return false;
}

// Widens [tMin, tMax] to take in [tLow, tHigh]; true when either end moved.
template <class T>
bool expand_range(T& tMin, T& tMax, T tLow, T tHigh) {
  bool bChanged = false;
  // The two ends are tested independently, without an else, because one value may have to move
  // both. From the reset state 1e30..-1e30, the value 5 is below min and above max, so the range
  // becomes 5..5.
  if (tLow < tMin) {
    tMin = tLow;
    bChanged = true;
  }
  if (tHigh > tMax) {
    tMax = tHigh;
    bChanged = true;
  }
  return bChanged;
}
}  // namespace

bool QLClamp(QLint* piValue, QLint iMin, QLint iMax) {
  QLASSERT(iMax >= iMin);
  return clamp_value(piValue, iMin, iMax);
}

bool QLClamp(QLuint* puiValue, QLuint uiMin, QLuint uiMax) {
  QLASSERT(uiMax >= uiMin);
  return clamp_value(puiValue, uiMin, uiMax);
}

bool QLClamp(float* pfValue, float fMin, float fMax) {
  QLASSERT(fMax >= fMin);
  return clamp_value(pfValue, fMin, fMax);
}

// ---------------------------------------------------------------------------------------------
// QLFloatRange

bool QLFloatRange::GetRange(float* pfMin, float* pfMax) const {
  // The ends are written even when the range is empty; only the return value tells the caller
  // whether they form a usable interval.
  QLASSERT(pfMin);
  QLASSERT(pfMax);
  if (pfMin) *pfMin = min;
  if (pfMax) *pfMax = max;
  return !IsEmpty();
}

bool QLFloatRange::Contains(float fValue) const {
  // A value just outside an end still counts as inside when QLIsFloatEqual accepts it as equal to
  // that end, so this test is more lenient than QLIsInRange with the same limits.
  if (min > fValue) return QLIsFloatEqual(fValue, min);
  if (fValue > max) return QLIsFloatEqual(fValue, max);
  return true;
}

bool QLFloatRange::Clamp(float* pfValue) const {
  QLASSERT(pfValue);
  QLASSERT(max >= min);
  return clamp_value(pfValue, min, max);
}

bool QLFloatRange::IsValid() const { return !QLIsUndefined(min) && !QLIsUndefined(max) && min <= max; }

bool QLFloatRange::IsEmpty() const { return QLIsUndefined(min) || QLIsUndefined(max) || min > max; }

bool QLFloatRange::Expand(float fValue) {
  // Without this test the undefined sentinel would become the new max and make the whole range
  // count as empty.
  if (QLIsUndefined(fValue)) return false;
  return expand_range(min, max, fValue, fValue);
}

bool QLFloatRange::Expand(const QLFloatRange& r) {
  if (QLIsUndefined(r.min) || QLIsUndefined(r.max)) return false;
  return expand_range(min, max, r.min, r.max);
}

float QLFloatRange::GetFraction(float fValue) const {
  // A range without length has no scale to divide by, so the answer is the undefined value, to be
  // tested with QLIsUndefined. Otherwise the result is not limited to 0..1: in 10..20, the value
  // 15 gives 0.5 and 25 gives 1.5.
  if (QLIsFloatZero(max - min)) return QL_UNDEFINED_FLOAT;
  return (fValue - min) / (max - min);
}

bool QLFloatRange::IsReset() const {
  // Narrower than IsEmpty: a range set to 5..3 is empty but does not count as reset.
  return QLIsUndefined(min) || QLIsUndefined(max) || (min == 1e30f && max == -1e30f);
}

// ---------------------------------------------------------------------------------------------
// QLFloatIndexRange

bool QLFloatIndexRange::Expand(float fValue, QLint iIndex) {
  if (QLIsUndefined(fValue)) return false;
  bool bChanged = false;
  // Strict comparisons keep the index of the first occurrence. After a reset, the values 3, 7, 3
  // at indices 0, 1, 2 leave iMinIndex 0 and iMaxIndex 1.
  if (fValue < min) {
    min = fValue;
    iMinIndex = iIndex;
    bChanged = true;
  }
  if (fValue > max) {
    max = fValue;
    iMaxIndex = iIndex;
    bChanged = true;
  }
  return bChanged;
}

bool QLFloatIndexRange::Expand(const QLFloatIndexRange& r) {
  if (QLIsUndefined(r.min) || QLIsUndefined(r.max)) return false;
  bool bChanged = false;
  // Each end takes its index from the same source range, so after a merge the two indices may come
  // from different ranges.
  if (r.min < min) {
    min = r.min;
    iMinIndex = r.iMinIndex;
    bChanged = true;
  }
  if (r.max > max) {
    max = r.max;
    iMaxIndex = r.iMaxIndex;
    bChanged = true;
  }
  return bChanged;
}

// ---------------------------------------------------------------------------------------------
// QLIntRange

bool QLIntRange::GetRange(QLint* piMin, QLint* piMax) const {
  QLASSERT(piMin);
  QLASSERT(piMax);
  if (piMin) *piMin = min;
  if (piMax) *piMax = max;
  return !IsEmpty();
}

// For -2000000000..2000000000 the true difference 4000000000 comes back as -294967296.
QLint QLIntRange::GetLength() const {
  // Wraps like the 32-bit difference, without signed overflow.
  return static_cast<QLint>(static_cast<QLuint>(max) - static_cast<QLuint>(min));
}

bool QLIntRange::Clamp(QLint* piValue) const {
  QLASSERT(piValue);
  QLASSERT(max >= min);
  return clamp_value(piValue, min, max);
}

bool QLIntRange::IsValid() const {
  return min != QL_UNDEFINED_INT && max != QL_UNDEFINED_INT && min <= max;
}

bool QLIntRange::IsEmpty() const {
  // A reset range is empty by two of these tests: its min equals the undefined value and also lies
  // above its max.
  return min == QL_UNDEFINED_INT || max == QL_UNDEFINED_INT || min > max;
}

bool QLIntRange::Expand(QLint iValue) {
  return expand_range(min, max, iValue, iValue);
}

bool QLIntRange::Expand(const QLIntRange& r) {
  return expand_range(min, max, r.min, r.max);
}

// ---------------------------------------------------------------------------------------------
// QLUintRange

bool QLUintRange::GetRange(QLuint* puiMin, QLuint* puiMax) const {
  QLASSERT(puiMin);
  QLASSERT(puiMax);
  if (puiMin) *puiMin = min;
  if (puiMax) *puiMax = max;
  return !IsEmpty();
}

bool QLUintRange::Clamp(QLuint* puiValue) const {
  QLASSERT(puiValue);
  QLASSERT(max >= min);
  return clamp_value(puiValue, min, max);
}

bool QLUintRange::IsValid() const { return min != 4294967295u && max != 4294967295u && min <= max; }

bool QLUintRange::IsEmpty() const { return min == 4294967295u || max == 4294967295u || min > max; }

bool QLUintRange::Expand(QLuint uiValue) {
  return expand_range(min, max, uiValue, uiValue);
}

bool QLUintRange::Expand(const QLUintRange& r) {
  return expand_range(min, max, r.min, r.max);
}

// ---------------------------------------------------------------------------------------------
// Planar types

void QLIntSize2D::ScaleToFit(const QLIntSize2D& target) {
  if ((width == 0 && height == 0) || (target.width == 0 && target.height == 0)) return;
  if (height == 0) return;
  // Tries the target height first; the 64-bit product keeps large sizes from overflowing. 300x400
  // into 200x200 gives a width of 150, which fits, so the result is 150x200.
  QLint64 iW = static_cast<QLint64>(width) * target.height / height;
  if (iW <= target.width) {
    width = static_cast<QLint>(iW);
    height = target.height;
    return;
  }
  if (width == 0) return;  // unreachable for non-negative sizes; never divide by zero
  // Reached when the width would be too large: 400x300 into 200x200 gives 266 above, so the width
  // becomes 200 and the height 300 * 200 / 400 = 150. The height has to be computed before width
  // is overwritten.
  height = static_cast<QLint>(static_cast<QLint64>(height) * target.width / width);
  width = target.width;
}

void QLIntRect::Normalize() {
  // Afterwards left <= right and top <= bottom hold; edges already in order stay as they are.
  if (top > bottom) QLSwap(top, bottom);
  if (left > right) QLSwap(left, right);
}

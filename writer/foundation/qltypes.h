// Scalar types of the writer library, the "undefined" sentinels, range tests and clamping, the
// interval types and the integer planar types. All plain values: copied member by member.
#pragma once

#include <cstdint>

#include "writer/foundation/qldebug.h"

typedef std::uint8_t QLbool;  // a byte-sized truth value; ToBool can answer 255 (neither)
typedef std::uint8_t QLubyte;
typedef std::int16_t QLshort;
typedef std::uint16_t QLushort;
typedef std::int32_t QLint;
typedef std::uint32_t QLuint;
typedef std::int64_t QLint64;
typedef float QLfloat;

// A value that has not been computed is the largest finite number of its type and is
// recognised by a threshold, not by equality.
inline constexpr float QL_UNDEFINED_FLOAT = 3.4028235e38f;
inline constexpr double QL_UNDEFINED_DOUBLE = 1.7976931348623157e308;
// The gap below the sentinel lets a value that lost some precision in arithmetic or conversion
// still be recognised. Real data must therefore stay at or below this limit.
inline constexpr float QL_UNDEFINED_FLOAT_LIMIT = 2.99e38f;
inline constexpr double QL_UNDEFINED_DOUBLE_LIMIT = 1e308;
// Integers are compared with this value for equality, so 2147483646 is still an ordinary number.
inline constexpr QLint QL_UNDEFINED_INT = 2147483647;

// Only large positive values count, including positive infinity; large negative values and NaN do
// not. The type matters: a float sentinel widened to double is about 3.4e38, far below the double
// limit, and is no longer recognised. Test it before converting.
inline bool QLIsUndefined(float f) { return f > QL_UNDEFINED_FLOAT_LIMIT; }
inline bool QLIsUndefined(double d) { return d > QL_UNDEFINED_DOUBLE_LIMIT; }

// Limits are inclusive. If iMin is above iMax, no value is in range.
bool QLIsInRange(QLint iValue, QLint iMin, QLint iMax);
bool QLIsInRange(QLuint uiValue, QLuint uiMin, QLuint uiMax);
bool QLIsInRange(float fValue, float fMin, float fMax);

// Clamp *pValue into min..max; true when it was changed. A null pointer changes nothing.
bool QLClamp(QLint* piValue, QLint iMin, QLint iMax);
bool QLClamp(QLuint* puiValue, QLuint uiMin, QLuint uiMax);
bool QLClamp(float* pfValue, float fMin, float fMax);

inline void QLSwap(QLint& a, QLint& b) { QLint t = a; a = b; b = t; }
inline void QLSwap(QLuint& a, QLuint& b) { QLuint t = a; a = b; b = t; }
inline void QLSwap(float& a, float& b) { float t = a; a = b; b = t; }
// Takes only variables declared as void*, since a reference to void* does not bind to another
// pointer type. The pointers change places, not the data behind them.
inline void QLSwap(void*& a, void*& b) { void* t = a; a = b; b = t; }

// ---------------------------------------------------------------------------------------------
// Intervals. Reset state: empty (min > max), and widening it with a value gives exactly that value.
class QLFloatRange {
 public:
  // The ends are public and nothing enforces min <= max, so code that writes them directly should
  // check IsValid before relying on the interval.
  float min;
  float max;

  // The default is the valid range 0..0, not the reset state. Expanding it with 5 gives 0..5, so
  // call Reset before gathering values.
  QLFloatRange() : min(0.0f), max(0.0f) {}
  QLFloatRange(float fMin, float fMax) : min(fMin), max(fMax) {}

  QLFloatRange& Set(float fMin, float fMax) { min = fMin; max = fMax; return *this; }
  QLFloatRange& SetZero() { min = 0.0f; max = 0.0f; return *this; }
  // Compares exactly, without the tolerance that Contains applies at the ends.
  bool operator==(const QLFloatRange& r) const { return min == r.min && max == r.max; }
  bool operator!=(const QLFloatRange& r) const { return !(*this == r); }
  bool GetRange(float* pfMin, float* pfMax) const;
  // Negative for a reset range, so test IsEmpty first.
  float GetLength() const { return max - min; }
  bool Contains(float fValue) const;
  bool Clamp(float* pfValue) const;
  // These ends lie within the undefined limit on purpose of the tests: IsEmpty answers true
  // through min > max, while Expand does not mistake them for undefined input. Merging a reset
  // range into an ordinary one therefore changes nothing.
  void Reset() { min = 1e30f; max = -1e30f; }
  bool IsValid() const;
  bool IsEmpty() const;
  bool Expand(float fValue);
  bool Expand(const QLFloatRange& r);
  float GetFraction(float fValue) const;
  bool IsReset() const;
};

// A float range that also remembers at which index each end was found. Its Expand overloads hide
// those of the base class, so a call on this type has to supply an index. Set and SetZero are
// inherited and leave the indices as they were.
class QLFloatIndexRange : public QLFloatRange {
 public:
  QLint iMinIndex;
  QLint iMaxIndex;

  // Starts in the reset state, unlike the base class, so values can be gathered at once. An index
  // of -1 means that no value has set that end.
  QLFloatIndexRange() : QLFloatRange(1e30f, -1e30f), iMinIndex(-1), iMaxIndex(-1) {}
  QLFloatIndexRange(const QLFloatIndexRange& r) = default;
  QLFloatIndexRange& operator=(const QLFloatIndexRange& r) = default;
  // Not virtual: a call through a QLFloatRange reference resets the ends but keeps the old
  // indices.
  void Reset() { QLFloatRange::Reset(); iMinIndex = -1; iMaxIndex = -1; }
  bool Expand(float fValue, QLint iIndex);
  bool Expand(const QLFloatIndexRange& r);
};

class QLIntRange {
 public:
  QLint min;
  QLint max;

  QLIntRange() : min(0), max(0) {}
  QLIntRange(QLint iMin, QLint iMax) : min(iMin), max(iMax) {}

  QLIntRange& Set(QLint iMin, QLint iMax) { min = iMin; max = iMax; return *this; }
  QLIntRange& SetZero() { min = 0; max = 0; return *this; }
  bool operator==(const QLIntRange& r) const { return min == r.min && max == r.max; }
  bool operator!=(const QLIntRange& r) const { return !(*this == r); }
  bool GetRange(QLint* piMin, QLint* piMax) const;
  // The distance between the ends, not the number of integers: 3..7 has length 4 but contains five
  // values. Test IsEmpty first, because the wrapped difference of a reset range is 2.
  QLint GetLength() const;
  bool Contains(QLint iValue) const { return min <= iValue && iValue <= max; }
  bool Clamp(QLint* piValue) const;
  // No integer satisfies Contains in this state, and IsEmpty answers true.
  void Reset() { min = 2147483647; max = -2147483647; }
  bool IsValid() const;
  bool IsEmpty() const;
  bool Expand(QLint iValue);
  bool Expand(const QLIntRange& r);
};

// Has no constructor, so a plain local variable holds indeterminate ends until Set, SetZero or
// Reset is called. Expand reads both ends and needs one of these calls before it.
class QLUintRange {
 public:
  QLuint min;
  QLuint max;

  QLUintRange& Set(QLuint uiMin, QLuint uiMax) { min = uiMin; max = uiMax; return *this; }
  QLUintRange& SetZero() { min = 0; max = 0; return *this; }
  bool operator==(const QLUintRange& r) const { return min == r.min && max == r.max; }
  bool operator!=(const QLUintRange& r) const { return !(*this == r); }
  bool GetRange(QLuint* puiMin, QLuint* puiMax) const;
  QLuint GetLength() const { return max - min; }  // wraps when max < min
  bool Contains(QLuint uiValue) const { return min <= uiValue && uiValue <= max; }
  bool Clamp(QLuint* puiValue) const;
  // The largest unsigned value serves as the undefined mark here; IsValid refuses a range with
  // either end equal to it.
  void Reset() { min = 4294967295u; max = 0; }
  bool IsValid() const;
  bool IsEmpty() const;
  bool Expand(QLuint uiValue);
  bool Expand(const QLUintRange& r);
};

// ---------------------------------------------------------------------------------------------
// Integer planar types; 2147483647 in a component marks it undefined.
class QLIntCoord2D {
 public:
  QLint x;
  QLint y;

  // Leaves x and y uninitialised in a plain declaration; QLIntCoord2D() with parentheses gives
  // zeros.
  QLIntCoord2D() = default;
  constexpr QLIntCoord2D(QLint iX, QLint iY) : x(iX), y(iY) {}
  bool operator==(const QLIntCoord2D& c) const { return x == c.x && y == c.y; }
  bool operator!=(const QLIntCoord2D& c) const { return !(*this == c); }
  void SetUndefined() { x = QL_UNDEFINED_INT; y = QL_UNDEFINED_INT; }
  bool IsZero() const { return x == 0 && y == 0; }
  // One undefined component is enough to make the whole coordinate undefined.
  bool IsUndefined() const { return x == QL_UNDEFINED_INT || y == QL_UNDEFINED_INT; }
};

inline constexpr QLIntCoord2D QL_ZERO_INT_COORD2D(0, 0);

class QLIntSize2D {
 public:
  QLint width;
  QLint height;

  QLIntSize2D() = default;
  constexpr QLIntSize2D(QLint iWidth, QLint iHeight) : width(iWidth), height(iHeight) {}
  bool operator==(const QLIntSize2D& s) const { return width == s.width && height == s.height; }
  bool operator!=(const QLIntSize2D& s) const { return !(*this == s); }
  void SetUndefined() { width = QL_UNDEFINED_INT; height = QL_UNDEFINED_INT; }
  bool IsZero() const { return width == 0 && height == 0; }
  // Worth asking before ScaleToFit, which does not test for the undefined mark and would scale it
  // like a real size.
  bool IsUndefined() const { return width == QL_UNDEFINED_INT || height == QL_UNDEFINED_INT; }
  // Largest size of the same aspect ratio that fits into target (integer arithmetic).
  void ScaleToFit(const QLIntSize2D& target);
};

// A rectangle held as four edges, with sizes derived by subtraction: left 5 and right 15 give a
// width of 10. Edges may be stored in either order; call Normalize before code that needs
// non-negative sizes.
class QLIntRect {
 public:
  QLint left;
  QLint top;
  QLint right;
  QLint bottom;

  QLIntRect() : left(0), top(0), right(0), bottom(0) {}
  QLIntRect(QLint iLeft, QLint iTop, QLint iRight, QLint iBottom)
      : left(iLeft), top(iTop), right(iRight), bottom(iBottom) {}
  QLIntRect(const QLIntRect& r) = default;
  QLIntRect& operator=(const QLIntRect& r) = default;

  void Set(QLint iLeft, QLint iTop, QLint iRight, QLint iBottom) {
    left = iLeft; top = iTop; right = iRight; bottom = iBottom;
  }
  void SetZero() { Set(0, 0, 0, 0); }
  bool operator==(const QLIntRect& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const QLIntRect& r) const { return !(*this == r); }
  void Normalize();
  QLint GetWidth() const { return right - left; }
  QLint GetHeight() const { return bottom - top; }
  QLIntSize2D GetSize() const { return QLIntSize2D(GetWidth(), GetHeight()); }
  // True only when the four edges are zero. The rectangle 5, 5, 5, 9 is empty, having no width,
  // but not null.
  bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Tests for a size of exactly zero, so a rectangle with swapped edges, such as left 10 and right
  // 0, has width -10 and is not empty.
  bool IsEmpty() const { return GetWidth() == 0 || GetHeight() == 0; }
};

class QLFloatSize2D {
 public:
  float width;
  float height;

  // Leaves both components uninitialised in a plain declaration; assign them or call SetUndefined
  // before reading.
  QLFloatSize2D() = default;
  constexpr QLFloatSize2D(float fWidth, float fHeight) : width(fWidth), height(fHeight) {}
  bool operator==(const QLFloatSize2D& s) const { return width == s.width && height == s.height; }
  bool operator!=(const QLFloatSize2D& s) const { return !(*this == s); }
  void SetUndefined() { width = QL_UNDEFINED_FLOAT; height = QL_UNDEFINED_FLOAT; }
  bool IsUndefined() const { return width == QL_UNDEFINED_FLOAT || height == QL_UNDEFINED_FLOAT; }
};

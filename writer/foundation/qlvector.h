// Three-component vectors in single (QLVector, 12 bytes) and double precision (QLVectorD,
// 24 bytes): plain values, copied member by member.
#pragma once

#include <type_traits>

#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qltypes.h"

// The members change the vector in place, while the free operators below return new values.
// Normalize and SetLength report a vector without direction through their bool result; the plain
// divisions test nothing.
class QLVector {
 public:
  float x;
  float y;
  float z;

  QLVector() = default;  // components not set
  constexpr QLVector(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
  constexpr QLVector(const QLVector& v) = default;  // the three floats
  constexpr QLVector& operator=(const QLVector& v) = default;
  void Set(float fX, float fY, float fZ) { x = fX; y = fY; z = fZ; }

  QLVector& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  QLVector& operator+=(const QLVector& v) { x += v.x; y += v.y; z += v.z; return *this; }

  // Whole-vector tests and algebra the arrays rest on.
  bool operator==(const QLVector& v) const;  // exact; a NaN never compares equal
  bool operator!=(const QLVector& v) const;
  bool IsNearlyEqual(const QLVector& v) const;  // QLIsFloatEqual on each component
  bool IsUndefined() const;                     // any component undefined
  // Marks all three components, although IsUndefined already answers true when a single one is
  // marked.
  void SetUndefined();
  float Length() const;
  bool Normalize();  // false (and the zero vector) when the length is about 0
  // A fLength of 0 succeeds and gives the zero vector. A vector of about zero length has no
  // direction to stretch, so for any other fLength it becomes zero and the result is false.
  bool SetLength(float fLength);
  static float Distance(const QLVector& a, const QLVector& b);
  void TransformPoint(const QLMatrix4& m);
  // Leaves out the matrix's translation, so a direction or offset is turned and scaled but not
  // shifted.
  void TransformVector(const QLMatrix4& m);
};
// Stops the build if padding, a virtual function or a further member would change the 12-byte
// layout or rule out raw copying.
static_assert(sizeof(QLVector) == 12 && std::is_trivially_copyable_v<QLVector>);

inline QLVector operator*(float s, const QLVector& v) { return QLVector(s * v.x, s * v.y, s * v.z); }
inline QLVector operator+(const QLVector& a, const QLVector& b) {
  return QLVector(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline QLVector operator-(const QLVector& a, const QLVector& b) {
  return QLVector(a.x - b.x, a.y - b.y, a.z - b.z);
}
// The divisor is not tested: a zero s gives infinities or NaNs, so the caller must rule it out.
inline QLVector operator/(const QLVector& v, float s) { return QLVector(v.x / s, v.y / s, v.z / s); }

class QLVectorD {
 public:
  double x;
  double y;
  double z;

  QLVectorD() = default;  // components not set
  constexpr QLVectorD(double dX, double dY, double dZ) : x(dX), y(dY), z(dZ) {}
  constexpr QLVectorD(const QLVectorD& v) = default;
  constexpr QLVectorD& operator=(const QLVectorD& v) = default;
  void Set(double dX, double dY, double dZ) { x = dX; y = dY; z = dZ; }

  bool operator==(const QLVectorD& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const QLVectorD& v) const { return !(*this == v); }
  bool IsUndefined() const;  // any component above 1e308
  // The float matrix elements are widened before they are multiplied, so the components keep
  // double precision throughout.
  void TransformPoint(const QLMatrix4& m);
  void TransformVector(const QLMatrix4& m);
  void TransformPointD(const QLMatrix4D& m);
  void TransformVectorD(const QLMatrix4D& m);
};
static_assert(sizeof(QLVectorD) == 24 && std::is_trivially_copyable_v<QLVectorD>);

// As inline constexpr, each constant is one object for the whole program and needs no
// initialisation at start-up, however many sources include this header.
inline constexpr QLVector QL_NEG_X_AXIS(-1.0f, 0.0f, 0.0f);
inline constexpr QLVectorD QL_NEG_X_AXISD(-1.0, 0.0, 0.0);
inline constexpr QLVector QL_NEG_Y_AXIS(0.0f, -1.0f, 0.0f);
inline constexpr QLVectorD QL_NEG_Y_AXISD(0.0, -1.0, 0.0);
inline constexpr QLVector QL_NEG_Z_AXIS(0.0f, 0.0f, -1.0f);
inline constexpr QLVectorD QL_NEG_Z_AXISD(0.0, 0.0, -1.0);
// Test for this marker with IsUndefined rather than ==, because == only matches when all three
// components hold the marker.
inline constexpr QLVector QL_UNDEFINED_VECTOR(QL_UNDEFINED_FLOAT, QL_UNDEFINED_FLOAT,
                                              QL_UNDEFINED_FLOAT);
inline constexpr QLVectorD QL_UNDEFINED_VECTORD(QL_UNDEFINED_DOUBLE, QL_UNDEFINED_DOUBLE,
                                                QL_UNDEFINED_DOUBLE);
inline constexpr QLVector QL_ONES_VECTOR(1.0f, 1.0f, 1.0f);
inline constexpr QLVectorD QL_ONES_VECTORD(1.0, 1.0, 1.0);
inline constexpr QLVector QL_X_AXIS(1.0f, 0.0f, 0.0f);
inline constexpr QLVectorD QL_X_AXISD(1.0, 0.0, 0.0);
inline constexpr QLVector QL_Y_AXIS(0.0f, 1.0f, 0.0f);
inline constexpr QLVectorD QL_Y_AXISD(0.0, 1.0, 0.0);
inline constexpr QLVector QL_Z_AXIS(0.0f, 0.0f, 1.0f);
inline constexpr QLVectorD QL_Z_AXISD(0.0, 0.0, 1.0);
inline constexpr QLVector QL_ZERO_VECTOR(0.0f, 0.0f, 0.0f);
inline constexpr QLVectorD QL_ZERO_VECTORD(0.0, 0.0, 0.0);

// The vector operations the foundation's value types and arrays rest on.
#include <cmath>

#include "writer/foundation/qlvector.h"
#include "writer/geometry/qlmath.h"

// Compares exactly, so a vector with a NaN component is not even equal to itself. IsNearlyEqual is
// the tolerant test.
bool QLVector::operator==(const QLVector& v) const { return x == v.x && y == v.y && z == v.z; }

bool QLVector::operator!=(const QLVector& v) const { return !(*this == v); }

bool QLVector::IsNearlyEqual(const QLVector& v) const {
  return QLIsFloatEqual(x, v.x) && QLIsFloatEqual(y, v.y) && QLIsFloatEqual(z, v.z);
}

// One undefined component is enough, although SetUndefined marks all three.
bool QLVector::IsUndefined() const { return QLIsUndefined(x) || QLIsUndefined(y) || QLIsUndefined(z); }

void QLVector::SetUndefined() { x = y = z = QL_UNDEFINED_FLOAT; }

float QLVector::Length() const {
  // Squaring in double keeps a component such as 1e30 from overflowing, as its square is beyond
  // the float range.
  double d = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
  return static_cast<float>(std::sqrt(d));
}

bool QLVector::Normalize() {
  double d = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
  // The limit applies to the squared length, so vectors up to about 1e-30 long count as having no
  // direction. They become zero and the result is false.
  if (d > 1e-60) {
    float fLen = static_cast<float>(std::sqrt(d));
    x /= fLen;
    y /= fLen;
    z /= fLen;
    return true;
  }
  x = y = z = 0.0f;
  return false;
}

bool QLVector::SetLength(float fLength) {
  QLASSERT(fLength >= 0);
  double d = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
  if (d < 1e-60 || fLength == 0.0f) {
    x = y = z = 0.0f;
    // A zero vector is what a caller asking for length 0 wanted, hence true; a vector too short to
    // stretch gives false.
    return fLength == 0.0f;
  }
  // For (3, 4, 0) and a length of 10 the factor is 5 / 10 = 0.5, and dividing by it gives (6, 8,
  // 0).
  float fFactor = static_cast<float>(std::sqrt(d)) / fLength;
  x /= fFactor;
  y /= fFactor;
  z /= fFactor;
  return true;
}

float QLVector::Distance(const QLVector& a, const QLVector& b) { return (a - b).Length(); }

void QLVector::TransformPoint(const QLMatrix4& m) {
  const float* v = m.v;
  // The matrix is stored by columns, with the translation in v[12] to v[14]. The results go to
  // locals first because each row needs the old x, y and z. The bottom row is not used, so there
  // is no perspective divide.
  float fX = v[0] * x + v[4] * y + v[8] * z + v[12];
  float fY = v[1] * x + v[5] * y + v[9] * z + v[13];
  float fZ = v[2] * x + v[6] * y + v[10] * z + v[14];
  Set(fX, fY, fZ);
}

// Leaves the translation out, as a direction has no position.
void QLVector::TransformVector(const QLMatrix4& m) {
  const float* v = m.v;
  float fX = v[0] * x + v[4] * y + v[8] * z;
  float fY = v[1] * x + v[5] * y + v[9] * z;
  float fZ = v[2] * x + v[6] * y + v[10] * z;
  Set(fX, fY, fZ);
}

bool QLVectorD::IsUndefined() const {
  return QLIsUndefined(x) || QLIsUndefined(y) || QLIsUndefined(z);
}

void QLVectorD::TransformPoint(const QLMatrix4& m) {
  const float* v = m.v;
  // The float elements are widened before multiplying, so the products and sums are formed in
  // double.
  double dX = double(v[0]) * x + double(v[4]) * y + double(v[8]) * z + double(v[12]);
  double dY = double(v[1]) * x + double(v[5]) * y + double(v[9]) * z + double(v[13]);
  double dZ = double(v[2]) * x + double(v[6]) * y + double(v[10]) * z + double(v[14]);
  Set(dX, dY, dZ);
}

void QLVectorD::TransformVector(const QLMatrix4& m) {
  const float* v = m.v;
  double dX = double(v[0]) * x + double(v[4]) * y + double(v[8]) * z;
  double dY = double(v[1]) * x + double(v[5]) * y + double(v[9]) * z;
  double dZ = double(v[2]) * x + double(v[6]) * y + double(v[10]) * z;
  Set(dX, dY, dZ);
}

void QLVectorD::TransformPointD(const QLMatrix4D& m) {
  const double* v = m.v;
  double dX = v[0] * x + v[4] * y + v[8] * z + v[12];
  double dY = v[1] * x + v[5] * y + v[9] * z + v[13];
  double dZ = v[2] * x + v[6] * y + v[10] * z + v[14];
  Set(dX, dY, dZ);
}

void QLVectorD::TransformVectorD(const QLMatrix4D& m) {
  const double* v = m.v;
  double dX = v[0] * x + v[4] * y + v[8] * z;
  double dY = v[1] * x + v[5] * y + v[9] * z;
  double dZ = v[2] * x + v[6] * y + v[10] * z;
  Set(dX, dY, dZ);
}

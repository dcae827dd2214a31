// The vector operations: the members that the vector classes (qlvector.h) declare, and the
// free forms of the others (qlvecops.h).
#include <cmath>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlmath.h"
#include "writer/foundation/qlvecops.h"
#include "writer/foundation/qlvector.h"

namespace {
// Used for the straight-angle result and for the change from radians to degrees in
// QLVectorGetAngle.
constexpr float kPiF = 3.1415927f;
constexpr double kPiD = 3.14159265358979323846;

// Takes the root in double and rounds to float once, at the end.
float sqrt_narrow(double d) { return static_cast<float>(std::sqrt(d)); }

// (x, y, z) times the column-major 4x4 matrix v, in the vector's precision; a point takes the
// translation too.
template <class T, class E>
void transform(const E* v, T& x, T& y, T& z, bool bPoint) {
  // Column-major storage puts the first row at v[0], v[4], v[8] and the translation at v[12] to
  // v[14]. The results go into temporaries because x, y and z are references that the later rows
  // still have to read unchanged. The bottom row is not read, so there is no perspective divide.
  // With an identity matrix whose v[12] is 5, the point (1, 2, 3) becomes (6, 2, 3), and as a
  // direction it stays (1, 2, 3).
  T tX = T(v[0]) * x + T(v[4]) * y + T(v[8]) * z;
  T tY = T(v[1]) * x + T(v[5]) * y + T(v[9]) * z;
  T tZ = T(v[2]) * x + T(v[6]) * y + T(v[10]) * z;
  if (bPoint) {
    tX += T(v[12]);
    tY += T(v[13]);
    tZ += T(v[14]);
  }
  x = tX;
  y = tY;
  z = tZ;
}
}  // namespace

// ---- members declared by the foundation
bool QLVector::operator==(const QLVector& v) const { return x == v.x && y == v.y && z == v.z; }

bool QLVector::operator!=(const QLVector& v) const { return !(*this == v); }

// The tolerance applies to each component separately, not to the distance between the two vectors.
bool QLVector::IsNearlyEqual(const QLVector& v) const {
  return QLIsFloatEqual(x, v.x) && QLIsFloatEqual(y, v.y) && QLIsFloatEqual(z, v.z);
}

bool QLVector::IsUndefined() const { return QLIsUndefined(x) || QLIsUndefined(y) || QLIsUndefined(z); }

void QLVector::SetUndefined() { x = y = z = QL_UNDEFINED_FLOAT; }

float QLVector::Length() const {
  // The squares are formed in double so that they cannot overflow float: a component of 1e20
  // squares to 1e40, beyond float's limit of about 3.4e38. QLVectorGetLength squares in float and
  // has the smaller range.
  double d = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
  return static_cast<float>(std::sqrt(d));
}

bool QLVector::Normalize() {
  const float s = x * x + y * y + z * z;
  // Written as a negated comparison so that a NaN sum also ends in the zero branch. The smallest
  // positive float is about 1.4e-45, so any sum that has not already rounded to 0 passes.
  // Components of 1e-23 square to 1e-46, which rounds to 0, and the vector counts as zero.
  if (!(static_cast<double>(s) > 1e-60)) {
    x = y = z = 0.0f;
    return false;
  }
  // One reciprocal serves all three components: (3, 0, 4) has s = 25 and k = 0.2, giving (0.6, 0,
  // 0.8).
  const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(s)));
  x *= k;
  y *= k;
  z *= k;
  return true;
}

bool QLVector::SetLength(float fLength) {
  QLASSERT(fLength >= 0);
  const float s = x * x + y * y + z * z;
  // Handling fLength 0 here also keeps it from being the divisor below.
  if (static_cast<double>(s) < 1e-60 || fLength == 0.0f) {
    x = y = z = 0.0f;
    return fLength == 0.0f;
  }
  // The ratio of present to wanted length, so dividing by it rescales: (0, 3, 4) set to length 10
  // has f = 5 / 10 = 0.5 and becomes (0, 6, 8).
  const float f = sqrt_narrow(s) / fLength;
  x /= f;
  y /= f;
  z /= f;
  return true;
}

// The difference is squared in float by the free function, so this has float's range, unlike the
// member Length.
float QLVector::Distance(const QLVector& a, const QLVector& b) { return QLVectorGetLength(a - b); }

void QLVector::TransformPoint(const QLMatrix4& m) { transform(m.v, x, y, z, true); }

void QLVector::TransformVector(const QLMatrix4& m) { transform(m.v, x, y, z, false); }

bool QLVectorD::IsUndefined() const {
  return QLIsUndefined(x) || QLIsUndefined(y) || QLIsUndefined(z);
}

void QLVectorD::TransformPoint(const QLMatrix4& m) { transform(m.v, x, y, z, true); }

void QLVectorD::TransformVector(const QLMatrix4& m) { transform(m.v, x, y, z, false); }

void QLVectorD::TransformPointD(const QLMatrix4D& m) { transform(m.v, x, y, z, true); }

void QLVectorD::TransformVectorD(const QLMatrix4D& m) { transform(m.v, x, y, z, false); }

// ---- construction and access
QLVector QLVectorFromValues(const float* pfValues) {
  QLASSERT(pfValues);
  // A null pointer yields the zero vector; otherwise three consecutive floats are read.
  if (!pfValues) return QLVector(0.0f, 0.0f, 0.0f);
  return QLVector(pfValues[0], pfValues[1], pfValues[2]);
}

// Nothing is written when either pointer is null, so the target keeps its old value.
void QLVectorSet(QLVector* pV, const float* pfValues) {
  QLASSERT(pfValues);
  if (pV && pfValues) pV->Set(pfValues[0], pfValues[1], pfValues[2]);
}

QLVector QLVectorFromD(const QLVectorD& v) {
  return QLVector(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// Every float is exactly representable as a double, so this direction loses nothing, while
// QLVectorFromD rounds.
QLVectorD QLVectorDFromFloat(const QLVector& v) { return QLVectorD(v.x, v.y, v.z); }

// Any index other than 1 or 2 selects x, so a bad index never reaches outside the vector. The
// reference points into v and lasts only as long as v does.
double& QLVectorDComponent(QLVectorD& v, int i) { return i == 1 ? v.y : (i == 2 ? v.z : v.x); }

// ---- tests
bool QLVectorIsZero(const QLVector& v, bool bExact) {
  // The exact form accepts -0.0 as well, since it compares equal to 0.0; the other form allows the
  // tolerance of QLIsFloatZero on each component.
  if (bExact) return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
  return QLIsFloatZero(v.x) && QLIsFloatZero(v.y) && QLIsFloatZero(v.z);
}

bool QLVectorIsZero(const QLVectorD& v, bool bExact) {
  if (bExact) return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
  return QLIsDoubleZero(v.x) && QLIsDoubleZero(v.y) && QLIsDoubleZero(v.z);
}

void QLVectorSetUndefined(QLVectorD* pV) {
  if (pV) *pV = QL_UNDEFINED_VECTORD;
}

void QLVectorSetZero(QLVector* pV) {
  if (pV) pV->Set(0.0f, 0.0f, 0.0f);
}

// ---- lengths and products
float QLVectorGetLength(const QLVector& v) { return std::sqrt(QLVectorGetSquaredLength(v)); }
double QLVectorGetLength(const QLVectorD& v) { return std::sqrt(QLVectorGetSquaredLength(v)); }
float QLVectorGetSquaredLength(const QLVector& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
double QLVectorGetSquaredLength(const QLVectorD& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float QLVectorDot(const QLVector& a, const QLVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double QLVectorDot(const QLVectorD& a, const QLVectorD& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: the x axis crossed with the y axis gives (0, 0, 1), and swapping the arguments
// flips the sign. Parallel or zero inputs give the zero vector.
QLVector QLVectorCross(const QLVector& a, const QLVector& b) {
  return QLVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

QLVectorD QLVectorCross(const QLVectorD& a, const QLVectorD& b) {
  return QLVectorD(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Saves the square root, which is enough for comparing distances with each other or with a squared
// limit.
float QLVectorSquaredDistance(const QLVector& a, const QLVector& b) {
  return QLVectorGetSquaredLength(a - b);
}
double QLVectorSquaredDistance(const QLVectorD& a, const QLVectorD& b) {
  return QLVectorGetSquaredLength(a - b);
}
double QLVectorDistance(const QLVectorD& a, const QLVectorD& b) { return QLVectorGetLength(a - b); }

QLVector& operator/=(QLVector& v, float s) {
  v.x /= s;
  v.y /= s;
  v.z /= s;
  return v;
}

QLVector& operator-=(QLVector& v, const QLVector& w) {
  v.x -= w.x;
  v.y -= w.y;
  v.z -= w.z;
  return v;
}

QLVectorD operator-(const QLVectorD& a, const QLVectorD& b) {
  return QLVectorD(a.x - b.x, a.y - b.y, a.z - b.z);
}
QLVectorD operator+(const QLVectorD& a, const QLVectorD& b) {
  return QLVectorD(a.x + b.x, a.y + b.y, a.z + b.z);
}
QLVectorD operator*(double s, const QLVectorD& v) { return QLVectorD(s * v.x, s * v.y, s * v.z); }

// ---- length changes
bool QLVectorNormalize(QLVectorD* pV) {
  if (!pV) return false;
  const double s = QLVectorGetSquaredLength(*pV);
  // In double the limit really bites: a vector of length 1e-30 or less becomes zero. The negated
  // test sends a NaN sum the same way.
  if (!(s > 1e-60)) {
    pV->Set(0.0, 0.0, 0.0);
    return false;
  }
  const double k = 1.0 / std::sqrt(s);
  pV->Set(pV->x * k, pV->y * k, pV->z * k);
  return true;
}

bool QLVectorSetLength(QLVectorD* pV, double dLength) {
  QLASSERT(dLength >= 0);
  // A null pointer fails even for a dLength of 0, which otherwise succeeds.
  if (!pV) return false;
  const double s = QLVectorGetSquaredLength(*pV);
  if (s < 1e-60 || dLength == 0.0) {
    pV->Set(0.0, 0.0, 0.0);
    return dLength == 0.0;
  }
  const double f = std::sqrt(s) / dLength;
  pV->Set(pV->x / f, pV->y / f, pV->z / f);
  return true;
}

// Works on a copy and drops the bool, so a caller recognises a failure only by the zero vector it
// gets back.
QLVector QLVectorGetNormalized(const QLVector& v) {
  QLVector n(v);
  n.Normalize();
  return n;
}

QLVectorD QLVectorGetNormalized(const QLVectorD& v) {
  QLVectorD n(v);
  QLVectorNormalize(&n);
  return n;
}

void QLVectorRound(QLVector* pV) {
  if (pV) pV->Set(QLRound(pV->x), QLRound(pV->y), QLRound(pV->z));
}

// ---- components
namespace {
template <class V, class R>
R max_component(const V& v, int* piIndex) {
  // Strict comparisons let the lower index win a tie: (2, 5, 5) reports index 1. The values are
  // compared with their signs, so (-7, 1, 0) gives 1 here, while max_abs_index picks index 0 for
  // it.
  int i = 0;
  R m = v.x;
  if (v.y > m) { m = v.y; i = 1; }
  if (v.z > m) { m = v.z; i = 2; }
  if (piIndex) *piIndex = i;
  return m;
}
template <class V>
int max_abs_index(const V& v) {
  int i = 0;
  auto m = std::fabs(v.x);
  if (std::fabs(v.y) > m) { m = std::fabs(v.y); i = 1; }
  // The maximum itself is not updated in this last test, because only the index is returned.
  if (std::fabs(v.z) > m) i = 2;
  return i;
}
}  // namespace

float QLVectorGetMaxComponent(const QLVector& v, int* piIndex) {
  return max_component<QLVector, float>(v, piIndex);
}
double QLVectorGetMaxComponent(const QLVectorD& v, int* piIndex) {
  return max_component<QLVectorD, double>(v, piIndex);
}
int QLVectorGetMaxAbsComponentIndex(const QLVector& v) { return max_abs_index(v); }
int QLVectorGetMaxAbsComponentIndex(const QLVectorD& v) { return max_abs_index(v); }

// ---- rotations
void QLVectorRotateX(QLVector* pV, float fAngle) {
  // The angle is in radians. Sine and cosine are taken in double and narrowed once, then QLRotateX
  // does the turning.
  QLRotateX(pV, static_cast<float>(std::cos(static_cast<double>(fAngle))),
            static_cast<float>(std::sin(static_cast<double>(fAngle))));
}
void QLVectorRotateY(QLVector* pV, float fAngle) {
  QLRotateY(pV, static_cast<float>(std::cos(static_cast<double>(fAngle))),
            static_cast<float>(std::sin(static_cast<double>(fAngle))));
}
void QLVectorRotateZ(QLVector* pV, float fAngle) {
  QLRotateZ(pV, static_cast<float>(std::cos(static_cast<double>(fAngle))),
            static_cast<float>(std::sin(static_cast<double>(fAngle))));
}

void QLVectorRotateX(QLVectorD* pV, double a) {
  if (!pV) return;
  const double c = std::cos(a), s = std::sin(a);
  // All arguments are computed before Set stores any, so each uses the old components. A quarter
  // turn has c = 0 and s = 1 and takes (0, 1, 0) to (0, 0, 1).
  pV->Set(pV->x, pV->y * c - pV->z * s, pV->z * c + pV->y * s);
}
void QLVectorRotateY(QLVectorD* pV, double a) {
  if (!pV) return;
  const double c = std::cos(a), s = std::sin(a);
  // A positive angle turns z towards x: a quarter turn takes (0, 0, 1) to (1, 0, 0).
  pV->Set(pV->x * c + pV->z * s, pV->y, pV->z * c - pV->x * s);
}
void QLVectorRotateZ(QLVectorD* pV, double a) {
  if (!pV) return;
  const double c = std::cos(a), s = std::sin(a);
  // A positive angle turns x towards y: a quarter turn takes (1, 0, 0) to (0, 1, 0).
  pV->Set(pV->x * c - pV->y * s, pV->y * c + pV->x * s, pV->z);
}

namespace {
template <class V, class R>
void rotate_about(V* pV, const V& u, R c, R s) {
  // Applies the axis-angle rotation matrix row by row. u must have unit length, or the result is
  // distorted, which is why both callers normalize first. The old components are copied to locals
  // because pV is overwritten as the rows are finished. For u = (0, 0, 1), c = 0 and s = 1, t is 1
  // and (x, y, z) becomes (-y, x, z).
  const R t = R(1) - c;
  const R ux = u.x, uy = u.y, uz = u.z, x = pV->x, y = pV->y, z = pV->z;
  pV->x = (ux * ux * t + c) * x + (ux * uy * t - uz * s) * y + (uz * ux * t + uy * s) * z;
  pV->y = (ux * uy * t + uz * s) * x + (uy * uy * t + c) * y + (uy * uz * t - ux * s) * z;
  pV->z = (uz * ux * t - uy * s) * x + (uy * uz * t + ux * s) * y + (uz * uz * t + c) * z;
}
}  // namespace

void QLVectorRotateAboutAxis(QLVector* pV, QLVector axis, float fAngle) {
  // axis is passed by value, so normalizing it does not touch the caller's vector. An axis of
  // about zero length defines no rotation and leaves *pV as it was.
  if (!pV || !axis.Normalize()) return;
  rotate_about<QLVector, float>(pV, axis, static_cast<float>(std::cos(double(fAngle))),
                                static_cast<float>(std::sin(double(fAngle))));
}

void QLVectorRotateAboutAxis(QLVectorD* pV, QLVectorD axis, double dAngle) {
  if (!pV || !QLVectorNormalize(&axis)) return;
  rotate_about<QLVectorD, double>(pV, axis, std::cos(dAngle), std::sin(dAngle));
}

void QLVectorRotate(QLVector* pV, const QLQuaternion& q) {
  QLVector axis;
  float fAngle;
  // The quaternion is unpacked to an axis and angle, so the rule above holds here too: a zero axis
  // means no change.
  q.GetAxisAngle(&axis, &fAngle);
  QLVectorRotateAboutAxis(pV, axis, fAngle);
}

void QLVectorRotate(QLVectorD* pV, const QLQuaternionD& q) {
  QLVectorD axis;
  double dAngle;
  q.GetAxisAngle(&axis, &dAngle);
  QLVectorRotateAboutAxis(pV, axis, dAngle);
}

void QLVectorToQuaternion(QLVector* pV, float fAngle, QLQuaternion* pOut) {
  if (!pV || !pOut) return;
  // The caller's vector is itself normalized as a side effect, since the quaternion's vector part
  // needs a unit axis.
  pV->Normalize();
  // A quaternion holds the half angle. A quarter turn about z has h = pi/4 and gives about (0, 0,
  // 0.7071, 0.7071).
  const double h = static_cast<double>(fAngle) * 0.5;
  const float s = static_cast<float>(std::sin(h));
  pOut->Set(pV->x * s, pV->y * s, pV->z * s, static_cast<float>(std::cos(h)));
}

void QLVectorToQuaternion(QLVectorD* pV, double dAngle, QLQuaternionD* pOut) {
  if (!pV || !pOut) return;
  QLVectorNormalize(pV);
  const double s = std::sin(dAngle * 0.5);
  pOut->Set(pV->x * s, pV->y * s, pV->z * s, std::cos(dAngle * 0.5));
}

// ---- projections, angles
bool QLVectorProjectOnPlane(QLVector* pV, const QLVector& normal) {
  if (!pV) return false;
  // The double cross product lies in the plane and points along the projection, scaled by the
  // squared length of normal, so normal need not be a unit vector. For v = (3, 4, 5) and normal
  // (0, 0, 2), k is (12, 16, 0) with length 20, then (0.6, 0.8, 0); the dot product is 5 and the
  // result (3, 4, 0).
  QLVector k = QLVectorCross(QLVectorCross(normal, *pV), normal);
  const float fLen = QLVectorGetLength(k);
  // True when *pV is about zero or runs along the normal, or when normal is about zero. *pV is
  // then left unchanged.
  if (QLIsFloatZero(fLen)) return false;
  k *= 1.0f / fLen;
  const float d = QLVectorDot(*pV, k);
  *pV = d * k;
  return true;
}

QLVector QLVectorGetPerpendicular(const QLVector& v) {
  // The components are chosen to cancel in the dot product: (2, 0, 4) gives (1, 0, -0.5), and 2 -
  // 2 = 0. The exact tests only have to prevent division by zero. The result is not normalized. A
  // vector along x, and the zero vector too, falls through to the y axis.
  if (v.z != 0.0f) return QLVector(1.0f, 0.0f, -v.x / v.z);
  if (v.y != 0.0f) return QLVector(1.0f, -v.x / v.y, 0.0f);
  return QLVector(0.0f, 1.0f, 0.0f);
}

QLVectorD QLVectorGetPerpendicular(const QLVectorD& v) {
  if (v.z != 0.0) return QLVectorD(1.0, 0.0, -v.x / v.z);
  if (v.y != 0.0) return QLVectorD(1.0, -v.x / v.y, 0.0);
  return QLVectorD(0.0, 1.0, 0.0);
}

bool QLVectorIsParallel(const QLVector& v, const QLVector& w) {
  // k is the factor that would turn w into v, taken from the first component of w that is not
  // about zero. Where w has about zero, v must as well. Opposite directions count as parallel
  // because k may be negative, and a zero v matches any w through k = 0.
  float k = 0.0f;
  if (!QLIsFloatZero(w.x)) {
    k = v.x / w.x;
  } else {
    if (!QLIsFloatZero(v.x)) return false;
    if (!QLIsFloatZero(w.y)) {
      k = v.y / w.y;
    } else {
      if (!QLIsFloatZero(v.y)) return false;
      if (!QLIsFloatZero(w.z)) {
        k = v.z / w.z;
      } else if (!QLIsFloatZero(v.z)) {
        return false;
      }
    }
  }
  // One component fixed k, so all three are checked against it: v = (2, 4, 6) and w = (1, 2, 3)
  // give k = 2 and match, while v = (2, 4, 7) fails on z. When both vectors are about zero, k
  // stays 0 and the answer is true.
  return QLIsFloatEqual(k * w.x, v.x) && QLIsFloatEqual(k * w.y, v.y) &&
         QLIsFloatEqual(k * w.z, v.z);
}

float QLVectorGetAngle(const QLVector& v, const QLVector& w, bool bDegrees) {
  // Multiplying the squared lengths first needs one square root instead of two.
  const float n = sqrt_narrow(static_cast<double>(QLVectorGetSquaredLength(v) * QLVectorGetSquaredLength(w)));
  float fAngle = 0.0f;
  // With a vector of about zero length there is no angle to measure, and 0 is returned.
  if (!QLIsFloatZero(n)) {
    const float k = QLVectorDot(v, w) / n;
    // Rounding can push k slightly past 1 or -1, where acos returns NaN, so values near the ends
    // are snapped. Angles within about 0.0014 radians of 0 or pi therefore come out as exactly 0
    // or kPiF.
    if (k < -0.999999f)
      fAngle = kPiF;
    else if (k > 0.999999f)
      fAngle = 0.0f;
    else
      fAngle = static_cast<float>(std::acos(static_cast<double>(k)));
  }
  return bDegrees ? 180.0f * fAngle / kPiF : fAngle;
}

double QLVectorGetAngle(const QLVectorD& v, const QLVectorD& w, bool bDegrees) {
  const double n = std::sqrt(QLVectorGetSquaredLength(v) * QLVectorGetSquaredLength(w));
  double dAngle = 0.0;
  if (!QLIsDoubleZero(n)) {
    const double k = QLVectorDot(v, w) / n;
    // The tighter limit suits double precision: only angles within about 0.000045 radians of the
    // ends are snapped.
    if (k < -0.999999999)
      dAngle = kPiD;
    else if (k > 0.999999999)
      dAngle = 0.0;
    else
      dAngle = std::acos(k);
  }
  return bDegrees ? 180.0 * dAngle / kPiD : dAngle;
}

QLVector QLVectorGetCentroid(const QLVector* pCoords, int iNumCoords) {
  QLASSERT(pCoords);
  QLASSERT(iNumCoords > 0);
  QLVector c(0.0f, 0.0f, 0.0f);
  // An empty or null list gives the zero vector and keeps the division below from having a zero
  // divisor.
  if (!pCoords || iNumCoords <= 0) return c;
  for (int i = 0; i < iNumCoords; ++i) c += pCoords[i];
  // The plain mean of the points, without weights: (0, 0, 0), (3, 0, 0) and (0, 6, 0) give (1, 2,
  // 0).
  return c / static_cast<float>(iNumCoords);
}

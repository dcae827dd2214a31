// Quaternions and 4 x 4 matrices. The algorithms are written once, over the element type, and
// the single- and double-precision classes forward to them.
#include "writer/foundation/qlmatrix4.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "writer/foundation/qlmath.h"
#include "writer/foundation/qlvecops.h"
#include "writer/foundation/qlvector.h"

namespace {

// ---- precision traits
template <class R>
struct Prec;
template <>
struct Prec<float> {
  static bool is_zero(float x) { return QLIsFloatZero(x); }
  static bool is_equal(float a, float b) { return QLIsFloatEqual(a, b); }
  static float sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
  static float acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
  static float sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
  static constexpr float kSlerpEps = 0.0001f;
  static constexpr float kUndefined = QL_UNDEFINED_FLOAT;
};
template <>
struct Prec<double> {
  static bool is_zero(double x) { return QLIsDoubleZero(x); }
  static bool is_equal(double a, double b) { return QLIsDoubleEqual(a, b); }
  static double sqrt(double x) { return std::sqrt(x); }
  static double acos(double x) { return std::acos(x); }
  static double sin(double x) { return std::sin(x); }
  static constexpr double kSlerpEps = 0.0001;
  static constexpr double kUndefined = QL_UNDEFINED_DOUBLE;
};

// ---- quaternions
template <class R, class Q, class V>
void quat_axis_angle(const Q& q, V* pAxis, R* pAngle) {
  const R fAngle = R(2) * Prec<R>::acos(q.w);
  R s = Prec<R>::sqrt(R(1) - q.w * q.w);
  if (std::fabs(s) < R(5e-4)) s = R(1);
  if (pAngle) *pAngle = fAngle;
  if (pAxis) pAxis->Set(q.x / s, q.y / s, q.z / s);
}

template <class R, class Q>
void quat_normalize(Q* q) {
  const R len = Prec<R>::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
  if (Prec<R>::is_zero(len)) return;
  q->x /= len;
  q->y /= len;
  q->z /= len;
  q->w /= len;
}

template <class R, class Q>
void quat_multiply(const Q& a, const Q& b, Q* pOut) {
  if (!pOut) return;
  Q t(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
  *pOut = t;
  quat_normalize<R>(pOut);
}

template <class R, class Q>
void quat_slerp(const Q& from, const Q& toIn, R t, Q* pOut) {
  if (!pOut) return;
  Q to = toIn;
  R d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
  if (d < 0) {
    to.Set(-to.x, -to.y, -to.z, -to.w);
    d = -d;
  }
  R s0, s1;
  if (R(1) - d > Prec<R>::kSlerpEps) {
    const R omega = Prec<R>::acos(d);
    const R sinOmega = Prec<R>::sin(omega);
    s0 = Prec<R>::sin((R(1) - t) * omega) / sinOmega;
    s1 = Prec<R>::sin(t * omega) / sinOmega;
  } else {
    s0 = R(1) - t;
    s1 = t;
  }
  pOut->Set(s0 * from.x + s1 * to.x, s0 * from.y + s1 * to.y, s0 * from.z + s1 * to.z,
            s0 * from.w + s1 * to.w);
}

// ---- matrices on raw element arrays
template <class R>
R& el(R* v, int r, int c) { return v[4 * c + r]; }
template <class R>
R el(const R* v, int r, int c) { return v[4 * c + r]; }

template <class R>
void mat_multiply(const R* a, const R* b, R* out) {
  R ca[16], cb[16];
  if (out == a) {
    for (int i = 0; i < 16; ++i) ca[i] = a[i];
    a = ca;
  }
  if (out == b) {
    for (int i = 0; i < 16; ++i) cb[i] = b[i];
    b = cb;
  }
  for (int i = 0; i < 16; ++i) out[i] = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) out[4 * c + r] += a[4 * k + r] * b[4 * c + k];
}

template <class R>
bool mat_is_identity(const R* v) {
  for (int i = 0; i < 16; ++i) {
    if (i % 5 == 0) {
      if (!Prec<R>::is_equal(v[i], R(1))) return false;
    } else if (!Prec<R>::is_zero(v[i])) {
      return false;
    }
  }
  return true;
}

template <class R>
void mat_identity(R* v) {
  for (int i = 0; i < 16; ++i) v[i] = (i % 5 == 0) ? R(1) : R(0);
}

template <class R>
void mat_translate(R* v, R x, R y, R z) {
  for (int c = 0; c < 4; ++c) {
    v[4 * c] += x * v[4 * c + 3];
    v[4 * c + 1] += y * v[4 * c + 3];
    v[4 * c + 2] += z * v[4 * c + 3];
  }
}

template <class R>
void mat_pretranslate(R* v, R x, R y, R z) {
  for (int r = 0; r < 4; ++r) v[12 + r] += x * v[r] + y * v[4 + r] + z * v[8 + r];
}

template <class R>
void mat_scale(R* v, R x, R y, R z) {
  for (int c = 0; c < 4; ++c) {
    v[4 * c] *= x;
    v[4 * c + 1] *= y;
    v[4 * c + 2] *= z;
  }
}

template <class R, class Q>
void mat_from_quat(R* v, const Q& q, bool bTransposed) {
  const R n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  const R s = n > 0 ? R(2) / n : R(0);
  const R x = q.x, y = q.y, z = q.z, w = q.w;
  const R m[3][3] = {{R(1) - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y)},
                     {s * (x * y + w * z), R(1) - s * (x * x + z * z), s * (y * z - w * x)},
                     {s * (x * z - w * y), s * (y * z + w * x), R(1) - s * (x * x + y * y)}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) el(v, r, c) = bTransposed ? m[c][r] : m[r][c];
  v[3] = v[7] = v[11] = 0;
  v[12] = v[13] = v[14] = 0;
  v[15] = 1;
}

template <class R, class Q>
void mat_get_quat(const R* v, Q* pq, bool bTransposed) {
  if (!pq) return;
  R m[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = bTransposed ? el(v, c, r) : el(v, r, c);
  pq->Set(0, 0, 0, 1);
  const R t = m[0][0] + m[1][1] + m[2][2];
  const bool bMain = bTransposed ? (t + R(1) > 0) : (t > R(1e-8));
  if (bMain) {
    const R k = R(0.5) / Prec<R>::sqrt(t + R(1));
    pq->Set((m[2][1] - m[1][2]) * k, (m[0][2] - m[2][0]) * k, (m[1][0] - m[0][1]) * k,
            R(0.25) / k);
    return;
  }
  int i;
  if (m[2][2] > std::max(m[0][0], m[1][1]))
    i = 2;
  else if (m[0][0] < m[1][1])
    i = 1;
  else
    i = 0;
  const int j = (i + 1) % 3, k = (i + 2) % 3;
  const R s = R(2) * Prec<R>::sqrt(R(1) + m[i][i] - m[j][j] - m[k][k]);
  if (bTransposed ? Prec<R>::is_zero(s) : !(s > 0)) return;
  if (i == 0)
    pq->Set(R(0.25) * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s);
  else if (i == 1)
    pq->Set((m[0][1] + m[1][0]) / s, R(0.25) * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s);
  else
    pq->Set((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, R(0.25) * s, (m[1][0] - m[0][1]) / s);
}

bool sub_ok(int iOrigCol, int iOrigRow, int iNumCols, int iNumRows) {
  QLASSERT((iOrigCol >= 0) && (iOrigCol < 4));
  QLASSERT((iOrigRow >= 0) && (iOrigRow < 4));
  QLASSERT((iOrigCol + iNumCols) <= 4);
  QLASSERT((iOrigRow + iNumRows) <= 4);
  return iOrigCol >= 0 && iOrigCol < 4 && iOrigRow >= 0 && iOrigRow < 4 && iNumCols >= 0 &&
         iNumRows >= 0 && iOrigCol + iNumCols <= 4 && iOrigRow + iNumRows <= 4;
}

template <class R, class S>
void mat_set_sub(R* v, const S* pSub, int oc, int orow, int nc, int nr) {
  if (!pSub || !sub_ok(oc, orow, nc, nr)) return;
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) v[(oc + c) * 4 + orow + r] = pSub[c * nr + r];
}

template <class R>
void mat_fill_sub(R* v, R value, int oc, int orow, int nc, int nr) {
  if (!sub_ok(oc, orow, nc, nr)) return;
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) v[(oc + c) * 4 + orow + r] = value;
}

template <class R>
void mat_get_sub(const R* v, R* pSub, int oc, int orow, int nc, int nr) {
  if (!pSub || !sub_ok(oc, orow, nc, nr)) return;
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) pSub[c * nr + r] = v[(oc + c) * 4 + orow + r];
}

template <class R>
void mat_transpose(R* v) {
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) std::swap(v[4 * a + b], v[4 * b + a]);
}

template <class R>
double mat_det(const R* p) {
  double v[16];
  for (int i = 0; i < 16; ++i) v[i] = p[i];
  return v[0] * QLDeterminant3(v[5], v[9], v[13], v[6], v[10], v[14], v[7], v[11], v[15]) -
         v[1] * QLDeterminant3(v[4], v[8], v[12], v[6], v[10], v[14], v[7], v[11], v[15]) +
         v[2] * QLDeterminant3(v[4], v[8], v[12], v[5], v[9], v[13], v[7], v[11], v[15]) -
         v[3] * QLDeterminant3(v[4], v[8], v[12], v[5], v[9], v[13], v[6], v[10], v[14]);
}

// Adjugate in double: element (r, c) = (-1)^(r+c) det(M without row c and column r).
template <class R>
void mat_adjoint(const R* p, double* out) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double m[9];
      int n = 0;
      for (int cc = 0; cc < 4; ++cc) {
        if (cc == r) continue;
        for (int rr = 0; rr < 4; ++rr) {
          if (rr == c) continue;
          m[n++] = static_cast<double>(el(p, rr, cc));
        }
      }
      const double d = QLDeterminant3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
      out[4 * c + r] = ((r + c) % 2 == 0) ? d : -d;
    }
  }
}

template <class R>
bool mat_inverse(const R* p, R* out) {
  const double det = mat_det(p);
  if (std::fabs(det) < 1e-60) return false;
  double adj[16];
  mat_adjoint(p, adj);
  for (int i = 0; i < 16; ++i) out[i] = static_cast<R>(adj[i] / det);
  return true;
}

template <class R>
void mat_invert_orthonormal(R* v) {
  const R t[3] = {v[12], v[13], v[14]};
  R tn[3];
  for (int i = 0; i < 3; ++i) tn[i] = -(t[0] * v[4 * i] + t[1] * v[4 * i + 1] + t[2] * v[4 * i + 2]);
  mat_transpose(v);
  v[12] = tn[0];
  v[13] = tn[1];
  v[14] = tn[2];
  v[3] = v[7] = v[11] = 0;
}

template <class R>
int mat_num_negative_diagonal(const R* v) {
  return (v[0] < 0) + (v[5] < 0) + (v[10] < 0) + (v[15] < 0);
}

template <class R, class V>
void mat_from_frames(R* v, const V& o1, const V& o2, const V& n1, const V& n2,
                     V (*norm)(const V&)) {
  const V org[3] = {norm(o1), norm(o2), norm(QLVectorCross(norm(o1), norm(o2)))};
  const V nw[3] = {norm(n1), norm(n2), norm(QLVectorCross(norm(n1), norm(n2)))};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) el(v, r, c) = static_cast<R>(QLVectorDot(org[r], nw[c]));
    el(v, 3, c) = 0;
  }
  v[12] = v[13] = v[14] = 0;
  v[15] = 1;
}

QLVector norm_f(const QLVector& a) { return QLVectorGetNormalized(a); }
QLVectorD norm_d(const QLVectorD& a) { return QLVectorGetNormalized(a); }

}  // namespace

// ---------------------------------------------------------------------------------------------
void QLQuaternion::GetAxisAngle(QLVector* pAxis, float* pfAngle) const {
  quat_axis_angle<float>(*this, pAxis, pfAngle);
}
void QLQuaternion::Normalize() { quat_normalize<float>(this); }
void QLQuaternion::Multiply(const QLQuaternion& q, QLQuaternion* pOut) const {
  quat_multiply<float>(*this, q, pOut);
}
void QLQuaternion::Slerp(const QLQuaternion& to, float t, QLQuaternion* pOut) const {
  quat_slerp<float>(*this, to, t, pOut);
}

void QLQuaternionD::GetAxisAngle(QLVectorD* pAxis, double* pdAngle) const {
  quat_axis_angle<double>(*this, pAxis, pdAngle);
}
void QLQuaternionD::Normalize() { quat_normalize<double>(this); }
void QLQuaternionD::Multiply(const QLQuaternionD& q, QLQuaternionD* pOut) const {
  quat_multiply<double>(*this, q, pOut);
}
void QLQuaternionD::Slerp(const QLQuaternionD& to, double t, QLQuaternionD* pOut) const {
  quat_slerp<double>(*this, to, t, pOut);
}

void QLQuaternionFromAxisAngle(float x, float y, float z, float fAngle, QLQuaternion* pOut) {
  QLVector axis(x, y, z);
  QLVectorToQuaternion(&axis, fAngle, pOut);
}

void QLQuaternionDFromAxisAngle(double x, double y, double z, double dAngle, QLQuaternionD* pOut) {
  QLVectorD axis(x, y, z);
  QLVectorToQuaternion(&axis, dAngle, pOut);
}

// ---------------------------------------------------------------------------------------------
// The members that both matrix classes have, written once for the element, vector and
// quaternion types of each.
#define QLM4_COMMON(M, R, V, Q)                                                                  \
  R* M::operator[](int i) {                                                                      \
    QLASSERT(i >= 0 && i < 4);                                                                   \
    return (i >= 0 && i < 4) ? v + 4 * i : v;                                                    \
  }                                                                                              \
  const R* M::operator[](int i) const {                                                          \
    QLASSERT(i >= 0 && i < 4);                                                                   \
    return (i >= 0 && i < 4) ? v + 4 * i : v;                                                    \
  }                                                                                              \
  M& M::operator+=(const M& m) {                                                                 \
    for (int i = 0; i < 16; ++i) v[i] += m.v[i];                                                 \
    return *this;                                                                                \
  }                                                                                              \
  M& M::operator-=(const M& m) {                                                                 \
    for (int i = 0; i < 16; ++i) v[i] -= m.v[i];                                                 \
    return *this;                                                                                \
  }                                                                                              \
  M& M::operator*=(R s) {                                                                        \
    for (int i = 0; i < 16; ++i) v[i] *= s;                                                      \
    return *this;                                                                                \
  }                                                                                              \
  M& M::operator/=(R s) {                                                                        \
    QLASSERT_TEXT(s != 0, sizeof(R) == 4 ? "(fS != 0.0f)" : "(fS != 0.0)");                      \
    for (int i = 0; i < 16; ++i) v[i] /= s;                                                      \
    return *this;                                                                                \
  }                                                                                              \
  M& M::operator*=(const M& m) {                                                                 \
    mat_multiply(v, m.v, v);                                                                     \
    return *this;                                                                                \
  }                                                                                              \
  M M::operator-() const {                                                                       \
    M m(*this);                                                                                  \
    for (int i = 0; i < 16; ++i) m.v[i] = -m.v[i];                                               \
    return m;                                                                                    \
  }                                                                                              \
  bool M::IsEqual(const M& m, bool bExact) const {                                               \
    for (int i = 0; i < 16; ++i) {                                                               \
      if (bExact ? !(v[i] == m.v[i]) : !Prec<R>::is_equal(v[i], m.v[i])) return false;           \
    }                                                                                            \
    return true;                                                                                 \
  }                                                                                              \
  void M::SetIdentity() { mat_identity(v); }                                                     \
  bool M::IsIdentity() const { return mat_is_identity(v); }                                      \
  void M::SetUndefined() { SetAll(Prec<R>::kUndefined); }                                        \
  bool M::IsUndefined() const { return QLIsUndefined(v[0]); }                                    \
  void M::SetAll(R value) {                                                                      \
    for (int i = 0; i < 16; ++i) v[i] = value;                                                   \
  }                                                                                              \
  void M::Set(const float* pfM) {                                                                \
    QLASSERT(pfM);                                                                               \
    if (pfM)                                                                                     \
      for (int i = 0; i < 16; ++i) v[i] = static_cast<R>(pfM[i]);                                \
  }                                                                                              \
  void M::Set(const double* pdM) {                                                               \
    QLASSERT(pdM);                                                                               \
    if (pdM)                                                                                     \
      for (int i = 0; i < 16; ++i) v[i] = static_cast<R>(pdM[i]);                                \
  }                                                                                              \
  void M::Get(float* pfM) const {                                                                \
    QLASSERT(pfM);                                                                               \
    if (pfM)                                                                                     \
      for (int i = 0; i < 16; ++i) pfM[i] = static_cast<float>(v[i]);                            \
  }                                                                                              \
  void M::Get(double* pdM) const {                                                               \
    QLASSERT(pdM);                                                                               \
    if (pdM)                                                                                     \
      for (int i = 0; i < 16; ++i) pdM[i] = static_cast<double>(v[i]);                           \
  }                                                                                              \
  void M::Translate(R x, R y, R z) { mat_translate(v, x, y, z); }                                \
  void M::Translate(const V& t) { mat_translate<R>(v, t.x, t.y, t.z); }                          \
  void M::PreTranslate(R x, R y, R z) { mat_pretranslate(v, x, y, z); }                          \
  void M::Scale(R x, R y, R z) { mat_scale(v, x, y, z); }                                        \
  void M::Rotate(const V& axis, R a) { Rotate(axis.x, axis.y, axis.z, a); }                      \
  void M::SetFromAxes(const V& X, const V& Y, const V& Z) {                                      \
    v[0] = X.x; v[1] = X.y; v[2] = X.z;                                                          \
    v[4] = Y.x; v[5] = Y.y; v[6] = Y.z;                                                          \
    v[8] = Z.x; v[9] = Z.y; v[10] = Z.z;                                                         \
    v[3] = v[7] = v[11] = 0;                                                                     \
    v[12] = v[13] = v[14] = 0;                                                                   \
    v[15] = 1;                                                                                   \
  }                                                                                              \
  void M::GetAxes(V* pX, V* pY, V* pZ) const {                                                   \
    if (pX) pX->Set(v[0], v[1], v[2]);                                                           \
    if (pY) pY->Set(v[4], v[5], v[6]);                                                           \
    if (pZ) pZ->Set(v[8], v[9], v[10]);                                                          \
  }                                                                                              \
  void M::SetFromQuaternion(const Q& q) { mat_from_quat(v, q, false); }                          \
  void M::SetFromQuaternion(const Q& q, const V& t) {                                            \
    mat_from_quat(v, q, false);                                                                  \
    v[12] = t.x; v[13] = t.y; v[14] = t.z;                                                       \
  }                                                                                              \
  void M::GetQuaternion(Q* pRotQuat) const {                                                     \
    QLASSERT(pRotQuat);                                                                          \
    mat_get_quat(v, pRotQuat, false);                                                            \
  }                                                                                              \
  void M::GetQuaternion(Q* pRotQuat, V* pT) const {                                              \
    if (pT) pT->Set(v[12], v[13], v[14]);                                                        \
    if (pRotQuat) mat_get_quat(v, pRotQuat, false);                                              \
  }                                                                                              \
  void M::SetSubMatrix(const R* pSub, int oc, int orow, int nc, int nr) {                        \
    QLASSERT(pSub);                                                                              \
    mat_set_sub(v, pSub, oc, orow, nc, nr);                                                      \
  }                                                                                              \
  void M::FillSubMatrix(R value, int oc, int orow, int nc, int nr) {                             \
    mat_fill_sub(v, value, oc, orow, nc, nr);                                                    \
  }                                                                                              \
  void M::GetSubMatrix(R* pSub, int oc, int orow, int nc, int nr) const {                        \
    QLASSERT(pSub);                                                                              \
    mat_get_sub(v, pSub, oc, orow, nc, nr);                                                      \
  }                                                                                              \
  void M::Transpose() { mat_transpose(v); }                                                      \
  M M::GetTransposed() const {                                                                   \
    M m(*this);                                                                                  \
    m.Transpose();                                                                               \
    return m;                                                                                    \
  }                                                                                              \
  double M::GetDeterminant() const { return mat_det(v); }                                        \
  void M::GetAdjoint(M* pOut) const {                                                            \
    QLASSERT(pOut);                                                                              \
    if (!pOut) return;                                                                           \
    double adj[16];                                                                              \
    mat_adjoint(v, adj);                                                                         \
    for (int i = 0; i < 16; ++i) pOut->v[i] = static_cast<R>(adj[i]);                            \
  }                                                                                              \
  bool M::GetInverse(M* pOut) const {                                                            \
    QLASSERT(pOut);                                                                              \
    return pOut ? mat_inverse(v, pOut->v) : false;                                               \
  }                                                                                              \
  M M::GetInverse() const {                                                                      \
    M m(R(0));                                                                                   \
    mat_inverse(v, m.v);                                                                         \
    return m;                                                                                    \
  }                                                                                              \
  bool M::Invert() { return mat_inverse(v, v); }                                                 \
  void M::InvertOrthonormal() { mat_invert_orthonormal(v); }                                     \
  M M::GetOrthonormalInverse() const {                                                           \
    M m(*this);                                                                                  \
    m.InvertOrthonormal();                                                                       \
    return m;                                                                                    \
  }                                                                                              \
  int M::GetNumNegativeDiagonal() const { return mat_num_negative_diagonal(v); }                 \
  bool M::IsRightHanded() const {                                                                \
    QLASSERT_THIS();                                                                             \
    const V X(v[0], v[1], v[2]), Y(v[4], v[5], v[6]), Z(v[8], v[9], v[10]);                      \
    return QLVectorDot(QLVectorCross(X, Y), Z) > 0;                                              \
  }                                                                                              \
  void M::Multiply(const M& a, const M& b, M* pM) {                                              \
    QLASSERT(pM);                                                                                \
    if (pM) mat_multiply(a.v, b.v, pM->v);                                                       \
  }                                                                                              \
  M operator+(const M& a, const M& b) {                                                          \
    M m(a);                                                                                      \
    m += b;                                                                                      \
    return m;                                                                                    \
  }                                                                                              \
  M operator-(const M& a, const M& b) {                                                          \
    M m(a);                                                                                      \
    m -= b;                                                                                      \
    return m;                                                                                    \
  }                                                                                              \
  M operator*(const M& a, const M& b) {                                                          \
    M m;                                                                                         \
    M::Multiply(a, b, &m);                                                                       \
    return m;                                                                                    \
  }                                                                                              \
  M operator*(const M& a, R s) {                                                                 \
    M m(a);                                                                                      \
    m *= s;                                                                                      \
    return m;                                                                                    \
  }                                                                                              \
  M operator*(R s, const M& a) { return a * s; }                                                 \
  M operator/(const M& a, R s) {                                                                 \
    M m(a);                                                                                      \
    m /= s;                                                                                      \
    return m;                                                                                    \
  }

QLM4_COMMON(QLMatrix4, float, QLVector, QLQuaternion)
QLM4_COMMON(QLMatrix4D, double, QLVectorD, QLQuaternionD)
#undef QLM4_COMMON

// ---- single-precision members without a double twin, and the precision conversions
void QLMatrix4::Set(const QLMatrix4D& m) {
  for (int i = 0; i < 16; ++i) v[i] = static_cast<float>(m.v[i]);
}

void QLMatrix4D::Set(const QLMatrix4& m) {
  for (int i = 0; i < 16; ++i) v[i] = m.v[i];
}

void QLMatrix4::PreScale(float x, float y, float z) {
  for (int r = 0; r < 4; ++r) {
    v[r] *= x;
    v[4 + r] *= y;
    v[8 + r] *= z;
  }
}

void QLMatrix4::Rotate(float x, float y, float z, float fAngle) {
  QLQuaternion q;
  QLQuaternionFromAxisAngle(x, y, z, fAngle, &q);
  QLMatrix4 r;
  r.SetFromQuaternion(q);
  Multiply(r, *this, this);
}

void QLMatrix4D::Rotate(double x, double y, double z, double dAngle) {
  QLQuaternionD q;
  QLQuaternionDFromAxisAngle(x, y, z, dAngle, &q);
  QLMatrix4D r;
  r.SetFromQuaternion(q);
  Multiply(r, *this, this);
}

void QLMatrix4::RotateTransposed(float x, float y, float z, float fAngle) {
  QLQuaternion q;
  QLQuaternionFromAxisAngle(x, y, z, fAngle, &q);
  QLMatrix4 r;
  r.SetFromQuaternionTransposed(q);
  Multiply(r, *this, this);
}

void QLMatrix4::RotateTransposed(const QLVector& axis, float fAngle) {
  RotateTransposed(axis.x, axis.y, axis.z, fAngle);
}

void QLMatrix4::SetFromQuaternionTransposed(const QLQuaternion& q) { mat_from_quat(v, q, true); }

void QLMatrix4::SetFromQuaternionTransposed(const QLQuaternion& q, const QLVector& t) {
  mat_from_quat(v, q, true);
  v[12] = t.x;
  v[13] = t.y;
  v[14] = t.z;
}

void QLMatrix4::GetQuaternionTransposed(QLQuaternion* pRotQuat) const {
  QLASSERT(pRotQuat);
  mat_get_quat(v, pRotQuat, true);
}

void QLMatrix4::GetQuaternionTransposed(QLQuaternion* pRotQuat, QLVector* pT) const {
  if (pT) pT->Set(v[12], v[13], v[14]);
  if (pRotQuat) mat_get_quat(v, pRotQuat, true);
}

void QLMatrix4::SetFromFrames(const QLVector& org1, const QLVector& org2, const QLVector& new1,
                              const QLVector& new2) {
  mat_from_frames<float, QLVector>(v, org1, org2, new1, new2, norm_f);
}

void QLMatrix4D::SetFromFrames(const QLVectorD& org1, const QLVectorD& org2,
                               const QLVectorD& new1, const QLVectorD& new2) {
  mat_from_frames<double, QLVectorD>(v, org1, org2, new1, new2, norm_d);
}

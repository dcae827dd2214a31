/*
 * Computes small fixed-size vector and tensor results straight from the arguments and returns them
 * through output parameters, with no state between calls. The single and double entry points for
 * products and normalising share the templates in the unnamed namespace, and both 3-D matrices
 * come from tmat6. The plane matrices are built from four direction cosines and stored through
 * set_rows3, which takes rows and writes columns. Axes handed to the transformation routines must
 * already be unit vectors, as nothing here normalises them.
 */
#include "program/run/vector_utils.h"

#include <algorithm>
#include <cmath>

namespace ktr {

namespace {

// Degrees per radian as the listings have always printed it (not the exact 180/pi), so
// angles in old and new listings agree to the last printed digit.
constexpr float kDegPerRad = 57.2958f;

// A length of 0, or one that is not a number, fails the test, so v is then left as it came and
// nothing is divided by zero.
template <typename R>
void norm_unit(R v[3], R& len) {
  len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > R(0)) {
    const R inv = R(1) / len;
    v[0] *= inv;
    v[1] *= inv;
    v[2] *= inv;
  }
}

// c must not be the same array as a or b: c[0] is stored before a[0] and b[0] are read for the
// other two components.
template <typename R>
void cross_unit(const R a[3], const R b[3], R c[3], R& len) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
  norm_unit(c, len);
}

template <typename R>
R dot3(const R a[3], const R b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Column-major 3 x 3 store from three rows.
template <typename R>
void set_rows3(R t[9], R r11, R r12, R r13, R r21, R r22, R r23, R r31, R r32, R r33) {
  t[0] = r11; t[3] = r12; t[6] = r13;
  t[1] = r21; t[4] = r22; t[7] = r23;
  t[2] = r31; t[5] = r32; t[8] = r33;
}

// Voigt positions (0-based) of the component pairs: 0..2 normal, 3 = (1,2), 4 = (1,3), 5 = (2,3).
constexpr int kPairI[6] = {0, 1, 2, 0, 0, 1};
constexpr int kPairJ[6] = {0, 1, 2, 1, 2, 2};

// The two 3-D matrices differ only in where the factor 2 stands: in the shear rows of the
// normal columns (strain form) or in the normal rows of the shear columns (stress form).
void tmat6(const float e1[3], const float e2[3], const float e3[3], float m[36], bool strain) {
  // The pair tables turn a Voigt position into two axes, so row 3 works with e1 and e2 and column
  // 5 with components y and z. With e1 = (0.707, 0.707, 0), an engineering shear of 0.01 in column
  // 3 adds 0.5 * 0.01 = 0.005 to the first normal strain. A tensor shear stress of 10 adds 2 * 0.5
  // * 10 = 10, since it stands for two equal tensor components.
  const float* e[3] = {e1, e2, e3};
  for (int row = 0; row < 6; ++row) {
    const float* ei = e[kPairI[row]];
    const float* ej = e[kPairJ[row]];
    for (int col = 0; col < 6; ++col) {
      const int k = kPairI[col];
      const int l = kPairJ[col];
      float v;
      if (row < 3 && col < 3) {
        v = ei[k] * ei[k];
      } else if (row < 3) {
        v = ei[k] * ei[l];
        if (!strain) v = 2.0f * v;
      } else if (col < 3) {
        v = ei[k] * ej[k];
        if (strain) v = 2.0f * v;
      } else {
        v = ei[k] * ej[l] + ei[l] * ej[k];
      }
      m[row + 6 * col] = v;
    }
  }
}

}  // namespace

void VEC_CROSS(const float a[3], const float b[3], float c[3], float& len) { cross_unit(a, b, c, len); }
void VEC_CROSS_D(const double a[3], const double b[3], double c[3], double& len) { cross_unit(a, b, c, len); }
void VEC_NORM(float v[3], float& len) { norm_unit(v, len); }
void VEC_NORM_D(double v[3], double& len) { norm_unit(v, len); }

void LINE_PERP(const float p[3], const float a[3], const float q[3], float v[3], float& d,
               int& status) {
  status = 0;
  const float aa = dot3(a, a);
  // Written as a negated comparison so that a direction that is not a number is refused along with
  // a zero one.
  if (!(aa > 0.0f)) {
    status = -1;
    return;
  }
  const float qp[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  // Dividing by a.a lets a have any length. With p = 0, a = (2, 0, 0) and q = (3, 4, 0), t = 6/4 =
  // 1.5, the foot is (3, 0, 0), d = 4 and v = (0, -1, 0).
  const float t = dot3(qp, a) / aa;
  for (int k = 0; k < 3; ++k) v[k] = (p[k] + t * a[k]) - q[k];
  norm_unit(v, d);
}

void TMAT2(const float a1[3], const float a2[3], const float b1[3], const float b2[3], float t[9]) {
  const float c11 = dot3(a1, b1), c12 = dot3(a1, b2), c21 = dot3(a2, b1), c22 = dot3(a2, b2);
  set_rows3(t, c11 * c11, c21 * c21, c11 * c21,
               c12 * c12, c22 * c22, c12 * c22,
               2.0f * c11 * c12, 2.0f * c21 * c22, c11 * c22 + c12 * c21);
}

// This is the TMAT2 matrix with the two systems exchanged, so c12 and c21 trade places in the
// rows.
void TMAT2_COS_D(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
                 double t[9], double& c11, double& c12, double& c21, double& c22) {
  c11 = dot3(a1, b1);
  c12 = dot3(a1, b2);
  c21 = dot3(a2, b1);
  c22 = dot3(a2, b2);
  set_rows3(t, c11 * c11, c12 * c12, c11 * c12,
               c21 * c21, c22 * c22, c21 * c22,
               2.0 * c11 * c21, 2.0 * c12 * c22, c11 * c22 + c12 * c21);
}

void TMAT2_D(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
             double t[9]) {
  const double c11 = dot3(a1, b1), c12 = dot3(a1, b2), c21 = dot3(a2, b1), c22 = dot3(a2, b2);
  // The factor 2 stands in the shear column because a tensor shear counts twice in a normal
  // stress.
  set_rows3(t, c11 * c11, c12 * c12, 2.0 * c11 * c12,
               c21 * c21, c22 * c22, 2.0 * c21 * c22,
               c11 * c21, c12 * c22, c11 * c22 + c12 * c21);
}

void TMAT6(const float e1[3], const float e2[3], const float e3[3], float m[36]) { tmat6(e1, e2, e3, m, true); }
void TMAT6_T(const float e1[3], const float e2[3], const float e3[3], float m[36]) { tmat6(e1, e2, e3, m, false); }

void PRINC2_ANG(const float s[3], float r[4]) {
  const float sxx = s[0], syy = s[1], sxy = s[2];
  float theta = 0.0f;
  // An almost isotropic state has no direction worth reporting: axis 1 is taken.
  if (std::fabs(sxx - syy) > 0.001f || std::fabs(sxy) > 0.001f)
    theta = 0.5f * std::atan2(2.0f * sxy, sxx - syy);
  const float c = std::cos(theta), sn = std::sin(theta);
  const float sa = sxx * c * c + syy * sn * sn + 2.0f * sxy * sn * c;
  const float sb = sxx * sn * sn + syy * c * c - 2.0f * sxy * sn * c;
  const float thetad = theta * kDegPerRad;
  // The second axis is turned by 90 degrees towards zero, which keeps it within the range: 30
  // gives -60, and -30 gives 60.
  const float other = theta > 0.0f ? thetad - 90.0f : thetad + 90.0f;
  // atan2 already points theta at the larger value. The swap matters when theta was left at 0
  // although syy is slightly larger than sxx, and it keeps r in order.
  if (sa > sb) {
    r[0] = sa; r[1] = thetad; r[2] = sb; r[3] = other;
  } else {
    r[0] = sb; r[1] = other; r[2] = sa; r[3] = thetad;
  }
}

// With engineering shear, len is the difference of the principal values. For s = (3, 0, 4), len =
// 5, p1 = 4, p2 = -1, c2 = 0.5 + 0.3 = 0.8, s2 = 0.2 and cs = 0.4.
void PRINC2_SP(const float s[3], float& p1, float& p2, float& c2, float& s2, float& cs) {
  const double sxx = s[0], syy = s[1], sxy = s[2];
  const double d = sxx - syy;
  const double len = std::sqrt(d * d + sxy * sxy);
  float c2f = 1.0f, s2f = 0.0f, csf = 0.0f;
  if (len > double(1.0e-12f)) {
    c2f = float(std::max(0.0, 0.5 + 0.5 * d / len));
    csf = float(0.5 * sxy / len);
    // Taking s2 from the rounded c2 keeps their sum at 1, and the lower bound stops rounding from
    // making a square negative.
    s2f = float(std::max(0.0, 1.0 - double(c2f)));
  }
  p1 = float((sxx + syy + len) / 2.0);
  p2 = float((sxx + syy - len) / 2.0);
  c2 = c2f;
  s2 = s2f;
  cs = csf;
}

void PRINC2_DP(const double s[3], double& p1, double& p2, double& c2, double& s2, double& cs) {
  const double sxx = s[0], syy = s[1], sxy = s[2];
  const double d = sxx - syy;
  const double len = std::sqrt(d * d + sxy * sxy);
  c2 = 1.0;
  s2 = 0.0;
  cs = 0.0;
  // Below this length the direction is undefined, so axis 1 is kept and the normal values pass
  // through.
  if (len > 1.0e-12) {
    c2 = std::max(0.0, 0.5 + 0.5 * d / len);
    cs = 0.5 * sxy / len;
    s2 = std::max(0.0, 1.0 - c2);
    p1 = (sxx + syy + len) / 2.0;
    p2 = (sxx + syy - len) / 2.0;
  } else {
    p1 = sxx;
    p2 = syy;
  }
}

void VEC_POLAR(float x, float y, float r[2]) {
  const float theta = std::atan2(y, x);
  // Projecting the vector on its own direction gives its length without a square root: (0, -2)
  // gives -90 degrees and length 2.
  r[0] = x * std::cos(theta) + y * std::sin(theta);
  r[1] = theta * kDegPerRad;
}

void DMATR_ISO(double e, double nu, double d[36]) {
  // The factor grows without bound as nu nears 0.5 or -1. For e = 210000 and nu = 0.3, the normal
  // diagonal is 282692, its neighbours 121154 and the shear terms 80769.
  const double b = 1.0 / ((1.0 - 2.0 * nu) * (1.0 + nu));
  std::fill(d, d + 36, 0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d[i + 6 * j] = (i == j ? (1.0 - nu) : nu) * e * b;
  for (int i = 3; i < 6; ++i) d[i + 6 * i] = 0.5 * e / (1.0 + nu);
}

// A value of exactly 0.001 stays, and a minus zero becomes a plain zero.
void ZERO_SMALL(int n, float a[]) {
  for (int i = 0; i < n; ++i)
    if (std::fabs(a[i]) < 0.001f) a[i] = 0.0f;
}

}  // namespace ktr

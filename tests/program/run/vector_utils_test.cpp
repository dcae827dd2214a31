// Vector and tensor utilities against hand values and closed forms.
#include "program/run/vector_utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ktr {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(VecCross, UnitNormalsAndDegenerateInput) {
  struct Case { float a[3], b[3], c[3], len; };
  const float s54 = std::sqrt(54.0f);
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0f},
      {{2, 0, 0}, {0, 0, 3}, {0, -1, 0}, 6.0f},
      // (1,2,3) x (4,5,6) = (-3, 6, -3), length sqrt(54)
      {{1, 2, 3}, {4, 5, 6}, {-3 / s54, 6 / s54, -3 / s54}, s54},
      {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}, 0.0f},   // parallel
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0.0f},   // zero vector
  };
  for (const auto& c : cases) {
    float out[3], len;
    VEC_CROSS(c.a, c.b, out, len);
    EXPECT_NEAR(len, c.len, 1e-5f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.c[k], 1e-6f);
    const double a[3] = {c.a[0], c.a[1], c.a[2]}, b[3] = {c.b[0], c.b[1], c.b[2]};
    double outd[3], lend;
    VEC_CROSS_D(a, b, outd, lend);
    EXPECT_NEAR(lend, c.len, 1e-5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(outd[k], c.c[k], 1e-6);
  }
}

TEST(VecNorm, ScalesOrLeavesZeroVector) {
  float v[3] = {3, 0, 4}, len = -1;
  VEC_NORM(v, len);
  EXPECT_FLOAT_EQ(len, 5.0f);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  EXPECT_FLOAT_EQ(v[1], 0.0f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
  float z[3] = {0, 0, 0};
  VEC_NORM(z, len);
  EXPECT_EQ(len, 0.0f);
  EXPECT_EQ(z[0], 0.0f);
  double vd[3] = {0, -12, 5}, lend;
  VEC_NORM_D(vd, lend);
  EXPECT_DOUBLE_EQ(lend, 13.0);
  EXPECT_NEAR(vd[1], -12.0 / 13.0, 1e-15);
  EXPECT_NEAR(vd[2], 5.0 / 13.0, 1e-15);
}

TEST(LinePerp, FootDistanceAndZeroDirection) {
  const float p[3] = {0, 0, 0}, a[3] = {2, 0, 0}, q[3] = {1, 3, 0};
  float v[3] = {9, 9, 9}, d = 9;
  int st = 5;
  LINE_PERP(p, a, q, v, d, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(d, 3.0f);
  EXPECT_FLOAT_EQ(v[0], 0.0f);
  EXPECT_FLOAT_EQ(v[1], -1.0f);
  EXPECT_FLOAT_EQ(v[2], 0.0f);

  // Skew line through (1,1,1) along (1,1,0); point (3,1,1): foot (2,2,1), distance sqrt(2).
  const float p2[3] = {1, 1, 1}, a2[3] = {1, 1, 0}, q2[3] = {3, 1, 1};
  LINE_PERP(p2, a2, q2, v, d, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(d, std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(v[0], -1 / std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(v[1], 1 / std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(v[2], 0.0f, 1e-6f);

  const float on[3] = {5, 0, 0};
  LINE_PERP(p, a, on, v, d, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_EQ(v[1], 0.0f);

  const float zero[3] = {0, 0, 0};
  float v0[3] = {7, 8, 9}, d0 = 4;
  LINE_PERP(p, zero, q, v0, d0, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(v0[0], 7.0f);
  EXPECT_EQ(v0[2], 9.0f);
  EXPECT_EQ(d0, 4.0f);
}

// Column-major product of two 3 x 3 matrices.
template <typename R1, typename R2>
void mul3(const R1* a, const R2* b, double* c) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += double(a[i + 3 * k]) * double(b[k + 3 * j]);
      c[i + 3 * j] = s;
    }
}

template <typename R>
void apply3(const R* t, const double* x, double* y) {
  for (int i = 0; i < 3; ++i) y[i] = t[i] * x[0] + t[i + 3] * x[1] + t[i + 6] * x[2];
}

struct Axes {
  float a1[3], a2[3], b1[3], b2[3];
  double a1d[3], a2d[3], b1d[3], b2d[3];
};

// System a: the global x and y axes; system b rotated by deg about z.
Axes rotated(double deg) {
  const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  Axes x{};
  const double a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0}, b1[3] = {c, s, 0}, b2[3] = {-s, c, 0};
  for (int k = 0; k < 3; ++k) {
    x.a1d[k] = a1[k]; x.a2d[k] = a2[k]; x.b1d[k] = b1[k]; x.b2d[k] = b2[k];
    x.a1[k] = float(a1[k]); x.a2[k] = float(a2[k]); x.b1[k] = float(b1[k]); x.b2[k] = float(b2[k]);
  }
  return x;
}

TEST(Tmat2, IdentityAndQuarterTurn) {
  const Axes same = rotated(0);
  float t[9];
  TMAT2(same.a1, same.a2, same.a1, same.a2, t);
  for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(t[k], (k % 4 == 0) ? 1.0f : 0.0f);
  // b1 = a2, b2 = -a1: the normal strains swap, the shear changes sign.
  const float m1[3] = {-1, 0, 0};
  TMAT2(same.a1, same.a2, same.a2, m1, t);
  const double e[3] = {1, 2, 3};
  double out[3];
  apply3(t, e, out);
  EXPECT_DOUBLE_EQ(out[0], 2);
  EXPECT_DOUBLE_EQ(out[1], 1);
  EXPECT_DOUBLE_EQ(out[2], -3);
}

TEST(Tmat2, ThirtyDegreesByHand) {
  // Unit strain e11 = 1 in system a, seen from axes turned by 30 degrees:
  // e11' = cos^2 30 = 0.75, e22' = sin^2 30 = 0.25, gamma12' = -2 sin 30 cos 30 = -0.866025.
  const Axes x = rotated(30);
  float t[9];
  TMAT2(x.a1, x.a2, x.b1, x.b2, t);
  const double eps[3] = {1, 0, 0};
  double out[3];
  apply3(t, eps, out);
  EXPECT_NEAR(out[0], 0.75, 1e-6);
  EXPECT_NEAR(out[1], 0.25, 1e-6);
  EXPECT_NEAR(out[2], -0.8660254, 1e-6);

  // Unit stress s11 = 1 in system b, carried into system a by TMAT2_D:
  // s11 = 0.75, s22 = 0.25, s12 = sin 30 cos 30 = 0.4330127.
  double td[9];
  TMAT2_D(x.a1d, x.a2d, x.b1d, x.b2d, td);
  const double sig[3] = {1, 0, 0};
  apply3(td, sig, out);
  EXPECT_NEAR(out[0], 0.75, 1e-15);
  EXPECT_NEAR(out[1], 0.25, 1e-15);
  EXPECT_NEAR(out[2], 0.4330127018922193, 1e-15);
  // TMAT2_D is the transpose of TMAT2.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(td[i + 3 * j], t[j + 3 * i], 1e-6);
}

TEST(Tmat2, RoundTripAndCosines) {
  for (double deg : {-75.0, -10.0, 20.0, 47.0, 133.0}) {
    const Axes x = rotated(deg);
    float t[9];
    double back[9], c11, c12, c21, c22, prod[9];
    TMAT2(x.a1, x.a2, x.b1, x.b2, t);
    TMAT2_COS_D(x.a1d, x.a2d, x.b1d, x.b2d, back, c11, c12, c21, c22);
    const double r = deg * kPi / 180;
    EXPECT_NEAR(c11, std::cos(r), 1e-15);
    EXPECT_NEAR(c12, -std::sin(r), 1e-15);
    EXPECT_NEAR(c21, std::sin(r), 1e-15);
    EXPECT_NEAR(c22, std::cos(r), 1e-15);
    mul3(back, t, prod);  // a -> b -> a
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(prod[k], (k % 4 == 0) ? 1.0 : 0.0, 1e-6) << deg;
    // Work is invariant: stresses from b into a (TMAT2_D) against strains from a into b.
    double td[9];
    TMAT2_D(x.a1d, x.a2d, x.b1d, x.b2d, td);
    const double sb[3] = {3, -1, 2}, ea[3] = {0.5, 0.25, -0.75};
    double sa[3], eb[3];
    apply3(td, sb, sa);
    apply3(t, ea, eb);
    EXPECT_NEAR(sa[0] * ea[0] + sa[1] * ea[1] + sa[2] * ea[2],
                sb[0] * eb[0] + sb[1] * eb[1] + sb[2] * eb[2], 1e-6);
  }
}

void mat6_vec(const float* m, const double* x, double* y) {
  for (int i = 0; i < 6; ++i) {
    y[i] = 0;
    for (int j = 0; j < 6; ++j) y[i] += double(m[i + 6 * j]) * x[j];
  }
}

TEST(Tmat6, IdentityQuarterTurnAndRoundTrip) {
  const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, mx[3] = {-1, 0, 0};
  float m[36], mt[36];
  TMAT6(x, y, z, m);
  TMAT6_T(x, y, z, mt);
  for (int k = 0; k < 36; ++k) {
    EXPECT_EQ(m[k], (k % 7 == 0) ? 1.0f : 0.0f);
    EXPECT_EQ(mt[k], (k % 7 == 0) ? 1.0f : 0.0f);
  }
  // New axes e1 = y, e2 = -x, e3 = z. By hand: e11' = e22, e22' = e11, e33' = e33,
  // g12' = -g12, g13' = g23, g23' = -g13.
  TMAT6(y, mx, z, m);
  const double eps[6] = {1, 2, 3, 4, 5, 6};
  double out[6];
  mat6_vec(m, eps, out);
  const double want[6] = {2, 1, 3, -4, 6, -5};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(out[k], want[k], 1e-6);

  // 45 degrees about z, unit e11: e11' = e22' = 0.5, g12' = -1 (strain form);
  // unit s11: s11' = s22' = 0.5, s12' = -0.5 (stress form).
  const float h = std::sqrt(0.5f);
  const float r1[3] = {h, h, 0}, r2[3] = {-h, h, 0};
  TMAT6(r1, r2, z, m);
  TMAT6_T(r1, r2, z, mt);
  const double unit[6] = {1, 0, 0, 0, 0, 0};
  mat6_vec(m, unit, out);
  EXPECT_NEAR(out[0], 0.5, 1e-6);
  EXPECT_NEAR(out[1], 0.5, 1e-6);
  EXPECT_NEAR(out[3], -1.0, 1e-6);
  mat6_vec(mt, unit, out);
  EXPECT_NEAR(out[3], -0.5, 1e-6);

  // A general orientation: the transpose of the strain form undoes the stress form.
  const double a = 0.3, b = -1.1, c = 0.7;  // Euler angles z-x-z
  const double R[3][3] = {
      {std::cos(a) * std::cos(c) - std::sin(a) * std::cos(b) * std::sin(c),
       std::sin(a) * std::cos(c) + std::cos(a) * std::cos(b) * std::sin(c), std::sin(b) * std::sin(c)},
      {-std::cos(a) * std::sin(c) - std::sin(a) * std::cos(b) * std::cos(c),
       -std::sin(a) * std::sin(c) + std::cos(a) * std::cos(b) * std::cos(c), std::sin(b) * std::cos(c)},
      {std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b), std::cos(b)}};
  float e1[3], e2[3], e3[3];
  for (int k = 0; k < 3; ++k) {
    e1[k] = float(R[0][k]);
    e2[k] = float(R[1][k]);
    e3[k] = float(R[2][k]);
  }
  TMAT6(e1, e2, e3, m);
  TMAT6_T(e1, e2, e3, mt);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double s = 0;
      for (int k = 0; k < 6; ++k) s += double(m[k + 6 * i]) * double(mt[k + 6 * j]);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5) << i << "," << j;
    }
}

TEST(Princ2Ang, KnownTensors) {
  struct Case { float s[3], r[4]; };
  const Case cases[] = {
      // centre 6, radius 5, 2 theta = atan(6/8) = 36.8699 degrees
      {{10, 2, 3}, {11, 18.43495f, 1, -71.56505f}},
      // equal principal values: the second branch pairs the first value with 90 degrees
      {{10, 10, 0}, {10, 90, 10, 0}},
      // both differences within 0.001: axis 1 taken
      {{5.0005f, 5, 0.0005f}, {5.0005f, 0, 5, 90}},
      // pure shear; 57.2958 is a little above 180/pi
      {{0, 0, 1}, {1, 45.00002f, -1, -44.99998f}},
      {{3, 3, -2}, {5, -45.00002f, 1, 44.99998f}},
  };
  for (const auto& c : cases) {
    float r[4];
    PRINC2_ANG(c.s, r);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[k], c.r[k], 2e-5f) << c.s[0] << " " << k;
  }
}

TEST(Princ2, DoubleAndSingle) {
  struct Case { double s[3], p1, p2, c2, s2, cs; };
  const double r2 = std::sqrt(2.0);
  const Case cases[] = {
      {{2, 2, 0}, 2, 2, 1, 0, 0},
      {{0, 0, 2}, 1, -1, 0.5, 0.5, 0.5},
      // d = 2, L = 2 sqrt 2: the direction of p1 at 22.5 degrees
      {{3, 1, 2}, 2 + r2, 2 - r2, 0.5 + 0.25 * r2, 0.5 - 0.25 * r2, 0.25 * r2},
      // p1 along axis 2
      {{-4, 6, 0}, 6, -4, 0, 1, 0},
  };
  for (const auto& c : cases) {
    double p1, p2, c2, s2, cs;
    PRINC2_DP(c.s, p1, p2, c2, s2, cs);
    EXPECT_NEAR(p1, c.p1, 1e-14);
    EXPECT_NEAR(p2, c.p2, 1e-14);
    EXPECT_NEAR(c2, c.c2, 1e-14);
    EXPECT_NEAR(s2, c.s2, 1e-14);
    EXPECT_NEAR(cs, c.cs, 1e-14);
    const float sf[3] = {float(c.s[0]), float(c.s[1]), float(c.s[2])};
    float q1, q2, d2, t2, ct;
    PRINC2_SP(sf, q1, q2, d2, t2, ct);
    EXPECT_NEAR(q1, c.p1, 1e-6);
    EXPECT_NEAR(q2, c.p2, 1e-6);
    EXPECT_NEAR(d2, c.c2, 1e-7);
    EXPECT_NEAR(t2, c.s2, 1e-7);
    EXPECT_NEAR(ct, c.cs, 1e-7);
  }
  // Below the threshold the double routine returns the normal values as they stand.
  const double tiny[3] = {1.0, 1.0 + 1e-13, 0};
  double p1, p2, c2, s2, cs;
  PRINC2_DP(tiny, p1, p2, c2, s2, cs);
  EXPECT_EQ(p1, 1.0);
  EXPECT_EQ(p2, 1.0 + 1e-13);
  EXPECT_EQ(c2, 1.0);
}

TEST(VecPolar, LengthAndAngle) {
  struct Case { float x, y, r, deg; };
  const Case cases[] = {
      {3, 4, 5, 53.13011f}, {0, -2, 2, -90.00003f}, {0, 0, 0, 0}, {-1, 0, 1, 180.0001f},
  };
  for (const auto& c : cases) {
    float r[2];
    VEC_POLAR(c.x, c.y, r);
    EXPECT_NEAR(r[0], c.r, 1e-6f);
    EXPECT_NEAR(r[1], c.deg, 2e-4f);
  }
}

TEST(DmatrIso, HandValuesAndUniaxialStress) {
  double d[36];
  DMATR_ISO(210, 0.25, d);
  // b = 1 / (0.5 * 1.25) = 1.6: D11 = 0.75 * 210 * 1.6 = 252, D12 = 84, G = 105 / 1.25 = 84.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double want = 0;
      if (i < 3 && j < 3) want = (i == j) ? 252 : 84;
      if (i >= 3 && i == j) want = 84;
      EXPECT_NEAR(d[i + 6 * j], want, 1e-12);
    }
  // A uniaxial strain state of Hooke's law gives a uniaxial stress.
  DMATR_ISO(30000, 0.2, d);
  const double eps[6] = {1 / 30000.0, -0.2 / 30000.0, -0.2 / 30000.0, 2.4 / 30000.0, 0, 0};
  double sig[6] = {};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) sig[i] += d[i + 6 * j] * eps[j];
  EXPECT_NEAR(sig[0], 1.0, 1e-12);
  EXPECT_NEAR(sig[1], 0.0, 1e-12);
  EXPECT_NEAR(sig[2], 0.0, 1e-12);
  EXPECT_NEAR(sig[3], 1.0, 1e-12);  // G = E / 2.4
}

TEST(ZeroSmall, StrictlyBelowThreshold) {
  float a[6] = {0.0009f, -0.0009f, 0.001f, -0.001f, 5.0f, 0.0f};
  ZERO_SMALL(6, a);
  EXPECT_EQ(a[0], 0.0f);
  EXPECT_EQ(a[1], 0.0f);
  EXPECT_EQ(a[2], 0.001f);
  EXPECT_EQ(a[3], -0.001f);
  EXPECT_EQ(a[4], 5.0f);
  ZERO_SMALL(0, a);
  ZERO_SMALL(-3, a);
}

}  // namespace
}  // namespace ktr

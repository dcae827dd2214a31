// Principal values and directions, von Mises, change of basis, interpolation and the segment
// against a sphere, against values worked out by hand.
#include <gtest/gtest.h>

#include <fenv.h>

#include <cmath>

#include "writer/foundation/qlintersect.h"
#include "writer/foundation/qlvecops.h"
#include "writer/geometry/qltensor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {
void expect_vec(const QLVector& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}
// A direction up to its sign.
void expect_dir(const QLVector& v, float x, float y, float z) {
  const float s = (QLVectorDot(v, QLVector(x, y, z)) < 0) ? -1.0f : 1.0f;
  expect_vec(s * v, x, y, z, 1e-5f);
}
}  // namespace

TEST(QLPrincipal, PlaneTensors) {
  struct Case {
    float t[3];
    float v1, v2;
  };
  // (xx, yy, xy): values from (xx+yy)/2 +- sqrt(((xx-yy)/2)^2 + xy^2).
  const Case cases[] = {{{10, 5, 0}, 10, 5},   {{5, 10, 0}, 10, 5},     {{0, 0, 1}, 1, -1},
                        {{3, -1, 2}, 1 + std::sqrt(8.0f), 1 - std::sqrt(8.0f)},
                        {{-4, -4, 0}, -4, -4}};
  for (const Case& c : cases) {
    QLVector values, dirs[3];
    const float f = QLGetPrincipal2D(c.t, &values, dirs);
    EXPECT_NEAR(values.x, c.v1, 1e-5f * std::fabs(c.v1) + 1e-6f) << c.t[0] << c.t[1] << c.t[2];
    EXPECT_NEAR(values.y, c.v2, 1e-5f * std::fabs(c.v2) + 1e-6f);
    EXPECT_EQ(f, values.x);
    EXPECT_NEAR(QLGetPrincipalValue(c.t, 3, 1), c.v2, 1e-5f * std::fabs(c.v2) + 1e-6f);
  }
  QLVector values, dirs[2];
  const float t1[3] = {10, 5, 0};
  QLGetPrincipal2D(t1, &values, dirs);
  expect_vec(dirs[0], 1, 0, 0);
  expect_vec(dirs[1], 0, 1, 0);
  const float t2[3] = {5, 10, 0};
  QLGetPrincipal2D(t2, &values, dirs);
  expect_vec(dirs[0], 0, 1, 0);
  expect_vec(dirs[1], 1, 0, 0);
  const float t3[3] = {0, 0, 1};  // pure shear: directions at 45 degrees
  QLGetPrincipal2D(t3, &values, dirs);
  const float h = std::sqrt(0.5f);
  expect_vec(dirs[0], h, h, 0);
  expect_vec(dirs[1], -h, h, 0);
}

TEST(QLPrincipal, SolidTensors) {
  QLVector values, dirs[3];
  const float diag[6] = {1, 2, 3, 0, 0, 0};
  EXPECT_NEAR(QLGetPrincipal3D(diag, &values, dirs), 3.0f, 1e-5f);
  expect_vec(values, 3, 2, 1);
  expect_dir(dirs[0], 0, 0, 1);
  expect_dir(dirs[1], 0, 1, 0);
  expect_dir(dirs[2], 1, 0, 0);

  // xx = yy = 1, xy = 2, zz = 5: in-plane values 1 +- 2, and 5.
  const float mixed[6] = {1, 1, 5, 2, 0, 0};
  QLGetPrincipal3D(mixed, &values, dirs);
  expect_vec(values, 5, 3, -1);
  const float h = std::sqrt(0.5f);
  expect_dir(dirs[0], 0, 0, 1);
  expect_dir(dirs[1], h, h, 0);
  expect_dir(dirs[2], -h, h, 0);
  EXPECT_NEAR(QLGetPrincipalValue(mixed, 6, 2), -1.0f, 1e-5f);

  // All three shear-free planes coupled: [4 1 0; 1 4 1; 0 1 4] has the values 4 + sqrt(2), 4
  // and 4 - sqrt(2) with the directions (1, sqrt(2), 1) / 2, (1, 0, -1) / sqrt(2) and
  // (1, -sqrt(2), 1) / 2 (A v = l v checked row by row).
  const float band[6] = {4, 4, 4, 1, 1, 0};
  const float r2 = std::sqrt(2.0f);
  EXPECT_NEAR(QLGetPrincipal3D(band, &values, dirs), 4 + r2, 1e-5f);
  expect_vec(values, 4 + r2, 4, 4 - r2);
  expect_dir(dirs[0], 0.5f, r2 / 2, 0.5f);
  expect_dir(dirs[1], h, 0, -h);
  expect_dir(dirs[2], 0.5f, -r2 / 2, 0.5f);
  EXPECT_NEAR(QLGetPrincipalValue(band, 6, 1), 4.0f, 1e-5f);

  // Flat solid tensor: the zero value goes last.
  const float flat[6] = {-5, -3, 0, 0, 0, 0};
  QLGetPrincipal3D(flat, &values, dirs);
  expect_vec(values, -3, -5, 0);

  // Hydrostatic: three equal values, no unique directions.
  const float hyd[6] = {4, 4, 4, 0, 0, 0};
  QLGetPrincipal3D(hyd, &values, dirs);
  expect_vec(values, 4, 4, 4, 1e-6f);
  for (int i = 0; i < 3; ++i) expect_vec(dirs[i], 0, 0, 0, 0);

  // All about zero: 0 and cleared outputs; an undefined component leaves the outputs alone.
  const float tiny[6] = {1e-31f, 0, 0, 0, -1e-31f, 0};
  values.Set(9, 9, 9);
  EXPECT_EQ(QLGetPrincipal3D(tiny, &values, dirs), 0.0f);
  expect_vec(values, 0, 0, 0, 0);
  const float undef[6] = {1, 2, 3.4e38f, 0, 0, 0};
  values.Set(9, 9, 9);
  EXPECT_EQ(QLGetPrincipal3D(undef, &values, dirs), QL_UNDEFINED_FLOAT);
  expect_vec(values, 9, 9, 9, 0);
}

TEST(QLPrincipal, VonMises) {
  const float uni[3] = {1, 0, 0}, shear[3] = {0, 0, 1}, bi[3] = {2, 2, 0};
  EXPECT_FLOAT_EQ(QLGetVonMises(uni, 3), 1.0f);
  EXPECT_FLOAT_EQ(QLGetVonMises(shear, 3), std::sqrt(3.0f));
  EXPECT_FLOAT_EQ(QLGetVonMises(bi, 3), 2.0f);
  // Solid: sqrt(1 + 4 + 9 - (2 + 6 + 3) + 3 (1 + 0 + 4)) = sqrt(18).
  const float s[6] = {1, 2, 3, 1, 0, 2};
  EXPECT_FLOAT_EQ(QLGetVonMises(s, 6), std::sqrt(18.0f));
  const float u[3] = {1, 3.4e38f, 0};
  EXPECT_EQ(QLGetVonMises(u, 3), QL_UNDEFINED_FLOAT);
}

TEST(QLPrincipal, EigenHelpers) {
  double a, b;
  QLSolveQuadratic(1, -3, 2, &a, &b);
  EXPECT_DOUBLE_EQ(a, 2.0);
  EXPECT_DOUBLE_EQ(b, 1.0);
  QLSolveQuadratic(1, 0, 1, &a, &b);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  const double A[3][3] = {{2, 1, 0}, {1, 2, 0}, {0, 0, 7}};
  double v[3];
  ASSERT_TRUE(QLGetEigenvector3(A, 3.0, v));  // (1, 1, 0)
  EXPECT_NEAR(v[0] / v[1], 1.0, 1e-12);
  EXPECT_NEAR(v[2], 0.0, 1e-12);
  const double I[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_FALSE(QLGetEigenvector3(I, 1.0, v));
}

TEST(QLPrincipal, PlaneEigenDirections) {
  struct Case {
    double xx, xy, yy;
    double l1, l2;
    float d1x, d1y, d2x, d2y;  // unit directions of l1 and l2
  };
  const float h = std::sqrt(0.5f);
  // (3, 1, 3): values 4 and 2 along the diagonals; (2, 0, 5) and (5, 0, 2): the axes.
  const Case cases[] = {{3, 1, 3, 4, 2, h, h, -h, h},
                        {2, 0, 5, 5, 2, 0, 1, 1, 0},
                        {5, 0, 2, 5, 2, 1, 0, 0, 1}};
  for (const Case& c : cases) {
    double l1 = 0, l2 = 0;
    QLVector d1, d2;
    QLGetEigen2(c.xx, c.xy, c.yy, &l1, &l2, &d1, &d2);
    EXPECT_NEAR(l1, c.l1, 1e-12);
    EXPECT_NEAR(l2, c.l2, 1e-12);
    expect_dir(d1, c.d1x, c.d1y, 0);
    expect_dir(d2, c.d2x, c.d2y, 0);
  }
}

TEST(QLBasis, ChangeOfBasis) {
  QLMatrix4 m;
  const QLVector org[2] = {QLVector(1, 0, 0), QLVector(0, 1, 0)};
  const QLVector o1(1, 2, 3);
  ASSERT_TRUE(QLGetChangeOfBasisMatrix(org, org, &o1, &o1, &m));
  EXPECT_TRUE(m.IsIdentity());

  // A quarter turn about z.
  const QLVector turned[2] = {QLVector(0, 1, 0), QLVector(-1, 0, 0)};
  QLGetChangeOfBasisMatrix(org, turned, nullptr, nullptr, &m);
  QLVector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  x.TransformVector(m);
  y.TransformVector(m);
  z.TransformVector(m);
  expect_vec(x, 0, 1, 0);
  expect_vec(y, -1, 0, 0);
  expect_vec(z, 0, 0, 1);
  EXPECT_EQ(m.v[12], 0.0f);

  // Opposite x axes: a half turn about the new y axis.
  const QLVector flipped[2] = {QLVector(-1, 0, 0), QLVector(0, 1, 0)};
  QLGetChangeOfBasisMatrix(org, flipped, nullptr, nullptr, &m);
  x.Set(1, 0, 0);
  z.Set(0, 0, 1);
  x.TransformVector(m);
  z.TransformVector(m);
  expect_vec(x, -1, 0, 0);
  expect_vec(z, 0, 0, -1);

  // With origins: the org origin lands on the new origin.
  const QLVector oOrg(1, 0, 0), oNew(5, 5, 5);
  QLGetChangeOfBasisMatrix(org, turned, &oOrg, &oNew, &m);
  QLVector p = oOrg;
  p.TransformPoint(m);
  expect_vec(p, 5, 5, 5);
  QLVector q(2, 0, 0);  // one unit along org x from the origin: one unit along new x
  q.TransformPoint(m);
  expect_vec(q, 5, 6, 5);
}

TEST(QLBasis, Interpolation) {
  EXPECT_FLOAT_EQ(QLInterpolateLinear(1.5f, 1, 2, 10, 20), 15.0f);
  EXPECT_EQ(QLInterpolateLinear(1.5f, 1, 1, 10, 20), QL_UNDEFINED_FLOAT);
  const QLVector pts[3] = {QLVector(0, 0, 0), QLVector(1, 0, 0), QLVector(-2, 0, 0)};
  const float vals[3] = {7, 10, 20};
  const QLVector vecs[3] = {QLVector(1, 0, 0), QLVector(0, 10, 0), QLVector(0, 0, 20)};
  const int idx[2] = {1, 2};
  float f = -1;
  QLVector r;
  // Distances 1 and 2 from the origin, mode 1: weights (1/1) / (1 + 1/4) = 0.8 and 0.2.
  QLInterpolateInverseDistance(pts, idx, 2, vals, vecs, 1, &pts[0], &f, &r);
  EXPECT_FLOAT_EQ(f, 0.8f * 10 + 0.2f * 20);
  expect_vec(r, 0, 8, 4);
  // Fourth powers: weights 16/17 and 1/17.
  QLInterpolateInverseDistance(pts, idx, 2, vals, vecs, 0, &pts[0], &f, nullptr);
  EXPECT_NEAR(f, (16.0f * 10 + 20) / 17.0f, 1e-5f);
  // On a point: its value exactly.
  const int idx2[3] = {0, 1, 2};
  QLInterpolateInverseDistance(pts, idx2, 3, vals, vecs, 1, &pts[1], &f, &r);
  EXPECT_EQ(f, 10.0f);
  expect_vec(r, 0, 10, 0, 0);
}

TEST(QLBasis, SegmentSphere) {
  const QLVector c(0, 0, 0);
  QLVector p;
  ASSERT_TRUE(QLIntersectSegmentSphere(QLVector(-2, 0, 0), QLVector(2, 0, 0), c, 1, &p));
  expect_vec(p, -1, 0, 0);
  ASSERT_TRUE(QLIntersectSegmentSphere(QLVector(0.5f, 0, 0), QLVector(3, 0, 0), c, 1, &p));
  expect_vec(p, 1, 0, 0);  // from inside: the exit
  EXPECT_FALSE(QLIntersectSegmentSphere(QLVector(-2, 2, 0), QLVector(2, 2, 0), c, 1, &p));
  EXPECT_TRUE(p.IsUndefined());
  EXPECT_FALSE(QLIntersectSegmentSphere(QLVector(2, 0, 0), QLVector(2, 0, 0), c, 1, &p));
  QLVectorD pd;
  ASSERT_TRUE(QLIntersectSegmentSphereD(QLVectorD(0, -3, 0), QLVectorD(0, 3, 0),
                                        QLVectorD(0, 0, 0), 2.0, &pd));
  EXPECT_DOUBLE_EQ(pd.y, -2.0);
}

TEST(QLBasis, FloatingPointExceptionMasks) {
  const int iBefore = fegetexcept();
  QLEnableFloatingPointExceptions(true);
  const int iOn = fegetexcept();
#if defined(__x86_64__) || defined(__i386__)
  const unsigned uiCsrOn = _mm_getcsr();
#endif
  QLEnableFloatingPointExceptions(false);
  const int iOff = fegetexcept();
#if defined(__x86_64__) || defined(__i386__)
  const unsigned uiCsrOff = _mm_getcsr();
  EXPECT_EQ(uiCsrOn & 0x0f80u, 0u);        // invalid, denormal, zero, overflow, underflow
  EXPECT_EQ(uiCsrOn & 0x1000u, 0x1000u);   // inexact as it was: masked
  EXPECT_EQ(uiCsrOff & 0x1f80u, 0x1f80u);  // all six masked
#endif
  EXPECT_EQ(iBefore & FE_INEXACT, 0);
  EXPECT_EQ(iOn, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
  EXPECT_EQ(iOff, 0);
}

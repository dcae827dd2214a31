// Surface shape functions and the line-surface intersection against closed forms.
#include "program/run/shape_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ktr {
namespace {

TEST(SurfShapDer, UnsupportedCountLeavesArray) {
  float sf[24];
  for (float& v : sf) v = 7;
  int st = 0;
  SURF_SHAP_DER(5, 0.1f, 0.2f, sf, st);
  EXPECT_EQ(st, -1);
  for (float v : sf) EXPECT_EQ(v, 7);
  st = 3;
  SURF_SHAP_DER(4, 0, 0, sf, st);
  EXPECT_EQ(st, 3);  // a supported count leaves the status alone
}

TEST(SurfShapDer, PartitionOfUnityAndExactDerivatives) {
  const float pts[][2] = {{0, 0}, {0.3f, -0.7f}, {-0.9f, 0.45f}, {0.2f, 0.1f}, {0.6f, 0.25f}};
  for (int nnode : {3, 4, 6, 8}) {
    for (const auto& pt : pts) {
      float sf[24];
      int st = 0;
      SURF_SHAP_DER(nnode, pt[0], pt[1], sf, st);
      ASSERT_EQ(st, 0);
      double sum = 0, dx = 0, de = 0;
      for (int k = 0; k < nnode; ++k) {
        sum += sf[3 * k];
        dx += sf[3 * k + 1];
        de += sf[3 * k + 2];
      }
      EXPECT_NEAR(sum, 1.0, 1e-6) << nnode;
      EXPECT_NEAR(dx, 0.0, 1e-6) << nnode;
      EXPECT_NEAR(de, 0.0, 1e-6) << nnode;
      // Derivatives against central differences of the values (exact for these quadratics
      // up to rounding).
      const float h = 1.0e-2f;
      float sp[24], sm[24];
      SURF_SHAP_DER(nnode, pt[0] + h, pt[1], sp, st);
      SURF_SHAP_DER(nnode, pt[0] - h, pt[1], sm, st);
      for (int k = 0; k < nnode; ++k)
        EXPECT_NEAR(sf[3 * k + 1], (sp[3 * k] - sm[3 * k]) / (2 * h), 2e-4) << nnode << " " << k;
      SURF_SHAP_DER(nnode, pt[0], pt[1] + h, sp, st);
      SURF_SHAP_DER(nnode, pt[0], pt[1] - h, sm, st);
      for (int k = 0; k < nnode; ++k)
        EXPECT_NEAR(sf[3 * k + 2], (sp[3 * k] - sm[3 * k]) / (2 * h), 2e-4) << nnode << " " << k;
    }
  }
}

TEST(SurfShapDer, ValuesAtNodesAndCentre) {
  struct Element { int nnode; float xi[8], eta[8]; };
  const Element elements[] = {
      {3, {1, 0, 0}, {0, 1, 0}},
      {4, {-1, 1, 1, -1}, {-1, -1, 1, 1}},
      {6, {1, 0, 0, 0.5f, 0, 0.5f}, {0, 1, 0, 0.5f, 0.5f, 0}},
      {8, {-1, 1, 1, -1, 0, 1, 0, -1}, {-1, -1, 1, 1, -1, 0, 1, 0}},
  };
  for (const auto& e : elements)
    for (int j = 0; j < e.nnode; ++j) {
      float sf[24];
      int st = 0;
      SURF_SHAP_DER(e.nnode, e.xi[j], e.eta[j], sf, st);
      for (int k = 0; k < e.nnode; ++k)
        EXPECT_NEAR(sf[3 * k], k == j ? 1.0f : 0.0f, 1e-6f) << e.nnode << " node " << j + 1;
    }
  float sf[24];
  int st = 0;
  SURF_SHAP_DER(4, 0, 0, sf, st);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(sf[3 * k], 0.25f);
    EXPECT_FLOAT_EQ(std::fabs(sf[3 * k + 1]), 0.25f);
    EXPECT_FLOAT_EQ(std::fabs(sf[3 * k + 2]), 0.25f);
  }
  // 8 nodes at the centre: corners -1/4, mid-side nodes 1/2.
  SURF_SHAP_DER(8, 0, 0, sf, st);
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(sf[3 * k], k < 4 ? -0.25f : 0.5f);
}

const float kUnitSquare[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

TEST(Surint, UnitSquareOneUpdate) {
  const float p[3] = {0.2f, 0.3f, 1}, d[3] = {0, 0, -1};
  float t = -9, xs[3], xn[3];
  int st = 5;
  SURINT(4, kUnitSquare, p, d, t, xs, xn, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 1, 1e-6);
  EXPECT_NEAR(xs[0], 0.2, 1e-6);
  EXPECT_NEAR(xs[1], 0.3, 1e-6);
  EXPECT_NEAR(xs[2], 0, 1e-6);
  EXPECT_NEAR(xn[0], 0, 1e-6);
  EXPECT_NEAR(xn[1], 0, 1e-6);
  EXPECT_NEAR(xn[2], 1, 1e-6);
}

TEST(Surint, ConvergenceToleranceAtStart) {
  // The centre of the square is (0.5, 0.5, 0): a start residual of 0.03 is converged at once.
  const float d[3] = {0, 0, -1};
  float t = -9, xs[3], xn[3];
  int st;
  const float p1[3] = {0.5f, 0.5f, 0.03f};
  SURINT(4, kUnitSquare, p1, d, t, xs, xn, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(t, 0.0f);
  EXPECT_FLOAT_EQ(xs[2], 0.03f);
  const float p2[3] = {0.5f, 0.5f, 0.032f};
  SURINT(4, kUnitSquare, p2, d, t, xs, xn, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 0.032f, 1e-6);
}

TEST(Surint, CurvedEightNodeFace) {
  // Nodes of [-1, 1]^2 lifted to z = 1 - x^2, which the 8-node face reproduces exactly.
  // The vertical line through (0.5, 0.25) meets it at z = 0.75; the normal there is
  // (2x, 0, 1) / |.| = (1, 0, 1) / sqrt 2.
  const float xy[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  float xyz[24];
  for (int k = 0; k < 8; ++k) {
    xyz[3 * k] = xy[k][0];
    xyz[3 * k + 1] = xy[k][1];
    xyz[3 * k + 2] = 1 - xy[k][0] * xy[k][0];
  }
  const float p[3] = {0.5f, 0.25f, 5}, d[3] = {0, 0, -1};
  float t, xs[3], xn[3];
  int st;
  SURINT(8, xyz, p, d, t, xs, xn, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 4.25, 1e-3);
  EXPECT_NEAR(xs[0], 0.5, 1e-6);
  EXPECT_NEAR(xs[2], 0.75, 1e-3);
  EXPECT_NEAR(xn[0], std::sqrt(0.5), 1e-3);
  EXPECT_NEAR(xn[1], 0, 1e-6);
  EXPECT_NEAR(xn[2], std::sqrt(0.5), 1e-3);
}

TEST(Surint, FlatTriangles) {
  const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float p[3] = {0.2f, 0.3f, 2}, d[3] = {0, 0, -2};
  float t, xs[3], xn[3];
  int st;
  SURINT(3, tri, p, d, t, xs, xn, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 1, 1e-6);
  EXPECT_NEAR(xs[0], 0.2, 1e-6);
  EXPECT_NEAR(xs[2], 0, 1e-6);
  EXPECT_NEAR(xn[2], 1, 1e-6);  // (C1 - C2) x (C1 - C3) = (-1,0,0) x (0,-1,0)

  // Six nodes in the plane z = x, corners at nodes 1, 3, 5; the mid-side nodes are off the
  // plane on purpose and must not count. A vertical line through (0.25, 0.25) meets it at
  // z = 0.25; the normal (C1-C3) x (C1-C5) = (-1,0,-1) x (0,-1,0) = (-1, 0, 1) / sqrt 2.
  const float six[18] = {0, 0, 0, 9, 9, 9, 1, 0, 1, 9, 9, 9, 0, 1, 0, 9, 9, 9};
  const float p6[3] = {0.25f, 0.25f, 3}, d6[3] = {0, 0, -1};
  SURINT(6, six, p6, d6, t, xs, xn, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 2.75, 1e-6);
  EXPECT_NEAR(xs[2], 0.25, 1e-6);
  EXPECT_NEAR(xn[0], -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(xn[2], std::sqrt(0.5), 1e-6);

  // A line parallel to the plane.
  const float dpar[3] = {1, 1, 0};
  SURINT(3, tri, p, dpar, t, xs, xn, st);
  EXPECT_EQ(st, -1);
}

TEST(Surint, Failures) {
  float t, xs[3], xn[3];
  int st;
  // Parallel to a 4-node face: singular Newton matrix.
  const float p[3] = {0.5f, 0.5f, 1}, dpar[3] = {1, 0, 0};
  SURINT(4, kUnitSquare, p, dpar, t, xs, xn, st);
  EXPECT_EQ(st, -1);
  // The parabolic cylinder z = 1 - x^2 never reaches the line z = 5 + 0.1 x along (1, 0, 0.1)
  // over (xi, eta) near the face: Newton wanders and gives up.
  const float xy[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  float xyz[24];
  for (int k = 0; k < 8; ++k) {
    xyz[3 * k] = xy[k][0];
    xyz[3 * k + 1] = xy[k][1];
    xyz[3 * k + 2] = 1 - xy[k][0] * xy[k][0];
  }
  const float pm[3] = {0, 0, 5}, dm[3] = {1, 0, 0.1f};
  SURINT(8, xyz, pm, dm, t, xs, xn, st);
  EXPECT_EQ(st, -101);
  SURINT(5, xyz, pm, dm, t, xs, xn, st);
  EXPECT_EQ(st, -1);
}

}  // namespace
}  // namespace ktr

// The failure reports of the Newton iteration go through the message buffer.
#include "program/run/filst_fixture.h"

namespace ktr {
namespace {

using SurintReport = testing::RunFixture;

TEST_F(SurintReport, SingularSolveAndTooManyLoops) {
  float t, xs[3], xn[3];
  int st;
  const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float p[3] = {0.5f, 0.5f, 1}, dpar[3] = {1, 0, 0};
  SURINT(3, tri, p, dpar, t, xs, xn, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(lines().empty());  // the flat face reports through the status alone

  SURINT(4, kUnitSquare, p, dpar, t, xs, xn, st);
  EXPECT_EQ(st, -1);
  auto ls = lines();
  const std::vector<std::string> want = {
      " ",
      "***ERROR found in SURINT on return from SOLVE3_SP",
      "   Surface coordinates : XS :",
      "     1       0.000       0.000       0.000",
      "     2       1.000       0.000       0.000",
      "     3       1.000       1.000       0.000",
      "     4       0.000       1.000       0.000",
      "    XP       0.500       0.500       1.000",
      "    XA       1.000       0.000       0.000",
  };
  EXPECT_EQ(ls, want);

  const float xy[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  float xyz[24];
  for (int k = 0; k < 8; ++k) {
    xyz[3 * k] = xy[k][0];
    xyz[3 * k + 1] = xy[k][1];
    xyz[3 * k + 2] = 1 - xy[k][0] * xy[k][0];
  }
  const float pm[3] = {0, 0, 5}, dm[3] = {1, 0, 0.1f};
  SURINT(8, xyz, pm, dm, t, xs, xn, st);
  EXPECT_EQ(st, -101);
  ls = lines();
  ASSERT_EQ(ls.size(), want.size() + 3 + 8 + 2);
  EXPECT_EQ(ls[10], "***ERROR found in SURINT, too many loops");
  EXPECT_EQ(ls[19], "     8      -1.000       0.000       0.000");
  EXPECT_EQ(ls[20], "    XP       0.000       0.000       5.000");
  EXPECT_EQ(ls[21], "    XA       1.000       0.000       0.100");
}

}  // namespace
}  // namespace ktr

// The prism's constant tables and the 8-node quadrilateral tables against the published
// point values and against shape functions written out in the test.
#include "program/elements/ipri_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ipri_fixture.h"
#include "program/elements/quad8_tables.h"

namespace ktr {
namespace {

using ipri_test::dshape;
using ipri_test::shape;

const double g2 = 1.0 / std::sqrt(3.0), g3 = std::sqrt(0.6);
struct Pt {
  double xi, eta, zeta;
};
const Pt kSix[6] = {{2.0 / 3, 1.0 / 6, -g2}, {1.0 / 6, 2.0 / 3, -g2}, {1.0 / 6, 1.0 / 6, -g2},
                    {2.0 / 3, 1.0 / 6, g2},  {1.0 / 6, 2.0 / 3, g2},  {1.0 / 6, 1.0 / 6, g2}};
const Pt kTwelve[12] = {{0.2, 0.2, -g3}, {0.6, 0.2, -g3}, {0.2, 0.6, -g3}, {1.0 / 3, 1.0 / 3, -g3},
                        {0.2, 0.2, 0},   {0.6, 0.2, 0},   {0.2, 0.6, 0},   {1.0 / 3, 1.0 / 3, 0},
                        {0.2, 0.2, g3},  {0.6, 0.2, g3},  {0.2, 0.6, g3},  {1.0 / 3, 1.0 / 3, g3}};
const Pt kTwo[2] = {{1.0 / 3, 1.0 / 3, -g2}, {1.0 / 3, 1.0 / 3, g2}};

// Every entry of a derivative table equals the derivative of the written-out shape function.
template <std::size_t P>
void expect_table(const IpriDer<P>& t, const Pt (&pts)[P]) {
  for (std::size_t p = 0; p < P; ++p)
    for (int d = 0; d < 3; ++d) {
      double row = 0;
      for (int n = 0; n < 15; ++n) {
        EXPECT_NEAR(t[d][p][n], dshape(n, d, pts[p].xi, pts[p].eta, pts[p].zeta), 1e-10)
            << "point " << p + 1 << " direction " << d << " node " << n + 1;
        row += t[d][p][n];
      }
      EXPECT_NEAR(row, 0.0, 1e-14);
    }
}

TEST(IpriTables, DerivativesAgreeWithTheShapeFunctionsAtEveryPoint) {
  expect_table(IPRI_DER6, kSix);
  expect_table(IPRI_DER12, kTwelve);
  expect_table(IPRI_DER2, kTwo);
}

TEST(IpriTables, InterpolationMatricesAndPartitionOfUnity) {
  for (int p = 0; p < 6; ++p) {
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 45; ++r) {
        const double want = r % 3 == c ? shape(r / 3, kSix[p].xi, kSix[p].eta, kSix[p].zeta) : 0;
        EXPECT_NEAR(IPRI_HT6[p][c][r], want, 1e-15) << p << " " << c << " " << r;
      }
    double sum = 0;
    for (int n = 0; n < 15; ++n) sum += ipri_n6(p, n);
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
}

TEST(IpriTables, PointOneValuesOfTheSixPointRule) {
  // node, N, dN/dxi, dN/deta, dN/dzeta at (2/3, 1/6, -1/sqrt(3)), as published.
  struct Row {
    int node;
    double n, dxi, deta, dzeta, tol;
  };
  const Row rows[] = {
      {1, -0.0469611, 0.9811252243246881, 0, -0.4960112905708616, 1e-7},
      {2, 0.3505223, 0.5257834230632086, 2.1031336922528343, -2.0 / 9, 1e-7},
      {3, -0.1431861, 0, -0.5962250448649377, -0.040669489309382065, 1e-7},
      {5, -0.1431861, 0.5962250448649377, 0.5962250448649377, -0.040669489309382065, 1e-7},
      {6, 0.3505223, -1.5773502691896257, -2.1031336922528343, -2.0 / 9, 1e-7},
      {7, 4.0 / 9, 2.0 / 3, 0, 0.769800358919501, 1e-7},
      {9, 1.0 / 9, -2.0 / 3, -2.0 / 3, 0.1924501, 1e-7},
      {10, -0.1752611, 0.0188748, 0, -0.2737891, 1e-7},
  };
  for (const Row& r : rows) {
    const int k = r.node - 1;
    EXPECT_NEAR(ipri_n6(0, k), r.n, r.tol) << r.node;
    EXPECT_NEAR(IPRI_DER6[0][0][k], r.dxi, r.tol) << r.node;
    EXPECT_NEAR(IPRI_DER6[1][0][k], r.deta, r.tol) << r.node;
    EXPECT_NEAR(IPRI_DER6[2][0][k], r.dzeta, r.tol) << r.node;
  }
  // The values given to full precision are met to the last digits.
  EXPECT_NEAR(IPRI_DER6[0][0][0], 0.9811252243246881, 2e-16);
  EXPECT_NEAR(IPRI_DER6[2][0][0], -0.4960112905708616, 2e-16);
  EXPECT_NEAR(IPRI_DER6[1][0][1], 2.1031336922528343, 5e-16);
  EXPECT_NEAR(IPRI_DER6[2][0][6], 0.769800358919501, 2e-16);
}

TEST(IpriTables, TwelvePointValuesAndWeights) {
  EXPECT_NEAR(IPRI_DER12[2][0][4], -0.524758, 1e-6);
  EXPECT_NEAR(IPRI_DER12[2][0][8], 0.929516, 1e-6);
  EXPECT_NEAR(IPRI_DER12[2][0][3], -0.24, 1e-15);
  EXPECT_NEAR(IPRI_DER12[2][0][5], -0.24, 1e-15);
  EXPECT_NEAR(IPRI_DER12[0][7][0], -1.0 / 3, 1e-15);
  EXPECT_NEAR(IPRI_DER12[0][7][1], 2.0 / 3, 1e-15);
  EXPECT_NEAR(IPRI_DER12[0][7][6], 1.0, 1e-15);
  EXPECT_NEAR(IPRI_DER12[0][7][8], -1.0, 1e-15);

  // Triangle weights (25/96 three times, -27/96 at the centroid) times 5/9, 8/9, 5/9.
  const double tri[4] = {25.0 / 96, 25.0 / 96, 25.0 / 96, -27.0 / 96};
  const double lin[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
  double sum = 0;
  for (int p = 0; p < 12; ++p) {
    EXPECT_NEAR(IPRI_WGT12[p], tri[p % 4] * lin[p / 4], 1e-16) << p;
    sum += IPRI_WGT12[p];
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  EXPECT_NEAR(6 * IPRI_WGT6, 1.0, 1e-15);
}

TEST(IpriTables, CentroidPairValuesAndMirror) {
  // Published values at point 1, six decimals: node, dN/dxi, dN/deta, dN/dzeta.
  const double rows[15][3] = {
      {-0.070442, 0, -0.136895},       {1.051567, 1.051567, -0.222222},
      {0, -0.070442, -0.136895},       {-1.051567, 0, -0.222222},
      {0.070442, 0.070442, -0.136895}, {0, -1.051567, -0.222222},
      {0.666667, 0, 0.384900},         {0, 0.666667, 0.384900},
      {-0.666667, -0.666667, 0.384900}, {-0.262892, 0, -0.248006},
      {0.281766, 0.281766, 0.222222},  {0, -0.262892, -0.248006},
      {-0.281766, 0, 0.222222},        {0.262892, 0.262892, -0.248006},
      {0, -0.281766, 0.222222}};
  for (int n = 0; n < 15; ++n)
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(IPRI_DER2[d][0][n], rows[n][d], 6e-7) << n + 1;
  // Point 2 mirrors point 1 through the mid-height plane.
  for (int n = 0; n < 15; ++n) {
    const int m = n < 6 ? n + 9 : (n < 9 ? n : n - 9);
    EXPECT_NEAR(IPRI_DER2[0][1][n], IPRI_DER2[0][0][m], 1e-15);
    EXPECT_NEAR(IPRI_DER2[1][1][n], IPRI_DER2[1][0][m], 1e-15);
    EXPECT_NEAR(IPRI_DER2[2][1][n], -IPRI_DER2[2][0][m], 1e-15);
  }
}

// 8-node serendipity quadrilateral written out in the test.
double quad_shape(int k, double xi, double eta) {
  const double xk[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, ek[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  if (xk[k] == 0) return 0.5 * (1 - xi * xi) * (1 + eta * ek[k]);
  if (ek[k] == 0) return 0.5 * (1 + xi * xk[k]) * (1 - eta * eta);
  return 0.25 * (1 + xi * xk[k]) * (1 + eta * ek[k]) * (xi * xk[k] + eta * ek[k] - 1);
}
double quad_d(int k, int d, double xi, double eta) {
  const double h = 1e-4;
  return d == 0 ? (quad_shape(k, xi + h, eta) - quad_shape(k, xi - h, eta)) / (2 * h)
                : (quad_shape(k, xi, eta + h) - quad_shape(k, xi, eta - h)) / (2 * h);
}

TEST(Quad8Tables, TellingRowsAndShapeFunctions) {
  const auto& t = QUAD8_TABLES;
  const double n1[8] = {0.0962250449, 0.5257834231, -0.1666666667, 0.1408832436,
                        -0.0962250449, 0.1408832436, -0.1666666667, 0.5257834231};
  const double dxi1[8] = {-0.6830127019, 0.9106836025, -0.2276709006, 0.3333333333,
                          -0.1830127019, 0.2440169359, -0.0610042340, -0.3333333333};
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(t.n_gp[0][k], n1[k], 5e-11) << k;
    EXPECT_NEAR(t.dxi_gp[0][k], dxi1[k], 5e-11) << k;
  }
  const double cn[8] = {-0.25, 0.5, -0.25, 0.5, -0.25, 0.5, -0.25, 0.5};
  const double cx[8] = {0, 0, 0, 0.5, 0, 0, 0, -0.5};
  const double ce[8] = {0, -0.5, 0, 0, 0, 0.5, 0, 0};
  for (int k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(t.n_c[k], cn[k]);
    EXPECT_DOUBLE_EQ(t.dxi_c[k], cx[k]);
    EXPECT_DOUBLE_EQ(t.deta_c[k], ce[k]);
  }
  const double gx[4] = {-g2, g2, -g2, g2}, gy[4] = {-g2, -g2, g2, g2};
  const double nx[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, ny[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  for (int p = 0; p < 4; ++p) {
    double sum = 0;
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(t.n_gp[p][k], quad_shape(k, gx[p], gy[p]), 1e-15);
      EXPECT_NEAR(t.dxi_gp[p][k], quad_d(k, 0, gx[p], gy[p]), 1e-10);
      EXPECT_NEAR(t.deta_gp[p][k], quad_d(k, 1, gx[p], gy[p]), 1e-10);
      sum += t.n_gp[p][k];
    }
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(t.dxi_node[i][k], quad_d(k, 0, nx[i], ny[i]), 1e-10) << i << " " << k;
      EXPECT_NEAR(t.deta_node[i][k], quad_d(k, 1, nx[i], ny[i]), 1e-10) << i << " " << k;
    }
}

}  // namespace
}  // namespace ktr

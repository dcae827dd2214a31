// Dense solvers, principal axes and sorting against systems with known solutions.
#include "program/run/dense_solvers.h"

#include "run_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace ktr {
namespace {

// Column-major 3 x 3 from rows.
template <typename R>
void rows3(R a[9], std::initializer_list<R> r) {
  int k = 0;
  for (R v : r) {
    a[(k / 3) + 3 * (k % 3)] = v;
    ++k;
  }
}

TEST(Inv3D, DiagonalAndGeneral) {
  double a[9];
  rows3(a, {2.0, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 8.0});
  double det;
  INV3_D(a, det);
  EXPECT_DOUBLE_EQ(det, 64);
  EXPECT_DOUBLE_EQ(a[0], 0.5);
  EXPECT_DOUBLE_EQ(a[4], 0.25);
  EXPECT_DOUBLE_EQ(a[8], 0.125);
  EXPECT_EQ(a[1], 0.0);

  // det = 2 (12 - 1) - 1 (4 - 0) = 18; inverse by hand = adj / 18.
  rows3(a, {2.0, 1.0, 0.0, 1.0, 3.0, 1.0, 0.0, 1.0, 4.0});
  INV3_D(a, det);
  EXPECT_DOUBLE_EQ(det, 18);
  double want[9];
  rows3(want, {11.0, -4.0, 1.0, -4.0, 8.0, -2.0, 1.0, -2.0, 5.0});
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(a[k], want[k] / 18, 1e-15);
}

TEST(Solve3, KnownSolutionsAndThresholds) {
  // 2x + y + z = 7, x + 3y + 2z = 13, x = 1: x = (1, 2, 3).
  float a[9], b[3] = {7, 13, 1};
  rows3(a, {2.0f, 1.0f, 1.0f, 1.0f, 3.0f, 2.0f, 1.0f, 0.0f, 0.0f});
  const float a0[9] = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]};
  int st = 7;
  SOLVE3_SP(a, b, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(b[0], 1, 1e-6);
  EXPECT_NEAR(b[1], 2, 1e-6);
  EXPECT_NEAR(b[2], 3, 1e-6);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(a[k], a0[k]);

  float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, bi[3] = {4, 5, 6};
  SOLVE3_SP(id, bi, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(bi[0], 4);
  EXPECT_EQ(bi[2], 6);

  float small[9] = {5e-7f, 0, 0, 0, 1, 0, 0, 0, 1}, bs[3] = {1, 2, 3};
  SOLVE3_SP(small, bs, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(bs[0], 1);
  EXPECT_EQ(bs[1], 2);
  EXPECT_EQ(bs[2], 3);

  double ad[9] = {1e-10, 0, 0, 0, 1, 0, 0, 0, 1}, bd[3] = {2e-10, 1, 1};
  SOLVE3_DP(ad, bd, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(bd[0], 2, 1e-12);
  double ads[9] = {5e-13, 0, 0, 0, 1, 0, 0, 0, 1}, bds[3] = {1, 1, 1};
  SOLVE3_DP(ads, bds, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(bds[0], 1);
}

TEST(MatrSolveD, PermutationSingularAndSeveralColumns) {
  const double perm[4] = {0, 1, 1, 0};
  double b[2] = {3, 5};
  int st = 9;
  MATR_SOLVE_D(2, 1, perm, b, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(b[0], 5);
  EXPECT_DOUBLE_EQ(b[1], 3);
  EXPECT_EQ(perm[1], 1);

  const double sing[4] = {1, 2, 2, 4};  // rows (1, 2), (2, 4)
  double bs[2] = {1, 2};
  MATR_SOLVE_D(2, 1, sing, bs, st);
  EXPECT_EQ(st, -2);

  // Rows (4, -2, 1), (-2, 4, -2), (1, -2, 4); X columns (1, 2, 3) and (-1, 0, 1).
  const double a[9] = {4, -2, 1, -2, 4, -2, 1, -2, 4};
  double bm[6] = {3, 0, 9, -3, 0, 3};
  const double a0[9] = {4, -2, 1, -2, 4, -2, 1, -2, 4};
  MATR_SOLVE_D(3, 2, a, bm, st);
  EXPECT_EQ(st, 0);
  const double x[6] = {1, 2, 3, -1, 0, 1};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(bm[k], x[k], 1e-14);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(a[k], a0[k]);
}

TEST(MatrSolveD, HilbertFourByFour) {
  // Hilbert matrix of order 4 with x = (1, 1, 1, 1): b_i = sum_j 1 / (i + j - 1).
  double a[16], b[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i + 4 * j] = 1.0 / (i + j + 1);
      b[i] += a[i + 4 * j];
    }
  int st;
  MATR_SOLVE_D(4, 1, a, b, st);
  EXPECT_EQ(st, 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], 1.0, 1e-11);
}

TEST(Solve6D, ZeroStiffnessUpperTriangleAndKnownSolution) {
  double a[36] = {};
  for (int i = 0; i < 5; ++i) a[i + 6 * i] = 1;
  double x[6] = {1, 2, 3, 4, 5, 0};
  int st = 3;
  SOLVE6_D(a, x, st);
  EXPECT_EQ(st, 0);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(x[i], i < 5 ? i + 1 : 0);

  // Symmetric tridiagonal (2 on the diagonal, -1 beside it) with x = (1..6); the lower
  // triangle holds rubbish that must not be read. b = A x: (0, 0, 0, 0, 0, 7).
  double t[36] = {};
  for (int i = 0; i < 6; ++i) {
    t[i + 6 * i] = 2;
    if (i < 5) {
      t[i + 6 * (i + 1)] = -1;   // upper
      t[(i + 1) + 6 * i] = 99;   // lower: ignored
    }
  }
  double b[6] = {0, 0, 0, 0, 0, 7};
  SOLVE6_D(t, b, st);
  EXPECT_EQ(st, 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], i + 1, 1e-12);

  // A section with no stiffness in direction 3 and a coupled rest.
  double c[36] = {};
  c[0] = 4; c[6] = 1; c[7] = 3;   // (1,1)=4, (1,2)=1, (2,2)=3
  c[21] = 5; c[28] = 2; c[35] = 1;
  double y[6] = {5, 4, 0, 10, 6, -2};   // x = (1, 1, 0, 2, 3, -2)
  SOLVE6_D(c, y, st);
  EXPECT_EQ(st, 0);
  const double want[6] = {1, 1, 0, 2, 3, -2};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(y[i], want[i], 1e-14);
}

void expect_axis(const double* col, double x, double y, double z) {
  // Up to its sign.
  const double s = (col[0] * x + col[1] * y + col[2] * z) < 0 ? -1 : 1;
  EXPECT_NEAR(s * col[0], x, 1e-6);
  EXPECT_NEAR(s * col[1], y, 1e-6);
  EXPECT_NEAR(s * col[2], z, 1e-6);
}

TEST(PrincAxe, OrdersByReferenceDirection) {
  double a[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3}, w[3];
  const float vx[3] = {1, 0, 0};
  PRINC_AXE(vx, a, w, "test");
  EXPECT_NEAR(w[0], 2, 1e-6);
  EXPECT_NEAR(w[1], 3, 1e-6);
  EXPECT_NEAR(w[2], 1, 1e-6);
  expect_axis(a, 0, 1, 0);
  expect_axis(a + 3, 0, 0, 1);
  expect_axis(a + 6, 1, 0, 0);

  double b[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
  const float vz[3] = {0, 0, 1};
  PRINC_AXE(vz, b, w, "test");
  EXPECT_DOUBLE_EQ(w[0], 1);
  EXPECT_DOUBLE_EQ(w[1], 2);
  EXPECT_DOUBLE_EQ(w[2], 3);
  expect_axis(b, 1, 0, 0);
  expect_axis(b + 6, 0, 0, 1);

  // Pure shear in the 1-2 plane plus 5 in direction 3: values -1, 1, 5 on the axes
  // (1,-1,0)/sqrt2, (1,1,0)/sqrt2, z. The reference (1, 1, 0) picks the second one.
  const double h = std::sqrt(0.5);
  double c[9] = {0, 1, 0, 1, 0, 0, 0, 0, 5};
  const float v11[3] = {1, 1, 0};
  PRINC_AXE(v11, c, w, "test");
  EXPECT_NEAR(w[0], -1, 1e-6);
  EXPECT_NEAR(w[1], 5, 1e-6);
  EXPECT_NEAR(w[2], 1, 1e-6);
  expect_axis(c, h, -h, 0);
  expect_axis(c + 3, 0, 0, 1);
  expect_axis(c + 6, h, h, 0);

  // Upper triangle only: the lower triangle is not read.
  double u[9] = {2, 77, 77, 1, 2, 77, 0, 0, 4};   // rows (2,1,0), (1,2,0), (0,0,4)
  const float vy[3] = {0, 0, 1};
  PRINC_AXE(vy, u, w, "test");
  EXPECT_NEAR(w[0], 1, 1e-12);
  EXPECT_NEAR(w[1], 3, 1e-12);
  EXPECT_NEAR(w[2], 4, 1e-12);
}

TEST(PrincAxe, NonFiniteTensorStopsTheRun) {
  ktr_test::WorkDir wd;
  double a[9] = {std::nan(""), 0, 0, 0, 2, 0, 0, 0, 3}, w[3];
  const float v[3] = {1, 0, 0};
  const auto c = ktr_test::capture_listing([&] { PRINC_AXE(v, a, w, "GM_STRAIN-3 section 17"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "***ERROR met when trying to find principal axes/strain",
                                           "   subr. PRINC_AXE", "GM_STRAIN-3 section 17",
                                           "    please contact program responsible", "",
                                           " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
}

TEST(SortInt, DistinctAscendingRestKept) {
  int a[5] = {5, 3, 5, 1, 3};
  int n = 5;
  SORT_INT(n, a);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 3);
  EXPECT_EQ(a[2], 5);
  EXPECT_EQ(a[3], 1);
  EXPECT_EQ(a[4], 3);

  int e[1] = {42};
  n = 0;
  SORT_INT(n, e);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(e[0], 42);
  n = -4;
  SORT_INT(n, e);
  EXPECT_EQ(n, 0);

  int big[4] = {INT_MAX, INT_MIN, INT_MAX, 0};
  n = 4;
  SORT_INT(n, big);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(big[0], INT_MIN);
  EXPECT_EQ(big[2], INT_MAX);
}

TEST(SortReal, ToleranceAgainstKeptValues) {
  float a[4] = {0.5f, 0.2f, 0.2000004f, 0.7f};
  int n = 4;
  SORT_REAL(n, a);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(a[0], 0.2f);
  EXPECT_EQ(a[1], 0.5f);
  EXPECT_EQ(a[2], 0.7f);
  EXPECT_EQ(a[3], 0.7f);

  // A chain of close values: 0.2000008 is within 1e-6 of 0.2 and dropped; 0.2000016 is not
  // within 1e-6 of the kept 0.2 and stays, although it is close to the dropped one.
  float c[3] = {0.2000016f, 0.2000008f, 0.2f};
  n = 3;
  SORT_REAL(n, c);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(c[0], 0.2f);
  EXPECT_EQ(c[1], 0.2000016f);

  // A NaN has no place in an order: each one is kept, after the numbers.
  float f[5] = {3, std::nanf(""), 1, std::nanf(""), 1};
  n = 5;
  SORT_REAL(n, f);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(f[1], 3.0f);
  EXPECT_TRUE(std::isnan(f[2]) && std::isnan(f[3]));

  float e[1] = {1};
  n = 0;
  SORT_REAL(n, e);
  EXPECT_EQ(n, 0);
}

// The old selection scan, as an independent reference for random lists.
template <typename T, typename Eq>
std::vector<T> selection_reference(std::vector<T> v, Eq equal) {
  std::vector<T> out;
  std::vector<bool> taken(v.size(), false);
  for (std::size_t pass = 0; pass < v.size(); ++pass) {
    std::size_t best = v.size();
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!taken[i] && (best == v.size() || v[i] < v[best])) best = i;
    taken[best] = true;
    bool dup = false;
    for (T s : out) dup = dup || equal(v[best], s);
    if (!dup) out.push_back(v[best]);
  }
  return out;
}

TEST(Sort, RandomListsAgainstSelectionScan) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> di(-300, 300);
  std::vector<int> vi(1500);
  for (int& x : vi) x = di(gen);
  const auto wi = selection_reference(vi, [](int x, int y) { return x == y; });
  int n = int(vi.size());
  SORT_INT(n, vi.data());
  ASSERT_EQ(n, int(wi.size()));
  for (int i = 0; i < n; ++i) EXPECT_EQ(vi[i], wi[i]);

  // Reals on a grid of 4e-7 with noise, so that runs of close values are common.
  std::uniform_int_distribution<int> dg(0, 400);
  std::vector<float> vr(1500);
  for (float& x : vr) x = 1.0f + 4.0e-7f * float(dg(gen));
  const auto wr = selection_reference(vr, [](float x, float y) { return std::fabs(x - y) < 1.0e-6f; });
  n = int(vr.size());
  SORT_REAL(n, vr.data());
  ASSERT_EQ(n, int(wr.size()));
  for (int i = 0; i < n; ++i) EXPECT_EQ(vr[i], wr[i]);
}

}  // namespace
}  // namespace ktr

// Element tables and matrix routines, against hand-worked values.
#include <gtest/gtest.h>

#include <vector>

#include "felib/environment/mtx.h"

namespace {

using namespace drevel;

// Checks the element tables and the small matrix routines on results that can be worked on paper.
// Matrices are flat float arrays stored by columns, so A(i,j) of an m-row matrix sits at (i-1) +
// (j-1)*m, and the routines count rows and columns from 1. Outcomes come back through ierr: 0 for
// done, negative for refused or, in the inversion, singular.
TEST(ElementTables, DimensionsAndNodeCounts) {
  struct Case {
    int type, dim, nodes, ierr;
  } cases[] = {
      {2, 1, 2, 0},   {8, 2, 8, 0},   {20, 3, 20, 0}, {22, 3, 0, 0},  {30, 3, 15, 0},
      {70, -1, -1, 0}, {100, 3, 21, 0}, {101, 3, 22, 0}, {163, 3, 27, 0}, {1, 0, 0, -1},
      {39, 0, 0, -1}, {62, 0, 0, -1}, {99, 0, 0, -1},  {164, 0, 0, -1}, {0, 0, 0, -1},
  };
  // The outputs start at 9, so a routine that left one unset would show. Only ierr tells a bad
  // type: type 22 has 0 nodes and type 70 gives -1 for both, yet both are accepted.
  for (const Case& c : cases) {
    int dim = 9, nodes = 9, e1 = 9, e2 = 9;
    ELBDIM(c.type, dim, e1);
    ELBNNE(c.type, nodes, e2);
    EXPECT_EQ(dim, c.dim) << c.type;
    EXPECT_EQ(nodes, c.nodes) << c.type;
    EXPECT_EQ(e1, c.ierr) << c.type;
    EXPECT_EQ(e2, c.ierr) << c.type;
  }
}

TEST(Matrices, Inversion) {
  // The work area holds n * (n + 2) floats, here for n up to 4; ipiv needs n entries.
  std::vector<float> work(4 * 6);
  std::int32_t ipiv[4];
  int ierr = 9;
  // 1 by 1.
  float one = 4.0f, inv1 = 0.0f;
  MTXINV(&one, 1, &inv1, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(inv1, 0.25f);

  // [4 7; 2 6] by columns; inverse 1/10 [6 -7; -2 4].
  const float a[] = {4, 2, 7, 6};
  float ainv[4];
  MTXINV(a, 2, ainv, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, 0);
  // The result is by columns too: ainv[1] is row 2, column 1, that is -2/10.
  EXPECT_FLOAT_EQ(ainv[0], 0.6f);
  EXPECT_FLOAT_EQ(ainv[1], -0.2f);
  EXPECT_FLOAT_EQ(ainv[2], -0.7f);
  EXPECT_FLOAT_EQ(ainv[3], 0.4f);
  EXPECT_EQ(a[0], 4.0f);  // A is kept

  // [2 1 1; 4 3 3; 8 7 9] (pivoting needed): inverse [0 1 -1/2 ; ... ] worked by hand:
  // det = 2(27-21) - 1(36-24) + 1(28-24) = 4; inverse = adj/4 =
  //   [ 6 -2 0 ; -12 10 -2 ; 4 -6 2 ] / 4
  const float b[] = {2, 4, 8, 1, 3, 7, 1, 3, 9};
  float binv[9];
  MTXINV(b, 3, binv, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, 0);
  const float want[] = {1.5f, -3.0f, 1.0f, -0.5f, 2.5f, -1.5f, 0.0f, -0.5f, 0.5f};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(binv[k], want[k], 1e-6f) << k;

  // A permutation matrix gives its transpose; pivots chosen among equal magnitudes.
  const float p[] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  // A(1,1) is 0, so elimination cannot start without exchanging rows. Only zeros and ones arise,
  // hence the exact comparison.
  float pinv[9];
  MTXINV(p, 3, pinv, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, 0);
  const float pt[] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(pinv[k], pt[k]) << k;
}

TEST(Matrices, InversionFailures) {
  std::vector<float> work(3 * 5);
  std::int32_t ipiv[3];
  int ierr = 0;
  const float zero_first_column[] = {0, 0, 0, 1, 2, 3, 4, 5, 7};
  float inv[9];
  MTXINV(zero_first_column, 3, inv, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, -2);
  // Here the first pivot is fine and the zero appears only after one elimination step: 4 - 2*2 =
  // 0.
  const float singular[] = {1, 2, 2, 4};
  MTXINV(singular, 2, inv, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, -2);
  MTXINV(singular, 0, inv, work.data(), ipiv, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST(Matrices, BlocksProductsAndUnits) {
  // A 3 by 3, A(i,j) = 10 i + j.
  float a[9];
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) a[(i - 1) + (j - 1) * 3] = static_cast<float>(10 * i + j);
  float b[4] = {};
  int ierr = 9;
  MTXEXT(a, b, 3, 3, 2, 2, 2, 2, ierr);
  EXPECT_EQ(ierr, 0);
  // The block starts at row 2, column 2, and its values name their places: b[1] is A(3,2) = 32.
  EXPECT_EQ(b[0], 22);
  EXPECT_EQ(b[1], 32);
  EXPECT_EQ(b[2], 23);
  EXPECT_EQ(b[3], 33);
  float keep[4] = {7, 7, 7, 7};
  MTXEXT(a, keep, 3, 3, 2, 2, 0, 1, ierr);
  EXPECT_EQ(ierr, -1);
  MTXEXT(a, keep, 3, 3, 2, 2, 3, 1, ierr);  // one row beyond A
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(keep[0], 7);

  const float blk[2] = {-1, -2};  // 1 by 2
  // The 1 by 2 block goes to row 3, columns 2 and 3, the last place where it still fits.
  MTXINS(blk, 1, 2, 3, 3, 3, 2, a, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(a[2 + 1 * 3], -1);
  EXPECT_EQ(a[2 + 2 * 3], -2);
  MTXINS(blk, 1, 2, 3, 3, 4, 1, a, ierr);
  EXPECT_EQ(ierr, -1);
  MTXINS(blk, 1, 0, 3, 3, 1, 1, a, ierr);  // no columns: accepted, nothing changes
  EXPECT_EQ(ierr, 0);

  // [1 2; 3 4] x [5; 6] = [17; 39].
  const float m1[] = {1, 3, 2, 4}, v[] = {5, 6};
  float c[2];
  MTXMUL(m1, v, c, 2, 2, 1);
  EXPECT_EQ(c[0], 17);
  EXPECT_EQ(c[1], 39);

  float u[6];
  // A unit matrix need not be square: with 2 rows and 3 columns the third column stays zero.
  MTXUNI(u, 2, 3);
  const float want[] = {1, 0, 0, 1, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(u[k], want[k]);
  float copy[6];
  MTXASG(u, copy, 2, 3);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(copy[k], want[k]);
}

}  // namespace

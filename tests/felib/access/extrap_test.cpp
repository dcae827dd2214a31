// Node extrapolation: the builders against matrices derived by hand (one-dimensional Lagrange
// weights multiplied out, barycentric weights of a scaled triangle), the matrix store built
// over a model, the extrapolation of point values with mid-side nodes and node orders, and
// the 4-byte values in CD arrays beneath the store.
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "felib/access/extrap.h"
#include "felib/environment/mtx.h"
#include "tests/felib/access/model_fixture.h"

namespace acc {
namespace {

using drevel::XpmStore;

// Weight of the value at point x1 (of the pair x1, x2) in the line's value at X.
double lagrange(double X, double x1, double x2) { return (X - x2) / (x1 - x2); }

void expect_matrix(const float* got, const std::vector<double>& want, double tol = 2e-6) {
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::fabs(want[i]))) << "word " << i + 1;
}

TEST(ExtrapBuilders, QuadrilateralAndHexahedronAtGaussPointsAreProductsOfLineWeights) {
  const float a = static_cast<float>(1.0 / std::sqrt(3.0));
  const float xi[2] = {-a, a};
  float x4[16];
  ASSERT_TRUE(drevel::nod4ex(xi, xi, x4));
  const double n = (1 + std::sqrt(3.0)) / 2, f = (1 - std::sqrt(3.0)) / 2;
  // Corner (-1,-1) takes 1 + sqrt(3)/2 of its own point, -1/2 of each neighbour and
  // 1 - sqrt(3)/2 of the opposite point; the other corners likewise. Columns are points.
  const std::vector<double> want4 = {n * n, f * n, f * f, n * f,   f * n, n * n, n * f, f * f,
                                     n * f, f * f, f * n, n * n,   f * f, n * f, n * n, f * n};
  expect_matrix(x4, want4);
  EXPECT_NEAR(x4[0], 1 + std::sqrt(3.0) / 2, 2e-6);
  EXPECT_NEAR(x4[4], -0.5, 2e-6);

  float x8[64];
  ASSERT_TRUE(drevel::nod8ex(xi, xi, xi, x8));
  const int corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                            {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  std::vector<double> want8(64);
  for (int q = 0; q < 8; ++q) {
    const double p[3] = {(q & 1) ? a : -a, (q & 2) ? a : -a, (q & 4) ? a : -a};
    for (int c = 0; c < 8; ++c) {
      double w = 1;
      for (int d = 0; d < 3; ++d) w *= lagrange(corner[c][d], p[d], -p[d]);
      want8[static_cast<std::size_t>(c + 8 * q)] = w;
    }
  }
  expect_matrix(x8, want8, 1e-5);

  // Points at the corners: a permutation from tensor order to node order.
  const float one[2] = {-1, 1};
  ASSERT_TRUE(drevel::nod8ex(one, one, one, x8));
  const int point_of_node[8] = {1, 2, 4, 3, 5, 6, 8, 7};
  for (int c = 0; c < 8; ++c)
    for (int q = 0; q < 8; ++q) EXPECT_NEAR(x8[c + 8 * q], point_of_node[c] == q + 1 ? 1.0 : 0.0, 1e-6);
}

TEST(ExtrapBuilders, TriangleAndPrismFromAHalfSizeTriangleAndTetrahedronRule) {
  // The points are the corners shrunk by half towards the centroid (0, -1/3): every corner is
  // 2 p_i - centroid, so its barycentric weights are 5/3 and -1/3, -1/3.
  const float xi[3] = {-0.5f, 0.0f, 0.5f}, eta[2] = {-2.0f / 3.0f, 1.0f / 3.0f};
  float x3[9];
  drevel::NOD3EX(xi, eta, x3);
  expect_matrix(x3, {5. / 3, -1. / 3, -1. / 3, -1. / 3, 5. / 3, -1. / 3, -1. / 3, -1. / 3, 5. / 3}, 1e-5);
  // Coincident points: the unit matrix.
  const float same[3] = {0.2f, 0.2f, 0.2f}, same_eta[2] = {0.1f, 0.1f};
  drevel::NOD3EX(same, same_eta, x3);
  expect_matrix(x3, {1, 0, 0, 0, 1, 0, 0, 0, 1});

  // The prism is the triangle times the line through zeta = -1/2, 1/2 (weights 3/2, -1/2).
  const float zeta[2] = {-0.5f, 0.5f};
  float x6[36];
  ASSERT_TRUE(drevel::nod6ex(xi, eta, zeta, x6));
  const double tri[2] = {5. / 3, -1. / 3}, line[2] = {1.5, -0.5};
  std::vector<double> want6(36);
  for (int q = 0; q < 6; ++q)
    for (int c = 0; c < 6; ++c)
      want6[static_cast<std::size_t>(c + 6 * q)] = tri[c % 3 == q % 3 ? 0 : 1] * line[c / 3 == q / 3 ? 0 : 1];
  expect_matrix(x6, want6, 1e-5);

  float x4[16];
  drevel::NODTEX(x4);
  for (int c = 0; c < 4; ++c)
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(x4[c + 4 * q], c == q ? 1.927051067 : -0.309017032, 1e-6);

  // A singular point matrix is no matrix.
  const float flat[2] = {0.3f, 0.3f};
  EXPECT_FALSE(drevel::nod4ex(flat, xi, x4));
  EXPECT_EQ(x4[0], 0.0f);
}

TEST(ExtrapLimits, MatrixRowsFollowTheShapeRules) {
  struct Case {
    int ityp, rows;
  };
  for (Case c : {Case{15, 2}, {24, 4}, {28, 4}, {26, 3}, {25, 3}, {61, 4}, {20, 8}, {21, 8}, {36, 8}, {30, 6},
                 {31, 4}, {33, 4}, {101, 8}, {11, 0}}) {
    int ndim = 0, nnod = 0, e = 0;
    drevel::ELBDIM(c.ityp, ndim, e);
    drevel::ELBNNE(c.ityp, nnod, e);
    EXPECT_EQ(drevel::matrix_rows(c.ityp, ndim, nnod), c.rows) << c.ityp;
  }
  int st = 0;
  drevel::ELBCHK(24, st);
  EXPECT_EQ(st, 0);
  drevel::ELBCHK(4, st);
  EXPECT_EQ(st, -1);
  drevel::ELBCHK(163, st);
  EXPECT_EQ(st, 0);
}

// ---------------------------------------------------------------------------------------------
// EXTRAP

TEST(Extrap, EightNodeShellCornersMidSidesAndNodeOrder) {
  // Corner-first values: corner c takes row c of the matrix times the four point values.
  const float a = static_cast<float>(1.0 / std::sqrt(3.0));
  const float xi[2] = {-a, a};
  float xmat[16];
  ASSERT_TRUE(drevel::nod4ex(xi, xi, xmat));
  const int nv = 3, nset = 2, nptin = 4;
  std::vector<float> pv(static_cast<std::size_t>(nset * nptin * nv));
  for (std::size_t i = 0; i < pv.size(); ++i) pv[i] = static_cast<float>(i % 7) + 0.5f * static_cast<float>(i);
  const drevel::i32 list[4] = {1, 2, 3, 4};
  std::vector<float> out(static_cast<std::size_t>(nset * 8 * nv), -99.0f);
  drevel::i32 ierr = 9;
  drevel::EXTRAP(28, nset, nptin, nv, list, 0, xmat, pv.data(), out.data(), ierr);
  ASSERT_EQ(ierr, 0);
  const int position[8] = {1, 3, 5, 7, 2, 4, 6, 8};   // element node of corner-first node i
  for (int s = 0; s < nset; ++s)
    for (int k = 0; k < nv; ++k) {
      float corner[4];
      for (int c = 0; c < 4; ++c) {
        double v = 0;
        for (int q = 0; q < 4; ++q) v += xmat[c + 4 * q] * pv[static_cast<std::size_t>((s * nptin + q) * nv + k)];
        corner[c] = static_cast<float>(v);
      }
      auto at = [&](int cf) { return out[static_cast<std::size_t>((s * 8 + position[cf - 1] - 1) * nv + k)]; };
      for (int c = 1; c <= 4; ++c) EXPECT_NEAR(at(c), corner[c - 1], 1e-4);
      EXPECT_NEAR(at(5), (corner[0] + corner[1]) / 2, 1e-4);
      EXPECT_NEAR(at(6), (corner[1] + corner[2]) / 2, 1e-4);
      EXPECT_NEAR(at(7), (corner[2] + corner[3]) / 2, 1e-4);
      EXPECT_NEAR(at(8), (corner[3] + corner[0]) / 2, 1e-4);
    }
}

TEST(Extrap, HexahedronMidSidesAndTheReducedSolids) {
  std::vector<float> unit(64, 0.0f);
  for (int i = 0; i < 8; ++i) unit[static_cast<std::size_t>(i * 9)] = 1.0f;
  const drevel::i32 list[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<float> pv = {1, 2, 4, 8, 16, 32, 64, 128};   // corner c carries 2^(c-1)
  auto c = [&](int k) { return pv[static_cast<std::size_t>(k - 1)]; };
  std::vector<float> out(20, 0.0f);
  drevel::i32 ierr = 0;
  drevel::EXTRAP(20, 1, 8, 1, list, 1, unit.data(), pv.data(), out.data(), ierr);
  ASSERT_EQ(ierr, 0);
  // Corner-first order: edges of the first face, the edges between the faces, the second face.
  const std::vector<std::pair<int, int>> edges = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 6},
                                                  {3, 7}, {4, 8}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], c(i + 1));
  for (std::size_t e = 0; e < edges.size(); ++e)
    EXPECT_EQ(out[8 + e], (c(edges[e].first) + c(edges[e].second)) / 2) << e;
  // The element's own order: corner-first node 9 (edge 1-2) stands at position 2.
  drevel::EXTRAP(20, 1, 8, 1, list, 0, unit.data(), pv.data(), out.data(), ierr);
  EXPECT_EQ(out[1], (c(1) + c(2)) / 2);
  EXPECT_EQ(out[2], c(2));
  EXPECT_EQ(out[12], c(5));

  // Type 37 (15 nodes): node 2 is 20-node node 14 (edge 2-6), node 11 the mean of the edges
  // 2-3 and 6-7. Every set is reduced and the sets follow one another at 15 nodes.
  std::vector<float> two = pv;
  for (float v : pv) two.push_back(v + 1000.0f);
  std::vector<float> out2(30, -1.0f);
  drevel::EXTRAP(37, 2, 8, 1, list, 1, unit.data(), two.data(), out2.data(), ierr);
  ASSERT_EQ(ierr, 0);
  for (int s = 0; s < 2; ++s) {
    const float add = s == 0 ? 0.0f : 1000.0f;
    EXPECT_EQ(out2[static_cast<std::size_t>(15 * s + 1)], (c(2) + c(6)) / 2 + add);
    EXPECT_EQ(out2[static_cast<std::size_t>(15 * s + 10)], (c(2) + c(3) + c(6) + c(7)) / 4 + add);
    EXPECT_EQ(out2[static_cast<std::size_t>(15 * s + 2)], c(5) + add);
  }
}

TEST(Extrap, RefusesWhatTheStoredMatricesDoNotFitAndBadArguments) {
  std::vector<float> m(64, 1.0f), pv(800, 1.0f), out(2000, -7.0f);
  const drevel::i32 good[8] = {1, 2, 3, 4, 5, 6, 7, 8}, zero[4] = {1, 0, 3, 4}, beyond[4] = {1, 2, 3, 5};
  struct Case {
    const char* what;
    drevel::i32 ityp, nset, nptin, nv;
    const drevel::i32* list;
    drevel::i32 iopt, want;
  };
  const Case cases[] = {
      {"9-node surface", 61, 1, 4, 1, good, 0, -1},
      {"type 100 to 163", 120, 1, 8, 1, good, 0, -1},
      {"point-like element", 11, 1, 1, 1, good, 0, -1},
      {"unknown type", 4, 1, 4, 1, good, 0, -1},
      {"no set", 24, 0, 4, 1, good, 0, -1},
      {"no value", 24, 1, 4, 0, good, 0, -1},
      {"option 2", 24, 1, 4, 1, good, 2, -1},
      {"point 0 in the list", 24, 1, 4, 1, zero, 0, -1},
      {"point beyond the set", 24, 1, 4, 1, beyond, 0, -1},
      {"more than 720 node values", 20, 1, 8, 37, good, 0, -1},
      {"720 node values", 20, 1, 8, 36, good, 0, 0},
  };
  for (const Case& c : cases) {
    std::fill(out.begin(), out.end(), -7.0f);
    drevel::i32 ierr = 5;
    drevel::EXTRAP(c.ityp, c.nset, c.nptin, c.nv, c.list, c.iopt, m.data(), pv.data(), out.data(), ierr);
    EXPECT_EQ(ierr, c.want) << c.what;
    if (c.want != 0) {
      EXPECT_EQ(out[0], -7.0f) << c.what << ": nothing written";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// 4-byte values in CD arrays and the binary search

class CdValues : public ModelTest {};

TEST_F(CdValues, HalvesOfWordsReadAndWrittenInPlace) {
  const i32 ia = cd_array();
  i32 ip = 2, v = 77;
  drevel::ICDW04(ia, ip, 1, &v);
  EXPECT_EQ(ip, 3);
  drevel::i64 w = 0, at = 1;
  drevel::NCDR01(ia, at, 1, &w);
  i32 halves[2];
  std::memcpy(halves, &w, 8);
  EXPECT_EQ(halves[0], 0);
  EXPECT_EQ(halves[1], 77);
  // Positions 1 .. 9 written at once over it, then 3 .. 6 read back.
  std::vector<i32> vals = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ip = 1;
  drevel::ICDW04(ia, ip, 9, vals.data());
  EXPECT_EQ(ip, 10);
  i32 got[4] = {0, 0, 0, 0};
  ip = 3;
  drevel::ICDR04(ia, ip, 4, got);
  EXPECT_EQ(ip, 7);
  EXPECT_EQ(std::vector<i32>(got, got + 4), (std::vector<i32>{3, 4, 5, 6}));
  // Writing position 10 keeps position 9, the other half of word 5.
  v = -5;
  ip = 10;
  drevel::ICDW04(ia, ip, 1, &v);
  ip = 8;
  drevel::ICDR04(ia, ip, 3, got);
  EXPECT_EQ(std::vector<i32>(got, got + 3), (std::vector<i32>{8, 9, -5}));
  EXPECT_EQ(drevel::dhs().IERR, 0);
}

TEST_F(CdValues, BinarySearchFindsTheFirstOfEqualKeysAndWalksThem) {
  const i32 keys = cd_array(), values = cd_array();
  std::vector<i32> k = {2, 5, 5, 5, 9}, v = {20, 50, 51, 52, 90};
  i32 ip = 1;
  drevel::ICDW04(keys, ip, 5, k.data());
  ip = 1;
  drevel::ICDW04(values, ip, 5, v.data());
  i32 pos = 0, val = 0, st = 0;
  drevel::BFINDN(keys, values, 5, 1, 5, pos, val, st);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(val, 50);
  EXPECT_EQ(st, 1);
  drevel::BFINDN(keys, values, 5, 2, 5, pos, val, st);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(st, 1);
  drevel::BFINDN(keys, values, 5, 2, 5, pos, val, st);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(val, 52);
  EXPECT_EQ(st, 2);
  drevel::BFINDN(keys, values, 5, 2, 5, pos, val, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(pos, 0);
  drevel::BFINDN(keys, values, 5, 1, 9, pos, val, st);
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(val, 90);
  EXPECT_EQ(st, 0);
  drevel::BFINDN(keys, values, 5, 1, 3, pos, val, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(val, 0);
  pos = 1;
  drevel::BFINDN(keys, values, 5, 0, 0, pos, val, st);
  EXPECT_EQ(val, 20);
  EXPECT_EQ(st, 0);
}

// ---------------------------------------------------------------------------------------------
// The matrix store over a model

class ExtrapStore : public ModelTest {
 public:
  // RDPOINTS of element e, alternative 1: coordinate reference, type, a grid of points.
  void points(i32 e, i32 iicor, i32 ityp, i32 nok, i32 noj, i32 noi, i32 nsptra = 0) {
    const i32 nsp = nok * noj * noi;
    std::vector<float> r = {0, 1, static_cast<float>(e), static_cast<float>(iicor), static_cast<float>(ityp),
                            static_cast<float>(nsp), static_cast<float>(nok * 10000 + noj * 100 + noi),
                            static_cast<float>(nsptra), 1};
    for (i32 p = 1; p <= nsp; ++p) r.insert(r.end(), {static_cast<float>(p), 0, 0, 0});
    put("RDPOINTS", r);
  }
  void coords(i32 iicor, std::vector<float> z, std::vector<float> y, std::vector<float> x) {
    std::vector<float> r = {0, static_cast<float>(iicor), 0};
    r.insert(r.end(), z.begin(), z.end());
    r.insert(r.end(), y.begin(), y.end());
    r.insert(r.end(), x.begin(), x.end());
    put("RDIELCOR", r);
  }
  void element(i32 e, i32 ityp, i32 nnod) {
    std::vector<float> r = {0, static_cast<float>(100 + e), static_cast<float>(e), static_cast<float>(ityp)};
    for (i32 n = 1; n <= nnod; ++n) r.push_back(static_cast<float>(n));
    put("GELMNT1", r);
  }
  i32 dir_word(i32 k) {
    i32 ip = k, v = 0;
    drevel::ICDR04(drevel::xpm_store().dir, ip, 1, &v);
    return v;
  }
};

TEST_F(ExtrapStore, MatricesBuiltOncePerCoordinateSystemFailuresKeepNoEntry) {
  const float a = 0.57735027f;
  begin();
  result_groups();
  element(1, 28, 8);
  points(1, 1, 28, 2, 2, 2);
  element(2, 28, 8);
  points(2, 1, 28, 2, 2, 2);   // the same grid: no second matrix
  element(3, 15, 2);
  points(3, 2, 15, 1, 1, 2);
  element(4, 24, 4);
  points(4, 4, 24, 1, 1, 1);   // one point: four ones
  element(5, 24, 4);
  points(5, 6, 24, 1, 1, 2);   // one point across: a singular point matrix
  coords(1, {-a, a}, {-a, a}, {-a, a});
  coords(2, {0}, {0}, {-0.5f, 0.5f});
  coords(4, {0}, {0}, {0});
  coords(6, {0}, {0}, {-0.5f, 0.5f});
  store(1);
  reopen();

  const i32 dir = cd_array(), data = cd_array();
  i32 st = 9;
  drevel::CRAXPM(dir, data, st);
  EXPECT_EQ(st, 0) << printed();
  EXPECT_TRUE(printed_has("S/R CREXPM: CANNOT CREATE EXTRAPOLATION MATRIX")) << printed();
  EXPECT_TRUE(printed_has("INTERNAL COORD. SYSTEM  :        6")) << printed();
  // Records: 16 + 3 words for reference 1, 4 + 3 for 2, 4 + 3 for 4; nothing for 6.
  EXPECT_EQ(dir_word(1), 1 + 19 + 7 + 7);
  EXPECT_EQ(dir_word(2), 1);
  EXPECT_EQ(dir_word(3), 20);
  EXPECT_EQ(dir_word(7), -1);

  float xmat[64], want[16];
  i32 lenm = 0;
  drevel::GETXPM(1, lenm, xmat);
  EXPECT_EQ(lenm, 16);
  const float g[2] = {-a, a};
  drevel::nod4ex(g, g, want);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(xmat[i], want[i]);
  drevel::GETXPM(2, lenm, xmat);
  EXPECT_EQ(lenm, 4);
  EXPECT_EQ(std::vector<float>(xmat, xmat + 4), (std::vector<float>{1.5f, -0.5f, -0.5f, 1.5f}));
  drevel::GETXPM(4, lenm, xmat);
  EXPECT_EQ(std::vector<float>(xmat, xmat + 4), (std::vector<float>{1, 1, 1, 1}));

  // No matrix for 6, 3 or 40: LENM 0 and a message; the I/O system goes on.
  for (i32 ref : {6, 3, 40}) {
    lenm = 9;
    drevel::GETXPM(ref, lenm, xmat);
    EXPECT_EQ(lenm, 0) << ref;
  }
  EXPECT_TRUE(printed_has("ERROR IN GETXPM, NO EXTRAPOLATION MATRIX:"));
  EXPECT_EQ(drevel::dhs().IERR, 0);

  // A stored reference writes nothing; 25 grows the directory to 45 words first.
  const float x2[3] = {-1, 1, 0}, e2[2] = {-1, 1}, z2[2] = {-1, 1};
  drevel::CREXPM(1, 1, 1, 28, 2, 2, 2, x2, e2, z2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dir_word(1), 34);
  drevel::CREXPM(25, 9, 1, 15, 1, 1, 2, x2, e2, z2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(drevel::xpm_store().ndir, 45);
  for (i32 k = 21; k <= 45; ++k)
    if (k != 26) {
      EXPECT_EQ(dir_word(k), -1) << k;
    }
  EXPECT_EQ(dir_word(26), 34);
  EXPECT_EQ(dir_word(1), 41);
  drevel::GETXPM(25, lenm, xmat);
  EXPECT_EQ(std::vector<float>(xmat, xmat + 4), (std::vector<float>{1, 0, 0, 1}));

  // Prisms with one point in the plane and one across use +-1/2 everywhere.
  drevel::CREXPM(30, 9, 1, 32, 1, 1, 1, x2, e2, z2, st);
  EXPECT_EQ(st, 0);
  drevel::GETXPM(30, lenm, xmat);
  EXPECT_EQ(lenm, 36);
  const float h3[3] = {-0.5f, 0.0f, 0.5f}, h2[2] = {-0.5f, 0.5f};
  float prism[36];
  ASSERT_TRUE(drevel::nod6ex(h3, h2, h2, prism));
  for (int i = 0; i < 36; ++i) EXPECT_EQ(xmat[i], prism[i]);
}

TEST_F(ExtrapStore, ModelWithoutStressPointsAndInconsistentRecords) {
  begin();
  result_groups();
  element(1, 24, 4);
  store(1);
  reopen();
  i32 st = 0;
  drevel::CRAXPM(cd_array(), cd_array(), st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(drevel::xpm_store().dir, -1);
  float m[64];
  i32 lenm = 5;
  drevel::GETXPM(1, lenm, m);
  EXPECT_EQ(lenm, 0);
  EXPECT_EQ(drevel::dhs().IERR, 0);

  // A grid of no points across, and coordinates fewer than the grid counts.
  begin("bad.KLN");
  result_groups();
  element(1, 24, 4);
  points(1, 1, 24, 1, 0, 2);
  store(1);
  reopen();
  drevel::CRAXPM(cd_array(), cd_array(), st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(printed_has("ERROR DETECTED IN S/R CRAXPM:,  IIELNO =      1")) << printed();
  EXPECT_TRUE(printed_has("NOI    =      2, NSP =      0,  NSPTRA =      0")) << printed();

  begin("short.KLN");
  result_groups();
  element(1, 24, 4);
  points(1, 3, 24, 1, 2, 2);
  coords(3, {0}, {0, 1}, {});
  store(1);
  reopen();
  drevel::CRAXPM(cd_array(), cd_array(), st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(printed_has("ERROR READING RDIELCOR FAILED IN S/R CRAXPM.")) << printed();
  EXPECT_TRUE(printed_has("INTERNAL COORD. SYSTEM REFERENCE     =      3")) << printed();
}

}  // namespace
}  // namespace acc

// Principal stresses against closed forms, the sorting of CD-array tables against
// std::stable_sort, combined result records by phase, and duplicate result definitions.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "felib/access/extrap.h"
#include "felib/access/nsortn.h"
#include "felib/access/prnstr.h"
#include "felib/access/results.h"
#include "tests/felib/access/model_fixture.h"

namespace acc {
namespace {

constexpr double PI = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Principal stresses

TEST(Principal, PlaneStatesAgainstTheMohrCircle) {
  struct Case {
    float xx, yy, xy;
    double s1, s2, theta_deg;
  };
  for (Case c : {Case{100, 0, 0, 100, 0, 0}, {0, 100, 0, 100, 0, 90}, {0, 0, 50, 50, -50, 45},
                 {30, -10, 15, 35, -15, 0.5 * std::atan2(15.0, 20.0) * 180 / PI}, {7, 7, 0, 7, 7, 0}}) {
    const float s[4] = {c.xx, c.yy, 5.0f, c.xy};
    float p[3], d[9];
    drevel::PRIN2D(s, p, d, true);
    EXPECT_NEAR(p[0], c.s1, 1e-4) << c.xx << " " << c.yy << " " << c.xy;
    EXPECT_NEAR(p[1], c.s2, 1e-4);
    EXPECT_EQ(p[2], 5.0f);
    const double t = c.theta_deg * PI / 180;
    EXPECT_NEAR(d[0], std::cos(t), 1e-6);
    EXPECT_NEAR(d[1], std::sin(t), 1e-6);
    EXPECT_NEAR(d[3], -std::sin(t), 1e-6);
    EXPECT_NEAR(d[4], std::cos(t), 1e-6);
    EXPECT_EQ(d[8], 1.0f);
    drevel::PRIN2D(s, p, d, false);
    EXPECT_EQ(p[2], 0.0f);
  }
  // Tiny and huge states stay finite and exact in ratio.
  for (float scale : {1.0E-20f, 1.0E20f}) {
    const float s[4] = {3 * scale, -1 * scale, 0, 0};
    float p[3], d[9];
    drevel::PRIN2D(s, p, d, false);
    ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    EXPECT_NEAR(p[0] / scale, 3.0, 1e-5);
    EXPECT_NEAR(p[1] / scale, -1.0, 1e-5);
  }
}

TEST(Principal, SolidStatesAgainstKnownEigenpairs) {
  auto check = [](std::vector<float> in, std::vector<double> vals, std::vector<std::vector<double>> vecs) {
    float r[12] = {in[0], in[1], in[2], in[3], in[4], in[5], 0, 0, 0, 0, 0, 0};
    drevel::PRIN3D(r);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(r[4 * k], vals[static_cast<std::size_t>(k)], 1e-4) << "value " << k;
      if (vecs.empty()) continue;
      // A direction up to its sign.
      double dot = 0;
      for (int i = 0; i < 3; ++i) dot += r[4 * k + 1 + i] * vecs[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
      EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5) << "vector " << k;
    }
    // Orthonormal directions in every case.
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        double dot = 0;
        for (int i = 0; i < 3; ++i) dot += r[4 * a + 1 + i] * r[4 * b + 1 + i];
        EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-5);
      }
  };
  const double h = std::sqrt(0.5);
  // Input order xx, yy, zz, xy, yz, xz.
  check({10, 30, 20, 0, 0, 0}, {30, 20, 10}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
  check({2, 2, 5, 1, 0, 0}, {5, 3, 1}, {{0, 0, 1}, {h, h, 0}, {h, -h, 0}});
  check({0, 0, 0, 40, 0, 0}, {40, 0, -40}, {{h, h, 0}, {0, 0, 1}, {h, -h, 0}});
  check({4, 4, 4, 0, 0, 0}, {4, 4, 4}, {});
  // A full tensor: eigenvalues of [[4,1,2],[1,3,0],[2,0,5]] from its characteristic cubic.
  const double a = 4, b = 3, c = 5, d = 1, e = 0, f = 2;   // xx yy zz xy yz xz
  const double p1 = d * d + e * e + f * f, q = (a + b + c) / 3;
  const double p2 = (a - q) * (a - q) + (b - q) * (b - q) + (c - q) * (c - q) + 2 * p1, p = std::sqrt(p2 / 6);
  const double det = ((a - q) * ((b - q) * (c - q) - e * e) - d * (d * (c - q) - e * f) + f * (d * e - (b - q) * f)) /
                     (p * p * p);
  const double phi = std::acos(std::clamp(det / 2, -1.0, 1.0)) / 3;
  const double l1 = q + 2 * p * std::cos(phi), l3 = q + 2 * p * std::cos(phi + 2 * PI / 3);
  check({4, 3, 5, 1, 0, 2}, {l1, 3 * q - l1 - l3, l3}, {});
}

// ---------------------------------------------------------------------------------------------
// Sorting tables in CD arrays

class Sorting : public ModelTest {
 public:
  void put_col(i32 ia, const std::vector<i32>& v) {
    i32 ip = 1;
    drevel::ICDW04(ia, ip, static_cast<i32>(v.size()), v.data());
  }
  std::vector<i32> col(i32 ia, i32 n) {
    std::vector<i32> v(static_cast<std::size_t>(n));
    i32 ip = 1;
    drevel::ICDR04(ia, ip, n, v.data());
    return v;
  }
};

TEST_F(Sorting, RowsInKeyOrderTiesInInputOrderAsAStableSortGives) {
  const i32 n = 3000;
  std::mt19937 rng(7);
  std::vector<std::vector<i32>> c(3, std::vector<i32>(static_cast<std::size_t>(n)));
  for (i32 r = 0; r < n; ++r) {
    c[0][static_cast<std::size_t>(r)] = static_cast<i32>(rng() % 5);      // many ties
    c[1][static_cast<std::size_t>(r)] = static_cast<i32>(rng() % 70000);  // several hex digits
    c[2][static_cast<std::size_t>(r)] = r + 1;                            // the input row
  }
  i32 icd[3], iwork[4];
  for (i32& a : icd) a = cd_array();
  for (i32& a : iwork) a = cd_array();
  for (int k = 0; k < 3; ++k) put_col(icd[k], c[static_cast<std::size_t>(k)]);

  std::vector<std::tuple<i32, i32, i32>> rows;
  for (i32 r = 0; r < n; ++r) rows.emplace_back(c[0][r], c[1][r], c[2][r]);
  auto want = rows;
  std::stable_sort(want.begin(), want.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  i32 ierr = 0;
  drevel::NSORTN(icd, 3, 2, iwork, n, ierr);
  ASSERT_EQ(ierr, 0) << printed();
  const auto s0 = col(icd[0], n), s1 = col(icd[1], n), s2 = col(icd[2], n);
  for (i32 r = 0; r < n; ++r)
    ASSERT_EQ(std::make_tuple(s0[r], s1[r], s2[r]), want[static_cast<std::size_t>(r)]) << r;

  // One key column only: ties in the first column keep the order just made.
  drevel::NSORTN(icd, 3, 1, iwork, n, ierr);
  EXPECT_EQ(col(icd[2], n), s2);
  // No key: every column stays.
  drevel::NSORTN(icd, 3, 0, iwork, n, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(col(icd[1], n), s1);
}

TEST_F(Sorting, RadixPassesBlocksAndFailures) {
  const i32 k = cd_array(), x = cd_array(), w1 = cd_array(), w2 = cd_array();
  // 0 and 15 need one pass, so the scratch pair holds the sorted data; 16 and 17 need two,
  // and the scratch pair keeps the first pass (ordered by the low digit).
  put_col(k, {15, 0, 3});
  put_col(x, {1, 2, 3});
  i32 ierr = 0;
  drevel::RSORTN(k, x, w1, w2, 3, ierr);
  EXPECT_EQ(col(k, 3), (std::vector<i32>{0, 3, 15}));
  EXPECT_EQ(col(x, 3), (std::vector<i32>{2, 3, 1}));
  EXPECT_EQ(col(w1, 3), (std::vector<i32>{0, 3, 15}));
  put_col(k, {16, 1, 17, 0});
  put_col(x, {1, 2, 3, 4});
  drevel::RSORTN(k, x, w1, w2, 4, ierr);
  EXPECT_EQ(col(k, 4), (std::vector<i32>{0, 1, 16, 17}));
  EXPECT_EQ(col(x, 4), (std::vector<i32>{4, 2, 1, 3}));
  EXPECT_EQ(col(w1, 4), (std::vector<i32>{16, 0, 1, 17}));

  // A negative key: nothing written, and NSORTN reports the failure with the status text.
  put_col(k, {4, -2, 9});
  put_col(x, {1, 2, 3});
  drevel::RSORTN(k, x, w1, w2, 3, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(col(k, 3), (std::vector<i32>{4, -2, 9}));
  const i32 c2 = cd_array();
  put_col(c2, {7, 8, 9});
  const i32 icd[2] = {k, c2}, iwork[4] = {w1, w2, cd_array(), cd_array()};
  ierr = 0;
  drevel::NSORTN(icd, 2, 1, iwork, 3, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(printed_has("Error status from DREVEL routine RSORTN is     -1")) << printed();
  EXPECT_TRUE(printed_has("ERROR MESSAGE NOT DEFINED,")) << printed();
  EXPECT_EQ(col(c2, 3), (std::vector<i32>{7, 8, 9}));
  // Called with a status already set, the first transfer reports it.
  ierr = 3;
  drevel::NSORTN(icd, 2, 1, iwork, 3, ierr);
  EXPECT_TRUE(printed_has("Error status from DREVEL routine CDTRAN is      3")) << printed();

  // 2500 values go in blocks of 1000, 1000 and 500; the sequence runs on.
  const i32 big = cd_array();
  ierr = 0;
  drevel::CDTRAN(0, big, 0, 1, 2500, 3, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<i32> seq(2500);
  std::iota(seq.begin(), seq.end(), 1);
  EXPECT_EQ(col(big, 2500), seq);
  const i32 copy = cd_array();
  drevel::CDTRAN(big, copy, 2, 1, 1500, 1, ierr);
  EXPECT_EQ(col(copy, 1500), std::vector<i32>(seq.begin() + 1, seq.begin() + 1501));
  drevel::CDTRAN(big, copy, 1, 1, 10, 4, ierr);
  EXPECT_EQ(ierr, -5);
  EXPECT_TRUE(printed_has("Option to S/R CDTRAN is not 1,2 or 3, but:        4")) << printed();
  // Reading past what an array holds is the CD layer's failure, reported with the block.
  ierr = 0;
  drevel::CDTRAN(c2, copy, 1, 1, 10, 1, ierr);
  EXPECT_LT(ierr, 0);
  EXPECT_TRUE(printed_has("ERROR IN S/R CDTRAN WHEN READING FROM CD-ARRAY.")) << printed();
  EXPECT_TRUE(printed_has("NO. OF WORDS TO READ:     10")) << printed();
  drevel::dhs().IERR = 0;
}

// ---------------------------------------------------------------------------------------------
// Combined results

class Combined : public ModelTest {
 public:
  // Basic cases: 1 real (values 3, -2), 2 complex ((1, 2), (-4, 0.5)), 3 real with another
  // header word 5, 4 with the complex flag 2, 5 real (values 10, 20).
  void write() {
    begin();
    result_groups();
    for (i32 c : {1, 2, 3, 4, 5}) {
      const float cplx = c == 2 ? 1.0f : (c == 4 ? 2.0f : 0.0f);
      put("RDRESREF", {0, static_cast<float>(c), 1, static_cast<float>(c), 0, cplx, 0, 0, 0, 0});
    }
    put("RVSTRESS", {0, 1, 7, 11, 22, 3, -2});
    put("RVSTRESS", {0, 2, 7, 11, 22, 1, 2, -4, 0.5f});
    put("RVSTRESS", {0, 3, 7, 11, 23, 3, -2});
    put("RVSTRESS", {0, 4, 7, 11, 22, 100, 200});
    put("RVSTRESS", {0, 5, 7, 11, 22, 10, 20});
    put("RVSTRESS", {0, 6, 7, 12, 22, 10, 20});
    store(1);
    reopen();
  }
  std::vector<float> combine(std::vector<float> cmb, i32 icmplx, i32& ierr, i32 maxbuf = 100) {
    std::vector<float> out(static_cast<std::size_t>(maxbuf) + 3, -99.0f);
    i32 nw = 0;
    drevel::GRESCB("RVSTRESS", nw, 7, cmb.data(), static_cast<i32>(cmb.size() / 3), icmplx, out.data(), maxbuf,
                   ierr);
    out.resize(static_cast<std::size_t>(std::min(nw, maxbuf) + 3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[out.size() - 3 + static_cast<std::size_t>(i)], -99.0f) << "past";
    out.resize(out.size() - 3);
    return out;
  }
};

void expect_near(const std::vector<float>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "word " << i + 1;
}

TEST_F(Combined, FactorsAndPhasesOnRealAndComplexBasicResults) {
  write();
  const float half_pi = static_cast<float>(PI / 2), pi = static_cast<float>(PI);
  i32 ierr = 9;
  // One basic case, factor 1, phase 0: the record itself.
  expect_near(combine({1, 1, 0}, 0, ierr), {7, 1, 7, 11, 22, 3, -2});
  EXPECT_EQ(ierr, 0);
  // A real case at phase pi/2: (0, w a) pairs, or about 0 as a real record.
  expect_near(combine({1, 2, half_pi}, 1, ierr), {9, 1, 7, 11, 22, 0, 6, 0, -4});
  expect_near(combine({1, 2, half_pi}, 0, ierr), {7, 1, 7, 11, 22, 0, 0});
  // Complex (a, b) with factor 2 at pi/2 becomes (-2b, 2a).
  expect_near(combine({2, 2, half_pi}, 1, ierr), {9, 2, 7, 11, 22, -4, 2, -1, -8});
  // The same complex case at phases 0 and pi cancels in both parts.
  expect_near(combine({2, 1.5f, 0, 2, 1.5f, pi}, 1, ierr), {9, 2, 7, 11, 22, 0, 0, 0, 0});
  // Real and complex together; the reference 4.5 rounds to case 5.
  expect_near(combine({1, 1, 0, 4.5f, 0.5f, 0}, 0, ierr), {7, 1, 7, 11, 22, 8, 8});
  // A first case that contributes nothing (complex flag 2): the sums start at zero.
  expect_near(combine({4, 1, 0, 5, 1, 0}, 0, ierr), {7, 4, 7, 11, 22, 10, 20});
  EXPECT_EQ(ierr, 0);
  // No basic case: a header of five words.
  const auto none = combine({}, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(none[0], 5.0f);
}

TEST_F(Combined, InconsistentBasicRecordsMissingCasesAndShortBuffers) {
  write();
  i32 ierr = 0;
  combine({1, 1, 0, 3, 1, 0}, 0, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_TRUE(printed_has("VALUE NUMBER 5 ON CARD RVSTRESS IS NOT")) << printed();
  EXPECT_TRUE(printed_has("CONSTANT FOR ALL BASIC RESULTS IN COMBINATION."));
  // Element 7 of case 6 has its record; case 6 has no description.
  combine({1, 1, 0, 6, 1, 0}, 0, ierr);
  EXPECT_EQ(ierr, 7305);
  EXPECT_TRUE(printed_has("BASIC RESULTCASE WITH REFERENCE =       6")) << printed();
  // A buffer shorter than the combined record: its first words, status 7304.
  const auto cut = combine({2, 1, 0}, 1, ierr, 7);
  EXPECT_EQ(ierr, 7304);
  expect_near(cut, {9, 2, 7, 11, 22, 1, 2});
}

// ---------------------------------------------------------------------------------------------
// Duplicate result definitions

class Duplicates : public ModelTest {
 public:
  // Ten RDSTRESS definitions; 3 and 7 equal 2. RVSTRESS of elements 1..10 refer to
  // definition e of element e (case 1).
  void write(int ndef = 10) {
    begin();
    result_groups();
    for (i32 d = 1; d <= ndef; ++d) {
      const bool same = d == 2 || d == 3 || d == 7;
      put("RDSTRESS", {0, static_cast<float>(d), 3, 1, same ? 2.0f : static_cast<float>(d + 10), 4});
    }
    for (i32 e = 1; e <= 10; ++e) put("RVSTRESS", {0, 1, static_cast<float>(e), 1, static_cast<float>(e), 5.5f});
    store(1);
    reopen(1, "OLD");
  }
  float ref_of(i32 e) {
    i32 keys[2] = {1, e}, nw = 0, st = 0;
    float r[10];
    drevel::GRES73("RVSTRESS", nw, keys, 2, r, 10, st);
    EXPECT_EQ(st, 0);
    return r[4];
  }
  i32 count() {
    i32 nrec = 0, mx[3], nk = 0, st = 0;
    drevel::GNRC73("RDSTRESS", nrec, mx, nk, st);
    return nrec;
  }
};

TEST_F(Duplicates, RepointedThenDeletedAndReported) {
  write();
  i32 ierr = 9;
  drevel::RDSRCH(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(has("     Duplicate RDSTRESS definitions exists.")) << joined();
  EXPECT_FALSE(has("records will be modified."));
  EXPECT_EQ(ref_of(3), 3.0f);

  lines.clear();
  drevel::RDSRCH(1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(has("     RVSTRESS records will be modified.")) << joined();
  for (i32 e = 1; e <= 10; ++e) EXPECT_EQ(ref_of(e), (e == 3 || e == 7) ? 2.0f : static_cast<float>(e)) << e;
  EXPECT_EQ(count(), 10);
  EXPECT_TRUE(has("     RDSTRESS still contain      10 records.")) << joined();
  EXPECT_TRUE(has("     More than 5 records may cause problems in transfer to PELDRIX database."));

  // Packing: the duplicates go after the results point away from them.
  write();
  lines.clear();
  drevel::RDSRCH(2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(has("     Duplicate RDSTRESS definitions will be packed.")) << joined();
  EXPECT_EQ(ref_of(7), 2.0f);
  EXPECT_EQ(count(), 8);
  EXPECT_TRUE(has("     RDSTRESS still contain       8 records.")) << joined();
  i32 three = 3, nw = 0, st = 0;
  float r[10];
  drevel::GRES73("RDSTRESS", nw, &three, 1, r, 10, st);
  EXPECT_EQ(st, 7306);
}

TEST_F(Duplicates, FewDefinitionsAndFailures) {
  write(4);
  lines.clear();
  i32 ierr = 0;
  drevel::RDSRCH(2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(lines.empty()) << joined();
  EXPECT_EQ(count(), 4);
  // No input base: the TORVEN status is reported and returned.
  drevel::CLOS73(0, ierr);
  drevel::RDSRCH(1, ierr);
  EXPECT_EQ(ierr, -7308);
  EXPECT_TRUE(has("     DREVEL error in RDSRCH:")) << joined();
  EXPECT_TRUE(has("     Impossible file type for operation.")) << joined();
}

TEST(SmallUtilities, LineThroughTwoPointsAndListSearch) {
  float a = 0, b = 0;
  drevel::LINEX(5, 1, 3, 1, a, b);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, -1.0f);
  drevel::LINEX(5, 1, 2, 2, a, b);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 3.0f);
  const i32 list[5] = {4, 9, 2, 9, 1};
  EXPECT_EQ(drevel::IGINDX(9, 5, list), 2);
  EXPECT_EQ(drevel::IGINDX(1, 5, list), 5);
  EXPECT_EQ(drevel::IGINDX(7, 5, list), 0);
  EXPECT_EQ(drevel::IGINDX(4, 0, list), 0);
}

}  // namespace
}  // namespace acc

// Decoding of result records through the thickness (thick shells, layered shells with the layer
// choice), the integration-point cards, component codes and corner points; and the text
// routines of the model queries.
#include <cmath>
#include <vector>

#include "felib/access/model.h"
#include "felib/access/prnstr.h"
#include "felib/access/stress.h"
#include "tests/felib/access/query_model.h"

namespace acc {
namespace {

class Decode : public QueryTest {
 public:
  void TearDown() override {
    i32 st = 0;
    drevel::PELLAY(-1, nullptr, st);
    QueryTest::TearDown();
  }
  // A record of NLEV levels of one point, one value per level (words 6 on).
  static std::vector<float> record(const std::vector<float>& v) {
    std::vector<float> r = {static_cast<float>(5 + v.size()), 1, 1, 1, 1};
    r.insert(r.end(), v.begin(), v.end());
    r.resize(r.size() + 200, 0.0f);
    return r;
  }
  struct Out {
    std::vector<float> coord, stress;
    i32 nlevout = 0, nlay = 0, ierr = 9;
  };
  // One point per level at thickness coordinate ZCOR(l), NCOMP components.
  Out decode(i32 ityp, i32 ielcor, const std::vector<float>& values, i32 nlev, i32 ncomp,
             std::vector<i32> codes, i32 nlay, i32 njs = 1, i32 ni = 1, const std::vector<float>& z = {}) {
    Out o;
    o.coord.assign(3 * 64, -7.0f);
    for (i32 l = 0; l < nlev; ++l) o.coord[static_cast<std::size_t>(3 * l + 2)] = z.empty() ? 0.0f : z[static_cast<std::size_t>(l)];
    o.stress.assign(400, -7.0f);
    o.nlevout = nlev;
    o.nlay = nlay;
    std::vector<float> rec = record(values);
    drevel::DECSTR(rec.data(), nlev, njs, ni, ncomp, 0, ityp, codes.data(), ielcor, 1, 1, o.coord.data(),
                   o.stress.data(), o.nlevout, o.nlay, o.ierr);
    return o;
  }
};

TEST_F(Decode, ThickShellExtrapolatedToBothSurfacesWithTheShearParabola) {
  const float z1 = QueryModel::Z1, z2 = QueryModel::Z2;
  // Card 2: two levels at -0.577 and 0.577, 2 x 2 positions. Codes xx, yy, xy, xz, yz.
  Out o = decode(28, 2, {10, 20, 30, 1, 2, 30, 0, 10, 3, 4}, 2, 5, {1, 2, 4, 5, 6}, 0, 2, 2, {z1, z2});
  ASSERT_EQ(o.ierr, 0) << printed();
  ASSERT_EQ(o.nlevout, 3);
  EXPECT_EQ(o.nlay, 1);
  const double y1[5] = {10, 20, 30, 1, 2}, y2[5] = {30, 0, 10, 3, 4};
  const double zs[3] = {1, 0, -1};
  for (int l = 0; l < 3; ++l)
    for (int k = 0; k < 3; ++k) {
      const double want = y1[k] + (y2[k] - y1[k]) * (zs[l] - z1) / (z2 - z1);
      EXPECT_NEAR(o.stress[static_cast<std::size_t>(5 * l + k)], want, 1e-4) << l << " " << k;
    }
  for (int k = 3; k < 5; ++k) {
    EXPECT_EQ(o.stress[static_cast<std::size_t>(k)], 0.0f);
    EXPECT_EQ(o.stress[static_cast<std::size_t>(10 + k)], 0.0f);
    EXPECT_NEAR(o.stress[static_cast<std::size_t>(5 + k)], (y1[k] / (1 - z1 * z1) + y2[k] / (1 - z2 * z2)) / 2, 1e-5);
  }
  // The points' thickness coordinates go to +1, 0 and -1 alike.
  EXPECT_NEAR(o.coord[2], 1.0f, 1e-6);
  EXPECT_NEAR(o.coord[5], 0.0f, 1e-6);
  EXPECT_NEAR(o.coord[8], -1.0f, 1e-6);
  // With code 3 among six components the shear words are extrapolated like the others.
  Out full = decode(28, 2, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0}, 2, 6, {1, 2, 3, 4, 5, 6}, 0, 2, 2, {z1, z2});
  ASSERT_EQ(full.ierr, 0);
  EXPECT_NEAR(full.stress[4], 1 + (3 - 1) * (1 - z1) / (z2 - z1), 1e-4);
}

TEST_F(Decode, LayeredShellTwoLevelsPerLayerTopFirst) {
  // Card 6: layers from -1, -0.45 and 0.25, two positions each at -1, -0.5 | -0.4, 0.2 | 0.3, 1.
  // Layer j carries 10 j + z, so every bound takes 10 j + its coordinate.
  const std::vector<float> z = {-1, -0.5f, -0.4f, 0.2f, 0.3f, 1};
  std::vector<float> v;
  for (int l = 0; l < 6; ++l) v.push_back(10.0f * static_cast<float>(l / 2 + 1) + z[static_cast<std::size_t>(l)]);
  Out o = decode(25, 6, v, 6, 1, {1}, 3, 1, 1, z);
  ASSERT_EQ(o.ierr, 0) << printed();
  ASSERT_EQ(o.nlevout, 6);
  const std::vector<float> want = {31, 30.25f, 20.25f, 19.55f, 9.55f, 9};
  for (int l = 0; l < 6; ++l) EXPECT_NEAR(o.stress[static_cast<std::size_t>(l)], want[static_cast<std::size_t>(l)], 1e-4) << l;
  EXPECT_NEAR(o.coord[2], 1.0f, 1e-6);
  EXPECT_NEAR(o.coord[3 * 5 + 2], -1.0f, 1e-6);

  // The layer choice counts layers in output order, from the card's last layer.
  i32 st = 9;
  const i32 keep13[2] = {1, 3};
  drevel::PELLAY(2, keep13, st);
  ASSERT_EQ(st, 0);
  Out sel = decode(35, 6, v, 6, 1, {1}, 3, 1, 1, z);
  ASSERT_EQ(sel.ierr, 0);
  ASSERT_EQ(sel.nlevout, 4);
  for (int l = 0; l < 4; ++l)
    EXPECT_NEAR(sel.stress[static_cast<std::size_t>(l)], (std::vector<float>{31, 30.25f, 9.55f, 9})[static_cast<std::size_t>(l)], 1e-4);
  EXPECT_NEAR(sel.coord[3 * 2 + 2], -0.45f, 1e-6);
  // Type 25 keeps every layer whatever the choice.
  EXPECT_EQ(decode(25, 6, v, 6, 1, {1}, 3, 1, 1, z).nlevout, 6);
  // A number beyond the layers is skipped; no number keeps nothing.
  const i32 keep25[2] = {2, 5};
  drevel::PELLAY(2, keep25, st);
  Out two = decode(35, 6, v, 6, 1, {1}, 3, 1, 1, z);
  ASSERT_EQ(two.nlevout, 2);
  EXPECT_NEAR(two.stress[0], 20.25f, 1e-4);
  drevel::PELLAY(0, keep25, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(decode(35, 6, v, 6, 1, {1}, 3, 1, 1, z).nlevout, 0);

  // Transverse shear: zero at the outer surfaces only.
  drevel::PELLAY(-1, nullptr, st);
  Out shear = decode(25, 6, v, 6, 1, {5}, 3, 1, 1, z);
  EXPECT_EQ(shear.stress[0], 0.0f);
  EXPECT_NEAR(shear.stress[1], 30.25f, 1e-4);
  EXPECT_EQ(shear.stress[5], 0.0f);
  EXPECT_NEAR(shear.stress[4], 9.55f, 1e-4);
}

TEST_F(Decode, LayerChoiceErrorsKeepEveryLayer) {
  struct Case {
    std::vector<i32> layers;
    i32 n, want;
  };
  for (const Case& c : {Case{{1, 3, 3}, 3, -2}, Case{{0, 2}, 2, -1}, Case{{2, 1}, 2, -2}, Case{{1}, 301, -3},
                        Case{{1}, -4, -3}}) {
    std::vector<i32> l = c.layers;
    l.resize(400, 1000);
    i32 st = 0;
    drevel::PELLAY(c.n, l.data(), st);
    EXPECT_EQ(st, c.want) << c.n;
    EXPECT_EQ(drevel::layer_choice().count, -1);
  }
  // DELLAY with every layer: nothing moves.
  std::vector<float> a = {1, 2, 3, 4};
  const i32 units[2] = {1, 1};
  i32 nout = 0;
  drevel::DELLAY(a.data(), 2, units, 2, nout);
  EXPECT_EQ(nout, 2);
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(Decode, OtherTypesCardsAndCountsThatDoNotFit) {
  // A solid: the values as stored, the coordinates and level count as the caller set them.
  Out s = decode(20, 0, {1, 2, 3}, 3, 1, {1}, 0);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.nlevout, 3);
  EXPECT_EQ(std::vector<float>(s.stress.begin(), s.stress.begin() + 4), (std::vector<float>{1, 2, 3, -7}));
  EXPECT_EQ(s.coord[0], -7.0f);

  // A card without layers: one layer through the thickness.
  i32 nlay = 0, ival3 = 9, npl[3] = {0, 0, 0}, st = 9;
  float zcor[2], y[1], x[1], zlay[3];
  drevel::GIELCO(7, nlay, 2, 1, 1, ival3, zcor, y, x, zlay, npl, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nlay, 1);
  EXPECT_EQ(zlay[0], -1.0f);
  EXPECT_EQ(npl[0], 2);
  EXPECT_EQ(ival3, 0);
  EXPECT_EQ(zcor[1], 0.5f);
  // An absent card, and one that is shorter than the layers asked for.
  drevel::GIELCO(99, nlay, 2, 1, 1, ival3, zcor, y, x, zlay, npl, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(printed_has("ERROR IN S/R GIELCO READING RDIELCOR-CARD")) << printed();
  EXPECT_TRUE(printed_has("REFERENCE TO CARD:     99")) << printed();
  nlay = 3;
  drevel::GIELCO(7, nlay, 2, 1, 1, ival3, zcor, y, x, zlay, npl, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(decode(25, 7, {1, 2}, 2, 1, {1}, 3).ierr, -1);
  // Layers whose positions do not add up to the record's levels, and counts past the work arrays.
  EXPECT_EQ(decode(25, 6, {1, 2, 3, 4}, 4, 1, {1}, 3).ierr, -1);
  EXPECT_EQ(decode(28, 2, std::vector<float>(41, 1.0f), 41, 1, {1}, 0).ierr, -1);
  EXPECT_EQ(decode(28, 2, {1, 2}, 2, 1, {1}, 0, 6, 1).ierr, -1);
}

TEST_F(Decode, ComponentCodesAndCornerPoints) {
  i32 iref = 0, icomp[10], ncomp = 0, st = 9;
  drevel::GCOMPS("RDSTRESS", iref, 10, icomp, ncomp, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(iref, 1);   // the first record of the group
  EXPECT_EQ(std::vector<i32>(icomp, icomp + ncomp), (std::vector<i32>{1, 2, 4}));
  iref = 3;
  drevel::GCOMPS("RDSTRESS", iref, 10, icomp, ncomp, st);
  EXPECT_EQ(ncomp, 6);
  drevel::GCOMPS("RDSTRESS", iref, 5, icomp, ncomp, st);
  EXPECT_EQ(st, -1);   // more codes than the caller holds
  drevel::GCOMPS("RVSTRESS", iref, 10, icomp, ncomp, st);
  EXPECT_EQ(st, -1);
  iref = 8;
  drevel::GCOMPS("RDSTRESS", iref, 10, icomp, ncomp, st);
  EXPECT_EQ(st, 7305);   // the read's own status

  // The 8-node shell with a 3 x 3 grid on two levels: the points of level 1 at (1,1), (3,1),
  // (1,3), (3,3).
  std::vector<i32> ipnt(100 * 5 * 5, 0);
  auto at = [&](int a, int b, int c) -> i32& {
    return ipnt[static_cast<std::size_t>((a - 1) + 100 * (b - 1) + 500 * (c - 1))];
  };
  int p = 0;
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b)
      for (int c = 1; c <= 3; ++c) at(a, b, c) = ++p;
  i32 icorn[8], ncorn = 0;
  drevel::GIGPNO(28, ipnt.data(), 5, 100, 3, 3, 2, icorn, ncorn);
  ASSERT_EQ(ncorn, 4);
  EXPECT_EQ(std::vector<i32>(icorn, icorn + 4), (std::vector<i32>{1, 3, 7, 9}));
  drevel::GIGPNO(20, ipnt.data(), 5, 100, 3, 3, 2, icorn, ncorn);
  ASSERT_EQ(ncorn, 8);
  EXPECT_EQ(icorn[7], 18);
  drevel::GIGPNO(26, ipnt.data(), 5, 100, 3, 3, 2, icorn, ncorn);
  ASSERT_EQ(ncorn, 3);
  EXPECT_EQ(icorn[2], 8);   // IPNT(1, 3, 2)
  drevel::GIGPNO(31, ipnt.data(), 5, 100, 3, 3, 2, icorn, ncorn);
  ASSERT_EQ(ncorn, 4);
  EXPECT_EQ(icorn[3], 14);   // IPNT(2, 2, 2)
  drevel::GIGPNO(57, ipnt.data(), 5, 100, 3, 3, 2, icorn, ncorn);
  EXPECT_EQ(ncorn, -1);
}

// ---------------------------------------------------------------------------------------------
// Text routines

TEST(TextRoutines, KeywordsMatchEitherWayRoundAndByHyphenatedParts) {
  const std::string_view opts[] = {"MATNO", "ADDNO", "INTNO", "MINTNO", "STRANO", "STRENO",
                                   "STREPONO", "GEONO", "FIXNO", "ECCNO", "TRANSNO"};
  struct Case {
    const char* word;
    int want;
  };
  for (Case c : {Case{"mat", 1}, {"STRE", -2}, {"STREPONOS", 7}, {"STRENO", 6}, {"geono  ", 8}, {"X", 0},
                 {"M", -2}, {"TRANSNOS", 11}})
    EXPECT_EQ(drevel::klf::KEYMAT(c.word, opts, 11), c.want) << c.word;
  const std::string_view hy[] = {"RUN-MODE", "RUN-TIME", "RUN MODE"};
  for (Case c : {Case{"R-M", 1}, {"R-T", 2}, {"R-", -2}, {"RUN-X", 0}, {"run-mode", 1}})
    EXPECT_EQ(drevel::klf::KEYMAT(c.word, hy, 3), c.want) << c.word;
}

TEST(TextRoutines, IntegerTextsFirstCharactersAndEdits) {
  std::string t;
  i32 n = 0;
  drevel::INTTXT(42, "Left", t, 10, n);
  EXPECT_EQ(t, "42");
  EXPECT_EQ(n, 2);
  drevel::INTTXT(-7, "C", t, 6, n);
  EXPECT_EQ(t, "  -7  ");
  EXPECT_EQ(n, 6);
  drevel::INTTXT(-7, "R", t, 5, n);
  EXPECT_EQ(t, "   -7");
  drevel::INTTXT(-7, "Z", t, 5, n);
  EXPECT_EQ(t, "-0007");
  drevel::INTTXT(42, "Z", t, 5, n);
  EXPECT_EQ(t, "00042");
  drevel::INTTXT(123456, "R", t, 3, n);
  EXPECT_EQ(t, "***");
  EXPECT_EQ(drevel::FSTNBL(std::string_view("  \0 x", 5)), 5);
  EXPECT_EQ(drevel::FSTNBL("   "), 4);

  struct Case {
    const char* mode;
    std::string in, out;
  };
  for (const Case& c : {Case{"Upper", "ab C1", "AB C1"}, Case{"LOWER", "AB c1", "ab c1"},
                        Case{"LEFT", "  ab  ", "ab    "}, Case{"RIGHT", " ab   ", "    ab"},
                        Case{"CENTRE", "ab     ", "  ab   "}, Case{"CENTRELL", "ab     ", "   ab  "},
                        Case{"INITIAL", "ABC DEF", "Abc Def"}, Case{"INITIAL", "ABc DEF", "ABc DEF"},
                        Case{"+HYPHEN", " a b c ", " a-b-c "}, Case{"-HYPHEN", " a-b-c ", " a b c "},
                        Case{"-TAB", "a\tb", "a b"}, Case{"X:ab", "cabbage", "cge    "},
                        Case{"?", "same", "same"}}) {
    std::string s = c.in;
    drevel::TXTMOD(s, c.mode);
    EXPECT_EQ(s, c.out) << c.mode;
  }
}

}  // namespace
}  // namespace acc

namespace acc {
namespace {

// PRNSTR's component map and its complex pairs, over element 1's stress-point record (no
// transformation matrices).
class PrincipalMap : public QueryTest {
 public:
  std::vector<float> run(std::vector<i32> codes, std::vector<float> stress, i32& ndim, i32 icmplx = 0) {
    std::vector<float> trans(9 * 18), prin(64, -9.0f);
    EXPECT_TRUE(drevel::PRNSTR(1, 1, 1, 1, static_cast<i32>(codes.size()), codes.data(), ndim, icmplx,
                               stress.data(), trans.data(), 18, prin.data()));
    return prin;
  }
};

TEST_F(PrincipalMap, CodesChoosePlaneOrSolidAndComplexPartsAreSolvedApart) {
  i32 ndim = 2;
  auto p = run({1, 2, 4}, {30, -10, 15}, ndim);
  EXPECT_EQ(ndim, 2);
  EXPECT_NEAR(p[0], 35, 1e-4);
  EXPECT_NEAR(p[1], -15, 1e-4);
  EXPECT_EQ(p[8], -9.0f);   // 8 words a plane point
  // Code 3 makes the point a solid one; so do the codes 24, 25 and 26 together.
  p = run({1, 2, 4, 3}, {10, 30, 0, 20}, ndim);
  EXPECT_EQ(ndim, 3);
  EXPECT_EQ(std::vector<float>({p[0], p[1], p[2]}), (std::vector<float>{30, 20, 10}));
  ndim = 2;
  p = run({24, 3, 26, 25}, {10, 30, 20, 0}, ndim);   // xx, yy, zz, xy
  EXPECT_EQ(ndim, 3);
  EXPECT_NEAR(p[0], 30, 1e-4);
  EXPECT_NEAR(p[2], 10, 1e-4);
  EXPECT_EQ(p[12], -9.0f);   // 12 words a solid point
  // Complex pairs: the real part (100, 0, 0) and the imaginary part pure shear 50.
  ndim = 2;
  p = run({1, 2, 4}, {100, 0, 0, 0, 0, 50}, ndim, 1);
  EXPECT_NEAR(p[0], 100, 1e-4);
  EXPECT_NEAR(p[1], 50, 1e-4);
  EXPECT_NEAR(p[2], 0, 1e-4);
  EXPECT_NEAR(p[3], -50, 1e-4);
  EXPECT_EQ(p[16], -9.0f);   // twice 8 words
}

}  // namespace
}  // namespace acc

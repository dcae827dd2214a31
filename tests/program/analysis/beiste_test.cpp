// BEIST_CRE: the BEISTE load cases of a design case's combination as face values of the
// variable-stiffness sections, against the shape functions of the 8-node quadrilateral at its
// Gauss points written out here.
#include "program/drivers/nonli_exe.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/basco.h"
#include "tests/program/analysis/vs_fixture.h"

namespace vs_test {
namespace {

// The face weights of the BEISTE values: row g the Gauss point g (-p,-p), (p,-p), (-p,p), (p,p).
constexpr double A = 0.0962250448649376, B = 0.525783423063209, C = -1.0 / 6.0, D = 0.140883243603458;
constexpr double W[4][8] = {{A, B, C, D, -A, D, C, B}, {C, B, A, B, C, D, -A, D}, {C, D, -A, D, C, B, A, B}, {-A, D, C, B, A, B, C, D}};

std::string beiste(int lc, int element, int nv, std::vector<double> values, bool layout = false) {
  std::vector<double> v = {static_cast<double>(lc), layout ? 2.0 : 0.0, 0, layout ? 2.0 : 0.0,
                           static_cast<double>(element), static_cast<double>(nv), 0, values[0]};
  if (layout)
    for (std::size_t k = 1; k <= 16; ++k) v.push_back(values[k]);
  return cards("BEISTE", v);
}

class Beiste : public VsTest {
 protected:
  void SetUp() override {
    VsTest::SetUp();
    statement("NONLI FEA=QUO NSR=2 SPA=quonda.exe");
  }
  void TearDown() override {
    DEPR_ARR().clear();
    BAS_TAB().clear();
    basco_terms().ini();
    fe_test::reset_fe();
    VsTest::TearDown();
  }
  // Element 1 with four sections (orientation +, -, +, +; first result points 1, 6, 3, 8: W
  // rows 1, 2, 3, 4), element 2 with one; the BEISTE records of the text; design case 1 the
  // combination 2.0 x ALC 1 + 0.5 x ALC 12, design case 2 ALC 2 alone, design case 3 ALC 4,
  // which has no BEISTE record.
  void model(const std::string& records) {
    std::vector<Sec> s;
    const float sign[4] = {1, -1, 1, 1};
    const int u[4] = {1, 6, 3, 8};
    for (int k = 0; k < 4; ++k) {
      Sec x;
      x.h = k + 1;
      x.element = 1;
      x.sign = sign[k];
      x.u = u[k];
      s.push_back(x);
    }
    Sec two;
    two.h = 5;
    two.element = 2;
    two.sign = -1;
    s.push_back(two);
    build(s, cards("IDENT", {1, 1, 0, 0}) + strip_nodes_cards(2) + element_cards(1, 2, 28, 1) + element_cards(2, 2, 28, 1) +
                 material_cards(1, 3.0e7, 0.2, 2.5, 0, 0) + records + ana_test::iend(),
          3);
    auto c = prepare();
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    // Result cases of ALC 1, 2 and 12 (OLC 1, 2 and 3).
    std::vector<fe_test::SupModel> sups(1);
    sups[0].cases = {{1, 1, 1, 0, 0, {}}, {1, 2, 2, 0, 0, {}}, {1, 3, 12, 0, 0, {}}, {1, 4, 4, 0, 0, {}}};
    fe_test::write_model(dir.path() + "/model.KLN", sups);
    c = lines({"RFILE FNM=model.KLN", "BASCO ID=1 LF=2.0 OLC=1 LF=0.5 OLC=3", "BASCO ID=2 LF=1.0 OLC=2",
               "BASCO ID=3 LF=1.0 OLC=4"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    c = run([] {
      LOADC_CRE("test");
      BASCO_CRE();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    DEPR_ARR().clear();
    for (int comb : {1, 2, 3}) {
      DeprEntry d;
      d.w.fill(0);
      d.set_int(100, 4);
      d.set_int(104, comb);
      d.set_int(144, -1);
      DEPR_ARR().push_back(d);
    }
  }
  static int flag(int idc) { return DEPR_ARR()[static_cast<std::size_t>(idc - 1)].int_at(152); }
};

TEST_F(Beiste, FaceValuesOfTheActiveLoadCases) {
  std::vector<double> a(17);
  for (int k = 0; k < 17; ++k) a[static_cast<std::size_t>(k)] = k + 1;   // A1 ... A17
  model(beiste(1, 1, 8, {100}) +             // all 17 values 100: both faces of every section
        beiste(12, 1, 8, a, true) +          // 16 values through the face weights
        beiste(1, 2, 8, {10}) + beiste(1, 2, 8, {10}) +   // twice the same: doubled
        beiste(2, 1, 8, {1000}) +            // a BEISTE case the combination does not use
        beiste(1, 1, 4, {5000}));            // a value count other than 8: no contribution
  auto c = run([] { BEIST_CRE(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(flag(1), 1);
  const int rows[4] = {1, 2, 3, 4};
  const bool plus[4] = {true, false, true, true};
  for (int s = 1; s <= 4; ++s) {
    double f1 = 0, f2 = 0;
    for (int k = 0; k < 8; ++k) {
      const double t1 = plus[s - 1] ? a[static_cast<std::size_t>(k)] : a[static_cast<std::size_t>(8 + k)];
      const double t2 = plus[s - 1] ? a[static_cast<std::size_t>(8 + k)] : a[static_cast<std::size_t>(k)];
      f1 += t1 * W[rows[s - 1] - 1][k];
      f2 += t2 * W[rows[s - 1] - 1][k];
    }
    EXPECT_NEAR(thst(1, s), 2.0e-3 + 0.5e-5 * f1, 1e-9) << s;
    EXPECT_NEAR(thst(2, s), 2.0e-3 + 0.5e-5 * f2, 1e-9) << s;
  }
  EXPECT_NEAR(thst(1, 5), 4.0e-4, 1e-10);
  EXPECT_NEAR(thst(2, 5), 4.0e-4, 1e-10);
  // Design case 2: the record of ALC 2 alone, which design case 1 left out.
  c = run([] { BEIST_CRE(2); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(flag(2), 1);
  for (int s = 1; s <= 4; ++s) EXPECT_NEAR(thst(2, s), 1000 * 1.0e-5, 1e-9);
  EXPECT_EQ(thst(1, 5), 0.0f);
  // Design case 3 uses no BEISTE load case: its flag is 0 and the values stay.
  thst(1, 1) = 7.0f;
  c = run([] { BEIST_CRE(3); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(flag(3), 0);
  EXPECT_EQ(thst(1, 1), 7.0f);
}

TEST_F(Beiste, ARecordOfAnElementOutsideTheModelStops) {
  model(beiste(1, 9, 8, {100}));
  auto c = run([] { BEIST_CRE(1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" ***ERROR : the BEISTE record No.        1 of BEIST.NLI names element No.        9, not an element of the model (1 -        2)",
                " BEISTE    0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00", "    subr. BEIST_CRE"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace vs_test

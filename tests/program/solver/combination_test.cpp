// Combination loads (through the combination evaluation BASCO_LCF on a BAS table written
// here): the factors of a combination with a wave load case and its phase, the
// BEISTE factors, the tendons' prestress factors of the PLC terms, the element-temperature and
// TEMPL strains on INIST.NLI (one packing of the concrete points, a layer on an interface
// taken once), the resultants of loads and reactions and the superposition of solutions.
#include <cmath>

#include "program/loadcases/basco.h"
#include "program/materials/templ.h"
#include "program/solver/scratch.h"
#include "tests/program/solver/nonlinear_fixture.h"
#include "tests/program/solver/section_fixture.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

class CombinationTest : public NonlinearTest {
 protected:
  void SetUp() override {
    NonlinearTest::SetUp();
    ktr::BAS_TAB().clear();
    ktr::basco_terms().ini();
    ktr::DECAS_CUR_NO() = 1;
  }
  void TearDown() override {
    ktr::BAS_TAB().clear();
    ktr::basco_terms().ini();
    ktr::templ_table().ini(0);
    close_section_files();
    NonlinearTest::TearDown();
  }
  // Combination id of the terms (kind, number, factor), in input order.
  static void combination(int id, const std::vector<std::tuple<int, int, float>>& terms) {
    std::vector<std::tuple<int, int, float, int>> t;
    for (const auto& [kind, number, factor] : terms) t.emplace_back(kind, number, factor, 0);
    bas_combination(id, t);
  }
  static void inist_open(int n) {
    ktr::OAOPEN(ktr::NLI_INIST, "INIST.NLI", "UNFORMATTED", "SCRATCH", ktr::INIST_WORDS, "test");
    ktr::inist_zero(n);
  }
  static std::array<float, ktr::INIST_WORDS> inist(int s) {
    std::array<float, ktr::INIST_WORDS> r{};
    ktr::read_rec_or_stop(ktr::NLI_INIST, s, r.data(), sizeof r, "test");
    return r;
  }
};

TEST_F(CombinationTest, WaveFactorsFromThePhaseOfTheDesignCase) {
  testsupport::set_load_cases(3, {2});   // load case 2 is complex (two columns)
  ktr::YQ_ARRAYS().FLAG.assign(3, 9);
  combination(1, {{ktr::KIND_OLC, 1, 1.5f}, {ktr::KIND_OLC, 2, 2.0f}});
  struct Case {
    int phase;
    char letter;   // the version letter of the key entry (none: its number word is blank)
    float rfac2, ifac2;
  };
  const Case cases[] = {{30, 'B', 1.7320508f, 1.0f}, {-1, '*', 2.0f, 0.0f}, {0, ' ', 2.0f, 0.0f}};
  for (const Case& t : cases) {
    ktr::DeprEntry& d = ktr::DEPR_ARR()[0];
    d.set_int(144, t.phase);
    d.set_field(116, 1, std::string(1, t.letter));
    if (t.letter == 'B') d.set_int(120, 2);
    else d.set_field(120, 4, "    ");
    int nb = -1;
    ktr::LCFAC_SET(1, nb);
    EXPECT_EQ(nb, 0);
    const ktr::SolverArrays& ar = ktr::YQ_ARRAYS();
    EXPECT_EQ(ar.FLAG, (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(ar.RFAC[0], 1.5f);
    EXPECT_EQ(ar.IFAC[0], 0.0f);
    EXPECT_FLOAT_EQ(ar.RFAC[1], t.rfac2) << t.phase;
    EXPECT_NEAR(ar.IFAC[1], t.ifac2, 1e-7) << t.phase;
    EXPECT_EQ(ar.RFAC[2], 0.0f);
  }
}

TEST_F(CombinationTest, BeisteFactorsOfTheLoadCasesInTheCombination) {
  testsupport::set_load_cases(4);
  ktr::YqModel& m = ktr::YQ_MODEL();
  m.NBEIST = 3;
  m.BLC_LIST[0] = 4;
  m.BLC_LIST[1] = 1;
  m.BLC_LIST[2] = 3;
  combination(1, {{ktr::KIND_OLC, 1, 0.5f}, {ktr::KIND_BAS, 2, 2.0f}});
  combination(2, {{ktr::KIND_OLC, 4, 1.25f}});
  combination(3, {{ktr::KIND_OLC, 2, 1.0f}});
  ktr::BEIST_FACTORS().fill(7.0f);
  int nb = -1;
  ktr::LCFAC_SET(1, nb);
  EXPECT_EQ(nb, 2);
  EXPECT_EQ(ktr::BEIST_FACTORS()[0], 2.5f);   // load case 4 through the nested combination
  EXPECT_EQ(ktr::BEIST_FACTORS()[1], 0.5f);
  EXPECT_EQ(ktr::BEIST_FACTORS()[2], 0.0f);
  for (std::size_t j = 3; j < ktr::BEIST_FACTORS().size(); ++j) EXPECT_EQ(ktr::BEIST_FACTORS()[j], 0.0f);
  // A combination that reaches none of them.
  ktr::LCFAC_SET(3, nb);
  EXPECT_EQ(nb, 0);
  for (float f : ktr::BEIST_FACTORS()) EXPECT_EQ(f, 0.0f);
}

TEST_F(CombinationTest, PrestressFactorsOfThePlcTerms) {
  combination(1, {{ktr::KIND_PLC, 7, 1.2f}, {ktr::KIND_OLC, 1, 1.0f}, {ktr::KIND_PLC, 7, 0.3f}, {ktr::KIND_PLC, 9, 2.0f},
                  {ktr::KIND_BAS, 2, 1.0f}});
  combination(2, {{ktr::KIND_OLC, 1, 1.0f}});
  std::vector<std::array<float, 3>> factors;
  bool with1 = false, with2 = true;
  const ktr_test::Captured c = run([&] {
    SectionSpec a{solid_section(1, 0.5f, {{1, 2, -0.25f, 0.25f}}), {}, {tendon_layer(7, 0.1f, 5.0f), tendon_layer(8, 0.0f, 5.0f), tendon_layer(9, -0.1f, 5.0f)}};
    SectionSpec b{solid_section(2, 0.5f, {{2, 2, -0.25f, 0.25f}}), {}, {}};
    write_section_files({a, b}, 1);
    auto read = [&] {
      ktr::GET_DSEC(1, "test");
      factors.push_back({ktr::TLAY_SEC().rec[0].word_f(11), ktr::TLAY_SEC().rec[1].word_f(11), ktr::TLAY_SEC().rec[2].word_f(11)});
    };
    ktr::PRELO_BAS(1, with1);
    read();
    // A combination without PLC terms: every factor back to 0 (nested PLC terms do not count).
    ktr::PRELO_BAS(2, with2);
    read();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(with1);
  EXPECT_FALSE(with2);
  ASSERT_EQ(factors.size(), 2u);
  EXPECT_FLOAT_EQ(factors[0][0], 1.5f);
  EXPECT_EQ(factors[0][1], 0.0f);
  EXPECT_EQ(factors[0][2], 2.0f);
  EXPECT_EQ(factors[1], (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(CombinationTest, MoreThanTenPlcTermsStop) {
  std::vector<std::tuple<int, int, float>> terms;
  for (int k = 1; k <= 11; ++k) terms.emplace_back(ktr::KIND_PLC, k, 1.0f);
  combination(12, terms);
  bool flag = false;
  const ktr_test::Captured c = run([&] { ktr::PRELO_BAS(12, flag); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR met in subr. PRELO_BAS: combination BAS12 has more than 10 PLC terms"}))
      << ktr_test::joined(c.lines);
}

// Two elements through a section of thickness 0.5: element 1 over -0.25..0 with 2 concrete
// points, element 2 over 0..0.25 with 3; a rebar layer on their interface, a tendon in
// element 2. Element 1's Gauss levels hold 5 and 10, element 2's 1 and 1, BEISTE factor 2:
// V1 = 10, V2 = 20 in element 1, T = 15 + 10 zeta (20 at zeta = 1/2, 23.66 at its face z = 0),
// T = 2 throughout element 2; no TPCTC/TPRTC/TPTTC data: alpha = 1.0E-5.
TEST_F(CombinationTest, ElementTemperatureStrains) {
  std::array<float, ktr::INIST_WORDS> rec{};
  const ktr_test::Captured c = run([&] {
    SectionSpec s{solid_section(1, 0.5f, {{1, 2, -0.25f, 0.0f, 1, 5}, {2, 3, 0.0f, 0.25f, 2, 6}}),
                  {rebar_layer(0.0f)}, {tendon_layer(1, 0.1f)}};
    write_section_files({s}, 1);
    ktr::YqModel& m = ktr::YQ_MODEL();
    m.NELM = 2;
    m.NBEIST = 1;
    ktr::NL_ELM().assign(20, 0);
    ktr::nl_elm(10, 1) = ktr::nl_elm(10, 2) = 1;
    ktr::YQ_ARRAYS().BLCS.assign(16, 0.0f);
    ktr::blcs(1, 1, 1) = 5.0f;
    ktr::blcs(5, 1, 1) = 10.0f;
    ktr::blcs(2, 1, 2) = 1.0f;
    ktr::blcs(6, 1, 2) = 1.0f;
    ktr::BEIST_FACTORS().fill(0.0f);
    ktr::BEIST_FACTORS()[0] = 2.0f;
    inist_open(1);
    ktr::BEIST_STR();
    rec = inist(1);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double z1 = -0.1875, z2 = -0.0625, zm = -0.125, w = 0.25;
  auto t1 = [&](double z) { return 15.0 + 10.0 * std::sqrt(3.0) * (z - zm) / w; };
  // Element 1's points first, element 2's right after them (no gap, no overlap).
  EXPECT_NEAR(rec[0], t1(z1) * 1e-5, 1e-10);
  EXPECT_NEAR(rec[1], t1(z2) * 1e-5, 1e-10);
  for (int i = 2; i < 5; ++i) EXPECT_NEAR(rec[static_cast<std::size_t>(i)], 2.0e-5, 1e-11) << i;
  EXPECT_EQ(rec[5], 0.0f);
  // The interface layer takes element 1's face temperature only.
  EXPECT_NEAR(rec[100], 23.660254 * 1e-5, 1e-10);
  EXPECT_NEAR(rec[130], 2.0e-5, 1e-11);
  EXPECT_EQ(rec[101], 0.0f);
}

// TEMPL set 1: 10 at face 1, 30 at face 2 (T = 20 + 40 z over the thickness 0.5): the five
// concrete points in the same packing, the layers at their depths; a set of another part adds
// nothing and leaves the record as it was.
TEST_F(CombinationTest, TemplProfileStrains) {
  statement("TEMPL ID=1 TP=10,30 PA=P");
  statement("TEMPL ID=2 TP=10,30 PA=Q");
  std::array<float, ktr::INIST_WORDS> rec{}, other{};
  const ktr_test::Captured c = run([&] {
    SectionSpec s{solid_section(1, 0.5f, {{1, 2, -0.25f, 0.0f}, {2, 3, 0.0f, 0.25f}}),
                  {rebar_layer(0.0f), rebar_layer(0.2f)}, {tendon_layer(1, -0.1f)}};
    write_section_files({s}, 1);
    inist_open(1);
    ktr::TEMPL_STR(1);
    rec = inist(1);
    ktr::TEMPL_STR(2);
    other = inist(1);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  auto t = [](double z) { return (20.0 + 40.0 * z) * 1e-5; };
  const double z[5] = {-0.1875, -0.0625, 0.25 / 6, 0.125, 0.25 * 5 / 6};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(rec[static_cast<std::size_t>(i)], t(z[i]), 1e-10) << i;
  EXPECT_EQ(rec[5], 0.0f);
  EXPECT_NEAR(rec[100], t(0.0), 1e-10);
  EXPECT_NEAR(rec[101], t(0.2), 1e-10);
  EXPECT_NEAR(rec[130], t(-0.1), 1e-10);
  EXPECT_EQ(rec, other);
}

TEST_F(CombinationTest, SectionsThatDoNotFitInistStop) {
  // 11 elements through a section, and 31 rebar layers.
  std::vector<StackItem> many;
  for (int e = 1; e <= 11; ++e) many.push_back({e, 1, -0.5f + 0.09f * (e - 1), -0.5f + 0.09f * e});
  std::vector<ktr::RlayRec> layers(31, rebar_layer(0.0f));
  struct Case {
    SectionSpec s;
    std::string line;
  };
  const Case cases[] = {
      {{solid_section(1, 1.0f, many), {}, {}}, "    elements through the section      11, at most  10"},
      {{solid_section(1, 1.0f, {{1, 10, -0.5f, 0.0f}, {2, 10, 0.0f, 0.5f}}), layers, {}}, "    rebar layers      31, at most  30"},
  };
  for (const Case& t : cases) {
    const ktr_test::Captured c = run([&] {
      write_section_files({t.s}, 1);
      inist_open(1);
      ktr::TEMPL_STR(1);
    });
    close_section_files();
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(in_order(c.lines, {" ***ERROR met in subr. TEMPL_STR", t.line,
                                   "    the initial strains of the section (INIST.NLI) have no room for them"}))
        << ktr_test::joined(c.lines);
  }
}

TEST_F(CombinationTest, ResultantsOfLoadsAndReactionsAboutTheOrigin) {
  ktr::YqModel& m = ktr::YQ_MODEL();
  m.NNOD = 2;
  m.NODC = {1.0, 2.0, 3.0, -1.0, 0.5, 2.0};
  ktr::EqSystem& q = ktr::EQ_SYS();
  q.DLOA = {10.0, 0.0, 0.0, 0.0, -4.0, 1.0};
  std::array<double, 6> s{};
  ktr::LOAD_SUMS(s);
  // Node 1: F = (10, 0, 0) at (1, 2, 3): M = (0, 30, -20); node 2: F = (0, -4, 1) at (-1, 0.5, 2):
  // M = (0.5 + 8, 0 + 1, 4).
  EXPECT_EQ(s, (std::array<double, 6>{10.0, -4.0, 1.0, 8.5, 31.0, -16.0}));
  // Reactions one per fixed DOF in record order, x, y, z within a record; inactive records
  // and free directions take none.
  q.BNBCD = {2, 6, 0, 1, 1, 1, 0, 0, /**/ 1, 6, 1, 1, 1, 0, 0, 0, /**/ 1, 6, 1, 0, 0, 1, 0, 0};
  const double r[4] = {-1.0, 2.0, 5.0, 7.0};   // node 2 y, z; node 1 x (the inactive record skipped)
  ktr::REAC_SUMS(r, s);
  EXPECT_EQ(s[0], 5.0);
  EXPECT_EQ(s[1], -1.0);
  EXPECT_EQ(s[2], 2.0);
  EXPECT_EQ(s[3], -(2.0 * -1.0) + 0.5 * 2.0);
  EXPECT_EQ(s[4], 3.0 * 5.0 - (-1.0) * 2.0);
  EXPECT_EQ(s[5], -1.0 * -1.0 - 2.0 * 5.0);
  EXPECT_EQ(r[3], 7.0);
}

TEST_F(CombinationTest, SuperpositionOfTheLoadCaseSolutions) {
  testsupport::set_load_cases(2, {2});   // columns 1 (case 1), 2 and 3 (case 2, real and imaginary)
  set_cases(2);
  ktr::DEPR_ARR()[0].set_int(104, 1);
  ktr::DEPR_ARR()[1].set_int(104, 2);
  ktr::DEPR_ARR()[1].set_int(144, 90);
  combination(1, {{ktr::KIND_OLC, 1, 2.0f}, {ktr::KIND_OLC, 2, 1.0f}});
  combination(2, {{ktr::KIND_OLC, 2, 3.0f}});
  ktr::EQ_SYS().NEQ = 2;
  ktr::SolverArrays& ar = ktr::YQ_ARRAYS();
  ar.gdis_cols = 3;
  ar.GDIS = {1.0, 2.0, 10.0, 20.0, 100.0, 200.0};
  ar.FLAG.assign(2, 0);
  ar.RFAC.assign(2, 0.0f);
  ar.IFAC.assign(2, 0.0f);
  ktr::BASDIS_SUP();
  EXPECT_EQ(ar.GLOA, (std::vector<double>{1.0, 2.0, 10.0, 20.0, 100.0, 200.0}));
  EXPECT_NEAR(ar.GDIS[0], 2.0 * 1.0 + 10.0, 1e-12);
  EXPECT_NEAR(ar.GDIS[1], 2.0 * 2.0 + 20.0, 1e-12);
  // Case 2 at 90 degrees: its imaginary column only.
  EXPECT_NEAR(ar.GDIS[2], 300.0, 1e-5);
  EXPECT_NEAR(ar.GDIS[3], 600.0, 1e-5);
  EXPECT_EQ(ar.GDIS[4], 0.0);
}

}  // namespace
}  // namespace solver_test

// GENER_APP, LCASE_APP and LCOMB_CRE: the model and load cards of the solver runs and the one
// combined load case of a design case, card by card.
#include <cmath>

#include "program/analysis/analysis_loads.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/basco.h"
#include "program/projectfiles/dec_files.h"
#include "program/femodel/solver_arrays.h"
#include "tests/program/analysis/analysis_fixture.h"
#include "program/solver/gload.h"

namespace ana_test {
namespace {

using namespace ktr;

class Loads : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    fe_test::reset_fe();
  }
  void TearDown() override {
    fe_test::reset_fe();
    AnalysisTest::TearDown();
  }
  // Analysis load cases 1, 2 and 3 on the result file; the LOADC data want 1 and 3.
  void load_cases() {
    std::vector<fe_test::SupModel> sups(1);
    sups[0].cases = fe_test::real_cases(3);
    fe_test::write_model(dir.path() + "/model.KLN", sups);
    auto c = lines({"RFILE FNM=model.KLN", "LOADC LC=1 LC=3"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    c = run([] { LOADC_CRE("test"); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    ASSERT_EQ(ALC_COLUMN(2), 0);
    ASSERT_GT(ALC_COLUMN(3), 0);
  }
  void expand(const std::string& text) {
    tfile(text);
    auto c = run([] { TFILE_EXP(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
  static void factor(int lc, float r, float m) {
    YQ_ARRAYS().FLAG[static_cast<std::size_t>(lc - 1)] = r != 0.0f || m != 0.0f;
    YQ_ARRAYS().RFAC[static_cast<std::size_t>(lc - 1)] = r;
    YQ_ARRAYS().IFAC[static_cast<std::size_t>(lc - 1)] = m;
  }
  // LCOMB.NLI as card text.
  std::string lcomb() {
    std::string s;
    for (const std::string& r : records(CARD_LCOMB)) s += r + "\n";
    return s;
  }
};

TEST_F(Loads, ModelCardsAndLoadCardsInTheirFixedOrder) {
  expand(cards("BNLOAD", {1, 0, 0, 0}) + cards("BNDOF", {1, 0, 0, 0}) + cards("MISOSEL", {1, 2, 3, 4}) +
         cards("BNBCD", {1, 6, 1, 1}) + cards("GELREF1", {1, 1, 0, 0}) + cards("GELTH", {1, 0, 0, 0}) +
         cards("GELMNT1", {11, 1, 28, 0}) + cards("GNODE", {1, 1, 6, 0}) + cards("TDLOAD", {1, 0, 0, 0}) +
         cards("BRIGAC", {1, 0, 0, 0}) + cards("BNDISPL", {1, 0, 0, 0}) + cards("BNACCLO", {1, 0, 0, 0}) +
         cards("BGRAV", {1, 0, 0, 0}) + cards("BEUSLO", {1, 0, 0, 0}) + cards("BELLO2", {1, 0, 0, 0}) +
         cards("BEISTE", {1, 0, 0, 0}) + iend());
  GENER_APP();
  LCASE_APP();
  std::vector<std::string> names;
  for (const std::string& r : records(CARD_GENER)) names.push_back(r.substr(0, 8));
  EXPECT_EQ(names, (std::vector<std::string>{"TDLOAD  ", "GNODE   ", "GELMNT1 ", "GELTH   ", "GELREF1 ", "BNBCD   ",
                                             "MISOSEL ", "BNDOF   "}));
  names.clear();
  for (const std::string& r : records(CARD_LCASE)) names.push_back(r.substr(0, 8));
  EXPECT_EQ(names, (std::vector<std::string>{"BEISTE  ", "BELLO2  ", "BEUSLO  ", "BGRAV   ", "BNACCLO ", "BNDISPL ",
                                             "BNLOAD  ", "BRIGAC  "}));
  LCASE_APP();   // anew from record 1
  EXPECT_EQ(card_count(CARD_LCASE), 8);
}

TEST_F(Loads, TheCombinedLoadCaseRecordByRecord) {
  load_cases();
  const double R[6] = {1, 2, 3, 4, 5, 6}, I[6] = {10, 20, 30, 40, 50, 60};
  std::string t;
  // A complex BNLOAD of node 7 with six values, its head's text fields kept.
  t += cards("BNLOAD", {1, 5, 1, 6, 7, 6, R[0], R[1], R[2], R[3], R[4], R[5], I[0], I[1], I[2], I[3], I[4], I[5]});
  t += cards("BNLOAD", {3, 0, 0, 0, 8, 2, 1, 2});                       // N = 2, not combined: zeros
  t += cards("BNLOAD", {2, 0, 0, 0, 9, 2, 1, 2});                       // not in the LOADC data
  t += cards("BEUSLO", {1, 0, 1, 0, 4, 5, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t += cards("BRIGAC", {1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  t += cards("BEISTE", {1, 0, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  t += cards("BGRAV", {3, 0, 0, 0, 0, 0, -9.81, 0});                    // written as given
  expand(t + iend());
  LCASE_APP();
  factor(1, 2.0f, 0.5f);
  factor(3, 0.0f, 0.0f);
  auto c = run([] { LCOMB_FROM_FACTORS(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double r = 2.0, m = 0.5;
  // Kind by kind, as LCASE.NLI holds them: BEISTE, BEUSLO, BGRAV, BNLOAD, BRIGAC.
  std::string want;
  // BEISTE: V1-V3 as given, V4 on scaled.
  want += cards("BEISTE", {1, 0, 0, 2, 1, 2, 3, 4 * r, 5 * r, 6 * r, 7 * r, 8 * r, 9 * r, 10 * r, 11 * r, 12 * r});
  // BEUSLO, N = 5: its first card, then the five combined values (the places after them are
  // not part of the record).
  want += cards("BEUSLO", {1, 0, 0, 0, 4, 5, 0, 0});
  want += cards("", {r * 1 + m * 6, r * 2 + m * 7, r * 3 + m * 8, r * 4 + m * 9, r * 5 + m * 10, 2, 3, 4});
  want += cards("BGRAV", {1, 0, 0, 0, 0, 0, -9.81, 0});
  // The complex BNLOAD: load case 1, complex flag 0, ck = r Rk + m Ik; the N = 2 one with zeros.
  want += cards("BNLOAD", {1, 5, 0, 6, 7, 6, r * R[0] + m * I[0], r * R[1] + m * I[1], r * R[2] + m * I[2],
                           r * R[3] + m * I[3], r * R[4] + m * I[4], r * R[5] + m * I[5]});
  want += cards("BNLOAD", {1, 0, 0, 0, 8, 2, 0, 0});
  // BRIGAC: head, first card, six combined values, two zeros.
  want += cards("BRIGAC", {1, 0, 0, 0, 1, 2, 3, 4});
  want += cards("", {r * 5 + m * 11, r * 6 + m * 12, r * 7 + m * 13, r * 8 + m * 14, r * 9 + m * 15, r * 10 + m * 16, 0, 0});
  EXPECT_EQ(lcomb(), want);
  EXPECT_EQ(card_count(CARD_LCOMB), 19);
}

TEST_F(Loads, NoLoadCardsGiveNoCombinedCards) {
  load_cases();
  expand(cards("GNODE", {1, 1, 6, 0}) + iend());
  LCASE_APP();
  card_count(CARD_LCOMB) = 5;
  auto c = run([] { LCOMB_FROM_FACTORS(); });
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(card_count(CARD_LCOMB), 0);
}

TEST_F(Loads, RecordsBeyondTheValueBufferStop) {
  load_cases();
  std::vector<double> v = {1, 0, 0, 0};
  for (int k = 0; k < 56; ++k) v.push_back(k);   // 14 continuation cards
  expand(cards("BEISTE", v) + iend());
  LCASE_APP();
  auto c = run([] { LCOMB_FROM_FACTORS(); });
  EXPECT_EQ(c.status, 1);
  // LOADC_SEC (program/feresults/fe_cards.h) stops naming the record.
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : card record No.        1 on unit  55 has more than 13 continuation cards",
                                         " BEISTE    0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00",
                                         "    the 14th continuation card is record No.       15", "    subr. LOADC_SEC"}))
      << ktr_test::joined(c.lines);
  expand(cards("BNLOAD", {1, 0, 0, 0, 7, 30, 0, 0}) + iend());
  LCASE_APP();
  c = run([] { LCOMB_FROM_FACTORS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : the BNLOAD record No.        1 of LCASE.NLI needs value No.  53, beyond the 52 values of its continuation cards"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ana_test

namespace ana_test {
namespace {

class Lcfac : public Loads {};

// The factors of a design case's BAS combination, and its combined load case.
TEST_F(Lcfac, TheFactorTablesOfADesignCaseAndItsCombinedCards) {
  load_cases();
  auto c = lines({"BASCO ID=1 LF=2.0 OLC=1 LF=0.5 OLC=3"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = run([] { BASCO_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  DeprEntry d;
  d.w.fill(0);
  d.set_int(100, 4);
  d.set_int(104, 1);
  d.set_int(144, -1);
  DEPR_ARR() = {d};
  expand(cards("BNLOAD", {1, 0, 0, 0, 7, 2, 10, 20}) + cards("BNLOAD", {3, 0, 0, 0, 8, 2, 10, 20}) + iend());
  LCASE_APP();
  c = run([] { LCOMB_CRE(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const SolverArrays& ar = YQ_ARRAYS();
  EXPECT_FLOAT_EQ(ar.RFAC[0], 2.0f);
  EXPECT_FLOAT_EQ(ar.RFAC[1], 0.0f);
  EXPECT_FLOAT_EQ(ar.RFAC[2], 0.5f);
  EXPECT_NE(ar.FLAG[2], 0);
  EXPECT_EQ(ar.FLAG[1], 0);
  EXPECT_EQ(lcomb(), cards("BNLOAD", {1, 0, 0, 0, 7, 2, 20, 40}) + cards("BNLOAD", {1, 0, 0, 0, 8, 2, 5, 10}));
  DEPR_ARR().clear();
  BAS_TAB().clear();
  basco_terms().ini();
}

}  // namespace
}  // namespace ana_test

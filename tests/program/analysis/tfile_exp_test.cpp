// TFILE_EXP: the T-file sorted into the card files, the published counts and tables, the
// summary, the BEISTE load cases and the stops.
#include <algorithm>

#include "program/femodel/eltab.h"
#include "program/femodel/solver_arrays.h"
#include "tests/program/analysis/analysis_fixture.h"
#include "program/solver/gload.h"

namespace ana_test {
namespace {

using namespace ktr;

// Each test hands its text to expand() and then looks at what TFILE_EXP left behind: the counts
// and tables in analysis_model(), the card files through card_count(), card() and records(), and
// the captured output lines. A status of -1 belongs to a run that came back, 1 to a stop with an
// error message.
class TfileExp : public AnalysisTest {
 protected:
  // The T-file has to be written before the run, since TFILE_EXP takes no argument and finds its
  // input there. A second call within a test replaces the text of the first.
  ktr_test::Captured expand(const std::string& text) {
    tfile(text);
    return run([] { TFILE_EXP(); });
  }
};

// Three elements of the shell types 28, 29 and 30 (no shell type), nodes with their
// coordinates, continuation cards after every kind of record.
std::string model() {
  // Four values fill a card and an empty name makes a continuation card, so the twelve values of a
  // GELMNT1 record take three cards and eight values take two.
  std::string t = cards("IDENT", {1, 1, 0, 0});
  t += cards("GNODE", {101, 1, 6, 0}) + cards("", {9, 9, 9, 9});   // dropped
  t += cards("GNODE", {112.4999, 2, 6, 0});
  t += cards("GCOORD", {1, 0, 0, 0}) + cards("GCOORD", {2, 1, 0, 0});
  // The element number is field 2. The cards give the elements in the order 2, 1, 3, so an index
  // by element number differs from the order of the cards.
  t += cards("GELMNT1", {11, 2, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  t += cards("GELMNT1", {12, 1, 29, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  t += cards("GELMNT1", {13, 3, 30, 0, 1, 2});
  t += cards("GELREF1", {3, 1, 0, 0, 0, 0, 0, 0});
  t += cards("GELTH", {1, 0.3, 0, 0}) + cards("", {1, 1, 1, 1});   // dropped
  t += cards("MISOSEL", {2, 3e7, 0.2, 0, 0, 0, 0, 0});
  t += cards("MTEMP", {7, 0, 0, 0}) + cards("", {5, 5, 5, 5});     // a further material: GENER
  t += cards("MORSSOL", {1, 0, 0, 0}) + cards("", {0, 0, 0, 0});   // counted only
  t += cards("MORSSEL", {9, 0, 0, 0, 1, 2, 3, 4});
  t += cards("TDLOAD", {1, 0, 0, 0}) + cards("", {4, 4, 4, 4});    // unknown: GENER
  t += "gnode      1.0\n";                                        // not a node card
  t += cards("BNBCD", {1, 6, 1, 1, 1, 1, 1, 1});
  t += cards("BNDOF", {1, 0, 0, 0});
  t += cards("BNLOAD", {3, 0, 0, 0, 1, 6, 1, 0, 0, 0, 0, 0});
  t += cards("BGRAV", {1, 0, 0, 0, 0, 0, -9.81, 0});
  t += cards("BEISTE", {2, 0, 0, 0, 1, 16, 20, 0});
  t += iend();
  // If this card were read, N_NODES would be 3 and NODE_RANGE 999.
  t += cards("GNODE", {999, 3, 6, 0});                                // after IEND: never read
  return t;
}

TEST_F(TfileExp, CardsGoToTheirFilesAndTheCountsAreSet) {
  auto c = expand(model());
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const AnalysisModel& m = analysis_model();
  EXPECT_EQ(m.N_NODES, 2);
  EXPECT_EQ(m.N_ELEMS, 3);
  // The larger of the two node numbers, 101 and 112.4999; the fraction does not carry it to 113.
  EXPECT_EQ(m.NODE_RANGE, 112);
  // The 7 comes from the MTEMP card, above the 2 of MISOSEL: a material counts towards the largest
  // number even though its cards go to GENER.
  EXPECT_EQ(m.MAX_MATNO, 7);
  EXPECT_EQ(m.N_MORSSOL, 2);
  EXPECT_EQ(m.shell_elements, 2);
  EXPECT_EQ(card_count(CARD_GNODE), 2);
  // The text has two GCOORD cards, yet six records are expected in the file, with records 4 and 6
  // equal.
  EXPECT_EQ(card_count(CARD_GCORD), 6);
  EXPECT_EQ(card(CARD_GCORD, 4), card(CARD_GCORD, 6));
  // Three cards each for the first two elements and two for the third, which has six values: 3 + 3
  // + 2 = 8.
  EXPECT_EQ(card_count(CARD_GELMT), 8);
  EXPECT_EQ(card_count(CARD_GELRE), 2);
  EXPECT_EQ(card_count(CARD_GELTH), 1);
  EXPECT_EQ(card_count(CARD_MISOS), 2);
  EXPECT_EQ(card_count(CARD_MORSE), 2);
  EXPECT_EQ(card_count(CARD_BNBCD), 2);
  EXPECT_EQ(card_count(CARD_BNDOF), 1);
  EXPECT_EQ(card_count(CARD_BNLOD), 3);
  EXPECT_EQ(card_count(CARD_BGRAV), 2);
  EXPECT_EQ(card_count(CARD_BEIST), 2);
  EXPECT_EQ(card_count(CARD_LCASE), 0);
  // IDENT, MTEMP with its card, TDLOAD with its card, the lower-case card.
  const std::vector<std::string> gener = records(CARD_GENER);
  // This must be an ASSERT because fixed indexes up to 5 follow. The cards keep the order of the
  // T-file: index 2 is the continuation card of MTEMP, index 5 the lower-case line.
  ASSERT_EQ(gener.size(), 6u);
  EXPECT_EQ(gener[0].substr(0, 8), "IDENT   ");
  EXPECT_EQ(gener[2], c72(cards("", {5, 5, 5, 5})));
  EXPECT_EQ(gener[5], c72("gnode      1.0"));
  // Element 2 is the first GELMNT1 card, element 1 the one after its two continuation cards.
  EXPECT_EQ(m.GELMT_INDX, (std::vector<int32_t>{4, 1, 7}));
  // The one GELREF1 record belongs to element 3, so index 2 points at card 1 of its file.
  EXPECT_EQ(m.GELRE_INDX[2], 1);
  EXPECT_EQ(NL_ELM().size(), 30u);
  EXPECT_EQ(m.NL_THI.size(), 24u);
  EXPECT_EQ(m.end_card.text(), c72(iend()));
  EXPECT_EQ(m.beiste_count, 1);
  // The same number as the highest analysis load case, which the BNLOAD stop below names.
  EXPECT_EQ(YQ_ARRAYS().FLAG.size(), 1024u);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"",
                                           "    Number of 6-nodes shell-elements found                   0",
                                           "    Number of 6-nodes multilayered shell-elements found      0",
                                           "    Number of 8-nodes shell-elements found                   1",
                                           "    Number of 8-nodes multilayered shell-elements found      1",
                                           "    Number of MORSSEL records found                          2"}))
      << ktr_test::joined(c.lines);
}

TEST_F(TfileExp, FortyBeisteLoadCasesPassAndTheFortyFirstStops) {
  std::string t = cards("GNODE", {1, 1, 6, 0});
  t += cards("BEISTE", {0.2, 0, 0, 0, 1, 1, 0, 0});    // rounds to 0: equals an empty place
  for (int lc = 1; lc <= 40; ++lc) t += cards("BEISTE", {static_cast<double>(lc), 0, 0, 0, 1, 1, 0, 0});
  t += cards("BEISTE", {40, 0, 0, 0, 1, 1, 0, 0});     // again: no new case
  auto c = expand(t + iend());
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(analysis_model().beiste_count, 40);
  // Case 40 in the last place shows that neither the 0 in front nor the repeated 40 at the end
  // used up a place.
  EXPECT_EQ(analysis_model().beiste[39], 40);
  // The text t is kept without its IEND card so that case 41 can still be put in front of it;
  // after IEND the card would not be read.
  c = expand(t + cards("BEISTE", {41, 0, 0, 0, 1, 1, 0, 0}) + iend());
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: too many BEISTE loadcases found in subr. TFILE_EXP:",
                                           "           max. number of BEISTE loadcases is 40",
                                           "           to program responsible: increase parameter MBLC"}))
      << ktr_test::joined(c.lines);
}

TEST_F(TfileExp, StopsNameTheCard) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  };
  // The limits are tried at the first number beyond them: load case 1025 against 1024, material
  // 1000001 against 1000000. The value 3e9 does not fit a 32-bit integer and is reported as
  // 2147483647, so it is held at the largest integer before the limit is checked. GELMNT1 has its
  // element number in field 2, GELREF1 in field 1.
  const std::vector<Case> cases = {
      {cards("BNTEMP", {1, 0, 0, 0}),
       {"***ERROR found when reading T-file, case=load combination", "   this load type is not implemented yet :BNTEMP"}},
      {cards("GELMNT1", {11, 5, 28, 0}),
       {" ***ERROR found when reading T-file T1.FEM, line No.        1 :",
        "    element No. 5 is outside 1 -1, the number of GELMNT1 cards"}},
      {cards("GELMNT1", {11, 1, 28, 0}) + cards("GELREF1", {0, 1, 0, 0}),
       {"    element No. 0 is outside 1 -1, the number of GELMNT1 cards"}},
      {cards("BNLOAD", {1025, 0, 0, 0}),
       {"    load case No. 1025 of the BNLOAD card is above 1024, the highest analysis load case"}},
      {"GNODE              1.0X\n", {"    field 1 of the GNODE card is not a number: \"1.0X\""}},
      // The material table has a row for every number up to the largest: a number near 2^31
      // asked for 40 GB before.
      {cards("MISOSEL", {3e9, 1, 0, 0, 0, 0, 0, 0}),
       {"    material No. 2147483647 of the MISOSEL card is above 1000000"}},
      {cards("MISOAL", {1000001, 1, 0, 0}), {"    material No. 1000001 of the MISOAL card is above 1000000"}},
  };
  for (const Case& k : cases) {
    auto c = expand(k.text + iend());
    EXPECT_EQ(c.status, 1) << k.text;
    // The wanted lines may be a part of the message: the third case names just the element line.
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.want)) << k.text << ktr_test::joined(c.lines);
  }
}

TEST_F(TfileExp, ATfileWithoutIendIsReadToItsEnd) {
  auto c = expand(cards("GNODE", {1, 1, 6, 0}) + cards("GNODE", {2, 2, 6, 0}));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(card_count(CARD_GNODE), 2);
  // With no IEND card the run still succeeds, and this flag is what tells the two endings apart.
  EXPECT_FALSE(analysis_model().end_card_read);
}

}  // namespace
}  // namespace ana_test

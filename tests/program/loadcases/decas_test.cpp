// DECAS: the design-case records a line stores.
#include <gtest/gtest.h>

#include "program/run/run_state.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::expect_runs;
using lctest::LcRun;

using Decas = LcRun;

std::vector<int> ranges_of(const DecasRec& d) {
  std::vector<int> v;
  for (int i = 0; i < d.word_i(DecasRec::kNTrip); ++i)
    for (int j = 0; j < 3; ++j) v.push_back(d.word_i(DecasRec::kTriplets + 3 * i + j));
  return v;
}

std::vector<int> phases_of(const DecasRec& d) {
  std::vector<int> v;
  for (int i = 0; i < d.word_i(DecasRec::kNPhase); ++i) v.push_back(d.word_i(DecasRec::kPhases + i));
  return v;
}

TEST_F(Decas, DefaultRecord) {
  const DecasRec d = DecasRec::defaults();
  EXPECT_EQ(d.text(DecasRec::kText, 80), std::string(80, ' '));
  EXPECT_EQ(d.word_i(DecasRec::kShear), -1);
  for (int a = 0; a < 6; ++a) EXPECT_EQ(d.word_i(DecasRec::kAst + a), 1);
  EXPECT_EQ(d.word_f(DecasRec::kCarried), 1.0f);
  int nonzero = 0;
  for (int w = 20; w < 105; ++w) nonzero += d.w[static_cast<std::size_t>(w)] != 0;
  EXPECT_EQ(nonzero, 1 + 6 + 1);  // STL, AST and the reserved real
  // Slots beyond the count hold it.
  expect_runs({"DECAS LS=ULS OLC=1"});
  EXPECT_EQ(decas_table().slot(2).word_i(DecasRec::kShear), -1);
}

TEST_F(Decas, LoadCaseItemsStoreDesignCases) {
  expect_runs({"DECAS LS=ULS BAS=1-3 BAS=5 TXT=xx"});
  ASSERT_EQ(decas_table().count(), 2);
  EXPECT_EQ(stat_counts().decas, 2);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(decas_table()(k).word_i(DecasRec::kLimit), 1);
    EXPECT_EQ(decas_table()(k).word_i(DecasRec::kKind), 4);
    EXPECT_EQ(trim_right(decas_table()(k).text(DecasRec::kText, 80)), "xx");
  }
  EXPECT_EQ(ranges_of(decas_table()(1)), (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(ranges_of(decas_table()(2)), (std::vector<int>{5, 5, 1}));
  // Entries beyond the count are (0, 0, 1).
  EXPECT_EQ(decas_table()(2).word_i(DecasRec::kTriplets + 5), 1);

  lctest::reset();
  expect_runs({"DECAS LS=ULS BAS=1 LS=SLS BAS=2"});
  EXPECT_EQ(decas_table()(1).word_i(DecasRec::kLimit), 1);
  EXPECT_EQ(decas_table()(2).word_i(DecasRec::kLimit), 3);

  lctest::reset();
  expect_runs({"DECAS LS=ULS BAS=1:A BAS=2:B", "DECAS LS=ULS BAS=3:AA ELC=4:CB BLC=7:Z"});
  EXPECT_EQ(decas_table()(1).word_i(DecasRec::kVerMask), 1 << 1);
  EXPECT_EQ(decas_table()(2).word_i(DecasRec::kVerMask), (1 << 1) | (1 << 2));
  EXPECT_EQ(decas_table()(2).word_i(DecasRec::kNVers), 2);
  EXPECT_EQ(decas_table()(3).word_i(DecasRec::kVerMask), 1 << 1);
  EXPECT_EQ(decas_table()(4).word_i(DecasRec::kVerMask), (1 << 1) | (1 << 2) | (1 << 3));
  EXPECT_EQ(decas_table()(4).word_i(DecasRec::kNVers), 3);
  EXPECT_EQ(ranges_of(decas_table()(4)), (std::vector<int>{4, 4, 1}));
  EXPECT_EQ(decas_table()(5).word_i(DecasRec::kNVers), 26);

  lctest::reset();
  expect_runs({"DECAS LS=XYZ OLC=1 ILC=2,4-6,9-1 PLC=3 ACC= EMP= AST=2"});
  ASSERT_EQ(decas_table().count(), 3);
  EXPECT_EQ(decas_table()(1).word_i(DecasRec::kLimit), 0);
  EXPECT_EQ(decas_table()(1).word_i(DecasRec::kKind), 2);
  EXPECT_EQ(ranges_of(decas_table()(2)), (std::vector<int>{2, 2, 1, 4, 6, 1, 9, 1, -1}));
  EXPECT_EQ(decas_table()(3).word_i(DecasRec::kKind), 5);
  // ACC=, EMP= and AST= after the last load case change no stored design case.
  EXPECT_EQ(decas_table()(3).word_i(DecasRec::kAcc), 0);
  EXPECT_EQ(decas_table()(3).word_i(DecasRec::kAst), 1);
}

// A design case stored without a limit state gets one counted warning at its line: an LS=
// value that names none of the five (values are compared as given, so ls=uls is none), or a
// load-case item with no LS= before it. Three characters decide, so LS=ULSX is ULS.
TEST_F(Decas, LimitStateWarnings) {
  const std::string codes = "    its design cases get limit-state code 0, which no check designs; "
                            "the limit states are ULS, ALS, SLS, CRW and FLS";
  struct Case {
    std::string line;
    int limit;   // of the first design case stored
    std::vector<std::string> want;   // warning lines in order; none: no warning
  } cases[] = {
      {"DECAS LS=SLX BAS=1",
       0,
       {" ***WARNING in DECAS data statement, item : LS=SLX", "    LS=SLX names none of the limit states", codes}},
      {"DECAS LS=uls OLC=1",
       0,
       {" ***WARNING in DECAS data statement, item : LS=uls", "    LS=uls names none of the limit states", codes}},
      {"DECAS LS= OLC=1", 0, {" ***WARNING in DECAS data statement, item : LS=", "    LS= names none", codes}},
      {"DECAS BAS=1 BAS=2 TXT=two",
       0,
       {" ***WARNING in DECAS data statement, item : BAS=1", "    no LS= item comes before it in the line", codes}},
      {"DECAS DCW=1 ILC=3-4", 0, {" ***WARNING in DECAS data statement, item : ILC=3-4", "    no LS= item", codes}},
      {"DECAS LS=ULSX BAS=1", 1, {}},
      {"DECAS LS=CRW DCW=1 ILC=1", 4, {}},
      {"DECAS TXT=only", -1, {}},
      {"DECAS LS=ULS ACC=", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    lctest::reset();
    const int before = run_info().warnings;
    const ktr_test::Captured r = expect_runs({c.line});
    EXPECT_EQ(run_info().warnings - before, c.want.empty() ? 0 : 1) << ktr_test::joined(r.lines);
    if (c.want.empty()) {
      for (const std::string& l : r.lines) EXPECT_EQ(l.find("WARNING"), std::string::npos) << l;
    } else {
      // In order; a wanted line may be the beginning of the line printed.
      std::size_t at = 0;
      for (const std::string& w : c.want) {
        while (at < r.lines.size() && r.lines[at].rfind(w, 0) != 0) ++at;
        EXPECT_LT(at, r.lines.size()) << "missing: " << w << "\n" << ktr_test::joined(r.lines);
      }
    }
    if (c.limit < 0) {
      EXPECT_EQ(decas_table().count(), 0);
    } else {
      ASSERT_GE(decas_table().count(), 1);
      EXPECT_EQ(decas_table()(1).word_i(DecasRec::kLimit), c.limit);
    }
  }
  // One warning a line: the second load-case item of a line without LS= adds none, and a
  // later LS= of the line gives its design cases their limit state.
  lctest::reset();
  const int before = run_info().warnings;
  expect_runs({"DECAS BAS=1 BAS=2 LS=SLS BAS=3"});
  EXPECT_EQ(run_info().warnings - before, 1);
  ASSERT_EQ(decas_table().count(), 3);
  EXPECT_EQ(decas_table()(2).word_i(DecasRec::kLimit), 0);
  EXPECT_EQ(decas_table()(3).word_i(DecasRec::kLimit), 3);
}

TEST_F(Decas, SettingItems) {
  expect_runs({"DECAS LS=CRW dcw=4 TC=2 DTL=3 DWP=5 STL=6 POR= DTY=MB ACC= EMP= AST=2 OLC=1",
               "DECAS LS=FLS CW=8 DTC=9 STL= BAS=1", "DECAS LS=SLS OLC=1"});
  const DecasRec& a = decas_table()(1);
  EXPECT_EQ(a.word_i(DecasRec::kLimit), 4);
  EXPECT_EQ(a.word_i(DecasRec::kCrack), 4);
  EXPECT_EQ(a.word_i(DecasRec::kTight), 2);
  EXPECT_EQ(a.word_i(DecasRec::kTemperature), 3);
  EXPECT_EQ(a.word_i(DecasRec::kWpare), 5);
  EXPECT_EQ(a.word_i(DecasRec::kShear), 6);
  EXPECT_EQ(a.word_i(DecasRec::kPorosity), 1);
  EXPECT_EQ(a.word_i(DecasRec::kDesignType), 1);
  EXPECT_EQ(a.word_i(DecasRec::kAcc), 1);
  EXPECT_EQ(a.word_i(DecasRec::kEmpty), 1);
  EXPECT_EQ(a.word_i(DecasRec::kAst), 2);
  for (int k = 1; k < 6; ++k) EXPECT_EQ(a.word_i(DecasRec::kAst + k), 0);
  const DecasRec& b = decas_table()(2);
  EXPECT_EQ(b.word_i(DecasRec::kLimit), 5);
  EXPECT_EQ(b.word_i(DecasRec::kCrack), 8);
  EXPECT_EQ(b.word_i(DecasRec::kTight), 9);
  EXPECT_EQ(b.word_i(DecasRec::kShear), 0);  // STL= without a number: 0, which the checks refuse
  EXPECT_EQ(decas_table()(3).word_i(DecasRec::kShear), -1);
}

TEST_F(Decas, WavePhases) {
  expect_runs({"DECAS LS=ULS PHA=ALL OLC=1", "DECAS LS=ULS PHA=0-345-15 OLC=1",
               "DECAS LS=ULS PHA=90,0-30-15,10-5 OLC=1 PHA=5-1 PHA=20 OLC=2"});
  const DecasRec& all = decas_table()(1);
  EXPECT_EQ(all.word_i(DecasRec::kNPhase), 24);
  EXPECT_EQ(all.word_i(DecasRec::kPhaseFlag), -1);
  EXPECT_EQ(phases_of(all), phases_of(decas_table()(2)));
  EXPECT_EQ(all.word_i(DecasRec::kPhases + 23), 345);
  // The ranges in order; a descending range counts down.
  EXPECT_EQ(phases_of(decas_table()(3)), (std::vector<int>{90, 0, 15, 30, 10, 9, 8, 7, 6, 5}));
  // The count restarts at 0 for a second PHA=.
  EXPECT_EQ(phases_of(decas_table()(4)), (std::vector<int>{20}));
  EXPECT_EQ(decas_table()(1).word_i(DecasRec::kPhaseFlag), -1);
  // "5-1-1" (a step upwards from 5 to 1) would name no phase: refused, not stored empty.
  lctest::expect_stops({{{"DECAS LS=ULS PHA=5-1-1 OLC=2"}, {" ***ERROR in DECAS data statement syntax for item : PHA=5-1-1"}}});
}

TEST_F(Decas, TextItem) {
  expect_runs({"DECAS LS=ULS OLC=1 TXT=\"with a blank\"", "DECAS TXT=only", "DECAS LS=ULS OLC=2 txt=low",
               "DECAS LS=ULS OLC=3 TXT=not-last ILC=4", "DECAS LS=ULS ACC="});
  ASSERT_EQ(decas_table().count(), 4);
  EXPECT_EQ(trim_right(decas_table()(1).text(DecasRec::kText, 80)), "with a blank");
  // A lower-case txt= is no text: it is compared before upper-casing and then ignored.
  EXPECT_EQ(trim_right(decas_table()(2).text(DecasRec::kText, 80)), "");
  EXPECT_EQ(trim_right(decas_table()(3).text(DecasRec::kText, 80)), "");
  EXPECT_EQ(trim_right(decas_table()(4).text(DecasRec::kText, 80)), "");
  // INI empties the table, anywhere in the line.
  expect_runs({"DECAS LS=ULS INI"});
  EXPECT_EQ(decas_table().count(), 0);
  EXPECT_EQ(stat_counts().decas, 0);
}

}  // namespace
}  // namespace ktr

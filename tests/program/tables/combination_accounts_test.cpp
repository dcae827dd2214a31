// The combination account tables BC, EC and LR over a stand-in OLC-file section: the account
// lines, the passes per version letter and per wave phase, the factor shortening and the sums.
#include <gtest/gtest.h>

#include "program/loadcases/depar.h"
#include "program/loadcases/accounts.h"
#include "program/projectfiles/dec_files.h"
#include "program/tables/combination_accounts.h"
#include "program/tables/olc_account.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/loadcases/eval_fixture.h"

namespace ktr {
namespace {

using lctest::EvalRun;
using tables::bas_text;
using tables::put_factor_group;
using tables::selected_bas;
using tables::wave_title;

// Seven equal fields and a closing one that may differ: the shape of a line on which the eighth
// component alone departs from the others.
std::string rep8(const std::string& a, const std::string& last) {
  std::string s;
  for (int k = 0; k < 7; ++k) s += a;
  return s + last;
}

// OLC rows as in the evaluation tests, and every section of part DOME present but (3, 5).
class Sections : public lctest::Rows {
 public:
  // The return value is made of both indices, so section (3, 4) gives 34. Kind 0 marks (3, 5) as
  // absent: a table over H-sections 4 to 5 then prints section 4 only, with no PART line for 5.
  int section_pfh(std::string_view, int f, int h, std::string_view, OlcSection& sec) override {
    sec.kind = (f == 3 && h == 5) ? 0 : 1;
    sec.f = f;
    sec.h = h;
    return 10 * f + h;
  }
};

// Runs the table entries on the evaluation fixture, but with sections_ as the OLC source.
// sections_ and rows_ are separate objects with forces of their own, so a test has to fill those
// of sections_ for the tables to see them.
class Accounts : public EvalRun {
 protected:
  // The base runs first, so that sections_ is the source that stays in force whatever the base has
  // set up.
  void SetUp() override {
    EvalRun::SetUp();
    set_olc_source(&sections_);
    DEPAR_BLOCK().word(DeparBlock::kIWav) = 1;
  }
  // The DEPAR block and the table requests are global and outlive the fixture; left as they are,
  // they would reach the next test. The base is torn down last, in reverse of SetUp.
  void TearDown() override {
    DEPAR_BLOCK().word(DeparBlock::kIWav) = 0;
    table_requests().ini();
    EvalRun::TearDown();
  }
  // The table of the TABLE line for part DOME, F-section 3, H-sections h1 to h2.
  ktr_test::Captured table(const std::string& line, void (*printer)(int&), int h1 = 4, int h2 = 4) {
    // The order counts: ini drops earlier requests, so the line just read is request 1 and a test
    // can call this repeatedly; TABLE_CUR_SET makes it current before TABLE_CUR() is handed to
    // TABLE_PART_SET; the printer comes last. The printers take int&, hence the variable instead
    // of a literal 1.
    return ktr_test::capture_listing([&] {
      table_requests().ini();
      lctest::statement(line);
      int one = 1;
      TABLE_CUR_SET(one);
      TABLE_PART_SET("DOME", 3, 3, h1, h2, TABLE_CUR());
      printer(one);
    });
  }
  Sections sections_;
};

TEST(AccountTexts, NumbersLettersTitlesAndFactorGroups) {
  TableRequest req;
  req.lc_count = 2;
  req.lc[0].kind = "BAS";
  req.lc[0].letters = "AB";
  req.lc[0].count = 1;
  // A triplet is first, last and step: {101, 105, 2} gives 101, 103, 105, and {9, 8, -1} counts
  // down to 9, 8. The result keeps the order of the request and is not sorted, so 7 follows 105.
  // The OLC entry is expanded like the BAS one.
  req.lc[0].triplets[0] = {101, 105, 2};
  req.lc[1].kind = "OLC";
  req.lc[1].count = 2;
  req.lc[1].triplets[0] = {7, 7, 1};
  req.lc[1].triplets[1] = {9, 8, -1};
  std::vector<int> numbers;
  for (const auto& b : selected_bas(req)) numbers.push_back(b.number);
  EXPECT_EQ(numbers, (std::vector<int>{101, 103, 105, 7, 9, 8}));
  EXPECT_EQ(selected_bas(req)[0].letters, "AB");
  EXPECT_EQ(selected_bas(req)[3].letters, "");

  EXPECT_EQ(bas_text(12, 8, 'B'), "12:B");
  EXPECT_EQ(bas_text(1234567, 7, '\0'), "1234567");
  // Eight digits do not fit the width of 7, so the whole field turns to asterisks and no digits
  // are cut off.
  EXPECT_EQ(bas_text(12345678, 7, '\0'), "*******");
  const std::string t = wave_title("5:A", 90);
  EXPECT_EQ(t, "BAS combination: 5:A     \twave phase:   90");
  EXPECT_EQ(t.size(), 42u);  // the phase in columns 40 to 42

  // 1.3500005 is 5e-7 away from its neighbours and still counts as equal, so one field is printed;
  // 1.351 is 0.001 away and brings out all eight.
  const double same[8] = {1.35, 1.35, 1.35, 1.3500005, 1.35, 1.35, 1.35, 1.35};
  const double apart[8] = {1.35, 1.35, 1.35, 1.351, 1.35, 1.35, 1.35, 1.35};
  plat::Line l;
  put_factor_group(l, same, same);
  EXPECT_EQ(l.str(), "     1.350");
  l.clear();
  put_factor_group(l, apart, apart);
  EXPECT_EQ(l.str(), "     1.350     1.350     1.350     1.351     1.350     1.350     1.350     1.350");
  // The imaginary line follows the shape of the real one.
  l.clear();
  // The last argument decides between one field and eight, the middle one supplies the values.
  // Here the first value of apart stands for the group, and its deviating 1.351 is not shown.
  put_factor_group(l, apart, same);
  EXPECT_EQ(l.str(), "     1.350");
}

TEST_F(Accounts, BcPrintsDefinedCombinationsPerSectionAndLetter) {
  // The 1 beside OLC 9 makes it a wave load case, and with it combination 5, which uses nothing
  // else.
  lctest::set_olc_list({{7, 0}, {9, 1}});
  // Sixteen values per row: eight real components, then eight imaginary ones. With LF=1.35, N1
  // becomes 135 and M1 13.5, printed as 14; with LF=2 they become 200 and 20.
  rows_.forces[7] = {100, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  sections_.forces = rows_.forces;
  combinations({"BASCO ID=1 LF=1.35 OLC=7", "BASCO ID=3 LF=2 OLC=7", "BASCO ID=5 OLC=9"});
  // The request covers more than exists: combination 2 is not defined and H-section 5 is absent.
  // Both are passed over without a line, as the full comparison below shows.
  ktr_test::Captured r = table("TABLE TAB=BC BAS=1-3", TABLE_BC, 4, 5);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  const std::vector<std::string> want = {
      "",
      "",
      "TABLE TAB=BC: BAS factors, forces & moments account (forces and moments incl. factors)",
      "",
      "PART : DOME      FS :    3  HS :    4",
      "",
      "BAS combination: 1",
      "LOAD            FAC         N1      N2     N12      M1      M2     M12      V1      V2",
      "OLC7          1.350        135       0       0      14       0       0       0       0",
      "SUM BAS =                  135       0       0      14       0       0       0       0",
      "",
      "BAS combination: 3",
      "LOAD            FAC         N1      N2     N12      M1      M2     M12      V1      V2",
      "OLC7          2.000        200       0       0      20       0       0       0       0",
      "SUM BAS =                  200       0       0      20       0       0       0       0",
      "",
      "--------------",
  };
  EXPECT_EQ(r.lines, want);

  // A wave combination: nothing without PHA=, one account per phase with it; two letters
  // give two passes.
  r = table("TABLE TAB=BC BAS=5", TABLE_BC);
  // Seven lines are the table heading, the PART line, the blanks and the separator, so no
  // combination block was printed.
  EXPECT_EQ(r.lines.size(), 7u) << ktr_test::joined(r.lines);
  r = table("TABLE TAB=BC PHA=0,90 BAS=5:AB", TABLE_BC);
  std::vector<std::string> titles;
  for (const std::string& l : r.lines)
    if (l.rfind("BAS combination", 0) == 0) titles.push_back(l);
  // The version letter is the outer loop and the phase the inner one: both phases of A come before
  // those of B.
  EXPECT_EQ(titles, (std::vector<std::string>{"BAS combination: 5:A     \twave phase:    0",
                                              "BAS combination: 5:A     \twave phase:   90",
                                              "BAS combination: 5:B     \twave phase:    0",
                                              "BAS combination: 5:B     \twave phase:   90"}));
}

// Without a source both printers give a message and no account. BC closes with its separator,
// while in EC the message itself is the last line; the wording differs too, "created" against
// "printed".
TEST_F(Accounts, NoOlcFileGivesTheMessage) {
  set_olc_source(nullptr);
  ktr_test::Captured r = table("TABLE TAB=BC BAS=1", TABLE_BC);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"TABLE TAB=BC cannot be created because no OLC-file is found", "--------------"}))
      << ktr_test::joined(r.lines);
  r = table("TABLE TAB=EC BAS=1", TABLE_EC);
  EXPECT_EQ(r.lines.back(), "TABLE TAB=EC cannot be printed because no OLC-file is found");
}

TEST_F(Accounts, LrRowsOfWholeNumbersAndZerosForUndefined) {
  lctest::set_olc_list({{1, 0}, {2, 0}});
  // R1 is 2 x 1 + 0.5 x 10 = 7. The second resultant has zeros elsewhere, so R2 to R6 are just
  // doubled, 4 to 12. Combination 2 is undefined and, unlike in BC, still gets a row, filled with
  // zeros.
  combinations({"LORES 1 REAL 1 2 3 4 5 6", "LORES 2 REAL 10 0 0 0 0 0", "BASCO ID=1 LF=2 OLC=1 LF=0.5 OLC=2"});
  ktr_test::Captured r = table("TABLE TAB=LR BAS=1-2", TABLE_LR);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  const std::vector<std::string> want = {
      "",
      "Table: Load Resultants for BAS combinations",
      "  BAS       PHA          R1          R2          R3          R4          R5          R6",
      "1                        7.          4.          6.          8.         10.         12.",
      "2                        0.          0.          0.          0.          0.          0.",
      "",
      "--------------",
  };
  EXPECT_EQ(r.lines, want);
}

TEST(OcTexts, HeadingsAndTheOneOrEightValuesRule) {
  using tables::oc_account_heading;
  // The spacing round the colons changes with the two flags, and the phase field is four or five
  // wide to match, so that both wave headings end in column 42.
  EXPECT_EQ(oc_account_heading(true, true, "7:A", 45), "BAS combination: 7:A     \twave phase :  45");
  EXPECT_EQ(oc_account_heading(false, true, "7", 90), "BAS combination: 7       \twave phase:   90");
  EXPECT_EQ(oc_account_heading(false, true, "7", 90).size(), 42u);
  EXPECT_EQ(oc_account_heading(true, true, "7", 0).size(), 42u);
  EXPECT_EQ(oc_account_heading(true, false, "7:B", 0), "BAS combination: 7:B     ");
  EXPECT_EQ(oc_account_heading(false, false, "7", 0), "BAS combination : 7       ");

  const double same[8] = {1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.35, static_cast<double>(1.3500005f)};
  const double apart[8] = {1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.35, 1.351};
  plat::Line l;
  tables::put_oc_values(l, same, false);
  EXPECT_EQ(l.str(), "        1.350000");
  l.clear();
  tables::put_oc_values(l, apart, false);
  EXPECT_EQ(l.str(), rep8("        1.350000", "        1.351000"));
  l.clear();
  const double small[8] = {0.0005, 0.0005, 0.0005, 0.0005, 0.0005, 0.0005, 0.0005, 0.0005};
  // With the flag set, 0.0005 is written with an exponent and keeps six significant decimals; the
  // field stays 16 wide.
  tables::put_oc_values(l, small, true);
  EXPECT_EQ(l.str(), "    0.500000E-03");
}

TEST_F(Accounts, ForceAccountOfOlcIlcAndBlcLines) {
  lctest::set_olc_list({{7, 0}, {123456, 1}});
  // V2 is -12.6 x 1.35 = -17.01, printed as -17.
  sections_.forces[7] = {100, 0, 0, 0, 0, 0, 0, -12.6f, 0, 0, 0, 0, 0, 0, 0, 0};
  // Only the second half counts for this load case, as its real factors are zero: 10 x -1 = -10
  // for N1. V2 is -0.4 and prints as "-0.", keeping its sign. The six-digit number does not fit
  // and becomes five asterisks.
  sections_.forces[123456] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 30, 40, 50, 60, 70, 0.4f};
  combinations({"INPLC ID=5 N1=10 M2=-3", "BASCO ID=2 LF=2 ILC=5"});
  ktr_test::Captured r = ktr_test::capture_listing([] {
    int level = 1;
    // Has to run before the table: the ILC line with its factor 2 comes from the account of
    // combination 2 and is not among the arguments of TABLE_OC_FM.
    BASCO_ACC(level, 2, 0);
    // Eight factors for each of the two load cases, in list order: 0 to 7 belong to OLC 7, 8 to 15
    // to OLC 123456. br, bi and bu stay zero, and no BLC line appears.
    std::vector<double> re(16, 0.0), im(16, 0.0), br(16, 0.0), bi(16, 0.0);
    std::vector<std::int32_t> u = {1, 1}, bu = {0, 0};
    for (int k = 0; k < 8; ++k) {
      re[static_cast<std::size_t>(k)] = 1.35f;
      im[static_cast<std::size_t>(8 + k)] = -1.0;
    }
    TABLE_OC_FM(re, im, u, br, bi, bu);
  });
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  const std::vector<std::string> want = {
      "",
      "Shell section forces & moments account (forces and moments incl. factors) :",
      "LOAD             N1        N2       N12        M1        M2       M12        V1        V2",
      "OLC7           135.        0.        0.        0.        0.        0.        0.      -17.",
      "OLC*****       -10.      -20.      -30.      -40.      -50.      -60.      -70.       -0.",
      "ILC5            20.        0.        0.        0.       -6.        0.        0.        0.",
      "SUM            145.      -20.      -30.      -40.      -56.      -60.      -70.      -17.",
  };
  // The sum is formed from unrounded values: V2 is -17.01 - 0.4 = -17.41, and N1 is 135 - 10 + 20
  // = 145.
  EXPECT_EQ(r.lines, want);
}

TEST_F(Accounts, BasBlockOfADesignCase) {
  lctest::set_olc_list({{7, 0}});
  sections_.forces[7] = {100, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  combinations({"BASCO ID=1 LF=1.35 OLC=7"});
  DEPR_ARR().assign(1, DeprEntry::blank());
  // The text of the first 16 characters is what the block prints as the name of the combination.
  DEPR_ARR()[0].set_field(0, 16, "BAS1");
  DEPR_ARR()[0].set_int(104, 1);
  DEPR_ARR()[0].set_int(120, 0);
  DEPR_ARR()[0].set_int(144, -1);
  ktr_test::Captured r = ktr_test::capture_listing([] {
    // No TABLE line is read here, so a default request goes with the section.
    TABLE_PART_SET("DOME", 3, 3, 4, 4, TableRequest{});
    // The caller's heading in line 3 is printed with the block.
    mess_buf().set(3, "BAS-account max-UR concrete face 1");
    int one = 1;
    TABLE_BAS(one);
  });
  // Cleared ahead of the assertions, since a failing ASSERT returns at once and would leave the
  // entry in the global array.
  DEPR_ARR().clear();
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  const std::vector<std::string> want = {
      "", "", "BAS-account max-UR concrete face 1",
      "PART : DOME      FS :    3  HS :    4",
      "BAS combination: BAS1               wave phase -1",
      "LOAD           FAC          N1      N2     N12      M1      M2     M12      V1      V2",
      "OLC7          1.350        135       0       0      14       0       0       0       0",
      "SUM BAS =                  135       0       0      14       0       0       0       0",
      "",
      "--------------",
  };
  EXPECT_EQ(r.lines, want);
}

}  // namespace
}  // namespace ktr

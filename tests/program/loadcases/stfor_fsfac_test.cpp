// STFOR and FSFAC: the readers' texts and stops, the prints, and the look-ups' area rules.
#include <gtest/gtest.h>

#include "program/loadcases/fsfac.h"
#include "program/loadcases/stfor.h"
#include "program/common/section_cur.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::expect_stops;
using lctest::run_lines;
using testing::statement;

// Has its own fixture because the common reset does not empty the STFOR and FSFAC tables. The
// helpers put the two look-ups into a form that fits in one expectation: STFOR_RET reads the
// current section, so at() has to come before moments(), while FSFAC_RET gets the section as
// arguments.
class StforFsfac : public ::testing::Test {
 protected:
  // Clearing both before and after keeps the sets out of other tests, since the tables are global
  // and outlive the fixture object.
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    statement("STFOR INI");
    statement("FSFAC INI");
    lctest::reset();
  }
  static void at(const char* part, int f, int h) {
    SectionCurRecord& s = SECTION_CUR();
    s.set_text(SectionCurRecord::kPart, 8, part);
    s.set_i(SectionCurRecord::kFSection, f);
    s.set_i(SectionCurRecord::kHSection, h);
  }
  // Element 0 receives MMAX and element 1 MMIN. The run stops if no set applies, so a call that
  // expects this has to be made inside capture_listing.
  static std::array<float, 2> moments(int id) {
    std::array<float, 2> mm{};
    STFOR_RET(id, mm.data());
    return mm;
  }
  static int fsfac(const char* part, int f, int h) {
    // Starts at -1, a value the look-up is not expected to give, so that a result of 0 (no set
    // applies) is known to have been written by FSFAC_RET.
    int i = -1;
    FSFAC_RET(part, f, h, i);
    return i;
  }
  // As a member it is made before SetUp and removed after TearDown, so the clearing statements
  // also run inside the work folder.
  ktr_test::WorkDir wd;
};

TEST_F(StforFsfac, StforTextsAndPrint) {
  ktr_test::Captured c = run_lines({"STFOR ?", "STFOR ??"});
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"STFOR ID= MMAX= MMIN= PA= FS= HS=", "", " STFOR data statement syntax :",
                " Purpose: define bending moments to be used for calc. of additional",
                "  ID=id      : identification No.  (max=99999)", "   STFOR ID=1  MMAX=200 MMIN=0        PA=DOME FS=1-30 HS=6-9",
                "   ??      : print some HELP text for STFOR data statement"}))
      << ktr_test::joined(c.lines);
  // The decimal comma in MMAX=20,5 is read as a point and prints as 20.500. The second set has no
  // MMIN, so it holds the default -1.0e9, which needs 15 characters with three decimals; the field
  // has 10 and is filled with asterisks.
  c = run_lines({"STFOR ID=1  MMAX=500 MMIN=-100     PA=DOME FS=1-30 HS=1-5", "STFOR ID=2 MMAX=20,5", "STFOR PRI="});
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " Additional forces due to shear, Set No.  1",
                                           "      PA =DOME        : part identity",
                                           "      FS =  1- 30        : F-section range",
                                           "      HS =  1-  5        : H-section range",
                                           "      MMAX =   500.000   : Maximum design bending moment",
                                           "      MMIN =  -100.000   : Minimum design bending moment", "",
                                           " Additional forces due to shear, Set No.  2",
                                           "      PA =        all    : part identity",
                                           "      FS =        all    : F-section range",
                                           "      HS =        all    : H-section range",
                                           "      MMAX =    20.500   : Maximum design bending moment",
                                           "      MMIN =**********   : Minimum design bending moment"}))
      << ktr_test::joined(c.lines);
  // PRI= stores nothing; PRI=id prints that identity only.
  EXPECT_EQ(stfor_count(), 2);
  c = run_lines({"STFOR PRI=2"});
  EXPECT_TRUE(testing::has_line(c, " Additional forces due to shear, Set No.  2"));
  EXPECT_FALSE(testing::has_line(c, " Additional forces due to shear, Set No.  1"));
  EXPECT_EQ(stfor_count(), 2);
  // A line without items stores the defaults.
  run_lines({"STFOR"});
  EXPECT_EQ(stfor_count(), 3);
  EXPECT_EQ(stfor_table()(3).mmax, 1.0e9f);
  EXPECT_EQ(stfor_table()(3).mmin, -1.0e9f);
}

TEST_F(StforFsfac, StforStops) {
  // The reset made before each row leaves STFOR sets alone, hence the STFOR INI in the first row.
  // The other rows stop at a bad item, whatever is stored already.
  expect_stops({
      {{"STFOR INI", "STFOR ID=3 MMAX=10 MMIN=20"},
       {"", " ERROR found in STFOR set :   3", " ***ERROR : MMAX must be grater than or equal to MMIN"}},
      {{"STFOR MMAX=abc"}, {"", " ***ERROR in STFOR data statement syntax for item : MMAX=abc"}},
      {{"STFOR ID=1 FS=x"}, {"", " ***ERROR in STFOR data statement syntax for item : FS=x"}},
      {{"STFOR MM=5"}, {"", " ***ERROR in STFOR data statement syntax for item : MM=5"}},
      {{"STFOR PRI=x"}, {"", " ***ERROR in STFOR data statement syntax for item : PRI=x"}},
  });
  // Equal moments are accepted; the set stored before its check stays.
  ktr_test::Captured c = run_lines({"STFOR ID=1 MMAX=10 MMIN=10"});
  EXPECT_EQ(c.status, -1);
}

// The help's two areas of one identity; a single set for everything; ID below 1 for every
// identity; the later of two applying sets; none applying stops.
TEST_F(StforFsfac, StforLookUp) {
  // With one set in the table neither identity nor area is compared: identity 5 at a section of
  // another name still gets the 77 of ID=1.
  run_lines({"STFOR ID=1 MMAX=77"});
  at("ANY", 99, 99);
  EXPECT_EQ(moments(5)[0], 77.0f);
  statement("STFOR INI");
  // From here on several sets are stored, so identity and area both count. ID=1 may occur twice
  // because the sets differ in their H range, and the WALL set without an ID serves any identity
  // asked for.
  run_lines({"STFOR ID=1  MMAX=500 MMIN=-100     PA=DOME FS=1-30 HS=1-5",
             "STFOR ID=1  MMAX=200 MMIN=0        PA=DOME FS=1-30 HS=6-9", "STFOR MMAX=50 PA=WALL",
             "STFOR ID=2 MMAX=60 PA=WALL FS=3-4"});
  // H-section 7 lies in 6-9 and picks the second set; H-section 2 below lies in 1-5 and picks the
  // first.
  at("DOME", 10, 7);
  EXPECT_EQ(moments(1), (std::array<float, 2>{200, 0}));
  at("DOME", 10, 2);
  EXPECT_EQ(moments(1), (std::array<float, 2>{500, -100}));
  at("WALL", 1, 1);
  EXPECT_EQ(moments(9)[0], 50.0f);
  // At F-section 3 both WALL sets cover the section. Identity 2 fits both and gets the later one,
  // 60; identity 3 fits only the set without an ID and gets 50.
  at("WALL", 3, 1);
  EXPECT_EQ(moments(2)[0], 60.0f);
  EXPECT_EQ(moments(3)[0], 50.0f);
  // F-section 31 is just outside 1-30, no set has ID=4, and the set that takes every identity is
  // limited to WALL, so nothing applies.
  at("DOME", 31, 2);
  ktr_test::Captured c = ktr_test::capture_listing([] { moments(4); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " ***ERROR : cannot find STFOR data (subr. STFOR_RET)",
                                           "   STFOR parameter set No.      4", "   shell section part      DOME",
                                           "   F-section No.               31", "   H-section No.                2"}))
      << ktr_test::joined(c.lines);
}

TEST_F(StforFsfac, FsfacTextsAndPrint) {
  ktr_test::Captured c = run_lines({"FSFAC ?", "FSFAC ??"});
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" FSFAC ID= CCN= CCM= REN= REM= SHN= SHM= SHV= CWN= CWM= ECT= PA= FS= HS=", "",
                " FSFAC data statement syntax", " Purpose : define modification factors for BASCO ... TYP=F loads",
                "   ECT=fac  : EC CRW factor  0.6*SigS/Es-ECT*epsT (Eq 7.9)   [1.0]",
                " Rule : if more than one set is found for a section the last set is used",
                "   ??      : print some HELP text for FSFAC data statement"}))
      << ktr_test::joined(c.lines);
  // PRI= after an ID marks only the set of its own line, so sets 3 and 5 are marked and set 4 is
  // not. Nothing is checked in the listing until FSFAC_PRI prints the marked sets. Factors that
  // were not given print as 1.000.
  run_lines({"FSFAC ID=3 CCN=0,5 ECT=0.6 PA=DOME FS=2-4 PRI=", "FSFAC ID=4 REN=2", "FSFAC ID=5 PRI="});
  c = ktr_test::capture_listing([] { FSFAC_PRI(); });
  EXPECT_FALSE(testing::has_line(c, " FSFAC Loadcase Factors, set No.  4"));
  EXPECT_TRUE(testing::has_line(c, " FSFAC Loadcase Factors, set No.  5"));
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", " FSFAC Loadcase Factors, set No.  3", "      PA =DOME        : part identity",
                "      FS =  2-  4        : F-section range", "      HS =        all    : H-section range",
                "      CCN =     0.500    : membrane force  factor ULS/ALS concrete stress",
                "      CCM =     1.000    : moment          factor ULS/ALS concrete stress",
                "      REN =     1.000    : membrane force  factor ULS/ALS rebar stress",
                "      REM =     1.000    : moment          factor ULS/ALS rebar stress",
                "      SHN =     1.000    : membrane force  factor ULS/ALS shear capasity",
                "      SHM =     1.000    : moment          factor ULS/ALS shear capasity",
                "      SHV =     1.000    : shear           factor ULS/ALS shear capasity",
                "      CWN =     1.000    : membrane strain factor CRW     crackwidths",
                "      CWM =     1.000    : curvature       factor CRW     crackwidths",
                "      ECT =     0.600    : EC Only. Factor temperature strain in Eq 7.9, >=0.6*Es_LE+ECT*Es_FSFAC"}))
      << ktr_test::joined(c.lines);
  // The print marks made while reading: set 3 and set 5; "FSFAC PRI=" before an ID marks all
  // and ignores the rest of its line.
  ASSERT_EQ(fsfac_table().count(), 3);
  EXPECT_EQ(fsfac_table()(1).print, 1);
  EXPECT_EQ(fsfac_table()(2).print, 0);
  EXPECT_EQ(fsfac_table()(3).print, 1);
  // The count stays at 3, so no set 9 was stored, and the mark of set 4 changes from 0 to 1.
  run_lines({"FSFAC PRI= ID=9 CCN=7"});
  ASSERT_EQ(fsfac_table().count(), 3);
  EXPECT_EQ(fsfac_table()(2).print, 1);
}

TEST_F(StforFsfac, FsfacStops) {
  // A full input line of 164 characters: with a blank before each item it is one longer.
  std::string line = "FSFAC ID=1 CCN=0.5";
  while (line.size() + 8 <= 164) line += " PA=PAR" + std::to_string(line.size() % 10);
  while (line.size() < 164) line += "0";
  // The start has 18 characters and each PA= item adds 8, so 18 items give 162 and two zeros fill
  // up to 164. The expected pieces below depend on this exact length.
  ASSERT_EQ(line.size(), 164u);
  // Echoed with a blank in front it is one column wider than the listing: it goes on in the
  // next line, the first piece marked "&" in its last column.
  const std::string echoed = " " + line;
  // The echo has 165 characters: 163 of them and the "&" fill the first line, and the last two,
  // "00", go to the next.
  const std::string shown = echoed.substr(0, 163) + "&", rest = echoed.substr(163);
  // FSFAC sets also survive the reset between rows. Without its FSFAC INI the second row would
  // already stop at its short "FSFAC ID=1" line and echo that instead of the long one. The first
  // row shows that a repeated ID stops even when the new set names a different area.
  expect_stops({
      {{"FSFAC INI", "FSFAC ID=1", "FSFAC ID=1 CCN=0.5 PA=DOME"},
       {"", " ERROR in FSFAC data statement syntax for line: :", " FSFAC ID=1 CCN=0.5 PA=DOME", "", "",
        " FSFAC FSFAC allready defined"}},
      {{"FSFAC INI", "FSFAC ID=1", line}, {"", " ERROR in FSFAC data statement syntax for line: :", shown, rest}},
      {{"FSFAC INI", "FSFAC CCN=-1"}, {"", " ERROR in FSFAC data statement syntax for item :", "CCN=-1"}},
      {{"FSFAC CCN="}, {"", " ERROR in FSFAC data statement syntax for item :", "CCN="}},
      {{"FSFAC XXX=1"}, {"", " ERROR in FSFAC data statement syntax for item :", "XXX=1"}},
      {{"FSFAC FS=a-b"}, {"", " ERROR in FSFAC data statement syntax for item :", "FS=a-b"}},
  });
  // Statements without ID= are not compared with each other.
  EXPECT_EQ(run_lines({"FSFAC CCN=0.5", "FSFAC CCN=0.7"}).status, -1);
}

TEST_F(StforFsfac, FsfacLookUpAndDefaultSet) {
  // An empty table gives 0 and no stop, unlike STFOR_RET.
  EXPECT_EQ(fsfac("DOME", 1, 1), 0);
  // FSFAC_PRI makes the one default set when no FSFAC statement was given.
  ktr_test::capture_listing([] { FSFAC_PRI(); });
  // Printing thus changes the table: the same look-up that gave 0 above gives 1 below.
  ASSERT_EQ(fsfac_table().count(), 1);
  EXPECT_EQ(fsfac_table()(1).ccn, 1.0f);
  EXPECT_EQ(fsfac_table()(1).ect, 1.0f);
  EXPECT_EQ(fsfac("DOME", 1, 1), 1);
  // Removes the default set, so that the WALL set is the only one in the table for the next
  // look-up.
  statement("FSFAC INI");
  run_lines({"FSFAC ID=1 PA=WALL"});
  EXPECT_EQ(fsfac("DOME", 5, 5), 1);   // the only set applies everywhere
  // With more than one set the areas are compared, and set 1 no longer serves DOME.
  run_lines({"FSFAC ID=2 PA=DOME FS=2-4", "FSFAC ID=3 PA=DOME FS=3 HS=1-2", "FSFAC ID=4 HS=5"});
  // Sets 2 and 3 both cover F-section 3 with H-section 1, and the later one wins. F-section 4 is
  // outside set 3, which leaves set 2.
  EXPECT_EQ(fsfac("DOME", 3, 1), 3);
  EXPECT_EQ(fsfac("DOME", 4, 1), 2);
  // F-section 1 is outside 2-4 and H-section 1 is not 5, so no set is left and the result is 0.
  EXPECT_EQ(fsfac("DOME", 1, 1), 0);
  EXPECT_EQ(fsfac("WALL", 1, 7), 1);
  // Set 4 names no part and covers H-section 5 of all parts, so it comes after set 1 and replaces
  // it here, but not at H-section 7.
  EXPECT_EQ(fsfac("WALL", 1, 5), 4);
}

}  // namespace
}  // namespace ktr

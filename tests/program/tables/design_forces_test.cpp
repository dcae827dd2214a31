// The design-case force tables DF, DP and WF and the peak tables PF and PP: rows checked
// against hand-formatted fields, principal values against hand values.
#include <gtest/gtest.h>

#include "design_model_fixture.h"
#include "program/tables/design_forces.h"
#include "program/tables/peak_forces.h"
#include "program/loadcases/fsfac.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace {

using namespace ktr;
using namespace ktr::tables;
using tables_test::pad;
using tables_test::rep;

// Printed as it stands below the titles of DF, WF and PP; PF puts a tab in front of it.
const std::string kWater = "Effect of water pressure in cracks (N,M) and/or haunches (V) included";

// The case mask the printers take: one char per design case, in the order of Model::cases, nonzero
// for a selected case.
std::vector<char> all(int n) { return std::vector<char>(static_cast<std::size_t>(n), 1); }

// Both ends are included, so f1 = f2 means a single F-section; a first index above the last gives
// an empty range.
SectionRange range(const std::string& part, int f1, int f2, int h1, int h2) {
  SectionRange r;
  r.part = part;
  r.f_from = f1;
  r.f_to = f2;
  r.h_from = h1;
  r.h_to = h2;
  return r;
}

// A suite of its own for the tests that need a model: GoogleTest does not allow TEST and TEST_F
// under one suite name, so the plain row tests use other names.
class ForceTables : public tables_test::DesignModelTest {};

// ---------------------------------------------------------------------------------------
// Row fields.

TEST(ForceRows, DfRoundsHalvesAwayAndKeepsThreeDecimals) {
  // 0.4999 separates the two formats: it prints as 0 without decimals and as 0.500 with three.
  const float v[8] = {-1234.5678f, 2.5f, -2.5f, 0.4999f, 0, 0, 0, 0};
  CaseTexts c{"OLC7     ", "  * ", "ULS ", -1};
  plat::Line l;
  // The last argument is the number of decimals. With 0 the forces take nine columns and have no
  // point, with 3 they take twelve. The key arrives padded on the right and is set to the right of
  // its field.
  df_row(l, "WALL    ", 1, 2, c, v, 0);
  EXPECT_EQ(l.str(), "WALL    " "    1" "    2" "  " "     OLC7" "  * " " ULS" "    -1235" "        3" "       -3" +
                         rep("        0", 5));
  df_row(l, "WALL    ", 1, 2, c, v, 3);
  EXPECT_EQ(l.str(), "WALL    " "    1" "    2" "  " "     OLC7" "  * " " ULS" "   -1234.568" "       2.500" "      -2.500" +
                         std::string("       0.500") + rep("       0.000", 4));
  // A value wider than its field prints asterisks.
  const float big[8] = {1.0e9f, -1.0e8f, 1.0e20f, 0, 0, 0, 0, 0};
  df_row(l, "WALL    ", 1, 2, c, big, 0);
  // The forces start at 37, after part 8, FS 5, HS 5, two blanks, key 9, phase 4 and limit state
  // 4.
  EXPECT_EQ(l.str().substr(37, 27), "*********" "*********" "*********");
}

TEST(ForceRows, WfKeyLeftLimitThreeLettersWholeNumbersWithPoint) {
  const float v[8] = {-1234.5678f, 2.5f, 0, 0, 0, 0, 0, 0};
  CaseTexts c{"OLC7     ", "  30", "ULS ", 30};
  plat::Line l;
  // Differs from the DF row in several ways: no part column, indices four wide, the key left as it
  // is padded, the limit state cut to three letters, and a point kept after whole numbers.
  wf_row(l, 3, 12, c, v, 0);
  EXPECT_EQ(l.str(), "   3" "  12" "  " "OLC7     " "  30" "  " "ULS" "   -1235." "       3." + rep("       0.", 6));
}

TEST(ForceRows, PrincipalValuesByHand) {
  // Inputs first, then the expected values. The normal force pair is the mean plus and minus the
  // radius: for 100 and -50 that is 25 +/- 75. The shear pair gives a length and a signed angle: 3
  // and 4 make 5 at 53.13 degrees, while (0, -3) points to -90.
  struct Row {
    float n1, n2, n12, v1, v2;
    float nmax, nmin, alpha_n, vmax, alpha_v;
  };
  const Row rows[] = {
      {100, -50, 0, 0, -3, 100, -50, 0, 3, -90},
      {-50, 100, 0, 3, 4, 100, -50, 90, 5, 53.130102f},
      // Both differences at most 0.001: no direction, the right angle taken as the maximum.
      {10, 10, 0.0005f, -2, 0, 10, 10, 90, 2, 180},
      // Pure shear: 45 degrees.
      {0, 0, 20, 0, 0, 20, -20, 45, 0, 0},
  };
  for (const Row& r : rows) {
    // The same three numbers serve as N and as M, so both halves of the result can be checked
    // against one set of expected values.
    const float v[8] = {r.n1, r.n2, r.n12, r.n1, r.n2, r.n12, r.v1, r.v2};
    float p[8];
    principal_forces(v, p);
    SCOPED_TRACE(::testing::Message() << r.n1 << " " << r.n2 << " " << r.n12);
    // The result order is Nmax, Nmin, Mmax, Mmin, Vmax, then the angles of N, M and V, which is
    // why the index jumps from 1 to 5.
    EXPECT_NEAR(p[0], r.nmax, 1e-3);
    EXPECT_NEAR(p[1], r.nmin, 1e-3);
    EXPECT_NEAR(p[5], r.alpha_n, 1e-3);
    EXPECT_NEAR(p[2], r.nmax, 1e-3);
    EXPECT_NEAR(p[3], r.nmin, 1e-3);
    EXPECT_NEAR(p[6], r.alpha_n, 1e-3);
    EXPECT_NEAR(p[4], r.vmax, 1e-4);
    EXPECT_NEAR(p[7], r.alpha_v, 1e-3);
  }
}

TEST(ForceRows, DpRowAnglesInTwoDecimals) {
  // All moments are zero, so the moment angle is the 90 degrees given when there is no direction.
  // The angles keep two decimals in twelve columns even though the forces are asked for with none.
  const float v[8] = {-50, 100, 0, 0, 0, 0, 0, -3};
  float p[8];
  principal_forces(v, p);
  CaseTexts c{"BAS1     ", "  * ", "SLS ", -1};
  plat::Line l;
  dp_row(l, "WALL    ", 1, 1, c, p, 0);
  EXPECT_EQ(l.str(), "WALL    " "    1" "    1" "  " "     BAS1" "  * " " SLS" "      100" "      -50" "        0" "        0"
                     "        3" "       90.00" "       90.00" "      -90.00");
}

// ---------------------------------------------------------------------------------------
// Whole tables on a small design model.

TEST_F(ForceTables, DfListsEverySectionAndCaseInOrderDpAndWfFilterSections) {
  tables_test::Model m;
  m.nf = 2;
  m.nh = 2;
  // The two kinds of gap are treated differently: DF leaves out the hole (1, 2) but lists the
  // undesigned section (2, 1), whereas WF and DP leave out both.
  m.holes = {{1, 2}};
  m.not_designed = {{2, 1}};
  m.cases = {{"BAS1", "ULS", -1}, {"OLC7", "SLS", 30}};
  // k from 0 to 7 is the force component and from 8 to 15 the water effect on the same component.
  // N1 names its own section and case: for section (1, 1) and case 0 it is 110, and with the
  // effect 110.5, printed as 111.
  m.value = [](int f, int h, int c, int k) {
    if (k == 0) return static_cast<float>(100 * f + 10 * h + c);  // N1
    if (k == 8) return 0.5f;                                       // effect on N1
    return 0.0f;
  };
  make(m);
  auto out = printed([&] { print_design_forces(ForceTable::DF, range("WALL", 1, 2, 1, 2), 0, all(2)); });
  ASSERT_EQ(out.status, -1) << ktr_test::joined(out.lines);
  const std::string zeros = rep("        0", 7);
  const std::vector<std::string> want = {
      "",
      "TABLE TAB=DF : shell section design forces/moments, part = WALL",
      kWater,
      "PART       FS   HS    LOAD-ID PHA LIM       N1       N2      N12       M1       M2      M12       V1       V2",
      "WALL        1    1       BAS1  *  ULS      111" + zeros,
      "WALL        1    1       OLC7  30 SLS      112" + zeros,
      "WALL        2    1       BAS1  *  ULS      211" + zeros,
      "WALL        2    1       OLC7  30 SLS      212" + zeros,
      "WALL        2    2       BAS1  *  ULS      221" + zeros,
      "WALL        2    2       OLC7  30 SLS      222" + zeros,
      "",
      "--------------",
  };
  EXPECT_EQ(out.lines, want);

  // WF prints the water effect alone, so N1 is 0.500 in both rows whatever the section's force is.
  // The mask keeps only OLC7.
  out = printed([&] { print_design_forces(ForceTable::WF, range("WALL", 1, 2, 1, 2), 3, {0, 1}); });
  const std::vector<std::string> wf = {
      "",
      "TABLE TAB=WF : shell section design Wp-forces/moments, part = WALL",
      "  FS  HS  LOAD-ID   PHA  LIM          N1          N2         N12          M1          M2         M12          V1          V2",
      "   1   1  OLC7       30  SLS       0.500" + rep("       0.000", 7),
      "   2   2  OLC7       30  SLS       0.500" + rep("       0.000", 7),
      "",
      "--------------",
  };
  EXPECT_EQ(out.lines, wf);

  out = printed([&] { print_design_forces(ForceTable::DP, range("WALL", 2, 2, 1, 2), 0, {1, 0}); });
  // Four heading lines, one row, a blank and the separator: of the two sections in the range only
  // (2, 2) is designed, and the mask leaves it one case.
  ASSERT_EQ(out.lines.size(), 7u) << ktr_test::joined(out.lines);
  EXPECT_EQ(out.lines[1], "TABLE TAB=DP : shell section design principal forces/moments, part = WALL");
  EXPECT_EQ(out.lines[3], "PART       FS   HS    LOAD-ID PHA LIM     Nmax     Nmin     Mmax     Mmin     Vmax      alphaN      alphaM      alphaV");
  EXPECT_EQ(out.lines[4].substr(0, 46), "WALL        2    2       BAS1  *  ULS      221");
}

TEST_F(ForceTables, EmptyRangePrintsHeadingAndSeparatorOnly) {
  tables_test::Model m;
  m.cases = {{"BAS1", "ULS", -1}};
  make(m);
  // F-sections 3 to 2 hold nothing, yet the heading is complete, and its columns are already
  // widened for three decimals.
  auto out = printed([&] { print_design_forces(ForceTable::DF, range("WALL", 3, 2, 1, 1), 3, all(1)); });
  const std::vector<std::string> want = {
      "",
      "TABLE TAB=DF : shell section design forces/moments, part = WALL",
      kWater,
      "PART       FS   HS    LOAD-ID PHA LIM          N1          N2         N12          M1          M2         M12          V1          V2",
      "",
      "--------------",
  };
  EXPECT_EQ(out.lines, want);
}

// ---------------------------------------------------------------------------------------
// Peaks.

TEST(PeakEntries, StrictComparisonKeepsTheFirstCaseAndOneCaseCanHoldBothPeaks) {
  // Two entries per component, maximum then minimum: component k sits at 2k and 2k + 1, so 12 is
  // the V1 maximum. An entry carries all eight forces of the case that set it, not just the peak.
  std::array<PeakEntry, 16> e;
  pf_reset(e);
  const float a[8] = {5, 1, 0, 0, 0, 0, 0, 0};
  const float b[8] = {5, 2, 0, 0, 0, 0, 0, 0};
  pf_update(e, a, CaseTexts{"BAS1     ", "  * ", "ULS ", -1});
  // N1 is 5 in both cases and a tie does not replace the holder. N2 rises from 1 to 2, so only its
  // maximum moves to BAS2.
  pf_update(e, b, CaseTexts{"BAS2     ", "  * ", "ULS ", -1});
  EXPECT_EQ(e[0].key.view(), "BAS1");  // N1_Max: the tie stays with BAS1
  EXPECT_EQ(e[1].key.view(), "BAS1");  // N1_Min
  EXPECT_EQ(e[2].key.view(), "BAS2");  // N2_Max
  EXPECT_EQ(e[2].v[1], 2.0f);
  EXPECT_EQ(e[3].key.view(), "BAS1");  // N2_Min
  EXPECT_EQ(e[12].v[6], 0.0f);         // V1_Max holds the forces of its case
}

TEST(PeakEntries, PrincipalPeaksWithTheirDirections) {
  std::array<PeakEntry, 5> e;
  pp_reset(e);
  // N1 = N2 without N12 has no preferred direction, so both peaks are 50 and their angles are set
  // at right angles, 90 and 0. For shear, principal_forces keeps the sign of V1 in the angle; here
  // -3 and 4 give the angle of 3 and 4.
  const float a[8] = {50, 50, 0, 0, 0, 0, -3, 4};
  pp_update(e, a, CaseTexts{"OLC1     ", "  * ", "ULS ", -1});
  EXPECT_EQ(e[0].v[0], 50.0f);
  EXPECT_NEAR(e[0].angle, 90.0f, 1e-4);
  EXPECT_EQ(e[1].v[0], 50.0f);
  EXPECT_NEAR(e[1].angle, 0.0f, 1e-4);
  EXPECT_NEAR(e[4].v[0], 5.0f, 1e-6);
  EXPECT_NEAR(e[4].angle, 53.1301f, 1e-3);  // the sign of V1 is left out
  EXPECT_EQ(e[2].key.view(), "OLC1");       // Mmax 0 beats the start value
}

TEST_F(ForceTables, PfWithoutSelectedCasePrintsStartValuesAndAsterisks) {
  tables_test::Model m;
  m.cases = {{"BAS1", "ULS", -1}};
  make(m);
  // The mask selects no case, so nothing replaces the start values of -1000000 for maxima and
  // 1000000 for minima, and all 16 rows are still printed.
  auto out = printed([&] { print_peak_forces(PeakTable::PF, range("WALL", 1, 1, 1, 1), 3, {0}); });
  ASSERT_EQ(out.lines.size(), 4u + 16u + 2u) << ktr_test::joined(out.lines);
  EXPECT_EQ(out.lines[1], "TABLE TAB=PF : peak shell section design forces/moments for part : WALL");
  EXPECT_EQ(out.lines[2], "\t" + kWater);
  EXPECT_EQ(out.lines[3],
            "  FS   HS  THIC       XC       YC       ZC  LOAD-ID   PHA  LIM COM             N1         N2        N12         M1"
            "         M2        M12         V1         V2");
  // The blanks stand for the missing case: key 9, phase 4, two blanks, limit state 3 and one
  // blank.
  const std::string lead = "   1    1 0.500    1.000    1.000   -2.250  " + std::string(9 + 4 + 2 + 3 + 1, ' ');
  // With three decimals -1000000.000 takes 12 characters and overflows the 11 of the field, while
  // the positive start value just fits. Without decimals the field is nine wide and both fit.
  EXPECT_EQ(out.lines[4], lead + "N1_Max " + rep("***********", 8));
  EXPECT_EQ(out.lines[5], lead + "N1_Min " + rep("1000000.000", 8));
  EXPECT_EQ(out.lines[19], lead + "V2_Min " + rep("1000000.000", 8));
  EXPECT_EQ(out.lines[21], "--------------");

  out = printed([&] { print_peak_forces(PeakTable::PF, range("WALL", 1, 1, 1, 1), 0, {0}); });
  EXPECT_EQ(out.lines[4], lead + "N1_Max " + rep("-1000000.", 8));
  EXPECT_EQ(out.lines[5], lead + "N1_Min " + rep(" 1000000.", 8));
}

TEST_F(ForceTables, PfAndPpRowsOfSelectedCases) {
  tables_test::Model m;
  m.cases = {{"BAS1", "ULS", -1}, {"BAS2", "ULS", -1}, {"OLC3", "SLS", 15}};
  // BAS1 and BAS2 tie at N1 = 40, so the maximum stays with BAS1; OLC3 holds the minimum of -10.
  m.value = [](int, int, int c, int k) {
    const float n1[3] = {40, 40, -10};
    if (k == 0) return n1[c];
    if (k == 1) return 40.0f;
    if (k == 6) return c == 2 ? -3.0f : 0.0f;
    if (k == 7) return c == 2 ? 4.0f : 0.0f;
    // The effect lifts N2 of OLC3 from 40 to 50. Without it all three cases would tie and the N2
    // maximum would stay with BAS1, so the row shows that peaks are sought after the effect is
    // added.
    if (k == 8 + 1) return c == 2 ? 10.0f : 0.0f;  // effect on N2 of OLC3
    return 0.0f;
  };
  make(m);
  auto out = printed([&] { print_peak_forces(PeakTable::PF, range("WALL", 1, 1, 1, 1), 0, all(3)); });
  ASSERT_EQ(out.lines.size(), 22u) << ktr_test::joined(out.lines);
  const std::string lead = "   1    1 0.500    1.000    1.000   -2.250  ";
  EXPECT_EQ(out.lines[4], lead + "BAS1       *   ULS N1_Max       40.      40." + rep("       0.", 6));
  EXPECT_EQ(out.lines[5], lead + "OLC3       15  SLS N1_Min      -10.      50." + rep("       0.", 4) + "      -3.       4.");
  EXPECT_EQ(out.lines[6], lead + "OLC3       15  SLS N2_Max      -10.      50." + rep("       0.", 4) + "      -3.       4.");

  // BAS2 is masked out. OLC3 with N1 = -10 and N2 = 50 gives both N peaks, the larger one along
  // direction 2, hence 90 degrees. The moments are zero in both cases, so the first one, BAS1,
  // keeps those rows.
  out = printed([&] { print_peak_forces(PeakTable::PP, range("WALL", 1, 1, 1, 1), 0, {1, 0, 1}); });
  const std::vector<std::string> want = {
      "",
      "TABLE TAB=PP : peak principal design forces/moments for part : WALL",
      kWater,
      "COMP  FS  HS    LOAD-ID    PHA  LIM         PEAK     ANGLE",
      "",
      "Nmax   1   1    OLC3        15  SLS          50.    90.000",
      "Nmin   1   1    OLC3        15  SLS         -10.     0.000",
      "Mmax   1   1    BAS1        *   ULS           0.    90.000",
      "Mmin   1   1    BAS1        *   ULS           0.     0.000",
      "Vmax   1   1    OLC3        15  SLS           5.    53.130",
      "",
      "",
      "--------------",
  };
  EXPECT_EQ(out.lines, want);
}

}  // namespace

namespace {

using namespace ktr;

// Stores a request the way an input line does: LINE_SPLIT fills the items and their count, which
// TABLE_DMA then needs.
void table_line(const std::string& line) {
  Items it;
  int n = 0;
  LINE_SPLIT(line, it, n);
  TABLE_DMA(n, it, ITEM_LEN);
}

// For tests that go through the TABLE line and the table entry points, where the request takes the
// place of a hand-made mask and range.
class ForceTableEntries : public tables_test::DesignModelTest {};

TEST_F(ForceTableEntries, RequestSelectsLimitStateLoadCasesAndPhases) {
  tables_test::Model m;
  // Each case tests one filter. LS=ULS drops the SLS case, BAS=1-3 drops BAS4 and OLC2 but keeps
  // BAS3A, whose number is 3 in spite of the letter. PHA=0-45-15 means 0, 15, 30 and 45, so phase
  // 30 stays and 60 goes; cases with phase -1 are not touched by it.
  m.cases = {{"BAS1", "ULS", -1}, {"BAS2", "SLS", -1}, {"BAS3A", "ULS", -1}, {"BAS4", "ULS", -1},
             {"OLC2", "ULS", -1}, {"BAS2", "ULS", 30}, {"BAS2", "ULS", 60}};
  // N1 is the position of the case counted from 1, so the expected 1, 3 and 6 tell the two BAS2
  // ULS cases and the SLS one apart.
  m.value = [](int, int, int c, int k) { return k == 0 ? static_cast<float>(c + 1) : 0.0f; };
  make(m);
  auto out = printed([&] {
    table_requests().ini();
    table_line("TABLE TAB=DF LS=ULS BAS=1-3 PHA=0-45-15");
    int one = 1;
    TABLE_CUR_SET(one);
    TABLE_PART_SET("WALL", 1, 1, 1, 1, TABLE_CUR());
    TABLE_DF(one);
  });
  ASSERT_EQ(out.status, -1) << ktr_test::joined(out.lines);
  std::vector<std::string> keys;
  for (const std::string& l : out.lines)
    if (l.rfind("WALL", 0) == 0) keys.push_back(l.substr(20, 17) + l.substr(37, 9));
  const std::vector<std::string> want = {"     BAS1  *  ULS        1", "    BAS3A  *  ULS        3",
                                         "     BAS2  30 ULS        6"};
  EXPECT_EQ(keys, want);
}

TEST_F(ForceTableEntries, FsfacNoteWhenFsfacRecordsExist) {
  tables_test::Model m;
  m.cases = {{"BAS1", "ULS", -1}};
  make(m);
  auto out = printed([&] {
    table_requests().ini();
    Items it;
    int n = 0;
    LINE_SPLIT("FSFAC ID=1", it, n);
    // One stored FSFAC record is enough to bring out the note; the request itself does not mention
    // FSFAC.
    FSFAC_DMA(n, it, ITEM_LEN);
    table_line("TABLE TAB=PP");
    int one = 1;
    TABLE_CUR_SET(one);
    TABLE_PART_SET("WALL", 1, 1, 1, 1, TABLE_CUR());
    TABLE_PP(one);
  });
  ASSERT_GE(out.lines.size(), 5u) << ktr_test::joined(out.lines);
  // Counted from the end: the column heading, a blank, five peak rows, two blanks and the
  // separator make ten lines, so the note stands directly above the column heading.
  EXPECT_EQ(out.lines[out.lines.size() - 11], "FSFAC forces/moments are not included") << ktr_test::joined(out.lines);
}

}  // namespace

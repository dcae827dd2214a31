// The material statements read through the dispatch: stored values, continuation lines,
// range and syntax errors, selection per section and the printed data.
#include <gtest/gtest.h>

#include "program/materials/concrete.h"
#include "program/common/part_tab.h"
#include "program/run/run_state.h"
#include "tests/program/materials/law_checks.h"
#include "tests/program/materials/mat_fixture.h"

namespace ktr {
namespace {

using testing::has_line;
using testing::has_text;
using testing::MatRun;
using testing::near_rel;
using testing::run_lines;
using testing::set_section;

// One refused input: the statements to run, the last of which is the one under test, and the
// listing text expected from the stop. Earlier lines in a case only prepare stored sets for the
// last one.
struct ErrorCase {
  std::vector<std::string> lines;
  std::vector<std::string> want;  // listing lines, in this order
};

// Runs each case from emptied tables and requires exit status 1; a run without a stop gives -1 and
// fails here. Because it resets the tables and puts the design code back to NS3473, a test has to
// check its own stored sets before calling this, and set them up again afterwards if it needs
// them.
void expect_stops(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    testing::reset_materials();
    // The last line names the case in a failure message, since that is the line meant to be
    // refused.
    SCOPED_TRACE(c.lines.back());
    ktr_test::Captured r = run_lines(c.lines);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
}

using LareaRun = MatRun;

// Areas are records, not unique identities: ID=2 is stored twice and covers both H ranges. Section
// F 35, H 21 lies in the first record (ID 1) and in the third (ID 2), and the expected 2 shows
// that the last fitting record wins. H 10 lies in none of them and gives 0.
TEST_F(LareaRun, HelpExampleAreas) {
  ASSERT_EQ(run_lines({"LAREA ID=1 PA=SW1 FS=33-38 HS=20-22", "LAREA ID=2 PA=SW1 FS=33-38 HS=1-6",
                       "LAREA ID=2 PA=SW1 FS=33-38 HS=20-22"})
                .status,
            -1);
  // Starts at a value no lookup here should return. The same variable is reused below, so the 0
  // expected after a 2 also proves that a miss writes its result and does not leave the old one.
  int id = -1;
  LAREA_RET("SW1", 35, 21, id);
  EXPECT_EQ(id, 2);
  LAREA_RET("SW1", 35, 3, id);
  EXPECT_EQ(id, 2);
  LAREA_RET("SW1", 35, 10, id);
  EXPECT_EQ(id, 0);
  LAREA_RET("SW2", 35, 21, id);
  EXPECT_EQ(id, 0);
  // A later catch-all record with identity 0 hides the areas.
  run_lines({"LAREA ID=0"});
  LAREA_RET("SW1", 35, 21, id);
  EXPECT_EQ(id, 0);
  // A single section number is stored as both ends of the range, so FS=7 means 7 to 7 and the word
  // after FS is 7 as well.
  run_lines({"LAREA ID=7 FS=7"});
  EXPECT_EQ(larea_table().last().word_i(LareaRec::FS + 1), 7);
  EXPECT_EQ(larea_table().capacity(), 16);
  expect_stops({{{"LAREA ID=1 XX=3"}, {" ***ERROR in LAREA data statement syntax for item :", "XX=3"}},
                {{"LAREA FS="}, {" ***ERROR in LAREA data statement syntax for item :", "FS="}}});
}

// Uses no fixture, so it fills the shared part table itself and empties it at the end; parts left
// behind would change what later tests see.
TEST(PartRange, ClampsToThePart) {
  std::vector<PartRecord>& parts = PART_TAB();
  parts.clear();
  PartRecord a, b;
  a.set_text(PartRecord::kName, 8, "DOME");
  a.set_i(PartRecord::kFFrom, 1);
  a.set_i(PartRecord::kFTo, 40);
  a.set_i(PartRecord::kHFrom, 1);
  a.set_i(PartRecord::kHTo, 16);
  b = a;
  b.set_text(PartRecord::kName, 8, "SHAFT");
  parts = {a, b};
  // Zero section numbers stand for "not given" and are replaced by the part's own limits, 1 and
  // 40. The H range 3 to 9 already lies inside 1 to 16 and must come back unchanged.
  int f1 = 0, f2 = 0, h1 = 3, h2 = 9;
  PART_RANGE("DOME", f1, f2, h1, h2);
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(f2, 40);
  EXPECT_EQ(h1, 3);
  EXPECT_EQ(h2, 9);
  f1 = 5, f2 = 500;
  PART_RANGE("DOME", f1, f2, h1, h2);
  EXPECT_EQ(f1, 5);
  EXPECT_EQ(f2, 40);
  // Only the upper end is cut to the part. A range wholly above it, 50 to 60, becomes 50 to 40,
  // with from greater than to, so a loop over it runs zero times; the start must not be pulled
  // down to 40, which would select a section nobody asked for.
  f1 = 50, f2 = 60;
  PART_RANGE("DOME", f1, f2, h1, h2);
  EXPECT_EQ(f1, 50);
  EXPECT_EQ(f2, 40);
  // With two parts in the table an unknown name matches neither, and the numbers pass through as
  // given.
  f1 = 5, f2 = 500;
  PART_RANGE("NONE", f1, f2, h1, h2);
  EXPECT_EQ(f2, 500);
  parts = {a};  // one part: used whatever the name
  // f2 is still 500 from the call above, so the 40 expected next comes from the single remaining
  // part.
  PART_RANGE("NONE", f1, f2, h1, h2);
  EXPECT_EQ(f2, 40);
  parts.clear();
}

using CmpnsRun = MatRun;

// Four statements leave three sets. The lower-case line repeats the number of the last set, so it
// starts from a copy of set 2 and is stored as a third set. The line with PRI=TAB stores nothing,
// although it also gives an ID and a grade; it only raises the print flag to 2.
TEST_F(CmpnsRun, StoresContinuesAndSelects) {
  ktr_test::Captured r = run_lines({"CMPNS ID=1 GR=B45", "CMPNS ID=2 GR=B35 PA=DOME",
                                    "cmpns id=2 fcn=28000", "CMPNS ID=5 GR=B45 PRI=TAB"});
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  ASSERT_EQ(cmpns_table().count(), 3);
  EXPECT_EQ(cmpns_print_flag(), 2);
  // set() takes the position in the table, not the ID: position 3 holds the continued set, whose
  // ID is 2.
  const CmpnsRec& c = cmpns_table().set(3);
  EXPECT_EQ(c.word_i(CmpnsRec::ID), 2);
  EXPECT_EQ(c.text(CmpnsRec::PA, 8), "DOME    ");
  // The new strength also renews the modulus: 28000 kPa is 28 MPa, and 1.0e7 * 28^0.3 is about
  // 2.717e7 kPa. The part name and the ultimate strain are those carried over from set 2.
  EXPECT_TRUE(near_rel(c.word_f(CmpnsRec::ECN), 1.0e7 * std::pow(28.0, 0.3)));
  EXPECT_TRUE(near_rel(c.word_f(CmpnsRec::EPU), cmpns_table().set(2).word_f(CmpnsRec::EPU)));
  // Starts at a value other than 0 so that the check below proves CONCR_CHE wrote the status.
  int status = 5;
  set_section("DOME", 3, 4);
  CONCR_CHE(status);
  EXPECT_EQ(status, 0);
  // All three sets fit part DOME, since set 1 names no part, and the last fitting one is taken.
  // For WALL only set 1 is left.
  EXPECT_EQ(SECTION_CUR().concrete_set(), 3);
  set_section("WALL", 3, 4);
  CONCR_CHE(status);
  EXPECT_EQ(SECTION_CUR().concrete_set(), 1);
  // Another code leaves status and index alone.
  set_D_COD(design_code_of_word(4));
  status = 7;
  CONCR_CHE(status);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(SECTION_CUR().concrete_set(), 1);
}

// A density makes the set lightweight (LAW 2). LA=2 is stored although no LAREA defines that area,
// because the reference is checked when a section selects its set and not when the line is read. A
// strain limit given as positive is stored negative.
TEST_F(CmpnsRun, LightweightAndWarning) {
  // The warning counter belongs to the whole run, so the test compares with its value beforehand:
  // the two lines together must add exactly one.
  const int warnings = run_info().warnings;
  ktr_test::Captured r = run_lines({"CMPNS ID=3 GR=B45 RH=1500 LA=2", "CMPNS ID=4 GR=B45 EPO=0.0022"});
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  EXPECT_EQ(cmpns_table().set(1).word_i(CmpnsRec::LAW), 2);
  EXPECT_EQ(cmpns_table().set(1).word_i(CmpnsRec::LA), 2);
  EXPECT_FLOAT_EQ(cmpns_table().set(2).word_f(CmpnsRec::EPO), -0.0022f);
  EXPECT_EQ(run_info().warnings, warnings + 1);
  EXPECT_TRUE(has_line(r, " Warning: strain limit eps-o is given as input"));
}

// Covers grade and density limits, checks on the finished set, and items that do not read. The
// order of items matters: GR=B45 RH=1500 is accepted in the test above, while RH=1500 GR=B45
// stops, as the density is judged against the strength known at that point. Messages show strains
// with their stored negative sign, so EPU=0.001 is reported as -0.001000 and fails against Epo
// -0.002037.
TEST_F(CmpnsRun, Errors) {
  expect_stops({
      {{"CMPNS GR=B9"},
       {" ***ERROR in CMPNS data statement, item : GR=B9", "    concrete strength out of range",
        "    legal range is 10-95"}},
      {{"CMPNS RH=1500 GR=B45"},
       {"    lightweight concrete strength out of range", "    legal range is 12-75"}},
      {{"CMPNS GR=B45 RH=1100"}, {"    lightweight concrete density out of range"}},
      {{"CMPNS FCN=30000"}, {" ***ERROR found in CMPNS set :   1", " CSD is out of range :      0.000"}},
      {{"CMPNS GR=B45 EPU=0.001"},
       {" Epu is out of range      :  -0.001000", " must be <= Epo           :  -0.002037"}},
      {{"CMPNS GR=B45 MFU=0"}, {" MFU is out of range      :      0.000", " must be > 0"}},
      {{"CMPNS GR=B45 AGS=0.01"}, {" ***ERROR in CMPNS data statement syntax for item :", "AGS=0.01"}},
      {{"CMPNS GR=B45 STP=1-2"}, {" ***ERROR in CMPNS data statement syntax for item :", "STP=1-2"}},
      {{"CMPNS GR=B45 FTK=-3"}, {" ***ERROR in CMPNS data statement syntax for item :", "FTK=-3"}},
      {{"CMPNS GR=BXY"}, {" ***ERROR in CMPNS data statement syntax for item :", "GR=BXY"}},
      // A set number below 1 was stored as the set's count (set 1): refused, as in the other
      // concrete statements that read ID= the same way.
      {{"CMPNS ID=0 GR=B45"}, {" ***ERROR in CMPNS data statement syntax for item :", "ID=0"}},
      {{"CMPNS ID=-1 GR=B45"}, {" ***ERROR in CMPNS data statement syntax for item :", "ID=-1"}},
      {{"CMPEC ID=0 GR=B35"}, {" ***ERROR in CMPEC data statement, item : ID=0"}},
      {{"CMPNS ID=1 GR=B45 FS=1-10--3"}, {" ***ERROR in CMPNS data statement syntax for item :", "FS=1-10--3"}},
  });
}

// Reading the set succeeds and the stop comes only on selection. The LAREA line may therefore
// follow the statement that refers to it, as long as it is read before a section needs the set;
// the same call then passes.
TEST_F(CmpnsRun, AreaThatNoLareaDefinesStops) {
  ASSERT_EQ(run_lines({"CMPNS ID=1 GR=B45 LA=5"}).status, -1);
  set_section("DOME", 1, 1);
  int status = 0;
  ktr_test::Captured r = ktr_test::capture_listing([&] { CONCR_CHE(status); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_text(r, "CMPNS set No. 1 (ID=1) refers to location area LA=5")) << ktr_test::joined(r.lines);
  run_lines({"LAREA ID=5 PA=DOME"});
  r = ktr_test::capture_listing([&] { CONCR_CHE(status); });
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(SECTION_CUR().concrete_set(), 1);
}

// The print request is a statement of its own because a line holding PRI= does not store its set.
// Location items that were not given print as "all".
TEST_F(CmpnsRun, DataSheetAndTable) {
  ASSERT_EQ(run_lines({"CMPNS ID=1 GR=B45 PA=DOME FS=1-48", "CMPNS PRI=TAB"}).status, -1);
  ktr_test::Captured r = ktr_test::capture_listing([] { CONCR_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(
      r.lines,
      {" NS3473: Concrete material property set No.  1 : B45 , Normal weight concrete in kPa units)",
       "      PA =   DOME        : part identity",
       "      FS =  1- 48        : F-section range",
       "      HS =        all    : H-section range",
       "      FCN = 34300.000    : in situ compression strength",
       "      ECN = 0.289E+08    : stress/strain  modulus of elasticity",
       "      MFF =     1.200    : material factor FLS",
       "Stress/strain table in accordance with NS3473 Figure 2 :",
       "      strain     stress    SEC-STIF",
       "    0.000000          0.   0.289E+08   strain=0"}))
      << ktr_test::joined(r.lines);
  // The final row of the table: the secant stiffness is stress over strain, and 34300 / 0.104E+08
  // gives an ultimate strain of about 0.0033.
  EXPECT_TRUE(has_text(r, "-34300.   0.104E+08   ult. strain")) << ktr_test::joined(r.lines);
}

using CmpecRun = MatRun;

// Grade 37 gives 31450 kPa, which is 0.85 * 37000. The same statement has two grade ranges, up to
// 90 for normal weight and up to 80 once a density is given, so B85 is refused only together with
// RH=. FCK= alone leaves fcn at 0 and the check of the finished set stops the run.
TEST_F(CmpecRun, StoresAndErrors) {
  ASSERT_EQ(run_lines({"CMPEC ID=1 GR=B37", "CMPEC ID=2 GR=B45 RH=1500"}).status, -1);
  EXPECT_TRUE(near_rel(cmpec_table().set(1).word_f(CmpecRec::FCN), 31450.0));
  EXPECT_FLOAT_EQ(cmpec_table().set(2).word_f(CmpecRec::VMIN), 0.028f);
  EXPECT_FLOAT_EQ(cmpec_table().set(2).word_f(CmpecRec::NU), 0.5f);
  expect_stops({
      {{"CMPEC GR=B91"}, {"    legal range is 12-90"}},
      {{"CMPEC GR=B85 RH=1500"}, {"    legal range is 12-80"}},
      {{"CMPEC GR=B45 RH=2200"}, {"    legal range is 1150.-2150."}},
      {{"CMPEC FCK=45"}, {" ***ERROR found in CMPEC set :   1", "    fcn is out of range :      0.000"}},
      {{"CMPEC GR=B37 EC2=0"}, {"    EC2 is out of range :  0.000E+00", "    legal range is : >0-0.003"}},
      {{"CMPEC GR=B37 MFS=0"}, {"    MFS is out of range :  0.000E+00"}},
      {{"CMPEC GR=B37 ECM=3E7"}, {" ***ERROR in CMPEC data statement, item : ECM=3E7"}},
      // Every line checks every stored record: the first failing one is named.
      {{"CMPEC ID=1 GR=B37", "CMPEC ID=2 GR=B37 EU2=0.0001"}, {" ***ERROR found in CMPEC set :   2"}},
  });
}

using CmpgmRun = MatRun;

// Six lines give six sets, the repeated ID=5 being stored again as a copy with its own MFU. Sets 4
// and 5 hold the same two items in opposite order: GR= fills in the tensile strength from the
// grade, so an FTC= before it is overwritten with 2062.99, while an FTC= after it keeps 3000.
TEST_F(CmpgmRun, StoresSelectsAndPrints) {
  ASSERT_EQ(run_lines({"CMPGM ID=1 GR=B45", "CMPGM ID=2 FR=B50 EPT=0.02",
                       "CMPGM ID=3 GR=B45 EPU=-0.004", "CMPGM ID=4 FTC=3000 GR=B45",
                       "CMPGM ID=5 GR=B45 FTC=3000", "CMPGM ID=5 MFU=1.5"})
                .status,
            -1);
  const auto& t = cmpgm_table();
  ASSERT_EQ(t.count(), 6);
  EXPECT_EQ(t.set(2).word_i(CmpgmRec::GR), 0);
  EXPECT_FLOAT_EQ(t.set(2).word_f(CmpgmRec::EPT), 0.02f);
  EXPECT_FLOAT_EQ(t.set(3).word_f(CmpgmRec::UEP), -0.004f);
  // Moving the ultimate strain has to renew the stress stored for it too; the two words describe
  // one point of the curve.
  EXPECT_TRUE(near_rel(t.set(3).word_f(CmpgmRec::USI), -23765.087, 2e-5));
  EXPECT_TRUE(near_rel(t.set(4).word_f(CmpgmRec::FTC), 2062.9919));
  EXPECT_FLOAT_EQ(t.set(5).word_f(CmpgmRec::FTC), 3000.0f);
  EXPECT_FLOAT_EQ(t.set(6).word_f(CmpgmRec::MFU), 1.5f);
  // The fixture starts every test under NS3473, so the code must be switched before CONCR_CHE will
  // look at the CMPGM sets.
  set_D_COD(DCOD_GM);
  set_section("DOME", 10, 1);
  int status = 0;
  CONCR_CHE(status);
  // None of the sets names a place, so all fit and the last one is selected.
  EXPECT_EQ(SECTION_CUR().concrete_set(), 6);
  // General Method under the dispatch: no crack pressure, c = 500, no shear limit.
  ConcreteResult r;
  CMPRO_STR(1, LS_ULS, 50.0f, 0.002f, 0.0f, status, r);
  EXPECT_TRUE(near_rel(r[0], 736.78282));
  EXPECT_EQ(r[4], 0.0f);

  run_lines({"CMPGM PRI=TAB"});
  ktr_test::Captured p = ktr_test::capture_listing([] { CONCR_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(
      p.lines, {"  Design GM: Concrete material property set No.  1 :  B45",
                "      PA =        all :  part identity",
                "      Npa =  3.447059 :  N-parameter",
                "      Ags =     0.010 :  max aggregate particle size    (m)",
                "  Design GM: Fibre reinforced concrete material property set No.  2 :  FRB50",
                "Popovics Concrete Base Curve (in kPa units)",
                "Material factor :  1.400 (ULS)"}))
      << ktr_test::joined(p.lines);
  EXPECT_TRUE(has_text(p, "peak stress"));
}

// A grade without its letter is reported differently by the two items: GR=45 as out of range,
// FR=45 as a syntax error. A set that gives only factors reads without complaint and then fails
// the check for a grade.
TEST_F(CmpgmRun, Errors) {
  expect_stops({
      {{"CMPGM GR=B100"},
       {" ***ERROR in CMPGM data statement, item : GR=B100", "    concrete strength out of range",
        "    legal range is 10-95"}},
      // The fibre grade ends the run as well.
      {{"CMPGM FR=B100 MFU=1.3"}, {" ***ERROR in CMPGM data statement, item : FR=B100"}},
      {{"CMPGM GR=45"}, {"    legal range is 10-95"}},
      {{"CMPGM FR=45"}, {" ***ERROR in CMPGM data statement syntax for item :", "FR=45"}},
      {{"CMPGM ID=1 MFU=1.3"}, {" ***ERROR found in CMPGM set :   1", "    no concrete grade is given"}},
      {{"CMPGM ID=1 FR=B50 EPT=0"}, {"    EPT is out of range : 0"}},
      {{"CMPGM ID=1 GR=B45 EPU=0"}, {"    EPU is out of range : 0"}},
      {{"CMPGM ID=1 GR=B45 MFS=0"}, {"    MFS is out of range :      0.000"}},
  });
  // The cases above leave their last set in the table and this part needs an empty one. The reset
  // also restores NS3473, so the design code has to be set after it.
  testing::reset_materials();
  set_D_COD(DCOD_GM);
  int status = 0;
  ktr_test::Captured r = ktr_test::capture_listing([&] { CONCR_CHE(status); });
  EXPECT_TRUE(has_line(r, "***ERROR: CMPGM data is demanded but not given in input"));
}

using CmposRun = MatRun;

// The table is read by position, so set(5) is the set with ID 7. For ID 4 the given 50000 kPa
// replaces the strength of the grade, and the modulus follows it: 1.0e7 * 50^0.3 is about 3.23e7.
// CAM=ANY and FIG=6-3 both lead to diagram 2.
TEST_F(CmposRun, StoresAndErrors) {
  ASSERT_EQ(run_lines({"CMPOS ID=1 GR=C45", "CMPOS ID=3 GR=C40 RH=1800", "CMPOS ID=4 GR=C45 FCN=50000",
                       "CMPOS ID=6 GR=C45 CAM=ANY", "CMPOS ID=7 FIG=6-3 GR=C40 RH=1800"})
                .status,
            -1);
  const auto& t = cmpos_table();
  EXPECT_EQ(t.set(2).word_i(CmposRec::LAW), 2);
  EXPECT_TRUE(near_rel(t.set(3).word_f(CmposRec::ECN), 1.0e7 * std::pow(50.0, 0.3)));
  EXPECT_FLOAT_EQ(t.set(3).word_f(CmposRec::EPU), -0.0035f);
  EXPECT_EQ(t.set(4).word_i(CmposRec::DIAG), 2);
  EXPECT_EQ(t.set(5).word_i(CmposRec::DIAG), 2);
  // RH=1500 without a grade fails on the grade, not on the density. In the last case the product 2
  // * 90000 = 180000 is what is refused, and it is the value the message prints.
  expect_stops({
      {{"CMPOS GR=C91"}, {"    normal weight concrete grade out of range"}},
      {{"CMPOS RH=1500"}, {"    light weight concrete grade out of range", "    legal range is 30-80"}},
      {{"CMPOS GR=C45 RH=1100"}, {"    legal range is 1200-2200"}},
      {{"CMPOS ID=5 FCN=28000 ECN=27174000. EPU=-3.48E-3"}, {" CSD is out of range :      0.000"}},
      {{"CMPOS GR=C45 EPU=-0.0018"}, {" Epu is out of range      :  -0.001800"}},
      {{"CMPOS GR=C45 FIG=6-3X"}, {" ***ERROR in CMPOS data statement syntax for item :", "FIG=6-3X"}},
      // A raised lightweight strength the Figure 6-1 curve cannot be rebuilt for.
      {{"CMPOS GR=C80 RH=2200 FCN=90000 CSD=2"}, {" CSD*FCN is out of range : 180000.000"}},
  });
}

using CmpnlRun = MatRun;

// Unlike CMPNS, a repeated number completes the last set in place, so five lines give four sets
// and set 1 holds FTM from its first line and TSP from its second. Selection differs as well: the
// first fitting set is taken, not the last.
TEST_F(CmpnlRun, StoresContinuesAndSelectsTheFirst) {
  ASSERT_EQ(run_lines({"CMPNL ID=1 FCM=53000 FTM=3800", "CMPNL ID=1 TSP=500 TSD=0.4 PA=PLATE",
                       "CMPNL ID=2 ECM=30.E6 FCM=20000", "CMPNL ID=3 FCM=98000 ECM=30.E6",
                       "CMPNL ID=4 CCC="})
                .status,
            -1);
  const auto& t = cmpnl_table();
  ASSERT_EQ(t.count(), 4);
  EXPECT_FLOAT_EQ(t.set(1).word_f(CmpnlRec::FTM), 3800.0f);
  EXPECT_FLOAT_EQ(t.set(1).word_f(CmpnlRec::TSP), 500.0f);
  // The ECM=30.E6 on the line does not survive: the modulus is taken from the strength, 2.2e7 *
  // (98000 / 10000)^0.3, about 4.36e7. With CCC= and no strength it stays 0.
  EXPECT_TRUE(near_rel(t.set(3).word_f(CmpnlRec::ECM), 2.2e7 * std::pow(9.8, 0.3)));
  EXPECT_EQ(t.set(4).word_f(CmpnlRec::ECM), 0.0f);
  set_section("PLATE", 1, 1);
  CMPNL_SEC();
  // Sets 2 to 4 name no part and would fit PLATE too, but set 1 comes first. For WALL set 1 drops
  // out and set 2 is the first that fits.
  EXPECT_EQ(SECTION_CUR().cmpnl_set(), 1);
  set_section("WALL", 1, 1);
  CMPNL_SEC();
  EXPECT_EQ(SECTION_CUR().cmpnl_set(), 2);
  // In the third case ID=1 is no longer the last set when it is given again, so the line starts a
  // new set instead of completing the old one, and that set has no FCM.
  expect_stops({
      {{"CMPNL FCM=19000"}, {" ***ERROR found in CMPNL data statement, FCM="}},
      {{"CMPNL FCM=99000"}, {"    illegal value: legal range is 20000-98000"}},
      {{"CMPNL ID=1 FCM=53000", "CMPNL ID=2 FCM=40000", "CMPNL ID=1 TSD=0.4"},
       {" ***ERROR found in CMPNL data: FCM not given"}},
      {{"CMPNL CCC= FTM=3800"}, {" ***ERROR found in CMPNL data: ECM is not given"}},
      {{"CMPNL FCM=53000 EC1=0.002"}, {"    EC1 is not input, it is taken from NS-EN 1992-1 Table 3.1"}},
      {{"CMPNL FCM=53000 XX=1"}, {" ***ERROR in CMPNL data statement, item : XX=1"}},
  });
  // No fitting set among two.
  testing::reset_materials();
  // Both sets are tied to other parts, so part C finds none. The stop comes from the selection,
  // and the message names the section that was asked for.
  run_lines({"CMPNL ID=1 FCM=53000 PA=A", "CMPNL ID=2 FCM=53000 PA=B"});
  ktr_test::Captured r = ktr_test::capture_listing([] {
    set_section("C", 4, 9);
    CMPNL_SEC();
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR: CMPNL data not found for section:",
                                           "    Part      C", "    F-section      4",
                                           "    H-section      9"}))
      << ktr_test::joined(r.lines);
}

// The raised strength is printed as a stress, CSL times fcm: 1.15 * 53000 = 60950, with the
// negative sign of compression. Set 2, given with CCC= alone, gets text about the design code
// curve and no tension, in place of strength data.
TEST_F(CmpnlRun, PrintsItsSets) {
  ASSERT_EQ(run_lines({"CMPNL ID=1 FCM=53000 FTM=3800 CSF=0.75 CSL=1.15", "CMPNL ID=2 CCC=", "CMPNL PRI=TAB"})
                .status,
            -1);
  ktr_test::Captured r = ktr_test::capture_listing([] { CONCR_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {"  NL-FEA: Concrete material property set:   1", "    Compression data:",
                "      fcm =   -53000. : max compression strength",
                "      CSL =   -60950. : max increased compression strength",
                "      reduced compression strength option not activated",
                "      ftm =  3800.000 : tensile strength, special curve",
                "    Compression stress/strain table in accordance with EC2 Figure 3.2",
                "    Tension stress/strain table, mid zone",
                "  NL-FEA: Concrete material property set:   2",
                "      Compression curve in accordance with design code curve",
                "      no tensile stresses will be activated"}))
      << ktr_test::joined(r.lines);
  EXPECT_TRUE(has_text(r, "top-point"));
  EXPECT_TRUE(has_text(r, "extension"));
}

TEST_F(MatRun, HelpAndTemplates) {
  ktr_test::Captured r = run_lines({"CMPNS ?", "CMPNS ??", "CMPEC ??", "CMPGM ??", "CMPOS ?",
                                    "CMPOS ??", "CMPNL ??", "LAREA ??", "CMPNL ?"});
  ASSERT_EQ(r.status, -1);
  EXPECT_TRUE(ktr_test::in_order(
      r.lines,
      {" CMPNS ID= GR= RH= FCN= CSD= TSD= TSP= FTK= FTN= ECN= EPO= EPU= MFU= MFA= ECK= MFS= MFF= AGS= LA= PA= FS= HS=",
       " CMPNS data statement syntax", "   ??      : print some HELP text for CMPNS data statement",
       " CMPEC data statement syntax:", " CMPGM data statement syntax",
       " CMPOS ID= GR= RH= FIG= FCN= AC1= AC2= CSD= FTK= FTN= ECN= EPU= MFU= MFA= MFF= MFS= TSD= TSP= LA= PA= FS= HS=",
       " CMPOS data statement syntax", " CMPNL data statement syntax:",
       " LAREA data statement syntax",
       "CMPNL ID= CCC= FCM= FTA= FTM= CSF= CSL= TSP= TSD= PRI= LA= PA= FS= HS="}))
      << ktr_test::joined(r.lines);
  // Nothing stored by help requests.
  EXPECT_EQ(cmpns_table().count(), 0);
}

// Stored sets print nothing until a statement has asked for it, and a later line may ask for sets
// stored earlier. PRI= gives the data sheet alone and PRI=TAB adds the stress/strain table, which
// is why the EC2 table must be absent at the end. The EC2 set prints even though the design code
// is still NS3473.
TEST_F(MatRun, ConcretePrintOnlyWhatWasAsked) {
  ASSERT_EQ(run_lines({"CMPNS ID=1 GR=B45", "CMPEC ID=1 GR=B37"}).status, -1);
  ktr_test::Captured r = ktr_test::capture_listing([] { CONCR_PRI(); });
  EXPECT_TRUE(r.lines.empty()) << ktr_test::joined(r.lines);
  run_lines({"CMPNS PRI=TAB", "CMPEC PRI="});
  r = ktr_test::capture_listing([] { CONCR_PRI(); });
  EXPECT_TRUE(has_text(r, "NS3473: Concrete material property set No.  1"));
  EXPECT_TRUE(has_text(r, " Design EC2: Concrete material property set No.  1 : C37 , Normal weight"));
  EXPECT_FALSE(has_text(r, "Design stress/strain table in accordance with EC2"));
}

}  // namespace
}  // namespace ktr

// The fatigue design table: the headings of a case and of a combination, the squeezed section
// line, the tolerance variants, the marks of ratios above 1 (not at exactly 1), the yield line
// with U_FAT, the stirrup line only with stirrups, and the limit of each code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_record.h"
#include "program/checks/fatigue_table.h"
#include "program/sections/stirrups.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::statement;

// Fixture for the two table layouts: a section with one rebar layer at each face and five fatigue
// records, of which only the first holds results. SetUp leaves the design code unset, so each test
// selects its own before printing.
class FatigueTable : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    statement("FAPAR INI");
    statement("FAPOS INI");
    section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "X1"}, {0.001f, 0.15f, 90.0f, 2, 0.0f, 1, "Y2"}});
    SectionCurRecord& sc = SECTION_CUR();
    sc.set_text(SectionCurRecord::kPart, 8, "DOME");
    sc.set_i(SectionCurRecord::kFSection, 12);
    sc.set_i(SectionCurRecord::kHSection, 3);
    sc.set_f(SectionCurRecord::kCoords, -12.5f);
    sc.set_f(SectionCurRecord::kCoords + 1, 3.25f);
    sc.set_f(SectionCurRecord::kCoords + 2, 0.0f);
    sc.set_f(SectionCurRecord::kGradients, 0.01f);
    // Directory: one ordinary case, three fatigue cases, two combinations.
    cases({{LS_ULS}, {LS_FLS}, {LS_FLS}, {LS_FLS}, {LS_ULS}, {LS_ULS}});
    // These counts split the six directory entries: one ordinary case, three fatigue cases, and
    // the remaining two are combinations.
    design_counts().ndc = 1;
    design_counts().nfat = 3;
    // The directory is zero-based and starts with the ordinary case, so fatigue number n has its
    // title at ndc + n - 1: number 1 at index 1, number 5 at index 5.
    DEPR_ARR()[1].set_field(0, 16, "WAVES NORTH");
    DEPR_ARR()[5].set_field(0, 16, "FAT1,2");
    // Five records for three cases plus two combinations; the ordinary case has none, so fatigue
    // number n uses fati[n - 1].
    dec_tables().fati.assign(5, FatiEntry{});
    for (FatiEntry& e : dec_tables().fati) e.size_arrays(2, 0);
    FatiEntry& e = dec_tables().fati[0];
    fatrec::set(e, fatrec::kPw, 12.0f);
    fatrec::set(e, fatrec::kConcrete, 0.5f);        // ratio exactly 1
    // With the NS3473 limit of 0.5 the ratio is 0.50006 / 0.5 = 1.00012. It prints as 1.000 just
    // like face 1, yet must carry the mark, so the comparison has to use the unrounded ratio.
    fatrec::set(e, fatrec::kConcrete + 1, 0.50006f);  // above 1
    e.rlf = {0.1f, 0.2f};
    // -1 flags yield in the second layer: its ratio prints as 30.000 instead of 0.2 / 0.5 = 0.4,
    // while the Miner sum stays 0.200.
    e.ers = {0, -1};
    fatrec::set(e, fatrec::kShearT, 0.25f);
    fatrec::set(e, fatrec::kShearC, 2.0f);
  }
  void TearDown() override {
    statement("FAPAR INI");
    Section::TearDown();
  }
};

TEST_F(FatigueTable, CaseLayoutForNs3473) {
  set_D_COD(DCOD_NS3473);
  ktr_test::Captured c = ktr_test::capture_listing([] { TABLE_FAT_PRI(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines,
      {"Fatigue design case:      1   WAVES NORTH   Design code: NS3473",
       "Shell Section : PART=DOME      FS=12  HS=3  XC=-12.500   YC=3.250   ZC=0.000",
       "Dimensions :                  thic       t11       t12       t21       t22",
       "                             0.400     0.010     0.000     0.000     0.000",
       "Thickness tolerance    :     0.000        Rebar position tolerance : 0.000",
       "Water pressure in cracks, face 1/2 :        12.        0.", "",
       "Limit Miners Sum        0.500           MIN-S          UR",
       "Concrete face 1           :             0.500       1.000",
       "Concrete face 2           :             0.500       1.000**",
       "Rebar layer   failure     :    X1       0.100       0.200",
       "Rebar layer   failure     :    Y2       0.200      30.000   NB: Yield",
       "Shear tensile failure     :             0.250       0.500",
       "Shear compression failure :             2.000       4.000**"}))
      << ktr_test::joined(c.lines);
  // The ordered match above only proves that lines are present, so the absence of a stirrup line,
  // with no stirrup area set, needs its own pass.
  for (const std::string& l : c.lines) EXPECT_EQ(l.find("Stirrup"), std::string::npos) << l;
  // The mark sits in columns 58 and 59.
  for (const std::string& l : c.lines) {
    if (l.find("**") != std::string::npos) {
      EXPECT_EQ(l.find("**"), 57u) << l;
    }
  }
}

TEST_F(FatigueTable, CombinationLayoutForQvrWithStirrups) {
  set_D_COD(DCOD_QVR);
  SECTION_CUR().set_f(StirrupWords::kArea, 0.002f);
  DEPAR_BLOCK().set_real(DeparBlock::kPTol, 5.0f);
  // Number 5 lies past the three fatigue cases, so the heading counts it as combination 5 - 3 = 2.
  // Its record was never filled, hence the zero stirrup sum; the line appears because the stirrup
  // area is nonzero.
  ktr_test::Captured c = ktr_test::capture_listing([] { TABLE_FAT_PRI(5); });
  // Reset before the first assertion, since a failing ASSERT returns at once and would leave the
  // percentage tolerance set.
  DEPAR_BLOCK().set_real(DeparBlock::kPTol, 0.0f);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"Fatigue design comb:      2   FAT1,2   Design code: QVR-OS",
                                           "Thickness tolerance [%]:       5.0        Rebar position tolerance : 0.000",
                                           "Limit Miners Sum        0.330           MIN-S          UR",
                                           "Stirrup       failure     :             0.000       0.000"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr

// DESIG_CAL: the plain solutions and what they store, the FSFAC variants per limit state, the
// CRW linear-elastic strains, the stops and warnings, and the mends (word 9 cleared before a
// solution, failed variants mark the case, the additional forces of the plain solution kept).
#include <gtest/gtest.h>

#include <cmath>

#include "program/checks/desig_cal.h"
#include "program/checks/respo.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/fsfac.h"
#include "platform/units.h"
#include "program/run/files.h"
#include "program/projectfiles/dec_layout.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::Layer;
using checktest::statement;

class DesigCal : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    // Bars in direction 1 only: a tension N2 finds no steel.
    section(0.4f, {{1e-3f, -0.15f, 0, 1}, {1e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  }
  ktr_test::Captured run() {
    return ktr_test::capture_listing([] { DESIG_CAL(1); });
  }
};

TEST_F(DesigCal, PlainSolutionsStoreStrainsAndValues) {
  cases({{LS_ULS}, {LS_SLS}}, true);
  forces(1, {200, 0, 0, 30});
  forces(2, {-300, 0, 0, 10});
  for (uint32_t& w : tres(1)) w = 0x7f7f7f7f;
  const TresRec before = tres(1);
  ktr_test::Captured c = run();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int k = 1; k <= 2; ++k) {
    float F[8], s[12], v[8];
    for (int j = 0; j < 8; ++j) F[j] = dres::f(dres(k), dres::kForces + j);
    int st = 0;
    design_case_current(k);
    RESPO(k, F, st, s, v);
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(dres::f(dres(k), dres::kStrains + j), s[6 + j]) << k << " " << j;
      EXPECT_EQ(dres::f(dres(k), dres::kFirst + j), s[j]);
    }
    for (int j = 0; j < 8; ++j) EXPECT_EQ(dres::f(dres(k), dres::kValues + j), v[j]);
    EXPECT_EQ(dres::i(dres(k), dres::kFail), 0);
  }
  // No additional effects: the FSFAC variant records are not touched.
  EXPECT_EQ(tres(1), before);
}

// A failed plain solution: word 9, zero strains, the two warning lines; no variants. A
// later successful solution of the case clears word 9 again.
TEST_F(DesigCal, FailedCaseIsMarkedAndClearedWhenSolvedAgain) {
  cases({{LS_ULS}}, true);
  forces(1, {0, 100}, {0, 0, 0, 0, 0, 0, 0, 0});
  DEPAR_BLOCK().word(DeparBlock::kNIte) = 20;
  ktr_test::Captured c = run();
  EXPECT_EQ(dres::i(dres(1), dres::kFail), 1);
  for (int j = 0; j < 12; ++j) EXPECT_EQ(dres::f(dres(1), dres::kStrains + j), 0.0f) << j;
  for (int j = 0; j < 8; ++j) EXPECT_EQ(dres::f(dres(1), dres::kValues + j), 0.0f) << j;
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "*** iteration failure : PA=S         FS=   1  HS=   1", "case 1"}))
      << ktr_test::joined(c.lines);
  forces(1, {100, 0});
  run();
  EXPECT_EQ(dres::i(dres(1), dres::kFail), 0);
}

// ULS: three variants, ALS the same, SLS the concrete- and rebar-stress variants only.
TEST_F(DesigCal, FsfacVariantsPerLimitState) {
  statement("FSFAC CCN=0.5 CCM=0.25 REN=2 REM=3 SHN=0 SHM=0.1 SHV=4");
  cases({{LS_ULS}, {LS_SLS}}, true);
  // No N12 or M12: the bars run along axis 1 only.
  const std::vector<float> a = {10, 0, 0, 4, 0, 0, 8, 6};
  forces(1, {100, 0, 0, 20}, a);
  forces(2, {100, 0, 0, 20}, a);
  for (uint32_t& w : tres(2)) w = 0x7f7f7f7f;
  ktr_test::Captured c = run();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const float cc[8] = {5, 0, 0, 1, 0, 0, 2, 1.5f};
  const float re[8] = {20, 0, 0, 12, 0, 0, 24, 18};
  const float sh[8] = {0, 0, 0, 0.4f, 0, 0, 32, 24};
  for (int j = 0; j < 8; ++j) {
    EXPECT_FLOAT_EQ(tres::f(tres(1), tres::effects(0) + j), cc[j]) << j;
    EXPECT_FLOAT_EQ(tres::f(tres(1), tres::effects(1) + j), re[j]) << j;
    EXPECT_FLOAT_EQ(tres::f(tres(1), tres::effects(2) + j), sh[j]) << j;
    EXPECT_FLOAT_EQ(tres::f(tres(2), tres::effects(0) + j), cc[j]) << j;
  }
  // The variant strains are RESPO's for the forces plus the factored effects.
  float F[8], s[12], v[8];
  for (int j = 0; j < 8; ++j) F[j] = dres::f(dres(1), dres::kForces + j) + re[j];
  int st = 0;
  design_case_current(1);
  RESPO(1, F, st, s, v);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(tres::f(tres(1), tres::strains(1) + j), s[6 + j]);
  // The SLS case has no shear block.
  for (int w = tres::effects(2); w <= 66; ++w) EXPECT_EQ(tres(2)[static_cast<std::size_t>(w - 1)], 0x7f7f7f7fu) << w;
}

// CRW: no layered variant; the first block holds the factored effects, zeros and their
// linear-elastic strains with E_MOD and P_RAT.
TEST_F(DesigCal, CrwVariantIsLinearElastic) {
  statement("FSFAC CWN=2 CWM=0.5");
  statement("DEPAR E_MOD=3.E7 P_RAT=0.2");
  statement("CRWNS");
  cases({{LS_CRW}}, true);
  forces(1, {-100}, {10, 20, 5, 4, 2, 1, 0, 0});
  ktr_test::Captured c = run();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double E = 3.0e7, nu = 0.2, h = 0.4;
  const double a[6] = {20, 40, 10, 2, 1, 0.5};
  const double want[6] = {(a[0] - nu * a[1]) / (E * h),
                          (a[1] - nu * a[0]) / (E * h),
                          (2 + 2 * nu) * a[2] / (E * h),
                          12 * (a[3] - nu * a[4]) / (E * h * h * h),
                          12 * (a[4] - nu * a[3]) / (E * h * h * h),
                          (2 + 2 * nu) * 12 * a[5] / (E * h * h * h)};
  for (int j = 0; j < 6; ++j) {
    EXPECT_FLOAT_EQ(tres::f(tres(1), tres::effects(0) + j), static_cast<float>(a[j]));
    EXPECT_NEAR(tres::f(tres(1), tres::strains(0) + j), want[j], 1e-6 * std::fabs(want[j])) << j;
  }
  for (int j = 0; j < 8; ++j) EXPECT_EQ(tres::f(tres(1), tres::values(0) + j), 0.0f);
  EXPECT_EQ(tres::f(tres(1), tres::effects(1)), 0.0f);
}

// Additional effects in a section that no FSFAC set covers stop the run, but only after a
// successful plain solution.
TEST_F(DesigCal, EffectsWithoutAnFsfacSetStop) {
  statement("FSFAC ID=1 PA=OTHER");
  statement("FSFAC ID=2 PA=OTHER2");
  cases({{LS_ULS}, {LS_ULS}}, true);
  DEPAR_BLOCK().word(DeparBlock::kNIte) = 20;
  forces(1, {0, 100}, {1});   // fails: no variant, no stop
  forces(2, {100}, {1});
  ktr_test::Captured c = run();
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(dres::i(dres(1), dres::kFail), 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"*** iteration failure : PA=S         FS=   1  HS=   1", "",
                                           "***ERROR: FSFAC load are defined for design case No.    2",
                                           "          but no FSFAC data are given"}))
      << ktr_test::joined(c.lines);
}

// A variant that fails marks the case failed (the kernels then report U_FAI) and says which;
// words 27-31 keep the additional forces of the plain solution.
TEST_F(DesigCal, FailedVariantMarksTheCaseAndThePlainShearForcesStay) {
  statement("FSFAC");
  statement("STFOR ID=1");
  cases({{LS_ULS, 1}}, true);
  DEPAR_BLOCK().word(DeparBlock::kNIte) = 20;
  forces(1, {100, 0, 0, 20, 0, 0, 50, 0}, {0, 40, 0, 0, 0, 0, 30, 0});
  ktr_test::Captured c = run();
  EXPECT_EQ(dres::i(dres(1), dres::kFail), 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"*** iteration failure : PA=S         FS=   1  HS=   1", "case 1",
                                           "    in the FSFAC variant for the concrete stress"}))
      << ktr_test::joined(c.lines);
  // The plain solution: the shear force 50 along axis 1 with M1 = 20.
  EXPECT_FLOAT_EQ(dres::f(dres(1), 27), 50.0f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 28), 0.0f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 29), 0.0f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 30), 1.0e-5f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 31), 20.0f);
  // The plain strains stay.
  EXPECT_GT(dres::f(dres(1), dres::kStrains), 0.0f);
}

// Fatigue cases go to the fatigue check of the code, which needs the wave distribution of
// each BAS combination of the case.
TEST_F(DesigCal, FatigueCasesGoToTheFatigueCheck) {
  cases({{LS_ULS}, {LS_FLS}});
  design_counts().ndc = 1;
  design_counts().nfat = 1;
  dec_tables().fati.assign(1, FatiEntry{});
  dec_tables().fati[0].w[0] = 3;
  dec_tables().fati[0].w[1] = 3;
  dec_tables().fati[0].w[3] = 1;
  for (const char* s : {"INPLC INI", "BASCO INI", "WAVED INI", "INPLC ID=1 N1=10", "BASCO ID=3 ILC=1"}) statement(s);
  BASCO_CRE();
  forces(1, {100});
  ktr_test::Captured c = run();
  for (const char* s : {"INPLC INI", "BASCO INI"}) statement(s);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", "***ERROR found in WAVED/FATIG statement", "   wave distribution not found :          3"}))
      << ktr_test::joined(c.lines);
}


// The fatigue entries are sized to the largest section of the run; a section of fewer layers
// writes zeros, not the sums the previous section left, in the slots past its own layers.
TEST_F(DesigCal, FatigueSlotsPastTheSectionsLayersAreCleared) {
  cases({{LS_ULS}, {LS_ULS}});
  design_counts().ndc = 1;
  design_counts().nfat = 1;  // its case is no FLS case here: no check fills the entry
  dec_counters().nrl = 4;
  dec_counters().ntl = 1;
  dec_tables().fati.assign(1, FatiEntry{});
  FatiEntry& e = dec_tables().fati[0];
  e.size_arrays(4, 1);
  e.rlf = {0.1f, 0.2f, 0.3f, 0.4f};
  e.ers = {1, 1, 1, 1};
  e.tlf = {0.5f};
  forces(1, {100});
  ASSERT_EQ(OPEN_DA(FAT_UNIT, "S.FAT", "UNFORMATTED", "NEW", 38 + 2 * 4 + 1), 0);
  ktr_test::Captured c = ktr_test::capture_listing([] { DESIG_CAL(1); }, false);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Two rebar layers and no tendon layer in this section.
  EXPECT_EQ(e.rlf, (std::vector<float>{0.1f, 0.2f, 0.0f, 0.0f}));
  EXPECT_EQ(e.ers, (std::vector<int32_t>{1, 1, 0, 0}));
  EXPECT_EQ(e.tlf, (std::vector<float>{0.0f}));
  // The file holds what the entry holds.
  dec_tables().fati.assign(1, FatiEntry{});
  ktr_test::capture_listing([] { GET_FATI(1, "TEST"); }, false);
  EXPECT_EQ(dec_tables().fati[0].rlf, (std::vector<float>{0.1f, 0.2f, 0.0f, 0.0f}));
  plat::unit_close(FAT_UNIT);
}

}  // namespace
}  // namespace ktr

// MCFTGM_INI over a scratch design-case set: the work file's record layout, the layer model of
// a section read back from it, no named file left behind, and the stop for a section with
// more layers than a result record holds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/units.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/mcftgm.h"
#include "program/materials/cmpgm.h"
#include "program/materials/telay.h"
#include "program/run/files.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "tests/program/projectfiles/dec_fixture.h"
#include "tests/program/run/statement_line.h"
#include "support/full_device.h"

namespace ktr {
namespace {

class GmIniTest : public dec_test::DecTest {
 protected:
  void TearDown() override {
    plat::unit_close(GM_WORK_UNIT);
    ktr_test::dispatch_line("RETYP INI");
    cmpgm_table().ini(0);
    DecTest::TearDown();
  }

  // One part P with sections F 1..thickness.size(), H 1, one ULS design case; each section with
  // `bars` rebar layers (the first two at -0.1 and +0.1, angles 0 and 90) of type 7.
  // Sections F 1..thickness.size() of part P, each with `bars` rebar layers (the first two at
  // -0.1 and +0.1, angles 0 and 90) of type 7, made current by load(n).
  void make_sections(const std::vector<float>& thickness, int bars) {
    ASSERT_EQ(run([] { ktr_test::dispatch_line("RETYP ID=7 AR=1.E-3 DI=16"); }).status, -1);
    CmpgmRec c = CmpgmRec::defaults();
    c.set_i(CmpgmRec::GR, 30);
    CMPGM_GRADE(c);
    cmpgm_table().append(c, 4);
    DEPAR_BLOCK().word(DeparBlock::kNLay) = 4;
    set_D_COD(DCOD_GM);
    dec_counters().nrl = bars;
    dec_counters().ntl = 0;
    thickness_ = thickness;
    bars_ = bars;
  }
  ktr_test::Captured ini() {
    return run([this] {
      gm_ini_sections(static_cast<int>(thickness_.size()), false, [this](int n) { load(n); });
    });
  }
  void load(int n) {
    SECTION_CUR() = SectionCurRecord::initial();
    SectionCurRecord& s = SECTION_CUR();
    s.set_text(SectionCurRecord::kPart, 8, "P");
    s.set_i(SectionCurRecord::kFSection, n);
    s.set_i(SectionCurRecord::kHSection, 1);
    s.set_f(SectionCurRecord::kThickness, thickness_[static_cast<std::size_t>(n - 1)]);
    s.set_i(SectionCurRecord::kConcreteSet, 1);
    RlaySec& rl = RLAY_SEC();
    rl.count = bars_;
    rl.rec.assign(static_cast<std::size_t>(bars_), RlayRec{});
    for (int j = 0; j < bars_; ++j) {
      RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
      r.set_f(RlayRec::kX3, j == 0 ? -0.1f : (j == 1 ? 0.1f : -0.1f + 0.005f * static_cast<float>(j)));
      r.set_f(RlayRec::kAngle, j == 1 ? 90.0f : 0.0f);
      r.set_f(RlayRec::kSpacing, 0.15f);
      r.set_f(RlayRec::kCrack, 0.25f);
      r.set_i64(RlayRec::kType, 7);
    }
    TLAY_SEC().count = 0;
  }
  std::vector<float> thickness_;
  int bars_ = 0;
};

TEST_F(GmIniTest, WorkFileHoldsEachSectionsLayerModel) {
  make_sections({0.3f, 0.25f}, 2);
  auto c = ini();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const GmLayers& g = GM_LAYERS();
  // NLAYMAX = RMAX + ZMAX + TMAX + N_LAY + 2.
  EXPECT_EQ(g.nlaymax, 2 + 1 + 0 + 4 + 2);
  EXPECT_EQ(gm_work_layout().words, 3 + 96 * 9 + 22 * 2 + 12 * 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/DUMMY"));

  // Section 1 (h 0.3): bars at +-0.1 divided in four, one outer layer each side.
  gm_load_section(1);
  ASSERT_EQ(g.nlay, 6);
  const double bounds[] = {-0.15, -0.1, -0.05, 0.0, 0.05, 0.1, 0.15};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(g.clay[static_cast<std::size_t>(i)][ClayRec::kZ], 0.5 * (bounds[i] + bounds[i + 1]), 1e-7);
    EXPECT_NEAR(g.clay[static_cast<std::size_t>(i)][ClayRec::kT], bounds[i + 1] - bounds[i], 1e-7);
  }
  EXPECT_EQ(g.first_stirrup, 2);
  EXPECT_EQ(g.last_stirrup, 5);
  // Layer 1 lies 0.025 from the direction-1 bar: m = 2 sqrt(0.15^2/4 + 0.025^2) + 0.1.
  EXPECT_NEAR(g.clay[0][ClayRec::kInvCrack], 1.0 / (2.0 * std::sqrt(0.005625 + 0.000625) + 0.1), 1e-6);
  // Section 2 (h 0.25) after it: its own outer layers.
  gm_load_section(2);
  ASSERT_EQ(g.nlay, 6);
  EXPECT_NEAR(g.clay[0][ClayRec::kT], 0.025, 1e-7);
  EXPECT_FLOAT_EQ(RLAY_SEC().rec[1].angle(), 90.0f);
  // A second call replaces the work file.
  c = ini();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  gm_load_section(1);
  EXPECT_EQ(g.nlay, 6);
}

TEST_F(GmIniTest, MoreThanThirtyBarLayersStopBeforeAnyDesign) {
  make_sections({0.3f, 0.3f}, 31);
  auto c = ini();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : too many rebar or tendon layers for the General Method",
                         "    section PA=P         FS=   1  HS=   1  (design section      1)",
                         "    rebar layers:  31  tendon layers:   0  (at most 30 of each)"}))
      << ktr_test::joined(c.lines);
}

TEST_F(GmIniTest, AFailedWorkFileWriteStopsWithTheUnitAndRecord) {
  // The second section's record goes to a device that is always full: the write fails and
  // the run stops naming unit 38, the record and the routine.
  SKIP_WITHOUT_FULL_DEVICE();
  make_sections({0.3f, 0.25f}, 2);
  auto c = run([this] {
    gm_ini_sections(2, false, [this](int n) {
      load(n);
      if (n == 2 && plat::unit_is_open(GM_WORK_UNIT) && !plat::unit_is_open(61)) {
        ASSERT_EQ(OPEN_DA(61, "/dev/full", "UNFORMATTED", "OLD", gm_work_layout().words), 0);
        plat::unit_swap(GM_WORK_UNIT, 61);
      }
    });
  });
  plat::unit_close(61);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found during an attempt to WRITE a file record",
                         "    file unit No.                  =     38", "    file record No.                =      2",
                         "    location text:      subr. MCFTGM_INI"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr

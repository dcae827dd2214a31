// The NS3473 fatigue check against hand values: the cycle counting of closed histories with
// 2, 4 and 6 turning points, the steel S-N damage (below, at and above the endurance limit, a
// constant stress), the principal strains, the concrete, rebar and shear damage of a section
// whose rebar stresses follow from statics, the U_FAT paths and the missing distribution.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/fatigue_check.h"
#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_record.h"
#include "program/loadcases/basco.h"
#include "tests/program/checks/fatigue_fixture.h"

namespace ktr {
namespace {

using checktest::statement;

TEST(FatigueKernels, TurningPointsAndCycles) {
  struct Row {
    std::vector<float> h;
    bool threshold;
    std::vector<float> tp;
    std::vector<float> ranges, peaks;
  } rows[] = {
      // 2 turning points: no counted cycles (the caller takes one of the full range).
      {{150, 100, 50, 100}, true, {150, 50}, {}, {}},
      // 4 turning points, first a valley: peaks t2, t4, valleys (t1, t3) and (t3, t1).
      {{10, 80, 20, 60, 40}, true, {10, 80, 20, 60}, {70, 50}, {80, 60}},
      // The same history starting at a peak: peak t1 with valleys t0 = t4 and t2.
      {{80, 20, 60, 10}, true, {80, 20, 60, 10}, {70, 50}, {80, 60}},
      // 6 turning points.
      {{0, 100, 30, 90, 20, 50}, true, {0, 100, 30, 90, 20, 50}, {100, 70, 50}, {100, 90, 50}},
      // A product of neighbouring differences of 0.0004 is no turning point with the threshold.
      {{0, 0.02f, 0, 0.02f}, true, {}, {}, {}},
      {{0, 0.02f, 0, 0.02f}, false, {0, 0.02f, 0, 0.02f}, {0.02f, 0.02f}, {0.02f, 0.02f}},
      // Flat stretches never turn.
      {{5, 5, 5, 5}, false, {}, {}, {}},
  };
  for (const Row& r : rows) {
    float t[fatigue::MAX_PHASES];
    const int m = fatigue::turning_points(r.h.data(), static_cast<int>(r.h.size()), r.threshold, t);
    ASSERT_EQ(m, static_cast<int>(r.tp.size())) << r.h[1];
    for (int i = 0; i < m; ++i) EXPECT_FLOAT_EQ(t[i], r.tp[static_cast<size_t>(i)]);
    if (m < 4) continue;
    fatigue::Cycle cy[13];
    const int nc = fatigue::count_cycles(t, m, cy);
    ASSERT_EQ(nc, static_cast<int>(r.ranges.size()));
    for (int i = 0; i < nc; ++i) {
      EXPECT_FLOAT_EQ(cy[i].range, r.ranges[static_cast<size_t>(i)]) << i;
      EXPECT_FLOAT_EQ(cy[i].peak, r.peaks[static_cast<size_t>(i)]) << i;
    }
  }
}

TEST(FatigueKernels, SteelDamage) {
  double nf = 0.0;
  // logN = 20 - 6 log10(100) = 8 = EL counts: D = 1000 / 1e8.
  EXPECT_NEAR(fatigue::steel_damage(100.0f, 1000.0f, 20.0f, 6.0f, 8.0f, nf), 1.0e-5f, 1e-11f);
  EXPECT_NEAR(nf, 1.0e8, 1.0);
  // Above the endurance limit: none.
  EXPECT_EQ(fatigue::steel_damage(99.0f, 1000.0f, 20.0f, 6.0f, 8.0f, nf), 0.0f);
  // The defaults: 200 MPa, logN = 19.6 - 6 log10 200 = 5.7938.
  EXPECT_NEAR(fatigue::steel_damage(200.0f, 1.0f, 19.6f, 6.0f, 8.301f, nf), 1.0 / std::pow(10.0, 5.79382), 2e-10);
  // A constant stress: no cycle, no logarithm of 0.
  EXPECT_EQ(fatigue::steel_damage(0.0f, 1000.0f, 19.6f, 6.0f, 8.301f, nf), 0.0f);
  EXPECT_EQ(nf, 0.0);
}

TEST(FatigueKernels, PrincipalStrains) {
  float out[3];
  // Uniaxial: e1 = 1e-3, e2 = -5e-4: minimum -5e-4 along axis 2.
  const float a[6] = {1e-3f, -5e-4f, 0, 0, 0, 0};
  PSTRAIN_Z(0.0f, a, out);
  EXPECT_FLOAT_EQ(out[0], -5e-4f);
  EXPECT_FLOAT_EQ(out[1], 1e-3f);
  EXPECT_NEAR(out[2], 1.5707963f, 1e-6f);
  // Pure shear gam12 = 2e-3: principal strains -+1e-3 at -45 / +45 degrees.
  const float b[6] = {0, 0, 2e-3f, 0, 0, 0};
  PSTRAIN_Z(0.0f, b, out);
  EXPECT_NEAR(out[0], -1e-3f, 1e-9f);
  EXPECT_NEAR(out[1], 1e-3f, 1e-9f);
  EXPECT_NEAR(std::cos(2 * out[2]), 0.0f, 1e-6f);
  // Bending at z = -0.2: e1 = 0 - (-0.2)(-0.01) = -2e-3.
  const float c[6] = {0, 0, 0, -0.01f, 0, 0};
  PSTRAIN_Z(-0.2f, c, out);
  EXPECT_NEAR(out[0], -2e-3f, 1e-9f);
  EXPECT_NEAR(out[1], 0.0f, 1e-9f);
}

// Concrete cycles by hand (f_rd = 30000 kPa, CO 10 and 8): compression/compression with the
// enhancement (logN = 10 x 0.5 / 0.9 = 5.556 above X = 10 / 1.9 = 5.263: 5.556 (1 + 0.2 x
// 0.292) = 5.8805), without it (logN = 2.222 below X), and compression/tension (s_min taken
// as 0: logN = 8 x 0.5 = 4 below X = 8 / 1.8).
TEST(FatigueKernels, ConcreteCycles) {
  float s_min = -3000.0f;
  EXPECT_NEAR(fatigue::concrete_log_n(-15000.0f, s_min, 30000.0f, 10.0f, 8.0f), 5.88048f, 1e-4f);
  s_min = -3000.0f;
  EXPECT_NEAR(fatigue::concrete_log_n(-24000.0f, s_min, 30000.0f, 10.0f, 8.0f), 2.22222f, 1e-5f);
  s_min = 500.0f;
  EXPECT_NEAR(fatigue::concrete_log_n(-15000.0f, s_min, 30000.0f, 10.0f, 8.0f), 4.0f, 1e-6f);
  EXPECT_EQ(s_min, 0.0f);
  // Compression/tension above X: s_max = -3000, logN = 7.2 > 4.444: 7.2 (1 + 0.2 x 2.756).
  s_min = 0.0f;
  EXPECT_NEAR(fatigue::concrete_log_n(-3000.0f, s_min, 30000.0f, 10.0f, 8.0f), 7.2f * (1.0f + 0.2f * (7.2f - 8.0f / 1.8f)),
              1e-4f);
  // Gradient factor: equal strains 1.0; inner strain 0: 1.3; at least 1.
  EXPECT_FLOAT_EQ(fatigue::gradient_factor(-2e-3f, -2e-3f), 1.0f);
  EXPECT_FLOAT_EQ(fatigue::gradient_factor(-2e-3f, 0.0f), 1.3f);
  EXPECT_FLOAT_EQ(fatigue::gradient_factor(-2e-3f, -1e-3f), 1.15f);
}

// Shear cycles of one direction: without sign change (0.6, 0.2: logN = 10 x 0.4 / 0.8 = 5
// below X = 10 / 1.8), with it (0.6, -0.2: 8 x 0.4 / 1.2 = 2.667 below X = 8 / 1.6), equal
// ratios (c1, enhanced above X = 5: 20), a ratio above 1 fails; compression fails with both
// extremes above 0.95, and with a sign change takes c2 (1 - r_max).
TEST(FatigueKernels, ShearCycles) {
  EXPECT_NEAR(fatigue::shear_tensile_log_n(0.6f, 0.2f, 10.0f, 8.0f), 5.0f, 1e-5f);
  EXPECT_NEAR(fatigue::shear_tensile_log_n(0.6f, -0.2f, 10.0f, 8.0f), 8.0f * 0.4f / 1.2f, 1e-5f);
  EXPECT_NEAR(fatigue::shear_tensile_log_n(-0.6f, 0.2f, 10.0f, 8.0f), 8.0f * 0.4f / 1.2f, 1e-5f);
  EXPECT_NEAR(fatigue::shear_tensile_log_n(0.0f, 0.0f, 10.0f, 8.0f), 20.0f, 1e-5f);
  EXPECT_EQ(fatigue::shear_tensile_log_n(1.01f, 0.2f, 10.0f, 8.0f), fatigue::SHEAR_FAILED);
  EXPECT_NEAR(fatigue::shear_tensile_log_n(1.0f, 0.2f, 10.0f, 8.0f), 0.0f, 1e-6f);
  EXPECT_EQ(fatigue::shear_compression_log_n(0.97f, 0.96f, 10.0f, 8.0f), fatigue::SHEAR_FAILED);
  EXPECT_EQ(fatigue::shear_compression_log_n(-0.97f, 0.96f, 10.0f, 8.0f), fatigue::SHEAR_FAILED);
  EXPECT_NEAR(fatigue::shear_compression_log_n(0.5f, -0.3f, 10.0f, 8.0f), 4.0f, 1e-5f);
  // 0.5, 0.25: logN = 6.667 above X = 10 / 1.75 = 5.714: enhanced to 7.9365.
  EXPECT_NEAR(fatigue::shear_compression_log_n(0.5f, 0.25f, 10.0f, 8.0f), 7.93651f, 1e-4f);
  // Beyond a compression ratio of 1 with a sign change logN is negative and still a damage.
  EXPECT_NEAR(fatigue::shear_compression_log_n(1.5f, -0.3f, 10.0f, 8.0f), -4.0f, 1e-5f);
  // QVR-ST-C502: the ratios divided by c5 = 0.8, the failure test on the undivided ratio.
  EXPECT_NEAR(fatigue::shear_compression_log_n(0.4f, 0.2f, 10.0f, 8.0f, 0.8f), 7.93651f, 1e-4f);
  EXPECT_EQ(fatigue::shear_compression_log_n(0.97f, 0.96f, 10.0f, 8.0f, 2.0f), fatigue::SHEAR_FAILED);
}

// Stirrups: the ST factors, or the T-headed relation by range class.
TEST(FatigueKernels, StirrupCycles) {
  struct Row {
    float r;
    bool t;
    float log_n;
  } rows[] = {
      {100.0f, false, 15.9f - 4.8f * 2.0f},
      {400.0f, true, 19.6f - 6.0f * 2.60206f},
      {316.0f, true, 18.6f - 5.6f * 2.49969f},
      {200.0f, true, 18.6f - 5.6f * 2.30103f},
      {104.0f, true, 22.6f - 7.6f * 2.01703f},
      {100.0f, true, 22.6f - 7.6f * 2.0f},
      {76.0f, true, 10.0f},
      {10.0f, true, 10.0f},
  };
  for (const Row& r : rows) EXPECT_NEAR(fatigue::stirrup_log_n(r.r, r.t, 15.9f, 4.8f), r.log_n, 1e-4f) << r.r << r.t;
}

class FatNs : public checktest::FatigueSection {
 protected:
  void SetUp() override {
    FatigueSection::SetUp();
    for (const char* s : {"INPLC INI", "BASCO INI", "WAVED INI", "FAPAR INI", "FAVER INI"}) statement(s);
    statement("DEPAR I_WAV=1");
  }
  void TearDown() override {
    for (const char* s : {"INPLC INI", "BASCO INI", "WAVED INI", "FAPAR INI"}) statement(s);
    FatigueSection::TearDown();
  }
  // One fatigue case over BAS from..to with the phases; its fatigue record is current.
  void fatigue_case(int from, int to, const std::vector<int>& phases) {
    cases({{LS_FLS}});
    design_counts().ndc = 0;
    design_counts().nfat = 1;
    dec_tables().fati.assign(1, FatiEntry{});
    FatiEntry& e = dec_tables().fati[0];
    e.size_arrays(RLAY_SEC().count, 0);
    e.w[0] = static_cast<uint32_t>(from);
    e.w[1] = static_cast<uint32_t>(to);
    e.w[3] = static_cast<uint32_t>(phases.size());
    for (size_t p = 0; p < phases.size(); ++p) e.w[4 + p] = static_cast<uint32_t>(phases[p]);
    design_case_current(1);
  }
  static void basco(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) statement(l);
    BASCO_CRE();
  }
  static FatiEntry& rec() { return dec_tables().fati[0]; }
};

// Two bars along axis 1 at +-0.15 m, 1000 mm2/m each, in membrane tension N1 = 200 +- 100
// kN/m: the cracked section carries N1 in the bars alone, 100 MPa +- 50 MPa. With RE=20,6 and
// EL=8.5 a block of factor 1 (range 100 MPa, two turning points: one cycle) gives logN = 8 and
// D = n / 1e8; a block of factor 0.5 (50 MPa, logN 9.81 above EL) gives nothing.
TEST_F(FatNs, RebarBlocksOfAStaticallyDeterminateSection) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 0.0f, 2, 0.0f, 1, "B"}});
  basco({"INPLC ID=1 N1=200", "INPLC ID=2 N1=100", "BASCO ID=1 ILC=1 TYP=R ILC=2"});
  statement("WAVED 1 1.0 1000 0.5 1000000 1.0 3000");
  statement("FAPAR RE=20,6 EL=8.5");
  fatigue_case(1, 1, {0, 90, 180, 270});
  ktr_test::Captured c = ktr_test::capture_listing([] { FAT_NS(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const FatiEntry& e = rec();
  // (1000 + 3000) / 1e8, within the solution's stress tolerance.
  EXPECT_NEAR(e.rlf[0], 4.0e-5f, 4.0e-5f * 0.01f);
  EXPECT_NEAR(e.rlf[1], 4.0e-5f, 4.0e-5f * 0.01f);
  EXPECT_EQ(e.ers[0], 0);
  // No compression at the faces: no concrete damage; no shear force: every shear ratio 0,
  // logN = 10 (1 + 0.2 (10 - 5)) = 20.
  EXPECT_EQ(fatrec::get(e, fatrec::kConcrete), 0.0f);
  EXPECT_EQ(fatrec::get(e, fatrec::kConcrete + 1), 0.0f);
  EXPECT_NEAR(fatrec::get(e, fatrec::kShearT), 1.004e-14f, 1e-18f);
  EXPECT_NEAR(fatrec::get(e, fatrec::kShearC), 1.004e-14f, 1e-18f);
  EXPECT_EQ(fatrec::get(e, fatrec::kStirrup), 0.0f);
}

// The same bars with EL=8: dsig_L = 10^((20 - 8) / 6) = 100 MPa. A block of factor 1 has a
// range of exactly 100 MPa (150 - 50; the stresses follow from statics without rounding):
// logN = 20 - 6 log10 100 = 8 = EL, which still counts, D = 1000 / 1e8; a block of factor
// 0.999 (99.9 MPa, logN 8.0026 above EL) adds nothing.
TEST_F(FatNs, RebarBlockExactlyAtTheEnduranceLimit) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 0.0f, 2, 0.0f, 1, "B"}});
  basco({"INPLC ID=1 N1=200", "INPLC ID=2 N1=100", "BASCO ID=1 ILC=1 TYP=R ILC=2"});
  statement("WAVED 1 1.0 1000 0.999 5000");
  statement("FAPAR RE=20,6 EL=8");
  fatigue_case(1, 1, {0, 180});
  ktr_test::Captured c = ktr_test::capture_listing([] { FAT_NS(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_NEAR(rec().rlf[0], 1.0e-5f, 1.0e-11f);
  EXPECT_NEAR(rec().rlf[1], 1.0e-5f, 1.0e-11f);
}

TEST_F(FatNs, MissingDistributionAndEmptyRange) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}});
  basco({"INPLC ID=1 N1=200", "BASCO ID=7 ILC=1"});
  // No combination in the range: every result 0.
  fatigue_case(1, 5, {0});
  FAT_NS(1);
  EXPECT_EQ(rec().rlf[0], 0.0f);
  EXPECT_EQ(fatrec::get(rec(), fatrec::kShearT), 0.0f);
  fatigue_case(7, 7, {0});
  ktr_test::Captured c = ktr_test::capture_listing([] { FAT_NS(1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR found in WAVED/FATIG statement",
                                           "   wave distribution not found :          7"}))
      << ktr_test::joined(c.lines);
}

// Pure shear V1 = 100 kN/m: V = 100 cos theta in the 18 directions (100 at 0, 0 at 90, -98.48
// at 170 degrees); without stirrups and ftd = 0 the first direction has no capacity.
TEST_F(FatNs, ShearForcesPerDirection) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 90.0f, 2, 0.0f, 1, "B"}});
  const float F[8] = {0, 0, 0, 0, 0, 0, 100.0f, 0};
  const float s[6] = {};
  FatShear out;
  int status = 0;
  FAT_SHE_NS(0.0f, 0.0f, F, s, 0.4f, 20000.0f, 1000.0f, 1.25f, status, out);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(out.v[0], 100.0f, 1e-3f);
  EXPECT_NEAR(out.v[9], 0.0f, 1e-3f);
  EXPECT_NEAR(out.v[17], -98.4808f, 1e-3f);
  // M = 0, N = 0: d = d1 (A1 >= A2), Vc = min(A 1e5 / 1.25 + d ftd, 2 ftd d) 0.3 k, z = 0.9 d.
  const float d1 = 0.2f + 0.15f, k = 1.5f - d1;
  const float vc = std::min(0.001f * 100000.0f / 1.25f + d1 * 1000.0f, 2.0f * 1000.0f * d1) * 0.3f * k;
  EXPECT_NEAR(out.vrd[0], vc, 1e-3f);
  EXPECT_NEAR(out.vccd[0], 0.3f * 20000.0f * 0.9f * d1, 1e-2f);
  EXPECT_NEAR(out.ratio_t[0], 100.0f / vc, 1e-5f);
  FatShear none;
  FAT_SHE_NS(0.0f, 0.0f, F, s, 0.4f, 20000.0f, 0.0f, 1.25f, status, none);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(none.vrd[0], 0.0f);
}

// QVR-ST-C502 adds the stirrups and the concrete term whatever ftd is; with ftd = 0 the
// tension factor L = 1 - N / (1.5 ftd h) is not formed (it would make Vc NaN and the call
// fail). Membrane tension N1 = 100, V1 = 100, bars at -+0.15 m, stirrups 0.002 x 500 MPa:
// Vc = min(A 1e5 / 1.25, 2 ftd d) 0.3 k = 0, in direction 0 z = z2 - z1 = 0.3 (tension),
// Vrd = 0.002 x 0.3 x 500000 = 300, Vccd = 0.3 x 20000 x 0.3 = 1800.
TEST_F(FatNs, QvrShearWithoutTensileStrength) {
  set_D_COD(DCOD_QVR);
  statement("RMPOS ID=1");
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 90.0f, 2, 0.0f, 1, "B"}});
  const float F[8] = {100.0f, 0, 0, 0, 0, 0, 100.0f, 0};
  const float s[6] = {};
  FatShear out;
  int status = 0;
  FAT_SHE_OS(0.002f, 500000.0f, F, s, 0.4f, 20000.0f, 0.0f, 1.25f, status, out);
  statement("RMPOS INI");
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(out.vrd[0], 300.0f, 1e-3f);
  EXPECT_NEAR(out.ratio_t[0], 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(out.vccd[0], 1800.0f, 1e-2f);
  for (int j = 0; j < 18; ++j) {
    EXPECT_TRUE(std::isfinite(out.ratio_t[static_cast<size_t>(j)])) << j;
    EXPECT_TRUE(std::isfinite(out.ratio_c[static_cast<size_t>(j)])) << j;
  }
}

// The Miner sums of a section are 30 slots per layer kind: a 31st rebar layer stops the check
// naming the section before any solution.
TEST_F(FatNs, MoreThanThirtyRebarLayersStop) {
  std::vector<checktest::Layer> layers;
  for (int L = 0; L < 31; ++L) layers.push_back({1.0e-4f, L % 2 == 0 ? -0.15f : 0.15f, 0.0f, L % 2 + 1, 0.0f, 1, "A"});
  section(0.4f, layers);
  basco({"INPLC ID=1 N1=200", "BASCO ID=1 ILC=1"});
  statement("WAVED 1 1.0 10");
  fatigue_case(1, 1, {0});
  ktr_test::Captured c = ktr_test::capture_listing([] { FAT_NS(1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR in fatigue check : too many rebar layers in section",
                                           "    layers found, max=30 :    31",
                                           "    Section id.    : PART=S          FS=   1   HS=   1"}))
      << ktr_test::joined(c.lines);
}

// The same section under QVR-ST-C502 with a pair per stress-range class: 100 MPa is class 2
// (logN = 19 - 12 = 7), 50 MPa class 3 (logN = 18 - 6 log10 50 = 7.806): each block takes the
// pair of its own range.
TEST_F(FatNs, QvrStressRangeClasses) {
  set_D_COD(DCOD_QVR);
  statement("CMPOS ID=1 GR=C35");
  statement("RMPOS ID=1");
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 0.0f, 2, 0.0f, 1, "B"}});
  basco({"INPLC ID=1 N1=200", "INPLC ID=2 N1=100", "BASCO ID=1 ILC=1 TYP=R ILC=2"});
  statement("WAVED 1 1.0 1000 0.5 1000000 1.0 3000");
  ktr_test::capture_listing([] { statement("FAPOS RE=20,6,19,6,18,6 EL=8.5"); });
  fatigue_case(1, 1, {0, 90, 180, 270});
  ktr_test::Captured c = ktr_test::capture_listing([] { FAT_OS(1); });
  statement("FAPOS INI");
  statement("CMPOS INI");
  statement("RMPOS INI");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const float want = 4000.0f / 1e7f + 1.0e6f / std::pow(10.0f, 18.0f - 6.0f * std::log10(50.0f));
  EXPECT_NEAR(rec().rlf[0], want, want * 0.01f);
  EXPECT_NEAR(rec().rlf[1], want, want * 0.01f);
}

// NS3473 without stirrups and with a concrete tensile strength of 0 has no shear capacity:
// the message once (after a blank line), the shear switch off for the rest of the case (the
// shear and stirrup sums U_FAT), and the check goes on with the rebar.
TEST_F(FatNs, NoShearCapacityTurnsTheShearOff) {
  statement("CMPNS INI");
  statement("CMPNS ID=1 GR=B45 FTN=0");
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}, {0.001f, 0.15f, 0.0f, 2, 0.0f, 1, "B"}});
  basco({"INPLC ID=1 N1=200", "INPLC ID=2 N1=100 V1=50", "BASCO ID=1 ILC=1 TYP=R ILC=2"});
  statement("WAVED 1 1.0 1000 1.0 3000");
  statement("FAPAR RE=20,6 EL=8.5");
  fatigue_case(1, 1, {0, 90, 180, 270});
  ktr_test::Captured c = ktr_test::capture_listing([] { FAT_NS(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string msg = " ***ERROR in shear fatigue : no shear capasity available";
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", msg, "    Section id.    : PART=S          FS=   1   HS=   1"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), msg), 1);
  EXPECT_EQ(fatrec::get(rec(), fatrec::kShearT), 30.0f);
  EXPECT_EQ(fatrec::get(rec(), fatrec::kShearC), 30.0f);
  EXPECT_EQ(fatrec::get(rec(), fatrec::kStirrup), 30.0f);
  EXPECT_NEAR(rec().rlf[0], 4.0e-5f, 4.0e-5f * 0.01f);
}

// A solution that fails stores U_FAT everywhere and no yield.
TEST_F(FatNs, FailedSolutionStoresUFat) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}});
  // Tension across the only bar direction: nothing carries it.
  basco({"INPLC ID=1 N2=100", "BASCO ID=1 ILC=1"});
  statement("WAVED 1 1.0 10");
  statement("DEPAR N_ITE=20");
  fatigue_case(1, 1, {0});
  rec().ers[0] = -1;
  ktr_test::capture_listing([] { FAT_NS(1); });
  EXPECT_EQ(rec().rlf[0], 30.0f);
  EXPECT_EQ(rec().ers[0], 0);
  EXPECT_EQ(fatrec::get(rec(), fatrec::kConcrete), 30.0f);
  EXPECT_EQ(fatrec::get(rec(), fatrec::kStirrup), 30.0f);
}

// A bar stress far above yield in every phase: the yield flag, and a one-phase history has no
// range (a constant stress: no damage, no logarithm of 0).
TEST_F(FatNs, YieldFlagAndConstantStress) {
  section(0.4f, {{0.001f, -0.15f, 0.0f, 1, 0.0f, 1, "A"}});
  basco({"INPLC ID=1 N1=1E4", "BASCO ID=1 ILC=1"});
  statement("WAVED 1 1.0 10");
  fatigue_case(1, 1, {0});
  ktr_test::capture_listing([] { FAT_NS(1); });
  EXPECT_EQ(rec().rlf[0], 0.0f);
  EXPECT_EQ(rec().ers[0], -1);
}

// The benchmark's section (bench/program_fatigue.cpp): 8 rebar layers in four directions at
// both faces, 2 tendon layers, stirrups, 24 phases and 20 blocks over a static, a real and an
// imaginary wave part with shear, under both codes. The Miner sums are pinned bit for bit to
// what the check gave when it formed the section geometry, the layer laws and the phase
// angles anew in every phase: work moved out of the phase loop must not change one bit.
TEST_F(FatNs, BenchmarkSectionSumsAreBitExact) {
  benchmark_section();
  ASSERT_EQ(WAVED_TAB().find(1)->nblk, 20);
  std::vector<int> phases;
  for (int p = 0; p < 24; ++p) phases.push_back(15 * p);
  // Concrete faces 1 and 2, shear tensile, shear compression, stirrups, rebar layers A..H,
  // tendon layers 1 and 2; with the default endurance limit most layers stay below it, with
  // EL=20 every range counts. QVR-ST-C502 with its own concrete and rebar sets.
  const struct {
    bool qvr;
    const char* params;
    std::array<uint32_t, 15> bits;
  } runs[] = {
      {false, "FAPAR INI",
       {0x2e0a762eu, 0x2864f8b0u, 0x360b304cu, 0x2ecffa50u, 0x378f7a4au, 0x365b7209u, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {false, "FAPAR EL=20",
       {0x2e0a762eu, 0x2864f8b0u, 0x360b304cu, 0x2ecffa50u, 0x37ac0decu, 0x3690246du, 0x3216269fu, 0x34bec2c2u,
        0x3457029cu, 0x2f198345u, 0x2ab6cb4au, 0x2bace22fu, 0x2b2b1071u, 0x34a1ca61u, 0x3084c0dcu}},
      {true, "FAPOS INI",
       {0x2e31a543u, 0x29851ccfu, 0x36904723u, 0x2f05b005u, 0x37d776e3u, 0x367f3a09u, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {true, "FAPOS EL=20",
       {0x2e31a543u, 0x29851ccfu, 0x36904723u, 0x2f05b005u, 0x37f53c18u, 0x36a91045u, 0x321b636du, 0x34d2f097u,
        0x3475881du, 0x2f8551d1u, 0x2b2dec1du, 0x2c39da30u, 0x2bbf6de8u, 0x34b5c79bu, 0x307ad0e0u}},
  };
  for (const auto& run : runs) {
    if (run.qvr) {
      set_D_COD(DCOD_QVR);
      statement("CMPOS ID=1 GR=C35");
      statement("RMPOS ID=1");
    }
    ktr_test::capture_listing([&] { statement(run.params); });
    fatigue_case(1, 1, phases);
    rec().size_arrays(8, 2);
    ktr_test::Captured c = ktr_test::capture_listing([&] { run.qvr ? FAT_OS(1) : FAT_NS(1); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    const FatiEntry& e = rec();
    std::vector<float> got = {fatrec::get(e, fatrec::kConcrete), fatrec::get(e, fatrec::kConcrete + 1),
                              fatrec::get(e, fatrec::kShearT), fatrec::get(e, fatrec::kShearC),
                              fatrec::get(e, fatrec::kStirrup)};
    for (int L = 0; L < 8; ++L) got.push_back(e.rlf[static_cast<std::size_t>(L)]);
    for (int T = 0; T < 2; ++T) got.push_back(e.tlf[static_cast<std::size_t>(T)]);
    for (std::size_t i = 0; i < run.bits.size(); ++i)
      EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), run.bits[i])
          << run.params << " sum " << i << " = " << got[i] << " want " << std::bit_cast<float>(run.bits[i]);
    for (int L = 0; L < 8; ++L) EXPECT_EQ(e.ers[static_cast<std::size_t>(L)], 0) << L;
  }
  for (const char* st : {"FAPOS INI", "CMPOS INI", "RMPOS INI"}) statement(st);
  statement("TEMAT INI");
}

}  // namespace
}  // namespace ktr

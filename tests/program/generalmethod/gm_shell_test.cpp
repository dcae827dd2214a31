// The shell response: pure N1 tension against the membrane response of the same bars, a
// mirrored section under a mirrored moment, the shear profile against V1, the stops for shear
// without stirrups and for a failed start solution, and the result records of the design
// cases of a section (the record map, the failure record, zeros for other cases).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_kernel.h"
#include "program/generalmethod/gm_membrane.h"
#include "program/generalmethod/gm_model.h"
#include "program/generalmethod/gm_results.h"
#include "program/generalmethod/gm_shell.h"
#include "program/generalmethod/gm_verify.h"
#include "program/generalmethod/mcftgm.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rmpgm.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/run_state.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"
#include "tests/program/generalmethod/gm_fixture.h"
#include "tests/program/run/run_fixture.h"
#include "support/full_device.h"

namespace ktr {
namespace {

using gm_test::f;
using gm_test::set_f;

struct Bar {
  float z, angle, area;
};

class GmShellTest : public ::testing::Test {
 protected:
  ktr_test::WorkDir dir_;  // the listing is written in a folder of the test's own
  void SetUp() override {
    gm_test::section_start("DOME", 5, 3, 500000.0f, 1.15f);
    // The start solution (the design run's layered section) works on the current record.
    set_dres_current(&rec_);
  }
  void TearDown() override {
    set_dres_current(nullptr);
    gm_test::section_end();
  }
  void bars(const std::vector<Bar>& b) {
    RlaySec& rl = RLAY_SEC();
    rl.count = static_cast<int>(b.size());
    rl.rec.assign(b.size(), RlayRec{});
    GmSectionData d;
    d.h = 0.2f;
    d.gr = 30;
    d.n_lay = 10;
    for (std::size_t j = 0; j < b.size(); ++j) {
      RlayRec& r = rl.rec[j];
      r.set_text(RlayRec::kLabel, 4, j % 2 ? "Y" : "X");
      r.set_i(RlayRec::kMaterial, 1);
      r.set_f(RlayRec::kArea, b[j].area);
      r.set_f(RlayRec::kX3, b[j].z);
      r.set_f(RlayRec::kAngle, b[j].angle);
      r.set_f(RlayRec::kD1, b[j].angle == 0.0f ? 1.0f : 0.0f);
      r.set_f(RlayRec::kD2, b[j].angle == 0.0f ? 0.0f : 1.0f);
      GmRebar g;
      g.z = b[j].z;
      g.angle = b[j].angle;
      g.spacing = 0.15f;
      g.term = 0.25f;
      g.diameter = 0.016f;
      d.rebar.push_back(g);
    }
    GmLayers& g = GM_LAYERS();
    g.size(static_cast<int>(b.size()), 0, 1, d.n_lay);
    gm_build_layers(d, g);
  }
  ktr_test::Captured shell(std::array<float, 8> loads, int& status) {
    rec_ = DresRec{};
    for (int k = 0; k < 8; ++k) set_f(rec_, 11 + k, loads[static_cast<std::size_t>(k)]);
    return ktr_test::capture_listing([&] { RESPO8_SHE(1, rec_, status); });
  }
  DresRec rec_{};
};

const std::vector<Bar> kSymmetric = {{-0.05f, 0, 0.001f}, {-0.04f, 90, 0.001f}, {0.04f, 90, 0.001f}, {0.05f, 0, 0.001f}};

TEST_F(GmShellTest, PureTensionMatchesTheMembrane) {
  bars(kSymmetric);
  DresRec m{};
  set_f(m, 11, 500.0f);
  auto c = ktr_test::capture_listing([&] { gm_membrane_case(1, m); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int status = 9;
  c = shell({500, 0, 0, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  // D_SIG 10 kPa over 0.2 m against about 4e5 kN/m of bars: 1e-5 covers both tolerances.
  EXPECT_NEAR(f(rec_, 40), f(m, 40), 1e-5);
  EXPECT_NEAR(f(rec_, 41), 0.0, 1e-6);
  for (int w = 42; w <= 45; ++w) EXPECT_NEAR(f(rec_, w), 0.0, 1e-6) << w;
  EXPECT_EQ(GM_SHELL().profiles, 0);  // no shear: no profile
}

TEST_F(GmShellTest, MirroredSectionGivesMirroredStrains) {
  const std::vector<Bar> a = {{-0.06f, 0, 0.002f}, {-0.04f, 90, 0.001f}, {0.04f, 90, 0.001f}, {0.06f, 0, 0.001f}};
  std::vector<Bar> b = a;
  for (Bar& x : b) x.z = -x.z;
  bars(a);
  int status = 9;
  auto c = shell({200, 50, 0, 20, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  const DresRec ra = rec_;
  ASSERT_GT(f(ra, 40), 1e-5) << ktr_test::joined(c.lines);
  ASSERT_GT(std::fabs(f(ra, 43)), 1e-6);
  bars(b);
  c = shell({200, 50, 0, -20, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  for (int w = 40; w <= 45; ++w) {
    const double sign = w >= 43 ? -1.0 : 1.0;
    EXPECT_NEAR(f(rec_, w), sign * f(ra, w), 2e-5 * std::max(1.0, 1000.0 * std::fabs(f(ra, w)))) << w;
  }
}

TEST_F(GmShellTest, Stops) {
  bars(kSymmetric);
  int status = 0;
  auto c = shell({0, 0, 0, 0, 0, 0, 5.0f, -2.0f}, status);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" *** ERROR in MCFT calculations", "      Shear forces present: V1=      5.0 AND V2=     -2.0",
                                           "      But no stirrup specified for section:  PA=DOME      FS=   5  HS=   3",
                                           "     Please include stirrup by use of SRTYP & SRLOC"}))
      << ktr_test::joined(c.lines);
  // Exactly 1 kN/m without stirrups is solved.
  c = shell({0, 0, 0, 0, 0, 0, 1.0f, 0.0f}, status);
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Bars only along axis 2 and tension along axis 1 beyond the cracking force: the
  // layered start solution finds no equilibrium.
  bars({{-0.04f, 90, 0.001f}, {0.04f, 90, 0.001f}});
  c = shell({1000, 0, 0, 0, 0, 0, 0, 0}, status);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR met for MCFT: first iteration failed"})) << ktr_test::joined(c.lines);
}


TEST_F(GmShellTest, ShearProfileCarriesV1) {
  bars(kSymmetric);
  SectionCurRecord& s = SECTION_CUR();
  s.set_f(StirrupWords::kArea, 0.002f);
  s.set_f(StirrupWords::kModulus, 2.0e8f);
  int status = 9;
  auto c = shell({0, 0, 0, 10, 0, 0, 50, 0}, status);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  EXPECT_GT(GM_SHELL().profiles, 0);
  // The profile starts at 0 on face 1, returns to about 0 at face 2 (no N gradient), and its
  // integral over the thickness is the shear force.
  const GmLayers& g = GM_LAYERS();
  double integral = 0.0;
  for (int i = 1; i <= g.nlay; ++i) {
    const double* ct = g.ctau.data() + 4 * (i - 1);
    integral += g.clay[static_cast<std::size_t>(i - 1)][ClayRec::kT] * 0.5 * (ct[0] + ct[1]);
  }
  EXPECT_EQ(g.ctau[0], 0.0);
  EXPECT_NEAR(std::fabs(integral), 50.0, 1.0);
  EXPECT_NEAR(g.ctau[static_cast<std::size_t>(4 * (g.nlay - 1) + 1)], 0.0, 5.0);
  EXPECT_GT(std::fabs(f(rec_, 38)), 0.0f);
}


float word_f(const GmResultRecord& r, int w) { return std::bit_cast<float>(r[static_cast<std::size_t>(w)]); }

TEST_F(GmShellTest, ResultRecordsOfTheDesignCases) {
  bars(kSymmetric);
  ASSERT_EQ(OPEN_DA(RES_UNIT, "DUM", "UNFORMATTED", "SCRATCH", GM_RESULT_WORDS), 0);
  design_counts().ndc = 3;
  DeprEntry uls = DEPR_ARR()[0], sls = uls;
  sls.set_int(132, LS_SLS);
  DEPR_ARR() = {uls, sls, uls};
  dec_tables().dres.assign(3, DresRec{});
  set_dres_current(nullptr);  // each case's own record, as the design run has it
  set_f(dec_tables().dres[0], 11, 500.0f);
  set_f(dec_tables().dres[1], 11, 500.0f);
  set_f(dec_tables().dres[2], 11, 300.0f);
  auto c = ktr_test::capture_listing([] { gm_design_cases(2); }, false);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(std::bit_cast<float>(dec_tables().dres[0][9]), 1.0f);  // word 10
  EXPECT_EQ(dec_tables().dres[1][9], 0u);  // the SLS case is not touched
  const DresRec first = dec_tables().dres[0];
  // Section 1 with a convergence limit no Newton pass reaches: every shell case fails, is
  // counted as a warning and marked, and the run goes on.
  const int warnings = run_info().warnings;
  DEPAR_BLOCK().set_real(DeparBlock::kDSig, 1e-12f);
  c = ktr_test::capture_listing([] { gm_design_cases(1); }, false);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***WARNING : iteration failure in subr. RESPO8_SHE",
                                           "   for developer : too many Newton corrections in RESPO8_SOL",
                                           "             PA=DOME      FS=   5  HS=   3  DEC=   1",
                                           "***WARNING : iteration failure in subr. RESPO8_SHE",
                                           "             PA=DOME      FS=   5  HS=   3  DEC=   3"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(run_info().warnings, warnings + 2);
  EXPECT_EQ(dec_tables().dres[2][8], 1u);  // word 9
  dec_tables().dres[0] = first;

  // Section 2 of 3 design cases: records 4, 5 and 6.
  EXPECT_EQ(gm_result_number(2, 1), 4);
  GmResultRecord r;
  gm_result_read(2, 1, r);
  EXPECT_EQ(r[0], 0u);
  // Face 1 in pure tension: no compression block; the tension block along axis 1.
  for (int w = 1; w <= 7; ++w) EXPECT_EQ(word_f(r, w), 0.0f) << w;
  const double e1 = f(dec_tables().dres[0], 40);
  const CmpgmRec& s = GM_SET_CUR();
  EXPECT_FLOAT_EQ(word_f(r, 22), -0.1f);
  EXPECT_FLOAT_EQ(word_f(r, 23), 0.0f);
  EXPECT_FLOAT_EQ(word_f(r, 24), 0.0f);
  EXPECT_NEAR(word_f(r, 26), 1000.0 * e1, 1e-4);
  EXPECT_FLOAT_EQ(word_f(r, 27), 1000.0f * s.word_f(CmpgmRec::EPT));
  EXPECT_NEAR(word_f(r, 28), e1 / s.word_f(CmpgmRec::EPT), 1e-5);
  // Rebar slot 1: the X bar at -0.05 with the section strain, its label right-adjusted.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[43]), 4), "   X");
  EXPECT_FLOAT_EQ(word_f(r, 44), 0.001f);
  EXPECT_FLOAT_EQ(word_f(r, 45), -0.05f);
  EXPECT_NEAR(word_f(r, 47), 1000.0 * e1, 1e-4);
  EXPECT_NEAR(word_f(r, 51), word_f(r, 48) + word_f(r, 49) + word_f(r, 50), 1e-2);
  EXPECT_NEAR(word_f(r, 53), word_f(r, 51) / word_f(r, 52), 1e-6);
  // The SLS case: zeros.
  gm_result_read(2, 2, r);
  for (std::uint32_t w : r) EXPECT_EQ(w, 0u);
  // The failed case: U_FAI in the utilization words, also of rebar slots past the section's.
  gm_result_read(1, 3, r);
  EXPECT_NE(r[0], 0u);
  const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
  for (int w : {7, 14, 21, 28, 35, 42, 412}) EXPECT_EQ(word_f(r, w), ufai) << w;
  for (int j = 0; j < 30; ++j) EXPECT_EQ(word_f(r, 43 + 11 * j + 10), ufai) << j;
  EXPECT_EQ(word_f(r, 44), 0.0f);
  // A record past the last written reads as zeros and does not stop the run.
  EXPECT_EQ(gm_result_read(9, 1, r), 0);
  for (std::uint32_t w : r) EXPECT_EQ(w, 0u);
  // Without the file the read fails: its status, and zeros.
  plat::unit_close(RES_UNIT);
  EXPECT_EQ(gm_result_read(1, 3, r), plat::IOS_NOT_OPEN);
  for (std::uint32_t w : r) EXPECT_EQ(w, 0u);
  plat::unit_close_all();
  design_counts() = {};
  dec_tables().dres.clear();
}

TEST_F(GmShellTest, VerificationPrintout) {
  bars(kSymmetric);
  SectionCurRecord& s = SECTION_CUR();
  s.set_text(StirrupWords::kLabel, 4, "S1");
  s.set_f(StirrupWords::kArea, 0.002f);
  s.set_f(StirrupWords::kModulus, 2.0e8f);
  s.set_f(StirrupWords::kYield, 5.0e5f);
  s.set_f(StirrupWords::kMfu, 1.15f);
  rec_ = DresRec{};
  const float loads[8] = {100, 0, 0, 10, 0, 0, 50, 0};
  for (int k = 0; k < 8; ++k) set_f(rec_, 11 + k, loads[k]);
  auto c = ktr_test::capture_listing([&] { gm_verification_print(1, rec_); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"Design result verification table for GM :", "Shell Section  :   PART=DOME       FS=   5   HS=   3",
                "Load : BAS1", "LE      100.        0.        0.       10.        0.        0.       50.        0.",
                "Concrete layer data", "Rebar layer data   :", "Stirrup stresses, id=  S1  area=0.002000",
                "Concrete shear stress profile :", "     sumV1        50     sumV2         0",
                "Max rebar utilization   :", "  id     URsig", "Max concrete utilization   :", " dir     URsig",
                "Max stirrup utilization   :", "Concrete layer stresses and (1000*)strains:"}))
      << ktr_test::joined(c.lines);
  // The stirrup words by hand: sig-ave = ESK eps3, sig-ult = FSY / MFU, sig-tot = the sum of
  // the average, the released tension and the (negative) crack-shear term.
  const GmLayers& g = GM_LAYERS();
  int seen = 0;
  for (int i = g.first_stirrup; i <= g.last_stirrup; ++i) {
    const ClayRec& l = g.clay[static_cast<std::size_t>(i - 1)];
    if (l[ClayRec::kStirrup + 5] == 0.0) continue;
    ++seen;
    EXPECT_NEAR(l[ClayRec::kStirrup + 1], 2.0e8 * l[ClayRec::kEps + 2], 1e-6 * 2.0e8);
    EXPECT_NEAR(l[ClayRec::kStirrup], 1000.0 * l[ClayRec::kEps + 2], 1e-12);
    EXPECT_NEAR(l[ClayRec::kStirrup + 5], 5.0e5 / static_cast<double>(1.15f), 1e-3);
    EXPECT_NEAR(l[ClayRec::kStirrup + 4], l[ClayRec::kStirrup + 1] + l[ClayRec::kStirrup + 2] + l[ClayRec::kStirrup + 3], 1e-6);
    EXPECT_NEAR(l[ClayRec::kStirrup + 6], l[ClayRec::kStirrup + 4] / l[ClayRec::kStirrup + 5], 1e-12);
  }
  EXPECT_GT(seen, 0);
  // Without shear and stirrups: no profile and no stirrup blocks.
  s.set_f(StirrupWords::kArea, 0.0f);
  set_f(rec_, 17, 0.0f);
  c = ktr_test::capture_listing([&] { gm_verification_print(1, rec_); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (const std::string& l : c.lines) {
    EXPECT_EQ(l.find("shear stress profile"), std::string::npos);
    EXPECT_EQ(l.find("Stirrup"), std::string::npos);
    EXPECT_EQ(l.find("stirrup utilization"), std::string::npos);
  }
}

TEST_F(GmShellTest, WaterInTheCracks) {
  // Pure N1: every layer cracks along axis 1, so the water of 100 kPa on both faces pushes
  // N1 = 100 x 0.2 = 20 kN/m and nothing else; the section strains more than without it.
  bars(kSymmetric);
  int status = 9;
  auto c = shell({500, 0, 0, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0);
  const float dry = f(rec_, 40);
  rec_ = DresRec{};
  set_f(rec_, 5, 100.0f);
  set_f(rec_, 7, 100.0f);
  set_f(rec_, 11, 500.0f);
  c = ktr_test::capture_listing([&] { RESPO8_SHE(1, rec_, status); });
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  EXPECT_NEAR(f(rec_, 19), 20.0, 1e-3);
  for (int w = 20; w <= 26; ++w) EXPECT_NEAR(f(rec_, w), 0.0, 1e-4) << w;
  EXPECT_GT(f(rec_, 40), dry);
  EXPECT_TRUE(GM_SHELL().water);
}


// The layered start of a fibre-concrete set: the elastic plate with E_MOD and P_RAT on the
// effective thickness. With a D_SIG that any state meets, the start is the stored response.
TEST_F(GmShellTest, FibreConcreteStartsFromTheElasticPlate) {
  bars(kSymmetric);
  CmpgmRec fr = CmpgmRec::defaults();
  fr.set_i(CmpgmRec::FR, 30);
  CMPGM_GRADE(fr);
  cmpgm_table().ini(0);
  cmpgm_table().append(fr, 4);
  DeparBlock& dp = DEPAR_BLOCK();
  dp.set_real(DeparBlock::kEMod, 3.0e7f);
  dp.set_real(DeparBlock::kPRat, 0.2f);
  dp.set_real(DeparBlock::kTTol, 0.01f);
  dp.set_real(DeparBlock::kDSig, 1.0e12f);
  int status = 9;
  auto c = shell({100, 50, 20, 5, 2, 1, 0, 0}, status);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  // t_e = 0.2 - 0.01 = 0.19, E t_e = 5.7e6, E t_e^3 = 3e7 x 0.006859 = 205770:
  // e1 = (100 - 0.2 x 50) / 5.7e6 = 1.578947e-5   e2 = (50 - 0.2 x 100) / 5.7e6 = 5.263158e-6
  // g12 = 2.4 x 20 / 5.7e6 = 8.421053e-6          k1 = 12 (5 - 0.4) / 205770 = 2.682607e-4
  // k2 = 12 (2 - 1) / 205770 = 5.831754e-5        k12 = 12 x 2.4 x 1 / 205770 = 1.399621e-4
  const double expect[6] = {1.578947e-5, 5.263158e-6, 8.421053e-6, 2.682607e-4, 5.831754e-5, 1.399621e-4};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(f(rec_, 40 + k), expect[k], 2e-6 * expect[k]) << k;
  EXPECT_EQ(f(rec_, 38), 0.0f);
  EXPECT_EQ(f(rec_, 39), 0.0f);
}

// Tendon layers: a tendon of the same design modulus as the bars, at a bar's height and in
// its direction, stiffens the section as that much more bar area does (both elastic; the
// tendon's force counts from its initial strain). Its result words stay zero.
TEST_F(GmShellTest, ATendonActsAsTheBarAreaOfItsStiffness) {
  temat_table().ini(0);
  TematRec t = TematRec::defaults();
  t.set_i(TematRec::ID, 1);
  t.set_f(TematRec::FSY, 1.6e6f);
  t.set_f(TematRec::ESK, 2.3e8f);  // 2.3e8 / 1.15 = 2e8 / 1.15 x 1.15: the bars' design modulus
  t.set_f(TematRec::MFU, 1.15f);
  t.set_f(TematRec::MFA, 1.0f);
  t.set_f(TematRec::MFS, 1.0f);
  t.set_f(TematRec::MFF, 1.0f);
  temat_table().append(t, 4);
  DeparBlock& dp = DEPAR_BLOCK();
  dp.set_real(DeparBlock::kTTol, 0.0f);
  dp.set_real(DeparBlock::kZTol, 0.0f);
  dp.set_real(DeparBlock::kDSig, 0.1f);
  // The tendon's design modulus is 2.3e8/1.15 = 2e8, the bars' 2e8/1.15: its area counts 1.15 times.
  const float at = 0.0005f, equivalent = at * 1.15f;
  const std::array<float, 8> loads = {300, 100, 150, 10, 0, 0, 0, 0};
  std::vector<Bar> with = kSymmetric, without = kSymmetric;
  without[0].area += equivalent;
  bars(without);
  int status = 9;
  auto c = shell(loads, status);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  const DresRec ref = rec_;
  bars(with);
  TlaySec& tl = TLAY_SEC();
  tl.count = 1;
  tl.rec.assign(1, TlayRec{});
  TlayRec& r = tl.rec[0];
  r.set_i(TlayRec::MAT, 1);
  r.set_f(TlayRec::AREA, at);
  r.set_f(TlayRec::EP0, 0.003f);
  r.set_f(TlayRec::X3, -0.05f);
  r.set_f(TlayRec::C, 1.0f);
  r.set_f(TlayRec::S, 0.0f);
  c = shell(loads, status);
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  for (int w = 40; w <= 45; ++w) EXPECT_NEAR(f(rec_, w), f(ref, w), 2e-3 * std::fabs(f(ref, w)) + 1e-8) << w;
  // The tendon words of the result record are zero; the bar slots are filled.
  GmResultRecord res;
  gm_result_compose(1, 0, res);
  for (int w = 373; w <= 402; ++w) EXPECT_EQ(res[static_cast<std::size_t>(w)], 0u) << w;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&res[43]), 4), "   X");
  tl.count = 0;
  temat_table().ini(0);
}

// The crack model that starts the layer shear strains of a cracked layer: a layer compressed
// in the plane of the shear direction phi, one without stirrup stiffness and one with a
// shear of 1 kPa keep their start values; a cracked layer under a large shear ends along phi
// (gamma13 : gamma23 = cos phi : sin phi), whichever of the concrete or the stirrups carries it.
// A small shear along axis 1 that the uncracked concrete of the phi plane carries: the start
// gamma turned into phi, gamma13 = 2e-5 cos 0 + 1e-5 sin 0 = 2e-5, gamma23 = 0 (in the phi
// plane e_phi = 1e-5, theta = atan2(2e-5, 1e-5)/2, e1 = 1.618e-5, e2 = -0.618e-5: sig1/E2 is
// about e1, so f = e_phi - sig1/E2 < 0 and the root t lies above T/sig1: T < t sig1).
TEST_F(GmShellTest, CrackModelStartOfTheLayerShearStrains) {
  bars(kSymmetric);
  GmLayers& g = GM_LAYERS();
  const int i = g.first_stirrup + 1;
  ClayRec& l = g.clay[static_cast<std::size_t>(i - 1)];
  struct Case {
    const char* what;
    double eps1, eps2, eps3, g13, tau13, tau23, kz;
    bool unchanged;
    double g23 = 0.0, want13 = NAN;
  } cases[] = {
      {"concrete carries", 1.0e-5, 0.002, 0.0, 2.0e-5, 100.0, 0.0, 4.0e5, false, 1.0e-5, 2.0e-5},
      // phi = 0: e_phi = -5e-4, w = -2e-4, gamma = 0: theta = 90 deg, e1 = w < 0.
      {"compressed in the plane of phi", -0.0005, 0.002, -0.0002, 0.0, 600.0, 0.0, 4.0e5, true},
      {"no stirrup stiffness", 0.002, 0.0, 0.0, 0.001, 600.0, 300.0, 0.5, true},
      {"shear of 1 kPa", 0.002, 0.0, 0.0, 0.001, 0.6, 0.8, 4.0e5, true},
      {"cracked, large shear", 0.002, 0.0, 0.0, 0.001, 1200.0, 900.0, 4.0e5, false},
      {"cracked, shear along axis 2", 0.002, 0.001, 0.0, 0.0005, 0.0, 800.0, 4.0e5, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    l[ClayRec::kEps] = k.eps1;
    l[ClayRec::kEps + 1] = k.eps2;
    l[ClayRec::kEps + 2] = k.eps3;
    l[ClayRec::kEps + 3] = 0.0;
    l[ClayRec::kGamma13] = k.g13;
    l[ClayRec::kGamma23] = k.g23;
    double* ct = g.ctau.data() + 4 * (i - 1);
    ct[0] = ct[1] = k.tau13;
    ct[2] = ct[3] = k.tau23;
    GM_SHELL().kz = k.kz;
    auto c = ktr_test::capture_listing([&] { SHEARS_SEC(i); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    if (k.unchanged) {
      EXPECT_EQ(l[ClayRec::kGamma13], k.g13);
      EXPECT_EQ(l[ClayRec::kGamma23], k.g23);
      continue;
    }
    if (!std::isnan(k.want13)) {
      EXPECT_NEAR(l[ClayRec::kGamma13], k.want13, 1e-12);
      EXPECT_EQ(l[ClayRec::kGamma23], 0.0);
      continue;
    }
    const double phi = std::atan2(k.tau23, k.tau13);
    const double gam = std::hypot(l[ClayRec::kGamma13], l[ClayRec::kGamma23]);
    EXPECT_GT(gam, 0.0);
    EXPECT_NEAR(l[ClayRec::kGamma13], gam * std::cos(phi), 1e-12);
    EXPECT_NEAR(l[ClayRec::kGamma23], gam * std::sin(phi), 1e-12);
  }
}

// The crack-angle equation: P(v) = g v^4 + f v^3 + q v + l with e = 1/E2, f = e_phi - e sig1,
// g = T e, q = sig1/Kz + e sig1, l = -(T/Kz + T e) (when f + g + q - l >= 0). Its root in
// (0, 1] is t; a negative m solves the reciprocal equation and gives t > 1; no sign change up
// to v = 1 gives no result.
TEST_F(GmShellTest, CrackAngleEquation) {
  struct Case {
    double e_phi, tau, sig1, e2, kz;
  } cases[] = {{0.002, 1000.0, 500.0, 1.0e7, 4.0e5}, {0.001, 300.0, 1000.0, 2.0e7, 2.0e5}, {0.004, 2000.0, 200.0, 5.0e6, 4.0e5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.e_phi);
    const double e = 1.0 / k.e2, f0 = k.e_phi - e * k.sig1, g0 = k.tau * e, q0 = k.sig1 / k.kz + e * k.sig1,
                 l0 = k.tau / k.kz + k.tau * e;
    const bool recip = f0 + g0 + q0 - l0 < 0.0;
    double t = 0.0;
    int st = 9;
    SHEARS_ROOT(k.e_phi, k.tau, k.sig1, k.e2, k.kz, t, st);
    ASSERT_EQ(st, 0);
    if (!recip) {
      EXPECT_GT(t, 0.0);
      EXPECT_LE(t, 1.0);
      EXPECT_NEAR(g0 * t * t * t * t + f0 * t * t * t + q0 * t - l0, 0.0, 1e-6);
    } else {
      const double v = 1.0 / t;
      EXPECT_GT(t, 1.0);
      EXPECT_NEAR(l0 * v * v * v * v - q0 * v * v * v + (e * k.sig1 - k.e_phi) * v - g0, 0.0, 1e-6);
    }
  }
  // m = f + g + q - l = e_phi + (sig1 - T)/Kz = 0.001 - 400/4e5 = 0 exactly: P(1) = 0 and no
  // scan point is positive, so there is no root.
  double t = 0.0;
  int st = 0;
  SHEARS_ROOT(0.001, 400.0, 0.0, 1.0e7, 4.0e5, t, st);
  EXPECT_EQ(st, -1);
}

// The start value of an uncracked layer does not decide its shear strains: the Newton of the
// layer ends at the elastic value tau / (Ecn / 2) within its 10 kPa.
TEST_F(GmShellTest, UncrackedLayerShearStrainsAreElastic) {
  bars(kSymmetric);
  GmLayers& g = GM_LAYERS();
  GM_SHELL().kz = 0.0;
  for (int i = 1; i <= g.nlay; ++i) {
    ClayRec& l = g.clay[static_cast<std::size_t>(i - 1)];
    for (int k = 0; k < 4; ++k) l[ClayRec::kEps + k] = 0.0;
    l[ClayRec::kGamma13] = l[ClayRec::kGamma23] = 0.0;
    double* ct = g.ctau.data() + 4 * (i - 1);
    ct[0] = ct[1] = 100.0;
    ct[2] = ct[3] = 50.0;
  }
  int status = 9;
  auto c = ktr_test::capture_listing([&] { SHEARS_TAN(status); });
  ASSERT_EQ(status, 0) << ktr_test::joined(c.lines);
  CMPGM_LOAD_CUR(1);
  const double gmod = 0.5 * GM_SET_CUR().word_f(CmpgmRec::ECN) / GM_SET_CUR().word_f(CmpgmRec::MFU);
  for (int i = 1; i <= g.nlay; ++i) {
    const ClayRec& l = g.clay[static_cast<std::size_t>(i - 1)];
    EXPECT_NEAR(l[ClayRec::kGamma13], 100.0 / gmod, 10.0 / gmod) << i;
    EXPECT_NEAR(l[ClayRec::kGamma23], 50.0 / gmod, 10.0 / gmod) << i;
  }
}


// A layer whose corrections do not settle (strains that are not numbers) ends SHEARS_TAN
// where it stands in the section: the layers before it keep their corrected shear strains,
// the failing one its start values, the layers after it are as before the call (solved side
// by side or not, the result is that of one layer after the other).
TEST_F(GmShellTest, AFailingLayerEndsTheShearCorrectionsInItsPlace) {
  bars(kSymmetric);
  GmLayers& g = GM_LAYERS();
  ASSERT_GE(g.nlay, 6);
  GM_SHELL().kz = 0.0;
  const int bad = 3;
  for (int i = 1; i <= g.nlay; ++i) {
    ClayRec& l = g.clay[static_cast<std::size_t>(i - 1)];
    for (int k = 0; k < 4; ++k) l[ClayRec::kEps + k] = i == bad ? std::nan("") : 0.0;
    l[ClayRec::kEps + 2] = 1e-5 * i;
    l[ClayRec::kGamma13] = 1e-6 * i;
    l[ClayRec::kGamma23] = -1e-6 * i;
    double* ct = g.ctau.data() + 4 * (i - 1);
    ct[0] = ct[1] = 100.0;
    ct[2] = ct[3] = 50.0;
  }
  const std::vector<ClayRec> before = g.clay;
  int status = 0;
  auto c = ktr_test::capture_listing([&] { SHEARS_TAN(status); });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(GM_SHELL().fail.substr(0, 41), " too many loops subr. SHEARS_TAN, LAY=  3");
  CMPGM_LOAD_CUR(1);
  const double gmod = 0.5 * GM_SET_CUR().word_f(CmpgmRec::ECN) / GM_SET_CUR().word_f(CmpgmRec::MFU);
  for (int i = 1; i < bad; ++i) {
    const ClayRec& l = g.clay[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(l[ClayRec::kEps + 2], 0.0) << i;  // without stirrups eps3 = 0
    EXPECT_NEAR(l[ClayRec::kGamma13], 100.0 / gmod, 10.0 / gmod) << i;
    EXPECT_NEAR(l[ClayRec::kGamma23], 50.0 / gmod, 10.0 / gmod) << i;
  }
  EXPECT_EQ(g.clay[bad - 1][ClayRec::kEps + 2], before[bad - 1][ClayRec::kEps + 2]);
  for (int i = bad + 1; i <= g.nlay; ++i)
    for (int k = 0; k < ClayRec::kWords; ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(g.clay[static_cast<std::size_t>(i - 1)][k]),
                std::bit_cast<std::uint64_t>(before[static_cast<std::size_t>(i - 1)][k]))
          << "layer " << i << " word " << k;
}

// The stresses at the cracks on a one-layer model (z = 0, t = 0.2) with the bars strained by
// the section strains and the layer's own strain state. Four bar groups of 0.001 m2/m at
// -0.05 and +0.05 in each direction: lever points -0.05 and 0.05, f12 = f34 = 10, every
// weight w = 0.05 x 0.2 = 0.01, so T_g = 0.1 f and sig-ftc = T_g / A_g = 100 f, f the
// concrete tension of the crack direction (from the concrete law).
class GmCrackStressTest : public GmShellTest {
 protected:
  void model(const std::vector<Bar>& b, double layer_z, const double eps[4], double bar_strain) {
    bars(b);
    GmLayers& g = GM_LAYERS();
    g.nlay = 1;
    g.first_stirrup = g.last_stirrup = 1;
    ClayRec& l = g.clay[0];
    l = ClayRec{};
    l[ClayRec::kZ] = layer_z;
    l[ClayRec::kT] = 0.2;
    for (int k = 0; k < 3; ++k) l[ClayRec::kInvCrack + k] = 5.0;
    l[ClayRec::kStiffening] = 500.0;
    for (int k = 0; k < 4; ++k) l[ClayRec::kEps + k] = eps[k];
    GmShell& sh = GM_SHELL();
    for (double& v : sh.x) v = 0.0;
    sh.x[0] = sh.x[1] = bar_strain;
  }
  // Tension f and crack shear capacity vmax of principal tension e_t along (nx, ny, 0).
  std::pair<double, double> law(double et, double nx, double ny) {
    ConcreteResult r;
    const auto crack = static_cast<float>(1.0 / (std::fabs(nx) * 5.0 + std::fabs(ny) * 5.0));
    cmpgm_soft(GM_SET_CUR(), LS_ULS, 0.0f, static_cast<float>(et), 0.0f, 500.0f, crack, r);
    return {r[0], r[4]};
  }
  // In-plane strains (eps1, eps2, eps3, gamma12) of principal strains et along n, ec across.
  static void plane(double et, double ec, double nx, double ny, double eps[4]) {
    const double c2 = nx * nx, s2 = ny * ny, cs = nx * ny;
    eps[0] = et * c2 + ec * s2;
    eps[1] = et * s2 + ec * c2;
    eps[2] = 0.0;
    eps[3] = 2.0 * (et - ec) * cs;
  }
  float res_[30][7] = {}, tendon_[30] = {};
  void run() {
    for (auto& r : res_)
      for (float& v : r) v = 0.0f;
    RLAY_RES(res_, tendon_);
  }
};

const std::vector<Bar> kFour = {{-0.05f, 0, 0.001f}, {0.05f, 0, 0.001f}, {-0.05f, 90, 0.001f}, {0.05f, 90, 0.001f}};

TEST_F(GmCrackStressTest, InPlaneDiagonalCracks) {
  CMPGM_LOAD_CUR(1);
  // Bars at 0.001: sig = 2e8 / 1.15 x 0.001 = 173913 kPa, reserve (434783 - 173913) 0.001 =
  // 260.9 kN/m per group, above every T_g: no crack shear is mobilised.
  const double sig = 2.0e8 / static_cast<double>(1.15f) * 0.001;
  struct Case {
    double nx, ny;
    bool counts;
  } cases[] = {{2.0, 1.0, true},     // |l1| 0.894, |l2| 0.447: r = 2
               {3.2, 1.0, false}};   // |l1| 0.954, |l2| 0.298: r = 3.2 above 2.5
  for (const Case& k : cases) {
    SCOPED_TRACE(k.nx);
    const double n = std::hypot(k.nx, k.ny), nx = k.nx / n, ny = k.ny / n;
    double eps[4];
    plane(0.002, -0.0005, nx, ny, eps);
    model(kFour, 0.0, eps, 0.001);
    run();
    const double fct = k.counts ? law(0.002, nx, ny).first : 0.0;
    ASSERT_GT(law(0.002, nx, ny).first, 0.0);
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(res_[j][1], sig, 1.0) << j;
      EXPECT_NEAR(res_[j][2], 100.0 * fct, 1e-3 * 100.0 * fct + 1e-3) << j;
      EXPECT_EQ(res_[j][3], 0.0f) << j;
      EXPECT_NEAR(res_[j][4], res_[j][1] + res_[j][2], 0.1) << j;
    }
  }
}

TEST_F(GmCrackStressTest, MobilisedCrackShearOfADiagonalCrack) {
  // Bars at 0.0024: sig = 417391, reserve 17.4 kN/m, exceeded by T_g = 0.1 f. Then per bar
  // m = FSU_d - (100 f + sig) < 0; the direction-1 groups have D = 0.1 q1 = -0.05 vmax
  // (d < 0), the direction-2 groups D = 0.1 q2 = 0.2 vmax (d > 0), so k = max(m / (200 vmax), -1)
  // and sig-tau = k D_g / A_g: -50 k vmax in direction 1, 200 k vmax in direction 2.
  CMPGM_LOAD_CUR(1);
  const double n = std::hypot(2.0, 1.0), nx = 2.0 / n, ny = 1.0 / n;
  double eps[4];
  plane(0.002, -0.0005, nx, ny, eps);
  model(kFour, 0.0, eps, 0.0024);
  run();
  const auto [fct, vmax] = law(0.002, nx, ny);
  ASSERT_GT(vmax, 0.0);
  const double fsu = 500000.0 / static_cast<double>(1.15f), sig = 2.0e8 / static_cast<double>(1.15f) * 0.0024;
  const double m = fsu - (100.0 * fct + sig);
  ASSERT_LT(m, 0.0);
  const double k = std::max(m / (200.0 * vmax), -1.0);
  for (int j = 0; j < 4; ++j) {
    const double tau = j < 2 ? -50.0 * k * vmax : 200.0 * k * vmax;
    EXPECT_NEAR(res_[j][2], 100.0 * fct, 1e-3 * 100.0 * fct) << j;
    EXPECT_NEAR(res_[j][3], tau, 1e-3 * std::fabs(tau) + 1e-2) << j;
    EXPECT_NEAR(res_[j][4], sig + 100.0 * fct + tau, 1.0) << j;
    EXPECT_NEAR(res_[j][6], res_[j][4] / fsu, 1e-5) << j;
  }
}

TEST_F(GmCrackStressTest, GuardsOfTheLeverAndOfTheCrackShear) {
  CMPGM_LOAD_CUR(1);
  // One direction-1 bar at -0.05 and the one cracked layer at the same height: c1 = c2 and
  // c3 = c4 = -0.05, no lever: the bar keeps its average stress, finite.
  const double axis1[4] = {0.002, 0.0, 0.0, 0.0};
  model({{-0.05f, 0, 0.001f}, {0.05f, 90, 0.001f}}, -0.05, axis1, 0.001);
  GM_SHELL().x[1] = -0.0001;  // the direction-2 bar in compression: no group
  run();
  EXPECT_EQ(res_[0][2], 0.0f);
  EXPECT_EQ(res_[0][3], 0.0f);
  EXPECT_TRUE(std::isfinite(res_[0][6]));
  EXPECT_NEAR(res_[0][4], res_[0][1], 1e-3);
  // A crack along axis 1 has no crack-shear term (D = 0): the exceeded groups keep S = 0,
  // the bars take T_g / A_g = 100 f only. The direction-2 bars see no tension at all.
  model(kFour, 0.0, axis1, 0.0024);
  run();
  const double fct = law(0.002, 1.0, 0.0).first;
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(res_[j][2], 100.0 * fct, 1e-3 * 100.0 * fct) << j;
    EXPECT_EQ(res_[j][3], 0.0f) << j;
  }
  for (int j = 2; j < 4; ++j) {
    EXPECT_EQ(res_[j][2], 0.0f) << j;
    EXPECT_EQ(res_[j][3], 0.0f) << j;
  }
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(res_[j][6])) << j;
}

// A failed write of a result record stops the run naming unit 37, the record and the routine.
TEST_F(GmShellTest, AFailedResultWriteStops) {
  SKIP_WITHOUT_FULL_DEVICE();
  bars(kSymmetric);
  design_counts().ndc = 2;
  ASSERT_EQ(OPEN_DA(RES_UNIT, "/dev/full", "UNFORMATTED", "OLD", GM_RESULT_WORDS), 0);
  auto c = ktr_test::capture_listing([] { RESULT_CRE(2, 1, -1); });
  plat::unit_close(RES_UNIT);
  design_counts() = {};
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to WRITE a file record",
                                           "    file unit No.                  =     37",
                                           "    file record No.                =      3",
                                           "    location text:      subr. RESULT_CRE"}))
      << ktr_test::joined(c.lines);
}


// The verification printout marks a row "**" exactly when its utilization is above the
// threshold: concrete rows (columns 156-157) when the larger of URsig and UReps exceeds 1,
// rebar rows (105-106) and maximum rebar rows (15-16) when URsig exceeds 1.005. N1 near the
// strength of the axis-1 bars: those bars are beyond, the axis-2 bars not; with a limit strain
// EPT of 0.002 the tension direction of every layer is beyond, the other two not.
TEST_F(GmShellTest, VerificationMarkers) {
  bars(kSymmetric);
  CmpgmRec set = CmpgmRec::defaults();
  set.set_i(CmpgmRec::GR, 30);
  CMPGM_GRADE(set);
  set.set_f(CmpgmRec::EPT, 0.002f);
  cmpgm_table().ini(0);
  cmpgm_table().append(set, 4);
  rec_ = DresRec{};
  set_f(rec_, 11, 880.0f);
  auto c = ktr_test::capture_listing([&] { gm_verification_print(1, rec_); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  auto value = [](const std::string& l, std::size_t at) { return std::stod(l.substr(at, 10)); };
  auto marked = [](const std::string& l, std::size_t at) { return l.size() >= at + 2 && l.substr(at, 2) == "**"; };
  enum { kNone, kConcrete, kRebar, kMaxRebar } block = kNone;
  int concrete = 0, concrete_marked = 0, rebar = 0, rebar_marked = 0, max_rows = 0, max_marked = 0;
  for (const std::string& l : c.lines) {
    if (l.rfind("lay d ", 0) == 0) { block = kConcrete; continue; }
    if (l.rfind("  id      area", 0) == 0) { block = kRebar; continue; }
    if (l.rfind("  id     URsig", 0) == 0) { block = kMaxRebar; continue; }
    if (l.empty() || l.find_first_not_of(' ') == std::string::npos) { block = kNone; continue; }
    if (block == kConcrete) {
      ++concrete;
      const bool over = std::max(value(l, 114), value(l, 144)) > 1.0;
      EXPECT_EQ(marked(l, 155), over) << l;
      concrete_marked += over;
    } else if (block == kRebar) {
      ++rebar;
      const bool over = value(l, 94) > 1.005;
      EXPECT_EQ(marked(l, 104), over) << l;
      rebar_marked += over;
    } else if (block == kMaxRebar) {
      ++max_rows;
      const bool over = value(l, 4) > 1.005;
      EXPECT_EQ(marked(l, 14), over) << l;
      max_marked += over;
    }
  }
  EXPECT_EQ(rebar, 4);
  EXPECT_EQ(rebar_marked, 2) << ktr_test::joined(c.lines);
  EXPECT_EQ(max_rows, 4);
  EXPECT_EQ(max_marked, 2);
  EXPECT_EQ(concrete, 3 * GM_LAYERS().nlay);
  EXPECT_GT(concrete_marked, 0);
  EXPECT_LT(concrete_marked, concrete);
}

}  // namespace
}  // namespace ktr

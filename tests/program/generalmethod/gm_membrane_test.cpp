// The membrane response on a 0.2 m B30 panel with 1 % steel each way (fy 400 MPa, no steel
// factor): uncracked and cracked pure shear checked by equilibrium at 45 degrees, the rho fy
// strength, the uncoupled path, the sign of N12, the reinforcement stops and the TAB=MB block.
#include <gtest/gtest.h>

#include <cmath>

#include "program/generalmethod/gm_membrane.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpgm.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/rmpgm.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "platform/edit.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "tests/program/generalmethod/gm_fixture.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

using gm_test::f;
using gm_test::set_f;

class GmMembraneTest : public ::testing::Test {
 protected:
  ktr_test::WorkDir dir_;  // the listing is written in a folder of the test's own
  void SetUp() override {
    gm_test::section_start("PANEL", 3, 4, 400000.0f, 1.0f);
    bars({{"X", 0.0f}, {"Y", 90.0f}});
  }
  void TearDown() override { gm_test::section_end(); }
  void bars(std::vector<std::pair<const char*, float>> b) {
    RlaySec& rl = RLAY_SEC();
    rl.count = static_cast<int>(b.size());
    rl.rec.assign(b.size(), RlayRec{});
    for (std::size_t j = 0; j < b.size(); ++j) {
      RlayRec& r = rl.rec[j];
      const double a = b[j].second * M_PI / 180.0;
      r.set_text(RlayRec::kLabel, 4, b[j].first);
      r.set_i(RlayRec::kMaterial, 1);
      r.set_f(RlayRec::kArea, 0.002f);
      r.set_f(RlayRec::kX3, j == 0 ? -0.05f : 0.05f);
      r.set_f(RlayRec::kAngle, b[j].second);
      r.set_f(RlayRec::kD1, b[j].second == 90.0f ? 0.0f : static_cast<float>(std::cos(a)));
      r.set_f(RlayRec::kD2, b[j].second == 0.0f ? 0.0f : static_cast<float>(std::sin(a)));
    }
  }
  // Solves the membrane for N1, N2, N12; the record and the listing.
  ktr_test::Captured solve(float n1, float n2, float n12) {
    rec_ = DresRec{};
    set_f(rec_, 11, n1);
    set_f(rec_, 12, n2);
    set_f(rec_, 13, n12);
    return ktr_test::capture_listing([&] { gm_membrane_case(1, rec_); });
  }
  DresRec rec_{};
};

constexpr double kT = 0.2, kRho = 0.01;

// At 45 degrees: sigma1 - sigma2 = 2 v / t and rho sigma_s + sigma1 = v / t.
void expect_45_degree_equilibrium(const DresRec& rec, double v, double tol) {
  double rows[2][6], row[8];
  RESPO2_CDA(rec, rows);
  const double eps[3] = {f(rec, 40), f(rec, 41), f(rec, 42)};
  RESPO2_RDA(1, eps, rec, row);
  const double s1 = rows[0][3], s2 = rows[1][3], ss = row[3];
  EXPECT_NEAR(std::fabs(rows[0][0]), 45.0, 0.5);
  EXPECT_NEAR(s1 - s2, 2.0 * v / kT, tol);
  EXPECT_NEAR(kRho * ss + s1, v / kT, tol);
}

TEST_F(GmMembraneTest, PureShearUncrackedAndCracked) {
  const double dsig = DEPAR_BLOCK().real(DeparBlock::kDSig);
  struct Case {
    float v;
    bool cracked;
    double urr;
  } cases[] = {{200.0f, false, 0.0}, {400.0f, true, 0.5}, {800.0f, true, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    auto r = solve(0.0f, 0.0f, c.v);
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
    expect_45_degree_equilibrium(rec_, c.v, 2.0 * dsig);
    // By symmetry the two directions strain alike.
    EXPECT_NEAR(f(rec_, 40), f(rec_, 41), 1e-7);
    double rows[2][6];
    RESPO2_CDA(rec_, rows);
    const double ftc = GM_SET_CUR().word_f(CmpgmRec::FTC) / GM_SET_CUR().word_f(CmpgmRec::MFU);
    if (!c.cracked) {
      // Uncracked: the concrete takes the shear, the tension below the cracking stress.
      EXPECT_LT(rows[0][3], ftc);
      EXPECT_NEAR(rows[0][3], c.v / kT, 2.0 * dsig);
      continue;
    }
    // Cracked: the bar at the crack carries v / (rho t) in each direction, so URr = v/(rho t fy).
    double row[8];
    const double eps[3] = {f(rec_, 40), f(rec_, 41), f(rec_, 42)};
    RESPO2_RDA(1, eps, rec_, row);
    EXPECT_NEAR(row[7], c.urr, 0.02);
    EXPECT_NEAR(row[6], 400000.0, 1.0);
    // Strengths by hand: the design cracking stress in tension, in compression the design
    // strength softened by the tensile principal strain.
    const double e1 = rows[0][1] / 1000.0;
    const double fc = GM_SET_CUR().word_f(CmpgmRec::PSI) / GM_SET_CUR().word_f(CmpgmRec::MFU);
    EXPECT_NEAR(rows[0][4], ftc, 1e-3);
    EXPECT_NEAR(rows[1][4], fc * std::min(1.0, 1.0 / (0.8 + 170.0 * e1)), 1.0);
    EXPECT_NEAR(rows[1][5], rows[1][3] / rows[1][4], 1e-9);
  }
}

TEST_F(GmMembraneTest, UncoupledPathAndSignOfShear) {
  // N1 = 500: no shear, the bars and the concrete of direction 1 carry N1.
  auto r = solve(500.0f, 0.0f, 0.0f);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  const double e1 = f(rec_, 40);
  EXPECT_GT(e1, 0.0);
  EXPECT_EQ(f(rec_, 41), 0.0f);
  EXPECT_EQ(f(rec_, 42), 0.0f);
  RebarResult s{};
  RMPGM_STR(1, LS_ULS, static_cast<float>(e1), s);
  ConcreteResult cr;
  cmpgm_law(GM_SET_CUR(), LS_ULS, static_cast<float>(e1), 0.0f, 500.0f, 0.0f, cr);
  EXPECT_NEAR(s[0] * 0.002 + cr[0] * kT, 500.0, DEPAR_BLOCK().real(DeparBlock::kDSig) * kT);
  // A negative N12: the same eps1 and eps2, gamma12 of the opposite sign.
  solve(0.0f, 0.0f, 400.0f);
  const DresRec pos = rec_;
  solve(0.0f, 0.0f, -400.0f);
  EXPECT_FLOAT_EQ(f(rec_, 40), f(pos, 40));
  EXPECT_FLOAT_EQ(f(rec_, 41), f(pos, 41));
  // The backward differences of the concrete tangent are not sign-symmetric: equal to 1e-5.
  EXPECT_NEAR(f(rec_, 42), -f(pos, 42), 1e-5 * std::fabs(f(pos, 42)));
  // Zero forces: zero strains.
  solve(0.0f, 0.0f, 0.0f);
  for (int w = 40; w <= 45; ++w) EXPECT_EQ(f(rec_, w), 0.0f);
}

TEST_F(GmMembraneTest, ReinforcementStops) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, float>> bars;
    float n1, n2, n12;
    const char* line;
  } cases[] = {
      {"no direction-1 bar", {{"Y", 90.0f}, {"Y2", 90.0f}}, 100.0f, 0.0f, 50.0f,
       "***ERROR : no rebar layer to resist tensile forces 1-dir."},
      {"no direction-2 bar", {{"X", 0.0f}, {"X2", 0.0f}}, 0.0f, 100.0f, 50.0f,
       "***ERROR : no rebar layer to resist tensile forces 2-dir."},
      // Without shear the uncoupled path needs two bars.
      {"one bar, no shear", {{"X", 0.0f}}, 0.0f, -100.0f, 0.0f,
       "***ERROR : no rebar layer to resist tensile forces 2-dir."},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    bars(c.bars);
    auto r = solve(c.n1, c.n2, c.n12);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, {c.line, " Part : PANEL FS :            3 HS :            4"})) << ktr_test::joined(r.lines);
  }
}

TEST_F(GmMembraneTest, TabMbBlock) {
  auto r = solve(0.0f, 0.0f, 800.0f);
  ASSERT_EQ(r.status, -1);
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {"Detailed design response :   TABLE TAB=MB", "Shell Section  :   PART=PANEL      FS=   3   HS=   4",
                "Dimensions     :            thic       t11       t12       t21       t22",
                "                           0.200     0.000     0.000     0.000     0.000",
                "Thickness tolerance  :     0.000        Rebar position tolerance : 0.000", "Load : BAS1",
                "Forces/moments/response : LE=load effect",
                "LE        0.        0.      800.        0.        0.        0.        0.        0.",
                "Concrete data  : angle   1000eps     UReps   sigma-c   sigma-u     URsig",
                "Rebar layer data   :",
                "      id          area      alfa    eps-av   sigm-av   sigm-cr   sig-tot   sigma-u       URr"}))
      << ktr_test::joined(r.lines);
  // The two rebar rows: labels right-adjusted in 4 and followed by four blanks.
  bool x = false, y = false;
  for (const std::string& l : r.lines) {
    x |= l.rfind("       X      0.002000     0.000", 0) == 0;
    y |= l.rfind("       Y      0.002000    90.000", 0) == 0;
  }
  EXPECT_TRUE(x && y) << ktr_test::joined(r.lines);
}

TEST_F(GmMembraneTest, EveryBarOfADirectionTakesTheCrackStressIncrease) {
  // Two bars in direction 1 of half the area each: the same state as one bar of the sum, and
  // both carry the crack stress increase.
  auto r = solve(0.0f, 0.0f, 800.0f);
  ASSERT_EQ(r.status, -1);
  const DresRec one = rec_;
  const double inc_one = GM_MEMBRANE().crack[0];
  bars({{"X1", 0.0f}, {"Y", 90.0f}, {"X2", 0.0f}});
  RLAY_SEC().rec[0].set_f(RlayRec::kArea, 0.001f);
  RLAY_SEC().rec[2].set_f(RlayRec::kArea, 0.001f);
  r = solve(0.0f, 0.0f, 800.0f);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  EXPECT_EQ(GM_MEMBRANE().l1, 3);
  EXPECT_DOUBLE_EQ(GM_MEMBRANE().a1, static_cast<double>(0.001f) + static_cast<double>(0.001f));
  EXPECT_NEAR(f(rec_, 40), f(one, 40), 1e-7);
  EXPECT_NEAR(GM_MEMBRANE().crack[0], inc_one, 1e-3 * inc_one);
  EXPECT_EQ(GM_MEMBRANE().crack[0], GM_MEMBRANE().crack[2]);
}

TEST_F(GmMembraneTest, ThicknessTolerancePercent) {
  // P_TOL 2 %: T_TOL becomes 0.004 m of the 0.2 m panel and the line shows the percentage.
  DEPAR_BLOCK().set_real(DeparBlock::kPTol, 2.0f);
  auto r = solve(0.0f, 0.0f, 800.0f);
  ASSERT_EQ(r.status, -1);
  EXPECT_NEAR(GM_MEMBRANE().t, 0.2 - 0.004, 1e-7);
  EXPECT_NEAR(DEPAR_BLOCK().real(DeparBlock::kTTol), 0.004, 1e-7);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"Thickness tolerance  :     2.000        Rebar position tolerance : 0.000"}))
      << ktr_test::joined(r.lines);
}


// Tendon layers in both paths: a tendon of the bars' modulus in direction 1 stiffens the
// panel as that much more direction-1 bar does (both elastic; the tendon's force counts from
// its initial strain), in the Newton path with shear and in the uncoupled path without.
TEST_F(GmMembraneTest, ATendonActsAsTheBarAreaOfItsStiffness) {
  temat_table().ini(0);
  TematRec t = TematRec::defaults();
  t.set_i(TematRec::ID, 1);
  t.set_f(TematRec::FSY, 1.6e6f);
  t.set_f(TematRec::ESK, 2.0e8f);
  for (auto w : {TematRec::MFU, TematRec::MFA, TematRec::MFS, TematRec::MFF}) t.set_f(w, 1.0f);
  temat_table().append(t, 4);
  DEPAR_BLOCK().set_real(DeparBlock::kDSig, 0.01f);
  struct Case {
    float n1, n2, n12;
  } cases[] = {{300.0f, 100.0f, 400.0f}, {300.0f, 100.0f, 0.0f}, {500.0f, -100.0f, 0.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n12);
    bars({{"X", 0.0f}, {"Y", 90.0f}});
    RLAY_SEC().rec[0].set_f(RlayRec::kArea, 0.0025f);
    TLAY_SEC().count = 0;
    auto r = solve(k.n1, k.n2, k.n12);
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
    const DresRec ref = rec_;
    ASSERT_GT(f(ref, 40), 1e-5);
    bars({{"X", 0.0f}, {"Y", 90.0f}});
    TlaySec& tl = TLAY_SEC();
    tl.count = 1;
    tl.rec.assign(1, TlayRec{});
    tl.rec[0].set_i(TlayRec::MAT, 1);
    tl.rec[0].set_f(TlayRec::AREA, 0.0005f);
    tl.rec[0].set_f(TlayRec::EP0, 0.003f);
    tl.rec[0].set_f(TlayRec::C, 1.0f);
    tl.rec[0].set_f(TlayRec::S, 0.0f);
    r = solve(k.n1, k.n2, k.n12);
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
    for (int w = 40; w <= 42; ++w) EXPECT_NEAR(f(rec_, w), f(ref, w), 1e-3 * std::fabs(f(ref, 40))) << w;
  }
  TLAY_SEC().count = 0;
  temat_table().ini(0);
}

// The iteration trace in the listing. The Newton path from the uncracked start of pure shear
// N12 = 200: pass 0 at eps1 = eps2 = 0, gamma12 = N12 / (2 Ec t); each pass the strains, the
// internal forces and the three tangent rows; the last pass's forces are the targets. The
// uncoupled path at zero forces: one pass at zero strains, the secant stiffnesses
// Ec t / gamma + Es A of each direction.
TEST_F(GmMembraneTest, IterationTrace) {
  DEPAR_BLOCK().set_real(DeparBlock::kDSig, 0.01f);
  auto r = solve(0.0f, 0.0f, 200.0f);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  const CmpgmRec& s = GM_SET_CUR();
  const double ec = s.word_f(CmpgmRec::ECN);
  plat::Line start;
  start << plat::F(12, 6, 0.0) << plat::F(12, 6, 0.0) << plat::F(12, 6, 1000.0 * 200.0 / (2.0 * ec * kT));
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"     0", start.str()})) << ktr_test::joined(r.lines);
  // Pass lines, then force lines: the last force line before the printout.
  std::size_t last_force = 0, tangent_rows = 0;
  for (std::size_t n = 0; n < r.lines.size(); ++n) {
    if (r.lines[n].rfind("Detailed design response", 0) == 0) break;
    if (r.lines[n].size() == 36 && r.lines[n].find('.') == std::string::npos) last_force = n;
    if (r.lines[n].size() == 36 && r.lines[n].find('.') != std::string::npos) ++tangent_rows;
  }
  ASSERT_GT(last_force, 0u) << ktr_test::joined(r.lines);
  EXPECT_EQ(r.lines[last_force], "           0           0         200");
  EXPECT_GE(tangent_rows, 3u);
  r = solve(0.0f, 0.0f, 0.0f);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  // The law's secant at zero strain is the design modulus Ecn / MFU: the stiffness of each
  // direction Ecn / MFU x 0.2 + 2e8 x 0.002 (to a unit of the last digit).
  const double want = s.word_f(CmpgmRec::ECN) / s.word_f(CmpgmRec::MFU) * 0.2 + 2.0e8 * 0.002;
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"     0", "    0.000000    0.000000", "           0           0"}))
      << ktr_test::joined(r.lines);
  bool seen = false;
  for (const std::string& l : r.lines) {
    if (l.size() != 24 || l.find('.') != 11) continue;
    seen = true;
    EXPECT_NEAR(std::stod(l.substr(0, 12)), want, 1.0) << l;
    EXPECT_NEAR(std::stod(l.substr(12, 12)), want, 1.0) << l;
  }
  EXPECT_TRUE(seen) << ktr_test::joined(r.lines);
}

}  // namespace
}  // namespace ktr

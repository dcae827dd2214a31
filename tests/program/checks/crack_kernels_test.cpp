// The EC2 crack-width kernel by hand, by EN 1992-1-1 7.3.4 in the program's form: the spacing
// (7.11) with the effective height h_e = max(min(2.5 a, h/2), a + 1.5 d), k2 of (7.13) and the
// strain difference of (7.8) with the beta-w factor; and the bars along the crack, whose
// spacing s_1 / cos(alpha) would divide by zero and takes 1.3 x_t; the NS3473 uncracked state
// 2.0 with the KT of each face and its cracked-through widths by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "program/checks/crack_kernel.h"
#include "program/checks/crack_widths.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/telay.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::statement;

class CrackEc : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    for (const char* s : {"CMPEC ID=1 GR=C35", "RMPEC ID=1", "RETYP INI", "RETYP ID=1 AR=1.E-3 DI=12 C2=0.044",
                          "CRWEC INI", "CRWEC ID=1"})
      statement(s);
    set_D_COD(DCOD_EC2);
  }
  void TearDown() override {
    for (const char* s : {"RETYP INI", "CRWEC INI"}) statement(s);
    Section::TearDown();
  }
  void layers(const std::vector<checktest::Layer>& l) {
    section(h, l);
    for (RlayRec& r : RLAY_SEC().rec) r.set_f(RlayRec::kCover, cover);
    cases({{LS_CRW}});
    design_case_current(1);
  }
  static double eps_cm() {
    const CmpecRec& c = cmpec_table().set(1);
    return 0.4 * c.word_f(CmpecRec::FTM) / c.word_f(CmpecRec::ECM);
  }
  // CS = 0.0003, bars at 0 degrees (x3 = -/+0.15) and 90 degrees (x3 = -/+0.14) at each face.
  void bars_at_0_and_90() {
    statement("CRWEC INI");
    statement("CRWEC ID=1 CS=0.0003");
    layers({{A, -0.15f, 0, 1}, {A, -0.14f, 90, 1, 0, 1, "A", 2}, {A, 0.15f, 0, 2, 0, 1, "B", 1},
            {A, 0.14f, 90, 2, 0, 1, "B", 2}});
  }
  // The row of a crack at 90 degrees through the depth: spacing s (m), width w (mm).
  void expect_through_crack_at_90(const float* p, double s, double w) const {
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_NEAR(p[1], h, 1e-6);
    EXPECT_NEAR(p[2], s, 1e-5);
    EXPECT_NEAR(p[3], 90.0, 1e-4);
    EXPECT_NEAR(p[7], w, 1e-5);
  }
  const float h = 0.4f, A = 1.0e-3f, cover = 0.044f, d = 0.012f;
};

TEST_F(CrackEc, UniformTensionByHand) {
  layers({{A, -0.15f, 0, 1}, {A, 0.15f, 0, 2, 0, 1, "B", 2}});
  const float eps = 1.0e-3f;
  const float S[6] = {eps, 0, 0, 0, 0, 0}, B[6] = {0, 0, 0, 0, 0, 0};
  CrackBlock out{};
  float bar[4] = {0, 0, 0, 0};
  CRW_EC(S, B, out, bar, FreeStrain{});
  // Both faces cracked through: x_t = h, k2 = (e + e) / (2 e) = 1; a = 0.05 from the face,
  // h_e = max(min(0.125, 0.2), 0.05 + 0.018) = 0.125; s = 3.4 c + 0.425 k2 k1 h_e d / A.
  const double a = 0.05, he = std::max(std::min(2.5 * a, 0.5 * h), a + 1.5 * d);
  const double s = 3.4 * cover + 0.425 * 1.0 * 0.8 * he * d / A;
  const double w = s * (eps - eps_cm());
  for (int g : {0, 2}) {
    SCOPED_TRACE(g);
    const float* p = out.data() + 10 * g;
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_NEAR(p[1], h, 1e-6);
    EXPECT_NEAR(p[2], s, 1e-5);
    EXPECT_NEAR(p[3], 0.0, 1e-4);
    EXPECT_NEAR(p[4], 1000.0 * eps, 1e-4);
    EXPECT_NEAR(p[5], 1000.0 * eps_cm(), 1e-5);
    EXPECT_EQ(p[6], 0.0f);
    EXPECT_NEAR(p[7], 1000.0 * w, 1e-4);
    EXPECT_NEAR(p[8], 0.3, 1e-6);
    EXPECT_NEAR(p[9], w / 0.0003, 1e-3);
    EXPECT_NEAR(bar[g], 1000.0 * eps, 1e-4);
  }
  // No second principal strain: directions 2 stay empty.
  for (int g : {1, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  // Pure bending with face 1 in tension: k2 = 0.5 and x_t / 3 bounds h_e; face 2 is skipped.
  const float kap = 0.01f;
  const float M[6] = {0, 0, 0, kap, 0, 0};
  out = {};
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  CRW_EC(M, B, out, bar, FreeStrain{});
  const double xt = 0.19;   // 40 slices of 0.01 m, levels with strain above 1.0E-6
  const double he2 = std::max(std::min(std::min(2.5 * a, 0.5 * h), xt / 3.0), a + 1.5 * d);
  const double s2 = 3.4 * cover + 0.425 * 0.5 * 0.8 * he2 * d / A;
  const double eb = 0.15 * kap;   // the bar level's strain
  EXPECT_NEAR(out[1], xt, 1e-6);
  EXPECT_NEAR(out[2], s2, 1e-5);
  EXPECT_NEAR(out[7], 1000.0 * s2 * (eb - eps_cm()), 1e-4);
  for (int g : {2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
}

// Bars along the crack (alpha = 90 degrees, only group 1): 1.3 x_t instead of s_1 / cos(alpha).
TEST_F(CrackEc, BarsAlongTheCrackTakeOnePointThreeTimesTheTensionDepth) {
  layers({{A, -0.15f, 90, 1}, {A, 0.15f, 90, 2, 0, 1, "B", 2}});
  const float S[6] = {2.0e-3f, 1.0e-3f, 0, 0, 0, 0}, B[6] = {0, 0, 0, 0, 0, 0};
  CrackBlock out{};
  float bar[4] = {0, 0, 0, 0};
  CRW_EC(S, B, out, bar, FreeStrain{});
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_NEAR(out[2], 1.3 * h, 1e-5);
  EXPECT_NEAR(out[7], 1000.0 * 1.3 * h * (2.0e-3 - eps_cm()), 1e-4);
  EXPECT_TRUE(std::isfinite(out[9]));
}

// Direction 2 by one rule at both faces: a second principal strain that passes the cracking
// strain of the concrete, fctm / Ecm, opens a crack at face 1 as at face 2; one below it opens
// none, even where it passes eps_cm or 1.0E-6. Membrane strains 2.0E-3 and eps2, bars at 0
// degrees (x3 = -/+0.15) and 90 degrees (x3 = -/+0.14) at each face, CS = 0.0003 (K2 = K3 = 0,
// no increments): D = max(eps2 - eps_cm, 0) and w = s_r (D + 0.0003). theta = 0, the governing
// bars at 0 degrees: alpha = 0, direction 2 takes s_r = s_2 of the 90-degree group: cracked
// through (x_t = h, k2 = 1), a = 0.06, h_e = max(min(0.15, 0.20), 0.06 + 0.018) = 0.15, s_2 =
// 3.4 * 0.044 + 0.425 * 1 * 0.8 * 0.15 * 0.012 / 1.0E-3 = 0.7616.
TEST_F(CrackEc, SecondDirectionTestsTheCrackingStrainAtBothFaces) {
  bars_at_0_and_90();
  const double ecr = eps_cm() / 0.4;   // fctm / Ecm
  ASSERT_GT(0.99 * ecr, eps_cm());
  const double s2 = 3.4 * 0.044 + 0.425 * 1.0 * 0.8 * 0.15 * 0.012 / 1.0e-3;
  struct Case {
    float eps2;
    bool cracked;
  } table[] = {{static_cast<float>(1.01 * ecr), true},
               {static_cast<float>(0.99 * ecr), false},
               {2.0e-5f, false},
               {5.0e-7f, false}};
  for (const Case& k : table) {
    SCOPED_TRACE(k.eps2);
    const float S[6] = {2.0e-3f, k.eps2, 0, 0, 0, 0}, B[6] = {0, 0, 0, 0, 0, 0};
    CrackBlock out{};
    float bar[4] = {0, 0, 0, 0};
    CRW_EC(S, B, out, bar, FreeStrain{});
    for (int g : {0, 2}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 1.0f) << g;
    for (int g : {1, 3}) {
      SCOPED_TRACE(g);
      const float* p = out.data() + 10 * g;
      if (!k.cracked) {
        EXPECT_EQ(p[0], 0.0f);
        continue;
      }
      expect_through_crack_at_90(p, s2, 1000.0 * s2 * (k.eps2 - eps_cm() + 0.0003));
      EXPECT_NEAR(p[4], 1000.0 * k.eps2, 1e-5);
      EXPECT_NEAR(p[6], -0.3, 1e-6);
      EXPECT_NEAR(bar[g], 1000.0 * k.eps2, 1e-6);
    }
  }
}

// A face cracks only where its major principal strain passes fctm / Ecm. Compressed along the
// 0-degree bars (e1 = -1.0E-4), a transverse strain e2 at both faces: the 90-degree bars govern
// (theta = 90, alpha = 0), cracked through (x_t = h, k2 = 1), s_r = s_1 = 0.7616 as above, w =
// s_r (max(e2 - eps_cm, 0) + 0.0003). Below fctm / Ecm no row at either face: a strain of
// 2.0E-6 gave the whole shrinkage term s_r x 0.0003 = 0.228 mm as its width.
TEST_F(CrackEc, FaceBelowTheCrackingStrainHasNoCrack) {
  bars_at_0_and_90();
  const double ecr = eps_cm() / 0.4;
  const double s1 = 3.4 * 0.044 + 0.425 * 1.0 * 0.8 * 0.15 * 0.012 / 1.0e-3;
  struct Case {
    float eps2;
    bool cracked;
  } table[] = {{static_cast<float>(1.01 * ecr), true},
               {static_cast<float>(2.0 * ecr), true},
               {static_cast<float>(0.99 * ecr), false},
               {2.0e-6f, false}};
  for (const Case& k : table) {
    SCOPED_TRACE(k.eps2);
    const float S[6] = {-1.0e-4f, k.eps2, 0, 0, 0, 0}, B[6] = {0, 0, 0, 0, 0, 0};
    CrackBlock out{};
    float bar[4] = {0, 0, 0, 0};
    CRW_EC(S, B, out, bar, FreeStrain{});
    for (int g : {1, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
    for (int g : {0, 2}) {
      SCOPED_TRACE(g);
      const float* p = out.data() + 10 * g;
      if (!k.cracked) {
        EXPECT_EQ(p[0], 0.0f);
        continue;
      }
      expect_through_crack_at_90(p, s1, 1000.0 * s1 * (std::max(k.eps2 - eps_cm(), 0.0) + 0.0003));
    }
  }
}

// A slight strain across the bars, as a transverse force of 20 kN/m gives, leaves the width of
// the bending case of UniformTensionByHand: k2 and the tension depth x_t take the strain along
// the face's governing bars (0 degrees), whose tension depth from face 1 is 0.19 and which are
// compressed at face 2, so k2 = 0.5, h_e = max(min(0.125, 0.2, 0.19 / 3), 0.068) = 0.068, s =
// 3.4 * 0.044 + 0.425 * 0.5 * 0.8 * 0.068 * 0.012 / 1.0E-3 = 0.28832 and w = s (1.5E-3 -
// eps_cm), whatever eps2. On the major principal strain eps2 = 1.0E-5 made face 2 count as in
// tension: x_t = h, k2 = 0.5025 and s = 0.405875.
TEST_F(CrackEc, StrainAcrossTheBarsLeavesTheBendingWidth) {
  layers({{A, -0.15f, 0, 1}, {A, 0.15f, 0, 2, 0, 1, "B", 2}});
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  const double s = 3.4 * 0.044 + 0.425 * 0.5 * 0.8 * 0.068 * 0.012 / 1.0e-3;
  for (float eps2 : {0.0f, 1.0e-5f, -1.0e-5f}) {
    SCOPED_TRACE(eps2);
    const float S[6] = {0, eps2, 0, 0.01f, 0, 0}, B[6] = {0, 0, 0, 0, 0, 0};
    CrackBlock out{};
    float bar[4] = {0, 0, 0, 0};
    CRW_EC(S, B, out, bar, FreeStrain{});
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[1], 0.19, 1e-6);
    EXPECT_NEAR(out[2], s, 1e-5);
    EXPECT_NEAR(out[7], 1000.0 * s * (1.5e-3 - eps_cm()), 1e-4);
    for (int g : {1, 2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  }
}

// Each face takes k2 from the strains along its own governing bars at both faces: bars at 0
// degrees at face 1 (x3 = -0.15) and at 90 degrees at face 2 (x3 = +0.15), e1 = 1.0E-3 - 0.005
// x3, e2 = 1.0E-3 + 0.0025 x3. Face 1: e1 is 2.0E-3 and 0 at the faces, k2 = 0.5; x_t = 0.39
// (39 levels of 0.01 above 1.0E-6), h_e = max(min(0.125, 0.2, 0.13), 0.068) = 0.125, s = 0.1496
// + 0.51 k2 = 0.4046; w = s (1.75E-3 - eps_cm) at 0 degrees. Face 2: e2 is 0.5E-3 and 1.5E-3,
// k2 = (1.5 + 0.5) 0.5 / 1.5 = 2/3, x_t = h, s = 0.1496 + 0.34 = 0.4896; w = s (1.375E-3 -
// eps_cm) at 90 degrees. From the major principal strains k2 was 0.875 at both faces.
TEST_F(CrackEc, EachFaceTakesK2FromItsGoverningBars) {
  layers({{A, -0.15f, 0, 1}, {A, 0.15f, 90, 2, 0, 1, "B", 2}});
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  const float S[6] = {1.0e-3f, 1.0e-3f, 0, 0.005f, -0.0025f, 0}, B[6] = {0, 0, 0, 0, 0, 0};
  CrackBlock out{};
  float bar[4] = {0, 0, 0, 0};
  CRW_EC(S, B, out, bar, FreeStrain{});
  struct Face {
    int group;
    double xt, s, eps, angle;
  } faces[] = {{0, 0.39, 0.1496 + 0.51 * 0.5, 1.75e-3, 0.0}, {2, 0.4, 0.1496 + 0.51 * 2.0 / 3.0, 1.375e-3, 90.0}};
  for (const Face& f : faces) {
    SCOPED_TRACE(f.group);
    const float* p = out.data() + 10 * f.group;
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_NEAR(p[1], f.xt, 1e-5);
    EXPECT_NEAR(p[2], f.s, 1e-5);
    EXPECT_NEAR(p[3], f.angle, 1e-3);
    EXPECT_NEAR(p[7], 1000.0 * f.s * (f.eps - eps_cm()), 1e-4);
  }
  for (int g : {1, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
}

// The width of pure bending kappa1 = 0.01 with a strain eps2 = 0, +1.0E-5, -1.0E-5 across the
// bars through an NS3473 or QVR-ST-C502 kernel: group 1 (face 1, direction 1) alone, at the
// depth 0.19, the spacing and the width given and 1.5 per mille at the bars, whatever eps2.
void expect_bending_width_whatever_eps2(decltype(&CRW_NS) kernel, double spacing, double width) {
  const float F[6] = {0, 0, 0, 100, 0, 0};
  for (float eps2 : {0.0f, 1.0e-5f, -1.0e-5f}) {
    SCOPED_TRACE(eps2);
    const float S[6] = {0, eps2, 0, 0.01f, 0, 0};
    CrackBlock out{};
    float w0 = 0.0f;
    kernel("CRAC", F, S, w0, out, FreeStrain{});
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[1], 0.19, 1e-5);
    EXPECT_NEAR(out[2], spacing, 1e-5);
    EXPECT_NEAR(out[4], 1.5, 1e-4);
    EXPECT_NEAR(out[7], width, 1e-4);
    for (int g : {1, 2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  }
}

// NS3473, the uncracked state 2.0: membrane tension N1 = 10 kN/m on 0.40 m gives kh N1 / h =
// 27.5 kPa at both faces, compared with ft / kh = FTN / (KT MFS) of the face; with KT=1,2 the
// second face has half the allowable stress and governs (each face its own KT).
class CrackNs : public checktest::Section {
 protected:
  // The default CRWNS set and a section of 0.40 m with bars at 0 degrees at x3 = -/+0.15, the
  // cover given and the bond term 0.25.
  void bars(float cover) {
    statement("CRWNS INI");
    statement("CRWNS");
    section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
    for (RlayRec& r : RLAY_SEC().rec) {
      r.set_f(RlayRec::kCover, cover);
      r.set_f(RlayRec::kBond, 0.25f);
    }
  }
  // The tension-stiffening strain BW FTK / ECK of the B45 set with the default BW = 0.4.
  static double tension_stiffening() {
    const CmpnsRec& c = cmpns_table().set(1);
    return c.word_f(CmpnsRec::FTK) * 0.4 / c.word_f(CmpnsRec::ECK);
  }
};

TEST_F(CrackNs, UncrackedState) {
  statement("CRWNS INI");
  section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_CRW}});
  design_case_current(1);
  const CmpnsRec& c = cmpns_table().set(1);
  const double f0 = c.word_f(CmpnsRec::FTN) / c.word_f(CmpnsRec::MFS);
  const float F[6] = {10, 0, 0, 0, 0, 0}, S[6] = {1.0e-6f, 0, 0, 0, 0, 0};
  struct Case {
    const char* set;
    float face;
    double allow;
  } cases[] = {{"CRWNS KT=1", 1.0f, f0}, {"CRWNS KT=1,2", 2.0f, f0 / 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.set);
    statement("CRWNS INI");
    statement(k.set);
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_NS("CRAC", F, S, w0, out, FreeStrain{});
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], k.face);
    EXPECT_NEAR(out[2], 0.0, 1e-4);
    EXPECT_NEAR(out[3], 27.5, 1e-3);
    EXPECT_NEAR(out[4], k.allow, 1e-3 * k.allow);
    EXPECT_NEAR(out[5], 27.5 / k.allow, 1e-4);
    EXPECT_FLOAT_EQ(w0, 0.0002f);
  }
  statement("CRWNS INI");
}

// NS3473 cracked through by uniform tension, by hand: d = h (no compression zone), a = 0.05,
// h_ef = min(2.5 a, d, h/2) = 0.125, k = 1, s_par = c + k h_ef / u = 0.55, the spacing
// min(2 d, FK s_m) = 0.8, w = (e - (CS + ets)) s; a cover above C1 reduces the width by
// max(C1 / c, 0.7) in mode "CRAC" and not in mode "TIGH".
TEST_F(CrackNs, UniformTensionByHand) {
  statement("CRWNS INI");
  statement("CRWNS");
  section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_CRW}});
  design_case_current(1);
  const CmpnsRec& cs = cmpns_table().set(1);
  const double ets = cs.word_f(CmpnsRec::FTK) * 0.4 / cs.word_f(CmpnsRec::ECK);
  const float eps = 1.0e-3f;
  const float F[6] = {1000, 0, 0, 0, 0, 0}, S[6] = {eps, 0, 0, 0, 0, 0};
  struct Case {
    const char* mode;
    float cover;
    double factor;
  } table[] = {{"CRAC", 0.05f, 1.0}, {"CRAC", 0.07f, 0.05 / 0.07}, {"TIGH", 0.07f, 1.0}};
  for (const Case& k : table) {
    SCOPED_TRACE(std::string(k.mode) + " " + std::to_string(k.cover));
    for (RlayRec& r : RLAY_SEC().rec) {
      r.set_f(RlayRec::kCover, k.cover);
      r.set_f(RlayRec::kBond, 0.25f);
    }
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_NS(k.mode, F, S, w0, out, FreeStrain{});
    const double sp = std::min(2 * 0.4, 1.7 * (k.cover + 1.0 * 0.125 / 0.25));
    const double w = (eps - ets) * sp * k.factor;
    for (int g : {0, 2}) {
      SCOPED_TRACE(g);
      const float* p = out.data() + 10 * g;
      EXPECT_EQ(p[0], 1.0f);
      EXPECT_NEAR(p[1], 0.4, 1e-6);
      EXPECT_NEAR(p[2], sp, 1e-5);
      EXPECT_NEAR(p[3], 0.0, 1e-4);
      EXPECT_NEAR(p[4], 1.0, 1e-5);
      EXPECT_NEAR(p[5], 1000 * ets, 1e-5);
      EXPECT_NEAR(p[7], 1000 * w, 1e-4);
      EXPECT_NEAR(p[9], w / 0.0003, 1e-3);
    }
    for (int g : {1, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  }
  statement("CRWNS INI");
}

// A design case with a temperature profile (DECAS DTL=) stores total strains; CRW_SEC takes the
// free thermal strain off at every level. The uniform tension case above by hand, 1.0E-3 of
// mechanical strain: with the default coefficient 1.0E-5, TP=10,10 adds 1.0E-4 at every level,
// TP=-10,-10 takes it off, and TP=20,-20 on h = 0.40 adds the free curvature 40 * 1.0E-5 / h =
// 1.0E-3 1/m about both axes (a linear free strain makes no stress). Each leaves the width of
// the mechanical strain: s = 0.8, w = (1.0E-3 - ets) s.
TEST_F(CrackNs, FreeThermalStrainLeavesTheWidth) {
  bars(0.05f);
  const double ets = tension_stiffening();
  const double w = (1.0e-3 - ets) * 0.8;
  struct Profile {
    const char* templ;  // nullptr: no profile
    float mean, curvature;
  } table[] = {{nullptr, 0.0f, 0.0f},
               {"TEMPL ID=4 TP=10,10", 1.0e-4f, 0.0f},
               {"TEMPL ID=4 TP=-10,-10", -1.0e-4f, 0.0f},
               {"TEMPL ID=4 TP=20,-20", 0.0f, 1.0e-3f}};
  for (const Profile& k : table) {
    SCOPED_TRACE(k.templ ? k.templ : "none");
    statement("TEMPL INI");
    if (k.templ) statement(k.templ);
    cases({{LS_CRW, -1, k.templ ? 4 : 0}});
    forces(1, {1000, 0, 0, 0, 0, 0});
    const float S[6] = {1.0e-3f + k.mean, k.mean, 0, k.curvature, k.curvature, 0};
    for (int j = 0; j < 6; ++j) dres::set_f(dres(1), dres::kStrains + j, S[j]);
    design_case_current(1);
    std::array<int, 4> flags{};
    CrackBlock out{};
    std::array<float, 4> ec{};
    CRW_SEC(1, flags, out, ec);
    for (int g : {0, 2}) {
      SCOPED_TRACE(g);
      const float* p = out.data() + 10 * g;
      EXPECT_EQ(flags[static_cast<std::size_t>(g)], 1);
      EXPECT_NEAR(p[1], 0.4, 1e-6);
      EXPECT_NEAR(p[2], 0.8, 1e-5);
      EXPECT_NEAR(p[4], 1.0, 1e-4);
      EXPECT_NEAR(p[7], 1000 * w, 1e-4);
    }
    for (int g : {1, 3}) EXPECT_EQ(flags[static_cast<std::size_t>(g)], 0) << g;
  }
  statement("TEMPL INI");
  statement("CRWNS INI");
}

// A slight strain across the bars leaves the NS3473 width of pure bending kappa1 = 0.01 on h =
// 0.40 (bars at 0 degrees, x3 = -/+0.15, cover 0.05 = C1, bond term 0.25). The tension depth
// stays on the major principal strain: 0.19 (ecr lies between 1.0E-5 and 1.0E-4); the
// compression zone is scanned along the governing bars from face 2: 20 slice centres of 0.01
// up to x3 = +0.005 have a strain of 0 or less, xc = 0.20, d = 0.20. a = 0.05, h_ef = min(0.125,
// 0.20, 0.20) = 0.125, k = 0.5 + 0.5 * 0.00075 / 0.002 = 0.6875, s_par = 0.05 + 0.6875 * 0.125 /
// 0.25 = 0.39375, the spacing min(2 d, 1.7 s_par) = 0.40, w = (1.5E-3 - ets) 0.40, whatever
// eps2. On the major principal strain eps2 = 1.0E-5 left no compression zone: d = h, the cap
// 2 d = 0.80 and the spacing 1.7 s_par = 0.669.
TEST_F(CrackNs, StrainAcrossTheBarsLeavesTheBendingWidth) {
  bars(0.05f);
  cases({{LS_CRW}});
  design_case_current(1);
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  expect_bending_width_whatever_eps2(CRW_NS, 0.40, 1000 * (1.5e-3 - tension_stiffening()) * 0.40);
  statement("CRWNS INI");
}

// A principal direction at a right angle to the only bars, as at the face of a slab where the
// transverse strain outgrows the strain along the bars: e1 = 1.0E-4, e2 = 5.0E-4 (bars at 0
// degrees, both faces, cover 0.05, bond term 0.25, no compression zone). No bar group crosses
// the crack: the spacing is its cap 2 d = 0.80, the limit of the angles beside the right angle
// (g12 = 1.3963E-6 turns the direction to 89.9 degrees: 1.7 * 0.55 / cos(89.9 degrees) is past
// the cap), and w = (eI - ets) 0.80 with eI = 5.0E-4. The right angle gave 2.5 c = 0.125.
TEST_F(CrackNs, CrackAlongTheBarsTakesTheCappedSpacing) {
  bars(0.05f);
  cases({{LS_CRW}});
  design_case_current(1);
  const double ets = tension_stiffening();
  const float F[6] = {1000, 5000, 0, 0, 0, 0};
  struct Case {
    float g12;
    double angle;
  } table[] = {{0.0f, 90.0}, {1.3963e-6f, 89.9}};
  for (const Case& k : table) {
    SCOPED_TRACE(k.angle);
    const float S[6] = {1.0e-4f, 5.0e-4f, k.g12, 0, 0, 0};
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_NS("CRAC", F, S, w0, out, FreeStrain{});
    for (int g : {0, 2}) {
      SCOPED_TRACE(g);
      const float* p = out.data() + 10 * g;
      EXPECT_EQ(p[0], 1.0f);
      EXPECT_NEAR(p[2], 0.80, 1e-5);
      EXPECT_NEAR(p[3], k.angle, 1e-3);
      EXPECT_NEAR(p[7], 1000 * (5.0e-4 - ets) * 0.80, 1e-4);
    }
  }
  statement("CRWNS INI");
}

// The NS3473 spacing as a compression zone appears at face 2: bending kappa1 = 0.01 on h = 0.40
// with eps1 = 1.96E-3 (strain 0 at x3 = 0.196: the slice centre at 0.195 is still in tension,
// xc = 0, d = h) and eps1 = 1.94E-3 (0 at 0.194: that slice is compressed, xc = 0.01, d =
// 0.39). Bars at 0 degrees at -/+0.15, cover 0.05, bond term 0.5; a = 0.05, h_ef = min(0.125,
// d, 0.20) = 0.125; the strains at the face and 0.125 inside it: 3.96E-3 and 2.71E-3, then
// 3.94E-3 and 2.69E-3, k = 0.5 + 0.5 emn / emx = 0.842172 and 0.841371; s_par = 0.05 + k
// 0.125 / 0.5, the spacing 1.7 s_par = 0.442873 and 0.442582 (below 2 d). Mode "TIGH": w =
// (eI - (CS + ets)) x the spacing, eI at the bars eps1 + 0.0015. Without the compression zone
// k was 1.0: 0.51, a step of 15 % for 2.0E-5 of strain.
TEST_F(CrackNs, DistributionFactorRunsOnWhereTheCompressionZoneAppears) {
  bars(0.05f);
  for (RlayRec& r : RLAY_SEC().rec) r.set_f(RlayRec::kBond, 0.5f);
  cases({{LS_CRW}});
  design_case_current(1);
  const double ets = tension_stiffening();
  struct Case {
    float eps1;
    double depth, emx, emn;
  } table[] = {{1.96e-3f, 0.40, 3.96e-3, 2.71e-3}, {1.94e-3f, 0.39, 3.94e-3, 2.69e-3}};
  const float F[6] = {0, 0, 0, 100, 0, 0};
  for (const Case& k : table) {
    SCOPED_TRACE(k.eps1);
    const float S[6] = {k.eps1, 0, 0, 0.01f, 0, 0};
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_NS("TIGH", F, S, w0, out, FreeStrain{});
    const double kf = 0.5 + 0.5 * k.emn / k.emx;
    const double sp = 1.7 * (0.05 + kf * 0.125 / 0.5);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[2], sp, 1e-5);
    EXPECT_NEAR(out[7], 1000 * (k.eps1 + 0.0015 - ets) * sp, 1e-4);
    for (int g : {1, 2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  }
  statement("CRWNS INI");
}

// QVR-ST-C502 by hand, concrete given as FTK=3400 FTN=2000 ECN=4.0E7 MFS=1.1 (kPa) on h = 0.40
// m: sf = max(1.5 - h, 1) = 1.1, ft = FTN sf / KT / MFS = 2000 / KT, ect = ft / (0.85 ECN) =
// 2000 / 3.4E7 = 5.882E-5 (KT=1), ets = FTK BW / (0.85 ECN) = 3400 * 0.4 / 3.4E7 = 4.0E-5.
// Bars at 0 degrees, A = 1.0E-3 at x3 = -/+0.15, bond term u = 0.25, S0X = 0.02.
class CrackOs : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    for (const char* s : {"CMPOS INI", "CRWOS INI", "CRASP INI", "CMPOS ID=1 GR=C35 FTK=3400 FTN=2000 ECN=4.0E7 MFS=1.1"})
      statement(s);
    set_D_COD(DCOD_QVR);
  }
  void TearDown() override {
    for (const char* s : {"CMPOS INI", "CRWOS INI", "CRASP INI"}) statement(s);
    Section::TearDown();
  }
  void layers(float cover) {
    section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
    for (RlayRec& r : RLAY_SEC().rec) {
      r.set_f(RlayRec::kCover, cover);
      r.set_f(RlayRec::kBond, 0.25f);
    }
    cases({{LS_CRW}});
    design_case_current(1);
  }
  static constexpr double ets = 4.0e-5;
};

// Uncracked: N1 = 500 kN/m gives kh N1 / h = 1.1 * 1250 = 1375 kPa at both faces (tensile
// membrane stress times kh = max(1.5 - h, 1)), pure membrane tension, allowed ft / sf = 2000 /
// 1.1 = 1818.18 kPa; ratio 0.75625, the first face governs.
TEST_F(CrackOs, UncrackedState) {
  statement("CRWOS");
  layers(0.05f);
  const float F[6] = {500, 0, 0, 0, 0, 0}, S[6] = {1.0e-5f, 0, 0, 0, 0, 0};
  CrackBlock out{};
  float w0 = 0.0f;
  CRW_OS("CRAC", F, S, w0, out, FreeStrain{});
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_NEAR(out[2], 0.0, 1e-4);
  EXPECT_NEAR(out[3], 1375.0, 1e-2);
  EXPECT_NEAR(out[4], 2000.0 / 1.1, 1e-2);
  EXPECT_NEAR(out[5], 0.75625, 1e-5);
  EXPECT_FLOAT_EQ(w0, 0.0002f);
  for (std::size_t k = 10; k < 40; ++k) EXPECT_EQ(out[k], 0.0f) << k;
}

// Uniform tension eps1 = 1.0E-3 (N1 = 10000 kN/m, cracked): no compression zone (xc = 0, ht =
// h), d = h; a = 0.05, hef = min(2.5 a, ht) = 0.125, ke = 1 (ht = h), srm = hef / u + S0X =
// 0.52, srk = 1.7 srm = 0.884, l = max(2.5 ce, min(2.5 ht, srk)) = 0.884; a CRASP SX = 0.30
// replaces srm (bars at 0 degrees: x-like): l = 0.51. w = (eps - ets) l; in mode "CRAC" a cover
// above C1 = 0.05 takes max(C1 / ce, 0.7): 0.05 / 0.07, and 0.7 for ce = 0.10; "TIGH" keeps w.
TEST_F(CrackOs, UniformTensionByHand) {
  statement("CRASP ID=1 SX=0.30");
  const float eps = 1.0e-3f;
  const float F[6] = {10000, 0, 0, 0, 0, 0}, S[6] = {eps, 0, 0, 0, 0, 0};
  struct Case {
    const char* set;
    const char* mode;
    float cover;
    double l, factor;
  } table[] = {{"CRWOS", "CRAC", 0.05f, 0.884, 1.0},
               {"CRWOS", "CRAC", 0.07f, 0.884, 0.05 / 0.07},
               {"CRWOS", "CRAC", 0.10f, 0.884, 0.7},
               {"CRWOS", "TIGH", 0.10f, 0.884, 1.0},
               {"CRWOS SP=1", "CRAC", 0.05f, 0.51, 1.0}};
  for (const Case& k : table) {
    SCOPED_TRACE(std::string(k.set) + " " + k.mode + " " + std::to_string(k.cover));
    statement("CRWOS INI");
    statement(k.set);
    layers(k.cover);
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_OS(k.mode, F, S, w0, out, FreeStrain{});
    const double w = (eps - ets) * k.l * k.factor;
    for (int g : {0, 2}) {
      SCOPED_TRACE(g);
      const float* p = out.data() + 10 * g;
      EXPECT_EQ(p[0], 1.0f);
      EXPECT_NEAR(p[1], 0.4, 1e-6);
      EXPECT_NEAR(p[2], k.l, 1e-5);
      EXPECT_NEAR(p[3], 0.0, 1e-4);
      EXPECT_NEAR(p[4], 1.0, 1e-5);
      EXPECT_NEAR(p[5], 1000 * ets, 1e-5);
      EXPECT_EQ(p[6], 0.0f);
      EXPECT_NEAR(p[7], 1000 * w, 1e-4);
      EXPECT_NEAR(p[8], 0.3, 1e-6);
      EXPECT_NEAR(p[9], w / 0.0003, 1e-3);
    }
    for (int g : {1, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  }
}

// Pure bending kappa1 = 0.01 (M1 = 100 kNm/m), face 1 in tension. TENS_DEPTH: 40 slices of
// 0.01, strain 0.002 - 1.0E-4 i above ect for i = 1 .. 19: d = 0.19. Compression zone from
// face 2: the first slice centre above 1.0E-6 is at x3 = -0.005 (k = 20): xc = 0.20, ht =
// 0.20. a = 0.05, hef = min(0.125, 0.20) = 0.125; ea = 0.002 at the face, eb = 0.01 * 0.075 =
// 0.00075 at hef inside: ke = 0.5 + 0.5 * 0.00075 / 0.002 = 0.6875; srm = 0.6875 * 0.125 /
// 0.25 + 0.02 = 0.36375, srk = 0.618375, capped at 2.5 ht = 0.50: l = 0.50. eI at the bar
// (x3 = -0.15) = 0.0015: w = (0.0015 - 4.0E-5) * 0.5 = 7.3E-4. Face 2 has only compressed
// bars: no groups.
TEST_F(CrackOs, BendingCapsTheSpacingAtTwoAndAHalfTimesTheTensionHeight) {
  statement("CRWOS");
  layers(0.05f);
  const float F[6] = {0, 0, 0, 100, 0, 0}, S[6] = {0, 0, 0, 0.01f, 0, 0};
  CrackBlock out{};
  float w0 = 0.0f;
  CRW_OS("CRAC", F, S, w0, out, FreeStrain{});
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_NEAR(out[1], 0.19, 1e-5);
  EXPECT_NEAR(out[2], 0.5, 1e-5);
  EXPECT_NEAR(out[4], 1.5, 1e-4);
  EXPECT_NEAR(out[7], 0.73, 1e-4);
  EXPECT_NEAR(out[9], 0.73 / 0.3, 1e-3);
  for (int g : {1, 2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
}

// The bending case above with a slight strain across the bars: the compression zone is scanned
// along the governing bars, xc = 0.20 as without it, and the hand values stay (d = 0.19, l =
// 0.50, w = 0.73 mm); a direction II of eII = 1.0E-5 is below ets and opens nothing. On the
// major principal strain eps2 = 1.0E-5 left no compression zone: ht = h, the cap 2.5 ht = 1.0
// and l = 1.7 srm = 0.618.
TEST_F(CrackOs, StrainAcrossTheBarsLeavesTheBendingWidth) {
  statement("CRWOS");
  layers(0.05f);
  expect_bending_width_whatever_eps2(CRW_OS, 0.5, 0.73);
}

// CRW_TEN_SEC from the stored state of the bending case above (QVR-ST-C502): the governing
// group is face 1 direction 1 with 0.73 mm at 1.5 per mille. A tendon at x3 = -0.10 has the
// major principal strain 0.01 * 0.10 = 1.0 per mille: width 1.0 * 0.73 / 1.5 = 0.48667 mm, limit
// W0 = 0.2 mm, utilization 0.48667E-3 / 0.0002 = 2.4333; a tendon at x3 = +0.10 is compressed
// (major strain 0): depth and spacing of the group, width 0; an identity without a tendon
// layer stays zero.
TEST_F(CrackOs, TendonCrackWidthsFromTheGoverningGroup) {
  statement("CRWOS");
  layers(0.05f);
  forces(1, {0, 0, 0, 100, 0, 0, 0, 0});
  dres::set_f(dres(1), dres::kStrains + 3, 0.01f);
  design_case_current(1);
  TlaySec& tl = TLAY_SEC();
  tl.rec.assign(2, TlayRec{});
  tl.rec[0].set_i(TlayRec::ID, 7);
  tl.rec[0].set_f(TlayRec::X3, -0.10f);
  tl.rec[1].set_i(TlayRec::ID, 8);
  tl.rec[1].set_f(TlayRec::X3, 0.10f);
  tl.count = 2;
  const int ids[3] = {7, 9, 8};
  TendonCrack items[3];
  CRW_TEN_SEC(1, 3, ids, items);
  const TendonCrack want[3] = {{1.0f, 0.19f, 0.5f, 0.73f / 1.5f, 0.2f, 0.73f / 1.5f / 0.2f},
                               {0, 0, 0, 0, 0, 0},
                               {0, 0.19f, 0.5f, 0, 0.2f, 0}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(items[i][static_cast<std::size_t>(k)], want[i][static_cast<std::size_t>(k)], 1e-4) << i << " " << k;
  // With additional effects M1 = 20 and their strain increment kappa1 = 0.002 the second pass
  // takes kappa1 = 0.012: d = 0.19 (0.0024 - 1.2E-4 i above ect for i up to 19), xc = 0.20, ke
  // = 0.5 + 0.5 * 0.0009 / 0.0024 = 0.6875, l = 0.50 again, eI at the bar 1.8 per mille: w =
  // (0.0018 - 4.0E-5) * 0.5 = 0.88 mm; the tendon at -0.10: 1.2 * 0.88 / 1.8 = 0.58667 mm,
  // utilization 2.9333, above the first pass's: it replaces it. The compressed tendon's
  // utilization is 0 in both passes: not strictly greater, the first pass's item stays.
  cases({{LS_CRW}}, true);
  forces(1, {0, 0, 0, 100, 0, 0, 0, 0}, {0, 0, 0, 20, 0, 0, 0, 0});
  dres::set_f(dres(1), dres::kStrains + 3, 0.01f);
  tres::set_f(tres(1), tres::effects(0) + 3, 20.0f);
  tres::set_f(tres(1), tres::strains(0) + 3, 0.002f);
  design_case_current(1);
  CRW_TEN_SEC(1, 3, ids, items);
  const TendonCrack with[3] = {{1.2f, 0.19f, 0.5f, 1.2f * 0.88f / 1.8f, 0.2f, 1.2f * 0.88f / 1.8f / 0.2f},
                               {0, 0, 0, 0, 0, 0},
                               {0, 0.19f, 0.5f, 0, 0.2f, 0}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(items[i][static_cast<std::size_t>(k)], with[i][static_cast<std::size_t>(k)], 1e-4) << i << " " << k;
  // A failed layered solution: U_FAI as the utilization of every item.
  dres::set_i(dres(1), dres::kFail, 1);
  design_case_current(1);
  CRW_TEN_SEC(1, 3, ids, items);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i][0], 0.0f);
    EXPECT_EQ(items[i][5], DEPAR_BLOCK().real(DeparBlock::kUFai));
  }
}

// The bending case and its tendons above with a temperature profile (DECAS DTL=): the stored
// strains hold the free strain, which the kernel, TENS_DEPTH and the tendon strain take off at
// every level. With the default coefficient 1.0E-5, TP=10,10 adds 1.0E-4 in both directions at
// every level and TP=20,-20 on h = 0.40 the free curvature 1.0E-3 about both axes; neither
// makes a stress, so each gives the hand values of the mechanical kappa1 = 0.01: d = 0.19, l =
// 0.50, eI = 1.5 per mille, w = 0.73 mm, the tendon at -0.10 1.0 per mille and 0.48667 mm, the
// one at +0.10 compressed (it would see 0.1 per mille of free strain).
TEST_F(CrackOs, FreeThermalStrainLeavesWidthsAndTendons) {
  statement("CRWOS");
  struct Profile {
    const char* templ;
    float mean, curvature;
  } table[] = {{"TEMPL ID=4 TP=10,10", 1.0e-4f, 0.0f}, {"TEMPL ID=4 TP=20,-20", 0.0f, 1.0e-3f}};
  for (const Profile& k : table) {
    SCOPED_TRACE(k.templ);
    statement("TEMPL INI");
    statement(k.templ);
    layers(0.05f);
    cases({{LS_CRW, -1, 4}});
    const float F[6] = {0, 0, 0, 100, 0, 0};
    const float S[6] = {k.mean, k.mean, 0, 0.01f + k.curvature, k.curvature, 0};
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_OS("CRAC", F, S, w0, out, FreeStrain(4));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[1], 0.19, 1e-5);
    EXPECT_NEAR(out[2], 0.5, 1e-5);
    EXPECT_NEAR(out[4], 1.5, 1e-4);
    EXPECT_NEAR(out[7], 0.73, 1e-4);
    for (int g : {1, 2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;

    forces(1, {0, 0, 0, 100, 0, 0, 0, 0});
    for (int j = 0; j < 6; ++j) dres::set_f(dres(1), dres::kStrains + j, S[j]);
    design_case_current(1);
    TlaySec& tl = TLAY_SEC();
    tl.rec.assign(2, TlayRec{});
    tl.rec[0].set_i(TlayRec::ID, 7);
    tl.rec[0].set_f(TlayRec::X3, -0.10f);
    tl.rec[1].set_i(TlayRec::ID, 8);
    tl.rec[1].set_f(TlayRec::X3, 0.10f);
    tl.count = 2;
    const int ids[2] = {7, 8};
    TendonCrack items[2];
    CRW_TEN_SEC(1, 2, ids, items);
    const TendonCrack want[2] = {{1.0f, 0.19f, 0.5f, 0.73f / 1.5f, 0.2f, 0.73f / 1.5f / 0.2f},
                                 {0, 0.19f, 0.5f, 0, 0.2f, 0}};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(items[i][static_cast<std::size_t>(j)], want[i][static_cast<std::size_t>(j)], 1e-4) << i << " " << j;
  }
  statement("TEMPL INI");
}

// Crossing bar groups. At each face bars at 0 degrees (x3 = -/+0.15, cover 0.05) and at 90
// degrees (x3 = -/+0.14, cover 0.06), bond term 0.25; membrane strains e1 = 1.0E-3, e2 =
// 5.0E-4, g12 = 5.0E-4, no compression zone (ht = h = 0.4, ke = 1). The 0-degree bars govern
// (theta = 0, cg = 0.05), the 90-degree bars form the perpendicular group with weight 1 (cp =
// 0.06). cos(theta) = 1 > 0.707: s0 = S0X = 0.02, s0p = S0Y = 0.04; st = 0.125 / 0.25 + 0.02 =
// 0.52, sp = 0.15 / 0.25 + 0.04 = 0.64 (a = 0.06, hef = 0.15). A CRASP SY= replaces sp (the
// perpendicular direction is y-like), SX= replaces st. Principal strains psi = 22.5 degrees,
// eI = 7.5E-4 + sqrt(2) 2.5E-4 = 1.103553E-3, eII = 3.96447E-4; beta = 22.5 degrees, cb =
// 0.923880, sb = 0.382683. Direction I: 1/sr = cb/st + sb/sp, ce = cb^2 cg + sb^2 cp = 0.0514645;
// direction II: 1/sr = sb/st + cb/sp, ce = sb^2 cg + cb^2 cp = 0.0585355; l = max(2.5 ce,
// min(2.5 ht, 1.7 sr)), w = (e - ets) l, "CRAC" with C1 = 0.05 < ce: wk = max(C1/ce, 0.7) w,
// factors 0.971543 and 0.854182.
//   st 0.52, sp 0.64: I sr 0.421118, l 0.715900, wk 0.739730 mm; II sr 0.458823, l 0.78, wk 0.237488 mm
//   st 0.52, sp 0.35: I sr 0.348423, l 0.592319, wk 0.612035 mm; II sr 0.296245, l 0.503617, wk 0.153336 mm
//   st 0.30, sp 0.35: I sr 0.239637, l 0.407383, wk 0.420944 mm; II sr 0.255411, l 0.434199, wk 0.132201 mm
TEST_F(CrackOs, CrossingBarGroupsWithFixedSpacingsAndLossOfBondLengths) {
  struct Case {
    const char* crasp;
    const char* crwos;
    double lI, wI, lII, wII;
  } table[] = {{"CRASP INI", "CRWOS S0Y=0.04", 0.715900, 0.739730, 0.78, 0.237488},
               {"CRASP ID=1 SY=0.35", "CRWOS S0Y=0.04 SP=1", 0.592319, 0.612035, 0.503617, 0.153336},
               {"CRASP ID=1 SX=0.30 SY=0.35", "CRWOS S0Y=0.04 SP=1", 0.407383, 0.420944, 0.434199, 0.132201}};
  for (const Case& k : table) {
    SCOPED_TRACE(std::string(k.crasp) + " / " + k.crwos);
    for (const char* l : {"CRASP INI", "CRWOS INI", k.crasp, k.crwos}) statement(l);
    section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, -0.14f, 90, 1, 0, 1, "A", 2}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 1},
                   {1.0e-3f, 0.14f, 90, 2, 0, 1, "B", 2}});
    for (RlayRec& r : RLAY_SEC().rec) {
      r.set_f(RlayRec::kCover, r.angle() == 0.0f ? 0.05f : 0.06f);
      r.set_f(RlayRec::kBond, 0.25f);
    }
    cases({{LS_CRW}});
    design_case_current(1);
    const float F[6] = {10000, 5000, 5000, 0, 0, 0}, S[6] = {1.0e-3f, 5.0e-4f, 5.0e-4f, 0, 0, 0};
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_OS("CRAC", F, S, w0, out, FreeStrain{});
    const double eI = 7.5e-4 + std::sqrt(2.0) * 2.5e-4, eII = 7.5e-4 - std::sqrt(2.0) * 2.5e-4;
    for (int face : {0, 1}) {
      SCOPED_TRACE(face + 1);
      const float* p = out.data() + 20 * face;
      const float* q = p + 10;
      EXPECT_EQ(p[0], 1.0f);
      EXPECT_EQ(q[0], 1.0f);
      EXPECT_NEAR(p[1], 0.4, 1e-6);
      EXPECT_NEAR(p[2], k.lI, 1e-5);
      EXPECT_NEAR(q[2], k.lII, 1e-5);
      EXPECT_NEAR(p[3], 22.5, 1e-3);
      EXPECT_NEAR(q[3], 112.5, 1e-3);
      EXPECT_NEAR(p[4], 1000 * eI, 1e-5);
      EXPECT_NEAR(q[4], 1000 * eII, 1e-5);
      EXPECT_NEAR(p[5], 1000 * ets, 1e-6);
      EXPECT_NEAR(p[7], k.wI, 1e-5);
      EXPECT_NEAR(q[7], k.wII, 1e-5);
      EXPECT_NEAR(p[9], k.wI / 0.3, 1e-4);
      EXPECT_NEAR(q[9], k.wII / 0.3, 1e-4);
    }
  }
}

// The QVR-ST-C502 spacing as a compression zone appears at face 2, the strains of the NS3473
// case above (eps1 = 1.96E-3: xc = 0, ht = h; 1.94E-3: xc = 0.01, ht = 0.39; kappa1 = 0.01,
// h = 0.40), mode "TIGH", w = (eI - ets) l with eI = eps1 + 0.0015 at bars at -/+0.15. Bars at
// x3 = -/+0.15 (a = 0.05, bond term 0.25): hef = min(0.125, ht) = 0.125, ke = 0.842172
// and 0.841371 from the strains at the face and hef inside, srm = ke hef / U + S0X 0.02, l =
// 1.7 srm = 0.749846 and 0.749165; without the compression zone ke was 1.0 (l = 0.884). Bars at
// -/+0.10 (a = 0.10, bond term 0.5): hef = min(0.25, ht) = 0.25 on both sides (ht 0.40 and
// 0.39; no cap at h/2 = 0.20, with a zone or without), the strain there 1.46E-3 and 1.44E-3,
// ke = 0.5 + 0.5 x 1.46 / 3.96 and 0.5 + 0.5 x 1.44 / 3.94, l = 1.7 (ke 0.5 + 0.02) = 0.615692
// and 0.614330 (a cap at h/2 without a zone gave 0.542283 there: a jump of 12 %).
TEST_F(CrackOs, DistributionFactorAndEffectiveHeightRunOnWhereTheCompressionZoneAppears) {
  statement("CRWOS");
  struct Case {
    float x3, bond, eps1;
    double hef, at_hef;   // at_hef: the strain hef inside the face
  } table[] = {{0.15f, 0.25f, 1.96e-3f, 0.125, 2.71e-3},
               {0.15f, 0.25f, 1.94e-3f, 0.125, 2.69e-3},
               {0.10f, 0.5f, 1.96e-3f, 0.25, 1.46e-3},
               {0.10f, 0.5f, 1.94e-3f, 0.25, 1.44e-3}};
  const float F[6] = {0, 0, 0, 100, 0, 0};
  for (const Case& k : table) {
    SCOPED_TRACE(std::to_string(k.x3) + " " + std::to_string(k.eps1));
    section(0.4f, {{1.0e-3f, -k.x3, 0, 1}, {1.0e-3f, k.x3, 0, 2, 0, 1, "B", 2}});
    for (RlayRec& r : RLAY_SEC().rec) {
      r.set_f(RlayRec::kCover, 0.05f);
      r.set_f(RlayRec::kBond, k.bond);
    }
    cases({{LS_CRW}});
    design_case_current(1);
    const float S[6] = {k.eps1, 0, 0, 0.01f, 0, 0};
    CrackBlock out{};
    float w0 = 0.0f;
    CRW_OS("TIGH", F, S, w0, out, FreeStrain{});
    const double ea = k.eps1 + 0.002;
    const double ke = 0.5 + 0.5 * k.at_hef / ea;
    const double l = 1.7 * (ke * k.hef / k.bond + 0.02);
    const double eI = k.eps1 + 0.01 * k.x3;
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[2], l, 1e-5);
    EXPECT_NEAR(out[7], 1000 * (eI - ets) * l, 1e-4);
    for (int g : {1, 2, 3}) EXPECT_EQ(out[static_cast<std::size_t>(10 * g)], 0.0f) << g;
  }
}

// The distribution factor of the NS3473 and QVR-ST-C502 spacings from the strains at the two
// ends of the effective height: 1 for uniform tension, 0.5 for a compressed end (taken as 0),
// 1.0 where neither passes 1.0E-6.
TEST(CrackSpacing, DistributionFactorStaysWithinAHalfAndOne) {
  struct Case {
    float ea, eb;
    double k;
  } table[] = {{2.0e-3f, 2.0e-3f, 1.0}, {2.0e-3f, 1.0e-3f, 0.75}, {1.0e-3f, 2.0e-3f, 0.75},
               {2.0e-3f, 0.0f, 0.5},    {2.0e-3f, -1.0e-3f, 0.5}, {-1.0e-3f, 2.0e-3f, 0.5},
               {5.0e-7f, -1.0e-3f, 1.0}};
  for (const Case& c : table) EXPECT_NEAR(crack::distribution_factor(c.ea, c.eb), c.k, 1e-6) << c.ea << " " << c.eb;
}

// The angle weights of the NS3473 and QVR-ST-C502 spacing (bars at 0 degrees, principal
// direction at the angle) and the spacing of a direction from them: group 1 alone with s1 =
// 0.3, FK 1.7, cap 0.8, cover 0.05 within the depth 0.4: min(0.8, 1.7 s1 / cos), at least 2.5 c =
// 0.125; with group 2 (s2 = 0.4) too: 1.7 / (cos / s1 + sin / s2). A right angle is the limit
// of the angles beside it; its cosine in single precision (-4.4E-8) gave 0.125.
TEST(CrackSpacing, RightAngleToTheBarsIsTheLimitOfTheAnglesBesideIt) {
  struct Case {
    double deg, one, two;
  } table[] = {{0.0, 0.51, 0.51},
               {45.0, 0.51 / std::cos(M_PI / 4), 1.7 / (std::cos(M_PI / 4) / 0.3 + std::sin(M_PI / 4) / 0.4)},
               {89.9, 0.8, 1.7 / (std::cos(89.9 * M_PI / 180) / 0.3 + std::sin(89.9 * M_PI / 180) / 0.4)},
               {90.0, 0.8, 1.7 / (1.0 / 0.4)}};
  for (const Case& k : table) {
    SCOPED_TRACE(k.deg);
    float c = 0.0f, s = 0.0f;
    crack::bar_angle(0.0f, static_cast<float>(k.deg * M_PI / 180), c, s);
    EXPECT_GE(c, 0.0f);
    EXPECT_NEAR(c, std::cos(k.deg * M_PI / 180), 1e-6);
    EXPECT_NEAR(s, std::sin(k.deg * M_PI / 180), 1e-6);
    float cover = 0.0f;
    EXPECT_NEAR(crack::direction_spacing(crack::bar_groups(0.3f, 1.0e-3f, 0.05f, 0.0f, 0.0f, 0.0f), c, s, 1.7f, 0.8f,
                                         0.4f, cover),
                k.one, 1e-5);
    EXPECT_NEAR(crack::direction_spacing(crack::bar_groups(0.3f, 1.0e-3f, 0.05f, 0.4f, 1.0e-3f, 0.05f), c, s, 1.7f,
                                         0.8f, 0.4f, cover),
                k.two, 1e-5);
  }
}

}  // namespace
}  // namespace ktr

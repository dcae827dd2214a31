// The section check kernels against hand values: CON_UR at the faces and in the principal
// directions (tolerance shift, thickness gradient, the direction of the second strain),
// FACE_PSTR, TENS_DEPTH and COMP_DEPTH with their slice counts, and the utilization U_FAI of a
// design case whose layered solution failed in every check (CON_UR_SEC, SHE_UR_SEC, CRW_SEC,
// TIGHT_CZ, TIGHT_CW).
#include <gtest/gtest.h>

#include <cmath>

#include "program/checks/concrete_ur.h"
#include "program/checks/crack_geometry.h"
#include "program/checks/crack_widths.h"
#include "program/checks/shear_checks.h"
#include "program/common/tight.h"
#include "program/materials/concrete.h"
#include "tests/program/checks/checks_fixture.h"
#include "program/checks/tight_checks.h"

namespace ktr {
namespace {

using checktest::statement;

class Kernels : public checktest::Section {};

// The stress and strength of the section's concrete law for a strain pair.
ConcreteResult law(int ls, float eps, float eps2) {
  ConcreteResult r{};
  int st = 0;
  CMPRO_STR(1, ls, 0.0f, eps, eps2, st, r);
  return r;
}

TEST_F(Kernels, ConcreteUtilizationAtTheFaces) {
  const float h = 0.4f;
  section(h, {});
  struct Case {
    const char* what;
    int ls;
    float ttol, t11;
    float e[6];
    // per group: direction (deg) and strain x 1000
    float dir[4], strain[4];
  } cases[] = {
      {"zero strains", LS_SLS, 0, 0, {0, 0, 0, 0, 0, 0}, {0, 90, 0, 90}, {0, 0, 0, 0}},
      {"pure curvature kap1", LS_SLS, 0, 0, {0, 0, 0, 0.01f, 0, 0}, {0, 90, 90, 0}, {2.0f, 0, 0, -2.0f}},
      // ULS with T_TOL = 0.02: the faces at -+0.19.
      {"ULS moves the faces inward", LS_ULS, 0.02f, 0, {0, 0, 0, 0.01f, 0, 0}, {0, 90, 90, 0}, {1.9f, 0, 0, -1.9f}},
      // tan 60 = g / (e1 - e2): phi = 30, direction 2 at -60; the principal strains are the
      // centre 0.0005 plus and minus the radius sqrt(0.0005^2 + 0.000866^2) = 0.001.
      {"phi 30", LS_SLS, 0, 0, {0.001f, 0, 0.0017320508f, 0, 0, 0}, {30, -60, 30, -60}, {1.5f, -0.5f, 1.5f, -0.5f}},
      {"phi -30", LS_SLS, 0, 0, {0.001f, 0, -0.0017320508f, 0, 0, 0}, {-30, 60, -30, 60}, {1.5f, -0.5f, 1.5f, -0.5f}},
      // T11 = 0.1 multiplies the strain in direction 0 at face 1 by 1.01.
      {"thickness gradient", LS_SLS, 0, 0.1f, {0.001f, 0, 0, 0, 0, 0}, {0, 90, 0, 90}, {1.01f, 0, 1.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_real(DeparBlock::kTTol, c.ttol);
    SECTION_CUR().set_f(SectionCurRecord::kGradients, c.t11);
    ConcreteBlock b{};
    int status = 7;
    CON_UR(c.ls, 0, c.e, status, b);
    EXPECT_EQ(status, 0);
    for (int g = 0; g < 4; ++g) {
      const float* w = b.data() + 5 * g;
      EXPECT_NEAR(w[0], c.dir[g], 1e-3) << g;
      EXPECT_NEAR(w[1], c.strain[g], 2e-6) << g;
      // The stress and strength of the law at that strain and the other direction's.
      const float other = b[static_cast<std::size_t>(5 * (g ^ 1) + 1)] / 1000.0f;
      const ConcreteResult r = law(c.ls, w[1] / 1000.0f, other);
      EXPECT_FLOAT_EQ(w[2], r[0]) << g;
      EXPECT_FLOAT_EQ(w[3], r[3]) << g;
      EXPECT_FLOAT_EQ(w[4], r[3] != 0.0f ? r[0] / r[3] : 0.0f) << g;
    }
  }
  set_real(DeparBlock::kTTol, 0.0f);
  SECTION_CUR().set_f(SectionCurRecord::kGradients, 0.0f);
  // P_TOL = 5 on 0.40 m is T_TOL = 0.02.
  set_real(DeparBlock::kPTol, 5.0f);
  ConcreteBlock b{};
  int status = 0;
  const float e[6] = {0, 0, 0, 0.01f, 0, 0};
  CON_UR(LS_ULS, 0, e, status, b);
  EXPECT_NEAR(real(DeparBlock::kTTol), 0.02f, 1e-7);
  EXPECT_NEAR(b[1], 1.9f, 2e-6);
  set_real(DeparBlock::kPTol, 0.0f);
  set_real(DeparBlock::kTTol, 0.0f);
}

TEST_F(Kernels, FacePrincipalStresses) {
  section(0.4f, {});
  struct Case {
    const char* what;
    float f[6];
    float stress[4], dir[4];
  } cases[] = {
      // kh = max(1.5 - h, 1) = 1.1 on tensile membrane parts.
      {"membrane tension N1", {100, 0, 0, 0, 0, 0}, {275, 0, 275, 0}, {0, 90, 0, 90}},
      // 6 M / h^2 = 375, never multiplied by kh.
      {"moment M1", {0, 0, 0, 10, 0, 0}, {375, 0, 0, -375}, {0, 90, 90, 0}},
      {"compression N2", {0, -100, 0, 0, 0, 0}, {0, -250, 0, -250}, {0, 90, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float s[4], d[4], p[8];
    FACE_PSTR(c.f, s, d, p);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(s[k], c.stress[k], 1e-3) << k;
      EXPECT_NEAR(d[k], c.dir[k], 1e-3) << k;
    }
  }
}

TEST_F(Kernels, TensionAndCompressionDepthsBySlices) {
  const float h = 0.4f;
  section(h, {});
  const float kap[6] = {0, 0, 0, 0.01f, 0, 0};   // face 1 in tension, face 2 compressed
  // n = max(nint(100 h), N_LAY) = 40 slices of 0.01: the strains 0.01 (0.2 - 0.01 i) of the
  // levels exceed 1.2E-4 up to i = 18.
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  EXPECT_NEAR(TENS_DEPTH(h, 1, 1.2e-4f, kap, FreeStrain{}), 0.18f, 1e-6);
  EXPECT_EQ(TENS_DEPTH(h, 2, 1.2e-4f, kap, FreeStrain{}), 0.0f);
  // N_LAY = 80 gives 80 slices of 0.005: 0.01 (0.2 - 0.005 i) > 1.2E-4 up to i = 37.
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 80;
  EXPECT_NEAR(TENS_DEPTH(h, 1, 1.2e-4f, kap, FreeStrain{}), 0.185f, 1e-6);
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  const float tension[6] = {0.001f, 0, 0, 0, 0, 0};
  EXPECT_EQ(TENS_DEPTH(h, 1, 1.0e-4f, tension, FreeStrain{}), h);
  EXPECT_EQ(TENS_DEPTH(h, 2, 1.0e-4f, tension, FreeStrain{}), h);
  // Along given bars: eps2 = 1.0E-5 lifts the major strain of the compressed face above 1.0E-6
  // (both faces: h), but along bars at 0 degrees face 1 keeps the 19 levels of kappa1 (0.002 -
  // 1.0E-4 i above 1.0E-6) and face 2 none; along bars at 90 degrees the 1.0E-5 is at both faces.
  const float across[6] = {0, 1.0e-5f, 0, 0.01f, 0, 0};
  EXPECT_EQ(TENS_DEPTH(h, 1, 1.0e-6f, across, FreeStrain{}), h);
  EXPECT_NEAR(TENS_DEPTH(h, 1, 1.0e-6f, across, FreeStrain{}, 1.0f, 0.0f), 0.19f, 1e-6);
  EXPECT_EQ(TENS_DEPTH(h, 2, 1.0e-6f, across, FreeStrain{}, 1.0f, 0.0f), 0.0f);
  EXPECT_EQ(TENS_DEPTH(h, 2, 1.0e-6f, across, FreeStrain{}, 0.0f, 1.0f), h);
  // COMP_DEPTH: 400 slices of 1 mm, centres at or beyond the mid-plane compressed.
  int face = -1;
  EXPECT_NEAR(COMP_DEPTH(h, kap, face, FreeStrain{}), 0.2f, 1e-5);
  EXPECT_EQ(face, 2);
  const float down[6] = {0, 0, 0, -0.01f, 0, 0};
  EXPECT_NEAR(COMP_DEPTH(h, down, face, FreeStrain{}), 0.2f, 1e-5);
  EXPECT_EQ(face, 1);
  const float pressed[6] = {-0.001f, -0.001f, 0, 0, 0, 0};
  EXPECT_EQ(COMP_DEPTH(h, pressed, face, FreeStrain{}), h);
  EXPECT_EQ(face, 0);
  // Uniaxial compression: the major strain is 0 at both faces, so every slice is counted and
  // the sum is the whole thickness, exactly h (400 slices of 0.001 summed in floats are not),
  // which the tightness check reads as the whole section compressed.
  const float uniaxial[6] = {-0.001f, 0, 0, 0, 0, 0};
  EXPECT_EQ(COMP_DEPTH(h, uniaxial, face, FreeStrain{}), h);
  float sum = 0.0f;
  for (int i = 0; i < 400; ++i) sum += h / 400.0f;
  EXPECT_NE(sum, h);
  // 0.3 m: 300 slices whatever N_LAY; 0.001 - 0.01 x3 is compressed from x3 = 0.1 to face 2,
  // 50 slices.
  section(0.3f, {});
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 500;
  const float shifted[6] = {0.001f, 0, 0, 0.01f, 0, 0};
  EXPECT_NEAR(COMP_DEPTH(0.3f, shifted, face, FreeStrain{}), 0.05f, 1e-5);
  EXPECT_EQ(face, 2);
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
}

// A design case whose layered solution failed reports U_FAI in every check, with no stress
// computed from its zero strains.
TEST_F(Kernels, FailedDesignCaseReportsUfai) {
  section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_CRW}});
  statement("CRWNS");
  statement("TIGHT INI");
  statement("TIGHT");
  statement("DEPAR U_FAI=7.5");
  dres::set_i(dres(1), dres::kFail, 1);
  design_case_current(1);
  std::array<int, 4> flags{1, 1, 1, 1};
  ConcreteBlock b{};
  CON_UR_SEC(1, LS_CRW, 0, flags, b);
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(flags[static_cast<std::size_t>(g)], 0);
    EXPECT_EQ(b[static_cast<std::size_t>(5 * g + 4)], 7.5f);
  }
  std::array<float, 5> sh{};
  for (int mode : {1, 2, 3}) {
    SHE_UR_SEC(1, mode, sh);
    EXPECT_EQ(sh[3], 7.5f) << mode;
  }
  std::array<int, 4> cf{};
  CrackBlock cb{};
  std::array<float, 4> ec{};
  CRW_SEC(1, cf, cb, ec);
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(cf[static_cast<std::size_t>(g)], 0);
    EXPECT_EQ(cb[static_cast<std::size_t>(10 * g + 9)], 7.5f);
  }
  TightValues t{};
  TIGHT_RET(0, t);
  std::array<float, 4> cz{};
  TIGHT_CZ(1, t, cz);
  EXPECT_EQ(cz[3], 7.5f);
  std::array<float, 6> cw{};
  TIGHT_CW(1, t, cw);
  EXPECT_EQ(cw[5], 7.5f);
  statement("TIGHT INI");
}

}  // namespace
}  // namespace ktr

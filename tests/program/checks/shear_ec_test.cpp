// SHE_EC by EN 1992-1-1 6.2.2 by hand: the concrete capacity without shear reinforcement,
// VRd,c = max(CRd,c k (100 rho fck)^(1/3), vmin) d with k = 1 + sqrt(0.2 / d) <= 2 and
// rho <= 0.02, in the direction of the resultant shear force, for the tension bars of the
// moment's face; and the NS3473 factor kv = 1.5 - d capped at 1.4 at both faces alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "program/checks/shear_checks.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/common/section_cur.h"
#include "program/sections/stirrups.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::statement;

class ShearEc : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    for (const char* s : {"CMPEC ID=1 GR=C35", "RMPEC ID=1"}) statement(s);
    set_D_COD(DCOD_EC2);
  }
};

TEST_F(ShearEc, ConcreteCapacityByHand) {
  struct Case {
    const char* what;
    float area;
    float F[8];
    double d, rho;
  } table[] = {
      // M1 > 0: face 1 bars in tension, d = 0.2 + 0.15; vmin governs.
      {"vmin", 1.0e-3f, {0, 0, 0, 50, 0, 0, 100, 0}, 0.35, 1.0e-3 / 0.35},
      // rho capped at 0.02; the CRd,c term governs.
      {"rho capped", 1.0e-2f, {0, 0, 0, 50, 0, 0, 100, 0}, 0.35, 0.02},
      // Shear along axis 2 and M2 < 0: the bars at 90 degrees of face 2, d = 0.2 + 0.15.
      {"direction 90", 1.0e-3f, {0, 0, 0, 0, -50, 0, 0, 80}, 0.35, 1.0e-3 / 0.35},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    const float ang = c.F[7] != 0.0f ? 90.0f : 0.0f;
    section(0.4f, {{c.area, -0.15f, ang, 1}, {c.area, 0.15f, ang, 2, 0, 1, "B", 2}});
    cases({{LS_ULS}});
    design_case_current(1);
    ShearRecord r{};
    SHE_EC(LS_ULS, c.F, r);
    const double V = std::hypot(c.F[6], c.F[7]);
    const double fck = 35.0, gc = 1.5, k = std::min(1.0 + std::sqrt(0.2 / c.d), 2.0);
    const double vc = 0.15 * k * std::cbrt(100.0 * fck * c.rho) / gc;
    const double vmin = 0.035 * std::pow(k, 1.5) * std::sqrt(fck);
    const double vrdc = 1000.0 * c.d * std::max(vc, vmin);
    EXPECT_NEAR(r[0], ang, 1e-3);
    EXPECT_NEAR(r[1], V, 1e-3);
    EXPECT_NEAR(r[2], vrdc, 1e-3 * vrdc);
    EXPECT_NEAR(r[3], V / vrdc, 1e-3 * V / vrdc);
    EXPECT_EQ(r[6], 0.0f);   // no stirrups: no stirrup utilization
  }
}

// h_eff = 0.12 m with the bars at -+0.03 m: d1 = d2 = 0.09, 1.5 - d = 1.41, and both faces
// take kv = 1.4: a moment of either sign gives the same concrete capacity.
class ShearNs : public checktest::Section {};

TEST_F(ShearNs, KvIsCappedAtBothFaces) {
  set_D_COD(DCOD_NS3473);
  section(0.12f, {{5.0e-4f, -0.03f, 0, 1}, {5.0e-4f, 0.03f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}});
  design_case_current(1);
  ShearRecord up{}, down{};
  const float F1[8] = {0, 0, 0, 5, 0, 0, 20, 0}, F2[8] = {0, 0, 0, -5, 0, 0, 20, 0};
  const float e1[6] = {0, 0, 0, 0.001f, 0, 0}, e2[6] = {0, 0, 0, -0.001f, 0, 0};
  SHE_NS(LS_ULS, F1, e1, up);
  SHE_NS(LS_ULS, F2, e2, down);
  EXPECT_GT(up[2], 0.0f);
  EXPECT_FLOAT_EQ(up[2], down[2]);
  EXPECT_FLOAT_EQ(up[3], down[3]);
}

// SHE_NS and SHE_OS by hand, one direction: V1 = 100 kN/m, V2 = 0 and eps2 = kap2 = gam12 =
// kap12 = 0 fix the direction to 0 degrees (single direction whatever N). h = h_eff = 0.40,
// bars A = 1.0E-3 at -/+0.15 at 0 degrees: d1 = d2 = 0.35, kv = max(1.5 - 0.35, 1) = 1.15, no
// stirrups. gc = MFU, ftd = FTN / gc, fcd = FCN / gc (QVR-ST-C502: 0.85 FCN / gc).
//   face 1 in tension (M > threshold): Vco = 0.3 kv min(ftd d + 1.0E5 A1 / gc, 2 ftd d), A1 =
//     1.0E-3; N = 0: U = Vco, z = 0.9 d = 0.315;
//   N = -200 (sigma = -500 kPa), M = 50: U = min(Vco + 200 * 0.133 * 0.4 * 100 / 50, (0.25 min(500,
//     0.4 fcd) + kv ftd) max(0.7 d, 0.666 h)), z = 0.9 d;
//   N = 200, M = 10, eps1 = 1.0E-3: u1 = ESK eps1 / FSY, U = max((1 - 200 / (1.5 h ftd)) Vco,
//     (1 - u1) Vco); M = 10 < N 0.166 h = 13.28: z = zmax - zmin = 0.30;
//   M = 0.0005: within NS3473's 0.001 the mid-plane case with A1 + A2 (d = d1, kv = 1.15); above
//     QVR-ST-C502's 1.0E-6 the face-1 case.
// Word 3 = U, 4 = 100 / U, 10 = 0.3 fcd z, 11 = 100 / word 10.
class ShearNsOs : public checktest::Section {
 protected:
  void TearDown() override {
    for (const char* s : {"CMPOS INI", "RMPOS INI"}) statement(s);
    Section::TearDown();
  }
  // FCN, FTN and MFU of concrete set 1 of QVR-ST-C502 (os) or NS3473.
  struct Concrete {
    double fcn = 0, ftn = 0, gc = 0;
  };
  static Concrete concrete(bool os) {
    if (os) {
      const CmposRec& c = cmpos_table().set(1);
      return {c.word_f(CmposRec::FCN), c.word_f(CmposRec::FTN), c.word_f(CmposRec::MFU)};
    }
    const CmpnsRec& c = cmpns_table().set(1);
    return {c.word_f(CmpnsRec::FCN), c.word_f(CmpnsRec::FTN), c.word_f(CmpnsRec::MFU)};
  }
};

TEST_F(ShearNsOs, CapacitiesByHand) {
  statement("CMPOS ID=1 GR=C35");
  statement("RMPOS ID=1");
  ASSERT_EQ(DEPAR_BLOCK().real(DeparBlock::kTTol), 0.0f);
  ASSERT_EQ(DEPAR_BLOCK().real(DeparBlock::kPTol), 0.0f);
  const double h = 0.4, d = 0.35, kv = 1.15, A = 1.0e-3, V = 100.0;
  const RmpnsRec& rs = rmpns_table().set(1);
  const double u1 = rs.word_f(RmpnsRec::ESK) * 1.0e-3 / rs.word_f(RmpnsRec::FSY);
  for (bool os : {false, true}) {
    set_D_COD(os ? DCOD_QVR : DCOD_NS3473);
    section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
    cases({{LS_ULS}});
    design_case_current(1);
    const auto [fcn, ftn, gc] = concrete(os);
    const double ftd = ftn / gc, fcd = (os ? 0.85 : 1.0) * fcn / gc;
    const double vco1 = 0.3 * kv * std::min(ftd * d + 1.0e5 * A / gc, 2 * ftd * d);
    const double vco12 = 0.3 * kv * std::min(ftd * d + 1.0e5 * 2 * A / gc, 2 * ftd * d);
    struct Case {
      const char* what;
      float N, M, eps1;
      double U, z;
    } table[] = {
        {"bending", 0, 50, 0, vco1, 0.9 * d},
        {"compression", -200, 50, 0,
         std::min(vco1 + 200 * 0.133 * h * V / 50, (0.25 * std::min(500.0, 0.4 * fcd) + kv * ftd) * std::max(0.7 * d, 0.666 * h)),
         0.9 * d},
        {"tension", 200, 10, 1.0e-3f, std::max((1 - 200 / (1.5 * h * ftd)) * vco1, (1 - u1) * vco1), 0.30},
        {"small moment", 0, 0.0005f, 0, os ? vco1 : vco12, 0.9 * d},
    };
    for (const Case& k : table) {
      SCOPED_TRACE(std::string(os ? "SHE_OS " : "SHE_NS ") + k.what);
      const float F[8] = {k.N, 0, 0, k.M, 0, 0, 100, 0}, e[6] = {k.eps1, 0, 0, 0, 0, 0};
      ShearRecord r{};
      if (os) SHE_OS(LS_ULS, F, e, r);
      else SHE_NS(LS_ULS, F, e, r);
      EXPECT_NEAR(r[0], 0.0, 1e-5);
      EXPECT_NEAR(r[1], V, 1e-3);
      EXPECT_NEAR(r[2], k.U, 1e-4 * k.U);
      EXPECT_NEAR(r[3], V / k.U, 1e-4 * V / k.U);
      EXPECT_EQ(r[4], 0.0f);
      EXPECT_EQ(r[5], 0.0f);
      EXPECT_EQ(r[6], 0.0f);
      EXPECT_NEAR(r[7], 0.0, 1e-5);
      EXPECT_NEAR(r[8], V, 1e-3);
      EXPECT_NEAR(r[9], 0.3 * fcd * k.z, 1e-4 * fcd);
      EXPECT_NEAR(r[10], V / (0.3 * fcd * k.z), 1e-4);
    }
  }
}

// With stirrups Asw = 0.002, fy = 500000 kPa, ULS factor 1.15 (fsd = 434783 kPa): kv = 1,
// bending M1 = 50 as above, U = Vco = 0.3 min(ftd d + 1.0E5 A1 / gc, 2 ftd d), z = 0.315,
// stirrup capacity fsd Asw z = 273.9 kN/m. V1 = 500 exceeds U: words 1-3 = 0, 500, U, word 4 =
// 1.0, word 7 = (500 - U) / 273.9. Below U the ratio result V / U with word 7 = 0; word 6 is
// the stirrup capacity of the largest excess found (NS3473; QVR-ST-C502: 0), and an excess
// counts only above its start value -1: V1 = U - 0.5 has one, V1 = 100 (U above 101) none.
TEST_F(ShearNsOs, StirrupsByHand) {
  statement("CMPOS ID=1 GR=C35");
  statement("RMPOS ID=1");
  const double d = 0.35, A = 1.0e-3, asw = 0.002, fsd = 500000.0 / 1.15, z = 0.9 * d;
  for (bool os : {false, true}) {
    set_D_COD(os ? DCOD_QVR : DCOD_NS3473);
    section(0.4f, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
    SectionCurRecord& sc = SECTION_CUR();
    sc.set_f(StirrupWords::kArea, static_cast<float>(asw));
    sc.set_f(StirrupWords::kYield, 500000.0f);
    sc.set_f(StirrupWords::kMfu, 1.15f);
    sc.set_f(StirrupWords::kMfa, 1.0f);
    cases({{LS_ULS}});
    design_case_current(1);
    double ftn = 0, gc = 0;
    if (os) {
      const CmposRec& c = cmpos_table().set(1);
      ftn = c.word_f(CmposRec::FTN), gc = c.word_f(CmposRec::MFU);
    } else {
      const CmpnsRec& c = cmpns_table().set(1);
      ftn = c.word_f(CmpnsRec::FTN), gc = c.word_f(CmpnsRec::MFU);
    }
    const double ftd = ftn / gc;
    const double U = 0.3 * std::min(ftd * d + 1.0e5 * A / gc, 2 * ftd * d);
    const double cap = fsd * asw * z;
    ASSERT_GT(500.0, U);
    ASSERT_GT(U, 101.0);
    for (float V : {500.0f, static_cast<float>(U - 0.5), 100.0f}) {
      SCOPED_TRACE(std::string(os ? "SHE_OS V1=" : "SHE_NS V1=") + std::to_string(V));
      const float F[8] = {0, 0, 0, 50, 0, 0, V, 0}, e[6] = {0, 0, 0, 0, 0, 0};
      ShearRecord r{};
      if (os) SHE_OS(LS_ULS, F, e, r);
      else SHE_NS(LS_ULS, F, e, r);
      EXPECT_NEAR(r[1], V, 1e-3);
      EXPECT_NEAR(r[2], U, 1e-4 * U);
      EXPECT_NEAR(r[4], asw, 1e-9);
      if (V > U) {
        EXPECT_EQ(r[3], 1.0f);
        EXPECT_NEAR(r[5], cap, 1e-4 * cap);
        EXPECT_NEAR(r[6], (V - U) / cap, 1e-4);
      } else {
        EXPECT_NEAR(r[3], V / U, 1e-4);
        EXPECT_NEAR(r[5], os || V - U < -1.0 ? 0.0 : cap, 1e-4 * cap);
        EXPECT_EQ(r[6], 0.0f);
      }
    }
  }
}

// The 37-direction search by hand. h = 1.0 (h_eff = 1.0), one layer at 0 degrees at x3 = -0.45
// (d1 = 0.95, kv1 = max(1.5 - 0.95, 1) = 1), area A = FTN d1 / 1.0E5, so that 1.0E5 A c^4 / gc =
// a c^4 with a = ftd d1: in a direction theta with M = M1 c^2 > 0, Vco = 0.3 min(a (1 + c^4),
// 2 a). N1 = 1 kN/m starts the search (N1^2 is not below 1) and stays below 0.001 ftd, so the
// membrane force is not significant: U = Vco. V1 = 100, V2 = 10; ratios |V1 c + V2 s| / U in
// units of 1/a: step 0 (5.711 degrees, c^4 = 0.98030) 100.499 / (0.3 * 1.98030) = 169.2; 40
// degrees 83.032 / (0.3 * 1.34436) = 205.9; 45 degrees 77.782 / (0.3 * 1.25) = 207.4; 50
// degrees 71.939 / (0.3 * 1.17071) = 204.8; 90 degrees (mid-plane case, U = 0.3 a) 33.3; 135
// degrees 63.64 / 0.375 = 169.7. So 45 degrees governs: |V| = 110 / sqrt(2), U = 0.375 a;
// words 8-11 stay those of step 0 (z = 0.9 d1). With V = 0 every direction ties at ratio 0 and
// the first, step 0 at 0 degrees with U = 0.6 a, is kept (the last, 175 degrees, would have U
// = 0.3 a (1 + cos^4 175)).
TEST_F(ShearNsOs, DirectionSearchByHand) {
  statement("CMPOS ID=1 GR=C35");
  statement("RMPOS ID=1");
  for (bool os : {false, true}) {
    SCOPED_TRACE(os ? "SHE_OS" : "SHE_NS");
    set_D_COD(os ? DCOD_QVR : DCOD_NS3473);
    const auto [fcn, ftn, gc] = concrete(os);
    const double ftd = ftn / gc, fcd = (os ? 0.85 : 1.0) * fcn / gc, d1 = 0.95, a = ftd * d1;
    ASSERT_GT(0.001 * ftd, 1.0);
    section(1.0f, {{static_cast<float>(ftn * d1 / 1.0e5), -0.45f, 0, 1}});
    cases({{LS_ULS}});
    design_case_current(1);
    const float e[6] = {0, 0, 0, 0, 0, 0};
    const float F[8] = {1, 0, 0, 100, 0, 0, 100, 10};
    ShearRecord r{};
    if (os) SHE_OS(LS_ULS, F, e, r);
    else SHE_NS(LS_ULS, F, e, r);
    const double v45 = 110.0 / std::sqrt(2.0), V = std::sqrt(10100.0), z = 0.9 * d1;
    EXPECT_FLOAT_EQ(r[0], 45.0f);
    EXPECT_NEAR(r[1], v45, 1e-3);
    EXPECT_NEAR(r[2], 0.375 * a, 1e-4 * a);
    EXPECT_NEAR(r[3], v45 / (0.375 * a), 1e-5);
    EXPECT_EQ(r[5], 0.0f);
    EXPECT_EQ(r[6], 0.0f);
    EXPECT_NEAR(r[7], std::atan2(10.0, 100.0) * 180.0 / M_PI, 1e-4);
    EXPECT_NEAR(r[8], V, 1e-3);
    EXPECT_NEAR(r[9], 0.3 * fcd * z, 1e-4 * fcd);
    EXPECT_NEAR(r[10], V / (0.3 * fcd * z), 1e-5);
    // No shear: ties everywhere, the first direction stays.
    const float F0[8] = {1, 0, 0, 100, 0, 0, 0, 0};
    r = {};
    if (os) SHE_OS(LS_ULS, F0, e, r);
    else SHE_NS(LS_ULS, F0, e, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_EQ(r[1], 0.0f);
    EXPECT_NEAR(r[2], 0.6 * a, 1e-4 * a);
    EXPECT_EQ(r[3], 0.0f);
  }
}

}  // namespace
}  // namespace ktr

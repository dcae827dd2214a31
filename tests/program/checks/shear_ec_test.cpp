// SHE_EC by EN 1992-1-1 6.2.2 by hand: the concrete capacity without shear reinforcement,
// VRd,c = max(CRd,c k (100 rho fck)^(1/3), vmin) d with k = 1 + sqrt(0.2 / d) <= 2 and
// rho <= 0.02, in the direction of the resultant shear force, for the tension bars of the
// moment's face; and the NS3473 factor kv = 1.5 - d capped at 1.4 at both faces alike.
#include <gtest/gtest.h>

#include <cmath>

#include "program/checks/shear_checks.h"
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

}  // namespace
}  // namespace ktr

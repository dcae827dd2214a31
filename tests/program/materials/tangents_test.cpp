// Tangents of the laws not covered elsewhere against central differences of their stresses,
// and the lightweight QVR-ST-C502 Figure 6-1 curve at hand-checked points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "program/materials/cmpec.h"
#include "program/materials/cmpos.h"
#include "program/materials/rmpnl.h"
#include "program/materials/tmpnl.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::central_diff;
using testing::near_rel;

// LC40 at density 1800 on Figure 6-1, by hand from the grade rules: eta = 0.818182,
// fcn = 37.3*(0.15 + 0.85*eta) = 31.535455 MPa, Ec from GR=C40 = 22000*4^0.3 = 33345.764 MPa,
// EPO from GR=C40 = -0.0020492, e = -fcn/Ec = -0.00094571, m = 2.1668354, Ep6 = -0.00056743,
// EXP = 1.3428076.
CmposRec lc40_fig61() {
  CmposRec r = CmposRec::defaults();
  r.set_i(CmposRec::ID, 1);
  r.set_i(CmposRec::LAW, 1);
  r.set_i(CmposRec::GR, 40);
  CMPOS_GRADE(r);
  r.set_i(CmposRec::LAW, 2);
  r.set_f(CmposRec::RHO, 1800.0f / 2200.0f);
  CMPOS_LWGRADE(r);
  return r;
}

TEST(LawTangents, LightweightFigure61Curve) {
  const CmposRec s = lc40_fig61();
  EXPECT_TRUE(near_rel(s.word_f(CmposRec::M), 2.1668354, 1e-5));
  EXPECT_TRUE(near_rel(s.word_f(CmposRec::EP6), -0.00056743, 1e-4));
  EXPECT_TRUE(near_rel(s.word_f(CmposRec::EXPO), 1.3428076, 1e-5));
  auto lw = [&](float e) {
    ConcreteResult r;
    cmpos_lawlw(s, LS_ULS, 0.0f, e, 0.0f, 0.4f, 1.0f, 0.3f, r);
    return r;
  };
  // sigma = (0.85/1.5)*(B^EXP*(m - 1)*f + Ec*eps), B = |(Ec*eps/f + 0.6)/(0.6 - m)|.
  ConcreteResult r = lw(-0.0008f);
  EXPECT_TRUE(near_rel(r[0], -13382.058, 1e-4));
  EXPECT_TRUE(near_rel(r[1], 8880377.0, 1e-4));  // (1 - B^(EXP-1))*0.85*Ec/1.5, above its floor
  EXPECT_TRUE(near_rel(r[2], -13382.058 / -0.0008, 1e-4));
  r = lw(-0.0015f);
  EXPECT_TRUE(near_rel(r[0], -17146.958, 1e-4));
  EXPECT_TRUE(near_rel(r[1], 0.85 * 31535.455 / 0.0035 / 1.5, 1e-4));  // the floor s/EPU
  // The curve is the derivative of its stress where it stands above the floor.
  auto st = [&](double e) { return static_cast<double>(lw(static_cast<float>(e))[0]); };
  for (double e : {-0.0006, -0.0008, -0.0010}) {
    const double fd = central_diff(st, e, 2e-6);
    EXPECT_TRUE(near_rel(lw(static_cast<float>(e))[1], std::max(fd, 0.85 * 31535.455 / 0.0035 / 1.5), 3e-3))
        << e;
  }
  // Continuous at Ep6 and at EPO (where the curve reaches -0.85 f/1.5).
  const float e6 = s.word_f(CmposRec::EP6), eo = s.word_f(CmposRec::EPO);
  EXPECT_TRUE(near_rel(lw(e6 * 0.9999f)[0], lw(e6 * 1.0001f)[0], 1e-3));
  EXPECT_TRUE(near_rel(lw(eo * 0.9999f)[0], -0.85 * 31535.455 / 1.5, 1e-3));
  EXPECT_TRUE(near_rel(lw(eo * 1.0001f)[0], -0.85 * 31535.455 / 1.5, 1e-6));
}

TEST(LawTangents, NominalCurvesOfTheFeConcrete) {
  CmposRec os = CmposRec::defaults();
  os.set_i(CmposRec::LAW, 1);
  os.set_i(CmposRec::GR, 45);
  CMPOS_GRADE(os);
  auto os_st = [&](double e) { return cmpos_lawd(os, e, 0.0).stress; };
  for (double e : {-0.0009, -0.0012, -0.0016}) {
    const double fd = central_diff(os_st, e, 1e-8);
    EXPECT_TRUE(near_rel(cmpos_lawd(os, e, 0.0).tangent, std::max(fd, 41600.0 / 0.0035), 1e-5)) << e;
  }
  CmpecRec ec = CmpecRec::defaults();
  ec.set_i(CmpecRec::GR, 37);
  CMPEC_GRADE(ec);
  auto ec_st = [&](double e) { return cmpec_lawd(ec, e, 0.0).stress; };
  for (double e : {-0.0002, -0.001, -0.0019}) {
    EXPECT_TRUE(near_rel(cmpec_lawd(ec, e, 0.0).tangent, central_diff(ec_st, e, 1e-8), 1e-5)) << e;
  }
  // The parabola starts with n*FCN/eps_c2 = 2*31450/0.002.
  EXPECT_TRUE(near_rel(cmpec_lawd(ec, 0.0, 0.0).tangent, 2.0 * 31450.0 / 0.002, 1e-5));
}

TEST(LawTangents, TendonAndRebarLawsOfTheFeElements) {
  // TMPNL: ESK 2E8, FSY 500000, FSU 600000, EPU 0.05, FAM 0.8: eps-y 0.0025, eps-p 0.002.
  TmpnlRec t = TmpnlRec::defaults();
  t.set_f(TmpnlRec::FSY, 500000.0f);
  t.set_f(TmpnlRec::FSU, 600000.0f);
  t.set_f(TmpnlRec::EPU, 0.05f);
  t.set_f(TmpnlRec::FAM, 0.8f);
  auto tl = [&](float e) {
    std::array<float, 3> o{};
    tmpnl_law(t, e, o);
    return o;
  };
  auto t_st = [&](double e) { return static_cast<double>(tl(static_cast<float>(e))[0]); };
  for (double e : {-0.07, -0.02, -0.001, 0.001, 0.01, 0.07}) {
    EXPECT_TRUE(near_rel(tl(static_cast<float>(e))[1], central_diff(t_st, e, 1e-5), 2e-3)) << e;
  }
  // Branch ends meet: -EPU gives -FSU, -eps-y gives -FSY, eps-p gives E*eps-p, EPU gives FSU.
  EXPECT_TRUE(near_rel(tl(-0.05f)[0], -600000.0, 1e-5));
  EXPECT_TRUE(near_rel(tl(-0.0025f)[0], -500000.0, 1e-5));
  EXPECT_TRUE(near_rel(tl(0.002f)[0], 400000.0, 1e-5));
  EXPECT_TRUE(near_rel(tl(0.05f)[0], 600000.0, 1e-5));
  EXPECT_TRUE(near_rel(tl(0.0499999f)[0], 600000.0, 1e-5));

  // RMPNL: ESK 2E8, FSY 500000, FSU 600000, EPU 0.05; symmetric in tension and compression.
  RmpnlRec n = RmpnlRec::defaults();
  n.set_i(RmpnlRec::ID, 1);
  n.set_f(RmpnlRec::FSY, 500000.0f);
  n.set_f(RmpnlRec::FSU, 600000.0f);
  n.set_f(RmpnlRec::EPU, 0.05f);
  auto nl = [&](float e) {
    std::array<float, 3> o{};
    rmpnl_law(n, e, o);
    return o;
  };
  auto n_st = [&](double e) { return static_cast<double>(nl(static_cast<float>(e))[0]); };
  for (double e : {-0.06, -0.01, -0.001, 0.001, 0.01, 0.06}) {
    EXPECT_TRUE(near_rel(nl(static_cast<float>(e))[1], central_diff(n_st, e, 1e-5), 2e-3)) << e;
  }
  EXPECT_TRUE(near_rel(nl(0.05f)[0], 600000.0, 1e-5));    // the hardening line ends at FSU
  EXPECT_TRUE(near_rel(nl(0.1f)[0], 1200000.0, 1e-5));    // then the line through the origin
  EXPECT_TRUE(near_rel(nl(-0.0025f)[0], -500000.0, 1e-5));
}

}  // namespace
}  // namespace ktr

// NS3473 laws against hand calculations on a B45 set (values worked out from the formulas of
// the grade table and of Figure 2) and a lightweight LB45 set of density 1500.
#include <gtest/gtest.h>

#include "program/materials/cmpns.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::near_rel;
using CmpnsLawW = CmpnsRec;

// Hand values for B45: fcn 34.3 MPa, fcn^0.3 = 2.887940.
constexpr double kFcn = 34300.0;
constexpr double kEcn = 2.8879405e7;
constexpr double kEpo = -0.0020372;
constexpr double kEpu = -0.00331145;
constexpr double kEp6 = -0.00071262;
constexpr double kM = 1.7152514;
constexpr double kExp = 1.5592439;
constexpr double kEck = 2.9763730e7;  // 9.5E6 * 45^0.3

CmpnsRec b45() {
  CmpnsRec r = CmpnsRec::defaults();
  r.set_i(CmpnsLawW::ID, 1);
  r.set_i(CmpnsLawW::LAW, 1);
  r.set_i(CmpnsLawW::GR, 45);
  CMPNS_GRADE(r);
  return r;
}

CmpnsRec lb45() {
  CmpnsRec r = b45();
  r.set_f(CmpnsLawW::RH, 1500.0f / 2200.0f);
  r.set_i(CmpnsLawW::LAW, 2);
  CMPNS_LWGRADE(r);
  return r;
}

ConcreteResult law(const CmpnsRec& s, int ls, float eps, float eps2 = 0.0f, float p = 0.0f,
                   float bs = 0.4f, float fa = 0.0f) {
  ConcreteResult r;
  r.fill(99.0f);  // the law must clear what it does not compute
  cmpns_law(s, ls, p, eps, eps2, bs, fa, r);
  return r;
}

TEST(CmpnsGrade, B45DerivesTheFigure2Curve) {
  const CmpnsRec s = b45();
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::FCN), kFcn));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::FTK), 3350.0));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::FTN), 2300.0));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::ECN), kEcn));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::EPO), kEpo));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::EPU), kEpu));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::EP6), kEp6, 1e-4));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::M), kM));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::EXPO), kExp));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::ECK), kEck));
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::MFU), 1.4f);
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::MFF), 1.2f);
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::CSD), 1.15f);
}

TEST(CmpnsGrade, InterpolatesBetweenRowsAndSwitchesCsdAt56) {
  CmpnsRec r = CmpnsRec::defaults();
  r.set_i(CmpnsLawW::GR, 40);  // halfway between B35 and B45
  CMPNS_GRADE(r);
  EXPECT_TRUE(near_rel(r.word_f(CmpnsLawW::FCN), 30800.0));
  EXPECT_TRUE(near_rel(r.word_f(CmpnsLawW::FTK), 3125.0));
  r.set_i(CmpnsLawW::GR, 56);
  CMPNS_GRADE(r);
  EXPECT_FLOAT_EQ(r.word_f(CmpnsLawW::CSD), 1.0f);
  // 56 lies in the B55-B65 interval: 39.8 + 0.1*(45.4-39.8).
  EXPECT_TRUE(near_rel(r.word_f(CmpnsLawW::FCN), 40360.0));
}

TEST(CmpnsGrade, LightweightB45Density1500) {
  const CmpnsRec s = lb45();
  // eta = 0.681818, effective grade 95*eta^2 = 44.1632, eta_t = 0.729545.
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::FCN), 33714.256));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::FTK), 2416.5063));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::FTN), 1659.6405));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::EPU), -0.00255341));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::ECN), 1.6857128e7));
  EXPECT_TRUE(near_rel(s.word_f(CmpnsLawW::ECK), 1.3758750e7));
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::EPO), -0.002f);
  // Material factors stay those of the normal-weight grade.
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::MFU), 1.4f);
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::MFF), 1.2f);
  EXPECT_FLOAT_EQ(s.word_f(CmpnsLawW::CSD), 1.0f);
}

TEST(CmpnsLaw, UlsBranchesAtHandCheckedPoints) {
  const CmpnsRec s = b45();
  const double g = 1.4, fcd = kFcn / g;
  struct Case {
    const char* what;
    float eps;
    double r0, r1, r2;
  } cases[] = {
      {"origin", 0.0f, 0.0, kEcn / g, kEcn / g},
      {"linear", -0.0005f, -0.0005 * kEcn / g, kEcn / g, kEcn / g},
      // J = 0.4232, J^k, tangent above the floor fc/|eu|
      {"curve", -0.0009f, -17734.950, 1.3718351e7, -17734.950 / -0.0009},
      // the tangent floor -fc/eu applies
      {"curve, floor", -0.0015f, -23154.653, 7398563.6, 15436435.4},
      {"plateau", -0.003f, -fcd, -fcd / kEpu, -fcd / kEpu},
      {"beyond ultimate", 2.0f * static_cast<float>(kEpu), -2.0 * fcd, fcd / -kEpu, fcd / -kEpu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConcreteResult r = law(s, LS_ULS, c.eps);
    EXPECT_TRUE(near_rel(r[0], c.r0, 2e-5));
    EXPECT_TRUE(near_rel(r[1], c.r1, 2e-5));
    EXPECT_TRUE(near_rel(r[2], c.r2, 2e-5));
    EXPECT_TRUE(near_rel(r[3], -fcd));
    EXPECT_TRUE(near_rel(r[4], kEpu));
    EXPECT_EQ(r[5], 0.0f);
  }
}

TEST(CmpnsLaw, BranchEndsAreContinuous) {
  const CmpnsRec s = b45();
  const float ep6 = s.word_f(CmpnsLawW::EP6), epo = s.word_f(CmpnsLawW::EPO), epu = s.word_f(CmpnsLawW::EPU);
  // At the linear end the stress is eps6*Ec/gamma, at the plateau start exactly -fc/gamma.
  EXPECT_TRUE(near_rel(law(s, LS_ULS, ep6)[0], ep6 * kEcn / 1.4, 1e-5));
  EXPECT_TRUE(near_rel(law(s, LS_ULS, epo)[0], -kFcn / 1.4, 1e-5));
  for (float e : {ep6, epo, epu}) {
    SCOPED_TRACE(e);
    // No jump: the change over a step of 2E-7 is at most the step times the largest slope.
    const float d = 1e-7f;
    EXPECT_LE(std::fabs(law(s, LS_ULS, e + d)[0] - law(s, LS_ULS, e - d)[0]),
              1.1 * 2e-7 * kEcn / 1.4);
  }
  // Beyond the ultimate strain the line through the origin starts at the plateau stress.
  EXPECT_TRUE(near_rel(law(s, LS_ULS, epu)[0], -kFcn / 1.4, 1e-6));
}

TEST(CmpnsLaw, CurveTangentIsTheDerivativeAboveItsFloor) {
  const CmpnsRec s = b45();
  const double floor = kFcn / -kEpu / 1.4;
  for (double e = kEp6 - 1e-5; e > kEpo + 1e-5; e -= 1e-4) {
    SCOPED_TRACE(e);
    auto st = [&](double x) { return static_cast<double>(law(s, LS_ULS, static_cast<float>(x))[0]); };
    const double fd = testing::central_diff(st, e, 2e-6);
    const double tan = law(s, LS_ULS, static_cast<float>(e))[1];
    EXPECT_TRUE(near_rel(tan, std::max(fd, floor), 2e-3));
  }
}

TEST(CmpnsLaw, TensionAndTheLinearLimitStates) {
  const CmpnsRec s = b45();
  // ULS tension: the crack pressure acts in the crack.
  ConcreteResult r = law(s, LS_ULS, 0.001f, 0.0f, 50.0f);
  EXPECT_EQ(r[0], -50.0f);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_EQ(r[2], 0.0f);
  EXPECT_TRUE(near_rel(r[3], -kFcn / 1.4));
  EXPECT_EQ(r[5], 50.0f);
  EXPECT_TRUE(near_rel(r[4], kEpu));

  // SLS: 0.5E-6 is still uncracked, 2E-6 cracked.
  r = law(s, LS_SLS, 0.5e-6f);
  EXPECT_TRUE(near_rel(r[0], 0.5e-6 * kEck));
  EXPECT_TRUE(near_rel(r[1], kEck));
  EXPECT_TRUE(near_rel(r[3], -kFcn));
  r = law(s, LS_SLS, 2e-6f, 0.0f, 30.0f);
  EXPECT_EQ(r[0], -30.0f);
  EXPECT_EQ(r[2], 0.0f);
  EXPECT_EQ(r[3], 0.0f);
  EXPECT_EQ(r[5], 30.0f);
  r = law(s, LS_SLS, -0.001f);
  EXPECT_TRUE(near_rel(r[0], -0.001 * kEck));

  // CRW with beta 0.4: cracking strain 3350*0.4/Eck = 4.5021E-5.
  r = law(s, LS_CRW, 4.4e-5f);
  EXPECT_TRUE(near_rel(r[0], 4.4e-5 * kEck));
  r = law(s, LS_CRW, 4.6e-5f, 0.0f, 10.0f);
  EXPECT_TRUE(near_rel(r[0], 1340.0 - 10.0));
  EXPECT_EQ(r[1], 1.0f);
  EXPECT_EQ(r[3], 0.0f);
  EXPECT_EQ(r[5], 10.0f);

  // FLS with FA 0.5 and crack pressure 100: 0.8*Eck/1.2 and minus FA*p.
  r = law(s, LS_FLS, -0.001f, 0.0f, 100.0f, 0.4f, 0.5f);
  EXPECT_TRUE(near_rel(r[0], -19892.487));
  EXPECT_TRUE(near_rel(r[1], 1.9842487e7));
  r = law(s, LS_FLS, 2e-6f, 0.0f, 100.0f);
  EXPECT_EQ(r[0], -100.0f);
  EXPECT_EQ(r[5], 100.0f);

  // A limit state above 5 gives the ultimate strain only.
  r = law(s, 6, -0.001f);
  EXPECT_TRUE(near_rel(r[4], kEpu));
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_EQ(r[3], 0.0f);
}

TEST(CmpnsLaw, MaterialFactorByLimitState) {
  const CmpnsRec s = b45();
  EXPECT_TRUE(near_rel(law(s, 0, -0.003f)[0], -kFcn));
  EXPECT_TRUE(near_rel(law(s, LS_ALS, -0.003f)[0], -kFcn / 1.2));
  EXPECT_TRUE(near_rel(law(s, -1, -0.003f)[0], -kFcn / 1.4));
}

TEST(CmpnsLaw, SofteningByTransverseTension) {
  const CmpnsRec s = b45();
  // eps2 = 0.002 with TSP 100: 1/(0.8+0.2) = 1, no reduction.
  EXPECT_TRUE(near_rel(law(s, LS_ULS, -0.003f, 0.002f)[0], -kFcn / 1.4));
  // eps2 = 0.01: s = max(0.3, 1/1.8); the plateau stiffness carries s twice.
  const double sf = 1.0 / 1.8;
  ConcreteResult r = law(s, LS_ULS, -0.003f, 0.01f);
  EXPECT_TRUE(near_rel(r[0], -kFcn * sf / 1.4));
  EXPECT_TRUE(near_rel(r[1], -kFcn * sf / 1.4 * sf / kEpu));
  EXPECT_TRUE(near_rel(r[3], -kFcn * sf / 1.4));
  // eps2 = 0.05 hits the floor TSD = 0.3.
  EXPECT_TRUE(near_rel(law(s, LS_ULS, -0.003f, 0.05f)[0], -kFcn * 0.3 / 1.4));
}

TEST(CmpnsLaw, BiaxialCompressionRaisesAndRebuildsTheCurve) {
  const CmpnsRec s = b45();
  // sigma2 = f2(-0.0005) = -14439.70, fc = min(1.15*34300, 34300 + 0.75*14439.70) = 39445,
  // Ec = 1E7*39.445^0.3 = 3.0116021E7.
  ConcreteResult r = law(s, LS_ULS, -0.0005f, -0.0005f);
  EXPECT_TRUE(near_rel(r[3], -39445.0 / 1.4));
  EXPECT_TRUE(near_rel(r[0], -10755.722, 2e-5));
  // With CSD 1.0 nothing changes.
  CmpnsRec c = s;
  c.set_f(CmpnsLawW::CSD, 1.0f);
  r = law(c, LS_ULS, -0.0005f, -0.0005f);
  EXPECT_TRUE(near_rel(r[0], -0.0005 * kEcn / 1.4));
  EXPECT_TRUE(near_rel(r[3], -kFcn / 1.4));
}

TEST(CmpnsLawLw, Figure4Diagram) {
  const CmpnsRec s = lb45();
  const double fc = 33714.256, epu = -0.00255341;
  ConcreteResult r;
  r.fill(7.0f);
  cmpns_lawlw(s, LS_ULS, 0.0f, -0.001f, 0.0f, 0.4f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -12040.806));
  EXPECT_TRUE(near_rel(r[1], fc / 0.002 / 1.4));
  EXPECT_EQ(r[5], 0.0f);
  cmpns_lawlw(s, LS_ULS, 0.0f, -0.0022f, 0.0f, 0.4f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -fc / 1.4));
  EXPECT_TRUE(near_rel(r[1], -fc / 1.4 / epu));
  cmpns_lawlw(s, LS_ULS, 0.0f, -0.004f, 0.0f, 0.4f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -fc * -0.004 / (1.4 * epu)));
  // SLS uses the diagram with MFS, not the linear Eck branch.
  cmpns_lawlw(s, LS_SLS, 0.0f, -0.001f, 0.0f, 0.4f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -16857.128));
  // FLS: tension starts at 0, not at 1E-6.
  cmpns_lawlw(s, LS_FLS, 5.0f, 0.5e-6f, 0.0f, 0.4f, 0.0f, r);
  EXPECT_EQ(r[0], -5.0f);
  EXPECT_EQ(r[5], 5.0f);
  // CRW above the cracking strain: secant of the residual stress.
  cmpns_lawlw(s, LS_CRW, 0.0f, 0.001f, 0.0f, 0.4f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], 2416.5063 * 0.4));
  EXPECT_TRUE(near_rel(r[1], 2416.5063 * 0.4 / 0.001));
}

TEST(CmpnsLawD, CharacteristicLawsWithoutCutOff) {
  const CmpnsRec s = b45();
  LawD d = cmpns_lawd(s, 0.001, 0.0);
  EXPECT_TRUE(near_rel(d.stress, 0.001 * kEcn));
  EXPECT_TRUE(near_rel(d.tangent, kEcn));
  d = cmpns_lawd(s, -0.0009, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -17734.950 * 1.4, 1e-5));
  d = cmpns_lawd(s, -0.003, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -kFcn));
  EXPECT_TRUE(near_rel(d.secant, kFcn / 0.003));
  d = cmpns_lawd(s, -0.005, 0.01);  // softened by 1/1.8
  EXPECT_TRUE(near_rel(d.stress, -kFcn * (-0.005 / kEpu) / 1.8));
  // The tangent is the derivative of the curve above its floor.
  for (double e = -0.00075; e > -0.0019; e -= 0.0001) {
    auto st = [&](double x) { return cmpns_lawd(s, x, 0.0).stress; };
    EXPECT_TRUE(near_rel(cmpns_lawd(s, e, 0.0).tangent,
                         std::max(testing::central_diff(st, e, 1e-8), -kFcn / kEpu), 1e-5));
  }
  const CmpnsRec lw = lb45();
  d = cmpns_lawlwd(lw, 0.004, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -33714.256 * 0.004 / -0.002));
  d = cmpns_lawlwd(lw, -0.004, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -33714.256 * -0.004 / -0.00255341));
}

}  // namespace
}  // namespace ktr

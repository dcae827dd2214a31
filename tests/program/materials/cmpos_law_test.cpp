// QVR-ST-C502 laws against hand values on a C45 set: FCN 41600, ECN 3.4545098E7,
// EPO -0.0020664, Ep6 -0.00072253, m 1.7159613, EXP 1.5586894, EPU -0.0035.
// ULS: alfa-c 0.85, gamma 1.5, fcd 23573.333, Ed 1.9575556E7.
#include <gtest/gtest.h>

#include "program/materials/cmpos.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::near_rel;
using W = CmposRec;

// Sets GR before CMPOS_GRADE, which derives the strengths, strains and curve constants from it. A
// test that then changes RHO or DIAG must call CMPOS_LWGRADE itself, or the record keeps its
// normal-weight values.
CmposRec c45(int grade = 45) {
  CmposRec r = CmposRec::defaults();
  r.set_i(W::ID, 1);
  r.set_i(W::LAW, 1);
  r.set_i(W::GR, grade);
  CMPOS_GRADE(r);
  return r;
}

// Takes the strain before the crack pressure t, while cmpos_law wants t first. The 99 fill makes a
// result word the law leaves unwritten fail the checks for zero.
ConcreteResult cmpos_law_law(const CmposRec& s, int ls, float eps, float eps1 = 0.0f, float t = 0.0f,
                   float bs = 0.4f) {
  ConcreteResult r;
  r.fill(99.0f);
  cmpos_law(s, ls, t, eps, eps1, bs, r);
  return r;
}

TEST(CmposGrade, GradesFromTheTable) {
  const CmposRec s = c45();
  EXPECT_TRUE(near_rel(s.word_f(W::FCN), 41600.0));
  EXPECT_TRUE(near_rel(s.word_f(W::FTK), 3220.0));
  EXPECT_TRUE(near_rel(s.word_f(W::FTN), 2280.0));
  EXPECT_TRUE(near_rel(s.word_f(W::ECN), 3.4545098e7));
  EXPECT_TRUE(near_rel(s.word_f(W::EPO), -0.0020664));
  // EP6 is where the straight part ends, at 0.6 FCN: 0.6 * 41600 / 3.4545098E7 = 7.2253E-4.
  EXPECT_TRUE(near_rel(s.word_f(W::EP6), -0.00072253, 1e-4));
  EXPECT_TRUE(near_rel(s.word_f(W::M), 1.7159613));
  // The exponent follows from m as (m - 0.6)/(m - 1) = 1.1159613/0.7159613, which lets the curve
  // leave the straight line without a kink.
  EXPECT_TRUE(near_rel(s.word_f(W::EXPO), 1.5586894));
  EXPECT_FLOAT_EQ(s.word_f(W::EPU), -0.0035f);
  EXPECT_FLOAT_EQ(s.word_f(W::MFA), 1.3f);
  EXPECT_FLOAT_EQ(s.word_f(W::CSD), 1.0f);
  EXPECT_TRUE(near_rel(c45(25).word_f(W::FCN), 24000.0));
  // Extrapolated, not clamped: 24000 at C25 less 5 steps of 900 gives 19500.
  EXPECT_TRUE(near_rel(c45(20).word_f(W::FCN), 19500.0));  // below C25 the first interval
  // C50 already falls under the reduced strain: 2.6 + 35 * 0.4^4 = 3.496 per mille, just short of
  // 3.5.
  EXPECT_TRUE(near_rel(c45(50).word_f(W::EPU), -0.003496));
  EXPECT_TRUE(near_rel(c45(70).word_f(W::ECN), 4.0159681e7));  // 4800*sqrt(70)
}

TEST(CmposGrade, LightweightC40Density1800) {
  CmposRec r = c45(40);
  r.set_f(W::RHO, 1800.0f / 2200.0f);
  r.set_i(W::LAW, 2);
  CMPOS_LWGRADE(r);
  // g stays 40 (95*eta^2 = 63.6); LC40 values times 0.15 + 0.85*eta = 0.845455.
  EXPECT_TRUE(near_rel(r.word_f(W::FCN), 31535.455));
  // Scaled along with FCN here: 3040 * 0.845455 = 2570.18. The DIAG 2 record below keeps the
  // unscaled 3040.
  EXPECT_TRUE(near_rel(r.word_f(W::FTK), 2570.1818));
  EXPECT_FLOAT_EQ(r.word_f(W::EPU), -0.0035f);
  // The modulus stays the one GR= gave (22000*4^0.3 MPa).
  EXPECT_TRUE(near_rel(r.word_f(W::ECN), 22000.0e3 * std::pow(4.0, 0.3)));
  // Figure 6-3: EPO and EPU kept from GR=, ECN = FCN/|EPO|.
  CmposRec q = c45(40);
  // DIAG must be in place before CMPOS_LWGRADE, since it decides whether ECN is kept or replaced
  // by the secant to the peak. LAW is still 1 on this record.
  q.set_i(W::DIAG, 2);
  q.set_f(W::RHO, 1800.0f / 2200.0f);
  CMPOS_LWGRADE(q);
  EXPECT_TRUE(near_rel(q.word_f(W::ECN), 31535.455 / 0.0020492, 1e-4));
  EXPECT_TRUE(near_rel(q.word_f(W::FTK), 3040.0));  // not negative: kept from GR=
}

// The curve row can be traced by hand. At -0.0012, m*eps/EPO = 0.99649 and z = (0.99649 - 0.6)/(m
// - 0.6) = 0.35529. The stress is fcd * (0.99649 - (m - 1) * z^EXP) = 0.85380 fcd, and the tangent
// Ed * (1 - z^(EXP - 1)) = 0.43906 Ed. At -0.0018 that tangent would drop below fcd/0.0035 =
// 6735238, so the floor replaces it.
TEST(CmposLaw, UlsFigure61) {
  const CmposRec s = c45();
  const double fcd = 23573.333, ed = 1.9575556e7;
  struct Case {
    const char* what;
    float eps;
    double r0, r1, r2;
  } cases[] = {
      {"origin", 0.0f, 0.0, ed, ed},
      {"linear", -0.0005f, -9787.7779, ed, ed},
      {"curve", -0.0012f, -20126.987, 8594815.6, 16772489.0},
      {"curve, floor", -0.0018f, -23275.465, 6735238.1, 12930814.0},
      {"plateau", -0.003f, -fcd, 6735238.1, 6735238.1},
      {"beyond ultimate", -0.005f, -33676.190, 6735238.1, 6735238.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConcreteResult r = cmpos_law_law(s, LS_ULS, c.eps);
    EXPECT_TRUE(near_rel(r[0], c.r0, 2e-5));
    EXPECT_TRUE(near_rel(r[1], c.r1, 2e-5));
    EXPECT_TRUE(near_rel(r[2], c.r2, 2e-5));
    EXPECT_TRUE(near_rel(r[3], -fcd));
    EXPECT_FLOAT_EQ(r[4], -0.0035f);
    EXPECT_EQ(r[5], 0.0f);
  }
  const float epo = s.word_f(W::EPO), ep6 = s.word_f(W::EP6);
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_ULS, epo)[0], -fcd, 1e-5));
  // The bound is about 4.3 in stress, so a larger jump where two branches meet fails.
  for (float e : {ep6, epo, -0.0035f})
    EXPECT_LE(std::fabs(cmpos_law_law(s, LS_ULS, e + 1e-7f)[0] - cmpos_law_law(s, LS_ULS, e - 1e-7f)[0]),
              1.1 * 2e-7 * ed);
  // Starts and stops 1E-5 inside the curve so that the 2E-6 difference step never straddles a
  // branch end.
  for (double e = ep6 - 1e-5; e > epo + 1e-5; e -= 1e-4) {
    auto st = [&](double x) { return static_cast<double>(cmpos_law_law(s, LS_ULS, static_cast<float>(x))[0]); };
    EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_ULS, static_cast<float>(e))[1],
                         std::max(testing::central_diff(st, e, 2e-6), fcd / 0.0035), 2e-3));
  }
}

TEST(CmposLaw, OtherLimitStatesTensionSofteningBiaxial) {
  // Not const, because CSD is raised at the end; checks that rely on the default 1.0 must stay
  // above that line.
  CmposRec s = c45();
  // FLS: 0.8 * AC2 * ECN / MFF whatever the curve.
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_FLS, -0.001f)[0], -18424.053));
  ConcreteResult r = cmpos_law_law(s, LS_FLS, 0.001f, 0.0f, 5.0f);
  EXPECT_EQ(r[0], -5.0f);
  EXPECT_TRUE(near_rel(r[3], -41600.0 / 1.5));
  // Tension in ULS with and without crack pressure.
  r = cmpos_law_law(s, LS_ULS, 0.001f);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.0f);
  // Without crack pressure the strength word is zero in tension, but with pressure 50 it holds
  // -fcd.
  EXPECT_EQ(r[3], 0.0f);
  r = cmpos_law_law(s, LS_ULS, 0.001f, 0.0f, 50.0f);
  EXPECT_EQ(r[0], -50.0f);
  EXPECT_EQ(r[5], 50.0f);
  EXPECT_TRUE(near_rel(r[3], -23573.333));
  // CRW: cracking at BS*FTK/(AC1*ECN) = 0.4*3220/2.9363334E7 = 4.3865E-5.
  r = cmpos_law_law(s, LS_CRW, 4.3e-5f);
  EXPECT_TRUE(near_rel(r[0], 4.3e-5 * 0.85 * 3.4545098e7));
  r = cmpos_law_law(s, LS_CRW, 4.5e-5f, 0.0f, 8.0f);
  EXPECT_TRUE(near_rel(r[0], 0.4 * 3220.0 - 8.0));
  // The cracked tangent is a fixed 1, not a stiffness derived from the stress of 1280.
  EXPECT_EQ(r[1], 1.0f);
  // Limit state above 5: EPU only.
  r = cmpos_law_law(s, 6, -0.001f);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_FLOAT_EQ(r[4], -0.0035f);
  // Softening: 0.002 -> 1.0, 0.01 -> 1/1.8, 0.05 -> TSD 0.3.
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_ULS, -0.003f, 0.002f)[0], -23573.333));
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_ULS, -0.003f, 0.01f)[0], -23573.333 / 1.8));
  // 1/(0.8 + 100 * 0.05) = 0.172 lies below TSD, so 0.3 governs.
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_ULS, -0.003f, 0.05f)[0], -23573.333 * 0.3));
  // Biaxial with CSD 1.2: sigma_x(-0.001) = -18132.175, fcd = min(28288, 23573.3 + 13599.1).
  s.set_f(W::CSD, 1.2f);
  // The cap governs: 1.2 * 23573.3 = 28288 is less than the sum 37172.4.
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_ULS, -0.003f, -0.001f)[3], -28288.0));
  // SLS ignores the transverse compression, so CSD 1.2 has no effect.
  EXPECT_TRUE(near_rel(cmpos_law_law(s, LS_SLS, -0.003f, -0.001f)[3], -0.85 * 41600.0));
}

TEST(CmposLawLw, Figure63AndFigure61) {
  CmposRec s = c45(40);
  s.set_i(W::DIAG, 2);
  s.set_i(W::LAW, 2);
  s.set_f(W::RHO, 1800.0f / 2200.0f);
  s.set_f(W::AC1, 0.9f);  // the lightweight laws use 0.85 whatever AC1 is
  CMPOS_LWGRADE(s);
  const double fc = 31535.455, epo = -0.0020492, epu = -0.0035;
  ConcreteResult r;
  cmpos_lawlw(s, LS_ULS, 0.0f, -0.001f, 0.0f, 0.4f, 1.0f, 0.3f, r);
  EXPECT_TRUE(near_rel(r[0], -0.85 * fc * -0.001 / (1.5 * epo), 1e-4));
  EXPECT_TRUE(near_rel(r[3], -0.85 * fc / 1.5));
  cmpos_lawlw(s, LS_ULS, 0.0f, -0.003f, 0.0f, 0.4f, 1.0f, 0.3f, r);
  EXPECT_TRUE(near_rel(r[0], -0.85 * fc / 1.5));
  // On the plateau the tangent word is not zero but the plateau stress over EPU, about 5.106E6.
  EXPECT_TRUE(near_rel(r[1], -0.85 * fc / (1.5 * epu)));
  // CRW below cracking: fr = k FTN/(kt gamma) with k = max(1, 1.5 - 0.3) = 1.2.
  cmpos_lawlw(s, LS_CRW, 0.0f, 1e-5f, 0.0f, 0.4f, 1.0f, 0.3f, r);
  // The last argument, 0.3, enters k; kt and gamma are both 1 here.
  EXPECT_TRUE(near_rel(r[3], 1.2 * s.word_f(W::FTN)));
  // Figure 6-1 with a rebuilt curve under transverse tension.
  CmposRec q = c45(40);
  q.set_i(W::LAW, 2);
  q.set_f(W::RHO, 1800.0f / 2200.0f);
  CMPOS_LWGRADE(q);
  // The strain lies beyond EPU while 0.01 softens the strength by 1/1.8, so the stress is only
  // required to be finite.
  cmpos_lawlw(q, LS_ULS, 0.0f, -0.0045f, 0.01f, 0.4f, 1.0f, 0.3f, r);
  EXPECT_TRUE(near_rel(r[3], -0.85 * 31535.455 / 1.8 / 1.5, 1e-4));
  EXPECT_TRUE(std::isfinite(r[0]));
  cmpos_lawlw(q, LS_ULS, 0.0f, -0.0005f, 0.0f, 0.4f, 1.0f, 0.3f, r);
  EXPECT_TRUE(near_rel(r[0], 0.85 * q.word_f(W::ECN) * -0.0005 / 1.5));
}

TEST(CmposLawD, NominalCurves) {
  const CmposRec s = c45();
  LawD d = cmpos_lawd(s, -0.0012, 0.0);
  // Multiplying by 1.5/0.85 takes gamma and alfa-c back out, as cmpos_lawd applies neither.
  EXPECT_TRUE(near_rel(d.stress, -20126.987 * 1.5 / 0.85, 2e-5));
  d = cmpos_lawd(s, -0.003, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -41600.0));
  EXPECT_TRUE(near_rel(d.secant, 41600.0 / 0.003));
  d = cmpos_lawd(s, -0.003, 0.01);
  EXPECT_TRUE(near_rel(d.stress, -41600.0 / 1.8));
  d = cmpos_lawd63(s, 0.0, 0.0);
  EXPECT_EQ(d.stress, 0.0);
  // Unlike cmpos_lawd, this law keeps the 0.85, and its initial slope is the secant to the peak at
  // EPO.
  EXPECT_TRUE(near_rel(d.tangent, -0.85 * 41600.0 / -0.0020664));
  d = cmpos_lawd63(s, -0.003, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -0.85 * 41600.0));
}

}  // namespace
}  // namespace ktr

// EC2 parabola-rectangle law against hand values on a C37 set (FCN 0.85*37000 = 31450,
// eps_c2 0.002, eps_cu2 0.0035, n 2).
#include <gtest/gtest.h>

#include "program/materials/cmpec.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::near_rel;
using CmpecLawW = CmpecRec;

CmpecRec c37() {
  CmpecRec r = CmpecRec::defaults();
  r.set_i(CmpecLawW::ID, 1);
  r.set_i(CmpecLawW::GR, 37);
  CMPEC_GRADE(r);
  return r;
}

ConcreteResult cmpec_law_law(const CmpecRec& s, int ls, float eps, float eps2 = 0.0f, float p = 0.0f,
                   float bs = 0.4f) {
  ConcreteResult r;
  r.fill(99.0f);
  cmpec_law(s, ls, p, eps, eps2, bs, r);
  return r;
}

TEST(CmpecGrade, ClassesFromTable31) {
  const CmpecRec s = c37();
  EXPECT_FLOAT_EQ(s.word_f(CmpecLawW::FCK), 37.0f);
  EXPECT_TRUE(near_rel(s.word_f(CmpecLawW::FCN), 31450.0));
  EXPECT_TRUE(near_rel(s.word_f(CmpecLawW::ECM), 3.44e7));  // 34 + 2/5 of the way to 35 GPa
  EXPECT_TRUE(near_rel(s.word_f(CmpecLawW::FTM), 3320.0));
  EXPECT_TRUE(near_rel(s.word_f(CmpecLawW::FT07), 2324.0));
  EXPECT_FLOAT_EQ(s.word_f(CmpecLawW::EXPN), 2.0f);
  EXPECT_TRUE(near_rel(s.word_f(CmpecLawW::EC2), 0.002));
  EXPECT_TRUE(near_rel(s.word_f(CmpecLawW::EU2), 0.0035));
  EXPECT_FLOAT_EQ(s.word_f(CmpecLawW::MFU), 1.5f);

  // High classes: C55 takes its own row.
  CmpecRec h = CmpecRec::defaults();
  h.set_i(CmpecLawW::GR, 55);
  CMPEC_GRADE(h);
  EXPECT_TRUE(near_rel(h.word_f(CmpecLawW::EC2), 0.0022));
  EXPECT_TRUE(near_rel(h.word_f(CmpecLawW::EU2), 0.0031));
  EXPECT_TRUE(near_rel(h.word_f(CmpecLawW::EXPN), 1.75));

  // Lightweight factors of RH=1500 after C45: eta1 0.80909, etaE 0.46488.
  CmpecRec lw = CmpecRec::defaults();
  lw.set_i(CmpecLawW::GR, 45);
  lw.set_f(CmpecLawW::ETA1, 0.4f + 0.6f * 1500.0f / 2200.0f);
  lw.set_f(CmpecLawW::ETAE, (1500.0f / 2200.0f) * (1500.0f / 2200.0f));
  CMPEC_GRADE(lw);
  EXPECT_TRUE(near_rel(lw.word_f(CmpecLawW::EU2), 0.00283182));
  EXPECT_TRUE(near_rel(lw.word_f(CmpecLawW::FTM), 3074.5455));
  EXPECT_TRUE(near_rel(lw.word_f(CmpecLawW::ECM), 1.6735537e7));
}

TEST(CmpecLaw, UlsBranchesAtHandCheckedPoints) {
  const CmpecRec s = c37();
  const double fcd = -31450.0 / 1.5;  // -20966.667
  struct Case {
    const char* what;
    float eps;
    double r0, r1, r2;
  } cases[] = {
      {"origin", 0.0f, 0.0, 2.0966667e7, 2.0966667e7},
      {"parabola", -0.001f, -15725.0, 1.0483333e7, 1.5725e7},
      // near the plateau the tangent is held at fcd/(-eps_cu2)
      {"parabola, floor", -0.0019f, -20914.25, 5990476.2, -20914.25 / -0.0019},
      {"plateau", -0.003f, fcd, fcd / -0.003, fcd / -0.003},
      {"beyond ultimate", -0.007f, 2.0 * fcd, 5990476.2, 5990476.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConcreteResult r = cmpec_law_law(s, LS_ULS, c.eps);
    EXPECT_TRUE(near_rel(r[0], c.r0, 2e-5));
    EXPECT_TRUE(near_rel(r[1], c.r1, 2e-5));
    EXPECT_TRUE(near_rel(r[2], c.r2, 2e-5));
    EXPECT_TRUE(near_rel(r[3], fcd));
    EXPECT_TRUE(near_rel(r[4], -0.0035));
    EXPECT_EQ(r[5], 0.0f);
  }
  // Continuous where the branches meet; the parabola's tangent is its derivative.
  for (float e : {-0.002f, -0.0035f}) {
    EXPECT_LE(std::fabs(cmpec_law_law(s, LS_ULS, e + 1e-7f)[0] - cmpec_law_law(s, LS_ULS, e - 1e-7f)[0]),
              1.1 * 2e-7 * 2.1e7);
  }
  for (double e = -0.0001; e > -0.0019; e -= 0.0001) {
    auto st = [&](double x) { return static_cast<double>(cmpec_law_law(s, 0, static_cast<float>(x))[0]); };
    EXPECT_TRUE(near_rel(cmpec_law_law(s, 0, static_cast<float>(e))[1], testing::central_diff(st, e, 2e-6),
                         2e-3));
  }
}

// Just below zero strain the parabola is nearly its initial line: stress fcd*(1 - (1 + e/ec2)^n)
// and secant stress/e, worked out in full precision (C37: n 2, ec2 0.002; C60: n 1.6,
// ec2 0.0023; C90: n 1.4, ec2 0.0026; FCN = 0.85*1000*fck).
TEST(CmpecLaw, SmallCompressiveStrainsKeepTheirDigits) {
  struct Case {
    int grade, ls;
    float eps;
    double r0, r2;
  } cases[] = {
      {37, LS_ULS, -1e-7f, -2.096614, 2.096614e7},   // fcd -31450/1.5
      {60, LS_ULS, -1e-7f, -2.365187, 2.365187e7},   // fcd -51000/1.5
      {60, LS_ULS, -1e-6f, -23.64909, 2.364909e7},
      {90, LS_ALS, -2e-7f, -6.865279, 3.432639e7},   // fcd -76500/1.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    CmpecRec s = CmpecRec::defaults();
    s.set_i(CmpecLawW::GR, c.grade);
    CMPEC_GRADE(s);
    ConcreteResult r = cmpec_law_law(s, c.ls, c.eps);
    EXPECT_TRUE(near_rel(r[0], c.r0, 2e-5));
    EXPECT_TRUE(near_rel(r[2], c.r2, 2e-5));
  }
}

TEST(CmpecLaw, FactorsTensionCrwAndSoftening) {
  const CmpecRec s = c37();
  // Code 0: factor 1 and a plateau with no tangent; codes 1-5: tangent = secant.
  ConcreteResult r = cmpec_law_law(s, 0, -0.003f);
  EXPECT_TRUE(near_rel(r[0], -31450.0));
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_TRUE(near_rel(cmpec_law_law(s, LS_ALS, -0.003f)[0], -31450.0 / 1.2));
  EXPECT_TRUE(near_rel(cmpec_law_law(s, LS_FLS, -0.003f)[0], -31450.0));  // no factor for FLS
  r = cmpec_law_law(s, LS_SLS, -0.003f);
  EXPECT_EQ(r[1], r[2]);

  // Tension under SLS: crack pressure, no stiffness, the SLS strength in word 3.
  r = cmpec_law_law(s, LS_SLS, 0.001f, 0.0f, 20.0f);
  EXPECT_EQ(r[0], -20.0f);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_EQ(r[5], 20.0f);
  EXPECT_TRUE(near_rel(r[3], -31450.0));
  EXPECT_TRUE(near_rel(r[4], -0.0035));

  // CRW: cracking strain 3320*0.4/3.44E7 = 3.8605E-5; words 3 and 4 stay 0.
  r = cmpec_law_law(s, LS_CRW, 3.8e-5f, 0.0f, 20.0f);
  EXPECT_TRUE(near_rel(r[0], 3.8e-5 * 3.44e7));
  EXPECT_EQ(r[3], 0.0f);
  EXPECT_EQ(r[4], 0.0f);
  r = cmpec_law_law(s, LS_CRW, 4.0e-5f, 0.0f, 20.0f);
  EXPECT_TRUE(near_rel(r[0], 1308.0));
  EXPECT_EQ(r[1], 1.0f);

  // Softening is active only with TSD below 1.
  EXPECT_TRUE(near_rel(cmpec_law_law(s, LS_ULS, -0.003f, 0.01f)[0], -31450.0 / 1.5));
  CmpecRec t = s;
  t.set_f(CmpecLawW::TSD, 0.4f);
  r = cmpec_law_law(t, LS_ULS, -0.003f, 0.01f);
  EXPECT_TRUE(near_rel(r[0], -11648.148));
  EXPECT_TRUE(near_rel(r[3], -11648.148));
}

TEST(CmpecLawD, CharacteristicCurve) {
  const CmpecRec s = c37();
  LawD d = cmpec_lawd(s, 0.0, 0.0);
  EXPECT_TRUE(near_rel(d.tangent, 2.0 * 31450.0 / 0.002));
  d = cmpec_lawd(s, -0.001, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -31450.0 * 0.75));
  EXPECT_TRUE(near_rel(d.tangent, 31450.0 * 2.0 * 0.5 / 0.002));
  d = cmpec_lawd(s, -0.003, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -31450.0));
  d = cmpec_lawd(s, -0.007, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -62900.0));
  EXPECT_TRUE(near_rel(d.tangent, 31450.0 / 0.0035));
  // Tension without cut-off: u = 1.5, -fc*(1 - 2.25).
  d = cmpec_lawd(s, 0.001, 0.0);
  EXPECT_TRUE(near_rel(d.stress, 31450.0 * 1.25));
}

TEST(CmpecBcc, StrengthDevelopment) {
  for (int code : {1, 2, 3}) EXPECT_FLOAT_EQ(CMPEC_BCC(28.0f, code), 1.0f);
  EXPECT_TRUE(near_rel(CMPEC_BCC(7.0f, 2), 0.7788008));
  EXPECT_TRUE(near_rel(CMPEC_BCC(7.0f, 1), std::exp(-0.38)));
  EXPECT_EQ(CMPEC_BCC(0.0f, 1), 0.0f);
  EXPECT_EQ(CMPEC_BCC(-3.0f, 1), 0.0f);
}

}  // namespace
}  // namespace ktr

// General-Method law against hand values on a B45 set: N 3.447059, K 1.395806,
// Ecn 2.9171237E7, pEp -0.00217301, uEp -0.0033, uSi -23765.09, ftc 2062.99.
#include <gtest/gtest.h>

#include "program/materials/cmpgm.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::near_rel;
using CmpgmLawW = CmpgmRec;

CmpgmRec grade_set(int gr, int fr) {
  CmpgmRec r = CmpgmRec::defaults();
  r.set_i(CmpgmLawW::GR, gr);
  r.set_i(CmpgmLawW::FR, fr);
  CMPGM_GRADE(r);
  return r;
}

ConcreteResult cmpgm_law_law(const CmpgmRec& s, int ls, float eps, float eps1 = 0.0f, float crack = 0.0f) {
  ConcreteResult r;
  r.fill(99.0f);
  cmpgm_law(s, ls, eps, eps1, 500.0f, crack, r);
  return r;
}

TEST(CmpgmGrade, B45BaseCurve) {
  const CmpgmRec s = grade_set(45, 0);
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::NPA), 3.4470589));
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::KPA), 1.3958064));
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::ECN), 2.9171237e7));
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::PSI), -45000.0f);
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::PEP), -0.00217301));
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::UEP), -0.0033f);
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::USI), -23765.087, 2e-5));
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::FTC), 2062.9919));
  EXPECT_TRUE(near_rel(s.word_f(CmpgmLawW::EPC), 7.0720069e-5));
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::EPT), 0.01f);
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::MFU), 1.4f);
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::MFA), 1.2f);
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::MFS), 1.0f);
  EXPECT_FLOAT_EQ(s.word_f(CmpgmLawW::AGS), 0.01f);
  EXPECT_FLOAT_EQ(grade_set(10, 0).word_f(CmpgmLawW::UEP), -0.0041f);
  EXPECT_TRUE(near_rel(grade_set(40, 0).word_f(CmpgmLawW::UEP), -0.0034));
  EXPECT_TRUE(near_rel(grade_set(20, 0).word_f(CmpgmLawW::UEP), -0.0038));
  EXPECT_TRUE(near_rel(grade_set(21, 0).word_f(CmpgmLawW::UEP), -0.00378));
  // The larger of the two grades counts.
  EXPECT_FLOAT_EQ(grade_set(0, 50).word_f(CmpgmLawW::PSI), -50000.0f);
}

TEST(CmpgmLaw, CompressionBranches) {
  const CmpgmRec s = grade_set(45, 0);
  struct Case {
    const char* what;
    float eps;
    double r0, r1, r2;
  } cases[] = {
      {"origin", 0.0f, 0.0, 2.9171237e7 / 1.4, 2.9171237e7 / 1.4},
      {"before peak", -0.001f, -20266.101, 1.8353407e7, 2.0266101e7},
      {"after peak", -0.003f, -21344.647, -1.5428715e7, 7114882.3},
      {"beyond ultimate", -0.004f, -20575.833, 5143958.2, 5143958.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConcreteResult r = cmpgm_law_law(s, LS_ULS, c.eps);
    EXPECT_TRUE(near_rel(r[0], c.r0, 3e-5));
    EXPECT_TRUE(near_rel(r[1], c.r1, 3e-5));
    EXPECT_TRUE(near_rel(r[2], c.r2, 3e-5));
    EXPECT_TRUE(near_rel(r[3], -45000.0 / 1.4));
    EXPECT_EQ(r[4], 0.0f);
    EXPECT_FLOAT_EQ(r[5], -0.0033f);
  }
  // The two branches meet at the peak: same stress, tangents near 0 on both sides.
  const float pep = s.word_f(CmpgmLawW::PEP);
  ConcreteResult a = cmpgm_law_law(s, LS_ULS, pep + 1e-7f), b = cmpgm_law_law(s, LS_ULS, pep - 1e-7f);
  EXPECT_TRUE(near_rel(a[0], -45000.0 / 1.4, 1e-4));
  EXPECT_TRUE(near_rel(b[0], -45000.0 / 1.4, 1e-4));
  // Before the peak the slope runs out to 0; after it the K-parameter gives a kink with the
  // slope (1 - K) f / (pEp gamma) = -5.8576E6.
  EXPECT_LT(std::fabs(a[1]), 2e5);
  EXPECT_TRUE(near_rel(b[1], (1.0 - 1.3958064) * -45000.0 / (-0.00217301 * 1.4), 1e-3));
  // At the ultimate strain the post-peak curve gives uSi, the line beyond starts there.
  EXPECT_TRUE(near_rel(cmpgm_law_law(s, LS_ULS, -0.0033f)[0], -23765.087 / 1.4, 5e-5));
  EXPECT_TRUE(near_rel(cmpgm_law_law(s, LS_ULS, -0.0033001f)[0], -23765.087 / 1.4, 5e-4));
  // Tangents are the derivatives on both curved branches.
  for (double e = -0.0002; e > -0.0032; e -= 0.0002) {
    if (std::fabs(e - pep) < 1e-5) continue;
    auto st = [&](double x) { return static_cast<double>(cmpgm_law_law(s, 0, static_cast<float>(x))[0]); };
    EXPECT_TRUE(near_rel(cmpgm_law_law(s, 0, static_cast<float>(e))[1], testing::central_diff(st, e, 2e-6),
                         3e-3))
        << e;
  }
}

TEST(CmpgmLaw, SofteningAndMaterialFactors) {
  const CmpgmRec s = grade_set(45, 0);
  const float base = cmpgm_law_law(s, LS_SLS, -0.001f)[0];
  EXPECT_TRUE(near_rel(base, -20266.101 * 1.4, 3e-5));
  EXPECT_EQ(cmpgm_law_law(s, LS_SLS, -0.001f, 0.0011f)[0], base);  // 1/(0.8+0.187) above 1
  EXPECT_TRUE(near_rel(cmpgm_law_law(s, LS_SLS, -0.001f, 0.002f)[0], base / 1.14));
  EXPECT_TRUE(near_rel(cmpgm_law_law(s, LS_SLS, -0.001f, 0.002f)[3], -45000.0 / 1.14));
  EXPECT_TRUE(near_rel(cmpgm_law_law(s, LS_ALS, -0.001f)[0], base / 1.2));
  EXPECT_TRUE(near_rel(cmpgm_law_law(s, LS_CRW, -0.001f)[0], base));
}

TEST(CmpgmLaw, TensionStiffeningAndFibrePlateau) {
  const CmpgmRec s = grade_set(45, 0);
  ConcreteResult r = cmpgm_law_law(s, LS_ULS, 5e-5f);
  EXPECT_TRUE(near_rel(r[0], 5e-5 * 2.9171237e7 / 1.4));
  EXPECT_TRUE(near_rel(r[3], 2062.9919 / 1.4));
  // c = 500, eps = 0.002: sqrt(1) = 1, stress ftc/2; tangent -250 ftc/4.
  r = cmpgm_law_law(s, LS_ULS, 0.002f);
  EXPECT_TRUE(near_rel(r[0], 736.78282));
  EXPECT_TRUE(near_rel(r[1], -92097.852));
  EXPECT_TRUE(near_rel(r[2], 736.78282 / 0.002));
  EXPECT_EQ(r[4], 0.0f);  // no crack spacing, no shear limit
  EXPECT_FLOAT_EQ(r[5], -0.0033f);
  // Tangent of the stiffening curve against differences, for another c as well.
  for (float c : {500.0f, 200.0f}) {
    auto st = [&](double x) {
      ConcreteResult q;
      cmpgm_law(s, 0, static_cast<float>(x), 0.0f, c, 0.0f, q);
      return static_cast<double>(q[0]);
    };
    ConcreteResult q;
    cmpgm_law(s, 0, 0.001f, 0.0f, c, 0.0f, q);
    EXPECT_TRUE(near_rel(q[1], testing::central_diff(st, 0.001, 1e-6), 2e-3)) << c;
  }
  // Shear limit on the crack with spacing 0.3 m: 180*sqrt(45)/(0.31 + 24*0.002*0.3/0.026).
  r = cmpgm_law_law(s, LS_ULS, 0.002f, 0.0f, 0.3f);
  EXPECT_TRUE(near_rel(r[4], 998.42241));

  // Fibre set (GR 0): plateau ftc up to ept, then the line through the origin.
  const CmpgmRec fib = grade_set(0, 45);
  const float epc = fib.word_f(CmpgmLawW::EPC);
  r = cmpgm_law_law(fib, LS_ULS, 2.0f * epc);
  EXPECT_TRUE(near_rel(r[0], 2062.9919 / 1.4));
  EXPECT_EQ(r[1], 0.0f);
  r = cmpgm_law_law(fib, LS_ULS, 0.02f);
  EXPECT_TRUE(near_rel(r[0], 2.0 * 2062.9919 / 1.4));
}

TEST(CmpgmSoft, AlwaysSoftensAndPassesThrough) {
  cmpgm_table().ini(4);
  cmpgm_table().append(grade_set(45, 0), 16);
  ConcreteResult r;
  // 1/(0.8 + 170*0.0005) = 1.13 > 1: no reduction; words 4 and 5 are 0 in compression.
  CMPGM_SOFT(1, LS_ULS, 7.0f, -0.001f, 0.0005f, 500.0f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -20266.101, 3e-5));
  EXPECT_EQ(r[5], 0.0f);
  CMPGM_SOFT(1, LS_ULS, 7.0f, -0.001f, 0.002f, 500.0f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -20266.101 / 1.14, 3e-5));
  // A compressive lateral strain leaves the strength as it is.
  CMPGM_SOFT(1, LS_ULS, 7.0f, -0.001f, -0.01f, 500.0f, 0.0f, r);
  EXPECT_TRUE(near_rel(r[0], -20266.101, 3e-5));
  // Cracked normal weight: the pass-through value in word 5.
  CMPGM_SOFT(1, LS_ULS, 7.0f, 0.002f, 0.0f, 500.0f, 0.3f, r);
  EXPECT_EQ(r[5], 7.0f);
  EXPECT_TRUE(near_rel(r[4], 998.42241));
  EXPECT_EQ(GM_SET_CUR().word_i(CmpgmLawW::GR), 45);
}

}  // namespace
}  // namespace ktr

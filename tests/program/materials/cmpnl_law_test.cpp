// Non-linear FE concrete against hand values on FCM=53000: eps_c1 2.39675E-3,
// eps_cu1 3.5E-3, Ecm 3.6283188E7, k 1.7228300, fcu 34134.16.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/run_exit.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpnl.h"
#include "program/materials/cmpns.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::near_rel;
using CmpnlLawW = CmpnlRec;

class CmpnlLaw : public ::testing::Test {
 protected:
  void SetUp() override {
    cmpnl_table().ini(4);
    cmpns_table().ini(4);
    set_D_COD(DCOD_NS3473);
    SECTION_CUR().set_f(SectionCurRecord::kThicknessCoef, 1.0f);
  }
  static CmpnlRec c53() {
    CmpnlRec r = CmpnlRec::defaults();
    cmpnl_from_fcm(r, 53000.0);
    return r;
  }
  int add(const CmpnlRec& r) {
    cmpnl_table().append(r, 4);
    return cmpnl_table().count();
  }
};

TEST_F(CmpnlLaw, CurveFromTheMeanStrength) {
  const CmpnlRec r = c53();
  EXPECT_TRUE(near_rel(r.word_f(CmpnlLawW::EC1), 0.00239675));
  EXPECT_TRUE(near_rel(r.word_f(CmpnlLawW::ECU1), 0.0035));
  EXPECT_TRUE(near_rel(r.word_f(CmpnlLawW::ECM), 3.6283188e7));
  EXPECT_TRUE(near_rel(r.word_f(CmpnlLawW::K), 1.7228300));
  EXPECT_TRUE(near_rel(r.word_f(CmpnlLawW::FCU), 34134.156));
  CmpnlRec h = CmpnlRec::defaults();
  // 2.8 + 27*((98 - 70)/100)^4 per mille on the curved part; 2.8 per mille above fcm 78.1.
  cmpnl_from_fcm(h, 70000.0);
  EXPECT_NEAR(h.word_f(CmpnlLawW::ECU1), 0.00296595712, 1e-9);
  cmpnl_from_fcm(h, 78100.0);
  EXPECT_NEAR(h.word_f(CmpnlLawW::ECU1), 0.00284234246, 1e-9);
  cmpnl_from_fcm(h, 88000.0);
  EXPECT_NEAR(h.word_f(CmpnlLawW::ECU1), 0.0028, 1e-9);
  cmpnl_from_fcm(h, 98000.0);
  EXPECT_TRUE(near_rel(h.word_f(CmpnlLawW::EC1), 0.0028));
  EXPECT_TRUE(near_rel(h.word_f(CmpnlLawW::ECU1), 0.0028));
}

TEST_F(CmpnlLaw, CompressionCurve) {
  const int n = add(c53());
  struct Case {
    double eps, s, t, c;
  } cases[] = {
      {-0.001, -32646.376, 2.6482602e7, 3.2646376e7},
      {-0.00239675, -53000.0, 0.0, 2.2113236e7},
      {-0.003, -47858.874, -1.7955267e7, 1.5952958e7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eps);
    LawD d = CMPNL_AST(n, 1, 1.0f, c.eps, 0.0);
    EXPECT_TRUE(near_rel(d.stress, c.s, 2e-5));
    EXPECT_NEAR(d.tangent, c.t, 2e-5 * 2.7e7);
    EXPECT_TRUE(near_rel(d.secant, c.c, 2e-5));
    auto st = [&](double x) { return CMPNL_AST(n, 1, 1.0f, x, 0.0).stress; };
    EXPECT_NEAR(d.tangent, testing::central_diff(st, c.eps, 1e-8), 1e-4 * 2.7e7);
  }
  // The ultimate strain is the end: stress there, nothing beyond.
  EXPECT_TRUE(near_rel(CMPNL_AST(n, 1, 1.0f, -0.0035, 0.0).stress, -34134.156, 2e-5));
  LawD beyond = CMPNL_AST(n, 1, 1.0f, -0.0036, 0.0);
  EXPECT_EQ(beyond.stress, 0.0);
  EXPECT_EQ(beyond.tangent, 0.0);
}

TEST_F(CmpnlLaw, LateralCompressionAndTransverseTension) {
  CmpnlRec r = c53();
  r.set_f(CmpnlLawW::CSF, 0.75f);
  r.set_f(CmpnlLawW::CSL, 1.15f);
  const int capped = add(r);
  // fc = max(Ecm*(-0.0005)*0.75 - 53000, -1.15*53000) = -60950.
  EXPECT_TRUE(near_rel(CMPNL_AST(capped, 1, 1.0f, -0.001, -0.0005).stress, -37543.332, 2e-5));
  // Without a cap the increase is not limited (not a strength of 0).
  r.set_f(CmpnlLawW::CSL, 0.0f);
  const int open = add(r);
  EXPECT_TRUE(near_rel(CMPNL_AST(open, 1, 1.0f, -0.001, -0.0005).stress, -41027.376, 2e-5));
  // eps2 = 0.005, TSP 100: factor 1/1.3 when TSD allows it; TSD 1.0 leaves fc.
  CmpnlRec t = c53();
  const int plain = add(t);
  EXPECT_TRUE(near_rel(CMPNL_AST(plain, 1, 1.0f, -0.001, 0.005).stress, -32646.376, 2e-5));
  t.set_f(CmpnlLawW::TSD, 0.4f);
  const int soft = add(t);
  EXPECT_TRUE(near_rel(CMPNL_AST(soft, 1, 1.0f, -0.001, 0.005).stress, -32646.376 / 1.3, 2e-5));
}

TEST_F(CmpnlLaw, TensionCurves) {
  CmpnlRec r = c53();
  const int bare = add(r);
  // Without FTA and FTM: cracks at 1 kPa and keeps 1 kPa.
  LawD d = CMPNL_AST(bare, 1, 1.0f, 0.0, 0.0);
  EXPECT_EQ(d.stress, 0.0);
  EXPECT_TRUE(near_rel(d.tangent, 3.6283188e7));
  d = CMPNL_AST(bare, 1, 1.0f, 0.01, 0.0);
  EXPECT_EQ(d.stress, 1.0);
  EXPECT_TRUE(near_rel(d.secant, 100.0));
  r.set_f(CmpnlLawW::FTM, 3800.0f);
  const int ftm = add(r);
  const double ecr = 3800.0 / 3.6283188e7;
  d = CMPNL_AST(ftm, 1, 1.0f, 0.5 * ecr, 0.0);
  EXPECT_TRUE(near_rel(d.stress, 1900.0));
  d = CMPNL_AST(ftm, 1, 1.0f, 2.0 * ecr, 0.0);
  EXPECT_TRUE(near_rel(d.stress, 1397.9419));  // 3800/e
  EXPECT_TRUE(near_rel(d.tangent, 1397.9419 / (2.0 * ecr)));
  // Zone 1 softens from the cracking stress on without a jump; zone 2 drops to ft/2.
  EXPECT_TRUE(near_rel(CMPNL_AST(ftm, 1, 1.0f, ecr * (1.0 + 1e-9), 0.0).stress, 3800.0, 1e-6));
  EXPECT_TRUE(near_rel(CMPNL_AST(ftm, 1, 1.0f, ecr * (1.0 - 1e-9), 0.0).stress, 3800.0, 1e-6));
  EXPECT_TRUE(near_rel(CMPNL_AST(ftm, 2, 1.0f, 0.002, 0.0).stress, 1900.0));
  EXPECT_EQ(CMPNL_AST(ftm, 2, 1.0f, 0.0025, 0.0).stress, 0.0);
  // The tension factor scales FTM (thickness coefficient 0.65).
  EXPECT_TRUE(near_rel(CMPNL_AST(ftm, 2, 0.65f, 0.002, 0.0).stress, 0.65 * 1900.0, 1e-6));
  r.set_f(CmpnlLawW::FTM, -1.0f);
  r.set_f(CmpnlLawW::FTA, 2000.0f);
  const int fta = add(r);
  EXPECT_TRUE(near_rel(CMPNL_AST(fta, 1, 1.0f, 0.01, 0.0).stress, 2000.0));
  // FTM = 0 cracks at once and carries nothing.
  r.set_f(CmpnlLawW::FTM, 0.0f);
  const int zero = add(r);
  d = CMPNL_AST(zero, 1, 1.0f, 0.001, 0.0);
  EXPECT_EQ(d.stress, 0.0);
  EXPECT_TRUE(std::isfinite(d.tangent));
}

TEST_F(CmpnlLaw, DesignCodeCurveAndErrors) {
  CmpnlRec r = CmpnlRec::defaults();
  r.set_i(CmpnlLawW::CCC, 1);
  const int n = add(r);
  plat::ExitTrap trap;
  // No CMPNS set at the same position: a clear stop, not a read past the table.
  EXPECT_THROW(CMPNL_AST(n, 1, 1.0f, -0.001, 0.0), plat::RunEnded);
  EXPECT_NE(materials_last_stop().at(1).find("no CMPNS set No. 1"), std::string::npos);
  CmpnsRec b = CmpnsRec::defaults();
  b.set_i(CmpnsRec::GR, 45);
  b.set_i(CmpnsRec::LAW, 1);
  CMPNS_GRADE(b);
  cmpns_table().append(b, 4);
  LawD d = CMPNL_AST(n, 1, 1.0f, -0.003, 0.0);
  EXPECT_TRUE(near_rel(d.stress, -34300.0));
  // Ecm 0: the modulus of the design-code set in tension.
  d = CMPNL_AST(n, 1, 1.0f, 0.0, 0.0);
  EXPECT_TRUE(near_rel(d.tangent, b.word_f(CmpnsRec::ECN)));
  // Another design code: modulus 3E7, no compression.
  set_D_COD(DCOD_GM);
  EXPECT_TRUE(near_rel(CMPNL_AST(n, 1, 1.0f, 0.0, 0.0).tangent, 3.0e7));
  EXPECT_EQ(CMPNL_AST(n, 1, 1.0f, -0.001, 0.0).stress, 0.0);
  // EC2: an EC2 set given without its class has no modulus; with FTM=0 the tension branch
  // would give 0/0 at a strain of 0. The run stops instead.
  set_D_COD(DCOD_EC2);
  CmpecRec ec = CmpecRec::defaults();
  ec.set_f(CmpecRec::FCK, 45.0f);
  ec.set_f(CmpecRec::FCN, 38250.0f);
  cmpec_table().ini(4);
  cmpec_table().append(ec, 4);
  CmpnlRec z0 = CmpnlRec::defaults();
  z0.set_i(CmpnlLawW::CCC, 1);
  z0.set_f(CmpnlLawW::FTM, 0.0f);
  cmpnl_table().set(n) = z0;
  EXPECT_THROW(CMPNL_AST(n, 1, 1.0f, 0.0, 0.0), plat::RunEnded);
  EXPECT_EQ(materials_last_stop().at(1),
            "    CMPNL set No. 1 takes the modulus of CMPEC set No. 1, which has none (no GR= given)");
  cmpec_table().ini(4);
  set_D_COD(DCOD_GM);
  // A zone other than 1 and 2 beyond cracking.
  r = c53();
  r.set_f(CmpnlLawW::FTM, 3800.0f);
  const int z = add(r);
  EXPECT_THROW(CMPNL_AST(z, 3, 1.0f, 0.01, 0.0), plat::RunEnded);
  EXPECT_EQ(materials_last_stop().at(1), "    input variabel ZON is out of range");
  cmpnl_table().ini(4);
  EXPECT_THROW(CMPNL_AST(1, 1, 1.0f, 0.0, 0.0), plat::RunEnded);
  EXPECT_EQ(materials_last_stop().at(1),
            "    non-linear analysis is wanted but no CMPNL data is given");
}

TEST_F(CmpnlLaw, SolidMaterialMatrixAndStresses) {
  CmpnlRec r = c53();
  r.set_f(CmpnlLawW::FTM, 3800.0f);
  const int n = add(r);
  // Pure out-of-plane strains.
  Vec6 eps{0, 0, 0.0001, 0, 0.001, 0.002}, sig{};
  CMPNL_STR(n, 1, eps, sig);
  EXPECT_EQ(sig[0], 0.0);
  EXPECT_EQ(sig[1], 0.0);
  EXPECT_TRUE(near_rel(sig[2], 3000.0));
  EXPECT_TRUE(near_rel(sig[4], 15000.0));
  EXPECT_TRUE(near_rel(sig[5], 30000.0));
  // Uniaxial compression along x: principal strains -0.001 and 0.
  eps = {-0.001, 0, 0, 0, 0, 0};
  CMPNL_STR(n, 1, eps, sig);
  EXPECT_TRUE(near_rel(sig[0], -32646.376, 2e-5));
  EXPECT_NEAR(sig[1], 0.0, 1e-9);
  // The same state rotated by 45 degrees: exx = eyy = -0.0005, gxy = -0.001.
  eps = {-0.0005, -0.0005, 0, -0.001, 0, 0};
  CMPNL_STR(n, 1, eps, sig);
  EXPECT_TRUE(near_rel(sig[0], -32646.376 / 2.0, 2e-5));
  EXPECT_TRUE(near_rel(sig[1], -32646.376 / 2.0, 2e-5));
  EXPECT_TRUE(near_rel(sig[3], -32646.376 / 2.0, 2e-5));

  // Tangent matrix: symmetric; for an unrotated state D11 = E1 and D22 = E2; and it maps a
  // small strain change to the change of the stresses (checked by differences).
  eps = {-0.0012, -0.0003, 0, 0.0004, 0, 0};
  Mat6 d{};
  CMPNL_STF(n, 1, 1, eps, d);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(d[i][j], d[j][i]);
  EXPECT_EQ(d[2][2], 3.0e7);
  EXPECT_EQ(d[4][4], 1.5e7);
  // Secant matrix times the strain gives the stress (rotating secant frame).
  CMPNL_STF(n, 2, 1, eps, d);
  CMPNL_STR(n, 1, eps, sig);
  for (int i : {0, 1, 3}) {
    double s = d[i][0] * eps[0] + d[i][1] * eps[1] + d[i][3] * eps[3];
    EXPECT_TRUE(near_rel(s, sig[i], 0.25)) << i;  // same order of magnitude: a rotated secant
  }
  // Equal principal strains: G = (E1 + E2)/2, no coupling to shear.
  eps = {-0.001, -0.001, 0, 0, 0, 0};
  CMPNL_STF(n, 1, 1, eps, d);
  EXPECT_TRUE(near_rel(d[3][3], 2.6482602e7, 2e-5));
  // Both moduli 0 (beyond the ultimate strain): the matrix of E1 = E2 = 1.
  eps = {-0.01, -0.01, 0, 0, 0, 0};
  CMPNL_STF(n, 1, 1, eps, d);
  EXPECT_EQ(d[0][0], 1.0);
  EXPECT_EQ(d[1][1], 1.0);
  // Thermal-type stresses: eps0 times the tangents.
  eps = {0.0, 0.0, 0, 0, 0, 0};
  CMPNL_STT(n, 1, -1e-4f, eps, sig);
  EXPECT_TRUE(near_rel(sig[0], -1e-4 * 3.6283188e7, 1e-6));
  EXPECT_EQ(sig[3], 0.0);
}

TEST_F(CmpnlLaw, TangentMatrixIsTheDerivativeOfTheStresses) {
  CmpnlRec r = c53();
  r.set_f(CmpnlLawW::FTM, 3800.0f);
  const int n = add(r);
  // A compressive state away from branch ends: both principal strains negative and distinct.
  const Vec6 eps{-0.0011, -0.0004, 0, 0.0003, 0, 0};
  Mat6 d{};
  CMPNL_STF(n, 1, 1, eps, d);
  // The rotating frame's tangent: check the normal-normal terms against differences.
  for (int j : {0, 1}) {
    Vec6 a = eps, b = eps;
    a[j] += 1e-8;
    b[j] -= 1e-8;
    Vec6 sa{}, sb{};
    CMPNL_STR(n, 1, a, sa);
    CMPNL_STR(n, 1, b, sb);
    for (int i : {0, 1}) EXPECT_NEAR(d[i][j], (sa[i] - sb[i]) / 2e-8, 2e-3 * 2.7e7) << i << j;
  }
}

TEST_F(CmpnlLaw, NoNanOverAllowedStrengths) {
  for (double f = 20000.0; f <= 98000.0; f += 2000.0) {
    CmpnlRec r = CmpnlRec::defaults();
    cmpnl_from_fcm(r, f);
    const int n = add(r);
    for (double e = -0.012; e <= 0.012; e += 0.00037)
      for (double e2 : {-0.003, 0.0, 0.004}) {
        LawD d = CMPNL_AST(n, 1, 1.0f, e, e2);
        ASSERT_TRUE(std::isfinite(d.stress) && std::isfinite(d.tangent) && std::isfinite(d.secant))
            << f << " " << e;
      }
    cmpnl_table().ini(4);
  }
}

}  // namespace
}  // namespace ktr

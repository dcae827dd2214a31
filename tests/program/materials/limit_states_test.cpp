// Every limit-state code (0, 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS, 6 and a negative code) of the
// design laws at one compressive strain, with the stress and design strength worked out by
// hand from each law's factors and diagram.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "tests/program/materials/law_checks.h"

namespace ktr {
namespace {

using testing::near_rel;

struct Want {
  int ls;
  double stress;  // word 0
  double w3;      // word 3
  double w4;      // word 4
};

void expect_codes(const std::function<ConcreteResult(int)>& law, const std::vector<Want>& want) {
  for (const Want& w : want) {
    const ConcreteResult r = law(w.ls);
    SCOPED_TRACE(w.ls);
    EXPECT_TRUE(near_rel(r[0], w.stress, 1e-5));
    EXPECT_TRUE(near_rel(r[3], w.w3, 1e-5));
    EXPECT_TRUE(near_rel(r[4], w.w4, 1e-5));
    EXPECT_TRUE(testing::all_finite(r));
  }
}

TEST(EveryLimitState, Ec2ParabolaAtHalfTheStrainLimit) {
  // C37: FCN 31450, eps_c2 0.002, n 2; at -0.001 u = 0.5, sigma = 0.75 fcd.
  CmpecRec s = CmpecRec::defaults();
  s.set_i(CmpecRec::GR, 37);
  CMPEC_GRADE(s);
  auto law = [&](int ls) {
    ConcreteResult r;
    cmpec_law(s, ls, 0.0f, -0.001f, 0.0f, 0.4f, r);
    return r;
  };
  const double f = 31450.0, eu = -0.0035;
  expect_codes(law, {{0, -0.75 * f, -f, eu},
                     {1, -0.75 * f / 1.5, -f / 1.5, eu},
                     {2, -0.75 * f / 1.2, -f / 1.2, eu},
                     {3, -0.75 * f, -f, eu},
                     {4, -0.75 * f, -f, eu},
                     {5, -0.75 * f, -f, eu},  // no material factor for FLS
                     {6, -0.75 * f, -f, eu},
                     {-1, -0.75 * f, -f, eu}});
  // On the plateau the tangent is the secant for codes above 0 and 0 for code 0.
  ConcreteResult r;
  cmpec_law(s, 0, 0.0f, -0.003f, 0.0f, 0.4f, r);
  EXPECT_EQ(r[1], 0.0f);
  cmpec_law(s, 5, 0.0f, -0.003f, 0.0f, 0.4f, r);
  EXPECT_TRUE(near_rel(r[1], -f / -0.003));
}

TEST(EveryLimitState, GeneralMethodBaseCurve) {
  // B45 before the peak at -0.001: sigma = N f r/(N - 1 + r^N) = -28372.541 (pEp -0.0021730);
  // words 0 to 3 divided by Mfu 1.4, Mfa 1.2 or Mfs 1.0; word 5 the ultimate strain.
  CmpgmRec s = CmpgmRec::defaults();
  s.set_i(CmpgmRec::GR, 45);
  CMPGM_GRADE(s);
  auto law = [&](int ls) {
    ConcreteResult r;
    cmpgm_law(s, ls, -0.001f, 0.0f, 500.0f, 0.0f, r);
    return r;
  };
  const double sg = -28372.541, f = -45000.0;
  expect_codes(law, {{0, sg, f, 0.0},
                     {1, sg / 1.4, f / 1.4, 0.0},
                     {2, sg / 1.2, f / 1.2, 0.0},
                     {3, sg, f, 0.0},
                     {4, sg, f, 0.0},
                     {5, sg, f, 0.0},
                     {6, sg, f, 0.0},
                     {-1, sg, f, 0.0}});
  for (int ls : {0, 1, 5, 6}) EXPECT_FLOAT_EQ(law(ls)[5], -0.0033f);
}

TEST(EveryLimitState, QvrNormalWeightLinearPart) {
  // C45 at -0.0005, above Ep6: sigma = alpha ECN eps / gamma, ECN 3.4545098E7, FCN 41600.
  CmposRec s = CmposRec::defaults();
  s.set_i(CmposRec::LAW, 1);
  s.set_i(CmposRec::GR, 45);
  CMPOS_GRADE(s);
  auto law = [&](int ls) {
    ConcreteResult r;
    cmpos_law(s, ls, 0.0f, -0.0005f, 0.0f, 0.4f, r);
    return r;
  };
  const double ae = 0.85 * 3.4545098e7 * -0.0005, f = 41600.0, eu = -0.0035;
  expect_codes(law, {{1, ae / 1.5, -0.85 * f / 1.5, eu},
                     {2, ae / 1.3, -0.85 * f / 1.3, eu},
                     {3, ae, -0.85 * f, eu},
                     {4, ae, -0.85 * f, eu},
                     // FLS: 0.8 AC2 ECN eps / MFF; code 0 and below: AC2 and MFF on the curve.
                     {5, 0.8 * 3.4545098e7 * -0.0005 / 1.5, -f / 1.5, eu},
                     {0, 3.4545098e7 * -0.0005 / 1.5, -f / 1.5, eu},
                     {-1, 3.4545098e7 * -0.0005 / 1.5, -f / 1.5, eu},
                     {6, 0.0, 0.0, eu}});
}

TEST(EveryLimitState, QvrLightweightFigure63) {
  // LC40 at density 1800 on Figure 6-3: FCN 31535.455, EPO -0.0020492 (from GR=C40),
  // ECN = FCN/0.0020492 = 1.5389154E7; at -0.001: sigma = -0.85 FCN eps/(gamma EPO)
  // = -13080.781/gamma.
  CmposRec s = CmposRec::defaults();
  s.set_i(CmposRec::LAW, 1);
  s.set_i(CmposRec::GR, 40);
  CMPOS_GRADE(s);
  s.set_i(CmposRec::LAW, 2);
  s.set_i(CmposRec::DIAG, 2);
  s.set_f(CmposRec::RHO, 1800.0f / 2200.0f);
  CMPOS_LWGRADE(s);
  EXPECT_TRUE(near_rel(s.word_f(CmposRec::ECN), 1.5389154e7, 1e-5));
  auto law = [&](int ls) {
    ConcreteResult r;
    cmpos_lawlw(s, ls, 0.0f, -0.001f, 0.0f, 0.4f, 1.0f, 0.3f, r);
    return r;
  };
  const double b = -13080.781, sp = -0.85 * 31535.455, eu = -0.0035;
  expect_codes(law, {{1, b / 1.5, sp / 1.5, eu},
                     {2, b / 1.3, sp / 1.3, eu},
                     {3, b, sp, eu},
                     {4, b, sp, eu},
                     {0, b / 1.5, sp / 1.5, eu},
                     {-1, b / 1.5, sp / 1.5, eu},
                     {5, 0.8 * 1.5389154e7 * -0.001 / 1.5, 0.0, eu},  // word 3 stays 0
                     {6, 0.0, 0.0, eu}});
}

TEST(EveryLimitState, Ns3473LightweightFigure4) {
  // LB45 at density 1500 (effective grade 44.163): FCN 33714.256, EPO -0.002, EPU
  // -0.00255341; at -0.001 sigma = -FCN/2/gamma.
  CmpnsRec s = CmpnsRec::defaults();
  s.set_i(CmpnsRec::GR, 45);
  s.set_i(CmpnsRec::LAW, 1);
  CMPNS_GRADE(s);
  s.set_i(CmpnsRec::LAW, 2);
  s.set_f(CmpnsRec::RH, 1500.0f / 2200.0f);
  CMPNS_LWGRADE(s);
  auto law = [&](int ls) {
    ConcreteResult r;
    cmpns_lawlw(s, ls, 0.0f, -0.001f, 0.0f, 0.4f, 0.0f, r);
    return r;
  };
  const double fc = 33714.256, eu = -0.00255341;
  expect_codes(law, {{0, -fc / 2, -fc, eu},
                     {1, -fc / 2 / 1.4, -fc / 1.4, eu},
                     {2, -fc / 2 / 1.2, -fc / 1.2, eu},
                     {3, -fc / 2, -fc, eu},  // the diagram with MFS 1.0
                     {-1, -fc / 2 / 1.4, -fc / 1.4, eu},
                     {6, 0.0, 0.0, eu}});
}

// The crack-width branches over every grade, with the crack-width factors passed in: the
// results are numbers on both sides of cracking and in compression.
TEST(EveryLimitState, CrackWidthBranchesGiveNumbers) {
  const float strains[] = {0.01f, 1e-4f, 4e-5f, 2e-6f, 0.0f, -1e-4f, -0.002f, -0.005f};
  auto finite = [](const ConcreteResult& r, const char* what, int g, float e) {
    EXPECT_TRUE(testing::all_finite(r)) << what << " grade " << g << " eps " << e;
  };
  ConcreteResult r;
  for (int g = 10; g <= 95; g += 5) {
    CmpnsRec ns = CmpnsRec::defaults();
    ns.set_i(CmpnsRec::GR, g);
    ns.set_i(CmpnsRec::LAW, 1);
    CMPNS_GRADE(ns);
    CmpnsRec lw = ns;
    lw.set_i(CmpnsRec::LAW, 2);
    lw.set_f(CmpnsRec::RH, 1200.0f / 2200.0f);
    CMPNS_LWGRADE(lw);
    for (float e : strains) {
      cmpns_law(ns, LS_CRW, 5.0f, e, 0.0f, 0.4f, 0.5f, r);
      finite(r, "CMPNS", g, e);
      cmpns_lawlw(lw, LS_CRW, 5.0f, e, 0.0f, 0.4f, 0.5f, r);
      finite(r, "CMPNS light", g, e);
    }
  }
  for (int g = 12; g <= 90; g += 6) {
    CmpecRec ec = CmpecRec::defaults();
    ec.set_i(CmpecRec::GR, g);
    CMPEC_GRADE(ec);
    for (float e : strains) {
      cmpec_law(ec, LS_CRW, 5.0f, e, 0.0f, 0.4f, r);
      finite(r, "CMPEC", g, e);
    }
  }
  for (int g = 30; g <= 80; g += 5) {
    CmposRec os = CmposRec::defaults();
    os.set_i(CmposRec::LAW, 1);
    os.set_i(CmposRec::GR, g);
    CMPOS_GRADE(os);
    for (int diag : {1, 2}) {
      CmposRec lw = os;
      lw.set_i(CmposRec::LAW, 2);
      lw.set_i(CmposRec::DIAG, diag);
      lw.set_f(CmposRec::RHO, 1200.0f / 2200.0f);
      CMPOS_LWGRADE(lw);
      for (float e : strains) {
        cmpos_law(os, LS_CRW, 5.0f, e, 0.0f, 0.4f, r);
        finite(r, "CMPOS", g, e);
        cmpos_lawlw(lw, LS_CRW, 5.0f, e, 0.003f, 0.4f, 1.3f, 0.6f, r);
        finite(r, "CMPOS light", g, e);
      }
    }
  }
}

}  // namespace
}  // namespace ktr

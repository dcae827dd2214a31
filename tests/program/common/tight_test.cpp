// The tightness checks by hand: the required compression-zone depth per code and by the user's
// TZ=, the compressed thickness of COMP_DEPTH and its utilization (cracked through: CZ), and the
// membrane-stress check of the larger principal membrane force.
#include <gtest/gtest.h>

#include <string>

#include <cmath>

#include "program/common/tight.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpns.h"
#include "program/common/rlay_sec.h"
#include "tests/program/checks/checks_fixture.h"
#include "program/checks/tight_checks.h"

namespace ktr {
namespace {

using checktest::statement;

class Tight : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    statement("TIGHT INI");
    section(h, {});
    cases({{LS_CRW}});
  }
  void TearDown() override {
    statement("TIGHT INI");
    Section::TearDown();
  }
  void strains(const std::vector<float>& e) {
    for (std::size_t j = 0; j < e.size(); ++j) dres::set_f(dres(1), dres::kStrains + static_cast<int>(j), e[j]);
    design_case_current(1);
  }
  // The set of `set`, the only one, as TIGHT_RET gives it.
  static TightValues only_set(const char* set) {
    statement("TIGHT INI");
    statement(set);
    TightValues t{};
    TIGHT_RET(1, t);
    return t;
  }
  // TIGHT_CW of design case 1 with the set of `set`, after the water pressures and heads of
  // its faces (p1, head1, p2, head2) and its section strains.
  std::array<float, 6> cw(const char* set, const std::array<float, 4>& water, const std::vector<float>& e) {
    for (int j = 0; j < 4; ++j) dres::set_f(dres(1), dres::kWater + j, water[static_cast<std::size_t>(j)]);
    strains(e);
    std::array<float, 6> out{};
    TIGHT_CW(1, only_set(set), out);
    return out;
  }
  std::array<float, 4> cz(const char* set) {
    std::array<float, 4> out{};
    TIGHT_CZ(1, only_set(set), out);
    return out;
  }
  const float h = 0.4f;
};

TEST_F(Tight, CompressionZoneDepth) {
  struct Case {
    const char* what;
    DesignCode code;
    const char* set;
    std::vector<float> e;
    std::array<float, 4> want;   // compressed thickness, required depth, face, utilization
  } cases[] = {
      // NS3473 default min(0.25 h, 0.1) = 0.1; half the section compressed at face 2.
      {"NS3473 bending", DCOD_NS3473, "TIGHT ID=1", {0, 0, 0, 0.01f, 0, 0}, {0.2f, 0.1f, 2, 0.5f}},
      {"NS3473 all compressed", DCOD_NS3473, "TIGHT ID=1", {-0.001f, -0.001f, 0, 0, 0, 0}, {0.4f, 0.1f, 0, 0.25f}},
      {"cracked through: CZ", DCOD_NS3473, "TIGHT ID=1 CZ=50", {0.001f, 0.001f, 0, 0, 0, 0}, {0, 0.1f, 0, 50}},
      // TZ=0.05,0.2: NS3473 and EC2 take min(0.05, 0.08), QVR-ST-C502 max.
      {"NS3473 TZ", DCOD_NS3473, "TIGHT ID=1 TZ=0.05,0.2", {0, 0, 0, -0.01f, 0, 0}, {0.2f, 0.05f, 1, 0.25f}},
      {"EC2 default", DCOD_EC2, "TIGHT ID=1", {0, 0, 0, 0.01f, 0, 0}, {0.2f, 0.05f, 2, 0.25f}},
      {"QVR TZ", DCOD_QVR, "TIGHT ID=1 TZ=0.05,0.2", {0, 0, 0, 0.01f, 0, 0}, {0.2f, 0.08f, 2, 0.4f}},
      // QVR-ST-C502 default with equal heads: max(0.25 h, 0.1) = 0.1.
      {"QVR default", DCOD_QVR, "TIGHT ID=1", {0, 0, 0, 0.01f, 0, 0}, {0.2f, 0.1f, 2, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_D_COD(c.code);
    strains(c.e);
    const std::array<float, 4> r = cz(c.set);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[static_cast<std::size_t>(k)], c.want[static_cast<std::size_t>(k)], 1e-5) << k;
  }
  set_D_COD(DCOD_NS3473);
}

// The compressed depth of the mechanical strains: e1 = 0.0005 - 0.01 x3, e2 = 0 on h = 0.40 is
// compressed (major strain 0 or less) from x3 = 0.05 to face 2: x = 0.15 by hand, face 2, UR =
// 0.1 / 0.15 = 0.667 (NS3473 default min(0.25 h, 0.1)). A case with a uniform temperature
// change (DTL=, coefficient 1.0E-5) stores the total strains, the free 30 x 1.0E-5 = 3.0E-4 in
// both directions added: cooling by 30 made the total strains compressed from x3 = 0.02 (x =
// 0.18), heating by 30 left no slice compressed (cracked through, CZ). Neither makes a stress:
// each gives the row of the case without it, also where the free strain held in the stored
// strains (3.0E-4f) and the profile's (30 x 1.0E-5f) round apart.
TEST_F(Tight, CompressionZoneOfTheMechanicalStrains) {
  struct Case {
    const char* templ;  // nullptr: no profile
    float free;
  } table[] = {{nullptr, 0.0f}, {"TEMPL ID=4 TP=-30,-30", -3.0e-4f}, {"TEMPL ID=4 TP=30,30", 3.0e-4f}};
  for (const Case& k : table) {
    SCOPED_TRACE(k.templ ? k.templ : "none");
    statement("TEMPL INI");
    if (k.templ) statement(k.templ);
    cases({{LS_CRW, -1, k.templ ? 4 : 0}});
    strains({0.0005f + k.free, k.free, 0, 0.01f, 0, 0});
    const std::array<float, 4> r = cz("TIGHT ID=1");
    const std::array<float, 4> want = {0.15f, 0.1f, 2, 0.1f / 0.15f};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(r[static_cast<std::size_t>(j)], want[static_cast<std::size_t>(j)], 1e-5) << j;
  }
  statement("TEMPL INI");
}

// A slice, and a face, is compressed while its major mechanical strain does not pass 1.0E-6,
// with or without a profile: the section of CompressionZoneOfTheMechanicalStrains keeps its
// 0.15 m (0.0005 - 0.01 x3 <= 1.0E-6 from x3 = 0.0499, still the 150 slice centres from 0.0505)
// under a transverse strain of either sign up to 1.0E-6 (1.0E-9 is N2 = 0.01 kN/m on a bending
// section, which made it cracked through), and the whole depth stays compressed with eps2 up to
// it; a transverse strain of 2.0E-6 opens every slice (cracked through, CZ = 50).
TEST_F(Tight, CompressionZoneCountsAStrainUpTo1E6AsCompressed) {
  struct Profile {
    const char* templ;
    float free;
  } const profiles[] = {{nullptr, 0.0f}, {"TEMPL ID=4 TP=0,0", 0.0f}, {"TEMPL ID=4 TP=-30,-30", -3.0e-4f}};
  const float bending = 0.1f / 0.15f;
  struct Case {
    float eps1, eps2, kap1;
    std::array<float, 4> want;
  } const table[] = {
      {0.0005f, 0.0f, 0.01f, {0.15f, 0.1f, 2, bending}},    {0.0005f, 1.0e-9f, 0.01f, {0.15f, 0.1f, 2, bending}},
      {0.0005f, -1.0e-9f, 0.01f, {0.15f, 0.1f, 2, bending}}, {0.0005f, 5.0e-7f, 0.01f, {0.15f, 0.1f, 2, bending}},
      {0.0005f, 9.0e-7f, 0.01f, {0.15f, 0.1f, 2, bending}},  {0.0005f, -5.0e-7f, 0.01f, {0.15f, 0.1f, 2, bending}},
      {-0.001f, 5.0e-7f, 0.0f, {0.4f, 0.1f, 0, 0.25f}},      {0.0005f, 2.0e-6f, 0.01f, {0.0f, 0.1f, 0, 50.0f}},
  };
  for (const Profile& p : profiles) {
    statement("TEMPL INI");
    if (p.templ) statement(p.templ);
    cases({{LS_CRW, -1, p.templ ? 4 : 0}});
    for (const Case& c : table) {
      SCOPED_TRACE(std::string(p.templ ? p.templ : "none") + " eps2 " + std::to_string(c.eps2) + " eps1 " +
                   std::to_string(c.eps1));
      strains({c.eps1 + p.free, c.eps2 + p.free, 0, c.kap1, 0, 0});
      const std::array<float, 4> r = cz("TIGHT ID=1 CZ=50");
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(r[static_cast<std::size_t>(j)], c.want[static_cast<std::size_t>(j)], 1e-5) << j;
    }
  }
  statement("TEMPL INI");
}

TEST_F(Tight, MembraneStress) {
  forces(1, {100, 50, 0, 0, 0, 0, 0, 0});
  strains({0, 0, 0, 0, 0, 0});
  statement("TIGHT ID=1 MS=-500");
  TightValues t{};
  TIGHT_RET(1, t);
  std::array<float, 5> out{};
  TIGHT_MS(1, t, out);
  // N = 100 kN/m, N / h = 250 kPa, 750 above the allowed -500: 1 + 0.0005 x 750.
  const std::array<float, 5> want = {100, 250, -500, 750, 1.375f};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(out[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 1e-3) << k;
  // Without MS= the check is not made.
  statement("TIGHT INI");
  statement("TIGHT ID=1");
  TIGHT_RET(1, t);
  out.fill(9.0f);
  TIGHT_MS(1, t, out);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

// TIGHT_CW with NS3473 by hand: uniform tension eps1 = 1.0E-3 (N1 = 1000 kN/m) on h = 0.40,
// bars A = 1.0E-3 at -/+0.15, bond u = 0.25, cover 0.07 (CRWNS C1 = 0.05): both faces cracked
// through with the spacing min(2 h, FK (c + h_ef / u)) = min(0.8, 1.7 * 0.57) = 0.8 and
// w = (eps - ets) * 0.8, ets = 0.4 FTK / ECK; mode "CRAC" (no WE=) reduces it by 0.05 / 0.07,
// mode "TIGH" (WE=) keeps it. TIGHT_CZ's required depth 0.1 is not below min(0.2 h, 0.05): v =
// 0. Limit from the head of the face with the larger pressure, hf = head / h and the default
// WC=5,0.0002,35,0.00005: hf = 2.5 -> 0.2 mm; hf = 50 -> 0.05 mm; hf = 20 -> ((35 - 20) 0.2 +
// (20 - 5) 0.05) / 30 = 0.125 mm. w1 = w2: face 1 governs; with WE= weq = (2 w^4 / 2 w)^(1/3)
// = w and the utilization is weq / limit.
TEST_F(Tight, CrackWidthByHand) {
  statement("CRWNS INI");
  statement("CRWNS");
  section(h, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  for (RlayRec& r : RLAY_SEC().rec) {
    r.set_f(RlayRec::kCover, 0.07f);
    r.set_f(RlayRec::kBond, 0.25f);
  }
  cases({{LS_CRW}});
  const CmpnsRec& c = cmpns_table().set(1);
  const double ets = 0.4 * c.word_f(CmpnsRec::FTK) / c.word_f(CmpnsRec::ECK);
  const double w = 1000.0 * (1.0e-3 - ets) * 0.8;
  struct Case {
    const char* set;
    float p1, head1, p2, head2;
    double w, limit;
  } table[] = {
      {"TIGHT ID=1", 10, 1.0f, 0, 0, w * 0.05 / 0.07, 0.2},
      {"TIGHT ID=1 WE=", 10, 1.0f, 0, 0, w, 0.2},
      {"TIGHT ID=1", 10, 1.0f, 20, 20.0f, w * 0.05 / 0.07, 0.05},
      {"TIGHT ID=1", 30, 8.0f, 20, 20.0f, w * 0.05 / 0.07, 0.125},
  };
  for (const Case& k : table) {
    SCOPED_TRACE(std::string(k.set) + " head " + std::to_string(k.head1) + "/" + std::to_string(k.head2));
    forces(1, {1000, 0, 0, 0, 0, 0, 0, 0});
    const std::array<float, 6> out = cw(k.set, {k.p1, k.head1, k.p2, k.head2}, {1.0e-3f, 0, 0, 0, 0, 0});
    const bool we = std::string(k.set).find("WE=") != std::string::npos;
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[1], k.w, 1e-4);
    EXPECT_NEAR(out[2], k.w, 1e-4);
    EXPECT_NEAR(out[3], we ? k.w : 0.0, 1e-4);
    EXPECT_NEAR(out[4], k.limit, 1e-5);
    EXPECT_NEAR(out[5], k.w / k.limit, 1e-3);
  }
  statement("CRWNS INI");
}

// TIGHT_CW under EC2 and QVR-ST-C502, h = 0.4, bars A = 1.0E-3 at 0 degrees at x3 = -/+0.15.
// QVR-ST-C502 (concrete FTK=3400 FTN=2000 ECN=4.0E7 MFS=1.1, bond term 0.25, cover 0.07,
// uniform eps1 = 1.0E-3): ets = 3400 * 0.4 / 3.4E7 = 4.0E-5, no compression zone, a = 0.05,
// hef = 0.125, srm = 0.125 / 0.25 + S0X 0.02 = 0.52, l = 1.7 srm = 0.884, w = (1.0E-3 - ets) l
// = 0.84864 mm; "CRAC" takes 0.05 / 0.07 of it (0.60617 mm), WE= ("TIGH") all of it, and the
// equivalent width of two equal widths is that width. The limit: hf = 1 / 0.4 = 2.5 <= 5 gives
// 0.2 mm, hf = 20 / 0.4 = 50 >= 35 gives 0.05 mm; with TZ=0.04 the required depth 0.04 is
// below min(0.2 h, 0.05) = 0.05, so v = 0.2 raises the limit to 0.2 mm (the default 0.1 does
// not). EC2 (C35, cover 0.044, diameter 0.012): s = 3.4 c + 0.425 k1 h_e d / A with h_e =
// 0.125, k1 = 0.8, w = s (eps1 - eps_cm), eps_cm = 0.4 FTM / ECM; v = 0 whatever TZ= says; a
// face-2 cover of 0.05 makes face 2 govern; pure bending (kappa1 = 0.01) cracks face 1 only,
// which gives no utilization: x_t = 0.19, h_e = max(min(0.125, 0.2, x_t / 3), 0.068), k2 = 0.5,
// w1 = s (0.15 kappa1 - eps_cm).
TEST_F(Tight, CrackWidthByHandUnderEc2AndQvr) {
  struct Case {
    DesignCode code;
    const char* set;
    float cover2, eps1, kap1, p2;
    double w1, w2, weq, limit, face, ur;
  };
  std::vector<Case> table;
  {
    const double ets = 4.0e-5, w = 1000.0 * (1.0e-3 - ets) * 0.884, wc = w * 0.05 / 0.07;
    table.push_back({DCOD_QVR, "TIGHT ID=1", 0.07f, 1.0e-3f, 0, 0, wc, wc, 0, 0.2, 1, wc / 0.2});
    table.push_back({DCOD_QVR, "TIGHT ID=1 WE=", 0.07f, 1.0e-3f, 0, 0, w, w, w, 0.2, 1, w / 0.2});
    table.push_back({DCOD_QVR, "TIGHT ID=1", 0.07f, 1.0e-3f, 0, 20, wc, wc, 0, 0.05, 1, wc / 0.05});
    table.push_back({DCOD_QVR, "TIGHT ID=1 TZ=0.04", 0.07f, 1.0e-3f, 0, 20, wc, wc, 0, 0.2, 1, wc / 0.2});
  }
  const int ec = static_cast<int>(table.size());
  for (const Case& k : std::vector<Case>{{DCOD_EC2, "TIGHT ID=1", 0.044f, 1.0e-3f, 0, 0, 0, 0, 0, 0.2, 1, 0},
                                         {DCOD_EC2, "TIGHT ID=1 WE=", 0.044f, 1.0e-3f, 0, 0, 0, 0, 1, 0.2, 1, 0},
                                         {DCOD_EC2, "TIGHT ID=1 TZ=0.04", 0.044f, 1.0e-3f, 0, 20, 0, 0, 0, 0.05, 1, 0},
                                         {DCOD_EC2, "TIGHT ID=1", 0.05f, 1.0e-3f, 0, 0, 0, 0, 0, 0.2, 2, 0},
                                         {DCOD_EC2, "TIGHT ID=1", 0.044f, 0, 0.01f, 0, 0, 0, 0, 0.2, 0, 0}})
    table.push_back(k);
  for (std::size_t n = 0; n < table.size(); ++n) {
    Case k = table[n];
    SCOPED_TRACE(std::to_string(n) + " " + k.set);
    const bool qvr = k.code == DCOD_QVR;
    for (const char* l : {"CMPEC INI", "CMPOS INI", "RMPEC INI", "RETYP INI", "CRWEC INI", "CRWOS INI"}) statement(l);
    if (qvr) {
      for (const char* l : {"CMPOS ID=1 GR=C35 FTK=3400 FTN=2000 ECN=4.0E7 MFS=1.1", "CRWOS"}) statement(l);
    } else {
      for (const char* l : {"CMPEC ID=1 GR=C35", "RMPEC ID=1", "RETYP ID=1 AR=1.E-3 DI=12 C2=0.044", "CRWEC ID=1"})
        statement(l);
    }
    set_D_COD(k.code);
    section(h, {{1.0e-3f, -0.15f, 0, 1}, {1.0e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
    RLAY_SEC().rec[0].set_f(RlayRec::kCover, qvr ? 0.07f : 0.044f);
    RLAY_SEC().rec[1].set_f(RlayRec::kCover, k.cover2);
    for (RlayRec& r : RLAY_SEC().rec) r.set_f(RlayRec::kBond, 0.25f);
    cases({{LS_CRW}});
    if (static_cast<int>(n) >= ec) {
      const CmpecRec& c = cmpec_table().set(1);
      const double ecm = 0.4 * c.word_f(CmpecRec::FTM) / c.word_f(CmpecRec::ECM);
      const double s1 = 3.4 * 0.044 + 0.425 * 0.8 * 0.125 * 0.012 / 1.0e-3;
      const double s2 = 3.4 * k.cover2 + 0.425 * 0.8 * 0.125 * 0.012 / 1.0e-3;
      if (k.kap1 > 0.0f) {
        const double he = std::max(std::min(0.125, 0.19 / 3.0), 0.05 + 1.5 * 0.012);
        k.w1 = 1000.0 * (3.4 * 0.044 + 0.425 * 0.5 * 0.8 * he * 0.012 / 1.0e-3) * (0.15 * k.kap1 - ecm);
      } else {
        k.w1 = 1000.0 * s1 * (k.eps1 - ecm);
        k.w2 = 1000.0 * s2 * (k.eps1 - ecm);
        if (k.weq > 0) k.weq = k.w1;
        k.ur = std::max(k.w1, k.w2) / k.limit;
      }
    }
    forces(1, {10000, 0, 0, 0, 0, 0, 0, 0});
    const std::array<float, 6> out = cw(k.set, {10, 1.0f, k.p2, k.p2}, {k.eps1, 0, 0, k.kap1, 0, 0});
    EXPECT_EQ(out[0], static_cast<float>(k.face));
    EXPECT_NEAR(out[1], k.w1, 1e-4);
    EXPECT_NEAR(out[2], k.w2, 1e-4);
    EXPECT_NEAR(out[3], k.weq, 1e-4);
    EXPECT_NEAR(out[4], k.limit, 1e-5);
    EXPECT_NEAR(out[5], k.ur, 1e-3);
  }
  for (const char* l : {"CMPEC INI", "CMPOS INI", "RMPEC INI", "RETYP INI", "CRWEC INI", "CRWOS INI"}) statement(l);
}

}  // namespace
}  // namespace ktr

// The tightness checks by hand: the required compression-zone depth per code and by the user's
// TZ=, the compressed thickness of COMP_DEPTH and its utilization (cracked through: CZ), and the
// membrane-stress check of the larger principal membrane force.
#include <gtest/gtest.h>

#include <string>

#include <cmath>

#include "program/checks/tight.h"
#include "program/materials/cmpns.h"
#include "program/sections/rlay_sec.h"
#include "tests/program/checks/checks_fixture.h"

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
  std::array<float, 4> cz(const char* set) {
    statement("TIGHT INI");
    statement(set);
    TightValues t{};
    TIGHT_RET(1, t);
    std::array<float, 4> out{};
    TIGHT_CZ(1, t, out);
    return out;
  }
  const float h = 0.4f;
};

TEST_F(Tight, CompressionZoneDepth) {
  struct Case {
    const char* what;
    int code;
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
    const float water[4] = {k.p1, k.head1, k.p2, k.head2};
    for (int j = 0; j < 4; ++j) dres::set_f(dres(1), dres::kWater + j, water[j]);
    strains({1.0e-3f, 0, 0, 0, 0, 0});
    statement("TIGHT INI");
    statement(k.set);
    TightValues t{};
    TIGHT_RET(1, t);
    std::array<float, 6> out{};
    TIGHT_CW(1, t, out);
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

}  // namespace
}  // namespace ktr

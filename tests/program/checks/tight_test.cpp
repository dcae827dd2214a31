// The tightness checks by hand: the required compression-zone depth per code and by the user's
// TZ=, the compressed thickness of COMP_DEPTH and its utilization (cracked through: CZ), and the
// membrane-stress check of the larger principal membrane force.
#include <gtest/gtest.h>

#include "program/checks/tight.h"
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

}  // namespace
}  // namespace ktr

// The section stiffness of TAB=SST with hand laws: linear concrete, rebar and tendon moduli.
#include <gtest/gtest.h>

#include "program/projectfiles/dec_layout.h"
#include "program/tables/stiffness_fatigue.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/projectfiles/dec_set_fixture.h"
#include "tests/program/run/run_fixture.h"

namespace {

using namespace ktr::tables;

StiffnessLaws linear(float ec, float er, float et, std::vector<float>* tendon_strains = nullptr) {
  StiffnessLaws l;
  l.concrete = [ec](float p, float, float& stress, float& secant) {
    stress = ec * p;
    secant = ec;
  };
  l.rebar = [er](int, float) { return er; };
  l.tendon = [et, tendon_strains](int, float eps0, float eps) {
    if (tendon_strains) {
      tendon_strains->push_back(eps0);
      tendon_strains->push_back(eps);
    }
    return et;
  };
  return l;
}

TEST(SectionStiffness, ByHand) {
  const float zero[6] = {0, 0, 0, 0, 0, 0};
  // Concrete only: E h in both directions, whatever the number of layers.
  std::array<float, 8> k = section_stiffness(zero, 0.4f, 10, {}, {}, linear(3.0e7f, 0, 0));
  EXPECT_NEAR(k[0], 1.2e7f, 1.0f);
  EXPECT_NEAR(k[1], 1.2e7f, 1.0f);
  EXPECT_EQ(k[2], 0.0f);
  EXPECT_EQ(k[6], k[0]);
  // No concrete layers: no concrete part.
  k = section_stiffness(zero, 0.4f, 0, {}, {}, linear(3.0e7f, 0, 0));
  EXPECT_EQ(k[0], 0.0f);
  // A rebar layer at 0 degrees adds A E to K11 only, one at 60 degrees A E c^4 and A E s^4.
  std::vector<StiffLayer> rebars = {{1, 0.001f, -0.15f, 1.0f, 0.0f, 0.0f}, {1, 0.002f, 0.15f, 0.5f, 0.8660254f, 0.0f}};
  k = section_stiffness(zero, 0.4f, 0, rebars, {}, linear(0, 2.0e8f, 0));
  EXPECT_NEAR(k[2], 2.0e5f + 0.002f * 2.0e8f * 0.0625f, 1.0f);
  EXPECT_NEAR(k[3], 0.002f * 2.0e8f * 0.5625f, 1.0f);
  // Zero-area layers are left out.
  k = section_stiffness(zero, 0.4f, 0, {{1, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}}, {}, linear(0, 2.0e8f, 0));
  EXPECT_EQ(k[2], 0.0f);
}

TEST(SectionStiffness, TendonModulusAtTheTendonStrain) {
  // eps1 = 0.001, kappa1 = 0.01 at z = -0.1: strain along axis 1 is 0.002.
  const float r[6] = {0.001f, 0.0f, 0.0f, 0.01f, 0.0f, 0.0f};
  std::vector<float> seen;
  std::vector<StiffLayer> tendons = {{4, 0.001f, -0.1f, 1.0f, 0.0f, 0.005f}};
  const std::array<float, 8> k = section_stiffness(r, 0.4f, 0, {}, tendons, linear(0, 0, 1.9e8f, &seen));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0], 0.005f);    // the initial strain of the layer
  EXPECT_NEAR(seen[1], 0.002f, 1e-7);  // the strain along the tendon
  EXPECT_NEAR(k[4], 1.9e5f, 0.1f);
  EXPECT_EQ(k[5], 0.0f);
  EXPECT_NEAR(k[6], 1.9e5f, 0.1f);
}

TEST(SectionStiffness, ShearStrainTurnsThePrincipalDirections) {
  // Pure shear g = 0.001 with a linear law: d = g, p1 = -p2 = g/2, cc = ss = 0.5 and
  // q = g^2 / (2 d^3) = 1 / (2 g), so s1 - s2 = E g and each layer gives u (E/4 + E/4 + E/2).
  const float r[6] = {0.0f, 0.0f, 0.001f, 0.0f, 0.0f, 0.0f};
  const std::array<float, 8> k = section_stiffness(r, 0.4f, 4, {}, {}, linear(3.0e7f, 0, 0));
  EXPECT_NEAR(k[0], 1.2e7f, 10.0f);
  EXPECT_NEAR(k[1], 1.2e7f, 10.0f);
}

// The driver calls SST once per selected part; only the first part's call prints.
TEST(StiffTab, PrintsOncePerRequest) {
  ktr_test::WorkDir wd;
  ktr::DEC_PART() = {dec_test::part("WALL", 1, 2, 1, 1), dec_test::part("ROOF", 1, 1, 1, 1)};
  ktr::TableRequest req;
  req.code = ktr::TAB_SST;
  req.el = 55;
  ktr::TABLE_CUR() = req;
  auto table_for = [&](const char* part) {
    return ktr_test::capture_listing([&] {
      ktr::TABLE_PART_SET(part, 1, 1, 1, 1, req);
      int zero = 0;
      ktr::STIFF_TAB(zero);
    });
  };
  ktr_test::Captured first = table_for("WALL");
  ASSERT_EQ(first.status, -1) << ktr_test::joined(first.lines);
  EXPECT_TRUE(ktr_test::in_order(first.lines, {"TABLE TAB=SST : element and section stiffness data, design case :",
                                               "--------------"}))
      << ktr_test::joined(first.lines);
  ktr_test::Captured second = table_for("ROOF");
  EXPECT_TRUE(second.lines.empty()) << ktr_test::joined(second.lines);
  ktr::DEC_PART().clear();
}

}  // namespace

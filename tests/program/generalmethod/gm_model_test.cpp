// The layer model against hand-built boundary lists and crack spacings: N_LAY 0, bars on
// division points, zones, the stirrup range, the nearest-layer choice (a 45-degree bar in both
// directions, a direction without a bar), CRASP spacings and the diameter stops.
#include <gtest/gtest.h>

#include <cmath>

#include "program/generalmethod/gm_model.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

GmRebar bar(float z, float angle, float s = 0.15f, float term = 0.25f, float di = 0.016f) {
  GmRebar b;
  b.z = z;
  b.angle = angle;
  b.spacing = s;
  b.term = term;
  b.diameter = di;
  return b;
}

GmSectionData section(std::vector<GmRebar> rebar, int n_lay) {
  GmSectionData s;
  s.h = 0.2f;
  s.rebar = std::move(rebar);
  s.gr = 30;
  s.n_lay = n_lay;
  return s;
}

GmLayers build(const GmSectionData& s) {
  GmLayers g;
  g.size(static_cast<int>(s.rebar.size()), static_cast<int>(s.tendon_z.size()),
         std::max<int>(1, static_cast<int>(s.zones.size())), s.n_lay);
  gm_build_layers(s, g);
  return g;
}

void expect_bounds(const GmLayers& g, std::vector<float> want) {
  ASSERT_EQ(g.nlay + 1, static_cast<int>(want.size()));
  for (std::size_t j = 0; j < want.size(); ++j) EXPECT_NEAR(g.zpro[j], want[j], 1e-6) << "boundary " << j + 1;
  for (int i = 1; i <= g.nlay; ++i) {
    const ClayRec& c = g.clay[static_cast<std::size_t>(i - 1)];
    EXPECT_NEAR(c[ClayRec::kZ], 0.5 * (want[i - 1] + want[i]), 1e-7);
    EXPECT_NEAR(c[ClayRec::kT], want[i] - want[i - 1], 1e-7);
    EXPECT_EQ(c[ClayRec::kStiffening], 500.0);
  }
}

TEST(GmLayerModel, BoundaryLists) {
  // N_LAY 0: the faces, the lower bar and the bars only.
  GmLayers g = build(section({bar(-0.06f, 0), bar(0.06f, 90)}, 0));
  expect_bounds(g, {-0.1f, -0.06f, 0.06f, 0.1f});
  EXPECT_EQ(g.ilay[0], 2);
  EXPECT_EQ(g.ilay[1], 3);
  // Bars on division points (one within 1e-6 of it) add no layer.
  g = build(section({bar(-0.06f, 0), bar(0.0300004f, 0), bar(0.06f, 90)}, 4));
  expect_bounds(g, {-0.1f, -0.06f, -0.03f, 0.0f, 0.03f, 0.06f, 0.1f});
  EXPECT_EQ(g.ilay[1], 5);
  // First stirrup layer: the first above the lowest bar; last: the last below the highest.
  EXPECT_EQ(g.first_stirrup, 2);
  EXPECT_EQ(g.last_stirrup, 5);
  // No bars: the whole thickness divided, spacing 5h everywhere, all layers in the range.
  g = build(section({}, 4));
  expect_bounds(g, {-0.1f, -0.05f, 0.0f, 0.05f, 0.1f});
  EXPECT_EQ(g.first_stirrup, 1);
  EXPECT_EQ(g.last_stirrup, 4);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(g.clay[static_cast<std::size_t>(i)][ClayRec::kInvCrack + k], 1.0, 1e-6);
  // One bar: still the whole thickness; the bar's height is a boundary of its own.
  g = build(section({bar(0.07f, 0)}, 2));
  expect_bounds(g, {-0.1f, 0.0f, 0.07f, 0.1f});
  // A tendon and a second zone add their boundaries; zones by the layer mid-points.
  GmSectionData s = section({bar(-0.06f, 0), bar(0.06f, 90)}, 0);
  s.tendon_z = {0.02f};
  s.zones = {{-0.1f, -0.01f}, {-0.01f, 0.1f}};
  g = build(s);
  expect_bounds(g, {-0.1f, -0.06f, -0.01f, 0.02f, 0.06f, 0.1f});
  EXPECT_EQ(g.jlay[0], 4);
  const int zones[] = {1, 1, 2, 2, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.clay[static_cast<std::size_t>(i)].zone(), zones[i]) << i;
}

TEST(GmLayerModel, CrackSpacingsByHand) {
  // Layer 1 (z = -0.08) lies 0.02 from the direction-1 bar at -0.06:
  // m = 2 sqrt(0.15^2/4 + 0.02^2) + (0.25 - 0.15).
  GmSectionData s = section({bar(-0.06f, 0), bar(0.06f, 90, 0.2f, 0.35f)}, 0);
  s.stirrup_area = 0.002f;
  s.stirrup_term = 0.3f;
  GmLayers g = build(s);
  const double m1 = 2.0 * std::sqrt(0.15 * 0.15 / 4 + 0.02 * 0.02) + 0.1;
  const double m2 = 2.0 * std::sqrt(0.2 * 0.2 / 4 + 0.14 * 0.14) + 0.15;
  const ClayRec& l1 = g.clay[0];
  EXPECT_NEAR(l1[ClayRec::kInvCrack], 1.0 / m1, 1e-6);
  EXPECT_NEAR(l1[ClayRec::kInvCrack + 1], 1.0 / m2, 1e-6);
  // Outside the bars no stirrups: 1/(5h); between them 1 / stirrup term.
  EXPECT_NEAR(l1[ClayRec::kInvCrack + 2], 1.0, 1e-6);
  EXPECT_NEAR(g.clay[1][ClayRec::kInvCrack + 2], 1.0 / 0.3, 1e-6);
  EXPECT_NEAR(g.clay[2][ClayRec::kInvCrack + 2], 1.0, 1e-6);

  // A 45-degree bar is the nearest of both directions; a direction with no bar of its own
  // takes 1/(5h).
  g = build(section({bar(-0.06f, 45), bar(0.06f, 0)}, 0));
  EXPECT_DOUBLE_EQ(g.clay[0][ClayRec::kInvCrack], g.clay[0][ClayRec::kInvCrack + 1]);
  EXPECT_NEAR(g.clay[0][ClayRec::kInvCrack], 1.0 / m1, 1e-6);
  g = build(section({bar(-0.06f, 0), bar(0.06f, 10)}, 0));
  for (int i = 0; i < g.nlay; ++i) EXPECT_NEAR(g.clay[static_cast<std::size_t>(i)][ClayRec::kInvCrack + 1], 1.0, 1e-6);

  // A CRASP set: its face-1 spacings in every layer.
  s = section({bar(-0.06f, 0), bar(0.06f, 90)}, 2);
  s.crasp = true;
  s.sx = 0.3f;
  s.sy = 0.4f;
  g = build(s);
  for (int i = 0; i < g.nlay; ++i) {
    EXPECT_NEAR(g.clay[static_cast<std::size_t>(i)][ClayRec::kInvCrack], 1 / 0.3, 1e-6);
    EXPECT_NEAR(g.clay[static_cast<std::size_t>(i)][ClayRec::kInvCrack + 1], 1 / 0.4, 1e-6);
  }
  // A fibre-concrete set: 5h in every direction.
  s = section({bar(-0.06f, 0), bar(0.06f, 90)}, 2);
  s.gr = 0;
  g = build(s);
  EXPECT_NEAR(g.clay[1][ClayRec::kInvCrack], 1.0, 1e-6);
  EXPECT_EQ(g.first_stirrup, 1);
}

TEST(GmLayerModel, DiameterStops) {
  ktr_test::WorkDir dir;  // the listing is written in a folder of the test's own
  struct Case {
    const char* what;
    GmSectionData s;
    const char* line;
    const char* use;
  } cases[] = {
      {"bar", section({bar(-0.06f, 0, 0.15f, 0.25f, 0.0f), bar(0.06f, 90)}, 2),
       " ***ERROR : rebar diameter is not given", "            use RETYP .... DI=d"},
      {"stirrup", section({bar(-0.06f, 0), bar(0.06f, 90)}, 2),
       " ***ERROR : stirrup diameter is not given", "            use SRTYP .... DI=d"},
  };
  cases[1].s.stirrup_area = 0.001f;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ktr_test::Captured r = ktr_test::capture_listing([&] { build(c.s); });
    EXPECT_EQ(r.status, 1);
    bool seen = false, use = false, why = false;
    for (const std::string& l : r.lines) {
      seen |= l == c.line;
      use |= l == c.use;
      why |= l == "            necessary for calc. of crack spacing and bond parameter";
    }
    EXPECT_TRUE(seen && use && why);
  }
}

}  // namespace
}  // namespace ktr

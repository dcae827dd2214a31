// The grouping of TAB=RS and the angle column of SR and ST, by hand.
#include <gtest/gtest.h>

#include "program/tables/section_layers.h"

namespace {

using namespace ktr;
using namespace ktr::tables;

// Clears every word before setting the four fields, so a layer holds no leftover bits in the words
// a test does not name.
RlayRec layer(int face, float angle, float area, float x3) {
  RlayRec r;
  r.w.fill(0);
  r.set_i(RlayRec::kFace, face);
  r.set_f(RlayRec::kAngle, angle);
  r.set_f(RlayRec::kArea, area);
  r.set_f(RlayRec::kX3, x3);
  return r;
}

TEST(RebarGroups, SameFaceAndExactlyTheSameAngleJoin) {
  RlaySec s;
  // Layers 1, 4 and 5 share face 1 and angle 0 and must join although others lie between them;
  // layer 2 misses by 0.0001 in the angle and layer 3 by its face, so three groups remain.
  s.rec = {layer(1, 0.0f, 1e-3f, -0.15f), layer(1, 0.0001f, 2e-3f, -0.14f), layer(2, 0.0f, 3e-3f, 0.15f),
           layer(1, 0.0f, 4e-3f, -0.13f), layer(1, 0.0f, 5e-3f, -0.12f)};
  s.count = 5;
  std::vector<RebarGroup> g;
  rebar_groups(s, g);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].face, 1);
  EXPECT_FLOAT_EQ(g[0].area, 1e-3f + 4e-3f + 5e-3f);  // three layers summed
  EXPECT_FLOAT_EQ(g[0].x3, -0.15f);                    // the x3 of the first of them
  EXPECT_FLOAT_EQ(g[1].angle, 0.0001f);
  EXPECT_EQ(g[2].face, 2);
}

TEST(RebarGroups, MoreThanThirtyGroupsAreAllKept) {
  RlaySec s;
  // Each k gives its own angle, so no two layers can join: 45 layers make 45 groups, the last at
  // 44.
  for (int k = 0; k < 45; ++k) s.rec.push_back(layer(1 + k % 2, static_cast<float>(k), 1e-3f, 0.0f));
  s.count = 45;
  std::vector<RebarGroup> g;
  rebar_groups(s, g);
  ASSERT_EQ(g.size(), 45u);
  EXPECT_FLOAT_EQ(g[44].angle, 44.0f);
}

TEST(LayerAngle, FromCosineAndSine) {
  EXPECT_FLOAT_EQ(layer_alfa(1.0f, 0.0f), 0.0f);
  EXPECT_NEAR(layer_alfa(0.0f, -1.0f), -90.0f, 1e-4);
  EXPECT_NEAR(layer_alfa(-1.0f, 0.0f), 180.0f, 1e-4);
  EXPECT_NEAR(layer_alfa(0.5f, 0.8660254f), 60.0f, 1e-4);
}

}  // namespace

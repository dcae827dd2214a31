// The tendon crack widths of TAB=DR and the utilization mark, by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "program/tables/design_response.h"

namespace {

using namespace ktr::tables;

TEST(TendonCracks, ScaleIsZeroWithoutMeanStrain) {
  EXPECT_FLOAT_EQ(tendon_crack_scale(0.2f, 0.5f), 200.0f);
  // An uncracked state: no crack width and no mean strain gives no division by zero.
  EXPECT_EQ(tendon_crack_scale(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(tendon_crack_scale(0.3f, 0.0f), 0.0f);
}

TEST(TendonCracks, RowByHand) {
  // eps1 = 0.001, kappa1 = 0.002 at z = -0.1: e1 = 0.0012, e2 = 0, g = 0.
  const float r[6] = {0.001f, 0.0f, 0.0f, 0.002f, 0.0f, 0.0f};
  // Along axis 1 (c = 1, s = 0), no inclination; k = 200, u = 0.0002 m.
  const std::array<float, 5> a = tendon_crack_row(r, -0.1f, 1.0f, 0.0f, 0.0f, 200.0f, 0.0002f);
  EXPECT_NEAR(a[0], 1.2f, 1e-5);     // 1000 e1
  EXPECT_NEAR(a[1], 1.2f, 1e-5);     // 500 S, S = 2 e1
  EXPECT_NEAR(a[2], 0.48f, 1e-5);    // k S
  EXPECT_NEAR(a[3], 0.2f, 1e-6);     // 1000 u
  EXPECT_NEAR(a[4], 2.4f, 1e-4);     // 0.001 Wk / u
  // At 90 degrees with inclination tangent 0.5 the strain along the tendon is e2 (0) times 1.25.
  const std::array<float, 5> b = tendon_crack_row(r, -0.1f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0002f);
  EXPECT_NEAR(b[0], 0.0f, 1e-6);
  EXPECT_EQ(b[2], 0.0f);             // k = 0: no crack width
  // Compression everywhere: Wk is never negative.
  const float c[6] = {-0.001f, -0.001f, 0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(tendon_crack_row(c, 0.0f, 1.0f, 0.0f, 0.0f, 200.0f, 0.0002f)[2], 0.0f);
}

TEST(UrMark, TwoStarsAtTheColumn) {
  EXPECT_EQ(ur_marked("abc", false, 84), "abc");
  const std::string m = ur_marked("abc", true, 84);
  ASSERT_EQ(m.size(), 85u);
  EXPECT_EQ(m.substr(83), "**");
  EXPECT_EQ(ur_marked(std::string(90, '-'), true, 85).substr(84, 2), "**");
}

}  // namespace

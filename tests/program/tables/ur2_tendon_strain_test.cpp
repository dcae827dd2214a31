// The strain along a tendon layer from a strain plane, against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "program/tables/ur_kit.h"

namespace {

TEST(Ur2TendonStrain, HandValues) {
  const float c60 = 0.5f, s60 = std::sqrt(3.0f) / 2.0f;
  struct Case {
    float e[6];
    float z, c, s, t;
    double want;
  };
  const Case cases[] = {
      // along axis 1, straight: eps1 - z kap1
      {{0.001f, 0.0f, 0.0f, 0.002f, 0.0f, 0.0f}, 0.1f, 1.0f, 0.0f, 0.0f, 0.0008},
      // along axis 2 below the mid-plane
      {{0.0f, 0.0005f, 0.0f, 0.0f, 0.001f, 0.0f}, -0.1f, 0.0f, 1.0f, 0.0f, 0.0006},
      // 60 degrees, inclined by tan(beta) = 0.5:
      // 1.25 * [(0.001 - 0.0002) 0.25 + 0.0005 0.75 + 0.0002 0.5 0.866025] = 0.000827003
      {{0.001f, 0.0005f, 0.0002f, 0.002f, 0.0f, 0.0f}, 0.1f, c60, s60, 0.5f, 0.000827003},
      // compression stays negative
      {{-0.001f, -0.001f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, c60, s60, 0.0f, -0.001},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(ktr::ur::tendon_strain(k.e, k.z, k.c, k.s, k.t), k.want, 1e-9) << k.c << " " << k.t;
}

}  // namespace

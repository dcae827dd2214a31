// The allowed stress of the uncracked tensile stress table: membrane tension alone or bending
// alone takes the limit without the size factor, everything else (both together, membrane
// compression, a part exactly at the tolerance) the limit with it.
#include <gtest/gtest.h>

#include "program/tables/ur_kit.h"

namespace {

TEST(Ur2SwLimit, MembraneAndBendingChoice) {
  const double uk = 2400.0, u0 = 2000.0;  // h 0.3 m: k 1.2, FTN 2000 kPa, KT 1, MFS 1
  struct Case {
    double m, b, want;
  };
  const Case cases[] = {
      {960.0, 0.0, u0},        // membrane tension without bending
      {0.0, 800.0, u0},        // bending without membrane force
      {0.0, -800.0, u0},       // either sign of the bending part
      {960.0, 1440.0, uk},     // both together
      {-960.0, 0.0, uk},       // membrane compression
      {1.005, 0.0, uk},        // membrane part at the tolerance
      {1.006, 1.004, u0},      // just past it, bending just below
      {0.0, 1.005, uk},        // bending part at the tolerance
      {1.004, 1.006, u0},
      {0.0, 0.0, uk},          // nothing at all
  };
  for (const Case& c : cases) EXPECT_EQ(ktr::ur::sw_limit(c.m, c.b, uk, u0), c.want) << c.m << " " << c.b;
}

}  // namespace

// The rebar layers of the section the check benchmarks share: four per face at 0, 90, 45 and
// 135 degrees, 1000 and 500 mm2/m, their centres 0.16 to 0.13 m from the mid-plane.
#pragma once

#include <vector>

#include "tests/program/checks/checks_fixture.h"

namespace kbench {

inline std::vector<ktr::checktest::Layer> eight_layers() {
  return {{1.0e-3f, -0.16f, 0.0f, 1, 0, 1, "A", 1},   {1.0e-3f, -0.15f, 90.0f, 1, 0, 1, "B", 2},
          {5.0e-4f, -0.14f, 45.0f, 1, 0, 1, "C", 3},  {5.0e-4f, -0.13f, 135.0f, 1, 0, 1, "D", 4},
          {1.0e-3f, 0.16f, 0.0f, 2, 0, 1, "E", 5},    {1.0e-3f, 0.15f, 90.0f, 2, 0, 1, "F", 6},
          {5.0e-4f, 0.14f, 45.0f, 2, 0, 1, "G", 7},   {5.0e-4f, 0.13f, 135.0f, 2, 0, 1, "H", 8}};
}

}  // namespace kbench

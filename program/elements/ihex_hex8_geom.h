// HEX8_GEOM: the global coordinates of the eight 2x2x2 Gauss points of a 20-node hexahedron,
// and IHEX_N8, the values of its 20 shape functions at those points.
#pragma once

#include <array>

namespace ktr {

// IHEX_N8()[(k-1) + 20 (p-1)] = N_k at Gauss point p (xi fastest, then eta, then zeta; points
// at +-1/sqrt(3)); every column sums to 1. Fixed before the first call.
const std::array<double, 160>& IHEX_N8();

// xg (3 x 8 by columns) from the node coordinates x (3 x 20 by columns), summed in double
// precision and stored in single. Nothing is tested; nothing can fail.
void HEX8_GEOM(const float x[60], float xg[24]);

}  // namespace ktr

// HEX8_GEOM and the shape-function table IHEX_N8 (from the element's own shape functions).
#include "program/elements/ihex_hex8_geom.h"

#include "program/elements/ihex_tables.h"

namespace ktr {

// Interpolates node coordinates to the eight Gauss points: the table is flattened once from
// ihex::n8() on first use, and HEX8_GEOM forms a 20-term weighted sum from it for each point and
// coordinate.
const std::array<double, 160>& IHEX_N8() {
  static const std::array<double, 160> t = [] {
    std::array<double, 160> v{};
    const auto& n = ihex::n8();
    for (size_t p = 0; p < 8; ++p)
      for (size_t k = 0; k < 20; ++k) v[k + 20 * p] = n[p][k];
    return v;
  }();
  return t;
}

void HEX8_GEOM(const float x[60], float xg[24]) {
  const std::array<double, 160>& n = IHEX_N8();
  for (int p = 0; p < 8; ++p)
    for (int c = 0; c < 3; ++c) {
      double s = 0.0;
      // Column p starts at 20 p: node 1 of the second point is n[20].
      for (int k = 0; k < 20; ++k) s += n[static_cast<size_t>(k + 20 * p)] * double(x[3 * k + c]);
      xg[c + 3 * p] = float(s);
    }
}

}  // namespace ktr

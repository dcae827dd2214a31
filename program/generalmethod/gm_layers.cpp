#include "program/generalmethod/gm_layers.h"

namespace ktr {

void GmLayers::size(int rebar_max, int tendon_max, int zone_max, int n_lay) {
  rmax = rebar_max;
  tmax = tendon_max;
  zmax = zone_max;
  nlaymax = rmax + zmax + tmax + n_lay + 2;
  const auto n = static_cast<std::size_t>(nlaymax);
  // Fresh vectors, not resized ones: the arrays start over on every call.
  clay = std::vector<ClayRec>(n);
  ctau = std::vector<double>(4 * (n + 1));
  zpro = std::vector<float>(n + 1);
  ilay = std::vector<std::int32_t>(static_cast<std::size_t>(rmax));
  jlay = std::vector<std::int32_t>(static_cast<std::size_t>(tmax));
  rlst = std::vector<double>(static_cast<std::size_t>(rmax));
  tlst = std::vector<double>(static_cast<std::size_t>(tmax));
  nlay = first_stirrup = last_stirrup = 0;
}

GmLayers& GM_LAYERS() {
  static GmLayers g;
  return g;
}

GmCase& GM_CASE() {
  static GmCase g;
  return g;
}

}  // namespace ktr

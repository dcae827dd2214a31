#include "program/generalmethod/gm_layers.h"

#include "program/run/messages.h"

namespace ktr {

void GmLayers::size(int rebar_max, int tendon_max, int zone_max, int n_lay) {
  rmax = rebar_max;
  tmax = tendon_max;
  zmax = zone_max;
  nlaymax = rmax + zmax + tmax + n_lay + 2;
  const auto n = static_cast<std::size_t>(nlaymax);
  // Each array is freed before it is made again, so the arrays start over on every call.
  auto make = [](auto& v, std::size_t size, std::string_view label) {
    using V = std::decay_t<decltype(v)>;
    v = V{};
    assign_or_stop(v, size, typename V::value_type{}, 1, label);
  };
  make(clay, n, "CLAY");
  make(ctau, 4 * (n + 1), "CTAU");
  make(zpro, n + 1, "ZPRO");
  make(ilay, static_cast<std::size_t>(rmax), "ILAY");
  make(jlay, static_cast<std::size_t>(tmax), "JLAY");
  make(rlst, static_cast<std::size_t>(rmax), "RLST");
  make(tlst, static_cast<std::size_t>(tmax), "TLST");
  nlay = first_stirrup = last_stirrup = 0;
}



}  // namespace ktr

// TAB=SST (STIFF_TAB): the in-plane stiffnesses K11 and K22 of the cracked sections around one
// FE element in design case 1, per section (concrete, rebar, tendons, sum) and for the element
// the mean of its four sections; and TABLE_FAT, the fatigue design tables of the design
// sections (printed by TABLE_FAT_PRI of the fatigue checks). The entries are declared in
// table_entries.h.
//
// SST prints once per request: the driver calls it for every selected part, the table does not
// depend on the part, so only the call for the first selected part prints.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace ktr::tables {

// The laws the stiffness needs, as secant moduli: concrete (principal strain, other principal
// strain) -> stress and secant modulus; rebar and tendon (material set, strain) -> secant.
struct StiffnessLaws {
  std::function<void(float p, float other, float& stress, float& secant)> concrete;
  std::function<float(int set, float eps)> rebar;
  std::function<float(int set, float eps0, float eps)> tendon;
};
struct StiffLayer {
  int set = 0;
  float area = 0.0f, x3 = 0.0f, c = 1.0f, s = 0.0f, eps0 = 0.0f;
};
// K11c, K22c, K11r, K22r, K11t, K22t, K11s, K22s of a section of thickness h with n concrete
// layers under the response r (e1, e2, g12, k1, k2, k12).
std::array<float, 8> section_stiffness(const float r[6], float h, int n, const std::vector<StiffLayer>& rebars,
                                       const std::vector<StiffLayer>& tendons, const StiffnessLaws& laws);

}  // namespace ktr::tables

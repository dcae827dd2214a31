// The detailed design response table TAB=DR: per selected design section and design case
// what the design stored and what the check kernels of the design code give for it again.
// TABLE_DR walks the sections and cases (with the iteration-failure note), TABLE_DR_STD
// prints the block of a case without FSFAC base effects. The entries are declared in
// table_entries.h.
#pragma once

#include <array>
#include <string>

namespace ktr::tables {

// The utilization mark: "**" in columns c and c + 1 (1-based) when `flag`.
std::string ur_marked(std::string line, bool flag, int column);

// Tendon crack-width scale k = 500 w / e of the largest crack width w and the largest mean
// strain e of the case rows; 0 when e is 0 (an uncracked state gives no tendon crack width).
float tendon_crack_scale(float w, float e);

// One tendon crack-width row: 1000ecab, 1000ep, 1000Wk, 1000Wu and URw of a tendon layer at
// z with direction cosine c, sine s and inclination tangent t, for the stored response r
// (eps1, eps2, gamma12, kappa1, kappa2, kappa12), the scale k and the limit u (m).
std::array<float, 5> tendon_crack_row(const float r[6], float z, float c, float s, float t, float k, float u);

}  // namespace ktr::tables

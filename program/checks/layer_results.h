// The results per reinforcement layer of one section and design case, computed again from
// the stored section strains whenever a user asks (they are not stored): REB_UR_SEC for the
// rebar layers, TEN_UR_SEC for the tendon layers. Both write the one layer result vector;
// a caller reads the entries it needs before it calls a kernel of the vector again.
#pragma once

#include <array>

namespace ktr {

inline constexpr int LAYER_SLOTS = 30;

// Entry i (0-based here) for layer i + 1 of the current section: area (m2/m), the coordinate
// x3 used (after the tolerance shift), the direction (degrees, -180 to 180), the strain along
// the layer times 1000 (a tendon's total strain), the stress, the strength it is measured
// against and the utilization ratio (stress / strength). Entries above the layer count keep
// what an earlier call left.
using LayerEntry = std::array<float, 7>;
using LayerVector = std::array<LayerEntry, LAYER_SLOTS>;
LayerVector& layer_vector();

// Variant flags: flag i is 1 when entry i holds the result with the additional effects.
using VariantFlags = std::array<int, LAYER_SLOTS>;

// dc: the design case (the caller has made it and the section current); step: dc is a step
// load case of the STEP file (its limit state from the step record, no temperature load).
void REB_UR_SEC(int dc, bool step, VariantFlags& flags);
void TEN_UR_SEC(int dc, bool step, VariantFlags& flags);

}  // namespace ktr

// The results per reinforcement layer of one section and design case, computed again from
// the stored section strains whenever a user asks (they are not stored): REB_UR_SEC for the
// rebar layers, TEN_UR_SEC for the tendon layers. Both write the one layer result vector;
// a caller reads the entries it needs before it calls a kernel of the vector again.
#pragma once

#include <array>
#include <cstdint>

namespace ktr {

inline constexpr int LAYER_SLOTS = 30;

// Entry i (0-based here) for layer i + 1 of the current section: area (m2/m), the coordinate
// x3 used (after the tolerance shift), the direction (degrees, -180 to 180), the strain along
// the layer times 1000 (a tendon's total strain), the stress, the strength it is measured
// against and the utilization ratio (stress / strength). Entries above the layer count keep
// what an earlier call left.
using LayerResult = std::array<float, 7>;
using LayerVector = std::array<LayerResult, LAYER_SLOTS>;
LayerVector& LAYER_RESULTS();
// The thread's current layer results (nullptr: the run's own, the default of every thread).
void bind_layer_results(LayerVector* v);
// The shorter names the section checks' kernels were written with.
using LayerEntry = LayerResult;
inline LayerVector& layer_vector() { return LAYER_RESULTS(); }
// Variant flags: flag i is 1 when entry i holds the result with the additional effects.
using VariantFlags = std::array<int32_t, LAYER_SLOTS>;

// dc: the design case (the caller has made it and the section current); step: dc is step
// record dc of the current step combination of the STEP file (its limit state from the step
// record, no temperature load). variant: flag i is 1 when entry i holds the result with the
// additional effects.
void REB_UR_SEC(int dc, bool step, std::array<int32_t, LAYER_SLOTS>& variant);
void TEN_UR_SEC(int dc, bool step, std::array<int32_t, LAYER_SLOTS>& variant);

}  // namespace ktr

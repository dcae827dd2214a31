// What the check kernels share: the concrete set of the section read in place (a number
// outside the table stops the run in the owner's look-up), the thickness tolerance from
// P_TOL, the tolerance shift of the layer coordinates and the angle constant.
#pragma once

#include "program/loadcases/depar.h"
#include "program/materials/concrete_result.h"
#include "program/materials/set_table.h"

namespace ktr::kernel {

inline constexpr float kDegPerRad = 57.29578f;
inline constexpr float kPi = 3.1415927f;

// Set n of a concrete table without a copy; ret (CMPNS_RET and kin) stops the run for a number
// outside the table.
template <class Rec>
const Rec& concrete_set(const SetTable<Rec>& t, int n, void (*ret)(int, Rec&)) {
  if (!t.valid(n)) {
    Rec copy = Rec::defaults();
    ret(n, copy);
  }
  return t.set(n);
}

// T_TOL = 0.01 P_TOL h when P_TOL is given (the value stays in DEPAR for the later kernels);
// the thickness tolerance in use.
inline float thickness_tolerance(float h) { return section_tolerance(h); }

// Z_TOL + T_TOL/2 in ULS and ALS (and in FLS under NS3473 and QVR-ST-C502), else 0: the
// distance a layer moves toward the mid-plane by the sign of its stored coordinate.
inline float layer_shift(int ls) {
  const bool shifted = ls == LS_ULS || ls == LS_ALS || (ls == LS_FLS && design_code().fatigue);
  const DeparBlock& dp = DEPAR_BLOCK();
  return shifted ? dp.real(DeparBlock::kZTol) + 0.5f * tolerance_in_use() : 0.0f;
}
inline float shifted_x3(float x3, float d) { return x3 > 0.0f ? x3 - d : (x3 < 0.0f ? x3 + d : x3); }

}  // namespace ktr::kernel

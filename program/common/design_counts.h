// The design-case counts of the run: by limit state and of the design, fatigue and wave
// cases. The design-case checks set them, the design-case files restore and total them.
#pragma once

#include <array>
#include <cstdint>

namespace ktr {

// LS_COUNTS: design cases with limit-state code 0 (none), 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS.
std::array<int32_t, 6>& LS_COUNTS();

// Counts of the run (set by the design-case checks, restored by an attach, totalled by a
// merge): NDC ordinary design cases, NFAT fatigue design cases, wave cases.
struct DesignCounts {
  int ndc = 0, nfat = 0, nwave = 0;
};
DesignCounts& design_counts();

// Count of CRW design cases (limit-state code 4) of the run.
int crw_case_count();

}  // namespace ktr

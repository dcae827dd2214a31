// The design-case data that the design-case files store and restore: the DEPAR block, the
// design-case counts by limit state, the counts of design, fatigue and wave cases, the DECAS
// records and the BAS combination table. The readers DEPAR, DECAS, BASCO and the design-case
// checks fill them; the project files only store, restore and read them.
#pragma once

#include <array>
#include <cstdint>

#include "program/loadcases/basco.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"

namespace ktr {

// LS_COUNTS: design cases with limit-state code 0 (none), 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS.
std::array<int32_t, 6>& LS_COUNTS();

// Counts of the run (set by the design-case checks, restored by an attach, totalled by a
// merge): NDC ordinary design cases, NFAT fatigue design cases, wave cases.
struct DesignCounts {
  int ndc = 0, nfat = 0, nwave = 0;
};
DesignCounts& design_counts();

}  // namespace ktr

#include "program/common/design_counts.h"
#include "program/run/run_reset.h"

namespace ktr {

std::array<int32_t, 6>& LS_COUNTS() {
  static std::array<int32_t, 6> c{};
  return c;
}

DesignCounts& design_counts() {
  static DesignCounts c;
  return c;
}

int crw_case_count() { return LS_COUNTS()[4]; }

namespace {
// The counts of the design cases of a run are the run's own.
const RunReset design_cases_reset_counts([] {
  LS_COUNTS() = {};
  design_counts() = DesignCounts{};
});
}  // namespace

}  // namespace ktr

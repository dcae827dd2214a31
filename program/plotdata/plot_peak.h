// The peak of a result over the plot cases at every section point of a part: the peak value,
// its direction (vector results) and the state of the case that set it. One rule for every
// peak block of the plot file: the first case that contributes at a part sets the peak, a
// later one replaces it only when strictly greater (maximum) or strictly smaller (minimum),
// so ties keep the earlier case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ktr {

enum class PeakRule { max, min };

// One peak row of a part: value and state contiguous per point, the direction as one triple
// per point, so that each row is written in one call.
struct PeakRow {
  std::vector<float> value, state, dir;
  // n points; with_dir: a vector result. No memory: ALLOC_ERR naming `label`.
  void reset(std::int64_t n, bool with_dir, std::string_view label);
};

// Point j (from 0) of the row: first is true for the first contributing case of the part.
// Returns true when the case set the peak.
bool plot_peak_update(PeakRow& row, std::size_t j, bool first, PeakRule rule, float value, float state,
                      const float* dir = nullptr);

// The governing state written for plot case c (from 1): the state of the first case of its
// load sequence, SEQ[c] + 2.
float plot_peak_state(int c);

}  // namespace ktr

/*
 * Keeps a running peak per section point: reset sizes and zeroes the row, then each case offers
 * its values through plot_peak_update. The zeros are no starting peak, so the first contributing
 * case must pass first = true.
 */
#include "program/plotdata/plot_peak.h"

#include "program/plotdata/load_sequence.h"
#include "program/run/messages.h"

namespace ktr {

void PeakRow::reset(std::int64_t n, bool with_dir, std::string_view label) {
  const std::size_t m = n > 0 ? static_cast<std::size_t>(n) : 0;
  assign_or_stop(value, m, 0.0f, 41, label);
  assign_or_stop(state, m, 0.0f, 41, label);
  assign_or_stop(dir, with_dir ? 3 * m : 0, 0.0f, 41, label);
}

bool plot_peak_update(PeakRow& row, std::size_t j, bool first, PeakRule rule, float value, float state,
                      const float* dir) {
  if (j >= row.value.size()) return false;
  const float old = row.value[j];
  if (!first && !(rule == PeakRule::max ? value > old : value < old)) return false;
  row.value[j] = value;
  row.state[j] = state;
  // A direction is stored only if its whole triple fits, which skips rows reset without
  // directions.
  if (dir && 3 * j + 2 < row.dir.size())
    for (std::size_t i = 0; i < 3; ++i) row.dir[3 * j + i] = dir[i];
  return true;
}

float plot_peak_state(int c) {
  const std::vector<int>& seq = PLOT_SEQ();
  // If entry 3 of the sequence is 7, case 3 gives 9; a case outside the sequence stands for
  // itself.
  const int s = c >= 1 && static_cast<std::size_t>(c) <= seq.size() ? seq[static_cast<std::size_t>(c - 1)] : c;
  return static_cast<float>(s + 2);
}

}  // namespace ktr

#include "program/run/run_state.h"

#include <vector>

#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {
RunInfo g_run;
InputLine g_input;
StatCounts g_counts;

std::vector<RunStateResetFn>& state_resets() {
  static std::vector<RunStateResetFn> v;
  return v;
}
}  // namespace

RunStateReset::RunStateReset(RunStateResetFn f) { state_resets().push_back(f); }

RunInfo& run_info() { return g_run; }
InputLine& input_line() { return g_input; }
StatCounts& stat_counts() { return g_counts; }

void reset_run_state() {
  g_run = RunInfo{};
  g_input = InputLine{};
  g_counts = StatCounts{};
  mess_buf() = MessBuf{};
  clear_work_files();
  for (RunStateResetFn f : state_resets()) f();
}

}  // namespace ktr

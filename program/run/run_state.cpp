#include "program/run/run_state.h"

#include <string>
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

std::string statement_place() {
  if (g_run.statement_line <= 0) return {};
  return "    statement in line " + std::to_string(g_run.statement_line) + " of input file : " +
         std::string(g_run.current_input.view());
}

void end_statement_place() { g_run.statement_line = 0; }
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

#include "program/run/run_state.h"

#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {
RunInfo g_run;
InputLine g_input;
StatCounts g_counts;
}  // namespace

RunInfo& run_info() { return g_run; }
InputLine& input_line() { return g_input; }
StatCounts& stat_counts() { return g_counts; }

void reset_run_state() {
  g_run = RunInfo{};
  g_input = InputLine{};
  g_counts = StatCounts{};
  mess_buf() = MessBuf{};
  clear_work_files();
}

}  // namespace ktr

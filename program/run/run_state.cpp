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

std::vector<KeptStatement>& kept_places() {
  static std::vector<KeptStatement> v;
  return v;
}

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

int keep_statement_place() {
  std::string place = statement_place();
  if (place.empty()) return 0;
  std::vector<KeptStatement>& v = kept_places();
  const std::string_view line = g_input.copy.view();
  const std::size_t first = line.find_first_not_of(' ');
  std::string text(first == std::string_view::npos ? std::string_view{} : line.substr(first));
  v.push_back(KeptStatement{std::move(text), std::move(place)});
  return static_cast<int>(v.size());
}

KeptStatement kept_statement(int number) {
  const std::vector<KeptStatement>& v = kept_places();
  if (number < 1 || number > static_cast<int>(v.size())) return {};
  return v[static_cast<std::size_t>(number - 1)];
}
InputLine& input_line() { return g_input; }
StatCounts& stat_counts() { return g_counts; }

void reset_run_state() {
  g_run = RunInfo{};
  g_input = InputLine{};
  g_counts = StatCounts{};
  kept_places().clear();
  mess_buf() = MessBuf{};
  clear_work_files();
  for (RunStateResetFn f : state_resets()) f();
}

}  // namespace ktr

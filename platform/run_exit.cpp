// The one end of a run.
#include "platform/run_exit.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/units.h"

namespace plat {
namespace {

ExitHook g_hook = nullptr;

[[noreturn]] void throw_run_ended(int status) { throw RunEnded{status}; }

// Reports on standard error the files that could not be written or closed since the last
// look (the listing may be one of them) and turns a normal end into a failed one.
std::size_t report_failures(std::size_t from, int& status) {
  const std::vector<std::string> lines = file_failures();
  for (std::size_t k = from; k < lines.size(); ++k) {
    const std::string text = " ***ERROR " + lines[k] + "\n";
    ssize_t n = ::write(2, text.data(), text.size());
    (void)n;
    if (status == 0) status = 1;
  }
  return lines.size();
}

}  // namespace

void end_run(int status) {
  // Whatever was printed reaches its file before anyone looks at it.
  unit_flush_all();
  std::size_t reported = report_failures(0, status);
  if (g_hook) g_hook(status);
  // A failed run may have stopped half-way through a file it updates in place.
  if (status != 0) keep_update_markers();
  unit_close_all();
  report_failures(reported, status);
  // A failed run leaves none of the new files it was making.
  if (status != 0) remove_new_outputs();
  std::exit(status);
}

ExitHook set_exit_hook(ExitHook hook) {
  ExitHook old = g_hook;
  g_hook = hook;
  return old;
}

ExitTrap::ExitTrap() : previous_(set_exit_hook(&throw_run_ended)) {
  // A trapped run starts clean: failures of an earlier test's files are not its own.
  clear_file_failures();
}

ExitTrap::~ExitTrap() { set_exit_hook(previous_); }

}  // namespace plat

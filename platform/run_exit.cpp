// The one end of a run.
#include "platform/run_exit.h"

#include <cstdlib>

#include "platform/units.h"

namespace plat {
namespace {

ExitHook g_hook = nullptr;

[[noreturn]] void throw_run_ended(int status) { throw RunEnded{status}; }

}  // namespace

void end_run(int status) {
  // Whatever was printed reaches its file before anyone looks at it.
  unit_flush_all();
  if (g_hook) g_hook(status);
  unit_close_all();
  std::exit(status);
}

ExitHook set_exit_hook(ExitHook hook) {
  ExitHook old = g_hook;
  g_hook = hook;
  return old;
}

ExitTrap::ExitTrap() : previous_(set_exit_hook(&throw_run_ended)) {}

ExitTrap::~ExitTrap() { set_exit_hook(previous_); }

}  // namespace plat

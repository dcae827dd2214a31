// The one way a run ends. Every reporter of the program and every stop of Drevel comes here,
// so a test can intercept the end and read what was printed instead of losing the process.
#pragma once

namespace plat {

// Thrown by the test interceptor in place of ending the process.
struct RunEnded {
  int status;
};

using ExitHook = void (*)(int status);

// Flushes every unit and calls the hook, if one is set; a hook that throws (the test
// interceptor) keeps the process and its open units. Otherwise closes every unit and ends
// the process with the status.
[[noreturn]] void end_run(int status);

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the run as a kill does (the files being made stay
// under their temporary names, the next run names them), but the followed listing
// (unit_follow) keeps every line printed and gets a last one naming the signal, which goes to
// standard error too; the process then ends by the signal itself (status 128 + the signal).
// A signal ignored when the process started (nohup, a background job) stays ignored.
void catch_stop_signals();

// Returns the previous hook. nullptr restores the plain end.
ExitHook set_exit_hook(ExitHook hook);

// Installs a hook that throws RunEnded{status} for as long as the object lives.
class ExitTrap {
 public:
  ExitTrap();
  ~ExitTrap();
  ExitTrap(const ExitTrap&) = delete;
  ExitTrap& operator=(const ExitTrap&) = delete;
 private:
  ExitHook previous_;
};

}  // namespace plat

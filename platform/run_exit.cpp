// The one end of a run.
#include "platform/run_exit.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/run_lock.h"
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

// The thread that runs the program: a stop signal that reaches another thread is handed to
// it, so that the listing is written while its writer stands still.
pid_t g_run_thread = 0;

const char* stop_signal_name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
  }
  return "?";
}

// Async-signal-safe throughout: a fixed buffer, write and pwrite, no allocation.
void on_stop_signal(int sig) {
  const int saved = errno;
  const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
  if (g_run_thread != 0 && self != g_run_thread) {
    ::syscall(SYS_tgkill, ::getpid(), g_run_thread, sig);
    errno = saved;
    return;
  }
  char line[96];
  std::size_t n = 0;
  auto add = [&](const char* t) {
    while (*t && n < sizeof line - 1) line[n++] = *t++;
  };
  add("\n Kestrun execution stopped by signal ");
  add(stop_signal_name(sig));
  add("\n");
  unit_follow_last_words(line, n);
  ssize_t k = ::write(2, line, n);
  (void)k;
  // The names go free as at a run's end (a name whose NAME.new is left keeps its hold file).
  release_holds_at_signal();
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  errno = saved;
}

// A memory that runs out while the libraries are being loaded, before the program has a
// listing or a file of its own (a work array made at load): named on standard error and
// ended with the status of a failed run instead of an abort. The program puts its own
// handler in place once it runs.
void early_terminate() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      static constexpr char text[] =
          "***Error met during allocation of memory\n   on location : start-up\n"
          "   hint: maybe a bigger memory would help\n";
      ssize_t k = ::write(2, text, sizeof text - 1);
      (void)k;
      ::_exit(1);
    } catch (...) {
    }
  }
  std::abort();
}
[[maybe_unused]] const std::terminate_handler g_previous_terminate = std::set_terminate(early_terminate);

}  // namespace

void catch_stop_signals() {
  g_run_thread = static_cast<pid_t>(::syscall(SYS_gettid));
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&sa.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

void end_run(int status) {
  // Whatever was printed reaches its file before anyone looks at it.
  unit_flush_all();
  std::size_t reported = report_failures(0, status);
  if (g_hook) g_hook(status);
  // A failed run may have stopped half-way through a file it updates in place.
  if (status != 0) keep_update_markers();
  // The listing last: a failed run leaves none of the new files it was making, and on a full
  // disk their room lets the listing's kept lines reach it.
  const int listing = unit_followed();
  unit_close_all(listing);
  reported = report_failures(reported, status);
  if (status != 0) remove_new_outputs();
  if (listing >= 0) {
    unit_close(listing);
    report_failures(reported, status);
    // A listing that could not be closed whole fails the run: its new files go too.
    if (status != 0) remove_new_outputs();
  }
  // Every file written: the names go free.
  release_holds();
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

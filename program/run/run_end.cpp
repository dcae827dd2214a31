#include "program/run/run_end.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/run/durable.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// A fatal error met while the error stop itself runs (the attached-files table, the close
// of the result file) must not start the sequence again.
bool g_stopping = false;
// Under a test's exit trap the end unwinds through here; the next run starts clean.
struct StopGuard {
  StopGuard() { g_stopping = true; }
  ~StopGuard() { g_stopping = false; }
};

constexpr std::string_view RULE70 =
    "----------------------------------------------------------------------";

std::vector<RunEndCloseFn>& closes() {
  static std::vector<RunEndCloseFn> v;
  return v;
}

int seconds_of_day(const plat::DateTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }
}  // namespace

RunEndClose::RunEndClose(RunEndCloseFn f) { closes().push_back(f); }

void run_end_close_all() {
  for (RunEndCloseFn f : closes()) f();
}

void note_work_file(std::string_view path) { plat::note_work_file(path); }
bool is_work_file(std::string_view path) { return plat::is_work_file(path); }
void clear_work_files() { plat::clear_work_files(); }

void SCRATCH_DEL() {
  for (int unit = 42; unit <= 76; ++unit) {
    if (unit == 51 || unit == 53 || unit == 54) continue;
    if (plat::unit_is_open(unit)) plat::unit_close(unit);
  }
  static constexpr std::string_view patterns[] = {"*.NLI", "*.MLG", "FOR007", "*SCRATCH*",
                                                  "*fort*"};
  const std::string dir = plat::current_dir();
  for (std::string_view pattern : patterns) {
    for (const std::string& name : plat::list_dir(dir, pattern, true)) {
      const std::string path = dir + "/" + name;
      if (plat::is_work_file(path)) {
        plat::remove_file(path);
        plat::forget_work_file(path);
      }
    }
  }
}

void RUN_TIME() {
  MessBuf& mb = mess_buf();
  RunInfo& ri = run_info();
  const double cpu = plat::cpu_seconds() - ri.cpu_start;
  mb.blank(1);
  mb.set(2, RULE70);
  mb.set(3, (plat::Line() << plat::A("TOTAL CPU-TIME    : ") << plat::F(12, 3, cpu)).str());
  MESS_PRI(3);
  const plat::DateTime now = plat::now_local();
  char date[24];
  std::snprintf(date, sizeof date, "%04d%02d%02d", now.year % 10000, now.month % 100,
                now.day % 100);
  mb.run_date.assign(std::string_view(date, 8));
  int elapsed = seconds_of_day(now) - ri.start_time;
  if (elapsed < 0) elapsed += 86400;  // the run passed midnight
  ri.start_time = elapsed;
  mb.set(1, (plat::Line() << plat::A("TOTAL CLOCK-TIME  : ") << plat::I(12, elapsed)).str());
  MESS_PRI(1);
}

void ERROR_STOP(int n) {
  MessBuf& mb = mess_buf();
  if (n < 1) n = 1;
  if (mess_capture()) {
    // A section designed apart: its stop goes to the run's thread, which ends the run with it
    // when the section's turn comes.
    SectionStop s;
    s.n = std::min(n, MESS_LINES);
    s.lines.assign(mb.lines.begin(), mb.lines.begin() + s.n);
    throw s;
  }
  // With no listing open (PRIWF NF= closed it) the error would reach nobody.
  if (mb.print_unit <= 0) mb.screen_flag = 1;
  mb.blank(1);
  MESS_PRI(n);
  if (g_stopping) plat::end_run(EXIT_ERROR);
  StopGuard guard;
  mb.set(2, " Kestrun execution finished due to found error");
  MESS_PRI(2);
  settle_commits_at_stop();
  FILST_PRI();
  run_end_close_all();
  SCRATCH_DEL();
  plat::end_run(EXIT_ERROR);
}

}  // namespace ktr

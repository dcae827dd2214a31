#include "program/run/run_end.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/run/durable.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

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

constexpr std::string_view RUN_END_RULE70 =
    "----------------------------------------------------------------------";

std::vector<RunEndCloseFn>& closes() {
  static std::vector<RunEndCloseFn> v;
  return v;
}

// The memory the stop at an exhausted memory takes back to print and clean up with.
constexpr std::size_t STOP_RESERVE = std::size_t{4} << 20;
std::unique_ptr<char[]>& stop_reserve() {
  static std::unique_ptr<char[]> r;
  return r;
}
std::thread::id g_run_thread;

std::string memory_location() {
  const std::string_view word = trimmed(input_line().word.view());
  return word.empty() ? std::string("start-up") : std::string(word);
}

// What ends the process with no handler for its exception: the memory that ran out stops
// the run on the run's thread; on another thread, the lines go to the listing and the
// console as a signal's last words do, the new files are removed and the run ends.
void on_terminate() {
  bool memory = false;
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      memory = true;
    } catch (...) {
    }
  }
  if (!memory) std::abort();
  stop_reserve().reset();
  if (std::this_thread::get_id() == g_run_thread) on_out_of_memory();
  static constexpr char text[] =
      "\n***Error met during allocation of memory\n   on location : a helper thread of the run\n"
      "   hint: maybe a bigger memory would help\n Kestrun execution finished due to found error\n";
  plat::unit_follow_last_words(text, sizeof text - 1);
  ssize_t k = ::write(2, text, sizeof text - 1);
  (void)k;
  plat::remove_new_outputs();
  ::_exit(EXIT_ERROR);
}

// The files the system refused the run (a write past a file-size limit, a scratch file of the
// file library in a folder that may not be written), with the system's reason: the report
// that stops the run may know the unit or the status only.
void name_refused_files() {
  std::vector<std::string> lines = plat::file_failures();
  for (std::string& l : plat::refusals()) lines.push_back(std::move(l));
  if (lines.empty()) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  int k = 1;
  for (const std::string& l : lines) {
    if (k == MESS_LINES) break;
    mb.set(++k, " ***ERROR " + l);
  }
  MESS_PRI(k);
}

int seconds_of_day(const plat::DateTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }
}  // namespace

RunEndClose::RunEndClose(RunEndCloseFn f) { closes().push_back(f); }

void run_end_close_all() {
  for (RunEndCloseFn f : closes()) f();
}

void keep_memory_for_stop() {
  g_run_thread = std::this_thread::get_id();
  if (!stop_reserve()) stop_reserve().reset(new (std::nothrow) char[STOP_RESERVE]);
  std::set_terminate(on_terminate);
}

void on_out_of_memory() {
  stop_reserve().reset();
  // A memory that runs out again while the stop prints: the stop ends the run as it stands.
  static bool met = false;
  if (met) plat::end_run(EXIT_ERROR);
  met = true;
  ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, memory_location());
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
  mb.set(2, RUN_END_RULE70);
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

namespace {
std::vector<std::vector<std::string>>& stop_notes() {
  static std::vector<std::vector<std::string>> v;
  return v;
}
}  // namespace

StopNote::StopNote(std::vector<std::string> lines) { stop_notes().push_back(std::move(lines)); }
StopNote::~StopNote() { stop_notes().pop_back(); }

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
  // A stop met while a statement is read says where the statement stands: from an included
  // file the message alone does not tell which file.
  for (const std::vector<std::string>& note : stop_notes())
    for (const std::string& line : note)
      if (n < MESS_LINES) mb.set(++n, line);
  if (const std::string place = statement_place(); !place.empty() && n < MESS_LINES) {
    mb.set(++n, place);
    end_statement_place();
  }
  mb.blank(1);
  MESS_PRI(n);
  if (g_stopping) plat::end_run(EXIT_ERROR);
  StopGuard guard;
  name_refused_files();
  mb.set(2, " Kestrun execution finished due to found error");
  MESS_PRI(2);
  settle_commits_at_stop();
  FILST_PRI();
  run_end_close_all();
  SCRATCH_DEL();
  plat::end_run(EXIT_ERROR);
}

}  // namespace ktr

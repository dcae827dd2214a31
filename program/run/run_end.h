// The two ends of a run: RUN_END (normal end with the end-of-run report, exit status 0,
// program/drivers/startup.h) and ERROR_STOP (fatal error, exit status 1). Both end through
// plat::end_run, so a test installs plat::ExitTrap and reads the listing lines afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ktr {

inline constexpr int EXIT_NORMAL = 0;
inline constexpr int EXIT_ERROR = 1;

// Prints MESS_BUF lines 1..n (line 1 blanked first), the finish line and the attached-files
// table, closes the result file, deletes the run's scratch files and ends with status 1.
[[noreturn]] void ERROR_STOP(int n);
// Lines that a stop of the run's thread adds after its own while the note lives: a step that
// reads a statement's record names the statement and the way out where a routine below it
// stops on what the statement asked. Notes nest; the innermost is printed last.
class StopNote {
 public:
  explicit StopNote(std::vector<std::string> lines);
  ~StopNote();
  StopNote(const StopNote&) = delete;
  StopNote& operator=(const StopNote&) = delete;
};
// Memory that ran out where no owner of the request stops the run itself (a std::bad_alloc
// out of a container's growth, a library's call): the run stops as at any failed allocation
// (ALLOC_ERR), the location the statement being run. on_out_of_memory first gives back the
// memory kept for the stop (keep_memory_for_stop), so the stop can print and clean up.
[[noreturn]] void on_out_of_memory();
// Keeps a little memory aside for that stop, and makes a std::bad_alloc that ends the process
// without a handler (one thrown where nothing may throw, or on a helper thread) stop the same
// way instead of aborting. Called once by the run's thread at the start.
void keep_memory_for_stop();

// The closes of the files that their owners keep open to the end of a run (the result file),
// which both ends make before the scratch files go; each owner registers its close beside
// the file, as RunReset does its reset:
//
//   const RunEndClose close_rfile(RFILE_CLO);
using RunEndCloseFn = void (*)();
struct RunEndClose {
  explicit RunEndClose(RunEndCloseFn f);
};
// Calls every registered close, in the order of registration.
void run_end_close_all();
// CPU and clock time of the run, printed by RUN_END.
void RUN_TIME();
// Closes the scratch units and deletes the run's own scratch files in the work folder.
void SCRATCH_DEL();

// Files that this run made as work files of its own (named scratch files, solver logs). Only
// files noted here are deleted at the end by the scratch patterns: a user's file that merely
// matches a pattern ("effort.txt" for "*fort*") is never touched. The name is made absolute.
// The list is the platform's (plat::note_work_file), so Drevel's work files count too.
void note_work_file(std::string_view path);
bool is_work_file(std::string_view path);
void clear_work_files();

}  // namespace ktr

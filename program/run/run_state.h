// State of the run that lives from start-up to the end: RUN_INFO (version, user, times,
// file names, the input stack of the read loop), INPUT_LINE (the line being handled) and
// STAT_COUNTS (record counts that several subsystems read and the project files store).
#pragma once

#include <array>
#include <string>
#include <vector>
#include <cstdint>

#include "platform/units.h"
#include "program/run/text.h"

namespace ktr {

// Program constants.
inline constexpr int VERSION_MAJOR = 6, VERSION_MINOR = 4, VERSION_PATCH = 3;
inline constexpr std::string_view PRODUCT_NAME = "Kestrun";
inline constexpr std::string_view SHORT_NAME = "ktr";
inline constexpr std::string_view RELEASE_DATE = "14-Mar-25 ";
// Blank in a release build; a development build sets a tag and is warned about at start-up.
#ifndef KTR_BUILD_TAG
#define KTR_BUILD_TAG "   "
#endif
inline constexpr std::string_view BUILD_TAG = KTR_BUILD_TAG;

// Fixed units of run control.
inline constexpr int START_ERR_UNIT = 10;
inline constexpr int LISTING_UNIT = 11;
inline constexpr int INPUT_UNIT = 12;
inline constexpr int COPY_UNIT = 20;
// INCDF files are read on units of their own, clear of every other fixed unit of the
// program (the copy file, the project files, the scratch units 42-76, the STEP files on
// 99 + the stage's index, however many stages there are): the top of the unit table.
inline constexpr int INCLUDE_UNIT_BASE = 9960;
inline constexpr int MAX_INPUT_FILES = 32;  // the main file and 31 nested INCDF levels
static_assert(INCLUDE_UNIT_BASE + MAX_INPUT_FILES - 2 <= plat::MAX_UNIT);

// Unit of the input file at stack depth `count` (1 = the main file).
inline int input_unit_for(int count) {
  return count <= 1 ? INPUT_UNIT : INCLUDE_UNIT_BASE + count - 2;
}

struct RunInfo {
  Text<11> version;            // PROG_VERS
  Text<8> user;                // log-in name
  Text<10> time_of_day;        // hhmmss.sss at start-up
  int start_time = 0;          // seconds of the day at start-up
  double cpu_start = 0.0;      // first CPU-time reading
  Name input_name;             // main input file, absolute
  Name output_name;            // listing file
  int warnings = 0;            // warnings printed during the run

  // Read loop.
  int input_unit = INPUT_UNIT;
  std::array<Name, MAX_INPUT_FILES> open_inputs;  // entry 1 the main file
  int open_count = 0;
  Name current_input;          // file being read; readers that record a source use it
  Item include_prefix;         // PREFI; blank: none
  char letter = ' ';           // data-version letter (DATAV)
  Name copy_name;              // DATAV copy file; blank: no copy being made
  bool echo = false;           // PRI=ON
  std::vector<std::string> inputs_read;  // every INCDF file opened so far, as opened
  bool long_line_named = false;          // a line cut at its declared length was named
  std::array<int, MAX_INPUT_FILES> lines_read{};  // lines read so far of each open input file
  int statement_line = 0;      // line of current_input whose statement is being read; 0: none

  // Plot files: the tendon and stirrup area levels outgrew NUMLEV in a file of this run.
  bool plot_tendon_overflow = false, plot_stirrup_overflow = false;
};
RunInfo& run_info();

// While the read loop handles a line of an input file, a stop names the file and the line: the
// line a stop adds, "    statement in line n of input file : name"; empty when no statement
// is being read (start-up, the end of the input, the work EXECD runs).
std::string statement_place();
// The line being handled is done with. EXECD calls it once its items are read, so that the
// stops of the design it runs do not name its line.
void end_statement_place();
// Marks line n of the current input file as the one being handled, for one pass of the read
// loop: the place ends with the scope, also when the line's stop unwinds it.
// A statement whose record a later step reads (the design model, the tables, the analysis)
// keeps its place for that step's messages: keep_statement_place() keeps the text and the
// place of the statement being read and gives its number (0 when none is being read), which
// kept_statement() turns back into the two lines "    <statement text>" and the place line
// (empty for 0 or a number the run does not hold). The places live for the run.
int keep_statement_place();
struct KeptStatement {
  std::string text;   // the statement as written, trailing blanks off
  std::string place;  // "    statement in line n of input file : name"
};
KeptStatement kept_statement(int number);

class StatementPlace {
 public:
  explicit StatementPlace(int n) { run_info().statement_line = n; }
  ~StatementPlace() { end_statement_place(); }
  StatementPlace(const StatementPlace&) = delete;
  StatementPlace& operator=(const StatementPlace&) = delete;
};

struct InputLine {
  Item line;                   // the record just read
  Item copy;                   // kept for messages and HEADL
  Items items;
  int count = 0;
  Word6 word;                  // first six characters of item 1, upper-cased
};
InputLine& input_line();

// Counts of stored records that other subsystems read or the project files store.
// Each field is written by the statement owner named beside it.
struct StatCounts {
  int decas = 0;               // DECAS records (load combinations / design cases)
  int n_design_cases = 0;      // design cases of the run (DEC-file record 1 word 1)
  int n_fatigue_cases = 0;     // fatigue cases (word 11)
  int n_wave_cases = 0;        // wave cases (word 15)
  int telay = 0;               // TELAY entries (materials)
  int reloc = 0;               // RELOC statements (sections)
  int srloc = 0;               // SRLOC statements
  int reres = 0;               // RERES statements
  int file_count = 0;          // FILE_TABLE rows (file documentation)
  int file_capacity = 0;
};
StatCounts& stat_counts();

// Back to the state before start-up (used by RUN_MAIN and by tests that run it twice).
void reset_run_state();
// What other owners reset with the run's state (the files of a stopped earlier run still
// waiting for their commit, program/projectfiles/dec_files.h), registered beside their state:
//
//   const RunStateReset forget_pending_files(pending_files_forget);
using RunStateResetFn = void (*)();
struct RunStateReset {
  explicit RunStateReset(RunStateResetFn f);
};

}  // namespace ktr

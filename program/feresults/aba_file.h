// The ABAQUS results of a run: the ABAFI statement (attach the .aba text file that a conversion
// script wrote from the ABAQUS result database) and the ODBFI statement (run that conversion
// first, then attach), and the .abq file they build: the data lines of the .aba file copied
// into a direct-access scratch file on unit 35, one record per line, so that every reader
// reaches any line by its record number (ABAQUS_READLINE_DA) and splits only that line.
//
// Attaching fills FE_SUPEL (fe_model.h) with one row per ABAQUS instance (instances play the
// part of superelements), notes where each instance's blocks begin (ABA_INDEX) and where each
// element's 110 line lies (ABA_ELREC), and selects instance 1 (SUPELM_ABA, aba_readers.h).
//
// The .aba file is outside input: a line that does not read, a count that does not fit the
// file or the tables, or a block that is not where its counts put it stops the run with the
// file name, the line number in the .aba file and the line itself.
//
// ODBFI runs "abaqus cae -noGui <script> -- <base>" as an argument vector through the
// platform's process layer (never a shell): the command "abaqus" is looked up in PATH, the
// script name is the setting KESTRUN_ODB_SCRIPT (environment; "odb2aba.py" when unset).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/feresults/fe_model.h"
#include "program/run/text.h"

namespace ktr {

inline constexpr int ABA_UNIT = 30;      // the .aba file while it is copied
inline constexpr int ABQ_UNIT = 35;      // the .abq file, open for the rest of the run
inline constexpr int ABA_MAX_INSTANCES = 1024;
inline constexpr std::string_view ODB_SCRIPT_SETTING = "KESTRUN_ODB_SCRIPT";
inline constexpr std::string_view ODB_SCRIPT_DEFAULT = "odb2aba.py";

// ABA_INDEX columns of one instance: records of its 100 line, its first 110, 120 and 300
// lines (0 where there is none).
using AbaIndexRow = std::array<std::int32_t, 4>;

struct AbaState {
  Item fnm;                      // FNM= of ABAFI/ODBFI (PRE= and SUF= are abafi_names())
  Item date_line, ver_line;      // "DATE: ..." and "ABAQUS VER.: ..." of the attached file
  int lrecl = 0;                 // LRECL: record length of the .abq file in characters
  int nrec = 0;                  // NREC: records of the .abq file
  bool abq_open = false;         // unit 35 holds the .abq file
  std::string aba_name;          // the .aba file (for the messages of the readers)
  std::vector<AbaIndexRow> index;   // ABA_INDEX, instance i at index[i - 1]
  // ABA_ELREC: the record of the 110 line of element k of instance i at
  // elrec[elrec_start[i - 1] + k - 1] (a table of each instance's own length).
  std::vector<std::int32_t> elrec;
  std::vector<std::size_t> elrec_start;
  int element_record(int inst, int k) const {
    return elrec[elrec_start[static_cast<std::size_t>(inst - 1)] + static_cast<std::size_t>(k - 1)];
  }
  // The records after which a 999 line was skipped (one entry per such line, ascending), so
  // that a record is named by its line in the .aba file.
  std::vector<std::int32_t> skipped_after;
};
AbaState& aba_state();

// FNM= of the ABAFI/ODBFI statements; non-blank once given (the OLC-file creation takes it as
// the sign that ABAQUS results are attached).
const Item& abafi_fnm();
// The file names of the statement data: the .aba file (PRE, FNM, "." and the first three
// characters of SUF), the base name (PRE and FNM) and the .odb file of ODBFI (the base name,
// "." and the suffix given).
std::string aba_base_name();
std::string aba_file_name();

// Opens the .aba file that the statement data name and builds the .abq file, FE_SUPEL,
// ABA_INDEX, ABA_ELREC and the model tables; selects instance 1 and prints the file's data.
void ABAFILE_OPE();
// FE_SUPEL from the 100, 101 and 300 lines of every instance.
void ABAFI_OPEN();
// ABA_ELREC from the 110 lines of every instance.
void ELREC_ABA();
// The items of record `record` of the .abq file as LINE_SPLIT leaves them (blank where
// absent); returns the item count. A record outside the file, or a line that does not split
// (a character the input language does not allow, more than 30 items), stops the run naming
// the .aba file and line.
int ABAQUS_READLINE_DA(int record, Items& items);
// Closes unit 35 (nothing in the run calls it; the end of the run closes every unit).
void ABAFILE_CLO();

// The line of the .aba file that record `record` of the .abq file holds.
long long aba_line_of(int record);

// Stops the run with the lines given (from message line 2 on), then the .aba file name and
// the line that record `record` came from, with the line's text. For the readers' checks.
[[noreturn]] void aba_record_stop(std::initializer_list<std::string_view> lines, int record);
// Item k of a line as a 32-bit integer or a single-precision real in free format; an item
// that does not read (or is absent) stops the run naming file, line and item.
std::int32_t aba_int(const Items& items, int k, int record);
float aba_real(const Items& items, int k, int record);

// The first record of instance `inst` (its 100 line) and its last record.
int aba_first_record(int inst);
int aba_last_record(int inst);

// The statement readers (the one reader signature of program/run/readers.h).
void ABAFI_DMA(int count, Items& items, int len);
void ODBFI_DMA(int count, Items& items, int len);

}  // namespace ktr

// The RFILE statement: the KLN result file and the T-file and L-file of the FE analysis, the
// length and force units of the FE model, the element kind for section generation and the
// print of the result-case references. A statement that names a KLN file starts Drevel
// (DREVEL_START) and attaches the file (RFILE_OPE, kln_file.h).
//
// Files named with PRE= are copied from that folder into the work folder first; with PRE=
// the names must be plain file names, so a copy never lands outside the work folder.
#pragma once

#include <string>
#include <string_view>

#include "program/run/text.h"

namespace ktr {

struct RfileData {
  Name kln_base;          // KLN_BASE_NAME: the name up to the last "." of its file part
  Name kln_file;          // KLN_FILE_NAME: the file opened (absolute once RFILE_OPE has run)
  Item kln_given;         // the FNM= value the names are derived from at each statement
  Name kln_name;          // the file name derived from it, as given (relative or absolute)
  Name tfile;             // TFILE_NAME (TFI=)
  Name lfile;             // LFILE_NAME (LFI=)
  Item prefix;            // RFILE_PREFIX (PRE=), quotes removed
  Text<4> typ;            // RFILE_TYP: "SHE ", "SOL " or blank
  float length_factor = 1000.0f;   // LENGTH_FACTOR: millimetres in the model's length unit
  Text<2> length_unit{"m "};       // LENGTH_UNIT
  float force_factor = 1000.0f;    // FORCE_FACTOR: newtons in the model's force unit
  Text<2> force_unit{"kN"};        // FORCE_UNIT
  int rdresr_print = 0;            // RDRESR_PRINT: 1 prints RDRESREF at the next selection
  int lun_place = 0;               // the kept place of the statement that gave LUN= (0: none)
};
RfileData& rfile_data();

// Starts Drevel (KLFTOL, VR3782) and prints its identification; stops the run when it cannot.
void DREVEL_START();

// The label of the attached KLN file: the RFILE folder, "/" and the name when the statement
// gave a folder, else the name.
std::string kln_label();

// The ABAFI fields that RFILE writes (the ABAFI statement owns the rest of its data).
struct AbafiNames {
  Item prefix;            // ABAFI PRE=
  Text<4> suffix;         // ABAFI SUF= (RFILE SUF= sets it too)
  Name file_name;         // ABA_FILE_NAME; blank when no ABAQUS results are attached
  bool attached = false;  // ABA_ATTACHED
};
AbafiNames& abafi_names();

// The statement reader (the one reader signature of program/run/readers.h).
void RFILE_DMA(int count, Items& items, int len);

}  // namespace ktr

// The NONLI values that other subsystems read: NSR=, the maximum number of analysis runs (0
// after "INI"), which the STEP files store, and the program of the ordered FE analysis
// ("QUONDA  " for the external solver, "ZOZOZU  " for the in-house solver, blank when no
// NONLI statement was given), which the equilibrium load cases and the beam sections read.
// The NONLI reader sets them.
#pragma once

#include "program/run/text.h"

namespace ktr {

int& NONLI_NSR();
Text<8>& NONLI_PROGRAM();
// The kept place (keep_statement_place) of the NONLI statement that chose the program; 0: none.
int& NONLI_PROGRAM_PLACE();

}  // namespace ktr

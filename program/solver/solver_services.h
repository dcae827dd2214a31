// Services of other subsystems that the in-house solver calls, and the routines of the
// solver's own second part (the non-linear road), each with a weak stand-in in
// solver_services.cpp until its owner lands. The owner then declares the service in its own
// header, the solver includes that header, and the declaration and the stand-in here go: a
// weak stand-in whose signature differs from the owner's is never replaced.
//
// Stand-ins of work that this build cannot do stop the run with
// " ***ERROR : <name> is not available in this build"; stand-ins of tables are empty.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/projectfiles/olc_source.h"
// LCFAC_SET of the combination loads, for the callers that take it from this header.
#include "program/sections/shsec.h"
#include "program/solver/combination.h"
// The current design case and its DTL number (design_case_current, design_case_dtl).
#include "program/loadcases/design_case_table.h"
#include "program/loadcases/design_run.h"

namespace ktr {

// The stop of a stand-in: line 2 names the routine, then ERROR_STOP.
[[noreturn]] void not_in_this_build(std::string_view routine);

// FE results and analysis load cases (program/feresults/): the M-files into the
// superelement records of YQ_MODEL. The load columns LCOL, LCNO and NLC come from
// program/feresults/loadc.h, the external solver's node translations and element stresses
// (NODTRA, ELMSTR) from program/feresults/kln_readers.h.
void MFILE_EXP();

// The LORES table is the LORES statement's (lores_table of program/loadcases/lores.h).

// The design run's verification (DESIGN_VERI, program/loadcases/design_run.h), the tables
// (program/tables/table_entries.h), the plot files (program/plotfiles/plot_drivers.h) and the
// beam sections (BESEC_MAN of program/sections/besec.h) come from their owners' headers, the
// restart flag (restart_run) from program/projectfiles/dec_files.h.


}  // namespace ktr

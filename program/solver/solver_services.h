// The services of other subsystems that the in-house solver calls, gathered for its routines:
// the load columns LCOL, LCNO and NLC (program/feresults/loadc.h), the external solver's node
// translations and element stresses (NODTRA, ELMSTR, program/feresults/kln_readers.h), the
// M-files into the superelement records of YQ_MODEL (MFILE_EXP, program/feresults/mfile.h),
// the LORES table (lores_table, program/feresults/lores.h), the combination loads and the
// current design case. The design run's verification (DESIGN_VERI,
// program/drivers/design_run.h), the tables (program/tables/table_entries.h), the plot files
// (program/plotfiles/plot_drivers.h) and the beam sections (BESEC_MAN of
// program/sections/besec.h) come from their owners' headers, the restart flag (restart_run)
// from program/projectfiles/dec_files.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/mfile.h"
#include "program/feresults/lores.h"
#include "program/common/olc_source.h"
// LCFAC_SET of the combination loads, for the callers that take it from this header.
#include "program/sections/shsec.h"
#include "program/solver/combination.h"
// The current design case and its DTL number (design_case_current, design_case_dtl).
#include "program/projectfiles/design_case_table.h"

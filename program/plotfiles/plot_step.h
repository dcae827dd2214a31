// The plot file of one construction stage: VQFIL_STP, called by the stage driver once per
// stage that a VQFIL CS= statement asks for, after the stages have been analysed. The file is
// made from the statements with CS= equal to the stage number over the parts of the STEP
// file's design model and written from the stage's STEP file (program/plotdata/step_read.h).
#pragma once

#include <span>
#include <vector>

#include "program/plotfiles/plot_drivers.h"

namespace ktr {

// The stage's plot file from the statements with CS=stage: each selected part makes the file
// anew (the first 32 characters of the file name, the statement's flags, request text and
// options, the part as its only part), so the last selected part of the last matching
// statement stays; REM and FOU are appended to it (left out with a counted warning when no
// file is made yet). Empty when no part was selected.
std::vector<Vqplf> stage_plot_file(const StatTable<VqfilRec>& statements, std::span<const PartRecord> parts, int stage);

// The number of result states of stage position k: the values of its STORE= list and of its
// second case list.
int stage_plot_cases(int k);

// k: the stage's position in the stage table; the stage number is STAGE_STATE's. The VQFIL
// table is kept for later stages and the design run.
void VQFIL_STP(int k);

}  // namespace ktr

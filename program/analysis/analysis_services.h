// Services of other subsystems, and of the second part of the FE analysis runs, that the
// routines of program/analysis call (and work data of the runs that the layered shell element
// of program/elements reads), each with a weak stand-in in analysis_services.cpp until its
// owner lands. The owner then declares the service in its own header, the callers
// here include that header, and the declaration and the stand-in here go: a weak stand-in
// whose signature differs from the owner's is never replaced.
//
// Stand-ins of work this build cannot do stop the run with " ***ERROR : <name> is not
// available in this build" (not_in_this_build, program/solver/solver_services.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The design run (DCODE_MAN, the ordinary design run on the attached results).
#include "program/loadcases/design_run.h"

namespace ktr {

// FE results (program/feresults/): the continuation cards after record i of the card file on
// `unit` (records up to count) read into the continuation-value buffer, four values a card;
// i becomes the record of the last of them.
inline constexpr int LOADC_VALUE_CARDS = 13;
inline constexpr int LOADC_VALUES = 4 * LOADC_VALUE_CARDS;
std::array<double, LOADC_VALUES>& LOADC_VAL();
void LOADC_SEC(int unit, int count, int& i);

// The FE analysis runs' own work data of the non-linear iterations (program/analysis/): THST,
// ten singles per design section, words 1 and 2 the initial strains at face 1 and face 2 that
// the design case's BEISTE loads impose; LAYER_COO, those strains of design section i linear
// through the thickness h of the current OLC-file record (word 1481), at the centres of the
// N_LAY= slices, at the rebar layers of RLAY_SEC and at the tendon layers of TLAY_SEC (room for
// 100, 30 and 30 values).
std::vector<float>& THST();
void LAYER_COO(int i, float concrete[100], float rebar[30], float tendon[30]);

// The second part of the FE analysis runs (program/analysis/): the contact elements and the
// external-solver analysis driver.
void CELEM_CRE();
void NONLI_EXT();

}  // namespace ktr

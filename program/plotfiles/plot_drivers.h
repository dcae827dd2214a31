// The plot-file drivers: VQFIL_CRE writes the plot files of a design run (called once per
// design run, right after TABLE_EXE); the plot files of a construction stage (VQFIL_STP)
// still have their stand-in in program/stages/stage_solutions.h.
#pragma once

namespace ktr {

void VQFIL_CRE();

}  // namespace ktr

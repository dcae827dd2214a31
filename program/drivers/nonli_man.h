// The FE analysis manager and the external solver start.
//
// NONLI_MAN runs in place of the ordinary design run when a NONLI statement names an FE
// program: it copies the L-file from the RFILE folder, merges it into the T-file, opens the
// T-file on unit 41 and takes one of three roads: the external solver once and the ordinary
// design run (QUONDA, NSR=0), the non-linear analysis with the external solver (QUONDA,
// NSR>0: NONLI_EXT), or the in-house solver (YQSOL_MAN).

//
// QUOND_EXE, the external solver start, is program/analysis/quond_exe.h.
#pragma once

#include "program/analysis/quond_exe.h"

namespace ktr {

void NONLI_MAN();
// The driver NONLI_MAN hands the non-linear analysis with the external solver to: NONLI_EXT,
// unless a benchmark installs another (nullptr: NONLI_EXT again).
using AnalysisDriver = void (*)();
void set_analysis_driver(AnalysisDriver driver);
void NONLI_CHE();

}  // namespace ktr

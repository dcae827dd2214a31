// The FE analysis manager and the external solver start.
//
// NONLI_MAN runs in place of the ordinary design run when a NONLI statement names an FE
// program: it copies the L-file from the RFILE folder, merges it into the T-file, opens the
// T-file on unit 41 and takes one of three roads: the external solver once and the ordinary
// design run (QUONDA, NSR=0), the non-linear analysis with the external solver (QUONDA,
// NSR>0: NONLI_EXT), or the in-house solver (YQSOL_MAN).
//
// QUOND_EXE starts the external solver once, without a shell: the program named by SPA=
// (its double quotes removed) with that path as its only argument, in the work folder, its
// standard input the null device, none of our descriptors open in it. The old R-file is
// deleted before the start, so a solver that writes no result file is caught, never read as
// if it had.
#pragma once

namespace ktr {

void NONLI_MAN();
// The driver NONLI_MAN hands the non-linear analysis with the external solver to: NONLI_EXT,
// unless a benchmark installs another (nullptr: NONLI_EXT again).
using AnalysisDriver = void (*)();
void set_analysis_driver(AnalysisDriver driver);
void NONLI_CHE();
void QUOND_EXE();

}  // namespace ktr

// The analysis with the external solver QUONDA and its non-linear iterations.
//
// NONLI_EXT runs the whole analysis and design: the T-file into card files, the model
// preparation, the model and load cards, the T-file rewritten and the first (linear) solver
// run, its results stored in the OLC-file and the linear section forces of every design case,
// then NONLI_EXE, the extrapolated sections and the design, tables and plot files.
//
// NONLI_EXE iterates each design case in turn: new layered stiffness, BEISTE, contact and
// load cards, a rewritten T-file, a solver run and the node displacements of its results
// (DISPL_DIF), until the largest translation changes by less than NDT= or NSR= runs were
// made; then the section forces of the last run. GCORD_UPD moves the current geometry of the
// T-file by the displacements of a design case (the variable-geometry setting).
//
// BEIST_CRE, the BEISTE face values of a design case, is program/analysis/beiste.h.
#pragma once

#include "program/analysis/beiste.h"

namespace ktr {

void NONLI_EXT();
// NONLI_EXT before the iterations (the T-file into card files up to the design nodes of the
// first run) and after them (the extrapolated sections, the design, tables and plot files).
void nonli_ext_prepare();
void nonli_ext_finish();
void NONLI_EXE();
// The node displacements of the last solver run for design case i into the NOD-file (values
// 5-10 of the case), and the convergence measure: the largest translation over the design
// nodes (dmax, m), the change of that node's translation since the run before (ddiff, m) and
// the node's number. Ties go to the later node.
void DISPL_DIF(int i, float& dmax, float& ddiff, int& node);
void GCORD_UPD(int i);

}  // namespace ktr

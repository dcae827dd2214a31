// The in-house solver's driver (yqsol_man.cpp).
#pragma once

#include "program/solver/yqsol.h"

namespace ktr {

void YQSOL_MAN();
// GDIS with max(NLC, NDC) columns and GLOA with NLC columns, NEQ = 3 NNOD rows (the
// driver's step before the load-case and equation-system set-up).
void yqsol_solution_arrays();
// Back to the state before an analysis: the model, the equation system and the arrays.
void yqsol_reset();
// Writes records 1 .. ndsec with all blocks zero; a failed write ends the run.
void inist_zero(int ndsec);

}  // namespace ktr

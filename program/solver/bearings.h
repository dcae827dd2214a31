// The elastomeric bearings in the solver (bearings.cpp); their statement is program/femodel/found_ebear.h.
#pragma once

#include "program/femodel/found_ebear.h"

namespace ktr {

// The start of a design case's non-linear analysis: every bearing IN (word 1 = 1), current
// strain 0 and the statement's threshold back in word 11. A bearing without a positive EMO
// stops the run naming its element.
void EBEAR_RESET();
// After an iteration that did not converge: the mean axial strain of every bearing from the
// current displacements, its state switched and the changes printed.
void EBEAR_UPD();
// The states, stresses and forces of the bearings after a design case's analysis.
void EBEAR_PRI_STATES();

}  // namespace ktr

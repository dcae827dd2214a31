// DEPAR: the reader of the design parameters, their print and their check. The parameters
// themselves (DEPAR_BLOCK, D_COD, the design mode, I_WAV) are program/common/design_parameters.h.
#pragma once

#include "program/run/text.h"
#include "program/common/design_parameters.h"
#include "program/loadcases/decas.h"

namespace ktr {

// Prints the current parameters (the design run, when PRI= was given).
void DEPAR_PRI();
// With a design mode above 0: the material statements of the ordered code must have data.
void DEPAR_CHE();

// The statement reader (the one reader signature of program/run/readers.h).
void DEPAR_DMA(int count, Items& items, int len);

}  // namespace ktr

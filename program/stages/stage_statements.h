// The construction-stage statements: STEPCS (one stage a statement), STEPEL (the stage's
// structural events) and STEPCO (the loads of a step combination).
#pragma once

#include "program/run/text.h"

namespace ktr {

// The statement readers (the one reader signature of program/run/readers.h).
void STPCS_DMA(int count, Items& items, int len);
void STEPEL_DMA(int count, Items& items, int len);
void STPCO_DMA(int count, Items& items, int len);

}  // namespace ktr

// The construction-stage statements: STEPCS (one stage a statement), STEPEL (the stage's
// structural events) and STEPCO (the loads of a step combination).
#pragma once

#include "program/femodel/stage_tables.h"
#include "program/run/text.h"

namespace ktr {

// The statement readers (the one reader signature of program/run/readers.h).
void STPCS_DMA(int count, Items& items, int len);
void STEPEL_DMA(int count, Items& items, int len);
void STPCO_DMA(int count, Items& items, int len);

// The limit-state code (1 ULS ... 5 FLS) of a whole LS= item of the STPCS or STPCO reader;
// the run ends with the statement's message when the item is the last of its line or names
// no limit state.
int stage_limit_state(const Item& it, std::string_view statement, bool last);
[[noreturn]] void stage_ls_stop(std::string_view statement, const Item& it, bool last);

}  // namespace ktr

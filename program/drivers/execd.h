// EXECD: the statement that starts the design run (execd.cpp).
#pragma once

#include "program/run/text.h"

namespace ktr {

// The statement reader (the one reader signature of program/run/readers.h).
void EXECD_DMA(int count, Items& items, int len);

}  // namespace ktr

// The environment commands PRIWF (listing redirection and the screen copy of printed output)
// and SUBST (folder mapping). Their readers PRIWF_DMA and SUBST_DMA have the reader signature
// of readers.h and are reached through the dispatch and the INI/?/?? broadcast.
//
// SUBST maps a drive letter to a folder on systems that have drive letters. This one has none:
// the statement checks its items and the folder and then reports that the folder cannot be
// mapped. No command is ever run for it.
#pragma once

#include "program/run/readers.h"

namespace ktr {

// The statement readers (the one reader signature of program/run/readers.h).
void PRIWF_DMA(int count, Items& items, int len);
void SUBST_DMA(int count, Items& items, int len);

}  // namespace ktr

// The OLCFI statement (names of the run's OLC-file: NF= new, OF= old ones, MF= merged) and
// the OLC status decision taken when the design run starts (OLC_STATUS): merge, create,
// attach, or go without an OLC-file.
#pragma once

#include "program/common/olcfi_data.h"
#include "program/run/text.h"

namespace ktr {


void OLCFI_DMA(int count, Items& items, int len);
void OLC_STATUS();
void OLC_PART_PRI();

// Creation, attach and merge of the file (olc_create.cpp, olc_attach.cpp, olc_merge.cpp).
void OLC_PART_CRE();
void OLCFI_CRE();
void OLCFI_OLD();
void OLCFI_MER();

}  // namespace ktr

// The OLCFI statement (names of the run's OLC-file: NF= new, OF= old ones, MF= merged) and
// the OLC status decision taken when the design run starts (OLC_STATUS): merge, create,
// attach, or go without an OLC-file.
#pragma once

#include "program/run/text.h"

namespace ktr {

struct OlcfiData {
  Item nf_name, mf_name, of_name, pre_folder;
  Item doc;                 // the later record 2: NAME=, VERS=, DATE=, RESP= in columns
  int check_flag = -1;      // CH=
};
OlcfiData& olcfi_data();

void OLCFI_DMA(int count, Items& items, int len);
void OLC_STATUS();
void OLC_PART_PRI();

// Creation, attach and merge of the file (olc_create.cpp, olc_attach.cpp, olc_merge.cpp).
void OLC_PART_CRE();
void OLCFI_CRE();
void OLCFI_OLD();
void OLCFI_MER();

}  // namespace ktr

// RMPOS: rebar material sets after QVR-ST-C502: the RMPNS family with the FLS pair before the
// SLS pair.
#pragma once

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct RmposRec : WordRecord<14> {
  enum Word : int {
    ID = 0, GR = 1, FSY = 2, FSK = 3, ESK = 4, MFU = 5, EPU = 6, MFA = 7, EPA = 8, MFF = 9,
    EPF = 10, MFS = 11, EPS = 12, CCF = 13
  };
  static RmposRec defaults();
};
static_assert(sizeof(RmposRec) == 14 * 4);

SetTable<RmposRec>& rmpos_table();
int& rmpos_print_flag();

void RMPOS_DMA(int count, Items& items, int len);
void RMPOS_PRI();
void RMPOS_RET(int id, WordRecord<13>& rec);
void RMPOS_RAT(int id, float x, float& out);

}  // namespace ktr

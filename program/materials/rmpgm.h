// RMPGM: rebar material sets for the General Method of NS3473, reader, look-up and print.
#pragma once

#include <array>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct RmpgmRec : WordRecord<10> {
  enum Word : int { ID = 0, GR = 1, ESK = 2, FSY = 3, FSU = 4, ESH = 5, EPU = 6, MFU = 7, MFA = 8, MFS = 9 };
  static RmpgmRec defaults();
};
static_assert(sizeof(RmpgmRec) == 10 * 4);

SetTable<RmpgmRec>& rmpgm_table();
int& rmpgm_print_flag();

void RMPGM_DMA(int count, Items& items, int len);
void RMPGM_PRI();
// FSY, FSU, ESK, ESH, EPU, MFU of the set.
void RMPGM_RET(int id, std::array<float, 6>& out);

}  // namespace ktr

// TETYP: tendon layer types (area, initial strain, material set and offset of a group of
// tendons), referred to by TELOC TT=.
#pragma once

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct TetypRec : WordRecord<11> {
  // LB: 16 characters in words 0-3; NS number of strands; SCA strand area (mm2); OS offset (m).
  enum Word : int { LB = 0, ID = 4, MP = 5, AR = 6, NS = 7, SCA = 8, E0 = 9, OS = 10 };
  static TetypRec defaults();
};
static_assert(sizeof(TetypRec) == 44);

SetTable<TetypRec>& tetyp_table();

void TETYP_DMA(int count, Items& items, int len);
// Position (1..count) of the first type with that identity number, 0 when none.
int tetyp_find(int id);

}  // namespace ktr

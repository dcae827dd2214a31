// RMPNS: rebar material sets after NS3473, their reader, look-ups and print.
#pragma once

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct RmpnsRec : WordRecord<14> {
  enum Word : int {
    ID = 0, GR = 1, FSY = 2, FSK = 3, ESK = 4, MFU = 5, EPU = 6, MFA = 7, EPA = 8, MFS = 9,
    EPS = 10, MFF = 11, EPF = 12, CCF = 13
  };
  static RmpnsRec defaults();
};
static_assert(sizeof(RmpnsRec) == 14 * 4);

SetTable<RmpnsRec>& rmpns_table();
int& rmpns_print_flag();

void RMPNS_DMA(int count, Items& items, int len);
void RMPNS_PRI();
// Words 0 to 12 of the set (the CCF word is not copied).
void RMPNS_RET(int id, WordRecord<13>& rec);
// x*ESK/FSY of the set with that identity number, 0 when no stored set has it.
void RMPNS_RAT(int id, float x, float& out);

}  // namespace ktr

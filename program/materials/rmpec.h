// RMPEC: rebar material sets after EC2, their reader and print.
#pragma once

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct RmpecRec : WordRecord<12> {
  enum Word : int {
    ID = 0, GR = 1, FYK = 2, FSK = 3, ESK = 4, MFU = 5, EPU = 6, MFA = 7, EPA = 8, MFS = 9,
    EPS = 10, CCF = 11
  };
  static RmpecRec defaults();
};
static_assert(sizeof(RmpecRec) == 12 * 4);

SetTable<RmpecRec>& rmpec_table();
int& rmpec_print_flag();

void RMPEC_DMA(int count, Items& items, int len);
void RMPEC_PRI();

}  // namespace ktr

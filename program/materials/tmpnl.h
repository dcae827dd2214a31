// TMPNL: tendon material sets of the FE elements in non-linear analyses, reader, law, print.
#pragma once

#include <array>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct TmpnlRec : WordRecord<7> {
  enum Word : int { ID = 0, SPARE = 1, ESK = 2, FSY = 3, FSU = 4, EPU = 5, FAM = 6 };
  static TmpnlRec defaults();
};
static_assert(sizeof(TmpnlRec) == 28);

SetTable<TmpnlRec>& tmpnl_table();
int& tmpnl_print_flag();

void TMPNL_DMA(int count, Items& items, int len);
// Strain eps1 + eps2; out: stress, tangent modulus, secant modulus.
void TMPNL_STR(int id, float eps1, float eps2, std::array<float, 3>& out);
void tmpnl_law(const TmpnlRec& s, float eps, std::array<float, 3>& out);
void TMPNL_PRI();

}  // namespace ktr

// RMPNL: rebar sets of the program's own FE elements in non-linear analyses, their reader,
// print and law. Not reached by the INI/?/?? broadcast: only "RMPNL INI" empties the table.
#pragma once

#include <array>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct RmpnlRec : WordRecord<6> {
  enum Word : int { ID = 0, GR = 1, ESK = 2, FSY = 3, FSU = 4, EPU = 5 };
  static RmpnlRec defaults();
};
static_assert(sizeof(RmpnlRec) == 24);

SetTable<RmpnlRec>& rmpnl_table();
int& rmpnl_print_flag();

void RMPNL_DMA(int count, Items& items, int len);
void RMPNL_PRI();
// res: stress (sign of the strain), tangent modulus, secant modulus.
void RMPNL_STR(int id, float eps, std::array<float, 3>& res);
// The law over one set.
void rmpnl_law(const RmpnlRec& s, float eps, std::array<float, 3>& res);

}  // namespace ktr

// CRASP: fixed crack spacings per face and direction for parts and ranges of sections. The
// NS3473 and QVR-ST-C502 crack-width sets (CRWNS SP=, CRWOS SP=) and the General-Method
// concrete sets (CMPGM SP=) refer to a set by its identity; the crack widths then use the
// fixed spacings instead of computed ones. The statement takes no part in the INI broadcast:
// its sets survive CLEAR.
#pragma once

#include <array>
#include <cstdint>

#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

// One CRASP set, the 12 words of its record in order.
struct CraspRec {
  std::int32_t id = 0;
  float sx[2] = {0.0f, 0.0f};   // direction 1, face 1 and face 2 (m)
  float sy[2] = {0.0f, 0.0f};   // direction 2, face 1 and face 2 (m)
  reader::Area area;            // PA=, FS=, HS=
  std::int32_t print = 0;       // 1 after a later "PRI="
};
static_assert(sizeof(CraspRec) == 48);

// The sets in input order ("CRASP_DMA-1", "CRASP_DMA-2").
StatTable<CraspRec>& crasp_table();

void CRASP_DMA(int count, Items& items, int len);
// SX face 1, SX face 2, SY face 1, SY face 2 (m) of the set that applies to the current
// design section for identity id; none stops the run.
using CraspValues = std::array<float, 4>;
void CRASP_RET(int id, CraspValues& out);
// Prints the sets that carry the print mark.
void CRASP_PRI();

}  // namespace ktr

// TIGHT: tightness criteria for liquid-retaining shells, each for a part and ranges of
// sections; a CRW design case names its set by DECAS DTC=. The three checks of a section and
// design case of limit state CRW: by the depth of the compression zone (TIGHT_CZ), by crack
// width (TIGHT_CW, through the crack-width kernels) and by membrane stress (TIGHT_MS).
// Tightness results are not stored; the tables and the plot file call the checks again.
#pragma once

#include <array>
#include <cstdint>

#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

// One TIGHT set, the 16 words of its record in order.
struct TightRec {
  std::int32_t id = 0;
  float x1 = 0.0f, x2 = 0.0f;      // required compression-zone depth (m) and depth / thickness
  float cz = 100.0f;               // utilization reported when cracked through
  float ms = -1.0e6f;              // allowed membrane stress (kPa); -1.0E6: not given
  float h1 = 5.0f, wk1 = 0.0002f;  // head / thickness and crack-width limit (m), first point
  float h2 = 35.0f, wk2 = 0.00005f;
  reader::Area area;               // PA=, FS=, HS=
  std::int32_t we = 0;             // 1: equivalent crack width (WE=)
};
static_assert(sizeof(TightRec) == 64);

// The sets in input order ("TIGHT_DMA-1", "TIGHT_DMA-2").
StatTable<TightRec>& tight_table();
// 1 after "TIGHT PRI=": the material data print then prints the sets.
int TIGHT_PRINT_FLAG();

void TIGHT_DMA(int count, Items& items, int len);
// Prints every set.
void TIGHT_PRI();

// The set for the current design section: x1, x2, h1, wk1, h2, wk2, the equivalent-crack-width
// flag (1.0 or 0.0), MS, 0.0 and CZ. None stops the run.
using TightValues = std::array<float, 10>;
void TIGHT_RET(int id, TightValues& out);

}  // namespace ktr

// SESET: shell section sets, by part and F-/H-section ranges or by a box of global
// coordinates. RELOC and SRLOC entries name a set with SS= instead of a location area; the
// OLC-file creation reads the records too (OlcModelSource::seset()).
#pragma once

#include "program/run/text.h"
#include <span>
#include <string_view>

#include "program/common/olc_source.h"
#include "program/run/stat_table.h"

namespace ktr {

// SESET_SETS ("SESET_DMA-1", "-2"), records in input order; a set is the union of the records
// with its number.
StatTable<SesetRecord>& SESET_SETS();
std::span<const SesetRecord> seset_records();

// Prints every stored record (three lines each).
void SESET_PRI();
// result 1 when the section (part, F, H, reference point X, Y, Z) lies in set `set`, else 0.
void SESET_SEC(std::string_view part, int f, int h, float x, float y, float z, int set, int& result);
inline bool seset_contains(std::string_view part, int f, int h, float x, float y, float z, int set) {
  int r = 0;
  SESET_SEC(part, f, h, x, y, z, set, r);
  return r == 1;
}

// The statement reader (the one reader signature of program/run/readers.h).
void SESET_DMA(int count, Items& items, int len);

}  // namespace ktr

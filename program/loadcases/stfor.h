// STFOR: sets of limiting principal bending moments MMAX and MMIN for the additional force
// in the longitudinal reinforcement from shear. A design case names a set with DECAS STL=;
// STFOR_RET gives the moments of the set that applies to the current design section. The
// design-case checks read the identities of the table.
#pragma once

#include <cstdint>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct StforRec {
  std::int32_t id = 0;          // set identity; identities may repeat for other areas
  float mmax = 1.0e9f;          // kNm/m
  float mmin = -1.0e9f;         // kNm/m
  reader::Area area;            // PA=, FS=, HS=
};

// The sets in input order ("STFOR_DMA-1", "STFOR_DMA-2").
StatTable<StforRec>& stfor_table();
// Records of the table (0 when no STFOR statement was given), and the identity of record k.
int stfor_count();
int stfor_identity(int k);

void STFOR_DMA(int count, Items& items, int len);
// Prints the sets of that identity, or every set when the filter is below 1.
void STFOR_PRI(int filter);
// Stops the run when set k has MMIN > MMAX.
void STFOR_CHE(int k);
// MMAX (mm[0]) and MMIN (mm[1]) of the set that applies to the current design section for
// identity id: the only set when there is one, else the last set whose identity is below 1 or
// id and whose area holds the section; none stops the run naming the identity and the section.
void STFOR_RET(int id, float mm[2]);

}  // namespace ktr

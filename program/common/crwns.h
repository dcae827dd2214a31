// CRWNS: the crack-width sets of NS3473 (limits for rebars and tendons, kt factor, minimum
// cover, Srk factor, the mean tensile stress factors, shrinkage and fixed spacings through a
// CRASP set), each for a part and ranges of sections; a design case names its set by DCW=.
// The 92-byte record is a file format: with NS3473 and a CRW design case the sets go into the
// DEC-file header as they stand. CRW_PRI prints the crack-width sets of the code in force.
#pragma once

#include <array>
#include <cstdint>

#include "program/common/crw_nsos.h"
#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

// One CRWNS set, the 23 words of its record in order (the first nine shared with CRWOS).
struct CrwnsRec : CrackSetHead {
  float reserved[2] = {0.05f, 0.05f};
  float cs = 0.0f;                      // shrinkage strain, zero or negative
  float bs = 0.4f;
  float bw = 0.4f;
  float fk[2] = {1.7f, 1.7f};
  reader::Area area;                    // PA=, FS=, HS=
  std::int32_t print = 0;
};
static_assert(sizeof(CrwnsRec) == 92);

// The sets in input order ("CRWNS_DMA-1", "CRWNS_DMA-2").
StatTable<CrwnsRec>& crwns_table();

void CRWNS_DMA(int count, Items& items, int len);

// The set for the current design section and face (1, or 2 for any value above 1): KT, CW,
// W0, C1, BW, BS, CS (zero or negative), the fixed spacings SX and SY of the face (0 without
// a CRASP set) and FK. None stops the run.
using CrwnsValues = std::array<float, 10>;
void CRWNS_RET(int id, int face, CrwnsValues& out);
// Prints the marked sets of that identity, every marked set for a selection below 1.
void CRWNS_PRI(int selected);

// The crack-width sets of the design code in force, once per run and only with a CRW design
// case.
void CRW_PRI();

}  // namespace ktr

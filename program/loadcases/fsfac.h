// FSFAC: sets of modification factors for the additional effects of a design case (the
// forces of the BASCO terms marked TYP=F): the section design calculation solves the section
// again with the effects scaled by the factors of the set that applies to the section, per
// family of checks, and the EC2 crack-width kernel scales the additional strain by ECT.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

// One FSFAC set, in the word order of the 18-word record.
struct FsfacRec {
  std::int32_t id = 0;
  float ccn = 1.0f, ccm = 1.0f;               // concrete stress: membrane, moment
  float ren = 1.0f, rem = 1.0f;               // rebar stress
  float shn = 1.0f, shm = 1.0f, shv = 1.0f;   // shear capacity: membrane, moment, shear
  float cwn = 1.0f, cwm = 1.0f;               // crack widths: membrane strain, curvature
  float ect = 1.0f;                           // EC2 factor of the additional strain (Eq. 7.9)
  reader::Area area;                          // PA= (blank: every part), FS=, HS=
  std::int32_t print = 0;                     // 1: printed by FSFAC_PRI
};
static_assert(sizeof(FsfacRec) == 72);

// The sets in input order ("FSFAC_DMA-1", "FSFAC_DMA-2").
StatTable<FsfacRec>& fsfac_table();

void FSFAC_DMA(int count, Items& items, int len);
// Makes the one default set when no set was ever stored, then prints the marked sets.
void FSFAC_PRI();
// The number (1-based) of the set that applies to the section, 0 when none: the only set
// when there is one, else the last applying set.
void FSFAC_RET(std::string_view part, int fs, int hs, int& iset);

}  // namespace ktr

// RETYP: rebar layer types, each described once (area or bars, material set, position data,
// bond coefficient). RELOC entries place a type, or a range of types, in the sections.
#pragma once

#include <cstdint>

#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct RetypRec {
  Text<16> label;        // LB=; derived from the bar data when blank (RELOC_CHE)
  std::int64_t id = 0;   // type number ID=
  std::int32_t mp = 1;   // rebar material set MP=
  float nr = 1.0f;       // bars per bundle NR=
  float cc = 0.0f;       // bar spacing CC= (m; given in mm)
  float ar = 0.0f;       // area per unit length AR= (m2/m); 0: derived from NR, DI, CC
  float os = 0.0f;       // offset OS= (m)
  float th = 0.0f;       // layer thickness TH= (m)
  float di = 0.0f;       // bar diameter DI= (m)
  float bc = 0.0f;       // bond coefficient BC= (0: 0.75 is used)
  float c2 = 0.0f;       // cover C2= (m)
};

// RETYP_SETS ("RETYP_DMA-1", "-2"), in input order. RELOC_CHE completes areas and labels in
// place.
StatTable<RetypRec>& RETYP_SETS();

// On entry the type number, on return the position (from 1) of the first entry with it, or 0.
// With no RETYP entry stored at all the run stops.
void RETYP_RET(std::int64_t& number);
// The area per unit length of the type's bars, pi DI^2 / 4 NR / CC (RELOC_CHE gives it to a type
// without AR=), and the bond term of its layers, 4 AR / (BC' DI (0.85 + 0.15 NR)) with BC' the
// BC= value or 0.75 (0 without a diameter).
float RETYP_BAR_AREA(const RetypRec& t);
float RETYP_BOND(const RetypRec& t);
// The positions of the entries with the type number, in table order (first, then next).
int retyp_first(std::int64_t number);
int retyp_next(int position);

// The statement reader (the one reader signature of program/run/readers.h).
void RETYP_DMA(int count, Items& items, int len);

}  // namespace ktr

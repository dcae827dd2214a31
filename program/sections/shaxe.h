// SHAXE: section axes from the geometry of the structure instead of the FE element's own:
// constant axes (case 1, X1= X2= X3=), the 3-axis towards a point (case 2, XP= XA=) or polar
// axes about a centre line (case 3, XC= XA=). Once one statement exists, every section
// built must be covered by exactly one of them (SHAXE_RET).
//
//   shaxe_section(part, f, h, set);        // the section being built
//   float sign = 1.0f;
//   SHAXE_AXES(c, a1, a2, a3, sign, n);     // c its reference point, n the element normal
#pragma once

#include <cstdint>
#include <string_view>

#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct ShaxeRec {
  Text<8> part;
  std::int32_t fs[2] = {0, 0}, hs[2] = {0, 0};
  std::int32_t kind = 0;   // 1 constant, 2 towards a point, 3 polar; 0 none given
  std::int32_t fa = 0;
  std::int32_t hand = 0;   // 0 right-handed, 1 left-handed
  float al = 0.0f;         // degrees
  std::int32_t ss = 0;     // shell-set identity; 0: by PA/FS/HS
  float x1[3] = {0, 0, 0}, x2[3] = {0, 0, 0}, x3[3] = {0, 0, 0};
  float xa[3] = {0, 0, 0}, xc[3] = {0, 0, 0}, xp[3] = {0, 0, 0};
};

// SHAXE_SETS ("SHAXE_DMA-1", "-2").
StatTable<ShaxeRec>& SHAXE_SETS();

// The section the builders are making: part, F- and H-section and shell-set identity (the
// record's word 1522; -1 or 0 when none, which no SS= statement matches).
void shaxe_section(std::string_view part, int f, int h, int set);

// The 1-based index of the one statement that covers the current section; stops the run when
// none or more than one does.
void SHAXE_RET(int& index);

// The axes of the current section at reference point c with element normal n; the caller
// sets sign to +1 beforehand, and it becomes -1 when axis 3 had to point against n.
void SHAXE_AXES(const float c[3], float a1[3], float a2[3], float a3[3], float& sign, const float n[3]);

// The statement reader (the one reader signature of program/run/readers.h).
void SHAXE_DMA(int count, Items& items, int len);

}  // namespace ktr

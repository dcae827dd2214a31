// WPARE: water-pressure areas. Each record gives the pressure of water in cracks on the faces
// of the design sections of one area (part, F- and H-section ranges), constant or hydrostatic
// (a water level, a unit weight and the global coordinate that points up), under an identity
// that DECAS DWP= names. WPARE_RET gives the values of the current design section, WPARE_PRE
// the pressure at an elevation.
#pragma once

#include "program/run/text.h"
#include <array>
#include <cstdint>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

struct WpareRec {
  std::int32_t id = 0;       // ID=
  std::int32_t kind = 0;     // 1 constant (WC=, WP=pr), 2 hydrostatic (WP=z0,wd[,zcn]); 0 none
  float pressure = 0.0f;     // kN/m2, kind 1
  float head = 0.0f;         // m, kind 1 (tightness check only)
  float level = 0.0f;        // z0 (m), kind 2
  std::int32_t coord = 0;    // 1 x, 2 y, 3 z: the global coordinate compared with the level
  float weight = 0.0f;       // wd = rho g (kN/m3), kind 2
  std::int32_t face = 0;     // 0 both faces, 1 face 1, 2 face 2
  reader::Area area;         // part (blank: all), F- and H-section ranges (from < 1: all)
};

// The WPARE table ("WPARE_DMA-1", "WPARE_DMA-2").
StatTable<WpareRec>& wpare_table();
// True when a record has the identity.
bool wpare_has(int id);
// Pressure and head on face 1, pressure and head on face 2 at the current design section
// (SECTION_CUR) for area id; every record of the identity visited in table order, a later
// match overwriting an earlier one. Stops the run when no record has the identity.
void WPARE_RET(int identity, std::array<float, 4>& values);
// The pressure (kN/m2) of area id at elevation z (m), from its first record. Stops the run
// when no record has the identity.
void WPARE_PRE(int identity, float z, float& pressure);

// The statement reader (the one reader signature of program/run/readers.h).
void WPARE_DMA(int count, Items& items, int len);

}  // namespace ktr

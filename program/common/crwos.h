// CRWOS: the crack-width sets of QVR-ST-C502 (limits, kt factor, minimum cover, the mean
// tensile stress factors, shrinkage, the Srk factor, the constant lengths with assumed loss
// of bond and fixed spacings through a CRASP set), each for a part and ranges of sections.
// The 124-byte record is a file format: with QVR-ST-C502 the sets go into the DEC-file and
// STEP-file headers as they stand.
#pragma once

#include <array>
#include <cstdint>

#include "program/common/crw_nsos.h"
#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

// One CRWOS set, the 31 words of its record in order (the first nine shared with CRWNS).
struct CrwosRec : CrackSetHead {
  float reserved1[2] = {0.0f, 0.0f};
  float cs = 0.0f;                      // shrinkage strain, zero or negative
  float bs = 0.4f, bw = 0.4f;
  float reserved2[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float fk[2] = {1.7f, 1.7f};
  float s0x[2] = {0.02f, 0.02f};        // loss-of-bond length, direction 1 (m)
  float s0y[2] = {0.02f, 0.02f};        // loss-of-bond length, direction 2 (m)
  reader::Area area;                    // PA=, FS=, HS=
  std::int32_t print = 0;
};
static_assert(sizeof(CrwosRec) == 124);
using CRWOS_REC = CrwosRec;

// The sets in input order ("CRWOS_DMA-1"; the doubled table "CRWOS_DMA-3").
StatTable<CrwosRec>& crwos_table();

void CRWOS_DMA(int count, Items& items, int len);
// The set for the current design section, for face 1 or 2: kt, CW, W0, C1, BW, BS, CS (zero
// or negative), the fixed spacings SX and SY of the face (0 without a CRASP set), FK, S0X,
// S0Y. Another face leaves out unchanged. None stops the run.
using CrwosValues = std::array<float, 12>;
void CRWOS_RET(int id, int face, CrwosValues& out);
// Prints the marked sets of that identity, every marked set for 0.
void CRWOS_PRI(int id);

}  // namespace ktr

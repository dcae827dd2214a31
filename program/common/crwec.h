// CRWEC: the crack-width sets of EC2 (limits per face and for tendons, shrinkage, the mean
// tensile stress factors, the bond factor k1 and the factors K2 and K3 of the program's form
// of formula (7.9)), each for a part and ranges of sections. The 76-byte record is a file
// format: with EC2 the sets go into the DEC-file header as they stand.
#pragma once

#include <cstdint>

#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

// One CRWEC set, the 19 words of its record in order.
struct CrwecRec {
  std::int32_t id = 0;
  float cw[2] = {0.0003f, 0.0003f};    // rebar limits, face 1 and face 2 (m)
  float w0 = 0.0002f;                  // tendon limit (m)
  float reserved[2] = {0.05f, 0.05f};
  float cs = 0.0f;                     // shrinkage strain, zero or negative
  float bs = 0.4f, bw = 0.4f;
  float k2 = 0.0f, k3 = 0.0f, k1 = 0.8f;
  reader::Area area;                   // PA=, FS=, HS=
  std::int32_t print = 0;
};
static_assert(sizeof(CrwecRec) == 76);

// The sets in input order ("CRWEC_DMA-1", "CRWEC_DMA-2").
StatTable<CrwecRec>& crwec_table();

void CRWEC_DMA(int count, Items& items, int len);
// The values of the set for the current design section: for face 1 or 2 the limit cw of the
// face and the stored shrinkage cs (another face leaves both unchanged), and bs, bw, k1, k2,
// k3 and the tendon limit w0; status 0. None stops the run.
void CRWEC_RET(int id, int face, float& cw, int& status, float& cs, float& bs, float& bw, float& k1, float& k2,
               float& k3, float& w0);
// Prints the marked sets of that identity, every marked set for a selection below 1.
void CRWEC_PRI(int selected);

}  // namespace ktr

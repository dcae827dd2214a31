// BRSEC and BRFOR: beam reference sections (cuts through the shell model treated as the
// cross-section of a beam, with their axes and the OLCs to be scaled) and the target forces
// at such a cut. The load case formed by scaling the OLCs of a cut to the targets of a BRFOR
// statement is the beam-reference load case BLC with the BRFOR identity; the look-ups here
// apply its factors (zero until the load scaling writes them).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct BrsecRec {
  static constexpr int kMaxLocations = 16;
  static constexpr int kMaxOlc = 6;
  Text<4> print;                        // "ON  " after TAB=
  std::int32_t bs = 1;                  // beam section identity
  std::int32_t locations = 0;           // location entries used
  Text<8> part[kMaxLocations];
  // 1: one F-section with an H-section range; 2: one H-section with an F-section range.
  std::int32_t kind[kMaxLocations] = {};
  std::int32_t fs[kMaxLocations][2] = {};   // F-section pair (0: the whole range of the part)
  std::int32_t hs[kMaxLocations][2] = {};   // H-section pair
  std::int32_t coord_flag = 0;              // 1 once a coordinate range has been taken
  std::int32_t axis_flag[3][kMaxLocations] = {};  // X, Y, Z: the entry has a range
  double axis_min[3][kMaxLocations] = {};
  double axis_max[3][kMaxLocations] = {};
  float b1[3] = {}, b2[3] = {}, b3[3] = {};  // axis vectors as read
  double beam_forces[kMaxOlc][6] = {};       // per OLC slot (load scaling)
  std::int32_t olc[kMaxOlc] = {};            // OLCs to be scaled, in input order
  std::int32_t olc_count = 0;
};

struct BrforRec {
  Text<4> print;              // "ON  " after TAB=
  std::int32_t id = 0;        // the BLC number
  std::int32_t bs = 0;        // BRSEC identity
  double target[6] = {};      // NF, V2, V3 (kN), TM, M2, M3 (kNm)
  double factor[6] = {};      // load scaling factor of OLC slot k of the BRSEC record
};

// BRSEC_SETS ("BRSEC_DMA-1", "-2") and BRFOR_SETS ("BRFOR_DMA-1", "-2").
StatTable<BrsecRec>& BRSEC_SETS();
StatTable<BrforRec>& BRFOR_SETS();

// The load scaling: the beam forces of every BRSEC record's OLCs over its cut, BRFAC_BSI, and
// the factors of every BRFOR record; prints what the print flags ask for.
void BRFAC_CRE();

// BRFAC_BSI: BRSEC identity -> position of the record with that identity (the last one when
// several have it). The load scaling rebuilds it at the start of each of its calls; until then
// it does not exist and no BLC resolves to a section.
void BRFAC_BSI_CRE();
// Position of the BRSEC record of identity bs; 0 when none (or before BRFAC_BSI_CRE).
int brfac_bsi(int bs);

// n becomes 0 when no BRFOR record has the identity n.
void BRSEC_CHE(int& n);
// Section forces of BLC n at the current section: for the first BRFOR record with ID n, the
// factored sum of the OLCs of its BRSEC record, slot by slot up to the first slot without an
// OLC. Zero when nothing resolves.
void BRSEC_RET(int identity, std::array<float, 8>& forces);
// Displacements of BLC n at the current node: group 1 (six values) as BRSEC_RET, groups 2
// and 3 zero.
void BRFOR_RET(int identity, std::array<float, 18>& disp);
// Adds the factors of BLC n to the per-OLC accounts (eight values per OLC of the OLC list):
// for every BRFOR record with ID n and every OLC slot of its section, with p the OLC's
// position and x the slot's factor: used(p) = 1 and, by mode, a2(., p) += x r c (mode 3),
// a1(., p) += x q c (mode 2) or a1(., p) += x c. first = 1 clears a1 and a2 first.
void BRFAC_OLC(int identity, const std::array<float, 8>& c, float q, float r,
               std::span<double> a1, std::span<double> a2, std::span<std::int32_t> used,
               int mode, int first);

// The statement readers (the one reader signature of program/run/readers.h).
void BRSEC_DMA(int count, Items& items, int len);
void BRFOR_DMA(int count, Items& items, int len);

}  // namespace ktr

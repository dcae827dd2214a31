// The Miner sums of a fatigue record (FATI entry, FAT-file record) by name: word numbers of
// the 94-word entry (1-based) and the per-layer arrays.
//
//   1-2 first and last BAS identity, 3 REROV version bits, 4 number of phases, 5-28 phases,
//   30-33 water pressures and heads at the faces (PW: words 30 and 31),
//   34-35 concrete face 1 and 2, 91 shear tensile, 92 shear compression, 93 stirrups;
//   rlf: one per rebar layer, ers: the yield flag per rebar layer, tlf: one per tendon layer.
#pragma once

#include <cstdint>
#include <cstring>

#include "program/projectfiles/dec_layout.h"

namespace ktr::fatrec {

inline constexpr int kPw = 30, kConcrete = 34, kShearT = 91, kShearC = 92, kStirrup = 93;

inline float get(const FatiEntry& e, int word) {
  float v = 0.0f;
  std::memcpy(&v, &e.w[static_cast<std::size_t>(word - 1)], 4);
  return v;
}
inline void set(FatiEntry& e, int word, float v) {
  std::memcpy(&e.w[static_cast<std::size_t>(word - 1)], &v, 4);
}

}  // namespace ktr::fatrec

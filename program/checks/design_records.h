// The words of the design-section record DRES (59 words per design section and design case)
// and of the FSFAC variant record TRES (66 words, three blocks of 22) that the section design
// calculation, the layered solution and the layer results read and write. Word numbers
// count from 1, as in the record layout; the records themselves travel with the section on
// the DEC-file (program/projectfiles/dec_layout.h).
#pragma once

#include <bit>
#include <cstdint>

#include "program/projectfiles/dec_layout.h"

namespace ktr::dres {

inline constexpr int kCrack = 2;      // crack-width set identity of the case
inline constexpr int kWater = 5;      // p1, head 1, p2, head 2 (words 5-8)
inline constexpr int kFail = 9;       // 1 when the layered solution of the case failed
inline constexpr int kForces = 11;    // N1, N2, N12, M1, M2, M12, V1, V2 (words 11-18)
inline constexpr int kValues = 19;    // crack water forces (19-24), inclined shear (25-26)
inline constexpr int kShear = 27;     // additional forces from shear (27-29), 30, 31
inline constexpr int kStrains = 40;   // final section strains (40-45)
inline constexpr int kFirst = 46;     // first-pass strains (46-51)
inline constexpr int kEffects = 52;   // additional effects N1 .. V2 (52-59)

inline float f(const DresRec& r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }
inline void set_f(DresRec& r, int word, float v) { r[static_cast<std::size_t>(word - 1)] = std::bit_cast<uint32_t>(v); }
inline int i(const DresRec& r, int word) { return static_cast<int32_t>(r[static_cast<std::size_t>(word - 1)]); }
inline void set_i(DresRec& r, int word, int v) { r[static_cast<std::size_t>(word - 1)] = static_cast<uint32_t>(v); }

// True when at least one of the additional effects (words 52-59) is not zero.
inline bool has_effects(const DresRec& r) {
  for (int k = 0; k < 8; ++k)
    if (f(r, kEffects + k) != 0.0f) return true;
  return false;
}

}  // namespace ktr::dres

namespace ktr::tres {

// Block b (0 concrete stress, 1 rebar stress, 2 shear) starts at word 22 b + 1: eight factored
// additional effects, eight solution values, six section strains.
inline constexpr int kBlock = 22;
inline constexpr int effects(int b) { return kBlock * b + 1; }
inline constexpr int values(int b) { return kBlock * b + 9; }
inline constexpr int strains(int b) { return kBlock * b + 17; }

inline float f(const TresRec& r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }
inline void set_f(TresRec& r, int word, float v) { r[static_cast<std::size_t>(word - 1)] = std::bit_cast<uint32_t>(v); }

}  // namespace ktr::tres

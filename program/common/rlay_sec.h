// RLAY_SEC: the rebar layers of the current design section, formed by RELAY_CRE from the
// RETYP, RELOC and REFAC data and carried with the section on the DEC-file: one 22-word
// (88-byte, little-endian) record per layer and their count. The count and the through-
// thickness extremes of the outer layers lie in SECTION_CUR.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"

namespace ktr {

// Word numbers are 0-based (byte offset / 4); 8-byte integers take two words, low word first.
struct RlayRec : WordRecord<22> {
  static constexpr int kLabel = 0;      // 4 characters: the ID= text of the RELOC entry
  static constexpr int kEntry = 1;      // number of that RELOC entry (statement order, from 1)
  static constexpr int kType = 2;       // int64: current rebar type (words 2-3)
  static constexpr int kFirst = 4;      // int64: first type of the RT= range (words 4-5)
  static constexpr int kLast = 6;       // int64: last type of the range (words 6-7)
  static constexpr int kMaterial = 8;   // rebar material set
  static constexpr int kFace = 9;       // 0, 1 or 2
  static constexpr int kArea = 10;      // m2/m, the type's AR times the REFAC factor
  static constexpr int kX3 = 11;        // x3 of the layer centre (m, from the mid-plane)
  static constexpr int kAngle = 12;     // direction angle of the RELOC entry (degrees)
  static constexpr int kD1 = 13;        // direction along section axis 1
  static constexpr int kD2 = 14;        // direction along section axis 2
  static constexpr int kSlope = 15;     // face slope along the layer
  static constexpr int kBond = 16;      // bond term 4 AR / (BC' DI (0.85 + 0.15 NR))
  static constexpr int kCover = 17;     // cover (m)
  static constexpr int kSpacing = 18;   // bar spacing (m)
  static constexpr int kCrack = 19;     // crack-spacing term (m)
  // The bar diameter DI of the layer's type (m; 0 for a type given by its area alone). Zero on
  // the DEC-files of earlier versions, whose layers did not keep it (word 19 of DEC_HEAD says
  // which a file is).
  static constexpr int kDiameter = 20;
  static constexpr int kSpare = 21;     // zero when the layers are formed

  std::string_view label() const { return text(kLabel, 4); }
  std::int64_t word_i64(int k) const {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(w[static_cast<std::size_t>(k)]) |
                                     (static_cast<std::uint64_t>(w[static_cast<std::size_t>(k + 1)]) << 32));
  }
  void set_i64(int k, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    w[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(u);
    w[static_cast<std::size_t>(k + 1)] = static_cast<std::uint32_t>(u >> 32);
  }
  std::int64_t type() const { return word_i64(kType); }
  std::int64_t first_type() const { return word_i64(kFirst); }
  std::int64_t last_type() const { return word_i64(kLast); }
  int entry() const { return word_i(kEntry); }
  int material() const { return word_i(kMaterial); }
  int face() const { return word_i(kFace); }
  float area() const { return word_f(kArea); }
  float x3() const { return word_f(kX3); }
  float angle() const { return word_f(kAngle); }
  float d1() const { return word_f(kD1); }
  float d2() const { return word_f(kD2); }
  float slope() const { return word_f(kSlope); }
  float bond() const { return word_f(kBond); }
  float cover() const { return word_f(kCover); }
  float spacing() const { return word_f(kSpacing); }
  float crack_spacing() const { return word_f(kCrack); }
  float diameter() const { return word_f(kDiameter); }
};
static_assert(sizeof(RlayRec) == 88);

struct RlaySec {
  int count = 0;
  std::vector<RlayRec> rec;  // at least count records
};

RlaySec& RLAY_SEC();
// The thread's current rebar layers (nullptr: the run's own, the default of every thread).
void bind_rlay_sec(RlaySec* r);

}  // namespace ktr

// The .NLI scratch files of the in-house solver: units, record layouts and record lengths.
// The T-file reader writes the model files (GNODE ... ELSET); the solver writes INIST and
// CNODE itself. A record is a fixed run of 4-byte integers followed by 8-byte reals, with no
// padding between them, reached through 1-based accessors:
//
//   BnloaRec r;
//   ktr::nli_read(ktr::NLI_BNLOA, k, r, location);
//   int node = r.i(4);  double fx = r.d(1);
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "program/run/messages.h"

namespace ktr {

inline constexpr int NLI_GNODE = 43, NLI_GELMT = 45, NLI_GELRE = 47, NLI_BNBCD = 48;
inline constexpr int NLI_INIST = 60, NLI_BEIST = 61, NLI_BEUSL = 63, NLI_BGRAV = 64;
inline constexpr int NLI_BNACC = 65, NLI_BNLOA = 67, NLI_BRIGA = 68, NLI_CNODE = 70;
inline constexpr int NLI_ELSET = 72;

// INIST.NLI (unit NLI_INIST): record s of design section s, 160 32-bit reals: block A the
// initial strains of 100 concrete points, packed element by element in stack order (the points
// of the element at stack position p follow those of the elements before it), block B 30
// rebar layers, block C 30 tendon layers.
inline constexpr int INIST_WORDS = 160;
inline constexpr int INIST_CONCRETE = 100, INIST_LAYERS = 30;

template <int NI, int ND>
struct NliRec {
  static constexpr int INTS = NI, REALS = ND;
  static constexpr int BYTES = 4 * NI + 8 * ND;
  static constexpr int WORDS = BYTES / 4;   // record length in 4-byte units
  std::array<unsigned char, BYTES> b{};

  int32_t i(int k) const {
    int32_t v;
    std::memcpy(&v, &b[static_cast<std::size_t>(4 * (k - 1))], 4);
    return v;
  }
  void set_i(int k, int32_t v) { std::memcpy(&b[static_cast<std::size_t>(4 * (k - 1))], &v, 4); }
  double d(int k) const {
    double v;
    std::memcpy(&v, &b[static_cast<std::size_t>(4 * NI + 8 * (k - 1))], 8);
    return v;
  }
  void set_d(int k, double v) { std::memcpy(&b[static_cast<std::size_t>(4 * NI + 8 * (k - 1))], &v, 8); }
};

using GnodeRec = NliRec<4, 0>;    // word 2 the external node number
using GelmtRec = NliRec<24, 0>;   // 1 external no., 2 internal no., 3 type, 4 nodes, 5-24 nodes
using GelreRec = NliRec<12, 0>;   // 1 element, 2 material
using BnbcdRec = NliRec<8, 0>;    // 1 node, 2 codes given, 3-8 codes (x, y, z first)
using BeistRec = NliRec<4, 20>;   // load case, option, element, node values; temperatures
using BeuslRec = NliRec<6, 48>;   // load case, type, complex, element, -, face code; values
using BgravRec = NliRec<0, 4>;    // load case, gx, gy, gz
using BnaccRec = NliRec<0, 10>;   // load case, complex, node, -, real a, imaginary a
using BnloaRec = NliRec<5, 6>;    // 1 load case, 3 complex, 4 node; real F, imaginary F
using BrigaRec = NliRec<0, 17>;   // load case, complex, x0, real a, omega', imaginary a, omega'
static_assert(BnloaRec::BYTES == 68 && BeuslRec::BYTES == 408 && BrigaRec::BYTES == 136);

// Element-set record: word 1 the last word used, word 2 the set number, words 6.. elements.
inline constexpr int ELSET_WORDS = 1024;

// One record of a scratch file; a failed transfer ends the run through READ_ERR/WRITE_ERR.
template <class R>
void nli_read(int unit, long long rec, R& r, std::string_view location) {
  read_rec_or_stop(unit, rec, r.b.data(), R::BYTES, location);
}
template <class R>
void nli_write(int unit, long long rec, const R& r, std::string_view location) {
  write_rec_or_stop(unit, rec, r.b.data(), R::BYTES, location);
}

// Load-case numbers held in 64-bit reals are whole numbers: the nearest integer.
inline int nli_int(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

}  // namespace ktr

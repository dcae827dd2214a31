// The record families of one precision as one type each, so that a copy loop serves the
// single path (4-byte buffer, _R routines) and the double path (8-byte buffer, _D routines).
// Each family has its own work buffer of 1032 words, kept between calls.
#pragma once

#include "felib/access/access.h"

namespace drevel {

// The single path reads with the base GREC73: a negative first number on a card is always a
// pointer-table definition there, so a file keeps its definition cards (the one PTAB73 writes
// before a double-precision GCOORD group, say) where GREC73_R would take some as data.
struct Single {
  using T = float;
  static T* buf() {
    static T b[1032];
    return b;
  }
  static void grec(std::string& n, i32& nw, T* b, i32& mb, i32& st) { GREC73(n, nw, b, mb, st); }
  static void grem(std::string_view n, i32& nw, const i32* k, i32 nk, i32 p, T* b, i32& mb, i32& st) {
    GREM73_R(n, nw, k, nk, p, b, mb, st);
  }
  static void pres(std::string_view n, i32 nw, const T* b, i32& mb, i32& st) { PRES73_R(n, nw, b, mb, st); }
  static void prem(std::string_view n, i32 nw, const i32* k, i32 nk, i32 p, const T* b, i32& mb, i32& st) {
    PREM73_R(n, nw, k, nk, p, b, mb, st);
  }
};
struct Double {
  using T = double;
  static T* buf() {
    static T b[1032];
    return b;
  }
  static void grec(std::string& n, i32& nw, T* b, i32& mb, i32& st) { GREC73_D(n, nw, b, mb, st); }
  static void grem(std::string_view n, i32& nw, const i32* k, i32 nk, i32 p, T* b, i32& mb, i32& st) {
    GREM73_D(n, nw, k, nk, p, b, mb, st);
  }
  static void pres(std::string_view n, i32 nw, const T* b, i32& mb, i32& st) { PRES73_D(n, nw, b, mb, st); }
  static void prem(std::string_view n, i32 nw, const i32* k, i32 nk, i32 p, const T* b, i32& mb, i32& st) {
    PREM73_D(n, nw, k, nk, p, b, mb, st);
  }
};


}  // namespace drevel

// Message lines of the load-combination routines: free-format lines (one blank, the texts as
// they stand, each integer right-aligned in 12 characters), lines with a number in a fixed
// field, and the stop that prints lines 2.. of a block and ends the run.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/edit.h"

namespace ktr::lc {

// Free-format output: `FreeLine() << " ***ERROR: BAS" << n << " is referenced"`.
struct FreeLine {
  std::string s;
  FreeLine& operator<<(std::string_view t) {
    plat::put_list_text(s, t);
    return *this;
  }
  FreeLine& operator<<(long long v) {
    plat::put_list_int(s, v);
    return *this;
  }
  FreeLine& operator<<(int v) { return *this << static_cast<long long>(v); }
  operator std::string() const { return s; }
};

inline std::string free_text(std::string_view t) { return (FreeLine() << t).s; }
inline std::string free_num(std::string_view t, long long v) { return (FreeLine() << t << v).s; }
inline std::string free_num(std::string_view t, long long v, std::string_view after) {
  return (FreeLine() << t << v << after).s;
}
// The text followed by v in an I field of width w.
inline std::string fixed_num(std::string_view t, int w, long long v) {
  return (plat::Line() << plat::A(t) << plat::I(w, v)).str();
}
// The letter of a letter number (A = 1), as the messages show it.
inline std::string letter_text(int letter) { return std::string(1, static_cast<char>(64 + letter)); }

// Lines 2, 3, ... of the message block, then the error stop.
[[noreturn]] void stop(std::initializer_list<std::string> lines);

}  // namespace ktr::lc

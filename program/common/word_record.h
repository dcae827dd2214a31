// A material set is a fixed record of 4-byte words: integers, reals and blank-padded texts at
// the word numbers of its layout. The sets travel as they stand onto the DEC-file, so the
// in-memory form is the word array itself, read through typed accessors.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ktr {

template <int N>
struct WordRecord {
  static constexpr int kWords = N;
  std::array<uint32_t, N> w{};

  int32_t word_i(int k) const { return std::bit_cast<int32_t>(w[k]); }
  float word_f(int k) const { return std::bit_cast<float>(w[k]); }
  void set_i(int k, int32_t v) { w[k] = std::bit_cast<uint32_t>(v); }
  void set_f(int k, float v) { w[k] = std::bit_cast<uint32_t>(v); }

  // n characters starting at word k, as stored (blank-padded).
  std::string_view text(int k, int n) const {
    return std::string_view(reinterpret_cast<const char*>(&w[k]), static_cast<size_t>(n));
  }
  // Stores s blank-padded (or cut) to n characters from word k.
  void set_text(int k, int n, std::string_view s) {
    char* p = reinterpret_cast<char*>(&w[k]);
    size_t m = s.size() < static_cast<size_t>(n) ? s.size() : static_cast<size_t>(n);
    std::memcpy(p, s.data(), m);
    std::memset(p + m, ' ', static_cast<size_t>(n) - m);
  }
};

// Trailing blanks cut, for comparisons and prints inside the code.
inline std::string_view trim_right(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}

}  // namespace ktr

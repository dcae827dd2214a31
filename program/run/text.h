// Fixed-width, blank-padded texts and the item list of one input line.
//
// The input language, the message lines and the records all work on texts of a declared
// length padded with blanks (an item is 164 characters, a statement word 6, a part name 8).
// Text<N> is that field; view() gives it without its trailing blanks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace ktr {

// Length of a text up to its last non-blank character (0 for a blank text).
inline std::size_t len_trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}
inline std::string_view trimmed(std::string_view s) { return s.substr(0, len_trim(s)); }

// Copies s into the field, cut to its length or padded with blanks.
inline void fill_field(std::span<char> field, std::string_view s) {
  const std::size_t n = std::min(s.size(), field.size());
  if (n > 0) std::memcpy(field.data(), s.data(), n);
  if (n < field.size()) std::memset(field.data() + n, ' ', field.size() - n);
}

template <std::size_t N>
struct Text {
  std::array<char, N> c;

  Text() { c.fill(' '); }
  Text(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose, texts are fields
  Text& operator=(std::string_view s) { assign(s); return *this; }

  static constexpr std::size_t size() { return N; }
  void assign(std::string_view s) { fill_field(c, s); }
  void blank() { c.fill(' '); }
  // A field that does not begin with a blank is not blank: no scan of its trailing blanks.
  bool is_blank() const { return (N == 0 || c[0] == ' ') && len_trim() == 0; }
  std::size_t len_trim() const { return ktr::len_trim(raw()); }

  // The whole field, blanks included, and the field without its trailing blanks.
  std::string_view raw() const { return {c.data(), N}; }
  std::string_view view() const { return {c.data(), len_trim()}; }
  std::string str() const { return std::string(view()); }
  std::span<char> span() { return c; }
  char* data() { return c.data(); }
  const char* data() const { return c.data(); }

  char& operator[](std::size_t i) { return c[i]; }      // 0-based
  char operator[](std::size_t i) const { return c[i]; }

  // Equal as blank-padded fields: "HEADL" equals the 6-character word "HEADL ".
  bool operator==(std::string_view s) const {
    s = s.substr(0, ktr::len_trim(s));
    if (s.size() > N) return false;
    if (std::memcmp(c.data(), s.data(), s.size()) != 0) return false;
    for (std::size_t i = s.size(); i < N; ++i)
      if (c[i] != ' ') return false;
    return true;
  }
  bool operator==(const Text& o) const { return c == o.c; }
  bool starts_with(std::string_view s) const { return raw().starts_with(s); }
};

constexpr int ITEM_LEN = 164;   // length of an input line and of every item
constexpr int MAX_ITEMS = 30;   // items of one line

using Item = Text<ITEM_LEN>;
using Word6 = Text<6>;

// A file name the program keeps, opens, compares or prints: the longest path the system
// takes (4,095 bytes) and a name of an item joined to it, whole. A name is cut only where a
// file format stores it in a field of its own width, and that copy is never opened.
constexpr int PATH_MAX_LEN = 4095;
constexpr int NAME_LEN = PATH_MAX_LEN + 1 + ITEM_LEN;
using Name = Text<NAME_LEN>;

// The items of one line. Access is 1-based as in the input language: items(1) is the
// statement word, items(2) to items(count) its items. Items beyond the count are blank.
struct Items {
  std::array<Item, MAX_ITEMS> a;
  // Items 1..touched may be non-blank: every writable access raises it, so the tokenizer
  // blanks only what a line or a reader may have written.
  int touched = MAX_ITEMS;

  Item& operator()(int k) {
    if (k > touched) touched = k;
    return a[static_cast<std::size_t>(k - 1)];
  }
  const Item& operator()(int k) const { return a[static_cast<std::size_t>(k - 1)]; }
  void blank_all() {
    std::memset(static_cast<void*>(a.data()), ' ', sizeof(Item) * static_cast<std::size_t>(touched));
    touched = 0;
  }
};

}  // namespace ktr

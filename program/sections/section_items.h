// Values behind "=" as the reinforcement and beam-section readers take them, beyond the
// toolkit of program/run/reader_util.h: the text of the value, a type number of up to 16
// digits, and the key test of the readers that know their keys by the first letters.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/run_state.h"
#include "program/run/text.h"

namespace ktr::secread {

// The kept place of the statement being read when its area names a part, for the check of its
// part once the model's parts are known (LOCATION_PART_CHE); 0 when it names none.
inline int keep_part_place(const reader::Area& a) { return a.part.is_blank() ? 0 : keep_statement_place(); }

// The value after the first "=" (trailing blanks cut); empty when the item has no "=".
inline std::string_view value_of(const Item& it) {
  const std::string_view v = it.view();
  const std::size_t eq = v.find('=');
  return eq == std::string_view::npos ? std::string_view() : v.substr(eq + 1);
}

// The first n characters of the value (a label, a part name).
inline std::string_view value_head(const Item& it, std::size_t n) {
  const std::string_view v = value_of(it);
  return v.substr(0, std::min(v.size(), n));
}

// An integer of at most 16 digits with an optional sign, blanks around it allowed: the type
// numbers of RETYP ID=, SRTYP ID= and SRLOC ST=. False for an empty value or anything else.
inline bool int64_item(const Item& it, std::int64_t& v) {
  std::string_view s = value_of(it);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 16) return false;
  std::int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = 10 * n + (c - '0');
  }
  v = neg ? -n : n;
  return true;
}

// Three reals behind "=" (ITEM_REALS, at most three; missing ones 0): false, and v left as
// it was, for a value that does not read.
inline bool triple_item(const Item& it, std::array<float, 3>& v) {
  std::array<float, 3> r{};
  int n = 3, st = 0;
  ITEM_REALS(it.raw(), n, r, st);
  if (st < 0) return false;
  v = r;
  return true;
}

// The control items of the readers with several template lines (SHAXE, SHEXT): "INI" alone
// calls ini(), "??" alone prints the help, an item from "?" the template lines. True when the
// item was one of them (the reader then returns).
template <class Ini>
bool templates_control_item(const Item& it, Ini&& ini, std::span<const std::string_view> help,
                            std::span<const std::string_view> templates) {
  if (it == "INI") {
    ini();
    return true;
  }
  if (it == "??") {
    reader::print_lines(help);
    return true;
  }
  if (it.starts_with("?")) {
    reader::print_lines(templates);
    return true;
  }
  return false;
}

// A length in metres as the whole millimetres of a bar label, cut toward zero. A length too
// long for any label field (an infinite one too) is given as 10^15 mm, which the field shows
// as asterisks, as it shows any number too wide for it; no length at all (NaN) as 0.
inline long long label_mm(float metres) {
  constexpr long long kMax = 1000000000000000LL;
  const float mm = std::trunc(metres * 1000.0f);
  if (mm != mm) return 0;
  if (mm >= 1.0e15f) return kMax;
  if (mm <= -1.0e15f) return -kMax;
  return static_cast<long long>(mm);
}

}  // namespace ktr::secread

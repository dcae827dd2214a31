// What the location-bound data sets of the section checks share (CRASP, CRWNS, CRWEC, CRWOS,
// TIGHT): the choice of the set for the current design section and the three location lines of
// their prints.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/projectfiles/section_cur.h"
#include "program/run/items.h"
#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr::checksets {

// The set for the current design section: the only set when there is exactly one, else the last
// set in input order whose identity is below 1 or equal to id and whose area holds the section;
// nullptr when none applies (or none is stored).
template <class Rec>
const Rec* find_set(const StatTable<Rec>& t, int id) {
  if (t.count() == 1) return &t(1);
  const SectionCurRecord& s = SECTION_CUR();
  const std::string_view part = s.part();
  const int f = s.f_section(), h = s.h_section();
  const Rec* found = nullptr;
  for (const Rec& r : t)
    if ((r.id < 1 || r.id == id) && r.area.contains(part, f, h)) found = &r;
  return found;
}

// At most `cap` signed reals after "=" into v (unread places 0), n the number read. False for
// a value that does not read and for an empty value.
inline bool reals_item(const Item& it, int cap, float* v, int& n) {
  n = cap;
  int st = 0;
  ITEM_REALS(it.raw(), n, std::span<float>(v, static_cast<std::size_t>(cap)), st);
  return st >= 0 && n > 0;
}

// A face pair: one value for both faces, or the values of face 1 and face 2.
inline bool pair_item(const Item& it, float pair[2]) {
  float v[2] = {0.0f, 0.0f};
  int n = 0;
  if (!reals_item(it, 2, v, n)) return false;
  pair[0] = v[0];
  pair[1] = n == 2 ? v[1] : v[0];
  return true;
}

// The layout of the location lines of a print: the indent, the blanks between the key and
// "all" for a blank part or an empty range ("PA =        all"), the blanks after a range and
// the text after the part.
struct AreaLayout {
  int indent = 6;
  std::string_view all_gap = "        ";
  int range_gap = 4;
  std::string_view part_text = "    : part identity ";
};

inline std::string part_line(const reader::Area& a, const AreaLayout& l = {}) {
  plat::Line out;
  out << plat::X(l.indent) << "PA =";
  if (a.part.is_blank()) out << l.all_gap << "all";
  else out << plat::A(a.part.raw(), 8);
  out << l.part_text;
  return out.str();
}

inline std::string range_line(std::string_view key, const std::int32_t r[2], std::string_view text,
                              const AreaLayout& l = {}) {
  plat::Line out;
  out << plat::X(l.indent) << key;
  if (r[0] == 0 && r[1] == 0) out << l.all_gap << "all";
  else out << plat::I(3, r[0]) << "-" << plat::I(3, r[1]) << plat::X(l.range_gap);
  out << text;
  return out.str();
}

// "<indent><key><F10.3 value><text>", the value lines of the prints.
inline std::string value_line(int indent, std::string_view key, float v, std::string_view text) {
  return (plat::Line() << plat::X(indent) << key << plat::F(10, 3, v) << text).str();
}

}  // namespace ktr::checksets

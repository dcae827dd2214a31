// What the location-bound data sets of the section checks share (CRASP, CRWNS, CRWEC, CRWOS,
// TIGHT): the choice of the set for the current design section and the three location lines of
// their prints.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/run_end.h"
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

// The stop of a look-up that finds no set for the current section: the first line, then each
// label with its value: the identity, the face (left out when its label is empty), the part
// (A8) and the F- and H-section numbers (I6).
struct MissingSet {
  std::string_view first, id, face, part, f, h;
};
[[noreturn]] inline void missing_set(const MissingSet& m, int id, int face) {
  const SectionCurRecord& s = SECTION_CUR();
  MessBuf& mb = mess_buf();
  int n = 2;
  mb.set(n, m.first);
  mb.set(++n, plat::Line() << m.id << plat::I(6, id));
  if (!m.face.empty()) mb.set(++n, plat::Line() << m.face << plat::I(6, face));
  mb.set(++n, plat::Line() << m.part << plat::A(s.part(), 8));
  mb.set(++n, plat::Line() << m.f << plat::I(6, s.f_section()));
  mb.set(++n, plat::Line() << m.h << plat::I(6, s.h_section()));
  ERROR_STOP(n);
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

// The items the NS3473 and QVR-ST-C502 crack-width sets share: ID=, SP=, KT= and CW= (face
// pairs above zero: a zero limit divides by zero, a negative one reads as a pass), C1=, FK=,
// W0= (above zero), CS= (stored negative), BS= and BW=. True when the item was one of them; a
// value that does not read calls bad(it).
template <class Rec, class Bad>
bool crack_set_item(const Item& it, Rec& w, Bad&& bad) {
  auto pair = [&](float p[2]) {
    if (!pair_item(it, p)) bad(it);
  };
  auto positive = [&](float p[2]) {
    pair(p);
    if (!(p[0] > 0.0f) || !(p[1] > 0.0f)) bad(it);
  };
  auto single = [&](float& v) {
    float one[1] = {0.0f};
    int n = 0;
    if (!reals_item(it, 1, one, n)) bad(it);
    v = one[0];
  };
  if (it.starts_with("ID=")) {
    if (!reader::first_number(it, w.id)) bad(it);
  } else if (it.starts_with("SP=")) {
    if (!reader::first_number(it, w.sp)) bad(it);
  } else if (it.starts_with("KT=")) {
    positive(w.kt);
  } else if (it.starts_with("CW=")) {
    positive(w.cw);
  } else if (it.starts_with("C1=")) {
    pair(w.c1);
  } else if (it.starts_with("FK=")) {
    pair(w.fk);
  } else if (it.starts_with("W0=")) {
    if (!reader::realp_item(it, w.w0) || !(w.w0 > 0.0f)) bad(it);
  } else if (it.starts_with("CS=")) {
    if (!reader::realp_item(it, w.cs)) bad(it);
    w.cs = -w.cs;
  } else if (it.starts_with("BS=")) {
    single(w.bs);
  } else if (it.starts_with("BW=")) {
    single(w.bw);
  } else {
    return false;
  }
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

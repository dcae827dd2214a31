// The toolkit of the statement readers: printing of help texts and templates, the syntax
// stops, the values behind "=" as the readers take them, the control items ("INI", "?",
// "??", "PRI=") in each statement's own way of matching them, and the location match of the
// section-addressed statements. Every reader of every subsystem uses these, so a reader is a
// short loop over its items in which only what is special about an item stands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "program/run/items.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr::reader {

// Prints the lines through the message buffer, in blocks.
void print_lines(std::span<const std::string_view> lines);
void print_line(std::string_view line);
// Prints the composed lines 1..n of a block (a vector of texts).
void print_block(std::span<const std::string> lines);

// Ends the run with " <first>" and the item as the two message lines.
[[noreturn]] void syntax_stop(std::string_view first, const Item& item);
// The same with the item on the message line itself (one message line).
[[noreturn]] void syntax_stop_inline(std::string_view first, const Item& item);

// Values behind "=". False when the parser's status is negative.
// int_item and range_item also refuse an empty value.
bool int_item(const Item& it, int& v);
bool range_item(const Item& it, int& from, int& to);
// The first number of the first range: an empty value gives 0 (the ranges start as
// (0, 0, 1)); false only for a value that does not read.
bool first_number(const Item& it, int& v);
bool realp_item(const Item& it, float& v);
bool real_item(const Item& it, float& v);
// The eight characters after "PA=".
std::string_view part_of(const Item& it);
// The ranges of a load-case list (at most ranges.size()), n the entries read: false for a
// value that does not read or an entry with a step of 0, which gives no number of values.
bool load_case_ranges(const Item& it, std::span<Range> ranges, int& n);

// The control items that open a reader's loop. Statements recognise them in their own ways,
// kept as they are: "INI" only as the first item or anywhere, written exactly or as the start
// of the item; "?" and "??" exactly or as prefixes; "PRI=" alone, with "PRI=TAB", or any item
// starting with "PRI". The items are told apart by their first characters, so the order in
// which they are tried does not matter, except that "??" goes before "?".
enum class IniMatch { first_exact, exact, prefix };
enum class HelpMatch { exact, prefix };
enum class PriMatch { none, plain, with_tab, prefix };

struct ControlItems {
  IniMatch ini;
  HelpMatch help;
  PriMatch pri;
  std::string_view templ;                   // the template line ("?")
  std::span<const std::string_view> text;   // the help text ("??")
  std::string_view templ2 = {};             // a second template line, when the statement has one
};

// Item k as a control item: "INI" calls ini(), "PRI=" pri(1), "PRI=TAB" pri(2), "?" and "??"
// print. True when the item was one of them (the reader then returns).
template <class Ini, class Pri>
bool control_item(const Item& it, int k, const ControlItems& c, Ini&& ini, Pri&& pri) {
  const bool is_ini = c.ini == IniMatch::prefix ? it.starts_with("INI")
                                                : it == "INI" && (c.ini == IniMatch::exact || k == 2);
  if (is_ini) {
    ini();
    return true;
  }
  int level = 0;
  switch (c.pri) {
    case PriMatch::none: break;
    case PriMatch::plain: level = it == "PRI=" ? 1 : 0; break;
    case PriMatch::with_tab: level = it == "PRI=" ? 1 : (it == "PRI=TAB" ? 2 : 0); break;
    case PriMatch::prefix: level = it.starts_with("PRI") ? 1 : 0; break;
  }
  if (level > 0) {
    pri(level);
    return true;
  }
  const bool prefix = c.help == HelpMatch::prefix;
  if (prefix ? it.starts_with("??") : it == "??") {
    print_lines(c.text);
    return true;
  }
  if (prefix ? it.starts_with("?") : it == "?") {
    print_line(c.templ);
    if (!c.templ2.empty()) print_line(c.templ2);
    return true;
  }
  return false;
}

// The same where "PRI=" (and "PRI=TAB") set the reader's print flag to 1 (2).
template <class Ini>
bool control_item(const Item& it, int k, const ControlItems& c, Ini&& ini, int& print_flag) {
  return control_item(it, k, c, ini, [&](int level) { print_flag = level; });
}

// The location match of the section-addressed statements: an entry applies to a section when
// its part name is blank or equal to the section's and each of its F- and H-section ranges
// starts at 0 or below or contains the section's number.
inline bool location_contains(std::string_view pa, int fs1, int fs2, int hs1, int hs2,
                              std::string_view part, int f, int h) {
  auto name = [](std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
  };
  pa = name(pa);
  if (!pa.empty() && pa != name(part)) return false;
  if (fs1 > 0 && (f < fs1 || f > fs2)) return false;
  if (hs1 > 0 && (h < hs1 || h > hs2)) return false;
  return true;
}

// The area of a section-addressed entry: part name (blank: all parts) and the F- and
// H-section ranges (from below 1: all).
struct Area {
  Text<8> part;
  std::int32_t fs[2] = {0, 0};
  std::int32_t hs[2] = {0, 0};
  bool contains(std::string_view section_part, int f, int h) const {
    return location_contains(part.raw(), fs[0], fs[1], hs[0], hs[1], section_part, f, h);
  }
};

// PA= (eight characters), FS= or HS= (one range; an empty value is all) into the area; false
// when the item is none of them. A range that does not read calls bad(it).
template <class Bad>
bool area_item(const Item& it, Area& area, Bad&& bad) {
  if (it.starts_with("PA=")) {
    area.part = part_of(it);
    return true;
  }
  if (!it.starts_with("FS=") && !it.starts_with("HS=")) return false;
  Range r[1];
  int n = 1, st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  if (st < 0) bad(it);
  std::int32_t* pair = it.starts_with("FS=") ? area.fs : area.hs;
  pair[0] = r[0].from;
  pair[1] = r[0].to;
  return true;
}

// The item loop of a location-bound set's statement: each item from the second on, its key
// upper-cased, is a control item (the statement then ends, nothing stored), a location item
// (PA=, FS=, HS=) of the set, or one of the statement's own, which own(it, work) reads. The set
// read is appended to the table: the stored record, nullptr when a control item ended the
// statement.
template <class Rec, class Ini, class Pri, class Bad, class Own>
Rec* read_set(StatTable<Rec>& t, int count, Items& items, const ControlItems& control, Ini&& ini, Pri&& pri,
              Bad&& bad, Own&& own) {
  Rec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (control_item(it, k, control, ini, pri)) return nullptr;
    if (area_item(it, work.area, bad)) continue;
    own(it, work);
  }
  return &t.append(work);
}

}  // namespace ktr::reader

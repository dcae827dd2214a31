// The toolkit of the statement readers: printing of help texts and templates, the syntax
// stops, the values behind "=" as the readers take them, the control items ("INI", "?",
// "??", "PRI=") in each statement's own way of matching them, and the location match of the
// section-addressed statements. Every reader of every subsystem uses these, so a reader is a
// short loop over its items in which only what is special about an item stands.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "program/run/items.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr::reader {

// Prints the lines through the message buffer, in blocks.
void print_lines(std::span<const std::string_view> lines);
void print_line(std::string_view line);
// Prints the composed lines 1..n of a block (a vector of texts).
void print_block(std::span<const std::string> lines);

// Ends the run with " <first>" and the item as the two message lines, then the line that says
// what the item takes (item_takes_line) for the statement being read.
[[noreturn]] void syntax_stop(std::string_view first, const Item& item);
// The same with the item on the message line itself (one message line).
[[noreturn]] void syntax_stop_inline(std::string_view first, const Item& item);

// What the item KEY=value of the statement word takes, as the statement reference declares it
// (docs/statement-items.txt, built into the program): "    WORD KEY= takes <range>, in <unit>
// (<meaning>)"; for a key that the template names and the reader spells otherwise, the
// reference's note; for a key the statement has not, that it has not and the statements that
// have it. Empty for an item without "=", a statement the reference does not declare and one
// that takes any item.
std::string item_takes_line(std::string_view word, std::string_view item);

// A range of F- or H-sections as the sections it names, from the lower number to the higher:
// a range given from high to low (6-1, which the parser reads with step -1) names the same
// sections as 1-6 and is kept so, since the location matches read from <= to. A range whose
// last number is below 1 stays as given (a plot selection reads a last number of 0 as the
// part's last section).
template <class Int>
void sections_ascending(Int& from, Int& to) {
  if (from > to && to >= 1) std::swap(from, to);
}

// Values behind "=". False when the parser's status is negative.
// int_item and range_item also refuse an empty value; range_item gives a range of sections
// (sections_ascending).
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
// value that does not read or an entry with a step of 0 or a step away from its last number,
// which give no number of values.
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

// PA= (eight characters), FS= or HS= (one range of sections; an empty value is all) into the
// area; false when the item is none of them. A range that does not read calls bad(it).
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
  sections_ascending(pair[0], pair[1]);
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

// A key of a statement's real values and the word of its record it sets.
struct WordKey {
  const char* key;
  int word;
};
// The word of the first key the item starts with; -1 when none does.
int key_word(const Item& it, std::span<const WordKey> keys);

// The item as one of the statement's real values (a value >= 0 after one of the keys): the
// key's word of r takes the value. bad(it) for an item of no key or a value that does not read.
// The word set.
template <class Rec, class Bad>
int real_key_item(const Item& it, Rec& r, std::span<const WordKey> keys, Bad&& bad) {
  const int w = key_word(it, keys);
  float v = 0.0f;
  if (w < 0 || !realp_item(it, v)) bad(it);
  r.set_f(w, v);
  return w;
}

// The words of a set's location in its record: LA= (la < 0: the statement has none), PA=
// (eight characters), FS= and HS= (two words each, from and to). pa < 0: no location at all.
struct LocationWords {
  int la, pa, fs, hs;
};
inline constexpr LocationWords kNoLocation{-1, -1, -1, -1};

// Item as a location item of the set r; bad(it) stops the run for a value that does not read.
// True when the item was one.
template <class Rec, class Bad>
bool location_item(const Item& it, Rec& r, const LocationWords& w, Bad&& bad) {
  if (w.la >= 0 && it.starts_with("LA=")) {
    int la = 0;
    if (!int_item(it, la)) bad(it);
    r.set_i(w.la, la);
    return true;
  }
  if (it.starts_with("PA=")) {
    r.set_text(w.pa, 8, part_of(it));
    return true;
  }
  if (it.starts_with("FS=") || it.starts_with("HS=")) {
    int a = 0, b = 0;
    if (!range_item(it, a, b)) bad(it);
    const int k = it.starts_with("FS=") ? w.fs : w.hs;
    r.set_i(k, a);
    r.set_i(k + 1, b);
    return true;
  }
  return false;
}

// The set tables of the word-record sets (the material statements) are read through count(),
// last(), set(n), first_with(word, id), append(rec, first_room), drop_last() and ini(room).

// ID= of a set that may continue the last one: a statement that gives the number of the last
// stored set continues from that set. True when it does.
template <class Table, class Rec, class Bad>
bool id_item(const Item& it, const Table& t, Rec& work, int w_id, Bad&& bad) {
  int id = 0;
  // A number below 1 would be taken for no number and give the set its count: refused.
  if (!int_item(it, id) || id < 1) bad(it);
  const bool cont = t.count() >= 1 && id == t.last().word_i(w_id);
  if (cont) work = t.last();
  work.set_i(w_id, id);
  return cont;
}

// ID of a set that may amend a stored one: a statement that gives the number of a stored set
// amends it. The position of that set (0: a new set).
template <class Table, class Rec, class Bad>
int amend_item(const Item& it, const Table& t, Rec& work, int w_id, Bad&& bad) {
  int id = 0;
  if (!int_item(it, id)) bad(it);
  const int at = t.first_with(w_id, id);
  if (at > 0) work = t.set(at);
  work.set_i(w_id, id);
  return at;
}

// Appends a finished set; one without a number gets its position as number.
template <class Table, class Rec>
Rec& store_numbered(Table& t, const Rec& work, int w_id, int first_room) {
  Rec& stored = t.append(work, first_room);
  if (stored.word_i(w_id) < 1) stored.set_i(w_id, t.count());
  return stored;
}

// Stores a finished set: over the set it amends (update > 0), or appended with the number 1
// when it has none above 1.
template <class Table, class Rec>
Rec& store_amended(Table& t, Rec& work, int update, int w_id, int first_room) {
  if (update > 0) return t.set(update) = work;
  if (work.word_i(w_id) < 2) work.set_i(w_id, 1);
  return t.append(work, first_room);
}

// What the number a set statement gives (its ID item) does.
enum class SetNumber {
  given,      // it is the set's number, nothing more
  continues,  // the number of the last stored set: the statement goes on from a copy of it
  completes,  // the same, the last set leaving the table: the statement completes it
  amends,     // the number of any stored set: the statement amends that set
};
// How a new set (one that amends none) is stored.
enum class SetStore {
  as_read,   // appended as read
  numbered,  // appended; one without a number (below 1) is numbered by its position
  first,     // appended; a number below 2 becomes 1
};

// The item as one of the compression strains a statement takes by key: given by their size
// (any sign reads), stored negative. False when the item starts with none of the keys; bad(it)
// for a value that does not read.
template <class Rec, class Bad>
bool strain_key_item(const Item& it, Rec& r, std::span<const WordKey> keys, Bad&& bad) {
  const int w = key_word(it, keys);
  if (w < 0) return false;
  float v = 0.0f;
  if (!real_item(it, v)) bad(it);
  r.set_f(w, -std::fabs(v));
  return true;
}

// A statement that reads one set of word records: its control items, the key of its ID item
// ("ID=", or "ID" as the start of an item), what that number does, how the set is stored, the
// room "INI" leaves and the first set stored gets, the location words (pa < 0: none), and the
// real values (>= 0) and compression strains it takes by key when no item of its own took the
// item.
struct SetStatement {
  ControlItems control;
  std::string_view id_key;
  int w_id;
  SetNumber number;
  SetStore store;
  int ini_room, first_room;
  LocationWords location;
  std::span<const WordKey> reals;
  std::span<const WordKey> strains = {};
};

// The words of a record that a statement's real values gave (the words below 64).
struct GivenWords {
  std::uint64_t bits = 0;
  void add(int w) {
    if (w >= 0 && w < 64) bits |= std::uint64_t{1} << w;
  }
  bool operator()(int w) const { return w >= 0 && w < 64 && ((bits >> w) & 1U) != 0; }
};

// The item loop of a word-record set's statement. Work starts from the record's defaults; each
// item from the second on, its key upper-cased, is a control item (the statement then ends,
// nothing stored, and the result is nullptr), a location item, the ID item, an item of the
// statement's own (own(it, work) takes it: true) or one of its real values; anything else is
// bad(it). finish(work, given) ends the statement (derived words, checks of the whole set)
// before the set is stored; given tells which words the real values gave. The stored set.
template <template <class> class Table, class Rec, class Bad, class Own, class Finish>
Rec* read_word_set(Table<Rec>& t, int& print_flag, const SetStatement& s, int count, Items& items, Bad&& bad,
                   Own&& own, Finish&& finish) {
  Rec work = Rec::defaults();
  int update = 0;  // position of the stored set this statement amends
  GivenWords given;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (control_item(it, k, s.control, [&] { t.ini(s.ini_room); }, print_flag)) return nullptr;
    if (s.location.pa >= 0 && location_item(it, work, s.location, bad)) continue;
    if (it.starts_with(s.id_key)) {
      switch (s.number) {
        case SetNumber::given: {
          int id = 0;
          if (!int_item(it, id)) bad(it);
          work.set_i(s.w_id, id);
          break;
        }
        case SetNumber::continues: id_item(it, t, work, s.w_id, bad); break;
        case SetNumber::completes:
          if (id_item(it, t, work, s.w_id, bad)) t.drop_last();
          break;
        case SetNumber::amends: update = amend_item(it, t, work, s.w_id, bad); break;
      }
    } else if (!own(it, work) && !strain_key_item(it, work, s.strains, bad)) {
      given.add(real_key_item(it, work, s.reals, bad));
    }
  }
  finish(work, given);
  if (update > 0) return &(t.set(update) = work);
  switch (s.store) {
    case SetStore::as_read: break;
    case SetStore::numbered: return &store_numbered(t, work, s.w_id, s.first_room);
    case SetStore::first: return &store_amended(t, work, 0, s.w_id, s.first_room);
  }
  return &t.append(work, s.first_room);
}

// The same for a statement whose set needs nothing at its end.
template <template <class> class Table, class Rec, class Bad, class Own>
Rec* read_word_set(Table<Rec>& t, int& print_flag, const SetStatement& s, int count, Items& items, Bad&& bad,
                   Own&& own) {
  return read_word_set(t, print_flag, s, count, items, bad, own, [](const Rec&, const GivenWords&) {});
}

}  // namespace ktr::reader

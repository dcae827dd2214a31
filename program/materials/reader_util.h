// Small helpers shared by the material statement readers: item values, the control items,
// location and ID items, the storing of a set, the item and set stops, printing of text
// blocks and the value and location lines of the data sheets.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/materials/rmp_common.h"
#include "program/materials/set_table.h"
#include "program/run/text.h"

namespace ktr::matread {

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
bool int_item(const Item& it, int& v);
bool range_item(const Item& it, int& from, int& to);
bool realp_item(const Item& it, float& v);
bool real_item(const Item& it, float& v);
// The three characters from 0-based column `col`, read as an integer.
bool grade_at(const Item& it, int col, int& grade);
// The eight characters after "PA=".
std::string_view part_of(const Item& it);
// The first seven characters of the item.
std::string first7(const Item& it);

// A key and its value in a data-sheet line: six blanks, the key, the value written E10.3 or
// F10.d, the text.
std::string field_e(std::string_view key, float v, std::string_view text);
std::string field_f(std::string_view key, float v, int d, std::string_view text);

// A key of a statement's real values and the word it sets.
struct WordKey {
  const char* key;
  int word;
};
// The word of the first key the item starts with; -1 when none does.
int key_word(const Item& it, std::span<const WordKey> keys);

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
    return true;
  }
  return false;
}

// The same where "PRI=" (and "PRI=TAB") set the reader's print flag to 1 (2).
template <class Ini>
bool control_item(const Item& it, int k, const ControlItems& c, Ini&& ini, int& print_flag) {
  return control_item(it, k, c, ini, [&](int level) { print_flag = level; });
}

// The words of a set's location: LA= (la < 0: the statement has none), PA= (eight
// characters), FS= and HS= (two words each, from and to).
struct LocationWords {
  int la, pa, fs, hs;
};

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

// ID= of the concrete sets: a statement that gives the number of the last stored set
// continues from that set. True when it does.
template <class Rec, class Bad>
bool id_item(const Item& it, const SetTable<Rec>& t, Rec& work, int w_id, Bad&& bad) {
  int id = 0;
  if (!int_item(it, id)) bad(it);
  const bool cont = t.count() >= 1 && id == t.last().word_i(w_id);
  if (cont) work = t.last();
  work.set_i(w_id, id);
  return cont;
}

// ID of the rebar and tendon sets: a statement that gives the number of a stored set amends
// it. The position of that set (0: a new set).
template <class Rec, class Bad>
int amend_item(const Item& it, const SetTable<Rec>& t, Rec& work, int w_id, Bad&& bad) {
  int id = 0;
  if (!int_item(it, id)) bad(it);
  const int at = rmp::position_of(t, w_id, id);
  if (at > 0) work = t.set(at);
  work.set_i(w_id, id);
  return at;
}

// Appends a finished set; one without a number gets its position as number.
template <class Rec>
Rec& store_numbered(SetTable<Rec>& t, const Rec& work, int w_id, int first_room) {
  Rec& stored = t.append(work, first_room);
  if (stored.word_i(w_id) < 1) stored.set_i(w_id, t.count());
  return stored;
}

// Stores a finished rebar set: over the set it amends (update > 0), or appended with the
// number 1 when it has none above 1.
template <class Rec>
void store_amended(SetTable<Rec>& t, Rec& work, int update, int w_id, int first_room) {
  if (update > 0) {
    t.set(update) = work;
  } else {
    if (work.word_i(w_id) < 2) work.set_i(w_id, 1);
    t.append(work, first_room);
  }
}

// Set number `set` of the table into out; a number outside the table is a program error: the
// run stops with the two lines.
template <class Rec>
void copy_set(const SetTable<Rec>& t, int set, Rec& out, std::string_view l1, std::string_view l2) {
  out = Rec::defaults();
  if (!t.valid(set)) materials_stop({std::string(l1), std::string(l2)});
  out = t.set(set);
}

// Location lines of a data sheet: six blanks, the key, "all" or the range (I3-I3), the text.
std::string range_line(int from, int to, std::string_view key, std::string_view text);
template <class Rec>
std::string range_line(const Rec& r, int w, std::string_view key, std::string_view text) {
  return range_line(r.word_i(w), r.word_i(w + 1), key, text);
}
// Six blanks, "PA =" with "all" or the part name, the text.
std::string part_line(std::string_view part, std::string_view text);

// The stop of an item: the head with the first seven characters of the item, then l3 and l4
// (an empty l4 is left out).
[[noreturn]] void item_stop(std::string_view head, const Item& it, std::string_view l3,
                            std::string_view l4);
// The stop of a set check: the head with the set number (I3), then l3 and l4.
[[noreturn]] void set_stop(std::string_view head, int id, std::string_view l3, std::string_view l4);
// A value out of range (bad): the key with the value written F10.d, or E10.3 for d < 0, then
// the limit, under the set head.
void check_value(bool bad, std::string_view head, int id, std::string_view key, float v, int d,
                 std::string_view limit);

}  // namespace ktr::matread

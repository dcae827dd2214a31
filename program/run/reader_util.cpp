/*
 * Gives the statement readers shared printing, value parsing and syntax stops. The parsers turn an
 * item into numbers and return false when it does not read, leaving the message to the caller. The
 * syntax stops print the rejected item and, while a statement line is being read, add a line on
 * what the statement takes. That line comes from a table of declarations built into the program,
 * which is parsed on first use and kept for the rest of the run.
 */
#include "program/run/reader_util.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr::reader {

// Prints any number of lines by refilling the buffer: 200 lines go out as a block of 160 and one
// of 40. An empty span prints nothing.
void print_lines(std::span<const std::string_view> lines) {
  MessBuf& mb = mess_buf();
  std::size_t k = 0;
  while (k < lines.size()) {
    int n = 0;
    while (k < lines.size() && n < MESS_LINES) mb.set(++n, lines[k++]);
    MESS_PRI(n);
  }
}

void print_line(std::string_view line) {
  mess_buf().set(1, line);
  MESS_PRI(1);
}

void print_block(std::span<const std::string> lines) {
  MessBuf& mb = mess_buf();
  int n = 0;
  for (const std::string& l : lines) {
    // A full buffer is printed before the next line is added, so exactly 160 lines make one block
    // and leave no empty one behind.
    if (n == MESS_LINES) {
      MESS_PRI(n);
      n = 0;
    }
    mb.set(++n, l);
  }
  if (n > 0) MESS_PRI(n);
}

namespace {

// The item declarations of the statement reference, one line each (generated from
// docs/statement-items.txt by the build).
constexpr std::string_view kItemLines[] = {
#include "statement_items.inc"
};

// A carriage return is stripped at the end only, which covers lines with CR LF endings.
std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// Empty fields are kept so that positions stay fixed: "a||b" gives three fields, and a text
// without a bar gives one.
std::vector<std::string> fields(std::string_view s) {
  std::vector<std::string> f;
  for (;;) {
    const std::size_t at = s.find('|');
    f.push_back(trim(s.substr(0, at)));
    if (at == std::string_view::npos) return f;
    s.remove_prefix(at + 1);
  }
}

// The key includes its "=", which is how item_takes_line compares it.
struct DeclaredItem {
  std::string key, unit, range, meaning;
};
struct DeclaredSpelling {
  std::string templ, note;
};
struct DeclaredStatement {
  std::vector<DeclaredItem> items;
  std::vector<DeclaredSpelling> spell;
  bool takes_any = false;
};

// The declarations by statement word, read once.
const std::map<std::string, DeclaredStatement, std::less<>>& declared_statements() {
  static const std::map<std::string, DeclaredStatement, std::less<>> decls = [] {
    std::map<std::string, DeclaredStatement, std::less<>> m;
    DeclaredStatement* cur = nullptr;
    for (std::string_view line : kItemLines) {
      if (line.starts_with("== ")) {
        // The pointer stays valid while more statements are added, because a std::map does not
        // move its entries. A word that appears again adds to its first entry.
        cur = &m[trim(line.substr(3))];
        continue;
      }
      const std::size_t colon = line.find(':');
      // Lines ahead of the first "== " header have no statement to belong to and are skipped, as
      // are comments and lines without a colon.
      if (cur == nullptr || line.starts_with("#") || colon == std::string_view::npos) continue;
      const std::string_view kind = line.substr(0, colon);
      const std::vector<std::string> f = fields(line.substr(colon + 1));
      if (kind == "item" && f.size() >= 5) {
        const std::size_t eq = f[0].find('=');
        if (eq != std::string::npos) cur->items.push_back({f[0].substr(0, eq + 1), f[1], f[3], f[4]});
      } else if (kind == "spell") {
        // Keeps the name left of the arrow, up to a "#": "X=# -> Y=" gives "X=". Without an arrow
        // the whole field is used, since substr then takes everything.
        const std::size_t arrow = f[0].find("->");
        std::string templ = trim(std::string_view(f[0]).substr(0, arrow));
        templ = templ.substr(0, templ.find('#'));
        std::string note = f.size() > 1 ? f[1] : std::string();
        std::erase(note, '`');
        cur->spell.push_back({templ, note});
      } else if (kind == "takes-any") {
        cur->takes_any = true;
      }
    }
    return m;
  }();
  return decls;
}

// Adds the line of what the item takes to the stop's n message lines, while a statement line is
// being read (its place is marked): the word is that line's. A stop of the run's later work
// (EXECD ends the place before the design) adds nothing.
int with_takes_line(int n, const Item& item) {
  if (run_info().statement_line <= 0) return n;
  const std::string line = item_takes_line(trim(input_line().word.raw()), item.view());
  if (!line.empty()) mess_buf().set(++n, line);
  return n;
}

}  // namespace

// Looks for the key among the statement's own items, then its template names, then the items of
// other statements. The result is empty for an undeclared word, a statement that takes anything,
// or an item without "=". The word is compared as given; only the key is put in capitals.
std::string item_takes_line(std::string_view word, std::string_view item) {
  const auto& decls = declared_statements();
  const auto d = decls.find(word);
  const std::size_t eq = item.find('=');
  if (d == decls.end() || d->second.takes_any || eq == std::string_view::npos) return {};
  std::string key = trim(item.substr(0, eq + 1));
  // The cast matters for characters beyond ASCII: toupper is undefined for a negative char.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string head = "    " + std::string(word) + " ";
  // The meaning with the unit, unless the meaning names it ("No." says nothing a number does not).
  auto meaning = [](const DeclaredItem& it) {
    // With unit "mm", the meaning "width" becomes "width, in mm", while "width in mm" stays as it
    // is.
    if (it.unit.empty() || it.unit == "No." || it.meaning.find(" " + it.unit) != std::string::npos) return it.meaning;
    return it.meaning + ", in " + it.unit;
  };
  for (const DeclaredItem& it : d->second.items) {
    if (it.key != key) continue;
    if (it.range.empty()) return head + key + " : " + meaning(it);
    return head + key + " (" + meaning(it) + ") takes " + it.range;
  }
  for (const DeclaredSpelling& s : d->second.spell)
    if (s.templ == key) return head + "takes no " + key + " (a name of its template): " + s.note;
  std::string line = head + "takes no item " + key;
  std::vector<std::string_view> others;
  const DeclaredItem* other = nullptr;
  for (const auto& [w, st] : decls)
    for (const DeclaredItem& it : st.items)
      if (it.key == key && w != word) {
        // The views and the pointer refer to the static table, so they stay good after the loop.
        // The break lists a statement once even if it declares the key twice.
        others.push_back(w);
        other = &it;
        break;
      }
  if (others.empty()) return line;
  line += "; " + key + " is an item of ";
  // Six statements give four names and "and 2 more". The meaning is added only for a single
  // statement, as several may each give the key their own.
  const std::size_t shown = std::min<std::size_t>(others.size(), 4);
  for (std::size_t i = 0; i < shown; ++i) line += (i > 0 ? ", " : "") + std::string(others[i]);
  if (others.size() > shown) line += " and " + std::to_string(others.size() - shown) + " more";
  else if (others.size() == 1) line += " (" + meaning(*other) + ")";
  return line;
}

void syntax_stop(std::string_view first, const Item& item) {
  MessBuf& mb = mess_buf();
  mb.set(2, first);
  mb.set(3, trimmed(item.view()));
  // with_takes_line runs before the stop and returns the last line filled: 4 when it added a line,
  // else 3.
  ERROR_STOP(with_takes_line(3, item));
}

void syntax_stop_inline(std::string_view first, const Item& item) {
  mess_buf().set(2, first, item.view());
  ERROR_STOP(with_takes_line(2, item));
}

namespace {
// The first range of the value: false for a value that does not read; n the entries read.
bool first_range(const Item& it, Range& r, int& n) {
  std::array<Range, 1> rs{};
  n = 1;
  int st = 0;
  ITEM_RANGES(it.raw(), n, rs, st);
  r = rs[0];
  return st >= 0;
}
}  // namespace

bool int_item(const Item& it, int& v) {
  Range r;
  int n = 0;
  if (!first_range(it, r, n) || n < 1) return false;  // an empty value is a syntax error too
  v = r.from;
  return true;
}

// from and to are left untouched when the result is false, so a caller's defaults survive a bad
// value.
bool range_item(const Item& it, int& from, int& to) {
  Range r;
  int n = 0;
  if (!first_range(it, r, n) || n < 1) return false;
  from = r.from;
  to = r.to;
  sections_ascending(from, to);
  return true;
}

// Unlike int_item it does not check n, so an empty value counts as read.
bool first_number(const Item& it, int& v) {
  Range r;
  int n = 0;
  if (!first_range(it, r, n)) return false;
  v = r.from;
  return true;
}

bool realp_item(const Item& it, float& v) {
  // ITEM_REALP wants an item it may modify; the copy keeps the caller's text whole for an error
  // message.
  Item copy = it;
  int st = 0;
  ITEM_REALP(copy, v, st);
  return st >= 0;
}

bool real_item(const Item& it, float& v) {
  Item copy = it;
  int st = 0;
  ITEM_REAL(copy, v, st);
  return st >= 0;
}

// Skips the first three characters and returns up to eight, trailing blanks included. The view
// points into the item and must not outlive it.
std::string_view part_of(const Item& it) { return it.raw().substr(3, 8); }

bool load_case_ranges(const Item& it, std::span<Range> ranges, int& n) {
  // The span's size is the limit on ranges read. An empty value can return true with n at 0, so
  // callers that need a load case must check n.
  n = static_cast<int>(ranges.size());
  int st = 0;
  ITEM_RANGES(it.raw(), n, ranges, st);
  if (st < 0) return false;
  for (int i = 0; i < n; ++i) {
    const Range& r = ranges[static_cast<std::size_t>(i)];
    // A zero step has to be refused before the division below.
    if (r.step == 0) return false;
    // A step away from the last number (10-1-2) would name no load case at all.
    if ((static_cast<long long>(r.to) - r.from) / r.step < 0) return false;
  }
  return true;
}

// The first key that matches wins, so a key that begins with another one must stand ahead of it in
// the table.
int key_word(const Item& it, std::span<const WordKey> keys) {
  for (const WordKey& k : keys)
    if (it.starts_with(k.key)) return k.word;
  return -1;
}

}  // namespace ktr::reader

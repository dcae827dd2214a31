#include "program/run/reader_util.h"

#include <array>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr::reader {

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
    if (n == MESS_LINES) {
      MESS_PRI(n);
      n = 0;
    }
    mb.set(++n, l);
  }
  if (n > 0) MESS_PRI(n);
}

void syntax_stop(std::string_view first, const Item& item) { ktr::syntax_stop(first, item.view()); }

void syntax_stop_inline(std::string_view first, const Item& item) {
  mess_buf().set(2, first, item.view());
  ERROR_STOP(2);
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

bool range_item(const Item& it, int& from, int& to) {
  Range r;
  int n = 0;
  if (!first_range(it, r, n) || n < 1) return false;
  from = r.from;
  to = r.to;
  sections_ascending(from, to);
  return true;
}

bool first_number(const Item& it, int& v) {
  Range r;
  int n = 0;
  if (!first_range(it, r, n)) return false;
  v = r.from;
  return true;
}

bool realp_item(const Item& it, float& v) {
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

std::string_view part_of(const Item& it) { return it.raw().substr(3, 8); }

bool load_case_ranges(const Item& it, std::span<Range> ranges, int& n) {
  n = static_cast<int>(ranges.size());
  int st = 0;
  ITEM_RANGES(it.raw(), n, ranges, st);
  if (st < 0) return false;
  for (int i = 0; i < n; ++i) {
    const Range& r = ranges[static_cast<std::size_t>(i)];
    if (r.step == 0) return false;
    // A step away from the last number (10-1-2) would name no load case at all.
    if ((static_cast<long long>(r.to) - r.from) / r.step < 0) return false;
  }
  return true;
}

int key_word(const Item& it, std::span<const WordKey> keys) {
  for (const WordKey& k : keys)
    if (it.starts_with(k.key)) return k.word;
  return -1;
}

}  // namespace ktr::reader

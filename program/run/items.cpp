/*
 * Turns a line of input text into items, and the value behind an item's "=" into words, integer
 * ranges or reals. line_split_status fills the items, and the value parsers take one item at a
 * time. Integers and reals alike pass through field_chars, which cuts the field and drops its
 * blanks before read_int_field or read_real_field judges what is left. Nothing is kept between
 * calls; the message buffer and the warning count are touched only when a list is cut or
 * LINE_SPLIT stops the run. UPCASE_KEY, ITEM_WORDS and the single-real readers change the caller's
 * item, so the order of calls on one item matters.
 */
#include "program/run/items.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// Indexed by the byte value, so a character has to be cast to unsigned char first. Codes 123 to
// 126 (braces, bar, tilde) stay illegal, and so do all bytes from 128 up except the six letters
// below; the same letters written in UTF-8 are refused.
constexpr std::array<bool, 256> make_legal() {
  std::array<bool, 256> t{};
  t[9] = true;
  for (int c = 32; c <= 122; ++c) t[static_cast<std::size_t>(c)] = true;
  // Latin-1 A with ring, AE and O with stroke, upper and lower case.
  for (int c : {197, 198, 216, 229, 230, 248}) t[static_cast<std::size_t>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> LEGAL = make_legal();

// The list parsers read 80 columns of an item and no more entries than the caller keeps;
// what they leave is named in a warning, so a long list is never cut without a word. The
// message lines the caller may have composed are kept.
constexpr std::size_t LIST_COLUMNS = 80;

void list_cut_warning(std::string_view item, std::string_view ignored, int kept) {
  ignored = ignored.substr(0, len_trim(ignored));
  while (!ignored.empty() && (ignored.front() == ' ' || ignored.front() == '\t')) ignored.remove_prefix(1);
  // Blank leftovers are no loss, so callers may pass whatever remains without testing it first;
  // this also keeps a list with a trailing separator quiet.
  if (ignored.empty()) return;
  MessBuf& mb = mess_buf();
  // The four lines are put back after printing because a reader may be part-way through composing
  // its own message when it calls a parser.
  std::array<Item, 4> saved{};
  for (int k = 1; k <= 4; ++k) saved[static_cast<std::size_t>(k - 1)] = mb.line(k);
  mb.blank(1);
  if (kept >= 0)
    mb.set(2, label_int(" ***WARNING : this item is cut after its entry No.", 4, kept),
           ", the rest of the list is ignored:");
  else
    mb.set(2, " ***WARNING : this item is read up to column 80, the rest is ignored:");
  mb.set(3, item.substr(0, len_trim(item)));
  mb.set(4, " ignored: ", ignored);
  MESS_PRI(4);
  ++run_info().warnings;
  for (int k = 1; k <= 4; ++k) mb.line(k) = saved[static_cast<std::size_t>(k - 1)];
}

// Warns when the item goes on past the columns the parsers read.
void past_columns_warning(std::string_view item) {
  if (len_trim(item) > LIST_COLUMNS) list_cut_warning(item, item.substr(LIST_COLUMNS), -1);
}

// s.substr(pos, n) that is empty instead of throwing past the end.
std::string_view sub(std::string_view s, std::size_t pos, std::size_t n = std::string_view::npos) {
  if (pos >= s.size()) return {};
  return s.substr(pos, n);
}

// The characters a number field holds: the text cut to the width, blanks dropped, up to a
// comma. Returns the number of characters kept, or -1 when they do not fit `buf`, or when
// `whole` and the text goes on past the width (the field would hold another number than
// the one written).
int field_chars(std::string_view text, int width, char* buf, int cap, bool whole = false) {
  int n = 0;
  // The width counts the columns as written, blanks included, because the cut comes before the
  // blanks are dropped: " 1 2" at width 3 gives "1".
  const std::size_t w = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width));
  for (std::size_t i = 0; i < w; ++i) {
    const char c = text[i];
    // A comma inside the width ends the field at once, so the check on text past the width is not
    // reached.
    if (c == ',') return n;
    if (c == ' ') continue;
    if (n == cap) return -1;
    buf[n++] = c;
  }
  if (whole)
    for (std::size_t i = w; i < text.size() && text[i] != ','; ++i)
      if (text[i] != ' ') return -1;
  return n;
}

// Decimal exponent of the leading non-zero digit of a normalised number
// [-]digits[.digits][e[-]digits] (the exponent saturated); 0 when every digit is zero.
long long decimal_magnitude(const char* norm, int n) {
  int i = norm[0] == '-' ? 1 : 0;
  long long int_len = 0, first = -1, k = 0;
  bool point = false;
  for (; i < n && norm[i] != 'e'; ++i) {
    if (norm[i] == '.') {
      point = true;
      continue;
    }
    if (!point) ++int_len;
    if (first < 0 && norm[i] != '0') first = k;
    ++k;
  }
  if (first < 0) return 0;
  long long e = 0;
  bool neg = false;
  if (i < n && norm[i] == 'e') {
    ++i;
    if (i < n && norm[i] == '-') {
      neg = true;
      ++i;
    }
    for (; i < n; ++i) e = std::min<long long>(e * 10 + (norm[i] - '0'), 1000000000LL);
  }
  // Example: "0.05e-3" has one integer digit and its first non-zero digit at index 2, so 1 - 1 - 2
  // - 3 = -5, the exponent of 5e-5.
  return int_len - 1 - first + (neg ? -e : e);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// On failure v is left as it was. A field with more than `width` columns of text before its comma
// fails rather than losing digits: at width 8, 123456789 does not read.
bool read_int_field(std::string_view text, int width, long long& v) {
  char buf[32];
  const int n = field_chars(text, width, buf, 32, true);
  if (n < 0) return false;
  if (n == 0) {
    v = 0;
    return true;
  }
  int i = 0;
  bool neg = false;
  if (buf[0] == '+' || buf[0] == '-') {
    neg = buf[0] == '-';
    i = 1;
  }
  if (i == n) return false;
  long long r = 0;
  for (; i < n; ++i) {
    if (!is_digit(buf[i])) return false;
    // Tested before the multiplication, so r * 10 + 9 can't overflow; signed overflow would be
    // undefined.
    if (r > (std::numeric_limits<long long>::max() - 9) / 10) return false;
    r = r * 10 + (buf[i] - '0');
  }
  v = neg ? -r : r;
  return true;
}

bool read_real_field(std::string_view text, int width, float& v) {
  char buf[40];
  const int n = field_chars(text, width, buf, 40);
  if (n < 0) return false;
  if (n == 0) {
    v = 0.0f;
    return true;
  }
  // Normalised form for from_chars: [-]digits[.digits][e[-]digits].
  char norm[64];
  // from_chars takes no leading "+", no D exponent and no exponent without a letter, so these are
  // rewritten: "+1.5D+3" becomes "1.5e3" and "2-3" becomes "2e-3", which is 0.002. At most 40
  // characters come in and one "e" is added, so norm can't overrun.
  int o = 0, i = 0;
  if (buf[i] == '+' || buf[i] == '-') {
    if (buf[i] == '-') norm[o++] = '-';
    ++i;
  }
  int digits = 0;
  while (i < n && is_digit(buf[i])) { norm[o++] = buf[i++]; ++digits; }
  if (i < n && buf[i] == '.') {
    norm[o++] = buf[i++];
    while (i < n && is_digit(buf[i])) { norm[o++] = buf[i++]; ++digits; }
  }
  // A lone sign or point, or an exponent with no digits ahead of it, is not a number.
  if (digits == 0) return false;
  if (i < n) {
    // Exponent: E or D and an optionally signed integer, or a sign and an integer.
    if (buf[i] == 'E' || buf[i] == 'e' || buf[i] == 'D' || buf[i] == 'd') ++i;
    else if (buf[i] != '+' && buf[i] != '-') return false;
    norm[o++] = 'e';
    if (i < n && (buf[i] == '+' || buf[i] == '-')) {
      if (buf[i] == '-') norm[o++] = '-';
      ++i;
    }
    if (i == n) return false;
    while (i < n) {
      if (!is_digit(buf[i])) return false;
      norm[o++] = buf[i++];
    }
  }
  float f = 0.0f;
  const auto res = std::from_chars(norm, norm + o, f);
  if (res.ptr != norm + o) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Tiny values become zero (or a denormal); values beyond the float range do not read,
    // also those beyond the double range (from_chars then gives no value at all).
    double d = 0.0;
    const auto rd = std::from_chars(norm, norm + o, d);
    if (rd.ec == std::errc::result_out_of_range) {
      // Both overflow and underflow of a double arrive here as out of range, and only the
      // magnitude tells them apart: 1e400 gives 400 and is refused, 1e-400 gives -400 and becomes
      // zero.
      if (decimal_magnitude(norm, o) > 0) return false;
      d = 0.0;
    } else if (rd.ec != std::errc()) {
      return false;
    }
    // Catches values that fit a double but not a float, such as 1e39, before the narrowing cast.
    if (!(std::fabs(d) < static_cast<double>(FLT_MAX))) return false;
    f = static_cast<float>(d);
  } else if (res.ec != std::errc()) {
    return false;
  }
  v = f;
  return true;
}

int line_split_status(std::string_view line, Items& items, int& count, std::size_t& at) {
  items.blank_all();
  count = 0;
  at = 0;
  // The cut also bounds pos: even a line that is one long item can't write past the item's end.
  line = line.substr(0, std::min<std::size_t>(line.size(), ITEM_LEN));
  const std::size_t last = len_trim(line);
  bool in_item = false, quoted = false;
  char* cur = nullptr;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < last; ++i) {
    const char ch = line[i];
    if (!LEGAL[static_cast<unsigned char>(ch)]) {
      at = i;
      return 1;
    }
    // Tested ahead of the quote handling, so the mark ends the line inside double quotes too, and
    // in the middle of an item: "AB!C" gives "AB". The text behind it is never checked for illegal
    // characters.
    if (ch == '!' || ch == '%') {
      // A comment line thus returns count 1 and a blank line count 0, which lets the caller tell
      // them apart.
      if (count == 0) {
        count = 1;
        items(1)[0] = '!';
      }
      return 0;
    }
    // The quote characters stay in the item, and STRIP_QUOTES can take them out later. Text next
    // to a quoted part joins it: A="b c" is one item.
    if (ch == '"') {
      quoted = !quoted;
    } else if (!quoted && (ch == ' ' || ch == '\t')) {
      in_item = false;
      continue;
    }
    if (!in_item) {
      if (count == MAX_ITEMS) {
        at = i;
        return 2;
      }
      ++count;
      cur = items(count).data();
      pos = 0;
      in_item = true;
    }
    cur[pos++] = ch;
  }
  return 0;
}

void LINE_SPLIT(std::string_view line, Items& items, int& count) {
  std::size_t at = 0;
  const int st = line_split_status(line, items, count, at);
  if (st == 0) return;
  // The same cut as in line_split_status, so that `at` points into the text printed and the
  // asterisk falls inside it.
  line = line.substr(0, std::min<std::size_t>(line.size(), ITEM_LEN));
  MessBuf& mb = mess_buf();
  if (st == 1) {
    mb.set(2, "***ERROR : illegal character found in line : (marked with *)");
    mb.set(3, line);
    mb.blank(4);
    mb.line(4)[at] = '*';
    ERROR_STOP(4);
  }
  mb.set(2, "***ERROR : too many data items in line, max=30 :");
  mb.set(3, line);
  ERROR_STOP(3);
}

void UPCASE_KEY(int n, std::span<char> text) {
  // A negative n leaves end at 0 and changes nothing. With n = 0 the value behind "=" keeps its
  // case: "file=Abc" becomes "FILE=Abc".
  std::size_t end = 0;
  if (n > 0) {
    end = std::min<std::size_t>(static_cast<std::size_t>(n), text.size());
  } else if (n == 0) {
    const std::string_view s(text.data(), text.size());
    const std::size_t eq = s.find('=');
    end = eq == std::string_view::npos ? len_trim(s) : eq + 1;
  }
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void ITEM_WORDS(std::span<char> item, int& count, std::vector<Word5>& words, int& status) {
  status = 0;
  count = 0;
  words.clear();
  const std::string_view s(item.data(), item.size());
  const std::size_t last = len_trim(s);
  const std::size_t eq = s.find('=');
  const bool has_eq = eq != std::string_view::npos && eq < last;
  if ((has_eq && eq + 1 == last) || (!has_eq && last == 0)) {
    status = -1;
    return;
  }
  std::size_t start = has_eq ? eq + 1 : 0;
  auto push = [&](std::size_t from, std::size_t to) {
    // Longer words are cut to five characters, and an empty entry gives a blank word:
    // "K=ab,,cdefgh" yields "AB", blank and "CDEFG".
    Word5 w(sub(s, from, std::min<std::size_t>(to - from, 5)));
    UPCASE_KEY(5, w.span());
    words.push_back(w);
  };
  for (;;) {
    std::size_t q = start;
    while (q < last && item[q] != ',') ++q;
    if (q < last) {
      push(start, q);
      // Because the comma is gone afterwards, a second call on the same item sees one word:
      // "K=AB,CD" has become "K=AB CD".
      item[q] = ' ';
      start = q + 1;
      if (start >= last) break;  // a comma at the end ends the list
    } else {
      push(start, last);
      break;
    }
  }
  count = static_cast<int>(words.size());
}

namespace {

template <class R>
bool parse_range_entry(std::string_view entry, int width, R& r) {
  using V = decltype(r.from);
  auto rd = [&](std::string_view t, V& out) {
    long long v = 0;
    if (!read_int_field(t, width, v)) return false;
    // The number is read as 64 bits and checked here, so a value too large for the range's own
    // type fails instead of wrapping.
    if (v < std::numeric_limits<V>::min() || v > std::numeric_limits<V>::max()) return false;
    out = static_cast<V>(v);
    return true;
  };
  const std::size_t d1 = entry.find('-');
  if (d1 == std::string_view::npos) {
    if (!rd(entry, r.from)) return false;
    r.to = r.from;
    r.step = 1;
    return true;
  }
  const std::size_t d2 = entry.find('-', d1 + 1);
  // A missing side reads as 0, the value RANGE_CLAMP takes as "first" or "last": "5-" gives from
  // 5, to 0, step -1.
  if (!rd(entry.substr(0, d1), r.from)) return false;
  if (d2 == std::string_view::npos) {
    if (!rd(sub(entry, d1 + 1), r.to)) return false;
    r.step = r.to >= r.from ? 1 : -1;
    return true;
  }
  // Every "-" is a range mark: a third one (1-10--3) leaves a step text that a sign would
  // read, and is no range.
  if (entry.find('-', d2 + 1) != std::string_view::npos) return false;
  // The step is stored as written, so an empty or zero one stays 0 until step_of replaces it by 1
  // or -1.
  return rd(entry.substr(d1 + 1, d2 - d1 - 1), r.to) && rd(sub(entry, d2 + 1), r.step);
}

template <class R>
void ranges_impl(std::string_view item, int& n, std::span<R> ranges, int& status, int width,
                 bool negative_single) {
  status = 0;
  // n is the capacity on entry. It is overwritten only on some paths, so a caller must look at
  // status before using it as a count.
  const int cap = std::clamp(n, 0, static_cast<int>(ranges.size()));
  for (int i = 0; i < cap; ++i) ranges[static_cast<std::size_t>(i)] = R{};
  const std::size_t last = len_trim(item);
  const std::size_t eq = item.find('=');
  if (last == 0 || eq == std::string_view::npos || eq >= last) {
    n = 0;
    status = -1;
    return;
  }
  if (eq + 1 < item.size() && item[eq + 1] == '-') {
    if (!negative_single) {
      n = 0;
      status = -1;
      return;
    }
    R r{};
    long long v = 0;
    if (!read_int_field(sub(item, eq + 1), width, v) ||
        v < std::numeric_limits<decltype(r.from)>::min() ||
        v > std::numeric_limits<decltype(r.from)>::max()) {
      status = -1;
      return;
    }
    if (cap < 1) {
      n = 0;
      return;
    }
    // Only `from` is set; `to` stays 0 and step 1, unlike a positive single number, where `to`
    // equals `from`.
    r.from = static_cast<decltype(r.from)>(v);
    ranges[0] = r;
    n = 1;
    // A negative value is one number: a list behind it is not read.
    const std::size_t comma = item.find(',', eq + 1);
    if (comma != std::string_view::npos) list_cut_warning(item, sub(item, comma + 1), 1);
    return;
  }
  // "KEY=" with nothing behind it is a valid empty list here: n = 0, status 0.
  if (eq + 1 == last) {
    n = 0;
    return;
  }
  // The whole item is searched, not just the first 80 columns, so a comma further on still decides
  // the separator.
  const char sep = item.find(',') != std::string_view::npos ? ',' : '/';
  const std::string_view copy = item.substr(0, std::min<std::size_t>(item.size(), LIST_COLUMNS));
  const std::size_t lc = len_trim(copy);
  std::size_t pos = eq + 1;
  int got = 0;
  while (pos < lc) {
    std::size_t q = copy.find(sep, pos);
    const bool more = q != std::string_view::npos && q < lc;
    if (!more) q = lc;
    if (got == cap) {
      n = cap;
      list_cut_warning(item, sub(item, pos), cap);
      return;
    }
    R r{};
    // An empty entry between two separators reads as 0, while a separator at the end adds no
    // entry. On failure, entries read so far remain in `ranges`.
    if (!parse_range_entry(copy.substr(pos, q - pos), width, r)) {
      status = -1;
      return;
    }
    ranges[static_cast<std::size_t>(got++)] = r;
    if (!more) break;
    pos = q + 1;
  }
  n = got;
  past_columns_warning(item);
}

template <class R>
long long step_of(const R& r) {
  if (r.step != 0) return r.step;
  return r.to >= r.from ? 1 : -1;
}

}  // namespace

void ITEM_RANGES(std::string_view item, int& n, std::span<Range> ranges, int& status) {
  ranges_impl(item, n, ranges, status, 8, true);
}
void ITEM_RANGES8(std::string_view item, int& n, std::span<Range8> ranges, int& status) {
  ranges_impl(item, n, ranges, status, 16, false);
}

int RANGE_FIND(std::int32_t value, std::span<const Range> ranges) {
  for (const Range& r : ranges) {
    const long long step = step_of(r);
    // Computed in 64 bits because the span of two 32-bit ends can exceed 32 bits. For 1-10-3 the
    // count is (9 + 3) / 3 = 4, covering 1, 4, 7 and 10; value 7 gives d = 6, k = 2 and is found,
    // while 13 gives k = 4 and is not.
    const long long count = (static_cast<long long>(r.to) - r.from + step) / step;
    if (count < 1) continue;
    const long long d = static_cast<long long>(value) - r.from;
    if (d % step != 0) continue;
    const long long k = d / step;
    if (k >= 0 && k < count) return -1;
  }
  return 0;
}

long long RANGE_COUNT(std::span<const Range> ranges) {
  long long total = 0;
  // The division drops a partial last step: 1-10-4 gives 9 / 4 + 1 = 3, for 1, 5 and 9. Integers
  // covered by two ranges count twice.
  for (const Range& r : ranges) total += (static_cast<long long>(r.to) - r.from) / step_of(r) + 1;
  return total;
}

int RANGE_CLAMP(int lo, int hi, int& from, int& to) {
  // With lo = 1 and hi = 10, from 0 and to 25 become 1 and 10 with result 0; from 12 and to 0
  // become 12 and 10 with result -1. The order of from and to is not compared.
  int flag = 0;
  if (from == 0 || from < lo) from = lo;
  if (hi < from) flag = -1;
  if (to == 0 || to > hi) {
    to = hi;
    if (hi < lo) flag = -1;
  } else if (to < lo) {
    flag = -1;
  }
  return flag;
}

namespace {
void real_impl(std::span<char> item, float& value, int& status, bool non_negative, int width) {
  value = 0.0f;
  status = 0;
  const std::string_view s(item.data(), item.size());
  const std::size_t last = len_trim(s);
  // A blank item is no error: it gives 0 with status 0, whereas "KEY=" fails with -1.
  if (last == 0) return;
  const std::size_t eq = s.find('=');
  if (eq == std::string_view::npos || eq + 1 >= last || (non_negative && item[eq + 1] == '-')) {
    status = -1;
    return;
  }
  // Has to come before the read, because a comma would end the number field: "D=2,5" would read as
  // 2. The view s looks at the same characters and so sees the point.
  const std::size_t comma = s.find(',');
  if (comma != std::string_view::npos) item[comma] = '.';
  const std::string_view field = non_negative ? s.substr(eq + 1, last - eq - 1) : s.substr(eq + 1);
  float v = 0.0f;
  if (!read_real_field(field, width, v)) {
    status = -READ_ERROR_NUMBER;
    return;
  }
  value = v;
}
}  // namespace

void ITEM_REALP(std::span<char> item, float& value, int& status) {
  real_impl(item, value, status, true, 16);
}
void ITEM_REAL(std::span<char> item, float& value, int& status) {
  real_impl(item, value, status, false, 22);
}

void ITEM_REALS(std::string_view item, int& n, std::span<float> values, int& status) {
  status = 0;
  const int cap = std::clamp(n, 0, static_cast<int>(values.size()));
  for (int i = 0; i < cap; ++i) values[static_cast<std::size_t>(i)] = 0.0f;
  const std::size_t last = len_trim(item);
  const std::size_t eq = item.find('=');
  // Unlike in the range parsers, an item without "=" is accepted as an empty list with status 0.
  if (last == 0 || eq == std::string_view::npos || eq + 1 >= last) {
    n = 0;
    return;
  }
  const char sep = item.find(',') != std::string_view::npos ? ',' : '/';
  const std::string_view copy = item.substr(0, std::min<std::size_t>(item.size(), LIST_COLUMNS));
  const std::size_t lc = len_trim(copy);
  std::size_t pos = eq + 1;
  int got = 0;
  for (;;) {
    // Tested before each read, so a list that exactly fills the capacity leaves through the break
    // below without a warning.
    if (got == cap) {
      n = cap;
      list_cut_warning(item, sub(item, pos), cap);
      return;
    }
    std::size_t q = pos < lc ? copy.find(sep, pos) : std::string_view::npos;
    const bool more = q != std::string_view::npos && q < lc;
    if (!more) q = std::max(pos, lc);
    const std::string_view entry = sub(copy, pos, q - pos);
    // Only an empty entry with a separator behind it is an error. After a final separator one more
    // entry is read as 0 if there is room: "K=1,2," gives 1, 2 and 0.
    if (more && entry.empty()) {
      status = -2;
      return;
    }
    float v = 0.0f;
    if (!read_real_field(entry, 16, v)) {
      status = -2;
      return;
    }
    values[static_cast<std::size_t>(got++)] = v;
    if (!more) break;
    pos = q + 1;
  }
  n = got;
  past_columns_warning(item);
}

void STRIP_QUOTES(std::string_view source, std::span<char> target) {
  // The target is blanked before the source is read, so the two must not overlap. Characters that
  // don't fit are dropped without notice.
  std::fill(target.begin(), target.end(), ' ');
  const std::size_t last = len_trim(source);
  std::size_t o = 0;
  for (std::size_t i = 0; i < last && o < target.size(); ++i)
    if (source[i] != '"') target[o++] = source[i];
}

std::string STRIP_QUOTES(std::string_view source) {
  std::string out;
  const std::size_t last = len_trim(source);
  for (std::size_t i = 0; i < last; ++i)
    if (source[i] != '"') out.push_back(source[i]);
  return out;
}

void SQUEEZE_BLANKS(int length, std::span<char> text) {
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                               text.size());
  const std::size_t last = len_trim(std::string_view(text.data(), n));
  // Works in place: o never passes i, so no character is overwritten before it is read. Blanks
  // ahead of "-" stay, and text beyond `length` is neither changed nor moved up.
  std::size_t o = 0;
  bool drop = false;
  for (std::size_t i = 0; i < last; ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (!drop) text[o++] = c;
      continue;
    }
    text[o++] = c;
    drop = c == '=' || c == '-';
  }
  for (; o < n; ++o) text[o] = ' ';
}

}  // namespace ktr

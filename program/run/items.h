// Item syntax of the input language: the line tokenizer, the case-blind key test and the
// parsers of the value behind "=" (words, integer ranges, one real, a list of reals).
//
// The parsers never stop the run: they return a count and a status (0 success) and leave
// the reaction, normally the statement's syntax message and ERROR_STOP, to the reader.
// Only LINE_SPLIT stops the run (illegal character, more than 30 items).
//
// Texts travel with their declared lengths: a parser looks at the whole span or view it is
// given (164 characters for an item), blanks included.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/run/text.h"

namespace ktr {

struct Range {
  std::int32_t from = 0, to = 0, step = 1;
  bool operator==(const Range&) const = default;
};
struct Range8 {
  std::int64_t from = 0, to = 0, step = 1;
  bool operator==(const Range8&) const = default;
};
using Word5 = Text<5>;

// Status of ITEM_REALP / ITEM_REAL for a field that is not a number.
inline constexpr int READ_ERROR_NUMBER = 5010;

// Cuts a line into at most 30 items separated by blanks or tabs (not inside double quotes);
// "!" or "%" ends the useful part; a line that starts with a comment gives one item "!".
// Only the first 164 characters of `line` are looked at.
void LINE_SPLIT(std::string_view line, Items& items, int& count);
// LINE_SPLIT without the stop, for readers of files that name the file and line themselves:
// 0, 1 for an illegal character at position `at` (0-based) or 2 for a 31st item beginning
// at `at`; count and items hold what was split before.
int line_split_status(std::string_view line, Items& items, int& count, std::size_t& at);

// Upper-cases a-z in the first n characters; n = 0: up to and including the first "=", or
// the whole text when it has none.
void UPCASE_KEY(int n, std::span<char> text);
inline void UPCASE_KEY(int n, Item& item) { UPCASE_KEY(n, item.span()); }

// Words of a comma list after "=" (from column 1 without "="), 5 characters each, upper-cased.
// The commas used are blanked in the caller's item. status -1: nothing after the "=".
void ITEM_WORDS(std::span<char> item, int& count, std::vector<Word5>& words, int& status);
inline void ITEM_WORDS(Item& item, int& count, std::vector<Word5>& words, int& status) {
  ITEM_WORDS(item.span(), count, words, status);
}

// Integer ranges after "=": from[-to[-step]] entries separated by "," (or "/" when the item
// has no comma). n: capacity in (at most ranges.size()), number of entries out.
// status -1: no "=", or a number that does not read (n then still holds the capacity).
void ITEM_RANGES(std::string_view item, int& n, std::span<Range> ranges, int& status);
void ITEM_RANGES8(std::string_view item, int& n, std::span<Range8> ranges, int& status);

// -1 when the value is one of the integers the ranges cover, else 0. An entry with step 0
// is taken as stepping by one towards "to".
int RANGE_FIND(std::int32_t value, std::span<const Range> ranges);
// Number of integers the ranges cover.
long long RANGE_COUNT(std::span<const Range> ranges);
// Defaults (0 = first / last) and clamps from..to to lo..hi; -1 when it lies outside.
int RANGE_CLAMP(int lo, int hi, int& from, int& to);

// One non-negative real after "=" (16-character field); a decimal comma is accepted (the
// first comma of the caller's item becomes a point). status -1: syntax, -5010: not a number.
void ITEM_REALP(std::span<char> item, float& value, int& status);
inline void ITEM_REALP(Item& item, float& value, int& status) { ITEM_REALP(item.span(), value, status); }
// One signed real after "=" (22-character field).
void ITEM_REAL(std::span<char> item, float& value, int& status);
inline void ITEM_REAL(Item& item, float& value, int& status) { ITEM_REAL(item.span(), value, status); }

// Reals after "=" separated by "," (or "/"). n: capacity in (at most values.size()), count
// out. status -2: an empty entry or a number that does not read (n then unchanged).
void ITEM_REALS(std::string_view item, int& n, std::span<float> values, int& status);

// Copies the source up to its last non-blank without its double quotes; target blank-padded.
void STRIP_QUOTES(std::string_view source, std::span<char> target);
std::string STRIP_QUOTES(std::string_view source);
// Drops the blanks that follow "=" or "-" ("FS= 1 - 3" becomes "FS=1 -3").
void SQUEEZE_BLANKS(int length, std::span<char> text);

// Number fields as the parsers read them: the text cut or padded to `width`, blanks ignored,
// a comma ends the field, a blank field is 0. False when the field is not a number.
bool read_int_field(std::string_view text, int width, long long& v);
bool read_real_field(std::string_view text, int width, float& v);

}  // namespace ktr

// The text routines of the model queries: keyword matching, integer texts, the first
// significant character and in-place text edits.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "felib/access/model.h"

namespace drevel {

namespace {

char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

}  // namespace

namespace klf {

int KEYMAT(std::string_view word_in, const std::string_view* list, int nlist) {
  const std::string_view word = rtrim(word_in);
  int matches = 0, last = 0;
  for (int n = 0; n < nlist; ++n) {
    const std::string_view e = rtrim(list[n]);
    bool same = word.size() == e.size();
    for (std::size_t k = 0; same && k < e.size(); ++k) same = up(word[k]) == up(e[k]);
    if (same) return n + 1;
    std::size_t i = 0, j = 0;
    bool match = true;
    while (i < word.size() && j < e.size()) {
      if (up(word[i]) == up(e[j])) {
        ++i, ++j;
        continue;
      }
      if (word[i] != '-') {
        match = false;
        break;
      }
      // A hyphen of WORD skips the rest of the entry's current part.
      while (j < e.size() && e[j] != '-' && e[j] != ' ') ++j;
      if (j >= e.size() || e[j] == ' ') {
        match = false;
        break;
      }
    }
    if (match) {
      ++matches;
      last = n + 1;
    }
  }
  return matches == 1 ? last : -matches;
}

}  // namespace klf

void INTTXT(i32 ival, std::string_view mode, std::string& text, i32 width, i32& nchar) {
  const std::string digits = std::to_string(ival);
  nchar = static_cast<i32>(digits.size());
  const char m = mode.empty() ? ' ' : up(mode[0]);
  if (m != 'C' && m != 'R' && m != 'Z') {
    text = digits;
    return;
  }
  const i32 w = std::max(width, 0);
  if (nchar > w) {
    text.assign(static_cast<std::size_t>(w), '*');
  } else if (m == 'C') {
    text.assign(static_cast<std::size_t>(w), ' ');
    text.replace(static_cast<std::size_t>((w - nchar) / 2), digits.size(), digits);
  } else if (m == 'R') {
    text.assign(static_cast<std::size_t>(w - nchar), ' ');
    text += digits;
  } else {
    const bool neg = ival < 0;
    const std::string mag = neg ? digits.substr(1) : digits;
    text.assign(static_cast<std::size_t>(w - static_cast<i32>(mag.size())), '0');
    text += mag;
    if (neg) text[0] = '-';
  }
  nchar = w;
}

i32 FSTNBL(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\0') return static_cast<i32>(i + 1);
  return static_cast<i32>(text.size() + 1);
}

void TXTMOD(std::string& text, std::string_view mode) {
  const char m1 = mode.size() > 0 ? up(mode[0]) : ' ', m2 = mode.size() > 1 ? up(mode[1]) : ' ';
  const std::size_t len = text.size();
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (m1 == 'U') {
    for (char& c : text) c = up(c);
  } else if (m1 == 'L' && m2 == 'O') {
    for (char& c : text)
      if (upper_letter(c)) c = static_cast<char>(c - 'A' + 'a');
  } else if (m1 == 'L' && m2 == 'E') {
    if (first == std::string::npos) return;
    text = text.substr(first);
    text.resize(len, ' ');
  } else if (m1 == 'R') {
    if (last == std::string::npos) return;
    const std::string body = text.substr(0, last + 1);
    text = std::string(len - body.size(), ' ') + body;
  } else if (m1 == 'C') {
    if (first == std::string::npos) return;
    const std::string body = text.substr(first, last - first + 1);
    const std::size_t room = len - body.size();
    std::size_t lead = room / 2;
    if (room % 2 == 1 && mode.size() >= 7 && up(mode[6]) == 'L') ++lead;
    text = std::string(lead, ' ') + body;
    text.resize(len, ' ');
  } else if (m1 == 'I') {
    if (std::any_of(text.begin(), text.end(), lower)) return;
    for (std::size_t i = 1; i < len; ++i)
      if (upper_letter(text[i]) && text[i - 1] != ' ') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  } else if ((m1 == '+' || m1 == '-') && m2 == 'H') {
    if (first == std::string::npos) return;
    const char from = m1 == '+' ? ' ' : '-', to = m1 == '+' ? '-' : ' ';
    for (std::size_t i = first; i <= last; ++i)
      if (text[i] == from) text[i] = to;
  } else if (m1 == '-' && m2 == 'T') {
    std::replace(text.begin(), text.end(), '\t', ' ');
  } else if (m1 == 'X' && m2 == ':') {
    const std::string_view gone = mode.substr(2);
    std::string kept;
    for (char c : text)
      if (gone.find(c) == std::string_view::npos) kept += c;
    kept.resize(len, ' ');
    text = kept;
  }
}

}  // namespace drevel

// Number texts for messages.
#include "felib/environment/numtxt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/edit.h"

namespace drevel {

namespace {

// Turns numbers into short texts for messages. NUMTXD and NUMTXR both go through number_text,
// which uses the first character of the style to choose between the compact form and a caller's
// format; place then aligns the result in the output. Both routes edit the number in a work field
// first, and a number that cannot be edited there comes out as asterisks. edit_real is a separate,
// direct route for fields whose width is already fixed.
bool blank_or_nul(char c) { return c == ' ' || c == '\0'; }

// Decimal exponent of |x| once rounded to d significant digits (x != 0, d >= 1).
int rounded_exponent(double ax, int d) {
  char buf[80];
  // Letting the formatter round first counts a carry into the next power of ten: 9.96 at two
  // digits becomes 1.0e+01, so the exponent is 1 and not 0.
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, ax);
  const char* e = std::strchr(buf, 'e');
  return e ? std::atoi(e + 1) : 0;
}

// Gw.d under the scale factor 1P: fixed-point text and four blanks when the value rounded to
// d digits lies in [0.1, 10**d), otherwise 1PEw.d.
void put_g1p(std::string& out, int w, int d, double x) {
  if (d >= 1 && w > 4) {
    const double ax = std::fabs(x);
    if (x == 0.0) {
      plat::put_F(out, w - 4, d - 1, x);
      out.append(4, ' ');
      return;
    }
    if (std::isfinite(x)) {
      const int e10 = rounded_exponent(ax, d);
      // With d = 6, 123.456 has exponent 2 and is written with 3 decimals, while 0.05 has exponent
      // -2 and takes the exponent form.
      if (e10 >= -1 && e10 <= d - 1) {
        const int s = e10 + 1;
        plat::put_F(out, w - 4, d - s, x);
        out.append(4, ' ');
        return;
      }
    }
  }
  // Infinities and NaN end up here as well, since they have no decimal exponent to test.
  plat::put_E(out, w, d, x, 1);
}

double pow10i(int n) { return std::pow(10.0, n); }

// The compact form: post-processing of the 1PG text in the work field (width f).
std::string compact(double x, int f, int default_digits, int ndig, bool dletter) {
  int d = ndig > 0 ? ndig : default_digits;
  d = std::min(d, 35);
  const bool neg = x < 0.0;
  const double ax = std::fabs(x);
  if (x != 0.0 && (ax < 0.1 || ax > pow10i(d))) {
    // The exponent form needs d + 6 columns: one digit, the point and four for the exponent, plus
    // one for a minus sign. In a field of 24 this allows 18 decimals, or 17 for a negative number.
    d = std::min(d, neg ? f - 7 : f - 6);
  } else {
    // The fixed form needs d + 2 columns (one more for a sign) of the f - 4 that G leaves it,
    // so its digits are capped as the exponent form's are; a larger cap only gives asterisks.
    const int m = neg ? 5 : 4;
    if (d > f - m) {
      d = f - m;
      if (ax > pow10i(f - m)) d = std::min(d, neg ? f - 7 : f - 6);
    }
    d = std::min(d, neg ? f - 7 : f - 6);
  }
  std::string work;
  put_g1p(work, f, d, x);
  if (static_cast<int>(work.size()) != f || work.find('*') != std::string::npos)
    return std::string(f, '*');

  std::size_t s = work.find_first_not_of(' ');
  if (s == std::string::npos) return std::string();
  // End of the mantissa: a blank, the exponent letter, or the sign of a three-digit exponent.
  std::size_t end = s + 1;
  // The scan starts behind the first character, so a leading minus is not taken for the sign of an
  // exponent. In "1.5+120" the mantissa ends at the plus.
  for (; end < work.size(); ++end) {
    const char c = work[end];
    if (c == ' ' || c == 'E' || (dletter && c == 'D')) break;
    if ((c == '+' || c == '-') && std::isdigit(static_cast<unsigned char>(work[end - 1]))) break;
  }
  std::size_t point = work.find('.', s);
  if (point != std::string::npos && point >= end) point = std::string::npos;
  std::string exponent = work.substr(end);
  while (!exponent.empty() && exponent.back() == ' ') exponent.pop_back();
  // A zero exponent changes nothing in the value and is dropped.
  if (exponent == "E+00" || (dletter && exponent == "D+00")) exponent.clear();

  std::string text;
  if (point == std::string::npos) {
    text = work.substr(s, end - s);
  } else {
    // Trailing zeros go, but one fraction digit stays: "2.500000" becomes "2.5", "3.00000" becomes
    // "3.0" and "1.250000E-03" becomes "1.25E-03".
    std::size_t keep = std::min(point + 2, end);  // through the first fraction digit
    std::size_t last = keep;
    for (std::size_t i = keep; i < end; ++i)
      if (work[i] != '0') last = i + 1;
    text = work.substr(s, last - s);
  }
  text += exponent;
  return text;
}

// One-descriptor caller formats: ( [kP[,]] [r] E|ES|D|F|G w[.d] [Ee] ). False when malformed
// or when the descriptor cannot take a real.
bool caller_format(std::string_view style, double x, std::string& work) {
  std::string s;
  // Blanks and letter case do not matter: "( 1p, e12.4 )" is read as "(1P,E12.4)".
  for (char c : style)
    if (c != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::size_t p = 0;
  auto number = [&](int& v) {
    if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p]))) return false;
    v = 0;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
      v = v * 10 + (s[p] - '0');
      // Stopping at 999 keeps v from overflowing on a long run of digits.
      if (v > 999) return false;
      ++p;
    }
    return true;
  };
  if (p >= s.size() || s[p] != '(') return false;
  ++p;
  int scale = 0;
  bool has_scale = false;
  {
    // Leading digits may be a scale factor or a repeat count, and only a following P tells which.
    // In "(1F8.3)" there is none, so p goes back and the 1 is read again as the repeat.
    std::size_t save = p;
    int sign = 1;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
      sign = s[p] == '-' ? -1 : 1;
      ++p;
    }
    int k = 0;
    if (number(k) && p < s.size() && s[p] == 'P') {
      scale = sign * k;
      has_scale = true;
      ++p;
      if (p < s.size() && s[p] == ',') ++p;
    } else {
      p = save;
    }
  }
  int repeat = 0;
  // There is just one value to edit, so a repeat other than 1 is refused.
  if (number(repeat) && repeat != 1) return false;
  if (p >= s.size()) return false;
  char kind = s[p++];
  bool es = false;
  if (kind == 'E' && p < s.size() && s[p] == 'S') {
    es = true;
    ++p;
  }
  if (kind != 'E' && kind != 'D' && kind != 'F' && kind != 'G') return false;
  int w = 0, d = 0, e = -1;
  if (!number(w) || w < 1) return false;
  if (p < s.size() && s[p] == '.') {
    ++p;
    if (!number(d)) return false;
  } else if (kind != 'G') {
    return false;
  }
  if (p < s.size() && s[p] == 'E' && (kind == 'E' || kind == 'D' || kind == 'G')) {
    ++p;
    if (!number(e) || e < 1) return false;
  }
  // The closing parenthesis must be the last character, which rules out a second descriptor.
  if (p + 1 != s.size() || s[p] != ')') return false;

  switch (kind) {
    case 'E':
    case 'D':
      if (es) {
        plat::put_E(work, w, d, x, 1, e);
      } else {
        // E editing accepts a scale factor k only for -d < k < d + 2; with d = 4 that is -3 to 5.
        // ES always shows one leading digit and ignores the factor.
        if (has_scale && (scale <= -d || scale >= d + 2)) return false;
        plat::put_E(work, w, d, x, scale, e);
      }
      if (kind == 'D') std::replace(work.begin(), work.end(), 'E', 'D');
      return true;
    case 'F':
      // For F the scale factor multiplies the value itself: 0.5 under "(2PF8.1)" is written as
      // 50.0.
      plat::put_F(work, w, d, x * pow10i(scale));
      return true;
    default:
      if (scale == 1)
        put_g1p(work, w, d, x);
      else
        plat::put_G(work, w, d, x);
      return true;
  }
}

// Pads to the full width and cuts longer text on the right. Centred and right-aligned text returns
// the whole width, since its leading blanks count; otherwise the text length is returned. With
// width 10 and 4 characters, C starts at offset 3 and R at 6. Only a capital first letter is
// recognised.
int place(const std::string& text, std::string_view just, std::string& out, int width) {
  out.assign(static_cast<std::size_t>(std::max(width, 0)), ' ');
  const int len = std::min(static_cast<int>(text.size()), width);
  const char j = just.empty() ? ' ' : just[0];
  if (j == 'C' || j == 'R') {
    const int start = j == 'C' ? (width - len) / 2 : width - len;
    out.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(len), text, 0,
                static_cast<std::size_t>(len));
    return width;
  }
  out.replace(0, static_cast<std::size_t>(len), text, 0, static_cast<std::size_t>(len));
  return len;
}

int number_text(double x, int f, int default_digits, bool dletter, std::string_view just,
                std::string_view style, int ndig, std::string& out, int width) {
  // The output is blanked before the style is examined, so an unknown style leaves width blanks
  // and returns 0.
  out.assign(static_cast<std::size_t>(std::max(width, 0)), ' ');
  if (style.empty()) return 0;
  std::string text;
  if (style[0] == 'P') {
    text = compact(x, f, default_digits, ndig, dletter);
  } else if (style[0] == '(') {
    std::string work;
    // A format wider than the work field fails like a malformed one: "(F40.2)" exceeds the 30
    // columns of NUMTXD and gives asterisks, left-aligned whatever just says.
    if (!caller_format(style, x, work) || static_cast<int>(work.size()) > f) {
      return place(std::string(30, '*'), "Left", out, width);
    }
    // The blanks around the edited number are stripped so that place aligns the visible text and
    // not the field.
    const int first = FSTNBN(work);
    const int last = LSTNBL(work);
    if (first > 0 && last >= first)
      text = work.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  } else {
    return 0;
  }
  return place(text, just, out, width);
}

}  // namespace

int NUMTXD(double value, std::string_view just, std::string_view style, int ndig, std::string& out,
           int width) {
  return number_text(value, 30, 11, true, just, style, ndig, out, width);
}

int NUMTXR(float value, std::string_view just, std::string_view style, int ndig, std::string& out,
           int width) {
  // Widening a float exposes digits it never held, as 0.1f becomes 0.10000000149. The default of 6
  // digits rounds them away and gives "0.1".
  return number_text(static_cast<double>(value), 24, 6, false, just, style, ndig, out, width);
}

// Returns a 1-based position, so the result is also the trimmed length, and 0 for blank text.
// FSTNBN reports blank text as -1 instead.
int LSTNBL(std::string_view text) {
  for (std::size_t i = text.size(); i > 0; --i)
    if (!blank_or_nul(text[i - 1])) return static_cast<int>(i);
  return 0;
}

int FSTNBN(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!blank_or_nul(text[i])) return static_cast<int>(i + 1);
  return -1;
}

bool edit_real(std::string& out, char kind, int w, int d, double value) {
  switch (kind) {
    case 'E': plat::put_E(out, w, d, value, 1); return true;
    case 'F': plat::put_F(out, w, d, value); return true;
    case 'G': plat::put_G(out, w, d, value); return true;
    default: return false;
  }
}

}  // namespace drevel

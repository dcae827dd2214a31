// Edit descriptors. Every real is rounded from its exact binary value to the nearest decimal of
// the field, an exact tie away from zero. The usual case is done in 128-bit integers on the
// exact value m * 2^e; values out of that range go through the C library's exact conversion
// with the tie settled by an exact test.
#include "platform/edit.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

using u128 = unsigned __int128;

constexpr int kMaxPow5 = 27;  // 5^27 < 2^63

constexpr std::uint64_t pow5_table(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 5;
  return p;
}
constexpr std::uint64_t kPow5[kMaxPow5 + 1] = {
    pow5_table(0),  pow5_table(1),  pow5_table(2),  pow5_table(3),  pow5_table(4),
    pow5_table(5),  pow5_table(6),  pow5_table(7),  pow5_table(8),  pow5_table(9),
    pow5_table(10), pow5_table(11), pow5_table(12), pow5_table(13), pow5_table(14),
    pow5_table(15), pow5_table(16), pow5_table(17), pow5_table(18), pow5_table(19),
    pow5_table(20), pow5_table(21), pow5_table(22), pow5_table(23), pow5_table(24),
    pow5_table(25), pow5_table(26), pow5_table(27)};

constexpr std::uint64_t kPow10[20] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

int bit_width128(u128 x) {
  auto hi = static_cast<std::uint64_t>(x >> 64);
  return hi ? 64 + std::bit_width(hi) : std::bit_width(static_cast<std::uint64_t>(x));
}

// a = m * 2^e with m odd (a > 0, finite).
void decompose(double a, std::uint64_t& m, int& e) {
  int ex = 0;
  double f = std::frexp(a, &ex);  // a = f * 2^ex, 0.5 <= f < 1
  m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  e = ex - 53;
  int t = std::countr_zero(m);
  m >>= t;
  e += t;
}

// round(a * 10^P), ties away from zero, when the exact arithmetic fits 128 bits and the result
// fits 64 bits. a >= 0, finite.
bool scale_round(double a, int P, std::uint64_t& q) {
  if (a == 0) {
    q = 0;
    return true;
  }
  if (P > kMaxPow5 || -P > kMaxPow5) return false;
  std::uint64_t m;
  int e;
  decompose(a, m, e);
  u128 num = static_cast<u128>(m) * (P > 0 ? kPow5[P] : 1u);
  int up = e + P;  // power of two
  if (up > 0) {
    if (bit_width128(num) + up > 126) return false;
    num <<= up;
  }
  u128 den = P < 0 ? kPow5[-P] : 1u;
  int down = up < 0 ? -up : 0;
  if (down > 0) {
    if (bit_width128(den) + down > 126) {
      // den > 2^126: anything below 2^124 rounds to zero.
      if (bit_width128(num) < 125) {
        q = 0;
        return true;
      }
      return false;
    }
    den <<= down;
  }
  u128 qq = num / den;
  u128 r = num - qq * den;
  if (2 * r >= den) ++qq;
  if (qq > static_cast<u128>(UINT64_MAX)) return false;
  q = static_cast<std::uint64_t>(qq);
  return true;
}

// Is a (> 0, finite) exactly halfway between two multiples of 10^-D?
bool is_tie(double a, int D) {
  std::uint64_t m;
  int e;
  decompose(a, m, e);
  if (D >= 0) return e + 1 + D == 0;
  int q = -D;
  if (q > 22 || e + 1 - q != 0) return false;
  return m % kPow5[q] == 0;
}

// snprintf of a non-negative value with an exact tie rounded upward (so away from zero).
int print_exact(char* buf, std::size_t n, const char* fmt, int prec, double a, bool tie) {
  if (!tie) return std::snprintf(buf, n, fmt, prec, a);
  int old = std::fegetround();
  std::fesetround(FE_UPWARD);
  int k = std::snprintf(buf, n, fmt, prec, a);
  std::fesetround(old);
  return k;
}

// Decimal digits of q, at least min_len of them (leading zeros). Returns the count.
int u64_digits(std::uint64_t q, char* buf, int min_len) {
  char tmp[24];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + q % 10);
    q /= 10;
  } while (q);
  while (n < min_len) tmp[n++] = '0';
  for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
  return n;
}

// Fixed-point digits of round(a * 10^(d+k)) with d decimals: integer digits (none when the
// integer part is zero) into ip, the d fraction digits into fp. false when they do not fit.
constexpr int kFixedMax = 1100;
bool fixed_digits(double a, int d, int k, char* ip, int& ilen, char* fp) {
  std::uint64_t q;
  char dig[kFixedMax];
  int len;
  if (scale_round(a, d + k, q)) {
    len = u64_digits(q, dig, d + 1);
  } else {
    if (d > 600) return false;
    double s = k ? a * std::pow(10.0, k) : a;  // scale factors other than 0 are rare here
    bool tie = is_tie(a, d + k);
    char tmp[kFixedMax + 16];
    int n = print_exact(tmp, sizeof tmp, "%.*f", d, s, tie);
    if (n <= 0 || n >= static_cast<int>(sizeof tmp)) return false;
    len = 0;
    for (int i = 0; i < n; ++i)
      if (tmp[i] != '.') dig[len++] = tmp[i];
  }
  int il = len - d;
  int start = 0;
  while (start < il && dig[start] == '0') ++start;
  ilen = il - start;
  if (ilen > 0) std::memcpy(ip, dig + start, static_cast<std::size_t>(ilen));
  std::memcpy(fp, dig + il, static_cast<std::size_t>(d));
  return true;
}

// n significant digits of a (> 0, finite) as 0.d1d2...dn * 10^X.
bool sci_digits(double a, int n, char* dig, int& X) {
  if (n <= 19) {
    int x = static_cast<int>(std::floor(std::log10(a))) + 1;
    for (int it = 0; it < 4; ++it) {
      std::uint64_t q;
      if (!scale_round(a, n - x, q)) break;
      if (q < kPow10[n - 1]) {
        --x;
        continue;
      }
      if (q >= kPow10[n]) {
        ++x;
        continue;
      }
      u64_digits(q, dig, n);
      X = x;
      return true;
    }
  }
  if (n > 600) return false;
  char tmp[700];
  int k = std::snprintf(tmp, sizeof tmp, "%.*e", n - 1, a);
  auto parse = [&](int len) {
    int p = 0;
    for (int i = 0; i < len && tmp[i] != 'e'; ++i)
      if (tmp[i] != '.') dig[p++] = tmp[i];
    const char* ep = std::strchr(tmp, 'e');
    X = (ep ? std::atoi(ep + 1) : 0) + 1;
  };
  parse(k);
  // A carry (9.99..5 up to 10.0) only happens when rounding up already; any other exact tie
  // at the last digit was rounded to even and is done again upward.
  if (is_tie(a, n - X)) {
    k = print_exact(tmp, sizeof tmp, "%.*e", n - 1, a, true);
    parse(k);
  }
  return true;
}

void stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

void pad(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

// NaN and infinities, right-aligned; true when v was one of them.
bool put_special(std::string& out, int w, double v) {
  if (std::isfinite(v)) return false;
  const char* t;
  if (std::isnan(v)) {
    t = "NaN";
  } else if (std::signbit(v)) {
    t = w >= 9 || w <= 0 ? "-Infinity" : "-Inf";
  } else {
    t = w >= 8 || w <= 0 ? "Infinity" : "Inf";
  }
  int n = static_cast<int>(std::strlen(t));
  if (w > 0 && n > w) {
    stars(out, w);
  } else {
    pad(out, w - n);
    out.append(t);
  }
  return true;
}

void put_F_scaled(std::string& out, int w, int d, double v, int k) {
  if (d < 0) d = 0;
  if (put_special(out, w, v)) return;
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  char ip[kFixedMax], fp[kFixedMax];
  int ilen = 0;
  if (!fixed_digits(a, d, k, ip, ilen, fp)) {
    stars(out, w);
    return;
  }
  bool zero = ilen == 0;
  for (int i = 0; zero && i < d; ++i) zero = fp[i] == '0';
  // Mandatory part: integer digits (a "0" when there is nothing else), point, decimals; the
  // minus sign of a value that is not zero after rounding.
  bool zero_needed = ilen == 0 && d == 0;
  int need = ilen + (zero_needed ? 1 : 0) + 1 + d + (neg && !zero ? 1 : 0);
  bool sign = neg && !zero;
  bool lead_zero = zero_needed;
  if (w <= 0) {
    // Minimal width.
    sign = neg;
    lead_zero = ilen == 0;
  } else {
    if (need > w) {
      stars(out, w);
      return;
    }
    int room = w - need;
    if (neg && zero && room > 0) {  // the minus of a negative zero before the optional "0"
      sign = true;
      --room;
    }
    if (ilen == 0 && !zero_needed && room > 0) {
      lead_zero = true;
      --room;
    }
    pad(out, room);
  }
  if (sign) out.push_back('-');
  if (lead_zero) out.push_back('0');
  out.append(ip, static_cast<std::size_t>(ilen));
  out.push_back('.');
  out.append(fp, static_cast<std::size_t>(d));
}

// kPEw.dEe. e < 0: two exponent digits with the letter, three without it beyond 99.
void put_E_impl(std::string& out, int w, int d, double v, int k, int e, char letter) {
  if (d < 0) d = 0;
  if (put_special(out, w, v)) return;
  // Significant digits and the layout around the point.
  int n, before, after;
  if (k <= 0) {
    if (k <= -d) {
      stars(out, w);
      return;
    }
    n = d + k;
    before = 0;
    after = d;
  } else {
    if (k >= d + 2) {
      stars(out, w);
      return;
    }
    n = d + 1;
    before = k;
    after = d - k + 1;
  }
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  char dig[700];
  int X = 0;
  bool zero = a == 0;
  if (zero) {
    if (n > 600) {
      stars(out, w);
      return;
    }
    std::memset(dig, '0', static_cast<std::size_t>(n));
    X = k;  // the exponent of zero prints as 0
  } else if (!sci_digits(a, n, dig, X)) {
    stars(out, w);
    return;
  }
  int ex = X - k;
  // Exponent text.
  char etxt[16];
  int elen = 0;
  int aex = ex < 0 ? -ex : ex;
  if (e <= 0) {
    if (aex <= 99) {
      etxt[elen++] = letter;
      etxt[elen++] = ex < 0 ? '-' : '+';
      elen += u64_digits(static_cast<std::uint64_t>(aex), etxt + elen, 2);
    } else if (aex <= 999) {
      etxt[elen++] = ex < 0 ? '-' : '+';
      elen += u64_digits(static_cast<std::uint64_t>(aex), etxt + elen, 3);
    } else {
      stars(out, w);
      return;
    }
  } else {
    if (e > 9 || aex >= static_cast<int>(kPow10[e])) {
      stars(out, w);
      return;
    }
    etxt[elen++] = letter;
    etxt[elen++] = ex < 0 ? '-' : '+';
    elen += u64_digits(static_cast<std::uint64_t>(aex), etxt + elen, e);
  }
  bool sign = neg && !zero;
  int need = (sign ? 1 : 0) + before + 1 + after + elen;
  bool lead_zero = false;
  if (w <= 0) {
    sign = neg;
    lead_zero = before == 0;
  } else {
    if (need > w) {
      stars(out, w);
      return;
    }
    int room = w - need;
    if (neg && zero && room > 0) {
      sign = true;
      --room;
    }
    if (before == 0 && room > 0) {
      lead_zero = true;
      --room;
    }
    pad(out, room);
  }
  if (sign) out.push_back('-');
  if (lead_zero) out.push_back('0');
  // Digits: k <= 0 gives -k zeros after the point first.
  if (k <= 0) {
    out.push_back('.');
    out.append(static_cast<std::size_t>(-k), '0');
    out.append(dig, static_cast<std::size_t>(n));
  } else {
    out.append(dig, static_cast<std::size_t>(before));
    out.push_back('.');
    out.append(dig + before, static_cast<std::size_t>(after));
  }
  out.append(etxt, static_cast<std::size_t>(elen));
}

void put_G_impl(std::string& out, int w, int d, double v, int k, int e) {
  if (put_special(out, w, v)) return;
  int nb = e > 0 ? e + 2 : 4;
  double a = std::fabs(v);
  if (d > 0 && w > nb) {
    if (a == 0) {
      put_F_scaled(out, w - nb, d - 1, v, 0);
      pad(out, nb);
      return;
    }
    char dig[700];
    int X = 0;
    if (d <= 600 && sci_digits(a, d, dig, X) && X >= 0 && X <= d) {
      put_F_scaled(out, w - nb, d - X, v, 0);
      pad(out, nb);
      return;
    }
  }
  put_E_impl(out, w, d, v, k, e, 'E');
}

}  // namespace

void put_I(std::string& out, int w, long long v, int m) {
  char dig[24];
  bool neg = v < 0;
  unsigned long long a = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  int len = 0;
  if (!(m == 0 && a == 0)) len = u64_digits(a, dig, m > 0 ? m : 1);
  int need = len + (neg ? 1 : 0);
  if (w > 0) {
    if (need > w) {
      stars(out, w);
      return;
    }
    pad(out, w - need);
  }
  if (neg) out.push_back('-');
  out.append(dig, static_cast<std::size_t>(len));
}

void put_F(std::string& out, int w, int d, double v) { put_F_scaled(out, w, d, v, 0); }

void put_E(std::string& out, int w, int d, double v, int scale, int e) {
  put_E_impl(out, w, d, v, scale, e, 'E');
}

void put_G(std::string& out, int w, int d, double v) { put_G_impl(out, w, d, v, 0, -1); }

void put_A(std::string& out, int w, std::string_view s) {
  if (w < 0) {
    out.append(s);
  } else if (s.size() >= static_cast<std::size_t>(w)) {
    out.append(s.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.append(s);
    pad(out, w - static_cast<int>(s.size()));
  }
}

void put_X(std::string& out, int n) { pad(out, n); }

void put_list_int(std::string& out, long long v) {
  out.push_back(' ');
  put_I(out, v >= -2147483648ll && v <= 2147483647ll ? 11 : 20, v);
}

namespace {
// List-directed reals: n significant digits, fixed form for 0.1 <= |v| < 10^n (then four
// blanks), else d.ddd...E+xx.
void put_list_g(std::string& out, double v, int n, int w) {
  out.push_back(' ');
  if (put_special(out, w, v)) return;
  double a = std::fabs(v);
  if (a == 0) {
    put_F_scaled(out, w - 4, n - 1, v, 0);
    pad(out, 4);
    return;
  }
  char dig[32];
  int X = 0;
  sci_digits(a, n, dig, X);
  if (X >= 0 && X <= n) {
    put_F_scaled(out, w - 4, n - X, v, 0);
    pad(out, 4);
  } else {
    put_E_impl(out, w, n - 1, v, 1, -1, 'E');
  }
}
}  // namespace

void put_list_real(std::string& out, float v) { put_list_g(out, static_cast<double>(v), 9, 16); }

void put_list_double(std::string& out, double v) { put_list_g(out, v, 17, 25); }

void put_list_text(std::string& out, std::string_view s) {
  if (out.empty()) out.push_back(' ');
  out.append(s);
}

bool read_int_field(std::string_view field, long long& v) {
  std::size_t i = 0, n = field.size();
  auto skip = [&] {
    while (i < n && (field[i] == ' ' || field[i] == '\t')) ++i;
  };
  skip();
  bool neg = false;
  if (i < n && (field[i] == '+' || field[i] == '-')) {
    neg = field[i] == '-';
    ++i;
  }
  unsigned long long acc = 0;
  const unsigned long long limit = neg ? 9223372036854775808ull : 9223372036854775807ull;
  for (; i < n; ++i) {
    char c = field[i];
    if (c == ' ' || c == '\t') continue;
    if (c == ',') break;
    if (c < '0' || c > '9') return false;
    unsigned d = static_cast<unsigned>(c - '0');
    if (acc > (limit - d) / 10) return false;
    acc = acc * 10 + d;
  }
  v = neg ? static_cast<long long>(0ull - acc) : static_cast<long long>(acc);
  return true;
}

namespace {
// Parses a real field into a C number text; false when it is not a number.
template <typename Out>
bool read_real(std::string_view field, Out& v, int implied_decimals, Out (*conv)(const char*, char**)) {
  char small[256];
  std::string big;
  char* t = small;
  if (field.size() + 32 > sizeof small) {
    big.resize(field.size() + 32);
    t = big.data();
  }
  int tl = 0;
  std::size_t i = 0, n = field.size();
  auto blank = [&](char c) { return c == ' ' || c == '\t'; };
  auto next = [&]() -> int {  // next character that is not a blank, -1 at the end or a comma
    while (i < n && blank(field[i])) ++i;
    if (i >= n || field[i] == ',') return -1;
    return static_cast<unsigned char>(field[i]);
  };
  int c = next();
  if (c < 0) {
    v = 0;
    return true;  // a blank field reads as zero
  }
  if (c == '+' || c == '-') {
    t[tl++] = static_cast<char>(c);
    ++i;
    c = next();
  }
  int digits = 0;
  bool point = false;
  while (c >= 0) {
    if (c >= '0' && c <= '9') {
      t[tl++] = static_cast<char>(c);
      ++digits;
    } else if (c == '.' && !point) {
      t[tl++] = '.';
      point = true;
    } else {
      break;
    }
    ++i;
    c = next();
  }
  if (digits == 0) return false;
  long long ex = 0;
  if (c >= 0) {
    // Exponent: E or D with an optional sign, or a bare sign.
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      c = next();
    } else if (c != '+' && c != '-') {
      return false;
    }
    bool eneg = false;
    if (c == '+' || c == '-') {
      eneg = c == '-';
      ++i;
      c = next();
    }
    int edig = 0;
    while (c >= '0' && c <= '9') {
      if (ex < 100000) ex = ex * 10 + (c - '0');
      ++edig;
      ++i;
      c = next();
    }
    if (edig == 0 || c >= 0) return false;
    if (eneg) ex = -ex;
  }
  if (!point) ex -= implied_decimals;
  if (ex != 0) tl += std::snprintf(t + tl, 24, "e%lld", ex);
  t[tl] = '\0';
  Out r = conv(t, nullptr);
  if (std::isinf(r)) return false;  // overflow
  v = r;
  return true;
}
double conv_d(const char* s, char** e) { return std::strtod(s, e); }
float conv_f(const char* s, char** e) { return std::strtof(s, e); }
}  // namespace

bool read_real_field(std::string_view field, double& v, int implied_decimals) {
  return read_real<double>(field, v, implied_decimals, conv_d);
}

bool read_real_field(std::string_view field, float& v, int implied_decimals) {
  return read_real<float>(field, v, implied_decimals, conv_f);
}

}  // namespace plat

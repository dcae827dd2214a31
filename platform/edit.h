// Fortran-style edit descriptors for output and numeric fields for input.
//
// Output fields append to a std::string; a value that needs more columns than its field
// prints as that many asterisks. A line is composed with the stream form
//     plat::Line line;
//     line << plat::A(" ***ERROR : ") << plat::I(6, n) << plat::F(10, 3, x) << plat::X(2);
// and its text taken with line.str(). Nothing here allocates per value once the line's
// buffer has grown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// In / Iw.m: integer right-aligned in w columns, at least m digits (m < 0: none asked).
void put_I(std::string& out, int w, long long v, int m = -1);
// Fw.d. The "0" before the point is printed when the field has room; a negative value that
// rounds to zero (and -0.0) keeps its minus when the field has room for it. w = 0: minimal.
void put_F(std::string& out, int w, int d, double v);
// Ew.d (scale 0: 0.ddddE+xx) and with 1P (scale 1: d.ddddE+xx); e digits of exponent
// (e < 0: the default form, E+xx, or +xxx without the letter for |exp| > 99).
void put_E(std::string& out, int w, int d, double v, int scale = 0, int e = -1);
// Gw.d: F(w-4).(d-X) and four blanks when the value rounded to d digits is 0.1 <= |v| < 10^d
// (X its decimal exponent; zero as F(w-4).(d-1)), else Ew.d.
void put_G(std::string& out, int w, int d, double v);
// Aw (w < 0: the text as it stands, the plain A form). A text shorter than w is padded with
// blanks on the right: callers pass trimmed views of blank-padded fixed-width fields, so this
// prints what the padded field would.
void put_A(std::string& out, int w, std::string_view s);
// nX
void put_X(std::string& out, int n);

// List-directed (free-format) output items. Numbers begin with their own separating blank:
// an integer in 11 columns (20 beyond the 32-bit range); a real with 9 (float) or 17 (double)
// significant digits, in fixed form followed by four blanks when 0.1 <= |v| < 10^digits
// (16 or 25 columns), else as d.ddd...E+xx. A text begins with one blank at the start of the
// record and follows the previous item directly otherwise.
void put_list_int(std::string& out, long long v);
void put_list_real(std::string& out, float v);
void put_list_double(std::string& out, double v);
void put_list_text(std::string& out, std::string_view s);

// Formats values through a format text such as "(1X,A,I6,2F10.3,1PE12.4)".
// Returns false and leaves out unchanged when the format text is malformed.
// (Declared here; the argument list form is in edit_format.h when present.)

// Input fields. Blanks are ignored (a blank field is 0); a comma ends the field; E, D or a
// bare sign start an exponent ("1.5+3" is 1500); a real field without a decimal point is read
// with the implied d decimals. Return false on a field that is not a number, on overflow and
// on INF/NAN texts (the value is left untouched). The float form rounds the decimal once,
// straight to single precision.
bool read_int_field(std::string_view field, long long& v);
bool read_real_field(std::string_view field, double& v, int implied_decimals = 0);
bool read_real_field(std::string_view field, float& v, int implied_decimals = 0);

// Stream composer.
struct I { int w; long long v; int m = -1; I(int w_, long long v_, int m_ = -1) : w(w_), v(v_), m(m_) {} };
struct F { int w, d; double v; F(int w_, int d_, double v_) : w(w_), d(d_), v(v_) {} };
struct E { int w, d; double v; int scale, e;
           E(int w_, int d_, double v_, int scale_ = 0, int e_ = -1) : w(w_), d(d_), v(v_), scale(scale_), e(e_) {} };
struct G { int w, d; double v; G(int w_, int d_, double v_) : w(w_), d(d_), v(v_) {} };
struct A { std::string_view s; int w; A(std::string_view s_, int w_ = -1) : s(s_), w(w_) {} };
struct X { int n; explicit X(int n_) : n(n_) {} };

class Line {
 public:
  Line& operator<<(const I& f) { put_I(buf_, f.w, f.v, f.m); return *this; }
  Line& operator<<(const F& f) { put_F(buf_, f.w, f.d, f.v); return *this; }
  Line& operator<<(const E& f) { put_E(buf_, f.w, f.d, f.v, f.scale, f.e); return *this; }
  Line& operator<<(const G& f) { put_G(buf_, f.w, f.d, f.v); return *this; }
  Line& operator<<(const A& f) { put_A(buf_, f.w, f.s); return *this; }
  Line& operator<<(const X& f) { put_X(buf_, f.n); return *this; }
  const std::string& str() const { return buf_; }
  void clear() { buf_.clear(); }
 private:
  std::string buf_;
};

}  // namespace plat

// Edit descriptors against hand-worked texts. Where a value is not exact in binary its exact
// value decides the rounding (0.115 is 0.11500000000000000499..., 1.005 is 1.00499999...).
#include "platform/edit.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace plat;

// The text for an infinity depends on the room: width 10 takes "Infinity" in full, width 4 the
// short "-Inf", and width 2 fills with asterisks.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row is one call and its whole output. Rows of kind 'F' and 'G' still carry a scale of 0 and
// an e of -1, which their calls are not given.
struct RealCase {
  char kind;  // 'F', 'E', 'G'
  // w counts every character of the field, sign and exponent included. A w of 0 asks for the
  // narrowest field that holds the value: 0.5 with d = 2 gives the four characters "0.50".
  int w, d;
  double v;
  // Moves the point and lowers the exponent to match. With d = 3, scale 2 writes 1.0 as 10.00E-01
  // (two digits before the point, two after), and scale -1 writes 1e5 as 0.010E+07, a zero taking
  // the place of one significant digit.
  int scale;  // E only
  // Asking for a digit count also settles what happens when the exponent does not fit: 1e100 needs
  // +101, so e = 2 gives asterisks, while -1 drops the letter and writes +101.
  int e;      // E only: exponent digits, -1 default
  const char* want;
};

// The G rows sit on both sides of the switch between forms. With d = 3, 99.96 rounds to 100. and
// stays in F form, but 999.6 rounds to 1000 and goes to E. At the low end 0.09996 rounds up to
// 0.100 and keeps F form, while 0.0999 does not reach 0.1. Zero takes the F form too, with d - 1
// decimals.
const RealCase kRealCases[] = {
    // Fw.d: plain values, leading zero kept when there is room, dropped when not.
    {'F', 10, 3, 3.14159, 0, -1, "     3.142"},
    {'F', 3, 2, 0.5, 0, -1, ".50"},
    {'F', 4, 2, 0.5, 0, -1, "0.50"},
    {'F', 6, 2, -1.5, 0, -1, " -1.50"},
    {'F', 5, 0, 0.4, 0, -1, "   0."},
    {'F', 2, 0, 0.4, 0, -1, "0."},
    {'F', 1, 0, 0.4, 0, -1, "*"},  // the "0" is required when there is no decimal
    // Exact ties round away from zero; near-ties by their exact binary value.
    {'F', 5, 2, 0.125, 0, -1, " 0.13"},
    {'F', 5, 2, -0.125, 0, -1, "-0.13"},
    {'F', 4, 0, 2.5, 0, -1, "  3."},
    {'F', 4, 0, -2.5, 0, -1, " -3."},
    {'F', 4, 0, 0.5, 0, -1, "  1."},
    {'F', 5, 2, 0.115, 0, -1, " 0.12"},
    {'F', 5, 2, 1.005, 0, -1, " 1.00"},
    {'F', 8, 1, 0.25, 0, -1, "     0.3"},
    {'F', 8, 1, 0.35, 0, -1, "     0.3"},  // 0.35 is 0.34999999999999997779...
    // Negative zero and negative values rounding to zero keep the minus when there is room.
    {'F', 5, 2, -0.001, 0, -1, "-0.00"},
    {'F', 4, 2, -0.001, 0, -1, "-.00"},
    {'F', 3, 2, -0.001, 0, -1, ".00"},
    {'F', 5, 2, -0.0, 0, -1, "-0.00"},
    {'F', 3, 2, -0.0, 0, -1, ".00"},
    // Overflow.
    {'F', 5, 2, 1234.5, 0, -1, "*****"},
    {'F', 4, 2, -1.5, 0, -1, "****"},
    {'F', 10, 3, 1e300, 0, -1, "**********"},
    {'F', 12, 1, 1e10, 0, -1, "************"},
    {'F', 13, 1, 1e10, 0, -1, "10000000000.0"},
    // Tiny and huge (beyond 64-bit integers: exact library path).
    {'F', 8, 3, 1e-300, 0, -1, "   0.000"},
    {'F', 8, 3, 5e-324, 0, -1, "   0.000"},
    {'F', 25, 2, 1e20, 0, -1, " 100000000000000000000.00"},
    {'F', 40, 30, 4.656612873077392578125e-10, 0, -1, "        0.000000000465661287307739257813"},
    // Minimal width.
    {'F', 0, 2, 0.5, 0, -1, "0.50"},
    {'F', 0, 1, -3.25, 0, -1, "-3.3"},
    // Not numbers.
    {'F', 10, 3, kNaN, 0, -1, "       NaN"},
    {'F', 10, 3, kInf, 0, -1, "  Infinity"},
    {'F', 4, 1, -kInf, 0, -1, "-Inf"},
    {'F', 2, 1, kInf, 0, -1, "**"},

    // Ew.d: 0.ddddE+xx; with 1P d.ddddE+xx.
    {'E', 12, 4, 12345.678, 0, -1, "  0.1235E+05"},
    {'E', 12, 4, 12345.678, 1, -1, "  1.2346E+04"},
    {'E', 12, 4, -12345.678, 1, -1, " -1.2346E+04"},
    {'E', 10, 3, 0.0, 0, -1, " 0.000E+00"},
    {'E', 11, 3, -0.0, 0, -1, " -0.000E+00"},
    {'E', 9, 3, -0.0, 0, -1, "-.000E+00"},
    {'E', 9, 3, -1.5, 0, -1, "-.150E+01"},
    {'E', 8, 3, -1.5, 0, -1, "********"},
    {'E', 10, 3, 9.9996, 0, -1, " 0.100E+02"},
    {'E', 10, 1, 0.25, 0, -1, "   0.3E+00"},
    {'E', 10, 1, 250000.0, 0, -1, "   0.3E+06"},
    {'E', 10, 2, 0.125, 0, -1, "  0.13E+00"},
    {'E', 10, 1, 0.25, 1, -1, "   2.5E-01"},
    // Exponents beyond 99 drop the letter; beyond 999 or the digits asked, asterisks.
    {'E', 12, 4, 1e100, 0, -1, "  0.1000+101"},
    {'E', 12, 4, 1e-100, 0, -1, "  0.1000E-99"},
    {'E', 12, 4, 1e-101, 0, -1, "  0.1000-100"},
    {'E', 12, 4, 1e300, 0, -1, "  0.1000+301"},
    {'E', 12, 4, 5e-324, 0, -1, "  0.4941-323"},
    {'E', 12, 4, 12345.678, 0, 3, " 0.1235E+005"},
    {'E', 12, 2, 1e100, 0, 2, "************"},
    // Other scale factors.
    {'E', 10, 3, 1e5, -1, -1, " 0.010E+07"},
    {'E', 10, 3, 1.0, 2, -1, " 10.00E-01"},
    // More digits than 64 bits hold: exact library path.
    {'E', 30, 20, 1.0 / 3.0, 0, -1, "    0.33333333333333331483E+00"},
    {'E', 10, 3, kNaN, 0, -1, "       NaN"},

    // Gw.d: F form with four blanks for 0.1 <= |v| < 10^d after rounding, else E.
    {'G', 10, 3, 0.0, 0, -1, "  0.00    "},
    {'G', 10, 3, 1.0, 0, -1, "  1.00    "},
    {'G', 10, 3, 999.6, 0, -1, " 0.100E+04"},
    {'G', 10, 3, 99.96, 0, -1, "  100.    "},
    {'G', 10, 3, 0.09996, 0, -1, " 0.100    "},
    {'G', 10, 3, 0.0999, 0, -1, " 0.999E-01"},
    {'G', 10, 3, 123456.0, 0, -1, " 0.123E+06"},
    {'G', 12, 5, -2.5, 0, -1, " -2.5000    "},
    {'G', 10, 3, -0.0, 0, -1, " -0.00    "},
};

TEST(EditReal, TableOfCases) {
  for (const auto& c : kRealCases) {
    // The bar stands for text already in the line: the put functions must append to it, and one
    // that assigned or cleared the string would lose it.
    std::string out = "|";
    switch (c.kind) {
      case 'F': put_F(out, c.w, c.d, c.v); break;
      case 'E': put_E(out, c.w, c.d, c.v, c.scale, c.e); break;
      default: put_G(out, c.w, c.d, c.v); break;
    }
    EXPECT_EQ(out, std::string("|") + c.want)
        << c.kind << c.w << "." << c.d << " scale " << c.scale << " of " << c.v;
  }
}

struct IntCase {
  int w;
  long long v;
  // Least number of digits, -1 for none. The sign is not counted: -7 with m = 3 is "-007". Zero
  // with m = 0 has no digits at all and leaves the field blank.
  int m;
  const char* want;
};

// LLONG_MIN is here because its magnitude does not fit in a long long, so negating it first would
// overflow. Its text fills the 20 columns exactly.
TEST(EditInt, TableOfCases) {
  const IntCase cases[] = {
      {6, 42, -1, "    42"},  {6, -42, -1, "   -42"}, {3, 1000, -1, "***"},  {3, -100, -1, "***"},
      {4, -100, -1, "-100"},    {6, 7, 3, "   007"},   {6, 0, 0, "      "}, {6, -7, 3, "  -007"},
      {0, -12, -1, "-12"},      {2, 0, -1, " 0"},
      {20, LLONG_MIN, -1, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    std::string out;
    put_I(out, c.w, c.v, c.m);
    EXPECT_EQ(out, c.want) << "I" << c.w << "." << c.m << " of " << c.v;
  }
}

TEST(EditText, AandXAndTheLineComposer) {
  std::string out;
  // Text stands at the left: "abc" in 5 columns gets two blanks after it, "abcdef" in 3 keeps its
  // first three letters, and a width of -1 takes the text's own length.
  put_A(out, 5, "abc");
  put_A(out, 3, "abcdef");
  put_A(out, -1, "xy");
  put_X(out, 2);
  EXPECT_EQ(out, "abc  abcxy  ");

  Line line;
  line << A(" ***ERROR : ") << I(6, 12) << F(10, 3, 2.5) << X(2) << E(10, 3, 1500.0) << A("|");
  EXPECT_EQ(line.str(), " ***ERROR :     12     2.500   0.150E+04|");
  // Without the clear the next text would follow the first line instead of standing alone.
  line.clear();
  line << I(2, 123);
  EXPECT_EQ(line.str(), "**");
}

// List items have fixed widths of their own. The integer takes 12 columns and each of the three
// float texts 17; where no exponent is written, four blanks hold its place. Nine significant
// digits for a float and seventeen for a double are enough to tell neighbouring values apart.
TEST(EditList, FreeFormatItems) {
  std::string out;
  put_list_text(out, "status :");
  put_list_int(out, -1);
  EXPECT_EQ(out, " status :          -1");
  out.clear();
  put_list_real(out, 1.5f);
  EXPECT_EQ(out, "   1.50000000    ");
  out.clear();
  put_list_real(out, 0.1f);  // the float nearest 0.1 is 0.100000001490116...
  EXPECT_EQ(out, "  0.100000001    ");
  out.clear();
  put_list_real(out, 1e10f);  // exact in single precision
  EXPECT_EQ(out, "   1.00000000E+10");
  out.clear();
  put_list_double(out, 1.5);
  EXPECT_EQ(out, "    1.5000000000000000    ");
}

struct ReadCase {
  const char* field;
  // Decimals assumed when the field has no point: "12345" with 2 is 123.45, and "12E1" with 1 is
  // 1.2 times 10, so 12. A point in the field overrides it.
  int implied;
  bool ok;
  double want;
};

TEST(EditInput, RealFields) {
  // Blanks are dropped wherever they stand, an empty field is zero, a comma ends the field ("30,5"
  // is 30), and a bare sign can start the exponent ("1.5+3" is 1500). An exponent without digits,
  // a value beyond the range of a double, and the words inf and nan are refused.
  const ReadCase cases[] = {
      {" 1.5+3", 0, true, 1500.0}, {"1.5E-2", 0, true, 0.015},   {"1.5D2", 0, true, 150.0},
      {"  -2 . 5 ", 0, true, -2.5}, {"", 0, true, 0.0},          {"   ", 0, true, 0.0},
      {"abc", 0, false, 0},        {"1.5E", 0, false, 0},        {"12345", 2, true, 123.45},
      {"123.45", 2, true, 123.45}, {"2.5-3", 0, true, 0.0025},   {"1e400", 0, false, 0},
      {"30,5", 0, true, 30.0},     {"-", 0, false, 0},           {".", 0, false, 0},
      {".5", 0, true, 0.5},        {"5.", 0, true, 5.0},         {"1.5 e 2", 0, true, 150.0},
      {"12E1", 1, true, 12.0},     {"inf", 0, false, 0},         {"nan", 0, false, 0},
      {"1.5.2", 0, false, 0},      {"1.5E2x", 0, false, 0},      {"-0", 0, true, -0.0},
  };
  for (const auto& c : cases) {
    // No row wants -777, so a refused field that still stores something shows up below.
    double v = -777.0;
    bool ok = read_real_field(c.field, v, c.implied);
    EXPECT_EQ(ok, c.ok) << "'" << c.field << "'";
    if (ok && c.ok) {
      // Compared exactly, without a tolerance: "12345" with two implied decimals must give the
      // same double as the literal 123.45.
      EXPECT_EQ(v, c.want) << "'" << c.field << "'";
    }
    if (!ok) {
      EXPECT_EQ(v, -777.0) << "value untouched on failure";
    }
  }
  // A float target must receive the float nearest to the decimal text, the same value as the
  // literal 0.1f.
  float f = 0;
  ASSERT_TRUE(read_real_field("0.1", f));
  EXPECT_EQ(f, 0.1f);
}

TEST(EditInput, IntegerFields) {
  struct C { const char* field; bool ok; long long want; };
  // The limits are tested one apart: 9223372036854775808 is one too many for a long long, yet with
  // a minus it is LLONG_MIN and must be accepted, so the sign has to count in the range check. A
  // decimal point is refused, while a comma ends the field.
  const C cases[] = {
      {"  42 ", true, 42},  {"-7", true, -7},     {"1 2", true, 12},    {"12a", false, 0},
      {"", true, 0},        {"+5", true, 5},      {"9223372036854775808", false, 0},
      {"-9223372036854775808", true, LLONG_MIN},  {"12,34", true, 12},  {"1.5", false, 0},
  };
  for (const auto& c : cases) {
    // No accepted row wants -1, so a read that reports success without storing a value fails the
    // comparison.
    long long v = -1;
    EXPECT_EQ(read_int_field(c.field, v), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(v, c.want) << c.field;
    }
  }
}

}  // namespace

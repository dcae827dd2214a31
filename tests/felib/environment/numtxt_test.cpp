// Number texts for messages: the compact form, caller formats and justification.
#include <gtest/gtest.h>

#include <string>

#include "felib/environment/numtxt.h"

namespace {

using drevel::NUMTXD;
using drevel::NUMTXR;

// Turns numbers into text in a fixed-width field and checks both the field and the returned count.
// With left justification the count is the length of the text, so the helper here cuts the
// blank-padded field of 30 back to it, and gives an empty string when the count is not positive.
std::string pretty(double v, int ndig = 0) {
  std::string out;
  const int n = NUMTXD(v, "Left", "Pretty", ndig, out, 30);
  EXPECT_EQ(out.size(), 30u);
  return n > 0 ? out.substr(0, static_cast<std::size_t>(n)) : std::string();
}

TEST(NumberText, CompactFormOfDoubles) {
  struct Case {
    double v;
    int ndig;
    const char* want;
  } cases[] = {
      {123.456, 0, "123.456"},  {100.0, 0, "100.0"},     {0.0, 0, "0.0"},
      {0.1, 0, "0.1"},          {0.00001, 0, "1.0E-05"}, {-2.5e12, 0, "-2.5E+12"},
      {1.5e11, 0, "1.5E+11"},   {12345.678, 3, "1.235E+04"},
      {-0.5, 0, "-0.5"},        {99999999999.0, 0, "99999999999."},
      {1.0e200, 0, "1.0+200"},  // three-digit exponents keep their digits
      {2.0, 40, "2.0"},         // digits capped
      {1.0 / 3.0, 0, "0.33333333333"},
  };
  // Eleven integer digits still print in full, while 1.5e11 with twelve goes to exponent form.
  // With ndig 3, 12345.678 does so too.
  for (const Case& c : cases) EXPECT_EQ(pretty(c.v, c.ndig), c.want) << c.v << " ndig " << c.ndig;
}

TEST(NumberText, CompactFormOfFloats) {
  std::string out;
  int n = NUMTXR(3.25f, "Left", "Pretty", 0, out, 30);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "3.25");
  // Widened to double, 0.1f is about 0.10000000149; the float form must not show those extra
  // digits.
  n = NUMTXR(0.1f, "L", "P", 0, out, 30);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "0.1");
  n = NUMTXR(-1234567.0f, "L", "P", 0, out, 30);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "-1.234567E+06");
}

TEST(NumberText, CallerFormats) {
  std::string out;
  int n = NUMTXD(12345.678, "Left", "(1PE12.4)", 0, out, 30);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "1.2346E+04");
  n = NUMTXD(12345.0, "Left", "(F4.1)", 0, out, 30);  // too narrow: the stars are the text
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "****");
  n = NUMTXD(1.5, "Left", "(F8.3)", 0, out, 30);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(n)), "1.500");
  n = NUMTXD(1.5, "Left", "(I5)", 0, out, 30);  // an integer descriptor cannot take a real
  EXPECT_EQ(n, 30);
  EXPECT_EQ(out, std::string(30, '*'));
  n = NUMTXD(1.5, "Left", "(F40.2)", 0, out, 30);  // wider than the work field
  EXPECT_EQ(out, std::string(30, '*'));
  // Without a usable format the count is 0 or less, so it must be tested before it serves as a
  // length.
  n = NUMTXD(1.5, "Left", "XYZ", 0, out, 30);
  EXPECT_LE(n, 0);
}

TEST(NumberText, Justification) {
  std::string out;
  EXPECT_EQ(NUMTXD(2.5, "Right", "Pretty", 0, out, 10), 10);
  EXPECT_EQ(out, "       2.5");
  // Seven blanks are left over: three go in front, and the odd one goes behind. The count now
  // covers the whole field.
  EXPECT_EQ(NUMTXD(2.5, "Centre", "Pretty", 0, out, 10), 10);
  EXPECT_EQ(out, "   2.5    ");
}

TEST(NumberText, SignificantPositions) {
  // Positions count from 1. A blank text gives -1 here but 0 from LSTNBL, which also skips
  // trailing NULs.
  EXPECT_EQ(drevel::FSTNBN(std::string(20, ' ')), -1);
  EXPECT_EQ(drevel::FSTNBN("  7 "), 3);
  EXPECT_EQ(drevel::LSTNBL(std::string("AB C\0\0", 6)), 4);
  EXPECT_EQ(drevel::LSTNBL("   "), 0);
}

}  // namespace

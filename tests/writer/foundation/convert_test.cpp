// Values from texts, integer lists, character conversions and the small number helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "writer/foundation/qlcolor.h"
#include "writer/foundation/qlconvert.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlvector.h"

#include "tests/writer/foundation/int_items.h"

TEST(ValuesFromText, NumbersVectorsAndColours) {
  int i = 0;
  // Text behind a leading number is ignored.
  EXPECT_TRUE(QLStringToInt(QLString("12abc"), &i));
  EXPECT_EQ(i, 12);
  i = 5;
  // A blank text is a failure, and the caller's value survives it.
  EXPECT_FALSE(QLStringToInt(QLString("   "), &i));
  EXPECT_EQ(i, 5);
  float f = 0;
  EXPECT_TRUE(QLStringToFloat(QLString(" 2.5e1"), &f));
  EXPECT_EQ(f, 25.0f);
  double d = 0;
  EXPECT_TRUE(QLStringToDouble(QLString("0.1"), &d));
  EXPECT_EQ(d, 0.1);
  QLVector v(0, 0, 0);
  // The last argument selects commas as separators, with blanks around them tolerated; false
  // selects blanks.
  EXPECT_TRUE(QLStringToVector(QLString("1, 2 ,3"), &v, true));
  EXPECT_EQ(v, QLVector(1, 2, 3));
  // Two components do not make a vector.
  EXPECT_FALSE(QLStringToVector(QLString("1 2"), &v, false));
  QLVectorD vd(0, 0, 0);
  EXPECT_TRUE(QLStringToVectorD(QLString("4 5 6"), &vd, false));
  EXPECT_EQ(vd.z, 6.0);
  QLByteColor c(1, 2, 3);
  // 300 does not fit a byte. With the last argument false the whole text is refused and the colour
  // is kept; with true the channel is limited to 255.
  EXPECT_FALSE(QLStringToByteColor(QLString("300 0 10"), &c, false, false));
  EXPECT_EQ(c, QLByteColor(1, 2, 3));
  EXPECT_TRUE(QLStringToByteColor(QLString("300 0 10"), &c, false, true));
  EXPECT_EQ(c, QLByteColor(255, 0, 10));
}

TEST(ValuesFromText, IntegerLists) {
  // Repeated numbers are kept once, at their first place: in "5,1-6" the range skips the 5 already
  // listed. An empty entry ends the list without an error, and a backward range such as "7-5" adds
  // nothing yet succeeds.
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> want;
  } cases[] = {{"5,1-6", true, {5, 1, 2, 3, 4, 6}},
               {"3,1,3", true, {3, 1}},
               {"1,,2", true, {1}},
               {"7-5", true, {}},
               {"1-3,2-4", true, {1, 2, 3, 4}},
               {"x", false, {9}},
               {"-2", false, {9}},
               {" ", false, {9}},
               {"1,a", false, {9}},
               {"0-2000000000", false, {9}}};
  for (const Case& k : cases) {
    QLIntArray a;
    // The 9 tells the outcomes apart: success replaces it, even by an empty list, while failure
    // leaves it standing.
    a.Append(9);
    EXPECT_EQ(QLStringToIntArray(QLString(k.text), &a), k.ok) << k.text;
    EXPECT_EQ(items(a), k.want) << k.text;
  }
}

TEST(CharacterConversions, UTF8AndWideBuffers) {
  int n = 0;
  char* p = QLStringToUTF8(QLString("abc"), &n);
  EXPECT_STREQ(p, "abc");
  // The count includes the terminating zero: 3 + 1 here, and 3 + 2 + 1 for the accented text
  // below.
  EXPECT_EQ(n, 4);
  // The caller owns the returned buffer and must release it with delete[].
  delete[] p;
  p = QLStringToUTF8(QLString("caf\xe9"), &n);  // Windows-1252 e acute
  EXPECT_STREQ(p, "caf\xc3\xa9");
  EXPECT_EQ(n, 6);
  delete[] p;
  p = QLStringToUTF8(QLString("\x80"), &n);  // the euro sign of Windows-1252
  EXPECT_STREQ(p, "\xe2\x82\xac");
  delete[] p;

  EXPECT_TRUE(QLStringFromUTF8("plain", 5) == "plain");
  // This direction does not restore the euro sign: its three bytes become one underscore, so a
  // round trip can lose characters.
  EXPECT_TRUE(QLStringFromUTF8("\xe2\x82\xac", 3) == "_");
  EXPECT_TRUE(QLStringFromUTF8("caf\xc3\xa9", 5) == "caf\xe9");

  p = reinterpret_cast<char*>(QLStringToWide(QLString("Az"), &n));
  ASSERT_NE(p, nullptr);
  // The count is in bytes: two units of two bytes, low byte first.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(p[0], 'A');
  EXPECT_EQ(p[1], 0);
  delete[] p;
  // An empty text gives no buffer at all, and -1 as its count.
  EXPECT_EQ(QLStringToWide(QLString(""), &n), nullptr);
  EXPECT_EQ(n, -1);
  // The units are 0x0041, 0x4E2D and 0x0042. The length 2 counts units, so the B is not read, and
  // 0x4E2D becomes a question mark.
  const unsigned char units[6] = {0x41, 0x00, 0x2d, 0x4e, 0x42, 0x00};
  EXPECT_TRUE(QLStringFromWide(units, 2) == "A?");
  // A zero unit ends the text before the given length is reached.
  const unsigned char stop[6] = {0x41, 0x00, 0x00, 0x00, 0x42, 0x00};
  EXPECT_TRUE(QLStringFromWide(stop, 3) == "A");
  EXPECT_TRUE(QLStringFromWide(nullptr, 3) == "");
}

TEST(SmallHelpers, BuffersAndNumbers) {
  char buf[6] = "xy";
  // The capacity 6 includes the terminating zero, so five characters fit: "xy" and "ab" whole,
  // then only the "c" of the last part. The flag false appends, true starts over.
  EXPECT_STREQ(QLStrCat(buf, "ab", "cdefg", 6, false), "xyabc");
  EXPECT_STREQ(QLStrCat(buf, "1", nullptr, 6, true), "1");
  EXPECT_EQ(QLStrCat(nullptr, "a", "b", 6, true), nullptr);
  char lines[] = "one\ntwo";
  // The text is cut at the first newline, but the result is 7, the length of "one\ntwo" before the
  // cut.
  EXPECT_EQ(QLStripNewLines(lines), 7);
  EXPECT_STREQ(lines, "one");
  // Values go up to the next 1, 2 or 5 times a power of ten: 120 = 1.2 * 100 becomes 2 * 100. A
  // value already on a step stays; zero and negative values give 0.
  struct Nice {
    float in, out;
  } nice[] = {{3, 5}, {7.5f, 10}, {120, 200}, {0.37f, 0.5f}, {2, 2}, {0, 0}, {-4, 0}};
  for (const Nice& k : nice) EXPECT_FLOAT_EQ(QLGetNiceNumber(k.in), k.out) << k.in;
  // Zero counts as having no digits.
  EXPECT_EQ(QLGetNumDigits(0), 0);
  EXPECT_EQ(QLGetNumDigits(4294967295u), 10);
  EXPECT_EQ(QLGetNumDigits(10), 2);
  // Any two nonzero numbers are the same truth value.
  EXPECT_TRUE(QLBoolEqual(2, 5));
  EXPECT_FALSE(QLBoolEqual(0, 5));
  int v[2] = {1, 5};
  EXPECT_TRUE(QLConvertToZeroBased(v, 2));
  EXPECT_EQ(v[1], 4);
  // A negative count is refused, while a count of zero succeeds with nothing to do.
  EXPECT_FALSE(QLConvertToZeroBased(v, -1));
  EXPECT_TRUE(QLConvertToZeroBased(v, 0));
  EXPECT_FALSE(QLIsBigEndian());  // this build runs on little-endian processors only
  EXPECT_TRUE(QLConstantTrue());
}

// Windows-1252 and UTF-8 conversions under the BSTR and UTF-8 text paths.
#include "writer/foundation/qlbstr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QLCodePage, Windows1252) {
  EXPECT_EQ(QLAnsiToWide('A'), u'A');
  EXPECT_EQ(QLAnsiToWide(0xE9), u'\u00E9');
  EXPECT_EQ(QLAnsiToWide(0x80), u'\u20AC');
  EXPECT_EQ(QLAnsiToWide(0x9F), u'\u0178');
  EXPECT_EQ(QLAnsiToWide(0x81), u'\u0081');  // no character: passed through
  bool bMapped = false;
  EXPECT_EQ(QLWideToAnsi(u'\u20AC', &bMapped), 0x80);
  EXPECT_TRUE(bMapped);
  EXPECT_EQ(QLWideToAnsi(u'\u0081'), 0x81);
  EXPECT_EQ(QLWideToAnsi(u'\u4E2D', &bMapped), '?');
  EXPECT_FALSE(bMapped);
  EXPECT_EQ(QLWideToAnsi(u'\u0080', &bMapped), '?');  // U+0080 is not in the code page
  for (int b = 0; b < 256; ++b)  // every byte round-trips
    EXPECT_EQ(QLWideToAnsi(QLAnsiToWide(static_cast<unsigned char>(b))), b) << b;
}

TEST(QLCodePage, Utf8Decoding) {
  struct Case {
    std::string sIn;
    std::u16string sOut;
  } cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"a\xFF" "b", u"a\uFFFD" "b"},
      {"\xE2\x82", u"\uFFFD"},              // truncated
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},        // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80", u"\uFFFD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QLUtf8ToUtf16(c.sIn.data(), static_cast<int>(c.sIn.size())), c.sOut) << c.sIn;
  EXPECT_EQ(QLUtf8ToUtf16("ab\xC3\xA9", -1), u"ab\u00E9");
  EXPECT_TRUE(QLUtf8ToUtf16(nullptr, 4).empty());
}

TEST(QLCodePage, Utf8Encoding) {
  const char16_t units[] = {u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 0xDC00, u'z'};
  EXPECT_EQ(QLUtf16ToUtf8(units, 7),
            "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBDz");  // lone low surrogate: U+FFFD
  const char16_t high[] = {0xD800};
  EXPECT_EQ(QLUtf16ToUtf8(high, 1), "\xEF\xBF\xBD");
  EXPECT_TRUE(QLUtf16ToUtf8(units, 0).empty());
}

}  // namespace

// QLString: null versus empty, buffer policy, concatenation forms, comparisons, formatting and
// BSTR conversion.
#include "writer/foundation/qlstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(QLString, NullDiffersFromEmpty) {
  QLString sNull, sEmpty("");
  EXPECT_TRUE(sNull.IsNull());
  EXPECT_FALSE(sEmpty.IsNull());
  EXPECT_TRUE(sNull.IsEmpty());
  EXPECT_TRUE(sEmpty.IsEmpty());
  EXPECT_EQ(sNull.Length(), 0);
  EXPECT_EQ(sNull.GetBufferLength(), 0);
  EXPECT_EQ(sEmpty.GetBufferLength(), 1);
  EXPECT_EQ(sNull.Compare(sEmpty), -1);
  EXPECT_EQ(sEmpty.Compare(sNull), 1);
  EXPECT_EQ(sNull.Compare(QLString()), 0);
  EXPECT_FALSE(sNull == sEmpty);
  EXPECT_TRUE(sNull != sEmpty);
  EXPECT_FALSE(sNull == "");
  EXPECT_TRUE(sNull == static_cast<const char*>(nullptr));
  EXPECT_FALSE(sNull < sEmpty);
  EXPECT_FALSE(sNull > sEmpty);
  EXPECT_FALSE(sEmpty < sNull);
  EXPECT_TRUE(sEmpty.StartsWith(QLString("")));
  EXPECT_FALSE(sNull.StartsWith(QLString("")));
  EXPECT_STREQ(~sNull, "");
  EXPECT_EQ(sNull.ShortChar(), nullptr);
  EXPECT_STREQ(sEmpty.ShortChar(), "");
  QLString sCopyNull(sNull), sCopyEmpty(sEmpty);
  EXPECT_TRUE(sCopyNull.IsNull());
  EXPECT_FALSE(sCopyEmpty.IsNull());
  QLString s("x");
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.IsNull());
}

TEST(QLString, ExactBufferAndSpareRoom) {
  QLString s("hello");
  EXPECT_EQ(s.GetBufferLength(), 6);
  s += QLString("!");
  EXPECT_EQ(s.GetBufferLength(), 7);  // no growth reserve
  s.Truncate(2);                       // "he", spare room behind
  EXPECT_EQ(s.Length(), 2);
  EXPECT_EQ(s.GetBufferLength(), 7);
  s += QLString("llo");  // fits in place
  EXPECT_STREQ(~s, "hello");
  EXPECT_EQ(s.GetBufferLength(), 7);
  s.Compact();
  EXPECT_EQ(s.GetBufferLength(), 6);
  EXPECT_TRUE(s.ResizeBuffer(3));
  EXPECT_STREQ(~s, "he");
  // Spare room is used only when the length is counted: right after Truncate it is not.
  QLString sCut("hello");
  sCut.Truncate(2);
  sCut += QLString("x");
  EXPECT_STREQ(~sCut, "hex");
  EXPECT_EQ(sCut.GetBufferLength(), 4);
  sCut.Truncate(1);
  EXPECT_EQ(sCut.Length(), 1);
  sCut += QLString("ey");
  EXPECT_STREQ(~sCut, "hey");
  EXPECT_EQ(sCut.GetBufferLength(), 4);
  QLString sNull;
  EXPECT_TRUE(sNull.ResizeBuffer(4));
  EXPECT_FALSE(sNull.IsNull());
  EXPECT_STREQ(~sNull, "");
}

TEST(QLString, SetTextFromOwnText) {
  QLString s("abcdef");
  s.SetText(~s + 2, 3);
  EXPECT_STREQ(~s, "cde");
  EXPECT_EQ(s.GetBufferLength(), 4);
  s.SetText("xy", 10);  // a count beyond the text stops at its terminator
  EXPECT_STREQ(~s, "xy");
}

TEST(QLString, ConcatenationForms) {
  const QLString sTest("Test ");
  struct Case {
    QLString sResult;
    const char* pszExpected;
  } cases[] = {
      {sTest + 123.4567891234, "Test 123.456789"},
      {sTest + 123.45f, "Test 123.45"},
      {sTest + static_cast<QLuint>(3123123123u), "Test 3123123123"},
      {sTest + true, "Test  TRUE "},
      {sTest + false, "Test  FALSE "},
      {sTest + -42, "Test -42"},
      {sTest + static_cast<QLshort>(-7), "Test -7"},
      {sTest + 'c', "Test c"},
      {sTest + "abc", "Test abc"},
      {sTest + QLString("abc"), "Test abc"},
      {sTest + 2.0, "Test 2.000000"},
      {sTest + 1e-5f, "Test 1e-05"},
  };
  for (const Case& c : cases) EXPECT_STREQ(~c.sResult, c.pszExpected);

  QLString sNull;
  EXPECT_TRUE((sNull + sNull).IsNull());
  EXPECT_STREQ(~(sNull + QLString("a")), "a");
  EXPECT_FALSE((sNull + QLString("")).IsNull());  // a copy of the other side
  EXPECT_STREQ(~(QLString("a") + sNull), "a");
  QLString s;
  s += QLString("");
  EXPECT_TRUE(s.IsNull());  // an empty operand leaves the left side unchanged
  s += 5;
  EXPECT_STREQ(~s, "5");
  QLString sSelf("ab");
  sSelf += sSelf;
  EXPECT_STREQ(~sSelf, "abab");
  sSelf += ~sSelf + 1;  // a pointer into the own text
  EXPECT_STREQ(~sSelf, "ababbab");
  EXPECT_STREQ(~QLString::FromInt(-3), "-3");
  EXPECT_STREQ(~QLString::FromUint(4000000000u), "4000000000");
  EXPECT_STREQ(~QLString::FromFloat(0.5f), "0.5");
}

TEST(QLString, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int iCount;
    int iCompare;
    int iNoCase;
  } cases[] = {
      {"abc", "abc", -1, 0, 0},
      {"abc", "abd", -1, -1, -1},
      {"abd", "abc", -1, 1, 1},
      {"abc", "ABD", 2, 1, 0},
      {"a", "_", -1, 1, -1},  // 'A' sorts before '_'
      {"ab", "abc", -1, -1, -1},
      {"abc", "ab", -1, 1, 1},
      {"", "a", -1, -1, -1},
      {"Hello", "hello", -1, -1, 0},
  };
  for (const Case& c : cases) {
    QLString a(c.a), b(c.b);
    EXPECT_EQ(a.Compare(b, c.iCount), c.iCompare) << c.a << " / " << c.b;
    EXPECT_EQ(a.CompareNoCase(b, c.iCount), c.iNoCase) << c.a << " / " << c.b;
  }
  QLString sNull, sEmpty(""), sA("a"), sB("b");
  EXPECT_TRUE(sEmpty < sA);
  EXPECT_FALSE(sEmpty > sA);
  EXPECT_TRUE(sA > sNull);
  EXPECT_FALSE(sA < sNull);
  EXPECT_TRUE(sA < sB);
  EXPECT_TRUE(sB > sA);
  EXPECT_EQ(sNull.CompareNoCase(sEmpty), -1);
  EXPECT_TRUE(QLString("Hello World").StartsWithNoCase(QLString("hello")));
  EXPECT_FALSE(QLString("Hello World").StartsWith(QLString("hello")));
  EXPECT_TRUE(QLString("Hello World").Contains(QLString("o W")));
  EXPECT_TRUE(QLString("Hello World").ContainsNoCase(QLString("WORLD")));
  EXPECT_FALSE(QLString("Hello World").Contains(QLString("WORLD")));
}

TEST(QLString, Format) {
  QLString s;
  s.Format("%d-%s-%5.2f", 7, "x", 3.14159);
  EXPECT_STREQ(~s, "7-x- 3.14");
  EXPECT_EQ(s.GetBufferLength(), s.Length() + 1);
  EXPECT_STREQ(~QLString::Formatted("[%*.*f]", 8, 3, 2.5), "[   2.500]");
  // Sized by width + precision, not by a fixed estimate.
  QLString sLong = QLString::Formatted("%.300e", 1.0);
  EXPECT_EQ(sLong.Length(), 306);
  const char* volatile pszNull = nullptr;
  EXPECT_STREQ(~QLString::Formatted("%s", pszNull), "(null)");
  EXPECT_STREQ(~QLString::Formatted("100%%"), "100%");
  // A formatted text passed on stays text.
  QLString sPct("50% %s done");
  EXPECT_STREQ(~QLString::Formatted("%s", ~sPct), "50% %s done");
  // The own text may be an argument.
  QLString sSelf("abc");
  sSelf.Format("<%s>", ~sSelf);
  EXPECT_STREQ(~sSelf, "<abc>");
  // "I64" is this library's 64-bit size prefix.
  const char* pszFmt = "%I64d";
  EXPECT_STREQ(~QLString::Formatted(pszFmt, static_cast<long long>(1) << 40), "1099511627776");
}

TEST(QLString, FormatRefusesWriteBack) {
  int iCount = 123;
  const char* pszFmt = "abc%n";  // not a literal, so the compiler's format check stays quiet
  QLString s("old");
  s.Format(pszFmt, &iCount);
  EXPECT_EQ(iCount, 123);  // nothing written through the argument
  EXPECT_STREQ(~s, "");
  EXPECT_FALSE(s.IsNull());
  const char* pszForms[] = {"%hn", "%ln", "%-5n", "x%%y%n", "%1$n", "%2$d%1$n", "%*1$d"};
  for (const char* psz : pszForms) {
    s = "old";
    s.Format(psz, &iCount, &iCount);
    EXPECT_EQ(iCount, 123) << psz;
    EXPECT_STREQ(~s, "") << psz;
  }
  const char* pszOther = "%n%%";
  EXPECT_STREQ(~QLString::Formatted(pszOther, &iCount), "");
  EXPECT_EQ(iCount, 123);
  // Conversions this library does not know are printed as they stand, never interpreted.
  const char* pszUnknown = "a%In%5Mn%yb";
  iCount = 123;
  s.Format(pszUnknown, &iCount);
  EXPECT_EQ(iCount, 123);
  EXPECT_STREQ(~s, "a%In%5Mn%yb");
}

TEST(QLString, AccessAndCopyTo) {
  QLString s("abc");
  EXPECT_EQ(s[1], 'b');
  EXPECT_EQ(s.GetAt(3), '\0');
  s.SetAt(1, 'X');
  EXPECT_STREQ(~s, "aXc");
  char szName[6];
  std::memset(szName, 'Z', sizeof szName);
  EXPECT_TRUE(s.CopyTo(szName, 5));
  EXPECT_EQ(std::memcmp(szName, "aXc\0\0\0", 6), 0);
  EXPECT_TRUE(QLString("abcdefgh").CopyTo(szName, 5));
  EXPECT_EQ(std::memcmp(szName, "abcde\0", 6), 0);
  EXPECT_TRUE(QLString().CopyTo(szName, 5));
  EXPECT_EQ(szName[0], '\0');

  // Writing into a buffer through GetBuffer without a terminator never reads past it.
  QLString sBuf("abcd");
  char* p = sBuf.GetBuffer();
  std::memset(p, 'q', 5);
  EXPECT_EQ(sBuf.Length(), 4);
  EXPECT_STREQ(~sBuf, "qqqq");
  EXPECT_EQ(sBuf.FindTerminator(), 4);
}

TEST(QLString, BlankAndWhiteSpace) {
  EXPECT_TRUE(QLString(" \t\r\n").IsBlank());
  EXPECT_TRUE(QLString().IsBlank());
  EXPECT_FALSE(QLString(" x ").IsBlank());
}

TEST(QLString, BstrRoundTripIn1252) {
  const char* pszText = "caf\xE9 \x80 5";  // é and the euro sign in Windows-1252
  QLString s(pszText);
  BSTR b = s.AllocSysString();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(QLSysStringLen(b), 8u);
  EXPECT_EQ(b[3], u'\u00E9');
  EXPECT_EQ(b[5], u'\u20AC');
  EXPECT_EQ(b[8], 0);
  QLString sBack(b);
  EXPECT_STREQ(~sBack, pszText);
  sBack.AppendBSTR(b);
  EXPECT_EQ(sBack.Length(), 16);
  QLSysFreeString(b);

  char16_t units[] = {u'A', u'\u4E2D', u'\u0153'};
  BSTR b2 = QLSysAllocStringLen(units, 3);
  QLString s2(b2);
  EXPECT_STREQ(~s2, "A?\x9C");  // a unit outside the code page becomes '?'
  QLSysFreeString(b2);
  EXPECT_TRUE(QLString(static_cast<BSTR>(nullptr)).IsNull());
  EXPECT_EQ(QLSysStringLen(nullptr), 0u);
}

}  // namespace

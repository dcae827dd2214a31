// QLString search, editing, tokenizing, the word scanner and number conversion.
#include "writer/foundation/qlstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs QLString through tables of cases for searching, editing, splitting and number conversion.
// Positions count from 0, and -1 means not found. A token or word scan keeps its position inside
// the string object: a GetFirst call starts it, and GetNext calls and GetRemainder go on from
// there, so one scan must stay on one object. Null and empty are different answers: a token loop
// ends at null, a word loop at empty.
TEST(QLStringSearch, Find) {
  QLString s("abab");
  struct Case {
    const char* pszFind;
    int iStart;
    bool bForward;
    bool bCase;
    int iExpected;
  } cases[] = {
      {"ab", -1, false, true, 2},  // -1: L - n
      {"ab", 3, true, true, -1},   // no longer fits
      {"ab", 0, true, true, 0},
      {"ab", 1, true, true, 2},
      {"ab", 1, false, true, 0},
      {"BA", 0, true, false, 1},
      {"BA", 0, true, true, -1},
      {"", 0, true, true, -1},
      {"abab", 0, true, true, 0},
      {"ababa", 0, true, true, -1},
      {"ab", 4, true, true, -1},
      {"ab", -2, true, true, -1},
  };
  // The start is where a match may begin, so "ab" from 3 would need five characters in a string of
  // four. Searching backward from 1 finds the match at 0. An empty search text and a start of -2
  // both give -1.
  for (const Case& c : cases)
    EXPECT_EQ(s.Find(QLString(c.pszFind), c.iStart, c.bForward, c.bCase), c.iExpected)
        << c.pszFind << " " << c.iStart;
  // For a single character, -1 stands for the last position, which is 3 here.
  EXPECT_EQ(s.Find('b', -1, false), 3);
  EXPECT_EQ(s.Find('a', 1, true), 2);
  EXPECT_EQ(s.Find('B', 0, true, false), 1);
  EXPECT_EQ(s.Find('a', 4, true), -1);
  EXPECT_EQ(QLString().Find('a', 0), -1);
  EXPECT_EQ(QLString().Find(QLString("a"), 0), -1);
}

TEST(QLStringSearch, ReplaceRemoveCount) {
  struct Case {
    const char* pszText;
    const char* pszFind;
    const char* pszReplace;
    int iMax;
    bool bCase;
    const char* pszExpected;
    int iCount;
  } cases[] = {
      {"aaaa", "aa", "b", 0, true, "bb", 2},
      {"aaaa", "aa", "b", 1, true, "baa", 1},
      {"abcabc", "b", "bb", 0, true, "abbcabbc", 2},  // the replacement is not searched again
      {"abc", "x", "y", 0, true, "abc", 0},
      {"ABCabc", "abc", "-", 0, false, "--", 2},
      {"abc", "abc", "", 0, true, "", 1},
  };
  for (const Case& c : cases) {
    QLString s(c.pszText);
    // A maximum of 0 means no limit. The search goes on behind each replaced part: "aa" in "aaaa"
    // matches at 0 and 2 and gives "bb", while a limit of 1 leaves "baa".
    EXPECT_EQ(s.Replace(QLString(c.pszFind), QLString(c.pszReplace), c.iMax, c.bCase), c.iCount);
    EXPECT_STREQ(~s, c.pszExpected);
  }
  QLString s("a.b.c.d");
  EXPECT_EQ(s.Replace('.', '/', 2), 2);
  EXPECT_STREQ(~s, "a/b/c.d");
  EXPECT_EQ(s.CountChar('/', 0, true), 2);
  EXPECT_EQ(s.CountChar('/', -1, false), 2);
  // The start position is included. The slashes stand at 1 and 3, so counting forward from 3 still
  // finds one.
  EXPECT_EQ(s.CountChar('/', 3, true), 1);
  EXPECT_EQ(s.CountChar('/', 9, true), 0);
  EXPECT_EQ(s.Remove('/'), 2);
  EXPECT_STREQ(~s, "abc.d");
  // Five characters and the terminator make 6.
  EXPECT_EQ(s.GetBufferLength(), 6);  // reallocated to the new length
}

TEST(QLStringSearch, SubstringsAndLines) {
  QLString s("abc");
  EXPECT_STREQ(~s.SubString(1), "bc");
  // SubString takes the first and last index, both included, while Mid takes a start and a count.
  // They differ past the end too: SubString(0, 3) on three characters is empty, but Mid(1, 9) is
  // cut to what is there.
  EXPECT_STREQ(~s.SubString(0, 1), "ab");
  QLString sEmpty = s.SubString(2, 1);
  EXPECT_TRUE(sEmpty.IsEmpty());
  EXPECT_FALSE(sEmpty.IsNull());
  EXPECT_FALSE(s.SubString(0, 3).IsNull());
  EXPECT_TRUE(s.SubString(0, 3).IsEmpty());
  EXPECT_STREQ(~s.Mid(1), "bc");
  EXPECT_STREQ(~s.Mid(1, 9), "bc");
  EXPECT_TRUE(s.Mid(3).IsEmpty());
  EXPECT_FALSE(s.Mid(3).IsNull());
  EXPECT_STREQ(~s.Left(2), "ab");
  EXPECT_STREQ(~s.Right(2), "bc");
  EXPECT_STREQ(~s.Right(5), "abc");
  struct Lines {
    const char* psz;
    int iLines;
  } lines[] = {{"", 0}, {"a\n", 1}, {"\n", 1}, {"a\nb", 2}, {"a\nb\n", 2}, {"a", 1}, {"\n\n", 2}};
  // A newline ends a line and does not open another, so "a\nb" and "a\nb\n" both have two lines
  // and an empty text has none.
  for (const Lines& l : lines) EXPECT_EQ(QLString(l.psz).GetNumLines(), l.iLines) << l.psz;
  EXPECT_EQ(QLString().GetNumLines(), 0);
  QLString t("name.ext.bak");
  // Searching backward from the end cuts at the last dot and leaves "name.ext"; the dot itself
  // goes too.
  EXPECT_TRUE(t.TruncateAt('.', -1, false));
  EXPECT_STREQ(~t, "name.ext");
  EXPECT_FALSE(t.TruncateAt(QLString("xyz")));
  EXPECT_TRUE(t.TruncateAt(QLString(".e")));
  EXPECT_STREQ(~t, "name");
}

TEST(QLStringSearch, CaseAndWhiteSpace) {
  QLString s("hello wORLD\tfoo");
  // The rest of each word is put in lower case, so "wORLD" becomes "World". CapitalizeFirst below
  // lowers everything after the first character.
  s.CapitalizeWords();
  EXPECT_STREQ(~s, "Hello World\tfoo");  // only the blank breaks words
  s.CapitalizeFirst();
  EXPECT_STREQ(~s, "Hello world\tfoo");
  EXPECT_STREQ(~s.ToUpper(), "HELLO WORLD\tFOO");
  EXPECT_STREQ(~s.ToLower(), "hello world\tfoo");
  QLString t(" \t x  y \r\n");
  EXPECT_STREQ(~t.Trimmed(), "x  y");
  QLString u("\x01 ab \x02");
  // With false, control characters such as \x01 stop the trimming at once. With true they are
  // removed as well, along with the blanks behind them.
  u.Trim(false);
  EXPECT_STREQ(~u, "\x01 ab \x02");
  u.Trim(true);
  EXPECT_STREQ(~u, "ab");
  QLString hi(" \xA0 x");  // a byte with the high bit stops the trimming
  hi.TrimLeft();
  EXPECT_STREQ(~hi, "\xA0 x");
  QLString c("  a \t\t b   c ");
  // A run of blanks and tabs becomes one blank, and both ends are trimmed.
  c.CompactSpaces();
  EXPECT_STREQ(~c, "a b c");
  QLString n;
  n.Trim();
  EXPECT_TRUE(n.IsNull());
}

TEST(QLStringSearch, PadEncloseStrip) {
  QLString a("abc");
  // The third argument picks the side to fill, true for the right. The fourth allows shortening:
  // without it a longer text stays as it is, and the call still succeeds.
  EXPECT_TRUE(a.PadToLength(6, '*', true, false));
  EXPECT_STREQ(~a, "abc***");
  QLString b("abc");
  EXPECT_TRUE(b.PadToLength(6, '*', false, false));
  EXPECT_STREQ(~b, "***abc");
  QLString c("abcd");
  EXPECT_TRUE(c.PadToLength(2, '*', true, true));
  EXPECT_STREQ(~c, "ab");
  QLString d("abcd");
  EXPECT_TRUE(d.PadToLength(2, '*', true, false));
  EXPECT_STREQ(~d, "abcd");

  struct Enc {
    const char* psz;
    const char* pszExpected;
  } enc[] = {{"", "\"\""}, {"a", "\"a\""}, {"\"a", "\"a\""}, {"a\"", "\"a\""}, {"\"", "\""}};
  for (const Enc& e : enc) {
    QLString s(e.psz);
    // Only missing quotes are added. A lone quote counts as both opening and closing, so it stays
    // single.
    EXPECT_TRUE(s.Enclose('"'));
    EXPECT_STREQ(~s, e.pszExpected) << e.psz;
  }

  struct Strip {
    const char* psz;
    bool bBoth;
    bool bResult;
    const char* pszExpected;
  } strip[] = {
      {" \"abc\" ", false, true, "abc"},
      {"\"abc", false, true, "abc"},
      {"\"abc", true, false, "abc"},
      {"\"abc\"", true, true, "abc"},
      {"abc\"", false, false, "abc\""},
      {"\"", false, true, ""},
      {"  ", false, false, "  "},
  };
  for (const Strip& st : strip) {
    QLString s(st.psz);
    // An opening quote is required in either mode, which is why abc with only a closing quote
    // fails. With bBoth the closing one is required too. Blanks outside the quotes go on success,
    // but a failed call leaves the text unchanged.
    EXPECT_EQ(s.StripEnclosing('"', st.bBoth), st.bResult) << st.psz;
    EXPECT_STREQ(~s, st.pszExpected) << st.psz;
  }
  QLString sNull;
  EXPECT_FALSE(sNull.StripEnclosing('"'));

  QLString crlf("a\nb");
  // The last line also gets a line end, even though the input had none there. A null string
  // becomes an empty one.
  crlf.SetNewLinesCRLF();
  EXPECT_STREQ(~crlf, "a\r\nb\r\n");
  QLString e;
  e.SetNewLinesCRLF();
  EXPECT_STREQ(~e, "");
  EXPECT_FALSE(e.IsNull());
}

// Takes the string by value, because the scan changes the object and the callers pass temporaries.
std::vector<std::string> tokens(QLString s, char cSep, std::vector<bool>* pFound) {
  std::vector<std::string> out;
  bool bFound = false;
  // The loop must test for null and not for empty, since the middle token of "a,,b" is empty but
  // valid.
  for (QLString t = s.GetFirstToken(cSep, &bFound); !t.IsNull(); t = s.GetNextToken(cSep, &bFound)) {
    out.push_back(~t);
    pFound->push_back(bFound);
  }
  EXPECT_FALSE(bFound);
  return out;
}

TEST(QLStringTokens, SingleCharacterSeparator) {
  std::vector<bool> found;
  EXPECT_EQ(tokens(QLString("a,,b"), ',', &found), (std::vector<std::string>{"a", "", "b"}));
  // The flag tells whether a separator followed the token, so it is false for the last one.
  EXPECT_EQ(found, (std::vector<bool>{true, true, false}));
  found.clear();
  // A separator at the very end does not produce an empty last token.
  EXPECT_EQ(tokens(QLString("a,b,"), ',', &found), (std::vector<std::string>{"a", "b"}));
  found.clear();
  EXPECT_TRUE(tokens(QLString(""), ',', &found).empty());

  QLString s("one::two::three");
  QLString sSep("::");
  EXPECT_STREQ(~s.GetFirstToken(sSep), "one");
  EXPECT_STREQ(~s.GetNextToken(sSep), "two");
  // GetRemainder does not move the scan, so the next call still gets "three".
  EXPECT_STREQ(~s.GetRemainder(), "three");
  bool bFound = true;
  EXPECT_STREQ(~s.GetNextToken(sSep, &bFound), "three");
  EXPECT_FALSE(bFound);
  EXPECT_TRUE(s.GetNextToken(sSep).IsNull());
  EXPECT_TRUE(s.GetRemainder().IsEmpty());
}

TEST(QLStringTokens, EscapedTokens) {
  // A separator between the escape characters does not split, and those characters stay in the
  // token.
  QLString s("a,\"b,c\",d");
  EXPECT_STREQ(~s.GetFirstToken(',', '"', '"'), "a");
  EXPECT_STREQ(~s.GetNextToken(',', '"', '"'), "\"b,c\"");
  EXPECT_STREQ(~s.GetNextToken(',', '"', '"'), "d");
  EXPECT_TRUE(s.GetNextToken(',', '"', '"').IsNull());
  QLString p("(a,b),c");
  EXPECT_STREQ(~p.GetFirstToken(',', '(', ')'), "(a,b)");
  EXPECT_STREQ(~p.GetNextToken(',', '(', ')'), "c");

  struct Count {
    const char* psz;
    int iCount;
  } counts[] = {{"", 1}, {"a,b", 2}, {"a,,b", 2}, {"a,", 1}, {",a", 2}, {"a,\"b,c\",d", 3},
                {"a, ", 2}};  // a blank after the separator counts as content
  // Counting differs from the plain scan above: an empty text counts as 1, and "a,,b" as 2
  // although that scan gives three tokens. The count must not be used as the size of such a scan.
  for (const Count& c : counts) EXPECT_EQ(QLString(c.psz).CountTokens(',', '"', '"'), c.iCount) << c.psz;
}

TEST(QLStringTokens, WordScanner) {
  QLString s("1, 2.5,abc\n");
  std::vector<std::string> words;
  for (QLString w = s.GetFirstWord(); !w.IsEmpty(); w = s.GetNextWord()) words.push_back(~w);
  EXPECT_EQ(words, (std::vector<std::string>{"1", "2.5", "abc"}));
  EXPECT_FALSE(s.GetNextWord().IsNull());  // past the end: empty, not null

  QLString t("a , b");
  EXPECT_STREQ(~t.GetFirstWord(), "a");
  // A comma right behind a word is taken as its separator, but one that follows a blank is a word
  // of its own.
  EXPECT_STREQ(~t.GetNextWord(), ",");
  EXPECT_STREQ(~t.GetNextWord(), "b");
  QLString crlf("x\r\n");
  EXPECT_STREQ(~crlf.GetFirstWord(), "x");
  QLString only("\r\n");
  EXPECT_STREQ(~only.GetFirstWord(), "\r");
  QLString w4("a b c d");
  // The index counts from 0, and the scan is left behind the word found, so the remainder is "d".
  EXPECT_STREQ(~w4.GetWordAt(2), "c");
  EXPECT_STREQ(~w4.GetRemainder(), "d");
  EXPECT_TRUE(w4.GetWordAt(9).IsEmpty());

  struct Words {
    const char* psz;
    int iWords;
  } cw[] = {{"a, b", 2}, {"a,,b", 3}, {"\nabc def", 1}, {"", 0}, {"  x\t y", 2}};
  for (const Words& c : cw) EXPECT_EQ(QLString(c.psz).CountWords(), c.iWords) << c.psz;

  QLString nums("1 2.5 -3 abc 4e5 7.");
  // A word without a decimal point counts as an integer even with an exponent, and a point alone
  // makes "7." real. The word "abc" is in neither count.
  EXPECT_EQ(nums.CountIntegerWords(), 3);  // 1, -3, 4e5
  EXPECT_EQ(nums.CountRealWords(), 2);     // 2.5, 7.
}

TEST(QLStringNumbers, Conversions) {
  struct IntCase {
    const char* psz;
    int iDefault;
    int iExpected;
  } ints[] = {{"   ", 7, 7}, {"12abc", 7, 12}, {" -42 ", 7, -42}, {"", 7, 7}, {"abc", 7, 7},
              {"+5", 0, 5}, {"99999999999", 0, 2147483647}};
  // ToInt reads the leading number and ignores what follows, so "12abc" gives 12. The default is
  // used only when no number starts the text, and a value too large is held at the int maximum.
  for (const IntCase& c : ints) EXPECT_EQ(QLString(c.psz).ToInt(c.iDefault), c.iExpected) << c.psz;
  EXPECT_EQ(QLString().ToInt(3), 3);
  EXPECT_EQ(QLString("12345678901234").ToInt64(0), 12345678901234LL);
  EXPECT_EQ(QLString("x").ToInt64(-9), -9);

  struct FloatCase {
    const char* psz;
    float fExpected;
  } floats[] = {{"   ", 0.0f}, {"1.5abc", 7.0f}, {"1.5 ", 1.5f}, {"abc", 7.0f}, {"", 7.0f},
                {"-2e3", -2000.0f}, {" 0.25\n", 0.25f}};
  // ToFloat is stricter than ToInt: text behind the number, as in "1.5abc", gives the default, and
  // only white space may surround it. A text of blanks gives 0, not the default, while an empty
  // one gives the default.
  for (const FloatCase& c : floats) EXPECT_EQ(QLString(c.psz).ToFloat(7.0f), c.fExpected) << c.psz;
  EXPECT_EQ(QLString("0.1").ToDouble(5.0), 0.1);
  EXPECT_EQ(QLString("0.1x").ToDouble(5.0), 5.0);

  struct BoolCase {
    const char* psz;
    QLbool bExpected;
  } bools[] = {{"", 255},  {"  ", 255}, {" no", 1}, {"0", 0}, {"False", 0}, {"no", 0},
               {"N", 0},   {"1", 1},    {"true", 1}, {"Yes", 1}, {"y", 1},    {"maybe", 1}};
  // Empty and blank texts give 255, apart from both 0 and 1, so the result must not be treated as
  // a plain truth value. Leading blanks are not skipped: " no" is not recognized and gives the
  // default of 1.
  for (const BoolCase& c : bools) EXPECT_EQ(QLString(c.psz).ToBool(1), c.bExpected) << c.psz;
  EXPECT_EQ(QLString("maybe").ToBool(0), 0);
}

TEST(QLStringNumbers, NumericTests) {
  struct Case {
    const char* psz;
    bool bAllowD;
    bool bNumeric;
  } cases[] = {
      {"123", false, true},   {" 1.5e-3 ", false, true}, {"+", false, true},
      {"1-2", false, true},   {"e", false, true},        {"   ", false, true},
      {"", false, false},     {"1 2", false, false},     {"1.0d3", false, false},
      {"1.0d3", true, true},  {"12a", false, false},     {"\t-7\n", false, true},
  };
  // Only the characters are checked, not their order, so "+", "1-2" and "e" pass. A true answer
  // does not promise a well-formed number. Blanks may stand at the ends but not inside, and the
  // letter d passes only when allowed.
  for (const Case& c : cases) EXPECT_EQ(QLString(c.psz).IsNumeric(c.bAllowD), c.bNumeric) << c.psz;
}

TEST(QLStringNumbers, NumberSearchAndIncrement) {
  // A sign directly before the digits belongs to the number, so the answer is the position of the
  // minus.
  EXPECT_EQ(QLString("abc-12").FindNumberStart(), 3);
  EXPECT_EQ(QLString("abc12").FindNumberStart(), 3);
  EXPECT_EQ(QLString("abc").FindNumberStart(), -1);
  EXPECT_EQ(QLString("x= -1.5e+2,y").GetFloatAt(0), -150.0f);
  // Position 3 is the decimal point, so the digits found are "25". Starting at 1 reaches the whole
  // 3.25.
  EXPECT_EQ(QLString("p 3.25 q 7").GetFloatAt(3), 25.0f);  // the number starts at the first digit
  EXPECT_EQ(QLString("p 3.25 q 7").GetFloatAt(1), 3.25f);
  EXPECT_EQ(QLString("no digits").GetFloatAt(0), QL_UNDEFINED_FLOAT);
  EXPECT_EQ(QLString("t=12").GetFloatAt(0), 12.0f);

  struct Inc {
    const char* psz;
    int iInc;
    bool bResult;
    const char* pszExpected;
  } cases[] = {
      {"abc007", 1, true, "abc008"},  {"abc009", 1, true, "abc0010"}, {"abc010", -1, true, "abc09"},
      {"abc", 1, false, "abc"},       {"123", 1, false, "123"},       {"v9", 1, true, "v10"},
      {"", 1, false, ""},
  };
  for (const Inc& c : cases) {
    QLString s(c.psz);
    // Leading zeros are kept as text and the width is not held: 009 keeps "00" and 9 becomes 10,
    // giving 0010, while 010 less one gives 09. Some text must stand before the digits; "123"
    // alone is refused and left unchanged.
    EXPECT_EQ(s.IncrementTrailingNumber(c.iInc), c.bResult) << c.psz;
    EXPECT_STREQ(~s, c.pszExpected) << c.psz;
  }
}

}  // namespace

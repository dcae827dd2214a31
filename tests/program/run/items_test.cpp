// The tokenizer and the item parsers, as tables of input and expected result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/run/items.h"
#include "program/run/run_state.h"
#include "run_fixture.h"

using namespace ktr;

namespace {

// Runs one line through LINE_SPLIT and returns its items as plain strings, so a test can compare
// whole lists. Items are numbered from 1. On each call it also checks that the slots past the
// returned count, up to MAX_ITEMS, are blank, so text left in an unused slot fails the test that
// called it.
std::vector<std::string> split(const std::string& line, int* count_out = nullptr) {
  Items items;
  int count = -1;
  LINE_SPLIT(Item(line).raw(), items, count);
  if (count_out) *count_out = count;
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.emplace_back(items(k).view());
  for (int k = count + 1; k <= MAX_ITEMS; ++k) EXPECT_TRUE(items(k).is_blank()) << "item " << k;
  return out;
}

struct SplitCase {
  std::string line;
  std::vector<std::string> items;
};

TEST(LineSplit, CutsLinesIntoItems) {
  // A line that starts with either comment mark gives the single item "!", even when it was
  // written with "%". After real items the comment vanishes. The mark also counts inside quotes:
  // TXT="a!b" X=1 ends as TXT="a and X=1 is lost. Blanks and tabs part items outside quotes but
  // are kept inside them, and a quote left open runs to the end of the line.
  const std::vector<SplitCase> cases = {
      {"", {}},
      {"      ", {}},
      {"CMPNS ID=1 FCK=35", {"CMPNS", "ID=1", "FCK=35"}},
      {"   ! a comment", {"!"}},
      {"% another comment", {"!"}},
      {"CMPNS ID=1 ! rest is comment", {"CMPNS", "ID=1"}},
      {"CMPNS ID=1 % rest", {"CMPNS", "ID=1"}},
      {"ABC = 5", {"ABC", "=", "5"}},
      {"TXT=\"a b\" X=1", {"TXT=\"a b\"", "X=1"}},
      {"TXT=\"a!b\" X=1", {"TXT=\"a"}},
      {"TXT=\"a b c", {"TXT=\"a b c"}},
      {"A\tB", {"A", "B"}},
      {"T=\"a\tb\"", {"T=\"a\tb\""}},
      {"\t\t", {}},
      {"x\xC5y \xE6\xF8", {"x\xC5y", "\xE6\xF8"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.line), c.items) << "line: " << c.line;
}

// The limit is inclusive: thirty items return normally, and the added "B" makes the thirty-first,
// which ends the run with status 1 after the line has been printed.
TEST(LineSplit, ThirtyItemsAreAcceptedAndTheThirtyFirstStopsTheRun) {
  ktr_test::WorkDir wd;
  std::string line;
  for (int i = 0; i < 30; ++i) line += "A ";
  int count = 0;
  EXPECT_EQ(split(line, &count).size(), 30u);
  line += "B";
  // The split has to run inside capture_listing, because the stop is expected here and is read
  // back as a status; a body that returns normally gives status -1 instead.
  auto c = ktr_test::capture_listing([&] { split(line); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "***ERROR : too many data items in line, max=30 :",
                                           std::string(trimmed(line)), "",
                                           " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
}

// The mark stands below the offending character: "CMPNS ID=1" fills ten columns, so the bad one is
// in column 11 and the star follows ten blanks.
TEST(LineSplit, IllegalCharacterIsMarkedUnderTheLine) {
  // Not every byte above 127 is refused: the split table accepts C5, E6 and F8 inside items, while
  // 80 and C3 stop the run here.
  for (std::string bad : {"{", "~", "|", "\x01", "\x80", "\xC3"}) {
    ktr_test::WorkDir wd;
    const std::string line = "CMPNS ID=1" + bad + "2";
    auto c = ktr_test::capture_listing([&] { split(line); });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(ktr_test::in_order(
        c.lines, {"", "***ERROR : illegal character found in line : (marked with *)", line,
                  "          *", "", " Kestrun execution finished due to found error"}))
        << ktr_test::joined(c.lines);
  }
}

TEST(UpcaseKey, UpperCasesTheKeyOrTheFirstCharacters) {
  struct C { int n; std::string in, out; };
  // A count of 0 means the key up to the first "=", or the whole text if there is none, so the
  // value keeps its case. A positive count converts that many characters: 6 turns stepcsx into
  // STEPCSx. A count beyond the end stops at the end. The byte E5 is left as it is.
  const std::vector<C> cases = {
      {0, "list=main", "LIST=main"},
      {0, "ini", "INI"},
      {0, "nf=abc=def", "NF=abc=def"},
      {6, "stepcsx", "STEPCSx"},
      {3, "ab", "AB"},
      {0, "\xE5x=a", "\xE5X=a"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    UPCASE_KEY(c.n, std::span<char>(s.data(), s.size()));
    EXPECT_EQ(s, c.out) << c.in;
  }
}

// The capacity is what the caller passes in the count argument, and the count is what that same
// argument must hold afterwards. Ranges are from, to and step, and may be left out where the list
// is refused.
struct RangeCase {
  std::string item;
  int capacity;
  int count;
  int status;
  std::vector<Range> ranges;
};

TEST(ItemRanges, ReadsRangeLists) {
  // Without a written step the direction decides it: 1-10 gets 1 and 10-1 gets -1, while a written
  // 0 is kept as 0. A list uses commas or slashes, not both. A leading "-" is a sign in the first
  // entry, so ID=-3 gives (-3,0,1), but a range mark with an empty start later on, so FS=1,-5
  // gives (0,5,1) second. A refused list leaves the count at the capacity, whereas an item without
  // "=" sets it to 0.
  const std::vector<RangeCase> cases = {
      {"FS=1-10-3", 5, 1, 0, {{1, 10, 3}}},
      {"FS=10-1", 5, 1, 0, {{10, 1, -1}}},
      {"FS=5", 5, 1, 0, {{5, 5, 1}}},
      {"FS=1,4,7-9", 5, 3, 0, {{1, 1, 1}, {4, 4, 1}, {7, 9, 1}}},
      {"FS=1/4/7", 5, 3, 0, {{1, 1, 1}, {4, 4, 1}, {7, 7, 1}}},
      {"FS=1,4/7", 5, 5, -1, {}},
      {"ID=-3", 5, 1, 0, {{-3, 0, 1}}},
      {"FS=", 5, 0, 0, {}},
      {"FS", 5, 0, -1, {}},
      {"", 5, 0, -1, {}},
      {"FS=1,2,3,4", 2, 2, 0, {{1, 1, 1}, {2, 2, 1}}},
      {"FS=1,2,", 5, 2, 0, {{1, 1, 1}, {2, 2, 1}}},
      {"FS=1,-5", 5, 2, 0, {{1, 1, 1}, {0, 5, 1}}},
      // More digits than the field holds: refused, never cut to another number.
      {"FS=123456789", 5, 5, -1, {}},
      {"FS=1-999999999", 5, 5, -1, {}},
      {"FS=1-99999999", 5, 1, 0, {{1, 99999999, 1}}},
      {"FS=a-3", 5, 5, -1, {}},
      {"FS=1-5-0", 5, 1, 0, {{1, 5, 0}}},
      // Each "-" is a range mark: a third one is no range (the step's sign read it as 1-10).
      {"FS=1-10--3", 5, 5, -1, {}},
      {"FS=4,1-10-3-", 5, 5, -1, {}},
  };
  for (const auto& c : cases) {
    std::vector<Range> r(5);
    // The count goes in as the capacity and comes back as the number of entries. Status starts at
    // 99, which no case expects, so a call that fails to set it is noticed.
    int n = c.capacity, status = 99;
    ITEM_RANGES(Item(c.item).raw(), n, r, status);
    EXPECT_EQ(status, c.status) << c.item;
    EXPECT_EQ(n, c.count) << c.item;
    // Just the listed entries are compared; for a refused item the status and the count are the
    // whole check.
    for (std::size_t i = 0; i < c.ranges.size(); ++i) EXPECT_EQ(r[i], c.ranges[i]) << c.item << " #" << i;
  }
}

// Thirteen-digit numbers do not fit 32 bits, hence the Range8 entries. Unlike ITEM_RANGES, this
// reader refuses ID=-3, with status -1 and a count of 0.
TEST(ItemRanges8, ReadsSixteenDigitNumbersAndNoNegativeSingleValue) {
  std::vector<Range8> r(3);
  int n = 3, status = 0;
  ITEM_RANGES8(Item("ID=1234567890123-1234567890125").raw(), n, r, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(r[0], (Range8{1234567890123LL, 1234567890125LL, 1}));
  // The first call overwrote the capacity with its count, so it must be set again before the next
  // call.
  n = 3;
  ITEM_RANGES8(Item("ID=-3").raw(), n, r, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(n, 0);
}

// RANGE_FIND answers -1 for a number that is covered and 0 for one that is not. The range 1-10-3
// covers 1, 4, 7 and 10: 8 falls between two steps, and 13 would be on a step but lies past the
// end.
TEST(Ranges, FindCountClamp) {
  const std::vector<Range> r = {{1, 10, 3}};
  EXPECT_EQ(RANGE_FIND(7, r), -1);
  EXPECT_EQ(RANGE_FIND(8, r), 0);
  EXPECT_EQ(RANGE_FIND(10, r), -1);
  EXPECT_EQ(RANGE_FIND(13, r), 0);
  const std::vector<Range> down = {{10, 1, -1}};
  EXPECT_EQ(RANGE_FIND(4, down), -1);
  EXPECT_EQ(RANGE_FIND(11, down), 0);
  const std::vector<Range> two = {{1, 10, 3}, {5, 5, 1}};
  // The counts of the entries are added: 1-10-3 has four numbers and 5-5 has one, which makes 5.
  EXPECT_EQ(RANGE_COUNT(two), 5);
  // A step of 0 steps by one towards "to": 1-5-0 covers 1..5.
  const std::vector<Range> zero = {{1, 5, 0}};
  EXPECT_EQ(RANGE_COUNT(zero), 5);
  EXPECT_EQ(RANGE_FIND(3, zero), -1);
  // An entry that runs away from its end covers nothing.
  EXPECT_EQ(RANGE_FIND(5, std::vector<Range>{{5, 1, 1}}), 0);

  // The first two fields are the limits, the next two the wanted range, and the rest what
  // RANGE_CLAMP must leave and return.
  struct C { int lo, hi, from, to, want_from, want_to, flag; };
  // The start is raised to the lower limit and the end lowered to the upper one, and the flag is
  // -1 when the start then lies beyond the end. For 12 to 15 within 1 to 10 the start stays 12 and
  // the end becomes 10, so nothing remains. The changed values are left in place even then.
  const std::vector<C> cases = {
      {1, 10, 0, 0, 1, 10, 0},    // 0 means from the first / to the last
      {1, 10, 3, 5, 3, 5, 0},
      {1, 10, -2, 20, 1, 10, 0},
      {1, 10, 12, 15, 12, 10, -1},
      {5, 10, 1, 3, 5, 3, -1},
      {5, 4, 0, 0, 5, 4, -1},
  };
  for (const auto& c : cases) {
    int from = c.from, to = c.to;
    EXPECT_EQ(RANGE_CLAMP(c.lo, c.hi, from, to), c.flag) << c.from << " " << c.to;
    EXPECT_EQ(from, c.want_from);
    EXPECT_EQ(to, c.want_to);
  }
}

TEST(ItemReal, ReadsOneReal) {
  struct C { std::string item; bool positive; float value; int status; std::string after; };
  // The first comma is taken as a decimal point and rewritten in the item, so E=1,5,2 becomes
  // E=1.5,2 and reads as 1.5. Exponents may use E, D or a bare sign: 2.5-3 is 0.0025. The positive
  // reader refuses -2 with status -1 and the value 0. An empty item is no error, but E or E=
  // without a number is. An empty last field means the item's text is not compared.
  const std::vector<C> cases = {
      {"E=30,5", true, 30.5f, 0, "E=30.5"},
      {"E=-2", true, 0.0f, -1, "E=-2"},
      {"E=-2", false, -2.0f, 0, "E=-2"},
      {"E=1,5,2", true, 1.5f, 0, "E=1.5,2"},
      {"E=2.5E3", true, 2500.0f, 0, ""},
      {"E=2.5D-1", false, 0.25f, 0, ""},
      {"E=2.5-3", true, 0.0025f, 0, ""},
      {"E=7", true, 7.0f, 0, ""},
      {"E=", true, 0.0f, -1, ""},
      {"E", true, 0.0f, -1, ""},
      {"", true, 0.0f, 0, ""},
      {"E=abc", true, 0.0f, -READ_ERROR_NUMBER, ""},
      {"E=abc", false, 0.0f, -READ_ERROR_NUMBER, ""},
      {"E=1.5.5", false, 0.0f, -READ_ERROR_NUMBER, ""},
  };
  for (const auto& c : cases) {
    // The item needs a name of its own because the call may change its text, which is looked at
    // afterwards.
    Item it(c.item);
    float v = 99.0f;
    int status = 99;
    if (c.positive) ITEM_REALP(it, v, status);
    else ITEM_REAL(it, v, status);
    EXPECT_EQ(status, c.status) << c.item;
    EXPECT_FLOAT_EQ(v, c.value) << c.item;
    if (!c.after.empty()) { EXPECT_EQ(it.view(), c.after); }
  }
}

TEST(ItemReals, ReadsRealLists) {
  struct C { std::string item; int capacity; int count; int status; std::vector<float> values; };
  // An empty entry between or before commas is an error, -2, with the count left at the capacity.
  // After a trailing comma it is read as 0 if there is room: V=1,2, gives three values at capacity
  // 3 and two at capacity 2. An item without "=" gives no values and status 0, where ITEM_RANGES
  // reports -1.
  const std::vector<C> cases = {
      {"V=1/2/3", 5, 3, 0, {1, 2, 3}},
      {"V=1.5,-2,3E1", 5, 3, 0, {1.5f, -2, 30}},
      {"V=1,,2", 5, 5, -2, {}},
      {"V=,1", 5, 5, -2, {}},
      {"V=1,2,", 3, 3, 0, {1, 2, 0}},
      {"V=1,2,", 2, 2, 0, {1, 2}},
      {"V=1,x", 5, 5, -2, {}},
      {"V=", 5, 0, 0, {}},
      {"V", 5, 0, 0, {}},
      {"V=4", 5, 1, 0, {4}},
  };
  for (const auto& c : cases) {
    // The values start at 9, so the 0 expected after a trailing comma must really have been
    // written.
    std::vector<float> v(5, 9.0f);
    int n = c.capacity, status = 99;
    ITEM_REALS(Item(c.item).raw(), n, v, status);
    EXPECT_EQ(status, c.status) << c.item;
    EXPECT_EQ(n, c.count) << c.item;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(v[i], c.values[i]) << c.item;
  }
}

// A list cut at the caller's capacity or at column 80 keeps the entries read and says what
// it left, counted as a warning; a list read whole says nothing.
TEST(ItemLists, WhatIsLeftIsNamedInAWarning) {
  ktr_test::WorkDir wd;
  // "V=" and nineteen times four characters make 78 columns, so "2" is in column 79 and the comma
  // in column 80. That comma opens one more entry, read as 0, which is why 21 values are expected:
  // nineteen, the 2 and the 0.
  std::string col80 = "V=";  // nineteen 1.5, then "2,3" with the "3" in column 81
  for (int i = 0; i < 19; ++i) col80 += "1.5,";
  col80 += "2,3";
  // "FS=10" takes five columns and each further number three, so 11 to 35 add 75 and end exactly
  // at column 80. The entries 10 to 35 are 26, and ",36" is what remains.
  std::string fs80 = "FS=10";  // 10 to 36: "35" ends in column 80
  for (int i = 11; i <= 36; ++i) fs80 += "," + std::to_string(i);
  struct C { std::string item; bool reals; int capacity; int count; std::vector<std::string> lines; };
  // ID=-5,7 is cut after one entry although five would fit, since a leading sign makes the item a
  // single entry. A trailing comma at full capacity leaves nothing unread and gives no warning.
  const std::vector<C> cases = {
      {"FS=1,2,3", false, 1, 1,
       {" ***WARNING : this item is cut after its entry No.   1, the rest of the list is ignored:", "FS=1,2,3",
        " ignored: 2,3"}},
      {"FS=1-4/7/9", false, 2, 2,
       {" ***WARNING : this item is cut after its entry No.   2, the rest of the list is ignored:", "FS=1-4/7/9",
        " ignored: 9"}},
      {"V=1.5,2,3", true, 2, 2,
       {" ***WARNING : this item is cut after its entry No.   2, the rest of the list is ignored:", "V=1.5,2,3",
        " ignored: 3"}},
      {col80, true, 40, 21,
       {" ***WARNING : this item is read up to column 80, the rest is ignored:", col80, " ignored: 3"}},
      {fs80, false, 40, 26,
       {" ***WARNING : this item is read up to column 80, the rest is ignored:", fs80, " ignored: ,36"}},
      {"ID=-5,7", false, 5, 1,
       {" ***WARNING : this item is cut after its entry No.   1, the rest of the list is ignored:", "ID=-5,7",
        " ignored: 7"}},
      // Read whole: no word.
      {"FS=1,2", false, 2, 2, {}},
      {"V=1,2,", true, 2, 2, {}},
      {"FS=1,2,", false, 2, 2, {}},
      {"ID=-5", false, 5, 1, {}},
  };
  for (const auto& c : cases) {
    // The warning counter belongs to the whole run, so the difference is checked and not the
    // total.
    const int before = run_info().warnings;
    int n = c.capacity, status = 99;
    auto out = ktr_test::capture_listing([&] {
      if (c.reals) {
        std::vector<float> v(40);
        ITEM_REALS(Item(c.item).raw(), n, v, status);
      } else {
        std::vector<Range> r(40);
        ITEM_RANGES(Item(c.item).raw(), n, r, status);
      }
    });
    EXPECT_EQ(status, 0) << c.item;
    EXPECT_EQ(n, c.count) << c.item;
    std::vector<std::string> want;
    // The warning is printed after an empty line; without a warning the listing must stay entirely
    // empty.
    if (!c.lines.empty()) want.push_back("");
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(out.lines, want) << c.item;
    EXPECT_EQ(run_info().warnings - before, c.lines.empty() ? 0 : 1) << c.item;
  }
  // ID=-5 is still the one entry (-5, 0, 1).
  std::vector<Range> r(5);
  int n = 5, status = 0;
  ITEM_RANGES(Item("ID=-5").raw(), n, r, status);
  EXPECT_EQ(r[0], (Range{-5, 0, 1}));
}

TEST(ItemWords, ReadsWordLists) {
  struct C { std::string item; int status; std::vector<std::string> words; };
  // Words are turned to upper case and cut to five characters, so abcdefg becomes ABCDE. An empty
  // word in the middle keeps its place, while a trailing comma adds none. Without "=" the whole
  // item is the list, but an empty list is an error.
  const std::vector<C> cases = {
      {"LS=uls,als", 0, {"ULS", "ALS"}},
      {"LS=", -1, {}},
      {"", -1, {}},
      {"LS=a,,b", 0, {"A", "", "B"}},
      {"LS=abcdefg,x,", 0, {"ABCDE", "X"}},
      {"uls,sls", 0, {"ULS", "SLS"}},
  };
  for (const auto& c : cases) {
    Item it(c.item);
    int count = -1, status = 99;
    std::vector<Word5> words;
    ITEM_WORDS(it, count, words, status);
    EXPECT_EQ(status, c.status) << c.item;
    std::vector<std::string> got;
    for (const auto& w : words) got.emplace_back(w.view());
    EXPECT_EQ(got, c.words) << c.item;
    EXPECT_EQ(count, static_cast<int>(c.words.size()));
    // ITEM_WORDS works in the item itself and puts blanks where the commas were, so a caller
    // cannot read the same list from it again.
    if (c.status == 0) { EXPECT_EQ(it.view().find(','), std::string_view::npos) << "commas blanked"; }
  }
}

TEST(TextTools, StripQuotesAndSqueezeBlanks) {
  EXPECT_EQ(STRIP_QUOTES("NF=\"my file.OLC\""), "NF=my file.OLC");
  // The form with a target fills the rest of the field with blanks, so no old text remains behind
  // a shorter one.
  Text<10> target;
  STRIP_QUOTES("\"abc\"   ", target.span());
  EXPECT_EQ(target.raw(), "abc       ");

  // Blanks after "=" and "-" are removed, but those before them stay: "1 - 3" becomes "1 -3". The
  // field keeps its width.
  Text<20> t("FS= 1 - 3");
  SQUEEZE_BLANKS(20, t.span());
  EXPECT_EQ(t.raw(), "FS=1 -3             ");
  Text<12> u("A  = B");
  SQUEEZE_BLANKS(12, u.span());
  EXPECT_EQ(u.view(), "A  =B");
}

TEST(NumberFields, WidthBlanksAndComma) {
  long long v = 0;
  // More digits than the field holds do not read: cut, they would be another number.
  EXPECT_FALSE(read_int_field("123456789", 8, v));
  // Past the width of 8 only blanks are accepted, so the "8" in column 9 makes the next text fail.
  // Within the width, blanks between digits are skipped, a blank field reads as 0, and a comma
  // ends the number.
  EXPECT_TRUE(read_int_field("12345678   ", 8, v));
  EXPECT_EQ(v, 12345678);
  EXPECT_FALSE(read_int_field("1234567 8", 8, v));
  EXPECT_TRUE(read_int_field("  ", 8, v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(read_int_field("1 2", 8, v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(read_int_field("-7,5", 8, v));
  EXPECT_EQ(v, -7);
  EXPECT_FALSE(read_int_field("1.5", 8, v));
  EXPECT_FALSE(read_int_field("-", 8, v));
  float f = 0;
  // A value too small for a float reads as 0, while one too large is refused.
  EXPECT_TRUE(read_real_field("1E-50", 16, f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_FALSE(read_real_field("1E50", 16, f));
  EXPECT_TRUE(read_real_field("0.1", 16, f));
  EXPECT_EQ(f, 0.1f);
  // Beyond the double range as well: refused like 1E50, tiny ones read as zero.
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"1e999", false}, {"-1e999", false}, {"1D400", false}, {"0.001E+311", false},
               {"1e39", false},  {"1e-999", true},  {"-1D-400", true}, {"0.0E999", true},
               {"1000E-330", true}};
  for (const Case& c : cases) {
    // Starting from 1 shows that the accepted cases really store their zero.
    f = 1.0f;
    EXPECT_EQ(read_real_field(c.text, 16, f), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(f, 0.0f) << c.text;
    }
  }
}

}  // namespace

namespace {
// A field is blank when every character is a blank, wherever the first other one stands.
TEST(TextField, BlankOnlyWhenEveryCharacterIsABlank) {
  const struct {
    const char* text;
    bool blank;
  } cases[] = {{"", true}, {"   ", true}, {"a", false}, {" a", false}, {"a   ", false}, {"       x", false}};
  for (const auto& c : cases) {
    Text<8> t(c.text);
    EXPECT_EQ(t.is_blank(), c.blank) << '"' << c.text << '"';
  }
  Text<1> one;
  EXPECT_TRUE(one.is_blank());
  one = "z";
  EXPECT_FALSE(one.is_blank());
  // Writing to the characters directly must show at once in is_blank, so the answer cannot be kept
  // from the assignment. A tab in the last place is not a blank.
  Text<8> t("x");
  t.c[0] = ' ';
  EXPECT_TRUE(t.is_blank());
  t.c[7] = '\t';
  EXPECT_FALSE(t.is_blank());
}
}  // namespace

// The shared reader pieces: how each way of matching the control items answers an item, and
// the location and ID items.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "program/materials/reader_util.h"
#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/items.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

using matread::HelpMatch;
using matread::IniMatch;
using matread::PriMatch;

constexpr std::array<std::string_view, 2> kText = {" help line 1", " help line 2"};

Item item(std::string_view s) {
  Item it;
  it.assign(s);
  UPCASE_KEY(0, it);
  return it;
}

// What control_item did with one item: "ini", "pri1", "pri2", "help", "templ" or "" (not a
// control item).
std::string answer(std::string_view text, int k, IniMatch ini, HelpMatch help, PriMatch pri) {
  const matread::ControlItems c{ini, help, pri, " TEMPLATE LINE", kText};
  std::string what;
  bool control = false;
  ktr_test::WorkDir dir;
  ktr_test::Captured out = ktr_test::capture_listing([&] {
    control = matread::control_item(item(text), k, c, [&] { what = "ini"; },
                                    [&](int level) { what = "pri" + std::to_string(level); });
  });
  EXPECT_EQ(out.status, -1);
  if (!control) {
    EXPECT_TRUE(what.empty() && out.lines.empty()) << "acted on an item it did not take";
    return "";
  }
  for (const std::string& l : out.lines) {
    if (l == " TEMPLATE LINE") return "templ";
    if (l == " help line 1") return "help";
  }
  return what;
}

TEST(ControlItems, EachStatementsWayOfMatching) {
  struct Case {
    std::string_view item;
    int k;
    IniMatch ini;
    HelpMatch help;
    PriMatch pri;
    std::string want;
  };
  const Case cases[] = {
      // "INI" as the first item only (CMPNS, CMPEC, LAREA): later it is an ordinary item.
      {"INI", 2, IniMatch::first_exact, HelpMatch::exact, PriMatch::with_tab, "ini"},
      {"INI", 3, IniMatch::first_exact, HelpMatch::exact, PriMatch::with_tab, ""},
      {"INIT", 2, IniMatch::first_exact, HelpMatch::exact, PriMatch::with_tab, ""},
      // exactly, anywhere (the rebar statements)
      {"INI", 4, IniMatch::exact, HelpMatch::prefix, PriMatch::prefix, "ini"},
      {"INIT", 2, IniMatch::exact, HelpMatch::prefix, PriMatch::prefix, ""},
      // as a prefix, anywhere
      {"INITIAL", 5, IniMatch::prefix, HelpMatch::exact, PriMatch::none, "ini"},
      // help exactly or as prefixes; "??" is never taken for "?"
      {"?", 2, IniMatch::prefix, HelpMatch::exact, PriMatch::none, "templ"},
      {"??", 2, IniMatch::prefix, HelpMatch::exact, PriMatch::none, "help"},
      {"?X", 2, IniMatch::prefix, HelpMatch::exact, PriMatch::none, ""},
      {"?X", 2, IniMatch::prefix, HelpMatch::prefix, PriMatch::none, "templ"},
      {"???", 2, IniMatch::prefix, HelpMatch::prefix, PriMatch::none, "help"},
      // PRI= alone, with PRI=TAB, as a prefix, or not at all
      {"PRI=", 2, IniMatch::exact, HelpMatch::exact, PriMatch::plain, "pri1"},
      {"PRI=TAB", 2, IniMatch::exact, HelpMatch::exact, PriMatch::plain, ""},
      {"PRI=TAB", 2, IniMatch::exact, HelpMatch::exact, PriMatch::with_tab, "pri2"},
      {"PRI=", 2, IniMatch::exact, HelpMatch::exact, PriMatch::with_tab, "pri1"},
      {"PRINT", 2, IniMatch::exact, HelpMatch::exact, PriMatch::prefix, "pri1"},
      {"PRI=TAB", 2, IniMatch::exact, HelpMatch::exact, PriMatch::prefix, "pri1"},
      {"PRI=", 2, IniMatch::exact, HelpMatch::exact, PriMatch::none, ""},
      {"ID=1", 2, IniMatch::prefix, HelpMatch::prefix, PriMatch::prefix, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " k=" + std::to_string(c.k));
    EXPECT_EQ(answer(c.item, c.k, c.ini, c.help, c.pri), c.want);
  }
}

struct Rec : WordRecord<8> {
  enum Word : int { ID = 0, LA = 1, PA = 2, FS = 4, HS = 6 };
  static Rec defaults() { return Rec(); }
};

TEST(LocationItems, ReadIntoTheirWords) {
  const matread::LocationWords w{Rec::LA, Rec::PA, Rec::FS, Rec::HS};
  const matread::LocationWords no_la{-1, Rec::PA, Rec::FS, Rec::HS};
  int bad = 0;
  auto stop = [&](const Item&) { ++bad; };
  Rec r;
  EXPECT_TRUE(matread::location_item(item("LA=7"), r, w, stop));
  EXPECT_TRUE(matread::location_item(item("PA=Wall-A"), r, w, stop));
  EXPECT_TRUE(matread::location_item(item("FS=3-9"), r, w, stop));
  EXPECT_TRUE(matread::location_item(item("HS=2"), r, w, stop));
  EXPECT_EQ(r.word_i(Rec::LA), 7);
  EXPECT_EQ(r.text(Rec::PA, 8), "Wall-A  ");  // values keep their case
  EXPECT_EQ(r.word_i(Rec::FS), 3);
  EXPECT_EQ(r.word_i(Rec::FS + 1), 9);
  EXPECT_EQ(r.word_i(Rec::HS), 2);
  EXPECT_EQ(r.word_i(Rec::HS + 1), 2);
  EXPECT_EQ(bad, 0);
  // A statement without LA= leaves it to its own items; other keys are not location items.
  EXPECT_FALSE(matread::location_item(item("LA=7"), r, no_la, stop));
  EXPECT_FALSE(matread::location_item(item("FCN=30"), r, w, stop));
  EXPECT_TRUE(matread::location_item(item("FS=X"), r, w, stop));
  EXPECT_EQ(bad, 1);
}

// A range of sections given from high to low names the same sections as from low to high, in
// the location items of the word-record sets and in the areas of the other set statements.
TEST(LocationItems, RangesFromHighToLowNameTheirSections) {
  const matread::LocationWords w{-1, Rec::PA, Rec::FS, Rec::HS};
  auto stop = [](const Item&) { FAIL(); };
  const struct {
    const char* item;
    int from, to;
  } cases[] = {
      {"FS=6-1", 1, 6}, {"HS=4-1", 1, 4}, {"FS=1-6", 1, 6}, {"FS=5", 5, 5}, {"HS=9-9", 9, 9},
      {"FS=12-10", 10, 12},
      {"FS=5-0", 5, 0},  // a last number of 0 stays (a plot selection reads it as the last)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Rec r;
    ASSERT_TRUE(matread::location_item(item(c.item), r, w, stop));
    const int k = c.item[0] == 'F' ? Rec::FS : Rec::HS;
    EXPECT_EQ(r.word_i(k), c.from);
    EXPECT_EQ(r.word_i(k + 1), c.to);
    reader::Area a;
    EXPECT_TRUE(reader::area_item(item(c.item), a, stop));
    const std::int32_t* pair = c.item[0] == 'F' ? a.fs : a.hs;
    EXPECT_EQ(pair[0], c.from);
    EXPECT_EQ(pair[1], c.to);
  }
  // The area of FS=6-1 HS=4-1 holds F 1..6 and H 1..4 of its part.
  reader::Area a;
  EXPECT_TRUE(reader::area_item(item("FS=6-1"), a, stop));
  EXPECT_TRUE(reader::area_item(item("HS=4-1"), a, stop));
  EXPECT_TRUE(a.contains("", 1, 4));
  EXPECT_TRUE(a.contains("", 6, 1));
  EXPECT_FALSE(a.contains("", 7, 1));
  EXPECT_FALSE(a.contains("", 3, 5));
}

TEST(IdItems, ContinueTheLastSetOrAmendAStoredOne) {
  SetTable<Rec> t("TEST_DMA");
  auto stop = [](const Item&) { FAIL(); };
  Rec a;
  a.set_i(Rec::ID, 4);
  a.set_i(Rec::LA, 40);
  t.append(a, 4);
  Rec b;
  b.set_i(Rec::ID, 5);
  b.set_i(Rec::LA, 50);
  t.append(b, 4);

  // Only the last stored set continues.
  Rec work;
  EXPECT_TRUE(matread::id_item(item("ID=5"), t, work, Rec::ID, stop));
  EXPECT_EQ(work.word_i(Rec::LA), 50);
  work = Rec();
  EXPECT_FALSE(matread::id_item(item("ID=4"), t, work, Rec::ID, stop));
  EXPECT_EQ(work.word_i(Rec::ID), 4);
  EXPECT_EQ(work.word_i(Rec::LA), 0);

  // Any stored set is amended; its position comes back.
  work = Rec();
  EXPECT_EQ(matread::amend_item(item("ID=4"), t, work, Rec::ID, stop), 1);
  EXPECT_EQ(work.word_i(Rec::LA), 40);
  work = Rec();
  EXPECT_EQ(matread::amend_item(item("ID=9"), t, work, Rec::ID, stop), 0);
  EXPECT_EQ(work.word_i(Rec::ID), 9);

  // A stored set without a number is numbered by its position.
  Rec none;
  EXPECT_EQ(matread::store_numbered(t, none, Rec::ID, 4).word_i(Rec::ID), 3);
}

// The shared item loop of the set statements: each way of taking the set number and of
// storing the set, the items it takes itself, and which item it names at fault.
struct LoopRec : WordRecord<12> {
  enum Word : int { ID = 0, LA = 1, PA = 2, FS = 4, HS = 6, A = 8, B = 9, S = 10, OWN = 11 };
  static LoopRec defaults() {
    LoopRec r;
    r.set_f(A, 1.0f);
    return r;
  }
};

// What one run of statements left: "stop at <item>" when an item was refused, else the stored
// sets as "id:A/B/S/OWN" (values as integers), and "+print" once PRI= was given.
std::string run_statements(matread::SetNumber number, matread::SetStore store, bool located,
                           const std::vector<std::vector<std::string>>& statements) {
  static constexpr std::array<std::string_view, 1> kHelpText = {" help"};
  static constexpr matread::WordKey kReals[] = {{"A=", LoopRec::A}, {"B=", LoopRec::B}};
  static constexpr matread::WordKey kStrains[] = {{"S=", LoopRec::S}};
  const matread::SetStatement s{{IniMatch::exact, HelpMatch::exact, PriMatch::plain, " TEMPLATE", kHelpText},
                                "ID=", LoopRec::ID, number, store, 4, 4,
                                located ? matread::LocationWords{LoopRec::LA, LoopRec::PA, LoopRec::FS, LoopRec::HS}
                                        : matread::kNoLocation,
                                kReals, kStrains};
  struct Refused {
    std::string item;
  };
  SetTable<LoopRec> t("TEST_DMA");
  int print = 0;
  std::string out;
  try {
    for (const std::vector<std::string>& words : statements) {
      Items items;
      items.blank_all();
      int n = 1;
      items(1) = "STMT";
      for (const std::string& w : words) items(++n) = w.c_str();
      matread::read_word_set(
          t, print, s, n, items, [](const Item& it) { throw Refused{std::string(it.view())}; },
          [](const Item& it, LoopRec& work) {
            if (!it.starts_with("OWN")) return false;
            work.set_f(LoopRec::OWN, 7.0f);
            return true;
          },
          // The end of the statement sees which real values were given.
          [](LoopRec& work, const matread::GivenWords& given) {
            if (given(LoopRec::B)) work.set_f(LoopRec::OWN, work.word_f(LoopRec::OWN) + 100.0f);
          });
    }
  } catch (const Refused& r) {
    return "stop at " + r.item;
  }
  for (int i = 1; i <= t.count(); ++i) {
    const LoopRec& r = t.set(i);
    if (!out.empty()) out += " ";
    out += std::to_string(r.word_i(LoopRec::ID)) + ":";
    for (int w : {LoopRec::A, LoopRec::B, LoopRec::S, LoopRec::OWN})
      out += (w == LoopRec::A ? "" : "/") + std::to_string(static_cast<int>(r.word_f(w)));
    if (located && r.word_i(LoopRec::FS) != 0) out += "@" + std::to_string(r.word_i(LoopRec::FS));
  }
  if (print != 0) out += "+print";
  return out;
}

TEST(ReadWordSet, NumbersStoresAndRefusals) {
  using N = matread::SetNumber;
  using S = matread::SetStore;
  struct Case {
    N number;
    S store;
    bool located;
    std::vector<std::vector<std::string>> statements;
    std::string want;
  };
  const Case cases[] = {
      // Reals by key, strains stored negative whatever their sign, own items, the given words.
      {N::given, S::as_read, false, {{"ID=3", "A=2", "S=-0.5E1", "OWN"}, {"B=4"}}, "3:2/0/-5/7 0:1/4/0/100"},
      // Numbered: a set without a number gets its position; "first": a number below 2 is 1.
      {N::given, S::numbered, false, {{"A=2"}, {"ID=9"}, {"B=1"}}, "1:2/0/0/0 9:1/0/0/0 3:1/1/0/100"},
      {N::given, S::first, false, {{"ID=0"}, {"ID=5"}}, "1:1/0/0/0 5:1/0/0/0"},
      // The number of the last set continues it as a new set; of an earlier one, a new set.
      {N::continues, S::numbered, false, {{"ID=2", "A=5"}, {"ID=2", "B=6"}, {"ID=4"}},
       "2:5/0/0/0 2:5/6/0/100 4:1/0/0/0"},
      {N::continues, S::numbered, false, {{"ID=1"}, {"ID=2"}, {"ID=1", "A=3"}}, "1:1/0/0/0 2:1/0/0/0 1:3/0/0/0"},
      // Completes: the last set leaves the table and comes back completed.
      {N::completes, S::as_read, false, {{"ID=2", "A=5"}, {"ID=2", "B=6"}}, "2:5/6/0/100"},
      // Amends: any stored set is changed in place; an unknown number is a new set.
      {N::amends, S::first, false, {{"ID=3", "A=5"}, {"ID=4"}, {"ID=3", "B=6"}, {"ID=7"}},
       "3:5/6/0/100 4:1/0/0/0 7:1/0/0/0"},
      // Location items only where the statement has them.
      {N::given, S::as_read, true, {{"ID=1", "FS=3-4", "PA=X"}}, "1:1/0/0/0@3"},
      {N::given, S::as_read, false, {{"ID=1", "FS=3-4"}}, "stop at FS=3-4"},
      // Refused: an unknown key, a real that does not read or is negative, a strain that does
      // not read, a number below 1 where a set may continue.
      {N::given, S::as_read, false, {{"ID=1", "C=2"}}, "stop at C=2"},
      {N::given, S::as_read, false, {{"A=X"}}, "stop at A=X"},
      {N::given, S::as_read, false, {{"A=-1"}}, "stop at A=-1"},
      {N::given, S::as_read, false, {{"S=X"}}, "stop at S=X"},
      {N::continues, S::numbered, false, {{"ID=0"}}, "stop at ID=0"},
      // A control item ends the statement: nothing of it is stored; INI empties the table.
      {N::given, S::as_read, false, {{"ID=1"}, {"ID=2", "A=3", "PRI="}}, "1:1/0/0/0+print"},
      {N::given, S::as_read, false, {{"ID=1"}, {"ID=2", "INI"}, {"ID=3"}}, "3:1/0/0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(run_statements(c.number, c.store, c.located, c.statements), c.want);
  }
}

}  // namespace
}  // namespace ktr

// The shared reader pieces: how each way of matching the control items answers an item, and
// the location and ID items.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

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

}  // namespace
}  // namespace ktr

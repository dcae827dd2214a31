// BASCO: the terms a line stores, and the BAS combination table BASCO_CRE builds and checks.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

#include "platform/edit.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::expect_runs;
using lctest::expect_stops;
using lctest::LcRun;
using lctest::run_lines;

using Basco = LcRun;

// (identity, kind, number, LDFAC, factor, type, step) of every term.
struct T {
  int id, kind, number, ldfac;
  float factor;
  int type, step;
  bool operator==(const T&) const = default;
};
std::vector<T> terms() {
  std::vector<T> v;
  for (const BasTerm& t : basco_terms())
    v.push_back({t.id(), t.kind(), t.number(), t.ldfac(), t.factor(), t.type(), t.step()});
  return v;
}

TEST_F(Basco, TermsOfALine) {
  expect_runs({"BASCO ID=1 LF=1.35 OLC=1-3 LF=1.5 OLC=7"});
  EXPECT_EQ(terms(), (std::vector<T>{{1, 2, 1, 0, 1.35f, 1, 0},
                                    {1, 2, 2, 0, 1.35f, 1, 0},
                                    {1, 2, 3, 0, 1.35f, 1, 0},
                                    {1, 2, 7, 0, 1.5f, 1, 0}}));
  lctest::reset();
  expect_runs({"BASCO ID=2 LDF=4 OLC=1 LF=2.0 ILC=5"});
  EXPECT_EQ(terms(), (std::vector<T>{{2, 2, 1, 4, 0.0f, 1, 0}, {2, 1, 5, 0, 2.0f, 1, 0}}));
  lctest::reset();
  // Ranges with a step, descending ranges, an empty list.
  expect_runs({"BASCO ID=3 OLC=1-10-3 BAS=5-1 ELC= PLC=2"});
  std::vector<int> numbers;
  for (const T& t : terms()) numbers.push_back(t.number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 4, 7, 10, 5, 4, 3, 2, 1, 2}));
  EXPECT_EQ(terms().back().kind, KIND_PLC);
  lctest::reset();
  // Load cases before any ID= in the line are not stored; nothing passes to the next line.
  expect_runs({"BASCO OLC=1 ID=3 OLC=2 TYP=R BLC=4", "BASCO OLC=9", "BASCO ID=4 TYP= ILC=1 TYP=F BLC=2 TYP=I OLC=3"});
  EXPECT_EQ(terms(), (std::vector<T>{{3, 2, 2, 0, 1.0f, 1, 0},
                                    {3, 6, 4, 0, 1.0f, 2, 0},
                                    {4, 1, 1, 0, 1.0f, 1, 0},
                                    {4, 6, 2, 0, 1.0f, 4, 0},
                                    {4, 2, 3, 0, 1.0f, 3, 0}}));
  lctest::reset();
  expect_runs({"BASCO ID=9 RESTART=12 CS=3", "basco id=12345678 olc=1,2,3,4,5,6,7,8,9,10,11"});
  EXPECT_EQ(terms().front(), (T{9, 7, 12, 0, 1.0f, 1, 3}));
  EXPECT_EQ(terms().size(), 11u);  // eleven ranges: the first ten
  EXPECT_EQ(terms().back().number, 10);
  EXPECT_EQ(basco_largest_id(), 12345678);
  // "INI" anywhere empties the list and ignores the rest; the largest identity stays.
  expect_runs({"BASCO ID=5 OLC=1 INI OLC=2"});
  EXPECT_EQ(basco_terms().count(), 0);
  EXPECT_EQ(basco_largest_id(), 12345678);
  // A statement word alone, and an empty OLC= after LF= that nothing follows: the last data.
  expect_runs({"BASCO"});
  expect_stops({{{"BASCO ID=1 LF=2.0 OLC="},
                 {" ***ERROR in BASCO data statement syntax, item : OLC=",
                  "    this item has no meaning as last item, see User's Manual"}}});
  // A step away from the range's end would name no load case: refused like a step of 0.
  expect_stops({{{"BASCO ID=1 OLC=10-1-2 LF=1"}, {" ***ERROR in BASCO data statement syntax, item : OLC=10-1-2"}},
                {{"BASCO ID=1 OLC=1-10--2 LF=1"}, {" ***ERROR in BASCO data statement syntax, item : OLC=1-10--2"}}});
}

// BASCO lines, then BASCO_CRE.
ktr_test::Captured create(const std::vector<std::string>& lines) {
  lctest::reset();
  return ktr_test::capture_listing([&] {
    for (const std::string& l : lines) lctest::statement(l);
    BASCO_CRE();
  });
}

BasRow row(int id) {
  const BasRow* r = BAS_TAB().row(id);
  return r ? *r : BasRow{};
}

TEST_F(Basco, TableRowsAndFlagsThroughNesting) {
  lctest::set_olc_list({{1, 0}, {2, 1}, {5, 0}});
  // BAS 7 = 1.0 x BAS 8; BAS 8 holds an ELC term and a TYP=F term. BAS 2 (a wave OLC) in BAS 3.
  ktr_test::Captured r = ktr_test::capture_listing([] {
    for (const char* l : {"REROV ID=A BAS=7", "INPLC ID=4 N1=1", "BASCO ID=8 ELC=1 TYP=F ILC=4",
                          "BASCO ID=8 OLC=5", "BASCO ID=7 BAS=8", "BASCO ID=2 OLC=2", "BASCO ID=3 LF=2 BAS=2",
                          "BASCO ID=3 TYP=R OLC=1 TYP=I ILC=4", "BASCO ID=4 TYP=R PLC=1", "BASCO ID=6 RESTART=3"})
      lctest::statement(l);
    lctest::statement("TELOC ID=1");
    BASCO_CRE();
  });
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  struct Want {
    int id;
    BasRow row;
  };
  for (const Want& w : {Want{8, {1, 3, 1, 0, 1}}, Want{7, {4, 4, 1, 0, 1}}, Want{2, {5, 5, 0, 1, 0}},
                        Want{3, {6, 8, 0, 1, 0}}, Want{4, {9, 9, 0, 0, 0}}, Want{6, {10, 10, 0, 0, 0}}}) {
    SCOPED_TRACE(w.id);
    const BasRow g = row(w.id);
    EXPECT_EQ(g.first, w.row.first);
    EXPECT_EQ(g.last, w.row.last);
    EXPECT_EQ(g.elc, w.row.elc);
    EXPECT_EQ(g.wave, w.row.wave);
    EXPECT_EQ(g.fsfac, w.row.fsfac);
  }
  // Identities that carry no terms have no row (all five columns 0).
  EXPECT_EQ(BAS_TAB().row(1), nullptr);
  EXPECT_EQ(BAS_TAB().row(5), nullptr);
  EXPECT_EQ(BAS_TAB().size(), 6);
  lctest::statement("TELOC INI");
}

TEST_F(Basco, ConsecutiveLinesOfOneBasAreOneBlock) {
  ktr_test::Captured r = create({"BASCO ID=1 OLC=1", "BASCO ID=1 OLC=1", "BASCO ID=2 BAS=1"});
  EXPECT_EQ(r.status, 1);  // no OLC list: the first OLC term stops, not the blocks
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"***ERROR : OLC referenced in a BASCO statement",
                                           "           OLC are not available !"}))
      << ktr_test::joined(r.lines);
  lctest::set_olc_list({{1, 0}});
  r = ktr_test::capture_listing([] { BASCO_CRE(); });
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(row(1).first, 1);
  EXPECT_EQ(row(1).last, 2);
}

std::string num12(long long v) {
  std::string s;
  plat::put_list_int(s, v);
  return s;
}

TEST_F(Basco, ReferenceErrors) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> olcs;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"BASCO ID=1 ILC=1", "BASCO ID=2 ILC=1", "BASCO ID=1 ILC=2"}, {},
       {"  ***ERROR found for BAS combination :" + num12(1), "     all data for one BAS must be given in one block !"}},
      {{"BASCO ID=1 BAS=9"}, {}, {"  ***ERROR : BAS " + num12(9) + " referenced, is not defined !"}},
      // An identity above the largest one stored is no combination either.
      {{"BASCO ID=3 ILC=1", "BASCO ID=4 BAS=99999999"}, {},
       {"  ***ERROR found for BAS combination No. : " + num12(3),
        "     ILC referenced but not found :        " + num12(1)}},
      {{"INPLC ID=1", "BASCO ID=3 ILC=1", "BASCO ID=4 BAS=99999999"}, {},
       {"  ***ERROR : BAS " + num12(99999999) + " referenced, is not defined !"}},
      {{"INPLC ID=2 N1=1", "BASCO ID=1 ILC=2 ILC=3"}, {},
       {"  ***ERROR found for BAS combination No. : " + num12(1),
        "     ILC referenced but not found :        " + num12(3)}},
      {{"BASCO ID=1 OLC=7"}, {{1, 0}},
       {" ***ERROR found for BAS combination : " + num12(1), "    OLC is referenced but not found : " + num12(7)}},
      {{"BASCO ID=1 OLC=0"}, {{1, 0}},
       {" ***ERROR found for BAS combination : " + num12(1), "    OLC is referenced but not found : " + num12(0)}},
      {{"BASCO ID=1 TYP=R OLC=2"}, {{2, 1}},
       {" ***ERROR found for BAS combination : " + num12(1),
        "    OLC is referenced in a BASCO statement as R-wave or I-wave " + num12(2),
        "    but is defined in analysis as a complex wave"}},
      {{"BASCO ID=1 ELC=1"}, {{1, 0}},
       {" ***ERROR : ELC is referenced in a BASCO statement,but",
        "            ELC is not available, need REROV and LORES data"}},
      {{"REROV ID=A BAS=1", "BASCO ID=1 ELC=1"}, {},
       {" ***ERROR : ELC is referenced in a BASCO statement, but", "            OLC/ELC are not available !"}},
      {{"REROV ID=A BAS=1", "BASCO ID=1 ELC=4"}, {{1, 0}},
       {" ***ERROR found for BAS combination : " + num12(1), "    ELC is referenced but not found : " + num12(4)}},
      {{"REROV ID=A BAS=1", "BASCO ID=1 TYP=I ELC=1"}, {{1, 1}},
       {" ***ERROR found for BAS combination : " + num12(1),
        "    ELC is referenced in a BASCO statement as R-wave or I-wave " + num12(1),
        "    but is defined in analysis as a complex wave"}},
      {{"BASCO ID=1 PLC=5"}, {},
       {"  ***ERROR found for BAS combination : " + num12(1), "     PLC referenced but not found    : " + num12(5)}},
      {{"BRFOR ID=2 BS=1", "BASCO ID=1 BLC=2 BLC=3"}, {},
       {"  ***ERROR found for BAS combination : " + num12(1), "     BLC referenced but not found    : " + num12(3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    lctest::reset();
    lctest::set_olc_list(c.olcs);
    ktr_test::Captured r = ktr_test::capture_listing([&] {
      for (const std::string& l : c.lines) lctest::statement(l);
      BASCO_CRE();
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
}

// The walk of the combinations as the table's description gives it, with every reference
// walked again in full: the independent reference for the rows' flags and the first error.
struct Naive {
  struct Term {
    bool bas;
    int number, type;
  };
  std::map<int, std::vector<Term>> combos;
  std::map<int, std::array<int, 2>> flags;  // wave, fsfac
  std::array<int, 17> path{};
  int depth = 0;
  std::vector<std::string> lines;

  static std::string free(std::string_view t) {
    std::string s;
    plat::put_list_text(s, t);
    return s;
  }
  static std::string free(std::string_view t, int n) {
    std::string s = free(t);
    plat::put_list_int(s, n);
    return s;
  }
  struct Stop {};
  void chain(std::string l2, std::string l3) {
    lines = {"", l2, l3};
    for (int k = 1; k <= depth; ++k) {
      plat::Line l;
      l << plat::A("     BAS") << plat::I(4, path[static_cast<std::size_t>(k)]) << plat::A("  calls BAS")
        << plat::I(4, path[static_cast<std::size_t>(k + 1)]);
      lines.push_back(l.str());
    }
    lines.push_back("");  // the error stop's own line 1
    throw Stop{};
  }
  void check(int b) {
    if (!combos.count(b)) {
      std::string s = free(" ***ERROR : BAS ", b);
      plat::put_list_text(s, " referenced, is not defined !");
      lines = {"", s};
      throw Stop{};
    }
    for (const Term& t : combos[b]) {
      if (!t.bas) {
        if (t.type == 2 || t.type == 3) flags[b][0] = 1;
        if (t.type == 4) flags[b][1] = 1;
        continue;
      }
      for (int k = 1; k <= depth; ++k)
        if (path[static_cast<std::size_t>(k)] == t.number) {
          path[static_cast<std::size_t>(depth + 1)] = t.number;
          chain(free(" ***ERROR found for BAS combination : ", t.number), free("    reference  itself !"));
        }
      if (depth == 15) {
        path[16] = t.number;
        chain(free(" ***ERROR found for BAS combination : ", b), free("    too many levels, max = 15 !"));
      }
      path[static_cast<std::size_t>(++depth)] = t.number;
      check(t.number);
      path[static_cast<std::size_t>(depth--)] = 0;
      for (int k = 1; k <= depth; ++k)
        for (int f = 0; f < 2; ++f)
          flags[path[static_cast<std::size_t>(k)]][static_cast<std::size_t>(f)] |= flags[t.number][static_cast<std::size_t>(f)];
    }
  }
  bool run() {
    try {
      for (const auto& [b, terms] : combos) {
        depth = 1;
        path[1] = b;
        check(b);
      }
      return true;
    } catch (const Stop&) {
      return false;
    }
  }
};

TEST_F(Basco, TableAgainstAFullWalkOfEveryReference) {
  std::mt19937 rng(21);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int errors = 0, depth_errors = 0, cycles = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    Naive naive;
    std::vector<std::string> lines = {"INPLC ID=1"};
    const int n = pick(2, 40);
    for (int id = 1; id <= n; ++id) {
      std::string line = "BASCO ID=" + std::to_string(id);
      std::vector<Naive::Term>& terms = naive.combos[id];
      for (int t = pick(1, 3); t > 0; --t) {
        const int kind = pick(0, 9);
        if (kind < 3) {
          const int type = pick(1, 4);
          line += std::string(" TYP=") + (type == 1 ? "" : type == 2 ? "R" : type == 3 ? "I" : "F") + " ILC=1";
          terms.push_back({false, 1, type});
        } else {
          // Mostly forward references (long chains and shared nested combinations), now and
          // then one backwards (a cycle) or beyond the identities given (not defined).
          const int r = pick(0, 99);
          const int to = r < 2 ? n + 5 : r < 6 ? pick(1, id) : std::min(n, id + pick(1, 3));
          line += " TYP= BAS=" + std::to_string(to);
          terms.push_back({true, to, 1});
        }
      }
      lines.push_back(line);
    }
    const bool ok = naive.run();
    lctest::reset();
    ktr_test::Captured got = ktr_test::capture_listing([&] {
      for (const std::string& l : lines) lctest::statement(l);
      BASCO_CRE();
    });
    ASSERT_EQ(got.status, ok ? -1 : 1) << ktr_test::joined(got.lines);
    if (!ok) {
      ++errors;
      const std::string l3 = naive.lines.size() > 2 ? naive.lines[2] : "";
      depth_errors += l3.find("too many") != std::string::npos;
      cycles += l3.find("itself") != std::string::npos;
      naive.lines.push_back("");
      naive.lines.push_back(" Kestrun execution finished due to found error");
      ASSERT_GE(got.lines.size(), naive.lines.size());
      EXPECT_EQ(std::vector<std::string>(got.lines.begin(), got.lines.begin() + static_cast<std::ptrdiff_t>(naive.lines.size())),
                naive.lines);
      continue;
    }
    for (const auto& [id, f] : naive.flags) {
      EXPECT_EQ(row(id).wave, f[0]) << id;
      EXPECT_EQ(row(id).fsfac, f[1]) << id;
    }
    for (int id = 1; id <= n; ++id) EXPECT_EQ(row(id).elc, 0);
  }
  // The rounds reach every outcome.
  EXPECT_GT(errors, 10);
  EXPECT_GT(depth_errors, 3);
  EXPECT_GT(cycles, 3);
  EXPECT_LT(errors, 290);
}

TEST_F(Basco, CycleAndDepthChains) {
  ktr_test::Captured r = create({"BASCO ID=5 BAS=5"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", "  ***ERROR found for BAS combination : " + num12(5),
                                           "     reference  itself !", "     BAS   5  calls BAS   5", "",
                                           " Kestrun execution finished due to found error"}))
      << ktr_test::joined(r.lines);
  // A chain of 15 combinations is accepted, 16 are not.
  std::vector<std::string> chain;
  for (int id = 1; id <= 15; ++id) chain.push_back("BASCO ID=" + std::to_string(id) + " BAS=" + std::to_string(id + 1));
  chain.push_back("BASCO ID=16 LF=1.0 ILC=1");
  chain.insert(chain.begin(), "INPLC ID=1");
  std::vector<std::string> fifteen(chain.begin() + 2, chain.end());
  fifteen.insert(fifteen.begin(), "INPLC ID=1");
  EXPECT_EQ(create(fifteen).status, -1);
  EXPECT_EQ(row(2).first, 1);
  r = create(chain);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"  ***ERROR found for BAS combination : " + num12(15),
                                           "     too many levels, max = 15 !", "     BAS   1  calls BAS   2",
                                           "     BAS  15  calls BAS  16"}))
      << ktr_test::joined(r.lines);
}

// A restart term that the run will not read stops the run before the design, naming the
// combination, the term and what it needs; one the run reads, or one no design case takes,
// passes.
TEST_F(Basco, RestartTermsTheRunDoesNotRead) {
  struct Case {
    std::vector<std::string> lines;
    bool read;   // the run reads the STEP files (the linear in-house analysis)
    std::vector<std::string> want;   // empty: no stop
  };
  const std::string road = "            RFILE TFI=, NONLI FEA=VAV, NSR=0 (this run has no NONLI statement)";
  const std::vector<Case> cases = {
      // The user's guess: the stored stage alone, designed, without the in-house analysis.
      {{"BASCO ID=1 RESTART=1 CS=3", "DECAS LS=ULS BAS=1"}, false,
       {" ***ERROR : BASCO ID=1 holds the restart term RESTART=1 CS=3, designed by DECAS BAS=1,",
        "            but this run does not read the STEP files: the stored stage would enter", road}},
      // Beside OLC terms, the second of a range of designed combinations.
      {{"BASCO ID=1 OLC=1", "BASCO ID=2 OLC=1 LF=2.0 RESTART=4 CS=2", "DECAS LS=ULS BAS=1-2"}, false,
       {" ***ERROR : BASCO ID=2 holds the restart term RESTART=4 CS=2, designed by DECAS BAS=2,", road}},
      // The same read by the in-house analysis: no stop; nor when no design case takes it.
      {{"BASCO ID=1 OLC=1", "BASCO ID=2 OLC=1 LF=2.0 RESTART=4 CS=2", "DECAS LS=ULS BAS=1-2"}, true, {}},
      {{"BASCO ID=1 OLC=1", "BASCO ID=2 RESTART=4 CS=2", "DECAS LS=ULS BAS=1"}, false, {}},
      // Without CS= the term names no STEP file: nothing reads it on any road.
      {{"BASCO ID=5 RESTART=1", "DECAS LS=SLS BAS=5"}, true,
       {" ***ERROR : BASCO ID=5 holds the restart term RESTART=1 CS=0, designed by DECAS BAS=5,",
        "            but the term names no construction stage: give CS= the stage whose"}},
      // The fatigue cases of a combination take no stored stage on any road.
      {{"BASCO ID=4 RESTART=1 CS=2", "DECAS LS=FLS BAS=4"}, true,
       {" ***ERROR : BASCO ID=4 holds the restart term RESTART=1 CS=2, designed by DECAS LS=FLS BAS=4,",
        "            but the fatigue design cases (LS=FLS) take no stored stage: design the"}},
      // Through a BAS term, two levels down: the stage enters only the holder's own cases.
      {{"BASCO ID=1 RESTART=2 CS=1", "BASCO ID=2 BAS=1", "BASCO ID=3 OLC=1 BAS=2", "DECAS LS=ULS BAS=3"}, true,
       {" ***ERROR : BASCO ID=1 holds the restart term RESTART=2 CS=1, designed by DECAS BAS=3 through BAS=2,",
        "            but a restart term enters only the design cases of the BAS combination",
        "            that holds it: give it in BASCO ID=3 itself (with the linear in-house analysis)"}},
  };
  for (const Case& c : cases) {
    lctest::reset();
    SCOPED_TRACE(c.lines.back() + (c.read ? " (read)" : ""));
    lctest::set_olc_list({{1, 0}});
    ktr_test::Captured r = ktr_test::capture_listing([&] {
      for (const std::string& l : c.lines) lctest::statement(l);
      BASCO_CRE();
      BASCO_RESTART_CHE(c.read, "this run has no NONLI statement");
    });
    if (c.want.empty()) {
      EXPECT_EQ(r.status, -1) << ktr_test::joined(r.lines);
      continue;
    }
    EXPECT_EQ(r.status, 1) << ktr_test::joined(r.lines);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
}

}  // namespace
}  // namespace ktr

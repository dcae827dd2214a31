// The plot data store on a design-case file of its own: what each kind holds and what
// GET_XSEC then reads from the file (a file without design cases keeps the design-section
// data on file and the layers in memory; a list changed since the fill is read from the file).
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/plot_section_read.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/plot_store.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/common/rlay_sec.h"

using namespace ktr;

namespace {

// Sections 1..n with F-section 10 k and one rebar layer of area k mm2 (of two slots); ndc
// design cases whose first word is 100 k + d.
struct DecFile {
  ktr_test::WorkDir wd;
  DecFile(int n, int ndc) {
    dec_reset();
    design_counts().ndc = ndc;
    dec_counters().ndsec = n;
    dec_counters().nrl = 2;
    dec_alloc_case_tables();
    dec_counters().dec_recl = static_cast<int>(dec_section_words());
    EXPECT_EQ(OPEN_DA(DEC_UNIT, "t.DEC", "UNFORMATTED", "NEW", dec_counters().dec_recl), 0);
    for (int k = 1; k <= n; ++k) {
      SECTION_CUR() = SectionCurRecord::initial();
      SECTION_CUR().set_i(SectionCurRecord::kFSection, 10 * k);
      RlaySec& rl = RLAY_SEC();
      rl.rec.assign(2, RlayRec{});
      rl.rec[0].set_f(RlayRec::kArea, static_cast<float>(k) * 1e-6f);
      rl.count = 1;
      for (int d = 0; d < ndc; ++d) dec_tables().dres[static_cast<std::size_t>(d)][0] = static_cast<std::uint32_t>(100 * k + d + 1);
      PUT_DSEC(k, "test");
    }
  }
  ~DecFile() {
    plot_store_clear();
    plat::unit_close(DEC_UNIT);
    plot_section_list() = {};
    dec_reset();
  }
};

void list(std::vector<std::int64_t> entries) {
  plot_section_list().entries = std::move(entries);
  plot_section_list().capacity = 10;
}

TEST(PlotStoreKinds, WhatEachKindHoldsAndWhatIsReadFromTheFile) {
  struct Case {
    int ndc;
    bool dec_in;
    std::int64_t reads_per_load;   // GET_XSEC's own reads of the file
  } cases[] = {{2, true, 0}, {0, false, 1}};
  for (const Case& c : cases) {
    DecFile f(4, c.ndc);
    list({3, 1, 3});   // section 3 visited twice
    std::int64_t before = plot_store_reads().dec;
    auto out = ktr_test::capture_listing([] { plot_store_fill(); }, false);
    EXPECT_EQ(plot_store_reads().dec - before, 3) << c.ndc;
    const PlotStore& s = plot_store();
    EXPECT_EQ(s.dec_in, c.dec_in) << c.ndc;
    EXPECT_TRUE(s.rlay_in);
    EXPECT_FALSE(s.tlay_in || s.fat_in);
    const std::vector<std::string> want = c.dec_in
        ? std::vector<std::string>{"", "DEC-file plot data stored in memory", "", "RLAY-file plot data stored in memory"}
        : std::vector<std::string>{"", "RLAY-file plot data stored in memory"};
    EXPECT_EQ(out.lines, want) << c.ndc;
    for (int pos = 1; pos <= 3; ++pos) {
      const int k = pos == 2 ? 1 : 3;
      SECTION_CUR() = SectionCurRecord::initial();
      RLAY_SEC() = RlaySec{};
      before = plot_store_reads().dec;
      GET_XSEC(pos, "test");
      EXPECT_EQ(plot_store_reads().dec - before, c.reads_per_load) << c.ndc << " " << pos;
      EXPECT_EQ(SECTION_CUR().f_section(), 10 * k);
      ASSERT_EQ(RLAY_SEC().count, 1);
      EXPECT_FLOAT_EQ(RLAY_SEC().rec[0].word_f(RlayRec::kArea), static_cast<float>(k) * 1e-6f);
      for (int d = 0; d < c.ndc; ++d) EXPECT_EQ(dec_tables().dres[static_cast<std::size_t>(d)][0], static_cast<std::uint32_t>(100 * k + d + 1));
    }
    // A list changed since the fill: its sections come from the file.
    list({2});
    before = plot_store_reads().dec;
    GET_XSEC(1, "test");
    EXPECT_EQ(plot_store_reads().dec - before, 1);
    EXPECT_EQ(SECTION_CUR().f_section(), 20);
    EXPECT_FLOAT_EQ(RLAY_SEC().rec[0].word_f(RlayRec::kArea), 2e-6f);
  }
}

// The held blocks a walk takes once: a position answers for the section it was filled for
// alone; with the design-section data on file there are none, and a walk reads every point
// through GET_XSEC. After finish() the last point is loaded in full either way.
TEST(PlotStoreKinds, HeldBlocksAnswerForTheSectionFilledAndTheWalkReadsNoFile) {
  struct Case {
    int ndc;
    bool held;
  } cases[] = {{2, true}, {0, false}};
  for (const Case& c : cases) {
    DecFile f(4, c.ndc);
    list({3, 1, 3, 4});
    ktr_test::capture_listing([] { plot_store_fill(); }, false);
    const PlotStoreSections h = plot_store_sections();
    ASSERT_EQ(h.n, c.held ? 4 : 0) << c.ndc;
    struct Ask {
      std::int64_t ref, index;
      int f;   // the F-section of the block answered, 0: none
    } asks[] = {{1, 3, 30}, {2, 1, 10}, {3, 3, 30}, {4, 4, 40}, {2, 3, 0}, {0, 3, 0}, {5, 3, 0}};
    for (const Ask& a : asks) {
      const std::uint32_t* w = h.at(a.ref, a.index);
      EXPECT_EQ(w != nullptr, c.held && a.f != 0) << c.ndc << " " << a.ref;
      if (w) {
        EXPECT_EQ(SectionWords{w}.f_section(), a.f) << a.ref;
      }
    }
    const std::int64_t before = plot_store_reads().dec;
    SectionWalk walk("test");
    std::vector<int> seen;
    for (std::int64_t ref : {4, 2, 1}) seen.push_back(walk.load(ref).f_section());
    EXPECT_EQ(seen, (std::vector<int>{40, 10, 30})) << c.ndc;
    EXPECT_EQ(plot_store_reads().dec - before, c.held ? 0 : 3) << c.ndc;
    // The fill left section 4 current; the walk leaves its last point, section 3.
    walk.finish();
    EXPECT_EQ(SECTION_CUR().f_section(), 30) << c.ndc;
  }
}

TEST(PlotStoreKinds, EmptyListHoldsNothingAndSaysSo) {
  DecFile f(2, 1);
  list({});
  auto out = ktr_test::capture_listing([] { plot_store_fill(); }, false);
  EXPECT_TRUE(plot_store().dec_in && plot_store().rlay_in);
  EXPECT_EQ(plot_store().n, 0);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"", "DEC-file plot data stored in memory", "", "RLAY-file plot data stored in memory"}));
}

// The fill on one, two and four threads against the plain reads: runs of consecutive sections
// (longer than a transfer, split by a repeat, the last one at the end of the list) and single
// sections between them; the last listed section is left current as a read leaves it.
TEST(PlotStoreFill, ThreadsFillWhatTheReadsGive) {
  DecFile f(600, 2);
  std::vector<std::int64_t> a;
  for (int k = 1; k <= 300; ++k) a.push_back(k);
  a.push_back(5);
  for (int k = 301; k <= 600; ++k) a.push_back(k);
  a.push_back(7);
  std::vector<std::int64_t> b(a.begin(), a.end() - 1);   // a run ends the list
  std::vector<std::int64_t> c = {9, 3, 4};
  for (const auto& entries : {a, b, c}) {
    std::vector<std::uint32_t> want_dec;
    std::vector<DecRlayWords> want_rlay;
    for (int threads : {0, 1, 2, 4}) {
      list(entries);
      plot_store_fill_threads() = threads;
      SECTION_CUR() = SectionCurRecord::initial();
      const std::int64_t before = plot_store_reads().dec;
      auto out = ktr_test::capture_listing([] { plot_store_fill(); }, false);
      plot_store_fill_threads() = -1;
      EXPECT_EQ(out.status, -1);
      EXPECT_EQ(plot_store_reads().dec - before, static_cast<std::int64_t>(entries.size()));
      const PlotStore& s = plot_store();
      ASSERT_TRUE(s.dec_in && s.rlay_in);
      EXPECT_EQ(SECTION_CUR().f_section(), 10 * entries.back()) << threads;
      EXPECT_EQ(RLAY_SEC().count, 1);
      EXPECT_FLOAT_EQ(RLAY_SEC().rec[0].word_f(RlayRec::kArea), static_cast<float>(entries.back()) * 1e-6f);
      // Position k holds section entries[k]: its F-section, its first case word, its layer.
      const std::size_t dw = static_cast<std::size_t>(s.dec_words());
      for (std::size_t k = 0; k < entries.size(); ++k) {
        SectionCurRecord r;
        std::copy(s.dec.begin() + static_cast<std::ptrdiff_t>(k * dw), s.dec.begin() + static_cast<std::ptrdiff_t>(k * dw + SEC_WORDS), r.w.begin());
        ASSERT_EQ(r.f_section(), 10 * entries[k]) << threads << " " << k;
        ASSERT_EQ(s.dec[k * dw + SEC_WORDS], static_cast<std::uint32_t>(100 * entries[k] + 1)) << threads << " " << k;
      }
      std::vector<std::uint32_t> dec(s.dec.begin(), s.dec.end());
      std::vector<DecRlayWords> rlay(s.rlay.begin(), s.rlay.end());
      if (threads == 0) {
        want_dec = dec;
        want_rlay = rlay;
      } else {
        EXPECT_EQ(dec, want_dec) << threads;
        EXPECT_EQ(rlay, want_rlay) << threads;
      }
    }
  }
}

// A run whose transfer fails (the file ends inside it) is read section by section: the stop
// names the first record missing, with or without threads.
TEST(PlotStoreFill, ARunPastTheEndStopsAtItsFirstMissingRecord) {
  std::vector<std::string> want;
  for (int threads : {0, 1, 4}) {
    DecFile f(300, 1);
    dec_counters().ndsec = 400;
    std::vector<std::int64_t> entries;
    for (int k = 1; k <= 10; ++k) entries.push_back(k);
    for (int k = 250; k <= 400; ++k) entries.push_back(k);
    list(entries);
    plot_store_fill_threads() = threads;
    auto out = ktr_test::capture_listing([] { plot_store_fill(); }, false);
    plot_store_fill_threads() = -1;
    EXPECT_NE(out.status, -1) << threads;
    EXPECT_TRUE(ktr_test::in_order(out.lines, {" ***ERROR found in subr. GET_DSEC  REC=    310", "    called from location : DEC_ARR"}))
        << threads << "\n" << ktr_test::joined(out.lines);
    if (threads == 0) want = out.lines;
    else EXPECT_EQ(out.lines, want) << threads;
  }
}

// An AddressSanitizer build: g++ says so with __SANITIZE_ADDRESS__, clang 14 only through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PLOT_STORE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLOT_STORE_TEST_ASAN 1
#endif
#endif

#if !defined(PLOT_STORE_TEST_ASAN)
// In a child process: the fill and a load with the address space limited to what is mapped
// now and a little more; exits 0 when each kind stayed on file and the load read the file.
[[noreturn]] void fill_with_memory_limited() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  rlimit lim{};
  lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8 << 20);
  if (pages == 0 || setrlimit(RLIMIT_AS, &lim) != 0) std::_Exit(2);
  auto out = ktr_test::capture_listing([] { plot_store_fill(); }, false);
  const PlotStore& s = plot_store();
  const std::vector<std::string> want = {"", "DEC-file plot data to be read from DEC-file", "", "RLAY plot data to be read from .DEC-file"};
  if (out.lines != want || s.dec_in || s.rlay_in) std::_Exit(3);
  const std::int64_t before = plot_store_reads().dec;
  GET_XSEC(7, "test");
  if (plot_store_reads().dec - before != 1 || SECTION_CUR().f_section() != 30) std::_Exit(4);
  std::_Exit(0);
}
#endif

// Memory refused for the arrays (the address space limited in a child process): each kind
// says it stays on file and GET_XSEC reads its sections from the file.
TEST(PlotStoreFill, MemoryRefusedLeavesTheKindsOnFile) {
#if defined(PLOT_STORE_TEST_ASAN)
  GTEST_SKIP() << "the sanitizer's shadow memory needs the whole address space";
#else
  // The child runs this test alone in a new process: the free heap that earlier tests leave
  // mapped would let a fill take memory without a new mapping.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DecFile f(4, 1);
  list(std::vector<std::int64_t>(200000, 3));   // far more than the limit below lets through
  EXPECT_EXIT(fill_with_memory_limited(), ::testing::ExitedWithCode(0), "");
#endif
}

std::vector<std::int64_t> first_sections(int n) {
  std::vector<std::int64_t> v;
  for (int k = 1; k <= n; ++k) v.push_back(k);
  return v;
}

// A fill after a fill: the arrays of the first are kept when they have room and no more than
// twice the need, and the budget left after them still holds every later kind; either way the
// kinds held, the notices and the data are those of a fill into an empty store. The budgets:
// the default, and exactly the new needs (no room for a kept array beyond them).
TEST(PlotStoreFill, AFillAfterAFillHoldsWhatAFreshOneHolds) {
  struct Case {
    int first, second;
    bool exact_budget;
    bool kept;   // the design-section array stays where it was
  } cases[] = {{600, 600, false, true}, {600, 400, false, true}, {600, 200, false, false},
               {400, 600, false, false}, {600, 400, true, false}, {600, 600, true, true}};
  const std::int64_t budget = plot_store_budget();
  for (const Case& c : cases) {
    DecFile f(600, 2);
    list(first_sections(c.first));
    ktr_test::capture_listing([] { plot_store_fill(); }, false);
    const std::uint32_t* before = plot_store().dec.data();
    list(first_sections(c.second));
    if (c.exact_budget) {
      const PlotStoreNeed need = plot_store_need(c.second);
      plot_store_budget() = need.dec + need.rlay;
    }
    auto again = ktr_test::capture_listing([] { plot_store_fill(); }, false);
    const PlotStore& s = plot_store();
    // A fresh array has room for the need alone (the pointer alone cannot tell: a new block
    // may come back where the old one was).
    const std::size_t room = static_cast<std::size_t>((c.kept ? c.first : c.second) * s.dec_words());
    EXPECT_EQ(s.dec.capacity(), room) << c.first << " " << c.second;
    if (c.kept) {
      EXPECT_EQ(s.dec.data(), before) << c.first << " " << c.second;
    }
    ASSERT_TRUE(s.dec_in && s.rlay_in) << c.first << " " << c.second;
    ASSERT_EQ(s.dec.size(), static_cast<std::size_t>(c.second * s.dec_words()));
    ASSERT_EQ(s.rlay.size(), static_cast<std::size_t>(2 * c.second));
    const std::size_t dw = static_cast<std::size_t>(s.dec_words());
    for (int k = 0; k < c.second; ++k) {
      SectionCurRecord r;
      std::copy(s.dec.begin() + static_cast<std::ptrdiff_t>(k * dw), s.dec.begin() + static_cast<std::ptrdiff_t>(k * dw + SEC_WORDS), r.w.begin());
      ASSERT_EQ(r.f_section(), 10 * (k + 1)) << k;
    }
    const std::vector<std::uint32_t> dec(s.dec.begin(), s.dec.end());
    const std::vector<DecRlayWords> rlay(s.rlay.begin(), s.rlay.end());
    plot_store_clear();
    auto fresh = ktr_test::capture_listing([] { plot_store_fill(); }, false);
    EXPECT_EQ(again.lines, fresh.lines) << c.first << " " << c.second;
    ASSERT_TRUE(plot_store().dec_in && plot_store().rlay_in);
    EXPECT_TRUE(std::equal(dec.begin(), dec.end(), plot_store().dec.begin(), plot_store().dec.end())) << c.first << " " << c.second;
    EXPECT_TRUE(std::equal(rlay.begin(), rlay.end(), plot_store().rlay.begin(), plot_store().rlay.end())) << c.first << " " << c.second;
    plot_store_budget() = budget;
  }
}

}  // namespace

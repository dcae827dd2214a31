// The result walk over a part's section points on the plot file's helpers: each point read
// and stored at its position whichever thread makes it, the run's records left as the serial
// walk leaves them, and a point that stops or puts a line taken again by the serial walk, so
// that the listing is the serial run's.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "platform/units.h"
#include "program/common/rlay_sec.h"
#include "program/common/section_cur.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_section_read.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/plot_store.h"
#include "program/plotfiles/plot_points.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"
#include "program/run/messages.h"

using namespace ktr;

namespace {

constexpr int kSections = 300;

// Sections 1 .. n with F-section 10 k and two design cases whose first word is 100 k + d, in
// the plot data store as the list 1 .. n; a plot file and a frame of one part whose points
// are the list's positions in order.
struct Walk {
  ktr_test::WorkDir wd;
  Vqplf plot;
  std::unique_ptr<PlotFile> file;
  std::unique_ptr<PlotFrame> fr;
  Walk() {
    dec_reset();
    design_counts().ndc = 2;
    dec_counters().ndsec = kSections;
    dec_alloc_case_tables();
    dec_counters().dec_recl = static_cast<int>(dec_section_words());
    EXPECT_EQ(OPEN_DA(DEC_UNIT, "t.DEC", "UNFORMATTED", "NEW", dec_counters().dec_recl), 0);
    std::vector<std::int64_t> entries;
    // Sections without layers, whatever an earlier test left in the layer records.
    RLAY_SEC() = RlaySec{};
    TLAY_SEC() = TlaySec{};
    for (int k = 1; k <= kSections; ++k) {
      SECTION_CUR() = SectionCurRecord::initial();
      SECTION_CUR().set_i(SectionCurRecord::kFSection, 10 * k);
      for (int d = 0; d < 2; ++d) dec_tables().dres[static_cast<std::size_t>(d)][0] = static_cast<std::uint32_t>(100 * k + d + 1);
      PUT_DSEC(k, "test");
      entries.push_back(k);
    }
    plot_section_list().entries = entries;
    plot_section_list().capacity = kSections;
    const auto filled = ktr_test::capture_listing([] { plot_store_fill(); }, false);
    EXPECT_EQ(filled.status, -1);
    EXPECT_TRUE(plot_store().dec_in);
    SECTION_CUR() = SectionCurRecord::initial();
    plot.file = "walk";
    plot.binary = 1;
    VqPart part;
    part.name = "slab";
    // Four points an element, as a shell's.
    for (int e = 0; e < kSections / 4; ++e) {
      VqElem el;
      for (int k = 1; k <= 4; ++k) el.refs.push_back(4 * e + k);
      part.elems.push_back(el);
    }
    part.npoints = kSections;
    plot.parts.push_back(part);
    file = std::make_unique<PlotFile>(plot, false);
    fr = std::make_unique<PlotFrame>(PlotFrame{*file, plot, {}, 1, 1, 100, false, 0.0, {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}});
  }
  ~Walk() {
    fr.reset();
    file.reset();
    plot_store_clear();
    plat::unit_close(DEC_UNIT);
    plot_section_list() = {};
    plot_error_context() = {};
    dec_reset();
  }
};

// What a walk stored: per point its F-section and its second case's first word, and the
// threads that made them.
struct Made {
  std::vector<int> f = std::vector<int>(kSections, 0);
  std::vector<std::uint32_t> word = std::vector<std::uint32_t>(kSections, 0);
  std::mutex m;
  std::condition_variable helper_made;
  std::set<std::thread::id> threads;
  std::atomic<int> resets{0};
};

// run_thread: the thread that walks; given, a point it keeps first waits (5 s at most) until a
// helper has made one, so that on a busy machine the run's thread cannot take every run of
// points before a helper wakes.
PlotPoint reader(Made& out, std::int64_t stop_at = 0, std::int64_t line_at = 0,
                 std::thread::id run_thread = std::thread::id{}) {
  return [&out, stop_at, line_at, run_thread](std::size_t j, std::int64_t ref, bool keep) {
    GET_XSEC(ref, "walk test");
    if (ref == stop_at) stop_with_lines({" ***ERROR : point " + std::to_string(ref) + " stops"});
    if (!keep) return;
    if (ref == line_at) print_text({" a line of point " + std::to_string(ref)});
    const std::thread::id me = std::this_thread::get_id();
    if (run_thread != std::thread::id{} && me == run_thread) {
      std::unique_lock<std::mutex> lock(out.m);
      out.helper_made.wait_for(lock, std::chrono::seconds(5), [&] {
        return std::any_of(out.threads.begin(), out.threads.end(), [&](std::thread::id t) { return t != run_thread; });
      });
    }
    out.f[j] = SECTION_CUR().f_section();
    out.word[j] = dec_tables().dres[1][0];
    {
      const std::lock_guard<std::mutex> lock(out.m);
      out.threads.insert(me);
    }
    out.helper_made.notify_all();
  };
}

TEST(PlotPointWalk, PointsMadeOnTheHelpersAreStoredAtTheirPositions) {
  Walk w;
  if (w.file->helpers() == 0) GTEST_SKIP() << "one design thread: the walk stays on this thread";
  Made out;
  const auto c = ktr_test::capture_listing([&] { spread_points(*w.fr, 1, reader(out, 0, 0, std::this_thread::get_id()), [&] { ++out.resets; }); }, false);
  ASSERT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  for (int k = 1; k <= kSections; ++k) {
    ASSERT_EQ(out.f[static_cast<std::size_t>(k - 1)], 10 * k) << k;
    ASSERT_EQ(out.word[static_cast<std::size_t>(k - 1)], static_cast<std::uint32_t>(100 * k + 2)) << k;
  }
  EXPECT_GT(out.threads.size(), 1u) << "some points made on a helper";
  EXPECT_EQ(out.resets, 0);
  // The run's records as the serial walk leaves them: those of the last point.
  EXPECT_EQ(SECTION_CUR().f_section(), 10 * kSections);
  EXPECT_EQ(dec_tables().dres[0][0], static_cast<std::uint32_t>(100 * kSections + 1));
}

// A point that stops on a helper stops the run as the serial walk does: the points before it
// made, its own lines, nothing after it; a point that puts a line puts it once, in its turn,
// and the values are all there.
TEST(PlotPointWalk, AStopOrALineOnAHelperComesOutAsTheSerialWalksOwn) {
  Walk w;
  if (w.file->helpers() == 0) GTEST_SKIP() << "one design thread: the walk stays on this thread";
  {
    Made out;
    const auto c = ktr_test::capture_listing([&] { spread_points(*w.fr, 1, reader(out, 150), [&] { ++out.resets; }); }, false);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), " ***ERROR : point 150 stops"), 1) << ::testing::PrintToString(c.lines);
    EXPECT_EQ(out.resets, 1);
    EXPECT_EQ(out.f[148], 1490);
    EXPECT_EQ(out.f[149], 0) << "the stop's point is not stored";
    EXPECT_EQ(out.f[150], 0) << "a point after the stop is not stored";
    EXPECT_EQ(SECTION_CUR().f_section(), 1500) << "the stop's point loaded";
  }
  {
    Made out;
    const auto c = ktr_test::capture_listing([&] { spread_points(*w.fr, 1, reader(out, 0, 100), [&] { ++out.resets; }); }, false);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(c.lines, std::vector<std::string>{" a line of point 100"});
    EXPECT_EQ(out.resets, 1);
    for (int k = 1; k <= kSections; ++k) ASSERT_EQ(out.f[static_cast<std::size_t>(k - 1)], 10 * k) << k;
  }
}

}  // namespace

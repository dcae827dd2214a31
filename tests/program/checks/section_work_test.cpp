// The design-section loop on the design threads: each section's work is its own on the thread
// that solves it (an engine's part of the work too), its lines and warnings come in section
// order, the run's T_TOL is what the serial loop leaves, and a stop in section k (in its
// solution or its read) ends the run as the serial loop does, with nothing of later sections;
// at one thread it is the plain loop.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/edit.h"
#include "program/checks/section_work.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "tests/program/run/run_fixture.h"

namespace ktr {
namespace {

constexpr int kSections = 40;

void print(const std::string& text) {
  MessBuf& mb = mess_buf();
  mb.set(1, text);
  MESS_PRI(1);
}

[[noreturn]] void stop_in(int i, const char* where) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR: stop in the ") + where + " of section " + std::to_string(i));
  mb.set(3, "    second line of the stop");
  ERROR_STOP(3);
}

// An engine's own record of the section, kept in the work as its part: the section its read
// named, handed back to the run's when the loop ends.
struct Tally : SectionWorkPart {
  int section = 0;
  void leave_run_records() override;
};
Tally g_run_tally;
void Tally::leave_run_records() { g_run_tally.section = section; }

Tally& tally() {
  SectionWork* w = section_work_bound();
  if (!w) return g_run_tally;
  if (!w->part) w->part = std::make_unique<Tally>(g_run_tally);
  return static_cast<Tally&>(*w->part);
}

// A loop whose sections take uneven times, check that their own records are current and
// print what they did; every third section warns. `solve_stop` and `read_stop` name the
// sections that stop (0: none). `list`: the sections of a pass over some of them (empty:
// sections 1 .. kSections).
ktr_test::Captured run_loop(int threads, int solve_stop, int solve_stop2, int read_stop,
                            const std::vector<int>& list = {}, int ahead = kAheadPerThread) {
  return ktr_test::capture_listing([=] {
    DEPAR_BLOCK().set_real(DeparBlock::kPTol, 2.0f);
    DEPAR_BLOCK().set_real(DeparBlock::kTTol, 0.0f);
    run_info().warnings = 0;
    g_run_tally.section = 0;
    const auto loop = [&](const auto& read, const auto& solve, const auto& write) {
      if (list.empty()) design_sections(kSections, threads, read, solve, write, ahead);
      else design_sections(list, threads, read, solve, write, ahead);
    };
    loop(
        [=](int i) {
          if (i == read_stop) stop_in(i, "read");
          SECTION_CUR().set_i(SectionCurRecord::kDesignNo, i);
          SECTION_CUR().set_f(SectionCurRecord::kThickness, 0.1f * static_cast<float>(i));
          tally().section = i;
        },
        [=](int i) {
          std::this_thread::sleep_for(std::chrono::microseconds(((i * 7919) % 13) * 150));
          const SectionCurRecord& sc = SECTION_CUR();
          if (sc.word_i(SectionCurRecord::kDesignNo) != i) print("section " + std::to_string(i) + " sees another record");
          if (tally().section != i) print("section " + std::to_string(i) + " sees the part of another");
          const float tol = section_tolerance(sc.thickness());
          print("solve " + std::to_string(i) + " tol " + std::to_string(tol));
          if (i % 3 == 0) count_warning();
          if (i == solve_stop || i == solve_stop2) stop_in(i, "solution");
          print("solved " + std::to_string(i));
        },
        [](int i) {
          if (SECTION_CUR().word_i(SectionCurRecord::kDesignNo) != i) print("written record is not " + std::to_string(i));
          print("write " + std::to_string(i) + " T_TOL " + std::to_string(DEPAR_BLOCK().real(DeparBlock::kTTol)) +
                " warnings " + std::to_string(run_info().warnings));
        });
    print("after the loop: section " + std::to_string(SECTION_CUR().word_i(SectionCurRecord::kDesignNo)) + " T_TOL " +
          std::to_string(DEPAR_BLOCK().real(DeparBlock::kTTol)) + " part of section " +
          std::to_string(g_run_tally.section));
  });
}

TEST(DesignSections, EveryThreadCountPrintsAndLeavesWhatTheSerialLoopDoes) {
  ktr_test::WorkDir dir;
  const ktr_test::Captured serial = run_loop(1, 0, 0, 0);
  EXPECT_EQ(serial.status, -1);
  ASSERT_FALSE(serial.lines.empty());
  EXPECT_EQ(serial.lines.back(),
            "after the loop: section 40 T_TOL " + std::to_string(0.01f * 2.0f * 4.0f) + " part of section 40");
  EXPECT_TRUE(ktr_test::in_order(serial.lines, {"solve 1 tol " + std::to_string(0.01f * 2.0f * 0.1f), "solved 1",
                                                "write 1 T_TOL " + std::to_string(0.01f * 2.0f * 0.1f) + " warnings 0",
                                                "write 3 T_TOL " + std::to_string(0.01f * 2.0f * 0.3f) + " warnings 1",
                                                "write 40 T_TOL " + std::to_string(0.01f * 2.0f * 4.0f) + " warnings 13"}));
  for (int threads : {2, 3, 8}) {
    const ktr_test::Captured c = run_loop(threads, 0, 0, 0);
    EXPECT_EQ(c.status, -1);
    EXPECT_EQ(ktr_test::joined(c.lines), ktr_test::joined(serial.lines)) << threads << " threads";
  }
  // A window of one section a thread, and one wider than the loop.
  for (const auto& [threads, ahead] : {std::pair{3, 1}, std::pair{2, 32}}) {
    const ktr_test::Captured c = run_loop(threads, 0, 0, 0, {}, ahead);
    EXPECT_EQ(ktr_test::joined(c.lines), ktr_test::joined(serial.lines)) << threads << " threads, " << ahead << " ahead";
  }
}

// A section that takes long holds up the write of those after it, not their solutions: while
// it is solved the run's thread reads on as far as the window reaches (threads x ahead
// sections in flight) and the other threads solve them. The first section waits for that;
// the wait's bound only keeps a loop that stops short of the window from hanging the test.
TEST(DesignSections, ASlowSectionLeavesTheWholeWindowToTheOtherThreads) {
  ktr_test::WorkDir dir;
  constexpr int kThreads = 2, kAhead = 16, kWindow = kThreads * kAhead;
  static_assert(kWindow < kSections);
  std::mutex m;
  std::condition_variable cv;
  int read_up_to = 0, solved_after_first = 0;
  int read_then = 0, solved_then = 0;   // as the first section's wait ended
  bool reached = false;
  std::vector<int> written;
  const ktr_test::Captured c = ktr_test::capture_listing([&] {
    design_sections(
        kSections, kThreads,
        [&](int i) {
          {
            const std::lock_guard<std::mutex> lock(m);
            read_up_to = i;
          }
          cv.notify_all();
        },
        [&](int i) {
          std::unique_lock<std::mutex> lock(m);
          if (i == 1) {
            reached = cv.wait_for(lock, std::chrono::seconds(30),
                                  [&] { return read_up_to >= kWindow && solved_after_first >= kWindow - 1; });
            read_then = read_up_to;
            solved_then = solved_after_first;
            return;
          }
          ++solved_after_first;
          lock.unlock();
          cv.notify_all();
        },
        [&](int i) { written.push_back(i); }, kAhead);
  });
  EXPECT_EQ(c.status, -1);
  EXPECT_TRUE(reached) << "sections read " << read_then << ", solved after the first " << solved_then
                       << " while the first was solved (the window: " << kWindow << ")";
  std::vector<int> order(kSections);
  for (int k = 0; k < kSections; ++k) order[static_cast<std::size_t>(k)] = k + 1;
  EXPECT_EQ(written, order);
}

TEST(DesignSections, TheFirstStopInSectionOrderEndsTheRunAsTheSerialLoop) {
  ktr_test::WorkDir dir;
  // Section 23 stops in its solution, section 31 too (later in section order, and solved
  // side by side with 23 at 8 threads); at 5 sections read ahead, 9 stops in its read.
  for (const auto& [solve_stop, solve_stop2, read_stop] : {std::tuple{23, 31, 0}, std::tuple{1, 0, 0},
                                                           std::tuple{40, 0, 0}, std::tuple{23, 0, 9}}) {
    const ktr_test::Captured serial = run_loop(1, solve_stop, solve_stop2, read_stop);
    EXPECT_EQ(serial.status, EXIT_ERROR);
    const int k = read_stop > 0 ? read_stop : solve_stop;
    // The warnings of sections 1 .. k (k's own when it warned before its stop).
    EXPECT_EQ(run_info().warnings, read_stop > 0 ? (k - 1) / 3 : k / 3) << "stop in " << k;
    const std::string where = read_stop > 0 ? "read" : "solution";
    EXPECT_TRUE(ktr_test::in_order(serial.lines, {" ***ERROR: stop in the " + where + " of section " + std::to_string(k),
                                                  "    second line of the stop",
                                                  " Kestrun execution finished due to found error"}));
    for (const std::string& l : serial.lines) EXPECT_EQ(l.find("solve " + std::to_string(k + 1) + " "), std::string::npos);
    for (int threads : {2, 8}) {
      const ktr_test::Captured c = run_loop(threads, solve_stop, solve_stop2, read_stop);
      EXPECT_EQ(c.status, EXIT_ERROR);
      EXPECT_EQ(ktr_test::joined(c.lines), ktr_test::joined(serial.lines)) << threads << " threads, stop in " << k;
      EXPECT_EQ(run_info().warnings, read_stop > 0 ? (k - 1) / 3 : k / 3) << threads << " threads, stop in " << k;
    }
  }
}

// A pass over some sections, out of their numbers' order and with gaps: each listed section
// once, in the list's order, and the first stop in the list's order (not in section numbers)
// ends it as the serial loop over the list does.
TEST(DesignSections, AListOfSectionsRunsAsTheSerialLoopOverTheList) {
  ktr_test::WorkDir dir;
  const std::vector<int> list = {5, 2, 9, 10, 11, 17, 3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 21};
  std::vector<std::string> order;
  for (const int i : list) order.push_back("write " + std::to_string(i) + " ");
  for (const auto& [solve_stop, solve_stop2, read_stop] :
       {std::tuple{0, 0, 0}, std::tuple{3, 2, 0}, std::tuple{21, 0, 0}, std::tuple{33, 0, 30}}) {
    const ktr_test::Captured serial = run_loop(1, solve_stop, solve_stop2, read_stop, list);
    if (solve_stop == 0) {
      EXPECT_EQ(serial.status, -1);
      ASSERT_FALSE(serial.lines.empty());
      EXPECT_EQ(serial.lines.back().rfind("after the loop: section 21 T_TOL ", 0), 0u) << serial.lines.back();
      // Every listed section written once, in the list's order, and no other.
      std::vector<std::string> written;
      for (const std::string& l : serial.lines)
        if (l.rfind("write ", 0) == 0) written.push_back(l.substr(0, l.find(" T_TOL") + 1));
      EXPECT_EQ(written, order);
    } else {
      EXPECT_EQ(serial.status, EXIT_ERROR);
      // Sections 3 and 2 stop in their solutions: 2 is listed first, its stop ends the pass.
      const int k = read_stop > 0 ? read_stop : (solve_stop == 3 ? 2 : solve_stop);
      const std::string where = read_stop > 0 ? "read" : "solution";
      EXPECT_TRUE(ktr_test::in_order(serial.lines, {" ***ERROR: stop in the " + where + " of section " + std::to_string(k)}))
          << k;
    }
    for (int threads : {2, 8}) {
      const ktr_test::Captured c = run_loop(threads, solve_stop, solve_stop2, read_stop, list);
      EXPECT_EQ(c.status, serial.status);
      EXPECT_EQ(ktr_test::joined(c.lines), ktr_test::joined(serial.lines)) << threads << " threads, stop " << solve_stop;
    }
  }
}

}  // namespace
}  // namespace ktr

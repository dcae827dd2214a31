// The kit's walk over a part's designed sections on the design threads, where the threads read
// the sections' records themselves, a block of sections at a time: every solve sees its own
// section, the writes and the lines each solve prints come in list order, and a stop in a
// solve, or a record the threads cannot read, ends the walk as the walk on one thread would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "design_model_fixture.h"
#include "platform/threads.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/tables/table_request.h"
#include "program/tables/ur_kit.h"

namespace {

using ktr::ur::Indexed;

class UrWalkOnThreads : public tables_test::DesignModelTest {
 protected:
  void SetUp() override {
    tables_test::DesignModelTest::SetUp();
    // 24 x 10 sections less a hole, two of them not designed: up to 15 threads the walk
    // makes blocks of several sections (4 at 15 threads, 30 at 2).
    tables_test::Model m;
    m.nf = 24;
    m.nh = 10;
    m.holes = {{2, 3}};
    m.not_designed = {{5, 5}, {7, 1}};
    m.cases = {{"BAS1", "ULS"}};
    make(m);
    list = ktr::ur::indexed_sections(ktr::ur::Range2{"WALL", 1, 24, 1, 10});
  }

  static bool designed(const Indexed& e) { return !(e.f == 5 && e.h == 5) && !(e.f == 7 && e.h == 1); }
  static std::string solve_line(int f, int h) { return "solve " + std::to_string(f) + " " + std::to_string(h); }

  // The walk with solves that print their section (and stop at stop_at, F outer), writes that
  // print their place; what the listing shows.
  ktr_test::Captured walk(const std::vector<Indexed>& l, std::pair<int, int> stop_at = {0, 0}) {
    seen.assign(l.size(), {0, 0});
    return printed([&] {
      ktr::ur::each_designed(
          l, "TEST_WALK", [&](std::size_t k, int idx) { EXPECT_EQ(idx, l[k].idx); },
          [&](std::size_t k) {
            const ktr::SectionCurRecord& s = ktr::SECTION_CUR();
            seen[k] = {s.f_section(), s.h_section()};
            ktr::table_print(solve_line(s.f_section(), s.h_section()));
            if (seen[k] == stop_at) {
              ktr::mess_buf().set(2, " ***ERROR : test stop");
              ktr::ERROR_STOP(2);
            }
          },
          [&](std::size_t k) { ktr::table_print("write " + std::to_string(k)); });
    });
  }

  // The listing of a stopped walk begins with `want`; what follows it (the stop), joined.
  static std::string after(const ktr_test::Captured& c, const std::vector<std::string>& want) {
    EXPECT_NE(c.status, -1);
    if (c.lines.size() < want.size()) {
      ADD_FAILURE() << ktr_test::joined(c.lines);
      return std::string();
    }
    const auto end = c.lines.begin() + static_cast<long>(want.size());
    EXPECT_EQ(std::vector<std::string>(c.lines.begin(), end), want);
    return ktr_test::joined(std::vector<std::string>(end, c.lines.end()));
  }

  std::vector<Indexed> list;
  std::vector<std::pair<int, int>> seen;
};

TEST_F(UrWalkOnThreads, EachSolveSeesItsSectionAndTheListingIsInListOrder) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  ASSERT_EQ(list.size(), 239u);
  const ktr_test::Captured c = walk(list);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  std::vector<std::string> want;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!designed(list[k])) {
      EXPECT_EQ(seen[k], std::make_pair(0, 0)) << "not designed: F " << list[k].f << " H " << list[k].h;
      continue;
    }
    EXPECT_EQ(seen[k], std::make_pair(list[k].f, list[k].h)) << k;
    want.push_back(solve_line(list[k].f, list[k].h));
    want.push_back("write " + std::to_string(k));
  }
  EXPECT_EQ(c.lines, want);
}

// A stop in the solve of F 3, H 2 (inside a block): the sections before it written,
// its own line, the stop; nothing of the sections after it, which other threads had solved.
TEST_F(UrWalkOnThreads, AStopInASolveEndsTheWalkAtItsSection) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  const ktr_test::Captured c = walk(list, {3, 2});
  std::vector<std::string> want;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!designed(list[k])) continue;
    want.push_back(solve_line(list[k].f, list[k].h));
    if (list[k].f == 3 && list[k].h == 2) break;
    want.push_back("write " + std::to_string(k));
  }
  want.push_back("");
  want.push_back(" ***ERROR : test stop");
  const std::string rest = after(c, want);
  EXPECT_NE(rest.find("Kestrun execution finished due to found error"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("solve "), std::string::npos) << rest;
  EXPECT_EQ(rest.find("write "), std::string::npos) << rest;
}

// An entry whose record is past the file's sections: the threads do not read it; the run's
// thread reads it in its turn and GET_DSEC stops naming the location, after the writes before.
TEST_F(UrWalkOnThreads, ARecordTheThreadsCannotReadIsReportedInItsTurn) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  std::vector<Indexed> l = list;
  const std::size_t bad = 21;
  l[bad].idx = 500;
  const ktr_test::Captured c = walk(l);
  std::vector<std::string> want;
  for (std::size_t k = 0; k < bad; ++k) {
    if (!designed(l[k])) continue;
    want.push_back(solve_line(l[k].f, l[k].h));
    want.push_back("write " + std::to_string(k));
  }
  const std::string rest = after(c, want);
  EXPECT_NE(rest.find("ERROR found in subr. GET_DSEC"), std::string::npos) << rest;
  EXPECT_NE(rest.find("TEST_WALK"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("solve "), std::string::npos) << rest;
}

}  // namespace

// The kit's walk over a part's designed sections on the design threads, where the threads read
// the sections' records themselves, a block of sections at a time: every solve sees its own
// section, every write gets what its own section's solve kept, the writes and the lines each
// solve prints come in list order, and a stop in a solve, or a record the threads cannot read,
// ends the walk as the walk on one thread would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "design_model_fixture.h"
#include "platform/threads.h"
#include "program/checks/crack_geometry.h"
#include "program/checks/respo.h"
#include "program/checks/tight_checks.h"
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
  static std::string write_line(int f, int h) { return "write " + std::to_string(f) + " " + std::to_string(h); }

  // What a solve keeps: its section's place and index as its records give them.
  struct Kept {
    int f = 0, h = 0, idx = 0;
  };

  // The walk with solves that print their section (and stop at stop_at, F outer), writes that
  // print what their solve kept; what the listing shows.
  ktr_test::Captured walk(const std::vector<Indexed>& l, std::pair<int, int> stop_at = {0, 0}) {
    return printed([&] {
      ktr::ur::each_designed<Kept>(
          l, "TEST_WALK",
          [&](const ktr::ur::Current& cur, Kept& kept) {
            const auto& s = cur.section();
            kept = Kept{s->f_section(), s->h_section(), cur.idx()};
            ktr::table_print(solve_line(s->f_section(), s->h_section()));
            if (std::make_pair(kept.f, kept.h) == stop_at) {
              ktr::mess_buf().set(2, " ***ERROR : test stop");
              ktr::ERROR_STOP(2);
            }
          },
          [&](Kept&& kept) {
            ktr::table_print(write_line(kept.f, kept.h));
            idx_written.push_back(kept.idx);
          });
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
  std::vector<int> idx_written;  // the design-section index each write got, in order
};

TEST_F(UrWalkOnThreads, EachSolveSeesItsSectionAndTheListingIsInListOrder) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  ASSERT_EQ(list.size(), 239u);
  const ktr_test::Captured c = walk(list);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  std::vector<std::string> want;
  std::vector<int> idx_want;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!designed(list[k])) continue;
    want.push_back(solve_line(list[k].f, list[k].h));
    want.push_back(write_line(list[k].f, list[k].h));
    idx_want.push_back(list[k].idx);
  }
  EXPECT_EQ(c.lines, want);
  EXPECT_EQ(idx_written, idx_want);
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
    want.push_back(write_line(list[k].f, list[k].h));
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
    want.push_back(write_line(l[k].f, l[k].h));
  }
  const std::string rest = after(c, want);
  EXPECT_NE(rest.find("ERROR found in subr. GET_DSEC"), std::string::npos) << rest;
  EXPECT_NE(rest.find("TEST_WALK"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("solve "), std::string::npos) << rest;
}

// The grouped walk (SK=F and SK=H) on the threads: each section step gets what its own
// section's solve kept, inside the group of its F (or H) number, in walk order; every number of
// the range closes a group, with or without sections.
TEST_F(UrWalkOnThreads, EachGroupedSectionStepGetsItsOwnSectionsKeptValue) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  const ktr::ur::Range2 range{"WALL", 1, 24, 1, 10};
  for (const int sk : {1, 2}) {
    std::vector<std::string> want;
    const std::vector<Indexed> order = ktr::ur::indexed_sections(range, sk == 2);
    for (int o = 1; o <= (sk == 1 ? 24 : 10); ++o) {
      want.push_back("begin");
      for (const Indexed& e : order)
        if ((sk == 1 ? e.f : e.h) == o && designed(e)) want.push_back(write_line(e.f, e.h));
      want.push_back("end " + std::to_string(o));
    }
    const ktr_test::Captured c = printed([&] {
      ktr::ur::walk_groups<Kept>(
          range, sk, "TEST_WALK",
          [&](const ktr::ur::Current& cur, Kept& kept) {
            kept = Kept{cur.section()->f_section(), cur.section()->h_section(), cur.idx()};
          },
          [] { ktr::table_print("begin"); }, [&](Kept&& kept) { ktr::table_print(write_line(kept.f, kept.h)); },
          [&](int f, int h) { ktr::table_print("end " + std::to_string(sk == 1 ? f : h)); });
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_EQ(c.lines, want) << "SK=" << sk;
  }
}

// A walk-order step has no Current of its own, but it can capture one from around the walk, or
// read a section again: the compiler lets both through, and the test build stops the program
// there, naming what was read, before the step sees another section's records as its own.
TEST_F(UrWalkOnThreads, AWalkOrderStepThatReachesTheCurrentRecordsStopsTheTestBuild) {
  if (!ktr::ur::walk_detail::walk_order_checked()) GTEST_SKIP() << "not the test build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ktr::ur::Range2 range{"WALL", 1, 24, 1, 10};
  auto solve = [](const ktr::ur::Current& cur, Kept& kept) { kept.idx = cur.idx(); };
  // What a walk-order step does with the Current `outer` (captured from around the walk).
  using Reach = std::function<void(const ktr::ur::Current& outer)>;
  const std::vector<std::tuple<std::string, Reach, std::string>> cases = {
      {"the section record of a captured Current",
       [](const ktr::ur::Current& outer) { ktr::table_print(std::to_string(outer.section()->f_section())); },
       "the section record"},
      {"the tendon layers of a captured Current",
       [](const ktr::ur::Current& outer) { ktr::table_print(std::to_string(outer.tendons()->count)); },
       "the tendon layers"},
      {"the layer results of a captured Current",
       [](const ktr::ur::Current& outer) { ktr::table_print(std::to_string(outer.layer_results()[0][0])); },
       "the layer results"},
      {"the forces of a captured Current",
       [](const ktr::ur::Current& outer) { ktr::table_print(std::to_string(outer.forces(1)[0])); },
       "the design-case forces"},
      {"a design case of a captured Current made current",
       [](const ktr::ur::Current& outer) { outer.take_case(1); }, "a design case made current"},
      {"a section read again",
       [](const ktr::ur::Current&) { (void)ktr::ur::read_section(1, "TEST_WALK"); },
       "a section read again \\(read_section\\)"},
  };
  for (const auto& one : cases) {
    // (a reference of its own, not a structured binding: clang before 16 refuses to capture one)
    const auto& reach = std::get<1>(one);
    SCOPED_TRACE(std::get<0>(one));
    const std::string stop = std::get<2>(one) + " read in the walk-order step of a threaded walk";
    EXPECT_DEATH(ktr::ur::for_designed({list.front()}, "TEST_WALK",
                                       [&](const ktr::ur::Current& outer) {
                                         ktr::ur::each_designed<Kept>(list, "TEST_WALK", solve,
                                                                      [&](Kept&&) { reach(outer); });
                                       }),
                 stop);
    // The grouped walk's section step and its group's end alike.
    EXPECT_DEATH(ktr::ur::for_designed({list.front()}, "TEST_WALK",
                                       [&](const ktr::ur::Current& outer) {
                                         ktr::ur::walk_groups<Kept>(range, 1, "TEST_WALK", solve, [] {},
                                                                    [&](Kept&&) { reach(outer); }, [](int, int) {});
                                       }),
                 stop);
    EXPECT_DEATH(ktr::ur::for_designed({list.front()}, "TEST_WALK",
                                       [&](const ktr::ur::Current& outer) {
                                         ktr::ur::walk_groups<Kept>(range, 2, "TEST_WALK", solve, [] {},
                                                                    [](Kept&&) {}, [&](int, int) { reach(outer); });
                                       }),
                 stop);
  }
  // The same reads in the solve, with the section's own records bound, and after the walk.
  const ktr_test::Captured c = printed([&] {
    ktr::ur::for_designed({list.front()}, "TEST_WALK", [&](const ktr::ur::Current& outer) {
      ktr::ur::each_designed<Kept>(
          list, "TEST_WALK",
          [&](const ktr::ur::Current& cur, Kept& kept) {
            for (const auto& [what, reach, named] : cases)
              if (what.find("captured") != std::string::npos) reach(cur);
            kept.idx = cur.idx();
          },
          [](Kept&&) {});
      for (const auto& [what, reach, named] : cases) reach(outer);
    });
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

// A kernel of another file that a write step calls reads the records bound on the run's thread
// (another section's) through their accessors, with no view of the kit on its road: each
// accessor refuses the read itself in the test build, naming the record, while the same
// kernels run in the solve, with the section's own records bound.
TEST_F(UrWalkOnThreads, AKernelCalledFromAWriteStepThatReadsTheCurrentRecordsStopsTheTestBuild) {
  if (!ktr::ur::walk_detail::walk_order_checked()) GTEST_SKIP() << "not the test build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ktr::ur::Range2 range{"WALL", 1, 24, 1, 10};
  // The kernel, and the record it reads first.
  const std::vector<std::tuple<std::string, std::function<void()>, std::string>> kernels = {
      {"FACE_PSTR (the face stresses of the uncracked section)",
       [] {
         const float forces[6] = {100.0f, 50.0f, 0.0f, 10.0f, 5.0f, 0.0f};
         float stress[4], direction[4], parts[8];
         ktr::FACE_PSTR(forces, stress, direction, parts);
       },
       "the section record"},
      {"check_layer_slots (the layer counts)", [] { ktr::check_layer_slots("TEST_WALK"); }, "the rebar layers"},
      {"TIGHT_CZ (the tightness check)",
       [] {
         std::array<float, 4> out{};
         ktr::TIGHT_CZ(1, ktr::TightValues{}, out);
       },
       "the current design case"},
  };
  auto solve = [](const ktr::ur::Current& cur, Kept& kept) { kept.idx = cur.idx(); };
  for (const auto& one : kernels) {
    const auto& kernel = std::get<1>(one);
    SCOPED_TRACE(std::get<0>(one));
    const std::string stop = std::get<2>(one) + " read in the walk-order step of a threaded walk";
    EXPECT_DEATH(ktr::ur::each_designed<Kept>(list, "TEST_WALK", solve, [&](Kept&&) { kernel(); }), stop);
    EXPECT_DEATH(ktr::ur::walk_groups<Kept>(range, 2, "TEST_WALK", solve, [] {}, [](Kept&&) {},
                                            [&](int, int) { kernel(); }),
                 stop);
  }
  // In the solve the kernels read the section's own records.
  const ktr_test::Captured c = printed([&] {
    ktr::ur::each_designed<Kept>(
        list, "TEST_WALK",
        [&](const ktr::ur::Current& cur, Kept& kept) {
          cur.take_case(1);
          for (const auto& one : kernels) std::get<1>(one)();
          kept.idx = cur.idx();
        },
        [](Kept&&) {});
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

}  // namespace

// The designed-section walk of the utilization tables: the sections of a range found in one
// pass over the design index against the look-up of every (F, H) of the range, F outer and H
// inner or H outer and F inner, on two parts whose index positions start at their own first
// sections.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "program/projectfiles/dec_layout.h"
#include "program/tables/ur_kit.h"
#include "tests/program/projectfiles/part_record_fixture.h"

namespace {

using ktr::ur::Indexed;
using ktr::ur::Range2;

using dec_test::part;

// The nested walk of the range with a look-up per (F, H).
std::vector<std::tuple<int, int, int>> looked_up(const Range2& r, bool h_outer) {
  std::vector<std::tuple<int, int, int>> out;
  const int o1 = h_outer ? r.h1 : r.f1, o2 = h_outer ? r.h2 : r.f2;
  const int i1 = h_outer ? r.f1 : r.h1, i2 = h_outer ? r.f2 : r.h2;
  for (int o = o1; o <= o2; ++o)
    for (int i = i1; i <= i2; ++i) {
      const int f = h_outer ? i : o, h = h_outer ? o : i;
      int idx = 0;
      ktr::GET_DSEC_IND(r.part, f, h, idx);
      if (idx > 0) out.emplace_back(f, h, idx);
    }
  return out;
}

std::vector<std::tuple<int, int, int>> walked(const Range2& r, bool h_outer) {
  std::vector<std::tuple<int, int, int>> out;
  for (const Indexed& s : ktr::ur::indexed_sections(r, h_outer)) out.emplace_back(s.f, s.h, s.idx);
  return out;
}

class UrIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ktr::dec_counters();
    // Part Q F 1-3 H 1-2 and part P F 5-9 H 3-6, sections scattered over P (and two in Q).
    ktr::DEC_PART() = {part("Q", 1, 3, 1, 2), part("P", 5, 9, 3, 6)};
    ktr::dec_counters().nparts = 2;
    ktr::DEC_INDX().build(ktr::DEC_PART(), 2, "test");
    int n = 0;
    for (auto [f, h] : std::vector<std::pair<int, int>>{{5, 6}, {5, 3}, {7, 4}, {9, 3}, {9, 6}, {6, 5}, {8, 4}})
      ktr::dec_index_set(2, f - 4, h - 2, ++n);
    ktr::dec_index_set(1, 2, 1, ++n);
    ktr::dec_index_set(1, 3, 2, ++n);
  }
  void TearDown() override {
    ktr::DEC_PART().clear();
    ktr::DEC_INDX().clear();
    ktr::dec_counters() = saved_;
  }
  ktr::DecCounters saved_;
};

TEST_F(UrIndex, OnePassMeetsTheSectionsAsTheLookUpWalkDoes) {
  const std::vector<Range2> ranges = {
      {"P", 5, 9, 3, 6},        // the whole part
      {"P", 6, 8, 4, 5},        // cut on both sides
      {"P", 1, 100, 1, 100},    // wider than the part
      {"P", 7, 7, 1, 10},       // one F
      {"Q", 1, 3, 1, 2},        // the other part
      {"P       ", 5, 9, 3, 6}, // the name with its blanks
  };
  for (const Range2& r : ranges)
    for (bool h_outer : {false, true})
      EXPECT_EQ(walked(r, h_outer), looked_up(r, h_outer)) << r.part << " F " << r.f1 << "-" << r.f2 << " H " << r.h1
                                                           << "-" << r.h2 << (h_outer ? " H outer" : " F outer");
  // By hand: P F outer 5/3, 5/6, 6/5, 7/4, 8/4, 9/3, 9/6; H outer 5/3, 9/3, 7/4, 8/4, 6/5, 5/6, 9/6.
  const std::vector<std::tuple<int, int, int>> f_outer = {{5, 3, 2}, {5, 6, 1}, {6, 5, 6}, {7, 4, 3},
                                                          {8, 4, 7}, {9, 3, 4}, {9, 6, 5}};
  const std::vector<std::tuple<int, int, int>> h_outer = {{5, 3, 2}, {9, 3, 4}, {7, 4, 3}, {8, 4, 7},
                                                          {6, 5, 6}, {5, 6, 1}, {9, 6, 5}};
  EXPECT_EQ(walked(ranges[0], false), f_outer);
  EXPECT_EQ(walked(ranges[0], true), h_outer);
}

TEST_F(UrIndex, NothingOutsideThePartOrForAnEmptyRange) {
  EXPECT_TRUE(walked({"R", 1, 9, 1, 9}, false).empty());   // no such part
  EXPECT_TRUE(walked({"P", 1, 4, 1, 9}, false).empty());   // left of the part
  EXPECT_TRUE(walked({"P", 5, 9, 7, 9}, true).empty());    // above it
  EXPECT_TRUE(walked({"P", 9, 5, 3, 6}, false).empty());   // first above last
}

}  // namespace

// The section-point list of a plot element: the entries held inside up to four and on the
// heap beyond, through growth, copies, moves and assignment between the two.
#include "program/plotdata/point_list.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "program/plotdata/eltyp_map.h"

using namespace ktr;

namespace {

std::vector<std::int64_t> entries(const PointList<std::int64_t>& l) { return {l.begin(), l.end()}; }

PointList<std::int64_t> counted(int n) {
  PointList<std::int64_t> l;
  for (int k = 1; k <= n; ++k) l.push_back(10 * k);
  return l;
}

std::vector<std::int64_t> want(int n) {
  std::vector<std::int64_t> v;
  for (int k = 1; k <= n; ++k) v.push_back(10 * k);
  return v;
}

// Lengths on both sides of the inline room, each copied, moved and assigned over lists of
// every other length (inline over heap, heap over inline, a list over itself).
TEST(PointList, EntriesSurviveGrowthCopiesMovesAndAssignments) {
  const int lengths[] = {0, 1, 4, 5, 9, 33};
  for (int n : lengths) {
    PointList<std::int64_t> a = counted(n);
    ASSERT_EQ(entries(a), want(n)) << n;
    EXPECT_EQ(a.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(a.empty(), n == 0);
    PointList<std::int64_t> copy(a);
    EXPECT_EQ(entries(copy), want(n)) << n;
    copy.push_back(1);   // the copy has storage of its own
    EXPECT_EQ(entries(a), want(n)) << n;
    PointList<std::int64_t> moved(std::move(copy));
    EXPECT_EQ(moved.size(), static_cast<std::size_t>(n + 1)) << n;
    EXPECT_TRUE(copy.empty()) << n;
    copy.push_back(5);   // a list moved from takes entries again
    EXPECT_EQ(entries(copy), std::vector<std::int64_t>{5}) << n;
    for (int m : lengths) {
      PointList<std::int64_t> b = counted(m);
      b = a;
      EXPECT_EQ(entries(b), want(n)) << n << " over " << m;
      EXPECT_TRUE(b == a);
      PointList<std::int64_t> c = counted(m);
      PointList<std::int64_t> d = counted(n);
      c = std::move(d);
      EXPECT_EQ(entries(c), want(n)) << n << " moved over " << m;
      EXPECT_TRUE(d.empty());
    }
    PointList<std::int64_t>& self = a;
    a = self;
    EXPECT_EQ(entries(a), want(n)) << n;
    a = std::move(self);
    EXPECT_EQ(entries(a), want(n)) << n;
  }
}

// An entry of the list pushed back or assigned while the list grows past its room.
TEST(PointList, AnEntryOfItsOwnGoesInWhileTheListGrows) {
  for (int n : {4, 8}) {
    PointList<std::int64_t> l = counted(n);
    l.push_back(l[0]);
    std::vector<std::int64_t> w = want(n);
    w.push_back(10);
    EXPECT_EQ(entries(l), w) << n;
    l.assign(3 * static_cast<std::size_t>(n), l[1]);
    EXPECT_EQ(entries(l), std::vector<std::int64_t>(3 * static_cast<std::size_t>(n), 20)) << n;
  }
}

TEST(PointList, CoordinatesAndAssign) {
  PointList<PlotXyz> p;
  p.assign(1, PlotXyz{1, 2, 3});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], (PlotXyz{1, 2, 3}));
  for (int k = 0; k < 6; ++k) p.push_back({static_cast<float>(k), 0, 0});
  EXPECT_EQ(p.size(), 7u);
  EXPECT_EQ(p[6], (PlotXyz{5, 0, 0}));
  EXPECT_EQ(p[0], (PlotXyz{1, 2, 3}));
  p.assign(2, PlotXyz{0, 0, 1});
  EXPECT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1], (PlotXyz{0, 0, 1}));
  p.clear();
  EXPECT_TRUE(p.empty());
}

}  // namespace

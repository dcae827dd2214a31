// The plot section list: its room and the rewrite of section references to list positions.
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "program/plotdata/plot_sections.h"

using namespace ktr;

namespace {

TEST(PlotSections, ReferencesBecomeFirstPositions) {
  PlotSectionList l;
  l.capacity = 60;
  for (std::int64_t i : {12, 40, 57, 40, 9}) plot_section_append(l, i);
  struct Case {
    std::int64_t ref, pos;
  };
  // 57 is the third entry; 40 listed twice takes its first place; 0 (a foundation point) and
  // an index not listed keep their values.
  const std::vector<Case> cases = {{57, 3}, {12, 1}, {40, 2}, {9, 5}, {0, 0}, {33, 33}, {58, 58}, {-1, -1}};
  std::vector<std::int64_t> refs;
  for (const Case& c : cases) refs.push_back(c.ref);
  plot_section_rewrite(l, refs);
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(refs[k], cases[k].pos) << cases[k].ref;
  // Entries below 1 are found as well: a list that holds 0 and -2 after 5.
  PlotSectionList odd;
  odd.capacity = 60;
  for (std::int64_t i : {5, 0, -2, 0}) plot_section_append(odd, i);
  std::vector<std::int64_t> low = {0, -2, 5, -3, 6};
  plot_section_rewrite(odd, low);
  EXPECT_EQ(low, (std::vector<std::int64_t>{2, 3, 1, -3, 6}));
  // An empty list changes nothing.
  std::vector<std::int64_t> same = {4, 5};
  plot_section_rewrite(PlotSectionList{}, same);
  EXPECT_EQ(same, (std::vector<std::int64_t>{4, 5}));
}

TEST(PlotSections, IndexBeyondTheRoomStops) {
  ktr_test::WorkDir wd;
  PlotSectionList l;
  l.capacity = 2;
  plot_section_append(l, 2);
  auto c = ktr_test::capture_listing([&] { plot_section_append(l, 3); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 3u);
  EXPECT_EQ(c.lines[0], "");
  EXPECT_EQ(c.lines[1], "*** ERROR in VQFIL statement");
  EXPECT_EQ(c.lines[2], "    FS/HS out of range");
  EXPECT_EQ(l.entries.size(), 1u);
}

}  // namespace

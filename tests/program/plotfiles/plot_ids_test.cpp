// The identifier scheme of plot files, the request test and the time-report line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "program/plotdata/plot_err.h"
#include "program/plotfiles/plot_ids.h"

using namespace ktr;

namespace {

TEST(PlotIds, MultipliersBySuperelementsAndSizes) {
  struct Case {
    std::int64_t n_max, e_max, f_max;
    int s;
    std::int64_t mn, me, mf;
  };
  const std::vector<Case> cases = {
      {4711, 300, 300, 1, 10000, 0, 0},          // one superelement: numbers as they are
      {9, 9, 9, 1, 10, 0, 0},
      {10, 10, 10, 1, 100, 0, 0},
      {0, 0, 0, 1, 10, 0, 0},                    // no nodes: taken as 1, not log10(0)
      {4711, 300, 300, 3, 10000, 1000, 0},
      {4711, 0, 0, 2, 10000, 10, 0},
      {100, 99999999, 4000, 9, 1000, 100000000, 0},   // 9·10^8: nine digits still
      {100, 99999999, 4000, 10, 1000, 0, 10000},      // 10^9: element indices
      {100, 99999999, 0, 10, 1000, 0, 10},
  };
  for (const Case& c : cases) {
    const PlotIds ids = plot_ids(c.n_max, c.e_max, c.f_max, c.s);
    EXPECT_EQ(ids.mn, c.mn) << c.n_max << " " << c.s;
    EXPECT_EQ(ids.me, c.me) << c.e_max << " " << c.s;
    EXPECT_EQ(ids.mf, c.mf) << c.e_max << " " << c.s;
  }
  // Three superelements, node numbers up to 4711: the third one's nodes are 20001..24711.
  const PlotIds a = plot_ids(4711, 300, 300, 3);
  EXPECT_EQ(a.node(3, 1), 20001);
  EXPECT_EQ(a.node(3, 4711), 24711);
  EXPECT_EQ(a.node(1, 17), 17);
  EXPECT_EQ(a.element(1, 250, 7), 250);
  EXPECT_EQ(a.element(2, 250, 7), 1250);
  // With indices every superelement, the first too, writes index + (s - 1)·mf: element 12 of
  // superelement 1 with index 3 cannot meet index 3 of superelement 2.
  const PlotIds f = plot_ids(100, 99999999, 4000, 10);
  EXPECT_EQ(f.element(1, 12, 3), 3);
  EXPECT_EQ(f.element(2, 3, 3), 10003);
  EXPECT_NE(f.element(1, 10003, 3), f.element(2, 3, 3));
}

TEST(PlotIds, IdentifiersAbove32BitsStopNamingTheFile) {
  ktr_test::WorkDir wd;
  EXPECT_EQ(plot_id32(2147483647), 2147483647);
  plot_error_context().file = "deck";
  auto c = ktr_test::capture_listing([] { plot_id32(std::int64_t{2147483647} + 1); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 3u);
  EXPECT_EQ(c.lines[1], " ***ERROR : node or element identifier 2147483648 is above 2147483647");
  EXPECT_EQ(c.lines[2], "    in QLM plot file : deck");
  plot_error_context() = {};
}

TEST(PlotIds, RequestTest) {
  const std::string blank(164, ' ');
  std::string ax_df = "AX,DF";
  ax_df.resize(164, ' ');
  EXPECT_TRUE(plot_requested(blank, "AX"));
  EXPECT_FALSE(plot_requested_strict(blank, "LF"));
  EXPECT_TRUE(plot_requested(ax_df, "AX"));
  EXPECT_TRUE(plot_requested(ax_df, "DF"));
  EXPECT_FALSE(plot_requested(ax_df, "TH"));
  EXPECT_TRUE(plot_requested(ax_df, "X,"));   // a plain substring search
  std::string xy = "XY";
  xy.resize(164, ' ');
  for (const char* code : {"AX", "TH", "RE", "LF", "ND"}) EXPECT_FALSE(plot_requested(xy, code)) << code;
}

TEST(PlotIds, TimingLine) {
  EXPECT_EQ(plot_timing_line("Time to create node data:", 3.0),
            "Time to create node data:                        3.0");
  EXPECT_EQ(plot_timing_line("Time to create 123-axes:", 12.0, "  (AX)"),
            "Time to create 123-axes:                        12.0  (AX)");
  EXPECT_EQ(plot_timing_line("Time to create node data:", 3.0).size(), 52u);
}

}  // namespace

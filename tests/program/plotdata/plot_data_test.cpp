// The plot error block, the load sequence of the peak blocks and the load-factor identities.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "program/loadcases/ldfac.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_err.h"
#include "program/common/section_cur.h"

using namespace ktr;

namespace {

TEST(PlotErr, BlockNamesStatusFileSectionAndSite) {
  ktr_test::WorkDir wd;
  plot_error_context().file = "bottom-slab";
  plot_error_context().part = "BS";
  SECTION_CUR().set_i(SectionCurRecord::kFSection, 12);
  SECTION_CUR().set_i(SectionCurRecord::kHSection, 3);
  auto c = ktr_test::capture_listing([] { PLOT_ERR(-5, "QLMAERR_CLOSE_FAILED", 17); });
  EXPECT_EQ(c.status, 1);
  const std::vector<std::string> block = {
      "",
      "***Error met during creation of a VIMBLE plot file",
      "   on location          : QLMAERR_CLOSE_FAILED",
      "   runtime error No.    :   -5",
      "   plot file name       : bottom-slab",
      "   structural part name : BS",
      "   F-section No.        :     12",
      "   H-section No.        :      3",
      "   DEBUG location       :   17",
  };
  ASSERT_GE(c.lines.size(), block.size());
  EXPECT_EQ(std::vector<std::string>(c.lines.begin(), c.lines.begin() + 9), block);
  EXPECT_EQ(c.lines[9], "");

  // Without a site the block ends with the H-section line; an empty message leaves the label.
  c = ktr_test::capture_listing([] { PLOT_ERR(-18, ""); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 9u);
  EXPECT_EQ(c.lines[2], "   on location          :");
  EXPECT_EQ(c.lines[7], "   H-section No.        :      3");
  EXPECT_EQ(c.lines[8], "");
  plot_error_context() = {};
  SECTION_CUR() = SectionCurRecord::initial();
}

TEST(LoadSequence, RunsOfEqualLoadCases) {
  struct Case {
    int lc;
    std::vector<std::string> texts;
    std::vector<int> seq;
  };
  const std::string b4(4, ' ');
  const std::vector<Case> cases = {
      {0, {"LC1", "LC1", "LC2", "LC1"}, {1, 2, 3, 4}},
      {-1, {"LC1", "LC1", "LC2", "LC1"}, {1, 1, 3, 4}},
      {1, {"LC1", "LC1", "", ""}, {1, 1, 3, 3}},          // odd flag; blank texts form a run
      {-1, {"", "LC1"}, {1, 2}},                            // the key is blank at the start
      {-1, {std::string(12, ' ') + "X", std::string(12, ' ') + "X"}, {1, 2}},   // 13-16 not blank
      {-1, {"ABCDEFGHIJKL", "ABCDEFGHIJKL" + b4 + "rest"}, {1, 1}},   // 16 compared
      {-1, {}, {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string_view> v(k.texts.begin(), k.texts.end());
    EXPECT_EQ(load_sequence(k.lc, v, 12, 16), k.seq) << testing::PrintToString(k.texts);
  }
  // The 80-character key of a stage compares all its characters.
  std::vector<std::string_view> st = {"stage 1 load", "stage 1 load", "stage 2"};
  EXPECT_EQ(load_sequence(-1, st, 80, 80), (std::vector<int>{1, 1, 3}));
}

TEST(LoadSequence, LoadFactorIdentitiesInOrderFirstMet) {
  ldfac_table().ini();
  LDFAC_IDS();
  EXPECT_TRUE(LDFAC_ID_LIST().empty());
  for (int id : {3, 1, 3, 2}) {
    LdfacRec r;
    r.id = id;
    ldfac_table().append(r);
  }
  LDFAC_IDS();
  EXPECT_EQ(LDFAC_ID_LIST(), (std::vector<std::int32_t>{3, 1, 2}));
  ldfac_table().ini();
}

}  // namespace

// ELMNOD_FEM and kin: node numbers and coordinates of the analysis elements from the card
// files of the T-file.
#include "program/analysis/fem_lists.h"
#include "program/feresults/fe_model.h"
#include "tests/program/analysis/analysis_fixture.h"

namespace ana_test {
namespace {

using namespace ktr;

// Checks that node numbers and coordinates of an element can be read back from expanded card
// files. The helper writes nodes, coordinates and elements as cards, fills the matching rows of
// the shared element table by hand, and expands the text with TFILE_EXP; only then do the tests
// call the readers. Because the model is global, teardown resets it before the base fixture cleans
// up.
class FemLists : public AnalysisTest {
 protected:
  void TearDown() override {
    fe_model_ini();
    AnalysisTest::TearDown();
  }
  // Nodes 1..20 at (k, 2k, 3k); elements (FE_ELEM rows) of the given types and node counts.
  void model(const std::vector<std::array<int, 3>>& elems, const std::string& extra = "") {
    std::string t;
    for (int k = 1; k <= 20; ++k) t += cards("GNODE", {static_cast<double>(k), static_cast<double>(k), 6, 0});
    for (int k = 1; k <= 20; ++k)
      t += cards("GCOORD", {static_cast<double>(k), static_cast<double>(k), 2.0 * k, 3.0 * k});
    FeModel& fe = fe_model();
    fe.elem.allocate(static_cast<int>(elems.size()), FE_ELEM_COLS, "test");
    int e = 0;
    for (const auto& el : elems) {
      ++e;
      // The third value, the type on the card, stays 0, so the type 28 expected later must come
      // from column 2 of the table. Node numbers start on the next card, four to a card.
      std::vector<double> v = {100.0 + e, static_cast<double>(e), 0, 0};
      for (int n = 1; n <= el[2]; ++n) v.push_back(n);
      t += cards("GELMNT1", v);
      fe.elem.at(e, 1) = e;
      fe.elem.at(e, 2) = el[1];
      fe.elem.at(e, 3) = el[2];
    }
    tfile(t + extra + iend());
    // A failed ASSERT here leaves only this helper; the calling test still runs on.
    ASSERT_EQ(run([] { TFILE_EXP(); }).status, -1);
  }
};

TEST_F(FemLists, NodesAndCoordinatesFromTheContinuationCards) {
  model({{0, 28, 8}, {0, 3, 20}, {0, 26, 6}, {0, 28, 0}});
  std::array<std::int32_t, 20> nodes{};
  std::array<float, 60> xyz{};
  int type = 0, n = 0;
  ELMNOD_FEM(1, type, n, nodes.data(), xyz.data());
  EXPECT_EQ(type, 28);
  EXPECT_EQ(n, 8);
  EXPECT_EQ(nodes[7], 8);
  // Three floats per node: index 23 is the third coordinate of node 8, 3 x 8 = 24.
  EXPECT_FLOAT_EQ(xyz[3 * 7 + 2], 24.0f);
  ELMNOD_FEM(2, type, n, nodes.data(), xyz.data());
  EXPECT_EQ(nodes[19], 20);
  EXPECT_FLOAT_EQ(xyz[3 * 19], 20.0f);
  // Six nodes: two cards; places 7 and 8 take the second card's last fields.
  nodes.fill(-1);
  ELMNOD_FEM(3, type, n, nodes.data(), xyz.data());
  EXPECT_EQ(nodes[5], 6);
  EXPECT_EQ(nodes[6], 0);
  EXPECT_EQ(nodes[8], -1);
  // No nodes: nothing but the element's card.
  nodes.fill(-1);
  ELMNOD_FEM(4, type, n, nodes.data(), xyz.data());
  EXPECT_EQ(n, 0);
  EXPECT_EQ(nodes[0], -1);
  float g[24];
  int count = 0;
  ELMCOR_FEM(2, count, g);
  EXPECT_EQ(count, 8);
  // Called after element 2 has used g, so the zero expected at g[23] shows that a count of 0 still
  // clears the array.
  ELMCOR_FEM(1, count, g);
  EXPECT_EQ(count, 0);
  EXPECT_FLOAT_EQ(g[23], 0.0f);
  float x[3];
  // The argument is a 1-based coordinate position: node 5 starts at 3 x 5 - 2 = 13.
  NODCOR_FEM(3 * 5 - 2, x);
  EXPECT_FLOAT_EQ(x[1], 10.0f);
}

TEST_F(FemLists, NodeNumbersRoundToTheNearestAndAMissingNodeStops) {
  FeModel& fe = fe_model();
  std::string t = cards("GNODE", {1, 1, 6, 0}) + cards("GCOORD", {1, 1, 2, 3});
  // 0.999999, 0.5 and 1.4999 must all become node 1; truncation would give 0 for the first two.
  t += cards("GELMNT1", {7, 1, 24, 0, 0.999999, 0.5, 1.4999, 1});
  t += cards("GELMNT1", {8, 2, 24, 0, 1, 1, 1, 2});
  fe.elem.allocate(2, FE_ELEM_COLS, "test");
  for (int e = 1; e <= 2; ++e) {
    fe.elem.at(e, 1) = e;
    fe.elem.at(e, 2) = 2;
    fe.elem.at(e, 3) = 4;
  }
  tfile(t + iend());
  ASSERT_EQ(run([] { TFILE_EXP(); }).status, -1);
  std::array<std::int32_t, 4> nodes{};
  std::array<float, 12> xyz{};
  int type = 0, n = 0;
  ELMNOD_FEM(1, type, n, nodes.data(), xyz.data());
  EXPECT_EQ(nodes, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
  // Node 2 has no coordinates. Its first would be record 3 x 2 - 2 = 4, the number the stop
  // reports.
  auto c = run([&] { ELMNOD_FEM(2, type, n, nodes.data(), xyz.data()); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                           "    file unit No.                  =     44",
                                           "    file record No.                =      4",
                                           "    location text:      subr. ELMNOD_FEM"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ana_test

// The element-type table of the plot file: FE type code to QLM type, node count and order.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "program/plotdata/eltyp_map.h"

using namespace ktr;

namespace {

TEST(EltypMap, TypesAndNodeOrders) {
  struct Case {
    int fe, qlm;
    std::vector<std::int64_t> qlm_order;   // the FE node numbers 1.. as the QLM list holds them
  };
  const std::vector<Case> cases = {
      {5, 5, {1, 2, 3, 4}},
      {7, 6, {1, 3, 5, 7, 2, 4, 6, 8}},
      {9, 6, {1, 3, 5, 7, 2, 4, 6, 8}},
      {8, 4, {1, 2, 3, 4, 5, 6}},
      {10, 4, {1, 2, 3, 4, 5, 6}},
      {3, 10, {1, 3, 5, 7, 13, 15, 17, 19, 2, 4, 6, 8, 14, 16, 18, 20, 9, 10, 11, 12}},
      {4, 12, {1, 3, 5, 10, 12, 14, 2, 4, 6, 11, 13, 15, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::array<std::int64_t, 20> nodes{};
    std::array<PlotXyz, 20> xyz{};
    const int n = static_cast<int>(c.qlm_order.size());
    for (int k = 0; k < n; ++k) {
      nodes[static_cast<std::size_t>(k)] = k + 1;
      xyz[static_cast<std::size_t>(k)] = {static_cast<float>(k + 1), 0.5f, -1.0f};
    }
    // The nodes alone, from a list with numbers in the slots beyond the count as well.
    std::array<std::int64_t, 20> alone = nodes;
    for (int k = n; k < 20; ++k) alone[static_cast<std::size_t>(k)] = 900 + k;
    EXPECT_EQ(ELTYP_MAP(c.fe, alone), c.qlm) << c.fe;
    EXPECT_EQ(ELTYP_MAP(c.fe, nodes, xyz), c.qlm) << c.fe;
    EXPECT_EQ(alone, nodes) << c.fe;
    EXPECT_EQ(qlm_type_of(c.fe).type, c.qlm);
    EXPECT_EQ(qlm_type_of(c.fe).nodes, n);
    for (int k = 0; k < 20; ++k) {
      const std::int64_t want = k < n ? c.qlm_order[static_cast<std::size_t>(k)] : 0;
      EXPECT_EQ(nodes[static_cast<std::size_t>(k)], want) << c.fe << " slot " << k + 1;
      EXPECT_EQ(xyz[static_cast<std::size_t>(k)][0], static_cast<float>(want)) << c.fe;
    }
  }
}

TEST(EltypMap, OtherTypesAreLeftAlone) {
  for (int fe : {0, 1, 2, 6, 11, 99}) {
    std::array<std::int64_t, 20> nodes{};
    std::array<PlotXyz, 20> xyz{};
    for (int k = 0; k < 20; ++k) nodes[static_cast<std::size_t>(k)] = 100 + k;
    std::array<std::int64_t, 20> alone = nodes;
    EXPECT_EQ(ELTYP_MAP(fe, nodes, xyz), fe);
    EXPECT_EQ(ELTYP_MAP(fe, alone), fe);
    EXPECT_EQ(nodes[0], 100);
    EXPECT_EQ(nodes[19], 119);
    EXPECT_EQ(alone, nodes);
    EXPECT_EQ(qlm_type_of(fe).type, 0);
  }
}

}  // namespace

// The foundation faces of a plot file: the lifted quadrilateral, its four Gauss points and
// axes, worked by hand for faces in three planes, and the stops for a face node outside the
// node table and a status outside the solver's table.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "program/plotdata/plot_foundation.h"

using namespace ktr;

namespace {

// Eight face nodes (corners 1, 3, 5, 7, mid-sides between) of the unit square spanned by u
// and v from o, as a node table.
std::vector<double> square(std::array<double, 3> o, std::array<double, 3> u, std::array<double, 3> v) {
  const double s[8][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
  std::vector<double> t;
  for (const auto& p : s)
    for (int c = 0; c < 3; ++c) t.push_back(o[c] + p[0] * u[c] + p[1] * v[c]);
  return t;
}

TEST(PlotFoundation, FacesArePointsAndAxesOfTheLiftedFace) {
  const float g = 0.5f / std::sqrt(3.0f);
  struct Case {
    const char* what;
    std::array<double, 3> o, u, v;
    std::array<float, 3> normal;
    std::array<float, 3> first_point;   // next to corner 1
  } cases[] = {
      {"z = 0", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f - g, 0.5f - g, 0.1f}},
      {"z = 2, turned", {0, 0, 2}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0.5f - g, 0.5f - g, 1.9f}},
      {"x = 3", {3, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {3.1f, 0.5f - g, 0.5f - g}},
  };
  for (const Case& c : cases) {
    const std::vector<double> nodc = square(c.o, c.u, c.v);
    const FoundationRow rows[] = {{1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 8, 4, 1, 2, 3, 4, 5, 6, 7, 8}};
    VqPart part;
    EXPECT_EQ(plot_foundation_part(rows, nodc, 100, 20, part), 108) << c.what;
    ASSERT_EQ(part.nodes.size(), 8u) << c.what;
    ASSERT_EQ(part.elems.size(), 1u) << c.what;
    EXPECT_EQ(part.npoints, 4) << c.what;
    const VqElem& e = part.elems[0];
    EXPECT_EQ(e.se_id, 1001);
    EXPECT_EQ(e.se_ord, 1);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.number, 21);
    EXPECT_EQ(e.qlm_type, 6);
    EXPECT_EQ(e.nnodes, 8);
    EXPECT_EQ(std::vector<std::int64_t>(e.nodes.begin(), e.nodes.begin() + 8),
              (std::vector<std::int64_t>{101, 103, 105, 107, 102, 104, 106, 108}));
    EXPECT_EQ(std::vector<std::int64_t>(e.refs.begin(), e.refs.end()), (std::vector<std::int64_t>(4, 0)));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(e.axes[static_cast<std::size_t>(k)], 0.5 * c.u[static_cast<std::size_t>(k)], 1e-6) << c.what;
      EXPECT_NEAR(e.axes[static_cast<std::size_t>(3 + k)], 0.5 * c.v[static_cast<std::size_t>(k)], 1e-6) << c.what;
      EXPECT_NEAR(e.axes[static_cast<std::size_t>(6 + k)], c.normal[static_cast<std::size_t>(k)], 1e-6) << c.what;
      EXPECT_NEAR(e.points[0][static_cast<std::size_t>(k)], c.first_point[static_cast<std::size_t>(k)], 1e-5) << c.what;
    }
    // Node 5 (corner 3 of the face) is lifted by 0.1 along the normal.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(part.nodes[4].xyz[static_cast<std::size_t>(k)],
                  c.o[static_cast<std::size_t>(k)] + c.u[static_cast<std::size_t>(k)] + c.v[static_cast<std::size_t>(k)] + 0.1 * c.normal[static_cast<std::size_t>(k)], 1e-6)
          << c.what;
    EXPECT_EQ(part.nodes[4].number, 105);
    EXPECT_EQ(part.nodes[4].se_id, 1001);
  }
}

TEST(PlotFoundation, DegenerateFaceStaysInPlace) {
  // All eight nodes at one point: no normal, nothing lifted, the points at that point.
  const std::vector<double> nodc(24, 2.0);
  const FoundationRow rows[] = {{1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}};
  VqPart part;
  plot_foundation_part(rows, nodc, 0, 0, part);
  ASSERT_EQ(part.elems.size(), 1u);
  for (const PlotXyz& p : part.elems[0].points)
    for (float x : p) EXPECT_NEAR(x, 2.0f, 1e-6f);
  for (int k = 6; k < 9; ++k) EXPECT_EQ(part.elems[0].axes[static_cast<std::size_t>(k)], 0.0f);
}

TEST(PlotFoundation, OutsideTheTablesStops) {
  ktr_test::WorkDir wd;
  const std::vector<double> nodc(21, 0.0);   // seven nodes only
  const FoundationRow rows[] = {{1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8}};
  VqPart part;
  auto c = ktr_test::capture_listing([&] { plot_foundation_part(rows, nodc, 0, 0, part); });
  EXPECT_EQ(c.status, 1);
  bool named = false;
  for (const std::string& l : c.lines) named = named || l.find("foundation face row 1 names node 8") != std::string::npos;
  EXPECT_TRUE(named);
  // No solver faces: any status look-up stops.
  auto s = ktr_test::capture_listing([] { plot_foundation_status(1, 1); });
  EXPECT_EQ(s.status, 1);
}

}  // namespace

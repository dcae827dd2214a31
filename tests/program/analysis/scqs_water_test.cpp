// SCQS_WPL4 and SCQS_WPL1 on a flat 2 x 1.5 element of thickness 0.4: a pressure p acting across
// both crack directions is a uniform in-plane stress (p, p, 0), which loads the nodes of the edge
// x = 2 with p t Ly / 6, 2 p t Ly / 3, p t Ly / 6 at four points, and the mid-side node alone
// with p t Ly at the centre.
#include <cmath>

#include "tests/program/analysis/scqs_fixture.h"

namespace scqs_test {
namespace {

constexpr double ScqsWaterLx = 2.0, ScqsWaterLy = 1.5, T = static_cast<double>(0.4f), P = 100.0;
constexpr int kScqsWaterEdgeX[3] = {2, 3, 4}, kScqsWaterEdgeY[3] = {4, 5, 6};

double scqs_water_edge(const double* v, const int (&nodes)[3], int comp) {
  double s = 0.0;
  for (int k : nodes) s += v[6 * k + comp];
  return s;
}

class ScqsWater : public ScqsFiles {
 protected:
  Element el = rectangle(ScqsWaterLx, ScqsWaterLy, T);
  void four(const std::function<void(Sec&)>& edit, Case dcase = Case{1, 0, 0, 1}) {
    std::vector<Sec> s;
    for (int p = 1; p <= 4; ++p) {
      Sec x;
      x.t = static_cast<float>(T);
      x.point = p;
      x.p1 = x.p2 = static_cast<float>(P);
      x.strains = {1.0e-3f, 1.0e-3f, 0, 0, 0, 0};
      if (edit) edit(x);
      s.push_back(x);
    }
    build(s, {dcase});
  }
  ktr_test::Captured wpl(int which, double out[48], std::array<int, 4> secs = {1, 2, 3, 4}) {
    return run([&] {
      if (which == 4) ktr::SCQS_WPL4(1, secs.data(), el.coor, el.thck, out);
      else ktr::SCQS_WPL1(1, secs.data(), el.coor, el.thck, out);
    });
  }
  std::array<double, 48> load4(const std::function<void(Sec&)>& edit = {}, Case dcase = Case{1, 0, 0, 1}) {
    four(edit, dcase);
    std::array<double, 48> v{};
    auto c = wpl(4, v.data());
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return v;
  }
};

TEST_F(ScqsWater, UniformPressureAcrossBothCracks) {
  set_slices(5);
  // The design case names no temperature profile (DTL= 0): the pressure loads all the same.
  const auto v = load4();
  const double q = P * T * ScqsWaterLy;
  EXPECT_NEAR(v[6 * 2], q / 6, 1e-9 * q);
  EXPECT_NEAR(v[6 * 3], 2 * q / 3, 1e-9 * q);
  EXPECT_NEAR(v[6 * 4], q / 6, 1e-9 * q);
  EXPECT_NEAR(scqs_water_edge(v.data(), kScqsWaterEdgeY, 1), P * T * ScqsWaterLx, 1e-9 * q);
  for (int c = 0; c < 3; ++c) {
    double s = 0.0;
    for (int k = 0; k < 8; ++k) s += v[static_cast<std::size_t>(6 * k + c)];
    EXPECT_NEAR(s, 0.0, 1e-9 * q) << c;
  }
  for (int k = 0; k < 8; ++k)
    for (int m = 3; m < 6; ++m) EXPECT_NEAR(v[static_cast<std::size_t>(6 * k + m)], 0.0, 1e-9 * q);

  double c1[48];
  ASSERT_EQ(wpl(1, c1).status, -1);
  EXPECT_NEAR(c1[6 * 3], q, 1e-9 * q);
  EXPECT_NEAR(c1[6 * 5 + 1], P * T * ScqsWaterLx, 1e-9 * q);
  for (int k : {0, 2, 4, 6})
    for (int m = 0; m < 6; ++m) EXPECT_EQ(c1[6 * k + m], 0.0) << "corner " << k + 1;
}

TEST_F(ScqsWater, CrackStatesAndTheThermalStrains) {
  set_slices(3);
  const double q = P * T * ScqsWaterLy;
  // At the crack strain itself, uncracked: nothing.
  for (double x : load4([](Sec& s) { s.strains = {8.0e-5f, 8.0e-5f, 0, 0, 0, 0}; })) EXPECT_EQ(x, 0.0);
  // One crack across x: the x edge alone is loaded.
  auto one = load4([](Sec& s) { s.strains = {1.0e-3f, 0, 0, 0, 0, 0}; });
  EXPECT_NEAR(scqs_water_edge(one.data(), kScqsWaterEdgeX, 0), q, 1e-9 * q);
  EXPECT_NEAR(scqs_water_edge(one.data(), kScqsWaterEdgeY, 1), 0.0, 1e-9 * q);
  // No pressure: nothing.
  for (double x : load4([](Sec& s) { s.p1 = s.p2 = 0.0f; })) EXPECT_EQ(x, 0.0);

  // A profile heating by 100 degrees takes the 1.0E-3 strains back below cracking: no load at
  // four points; the one-section routine takes the stored strains as they are.
  const auto free = load4();
  ktr::templ_table().ini(0);
  profile(4, {100, 100});
  for (double x : load4({}, Case{1, 0, 4, 1})) EXPECT_EQ(x, 0.0);
  double c1[48];
  ASSERT_EQ(wpl(1, c1).status, -1);
  EXPECT_NEAR(c1[6 * 3], q, 1e-9 * q);
  // A profile identity that no record has (two records, neither 9): no thermal strains.
  profile(5, {100, 100});
  const auto none = load4({}, Case{1, 0, 9, 1});
  for (int k = 0; k < 48; ++k) EXPECT_EQ(none[static_cast<std::size_t>(k)], free[static_cast<std::size_t>(k)]) << k;
}

TEST_F(ScqsWater, PressureOnFaceOneAndTheOrientation) {
  // Two layers at z = -0.1 and +0.1 carry 3/4 and 1/4 of p1: half the uniform resultant and the
  // moment (-0.1 * 3/4 + 0.1 * 1/4) p1 t/2 Ly about y at the x edge.
  set_slices(2);
  const double want_m = (-0.1 * 0.75 + 0.1 * 0.25) * P * (T / 2) * ScqsWaterLy;
  auto v = load4([](Sec& s) { s.p2 = 0.0f; });
  EXPECT_NEAR(scqs_water_edge(v.data(), kScqsWaterEdgeX, 0), P * T * ScqsWaterLy / 2, 1e-9 * P);
  EXPECT_NEAR(scqs_water_edge(v.data(), kScqsWaterEdgeX, 4), want_m, 1e-9 * P);
  // The section's normal against the element's: face 1 lies on the positive side.
  v = load4([](Sec& s) {
    s.p2 = 0.0f;
    s.u2 = {0, -1, 0};
    s.u3 = {0, 0, -1};
  });
  EXPECT_NEAR(scqs_water_edge(v.data(), kScqsWaterEdgeX, 0), P * T * ScqsWaterLy / 2, 1e-9 * P);
  EXPECT_NEAR(scqs_water_edge(v.data(), kScqsWaterEdgeX, 4), -want_m, 1e-9 * P);
  // One layer on the mid-plane: no moments; no layers: nothing.
  set_slices(1);
  v = load4([](Sec& s) { s.p2 = 0.0f; });
  for (int k = 0; k < 8; ++k)
    for (int m = 3; m < 6; ++m) EXPECT_EQ(v[static_cast<std::size_t>(6 * k + m)], 0.0);
  set_slices(0);
  for (double x : load4()) EXPECT_EQ(x, 0.0);
}

TEST_F(ScqsWater, BadSectionDataStops) {
  set_slices(2);
  struct Case {
    std::string name;
    int which;
    std::function<void(Sec&)> edit;
    std::array<int, 4> secs;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"four, DEC section out of range", 4, {}, {1, 2, 3, 5},
       {" ***ERROR found in subr. GET_DSEC", "    called from location : SCQS_WPL4"}},
      {"one, DEC section out of range", 1, {}, {7, 0, 0, 0},
       {" ***ERROR found in subr. GET_DSEC", "    called from location : SCQS_WPL1"}},
      {"point number 6", 4, [](Sec& s) { s.point = 6; }, {1, 2, 3, 4},
       {" ***ERROR : point No. of the OLC-file section record outside 1 to 4 :        6", "    subr. SCQS_WPL4"}},
      {"thickness 0", 1, [](Sec& s) { s.t = 0.0f; }, {1, 0, 0, 0},
       {" ***ERROR : the thickness of the section is not positive :  0.0000E+00", "    subr. SCQS_WPL1"}},
      {"four, thickness 0", 4, [](Sec& s) { s.t = 0.0f; }, {1, 2, 3, 4},
       {" ***ERROR : the thickness of the section is not positive :  0.0000E+00", "    subr. SCQS_WPL4"}},
  };
  for (const Case& c : cases) {
    four(c.edit);
    double v[48];
    auto r = wpl(c.which, v, c.secs);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.lines)) << c.name << "\n" << ktr_test::joined(r.lines);
  }
  // Nodes without thickness: det J = 0.
  for (int which : {4, 1}) {
    four({});
    for (float& t : el.thck) t = 0.0f;
    double v[48];
    auto r = wpl(which, v);
    for (float& t : el.thck) t = static_cast<float>(T);
    EXPECT_EQ(r.status, 1) << which;
    EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR : the water-pressure load of the section is not finite",
                                             which == 4 ? "    subr. SCQS_WPL4" : "    subr. SCQS_WPL1"}))
        << ktr_test::joined(r.lines);
  }
}

}  // namespace
}  // namespace scqs_test

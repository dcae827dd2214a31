// The thermal loads SCQS_THL4, SCQS_THL1 and SCQS_THL0 on a flat 2 x 1.5 element of thickness
// 0.4 with sections on real DEC- and OLC-files, against the resultants of a uniform profile worked
// out by hand: on a flat rectangle a uniform in-plane force N per unit width loads the nodes of
// the edge x = 2 with N Ly in all (1/6, 2/3, 1/6 at the three nodes), a layer at depth z adds
// the moment z N Ly about y.
#include <cmath>

#include "program/loadcases/depar.h"
#include "program/materials/rmpec.h"
#include "tests/program/analysis/scqs_fixture.h"

namespace scqs_test {
namespace {

constexpr double ScqsThermalE = 3.0e7, Es = 2.0e8, Lx = 2.0, Ly = 1.5, ScqsThermalT = 0.4;
// Nodes (0-based) of the edges x = Lx and y = Ly.
constexpr int kEdgeX[3] = {2, 3, 4}, kEdgeY[3] = {4, 5, 6};

double edge(const double* v, const int (&nodes)[3], int comp) {
  double s = 0.0;
  for (int k : nodes) s += v[6 * k + comp];
  return s;
}
double total(const double* v, int comp) {
  double s = 0.0;
  for (int k = 0; k < 8; ++k) s += v[6 * k + comp];
  return s;
}

class ScqsThermal : public ScqsFiles {
 protected:
  Element el = rectangle(Lx, Ly, ScqsThermalT);
  // A section of the element at its point number, cooled by a uniform 10 degrees (alpha 1.0E-5:
  // free strain -1.0E-4, mechanical strain +1.0E-4, below cracking).
  static Sec section(int point) {
    Sec s;
    s.t = static_cast<float>(ScqsThermalT);
    s.point = point;
    return s;
  }
  void four(const std::function<void(Sec&)>& edit = {}, Case dcase = Case{1, 0, 1, 0}) {
    std::vector<Sec> s;
    for (int p = 1; p <= 4; ++p) {
      s.push_back(section(p));
      if (edit) edit(s.back());
    }
    build(s, {dcase});
  }
  ktr_test::Captured thl(int which, double out[48], std::array<int, 4> secs = {1, 2, 3, 4}) {
    return run([&] {
      if (which == 4) ktr::SCQS_THL4(1, secs.data(), el.coor, el.thck, out);
      else if (which == 1) ktr::SCQS_THL1(1, secs.data(), el.coor, el.thck, out);
      else ktr::SCQS_THL0(secs.data(), el.coor, el.thck, out);
    });
  }
  // Words 52-59 of design section n.
  static std::array<float, 8> forces(int n) {
    get_section(n);
    std::array<float, 8> f{};
    for (int k = 0; k < 8; ++k) f[static_cast<std::size_t>(k)] = word_f(block(1), 52 + k);
    return f;
  }
  void SetUp() override {
    ScqsFiles::SetUp();
    profile(1, {-10, -10});
  }
};

const float kEt = -10.0f * 1.0e-5f;   // the free strain of the profile

TEST_F(ScqsThermal, FourSectionsOfAUniformProfile) {
  set_slices(10);
  // Rebar along x at z = 0.15 (1.0E-3 m2/m), tendon along y at z = -0.1 (5.0E-4 m2/m).
  four([](Sec& s) {
    s.rebar = {rebar(1, 1.0e-3f, 0.15f)};
    s.tendons = {tendon(5.0e-4f, -0.1f, 0.0f, 0.0f, 1.0f)};
  });
  double v[48];
  auto c = thl(4, v);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double nc = ScqsThermalE * kEt * ScqsThermalT, fr = Es * kEt * 1.0e-3, ft = Es * kEt * 5.0e-4;
  // N1, N2, N12, M1, M2, M12 and two zeros in every section.
  const std::array<double, 8> want = {nc + fr, nc + ft, 0, -fr * 0.15f, -ft * -0.1f, 0, 0, 0};
  for (int n = 1; n <= 4; ++n) {
    const auto f = forces(n);
    for (std::size_t w = 0; w < 8; ++w) EXPECT_NEAR(f[w], want[w], 1e-4 * std::fabs(nc)) << "section " << n << " word " << 52 + w;
  }
  EXPECT_NEAR(edge(v, kEdgeX, 0), (nc + fr) * Ly, 1e-6 * std::fabs(nc));
  EXPECT_NEAR(edge(v, kEdgeY, 1), (nc + ft) * Lx, 1e-6 * std::fabs(nc));
  EXPECT_NEAR(v[6 * 2], (nc + fr) * Ly / 6, 1e-6 * std::fabs(nc));
  EXPECT_NEAR(v[6 * 3], (nc + fr) * Ly * 2 / 3, 1e-6 * std::fabs(nc));
  // The bar's force at z = 0.15 turns about y at the x edge, the tendon's at z = -0.1 about x at
  // the y edge (r x F), the concrete's pair off.
  EXPECT_NEAR(edge(v, kEdgeX, 4), 0.15f * fr * Ly, 1e-6);
  EXPECT_NEAR(edge(v, kEdgeY, 3), -(-0.1f) * ft * Lx, 1e-6);
  for (int comp = 0; comp < 6; ++comp) EXPECT_NEAR(total(v, comp), 0.0, 1e-9) << comp;
}

TEST_F(ScqsThermal, OneSectionWeighsItsLayersAsFourSections) {
  // The same tendon and bar in one section at the centre and in four equal sections: the same
  // resultant at the edge (the centre point loads the mid-side node alone).
  set_slices(0);
  ktr::set_D_COD(ktr::DCOD_EC2);
  ktr::rmpec_table().ini(0);
  ktr::RmpecRec ec = ktr::RmpecRec::defaults();
  ec.set_i(ktr::RmpecRec::ID, 1);
  ktr::rmpec_table().append(ec, 4);
  four([](Sec& s) {
    s.rebar = {rebar(1, 1.0e-3f, 0.05f)};
    s.tendons = {tendon(5.0e-4f, 0.0f)};
  });
  double v4[48], v1[48];
  ASSERT_EQ(thl(4, v4).status, -1);
  auto c = thl(1, v1);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double want = Es * kEt * 1.5e-3 * Ly;
  EXPECT_NEAR(edge(v4, kEdgeX, 0), want, 1e-6 * std::fabs(want));
  EXPECT_NEAR(edge(v1, kEdgeX, 0), want, 1e-6 * std::fabs(want));
  EXPECT_NEAR(v1[6 * 3], want, 1e-6 * std::fabs(want));
  EXPECT_EQ(v1[6 * 2], 0.0);
  EXPECT_NEAR(edge(v1, kEdgeX, 4), edge(v4, kEdgeX, 4), 1e-6 * std::fabs(want));
  // The tendon adds nothing to the thermal section forces of one section, the bar does.
  const auto f = forces(1);
  EXPECT_NEAR(f[0], Es * kEt * 1.0e-3, 1e-3);
  EXPECT_NEAR(f[3], -Es * kEt * 1.0e-3 * 0.05f, 1e-4);
  ktr::set_D_COD(ktr::DCOD_NS3473);
}

TEST_F(ScqsThermal, TheThicknessToleranceStaysTheRunsValue) {
  set_slices(0);
  ktr::DEPAR_BLOCK().set_real(ktr::DeparBlock::kTTol, 0.02f);
  ktr::DEPAR_BLOCK().set_real(ktr::DeparBlock::kPTol, 10.0f);
  // P_TOL 10 % of 0.4: 0.04, half of it moves a bar near the mid-plane. A bar at -0.01 crosses
  // to +0.01, one at +0.01 stays, one at 0 does not move.
  for (const float z : {-0.01f, 0.01f, 0.0f}) {
    four([z](Sec& s) { s.rebar = {rebar(1, 1.0e-3f, z)}; });
    double v[48];
    ASSERT_EQ(thl(4, v).status, -1);
    const double zs = z == 0.0f ? 0.0 : 0.01;
    EXPECT_NEAR(forces(1)[3], -Es * kEt * 1.0e-3 * zs, 1e-5) << z;
    EXPECT_EQ(ktr::DEPAR_BLOCK().real(ktr::DeparBlock::kTTol), 0.02f);
  }
}

TEST_F(ScqsThermal, ASectionWithoutItsProfileGivesNothing) {
  set_slices(4);
  // Profiles on F-sections 1 and 3, then on 2 and 4: each section is looked at afresh, and the
  // two halves add up to the load of the profile on all four.
  auto half = [&](int a, int b, double v[48]) {
    ktr::templ_table().ini(0);
    profile(1, {-10, -10}, a, a);
    profile(1, {-10, -10}, b, b);
    four();
    ASSERT_EQ(thl(4, v).status, -1);
    for (int n = 1; n <= 4; ++n) {
      const auto f = forces(n);
      if (n == a || n == b) EXPECT_NEAR(f[0], ScqsThermalE * kEt * ScqsThermalT, 1e-6 * ScqsThermalE * std::fabs(kEt) * ScqsThermalT) << n;
      else
        for (float w : f) EXPECT_EQ(w, 0.0f) << n;
    }
  };
  double v13[48], v24[48], all[48];
  half(1, 3, v13);
  half(2, 4, v24);
  ktr::templ_table().ini(0);
  profile(1, {-10, -10});
  four();
  ASSERT_EQ(thl(4, all).status, -1);
  for (int k = 0; k < 48; ++k) EXPECT_NEAR(v13[k] + v24[k], all[k], 1e-9) << k;
}

TEST_F(ScqsThermal, TheSectionAxesTurnedAgainstThePointAxes) {
  // A bar along section axis 1 turned 30 degrees from x loads the element as the same bar at
  // 30 degrees in a section whose axes are the point axes.
  set_slices(0);
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  four([&](Sec& s) {
    s.u1 = {c30, s30, 0};
    s.u2 = {-s30, c30, 0};
    s.rebar = {rebar(1, 1.0e-3f, 0.1f)};
  });
  double turned[48], plain[48];
  ASSERT_EQ(thl(4, turned).status, -1);
  four([&](Sec& s) { s.rebar = {rebar(1, 1.0e-3f, 0.1f, static_cast<float>(c30), static_cast<float>(s30))}; });
  ASSERT_EQ(thl(4, plain).status, -1);
  for (int k = 0; k < 48; ++k) EXPECT_NEAR(turned[k], plain[k], 1e-6 * std::fabs(Es * kEt * 1e-3)) << k;
}

TEST_F(ScqsThermal, LoadKindZero) {
  ktr::YQ_MODEL().MISO = {ktr::MisoRec{2.5e7f, 0.2f, 0, 0, 0}};
  four();
  struct Case {
    int n;
    std::vector<float> temps;
  };
  for (const Case& c : std::vector<Case>{{6, {-10, -10}}, {1, {-10, 30}}, {6, {0, 0}}}) {
    set_slices(c.n);
    ktr::templ_table().ini(0);
    profile(5, c.temps);
    double v[48];
    auto r = thl(0, v);
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
    const double mean = (c.temps.front() + c.temps.back()) / 2 * 1.0e-5;
    EXPECT_NEAR(edge(v, kEdgeX, 0), 2.5e7 * mean * ScqsThermalT * Ly, 1e-6 * 1500) << c.n;
    for (int k = 0; k < 8; ++k)
      for (int m = 3; m < 6; ++m) EXPECT_NEAR(v[6 * k + m], 0.0, 1e-9) << c.n << " node " << k + 1;
    for (int comp = 0; comp < 3; ++comp) EXPECT_NEAR(total(v, comp), 0.0, 1e-9);
  }
  ktr::YQ_MODEL().MISO.clear();
  double v[48];
  auto r = thl(0, v);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR : load kind 0 of the layered shells needs FE material No. 1, and the model has none",
                                           "    subr. SCQS_THL0"}));
}

TEST_F(ScqsThermal, BadSectionDataStops) {
  set_slices(4);
  struct Case {
    std::string name;
    int which;
    std::function<void(Sec&)> edit;
    std::array<int, 4> secs;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"DEC section out of range", 4, {}, {1, 2, 3, 9},
       {" ***ERROR found in subr. GET_DSEC", "    called from location : SCQS_THL4"}},
      {"one section out of range", 1, {}, {0, 2, 3, 4},
       {" ***ERROR found in subr. GET_DSEC", "    called from location : SCQS_THL1"}},
      {"kind 0, OLC section out of range", 0, {}, {1, 2, 3, 9},
       {" ***ERROR found in subr. GET_DSEC", "    called from location : SCQS_THL0"}},
      {"thickness 0", 4, [](Sec& s) { s.t = 0.0f; }, {1, 2, 3, 4},
       {" ***ERROR : the thickness of the section is not positive :  0.0000E+00",
        "    element No.        3, design section No.        1: PA=P FS=     1 HS=     1", "    subr. SCQS_THL4"}},
      {"one, thickness 0", 1, [](Sec& s) { s.t = 0.0f; }, {1, 2, 3, 4},
       {" ***ERROR : the thickness of the section is not positive :  0.0000E+00", "    subr. SCQS_THL1"}},
      {"point number 0", 4, [](Sec& s) { s.point = 0; }, {1, 2, 3, 4},
       {" ***ERROR : point No. of the OLC-file section record outside 1 to 4 :        0", "    subr. SCQS_THL4"}},
  };
  ktr::YQ_MODEL().MISO = {ktr::MisoRec{2.5e7f, 0.2f, 0, 0, 0}};
  for (const Case& c : cases) {
    four(c.edit);
    ktr::SCQS_ELEMENT() = 3;
    double v[48];
    auto r = thl(c.which, v, c.secs);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.lines)) << c.name << "\n" << ktr_test::joined(r.lines);
  }
  // Nodes without thickness: det J = 0; the stop comes before the section's record is written.
  for (int which : {4, 1, 0}) {
    // The one-section element with a tendon alone (its concrete law is the design code's).
    set_slices(which == 1 ? 0 : 4);
    four([](Sec& s) { s.tendons = {tendon(5.0e-4f, 0.05f)}; });
    for (float& t : el.thck) t = 0.0f;
    double v[48];
    auto r = thl(which, v);
    for (float& t : el.thck) t = static_cast<float>(ScqsThermalT);
    EXPECT_EQ(r.status, 1) << which;
    const std::string name = which == 4 ? "SCQS_THL4" : which == 1 ? "SCQS_THL1" : "SCQS_THL0";
    EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR : the thermal load of the section is not finite", "    subr. " + name}))
        << ktr_test::joined(r.lines);
    if (which != 0) {
      for (float f : forces(1)) EXPECT_EQ(f, 0.0f) << which;
    }
  }
}

}  // namespace
}  // namespace scqs_test

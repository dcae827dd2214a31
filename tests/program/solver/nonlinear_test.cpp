// The non-linear iteration against closed forms: a block settling uniformly on an elastic
// foundation, a beam on a Winkler bed; the printed blocks, the monitor and the convergence
// test; the load-factor search.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "program/run/run_state.h"
#include "tests/program/solver/nonlinear_fixture.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

// A block of 3 x 3 x 3 elements over 3 x 3 x h on supports at z = 0, pressure q on its top.
testsupport::SolidModel bedded_block(double h, double q) {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 3, 3, 3.0, 3.0, h);
  m.materials[0] = {3.0e7f, 0.0f, 0.0f, 0.0f, 1.0e-5f};
  support_plane(m, 2, 0.0);
  pressure_on(m, 1, 2, h, 1, q);
  return m;
}

TEST_F(NonlinearTest, UniformSettlementIsPressureOverModulusPlusElasticShortening) {
  const double h = 2.0, q = 100.0, cnm = 1.0e5, e = 3.0e7;
  const testsupport::SolidModel m = bedded_block(h, q);
  statement("FOUND CNM=1.E5 CTM=1.E4 FCO=0.5 LAR=BC");
  const ktr_test::Captured c = nli(m);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double want = q / cnm + q * h / e;
  for (int k : m.nodes_at(2, h)) EXPECT_NEAR(ldis(k, 3), -want, 1e-9 * want) << k;
  for (int k : m.nodes_at(2, 0.0)) EXPECT_NEAR(ldis(k, 3), -q / cnm, 1e-9 * want) << k;
  // Iteration 1 solves it; iteration 2 finds no change and ends the iteration.
  EXPECT_EQ(ktr::nli_stats().iterations, 2);
  const auto maxd = lines_with(c, "     max node displ.  (mm)    ");
  ASSERT_EQ(maxd.size(), 1u);
  EXPECT_EQ(maxd[0].substr(50), "    -1.007");
  const auto diff = lines_with(c, "     displ. differ.  (mm)     ");
  ASSERT_EQ(diff.size(), 1u);
  // The change of the second iteration is rounding noise: zero to the printed digits, of
  // either sign (its sign follows the solver's summation order on the machine at hand).
  ASSERT_EQ(diff[0].size(), 60u) << diff[0];
  for (int k = 0; k < 3; ++k) {
    const std::string field = diff[0].substr(30 + 10 * k, 10);
    EXPECT_TRUE(field == "     0.000" || field == "    -0.000") << diff[0];
  }
  // The supports went to the foundation: no reactions; the load of the first solve is q A.
  EXPECT_TRUE(in_order(c.lines, {"", "     run No.     1",
                                 "     directions:                       X         Y         Z        MX        MY        MZ",
                                 "     sum node loads   (KN)             0         0      -900     -1350      1350         0",
                                 "     sum node reaction forces          0         0         0         0         0         0",
                                 "", "     run No.     2", "     sum residual loads                0         0         0         0         0         0"}))
      << ktr_test::joined(c.lines);
  // The column of the design case holds the displacements.
  EXPECT_EQ(SolverTest::u(m.nodes_at(2, h)[0], 3, 1), ldis(m.nodes_at(2, h)[0], 3));
}

// A beam of 40 x 2 x 2 elements over 20 x 1 x 0.5 on a bed of modulus k (beta L = 12, tension as
// compression), a load P across the top at mid-span: the closed form of a free beam of
// finite length on a Winkler bed, w(0) = P beta / (2 k) (cosh bL + cos bL + 2) / (sinh bL + sin bL),
// and the shape P beta / (2 k) e^(-bx) (cos bx + sin bx) of the long beam away from the ends.
TEST_F(NonlinearTest, WinklerBeamFollowsTheClosedForm) {
  const double l = 20.0, b = 1.0, hb = 0.5, e = 3.0e7, p = 100.0, k = 162000.0;
  testsupport::SolidModel m = testsupport::brick_mesh(40, 2, 2, l, b, hb);
  m.materials[0] = {3.0e7f, 0.0f, 0.0f, 0.0f, 1.0e-5f};
  support_plane(m, 2, 0.0);
  std::vector<int> top;
  for (int n : m.nodes_at(0, l / 2))
    if (std::abs(m.nodes[static_cast<std::size_t>(n - 1)][2] - hb) < 1e-9) top.push_back(n);
  ASSERT_EQ(top.size(), 5u);
  // The consistent line load of a quadratic edge: 1/6, 4/6, 1/6 per element across the width.
  for (int n : top) {
    const double y = m.nodes[static_cast<std::size_t>(n - 1)][1];
    const double w = (y == 0.0 || y == b) ? 1.0 / 12 : (y == 0.5 ? 2.0 / 12 : 4.0 / 12);
    m.node_loads.push_back({1, n, 0, {0.0, 0.0, -p * w}, {0, 0, 0}});
  }
  statement("FOUND CNM=162000 CTM=1 FCO=0.5 TNM=162000 TMA=1.E9 LAR=BC");
  std::array<double, 6> s{};
  const ktr_test::Captured c = run([&] {
    prepare(m);
    load({{1, 1.0}});
    ktr::YQSOL_NLI(1, false);
    // The bed carries the load: the sum of the spring forces is P.
    ktr::EqSystem& q = ktr::EQ_SYS();
    std::fill(q.DLOA.begin(), q.DLOA.end(), 0.0);
    ktr::FOUND_FORCES(2);
    ktr::LOAD_SUMS(s);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double inertia = b * hb * hb * hb / 12.0;
  const double beta = std::pow(k / (4.0 * e * inertia), 0.25), bl = beta * l;
  ASSERT_NEAR(bl, 12.0, 1e-9);
  const double w0 = p * beta / (2.0 * k) * (std::cosh(bl) + std::cos(bl) + 2.0) / (std::sinh(bl) + std::sin(bl));
  // The bed's deflection: the bottom fibre on the centre line.
  auto bottom = [&](double x) {
    for (int n : m.nodes_at(0, x))
      if (m.nodes[static_cast<std::size_t>(n - 1)][1] == 0.5 && m.nodes[static_cast<std::size_t>(n - 1)][2] == 0.0)
        return -ldis(n, 3);
    return 0.0;
  };
  // The solid adds its shear deformation and the indentation under the load (about 2 %).
  EXPECT_NEAR(bottom(l / 2), w0, 0.025 * w0);
  for (double x : {1.0, 2.0, 3.0, 4.0, 6.0}) {
    const double bx = beta * x;
    const double w = p * beta / (2.0 * k) * std::exp(-bx) * (std::cos(bx) + std::sin(bx));
    EXPECT_NEAR(bottom(l / 2 + x), w, 0.015 * w0) << x;
    EXPECT_NEAR(bottom(l / 2 - x), bottom(l / 2 + x), 1e-9) << x;
  }
  EXPECT_NEAR(s[2], p, 1e-6 * p);
}

}  // namespace
}  // namespace solver_test

namespace solver_test {
namespace {

// The printed resultants round halves away from zero; a largest load component below a half
// prints as 0. NDT = 0 runs every one of the NSR iterations; NSR = 1 stores the linear
// solution after one block.
TEST_F(NonlinearTest, BlocksRoundHalvesAwayFromZeroAndRunToTheIterationLimit) {
  testsupport::SolidModel m = cantilever(20, 2, 2, 0.0);
  m.node_loads.clear();
  const std::vector<int> tip = m.nodes_at(0, 10.0);
  m.node_loads.push_back({1, tip[0], 0, {-2.5, 0.4, 2.1}, {0, 0, 0}});
  m.node_loads.push_back({1, tip[1], 0, {0.0, 0.0, 0.4}, {0, 0, 0}});
  ktr::NONLI_NSR() = 3;
  ktr::NONLI_NDT() = 0.0f;
  ktr_test::Captured c = nli(m);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(lines_with(c, "     run No.").size(), 3u);
  const auto sums = lines_with(c, "     sum node loads   (KN)    ");
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].substr(30, 30), "        -3         0         3");
  const auto maxl = lines_with(c, "     max node loads   (KN)    ");
  ASSERT_EQ(maxl.size(), 1u);
  EXPECT_EQ(maxl[0], "     max node loads   (KN)            -3         0         2");
  // The residual loads of a linear model vanish; the monitored nodes stay.
  for (const std::string& l : lines_with(c, "     sum residual loads       "))
    EXPECT_EQ(l, "     sum residual loads                0         0         0         0         0         0");
  EXPECT_EQ(lines_with(c, "     displ. differ.  (mm)     ").size(), 2u);

  ktr::NONLI_NSR() = 1;
  std::vector<double> gdis;
  c = run([&] {
    prepare(m);
    load({{1, 1.0}});
    ktr::YQSOL_NLI(1, false);
    gdis.assign(ktr::gdis_col(1), ktr::gdis_col(1) + ktr::EQ_SYS().NEQ);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(lines_with(c, "     run No.").size(), 1u);
  EXPECT_EQ(lines_with(c, "     sum residual loads       ").size(), 0u);
  EXPECT_EQ(gdis, ktr::EQ_SYS().LDIS);
  EXPECT_NE(gdis[static_cast<std::size_t>(3 * (tip[0] - 1))], 0.0);
}

// The prisms are elastic: their K u leaves the out-of-balance load, so the column under a
// pressure on its top (sigma_zz = -p) stands at u = (nu p x, nu p y, -p z) / E after the
// first solve and the second finds nothing to correct.
TEST_F(NonlinearTest, PrismsTakeTheirShareOutOfTheResidual) {
  testsupport::SolidModel m = testsupport::prism_column().m;
  m.gravity.clear();
  const double p = 120.0, e = 3.0e7f, nu = 0.25f;
  m.face_loads.push_back({1, 3, 1, p});
  m.face_loads.push_back({1, 4, 1, p});
  const ktr_test::Captured c = nli(m);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::nli_stats().iterations, 2);
  for (int k = 1; k <= static_cast<int>(m.nodes.size()); ++k) {
    const auto& q = m.nodes[static_cast<std::size_t>(k - 1)];
    EXPECT_NEAR(ldis(k, 1), nu * p * q[0] / e, 1e-13) << k;
    EXPECT_NEAR(ldis(k, 2), nu * p * q[1] / e, 1e-13) << k;
    EXPECT_NEAR(ldis(k, 3), -p * q[2] / e, 1e-13) << k;
  }
}

// Contact elements at the root of a bar pulled along its axis open after the first solve:
// from the second iteration on they keep a millionth of their stiffness and give no internal
// force, so the second solve moves the bar by about a million times their first elongation.
TEST_F(NonlinearTest, OpenContactElementsKeepAMillionthOfTheirStiffness) {
  testsupport::SolidModel m = cantilever(20, 2, 2, 0.0);
  m.materials[0] = {3.0e7f, 0.0f, 0.0f, 0.0f, 1.0e-5f};
  m.node_loads.clear();
  const std::vector<int> tip = m.nodes_at(0, 10.0);
  for (int n : tip) m.node_loads.push_back({1, n, 0, {100.0 / static_cast<double>(tip.size()), 0, 0}, {0, 0, 0}});
  ktr::NONLI_NSR() = 2;
  const int root[4] = {1, 21, 41, 61};
  std::vector<double> first;
  const ktr_test::Captured c = run([&] {
    prepare(m);
    // The four root elements are contact elements across x (SHSEC ET=1 of their section).
    ktr::CELM().clear();
    for (int e : root) {
      ktr::nl_elm(2, e) = 1;
      ktr::nl_elm(7, e) = 2;
      ktr::CelmRec r{};
      r.set_wi(1, 1);
      r.set_wi(2, e);
      r.set_wf(4, 1.0f);
      ktr::CELM().push_back(r);
      ktr::nl_elm(8, e) = ktr::NCELM();
    }
    load({{1, 1.0}});
    ktr::NONLI_NSR() = 1;
    ktr::YQSOL_NLI(1, false);
    first = ktr::EQ_SYS().LDIS;
    ktr::NONLI_NSR() = 2;
    load({{1, 1.0}});
    ktr::YQSOL_NLI(1, false);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {"     run No.     2", "     ->OUT : internal element No.      1",
                                 "     ->OUT : internal element No.     21", "     ->OUT : internal element No.     41",
                                 "     ->OUT : internal element No.     61"}))
      << ktr_test::joined(c.lines);
  for (const ktr::CelmRec& r : ktr::CELM()) EXPECT_EQ(r.wi(1), 0);
  // The root slab's elongation in the first solve: the x displacement at x = 0.5.
  double slab = 0.0;
  for (int n : m.nodes_at(0, 0.5)) slab = std::max(slab, first[static_cast<std::size_t>(3 * (n - 1))]);
  const double tip_move = ldis(tip[0], 1) - first[static_cast<std::size_t>(3 * (tip[0] - 1))];
  EXPECT_NEAR(tip_move / slab, 1.0e6, 0.05e6);
}

TEST_F(NonlinearTest, AFailedSolveStopsTheRun) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  for (auto& s : m.supports) s = {s.node, 1, 0, 0};
  const ktr_test::Captured c = nli(m);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"***ERROR when solving the system : zero pivot, numerical factorization or iterative refinement problem",
                                 "   error occurs in phase         : Numerical factorization", "",
                                 " FEM-analysis failed, subr. YQSOL_NLI"}))
      << ktr_test::joined(c.lines);
}

// A block on a frictionless bed (tension as compression) pushed sideways by a load so small
// that it slides 0.6E-10 m per unit factor: the bed's tangential springs of 1 kPa/m hold it
// while a point has slid less than 1.0E-10 m and let go beyond, so the factor that moves it
// further leaves the block free to slide and its solve fails.
testsupport::SolidModel sliding_block() {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 3, 3, 3.0, 3.0, 1.0);
  m.materials[0] = {3.0e7f, 0.0f, 0.0f, 0.0f, 1.0e-5f};
  support_plane(m, 2, 0.0);
  const std::vector<int> top = m.nodes_at(2, 1.0);
  for (int n : top)
    m.node_loads.push_back({1, n, 0, {9.0 * 0.6e-10 / static_cast<double>(top.size()), 0.0, 0.0}, {0, 0, 0}});
  return m;
}

TEST_F(NonlinearTest, LoadFactorSearchReturnsTheFactorBeforeTheFailedSolve) {
  const testsupport::SolidModel m = sliding_block();
  statement("FOUND CNM=1.E5 TNM=1.E5 TMA=1.E9 LAR=BC");
  struct Case {
    std::vector<float> factors;
    float want;
    int failed_at;   // 0: none fails
  };
  const Case cases[] = {{{1.0f, 1.5f, 2.0f}, 1.5f, 3}, {{2.0f, 1.0f}, 0.0f, 1}, {{1.2f, 0.8f}, 0.8f, 0}};
  for (const Case& t : cases) {
    ktr::NONLI_GLF() = t.factors;
    float f = -1.0f;
    bool gdis_zero = true;
    const ktr_test::Captured c = run([&] {
      prepare(m);
      load({{1, 1.0}});
      ktr::YQSOL_GLF(1, false, f);
      // The search writes no column of GDIS.
      for (double v : ktr::YQ_ARRAYS().GDIS) gdis_zero = gdis_zero && v == 0.0;
    });
    EXPECT_TRUE(gdis_zero);
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_EQ(f, t.want);
    const auto runs = lines_with(c, "     run No.     1");
    if (t.failed_at > 0) {
      char text[64];
      std::snprintf(text, sizeof text, " global safety load factor: %8.3f", double(t.factors[static_cast<std::size_t>(t.failed_at - 1)]));
      EXPECT_TRUE(in_order(c.lines, {"***ERROR when solving the system : zero pivot, numerical factorization or iterative refinement problem",
                                     "", " FEM-analysis failed for", text}))
          << ktr_test::joined(c.lines);
      EXPECT_EQ(runs.size(), static_cast<std::size_t>(t.failed_at));
    } else {
      EXPECT_EQ(lines_with(c, " FEM-analysis failed for").size(), 0u);
      EXPECT_EQ(runs.size(), t.factors.size());
    }
  }
}

// Every factor starts on the state of the factor before it: its first solve takes the
// internal forces of that state out as the later solves do, so with one iteration per factor
// the elastic cantilever ends at the last factor times its linear solution (not at the sum of
// all factors).
TEST_F(NonlinearTest, EveryFactorCorrectsTheStateItStartsOn) {
  const testsupport::SolidModel m = cantilever(20, 2, 2);
  ktr::NONLI_NSR() = 1;
  ASSERT_EQ(nli(m).status, -1);
  const std::vector<double> linear = ktr::EQ_SYS().LDIS;
  for (int nsr : {1, 3}) {
    ktr::NONLI_NSR() = nsr;
    ktr::NONLI_NDT() = 0.0f;
    ktr::NONLI_GLF() = {1.0f, 1.5f, 2.0f};
    float f = -1.0f;
    const ktr_test::Captured c = run([&] {
      prepare(m);
      load({{1, 1.0}});
      ktr::YQSOL_GLF(1, false, f);
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(ktr::nli_stats().iterations, 3 * nsr);
    double worst = 0.0, top = 0.0;
    for (std::size_t i = 0; i < linear.size(); ++i) {
      worst = std::max(worst, std::abs(ktr::EQ_SYS().LDIS[i] - 2.0 * linear[i]));
      top = std::max(top, std::abs(linear[i]));
    }
    EXPECT_LT(worst, 1e-9 * top) << nsr;
  }
}

// Runs that end at NSR= with the last displacement difference not below NDT= give a counted
// warning per design case (per factor in the load-factor search); NDT= 0 asks for NSR= runs
// and gives none. The elastic cantilever (10 x 1 x 1, E 3.0E7, nu 0.2, -100 kN at the tip):
// run 1 moves the tip from rest by the linear deflection, by Timoshenko's beam
// P L^3 / (3 E I) + P L / (5/6 G A) = 0.013333 + 0.000096 = 0.013429 m; run 2 finds nothing
// to correct. In the search each factor's first run takes the state of the factor before
// to its own linear solution: factors 1.0, 1.5, 2.0 move it by 1.0, 0.5 and 0.5 times that.
TEST_F(NonlinearTest, RunsThatEndAtTheLimitWarnUnlessNdtIsZero) {
  const testsupport::SolidModel m = cantilever(20, 2, 2);
  const double w = 100.0 * 1000.0 / (3.0 * 3.0e7 / 12.0) + 100.0 * 10.0 / (5.0 / 6.0 * 1.25e7);
  const std::string head = " ***WARNING : non-linear analysis not converged, design case   1  BAS7";
  struct Case {
    int nsr;
    float ndt;
    std::vector<float> glf;
    std::vector<double> moved;   // per warning, the last difference in units of w
  };
  const Case cases[] = {
      {1, 1.0e-4f, {}, {1.0}},              // one run: no test, still a warning
      {1, 0.0f, {}, {}},                    // NDT= 0: the runs asked for
      {1, -1.0f, {}, {}},
      {1, 0.02f, {}, {}},                   // the first run already moved less than NDT=
      {3, 1.0e-5f, {}, {}},                 // run 2 converges
      {3, 0.0f, {}, {}},
      {1, 1.0e-4f, {1.0f, 1.5f, 2.0f}, {1.0, 0.5, 0.5}},
      {3, 0.0f, {1.0f, 1.5f, 2.0f}, {}},
      {3, 1.0e-5f, {1.0f, 1.5f, 2.0f}, {}},
  };
  for (const Case& t : cases) {
    ktr::NONLI_NSR() = t.nsr;
    ktr::NONLI_NDT() = t.ndt;
    ktr::NONLI_GLF() = t.glf;
    ktr::DEPR_ARR()[0].set_field(0, 9, "BAS7");
    const int before = ktr::run_info().warnings;
    const ktr_test::Captured c = run([&] {
      prepare(m);
      load({{1, 1.0}});
      float f = 0.0f;
      if (t.glf.empty()) ktr::YQSOL_NLI(1, false);
      else ktr::YQSOL_GLF(1, false, f);
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    const std::string what = std::to_string(t.nsr) + " " + std::to_string(t.ndt) + " " + std::to_string(t.glf.size());
    EXPECT_EQ(ktr::run_info().warnings - before, static_cast<int>(t.moved.size())) << what;
    std::vector<std::string> heads;
    for (float f : t.glf) {
      char text[32];
      std::snprintf(text, sizeof text, ", load factor %8.3f", double(f));
      heads.push_back(head + text);
    }
    if (t.glf.empty()) heads.push_back(head);
    const auto warned = lines_with(c, " ***WARNING");
    ASSERT_EQ(warned.size(), t.moved.size()) << what << ktr_test::joined(c.lines);
    const auto diffs = lines_with(c, "    last displacement difference (m) : ");
    ASSERT_EQ(diffs.size(), t.moved.size()) << what;
    for (std::size_t k = 0; k < t.moved.size(); ++k) {
      EXPECT_EQ(warned[k], heads[k]) << what;
      EXPECT_NEAR(std::stod(diffs[k].substr(39)), t.moved[k] * w, 0.01 * w) << what << " " << k;
    }
    if (!t.moved.empty()) {
      EXPECT_TRUE(in_order(c.lines, {heads.back(), "    runs (NSR=)                      :      1", diffs.back(),
                                     "    threshold NDT= (m)               :  1.0000E-04",
                                     "    the results are those of the last run"}))
          << ktr_test::joined(c.lines);
    }
  }
}

}  // namespace
}  // namespace solver_test

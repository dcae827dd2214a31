// The linear road against closed forms and an independent assembly: the cantilever against
// Timoshenko's beam, the patch test on a distorted mesh, the resultant tables, and the
// failures of a singular or indefinite matrix.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/units.h"
#include "program/feresults/lores.h"
#include "program/run/dense_solvers.h"
#include "tests/program/run/statement_line.h"
#include "program/femodel/nli_records.h"
#include "tests/program/solver/solver_fixture.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

// The records of the LORES table, the one table of the statement and of the solver.
std::vector<ktr::LoresRec> lores_records() {
  std::vector<ktr::LoresRec> v;
  for (int k = 1; k <= ktr::lores_table().count(); ++k) v.push_back(ktr::lores_table()(k));
  return v;
}

double mean_tip_uz(const testsupport::SolidModel& m, int col = 1) {
  double s = 0.0;
  const std::vector<int> tip = m.nodes_at(0, 10.0);
  for (int k : tip) s += SolverTest::u(k, 3, col);
  return s / static_cast<double>(tip.size());
}

TEST_F(SolverTest, CantileverAgreesWithTimoshenkoBeam) {
  const testsupport::SolidModel m = cantilever(20, 2, 2);
  testsupport::set_load_cases(1);
  const ktr_test::Captured c = run_linear(m);
  ASSERT_EQ(c.status, -1);
  // Bending plus shear deflection, shear coefficient 10(1+nu)/(12+11nu) of a rectangle.
  const double p = 100.0, l = 10.0, e = 3.0e7, nu = 0.2, i = 1.0 / 12.0, a = 1.0;
  const double g = e / (2 * (1 + nu)), k = 10 * (1 + nu) / (12 + 11 * nu);
  const double beam = p * l * l * l / (3 * e * i) + p * l / (k * g * a);
  EXPECT_NEAR(-mean_tip_uz(m), beam, 0.005 * beam);
  EXPECT_TRUE(in_order(c.lines, {" Start ZOZOZU_PRE", " FEM-analysis finished", " Linear analysis: Load resultants"}));
}

// The displacements of a cantilever large enough for the factorisation's threads are the same
// bits whether SPMAT_SOL factorises on 1, 2, 4 or 8 threads, and still Timoshenko's.
TEST_F(SolverTest, CantileverDisplacementsAreTheSameBitsOnAnyNumberOfThreads) {
  const testsupport::SolidModel m = cantilever(40, 4, 4);
  const double p = 100.0, l = 10.0, e = 3.0e7, nu = 0.2, i = 1.0 / 12.0, a = 1.0;
  const double beam = p * l * l * l / (3 * e * i) + p * l / (10 * (1 + nu) / (12 + 11 * nu) * e / (2 * (1 + nu)) * a);
  std::vector<std::uint64_t> first;
  for (int threads : {1, 2, 4, 8}) {
    testsupport::set_load_cases(1);
    ktr::spmat_threads(threads);
    const ktr_test::Captured c = run_linear(m);
    ktr::spmat_threads(0);
    ASSERT_EQ(c.status, -1) << threads;
    EXPECT_NEAR(-mean_tip_uz(m), beam, 0.005 * beam) << threads;
    const std::size_t neq = static_cast<std::size_t>(ktr::EQ_SYS().NEQ);
    std::vector<std::uint64_t> bits(neq);
    std::memcpy(bits.data(), ktr::gdis_col(1), neq * sizeof(double));
    if (first.empty()) first = bits;
    EXPECT_TRUE(bits == first) << threads << " threads";
  }
}

// An element whose material is not defined stops the assembly while the pattern's analysis
// runs beside it (two threads): the stop as on one thread, and the next run of a sound model
// solves (Timoshenko's beam as above).
TEST_F(SolverTest, AStopInTheAssemblyEndsTheAnalysisBesideIt) {
  testsupport::SolidModel bad = cantilever(20, 2, 2);
  bad.elements[7].material = 5;
  const testsupport::SolidModel m = cantilever(20, 2, 2);
  const double p = 100.0, l = 10.0, e = 3.0e7, nu = 0.2, i = 1.0 / 12.0, a = 1.0;
  const double beam = p * l * l * l / (3 * e * i) + p * l / (10 * (1 + nu) / (12 + 11 * nu) * e / (2 * (1 + nu)) * a);
  for (int threads : {1, 2}) {
    ktr::spmat_threads(threads);
    testsupport::set_load_cases(1);
    const ktr_test::Captured c = run_linear(bad);
    EXPECT_NE(c.status, -1) << threads;
    EXPECT_TRUE(in_order(c.lines, {" ***ERROR met in subr. YQSOL_LIN: material No.        5 of element No.        8 is not defined"}))
        << threads << "\n" << ktr_test::joined(c.lines);
    SolverTest::TearDown();
    SolverTest::SetUp();
    testsupport::set_load_cases(1);
    const ktr_test::Captured ok = run_linear(m);
    ASSERT_EQ(ok.status, -1) << threads << "\n" << ktr_test::joined(ok.lines);
    EXPECT_NEAR(-mean_tip_uz(m), beam, 0.005 * beam) << threads;
    SolverTest::TearDown();
    SolverTest::SetUp();
  }
  ktr::spmat_threads(0);
}

// A 2 x 2 x 2 patch of the unit cube with its inner corner node moved, rollers on the three
// faces through the origin and the consistent load of a uniform tension s on face x = 1:
// the linear field u = s/E (x, -nu y, -nu z) is the exact solution.
TEST_F(SolverTest, PatchTestIsExactAndReactionsAreKu) {
  testsupport::SolidModel m = testsupport::brick_mesh(2, 2, 2, 1.0, 1.0, 1.0);
  for (auto& x : m.nodes)
    if (std::abs(x[0] - 0.5) < 1e-12 && std::abs(x[1] - 0.5) < 1e-12 && std::abs(x[2] - 0.5) < 1e-12)
      x = {0.56, 0.46, 0.53};
  std::vector<std::array<int, 3>> codes(m.nodes.size(), {0, 0, 0});
  for (std::size_t k = 0; k < m.nodes.size(); ++k)
    for (int d = 0; d < 3; ++d)
      if (std::abs(m.nodes[k][static_cast<std::size_t>(d)]) < 1e-12) codes[k][static_cast<std::size_t>(d)] = 1;
  for (std::size_t k = 0; k < m.nodes.size(); ++k)
    if (codes[k][0] + codes[k][1] + codes[k][2] > 0)
      m.supports.push_back({static_cast<int>(k) + 1, codes[k][0], codes[k][1], codes[k][2]});
  // Face x = 1: four 8-node faces of area 1/4; corners take -A s/12, mid-sides A s/3.
  const double s = 1000.0, area = 0.25;
  std::vector<double> fx(m.nodes.size(), 0.0);
  for (int fy = 0; fy < 2; ++fy)
    for (int fz = 0; fz < 2; ++fz)
      for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) {
          if (i == 1 && j == 1) continue;
          const double y = 0.5 * fy + 0.25 * i, z = 0.5 * fz + 0.25 * j;
          const bool corner = i != 1 && j != 1;
          for (std::size_t k = 0; k < m.nodes.size(); ++k)
            if (std::abs(m.nodes[k][0] - 1.0) < 1e-12 && std::abs(m.nodes[k][1] - y) < 1e-12 &&
                std::abs(m.nodes[k][2] - z) < 1e-12)
              fx[k] += corner ? -area * s / 12.0 : area * s / 3.0;
        }
  for (std::size_t k = 0; k < m.nodes.size(); ++k)
    if (fx[k] != 0.0) m.node_loads.push_back({1, static_cast<int>(k) + 1, 0, {fx[k], 0.0, 0.0}, {0, 0, 0}});
  testsupport::set_load_cases(1);
  const ktr_test::Captured c = run_linear(m);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);

  const double e = 3.0e7, nu = 0.2;
  std::vector<double> exact(3 * m.nodes.size());
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    exact[3 * k] = s / e * m.nodes[k][0];
    exact[3 * k + 1] = -nu * s / e * m.nodes[k][1];
    exact[3 * k + 2] = -nu * s / e * m.nodes[k][2];
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(u(static_cast<int>(k) + 1, d + 1), exact[3 * k + static_cast<std::size_t>(d)], 1e-12);
  }
  // Reactions against K u - F from a dense assembly of our own.
  const std::size_t n = exact.size();
  std::vector<double> kd(n * n, 0.0), ke(3600);
  for (const auto& el : m.elements) {
    double x[60];
    for (int a = 0; a < 20; ++a)
      for (int i = 0; i < 3; ++i) x[3 * a + i] = m.nodes[static_cast<std::size_t>(el.nodes[static_cast<std::size_t>(a)] - 1)][static_cast<std::size_t>(i)];
    testsupport::hex20_stiffness(x, e, nu, 2, ke.data());
    for (int a = 0; a < 60; ++a)
      for (int b = 0; b < 60; ++b) {
        const std::size_t r = 3 * static_cast<std::size_t>(el.nodes[static_cast<std::size_t>(a / 3)] - 1) + static_cast<std::size_t>(a % 3);
        const std::size_t q = 3 * static_cast<std::size_t>(el.nodes[static_cast<std::size_t>(b / 3)] - 1) + static_cast<std::size_t>(b % 3);
        kd[r + n * q] += ke[static_cast<std::size_t>(a + 60 * b)];
      }
  }
  const std::vector<int64_t> fixed = ktr::fixed_dofs();
  const std::vector<double>& fn = ktr::lin_stats().fixed;
  ASSERT_EQ(fn.size(), fixed.size());
  for (std::size_t f = 0; f < fixed.size(); ++f) {
    const std::size_t r = static_cast<std::size_t>(fixed[f] - 1);
    double ku = 0.0;
    for (std::size_t q = 0; q < n; ++q) ku += kd[r + n * q] * exact[q];
    const double load = (r % 3 == 0) ? fx[r / 3] : 0.0;
    EXPECT_NEAR(fn[f], ku - load, 1e-6) << "fixed DOF " << fixed[f];
  }
  EXPECT_NEAR(ktr::lin_stats().reactions[0], -s, 1e-6);
}

// A uniform element temperature on the patch with rollers: free expansion, u = alpha T x,
// and every Gauss point keeps the temperature in BLCS.
TEST_F(SolverTest, ElementTemperatureExpandsFreely) {
  testsupport::SolidModel m = testsupport::brick_mesh(2, 2, 2, 1.0, 1.0, 1.0);
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    int c[3] = {0, 0, 0};
    for (int d = 0; d < 3; ++d) c[d] = std::abs(m.nodes[k][static_cast<std::size_t>(d)]) < 1e-12;
    if (c[0] + c[1] + c[2] > 0) m.supports.push_back({static_cast<int>(k) + 1, c[0], c[1], c[2]});
  }
  testsupport::set_load_cases(1);
  const double t = 10.0, alpha = static_cast<float>(1.0e-5);   // the material table holds 32-bit reals
  const ktr_test::Captured c = run_linear(m, [&] {
    ktr::YqModel& ym = ktr::YQ_MODEL();
    ym.NBEIST = 1;
    ym.BLC_LIST[0] = 1;
    for (int e = 1; e <= ym.NELM; ++e) {
      ktr::BeistRec r;
      r.set_i(1, 1);
      r.set_i(2, 1);   // one value for the whole element
      r.set_i(3, e);
      r.set_i(4, 20);
      r.set_d(1, t);
      ASSERT_EQ(plat::unit_write_rec(ktr::NLI_BEIST, e, r.b.data(), ktr::BeistRec::BYTES), 0);
      ++ym.n_beist;
    }
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (std::size_t k = 0; k < m.nodes.size(); ++k)
    for (int d = 0; d < 3; ++d)
      EXPECT_NEAR(u(static_cast<int>(k) + 1, d + 1), alpha * t * m.nodes[k][static_cast<std::size_t>(d)], 1e-12);
  for (int e = 1; e <= 8; ++e)
    for (int g = 1; g <= 8; ++g) EXPECT_NEAR(ktr::blcs(g, 1, e), t, 1e-5);
  for (double r : ktr::lin_stats().reactions) EXPECT_NEAR(r, 0.0, 1e-6);
}

// A pressure on the top faces (face code 1: face 6), real 2 kPa and imaginary 1 kPa: the
// resultants of the load and the deflection of a beam under a line load q = 2 kN/m.
TEST_F(SolverTest, TopFacePressureLoadsTheBeam) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  m.node_loads.clear();
  testsupport::set_load_cases(1, {1});
  const ktr_test::Captured c = run_linear(m, [&] {
    ktr::YqModel& ym = ktr::YQ_MODEL();
    for (int e = 41; e <= 80; ++e) {
      ktr::BeuslRec r;
      r.set_i(1, 1);
      r.set_i(2, 1);
      r.set_i(3, 1);
      r.set_i(4, e);
      r.set_i(6, 1);
      for (int j = 1; j <= 8; ++j) {
        r.set_d(j, 2.0);
        r.set_d(8 + j, 1.0);
      }
      ASSERT_EQ(plat::unit_write_rec(ktr::NLI_BEUSL, ++ym.n_beusl, r.b.data(), ktr::BeuslRec::BYTES), 0);
    }
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const ktr::LoresRec& r = ktr::lores_table()(1);
  EXPECT_NEAR(r.re[2], -20.0, 1e-9);
  EXPECT_NEAR(r.re[4], 100.0, 1e-9);
  EXPECT_NEAR(r.im[2], -10.0, 1e-9);
  const double q = 2.0, l = 10.0, e = 3.0e7, nu = 0.2, i = 1.0 / 12.0;
  const double k = 10 * (1 + nu) / (12 + 11 * nu), g = e / (2 * (1 + nu));
  const double beam = q * l * l * l * l / (8 * e * i) + q * l * l / (2 * k * g);
  EXPECT_NEAR(-mean_tip_uz(m), beam, 0.01 * beam);
  EXPECT_NEAR(mean_tip_uz(m, 2), 0.5 * mean_tip_uz(m), 1e-12);
}

// Tip load, self-weight, a rigid-body acceleration, a load on a fixed DOF and a complex node
// load: the load resultants, the reactions and their sum, which is zero.
TEST_F(SolverTest, ResultantTablesBalance) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  m.materials[0][2] = 25.0f;   // density
  m.gravity.push_back({2, {0.0, 0.0, -9.81}});
  m.rigid.push_back({3, 0, {0, 0, 0}, {0.0, 0.0, -2.0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const int root = m.nodes_at(0, 0.0).front();
  m.node_loads.push_back({4, root, 0, {0.0, 0.0, 777.0}, {0, 0, 0}});
  const int tip = m.nodes_at(0, 10.0).front();
  m.node_loads.push_back({5, tip, 1, {10.0, 0.0, 0.0}, {0.0, 20.0, 0.0}});
  testsupport::set_load_cases(5, {5});
  const ktr_test::Captured c = run_linear(m);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::vector<ktr::LoresRec> lores = lores_records();
  ASSERT_EQ(lores.size(), 5u);
  EXPECT_NEAR(lores[0].re[2], -100.0, 1e-9);
  EXPECT_NEAR(lores[0].re[4], 1000.0, 1e-9);        // RY = z Fx - x Fz
  EXPECT_NEAR(lores[1].re[2], -25.0 * 9.81 * 10.0, 1e-6);
  EXPECT_NEAR(lores[1].re[4], 25.0 * 9.81 * 10.0 * 5.0, 1e-5);
  EXPECT_NEAR(lores[2].re[2], 25.0 * 2.0 * 10.0, 1e-6);   // inertia -rho a
  EXPECT_NEAR(lores[3].re[2], 777.0, 1e-9);
  EXPECT_NEAR(lores[4].im[1], 20.0, 1e-9);
  const std::vector<double>& sb = ktr::lin_stats().reactions;
  for (int col = 1; col <= ktr::NLC(); ++col) {
    const int row = col <= 5 ? col - 1 : 4;
    const auto& want = col == 6 ? lores[4].im : lores[static_cast<std::size_t>(row)].re;
    for (int v = 0; v < 6; ++v) EXPECT_NEAR(sb[static_cast<std::size_t>(6 * (col - 1) + v)], -want[static_cast<std::size_t>(v)], 1e-6) << col << " " << v;
  }
  // The load on the fixed DOF stays out of the solution.
  for (std::size_t r = 0; r < static_cast<std::size_t>(ktr::EQ_SYS().NEQ); ++r) EXPECT_EQ(ktr::gdis_col(4)[r], 0.0);
  EXPECT_TRUE(in_order(c.lines, {
      " Linear analysis: Load resultants",
      "         ALC                  X               Y             Z             RX             RY             RZ",
      " LORES     1 REAL             0.             0.          -100.           -50.          1000.             0.",
      " LORES     4 REAL             0.             0.           777.             0.             0.             0.",
      " LORES     5 REAL            10.             0.             0.             0.             0.             0.",
      " LORES     5 IMAG             0.            20.             0.             0.             0.           200.",
      " Linear analysis: Reaction resultants",
      " RERES     4 REAL             0.             0.          -777.             0.             0.             0.",
      " Linear analysis: sum Load resultants and Reaction resultants"}));
  int sums = 0;
  for (const std::string& l : c.lines)
    if (l.rfind(" SUM  ", 0) == 0) {
      ++sums;
      for (std::size_t p = 17; p + 15 <= l.size() + 1; p += 15) {
        const double v = std::stod(l.substr(p, 15));
        EXPECT_EQ(v, 0.0) << l;
      }
    }
  EXPECT_EQ(sums, 6);
}

// The load resultants of the solver are the LORES table of the run: without LORES data, or
// with superelements, they replace it; LORES data of a model without superelements stay as
// the input gave them, and the load-resultant print shows them.
TEST_F(SolverTest, LoadResultantsReplaceTheLoresStatementsTable) {
  struct Case {
    const char* what;
    bool data, superelement;
    double z;   // Z of the load resultant of load case 1 after the set-up
  };
  const Case table[] = {
      {"no LORES data", false, false, -100.0},
      {"LORES data, no superelements", true, false, 3.0},
      {"LORES data and a superelement", true, true, -100.0},
  };
  for (const Case& t : table) {
    SCOPED_TRACE(t.what);
    ktr::yqsol_reset();
    const testsupport::SolidModel m = cantilever(20, 2, 2);
    testsupport::set_load_cases(1);
    if (t.data) ktr_test::dispatch_line("LORES 1 REAL 1. 2. 3. 4. 5. 6.");
    const ktr_test::Captured c = ktr_test::capture_listing([&] {
      set_up_loads(m, [&] {
        if (t.superelement) ktr::YQ_MODEL().SUPEL.push_back({});
      });
      ktr::YQ_MODEL().SUPEL.clear();
      ktr::YQSOL_PRE();
      ktr::YQSOL_LIN();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    ASSERT_EQ(ktr::lores_table().count(), 1);
    EXPECT_EQ(ktr::LORES_RET(1), 1);
    EXPECT_NEAR(ktr::lores_table()(1).re[2], t.z, 1e-9);
    EXPECT_EQ(ktr::lores_components(), 6);
    const std::string kept = " LORES     1 REAL             1.             2.             3.             4.             5.             6.";
    const std::string solved = " LORES     1 REAL             0.             0.          -100.           -50.          1000.             0.";
    EXPECT_TRUE(in_order(c.lines, {" Linear analysis: Load resultants", t.z > 0 ? kept : solved})) << ktr_test::joined(c.lines);
    ktr::lores_replace(nullptr, 0, 0);
  }
}

// A complex node acceleration loads its real part into the load case's column and its
// imaginary part into the next; a node acceleration equal at every node loads like a
// rigid-body acceleration.
TEST_F(SolverTest, ComplexNodeAccelerationLoadsBothColumns) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  m.node_loads.clear();
  m.materials[0][2] = 2.0f;
  for (std::size_t k = 1; k <= m.nodes.size(); ++k)
    m.node_acc.push_back({1, 1, static_cast<int>(k), {0.0, 0.0, 1.0}, {0.0, 3.0, 0.0}});
  m.rigid.push_back({2, 0, {0, 0, 0}, {0.0, 0.0, 1.0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  testsupport::set_load_cases(2, {1});
  const ktr_test::Captured c = run_linear(m);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::vector<ktr::LoresRec> lores = lores_records();
  EXPECT_NEAR(lores[0].re[2], -2.0 * 10.0, 1e-9);   // -rho a V
  EXPECT_NEAR(lores[0].im[1], -3.0 * 2.0 * 10.0, 1e-9);
  for (int v = 0; v < 6; ++v) EXPECT_NEAR(lores[0].re[static_cast<std::size_t>(v)], lores[1].re[static_cast<std::size_t>(v)], 1e-9);
  const std::size_t neq = static_cast<std::size_t>(ktr::EQ_SYS().NEQ);
  for (std::size_t r = 0; r < neq; ++r) EXPECT_NEAR(ktr::gdis_col(1)[r], ktr::gdis_col(3)[r], 1e-13);
}

// A cantilever held only along x has rigid motions left, an element of negative modulus
// makes the matrix indefinite: each stops with the solver's report and nothing left behind.
TEST_F(SolverTest, SingularOrIndefiniteMatrixStops) {
  for (int variant = 0; variant < 2; ++variant) {
    testsupport::SolidModel m = cantilever(20, 2, 2);
    if (variant == 0) {
      for (auto& s : m.supports) s = {s.node, 1, 0, 0};
    } else {
      m.materials[0][0] = -3.0e7f;
    }
    testsupport::set_load_cases(1);
    const ktr_test::Captured c = run_linear(m);
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(in_order(c.lines, {"***ERROR when solving the system : zero pivot, numerical factorization or iterative refinement problem",
                                   "   error occurs in phase         : Numerical factorization",
                                   "   contact program responsible if necessary",
                                   " FEM-analysis failed, subr. YQSOL_LIN",
                                   " Kestrun execution finished due to found error"}))
        << ktr_test::joined(c.lines);
    std::size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir_.path()))
      if (f.path().filename() != "listing.txt") ++files;
    EXPECT_EQ(files, 0u);
    ktr::yqsol_reset();
  }
}

TEST_F(SolverTest, OneHexahedronHas1830EntriesAndNeedsFullIntegration) {
  const testsupport::SolidModel m = testsupport::brick_mesh(1, 1, 1, 1.0, 1.0, 1.0);
  testsupport::set_load_cases(1);
  const ktr_test::Captured c = run_linear(m);
  EXPECT_EQ(c.status, 1);
  const ktr::EqSystem& q = ktr::EQ_SYS();
  EXPECT_EQ(q.NEQ, 60);
  EXPECT_EQ(q.NNZ, 1830);
  EXPECT_EQ(q.iA[60] - q.iA[59], 1);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(q.nnJ[static_cast<std::size_t>(k - 1)], 21 - k);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: the current structural model involves a need for 3*3*3",
                                 "           element integration points which is not implemented",
                                 "           contact program responsible if necessary"}));
}

}  // namespace
}  // namespace solver_test

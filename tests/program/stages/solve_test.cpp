// The structural event with loads (YQSTP_PoT) through the stage loop: a cube on rollers under a
// top pressure against the closed form and its nine-line table by hand, the runs of a
// non-linear setting, the support forces counted once, and the failures; YQSTP_FIXK against a
// dense elimination and the row-by-row search it replaces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "program/elements/ihex.h"
#include "program/run/dense_solvers.h"
#include "program/run/run_state.h"
#include "program/stages/stage_solve.h"
#include "solve_fixture.h"

using namespace ktr;

namespace {

class PotTest : public stage_test::SolveTest {
 protected:
  std::vector<std::string> statements() {
    return {"STEPFI NF=ST", "STEPCS CS=1 TYPE=S DAY=0 STORE=1,2 TXT=cube", "STEPEL CS=1 ELS=0",
            "STEPCO CS=1 IDA=1 IDD=2 BAS=1"};
  }
  // The cube of 2 x 2 x 2 elements under a top pressure of 100 kPa (BAS 1, load case 1).
  void pressed_cube() {
    m = cube(2);
    install_plain(m);
    face_pressure(1, 100.0, top_elements(m));
    bas[1] = {{1, 1.0f}};
  }
  ktr_test::Captured go() {
    auto c = init(statements());
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return loop();
  }
  double u(int node, int d) const { return EQ_SYS().LDIS[static_cast<std::size_t>(3 * (node - 1) + d)]; }
  testsupport::SolidModel m;
};

TEST_F(PotTest, CubeOnRollersUnderTopPressure) {
  pressed_cube();
  auto c = go();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Uniaxial compression, exact for the quadratic element: uz = -p z / E, ux = nu p x / E.
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    const auto& x = m.nodes[k];
    EXPECT_NEAR(u(static_cast<int>(k) + 1, 0), 2.5e-4 * x[0], 1e-12);
    EXPECT_NEAR(u(static_cast<int>(k) + 1, 1), 2.5e-4 * x[1], 1e-12);
    EXPECT_NEAR(u(static_cast<int>(k) + 1, 2), -1.0e-3 * x[2], 1e-12);
    EXPECT_EQ(SDIS()[3 * k + 2], static_cast<double>(static_cast<float>(u(static_cast<int>(k) + 1, 2))));
  }
  EXPECT_TRUE(listed(c, joined_lines({{"", "     run No.   1"}, pressed_cube_table()}))) << ktr_test::joined(c.lines);
  // One run: no further tables.
  for (const std::string& l : c.lines) {
    EXPECT_NE(l.rfind("     run No.   2", 0), 0u);
    EXPECT_NE(l.rfind("     acc. node displ.", 0), 0u);
  }
  // The support forces of the rollers hold the load.
  double rz = 0.0;
  for (int r = 1; r <= EQ_SYS().records(); ++r) rz += BCNF()[static_cast<std::size_t>(3 * (r - 1) + 2)];
  EXPECT_NEAR(rz, 100.0, 1e-9);
  EXPECT_EQ(ACC_DISP(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(PotTest, RunsOfANonLinearSettingStopAtTheThreshold) {
  // Elastic elements in equilibrium: the second run finds no out-of-balance force (the
  // stiffness and the internal forces take one stage modulus), so the runs end there.
  NONLI_NSR() = 3;
  pressed_cube();
  const int warnings = run_info().warnings;
  auto c = go();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Converged before NSR: no warning but the one of the plain cube's elements, in no section.
  EXPECT_EQ(run_info().warnings, warnings + 1);
  for (const std::string& l : c.lines) {
    if (l.find("***WARNING") != std::string::npos) {
      EXPECT_EQ(l.rfind(" ***WARNING*** STEPEL:", 0), 0u) << l;
    }
  }
  EXPECT_TRUE(listed(c, {"     run No.   1", "     max node displ.  (mm)         0.250     0.250    -1.000", "",
                         "     run No.   2",
                         "     sum node loads   (KN)             0         0         0         0         0         0"}))
      << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"     node displ.      (mm)         0.250     0.250    -1.000",
                         "     displ. differ.   (mm)         0.000     0.000     0.000",
                         "     acc. node displ. (mm)         0.250     0.250    -1.000"}))
      << ktr_test::joined(c.lines);
  for (const std::string& l : c.lines) EXPECT_NE(l.rfind("     run No.   3", 0), 0u);
  const std::array<float, 3> acc = ACC_DISP();
  EXPECT_FLOAT_EQ(acc[0], 2.5e-4f);
  EXPECT_FLOAT_EQ(acc[2], -1.0e-3f);
  for (std::size_t k = 0; k < m.nodes.size(); ++k) EXPECT_NEAR(u(static_cast<int>(k) + 1, 2), -1.0e-3 * m.nodes[k][2], 1e-12);
  // The support forces are those of the final state, counted once (not once per run).
  double rx = 0.0, rz = 0.0;
  for (int r = 1; r <= EQ_SYS().records(); ++r) {
    rx += std::fabs(BCNF()[static_cast<std::size_t>(3 * (r - 1))]);
    rz += BCNF()[static_cast<std::size_t>(3 * (r - 1) + 2)];
  }
  EXPECT_NEAR(rz, 100.0, 1e-9);
  EXPECT_NEAR(rx, 0.0, 1e-9);
}

TEST_F(PotTest, ThresholdEqualToTheChangeDoesNotStopTheRuns) {
  pressed_cube();
  NONLI_NSR() = 2;
  // With NDT = 0 no change is below it: the runs end at NSR.
  NONLI_NDT() = 0.0f;
  const int warnings = run_info().warnings;
  auto c = go();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"     run No.   2", "     acc. node displ. (mm)         0.250     0.250    -1.000"}));
  // Every run asked for: ending at NSR is no failure to converge (the one warning is that of the
  // plain cube's elements, in no section).
  EXPECT_EQ(run_info().warnings, warnings + 1);
  for (const std::string& l : c.lines) {
    if (l.find("***WARNING") != std::string::npos) {
      EXPECT_EQ(l.rfind(" ***WARNING*** STEPEL:", 0), 0u) << l;
    }
  }
}

TEST_F(PotTest, SingularSystemStopsTheStage) {
  // Without supports the system is singular: the solver's report and the stop of the stage.
  testsupport::SolidModel free = cube(2);
  free.supports.clear();
  install_plain(free);
  face_pressure(1, 100.0, top_elements(free));
  bas[1] = {{1, 1.0f}};
  auto c = go();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"***ERROR when solving the system : zero pivot, numerical factorization or iterative refinement problem"}))
      << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"", " FEM-analysis failed, subr. YQSTP_PoT", "", " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
}

TEST_F(PotTest, PrismsInSeveralRunsAreNotSupported) {
  // The out-of-balance force of a second run needs the internal forces of every element.
  NONLI_NSR() = 2;
  testsupport::SolidModel p = cube(2);
  testsupport::SolidModel::Element pri;
  pri.type = 30;
  pri.external = 9;
  for (int a = 0; a < 15; ++a) pri.nodes[static_cast<std::size_t>(a)] = p.elements[0].nodes[static_cast<std::size_t>(a)];
  p.elements.push_back(pri);
  install_plain(p);
  face_pressure(1, 100.0, top_elements(p));
  bas[1] = {{1, 1.0f}};
  auto c = go();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"", " ***ERROR in subr. YQSTP_PoT: non-linear stage runs (NONLI NSR >= 2) are",
                         "    not supported for models with 15-node prism elements; element No. 9"}))
      << ktr_test::joined(c.lines);
}

// YQSTP_FIXK on the pattern of a stage: the moved entries are those of the fixed rows and
// columns, in the order of the row-by-row search; the remaining system gives the reduced
// system's solution and the moved entries the reactions, as a dense elimination does.
TEST_F(PotTest, FixkAgainstADenseElimination) {
  m = testsupport::brick_mesh(2, 1, 1, 2.0, 1.0, 1.0);
  m.materials = {{1.0e5f, 0.25f, 0.0f, 0.0f, 1.0e-5f}};
  install_plain(m);
  const YqModel& ym = YQ_MODEL();
  CelmStpRec on;
  on.set_i(12, 1);
  on.set_wf(21, 1.0f);
  CELM_STP().assign(static_cast<std::size_t>(ym.NELM), on);
  stage_node_numbering();
  YQSTP_PAR();
  EqSystem& q = EQ_SYS();
  const int64_t n = q.NEQ;
  // The stiffness of both elements, dense and in the pattern.
  std::vector<double> dense(static_cast<std::size_t>(n * n), 0.0);
  std::fill(q.kA.begin(), q.kA.end(), 0.0);
  for (int e = 1; e <= ym.NELM; ++e) {
    const StageElement el = stage_element(e);
    double x[60], k[3600];
    for (int a = 0; a < 20; ++a)
      for (int d = 0; d < 3; ++d) x[3 * a + d] = ym.node(el.nodes[a])[d];
    IHEX_STIF_LIN("FULL", x, 1.0e5, 0.25, k);   // no zero-energy modes
    for (int a = 0; a < 20; ++a)
      for (int b = 0; b < 20; ++b)
        for (int p = 0; p < 3; ++p)
          for (int r = 0; r < 3; ++r) {
            const int64_t row = q.NPOS[static_cast<std::size_t>(SNOD_STP()[el.nodes[a] - 1] - 1)] + p + 1;
            const int64_t col = q.NPOS[static_cast<std::size_t>(SNOD_STP()[el.nodes[b] - 1] - 1)] + r + 1;
            const double v = k[(3 * a + p) + 60 * (3 * b + r)];
            dense[static_cast<std::size_t>((row - 1) + n * (col - 1))] += v;
            if (col >= row) q.kA[static_cast<std::size_t>(SPMAT_POS(row, col) - 1)] += v;
          }
  }
  // Supports: the face x = 0 fixed in all directions, a node at x = 2 in z only, a record with
  // no fixed direction and one of a node outside the stage.
  std::vector<int32_t> bn;
  for (int k : m.nodes_at(0, 0.0)) bn.insert(bn.end(), {k, 3, 1, 1, 1, 1, 1, 1});
  const int far = m.nodes_at(0, 2.0).front();
  bn.insert(bn.end(), {far, 3, 0, -1, 1, 1, 1, 1});
  bn.insert(bn.end(), {far, 3, 0, 0, 0, 1, 1, 1});
  q.BNBCD = bn;
  std::vector<int64_t> fixed;
  std::vector<int32_t> sdof;
  for (int r = 1; r <= q.records(); ++r) {
    const int w = SNOD_STP()[static_cast<std::size_t>(q.bnbcd(r, 1) - 1)];
    for (int d = 1; d <= 3; ++d)
      if (q.bnbcd(r, 2 + d) > 0) {
        fixed.push_back(3LL * (w - 1) + d);
        sdof.push_back(3 * (r - 1) + d);
      }
  }
  // The row-by-row search of every row above each fixed equation, on a copy of kA.
  std::vector<double> ka = q.kA;
  std::vector<FixcEntry> literal;
  for (std::size_t f = 0; f < fixed.size(); ++f) {
    const int64_t eq = fixed[f];
    for (int64_t i = 1; i < eq; ++i) {
      const int64_t p = SPMAT_POS(i, eq);
      if (p != 0 && ka[static_cast<std::size_t>(p - 1)] != 0.0) {
        literal.push_back({static_cast<int32_t>(i), sdof[f], p, ka[static_cast<std::size_t>(p - 1)]});
        ka[static_cast<std::size_t>(p - 1)] = 0.0;
      }
    }
    for (int64_t p = q.iA[static_cast<std::size_t>(eq - 1)] + 1; p < q.iA[static_cast<std::size_t>(eq)]; ++p)
      if (ka[static_cast<std::size_t>(p - 1)] != 0.0) {
        literal.push_back({static_cast<int32_t>(q.jA[static_cast<std::size_t>(p - 1)]), sdof[f], p, ka[static_cast<std::size_t>(p - 1)]});
        ka[static_cast<std::size_t>(p - 1)] = 0.0;
      }
  }
  fixk_prepare();
  YQSTP_FIXK();
  ASSERT_EQ(q.NFIXC, static_cast<int>(literal.size()));
  ASSERT_LE(literal.size(), q.FIXC.size());
  for (std::size_t i = 0; i < literal.size(); ++i) {
    EXPECT_EQ(q.FIXC[i].other, literal[i].other) << i;
    EXPECT_EQ(q.FIXC[i].ordinal, literal[i].ordinal) << i;
    EXPECT_EQ(q.FIXC[i].pos, literal[i].pos) << i;
    EXPECT_EQ(q.FIXC[i].value, literal[i].value) << i;
  }
  EXPECT_EQ(q.kA, ka);

  // A load everywhere; the free equations by a dense Gauss-Jordan solution of the reduced
  // system against the sparse solution of the system FIXK left.
  std::vector<double> b(static_cast<std::size_t>(n));
  for (int64_t i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = std::sin(1.0 + i);
  std::vector<bool> is_fixed(static_cast<std::size_t>(n) + 1, false);
  for (int64_t f : fixed) is_fixed[static_cast<std::size_t>(f)] = true;
  std::vector<int64_t> freeq;
  for (int64_t i = 1; i <= n; ++i)
    if (!is_fixed[static_cast<std::size_t>(i)]) freeq.push_back(i);
  const int nf = static_cast<int>(freeq.size());
  std::vector<double> kff(static_cast<std::size_t>(nf) * nf), bf(static_cast<std::size_t>(nf));
  for (int i = 0; i < nf; ++i) {
    bf[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(freeq[i] - 1)];
    for (int j = 0; j < nf; ++j)
      kff[static_cast<std::size_t>(i + nf * j)] = dense[static_cast<std::size_t>((freeq[i] - 1) + n * (freeq[j] - 1))];
  }
  int status = 0;
  MATR_SOLVE_D(nf, 1, kff.data(), bf.data(), status);
  ASSERT_EQ(status, 0);
  std::vector<double> rhs = b, x(static_cast<std::size_t>(n));
  for (int64_t f : fixed) rhs[static_cast<std::size_t>(f - 1)] = 0.0;
  SPMAT_SOL(n, static_cast<int64_t>(q.kA.size()), q.kA.data(), q.iA.data(), q.jA.data(), 1, rhs.data(), status, x.data());
  ASSERT_EQ(status, 0);
  std::vector<double> full(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < nf; ++i) {
    full[static_cast<std::size_t>(freeq[i] - 1)] = bf[static_cast<std::size_t>(i)];
    EXPECT_NEAR(x[static_cast<std::size_t>(freeq[i] - 1)], bf[static_cast<std::size_t>(i)], 1e-9 * std::fabs(bf[static_cast<std::size_t>(i)]) + 1e-12);
  }
  for (int64_t f : fixed) EXPECT_EQ(x[static_cast<std::size_t>(f - 1)], 0.0);
  // Reactions: the moved entries times the solution are the fixed rows of K u.
  std::vector<double> rfor(3u * static_cast<std::size_t>(q.records()), 0.0);
  for (int i = 0; i < q.NFIXC; ++i) rfor[static_cast<std::size_t>(q.FIXC[i].ordinal - 1)] += x[static_cast<std::size_t>(q.FIXC[i].other - 1)] * q.FIXC[i].value;
  for (std::size_t f = 0; f < fixed.size(); ++f) {
    double ku = 0.0;
    for (int64_t j = 1; j <= n; ++j) ku += dense[static_cast<std::size_t>((fixed[f] - 1) + n * (j - 1))] * full[static_cast<std::size_t>(j - 1)];
    EXPECT_NEAR(rfor[static_cast<std::size_t>(sdof[f] - 1)], ku, 1e-7 * (1.0 + std::fabs(ku))) << f;
  }
}

}  // namespace

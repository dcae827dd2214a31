// YQSTP_LOA (gravity, node and face loads of the flagged load cases into LLOA) and CRESH_IND
// (the STEPEL statement that governs an element).
#include <cmath>
#include <numeric>
#include <vector>

#include "program/femodel/solver_arrays.h"
#include "solve_fixture.h"
#include "program/solver/gload.h"

using namespace ktr;

namespace {

class LoaTest : public stage_test::SolveTest {
 protected:
  // The elements active in the stage, numbered; LLOA cleared.
  void activate(const std::vector<int>& elements) {
    CelmStpRec off;
    off.set_wf(4, 1.0f);
    off.set_wf(21, 1.0f);
    CELM_STP().assign(static_cast<std::size_t>(YQ_MODEL().NELM), off);
    for (int e : elements) CELM_STP()[static_cast<std::size_t>(e - 1)].set_i(12, 1);
    stage_node_numbering();
    EQ_SYS().LLOA.assign(3u * static_cast<std::size_t>(YQ_MODEL().NNOD), 0.0);
  }
  void factor(int lc, float f) {
    SolverArrays& ar = YQ_ARRAYS();
    ar.FLAG.assign(8, 0);
    ar.RFAC.assign(8, 0.0f);
    if (lc > 0) {
      ar.FLAG[static_cast<std::size_t>(lc - 1)] = 1;
      ar.RFAC[static_cast<std::size_t>(lc - 1)] = f;
    }
  }
  double sum(int d) const {
    double s = 0.0;
    const std::vector<double>& l = EQ_SYS().LLOA;
    for (std::size_t i = static_cast<std::size_t>(d); i < l.size(); i += 3) s += l[i];
    return s;
  }
  // LLOA of model node n in direction d (0 when the node is not in the stage).
  double at(int n, int d) const {
    const int p = SNOD_STP()[static_cast<std::size_t>(n - 1)];
    return p > 0 ? EQ_SYS().LLOA[static_cast<std::size_t>(3 * (p - 1) + d)] : 0.0;
  }
};

TEST_F(LoaTest, GravityOfAHexahedron) {
  testsupport::SolidModel m = testsupport::brick_mesh(1, 1, 1, 1.0, 2.0, 0.5);
  m.materials = {{3.0e7f, 0.2f, 2.5f, 0.0f, 1.0e-5f}};
  m.gravity = {{1, {0.0, 0.0, -10.0}}};
  install_plain(m);
  activate({1});
  factor(1, 0.5f);
  // rho g W times RFAC LF, in Z only.
  YQSTP_LOA(2.0f);
  EXPECT_NEAR(sum(2), -2.5 * 10.0 * 1.0 * 0.5 * 2.0, 1e-12);
  EXPECT_NEAR(sum(0), 0.0, 1e-15);
  EXPECT_NEAR(sum(1), 0.0, 1e-15);
  // A second call adds as much again; LF 0 and no flagged load case add nothing.
  YQSTP_LOA(2.0f);
  EXPECT_NEAR(sum(2), -50.0, 1e-12);
  const std::vector<double> before = EQ_SYS().LLOA;
  YQSTP_LOA(0.0f);
  factor(0, 0.0f);
  YQSTP_LOA(2.0f);
  EXPECT_EQ(EQ_SYS().LLOA, before);
}

TEST_F(LoaTest, NodeLoadsOfTheStageOnly) {
  testsupport::SolidModel m = testsupport::brick_mesh(2, 1, 1, 2.0, 1.0, 1.0);
  m.gravity = {{1, {0.0, 0.0, -10.0}}};
  const int far = m.nodes_at(0, 2.0).front();
  m.node_loads = {{2, 1, 0, {1.0, 2.0, 3.0}, {0, 0, 0}}, {2, far, 0, {7.0, 7.0, 7.0}, {0, 0, 0}},
                  {3, 1, 0, {5.0, 5.0, 5.0}, {0, 0, 0}}};
  install_plain(m);
  activate({1});
  factor(2, 1.5f);
  YQSTP_LOA(1.0f);
  // Node 1 of the active element, load case 2 only; the node of the inactive element is not
  // in the stage.
  EXPECT_EQ(SNOD_STP()[static_cast<std::size_t>(far - 1)], 0);
  EXPECT_DOUBLE_EQ(at(1, 0), 1.5);
  EXPECT_DOUBLE_EQ(at(1, 1), 3.0);
  EXPECT_DOUBLE_EQ(at(1, 2), 4.5);
  EXPECT_DOUBLE_EQ(sum(0) + sum(1) + sum(2), 9.0);
}

TEST_F(LoaTest, PrismGravityAndItsTriangularFace) {
  // The reference prism x = L1, y = L2, z = zeta: volume 1, upper triangle of area 0.5.
  testsupport::SolidModel m;
  const double l1[15] = {1, 0.5, 0, 0, 0, 0.5, 1, 0, 0, 1, 0.5, 0, 0, 0, 0.5};
  const double l2[15] = {0, 0.5, 1, 0.5, 0, 0, 0, 1, 0, 0, 0.5, 1, 0.5, 0, 0};
  const double zz[15] = {-1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 1, 1, 1, 1};
  testsupport::SolidModel::Element pri;
  pri.type = 30;
  pri.external = 1;
  for (int k = 0; k < 15; ++k) {
    m.nodes.push_back({l1[k], l2[k], zz[k]});
    pri.nodes[static_cast<std::size_t>(k)] = k + 1;
  }
  m.elements = {pri};
  m.materials = {{3.0e7f, 0.2f, 2.0f, 0.0f, 1.0e-5f}};
  m.gravity = {{1, {0.0, 0.0, -10.0}}};
  install_plain(m);
  face_pressure(3, 4.0, {1}, 1);   // face code 1: the upper triangle
  activate({1});
  factor(1, 1.0f);
  YQSTP_LOA(1.0f);
  EXPECT_NEAR(sum(2), -2.0 * 10.0 * 1.0, 1e-12);
  factor(3, 1.0f);
  EQ_SYS().LLOA.assign(EQ_SYS().LLOA.size(), 0.0);
  YQSTP_LOA(1.0f);
  EXPECT_NEAR(sum(2), -4.0 * 0.5, 1e-12);
  int loaded = 0;
  for (int n = 1; n <= 15; ++n)
    if (at(n, 2) != 0.0) {
      ++loaded;
      EXPECT_GE(n, 10) << n;   // the upper triangle's nodes
    }
  EXPECT_EQ(loaded, 6);
}

using CreshTest = stage_test::StageTest;

TEST_F(CreshTest, GoverningStatement) {
  model(6);
  hooks = {};
  auto index = [](int e) {
    int q = -1;
    CRESH_IND(e, q);
    return q;
  };
  EXPECT_EQ(index(1), 0);   // no STEPEL statement
  // Element sets 7 {1}, 8 {3, 4}; set 9 with fewer than six words in use (element 6 stored
  // after them); areas 2 (sections 2-3) and 4 (sections 3-5).
  element_sets({{7, {1}}, {8, {3, 4}}, {9, {}}});
  std::vector<int32_t> w(ELSET_WORDS, 0);
  w[0] = 5;
  w[1] = 9;
  w[5] = 6;
  ASSERT_EQ(plat::unit_write_rec(NLI_ELSET, 3, w.data(), 4 * w.size()), 0);
  auto c = run([] {
    stage_test::statement("STEPCS CS=1 TYPE=S");
    stage_test::statement("LAREA ID=2 PA=P FS=2-3");
    stage_test::statement("LAREA ID=4 PA=P FS=3-5");
    stage_test::statement("STEPEL CS=1 ELS=7");
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  stage_mesh_forget();
  EXPECT_EQ(index(5), 1);   // one statement: 1 whatever it holds
  c = run([] {
    stage_test::statement("STEPEL CS=1 LAR=2");
    stage_test::statement("STEPEL CS=1 ELS=8");
    stage_test::statement("STEPEL CS=1 LAR=4");
    stage_test::statement("STEPEL CS=1 ELS=9");
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  stage_mesh_forget();
  // The first element set that holds the element; else the last area; else 1.
  EXPECT_EQ(index(1), 1);
  EXPECT_EQ(index(2), 2);
  EXPECT_EQ(index(3), 3);
  EXPECT_EQ(index(4), 3);
  EXPECT_EQ(index(5), 4);
  EXPECT_EQ(index(6), 1);
}

}  // namespace

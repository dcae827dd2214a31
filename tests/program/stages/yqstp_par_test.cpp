// The stage node numbering and YQSTP_PAR: stage nodes in the order of the active elements,
// the connected-node lists on CNODE.NLI, and the upper-triangle pattern against one built
// from the element node lists directly.
#include <set>

#include "platform/units.h"
#include "program/solver/scratch.h"
#include "stage_fixture.h"

using namespace ktr;

namespace {

class ParTest : public stage_test::StageTest {
 protected:
  // Elements with the given node lists (20 each); coordinates play no part here.
  void mesh(const std::vector<std::array<int, 20>>& elements, int nnod) {
    testsupport::SolidModel m;
    for (int k = 0; k < nnod; ++k) m.nodes.push_back({static_cast<double>(k), 0.0, 0.0});
    for (const auto& e : elements) {
      testsupport::SolidModel::Element el;
      el.nodes = e;
      m.elements.push_back(el);
    }
    testsupport::write_solid_model(m);
    stage_mesh_forget();
    CELM_STP().assign(elements.size(), CelmStpRec{});
  }
  void activate(int e, int cs = 1) { CELM_STP()[static_cast<std::size_t>(e - 1)].set_i(12, cs); }
  ktr_test::Captured number() {
    return run([] {
      stage_node_numbering();
      YQSTP_PAR();
    });
  }
  // The pattern's rows as sets of columns, from the active elements' node lists.
  static std::vector<std::set<int64_t>> expected_rows(const std::vector<std::array<int, 20>>& elements) {
    const int ns = NSNOD();
    std::vector<std::set<int64_t>> rows(static_cast<std::size_t>(3 * ns));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      if (CELM_STP()[e].wi(13) == 0) continue;
      for (int a : elements[e])
        for (int b : elements[e]) {
          const int ka = SNOD_STP()[static_cast<std::size_t>(a - 1)], kb = SNOD_STP()[static_cast<std::size_t>(b - 1)];
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
              const int64_t r = 3 * (ka - 1) + i + 1, c = 3 * (kb - 1) + j + 1;
              if (c >= r) rows[static_cast<std::size_t>(r - 1)].insert(c);
            }
        }
    }
    return rows;
  }
  static void expect_pattern(const std::vector<std::set<int64_t>>& rows) {
    const EqSystem& q = EQ_SYS();
    ASSERT_EQ(q.iA.size(), rows.size() + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::vector<int64_t> got(q.jA.begin() + (q.iA[r] - 1), q.jA.begin() + (q.iA[r + 1] - 1));
      EXPECT_EQ(got, std::vector<int64_t>(rows[r].begin(), rows[r].end())) << "row " << r + 1;
    }
  }
};

std::array<int, 20> nodes_from(int first) {
  std::array<int, 20> a{};
  for (int k = 0; k < 20; ++k) a[static_cast<std::size_t>(k)] = first + k;
  return a;
}

TEST_F(ParTest, OneHexahedronAlone) {
  mesh({nodes_from(1), nodes_from(21)}, 40);
  activate(2);
  auto c = number();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const EqSystem& q = EQ_SYS();
  EXPECT_EQ(NSNOD(), 20);
  EXPECT_EQ(SNOD_STP()[0], 0);          // element 1 is not active: no stage node
  EXPECT_EQ(SNOD_STP()[20], 1);
  EXPECT_EQ(SNOD_STP()[39], 20);
  ASSERT_EQ(q.iA.size(), 61u);
  EXPECT_EQ(q.iA[60] - 1, 1830);        // 60 x 61 / 2 stored entries
  EXPECT_EQ(q.NNZ, 2010);               // the allocation bound: 9 more per stage node
  EXPECT_EQ(q.jA.size(), 2010u);
  EXPECT_EQ(q.kA.size(), 2010u);
  EXPECT_EQ(q.iA[60] - q.iA[59], 1);    // the last row holds its diagonal only
  EXPECT_EQ(q.jA[static_cast<std::size_t>(q.iA[59] - 1)], 60);
  EXPECT_EQ(q.nnJ[0], 20);
  EXPECT_EQ(q.nnJ[19], 1);
  EXPECT_EQ(q.NPOS[19], 57);
  EXPECT_EQ(q.NODOF.size(), 40u);
  expect_pattern(expected_rows({nodes_from(1), nodes_from(21)}));
  // CNODE.NLI: 120 integers per stage node; the first list is every node, the last itself.
  EXPECT_EQ(plat::unit_recl_words(NLI_CNODE), 120);
  CNODE_RET(1);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(q.nC[static_cast<std::size_t>(k)], k + 1);
  EXPECT_EQ(q.nC[20], 0);
  CNODE_RET(20);
  EXPECT_EQ(q.nC[0], 20);
  EXPECT_EQ(q.nC[1], 0);
}

TEST_F(ParTest, SharedFacesOfTheBrickRow) {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 1, 1, 3.0, 1.0, 1.0);
  testsupport::write_solid_model(m);
  std::vector<std::array<int, 20>> els;
  for (const auto& e : m.elements) els.push_back(e.nodes);
  CELM_STP().assign(3, CelmStpRec{});
  // The middle element first: its nodes are numbered 1-20, then element 3's new nodes.
  activate(2);
  activate(3, 2);
  auto c = number();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(NSNOD(), 32);   // two elements sharing one face of 8 nodes
  for (int a = 0; a < 20; ++a) EXPECT_EQ(SNOD_STP()[static_cast<std::size_t>(els[1][static_cast<std::size_t>(a)] - 1)], a + 1);
  for (int a : els[0]) {
    const bool shared = std::find(els[1].begin(), els[1].end(), a) != els[1].end();
    if (!shared) {
      EXPECT_EQ(SNOD_STP()[static_cast<std::size_t>(a - 1)], 0) << "node " << a;
    }
  }
  expect_pattern(expected_rows(els));
  // A node of the shared face lists the union of both elements' higher nodes, once each.
  const EqSystem& q = EQ_SYS();
  std::set<int> face;
  for (int a : els[1])
    if (std::find(els[2].begin(), els[2].end(), a) != els[2].end()) face.insert(SNOD_STP()[static_cast<std::size_t>(a - 1)]);
  ASSERT_EQ(face.size(), 8u);
  const int k = *face.begin();
  std::set<int> want;
  for (int e : {1, 2})
    for (int a : els[static_cast<std::size_t>(e)]) {
      const int t = SNOD_STP()[static_cast<std::size_t>(a - 1)];
      if (t >= k) want.insert(t);
    }
  CNODE_RET(k);
  EXPECT_EQ(q.nnJ[static_cast<std::size_t>(k - 1)], static_cast<int>(want.size()));
  EXPECT_EQ(std::vector<int>(q.nC.begin(), q.nC.begin() + static_cast<std::ptrdiff_t>(want.size())),
            std::vector<int>(want.begin(), want.end()));
  // All three active: element order decides the numbers.
  activate(1, 3);
  c = number();
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(NSNOD(), 44);
  for (int a = 0; a < 20; ++a) EXPECT_EQ(SNOD_STP()[static_cast<std::size_t>(els[0][static_cast<std::size_t>(a)] - 1)], a + 1);
  expect_pattern(expected_rows(els));
}

TEST_F(ParTest, The121stConnectedNodeStops) {
  // Node 1 in every element; each element brings 19 nodes of its own, the seventh fewer.
  auto build = [](int last_new) {
    std::vector<std::array<int, 20>> els;
    int next = 2;
    for (int e = 0; e < 6; ++e) {
      std::array<int, 20> a{};
      a[0] = 1;
      for (int k = 1; k < 20; ++k) a[static_cast<std::size_t>(k)] = next++;
      els.push_back(a);
    }
    std::array<int, 20> a{};
    a[0] = 1;
    for (int k = 1; k <= last_new; ++k) a[static_cast<std::size_t>(k)] = next++;
    for (int k = last_new + 1; k < 20; ++k) a[static_cast<std::size_t>(k)] = 2 + k;   // nodes of element 1
    els.push_back(a);
    return std::make_pair(els, next - 1);
  };
  auto [ok_els, ok_n] = build(5);   // 1 + 6 x 19 + 5 = 120 connected nodes
  mesh(ok_els, ok_n);
  for (int e = 1; e <= 7; ++e) activate(e);
  auto c = number();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(EQ_SYS().nnJ[0], 120);
  auto [bad_els, bad_n] = build(6);   // the 121st
  mesh(bad_els, bad_n);
  for (int e = 1; e <= 7; ++e) activate(e);
  c = number();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"***ERROR: found too many connected nodes, limit= 120",
                         "   to do: increase the limit, new program version necessary", "      or: change the element model",
                         "          contact program responsible if necessary"}))
      << ktr_test::joined(c.lines);
}

}  // namespace

namespace {

// The stage system goes to the sparse solver with NNZ, the room of jA and kA, as its entry
// count; the solution satisfies K x = b (K from the upper triangle both ways).
TEST_F(ParTest, TheStageSystemSolvesWithItsAllocationBound) {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 1, 1, 3.0, 1.0, 1.0);
  testsupport::write_solid_model(m);
  CELM_STP().assign(3, CelmStpRec{});
  activate(2);
  activate(3);
  ASSERT_EQ(number().status, -1);
  EqSystem& q = EQ_SYS();
  const int64_t n = 3LL * NSNOD();
  ASSERT_GT(q.NNZ, q.iA[static_cast<std::size_t>(n)] - 1);
  for (int64_t r = 1; r <= n; ++r)
    for (int64_t p = q.iA[static_cast<std::size_t>(r - 1)]; p < q.iA[static_cast<std::size_t>(r)]; ++p) {
      const int64_t c = q.jA[static_cast<std::size_t>(p - 1)];
      q.kA[static_cast<std::size_t>(p - 1)] = c == r ? 100.0 : 0.01 * static_cast<double>(1 + (r * 7 + c) % 5);
    }
  std::vector<double> b(static_cast<std::size_t>(n), 1.0), x(static_cast<std::size_t>(n), 0.0);
  int ierr = 0;
  auto c = run([&] { SPMAT_SOL(n, q.NNZ, q.kA.data(), q.iA.data(), q.jA.data(), 1, b.data(), ierr, x.data()); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(ierr, 0);
  std::vector<double> y(static_cast<std::size_t>(n), 0.0);
  for (int64_t r = 1; r <= n; ++r)
    for (int64_t p = q.iA[static_cast<std::size_t>(r - 1)]; p < q.iA[static_cast<std::size_t>(r)]; ++p) {
      const int64_t col = q.jA[static_cast<std::size_t>(p - 1)];
      const double v = q.kA[static_cast<std::size_t>(p - 1)];
      y[static_cast<std::size_t>(r - 1)] += v * x[static_cast<std::size_t>(col - 1)];
      if (col != r) y[static_cast<std::size_t>(col - 1)] += v * x[static_cast<std::size_t>(r - 1)];
    }
  for (int64_t r = 0; r < n; ++r) EXPECT_NEAR(y[static_cast<std::size_t>(r)], 1.0, 1e-10) << r;
  spmat_release();
}

}  // namespace

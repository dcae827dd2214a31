// SPMAT_SOL against dense LAPACK, its failure codes and reports, SPMAT_POS, FIXC against the
// search the layout describes, and FIXC_APPLY.
#include <cmath>
#include <cstring>
#include <random>

#include "platform/sparse_spd.h"
#include "program/run/run_end.h"
#include "tests/program/solver/solver_fixture.h"

#include "platform/blas.h"

// Dense LAPACK from the libraries the program loads, on the program's kernels.
namespace {
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info) {
  using F = void (*)(const char*, const int*, double*, const int*, int*);
  reinterpret_cast<F>(plat::lapack_symbol("dpotrf_"))(uplo, n, a, lda, info);
}
void dpotrs_(const char* uplo, const int* n, const int* nrhs, const double* a, const int* lda, double* b,
             const int* ldb, int* info) {
  using F = void (*)(const char*, const int*, const int*, const double*, const int*, double*, const int*, int*);
  reinterpret_cast<F>(plat::lapack_symbol("dpotrs_"))(uplo, n, nrhs, a, lda, b, ldb, info);
}
}  // namespace

namespace solver_test {
namespace {

using ktr_test::in_order;

// An SPD matrix with a sparse pattern: its dense form and its upper triangle in one-based
// compressed rows.
struct Csr {
  int n = 0;
  std::vector<double> dense;   // column-major
  std::vector<int64_t> ia, ja;
  std::vector<double> a;
};

Csr random_spd(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  Csr m;
  m.n = n;
  m.dense.assign(static_cast<std::size_t>(n * n), 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if ((i * 7 + j * 3) % 5 == 0) {
        const double v = val(gen);
        m.dense[static_cast<std::size_t>(i + n * j)] = m.dense[static_cast<std::size_t>(j + n * i)] = v;
      }
  for (int i = 0; i < n; ++i) m.dense[static_cast<std::size_t>(i + n * i)] = static_cast<double>(n);
  for (int r = 0; r < n; ++r) {
    m.ia.push_back(static_cast<int64_t>(m.ja.size()) + 1);
    for (int c = r; c < n; ++c)
      if (c == r || m.dense[static_cast<std::size_t>(r + n * c)] != 0.0) {
        m.ja.push_back(c + 1);
        m.a.push_back(m.dense[static_cast<std::size_t>(r + n * c)]);
      }
  }
  m.ia.push_back(static_cast<int64_t>(m.ja.size()) + 1);
  return m;
}

class SpmatTest : public SolverTest {};

TEST_F(SpmatTest, AgreesWithDenseCholeskyForSeveralRightHandSides) {
  for (int n : {1, 7, 40}) {
    const Csr m = random_spd(n, static_cast<unsigned>(n));
    const int nrhs = 3;
    std::vector<double> b(static_cast<std::size_t>(n * nrhs));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::sin(static_cast<double>(i) + 1.0);
    const std::vector<double> b0 = b;
    std::vector<double> x(b.size(), 0.0);
    int ierr = 99;
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      ktr::SPMAT_SOL(n, static_cast<int64_t>(m.a.size()), m.a.data(), m.ia.data(), m.ja.data(), nrhs, b.data(), ierr, x.data());
    });
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(b, b0);
    std::vector<double> l = m.dense, ref = b;
    int info = 0;
    dpotrf_("L", &n, l.data(), &n, &info);
    ASSERT_EQ(info, 0);
    dpotrs_("L", &n, &nrhs, l.data(), &n, ref.data(), &n, &info);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], ref[i], 1e-13 * (1.0 + std::abs(ref[i]))) << n << " " << i;
  }
}

// Each failure: its code, the report's text and phase, never a positive code, b untouched.
TEST_F(SpmatTest, FailuresGiveTheirCodesTextsAndPhases) {
  struct Case {
    const char* what;
    int code;
    const char* text;
    const char* phase;
  };
  const Case cases[] = {
      {"column left of the diagonal", -1, "input inconsistent", "Analysis"},
      {"entry count below the entries", -1, "input inconsistent", "Analysis"},
      {"not positive definite", -4, "zero pivot, numerical factorization or iterative refinement problem",
       "Numerical factorization"},
      {"solution not finite", -4, "zero pivot, numerical factorization or iterative refinement problem", "Solve"},
  };
  for (int k = 0; k < 4; ++k) {
    Csr m = random_spd(6, 3);
    int64_t nnz = static_cast<int64_t>(m.a.size());
    if (k == 0) m.ja[1] = 1;                      // row 1: a second entry in column 1
    if (k == 1) nnz -= 1;
    if (k == 2) m.a[0] = -50.0;
    if (k == 3) {
      m.a.assign(m.a.size(), 0.0);
      for (int r = 0; r < 6; ++r) m.a[static_cast<std::size_t>(m.ia[static_cast<std::size_t>(r)] - 1)] = 1e-300;
    }
    std::vector<double> b(6, 1e300), x(6, 0.0);
    const std::vector<double> b0 = b;
    int ierr = 0;
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      ktr::SPMAT_SOL(6, nnz, m.a.data(), m.ia.data(), m.ja.data(), 1, b.data(), ierr, x.data());
    });
    EXPECT_EQ(ierr, cases[k].code) << cases[k].what;
    EXPECT_EQ(b, b0);
    EXPECT_TRUE(in_order(c.lines, {"", std::string("***ERROR when solving the system : ") + cases[k].text,
                                   std::string("   error occurs in phase         : ") + cases[k].phase,
                                   "   contact program responsible if necessary"}))
        << cases[k].what << "\n" << ktr_test::joined(c.lines);
  }
}

TEST_F(SpmatTest, PatternIsKeptWhileItHolds) {
  const Csr m = random_spd(12, 5);
  plat::SparseSpdSolver s;
  ASSERT_EQ(s.analyze(12, m.ia.data(), m.ja.data()), 0);
  ASSERT_EQ(s.factorize(m.a.data()), 0);
  std::vector<double> b(12, 1.0), x1(12), x2(12);
  ASSERT_EQ(s.solve(1, b.data(), x1.data()), 0);
  s.release_numeric();
  std::vector<double> a2 = m.a;
  for (double& v : a2) v *= 2.0;
  ASSERT_EQ(s.analyze(12, m.ia.data(), m.ja.data()), 0);
  ASSERT_EQ(s.factorize(a2.data()), 0);
  ASSERT_EQ(s.solve(1, b.data(), x2.data()), 0);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(x2[static_cast<std::size_t>(i)], 0.5 * x1[static_cast<std::size_t>(i)], 1e-14);
  EXPECT_GT(s.factor_entries(), 0);
  EXPECT_EQ(s.solve(1, b.data(), x2.data()), plat::SparseSpdSolver::OK);
}

// An analysis ahead (on two threads) serves the SPMAT_SOL of its own arrays only: another
// pattern is analysed anew, and a failed one is reported by SPMAT_SOL as any failure of the
// analysis. Each solution against dense LAPACK.
TEST_F(SpmatTest, AnAnalysisAheadServesTheSolutionOfItsOwnArraysOnly) {
  ktr::spmat_threads(2);
  const Csr m = random_spd(40, 7), other = random_spd(23, 9);
  Csr bad = random_spd(6, 3);
  bad.ja[1] = 1;   // row 1: a second entry in column 1
  auto dense_solution = [](const Csr& q, std::vector<double> b) {
    std::vector<double> l = q.dense;
    int n = q.n, one = 1, info = 0;
    dpotrf_("L", &n, l.data(), &n, &info);
    dpotrs_("L", &n, &one, l.data(), &n, b.data(), &n, &info);
    return b;
  };
  struct Case {
    const char* what;
    const Csr* ahead;
    const Csr* solved;
  };
  const Case cases[] = {{"its own arrays", &m, &m}, {"another pattern", &m, &other}, {"a third after", &other, &m}};
  for (const Case& k : cases) {
    ktr::spmat_analyse_ahead(k.ahead->n, k.ahead->ia.data(), k.ahead->ja.data());
    const Csr& q = *k.solved;
    std::vector<double> b(static_cast<std::size_t>(q.n)), x(b.size(), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::cos(static_cast<double>(i));
    int ierr = 99;
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      ktr::SPMAT_SOL(q.n, static_cast<int64_t>(q.a.size()), q.a.data(), q.ia.data(), q.ja.data(), 1, b.data(), ierr, x.data());
    });
    ASSERT_EQ(ierr, 0) << k.what << "\n" << ktr_test::joined(c.lines);
    const std::vector<double> ref = dense_solution(q, b);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], ref[i], 1e-13 * (1.0 + std::abs(ref[i]))) << k.what << " " << i;
  }
  ktr::spmat_analyse_ahead(6, bad.ia.data(), bad.ja.data());
  std::vector<double> b(6, 1.0), x(6, 0.0);
  int ierr = 0;
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    ktr::SPMAT_SOL(6, static_cast<int64_t>(bad.a.size()), bad.a.data(), bad.ia.data(), bad.ja.data(), 1, b.data(), ierr, x.data());
  });
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(in_order(c.lines, {"", "***ERROR when solving the system : input inconsistent",
                                 "   error occurs in phase         : Analysis"}))
      << ktr_test::joined(c.lines);
  ktr::spmat_threads(0);
}

// SPMAT_POS, and FIXC in the order of the column search the layout describes.
TEST_F(SpmatTest, PositionsAndFixedCouplings) {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 1, 1, 3.0, 1.0, 1.0);
  for (int k : m.nodes_at(0, 0.0)) m.supports.push_back({k, 1, 0, 1});
  for (int k : m.nodes_at(0, 3.0)) m.supports.push_back({k, 0, 1, 0});
  m.supports.push_back(m.supports.front());   // a DOF fixed twice is listed twice
  testsupport::set_load_cases(1);
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    set_up_system(m);
  });
  const ktr::EqSystem& q = ktr::EQ_SYS();
  EXPECT_EQ(ktr::SPMAT_POS(5, 5), q.iA[4]);
  EXPECT_EQ(ktr::SPMAT_POS(q.NEQ, q.NEQ), q.NNZ);
  EXPECT_EQ(ktr::SPMAT_POS(1, q.NEQ), 0);   // nodes 1 and the last share no element
  EXPECT_EQ(ktr::SPMAT_POS(4, 2), 0);       // below the diagonal: not stored
  std::vector<ktr::FixcEntry> want;
  int ordinal = 0;
  for (int64_t d : ktr::fixed_dofs()) {
    ++ordinal;
    for (int64_t l = 1; l < d; ++l)
      if (int64_t p = ktr::SPMAT_POS(l, d); p >= 1) want.push_back({static_cast<int32_t>(l), ordinal, p, 0.0});
    for (int64_t p = q.iA[static_cast<std::size_t>(d - 1)] + 1; p < q.iA[static_cast<std::size_t>(d)]; ++p)
      want.push_back({static_cast<int32_t>(q.jA[static_cast<std::size_t>(p - 1)]), ordinal, p, 0.0});
  }
  EXPECT_EQ(q.NFIXD, ordinal);
  ASSERT_EQ(static_cast<std::size_t>(q.NFIXC), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(q.FIXC[i].other, want[i].other);
    EXPECT_EQ(q.FIXC[i].ordinal, want[i].ordinal);
    EXPECT_EQ(q.FIXC[i].pos, want[i].pos);
  }
  // FIXC_APPLY saves and zeroes; a second call saves the zeros.
  ktr::EqSystem& w = ktr::EQ_SYS();
  for (std::size_t p = 0; p < w.kA.size(); ++p) w.kA[p] = 1.0 + static_cast<double>(p);
  ktr::FIXC_APPLY();
  EXPECT_EQ(w.FIXC[0].value, static_cast<double>(w.FIXC[0].pos));
  EXPECT_EQ(w.kA[static_cast<std::size_t>(w.FIXC[0].pos - 1)], 0.0);
  ktr::FIXC_APPLY();
  EXPECT_EQ(w.FIXC[0].value, 0.0);
}

// An element's terms (KA_TERMS), added element after element (KA_ADD), give KA_ASSEMBLE's kA
// bit for bit: the same positions, in the same order per entry. The matrices mix terms of
// 1e16 and of 1, so an entry that took its terms in another order would differ; a 20-node
// element has 20 x 6 + 190 x 9 terms. A node pair outside the pattern stops both alike.
TEST_F(SpmatTest, ElementTermsAddUpAsTheAssembly) {
  testsupport::SolidModel m = testsupport::brick_mesh(3, 2, 1, 3.0, 2.0, 1.0);
  testsupport::set_load_cases(1);
  ktr_test::Captured c = ktr_test::capture_listing([&] { set_up_system(m); });
  ktr::EqSystem& q = ktr::EQ_SYS();
  std::vector<std::vector<double>> k;
  for (std::size_t e = 0; e < m.elements.size(); ++e) {
    std::vector<double> ke(3600);
    for (std::size_t i = 0; i < ke.size(); ++i)
      ke[i] = (i + e) % 5 == 0 ? 1.0e16 * ((i + e) % 2 ? 1.0 : -1.0) : 1.0 + static_cast<double>((i * 7 + e) % 13);
    k.push_back(ke);
  }
  std::fill(q.kA.begin(), q.kA.end(), 0.0);
  for (std::size_t e = 0; e < m.elements.size(); ++e) ktr::KA_ASSEMBLE(m.elements[e].nodes.data(), 20, k[e].data(), 60);
  const std::vector<double> assembled = q.kA;
  std::fill(q.kA.begin(), q.kA.end(), 0.0);
  ktr::KaTerms t;
  for (std::size_t e = 0; e < m.elements.size(); ++e) {
    ktr::KA_TERMS(m.elements[e].nodes.data(), 20, k[e].data(), 60, t);
    EXPECT_EQ(t.pos.size(), 20u * 6u + 190u * 9u);
    ktr::KA_ADD(t);
  }
  ASSERT_EQ(q.kA.size(), assembled.size());
  EXPECT_EQ(std::memcmp(q.kA.data(), assembled.data(), sizeof(double) * assembled.size()), 0);

  // The first and the last node share no element: their block is not in the pattern.
  const int32_t apart[2] = {1, static_cast<int32_t>(m.nodes.size())};
  const ktr_test::Captured by_assembly = ktr_test::capture_listing([&] { ktr::KA_ASSEMBLE(apart, 2, k[0].data(), 60); });
  const ktr_test::Captured by_terms = ktr_test::capture_listing([&] { ktr::KA_TERMS(apart, 2, k[0].data(), 60, t); });
  EXPECT_EQ(by_assembly.status, ktr::EXIT_ERROR);
  EXPECT_EQ(by_terms.status, ktr::EXIT_ERROR);
  EXPECT_EQ(ktr_test::joined(by_terms.lines), ktr_test::joined(by_assembly.lines));
  bool named = false;
  for (const std::string& l : by_terms.lines) named = named || l.find("is not in the matrix pattern") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace solver_test

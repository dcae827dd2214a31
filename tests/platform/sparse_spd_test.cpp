// The sparse SPD layer against a dense Cholesky solution of our own: both index widths and
// the fall-back from the 32-bit interface, right-hand sides in one and in several blocks, a
// new pattern of the old size analysed anew, and a separator wider than a supernode may be;
// the factorisation on several threads against CHOLMOD's own, bit for bit the same on any
// number of them, with no thread left behind; the analysis's two orderings side by side, with
// the ordering and factor of CHOLMOD's default analysis on one thread.
#include "platform/sparse_spd.h"

#include "platform/threads.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// An SPD matrix: dense (column-major) and its upper triangle in one-based compressed rows.
struct Spd {
  int n = 0;
  std::vector<double> dense;
  std::vector<std::int64_t> ia, ja;
  std::vector<double> a;
};

// Off-diagonal entries where keep(i, j) says so, values in (-1, 1), diagonal n: diagonally
// dominant, so the dense solution below is accurate to rounding.
template <class Keep>
Spd make_spd(int n, unsigned seed, Keep keep) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  Spd m;
  m.n = n;
  const auto at = [n](int i, int j) { return static_cast<std::size_t>(i) + static_cast<std::size_t>(n) * static_cast<std::size_t>(j); };
  m.dense.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    m.dense[at(i, i)] = static_cast<double>(n);
    for (int j = i + 1; j < n; ++j)
      if (keep(i, j)) m.dense[at(i, j)] = m.dense[at(j, i)] = val(gen);
  }
  for (int r = 0; r < n; ++r) {
    m.ia.push_back(static_cast<std::int64_t>(m.ja.size()) + 1);
    for (int c = r; c < n; ++c)
      if (c == r || m.dense[at(r, c)] != 0.0) {
        m.ja.push_back(c + 1);
        m.a.push_back(m.dense[at(r, c)]);
      }
  }
  m.ia.push_back(static_cast<std::int64_t>(m.ja.size()) + 1);
  return m;
}

// A chain with couplings across it: its factor fills in.
bool chain(int i, int j) { return j == i + 1 || (i + j) % 6 == 0; }

// x = A^-1 b by a dense Cholesky factorisation, column by column.
std::vector<double> dense_solve(const Spd& m, int nrhs, const std::vector<double>& b) {
  const int n = m.n;
  std::vector<double> l = m.dense;
  const auto at = [n](int i, int j) { return static_cast<std::size_t>(i) + static_cast<std::size_t>(n) * static_cast<std::size_t>(j); };
  for (int j = 0; j < n; ++j) {
    double d = l[at(j, j)];
    for (int k = 0; k < j; ++k) d -= l[at(j, k)] * l[at(j, k)];
    l[at(j, j)] = std::sqrt(d);
    for (int i = j + 1; i < n; ++i) {
      double s = l[at(i, j)];
      for (int k = 0; k < j; ++k) s -= l[at(i, k)] * l[at(j, k)];
      l[at(i, j)] = s / l[at(j, j)];
    }
  }
  std::vector<double> x = b;
  for (int c = 0; c < nrhs; ++c) {
    double* y = x.data() + static_cast<std::size_t>(n) * static_cast<std::size_t>(c);
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < i; ++k) y[i] -= l[at(i, k)] * y[k];
      y[i] /= l[at(i, i)];
    }
    for (int i = n - 1; i >= 0; --i) {
      for (int k = i + 1; k < n; ++k) y[i] -= l[at(k, i)] * y[k];
      y[i] /= l[at(i, i)];
    }
  }
  return x;
}

std::vector<double> rhs(int n, int nrhs) {
  std::vector<double> b(static_cast<std::size_t>(n) * static_cast<std::size_t>(nrhs));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::sin(static_cast<double>(i) + 1.0);
  return b;
}

void expect_near_all(const std::vector<double>& x, const std::vector<double>& ref, const char* what) {
  ASSERT_EQ(x.size(), ref.size()) << what;
  for (std::size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(x[i], ref[i], 1e-13 * (1.0 + std::abs(ref[i]))) << what << " entry " << i;
}

// The 32-bit interface, the 64-bit one from the start, and the fall-back when the factor does
// not fit (n and the entries within the limit, the stored values of the factor beyond it).
TEST(SparseSpd, BothIndexWidthsAndTheFallBackAgreeWithADenseSolution) {
  const Spd m = make_spd(40, 40, chain);
  const std::int64_t entries = m.ia.back() - 1;
  struct Case {
    const char* what;
    std::int64_t limit;
    bool long_indices;
  };
  const Case cases[] = {{"32-bit", INT32_MAX, false}, {"64-bit", 0, true}, {"fall-back", entries, true}};
  for (int nrhs : {1, 3, 40}) {   // 40: two blocks, groups of eight and a remainder
    const std::vector<double> b = rhs(m.n, nrhs), b0 = b;
    const std::vector<double> ref = dense_solve(m, nrhs, b);
    std::vector<double> first;
    for (const Case& c : cases) {
      plat::SparseSpdSolver s(c.limit);
      ASSERT_EQ(s.analyze(m.n, m.ia.data(), m.ja.data()), 0) << c.what;
      EXPECT_EQ(s.long_indices(), c.long_indices) << c.what;
      ASSERT_EQ(s.factorize(m.a.data()), 0) << c.what;
      std::vector<double> x(b.size(), 0.0);
      ASSERT_EQ(s.solve(nrhs, b.data(), x.data()), 0) << c.what;
      EXPECT_EQ(b, b0) << c.what;
      expect_near_all(x, ref, c.what);
      // One ordering, one arithmetic: the widths give the same numbers.
      if (first.empty()) first = x;
      EXPECT_EQ(x, first) << c.what << " nrhs " << nrhs;
      EXPECT_GT(s.factor_entries(), entries) << c.what;
    }
  }
}

// The kept analysis serves only the pattern it was made for: the same n and entry count with
// one entry in another column is a new pattern; the same pattern in other arrays is kept.
TEST(SparseSpd, APatternOfTheSameSizeIsComparedEntryByEntry) {
  const int n = 30;
  const Spd m1 = make_spd(n, 7, chain);
  // m2: m1's pattern with the last off-diagonal entry of row 0 moved to a column m1 lacks.
  const auto keep1 = chain;
  int moved_from = -1, moved_to = -1;
  for (int j = n - 1; j > 0 && moved_from < 0; --j)
    if (keep1(0, j)) moved_from = j;
  for (int j = 1; j < n && moved_to < 0; ++j)
    if (!keep1(0, j)) moved_to = j;
  ASSERT_GT(moved_from, 0);
  ASSERT_GT(moved_to, 0);
  const Spd m2 = make_spd(n, 7, [&](int i, int j) {
    if (i == 0 && j == moved_from) return false;
    if (i == 0 && j == moved_to) return true;
    return keep1(i, j);
  });
  ASSERT_EQ(m1.ia.back(), m2.ia.back());
  ASSERT_NE(m1.ja, m2.ja);

  plat::SparseSpdSolver s;
  const std::vector<double> b = rhs(n, 2);
  for (const Spd* m : {&m1, &m2, &m1}) {
    const Spd copy = *m;   // other arrays, same content
    for (const Spd* use : {m, &copy}) {
      ASSERT_EQ(s.analyze(n, use->ia.data(), use->ja.data()), 0);
      ASSERT_EQ(s.factorize(use->a.data()), 0);
      std::vector<double> x(b.size());
      ASSERT_EQ(s.solve(2, b.data(), x.data()), 0);
      expect_near_all(x, dense_solve(*m, 2, b), m == &m2 ? "moved entry" : "first pattern");
      s.release_numeric();
    }
  }
}

// Two dense blocks of 200 unknowns coupled only through a dense separator of 300. The columns
// of the second block and the separator nest, so the factor has two supernodes: the first
// block (200 columns over 500 rows) and the rest (500 columns over 500 rows), which is cut
// into 256 columns over 500 rows and 244 over 244; the first block updates both pieces.
// Entries 2 (200 * 201 / 2 + 200 * 300) + 300 * 301 / 2 = 205,350; stored 200 * 500 +
// 256 * 500 + 244 * 244 = 287,536 values (uncut 350,000). The solution agrees with the dense
// one on both interfaces, also from a second factorisation on the kept analysis; the forecast
// of the factorisation holds the stored values.
TEST(SparseSpd, AWideSeparatorIsFactorisedInPieces) {
  const auto block = [](int i) { return i < 200 ? 0 : i < 400 ? 1 : 2; };
  const Spd m = make_spd(700, 3, [&](int i, int j) { return block(i) == 2 || block(j) == 2 || block(i) == block(j); });
  const std::vector<double> b = rhs(m.n, 2);
  const std::vector<double> ref = dense_solve(m, 2, b);
  for (std::int64_t limit : {std::int64_t{0}, std::int64_t{INT32_MAX}}) {
    plat::SparseSpdSolver s(limit);
    ASSERT_EQ(s.analyze(m.n, m.ia.data(), m.ja.data()), 0);
    EXPECT_EQ(s.long_indices(), limit == 0);
    EXPECT_EQ(s.factor_entries(), 205350);
    EXPECT_EQ(s.stored_values(), 287536);
    EXPECT_GE(s.factorize_bytes(), 8 * (287536 + (m.ia.back() - 1)));
    // A second factorisation on the kept analysis gives the same numbers.
    std::vector<double> first;
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(s.factorize(m.a.data()), 0);
      std::vector<double> x(b.size());
      ASSERT_EQ(s.solve(2, b.data(), x.data()), 0);
      expect_near_all(x, ref, limit == 0 ? "64-bit" : "32-bit");
      if (pass == 0) first = x;
      EXPECT_EQ(x, first);
      s.release_numeric();
      ASSERT_EQ(s.analyze(m.n, m.ia.data(), m.ja.data()), 0);
      EXPECT_EQ(s.stored_values(), 287536);
    }
  }
}

// A solid-like system: a grid of nx x ny x nz nodes with three unknowns each, every node
// coupled with the 26 around it by full 3 x 3 blocks; diagonally dominant. Its nested
// dissection gives a tree of supernodes with separators of a few hundred columns over more
// rows than one block of the factorisation holds.
Spd grid_spd(int nx, int ny, int nz, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  const int nodes = nx * ny * nz;
  Spd m;
  m.n = 3 * nodes;
  const auto node = [&](int x, int y, int z) { return x + nx * (y + ny * z); };
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const int a = node(x, y, z);
        // The neighbours of a with a higher number, ascending.
        std::vector<int> up;
        for (int dz = -1; dz <= 1; ++dz)
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int X = x + dx, Y = y + dy, Z = z + dz;
              if (X < 0 || Y < 0 || Z < 0 || X >= nx || Y >= ny || Z >= nz) continue;
              const int b = node(X, Y, Z);
              if (b > a) up.push_back(b);
            }
        std::sort(up.begin(), up.end());
        for (int i = 0; i < 3; ++i) {
          m.ia.push_back(static_cast<std::int64_t>(m.ja.size()) + 1);
          for (int j = i; j < 3; ++j) {
            m.ja.push_back(3 * a + j + 1);
            m.a.push_back(i == j ? 100.0 : 0.5 * val(gen));
          }
          for (int b : up)
            for (int j = 0; j < 3; ++j) {
              m.ja.push_back(3 * b + j + 1);
              m.a.push_back(val(gen));
            }
        }
      }
  m.ia.push_back(static_cast<std::int64_t>(m.ja.size()) + 1);
  return m;
}

// The bits of a vector.
std::vector<std::uint64_t> bits(const std::vector<double>& x) {
  std::vector<std::uint64_t> out(x.size());
  std::memcpy(out.data(), x.data(), x.size() * sizeof(double));
  return out;
}

int tasks_of_process() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// The tasks of the process once every joined thread is gone: a joined thread wakes its joiner
// as it leaves its memory, a moment before the kernel takes its task away, so on a loaded
// machine the count may stand one higher for a while. A thread that lives on keeps it higher
// past the wait.
int tasks_after_joins(int want) {
  int n = tasks_of_process();
  for (int k = 0; k < 200 && n > want; ++k) {
    usleep(10000);
    n = tasks_of_process();
  }
  return n;
}

// The factorisation on 1, 2, 3, 4 and 8 threads gives one factor, bit for bit (the solutions
// of two right-hand sides compared as bits), on both interfaces, and agrees with CHOLMOD's
// own factorisation to rounding; so do the solutions of 70 right-hand sides, whose three
// blocks are solved side by side; neither adds a thread that outlives it (no BLAS pool, no
// helper left).
TEST(SparseSpd, TheFactorIsTheSameBitsOnAnyNumberOfThreads) {
  const Spd m = grid_spd(12, 11, 10, 5);
  const int before = tasks_of_process();
  for (int nrhs : {2, 70}) {
    const std::vector<double> b = rhs(m.n, nrhs);
    for (std::int64_t limit : {std::int64_t{0}, std::int64_t{INT32_MAX}}) {
      plat::SparseSpdSolver ref(limit);
      ref.set_reference_factorisation(true);
      std::vector<double> want(b.size());
      ASSERT_EQ(ref.analyze(m.n, m.ia.data(), m.ja.data()), 0);
      ASSERT_EQ(ref.factorize(m.a.data()), 0);
      ASSERT_EQ(ref.solve(nrhs, b.data(), want.data()), 0);
      // Several blocks of rows in the largest supernodes and a tree of them.
      ASSERT_GT(ref.stored_values(), 1000000);

      std::vector<std::uint64_t> first;
      for (int threads : {1, 2, 3, 4, 8}) {
        plat::SparseSpdSolver s(limit);
        s.set_threads(threads);
        ASSERT_EQ(s.analyze(m.n, m.ia.data(), m.ja.data()), 0);
        ASSERT_EQ(s.factorize(m.a.data()), 0) << threads;
        EXPECT_EQ(tasks_after_joins(before), before) << threads << " threads";
        std::vector<double> x(b.size());
        ASSERT_EQ(s.solve(nrhs, b.data(), x.data()), 0);
        EXPECT_EQ(tasks_after_joins(before), before) << threads << " threads";
        expect_near_all(x, want, "against CHOLMOD's factorisation");
        if (first.empty()) first = bits(x);
        EXPECT_TRUE(bits(x) == first) << threads << " threads, limit " << limit << ", " << nrhs << " right-hand sides";
      }
    }
  }
}

// On two threads or more the analysis finds AMD's ordering and the nested dissection side by
// side and keeps the one CHOLMOD's default analysis (on one thread, the reference) keeps: the
// same factor, entry counts and solution bits, where AMD's fill is low enough that the default
// never tries the nested dissection (12x11x10: 425 flops per entry of L, below its bound of
// 500; 60x2x2: no fill), where the nested dissection's factor is smaller (14x13x12), and where
// AMD's flops per entry lie just above the bound (24x10x10: 501). The analysis on two threads
// is the first thing in the process that runs two of them.
TEST(SparseSpd, TheTwoOrderingsSideBySideKeepTheDefaultAnalysis) {
  const int before = plat::policy_threads_peak();
  struct Grid {
    int nx, ny, nz;
  };
  for (const Grid g : {Grid{12, 11, 10}, Grid{60, 2, 2}, Grid{14, 13, 12}, Grid{24, 10, 10}}) {
    const Spd m = grid_spd(g.nx, g.ny, g.nz, 7);
    const std::vector<double> b = rhs(m.n, 2);
    std::int64_t entries = 0, stored = 0;
    std::vector<std::uint64_t> want;
    for (int threads : {1, 2, 3}) {
      plat::SparseSpdSolver s;
      s.set_threads(threads);
      ASSERT_EQ(s.analyze(m.n, m.ia.data(), m.ja.data()), 0);
      if (threads == 2 && g.nx == 12 && before < 2) {
        EXPECT_EQ(plat::policy_threads_peak(), 2);
      }
      std::vector<double> x(b.size());
      ASSERT_EQ(s.factorize(m.a.data()), 0);
      ASSERT_EQ(s.solve(2, b.data(), x.data()), 0);
      if (threads == 1) {
        entries = s.factor_entries();
        stored = s.stored_values();
        want = bits(x);
        continue;
      }
      EXPECT_EQ(s.factor_entries(), entries) << g.nx << "x" << g.ny << "x" << g.nz << ", " << threads << " threads";
      EXPECT_EQ(s.stored_values(), stored) << g.nx << "x" << g.ny << "x" << g.nz << ", " << threads << " threads";
      EXPECT_TRUE(bits(x) == want) << g.nx << "x" << g.ny << "x" << g.nz << ", " << threads << " threads";
    }
  }
}

// A pivot that fails, early in the order or at the end, is found on any number of threads.
TEST(SparseSpd, ANotPositiveDefiniteMatrixIsFoundOnAnyNumberOfThreads) {
  const Spd good = grid_spd(12, 11, 10, 6);
  for (int row : {0, good.n / 2, good.n - 1}) {
    Spd m = good;
    m.a[static_cast<std::size_t>(m.ia[static_cast<std::size_t>(row)] - 1)] = -100.0;   // a diagonal entry
    for (int threads : {1, 4}) {
      plat::SparseSpdSolver s;
      s.set_threads(threads);
      ASSERT_EQ(s.analyze(m.n, m.ia.data(), m.ja.data()), 0);
      EXPECT_EQ(s.factorize(m.a.data()), plat::SparseSpdSolver::NOT_POSITIVE) << "row " << row << ", " << threads;
      // The same solver factorises the good matrix after.
      ASSERT_EQ(s.factorize(good.a.data()), 0);
    }
  }
}

}  // namespace

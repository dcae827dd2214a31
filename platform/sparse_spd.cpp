#include "platform/sparse_spd.h"

#include "platform/threads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include <cholmod.h>
#include <malloc.h>


namespace plat {

namespace {

using Long = SuiteSparse_long;
static_assert(sizeof(Long) == sizeof(std::int64_t));

// CHOLMOD reports through the status word; nothing is printed.
void quiet_handler(int, const char*, int, const char*) {}

// Widest supernode of the factor, in columns (see split_supernodes).
constexpr std::int64_t kPieceWidth = 256;

// Right-hand sides solved together: enough for the BLAS-3 kernels, a bounded work space.
constexpr int kBlock = 32;

// CHOLMOD's two interfaces, by index type.
template <class I>
struct Cm;
template <>
struct Cm<int> {
  static constexpr int itype = CHOLMOD_INT;
  static void start(cholmod_common* c) { cholmod_start(c); }
  static void finish(cholmod_common* c) { cholmod_finish(c); }
  static cholmod_factor* analyze(cholmod_sparse* A, cholmod_common* c) { return cholmod_analyze(A, c); }
  static int numeric(cholmod_sparse* S, double beta[2], cholmod_factor* L, cholmod_common* c) {
    return cholmod_super_numeric(S, nullptr, beta, L, c);
  }
  static int solve(cholmod_factor* L, cholmod_dense* B, cholmod_dense** X, cholmod_dense** Y, cholmod_dense** E,
                   cholmod_common* c) {
    return cholmod_solve2(CHOLMOD_A, L, B, nullptr, X, nullptr, Y, E, c);
  }
  static void free_dense(cholmod_dense** X, cholmod_common* c) { cholmod_free_dense(X, c); }
  static void free_work(cholmod_common* c) { cholmod_free_work(c); }
  static void free_factor(cholmod_factor** L, cholmod_common* c) { cholmod_free_factor(L, c); }
  static void keep_pattern(cholmod_factor* L, cholmod_common* c) {
    cholmod_change_factor(CHOLMOD_PATTERN, 1, 1, 1, 1, L, c);
  }
  static void* alloc(std::size_t n, cholmod_common* c) { return cholmod_malloc(n, sizeof(int), c); }
  static void release(std::size_t n, void* p, cholmod_common* c) { cholmod_free(n, sizeof(int), p, c); }
};
template <>
struct Cm<Long> {
  static constexpr int itype = CHOLMOD_LONG;
  static void start(cholmod_common* c) { cholmod_l_start(c); }
  static void finish(cholmod_common* c) { cholmod_l_finish(c); }
  static cholmod_factor* analyze(cholmod_sparse* A, cholmod_common* c) { return cholmod_l_analyze(A, c); }
  static int numeric(cholmod_sparse* S, double beta[2], cholmod_factor* L, cholmod_common* c) {
    return cholmod_l_super_numeric(S, nullptr, beta, L, c);
  }
  static int solve(cholmod_factor* L, cholmod_dense* B, cholmod_dense** X, cholmod_dense** Y, cholmod_dense** E,
                   cholmod_common* c) {
    return cholmod_l_solve2(CHOLMOD_A, L, B, nullptr, X, nullptr, Y, E, c);
  }
  static void free_dense(cholmod_dense** X, cholmod_common* c) { cholmod_l_free_dense(X, c); }
  static void free_work(cholmod_common* c) { cholmod_l_free_work(c); }
  static void free_factor(cholmod_factor** L, cholmod_common* c) { cholmod_l_free_factor(L, c); }
  static void keep_pattern(cholmod_factor* L, cholmod_common* c) {
    cholmod_l_change_factor(CHOLMOD_PATTERN, 1, 1, 1, 1, L, c);
  }
  static void* alloc(std::size_t n, cholmod_common* c) { return cholmod_l_malloc(n, sizeof(Long), c); }
  static void release(std::size_t n, void* p, cholmod_common* c) { cholmod_l_free(n, sizeof(Long), p, c); }
};

// The pattern of the permuted lower triangle S = tril(A(p,p)) in compressed columns, the form
// CHOLMOD's supernodal factorisation reads, with the inverse permutation that maps the caller's
// entries to it. Rows are not sorted within a column (the factorisation scatters them).
template <class I>
struct Lower {
  std::vector<I> p, i, pinv;
  std::size_t bytes() const { return (p.size() + i.size() + pinv.size()) * sizeof(I); }
};

// Visits the caller's entries (upper triangle, one-based rows) in their order with the slot each
// takes in S and its row there; stops with false when an entry has no slot or visit says so.
// next: work space of n entries.
template <class I, class Visit>
bool walk(const Lower<I>& s, std::int64_t n, const std::int64_t* ia, const std::int64_t* ja, std::vector<I>& next,
          Visit visit) {
  next.assign(s.p.begin(), s.p.end() - 1);
  for (std::int64_t r = 0; r < n; ++r) {
    const I pr = s.pinv[static_cast<std::size_t>(r)];
    for (std::int64_t q = ia[r] - 1; q < ia[r + 1] - 1; ++q) {
      const std::int64_t c = ja[q] - 1;
      if (c < r || c >= n) return false;
      const I pc = s.pinv[static_cast<std::size_t>(c)];
      const I col = std::min(pr, pc);
      const I slot = next[static_cast<std::size_t>(col)]++;
      if (slot >= s.p[static_cast<std::size_t>(col) + 1] || !visit(static_cast<std::size_t>(slot), std::max(pr, pc), q))
        return false;
    }
  }
  return true;
}

// Values stored by a supernodal factor: each supernode keeps its columns densely over its rows.
template <class I>
std::int64_t supernodal_values(const cholmod_factor* f) {
  const I* super = static_cast<const I*>(f->super);
  const I* pi = static_cast<const I*>(f->pi);
  if (!super || !pi) return 0;
  std::int64_t total = 0;
  for (std::size_t s = 0; s < f->nsuper; ++s) {
    const std::int64_t ncols = static_cast<std::int64_t>(super[s + 1]) - super[s];
    const std::int64_t nrows = static_cast<std::int64_t>(pi[s + 1]) - pi[s];
    if (ncols < 0 || nrows < ncols) return INT64_MAX;
    total += ncols * nrows;
  }
  return total;
}

// Splits every supernode of the symbolic factor f wider than `width` columns into pieces of at
// most `width` columns. A supernode keeps its columns densely over all its rows, the upper
// triangle of its diagonal block included; on solid models the separators make supernodes of
// hundreds of columns, and those triangles come to a sixth of the factor. A piece of columns
// [a, b) of a supernode holds the supernode's rows from a on (the columns of one supernode
// share their rows below the diagonal block), so the pieces are supernodes again: each piece
// updates the next, the last the supernode's parent. The numerical factorisation finds the
// updates from the row lists, so only the lists, their pointers and the work-space sizes
// change. Where the new arrays cannot be had, f stays as it is.
template <class I>
void split_supernodes(cholmod_factor* f, std::int64_t width, cholmod_common* c) {
  if (!f->is_super || width < 1) return;
  const I* super = static_cast<const I*>(f->super);
  const I* pi = static_cast<const I*>(f->pi);
  const I* ls = static_cast<const I*>(f->s);
  std::size_t ns = 0, ssize = 0, xsize = 0;
  for (std::size_t k = 0; k < f->nsuper; ++k) {
    const std::int64_t ncols = super[k + 1] - super[k], nrows = pi[k + 1] - pi[k];
    for (std::int64_t a = 0; a < ncols; a += width) {
      ++ns;
      ssize += static_cast<std::size_t>(nrows - a);
      xsize += static_cast<std::size_t>(std::min(width, ncols - a) * (nrows - a));
    }
  }
  if (ns == f->nsuper) return;
  // The sizes must stay addressable with I.
  if (static_cast<std::int64_t>(std::max(ssize, xsize)) > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
    return;
  I* super2 = static_cast<I*>(Cm<I>::alloc(ns + 1, c));
  I* pi2 = static_cast<I*>(Cm<I>::alloc(ns + 1, c));
  I* px2 = static_cast<I*>(Cm<I>::alloc(ns + 1, c));
  I* ls2 = static_cast<I*>(Cm<I>::alloc(ssize, c));
  std::vector<I> piece_of;   // the piece each column lies in
  try {
    piece_of.resize(f->n);
  } catch (const std::bad_alloc&) {
    piece_of.clear();
  }
  if (!super2 || !pi2 || !px2 || !ls2 || piece_of.size() != f->n) {
    for (I* q : {super2, pi2, px2}) if (q) Cm<I>::release(ns + 1, q, c);
    if (ls2) Cm<I>::release(ssize, ls2, c);
    c->status = CHOLMOD_OK;
    return;
  }
  std::size_t t = 0, sp = 0, xp = 0, maxe = 0;
  for (std::size_t k = 0; k < f->nsuper; ++k) {
    const std::int64_t ncols = super[k + 1] - super[k], nrows = pi[k + 1] - pi[k];
    for (std::int64_t a = 0; a < ncols; a += width) {
      const std::int64_t w = std::min(width, ncols - a);
      super2[t] = static_cast<I>(super[k] + a);
      pi2[t] = static_cast<I>(sp);
      px2[t] = static_cast<I>(xp);
      for (std::int64_t j = 0; j < w; ++j) piece_of[static_cast<std::size_t>(super[k] + a + j)] = static_cast<I>(t);
      std::copy(ls + pi[k] + a, ls + pi[k + 1], ls2 + sp);
      sp += static_cast<std::size_t>(nrows - a);
      xp += static_cast<std::size_t>(w * (nrows - a));
      maxe = std::max(maxe, static_cast<std::size_t>(nrows - a - w));
      ++t;
    }
  }
  super2[ns] = static_cast<I>(f->n);
  pi2[ns] = static_cast<I>(sp);
  px2[ns] = static_cast<I>(xp);
  // The largest update: a piece's rows within a later piece times its rows from there on.
  std::size_t maxc = f->maxcsize;
  for (std::size_t d = 0; d < ns; ++d) {
    const std::size_t first = static_cast<std::size_t>(pi2[d] + (super2[d + 1] - super2[d]));
    const std::size_t end = static_cast<std::size_t>(pi2[d + 1]);
    for (std::size_t p = first; p < end;) {
      const I target = piece_of[static_cast<std::size_t>(ls2[p])];
      std::size_t q = p;
      while (q < end && piece_of[static_cast<std::size_t>(ls2[q])] == target) ++q;
      maxc = std::max(maxc, (q - p) * (end - p));
      p = q;
    }
  }
  Cm<I>::release(f->nsuper + 1, f->super, c);
  Cm<I>::release(f->nsuper + 1, f->pi, c);
  Cm<I>::release(f->nsuper + 1, f->px, c);
  Cm<I>::release(f->ssize, f->s, c);
  f->super = super2;
  f->pi = pi2;
  f->px = px2;
  f->s = ls2;
  f->nsuper = ns;
  f->ssize = ssize;
  f->xsize = xsize;
  f->maxcsize = maxc;
  f->maxesize = maxe;
}

// r -= A x, A the caller's upper triangle used symmetrically, for W right-hand sides stored
// together per row (x[W * row + j]), so each entry reads and writes one run of W values.
template <int W>
void subtract_product(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja, const double* a,
                      const double* __restrict__ x, double* __restrict__ r) {
  for (std::int64_t row = 0; row < n; ++row) {
    const std::size_t rr = W * static_cast<std::size_t>(row);
    double xr[W], acc[W];
    for (int j = 0; j < W; ++j) {
      xr[j] = x[rr + j];
      acc[j] = 0.0;
    }
    for (std::int64_t q = ia[row] - 1; q < ia[row + 1] - 1; ++q) {
      const std::size_t c = W * static_cast<std::size_t>(ja[q] - 1);
      const double v = a[q];
      if (c == rr) {
        for (int j = 0; j < W; ++j) acc[j] += v * xr[j];
      } else {
        for (int j = 0; j < W; ++j) {
          acc[j] += v * x[c + j];
          r[c + j] -= v * xr[j];
        }
      }
    }
    for (int j = 0; j < W; ++j) r[rr + j] -= acc[j];
  }
}

// Right-hand sides per pass of the residual.
constexpr int kGroup = 8;

// r = b - A x for k columns of n values each (x, b, r by columns); xt, rt: work space of
// n * min(k, kGroup) values for a group of columns stored by rows.
void residual(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja, const double* a, int k,
              const double* x, const double* b, double* r, double* xt, double* rt) {
  const std::size_t un = static_cast<std::size_t>(n);
  if (k == 1) {
    std::memcpy(r, b, un * sizeof(double));
    subtract_product<1>(n, ia, ja, a, x, r);
    return;
  }
  for (int j0 = 0; j0 < k; j0 += kGroup) {
    const int w = std::min(kGroup, k - j0);
    auto by_rows = [&](const double* from, double* to) {
      for (int j = 0; j < w; ++j) {
        const double* col = from + un * static_cast<std::size_t>(j0 + j);
        for (std::size_t i = 0; i < un; ++i) to[kGroup * i + j] = col[i];
      }
      for (int j = w; j < kGroup; ++j)
        for (std::size_t i = 0; i < un; ++i) to[kGroup * i + j] = 0.0;
    };
    by_rows(x, xt);
    by_rows(b, rt);
    subtract_product<kGroup>(n, ia, ja, a, xt, rt);
    for (int j = 0; j < w; ++j) {
      double* col = r + un * static_cast<std::size_t>(j0 + j);
      for (std::size_t i = 0; i < un; ++i) col[i] = rt[kGroup * i + j];
    }
  }
}

}  // namespace

struct SparseSpdSolver::Impl {
  cholmod_common c{};
  bool started = false, is_long = false;
  cholmod_factor* L = nullptr;
  Lower<int> s32;
  Lower<Long> s64;
  const std::int64_t *ia = nullptr, *ja = nullptr;   // the caller's pattern
  const double* a = nullptr;                         // values of the current factor
  std::int64_t n = 0, nnz = 0;
  std::int64_t limit = INT32_MAX;
  std::size_t own_peak = 0;   // bytes of the layer's own arrays at their peak

  // The interface of index type I, started with the layer's settings.
  template <class I>
  void use() {
    const bool want_long = std::is_same_v<I, Long>;
    if (started && is_long == want_long) return;
    if (started) is_long ? Cm<Long>::finish(&c) : Cm<int>::finish(&c);
    Cm<I>::start(&c);
    c.supernodal = CHOLMOD_SUPERNODAL;
    // AMD first; where its fill is high, CHOLMOD's nested dissection (which compresses the
    // graph, so the three DOFs of a node go as one) rather than plain METIS: on solid models
    // it orders faster and its factor is smaller.
    c.default_nesdis = 1;
    c.print = 0;
    c.error_handler = quiet_handler;
    started = true;
    is_long = want_long;
  }
  void note_own(std::size_t bytes) { own_peak = std::max(own_peak, bytes); }

  int status() const {
    switch (c.status) {
      case CHOLMOD_OK: return OK;
      case CHOLMOD_OUT_OF_MEMORY: return OUT_OF_MEMORY;
      case CHOLMOD_TOO_LARGE: return TOO_LARGE;
      case CHOLMOD_NOT_POSDEF: return NOT_POSITIVE;
      default: return INVALID;
    }
  }

  template <class I>
  Lower<I>& lower();
  template <class I>
  int analyze(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja);
  template <class I>
  int factorize(const double* a);
  template <class I>
  int solve(int nrhs, const double* b, double* x);
};

template <>
Lower<int>& SparseSpdSolver::Impl::lower<int>() {
  return s32;
}
template <>
Lower<Long>& SparseSpdSolver::Impl::lower<Long>() {
  return s64;
}

template <class I>
int SparseSpdSolver::Impl::analyze(std::int64_t nn, const std::int64_t* iap, const std::int64_t* jap) {
  use<I>();
  const std::int64_t entries = iap[nn] - 1;
  const std::size_t un = static_cast<std::size_t>(nn);
  cholmod_factor* f = nullptr;
  try {
    // The ordering reads a zero-based copy of the pattern, which goes when it is done.
    std::vector<I> p(un + 1), i(static_cast<std::size_t>(entries));
    note_own((p.size() + i.size()) * sizeof(I));
    for (std::size_t k = 0; k <= un; ++k) p[k] = static_cast<I>(iap[k] - 1);
    for (std::size_t k = 0; k < i.size(); ++k) i[k] = static_cast<I>(jap[k] - 1);
    cholmod_sparse A{};
    A.nrow = A.ncol = un;
    A.nzmax = i.size();
    A.p = p.data();
    A.i = i.data();
    A.stype = -1;
    A.itype = Cm<I>::itype;
    A.xtype = CHOLMOD_PATTERN;
    A.dtype = CHOLMOD_DOUBLE;
    A.sorted = 1;
    A.packed = 1;
    f = Cm<I>::analyze(&A, &c);
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  if (!f) {
    return c.status == CHOLMOD_OUT_OF_MEMORY ? OUT_OF_MEMORY
           : c.status == CHOLMOD_TOO_LARGE   ? TOO_LARGE
           : c.status == CHOLMOD_INVALID     ? INVALID
                                             : ORDERING;
  }
  split_supernodes<I>(f, kPieceWidth, &c);
  // The values of the factor are addressed with I as well.
  if (std::is_same_v<I, int> && supernodal_values<I>(f) > limit) {
    Cm<I>::free_factor(&f, &c);
    return TOO_LARGE;
  }
  L = f;
  Lower<I>& s = lower<I>();
  try {
    const I* perm = static_cast<const I*>(f->Perm);
    s.pinv.resize(un);
    for (std::size_t k = 0; k < un; ++k) s.pinv[static_cast<std::size_t>(perm[k])] = static_cast<I>(k);
    // Column counts of S, then its rows in the order of the caller's entries.
    std::vector<I> next(un + 1, 0);
    for (std::int64_t r = 0; r < nn; ++r)
      for (std::int64_t q = iap[r] - 1; q < iap[r + 1] - 1; ++q)
        ++next[static_cast<std::size_t>(std::min(s.pinv[static_cast<std::size_t>(r)],
                                                 s.pinv[static_cast<std::size_t>(jap[q] - 1)])) + 1];
    for (std::size_t k = 1; k <= un; ++k) next[k] += next[k - 1];
    s.p = std::move(next);
    s.i.resize(static_cast<std::size_t>(entries));
    note_own(s.bytes() + un * sizeof(I));
    walk(s, nn, iap, jap, next, [&](std::size_t slot, I row, std::int64_t) {
      s.i[slot] = row;
      return true;
    });
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  n = nn;
  nnz = entries;
  ia = iap;
  ja = jap;
  // The ordering's work space goes before the factorisation asks for its own, and the heap
  // gives back what the analysis freed.
  Cm<I>::free_work(&c);
  malloc_trim(0);
  return OK;
}

template <class I>
int SparseSpdSolver::Impl::factorize(const double* values) {
  Lower<I>& s = lower<I>();
  const std::size_t un = static_cast<std::size_t>(n);
  // S's values, for the time of the factorisation.
  std::unique_ptr<double[]> x;
  std::vector<I> next;
  try {
    x.reset(new double[std::max<std::size_t>(s.i.size(), 1)]);
    next.reserve(un);
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  note_own(s.bytes() + s.i.size() * sizeof(double) + un * sizeof(I));
  if (!walk(s, n, ia, ja, next, [&](std::size_t slot, I, std::int64_t q) {
        x[slot] = values[q];
        return true;
      }))
    return INVALID;
  next = {};
  cholmod_sparse S{};
  S.nrow = S.ncol = un;
  S.nzmax = s.i.size();
  S.p = s.p.data();
  S.i = s.i.data();
  S.x = x.get();
  S.stype = -1;
  S.itype = Cm<I>::itype;
  S.xtype = CHOLMOD_REAL;
  S.dtype = CHOLMOD_DOUBLE;
  S.sorted = 0;
  S.packed = 1;
  double beta[2] = {0.0, 0.0};
  const int ok = Cm<I>::numeric(&S, beta, L, &c);
  int st = status();
  if (ok && st == OK && L->minor < L->n) st = NOT_POSITIVE;
  if (!ok && st == OK) st = INVALID;
  return st;
}

template <class I>
int SparseSpdSolver::Impl::solve(int nrhs, const double* b, double* xout) {
  const std::size_t un = static_cast<std::size_t>(n);
  std::vector<double> r, xt, rt;
  try {
    r.resize(un * static_cast<std::size_t>(std::min(kBlock, nrhs)));
    if (nrhs > 1) {
      xt.resize(un * kGroup);
      rt.resize(un * kGroup);
    }
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  note_own(lower<I>().bytes() + (r.size() + xt.size() + rt.size()) * sizeof(double));
  cholmod_dense *X = nullptr, *Y = nullptr, *E = nullptr;
  int st = OK;
  for (int first = 0; first < nrhs && st == OK; first += kBlock) {
    const int k = std::min(kBlock, nrhs - first);
    const std::size_t m = un * static_cast<std::size_t>(k);
    const double* bk = b + un * static_cast<std::size_t>(first);
    double* out = xout + un * static_cast<std::size_t>(first);
    cholmod_dense B{};
    B.nrow = un;
    B.ncol = static_cast<std::size_t>(k);
    B.nzmax = m;
    B.d = un;
    B.x = const_cast<double*>(bk);
    B.xtype = CHOLMOD_REAL;
    B.dtype = CHOLMOD_DOUBLE;
    // x = A^-1 b, then one refinement step: r = b - A x, x += A^-1 r.
    bool ok = Cm<I>::solve(L, &B, &X, &Y, &E, &c);
    if (ok) {
      std::memcpy(out, X->x, m * sizeof(double));
      residual(n, ia, ja, a, k, out, bk, r.data(), xt.data(), rt.data());
      B.x = r.data();
      ok = Cm<I>::solve(L, &B, &X, &Y, &E, &c);
    }
    if (!ok) {
      st = status();
      if (st == OK) st = INVALID;
      break;
    }
    const double* dv = static_cast<const double*>(X->x);
    for (std::size_t q = 0; q < m; ++q) {
      out[q] += dv[q];
      if (!std::isfinite(out[q])) st = NOT_POSITIVE;
    }
  }
  Cm<I>::free_dense(&X, &c);
  Cm<I>::free_dense(&Y, &c);
  Cm<I>::free_dense(&E, &c);
  return st;
}

SparseSpdSolver::SparseSpdSolver(std::int64_t int32_limit) : m_(std::make_unique<Impl>()) {
  // One thread (the process's thread policy): CHOLMOD's OpenMP loops ask for threads of their
  // own, which no active level allows; on a loaded machine their waiting costs more than they
  // gain.
  plat::apply_thread_policy();
  m_->limit = std::min<std::int64_t>(int32_limit, INT32_MAX);
  m_->use<int>();
}

SparseSpdSolver::~SparseSpdSolver() {
  release();
  m_->is_long ? Cm<Long>::finish(&m_->c) : Cm<int>::finish(&m_->c);
}

void SparseSpdSolver::release() {
  Impl& m = *m_;
  if (m.L) m.is_long ? Cm<Long>::free_factor(&m.L, &m.c) : Cm<int>::free_factor(&m.L, &m.c);
  m.L = nullptr;
  m.s32 = {};
  m.s64 = {};
  m.ia = m.ja = nullptr;
  m.a = nullptr;
  m.n = m.nnz = 0;
  m.own_peak = 0;
  m.c.memory_usage = 0;
}

void SparseSpdSolver::release_numeric() {
  Impl& m = *m_;
  m.a = nullptr;
  if (m.L && m.L->xtype != CHOLMOD_PATTERN) m.is_long ? Cm<Long>::keep_pattern(m.L, &m.c) : Cm<int>::keep_pattern(m.L, &m.c);
}

bool SparseSpdSolver::analysed() const { return m_->L != nullptr; }
bool SparseSpdSolver::long_indices() const { return m_->L != nullptr && m_->is_long; }

int SparseSpdSolver::analyze(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja) {
  Impl& m = *m_;
  if (n < 1 || !ia || !ja || ia[0] != 1) return INVALID;
  if (n > (INT64_MAX / 8) - 1) return TOO_LARGE;
  // Rows ascend, every column lies on or right of the diagonal and ascends within its row.
  for (std::int64_t r = 0; r < n; ++r) {
    if (ia[r + 1] < ia[r]) return INVALID;
    std::int64_t prev = r;   // zero-based, so the first column may be the diagonal itself
    for (std::int64_t q = ia[r] - 1; q < ia[r + 1] - 1; ++q) {
      const std::int64_t col = ja[q] - 1;
      if (col < prev || col >= n || (q > ia[r] - 1 && col == prev)) return INVALID;
      prev = col;
    }
  }
  const std::int64_t nnz = ia[n] - 1;
  // The same pattern: every entry finds its own row in the slot the kept analysis gives it.
  if (m.L && n == m.n && nnz == m.nnz) {
    bool same = false;
    try {
      if (m.is_long) {
        std::vector<Long> next;
        same = walk(m.s64, n, ia, ja, next, [&](std::size_t slot, Long row, std::int64_t) { return m.s64.i[slot] == row; });
      } else {
        std::vector<int> next;
        same = walk(m.s32, n, ia, ja, next, [&](std::size_t slot, int row, std::int64_t) { return m.s32.i[slot] == row; });
      }
    } catch (const std::bad_alloc&) {
      same = false;
    }
    if (same) {
      m.ia = ia;
      m.ja = ja;
      return OK;
    }
  }
  release();
  int st = TOO_LARGE;
  if (n <= m.limit && nnz <= m.limit) st = m.analyze<int>(n, ia, ja);
  // Beyond the 32-bit interface (the sizes, or the factor the analysis found).
  if (st == TOO_LARGE) {
    release();
    st = m.analyze<Long>(n, ia, ja);
  }
  if (st != OK) {
    // The memory figures stay for the report.
    const std::size_t peak = m.c.memory_usage, own = m.own_peak;
    release();
    m.c.memory_usage = peak;
    m.own_peak = own;
  }
  return st;
}

int SparseSpdSolver::factorize(const double* a) {
  Impl& m = *m_;
  if (!m.L || !a || !m.ia) return INVALID;
  m.a = nullptr;
  const int st = m.is_long ? m.factorize<Long>(a) : m.factorize<int>(a);
  if (st == OK) m.a = a;
  return st;
}

int SparseSpdSolver::solve(int nrhs, const double* b, double* x) {
  Impl& m = *m_;
  if (!m.L || !m.a || nrhs < 0 || (nrhs > 0 && (!b || !x))) return INVALID;
  if (nrhs == 0) return OK;
  return m.is_long ? m.solve<Long>(nrhs, b, x) : m.solve<int>(nrhs, b, x);
}

std::int64_t SparseSpdSolver::memory_usage_kb() const {
  return static_cast<std::int64_t>((m_->c.memory_usage + m_->own_peak + 1023) / 1024);
}

std::int64_t SparseSpdSolver::stored_values() const {
  const cholmod_factor* f = m_->L;
  if (!f) return 0;
  return m_->is_long ? supernodal_values<Long>(f) : supernodal_values<int>(f);
}

std::int64_t SparseSpdSolver::factorize_bytes() const {
  const Impl& m = *m_;
  if (!m.L) return 0;
  const std::int64_t index = m.is_long ? 8 : 4;
  // The factor's values, S's values, the largest update matrix, and CHOLMOD's integer work
  // space of the supernodal factorisation (2n + 5 nsuper).
  return 8 * (stored_values() + m.nnz + static_cast<std::int64_t>(m.L->maxcsize)) +
         index * (2 * m.n + 5 * static_cast<std::int64_t>(m.L->nsuper));
}

std::int64_t SparseSpdSolver::factor_entries() const {
  const cholmod_factor* f = m_->L;
  if (!f) return 0;
  if (f->is_super) {
    // Count the lower triangle of each supernode's diagonal block and the rows below it.
    std::int64_t total = 0;
    auto count = [&](const auto* super, const auto* pi) {
      if (!super || !pi) return;
      for (std::size_t s = 0; s < f->nsuper; ++s) {
        const std::int64_t ncols = super[s + 1] - super[s];
        const std::int64_t nrows = pi[s + 1] - pi[s];
        total += ncols * (ncols + 1) / 2 + ncols * (nrows - ncols);
      }
    };
    if (m_->is_long)
      count(static_cast<const Long*>(f->super), static_cast<const Long*>(f->pi));
    else
      count(static_cast<const int*>(f->super), static_cast<const int*>(f->pi));
    return total;
  }
  if (m_->is_long) return f->p ? static_cast<std::int64_t>(static_cast<const Long*>(f->p)[f->n]) : 0;
  return f->p ? static_cast<std::int64_t>(static_cast<const int*>(f->p)[f->n]) : 0;
}

}  // namespace plat

#include "platform/sparse_spd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cholmod.h>

// OpenBLAS's own thread control, present when CHOLMOD's BLAS is OpenBLAS, and the OpenMP
// runtime's, present when CHOLMOD was built with OpenMP.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));
extern "C" void omp_set_max_active_levels(int) __attribute__((weak));

namespace plat {

namespace {

cholmod_common* cc(void* p) { return static_cast<cholmod_common*>(p); }
cholmod_factor* cf(void* p) { return static_cast<cholmod_factor*>(p); }

// CHOLMOD reports through the status word; nothing is printed.
void quiet_handler(int, const char*, int, const char*) {}

// Right-hand sides solved together: enough for the BLAS-3 kernels, a bounded work space.
constexpr int kBlock = 32;

// The pattern copy as CHOLMOD's lower triangle in compressed columns, with the values a (none:
// the pattern alone).
static_assert(sizeof(SuiteSparse_long) == sizeof(std::int64_t));
cholmod_sparse view(std::int64_t n, std::vector<std::int64_t>& p, std::vector<std::int64_t>& i, const double* a) {
  cholmod_sparse A{};
  A.nrow = A.ncol = static_cast<std::size_t>(n);
  A.nzmax = i.size();
  A.p = p.data();
  A.i = i.data();
  A.x = const_cast<double*>(a);
  A.stype = -1;
  A.itype = CHOLMOD_LONG;
  A.xtype = a ? CHOLMOD_REAL : CHOLMOD_PATTERN;
  A.dtype = CHOLMOD_DOUBLE;
  A.sorted = 1;
  A.packed = 1;
  return A;
}

}  // namespace

SparseSpdSolver::SparseSpdSolver() {
  // One thread: CHOLMOD's OpenMP loops ask for threads of their own, which no active level
  // allows; on a loaded machine their waiting costs more than they gain.
  if (openblas_set_num_threads) openblas_set_num_threads(1);
  if (omp_set_max_active_levels) omp_set_max_active_levels(0);
  auto* c = new cholmod_common;
  cholmod_l_start(c);
  c->supernodal = CHOLMOD_SUPERNODAL;
  c->print = 0;
  c->error_handler = quiet_handler;
  common_ = c;
}

SparseSpdSolver::~SparseSpdSolver() {
  release();
  cholmod_l_finish(cc(common_));
  delete cc(common_);
}

void SparseSpdSolver::release() {
  if (factor_) {
    cholmod_factor* f = cf(factor_);
    cholmod_l_free_factor(&f, cc(common_));
    factor_ = nullptr;
  }
  values_ = nullptr;
  n_ = 0;
  p_ = {};
  i_ = {};
  cc(common_)->memory_usage = 0;
}

void SparseSpdSolver::release_numeric() {
  values_ = nullptr;
  if (factor_ && cf(factor_)->xtype != CHOLMOD_PATTERN)
    cholmod_l_change_factor(CHOLMOD_PATTERN, 1, 1, 1, 1, cf(factor_), cc(common_));
}

int SparseSpdSolver::status_of_library() const {
  switch (cc(common_)->status) {
    case CHOLMOD_OK: return OK;
    case CHOLMOD_OUT_OF_MEMORY: return OUT_OF_MEMORY;
    case CHOLMOD_TOO_LARGE: return TOO_LARGE;
    case CHOLMOD_NOT_POSDEF: return NOT_POSITIVE;
    default: return INVALID;
  }
}

bool SparseSpdSolver::same_pattern(std::int64_t n, const std::int64_t* ia,
                                   const std::int64_t* ja) const {
  if (!factor_ || n != n_ || ia[n] - 1 != static_cast<std::int64_t>(i_.size())) return false;
  for (std::int64_t k = 0; k <= n; ++k)
    if (ia[k] - 1 != p_[static_cast<std::size_t>(k)]) return false;
  for (std::size_t k = 0; k < i_.size(); ++k)
    if (ja[k] - 1 != i_[k]) return false;
  return true;
}

int SparseSpdSolver::analyze(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja) {
  if (n < 1 || !ia || !ja || ia[0] != 1) return INVALID;
  if (n > (INT64_MAX / 8) - 1) return TOO_LARGE;
  if (same_pattern(n, ia, ja)) return OK;
  release();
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
  try {
    p_.resize(static_cast<std::size_t>(n + 1));
    i_.resize(static_cast<std::size_t>(nnz));
  } catch (const std::bad_alloc&) {
    release();
    return OUT_OF_MEMORY;
  }
  for (std::int64_t k = 0; k <= n; ++k) p_[static_cast<std::size_t>(k)] = ia[k] - 1;
  for (std::int64_t k = 0; k < nnz; ++k) i_[static_cast<std::size_t>(k)] = ja[k] - 1;

  n_ = n;
  cholmod_sparse A = view(n_, p_, i_, nullptr);
  cholmod_common* c = cc(common_);
  cholmod_factor* f = cholmod_l_analyze(&A, c);
  if (!f) {
    const int st = c->status == CHOLMOD_OUT_OF_MEMORY ? OUT_OF_MEMORY
                   : c->status == CHOLMOD_TOO_LARGE   ? TOO_LARGE
                   : c->status == CHOLMOD_INVALID     ? INVALID
                                                      : ORDERING;
    const std::size_t peak = c->memory_usage;
    release();
    c->memory_usage = peak;
    return st;
  }
  factor_ = f;
  return OK;
}

int SparseSpdSolver::factorize(const double* a) {
  if (!factor_ || !a) return INVALID;
  cholmod_sparse A = view(n_, p_, i_, a);
  cholmod_common* c = cc(common_);
  values_ = nullptr;
  const int ok = cholmod_l_factorize(&A, cf(factor_), c);
  int st = status_of_library();
  if (ok && st == OK && cf(factor_)->minor < cf(factor_)->n) st = NOT_POSITIVE;
  if (!ok && st == OK) st = INVALID;
  if (st == OK) values_ = a;
  return st;
}

int SparseSpdSolver::solve(int nrhs, const double* b, double* x) {
  if (!factor_ || !values_ || nrhs < 0 || (nrhs > 0 && (!b || !x))) return INVALID;
  cholmod_common* c = cc(common_);
  cholmod_sparse A = view(n_, p_, i_, values_);
  const std::size_t n = static_cast<std::size_t>(n_);
  double minus_one[2] = {-1.0, 0.0}, one[2] = {1.0, 0.0};
  for (int first = 0; first < nrhs; first += kBlock) {
    const int k = std::min(kBlock, nrhs - first);
    cholmod_dense B{};
    B.nrow = n;
    B.ncol = static_cast<std::size_t>(k);
    B.nzmax = n * static_cast<std::size_t>(k);
    B.d = n;
    B.x = const_cast<double*>(b + n * static_cast<std::size_t>(first));
    B.xtype = CHOLMOD_REAL;
    B.dtype = CHOLMOD_DOUBLE;
    cholmod_dense* X = cholmod_l_solve(CHOLMOD_A, cf(factor_), &B, c);
    cholmod_dense* R = X ? cholmod_l_copy_dense(&B, c) : nullptr;
    // One refinement step: r = b - A x, x += A^-1 r.
    cholmod_dense* D = nullptr;
    if (R && cholmod_l_sdmult(&A, 0, minus_one, one, X, R, c)) D = cholmod_l_solve(CHOLMOD_A, cf(factor_), R, c);
    int st = OK;
    if (!D) {
      st = status_of_library();
      if (st == OK) st = INVALID;
    } else {
      const double* xv = static_cast<const double*>(X->x);
      const double* dv = static_cast<const double*>(D->x);
      double* out = x + n * static_cast<std::size_t>(first);
      const std::size_t m = n * static_cast<std::size_t>(k);
      for (std::size_t q = 0; q < m; ++q) {
        out[q] = xv[q] + dv[q];
        if (!std::isfinite(out[q])) st = NOT_POSITIVE;
      }
    }
    cholmod_l_free_dense(&X, c);
    cholmod_l_free_dense(&R, c);
    cholmod_l_free_dense(&D, c);
    if (st != OK) return st;
  }
  return OK;
}

std::int64_t SparseSpdSolver::memory_usage_kb() const {
  return static_cast<std::int64_t>((cc(common_)->memory_usage + 1023) / 1024);
}

std::int64_t SparseSpdSolver::factor_entries() const {
  if (!factor_) return 0;
  const cholmod_factor* f = cf(factor_);
  if (f->is_super) {
    // Supernodal factor: each supernode stores its columns densely over its rows; count the
    // lower triangle of the diagonal block and the rows below it.
    const auto* super = static_cast<const SuiteSparse_long*>(f->super);
    const auto* pi = static_cast<const SuiteSparse_long*>(f->pi);
    if (!super || !pi) return 0;
    std::int64_t total = 0;
    for (std::size_t s = 0; s < f->nsuper; ++s) {
      const std::int64_t ncols = super[s + 1] - super[s];
      const std::int64_t nrows = pi[s + 1] - pi[s];
      total += ncols * (ncols + 1) / 2 + ncols * (nrows - ncols);
    }
    return total;
  }
  const auto* colp = static_cast<const SuiteSparse_long*>(f->p);
  return colp ? static_cast<std::int64_t>(colp[f->n]) : 0;
}

}  // namespace plat

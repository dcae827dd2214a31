// Direct solution of sparse symmetric positive definite systems: our layer over the sparse
// Cholesky factorisation of SuiteSparse CHOLMOD (supernodal).
//
// The matrix comes as its upper triangle in one-based compressed rows (row pointers ia of
// n + 1 entries, column numbers ja, values a), the form the FE equation system keeps. Read
// column-wise the same arrays are the lower triangle in compressed columns. The layer keeps
// no copy of them: the analysis orders the pattern and keeps the pattern of the permuted lower
// triangle that CHOLMOD's supernodal factorisation reads; each factorisation fills its values
// from a for the time of the factorisation only, and the refinement multiplies with the
// caller's arrays in place. The supernodes of the analysis are cut to at most 256 columns, so
// the dense diagonal blocks they store hold little beyond the factor's own entries. CHOLMOD's
// 64-bit interface (cholmod_l) serves; a solver made with an int32_limit runs systems whose n,
// entries and stored factor values fit that limit on the 32-bit interface instead.
//
//   plat::SparseSpdSolver s;
//   if (s.analyze(n, ia, ja) == 0 && s.factorize(a) == 0) s.solve(nrhs, b, x);
//
// Every call returns 0 or one of the negative status values below, never a positive one.
// analyze keeps its symbolic factor while it is given the same pattern again, so a series of
// factorisations of one pattern orders it once. CHOLMOD orders and analyses; the numerical
// factorisation is the layer's own, on CHOLMOD's supernodes and into its factor (CHOLMOD
// solves with it), on the design threads: fixed blocks of rows of each supernode, each formed
// on one thread by one-thread BLAS calls, the updates added in a fixed order, so the factor
// is the same, bit for bit, on any number of threads and whatever the machine's load.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

class SparseSpdSolver {
 public:
  enum Status : int {
    OK = 0,
    INVALID = -1,          // inconsistent input: sizes, pointers, a column left of the diagonal
    OUT_OF_MEMORY = -2,
    ORDERING = -3,         // the fill-reducing ordering failed
    NOT_POSITIVE = -4,     // not positive definite, or a solution that is not finite
    TOO_LARGE = -8,        // an integer size overflows
  };

  // int32_limit: the largest n, entry count and factor size to run on the 32-bit interface; 0,
  // the default, runs every system on the 64-bit one.
  explicit SparseSpdSolver(std::int64_t int32_limit = 0);
  ~SparseSpdSolver();
  SparseSpdSolver(const SparseSpdSolver&) = delete;
  SparseSpdSolver& operator=(const SparseSpdSolver&) = delete;

  // Orders and analyses the pattern (checked first: INVALID for a bad one). The same pattern
  // as the last successful analysis keeps its symbolic factor.
  int analyze(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja);
  // Numerical factorisation of the values a (ia[n] - 1 of them, in the order of ja). The
  // arrays ia, ja (of the last analyze) and a must stay unchanged until the last solve with
  // this factor.
  int factorize(const double* a);
  // x = A^-1 b for nrhs columns of n values each, with one step of iterative refinement;
  // b is not changed.
  int solve(int nrhs, const double* b, double* x);
  // The threads of the factorisation: 0, the default, the design threads of the thread
  // policy. The factor is the same, bit for bit, on any number.
  void set_threads(int threads);
  // CHOLMOD's own supernodal factorisation (on one thread) instead of the layer's: the anchor
  // of the benchmarks. Its factor differs from the layer's in rounding only.
  void set_reference_factorisation(bool on);
  // Frees the numerical factor and keeps the analysis of the pattern.
  void release_numeric();
  // Frees the factor and the analysis.
  void release();

  // Peak memory of the library and of the layer's own arrays since the last release, in
  // kilobytes.
  std::int64_t memory_usage_kb() const;
  // Entries of the factor L (0 before an analysis).
  std::int64_t factor_entries() const;
  // Values the supernodal factor stores (its entries and the upper triangles of its diagonal
  // blocks; 0 before an analysis).
  std::int64_t stored_values() const;
  // Bytes a factorisation adds to what the analysis holds: the factor's values, the matrix's
  // values in the factor's order and CHOLMOD's work space (0 before an analysis).
  std::int64_t factorize_bytes() const;
  bool analysed() const;
  // The analysis runs on CHOLMOD's 64-bit interface.
  bool long_indices() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_;
};

}  // namespace plat

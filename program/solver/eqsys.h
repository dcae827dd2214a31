// The equation system of the in-house solver: DOF numbering, the connected-node lists, the
// upper triangle of the K-matrix in one-based compressed rows, the load and displacement
// vectors, the supports (BNBCD) and the matrix entries that couple fixed DOFs (FIXC); and the
// routines that place entries, remove the couplings of fixed DOFs and solve the system.
//
// Arrays keep the one-based numbering of the layout in their values (equation numbers in
// jA, positions in iA); their indices are zero-based: row r starts at iA[r-1], the value
// of equation q lies at LLOA[q-1].
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "program/femodel/eq_system.h"
#include "program/femodel/nli_records.h"

namespace ktr {

// Back to the state before any set-up (all arrays released).
void eq_sys_reset();

// Builds the equation system of the model on the scratch files (see eqsys.cpp).
void YQSOL_PRE();
// Position of entry (row, column), row <= column, in jA/kA; 0 when not stored.
int64_t SPMAT_POS(int64_t row, int64_t column);
// The coordinates (NODC) and, when u is given, the displacements (LDIS) of the first `count`
// nodes of element record r, x, y, z node by node; the rest of the 20 node slots zero.
void element_state(const GelmtRec& r, int count, double x[60], double* u);
// Adds the element matrix k (leading dimension ld, x, y, z per node) of the `count` nodes
// `nodes` into kA: for every node pair (a, b) with node(b) >= node(a) its 3 x 3 block, the
// upper triangle only where a and b are one node. Each row of a block is placed with one
// SPMAT_POS search; an entry the pattern does not hold stops the run.
void KA_ASSEMBLE(const int32_t* nodes, int count, const double* k, int ld);
// The terms KA_ASSEMBLE would add for the element matrix k, in its order, with their kA
// positions (zero-based); a pair the pattern does not hold stops the run as KA_ASSEMBLE does.
// It only reads the pattern, so the solver's element loops form an element's terms on any
// thread; KA_ADD adds them to kA on the run's thread, element after element: the sums of
// KA_ASSEMBLE, bit for bit, without a search in the adding.
struct KaTerms {
  std::vector<int64_t> pos;
  std::vector<double> val;
};
void KA_TERMS(const int32_t* nodes, int count, const double* k, int ld, KaTerms& t);
void KA_ADD(const KaTerms& t);
// Saves every FIXC entry's K value and zeroes it in kA.
void FIXC_APPLY();
// Solves the system a (upper triangle, one-based rows ia, columns ja) for nrhs right-hand
// sides b into x; ierr 0 or the negative code of the failure, which is reported. nnz is the
// length of ja and a: at least the ia(n+1) - 1 stored entries (a stage system's NNZ is more).
void SPMAT_SOL(int64_t n, int64_t nnz, const double* a, const int64_t* ia, const int64_t* ja,
               int nrhs, const double* b, int& ierr, double* x);

// Frees the analysis SPMAT_SOL keeps for the next matrix of the same pattern.
void spmat_release();
// Starts the analysis of the pattern ia, ja (n rows) on a thread of its own, where the design
// threads are two or more, so that it runs while the matrix's values are assembled; the next
// SPMAT_SOL of the same arrays keeps it (a failed one it runs again, and reports). The arrays
// stay unchanged until then. spmat_analysis_wait waits for it.
void spmat_analyse_ahead(int64_t n, const int64_t* ia, const int64_t* ja);
void spmat_analysis_wait();
// The threads of SPMAT_SOL's factorisation and solution: 0, as the run starts, the design
// threads (a test or a benchmark sets another count; the results are the same bits).
void spmat_threads(int threads);

// Figures of the last SPMAT_SOL call (seconds, entries of the factor, peak memory in KB).
struct SpmatStats {
  double t_analyze = 0, t_factor = 0, t_solve = 0;
  double t_analyze_ahead = 0;   // an analysis ahead's own time (t_analyze: the wait for it)
  int64_t factor_entries = 0, memory_kb = 0;
};
SpmatStats& spmat_stats();

// The free degrees of freedom that the elements' reduced (2*2*2) integration holds: 24 a
// twenty-node element and 18 a fifteen-node prism of the model. More stop YQSOL_PRE.
int64_t integration_dof_bound();

// The fixed DOFs in fixed-DOF order (active BNBCD records, directions with a code >= 1; a DOF
// fixed twice appears twice): equation numbers.
std::vector<int64_t> fixed_dofs();

// Sizes of the solver's big arrays: a * b * c entries of `bytes` each, checked for overflow;
// the run ends through ALLOC_ERR(label) when the product overflows or cannot be had.
template <class V>
void alloc_or_stop(V& v, std::size_t a, std::size_t b, std::size_t c, std::string_view label);

}  // namespace ktr

#include "program/solver/eqsys_alloc.h"

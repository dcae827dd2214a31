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
// KA_ASSEMBLE of the node blocks whose row node ka has ka % parts == part: the parts of a sum
// of element matrices touch disjoint entries of kA, each entry taking its elements' terms in
// the order of the calls.
void KA_ASSEMBLE_PART(const int32_t* nodes, int count, const double* k, int ld, int part, int parts);
class ElementLoop;
// The n element matrices k (3600 entries each, leading dimension 60) of the nodes nodes[20 j]
// (counts[j] of them) added in element order 0 .. n-1, the rows shared out over the loop's
// threads (KA_ASSEMBLE_PART): the sums of the one-thread loop.
void ka_assemble_window(ElementLoop& loop, const int32_t* nodes, const int* counts, const double* k, int n);
// Saves every FIXC entry's K value and zeroes it in kA.
void FIXC_APPLY();
// Solves the system a (upper triangle, one-based rows ia, columns ja) for nrhs right-hand
// sides b into x; ierr 0 or the negative code of the failure, which is reported. nnz is the
// length of ja and a: at least the ia(n+1) - 1 stored entries (a stage system's NNZ is more).
void SPMAT_SOL(int64_t n, int64_t nnz, const double* a, const int64_t* ia, const int64_t* ja,
               int nrhs, const double* b, int& ierr, double* x);

// Frees the analysis SPMAT_SOL keeps for the next matrix of the same pattern.
void spmat_release();

// Figures of the last SPMAT_SOL call (seconds, entries of the factor, peak memory in KB).
struct SpmatStats {
  double t_analyze = 0, t_factor = 0, t_solve = 0;
  int64_t factor_entries = 0, memory_kb = 0;
};
SpmatStats& spmat_stats();

// The fixed DOFs in fixed-DOF order (active BNBCD records, directions with a code >= 1; a DOF
// fixed twice appears twice): equation numbers.
std::vector<int64_t> fixed_dofs();

// Sizes of the solver's big arrays: a * b * c entries of `bytes` each, checked for overflow;
// the run ends through ALLOC_ERR(label) when the product overflows or cannot be had.
template <class V>
void alloc_or_stop(V& v, std::size_t a, std::size_t b, std::size_t c, std::string_view label);

}  // namespace ktr

#include "program/solver/eqsys_alloc.h"

// Small dense linear algebra and sorting: the 3 x 3 inverse and Cramer solvers, a full-pivoting
// Gauss-Jordan solver, a 6 x 6 symmetric solver that tolerates directions without stiffness,
// principal axes of a symmetric 3 x 3 tensor through LAPACK's dsyev, and sorts that remove
// duplicates.
//
// Matrices are stored column by column: element (i, j) of an n x n matrix is a[(i-1) + n*(j-1)];
// a right-hand-side block of N rows and M columns likewise. Status arguments are set to 0 on
// entry and are negative on failure.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>

#include "platform/blas.h"

namespace ktr {

// det = determinant of a; a becomes its inverse. Nothing is tested: a caller that can meet a
// singular matrix looks at det before using the inverse.
void INV3_D(double a[9], double& det);

// Solves a x = b by Cramer's rule; b becomes x. status -1 (b unchanged) when |det a| is below
// 1.0e-6 (single) or 1.0e-12 (double). a is not changed.
void SOLVE3_SP(const float a[9], float b[3], int& status);
void SOLVE3_DP(const double a[9], double b[3], int& status);

// Solves a X = b for m right-hand sides by Gauss-Jordan elimination with full pivoting on a
// copy of a (a is not changed); b (n x m) becomes X. status -1 or -2 for a singular matrix, b
// then holds a partly transformed right-hand side.
void MATR_SOLVE_D(int n, int m, const double a[], double b[], int& status);

// Solves the symmetric 6 x 6 system built from the upper triangle of a (the lower triangle is
// not read); x holds the right-hand side on entry and the solution on return. A direction
// whose row and column are zero keeps its right-hand-side value. status -1 only when the pivot
// search fails.
void SOLVE6_D(const double a[36], double x[6], int& status);

// Principal values w and axes (columns of a) of the symmetric tensor a (upper triangle read),
// the axis nearest to v placed third, the other two in ascending order of their values.
// A failure of the eigenvalue routine stops the run, naming the caller's location text.
void PRINC_AXE(const float v[3], double a[9], double w[3], std::string_view location);

// Sorts ia[0..n-1] ascending and removes duplicates; n becomes the number of distinct values.
// Elements past the new n keep their values. n <= 0 gives n = 0.
void SORT_INT(int& n, int ia[]);
// The same for reals; values within 1.0e-6 of a kept value count as equal to it.
void SORT_REAL(int& n, float a[]);

// The solver libraries (CHOLMOD, and through it BLAS and LAPACK, loaded on their first use by
// platform/blas.h), loaded where they are not yet: where they cannot be, the run stops naming
// the library and the loader's reason (on a design thread, as that section's stop).
void need_solver_libraries();

// LAPACK's symmetric eigenvalue routine (Fortran convention: everything by reference, the
// lengths of the two character arguments passed last), from the libraries loaded on first use
// (need_solver_libraries); std::bad_alloc (the run's memory stop) where the thread has no room
// for BLAS's work buffer.
inline void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                   double* work, const int* lwork, int* info, std::size_t jobz_len, std::size_t uplo_len) {
  if (!plat::lapack_loaded()) need_solver_libraries();
  if (!plat::blas_seat()) throw std::bad_alloc();
  plat::lapack().dsyev(jobz, uplo, n, a, lda, w, work, lwork, info, jobz_len, uplo_len);
}

}  // namespace ktr

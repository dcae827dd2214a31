// Element-table queries over the element library's type numbers and small dense matrix
// routines on 32-bit reals stored by columns (A(i,j) at i + (j-1)*M, 1-based).
#pragma once

#include <cstdint>

namespace drevel {

void ELBIDX(int ityp, int& index, int& ierr);
void ELBDIM(int ityp, int& idim, int& ierr);
void ELBNNE(int ityp, int& nnode, int& ierr);

void MTXASG(const float* a, float* b, int m, int n);
void MTXEXT(const float* a, float* b, int ma, int na, int mb, int nb, int i0, int j0, int& ierr);
void MTXINS(const float* b, int mb, int nb, int ma, int na, int i0, int j0, float* a, int& ierr);
void MTXMUL(const float* a, const float* b, float* c, int l, int m, int n);
void MTXUNI(float* a, int m, int n);
// WORK holds N*(N+2) reals, IPIV N integers; A is kept. IERR 0, -1 N < 1, -2 singular.
void MTXINV(const float* a, int n, float* ainv, float* work, std::int32_t* ipiv, int& ierr);
// LU factorisation in place with row pivoting through IPIV (rows are not moved).
void MTXLUF(float* work, int n, std::int32_t* ipiv, int& ierr);
// Solves with the factors for the right-hand side in column N+2 of WORK; result in N+1.
void MTXLUS(float* work, int n, const std::int32_t* ipiv, int& ierr);

}  // namespace drevel

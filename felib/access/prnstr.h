// Principal stresses and directions at the stress points of an element, with the points'
// transformation matrices from its stress-point record. 32-bit reals; 3x3 matrices by columns.
#pragma once

#include "felib/torven/dg.h"

namespace drevel {

// Plane state S = (xx, yy, zz, xy): P = (s1, s2, zz or 0), D the rotation by the principal angle.
void PRIN2D(const float* s, float* p, float* d, bool izz);
// R in: xx, yy, zz, xy, yz, xz; out: (l1, v1), (l2, v2), (l3, v3), largest value first.
void PRIN3D(float* r);
void SRTPR3(float* r);
void MUL3X3(const float* a, const float* b, float* c);
// Householder reduction of the symmetric N x N matrix A (by columns) with the transformation Z.
void HHTRID(int n, float tol, const float* a, float* dg, float* od, float* z);
// Implicit-shift QL on (DG, OD): eigenvalues in DG (unordered), vectors in the columns of Z.
void QLIMPL(int n, float eps, float* dg, float* od, float* z, int& ifail);

// The points' matrices of stress-point record (ISPALT, IIELNO): TRANS(9, NSP), at most CAP
// matrices. IERR 0, or -1 when the record cannot be read or does not hold what it counts.
void RDPTRA(i32 iielno, i32 ispalt, float* trans, i32 cap, i32& nsptra, i32& ierr);

// Principal values and directions of NLAY layers of NPL points (STRESS, NCOMP components of
// codes ICOMP, pairs when ICMPLX is 1) into PRIN, 8 or 12 words per point (twice that when
// complex) as NDIM returns 2 or 3. TRANS holds at least CAP matrices of work. False when the
// stress-point record could not be read (PRIN is then untouched).
bool PRNSTR(i32 iielno, i32 ispalt, i32 nlay, i32 npl, i32 ncomp, const i32* icomp, i32& ndim, i32 icmplx,
            const float* stress, float* trans, i32 cap, float* prin);

}  // namespace drevel

// Extrapolation of stress-point values to element nodes: 4-byte values in CD arrays, the
// matrix builders, the matrix store of two CD arrays (directory and data) and the routine that
// applies a stored matrix to one element's point values.
//
// Matrices are 32-bit reals stored by columns: XMAT(node, point) is the weight of a point's
// value in a node's value.
#pragma once

#include <cstdint>
#include <vector>

#include "felib/torven/dg.h"

namespace drevel {

// 4-byte value p of a CD array lies in 8-byte word (p-1)/2+1, in its first four bytes when p is
// odd. IP is advanced by NW. Nothing happens while the DHS error flag is negative.
void ICDR04(i32 ia, i32& ip, i32 nw, i32* vals);
void ICDW04(i32 ia, i32& ip, i32 nw, const i32* vals);
// Binary search of KEY among the N ascending keys of CD array KEYS (mode 1), the next
// duplicate (mode 2) or a plain fetch at IPOS (other modes); IVAL from CD array VALUES.
void BFINDN(i32 keys, i32 values, i32 n, i32 mode, i32 key, i32& ipos, i32& ival, i32& istat);
// 0 when the element library knows the type, -1 otherwise.
void ELBCHK(int ityp, int& ierr);

// Builders. The status forms return false for a singular point matrix (XMAT is then zero,
// except NOD3EX, which gives the unit matrix as its exported form does).
void NOD3EX(const float* xi, const float* eta, float* xmat);
bool nod4ex(const float* xi, const float* eta, float* xmat);
bool nod6ex(const float* xi, const float* eta, const float* zeta, float* xmat);
bool nod8ex(const float* xi, const float* eta, const float* zeta, float* xmat);
void NODTEX(float* xmat);

// Rows (corner nodes) of the matrix CREXPM builds for a type of dimension NDIM and NNOD nodes;
// 0 when it builds none.
int matrix_rows(int ityp, int ndim, int nnod);

void CREXPM(i32 icoref, i32 iielno, i32 ispalt, i32 ityp, i32 nok, i32 noj, i32 noi, const float* xi,
            const float* eta, const float* zeta, i32& ierr);
void CRAXPM(i32 ipoint, i32 idata, i32& ierr);
void GETXPM(i32 icoref, i32& lenm, float* xmat);
void EXTRAP(i32 ityp, i32 nset, i32 nptin, i32 nv, const i32* list, i32 iopt, const float* xmat,
            const float* pvals, float* nvals, i32& ierr);

void SHUFVL(i32 iopt, i32 i1, i32 i2, i32 i3, i32 n, const float* src, float* dst);
void WMEANV(i32 n, const float* a, float wa, const float* b, float wb, float* c);
i32 NWREAL();

// The store: its two CD arrays (-1 when there is none), the directory's size and a copy of the
// directory in memory, which the builds consult rather than the CD array.
struct XpmStore {
  i32 dir = -1, data = -1, ndir = 0;
  std::vector<i32> entry;   // entry[k - 1] is directory word k
};
XpmStore& xpm_store();

}  // namespace drevel

// Element tables and dense matrices.
#include "felib/environment/mtx.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace drevel {

namespace {

// Answers questions about element type numbers from a fixed table and does dense matrix arithmetic
// on column-stored reals. ELBIDX decides whether a type exists, and ELBDIM and ELBNNE build on the
// index it returns. For an inverse, MTXINV copies the matrix into a work array with two extra
// columns, MTXLUF factors it there, and MTXLUS solves for one unit column at a time. These three
// share the row order in ipiv, because rows are never physically exchanged.
struct TypeEntry {
  signed char dim;
  signed char nodes;
};

// Index 1..70 by type number; {-9, -9} marks a type that does not exist.
constexpr TypeEntry NONE{-9, -9};
// The position in the array is the type number, so entries may not be shifted. Type 70 holds -1
// and not -9: it counts as existing, and the queries return its -1 with ierr 0.
constexpr TypeEntry TYPES[71] = {
    NONE,                                                      // 0 (unused)
    NONE,     {1, 2},  {2, 3},  NONE,    {2, 4},  {2, 6},      // 1-6
    NONE,     {2, 8},  {2, 4},  {1, 2},  {0, 1},  {1, 2},      // 7-12
    {1, 2},   NONE,    {1, 2},  {1, 2},  {1, 2},  {0, 1},      // 13-18
    {0, 1},   {3, 20}, {3, 8},  {3, 0},  {1, 3},  {2, 4},      // 19-24
    {2, 3},   {2, 6},  {2, 6},  {2, 8},  {2, 8},  {3, 15},     // 25-30
    {3, 10},  {3, 6},  {3, 4},  {2, 6},  {2, 8},  {3, 18},     // 31-36
    {3, 15},  {3, 12}, NONE,    {1, 2},  {2, 3},  {2, 4},      // 37-42
    {2, 6},   {2, 8},  {1, 1},  {1, 2},  {1, 1},  NONE,        // 43-48
    NONE,     NONE,    {1, 2},  {1, 4},  NONE,    NONE,        // 49-54
    {1, 6},   {2, 8},  {2, 16}, {2, 18}, {2, 3},  {2, 4},      // 55-60
    {2, 9},   NONE,    NONE,    NONE,    NONE,    NONE,        // 61-66
    NONE,     NONE,    NONE,    {-1, -1},                      // 67-70
};

// Indices count from 1 and are not checked. With 3 rows, element (2,3) lies at offset 1 + 2 * 3 =
// 7.
inline float& at(float* m, int rows, int i, int j) { return m[(i - 1) + static_cast<long>(j - 1) * rows]; }
inline float at(const float* m, int rows, int i, int j) { return m[(i - 1) + static_cast<long>(j - 1) * rows]; }

}  // namespace

void ELBIDX(int ityp, int& index, int& ierr) {
  index = 0;
  ierr = -1;
  if (ityp >= 1 && ityp <= 70) {
    if (TYPES[ityp].dim != NONE.dim) {
      index = ityp;
      ierr = 0;
    }
  } else if (ityp >= 100 && ityp <= 163) {
    // Types 100 to 163 share index 71, one past the end of TYPES, so callers must handle it before
    // they index the table.
    index = 71;
    ierr = 0;
  }
}

void ELBDIM(int ityp, int& idim, int& ierr) {
  int index = 0;
  ELBIDX(ityp, index, ierr);
  if (ierr != 0)
    idim = 0;
  else
    idim = index == 71 ? 3 : TYPES[index].dim;
}

// For types from 100 on, each bit set in ityp - 100 adds one node to a base of 21: type 100 has 21
// nodes, 105 has 23 and 163 has 27.
void ELBNNE(int ityp, int& nnode, int& ierr) {
  int index = 0;
  ELBIDX(ityp, index, ierr);
  if (ierr != 0)
    nnode = 0;
  else
    nnode = index == 71 ? 21 + std::popcount(static_cast<unsigned>(ityp - 100)) : TYPES[index].nodes;
}

void MTXASG(const float* a, float* b, int m, int n) {
  if (m < 1 || n < 1) return;
  std::copy(a, a + static_cast<long>(m) * n, b);
}

void MTXEXT(const float* a, float* b, int ma, int na, int mb, int nb, int i0, int j0, int& ierr) {
  // The block must lie wholly inside A. With ma = 4 and mb = 2, i0 = 3 is the last row that fits.
  // On failure B is left untouched.
  if (ma < 1 || na < 1 || mb < 1 || nb < 1 || i0 < 1 || j0 < 1 || ma < mb + i0 - 1 || na < nb + j0 - 1) {
    ierr = -1;
    return;
  }
  for (int l = 1; l <= nb; ++l)
    for (int k = 1; k <= mb; ++k) at(b, mb, k, l) = at(a, ma, i0 + k - 1, j0 + l - 1);
  ierr = 0;
}

void MTXINS(const float* b, int mb, int nb, int ma, int na, int i0, int j0, float* a, int& ierr) {
  // Offsets below 1 would write in front of A.
  if (i0 < 1 || j0 < 1 || ma < mb + i0 - 1 || na < nb + j0 - 1) {
    ierr = -1;
    return;
  }
  for (int l = 1; l <= nb; ++l)
    for (int k = 1; k <= mb; ++k) at(a, ma, i0 + k - 1, j0 + l - 1) = at(b, mb, k, l);
  ierr = 0;
}

void MTXMUL(const float* a, const float* b, float* c, int l, int m, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= l; ++i) {
      // C is written while A and B are still being read, so it must not share storage with either.
      // With m below 1 the sums stay 0.
      float sum = 0.0f;
      for (int k = 1; k <= m; ++k) sum += at(a, l, i, k) * at(b, m, k, j);
      at(c, l, i, j) = sum;
    }
}

void MTXUNI(float* a, int m, int n) {
  if (m < 1 || n < 1) return;
  std::fill(a, a + static_cast<long>(m) * n, 0.0f);
  // A rectangular matrix gets ones only as far as its shorter side.
  for (int i = 1; i <= std::min(m, n); ++i) at(a, m, i, i) = 1.0f;
}

// Logical row k is stored in physical row ipiv[k-1]; pivoting swaps only these numbers. For rows
// (1,2) and (4,6) the pivot is 4, ipiv becomes {2,1}, the multiplier is 0.25 and the last element
// becomes 2 - 0.25 * 6 = 0.5.
void MTXLUF(float* w, int n, std::int32_t* ipiv, int& ierr) {
  if (n < 1) {
    ierr = -1;
    return;
  }
  for (int k = 1; k <= n; ++k) ipiv[k - 1] = k;
  for (int i = 1; i <= n; ++i) {
    int best = i;
    float big = std::fabs(at(w, n, ipiv[i - 1], i));
    for (int k = i + 1; k <= n; ++k) {
      const float v = std::fabs(at(w, n, ipiv[k - 1], i));
      if (v > big) {
        big = v;
        best = k;
      }
    }
    std::swap(ipiv[i - 1], ipiv[best - 1]);
    const int pr = ipiv[i - 1];
    const float p = at(w, n, pr, i);
    // The largest candidate is zero, so the column offers no pivot. The work array and ipiv are
    // left partly processed.
    if (p == 0.0f) {
      ierr = -2;
      return;
    }
    for (int k = i + 1; k <= n; ++k) {
      const int r = ipiv[k - 1];
      const float mult = at(w, n, r, i) / p;
      // The multiplier takes the place of the element it eliminates. Both factors thus fit in one
      // array, and the ones on L's diagonal are implied.
      at(w, n, r, i) = mult;
      for (int j = i + 1; j <= n; ++j) at(w, n, r, j) -= mult * at(w, n, pr, j);
    }
  }
  ierr = 0;
}

void MTXLUS(float* w, int n, const std::int32_t* ipiv, int& ierr) {
  const int x = n + 1, b = n + 2;
  for (int k = 1; k <= n; ++k) {
    const int r = ipiv[k - 1];
    float y = at(w, n, r, b);
    // Forward substitution needs no division because L has ones on its diagonal. Each x value is
    // kept in the physical row of its pivot.
    for (int j = 1; j < k; ++j) y -= at(w, n, r, j) * at(w, n, ipiv[j - 1], x);
    at(w, n, r, x) = y;
  }
  for (int k = n; k >= 1; --k) {
    const int r = ipiv[k - 1];
    float v = at(w, n, r, x);
    for (int j = k + 1; j <= n; ++j) v -= at(w, n, r, j) * at(w, n, ipiv[j - 1], x);
    const float d = at(w, n, r, k);
    if (d == 0.0f) {
      ierr = -2;
      return;
    }
    at(w, n, r, x) = v / d;
  }
  ierr = 0;
}

void MTXINV(const float* a, int n, float* ainv, float* work, std::int32_t* ipiv, int& ierr) {
  if (n < 1) {
    ierr = -1;
    return;
  }
  MTXASG(a, work, n, n);
  MTXLUF(work, n, ipiv, ierr);
  // A singular matrix returns here, before ainv has been written.
  if (ierr != 0) return;
  for (int i = 1; i <= n; ++i) {
    // The right-hand side is set by physical row, since the rows of the work array were not moved.
    for (int r = 1; r <= n; ++r) at(work, n, r, n + 2) = r == i ? 1.0f : 0.0f;
    MTXLUS(work, n, ipiv, ierr);
    if (ierr != 0) return;
    // Component j of the solution sits in row ipiv[j-1], so it is put back in natural order here.
    for (int j = 1; j <= n; ++j) at(ainv, n, j, i) = at(work, n, ipiv[j - 1], n + 1);
  }
}

}  // namespace drevel

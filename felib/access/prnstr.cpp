// Principal stresses at stress points: the plane closed form, the symmetric 3x3 eigenproblem
// (Householder tridiagonalisation and implicit-shift QL), and the per-point driver.
#include "felib/access/prnstr.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drevel {

namespace {
// Element (I, J) of an N-row matrix stored by columns, with both indices counted from 1.
inline float& at(float* m, int n, int i, int j) { return m[(i - 1) + (j - 1) * n]; }
}  // namespace

// Mohr's circle: the centre is the mean of xx and yy, the radius R the root of x squared plus xy
// squared. For xx = 10, yy = 2, xy = 3, x is 4 and R is 5, giving 11 and 1. As R is not negative,
// P[0] is the larger value.
void PRIN2D(const float* s, float* p, float* d, bool izz) {
  float x = (s[0] - s[1]) / 2.0f, xy = s[3];
  float r;
  // Very small and very large values are scaled before squaring, as their squares would leave the
  // range of a 32-bit real: 1E-20 squared underflows and 1E20 squared overflows.
  if (std::fabs(x) <= 1.0E-18f && std::fabs(xy) <= 1.0E-18f) {
    const float a = x / 1.0E-18f, b = xy / 1.0E-18f;
    r = std::sqrt(a * a + b * b) * 1.0E-18f;
  } else if (std::fabs(x) >= 1.0E18f || std::fabs(xy) >= 1.0E18f) {
    const float a = x * 1.0E-18f, b = xy * 1.0E-18f;
    r = std::sqrt(a * a + b * b) * 1.0E18f;
  } else {
    r = std::sqrt(x * x + xy * xy);
  }
  p[0] = (s[0] + s[1]) / 2.0f + r;
  p[1] = p[0] - 2.0f * r;
  p[2] = izz ? s[2] : 0.0f;
  float theta = 0.5f * std::atan2(xy, x);
  // With equal normal stresses and no shear every direction is principal; the angle is set to 0 so
  // that D is the unit matrix instead of depending on round-off.
  if (std::fabs(xy) <= 1.0E-36f && std::fabs(x) <= 1.0E-36f) theta = 0.0f;
  const float c = std::cos(theta), sn = std::sin(theta);
  const float dd[9] = {c, sn, 0, -sn, c, 0, 0, 0, 1};
  std::copy(dd, dd + 9, d);
}

void MUL3X3(const float* a, const float* b, float* c) {
  // The product is built in a local array, so C may be the same matrix as A or B; PRNSTR rotates
  // its directions in place this way.
  float t[9];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += a[i + 3 * k] * b[k + 3 * j];
      t[i + 3 * j] = sum;
    }
  std::copy(t, t + 9, c);
}

void HHTRID(int n, float tol, const float* a, float* dg, float* od, float* z) {
  // Only the lower triangle of A is read, and A itself is left unchanged; the work is done in Z.
  for (int j = 1; j <= n; ++j)
    for (int i = j; i <= n; ++i) at(z, n, i, j) = a[(i - 1) + (j - 1) * n];
  for (int i = n; i >= 2; --i) {
    int l = i - 2;
    float f = at(z, n, i, i - 1), g = 0.0f;
    for (int k = 1; k <= l; ++k) g += at(z, n, i, k) * at(z, n, i, k);
    float h = g + f * f;
    // When the elements left of the subdiagonal are negligible, the row is already tridiagonal and
    // no reflection is made. H = 0, stored in DG, marks this for the accumulation below.
    if (g <= tol) {
      od[i - 1] = f;
      h = 0.0f;
    } else {
      l = l + 1;
      // G takes the sign opposite to F, so F - G adds magnitudes and loses no digits. A row with
      // 4, 3 before its diagonal gives G = -5, the vector (4, 8) and H = 40, half the vector's
      // squared length.
      g = f >= 0.0f ? -std::sqrt(h) : std::sqrt(h);
      od[i - 1] = g;
      h = h - f * g;
      at(z, n, i, i - 1) = f - g;
      f = 0.0f;
      for (int j = 1; j <= l; ++j) {
        at(z, n, j, i) = at(z, n, i, j) / h;
        g = 0.0f;
        // Only the lower triangle is valid, so the elements beyond column J are taken from their
        // mirror places in the second loop.
        for (int k = 1; k <= j; ++k) g += at(z, n, j, k) * at(z, n, i, k);
        for (int k = j + 1; k <= l; ++k) g += at(z, n, k, j) * at(z, n, i, k);
        od[j - 1] = g / h;
        f += g * at(z, n, j, i);
      }
      const float hh = f / (h + h);
      for (int j = 1; j <= l; ++j) {
        f = at(z, n, i, j);
        g = od[j - 1] - hh * f;
        od[j - 1] = g;
        // The two-sided reflection is applied as a symmetric rank-two update of the lower
        // triangle. It needs OD up to J already corrected, which the line before has just done for
        // J.
        for (int k = 1; k <= j; ++k) at(z, n, j, k) = at(z, n, j, k) - f * od[k - 1] - g * at(z, n, i, k);
      }
    }
    dg[i - 1] = h;
  }
  dg[0] = 0.0f;
  od[0] = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const int l = i - 1;
    if (dg[i - 1] != 0.0f) {
      for (int j = 1; j <= l; ++j) {
        float g = 0.0f;
        for (int k = 1; k <= l; ++k) g += at(z, n, i, k) * at(z, n, k, j);
        for (int k = 1; k <= l; ++k) at(z, n, k, j) -= g * at(z, n, k, i);
      }
    }
    // The diagonal must be saved before it is overwritten with 1. Clearing the row and column then
    // leaves a unit border for the next, larger block.
    dg[i - 1] = at(z, n, i, i);
    at(z, n, i, i) = 1.0f;
    for (int j = 1; j <= l; ++j) at(z, n, i, j) = at(z, n, j, i) = 0.0f;
  }
}

// Z must hold the transformation from HHTRID on entry for its columns to end as eigenvectors of
// the original matrix. DG and OD are overwritten.
void QLIMPL(int n, float eps, float* dg, float* od, float* z, int& ifail) {
  ifail = 0;
  auto d = [&](int i) -> float& { return dg[i - 1]; };
  auto e = [&](int i) -> float& { return od[i - 1]; };
  for (int i = 2; i <= n; ++i) e(i - 1) = e(i);
  e(n) = 0.0f;
  for (int l = 1; l <= n; ++l) {
    int iter = 0;
    for (;;) {
      // Finds the first negligible off-diagonal element from L on, measured against its diagonal
      // neighbours. M equal to L means that d(l) has converged.
      int m = l;
      for (; m < n; ++m)
        if (std::fabs(e(m)) <= eps * (std::fabs(d(m)) + std::fabs(d(m + 1)))) break;
      float p = d(l);
      if (m == l) break;
      // After 30 sweeps this value is given up with IFAIL = 1, but the break leaves only the inner
      // loop and the remaining values are still processed.
      if (iter == 30) {
        ifail = 1;
        break;
      }
      ++iter;
      float g = (d(l + 1) - p) / (2.0f * e(l));
      float r = std::hypot(g, 1.0f);
      // R is at least 1 and takes the sign of G, so the divisor cannot vanish. Nor can e(l) on the
      // line that forms G, because the search above did not stop at L.
      g = d(m) - p + e(l) / (g + std::copysign(r, g));
      float s = 1.0f, c = 1.0f;
      p = 0.0f;
      bool underflow = false;
      for (int i = m - 1; i >= l; --i) {
        const float f = s * e(i), b = c * e(i);
        r = std::hypot(f, g);
        e(i + 1) = r;
        // A zero rotation length means the block has split: the pending shift is taken off, the
        // coupling cleared, and the search starts again for the same L without the closing updates
        // of a full sweep.
        if (r == 0.0f) {
          d(i + 1) -= p;
          e(m) = 0.0f;
          underflow = true;
          break;
        }
        s = f / r;
        c = g / r;
        g = d(i + 1) - p;
        r = (d(i) - g) * s + 2.0f * c * b;
        p = s * r;
        d(i + 1) = g + p;
        g = c * r - b;
        for (int k = 1; k <= n; ++k) {
          const float fz = at(z, n, k, i + 1);
          at(z, n, k, i + 1) = s * at(z, n, k, i) + c * fz;
          at(z, n, k, i) = c * at(z, n, k, i) - s * fz;
        }
      }
      if (underflow) continue;
      d(l) -= p;
      e(l) = g;
      e(m) = 0.0f;
    }
  }
}

// Exchanges whole groups of four words, so each direction stays with its value. The comparisons
// are strict, so equal values are not exchanged and the loop ends. Values 1, 5, 3 become 5, 3, 1
// in one round, and a second finds nothing to do.
void SRTPR3(float* r) {
  auto swap_groups = [&](int a, int b) {
    for (int k = 0; k < 4; ++k) std::swap(r[4 * a + k], r[4 * b + k]);
  };
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    if (r[0] < r[4]) {
      swap_groups(0, 1);
      exchanged = true;
    }
    if (r[4] < r[8]) {
      swap_groups(1, 2);
      exchanged = true;
    }
  }
}

// R must have room for 12 words although only 6 are read; the input is copied into a full
// symmetric matrix before R is overwritten.
void PRIN3D(float* r) {
  const float a[9] = {r[0], r[3], r[5], r[3], r[1], r[4], r[5], r[4], r[2]};
  float dg[3], od[3], z[9];
  HHTRID(3, 1.0E-28f, a, dg, od, z);
  int ifail = 0;
  QLIMPL(3, 1.0E-6f, dg, od, z, ifail);
  for (int k = 0; k < 3; ++k) {
    r[4 * k] = dg[k];
    for (int i = 0; i < 3; ++i) r[4 * k + 1 + i] = z[i + 3 * k];
  }
  SRTPR3(r);
}

void RDPTRA(i32 iielno, i32 ispalt, float* trans, i32 cap, i32& nsptra, i32& ierr) {
  // The static buffer is shared by all calls, so this routine must not run in two threads at once.
  static float buf[5209];
  ierr = 0;
  nsptra = 0;
  i32 keys[2] = {ispalt, iielno}, nw = 0, st = 0;
  GRES73("RDPOINTS", nw, keys, 2, buf, 5209, st);
  if (st != 0 || nw < 9) {
    ierr = -1;
    return;
  }
  const i32 nsp = nint32(buf[5]), grid = nint32(buf[6]), ntr = nint32(buf[7]);
  // The grid word packs three counts in decimal: 20304 means 2, 3 and 4, whose product is the
  // number of words to skip.
  const i32 nok = grid / 10000, noj = (grid % 10000) / 100, noi = grid % 100;
  // NSP is checked against CAP even when fewer matrices are stored, because a single matrix or the
  // unit matrix is repeated for each of the NSP points.
  if (nsp < 1 || nsp > cap || grid < 0) {
    ierr = -1;
    return;
  }
  static const float unit[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (ntr > 0) {
    // The matrices follow three words per point and the grid's words. Four points and grid 10202
    // give 10 + 12 + 4 = 26, so four matrices need a record of at least 61 words.
    const long first = 10L + 3L * nsp + static_cast<long>(nok) * noj * noi;   // word number
    if (ntr > std::max(nsp, 1) || first - 1 + 9L * ntr > nw) {
      ierr = -1;
      return;
    }
    std::copy(buf + first - 1, buf + first - 1 + 9L * ntr, trans);
    if (ntr == 1)
      for (i32 p = 1; p < nsp; ++p) std::copy(trans, trans + 9, trans + 9L * p);
  } else {
    for (i32 p = 0; p < nsp; ++p) std::copy(unit, unit + 9, trans + 9L * p);
  }
  // Zero tells PRNSTR that TRANS holds unit matrices, and it then skips the multiplication.
  nsptra = ntr;
}

bool PRNSTR(i32 iielno, i32 ispalt, i32 nlay, i32 npl, i32 ncomp, const i32* icomp, i32& ndim, i32 icmplx,
            const float* stress, float* trans, i32 cap, float* prin) {
  int slot[6] = {0, 0, 0, 0, 0, 0};   // positions of xx, yy, zz, xy, xz, yz (0: absent)
  int n3 = 0;
  for (i32 p = 0; p < ncomp; ++p)
    if (icomp[p] >= 24 && icomp[p] <= 26) ++n3;
  if (n3 == 3) {
    ndim = 3;
    static const int below6[6] = {24, 3, 26, 25, 0, 0};
    static const int six[6] = {24, 26, 3, 4, 25, 6};
    const int* codes = ncomp < 6 ? below6 : (ncomp == 6 ? six : nullptr);
    for (int k = 0; codes && k < 6; ++k)
      for (i32 p = 0; p < ncomp; ++p)
        if (codes[k] != 0 && icomp[p] == codes[k]) slot[k] = p + 1;
  } else {
    // Codes 1 to 6 name the slots directly. NDIM becomes 3 when zz is present and otherwise keeps
    // the caller's value, so it must be set on entry.
    for (int k = 0; k < 6; ++k)
      for (i32 p = 0; p < ncomp; ++p)
        if (icomp[p] == k + 1) slot[k] = p + 1;
    if (slot[2] != 0) ndim = 3;
  }
  if (icmplx == 1)
    for (int& s : slot)
      if (s != 0) s = 2 * s - 1;
  i32 nsptra = 0, ierr = 0;
  RDPTRA(iielno, ispalt, trans, cap, nsptra, ierr);
  if (ierr != 0) return false;
  const int nv = ncomp * (icmplx == 1 ? 2 : 1);
  const int parts = icmplx == 1 ? 2 : 1;
  float* out = prin;
  for (i32 f = 1; f <= nlay; ++f)
    for (i32 i = 1; i <= npl; ++i) {
      // Points run fastest within a layer: with NPL = 4, point 3 of layer 2 lies 6 points from the
      // start.
      const float* pt = stress + static_cast<long>((f - 1) * npl + i - 1) * nv;
      float vals[2][3], dirs[2][9];
      int q = 2, dw = 6;
      for (int part = 0; part < parts; ++part) {
        float c[6];
        for (int k = 0; k < 6; ++k) c[k] = slot[k] != 0 ? pt[slot[k] - 1 + part] : 0.0f;
        // The plane case keeps two values and the first two columns of the rotation, 8 words; the
        // spatial case gives 3 + 9 = 12.
        if (ndim == 2) {
          const float s4[4] = {c[0], c[1], c[2], c[3]};
          float p3[3];
          PRIN2D(s4, p3, dirs[part], false);
          vals[part][0] = p3[0];
          vals[part][1] = p3[1];
        } else {
          q = 3;
          dw = 9;
          // The slots hold xz before yz while PRIN3D expects yz first, hence c[5] ahead of c[4].
          float r[12] = {c[0], c[1], c[2], c[3], c[5], c[4], 0, 0, 0, 0, 0, 0};
          PRIN3D(r);
          for (int k = 0; k < 3; ++k) {
            vals[part][k] = r[4 * k];
            for (int m = 0; m < 3; ++m) dirs[part][3 * k + m] = r[4 * k + 1 + m];
          }
        }
        if (nsptra > 0) MUL3X3(trans + 9L * (i - 1), dirs[part], dirs[part]);
      }
      // Complex results are interleaved: both parts of the first value, then both of the second,
      // and likewise for the direction words. Each part has been solved and sorted on its own.
      for (int k = 0; k < q; ++k)
        for (int part = 0; part < parts; ++part) *out++ = vals[part][k];
      for (int k = 0; k < dw; ++k)
        for (int part = 0; part < parts; ++part) *out++ = dirs[part][k];
    }
  return true;
}

}  // namespace drevel

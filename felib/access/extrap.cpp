// Node extrapolation: 4-byte values in CD arrays, the matrix builders, the matrix store built
// over all stress-point grids of the model, and the extrapolation of one element's values.
#include "felib/access/extrap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "felib/environment/msg.h"
#include "felib/environment/mtx.h"

namespace drevel {

// ---------------------------------------------------------------------------------------------
// 4-byte values in CD arrays

namespace {

// Splits a word by its byte order in memory, not by numeric significance, so first is bytes 0 to 3
// on any machine. In a CD array, position 2k - 1 is the first half of word k and position 2k its
// last half; joined is the exact reverse.
void halves(i64 w, i32& first, i32& last) {
  char b[8];
  std::memcpy(b, &w, 8);
  std::memcpy(&first, b, 4);
  std::memcpy(&last, b + 4, 4);
}

i64 joined(i32 first, i32 last) {
  char b[8];
  std::memcpy(b, &first, 4);
  std::memcpy(b + 4, &last, 4);
  i64 w;
  std::memcpy(&w, b, 8);
  return w;
}

void icd_enter(i32 ia, i32 ip, i32 nw) {
  if (dhs().IPSWCD <= 1) return;
  dhs_print("");
  dhs_print("     ENTERING NCDW73 : IA=" + I(4, ia) + " IP=" + I(7, ip) + " NW=" + I(6, nw));
}

// The error banner depends on IERR alone, while the closing trace line also needs IPSWCD above 1,
// so a failed transfer is announced even with tracing off.
void icd_leave(i32 ip) {
  if (dhs().IERR < 0) {
    dhs_print("");
    dhs_print("");
    dhs_print("");
    dhs_print(" *** ERROR RETURN FROM NCDW73 ***");
  }
  if (dhs().IPSWCD <= 1) return;
  dhs_print("");
  dhs_print("     LEAVING NCDW73 : IP=" + I(7, ip));
}

// 512 words carry 1024 values and take 4096 bytes of stack in each transfer routine; longer
// requests loop.
constexpr i32 ICD_CHUNK = 512;   // words moved per whole-word transfer

// The word holding position p (1-based), or 0 as a whole when it lies beyond the written part.
i64 word_or_zero(i32 ia, i64 wi) {
  const Dhscom& d = dhs();
  // This lets a half-word write extend an array: the half that is not being written becomes 0. The
  // range test on ia comes first so that cd_desc is not asked about a number outside 1 to NCDA;
  // such a number goes on to NCDR01.
  if (ia >= 1 && ia <= d.NCDA && wi > W(cd_desc(ia) + 4)) return 0;
  i64 w = 0, at = wi;
  NCDR01(ia, at, 1, &w);
  return w;
}

}  // namespace

// Reads nw values from the 1-based 4-byte position ip and moves ip behind them. With ip = 4 and nw
// = 4 it takes the last half of word 2, all of word 3 and the first half of word 4, and leaves ip
// = 8. If IERR is negative on entry, ip and vals stay untouched; an error on the way still moves
// ip.
void ICDR04(i32 ia, i32& ip, i32 nw, i32* vals) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  icd_enter(ia, ip, nw);
  i64 p = ip;
  i32 left = std::max(nw, 0);
  i32* out = vals;
  i64 buf[ICD_CHUNK];
  if (left > 0 && p % 2 == 0) {
    i64 w = 0, wi = p / 2;
    NCDR01(ia, wi, 1, &w);
    i32 first, last;
    halves(w, first, last);
    *out++ = last;
    --left;
    ++p;
  }
  while (left >= 2 && d.IERR >= 0) {
    const i32 n = std::min(left / 2, ICD_CHUNK);
    // Here p is odd, because an even start was used up above, so (p + 1) / 2 is the word that
    // begins at p: 5 gives word 3.
    i64 wi = (p + 1) / 2;
    NCDR01(ia, wi, n, buf);
    for (i32 k = 0; k < n; ++k) halves(buf[k], out[2 * k], out[2 * k + 1]);
    out += 2 * n;
    p += 2 * n;
    left -= 2 * n;
  }
  if (left == 1 && d.IERR >= 0) {
    i64 w = 0, wi = (p + 1) / 2;
    NCDR01(ia, wi, 1, &w);
    i32 last;
    halves(w, *out, last);
  }
  ip += nw;
  icd_leave(ip);
}

// Mirror of ICDR04 with the same three steps. Whole words are written directly, but a value that
// covers only half a word needs a read, merge and write so that its neighbour in the other half
// survives.
void ICDW04(i32 ia, i32& ip, i32 nw, const i32* vals) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  icd_enter(ia, ip, nw);
  i64 p = ip;
  i32 left = std::max(nw, 0);
  const i32* in = vals;
  i64 buf[ICD_CHUNK];
  if (left > 0 && p % 2 == 0) {
    i64 wi = p / 2;
    i32 first, last;
    halves(word_or_zero(ia, wi), first, last);
    i64 w = joined(first, *in++);
    // IERR is tested again because the read inside word_or_zero may have failed, and the merged
    // word would then destroy the neighbouring value.
    if (d.IERR >= 0) NCDW01(ia, wi, 1, &w);
    --left;
    ++p;
  }
  while (left >= 2 && d.IERR >= 0) {
    const i32 n = std::min(left / 2, ICD_CHUNK);
    for (i32 k = 0; k < n; ++k) buf[k] = joined(in[2 * k], in[2 * k + 1]);
    i64 wi = (p + 1) / 2;
    NCDW01(ia, wi, n, buf);
    in += 2 * n;
    p += 2 * n;
    left -= 2 * n;
  }
  if (left == 1 && d.IERR >= 0) {
    i64 wi = (p + 1) / 2;
    i32 first, last;
    halves(word_or_zero(ia, wi), first, last);
    i64 w = joined(*in, last);
    if (d.IERR >= 0) NCDW01(ia, wi, 1, &w);
  }
  ip += nw;
  icd_leave(ip);
}

namespace {
// pos is a copy, so the advance made by ICDR04 does not reach the caller.
i32 icd_one(i32 ia, i32 pos) {
  i32 v = 0;
  ICDR04(ia, pos, 1, &v);
  return v;
}
}  // namespace

// Looks up a key in the CD array keys, which must be ascending for mode 1, and fetches the value
// at the same position from values. Mode 1 finds the first match, mode 2 steps on from ipos to the
// next equal key, and any other mode just reads position ipos and ignores key. With keys 3 5 5 9
// and key 5, mode 1 gives position 2 and status 1 (more follow); mode 2 then gives position 3 and
// status 2 (last one).
void BFINDN(i32 keys, i32 values, i32 n, i32 mode, i32 key, i32& ipos, i32& ival, i32& istat) {
  auto found_at = [&](i32 pos, i32 st) {
    ipos = pos;
    ival = icd_one(values, pos);
    istat = st;
  };
  auto none = [&](i32 st) {
    istat = st;
    ipos = 0;
    ival = 0;
  };
  // The bound is tested before the read, so position n + 1 is not fetched.
  auto more_after = [&](i32 pos) { return pos + 1 <= n && icd_one(keys, pos + 1) == key; };
  if (mode == 1) {
    i32 lo = 1, hi = n, m = 0;
    bool hit = false;
    while (lo <= hi) {
      m = lo + (hi - lo) / 2;
      const i32 k = icd_one(keys, m);
      if (k > key) {
        hi = m - 1;
      } else if (k < key) {
        lo = m + 1;
      } else {
        hit = true;
        break;
      }
    }
    // After a hit, m may be any one of several equal keys. Keys below lo are known to be smaller
    // than key, so the walk down can stop at lo and ends on the first of the run, which mode 2
    // relies on to visit all duplicates.
    if (!hit) return none(-1);
    while (m - 1 >= lo && icd_one(keys, m - 1) == key) --m;
    return found_at(m, more_after(m) ? 1 : 0);
  }
  if (mode == 2) {
    // Status -2 means the run of equal keys is exhausted, as distinct from -1 for a key or
    // position that does not exist. Either way ipos becomes 0, so a caller cannot continue from
    // it.
    if (!more_after(ipos)) return none(-2);
    const i32 pos = ipos + 1;
    return found_at(pos, more_after(pos) ? 1 : 2);
  }
  if (ipos < 1 || ipos > n) return none(-1);
  found_at(ipos, 0);
}

void ELBCHK(int ityp, int& ierr) {
  int index = 0;
  ELBIDX(ityp, index, ierr);
}

// ---------------------------------------------------------------------------------------------
// Matrix builders

namespace {

struct Pt {
  float x, y, z;
};

// XMAT (nodes x points) = C x P^-1 with P(point, monomial) and C(node, monomial); N points,
// N monomials, N nodes. False for a singular P (XMAT then zero).
template <int N, class Mono>
bool fit(const std::array<Pt, N>& pts, const std::array<Pt, N>& nodes, Mono mono, float* xmat) {
  // Matrices are stored by columns, entry (i, j) at i + N * j. P^-1 turns point values into
  // monomial coefficients and C evaluates those at the nodes, so the product maps point values
  // straight to node values. Since the constant 1 is among the monomials, each row of the result
  // sums to 1 and a constant field is reproduced.
  float p[N * N], c[N * N], pinv[N * N], work[N * (N + 2)];
  std::int32_t ipiv[N];
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      p[i + N * j] = mono(j, pts[static_cast<std::size_t>(i)]);
      c[i + N * j] = mono(j, nodes[static_cast<std::size_t>(i)]);
    }
  int ierr = 0;
  MTXINV(p, N, pinv, work, ipiv, ierr);
  if (ierr != 0) {
    std::fill(xmat, xmat + N * N, 0.0f);
    return false;
  }
  MTXMUL(c, pinv, xmat, N, N, N);
  return true;
}

}  // namespace

// The points are two at eta[0], with xi[0] and xi[2], and one at eta[1] with the middle xi[1]; the
// columns of the matrix follow that order. Unlike the other fitted builders, a singular fit is not
// reported: the identity is used, and each corner takes the value of its own point.
void NOD3EX(const float* xi, const float* eta, float* xmat) {
  const std::array<Pt, 3> pts{{{xi[0], eta[0], 0}, {xi[2], eta[0], 0}, {xi[1], eta[1], 0}}};
  const std::array<Pt, 3> nodes{{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}};
  auto mono = [](int j, const Pt& q) { return j == 0 ? q.x : (j == 1 ? q.y : 1.0f); };
  if (!fit<3>(pts, nodes, mono, xmat)) MTXUNI(xmat, 3, 3);
}

// Points run with xi fastest, but nodes go round the perimeter, so the third node lies nearest the
// fourth point. With xi and eta at -0.57735 and 0.57735, the row of the first node is 1.866, -0.5,
// -0.5, 0.134, which sums to 1.
bool nod4ex(const float* xi, const float* eta, float* xmat) {
  const std::array<Pt, 4> pts{{{xi[0], eta[0], 0}, {xi[1], eta[0], 0}, {xi[0], eta[1], 0}, {xi[1], eta[1], 0}}};
  const std::array<Pt, 4> nodes{{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}};
  auto mono = [](int j, const Pt& q) {
    switch (j) {
      case 0: return q.x * q.y;
      case 1: return q.x;
      case 2: return q.y;
      default: return 1.0f;
    }
  };
  return fit<4>(pts, nodes, mono, xmat);
}

// Two layers of the NOD3EX point pattern, zeta[0] first. The six monomials are those of the
// triangle, each with and without a factor z, so the fit is linear along each edge of the wedge.
bool nod6ex(const float* xi, const float* eta, const float* zeta, float* xmat) {
  std::array<Pt, 6> pts{};
  for (int l = 0; l < 2; ++l) {
    pts[static_cast<std::size_t>(3 * l)] = {xi[0], eta[0], zeta[l]};
    pts[static_cast<std::size_t>(3 * l + 1)] = {xi[2], eta[0], zeta[l]};
    pts[static_cast<std::size_t>(3 * l + 2)] = {xi[1], eta[1], zeta[l]};
  }
  const std::array<Pt, 6> nodes{{{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {0, 1, 1}}};
  auto mono = [](int j, const Pt& q) {
    switch (j) {
      case 0: return q.x * q.z;
      case 1: return q.y * q.z;
      case 2: return q.x;
      case 3: return q.y;
      case 4: return q.z;
      default: return 1.0f;
    }
  };
  return fit<6>(pts, nodes, mono, xmat);
}

// Columns follow the points with xi fastest, then eta, then zeta; rows follow the corners round
// the lower face and then round the upper one. A caller that lists points for this matrix must
// keep the column order.
bool nod8ex(const float* xi, const float* eta, const float* zeta, float* xmat) {
  std::array<Pt, 8> pts{};
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) pts[static_cast<std::size_t>(4 * k + 2 * j + i)] = {xi[i], eta[j], zeta[k]};
  const std::array<Pt, 8> nodes{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}};
  auto mono = [](int j, const Pt& q) {
    switch (j) {
      case 0: return q.x * q.y * q.z;
      case 1: return q.x * q.y;
      case 2: return q.y * q.z;
      case 3: return q.x * q.z;
      case 4: return q.x;
      case 5: return q.y;
      case 6: return q.z;
      default: return 1.0f;
    }
  };
  return fit<8>(pts, nodes, mono, xmat);
}

void NODTEX(float* xmat) {
  // The 4-point tetrahedron rule: points at a on one axis and b on the others.
  const float a = 0.5854102f, b = 0.1381966f;
  // Closed-form inverse of the matrix with a on the diagonal and b elsewhere. It holds because a +
  // 3b = 1, so changing one constant means changing the other. The result is diag = 1.92705 and
  // off = -0.30902, and a row gives 1.92705 - 3 * 0.30902 = 1.
  const float diag = (1.0f - b) / (a - b), off = -b / (a - b);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) xmat[i + 4 * j] = i == j ? diag : off;
}

// Number of corner rows in the matrix that CREXPM builds for this shape, or 0 when there is none.
// The cases must stay in step with the branches there, since EXTRAP uses this count to decide
// whether a matrix fits the element.
int matrix_rows(int ityp, int ndim, int nnod) {
  if (ndim == 1) return 2;
  if (ndim == 2) return (nnod == 4 || nnod == 8 || nnod == 9) ? 4 : 3;
  if (ndim == 3) {
    if (nnod == 20 || nnod == 8 || (ityp >= 36 && ityp <= 38) || (ityp >= 100 && ityp <= 163)) return 8;
    if (nnod == 4 || nnod == 10) return 4;
    if (nnod == 6 || nnod == 15) return 6;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Matrix store

XpmStore& xpm_store() {
  // One store for the whole program. entry mirrors the directory array: entry[0] is the next free
  // position in the data array, and entry[i] is where the record of coordinate system i starts, or
  // -1 while it has none. Index i sits at directory position i + 1, and ndir is the number of
  // entries.
  static XpmStore s;
  return s;
}

namespace {

float as_real(i32 bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Store records are 4-byte integers that carry the bit patterns of reals, header numbers included.
// This keeps a record uniform, and GETXPM undoes it with as_real and rounding.
i32 real_bits(float f) {
  i32 b;
  std::memcpy(&b, &f, 4);
  return b;
}

void crexpm_report(i32 icoref, i32 iielno, i32 ityp) {
  MSGPUT("S/R CREXPM: CANNOT CREATE EXTRAPOLATION MATRIX");
  MSGPUT("INTERNAL COORD. SYSTEM  : $$$$$$$$ ");
  MSGPUT("INTERNAL ELEMENT NUMBER : $$$$$$$$ ");
  MSGPUT("TAVIC ELEMENT TYPE      : $$$$$$$$ ");
  MSGINT(icoref);
  MSGINT(iielno);
  MSGINT(ityp);
  MSGUSE(2);
}

}  // namespace

// Builds the matrix of one coordinate system from its shape and point coordinates and appends it
// to the store. A matrix that exists already is kept and counts as success. Each failure goes
// through fail, which sets ierr and prints the report.
void CREXPM(i32 icoref, i32 iielno, i32 /*ispalt*/, i32 ityp, i32 nok, i32 noj, i32 noi, const float* xi,
            const float* eta, const float* zeta, i32& ierr) {
  XpmStore& st = xpm_store();
  ierr = 0;
  auto fail = [&](i32 code) {
    ierr = code;
    crexpm_report(icoref, iielno, ityp);
  };
  if (st.dir < 1 || st.data < 1 || icoref < 1 || dhs().IERR < 0) return fail(-1);
  if (icoref < st.ndir) {
    if (st.entry[static_cast<std::size_t>(icoref)] > 0) return;
  } else {
    // Grows the directory to icoref + 20 entries, so that nearby higher numbers need no further
    // growth. With ndir = 20 and icoref = 25, 25 entries of -1 go to positions 21 to 45. ndir and
    // entry change only after the write succeeded, which keeps memory and array in agreement.
    const std::vector<i32> none(static_cast<std::size_t>(icoref + 20 - st.ndir), -1);
    i32 pos = st.ndir + 1;
    ICDW04(st.dir, pos, static_cast<i32>(none.size()), none.data());
    if (dhs().IERR < 0) return fail(static_cast<i32>(dhs().IERR));
    st.ndir = icoref + 20;
    st.entry.resize(static_cast<std::size_t>(st.ndir), -1);
  }
  int nnod = 0, ndim = 0, e1 = 0, e2 = 0;
  ELBNNE(ityp, nnod, e1);
  ELBDIM(ityp, ndim, e2);
  if (e1 != 0 || e2 != 0) return fail(e1 != 0 ? e1 : e2);

  float xmat[64];
  i32 lenm = 0;
  bool built = true;
  const bool one_point = noi == 1 && noj == 1;
  if (ndim == 1) {
    const float d = xi[1] - xi[0];
    lenm = 4;
    // Two points that practically coincide define no line, and dividing by d would blow up; the
    // identity hands each point value to its own end instead.
    if (std::fabs(d) < 1.0E-25f) {
      MTXUNI(xmat, 2, 2);
    } else {
      // Linear interpolation through the two points, evaluated at -1 and +1 and stored by columns.
      // Points at -0.57735 and 0.57735 give 1.366, -0.366, -0.366, 1.366.
      xmat[0] = (xi[1] + 1.0f) / d;
      xmat[1] = (xi[1] - 1.0f) / d;
      xmat[2] = -(xi[0] + 1.0f) / d;
      xmat[3] = (1.0f - xi[0]) / d;
    }
  } else if (ndim == 2 && (nnod == 4 || nnod == 8 || nnod == 9)) {
    if (one_point) {
      // With a single point the matrix is one column of ones, so each corner receives the point
      // value. EXTRAP matches this by limiting the number of columns to nptin.
      lenm = 4;
      std::fill(xmat, xmat + 4, 1.0f);
    } else {
      lenm = 16;
      built = nod4ex(xi, eta, xmat);
    }
  } else if (ndim == 2) {
    if (one_point) {
      lenm = 3;
      std::fill(xmat, xmat + 3, 1.0f);
    } else {
      lenm = 9;
      NOD3EX(xi, eta, xmat);
    }
  } else if (ndim == 3 && (nnod == 20 || nnod == 8 || (ityp >= 36 && ityp <= 38) || (ityp >= 100 && ityp <= 163))) {
    lenm = 64;
    built = nod8ex(xi, eta, zeta, xmat);
  } else if (ndim == 3 && (nnod == 4 || nnod == 10)) {
    lenm = 16;
    NODTEX(xmat);
  } else if (ndim == 3 && (nnod == 6 || nnod == 15)) {
    float x[3] = {xi[0], xi[1], xi[2]}, e[2] = {eta[0], eta[1]}, z[2] = {zeta[0], zeta[1]};
    // A direction with one point would put several of the six points in the same place and make
    // the fit singular, so spread coordinates are used. The matrix still has six columns; if one
    // point is listed for all of them, the row sum of 1 returns its value unchanged.
    if (one_point) {
      x[0] = -0.5f, x[1] = 0.0f, x[2] = 0.5f;
      e[0] = -0.5f, e[1] = 0.5f;
    }
    if (nok == 1) z[0] = -0.5f, z[1] = 0.5f;
    lenm = 36;
    built = nod6ex(x, e, z, xmat);
  } else {
    built = false;
  }
  // Nothing is stored for a failed build: the directory entry stays -1.
  if (!built) return fail(-1);

  // A record is icoref, lenm, the matrix by columns and ityp, lenm + 3 values in all. A 16-value
  // matrix stored at position 1 ends at 19, and ICDW04 leaves at = 20, the next free position.
  const i32 p = st.entry[0];
  std::vector<i32> rec(static_cast<std::size_t>(lenm + 3));
  rec[0] = real_bits(static_cast<float>(icoref));
  rec[1] = real_bits(static_cast<float>(lenm));
  for (i32 k = 0; k < lenm; ++k) rec[static_cast<std::size_t>(k + 2)] = real_bits(xmat[k]);
  rec[static_cast<std::size_t>(lenm + 2)] = real_bits(static_cast<float>(ityp));
  i32 at = p;
  ICDW04(st.data, at, lenm + 3, rec.data());
  if (dhs().IERR < 0) return fail(static_cast<i32>(dhs().IERR));
  // The directory learns of the record only once it is stored.
  i32 pos = 1;
  ICDW04(st.dir, pos, 1, &at);
  pos = icoref + 1;
  ICDW04(st.dir, pos, 1, &p);
  if (dhs().IERR < 0) return fail(static_cast<i32>(dhs().IERR));
  // Memory follows only after both directory writes, so a failed write leaves entry as it was.
  st.entry[0] = at;
  st.entry[static_cast<std::size_t>(icoref)] = p;
}

namespace {

void craxpm_read_block(std::string_view group, i32 iielno, i32 ispalt, const i32* iicor, i32 status) {
  MSGPUT("ERROR READING $$$$$$$$ FAILED IN S/R CRAXPM.");
  MSGPUT("INTERNAL ELEMENT NUMBER              = $$$$$$ ");
  MSGPUT("STRESS POINT ALTERNATIVE             = $$$$$$ ");
  if (iicor) MSGPUT("INTERNAL COORD. SYSTEM REFERENCE     = $$$$$$ ");
  MSGPUT("LEAVING S/R CRAXPM WITH ERROR STATUS = $$$$$$ ");
  MSGTXT(group);
  MSGINT(iielno);
  MSGINT(ispalt);
  if (iicor) MSGINT(*iicor);
  MSGINT(status);
  MSGUSE(2);
}

}  // namespace

// Sets up an empty store in the CD arrays ipoint and idata, then walks through the elements and
// their stress-point alternatives and has CREXPM build one matrix per coordinate system. With no
// stress-point records the store is reset and ierr becomes 1, which is separate from the negative
// error codes.
void CRAXPM(i32 ipoint, i32 idata, i32& ierr) {
  XpmStore& st = xpm_store();
  i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0;
  GNRC73("RDPOINTS", nrec, maxref, nkey, ierr);
  if (ierr < 0 || nrec < 1) {
    st = XpmStore{};
    if (ierr >= 0) ierr = 1;
    return;
  }
  st.dir = ipoint;
  st.data = idata;
  ierr = 0;
  std::array<i32, 20> head;
  head.fill(-1);
  // The data array is empty, so its next free position is 1; the other 19 entries mean no matrix
  // yet.
  head[0] = 1;
  i32 pos = 1;
  ICDW04(st.dir, pos, 20, head.data());
  if (dhs().IERR < 0) {
    ierr = static_cast<i32>(dhs().IERR);
    return;
  }
  st.ndir = 20;
  st.entry.assign(head.begin(), head.end());

  i32 gst = 0;
  GNRC73("GELMNT1", nrec, maxref, nkey, gst);
  if (gst != 0) MSGSYS("CRAXPM");
  const i32 nel = std::max(nrec, maxref[0]);
  float buf[1000];
  for (i32 iel = 1; iel <= nel; ++iel) {
    for (i32 alt = 1;; ++alt) {
      // Only words 4 to 8 of the stress-point record are used here.
      i32 keys[2] = {alt, iel}, nw = 0, rst = 0;
      GRES73("RDPOINTS", nw, keys, 2, buf, 8, rst);
      // These two statuses are not treated as errors: they end the alternatives of this element,
      // and the walk goes on with the next one.
      if (rst == 7305 || rst == 7306) break;
      if (rst < 0 || nw < 8) {
        ierr = rst < 0 ? rst : -1;
        craxpm_read_block("RDPOINTS", iel, alt, nullptr, ierr);
        return;
      }
      // These values must be taken out now, because the coordinate record is read into the same
      // buffer below.
      const i32 iicor = nint32(buf[3]), ityp = nint32(buf[4]), nsp = nint32(buf[5]);
      const i32 grid = nint32(buf[6]), nsptra = nint32(buf[7]);
      // The grid is packed as two decimal digits per direction, with the third direction on top:
      // 20203 gives nok = 2, noj = 2, noi = 3.
      const i32 nok = grid / 10000, noj = (grid % 10000) / 100, noi = grid % 100;
      if (nok < 1 || noj < 1 || noi < 1 || nsp < 1 || (nsptra != nsp && nsptra != 0 && nsptra != 1)) {
        ierr = -1;
        MSGPUT("ERROR DETECTED IN S/R CRAXPM:,  IIELNO = $$$$$$");
        MSGPUT("ISPALT = $$$$$$, NOK = $$$$$$,  NOJ    = $$$$$$");
        MSGPUT("NOI    = $$$$$$, NSP = $$$$$$,  NSPTRA = $$$$$$");
        MSGPUT("LEAVING S/R CRAXPM WITH ERROR   STATUS = $$$$$$");
        for (i32 v : {iel, alt, nok, noj, noi, nsp, nsptra, ierr}) MSGINT(v);
        MSGUSE(2);
        craxpm_read_block("RDPOINTS", iel, alt, nullptr, ierr);
        return;
      }
      // A grid whose matrix is stored already needs no second look at its coordinates.
      if (iicor >= 1 && iicor < st.ndir && st.entry[static_cast<std::size_t>(iicor)] > 0) continue;
      i32 cst = 0;
      GRES73("RDIELCOR", nw, &iicor, 1, buf, 1000, cst);
      if (cst == 0 && nw < 3 + nok + noj + noi) cst = -1;   // fewer coordinates than the grid has
      if (cst != 0) {
        ierr = cst;
        craxpm_read_block("RDIELCOR", iel, alt, &iicor, cst);
        return;
      }
      // Three leading words are skipped. For a 2 x 2 x 3 grid the parts start at buf + 3, buf + 5
      // and buf + 7, and the record needs at least 10 words, which was checked above.
      const float* zc = buf + 3;   // third direction, then second, then first
      const float* yc = zc + nok;
      const float* xc = yc + noj;
      int nnod = 0, ndim = 0, e = 0;
      // The status e is not looked at here because CREXPM makes the same two calls and reports
      // their failure.
      ELBNNE(ityp, nnod, e);
      ELBDIM(ityp, ndim, e);
      // Triangles and wedges need a middle xi for their third point. Types 36 to 38 are kept out
      // whatever their node count, since they use the eight-corner matrix, which expects the two
      // outer points in xi[0] and xi[1].
      const bool three = ((ndim == 2 && (nnod == 3 || nnod == 6)) || (ndim == 3 && (nnod == 6 || nnod == 15))) &&
                         !(ityp >= 36 && ityp <= 38);
      float xi[3], eta[2] = {yc[0], yc[noj - 1]}, zeta[2] = {zc[0], zc[nok - 1]};
      if (three) {
        xi[0] = xc[0];
        xi[1] = xc[noi / 2];
        xi[2] = xc[noi - 1];
      } else {
        xi[0] = xc[0];
        // Only the outermost points enter the fit, so a 3 x 3 grid is reduced to its four corner
        // points.
        xi[1] = xc[noi - 1];
        xi[2] = 0.0f;
      }
      i32 xst = 0;
      CREXPM(iicor, iel, alt, ityp, nok, noj, noi, xi, eta, zeta, xst);
      // Only a CD error stops the walk. When a matrix cannot be built, CREXPM has already reported
      // it and its entry stays -1; xst is not passed on, and a later GETXPM for that system finds
      // no matrix.
      if (dhs().IERR < 0) {
        ierr = static_cast<i32>(dhs().IERR);
        return;
      }
    }
  }
}

// Fetches the matrix of one coordinate system; xmat must have room for 64 values. lenm is set to 0
// first and receives the length only at the end, so a caller can take lenm = 0 as failure, in
// which case xmat has not been written.
void GETXPM(i32 icoref, i32& lenm, float* xmat) {
  const XpmStore& st = xpm_store();
  lenm = 0;
  if (st.dir < 1 || icoref < 1 || icoref >= st.ndir || dhs().IERR < 0) {
    MSGPUT("ERROR IN GETXPM, NO EXTRAPOLATION MATRIX:");
    MSGPUT("ICOREF= $$$$$$$$");
    MSGINT(icoref);
    MSGUSE(2);
    return;
  }
  i32 ipp = icoref + 1, ipd = 0;
  ICDR04(st.dir, ipp, 1, &ipd);
  if (ipd < 1) {
    MSGPUT("ERROR IN GETXPM, NO EXTRAPOLATION MATRIX:");
    MSGPUT("ICOREF= $$$$$$$$");
    MSGINT(icoref);
    MSGUSE(2);
    return;
  }
  i32 head[2] = {0, 0};
  ICDR04(st.data, ipd, 2, head);
  const i32 iicor = nint32(as_real(head[0])), len = nint32(as_real(head[1]));
  // The header must name the system that was asked for, which catches a directory entry that
  // points at the wrong place. The limit of 64 protects the local buffer and the caller's array.
  if (iicor != icoref || len < 1 || len > 64 || dhs().IERR < 0) {
    MSGPUT("ERROR IN GETXPM, INCONSISTENT DATA:");
    MSGPUT("ICOREF= $$$$$$$$");
    MSGPUT("IICOR = $$$$$$$$, LENM = $$$$$$$$");
    MSGPUT("IPP   = $$$$$$$$, IPD  = $$$$$$$$");
    for (i32 v : {icoref, iicor, len, ipp, ipd}) MSGINT(v);
    MSGUSE(2);
    return;
  }
  i32 bits[64];
  // The header read moved ipd on by 2, so it now stands on the first matrix value.
  ICDR04(st.data, ipd, len, bits);
  if (dhs().IERR < 0) return;
  for (i32 k = 0; k < len; ++k) xmat[k] = as_real(bits[k]);
  lenm = len;
}

// ---------------------------------------------------------------------------------------------
// Applying a matrix

void SHUFVL(i32 iopt, i32 i1, i32 i2, i32 i3, i32 n, const float* src, float* dst) {
  // i1, i2 and i3 are 1-based numbers of groups of n consecutive values. src and dst may be the
  // same array, as in EXTRAP, because element i of the result depends only on elements i of the
  // sources.
  const float* a = src + static_cast<std::ptrdiff_t>(i1 - 1) * n;
  float* c = dst + static_cast<std::ptrdiff_t>(i3 - 1) * n;
  if (iopt == 1) {
    std::copy(a, a + n, c);
  } else if (iopt == 2) {
    const float* b = src + static_cast<std::ptrdiff_t>(i2 - 1) * n;
    for (i32 i = 0; i < n; ++i) c[i] = 0.5f * (a[i] + b[i]);
  } else {
    MSGPUT("ILLEGAL OPTION $$$$$$ ");
    MSGINT(iopt);
    MSGSYS("SHUFVL");
  }
}

// Weighted mean of two vectors. The weights need not add up to 1, but their sum must not be 0:
// values 2 and 5 with weights 1 and 2 give 12 / 3 = 4.
void WMEANV(i32 n, const float* a, float wa, const float* b, float wb, float* c) {
  for (i32 i = 0; i < n; ++i) c[i] = (a[i] * wa + b[i] * wb) / (wa + wb);
}

i32 NWREAL() { return 1; }

namespace {

constexpr int MAX_POINTS = 24;     // points and corner values one element may bring
constexpr int MAX_NODE_VALUES = 720;

// Element position of corner-first node i (1-based), per type; none when the corner-first order
// is the element's own.
struct Row {
  const int* at = nullptr;
  int n = 0;
};
// Each table is a permutation of 1 to n, so the final copy in EXTRAP fills each position once. For
// types 28, 29 and 35, corner-first node 5, the middle of side 1-2, goes to element position 2.
Row node_row(int ityp) {
  static const int t20[] = {1, 3, 5, 7, 13, 15, 17, 19, 2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20};
  static const int t23[] = {1, 3, 2};
  static const int t28[] = {1, 3, 5, 7, 2, 4, 6, 8};
  static const int t30[] = {1, 3, 5, 10, 12, 14, 2, 4, 6, 7, 8, 9, 11, 13, 15};
  static const int t31[] = {1, 3, 5, 10, 2, 4, 6, 7, 8, 9};
  static const int t36[] = {1, 9, 4, 6, 12, 15, 17, 2, 3, 5, 7, 8, 10, 11, 13, 14, 16, 18};
  static const int t37[] = {1, 7, 11, 4, 9, 14, 2, 12, 6, 5, 8, 15, 3, 13, 10};
  static const int t38[] = {1, 5, 7, 9, 10, 2, 6, 8, 3, 11, 12, 4};
  switch (ityp) {
    case 20: return {t20, 20};
    case 23: return {t23, 3};
    case 28:
    case 29:
    case 35: return {t28, 8};
    case 30: return {t30, 15};
    case 31: return {t31, 10};
    case 36: return {t36, 18};
    case 37: return {t37, 15};
    case 38: return {t38, 12};
    default: return {};
  }
}

// The 18-, 15- and 12-node solids from the 20 values of the hexahedron: node k takes value a
// of the 20-node corner-first order, or the mean of a and b when b is not 0.
struct Pick {
  int a, b;
};
struct Picks {
  const Pick* p = nullptr;
  int n = 0;
};
Picks reduction(int ityp) {
  static const Pick r36[] = {{1, 0},  {14, 0}, {3, 0},  {4, 0},  {5, 0},  {7, 0},  {8, 0},  {9, 0},  {10, 0},
                             {11, 0}, {12, 0}, {13, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}};
  static const Pick r37[] = {{1, 0},  {14, 0}, {5, 0},   {4, 0},  {15, 0}, {8, 0},  {9, 0}, {17, 0},
                             {13, 0}, {12, 0}, {10, 18}, {20, 0}, {11, 0}, {19, 0}, {16, 0}};
  static const Pick r38[] = {{1, 0},   {14, 0},  {15, 0}, {16, 0}, {5, 0},  {9, 0},
                             {10, 18}, {11, 19}, {12, 0}, {17, 0}, {20, 0}, {13, 0}};
  switch (ityp) {
    case 36: return {r36, 18};
    case 37: return {r37, 15};
    case 38: return {r38, 12};
    default: return {};
  }
}

}  // namespace

// Maps point values to node values for nset sets. pvals is ordered by set, point, value and nvals
// by set, node, value. list names, by 1-based number, the input point for each matrix column, in
// the column order of the builder. iopt 0 delivers the element's own node order, iopt 1 the
// corner-first order.
void EXTRAP(i32 ityp, i32 nset, i32 nptin, i32 nv, const i32* list, i32 iopt, const float* xmat,
            const float* pvals, float* nvals, i32& ierr) {
  ierr = 0;
  ELBCHK(ityp, ierr);
  if (ierr != 0) return;
  int ndim = 0, nnod = 0, e = 0;
  ELBDIM(ityp, ndim, e);
  if (e != 0) {
    ierr = e;
    return;
  }
  ELBNNE(ityp, nnod, e);
  if (e != 0) {
    ierr = e;
    return;
  }
  // Set in advance so that the plain returns of the argument checks below report -1; it is cleared
  // once they have passed.
  ierr = -1;
  if (nset < 1 || nv < 1 || (iopt != 0 && iopt != 1) || nptin < 1) return;
  const bool big_solid = ityp >= 36 && ityp <= 38;
  int ncnod = 0, npt = 0;
  if (ndim == 1) {
    ncnod = npt = 2;
  } else if (ndim == 2) {
    ncnod = (nnod == 6 || nnod == 8) ? nnod / 2 : nnod;
    npt = std::min(nptin, ncnod);
  } else if (ndim == 3) {
    if (ityp == 20) ncnod = 8;
    else if (ityp == 30) ncnod = 6;
    else if (ityp == 31) ncnod = 4;
    else if (big_solid) ncnod = 8;
    else ncnod = nnod;
    npt = ncnod;
  }
  // Types 36 to 38 are first worked out as a full 20-node hexahedron and then reduced, so the work
  // space is sized by 20 and not by their own node count.
  const int nwork = big_solid ? 20 : nnod;   // node values while the mid-side nodes are filled
  // The stored matrix has as many rows as the shape's corners only where the two rules agree
  // (not for 9-node surfaces, the types 100 to 163 or point-like elements).
  if (ncnod < 1 || ncnod != matrix_rows(ityp, ndim, nnod) || ncnod > nwork) return;
  if (npt > MAX_POINTS || ncnod > MAX_POINTS || nv * nwork > MAX_NODE_VALUES) return;
  for (int q = 0; q < npt; ++q)
    if (list[q] < 1 || list[q] > nptin) return;
  ierr = 0;

  const Row row = iopt == 0 ? node_row(ityp) : Row();
  const Picks picks = reduction(ityp);
  const int nout = big_solid ? picks.n : nnod;
  float work[MAX_NODE_VALUES], reduced[MAX_NODE_VALUES];
  // Static storage keeps these two arrays of 69120 bytes each off the stack. Each set fills the
  // part it uses before reading it, so no values carry over.
  static float gathered[MAX_POINTS * MAX_NODE_VALUES], corner[MAX_POINTS * MAX_NODE_VALUES];
  auto node = [&](float* base, int n) { return base + static_cast<std::ptrdiff_t>(n - 1) * nv; };
  auto mean_of = [&](int target, int a, int b) { SHUFVL(2, a, b, target, nv, work, work); };
  for (i32 s = 0; s < nset; ++s) {
    const float* pset = pvals + static_cast<std::ptrdiff_t>(s) * nptin * nv;
    // Every value index at once: the points' values by columns, one product.
    for (i32 k = 0; k < nv; ++k)
      for (int q = 0; q < npt; ++q) gathered[q + npt * k] = pset[static_cast<std::ptrdiff_t>(list[q] - 1) * nv + k];
    // gathered has one column per value index and one row per listed point, so a single product
    // extrapolates all nv values. The loop after it turns the result back to node by node, the
    // layout SHUFVL works on.
    MTXMUL(xmat, gathered, corner, ncnod, npt, nv);
    for (i32 k = 0; k < nv; ++k)
      for (int c = 0; c < ncnod; ++c) work[c * nv + k] = corner[c + ncnod * k];
    if (ncnod < nwork) {
      if (ndim <= 2) {
        for (int m = 1; m <= nwork - ncnod; ++m) {
          // The last side of a surface closes the ring: an 8-node surface gets 5 from 1-2, 6 from
          // 2-3, 7 from 3-4 and 8 from 4-1. A line has no closing side, so its middle node must
          // not wrap to 1. Along an edge the fit is linear, which makes the mean equal to the
          // fitted value at the midpoint.
          const int b = (ndim == 2 && m == nwork - ncnod) ? 1 : m + 1;
          mean_of(ncnod + m, m, b);
        }
      } else if (ityp == 31) {
        // A tetrahedron has no second layer of corners, so its edges are listed: three round the
        // base, then three up to corner 4.
        const int pairs[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
        for (int m = 0; m < 6; ++m) mean_of(5 + m, pairs[m][0], pairs[m][1]);
      } else {
        // Corners come in two layers of h. For a hexahedron h is 4: nodes 9 to 12 lie on the lower
        // ring, 13 to 16 on the edges between the layers and 17 to 20 on the upper ring. For a
        // 15-node wedge h is 3, with 7 to 9, 10 to 12 and 13 to 15.
        const int h = ncnod / 2;
        for (int m = 1; m <= h; ++m) mean_of(ncnod + m, m, m == h ? 1 : m + 1);
        for (int m = 1; m <= h; ++m) mean_of(ncnod + h + m, m, h + m);
        for (int m = 1; m <= nwork - 2 * ncnod; ++m) mean_of(2 * ncnod + m, h + m, m == h ? h + 1 : h + m + 1);
      }
    }
    const float* ordered = work;
    if (big_solid) {
      // The reduction needs its own target array. For type 37, node 11 becomes the mean of values
      // 10 and 18, and node 13 still needs the old value 11.
      for (int n = 1; n <= nout; ++n) {
        const Pick pk = picks.p[n - 1];
        for (i32 k = 0; k < nv; ++k)
          node(reduced, n)[k] = pk.b == 0 ? node(work, pk.a)[k] : 0.5f * (node(work, pk.a)[k] + node(work, pk.b)[k]);
      }
      ordered = reduced;
    }
    // Sets are spaced by the final node count, not by the 20 work nodes, so nvals needs nset *
    // nout * nv values.
    float* out = nvals + static_cast<std::ptrdiff_t>(s) * nout * nv;
    for (int n = 1; n <= nout; ++n) {
      const int at = row.n == 0 ? n : row.at[n - 1];
      std::copy(ordered + (n - 1) * nv, ordered + n * nv, out + static_cast<std::ptrdiff_t>(at - 1) * nv);
    }
  }
}

}  // namespace drevel

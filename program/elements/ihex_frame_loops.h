// The steps of the frame that the kernels take at every point (inline, so a point loop runs
// without calls between its steps) and the layer and concrete-point loops (templates); included
// by ihex_frame.h.
#pragma once

#include <cstring>

#include "program/materials/cmpnl.h"
#include "program/materials/telay.h"
#include "program/run/dense_solvers.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
// The frame's types (a header of its own includes ihex_frame.h at its end; included first
// there, this line adds nothing).
#include "program/elements/ihex_frame.h"

namespace ktr::ihex {

inline float concrete_z(const Crossing& c, int j) {
  const float d = c.h / float(c.n);
  return float(j) * d + c.z1 - d / 2.0f;
}

inline int zone_of(const Crossing& c, float z) { return (z < c.zlo() || z > c.zhi()) ? 2 : 1; }

inline bool layer_in_element(const Crossing& c, float z) {
  return (z >= c.z1 && z < c.z2) || (z == c.z2 && c.z2 >= c.top);
}

inline void edge_weights(const Crossing& c, float z, float& wa, float& wb) {
  const float d = (z - c.zm) * 1.7320508f / c.h;
  wa = 0.5f - d;
  wb = 0.5f + d;
}

// Four doubles taken together (each lane its own IEEE operations, as the scalar code's).
typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes2 __attribute__((vector_size(16)));
// A comparison of two Lanes4 (each lane all ones or zero), and four floats.
typedef long long Mask4 __attribute__((vector_size(32)));
typedef float Floats4 __attribute__((vector_size(16)));

// A batch's values go in sets of four lanes, each set written and read whole: a set read right
// after it was written in parts (lane by lane, or as the compiler splits a loop of twelve into
// sets of four and two) waits for the parts to reach the cache instead of taking them from the
// pending stores, a stall at every such read. get_lanes and put_lanes move a set as one vector
// (a memcpy into memory may be split in halves); by reference, as a vector passed by value
// would depend on the build's instruction set. The loops over a batch's sets are not unrolled
// (unroll 1): the kernels' code stays small enough for the instruction cache.
typedef double Lanes4At __attribute__((vector_size(32), aligned(8), may_alias));
inline void get_lanes(Lanes4& v, const double* p) { v = *reinterpret_cast<const Lanes4At*>(p); }
inline void put_lanes(double* p, const Lanes4& v) { *reinterpret_cast<Lanes4At*>(p) = v; }

inline void GaussLine::line_sums(const double v[60], double s[3][10]) const {
  // s[a][3m + c] = sum over the nodes of v_ka d[m][c][k], in node order; the first eight sums of
  // a component as two sets of four lanes, the ninth of the three components as one set (by
  // components, the fourth lane unused), kept in registers.
  Lanes4 acc[3][2];
  for (int a = 0; a < 3; ++a) acc[a][0] = acc[a][1] = Lanes4{0.0, 0.0, 0.0, 0.0};
  Lanes4 last = {0.0, 0.0, 0.0, 0.0};
  auto node = [&](int k, const Lanes4& vk) {
    const double* dk = tab_.dt[k];
    Lanes4 d0, d1;
    std::memcpy(&d0, dk, sizeof d0);
    std::memcpy(&d1, dk + 4, sizeof d1);
    const double d8 = dk[8];
    for (int a = 0; a < 3; ++a) {
      const double vka = v[3 * k + a];
      const Lanes4 b = {vka, vka, vka, vka};
      acc[a][0] += b * d0;
      acc[a][1] += b * d1;
    }
    last += vk * Lanes4{d8, d8, d8, d8};
  };
  // A node's three values and the next node's first as one set; the last node's alone.
#pragma GCC unroll 1
  for (int k = 0; k < 19; ++k) {
    Lanes4 vk;
    get_lanes(vk, v + 3 * k);
    node(k, vk);
  }
  node(19, Lanes4{v[57], v[58], v[59], 0.0});
  for (int a = 0; a < 3; ++a) {
    std::memcpy(s[a], &acc[a][0], sizeof acc[a][0]);
    std::memcpy(s[a] + 4, &acc[a][1], sizeof acc[a][1]);
    s[a][8] = last[a];
    s[a][9] = 0.0;
  }
}

inline GaussLine::GaussLine(const Kernel& k, const ElementData& d, const Crossing& c, bool by_components)
    : kernel(k), data(d), crossing(c), tab_(line_table(c.a, c.b)), by_components_(by_components) {
  const RuleTable& rule = rule8();
  ga_ = rule.at[static_cast<size_t>(c.a - 1)][static_cast<size_t>(tab_.axis)];
  gb_ = rule.at[static_cast<size_t>(c.b - 1)][static_cast<size_t>(tab_.axis)];
  // J_m[c + 3r] = sum over the nodes of x_kr d[m][c][k].
  double s[3][10];
  line_sums(d.x, s);
  for (int m = 0; m < 3; ++m)
    for (int r = 0; r < 3; ++r)
      for (int cc = 0; cc < 3; ++cc) j_[m][cc + 3 * r] = s[r][3 * m + cc];
}

inline void GaussLine::flush() {
  for (int q = 0; q < ntargets_; ++q) {
    const Target& tg = targets_[q];
    // f_ka += the sum over m and c (in that order) of the moment [m][3a + c] times d[m][c][k],
    // the 20 nodes' sums in five sets of four lanes. By components each set is added where it
    // goes; node by node each entry takes its one sum.
    double* f = tg.f;
    double fk[3][20];
#pragma GCC unroll 1
    for (int a = 0; a < 3; ++a) {
      Lanes4 sum[5];
      for (Lanes4& v : sum) v = Lanes4{0.0, 0.0, 0.0, 0.0};
      for (int m = 0; m < 3; ++m)
        for (int c = 0; c < 3; ++c) {
          const double am = tg.a[m][3 * a + c];
          const Lanes4 b = {am, am, am, am};
          const double* d = tab_.d[m][c];
          for (int i = 0; i < 5; ++i) {
            Lanes4 di;
            std::memcpy(&di, d + 4 * i, sizeof di);
            sum[i] += b * di;
          }
        }
      if (by_components_) {
        for (int i = 0; i < 5; ++i) {
          Lanes4 v;
          get_lanes(v, f + 20 * a + 4 * i);
          put_lanes(f + 20 * a + 4 * i, v + sum[i]);
        }
      } else {
        std::memcpy(fk[a], sum, sizeof fk[a]);
      }
    }
    if (!by_components_)
      for (int k = 0; k < 20; ++k) {
        f[3 * k] += fk[0][k];
        f[3 * k + 1] += fk[1][k];
        f[3 * k + 2] += fk[2][k];
      }
  }
  ntargets_ = 0;
}

inline void GaussLine::point(float z, Point& pt) {
  // The coordinate that varies along the line, as IHEX_EDGE_PNT places the point.
  float wa, wb;
  edge_weights(crossing, z, wa, wb);
  const double t = double(wa) * ga_ + double(wb) * gb_;
  pt.line = this;
  pt.t = t;
  for (int v = 0; v < 9; ++v) pt.aji[v] = j_[0][v] + t * (j_[1][v] + t * j_[2][v]);
  INV3_D(pt.aji, pt.detj);
  if (!(pt.detj > 0.0)) det_j_stop(kernel, data.iel, pt.detj);
}

template <int N>
inline void PointLanes<N>::get(GaussLine* line, int i, Point& pt) const {
  pt.line = line;
  pt.t = t[i];
  pt.detj = detj[i];
  for (int v = 0; v < 9; ++v) pt.aji[v] = aji[v][i];
}

template <int N>
inline void GaussLine::points(const float* z, int n, PointLanes<N>& b) {
  constexpr int kM = N;
  b.n = n;
  // The lanes past n repeat the last point, so that every lane holds a point of the element.
  auto t_of = [&](int i) {
    float wa, wb;
    edge_weights(crossing, z[i < n ? i : n - 1], wa, wb);
    return double(wa) * ga_ + double(wb) * gb_;
  };
  // Whether every lane's det J is positive (the lanes past n repeat a point of the batch).
  Mask4 pos = {-1, -1, -1, -1};
#pragma GCC unroll 1
  for (int i = 0; i < kM; i += 4) {
    const Lanes4 t = {t_of(i), t_of(i + 1), t_of(i + 2), t_of(i + 3)};
    put_lanes(b.t + i, t);
    // J(t) by columns, then its inverse as INV3_D forms it: the determinant, the adjugate and
    // the adjugate times 1 / det.
    Lanes4 a[9];
    for (int v = 0; v < 9; ++v) a[v] = j_[0][v] + t * (j_[1][v] + t * j_[2][v]);
    const Lanes4 a11 = a[0], a21 = a[1], a31 = a[2];
    const Lanes4 a12 = a[3], a22 = a[4], a32 = a[5];
    const Lanes4 a13 = a[6], a23 = a[7], a33 = a[8];
    const Lanes4 det = a11 * (a22 * a33 - a32 * a23) + a12 * (a31 * a23 - a21 * a33) + a13 * (a21 * a32 - a31 * a22);
    const Lanes4 inv = 1.0 / det;
    pos &= det > 0.0;
    put_lanes(b.detj + i, det);
    put_lanes(b.aji[0] + i, (a22 * a33 - a32 * a23) * inv);
    put_lanes(b.aji[1] + i, (a31 * a23 - a21 * a33) * inv);
    put_lanes(b.aji[2] + i, (a21 * a32 - a31 * a22) * inv);
    put_lanes(b.aji[3] + i, (a13 * a32 - a12 * a33) * inv);
    put_lanes(b.aji[4] + i, (a11 * a33 - a13 * a31) * inv);
    put_lanes(b.aji[5] + i, (a12 * a31 - a11 * a32) * inv);
    put_lanes(b.aji[6] + i, (a12 * a23 - a13 * a22) * inv);
    put_lanes(b.aji[7] + i, (a13 * a21 - a11 * a23) * inv);
    put_lanes(b.aji[8] + i, (a11 * a22 - a12 * a21) * inv);
  }
  if ((pos[0] & pos[1] & pos[2] & pos[3]) == 0)
    for (int i = 0; i < n; ++i)
      if (!(b.detj[i] > 0.0)) det_j_stop(kernel, data.iel, b.detj[i]);
}

inline int GaussLine::field(const double u[60]) {
  int f = 0;
  while (f < nfields_ && fields_[f].u != u) ++f;
  if (f == nfields_ && nfields_ < kFields) {
    // H_m[3a + c] = sum over the nodes of u_ka d[m][c][k].
    Field& fl = fields_[nfields_++];
    fl.u = u;
    double s[3][10];
    line_sums(u, s);
    for (int m = 0; m < 3; ++m)
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) fl.h[m][3 * a + c] = s[a][3 * m + c];
  }
  return f < nfields_ ? f : -1;
}

inline int GaussLine::target(double f[60]) {
  int q = 0;
  while (q < ntargets_ && targets_[q].f != f) ++q;
  if (q == ntargets_ && ntargets_ < kTargets) {
    Target& tg = targets_[ntargets_++];
    tg.f = f;
    for (int m = 0; m < 3; ++m)
      for (int v = 0; v < 9; ++v) tg.a[m][v] = 0.0;
  }
  return q < ntargets_ ? q : -1;
}

template <int N>
inline void GaussLine::strains(const PointLanes<N>& b, const double u[60], double eps[6][N]) {
  constexpr int kM = N;
  const int f = field(u);
  if (f < 0) {
    strains_by_points(b, u, eps);
    return;
  }
  const Field& fl = fields_[f];
#pragma GCC unroll 1
  for (int p = 0; p < kM; p += 4) {
    Lanes4 t, h[9], ai[9], g[9];
    get_lanes(t, b.t + p);
    for (int v = 0; v < 9; ++v) {
      h[v] = fl.h[0][v] + t * (fl.h[1][v] + t * fl.h[2][v]);
      get_lanes(ai[v], b.aji[v] + p);
    }
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) g[3 * a + c] = h[3 * a] * ai[c] + h[3 * a + 1] * ai[c + 3] + h[3 * a + 2] * ai[c + 6];
    put_lanes(eps[0] + p, g[0]);
    put_lanes(eps[1] + p, g[4]);
    put_lanes(eps[2] + p, g[8]);
    put_lanes(eps[3] + p, g[1] + g[3]);
    put_lanes(eps[4] + p, g[2] + g[6]);
    put_lanes(eps[5] + p, g[5] + g[7]);
  }
}

template <int N>
inline void GaussLine::add(const PointLanes<N>& b, const double sig[6][N], const double w[N], const bool on[N],
                           double f[60]) {
  constexpr int kM = N;
  const int q = target(f);
  if (q < 0) {
    add_by_points(b, sig, w, on, f);
    return;
  }
  // M[3a + c] = sum over b of w sig_ab dxi_c/dx_b, as add() forms it, at every point.
  alignas(32) double mm[9][kM];
#pragma GCC unroll 1
  for (int p = 0; p < kM; p += 4) {
    Lanes4 wp, sv[6], ai[9];
    get_lanes(wp, w + p);
    for (int r = 0; r < 6; ++r) {
      get_lanes(sv[r], sig[r] + p);
      sv[r] = wp * sv[r];
    }
    // w sig by rows: xx xy xz / xy yy yz / xz yz zz.
    const Lanes4 s[9] = {sv[0], sv[3], sv[4], sv[3], sv[1], sv[5], sv[4], sv[5], sv[2]};
    for (int v = 0; v < 9; ++v) get_lanes(ai[v], b.aji[v] + p);
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c)
        put_lanes(mm[3 * a + c] + p, s[3 * a] * ai[3 * c] + s[3 * a + 1] * ai[1 + 3 * c] + s[3 * a + 2] * ai[2 + 3 * c]);
  }
  // The moments summed in the points' order: the nine of a power as four, four and one lanes,
  // each lane its own sum over the points, so that the points' steps overlap.
  Target& tg = targets_[q];
  Lanes4 m[3][2];
  double m8[3];
  for (int k = 0; k < 3; ++k) {
    std::memcpy(&m[k][0], tg.a[k], sizeof m[k][0]);
    std::memcpy(&m[k][1], tg.a[k] + 4, sizeof m[k][1]);
    m8[k] = tg.a[k][8];
  }
  // A point's first eight moments come from four points' sets at a time, turned from sets by
  // moments into sets by points (a 4 x 4 transpose of each half).
  auto by_points = [](const double* const r[4], int p0, Lanes4 x[4]) {
    Lanes4 r0, r1, r2, r3;
    get_lanes(r0, r[0] + p0);
    get_lanes(r1, r[1] + p0);
    get_lanes(r2, r[2] + p0);
    get_lanes(r3, r[3] + p0);
    const Lanes4 lo01 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6), hi01 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const Lanes4 lo23 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6), hi23 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    x[0] = __builtin_shufflevector(lo01, lo23, 0, 1, 4, 5);
    x[1] = __builtin_shufflevector(hi01, hi23, 0, 1, 4, 5);
    x[2] = __builtin_shufflevector(lo01, lo23, 2, 3, 6, 7);
    x[3] = __builtin_shufflevector(hi01, hi23, 2, 3, 6, 7);
  };
  const double* const rows0[4] = {mm[0], mm[1], mm[2], mm[3]};
  const double* const rows1[4] = {mm[4], mm[5], mm[6], mm[7]};
#pragma GCC unroll 1
  for (int p0 = 0; p0 < b.n; p0 += 4) {
    Lanes4 x0s[4], x1s[4], tq;
    by_points(rows0, p0, x0s);
    by_points(rows1, p0, x1s);
    get_lanes(tq, b.t + p0);
    const Lanes4 t2q = tq * tq;
    for (int k = 0; k < 4; ++k) {
      const int p = p0 + k;
      if (p >= b.n || !on[p]) continue;
      const double t1 = tq[k], t2 = t2q[k];
      const Lanes4 x0 = x0s[k], x1 = x1s[k];
      const double x8 = mm[8][p];
      const Lanes4 b1 = {t1, t1, t1, t1}, b2 = {t2, t2, t2, t2};
      m[0][0] += x0;
      m[0][1] += x1;
      m8[0] += x8;
      m[1][0] += b1 * x0;
      m[1][1] += b1 * x1;
      m8[1] += t1 * x8;
      m[2][0] += b2 * x0;
      m[2][1] += b2 * x1;
      m8[2] += t2 * x8;
    }
  }
  for (int k = 0; k < 3; ++k) {
    std::memcpy(tg.a[k], &m[k][0], sizeof m[k][0]);
    std::memcpy(tg.a[k] + 4, &m[k][1], sizeof m[k][1]);
    tg.a[k][8] = m8[k];
  }
}

inline void GaussLine::gradient(const Point& pt, const double u[60], double grad[9]) {
  const double t = pt.t;
  double h[9];
  const int f = field(u);
  if (f >= 0) {
    const Field& fl = fields_[f];
    for (int v = 0; v < 9; ++v) h[v] = fl.h[0][v] + t * (fl.h[1][v] + t * fl.h[2][v]);
  } else {
    natural_gradient(t, u, h);
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      grad[3 * a + b] = h[3 * a] * pt.aji[b] + h[3 * a + 1] * pt.aji[b + 3] + h[3 * a + 2] * pt.aji[b + 6];
}

inline void GaussLine::add(const Point& pt, const double sig[6], double w, double f[60]) {
  // M[3a + c] = sum over b of w sig_ab dxi_c/dx_b; f_ka += M[3a + c] dN_k/dxi_c.
  const double s[9] = {w * sig[0], w * sig[3], w * sig[4], w * sig[3], w * sig[1],
                       w * sig[5], w * sig[4], w * sig[5], w * sig[2]};
  double mm[9];
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c)
      mm[3 * a + c] = s[3 * a] * pt.aji[3 * c] + s[3 * a + 1] * pt.aji[1 + 3 * c] + s[3 * a + 2] * pt.aji[2 + 3 * c];
  const int q = target(f);
  if (q >= 0) {
    const double t = pt.t, t2 = t * t;
    Target& tg = targets_[q];
    for (int v = 0; v < 9; ++v) {
      tg.a[0][v] += mm[v];
      tg.a[1][v] += t * mm[v];
      tg.a[2][v] += t2 * mm[v];
    }
    return;
  }
  add_at_point(pt.t, mm, f);
}

inline void strain_at(const Point& pt, const double u[60], double eps[6]) {
  double g[9];
  pt.line->gradient(pt, u, g);
  eps[0] = g[0];
  eps[1] = g[4];
  eps[2] = g[8];
  eps[3] = g[1] + g[3];
  eps[4] = g[2] + g[6];
  eps[5] = g[5] + g[7];
}

inline void concrete_strain(const Point& pt, const Crossing& c, const double u[60], const float* fs, int j,
                     double el[6]) {
  double eps[6];
  strain_at(pt, u, eps);
  to_frame(c.ts, eps, el);
  if (fs == nullptr) return;
  const double free = fs[c.o + j - 1];
  el[0] -= free;
  el[1] -= free;
}

inline void to_frame(const double t[36], const double x[6], double y[6]) {
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += t[i + 6 * j] * x[j];
    y[i] = s;
  }
}

inline void to_global(const double t[36], const double x[6], double y[6]) {
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += t[j + 6 * i] * x[j];
    y[i] = s;
  }
}

inline double along(const LayerFrame& f, const double eps[6]) {
  double s = 0.0;
  for (int j = 0; j < 6; ++j) s += f.r[j] * eps[j];
  return s;
}

inline float layer_weight(float a, double detj, float h) { return float(double(a) * 2.0 * detj / double(h)); }

inline float concrete_weight(double detj, int n) {
  const float f = 2.0f / float(n);
  return float(detj * double(f));
}

inline void add_element_vector(const Point& pt, const double sig[6], double w, double f[60]) {
  pt.line->add(pt, sig, w, f);
}

inline void add_layer_vector(const Point& pt, const LayerFrame& lf, double s, double w, double f[60]) {
  double sig[6];
  for (int j = 0; j < 6; ++j) sig[j] = s * lf.r[j];
  add_element_vector(pt, sig, w, f);
}


inline bool layer_taken(const Crossing& c, LayerPick pick, bool tendon, float a, float z, int w4) {
  if (!tendon) return pick.rebar && a > 1.0e-6f && layer_in_element(c, z);
  if (!(a > pick.tendon_area) || !layer_in_element(c, z)) return false;
  return !((pick.word4 == 1 && w4 <= 0) || (pick.word4 == 2 && w4 == 0));
}

template <class F>
void for_each_layer(GaussLine& line, LayerPick pick, F&& f) {
  const Crossing& c = line.crossing;
  const RlaySec& rl = RLAY_SEC();
  for (int j = 0; pick.rebar && j < rl.count; ++j) {
    const RlayRec& r = rl.rec[static_cast<size_t>(j)];
    const float a = r.word_f(10), z = r.word_f(RlayRec::kX3);
    if (!layer_taken(c, pick, false, a, z, 0)) continue;
    LayerFrame lf;
    layer_frame(c, r.word_f(13), r.word_f(14), r.word_f(15), lf);
    Point pt;
    line.point(z, pt);
    f(false, j, a, z, r.word_i(RlayRec::kMaterial), lf, pt);
  }
  const TlaySec& tl = TLAY_SEC();
  for (int j = 0; j < tl.count; ++j) {
    const TlayRec& r = tl.rec[static_cast<size_t>(j)];
    const float a = r.word_f(TlayRec::AREA), z = r.word_f(TlayRec::X3);
    if (!layer_taken(c, pick, true, a, z, r.word_i(TlayRec::ZERO))) continue;
    LayerFrame lf;
    layer_frame(c, r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB), lf);
    Point pt;
    line.point(z, pt);
    f(true, j, a, z, r.word_i(TlayRec::MAT), lf, pt);
  }
  line.flush();
}

// wl[p] = layer_weight(a, detj[p], h) of the layer of lane p, in sets of four lanes.
inline void layer_weights(const HeldLayer* const lane[PointBatch::kMax], const double detj[PointBatch::kMax],
                          float h, double wl[PointBatch::kMax]) {
  static_assert(PointBatch::kMax % 4 == 0, "the lanes below are sets of four");
  auto a = [&](int p) { return double(lane[p]->a); };
  const double hd = double(h);
#pragma GCC unroll 1
  for (int i = 0; i < PointBatch::kMax; i += 4) {
    const Lanes4 av = {a(i), a(i + 1), a(i + 2), a(i + 3)};
    Lanes4 dv;
    get_lanes(dv, detj + i);
    const Lanes4 x = av * 2.0 * dv / hd;
    const Lanes4 r = __builtin_convertvector(__builtin_convertvector(x, Floats4), Lanes4);
    std::memcpy(wl + i, &r, sizeof r);
  }
}

// The next layers of hs from index i on that the pick takes, at most max of them, each framed at
// its first use: taken and their z; returns their count and leaves i past the last one looked at.
inline int next_layers(const Crossing& c, LayerPick pick, HeldSection& hs, int& i, int max, HeldLayer** taken,
                       float* z) {
  int n = 0;
  for (; i < hs.nlay && n < max; ++i) {
    HeldLayer& l = hs.lay[i];
    if (!layer_taken(c, pick, l.tendon, l.a, l.z, l.w4)) continue;
    if (!l.framed) {
      layer_frame(c, l.d1, l.d2, l.tanb, l.lf);
      l.framed = true;
    }
    taken[n] = &l;
    z[n++] = l.z;
  }
  return n;
}

// The layers taken (held section) in batches: the strains along them of u and, when given, of u0
// (as along(strain_at) forms them) formed together; f(layer, pt, e, e0) gives the stress along
// the layer, which goes to out in global axes with the layer's weight, as add_layer_vector does.
// The line's vectors are not flushed here: the concrete points that follow on the line add to the
// same moments, and their loop flushes them (one flush per line).
template <class F>
void for_each_layer_strain(GaussLine& line, LayerPick pick, HeldSection& hs, const double u[60], const double* u0,
                           double out[60], F&& f) {
  const Crossing& c = line.crossing;
  constexpr int kM = PointBatch::kMax;
  int i = 0;
  while (i < hs.nlay) {
    HeldLayer* taken[kM];
    float z[kM];
    const int n = next_layers(c, pick, hs, i, kM, taken, z);
    if (n == 0) break;
    PointBatch b;
    line.points(z, n, b);
    // The layer of each lane (a lane past n repeats the last layer) and the layers' frame rows by
    // lanes.
    const HeldLayer* lane[kM];
    for (int p = 0; p < kM; ++p) lane[p] = taken[p < n ? p : n - 1];
    Lanes4 r[6][kM / 4];
    for (int q = 0; q < kM / 4; ++q) {
      const double* r0 = lane[4 * q]->lf.r;
      const double* r1 = lane[4 * q + 1]->lf.r;
      const double* r2 = lane[4 * q + 2]->lf.r;
      const double* r3 = lane[4 * q + 3]->lf.r;
      for (int j = 0; j < 6; ++j) r[j][q] = Lanes4{r0[j], r1[j], r2[j], r3[j]};
    }
    // a[p] = r . eps at the points, as along() sums it.
    auto along_all = [&](const double* v, double a[kM]) {
      alignas(32) double eps[6][kM];
      line.strains(b, v, eps);
#pragma GCC unroll 1
      for (int q = 0; q < kM / 4; ++q) {
        Lanes4 s = {0.0, 0.0, 0.0, 0.0};
        for (int j = 0; j < 6; ++j) {
          Lanes4 e;
          get_lanes(e, eps[j] + 4 * q);
          s += r[j][q] * e;
        }
        put_lanes(a + 4 * q, s);
      }
    };
    alignas(32) double a0[kM], a1[kM];
    if (u0 != nullptr) {
      along_all(u0, a0);
    } else {
      const Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 1
      for (int q = 0; q < kM / 4; ++q) put_lanes(a0 + 4 * q, zero);
    }
    along_all(u, a1);
    bool on[kM];
    for (int p = 0; p < kM; ++p) on[p] = p < n;
    // The weights of all lanes together (a lane past n repeats the last layer), as layer_weight
    // forms them, in explicit lanes: the rounding to single precision stays where it is. The
    // lanes past n are not added.
    alignas(32) double wl[kM];
    layer_weights(lane, b.detj, c.h, wl);
    alignas(32) double sl[kM];
    for (int p = n; p < kM; ++p) sl[p] = 0.0;
    for (int p = 0; p < n; ++p) {
      Point pt;
      b.get(&line, p, pt);
      sl[p] = f(static_cast<const HeldLayer&>(*taken[p]), static_cast<const Point&>(pt), a1[p], a0[p]);
    }
    alignas(32) double sg[6][kM];
#pragma GCC unroll 1
    for (int q = 0; q < kM / 4; ++q) {
      Lanes4 sq;
      get_lanes(sq, sl + 4 * q);
      for (int j = 0; j < 6; ++j) put_lanes(sg[j] + 4 * q, sq * r[j][q]);
    }
    line.add(b, sg, wl, on, out);
  }
}

// y[i][p] = sum over j of t[si i + sj j] x[j][p], summed as to_frame (si 1, sj 6) and to_global
// (si 6, sj 1) sum it, by the batch's points.
inline void frame_times(const double t[36], int si, int sj, const double x[6][PointBatch::kMax],
                        double y[6][PointBatch::kMax]) {
  static_assert(PointBatch::kMax == 12, "the lanes below are three sets of four");
#pragma GCC unroll 1
  for (int i = 0; i < 6; ++i) {
    Lanes4 s0 = {0.0, 0.0, 0.0, 0.0}, s1 = s0, s2 = s0;
    for (int j = 0; j < 6; ++j) {
      const double tij = t[si * i + sj * j];
      const Lanes4 b = {tij, tij, tij, tij};
      Lanes4 x0, x1, x2;
      std::memcpy(&x0, x[j], sizeof x0);
      std::memcpy(&x1, x[j] + 4, sizeof x1);
      std::memcpy(&x2, x[j] + 8, sizeof x2);
      s0 += b * x0;
      s1 += b * x1;
      s2 += b * x2;
    }
    std::memcpy(y[i], &s0, sizeof s0);
    std::memcpy(y[i] + 4, &s1, sizeof s1);
    std::memcpy(y[i] + 8, &s2, sizeof s2);
  }
}

// The batch of concrete points j0, j0 + 1, ... of the line (at most PointBatch::kMax, their z);
// returns their count.
inline int concrete_batch(GaussLine& line, int j0, float z[PointBatch::kMax], PointBatch& b) {
  const Crossing& c = line.crossing;
  const int n = c.n - j0 + 1 < PointBatch::kMax ? c.n - j0 + 1 : PointBatch::kMax;
  for (int p = 0; p < n; ++p) z[p] = concrete_z(c, j0 + p);
  line.points(z, n, b);
  return n;
}

// The concrete points of the line in batches: their section strains el of u (less the free
// strains fs, when given, as concrete_strain takes them) formed together; f(j, zone, el, ds)
// gives the section stress ds of point j, or false for a point that gives nothing; the stresses
// turned to global axes and added to out with the points' weights, together.
template <class F>
void for_each_concrete_strain(GaussLine& line, const double u[60], const float* fs, double out[60], F&& f) {
  const Crossing& c = line.crossing;
  constexpr int kM = PointBatch::kMax;
  for (int j0 = 1; j0 <= c.n; j0 += kM) {
    float z[kM];
    PointBatch b;
    const int n = concrete_batch(line, j0, z, b);
    alignas(32) double eps[6][kM], el[6][kM];
    line.strains(b, u, eps);
    frame_times(c.ts, 1, 6, eps, el);   // T eps, as to_frame forms it
    if (fs != nullptr)
      for (int p = 0; p < n; ++p) {
        const double free = fs[c.o + j0 + p - 1];
        el[0][p] -= free;
        el[1][p] -= free;
      }
    alignas(32) double ds[6][kM], w[kM];
    bool on[kM];
    for (int p = 0; p < kM; ++p) {
      on[p] = false;
      w[p] = 0.0;
      for (int r = 0; r < 6; ++r) ds[r][p] = 0.0;
    }
    for (int p = 0; p < n; ++p) {
      const double e[6] = {el[0][p], el[1][p], el[2][p], el[3][p], el[4][p], el[5][p]};
      double d[6];
      on[p] = f(j0 + p, zone_of(c, z[p]), static_cast<const double*>(e), d);
      if (!on[p]) continue;
      for (int r = 0; r < 6; ++r) ds[r][p] = d[r];
      w[p] = double(concrete_weight(b.detj[p], c.n));
    }
    alignas(32) double sg[6][kM];
    frame_times(c.ts, 6, 1, ds, sg);   // T^T ds, as to_global forms it
    line.add(b, sg, w, on, out);
  }
  line.flush();
}

// Whether the frame t is the unit matrix (section axes along the global ones).
inline bool unit_frame(const double t[36]) {
  Mask4 all = {-1, -1, -1, -1};
#pragma GCC unroll 9
  for (int k = 0; k < 36; k += 4) {
    Lanes4 v, u;
    get_lanes(v, t + k);
    for (int i = 0; i < 4; ++i) u[i] = (k + i) % 7 == 0 ? 1.0 : 0.0;
    all &= v == u;
  }
  return (all[0] & all[1] & all[2] & all[3]) != 0;
}

// frame_times over the sets of four lanes q0 .. q1 - 1 of a batch of N lanes, set by set. With
// unit (t the unit matrix, unit_frame) a set of finite values takes y_i = 0 + x_i, which is the
// sum over j for it: the terms 0 x_j are zeros, which leave a sum begun at +0 as it is. A set
// that holds a value that is not finite (x - x not zero) takes the sum.
template <int N>
inline void frame_times_sets(const double t[36], int si, int sj, bool unit, const double x[6][N], double y[6][N],
                             int q0, int q1) {
#pragma GCC unroll 1
  for (int q = q0; q < q1; ++q) {
    Lanes4 xq[6];
    for (int j = 0; j < 6; ++j) get_lanes(xq[j], x[j] + 4 * q);
    if (unit) {
      Lanes4 z = xq[0] - xq[0];
      for (int j = 1; j < 6; ++j) z += xq[j] - xq[j];
      if (z[0] == 0.0 && z[1] == 0.0 && z[2] == 0.0 && z[3] == 0.0) {
        const Lanes4 zero = {0.0, 0.0, 0.0, 0.0};
        for (int i = 0; i < 6; ++i) put_lanes(y[i] + 4 * q, zero + xq[i]);
        continue;
      }
    }
    for (int i = 0; i < 6; ++i) {
      Lanes4 s = {0.0, 0.0, 0.0, 0.0};
      for (int j = 0; j < 6; ++j) {
        const double tij = t[si * i + sj * j];
        const Lanes4 b = {tij, tij, tij, tij};
        s += b * xq[j];
      }
      put_lanes(y[i] + 4 * q, s);
    }
  }
}

// for_each_layer_strain (without u0) and then for_each_concrete_strain on the same field u, in
// one stream of batches: the layers taken, then the concrete points, LineBatch::kMax lanes at a
// time, so a line of ten layers and ten points fills five sets of four instead of six with
// empty lanes. Each lane takes the operations of its own loop (the layer's strain along it and
// weight, the point's section strain and weight) and the points go to the moments in the same
// order, so the vector has the same bits; det J stops at the same first point. The line's
// vectors are flushed at the end.
template <class FL, class FC>
void for_each_line_strain(GaussLine& line, LayerPick pick, HeldSection& hs, const double u[60], const float* fs,
                          double out[60], FL&& fl, FC&& fc) {
  const Crossing& c = line.crossing;
  constexpr int kM = LineBatch::kMax, kS = kM / 4;
  const double hd = double(c.h);
  const double fw = double(2.0f / float(c.n));   // the concrete weight's factor, as concrete_weight
  int i = 0, j = 1;   // the next layer to look at, the next concrete point
  const bool unit = c.n > 0 && unit_frame(c.ts);   // the line's frame, looked at once
  for (;;) {
    HeldLayer* taken[kM];
    float z[kM];
    const int nl = next_layers(c, pick, hs, i, kM, taken, z);
    // The concrete points once the layers are done (a batch full of layers may leave some).
    const int j0 = j;
    int n = nl;
    if (i == hs.nlay)
      for (; j <= c.n && n < kM; ++j) z[n++] = concrete_z(c, j);
    if (n == 0) break;
    LineBatch b;
    line.points(z, n, b);
    // Lanes 0 .. nl - 1 layers, nl .. n - 1 concrete points; the sets that hold each.
    const int ql = (nl + 3) / 4, q0 = nl / 4, q1 = (n + 3) / 4;
    alignas(32) double eps[6][kM];
    line.strains(b, u, eps);
    // The layers: their frame rows by lanes (zero in the other lanes), the strain along each as
    // along() sums it, their weights as layer_weight forms them (explicit lane conversions: the
    // rounding to single precision stays where it is).
    Lanes4 r[6][kS];
    alignas(32) double a1[kM], wl[kM], sl[kM];
#pragma GCC unroll 1
    for (int q = 0; q < ql; ++q) {
      static constexpr double kNoRow[6] = {};
      const double* rp[4];
      double ap[4];
      for (int k = 0; k < 4; ++k) {
        const int p = 4 * q + k;
        rp[k] = p < nl ? taken[p]->lf.r : kNoRow;
        ap[k] = p < nl ? double(taken[p]->a) : 0.0;
      }
      for (int m = 0; m < 6; ++m) r[m][q] = Lanes4{rp[0][m], rp[1][m], rp[2][m], rp[3][m]};
      Lanes4 s = {0.0, 0.0, 0.0, 0.0};
      for (int m = 0; m < 6; ++m) {
        Lanes4 e;
        get_lanes(e, eps[m] + 4 * q);
        s += r[m][q] * e;
      }
      put_lanes(a1 + 4 * q, s);
      const Lanes4 av = {ap[0], ap[1], ap[2], ap[3]};
      Lanes4 dv;
      get_lanes(dv, b.detj + 4 * q);
      const Lanes4 x = av * 2.0 * dv / hd;
      put_lanes(wl + 4 * q, __builtin_convertvector(__builtin_convertvector(x, Floats4), Lanes4));
    }
    for (int p = 0; p < nl; ++p) {
      Point pt;
      b.get(&line, p, pt);
      sl[p] = fl(static_cast<const HeldLayer&>(*taken[p]), static_cast<const Point&>(pt), a1[p], 0.0);
    }
    // The concrete points: T eps, as to_frame forms it, less the free strains; their stresses.
    alignas(32) double el[6][kM], ds[6][kM], wc[kM];
    bool on[kM];
    for (int p = 0; p < kM; ++p) on[p] = p < nl;
    if (n > nl) {
      frame_times_sets<kM>(c.ts, 1, 6, unit, eps, el, q0, q1);
      if (fs != nullptr)
        for (int p = nl; p < n; ++p) {
          const double free = fs[c.o + j0 + (p - nl) - 1];
          el[0][p] -= free;
          el[1][p] -= free;
        }
      // Every lane of the points' sets takes its stresses or zero (lane by lane: a loop that
      // only clears would become a call per row).
      for (int p = 4 * q0; p < 4 * q1; ++p) {
        double d[6];   // read only when f gave the point's stresses (all six)
        bool got = false;
        if (p >= nl && p < n) {
          const double e[6] = {el[0][p], el[1][p], el[2][p], el[3][p], el[4][p], el[5][p]};
          got = fc(j0 + (p - nl), zone_of(c, z[p]), static_cast<const double*>(e), d);
          on[p] = got;
        }
        for (int m = 0; m < 6; ++m) ds[m][p] = got ? d[m] : 0.0;
      }
      // The weights as concrete_weight forms them, in explicit lanes.
#pragma GCC unroll 1
      for (int q = q0; q < q1; ++q) {
        Lanes4 dv;
        get_lanes(dv, b.detj + 4 * q);
        const Lanes4 x = dv * fw;
        put_lanes(wc + 4 * q, __builtin_convertvector(__builtin_convertvector(x, Floats4), Lanes4));
      }
    }
    // The global stresses and weights by sets: a layer's s r, a point's T^T ds (as to_global
    // forms it); a set that holds both takes each lane's own. The sets past the points are zero.
    alignas(32) double sc[6][kM], sg[6][kM], w[kM];
    if (n > nl) frame_times_sets<kM>(c.ts, 6, 1, unit, ds, sc, q0, q1);
#pragma GCC unroll 1
    for (int q = 0; q < kS; ++q) {
      const bool lay = q < ql, con = n > nl && q >= q0 && q < q1;
      const long long k0 = 4 * q < nl ? -1 : 0, k1 = 4 * q + 1 < nl ? -1 : 0, k2 = 4 * q + 2 < nl ? -1 : 0,
                      k3 = 4 * q + 3 < nl ? -1 : 0;
      const Mask4 mk = {k0, k1, k2, k3};
      Lanes4 sq = {0.0, 0.0, 0.0, 0.0}, wq = sq;
      if (lay) {
        // The layers' stresses lane by lane, as they were written (a set read whole would wait
        // for the parts to reach the cache), zero past the layers.
        auto s_of = [&](int p) { return p < nl ? sl[p] : 0.0; };
        sq = Lanes4{s_of(4 * q), s_of(4 * q + 1), s_of(4 * q + 2), s_of(4 * q + 3)};
        get_lanes(wq, wl + 4 * q);
      }
      Lanes4 wcq = {0.0, 0.0, 0.0, 0.0};
      if (con) get_lanes(wcq, wc + 4 * q);
      put_lanes(w + 4 * q, lay && con ? (mk ? wq : wcq) : lay ? wq : wcq);
      for (int m = 0; m < 6; ++m) {
        const Lanes4 gl = lay ? sq * r[m][q] : Lanes4{0.0, 0.0, 0.0, 0.0};
        Lanes4 gc = {0.0, 0.0, 0.0, 0.0};
        if (con) get_lanes(gc, sc[m] + 4 * q);
        put_lanes(sg[m] + 4 * q, lay && con ? (mk ? gl : gc) : lay ? gl : gc);
      }
    }
    line.add(b, sg, w, on, out);
  }
  line.flush();
}

template <class F>
void for_each_concrete_point(GaussLine& line, F&& f) {
  const Crossing& c = line.crossing;
  constexpr int kM = PointBatch::kMax;
  for (int j0 = 1; j0 <= c.n; j0 += kM) {
    float z[kM];
    PointBatch b;
    const int n = concrete_batch(line, j0, z, b);
    for (int p = 0; p < n; ++p) {
      Point pt;
      b.get(&line, p, pt);
      f(j0 + p, z[p], zone_of(c, z[p]), pt, concrete_weight(pt.detj, c.n));
    }
  }
  line.flush();
}

inline bool concrete_stress(const ConcreteLaw& law, const Crossing& c, int zone, bool secant, double factor,
                            const float* e0, const double el[6], double sl[6]) {
  if (law.model == NL_VARIABLE) {
    if (secant) {
      // The stored strain taken straight from the state (no copy of it to read back). CMPNL_STR
      // writes all six stresses.
      Vec6 v, sg;
      if (e0 != nullptr)
        for (int r = 0; r < 6; ++r) v[static_cast<size_t>(r)] = double(e0[r]) + el[r];
      else
        for (int r = 0; r < 6; ++r) v[static_cast<size_t>(r)] = 0.0 + el[r];
      CMPNL_STR(c.cmpnl, zone, v, sg);
      for (int r = 0; r < 6; ++r) sl[r] = sg[static_cast<size_t>(r)];
    } else {
      double d0[6];
      for (int r = 0; r < 6; ++r) d0[r] = e0 != nullptr ? double(e0[r]) : 0.0;
      tangent_stress(c.cmpnl, zone, d0, factor, el, sl);
    }
    return true;
  }
  if (law.model == NL_BEARING) {
    if (law.bear.active == 0) return false;
    const double dg[6] = {law.bear.emo, 3.0e7, 3.0e7, law.bear.gmo, law.bear.gmo, 1.5e7};
    for (int r = 0; r < 6; ++r) sl[r] = dg[r] * el[r];
    return true;
  }
  to_frame(law.diso, el, sl);
  return true;
}

}  // namespace ktr::ihex

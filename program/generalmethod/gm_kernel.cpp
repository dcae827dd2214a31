#include "program/generalmethod/gm_kernel.h"

#include <algorithm>
#include <cmath>

#include "program/run/dense_solvers.h"

namespace ktr {

namespace {
thread_local long long t_eigen = 0;

// dsyev's blocked work size for n = 3 is (block + 2) * 3; 64 per column covers any block.
constexpr int kWork = 3 * 66;

// Each axis with its largest-magnitude component positive, so directions never flip between
// neighbouring strain states. Components equal in magnitude up to rounding count as a tie,
// which the first of them decides, whichever solver made the axis.
void orient(double v[9]) {
  for (int k = 0; k < 3; ++k) {
    double* c = v + 3 * k;
    const double mx = std::max({std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2])});
    int m = 0;
    while (m < 2 && std::fabs(c[m]) < mx * (1.0 - 1e-12)) ++m;
    if (c[m] < 0.0)
      for (int i = 0; i < 3; ++i) c[i] = -c[i];
  }
}
}  // namespace

long long gm_eigen_solves() { return t_eigen; }

void princ3_dsyev(const double eps[6], double w[3], double v[9]) {
  double* a = v;
  a[0] = eps[0];
  a[1] = 0.0;
  a[2] = 0.0;
  a[3] = 0.5 * eps[3];
  a[4] = eps[1];
  a[5] = 0.0;
  a[6] = 0.5 * eps[4];
  a[7] = 0.5 * eps[5];
  a[8] = eps[2];
  const int n = 3, lda = 3, lwork = kWork;
  double work[kWork];
  int info = 0;
  // A failure of the eigenvalue routine is not examined: on a 3 x 3 tensor of finite strains
  // the QL iteration always converges.
  dsyev_("V", "U", &n, a, &lda, w, work, &lwork, &info, 1, 1);
  orient(a);
}

void PRINC3_DP(const double eps[6], double w[3], double o[36]) {
  double* v = GM_PDIR();
  princ3_closed(eps, w, v);
  ++t_eigen;
  trans6(v, o);
}

void TRANS6_DP(double o[36]) { trans6(GM_PDIR(), o); }

namespace {
// The unit vector along the cross product of two rows of A - l I with the largest norm: the
// eigenvector of a simple eigenvalue l.
[[gnu::always_inline]] inline bool null_vector(const double a[3][3], double l, double out[3]) {
  const double r[3][3] = {{a[0][0] - l, a[0][1], a[0][2]}, {a[1][0], a[1][1] - l, a[1][2]}, {a[2][0], a[2][1], a[2][2] - l}};
  double best = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double* p = r[i];
    const double* q = r[(i + 1) % 3];
    const double c[3] = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    const double n = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    if (n > best) {
      best = n;
      for (int k = 0; k < 3; ++k) out[k] = c[k];
    }
  }
  if (!(best > 0.0)) return false;
  const double n = std::sqrt(best);
  for (int k = 0; k < 3; ++k) out[k] /= n;
  return true;
}

// The closed form; without kOrient the axes keep the signs the null vectors give them (for
// products of an axis with itself, which do not depend on its sign). The fallback to dsyev
// orients either way.
template <bool kOrient>
[[gnu::always_inline]] inline void principal(const double eps[6], double w[3], double v[9]) {
  const double a[3][3] = {{eps[0], 0.5 * eps[3], 0.5 * eps[4]},
                          {0.5 * eps[3], eps[1], 0.5 * eps[5]},
                          {0.5 * eps[4], 0.5 * eps[5], eps[2]}};
  // Eigenvalues of the deviator by the trigonometric form.
  const double m = (a[0][0] + a[1][1] + a[2][2]) / 3.0;
  const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
  const double d0 = a[0][0] - m, d1 = a[1][1] - m, d2 = a[2][2] - m;
  const double p2 = (d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * off) / 6.0;
  const double p = std::sqrt(p2);
  if (!(p > 0.0)) {
    // An isotropic state (all strains equal): the section axes.
    w[0] = w[1] = w[2] = m;
    for (int k = 0; k < 9; ++k) v[k] = k % 4 == 0 ? 1.0 : 0.0;
    return;
  }
  const double b[3][3] = {{d0 / p, a[0][1] / p, a[0][2] / p}, {a[0][1] / p, d1 / p, a[1][2] / p}, {a[0][2] / p, a[1][2] / p, d2 / p}};
  const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                     b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
  const double r = std::clamp(0.5 * det, -1.0, 1.0);
  const double phi = std::acos(r) / 3.0;
  const double hi = m + 2.0 * p * std::cos(phi), lo = m + 2.0 * p * std::cos(phi + 2.0 * M_PI / 3.0);
  w[2] = hi;
  w[0] = lo;
  w[1] = 3.0 * m - hi - lo;
  // Axes of the two outer eigenvalues from null vectors, the middle one as their cross product;
  // near a repeated eigenvalue the arc cosine and the null vectors lose digits.
  double x[3] = {}, z[3] = {};
  const bool close = std::min(w[1] - w[0], w[2] - w[1]) < 1e-3 * p;
  if (close || !null_vector(a, w[0], x) || !null_vector(a, w[2], z)) {
    // A repeated eigenvalue: any orthonormal completion serves; dsyev's own answer is used.
    princ3_dsyev(eps, w, v);
    return;
  }
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  for (int k = 0; k < 3; ++k) {
    v[k] = x[k];
    v[3 + k] = y[k];
    v[6 + k] = z[k];
  }
  if constexpr (kOrient) orient(v);
}
}  // namespace

void princ3_closed(const double eps[6], double w[3], double v[9]) { principal<true>(eps, w, v); }

namespace {
// N strain states side by side: each state takes the same operations as principal<false>,
// step by step over all states, so that their long chains of divisions, roots and arc
// functions overlap. States the closed form does not resolve here (isotropic, or near a
// repeated value) are solved again alone.
template <int N>
[[gnu::always_inline]] inline void principal_lanes(const double (*eps)[6], double (*w)[3], double (*v)[9]) {
  double a[N][3][3], m[N], p[N];
  bool alone[N];
  for (int l = 0; l < N; ++l) {
    const double* e = eps[l];
    double(&al)[3][3] = a[l];
    al[0][0] = e[0];
    al[0][1] = 0.5 * e[3];
    al[0][2] = 0.5 * e[4];
    al[1][0] = 0.5 * e[3];
    al[1][1] = e[1];
    al[1][2] = 0.5 * e[5];
    al[2][0] = 0.5 * e[4];
    al[2][1] = 0.5 * e[5];
    al[2][2] = e[2];
    m[l] = (al[0][0] + al[1][1] + al[2][2]) / 3.0;
    const double off = al[0][1] * al[0][1] + al[0][2] * al[0][2] + al[1][2] * al[1][2];
    const double d0 = al[0][0] - m[l], d1 = al[1][1] - m[l], d2 = al[2][2] - m[l];
    p[l] = std::sqrt((d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * off) / 6.0);
    alone[l] = !(p[l] > 0.0);
  }
  double r[N];
  for (int l = 0; l < N; ++l) {
    const double(&al)[3][3] = a[l];
    const double pl = alone[l] ? 1.0 : p[l];  // any finite stand-in: the state is solved alone
    const double d0 = al[0][0] - m[l], d1 = al[1][1] - m[l], d2 = al[2][2] - m[l];
    const double b[3][3] = {{d0 / pl, al[0][1] / pl, al[0][2] / pl},
                            {al[0][1] / pl, d1 / pl, al[1][2] / pl},
                            {al[0][2] / pl, al[1][2] / pl, d2 / pl}};
    const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                       b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    r[l] = std::clamp(0.5 * det, -1.0, 1.0);
  }
  double phi[N];
  for (int l = 0; l < N; ++l) phi[l] = std::acos(r[l]) / 3.0;
  double c0[N], c1[N];
  for (int l = 0; l < N; ++l) c0[l] = std::cos(phi[l]);
  for (int l = 0; l < N; ++l) c1[l] = std::cos(phi[l] + 2.0 * M_PI / 3.0);
  for (int l = 0; l < N; ++l) {
    const double hi = m[l] + 2.0 * p[l] * c0[l], lo = m[l] + 2.0 * p[l] * c1[l];
    w[l][2] = hi;
    w[l][0] = lo;
    w[l][1] = 3.0 * m[l] - hi - lo;
    alone[l] = alone[l] || std::min(w[l][1] - w[l][0], w[l][2] - w[l][1]) < 1e-3 * p[l];
  }
  for (int l = 0; l < N; ++l) {
    double x[3] = {}, z[3] = {};
    if (alone[l] || !null_vector(a[l], w[l][0], x) || !null_vector(a[l], w[l][2], z)) {
      alone[l] = true;
      continue;
    }
    double* vl = v[l];
    for (int k = 0; k < 3; ++k) {
      vl[k] = x[k];
      vl[6 + k] = z[k];
    }
    vl[3] = z[1] * x[2] - z[2] * x[1];
    vl[4] = z[2] * x[0] - z[0] * x[2];
    vl[5] = z[0] * x[1] - z[1] * x[0];
  }
  for (int l = 0; l < N; ++l)
    if (alone[l]) principal<false>(eps[l], w[l], v[l]);
}

template <int N>
void stresses_lanes(const CmpgmRec& set, int ls, const float* stiff, const double (*eps)[6], double (*sig)[6]) {
  double w[N][3], v[N][9];
  principal_lanes<N>(eps, w, v);
  t_eigen += N;
  // The principal stresses as layer_pstr gives them: only the stress word of the law, which
  // neither the water pressure nor the crack spacing enters.
  double s[N][3];
  for (int l = 0; l < N; ++l)
    for (int k = 0; k < 3; ++k) {
      const auto ek = static_cast<float>(w[l][k]);
      const double ei = w[l][(k + 1) % 3], ej = w[l][(k + 2) % 3];
      float lateral = 0.0f;
      if (ek > 0.0f) {
      } else if (ei > 0.0 && ej > 0.0) {
        lateral = static_cast<float>(std::sqrt(ei * ei + ej * ej));
      } else if (ei > 0.0) {
        lateral = static_cast<float>(ei);
      } else if (ej > 0.0) {
        lateral = static_cast<float>(ej);
      }
      s[l][k] = cmpgm_soft_stress(set, ls, ek, lateral, stiff[l]);
    }
  // Section stresses = columns 1 to 3 of the transformation of trans6 times the principal
  // stresses, summed as there.
  static constexpr int kP[6] = {0, 1, 2, 0, 0, 1}, kQ[6] = {0, 1, 2, 1, 2, 2};
  for (int l = 0; l < N; ++l)
    for (int r = 0; r < 6; ++r) {
      const int p = kP[r], q = kQ[r];
      double x = 0.0;
      for (int c = 0; c < 3; ++c) x += v[l][3 * c + p] * v[l][3 * c + q] * s[l][c];
      sig[l][r] = x;
    }
}
}  // namespace

void layer_section_stress(const CmpgmRec& set, int ls, float stiff, const double eps[6], double sig[6]) {
  stresses_lanes<1>(set, ls, &stiff, reinterpret_cast<const double(*)[6]>(eps), reinterpret_cast<double(*)[6]>(sig));
}

void layer_section_stresses(const CmpgmRec& set, int ls, const float* stiff, int n, const double (*eps)[6],
                            double (*sig)[6]) {
  for (; n > 0; n -= 8, stiff += 8, eps += 8, sig += 8) {
    switch (std::min(n, 8)) {
      case 1: stresses_lanes<1>(set, ls, stiff, eps, sig); break;
      case 2: stresses_lanes<2>(set, ls, stiff, eps, sig); break;
      case 3: stresses_lanes<3>(set, ls, stiff, eps, sig); break;
      case 4: stresses_lanes<4>(set, ls, stiff, eps, sig); break;
      case 5: stresses_lanes<5>(set, ls, stiff, eps, sig); break;
      case 6: stresses_lanes<6>(set, ls, stiff, eps, sig); break;
      case 7: stresses_lanes<7>(set, ls, stiff, eps, sig); break;
      default: stresses_lanes<8>(set, ls, stiff, eps, sig); break;
    }
  }
}

void trans6(const double v[9], double o[36]) {
  // Column k of v is (x_k, y_k, z_k); row r of o is one section stress component.
  const double* x[3] = {v, v + 3, v + 6};
  auto set_row = [&](int r, int p, int q) {
    const double a1 = x[0][p], a2 = x[1][p], a3 = x[2][p];
    const double b1 = x[0][q], b2 = x[1][q], b3 = x[2][q];
    o[r + 0] = a1 * b1;
    o[r + 6] = a2 * b2;
    o[r + 12] = a3 * b3;
    o[r + 18] = a1 * b2 + a2 * b1;  // 2 x1 x2 on the diagonal rows
    o[r + 24] = a1 * b3 + a3 * b1;
    o[r + 30] = a2 * b3 + a3 * b2;
  };
  set_row(0, 0, 0);
  set_row(1, 1, 1);
  set_row(2, 2, 2);
  set_row(3, 0, 1);
  set_row(4, 0, 2);
  set_row(5, 1, 2);
}

void layer_pstr(const CmpgmRec& set, int ls, const ClayRec& layer, const double v[9],
                const double w[3], double sig[6], double sec[3], double cap[3], double soft[3]) {
  const double c1 = layer[ClayRec::kInvCrack], c2 = layer[ClayRec::kInvCrack + 1],
               c3 = layer[ClayRec::kInvCrack + 2];
  const auto water = static_cast<float>(layer[ClayRec::kWater]);
  const auto stiff = static_cast<float>(layer[ClayRec::kStiffening]);
  ConcreteResult r;
  for (int k = 0; k < 3; ++k) {
    const auto ek = static_cast<float>(w[k]);
    const double ei = w[(k + 1) % 3], ej = w[(k + 2) % 3];
    float lateral = 0.0f;
    float crack = 0.0f;
    if (ek > 0.0f) {
      const double* d = v + 3 * k;
      const double s = std::fabs(d[0]) * c1 + std::fabs(d[1]) * c2 + std::fabs(d[2]) * c3;
      crack = s > 0.0 ? static_cast<float>(1.0 / s) : 0.0f;
    } else if (ei > 0.0 && ej > 0.0) {
      lateral = static_cast<float>(std::sqrt(ei * ei + ej * ej));
    } else if (ei > 0.0) {
      lateral = static_cast<float>(ei);
    } else if (ej > 0.0) {
      lateral = static_cast<float>(ej);
    }
    cmpgm_soft(set, ls, water, ek, lateral, stiff, crack, r);
    sig[k] = r[0];
    sec[k] = ek != 0.0f ? static_cast<double>(r[0]) / static_cast<double>(ek) : r[2];
    cap[k] = ek > 0.0f ? r[4] : 0.0;
    soft[k] = ek > 0.0f ? 0.0 : r[3];
  }
  sig[3] = sig[4] = sig[5] = 0.0;
}

void LAYER_PSTR(int layer, const double w[3], double sig[6], double sec[3], double cap[3],
                double soft[3]) {
  const GmCase& c = GM_CASE();
  CMPGM_LOAD_CUR(c.concrete_set);
  layer_pstr(GM_SET_CUR(), c.ls, GM_LAYERS().clay[static_cast<std::size_t>(layer - 1)], GM_PDIR(), w,
             sig, sec, cap, soft);
}

}  // namespace ktr

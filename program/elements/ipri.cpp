// The prism's volume kernels: stiffness, acceleration load, integration-point strains and
// stresses, free-strain load.
#include "program/elements/ipri.h"

#include <algorithm>

#include "program/elements/ipri_geom.h"
#include "program/elements/ipri_tables.h"

namespace ktr {

namespace {

using ipri_detail::cartesian;
using ipri_detail::Iso;

constexpr std::array<double, 6> kWgt6 = {IPRI_WGT6, IPRI_WGT6, IPRI_WGT6,
                                         IPRI_WGT6, IPRI_WGT6, IPRI_WGT6};

// K = sum over the points of B^T D B det J w. For the node pair (j, m) the 3 x 3 block of
// the isotropic material is c a_i b_i + mu (a.b - a_i b_i) on its diagonal and
// lam a_i b_k + mu a_k b_i off it (a, b the Cartesian gradients of N_j and N_m): the
// product B_j^T D B_m without its zero terms. The blocks j <= m are formed and the others
// mirrored; with the same products on both sides K comes out exactly symmetric.
template <std::size_t P>
void stiffness(const IpriDer<P>& der, const std::array<double, P>& w, const double x[45],
               double e, double nu, double k[3600]) {
  const Iso d(e, nu);
  std::fill(k, k + 3600, 0.0);
  for (int p = 0; p < static_cast<int>(P); ++p) {
    double dn[3][15];
    const double s = cartesian(der, p, x, dn) * w[p];
    const double cw = d.c * s, lw = d.lam * s, mw = d.mu * s;
    for (int m = 0; m < 15; ++m) {
      const double bx = dn[0][m], by = dn[1][m], bz = dn[2][m];
      double* col0 = k + 60 * (3 * m);
      double* col1 = col0 + 60;
      double* col2 = col1 + 60;
      for (int j = 0; j <= m; ++j) {
        const double ax = dn[0][j], ay = dn[1][j], az = dn[2][j];
        const double xx = ax * bx, yy = ay * by, zz = az * bz;
        const double xy = ax * by, yx = ay * bx, xz = ax * bz, zx = az * bx, yz = ay * bz,
                     zy = az * by;
        const int r = 3 * j;
        col0[r] += cw * xx + mw * (yy + zz);
        col1[r + 1] += cw * yy + mw * (xx + zz);
        col2[r + 2] += cw * zz + mw * (xx + yy);
        col1[r] += lw * xy + mw * yx;
        col0[r + 1] += lw * yx + mw * xy;
        col2[r] += lw * xz + mw * zx;
        col0[r + 2] += lw * zx + mw * xz;
        col2[r + 1] += lw * yz + mw * zy;
        col1[r + 2] += lw * zy + mw * yz;
      }
    }
  }
  for (int c = 0; c < 45; ++c)
    for (int r = 3 * (c / 3 + 1); r < 45; ++r) k[r + 60 * c] = k[c + 60 * r];
}

// Strains at the points of a table; the stresses too when sig is given. Column p of a 6-row
// result holds point p.
template <std::size_t P>
void point_strains(const IpriDer<P>& der, const double x[45], const double u[45], double* eps,
                   double* sig, const Iso* d) {
  for (int p = 0; p < static_cast<int>(P); ++p) {
    double dn[3][15], ep[6];
    cartesian(der, p, x, dn);
    ipri_detail::strain(dn, u, ep);
    if (eps != nullptr) std::copy(ep, ep + 6, eps + 6 * p);
    if (sig != nullptr) d->stress(ep, sig + 6 * p);
  }
}

}  // namespace

void IPRI_STIF_ELA(std::string_view opt, const double x[45], double e, double nu, int& istat,
                   double k[3600]) {
  istat = 0;
  const std::string_view word = opt.substr(0, std::min<std::size_t>(opt.size(), 4));
  if (word == "REDU") {
    stiffness(IPRI_DER6, kWgt6, x, e, nu, k);
  } else if (word == "FULL") {
    stiffness(IPRI_DER12, IPRI_WGT12, x, e, nu, k);
  } else {
    std::fill(k, k + 3600, 0.0);
  }
}

void IPRI_STIF_OLD(const double x[45], double e, double nu, int& istat, double k[3600]) {
  istat = 0;
  stiffness(IPRI_DER6, kWgt6, x, e, nu, k);
}

// f = M a with M = sum over the points of det J/6 H^T H: at each point the body force is
// interpolated once and spread back over the nodes.
void IPRI_ACC_LOAD(const double x[45], const double a[45], double f[45]) {
  double out[45] = {};
  for (int p = 0; p < 6; ++p) {
    const double s = ipri_detail::detj(IPRI_DER6, p, x) * IPRI_WGT6;
    double g[3];
    ipri_interp6(p, a, g);
    for (int n = 0; n < 15; ++n) {
      const double sn = s * ipri_n6(p, n);
      out[3 * n] += sn * g[0];
      out[3 * n + 1] += sn * g[1];
      out[3 * n + 2] += sn * g[2];
    }
  }
  std::copy(out, out + 45, f);
}

void IPRI_STRE_GP(const double x[45], const double u[45], double e, double nu, double s[48]) {
  const Iso d(e, nu);
  std::fill(s, s + 48, 0.0);
  point_strains(IPRI_DER2, x, u, nullptr, s, &d);
}

void IPRI_STRE_VER(const double x[45], const double u[45], double e, double nu, double eps[48],
                   double sig[48]) {
  const Iso d(e, nu);
  std::fill(eps, eps + 48, 0.0);
  std::fill(sig, sig + 48, 0.0);
  point_strains(IPRI_DER6, x, u, eps, sig, &d);
}

void IPRI_STRA_GP(const double x[45], const double u[45], double eps[36]) {
  point_strains(IPRI_DER6, x, u, eps, nullptr, nullptr);
}

void IPRI_STRE_GP6(const double x[45], const double u[45], double e, double nu, double s[48]) {
  const Iso d(e, nu);
  std::fill(s, s + 48, 0.0);
  point_strains(IPRI_DER6, x, u, nullptr, s, &d);
}

void IPRI_EPS0_LOAD(const double x[45], const double v[45], double e, double nu, double f[60]) {
  const Iso d(e, nu);
  std::fill(f, f + 60, 0.0);
  for (int p = 0; p < 6; ++p) {
    double dn[3][15];
    const double w = cartesian(IPRI_DER6, p, x, dn) * IPRI_WGT6;
    double e0[3];
    ipri_interp6(p, v, e0);
    const double sx = d.c * e0[0] + d.lam * (e0[1] + e0[2]);
    const double sy = d.c * e0[1] + d.lam * (e0[0] + e0[2]);
    const double sz = d.c * e0[2] + d.lam * (e0[0] + e0[1]);
    for (int n = 0; n < 15; ++n) {
      f[3 * n] += w * dn[0][n] * sx;
      f[3 * n + 1] += w * dn[1][n] * sy;
      f[3 * n + 2] += w * dn[2][n] * sz;
    }
  }
}

void ipri_detj6(const double x[45], double det[6]) {
  for (int p = 0; p < 6; ++p) det[p] = ipri_detail::detj(IPRI_DER6, p, x);
}

}  // namespace ktr

// The per-point steps the prism kernels share: the Jacobian from a derivative table and the
// node coordinates, its determinant and inverse (INV3_D), the Cartesian derivatives of the 15
// shape functions and the isotropic elasticity constants. Internal to program/elements.
#pragma once

#include "program/elements/ipri_tables.h"
#include "program/run/dense_solvers.h"

namespace ktr::ipri_detail {

// J(i, k) = sum over n of dN_n/dr_i x X(k, n), column-major (J[i + 3k]).
template <std::size_t P>
inline void jacobian(const IpriDer<P>& der, int p, const double x[45], double j[9]) {
  for (int i = 0; i < 3; ++i) {
    const auto& d = der[i][p];
    double s0 = 0, s1 = 0, s2 = 0;
    for (int n = 0; n < 15; ++n) {
      s0 += d[n] * x[3 * n];
      s1 += d[n] * x[3 * n + 1];
      s2 += d[n] * x[3 * n + 2];
    }
    j[i] = s0;
    j[i + 3] = s1;
    j[i + 6] = s2;
  }
}

// det J at point p.
template <std::size_t P>
inline double detj(const IpriDer<P>& der, int p, const double x[45]) {
  double j[9], det;
  jacobian(der, p, x, j);
  INV3_D(j, det);
  return det;
}

// Cartesian derivatives dn[k][n] = dN_n/dx_k = sum over i of J^-1(k, i) dN_n/dr_i at point
// p; returns det J.
template <std::size_t P>
inline double cartesian(const IpriDer<P>& der, int p, const double x[45], double dn[3][15]) {
  double j[9], det;
  jacobian(der, p, x, j);
  INV3_D(j, det);
  const auto &d0 = der[0][p], &d1 = der[1][p], &d2 = der[2][p];
  for (int k = 0; k < 3; ++k) {
    const double a = j[k], b = j[k + 3], c = j[k + 6];
    for (int n = 0; n < 15; ++n) dn[k][n] = a * d0[n] + b * d1[n] + c * d2[n];
  }
  return det;
}

// Strain vector B u (xx, yy, zz, xy, xz, yz, engineering shears) from the Cartesian
// derivatives.
inline void strain(const double dn[3][15], const double u[45], double eps[6]) {
  double e[6] = {0, 0, 0, 0, 0, 0};
  for (int n = 0; n < 15; ++n) {
    const double ux = u[3 * n], uy = u[3 * n + 1], uz = u[3 * n + 2];
    const double nx = dn[0][n], ny = dn[1][n], nz = dn[2][n];
    e[0] += nx * ux;
    e[1] += ny * uy;
    e[2] += nz * uz;
    e[3] += ny * ux + nx * uy;
    e[4] += nz * ux + nx * uz;
    e[5] += nz * uy + ny * uz;
  }
  for (int c = 0; c < 6; ++c) eps[c] = e[c];
}

// The isotropic elasticity matrix in its factored form: c on the normal diagonal, lam off it
// (normal part), mu for the shears.
struct Iso {
  double c, lam, mu;
  Iso(double e, double nu) {
    const double f = 1.0 / ((1.0 - 2.0 * nu) * (1.0 + nu));
    const double r = 1.0 / (1.0 - nu);
    c = e * (1.0 - nu) * f;
    lam = nu * r * c;
    mu = (0.5 - nu) * r * c;
  }
  void stress(const double eps[6], double sig[6]) const {
    sig[0] = c * eps[0] + lam * (eps[1] + eps[2]);
    sig[1] = c * eps[1] + lam * (eps[0] + eps[2]);
    sig[2] = c * eps[2] + lam * (eps[0] + eps[1]);
    sig[3] = mu * eps[3];
    sig[4] = mu * eps[4];
    sig[5] = mu * eps[5];
  }
};

}  // namespace ktr::ipri_detail

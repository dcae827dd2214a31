// Prisms and references the prism tests share: node positions of the reference prism, a
// straight prism and a distorted one, shape functions written out node by node (independent
// of the program's tables), matrix helpers and LAPACK's eigenvalues for ranks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "program/run/dense_solvers.h"

namespace ipri_test {

using Vec45 = std::array<double, 45>;

// Natural coordinates (xi, eta, zeta) of the 15 nodes.
inline constexpr double kNat[15][3] = {
    {1, 0, -1},   {0.5, 0.5, -1}, {0, 1, -1}, {0, 0.5, -1}, {0, 0, -1},
    {0.5, 0, -1}, {1, 0, 0},      {0, 1, 0},  {0, 0, 0},    {1, 0, 1},
    {0.5, 0.5, 1}, {0, 1, 1},     {0, 0.5, 1}, {0, 0, 1},   {0.5, 0, 1}};

// The element whose nodes sit at their natural coordinates (volume 1, J = I).
inline Vec45 reference_prism() {
  Vec45 x{};
  for (int n = 0; n < 15; ++n)
    for (int c = 0; c < 3; ++c) x[3 * n + c] = kNat[n][c];
  return x;
}

// Nodes at f(xi, eta, zeta).
inline Vec45 mapped_prism(const std::function<std::array<double, 3>(double, double, double)>& f) {
  Vec45 x{};
  for (int n = 0; n < 15; ++n) {
    const auto p = f(kNat[n][0], kNat[n][1], kNat[n][2]);
    for (int c = 0; c < 3; ++c) x[3 * n + c] = p[c];
  }
  return x;
}

// Lower corners (1,0,0), (0,1,0), (0,0,0), height 1, mid nodes at the midpoints.
inline Vec45 straight_prism() {
  return mapped_prism([](double xi, double eta, double z) {
    return std::array<double, 3>{xi, eta, 0.5 * (z + 1)};
  });
}

// A curved, skewed prism with a regular Jacobian: every node moved by a smooth non-linear
// field, so mid-side nodes leave their edge midpoints.
inline Vec45 distorted_prism() {
  return mapped_prism([](double xi, double eta, double z) {
    return std::array<double, 3>{2.0 * xi + 0.3 * eta + 0.1 * z + 0.15 * xi * eta + 0.05 * z * z,
                                 1.5 * eta - 0.2 * xi + 0.1 * xi * z + 0.08 * eta * eta,
                                 1.2 * z + 0.2 * xi - 0.1 * eta + 0.06 * xi * z};
  });
}

// Node values of a displacement field f(x, y, z) at the element's nodes x.
inline Vec45 field(const Vec45& x,
                   const std::function<std::array<double, 3>(double, double, double)>& f) {
  Vec45 u{};
  for (int n = 0; n < 15; ++n) {
    const auto v = f(x[3 * n], x[3 * n + 1], x[3 * n + 2]);
    for (int c = 0; c < 3; ++c) u[3 * n + c] = v[c];
  }
  return u;
}

// Shape function of node n (0-based) at (xi, eta, zeta), written out per node.
inline double shape(int n, double xi, double eta, double z) {
  const double l1 = xi, l2 = eta, l3 = 1 - xi - eta;
  const double lo = 1 - z, up = 1 + z, mid = 1 - z * z;
  switch (n) {
    case 0: return 0.5 * l1 * (2 * l1 - 1) * lo - 0.5 * l1 * mid;
    case 1: return 2 * l1 * l2 * lo;
    case 2: return 0.5 * l2 * (2 * l2 - 1) * lo - 0.5 * l2 * mid;
    case 3: return 2 * l2 * l3 * lo;
    case 4: return 0.5 * l3 * (2 * l3 - 1) * lo - 0.5 * l3 * mid;
    case 5: return 2 * l3 * l1 * lo;
    case 6: return l1 * mid;
    case 7: return l2 * mid;
    case 8: return l3 * mid;
    case 9: return 0.5 * l1 * (2 * l1 - 1) * up - 0.5 * l1 * mid;
    case 10: return 2 * l1 * l2 * up;
    case 11: return 0.5 * l2 * (2 * l2 - 1) * up - 0.5 * l2 * mid;
    case 12: return 2 * l2 * l3 * up;
    case 13: return 0.5 * l3 * (2 * l3 - 1) * up - 0.5 * l3 * mid;
    default: return 2 * l3 * l1 * up;
  }
}

// dN_n/dr_d by central differences (accurate to about 1e-10 for these quadratics; exact up
// to rounding, as the third derivatives vanish).
inline double dshape(int n, int d, double xi, double eta, double z) {
  const double h = 1e-4;
  double p[3] = {xi, eta, z}, m[3] = {xi, eta, z};
  p[d] += h;
  m[d] -= h;
  return (shape(n, p[0], p[1], p[2]) - shape(n, m[0], m[1], m[2])) / (2 * h);
}

// The determinant of the Jacobian at a natural point from the fixture's own shape functions.
inline double detj_at(const Vec45& x, double xi, double eta, double z) {
  double j[3][3] = {};
  for (int n = 0; n < 15; ++n)
    for (int i = 0; i < 3; ++i) {
      const double dn = dshape(n, i, xi, eta, z);
      for (int k = 0; k < 3; ++k) j[i][k] += dn * x[3 * n + k];
    }
  return j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
         j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
         j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

// The leading 45 x 45 block of a 60 x 60 matrix times v.
inline Vec45 times(const std::vector<double>& k, const Vec45& v) {
  Vec45 r{};
  for (int c = 0; c < 45; ++c)
    for (int i = 0; i < 45; ++i) r[i] += k[i + 60 * c] * v[c];
  return r;
}

inline double max_abs(const Vec45& v) {
  double m = 0;
  for (double a : v) m = std::max(m, std::fabs(a));
  return m;
}

// Eigenvalues (ascending) of the leading 45 x 45 block, by LAPACK's dsyev.
inline std::vector<double> eigenvalues45(const std::vector<double>& k) {
  std::vector<double> a(45 * 45), w(45), work(45 * 64);
  for (int c = 0; c < 45; ++c)
    for (int i = 0; i < 45; ++i) a[i + 45 * c] = k[i + 60 * c];
  const int n = 45, lwork = static_cast<int>(work.size());
  int info = 0;
  ktr::dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  EXPECT_EQ(info, 0);
  return w;
}

// Number of eigenvalues below tol times the largest.
inline int zero_eigenvalues(const std::vector<double>& w, double tol = 1e-10) {
  const double top = std::fabs(w.back());
  return static_cast<int>(std::count_if(w.begin(), w.end(),
                                        [&](double v) { return std::fabs(v) < tol * top; }));
}

}  // namespace ipri_test

// Geometry and integration tables of the 15-node prism (IPRI): shape-function values and
// derivatives at the points of its three point sets, evaluated from the shape functions when
// the program is compiled. The kernels never evaluate a shape function at run time.
//
// Natural coordinates: xi = L1 and eta = L2 are area coordinates of the triangle (L3 =
// 1 - xi - eta), zeta runs from -1 (lower triangle, nodes 1-6) to +1 (upper triangle, nodes
// 10-15). Nodes, corner and mid-side alternating around each triangle:
//
//   node  1    2      3    4      5    6      7    8    9    10   11     12   13     14   15
//   at    L1=1 L1L2   L2=1 L2L3   L3=1 L3L1   L1=1 L2=1 L3=1 L1=1 L1L2   L2=1 L2L3   L3=1 L3L1
//   zeta  -1   -1     -1   -1     -1   -1     0    0    0    +1   +1     +1   +1     +1   +1
//
//   corners        N = 1/2 L (2L - 1)(1 + z0 zeta) - 1/2 L (1 - zeta^2)
//   triangle sides N = 2 La Lb (1 + z0 zeta)
//   mid-height     N = L (1 - zeta^2)
//
// The reference prism (x = xi, y = eta, z = zeta) has the volume 1 and the identity as
// Jacobian; corners 1, 3, 5 then run counterclockwise seen from the upper triangle.
//
// Point sets, each in its point order:
//   six-point rule    (2/3,1/6,1/6), (1/6,2/3,1/6), (1/6,1/6,2/3) at zeta = -1/sqrt(3), then
//                     the same at +1/sqrt(3); weight 1/6 each (option "REDU")
//   twelve-point rule (0.2,0.2,0.6), (0.6,0.2,0.2), (0.2,0.6,0.2), (1/3,1/3,1/3) at zeta =
//                     -sqrt(0.6), 0, +sqrt(0.6); weights IPRI_WGT12 (option "FULL")
//   centroid pair     (1/3,1/3,1/3) at zeta = -1/sqrt(3) and +1/sqrt(3) (Gauss-point stresses)
//
// Layouts (the memory order of the column-major arrays the kernels were specified with):
//   IPRI_DER6[d][p][n]   dN_n/dr_d at point p, d = 0 xi, 1 eta, 2 zeta: three 15 x 6 arrays
//   IPRI_DER12, IPRI_DER2 the same for the twelve-point rule and the centroid pair
//   IPRI_HT6[p][c][r]    H^T (45 x 3) at point p: column c holds N_n in row 3n + c
// The face load reads the same two six-point tables: its interpolation matrices (six 3 x 45
// matrices row by row) are IPRI_HT6 and its derivative tables (6 x 15, point by point) are
// IPRI_DER6, value for value and in the same memory order.
#pragma once

#include <array>
#include <cstddef>

namespace ktr {

template <std::size_t P>
using IpriDer = std::array<std::array<std::array<double, 15>, P>, 3>;
using IpriHt = std::array<std::array<std::array<double, 45>, 3>, 6>;

namespace ipri_detail {

inline constexpr double kG2 = 0.5773502691896258;   // 1/sqrt(3)
inline constexpr double kG3 = 0.7745966692414834;   // sqrt(0.6)

// Per node: kind (0 corner, 1 triangle side, 2 mid-height), area coordinates a and b (0-2:
// L1, L2, L3; b only for a side node) and z0.
struct NodeDef {
  int kind, a, b;
  double z0;
};
inline constexpr NodeDef kNodes[15] = {
    {0, 0, 0, -1}, {1, 0, 1, -1}, {0, 1, 0, -1}, {1, 1, 2, -1}, {0, 2, 0, -1},
    {1, 2, 0, -1}, {2, 0, 0, 0},  {2, 1, 0, 0},  {2, 2, 0, 0},  {0, 0, 0, 1},
    {1, 0, 1, 1},  {0, 1, 0, 1},  {1, 1, 2, 1},  {0, 2, 0, 1},  {1, 2, 0, 1}};
// dL_i/dxi and dL_i/deta with L3 = 1 - xi - eta.
inline constexpr double kDxi[3] = {1, 0, -1}, kDeta[3] = {0, 1, -1};

struct Point {
  double l1, l2, zeta;
};

// N and dN/d(xi, eta, zeta) of the 15 shape functions at p.
constexpr void eval(const Point& p, double n[15], double d[3][15]) {
  const double l[3] = {p.l1, p.l2, 1 - p.l1 - p.l2};
  const double z = p.zeta;
  for (int k = 0; k < 15; ++k) {
    const NodeDef& nd = kNodes[k];
    const double la = l[nd.a];
    double dna = 0, dnb = 0;  // derivatives by La and Lb (dnb only for a side node)
    switch (nd.kind) {
      case 0: {
        const double f = 1 + nd.z0 * z;
        n[k] = 0.5 * la * (2 * la - 1) * f - 0.5 * la * (1 - z * z);
        dna = 0.5 * (4 * la - 1) * f - 0.5 * (1 - z * z);
        d[2][k] = 0.5 * la * (2 * la - 1) * nd.z0 + la * z;
        break;
      }
      case 1: {
        const double lb = l[nd.b], f = 1 + nd.z0 * z;
        n[k] = 2 * la * lb * f;
        dna = 2 * lb * f;
        dnb = 2 * la * f;
        d[2][k] = 2 * la * lb * nd.z0;
        break;
      }
      default:
        n[k] = la * (1 - z * z);
        dna = 1 - z * z;
        d[2][k] = -2 * la * z;
        break;
    }
    d[0][k] = dna * kDxi[nd.a] + dnb * kDxi[nd.b];
    d[1][k] = dna * kDeta[nd.a] + dnb * kDeta[nd.b];
  }
}

template <std::size_t P>
constexpr IpriDer<P> derivatives(const Point (&pts)[P]) {
  IpriDer<P> t{};
  for (int p = 0; p < static_cast<int>(P); ++p) {
    double n[15]{}, d[3][15]{};
    eval(pts[p], n, d);
    for (int dir = 0; dir < 3; ++dir)
      for (int k = 0; k < 15; ++k) t[dir][p][k] = d[dir][k];
  }
  return t;
}

inline constexpr Point kRule6[6] = {{2.0 / 3, 1.0 / 6, -kG2}, {1.0 / 6, 2.0 / 3, -kG2},
                                    {1.0 / 6, 1.0 / 6, -kG2}, {2.0 / 3, 1.0 / 6, kG2},
                                    {1.0 / 6, 2.0 / 3, kG2},  {1.0 / 6, 1.0 / 6, kG2}};
inline constexpr Point kRule12[12] = {
    {0.2, 0.2, -kG3}, {0.6, 0.2, -kG3}, {0.2, 0.6, -kG3}, {1.0 / 3, 1.0 / 3, -kG3},
    {0.2, 0.2, 0},    {0.6, 0.2, 0},    {0.2, 0.6, 0},    {1.0 / 3, 1.0 / 3, 0},
    {0.2, 0.2, kG3},  {0.6, 0.2, kG3},  {0.2, 0.6, kG3},  {1.0 / 3, 1.0 / 3, kG3}};
inline constexpr Point kCentroids[2] = {{1.0 / 3, 1.0 / 3, -kG2}, {1.0 / 3, 1.0 / 3, kG2}};

constexpr IpriHt interpolation() {
  IpriHt t{};
  for (int p = 0; p < 6; ++p) {
    double n[15]{}, d[3][15]{};
    eval(kRule6[p], n, d);
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 15; ++k) t[p][c][3 * k + c] = n[k];
  }
  return t;
}

}  // namespace ipri_detail

inline constexpr double IPRI_WGT6 = 1.0 / 6.0;
inline constexpr std::array<double, 12> IPRI_WGT12 = {
    125.0 / 864, 125.0 / 864, 125.0 / 864, -5.0 / 32, 25.0 / 108, 25.0 / 108,
    25.0 / 108,  -1.0 / 4,    125.0 / 864, 125.0 / 864, 125.0 / 864, -5.0 / 32};

inline constexpr IpriDer<6> IPRI_DER6 = ipri_detail::derivatives(ipri_detail::kRule6);
inline constexpr IpriDer<12> IPRI_DER12 = ipri_detail::derivatives(ipri_detail::kRule12);
inline constexpr IpriDer<2> IPRI_DER2 = ipri_detail::derivatives(ipri_detail::kCentroids);
inline constexpr IpriHt IPRI_HT6 = ipri_detail::interpolation();

// N_n at point p of the six-point rule (n 0-based), read from IPRI_HT6.
constexpr double ipri_n6(int p, int n) { return IPRI_HT6[p][0][3 * n]; }

// H v: the element vector v (three values per node) interpolated to point p of the
// six-point rule.
inline void ipri_interp6(int p, const double v[45], double out[3]) {
  double a = 0, b = 0, c = 0;
  for (int n = 0; n < 15; ++n) {
    const double nv = ipri_n6(p, n);
    a += nv * v[3 * n];
    b += nv * v[3 * n + 1];
    c += nv * v[3 * n + 2];
  }
  out[0] = a;
  out[1] = b;
  out[2] = c;
}

}  // namespace ktr

// IHEX geometry: the node table, the shape functions and their derivatives, the Gauss-rule
// tables, the Jacobian, and the point on a line of Gauss points.
#include <cmath>

#include "platform/edit.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_tables.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr::ihex {

// Evaluates a 20-node hexahedron at a natural point (xi, eta, zeta) and carries the result to
// global axes. The three node arrays drive both the shape values and their derivatives; the
// derivatives feed the Jacobian, its inverse gives the global derivatives, and these give the
// strains. IHEX_SHAP_DER runs that chain in order. The Gauss rules are tabulated once, on first
// use, and IHEX_EDGE_PNT places a point on the line through two neighbouring points of the 2x2x2
// rule.
const double kNodeXi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
const double kNodeEta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
const double kNodeZeta[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

void shape_values(const double p[3], double n[20]) {
  for (int k = 0; k < 20; ++k) {
    const double a = p[0] * kNodeXi[k], b = p[1] * kNodeEta[k], c = p[2] * kNodeZeta[k];
    // A node has at most one zero coordinate. That zero marks a midside node and picks the axis of
    // its quadratic factor; corner nodes fall through to the last form. At its own corner a = b =
    // c = 1, so 0.125 * 8 * (3 - 2) = 1.
    if (kNodeXi[k] == 0.0)
      n[k] = 0.25 * (1.0 - p[0] * p[0]) * (1.0 + b) * (1.0 + c);
    else if (kNodeEta[k] == 0.0)
      n[k] = 0.25 * (1.0 + a) * (1.0 - p[1] * p[1]) * (1.0 + c);
    else if (kNodeZeta[k] == 0.0)
      n[k] = 0.25 * (1.0 + a) * (1.0 + b) * (1.0 - p[2] * p[2]);
    else
      n[k] = 0.125 * (1.0 + a) * (1.0 + b) * (1.0 + c) * (a + b + c - 2.0);
  }
}

// Must stay the exact derivative of shape_values, branch by branch: a change to one formula needs
// the same change in the other.
void shape_derivatives(const double p[3], double dxi[20], double deta[20], double dzeta[20]) {
  const double xi = p[0], eta = p[1], zeta = p[2];
  for (int k = 0; k < 20; ++k) {
    const double xk = kNodeXi[k], ek = kNodeEta[k], zk = kNodeZeta[k];
    const double a = 1.0 + xi * xk, b = 1.0 + eta * ek, c = 1.0 + zeta * zk;
    if (xk == 0.0) {
      dxi[k] = -0.5 * xi * b * c;
      deta[k] = 0.25 * (1.0 - xi * xi) * ek * c;
      dzeta[k] = 0.25 * (1.0 - xi * xi) * b * zk;
    } else if (ek == 0.0) {
      dxi[k] = 0.25 * xk * (1.0 - eta * eta) * c;
      deta[k] = -0.5 * eta * a * c;
      dzeta[k] = 0.25 * a * (1.0 - eta * eta) * zk;
    } else if (zk == 0.0) {
      dxi[k] = 0.25 * xk * b * (1.0 - zeta * zeta);
      deta[k] = 0.25 * a * ek * (1.0 - zeta * zeta);
      dzeta[k] = -0.5 * zeta * a * b;
    } else {
      const double s = xi * xk + eta * ek + zeta * zk;
      // Product rule on (1 + xi xk)(s - 2): the two terms add to xi xk + s - 1, with xk and the
      // other two factors outside.
      dxi[k] = 0.125 * xk * b * c * (xi * xk + s - 1.0);
      deta[k] = 0.125 * ek * a * c * (eta * ek + s - 1.0);
      dzeta[k] = 0.125 * zk * a * b * (zeta * zk + s - 1.0);
    }
  }
}

namespace {

constexpr double kA = 0.5773502691896257;   // 1/sqrt(3)
constexpr double kB = 0.7745966692414834;   // sqrt(0.6)

// Numbers the points with xi fastest, then eta, then zeta; the point numbers in kEdges depend on
// this order. The weights sum to 8, the volume of the natural cube, for both rules below.
RuleTable make_rule(int n1, const double* abscissa, const double* weight) {
  RuleTable t;
  t.points = n1 * n1 * n1;
  int g = 0;
  for (int k = 0; k < n1; ++k)
    for (int j = 0; j < n1; ++j)
      for (int i = 0; i < n1; ++i, ++g) {
        t.at[g] = {abscissa[i], abscissa[j], abscissa[k]};
        t.weight[g] = weight[i] * weight[j] * weight[k];
        // The natural derivatives do not depend on the element's shape, so they are stored with
        // the rule and serve every element.
        shape_derivatives(t.at[g].data(), t.d[g][0].data(), t.d[g][1].data(), t.d[g][2].data());
      }
  return t;
}

}  // namespace

const RuleTable& rule8() {
  static const double ab[2] = {-kA, kA}, w[2] = {1.0, 1.0};
  static const RuleTable t = make_rule(2, ab, w);
  return t;
}

const RuleTable& rule27() {
  static const double ab[3] = {-kB, 0.0, kB}, w[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  static const RuleTable t = make_rule(3, ab, w);
  return t;
}

// Indexed [Gauss point][node], both from 0, with the points in the order of rule8.
const std::array<std::array<double, 20>, 8>& n8() {
  static const auto t = [] {
    std::array<std::array<double, 20>, 8> v{};
    for (int g = 0; g < 8; ++g) shape_values(rule8().at[g].data(), v[g].data());
    return v;
  }();
  return t;
}

// Sums J with aji[a + 3 b] = d x_b / d xi_a, then inverts it in place, so that on return aji[b + 3
// a] = d xi_a / d x_b. The determinant is that of J and goes back to the caller untested.
double jacobian_inverse(const double x[60], const double dxi[20], const double deta[20],
                        const double dzeta[20], double aji[9]) {
  for (int v = 0; v < 9; ++v) aji[v] = 0.0;
  for (int k = 0; k < 20; ++k) {
    const double* xk = x + 3 * k;
    for (int b = 0; b < 3; ++b) {
      aji[0 + 3 * b] += dxi[k] * xk[b];
      aji[1 + 3 * b] += deta[k] * xk[b];
      aji[2 + 3 * b] += dzeta[k] * xk[b];
    }
  }
  double det = 0.0;
  INV3_D(aji, det);
  return det;
}

// Chain rule with the inverse from jacobian_inverse; g holds the x, y, z derivatives of node k at
// 3k, 3k + 1, 3k + 2, the layout strains expects.
void global_derivatives(const double aji[9], const double dxi[20], const double deta[20],
                        const double dzeta[20], double g[60]) {
  for (int k = 0; k < 20; ++k)
    for (int b = 0; b < 3; ++b)
      g[3 * k + b] = aji[b] * dxi[k] + aji[b + 3] * deta[k] + aji[b + 6] * dzeta[k];
}

// Order xx, yy, zz, xy, xz, yz. The shears are engineering shears, the sum of both cross
// derivatives, so material matrices and direction weights carry no factor 2 for them.
void strains(const double g[60], const double u[60], double eps[6]) {
  for (int c = 0; c < 6; ++c) eps[c] = 0.0;
  for (int k = 0; k < 20; ++k) {
    const double nx = g[3 * k], ny = g[3 * k + 1], nz = g[3 * k + 2];
    const double ux = u[3 * k], uy = u[3 * k + 1], uz = u[3 * k + 2];
    eps[0] += nx * ux;
    eps[1] += ny * uy;
    eps[2] += nz * uz;
    eps[3] += ny * ux + nx * uy;
    eps[4] += nz * ux + nx * uz;
    eps[5] += nz * uy + ny * uz;
  }
}

[[noreturn]] void det_stop(std::string_view head, double det) {
  auto& mb = mess_buf();
  mb.set(2, head);
  mb.set(3, (plat::Line() << plat::A("         determinant inverse Jacobi matrix:  ")
                          << plat::E(12, 3, det)).str());
  mb.set(4, "         please contact program responsible  ");
  ERROR_STOP(4);
}

}  // namespace ktr::ihex

namespace ktr {

void IHEX_SHAP_DER(const double x[60], const double u[60], const double p[3], double eps[6],
                   double dxi[20], double deta[20], double dzeta[20], double& detj,
                   double aji[9]) {
  ihex::shape_derivatives(p, dxi, deta, dzeta);
  detj = ihex::jacobian_inverse(x, dxi, deta, dzeta, aji);
  double g[60];
  ihex::global_derivatives(aji, dxi, deta, dzeta, g);
  ihex::strains(g, u, eps);
}

namespace {

// The edges of the cube of 2x2x2 Gauss points: the two points, the coordinate that varies
// along the edge (0 xi, 1 eta, 2 zeta) and the signs of the other coordinates.
struct Edge {
  int i, j, varies;
  double sign[3];
};
// Each row has i < j, which is why both lookups sort their two numbers first. Point 1 + a + 2b +
// 4c has signs a, b, c in xi, eta, zeta: point 6 is (+, -, +).
constexpr Edge kEdges[12] = {
    {1, 2, 0, {0, -1, -1}}, {1, 3, 1, {-1, 0, -1}}, {1, 5, 2, {-1, -1, 0}},
    {2, 4, 1, {1, 0, -1}},  {2, 6, 2, {1, -1, 0}},  {3, 4, 0, {0, 1, -1}},
    {3, 7, 2, {-1, 1, 0}},  {4, 8, 2, {1, 1, 0}},   {5, 6, 0, {0, -1, 1}},
    {5, 7, 1, {-1, 0, 1}},  {6, 8, 1, {1, 0, 1}},   {7, 8, 0, {0, 1, 1}}};

}  // namespace

// True in either order of i and j. A diagonal such as 1 and 4, or a point paired with itself, is
// not an edge.
bool ihex::gauss_edge(int i, int j) {
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  for (const Edge& e : kEdges)
    if (e.i == lo && e.j == hi) return true;
  return false;
}

// The weights belong to i and j as passed, not as sorted, so swapping both pairs gives the same
// point. Weights outside 0 to 1 extrapolate beyond the Gauss points. If the pair is not an edge, p
// stays at the element centre.
void IHEX_EDGE_PNT(int i, int j, float wi, float wj, double p[3]) {
  p[0] = p[1] = p[2] = 0.0;
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  for (const Edge& e : kEdges) {
    if (e.i != lo || e.j != hi) continue;
    const auto& gp = ihex::rule8().at;
    for (int c = 0; c < 3; ++c)
      p[c] = c == e.varies ? double(wi) * gp[i - 1][c] + double(wj) * gp[j - 1][c]
                           : e.sign[c] * 0.5773502691896257;
    return;
  }
}

}  // namespace ktr

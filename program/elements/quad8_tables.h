// Constant tables of the 8-node serendipity quadrilateral, read by every routine that
// integrates over an 8-node face or shell (the prism's quadrilateral faces, the layered
// shell). Double precision, one row of eight values per evaluation point, columns in node
// order:
//
//   node   1        2       3       4      5      6      7       8
//   (xi,eta) (-1,-1) (0,-1) (1,-1) (1,0) (1,1) (0,1) (-1,1) (-1,0)
//
// corners and mid-side nodes alternating around the face. The 2 x 2 Gauss points are
// (-g,-g), (+g,-g), (-g,+g), (+g,+g) with g = 1/sqrt(3), weight 1 each. The tables are
// evaluated from the shape functions when the program is compiled:
//   corner       N = 1/4 (1 + xi xk)(1 + eta ek)(xi xk + eta ek - 1)
//   mid-side xk=0  N = 1/2 (1 - xi^2)(1 + eta ek)
//   mid-side ek=0  N = 1/2 (1 + xi xk)(1 - eta^2)
#pragma once

#include <array>

namespace ktr {

struct Quad8Tables {
  using Row = std::array<double, 8>;
  std::array<Row, 4> n_gp{}, dxi_gp{}, deta_gp{};  // at the four Gauss points
  Row n_c{}, dxi_c{}, deta_c{};                    // at the centre (0, 0)
  std::array<Row, 8> dxi_node{}, deta_node{};      // at the eight nodes, row = node
};

namespace quad8_detail {

inline constexpr double kG = 0.5773502691896258;  // 1/sqrt(3)
inline constexpr double kXi[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
inline constexpr double kEta[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// N, dN/dxi and dN/deta of the eight shape functions at (xi, eta).
constexpr void eval(double xi, double eta, Quad8Tables::Row& n, Quad8Tables::Row& dxi,
                    Quad8Tables::Row& deta) {
  for (int k = 0; k < 8; ++k) {
    const double xk = kXi[k], ek = kEta[k];
    if (xk != 0 && ek != 0) {
      const double a = 1 + xi * xk, b = 1 + eta * ek, c = xi * xk + eta * ek - 1;
      n[k] = 0.25 * a * b * c;
      dxi[k] = 0.25 * xk * b * (c + a);
      deta[k] = 0.25 * ek * a * (c + b);
    } else if (xk == 0) {
      n[k] = 0.5 * (1 - xi * xi) * (1 + eta * ek);
      dxi[k] = -xi * (1 + eta * ek);
      deta[k] = 0.5 * (1 - xi * xi) * ek;
    } else {
      n[k] = 0.5 * (1 + xi * xk) * (1 - eta * eta);
      dxi[k] = 0.5 * xk * (1 - eta * eta);
      deta[k] = -eta * (1 + xi * xk);
    }
  }
}

constexpr Quad8Tables build() {
  Quad8Tables t;
  constexpr double gx[4] = {-kG, kG, -kG, kG}, gy[4] = {-kG, -kG, kG, kG};
  for (int p = 0; p < 4; ++p) eval(gx[p], gy[p], t.n_gp[p], t.dxi_gp[p], t.deta_gp[p]);
  eval(0, 0, t.n_c, t.dxi_c, t.deta_c);
  for (int k = 0; k < 8; ++k) {
    Quad8Tables::Row n{};
    eval(kXi[k], kEta[k], n, t.dxi_node[k], t.deta_node[k]);
  }
  return t;
}

}  // namespace quad8_detail

inline constexpr Quad8Tables QUAD8_TABLES = quad8_detail::build();

}  // namespace ktr

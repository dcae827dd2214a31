// The frame's Gauss lines against the point-by-point formulas of IHEX_SHAP_DER: the line tables
// on every edge of the 2x2x2 cube, and det J, strains and element vectors of a distorted
// element at points of each line, also where a kernel uses more fields and vectors than a line
// keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "program/elements/ihex.h"
#include "program/elements/ihex_frame.h"
#include "program/elements/ihex_tables.h"

namespace {

using namespace ktr;

// A brick 1.2 x 0.9 x 0.6 away from the origin, its nodes moved off their places.
void distorted_element(double x[60]) {
  for (int k = 0; k < 20; ++k) {
    const double a = ihex::kNodeXi[k], b = ihex::kNodeEta[k], c = ihex::kNodeZeta[k];
    x[3 * k] = 7.0 + 0.6 * a + 0.05 * b * c + 0.02 * std::sin(3.0 * k);
    x[3 * k + 1] = -4.0 + 0.45 * b + 0.04 * a + 0.02 * std::cos(5.0 * k);
    x[3 * k + 2] = 2.0 + 0.3 * c + 0.03 * a * b + 0.01 * std::sin(7.0 * k);
  }
}

void field(int seed, double u[60]) {
  for (int i = 0; i < 60; ++i) u[i] = 1.0e-3 * std::sin(0.7 * i + seed) + 2.0e-4 * seed;
}

// The edges of the cube: pairs of Gauss points, either order.
std::vector<std::pair<int, int>> edges() {
  std::vector<std::pair<int, int>> out;
  for (int a = 1; a <= 8; ++a)
    for (int b = 1; b <= 8; ++b)
      if (a != b && ihex::gauss_edge(a, b)) out.push_back({a, b});
  return out;
}

TEST(IhexFrame, LineTablesGiveTheShapeDerivativesOnEveryEdge) {
  const auto all = edges();
  ASSERT_EQ(all.size(), 24u);
  for (auto [a, b] : all) {
    const ihex::LineTable& lt = ihex::line_table(a, b);
    for (float w : {-0.4f, 0.0f, 0.25f, 0.5f, 0.9f, 1.3f}) {
      double p[3];
      IHEX_EDGE_PNT(a, b, 1.0f - w, w, p);
      double d[3][20];
      ihex::shape_derivatives(p, d[0], d[1], d[2]);
      const double t = p[lt.axis];
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 20; ++k) {
          const double v = lt.d[0][c][k] + t * lt.d[1][c][k] + t * t * lt.d[2][c][k];
          EXPECT_NEAR(v, d[c][k], 1e-14) << a << "-" << b << " w " << w << " c " << c << " k " << k;
        }
    }
  }
}

// Each point of a line: det J and the strains of four fields (one more than a line keeps) as
// IHEX_SHAP_DER gives them at the same natural point, and the element vectors of three sets of
// stresses (one more than a line keeps) equal to the sums of w B^T sig over the points, the
// vectors held node by node and by components.
TEST(IhexFrame, LinePointsAgreeWithThePointwiseFormulas) {
  const ihex::Kernel k("IHEX_TEST");
  ihex::ElementData d;
  d.iel = 1;
  distorted_element(d.x);
  double u[4][60];
  for (int f = 0; f < 4; ++f) field(f, u[f]);
  for (bool by_components : {false, true}) {
    for (auto [a, b] : edges()) {
      ihex::Crossing c;
      c.a = a;
      c.b = b;
      c.z1 = -0.3f;
      c.z2 = 0.2f;
      c.zm = (c.z1 + c.z2) / 2.0f;
      c.h = c.z2 - c.z1;
      ihex::GaussLine line(k, d, c, by_components);
      double f[3][60] = {}, want[3][60] = {};
      for (float z : {-0.3f, -0.17f, -0.05f, 0.0f, 0.11f, 0.2f}) {
        ihex::Point pt;
        line.point(z, pt);
        double p[3];
        ihex::place(c, z, p);
        for (int q = 0; q < 4; ++q) {
          double ref[6], dxi[20], deta[20], dzeta[20], detj, aji[9];
          IHEX_SHAP_DER(d.x, u[q], p, ref, dxi, deta, dzeta, detj, aji);
          EXPECT_NEAR(pt.detj, detj, 1e-13 * detj) << a << "-" << b << " z " << z;
          double eps[6];
          ihex::strain_at(pt, u[q], eps);
          for (int r = 0; r < 6; ++r)
            EXPECT_NEAR(eps[r], ref[r], 1e-11 * 1.0e-3) << a << "-" << b << " z " << z << " field " << q << " r " << r;
          if (q == 3) continue;
          // Stresses of set q and the direct sum with the global derivatives at the point.
          const double sig[6] = {100.0 + q, -30.0, 12.0 * q, 7.0, -4.0 + q, 2.5};
          const double w = 0.37 + 0.1 * z;
          ihex::add_element_vector(pt, sig, w, f[q]);
          for (int n = 0; n < 20; ++n) {
            double g[3];
            for (int bb = 0; bb < 3; ++bb) g[bb] = aji[bb] * dxi[n] + aji[bb + 3] * deta[n] + aji[bb + 6] * dzeta[n];
            want[q][3 * n] += w * (g[0] * sig[0] + g[1] * sig[3] + g[2] * sig[4]);
            want[q][3 * n + 1] += w * (g[1] * sig[1] + g[0] * sig[3] + g[2] * sig[5]);
            want[q][3 * n + 2] += w * (g[2] * sig[2] + g[0] * sig[4] + g[1] * sig[5]);
          }
        }
      }
      line.flush();
      for (int q = 0; q < 3; ++q)
        for (int n = 0; n < 20; ++n)
          for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(f[q][by_components ? 20 * r + n : 3 * n + r], want[q][3 * n + r], 1e-12 * 200.0)
                << a << "-" << b << " set " << q << " node " << n << " component " << r << " by components " << by_components;
    }
  }
}

}  // namespace

// The layered 8-node shell's file-free kernels: the nodal axes (SCQS_NODE_AXES), the point
// kernels SCQS_GPL4 and SCQS_GPL1 and the packing of a section stiffness into three layer
// matrices, each against values worked out here.
#include <cmath>
#include <limits>
#include <random>

#include "tests/program/analysis/scqs_fixture.h"

namespace scqs_test {
namespace {

using ktr::SCQS_AXES;

void expect_vec(const std::array<double, 3>& v, const Vec3& want, double tol, const std::string& what) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(v[c], want[c], tol) << what << " component " << c;
}

TEST(ScqsNodeAxes, PlaneAndWallElements) {
  const double s_above = 0.0011, s_below = 0.0009;
  auto tilted = [](double s) {
    // Normal n = (sqrt(1 - s^2), s, 0): tangents t1 = z and t2 = n x z.
    const double nx = std::sqrt(1 - s * s);
    return mapped([=](double a, double b) { return Vec3{b * s, -b * nx, a}; }, 0.2);
  };
  struct Case {
    std::string name;
    Element e;
    Vec3 v1, v2, v3;
  };
  const double na = std::sqrt(1 - s_above * s_above), nb = std::sqrt(1 - s_below * s_below);
  const std::vector<Case> cases = {
      {"counter-clockwise from +z", rectangle(2.0, 1.5, 0.2), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"clockwise", mapped([](double a, double b) { return Vec3{a, -b, 0}; }, 0.2), {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
      // Normal along x: the reference is y, V2 = V3 x y = z, V1 = V2 x V3 = y.
      {"wall in the y-z plane", mapped([](double a, double b) { return Vec3{0, a, b}; }, 0.2), {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      // sqrt(ny^2 + nz^2) just above 0.001: still the x axis, V2 = unit(n x x) = -z.
      {"normal 0.0011 off x", tilted(s_above), {s_above, -na, 0}, {0, 0, -1}, {na, s_above, 0}},
      {"normal 0.0009 off x", tilted(s_below), {-s_below, nb, 0}, {0, 0, 1}, {nb, s_below, 0}},
  };
  ktr::SCQS_NODE_AXES(cases[0].e.coor);
  for (const Case& c : cases) {
    ktr::SCQS_NODE_AXES(c.e.coor);
    for (std::size_t k = 0; k < 8; ++k) {
      expect_vec(SCQS_AXES().V1[k], c.v1, 2e-6, c.name + " V1 node " + std::to_string(k + 1));
      expect_vec(SCQS_AXES().V2[k], c.v2, 2e-6, c.name + " V2 node " + std::to_string(k + 1));
      expect_vec(SCQS_AXES().V3[k], c.v3, 2e-6, c.name + " V3 node " + std::to_string(k + 1));
    }
  }
}

TEST(ScqsNodeAxes, CylindricalElementHasTheNormalsOfItsNodes) {
  // A quarter of a 15-degree panel of the cylinder x^2 + y^2 = 4 about z: xi runs round it.
  const double r = 2.0, half = 15.0 * M_PI / 180.0;
  const Element e = mapped([=](double a, double b) { return Vec3{r * std::cos(a * half), r * std::sin(a * half), b}; }, 0.2);
  ktr::SCQS_NODE_AXES(e.coor);
  for (std::size_t k = 0; k < 8; ++k) {
    const double phi = ktr::quad8_detail::kXi[k] * half;
    const Vec3 radial{std::cos(phi), std::sin(phi), 0.0};
    // The outward radial direction (numbered counter-clockwise seen from outside), exactly at the
    // mid-side nodes of the arcs, to the quadratic's slope error at the corners.
    const double tol = ktr::quad8_detail::kXi[k] == 0 ? 1e-6 : 5e-3;
    expect_vec(SCQS_AXES().V3[k], radial, tol, "V3 node " + std::to_string(k + 1));
  }
  // Not one element normal: the corners at the two edges differ by about 30 degrees.
  const auto& v = SCQS_AXES().V3;
  EXPECT_GT(std::acos(v[0][0] * v[2][0] + v[0][1] * v[2][1]), 0.5);
}

TEST(ScqsNodeAxes, CollinearNodesGiveZeroVectorsWithoutAMessage) {
  const Element e = mapped([](double a, double b) { return Vec3{a + 2 * b, 0, 0}; }, 0.2);
  ktr::SCQS_NODE_AXES(e.coor);
  for (std::size_t k = 0; k < 8; ++k) {
    expect_vec(SCQS_AXES().V1[k], {0, 0, 0}, 0, "V1");
    expect_vec(SCQS_AXES().V2[k], {0, 0, 0}, 0, "V2");
    expect_vec(SCQS_AXES().V3[k], {0, 0, 0}, 0, "V3");
  }
}

// dN_k/dxi and dN_k/deta of the serendipity functions at (xi, eta), written out.
std::array<double, 2> shape_derivatives(int k, double xi, double eta) {
  const double xk = ktr::quad8_detail::kXi[k], ek = ktr::quad8_detail::kEta[k];
  if (xk != 0 && ek != 0)
    return {0.25 * xk * (1 + eta * ek) * (2 * xi * xk + eta * ek), 0.25 * ek * (1 + xi * xk) * (xi * xk + 2 * eta * ek)};
  if (xk == 0) return {-xi * (1 + eta * ek), 0.5 * ek * (1 - xi * xi)};
  return {0.5 * xk * (1 - eta * eta), -eta * (1 + xi * xk)};
}

// The square of side 2 at the natural positions, the point axes x, y, z and P = I.
void unit_point() {
  ktr::SCQS_NODE_AXES(rectangle(2.0, 2.0, 0.3, -1.0, -1.0).coor);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      ktr::SCQS_PAXES()[i][j] = i == j ? 1.0 : 0.0;
      ktr::SCQS_PDERIV()[i][j] = i == j ? 1.0 : 0.0;
    }
}

TEST(ScqsPointKernels, TheSquareGivesTheShapeFunctionDerivatives) {
  unit_point();
  const double g = 1.0 / std::sqrt(3.0);
  const double gx[4] = {-g, g, -g, g}, gy[4] = {-g, -g, g, g};
  float thck[8];
  for (float& t : thck) t = 0.3f;
  for (int p = 1; p <= 4; ++p) {
    const double s[3] = {1, 0, 0};
    double out[48];
    std::fill(std::begin(out), std::end(out), std::numeric_limits<double>::quiet_NaN());
    ktr::SCQS_GPL4(p, 0.0, thck, s, out);
    for (int k = 0; k < 8; ++k) {
      const auto d = shape_derivatives(k, gx[p - 1], gy[p - 1]);
      EXPECT_NEAR(out[6 * k], d[0], 1e-12) << "point " << p << " node " << k + 1;
      for (int c = 1; c < 6; ++c) EXPECT_EQ(out[6 * k + c], 0.0) << "point " << p << " node " << k + 1 << " value " << c;
    }
    // A shear gives (dN/deta, dN/dxi, 0).
    const double t[3] = {0, 0, 1};
    ktr::SCQS_GPL4(p, 0.0, thck, t, out);
    for (int k = 0; k < 8; ++k) {
      const auto d = shape_derivatives(k, gx[p - 1], gy[p - 1]);
      EXPECT_NEAR(out[6 * k], d[1], 1e-12);
      EXPECT_NEAR(out[6 * k + 1], d[0], 1e-12);
    }
  }
}

TEST(ScqsPointKernels, MomentsForceSumsAndTheCentre) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // A skewed, warped element and an arbitrary point frame: the nodal triads are orthonormal, so
  // each moment is (t_k / 2) zeta (V3_k x G_k), and the forces of a point sum to zero.
  const Element e = mapped([](double a, double b) { return Vec3{1.2 * a + 0.2 * b, 0.9 * b + 0.1 * a * b, 0.1 * a * a}; }, 0.0);
  float thck[8] = {0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.3f, 0.2f, 0.22f};
  ktr::SCQS_NODE_AXES(e.coor);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      ktr::SCQS_PAXES()[i][j] = u(rng);
      ktr::SCQS_PDERIV()[i][j] = u(rng);
    }
  for (int p = 0; p <= 4; ++p) {
    const double s[3] = {u(rng), u(rng), u(rng)}, zeta = 0.61;
    double out[48];
    std::fill(std::begin(out), std::end(out), std::numeric_limits<double>::quiet_NaN());
    if (p == 0) ktr::SCQS_GPL1(zeta, thck, s, out);
    else ktr::SCQS_GPL4(p, zeta, thck, s, out);
    double sum[3] = {};
    for (std::size_t k = 0; k < 8; ++k) {
      const double* g = out + 6 * k;
      const auto& v3 = SCQS_AXES().V3[k];
      const double h = zeta * thck[k] / 2;
      const double m[3] = {h * (v3[1] * g[2] - v3[2] * g[1]), h * (v3[2] * g[0] - v3[0] * g[2]), h * (v3[0] * g[1] - v3[1] * g[0])};
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(g[3 + c], m[c], 1e-12) << "point " << p << " node " << k + 1;
        sum[c] += g[c];
      }
      if (p == 0 && k % 2 == 0) {
        for (int c = 0; c < 6; ++c) EXPECT_EQ(g[c], 0.0) << "corner " << k + 1;
      }
    }
    for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-12) << "point " << p;
  }
  // zeta = 0: no moments.
  const double s[3] = {1, 2, 3};
  double out[48];
  ktr::SCQS_GPL4(2, 0.0, thck, s, out);
  for (int k = 0; k < 8; ++k)
    for (int c = 3; c < 6; ++c) EXPECT_EQ(out[6 * k + c], 0.0);
}

TEST(ScqsLayerMatrices, PackingIdentitiesOfARandomStiffness) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1.0e6, 1.0e6);
  double k[36];
  for (int r = 0; r < 6; ++r)
    for (int c = r; c < 6; ++c) k[r + 6 * c] = k[c + 6 * r] = u(rng);
  const double h = 0.37;
  double l[18], m[18];
  ktr::scqs_layer_matrices(k, h, 1.0, l);
  ktr::scqs_layer_matrices(k, h, -1.0, m);
  const int pos[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (int p = 0; p < 6; ++p) {
    const int r = pos[p][0], c = pos[p][1];
    const double a = k[r + 6 * c], b = k[c + 6 * (r + 3)], d = k[(r + 3) + 6 * (c + 3)];
    const double l1 = l[p], l2 = l[6 + p], l3 = l[12 + p];
    const double tol = 1e-9 * 1.0e6 / (h * h * h);
    EXPECT_NEAR(h / 3 * (l1 + l2 + l3), a, tol * h) << p;
    EXPECT_NEAR(-h * h / 9 * (l3 - l1), b, tol * h * h) << p;
    EXPECT_NEAR(13 * h * h * h / 324 * (l1 + l3) + h * h * h / 324 * l2, d, tol * h * h * h) << p;
    // A negative orientation value exchanges the outer layers.
    EXPECT_EQ(m[p], l[12 + p]);
    EXPECT_EQ(m[12 + p], l[p]);
    EXPECT_EQ(m[6 + p], l[6 + p]);
  }
}

}  // namespace
}  // namespace scqs_test

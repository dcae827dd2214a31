// HEX8_GEOM and IHEX_N8 against the shape functions written out here and hand values.
#include <cmath>

#include "ihex_fixture.h"
#include "program/elements/ihex_hex8_geom.h"

using namespace ihex_test;

namespace {

constexpr double kIhexHex8GeomA = 0.5773502691896258;

// The serendipity shape function of node k at (p, q, r), written out from its definition.
double serendipity_shape(int k, double p, double q, double r) {
  const double a = kXi[k], b = kEta[k], c = kZeta[k];
  if (a != 0 && b != 0 && c != 0) return (1 + p * a) * (1 + q * b) * (1 + r * c) * (p * a + q * b + r * c - 2) / 8;
  if (a == 0) return (1 - p * p) * (1 + q * b) * (1 + r * c) / 4;
  if (b == 0) return (1 + p * a) * (1 - q * q) * (1 + r * c) / 4;
  return (1 + p * a) * (1 + q * b) * (1 - r * r) / 4;
}

std::array<float, 60> single(const Coords& x) {
  std::array<float, 60> s{};
  for (int i = 0; i < 60; ++i) s[static_cast<size_t>(i)] = float(x[static_cast<size_t>(i)]);
  return s;
}

std::array<float, 24> geom(const Coords& x) {
  std::array<float, 24> g{};
  g.fill(-99.0f);
  const auto s = single(x);
  ktr::HEX8_GEOM(s.data(), g.data());
  return g;
}

}  // namespace

TEST(Hex8Geom, ShapeTableAtTheGaussPoints) {
  const auto& n = ktr::IHEX_N8();
  for (int p = 0; p < 8; ++p) {
    const double g[3] = {(p & 1) ? kIhexHex8GeomA : -kIhexHex8GeomA, (p & 2) ? kIhexHex8GeomA : -kIhexHex8GeomA, (p & 4) ? kIhexHex8GeomA : -kIhexHex8GeomA};
    double sum = 0.0;
    for (int k = 0; k < 20; ++k) {
      EXPECT_NEAR(n[static_cast<size_t>(k + 20 * p)], serendipity_shape(k, g[0], g[1], g[2]), 1e-15) << k << " " << p;
      sum += n[static_cast<size_t>(k + 20 * p)];
    }
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
  // The seven values of point 1.
  struct Case {
    std::vector<int> nodes;
    double value;
  } cases[] = {{{1}, -0.131445855765802},          {{3, 7, 13}, -0.187001411321358},
               {{5, 15, 19}, -0.0907763664564201}, {{17}, -0.0352208109008645},
               {{2, 8, 9}, 0.414672311952098},     {{4, 6, 10, 12, 14, 20}, 1.0 / 9.0},
               {{11, 16, 18}, 0.029772132492347}};
  for (const Case& c : cases)
    for (int k : c.nodes) EXPECT_NEAR(n[static_cast<size_t>(k - 1)], c.value, 1e-14) << k;
}

TEST(Hex8Geom, CubeAffineImageAndMovedNodes) {
  // The unit cube: every coordinate is 0.5 -+ 0.5/sqrt(3).
  const Coords unit = box(1.0, 1.0, 1.0);
  const auto g = geom(unit);
  const float lo = 0.2113249f, hi = 0.7886751f;
  for (int p = 0; p < 8; ++p)
    for (int c = 0; c < 3; ++c) {
      const float want = (p >> c) & 1 ? hi : lo;
      EXPECT_NEAR(g[static_cast<size_t>(c + 3 * p)], want, 1e-7f) << p << " " << c;
    }
  EXPECT_NEAR(g[3], hi, 1e-7f);   // point 2 (0.7886751, 0.2113249, 0.2113249)
  EXPECT_NEAR(g[4], lo, 1e-7f);
  EXPECT_NEAR(g[14], hi, 1e-7f);  // point 5 z
  // An affine image: shift, rotation, scaling and shear of the cube, points at the images.
  auto affine = [](const double* v, double out[3]) {
    const double m[3][3] = {{1.2, 0.3, -0.1}, {-0.4, 0.9, 0.2}, {0.15, 0.05, 2.0}};
    const double s[3] = {10.0, -3.5, 0.25};
    for (int r = 0; r < 3; ++r) out[r] = s[r] + m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  };
  Coords y{};
  for (int k = 0; k < 20; ++k) affine(&unit[static_cast<size_t>(3 * k)], &y[static_cast<size_t>(3 * k)]);
  const auto gy = geom(y);
  for (int p = 0; p < 8; ++p) {
    const double v[3] = {(p & 1) ? 0.5 + 0.5 * kIhexHex8GeomA : 0.5 - 0.5 * kIhexHex8GeomA, (p & 2) ? 0.5 + 0.5 * kIhexHex8GeomA : 0.5 - 0.5 * kIhexHex8GeomA,
                         (p & 4) ? 0.5 + 0.5 * kIhexHex8GeomA : 0.5 - 0.5 * kIhexHex8GeomA};
    double w[3];
    affine(v, w);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(gy[static_cast<size_t>(c + 3 * p)], w[c], 4e-6 * std::fabs(w[c]) + 1e-6);
  }
  // All nodes at one position: all points there.
  Coords same{};
  for (int k = 0; k < 20; ++k) same[3 * k] = 2.5, same[3 * k + 1] = -1.0, same[3 * k + 2] = 7.0;
  const auto gs = geom(same);
  for (int p = 0; p < 8; ++p) {
    EXPECT_NEAR(gs[static_cast<size_t>(3 * p)], 2.5f, 1e-6f);
    EXPECT_NEAR(gs[static_cast<size_t>(3 * p + 1)], -1.0f, 1e-6f);
    EXPECT_NEAR(gs[static_cast<size_t>(3 * p + 2)], 7.0f, 1e-6f);
  }
  // A mid-side node moved off its edge moves all eight points, each by N_k times the move.
  Coords moved = unit;
  moved[3 * 1 + 2] += 0.1;   // node 2, z
  const auto gm = geom(moved);
  const auto& n = ktr::IHEX_N8();
  for (int p = 0; p < 8; ++p) {
    const double d = double(gm[static_cast<size_t>(2 + 3 * p)]) - double(g[static_cast<size_t>(2 + 3 * p)]);
    EXPECT_NE(d, 0.0) << p;
    EXPECT_NEAR(d, 0.1 * n[static_cast<size_t>(1 + 20 * p)], 1e-7);
  }
}

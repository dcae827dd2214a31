// Prism acceleration and free-strain loads and its integration-point strains and stresses,
// against hand values, exact volumes, the divergence theorem and Lame's formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ipri_fixture.h"
#include "program/elements/ipri.h"

namespace ktr {
namespace {

using namespace ipri_test;

Vec45 same_at_nodes(double a, double b, double c) {
  Vec45 v{};
  for (int n = 0; n < 15; ++n) {
    v[3 * n] = a;
    v[3 * n + 1] = b;
    v[3 * n + 2] = c;
  }
  return v;
}

bool is_corner(int n) { return n == 0 || n == 2 || n == 4 || n == 9 || n == 11 || n == 13; }
bool is_mid_height(int n) { return n >= 6 && n <= 8; }

TEST(IpriAccLoad, ConsistentGravityOnTheReferencePrism) {
  const Vec45 x = reference_prism();
  const Vec45 a = same_at_nodes(0, 0, -10);
  double f[48];
  for (double& v : f) v = 123.0;
  IPRI_ACC_LOAD(x.data(), a.data(), f);
  double sum = 0;
  for (int n = 0; n < 15; ++n) {
    EXPECT_NEAR(f[3 * n], 0, 1e-15);
    EXPECT_NEAR(f[3 * n + 1], 0, 1e-15);
    const double want = is_corner(n) ? 10.0 / 9 : (is_mid_height(n) ? -20.0 / 9 : -5.0 / 3);
    EXPECT_NEAR(f[3 * n + 2], want, 1e-14) << "node " << n + 1;
    sum += f[3 * n + 2];
  }
  EXPECT_NEAR(sum, -10, 1e-13);
  for (int i = 45; i < 48; ++i) EXPECT_EQ(f[i], 123.0);  // the caller's area after the 45
}

TEST(IpriAccLoad, ResultantIsTheVolumeTimesTheBodyForce) {
  // A prismatoid: lower triangle at z = 0, a different upper triangle at z = 2, straight
  // edges. Its volume h/6 (A0 + 4 Am + A1) is what the six-point rule measures exactly.
  const double lo[3][2] = {{1.4, 0.1}, {0.2, 1.1}, {-0.1, -0.2}};
  const double up[3][2] = {{0.9, 0.4}, {0.5, 1.3}, {0.3, 0.2}};
  const double h = 2.0;
  const Vec45 x = mapped_prism([&](double xi, double eta, double z) {
    const double l[3] = {xi, eta, 1 - xi - eta}, s = 0.5 * (1 + z);
    std::array<double, 3> p{0, 0, s * h};
    for (int i = 0; i < 3; ++i)
      for (int c = 0; c < 2; ++c) p[c] += l[i] * ((1 - s) * lo[i][c] + s * up[i][c]);
    return p;
  });
  auto area = [](const double t[3][2]) {
    return 0.5 * std::fabs((t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) -
                           (t[2][0] - t[0][0]) * (t[1][1] - t[0][1]));
  };
  double mid[3][2];
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 2; ++c) mid[i][c] = 0.5 * (lo[i][c] + up[i][c]);
  const double volume = h / 6 * (area(lo) + 4 * area(mid) + area(up));

  const double g[3] = {1.0, -2.0, -9.81};
  const Vec45 a = same_at_nodes(g[0], g[1], g[2]);
  double f[45];
  IPRI_ACC_LOAD(x.data(), a.data(), f);
  for (int c = 0; c < 3; ++c) {
    double s = 0;
    for (int n = 0; n < 15; ++n) s += f[3 * n + c];
    EXPECT_NEAR(s, g[c] * volume, 1e-13) << c;
  }

  // A curved prism: the rule's volume, sum of det J/6 at its points from the shape
  // functions written out in the test.
  const Vec45 xd = distorted_prism();
  const double g2 = 1.0 / std::sqrt(3.0);
  const double pts[3][2] = {{2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}, {1.0 / 6, 1.0 / 6}};
  double vol_rule = 0;
  for (double z : {-g2, g2})
    for (const auto& p : pts) vol_rule += detj_at(xd, p[0], p[1], z) / 6;
  IPRI_ACC_LOAD(xd.data(), a.data(), f);
  for (int c = 0; c < 3; ++c) {
    double s = 0;
    for (int n = 0; n < 15; ++n) s += f[3 * n + c];
    EXPECT_NEAR(s, g[c] * vol_rule, 1e-9) << c;
  }
}

TEST(IpriAccLoad, LinearInTheBodyForce) {
  const Vec45 x = distorted_prism();
  Vec45 a{}, b{}, ab{};
  for (int i = 0; i < 45; ++i) {
    a[i] = std::sin(0.7 * i);
    b[i] = std::cos(1.3 * i);
    ab[i] = 2 * a[i] - 3 * b[i];
  }
  double fa[45], fb[45], fab[45], f0[45];
  IPRI_ACC_LOAD(x.data(), a.data(), fa);
  IPRI_ACC_LOAD(x.data(), b.data(), fb);
  IPRI_ACC_LOAD(x.data(), ab.data(), fab);
  const Vec45 zero{};
  IPRI_ACC_LOAD(x.data(), zero.data(), f0);
  for (int i = 0; i < 45; ++i) {
    EXPECT_NEAR(fab[i], 2 * fa[i] - 3 * fb[i], 1e-13);
    EXPECT_EQ(f0[i], 0.0);
  }
}

TEST(IpriEps0Load, UniformFreeStrainOnTheStraightPrism) {
  // E = 1000, nu = 0, eps0 = (1.5, 0, 1): the restraining stresses 1500 in x and 1000 in z
  // load the nodes as the consistent tractions of the faces (divergence theorem): on the
  // quadrilateral x = 0 (area 1) and the slanted face (n_x A = 1) -A/12 at the corners and
  // A/3 at the mid-sides, on the triangles (area 0.5) 0 and A/3 = 166.667.
  const Vec45 x = straight_prism();
  const Vec45 v = same_at_nodes(1.5, 0, 1);
  double f[60];
  for (double& t : f) t = 9.0;
  IPRI_EPS0_LOAD(x.data(), v.data(), 1000, 0, f);
  const double fx[15] = {-125, 500, 0, -500, 125, 0, 500, 0, -500, -125, 500, 0, -500, 125, 0};
  const double s6 = 1000 * 0.5 / 3;
  const double fz[15] = {0, -s6, 0, -s6, 0, -s6, 0, 0, 0, 0, s6, 0, s6, 0, s6};
  for (int n = 0; n < 15; ++n) {
    EXPECT_NEAR(f[3 * n], fx[n], 1e-11) << "x, node " << n + 1;
    EXPECT_NEAR(f[3 * n + 1], 0, 1e-11) << "y, node " << n + 1;
    EXPECT_NEAR(f[3 * n + 2], fz[n], 1e-11) << "z, node " << n + 1;
  }
  EXPECT_NEAR(f[5], -166.667, 5e-4);
  EXPECT_NEAR(f[3 * 10 + 2] + f[3 * 12 + 2] + f[3 * 14 + 2], 500, 1e-11);  // upper triangle
  EXPECT_NEAR(f[3 * 3] + f[3 * 8] + f[3 * 12], -1500, 1e-11);  // mid-sides of x = 0: 3 x A/3
  for (int i = 45; i < 60; ++i) EXPECT_EQ(f[i], 0.0);
}

TEST(IpriEps0Load, EqualsTheStiffnessTimesTheFreeStrainDisplacements) {
  const Vec45 x = distorted_prism();
  const double e0[3] = {2.0e-4, -1.0e-4, 3.0e-4};
  const Vec45 v = same_at_nodes(e0[0], e0[1], e0[2]);
  Vec45 u{};
  for (int i = 0; i < 45; ++i) u[i] = e0[i % 3] * x[i];
  std::vector<double> k(3600);
  int st = 0;
  IPRI_STIF_OLD(x.data(), 3.0e7, 0.3, st, k.data());
  const Vec45 want = times(k, u);
  double f[60];
  IPRI_EPS0_LOAD(x.data(), v.data(), 3.0e7, 0.3, f);
  const double scale = max_abs(want);
  for (int i = 0; i < 45; ++i) EXPECT_NEAR(f[i], want[i], 1e-12 * scale) << i;
  for (int c = 0; c < 3; ++c) {  // self-equilibrated
    double s = 0;
    for (int n = 0; n < 15; ++n) s += f[3 * n + c];
    EXPECT_NEAR(s, 0, 1e-12 * scale);
  }
  const Vec45 zero{};
  IPRI_EPS0_LOAD(x.data(), zero.data(), 3.0e7, 0.3, f);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(f[i], 0.0);
}

TEST(IpriEps0Load, OnlyXStrainWithoutPoissonLoadsOnlyX) {
  const Vec45 x = distorted_prism();
  Vec45 v{};
  for (int n = 0; n < 15; ++n) v[3 * n] = 1e-3 * (1 + 0.1 * n);
  double f[60];
  IPRI_EPS0_LOAD(x.data(), v.data(), 2.0e5, 0.0, f);
  for (int n = 0; n < 15; ++n) {
    EXPECT_EQ(f[3 * n + 1], 0.0);
    EXPECT_EQ(f[3 * n + 2], 0.0);
  }
  double sumx = 0;
  for (int n = 0; n < 15; ++n) sumx += f[3 * n];
  EXPECT_NEAR(sumx, 0, 1e-9);  // every column of B sums to zero over the nodes
}

// Lame's formulas, written apart from the program's factored matrix.
std::array<double, 6> lame(const std::array<double, 6>& eps, double e, double nu) {
  const double lam = e * nu / ((1 + nu) * (1 - 2 * nu)), mu = e / (2 * (1 + nu));
  const double tr = eps[0] + eps[1] + eps[2];
  return {lam * tr + 2 * mu * eps[0], lam * tr + 2 * mu * eps[1], lam * tr + 2 * mu * eps[2],
          mu * eps[3], mu * eps[4], mu * eps[5]};
}

TEST(IpriPointResults, LinearFieldGivesItsConstantStrainEverywhere) {
  // u = A p + b: strains (A11, A22, A33, A12 + A21, A13 + A31, A23 + A32).
  const double am[3][3] = {{1e-3, 2e-4, -3e-4}, {-1e-4, -5e-4, 4e-4}, {6e-4, 1e-4, 2e-4}};
  const std::array<double, 6> eps = {am[0][0], am[1][1], am[2][2], am[0][1] + am[1][0],
                                     am[0][2] + am[2][0], am[1][2] + am[2][1]};
  const double e = 3.0e7, nu = 0.25;
  const auto sig = lame(eps, e, nu);
  Vec45 tall = straight_prism();
  for (int n = 0; n < 15; ++n) tall[3 * n + 2] *= 2;  // twice the height
  for (const Vec45& x : {distorted_prism(), tall}) {
    const Vec45 u = field(x, [&](double px, double py, double pz) {
      const double p[3] = {px, py, pz};
      std::array<double, 3> r{0.01, -0.02, 0.03};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += am[i][j] * p[j];
      return r;
    });
    double s2[48], ev[48], sv[48], s6[48], ea[40];
    for (double* a : {s2, ev, sv, s6}) std::fill(a, a + 48, 5.0);
    std::fill(ea, ea + 40, 5.0);
    IPRI_STRE_GP(x.data(), u.data(), e, nu, s2);
    IPRI_STRE_VER(x.data(), u.data(), e, nu, ev, sv);
    IPRI_STRA_GP(x.data(), u.data(), ea);
    IPRI_STRE_GP6(x.data(), u.data(), e, nu, s6);
    for (int p = 0; p < 8; ++p)
      for (int c = 0; c < 6; ++c) {
        const int i = 6 * p + c;
        EXPECT_NEAR(s2[i], p < 2 ? sig[c] : 0.0, 1e-8) << p << " " << c;
        EXPECT_NEAR(ev[i], p < 6 ? eps[c] : 0.0, 1e-15) << p << " " << c;
        EXPECT_NEAR(sv[i], p < 6 ? sig[c] : 0.0, 1e-8) << p << " " << c;
        EXPECT_NEAR(s6[i], p < 6 ? sig[c] : 0.0, 1e-8) << p << " " << c;
        if (p < 6) {
          EXPECT_NEAR(ea[i], eps[c], 1e-15) << p << " " << c;
        }
      }
    for (int i = 36; i < 40; ++i) EXPECT_EQ(ea[i], 5.0);  // exactly 36 values written
  }
}

TEST(IpriPointResults, RigidMotionsStrainNothing) {
  const Vec45 x = distorted_prism();
  const Vec45 u = field(x, [](double px, double py, double pz) {
    const double w[3] = {1e-3, -2e-3, 5e-4};
    return std::array<double, 3>{0.1 + w[1] * pz - w[2] * py, -0.2 + w[2] * px - w[0] * pz,
                                 0.3 + w[0] * py - w[1] * px};
  });
  double eps[48], sig[48], s2[48];
  IPRI_STRE_VER(x.data(), u.data(), 3.0e7, 0.2, eps, sig);
  IPRI_STRE_GP(x.data(), u.data(), 3.0e7, 0.2, s2);
  for (int i = 0; i < 48; ++i) {
    EXPECT_NEAR(eps[i], 0, 1e-15);
    EXPECT_NEAR(sig[i], 0, 1e-7);
    EXPECT_NEAR(s2[i], 0, 1e-7);
  }
}

TEST(IpriPointResults, QuadraticFieldsOnTheReferencePrism) {
  const Vec45 x = reference_prism();
  const double r = 1 / std::sqrt(3.0);
  // ux = z^2/2: gamma_xz = z, tau_xz = z/2 (E = 1, nu = 0), nothing else.
  const Vec45 uz = field(x, [](double, double, double pz) { return std::array<double, 3>{pz * pz / 2, 0, 0}; });
  double eps[48], sig[48], s2[48], e36[36];
  IPRI_STRE_VER(x.data(), uz.data(), 1, 0, eps, sig);
  IPRI_STRE_GP(x.data(), uz.data(), 1, 0, s2);
  IPRI_STRA_GP(x.data(), uz.data(), e36);
  for (int p = 0; p < 8; ++p)
    for (int c = 0; c < 6; ++c) {
      const double g = c == 4 && p < 6 ? (p < 3 ? -r : r) : 0.0;
      EXPECT_NEAR(eps[6 * p + c], g, 1e-15) << p << " " << c;
      EXPECT_NEAR(sig[6 * p + c], g / 2, 1e-15) << p << " " << c;
      if (p < 6) {
        EXPECT_NEAR(e36[6 * p + c], g, 1e-15);
      }
      const double t = c == 4 && p < 2 ? (p == 0 ? -0.288675 : 0.288675) : 0.0;
      EXPECT_NEAR(s2[6 * p + c], t, 1e-6) << p << " " << c;
    }
  // ux = x^2/2: eps_xx = x, 2/3 at points 1 and 4, 1/6 at the others.
  const Vec45 ux = field(x, [](double px, double, double) { return std::array<double, 3>{px * px / 2, 0, 0}; });
  IPRI_STRA_GP(x.data(), ux.data(), e36);
  for (int p = 0; p < 6; ++p)
    for (int c = 0; c < 6; ++c)
      EXPECT_NEAR(e36[6 * p + c], c == 0 ? (p % 3 == 0 ? 2.0 / 3 : 1.0 / 6) : 0.0, 1e-15);
  // With nu = 0 the stresses are E times the normal strains and E/2 times the shears.
  IPRI_STRE_GP6(x.data(), distorted_prism().data(), 7.0, 0.0, sig);
  IPRI_STRE_VER(x.data(), distorted_prism().data(), 7.0, 0.0, eps, s2);
  for (int p = 0; p < 6; ++p)
    for (int c = 0; c < 6; ++c)
      EXPECT_NEAR(sig[6 * p + c], (c < 3 ? 7.0 : 3.5) * eps[6 * p + c], 1e-14);
}

}  // namespace
}  // namespace ktr

// Prism stiffness: hand values on the reference prism, ranks by LAPACK with the zero-energy
// modes named, rigid motions, symmetry, options and scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ipri_fixture.h"
#include "program/elements/ipri.h"

namespace ktr {
namespace {

using namespace ipri_test;

std::vector<double> stiffness(std::string_view opt, const Vec45& x, double e, double nu) {
  std::vector<double> k(3600, 7.0);  // garbage that must go
  int st = 99;
  IPRI_STIF_ELA(opt, x.data(), e, nu, st, k.data());
  EXPECT_EQ(st, 0);
  return k;
}

std::vector<double> stiffness_old(const Vec45& x, double e, double nu) {
  std::vector<double> k(3600, -3.0);
  int st = -5;
  IPRI_STIF_OLD(x.data(), e, nu, st, k.data());
  EXPECT_EQ(st, 0);
  return k;
}

TEST(IpriStiffness, FirstEntryOnTheReferencePrism) {
  // E = 1, nu = 0: K(1,1) = integral of Nx^2 + (Ny^2 + Nz^2)/2 of node 1 by each rule.
  const Vec45 x = reference_prism();
  EXPECT_NEAR(stiffness("REDU", x, 1, 0)[0], 59.0 / 162, 1e-15);
  EXPECT_NEAR(stiffness_old(x, 1, 0)[0], 59.0 / 162, 1e-15);
  EXPECT_NEAR(stiffness("FULL", x, 1, 0)[0], 1387.0 / 3600, 1e-15);
}

TEST(IpriStiffness, SixPointRuleHasNineZeroModesAndTheTwelvePointRuleSix) {
  const Vec45 x = reference_prism();
  for (double nu : {0.0, 0.25}) {
    const auto w6 = eigenvalues45(stiffness("REDU", x, 1, nu));
    const auto w12 = eigenvalues45(stiffness("FULL", x, 1, nu));
    EXPECT_EQ(zero_eigenvalues(w6), 9) << nu;    // rank 36
    EXPECT_EQ(zero_eigenvalues(w12), 6) << nu;   // rank 39
    EXPECT_GT(w6[9], 1e-6 * w6.back());
    EXPECT_GT(w12[6], 1e-6 * w12.back());
  }
}

// The three zero-energy modes of the six-point rule beside the rigid motions: with q a
// quadratic of the triangle that vanishes at its three points, w = zeta q and
// (u, v) = -(zeta^2 - 1/3)/2 grad q strain nothing at zeta = +-1/sqrt(3) there. The three
// q are (Li - 1/6)(Lj - 1/6) for the corner pairs (1,2), (2,3), (3,1).
Vec45 spurious_mode(int pair) {
  const Vec45 x = reference_prism();
  return field(x, [pair](double xi, double eta, double z) {
    const double l[3] = {xi - 1.0 / 6, eta - 1.0 / 6, 1 - xi - eta - 1.0 / 6};
    const int i = pair, j = (pair + 1) % 3;
    const double q = l[i] * l[j];
    // d(Li)/dxi, d(Li)/deta with L3 = 1 - xi - eta.
    const double dx[3] = {1, 0, -1}, dy[3] = {0, 1, -1};
    const double qx = dx[i] * l[j] + l[i] * dx[j], qy = dy[i] * l[j] + l[i] * dy[j];
    const double h = -(z * z - 1.0 / 3) / 2;
    return std::array<double, 3>{h * qx, h * qy, z * q};
  });
}

TEST(IpriStiffness, TheNamedSpuriousModesAndRigidMotionsSpanTheNullSpace) {
  const Vec45 x = reference_prism();
  const auto k6 = stiffness("REDU", x, 1, 0.3);
  const auto k12 = stiffness("FULL", x, 1, 0.3);
  std::vector<Vec45> modes;
  for (int a = 0; a < 3; ++a) {
    Vec45 t{};
    for (int n = 0; n < 15; ++n) t[3 * n + a] = 1;
    modes.push_back(t);
    modes.push_back(field(x, [a](double px, double py, double pz) {
      const double p[3] = {px, py, pz};
      std::array<double, 3> u{};
      u[(a + 1) % 3] = -p[(a + 2) % 3];  // rotation about axis a
      u[(a + 2) % 3] = p[(a + 1) % 3];
      return u;
    }));
  }
  for (int pair = 0; pair < 3; ++pair) {
    const Vec45 m = spurious_mode(pair);
    EXPECT_LT(max_abs(times(k6, m)), 1e-15) << "mode " << pair;
    EXPECT_GT(max_abs(times(k12, m)), 1e-3) << "mode " << pair;  // the full rule sees it
    modes.push_back(m);
  }
  for (const Vec45& m : modes) EXPECT_LT(max_abs(times(k6, m)), 1e-15);
  // The nine are independent: their Gram matrix has full rank.
  std::vector<double> g(3600, 0.0);
  for (int a = 0; a < 9; ++a)
    for (int b = 0; b < 9; ++b) {
      double s = 0;
      for (int i = 0; i < 45; ++i) s += modes[a][i] * modes[b][i];
      g[a + 60 * b] = s;
    }
  const auto w = eigenvalues45(g);
  EXPECT_GT(w[36], 1e-6);  // the nine largest of the padded 45 x 45 are positive
}

TEST(IpriStiffness, RigidMotionsSymmetryAndScalingOnADistortedPrism) {
  const Vec45 x = distorted_prism();
  for (std::string_view opt : {"REDU", "FULL"}) {
    const auto k = stiffness(opt, x, 3.0e7, 0.2);
    double kmax = 0;
    for (double v : k) kmax = std::max(kmax, std::fabs(v));
    const Vec45 tr = field(x, [](double, double, double) { return std::array<double, 3>{1, -2, 0.5}; });
    const Vec45 rot = field(x, [](double px, double py, double pz) {
      const double w[3] = {0.3, -0.2, 0.5};  // u = w x p
      return std::array<double, 3>{w[1] * pz - w[2] * py, w[2] * px - w[0] * pz,
                                   w[0] * py - w[1] * px};
    });
    EXPECT_LT(max_abs(times(k, tr)), 1e-13 * kmax) << opt;
    EXPECT_LT(max_abs(times(k, rot)), 1e-13 * kmax) << opt;
    for (int c = 0; c < 45; ++c)
      for (int r = 0; r < 45; ++r)
        ASSERT_NEAR(k[r + 60 * c], k[c + 60 * r], 1e-14 * kmax) << opt << " " << r << " " << c;
    for (int c = 0; c < 60; ++c)
      for (int r = 0; r < 60; ++r)
        if (r >= 45 || c >= 45) {
          ASSERT_EQ(k[r + 60 * c], 0.0) << r << " " << c;
        }
    // Twice E, twice every entry; coordinates times s, entries times s.
    const auto k2 = stiffness(opt, x, 6.0e7, 0.2);
    Vec45 xs = x;
    for (double& v : xs) v *= 2.5;
    const auto ks = stiffness(opt, xs, 3.0e7, 0.2);
    for (int i = 0; i < 3600; ++i) {
      ASSERT_NEAR(k2[i], 2 * k[i], 1e-14 * kmax);
      ASSERT_NEAR(ks[i], 2.5 * k[i], 1e-13 * kmax);
    }
    // Positive energy on a field the rule cannot miss.
    const Vec45 stretch = field(x, [](double px, double, double) { return std::array<double, 3>{px, 0, 0}; });
    const Vec45 f = times(k, stretch);
    double energy = 0;
    for (int i = 0; i < 45; ++i) energy += stretch[i] * f[i];
    EXPECT_GT(energy, 0);
  }
}

TEST(IpriStiffness, OldIsReducedToTheBitAndOtherOptionsGiveZero) {
  const Vec45 x = distorted_prism();
  const auto a = stiffness("REDU", x, 2.1e8, 0.3);
  const auto b = stiffness_old(x, 2.1e8, 0.3);
  EXPECT_EQ(std::memcmp(a.data(), b.data(), 3600 * sizeof(double)), 0);
  EXPECT_EQ(stiffness("REDUCED", x, 1, 0.3), stiffness("REDU", x, 1, 0.3));  // four characters
  for (std::string_view opt : {"redu", "full", "    ", "", "RED", "GAUS"}) {
    const auto k = stiffness(opt, x, 1, 0.3);
    for (double v : k) ASSERT_EQ(v, 0.0) << "'" << opt << "'";
  }
}

}  // namespace
}  // namespace ktr

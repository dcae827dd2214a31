// A column of four prisms on the linear road, assembled and solved in the test: self-weight
// (IPRI_ACC_LOAD) and a pressure on the top faces (IPRI_TRAC), stiffness with the option the
// linear solver passes ("REDU"). Against the closed forms of a column on rollers, with the
// load resultants, the reaction resultants and their sum (zero) about the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "ipri_model_fixture.h"
#include "program/elements/ipri.h"
#include "program/run/dense_solvers.h"

namespace ktr {
namespace {

using namespace ipri_test;

// The unit square cut along its diagonal into two triangles, corners counterclockwise seen
// from above, two layers of height 1: four prisms over 0 <= z <= 2.
class PrismColumn : public IpriModelTest {
 protected:
  void SetUp() override {
    IpriModelTest::SetUp();
    const double tri[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
    for (int layer = 0; layer < 2; ++layer)
      for (const auto& t : tri) {
        std::array<int, 15> nodes{};
        for (int level = 0; level < 2; ++level) {  // lower and upper triangle
          const double z = layer + level;
          for (int c = 0; c < 3; ++c) {
            const auto& a = t[c];
            const auto& b = t[(c + 1) % 3];
            nodes[9 * level + 2 * c] = node(a[0], a[1], z);
            nodes[9 * level + 2 * c + 1] = node((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, z);
          }
        }
        for (int c = 0; c < 3; ++c) nodes[6 + c] = node(t[c][0], t[c][1], layer + 0.5);
        elems.push_back(prism_record(100 + static_cast<int>(elems.size()) + 1,
                                     static_cast<int>(elems.size()) + 1, nodes));
      }
    ndof = 3 * static_cast<int>(pos.size());
  }

  int node(double x, double y, double z) {
    const auto key = std::make_tuple(std::lround(4 * x), std::lround(4 * y), std::lround(4 * z));
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    const int id = static_cast<int>(pos.size()) + 1;
    ids[key] = id;
    pos.push_back({x, y, z});
    const double p[3] = {x, y, z}, zero[3] = {0, 0, 0};
    set_node(id, p, zero);
    return id;
  }
  Vec45 coords(const std::array<int, 24>& rec) const {
    Vec45 x{};
    for (int k = 0; k < 15; ++k)
      for (int c = 0; c < 3; ++c) x[3 * k + c] = pos[rec[4 + k] - 1][c];
    return x;
  }

  // Global stiffness of the column (dense, ndof x ndof, column-major).
  std::vector<double> stiffness(double e, double nu) const {
    std::vector<double> kg(static_cast<std::size_t>(ndof) * ndof, 0.0), ke(3600);
    for (const auto& rec : elems) {
      const Vec45 x = coords(rec);
      int st = 0;
      IPRI_STIF_ELA("REDU", x.data(), e, nu, st, ke.data());
      for (int a = 0; a < 45; ++a)
        for (int b = 0; b < 45; ++b) {
          const int r = 3 * (rec[4 + a / 3] - 1) + a % 3, c = 3 * (rec[4 + b / 3] - 1) + b % 3;
          kg[r + static_cast<std::size_t>(ndof) * c] += ke[a + 60 * b];
        }
    }
    return kg;
  }
  std::vector<double> self_weight(double rho_g) const {
    std::vector<double> f(ndof, 0.0);
    for (const auto& rec : elems) {
      const Vec45 x = coords(rec);
      Vec45 a{}, fe{};
      for (int k = 0; k < 15; ++k) a[3 * k + 2] = -rho_g;
      IPRI_ACC_LOAD(x.data(), a.data(), fe.data());
      for (int i = 0; i < 45; ++i) f[3 * (rec[4 + i / 3] - 1) + i % 3] += fe[i];
    }
    return f;
  }
  // Pressure p on face 5 (the upper triangle) of the upper layer's prisms.
  std::vector<double> top_pressure(double p) const {
    std::vector<double> f(ndof, 0.0);
    for (std::size_t e = 2; e < 4; ++e) {
      double p1[8], p2[8] = {}, vals[48] = {}, f1[24], f2[24];
      std::fill(p1, p1 + 8, p);
      int nodes[8];
      IPRI_TRAC(5, 1, 0, p1, p2, elems[e].data(), vals, nodes, f1, f2);
      for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 3; ++c) f[3 * (nodes[k] - 1) + c] += f1[3 * k + c];
    }
    return f;
  }
  // Rollers: u_x = 0 on x = 0, u_y = 0 on y = 0, u_z = 0 on z = 0.
  std::vector<bool> supports() const {
    std::vector<bool> fixed(ndof, false);
    for (int n = 0; n < static_cast<int>(pos.size()); ++n)
      for (int c = 0; c < 3; ++c) fixed[3 * n + c] = std::fabs(pos[n][c]) < 1e-12;
    return fixed;
  }
  // Displacements and reactions (K u - f at the supported DOFs).
  void solve(const std::vector<double>& kg, const std::vector<double>& f, std::vector<double>& u,
             std::vector<double>& reac) const {
    const auto fixed = supports();
    std::vector<int> free;
    for (int i = 0; i < ndof; ++i)
      if (!fixed[i]) free.push_back(i);
    const int nf = static_cast<int>(free.size());
    std::vector<double> a(static_cast<std::size_t>(nf) * nf), b(nf);
    for (int c = 0; c < nf; ++c) {
      b[c] = f[free[c]];
      for (int r = 0; r < nf; ++r)
        a[r + static_cast<std::size_t>(nf) * c] = kg[free[r] + static_cast<std::size_t>(ndof) * free[c]];
    }
    int status = 0;
    MATR_SOLVE_D(nf, 1, a.data(), b.data(), status);
    ASSERT_EQ(status, 0);
    u.assign(ndof, 0.0);
    for (int c = 0; c < nf; ++c) u[free[c]] = b[c];
    reac.assign(ndof, 0.0);
    for (int r = 0; r < ndof; ++r) {
      if (!fixed[r]) continue;
      double s = -f[r];
      for (int c = 0; c < ndof; ++c) s += kg[r + static_cast<std::size_t>(ndof) * c] * u[c];
      reac[r] = s;
    }
  }
  // Resultant X, Y, Z, RX, RY, RZ about the origin of a vector of node values.
  std::array<double, 6> resultant(const std::vector<double>& v) const {
    std::array<double, 6> r{};
    for (int n = 0; n < static_cast<int>(pos.size()); ++n) {
      const double fx = v[3 * n], fy = v[3 * n + 1], fz = v[3 * n + 2];
      const double x = pos[n][0], y = pos[n][1], z = pos[n][2];
      r[0] += fx, r[1] += fy, r[2] += fz;
      r[3] += y * fz - z * fy, r[4] += z * fx - x * fz, r[5] += x * fy - y * fx;
    }
    return r;
  }
  void expect_balanced(const std::vector<double>& f, const std::vector<double>& reac,
                       const std::array<double, 6>& lores) const {
    const auto lo = resultant(f), re = resultant(reac);
    for (int c = 0; c < 6; ++c) {
      EXPECT_NEAR(lo[c], lores[c], 1e-9) << "LORES " << c;
      EXPECT_NEAR(re[c], -lores[c], 1e-7) << "RERES " << c;
      EXPECT_NEAR(lo[c] + re[c], 0, 1e-7) << "SUM " << c;
    }
  }

  std::map<std::tuple<long, long, long>, int> ids;
  std::vector<std::array<double, 3>> pos;
  std::vector<std::array<int, 24>> elems;
  int ndof = 0;
};

TEST_F(PrismColumn, EveryPrismIsNumberedCounterclockwise) {
  for (const auto& rec : elems) EXPECT_EQ(run([&] { IPRI_DETJ_CHE(rec.data()); }).status, -1);
  EXPECT_EQ(pos.size(), 35u);
}

TEST_F(PrismColumn, SelfWeight) {
  // nu = 0: u_z = -rho g (H z - z^2/2) / E, u_x = u_y = 0; quadratic, so exact at the nodes.
  const double e = 3.0e7, rho_g = 25.0, h = 2.0;
  const auto kg = stiffness(e, 0.0);
  const auto f = self_weight(rho_g);
  std::vector<double> u, reac;
  solve(kg, f, u, reac);
  for (int n = 0; n < static_cast<int>(pos.size()); ++n) {
    const double z = pos[n][2];
    EXPECT_NEAR(u[3 * n + 2], -rho_g * (h * z - z * z / 2) / e, 1e-15) << n;
    EXPECT_NEAR(u[3 * n], 0, 1e-15);
    EXPECT_NEAR(u[3 * n + 1], 0, 1e-15);
  }
  // Weight 25 x volume 2 at the centroid (0.5, 0.5, 1).
  expect_balanced(f, reac, {0, 0, -50, -25, 25, 0});
}

TEST_F(PrismColumn, PressureOnTheTopFaces) {
  // sigma_zz = -p: u_z = -p z / E, u_x = nu p x / E, u_y = nu p y / E, exact.
  const double e = 3.0e7, nu = 0.25, p = 120.0;
  const auto kg = stiffness(e, nu);
  const auto f = top_pressure(p);
  std::vector<double> u, reac;
  solve(kg, f, u, reac);
  for (int n = 0; n < static_cast<int>(pos.size()); ++n) {
    EXPECT_NEAR(u[3 * n], nu * p * pos[n][0] / e, 1e-15) << n;
    EXPECT_NEAR(u[3 * n + 1], nu * p * pos[n][1] / e, 1e-15) << n;
    EXPECT_NEAR(u[3 * n + 2], -p * pos[n][2] / e, 1e-15) << n;
  }
  // -p over the unit square at z = 2, centred at (0.5, 0.5).
  expect_balanced(f, reac, {0, 0, -p, -p / 2, p / 2, 0});
  // The stresses that come back: sigma_zz = -p at both stress points of every prism.
  for (const auto& rec : elems) {
    const Vec45 x = coords(rec);
    Vec45 ue{};
    for (int k = 0; k < 15; ++k)
      for (int c = 0; c < 3; ++c) ue[3 * k + c] = u[3 * (rec[4 + k] - 1) + c];
    double s[48];
    IPRI_STRE_GP(x.data(), ue.data(), e, nu, s);
    for (int pt = 0; pt < 2; ++pt)
      for (int c = 0; c < 6; ++c) EXPECT_NEAR(s[6 * pt + c], c == 2 ? -p : 0.0, 1e-9);
  }
}

}  // namespace
}  // namespace ktr

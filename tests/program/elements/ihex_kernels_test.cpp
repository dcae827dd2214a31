// The pure IHEX kernels against hand values, closed forms and an independent B^T D B.
#include <algorithm>
#include <cmath>

#include "ihex_fixture.h"

using namespace ihex_test;
using ktr::IHEX_STIF_LIN;

namespace {

// This is 1/sqrt(3), the natural coordinate of the two-point Gauss rule. Its sum of squares with
// the mirrored point integrates x^2 over -1 to 1 exactly: 2 * 1/3 = 2/3.
constexpr double kA = 0.5773502691896257;

Mat60 stif(std::string_view opt, const Coords& x, double e = 1.0, double nu = 0.25) {
  Mat60 k(3600, -7.0);   // the kernel clears it
  IHEX_STIF_LIN(opt, x.data(), e, nu, k.data());
  return k;
}

// The strains come as exx, eyy, ezz, then the shears starting with gxy, which is the full angle
// and not half of it. The inverse Jacobian is held by columns: aji[i + 3 j] is the derivative of
// natural coordinate j with respect to global coordinate i.
void shap(const Coords& x, const std::array<double, 60>& u, const double p[3], double eps[6],
          double& det, double aji[9], double dxi[20], double deta[20], double dzeta[20]) {
  ktr::IHEX_SHAP_DER(x.data(), u.data(), p, eps, dxi, deta, dzeta, det, aji);
}

}  // namespace

TEST(IhexGeometry, JacobianDerivativesAndStrains) {
  const std::array<double, 60> zero{};
  double eps[6], det, aji[9], dxi[20], deta[20], dzeta[20];
  // The element centre, a Gauss point, a corner node and a point without symmetry, so a swapped
  // axis or sign cannot cancel out at all four.
  const double pts[4][3] = {{0, 0, 0}, {kA, -kA, kA}, {-1, 1, -1}, {0.3, -0.7, 0.55}};
  for (const auto& p : pts) {
    // Natural cube: J = I; box: det = Lx Ly Lz / 8.
    shap(cube(), zero, p, eps, det, aji, dxi, deta, dzeta);
    EXPECT_NEAR(det, 1.0, 1e-14);
    // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix, hence i % 4 == 0.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(aji[i], i % 4 == 0 ? 1.0 : 0.0, 1e-14);
    double sx = 0, se = 0, sz = 0;
    // The shape functions sum to 1 everywhere in the element, so their derivatives in each natural
    // direction sum to 0. Rigid translations are strain-free for this reason.
    for (int k = 0; k < 20; ++k) sx += dxi[k], se += deta[k], sz += dzeta[k];
    EXPECT_NEAR(sx, 0.0, 1e-14);
    EXPECT_NEAR(se, 0.0, 1e-14);
    EXPECT_NEAR(sz, 0.0, 1e-14);
    shap(box(2.0, 3.0, 0.5), zero, p, eps, det, aji, dxi, deta, dzeta);
    // The natural cube has side 2, so the half lengths 1, 1.5 and 0.25 multiply to 0.375.
    EXPECT_NEAR(det, 2.0 * 3.0 * 0.5 / 8.0, 1e-14);
    for (double v : eps) EXPECT_EQ(v, 0.0);
    // Uniform stretch ux = x, rigid translation.
    const Coords x = distorted();
    std::array<double, 60> u{}, t{};
    // Taking the nodal x as ux reproduces ux = x exactly even in the distorted element, because
    // geometry and displacement share the same shape functions. So exx is 1 at any point, not just
    // at the Gauss points.
    for (int k = 0; k < 20; ++k) u[3 * k] = x[3 * k], t[3 * k] = 0.3, t[3 * k + 1] = -1.0, t[3 * k + 2] = 2.0;
    shap(x, u, p, eps, det, aji, dxi, deta, dzeta);
    const double want[6] = {1, 0, 0, 0, 0, 0};
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(eps[c], want[c], 1e-13);
    shap(x, t, p, eps, det, aji, dxi, deta, dzeta);
    for (double v : eps) EXPECT_NEAR(v, 0.0, 1e-13);
  }
  // The derivatives are those of the shape functions: central differences of the element's
  // own interpolation of x (a quadratic field, so exact to rounding) give the Jacobian rows.
  const Coords x = distorted();
  const double p[3] = {0.21, -0.33, 0.47};
  shap(x, zero, p, eps, det, aji, dxi, deta, dzeta);
  double jac[3] = {0, 0, 0};
  // Each entry is the sum of dN_k times x_k, the first column of the Jacobian: dx/dxi, dx/deta and
  // dx/dzeta.
  for (int k = 0; k < 20; ++k) jac[0] += dxi[k] * x[3 * k], jac[1] += deta[k] * x[3 * k], jac[2] += dzeta[k] * x[3 * k];
  // x of distorted() is 1.3 a + 0.2 b + 0.1 a b + 0.05 c^2, interpolated exactly.
  EXPECT_NEAR(jac[0], 1.3 + 0.1 * p[1], 1e-13);
  // With p = (0.21, -0.33, 0.47) the three expected values are 1.3 - 0.033 = 1.267, 0.2 + 0.021 =
  // 0.221 and 0.047.
  EXPECT_NEAR(jac[1], 0.2 + 0.1 * p[0], 1e-13);
  EXPECT_NEAR(jac[2], 0.1 * p[2], 1e-13);
}

// On a cube edge the point is wi Pi + wj Pj, and the order of the two ends does not matter as long
// as each weight stays with its point. For 4-8 with 1.5 and -0.5, zeta is -1.5 kA - 0.5 kA = -2
// kA, so weights outside 0 to 1 are accepted and not clamped.
TEST(IhexGeometry, EdgePoints) {
  struct Case {
    int i, j;
    float wi, wj;
    double p[3];
  } cases[] = {
      {1, 2, 0.5f, 0.5f, {0, -kA, -kA}},
      {2, 1, 1.0f, 0.0f, {kA, -kA, -kA}},
      {1, 4, 0.5f, 0.5f, {0, 0, 0}},
      {1, 8, 0.5f, 0.5f, {0, 0, 0}},
      {7, 3, 0.0f, 1.0f, {-kA, kA, -kA}},
      {4, 8, 1.5f, -0.5f, {kA, kA, -2 * kA}},   // extrapolated beyond point 4
      {6, 8, 0.25f, 0.75f, {kA, 0.5 * kA, kA}},
  };
  for (const Case& c : cases) {
    // The value 9 lies outside the expected range, so a component the kernel leaves unwritten is
    // caught.
    double p[3] = {9, 9, 9};
    ktr::IHEX_EDGE_PNT(c.i, c.j, c.wi, c.wj, p);
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(p[d], c.p[d], 1e-7) << c.i << "," << c.j << " d" << d;
  }
}

// The option is case-sensitive and its first four characters decide: REDU, also as the start of
// REDUCED, gives the 2x2x2 rule, while lower case or blanks fall to the 3x3x3 rule. The two rules
// differ clearly in K11, 0.6667 against 0.7259, so a wrong choice shows.
TEST(IhexStifLin, ReferenceValuesRulesAndOptions) {
  struct Case {
    std::string_view opt;
    double k11, k12;
  } cases[] = {{"REDU", 2.0 / 3.0, 22.0 / 135.0}, {"FULL", 98.0 / 135.0, 116.0 / 675.0},
               {"redu", 98.0 / 135.0, 116.0 / 675.0}, {"    ", 98.0 / 135.0, 116.0 / 675.0},
               {"REDUCED", 2.0 / 3.0, 22.0 / 135.0}};
  for (const Case& c : cases) {
    const Mat60 k = stif(c.opt, cube());
    EXPECT_NEAR(at(k, 1, 1), c.k11, 1e-14) << c.opt;
    EXPECT_NEAR(at(k, 1, 2), c.k12, 1e-14) << c.opt;
  }
  // Exact equality is intended, since both options must run the same integration and give the same
  // bits.
  EXPECT_EQ(stif("redu", distorted()), stif("FULL", distorted()));
}

TEST(IhexStifLin, SymmetryModesRigidMotionsScaling) {
  const Coords x = distorted();
  for (std::string_view opt : {"REDU", "FULL"}) {
    const Mat60 k = stif(opt, x, 3.0e7, 0.2);
    const double big = max_abs(k);
    // The tolerance is relative to the largest entry, because with E = 3e7 the rounding in an
    // entry scales with the matrix and not with 1.
    for (int i = 1; i <= 60; ++i)
      for (int j = 1; j <= 60; ++j) ASSERT_NEAR(at(k, i, j), at(k, j, i), 1e-14 * big);
    // Eight points with six strains each limit the rank to 48, which leaves 60 - 48 = 12 zero
    // modes: the 6 rigid motions and 6 strain-free deformation modes. The full rule leaves just
    // the 6 rigid motions.
    EXPECT_EQ(zero_modes(k), opt == "REDU" ? 12 : 6) << opt;
    // Translation and a small rotation about an axis through (0.1, 0.2, 0.3).
    for (int mode = 0; mode < 2; ++mode) {
      std::array<double, 60> u{};
      for (int n = 0; n < 20; ++n) {
        const double* p = &x[3 * n];
        if (mode == 0) {
          u[3 * n] = 1.0, u[3 * n + 1] = -0.5, u[3 * n + 2] = 0.25;
        } else {
          const double r[3] = {p[0] - 0.1, p[1] - 0.2, p[2] - 0.3}, w[3] = {1e-3, -2e-3, 5e-4};
          // The displacement is the cross product w x r. It is linear in the coordinates, so the
          // element represents it exactly and K u must vanish up to rounding.
          u[3 * n] = w[1] * r[2] - w[2] * r[1];
          u[3 * n + 1] = w[2] * r[0] - w[0] * r[2];
          u[3 * n + 2] = w[0] * r[1] - w[1] * r[0];
        }
      }
      for (int i = 0; i < 60; ++i) {
        double f = 0.0;
        for (int j = 0; j < 60; ++j) f += k[static_cast<size_t>(i + 60 * j)] * u[j];
        EXPECT_NEAR(f, 0.0, 1e-12 * big) << opt << " mode " << mode;
      }
    }
    // Same matrix as the plain B^T D B triple loop.
    double d[36];
    ktr::DMATR_ISO(3.0e7, 0.2, d);
    Mat60 ref(3600, 0.0);
    const int n1 = opt == "REDU" ? 2 : 3;
    const double ab2[2] = {-kA, kA}, ab3[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
    // The three weights sum to 2, so their triple products sum to 8, the volume of the natural
    // cube. The two-point rule has unit weights, which also sum to 8 over its points.
    const double w3[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    for (int c = 0; c < n1; ++c)
      for (int b = 0; b < n1; ++b)
        for (int a = 0; a < n1; ++a) {
          const double p[3] = {n1 == 2 ? ab2[a] : ab3[a], n1 == 2 ? ab2[b] : ab3[b], n1 == 2 ? ab2[c] : ab3[c]};
          add_naive(x, p, d, n1 == 2 ? 1.0 : w3[a] * w3[b] * w3[c], ref);
        }
    EXPECT_LT(max_diff(k, ref), 1e-12 * big) << opt;
  }
  // Scaling the coordinates by s scales K by s; K is linear in E.
  Coords xs = x;
  // B scales with 1/s and the volume with s^3, so K scales with s. For 2.5 that is 15.625 / 6.25 =
  // 2.5.
  for (double& v : xs) v *= 2.5;
  const Mat60 k1 = stif("REDU", x, 1.0, 0.3), ks = stif("REDU", xs, 1.0, 0.3), ke = stif("REDU", x, 4.0, 0.3);
  for (size_t i = 0; i < 3600; ++i) {
    ASSERT_NEAR(ks[i], 2.5 * k1[i], 1e-13);
    ASSERT_NEAR(ke[i], 4.0 * k1[i], 1e-13);
  }
}

// Dense solve of the interior unknowns (LAPACK-free: the project's own Gauss-Jordan solver).
TEST(IhexStifLin, PatchTestTwoByTwoByTwoMesh) {
  // Serendipity grid 5 x 5 x 5: points with at most one odd index.
  std::map<std::array<int, 3>, int> id;
  std::vector<std::array<double, 3>> pos;
  // Returns the number of a grid point and creates it on first use. Elements that share a point
  // thus get the same number, which is what couples them in the assembled matrix. Numbers start at
  // 0 and follow the order of first use.
  auto node = [&](int i, int j, int k) {
    const std::array<int, 3> key{i, j, k};
    auto it = id.find(key);
    if (it != id.end()) return it->second;
    const int n = static_cast<int>(pos.size());
    id[key] = n;
    // Two index steps make one element, so the elements are unit cubes and the mesh spans 0 to 2
    // in each direction.
    pos.push_back({0.5 * i, 0.5 * j, 0.5 * k});
    return n;
  };
  std::vector<std::array<int, 20>> elems;
  for (int ez = 0; ez < 2; ++ez)
    for (int ey = 0; ey < 2; ++ey)
      for (int ex = 0; ex < 2; ++ex) {
        // The centre of element ex has index 2 ex + 1, and the natural coordinates -1, 0, 1 of a
        // node are added to it. Element 1 therefore reaches from index 2 to 4 and shares index 2
        // with element 0.
        std::array<int, 20> e{};
        for (int k = 0; k < 20; ++k)
          e[k] = node(2 * ex + 1 + int(kXi[k]), 2 * ey + 1 + int(kEta[k]), 2 * ez + 1 + int(kZeta[k]));
        elems.push_back(e);
      }
  // Move the interior corner node and, with it, the mid-side nodes around it.
  pos[id.at({2, 2, 2})] = {1.13, 0.91, 1.07};
  for (auto [key, n] : id) {
    const int odd = (key[0] & 1) + (key[1] & 1) + (key[2] & 1);
    // An index distance of 1 from (2, 2, 2) picks the six mid-side nodes on the edges that meet at
    // the centre. Each is put halfway between the moved corner and the far end of its edge, which
    // keeps the edge straight. For (3, 2, 2) the far end has x = 2, so x becomes (1.13 + 2) / 2 =
    // 1.565.
    const bool near_centre = std::abs(key[0] - 2) + std::abs(key[1] - 2) + std::abs(key[2] - 2) == 1;
    if (odd == 1 && near_centre)
      for (int c = 0; c < 3; ++c) pos[n][c] = 0.5 * (pos[id.at({2, 2, 2})][c] + 0.5 * (2 * key[c] - 2));
  }
  const int nn = static_cast<int>(pos.size()), neq = 3 * nn;
  // A node is interior if none of its grid indices is 0 or 4, the two outer planes. The test uses
  // the grid key and not the position, so moving nodes does not change the answer.
  auto interior = [&](int n) {
    for (auto [key, m] : id)
      if (m == n) return key[0] % 4 != 0 && key[1] % 4 != 0 && key[2] % 4 != 0;
    return false;
  };
  // A linear field has constant strain, which a correct element must reproduce on a distorted
  // mesh. The coefficients make all six strain components nonzero, for example exx = 2e-3 and gxy
  // = (-1 + 0.3) * 1e-3.
  auto field = [](const std::array<double, 3>& p) {
    return std::array{1e-3 * (1 + 2 * p[0] - p[1] + 0.5 * p[2]), 1e-3 * (-1 + 0.3 * p[0] + p[1] - p[2]),
                      1e-3 * (2 - p[0] + 0.7 * p[1] + 1.5 * p[2])};
  };
  for (std::string_view opt : {"REDU", "FULL"}) {
    std::vector<double> kg(static_cast<size_t>(neq) * neq, 0.0);
    for (const auto& e : elems) {
      Coords x{};
      for (int k = 0; k < 20; ++k)
        for (int c = 0; c < 3; ++c) x[3 * k + c] = pos[e[k]][c];
      const Mat60 ke = stif(opt, x, 3.0e7, 0.2);
      // A local unknown a belongs to element node a / 3 in direction a % 3, and the global matrix
      // uses the same scheme with the mesh numbers, stored by columns. Contributions are added
      // because neighbouring elements share nodes.
      for (int a = 0; a < 60; ++a)
        for (int b = 0; b < 60; ++b)
          kg[static_cast<size_t>((3 * e[a / 3] + a % 3) + neq * (3 * e[b / 3] + b % 3))] += ke[a + 60 * b];
    }
    std::vector<double> ulin(static_cast<size_t>(neq));
    for (int n = 0; n < nn; ++n) {
      const auto u = field(pos[n]);
      for (int c = 0; c < 3; ++c) ulin[3 * n + c] = u[c];
    }
    // The linear field is in equilibrium at every interior node.
    std::vector<int> in;
    for (int n = 0; n < nn; ++n)
      if (interior(n)) in.push_back(n);
    ASSERT_EQ(in.size(), 7u);   // the moved corner and its six mid-side nodes
    for (int n : in)
      for (int c = 0; c < 3; ++c) {
        double f = 0.0;
        // With constant stress and no body force, the element forces at an interior node must
        // cancel, so the whole row times the linear field is zero.
        for (int j = 0; j < neq; ++j) f += kg[static_cast<size_t>(3 * n + c + neq * j)] * ulin[j];
        EXPECT_NEAR(f, 0.0, 1e-7) << opt;
      }
    // Boundary values of the field: the interior solution is the field itself.
    const int ni = 3 * static_cast<int>(in.size());
    std::vector<double> a(static_cast<size_t>(ni) * ni), rhs(static_cast<size_t>(ni));
    for (int r = 0; r < ni; ++r) {
      // Row r of the reduced system maps back to its global unknown: r = 4 is direction 1 of the
      // second interior node.
      const int gr = 3 * in[r / 3] + r % 3;
      double s = 0.0;
      // The known boundary displacements move to the right-hand side with a minus sign, and the
      // interior columns stay in the matrix. This gives K_ii u_i = -K_ib u_b for 21 unknowns.
      for (int j = 0; j < neq; ++j)
        if (!interior(j / 3)) s -= kg[static_cast<size_t>(gr + neq * j)] * ulin[j];
      rhs[r] = s;
      for (int c = 0; c < ni; ++c) a[r + ni * c] = kg[static_cast<size_t>(gr + neq * (3 * in[c / 3] + c % 3))];
    }
    int status = 0;
    // The solver writes the solution over rhs, so the comparison below reads displacements from it
    // and not loads.
    ktr::MATR_SOLVE_D(ni, 1, a.data(), rhs.data(), status);
    ASSERT_EQ(status, 0) << opt;
    for (int r = 0; r < ni; ++r) EXPECT_NEAR(rhs[r], ulin[3 * in[r / 3] + r % 3], 1e-13) << opt;
  }
}

TEST(IhexStifLin, CantileverUnderEndMoment) {
  // One element 4 x 1 x 1, nu = 0: pure bending is quadratic and both rules give beam theory.
  const double L = 4.0, h = 1.0, E = 2.0e7, M = 10.0, I = h * h * h * h / 12.0;
  const Coords x = mapped([=](double a, double b, double c) {
    return std::array{L * (a + 1) / 2, h * b / 2, h * c / 2};
  });
  // IHEX_TRAC takes the node coordinates from the global model and not from an argument, so they
  // must be stored there before the call. The record holds the element's node numbers, counted
  // from 1, from entry 4 on.
  ktr::YQ_MODEL().NODC.assign(x.begin(), x.end());
  int32_t rec[24] = {1, 1, 20, 20};
  for (int k = 0; k < 20; ++k) rec[4 + k] = k + 1;
  // Axial traction sigma = -M z / I on the face at x = L (face 2).
  double tv[48] = {}, p0[8] = {}, f1[24], f2[24];
  int32_t nodes[8];
  const int face2[8] = {5, 11, 17, 16, 15, 10, 3, 4};
  // The section is 1 x 1, so I = 1/12 and the traction at z = 0.5 is -10 * 0.5 * 12 = -60. The
  // axial component alone is set, and it varies linearly over the face.
  for (int j = 0; j < 8; ++j) tv[3 * j] = -M * x[3 * (face2[j] - 1) + 2] / I;
  ktr::IHEX_TRAC(2, 2, 0, p0, p0, rec, tv, nodes, f1, f2);
  for (std::string_view opt : {"REDU", "FULL"}) {
    const Mat60 k = stif(opt, x, E, 0.0);
    std::vector<int> freedom;
    // Nodes at x = 0 are clamped and left out. That leaves 12 of the 20 nodes, hence 36 unknowns.
    // The beam field is zero at x = 0, so dropping those columns does not alter the residual
    // below.
    for (int n = 0; n < 20; ++n)
      if (x[3 * n] > 0.0)
        for (int c = 0; c < 3; ++c) freedom.push_back(3 * n + c);
    const int m = static_cast<int>(freedom.size());
    std::vector<double> a(static_cast<size_t>(m) * m), b(static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) a[i + m * j] = k[static_cast<size_t>(freedom[i] + 60 * freedom[j])];
    // The forces come in the face's own node order, so nodes[j], counted from 1, is needed to find
    // the element unknown each one loads.
    for (int j = 0; j < 8; ++j)
      for (int c = 0; c < 3; ++c)
        for (int i = 0; i < m; ++i)
          if (freedom[i] == 3 * (nodes[j] - 1) + c) b[i] += f1[3 * j + c];
    // The beam-theory field ux = -k x z, uz = k x^2 / 2 (k = M / EI) solves both systems; the
    // clamped element keeps a zero-energy mode under the 2x2x2 rule, so only the full rule is
    // solved for it.
    const double kap = M / (E * I);
    for (int i = 0; i < m; ++i) {
      double r = -b[i];
      for (int j = 0; j < m; ++j) {
        const int n = freedom[j] / 3, c = freedom[j] % 3;
        const double uj = c == 0 ? -kap * x[3 * n] * x[3 * n + 2] : c == 2 ? 0.5 * kap * x[3 * n] * x[3 * n] : 0.0;
        r += a[i + m * j] * uj;
      }
      EXPECT_NEAR(r, 0.0, 1e-12) << opt;
    }
    if (opt == "REDU") continue;
    int status = 0;
    ktr::MATR_SOLVE_D(m, 1, a.data(), b.data(), status);
    ASSERT_EQ(status, 0);
    // Picks the z displacement of node 5 on the loaded end. The curvature is 10 / (2e7 / 12) =
    // 6e-6, so the deflection is 6e-6 * 16 / 2 = 4.8e-5.
    for (int i = 0; i < m; ++i)
      if (freedom[i] == 3 * (5 - 1) + 2) {
        EXPECT_NEAR(b[i], M * L * L / (2 * E * I), 1e-12) << opt;
      }
  }
}

// Mirroring turns the Jacobian determinant negative, here -1 * 2 * 3 / 8 = -0.75, and one NaN
// coordinate makes it NaN. Both must stop the run. A plain test for det <= 0 would let NaN pass,
// since comparisons with NaN are false.
TEST(IhexStifLin, MirroredAndNotANumberStop) {
  ktr_test::WorkDir dir;
  struct Case {
    std::string_view opt;
    bool nan;
    std::string_view line2;
  } cases[] = {{"REDU", false, "***ERROR met in subroutine IHEX_STIF_LIN, reduced integration"},
               {"FULL", false, "***ERROR met in subroutine IHEX_STIF_LIN, full integration"},
               {"REDU", true, "***ERROR met in subroutine IHEX_STIF_LIN, reduced integration"}};
  for (const Case& c : cases) {
    Coords x = mirrored(box(1.0, 2.0, 3.0));
    if (c.nan) x = box(1.0, 2.0, 3.0), x[5] = std::nan("");
    Mat60 k(3600);
    const auto out = ktr_test::capture_listing([&] { IHEX_STIF_LIN(c.opt, x.data(), 1.0, 0.25, k.data()); });
    EXPECT_EQ(out.status, 1);
    // The size is asserted first because the checks below index the lines directly. The closing
    // message is searched for instead, as its position is not fixed here.
    ASSERT_GE(out.lines.size(), 5u);
    EXPECT_EQ(out.lines[1], c.line2);
    EXPECT_EQ(out.lines[2], std::string("         determinant inverse Jacobi matrix:  ") +
                                (c.nan ? "         NaN" : "  -0.750E+00"));
    EXPECT_EQ(out.lines[3], "         please contact program responsible");
    EXPECT_NE(std::find(out.lines.begin(), out.lines.end(), " Kestrun execution finished due to found error"),
              out.lines.end());
  }
}

TEST(IhexGaussPoints, StressesAndStrains) {
  const double E = 2.0e4, nu = 0.3, c = 1e-3;
  // The Lamé constants give the expected stresses in closed form: about 11538.5 and 7692.3. Under
  // the stretch the axial stress is 1e-3 * (11538.5 + 2 * 7692.3) = 26.92, and under the shear gxy
  // = c gives 7.69 without a factor 2.
  const double lam = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
  const Coords x = distorted();
  struct Case {
    const char* name;
    std::function<std::array<double, 3>(const double*)> u;
    std::array<double, 6> eps, sig;
  } cases[] = {
      {"zero", [](const double*) { return std::array<double, 3>{0, 0, 0}; }, {}, {}},
      {"translation", [](const double*) { return std::array<double, 3>{0.1, -0.2, 0.3}; }, {}, {}},
      {"stretch", [=](const double* p) { return std::array<double, 3>{c * p[0], 0, 0}; },
       {c, 0, 0, 0, 0, 0}, {c * (lam + 2 * mu), c * lam, c * lam, 0, 0, 0}},
      {"shear", [=](const double* p) { return std::array<double, 3>{c * p[1], 0, 0}; },
       {0, 0, 0, c, 0, 0}, {0, 0, 0, c * mu, 0, 0}},
  };
  for (const auto& cs : cases) {
    std::array<double, 60> u{};
    for (int k = 0; k < 20; ++k) {
      const auto d = cs.u(&x[3 * k]);
      for (int q = 0; q < 3; ++q) u[3 * k + q] = d[q];
    }
    // Eight points with six components each, component q of point g at q + 6 g.
    double eps[48], sig[48];
    ktr::IHEX_STRA_GP(x.data(), u.data(), eps);
    ktr::IHEX_STRE_GP(x.data(), u.data(), E, nu, sig);
    for (int g = 0; g < 8; ++g)
      for (int q = 0; q < 6; ++q) {
        EXPECT_NEAR(eps[q + 6 * g], cs.eps[q], 1e-15) << cs.name;
        EXPECT_NEAR(sig[q + 6 * g], cs.sig[q], 1e-10) << cs.name;
      }
  }
  // A general field on the distorted element: point g agrees with IHEX_SHAP_DER there.
  std::array<double, 60> u{};
  for (int i = 0; i < 60; ++i) u[i] = 1e-3 * std::sin(1.7 * i);
  double eps[48];
  ktr::IHEX_STRA_GP(x.data(), u.data(), eps);
  for (int g = 0; g < 8; ++g) {
    // The bits of g give the signs of the point, with xi changing fastest: g = 5 is (+, -, +). The
    // kernel must number its points in the same order for this comparison to hold.
    const double p[3] = {(g & 1) ? kA : -kA, (g & 2) ? kA : -kA, (g & 4) ? kA : -kA};
    double e[6], det, aji[9], dxi[20], deta[20], dzeta[20];
    shap(x, u, p, e, det, aji, dxi, deta, dzeta);
    for (int q = 0; q < 6; ++q) EXPECT_NEAR(eps[q + 6 * g], e[q], 1e-15);
  }
}

// The loads of a uniform acceleration are not equal shares: corners take -1/8 and mid-side nodes
// 1/6 of the total, and 8 * (-1/8) + 12 / 6 = 1. For volume 6 and value 1 that is -0.75 and 1.0.
// Unlike the stiffness, a mirrored element does not stop here but gives loads of opposite sign.
TEST(IhexLoads, AccelerationLoad) {
  const Coords b = box(2.0, 1.0, 3.0);
  const double vol = 6.0;
  struct Case {
    const char* name;
    Coords x;
    std::array<double, 3> v;
    double sign;
  } cases[] = {{"box", b, {1.0, -2.0, 0.5}, 1.0}, {"x only", b, {3.0, 0.0, 0.0}, 1.0},
               {"zero", b, {0.0, 0.0, 0.0}, 1.0}, {"mirrored", mirrored(b), {1.0, -2.0, 0.5}, -1.0}};
  for (const auto& c : cases) {
    std::array<double, 60> v{}, f{};
    for (int k = 0; k < 20; ++k)
      for (int d = 0; d < 3; ++d) v[3 * k + d] = c.v[d];
    ktr::IHEX_ACC_LOAD(c.x.data(), v.data(), f.data());
    for (int k = 0; k < 20; ++k) {
      // Nodes 1-8 and 13-20 run round the two end faces with corners at the odd numbers, which are
      // even k here. Nodes 9-12 lie between the faces and are mid-side nodes.
      const bool corner = (k < 8 || k >= 12) && k % 2 == 0;   // the mirror keeps the node kinds
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(f[3 * k + d], c.sign * c.v[d] * vol * (corner ? -1.0 / 8.0 : 1.0 / 6.0), 1e-12) << c.name;
    }
  }
  // Distorted element: each direction sums to v times the volume of the eight-point rule.
  const Coords x = distorted();
  std::array<double, 60> v{}, f{};
  for (int k = 0; k < 20; ++k) v[3 * k] = 2.0, v[3 * k + 1] = -1.0;
  ktr::IHEX_ACC_LOAD(x.data(), v.data(), f.data());
  double volume = 0.0;
  const std::array<double, 60> zero{};
  for (int g = 0; g < 8; ++g) {
    const double p[3] = {(g & 1) ? kA : -kA, (g & 2) ? kA : -kA, (g & 4) ? kA : -kA};
    double e[6], det, aji[9], dxi[20], deta[20], dzeta[20];
    shap(x, zero, p, e, det, aji, dxi, deta, dzeta);
    // The eight Gauss weights are 1, so the sum of the determinants is the volume as the rule sees
    // it.
    volume += det;
  }
  double s[3] = {0, 0, 0};
  for (int k = 0; k < 20; ++k)
    for (int d = 0; d < 3; ++d) s[d] += f[3 * k + d];
  EXPECT_NEAR(s[0], 2.0 * volume, 1e-12);
  EXPECT_NEAR(s[1], -volume, 1e-12);
  EXPECT_NEAR(s[2], 0.0, 1e-14);
}

TEST(IhexLoads, FreeStrainLoad) {
  const double E = 3.0e7, nu = 0.2, eps = 1e-4, L = 2.0;
  // Equal strain in three directions gives a hydrostatic stress, 3e7 * 1e-4 / 0.6 = 5000. On a 2 x
  // 2 face that is -1666.7 at a corner and 6666.7 at a mid-side node.
  const double sigma = E * eps / (1 - 2 * nu);
  const Coords x = box(L, L, L);
  const float e8[8] = {float(eps), float(eps), float(eps), float(eps), float(eps), float(eps), float(eps), float(eps)};
  std::array<double, 60> f{}, fneg{}, f0{};
  ktr::IHEX_EPS0_LOAD(x.data(), e8, E, nu, f.data());
  const float neg[8] = {-e8[0], -e8[0], -e8[0], -e8[0], -e8[0], -e8[0], -e8[0], -e8[0]}, zero[8] = {};
  ktr::IHEX_EPS0_LOAD(x.data(), neg, E, nu, fneg.data());
  ktr::IHEX_EPS0_LOAD(x.data(), zero, E, nu, f0.data());
  const double s8 = double(e8[0]) / eps;   // the 32-bit strain as it enters
  for (int k = 0; k < 20; ++k)
    for (int d = 0; d < 3; ++d) {
      const double xd = x[3 * k + d];
      // Inside the body the constant stress balances itself, so a direction carries load just
      // where the node lies on a face normal to it. A corner has load in three directions, a
      // mid-side node in two.
      const bool on_face = xd == 0.0 || xd == L;
      const bool corner = ((k < 8 || k >= 12) && k % 2 == 0);
      double want = 0.0;
      if (on_face) want = (xd == L ? 1.0 : -1.0) * sigma * s8 * L * L * (corner ? -1.0 / 12.0 : 1.0 / 3.0);
      EXPECT_NEAR(f[3 * k + d], want, 1e-9) << k << " " << d;
      // Exact equality holds because the load is linear in the strain and a sign change does not
      // affect rounding.
      EXPECT_EQ(fneg[3 * k + d], -f[3 * k + d]);
      EXPECT_EQ(f0[3 * k + d], 0.0);
    }
  // Any element, any strains per point: self-equilibrated; nu = 0 gives sigma = E eps.
  const Coords xd = distorted();
  // Strains of mixed sign and size leave no uniform stress, yet each direction still sums to zero
  // because the shape derivatives do.
  const float var[8] = {1e-4f, -2e-4f, 3e-5f, 0.0f, 5e-4f, 1e-5f, -1e-4f, 2e-4f};
  ktr::IHEX_EPS0_LOAD(xd.data(), var, E, nu, f.data());
  for (int d = 0; d < 3; ++d) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k) s += f[3 * k + d];
    EXPECT_NEAR(s, 0.0, 1e-9);
  }
  ktr::IHEX_EPS0_LOAD(x.data(), e8, E, 0.0, f.data());
  EXPECT_NEAR(f[3 * 4], E * double(e8[0]) * L * L * (-1.0 / 12.0), 1e-9);   // node 5 at x = L
}

TEST(IhexLoads, FaceTraction) {
  ktr_test::WorkDir dir;
  const Coords x = box(2.0, 3.0, 1.5);
  ktr::YQ_MODEL().NODC.assign(x.begin(), x.end());
  int32_t rec[24] = {1, 1, 20, 20};
  for (int k = 0; k < 20; ++k) rec[4 + k] = k + 1;
  int32_t nodes[8];
  double f1[24], f2[24], tv[48] = {}, p1[8], p2[8];
  struct Face {
    int face;
    double area;
    // The areas follow from the 2 x 3 x 1.5 box: 3 * 1.5 = 4.5 for the x faces, 2 * 1.5 = 3 for y
    // and 2 * 3 = 6 for z.
    std::array<double, 3> m;   // unit outward normal
  } faces[] = {{1, 4.5, {-1, 0, 0}}, {2, 4.5, {1, 0, 0}}, {3, 3.0, {0, -1, 0}},
               {4, 3.0, {0, 1, 0}},  {5, 6.0, {0, 0, -1}}, {6, 6.0, {0, 0, 1}}};
  for (const Face& fc : faces) {
    // Uniform pressure p: total -p A m, corners -1/12, mid-side nodes +1/3.
    for (int j = 0; j < 8; ++j) p1[j] = 5.0, p2[j] = 99.0;
    // With the third argument 0 the second set must be ignored, so the 99 in p2 may not reach f2.
    // Pressure acts against the outward normal: on face 1 the total is +22.5 in x, -1.875 per
    // corner and 7.5 per mid-side node.
    ktr::IHEX_TRAC(fc.face, 1, 0, p1, p2, rec, tv, nodes, f1, f2);
    for (int j = 0; j < 8; ++j)
      for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(f1[3 * j + d], -5.0 * fc.area * fc.m[d] * (j % 2 == 0 ? -1.0 / 12 : 1.0 / 3), 1e-12) << fc.face;
        EXPECT_EQ(f2[3 * j + d], 0.0);
      }
    // Traction vectors, second set too.
    for (int j = 0; j < 8; ++j)
      for (int d = 0; d < 3; ++d) tv[3 * j + d] = 1.0 + d, tv[24 + 3 * j + d] = -2.0 * (1.0 + d);
    // Kind 2 takes the vectors in tv, the second set starting at entry 24. The pressures still
    // hold values, but the expected forces do not contain them.
    ktr::IHEX_TRAC(fc.face, 2, 1, p1, p2, rec, tv, nodes, f1, f2);
    for (int j = 0; j < 8; ++j)
      for (int d = 0; d < 3; ++d) {
        const double share = fc.area * (j % 2 == 0 ? -1.0 / 12 : 1.0 / 3);
        EXPECT_NEAR(f1[3 * j + d], (1.0 + d) * share, 1e-12);
        EXPECT_NEAR(f2[3 * j + d], -2.0 * (1.0 + d) * share, 1e-12);
      }
  }
  // Pressure at face node 1 only of a square face: -p m A/108 (2, -2, 0, -4, 1, -4, 0, -2).
  const Coords sq = box(2.0, 2.0, 1.0);
  ktr::YQ_MODEL().NODC.assign(sq.begin(), sq.end());
  for (int j = 0; j < 8; ++j) p1[j] = j == 0 ? 7.0 : 0.0;
  ktr::IHEX_TRAC(6, 1, 0, p1, p2, rec, tv, nodes, f1, f2);
  // The pattern sums to -9, so the total force is -7 * 4 / 108 * -9 = 2.333. That equals -p times
  // -A/12, the integral of a corner shape function over the face.
  const double pattern[8] = {2, -2, 0, -4, 1, -4, 0, -2};
  const int face6[8] = {19, 20, 13, 14, 15, 16, 17, 18};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(nodes[j], face6[j]);
    EXPECT_NEAR(f1[3 * j + 2], -7.0 * 4.0 / 108.0 * pattern[j], 1e-13);
  }
  // A face number outside 1-6 is an internal error, not a read past the face table.
  for (int bad : {0, 7}) {
    const auto out = ktr_test::capture_listing([&] { ktr::IHEX_TRAC(bad, 1, 0, p1, p2, rec, tv, nodes, f1, f2); });
    EXPECT_EQ(out.status, 1);
    ASSERT_GE(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[1], "***ERROR met in subroutine IHEX_TRAC");
    EXPECT_EQ(out.lines[2], "   face No. outside 1 to 6:       " + std::to_string(bad));
  }
  // The model is global, so the coordinates are dropped to keep them out of later tests.
  ktr::YQ_MODEL().NODC.clear();
}

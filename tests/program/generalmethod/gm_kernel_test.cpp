// The layer kernel against hand values: principal strains of plane states, the directions'
// orientation, the stress transformation as V diag(s) V^T, and the per-direction concrete
// evaluation (crack spacing, lateral strain, secant) of LAYER_PSTR.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "program/generalmethod/gm_kernel.h"

namespace ktr {
namespace {

constexpr double kTol = 1e-12;

TEST(GmPrinc3, PlaneStatesByHand) {
  struct Case {
    const char* what;
    double eps[6];
    double w[3];
  } cases[] = {
      {"zero", {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
      {"uniaxial tension", {1e-3, 0, 0, 0, 0, 0}, {0, 0, 1e-3}},
      {"biaxial", {1e-3, -2e-3, 0, 0, 0, 0}, {-2e-3, 0, 1e-3}},
      // Pure shear: +-gamma/2.
      {"pure shear", {0, 0, 0, 2e-3, 0, 0}, {-1e-3, 0, 1e-3}},
      // (a+b)/2 +- sqrt(((a-b)/2)^2 + (g/2)^2) = 1e-3 +- sqrt(1e-6 + 1e-6).
      {"general plane", {2e-3, 0, 0, 2e-3, 0, 0}, {1e-3 - std::sqrt(2e-6), 0, 1e-3 + std::sqrt(2e-6)}},
      // Transverse shear: the 1-3 plane.
      {"transverse shear", {0, 0, 0, 0, 4e-3, 0}, {-2e-3, 0, 2e-3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double w[3], o[36];
    PRINC3_DP(c.eps, w, o);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(w[k], c.w[k], kTol);
  }
}

TEST(GmPrinc3, DirectionsOrientedAndOrthonormal) {
  const double eps[6] = {1e-3, -2e-3, 0.5e-3, 1.5e-3, -0.7e-3, 0.9e-3};
  double w[3], o[36];
  PRINC3_DP(eps, w, o);
  const double* v = GM_PDIR();
  EXPECT_LT(w[0], w[1]);
  EXPECT_LT(w[1], w[2]);
  for (int k = 0; k < 3; ++k) {
    const double* c = v + 3 * k;
    const double mx = std::max({std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2])});
    int m = 0;
    while (m < 2 && std::fabs(c[m]) < mx * (1.0 - 1e-12)) ++m;
    EXPECT_GT(c[m], 0.0) << "column " << k;
    for (int j = 0; j < 3; ++j) {
      const double d = c[0] * v[3 * j] + c[1] * v[3 * j + 1] + c[2] * v[3 * j + 2];
      EXPECT_NEAR(d, k == j ? 1.0 : 0.0, kTol);
    }
  }
  // V diag(w) V^T gives the tensor back (shears halved).
  const double a[3][3] = {{eps[0], eps[3] / 2, eps[4] / 2},
                          {eps[3] / 2, eps[1], eps[5] / 2},
                          {eps[4] / 2, eps[5] / 2, eps[2]}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += v[3 * k + i] * w[k] * v[3 * k + j];
      EXPECT_NEAR(s, a[i][j], kTol);
    }
  // Pure shear at 45 degrees: the tension axis (1, 1, 0)/sqrt2, the compression axis
  // (1, -1, 0)/sqrt2 (tie of magnitudes: the first component positive).
  const double shear[6] = {0, 0, 0, 2e-3, 0, 0};
  PRINC3_DP(shear, w, o);
  const double r = 1.0 / std::sqrt(2.0);
  EXPECT_NEAR(v[0], r, kTol);
  EXPECT_NEAR(v[1], -r, kTol);
  EXPECT_NEAR(v[6], r, kTol);
  EXPECT_NEAR(v[7], r, kTol);
}

TEST(GmTrans6, PrincipalStressesBackToSectionAxes) {
  // Pure shear directions with s = (-tau, 0, tau): section stresses 0, 0, 0, tau, 0, 0.
  const double shear[6] = {0, 0, 0, 2e-3, 0, 0};
  double w[3], o[36];
  PRINC3_DP(shear, w, o);
  const double tau = 3.0;
  const double s[6] = {-tau, 0, tau, 0, 0, 0};
  double sig[6] = {};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) sig[r] += o[r + 6 * c] * s[c];
  const double want[6] = {0, 0, 0, tau, 0, 0};
  for (int r = 0; r < 6; ++r) EXPECT_NEAR(sig[r], want[r], 1e-12);
  // A principal shear t12 in the principal frame of the identity maps to tau12 unchanged;
  // t13 to tau13.
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  trans6(id, o);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(o[r + 6 * c], r == c ? 1.0 : 0.0);
}

CmpgmRec b30() {
  CmpgmRec r = CmpgmRec::defaults();
  r.set_i(CmpgmRec::GR, 30);
  CMPGM_GRADE(r);
  return r;
}

ClayRec layer(double c1, double c2, double c3, double water = 0.0) {
  ClayRec l;
  l[ClayRec::kInvCrack] = c1;
  l[ClayRec::kInvCrack + 1] = c2;
  l[ClayRec::kInvCrack + 2] = c3;
  l[ClayRec::kWater] = water;
  l[ClayRec::kStiffening] = 500.0;
  return l;
}

TEST(GmLayerPstr, UniaxialTensionByHand) {
  const CmpgmRec s = b30();
  const double g = s.word_f(CmpgmRec::MFU);
  const double eps1 = 1e-3;
  const double eps[6] = {eps1, 0, 0, 0, 0, 0};
  double w[3], o[36], sig[6], sec[3], cap[3], soft[3];
  PRINC3_DP(eps, w, o);
  const double* v = GM_PDIR();
  EXPECT_NEAR(std::fabs(v[6]), 1.0, kTol);  // third direction = section axis 1
  const ClayRec l = layer(1 / 0.15, 1 / 0.25, 1 / 1.0);
  layer_pstr(s, LS_ULS, l, v, w, sig, sec, cap, soft);
  // Tension stiffening: ftc / (1 + sqrt(500 eps)) / gamma; crack spacing 1/c1 = 0.15 m.
  const double ftc = s.word_f(CmpgmRec::FTC);
  const double st = ftc / (1.0 + std::sqrt(500.0 * eps1)) / g;
  EXPECT_NEAR(sig[2], st, 1e-4 * st);
  EXPECT_NEAR(sec[2], st / eps1, 1e-4 * st / eps1);
  const double vc = 180.0 * std::sqrt(30.0) /
                    (0.31 + 24.0 * eps1 * 0.15 / (s.word_f(CmpgmRec::AGS) + 0.016)) / g;
  EXPECT_NEAR(cap[2], vc, 1e-4 * vc);
  EXPECT_EQ(soft[2], 0.0);
  // The two zero strains: compression branch, lateral strain eps1 (softening 1/(0.8 + 0.17)
  // is above 1 and so not applied); no stress, the secant of the law at zero, strength fc.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(sig[k], 0.0);
    EXPECT_EQ(cap[k], 0.0);
    EXPECT_NEAR(sec[k], s.word_f(CmpgmRec::ECN) / g, 1e-3 * s.word_f(CmpgmRec::ECN));
    EXPECT_NEAR(soft[k], s.word_f(CmpgmRec::PSI) / g, 1e-2);
  }
  EXPECT_EQ(sig[3], 0.0);
  EXPECT_EQ(sig[5], 0.0);
}

TEST(GmLayerPstr, LateralStrainAndCrackSpacingChoices) {
  const CmpgmRec s = b30();
  const ClayRec l = layer(1 / 0.1, 1 / 0.2, 1 / 0.4);
  double w[3], o[36], sig[6], sec[3], cap[3], soft[3];
  ConcreteResult r;
  // One compressive direction with two tensile partners: softened by sqrt(e1^2 + e2^2).
  const double a[6] = {3e-3, 1e-3, -1e-3, 0, 0, 0};
  PRINC3_DP(a, w, o);
  layer_pstr(s, LS_ALS, l, GM_PDIR(), w, sig, sec, cap, soft);
  cmpgm_soft(s, LS_ALS, 0.0f, -1e-3f, static_cast<float>(std::sqrt(10e-6)), 500.0f, 0.0f, r);
  EXPECT_FLOAT_EQ(static_cast<float>(sig[0]), r[0]);
  EXPECT_FLOAT_EQ(static_cast<float>(soft[0]), r[3]);
  // Tension along axis 2: crack spacing 0.2; along axis 1: 0.1; both without lateral strain.
  cmpgm_soft(s, LS_ALS, 0.0f, 1e-3f, 0.0f, 500.0f, 0.2f, r);
  EXPECT_FLOAT_EQ(static_cast<float>(sig[1]), r[0]);
  EXPECT_FLOAT_EQ(static_cast<float>(cap[1]), r[4]);
  cmpgm_soft(s, LS_ALS, 0.0f, 3e-3f, 0.0f, 500.0f, 0.1f, r);
  EXPECT_FLOAT_EQ(static_cast<float>(cap[2]), r[4]);
  // One tensile partner: it is the lateral strain.
  const double b[6] = {2e-3, -1e-3, -0.5e-3, 0, 0, 0};
  PRINC3_DP(b, w, o);
  layer_pstr(s, LS_ULS, l, GM_PDIR(), w, sig, sec, cap, soft);
  cmpgm_soft(s, LS_ULS, 0.0f, -1e-3f, 2e-3f, 500.0f, 0.0f, r);
  EXPECT_FLOAT_EQ(static_cast<float>(sig[0]), r[0]);
  EXPECT_DOUBLE_EQ(sec[0], static_cast<double>(r[0]) / static_cast<double>(-1e-3f));
  // A tension direction at 45 degrees in the 1-2 plane: 1 / ((c1 + c2)/sqrt 2).
  const double c[6] = {0, 0, 0, 2e-3, 0, 0};
  PRINC3_DP(c, w, o);
  layer_pstr(s, LS_ULS, l, GM_PDIR(), w, sig, sec, cap, soft);
  const float crack = static_cast<float>(1.0 / ((10.0 + 5.0) / std::sqrt(2.0)));
  cmpgm_soft(s, LS_ULS, 0.0f, 1e-3f, 0.0f, 500.0f, crack, r);
  EXPECT_FLOAT_EQ(static_cast<float>(cap[2]), r[4]);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

TEST(GmPrinc3, ClosedFormAgreesWithDsyev) {
  // Strain states of the size a shell response meets, with a fixed pseudo-random sequence.
  unsigned s = 12345u;
  auto next = [&s] {
    s = s * 1103515245u + 12345u;
    return (static_cast<double>((s >> 8) & 0xFFFF) / 65535.0 - 0.5) * 4e-3;
  };
  double worst_w = 0.0, worst_v = 0.0;
  for (int n = 0; n < 2000; ++n) {
    const double eps[6] = {next(), next(), next(), next(), next(), next()};
    double w[3], v[9], wc[3], vc[9];
    princ3_dsyev(eps, w, v);
    princ3_closed(eps, wc, vc);
    for (int k = 0; k < 3; ++k) worst_w = std::max(worst_w, std::fabs(w[k] - wc[k]));
    for (int k = 0; k < 9; ++k) worst_v = std::max(worst_v, std::fabs(v[k] - vc[k]));
  }
  EXPECT_LT(worst_w, 1e-12);
  EXPECT_LT(worst_v, 1e-12);
  // A repeated eigenvalue (uniaxial strain) goes to dsyev: the zeros stay exact.
  const double uni[6] = {1e-3, 0, 0, 0, 0, 0};
  double w[3], v[9];
  princ3_closed(uni, w, v);
  EXPECT_NEAR(w[0], 0.0, 1e-15);
  EXPECT_NEAR(w[1], 0.0, 1e-15);
  EXPECT_NEAR(w[2], 1e-3, 1e-15);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The section stresses as the kernel's three steps give them: PRINC3_DP, LAYER_PSTR's kernel
// and the first three columns of o times the principal stresses.
void reference_stress(const CmpgmRec& set, int ls, float stiff, const double e[6], double sig[6]) {
  double w[3], o[36], s[6], sec[3], cap[3], soft[3];
  PRINC3_DP(e, w, o);
  ClayRec l;
  // Water and crack spacings that the stress must not depend on.
  l[ClayRec::kInvCrack] = 1 / 0.1;
  l[ClayRec::kInvCrack + 1] = 1 / 0.2;
  l[ClayRec::kInvCrack + 2] = 1 / 0.4;
  l[ClayRec::kWater] = 150.0;
  l[ClayRec::kStiffening] = stiff;
  layer_pstr(set, ls, l, GM_PDIR(), w, s, sec, cap, soft);
  for (int r = 0; r < 6; ++r) {
    double v = 0.0;
    for (int c = 0; c < 3; ++c) v += o[r + 6 * c] * s[c];
    sig[r] = v;
  }
}

// The stress word alone, to the bit, in every branch of the law: compression on the base
// curve, past the peak and past the ultimate strain, softened or not; tension below and past
// cracking, normal weight and fibre (below and past EPT); both limit-state factors.
TEST(GmLayerStresses, StressWordOfTheLawToTheBit) {
  CmpgmRec nw = CmpgmRec::defaults(), fr = CmpgmRec::defaults();
  nw.set_i(CmpgmRec::GR, 30);
  CMPGM_GRADE(nw);
  fr.set_i(CmpgmRec::FR, 40);
  CMPGM_GRADE(fr);
  const float strains[] = {-0.02f, -0.0045f, -0.0035f, -0.002f, -0.0005f, -1e-6f, -0.0f, 0.0f,
                           1e-6f, 5e-5f, 2e-4f, 1e-3f, 0.009f, 0.011f, 0.05f};
  const float laterals[] = {-1e-3f, 0.0f, 5e-4f, 0.0012f, 4e-3f};
  int n = 0;
  for (const CmpgmRec* s : {&nw, &fr})
    for (int ls : {LS_ULS, LS_ALS, LS_SLS})
      for (float eps : strains)
        for (float lat : laterals)
          for (float stiff : {0.0f, 200.0f, 500.0f}) {
            ConcreteResult r;
            cmpgm_soft(*s, ls, 77.0f, eps, lat, stiff, 0.3f, r);
            const float got = cmpgm_soft_stress(*s, ls, eps, lat, stiff);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(r[0]))
                << "eps " << eps << " lateral " << lat << " stiff " << stiff << " ls " << ls;
            ++n;
          }
  EXPECT_EQ(n, 2 * 3 * 15 * 5 * 3);
}

// The section stresses of any number of states at once equal the kernel's three steps to the
// bit: random states of a shell's size, and the states the closed form leaves to dsyev
// (isotropic, two equal principal strains, plane states with a zero third strain).
TEST(GmLayerStresses, StatesSideBySideEqualTheKernelToTheBit) {
  CmpgmRec nw = CmpgmRec::defaults(), fr = CmpgmRec::defaults();
  nw.set_i(CmpgmRec::GR, 35);
  CMPGM_GRADE(nw);
  fr.set_i(CmpgmRec::FR, 30);
  CMPGM_GRADE(fr);
  std::vector<std::array<double, 6>> states = {
      {0, 0, 0, 0, 0, 0},
      {1e-3, 1e-3, 1e-3, 0, 0, 0},
      {-2e-3, -2e-3, -2e-3, 0, 0, 0},
      {1e-3, 1e-3, -2e-3, 0, 0, 0},
      {1e-3, -5e-4, 0, 0, 0, 0},
      {0, 0, 0, 2e-3, 0, 0},
      {2e-3, 0, 0, 2e-3, 0, 0},
      {-3e-3, 1e-3, 0, 1e-3, 1e-4, -2e-4},
      {1e-3, 1e-3 + 1e-12, 0, 0, 0, 0},
  };
  unsigned u = 4242u;
  auto next = [&u] {
    u = u * 1103515245u + 12345u;
    return (static_cast<double>((u >> 8) & 0xFFFF) / 65535.0 - 0.5) * 6e-3;
  };
  for (int k = 0; k < 400; ++k) {
    std::array<double, 6> e = {next(), next(), next(), next(), next(), next()};
    if (k % 4 == 1) e[4] = e[5] = 0.0;           // no transverse shear
    if (k % 4 == 2) e[2] = 0.0;                  // eps3 = 0
    if (k % 4 == 3) {
      // Two principal strains apart by 1e-2 to 1e-9 of the third's distance, on axes turned
      // about two angles: both sides of where the closed form hands over to dsyev.
      const double l0 = next(), l2 = l0 + 2e-3, l1 = l0 + std::pow(10.0, -2.0 - (k / 4) % 8) * 2e-3;
      const double a = 3.0 * next() * 1e3, b = 2.0 * next() * 1e3;
      const double r[3][3] = {{std::cos(a) * std::cos(b), -std::sin(a), std::cos(a) * std::sin(b)},
                              {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)},
                              {-std::sin(b), 0.0, std::cos(b)}};
      const double l[3] = {l0, l1, l2};
      double t[3][3] = {};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          for (int c = 0; c < 3; ++c) t[i][j] += r[i][c] * l[c] * r[j][c];
      e = {t[0][0], t[1][1], t[2][2], 2.0 * t[0][1], 2.0 * t[0][2], 2.0 * t[1][2]};
    }
    states.push_back(e);
  }
  std::vector<float> stiff(states.size());
  for (std::size_t k = 0; k < states.size(); ++k) stiff[k] = k % 3 == 0 ? 0.0f : (k % 3 == 1 ? 500.0f : 250.0f);
  const auto* eps = reinterpret_cast<const double(*)[6]>(states[0].data());
  for (const CmpgmRec* set : {&nw, &fr})
    for (int ls : {LS_ULS, LS_SLS}) {
      std::vector<std::array<double, 6>> want(states.size());
      for (std::size_t k = 0; k < states.size(); ++k) reference_stress(*set, ls, stiff[k], states[k].data(), want[k].data());
      // One at a time, then in batches of every size up to past the widest.
      for (std::size_t k = 0; k < states.size(); ++k) {
        double sig[6];
        layer_section_stress(*set, ls, stiff[k], states[k].data(), sig);
        for (int r = 0; r < 6; ++r) ASSERT_EQ(bits(sig[r]), bits(want[k][static_cast<std::size_t>(r)])) << "state " << k << " row " << r;
      }
      for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 20}) {
        std::vector<std::array<double, 6>> got(states.size());
        auto* sig = reinterpret_cast<double(*)[6]>(got[0].data());
        for (std::size_t k0 = 0; k0 < states.size(); k0 += static_cast<std::size_t>(n)) {
          const int m = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), states.size() - k0));
          layer_section_stresses(*set, ls, stiff.data() + k0, m, eps + k0, sig + k0);
        }
        for (std::size_t k = 0; k < states.size(); ++k)
          for (int r = 0; r < 6; ++r)
            ASSERT_EQ(bits(got[k][static_cast<std::size_t>(r)]), bits(want[k][static_cast<std::size_t>(r)]))
                << "batch " << n << " state " << k << " row " << r;
      }
    }
}

}  // namespace
}  // namespace ktr

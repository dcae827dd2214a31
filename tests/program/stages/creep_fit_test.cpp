// The creep function fit against an independent least-squares solution (LAPACK's QR
// solver dgels on the 91 x 5 system in double precision; the fit's single-precision samples
// put it within 1e-5 of that), the cofactor inverses, and the
// creep data of an element.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "program/stages/creep_fit.h"

#include "platform/blas.h"

// LAPACK's least squares from the libraries the program loads.
namespace {
void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
            const int* ldb, double* work, const int* lwork, int* info, std::size_t trans_len) {
  using F = void (*)(const char*, const int*, const int*, const int*, double*, const int*, double*, const int*,
                     double*, const int*, int*, std::size_t);
  reinterpret_cast<F>(plat::lapack_symbol("dgels_"))(trans, m, n, nrhs, a, lda, b, ldb, work, lwork, info,
                                                      trans_len);
}
}  // namespace

namespace {

constexpr float kLambda[5] = {3.3f, 0.3f, 0.01f, 0.001f, 0.0001f};

// Least squares of (t/(t+bh))^0.3 by the five exponential terms at t = 10^(0.05062545 i).
std::array<double, 5> reference_fit(double bh) {
  constexpr int m = 91, n = 5;
  std::vector<double> a(static_cast<std::size_t>(m * n)), b(m);
  for (int i = 0; i < m; ++i) {
    const double t = std::pow(10.0, 0.05062545 * i);
    b[static_cast<std::size_t>(i)] = std::pow(t / (t + bh), 0.3);
    for (int j = 0; j < n; ++j) {
      const double lt = static_cast<double>(kLambda[j]) * t;
      a[static_cast<std::size_t>(i + m * j)] = lt < 30.0 ? 1.0 - std::exp(-lt) : 1.0;
    }
  }
  const int nrhs = 1, lwork = 1000;
  int info = 0;
  std::vector<double> work(lwork);
  dgels_("N", &m, &n, &nrhs, a.data(), &m, b.data(), &m, work.data(), &lwork, &info, 1);
  EXPECT_EQ(info, 0);
  return {b[0], b[1], b[2], b[3], b[4]};
}

TEST(CreepFit, AgainstAnIndependentLeastSquaresFit) {
  float c[5];
  int status = 7;
  ktr::CREEP_COF(300.0f, kLambda, c, status);
  EXPECT_EQ(status, 0);
  const double expected[5] = {0.1036, 0.2365, 0.4672, 0.1701, 0.0209};
  const std::array<double, 5> ref = reference_fit(300.0);
  double worst = 0.0;
  for (int j = 0; j < 5; ++j) {
    EXPECT_NEAR(c[j], expected[j], 5e-4) << "c" << j + 1;
    EXPECT_NEAR(c[j], ref[static_cast<std::size_t>(j)], 1e-5) << "c" << j + 1;
  }
  // The fitted sum stays within about 0.026 of the target over the sample times.
  for (int i = 0; i <= 90; ++i) {
    const double t = std::pow(10.0, 0.05062545 * i);
    double s = 0.0;
    for (int j = 0; j < 5; ++j) s += c[j] * (kLambda[j] * t < 30.0 ? 1.0 - std::exp(-kLambda[j] * t) : 1.0);
    worst = std::max(worst, std::fabs(s - std::pow(t / (t + 300.0), 0.3)));
  }
  EXPECT_LT(worst, 0.027);
  EXPECT_GT(worst, 0.02);
  // Another beta_H: the same normal matrix, another right-hand side.
  ktr::CREEP_COF(1000.0f, kLambda, c, status);
  const std::array<double, 5> ref2 = reference_fit(1000.0);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(c[j], ref2[static_cast<std::size_t>(j)], 1e-5) << "c" << j + 1;
}

TEST(CreepFit, CofactorInverses) {
  double id[25] = {}, inv[25];
  for (int k = 0; k < 5; ++k) id[k * 6] = 1.0;
  bool ok = false;
  ktr::MATINV5(id, inv, ok);
  EXPECT_TRUE(ok);
  for (int k = 0; k < 25; ++k) EXPECT_EQ(inv[k], id[k]);
  // A full matrix: A inverse times A is the identity.
  double a[25];
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) a[i + 5 * j] = (i == j ? 6.0 : 0.0) + 1.0 / (1.0 + i + 2 * j);
  ktr::MATINV5(a, inv, ok);
  ASSERT_TRUE(ok);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      double s = 0.0;
      for (int k = 0; k < 5; ++k) s += inv[i + 5 * k] * a[k + 5 * j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13);
    }
  // Two equal rows, and a determinant of exactly 1.0e-10: zeros and false.
  double b[25];
  for (int k = 0; k < 25; ++k) b[k] = a[k];
  for (int j = 0; j < 5; ++j) b[1 + 5 * j] = b[0 + 5 * j];
  ktr::MATINV5(b, inv, ok);
  EXPECT_FALSE(ok);
  for (double v : inv) EXPECT_EQ(v, 0.0);
  double d[25] = {};
  d[0] = 1.0e-10;
  for (int k = 1; k < 5; ++k) d[k * 6] = 1.0;
  ktr::MATINV5(d, inv, ok);
  EXPECT_FALSE(ok);
  d[0] = 1.01e-10;
  ktr::MATINV5(d, inv, ok);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(inv[0], 1.0 / 1.01e-10, 1.0);
  // 4 x 4 in single precision.
  const float f[16] = {4, 1, 0, 0, 1, 3, 1, 0, 0, 1, 2, 1, 0, 0, 1, 5};
  float g[16];
  ktr::MATINV4(f, g);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += g[i + 4 * k] * f[k + 4 * j];
      EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-6f);
    }
}

TEST(CreepFit, CreepDataOfAnElement) {
  // T = 0.5 m, TFAC 1, one section: h0 = 500 mm. fcm 35 takes the first expressions.
  ktr::CreepData d = ktr::creep_data(0.5f, 1, 1.0f, 35.0f, 70.0f);
  EXPECT_FLOAT_EQ(d.h0, 500.0f);
  EXPECT_NEAR(d.beta_fcm, 16.8 / std::sqrt(35.0), 1e-6);
  const double x18 = std::pow(0.84, 18.0);
  EXPECT_NEAR(d.phi_rh, 1.0 + 0.3 / (0.1 * std::pow(500.0, 0.333)), 1e-5);
  EXPECT_NEAR(d.beta_h, std::min(1.5 * (1 + x18) * 500.0 + 250.0, 1500.0), 1e-2);
  // fcm 35.1 takes the second.
  d = ktr::creep_data(0.5f, 1, 1.0f, 35.1f, 70.0f);
  const double a = 35.0 / 35.1;
  EXPECT_NEAR(d.phi_rh, (1.0 + std::pow(a, 0.7) * 0.3 / (0.1 * std::pow(500.0, 0.333))) * std::pow(a, 0.2), 1e-5);
  EXPECT_NEAR(d.beta_h, 1.5 * (1 + x18) * 500.0 + 250.0 * std::sqrt(a), 1e-2);
  // Two sections of 0.5 m each with TFAC 1.4: h0 = 1.0 x 1000 x 1.4 / 2 = 700 mm, and beta_H
  // at its cap 1500 sqrt(35/53) for the default fcm of 53 MPa.
  d = ktr::creep_data(1.0f, 2, 1.4f, 53.0f, 70.0f);
  EXPECT_NEAR(d.h0, 700.0, 1e-3);
  EXPECT_NEAR(d.beta_h, 1500.0 * std::sqrt(35.0 / 53.0), 1e-2);
}

}  // namespace

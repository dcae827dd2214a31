/*
 * Fits creep development over time with exponential terms and derives the creep inputs of an
 * element. CREEP_COF takes the sampled basis and the inverse normal matrix from rate_fit, which
 * rebuilds them through MATINV5 when the rates change, and then needs one matrix-vector product
 * for the coefficients. Both inverses share the cofactor templates. creep_data stands apart and
 * holds no state; the static RateFit is the state kept between calls.
 */
#include "program/stages/creep_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

constexpr int kSamples = 91;

// Determinant of the n x n matrix a (column by column, leading dimension n) by cofactor
// expansion along the first column.
template <int N, class T>
T cofactor_det(const std::array<T, N * N>& a) {
  // The branch is chosen at compile time, which ends the recursion: no 0 x 0 minor is
  // instantiated.
  if constexpr (N == 1) {
    return a[0];
  } else {
    T det = 0;
    for (int i = 0; i < N; ++i) {
      std::array<T, (N - 1) * (N - 1)> m{};
      for (int c = 1; c < N; ++c)
        for (int r = 0, rr = 0; r < N; ++r) {
          if (r == i) continue;
          // Column 0 is dropped as well, hence c - 1. With N = 3 and i = 1, rows 0 and 2 land in
          // rows 0 and 1 of the minor.
          m[static_cast<std::size_t>(rr + (N - 1) * (c - 1))] = a[static_cast<std::size_t>(r + N * c)];
          ++rr;
        }
      const T minor = cofactor_det<N - 1, T>(m);
      det += ((i % 2 == 0) ? a[static_cast<std::size_t>(i)] : -a[static_cast<std::size_t>(i)]) * minor;
    }
    return det;
  }
}

// The adjugate of a (the transposed matrix of cofactors) into adj, and the determinant.
template <int N, class T>
T adjugate(const T* in, T* adj) {
  std::array<T, N * N> a{};
  std::copy(in, in + N * N, a.begin());
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      std::array<T, (N - 1) * (N - 1)> m{};
      for (int c = 0, cc = 0; c < N; ++c) {
        if (c == j) continue;
        for (int r = 0, rr = 0; r < N; ++r) {
          if (r == i) continue;
          m[static_cast<std::size_t>(rr + (N - 1) * cc)] = a[static_cast<std::size_t>(r + N * c)];
          ++rr;
        }
        ++cc;
      }
      const T cof = ((i + j) % 2 == 0 ? 1 : -1) * cofactor_det<N - 1, T>(m);
      adj[j + N * i] = cof;   // (j, i) of the adjugate is the cofactor of (i, j)
    }
  return cofactor_det<N, T>(a);
}

// What depends on the rates only: the basis values at the sample times and the inverse of
// the normal matrix.
struct RateFit {
  std::array<float, 5> lambda{};
  bool made = false;
  std::array<float, kSamples> t{};
  std::array<double, 5 * kSamples> phi{};   // phi[j + 5 i]
  std::array<double, 25> inv{};
};

// The reference is to the single kept set, so a call with other rates overwrites what an earlier
// caller still refers to. Rates match by their bits, not within a tolerance.
RateFit& rate_fit(const float lambda[5]) {
  static RateFit f;
  if (f.made && std::memcmp(f.lambda.data(), lambda, sizeof(float) * 5) == 0) return f;
  std::copy(lambda, lambda + 5, f.lambda.begin());
  // Stays false until the inverse is formed, so a half-rebuilt set is not taken as a match.
  f.made = false;
  for (int i = 0; i < kSamples; ++i) {
    // Sample 0 is day 1; sample 90 has exponent 4.5563, about 36,000 days.
    const float e = 0.05062545f * static_cast<float>(i);
    f.t[static_cast<std::size_t>(i)] = std::pow(10.0f, e);
    for (int j = 0; j < 5; ++j) {
      const float lt = lambda[j] * f.t[static_cast<std::size_t>(i)];
      // From 30 on, exp(-lt) is below 1e-13, too small to change 1 in single precision.
      const float v = lt < 30.0f ? 1.0f - std::exp(-lt) : 1.0f;
      f.phi[static_cast<std::size_t>(j + 5 * i)] = static_cast<double>(v);
    }
  }
  std::array<double, 25> a{};
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 5; ++k)
        a[static_cast<std::size_t>(j + 5 * k)] +=
            f.phi[static_cast<std::size_t>(j + 5 * i)] * f.phi[static_cast<std::size_t>(k + 5 * i)];
  bool ok = false;
  MATINV5(a.data(), f.inv.data(), ok);
  if (!ok) {
    // The normal matrix of these rates is singular: the run ends with an empty block.
    ERROR_STOP(1);
  }
  f.made = true;
  return f;
}

}  // namespace

void MATINV5(const double a[25], double inv[25], bool& ok) {
  double adj[25];
  const double det = adjugate<5, double>(a, adj);
  // The limit is absolute, not relative to the entries: 0.001 times the identity has determinant
  // 1e-15 and counts as singular.
  if (std::fabs(det) <= 1.0e-10) {
    std::fill(inv, inv + 25, 0.0);
    ok = false;
    return;
  }
  const double r = 1.0 / det;
  for (int k = 0; k < 25; ++k) inv[k] = adj[k] * r;
  ok = true;
}

void MATINV4(const float a[16], float inv[16]) {
  float adj[16];
  const float det = adjugate<4, float>(a, adj);
  for (int k = 0; k < 16; ++k) inv[k] = adj[k] / det;
}

void CREEP_COF(float beta_h, const float lambda[5], float c[5], int& status) {
  status = 0;
  const RateFit& f = rate_fit(lambda);
  std::array<double, 5> b{};
  for (int i = 0; i < kSamples; ++i) {
    const float t = f.t[static_cast<std::size_t>(i)];
    // The target value: at t = beta_h it is 0.5^0.3, about 0.812.
    const double y = static_cast<double>(std::pow(t / (t + beta_h), 0.3f));
    for (int j = 0; j < 5; ++j) b[static_cast<std::size_t>(j)] += f.phi[static_cast<std::size_t>(j + 5 * i)] * y;
  }
  for (int j = 0; j < 5; ++j) {
    double s = 0.0;
    for (int k = 0; k < 5; ++k) s += f.inv[static_cast<std::size_t>(j + 5 * k)] * b[static_cast<std::size_t>(k)];
    c[j] = static_cast<float>(s);
  }
}

CreepData creep_data(float t, int n, float tfac, float fcm, float rh) {
  CreepData d;
  d.h0 = t * 1000.0f * tfac / static_cast<float>(n);
  d.beta_fcm = 16.8f / std::sqrt(fcm);
  const float x = 0.012f * rh;
  const float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
  // For rh = 80, x is 0.96 and x18 about 0.48.
  const float x18 = x16 * x2;   // an integer power
  const float root = 0.1f * std::pow(d.h0, 0.333f);
  const float dry = 1.0f - 0.01f * rh;
  // At fcm = 35 the ratio a would be 1, so both branches agree there.
  if (fcm <= 35.0f) {
    d.phi_rh = 1.0f + dry / root;
    // With rh = 80 and h0 = 600, the sum is about 1582 and the cap gives 1500.
    d.beta_h = std::min(1.5f * (1.0f + x18) * d.h0 + 250.0f, 1500.0f);
  } else {
    const float a = 35.0f / fcm;
    const float a1 = std::pow(a, 0.7f), a2 = std::pow(a, 0.2f), a3 = std::sqrt(a);
    d.phi_rh = (1.0f + a1 * dry / root) * a2;
    d.beta_h = std::min(1.5f * (1.0f + x18) * d.h0 + 250.0f * a3, 1500.0f * a3);
  }
  return d;
}

}  // namespace ktr

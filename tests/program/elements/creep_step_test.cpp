// CaS_ELEMENT_STEP against EN 1992-1-1 Annex B and clause 3.1.4 worked by hand (the first
// interval of an element is phi(t, t0)), the Model Code 1990 temperature terms, the kh table,
// drying from AGES on, and the stage modulus.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "program/elements/creep_step.h"

namespace {

using Words = std::array<float, 21>;

// A CELM_STP record of an element placed at t0 = 28 days: phi_RH 1.5, beta(fcm) for 38 MPa,
// h0 300 mm, beta_H 500 days, both ages 28, temperature ratio and beta_cc 1.
Words placed(float h0 = 300.0f) {
  Words w{};
  w[1] = 1.5f;                          // 2 phi_RH
  w[2] = 1.5f;                          // 3 phi_RH,T
  w[3] = 1.0f;                          // 4 ratio
  w[4] = 16.8f / std::sqrt(38.0f);      // 5 beta(fcm)
  w[5] = h0;                            // 6 h0
  w[6] = 500.0f;                        // 7 beta_H
  w[13] = 28.0f;                        // 14 age
  w[14] = 28.0f;                        // 15 maturity age
  w[20] = 1.0f;                         // 21 beta_cc
  return w;
}

ktr::CreepInterval interval(int days, float tmp = 20.0f, int ages = 3) {
  return {tmp, tmp, days, 28, ages, 2, -5.0e-5f, -3.0e-4f};
}

// EN 1992-1-1 (B.1), (B.5), (B.7): phi(t, t0) = phi_RH beta(fcm) beta(t0) beta_c(t, t0).
double phi(double t, double t0, double phi_rh, double beta_fcm, double beta_h) {
  return phi_rh * beta_fcm / (0.1 + std::pow(t0, 0.2)) * std::pow((t - t0) / (beta_h + t - t0), 0.3);
}

TEST(CreepStep, TheFirstIntervalIsPhiOfTAndT0) {
  Words w = placed();
  EXPECT_FALSE(ktr::CaS_ELEMENT_STEP(interval(72), w));
  const double bf = 16.8 / std::sqrt(38.0);
  EXPECT_NEAR(w[18], phi(100.0, 28.0, 1.5, bf, 500.0), 2e-6);   // 19 dphi
  EXPECT_EQ(w[3], 1.0f);                                        // 4 ratio
  EXPECT_EQ(w[2], 1.5f);                                        // 3 phi_RH,T at 20 degrees
  EXPECT_EQ(w[15], 72.0f);                                      // 16 adjusted interval
  EXPECT_EQ(w[13], 100.0f);                                     // 14 calendar age
  EXPECT_EQ(w[14], 100.0f);                                     // 15 maturity age
  EXPECT_NEAR(w[20], std::exp(0.25 * (1.0 - std::sqrt(28.0 / 100.0))), 1e-6);   // 21 beta_cc, class N

  // The next interval: the increase of beta_c with the age factor of the age before it.
  EXPECT_FALSE(ktr::CaS_ELEMENT_STEP(interval(100), w));
  const double bc = [](double t) { return std::pow((t - 28.0) / (500.0 + t - 28.0), 0.3); }(200.0) -
                    std::pow(72.0 / 572.0, 0.3);
  EXPECT_NEAR(w[18], bc * bf * 1.5 / (std::pow(100.0, 0.2) + 0.1), 2e-6);
  EXPECT_EQ(w[14], 200.0f);

  // An interval of no days changes nothing.
  EXPECT_FALSE(ktr::CaS_ELEMENT_STEP(interval(0), w));
  EXPECT_EQ(w[18], 0.0f);
  EXPECT_EQ(w[19], 0.0f);
}

TEST(CreepStep, CementClassAdjustsTheAgeOfTheIncrement) {
  // EN 1992-1-1 (B.9): t_adj = t (9 / (2 + t^1.2) + 1)^alpha, alpha -1 (S), 0 (N), +1 (R), at
  // least 0.5 days. By hand: 14^1.2 = 23.730, 9 / 25.730 + 1 = 1.34978: R 18.896, S 10.372;
  // 28^1.2 = 54.430, 9 / 56.430 + 1 = 1.15949: R 32.458, S 24.154; at 1 day the factor is 4:
  // S 0.25, raised to 0.5.
  struct {
    float t;
    int cty;
    float adj;
  } ages[] = {{14.0f, 3, 18.8964f}, {14.0f, 2, 14.0f}, {14.0f, 1, 10.3723f}, {28.0f, 3, 32.4583f},
              {28.0f, 1, 24.1541f}, {1.0f, 3, 4.0f},     {1.0f, 1, 0.5f},     {0.3f, 2, 0.5f}};
  for (const auto& c : ages) EXPECT_NEAR(ktr::cement_adjusted_age(c.t, c.cty), c.adj, 2e-4f) << c.t << " " << c.cty;
  // The increment of the first interval from 28 days takes 1 / (t_adj^0.2 + 0.1): R 0.474902,
  // N 0.488450, S 0.502363 (class N: phi(t, t0) as before).
  const double bf = 16.8 / std::sqrt(38.0);
  const double beta_c = phi(100.0, 28.0, 1.5, bf, 500.0) * (std::pow(28.0, 0.2) + 0.1);
  struct {
    int cty;
    double age_term;
  } classes[] = {{3, 0.474902}, {2, 0.488450}, {1, 0.502363}};
  for (const auto& c : classes) {
    Words w = placed();
    ktr::CreepInterval ci = interval(72);
    ci.cty = c.cty;
    ktr::CaS_ELEMENT_STEP(ci, w);
    EXPECT_NEAR(w[18], beta_c * c.age_term, 2e-6) << c.cty;
  }
}

TEST(CreepStep, TemperatureTermsOfModelCode1990) {
  for (float t : {30.0f, 20.001f, 5.0f}) {
    Words w = placed();
    ktr::CreepInterval c = interval(30, t);
    c.tmp_prev = 20.0f;
    ktr::CaS_ELEMENT_STEP(c, w);
    const double tk = 273.0 + t;
    const double ft = std::exp(13.65 - 4000.0 / tk), bt = std::exp(1500.0 / tk - 5.12), pt = std::exp(0.015 * (t - 20.0));
    const double phi_t = 0.5 * std::pow(pt, 1.2) + pt;
    const double dtt = ft * 30.0;
    EXPECT_NEAR(w[15], dtt, 1e-4 * dtt) << t;
    EXPECT_NEAR(w[2], phi_t, 1e-5) << t;
    EXPECT_NEAR(w[3], phi_t / 1.5, 1e-5) << t;   // the ratio to the factor held before
    EXPECT_NEAR(w[14], 28.0 + dtt, 1e-3) << t;
    EXPECT_EQ(w[13], 58.0f) << t;               // the calendar age takes the interval itself
    const double bh = 500.0 * bt;
    const double expect = phi_t * (16.8 / std::sqrt(38.0)) / (0.1 + std::pow(28.0, 0.2)) * std::pow(dtt / (bh + dtt), 0.3);
    EXPECT_NEAR(w[18], expect, 2e-5 * expect) << t;
  }
  // The same temperature as the stage before: a ratio of exactly 1.
  Words w = placed();
  ktr::CaS_ELEMENT_STEP(interval(30, 30.0f), w);
  EXPECT_EQ(w[3], 1.0f);
}

TEST(CreepStep, ShrinkageWithTheKhTableAndDryingFromAges) {
  // kh by EN 1992-1-1 Table 3.3, linear between its entries.
  struct {
    float h0, kh;
  } table[] = {{99.0f, 1.0f}, {100.0f, 1.0f}, {150.0f, 0.925f}, {200.0f, 0.85f}, {300.0f, 0.75f},
               {400.0f, 0.725f}, {500.0f, 0.70f}, {800.0f, 0.70f}};
  for (const auto& c : table) EXPECT_NEAR(ktr::shrinkage_kh(c.h0), c.kh, 1e-6) << c.h0;

  auto shrink = [](double a, double an, double ts, double h0, double kh) {
    const double g = 0.04 * h0 * std::sqrt(h0);
    auto dry = [&](double x) { return std::max(0.0, x - ts) / (std::max(0.0, x - ts) + g); };
    return (std::exp(-0.2 * std::sqrt(a)) - std::exp(-0.2 * std::sqrt(an))) * -5.0e-5 + (dry(an) - dry(a)) * kh * -3.0e-4;
  };
  for (float h0 : {99.0f, 100.0f, 300.0f, 600.0f}) {
    Words w = placed(h0);
    const bool thin = ktr::CaS_ELEMENT_STEP(interval(72), w);
    EXPECT_EQ(thin, h0 < 100.0f) << h0;
    EXPECT_NEAR(w[19], shrink(28, 100, 3, h0, ktr::shrinkage_kh(h0)), 1e-9) << h0;
    EXPECT_LT(w[19], 0.0f);
  }
  // AGES above 3 counts: no drying before it, only the autogenous part.
  Words w = placed();
  w[13] = 5.0f;
  ktr::CaS_ELEMENT_STEP(interval(1, 20.0f, 7), w);
  EXPECT_NEAR(w[19], (std::exp(-0.2 * std::sqrt(5.0)) - std::exp(-0.2 * std::sqrt(6.0))) * -5.0e-5, 1e-11);
  ktr::CaS_ELEMENT_STEP(interval(4, 20.0f, 7), w);
  EXPECT_NEAR(w[19], shrink(6, 10, 7, 300, 0.75), 1e-10);
}

TEST(CreepStep, StageModulus) {
  EXPECT_EQ(ktr::STAGE_EMOD(3.0e7f, 1.0f, 1.5f, false), 3.0e7);
  EXPECT_DOUBLE_EQ(ktr::STAGE_EMOD(3.0e7f, 1.0f, 1.5f, true), 3.0e7 / 2.5);
  const double age = static_cast<double>(std::pow(0.5f, 0.3f));
  EXPECT_DOUBLE_EQ(ktr::STAGE_EMOD(3.0e7f, 0.5f, 0.0f, false), 3.0e7 * age);
  EXPECT_DOUBLE_EQ(ktr::STAGE_EMOD(3.0e7f, 0.5f, 1.5f, true), 3.0e7 * age / 2.5);
  // The non-linear law's factor is the same g (and f) in single precision: 0.5^0.3 = 0.812252.
  EXPECT_NEAR(ktr::STAGE_TANGENT_FACTOR(0.5f, 1.5f, false), 0.812252, 1e-6);
  EXPECT_NEAR(ktr::STAGE_TANGENT_FACTOR(0.5f, 1.5f, true), 0.812252 / 2.5, 1e-6);
}

}  // namespace

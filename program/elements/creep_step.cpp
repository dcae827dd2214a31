#include "program/elements/creep_step.h"

#include <algorithm>
#include <cmath>

#include "program/materials/cmpec.h"
#include "program/femodel/ihex_stage_services.h"

namespace ktr {

// The age factor applies at every age; a switch that limits it to young concrete would need
// the element's age here.
static_assert(EAGE_ALL);

float shrinkage_kh(float h0) {
  if (h0 < 100.0f) return 1.0f;
  if (h0 < 200.0f) return 1.0f - 0.15f * (h0 - 100.0f) / 100.0f;
  if (h0 < 300.0f) return 0.85f - 0.10f * (h0 - 200.0f) / 100.0f;
  if (h0 < 500.0f) return 0.75f - 0.05f * (h0 - 300.0f) / 200.0f;
  return 0.70f;
}

float creep_interval_days(float tmp, int interval) {
  const float dt = static_cast<float>(interval);
  return tmp != 20.0f ? std::exp(13.65f - 4000.0f / (273.0f + tmp)) * dt : dt;
}

float cement_adjusted_age(float t, int cty) {
  float a = t;
  if (cty == 1 || cty == 3) {
    const float f = 9.0f / (2.0f + std::pow(t, 1.2f)) + 1.0f;
    a = cty == 3 ? t * f : t / f;
  }
  return std::max(0.5f, a);
}

namespace {

// The part of the drying development (EN 1992-1-1 (3.10)) reached at age x: no drying before
// the age ts at which it starts.
float drying(float x, float ts, float g) {
  const float d = std::max(0.0f, x - ts);
  return d + g > 0.0f ? d / (d + g) : 0.0f;
}

}  // namespace

bool CaS_ELEMENT_STEP(const CreepInterval& c, std::array<float, 21>& w) {
  auto word = [&w](int k) -> float& { return w[static_cast<std::size_t>(k - 1)]; };
  const float tmp = c.tmp;
  const float dt = static_cast<float>(c.interval);
  const float dtt = creep_interval_days(tmp, c.interval);
  float beta_h = word(7), phi_t = word(2);
  if (tmp != 20.0f) {
    const float bt = std::exp(1500.0f / (273.0f + tmp) - 5.12f);
    const float pt = std::exp(0.015f * tmp - 0.3f);
    beta_h = word(7) * bt;
    phi_t = (word(2) - 1.0f) * std::pow(pt, 1.2f) + pt;
  }
  word(4) = c.tmp_prev == tmp ? 1.0f : phi_t / word(3);

  // Creep: the increase of the development beta_c(t, t0) over the interval, with the
  // maturity age before the interval, adjusted for the cement class, in the age term.
  const float t = word(15), tn = t + dtt, t0 = static_cast<float>(c.agec);
  auto beta_c = [&](float x) {
    const float d = std::max(0.0f, x - t0);
    return d > 0.0f ? std::pow(d / (beta_h + d), 0.3f) : 0.0f;
  };
  const float dphi =
      (beta_c(tn) - beta_c(t)) * word(5) * phi_t / (std::pow(cement_adjusted_age(t, c.cty), 0.2f) + 0.1f);
  word(3) = phi_t;
  word(19) = dphi;
  word(16) = dtt;
  const float a = word(14), an = a + dt;
  word(14) = an;
  word(15) = tn;

  // Shrinkage: autogenous (3.11) and drying (3.9) over the calendar ages.
  const float h0 = word(6);
  const float ts = static_cast<float>(c.ages);
  const float g = 0.04f * h0 * std::sqrt(h0);
  const bool thin = h0 < 100.0f;
  const float kh = shrinkage_kh(h0);
  word(20) = (std::exp(-0.2f * std::sqrt(a)) - std::exp(-0.2f * std::sqrt(an))) * c.sha +
             (drying(an, ts, g) - drying(a, ts, g)) * kh * c.shc;
  word(21) = CMPEC_BCC(tn, c.cty);
  return thin;
}

double STAGE_EMOD(float e_mat, float beta_cc, float dphi, bool creep) {
  double e = static_cast<double>(e_mat) * static_cast<double>(std::pow(beta_cc, EAGE_EXP));
  if (creep) e /= static_cast<double>(1.0f + CREEP_CHI * dphi);
  return e;
}

double STAGE_TANGENT_FACTOR(float beta_cc, float dphi, bool creep) {
  const float g = powf(beta_cc, EAGE_EXP);
  return creep ? double(g * (1.0f / (1.0f + CREEP_CHI * dphi))) : double(g);
}

}  // namespace ktr

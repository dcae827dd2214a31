// The creep and shrinkage of one element over one creep interval (EN 1992-1-1 Annex B and
// clause 3.1.4, with the temperature terms of the CEB-FIP Model Code 1990), and the modulus of
// the concrete in a stage stiffness. Both are callable alone; YQSTP_CaS and the element
// kernels use them.
#pragma once

#include <array>

namespace ktr {

// One creep interval of one element: the stage temperature and that of the stage before it
// (degrees C), the interval (days), and the element's STEPEL data: AGEC (days), AGES (days),
// the cement class CTY (1 S, 2 N, 3 R), SHA and SHC (stored negative).
struct CreepInterval {
  float tmp, tmp_prev;
  int interval, agec, ages, cty;
  float sha, shc;
};

// Advances the CELM_STP record w of an element (w[k-1] is word k) over the interval: the
// humidity factor at the stage temperature (word 3), the temperature ratio (4), the adjusted
// interval (16), the creep increment (19), the shrinkage increment (20), the calendar and
// maturity ages (14, 15) and beta_cc (21). All in single precision. True when the notional
// size h0 (word 6) is below 100 mm: kh is then 1 and the caller warns.
bool CaS_ELEMENT_STEP(const CreepInterval& c, std::array<float, 21>& w);

// The temperature-adjusted length of an interval (days) at the stage temperature tmp
// (EN 1992-1-1 (B.10)); the interval itself at exactly 20 degrees.
float creep_interval_days(float tmp, int interval);

// The age of EN 1992-1-1 (B.9) that the age term 1/(t^0.2 + 0.1) of the creep coefficient takes
// for the cement class cty (1 S, 2 N, 3 R): t (9/(2 + t^1.2) + 1)^alpha with alpha -1, 0 and
// +1, at least 0.5 days; t the maturity age (days). Any other class counts as N.
float cement_adjusted_age(float t, int cty);

// The shrinkage factor kh of the notional size h0 (mm) by EN 1992-1-1 Table 3.3, linear
// between its entries (100: 1.0, 200: 0.85, 300: 0.75, 500: 0.70), 1.0 below 100 mm.
float shrinkage_kh(float h0);

// The modulus of the concrete in every stage stiffness and force: the material modulus times
// beta_cc^EAGE_EXP, divided by 1 + CREEP_CHI dphi in a creep stage (the effective modulus).
// E_mat and the age factor are widened and multiplied in 64 bits, the denominator is formed
// in 32 bits. The stiffness of a stage and the forces that balance it take this one value, so
// an element in equilibrium leaves no residual.
double STAGE_EMOD(float e_mat, float beta_cc, float dphi, bool creep);

// The factor on the tangent of the non-linear concrete law in a stage: beta_cc^EAGE_EXP, times
// 1 / (1 + CREEP_CHI dphi) in a creep stage, formed in 32 bits. The layered stiffness, the load
// of a creep step's free strain, its stress update and its out-of-balance forces take this one
// factor, so that a free strain that nothing restrains makes no stress.
double STAGE_TANGENT_FACTOR(float beta_cc, float dphi, bool creep);

}  // namespace ktr

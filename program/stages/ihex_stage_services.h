// The construction-stage data that the solid-element kernels read: the per-element stage
// records, the constants of the stage analysis, the stage scratch units and the second layer
// record buffer. The stage analysis builds them; until its own header declares them, the
// tables have weak stand-ins (empty) in ihex_stage_services.cpp. Keep these signatures.
// The stage records themselves are STEPCS_SETS (stage_data.h): their number is the number of
// construction stages, word 2 of record i the 4-character type of stage position i.
#pragma once

#include <cstdint>
#include <vector>

#include "program/materials/word_record.h"
#include "program/stages/stage_data.h"

namespace ktr {

// Element displacement files (60 reals per element) and layer-state files (720 reals, the
// 240 x 3 STRE_LAY array by columns): accumulated and of the stage, with their own pair for a
// stage of type "L".
constexpr int ELDIS_TOT_UNIT = 74;
constexpr int ELDIS_STP_UNIT = 79;
constexpr int STRE_LAY_TOT_UNIT = 75;
constexpr int STRE_LAY_STP_UNIT = 81;
constexpr int STRE_LAY_TOT_L_UNIT = 83;
constexpr int STRE_LAY_STP_L_UNIT = 84;

// Exponent of beta_cc in the age-dependent modulus, and the ageing coefficient of the
// effective modulus E / (1 + CREEP_CHI dphi). Never changed at run time.
constexpr float EAGE_EXP = 0.3f;
constexpr float CREEP_CHI = 1.0f;

// CELM_STP: 21 words per FE element (1-based): 1 STEPEL data set, 13 active word, 14 calendar
// age, 15 maturity age (days), 19 creep increment dphi of the interval, 21 beta_cc; all reals
// but word 1.
struct CelmStpRec : WordRecord<21> {
  int32_t wi(int k) const { return word_i(k - 1); }
  float wf(int k) const { return word_f(k - 1); }
  void set_wf(int k, float v) { set_f(k - 1, v); }
};
std::vector<CelmStpRec>& CELM_STP();

// The change buffer of the layer state, beside the accumulated buffer STRE_LAY().
StressLayers& STRE_LAY_CHG();

}  // namespace ktr

// The construction-stage data that the solid-element kernels read: the per-element stage
// records, the constants of the stage analysis, the stage scratch units and the second layer
// record buffer. The stage analysis (program/femodel/stage_tables.cpp) defines and fills them;
// the rest of its tables are in stage_tables.h.
// The stage records themselves are STEPCS_SETS (stage_data.h): their number is the number of
// construction stages, word 2 of record i the 4-character type of stage position i, word 69
// its temperature (degrees, single precision).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "program/common/word_record.h"
#include "program/femodel/stage_data.h"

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

// The creep states of the concrete points (1200 reals, the 240 x 5 CSTR_LAY array by
// columns, one column per term of the creep series), one record per element.
constexpr int CSTR_LAY_UNIT = 76;

// Exponent of beta_cc in the age-dependent modulus, and the ageing coefficient of the
// effective modulus E / (1 + CREEP_CHI dphi). Never changed at run time.
constexpr float EAGE_EXP = 0.3f;
constexpr float CREEP_CHI = 1.0f;
// The age factor of the modulus applies at every age (when off, only below 28 days).
constexpr bool EAGE_ALL = true;
// The exponents (per day) of the five-term exponential series of the creep function.
constexpr float CREEP_LAMBDA[5] = {3.3f, 0.3f, 0.01f, 0.001f, 0.0001f};
// 1/1.05 in single precision: the creep states grow by a_j phi0 g / 1.05 times the strain.
constexpr float CREEP_MODULUS_FACTOR = 0.952381f;

// CELM_STP: 21 words per FE element (1-based here; the word constants below name them): 1 the
// STEPEL record, 2 phi_RH at 20 degrees, 3 phi_RH at the stage temperature, 4 the ratio of the
// temperature-adjusted factor to its previous value, 5 beta(fcm), 8-12 the coefficients a1-a5
// of the creep series, 13 active word, 14 calendar age, 15 maturity age at the end of the step
// (days), 16 length of the creep step (days), 17 the notional creep coefficient phi0 of the
// step, 18 the creep formulation (1 non-linear creep), 19 creep increment dphi of the
// interval, 20 the shrinkage strain increment of the step, 21 beta_cc; all reals but words 1,
// 13 and 18.
struct CelmStpRec : WordRecord<21> {
  static constexpr int kGroup = 1, kPhiRh = 2, kPhiT = 3, kPhiRatio = 4, kBetaFcm = 5, kCreepA = 8,
                       kActive = 13, kAge = 15, kStepDays = 16, kPhi0 = 17, kNonlinearCreep = 18,
                       kDphi = 19, kShrink = 20, kBetaCc = 21;
  int32_t wi(int k) const { return word_i(k - 1); }
  float wf(int k) const { return word_f(k - 1); }
  void set_wf(int k, float v) { set_f(k - 1, v); }
};
std::vector<CelmStpRec>& CELM_STP();

// STEPEL_TAB: the STEPEL records (50 words, 1-based), the element groups that CELM_STP word 1
// names: word 45 the cement-class factor of the group's age at loading, word 49 the mean
// concrete strength fcm (MPa), word 41 the cement class (1 S, 2 N, 3 R).
struct StepelRec : WordRecord<50> {
  static constexpr int kCty = 41, kAgeFactor = 45, kFcm = 49;
  int32_t wi(int k) const { return word_i(k - 1); }
  float wf(int k) const { return word_f(k - 1); }
  void set_wf(int k, float v) { set_f(k - 1, v); }
};
std::vector<StepelRec>& STEPEL_TAB();

// SNOD_STP: the node's number in the equation system of the current construction stage
// (SNOD_STP()[n - 1] for model node n).
std::vector<int32_t>& SNOD_STP();

// The creep-state buffer of the element in hand (the record of unit CSTR_LAY_UNIT).
using CreepStates = std::array<float, 1200>;
CreepStates& CSTR_LAY();

// The change buffer of the layer state, beside the accumulated buffer STRE_LAY(): the layer
// increment record (the stage analysis' DSTR_LAY), units 81 and 84.
StressLayers& STRE_LAY_CHG();

}  // namespace ktr

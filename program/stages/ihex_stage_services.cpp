// Weak stand-ins of the stage tables of ihex_stage_services.h.
#include "program/stages/ihex_stage_services.h"

namespace ktr {

__attribute__((weak)) std::vector<CelmStpRec>& CELM_STP() {
  static std::vector<CelmStpRec> t;
  return t;
}
__attribute__((weak)) std::vector<StepelRec>& STEPEL_TAB() {
  static std::vector<StepelRec> t;
  return t;
}
__attribute__((weak)) std::vector<int32_t>& SNOD_STP() {
  static std::vector<int32_t> t;
  return t;
}
__attribute__((weak)) CreepStates& CSTR_LAY() {
  static CreepStates b{};
  return b;
}
__attribute__((weak)) StressLayers& STRE_LAY_CHG() {
  static StressLayers b{};
  return b;
}

}  // namespace ktr

// Weak stand-ins of the stage tables of ihex_stage_services.h.
#include "program/stages/ihex_stage_services.h"

namespace ktr {

__attribute__((weak)) std::vector<CelmStpRec>& CELM_STP() {
  static std::vector<CelmStpRec> t;
  return t;
}
__attribute__((weak)) StressLayers& STRE_LAY_CHG() {
  static StressLayers b{};
  return b;
}

}  // namespace ktr

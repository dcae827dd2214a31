/*
 * Sets up the default stage records and owns the shared stage data. Each accessor hands out the
 * same object on every call, so a change made by one caller is seen by the next.
 */
#include "program/femodel/stage_data.h"

namespace ktr {

StepcsRec StepcsRec::defaults() {
  StepcsRec r;
  r.set_text(1, 4, "");        // TYPE=
  // Positions here count from 0, one below the layout's word numbers: 68 is word 69, stpcs::TMP.
  r.set_f(68, 20.0f);          // TMP=
  r.set_i(70, 1);              // creep sub-steps
  r.set_text(71, 164, "");     // TAB=
  r.set_text(112, 64, "");     // QLM=
  r.set_text(129, 8, "");      // PA=
  r.set_text(224, 32, "");     // TXT=
  return r;
}
StepcoRec StepcoRec::defaults() {
  StepcoRec r;
  r.set_f(4, 1.0f);            // LF=
  r.set_text(9, 32, "");       // TXT=
  return r;
}
std::vector<StepcsRec>& STEPCS_SETS() {
  static std::vector<StepcsRec> t;
  return t;
}
std::vector<StepcoRec>& STEPCO_SETS() {
  static std::vector<StepcoRec> t;
  return t;
}
CombMap& COMBMAP() {
  static CombMap m;
  return m;
}
StageState& STAGE_STATE() {
  static StageState s;
  return s;
}
std::array<StepResultRow, 2>& STEPDRES() {
  static std::array<StepResultRow, 2> r{};
  return r;
}
StressLayers& STRE_LAY() {
  static StressLayers s{};
  return s;
}

}  // namespace ktr

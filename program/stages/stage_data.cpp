/*
 * Holds the stage analysis's shared tables as function-local statics, each built on first call and
 * then handed to all callers by reference, so a change made through one caller is seen by the
 * others.
 */
#include "program/stages/stage_data.h"

namespace ktr {

StepcsRec StepcsRec::defaults() {
  StepcsRec r;
  r.set_text(224, 32, "");
  return r;
}
StepcoRec StepcoRec::defaults() {
  StepcoRec r;
  r.set_text(9, 32, "");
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

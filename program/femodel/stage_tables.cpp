/*
 * Owns the tables of the construction-stage analysis as function-local statics, each created on
 * its first call, so the order in which source files initialise does not matter. Callers change
 * the tables through the returned references. One reset function puts the working tables back to
 * their starting values and is handed to RunReset; the statement records stay.
 */
#include "program/femodel/stage_tables.h"
#include "program/run/run_reset.h"

namespace ktr {

std::vector<CelmStpRec>& CELM_STP() {
  static std::vector<CelmStpRec> t;
  return t;
}
std::vector<StepelRec>& STEPEL_TAB() {
  static std::vector<StepelRec> t;
  return t;
}
std::vector<int32_t>& SNOD_STP() {
  static std::vector<int32_t> t;
  return t;
}
CreepStates& CSTR_LAY() {
  static CreepStates b{};
  return b;
}
StressLayers& STRE_LAY_CHG() {
  static StressLayers b{};
  return b;
}

StepelRec stepel_defaults() {
  StepelRec r;
  // Words 5 to 34, thirty in all, take -1; the loop ends before NTID at 35.
  for (int k = stepel::TID; k < stepel::NTID; ++k) set_rec_i(r, k, -1);
  set_rec_f(r, stepel::RH, 70.0f);
  set_rec_i(r, stepel::CTY, 2);
  set_rec_f(r, stepel::FACS, 1.0f);
  set_rec_i(r, stepel::AGES, 3);
  set_rec_i(r, stepel::AGEC, 28);
  set_rec_f(r, stepel::AGE_FACTOR, 1.0f);
  set_rec_f(r, stepel::TFAC, 1.4f);
  set_rec_f(r, stepel::FCM, 53.0f);
  return r;
}

std::vector<BcFile>& BCFILE_LIST() {
  static std::vector<BcFile> t;
  return t;
}
std::vector<SteplcRec>& STEPLC() {
  static std::vector<SteplcRec> t;
  return t;
}
std::vector<int32_t>& N_STEPCOMBS() {
  static std::vector<int32_t> t;
  return t;
}
std::vector<int32_t>& STEP_UNIT() {
  static std::vector<int32_t> t;
  return t;
}
int& STEPCOMB_COUNT() {
  static int n = 0;
  return n;
}
std::vector<double>& BCNF() {
  static std::vector<double> t;
  return t;
}
std::vector<double>& SDIS() {
  static std::vector<double> t;
  return t;
}
std::array<NodeDispRow, 2>& STEPDIST() {
  static std::array<NodeDispRow, 2> t{};
  return t;
}
std::array<float, 3>& ACC_DISP() {
  static std::array<float, 3> a{};
  return a;
}
int& NSNOD() {
  static int n = 0;
  return n;
}
StageCounters& stage_counters() {
  static StageCounters c;
  return c;
}
std::vector<RestartRow>& RESTART_FILE_INFO() {
  static std::vector<RestartRow> t;
  return t;
}

// Also covers STRE_LAY, COMBMAP, STAGE_STATE and STEPDRES, which stage_data.cpp owns. Pointers to
// elements of the cleared vectors must not be kept across a reset.
void stage_tables_reset() {
  CELM_STP().clear();
  SNOD_STP().clear();
  CSTR_LAY().fill(0.0f);
  STRE_LAY_CHG().fill(0.0f);
  STRE_LAY().fill(0.0f);
  STEPLC().clear();
  N_STEPCOMBS().clear();
  STEP_UNIT().clear();
  STEPCOMB_COUNT() = 0;
  BCNF().clear();
  SDIS().clear();
  STEPDIST() = {};
  NSNOD() = 0;
  ACC_DISP() = {};
  stage_counters() = {};
  RESTART_FILE_INFO().clear();
  COMBMAP() = {};
  // A fresh StageState has file_index and pass at 1, while COMBMAP().current goes to 0;
  // set_cur_stepcomb makes current and pass equal again.
  STAGE_STATE() = {};
  STEPDRES() = {};
}

namespace {
const RunReset stage_tables_reset_at_run_start([] { stage_tables_reset(); });
}  // namespace

}  // namespace ktr

/*
 * Keeps the run's design parameters as one block of 32-bit words, with reals stored as their bit
 * patterns, and gives access to single words of it. The block starts from a set of defaults that
 * the first use, a DEPAR INI and a run reset each build anew. A section's thickness tolerance goes
 * into the slot bound to the calling thread when there is one, and otherwise into the block, where
 * later calls read it back.
 */
#include "program/common/design_parameters.h"
#include "program/common/walk_seal.h"

#include <bit>

#include "program/common/check_services.h"
#include "program/run/run_reset.h"

namespace ktr {

float DeparBlock::real(int k) const { return std::bit_cast<float>(word(k)); }
void DeparBlock::set_real(int k, float v) { word(k) = std::bit_cast<int32_t>(v); }

namespace {

// Every value at its default; the check switches on and printing off, as at start-up.
DeparBlock make_depar() {
  DeparBlock b;
  b.word(DeparBlock::kZChe) = -1;
  b.word(DeparBlock::kWChe) = -1;
  b.word(DeparBlock::kNLay) = 10;
  b.word(DeparBlock::kNIte) = 1000;
  b.set_real(DeparBlock::kDSig, 10.0f);
  b.set_real(DeparBlock::kFSig, 0.001f);
  b.set_real(DeparBlock::kUFai, 10.0f);
  b.set_real(DeparBlock::kUFat, 30.0f);
  b.set_real(DeparBlock::kEMod, 3.0e7f);
  b.word(DeparBlock::kDCod) = design_code_word(DCOD_NS3473);
  b.word(DeparBlock::kDesignMode) = -1;
  return b;
}

}  // namespace

DeparBlock& DEPAR_BLOCK() {
  static DeparBlock b = make_depar();
  return b;
}

namespace {
thread_local SectionTolerance* t_tolerance = nullptr;
}  // namespace

void bind_section_tolerance(SectionTolerance* t) { t_tolerance = t; }

float section_tolerance(float h) {
  walk_seal_check("the section's thickness tolerance");
  DeparBlock& dp = DEPAR_BLOCK();
  const float ptol = dp.real(DeparBlock::kPTol);
  // Only a P_TOL above 0 sets a new tolerance: P_TOL 5 and h 0.4 give 0.01 * 5 * 0.4 = 0.02.
  if (!(ptol > 0.0f)) return tolerance_in_use();
  const float t = 0.01f * ptol * h;
  if (t_tolerance) *t_tolerance = {true, t};
  else dp.set_real(DeparBlock::kTTol, t);
  return t;
}

float tolerance_in_use() {
  walk_seal_check("the section's thickness tolerance");
  // A bound slot that is not yet set falls back on the block's T_TOL.
  if (t_tolerance && t_tolerance->set) return t_tolerance->value;
  return DEPAR_BLOCK().real(DeparBlock::kTTol);
}

void DEPAR_BLOCK_INI() {
  DeparBlock& b = DEPAR_BLOCK();
  DeparBlock fresh = make_depar();
  for (int k : {DeparBlock::kZChe, DeparBlock::kWChe, DeparBlock::kPrint}) fresh.word(k) = b.word(k);
  b = fresh;
  // FA is held outside the block, so the copy above does not reset it.
  set_FA(0.0f);   // the pore-pressure factor of FAPAR/FAPOS FA=
}

void set_design_mode(int mode) { DEPAR_BLOCK().word(DeparBlock::kDesignMode) = mode; }
int design_mode() { return DEPAR_BLOCK().word(DeparBlock::kDesignMode); }
int tres_flag() { return DEPAR_BLOCK().word(DeparBlock::kTresFlag); }
DesignCode D_COD() { return design_code_of_word(DEPAR_BLOCK().word(DeparBlock::kDCod)); }
void set_D_COD(DesignCode code) { DEPAR_BLOCK().word(DeparBlock::kDCod) = design_code_word(code); }
int I_WAV() { return DEPAR_BLOCK().word(DeparBlock::kIWav); }

namespace {
const RunReset depar_reset_block([] { DEPAR_BLOCK() = make_depar(); });
}  // namespace

}  // namespace ktr

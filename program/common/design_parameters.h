// The design parameters of the run in DEPAR_BLOCK, above all the design-code key D_COD
// that every check kernel, law, table and plot branches on (word 16, so attaching design-case
// files replaces it with the block of record 4), the design mode that EXECD sets (word 17)
// and the sign of the imaginary wave part I_WAV (word 15). The DEPAR statement
// (program/loadcases/depar.h) fills them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "program/common/design_code.h"

namespace ktr {

// DEPAR_BLOCK: 19 words, written whole to DEC-file record 4. Word numbers 1-based.
struct DeparBlock {
  std::array<int32_t, 19> w{};
  static constexpr int kZChe = 1, kWChe = 2, kNLay = 3, kNIte = 4, kDSig = 5, kFSig = 6,
                       kTTol = 7, kPTol = 8, kZTol = 9, kUFai = 10, kUFat = 11, kEMod = 12,
                       kPRat = 13, kIWav = 15, kDCod = 16, kDesignMode = 17, kTresFlag = 18,
                       kPrint = 19;
  int32_t& word(int k) { return w[static_cast<size_t>(k - 1)]; }
  int32_t word(int k) const { return w[static_cast<size_t>(k - 1)]; }
  float real(int k) const;
  void set_real(int k, float v);
};
static_assert(sizeof(DeparBlock) == 76);

DeparBlock& DEPAR_BLOCK();

// The thickness tolerance of the section being designed. With P_TOL given it is P_TOL per cent
// of the section's thickness, and it stays the one in use for the later kernels (the run's
// T_TOL word, or the tolerance slot a design worker binds for its section); without P_TOL it is
// T_TOL. section_tolerance(h) sets it for thickness h and returns it; tolerance_in_use() is the
// one the last section left.
struct SectionTolerance {
  bool set = false;
  float value = 0.0f;
};
void bind_section_tolerance(SectionTolerance* t);   // nullptr: the run's T_TOL word
float section_tolerance(float h);
float tolerance_in_use();
// DEPAR "INI": every value back to its default but the two check switches and the print
// switch, which keep the state the input gave them (on, on and off at start-up).
void DEPAR_BLOCK_INI();
void set_design_mode(int mode);
int design_mode();
int tres_flag();

// The design-code key, NS3473 until a DEPAR statement sets another (word 16, read through
// design_code_of_word; design_code() of design_code.h is its record).
DesignCode D_COD();
// Sets the key (the DEPAR reader, the design-case files, and tests).
void set_D_COD(DesignCode code);
// The imaginary wave sign: +1 or -1, 0 when DEPAR I_WAV= was not given.
int I_WAV();

}  // namespace ktr

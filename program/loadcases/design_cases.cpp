#include "program/loadcases/design_cases.h"

#include "program/run/readers.h"

namespace ktr {

namespace {
DeparBlock make_depar() {
  DeparBlock b;
  b.word(DeparBlock::kDesignMode) = -1;
  b.word(DeparBlock::kDCod) = 1;  // NS3473 until DEPAR says otherwise
  return b;
}
}  // namespace

DeparBlock& DEPAR_BLOCK() {
  static DeparBlock b = make_depar();
  return b;
}
void DEPAR_BLOCK_INI() { DEPAR_BLOCK() = make_depar(); }
void set_design_mode(int mode) { DEPAR_BLOCK().word(DeparBlock::kDesignMode) = mode; }
int tres_flag() { return DEPAR_BLOCK().word(DeparBlock::kTresFlag); }

// The design mode lives in the DEPAR block, so attaching design-case files replaces it.
int design_mode() { return DEPAR_BLOCK().word(DeparBlock::kDesignMode); }

std::array<int32_t, 6>& LS_COUNTS() {
  static std::array<int32_t, 6> c{};
  return c;
}

DesignCounts& design_counts() {
  static DesignCounts c;
  return c;
}

DecasRec DecasRec::defaults() {
  DecasRec r;
  r.set_text(kText, 80, "");
  r.set_text(kBasBytes, 16, "");
  return r;
}

std::vector<DecasRec>& decas_table() {
  static std::vector<DecasRec> t;
  return t;
}

BasTable& BAS_TAB() {
  static BasTable t;
  return t;
}

}  // namespace ktr

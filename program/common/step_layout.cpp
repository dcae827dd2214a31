/*
 * Computes at which record each block of a STEP file begins, from counts kept in one process-wide
 * state. step_take_counts has to fill that state from record 1 before the record functions are
 * called; with zero counts the blocks fall on top of one another. A run reset clears it.
 */
#include "program/common/step_layout.h"
#include "program/run/run_reset.h"

namespace ktr {

// Words outside the three blank texts stay 0, so step_stored answers false for this record.
StepRec StepRec::empty() {
  StepRec r;
  r.set_text(kText, 80, "");
  r.set_text(kName, 80, "");
  r.set_text(kLimName, 4, "");
  return r;
}

StepState& step_state() {
  static StepState s;
  return s;
}
void step_state_reset() { step_state() = StepState{}; }

void step_take_counts(const uint32_t* w) {
  StepState& s = step_state();
  s.S = static_cast<int32_t>(w[0]);
  s.P = static_cast<int32_t>(w[2]);
  s.N = static_cast<int32_t>(w[3]);
  s.M = static_cast<int32_t>(w[8]);
  s.nsr = static_cast<int32_t>(w[9]);
}

long long step_rec_step(int i) { return 8LL + i; }
long long step_rec_section(int n) { return 8LL + step_state().S + n; }
long long step_rec_node(int k) {
  const StepState& s = step_state();
  return static_cast<long long>(s.S) + static_cast<long long>(s.N) * (s.S + 1) + 8 + k;
}
long long step_first_result(int i) {
  const StepState& s = step_state();
  return static_cast<long long>(s.S) + s.N + 9 + static_cast<long long>(i - 1) * s.N;
}
// i is not reduced by one because the M node records come first: S=2, N=3, M=4 puts them at 20 to
// 23 and step 1 at 24.
long long step_first_ndis(int i) {
  const StepState& s = step_state();
  return static_cast<long long>(s.S) + s.N + static_cast<long long>(s.S) * s.N + 9 +
         static_cast<long long>(i) * s.M;
}
long long step_first_stress(int i, int k_elems) {
  const StepState& s = step_state();
  return static_cast<long long>(s.S) + s.N + static_cast<long long>(s.S) * s.N +
         static_cast<long long>(s.M) * (s.S + 1) + 9 + static_cast<long long>(i - 1) * k_elems;
}

namespace {
const RunReset step_layout_reset_step([] { step_state_reset(); });
}  // namespace

}  // namespace ktr

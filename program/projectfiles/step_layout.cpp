/*
 * Keeps the shared state of the STEP-file and works out where its records lie from the counts S, N
 * and M held there. The numbers are right only once those counts match the file on the unit.
 */
#include "program/projectfiles/step_layout.h"

#include <new>

#include "program/run/messages.h"

namespace ktr {

StepRec StepRec::empty() {
  StepRec r;
  r.set_text(kText, 80, "");
  r.set_text(kName, 80, "");
  r.set_text(kLimName, 4, "");
  return r;
}

void StepSecMap::size(int p, int f, int h, std::string_view label) {
  np = std::max(0, p);
  nf = std::max(0, f);
  nh = std::max(0, h);
  // Multiplied in 64 bits, so that the limit of 2^31 cells is tested on the true product.
  const long long total = static_cast<long long>(np) * nf * nh;
  if (total > (1LL << 31)) ALLOC_ERR(-1, label);
  assign_or_stop(v, static_cast<size_t>(total), -1, -1, label);
}

StepState& step_state() {
  static StepState s;
  return s;
}
void step_state_reset() { step_state() = StepState{}; }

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
long long step_first_ndis(int i) {
  const StepState& s = step_state();
  return static_cast<long long>(s.S) + s.N + static_cast<long long>(s.S) * s.N + 9 +
         static_cast<long long>(i) * s.M;
}
// With S=2, N=3, M=4: steps 9-10, sections 11-13, section results 14-19, nodes 20-23,
// displacements 24-31, stresses from 32.
long long step_first_stress(int i, int k_elems) {
  const StepState& s = step_state();
  return static_cast<long long>(s.S) + s.N + static_cast<long long>(s.S) * s.N +
         static_cast<long long>(s.M) * (s.S + 1) + 9 + static_cast<long long>(i - 1) * k_elems;
}

}  // namespace ktr

// The in-house solver's driver and its linear road: YQSOL_MAN (the whole analysis and the
// design steps after it), YQSOL_LIN (assembly, supports, one solution of all load columns,
// reactions and the three resultant tables), OLCLI_MOD (element results back into the
// OLC-file) and OLCLI_VER (the stress-resultant verification report).
#pragma once

#include <vector>

#include "program/femodel/nli_records.h"

namespace ktr {

void YQSOL_LIN();
// YQSOL_LIN's first step: kA zeroed, then the element and superelement stiffness added.
void yqsol_lin_stiffness();
void OLCLI_MOD();
void OLCLI_VER();

// Figures of the last YQSOL_LIN (seconds) and its reactions.
struct LinStats {
  double t_assembly = 0, t_solve_call = 0;
  std::vector<double> reactions;   // sB: X, Y, Z, RX, RY, RZ per load column
  std::vector<double> fixed;       // fN: the reaction of every fixed DOF, (NFIXD, NLC)
};
LinStats& lin_stats();

}  // namespace ktr

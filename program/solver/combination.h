// Combination loads of the non-linear road: the factors of one BAS combination for every
// analysis load case and BEISTE load case (LCFAC_SET), the prestress factors of the tendon
// layers (PRELO_BAS), the initial strains of element temperatures and TEMPL profiles on
// INIST.NLI (BEIST_STR, TEMPL_STR), the resultants of a node load vector and of the reactions
// (LOAD_SUMS, REAC_SUMS) and the superposition of load-case solutions (BASDIS_SUP).
#pragma once

#include <array>

#include "program/femodel/solver_model.h"

namespace ktr {

// The factors FLAG, RFAC, IFAC (YQ_ARRAYS) of combination bas for the version and wave phase
// of the current design case (DECAS_CUR_NO), and the BEISTE factor table; nb the BEISTE load
// cases of the model that take part.
void LCFAC_SET(int bas, int& nb);
// Word 12 of every tendon layer of every design section: the sum of the factors of the
// combination's PLC terms with the layer's identity, 0 when none (also when the combination
// has no PLC term). flag: the combination has PLC terms. More than 10 PLC terms stop the run.
void PRELO_BAS(int bas, bool& flag);
// A new analysis: the next PRELO_BAS writes the factors whatever the last one wrote.
void prelo_bas_reset();
// Adds the element-temperature strains of the BEISTE factor table to INIST.NLI.
void BEIST_STR();
// Adds the thermal strains of TEMPL set dtl to INIST.NLI.
void TEMPL_STR(int dtl);
// Fx, Fy, Fz, Mx, My, Mz of DLOA about the origin.
void LOAD_SUMS(std::array<double, 6>& s);
// The same of the reactions r of the fixed DOFs (in fixed-DOF order).
void REAC_SUMS(const double* r, std::array<double, 6>& s);
// GLOA becomes the load-case solutions of GDIS and GDIS column k the displacements of design
// case k, combined from them.
void BASDIS_SUP();

// The BEISTE factor table of the last LCFAC_SET: entry j the factor of BEISTE load case j.
std::array<float, MAX_BEIST_CASES>& BEIST_FACTORS();

}  // namespace ktr

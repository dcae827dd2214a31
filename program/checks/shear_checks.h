// The shear checks of the transverse forces V1, V2 of a shell section for one design case:
// the concrete capacity without shear reinforcement (VC), the compression struts (CC) and the
// stirrups (ST). SHE_NS (NS3473) and SHE_OS (QVR-ST-C502) search 37 directions, SHE_EC (EC2)
// takes the direction of the resultant shear force. SHE_UR_SEC applies the check of the code
// in force to the stored solution of a design case, REB_FACE_UR gives the NS3473 and
// QVR-ST-C502 checks the tensile rebar utilization of each face. Nothing is stored.
#pragma once

#include <array>

#include "program/common/design_code.h"

namespace ktr {

// 1 direction of the governing check (deg), 2 the shear force in it (kN/m), 3 the concrete
// capacity, 4 the VC utilization, 5 the stirrup area per unit area, 6 the stirrup capacity,
// 7 the ST utilization, 8 the direction of the resultant shear force, 9 the resultant, 10 the
// strut capacity, 11 the CC utilization.
using ShearRecord = std::array<float, 11>;

// ls: limit-state code; forces N1, N2, N12, M1, M2, M12, V1, V2; strains eps1 .. kap12.
void SHE_NS(int ls, const float forces[8], const float strains[6], ShearRecord& out);
void SHE_OS(int ls, const float forces[8], const float strains[6], ShearRecord& out);
void SHE_EC(int ls, const float forces[8], ShearRecord& out);

// The shear kernel of a code, one row a code (shear_checks.cpp): SHE_NS, SHE_EC (which reads
// no strains) or SHE_OS, and whether it takes the direction of the resultant (EC2: the detailed
// response prints its record without the direction search). nullptr for a code without shear
// checks (the General Method) or a word that is no code.
struct ShearKernel {
  DesignCode code;
  void (*check)(int ls, const float forces[8], const float strains[6], ShearRecord& out) = nullptr;
  bool resultant = false;
};
const ShearKernel* shear_kernel(DesignCode code);

// Design case dc of the current section (its records made current). mode 1 (VC): record
// words 1-4; mode 2 (CC): words 8-11; another mode (ST): words 2, 3, 6, 7 and 1. With
// additional effects the shear variant's result replaces the case's own when its utilization
// is greater. A failed layered solution reports DEPAR U_FAI as the utilization (out[3]).
void SHE_UR_SEC(int dc, int mode, std::array<float, 5>& out);

// The largest tensile rebar utilization (stress / design yield strength) of the layers of
// face 1 (x3 < 0) and face 2 (x3 > 0). Uses words 1-3 of the layer result vector as work area.
void REB_FACE_UR(int ls, const float strains[6], float out[2]);

}  // namespace ktr

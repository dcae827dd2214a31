// The concrete check: at both faces of the current section and in both principal directions
// the principal strain, the stress of the design code's concrete law, the design strength and
// their ratio. CON_UR evaluates one strain state, CON_UR_SEC the stored solution of a design
// case. Nothing is stored; every caller computes again.
#pragma once

#include <array>

namespace ktr {

// Four groups of five: face 1 direction 1, face 1 direction 2, face 2 direction 1, face 2
// direction 2; per group the direction (degrees), the principal strain times 1000, the stress,
// the design strength (both compression negative) and the utilization (stress / strength, 0
// for a zero strength).
using ConcreteBlock = std::array<float, 20>;

// ls: 1 ULS .. 5 FLS; dtl: temperature load (0 none); strains eps1, eps2, gam12, kap1, kap2,
// kap12. status 0, or the negative status of the concrete law (the block is then incomplete
// and a message line names the face and direction).
void CON_UR(int ls, int dtl, const float strains[6], int& status, ConcreteBlock& out);

// Design case dc of the current section (its records made current), with the case's ls and
// dtl: the section strains, or with additional effects the strains of the concrete-stress
// variant. A failed layered solution gives flags 0 and DEPAR U_FAI as every utilization.
void CON_UR_SEC(int dc, int ls, int dtl, std::array<int, 4>& flags, ConcreteBlock& out);

}  // namespace ktr

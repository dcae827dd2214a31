// IHEX_NFOR: the 60 node forces of a 20-node hexahedron in the displaced state of a design
// case, integrated from its stresses (the beam-section integration sums them).
#pragma once

namespace ktr {

// step 0: the design case (the only value its caller passes); step n >= 1: construction stage
// n. forces[3(i-1) + c-1] is the force in global direction c at element node i (kN).
void IHEX_NFOR(int step, int iel, double forces[60]);

}  // namespace ktr

// IHEX_RLOA: the internal forces of a 20-node hexahedron, subtracted from the solver's load
// vector DLOA (the out-of-balance forces of an iteration).
#pragma once

namespace ktr {

// Stage index is: 0 outside the construction stages (the design model), else the current stage
// (STPCS record). Forces of the stress changes since the reference state: the state at the
// start of the stage, outside the stages that at the end of the stage analysis, without stages
// the unloaded state. Inside the stages the forces go to the stage equation numbers SNOD_STP.
void IHEX_RLOA(int is, int iel);

}  // namespace ktr

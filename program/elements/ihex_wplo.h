// IHEX_WPLO: the node loads of water pressure in the cracks of the concrete of a 20-node
// hexahedron in the non-linear analysis, added to WLOA.
#pragma once

namespace ktr {

// The pressure of each crossing section comes from its block of the design case the solver
// analyses (DECAS_CUR_NO, the water pressures of the case's WPARE set at the two faces).
void IHEX_WPLO(int iel);

}  // namespace ktr

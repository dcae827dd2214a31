// IHEX_STRA_ELM: the state update of the concrete points of a 20-node hexahedron after a step
// of the construction stages has been solved.
#pragma once

namespace ktr {

// Stage is (from 1): "S" a structural step, "L" a short-term load (results into the copies on
// units 83 and 84, the permanent state untouched), any other type a creep step (the step's free
// strain taken out of the strain increment, the creep states decaying). Writes the element's
// notional creep coefficient (CELM_STP word 17) and its layer state, increment and creep-state
// records.
void IHEX_STRA_ELM(int is, int iel);

}  // namespace ktr

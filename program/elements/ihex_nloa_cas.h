// IHEX_NLOA_CaS: the creep and shrinkage load of a 20-node hexahedron in a creep step of the
// construction stages, added to LLOA at the element's stage equation numbers.
#pragma once

namespace ktr {

// mode: 1, or the iteration count NSR of the NONLI statement when it is 2 or more (tendon
// forces are formed only then); dt: the length of the creep step in days (equivalent time at
// 20 degrees). Advances the creep strains of the element's concrete points from their creep
// states, writes them with the step's shrinkage as the free strain of the step into column 3
// of the layer state (unit 75, accumulated) and increment (unit 81) records, and adds the
// loads that hold them.
void IHEX_NLOA_CaS(int mode, float dt, int iel);

}  // namespace ktr

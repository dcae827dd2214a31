// IHEX_THLO_NLI: the node loads of the free strains (temperature and initial strains of
// INIST.NLI) of a 20-node hexahedron in the non-linear analysis, added to WLOA.
#pragma once

namespace ktr {

// step: the number of the current load step (1 for the first). Each free strain acts through
// the current tangent of its law; an element crossed by no section gets no load.
void IHEX_THLO_NLI(int iel, int step);

}  // namespace ktr

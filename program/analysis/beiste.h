// BEIST_CRE turns the BEISTE load cases of a design case's combination into the face values
// of the variable-stiffness sections (THST, model_pre.h) and sets the design case's BEISTE
// flag (word 39 of its DEPR_ARR record).
#pragma once

#include <utility>
#include <vector>

namespace ktr {

void BEIST_CRE(int idc);
// The second half of BEIST_CRE: THST from the BEISTE records of BEIST.NLI whose load cases are
// in the active list (load case, factor), every other value 0.
void beiste_face_values(const std::vector<std::pair<int, float>>& active);

}  // namespace ktr

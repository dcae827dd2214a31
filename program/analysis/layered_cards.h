// The layered shell element's cards and kernels (layered_cards.cpp).
#pragma once

#include "program/feresults/fea_services.h"

namespace ktr {

// The analysis element table: number of elements and the kind code of element e (1-based).
int ANALYSIS_ELEMENT_COUNT();
int ANALYSIS_ELEMENT_KIND(int e);
// D[0..19] of variable-stiffness element iel: zeroed, then its current material matrix.
void DMATR_ELE(int iel, double d[20]);

}  // namespace ktr

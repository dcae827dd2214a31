// The tightness checks (tight_checks.cpp); their data sets are program/common/tight.h.
#pragma once

#include "program/common/tight.h"

namespace ktr {

// The checks of design case dc of the current section (its records made current) with the
// set t of TIGHT_RET. A case whose layered solution failed reports DEPAR U_FAI as utilization.
// Compression zone, of the mechanical strains (the case's DTL= free strain taken off):
// compressed thickness (m), required depth (m), compressed face (0, 1, 2), utilization.
void TIGHT_CZ(int dc, const TightValues& t, std::array<float, 4>& out);
// Crack width: governing face (0, 1, 2), w1 and w2 at the faces (mm), the equivalent crack
// width (mm), the limit (mm), utilization.
void TIGHT_CW(int dc, const TightValues& t, std::array<float, 6>& out);
// Membrane stress: the larger principal membrane force (kN/m), its stress N/h (kPa), the
// allowed stress, their difference, utilization.
void TIGHT_MS(int dc, const TightValues& t, std::array<float, 5>& out);

}  // namespace ktr

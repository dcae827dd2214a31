// Concrete for the checks, whatever the design code: the stress of a set at a strain by the
// law of the ordered code (CMPRO_STR), the choice of a section's set (CONCR_CHE) and the
// print of the requested concrete data (CONCR_PRI).
#pragma once

#include "program/materials/concrete_result.h"

namespace ktr {

// set: set number of the ordered code's table (from SECTION_CUR); ls: limit-state code;
// p: crack pressure (kPa); eps: strain of the direction; eps2: strain of the other principal
// direction. The result is cleared first; status is 0.
void CMPRO_STR(int set, int ls, float p, float eps, float eps2, int& status, ConcreteResult& r);

// Selects the concrete set of the current section for the ordered code; status 0 found, -1
// none (the caller reports). Other codes leave status and the section untouched.
void CONCR_CHE(int& status);

void CONCR_PRI();

}  // namespace ktr

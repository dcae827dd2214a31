// The load-case account table TAB=OC: per section and selected BAS combination (per version
// letter and wave phase where the combination depends on them) the factor of every OLC, ILC,
// PLC and BLC-scaled OLC, and with FM= the section forces and moments they give
// (TABLE_OC_FM). The entries are declared in table_entries.h.
#pragma once

#include <string>

#include "platform/edit.h"

namespace ktr::tables {

// The heading of one account: ELC and wave flags of the combination, its label, the phase.
std::string oc_account_heading(bool elc, bool wave, const std::string& label, int phase);
// n F16.6 or E16.6 fields of the eight values: one when components 2 to 8 lie within 1.0E-6
// of the first.
void put_oc_values(plat::Line& l, const double* v, bool exponent);

}  // namespace ktr::tables

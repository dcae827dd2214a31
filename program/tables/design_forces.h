// The design-case force tables: TAB=DF (the design forces of each section and design case),
// TAB=DP (their principal values and directions) and TAB=WF (the water-pressure and haunch
// effects alone).
#pragma once

#include <vector>

#include "program/tables/design_case_rows.h"

namespace ktr {

// The entries TABLE_DF, TABLE_DP and TABLE_WF are declared in table_entries.h; the driver
// calls them once per selected design-model part with the current part and its ranges set.
namespace tables {

enum class ForceTable { DF, DP, WF };

// One table for the range: `nd` the decimals (0 or 3), `selected[k-1]` whether design case k
// passes the request's tests.
void print_design_forces(ForceTable t, const SectionRange& r, int nd, const std::vector<char>& selected);

// The DP values of design forces v: Nmax, Nmin, Mmax, Mmin, Vmax, alphaN, alphaM, alphaV.
void principal_forces(const float v[8], float out[8]);

// The rows, composed into l (cleared first).
void df_row(plat::Line& l, std::string_view part, int fs, int hs, const CaseTexts& c, const float v[8], int nd);
void dp_row(plat::Line& l, std::string_view part, int fs, int hs, const CaseTexts& c, const float p[8], int nd);
void wf_row(plat::Line& l, int fs, int hs, const CaseTexts& c, const float v[8], int nd);

}  // namespace tables
}  // namespace ktr

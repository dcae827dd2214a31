// The design-case force tables: TAB=DF (the design forces of each section and design case),
// TAB=DP (their principal values and directions) and TAB=WF (the water-pressure and haunch
// effects alone).
#pragma once

#include <vector>

#include "program/tables/design_case_rows.h"

namespace ktr {

// Printers called by the table driver with the 1-based request index, once per selected
// design-model part (the driver has set the current part and its ranges).
void TABLE_DF(int& request);
void TABLE_DP(int& request);
void TABLE_WF(int& request);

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

// The peak design force tables: TAB=PF (per section the largest and smallest value of each
// design-force component over the selected design cases, with all forces of the case that
// gives it) and TAB=PP (the peak principal forces and moments and the peak shear force).
#pragma once

#include <array>
#include <vector>

#include "program/tables/design_case_rows.h"

namespace ktr {

// The entries TABLE_PF and TABLE_PP are declared in table_entries.h.
namespace tables {

// One peak: the value(s), the direction (PP) and the texts of the case that holds it.
struct PeakEntry {
  float v[8];
  float angle = 0.0f;
  Text<9> key;
  Text<4> phase;
  Text<4> limit;
};

// The 16 PF entries (N1_Max, N1_Min, ... V2_Min) at their start values.
void pf_reset(std::array<PeakEntry, 16>& e);
// Takes design case c with design forces v into the entries.
void pf_update(std::array<PeakEntry, 16>& e, const float v[8], const CaseTexts& c);
// The 5 PP entries (Nmax, Nmin, Mmax, Mmin, Vmax; the value in v[0]).
void pp_reset(std::array<PeakEntry, 5>& e);
void pp_update(std::array<PeakEntry, 5>& e, const float v[8], const CaseTexts& c);

enum class PeakTable { PF, PP };
void print_peak_forces(PeakTable t, const SectionRange& r, int nd, const std::vector<char>& selected);

}  // namespace tables
}  // namespace ktr

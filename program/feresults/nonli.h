// The NONLI statement: the settings of the FE analyses that the run carries out itself (the
// external solver QUONDA or the in-house solver ZOZOZU, linear or non-linear), its reader
// NONLI_DMA and the print NONLI_PRI. The program name and NSR live in nonli_data.h, where
// the other subsystems read them; everything else of the statement is here.
//
//   const ktr::NonliSettings& s = ktr::nonli_settings();
//   if (ktr::nonli_flag(s.lco)) ...            // flags hold -1 (true) or 0, bit 0 is tested
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "program/run/text.h"

namespace ktr {

struct NonliSettings {
  std::int32_t lco = 0;         // LCO=: loads, not results, are combined
  std::int32_t idk = 0;         // IDK=: initial deformations from the previous design case
  Item solver_path;             // SPA=: as given, double quotes included
  std::int32_t var_stiffness = -1;   // variable stiffness (INI only)
  std::int32_t var_geometry = 0;     // variable geometry (INI only)
  float ndt = 1.0e-5f;          // NDT=: node displacement difference threshold (m)
  float ssf = 1.0f;             // SSF=: factor on the elastic shear stiffness
  std::int32_t tac = 0;         // TAC=: analysis load case of the thermal loads
  std::int32_t wac = 0;         // WAC=: analysis load case of water pressure in cracks
  std::vector<float> glf;       // GLF=: the global load safety factors given (at most 10)
};
NonliSettings& nonli_settings();
inline bool nonli_flag(std::int32_t f) { return (f & 1) != 0; }

// The installation's default solver path (the INI value of SPA=).
std::string_view nonli_default_solver_path();

// The settings back to their INI values (the program name blank, NSR 0, no GLF factors).
void NONLI_INI();
// " Non-linear FEM-analysis data : " and the settings, after a page heading.
void NONLI_PRI();
// The settings the in-house solver's non-linear road reads: NDT=, WAC=, the GLF= factors and
// their number.
float& NONLI_NDT();
int& NONLI_WAC();
std::vector<float>& NONLI_GLF();
int NONLI_GLF_COUNT();

// The end of non-linear runs whose last run still moved the nodes by `difference` (m) after
// `runs` runs, the NSR= limit: unless NDT= is 0 or less (every run asked for) or the
// difference is below it, a counted warning " ***WARNING : non-linear analysis not
// converged, " and `subject` (what ran: a design case, a construction stage), then the runs,
// the difference and NDT=, and that the results are those of the last run.
void nonli_runs_not_converged(std::string_view subject, int runs, float difference);
// The same for a design case (with a factor of the GLF= search: factor not null); the subject
// names the design case, its load text `label` and the factor.
void NONLI_NOT_CONVERGED(int design_case, std::string_view label, int runs, float difference,
                         const float* factor = nullptr);

// True when the non-linear FE analysis has already taken the water pressure in the cracks of
// the current design section (SECTION_CUR), so that the layered section solution must not
// add it again: NONLI WAC= > 0 and the section's element (its first) is a variable-stiffness
// element of the non-linear FE model (in-house solver: NL_ELM word 7 is 1; external solver:
// one of the layered shells 7 to 10 that the model preparation enters).
bool water_taken_by_analysis();

// The program-name tests: only "QUONDA  " selects the external solver; any other non-blank
// name the in-house solver.
bool nonli_external_solver();

// The statement reader (the one reader signature of program/run/readers.h).
void NONLI_DMA(int count, Items& items, int len);

}  // namespace ktr

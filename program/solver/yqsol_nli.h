// The non-linear road of the in-house solver: YQSOL_NLI, the iteration of one design case
// with the element stiffness re-assembled from the current state in every iteration, and
// YQSOL_GLF, the search of the global safety load factor over the NONLI GLF= factors.
#pragma once

namespace ktr {

// Design case d (its DEPR_ARR record and GDIS column); LLOA holds its external load and LDIS
// is zero. initial_state: the design case has temperature strains (BEISTE or TEMPL). The
// accumulated displacements go to column d of GDIS; a failed solve stops the run.
void YQSOL_NLI(int design_case, bool initial_state);
// The iteration for the load scaled by each GLF factor in turn; factor: the factor before
// the first whose solve fails (the last factor when none fails, 0 when the first fails).
// LDIS keeps the last state; GDIS is not written.
void YQSOL_GLF(int design_case, bool initial_state, float& factor);

// Times of the iterations of the last YQSOL_NLI or YQSOL_GLF (seconds, summed), for the
// benchmark: element stiffness and assembly (superelements and FIXC_APPLY included), the
// internal forces, the foundation, the sparse solver's phases, and the iteration count.
struct NliStats {
  double t_assembly = 0, t_internal = 0, t_foundation = 0, t_analyze = 0, t_factor = 0, t_solve = 0;
  int iterations = 0;
};
NliStats& nli_stats();

}  // namespace ktr

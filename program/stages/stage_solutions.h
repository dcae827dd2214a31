// The solutions of one construction stage and the services the stage loop calls beside them:
// the stage solutions by stage type, their loads, support changes, creep index, section
// forces, section response and design-response table (this folder, one file each).
// BESEC_MAN, the beam sections, is declared in program/sections/besec.h.
//
// The tests of the stage loop run it without the solutions: a test installs hooks
// (set_stage_solution_hooks), and every routine below hands its call to the hook of its name
// when one is installed.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <utility>

namespace ktr {

// Structural event with loads, and without (cs the stage number); the couplings of the fixed
// equations moved from kA into FIXC.
void YQSTP_PoT(int cs);
void YQSTP_SKIP(int cs);
void YQSTP_FIXK();
// Short-term load and unload, and creep and shrinkage (k the stage position).
void YQSTP_LLO(int k);
void YQSTP_CaS(int k);
// Adds lf times the gravity, node and face loads of the flagged load cases (FLAG, RFAC) to
// LLOA.
void YQSTP_LOA(float lf);
// The position of the STEPEL record that governs element e (0 none).
void CRESH_IND(int e, int& q);
// Merges the BC-file `name` into BNBCD and BCNF; changed -1 when a direction was released.
void BNBCD_ADD(std::string_view name, int& changed);
// Marks the first support record of every node the BC-file lists (nothing calls it).
void BNBCD_REM(std::string_view name);
// The section results of stage position k on its STEP file, and the effective free strains of
// the section in GSEC_REC (key 1 accumulated, 2 of the stage).
void YQSTP_FOR(int k);
void IEFF_STRAINS(int key, float e[6]);
// The layered section response of SECTION_CUR to the forces sf (N1 .. V2) for limit state ls
// and STFOR key; status non-zero when the iteration fails; res the six strains and the two
// transverse-shear parts.
void RESPO_STP(int ls, int key, const float sf[8], int& status, float res[8]);
// The design-section record of the step's section response (59 words, 1-based word w at
// [w - 1]): RESPO_STP reads the additional forces (words 52-57) and writes the additional
// forces from shear (27-29), 1.0E-5 (30) and the principal moment (31). Zero unless set.
std::array<float, 59>& STAGE_DRES();
// The plot file of a stage (VQFIL_STP) is program/plotfiles/plot_step.h, the VQFIL records
// (their number and CS=) vqfil_count and vqfil_stage of program/plotfiles/vqfil.h, and
// SECREC_SET program/plotdata/step_read.h.

// What a test installs in place of the routines (any may be empty).
struct StageSolutionHooks {
  std::function<void(int)> pot, skip, llo, cas;
  std::function<void(float)> loa;
  std::function<void(int, int&)> cresh_ind;
  std::function<void(std::string_view, int&)> bnbcd_add;
  std::function<void(int, int, const float*, int&, float*)> respo;
  std::function<void(int, const float*, const float*)> tab_dr;
  std::function<void(int)> vqfil;
  std::function<void(std::string_view)> secrec;
  // The factors of a BAS combination (what LCFAC_SET leaves in FLAG and RFAC).
  std::function<void(int, int&)> lcfac;
};
// Not owned; nullptr removes them.
void set_stage_solution_hooks(const StageSolutionHooks* h);

// LCFAC_SET for the stage loads (the hook lcfac when installed).
void stage_lcfac_set(int bas, int& nb);
const StageSolutionHooks* stage_solution_hooks();

// Runs the installed hook `member` with the arguments; false when none is installed.
template <class F, class... A>
bool stage_hook(const F StageSolutionHooks::*member, A&&... args) {
  const StageSolutionHooks* h = stage_solution_hooks();
  if (!h || !(h->*member)) return false;
  (h->*member)(std::forward<A>(args)...);
  return true;
}

}  // namespace ktr

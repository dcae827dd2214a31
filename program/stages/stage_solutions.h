// The solutions of one construction stage and the services the stage loop calls beside them,
// owned by subsystems not built yet: the stage solutions and their section response, loads,
// creep index and BC-file merge (the second part of the construction-stage analysis), the
// plot file of a stage (VQFIL) and the design-section record of the plot data (SECREC_SET).
// BESEC_MAN, the beam sections, is declared in program/sections/besec.h.
//
// Each has a weak stand-in in stage_solutions.cpp that stops the run with " ***ERROR : <name>
// is not available in this build", unless a test has installed a hook for it
// (set_stage_solution_hooks); the VQFIL table of the stand-in is empty. The owners' strong
// definitions replace the stand-ins; they keep these signatures.
#pragma once

#include <functional>
#include <string_view>

namespace ktr {

// Structural event with loads, and without (cs the stage number).
void YQSTP_PoT(int cs);
void YQSTP_SKIP(int cs);
// Short-term load and unload, and creep and shrinkage (k the stage position).
void YQSTP_LLO(int k);
void YQSTP_CaS(int k);
// Adds lf times the gravity loads of the flagged load cases (FLAG, RFAC) to LLOA.
void YQSTP_LOA(float lf);
// The position of the STEPEL record that governs element e (0 none).
void CRESH_IND(int e, int& q);
// Merges the BC-file `name` into BNBCD and BCNF; changed -1 when a direction was released.
void BNBCD_ADD(std::string_view name, int& changed);
// The layered section response of SECTION_CUR to the forces sf (N1 .. V2) for limit state ls
// and STFOR key; status non-zero when the iteration fails; res the six strains and two
// further values.
void RESPO_STP(int ls, int key, const float sf[8], int& status, float res[8]);
// The detailed design response of the current section (STEPCS TAB=DR).
void YQSTP_TAB_DR(int ls, const float forces[8], const float strains[6]);
// The plot files of stage position k from its STEP file.
void VQFIL_STP(int k);
// The VQFIL records: their number and the CS= of record r (1-based).
int vqfil_count();
int vqfil_stage(int r);
// Design-section record 1 of the plot data from the current section.
void SECREC_SET(std::string_view location);

// What a test installs in place of the stand-ins (any may be empty).
struct StageSolutionHooks {
  std::function<void(int)> pot, skip, llo, cas;
  std::function<void(float)> loa;
  std::function<void(int, int&)> cresh_ind;
  std::function<void(std::string_view, int&)> bnbcd_add;
  std::function<void(int, int, const float*, int&, float*)> respo;
  std::function<void(int, const float*, const float*)> tab_dr;
  std::function<void(int)> vqfil;
  std::function<int()> vqfil_count;
  std::function<int(int)> vqfil_stage;
  std::function<void(std::string_view)> secrec;
};
// Not owned; nullptr removes them.
void set_stage_solution_hooks(const StageSolutionHooks* h);

}  // namespace ktr

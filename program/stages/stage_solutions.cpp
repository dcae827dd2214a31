// Weak stand-ins of stage_solutions.h.
#include "program/stages/stage_solutions.h"

#include <utility>

#include "program/solver/solver_services.h"

namespace ktr {

namespace {
const StageSolutionHooks* g_hooks = nullptr;

template <class F, class... A>
void hook_or_stop(const F StageSolutionHooks::*member, std::string_view name, A&&... args) {
  if (g_hooks && (g_hooks->*member)) {
    (g_hooks->*member)(std::forward<A>(args)...);
    return;
  }
  not_in_this_build(name);
}
}  // namespace

void set_stage_solution_hooks(const StageSolutionHooks* h) { g_hooks = h; }

#define KTR_WEAK __attribute__((weak))

KTR_WEAK void YQSTP_PoT(int cs) { hook_or_stop(&StageSolutionHooks::pot, "YQSTP_PoT", cs); }
KTR_WEAK void YQSTP_SKIP(int cs) { hook_or_stop(&StageSolutionHooks::skip, "YQSTP_SKIP", cs); }
KTR_WEAK void YQSTP_LLO(int k) { hook_or_stop(&StageSolutionHooks::llo, "YQSTP_LLO", k); }
KTR_WEAK void YQSTP_CaS(int k) { hook_or_stop(&StageSolutionHooks::cas, "YQSTP_CaS", k); }
KTR_WEAK void YQSTP_LOA(float lf) { hook_or_stop(&StageSolutionHooks::loa, "YQSTP_LOA", lf); }
KTR_WEAK void CRESH_IND(int e, int& q) { hook_or_stop(&StageSolutionHooks::cresh_ind, "CRESH_IND", e, q); }
KTR_WEAK void BNBCD_ADD(std::string_view name, int& changed) {
  hook_or_stop(&StageSolutionHooks::bnbcd_add, "BNBCD_ADD", name, changed);
}
KTR_WEAK void RESPO_STP(int ls, int key, const float sf[8], int& status, float res[8]) {
  hook_or_stop(&StageSolutionHooks::respo, "RESPO_STP", ls, key, sf, status, res);
}
KTR_WEAK void YQSTP_TAB_DR(int ls, const float forces[8], const float strains[6]) {
  hook_or_stop(&StageSolutionHooks::tab_dr, "YQSTP_TAB_DR", ls, forces, strains);
}
KTR_WEAK void VQFIL_STP(int k) { hook_or_stop(&StageSolutionHooks::vqfil, "VQFIL_STP", k); }
KTR_WEAK int vqfil_count() { return g_hooks && g_hooks->vqfil_count ? g_hooks->vqfil_count() : 0; }
KTR_WEAK int vqfil_stage(int r) { return g_hooks && g_hooks->vqfil_stage ? g_hooks->vqfil_stage(r) : 0; }
KTR_WEAK void SECREC_SET(std::string_view location) {
  hook_or_stop(&StageSolutionHooks::secrec, "SECREC_SET", location);
}

#undef KTR_WEAK

}  // namespace ktr

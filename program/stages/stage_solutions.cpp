// The hooks of stage_solutions.h and the weak stand-ins of the plot-file services.
#include "program/stages/stage_solutions.h"

#include "program/solver/solver_services.h"

namespace ktr {

namespace {
const StageSolutionHooks* g_hooks = nullptr;
}  // namespace

void set_stage_solution_hooks(const StageSolutionHooks* h) { g_hooks = h; }
const StageSolutionHooks* stage_solution_hooks() { return g_hooks; }

void stage_lcfac_set(int bas, int& nb) {
  if (!stage_hook(&StageSolutionHooks::lcfac, bas, nb)) LCFAC_SET(bas, nb);
}

#define KTR_WEAK __attribute__((weak))

KTR_WEAK void VQFIL_STP(int k) {
  if (!stage_hook(&StageSolutionHooks::vqfil, k)) not_in_this_build("VQFIL_STP");
}
KTR_WEAK void SECREC_SET(std::string_view location) {
  if (!stage_hook(&StageSolutionHooks::secrec, location)) not_in_this_build("SECREC_SET");
}

#undef KTR_WEAK

}  // namespace ktr

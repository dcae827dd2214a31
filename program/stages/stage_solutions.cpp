// The hooks of stage_solutions.h.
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

}  // namespace ktr

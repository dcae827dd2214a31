// YQSTP_PoT and YQSTP_SKIP: a structural event with loads, solved, and one without loads,
// which only forms the stage's element forces and STEP-file records.
//
// Neither writes element stress records to the STEP file: the switch that would write them
// is off for structural events (the short-term load and the creep stages write them).
#include <algorithm>
#include <string>
#include <vector>

#include "program/run/messages.h"
#include "program/solver/eqsys.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_solve.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

void YQSTP_PoT(int cs) {
  if (stage_hook(&StageSolutionHooks::pot, cs)) return;
  const std::string loc = subr_label("YQSTP_PoT");
  const int k = stage_position(cs, "YQSTP_PoT");
  const StepcsRec& st = STEPCS_SETS()[static_cast<std::size_t>(k - 1)];
  // A structural event has no creep interval.
  for (CelmStpRec& c : CELM_STP()) {
    c.set_wf(CelmStpRec::kDphi, 0.0f);
    c.set_wf(CelmStpRec::kShrink, 0.0f);
  }
  StageRunRules rules;
  rules.routine = "YQSTP_PoT";
  rules.run_head = "     run No. ";
  rules.sum_loads = "     sum node loads   (KN)    ";
  rules.max_loads = "     max node loads   (KN)    ";
  rules.node_nos = "     inter./exter. node Nos.  ";
  rules.differ = "     displ. differ.   (mm)    ";
  rules.creep = stage_is(st, "CaS ") || stage_is(st, "C   ");
  stage_runs(k, rules);
  stage_strains(k, false);
  stage_element_displacements(k, loc);
  YQSTP_FOR(k);
  stage_sdis_add();
  stage_step_nodes(k, false);
}

void YQSTP_SKIP(int cs) {
  if (stage_hook(&StageSolutionHooks::skip, cs)) return;
  const std::string loc = subr_label("YQSTP_PoT");
  const int k = stage_position(cs, "YQSTP_PoT");
  EqSystem& q = EQ_SYS();
  std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);
  const std::vector<CelmStpRec>& celm = CELM_STP();
  static const float zeros[60] = {};
  for (int e = 1; e <= YQ_MODEL().NELM && static_cast<std::size_t>(e) <= celm.size(); ++e)
    if (celm[static_cast<std::size_t>(e - 1)].wi(13) != 0) write_rec_or_stop(ELDIS_STP_UNIT, e, zeros, sizeof zeros, loc);
  YQSTP_FOR(k);
  stage_step_nodes(k, false);
}

}  // namespace ktr

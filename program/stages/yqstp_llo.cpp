// YQSTP_LLO: a short-term load on the structure as the earlier stages left it, solved without
// creep, stored on the STEP file and taken off again.
//
// The stage leaves the permanent state as it found it: SDIS, ELDIS_TOT and the support forces
// BCNF are those before the stage. Its loaded state lives in the layer-state pair of the
// short-term stages (units 83 and 84); that is what its STEP-file stress records hold.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/projectfiles/demod.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eqsys.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_solve.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

void YQSTP_LLO(int k) {
  if (stage_hook(&StageSolutionHooks::llo, k)) return;
  const std::string loc = subr_label("YQSTP_LLO");
  const StepcsRec& st = STEPCS_SETS()[static_cast<std::size_t>(k - 1)];
  stage_heading(st, "   FEM analysis, Short term loading/Load without creep, then unloading (TYP=L)",
                trim_right(st.txt()).empty() ? "   Apply at time level T=" + i_field(6, rec_i(st, stpcs::DAY)) + " days"
                                             : " Step name: " + std::string(st.txt()));

  EqSystem& q = EQ_SYS();
  std::fill(q.LLOA.begin(), q.LLOA.end(), 0.0);
  std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);
  STEP_DEMOD_UPDATE();
  STEP_DEMOD_NODE_INI();
  const int ida = COMBMAP().ida(cur_stepcomb());
  for (const SteplcRec& r : STEPLC()) {
    if (rec_i(r, steplc::STAGE) != k || rec_i(r, steplc::IDA) != ida) continue;
    if (rec_i(r, steplc::OLC) > 0)
      stage_stop({" ***ERROR in STPLC statement construction stage number: " + std::to_string(rec_i(r, steplc::CS)),
                  "   Current step is TYPE=L but permanent load OLC= is given. ", "   Only BAS type loads are allowed.",
                  "    the load is STEPCO CS=" + std::to_string(rec_i(r, steplc::CS)) + " OLC=" +
                      std::to_string(rec_i(r, steplc::OLC)) + " of a STEPCS TYPE=L stage: give its load with STEPCO BAS="});
    const int bas = rec_i(r, steplc::BAS);
    if (bas == 0) continue;
    int nb = 0;
    stage_lcfac_set(bas, nb);
    YQSTP_LOA(rec_f(r, steplc::LF));
  }

  // The support forces of the permanent state come back once the load is off.
  const std::vector<double> bcnf = BCNF();
  StageRunRules rules;
  rules.routine = "YQSTP_LLO";
  rules.run_head = "     run No. ";
  rules.sum_loads = "     sum node loads   (KN)    ";
  rules.max_loads = "     max node loads   (KN)    ";
  rules.node_nos = "     inter./exter. node Nos.  ";
  rules.differ = "     displ. differ.   (mm)    ";
  rules.reactions_int = true;
  stage_runs(k, rules);
  stage_strains(k, false);
  stage_element_displacements(k, loc);
  YQSTP_FOR(k);

  // Unloading: the totals back to the state before the stage.
  const std::vector<double>& ldis = q.LDIS;
  const std::vector<CelmStpRec>& celm = CELM_STP();
  float tot[60];
  for (int e = 1; e <= YQ_MODEL().NELM && static_cast<std::size_t>(e) <= celm.size(); ++e) {
    if (celm[static_cast<std::size_t>(e - 1)].wi(13) == 0) continue;
    read_rec_or_stop(ELDIS_TOT_UNIT, e, tot, sizeof tot, loc);
    const StageElement el = stage_element(e);
    for (int a = 0; a < el.count; ++a)
      for (int d = 0; d < 3; ++d)
        tot[3 * a + d] -= static_cast<float>(ldis[3u * static_cast<std::size_t>(el.nodes[a] - 1) + static_cast<std::size_t>(d)]);
    write_rec_or_stop(ELDIS_TOT_UNIT, e, tot, sizeof tot, loc);
  }
  BCNF() = bcnf;

  stage_step_nodes(k, true);
  stage_step_stresses(k, STRE_LAY_TOT_L_UNIT, STRE_LAY_STP_L_UNIT, loc);
}

}  // namespace ktr

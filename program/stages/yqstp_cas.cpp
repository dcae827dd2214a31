// YQSTP_CaS: a creep and shrinkage stage. Every active element with creep data ages over the
// stage interval (CaS_ELEMENT_STEP); the creep and shrinkage strains become loads, which are
// solved with the effective modulus of the interval.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/common/nonli_data.h"
#include "program/elements/ihex_forces.h"
#include "program/projectfiles/demod.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/solver/eqsys.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/elements/creep_step.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_solve.h"
#include "program/femodel/stage_tables.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

// Carries out the creep stage at position k of STEPCS_SETS in two passes over the elements. The
// first ages each element's CELM_STP record with the data of its STEPEL record, and the second
// turns the result into loads in the LLOA vector of the shared equation system. The stage is then
// solved and its displacements, strains, forces and stresses are processed. The aged records are
// written back in place, so a second call for the same stage would age the elements again.
void YQSTP_CaS(int k) {
  // An installed hook that returns true replaces the whole stage.
  if (stage_hook(&StageSolutionHooks::cas, k)) return;
  const std::string loc = subr_label("YQSTP_CaS");
  const std::vector<StepcsRec>& stages = STEPCS_SETS();
  const StepcsRec& st = stages[static_cast<std::size_t>(k - 1)];
  const int cs = rec_i(st, stpcs::CS);
  EqSystem& q = EQ_SYS();
  // Loads left from an earlier solution would enter this one, and would also defeat the test for
  // an all-zero load vector further down.
  std::fill(q.LLOA.begin(), q.LLOA.end(), 0.0);
  std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);
  STEP_DEMOD_UPDATE();
  STEP_DEMOD_NODE_INI();
  const std::vector<StepelRec>& sets = STEPEL_TAB();
  // CRFA: per data set its filled mark, notional creep coefficient, creep and shrinkage increment.
  std::vector<std::array<float, 4>> crfa;
  // The zero fill matters: a first entry of 0 means that no element has yet supplied figures for
  // that data set.
  assign_or_stop(crfa, sets.size(), std::array<float, 4>{}, -1, "YQSTP_CaS,CRFA");
  const int nit = std::max(1, NONLI_NSR());

  // DAY is the end of the interval, so the start is found by subtraction: day 100 with an interval
  // of 72 is printed as from t=28 to t=100.
  const int day = rec_i(st, stpcs::DAY), interval = rec_i(st, stpcs::INTERVAL);
  stage_heading(st, "   FEM analysis, effect of creep and shrinkage (TYPE=C)",
                "   Time interval from t=" + i_field(6, day - interval) + " to t=" + i_field(6, day) + " days");

  // The creep interval of every element with creep data.
  const float tmp = rec_f(st, stpcs::TMP);
  // The first stage of the list (after a restart) has no stage before it: no change of
  // temperature.
  const float tmp_prev = k > 1 ? rec_f(stages[static_cast<std::size_t>(k - 2)], stpcs::TMP) : tmp;
  // Depends on the stage alone, so one value serves all elements in the load pass.
  const float dtt = creep_interval_days(tmp, interval);
  std::vector<CelmStpRec>& celm = CELM_STP();
  const int nelm = YQ_MODEL().NELM;
  for (int e = 1; e <= nelm && static_cast<std::size_t>(e) <= celm.size(); ++e) {
    CelmStpRec& c = celm[static_cast<std::size_t>(e - 1)];
    const int s = c.wi(1);
    // Word 13 marks an element with creep data, and word 1 is the number of its STEPEL record
    // counted from 1; zero or less means that there is none.
    if (c.wi(13) == 0 || s <= 0) continue;
    // The record number comes from stored element data, so it is checked before it is used as an
    // index.
    if (static_cast<std::size_t>(s) > sets.size())
      stage_stop({" ***ERROR met in subr. YQSTP_CaS: STEPEL record " + std::to_string(s) + " of element " +
                  std::to_string(e) + " does not exist"});
    const StepelRec& r = sets[static_cast<std::size_t>(s - 1)];
    const CreepInterval ci{tmp,
                           tmp_prev,
                           interval,
                           rec_i(r, stepel::AGEC),
                           rec_i(r, stepel::AGES),
                           rec_i(r, stepel::CTY),
                           rec_f(r, stepel::SHA),
                           rec_f(r, stepel::SHC)};
    std::array<float, 21> w;
    static_assert(sizeof w == sizeof c.w);
    // The record mixes integer and real words. Copying the bytes keeps the integers intact, where
    // a conversion to float would change their bit patterns; the size check above guards the copy
    // in both directions.
    std::memcpy(w.data(), c.w.data(), sizeof w);
    const bool thin = CaS_ELEMENT_STEP(ci, w);
    std::memcpy(c.w.data(), w.data(), sizeof w);
    if (thin) {
      stage_print({"", " ***WARNING*** ELN= " + i_field(6, e) + " has thickness < 100",
                   "               KHFAC is set to 1 (EC 2 Tab. 3.3"});
      ++run_info().warnings;
    }
    std::array<float, 4>& col = crfa[static_cast<std::size_t>(s - 1)];
    // The first element met of a data set supplies the figures printed for it, read after the
    // write-back and so already those of this interval.
    if (col[0] == 0.0f) col = {1.0f, c.wf(17), c.wf(19), c.wf(20)};
  }
  for (std::size_t s = 0; s < crfa.size(); ++s) {
    if (crfa[s][0] == 0.0f) continue;
    stage_print({(plat::Line() << plat::A(" elements activated at step ") << plat::I(3, static_cast<long long>(s) + 1)
                               << plat::A(": creep factor, interval:") << plat::F(6, 3, crfa[s][1]) << plat::F(6, 3, crfa[s][2])
                               << plat::A(", shrinkage increment:") << plat::F(11, 7, crfa[s][3])).str()});
  }
  stage_print({"", " " + std::string(89, '*')});

  // Runs after every element has been aged. Only elements whose first nl_word is 3 contribute
  // loads here.
  for (int e = 1; e <= nelm && static_cast<std::size_t>(e) <= celm.size(); ++e)
    if (celm[static_cast<std::size_t>(e - 1)].wi(13) != 0 && nl_word(1, e) == 3) IHEX_NLOA_CaS(nit, dtt, e);
  // The comparison is exact, so a single nonzero entry suppresses the warning, and so does one
  // that is not a number.
  if (std::all_of(q.LLOA.begin(), q.LLOA.end(), [](double v) { return v == 0.0; })) {
    stage_print({"", " ***WARNING*** No creep or shrinkage effects determined in Construction Stage: " + i_field(4, cs)});
    ++run_info().warnings;
  }

  StageRunRules rules;
  rules.routine = "YQSTP_CaS";
  rules.run_head = "     run: ";
  rules.sum_loads = "     sum node loads    (KN)   ";
  rules.max_loads = "     max node loads    (KN)   ";
  rules.node_nos = "     int./ext. node Nos.      ";
  rules.differ = "     displ. diff.     (mm)    ";
  rules.max_magnitude = true;
  rules.reactions_int = true;
  rules.creep = true;
  // Reached even after the warning about missing effects: a stage without loads is still solved
  // and its results are still processed.
  stage_runs(k, rules);
  stage_strains(k, true);
  stage_element_displacements(k, loc);
  YQSTP_FOR(k);
  stage_sdis_add();
  stage_step_nodes(k, false);
  stage_step_stresses(k, STRE_LAY_TOT_UNIT, STRE_LAY_STP_UNIT, loc);
}

}  // namespace ktr

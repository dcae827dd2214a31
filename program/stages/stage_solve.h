// The equilibrium solution that the three solving stage routines share (YQSTP_PoT,
// YQSTP_LLO, YQSTP_CaS): the runs (stiffness of the active elements, assembly into the stage
// pattern, the fixed equations, out-of-balance forces, solve, reactions, run summaries), the
// strains, the element displacement files and the STEP-file records of a stage. Each routine
// gives its own texts and rules; this is the skeleton they run.
#pragma once

#include <string>
#include <string_view>

namespace ktr {

// What differs between the stage routines in their runs.
struct StageRunRules {
  std::string_view routine;      // names the failures: "YQSTP_PoT", "YQSTP_LLO", "YQSTP_CaS"
  std::string_view run_head;     // "     run No. " or "     run: "
  std::string_view sum_loads;    // first-run load-sum label
  std::string_view max_loads;    // first-run largest-load label
  std::string_view node_nos;     // first-run node-number label
  std::string_view differ;       // later-run change label
  bool max_magnitude = false;    // the largest loads printed as magnitudes
  bool reactions_int = false;    // later-run reaction sums as whole numbers
  bool creep = false;            // the effective modulus E / (1 + CREEP_CHI dphi)
};

// The column index of the fixed equations for YQSTP_FIXK and FIXC sized by the pattern: once
// per stage, after the numbering and the supports of the stage are final.
void fixk_prepare();

// The number of runs: NSR when it is 2 or more, else 1.
int stage_run_count();

// The stage K-matrix of run j into kA: the stiffness of every active element, assembled into
// the stage pattern.
void stage_assemble(int k, int j, const StageRunRules& rules);

// The runs of stage position k with the load vector LLOA: LDIS becomes the stage's
// displacement, BCNF takes the support forces of the final state, ACC_DISP the monitored
// displacements when the runs iterated. Runs that end at NSR with the last change not below
// NDT (> 0) end with the counted warning of nonli_runs_not_converged, naming the stage.
void stage_runs(int k, const StageRunRules& rules);

// The strains and layer states of the active hexahedra (all, or those with design sections).
void stage_strains(int k, bool all_hexahedra);

// ELDIS_TOT (replaced at position 1, increased later) and ELDIS_STP from LDIS.
void stage_element_displacements(int k, std::string_view location);

// SDIS += LDIS (64-bit sum, kept in single precision).
void stage_sdis_add();

// The STEP-file node records of the stage: totals from SDIS (plus LDIS when with_ldis), the
// increments from LDIS, each under its store flag.
void stage_step_nodes(int k, bool with_ldis);

// The STEP-file element stress records of the active elements from the layer-state units
// (accumulated, of the stage), each under its store flag.
void stage_step_stresses(int k, int tot_unit, int stp_unit, std::string_view location);

// The position of the first STPCS record of stage number cs; an internal-error stop naming
// `routine` when there is none.
int stage_position(int cs, std::string_view routine);

}  // namespace ktr

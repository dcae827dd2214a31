// YQSTP_TAB_DR: the detailed design response of the current section for the first result set
// of a construction step (STEPCS TAB=DR), in the line layouts of the design run's table.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/edit.h"
#include "program/checks/check_kernels.h"
#include "program/checks/design_records.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/depar.h"
#include "program/common/design_code.h"
#include "program/materials/code_sets.h"
#include "program/materials/telay.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "program/tables/design_response.h"

namespace ktr {

namespace {

void print(std::initializer_list<std::string> lines) { stage_print(lines); }

}  // namespace

// The limit-state code ls decides how far the table goes: 4 and above end after the strains, 3
// ends after the layer tables, and 1 or 2 go on to shear. The caller must first make the section
// current with its rebar and tendon layers, because these are read from shared records and not
// passed in.
void YQSTP_TAB_DR(int ls, const float forces[8], const float strains[6]) {
  // A tab_dr hook that takes the call replaces the whole table, so it is asked before anything is
  // printed.
  if (stage_hook(&StageSolutionHooks::tab_dr, ls, forces, strains)) return;
  const SectionCurRecord& sc = SECTION_CUR();
  const DesignCode code = D_COD();

  // Section block.
  tables::dr_heading("Detailed design response :   STPCS TAB=DR", sc.part());
  if (ls == 1 || ls == 2) print({tables::dr_tolerance_line()});

  const StepState& st = step_state();
  // With no result set in use, an empty record stands in, so the heading lines below still have
  // words to read.
  const StepRec rec = st.depr.empty() ? StepRec::empty() : st.depr[0];
  print({(plat::Line() << plat::A("Construction stage: CS=") << plat::I(3, STAGE_STATE().stage_no) << plat::A("  Load comb.: LC=")
                       << plat::I(6, rec.word_i(StepRec::kIdent)) << plat::A("  Limit State : ")
                       << plat::A(rec.text(StepRec::kLimName, 3), 3)).str(),
         (plat::Line() << plat::A("Load combination name: ") << plat::A(rec.text(StepRec::kName, 32), 32)).str()});
  print({"", "Forces/moments : "});
  print({"          N1        N2       N12        M1        M2       M12        V1        V2 "});
  print({tables::dr_force_row("LE", forces, 8, 0), ""});

  // The section's concrete set is looked up (a missing set stops there) before the code line.
  if (const CodeSets* c = code_sets(code); c && c->concrete_tension) {
    float ft = 0.0f, mfs = 0.0f;
    c->concrete_tension(sc.concrete_set(), ft, mfs);
  }
  if (!design_code().response_line.empty()) print({std::string(design_code().response_line)});

  // Scaling and zeroing work on a copy, since the kernels below need the unscaled strains. A
  // strain of 0.00125 appears as 1.250.
  float milli[6];
  for (int i = 0; i < 6; ++i) milli[i] = strains[i] * 1000.0f;
  ZERO_SMALL(6, milli);
  print({"Cracked response*1000  (ft=0)  ",
         "        eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23",
         tables::dr_force_row("TE", milli, 6, 3), ""});
  if (ls >= 4) return;

  // Concrete faces.
  ConcreteBlock r;
  int status = 0;
  float eps[6];
  std::copy(strains, strains + 6, eps);
  const CheckKernelDoubles* doubles = check_kernel_doubles();
  // A kernel registered in the doubles table takes precedence over CON_UR; either one fills r for
  // the rows below.
  if (doubles && doubles->con_ur) doubles->con_ur(ls, 0, eps, status, r.data());
  else CON_UR(ls, 0, eps, status, r);
  tables::dr_concrete_rows(r);

  // The layer kernels read the section strains from the current design-section record.
  DresRec step_rec{};
  for (int j = 0; j < 6; ++j) dres::set_f(step_rec, dres::kStrains + j, strains[j]);
  // The record is a local variable, so the pointer must be cleared again before this routine
  // returns; no return may be added between here and that reset.
  set_dres_current(&step_rec);
  std::array<int32_t, 30> variant{};
  const RlaySec& rl = RLAY_SEC();
  // Rows are bounded by the stated count, the records held and the 30 places of variant: a count
  // of 34 gives at most 30 rows.
  const int nr = std::min({rl.count, static_cast<int>(rl.rec.size()), 30});
  if (nr > 0) {
    print({"Rebar layer stresses :   ",
           "      id          area    3-coor      alfa     eps-r     sig-r    sig-ru       URr "});
    REB_UR_SEC(1, true, variant);
    // Print the rebar rows before the tendon call: both loops take their values from the same
    // LAYER_RESULTS, starting at place 0.
    for (int i = 0; i < nr; ++i)
      print({tables::dr_rebar_row(trim_right(rl.rec[static_cast<std::size_t>(i)].text(0, 4)),
                                  LAYER_RESULTS()[static_cast<std::size_t>(i)])});
  }
  const TlaySec& tl = TLAY_SEC();
  const int nt = std::min({tl.count, static_cast<int>(tl.rec.size()), 30});
  if (nt > 0) {
    print({"Tendon layers   : ",
           "      id          area    3-coor      alfa   1000eps   sigma-t   sigma-u       URt "});
    TEN_UR_SEC(1, true, variant);
    for (int i = 0; i < nt; ++i) {
      const TlayRec& t = tl.rec[static_cast<std::size_t>(i)];
      // A skipped layer still uses up its index, which keeps results and layers paired: if the
      // second of three is skipped, results 0 and 2 are printed.
      if (t.word_i(TlayRec::ZERO) <= 0) continue;
      print({tables::dr_tendon_row(t.word_i(TlayRec::ID), LAYER_RESULTS()[static_cast<std::size_t>(i)])});
    }
  }
  // Cleared ahead of the ls == 3 return, so that neither way out leaves a pointer to the dead
  // local record.
  set_dres_current(nullptr);
  if (ls == 3) return;
  if (!design_code().shear) return;

  // Shear.
  ShearRecord sh{};
  float f8[8];
  std::copy(forces, forces + 8, f8);
  const ShearKernel* kernel = shear_kernel(code);
  // Needed even when a registered double does the check, because the rows below take resultant
  // from this kernel.
  if (kernel == nullptr) return;
  // A double runs only for its own design code and only when set; every other case falls through
  // to the code's own check. The EC2 double is the one that takes no strains.
  if (code == DCOD_NS3473 && doubles && doubles->she_ns) doubles->she_ns(ls, f8, eps, sh.data());
  else if (code == DCOD_EC2 && doubles && doubles->she_ec) doubles->she_ec(ls, f8, sh.data());
  else if (code == DCOD_QVR && doubles && doubles->she_os) doubles->she_os(ls, f8, eps, sh.data());
  else kernel->check(ls, f8, eps, sh);
  tables::dr_shear_rows(sh, kernel->resultant);
}

}  // namespace ktr

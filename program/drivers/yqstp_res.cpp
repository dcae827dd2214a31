// YQSTP_RES, YQSTP_TAB and YQSTP_ND: the section responses stored on a stage's STEP file and
// the STEPCS TAB= tables.
//
// A section's record on the STEP file is found by its own part, F- and H-section through
// the STEP design index, rebuilt for the stage in hand first (the STEP model routines build
// it only while the first step combination runs).
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/plotdata/step_read.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/sections/besec.h"
#include "program/solver/eqsys.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/stages/stage_sections.h"
#include "program/stages/stage_solutions.h"
#include "program/sections/besec.h"
#include "program/stages/stage_messages.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/drivers/yqstp_man.h"
#include "program/projectfiles/step_file.h"
#include "program/stages/besec_run.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

float drec_f(int word) { return std::bit_cast<float>(step_state().drec[static_cast<std::size_t>(word - 1)]); }
void set_drec_f(int word, float v) { step_state().drec[static_cast<std::size_t>(word - 1)] = std::bit_cast<uint32_t>(v); }

std::vector<Range> store_of(const StepcsRec& r) {
  return ranges_of(r, stpcs::STORE, std::clamp(rec_i(r, stpcs::NSTORE), 0, stpcs::MAX_RANGES));
}

// The STEP design-section number of the section in GSEC_REC (its own part, F, H); 0 when the
// STEP model has none.
int step_section() {
  const GsecRec& g = olc().gsec;
  int d = -1;
  GET_STEPDSEC_IND(g.part(), g.wi(GsecRec::FSEC), g.wi(GsecRec::HSEC), d);
  return d >= 1 && d <= step_state().N ? d : 0;
}

// Calls f(i, d) for every introduced section (kind > 0) that the STEP model holds, with the
// part filter and, when `ranges`, the F- and H-section ranges of stage record r.
void each_section(const StepcsRec& r, bool ranges, const std::function<void(int, int)>& f) {
  StageSections& src = stage_sections();
  const std::string label = subr_label("YQSTP_TAB");
  const std::string_view pa = trim_right(r.text(stpcs::PA - 1, 8));
  const std::vector<Range> fs = ranges_of(r, stpcs::FS, std::clamp(rec_i(r, stpcs::NFS), 0, 1));
  const std::vector<Range> hs = ranges_of(r, stpcs::HS, std::clamp(rec_i(r, stpcs::NHS), 0, 1));
  for (int i = 1; i <= src.count(); ++i) {
    src.get(i, label);
    const GsecRec& g = olc().gsec;
    if (g.wi(GsecRec::KIND) <= 0 || g.wi(4) == 0) continue;
    if (!pa.empty() && trim_right(g.part()) != pa) continue;
    if (ranges && !fs.empty() && RANGE_FIND(g.wi(GsecRec::FSEC), fs) == 0) continue;
    if (ranges && !hs.empty() && RANGE_FIND(g.wi(GsecRec::HSEC), hs) == 0) continue;
    const int d = step_section();
    if (d > 0) f(i, d);
  }
}

void force_table(const StepcsRec& r, int lc, std::string_view title, bool ranges) {
  const std::string label = subr_label("YQSTP_TAB");
  GET_STEPLCIND(lc, label);
  stage_print({"", std::string(title),
         "PART       FS   HS       N1       N2      N12       M1       M2      M12       V1       V2"});
  each_section(r, ranges, [&](int, int d) {
    const GsecRec& g = olc().gsec;
    const std::string part(g.part());
    GET_STEPDSEC(d, label);
    GET_STEPDREC(d, label);
    plat::Line l;
    l << plat::A(part) << plat::I(5, g.wi(GsecRec::FSEC)) << plat::I(5, g.wi(GsecRec::HSEC));
    for (int w = 6; w <= 13; ++w) l << plat::I(9, std::lround(drec_f(w)));
    stage_print({l.str()});
  });
}

}  // namespace

void YQSTP_RES(int s) {
  const StepcsRec& r = STEPCS_SETS()[static_cast<std::size_t>(s - 1)];
  const bool flag[2] = {rec_i(r, stpcs::FLAG_IDA) != 0, rec_i(r, stpcs::FLAG_IDD) != 0};
  if (!flag[0] && !flag[1]) return;
  const std::string label = subr_label("YQSTP_RES");
  StepState& st = step_state();
  const int cs = rec_i(r, stpcs::CS);
  // The entries in use whose store flag is set. Only entries of this stage's STEP file count:
  // a stage without a stage routine keeps those of the stage before it, whose records lie
  // in another file.
  std::vector<StepRec> entries;
  for (int k = 0; k < 2 && static_cast<std::size_t>(k) < st.depr.size(); ++k) {
    const StepRec& e = st.depr[static_cast<std::size_t>(k)];
    if (flag[k] && e.word_i(StepRec::kIdent) != 0 && e.word_i(StepRec::kStage) == cs) entries.push_back(e);
  }
  if (entries.empty()) return;
  GET_STEP_INDX(true);
  StageSections& src = stage_sections();
  for (int i = 1; i <= src.count(); ++i) {
    src.get(i, label);
    if (olc().gsec.wi(GsecRec::KIND) <= 0 || olc().gsec.wi(4) == 0) continue;
    // The layers from the DEC-file, the section block from the STEP file.
    GET_DSEC(i, label);
    int d = -1;
    GET_STEPDSEC_IND(SECTION_CUR().part(), SECTION_CUR().f_section(), SECTION_CUR().h_section(), d);
    if (d < 1 || d > st.N) continue;
    GET_STEPDSEC(d, label);
    for (const StepRec& e : entries) {
      st.cur = e;
      GET_STEPDREC(d, label);
      if (!SECTION_CUR().design_flag()) continue;
      float sf[8], res[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      for (int w = 0; w < 8; ++w) sf[w] = drec_f(6 + w);
      int status = 0;
      RESPO_STP(e.word_i(StepRec::kLimCode), e.word_i(StepRec::kLimCode - 1), sf, status, res);
      if (status != 0) {
        stage_print({" Iteration failed for section " + i_field(6, i)});
        continue;
      }
      set_drec_f(12, drec_f(12) + res[6]);
      set_drec_f(13, drec_f(13) + res[7]);
      for (int w = 0; w < 6; ++w) set_drec_f(14 + w, res[w]);
      PUT_STEPDREC(d, label);
    }
  }
}

void YQSTP_TAB(int s) {
  const StepcsRec& r = STEPCS_SETS()[static_cast<std::size_t>(s - 1)];
  const std::string_view tab = r.text(stpcs::TAB - 1, stpcs::TAB_LEN);
  auto wants = [&](std::string_view code) { return tab.find(code) != std::string_view::npos; };
  const std::string label = subr_label("YQSTP_TAB");
  const CombMap& cm = COMBMAP();
  const int c = cur_stepcomb();
  const std::vector<Range> store = store_of(r);
  const bool step_tables = wants("SFA") || wants("SFD") || wants("SFL") || wants("DR");
  // The section tables read the stage's own results on its STEP file, which a stage whose type
  // runs no stage routine never writes: they are left out, and said so.
  const bool results = stage_runs(r);
  if (step_tables && results) GET_STEP_INDX(true);
  if (wants("ND")) YQSTP_ND(s, stage_is(r, "L   ") ? 2 : 1);
  if (!results) {
    if (step_tables)
      stage_print({"", " *STEPCS CS=" + std::to_string(rec_i(r, stpcs::CS)) + " TYPE=" +
                           std::string(trim_right(stage_type(r))) + " TAB=" + std::string(trim_right(tab)) +
                           " : the stage holds no results of its own (its type runs no stage routine)",
                   " *No section table printed. Ignore and continue. "});
    if (wants("BFP")) BESEC_MAN();
    return;
  }
  if (wants("SFA")) {
    const int lc = cm.ida(c);
    if (RANGE_FIND(lc, store) == 0)
      stage_print({" *Load case requested for tables, LC=" + i_field(6, lc),
             " *But is not stored in STEP-file through STEPCS STORE= ", " *Ignore and continue. "});
    else
      force_table(r, lc, "STEPCS TAB=SFA : shell section accumulatd load forces/moments ", true);
  }
  if (wants("SFD")) {
    const int lc = cm.idd(c);
    if (lc != 0 && RANGE_FIND(lc, store) != 0)
      force_table(r, lc, "STEPCS TAB=SFD : shell section difference load forces/moments ", true);
  }
  if (wants("SFL")) force_table(r, cm.ida(c), "STEPCS TAB=SFL : shell section live load       forces/moments ", false);
  if (wants("BFP")) BESEC_MAN();
  if (wants("DR")) {
    StepState& st = step_state();
    const int ls = st.depr.empty() ? 0 : st.depr[0].word_i(StepRec::kLimCode);
    GET_STEPLC(1, label);
    each_section(r, true, [&](int i, int d) {
      GET_DSEC(i, label);
      GET_STEPDSEC(d, label);
      GET_STEPDREC(d, label);
      SECREC_SET(label);
      float forces[8], strains[6];
      bool any = false;
      for (int w = 0; w < 8; ++w) forces[w] = drec_f(6 + w);
      for (int w = 0; w < 6; ++w) {
        strains[w] = drec_f(14 + w);
        any = any || strains[w] != 0.0f;
      }
      if (SECTION_CUR().design_flag() && any) YQSTP_TAB_DR(ls, forces, strains);
    });
  }
}

void YQSTP_ND(int s, int kind) {
  const StepcsRec& r = STEPCS_SETS()[static_cast<std::size_t>(s - 1)];
  stage_print({"", kind == 1 ? "STEPCS TAB=ND : nodal displacements for permanent loads "
                       : "STEPCS TAB=ND : nodal displacements for live loads (load and unload) ",
         "   XNOD   INOD  Dx_tot    Dy_tot    Dz_tot   |   Dx_stp    Dy_stp    Dz_stp     "});
  const int n = std::clamp(rec_i(r, stpcs::NENR), 0, stpcs::MAX_RANGES);
  if (n == 0) {
    stage_print({" STEPCS TAB=ND is requested but no ENR is given", " Skip and continue"});
    return;
  }
  const std::vector<int32_t>& ixnod = YQ_ARRAYS().IXNOD;
  const std::vector<double>& sdis = SDIS();
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  for (const Range& g : ranges_of(r, stpcs::ENR, n)) {
    const int step = range_step(g);
    const long long values = range_values(g);
    for (long long v = 0; v < values; ++v) {
      const long long x = g.from + v * step;
      // A node number outside the model's numbers has no node.
      if (x < 1 || x > static_cast<long long>(ixnod.size())) continue;
      const int in = ixnod[static_cast<std::size_t>(x - 1)];
      if (in <= 0) continue;
      const std::size_t at = 3u * static_cast<std::size_t>(in - 1);
      float tot[3], stp[3];
      for (int d = 0; d < 3; ++d) {
        stp[d] = at + d < ldis.size() ? static_cast<float>(ldis[at + d]) : 0.0f;
        tot[d] = at + d < sdis.size() ? static_cast<float>(sdis[at + d]) : 0.0f;
        if (kind == 2) tot[d] += stp[d];
      }
      plat::Line l;
      l << plat::I(7, x) << plat::I(7, in);
      for (float t : tot) l << plat::F(10, 6, t);
      l << plat::A(" | ");
      for (float t : stp) l << plat::F(10, 6, t);
      stage_print({l.str()});
    }
  }
}

}  // namespace ktr

// The table driver: prints every stored TABLE request after a run, with its redirection,
// and then empties the list.
#include <algorithm>
#include <array>
#include <string>

#include "platform/os.h"
#include "platform/units.h"
#include "program/checks/layer_results.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/part_tab.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_state.h"
#include "program/sections/reloc.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_nd.h"
#include "program/tables/table_request.h"
#include "program/drivers/table_exe.h"
#include "program/tables/table_skips.h"

namespace ktr {

namespace {

// The listing back on the print unit, appended.
void reopen_listing() {
  MessBuf& mb = mess_buf();
  const RunInfo& ri = run_info();
  if (mb.print_unit <= 0 || ri.output_name.is_blank()) return;
  plat::unit_close(mb.print_unit, plat::CloseStatus::Keep);
  OPEN_SEQ(mb.print_unit, ri.output_name.view(), "FORMATTED", "APP");
}

bool part_selected(const TableRequest& r, std::string_view name) {
  return r.part.is_blank() || r.part == trimmed(name.substr(0, 8));
}

bool has_design_part() {
  const std::vector<PartRecord>& parts = DEC_PART();
  return !parts.empty() && dec_counters().nparts > 0;
}

int design_parts() { return std::min<int>(dec_counters().nparts, static_cast<int>(DEC_PART().size())); }

void set_part(const PartRecord& p, const TableRequest& r) {
  TABLE_PART_SET(p.name(), p.wi(3), p.wi(4), p.wi(5), p.wi(6), r);
}

void node_displacements(int& ireq) {
  switch (nd_source()) {
    case NdSource::design_cases: TABLE_ND_DEC(ireq); return;
    case NdSource::result_files: TABLE_ND(ireq); return;
    case NdSource::none: break;
  }
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "***Warning : node displ. table is ordered but is not available ");
  mb.set(3, "   possible sources of node displ. are :");
  mb.set(4, "   NOD-file  ");
  mb.set(5, "   OLC-file  ");
  mb.set(6, "   QUONDA result file (.KLN)    ");
  mb.set(7, "   ABAQUS result file (.ABA) ");
  MESS_PRI(7);
  ++run_info().warnings;
  MESS_SEP();
}

// The design-result tables of one part (run with design only).
void design_results(int& ireq, const TableRequest& r) {
  const std::array<int32_t, 6>& ls = LS_COUNTS();
  const bool strength = (ls[1] > 0 && TABLE_LS_SEL(r, "ULS")) || (ls[2] > 0 && TABLE_LS_SEL(r, "ALS")) ||
                        (ls[3] > 0 && TABLE_LS_SEL(r, "SLS"));
  const bool has_fatigue = design_counts().nfat > 0;
  const bool fatigue = (r.ls.is_blank() || r.ls == "FLS") && has_fatigue;
  const DesignCode code = D_COD();
  const bool gm = code == DCOD_GM;
  int zero1 = 0, zero2 = 0, zero3 = 0;
  switch (r.code) {
    case TAB_DR:
      if (gm) {
        TABLE_GM(ireq);
      } else {
        // The fatigue tables do not wait for other design cases: a run of FLS cases alone
        // has its fatigue results to show.
        if (design_counts().ndc > 0) TABLE_DR(ireq, zero1, zero2, zero3);
        if (has_fatigue) TABLE_FAT(ireq, zero1, zero2, zero3);
      }
      break;
    case TAB_DRV: if (gm) TABLE_GV(ireq); break;
    case TAB_SST: STIFF_TAB(ireq); break;
    case UR_RS:
      if (strength) gm ? TABLE_MAX_RS_GM(ireq) : TABLE_MAX_RS(ireq);
      if (fatigue && RELOC_SETS().count() > 0) TABLE_FLS_RS(ireq);
      break;
    case UR_RC: TABLE_MIN_RS(ireq); break;
    case UR_RR: TABLE_RES_RS(ireq); TABLE_RES_ST(ireq); break;
    case UR_TS:
      if (teloc_table().count() + static_cast<int>(telay_layers().size()) > 0) {
        if (strength) TABLE_MAX_TS(ireq);
        if (fatigue) TABLE_FLS_TS(ireq);
      }
      break;
    case UR_VC:
    case UR_CC: {
      const bool vc = r.code == UR_VC;
      if (design_code().fatigue) {
        if (strength) vc ? TABLE_MAX_VC(ireq) : TABLE_MAX_CC(ireq);
        if (fatigue) vc ? TABLE_FLS_VC(ireq) : TABLE_FLS_CC(ireq);
      } else if (code == DCOD_EC2) {
        vc ? TABLE_MAX_VC(ireq) : TABLE_MAX_CC(ireq);
      }
      break;
    }
    case UR_ST:
      if (SRLOC_SETS().count() > 0) {
        if (strength) gm ? TABLE_MAX_ST_GM(ireq) : TABLE_MAX_ST(ireq);
        if (fatigue) TABLE_FLS_ST(ireq);
      }
      break;
    case UR_CW: TABLE_MAX_CW(ireq); break;
    case UR_TW: TABLE_MAX_TW(ireq); break;
    case UR_CZ: TABLE_MAX_TCZ(ireq); break;
    case UR_CT: TABLE_MAX_TCW(ireq); break;
    case UR_SW: TABLE_MAX_SW(ireq); break;
    case UR_FR: if (strength && gm) TABLE_MAX_TS_GM(ireq); break;
    case UR_TC: TABLE_MAX_TC(ireq); break;
    case UR_CS:
      if (strength) gm ? TABLE_MAX_CS_GM(ireq) : TABLE_MAX_CS(ireq);
      if (fatigue) TABLE_FLS_CS(ireq);
      break;
    case UR_NC: TABLE_MAX_TAC(ireq); break;
    case UR_MS: TABLE_MAX_TMS(ireq); break;
    case UR_MAX: TABLE_MAX(ireq); break;
    default: break;
  }
}

void print_request(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest r = TABLE_CUR();
  if (r.redir > 0) TABLE_REDIR(ireq);
  if (has_design_part()) {
    if (r.code == TAB_RQ) { TABLE_RQ(); return; }
    if (r.code == TAB_CMP) { TABLE_CMP(); return; }
  }
  switch (r.code) {
    case TAB_NC: TABLE_NC(ireq); break;
    case TAB_ES: TABLE_ES(ireq); break;
    case TAB_RT: TABLE_RT(); break;
    case TAB_ND: node_displacements(ireq); return;
    default: break;
  }
  if ((r.code >= TAB_EL && r.code <= TAB_OC) || r.code == TAB_EC) {
    for (const PartRecord& p : PART_TAB()) {
      if (!part_selected(r, p.name())) continue;
      set_part(p, r);
      if (r.code <= TAB_GE) TABLE_SHSEC(ireq);
      else if (r.code == TAB_FM) TABLE_FM(ireq);
      else if (r.code == TAB_BC) TABLE_BC(ireq);
      else if (r.code == TAB_EC) TABLE_EC(ireq);
      else TABLE_OC(ireq);
    }
  }
  if (r.code == TAB_LR) TABLE_LR(ireq);
  // A design-result table whose entry test leaves it out says so, once for the request.
  if (const std::string why = table_skip_reason(r); !why.empty()) table_skip_warn(r, why);
  const int np = design_parts();
  for (int ip = 0; ip < np; ++ip) {
    const PartRecord& p = DEC_PART()[static_cast<std::size_t>(ip)];
    if (!part_selected(r, p.name())) continue;
    set_part(p, r);
    switch (r.code) {
      case TAB_DF: TABLE_DF(ireq); break;
      case TAB_DP: TABLE_DP(ireq); break;
      case TAB_WF: TABLE_WF(ireq); break;
      case TAB_PF: TABLE_PF(ireq); break;
      case TAB_PP: TABLE_PP(ireq); break;
      case TAB_SR: TABLE_SR(); break;
      case TAB_RS: TABLE_RS(); break;
      case TAB_SS: TABLE_SS(); break;
      case TAB_ST: TABLE_ST(); break;
      default: break;
    }
    if (design_mode() > 0) design_results(ireq, r);
  }
}

}  // namespace

void TABLE_EXE() {
  PAGE_HEAD();
  StatTable<TableRequest>& list = table_requests();
  for (int i = 1; i <= list.count(); ++i) {
    int ireq = i;
    print_request(ireq);
  }
  reopen_listing();
  list.ini();
}

void TABLE_REDIR(int& ireq) {
  StatTable<TableRequest>& list = table_requests();
  if (ireq < 1 || ireq > list.count()) return;
  const TableRequest& r = list(ireq);
  const Text<164> name = r.file;  // the name is kept while the file is opened
  MessBuf& mb = mess_buf();
  const RunInfo& ri = run_info();
  const bool nf = r.redir == 2;
  const int unit = mb.print_unit > 0 ? mb.print_unit : LISTING_UNIT;
  int ios = 0;
  if (name.is_blank()) {
    // OF= and NF= without a name: the listing itself, appended.
    reopen_listing();
  } else if (nf && plat::same_file(std::string(name.view()), std::string(ri.output_name.view()))) {
    // A new file that is the listing would wipe the listing: refused, the print stays there.
    ios = plat::IOS_FILE_IN_USE;
  } else {
    plat::unit_close(unit, plat::CloseStatus::Keep);
    // A new file is made empty in place (create and truncate), never removed first.
    ios = OPEN_SEQ(unit, name.view(), "FORMATTED", nf ? "REPLACE" : "APP");
    mb.print_unit = unit;
    if (ios != 0) {
      if (!ri.output_name.is_blank()) OPEN_SEQ(unit, ri.output_name.view(), "FORMATTED", "APP");
    }
  }
  if (ios != 0) {
    mb.set(1, nf ? " ***ERROR in TABLE NF=fnm statement" : " ***ERROR in TABLE OF=fnm statement");
    mb.set(2, nf ? "    new output file could not be opened " : "    old output file could not be opened ");
    mb.set(3, name.view());
    mb.blank(4);
    MESS_PRI(4);
  }
  PAGE_HEAD();
}

}  // namespace ktr

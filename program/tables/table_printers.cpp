// The printers of the TABLE types (table_printers.h): each calls its table routines, choosing
// among them by the run's design code, limit states and data as a request of the type asks.
#include "program/tables/table_printers.h"

#include <array>
#include <cstdint>

#include "program/common/design_code.h"
#include "program/common/design_counts.h"
#include "program/common/design_parameters.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/sections/reloc.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_nd.h"
#include "program/tables/table_request.h"

namespace ktr::table_printers {

namespace {

// The limit states of the run a design-result request selects.
struct Selected {
  bool strength = false;  // a ULS, ALS or SLS design case of the run that LS= selects
  bool fatigue = false;   // FLS cases in the run, LS= blank or FLS
  bool has_fatigue = false;
  bool gm = false;        // the General Method
};
Selected selected(const TableRequest& r) {
  const std::array<int32_t, 6>& ls = LS_COUNTS();
  Selected s;
  s.strength = (ls[1] > 0 && TABLE_LS_SEL(r, "ULS")) || (ls[2] > 0 && TABLE_LS_SEL(r, "ALS")) ||
               (ls[3] > 0 && TABLE_LS_SEL(r, "SLS"));
  s.has_fatigue = design_counts().nfat > 0;
  s.fatigue = (r.ls.is_blank() || r.ls == "FLS") && s.has_fatigue;
  s.gm = D_COD() == DCOD_GM;
  return s;
}

// The concrete shear tables: with fatigue checks the strength and fatigue tables the request
// selects, under EC2 the strength table, under other codes none.
void concrete_shear(int& ireq, const TableRequest& r, void (*strength)(int&), void (*fls)(int&)) {
  const Selected s = selected(r);
  if (design_code().fatigue) {
    if (s.strength) strength(ireq);
    if (s.fatigue) fls(ireq);
  } else if (D_COD() == DCOD_EC2) {
    strength(ireq);
  }
}

}  // namespace

void shell_sections(int& ireq, const TableRequest&) { TABLE_SHSEC(ireq); }
void fm(int& ireq, const TableRequest&) { TABLE_FM(ireq); }
void bc(int& ireq, const TableRequest&) { TABLE_BC(ireq); }
void oc(int& ireq, const TableRequest&) { TABLE_OC(ireq); }
void ec(int& ireq, const TableRequest&) { TABLE_EC(ireq); }
void lr(int& ireq, const TableRequest&) { TABLE_LR(ireq); }
void nc(int& ireq, const TableRequest&) { TABLE_NC(ireq); }
void es(int& ireq, const TableRequest&) { TABLE_ES(ireq); }
void rt(int&, const TableRequest&) { TABLE_RT(); }

void nd(int& ireq, const TableRequest&) {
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

void cmp(int&, const TableRequest&) { TABLE_CMP(); }
void rq(int&, const TableRequest&) { TABLE_RQ(); }

void df(int& ireq, const TableRequest&) { TABLE_DF(ireq); }
void pf(int& ireq, const TableRequest&) { TABLE_PF(ireq); }
void pp(int& ireq, const TableRequest&) { TABLE_PP(ireq); }
void wf(int& ireq, const TableRequest&) { TABLE_WF(ireq); }
void sr(int&, const TableRequest&) { TABLE_SR(); }
void rs(int&, const TableRequest&) { TABLE_RS(); }
void dp(int& ireq, const TableRequest&) { TABLE_DP(ireq); }
void ss(int&, const TableRequest&) { TABLE_SS(); }
void st(int&, const TableRequest&) { TABLE_ST(); }

void dr(int& ireq, const TableRequest& r) {
  const Selected s = selected(r);
  if (s.gm) {
    TABLE_GM(ireq);
    return;
  }
  // The fatigue tables do not wait for other design cases: a run of FLS cases alone has its
  // fatigue results to show.
  int zero1 = 0, zero2 = 0, zero3 = 0;
  if (design_counts().ndc > 0) TABLE_DR(ireq, zero1, zero2, zero3);
  if (s.has_fatigue) TABLE_FAT(ireq, zero1, zero2, zero3);
}
void drv(int& ireq, const TableRequest&) {
  if (D_COD() == DCOD_GM) TABLE_GV(ireq);
}
void sst(int& ireq, const TableRequest&) { STIFF_TAB(ireq); }

void ur_rs(int& ireq, const TableRequest& r) {
  const Selected s = selected(r);
  if (s.strength) s.gm ? TABLE_MAX_RS_GM(ireq) : TABLE_MAX_RS(ireq);
  if (s.fatigue && RELOC_SETS().count() > 0) TABLE_FLS_RS(ireq);
}
void ur_rc(int& ireq, const TableRequest&) { TABLE_MIN_RS(ireq); }
void ur_rr(int& ireq, const TableRequest&) {
  TABLE_RES_RS(ireq);
  TABLE_RES_ST(ireq);
}
void ur_ts(int& ireq, const TableRequest& r) {
  if (teloc_table().count() + static_cast<int>(telay_layers().size()) <= 0) return;
  const Selected s = selected(r);
  if (s.strength) TABLE_MAX_TS(ireq);
  if (s.fatigue) TABLE_FLS_TS(ireq);
}
void ur_vc(int& ireq, const TableRequest& r) { concrete_shear(ireq, r, TABLE_MAX_VC, TABLE_FLS_VC); }
void ur_cc(int& ireq, const TableRequest& r) { concrete_shear(ireq, r, TABLE_MAX_CC, TABLE_FLS_CC); }
void ur_st(int& ireq, const TableRequest& r) {
  if (SRLOC_SETS().count() <= 0) return;
  const Selected s = selected(r);
  if (s.strength) s.gm ? TABLE_MAX_ST_GM(ireq) : TABLE_MAX_ST(ireq);
  if (s.fatigue) TABLE_FLS_ST(ireq);
}
void ur_cw(int& ireq, const TableRequest&) { TABLE_MAX_CW(ireq); }
void ur_tw(int& ireq, const TableRequest&) { TABLE_MAX_TW(ireq); }
void ur_cz(int& ireq, const TableRequest&) { TABLE_MAX_TCZ(ireq); }
void ur_ct(int& ireq, const TableRequest&) { TABLE_MAX_TCW(ireq); }
void ur_sw(int& ireq, const TableRequest&) { TABLE_MAX_SW(ireq); }
void ur_fr(int& ireq, const TableRequest& r) {
  const Selected s = selected(r);
  if (s.strength && s.gm) TABLE_MAX_TS_GM(ireq);
}
void ur_tc(int& ireq, const TableRequest&) { TABLE_MAX_TC(ireq); }
void ur_cs(int& ireq, const TableRequest& r) {
  const Selected s = selected(r);
  if (s.strength) s.gm ? TABLE_MAX_CS_GM(ireq) : TABLE_MAX_CS(ireq);
  if (s.fatigue) TABLE_FLS_CS(ireq);
}
void ur_nc(int& ireq, const TableRequest&) { TABLE_MAX_TAC(ireq); }
void ur_ms(int& ireq, const TableRequest&) { TABLE_MAX_TMS(ireq); }
void ur_max(int& ireq, const TableRequest&) { TABLE_MAX(ireq); }

}  // namespace ktr::table_printers

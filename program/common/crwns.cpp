// CRWNS: the reader, the look-up and the print of the NS3473 crack-width sets, and CRW_PRI.
#include "program/common/crwns.h"

#include "program/run/run_reset.h"

#include <string_view>

#include "platform/edit.h"
#include "program/common/check_sets.h"
#include "program/common/check_tables.h"
#include "program/common/crasp.h"
#include "program/common/crwec.h"
#include "program/common/design_counts.h"
#include "program/common/crwos.h"
#include "program/common/design_parameters.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Stores the NS3473 crack-width sets and also holds CRW_PRI, the common entry for printing the
// sets of whichever design code is in force. CRWNS_DMA fills the table, and CRWNS_RET joins the
// matching set with its fixed spacings into one array of values for a face. CRW_PRI does not read
// this table itself: it finds the code's row through crack_sets and calls the print function held
// there. A flag keeps that print to one pass, and both an INI of this statement and the run reset
// clear it.
StatTable<CrwnsRec> g_crwns_table("CRWNS_DMA", CrwnsRec{});
bool g_printed = false;   // CRW_PRI has printed the sets of this run

constexpr std::string_view kCrwnsTemplate = " CRWNS ID= KT= CW= W0= C1= BS= BW= CS= SP= FK= PA= FS= HS=";

constexpr std::string_view kCrwnsHelp[] = {
    "",
    " CRWNS data statement syntax :",
    " Purpose : define crackwidth data acc. to NS3473, mars 2004",
    "",
    " ID=id        : identity No., referenced in DECAS statements",
    " crackwidth limits : see Table 12 NS3473",
    "   CW=w        : rebar crackwidth limit,  both faces   [0.0003]   (m)",
    "   CW=w1,w2    : rebar crackwidth limit,  face 1 and 2 [0.0003]   (m)",
    "   W0=w0       : tendon crackwidth limit               [0.0002]   (m)",
    " kt-factor : see Table 13 NS3473",
    "   KT=kt       : kt-factor, both faces                      [1]",
    "   KT=kt1,kt2  : kt-factor, face 1 and 2                    [1]",
    " minimum concrete cover : see Table 15a and 15b, NS3473",
    "   C1=c1       : minimum concrete cover, both faces      [0.05]   (m)",
    "   C1=c11,c12  : minimum concrete cover, face 1 and 2    [0.05]   (m)",
    " fixed crack spacings : see project Design Brief  (optional)",
    "   SP=id       : reference to fixed crack spacing data CRASP stmts.",
    " Srk factor    : see project Design Brief",
    "   FK=f        : factor for calc. of Srk = f*Srm, both faces    [1.7]",
    "   FK=f1,f2    : factor for calc. of Srk = f*Srm, face 1 and 2  [1.7]",
    "",
    "   BS=beta-s   : mean tensile stress factor, sectional analysis [0.4]",
    "   BW=beta-w   : mean tensile stress factor, crackwidth calc.   [0.4]",
    "   CS=eps-cs   : shrinkage strain,      see NS3473 A.15.6.2.1b    [0]",
    " valid area",
    "   PA=part     : structural part    [all] (max 8 char.)",
    "   FS=fs1-fs2  : F-section range    [all]         (No.)",
    "   HS=hs1-hs2  : H-section range    [all]         (No.)",
    "",
    " Example   :",
    "   CRWNS ID=1 KT=1.5 CW=0.3E-3 C1=0.035",
    "",
    " Help text :",
    "   ?       : print template  line for CRWNS data statement",
    "   ??      : print some HELP text for CRWNS data statement",
};
static_assert(std::size(kCrwnsHelp) == 35);

// "INI", "??" and "?" as the start of an item, "PRI=" alone.
const reader::ControlItems kCrwnsControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::plain,
                                    kCrwnsTemplate, kCrwnsHelp};

[[noreturn]] void crwns_bad(const Item& it) {
  reader::syntax_stop(" ERROR in CRWNS data statement syntax for item :", it);
}

}  // namespace

StatTable<CrwnsRec>& crwns_table() { return g_crwns_table; }

KTR_READER(CRWNS_DMA) {
  // Clearing the flag together with the table lets CRW_PRI print again for sets read after the
  // INI.
  const auto ini = [] { g_crwns_table.ini(); g_printed = false; };
  const auto pri = [](int) { for (CrwnsRec& r : g_crwns_table) r.print = 1; };
  reader::read_set(g_crwns_table, count, items, kCrwnsControl, ini, pri, crwns_bad, [](const Item& it, CrwnsRec& work) {
    // crack_set_item returns false for a key it does not know, and that has to stop the run here
    // because CRWNS has no keys beyond the shared ones. It is given crwns_bad as well, so that its
    // own errors name this statement.
    if (!checksets::crack_set_item(it, work, crwns_bad)) crwns_bad(it);
  });
}

void CRWNS_RET(int id, int face, CrwnsValues& out) {
  out.fill(0.0f);
  CraspValues sp{};
  const CrwnsRec& r = crwsets::section_set(g_crwns_table, id, face, " ***ERROR : cannot find CRWNS data (subr. CRWNS_RET) ",
                                           "   CRWNS parameter set No. ", sp);
  // Any face of 1 or below, 0 included, reads the face 1 values; CRWOS_RET differs and returns
  // nothing for a face other than 1 or 2.
  const int f = face > 1 ? 1 : 0;
  // Callers read these ten values by position, so the order must not change. BW comes before BS
  // here, although the record holds bs first. For face 2 the spacings are sp[1] and sp[3], SX2 and
  // SY2.
  out = {r.kt[f], r.cw[f], r.w0, r.c1[f], r.bw, r.bs, r.cs, sp[f], sp[2 + f], r.fk[f]};
}

void CRWNS_PRI(int selected) {
  for (const CrwnsRec& r : g_crwns_table) {
    if (r.print != 1 || (selected > 0 && r.id != selected)) continue;
    crwsets::print_heading(r, " NS crackwidth data set No.");
    crwsets::set_limit_lines(r);
    crwsets::set_factor_lines(r, 8);
    MESS_PRI(12);
    // sp = 0 means no fixed spacings. A positive one is looked up through CRASP_RET, so the CRASP
    // set it names must be stored by the time of printing.
    if (r.sp > 0) crwsets::print_spacings(r.sp, '1', '2');
    MESS_SEP();
  }
}

void CRW_PRI() {
  // Leaving here or on the null below does not set the flag, so a call made before a CRW design
  // case exists does not use up the one print of the run.
  if (g_printed || crw_case_count() <= 0) return;
  const CrackSets* c = crack_sets(D_COD());
  if (c == nullptr) return;
  // 0 selects every marked set in CRWNS_PRI, CRWEC_PRI and CRWOS_PRI alike.
  c->print(0);
  // Set even when no set carried the mark and nothing was printed.
  g_printed = true;
}

namespace {
// Resets the flag only; g_crwns_table is emptied by the INI of the reader.
const RunReset crwns_reset_printed([] { g_printed = false; });
}  // namespace

}  // namespace ktr

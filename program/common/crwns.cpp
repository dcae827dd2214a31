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

StatTable<CrwnsRec> g_table("CRWNS_DMA", CrwnsRec{});
bool g_printed = false;   // CRW_PRI has printed the sets of this run

constexpr std::string_view kTemplate = " CRWNS ID= KT= CW= W0= C1= BS= BW= CS= SP= FK= PA= FS= HS=";

constexpr std::string_view kHelp[] = {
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
static_assert(std::size(kHelp) == 35);

// "INI", "??" and "?" as the start of an item, "PRI=" alone.
const reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::plain,
                                    kTemplate, kHelp};

[[noreturn]] void bad(const Item& it) {
  reader::syntax_stop(" ERROR in CRWNS data statement syntax for item :", it);
}

}  // namespace

StatTable<CrwnsRec>& crwns_table() { return g_table; }

KTR_READER(CRWNS_DMA) {
  const auto ini = [] { g_table.ini(); g_printed = false; };
  const auto pri = [](int) { for (CrwnsRec& r : g_table) r.print = 1; };
  reader::read_set(g_table, count, items, kControl, ini, pri, bad, [](const Item& it, CrwnsRec& work) {
    if (!checksets::crack_set_item(it, work, bad)) bad(it);
  });
}

void CRWNS_RET(int id, int face, CrwnsValues& out) {
  out.fill(0.0f);
  const CrwnsRec* r = checksets::find_set(g_table, id);
  if (r == nullptr)
    checksets::missing_set({" ***ERROR : cannot find CRWNS data (subr. CRWNS_RET) ", "   CRWNS parameter set No. ",
                            "   shell section face  No. ", "   shell section part      ", "   F-section No.           ",
                            "   H-section No.           "},
                           id, face);
  CraspValues sp{0.0f, 0.0f, 0.0f, 0.0f};
  if (r->sp > 0) CRASP_RET(r->sp, sp);
  const int f = face > 1 ? 1 : 0;
  out = {r->kt[f], r->cw[f], r->w0, r->c1[f], r->bw, r->bs, r->cs, sp[f], sp[2 + f], r->fk[f]};
}

void CRWNS_PRI(int selected) {
  MessBuf& mb = mess_buf();
  for (const CrwnsRec& r : g_table) {
    if (r.print != 1 || (selected > 0 && r.id != selected)) continue;
    mb.blank(1);
    mb.set(2, plat::Line() << " NS crackwidth data set No." << plat::I(3, r.id));
    mb.set(3, checksets::part_line(r.area));
    mb.set(4, checksets::range_line("FS =", r.area.fs, "    : F-section range "));
    mb.set(5, checksets::range_line("HS =", r.area.hs, "    : H-section range "));
    MESS_PRI(5);
    using checksets::value_line;
    mb.set(1, value_line(6, "KT1 =", r.kt[0], "    : corrosion sensitivity factor face 1"));
    mb.set(2, value_line(6, "KT2 =", r.kt[1], "    : corrosion sensitivity factor face 2"));
    mb.set(3, value_line(6, "WR1 =", r.cw[0] * 1000.0f, "    : rebar  crackwidth limit face 1        (mm)"));
    mb.set(4, value_line(6, "WR2 =", r.cw[1] * 1000.0f, "    : rebar  crackwidth limit face 2        (mm)"));
    mb.set(5, value_line(6, "WT  =", r.w0 * 1000.0f, "    : tendon crackwidth limit               (mm)"));
    mb.set(6, value_line(6, "C11 =", r.c1[0], "    : minimum nominal concrete cover face 1  (m)"));
    mb.set(7, value_line(6, "C12 =", r.c1[1], "    : minimum nominal concrete cover face 2  (m)"));
    mb.set(8, value_line(6, "BS  =", r.bs, "    : mean tensile stress factor beta, sectional analysis "));
    mb.set(9, value_line(6, "BW  =", r.bw, "    : mean tensile stress factor beta, crackwidth calc. "));
    mb.set(10, value_line(6, "CS  =", r.cs * 1000.0f, "    : concrete shrinkage strain           (mm/m)"));
    mb.set(11, value_line(6, "FK1 =", r.fk[0], "    : factor for calc. of Srk = f*Srm face 1 "));
    mb.set(12, value_line(6, "FK2 =", r.fk[1], "    : factor for calc. of Srk = f*Srm face 2 "));
    MESS_PRI(12);
    if (r.sp > 0) {
      CraspValues sp{};
      CRASP_RET(r.sp, sp);
      mb.set(1, value_line(6, "SX1 =", sp[0], "    : fixed crack spacing 1-direction face 1 (m)"));
      mb.set(2, value_line(6, "SX2 =", sp[1], "    : fixed crack spacing 1-direction face 2 (m)"));
      mb.set(3, value_line(6, "SY1 =", sp[2], "    : fixed crack spacing 2-direction face 1 (m)"));
      mb.set(4, value_line(6, "SY2 =", sp[3], "    : fixed crack spacing 2-direction face 2 (m)"));
      MESS_PRI(4);
    }
    MESS_SEP();
  }
}

void CRW_PRI() {
  if (g_printed || crw_case_count() <= 0) return;
  const CrackSets* c = crack_sets(D_COD());
  if (c == nullptr) return;
  c->print(0);
  g_printed = true;
}

namespace {
const RunReset crwns_reset_printed([] { g_printed = false; });
}  // namespace

}  // namespace ktr

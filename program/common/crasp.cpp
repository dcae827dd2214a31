// CRASP: the reader, the look-up and the print of the fixed crack spacings.
#include "program/common/crasp.h"
#include "program/run/run_reset.h"

#include <string_view>

#include "platform/edit.h"
#include "program/common/check_sets.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Keeps the fixed crack spacings in one file-local table, which CRASP_DMA fills and CRASP_RET and
// CRASP_PRI read. A crack-width set holds the identity of a spacing set in its field sp, and
// crwsets::section_set and crwsets::print_spacings turn that identity into four values in metres
// through CRASP_RET. The spacing set therefore has to be stored before the first look-up that
// refers to it. Printing depends on a mark that "PRI=" puts on the sets already in the table.
StatTable<CraspRec> g_table("CRASP_DMA");

constexpr std::string_view kTemplate = " CRASP ID= SX= SY= PA= FS= HS=";

constexpr std::string_view kHelp[] = {
    "",
    " CRASP data statement syntax :",
    " Purpose : define crack spacing",
    "",
    " ID=id : identity No., referenced in CRWNS/CMPGM/CRWOS statements",
    " fixed crack spacings : see project Design Brief",
    "   SX=Srx       : fixed crack spacing 1-direction, all  faces    (m)",
    "   SX=Srx1,Srx2 : fixed crack spacing 1-direction, face 1 and 2  (m)",
    "   SY=Sry       : fixed crack spacing 2-direction, all  faces    (m)",
    "   SY=Sry1,Sry2 : fixed crack spacing 2-direction, face 1 and 2  (m)",
    " valid area",
    "   PA=part    : structural part    [all] (max 8 char.)",
    "   FS=fs1-fs2 : F-section range    [all]         (No.)",
    "   HS=hs1-hs2 : H-section range    [all]         (No.)",
    "",
    " Example   :",
    "   CRASP  ID=1 SY=0.178 SX=0.089",
    "",
    " Help text :",
    "   ?       : print template  line for CRASP data statement",
    "   ??      : print some HELP text for CRASP data statement",
};
// Ties the table to its 21 rows: a help line added or dropped without changing this number stops
// the build.
static_assert(std::size(kHelp) == 21);

// "INI", "??" and "?" as the start of an item, "PRI=" alone.
const reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::plain,
                                    kTemplate, kHelp};

[[noreturn]] void crasp_bad(const Item& it) {
  reader::syntax_stop(" ERROR in CRASP data statement syntax for item :", it);
}

}  // namespace

StatTable<CraspRec>& crasp_table() { return g_table; }

// The item function below knows ID=, SX= and SY= and stops on anything else, so PA=, FS= and HS=
// have to be taken before it is called.
KTR_READER(CRASP_DMA) {
  const auto ini = [] { g_table.ini(); };
  // Marks the sets stored so far; a set read afterwards starts with print = 0 and stays out of
  // CRASP_PRI until another "PRI=".
  const auto pri = [](int) { for (CraspRec& r : g_table) r.print = 1; };
  reader::read_set(g_table, count, items, kControl, ini, pri, crasp_bad, [](const Item& it, CraspRec& work) {
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) crasp_bad(it);
    } else if (it.starts_with("SX=")) {
      if (!checksets::pair_item(it, work.sx)) crasp_bad(it);
    } else if (it.starts_with("SY=")) {
      if (!checksets::pair_item(it, work.sy)) crasp_bad(it);
    } else {
      crasp_bad(it);
    }
  });
}

void CRASP_RET(int id, CraspValues& out) {
  const CraspRec* r = checksets::find_set(g_table, id);
  // r is dereferenced right after this branch, so missing_set must not return. The empty label and
  // the face 0 reflect that one look-up serves both faces.
  if (r == nullptr)
    checksets::missing_set({" ***ERROR : cannot find CRASP data (subr. CRASP_RET)", "   CRASP data set No.   ", "",
                            "   shell section part   ", "   F-section No.        ", "   H-section No.        "},
                           id, 0);
  // Callers index this order by face: with f = 0 or 1 they take sp[f] for direction 1 and sp[2 +
  // f] for direction 2. Face 2 thus reads places 1 and 3, SX2 and SY2.
  out = {r->sx[0], r->sx[1], r->sy[0], r->sy[1]};
}

void CRASP_PRI() {
  MessBuf& mb = mess_buf();
  for (const CraspRec& r : g_table) {
    if (r.print != 1) continue;
    mb.blank(1);
    mb.set(2, plat::Line() << " Crack spacing data set No." << plat::I(3, r.id));
    mb.set(3, checksets::part_line(r.area));
    mb.set(4, checksets::range_line("FS =", r.area.fs, "    : F-section range "));
    mb.set(5, checksets::range_line("HS =", r.area.hs, "    : H-section range "));
    mb.set(6, checksets::value_line(6, "SX1 =", r.sx[0], "    : fixed crack spacing face 1, 1-direction (m)"));
    mb.set(7, checksets::value_line(6, "SX2 =", r.sx[1], "    : fixed crack spacing face 2, 1-direction (m)"));
    mb.set(8, checksets::value_line(6, "SY1 =", r.sy[0], "    : fixed crack spacing face 1, 2-direction (m)"));
    mb.set(9, checksets::value_line(6, "SY2 =", r.sy[1], "    : fixed crack spacing face 2, 2-direction (m)"));
    // Nine is the blank line, the title, three area lines and four spacings; a line added above
    // must raise it.
    MESS_PRI(9);
  }
}

namespace {
// CRASP is not in the INI broadcast: a new run starts without the last run's sets.
const RunReset crasp_reset_sets([] { g_table.ini(); });
}  // namespace

}  // namespace ktr

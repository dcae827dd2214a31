// CRWOS: the reader, the look-up and the print of the QVR-ST-C502 crack-width sets.
#include "program/common/crwos.h"

#include <string_view>

#include "platform/edit.h"
#include "program/common/check_sets.h"
#include "program/common/crasp.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// The table grows in one step, a doubled array with the records copied over: its failure is
// the "-3" site.
StatTable<CrwosRec> g_crwos_table("CRWOS_DMA-1", "CRWOS_DMA-3");

constexpr std::string_view kCrwosTemplate = " CRWOS ID= KT= CW= W0= C1= S0X= S0Y= CS= SP= FK= BS= BW= PA= FS= HS=";

constexpr std::string_view kCrwosHelp[] = {
    "",
    " CRWOS data statement syntax :",
    " Purpose : define crackwidth data acc. to QVR-ST-C502 2021",
    "",
    " ID=id        : identity No., referenced in DECAS statements",
    " crackwidth limits : see Table 6-10",
    "   CW=w       : rebar crackwidth limit,  both faces   [0.0003]   (m)",
    "   CW=w1,w2   : rebar crackwidth limit,  face 1 and 2 [0.0003]   (m)",
    "   W0=w0      : tendon crackwidth limit               [0.0002]   (m)",
    " kt-factor : see Table 6-12",
    "   KT=kt      : kt-factor, both faces                      [1]",
    "   KT=kt1,kt2 : kt-factor, face 1 and 2                    [1]",
    " minimum concrete cover : see Table 6-15",
    "   C1=c1      : minimum concrete cover, both faces      [0.05]   (m)",
    "   C1=c11,c12 : minimum concrete cover, face 1 and 2    [0.05]   (m)",
    " fixed crack spacings : see project Design Brief",
    "   SP=id      : reference to fixed crack spacing data CRASP stmts.",
    " Srk factor   : see project Design Brief/App. E.1.2",
    "   FK=f       : factor for calc. of Srk = f*Srm, both faces    [1.7]",
    "   FK=f1,f2   : factor for calc. of Srk = f*Srm, face 1 and 2  [1.7]",
    "   S0X=sox    : constant length with assumed loss of bond, direction 1, both faces [0.02]",
    "   S0X=sox1,sox2   : constant length with assumed loss of bond, direction 1, face 1 and 2 [0.02,0.02]",
    "   S0Y=soy    : constant length with assumed loss of bond, direction 2, both faces [0.02]",
    "   S0Y=soy1,soy2   : constant length with assumed loss of bond, direction 2, face 1 and 2 [0.02,0.02]",
    "",
    "   BS=beta-s  : mean tensile stress factor CRW, App. E.1.4.1   [0.4]",
    "   BW=beta-w  : mean tensile stress factor, crackwidth calc.   [0.4]",
    "   CS=eps-cs  : shrinkage strain,  Sec. 6.15.8.2    [0]",
    "",
    " valid area",
    "   PA=part    : structural part       [all] (max 8 char.)",
    "   FS=fs1-fs2 : F-section range       [all]         (No.)",
    "   HS=hs1-hs2 : H-section range       [all]         (No.)",
    "   PRI=       : print data for all stored CRWOS sets",
    "   PRI=ID     : print one for one CRWOS set",
    "",
    " Example      :",
    "   CRWOS ID=1 KT=1.5 CW=0.3E-3 C1=0.035",
    "   CRWOS PRI=",
    "",
    " Help text :",
    "   ?       : print template  line for CRWOS data statement",
    "   ??      : print some HELP text for CRWOS data statement",
};
// The count must follow each change to the help lines, or the build stops.
static_assert(std::size(kCrwosHelp) == 43);

// "INI", "??" and "?" as the start of an item, "PRI=" alone.
const reader::ControlItems kCrwosControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::plain,
                                    kCrwosTemplate, kCrwosHelp};

// Handed to read_set and crack_set_item as their error exit, so errors found in shared code still
// name CRWOS. It does not return, so no branch of the reader needs an error result.
[[noreturn]] void crwos_bad(const Item& it) {
  reader::syntax_stop(" ERROR in CRWOS data statement syntax for item :", it);
}

// Wraps pair_item for the two keys that only CRWOS has. By the help text one number serves both
// faces, so S0X=0.02 gives {0.02, 0.02}, and S0X=0.02,0.03 sets face 1 and face 2 apart.
void pair(const Item& it, float p[2]) {
  if (!checksets::pair_item(it, p)) crwos_bad(it);
}

}  // namespace

StatTable<CrwosRec>& crwos_table() { return g_crwos_table; }

KTR_READER(CRWOS_DMA) {
  const auto ini = [] { g_crwos_table.ini(); };
  // The mark goes on all sets stored at this point; sets that follow need a "PRI=" of their own.
  const auto pri = [](int) { for (CrwosRec& r : g_crwos_table) r.print = 1; };
  reader::read_set(g_crwos_table, count, items, kCrwosControl, ini, pri, crwos_bad, [](const Item& it, CrwosRec& work) {
    // The two keys of this statement alone are tried first, and everything else goes to
    // crack_set_item, which CRWNS uses too. A key meant for both codes belongs there, one for
    // CRWOS alone in this chain.
    if (it.starts_with("S0X=")) {
      pair(it, work.s0x);
    } else if (it.starts_with("S0Y=")) {
      pair(it, work.s0y);
    } else if (!checksets::crack_set_item(it, work, crwos_bad)) {
      // Reached when neither this chain nor crack_set_item knows the key.
      crwos_bad(it);
    }
  });
}

void CRWOS_RET(int id, int face, CrwosValues& out) {
  CraspValues sp{};
  // The look-up runs before the face is tested, so an identity without a matching set stops the
  // run even for a face whose values would not be returned.
  const CrwosRec& r = crwsets::section_set(g_crwos_table, id, face, " ***ERROR : cannot find CRWOS data (subr. CRWOS_RET)",
                                           "   CRWOS parameter set No. ", sp);
  // out keeps whatever the caller had in it, so a caller that may pass another face has to fill
  // the array beforehand.
  if (face != 1 && face != 2) return;
  const int f = face - 1;
  // The first ten places have the same meaning and order as in CRWNS_RET; the bond-loss lengths
  // follow at 10 and 11. For face 2, f is 1 and the spacings come from sp[1] and sp[3], the second
  // face of each direction. Without a CRASP set both are 0.
  out = {r.kt[f], r.cw[f], r.w0, r.c1[f], r.bw, r.bs, r.cs, sp[f], sp[2 + f], r.fk[f], r.s0x[f], r.s0y[f]};
}

void CRWOS_PRI(int id) {
  MessBuf& mb = mess_buf();
  using checksets::value_line;
  for (const CrwosRec& r : g_crwos_table) {
    // Only exactly 0 selects every marked set here, whereas CRWNS_PRI and CRWEC_PRI take any value
    // below 1 that way. A negative id prints just the sets that have that very identity.
    if (r.print != 1 || (id != 0 && r.id != id)) continue;
    crwsets::print_heading(r, " Crackwidth data set No.");
    crwsets::set_limit_lines(r);
    MESS_PRI(7);
    crwsets::set_factor_lines(r, 1);
    mb.set(6, value_line(6, "S0X1 =", r.s0x[0], "    : constant length with assumed loss of bond, x-direction face 1 (m) "));
    mb.set(7, value_line(6, "S0X2 =", r.s0x[1], "    : constant length with assumed loss of bond, x-direction face 2 (m) "));
    mb.set(8, value_line(6, "S0Y1 =", r.s0y[0], "    : constant length with assumed loss of bond, Y-direction face 1 (m) "));
    mb.set(9, value_line(6, "S0Y2 =", r.s0y[1], "    : constant length with assumed loss of bond, Y-direction face 2 (m) "));
    // Five factor lines and four lengths; the number must match the last line set above.
    MESS_PRI(9);
    if (r.sp > 0) {
      // Sets the spacings apart from the values above, and is left out with them when the set
      // names no CRASP set.
      MESS_SEP();
      // The letters change the wording only: x stands for direction 1 and y for direction 2 of the
      // same CRASP set that CRWNS_PRI labels '1' and '2'.
      crwsets::print_spacings(r.sp, 'x', 'y');
    }
    MESS_SEP();
  }
}

}  // namespace ktr

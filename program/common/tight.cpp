// TIGHT: the reader, the print and the look-up of the tightness criteria.
#include "program/common/tight.h"
#include "program/run/run_reset.h"

#include <string_view>

#include "platform/edit.h"
#include "program/common/check_sets.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// The one store of sets: TIGHT_DMA fills it, TIGHT_PRI and TIGHT_RET read it.
StatTable<TightRec> g_table("TIGHT_DMA", TightRec{});
// Set by PRI= and put back to 0 by the run reset at the end of the file; INI leaves it as it is.
int g_print = 0;

constexpr std::string_view kTemplate = " TIGHT ID= CZ= TZ= WC= WE= MS= PA= FS= HS=";

// The defaults in brackets repeat the initial values of TightRec by hand (CZ 100., WC
// 5.0,0.0002,35.0,0.00005), so a change to one needs the same change to the other.
constexpr std::string_view kHelp[] = {
    "",
    " TIGHT data statement syntax :",
    " Purpose: define tightness data/criteria",
    "",
    " ID=id: identity No., to be referenced in DECAS DTC=id statement(s)",
    "",
    " Tightness based on compression zone depth: (h=section thickness)",
    "   Required zone depth defined in current design code:",
    "     NS3473 2003 A.15.5.1 Table A.9b:  min(0.25h,100mm)",
    "     QVR-OS-C502 6.15.6.2 Table 6-11:  max(0.25h,100/200mm)",
    "     EC2 part 3 Table 7.105 class  2:  min(0.20h,50mm)",
    "     EC2 part 3 Table 7.105 class  3:  h",
    "",
    "   Required zone depth defined by user: (overrule design code)",
    "     TZ=x1,x2: x1=compression zone depth             [0.0] (m)",
    "             : x2=ratio compression zone depth/h     [0.0]",
    "               NS and EC: min(x1,x2*h)  QVR: max(x1,x2*h)",
    "               UR=required/calculated compression zone depth",
    "",
    "   Compression zone UR to be reported when through cracks",
    "     CZ=ur                                          [100.]",
    "",
    " Tightness based on crackwidths:  NS3473 and EC2/3",
    "   WC=h1,wk1,h2,wk2:   (m) [5.0,0.0002,35.0,0.00005]",
    "     h1,h2 : ratio hydrostatic head/section thickness",
    "     wk1   : crackwidth limit when hf<= h1",
    "     wk2   : crackwidth limit when hf>= h2",
    "     wk is interpolated for hf between h1 and h2",
    "     UR=max(crw1,crw2)/wk, crw1/2: calc. crackwidths",
    "",
    " Tightness based on equivalent crackwidth:",
    "   see NS3473 A.15.5.1: limiting leakage rate",
    "   WE=     : equivalent crack width used",
    "",
    " Tightness based on membrane stress:       (N/h)",
    "   MS=ms   : max. allowed membrane stress  (kPA)",
    "",
    " Valid area:",
    "   PA=part   : structural part   [all] (max 8 char.)",
    "   FS=fs1-fs2: F-section range   [all]         (No.)",
    "   HS=hs1-hs2: H-section range   [all]         (No.)",
    "",
    " Comments:",
    "   Tightness tables/plots are available for design cases marked LS=CRW",
    "   TABLE UR=CZ: peak tightness UR based on compression zone depth",
    "   TABLE UR=CT: peak tightness UR based on face/equivalent crackwidths",
    "   TABLE UR=MS: peak tightness based on membrane stress",
    "   TABLE UR=AC: peak tightness based on all criteria",
    "",
    "   VQFIL PI=CZ: peak tightness UR based on compression zone depth",
    "   VQFIL PI=CT: peak tightness UR based on face/equivalent crackwidths",
    "   VQFIL PI=MS: peak tightness based on membrane stress",
    "   VQFIL PI=AC: peak tightness based on all criteria",
    "",
    " Help text :",
    "   ?       : print template  line for TIGHT data statement",
    "   ??      : print some HELP text for TIGHT data statement",
};
// Pins the number of help lines: adding or removing one fails to compile until the number here is
// changed too.
static_assert(std::size(kHelp) == 57);

// "INI", "??" and "?" as the start of an item, "PRI=" alone.
const reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::plain,
                                    kTemplate, kHelp};

// Does not return, so code after a failed test can use the values it has read without a further
// check.
[[noreturn]] void bad(const Item& it) {
  reader::syntax_stop(" ERROR in TIGHT data statement syntax for item :", it);
}

// WC=h1,wk1,h2,wk2; values not given are 0. Two zero limits become 1.0E-6 with a warning;
// a limit that stays 0 (or below) while it can be in use stops the run: with it the
// utilization would divide by zero or read as a pass.
void crack_limits(const Item& it, TightRec& r) {
  // The four values start at 0, not at the set's defaults, so a short WC= replaces the default
  // second point as well: WC=5,0.0002 leaves h2 and wk2 at 0.
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int n = 0;
  if (!checksets::reals_item(it, 4, v, n)) bad(it);
  r.h1 = v[0];
  r.wk1 = v[1];
  r.h2 = v[2];
  r.wk2 = v[3];
  // Catches the case where neither limit was given, as in WC=5. One limit alone, such as 0.0002
  // and 0, gives a sum above 0 and goes on to the last test unchanged.
  if (r.wk1 + r.wk2 == 0.0f) {
    MessBuf& mb = mess_buf();
    mb.set(1, "***Warning : Wk1 and Wk2 are 0.0 in a TIGHT statement : ");
    mb.set(2, "             Wk1 and Wk2 are changed to 1.E-6 to avoid division with zero");
    MESS_PRI(2);
    ++run_info().warnings;
    r.wk1 = r.wk2 = 1.0e-6f;
  }
  // Written as "not greater than" so that a NaN limit is refused along with zero and negative
  // ones. The 1.0E-6 put in above passes, so that case ends with the warning alone.
  if (!(r.wk1 > 0.0f) || !(r.wk2 > 0.0f)) bad(it);
}

}  // namespace

// Hands out the live table, not a copy: a change made through it shows in the next print and
// look-up.
StatTable<TightRec>& tight_table() { return g_table; }
int TIGHT_PRINT_FLAG() { return g_print; }

KTR_READER(TIGHT_DMA) {
  const auto ini = [] { g_table.ini(); };
  // Only raises the flag. Nothing is printed while the statement is read; the sets come out when
  // TIGHT_PRI is called.
  const auto pri = [](int) { g_print = 1; };
  // Takes one item at a time into the set being built. An item that matches no branch stops the
  // run, so a new key needs its own branch here as well as its place in kTemplate and kHelp.
  reader::read_set(g_table, count, items, kControl, ini, pri, bad, [](const Item& it, TightRec& work) {
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) bad(it);
    } else if (it.starts_with("WE=")) {
      // The key alone switches the equivalent crack width on; what follows the equals sign is not
      // read.
      work.we = 1;
    } else if (it.starts_with("MS=")) {
      if (!reader::real_item(it, work.ms)) bad(it);
    } else if (it.starts_with("CZ=")) {
      if (!reader::real_item(it, work.cz)) bad(it);
    } else if (it.starts_with("TZ=")) {
      float v[2] = {0.0f, 0.0f};
      int n = 0;
      if (!checksets::reals_item(it, 2, v, n)) bad(it);
      work.x1 = v[0];
      // With one value, as in TZ=0.1, x2 keeps what the set already holds; writing v[1] regardless
      // would put 0 over it.
      if (n == 2) work.x2 = v[1];
    } else if (it.starts_with("WC=")) {
      crack_limits(it, work);
    } else {
      bad(it);
    }
  });
}

void TIGHT_PRI() {
  MessBuf& mb = mess_buf();
  using checksets::value_line;
  // Each set is built in the shared message buffer and printed before the next one overwrites the
  // same lines.
  for (const TightRec& r : g_table) {
    mb.blank(1);
    mb.set(2, plat::Line() << " Tightness data set No." << plat::I(3, r.id));
    mb.set(3, checksets::part_line(r.area));
    mb.set(4, checksets::range_line("FS =", r.area.fs, "    : F-section range "));
    mb.set(5, checksets::range_line("HS =", r.area.hs, "    : H-section range "));
    mb.set(6, value_line(6, "XD1 =", r.x1, "    : minimum depth of compression zone (m)"));
    mb.set(7, value_line(6, "XD2 =", r.x2, "    : ratio depth of compression zone/section thickness"));
    mb.set(8, value_line(6, "TCZ =", r.cz, "    : compression zone UR to be reported when through cracks"));
    mb.set(9, value_line(6, "HF1 =", r.h1, "    : ratio hydrostatic head/section thickness, first point in diagram"));
    // Limits are held in metres and printed in millimetres: 0.0002 comes out as 0.2. The second
    // limit below is scaled the same way.
    mb.set(10, value_line(6, "WK1 =", r.wk1 * 1000.0f, "    : crackwidth limit at HF1 (mm)"));
    mb.set(11, value_line(6, "HF2 =", r.h2, "    : ratio hydrostatic head/section thickness,  last point in diagram"));
    mb.set(12, value_line(6, "WK2 =", r.wk2 * 1000.0f, "    : crackwidth limit at HF2 (mm)"));
    // Seven blanks and a three-character word fill the ten columns that the MST number takes, and
    // "On " has its blank to match "Off".
    mb.set(13, plat::Line() << plat::X(6) << "WEQ =" << plat::X(7) << plat::A(r.we != 0 ? "On " : "Off", 3)
                            << "    : equivalent crack width, Eq according to NS3473 A15.5.1");
    // Counts the lines handed to MESS_PRI: 13 for every set, 14 when a membrane stress was given.
    // The test is against the "not given" mark, so MS=0 is still printed.
    int n = 13;
    if (r.ms > -1.0e6f)
      mb.set(++n, plat::Line() << plat::X(6) << "MST =" << plat::F(10, 0, r.ms) << "    : allowed membrane stress (N/A)");
    MESS_PRI(n);
  }
}

// The current design section is not an argument, so the section wanted has to be the current one
// before the call.
void TIGHT_RET(int id, TightValues& out) {
  const TightRec* r = checksets::find_set(g_table, id);
  // missing_set has to end the run, because r is dereferenced straight after it.
  if (r == nullptr)
    checksets::missing_set({" ***ERROR : cannot find TIGHT data (subr. TIGHT_RET)", "   TIGHT parameter set No. ", "",
                            "   shell section part      ", "   F-section No.           ", "   H-section No.           "},
                           id, 0);
  // Callers pick the values by position, so the order is fixed: the flag is at index 6, MS at 7, a
  // constant 0.0 at 8 and CZ at 9. An MS that was not given goes out as -1.0E6, which the caller
  // has to tell from a real limit.
  out = {r->x1, r->x2, r->h1, r->wk1, r->h2, r->wk2, r->we != 0 ? 1.0f : 0.0f, r->ms, 0.0f, r->cz};
}

namespace {
// Puts back the print flag only; this step does not touch the sets.
const RunReset tight_reset_print([] { g_print = 0; });
}  // namespace

}  // namespace ktr

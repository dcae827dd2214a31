// RETYP: the reader and the look-up by type number.
#include "program/sections/retyp.h"

#include <string>

#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/sections/section_items.h"

namespace ktr {

namespace {

// g_by_id holds positions in g_types, counted from 1, so the two are filled together and cleared
// together.
StatTable<RetypRec> g_types("RETYP_DMA");
IdIndex64 g_by_id;

constexpr std::string_view kRetypTemplate = " RETYP ID= MP= AR= OS= C2= TH= DI= CC= NR= BC= LB=";

constexpr std::string_view kRetypHelp[] = {
    "",
    " RETYP data statement syntax :",
    " Purpose : define rebar layer types",
    "",
    "   LB=lb   : label, max 16 characters",
    "   ID=id   : rebar type No., max 16 digits",
    "   MP=mp   : rebar material property set (see RMPNS/RMPEC/RMPOS)",
    "   AR=ar   : cross section area/unit length (m2/m)",
    "   or",
    "   NR=nr   : number of rebars in bundle, default 1",
    "   DI=di   : diameter (mm)",
    "   CC=cc   : centre distance between bars/bundles (mm)",
    "",
    " position data, combined with RELOC data :",
    "   OS=os   : face 1/2: distance concrete face to layer centre (m)",
    "             face 0  : x3-coordinate of the layer centre (m)",
    "   C2=c2   : actual nominal cover (m)",
    "   TH=th   : thickness of rebar layer (m)",
    "",
    " data needed when MCFT or crack widths are calculated :",
    "   DI=di   : single rebar diameter (m)",
    "   NR=nr   : number of rebars in bundle, default 1",
    "   BC=bc   : bond coefficient",
    "",
    " Example :",
    "   RETYP ID=1 MP=1 AR=2010.E-6 OS=0.05 LB=1D16c200",
    "",
    " to define a fixed    position, give OS= or C2= and TH=",
    " to define a relative position, give TH=",
    " outer layers must be placed in a fixed position.",
    " inner layers may be placed in a fixed position or relative to the preceding layer",
    " Use TABLE TAB=RS to verify that layer data are correct.",
    "",
    " Help text :",
    "   RETYP ?   : print a template line for the RETYP data statement",
    "   RETYP ??  : print HELP text lines for the RETYP data statement",
};
static_assert(std::size(kRetypHelp) == 36);

constexpr reader::ControlItems kControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                        reader::PriMatch::none, kRetypTemplate, kRetypHelp};

// Does not return, so the reading below goes on only with a value that was read.
[[noreturn]] void retyp_bad(const Item& it) {
  reader::syntax_stop(" ERROR in RETYP data statement syntax for item :", it);
}

// A value above 1 is taken as mm.
float metres(float v) { return v > 1.0f ? v * 0.001f : v; }

// Clearing the table alone would leave the index giving positions of entries that are gone.
void ini() {
  g_types.ini();
  g_by_id.clear();
}

}  // namespace

StatTable<RetypRec>& RETYP_SETS() { return g_types; }

// The items from the second on are gathered in a local record that is stored after the last one. A
// statement that ends in a control item or an error therefore leaves no half-filled type behind.
KTR_READER(RETYP_DMA) {
  RetypRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kControl, ini, [](int) {})) return;
    float v = 0.0f;
    if (it.starts_with("LB=")) {
      work.label = secread::value_head(it, 16);
    } else if (it.starts_with("ID=")) {
      // Without an ID= item the number stays 0 and the type is stored under 0.
      if (!secread::int64_item(it, work.id)) retyp_bad(it);
    } else if (it.starts_with("MP=")) {
      if (!reader::first_number(it, work.mp)) retyp_bad(it);
    } else if (it.starts_with("OS=")) {
      if (!reader::real_item(it, work.os)) retyp_bad(it);
    } else {
      // The place of a key in this list is its case number in the switch below, so both must be
      // changed together.
      static constexpr std::string_view keys[] = {"AR=", "NR=", "DI=", "CC=", "C2=", "TH=", "BC="};
      int key = -1;
      for (int i = 0; i < 7 && key < 0; ++i)
        if (it.starts_with(keys[i])) key = i;
      // An unknown key and an unreadable value end in the same stop; the value is not read when no
      // key matched.
      if (key < 0 || !reader::realp_item(it, v)) retyp_bad(it);
      switch (key) {
        case 0: work.ar = v; break;
        case 1: work.nr = v; break;
        // DI=16 is stored as 0.016 and DI=0.016 stays as it is; exactly 1 is still taken as
        // metres. TH= follows the same rule.
        case 2: work.di = metres(v); break;
        // CC=200 is stored as 0.2. Unlike DI=, a value below 1 is scaled as well.
        case 3: work.cc = v * 0.001f; break;   // always mm
        case 4: work.c2 = v; break;
        case 5: work.th = metres(v); break;
        default: work.bc = v; break;
      }
    }
  }
  g_types.append(work);
  // The count after the append is the position of the new entry, so the append must come first. A
  // repeated number is stored again as a further entry.
  g_by_id.add(work.id, g_types.count());
}

void RETYP_RET(std::int64_t& number) {
  if (g_types.empty()) {
    MessBuf& mb = mess_buf();
    mb.set(2, "*** ERROR found in subr. RETYP_RET : no RETYP statements found");
    mb.set(3, "    please add RETYP statements");
    ERROR_STOP(3);
  }
  // The argument is overwritten with the position, so a caller that still needs the type number
  // must keep a copy.
  number = g_by_id.first(number);
}

// Needs CC above 0, since it divides by it. One 16 mm bar every 200 mm: 3.1416 x 0.008 x 0.008 x 1
// / 0.2 = 0.001005 m2/m.
float RETYP_BAR_AREA(const RetypRec& t) {
  constexpr float kPi = 3.1415927f;
  return kPi * (t.di / 2.0f) * (t.di / 2.0f) * t.nr / t.cc;
}

// Uses the stored area, so a type given by bars needs its AR completed first. With AR 0.001005, DI
// 0.016, NR 1 and no BC= the result is 0.00402 / (0.75 x 0.016 x 1.0) = 0.335.
float RETYP_BOND(const RetypRec& t) {
  if (!(t.di > 0.0f)) return 0.0f;
  const float bc = t.bc > 0.0f ? t.bc : 0.75f;
  return 4.0f * t.ar / (bc * t.di * (0.85f + 0.15f * t.nr));
}

// Unlike RETYP_RET this does not stop on an empty table. The position it gives, not the type
// number, is what retyp_next takes.
int retyp_first(std::int64_t number) { return g_by_id.first(number); }
int retyp_next(int position) { return g_by_id.next(position); }

}  // namespace ktr

// The VQFIL reader: one record per statement; "INI" empties the table, "?" and "??" print.
#include <array>
#include <string_view>

#include "program/plotfiles/vqfil.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// The offending item is handed to syntax_stop together with this text, so the line ends in a
// colon.
constexpr std::string_view kSyntax = " ERROR in VQFIL data statement syntax for item :";

// Each entry is one line of the help text, and the whole array goes to the shared control-item
// handling through the ControlItems record below. The reader also accepts CS=, EZ= and BI=, which
// this text does not list.
constexpr std::string_view kHelp[] = {
    "",
    " VQFIL data statement syntax :",
    " Purpose : define VIMBLE plot files",
    " data are fetched from OLC- and DEC-files",
    "   FN=fnm\t : plot file name    (max 64 char)",
    " Plot sections: (fetched from OLC-file)",
    "   PA=pa    : structural part   (max 8 char.)",
    "   FS=i1-i2 : F-section range           [all]",
    "   HS=j1-j2 : H-section range           [all]",
    " Part containing all elements without sections",
    "   PA=REM : to be given after ordinary parts",
    " Part containing all elastic foundation elements",
    "   PA=FOU : to be given as the last part",
    " Items marked VP : both scalar and vector plot",
    " Items marked PP : peak value of all design cases",
    " Default Plot Items fetched from OLC-file(s):",
    "    PI=AX : 123-axes",
    "    PI=FH : F- and H- section Nos.",
    "    PI=TH : shell thickness",
    " Default Plot Items fetched from DEC-file  :",
    "    PI=RE : Rebar  layer cross section area  VP",
    "    PI=RC : Rebar Config. layer cross section areas",
    "    PI=TE : Tendon layer cross section area  VP",
    "    PI=ST : Stirrup cross section area",
    " Default items if design cases are present:",
    "    PI=ND : Node Displacements (only area plot)",
    "    PI=DF : Design Forces and moments",
    "    PI=PF : Principal membrane Forces,     PP VP",
    "    PI=PM : Principal Moments,             PP VP",
    "    PI=PS : Principal Shear forces,\t    PP VP",
    " Default items if design results are present:",
    "    PI=PE: Principal face strain/stress    PP VP",
    "    PI=CS : UR Concr. compres.  Stresses   PP",
    "    PI=FR : UR FRC tensile face Strains    PP",
    "    PI=RS : UR Rebar  Stresses             PP",
    "    PI=TS : UR Tendon Stresses             PP",
    "    PI=SC : UR Shear  Capasity             PP",
    "    PI=CW : UR face   Crack Widths         PP",
    "    PI=TW : UR Tendon Crack Widths         PP",
    "    PI=CZ : UR compr. zone tightness       PP",
    "    PI=CT : UR crack width tightness       PP",
    "    PI=NC : maxUR compr./crack tightness   PP",
    "    PI=MS : UR membrane stress tightness   PP",
    " Non-Default Plot Items (to be selected if wanted)",
    "    PI=LF : location dependent load factors",
    " Peak value plot only:",
    "    PV= : only peak values of all design cases are plotted",
    "          default: both single and peak values are plotted",
    " Design case or load case to be reported for peak values:",
    "    LC= : load case will be reported",
    "          default: design case will be reported",
    " Temperature forces :",
    "    TFM=INCL : Include temperature forces (default)",
    "    TFM=EXCL : Exclude temperature forces",
    " Legend level tolerances :",
    "   areas within tolerance will be in same legend",
    "   REBTOL=n  : rebar tolerance in mm2   (>0)         [10]",
    "   TENTOL=n  : tendon tolerance in mm2  (>0)        [100]",
    "   THITOL=n  : thickness tolerance in mm   (>0)      [10]",
    " Legend level (number of levels on legend for rebar area and thickness)",
    "   NUMLEV=n                                          [64]",
    " Turn off label plots :",
    "   REBLAB=OFF    : No rebar labels are plotted       [ON]",
    "   THILAB=OFF    : No thickness labels are plotted   [ON]",
    " Time used for plotting                             [off]",
    "   TIMEIT",
    " Rules :",
    "     If no selection : all default items are created.",
    "     Make just one selection : PI=AX,DF,UC......",
    "     If the plotfile is defined by more than one statement",
    "     make the selection in just one of them.",
    "     Unknown items are ignored without any message.",
    " Examples :",
    "  Area plot, one part",
    "   VQFIL FN=bottom-slab  PA=BS FS=1-30 HS=1-5",
    "  Area plot, two parts",
    "   VQFIL FN=bottom-slab  PA=BS1 FS=1-30 HS=1-5",
    "   VQFIL FN=bottom-slab  PA=BS2 FS=1-30 HS=1-5",
    "  Area plot, two parts + remaining elements",
    "   VQFIL FN=bottom-slab  PA=BS1 FS=1-30 HS=1-5",
    "   VQFIL FN=bottom-slab  PA=BS2 FS=1-30 HS=1-5",
    "   VQFIL FN=bottom-slab  PA=REM",
    "  Area plot without temperature forces/moments",
    "   VQFIL FN=bottom-slab_incl_temp  PA=BS FS=1-30 HS=1-5  TFM=EXCL",
    "  Area plot with printed log of time usage",
    "   VQFIL FN=bottom-slab  PA=BS FS=1-30 HS=1-5  TIMEIT",
    "  Area plot with specified rebar legend areas",
    "   VQFIL FN=bottom-slab  PA=BS FS=1-30 HS=1-5 REBTOL=200",
    "  Area plot with without rebar label legend",
    "   VQFIL FN=bottom-slab  PA=BS FS=1-30 HS=1-5 REBLAB=OFF",
    "  Area plot with without thickness label legend (floating legend)",
    "   VQFIL FN=bottom-slab  PA=BS FS=1-30 HS=1-5 THILAB=OFF",
    " Line plot :",
    "   VQFIL FN=bottom-slab  PA=BS FS=1-30 HS=1",
    "",
    " Comment: plot(s) are only created when both OLC- and DEC-file is present",
    "",
    " Help text :",
    "   ?       : print template line  for VQFIL data statement",
    "   ??      : print some HELP text for VQFIL data statement",
};
// Pins the number of help lines at compile time: adding or dropping a line above fails the build
// until this count is changed with it.
static_assert(std::size(kHelp) == 100);

// Being noreturn, it lets callers go on without an else branch after a failed read. It is also
// passed to area_item as the handler for a bad area item.
[[noreturn]] void stop(const Item& it) { reader::syntax_stop(kSyntax, it); }

// The first value of the item's ranges (0 for an empty value).
int first_value(const Item& it) {
  // Starts at 0 so that an empty value gives 0. A bare BI= therefore replaces the default 1 by 0,
  // an even number, which selects ASCII.
  int v = 0;
  if (!reader::first_number(it, v)) stop(it);
  return v;
}

}  // namespace

// The table is a local static, built on the first call, so it does not depend on the
// initialization order of other source files. Every caller gets a reference to the same table, and
// what the reader appends is what the drivers see.
StatTable<VqfilRec>& VQFIL_TABLE() {
  static StatTable<VqfilRec> t("VQFIL_DMA", VqfilRec{});
  return t;
}

int vqfil_count() { return VQFIL_TABLE().count(); }
// No range check is made here: r is expected to run from 1 to vqfil_count().
int vqfil_stage(int r) { return VQFIL_TABLE()(r).stage; }

KTR_READER(VQFIL_DMA) {
  // Built once and reused by later statements. INI is matched by prefix, the help marks must match
  // exactly, and no print item is recognised.
  static const reader::ControlItems control{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                            reader::PriMatch::none, "VQFIL FN= PA= FS= HS= PI= PV= LC=",
                                            kHelp};
  // Each statement starts from the defaults of VqfilRec, so nothing carries over from the
  // statement before, even when both name the same plot file.
  VqfilRec r;
  // Items are numbered from 1 and the options start at item 2.
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    // Tested ahead of the options, since INI and the help marks would otherwise reach the syntax
    // stop at the end of the chain. A handled control item leaves the reader at once, so options
    // already read from that statement are dropped and no record is appended.
    if (reader::control_item(it, k, control, [] { VQFIL_TABLE().ini(); }, [](int) {})) return;
    // The on/off words are taken case-blind too.
    Item word = it;
    // Only the copy is upcased over its full length. The file name and the plot-item request are
    // taken from the item itself and are not touched by this.
    UPCASE_KEY(ITEM_LEN, word);
    const std::string_view raw = it.raw();
    if (it.starts_with("FN=")) {
      const std::string_view name = trimmed(raw.substr(3));
      // Checked before the assignment because the field holds 64 characters; a trimmed name of
      // exactly 64 passes.
      if (name.size() > 64) stop_with_lines({" ERROR in VQFIL - fnm must be less than 64 charachters"});
      r.file = name;
    } else if (it.starts_with("CS=")) {
      r.stage = first_value(it);
    } else if (reader::area_item(it, r.area, stop)) {
    } else if (it.starts_with("EZ=")) {
      r.ez = first_value(it);
    } else if (it.starts_with("PI=")) {
      // A second PI= in the same statement replaces the first; the requests are not joined.
      r.request = trimmed(raw.substr(3));
    } else if (it.starts_with("PV=")) {
      // The presence of the key is enough: whatever follows the equals sign is not looked at. LC=
      // works the same way.
      r.per_case = 0;
    } else if (it.starts_with("LC=")) {
      r.load_case = -1;
    } else if (it.starts_with("BI=")) {
      r.binary = first_value(it);
    } else if (word.starts_with("TFM=INCL")) {
      // Matched by prefix on the upcased copy, so tfm=include is taken as well. A TFM= value that
      // fits neither word falls through to the syntax stop.
      r.temperature = -1;
    } else if (word.starts_with("TFM=EXCL")) {
      r.temperature = 0;
    } else if (it.starts_with("TIMEIT")) {
      r.timeit = -1;
    } else if (it.starts_with("NUMLEV=")) {
      r.numlev = first_value(it);
    } else if (word.starts_with("THILAB=OFF")) {
      r.thilab = 0;
    } else if (word.starts_with("REBLAB=OFF")) {
      r.reblab = 0;
    } else if (word.starts_with("THILAB=ON")) {
      r.thilab = -1;
    } else if (word.starts_with("REBLAB=ON")) {
      r.reblab = -1;
    } else if (it.starts_with("REBTOL=") || it.starts_with("TENTOL=") || it.starts_with("THITOL=")) {
      // Read into a local first, so the record changes only after a successful conversion. The key
      // then picks the field: REBTOL=200 sets rebtol to 200 and leaves tentol at 100 and thitol at
      // 10.
      float v = 0.0f;
      if (!reader::realp_item(it, v)) stop(it);
      (it.starts_with("REBTOL=") ? r.rebtol : it.starts_with("TENTOL=") ? r.tentol : r.thitol) = v;
    } else {
      stop(it);
    }
  }
  // Can only be tested after the loop, because FN= may stand anywhere among the options. It comes
  // before the append to keep records without a file name out of the table.
  if (r.file.is_blank())
    stop_with_lines({" ***ERROR : found a VQFIL statement without filename", "            use FN=filename"});
  // Statements with the same file name are not merged here: two statements for parts BS1 and BS2
  // of one plot file give two records, in input order, and vqfil_count() returns 2.
  VQFIL_TABLE().append(r);
}

}  // namespace ktr

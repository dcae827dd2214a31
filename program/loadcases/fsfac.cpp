// FSFAC: the reader, the print and the look-up of the force factors of the additional
// effects.
#include "program/loadcases/fsfac.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Sets stand in statement order. FSFAC_RET gives a 1-based position in this table, not the ID=
// number.
StatTable<FsfacRec> g_fsfac_table("FSFAC_DMA");

constexpr std::string_view kFsfacTemplate =
    " FSFAC ID= CCN= CCM= REN= REM= SHN= SHM= SHV= CWN= CWM= ECT= PA= FS= HS=";

// The ECT line gives the default the reader stores (1.0, as for every other factor).
constexpr std::string_view kFsfacHelp[] = {
    "",
    " FSFAC data statement syntax",
    " Purpose : define modification factors for BASCO ... TYP=F loads",
    "",
    "   ID=id    : set identity No.",
    "   CCN=fac  : membrane force  factor ULS/ALS concrete stress [1.0]",
    "   CCM=fac  : moment          factor ULS/ALS concrete stress [1.0]",
    "   REN=fac  : membrane force  factor ULS/ALS rebar    stress [1.0]",
    "   REM=fac  : moment          factor ULS/ALS rebar    stress [1.0]",
    "   SHN=fac  : membrane force  factor ULS/ALS shear capasity  [1.0]",
    "   SHM=fac  : moment          factor ULS/ALS shear capasity  [1.0]",
    "   SHV=fac  : shear           factor ULS/ALS shear capasity  [1.0]",
    "   CWN=fac  : membrane strain factor CRW     crackwidths     [1.0]",
    "   CWM=fac  : curvature       factor CRW     crackwidths     [1.0]",
    "   ECT=fac  : EC CRW factor  0.6*SigS/Es-ECT*epsT (Eq 7.9)   [1.0]",
    "",
    "   location defined by Part, F-section range and H-section range",
    "     PA=part    : structural part              (max 8 char.)",
    "     FS=fs1-fs2 : F-section range              (No.) (all)",
    "     HS=hs1-hs2 : H-section range              (No.) (all)",
    "",
    "   PRI=     : print all stored FSFAC sets",
    "",
    " Example    :",
    "   FSFAC ID=1 CCN=0.5 CCM=0.5",
    "   FSFAC PRI=",
    "",
    " Rule : if more than one set is found for a section the last set is used",
    "",
    " Help text :",
    "   ?       : print template line  for FSFAC data statement",
    "   ??      : print some HELP text for FSFAC data statement",
};
// Adding or removing a help line breaks the build until this count follows.
static_assert(std::size(kFsfacHelp) == 32);
// "INI" as the start of an item, "??" and "?" alone; PRI= is the reader's own.
constexpr reader::ControlItems kFsfacControl{reader::IniMatch::prefix, reader::HelpMatch::exact, reader::PriMatch::none,
                                        kFsfacTemplate, kFsfacHelp};

// Also passed to reader::area_item, which can then report a bad area item with the same message.
[[noreturn]] void fsfac_bad(const Item& it) {
  reader::syntax_stop(" ERROR in FSFAC data statement syntax for item :", it);
}

// The factor items, by their first four characters.
struct Factor {
  // Key with its equals sign; the pointer to member lets one loop in FSFAC_DMA store all of the
  // factors.
  std::string_view key;
  float FsfacRec::*field;
};
// A new factor needs a row here to be read and one in the lines table of FSFAC_PRI to be printed;
// the template and help text are separate as well.
constexpr Factor kFactors[] = {{"CCN=", &FsfacRec::ccn}, {"CCM=", &FsfacRec::ccm}, {"REN=", &FsfacRec::ren},
                               {"REM=", &FsfacRec::rem}, {"SHN=", &FsfacRec::shn}, {"SHM=", &FsfacRec::shm},
                               {"SHV=", &FsfacRec::shv}, {"CWN=", &FsfacRec::cwn}, {"CWM=", &FsfacRec::cwm},
                               {"ECT=", &FsfacRec::ect}};

// An identity that a stored set has already: the line is printed (its items cut to one
// listing line) and the run stops.
[[noreturn]] void duplicate(int count, const Items& items) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ERROR in FSFAC data statement syntax for line: :");
  std::string line;
  for (int k = 1; k <= count; ++k) line.append(" ").append(items(k).view());
  mb.set(3, line);
  MESS_PRI(3);
  mb.blank(2);
  mb.set(3, " FSFAC ", items(1).raw().substr(0, 5), " allready defined");
  ERROR_STOP(3);
}

// The section part name, eight characters, blank-padded.
bool same_part(const Text<8>& p, std::string_view part) { return p.is_blank() || p == part.substr(0, 8); }

std::string range_line(const char* key, int from, int to, const char* text) {
  plat::Line l;
  l << plat::X(6) << key;
  // Both forms are 11 characters wide (3 + 1 + 3 + 4 for numbers of up to three digits), which
  // keeps the text behind them in one column.
  if (from == 0 && to == 0) l << "        all";
  else l << plat::I(3, from) << "-" << plat::I(3, to) << plat::X(4);
  l << text;
  return l.str();
}

}  // namespace

StatTable<FsfacRec>& fsfac_table() { return g_fsfac_table; }

// Gives in iset the position of the set for a section, 0 when there is none. With two or more
// sets, part, F-section and H-section must all fit.
void FSFAC_RET(std::string_view part, int fs, int hs, int& iset) {
  iset = 0;
  const int n = g_fsfac_table.count();
  if (n == 0) return;
  if (n == 1) {
    iset = 1;
    return;
  }
  // No break after a match: later sets overwrite earlier ones. If set 1 covers everything and set
  // 2 has FS 3 to 7, section 5 gets 2 and section 9 gets 1.
  for (int k = 1; k <= n; ++k) {
    const FsfacRec& r = g_fsfac_table(k);
    if (!same_part(r.area.part, part)) continue;
    // An upper limit of 0 or less is open, and a negative section number counts as 0 against the
    // lower limit. With limits 3 and 7, section 7 fits and 8 does not; with 3 and 0, 8 fits.
    if (std::max(fs, 0) < r.area.fs[0] || !(r.area.fs[1] <= 0 || r.area.fs[1] >= fs)) continue;
    if (std::max(hs, 0) < r.area.hs[0] || !(r.area.hs[1] <= 0 || r.area.hs[1] >= hs)) continue;
    iset = k;
  }
}

void FSFAC_PRI() {
  // Without any FSFAC statement one default set applies to every section.
  if (g_fsfac_table.capacity() == 0) g_fsfac_table.append(FsfacRec{});
  MessBuf& mb = mess_buf();
  const struct {
    const char* key;
    float FsfacRec::*field;
    const char* text;
  } lines[] = {
      {"CCN =", &FsfacRec::ccn, "    : membrane force  factor ULS/ALS concrete stress "},
      {"CCM =", &FsfacRec::ccm, "    : moment          factor ULS/ALS concrete stress "},
      {"REN =", &FsfacRec::ren, "    : membrane force  factor ULS/ALS rebar stress "},
      {"REM =", &FsfacRec::rem, "    : moment          factor ULS/ALS rebar stress "},
      {"SHN =", &FsfacRec::shn, "    : membrane force  factor ULS/ALS shear capasity "},
      {"SHM =", &FsfacRec::shm, "    : moment          factor ULS/ALS shear capasity "},
      {"SHV =", &FsfacRec::shv, "    : shear           factor ULS/ALS shear capasity "},
      {"CWN =", &FsfacRec::cwn, "    : membrane strain factor CRW     crackwidths "},
      {"CWM =", &FsfacRec::cwm, "    : curvature       factor CRW     crackwidths "},
      {"ECT =", &FsfacRec::ect, "    : EC Only. Factor temperature strain in Eq 7.9, >=0.6*Es_LE+ECT*Es_FSFAC"},
  };
  for (const FsfacRec& r : g_fsfac_table) {
    // The mark comes from PRI= in FSFAC_DMA: after ID= for that statement's own set, otherwise for
    // the sets stored so far.
    if (r.print != 1) continue;
    mb.blank(1);
    mb.set(2, plat::Line() << " FSFAC Loadcase Factors, set No." << plat::I(3, r.id));
    if (r.area.part.is_blank())
      mb.set(3, "      PA =        all    : part identity ");
    else
      mb.set(3, plat::Line() << "      PA =" << plat::A(r.area.part.raw(), 8) << "    : part identity ");
    mb.set(4, range_line("FS =", r.area.fs[0], r.area.fs[1], "    : F-section range "));
    mb.set(5, range_line("HS =", r.area.hs[0], r.area.hs[1], "    : H-section range "));
    int n = 5;
    for (const auto& l : lines)
      mb.set(++n, plat::Line() << plat::X(6) << l.key << plat::F(10, 3, r.*l.field) << l.text);
    MESS_PRI(n);
  }
}

// Collects the statement in work and appends it only after the last item, so a statement that ends
// early stores nothing.
KTR_READER(FSFAC_DMA) {
  FsfacRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A control item ends the statement here, before work is stored; INI resets the table through
    // the callback.
    if (reader::control_item(it, k, kFsfacControl, [] { g_fsfac_table.ini(); }, [](int) {})) return;
    // Position matters: FSFAC ID=1 PRI= CCN=0.5 marks set 1 and reads on, while PRI= ahead of ID=
    // ends the reading, and the items before it are dropped.
    if (it == "PRI=") {
      // Before an identity: every stored set is marked and nothing is stored.
      if (work.id == 0) {
        for (FsfacRec& r : g_fsfac_table) r.print = 1;
        return;
      }
      work.print = 1;
      continue;
    }
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) fsfac_bad(it);
      // work is not in the table yet, so it cannot match itself.
      for (const FsfacRec& r : g_fsfac_table)
        if (r.id == work.id) duplicate(count, items);
      continue;
    }
    // Area items are taken out before the factor keys are tried, since an item that matches no
    // factor is a syntax error.
    if (reader::area_item(it, work.area, fsfac_bad)) continue;
    bool factor = false;
    for (const Factor& f : kFactors) {
      if (!it.starts_with(f.key)) continue;
      if (!reader::realp_item(it, work.*f.field)) fsfac_bad(it);
      factor = true;
      break;
    }
    if (!factor) fsfac_bad(it);
  }
  g_fsfac_table.append(work);
}

}  // namespace ktr

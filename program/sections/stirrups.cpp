// SRTYP, SRLOC and SRRES: the readers and the stirrup data of a section.
#include "program/sections/stirrups.h"

#include <array>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/edit.h"
#include "program/common/design_parameters.h"
#include "program/materials/code_sets.h"
#include "program/common/section_cur.h"
#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/sections/section_items.h"
#include "program/sections/seset.h"

namespace ktr {

namespace {

using W = StirrupWords;
constexpr float kPi = 3.1415927f;

StatTable<SrtypRec> g_types("SRTYP_DMA");
StatTable<SrlocRec> g_locs("SRLOC_DMA");
StatTable<SrresRec> g_res("SRRES_DMA");
// Leads from a type number to its positions in g_types, which start at 1; 0 ends the search. It is
// only valid together with the table contents it was built from.
IdIndex64 g_type_by_id;
std::mutex g_complete;   // the completion of a type (SRLOC_SEC on several threads)

constexpr std::string_view kSrtypTemplate = " SRTYP ID= MP= AR= DI= TY= LB= C1= C2= NR=";
constexpr std::string_view kSrlocTemplate = " SRLOC ID= ST= PA= FS= HS= SS=";
constexpr std::string_view kSrresTemplate = " SRRES ID= RA= PA= FS= HS=";

constexpr std::string_view kSrtypHelp[] = {
    "",
    " SRTYP data statement syntax :",
    " Purpose : define stirrup types",
    "",
    "   LB=lb   : label, max 16 characters",
    "   ID=id   : stirrup type No.",
    "   MP=mp   : rebar material property set No., default 1",
    "   AR=area : cross section area/unit area  (m2/m2)",
    "   DI=di   : diameter of stirrups (mm or m)",
    "   NR=nr   : number of bars, default 1",
    "   C1=c1   : bar distance in direction 1 (mm)",
    "   C2=c2   : bar distance in direction 2 (mm)",
    "   TY=T    : T-headed bars",
    "",
    " Examples :",
    "   SRTYP ID=1 MP=1 AR=2827.E-6 DI=0.012 LB=1D12c200c200",
    "   SRTYP ID=1 MP=1 DI=0.012 C1=200 C2=200 NR=1",
    "",
    "   SRTYP ?   : print a template line,  SRTYP ?? : print HELP text lines",
    "",
};
// Breaks the build when a help line is added or dropped without adjusting the count.
static_assert(std::size(kSrtypHelp) == 20);

constexpr std::string_view kSrlocHelp[] = {
    "",
    " SRLOC data statement syntax :",
    " Purpose : define stirrup location areas",
    "",
    "   ID=id     : stirrup location identity, max 4 characters",
    "   ST=st     : stirrup type No., see SRTYP",
    "   MP=mp     : rebar material property set No., default 0 (the type's set)",
    " location area, alternative 1 :",
    "   PA=pa     : part name              default all",
    "   FS=f1-f2  : F-section range        default all",
    "   HS=h1-h2  : H-section range        default all",
    " location area, alternative 2 :",
    "   SS=ss     : section set No., ref. to SESET stmts.",
    "",
    " Example :",
    "   SRLOC ID=stA1 ST=5 FS=5-10 HS=3",
    "",
    "   SRLOC ?   : print a template line,  SRLOC ?? : print HELP text lines",
    "",
};
static_assert(std::size(kSrlocHelp) == 19);

constexpr std::string_view kSrresHelp[] = {
    "",
    " SRRES data statement syntax :",
    " Purpose : define stirrup cross section reservations",
    "",
    "   ID=id     : stirrup location identity",
    "   RA=ra     : reserved cross section area/unit area (L2/L2)",
    "   PA=pa     : part name              default all",
    "   FS=f1-f2  : F-section range        default all",
    "   HS=h1-h2  : H-section range        default all",
    "",
    " Example :",
    "   SRRES RA=2500.E-6 PA=A1 FS=5-10 HS=3",
    "   if reserved area > total area an error message is also printed",
    "   (total area is defined by SRTYP and SRLOC statements)",
    "",
    "   SRRES ?   : print a template line,  SRRES ?? : print HELP text lines",
    "",
    "",
};
static_assert(std::size(kSrresHelp) == 18);

constexpr reader::ControlItems kSrtypControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                             reader::PriMatch::none, kSrtypTemplate, kSrtypHelp};
constexpr reader::ControlItems kSrlocControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                             reader::PriMatch::none, kSrlocTemplate, kSrlocHelp};
constexpr reader::ControlItems kSrresControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                             reader::PriMatch::none, kSrresTemplate, kSrresHelp};

// Ends the run, which is what lets complete go on to divide by C1 and C2 after its tests.
[[noreturn]] void bar_data_stop(std::int64_t id, const char* head, const char* what) {
  MessBuf& mb = mess_buf();
  mb.set(2, plat::Line() << plat::A(head) << plat::I(16, id));
  mb.set(3, "         Area shold be defined by AR=ar or DI=di NR=nbar C1=c1 C2=c2 ");
  mb.set(4, what);
  ERROR_STOP(4);
}

// The area of a type without AR= from its bars, and its label when blank.
void complete(SrtypRec& t) {
  if (t.ar != 0.0f) return;
  constexpr const char* kHead = "***ERROR found for SRTYP No. ";
  if (t.di == 0.0f) bar_data_stop(t.id, kHead, "         DI=di is not defined ");
  if (t.nr == 0.0f) bar_data_stop(t.id, "***ERROR found for SRYP No. ", "         NR=nbar is not defined ");
  if (t.c1 == 0.0f) bar_data_stop(t.id, kHead, "         C1=cc is not defined ");
  if (t.c2 == 0.0f) bar_data_stop(t.id, kHead, "         C2=cc is not defined ");
  // Bar area times number of bars over the area one group of bars serves. A diameter of 0.012 with
  // one bar at 0.2 by 0.2 gives 0.0001131 / 0.04 = 0.002827.
  t.ar = kPi * (t.di / 2.0f) * (t.di / 2.0f) * t.nr / (t.c1 * t.c2);
  if (t.label.is_blank() && t.nr > 0.0f && t.di > 0.0f && t.c1 > 0.0f && t.c2 > 0.0f)
    t.label = (plat::Line() << plat::F(4, 1, t.nr) << plat::A("D")
                            << plat::I(2, secread::label_mm(t.di)) << plat::A("C")
                            << plat::I(3, secread::label_mm(t.c1)) << plat::A("C")
                            << plat::I(3, secread::label_mm(t.c2)))
                  .str();
}

// The material values of the set in the family of the design code (first stored set with the
// number); false when the family has no such set.
bool material_values(int set, SectionCurRecord& sc) {
  const CodeSets* c = code_sets(D_COD());
  RebarSetValues v;
  if (c == nullptr || !c->rebar_values(set, v)) return false;
  sc.set_f(W::kModulus, v.modulus);
  sc.set_f(W::kYield, v.yield);
  sc.set_f(W::kMfu, v.mfu);
  sc.set_f(W::kMfa, v.mfa);
  sc.set_f(W::kMff, v.mff);
  return true;
}

void srtyp_ini() {
  // Table and index have to be emptied together, because the index stores positions in the table.
  g_types.ini();
  g_type_by_id.clear();
}
void srloc_ini() {
  g_locs.ini();
  // The count is kept apart from the table, so clearing one without the other would leave them in
  // disagreement.
  stat_counts().srloc = 0;
}

}  // namespace

StatTable<SrtypRec>& SRTYP_SETS() { return g_types; }
StatTable<SrlocRec>& SRLOC_SETS() { return g_locs; }
StatTable<SrresRec>& SRRES_SETS() { return g_res; }

// Collects the whole statement in a local record and appends it only after the last item, so the
// order of the items does not matter and a repeated key takes its last value.
KTR_READER(SRTYP_DMA) {
  SrtypRec work;
  auto bad = [](const Item& it) { reader::syntax_stop(" ERROR in SRTYP data statement syntax for item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A handled control item leaves the reader before the append: the statement then stores no
    // record, whatever items came before it.
    if (reader::control_item(it, k, kSrtypControl, srtyp_ini, [](int) {})) return;
    if (it.starts_with("LB=")) {
      work.label = secread::value_head(it, 16);
    } else if (it.starts_with("ID=")) {
      if (!secread::int64_item(it, work.id)) bad(it);
    } else if (it.starts_with("MP=")) {
      if (!reader::first_number(it, work.mp)) bad(it);
    } else if (it == "TY=T") {
      work.t_head = 1;
    } else {
      static constexpr std::string_view keys[] = {"AR=", "DI=", "NR=", "C1=", "C2="};
      int key = -1;
      for (int i = 0; i < 5 && key < 0; ++i)
        if (it.starts_with(keys[i])) key = i;
      float v = 0.0f;
      // An unknown key has to be caught here, since the default branch of the switch would take
      // its value as C2=.
      if (key < 0 || !reader::realp_item(it, v)) bad(it);
      switch (key) {
        case 0: work.ar = v; break;
        // A diameter above 1 is taken as millimetres and anything else as metres: 12 and 0.012
        // both store 0.012.
        case 1: work.di = v > 1.0f ? v * 0.001f : v; break;
        case 2: work.nr = v; break;
        // Bar distances have no such choice of unit: 200 is stored as 0.2, the same length unit as
        // the diameter, as the area formula needs.
        case 3: work.c1 = v * 0.001f; break;
        default: work.c2 = v * 0.001f; break;
      }
    }
  }
  g_types.append(work);
  // Must follow the append: the new count is the position of the record just stored. Types with
  // the same number are all kept and indexed.
  g_type_by_id.add(work.id, g_types.count());
}

// The type number is stored without a look-up, so an SRLOC statement may come before the SRTYP
// statement it refers to; SRLOC_SEC resolves it.
KTR_READER(SRLOC_DMA) {
  SrlocRec work;
  auto bad = [](const Item& it) { reader::syntax_stop(" ERROR in SRLOC data statement syntax for item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kSrlocControl, srloc_ini, [](int) {})) return;
    if (it.starts_with("ID=")) {
      work.label = secread::value_head(it, 4);
    } else if (it.starts_with("ST=")) {
      if (!secread::int64_item(it, work.type)) bad(it);
    } else if (it.starts_with("MP")) {
      // A value below 1 leaves the choice to the type, whose own set SRLOC_SEC then takes.
      if (!reader::first_number(it, work.mp)) bad(it);
    } else if (it.starts_with("SS=")) {
      if (!reader::first_number(it, work.ss)) bad(it);
    } else if (!reader::area_item(it, work.area, bad)) {
      bad(it);
    }
  }
  work.place = secread::keep_part_place(work.area);
  g_locs.append(work);
  // Taken from the table instead of counted up, so it agrees with the table after every statement.
  stat_counts().srloc = g_locs.count();
}

// Statements are stored as read, with no check against earlier ones; where their areas overlap,
// SRRES_SEC adds them up.
KTR_READER(SRRES_DMA) {
  SrresRec work;
  auto bad = [](const Item& it) { reader::syntax_stop(" ERROR in SRRES data statement syntax for item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kSrresControl, [] { g_res.ini(); }, [](int) {})) return;
    if (it.starts_with("ID=")) {
      work.label = secread::value_head(it, 4);
    } else if (it.starts_with("RA=")) {
      if (!reader::realp_item(it, work.area_reserved)) bad(it);
    } else if (!reader::area_item(it, work.area, bad)) {
      bad(it);
    }
  }
  work.place = secread::keep_part_place(work.area);
  g_res.append(work);
}

// Works on the current section record, whose part, section numbers and coordinates must be filled
// in beforehand. The scan does not stop at the first hit: a later matching statement overwrites
// the label and type number of an earlier one.
void SRLOC_SEC(int& status) {
  status = 0;
  SectionCurRecord& sc = SECTION_CUR();
  // Every stirrup field starts empty, so a section without stirrups (or whose set is not
  // found) carries nothing of the section handled before it.
  for (int w = W::kLabel; w < W::kEnd; ++w) sc.set_i(w, 0);
  sc.set_text(W::kLabel, 4, "");
  const std::string_view part = sc.part();
  const int f = sc.f_section(), h = sc.h_section();
  // The coordinates serve only the test against a section set; an area is tested by part and
  // section numbers alone.
  const float x = sc.word_f(SectionCurRecord::kCoords), y = sc.word_f(SectionCurRecord::kCoords + 1),
              z = sc.word_f(SectionCurRecord::kCoords + 2);
  int set = 0;
  for (const SrlocRec& e : g_locs) {
    // A section set number of 1 or more replaces the area test, so PA=, FS= and HS= of the same
    // statement then have no effect.
    const bool applies = e.ss >= 1 ? seset_contains(part, f, h, x, y, z, e.ss) : e.area.contains(part, f, h);
    if (!applies) continue;
    sc.set_text(W::kLabel, 4, e.label.raw());
    // The 64-bit type number is split over two words, low half first: 4294967301, which is 2^32 +
    // 5, is stored as 5 and 1.
    sc.set_i(W::kType, static_cast<std::int32_t>(static_cast<std::uint64_t>(e.type)));
    sc.set_i(W::kType + 1, static_cast<std::int32_t>(static_cast<std::uint64_t>(e.type) >> 32));
    // Starts afresh for each matching statement, so a set from an earlier statement does not carry
    // over.
    set = e.mp;
    for (int p = g_type_by_id.first(e.type); p > 0; p = g_type_by_id.next(p)) {
      // A reference, not a copy: the area and label that complete works out have to stay in the
      // table for later sections.
      SrtypRec& t = g_types(p);
      {
        // A type is completed by the first section that takes it, on whichever design thread.
        const std::lock_guard<std::mutex> lock(g_complete);
        // Must come before the fields are read, because the divisions below need a nonzero area.
        // The lock can end here, as later calls for this type find the area set and write nothing.
        complete(t);
      }
      sc.set_f(W::kDiameter, t.di);
      sc.set_i(W::kTHead, t.t_head);
      sc.set_f(W::kArea, t.ar);
      // For a diameter of 0.012 and an area ratio of 0.002827 the bracket is 35.4 + 23.6 and the
      // stored value about 0.707; the quarter value below is then about 1.06.
      sc.set_f(W::kCrack, (0.1f / t.ar + std::sqrt(kPi / (2.0f * t.ar))) * t.di);
      sc.set_f(W::kQuarter, 0.25f * t.di / t.ar);
      // The set of the location statement takes precedence; the type's set fills in only when that
      // is below 1.
      if (set < 1) set = t.mp;
      sc.set_i(W::kMaterial, set);
    }
  }
  // Looked up once, after the scan, for the set that remains. The result is not checked: a set
  // unknown to the design code's family leaves the material words empty, and status stays 0.
  if (set != 0) material_values(set, sc);
}

// Adds up the reservations of all matching statements, while the label comes from the last one:
// 0.001 and 0.0015 give 0.0025. Without a match the label is blank and the sum 0.
void SRRES_SEC(Text<4>& label, float& reserved) {
  label.blank();
  reserved = 0.0f;
  const SectionCurRecord& sc = SECTION_CUR();
  for (const SrresRec& e : g_res) {
    if (!e.area.contains(sc.part(), sc.f_section(), sc.h_section())) continue;
    reserved += e.area_reserved;
    label = e.label;
  }
}

}  // namespace ktr

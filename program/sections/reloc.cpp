// RELOC, REFAC and RERES: the readers, the index of the RELOC entries by part and the look-ups.
#include "program/sections/reloc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/edit.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/sections/section_items.h"
#include "program/sections/seset.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

// Appending gives a record its position, counted from 1; the indexes below store these positions,
// so a table and its index have to be filled and cleared together.
StatTable<RelocRec> g_reloc("RELOC_DMA");
StatTable<RefacRec> g_refac("REFAC_DMA");
StatTable<ReresRec> g_reres("RERES_DMA");

// The RELOC entries by part: those with a part name (and no section set) under their name,
// the others (every part, or a section set) in one list; both in statement order.
struct RelocIndex {
  std::vector<int> every;
  std::unordered_map<std::string, std::vector<int>> by_part;
  void clear() {
    every.clear();
    by_part.clear();
  }
  // k is the position of r in g_reloc. An SS number of 1 or more outranks a part name here,
  // because the set and not PA decides where such an entry applies. Each entry lands in just one
  // of the two lists, so the merge in reloc_applying can't deliver it twice.
  void add(const RelocRec& r, int k) {
    if (r.ss >= 1 || r.area.part.is_blank()) every.push_back(k);
    else by_part[std::string(r.area.part.view())].push_back(k);
  }
} g_index;

// Set when an entry with SS of 1 or more is read, and cleared by reloc_ini alone.
bool g_uses_sets = false;

// The REFAC entries by label, in statement order.
std::unordered_map<std::string, std::vector<int>> g_refac_by_label;

constexpr std::string_view kRelocTemplate = " RELOC ID= RT= MP= FA= AL= PA= FS= HS= COV= SS=";
constexpr std::string_view kRefacTemplate = " REFAC ID= RF= PA= FS= HS=";
constexpr std::string_view kReresTemplate = " RERES ID= RA= PA= FS= HS=";

constexpr std::string_view kRelocHelp[] = {
    "",
    " RELOC data statement syntax :",
    " Purpose : define rebar locations",
    "",
    "   ID=id     : location identity, max 4 characters, name",
    "   MP=mp     : rebar material property set No., default 0",
    "   RT=rt1-rt2: rebar type range, see RETYP",
    "   COV=cov   : rebar cover in mm, default 0",
    "   FA=fa     : shell face 0/1/2, default 0",
    "   AL=al     : direction angle -90 to +90, default 0",
    "   OS=os     : face 1/2: distance from concrete face to layer centre (m)",
    "               face 0  : x3-coordinate of the layer centre (m)",
    "               this offset will overrule the one given in RETYP",
    "",
    " reference plane of the angle, possible only with an attached OLC-file :",
    "   default   : local 12-plane, angle from the first towards the second axis",
    "   RP=XY     : global XY-plane, angle from X towards Y",
    "   RP=XZ     : global XZ-plane, angle from X towards Z",
    "   RP=YZ     : global YZ-plane, angle from Y towards Z",
    "",
    " location area, alternative 1 :",
    "   PA=pa     : part name              default all",
    "   FS=f1-f2  : F-section range        default all",
    "   HS=h1-h2  : H-section range        default all",
    " location area, alternative 2 :",
    "   SS=ss     : section set No., reference to SESET statements",
    "",
    " Examples :",
    "   RELOC ID=X1 RT=1-7 FA=1 AL=90 FS=5-10 HS=3",
    "   RELOC ID=Y2 RT=5 FA=2 SS=1",
    "",
    " two layers with equal identity placed in the same section :",
    "   the second replaces the first if face and angle are equal,",
    "   otherwise an error message is printed",
    "",
    " Help text :",
    "   RELOC ?   : print a template line for the RELOC data statement",
    "   RELOC ??  : print HELP text lines for the RELOC data statement",
    "",
    "",
};
// The number of help lines is pinned, so adding or dropping one fails the build until this figure
// is changed too.
static_assert(std::size(kRelocHelp) == 40);

constexpr std::string_view kRefacHelp[] = {
    "",
    " REFAC data statement syntax :",
    " Purpose : define rebar layer cross section area reduction factors",
    "",
    "   ID=id     : rebar layer location identity as defined by RELOC statements",
    "   RF=rf     : reduction factor, default 1.0",
    "   PA=pa     : part name              default all",
    "   FS=f1-f2  : F-section range        default all",
    "   HS=h1-h2  : H-section range        default all",
    "",
    " Example :",
    "   REFAC ID=X1 RF=0.8 PA=A2 FS=5-10 HS=3",
    "   if reduction factor is defined more than once the last value is valid",
    "",
    " Help text :",
    "   REFAC ?   : print a template line for the REFAC data statement",
    "   REFAC ??  : print HELP text lines for the REFAC data statement",
    "",
};
static_assert(std::size(kRefacHelp) == 18);

constexpr std::string_view kReresHelp[] = {
    "",
    " RERES data statement syntax :",
    " Purpose : define rebar layer cross section area reservations",
    "",
    "   ID=id      : rebar layer location identity as defined by RELOC statements",
    "   ID=id,only : only one layer is affected",
    "   RA=ra      : reserved cross section area/unit length (m2/m)",
    "   PA=pa      : part name              default all",
    "   FS=f1-f2   : F-section range        default all",
    "   HS=h1-h2   : H-section range        default all",
    "",
    " Example :",
    "   RERES ID=X1 RA=1.E-3 PA=A2 FS=5-10 HS=3",
    "",
    " Help text :",
    "   RERES ?   : print a template line for the RERES data statement",
    "   RERES ??  : print HELP text lines for the RERES data statement",
};
static_assert(std::size(kReresHelp) == 17);

constexpr reader::ControlItems kRelocControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                             reader::PriMatch::none, kRelocTemplate, kRelocHelp};
constexpr reader::ControlItems kRefacControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                             reader::PriMatch::none, kRefacTemplate, kRefacHelp};
constexpr reader::ControlItems kReresControl{reader::IniMatch::exact, reader::HelpMatch::prefix,
                                             reader::PriMatch::none, kReresTemplate, kReresHelp};

// One range of sections of the value into a pair; false when it does not read.
bool pair_item(const Item& it, std::int32_t pair[2]) {
  std::array<Range, 1> r{};
  int n = 1, st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  // On a failed read the pair keeps its former values, and the caller reports the item.
  if (st < 0) return false;
  pair[0] = r[0].from;
  pair[1] = r[0].to;
  reader::sections_ascending(pair[0], pair[1]);
  return true;
}

// PA, FS and HS of REFAC and RERES, known by their first two letters; false when the item is
// none of them, bad(it) when its value does not read.
template <class Bad>
bool area_by_letters(const Item& it, reader::Area& a, Bad&& bad) {
  // Two letters are enough here, so PART=A2 is taken like PA=A2, whereas RELOC insists on PA= in
  // full. That is why the equals sign has to be looked for separately.
  if (it.starts_with("PA")) {
    if (it.view().find('=') == std::string_view::npos) bad(it);
    a.part = secread::value_head(it, 8);
    return true;
  }
  if (it.starts_with("FS") || it.starts_with("HS")) {
    if (!pair_item(it, it[0] == 'F' ? a.fs : a.hs)) bad(it);
    return true;
  }
  // The item is not an area item; the readers then pass it to bad themselves.
  return false;
}

// The index holds positions in g_reloc, so it is cleared along with the table; left behind, its
// numbers would point at entries that are gone or at different ones read later.
void reloc_ini() {
  g_reloc.ini();
  g_index.clear();
  g_uses_sets = false;
  stat_counts().reloc = 0;
}
void refac_ini() {
  g_refac.ini();
  g_refac_by_label.clear();
}
void reres_ini() {
  g_reres.ini();
  stat_counts().reres = 0;
}

}  // namespace

// The reference is writable and RELOC_CHE uses it to turn type ranges round. Changing an entry's
// part or section set this way would leave g_index filing it under its old key, since the index is
// built only as statements are read.
StatTable<RelocRec>& RELOC_SETS() { return g_reloc; }
StatTable<RefacRec>& REFAC_SETS() { return g_refac; }
StatTable<ReresRec>& RERES_SETS() { return g_reres; }

// Builds one record from the items of a statement and stores it only after the last item has been
// read. An item that control_item handles ends the reader early, so a statement such as RELOC ?
// adds no entry.
KTR_READER(RELOC_DMA) {
  RelocRec work;
  auto bad = [](const Item& it) { reader::syntax_stop(" ERROR in RELOC data statement syntax for item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kRelocControl, reloc_ini, [](int) {})) return;
    if (it.starts_with("ID=")) {
      work.label = secread::value_head(it, 4);
    } else if (it.starts_with("RT=")) {
      // The type numbers are read as 64-bit ranges and kept in the order written: RT=7-1 stays
      // first 7, last 1. RELOC_CHE needs that order, as it swaps the ends for design modes 2 and 3
      // only and names the original range in its warning.
      std::array<Range8, 1> r{};
      int n = 1, st = 0;
      ITEM_RANGES8(it.raw(), n, r, st);
      if (st < 0) bad(it);
      work.first = r[0].from;
      work.last = r[0].to;
    } else if (it.starts_with("MP=")) {
      if (!reader::first_number(it, work.mp)) bad(it);
    } else if (it.starts_with("COV=")) {
      int mm = 0;
      if (!reader::first_number(it, mm)) bad(it);
      // Whole millimetres become metres, so COV=35 is stored as 0.035. A zero counts as not given:
      // form_layers then takes the cover of the rebar type.
      work.cov = static_cast<float>(mm) * 0.001f;
    } else if (it.starts_with("FA")) {
      if (!reader::first_number(it, work.face)) bad(it);
      if (work.face < 0 || work.face > 2) {
        // A design without the layer would be reported as a success: the run stops.
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in RELOC data statement, item : ", it.view());
        mb.set(3, "    illegal face No., should be 0, 1 or 2");
        ERROR_STOP(3);
      }
    } else if (it.starts_with("AL=")) {
      // The angle is normalised once (AL=300 keeps 120, a direction within a turn); an
      // angle past a full turn either way stays out of range and is refused.
      if (!reader::real_item(it, work.angle) || !(std::fabs(work.angle) <= 360.0f)) bad(it);
      // A bar direction is the same after half a turn, so one shift of 180 degrees is enough for
      // angles up to 270 either way: AL=135 becomes -45 and AL=-100 becomes 80. The limits -90 and
      // 90 themselves are left as they are.
      if (work.angle < -90.0f) work.angle += 180.0f;
      else if (work.angle > 90.0f) work.angle -= 180.0f;
    } else if (it.starts_with("OS=")) {
      // Zero counts as not given and leaves the type's own offset in force. On faces 1 and 2
      // form_layers measures a positive value from the concrete face: OS=0.05 on face 1 of a 0.30
      // m section gives x3 = 0.05 - 0.15 = -0.10. On face 0 the value is x3 itself.
      if (!reader::real_item(it, work.os)) bad(it);
    } else if (it.starts_with("RP=")) {
      // plane_direction reads these codes: 1 and 2 pick the XY and XZ axes and any other non-zero
      // code picks YZ, so a new plane needs a branch there as well. A non-zero code also makes
      // RELAY_CRE stop when no OLC section can be found.
      if (it == "RP=12") work.plane = 0;
      else if (it == "RP=XY") work.plane = 1;
      else if (it == "RP=XZ") work.plane = 2;
      else if (it == "RP=YZ") work.plane = 3;
      else bad(it);
    } else if (it.starts_with("PA=")) {
      work.area.part = reader::part_of(it);
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      if (!pair_item(it, it[0] == 'F' ? work.area.fs : work.area.hs)) bad(it);
    } else if (it.starts_with("SS=")) {
      // With a set number of 1 or more, reloc_applying asks the set alone and no longer looks at
      // PA, FS and HS of the entry. SS=0 leaves the area in charge.
      if (!reader::first_number(it, work.ss)) bad(it);
    } else {
      bad(it);
    }
  }
  // The current type starts at the first of the range; RELOC_CHE sets it again when it swaps the
  // ends.
  work.current = work.first;
  // Remembers where the statement came from, so that LOCATION_PART_CHE can quote it if its part
  // name turns out to be unknown.
  work.place = secread::keep_part_place(work.area);
  g_reloc.append(work);
  // Must follow the append, since only then is the count the position of this entry.
  g_index.add(work, g_reloc.count());
  if (work.ss >= 1) g_uses_sets = true;
  stat_counts().reloc = g_reloc.count();
}

KTR_READER(REFAC_DMA) {
  RefacRec work;
  auto bad = [](const Item& it) { reader::syntax_stop(" ERROR in REFAC data statement syntax, item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kRefacControl, refac_ini, [](int) {})) return;
    if (it.starts_with("ID=")) {
      work.label = secread::value_head(it, 4);
    } else if (it.starts_with("RF=")) {
      if (!reader::realp_item(it, work.factor)) bad(it);
    } else if (!area_by_letters(it, work.area, bad)) {
      bad(it);
    }
  }
  work.place = secread::keep_part_place(work.area);
  g_refac.append(work);
  // The key is the raw text of the four-character label. REFAC_RET builds its key in the same way,
  // and the two have to stay alike or factors would silently not be found.
  g_refac_by_label[std::string(work.label.raw())].push_back(g_refac.count());
}

KTR_READER(RERES_DMA) {
  ReresRec work;
  auto bad = [](const Item& it) { reader::syntax_stop(" ERROR in RERES data statement syntax, item :", it); };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kReresControl, reres_ini, [](int) {})) return;
    if (it.starts_with("ID=")) {
      std::string_view v = secread::value_of(it);
      const std::size_t comma = v.find(',');
      // Only the comma counts; the text after it is not examined. RELAY_FIND uses the flag to
      // return the layer's own number instead of 0.
      work.only = comma != std::string_view::npos ? 1 : 0;
      // The comma part is cut off before the limit of four characters is applied; otherwise
      // ID=X1,ONLY would give the label X1,O instead of X1.
      if (comma != std::string_view::npos) v = v.substr(0, comma);
      work.label = v.substr(0, std::min<std::size_t>(v.size(), 4));
    } else if (it.starts_with("RA=")) {
      if (!reader::realp_item(it, work.area_reserved)) bad(it);
    } else if (!area_by_letters(it, work.area, bad)) {
      bad(it);
    }
  }
  work.place = secread::keep_part_place(work.area);
  g_reres.append(work);
  stat_counts().reres = g_reres.count();
}

// Compares the part names given in five kinds of location statement with the parts of the model
// and warns once for each statement that names an unknown one. It changes no entry and does not
// stop the run. It has to run after the statements and the model's parts have been read.
void LOCATION_PART_CHE() {
  const std::vector<PartRecord>& parts = PN_OLC();
  // Without a list of parts there is nothing to compare with, and each named part would be
  // reported as unknown.
  if (parts.empty()) return;
  std::vector<std::string> names;
  for (const PartRecord& p : parts) names.emplace_back(trimmed(p.name()));
  // One statement with an unknown part: its kept place, its keyword and the part name as trimmed
  // for the comparison.
  struct Named {
    int place;
    std::string_view word;
    std::string part;
  };
  std::vector<Named> unknown;
  auto look = [&](std::string_view word, const auto& r) {
    // A blank part means all parts, so it can't be a wrong name.
    if (r.area.part.is_blank()) return;
    const std::string part(trimmed(r.area.part.raw()));
    if (std::find(names.begin(), names.end(), part) == names.end()) unknown.push_back({r.place, word, part});
  };
  for (const RelocRec& r : g_reloc) look("RELOC", r);
  for (const RefacRec& r : g_refac) look("REFAC", r);
  for (const ReresRec& r : g_reres) look("RERES", r);
  for (const SrlocRec& r : SRLOC_SETS()) look("SRLOC", r);
  for (const SrresRec& r : SRRES_SETS()) look("SRRES", r);
  // The finds were gathered table by table; sorting by place puts the warnings in the order of the
  // kept statements, and finds with equal places stay in table order.
  std::stable_sort(unknown.begin(), unknown.end(), [](const Named& a, const Named& b) { return a.place < b.place; });
  std::string known;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // At most twelve names are written out: a model of 15 parts lists the first twelve and ends
    // with " and 3 more".
    if (i == 12) {
      known += " and " + std::to_string(names.size() - i) + " more";
      break;
    }
    known += (i > 0 ? ", " : "") + names[i];
  }
  MessBuf& mb = mess_buf();
  for (const Named& u : unknown) {
    const KeptStatement k = kept_statement(u.place);
    // n is the number of the last message line filled, and MESS_PRI needs the final value. The
    // line with the statement's place is optional, so a warning has four or five lines.
    int n = 1;
    mb.blank(n);
    // When no statement text was kept, a short form such as RELOC PA=A9 is put together from the
    // keyword and the part.
    mb.set(++n, " ***WARNING : " + (k.text.empty() ? std::string(u.word) + " PA=" + u.part : k.text) +
                    " applies to no section: PA=" + u.part + " names no part of the model");
    mb.set(++n, "    the model's parts: " + known);
    if (!k.place.empty()) mb.set(++n, k.place);
    mb.set(++n, "    give PA= one of the model's parts (without PA= the line applies to all of them)");
    MESS_PRI(n);
    count_warning();
  }
}

// Calls fn with the position and record of each RELOC entry that holds for the section. The order
// matters to form_layers, where a later entry with the same label overwrites the earlier layer and
// new labels get the next layer number. fn must not read or reset RELOC data, because the loop
// holds references into the index and the table.
void reloc_applying(std::string_view part, int f, int h, float x, float y, float z,
                    const std::function<void(int, const RelocRec&)>& fn) {
  if (g_reloc.empty()) return;
  static const std::vector<int> none;
  // A lookup with find leaves the index alone when the part has no entries of its own; the shared
  // empty list then stands in for the missing one.
  const auto named = g_index.by_part.find(std::string(trim_right(part)));
  const std::vector<int>& a = g_index.every;
  const std::vector<int>& b = named == g_index.by_part.end() ? none : named->second;
  // Both lists ascend: merged, the entries come in statement order.
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    // Takes the smaller head of the two lists, or whatever is left once one has run out: 1, 4 in
    // the first and 2, 3 in the second give 1, 2, 3, 4.
    const int k = (j == b.size() || (i < a.size() && a[i] < b[j])) ? a[i++] : b[j++];
    const RelocRec& r = g_reloc(k);
    // The coordinates are used only for entries with a section set. For the others the part is
    // already settled by the list they came from, but the F and H ranges still have to be tested.
    const bool applies = r.ss >= 1 ? seset_contains(part, f, h, x, y, z, r.ss) : r.area.contains(part, f, h);
    if (applies) fn(k, r);
  }
}

// Entries with a set are filed in the list tested here, so the flag can't be true while that list
// is empty.
bool reloc_uses_sets() { return !g_index.every.empty() && g_uses_sets; }

// Counts entries, not layers: two applying entries with the same ID count as two, though
// form_layers merges them into one layer.
int RELOC_CNT(std::string_view part, int f, int h, float x, float y, float z) {
  int n = 0;
  reloc_applying(part, f, h, x, y, z, [&](int, const RelocRec&) { ++n; });
  return n;
}

// Looks up the factor for the section held in SECTION_CUR, which must therefore be set before the
// call. A label without a REFAC entry, or with none that covers this section, gets 1.
void REFAC_RET(std::string_view label, float& factor) {
  factor = 1.0f;
  const auto it = g_refac_by_label.find(std::string(Text<4>(label).raw()));
  if (it == g_refac_by_label.end()) return;
  const SectionCurRecord& sc = SECTION_CUR();
  for (int k : it->second) {
    const RefacRec& r = g_refac(k);
    // There is no early exit, because the last matching statement wins and factors are not
    // multiplied: RF=0.8 followed by RF=0.5 for the same section gives 0.5, not 0.4.
    if (r.area.contains(sc.part(), sc.f_section(), sc.h_section())) factor = r.factor;
  }
}

}  // namespace ktr

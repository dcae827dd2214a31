// LAREA: location areas.
#include "program/materials/larea.h"

#include <algorithm>

#include <string>

#include "program/materials/help_texts.h"
#include "program/materials/reader_util.h"
#include "program/run/items.h"
#include "program/run/readers.h"

#include "program/materials/mat_stop.h"
#include "program/common/part_tab.h"

namespace ktr {

namespace {
// Filled by LAREA_DMA and searched by LAREA_RET and larea_has; set numbers run from 1 to count(),
// while the IDs come from the statements.
SetTable<LareaRec> g_larea_table("LAREA_DMA");
}  // namespace

LareaRec LareaRec::defaults() {
  LareaRec r;
  r.set_text(PA, 8, "");
  return r;
}

SetTable<LareaRec>& larea_table() { return g_larea_table; }

// Compares the stored identities one by one, not the set numbers; verify_area_refs calls it for LA
// values above 0.
bool larea_has(int id) {
  for (int i = 1; i <= g_larea_table.count(); ++i)
    if (g_larea_table.set(i).word_i(LareaRec::ID) == id) return true;
  return false;
}

// Does not return, because materials_stop does not, so verify_area_refs never marks a state with a
// bad reference as checked.
void area_ref_fail(const char* stmt, int set, int id, int la) {
  materials_stop({std::string(" ***ERROR : ") + stmt + " set No. " + std::to_string(set) +
                      " (ID=" + std::to_string(id) + ") refers to location area LA=" +
                      std::to_string(la),
                  "    but no LAREA statement defines ID=" + std::to_string(la),
                  "    please give the LAREA data or correct LA="});
}

namespace {
constexpr matread::ControlItems kLareaControl{matread::IniMatch::first_exact, matread::HelpMatch::exact,
                                         matread::PriMatch::none, " LAREA ID=  PA= FS= HS=",
                                         help::kLarea};
constexpr matread::LocationWords kLareaLocation{-1, LareaRec::PA, LareaRec::FS, LareaRec::HS};
}  // namespace

KTR_READER(LAREA_DMA) {
  LareaRec work = LareaRec::defaults();
  auto bad = [](const Item& it) {
    matread::syntax_stop(" ***ERROR in LAREA data statement syntax for item :", it);
  };
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A control item ends the reading here, so a record begun by earlier items is dropped and
    // nothing is appended.
    if (matread::control_item(it, k, kLareaControl, [] { g_larea_table.ini(0); }, [](int) {})) return;
    if (matread::location_item(it, work, kLareaLocation, bad)) continue;
    if (it.starts_with("ID=")) {
      int id = 0;
      if (!matread::int_item(it, id)) bad(it);
      work.set_i(LareaRec::ID, id);
    } else {
      bad(it);
    }
  }
  // Reached only when the loop has taken every item, so a statement stores one whole record or
  // none.
  g_larea_table.append(work, 16);
}

void LAREA_RET(std::string_view part, int f_section, int h_section, int& id) {
  // 0 also tells select_set that the look-up is done: it takes a negative area as not looked up
  // yet, and 0 matches no LA above 0.
  id = 0;
  // Runs backwards so that the record given last wins where areas overlap: if sets 1 and 3 both
  // contain the location, the ID of set 3 is returned.
  for (int i = g_larea_table.count(); i >= 1; --i) {
    const LareaRec& r = g_larea_table.set(i);
    if (location_contains(r.text(LareaRec::PA, 8), r.word_i(LareaRec::FS),
                          r.word_i(LareaRec::FS + 1), r.word_i(LareaRec::HS),
                          r.word_i(LareaRec::HS + 1), part, f_section, h_section)) {
      id = r.word_i(LareaRec::ID);
      return;
    }
  }
}

void PART_RANGE(std::string_view part, int& fs1, int& fs2, int& hs1, int& hs2) {
  const std::vector<PartRecord>& parts = PART_TAB();
  const PartRecord* p = nullptr;
  // With a single part its ranges apply whatever name was passed.
  if (parts.size() == 1) {
    p = &parts[0];
  } else {
    // The eight characters as a blank-padded name.
    PartRecord key;
    key.set_text(PartRecord::kName, 8, part);
    for (const PartRecord& q : parts)
      if (q.text(PartRecord::kName, 8) == key.text(PartRecord::kName, 8)) {
        p = &q;
        break;
      }
  }
  // A name that matches no part leaves all four values as they came in.
  if (p == nullptr) return;
  // A range of 0 and 0 counts as not given and takes the part's own range.
  if (fs1 + fs2 == 0) {
    fs1 = p->word_i(PartRecord::kFFrom);
    fs2 = p->word_i(PartRecord::kFTo);
  } else {
    // Keeps the overlap of the two ranges: 5-20 in a part of 1-12 becomes 5-12. Ranges that do not
    // meet come out with from above to, as 15-20 becomes 15-12.
    fs1 = std::max(fs1, p->word_i(PartRecord::kFFrom));
    fs2 = std::min(fs2, p->word_i(PartRecord::kFTo));
  }
  if (hs1 + hs2 == 0) {
    hs1 = p->word_i(PartRecord::kHFrom);
    hs2 = p->word_i(PartRecord::kHTo);
  } else {
    hs1 = std::max(hs1, p->word_i(PartRecord::kHFrom));
    hs2 = std::min(hs2, p->word_i(PartRecord::kHTo));
  }
}

}  // namespace ktr

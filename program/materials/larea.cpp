// LAREA: location areas.
#include "program/materials/larea.h"

#include <algorithm>

#include "program/projectfiles/part_tab.h"

namespace ktr {

namespace {
SetTable<LareaRec> g_table;
}  // namespace

LareaRec LareaRec::defaults() {
  LareaRec r;
  r.set_text(PA, 8, "");
  return r;
}

SetTable<LareaRec>& larea_table() { return g_table; }

void LAREA_RET(std::string_view part, int f_section, int h_section, int& id) {
  id = 0;
  for (int i = g_table.count(); i >= 1; --i) {
    const LareaRec& r = g_table.set(i);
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
  if (p == nullptr) return;
  if (fs1 + fs2 == 0) {
    fs1 = p->word_i(PartRecord::kFFrom);
    fs2 = p->word_i(PartRecord::kFTo);
  } else {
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

// LAREA: location areas, named groups of places (part, F-section range, H-section range)
// that material sets refer to with LA=; the look-up LAREA_RET, the range clamp PART_RANGE and
// the set selection shared by the concrete statements.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/common/section_cur.h"
#include "program/run/reader_util.h"
#include "program/run/text.h"

namespace ktr {

struct LareaRec : WordRecord<7> {
  enum Word : int { ID = 0, PA = 1, FS = 3, HS = 5 };
  static LareaRec defaults();
};
static_assert(sizeof(LareaRec) == 7 * 4);

SetTable<LareaRec>& larea_table();

void LAREA_DMA(int count, Items& items, int len);
// Identity of the last record containing the location, 0 when none does.
void LAREA_RET(std::string_view part, int f_section, int h_section, int& id);
// Clamps the ranges to those of the part in PART_TAB.
void PART_RANGE(std::string_view part, int& fs1, int& fs2, int& hs1, int& hs2);

// The containment test of a location (the reader toolkit's location match).
using reader::location_contains;

// True when some LAREA record has this identity.
bool larea_has(int id);

// Stops the run when a set refers with LA= to an area that no LAREA statement defines (the
// set would otherwise silently never, or with one stored set always, apply). Checked once
// per state of the two tables; `seen` keeps that state.
// The check may run on several design threads at once: each may make it, none sees half a state.
struct AreaRefCheck {
  std::atomic<unsigned> sets_gen{~0u}, larea_gen{~0u};
};
void area_ref_fail(const char* stmt, int set, int id, int la);
template <class Rec>
void verify_area_refs(const SetTable<Rec>& t, int w_id, int w_la, const char* stmt,
                      AreaRefCheck& seen) {
  const unsigned lg = larea_table().generation();
  if (seen.sets_gen.load(std::memory_order_acquire) == t.generation() &&
      seen.larea_gen.load(std::memory_order_acquire) == lg)
    return;
  for (int i = 1; i <= t.count(); ++i) {
    const int la = t.set(i).word_i(w_la);
    if (la > 0 && !larea_has(la)) area_ref_fail(stmt, i, t.set(i).word_i(w_id), la);
  }
  seen.larea_gen.store(lg, std::memory_order_release);
  seen.sets_gen.store(t.generation(), std::memory_order_release);
}

// Set selection of a section: one stored set applies everywhere; otherwise a set applies when
// its LA (> 0) is the section's area, or (LA <= 0) its own location contains the section.
// `last` chooses the last applying set, else the first. Returns the set number, 0 for none.
template <class Rec>
int select_set(const SetTable<Rec>& t, int w_la, int w_pa, int w_fs, int w_hs,
               std::string_view part, int f, int h, bool last) {
  const int n = t.count();
  if (n == 1) return 1;
  int area = -1;  // looked up once, when a set needs it
  int found = 0;
  for (int i = 1; i <= n; ++i) {
    const Rec& r = t.set(i);
    const int la = r.word_i(w_la);
    bool fits;
    if (la > 0) {
      if (area < 0) LAREA_RET(part, f, h, area);
      fits = area == la;
    } else {
      fits = location_contains(r.text(w_pa, 8), r.word_i(w_fs), r.word_i(w_fs + 1),
                               r.word_i(w_hs), r.word_i(w_hs + 1), part, f, h);
    }
    if (fits) {
      found = i;
      if (!last) break;
    }
  }
  return found;
}

// The concrete set of the current section (the last applying set of the statement `stmt`,
// after the check of its LA= references) into SECTION_CUR; status -1 when none applies.
template <class Rec>
void concrete_section_set(const SetTable<Rec>& t, const char* stmt, AreaRefCheck& seen,
                          int& status) {
  verify_area_refs(t, Rec::ID, Rec::LA, stmt, seen);
  status = 0;
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(t, Rec::LA, Rec::PA, Rec::FS, Rec::HS, sec.part(), sec.f_section(),
                           sec.h_section(), true);
  sec.set_i(SectionCurRecord::kConcreteSet, n);
  if (n == 0) status = -1;
}

}  // namespace ktr

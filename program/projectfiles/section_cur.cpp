/*
 * Holds the run's single current-section record, created on first use and changed in place by its
 * callers.
 */
#include "program/projectfiles/section_cur.h"

namespace ktr {

SectionCurRecord SectionCurRecord::initial() {
  SectionCurRecord r;
  r.set_text(kPart, 8, "");
  r.set_i(kDesignFlag, -1);
  r.set_i(kElemCount, 1);
  return r;
}

SectionCurRecord& SECTION_CUR() {
  static SectionCurRecord rec = SectionCurRecord::initial();
  return rec;
}

}  // namespace ktr

#include "program/projectfiles/section_cur.h"

namespace ktr {

namespace {
SectionCurRecord make_initial() {
  SectionCurRecord r;
  r.set_text(SectionCurRecord::kPart, 8, "");
  return r;
}
SectionCurRecord g_section_cur = make_initial();
}  // namespace

SectionCurRecord& SECTION_CUR() { return g_section_cur; }

}  // namespace ktr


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

#include "program/projectfiles/part_tab.h"

namespace ktr {

std::vector<PartRecord>& PART_TAB() {
  static std::vector<PartRecord> parts;
  return parts;
}

}  // namespace ktr

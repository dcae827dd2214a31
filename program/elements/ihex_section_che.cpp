// The model checks of the sections that cross 20-node hexahedra.
#include "program/elements/ihex_section_che.h"

#include <string>
#include <vector>

#include "program/elements/ihex_frame.h"
#include "program/elements/ihex_sections.h"
#include "program/elements/ihex_tables.h"
#include "program/materials/telay.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"

namespace ktr {

namespace {

// Confirms that the design sections crossing hexahedra can be used by one number m in all section
// records. Both entry points take their sections from crossing_sections(), which scans NL_ELM, and
// load each one through the installed section source before comparing. IHEX_SECTION_CHE then reads
// the OLC record into the shared work record, where check_stack() examines it, so that read has to
// come first. IHEX_STEP_CHE compares only the section's index in the STEP model. The first
// mismatch ends the run.
constexpr std::string_view kName = "IHEX_SECTION_CHE";

// The design sections that cross hexahedra, ascending.
std::vector<int> crossing_sections() {
  // Sections are marked by number and read back in index order, so duplicates vanish: elements
  // crossing 7, 3 and 3 give 3, 7.
  const std::vector<int32_t>& t = NL_ELM();
  const size_t nelm = t.size() / NL_ELM_WORDS;
  std::vector<char> seen;
  for (size_t e = 0; e < nelm; ++e) {
    const int32_t* w = &t[NL_ELM_WORDS * e];
    if (w[0] != 3 || w[1] < 1) continue;
    // Words 3 to 6 of the element hold its section numbers; a fifth would be read from word 7,
    // which holds the material behaviour.
    if (w[1] > 4) ihex::data_stop(kName, "   design sections through the element above 4:", w[1], 0, int(e + 1));
    for (int s = 0; s < w[1]; ++s) {
      const int m = w[2 + s];
      if (m < 1) ihex::data_stop(kName, "   design section No. not positive:", m, 0, int(e + 1));
      if (static_cast<size_t>(m) >= seen.size()) seen.resize(static_cast<size_t>(m) + 1, 0);
      seen[static_cast<size_t>(m)] = 1;
    }
  }
  std::vector<int> out;
  for (size_t m = 1; m < seen.size(); ++m)
    if (seen[m]) out.push_back(static_cast<int>(m));
  return out;
}

// Takes part, F- and H-section from SECTION_CUR, so design section m must still be current when
// this is called.
[[noreturn]] void numbering_stop(std::string_view routine, int m, std::string_view other, int n) {
  const SectionCurRecord& s = SECTION_CUR();
  auto& mb = mess_buf();
  mb.set(2, "***ERROR met in subroutine ", routine);
  mb.set(3, label_int("   design section No.", 7, m) + label_int(" is " + std::string(other) + " No.", 7, n));
  mb.set(4, "   section part " + std::string(trim_right(s.part())) + label_int("  F-section", 6, s.f_section()) +
                label_int("  H-section", 6, s.h_section()));
  mb.set(5, "   the solid elements need the same number for a section in the design model, ");
  mb.set(6, "   the OLC-file and the STEP model ");
  ERROR_STOP(6);
}

// The element list of the current OLC-file section record against NL_ELM and the layer records.
void check_stack(int m) {
  // Expects the OLC record of section m to be in the work record already; m itself is used only in
  // the messages.
  const GsecRec& g = olc().gsec;
  const int ne = g.wi(GsecRec::NELEM);
  if (ne < 1 || ne > GsecRec::MAX_ELEMS)
    ihex::section_stop(kName, "   elements on the section line outside 1 to 10:", ne, m, 0);
  const float t = g.wf(1481);
  // Written as a negated comparison so that a NaN thickness stops too.
  if (!(t > 0.0f)) ihex::section_stop(kName, "   section thickness not positive:", 0, m, 0);
  if (ihex::stages_defined() && (g.wi(88) < 1 || g.wi(88) > 4))
    ihex::section_stop(kName, "   position number of the section outside 1 to 4:", g.wi(88), m, 0);
  const std::vector<int32_t>& t_el = NL_ELM();
  const long long nelm = static_cast<long long>(t_el.size() / NL_ELM_WORDS);
  for (int p = 1; p <= ne; ++p) {
    const int e = g.wi(GsecRec::ELEM_INT + p - 1);
    if (e < 1 || e > nelm) ihex::section_stop(kName, "   element No. outside the element table:", e, m, 0);
    // Other element types may share the section line; they keep their position p but are not
    // checked further.
    if (nl_elm(1, e) != 3) continue;
    // Word 9 holds a single position per element, so each section crossing the element must have
    // it at that same place in its stack.
    if (nl_elm(9, e) != p)
      ihex::section_stop(kName, "   element at another position in its first section's stack:", nl_elm(9, e), m, e);
    // Each element has a pair of words, point count then offset: words 35 and 36 for p = 1, 37 and
    // 38 for p = 2. Offset 90 with 10 points just fits, 95 with 6 gives 101 and stops.
    const int n = g.wi(33 + 2 * p), o = g.wi(34 + 2 * p);
    if (n < 0 || n > 10) ihex::section_stop(kName, "   concrete points of the element outside 0 to 10:", n, m, e);
    if (o < 0 || o + n > 100)
      ihex::section_stop(kName, "   concrete points of the section (offset + points) above 100:", o + n, m, e);
    const int a = g.wi(45 + 46 * p), b = g.wi(68 + 46 * p);
    // The message packs both point numbers into one value, 3 and 7 as 37; the long long factor
    // keeps unreasonable record values from overflowing.
    if (!ihex::gauss_edge(a, b))
      ihex::section_stop(kName, "   Gauss points of the section line not an edge:", 10LL * a + b, m, e);
    if (!(g.wf(54 + 2 * p) > g.wf(53 + 2 * p)))
      ihex::section_stop(kName, "   element depth z2 - z1 not positive, element position:", p, m, e);
  }
}

}  // namespace

void IHEX_SECTION_CHE() {
  IhexSectionSource& src = ihex_section_source();
  const std::string loc = "    subr. " + std::string(kName);
  for (const int m : crossing_sections()) {
    src.design_section(m, loc);
    // A copy, so the comparisons below do not depend on what the OLC read leaves in SECTION_CUR.
    const SectionCurRecord s = SECTION_CUR();
    const int olc_no = s.word_i(SectionCurRecord::kOlcSection);
    if (olc_no != m) numbering_stop(kName, m, "shell section", olc_no);
    const std::string part(trim_right(s.part()));
    // The shell section by its number and by its part, F- and H-section: one record.
    src.olc_section_number(m, kName);
    const GsecRec& g = olc().gsec;
    // The number alone could match a record describing another section, so the identity is
    // compared too; trailing blanks in the part name do not count.
    if (trim_right(g.part()) != part || g.wi(GsecRec::FSEC) != s.f_section() || g.wi(GsecRec::HSEC) != s.h_section())
      numbering_stop(kName, m, "shell section", olc_no);
    if (RLAY_SEC().count > 30)
      ihex::section_stop(kName, "   rebar layers of the section above 30:", RLAY_SEC().count, m, 0);
    if (TLAY_SEC().count > 30)
      ihex::section_stop(kName, "   tendon layers of the section above 30:", TLAY_SEC().count, m, 0);
    check_stack(m);
  }
}

void IHEX_STEP_CHE() {
  IhexSectionSource& src = ihex_section_source();
  const std::string loc = "    subr. IHEX_STEP_CHE";
  for (const int m : crossing_sections()) {
    src.design_section(m, loc);
    const SectionCurRecord& s = SECTION_CUR();
    // The index is looked up from the section's identity, not from m; a result below 1 also
    // differs from m and stops here.
    const int n = src.step_index(s.part(), s.f_section(), s.h_section());
    if (n != m) numbering_stop("IHEX_STEP_CHE", m, "design section of the STEP model", n);
  }
}

}  // namespace ktr

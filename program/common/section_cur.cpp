/*
 * Hands out the current section record and ties its layout to the plug-in's struct at compile
 * time. A thread that has bound a record gets that one from SECTION_CUR; the others share a single
 * static record that starts from initial(). The binding is per thread, so it must be made on the
 * thread that will use the record.
 */
#include "program/common/section_cur.h"
#include "program/common/walk_seal.h"

#include <cstddef>

#include "platform/edit.h"

#include "plugins/dabas_plugin.h"

namespace ktr {

// SECTION_CUR is public: a database plug-in reads it as dabas_section_cur of
// plugins/dabas_plugin.h. The word numbers here and the offsets there are one layout; a
// change of either raises DABAS_LAYOUT_VERSION there.
static_assert(DABAS_LAYOUT_VERSION == 1);
// Catches a word added at the end of either layout, which the offset checks below would not see.
static_assert(sizeof(SectionCurRecord) == sizeof(dabas_section_cur));
// Word numbers count 4-byte words and offsetof counts bytes, hence the factor 4: kPart, word 1,
// lies at byte 4.
static_assert(offsetof(dabas_section_cur, kind) == 4 * SectionCurRecord::kKind);
static_assert(offsetof(dabas_section_cur, part) == 4 * SectionCurRecord::kPart);
static_assert(offsetof(dabas_section_cur, f_section) == 4 * SectionCurRecord::kFSection);
static_assert(offsetof(dabas_section_cur, h_section) == 4 * SectionCurRecord::kHSection);
static_assert(offsetof(dabas_section_cur, olc_section) == 4 * SectionCurRecord::kOlcSection);
static_assert(offsetof(dabas_section_cur, design_no) == 4 * SectionCurRecord::kDesignNo);
static_assert(offsetof(dabas_section_cur, design_flag) == 4 * SectionCurRecord::kDesignFlag);
static_assert(offsetof(dabas_section_cur, thickness) == 4 * SectionCurRecord::kThickness);
static_assert(offsetof(dabas_section_cur, gradients) == 4 * SectionCurRecord::kGradients);
static_assert(offsetof(dabas_section_cur, relay_values) == 4 * SectionCurRecord::kRelayValues);
static_assert(offsetof(dabas_section_cur, thickness_coef) == 4 * SectionCurRecord::kThicknessCoef);
static_assert(offsetof(dabas_section_cur, area) == 4 * SectionCurRecord::kArea);
static_assert(offsetof(dabas_section_cur, centre) == 4 * SectionCurRecord::kCoords);
static_assert(offsetof(dabas_section_cur, axes) == 4 * SectionCurRecord::kAxes);
static_assert(offsetof(dabas_section_cur, model_word) == 4 * SectionCurRecord::kModelWord);
static_assert(offsetof(dabas_section_cur, element_count) == 4 * SectionCurRecord::kElemCount);
// The element numbers have no word constant of their own; they follow the count, at word 31, byte
// 124.
static_assert(offsetof(dabas_section_cur, elements) == 4 * (SectionCurRecord::kElemCount + 1));
static_assert(sizeof(dabas_section_cur::elements) == 4 * SectionCurRecord::kMaxElems);
static_assert(offsetof(dabas_section_cur, concrete_set) == 4 * SectionCurRecord::kConcreteSet);
static_assert(offsetof(dabas_section_cur, cmpnl_set) == 4 * SectionCurRecord::kCmpnlSet);
static_assert(offsetof(dabas_section_cur, stirrups) == 4 * SectionCurRecord::kStirrups);
static_assert(offsetof(dabas_section_cur, rebar_count) == 4 * SectionCurRecord::kRebarCount);
static_assert(offsetof(dabas_section_cur, rebar_limits) == 4 * SectionCurRecord::kRebarLimits);
static_assert(offsetof(dabas_section_cur, tendon_count) == 4 * SectionCurRecord::kTendonCount);
static_assert(offsetof(dabas_section_cur, stiffness) == 4 * SectionCurRecord::kStiffness);
// The last block starts at byte 392, and its four words end at 408, the size of the record.
static_assert(offsetof(dabas_section_cur, analysis) == 4 * SectionCurRecord::kAnalysis);

SectionCurRecord SectionCurRecord::initial() {
  SectionCurRecord r;
  r.set_text(kPart, 8, "");
  // design_flag() tests for nonzero, so -1 reads as true.
  r.set_i(kDesignFlag, -1);
  r.set_i(kElemCount, 1);
  return r;
}

namespace {
// Null in every new thread: a binding is not inherited from the thread that starts it.
thread_local SectionCurRecord* t_section = nullptr;
}  // namespace

SectionCurRecord& SECTION_CUR() {
  // Comes before the choice of record, so a bound record passes the check as well as the shared
  // one.
  walk_seal_check("the section record");
  if (t_section) return *t_section;
  static SectionCurRecord rec = SectionCurRecord::initial();
  return rec;
}

// Only the pointer is kept, so the record must outlive the binding; bind nullptr before it goes.
void bind_section_cur(SectionCurRecord* r) { t_section = r; }

// The section numbers are right-justified in four columns: F-section 3 and H-section 12 give "FS=
// 3 HS=  12".
std::string section_part_line(const SectionCurRecord& sc) {
  return (plat::Line() << plat::A("           PART=") << plat::A(sc.part(), 8) << plat::A(" FS=")
                       << plat::I(4, sc.f_section()) << plat::A(" HS=") << plat::I(4, sc.h_section()))
      .str();
}

}  // namespace ktr

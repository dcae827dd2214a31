// What the design-case tables share: the sections of one part range walked in order, the
// design cases a request selects (tested once per table, not once per section), the design
// forces of a case and the fixed fields of their rows.
#pragma once

#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/text.h"
#include "program/tables/table_request.h"

namespace ktr::tables {

// The part and the F- and H-section ranges a design-case table prints.
struct SectionRange {
  Text<8> part;
  int f_from = 0, f_to = -1, h_from = 0, h_to = -1;
};

// The texts of design case k (1-based) of the design-case directory.
struct CaseTexts {
  std::string_view key;    // 9 characters as stored
  std::string_view phase;  // 4 characters
  std::string_view limit;  // 4 characters
  int wave_phase = -1;     // negative: no wave phase
};
CaseTexts case_texts(int k);
// The design cases of the run without the fatigue cases.
int ordinary_case_count();

// Walks the positions of the range in order (F outer, H inner); every position that holds a
// design section is loaded with GET_DSEC (`label` names the caller in a stop) and `f` called.
template <class Fn>
void each_design_section(const SectionRange& r, std::string_view label, Fn&& f) {
  for (int fs = r.f_from; fs <= r.f_to; ++fs)
    for (int hs = r.h_from; hs <= r.h_to; ++hs) {
      int index = -1;
      GET_DSEC_IND(r.part.view(), fs, hs, index);
      if (index < 0) continue;
      GET_DSEC(index, label);
      f();
    }
}

// The design forces of a case: force plus the water-pressure and haunch effect, component by
// component, in single precision.
void design_forces(const DresRec& r, float v[8]);
// The effects alone.
void design_effects(const DresRec& r, float v[8]);


// Number of FSFAC records stored.
int fsfac_count();

// selected[k-1]: whether design case k (1 .. the ordinary cases) passes the limit-state,
// load-case and phase tests of the request, in this order. Each key is parsed once per call.
void select_cases(const TableRequest& req, std::vector<char>& selected);
// The range of the current part (TABLE_PART_CUR).
SectionRange current_range();

}  // namespace ktr::tables

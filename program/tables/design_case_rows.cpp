/*
 * Reads the run's design-case directory and the result records for the design-case tables. Case
 * numbers are 1-based, so every vector access uses k - 1.
 */
#include "program/tables/design_case_rows.h"

#include "program/checks/design_records.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/fsfac.h"
#include "program/projectfiles/dec_files.h"

namespace ktr::tables {

CaseTexts case_texts(int k) {
  const DeprEntry& e = DEPR_ARR()[static_cast<std::size_t>(k - 1)];
  CaseTexts t;
  t.key = e.field(0, 9);
  t.phase = e.field(16, 4);
  t.limit = e.field(124, 4);
  t.wave_phase = e.int_at(144);
  return t;
}

int ordinary_case_count() {
  const int n = design_counts().ndc;
  // The smaller count keeps case_texts inside the directory: 12 cases counted with 10 entries
  // stored gives 10.
  const int have = static_cast<int>(DEPR_ARR().size());
  return n < have ? n : have;
}

void design_forces(const DresRec& r, float v[8]) {
  for (int k = 0; k < 8; ++k) v[k] = dres::f(r, dres::kForces + k) + dres::f(r, dres::kValues + k);
}

void design_effects(const DresRec& r, float v[8]) {
  for (int k = 0; k < 8; ++k) v[k] = dres::f(r, dres::kValues + k);
}

int fsfac_count() { return fsfac_table().count(); }

void select_cases(const TableRequest& req, std::vector<char>& selected) {
  const int n = ordinary_case_count();
  // Resets every flag and the size, so a vector used for an earlier table carries nothing over.
  selected.assign(static_cast<std::size_t>(n), 0);
  for (int k = 1; k <= n; ++k) {
    const CaseTexts c = case_texts(k);
    // The tests stop at the first failure, so a key is parsed only when the limit state passes.
    selected[static_cast<std::size_t>(k - 1)] = TABLE_LS_SEL(req, c.limit) &&
                                                TABLE_LC_SEL(req, lc_key_parse(c.key)) &&
                                                TABLE_PHA_SEL(req, c.wave_phase);
  }
}

SectionRange current_range() {
  const TablePartCur& p = TABLE_PART_CUR();
  SectionRange r;
  r.part = p.name;
  r.f_from = p.f_first;
  r.f_to = p.f_last;
  r.h_from = p.h_first;
  r.h_to = p.h_last;
  return r;
}

}  // namespace ktr::tables

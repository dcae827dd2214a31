#include "program/tables/design_case_rows.h"

#include <cmath>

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
  const int have = static_cast<int>(DEPR_ARR().size());
  return n < have ? n : have;
}

void design_forces(const DresRec& r, float v[8]) {
  for (int k = 0; k < 8; ++k) v[k] = dres::f(r, dres::kForces + k) + dres::f(r, dres::kEffects + k);
}

void design_effects(const DresRec& r, float v[8]) {
  for (int k = 0; k < 8; ++k) v[k] = dres::f(r, dres::kEffects + k);
}

void put_right(plat::Line& l, int w, std::string_view s) {
  s = trimmed(s);
  if (s.size() > static_cast<std::size_t>(w)) s = s.substr(0, static_cast<std::size_t>(w));
  plat::put_X(l.text(), w - static_cast<int>(s.size()));
  l.text().append(s);
}

void put_nint(plat::Line& l, int w, float v) {
  // Beyond 1e15 no field of a table holds the value: asterisks without a conversion that
  // could overflow.
  if (!(std::fabs(v) < 1.0e15f)) {
    l.text().append(static_cast<std::size_t>(w), '*');
    return;
  }
  plat::put_I(l.text(), w, std::llround(static_cast<double>(v)));
}

void put_force(plat::Line& l, int nd, int w3, int w0, float v) {
  if (nd == 3)
    plat::put_F(l.text(), w3, 3, v);
  else
    put_nint(l, w0, v);
}

int fsfac_count() { return fsfac_table().count(); }

}  // namespace ktr::tables

#include "program/tables/ur_cases.h"

#include <cmath>

#include "program/loadcases/design_case_table.h"
#include "program/projectfiles/section_cur.h"

namespace ktr::ur {

std::vector<int> crw_cases(const TableRequest& r) {
  std::vector<int> out;
  const int nd = design_case_count();
  for (int c = 1; c <= nd; ++c) {
    std::string_view w = case_ls_word(c);
    while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
    while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
    if (w != "CRW") continue;
    if (!TABLE_LC_SEL(r, case_id(c))) continue;
    out.push_back(c);
  }
  return out;
}

void collect_cases(PeakStore& st, const Range2& r, std::string_view label, const std::vector<int>& cases,
                   const std::function<void(int, std::size_t)>& eval) {
  if (r.empty()) return;
  for (int f = r.f1; f <= r.f2; ++f) {
    for (int h = r.h1; h <= r.h2; ++h) {
      const int idx = designed_index(r.part, f, h, label);
      if (idx <= 0) continue;
      const SectionCurRecord& sc = SECTION_CUR();
      const std::size_t s = st.add(sc.f_section(), sc.h_section(), idx, sc.thickness());
      for (int c : cases) {
        design_case_current(c);
        eval(c, s);
      }
    }
  }
}

double sw_limit(double m, double b, double sig_uk, double sig_u0) {
  const double t = UR_MARK;
  const bool pure = (m > t && std::fabs(b) < t) || (std::fabs(m) < t && std::fabs(b) > t);
  return pure ? sig_u0 : sig_uk;
}

}  // namespace ktr::ur

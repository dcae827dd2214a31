/*
 * Selects the CRW cases of a table request, evaluates them over the designed sections and splits
 * the collected rows into the groups of the SK= variants. Rows are handled by index only, so a
 * group is a slice of an order vector and the caller's data is never moved. Case numbers count
 * from 1.
 */
#include "program/tables/ur_cases.h"

#include <algorithm>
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
  for (const Indexed& at : indexed_sections(r)) {
    const int idx = designed_at(at.idx, label);
    if (idx <= 0) continue;
    const SectionCurRecord& sc = SECTION_CUR();
    // The slot is added before the case loop, so a designed section keeps its row even when no
    // case is selected.
    const std::size_t s = st.add(sc.f_section(), sc.h_section(), idx, sc.thickness());
    for (int c : cases) {
      design_case_current(c);
      eval(c, s);
    }
  }
}

void for_groups(int sk, const Range2& r, std::size_t n, const std::function<int(std::size_t)>& f_of,
                const std::function<int(std::size_t)>& h_of, const GroupFn& fn) {
  std::vector<std::size_t> order(n);
  for (std::size_t s = 0; s < n; ++s) order[s] = s;
  if (sk == 3) {
    fn(order, 0, n, 0, 0);
    return;
  }
  const bool per_f = sk == 1;
  // Rows must arrive with F ascending, as only grouping by H sorts. Being stable, the sort keeps
  // walk order within one H: H values 1, 2, 1, 2 give the order 0, 2, 1, 3 and the slices [0,2)
  // and [2,4).
  if (!per_f)
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return h_of(a) < h_of(b); });
  auto key = [&](std::size_t q) { return per_f ? f_of(order[q]) : h_of(order[q]); };
  std::size_t q = 0;
  const int o1 = per_f ? r.f1 : r.h1, o2 = per_f ? r.f2 : r.h2;
  for (int o = o1; o <= o2; ++o) {
    while (q < n && key(q) < o) ++q;
    const std::size_t from = q;
    while (q < n && key(q) == o) ++q;
    // Also called for a number without rows, with from equal to q.
    fn(order, from, q, per_f ? o : 0, per_f ? 0 : o);
  }
}

double sw_limit(double m, double b, double sig_uk, double sig_u0) {
  const double t = UR_MARK;
  const bool pure = (m > t && std::fabs(b) < t) || (std::fabs(m) < t && std::fabs(b) > t);
  return pure ? sig_u0 : sig_uk;
}

}  // namespace ktr::ur

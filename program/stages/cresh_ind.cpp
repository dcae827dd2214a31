// CRESH_IND: the STEPEL statement that governs an element's creep and shrinkage data.
//
// The rule: the first statement whose element set (ELS=) holds the element; when no element
// set holds it, the last statement whose location area (LAR=) holds it; when nothing holds
// it, statement 1 (0 without STEPEL statements). A statement that gives ELS= is not looked
// at for its LAR=.
//
// The stage loop asks for every element of the model, so the answers for all elements are
// formed at the first call, from one pass over the element-set file and one over the
// sections of the location areas, and kept until the stage analysis forgets its element
// data (stage_mesh_forget).
#include <algorithm>
#include <string>
#include <vector>

#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"

namespace ktr {

namespace {

struct CreshIndex {
  bool made = false;
  std::vector<int32_t> q;   // q[e - 1]
};
CreshIndex& cresh_index() {
  static CreshIndex c;
  return c;
}

void make_index(CreshIndex& c) {
  const std::vector<StepelRec>& el = STEPEL_TAB();
  const YqModel& m = YQ_MODEL();
  const int nelm = std::max(m.NELM, 0);
  const int n = static_cast<int>(el.size());
  std::vector<int32_t> by_set(static_cast<std::size_t>(nelm), 0), by_area(static_cast<std::size_t>(nelm), 0);
  auto element = [nelm](int32_t e) { return e >= 1 && e <= nelm; };

  // Element sets: the first statement of each set number.
  std::vector<std::pair<int32_t, int>> sets;   // (ELS, first statement)
  for (int i = 1; i <= n; ++i) {
    const int els = rec_i(el[static_cast<std::size_t>(i - 1)], stepel::ELS);
    if (els > 0 && std::none_of(sets.begin(), sets.end(), [els](const auto& s) { return s.first == els; }))
      sets.emplace_back(els, i);
  }
  if (!sets.empty()) {
    const std::string loc = subr_label("CRESH_IND");
    std::vector<int32_t> w(ELSET_WORDS);
    for (int r = 1; r <= m.N_ELREC; ++r) {
      read_rec_or_stop(NLI_ELSET, r, w.data(), 4u * ELSET_WORDS, loc);
      const auto s = std::find_if(sets.begin(), sets.end(), [&](const auto& x) { return x.first == w[1]; });
      if (s == sets.end() || w[0] < 6) continue;
      const int last = std::min(w[0], ELSET_WORDS);
      for (int k = 6; k <= last; ++k) {
        const int32_t e = w[static_cast<std::size_t>(k - 1)];
        if (!element(e)) continue;
        int32_t& q = by_set[static_cast<std::size_t>(e - 1)];
        if (q == 0 || s->second < q) q = s->second;
      }
    }
  }

  // Location areas, in statement order: a later statement replaces an earlier one.
  for (int i = 1; i <= n; ++i) {
    const StepelRec& r = el[static_cast<std::size_t>(i - 1)];
    const int lar = rec_i(r, stepel::LAR);
    if (rec_i(r, stepel::ELS) > 0 || lar <= 0) continue;
    each_area_section(lar, "CRESH_IND", [&](int, const GsecRec& g) {
      const int ne = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
      for (int k = 0; k < ne; ++k) {
        const int32_t e = g.wi(GsecRec::ELEM_INT + k);
        if (element(e)) by_area[static_cast<std::size_t>(e - 1)] = i;
      }
    });
  }

  c.q.assign(static_cast<std::size_t>(nelm), 1);
  for (std::size_t e = 0; e < c.q.size(); ++e)
    c.q[e] = by_set[e] > 0 ? by_set[e] : by_area[e] > 0 ? by_area[e] : 1;
  c.made = true;
}

}  // namespace

void cresh_index_forget() { cresh_index() = {}; }

void CRESH_IND(int e, int& q) {
  if (stage_hook(&StageSolutionHooks::cresh_ind, e, q)) return;
  const std::size_t n = STEPEL_TAB().size();
  q = n == 0 ? 0 : 1;
  if (n <= 1) return;
  CreshIndex& c = cresh_index();
  if (!c.made) make_index(c);
  if (e >= 1 && static_cast<std::size_t>(e) <= c.q.size()) q = c.q[static_cast<std::size_t>(e - 1)];
}

}  // namespace ktr

// The non-linear road in-process: the NONLI settings, one or more design cases, the FOUND and
// EBEAR tables, the model set up as YQSOL_MAN sets it up (element table, load cases, equation
// system with the foundation), the combined load of a design case in LLOA, and the iteration
// or the load-factor search run with its listing caught. The scratch files of a model live
// within one run().
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/solver/combination.h"
#include "program/solver/contact.h"
#include "program/femodel/found_ebear.h"
#include "program/solver/foundation.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/solver/yqsol_nli.h"
#include "tests/program/solver/solver_fixture.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {

// Combination id of the terms (kind, number, factor, LDFAC set), in input order.
inline void bas_combination(int id, const std::vector<std::tuple<int, int, float, int>>& terms) {
  const int first = ktr::basco_terms().count() + 1;
  for (const auto& [kind, number, factor, ldfac] : terms) {
    ktr::BasTerm t = ktr::BasTerm::defaults();
    t.set_i(ktr::BasTerm::kId, id);
    t.set_i(ktr::BasTerm::kKind, kind);
    t.set_i(ktr::BasTerm::kNumber, number);
    t.set_f(ktr::BasTerm::kFactor, factor);
    t.set_i(ktr::BasTerm::kLdfac, ldfac);
    ktr::basco_terms().append(t);
  }
  ktr::BasRow& r = ktr::BAS_TAB().add_row(id);
  r.first = first;
  r.last = ktr::basco_terms().count();
}

class NonlinearTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    ktr::NONLI_NSR() = 5;
    ktr::NONLI_NDT() = 1.0e-5f;
    ktr::NONLI_WAC() = 0;
    ktr::NONLI_GLF().clear();
    ktr::FOUND_TAB().ini();
    ktr::EBEAR_TAB().ini();
    set_cases(1);
  }
  void TearDown() override {
    ktr::NONLI_NSR() = 0;
    ktr::NONLI_NDT() = 1.0e-5f;
    ktr::NONLI_GLF().clear();
    ktr::FOUND_TAB().ini();
    ktr::EBEAR_TAB().ini();
    ktr::DEPR_ARR().clear();
    ktr::design_counts() = ktr::DesignCounts{};
    SolverTest::TearDown();
  }
  // n design cases: DEPR_ARR entries with the selector 0 and no water-pressure set.
  static void set_cases(int n) {
    ktr::design_counts().ndc = n;
    ktr::DEPR_ARR().assign(static_cast<std::size_t>(n), ktr::DeprEntry::blank());
    for (ktr::DeprEntry& d : ktr::DEPR_ARR()) {
      d.set_int(156, 0);
      d.set_int(172, 0);
      d.set_int(144, -1);
    }
  }
  // One statement through the dispatch, as the read loop hands it over.
  static void statement(const std::string& line) {
    ktr::Items items;
    int count = 0;
    ktr::LINE_SPLIT(line, items, count);
    ktr::Word6 word(items(1).raw().substr(0, 6));
    ktr::UPCASE_KEY(6, word.span());
    ktr::DISPATCH(word, count, items, ktr::ITEM_LEN);
  }
  // Writes the model (load cases 1 .. nlc) and sets it up as the driver does; `extra` runs
  // after the model is written. The solver's state of an earlier model goes first.
  static void prepare(const testsupport::SolidModel& m, int nlc = 1, const std::function<void()>& extra = {}) {
    ktr::yqsol_reset();
    testsupport::set_load_cases(nlc);
    set_up_loads(m, extra);
    ktr::YQSOL_PRE();
  }
  // LLOA = the sum of factor times load column c; LDIS = 0.
  static void load(const std::vector<std::pair<int, double>>& columns) {
    ktr::EqSystem& q = ktr::EQ_SYS();
    std::fill(q.LLOA.begin(), q.LLOA.end(), 0.0);
    std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);
    for (const auto& [c, f] : columns) {
      const double* g = ktr::gloa_col(c);
      for (std::size_t r = 0; r < q.LLOA.size(); ++r) q.LLOA[r] += f * g[r];
    }
  }
  // Runs f with the listing caught (the scratch files live until it returns).
  static ktr_test::Captured run(const std::function<void()>& f) { return ktr_test::capture_listing(f); }
  // prepare(m), the load of column 1 and YQSOL_NLI of design case 1.
  static ktr_test::Captured nli(const testsupport::SolidModel& m) {
    return run([&] {
      prepare(m);
      load({{1, 1.0}});
      ktr::YQSOL_NLI(1, false);
    });
  }
  static double ldis(int k, int d) { return ktr::EQ_SYS().LDIS[static_cast<std::size_t>(3 * (k - 1) + d - 1)]; }
  // The lines of the listing that start with `head`.
  static std::vector<std::string> lines_with(const ktr_test::Captured& c, const std::string& head) {
    std::vector<std::string> out;
    for (const auto& l : c.lines)
      if (l.rfind(head, 0) == 0) out.push_back(l);
    return out;
  }
};

// Supports (x, y, z fixed) at every node of the model with coordinate v along axis.
inline void support_plane(testsupport::SolidModel& m, int axis, double v) {
  for (int k : m.nodes_at(axis, v)) m.supports.push_back({k, 1, 1, 1});
}

// Uniform pressure p (load case lc) on the face of every element whose face lies in the plane
// coordinate v of axis `axis`; code the face code of that face.
inline void pressure_on(testsupport::SolidModel& m, int lc, int axis, double v, int code, double p) {
  for (std::size_t e = 0; e < m.elements.size(); ++e) {
    int on = 0;
    for (int n : m.elements[e].nodes)
      if (std::abs(m.nodes[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(axis)] - v) < 1e-9) ++on;
    if (on == 8) m.face_loads.push_back({lc, static_cast<int>(e) + 1, code, p});
  }
}

}  // namespace solver_test

// The stage-solution tests' fixture: the stage loop's fixture with the real stage solutions
// (only the factors of a BAS combination, which the combination evaluation of the solver's
// second part gives, are set from a table of the test), a cube of 20-node hexahedra on
// rollers, and face pressures.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/femodel/solver_arrays.h"
#include "stage_fixture.h"
#include "program/solver/gload.h"

namespace stage_test {

class SolveTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    hooks = {};
    hooks.lcfac = [this](int b, int& nb) {
      nb = 0;
      ktr::SolverArrays& ar = ktr::YQ_ARRAYS();
      ar.FLAG.assign(16, 0);
      ar.RFAC.assign(16, 0.0f);
      ar.IFAC.assign(16, 0.0f);
      for (const auto& [lc, f] : bas[b]) {
        ar.FLAG[static_cast<std::size_t>(lc - 1)] = 1;
        ar.RFAC[static_cast<std::size_t>(lc - 1)] = f;
      }
    };
    hooks.respo = [](int, int, const float*, int& status, float* res) {
      status = 0;
      std::fill(res, res + 8, 0.0f);
    };
    ktr::NONLI_NSR() = 0;
    ktr::NONLI_NDT() = 1.0e-5f;
  }
  void TearDown() override {
    ktr::NONLI_NSR() = 0;
    ktr::NONLI_NDT() = 1.0e-5f;
    StageTest::TearDown();
  }

  // n x n x n hexahedra filling the unit cube, on rollers at x = 0, y = 0 and z = 0, E 1.0E5,
  // nu 0.25, no weight; external node numbers 100 + k. No design sections.
  testsupport::SolidModel cube(int n) {
    testsupport::SolidModel m = testsupport::brick_mesh(n, n, n, 1.0, 1.0, 1.0);
    m.materials = {{1.0e5f, 0.25f, 0.0f, 0.0f, 1.0e-5f}};
    for (std::size_t k = 0; k < m.nodes.size(); ++k) {
      m.external.push_back(100 + static_cast<int>(k) + 1);
      const auto& x = m.nodes[k];
      const int cx = x[0] == 0.0, cy = x[1] == 0.0, cz = x[2] == 0.0;
      if (cx + cy + cz > 0) m.supports.push_back({static_cast<int>(k) + 1, cx, cy, cz});
    }
    return m;
  }
  // The model without design sections through its elements.
  void install_plain(const testsupport::SolidModel& m) {
    shape_sections = [](FakeSections& s) {
      for (ktr::GsecRec& g : s.recs) g.set_wi(ktr::GsecRec::KIND, 0);
    };
    install(m);
    for (int e = 1; e <= ktr::YQ_MODEL().NELM; ++e)
      for (int w : {2, 3, 9}) ktr::nl_elm(w, e) = 0;
  }
  // A pressure p of load case lc on face `code` (1: the top face) of each element.
  void face_pressure(int lc, double p, const std::vector<int>& elements, int code = 1) {
    ktr::YqModel& ym = ktr::YQ_MODEL();
    for (int e : elements) {
      ktr::BeuslRec r;
      r.set_i(1, lc);
      r.set_i(2, 1);
      r.set_i(4, e);
      r.set_i(6, code);
      for (int j = 1; j <= 8; ++j) r.set_d(j, p);
      ASSERT_EQ(plat::unit_write_rec(ktr::NLI_BEUSL, ++ym.n_beusl, r.b.data(), ktr::BeuslRec::BYTES), 0);
    }
  }
  // The hexahedra whose top face lies at z = 1 (a prism has no 17th node).
  std::vector<int> top_elements(const testsupport::SolidModel& m) {
    std::vector<int> t;
    for (std::size_t e = 0; e < m.elements.size(); ++e)
      if (m.elements[e].nodes[16] >= 1 && m.nodes[static_cast<std::size_t>(m.elements[e].nodes[16] - 1)][2] == 1.0) t.push_back(static_cast<int>(e) + 1);
    return t;
  }
  // The first-run table of the 2 x 2 x 2 cube under a top pressure of 100 kPa, by hand: the
  // consistent pressure loads (-p A / 3 at a mid-side node of two faces), the reactions of the
  // rollers, the first node of largest displacement per direction (ux = nu p x / E, uz = -p z /
  // E), its coordinates and its displacement.
  static std::vector<std::string> pressed_cube_table() {
    return {"     directions:                       X         Y         Z        MX        MY        MZ",
            "     sum node loads   (KN)             0         0      -100       -50        50         0",
            "     sum node reaction forces          0         0       100        50       -50         0",
            "     max node loads   (KN)         0.000     0.000   -16.667",
            "     inter./exter. node Nos.           5        17        61       105       117       161",
            "     node coordinates, node        1.000     0.000     0.000         5",
            "     node coordinates, node        0.000     1.000     0.000        17",
            "     node coordinates, node        0.000     0.000     1.000        61",
            "     max node displ.  (mm)         0.250     0.250    -1.000"};
  }
  // The lines of the lists, one after the other.
  static std::vector<std::string> joined_lines(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  // Runs f with the real stage solutions even where a test installed hooks.
  template <class F>
  void real(F&& f) {
    ktr::StageSolutionHooks plain;
    plain.lcfac = hooks.lcfac;
    plain.respo = hooks.respo;
    ktr::set_stage_solution_hooks(&plain);
    f();
    ktr::set_stage_solution_hooks(&hooks);
  }

  // Load cases and factors of each BAS combination.
  std::map<int, std::vector<std::pair<int, float>>> bas;
};

}  // namespace stage_test

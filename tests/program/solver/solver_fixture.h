// A work folder, the solver's state reset, and the linear road run the way YQSOL_MAN runs it.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "program/solver/nl_elm_cre.h"
#include "program/feresults/lores.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/solver/element_kernels.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/solver/gload.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "program/run/run_fixture.h"
#include "support/solid_model.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {

class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ktr::yqsol_reset();
    ktr::dec_counters() = ktr::DecCounters{};
  }
  void TearDown() override {
    ktr::yqsol_reset();
    ktr::LCOL().clear();
    ktr::LCNO().clear();
    ktr::NLC() = 0;
    ktr::lores_replace(nullptr, 0, 0);
  }
  // Writes the model and sets up the equation system (no loads).
  static void set_up_system(const testsupport::SolidModel& m) {
    testsupport::write_solid_model(m);
    ktr::ELTAB_INI();
    ktr::NL_ELM_CRE();
    ktr::yqsol_solution_arrays();
    ktr::YQSOL_PRE();
  }
  // Writes the model and runs ELTAB_INI, NL_ELM_CRE, the solution arrays, GLOAD_DEC,
  // YQSOL_PRE and YQSOL_LIN (run_linear: catching the listing).
  // `extra` writes further records after the model (element temperatures, face loads).
  static void linear_road(const testsupport::SolidModel& m, const std::function<void()>& extra = {}) {
    set_up_loads(m, extra);
    ktr::YQSOL_PRE();
    ktr::YQSOL_LIN();
  }
  // Writes the model and runs ELTAB_INI, NL_ELM_CRE, the solution arrays and GLOAD_DEC.
  static void set_up_loads(const testsupport::SolidModel& m, const std::function<void()>& extra = {}) {
    testsupport::write_solid_model(m);
    if (extra) extra();
    ktr::ELTAB_INI();
    ktr::NL_ELM_CRE();
    ktr::yqsol_solution_arrays();
    ktr::GLOAD_DEC();
  }
  ktr_test::Captured run_linear(const testsupport::SolidModel& m, const std::function<void()>& extra = {}) {
    return ktr_test::capture_listing([&] { linear_road(m, extra); });
  }
  // Displacement of node k, direction d (1..3), load column c.
 public:
  static double u(int k, int d, int c = 1) { return ktr::gdis_col(c)[3 * (k - 1) + d - 1]; }

  ktr_test::WorkDir dir_;
};

// A cantilever along x: nx x ny x nz elements over 10 x 1 x 1, root fixed, total load pz
// spread equally over the tip nodes (load case 1).
inline testsupport::SolidModel cantilever(int nx, int ny, int nz, double pz = -100.0) {
  testsupport::SolidModel m = testsupport::brick_mesh(nx, ny, nz, 10.0, 1.0, 1.0);
  for (int k : m.nodes_at(0, 0.0)) m.supports.push_back({k, 1, 1, 1});
  const std::vector<int> tip = m.nodes_at(0, 10.0);
  for (int k : tip) m.node_loads.push_back({1, k, 0, {0.0, 0.0, pz / static_cast<double>(tip.size())}, {0, 0, 0}});
  return m;
}

}  // namespace solver_test

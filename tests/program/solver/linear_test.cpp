#include <cmath>

#include "tests/program/solver/solver_fixture.h"

namespace solver_test {
namespace {

TEST_F(SolverTest, CantileverProbe) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  testsupport::set_load_cases(1);
  ktr_test::Captured c = run_linear(m);
  for (auto& l : c.lines) printf("%s\n", l.c_str());
  double s = 0;
  auto tip = m.nodes_at(0, 10.0);
  for (int k : tip) s += u(k, 3);
  printf("tip %.6f\n", s / tip.size());
}

}  // namespace
}  // namespace solver_test

// The driver's roads from the model's T-file: the return without design cases, the restart
// stop of a non-linear run, the linear road to its end and the LDFAC check of the non-linear
// road.
#include "program/common/nonli_data.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/design_cases.h"
#include "support/solid_tfile.h"
#include "tests/program/solver/nonlinear_fixture.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

class DriverTest : public SolverTest {
 protected:
  void TearDown() override {
    ktr::decas_table().ini();
    ktr::restart_run() = false;
    ktr::NONLI_NSR() = 0;
    SolverTest::TearDown();
  }
  // The model as the run's T-file, which YQSOL_MAN reads first.
  ktr_test::Captured run_driver(const testsupport::SolidModel& m) {
    return ktr_test::capture_listing([&] {
      testsupport::write_solid_tfile(m, "T1.FEM");
      ktr::YQSOL_MAN();
    });
  }
};

TEST_F(DriverTest, WithoutDesignCasesReturnsAfterTheModelAndTheNodeTable) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  m.external.resize(m.nodes.size());
  for (std::size_t k = 0; k < m.nodes.size(); ++k) m.external[k] = 1000 + 2 * static_cast<int>(k);
  testsupport::set_load_cases(1);
  const ktr_test::Captured c = run_driver(m);
  EXPECT_EQ(c.status, -1);
  // Only the T-file reader's summary is printed.
  ASSERT_FALSE(c.lines.empty());
  EXPECT_EQ(c.lines[1], "DArevazo output:") << ktr_test::joined(c.lines);
  EXPECT_EQ(c.lines.size(), 9u) << ktr_test::joined(c.lines);
  const auto& ix = ktr::YQ_ARRAYS().IXNOD;
  ASSERT_EQ(ix.size(), static_cast<std::size_t>(1000 + 2 * (m.nodes.size() - 1)));
  EXPECT_EQ(ix[999], 1);
  EXPECT_EQ(ix[1000], 0);
  EXPECT_EQ(ix[1001], 2);
  EXPECT_EQ(ktr::YQ_NODE_TAB().int_of_ext[1001], 2);
  EXPECT_EQ(ktr::YQ_NELEM(), 80);
  EXPECT_EQ(ktr::nl_elm(1, 1), 3);
}

TEST_F(DriverTest, RestartOfANonLinearRunStops) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  testsupport::set_load_cases(1);
  ktr::decas_table().append();
  ktr::restart_run() = true;
  ktr::NONLI_NSR() = 3;
  const ktr_test::Captured c = run_driver(m);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"", " ***ERROR : Restart analysis is only supported for linear analyses NSR=0 in current release"}));
}

TEST_F(DriverTest, LinearRoadRunsToTheEnd) {
  testsupport::SolidModel m = cantilever(20, 2, 2);
  testsupport::set_load_cases(1);
  ktr::decas_table().append();
  const ktr_test::Captured c = run_driver(m);
  EXPECT_TRUE(in_order(c.lines, {" Start ZOZOZU_PRE", "", " Start linear ZOZOZU FEA", " FEM-analysis finished",
                                 " Linear analysis: Load resultants", " Linear analysis: Reaction resultants",
                                 " Linear analysis: sum Load resultants and Reaction resultants", "",
                                 " End   linear ZOZOZU FEA"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

// The non-linear road first looks for LDFAC terms in every BAS combination of a DECAS
// statement, through its ranges and nested combinations: BAS=1-9-2 checks 1, 3, 5, 7 and 9,
// not the even ones, and finds the term in the combination nested in 9.
TEST_F(DriverTest, NonLinearRoadRefusesLdfacTerms) {
  ktr::BAS_TAB().clear();
  ktr::basco_terms().ini();
  for (int b = 1; b <= 8; ++b) bas_combination(b, {{ktr::KIND_OLC, 1, 1.0f, b % 2 == 0 ? 1 : 0}});
  bas_combination(9, {{ktr::KIND_BAS, 1234567, 1.0f, 0}});
  bas_combination(1234567, {{ktr::KIND_OLC, 1, 1.0f, 3}});
  testsupport::SolidModel m = cantilever(20, 2, 2);
  testsupport::set_load_cases(1);
  ktr::DecasRec d = ktr::DecasRec::defaults();
  d.set_i(ktr::DecasRec::kKind, 4);
  d.set_i(ktr::DecasRec::kNTrip, 1);
  d.set_i(ktr::DecasRec::kTriplets, 1);
  d.set_i(ktr::DecasRec::kTriplets + 1, 9);
  d.set_i(ktr::DecasRec::kTriplets + 2, 2);
  ktr::DECAS_STO(d);
  ktr::NONLI_NSR() = 3;
  ktr_test::Captured c = run_driver(m);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"", " ***ERROR : LDFAC defined for BAS123456 referenced in a DECAS statement",
                                 "            LDFAC-statements can not be used with non-linear analysis"}))
      << ktr_test::joined(c.lines);
  // Without LDFAC terms (1-7-2) the road goes on to the NONLI print.
  ktr::decas_table().ini();
  d.set_i(ktr::DecasRec::kTriplets + 1, 7);
  ktr::DECAS_STO(d);
  c = run_driver(m);
  ktr::BAS_TAB().clear();
  ktr::basco_terms().ini();
  EXPECT_TRUE(in_order(c.lines, {" Non-linear FEM-analysis data :", "    FEA program            :"})) << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace solver_test

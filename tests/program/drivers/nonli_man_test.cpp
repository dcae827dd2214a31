// NONLI_CHE: the thermal and water-pressure load cases of the NONLI statement against the
// design cases.
#include "program/drivers/nonli_man.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/decas.h"
#include "program/projectfiles/dec_files.h"
#include "tests/program/analysis/analysis_fixture.h"

namespace ana_test {
namespace {

using namespace ktr;

// Fixture for NONLI_CHE on a model with two load cases. That count sets the legal range 1-2 which
// the tests below rely on: TAC=2 is accepted, TAC=3 and WAC=9 are not. The design cases do not
// come from DECAS statements; each test puts them straight into the tables with add_case.
class NonliChe : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    fe_test::reset_fe();
    // Two OLC load cases.
    std::vector<fe_test::SupModel> sups(1);
    sups[0].cases = fe_test::real_cases(2);
    fe_test::write_model(dir.path() + "/model.KLN", sups);
    // A status of -1 means the run came back without a stop; the error tests expect 1. LOADC_CRE
    // has to follow the RFILE statement, because it makes the OLC load cases from the results that
    // statement opened.
    ASSERT_EQ(lines({"RFILE FNM=model.KLN"}).status, -1);
    ASSERT_EQ(run([] { LOADC_CRE("test"); }).status, -1);
    ASSERT_EQ(olc_counters().olcs, 2);
  }
  void TearDown() override {
    clear_cases();
    fe_test::reset_fe();
    AnalysisTest::TearDown();
  }
  // A design case with these thermal-load (DTL=, in its DECAS record) and water-pressure
  // references, and the FSFAC set of its directory entry.
  static void add_case(int thermal, int water, int fsfac = 0) {
    // One design case is spread over three tables that must grow together: the directory entry,
    // the DECAS record and the link between them. The entry is zeroed first, so that only the two
    // values set here can differ from 0.
    DeprEntry e;
    e.w.fill(0);
    e.set_int(160, fsfac);
    e.set_int(172, water);
    DEPR_ARR().push_back(e);
    DecasRec r = DecasRec::defaults();
    r.set_i(DecasRec::kTemperature, thermal);
    DECAS_STO(r);
    // The count after DECAS_STO is the 1-based number of the record just stored, so entry k of
    // DEPR_DECAS leads to the record of entry k of DEPR_ARR.
    DEPR_DECAS().push_back(decas_table().count());
  }
  // All three tables are emptied together; a record left behind would shift the numbers that
  // add_case takes from the count.
  static void clear_cases() {
    DEPR_ARR().clear();
    DEPR_DECAS().clear();
    decas_table().ini();
  }
};

TEST_F(NonliChe, LoadCasesOfTheAnalysis) {
  struct Case {
    std::string nonli;
    std::vector<std::pair<int, int>> refs;
    int tac, wac;
    std::vector<std::string> printed;
  };
  // Rows 1 and 2 have no reference to a profile or water pressure: TAC stays 2, but WAC ends at 0
  // although the statement gave 2. In row 3 LCO= overrides both numbers, so 7 and 5, outside 1-2,
  // become 1 without a stop. In row 4 one design case carries both loads and each keeps its own
  // load case.
  const std::vector<Case> table = {
      {"NONLI FEA=QUO NSR=1 TAC=2 WAC=2", {}, 2, 0, {}},
      {"NONLI FEA=QUO NSR=1 TAC=2 WAC=2", {{0, 0}}, 2, 0, {}},
      {"NONLI FEA=QUO NSR=1 LCO= TAC=7 WAC=5", {{0, 0}, {3, 0}, {0, 4}}, 1, 1,
       {"", " The results of TEMPL thermal loads", " will be stored as analysis loadcase No.   1", "",
        "    The results of water pressure in cracks defined by WPARE statement(s)",
        "    will be stored as analysis loadcase No.   1"}},
      {"NONLI FEA=QUO NSR=1 TAC=2 WAC=1", {{1, 1}}, 2, 1, {" will be stored as analysis loadcase No.   2"}},
  };
  for (const Case& k : table) {
    // Without the INI the LCO= of row 3 would still hold in row 4, which expects 2 and 1.
    statement("NONLI INI");
    statement(k.nonli);
    clear_cases();
    for (const auto& [t, w] : k.refs) add_case(t, w);
    auto c = run([] { NONLI_CHE(); });
    ASSERT_EQ(c.status, -1) << k.nonli << ktr_test::joined(c.lines);
    EXPECT_EQ(nonli_settings().tac, k.tac) << k.nonli;
    EXPECT_EQ(nonli_settings().wac, k.wac) << k.nonli;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.printed)) << k.nonli << ktr_test::joined(c.lines);
  }
}

// The thermal loads are the design cases' DTL= profiles, read from their DECAS records; the
// FSFAC set that the directory entry holds (byte 160) is no thermal load.
TEST_F(NonliChe, AnFsfacSetIsNoThermalLoad) {
  statement("NONLI INI");
  statement("NONLI FEA=QUO NSR=1");
  clear_cases();
  add_case(0, 0, 7);
  auto c = run([] { NONLI_CHE(); });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  clear_cases();
  // The FSFAC case comes first again and the thermal one second, so the stop shows that the check
  // looks beyond the first design case.
  add_case(0, 0, 7);
  add_case(3, 0);
  c = run([] { NONLI_CHE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***Error : thermal loads (TEMPL) are defined in some DECAS statement(s)"}))
      << ktr_test::joined(c.lines);
}

TEST_F(NonliChe, StopsWithoutAnAnalysisLoadCaseOrOutOfRange) {
  struct Case {
    std::string nonli;
    std::pair<int, int> ref;
    std::vector<std::string> want;
  };
  // For each kind of load, one row leaves the load case out and one gives a number above 2.
  const std::vector<Case> table = {
      {"NONLI FEA=QUO NSR=1", {1, 0},
       {"***Error : thermal loads (TEMPL) are defined in some DECAS statement(s)",
        "           but no analysis loadcase is assigned in the NONLI statement", "           please give NONLI .... TAC=alc"}},
      {"NONLI FEA=QUO NSR=1 TAC=3", {1, 0},
       {"           but the assigned analysis loadcase No. in the NONLI TAC=   3", "           is out of range, legal range is 1-   2"}},
      {"NONLI FEA=QUO NSR=1", {0, 1},
       {"***Error : water pressure in cracks loads (WPARE) are defined in some DECAS statement(s)",
        "           please give NONLI .... WAC=alc"}},
      {"NONLI FEA=QUO NSR=1 WAC=9", {0, 1},
       {"***Error : water pressure in cracks (WPARE) are defined in some DECAS statement(s)",
        "           but the assigned analysis loadcase No. in the NONLI WAC=   9"}},
  };
  for (const Case& k : table) {
    statement("NONLI INI");
    statement(k.nonli);
    clear_cases();
    add_case(k.ref.first, k.ref.second);
    auto c = run([] { NONLI_CHE(); });
    EXPECT_EQ(c.status, 1) << k.nonli;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.want)) << k.nonli << ktr_test::joined(c.lines);
  }
}

}  // namespace
}  // namespace ana_test

namespace ana_test {
namespace {

class NonliMan : public AnalysisTest {};

// A T-file that went between the RFILE statement and the analysis.
TEST_F(NonliMan, ATfileThatDoesNotOpenStops) {
  statement("NONLI FEA=VAV");
  // The name is set directly, since no file exists for an RFILE statement to read; the run stops
  // at the open, so this fixture needs no model.
  ktr::rfile_data().tfile = "gone.FEM";
  auto c = run([] { ktr::NONLI_MAN(); });
  EXPECT_EQ(c.status, 1);
  // The lines are written list-directed: each begins with a blank.
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR when opening T-file : gone.FEM",
                                           "    Fortran OPEN status       :          103",
                                           "    please contact program responsible if necessary"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ana_test

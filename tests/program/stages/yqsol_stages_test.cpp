// The construction stages end to end inside the process, through the in-house solver's
// driver YQSOL_MAN: the model as the run's T-file, the stage statements, then YQSOL_MAN. (The
// face loads of a stage come from BAS combinations of the model's load cases, which an input
// file names only with the load cases of FE results; here the test gives the combination
// factors. The tests/e2e cases stage_cube_* run ktr on input files with gravity.) A
// cube on rollers takes a permanent top pressure (S), a short-term load (L), a BC-file that
// moves its support from the bottom to the top (S) and a creep interval (C); and the stops of
// a BC-file that is no BC-file and of a system that cannot be solved.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/feresults/rfile.h"
#include "program/solver/yqsol.h"
#include "support/solid_tfile.h"
#include "solve_fixture.h"
#include "program/drivers/yqsol_man.h"

using namespace ktr;

namespace {

class YqsolStagesTest : public stage_test::SolveTest {
 protected:
  // The cube without design sections, its loads as two load cases of BAS 1 and 2.
  void pressed_cube(testsupport::SolidModel cube_model) {
    m = std::move(cube_model);
    shape_sections = [](stage_test::FakeSections& s) { s.recs.clear(); };
    install(m);
    // The run's T-file: the model and the top pressures of load cases 1 and 2 (face code 1).
    std::string t = testsupport::solid_tfile_text(m);
    t.erase(t.rfind("IEND"));
    for (int lc = 1; lc <= 2; ++lc)
      for (int e : top_elements(m)) {
        const double p = 100.0 / lc;
        t += testsupport::tfile_cards("BEUSLO", {static_cast<double>(lc), 1, 0, 0, static_cast<double>(e), 0, 0, 1, p, p, p, p,
                                                 p, p, p, p});
      }
    t += testsupport::tfile_cards("IEND", {0, 0, 0, 0});
    std::ofstream("T1.FEM") << t;
    rfile_data().tfile = "T1.FEM";
    bas[1] = {{1, 1.0f}};
    bas[2] = {{2, 1.0f}};
    testsupport::set_load_cases(2);
  }
  ktr_test::Captured solve(const std::vector<std::string>& lines) {
    return run([&] {
      for (const std::string& l : lines) stage_test::statement(l);
      YQSOL_MAN();
    });
  }
  void release_file(const std::string& name) {
    auto e16 = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%16.8E", v);
      return std::string(b);
    };
    std::ofstream out(name);
    for (std::size_t k = 0; k < m.nodes.size(); ++k) {
      const auto& x = m.nodes[k];
      if (x[2] != 0.0 && x[2] != 1.0) continue;
      out << "BNBCD   " << e16(static_cast<double>(k + 1)) << e16(3) << e16(x[0] == 0.0) << e16(x[1] == 0.0) << "\n";
      out << "        " << e16(x[2] == 1.0) << e16(0) << e16(0) << e16(0) << "\n";
    }
  }
  // No STEP file took the place of an old one and no work file is left.
  void no_files_left() {
    for (const auto& f : std::filesystem::directory_iterator(".")) {
      const std::string name = f.path().filename().string();
      EXPECT_FALSE(name.size() > 5 && name.substr(name.size() - 5) == ".STEP") << name;
      EXPECT_EQ(name.find(".NLI"), std::string::npos) << name;
      EXPECT_EQ(name.find("SCRATCH"), std::string::npos) << name;
    }
  }
  testsupport::SolidModel m;
};

TEST_F(YqsolStagesTest, FourStagesOfACube) {
  pressed_cube(cube(2));
  release_file("release.bc");
  auto c = solve({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S DAY=0 STORE=1,2 TXT=cast", "STEPCS CS=2 TYPE=L DAY=0 STORE=1,2",
                  "STEPCS CS=3 TYPE=S DAY=0 STORE=1,2", "STEPCS CS=4 TYPE=C DAY=30 STORE=1,2", "STEPEL CS=1 ELS=0",
                  "STEPEL CS=3 BCFILE=release.bc", "STEPCO CS=1 IDA=1 IDD=2 BAS=1", "STEPCO CS=2 IDA=1 IDD=2 BAS=2 LF=2"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string dashes = " " + std::string(70, '-');
  EXPECT_TRUE(listed(c, joined_lines({{" Start stepwise construction analysis YQSTP FEA", dashes, " Enter construction stage: 1 Name: cast",
                         "   FEM analysis, structural event (TYP=S)", "   Apply at time level T=0 days", "", "     run No.   1"},
                         pressed_cube_table(), {
                         // the short-term load: 2 x 50 kPa on the cube as stage 1 left it
                         dashes, " Enter construction stage: 2 Name:",
                         "   FEM analysis, Short term loading/Load without creep, then unloading (TYP=L)",
                         "   Apply at time level T=0 days", "", "", "     run No.   1",
                         "     directions:                       X         Y         Z        MX        MY        MZ",
                         "     sum node loads   (KN)             0         0      -100       -50        50         0",
                         "     sum node reaction forces          0         0       100        50       -50         0"}})))
      << ktr_test::joined(c.lines);
  // the support moved to the top: the bottom's forces are the load
  EXPECT_TRUE(listed(c, {dashes, " Enter construction stage: 3 Name:", "  BC-file data added to Boundary Conditions:  release.bc",
                         "", "     run No.   1",
                         "     sum node loads   (KN)             0         0      -100       -50        50         0",
                         "     sum node reaction forces          0         0       100        50       -50         0",
                         "     inter./exter. node Nos.           5        17         1       105       117       101",
                         "     max node displ.  (mm)        -0.250    -0.250    -1.000",
                         // the creep stage: no element has creep data (no design sections)
                         dashes, " Enter construction stage: 4 Name:", "   FEM analysis, effect of creep and shrinkage (TYPE=C)",
                         "   Time interval from t=0 to t=30 days", "", "", " " + std::string(89, '*'), "",
                         " ***WARNING*** No creep or shrinkage effects determined in Construction Stage:    4", "",
                         "     run:   1", "", " Finished stepwise construction analysis YQSTP FEA",
                         " No continued load cases are specified on final structure.", " (No DECAS statements).",
                         " Exit YQ-Solver"}))
      << ktr_test::joined(c.lines);
  // The permanent state after the last stage: the cube stress-free, down by p / E.
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    EXPECT_NEAR(SDIS()[3 * k], 0.0, 1e-9);
    EXPECT_NEAR(SDIS()[3 * k + 2], -1.0e-3, 1e-9);
  }
}

TEST_F(YqsolStagesTest, StopsOfTheStages) {
  // A BC-file whose first record is no support record: the run ends, non-zero, and no STEP
  // file of the run replaces one of an earlier run.
  pressed_cube(cube(2));
  std::ofstream("wrong.bc") << "SUPPORT 1\n";
  auto c = solve({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=S", "STEPEL CS=1 ELS=0",
                  "STEPEL CS=2 BCFILE=wrong.bc", "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"", " ***ERROR found when reading BC-file wrong.bc", "   identifier field not equal BNBCD SUPPORT",
                         "   please check the file or contact program responsible", "",
                         " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
  no_files_left();
}

TEST_F(YqsolStagesTest, SystemThatCannotBeSolved) {
  testsupport::SolidModel free = cube(2);
  free.supports.clear();
  pressed_cube(free);
  auto c = solve({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"", " FEM-analysis failed, subr. YQSTP_PoT", "", " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
  no_files_left();
}

}  // namespace

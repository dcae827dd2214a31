// QUOND_EXE with the external solver's stand-in: the start without a shell, the R-file name
// and the old results, and the stops Q1 to Q5.
#include <filesystem>

#include "program/drivers/nonli_man.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "tests/program/analysis/analysis_fixture.h"

#ifndef KESTRUN_QUONDA_STANDIN
#define KESTRUN_QUONDA_STANDIN "quonda_standin"
#endif

namespace ana_test {
namespace {

using namespace ktr;

class QuondExe : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    std::filesystem::copy_file(KESTRUN_QUONDA_STANDIN, dir.path() + "/my solver");
    // One 8-node shell and a load of -4 in z at node 1.
    std::string t = cards("IDENT", {1, 1, 0, 0});
    const double xy[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 0.5}, {2, 1}, {1, 1}, {0, 1}, {0, 0.5}};
    for (int n = 1; n <= 8; ++n) t += cards("GNODE", {100.0 + n, static_cast<double>(n), 6, 0});
    for (int n = 1; n <= 8; ++n) t += cards("GCOORD", {static_cast<double>(n), xy[n - 1][0], xy[n - 1][1], 0});
    t += cards("GELMNT1", {11, 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    t += cards("GELREF1", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    dir.write("T1.FEM", t + cards("BNLOAD", {1, 0, 0, 0, 1, 3, 0, 0, -4, 0, 0, 0}) + iend());
    rfile_data().tfile = "T1.FEM";
  }
  ktr_test::Captured solve(const std::string& quonda_inp, const std::string& spa = "SPA=\"my solver\"") {
    dir.write("QUONDA.INP", "TFILE T1.FEM\n" + quonda_inp);
    statement("NONLI FEA=QUO " + spa);
    return run([] { QUOND_EXE(); });
  }
  std::string log() const { return dir.read("QUONDA.LIS"); }
};

TEST_F(QuondExe, TheSolverRunsAndItsResultFileIsDerived) {
  auto c = solve("");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << log();
  EXPECT_TRUE(dir.exists("R1.KLN"));
  EXPECT_EQ(rfile_data().kln_name.view(), "R1.KLN");
  EXPECT_EQ(rfile_data().kln_base.view(), "R1");
  // argv is the path without its quotes and nothing more; the work folder; no input.
  const std::string l = log();
  EXPECT_NE(l.find(" argc 1\n argv[0] my solver\n working folder " + dir.path() + "\n"), std::string::npos) << l;
  EXPECT_NE(l.find(" standard input the null device\n descriptors open beyond the standard streams: 0\n"),
            std::string::npos)
      << l;
  EXPECT_NE(l.find(" load case 1 displacement 0 0 -4 0 0 0"), std::string::npos) << l;
  // The next run deletes the file of the run before: a solver that writes none is caught.
  c = solve("MODE no-rfile\n");
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***Error : KLN file does not exist : R1.KLN"})) << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("R1.KLN"));
}

TEST_F(QuondExe, AGivenResultNameIsKeptAndAStaleFileGoesBeforeTheStart) {
  rfile_data().kln_name = "OUT.KLN";
  dir.write("OUT.KLN", "stale");
  auto c = solve("RFILE OUT.KLN\nMODE exit 3\n");
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***Error found when trying to execute QUONDA", "   look in QUONDA.LIS to see why",
                                           "   found in subr. QUOND_EXE", "   the program ended with exit status 3"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("OUT.KLN"));
  EXPECT_EQ(rfile_data().kln_name.view(), "OUT.KLN");
}

TEST_F(QuondExe, AKilledSolverAndAMissingOne) {
  auto c = solve("MODE signal 9\n");
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***Error found when trying to execute QUONDA", "   the program was ended by signal 9"}))
      << ktr_test::joined(c.lines);
  // A missing program stops before the old results are touched.
  dir.write("R1.KLN", "old");
  std::filesystem::remove(dir.path() + "/my solver");
  c = run([] { QUOND_EXE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***Error : could not find QUONDA exe-file :", "my solver",
                                           "   please use/check the NONLI SPA= statement"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(dir.read("R1.KLN"), "old");
}

// The R-file is read by the result readers: the displacement is the load over the mean C11
// of the MORSSEL decks (two decks of 18 cards, layer C11 in fields 9, 30 and 51).
TEST_F(QuondExe, TheResultFileIsReadBackWithTheDisplacementOfTheStiffnessRule) {
  std::string t = dir.read("T1.FEM");
  t.erase(t.rfind("IEND"));
  for (double c11 : {1.0, 3.0}) {
    std::vector<double> deck(72, 0.0);
    for (int f : {9, 30, 51}) deck[static_cast<std::size_t>(f - 1)] = c11;
    t += cards("MORSSEL", deck);
  }
  dir.write("T1.FEM", t + iend());
  auto c = solve("");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << log();
  c = lines({"RFILE FNM=R1.KLN"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int ndof = 0;
  std::array<float, 12> v{};
  c = run([&] { NODDIS(1001, 1, 1, 1, ndof, v); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ndof, 6);
  EXPECT_FLOAT_EQ(v[2], -2.0f);
  RFILE_CLO();
}

TEST_F(QuondExe, TheNameRulesWorkOnTheFilePart) {
  std::filesystem::create_directory(dir.path() + "/t.d");
  rfile_data().tfile = "t.d/T12.FEM";
  dir.write("t.d/T12.FEM", dir.read("T1.FEM"));
  dir.write("QUONDA.INP", "TFILE t.d/T12.FEM\n");
  statement("NONLI FEA=QUO SPA=\"my solver\"");
  auto c = run([] { QUOND_EXE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines) << log();
  EXPECT_EQ(rfile_data().kln_name.view(), "t.d/R12.KLN");
  EXPECT_EQ(rfile_data().kln_base.view(), "t.d/R12");
  EXPECT_TRUE(dir.exists("t.d/R12.KLN"));
  EXPECT_EQ(with_first_letter("L", 'T'), "T");
  EXPECT_EQ(with_first_letter("dir/", 'T'), "dir/");
}

}  // namespace
}  // namespace ana_test

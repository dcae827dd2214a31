// NONLI: the settings its items give, its stops, its help and its print.
#include "program/loadcases/depar.h"
#include "tests/program/analysis/analysis_fixture.h"

namespace ana_test {
namespace {

using ktr::nonli_settings;

class Nonli : public AnalysisTest {};

TEST_F(Nonli, ItemsSetTheSettings) {
  dir.write("solver.exe", "");
  auto c = lines({"NONLI FEA=QUO LCO=NO IDK= NSR=2 TAC=2 WAC=3 NDT=0,001 SSF=0.5 TYP=ANY GLF=1.2/1.4 SPA=\"solver.exe\"",
                  "NONLI NSR=5"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const ktr::NonliSettings& s = nonli_settings();
  EXPECT_EQ(ktr::NONLI_PROGRAM().raw(), "QUONDA  ");
  EXPECT_TRUE(ktr::nonli_external_solver());
  EXPECT_EQ(s.lco, -1);
  EXPECT_EQ(s.idk, -1);
  EXPECT_EQ(ktr::NONLI_NSR(), 5);   // the second statement changes only NSR
  EXPECT_EQ(s.tac, 2);
  EXPECT_EQ(s.wac, 3);
  EXPECT_FLOAT_EQ(s.ndt, 0.001f);
  EXPECT_FLOAT_EQ(s.ssf, 0.5f);
  EXPECT_EQ(ktr::NONLI_GLF_COUNT(), 2);
  EXPECT_EQ(s.glf, (std::vector<float>{1.2f, 1.4f}));
  // The path keeps its quotes; the last four places of the field are blank.
  EXPECT_EQ(s.solver_path.view(), "\"solver.exe\"");
  // An empty NSR= is 0.
  c = lines({"NONLI WAC=0 NSR="});
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::NONLI_NSR(), 0);
}

TEST_F(Nonli, TwelveGlfFactorsKeepTenAndIniResetsAll) {
  auto c = lines({"NONLI FEA=VAV NSR=4 GLF=1,2,3,4,5,6,7,8,9,10,11,12"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(ktr::NONLI_GLF().size(), 10u);
  EXPECT_FLOAT_EQ(ktr::NONLI_GLF()[9], 10.0f);
  EXPECT_FALSE(ktr::nonli_external_solver());
  // INI returns at once: no end check for the blank program name.
  c = lines({"NONLI NSR=5 INI"});
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr::NONLI_PROGRAM().is_blank());
  EXPECT_EQ(ktr::NONLI_NSR(), 0);
  EXPECT_EQ(ktr::NONLI_GLF_COUNT(), 0);
  EXPECT_FLOAT_EQ(ktr::NONLI_NDT(), 1.0e-5f);
  EXPECT_EQ(nonli_settings().var_stiffness, -1);
  EXPECT_EQ(nonli_settings().solver_path.view(), ktr::nonli_default_solver_path());
}

TEST_F(Nonli, StopsNameTheItemOrTheCondition) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"NONLI FEA=QUONDA"}, {"***ERROR found in NONLI data statement syntax, item:", "FEA=QUONDA"}},
      {{"NONLI FEA=QUO NDT="}, {"***ERROR found in NONLI data statement syntax, item:", "NDT="}},
      {{"NONLI FEA=QUO NDT=-1"}, {"***ERROR found in NONLI data statement syntax, item:", "NDT=-1"}},
      {{"NONLI FEA=QUO NSR=x"}, {"***ERROR found in NONLI data statement syntax, item:", "NSR=x"}},
      {{"NONLI FEA=VAV NSR=-1"}, {"***ERROR found in NONLI data statement syntax, item:", "NSR=-1"}},
      {{"NONLI NSR=5"}, {"***ERROR found in NONLI data statement:", "   FEM-analysis program is not given"}},
      {{"NONLI FEA=QUO WAC=1"}, {"***ERROR found in NONLI data statement:", "   illegal combination: WAC>0 and NSR=0"}},
      {{"NONLI FEA=VAV SPA=missing.exe"},
       {"***Error : could not find QUONDA exe-file :", "missing.exe", "   please check the NONLI SPA= statement"}},
      {{"NONLI"}, {"   FEM-analysis program is not given"}},
  };
  for (const Case& k : cases) {
    statement("NONLI INI");
    auto c = lines(k.lines);
    EXPECT_EQ(c.status, 1) << k.lines[0];
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.want)) << k.lines[0] << "\n" << ktr_test::joined(c.lines);
  }
}

TEST_F(Nonli, HelpAndTemplate) {
  auto c = lines({"NONLI ??", "NONLI ?"});
  ASSERT_EQ(c.status, -1);
  ASSERT_EQ(c.lines.size(), 52u) << ktr_test::joined(c.lines);
  EXPECT_EQ(c.lines[1], " NONLI data statement syntax :");
  EXPECT_EQ(c.lines[21], "              " + std::string(ktr::nonli_default_solver_path()));
  EXPECT_EQ(c.lines[23], "             obs ! directory names containing spaces must be enclosed by \" \"");
  EXPECT_EQ(c.lines[50], "   ??      : print some HELP text for NONLI data statement");
  EXPECT_EQ(c.lines[51], " NONLI  FEA= LCO= IDK= SPA= NSR= NDT= SSF= TAC= WAC= GLF=");
}

TEST_F(Nonli, PrintOfTheIniValuesAndOfGivenOnes) {
  statement("NONLI FEA=VAV");
  ktr::rfile_data().tfile = "T1.FEM";
  ktr::set_D_COD(ktr::DCOD_EC2);
  auto c = run([] { ktr::NONLI_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" Non-linear FEM-analysis data :", "    FEA program            : ZOZOZU",
                                           "    T-file name            : T1.FEM", "    L-file name            : none",
                                           "    Combination method     : OLC-results",
                                           "    Analysis type          : variable stiffness, original geometry",
                                           "    Design code            : EC2",
                                           "    Max number of analysis run                     :   0",
                                           "    constant shear stiffness",
                                           "    Initial deformations to be calculated from scratch",
                                           "    displ. difference threshold value              :  0.000",
                                           "    Concrete shear stiffness factor                :  1.000"}))
      << ktr_test::joined(c.lines);
  statement("NONLI LCO= IDK= NDT=0 NSR=12");
  ktr::rfile_data().lfile = "L1.FEM";
  ktr::set_D_COD(ktr::DCOD_QVR);
  c = run([] { ktr::NONLI_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"    L-file name            : L1.FEM",
                                           "    Combination method     : loads on T- and L-file",
                                           "    Design code            : QVR-OS-C502",
                                           "    Max number of analysis run                     :  12",
                                           "    Initial deformations to be fetched from the previous design case",
                                           "    displ. difference threshold value              :  none"}))
      << ktr_test::joined(c.lines);
  ktr::set_D_COD(ktr::DCOD_NS3473);
}

}  // namespace
}  // namespace ana_test

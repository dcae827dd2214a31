// Every range check of the stored concrete sets, one input line each that breaks just that
// check, with the message lines it must stop with (set heading, value line, limit line).
// The density-ratio checks are not here: RH= accepts only densities whose ratio passes them.
#include <gtest/gtest.h>

#include "tests/program/materials/mat_fixture.h"

namespace ktr {
namespace {

// Pairs one input statement with the listing text it must produce. A case may leave out lines of
// the message: FCN=200000 below gives no limit line, since the FCN=5000 case before it already
// pins that text.
struct CheckCase {
  std::string line;
  std::vector<std::string> want;  // listing lines, in this order
};

// Runs the cases one by one on emptied material tables, so the bad set of a case is stored as set
// 1 and the headings in want can end in 1. The expectations are not fatal: a failing case is
// reported and the next one still runs.
void expect_check_stops(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    // Stored sets stay in the tables between runs, and a statement checks the sets already there
    // too. Without this reset the bad set of the previous case would stop the next one with the
    // wrong message.
    testing::reset_materials();
    SCOPED_TRACE(c.line);
    ktr_test::Captured r = testing::run_lines({c.line});
    // Status 1 is a run stopped by an error; a run that goes through gives -1, as in the two-set
    // part of the CMPEC test.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
}

using SetChecks = testing::MatRun;

// The grade fills the set with legal values and the second item spoils one of them. FCN is tried
// on both sides of its range, 5000 below 1.E4 and 200000 above 1.E5. EPO=0.0005 is listed as
// -0.000500, so the strain is taken as compression whatever sign is typed; it then fails because
// -0.0005 lies above the limit -0.001188.
TEST_F(SetChecks, CmpnsStopsOnEachCheckInItsOrder) {
  const std::string head = " ***ERROR found in CMPNS set :   1";
  expect_check_stops({
      {"CMPNS GR=B45 FCN=5000", {head, " FCN is out of range :   5000.000", " legal range is : 1.e4-1.e5 (kPa)"}},
      {"CMPNS GR=B45 FCN=200000", {head, " FCN is out of range : 200000.000"}},
      {"CMPNS GR=B45 CSD=2.5", {head, " CSD is out of range :      2.500", " legal range is : 1.-2."}},
      {"CMPNS GR=B45 TSD=1.5", {head, " TSD is out of range :      1.500", " legal range is : 0-1"}},
      {"CMPNS GR=B45 FTK=20000", {head, " FTK is out of range :  20000.000", " legal range is : 0-1.e4 (kPa)"}},
      {"CMPNS GR=B45 FTN=20000", {head, " FTN is out of range :  20000.000", " legal range is : 0-1.e4 (kPa)"}},
      {"CMPNS GR=B45 ECK=5.E5", {head, " ECK is out of range :  0.500E+06", " legal range is : 1.e6-1.e8 (kPa)"}},
      {"CMPNS GR=B45 ECN=2.E8", {head, " ECN is out of range :  0.200E+09", " legal range is : 1.e6-1.e8 (kPa)"}},
      // B45: FCN 34300, ECN 1E7*34.3^0.3 = 2.8879E7, so -FCN/ECN = -0.0011877.
      {"CMPNS GR=B45 EPO=0.0005",
       {" Warning: strain limit eps-o is given as input", head, " Epo is out of range      :  -0.000500",
        " must be <= -FCN/ECN      :  -0.001188"}},
      {"CMPNS GR=B45 MFA=0", {head, " MFA is out of range      :      0.000", " must be > 0"}},
      {"CMPNS GR=B45 MFS=0", {head, " MFS is out of range      :      0.000", " must be > 0"}},
      {"CMPNS GR=B45 MFF=0", {head, " MFF is out of range      :      0.000", " must be > 0"}},
  });
}

TEST_F(SetChecks, CmpecStopsOnEachCheckInItsOrder) {
  const std::string head = " ***ERROR found in CMPEC set :   1";
  expect_check_stops({
      {"CMPEC GR=B37 FCK=95", {head, "    fck is out of range :     95.000", "    legal range is : 10-90 (MPa)"}},
      {"CMPEC GR=B37 FCN=95000", {head, "    fcn is out of range :  95000.000",
                                  "    legal range is : 10000-90000 (kPa)"}},
      {"CMPEC GR=B37 FTM=7000", {head, "    ftm is out of range :   7000.000", "    legal range is : 0-6000 (MPa)"}},
      {"CMPEC GR=B37 EC2=0.004", {head, "    EC2 is out of range :  0.400E-02"}},
      {"CMPEC GR=B37 EU2=0.005", {head, "    EU2 is out of range :  0.500E-02", "    legal range is : 0.001-0.004"}},
      {"CMPEC GR=B37 EU2=0.0005", {head, "    EU2 is out of range :  0.500E-03"}},
      {"CMPEC GR=B37 EXP=4", {head, "    EXP is out of range :  0.400E+01", "    legal range is : 1-3"}},
      {"CMPEC GR=B37 EXP=0.5", {head, "    EXP is out of range :  0.500E+00"}},
      {"CMPEC GR=B37 MFU=0", {head, "    MFU is out of range :  0.000E+00", "    legal range is : >0"}},
      {"CMPEC GR=B37 MFA=0", {head, "    MFA is out of range :  0.000E+00", "    legal range is : >0"}},
  });
  // Every line checks every stored set: a good second set does not hide a bad first one.
  testing::reset_materials();
  // FTM=5000 is within the limit of 6000, so set 1 gets stored and the run must go through before
  // the set can be spoiled.
  ktr_test::Captured r = testing::run_lines({"CMPEC ID=1 GR=B37 FTM=5000"});
  ASSERT_EQ(r.status, -1);
  // The bad value goes straight into the stored record, because a statement with FTM=7000 would
  // already stop by itself.
  cmpec_table().set(1).set_f(CmpecRec::FTM, 7000.0f);
  // No reset here: set 1 has to be still in the table when the good set 2 is read.
  r = testing::run_lines({"CMPEC ID=2 GR=B45"});
  EXPECT_EQ(r.status, 1);
  // The heading must name set 1, though the statement just read stores set 2.
  EXPECT_TRUE(ktr_test::in_order(r.lines, {head, "    ftm is out of range :   7000.000"}));
}

// The EPO case needs two items, since the strain limit follows from FCN and the bound from FCN and
// ECN. Both values are legal alone, 50000 within 1.E4-1.E5 and 1.5E7 within 1.E6-1.E8, so the
// earlier range checks pass and the strain check is the one that stops.
TEST_F(SetChecks, CmposStopsOnEachCheckInItsOrder) {
  const std::string head = " ***ERROR found in CMPOS set :   1";
  expect_check_stops({
      {"CMPOS GR=C45 FCN=5000", {head, " FCN is out of range :   5000.000", " legal range is : 1.e4-1.e5 (kPa)"}},
      {"CMPOS GR=C45 CSD=2.5", {head, " CSD is out of range :      2.500", " legal range is : 1.-2."}},
      {"CMPOS GR=C45 TSD=1.5", {head, " TSD is out of range :      1.500", " legal range is : 0-1"}},
      {"CMPOS GR=C45 FTK=20000", {head, " FTK is out of range :  20000.000", " legal range is : 0-1.e4 (kPa)"}},
      {"CMPOS GR=C45 FTN=20000", {head, " FTN is out of range :  20000.000", " legal range is : 0-1.e4 (kPa)"}},
      {"CMPOS GR=C45 ECN=2.E8", {head, " ECN is out of range :  0.200E+09", " legal range is : 1.e6-1.e8 (kPa)"}},
      // EPO = -4E-9*50000 - 0.0019 = -0.0021 lies above -FCN/ECN = -50000/1.5E7 = -0.003333.
      {"CMPOS GR=C45 FCN=50000 ECN=1.5E7",
       {head, " Epo is out of range      :  -0.002100", " must be <= -FCN/ECN      :  -0.003333"}},
      {"CMPOS GR=C45 MFU=0", {head, " MFU is out of range      :      0.000", " must be > 0"}},
      {"CMPOS GR=C45 MFA=0", {head, " MFA is out of range      :      0.000", " must be > 0"}},
      {"CMPOS GR=C45 MFF=0", {head, " MFF is out of range      :      0.000", " must be > 0"}},
      {"CMPOS GR=C45 MFS=0", {head, " MFS is out of range      :      0.000", " must be > 0"}},
  });
}

}  // namespace
}  // namespace ktr

// DEPAR: the design parameters, "INI" and its three kept switches, the print and the material
// check of the ordered code.
#include <gtest/gtest.h>

#include "program/common/design_parameters.h"
#include "program/run/run_state.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::expect_runs;
using lctest::expect_stops;
using lctest::LcRun;
using lctest::run_lines;

using Depar = LcRun;

// The index alone does not tell the type of a slot: this reads it as a real and word() reads the
// same block as integers, so a test must pick the reader that fits the slot.
float real(int k) { return DEPAR_BLOCK().real(k); }
int word(int k) { return DEPAR_BLOCK().word(k); }

// These are also the values that IniKeepsTheSwitches expects back after INI, so a changed default
// has to be changed in both tests.
TEST_F(Depar, DefaultsWithoutAnyStatement) {
  EXPECT_EQ(D_COD(), DCOD_NS3473);
  EXPECT_EQ(word(DeparBlock::kNLay), 10);
  EXPECT_EQ(word(DeparBlock::kNIte), 1000);
  EXPECT_EQ(real(DeparBlock::kDSig), 10.0f);
  EXPECT_EQ(real(DeparBlock::kFSig), 0.001f);
  EXPECT_EQ(real(DeparBlock::kUFai), 10.0f);
  EXPECT_EQ(real(DeparBlock::kUFat), 30.0f);
  EXPECT_EQ(real(DeparBlock::kEMod), 3.0e7f);
  EXPECT_EQ(I_WAV(), 0);  // not given: the design run refuses wave loads
  EXPECT_EQ(design_mode(), -1);
  // -1 means that the item was not given; "Z_CHE=" and "W_CHE=" without a value set 0, so 0 is the
  // switched-on state here.
  EXPECT_EQ(word(DeparBlock::kZChe), -1);
  EXPECT_EQ(word(DeparBlock::kWChe), -1);
  EXPECT_EQ(word(DeparBlock::kPrint), 0);
}

// Each case starts from a reset block, runs its lines and looks at one slot. A statement that
// touches two slots is therefore listed twice, as D_SIG=5. is, to show that F_SIG keeps 0.001.
TEST_F(Depar, ItemsSetTheBlock) {
  struct Case {
    // The lines run in order in one run, so a later statement can override an earlier one:
    // D_COD=EC followed by D_COD=OS leaves 5.
    std::vector<std::string> lines;
    int k;
    float want;  // the word as a real, or as an integer for the integer words
  };
  // N_LAY is cut to 100, so 250 gives 100. P_TOL= sets T_TOL back to 0, hence both tolerances
  // survive only with P_TOL first. The comma in Z_TOL=0,01 is a decimal comma, while in
  // D_SIG=1.,0.0001 it separates two values. I_WAV is rounded to the nearest integer: -0.6 gives
  // -1 and 0.4 gives 0.
  const std::vector<Case> cases = {
      {{"DEPAR N_LAY=250"}, DeparBlock::kNLay, 100},
      {{"DEPAR N_LAY=20 N_ITE=50"}, DeparBlock::kNIte, 50},
      {{"DEPAR D_SIG=5."}, DeparBlock::kDSig, 5.0f},
      {{"DEPAR D_SIG=5."}, DeparBlock::kFSig, 0.001f},
      {{"DEPAR D_SIG=1.,0.0001"}, DeparBlock::kFSig, 0.0001f},
      {{"DEPAR T_TOL=0.02 P_TOL=2"}, DeparBlock::kTTol, 0.0f},
      {{"DEPAR T_TOL=0.02 P_TOL=2"}, DeparBlock::kPTol, 2.0f},
      {{"DEPAR P_TOL=2 T_TOL=0.02"}, DeparBlock::kTTol, 0.02f},
      {{"DEPAR P_TOL=2 T_TOL=0.02"}, DeparBlock::kPTol, 2.0f},
      {{"DEPAR Z_TOL=0,01"}, DeparBlock::kZTol, 0.01f},
      {{"DEPAR U_FAI=12 U_FAT=40"}, DeparBlock::kUFat, 40.0f},
      {{"DEPAR E_MOD=2.5E7 P_RAT=0.2"}, DeparBlock::kPRat, 0.2f},
      {{"DEPAR I_WAV=-0.6"}, DeparBlock::kIWav, -1},
      {{"DEPAR I_WAV=0.4"}, DeparBlock::kIWav, 0},
      {{"DEPAR I_WAV=1"}, DeparBlock::kIWav, 1},
      {{"DEPAR D_COD=EC"}, DeparBlock::kDCod, 2},
      {{"DEPAR D_COD=GM"}, DeparBlock::kDCod, 3},
      {{"DEPAR D_COD=OS D_COD=NS"}, DeparBlock::kDCod, 1},
      {{"DEPAR D_COD=EC", "DEPAR D_COD=OS"}, DeparBlock::kDCod, 5},
      {{"DEPAR Z_CHE= W_CHE="}, DeparBlock::kWChe, 0},
  };
  for (const Case& c : cases) {
    lctest::reset();
    SCOPED_TRACE(c.lines.back());
    expect_runs(c.lines);
    // A case for another integer slot must be added to this list, or its value is read through
    // real() and compared as a float.
    const bool integer = c.k == DeparBlock::kNLay || c.k == DeparBlock::kNIte ||
                         c.k == DeparBlock::kIWav || c.k == DeparBlock::kDCod || c.k == DeparBlock::kWChe;
    if (integer) EXPECT_EQ(word(c.k), static_cast<int>(c.want));
    else EXPECT_FLOAT_EQ(real(c.k), c.want);
  }
}

// Every item set first differs from its default, so the checks after INI can tell a slot that was
// put back from one that was kept.
TEST_F(Depar, IniKeepsTheSwitches) {
  expect_runs({"DEPAR Z_CHE= W_CHE= PRI= N_LAY=20 D_COD=EC I_WAV=1"});
  // The design mode is set by a call and not by an item, yet INI has to bring it back to -1 as
  // well.
  set_design_mode(2);
  expect_runs({"DEPAR INI N_LAY=30"});  // the rest of the line is not read
  // 10 proves two things: the earlier 20 is gone, and the N_LAY=30 behind INI was not stored.
  EXPECT_EQ(word(DeparBlock::kNLay), 10);
  EXPECT_EQ(D_COD(), DCOD_NS3473);
  EXPECT_EQ(I_WAV(), 0);
  EXPECT_EQ(design_mode(), -1);
  // Kept at 0; a full return to the defaults would give -1 for both switches.
  EXPECT_EQ(word(DeparBlock::kZChe), 0);
  EXPECT_EQ(word(DeparBlock::kWChe), 0);
  EXPECT_EQ(word(DeparBlock::kPrint), 1);  // CLEAR does not switch printing off again
  // The changes of earlier items stay when a later item stops the run.
  ktr_test::Captured r = run_lines({"DEPAR N_LAY=12 D_COD=GM XX="});
  // Status 1 is a stopped run, here at XX=. The items are stored one by one as they are read, so
  // the two before it have already taken effect.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(word(DeparBlock::kNLay), 12);
  EXPECT_EQ(D_COD(), DCOD_GM);
}

// A_COD= only warns: the run goes on and the N_LAY=5 behind it in the same line is still stored.
TEST_F(Depar, RemovedDesignCodeItemWarns) {
  const int before = run_info().warnings;
  ktr_test::Captured r = expect_runs({"DEPAR A_COD=NS N_LAY=5"});
  // The whole listing is compared, so any further output of the statement, or a missing blank
  // first line, fails the test.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"", "***Warning : DEPAR A_COD= is removed from Kestrun",
                                               "   Design code is defined by DEPAR D_COD= statement"}));
  EXPECT_EQ(run_info().warnings, before + 1);
  EXPECT_EQ(word(DeparBlock::kNLay), 5);
}

// The listing is compared line by line, widths and decimals included. Slots without an item show
// their defaults, such as U_FAI and E_MOD. T_TOL stays 0.020 because Z_TOL=, unlike P_TOL=, does
// not clear it.
TEST_F(Depar, PrintOfTheCurrentValues) {
  expect_runs({"DEPAR N_LAY=20 N_ITE=50 D_SIG=1.,0.0001 T_TOL=0.02 Z_TOL=0.02 D_COD=EC I_WAV=-1"});
  ktr_test::Captured r = ktr_test::capture_listing([] { DEPAR_PRI(); });
  EXPECT_EQ(r.lines, (std::vector<std::string>{"",
                                               " Current DEPAR values :",
                                               "   N_LAY:  20",
                                               "   N_ITE:    50",
                                               "   D_SIG:    1.",
                                               "   F_SIG:0.0001",
                                               "   T_TOL: 0.020",
                                               "   P_TOL: 0.000",
                                               "   Z_TOL: 0.020",
                                               "   U_FAI:   10.",
                                               "   U_FAT:   30.",
                                               "   E_MOD: 30000000.",
                                               "   P_RAT: 0.000",
                                               "   I_WAV:  -1",
                                               "   W_CHE:  -1",
                                               "   D_COD=EC : EC2",
                                               "",
                                               "--------------"}));
}

TEST_F(Depar, MaterialsOfTheOrderedCode) {
  // With the design mode not above 0 nothing is checked.
  expect_runs({"DEPAR D_COD=EC"});
  // No design mode has been set, so DEPAR_CHE returns (status -1) even though EC is ordered.
  ktr_test::Captured r = ktr_test::capture_listing([] { DEPAR_CHE(); });
  EXPECT_EQ(r.status, -1);
  struct Case {
    std::string code;
    // Material statements run before D_COD=. EC gets only its CMP statement and GM only its RMP
    // statement, which shows that one of the two kinds is not enough.
    std::vector<std::string> given;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"NS", {},
       {" ***ERROR: NS-design code checks are ordered", "           but NS-material properties are missing",
        "           please give CMPNS and RMPNS data"}},
      {"EC", {"CMPEC ID=1 GR=C30"},
       {" ***ERROR: EC2-design code checks are ordered", "           but EC-material properties are missing",
        "           please give CMPEC and RMPEC data"}},
      {"GM", {"RMPGM ID=1"},
       {" ***ERROR: GM-design code checks are ordered", "           but GM-material properties are missing",
        "           please give CMPGM and RMPGM data"}},
      {"OS", {},
       {" ***ERROR: OS-design code checks are ordered", "           but OS-material properties are missing",
        "           please give CMPOS and RMPOS data"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    lctest::reset();
    // All eight material tables are initialised, so that only the statements in "given" can supply
    // materials for the ordered code.
    for (const char* ini : {"CMPNS INI", "CMPEC INI", "CMPGM INI", "CMPOS INI", "RMPNS INI", "RMPEC INI",
                            "RMPGM INI", "RMPOS INI"})
      lctest::statement(ini);
    std::vector<std::string> lines = c.given;
    lines.push_back("DEPAR D_COD=" + c.code);
    expect_runs(lines);
    // The check works only with a design mode above 0; without this call DEPAR_CHE would return
    // and no case would stop.
    set_design_mode(1);
    r = ktr_test::capture_listing([] { DEPAR_CHE(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
  lctest::reset();
  // The opposite case: with both kinds of NS material present, the same check in the same mode
  // returns without a stop.
  expect_runs({"CMPNS ID=1 GR=B45", "RMPNS ID=1", "DEPAR D_COD=NS"});
  set_design_mode(1);
  r = ktr_test::capture_listing([] { DEPAR_CHE(); });
  EXPECT_EQ(r.status, -1);
  // The design mode and the material tables outlive this test body, so the mode and the two tables
  // filled last are put back for the tests that run after it.
  set_design_mode(-1);
  for (const char* ini : {"CMPNS INI", "RMPNS INI"}) lctest::statement(ini);
}

}  // namespace
}  // namespace ktr

// The partial EXECD with an OLC-file and design cases but no design mode: the load scaling of
// the beam reference sections, the design model on a scratch DEC-file completed with the
// forces of every design case (a BAS combination and a BLC), the rebar layers, and the beam
// sections of that model, against hand values; and an old DEC-file that a failed design-model
// step leaves as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "program/loadcases/basco.h"
#include "program/projectfiles/decfi.h"
#include "tests/program/sections/beam_fixture.h"

namespace ktr {
namespace {

using beamtest::GridOlc;
using sectest::expect_runs;

// Part W: F 1..4 at x = F - 0.5, H 1; solid sections of quarter elements, paired with the
// length 0.866 each. OLC 1: N2 = 1000; OLC 2: M2 = -50.
class ExecdBeams : public beamtest::BeamRun {
 protected:
  void SetUp() override {
    BeamRun::SetUp();
    for (const char* s : {"BASCO INI", "DECAS INI", "DEPAR INI", "INPLC INI", "LDFAC INI", "REROV INI", "EXECD INI",
                          "DECFI INI", "DESEC INI"})
      sectest::statement(s);
    BAS_TAB().clear();
    olc.parts = {{"W", 1, 4, 1, 1}};
    for (int f = 1; f <= 4; ++f) {
      beamtest::Section& s = olc.at("W", f, 1);
      s.xyz[0] = static_cast<float>(f) - 0.5f;
      s.th = 0.5f;
      s.per = 4;
      s.elems = {f};
      s.olc[1] = {0, 1000, 0, 0, 0, 0, 0, 0};
      s.olc[2] = {0, 0, 0, 0, -50, 0, 0, 0};
    }
    olc.install();
    OlcList& l = OLC_LIST();
    l = {};
    l.pos.assign(3, 0);
    for (int n = 1; n <= 2; ++n) {
      l.rows.push_back({1, n, n, 0, n, n});
      l.pos[static_cast<std::size_t>(n)] = n;
    }
  }
  void TearDown() override {
    for (const char* s : {"BASCO INI", "DECAS INI", "EXECD INI", "DECFI INI"}) sectest::statement(s);
    BAS_TAB().clear();
    BeamRun::TearDown();
  }
  GridOlc olc;
};

const std::vector<std::string> kData = {
    "RMPNS ID=1",
    "RETYP ID=1 AR=1.E-3 OS=0.05",
    "RELOC ID=A RT=1 FA=1",
    "BASCO ID=1 LF=1.35 OLC=1 LF=1.5 OLC=2",
    "BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1-2",
    "BRSEC PA=W HS=1 FS=1-4",
    "BRFOR ID=3 BS=1 NF=10800 M2=-300 TAB=",
    "DECAS LS=ULS BAS=1",
    "DECAS LS=ULS BLC=3",
    "BESEC BS=1 B1=0,1,0 B2=1,0,0 TAB=FM",
    "BESEC PA=W HS=1,1 FS=1-4",
};

TEST_F(ExecdBeams, DesignModelAndBeamSections) {
  // The design-case file is read in the same run (the end of a captured run closes it).
  int layers = -1;
  float x3 = 0, n2_bas = 0, n2_blc = 0;
  ktr_test::Captured c = sectest::run([&] {
    for (const std::string& l : kData) sectest::statement(l);
    sectest::statement("EXECD");
    GET_DSEC(2, "test");
    layers = RLAY_SEC().count;
    x3 = RLAY_SEC().rec[0].x3();
    std::memcpy(&n2_bas, &dec_tables().dres[0][11], 4);
    std::memcpy(&n2_blc, &dec_tables().dres[1][11], 4);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // BRFOR: OLC 1 gives N = 4 x 0.866 x 1000 = 3464, OLC 2 gives M2 = -173.2: the factors
  // 10800 / 3464 and -300 / -173.2.
  const double x1 = 10800.0 / 3464.0, x2 = 300.0 / 173.2;
  EXPECT_NEAR(BRFOR_SETS()(1).factor[0], x1, 1e-4);
  EXPECT_NEAR(BRFOR_SETS()(1).factor[1], x2, 1e-4);
  // BAS 1 = 1.35 OLC 1 + 1.5 OLC 2: N = 3464 x 1.35 = 4676, M2 = -173.2 x 1.5 = -260; the BLC
  // reproduces its targets at the same cut.
  char bas[160], blc[160];
  std::snprintf(bas, sizeof bas, "%-9s%4s%4d%12d%12d%12d%12d%12d%12d", "BAS1", "", 1, 4676, 0, 0, 0, -260, 0);
  std::snprintf(blc, sizeof blc, "%-9s%4s%4d%12d%12d%12d%12d%12d%12d", "BLC3", "", 1, 10800, 0, 0, 0, -300, 0);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" SUM       10800           0           0           0        -300           0",
                                           " INP       10800           0           0           0        -300           0",
                                           "de-case   pha  bs           N          V2          V3           T          M2          M3",
                                           bas, blc}))
      << ktr_test::joined(c.lines);
  // The sections of the design model carry their layer and their design-case forces.
  EXPECT_EQ(layers, 1);
  EXPECT_NEAR(x3, -0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(n2_bas, 1350.0f);
  EXPECT_NEAR(n2_blc, 1000.0 * x1, 1e-2);
}

TEST_F(ExecdBeams, BrforWithoutBrsecStops) {
  ktr_test::Captured c = sectest::run_lines({"DECAS LS=ULS OLC=1", "BRFOR ID=3 BS=1 NF=10800", "EXECD"});
  sectest::expect_stop(c, {"", " ***ERROR: BRFOR data are given but no BRSEC data",
                           "           please remove BRFOR or give some BRSEC data"});
}

// A design-model step that stops leaves the old design-case file as it was.
TEST_F(ExecdBeams, FailedDesignModelLeavesTheOldDecFile) {
  {
    std::ofstream("OLD.DEC", std::ios::binary) << "the old design-case file";
  }
  std::vector<std::string> lines = {"DECFI NF=OLD", "RMPNS ID=1", "RETYP ID=1 AR=1.E-3", "RELOC ID=A RT=1 FA=1",
                                    "DECAS LS=ULS OLC=1", "EXECD"};
  ktr_test::Captured c = sectest::run_lines(lines);
  sectest::expect_stop(c, {"", "***ERROR : could not place outer rebar layer face 1"});
  std::ifstream in("OLD.DEC", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "the old design-case file");
}

}  // namespace
}  // namespace ktr

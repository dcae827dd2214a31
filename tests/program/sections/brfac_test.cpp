// BRFAC_CRE: the beam forces of the OLCs of a cut against hand values, the load scaling
// factors of the full and the reduced systems, the prints, coordinate cuts and every stop.
#include <gtest/gtest.h>

#include "tests/program/sections/beam_fixture.h"

namespace ktr {
namespace {

using beamtest::GridOlc;
using sectest::expect_runs;
using sectest::expect_stop;

// The strip of part W: F 1..4 at x = F - 0.5 (y = 0), solid sections paired, so every width
// is 0.866 x 1; thickness 0.2. Six OLCs, each making one beam component about B1 = y,
// B2 = x, B3 = -z: 1 N2 = 100 (N 346.4), 2 N12 = 10 (V2 34.64), 3 V2 = 20 (V3 -69.28),
// 4 M2 = 5 (M2 17.32), 5 N2 = 100 e2 (M3 -433), 6 V2 = 20 e2 (T -86.6), e2 = x - 2.
class Scaling : public beamtest::BeamRun {
 protected:
  void SetUp() override {
    BeamRun::SetUp();
    olc.parts = {{"W", 1, 4, 1, 1}};
    for (int f = 1; f <= 4; ++f) {
      beamtest::Section& s = olc.at("W", f, 1);
      s.xyz[0] = static_cast<float>(f) - 0.5f;
      s.elems = {f};
      const float e2 = static_cast<float>(f) - 2.5f + 0.5f - 0.5f;   // x - 2
      s.olc[1] = {0, 100, 0, 0, 0, 0, 0, 0};
      s.olc[2] = {0, 0, 10, 0, 0, 0, 0, 0};
      s.olc[3] = {0, 0, 0, 0, 0, 0, 0, 20};
      s.olc[4] = {0, 0, 0, 0, 5, 0, 0, 0};
      s.olc[5] = {0, 100 * e2, 0, 0, 0, 0, 0, 0};
      s.olc[6] = {0, 0, 0, 0, 0, 0, 0, 20 * e2};
    }
    olc.install();
    list({1, 2, 3, 4, 5, 6});
  }
  static void list(const std::vector<int>& olcs, int wave = 0) {
    OlcList& l = OLC_LIST();
    l = {};
    l.pos.assign(10, 0);
    for (int n : olcs) {
      l.rows.push_back({1, static_cast<int32_t>(l.rows.size() + 1), n, n == wave ? 1 : 0, 0, n});
      l.pos[static_cast<std::size_t>(n)] = static_cast<int32_t>(l.rows.size());
    }
  }
  ktr_test::Captured scale() { return sectest::run(BRFAC_CRE); }
  GridOlc olc;
};

TEST_F(Scaling, SixOlcsSolveTheFullSystem) {
  expect_runs({"BRSEC BS=1 B1=0,2,0 B2=1,0,0 OLC=1-6 TAB=", "BRSEC PA=W HS=1 FS=1-4",
               "BRFOR ID=3 BS=1 NF=692.8 V2=34.64 V3=-207.84 TM=-173.2 M2=8.66 M3=433 TAB="});
  ktr_test::Captured c = scale();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const BrsecRec& s = BRSEC_SETS()(1);
  const double w = 0.866 * 4;
  const double want[6][6] = {{100 * w, 0, 0, 0, 0, 0},  {0, 10 * w, 0, 0, 0, 0},      {0, 0, -20 * w, 0, 0, 0},
                             {0, 0, 0, 0, 5 * w, 0},    {0, 0, 0, 0, 0, -100 * 1.25 * w}, {0, 0, 0, -20 * 1.25 * w, 0, 0}};
  for (int k = 0; k < 6; ++k)
    for (int m = 0; m < 6; ++m) EXPECT_NEAR(s.beam_forces[k][m], want[k][m], 1e-3) << k << " " << m;
  const double x[6] = {2, 1, 3, 0.5, -1, 2};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(BRFOR_SETS()(1).factor[k], x[k], 1e-5) << k;
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"Beam section geometry data, Section No.   1", "                          X         Y         Z",
                "centre coordinates :     2.000     0.000     0.000", "1-axis             :     0.000     1.000     0.000",
                "2-axis             :     1.000     0.000     0.000", "3-axis             :     0.000     0.000    -1.000",
                "integration length :     3.464", "integration area   :     0.693",
                "Beam section forces and moments, Section No.  1  BLC:           3",
                " OLC           N          V2          V3           T          M2          M3         FAC",
                "   1         346           0           0           0           0           0       2.000",
                "   5           0           0           0           0           0        -433      -1.000",
                " SUM         693          35        -208        -173           9         433",
                " INP         693          35        -208        -173           9         433"}))
      << ktr_test::joined(c.lines);
  // The BLC look-ups apply the factors.
  int n = 3;
  BRSEC_CHE(n);
  EXPECT_EQ(n, 3);
}

// Fewer OLCs than six: each OLC takes the equation of the last component that it and the
// targets have; the others are unit rows.
TEST_F(Scaling, ReducedSystems) {
  // OLC 7: N2 = 100 F, making N 866 and M3 -433; OLC 1 N 346.4 alone.
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).olc[7] = {0, 100.0f * static_cast<float>(f), 0, 0, 0, 0, 0, 0};
  list({1, 7});
  expect_runs({"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=7,1", "BRSEC PA=W HS=1 FS=1-4", "BRFOR ID=4 BS=1 NF=1212.4 M3=-433 TAB="});
  ktr_test::Captured c = scale();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_NEAR(BRFOR_SETS()(1).factor[0], 1.0, 1e-5);
  EXPECT_NEAR(BRFOR_SETS()(1).factor[1], 1.0, 1e-5);
  EXPECT_EQ(BRFOR_SETS()(1).factor[2], 0.0);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" SUM        1212           0           0           0           0        -433",
                                           " INP        1212           0           0           0           0        -433"}))
      << ktr_test::joined(c.lines);
  // Both OLCs on the M3 equation: singular.
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).olc[1][1] = 50.0f * static_cast<float>(f);
  expect_stop(scale(), {"", " ***ERROR found during execution of BRSEC/BRFOR stmt. :",
                        "    singular load matrix, check beam end forces/moments"});
  // A target of 0 drops the component; with one OLC N alone decides.
  sectest::reset();
  olc.install();
  expect_runs({"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=7", "BRSEC PA=W HS=1 FS=1-4", "BRFOR ID=4 BS=1 NF=1732 M3=0"});
  c = scale();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_NEAR(BRFOR_SETS()(1).factor[0], 2.0, 1e-5);
}

TEST_F(Scaling, AxesOfTheCut) {
  // B3 given: B2 = B3 x B1. A B2 not at right angles to B1 is made so.
  expect_runs({"BRSEC BS=1 B1=0,1,0 B3=0,0,-1 OLC=1 TAB=", "BRSEC PA=W HS=1 FS=1-4", "BRSEC BS=2 B1=0,1,0 B2=1,1,0 OLC=1 TAB=",
               "BRSEC PA=W HS=1 FS=1-4", "BRSEC BS=3 B1=0,1,0 B2=1,0,0 B3=0,1,1 OLC=1 TAB=", "BRSEC PA=W HS=1 FS=1-4"});
  ktr_test::Captured c = scale();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int n = 0;
  for (const std::string& l : c.lines) n += l == "2-axis             :     1.000     0.000     0.000" ? 1 : 0;
  EXPECT_EQ(n, 3) << ktr_test::joined(c.lines);
  n = 0;
  for (const std::string& l : c.lines) n += l == "3-axis             :     0.000     0.000    -1.000" ? 1 : 0;
  EXPECT_EQ(n, 3);   // with B2 and B3 both given, B3 is B1 x B2
}

// A coordinate cut through two quarter sections of one 8-node shell: the element width (2)
// is shared by its two sections.
TEST_F(Scaling, CoordinateCut) {
  beamtest::ShellModel model;
  set_olc_model_source(&model);
  olc.parts = {{"C", 1, 3, 1, 1}};
  for (int f = 1; f <= 3; ++f) {
    beamtest::Section& s = olc.at("C", f, 1);
    s.xyz[0] = static_cast<float>(f) - 0.5f;
    s.etype = 7;
    s.per = 4;
    s.elems = {f == 3 ? 8 : 7};
    s.olc[1] = {0, 100, 0, 0, 0, 0, 0, 0};
  }
  olc.install();
  BrsecRec r;
  r.bs = 5;
  r.locations = 1;
  r.part[0] = "*";
  r.coord_flag = 1;
  r.axis_flag[0][0] = 1;
  r.axis_min[0][0] = 0.0;
  r.axis_max[0][0] = 2.0;   // sections F 1 and 2
  r.b1[1] = 1;
  r.b2[0] = 1;
  r.olc[0] = 1;
  r.olc_count = 1;
  r.print = "ON";
  BRSEC_SETS().append(r);
  ktr_test::Captured c = scale();
  set_olc_model_source(nullptr);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"       7,       2,     2.000", "       7,       2,     2.000",
                                           "       1,       1,       2,     1.000,     0.500     0.000     0.000",
                                           "       2,       1,       2,     1.000,     1.500     0.000     0.000",
                                           "integration length :     2.000"}))
      << ktr_test::joined(c.lines);
  EXPECT_NEAR(BRSEC_SETS()(1).beam_forces[0][0], 200.0, 1e-4);
}

TEST_F(Scaling, Stops) {
  const std::string st = " ***ERROR found during execution of a BRSEC statement :";
  const std::string stmt = " ***ERROR found during execution of a BRSEC stmt. :";
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0", "BRSEC PA=W HS=1 FS=1-4"}, {st, "    no OLC data is found, give OLC=..."}},
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1"}, {st, "    no section location data is found, give PA= FS=  HS="}},
      {{"BRSEC BS=1 B2=1,0,0 OLC=1", "BRSEC PA=W HS=1 FS=1-4"},
       {" ***ERROR found during execution of a BRSEC stmt.:", "    Beam 1-axis is not given, give B1=x1,y1,z1"}},
      {{"BRSEC BS=1 B1=0,1,0 OLC=1", "BRSEC PA=W HS=1 FS=1-4"},
       {stmt, "    B1-axis is given, but", "    either B2-axis or B3-axis is given", "    please give B2-axis and/or B3-axis"}},
      {{"BRSEC BS=1 B1=0,1,0 B2=0,3,0 OLC=1", "BRSEC PA=W HS=1 FS=1-4"},
       {stmt, "    the beam axes are parallel, BRSEC BS=   1", "    please give B2-axis and/or B3-axis"}},
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=2", "BRSEC PA=W HS=1 FS=1-4"},
       {st, "    OLCs defined as wave loads from analysis can not be used as BRSEC reference loads"}},
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=9", "BRSEC PA=W HS=1 FS=1-4"},
       {st, "    the OLC-file has no section forces of OLC No.       9 of BRSEC BS=   1"}},
      // Three solid sections: the third has no partner.
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1", "BRSEC PA=W HS=1 FS=1-3"},
       {stmt, "    number of shell sections must be an even number, not      3",
        "    PART=W         FS=   3  HS=   1  BRSEC BS=   1"}},
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1", "BRSEC PA=W HS=1 FS=1-4", "BRFOR ID=8 BS=2 NF=1"},
       {" ***ERROR found during execution of a BRFOR statement :",
        "    BRFOR ID=       8 names the beam reference section BS=       2", "    but no BRSEC statement defines it"}},
      {{"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1", "BRSEC PA=W HS=1 FS=1-4", "BRFOR ID=8 NF=1"},
       {" ***ERROR found during execution of a BRFOR statement :",
        "    BRFOR ID=       8 names the beam reference section BS=       0", "    BS= must be 1 or more"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines.front());
    sectest::reset();
    olc.install();
    list({1, 2, 3}, 2);
    expect_runs(k.lines);
    std::vector<std::string> want = {""};
    want.insert(want.end(), k.want.begin(), k.want.end());
    expect_stop(scale(), want);
  }
  // Paired 8-node shell quarters, an odd number of them.
  sectest::reset();
  olc.install();
  for (int f = 1; f <= 3; ++f) {
    olc.at("W", f, 1).etype = 7;
    olc.at("W", f, 1).per = 4;
  }
  expect_runs({"BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1", "BRSEC PA=W HS=1 FS=1-3"});
  expect_stop(scale(), {"", stmt, "    number of shell sections must be an even number, not      3",
                        "    PART=W         FS=   3  HS=   1  BRSEC BS=   1"});
  // A type without a width.
  olc.at("W", 1, 1).etype = 6;
  expect_stop(scale(), {"", stmt, "    no section width for element type   6", "    PART=W         FS=   1  HS=   1  BRSEC BS=   1"});
  // No part table.
  PART_TAB().clear();
  expect_stop(scale(), {"", st, "         no OLC-file is attached to the run",
                        "         either attach an OLC-file or remove BRSEC/BRFOR-stmts."});
}

}  // namespace
}  // namespace ktr

// BESEC: the reader, and the beam forces of a strip of shell sections against hand values:
// fixed and variable axes, the geometry, force and graph tables, complex cases, the read
// counts and every stop; the lengths of quarter sections of 8-node shells against the
// element width. The node-force integration (MET=2) on two hand-made hexahedra.
#include <gtest/gtest.h>

#include <cstdio>

#include "program/common/nonli_data.h"
#include "program/run/run_state.h"
#include "tests/program/sections/beam_fixture.h"
#include "program/stages/besec_run.h"

namespace ktr {
namespace {

using beamtest::GridOlc;
using sectest::expect_runs;
using sectest::expect_stop;
using sectest::has_line;
using BesecReader = sectest::SecRun;
using Beam = beamtest::BeamRun;

TEST_F(BesecReader, Records) {
  expect_runs({"BESEC BS=1-12 B1=1,0 B2=0,-1,0 MET=1 TAB=GE,FM,GR,XX", "BESEC PA=A2 HS=1,2 FS=1-24",
               "BESEC PA=A1 HS=1-24 FS=3 AX=-2 met=2", "BESEC BS=5", "BESEC BS=1-12,20-30 B3=0,0,1",
               "BESEC PA=P FS=3,2 HS=1-4 B2=0,1,0", "BESEC BS=6-1", "BESEC PA=Q FS=1,1 HS=2-1"});
  ASSERT_EQ(BESEC_SETS().count(), 4);
  const BesecRec& a = BESEC_SETS()(1);
  EXPECT_EQ(a.bs1, 1);
  EXPECT_EQ(a.bs2, 12);
  EXPECT_EQ(a.tab, "GE,FM,GR");   // the first eight characters
  EXPECT_EQ(a.met, 2);            // met=2 of the area line, upper-cased
  EXPECT_EQ(a.b1[0], 1.0f);
  EXPECT_EQ(a.b1[2], 0.0f);
  EXPECT_EQ(a.b2[1], -1.0f);
  ASSERT_EQ(a.areas, 2);
  EXPECT_EQ(a.part[0], "A2");
  EXPECT_EQ(a.kind[0], 2);   // HS= first: start 1, step 2; FS= the range
  EXPECT_EQ(a.hs[0][0], 1);
  EXPECT_EQ(a.hs[0][1], 2);
  EXPECT_EQ(a.fs[0][0], 1);
  EXPECT_EQ(a.fs[0][1], 24);
  EXPECT_EQ(a.ax[0], 1);
  // HS=1-24 first: start 1 and step 1 (the 24 is not used); FS=3 the range 3-3.
  EXPECT_EQ(a.kind[1], 2);
  EXPECT_EQ(a.hs[1][0], 1);
  EXPECT_EQ(a.hs[1][1], 1);
  EXPECT_EQ(a.fs[1][0], 3);
  EXPECT_EQ(a.fs[1][1], 3);
  EXPECT_EQ(a.ax[1], -2);
  EXPECT_EQ(BESEC_SETS()(2).bs1, 5);
  EXPECT_EQ(BESEC_SETS()(2).bs2, 5);
  const BesecRec& c = BESEC_SETS()(3);
  EXPECT_EQ(c.bs2, 12);   // only the first range
  EXPECT_EQ(c.kind[0], 1);
  EXPECT_EQ(c.fs[0][0], 3);
  EXPECT_EQ(c.fs[0][1], 2);
  EXPECT_EQ(c.hs[0][1], 4);
  EXPECT_EQ(c.b2[1], 1.0f);
  EXPECT_EQ(c.b3[2], 1.0f);
  // Ranges from high to low name the same beam sections and H-sections as from low to high.
  const BesecRec& d = BESEC_SETS()(4);
  EXPECT_EQ(d.bs1, 1);
  EXPECT_EQ(d.bs2, 6);
  EXPECT_EQ(d.kind[0], 1);
  EXPECT_EQ(d.hs[0][0], 1);
  EXPECT_EQ(d.hs[0][1], 2);
  ktr_test::Captured h = expect_runs({"BESEC ?", "BESEC ??"});
  EXPECT_TRUE(has_line(h, "BESEC BS= PA= B1= B2= B3= MET= TAB= FS= HS= AX="));
  EXPECT_TRUE(has_line(h, " BESEC data statement syntax :"));
  EXPECT_TRUE(has_line(h, "   . Beam forces and moments are created for all design cases"));
  // Sixty-four areas and no more.
  sectest::reset();
  std::vector<std::string> lines = {"BESEC BS=1"};
  for (int i = 0; i < 64; ++i) lines.push_back("BESEC PA=P" + std::to_string(i) + " FS=1,1 HS=1-2");
  expect_runs(lines);
  EXPECT_EQ(BESEC_SETS()(1).areas, 64);
  lines.push_back("BESEC PA=X FS=1,1 HS=1-2");
  expect_stop(sectest::run_lines({lines.back()}),
              {"", " ***ERROR in BESEC data statement", "    too many integration areas, max =  64"});
}

TEST_F(BesecReader, Errors) {
  sectest::expect_stops({
      {{"BESEC FS=1"}, {"", " ***ERROR in BESEC data statement syntax for item :FS=1", "    first item must be BS= or PA="}},
      {{"BESEC PA=A1 FS=1,1"},
       {"", " ***ERROR in BESEC data statement", "    integration area (PA=) is given before any beam section (BS=)"}},
      {{"BESEC BS=1", "BESEC PA=A FS=1 FS=2"},
       {"", " ***ERROR found in BESEC data statement :", "    illegal combination of F- and H-sections"}},
      {{"BESEC BS=1", "BESEC PA=A HS=1 FS=1-2 HS=3"},
       {"", " ***ERROR found in BESEC data statement :", "    illegal combination of F- and H-sections"}},
      {{"BESEC BS=1 AX=2"},
       {"", " ***ERROR found in BESEC data statement:", "    AX= must be placed in a integration area line",
        "    integration area line: starts with PA="}},
      {{"BESEC BS=3 B1=1,0,0 B1=0,1,0"}, {"", " ***ERROR found in BESEC data statement :", "    B1 already defined for BESEC   3"}},
      {{"BESEC BS=3 B2=1,0,0", "BESEC PA=A B2=0,1,0"}, {"", " ***ERROR in BESEC data statement :", "    B2 already defined for BESEC   3"}},
      {{"BESEC BS=3 B3=1", "BESEC PA=A B3=1"}, {"", " ***ERROR in BESEC data statement :", "    B3 already defined for BESEC   3"}},
      {{"BESEC BS=1 MET=3"}, {"", " ***ERROR in BESEC data statement syntax for item :", "MET=3"}},
      {{"BESEC BS=1 MET=01"}, {"", " ***ERROR in BESEC data statement syntax for item :", "MET=01"}},
      {{"BESEC BS=x"}, {"", " ***ERROR in BESEC data statement syntax for item :", "BS=x"}},
      {{"BESEC BS=1 B2=a"}, {"", " ***ERROR in BESEC data statement syntax for item :", "B2=a"}},
      {{"BESEC BS=1", "BESEC PA=A AX=x"}, {"", " ***ERROR in BESEC data statement syntax for item :", "AX=x"}},
      // FS= and HS= have no area on the beam-section line.
      {{"BESEC BS=1 FS=1"},
       {"", " ***ERROR in BESEC data statement syntax for item :", "FS=1",
        "    FS= and HS= must be placed in a integration area line (PA=)"}},
  });
}

// A strip in the XY plane: part W, F 1..4 at x = F - 0.5, H 1..2 at y = H - 1; solid
// sections paired (1, 2), (3, 4), each of length 1, thickness 0.2. Design case d of section
// (F, H): N2 = 100 F H, N12 = 10 H, M2 = 5 H, V2 = 20 F H, times d; case 3 carries case 1
// also as its imaginary part.
class Strip : public Beam {
 protected:
  void SetUp() override {
    Beam::SetUp();
    olc.parts = {{"W", 1, 4, 1, 2}};
    for (int f = 1; f <= 4; ++f)
      for (int h = 1; h <= 2; ++h) {
        beamtest::Section& s = olc.at("W", f, h);
        s.xyz[0] = static_cast<float>(f) - 0.5f;
        s.xyz[1] = static_cast<float>(h - 1);
        s.elems = {10 * f + h};
      }
    olc.install();
  }
  // The design-case set is made in the same run as the beam sections (the capture of a run
  // closes its files); `after` runs between the two.
  void make(int ndc = 3) { ndc_ = ndc; }
  ktr_test::Captured man(const std::function<void()>& after = [] {}) {
    return sectest::run([&] {
      beamtest::make_dec(olc, ndc_, [](const std::string&, int f, int h, int d) {
        std::array<float, 16> v{};
        const float m = d == 2 ? 2.0f : 1.0f;
        v[1] = m * 100.0f * static_cast<float>(f * h);
        v[2] = m * 10.0f * static_cast<float>(h);
        v[4] = m * 5.0f * static_cast<float>(h);
        v[7] = m * 20.0f * static_cast<float>(f * h);
        if (d == 3)
          for (int c = 0; c < 8; ++c) v[static_cast<std::size_t>(8 + c)] = v[static_cast<std::size_t>(c)];
        return v;
      });
      after();
      BESEC_MAN();
    });
  }
  int ndc_ = 3;
  GridOlc olc;
};

std::string fm(const char* id, int phase, int j, std::array<long, 6> v) {
  char buf[200];
  char ph[12];
  if (phase < 0) std::snprintf(ph, sizeof ph, "    ");
  else std::snprintf(ph, sizeof ph, "%4d", phase);
  std::snprintf(buf, sizeof buf, "%-9s%s%4d%12ld%12ld%12ld%12ld%12ld%12ld", id, ph, j, v[0], v[1], v[2], v[3], v[4], v[5]);
  return buf;
}

// The imaginary line of a complex case: "Wp  " or "WP  ", 13 blanks, six I12.
std::string imag(const char* head, std::array<long, 6> v) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s%13s%12ld%12ld%12ld%12ld%12ld%12ld", head, "", v[0], v[1], v[2], v[3], v[4], v[5]);
  return buf;
}

TEST_F(Strip, ForcesOfFixedAxes) {
  make();
  expect_runs({"BESEC BS=1-2 B1=0,1,0 B2=1,0,0 TAB=GE,FM,GR", "BESEC PA=W HS=1,1 FS=1-4"});
  int reads_before = 0;
  ktr_test::Captured c = man([&] { reads_before = olc.reads; });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Each listed section's OLC record once per beam section.
  EXPECT_EQ(olc.reads - reads_before, 8);
  const std::vector<std::string> want = {
      "Beam section geometry data, section No.   1",
      "Part= W         HS=1     FS=1-4",
      "                          X         Y         Z",
      "centre coordinates :     2.000     0.000     0.000",
      "B1-axis            :     0.000     1.000     0.000",
      "B2-axis            :     1.000     0.000     0.000",
      "B3-axis            :     0.000     0.000    -1.000",
      "integration length :     4.000",
      "integration area   :     0.800",
      "Beam section forces and moments : TAB=FM",
      "de-case   pha  bs           N          V2          V3           T          M2          M3",
      fm("OLC1", -1, 1, {1000, 40, -200, -100, 20, -500}),
      fm("OLC2", -1, 1, {2000, 80, -400, -200, 40, -1000}),
      fm("OLC3", -1, 1, {1000, 40, -200, -100, 20, -500}),
      // The imaginary part transformed exactly like the real part.
      imag("Wp  ", {1000, 40, -200, -100, 20, -500}),
      "Beam section geometry data, section No.   2",
      "Part= W         HS=2     FS=1-4",
      "centre coordinates :     2.000     1.000     0.000",
      fm("OLC1", -1, 2, {2000, 80, -400, -200, 40, -1000}),
      "Beam section forces and moments : TAB=GR",
      "Load-id   pha  bs L-coor.          N         V2         V3           T          M2          M3          XC          YC          ZC",
      "OLC1            1   0.000       1000         40       -200        -100          20        -500       2.000       0.000       0.000",
      "OLC1            2   1.000       2000         80       -400        -200          40       -1000       2.000       1.000       0.000",
      "OLC2            1   0.000       2000         80       -400        -200          40       -1000       2.000       0.000       0.000",
  };
  EXPECT_TRUE(ktr_test::in_order(c.lines, want)) << ktr_test::joined(c.lines);
  // No imaginary line for a real case.
  int wp = 0;
  for (const std::string& l : c.lines) wp += l.starts_with("Wp") ? 1 : 0;
  EXPECT_EQ(wp, 2);   // case 3 of both beam sections
  // The results stay with the record.
  const BesecWork& w = besec_work();
  EXPECT_NEAR(w.geometry[1][3], 1.0, 1e-9);
}

TEST_F(Strip, PhasesAndVariableAxes) {
  make();
  // A phase of 30 for case 3: printed with the phase ("WP" for its imaginary part), on the
  // graph line without the centre.
  expect_runs({"BESEC BS=1 B2=1,0,0 TAB=FM,GR", "BESEC PA=W HS=1,1 FS=1-4 AX=+2"});
  ktr_test::Captured c = man([] { DEPR_ARR()[2].set_int(144, 30); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // The mean of the 2-axes is B1 = (0, 1, 0): the same forces as with fixed axes.
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {fm("OLC1", -1, 1, {1000, 40, -200, -100, 20, -500}), fm("OLC2", -1, 1, {2000, 80, -400, -200, 40, -1000}),
                fm("OLC3", 30, 1, {1000, 40, -200, -100, 20, -500}), imag("WP  ", {1000, 40, -200, -100, 20, -500}),
                "OLC2            1   0.000       2000         80       -400        -200          40       -1000       2.000       0.000       0.000",
                "OLC3       30   1   0.000       1000         40       -200        -100          20        -500"}))
      << ktr_test::joined(c.lines);
  // AX=-2 turns B1 round, B3 = B1 x B2 = (0, 0, 1): V2 and M2 change sign (N, V3, T and M3
  // are even in B1 and B3 together).
  sectest::statement("BESEC INI");
  expect_runs({"BESEC BS=1 B2=2,0,0 TAB=FM", "BESEC PA=W HS=1,1 FS=1-4 AX=-2"});
  c = man();
  EXPECT_TRUE(has_line(c, fm("OLC1", -1, 1, {1000, -40, -200, -100, -20, -500}))) << ktr_test::joined(c.lines);
  // Opposite axes cancel: no mean axis.
  sectest::statement("BESEC INI");
  expect_runs({"BESEC BS=1 B2=1,0,0", "BESEC PA=W HS=1,1 FS=1-2 AX=2", "BESEC PA=W HS=1,1 FS=3-4 AX=-2"});
  expect_stop(man(), {"", " ***ERROR found during execution of a BESEC stmt. :",
                      "    the mean of the shell section axes of the beam section is zero", "    beam section No.     1"});
}

TEST_F(Strip, AxesOfBothGivenAndRanges) {
  make(1);
  // B2 and B3 both given: B3 is B1 x B2 (the given B3 is not used).
  expect_runs({"BESEC BS=1 B1=0,2,0 B2=1,0.5,0 B3=0,1,1 TAB=GE,FM", "BESEC PA=W HS=1,1 FS=1-4"});
  ktr_test::Captured c = man();
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"B3-axis            :     0.000     0.000    -1.000",
                                           fm("OLC1", -1, 1, {1000, 40, -200, -100, 20, -500})}))
      << ktr_test::joined(c.lines);
  // BS=2-1: the beam sections 1 and 2, as BS=1-2; FS=1,2: beam sections at F 1 and 3.
  sectest::statement("BESEC INI");
  expect_runs({"BESEC BS=2-1 B1=1,0,0 B2=0,1,0 TAB=GE", "BESEC PA=W FS=1,1 HS=1-2",
               "BESEC BS=5-6 B1=1,0,0 B2=0,1,0 TAB=GE", "BESEC PA=W FS=1,2 HS=1-2"});
  c = man();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"Beam section geometry data, section No.   1", "Part= W         FS=1     HS=1-2",
                                           "Beam section geometry data, section No.   2", "Part= W         FS=2     HS=1-2",
                                           "Beam section geometry data, section No.   5", "Part= W         FS=1     HS=1-2",
                                           "Beam section geometry data, section No.   6", "Part= W         FS=3     HS=1-2"}))
      << ktr_test::joined(c.lines);
}

TEST_F(Strip, Stops) {
  make(1);
  const std::string stmt = " ***ERROR found during execution of a BESEC stmt. :";
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"BESEC BS=1", "BESEC PA=W HS=1,1 FS=1-4"},
       {stmt, "    B1-axis is not given, flags variable beam axes", "    but either B2-axis or B3-axis is given",
        "    please give B2-axis or B3-axis"}},
      {{"BESEC BS=1 B2=1,0,0 B3=0,0,1", "BESEC PA=W HS=1,1 FS=1-4"},
       {stmt, "    B1-axis is not given, flags variable beam axes", "    but both B2-axis and B3-axis are given",
        "    please give B2-axis or B3-axis"}},
      {{"BESEC BS=1 B1=0,1,0", "BESEC PA=W HS=1,1 FS=1-4"},
       {stmt, "    B1-axis is given, flags fixed beam axes", "    but either B2-axis or B3-axis is given",
        "    please give B2-axis or B3-axis"}},
      {{"BESEC BS=1 B1=0,1,0 B2=1,0,0", "BESEC PA=W FS=1,1 HS=1-1"}, {stmt, "    H-sections must be given as a range"}},
      {{"BESEC BS=1 B1=0,1,0 B2=1,0,0", "BESEC PA=W HS=1,1 FS=3"}, {stmt, "    F-sections must be given as a range"}},
      // Outside the design model: an empty beam section, named by the last area.
      {{"BESEC BS=1 B1=0,1,0 B2=1,0,0", "BESEC PA=W HS=1,1 FS=5-6", "BESEC PA=Q HS=7,1 FS=1-3"},
       {" ***ERROR: no shell sections found for beam section:     1", "           Part= Q         HS=7     FS=1-3"}},
      {{"BESEC BS=1 B1=0,1,0 B2=1,0,0"}, {" ***ERROR: no shell sections found for beam section:     1"}},
      // Three solid sections: the third has no partner.
      {{"BESEC BS=1 B1=0,1,0 B2=1,0,0", "BESEC PA=W HS=1,1 FS=1-3"},
       {stmt, "    number of shell sections must be an even number, not      3", "    beam section No.     1"}},
      {{"BESEC BS=1 B1=0,1,0 B2=1,0,0 MET=2", "BESEC PA=W HS=1,1 FS=1-4"},
       {" ***ERROR found during execution of a BESEC stmt.", "    integration method key given: 2 (node forces)",
        "    integration of node forces is only available when DArevazo is used", "    please remove MET=2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines.back());
    sectest::statement("BESEC INI");
    expect_runs(k.lines);
    std::vector<std::string> want = {""};
    want.insert(want.end(), k.want.begin(), k.want.end());
    expect_stop(man(), want);
  }
  // B2 along B1: no axes at right angles.
  sectest::statement("BESEC INI");
  expect_runs({"BESEC BS=1 B1=0,1,0 B2=0,2,0", "BESEC PA=W HS=1,1 FS=1-4"});
  expect_stop(man(), {"", stmt, "    the beam axes are not at right angles to each other", "    beam section No.     1"});
  // Sections without thickness: no integration area.
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).th = 0.0f;
  sectest::statement("BESEC INI");
  expect_runs({"BESEC BS=1 B1=0,1,0 B2=1,0,0", "BESEC PA=W HS=1,1 FS=1-4"});
  expect_stop(man(), {"", stmt, "    the integration area of the beam section is zero", "    beam section No.     1"});
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).th = 0.2f;
  // Whole 8-node shell elements need their element nodes: no FE model, no width.
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).etype = 7;
  expect_stop(man(), {"", stmt, "    the width of an 8-node shell section needs its element nodes,",
                      "    but neither a KLN nor an ABAQUS result file is attached"});
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).etype = 3;
  // A section type without an integration length.
  olc.at("W", 4, 1).etype = 5;
  sectest::statement("BESEC INI");
  expect_runs({"BESEC BS=1 B1=0,1,0 B2=1,0,0", "BESEC PA=W HS=1,1 FS=1-4"});
  expect_stop(man(), {"", stmt, "    number of shell sections must be an even number, not      4", "    beam section No.     1",
                      "    no integration length for element type    5 of Part= W  FS=4  HS=1"});
}

TEST_F(Beam, ManagerNeedsItsFiles) {
  // No BESEC statement: nothing is needed.
  EXPECT_EQ(sectest::run(BESEC_MAN).status, -1);
  expect_runs({"BESEC BS=1 B1=1,0,0 B2=0,1,0", "BESEC PA=W HS=1,1 FS=1-4"});
  const std::string head = " ***ERROR: calc. of beam section forces/moments is ordered";
  expect_stop(sectest::run(BESEC_MAN), {"", head, "    but no OLC-file is attached to the run"});
  GridOlc olc;
  olc.install();
  expect_stop(sectest::run(BESEC_MAN), {"", head, "    but no shell sections are stored on OLC-file"});
  olc.parts = {{"W", 1, 2, 1, 1}};
  olc.at("W", 1, 1);
  olc.install();
  expect_stop(sectest::run(BESEC_MAN), {"", head, "    but no DEC-file is attached to the run"});
  auto zero = [](const std::string&, int, int, int) { return std::array<float, 16>{}; };
  expect_stop(sectest::run([&] {
                beamtest::make_dec(olc, 0, zero);
                BESEC_MAN();
              }),
              {"", head, "    but the DEC-file has no design cases"});
  expect_stop(sectest::run([&] {
                beamtest::make_dec(olc, 1, zero);
                dec_counters().ndsec = 0;
                BESEC_MAN();
              }),
              {"", head, "    but the DEC-file has no sections"});
}

// The width of an 8-node shell section: the span between opposite mid-side nodes nearer the
// beam-section plane (d1 = node 6 - node 2 = (0, 1), d2 = node 4 - node 8 = (2, 0)).
TEST_F(Beam, ShellWidth) {
  beamtest::ShellModel model;
  set_olc_model_source(&model);
  OlcSection s;
  s.superelement = 1;
  s.elems = {7};
  const float across_x[3] = {0, 1, 0}, across_y[3] = {1, 0, 0}, oblique[3] = {0.6f, 0.8f, 0};
  EXPECT_FLOAT_EQ(besec_width(s, across_x), 2.0f);
  EXPECT_FLOAT_EQ(besec_width(s, across_y), 1.0f);
  EXPECT_FLOAT_EQ(besec_width(s, oblique), 1.0f);   // |d1.B1| = 0.8 <= |d2.B1| = 1.2
  set_olc_model_source(nullptr);
}

// Quarter sections of 8-node shells (the element of ShellModel, 2 m x 1 m) cut across y by
// beam sections along x: F-section F of part Q, H-sections 1-2 in element 7 and 3-4 in
// element 8 (superelement 1), each pair at y = 0.5 -/+ a of its element, a set per test.
// Every section carries N1 = 100 kN/m. Each section's length is 0.866 x 2a; the element is
// 1 m wide across the beam section (node 6 - node 2).
class QuarterShells : public Beam {
 protected:
  void SetUp() override {
    Beam::SetUp();
    set_olc_model_source(&model);
    olc.parts = {{"Q", 1, 2, 1, 4}};
  }
  void TearDown() override {
    set_olc_model_source(nullptr);
    Beam::TearDown();
  }
  // Offsets of the two stress points from the element's middle: elements 7 and 8 of F-section f.
  void place(int f, float a7, float a8) {
    const float a[2] = {a7, a8};
    for (int h = 1; h <= 4; ++h) {
      beamtest::Section& s = olc.at("Q", f, h);
      const int e = (h - 1) / 2;
      s.xyz[0] = static_cast<float>(f) - 0.5f;
      s.xyz[1] = static_cast<float>(e) + 0.5f + (h % 2 == 1 ? -a[e] : a[e]);
      s.etype = 7;
      s.per = 4;
      s.th = 0.3f;
      s.elems = {7 + e};
    }
  }
  ktr_test::Captured man(const std::vector<std::string>& lines) {
    olc.install();
    sectest::statement("BESEC INI");
    expect_runs(lines);
    return sectest::run([&] {
      beamtest::make_dec(olc, 1, [](const std::string&, int, int, int) {
        std::array<float, 16> v{};
        v[0] = 100.0f;
        return v;
      });
      BESEC_MAN();
    });
  }
  // The first two lines of the warning of beam section j on element (external number).
  static std::vector<std::string> warning(int j, int element, const char* sum) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  " ***WARNING : beam section%6d: the integration lengths of the shell sections of element%8d (superelement    1)",
                  j, element);
    return {buf, std::string("    add up to") + sum + " m, but the element is     1.000 m wide across the beam section:"};
  }
  static int count(const ktr_test::Captured& c, std::string_view start) {
    int n = 0;
    for (const std::string& l : c.lines) n += l.starts_with(start) ? 1 : 0;
    return n;
  }
  beamtest::ShellModel model;
  GridOlc olc;
};

constexpr float kGauss = 0.28867513f;   // 0.5 / sqrt(3): the Gauss points of a 1 m width

TEST_F(QuarterShells, LengthsAgainstTheElementWidth) {
  // Sum of the lengths 4 x 0.866 a; a warning above 1 % off the width 1.000 m, either way.
  struct Case {
    float a;
    const char* length;   // integration length printed
    const char* sum;      // nullptr: no warning
    long n;
  };
  const std::vector<Case> cases = {
      {0.25f, "     0.866", "     0.866", 87},      // the quarter points: 13.4 % lost
      {kGauss, "     1.000", nullptr, 100},         // the Gauss points: the whole width
      {0.2859f, "     0.990", nullptr, 99},         // 0.9904: within 1 %
      {0.2917f, "     1.010", "     1.010", 101},   // 1.0105: beyond
      {0.2801f, "     0.970", "     0.970", 97},    // 0.9703
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.a);
    place(1, k.a, k.a);
    const int before = run_info().warnings;
    ktr_test::Captured c = man({"BESEC BS=1 B1=1,0,0 B2=0,1,0 TAB=GE,FM", "BESEC PA=Q FS=1,1 HS=1-2"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_TRUE(has_line(c, std::string("integration length :") + k.length)) << ktr_test::joined(c.lines);
    EXPECT_TRUE(has_line(c, fm("OLC1", -1, 1, {k.n, 0, 0, 0, 0, 0}))) << ktr_test::joined(c.lines);
    if (k.sum == nullptr) {
      EXPECT_EQ(count(c, " ***WARNING"), 0) << ktr_test::joined(c.lines);
      EXPECT_EQ(run_info().warnings, before);
      continue;
    }
    const std::vector<std::string> w = warning(1, 107, k.sum);
    EXPECT_TRUE(ktr_test::in_order(
        c.lines, {w[0], w[1],
                  "    the stress points of the FE results do not lie at the element's Gauss points",
                  "    (a section's length is 0.866 x the distance to its partner: half the element's width at its Gauss points only)",
                  "Beam section geometry data, section No.   1"}))
        << ktr_test::joined(c.lines);
    EXPECT_EQ(count(c, " ***WARNING"), 1);
    EXPECT_EQ(run_info().warnings, before + 1);
  }
}

TEST_F(QuarterShells, OneWarningPerBeamSection) {
  // F 1: element 7 at its Gauss points, element 8 at its quarter points; F 2: both at the
  // quarter points. One warning each, the first element named and the others counted.
  place(1, kGauss, 0.25f);
  place(2, 0.25f, 0.25f);
  const int before = run_info().warnings;
  ktr_test::Captured c = man({"BESEC BS=1-2 B1=1,0,0 B2=0,1,0 TAB=GE", "BESEC PA=Q FS=1,1 HS=1-4"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {warning(1, 108, "     0.866")[0], "integration length :     1.866", warning(2, 107, "     0.866")[0],
                "    more elements of the beam section whose lengths do not add up:       1",
                "integration length :     1.732"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(count(c, " ***WARNING"), 2);
  EXPECT_EQ(count(c, "    more elements of the beam section"), 1);
  EXPECT_EQ(run_info().warnings, before + 2);
}

TEST_F(QuarterShells, WhatIsNotCompared) {
  place(1, 0.25f, 0.25f);
  // A section that two areas list is integrated twice, but counts once against the width: the
  // Gauss points give no warning.
  place(2, kGauss, kGauss);
  ktr_test::Captured c = man({"BESEC BS=1 B1=1,0,0 B2=0,1,0 TAB=GE,FM", "BESEC PA=Q FS=2,1 HS=1-2",
                              "BESEC PA=Q FS=2,1 HS=1-2"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(has_line(c, "integration length :     2.000")) << ktr_test::joined(c.lines);
  EXPECT_EQ(count(c, " ***WARNING"), 0) << ktr_test::joined(c.lines);
  // Solid sections (type 3) and whole-element shell sections are not compared.
  for (int h = 1; h <= 2; ++h) olc.at("Q", 1, h).etype = 3;
  c = man({"BESEC BS=1 B1=1,0,0 B2=0,1,0 TAB=GE", "BESEC PA=Q FS=1,1 HS=1-2"});
  EXPECT_TRUE(has_line(c, "integration length :     0.866")) << ktr_test::joined(c.lines);
  EXPECT_EQ(count(c, " ***WARNING"), 0) << ktr_test::joined(c.lines);
  // Whole-element sections take the width each (two in one element: 2.000).
  for (int h = 1; h <= 2; ++h) {
    olc.at("Q", 1, h).etype = 7;
    olc.at("Q", 1, h).per = 1;
  }
  c = man({"BESEC BS=1 B1=1,0,0 B2=0,1,0 TAB=GE", "BESEC PA=Q FS=1,1 HS=1-2"});
  EXPECT_TRUE(has_line(c, "integration length :     2.000")) << ktr_test::joined(c.lines);
  EXPECT_EQ(count(c, " ***WARNING"), 0) << ktr_test::joined(c.lines);
  for (int h = 1; h <= 2; ++h) olc.at("Q", 1, h).per = 4;
  // Without the FE model's nodes there is no width: the integration goes on without a word.
  set_olc_model_source(nullptr);
  c = man({"BESEC BS=1 B1=1,0,0 B2=0,1,0 TAB=GE", "BESEC PA=Q FS=1,1 HS=1-2"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(has_line(c, "integration length :     0.866")) << ktr_test::joined(c.lines);
  EXPECT_EQ(count(c, " ***WARNING"), 0) << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// Two 20-node hexahedra of side 1 in x, y, z: element 1 over x 0..1, element 2 over x 1..2.
// Node positions 1-8 lie on the face y = 0 (face 1), 13-20 on y = 1 (face 2), corners first
// in the face lists. Element 1 takes its forces from IHEX_NFOR ((0, 10, 0) at every node of
// face 2), element 2 from K u with K = 2 I and u = (d, 5 d, 0) at every node in case d.
class TwoHexes : public BesecSolidSource {
 public:
  int stiffness_calls = 0, node_reads = 0, nfor_calls = 0;
  static void point(int iel, int pos, double p[3]) {
    // pos 1..20: ring position r of the layer y = 0, 0.5 or 1.
    static const double ring[8][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
    static const double mid[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double x0 = iel == 1 ? 0.0 : 1.0;
    if (pos <= 8) {
      p[0] = x0 + ring[pos - 1][0], p[1] = 0, p[2] = ring[pos - 1][1];
    } else if (pos <= 12) {
      p[0] = x0 + mid[pos - 9][0], p[1] = 0.5, p[2] = mid[pos - 9][1];
    } else {
      p[0] = x0 + ring[pos - 13][0], p[1] = 1, p[2] = ring[pos - 13][1];
    }
  }
  static std::array<int, 8> positions(int face) {
    const int base = face == 1 ? 0 : 12;
    return {base + 1, base + 3, base + 5, base + 7, base + 2, base + 4, base + 6, base + 8};
  }
  void face(int, int iel, const float dir[3], int& type, int& face, std::array<int, 8>& nodes) override {
    type = iel == 99 ? 1 : 3;
    face = dir[1] > 0 ? 2 : 1;
    const std::array<int, 8> pos = positions(face);
    for (int q = 0; q < 8; ++q) nodes[static_cast<std::size_t>(q)] = 100 * iel + pos[static_cast<std::size_t>(q)];
  }
  std::array<float, 3> node(int, int n) override {
    double p[3];
    point(n / 100, n % 100, p);
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  }
  void face_centre(const std::array<float, 24>& pts, std::array<float, 3>& c, float& area) override {
    for (int k = 0; k < 3; ++k) {
      float s = 0;
      for (int q = 0; q < 4; ++q) s -= 0.25f * pts[static_cast<std::size_t>(3 * q + k)];
      for (int q = 4; q < 8; ++q) s += 0.5f * pts[static_cast<std::size_t>(3 * q + k)];
      c[static_cast<std::size_t>(k)] = s;
    }
    area = 1.0f;
  }
  void material(int, int, double& e, double& nu) override {
    e = 3.0e7;
    nu = 0.2;
  }
  void element(int, int iel, std::array<int, 20>& nodes, double x[60]) override {
    for (int q = 1; q <= 20; ++q) {
      nodes[static_cast<std::size_t>(q - 1)] = 100 * iel + q;
      point(iel, q, x + 3 * (q - 1));
    }
  }
  void face_positions(int, int face, std::array<int, 8>& pos) override { pos = positions(face); }
  void displacements(int, int ncases, double* u) override {
    ++node_reads;
    for (int d = 1; d <= ncases; ++d) {
      u[3 * (d - 1)] = d;
      u[3 * (d - 1) + 1] = 5.0 * d;
      u[3 * (d - 1) + 2] = 0;
    }
  }
  std::string integration_option() override { return "REDU"; }
  bool node_forces_flag(int iel) override { return iel == 1; }
  void stiffness(const std::string& option, const double*, double e, double, double k[3600]) override {
    EXPECT_EQ(option, "REDU");
    EXPECT_EQ(e, 3.0e7);
    ++stiffness_calls;
    for (int i = 0; i < 3600; ++i) k[i] = 0.0;
    for (int i = 0; i < 60; ++i) k[i + 60 * i] = 2.0;
  }
  void node_forces(int iel, double f[60]) override {
    ++nfor_calls;
    EXPECT_EQ(iel, 1);
    for (int i = 0; i < 60; ++i) f[i] = 0.0;
    for (int q = 13; q <= 20; ++q) f[3 * (q - 1) + 1] = 10.0;
  }
};

// Section (S, 1, 1) holds element 1 with its point near y = 1 (face 2, towards +B1 = +y);
// (S, 2, 1) holds element 2 near y = 0 (face 1, towards -B1); (S, 3, 1) holds element 1 again.
class Solids : public beamtest::BeamRun {
 protected:
  void SetUp() override {
    BeamRun::SetUp();
    olc.parts = {{"S", 1, 3, 1, 1}};
    const float pts[3][3] = {{0.5f, 0.9f, 0.5f}, {1.5f, 0.1f, 0.5f}, {0.5f, 0.2f, 0.5f}};
    const int elem[3] = {1, 2, 1};
    for (int f = 1; f <= 3; ++f) {
      beamtest::Section& s = olc.at("S", f, 1);
      for (int k = 0; k < 3; ++k) s.xyz[k] = pts[f - 1][k];
      s.elems = {elem[f - 1]};
    }
    olc.install();
    set_besec_solid_source(&hexes);
    NONLI_PROGRAM() = "ZOZOZU";
  }
  void TearDown() override {
    NONLI_PROGRAM() = "";
    BeamRun::TearDown();
  }
  ktr_test::Captured man() {
    return sectest::run([&] {
      beamtest::make_dec(olc, 2, [](const std::string&, int, int, int) { return std::array<float, 16>{}; });
      BESEC_MAN();
    });
  }
  GridOlc olc;
  TwoHexes hexes;
};

TEST_F(Solids, NodeForcesAgainstHandValues) {
  expect_runs({"BESEC BS=1 B1=0,1,0 B2=1,0,0 MET=2 TAB=GE,FM", "BESEC PA=S HS=1,1 FS=1-3"});
  ktr_test::Captured c = man();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Face centres (0.5, 1, 0.5) and (1.5, 0, 0.5), area 1 each: C = (1, 0.5, 0.5).
  // Case 1: element 1 F = (0, 80, 0), M = (0, 0, -40); element 2, with the sign of its own
  // face (-1), F = 8 (-2, -10, 0), M = (0, 0, -48): N 0, V2 -16, M3 = -M.B3... B3 = (0, 0, -1).
  // Case 2: element 2 doubles: F = (-32, -80, 0), M = (0, 0, -136).
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"Beam section geometry data, section No.   1", "Part= S         HS=1     FS=1-3",
                                           "centre coordinates :     1.000     0.500     0.500",
                                           "1-axis             :     0.000     1.000     0.000",
                                           "3-axis             :     0.000     0.000    -1.000",
                                           "integration area   :     2.000",
                                           "de-case   pha  bs           N          V2          V3           T          M2          M3",
                                           fm("OLC1", -1, 1, {0, -16, 0, 0, 0, 88}), fm("OLC2", -1, 1, {-80, -32, 0, 0, 0, 136})}))
      << ktr_test::joined(c.lines);
  // Element 1 counts once though two sections hold it; one stiffness, every node read once.
  EXPECT_EQ(hexes.stiffness_calls, 1);
  EXPECT_EQ(hexes.node_reads, 20);
  EXPECT_EQ(hexes.nfor_calls, 2);
  EXPECT_NEAR(besec_work().force(0, 2, 0), -80.0, 1e-9);
}

TEST_F(Solids, OnlySolidsOfTheInHouseSolver) {
  olc.at("S", 2, 1).elems = {99};
  expect_runs({"BESEC BS=1 B1=0,1,0 B2=1,0,0 MET=2", "BESEC PA=S HS=1,1 FS=1-3"});
  expect_stop(man(),
              {"", " ***ERROR met in subroutine BESEC_INT2: integration of node forces.",
               "          superelement:    1 internal element:     99", "          illegal element type found.",
               "          BESEC ... MET=2 is implemented for 20-nodes solid elements only.",
               "          Hint: try BESEC ... MET=1"});
}

}  // namespace
}  // namespace ktr

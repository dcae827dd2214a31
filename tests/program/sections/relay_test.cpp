// The rebar layers of a section (RELAY_CRE) against hand values: the placement through the
// thickness, directions, overrides, the 88-byte record, the derived terms, the tension
// depths, RELOC_CHE, RELOC_CNT, RELAY_FIND and every stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "program/sections/section_items.h"
#include "tests/program/sections/sections_fixture.h"

namespace ktr {
namespace {

using sectest::expect_runs;
using sectest::expect_stop;
using Relay = sectest::SecRun;

constexpr double kPi = 3.14159265358979;

// Forms the layers of the section in SECTION_CUR; the run must not stop.
void form() {
  ktr_test::Captured c = sectest::run([] { RELAY_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}
const RlayRec& layer(int i) { return RLAY_SEC().rec[static_cast<std::size_t>(i)]; }

struct Want {
  std::string label;
  int face;
  double x3, cover;
};

// The placement of the layers through a section of 0.5 m.
TEST_F(Relay, PlacementTable) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::vector<Want> want;
  };
  const std::vector<Case> cases = {
      {"first face-1 layer by its offset", {"RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1"}, {{"A", 1, -0.20, 0.05}}},
      {"first face-1 layer by its cover",
       {"RETYP ID=1 AR=1.E-3 C2=0.04 DI=16", "RELOC ID=A RT=1 FA=1"},
       {{"A", 1, -0.202, 0.04}}},
      {"offset with cover: the cover is kept",
       {"RETYP ID=1 AR=1.E-3 OS=0.05 C2=0.03 DI=20", "RELOC ID=A RT=1 FA=1"},
       {{"A", 1, -0.20, 0.03}}},
      {"a later layer without offset lies inside the previous one",
       {"RETYP ID=1 AR=1.E-3 C2=0.04 DI=16", "RETYP ID=2 AR=1.E-3 TH=20", "RELOC ID=A RT=1 FA=1",
        "RELOC ID=B RT=2 FA=1"},
       {{"A", 1, -0.202, 0.04}, {"B", 1, -0.184, 0.056}}},
      {"a later layer with offset keeps its place, even overlapping",
       {"RETYP ID=1 AR=1.E-3 C2=0.04 DI=16", "RETYP ID=2 AR=1.E-3 OS=0.03 DI=10", "RELOC ID=A RT=1 FA=1",
        "RELOC ID=B RT=2 FA=1"},
       {{"A", 1, -0.202, 0.04}, {"B", 1, -0.22, 0.025}}},
      {"face 2, first by cover, then stacked",
       {"RETYP ID=1 AR=1.E-3 C2=0.03 DI=20", "RETYP ID=2 AR=1.E-3 TH=10", "RELOC ID=C RT=1 FA=2",
        "RELOC ID=D RT=2 FA=2"},
       {{"C", 2, 0.21, 0.03}, {"D", 2, 0.195, 0.05}}},
      {"face 2 by offset", {"RETYP ID=1 AR=1.E-3 OS=0.06 TH=20", "RELOC ID=C RT=1 FA=2"}, {{"C", 2, 0.19, 0.05}}},
      {"faces counted apart: a face-2 layer between face-1 layers",
       {"RETYP ID=1 AR=1.E-3 C2=0.04 DI=16", "RETYP ID=2 AR=1.E-3 TH=20", "RETYP ID=3 AR=1.E-3 C2=0.05",
        "RELOC ID=A RT=1 FA=1", "RELOC ID=C RT=3 FA=2", "RELOC ID=B RT=2 FA=1"},
       {{"A", 1, -0.202, 0.04}, {"C", 2, 0.20, 0.05}, {"B", 1, -0.184, 0.056}}},
      {"face 0 by x3", {"RETYP ID=1 AR=1.E-3 OS=0.1 DI=10", "RELOC ID=M RT=1 FA=0"}, {{"M", 0, 0.1, 0.145}}},
      {"the RELOC offset overrides the type's",
       {"RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1 OS=0.07"},
       {{"A", 1, -0.18, 0.07}}},
      {"the RELOC cover overrides the type's",
       {"RETYP ID=1 AR=1.E-3 C2=0.05 DI=16", "RELOC ID=A RT=1 FA=1 COV=30"},
       {{"A", 1, -0.212, 0.03}}},
      // One layer in the place of the first entry with the fields of the second; the cover
      // given only by the first still applies.
      {"a later entry of the same label takes the layer over",
       {"RETYP ID=1 AR=1.E-3 DI=16", "RETYP ID=2 AR=2.E-3 DI=20", "RETYP ID=3 AR=1.E-3 OS=0.1",
        "RELOC ID=A RT=1 FA=1 COV=40", "RELOC ID=B RT=3 FA=1", "RELOC ID=A RT=2 FA=1"},
       {{"A", 1, -0.20, 0.04}, {"B", 1, -0.15, 0.1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sectest::reset();
    expect_runs(c.lines);
    sectest::section("P", 1, 1, 0.5f);
    form();
    ASSERT_EQ(RLAY_SEC().count, static_cast<int>(c.want.size()));
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      const RlayRec& r = layer(static_cast<int>(i));
      EXPECT_EQ(trim_right(r.label()), c.want[i].label) << i;
      EXPECT_EQ(r.face(), c.want[i].face) << i;
      EXPECT_NEAR(r.x3(), c.want[i].x3, 1e-6) << i;
      EXPECT_NEAR(r.cover(), c.want[i].cover, 1e-6) << i;
    }
  }
  // The take-over: entry 3 with type 2 (area 2.E-3) in the first slot.
  EXPECT_EQ(layer(0).entry(), 3);
  EXPECT_EQ(layer(0).type(), 2);
  EXPECT_FLOAT_EQ(layer(0).area(), 2.e-3f);
}

TEST_F(Relay, NoLayersAndExtremes) {
  sectest::section("P", 1, 1, 0.4f);
  form();
  using S = SectionCurRecord;
  EXPECT_EQ(RLAY_SEC().count, 0);
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(S::kRebarLimits), -0.2f);
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(S::kRebarLimits + 1), 0.2f);
  EXPECT_EQ(SECTION_CUR().word_f(S::kRelayValues), 0.0f);
  EXPECT_EQ(SECTION_CUR().word_f(S::kRelayValues + 1), 0.0f);
  // Entries of other parts or outside the ranges: none applies.
  expect_runs({"RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1 PA=Q", "RELOC ID=B RT=1 FA=1 FS=10-5",
               "RELOC ID=C RT=1 FA=2 FS=2-4"});
  form();
  EXPECT_EQ(RLAY_SEC().count, 0);
  // FS=0 applies to every F-section.
  expect_runs({"RELOC ID=D RT=1 FA=2 FS=0 HS=1"});
  form();
  EXPECT_EQ(RLAY_SEC().count, 1);
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(S::kRebarLimits), -0.2f);   // no face-1 layer
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(S::kRebarLimits + 1), 0.15f);
  EXPECT_EQ(SECTION_CUR().word_i(S::kRebarCount), 1);
}

TEST_F(Relay, Directions) {
  expect_runs({"RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1 AL=0.5", "RELOC ID=B RT=1 FA=1 AL=-90",
               "RELOC ID=C RT=1 FA=1 AL=90", "RELOC ID=D RT=1 FA=1 AL=30", "RELOC ID=E RT=1 FA=1 AL=-0.9"});
  sectest::section("P", 1, 1, 0.5f);
  form();
  const float want[5][2] = {{1, 0}, {0, -1}, {0, 1}, {std::cos(30.0f * 0.017453292f), std::sin(30.0f * 0.017453292f)}, {1, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(layer(i).d1(), want[i][0]) << i;
    EXPECT_EQ(layer(i).d2(), want[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(layer(0).angle(), 0.5f);   // the angle itself as stored
}

// A global reference plane maps the direction onto the section's axes; the pair is normalised
// and its first component made non-negative.
TEST_F(Relay, ReferencePlanes) {
  sectest::AxesOlc olc;
  set_olc_source(&olc);
  expect_runs({"RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1 AL=30 RP=XY", "RELOC ID=B RT=1 FA=1 AL=30 RP=YZ"});
  sectest::section("P", 1, 1, 0.5f);
  const double c30 = std::cos(30 * kPi / 180), s30 = std::sin(30 * kPi / 180);
  // Axis 1 against global X: the second component changes its sign.
  olc.axes = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
  form();
  EXPECT_NEAR(layer(0).d1(), c30, 1e-6);
  EXPECT_NEAR(layer(0).d2(), -s30, 1e-6);
  // YZ plane onto axes (0, 0.6, 0.8), (0, -0.8, 0.6): p = 0.6 c + 0.8 s, q = -0.8 c + 0.6 s.
  olc.axes = {0, 0.6f, 0.8f, 0, -0.8f, 0.6f, 1, 0, 0};
  form();
  EXPECT_NEAR(layer(1).d1(), 0.6 * c30 + 0.8 * s30, 1e-6);
  EXPECT_NEAR(layer(1).d2(), -0.8 * c30 + 0.6 * s30, 1e-6);
  // A section in the XZ plane: (cos 30, sin 30, 0) maps to (-cos 30, 0), stored as (1, 0).
  olc.axes = {-1, 0, 0, 0, 0, 1, 0, 1, 0};
  form();
  EXPECT_FLOAT_EQ(layer(0).d1(), 1.0f);
  EXPECT_FLOAT_EQ(layer(0).d2(), 0.0f);
  // A direction along the section normal has no direction in the section.
  olc.axes = {0, 0, 1, 0, 1, 0, 1, 0, 0};
  expect_runs({"RELOC ID=C RT=1 FA=2 RP=XY"});
  expect_stop(sectest::run(RELAY_CRE), {"", "***ERROR : the direction of RELOC ID=C lies normal to the section plane",
                                        "           PART=P         FS=   1  HS=   1"});
  // No OLC-file: the reference plane is refused.
  set_olc_source(nullptr);
  expect_stop(sectest::run(RELAY_CRE), {"", "***ERROR : a reference plane is given in a RELOC statement",
                                        "           but no OLC-file is attached : illegal"});
}

// Every field of one layer record, read as the 88 bytes the DEC-file carries.
TEST_F(Relay, BytesOfOneRecord) {
  expect_runs({"RMPNS ID=3", "RETYP ID=5000000000 MP=3 NR=2 DI=16 CC=200 OS=0.05",
               "RELOC ID=X1 RT=5000000000-5000000009 FA=1 AL=90", "REFAC ID=X1 RF=0.8"});
  sectest::run(RELOC_CHE);
  sectest::section("P", 1, 1, 0.5f, {0.1f, 0.2f, 0.0f, 0.0f});
  form();
  ASSERT_EQ(RLAY_SEC().count, 1);
  unsigned char b[88];
  std::memcpy(b, layer(0).w.data(), 88);
  auto i32 = [&](int off) {
    std::int32_t v;
    std::memcpy(&v, b + off, 4);
    return v;
  };
  auto i64 = [&](int off) {
    std::int64_t v;
    std::memcpy(&v, b + off, 8);
    return v;
  };
  auto f32 = [&](int off) {
    float v;
    std::memcpy(&v, b + off, 4);
    return v;
  };
  const double ar = kPi * 0.008 * 0.008 * 2 / 0.2;   // 0.0020106
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "X1  ");
  EXPECT_EQ(i32(4), 1);
  EXPECT_EQ(i64(8), 5000000000LL);
  EXPECT_EQ(i64(16), 5000000000LL);
  EXPECT_EQ(i64(24), 5000000009LL);
  EXPECT_EQ(i32(32), 3);
  EXPECT_EQ(i32(36), 1);
  EXPECT_NEAR(f32(40), 0.8 * ar, 1e-8);                    // reduced area
  EXPECT_NEAR(f32(44), -0.20, 1e-7);
  EXPECT_EQ(f32(48), 90.0f);
  EXPECT_EQ(f32(52), 0.0f);
  EXPECT_EQ(f32(56), 1.0f);
  EXPECT_NEAR(f32(60), -0.2, 1e-7);                        // -(0 x 0.1 + 1 x 0.2)
  EXPECT_NEAR(f32(64), 4 * ar / (0.75 * 0.016 * 1.15), 1e-5);   // unreduced AR
  EXPECT_NEAR(f32(68), 0.042, 1e-7);                       // no cover given: OS - DI/2
  EXPECT_NEAR(f32(72), 0.2, 1e-6);                         // pi DI^2/4 NR / AR = CC
  // hef = min(0.12, 0.05) + min(0.12, 0.45) = 0.17.
  EXPECT_NEAR(f32(76), 0.1 * 0.016 * 0.17 / ar + 0.2, 1e-5);
  EXPECT_EQ(f32(80), 0.016f);                              // the bar diameter, kept with the layer
  EXPECT_EQ(i32(84), 0);
  // The derived type: area and label.
  EXPECT_NEAR(RETYP_SETS()(1).ar, ar, 1e-9);
  EXPECT_EQ(RETYP_SETS()(1).label, " 2.0D16C200");
}

// The millimetres of a bar label, cut toward zero; lengths no field can show stay finite.
TEST(BarLabel, Millimetres) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float metres;
    long long mm;
  } cases[] = {{0.016f, 16}, {0.2f, 200}, {0.0125f, 12}, {0.0f, 0}, {1.0e20f, 1000000000000000LL},
               {kInf, 1000000000000000LL}, {-kInf, -1000000000000000LL},
               {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(secread::label_mm(c.metres), c.mm) << c.metres;
}

TEST_F(Relay, TensionDepths) {
  using S = SectionCurRecord;
  // Face 1 at x3 -0.24 (d = 0.01), face 2 at 0.2 and 0.1 with areas 1 and 3 (mean 0.125,
  // d = 0.125); the last layer's DI is 0.02.
  expect_runs({"RETYP ID=1 AR=1.E-3 OS=0.01 DI=16", "RETYP ID=2 AR=1.E-3 OS=0.05", "RETYP ID=3 AR=3.E-3 OS=0.15 DI=20",
               "RELOC ID=A RT=1 FA=1", "RELOC ID=B RT=2 FA=2", "RELOC ID=C RT=3 FA=2"});
  sectest::section("P", 1, 1, 0.5f);
  form();
  EXPECT_NEAR(SECTION_CUR().word_f(S::kRelayValues), 0.025, 1e-6);      // min(2.5 d, h/2)
  EXPECT_NEAR(SECTION_CUR().word_f(S::kRelayValues + 1), 0.25, 1e-6);   // min(0.3125, 0.25)
  EXPECT_NEAR(SECTION_CUR().word_f(S::kRebarLimits), -0.24, 1e-6);
  EXPECT_NEAR(SECTION_CUR().word_f(S::kRebarLimits + 1), 0.2, 1e-6);
  // EC2 raises a depth to d + 1.5 DI of the last layer: 0.01 + 0.03.
  set_D_COD(DCOD_EC2);
  form();
  EXPECT_NEAR(SECTION_CUR().word_f(S::kRelayValues), 0.04, 1e-6);
  EXPECT_NEAR(SECTION_CUR().word_f(S::kRelayValues + 1), 0.25, 1e-6);
}

TEST_F(Relay, SectionSetsAndCounts) {
  expect_runs({"SESET ID=1 XR=0,10", "SESET ID=2 PA=Q", "RETYP ID=1 AR=1.E-3 OS=0.05",
               "RELOC ID=A RT=1 FA=1 SS=1 PA=NONE FS=99", "RELOC ID=B RT=1 FA=2 SS=2", "RELOC ID=C RT=1 FA=2 PA=P",
               "RELOC ID=C RT=1 FA=2"});
  // The set decides, not PA= or FS=; the count is of entries, not labels.
  EXPECT_EQ(RELOC_CNT("P", 1, 1, 5, 0, 0), 3);
  EXPECT_EQ(RELOC_CNT("P", 1, 1, 20, 0, 0), 2);
  EXPECT_EQ(RELOC_CNT("Q", 1, 1, 20, 0, 0), 2);
  EXPECT_EQ(RELOC_CNT("R", 1, 1, 20, 0, 0), 1);
  EXPECT_TRUE(reloc_uses_sets());
  sectest::section("P", 1, 1, 0.5f, {}, {5, 0, 0});
  form();
  ASSERT_EQ(RLAY_SEC().count, 2);
  EXPECT_EQ(trim_right(layer(0).label()), "A");
  EXPECT_EQ(trim_right(layer(1).label()), "C");
  EXPECT_EQ(layer(1).entry(), 4);
  sectest::section("P", 1, 1, 0.5f, {}, {50, 0, 0});
  form();
  EXPECT_EQ(RLAY_SEC().count, 1);
}

TEST_F(Relay, ReservedAreas) {
  expect_runs({"RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1 AL=45", "RELOC ID=B RT=1 FA=2",
               "RERES ID=B RA=1.E-4", "RERES ID=B,only RA=2.E-4 PA=P", "RERES ID=B RA=4.E-4 PA=Q",
               "RERES ID=A RA=1.E-4"});
  sectest::section("P", 1, 1, 0.5f);
  form();
  int index = 9, face = 9;
  float angle = 0, reserved = 0;
  RELAY_FIND("B", index, face, angle, reserved);
  EXPECT_EQ(index, 2);   // the ",only" reservation names the layer
  EXPECT_EQ(face, 2);
  EXPECT_FLOAT_EQ(reserved, 3.e-4f);
  RELAY_FIND("A", index, face, angle, reserved);
  EXPECT_EQ(index, 0);
  EXPECT_FLOAT_EQ(angle, 45.0f);
  EXPECT_FLOAT_EQ(reserved, 1.e-4f);
  RELAY_FIND("C", index, face, angle, reserved);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(reserved, 0.0f);
}

TEST_F(Relay, Stops) {
  const std::string loc = "           PART=P         FS=   2  HS=   3";
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
    bool check = false;   // RELOC_CHE first
  };
  const std::vector<Case> cases = {
      {{"RETYP ID=1 AR=1.E-3", "RELOC ID=A RT=1 FA=1"},
       {"", "***ERROR : could not place outer rebar layer face 1", "           because neither offset nor cover is given",
        loc, "           please check the RETYP/RELOC statements"}},
      {{"RETYP ID=1 AR=1.E-3 TH=20", "RELOC ID=A RT=1 FA=2"},
       {"", "***ERROR : could not place outer rebar layer face 2", "           because neither offset nor cover is given",
        loc, "           please check the RETYP/RELOC statements"}},
      {{"RETYP ID=1 AR=1.E-3 OS=0.3", "RELOC ID=A RT=1 FA=1"},
       {"", "***ERROR : rebar layer face 1 has got a positive x3-coord.", loc,
        "           please check the RETYP/RELOC statements"}},
      {{"RETYP ID=1 AR=1.E-3 OS=0.3", "RELOC ID=A RT=1 FA=2"},
       {"", "***ERROR : rebar layer face 2 has got a negative x3-coord.", loc, "           check the RETYP/RELOC statements"}},
      {{"RELOC ID=A RT=1 FA=2"},
       {"", "*** ERROR found in subr. RETYP_RET : no RETYP statements found", "    please add RETYP statements"}},
      {{"RETYP ID=2 AR=1.E-3", "RELOC ID=AB RT=1 FA=2"},
       {"", "***ERROR found in subr. RELOC_CHE :  cannot find RETYP No.                1",
        "         referenced from a RELOC statement for AB"}},
      {{"RETYP ID=1 NR=2 CC=200", "RELOC ID=A RT=1"},
       {"", "***ERROR found for RETYP No.                1", "         Area shold be defined by AR=ar or DI=di NR=nbar CC=cc",
        "         DI=di is not defined"},
       true},
      {{"RETYP ID=1 NR=0 DI=16 CC=200", "RELOC ID=A RT=1"},
       {"", "***ERROR found for RETYP No.                1", "         Area shold be defined by AR=ar or DI=di NR=nbar CC=cc",
        "         NR=nbar is not defined"},
       true},
      {{"RETYP ID=1 DI=16", "RELOC ID=A RT=1"},
       {"", "***ERROR found for RETYP No.                1", "         Area shold be defined by AR=ar or DI=di NR=nbar CC=cc",
        "         CC=cc is not defined"},
       true},
      {{"RMPNS ID=2", "RETYP ID=1 AR=1.E-3 MP=3", "RELOC ID=A RT=1"},
       {"", "***ERROR found in subr. RELOC_CHE : cannot find RMPxx set No.   3",
        "         referenced from a RETYP statement ID=       1"},
       true},
      // No rebar material set given at all.
      {{"RETYP ID=1 AR=1.E-3", "RELOC ID=A RT=1"},
       {"", "***ERROR found in subr. RELOC_CHE : cannot find RMPxx set No.   1",
        "         referenced from a RETYP statement ID=       1"},
       true},
      // A missing type is found when the first type of a range is looked at.
      {{"RMPEC ID=1", "RETYP ID=2 AR=1.E-3", "RELOC ID=ZZ RT=1-2"},
       {"", "***ERROR found in subr. RELOC_CHE :  cannot find RETYP No.                1",
        "         referenced from a RELOC statement for ZZ"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    sectest::reset();
    expect_runs(c.lines);
    sectest::section("P", 2, 3, 0.5f);
    expect_stop(sectest::run(c.check ? RELOC_CHE : RELAY_CRE), c.want);
  }
  // Without the x3 check the misplaced layers pass.
  sectest::reset();
  expect_runs({"RETYP ID=1 AR=1.E-3 OS=0.3", "RELOC ID=A RT=1 FA=1"});
  DEPAR_BLOCK().word(DeparBlock::kZChe) = 0;
  sectest::section("P", 2, 3, 0.5f);
  form();
  EXPECT_NEAR(layer(0).x3(), 0.05, 1e-6);
}

// The override slots and the design step hold 30 layers: a 31st label stops the run naming
// the section instead of writing past them.
TEST_F(Relay, MoreThanThirtyLayersStop) {
  std::vector<std::string> lines = {"RETYP ID=1 AR=1.E-3 OS=0.1"};
  for (int i = 1; i <= 31; ++i) lines.push_back("RELOC ID=L" + std::to_string(i) + " RT=1 FA=0");
  expect_runs(lines);
  sectest::section("P", 2, 3, 0.5f);
  expect_stop(sectest::run(RELAY_CRE), {"", "***ERROR : more rebar layers than a section can hold, max = 30",
                                        "           PART=P         FS=   2  HS=   3"});
  // Thirty are fine, and so are more entries of the same labels.
  sectest::reset();
  lines.pop_back();
  lines.push_back("RELOC ID=L1 RT=1 FA=0");
  expect_runs(lines);
  form();
  EXPECT_EQ(RLAY_SEC().count, 30);
}

}  // namespace
}  // namespace ktr

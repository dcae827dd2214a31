// BASCO_FOR, BASCO_DIS, OLC_FOR, OLC_DIS and BASCO_SRCH: the five force groups over the
// combinations of the evaluation's edge cases, computed by hand from the OLC rows below.
#include <gtest/gtest.h>

#include "program/loadcases/combination.h"
#include "program/materials/telay.h"
#include "tests/program/loadcases/eval_fixture.h"

namespace ktr {
namespace {

using lctest::EvalRun;
using lctest::expect_runs;
using F8 = std::array<float, 8>;

// Fixture for the hand-computed cases. A force row holds eight real values and then eight
// imaginary ones, a displacement row six and six. Only OLC 3 is a wave, so only its second half
// may reach a result.
class Combination : public EvalRun {
 protected:
  void SetUp() override {
    EvalRun::SetUp();
    // OLC 1, 2 and 4 ordinary (with imaginary values that must not be used), OLC 3 a wave.
    lctest::set_olc_list({{1, 0}, {2, 0}, {3, 1}, {4, 0}});
    // The imaginary halves of OLC 1, 2 and 4 are non-zero on purpose: if one leaked in, G3 would
    // show 91 or 7 where zero is expected.
    rows_.forces[1] = {1, 2, 3, 4, 5, 6, 7, 8, 91, 92, 93, 94, 95, 96, 97, 98};
    rows_.forces[2] = {10, 20, 30, 40, 50, 60, 70, 80, 1, 1, 1, 1, 1, 1, 1, 1};
    rows_.forces[3] = {2, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 0, 5, 0, 0, 0};
    rows_.forces[4] = {100, 0, 0, 5, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7};
    rows_.disp[1] = {1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9};
    rows_.disp[3] = {1, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 4};
  }
};

// G1 .. G5 of a combination, each eight values.
struct Groups {
  // Groups a case leaves out of its braces are zero, and they are compared like the others, so a
  // short initialiser also claims that nothing lands in the remaining groups.
  F8 g[5] = {};
};

// `lines` are run first, then BASCO_FOR is called with `bas` and `version`; version 0 is used
// where no ELC version is picked.
struct ForCase {
  const char* what;
  std::vector<std::string> lines;
  int bas, version;
  Groups want;
};

// The buffer starts at -1 so that a component BASCO_FOR fails to write differs from an expected
// zero.
BasForces forces(int b, int g) {
  BasForces f;
  f.fill(-1.0f);
  BASCO_FOR(b, g, f);
  return f;
}

// The factored sum is 1.35 x 1 + 1.5 x 10 = 16.35 in the first component. An eccentricity takes N
// times EX off the moment: 5 - 100 x 0.1 = -5 for OLC 4, and for the wave 3 - 2 x 0.1 = 2.8 and 5
// - 4 x 0.1 = 4.6. In the nested case the factor comes on top: 2 x (5 - 10) = -10.
TEST_F(Combination, GroupsOfTheEdgeCases) {
  const F8 ilc5 = {10, 0, 0, 0, 4, 0, 0, 0};
  const std::vector<ForCase> cases = {
      {"ordinary OLC terms", {"BASCO ID=1 LF=1.35 OLC=1 LF=1.5 OLC=2"}, 1, 0,
       {{{16.35f, 32.7f, 49.05f, 65.4f, 81.75f, 98.1f, 114.45f, 130.8f}}}},
      {"LDFAC F1-3 only", {"LDFAC ID=7 F1-3=1.3", "BASCO ID=1 LDF=7 OLC=1"}, 1, 0, {{{1.3f, 2.6f, 3.9f, 0, 0, 0, 0, 0}}}},
      {"LDFAC eccentricity", {"LDFAC ID=7 FA=1 EX=0.1", "BASCO ID=1 LDF=7 OLC=4"}, 1, 0, {{{100, 0, 0, -5, 0, 0, 0, 0}}}},
      {"LDFAC of another part", {"LDFAC ID=7 FA=1 PA=WALL", "BASCO ID=1 LDF=7 OLC=4"}, 1, 0, {}},
      {"complex-wave OLC", {"BASCO ID=1 LF=2 OLC=3"}, 1, 0, {{{}, {4, 0, 0, 6, 0, 0, 0, 0}, {0, 8, 0, 0, 10, 0, 0, 0}}}},
      {"ordinary OLC TYP=I", {"BASCO ID=1 TYP=I OLC=1"}, 1, 0, {{{}, {}, {1, 2, 3, 4, 5, 6, 7, 8}}}},
      {"ordinary OLC TYP=R", {"BASCO ID=1 TYP=R OLC=1"}, 1, 0, {{{}, {1, 2, 3, 4, 5, 6, 7, 8}}}},
      {"ordinary OLC TYP=F", {"BASCO ID=1 TYP=F OLC=1"}, 1, 0, {{{}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}}}},
      {"ILC TYP=R: G2 and G5", {"INPLC ID=5 N1=10 M2=4", "BASCO ID=1 TYP=R ILC=5"}, 1, 0, {{{}, ilc5, {}, {}, ilc5}}},
      {"ILC TYP=F: G4 and G5", {"INPLC ID=5 N1=10 M2=4", "BASCO ID=1 TYP=F ILC=5"}, 1, 0, {{{}, {}, {}, ilc5, ilc5}}},
      {"nested ILC: G1 halved, no G5", {"INPLC ID=5 N1=10 M2=4", "BASCO ID=1 ILC=5", "BASCO ID=2 LF=0.5 BAS=1"}, 2, 0,
       {{{5, 0, 0, 0, 2, 0, 0, 0}}}},
      {"nested groups keep their places whatever the BAS term's type",
       {"BASCO ID=1 OLC=3 TYP=F OLC=1", "BASCO ID=2 TYP=I LF=2 BAS=1"}, 2, 0,
       {{{}, {4, 0, 0, 6, 0, 0, 0, 0}, {0, 8, 0, 0, 10, 0, 0, 0}, {2, 4, 6, 8, 10, 12, 14, 16}}}},
      {"nested result moved by the eccentricity of the BAS term",
       {"LDFAC ID=7 FA=2 EX=0.1", "BASCO ID=1 OLC=4", "BASCO ID=2 LDF=7 BAS=1"}, 2, 0, {{{200, 0, 0, -10, 0, 0, 0, 0}}}},
      // The eccentricity belongs to the location: the imaginary part moves as the real part.
      {"eccentricity on both parts of a wave", {"LDFAC ID=7 FA=1 EX=0.1", "BASCO ID=1 LDF=7 OLC=3"}, 1, 0,
       {{{}, {2, 0, 0, 2.8f, 0, 0, 0, 0}, {0, 4, 0, 0, 4.6f, 0, 0, 0}}}},
      {"ELC of a version without REROV record is the OLC",
       {"REROV ID=A BAS=9", "BASCO ID=9 OLC=2", "BASCO ID=1 ELC=1"}, 1, 2, {{{1, 2, 3, 4, 5, 6, 7, 8}}}},
      {"RESTART terms carry nothing", {"BASCO ID=1 OLC=1 RESTART=12 CS=3"}, 1, 0, {{{1, 2, 3, 4, 5, 6, 7, 8}}}},
  };
  for (const ForCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases reuse BAS 1 and 2, so each starts from a reset. The OLC list has to be set again after
    // it, while the rows filled in SetUp serve all cases.
    lctest::reset();
    lctest::set_olc_list({{1, 0}, {2, 0}, {3, 1}, {4, 0}});
    combinations(c.lines);
    const BasForces f = forces(c.bas, c.version);
    // The result is flat, eight values per group: component 2 of G3 is at 8 x 2 + 1 = 17.
    for (int g = 0; g < 5; ++g)
      for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(f[static_cast<std::size_t>(8 * g + j)], c.want.g[g][static_cast<std::size_t>(j)], 1e-4f)
            << "G" << g + 1 << " component " << j + 1;
    // LDFAC 7 and INPLC 5 are defined anew with other values in several cases, so both tables are
    // emptied before the next one.
    for (const char* s : {"LDFAC INI", "INPLC INI"}) testing::statement(s);
  }
}

// The force enters G1 and G5 even under TYP=R, with G2 left at zero. With LF=2 the axial part is
// -2 x 1000 = -2000 and the moment 2 x 1000 x 0.1 = 200.
TEST_F(Combination, PrestressGoesToTheOrdinaryAndTheDirectGroup) {
  expect_runs({"TEMAT ID=3 FSY=1.E6 ESK=2.E8", "TELOC ID=2"});
  TlaySec& t = TLAY_SEC();
  // The layer record is written straight into the shared table, so the count and the vector size
  // must be set together. Its ID matches TELOC 2 and PLC=2, its MAT the TEMAT 3 that supplies ESK.
  t.count = 1;
  t.rec.assign(1, TlayRec{});
  TlayRec& r = t.rec[0];
  r.set_i(TlayRec::ID, 2);
  r.set_i(TlayRec::MAT, 3);
  r.set_f(TlayRec::AREA, 1.0e-3f);
  r.set_f(TlayRec::EP0, 5.0e-3f);
  r.set_f(TlayRec::X3, 0.1f);
  r.set_f(TlayRec::C, 1.0f);
  // P = 1.0e-3 x 5.0e-3 x 2.0e8 = 1000 kN/m along axis 1, at x3 = 0.1 m.
  combinations({"LDFAC ID=7 FA=2 EX=0.5", "BASCO ID=1 LF=2 TYP=R PLC=2", "BASCO ID=2 LDF=7 PLC=2", "BASCO ID=3 BAS=1"});
  // BAS 2 reaches the same 200 through FA=2. Had EX=0.5 been applied as for an OLC, the moment
  // would be 200 + 2000 x 0.5 = 1200. BAS 3 nests BAS 1 and keeps G1 but drops G5.
  BasForces f = forces(1, 0);
  EXPECT_NEAR(f[BAS_G1], -2000.0f, 1e-2f);
  EXPECT_NEAR(f[BAS_G1 + 3], 200.0f, 1e-3f);
  EXPECT_NEAR(f[BAS_G5], -2000.0f, 1e-2f);
  EXPECT_EQ(f[BAS_G2], 0.0f);
  // The eccentricity of an LDFAC set does not move prestress.
  f = forces(2, 0);
  EXPECT_NEAR(f[BAS_G1 + 3], 200.0f, 1e-3f);
  f = forces(3, 0);
  EXPECT_NEAR(f[BAS_G1], -2000.0f, 1e-2f);
  EXPECT_EQ(f[BAS_G5], 0.0f);
  // The table reference outlives the test, so the record is removed by hand, count and vector
  // together.
  t.count = 0;
  t.rec.clear();
  testing::statement("TEMAT INI");
  testing::statement("TELOC INI");
}

TEST_F(Combination, IdentitiesOutsideTheTableStop) {
  // Identities 1 and 4 leave a gap: 3 lies below the highest one and gives "not found", while 0
  // and -2 give "out of range".
  combinations({"BASCO ID=1 OLC=1", "BASCO ID=4 OLC=2"});
  lctest::expect_stop_in([] { BasForces f; BASCO_FOR(0, 0, f); },
                         {"", " ***ERROR found in BASCO_FOR", "    BAS No. out of range :      0"});
  lctest::expect_stop_in([] { BasForces f; BASCO_FOR(3, 0, f); },
                         {"", " ***ERROR found in BASCO_FOR", "    BAS No. not found :      3"});
  // BASCO_DIS checks its identity as BASCO_FOR does.
  lctest::expect_stop_in([] { std::array<float, 18> d; BASCO_DIS(-2, 0, d); },
                         {"", " ***ERROR found in BASCO_DIS", "    BAS No. out of range :     -2"});
  lctest::expect_stop_in([] { std::array<float, 18> d; BASCO_DIS(3, 0, d); },
                         {"", " ***ERROR found in BASCO_DIS", "    BAS No. not found :      3"});
}

TEST_F(Combination, Displacements) {
  // A load factor holds until the next LF, so the TYP=R term of BAS 1 still has factor 2. D1
  // collects 2 + 3 = 5 times the row of OLC 1, and D2 twice the row.
  combinations({"INPLC ID=5 N1=10", "BASCO ID=1 LF=2 OLC=1 ILC=5 TYP=R OLC=1 TYP=F LF=3 OLC=1",
                "BASCO ID=2 LF=0.5 OLC=3", "BASCO ID=3 LF=2 BAS=2 TYP=I LF=1 OLC=1"});
  std::array<float, 18> d;
  BASCO_DIS(1, 0, d);
  // Types 1 and F to D1, R to D2; the ILC term carries no displacements.
  for (int j = 0; j < 6; ++j) {
    EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(BAS_D1 + j)], 5.0f * (j + 1));
    EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(BAS_D2 + j)], 2.0f * (j + 1));
    EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(BAS_D3 + j)], 0.0f);
  }
  BASCO_DIS(3, 0, d);
  const std::array<float, 18> want = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 2 + 3, 3, 4, 5, 6 + 4};
  for (int j = 0; j < 18; ++j) EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(j)], want[static_cast<std::size_t>(j)]) << j;
  // One OLC without REROV record: its node row, and zeros for an ordinary OLC's imaginary part.
  std::array<float, 12> o;
  OLC_DIS(1, 1, o);
  EXPECT_EQ(o, (std::array<float, 12>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  OLC_DIS(3, 0, o);
  EXPECT_EQ(o, (std::array<float, 12>{1, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 4}));
  std::array<float, 16> of;
  // The 7s in the second half of the row must come back as zeros because OLC 4 is not a wave.
  OLC_FOR(4, 0, of);
  EXPECT_EQ(of, (std::array<float, 16>{100, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Combination, SearchForLocationFactors) {
  // BAS 1 has no LDF itself but nests BAS 3, which has one, so the search must go past BAS 2 and
  // report 3. BAS 5 nests only BAS 2 and finds nothing.
  combinations({"BASCO ID=1 OLC=1 BAS=2 BAS=3", "BASCO ID=2 OLC=2", "BASCO ID=3 LDF=4 OLC=1", "BASCO ID=5 OLC=1 BAS=2"});
  int flag = 0, found = 0;
  BASCO_SRCH(1, flag, found);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(found, 3);
  // On a failed search both outputs must stay as the caller set them; 77 is no identity used here,
  // so a write to `found` would show.
  flag = 0;
  found = 77;
  BASCO_SRCH(5, flag, found);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(found, 77);
}

}  // namespace
}  // namespace ktr

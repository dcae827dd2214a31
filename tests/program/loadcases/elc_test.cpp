// The equilibrium load cases: coefficients -A^-1 r checked by hand and by their residuals, the
// verification prints, OLC_FOR of an ELC, and the stops of ELC_CRE and REROV_LOR.
#include <gtest/gtest.h>

#include <cmath>

#include "program/common/nonli_data.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/elc.h"
#include "program/feresults/lores.h"
#include "program/loadcases/rerov.h"
#include "tests/program/loadcases/eval_fixture.h"

namespace ktr {
namespace {

using lctest::EvalRun;

// Three REROV combinations with the resultant vectors (1, 1, 0), 2 x (0, 1, 1) and (1, 0, 1):
// OLC 4 with (4, 4, 4) = 2 R1 + 1 R2 + 2 R3 takes the coefficients (-2, -1, -2).
const std::vector<std::string> kThree = {
    "LORES 1 REAL 1 1 0", "LORES 2 REAL 0 1 1", "LORES 3 REAL 1 0 1", "LORES 4 REAL 4 4 4",
    "LORES 5 REAL 1 1 0", "LORES 5 IMAG 0 1 1", "LORES 6 REAL 0 0 3", "LORES 6 IMAG 1 1 1",
    "BASCO ID=11 OLC=1", "BASCO ID=12 LF=2 OLC=2", "BASCO ID=13 OLC=3",
    "REROV ID=A BAS=11-13", "REROV ID=B BAS=11-13 ELC=1-2"};

// Fixture for the ELC tests: solve() stores the statements and runs ELC_CRE, whose coefficients
// the tests then read through coef(), ELC_PRI, OLC_FOR or BASCO_FOR. All of these need a
// successful solve() first.
class Elc : public EvalRun {
 protected:
  // The base set-up runs first, so the list set here is the one in force. Each pair is an OLC
  // number and its wave flag; the numbers run from 1 without gaps, so number and position in the
  // list agree.
  void SetUp() override {
    EvalRun::SetUp();
    // OLC 5 is a wave; OLC 6 is not, though its record has an imaginary part.
    lctest::set_olc_list({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}});
  }
  // Stops sets this program name. Clearing it here also covers a test that leaves early through an
  // ASSERT.
  void TearDown() override {
    NONLI_PROGRAM() = Text<8>();
    EvalRun::TearDown();
  }
  // Only ELC_CRE is captured, so the status and lines returned are its own: -1 when it returns, 1
  // when it stops.
  ktr_test::Captured solve(const std::vector<std::string>& lines) {
    combinations(lines);
    return ktr_test::capture_listing([] { ELC_CRE(); });
  }
};

// Record, j and col count from 1. The OLC at position i has its real coefficients in column 2i-1
// and its imaginary ones in column 2i. The pointer is not checked here, so a test must know that
// the record exists.
double coef(int record, int j, int col) { return elc_coefficients(record)->at(j, col); }

TEST_F(Elc, CoefficientsAreMinusTheInverseTimesTheResultants) {
  ktr_test::Captured r = solve(kThree);
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  ASSERT_NE(elc_coefficients(1), nullptr);
  // Two columns for each of the six OLCs and one further pair, 14 in all.
  EXPECT_EQ(elc_coefficients(1)->cols, 2 * (6 + 1));
  // One row per OLC, one value per combination. The columns of A are (1,1,0), (0,2,2) and (1,0,1);
  // the factor LF=2 halves the coefficient of OLC 2 to -0.5. For OLC 6 with (0,0,3): 1.5 (1,1,0) -
  // 0.75 (0,2,2) - 1.5 (1,0,1) = (0,0,-3), which cancels it.
  const double want[6][3] = {{-1, 0, 0}, {0, -0.5, 0}, {0, 0, -1}, {-2, -1, -2}, {-1, 0, 0}, {1.5, -0.75, -1.5}};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(coef(1, j, 2 * i - 1), want[i - 1][j - 1], 1e-12) << i << " " << j;
  // A wave OLC gets its imaginary column; an ordinary one keeps zeros there.
  EXPECT_NEAR(coef(1, 2, 10), -0.5, 1e-12);
  // Columns 12 and 8 are the imaginary ones of OLC 6 and OLC 4. OLC 6 has IMAG resultants in its
  // LORES data, but the wave flag of the OLC list decides.
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(coef(1, j, 12), 0.0);
    EXPECT_EQ(coef(1, j, 8), 0.0);
  }
  // Record B covers OLCs 1 and 2 only: OLC 4 keeps zeros there.
  EXPECT_NEAR(coef(2, 1, 1), -1.0, 1e-12);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(coef(2, j, 7), 0.0);

  // Residuals: r + sum C R(BAS j) below 1e-5 for every OLC of the range, real and imaginary.
  std::array<std::array<double, 6>, 3> big{};
  // Fills the resultants of combinations 11 to 13 with their load factors applied, so combination
  // 12 counts as (0,2,2).
  for (int j = 0; j < 3; ++j) REROV_LOR(11 + j, big[static_cast<std::size_t>(j)]);
  for (const LoresRec& rec : lores_table()) {
    const int i = OLC_LIST().position(rec.lc);
    for (int c = 0; c < 3; ++c) {
      // The imaginary part counts only for the wave OLC 5. That of OLC 6 has no coefficients to
      // balance it and would leave a residual of 1.
      double re = rec.re[c], im = rec.lc == 5 ? rec.im[c] : 0.0;
      for (int j = 1; j <= 3; ++j) {
        // For OLC 4 and the first component: 4 - 2 x 1 - 1 x 0 - 2 x 1 = 0.
        re += coef(1, j, 2 * i - 1) * big[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)];
        im += coef(1, j, 2 * i) * big[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)];
      }
      EXPECT_LT(std::fabs(re), 1e-5) << rec.lc;
      EXPECT_LT(std::fabs(im), 1e-5) << rec.lc;
    }
  }
}

// ELC_PRI prints the coefficients and then the resultants left after applying them. Balanced OLCs
// show zeros; OLC 4 under version B has zero coefficients and so keeps its full 4, 4, 4.
TEST_F(Elc, VerificationPrint) {
  ASSERT_EQ(solve(kThree).status, -1);
  ktr_test::Captured r = ktr_test::capture_listing([] { ELC_PRI(); });
  ASSERT_EQ(r.status, -1);
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {"Verification print of ELC coeffisients", "", " REROV version letter : A",
                "  ELC           BAS  11      BAS  12      BAS  13", "    1 REAL    -1.000000     0.000000     0.000000",
                "  ELC           BAS  11      BAS  12      BAS  13", "    4 REAL    -2.000000    -1.000000    -2.000000",
                "    5 REAL    -1.000000     0.000000     0.000000", "    5 IMAG     0.000000    -0.500000     0.000000",
                "    6 REAL     1.500000    -0.750000    -1.500000", "    6 IMAG     0.000000     0.000000     0.000000",
                " REROV version letter : B", "    4 REAL     0.000000     0.000000     0.000000", "", "",
                "Verification print of ELC load resultants :", " REROV version letter : A",
                "  ELC               R1          R2          R3", "    4 REAL    0.000000    0.000000    0.000000",
                "    5 IMAG    0.000000    0.000000    0.000000",
                // OLC 6 is no wave: its imaginary resultants stay as they are.
                "    6 IMAG    1.000000    1.000000    1.000000", " REROV version letter : B",
                "    4 REAL    4.000000    4.000000    4.000000"}))
      << ktr_test::joined(r.lines);
}

TEST_F(Elc, OlcForcesOfAnElc) {
  ASSERT_EQ(solve(kThree).status, -1);
  // Each row holds 16 values, the eight real components followed by the eight imaginary ones. OLCs
  // 1 to 3 each load a different component, so every coefficient can be seen separately in the
  // result.
  rows_.forces[1] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  rows_.forces[2] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  rows_.forces[3] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  rows_.forces[4] = {10, 10, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  rows_.forces[5] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  std::array<float, 16> f;
  // ELC 4, version A: OLC 4 - 2 x OLC 1 - 1 x (2 x OLC 2) - 2 x OLC 3.
  OLC_FOR(4, 1, f);
  // 10 - 2 x 1, 10 - 1 x 2 x 1 and 10 - 2 x 1 give the three eights; the fourth component stays 1
  // because none of the combinations loads it.
  EXPECT_EQ(f, (std::array<float, 16>{8, 8, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Version B does not cover OLC 4: the plain OLC.
  OLC_FOR(4, 2, f);
  EXPECT_EQ(f[0], 10.0f);
  // A wave: the real part with the real, the imaginary part with the imaginary coefficients.
  OLC_FOR(5, 1, f);
  // Real: -1 x OLC 1 puts -1 in the first place. Imaginary: -0.5 x (2 x OLC 2) puts -1 in the
  // second place of the upper half, index 9.
  EXPECT_EQ(f, (std::array<float, 16>{-1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 2, 0, 0, 0}));
  BasForces b;
  // Combination 20 needs a new solve, so the statements and the OLC list are given again after the
  // reset; the forces in rows_ are still those set above.
  lctest::reset();
  lctest::set_olc_list({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}});
  ASSERT_EQ(solve([] {
              std::vector<std::string> l = kThree;
              l.push_back("BASCO ID=20 LF=0.5 ELC=4 ELC=5");
              return l;
            }()).status, -1);
  BASCO_FOR(20, 1, b);
  for (int j = 0; j < 8; ++j) {
    // LF=0.5 applied to the forces found above: g1 is half of ELC 4, g2 half the real part of ELC
    // 5 and g3 half its imaginary part, for example 0.5 x 2 = 1 in the fifth place.
    const float g1[8] = {4, 4, 4, 0.5f, 0, 0, 0, 0}, g2[8] = {-0.5f, 0, 0, 0.5f, 0, 0, 0, 0}, g3[8] = {0, -0.5f, 0, 0, 1, 0, 0, 0};
    EXPECT_FLOAT_EQ(b[static_cast<std::size_t>(BAS_G1 + j)], g1[j]);
    EXPECT_FLOAT_EQ(b[static_cast<std::size_t>(BAS_G2 + j)], g2[j]);
    EXPECT_FLOAT_EQ(b[static_cast<std::size_t>(BAS_G3 + j)], g3[j]);
  }
}

// Each case gives ELC_CRE one reason to stop and expects status 1 with the messages of that
// reason.
TEST_F(Elc, Stops) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> want;
    // Sets a program name for the case. The same lines that stop at the combination count without
    // it then get past that check and stop at the unfilled combination, reported as number 0.
    bool nonli = false;
  };
  // In "singular", combination 12 is three times OLC 1, so the columns (1,2) and (3,6) are
  // parallel and the determinant is 1 x 6 - 3 x 2 = 0. "combination count" has one combination for
  // two reaction components.
  const std::vector<Case> cases = {
      {"no LORES", {"BASCO ID=11 OLC=1", "REROV ID=A BAS=11"},
       {" ***ERROR: equilibrium loadcase (ELC) is referenced but no LORES data are found"}},
      {"combination count", {"LORES 1 REAL 1 0", "BASCO ID=11 OLC=1", "REROV ID=A BAS=11"},
       {" ***ERROR found in REROV/LORES data statements :", "    the number of REROV BAS-combinations must equal",
        "    the number of reaction components given in LORES statements"}},
      {"singular", {"LORES 1 REAL 1 2", "BASCO ID=11 OLC=1", "BASCO ID=12 LF=3 OLC=1", "REROV ID=C BAS=11-12"},
       {" ***ERROR found when calculating ELC-coeffisients :", "    equation system is singular !",
        "    REROV version letter : C"}},
      {"LORES of an OLC without LOADC", {"LORES 1 REAL 1", "LORES 9 REAL 1", "BASCO ID=11 OLC=1", "REROV ID=A BAS=11"},
       {" ***ERROR found when calculating ELC-coefficients :", "    LORES is given for OLC :    9",
        "    this OLC is not defined by a LOADC stmt."}},
      {"BAS term", {"LORES 1 REAL 1", "BASCO ID=10 OLC=1", "BASCO ID=11 BAS=10", "REROV ID=A BAS=11"},
       {"  ***ERROR found for BAS combination :           11",
        "     only OLC is legal for BAS used in REROV-statements !"}},
      {"OLC without LORES", {"LORES 1 REAL 1", "BASCO ID=11 OLC=2", "REROV ID=A BAS=11"},
       {"  ***ERROR found for BAS combination :           11",
        "     OLC referenced but not found in LORES data :            2"}},
      {"complex LORES", {"LORES 1 REAL 1", "LORES 1 IMAG 1", "BASCO ID=11 OLC=1", "REROV ID=A BAS=11"},
       {"  ***ERROR found for BAS combination :           11", "     contains wave load, illegal for a REROV comb. !"}},
      {"fewer combinations with NONLI", {"LORES 1 REAL 1 0", "BASCO ID=11 OLC=1", "REROV ID=A BAS=11"},
       {"  ***ERROR found in a REROV statement", "     BAS referenced but not defined :            0"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lctest::reset();
    // LORES data of the case before must not remain, or "no LORES" and the cases about missing
    // OLCs could find them.
    testing::statement("LORES INI");
    // Only OLCs 1 and 2 exist here, which is what makes LORES 9 an undefined OLC.
    lctest::set_olc_list({{1, 0}, {2, 0}});
    // Assigned in both branches, so a name set by one case does not reach the next.
    NONLI_PROGRAM() = c.nonli ? Text<8>("ZOZOZU") : Text<8>();
    ktr_test::Captured r = solve(c.lines);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
  lctest::reset();
  // ELC_CRE is called directly and not through solve(), because the case is that no REROV
  // statement was given.
  lctest::expect_stop_in([] { ELC_CRE(); },
                         {"", " ***ERROR: equilibrium loadcase (ELC) is referenced but no REROV data are found"});
}

}  // namespace
}  // namespace ktr

// The accounts of the BAS combinations: the ILC/PLC/BLC account by hand, the OLC/ELC account and
// the FE load-case factors multiplied by the OLC forces against BASCO_FOR, the printed rows, the
// OLC factor tables and the load resultants.
#include <gtest/gtest.h>

#include <cmath>

#include "program/loadcases/accounts.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/elc.h"
#include "tests/program/loadcases/eval_fixture.h"

namespace ktr {
namespace {

using lctest::EvalRun;

// Drives the BAS account routines on small hand-made load cases and compares their factors with
// hand-worked numbers or with forces summed by another routine. A test first fixes the OLC list,
// then fills rows_.forces where forces are needed, then runs the statements, and only then calls a
// routine. The list, the statements and the DEPAR words are state outside the fixture that the
// routines read, so this order matters. Tests with ELC terms go through with_elc, which also
// solves the ELC coefficients before the account is taken.
class Accounts : public EvalRun {
 protected:
  void SetUp() override {
    EvalRun::SetUp();
    DEPAR_BLOCK().word(DeparBlock::kIWav) = 1;
  }
  void TearDown() override {
    // The word lives outside the fixture, so a value left here would carry over into later tests.
    DEPAR_BLOCK().word(DeparBlock::kIWav) = 0;
    EvalRun::TearDown();
  }
  // OLCs 1 to 4 ordinary, 5 a wave; three REROV combinations of OLCs 1 to 3 (version A), the
  // ELC coefficients solved.
  void with_elc(const std::vector<std::string>& more) {
    lctest::set_olc_list({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}});
    for (int n = 1; n <= 5; ++n) {
      std::array<float, 16> f{};
      // Gives whole numbers from -4 to 6 that vary with both OLC and component, so a swapped index
      // changes the sums. For OLC 1, k=0 gives 7 % 11 - 4 = 3. Elements 0 to 7 are the real
      // forces, 8 to 15 the imaginary ones.
      for (int k = 0; k < 16; ++k) f[static_cast<std::size_t>(k)] = static_cast<float>((n * 7 + k * 3) % 11) - 4.0f;
      rows_.forces[n] = f;
    }
    // The resultants of OLCs 1 to 3 are linearly independent, so the coefficients are unique. OLC
    // 4 with (4,4,4) is 2, 1 and 2 times BAS 11, 12 and 13; the middle one is 1 because BAS 12
    // already carries LF=2.
    std::vector<std::string> lines = {"LORES 1 REAL 1 1 0", "LORES 2 REAL 0 1 1", "LORES 3 REAL 1 0 1", "LORES 4 REAL 4 4 4",
                                      "LORES 5 REAL 1 2 0", "LORES 5 IMAG 0 3 1", "BASCO ID=11 OLC=1", "BASCO ID=12 LF=2 OLC=2",
                                      "BASCO ID=13 OLC=3", "REROV ID=A BAS=11-13"};
    // The test's own BAS lines go in before ELC_CRE runs, together with the REROV combinations.
    lines.insert(lines.end(), more.begin(), more.end());
    combinations(lines);
    ktr_test::Captured r = ktr_test::capture_listing([] { ELC_CRE(); });
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  }
};

TEST_F(Accounts, IlcAccountByHand) {
  // LF stays in force until the next LF, so PLC 5 and the TYP=R term of ILC 6 still carry the 3
  // given before BAS=2.
  combinations({"INPLC ID=5 N1=1", "INPLC ID=6 N1=1", "TELOC ID=5", "LDFAC ID=2 FA=4 PA=DOME",
                "BASCO ID=1 ILC=5 LF=3 BAS=2 PLC=5 TYP=R ILC=6 TYP=I LF=2 ILC=6 TYP= LDF=2 ILC=7",
                "BASCO ID=2 LF=2 ILC=5", "INPLC ID=7 N2=1"});
  int level = 1;
  BASCO_ACC(level, 1, 90);
  const IlcAccount& a = basco_account();
  ASSERT_EQ(a.count, 3);
  EXPECT_EQ(a.capacity, 16);
  // ILC 5: 1.0 + 2.0 from the nested BAS (the BAS term's own factor 3 not applied) + 3.0 of
  // PLC 5 (the kind is not compared): one entry, of kind ILC.
  EXPECT_EQ(a.lilc[0], (std::array<std::int32_t, 4>{5, 1, 1, 1}));
  EXPECT_FLOAT_EQ(a.filc[0][0], 6.0f);
  // At 90 degrees with I_WAV=+1: TYP=R adds (almost) nothing, TYP=I its full factor.
  EXPECT_EQ(a.lilc[1], (std::array<std::int32_t, 4>{6, 1, 1, 2}));
  EXPECT_NEAR(a.filc[1][0], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(a.fiic[1][0], 2.0f);
  // An LDF= term: the eight LDFAC factors of the section, source 8.
  EXPECT_EQ(a.lilc[2], (std::array<std::int32_t, 4>{7, 1, 8, 1}));
  EXPECT_FLOAT_EQ(a.filc[2][7], 4.0f);
  lctest::expect_stop_in([] { int l = 1; BASCO_ACC(l, 0, 0); },
                         {"", " ***ERROR found in subr. BASCO_ACC", "    BAS No. out of range :      0"});
}

// The OLC/ELC account multiplied by the forces of each OLC and its ELC equals the FSFAC,
// ordinary and phase-weighted wave groups of BASCO_FOR.
TEST_F(Accounts, ElcAccountTimesForcesIsTheCombination) {
  with_elc({"LDFAC ID=3 F1=2 F4=0.5 F8=-1", "BASCO ID=30 OLC=4 TYP=F LF=2 OLC=1 TYP=R OLC=2 TYP=I OLC=3 TYP= LF=0.5 OLC=5",
            "BASCO ID=30 ELC=4 TYP=I ELC=1 TYP= LF=-1.5 ELC=5 LF=1 LDF=3 ELC=2 BAS=31",
            "BASCO ID=31 LF=3 OLC=4 TYP=R OLC=2 TYP= ELC=5"});
  // With -1 the wave's sine part is subtracted, which is why s below carries a minus sign.
  DEPAR_BLOCK().word(DeparBlock::kIWav) = -1;
  const int phase = 30;
  const double c = std::cos(phase * 0.017453292), s = -std::sin(phase * 0.017453292);
  const int n = OLC_LIST().count();
  // Each OLC has 16 factors, eight for its own forces and then eight for those of its ELC. The
  // blocks follow the position in the OLC list, not the OLC number.
  std::vector<double> re(16 * n), im(16 * n);
  std::vector<std::int32_t> flags(2 * n);
  BASCO_ELCF(30, phase, re, im, flags);
  BasForces g;
  BASCO_FOR(30, 1, g);
  for (int j = 0; j < 8; ++j) {
    double sum = 0.0;
    for (int p = 1; p <= n; ++p) {
      const int olc = OLC_LIST().number(p);
      const bool wave = OLC_LIST().wave(p) >= 1;
      const std::array<float, 16>& f = rows_.forces[olc];
      std::array<float, 16> e;
      // The second argument picks the REROV version, here 1 for A, and must match the one given to
      // BASCO_FOR above.
      OLC_FOR(olc, 1, e);
      const auto k = [&](int v) { return static_cast<std::size_t>(16 * (p - 1) + v); };
      sum += re[k(j)] * f[static_cast<std::size_t>(j)] + im[k(j)] * f[static_cast<std::size_t>(wave ? 8 + j : j)];
      sum += re[k(8 + j)] * e[static_cast<std::size_t>(j)] + im[k(8 + j)] * e[static_cast<std::size_t>(wave ? 8 + j : j)];
    }
    const std::size_t u = static_cast<std::size_t>(j);
    const double want = g[BAS_G1 + u] + g[BAS_G4 + u] + c * g[BAS_G2 + u] + s * g[BAS_G3 + u];
    EXPECT_NEAR(sum, want, 1e-4) << "component " << j + 1;
  }
  EXPECT_EQ(flags[0], 1);   // OLC 1 referenced
  EXPECT_EQ(flags[1], 1);   // ELC 1 referenced
  // The flags come in pairs per list position, OLC then ELC, so the ELC of position 5 is at 2 * 4
  // + 1 = 9.
  EXPECT_EQ(flags[9], 2);   // ELC 5 directly and through BAS 31
}

// The FE load-case factors times the real and imaginary forces of each load case give
// G1 + c G2 + s G3 of BASCO_FOR (no I_WAV) for OLC and ELC terms of type 1, nested included.
TEST_F(Accounts, LoadCaseFactorsTimesForcesIsTheCombination) {
  with_elc({"BASCO ID=30 LF=1.2 OLC=4 LF=0.5 OLC=5 ELC=4 LF=-1.5 ELC=5 LF=2 BAS=31", "BASCO ID=31 OLC=1 LF=3 ELC=4 ELC=5"});
  for (const int phase : {-1, 0, 40, 135}) {
    SCOPED_TRACE(phase);
    // A negative phase means no phase at all: the real part counts in full and the imaginary part
    // not at all.
    const double c = phase < 0 ? 1.0 : std::cos(phase * 0.017453292), s = phase < 0 ? 0.0 : std::sin(phase * 0.017453292);
    std::vector<double> rf(8), imf(8);
    std::vector<std::int32_t> flag(8);
    BASCO_LCF(30, 1, phase, 8, rf, imf, flag);
    BasForces g;
    BASCO_FOR(30, 1, g);
    for (int j = 0; j < 8; ++j) {
      double sum = 0.0;
      for (int q = 1; q <= 5; ++q) {
        const std::array<float, 16>& f = rows_.forces[q];
        const bool wave = q == 5;
        // Only OLC forces are summed here, although BAS 30 has ELC terms: BASCO_LCF has already
        // spread those over the load cases they are made of.
        sum += rf[static_cast<std::size_t>(q - 1)] * f[static_cast<std::size_t>(j)];
        if (wave) sum += imf[static_cast<std::size_t>(q - 1)] * f[static_cast<std::size_t>(8 + j)];
      }
      const std::size_t u = static_cast<std::size_t>(j);
      // G4 is left out because neither combination has a TYP=F term.
      EXPECT_NEAR(sum, g[BAS_G1 + u] + c * g[BAS_G2 + u] + s * g[BAS_G3 + u], 1e-4) << "component " << j + 1;
    }
    // No term names OLC 2 or 3; they are flagged because ELC 4 and 5 bring in BAS 12 and 13. Load
    // cases 6 to 8 are not in the list and stay 0.
    EXPECT_EQ(flag, (std::vector<std::int32_t>{2, 2, 2, 2, 2, 0, 0, 0}));
  }
}

TEST_F(Accounts, LoadCaseFactorsByHand) {
  // The list is deliberately out of numerical order: these factors are indexed by load case
  // number, so OLC 3 is at rf[2] although it comes first here.
  lctest::set_olc_list({{3, 0}, {5, 0}, {2, 1}});
  combinations({"LDFAC ID=4 FA=2", "INPLC ID=1 N1=1", "BASCO ID=1 LF=1.35 OLC=3 LF=1.5 OLC=5", "BASCO ID=2 LF=2 BAS=1",
                "BASCO ID=3 OLC=2", "BASCO ID=4 TYP=I OLC=5 ILC=1 LDF=4 OLC=3"});
  std::vector<double> rf(6), imf(6);
  std::vector<std::int32_t> flag(6);
  BASCO_LCF(1, 0, -1, 6, rf, imf, flag);
  EXPECT_EQ(rf, (std::vector<double>{0, 0, 1.35f, 0, 1.5, 0}));
  EXPECT_EQ(flag, (std::vector<std::int32_t>{0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(imf, std::vector<double>(6, 0.0));
  BASCO_LCF(2, 0, -1, 6, rf, imf, flag);
  // The arrays are reused without clearing. 2 * 1.35 = 2.7, not 4.05, shows that a call does not
  // add to the previous result.
  EXPECT_NEAR(rf[2], 2.7, 1e-6);
  EXPECT_DOUBLE_EQ(rf[4], 3.0);
  EXPECT_EQ(imf, std::vector<double>(6, 0.0));
  BASCO_LCF(3, 0, 30, 6, rf, imf, flag);
  EXPECT_NEAR(rf[1], std::cos(30 * 0.017453292), 1e-6);
  EXPECT_NEAR(imf[1], 0.5, 1e-6);
  BASCO_LCF(3, 0, -1, 6, rf, imf, flag);
  EXPECT_DOUBLE_EQ(rf[1], 1.0);
  EXPECT_DOUBLE_EQ(imf[1], 0.0);
  // LDF= terms have the stored factor 0 but are used; TYP=I is ordinary here; ILC adds nothing.
  BASCO_LCF(4, 0, -1, 6, rf, imf, flag);
  EXPECT_EQ(rf, (std::vector<double>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(flag, (std::vector<std::int32_t>{0, 0, 1, 0, 1, 0}));
}

TEST_F(Accounts, PrintedRows) {
  lctest::set_olc_list({{7, 0}, {9, 1}, {12, 0}, {123456, 0}});
  rows_.forces[7] = {100, -200, 300, 10, 20, 30, 1, 2};
  // The tenth value is the imaginary part of component 2, so at 90 degrees only that component is
  // left.
  rows_.forces[9] = {100, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0};
  rows_.forces[12] = {1000, 0, 0, 0, 0, 0, 0, 0};
  rows_.forces[123456] = {1, 0, 0, 0, 0, 0, 0, 0};
  combinations({"INPLC ID=2 N1=3 M1=-4", "BASCO ID=1 LF=1.35 OLC=7 LF=1.0 ILC=2", "BASCO ID=2 LF=250000 ILC=2 LF=100000 ILC=2",
                "BASCO ID=3 OLC=9", "REROV ID=A BAS=1", "BASCO ID=4 ELC=12 ELC=123456 LF=2 BAS=1"});
  DEPAR_BLOCK().word(DeparBlock::kIWav) = -1;
  ktr_test::Captured r = ktr_test::capture_listing([] {
    BASCO_PRI(1, 0, 0);
    BASCO_PRI(2, 0, 0);
    BASCO_PRI(3, 0, 90);
    BASCO_PRI(4, 1, 0);
  });
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  // Values are rounded only when printed. In BAS 1 component 4 is 13.5 - 4 = 9.5 and prints as 10,
  // yet twice BAS 1 prints 19, not 20; component 8 is 2.7, prints as 3, and doubled gives 5.
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "OLC7          1.350        135    -270     405      14      27      41       1       3",
                         "ILC2          1.000          3       0       0      -4       0       0       0       0",
                         "SUM BAS =                  138    -270     405      10      27      41       1       3",
                         "ILC2         250000     750000       0       0-1000000       0       0       0       0",
                         "ILC2     100000.000     300000       0       0 -400000       0       0       0       0",
                         "SUM BAS =              1050000       0       0-1400000       0       0       0       0",
                         "OLC9         -0.000 R        0       0       0       0       0       0       0       0",
                         "OLC9         -1.000 I        0     -50       0       0       0       0       0       0",
                         "SUM BAS =                    0     -50       0       0       0       0       0       0",
                         "ELC12:A       1.000       1000       0       0       0       0       0       0       0",
                         "ELC123456     1.000          1       0       0       0       0       0       0       0",
                         "BAS1A         2.000        276    -540     810      19      54      81       3       5",
                         "SUM BAS =                 1277    -540     810      19      54      81       3       5"}))
      << ktr_test::joined(r.lines);
}

TEST_F(Accounts, OlcFactorTables) {
  lctest::set_olc_list({{1, 0}, {3, 0}});
  combinations({"BASCO ID=1 LF=2 OLC=3", "BASCO ID=2 LF=0.5 BAS=1", "BASCO ID=3 TYP=I OLC=1"});
  std::vector<double> r(16), im(16), br(16), bi(16);
  std::vector<std::int32_t> u(2), bu(2);
  BASCO_OLCF(2, 0, 0, r, im, u, br, bi, bu);
  for (int j = 0; j < 8; ++j) {
    // OLC 3 is second in the list, so its eight factors start at index 8; each is 0.5 * 2 = 1.
    EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(8 + j)], 1.0);
    EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(j)], 0.0);
  }
  EXPECT_EQ(u, (std::vector<std::int32_t>{0, 1}));
  BASCO_OLCF(3, 0, 0, r, im, u, br, bi, bu);
  EXPECT_EQ(r, std::vector<double>(16, 0.0));
  EXPECT_EQ(im, std::vector<double>(16, 0.0));
  EXPECT_EQ(u, (std::vector<std::int32_t>{1, 0}));
  lctest::expect_stop_in([&] { BASCO_OLCF(7, 0, 0, r, im, u, br, bi, bu); },
                         {"", " ***ERROR found in statement : TABLE TAB=OC", "    referenced BAS-combination does not exist"});
  lctest::expect_stop_in([&] { BASCO_ELCF(7, 0, r, im, u); },
                         {"", " ***ERROR found in statement : TABLE TAB=EC", "    referenced BAS-combination does not exist"});
}

TEST_F(Accounts, LoadResultants) {
  lctest::set_olc_list({{1, 0}, {2, 0}});
  combinations({"BASCO ID=3 OLC=1", "BASCO ID=4 LF=2 BAS=3 OLC=2"});
  // This stop has to be tested before the LORES statements below supply the data.
  lctest::expect_stop_in([] { std::array<float, 6> o{}; BASCO_LOR(3, 0, 0, o); },
                         {"", "***ERROR Creating BAS load resultants for BAS    3", "   No LORES data provided.",
                          "   Include LORES KLN= or LORES statements, ref. manual."});
  lctest::expect_runs({"LORES 1 REAL 10 0 0 0 0 0", "LORES 1 IMAG 0 5 0 0 0 0"});
  std::array<float, 6> o{};
  BASCO_LOR(3, 0, 90, o);
  // OLC 1 is listed as ordinary, yet its IMAG resultants are weighted by phase: 10 cos 90 = 0 and
  // 5 sin 90 = 5.
  EXPECT_NEAR(o[0], 0.0f, 1e-5f);
  EXPECT_NEAR(o[1], 5.0f, 1e-5f);
  // An OLC of the sum without resultants is no zero load.
  lctest::expect_stop_in([] { std::array<float, 6> v{}; BASCO_LOR(4, 0, 0, v); },
                         {"", "***ERROR Creating BAS load resultants for BAS    4",
                          "   No LORES data provided for OLC      2"});
  lctest::expect_runs({"LORES 2 REAL 1 1 1 1 1 1"});
  o.fill(0.0f);
  BASCO_LOR(4, 0, 0, o);
  // LF=2 covers both terms: 2 * 10 + 2 * 1 = 22. The imaginary 5 drops out at phase 0, so the
  // second value is 2 * 1 = 2.
  EXPECT_EQ(o, (std::array<float, 6>{22, 2, 2, 2, 2, 2}));
}

}  // namespace
}  // namespace ktr

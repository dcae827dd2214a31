// Tendon materials: the TEMAT and TMPNL readers, check warnings and stops, the code-dependent
// factors, the design law and the non-linear law at hand-checked points, prints and errors.
#include "tests/program/materials/mat2_fixture.h"

namespace ktr {
namespace {

using testing::expect_stops2;
using testing::has_line;
using testing::near_rel;
using testing::run_ok;
using Tendons = testing::Mat2Run;
using Tm = TematRec;

// A factor of 0 counts as not given. Reading a statement leaves it at 0, and TEMAT_DEF_ALL later
// fills it by the design code in force, keeping factors that are not 0. Set 1 gives no factors and
// shows the defaults of the code; set 2 shows that given ones survive, while its MFS=0 is filled
// like a missing one.
TEST_F(Tendons, ConaAndCodeDefaults) {
  run_ok({"TEMAT ID=1 TYP=CONA", "TEMAT ID=2 TYP=CONA MFU=1.2 MCP=1.05 MFS=0", "TEMAT ID=3 FSY=1.E6 ESK=2.E8 PRI="});
  ASSERT_EQ(temat_table().count(), 2);  // PRI= ends the third statement before it stores
  EXPECT_EQ(temat_print_flag(), 1);
  const TematRec& a = temat_table().set(1);
  EXPECT_EQ(a.word_i(Tm::TYP), 1);
  EXPECT_FLOAT_EQ(a.word_f(Tm::FSY), 1670.0e3f);
  EXPECT_FLOAT_EQ(a.word_f(Tm::ESK), 196.0e6f);
  EXPECT_FLOAT_EQ(a.word_f(Tm::EPU), 0.010f);
  EXPECT_FLOAT_EQ(a.word_f(Tm::FAM), 1.0f);
  EXPECT_FLOAT_EQ(a.word_f(Tm::MFU), 0.0f);
  // MCP=1.05 of set 2 is expected in the MFA word, the second value of f2. Under DCOD_GM nothing
  // is filled in, so factors that were not given stay 0.
  const struct {
    DesignCode code;
    std::array<float, 4> f1, f2;  // MFU MFA MFS MFF of sets 1 and 2
  } cases[] = {{DCOD_EC2, {1.15f, 1.0f, 1.0f, 1.0f}, {1.2f, 1.05f, 1.0f, 1.0f}},
               {DCOD_NS3473, {1.25f, 1.1f, 1.0f, 1.0f}, {1.2f, 1.05f, 1.0f, 1.0f}},
               {DCOD_QVR, {1.25f, 1.1f, 1.0f, 1.0f}, {1.2f, 1.05f, 1.0f, 1.0f}},
               {DCOD_GM, {0, 0, 0, 0}, {1.2f, 1.05f, 0, 0}}};
  // These are copies, unlike the reference a above. TEMAT_DEF_ALL writes into the table, so the
  // loop puts the unfilled sets back before each code; otherwise the 1.15 filled in for EC2 would
  // count as given and NS3473 would not set its 1.25.
  const TematRec s1 = temat_table().set(1), s2 = temat_table().set(2);
  for (const auto& c : cases) {
    temat_table().set(1) = s1;
    temat_table().set(2) = s2;
    // The code has to be chosen before TEMAT_DEF_ALL, which stops the run when none is set.
    set_D_COD(c.code);
    TEMAT_DEF_ALL();
    // The four factors lie in adjacent words from MFU on, in the order MFU MFA MFS MFF.
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(temat_table().set(1).word_f(Tm::MFU + k), c.f1[static_cast<std::size_t>(k)]) << design_code_word(c.code);
      EXPECT_FLOAT_EQ(temat_table().set(2).word_f(Tm::MFU + k), c.f2[static_cast<std::size_t>(k)]) << design_code_word(c.code);
    }
  }
  // A later statement with the identity amends the set in place.
  run_ok({"TEMAT ID=1 EPU=0.02"});
  EXPECT_EQ(temat_table().count(), 2);
  EXPECT_FLOAT_EQ(temat_table().set(1).word_f(Tm::EPU), 0.02f);
  // The amending statement names EPU alone, so the FSY that came from TYP=CONA must still be
  // there.
  EXPECT_FLOAT_EQ(temat_table().set(1).word_f(Tm::FSY), 1670.0e3f);
}

// The law takes the set, the limit state, the prestrain and the added strain, and works on the sum
// of the two strains. Limit state 1 uses MFU and 3 uses MFS. In the results o[0] is the stress,
// o[3] the design strength fyd and o[4] the stress of the prestrain alone.
TEST_F(Tendons, DesignLaw) {
  TematRec s = TematRec::defaults();
  s.set_i(Tm::ID, 1);
  s.set_f(Tm::FSY, 1670.0e3f);
  s.set_f(Tm::ESK, 196.0e6f);
  s.set_f(Tm::EPU, 0.02f);
  s.set_f(Tm::MFU, 1.15f);
  s.set_f(Tm::MFS, 1.25f);
  std::array<float, 5> o{};
  set_D_COD(DCOD_EC2);
  // fyd = 1670000/1.15 = 1452173.9, eps-yd = 0.00740905 (E = ESK under EC2).
  temat_law(s, 1, 0.0f, 0.03f, o);
  EXPECT_TRUE(near_rel(o[0], 1452173.9 + 0.01 * 196.0e6));  // beyond EPU: slope E
  EXPECT_TRUE(near_rel(o[3], 1452173.9));
  // -0.008 is past the yield strain -0.00740905, so the stress stays at -fyd and o[1] is 0.
  temat_law(s, 1, 0.0f, -0.008f, o);
  EXPECT_TRUE(near_rel(o[0], -1452173.9));
  EXPECT_EQ(o[1], 0.0f);
  // The strains add up to 0.005, below yield: 0.005 * 196E6 = 980000. The prestrain part is 0.002
  // * 196E6 = 392000.
  temat_law(s, 1, 0.002f, 0.003f, o);
  EXPECT_TRUE(near_rel(o[0], 980000.0));
  EXPECT_TRUE(near_rel(o[1], 196.0e6));
  EXPECT_TRUE(near_rel(o[4], 392000.0));  // E * eps0
  // FAM 0.8: the linear branch ends at 0.8*FSY/ESK = 0.00681633; 0.01 lies on the line
  // to (EPU, fyd): 1336000 + (0.01 - e1)/(0.02 - e1) * (fyd - 1336000) = 1364054.4.
  s.set_f(Tm::FAM, 0.8f);
  // The line starts at FAM times FSY, not FAM times fyd: 0.8 * 1670000 = 1336000.
  temat_law(s, 1, 0.0f, 0.01f, o);
  EXPECT_TRUE(near_rel(o[0], 1364054.4, 2e-6));
  // On this line o[1] is stress over total strain, about 136.4E6, and not the slope of the line,
  // about 8.8E6.
  EXPECT_TRUE(near_rel(o[1], 1364054.4 / 0.01, 2e-6));
  // NS3473 divides the modulus too: SLS factor 1.25 gives E = 156.8E6, fyd = 1336000.
  set_D_COD(DCOD_NS3473);
  s.set_f(Tm::FAM, 1.0f);
  // Total strain 0.006 * 156.8E6 = 940800, of which the prestrain gives 0.005 * 156.8E6 = 784000.
  temat_law(s, 3, 0.005f, 0.001f, o);
  EXPECT_TRUE(near_rel(o[0], 940800.0));
  EXPECT_TRUE(near_rel(o[3], 1336000.0));
  EXPECT_TRUE(near_rel(o[4], 784000.0));
  // Yield is now at 1336000 / 156.8E6 = 0.00852041, so 0.015 lies between yield and EPU 0.02.
  temat_law(s, 3, 0.0f, 0.015f, o);  // plateau at fyd up to EPU
  EXPECT_TRUE(near_rel(o[0], 1336000.0));
}

// TEMAT_RET and TEMAT_STR treat an unknown identity differently: with the single set 4 stored, the
// first returns its values for No. 9, while the second stops the run.
TEST_F(Tendons, LookUpsAndStops) {
  run_ok({"TEMAT ID=4 TYP=CONA MFU=1.2"});
  std::array<float, 6> r{};
  TEMAT_RET(9, r);  // one set serves every identity
  EXPECT_FLOAT_EQ(r[0], 1670.0e3f);
  EXPECT_FLOAT_EQ(r[2], 1.2f);
  ktr_test::Captured c = ktr_test::capture_listing([] {
    std::array<float, 5> o{};
    TEMAT_STR(9, 1, 0.0f, 0.001f, o);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " ***ERROR met concerning tendon material property sets:",
                                           "          wanted set No.      9",
                                           "          could not be found in TEMAT data"}))
      << ktr_test::joined(c.lines);
  // A factor still 0 (General Method, none given) has no design law.
  c = ktr_test::capture_listing([] {
    std::array<float, 5> o{};
    // TEMAT_DEF_ALL has not run, so MFA, the factor of limit state 2, is still 0. The strength is
    // divided by it, hence the stop that names the set and the limit state.
    TEMAT_STR(4, 2, 0.0f, 0.001f, o);
  });
  EXPECT_TRUE(has_line(c, "          TEMAT set No.      4 : material factor of limit state  2 is not > 0"));
}

// Values outside the usual ranges give warnings and the run goes on; missing or unreadable data
// stops it. The first line draws three warnings at once: FSY 50.E3 kPa is 50 MPa, FAM 1.5 is above
// 1.0 and EPU 0.2 is above 10%.
TEST_F(Tendons, ChecksAndErrors) {
  ktr_test::Captured r = run_ok({"TEMAT ID=1 FSY=50.E3 ESK=2.E8 FAM=1.5 EPU=0.2"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***Warning: FSY should have a value between 100 and 3000 MPa",
                                           " ***Warning: FAM should have a value between 0.1 and 1.0",
                                           " ***Warning: EPU should be set larger than yield strain and less that 10%"}))
      << ktr_test::joined(r.lines);
  // ESK outside 100-300 GPa only warns; the set is stored unchanged.
  testing::reset_materials2();
  r = run_ok({"TEMAT ID=4 FSY=1.6E6 ESK=5.E8"});
  EXPECT_TRUE(has_line(r, " ***Warning: ESK should have a value between 100 and 300 GPa")) << ktr_test::joined(r.lines);
  // 1.6E6 kPa is 1600 MPa, inside the range, so the ESK warning must come without this one.
  EXPECT_FALSE(has_line(r, " ***Warning: FSY should have a value between 100 and 3000 MPa"));
  EXPECT_FLOAT_EQ(temat_table().last().word_f(Tm::ESK), 5.0e8f);
  // In both PRI=TAB cases the stress/strain table asks for set No. 1, which neither a lone set
  // with ID=2 nor an empty table can supply.
  expect_stops2({
      {{"TEMAT ID=3 FSY=1.E6"}, {"", " ERROR found in TEMAT set :      3", " ESK is not defined"}},
      {{"TEMAT ID=3 ESK=2.E8"}, {" ERROR found in TEMAT set :      3", " FSY is not defined"}},
      {{"TEMAT FSY=1.E6 ESK=2.E8"}, {" ***ERROR met in TEMAT data statement:", "    ID=ide is not found/given"}},
      {{"TEMAT ID=1 XYZ=3"}, {" ***ERROR in TEMAT data statement syntax for item :", "XYZ=3"}},
      {{"TEMAT ID=1 FSY=-1"}, {" ***ERROR in TEMAT data statement syntax for item :", "FSY=-1"}},
      {{"TEMAT ID=2 TYP=CONA", "TEMAT PRI=TAB", "EXECD"},
       {" TEMAT: tendon material property set No. (design)      2", " Stress/strain table for TEMAT:",
        "          wanted set No.      1"}},
      {{"TEMAT PRI=TAB", "EXECD"}, {" Stress/strain table for TEMAT:", "          wanted set No.      1"}},
      {{"TMPNL ID=1 ESK=X"}, {" ***ERROR in TMPNL data statement : ESK=X"}},
  });
  testing::reset_materials2();
  run_ok({"TEMAT ID=1 TYP=CONA"});
  // Word 0 gives the state in which no design code has been chosen, and TEMAT_DEF_ALL must refuse
  // to pick factors then.
  set_D_COD(design_code_of_word(0));
  ktr_test::Captured c = ktr_test::capture_listing([] { TEMAT_DEF_ALL(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, "***ERROR D_COD have to be set in DEPAR-statment"));
}

TEST_F(Tendons, PrintTable) {
  // EPU=0.02 replaces the 0.010 that TYP=CONA brings.
  run_ok({"TEMAT ID=1 TYP=CONA EPU=0.02", "TEMAT PRI=TAB"});
  // Fills the factors, which the design law needs above 0. No code is chosen in this test, so the
  // expected 1.25 for ULS and 1.1 for ALS rest on the code the fixture leaves in force.
  TEMAT_DEF_ALL();
  ktr_test::Captured r = ktr_test::capture_listing([] { TENDO_PRI(); });
  // ULS: E = ESK/1.25 and fyd = 1336000, so the line at eps-y = 0.00852041 is the plateau;
  // beyond EPU the stress rises with E: at eps-y + EPU, 1336000 + 0.00852041 * 156.8E6.
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {" TEMAT: tendon material property set No. (design)      1",
                "      Esk=  196000000.    : E-modulus      (kPa)",
                "      EPU=       0.020    : ultimate strain",
                "      MFU=       1.250    : ULS : material factor",
                " Stress/strain table for TEMAT:",
                "       Strain        ULS          ALS          FLS          SLS_CRW",
                "        0.00000000          0.0          0.0          0.0          0.0",
                "        0.02852041    2672000.3    3036363.8    3340000.3    3340000.3", "--------------"}))
      << ktr_test::joined(r.lines);
}

// TMPNL has no material factors and, unlike TEMAT, accepts a statement without ID=. FAM lowers the
// end of the linear branch in tension only: 0.8 * 500000 / 2E8 = 0.002, against 0.0025 in
// compression.
TEST_F(Tendons, NonLinearLaw) {
  run_ok({"TMPNL ID=7 FSY=500.E3 FSU=600.E3 EPU=0.05 FAM=0.8", "TMPNL FSY=1.E6"});
  ASSERT_EQ(tmpnl_table().count(), 2);
  EXPECT_EQ(tmpnl_table().set(2).word_i(TmpnlRec::ID), 2);  // its record number
  EXPECT_FLOAT_EQ(tmpnl_table().set(2).word_f(TmpnlRec::ESK), 200.0e6f);
  // eps-y 0.0025, eps-p 0.002 (tension), slopes (600000-400000)/0.048 and 100000/0.0475.
  const double tt = 200000.0 / 0.048, tc = 100000.0 / 0.0475;
  // The points take the three branches on both sides: linear, hardening line, beyond EPU. At 0.003
  // the stress is 400000 + 0.001 * tt = 404166.7. At 0.06 it is 0.06 * 1.0E8 = 1.6E6, which is
  // also FSU + 0.01 * 1.0E8, so past EPU the slope is half of ESK.
  const struct {
    float e;
    double s, t;
  } pts[] = {{0.001f, 200000, 2.0e8},
             {0.003f, 400000 + 0.001 * tt, tt},
             {0.06f, 1.6e6, 1.0e8},
             {-0.0022f, -440000, 2.0e8},
             {-0.003f, -500000 - 0.0005 * tc, tc},
             {-0.06f, -1.6e6, 1.0e8}};
  for (const auto& p : pts) {
    std::array<float, 3> o{};
    TMPNL_STR(7, 0.0005f, p.e - 0.0005f, o);  // the strain is the sum of the two
    EXPECT_TRUE(near_rel(o[0], p.s, 1e-5)) << p.e;
    EXPECT_TRUE(near_rel(o[1], p.t, 1e-5)) << p.e;
    // The third value is the secant, stress over the summed strain.
    EXPECT_TRUE(near_rel(o[2], o[0] / p.e, 1e-5)) << p.e;
  }
  // Sets 7 and 2 are stored, so identity 9 has no match and the look-up reports it.
  ktr_test::Captured c = ktr_test::capture_listing([] {
    std::array<float, 3> o{};
    TMPNL_STR(9, 0.0f, 0.001f, o);
  });
  EXPECT_TRUE(has_line(c, "          could not be found in TMPNL data"));
  // One question mark lists the item names, two give the longer syntax text; neither stops the
  // run.
  c = run_ok({"TMPNL ??", "TEMAT ?", "TMPNL ?", "TEMAT ??"});
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" TMPNL data statement syntax   :", " Comment: see EN 1992-2:2005 5.7 Non-linear anlysis",
                                           " TEMAT ID= TYP= FSY= ESK= MFU= MFA= MFS= MFF=", "TMPNL ID= ESK= FSY= FSU= EPU=",
                                           " Default material factors depends on design code"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr

// The law dispatch by design code, and a sweep over every allowed grade, limit state and
// strain state that no law gives a value that is not a number.
#include <gtest/gtest.h>

#include <cmath>

#include "program/common/check_services.h"
#include "program/materials/concrete.h"
#include "program/materials/mat_stop.h"
#include "tests/program/materials/law_checks.h"
#include "tests/program/materials/mat_fixture.h"

namespace ktr {
namespace {

using testing::all_finite;
using testing::MatRun;
using testing::near_rel;
using testing::run_lines;

using Dispatch = MatRun;

TEST_F(Dispatch, ChoosesTheLawOfTheOrderedCode) {
  ASSERT_EQ(run_lines({"CMPNS ID=1 GR=B45", "CMPNS ID=2 GR=B45 RH=1500",
                       "CMPNS ID=3 FCN=30000 CSD=1.1 ECN=3E7 EPO=0.002 EPU=0.0035 FTK=2000 "
                       "FTN=1500 ECK=3E7 MFU=1.4 MFA=1.2 MFS=1 MFF=1.2",
                       "CMPEC ID=1 GR=B37", "CMPGM ID=1 GR=B45", "CMPOS ID=1 GR=C45",
                       "CMPOS ID=2 GR=C40 RH=1800"})
                .status,
            -1);
  ConcreteResult r;
  int status = 9;
  // NS3473, both kinds; word 4 is the ultimate strain also in tension, word 5 the crack
  // pressure only in tension.
  CMPRO_STR(1, LS_ULS, 20.0f, -0.003f, 0.0f, status, r);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(near_rel(r[0], -34300.0 / 1.4));
  EXPECT_EQ(r[5], 0.0f);
  CMPRO_STR(1, LS_ULS, 20.0f, 0.001f, 0.0f, status, r);
  EXPECT_EQ(r[0], -20.0f);
  EXPECT_EQ(r[5], 20.0f);
  EXPECT_TRUE(near_rel(r[4], cmpns_table().set(1).word_f(CmpnsRec::EPU)));
  CMPRO_STR(2, LS_ULS, 0.0f, -0.001f, 0.0f, status, r);
  EXPECT_TRUE(near_rel(r[0], -12040.806));
  // A set of neither kind has no law: all zero.
  r.fill(5.0f);
  CMPRO_STR(3, LS_ULS, 0.0f, -0.001f, 0.0f, status, r);
  for (float v : r) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(status, 0);

  set_D_COD(DCOD_EC2);
  CMPRO_STR(1, LS_ULS, 0.0f, -0.003f, 0.0f, status, r);
  EXPECT_TRUE(near_rel(r[0], -31450.0 / 1.5));
  set_D_COD(DCOD_GM);
  CMPRO_STR(1, LS_ULS, 99.0f, 0.002f, 0.0f, status, r);  // no crack pressure under GM
  EXPECT_TRUE(near_rel(r[0], 736.78282));
  set_D_COD(DCOD_QVR);
  CMPRO_STR(1, LS_ULS, 0.0f, -0.003f, 0.0f, status, r);
  EXPECT_TRUE(near_rel(r[0], -0.85 * 41600.0 / 1.5));
  CMPRO_STR(2, LS_ULS, 0.0f, -0.003f, 0.0f, status, r);
  EXPECT_TRUE(near_rel(r[3], -0.85 * 31535.455 / 1.5, 1e-5));
  // Any other key: zero stress and stiffness, status 0.
  for (int code : {0, 4, 6}) {
    set_D_COD(design_code_of_word(code));
    r.fill(5.0f);
    status = 3;
    CMPRO_STR(1, LS_ULS, 0.0f, -0.003f, 0.0f, status, r);
    EXPECT_EQ(status, 0);
    for (float v : r) EXPECT_EQ(v, 0.0f);
  }
}

TEST_F(Dispatch, ProgramErrorsStopClearly) {
  ASSERT_EQ(run_lines({"CMPNS ID=1 GR=B45"}).status, -1);
  ConcreteResult r;
  int status = 0;
  ktr_test::Captured c = ktr_test::capture_listing([&] { CMPRO_STR(2, LS_ULS, 0.0f, -0.001f, 0.0f, status, r); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(testing::has_text(c, "set No. 2 in subr. CMPRO_STR"));
  CmpnsRec out;
  c = ktr_test::capture_listing([&] { CMPNS_RET(0, out); });
  EXPECT_TRUE(testing::has_line(c, " ***ERROR: illegal index to concrete material property set is met (NS)"));
  CmposRec os;
  c = ktr_test::capture_listing([&] { CMPOS_RET(1, os); });
  EXPECT_TRUE(testing::has_line(c, " ***ERROR: illegal index to concrete material property set is met (OS)"));
  CmpnsRec ok;
  CMPNS_RET(1, ok);
  EXPECT_EQ(ok.word_i(CmpnsRec::GR), 45);
  // CRW needs the design case's crack-width set; without CRWNS data the run stops.
  DECAS_CUR().set_i(DecasRec::kCrack, 4);
  testing::set_section("DOME", 2, 3);
  c = ktr_test::capture_listing([&] { CMPRO_STR(1, LS_CRW, 0.0f, 0.001f, 0.0f, status, r); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : cannot find CRWNS data (subr. CRWNS_RET)",
                                           "   CRWNS parameter set No.      4",
                                           "   shell section face  No.      1",
                                           "   shell section part      DOME"}))
      << ktr_test::joined(c.lines);
}

// Every allowed grade of every code, every limit state 0 to 6, strains from tension through
// beyond the ultimate strain, with and without a transverse strain of either sign: the
// results are numbers.
TEST_F(Dispatch, NoLawGivesANan) {
  struct Code {
    DesignCode d_cod;
    const char* stmt;
    int lo, hi;
    const char* light;  // a lightweight item to add, or nullptr
    int light_lo, light_hi;
  } codes[] = {{DCOD_NS3473, "CMPNS", 10, 95, " RH=1200", 12, 75},
               {DCOD_EC2, "CMPEC", 12, 90, " RH=1150", 12, 80},
               {DCOD_GM, "CMPGM", 10, 95, nullptr, 0, 0},
               {DCOD_QVR, "CMPOS", 10, 90, " RH=1200", 30, 80}};
  const float strains[] = {0.01f, 1e-4f, 2e-6f, 1e-6f, 0.0f, -1e-6f, -3e-4f, -0.0007f, -0.0012f,
                           -0.002f, -0.0026f, -0.0035f, -0.005f, -0.02f};
  const float others[] = {0.0f, 0.003f, 0.05f, -0.0004f, -0.003f};
  DECAS_CUR().set_i(DecasRec::kCrack, 0);
  set_FA(0.5f);
  for (const Code& c : codes) {
    for (int light = 0; light < 2; ++light) {
      if (light && c.light == nullptr) continue;
      testing::reset_materials();
      const int lo = light ? c.light_lo : c.lo, hi = light ? c.light_hi : c.hi;
      std::vector<std::string> lines;
      for (int g = lo; g <= hi; g += 5)
        lines.push_back(std::string(c.stmt) + " GR=" + (c.d_cod == DCOD_QVR ? "C" : "B") +
                        std::to_string(g) + (light ? c.light : "") +
                        (c.d_cod == DCOD_QVR ? " CSD=1.3" : ""));
      ASSERT_EQ(run_lines(lines).status, -1) << c.stmt;
      set_D_COD(c.d_cod);
      const int n = static_cast<int>(lines.size());
      for (int set = 1; set <= n; ++set)
        for (int ls = 0; ls <= 6; ++ls) {
          if (ls == LS_CRW) continue;  // needs crack-width data
          for (float e : strains)
            for (float e2 : others) {
              ConcreteResult r;
              int st = 0;
              CMPRO_STR(set, ls, 10.0f, e, e2, st, r);
              ASSERT_TRUE(all_finite(r)) << c.stmt << " set " << set << " ls " << ls << " eps " << e
                                         << " eps2 " << e2;
            }
        }
    }
  }
  set_FA(0.0f);
}

}  // namespace
}  // namespace ktr

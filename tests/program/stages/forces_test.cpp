// IEFF_STRAINS (the effective free strains of a section from its slices' free strains) and the
// STEPCS TAB=DR table (YQSTP_TAB_DR) with the check kernels replaced by test doubles.
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../projectfiles/olc_fixture.h"
#include "program/checks/check_kernels.h"
#include "program/elements/ihex_sections.h"
#include "program/materials/telay.h"
#include "program/common/rlay_sec.h"
#include "section_fixture.h"
#include "solve_fixture.h"
#include "program/drivers/yqstp_man.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;

namespace {

class IeffTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    for (int u : {STRE_LAY_TOT_UNIT, STRE_LAY_STP_UNIT}) {
      plat::unit_close(u);
      plat::OpenSpec req;
      req.status = plat::OpenStatus::Scratch;
      req.form = plat::Form::Unformatted;
      req.access = plat::Access::Direct;
      req.recl_words = 720;
      ASSERT_EQ(plat::unit_open(u, req), 0);
    }
    GsecRec& g = olc().gsec;
    g.make_blank();
    g.set_wi(GsecRec::KIND, 1);
    g.set_wi(88, 2);   // slot 2 of the layer records
  }
  // Element k of the section's line: element number, slices, range.
  void element(int k, int e, int nc, float zf, float zt) {
    GsecRec& g = olc().gsec;
    g.set_wi(GsecRec::NELEM, std::max(g.wi(GsecRec::NELEM), k));
    g.set_wi(GsecRec::ELEM_INT + k - 1, e);
    g.set_wi(35 + 2 * (k - 1), nc);
    g.set_wf(55 + 2 * (k - 1), zf);
    g.set_wf(56 + 2 * (k - 1), zt);
  }
  // Free strains (column 3) of element e's slices in slot 2: f(j, c).
  template <class F>
  void free_strains(int unit, int e, int nc, F f) {
    std::vector<float> r(720, 0.0f);
    for (int j = 1; j <= nc; ++j)
      for (int c = 0; c < 6; ++c) r[static_cast<std::size_t>(480 + 60 + 6 * (j - 1) + c)] = f(j, c);
    ASSERT_EQ(plat::unit_write_rec(unit, e, r.data(), 4 * r.size()), 0);
  }
};

TEST_F(IeffTest, MeansAndCurvatures) {
  // Two elements, slices at z = -0.1875, -0.0625 and 0.0625, 0.1875.
  element(1, 1, 2, -0.25f, 0.0f);
  element(2, 2, 2, 0.0f, 0.25f);
  const float zc[2][2] = {{-0.1875f, -0.0625f}, {0.0625f, 0.1875f}};
  // Uniform free strain: the mean, no curvature.
  free_strains(STRE_LAY_TOT_UNIT, 1, 2, [](int, int c) { return c == 0 ? -3.0e-4f : c == 1 ? 2.0e-4f : 1.0e-5f; });
  free_strains(STRE_LAY_TOT_UNIT, 2, 2, [](int, int c) { return c == 0 ? -3.0e-4f : c == 1 ? 2.0e-4f : 1.0e-5f; });
  float e[6];
  IEFF_STRAINS(1, e);
  EXPECT_FLOAT_EQ(e[0], -3.0e-4f);
  EXPECT_FLOAT_EQ(e[1], 2.0e-4f);
  EXPECT_FLOAT_EQ(e[2], 1.0e-5f);
  EXPECT_FLOAT_EQ(e[3], 1.0e-5f);
  EXPECT_EQ(e[4], 0.0f);
  EXPECT_EQ(e[5], 0.0f);
  // A linear profile e1 = a - b z over the symmetric slices: mean a, curvature b (of the stage,
  // unit 81).
  for (int k = 0; k < 2; ++k)
    free_strains(STRE_LAY_STP_UNIT, k + 1, 2, [&](int j, int c) {
      const float z = zc[k][j - 1];
      return c == 0 ? 1.0e-4f - 4.0e-4f * z : c == 1 ? -2.0e-4f * z : 0.0f;
    });
  IEFF_STRAINS(2, e);
  EXPECT_NEAR(e[0], 1.0e-4, 1e-10);
  EXPECT_NEAR(e[1], 0.0, 1e-10);
  EXPECT_NEAR(e[4], 4.0e-4, 1e-9);
  EXPECT_NEAR(e[5], 2.0e-4, 1e-9);
  // A slice centred on the mid-plane adds to the means and leaves the curvature finite.
  element(1, 1, 1, -0.1f, 0.1f);
  olc().gsec.set_wi(GsecRec::NELEM, 1);
  free_strains(STRE_LAY_TOT_UNIT, 1, 1, [](int, int c) { return c == 0 ? 5.0e-4f : 0.0f; });
  IEFF_STRAINS(1, e);
  EXPECT_FLOAT_EQ(e[0], 5.0e-4f);
  EXPECT_EQ(e[4], 0.0f);
  // No slices: zeros.
  olc().gsec.set_wi(35, 0);
  IEFF_STRAINS(1, e);
  EXPECT_EQ(std::vector<float>(e, e + 6), std::vector<float>(6, 0.0f));
}

class TabDrTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    hooks = {};
    SectionCurRecord& s = stage_test::ns3473_section();
    s.set_f(SectionCurRecord::kGradients, 0.01f);
    s.set_f(SectionCurRecord::kCoords, 1.5f);
    s.set_f(SectionCurRecord::kCoords + 1, -2.25f);
    // One rebar layer (the default rebar set: 200 GPa, 500 MPa, ULS factor 1.25) and one active
    // tendon layer (TEMAT 1: 200 GPa, 1600 MPa), both along axis 1 at x3 = 0.2.
    RlayRec r;
    r.set_text(0, 4, "R1");
    r.set_i(RlayRec::kMaterial, 1);
    r.set_f(RlayRec::kArea, 5.0e-4f);
    r.set_f(RlayRec::kX3, 0.2f);
    r.set_f(RlayRec::kD1, 1.0f);
    RLAY_SEC() = {1, {r}};
    ktr::testing::statement("TEMAT INI");
    ktr::testing::statement("TEMAT ID=1 FSY=1.6E6 ESK=2.E8");
    TEMAT_DEF_ALL();
    TlayRec t1, t2;
    t1.set_i(TlayRec::ID, 11);
    t1.set_i(TlayRec::ZERO, 2);
    t1.set_i(TlayRec::MAT, 1);
    t1.set_f(TlayRec::AREA, 5.0e-4f);
    t1.set_f(TlayRec::EP0, 4.0e-3f);
    t1.set_f(TlayRec::X3, 0.2f);
    t1.set_f(TlayRec::C, 1.0f);
    t2.set_i(TlayRec::ID, 12);   // not activated at any stage
    TLAY_SEC() = {2, {t1, t2}};
    StepRec sr = StepRec::empty();
    sr.set_i(StepRec::kIdent, 5);
    sr.set_i(StepRec::kLimCode, 1);
    sr.set_text(StepRec::kName, 32, "comb A");
    sr.set_text(StepRec::kLimName, 3, "ULS");
    step_state().depr = {sr, StepRec::empty()};
    STAGE_STATE().stage_no = 7;
    DEPAR_BLOCK().set_real(DeparBlock::kTTol, 0.04f);
    DEPAR_BLOCK().set_real(DeparBlock::kZTol, 0.01f);
    doubles.con_ur = [](int, int, const float*, int& status, float* r) {
      status = 0;
      for (int c = 0; c < 4; ++c) {
        const float v[5] = {30.0f + c, -1.5f, -20000.0f, -30000.0f, c == 0 ? 1.005f : c == 1 ? 1.006f : 0.5f};
        for (int i = 0; i < 5; ++i) r[5 * c + i] = v[i];
      }
    };
    doubles.she_ns = [](int, const float*, const float*, float* r) {
      const float v[11] = {45.0f, 10.0f, 2.0e7f, 0.5f, 1.0e-4f, 300.0f, 1.006f, 30.0f, 12.0f, 900.0f, 1.005f};
      std::copy(v, v + 11, r);
    };
    set_check_kernel_doubles(&doubles);
  }
  void TearDown() override {
    set_check_kernel_doubles(nullptr);
    RLAY_SEC() = {};
    TLAY_SEC() = {};
    StageTest::TearDown();
  }
  ktr_test::Captured table(int ls) {
    const float forces[8] = {100.0f, -50.0f, 0.0f, 12.4f, 0.0f, 0.0f, 3.0f, 0.0f};
    const float strains[6] = {1.0e-3f, -2.0e-4f, 4.0e-7f, 2.0e-3f, 0.0f, 0.0f};
    ktr_test::Captured c = run([&] { YQSTP_TAB_DR(ls, forces, strains); });
    // Only the lines of this table.
    c.lines.erase(c.lines.begin(), c.lines.begin() + static_cast<std::ptrdiff_t>(seen));
    seen += c.lines.size();
    return c;
  }
  std::size_t seen = 0;
  static bool has_prefix(const ktr_test::Captured& c, const std::string& p) {
    for (const std::string& l : c.lines)
      if (l.rfind(p, 0) == 0) return true;
    return false;
  }
  CheckKernelDoubles doubles;
};

TEST_F(TabDrTest, UltimateLimitStateLayout) {
  auto c = table(1);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"", "", "Detailed design response :   STPCS TAB=DR",
                         "Shell Section : PART=P         FS=3  HS=2  XC=1.500   YC=-2.250   ZC=0.000",
                         "Dimensions     :            thic       t11       t12       t21       t22",
                         std::string(22, ' ') + "     0.500     0.010     0.000     0.000     0.000",
                         "Thickness tolerance  :     0.040        Rebar position tolerance : 0.010",
                         "Construction stage: CS=  7  Load comb.: LC=     5  Limit State : ULS",
                         "Load combination name: comb A", "", "Forces/moments :",
                         "          N1        N2       N12        M1        M2       M12        V1        V2",
                         "LE      100.      -50.        0.       12.        0.        0.        3.        0.", "",
                         "Design Code : NS3473 mars 2004", "Cracked response*1000  (ft=0)",
                         "        eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23",
                         "TE     1.000    -0.200     0.000     2.000     0.000     0.000", "",
                         "Concrete face stresses :    face     theta     eps-c     sig-c    sig-cu       URc",
                         "                               1    30.000    -1.500   -20000.   -30000.     1.005",
                         "                               1    31.000    -1.500   -20000.   -30000.     1.006 **",
                         "                               2    32.000    -1.500   -20000.   -30000.     0.500",
                         "                               2    33.000    -1.500   -20000.   -30000.     0.500",
                         "Rebar layer stresses :",
                         "      id          area    3-coor      alfa     eps-r     sig-r    sig-ru       URr",
                         // x3 moved by Z_TOL + T_TOL / 2 to 0.17: 1.0E-3 - 0.17 x 2.0E-3, times 160 GPa.
                         "      R1      0.000500     0.170     0.000     0.660   105600.   400000.     0.264",
                         "Tendon layers   :",
                         "      id          area    3-coor      alfa   1000eps   sigma-t   sigma-u       URt",
                         // The prestrain 4.0E-3 added: 160 GPa x 4.66E-3 against 1280 MPa.
                         "          11  0.000500     0.170     0.000     4.660   745600.  1280000.     0.582",
                         "Shear tensile failure :",
                         "                  alfa     Valfa       Vcd      URcd       Ast       Vsd      URst",
                         "                45.000    10.000 0.200E+08     0.500  0.000100   300.000     1.006 **",
                         "Shear compression failure :",
                         "                  alfa     Valfa      Vccd      URcc",
                         "                30.000    12.000   900.000     1.005"}))
      << ktr_test::joined(c.lines);
  // The tendon layer not yet activated is left out.
  EXPECT_FALSE(has_prefix(c, "          12"));
}

TEST_F(TabDrTest, WhatEachLimitStateAndCodePrints) {
  // SLS: no tolerance line, the layer blocks, no shear.
  auto c = table(3);
  EXPECT_FALSE(has_prefix(c, "Thickness tolerance"));
  EXPECT_TRUE(has_prefix(c, "Concrete face stresses"));
  EXPECT_TRUE(has_prefix(c, "Tendon layers"));
  EXPECT_FALSE(has_prefix(c, "Shear tensile failure"));
  // CRW and FLS end after the strains.
  for (int ls : {4, 5}) {
    c = table(ls);
    ASSERT_EQ(c.status, -1);
    EXPECT_EQ(c.lines.back(), "") << ls;
    EXPECT_EQ(c.lines[c.lines.size() - 2], "TE     1.000    -0.200     0.000     2.000     0.000     0.000") << ls;
  }
  // P_TOL in place of T_TOL; the General Method has no shear block; a section without layers
  // prints no layer blocks.
  DEPAR_BLOCK().set_real(DeparBlock::kPTol, 2.5f);
  c = table(2);
  EXPECT_TRUE(has_prefix(c, "Thickness tolerance  :     2.500")) << ktr_test::joined(c.lines);
  set_D_COD(DCOD_GM);
  RLAY_SEC() = {};
  TLAY_SEC() = {};
  c = table(1);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(has_prefix(c, "Design Code : General Method"));
  EXPECT_FALSE(has_prefix(c, "Rebar layer stresses"));
  EXPECT_FALSE(has_prefix(c, "Tendon layers"));
  EXPECT_FALSE(has_prefix(c, "Shear tensile failure"));
}

}  // namespace

namespace {

// The project files for the kernels (the default source), but the OLC-file sections of the test.
struct Sections : IhexSectionSource {
  stage_test::FakeSections* fake = nullptr;
  IhexSectionSource* files = nullptr;
  void design_section(int nsec, std::string_view location) override { files->design_section(nsec, location); }
  int step_shift = 0;   // a STEP model that numbers its sections otherwise
  int step_index(std::string_view part, int f, int h) override { return files->step_index(part, f, h) + step_shift; }
  void step_section(std::string_view part, int f, int h, std::string_view location) override {
    files->step_section(part, f, h, location);
  }
  void olc_section(std::string_view, int f, int, std::string_view) override { olc().gsec = fake->rec(f); }
  void olc_section_number(int n, std::string_view) override { olc().gsec = fake->rec(n); }
};

class ForTest : public stage_test::SolveTest {
 protected:
  void SetUp() override {
    SolveTest::SetUp();
    source.fake = &sections;
    source.files = &ihex_section_source();
    set_ihex_section_source(&source);
    shext.shext_.push_back({});
  }
  void TearDown() override {
    set_ihex_section_source(nullptr);
    set_olc_model_source(nullptr);
    SolveTest::TearDown();
  }
  // Words 6 to 13 of row `row` of the STEP record of section (P, f, 1).
  std::array<float, 8> forces(int row, int f) {
    StepState& st = step_state();
    int d = -1;
    GET_STEPDSEC_IND("P", f, 1, d);
    EXPECT_GE(d, 1);
    st.cur = st.depr[static_cast<std::size_t>(row)];
    GET_STEPDREC(d, "test");
    std::array<float, 8> v;
    for (int w = 0; w < 8; ++w) v[static_cast<std::size_t>(w)] = std::bit_cast<float>(st.drec[static_cast<std::size_t>(5 + w)]);
    return v;
  }
  Sections source;
  olc_test::TestSource shext;
};

// A cube of 2 x 2 x 2 elements under a top pressure of 100 kPa: the section through elements
// 1 and 2 along x (axes y, z, x) carries N2 = sigma_zz t = -100 kN/m and nothing else, in the
// totals and the change of the stage; a section of prisms has no forces; an extended section
// with the weights (1, 0, 0) takes its first source's forces.
TEST_F(ForTest, SectionForcesOfAStage) {
  shape_sections = [](stage_test::FakeSections& s) {
    s.recs.resize(3);
    GsecRec& g = s.recs[0];
    g.set_wi(GsecRec::NELEM, 2);
    g.set_wi(GsecRec::ELEM_INT, 1);
    g.set_wi(GsecRec::ELEM_INT + 1, 2);
    for (int k = 1; k <= 2; ++k) {
      g.set_wi(35 + 2 * (k - 1), 2);
      g.set_wi(36 + 2 * (k - 1), 2 * (k - 1));
      g.set_wf(55 + 2 * (k - 1), -0.5f + 0.5f * static_cast<float>(k - 1));
      g.set_wf(56 + 2 * (k - 1), 0.5f * static_cast<float>(k - 1));
      g.set_wi(91 + 46 * (k - 1), 1);
      g.set_wi(114 + 46 * (k - 1), 2);
    }
    g.set_wi(88, 1);
    g.set_wf(1481, 1.0f);
    const float axes[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 9; ++i) g.set_wf(GsecRec::AXES + i, axes[i]);
    // Prisms: no forces.
    s.recs[1].set_wi(GsecRec::ETYPE, 4);
    s.recs[1].set_wi(GsecRec::ELEM_INT, 3);
    // Extended from sections 1 and 2, weights 1 and 0, in the stage from the start.
    GsecRec& x = s.recs[2];
    x.set_wi(GsecRec::KIND, 2);
    x.set_wi(GsecRec::ELEM_INT, 8);
    x.set_wi(4, 1);
    x.set_wi(1475, 1);
    x.set_wi(1476, 2);
    x.set_wf(1478, 1.0f);
  };
  const testsupport::SolidModel m = cube(2);
  install(m);
  for (int e = 1; e <= YQ_MODEL().NELM; ++e)
    for (int w : {2, 3, 7, 9}) nl_elm(w, e) = 0;
  for (int e : {1, 2}) {
    nl_elm(2, e) = 1;
    nl_elm(3, e) = 1;
    nl_elm(9, e) = e;
  }
  face_pressure(1, 100.0, top_elements(m));
  bas[1] = {{1, 1.0f}};
  set_olc_model_source(&shext);
  std::array<std::array<float, 8>, 2> own{}, prism{}, extended{};
  hooks.pot = [&](int cs) {
    real([&] { YQSTP_PoT(cs); });
    for (int row = 0; row < 2; ++row) {
      own[static_cast<std::size_t>(row)] = forces(row, 1);
      prism[static_cast<std::size_t>(row)] = forces(row, 2);
      extended[static_cast<std::size_t>(row)] = forces(row, 3);
    }
  };
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1,2", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int row = 0; row < 2; ++row) {
    const auto& f = own[static_cast<std::size_t>(row)];
    EXPECT_NEAR(f[1], -100.0f, 1e-3f) << row;
    for (int w : {0, 2, 3, 4, 5, 6, 7}) EXPECT_NEAR(f[static_cast<std::size_t>(w)], 0.0f, 1e-3f) << row << " " << w;
    EXPECT_EQ(prism[static_cast<std::size_t>(row)], (std::array<float, 8>{})) << row;
    EXPECT_EQ(extended[static_cast<std::size_t>(row)], f) << row;
  }
}


// The hexahedron kernels read a crossing section's stage block under its design-section
// number: a STEP model that numbers the section otherwise stops the stage's section forces.
TEST_F(ForTest, StepModelNumberingOfCrossingSectionsIsChecked) {
  shape_sections = [](stage_test::FakeSections& s) {
    s.recs.resize(1);
    GsecRec& g = s.recs[0];
    g.set_wi(GsecRec::NELEM, 2);
    g.set_wi(GsecRec::ELEM_INT, 1);
    g.set_wi(GsecRec::ELEM_INT + 1, 2);
    for (int k = 1; k <= 2; ++k) {
      g.set_wi(35 + 2 * (k - 1), 2);
      g.set_wi(36 + 2 * (k - 1), 2 * (k - 1));
      g.set_wf(55 + 2 * (k - 1), -0.5f + 0.5f * static_cast<float>(k - 1));
      g.set_wf(56 + 2 * (k - 1), 0.5f * static_cast<float>(k - 1));
      g.set_wi(91 + 46 * (k - 1), 1);
      g.set_wi(114 + 46 * (k - 1), 2);
    }
    g.set_wi(88, 1);
    g.set_wf(1481, 1.0f);
    const float axes[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 9; ++i) g.set_wf(GsecRec::AXES + i, axes[i]);
  };
  const testsupport::SolidModel m = cube(2);
  install(m);
  for (int e = 1; e <= YQ_MODEL().NELM; ++e)
    for (int w : {2, 3, 7, 9}) nl_elm(w, e) = 0;
  for (int e : {1, 2}) {
    nl_elm(2, e) = 1;
    nl_elm(3, e) = 1;
    nl_elm(9, e) = e;
  }
  face_pressure(1, 100.0, top_elements(m));
  bas[1] = {{1, 1.0f}};
  set_olc_model_source(&shext);
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1,2", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  source.step_shift = 1;
  c = loop();
  source.step_shift = 0;
  EXPECT_EQ(c.status, 1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"   design section No.      1 is design section of the STEP model No.      2"}))
      << ktr_test::joined(c.lines);
}

}  // namespace

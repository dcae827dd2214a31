// The shell-section statements SHSEC, SHAXE and SHEXT (their records and every error text),
// and the section builders with the section forces on FE models held in memory: an 8-node
// shell in a superelement that is rotated against the global axes, and a stack of prisms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/common/olc_layout.h"
#include "program/sections/brsec.h"
#include "program/sections/reloc.h"
#include "program/sections/section_build.h"
#include "program/sections/seset.h"
#include "program/sections/section_fe.h"
#include "program/sections/shaxe.h"
#include "program/sections/shext.h"
#include "program/sections/shsec.h"
#include "tests/program/sections/sections_fixture.h"

namespace ktr {
namespace {

using sectest::ErrorCase;
using sectest::has_line;
using sectest::run_lines;

// The listing is compared right-trimmed: the message texts are given as they stand.
std::vector<std::string> trimmed_lines(std::vector<std::string> v) {
  for (std::string& l : v) l.erase(l.find_last_not_of(' ') + 1);
  return v;
}
void shell_sections_expect_stops(std::vector<ErrorCase> cases) {
  for (ErrorCase& c : cases) c.want = trimmed_lines(c.want);
  sectest::expect_stops(cases);
}
void shell_sections_expect_stop(const ktr_test::Captured& r, const std::vector<std::string>& want) {
  sectest::expect_stop(r, trimmed_lines(want));
}

class ShellSections : public sectest::SecRun {
 protected:
  void SetUp() override {
    sectest::SecRun::SetUp();
    for (const char* s : {"SHSEC INI", "SHAXE INI", "SHEXT INI"}) sectest::statement(s);
  }
  void TearDown() override {
    for (const char* s : {"SHSEC INI", "SHAXE INI", "SHEXT INI"}) sectest::statement(s);
    set_section_fe(nullptr);
    olc_reset();
    sectest::SecRun::TearDown();
  }
};

// ---------------------------------------------------------------------------------------
// Readers

TEST_F(ShellSections, ShsecRecordsFromTheItems) {
  sectest::expect_runs({"SHSEC", "SHSEC pa=plate1 SE=1001 EL=113 XF=1,0,0 XH=0,-1,0 FS=1-6 HS=2-5 VER=3",
                        "SHSEC PA=BaseT SE=1001 TE=746-777 HS=1", "SHSEC PA=t2 TE=113-250 FS=3 HS=1-138",
                        "SHSEC PA=t3 HS=1-138 TE=113-250", "SHSEC PA=ABCDEFGH ELSET= NS=1 NE=10 ET=2 TAB=ON",
                        "SHSEC PA=s ELSET=0 ELSETNAM=S1 TD=0,0,1 ET=VS"});
  ASSERT_EQ(SHSEC_SETS().count(), 7);
  const ShsecRecord& d = SHSEC_SETS()(1);
  EXPECT_EQ(d.part.raw(), std::string(8, ' '));
  EXPECT_EQ(d.f1 + d.f2 + d.h1 + d.h2 + d.elset + d.one_section + d.table, 0);
  const ShsecRecord& p = SHSEC_SETS()(2);
  EXPECT_EQ(p.part.raw(), "plate1  ");   // the value keeps its case
  EXPECT_EQ(p.superelement, 1001);
  EXPECT_EQ(p.start_element, 113);
  EXPECT_EQ(p.f1, 1);
  EXPECT_EQ(p.f2, 6);
  EXPECT_EQ(p.h1, 2);
  EXPECT_EQ(p.h2, 5);
  EXPECT_EQ(p.xh[1], -1.0f);
  EXPECT_EQ(shsec_verify_olc(), 3);
  // TE= ranges: one H-section per element, FS fixed.
  const int te[3][6] = {{746, 777, 1, 1, 1, 32}, {113, 250, 3, 3, 1, 138}, {113, 250, 1, 1, 1, 138}};
  for (int k = 0; k < 3; ++k) {
    const ShsecRecord& r = SHSEC_SETS()(3 + k);
    SCOPED_TRACE(k);
    EXPECT_EQ(r.te_from, te[k][0]);
    EXPECT_EQ(r.te_to, te[k][1]);
    EXPECT_EQ(r.start_element, te[k][0]);
    EXPECT_EQ(r.f1, te[k][2]);
    EXPECT_EQ(r.f2, te[k][3]);
    EXPECT_EQ(r.h1, te[k][4]);
    EXPECT_EQ(r.h2, te[k][5]);
  }
  const ShsecRecord& e = SHSEC_SETS()(6);
  EXPECT_EQ(e.elset, -1);
  EXPECT_EQ(e.one_section, 1);
  EXPECT_EQ(e.thick_elements, 10);
  EXPECT_EQ(e.stiffness, 2);
  EXPECT_EQ(e.axis, 2);
  EXPECT_EQ(e.table, 1);
  const ShsecRecord& s = SHSEC_SETS()(7);
  EXPECT_EQ(s.elset, 0);
  EXPECT_EQ(trimmed(s.elset_name.raw()), "S1");
  EXPECT_EQ(s.td[2], 1.0f);
  EXPECT_EQ(s.stiffness, 1);
  EXPECT_EQ(contact_shsec_count(), 1);
}

TEST_F(ShellSections, ShsecControlItems) {
  auto c = run_lines({"SHSEC ?", "SHSEC ??"});
  EXPECT_EQ(c.status, -1);
  EXPECT_TRUE(has_line(c, "SHSEC SE= EL= ELSET= ELSETNAM= TE= XP= NS= NE= TD= ET= XF= XH= PA= FS= HS= TAB= VER="));
  EXPECT_TRUE(has_line(c, " SHSEC data statement syntax  :"));
  EXPECT_TRUE(has_line(c, " SHSEC PA=plate3 ELSETNAM=S1"));
  EXPECT_EQ(SHSEC_SETS().count(), 0);
}

TEST_F(ShellSections, ShsecErrors) {
  shell_sections_expect_stops({
      {{"SHSEC PA=ABCDEFGHI"},
       {" ***Error in SHSEC data statement :", "    structural part name has more than 8 characters : ABCDEFGHI"}},
      {{"SHSEC NE=11"}, {" ***ERROR found SHSEC data statement :", "    too many elements over thickness : 11", "    max = 10"}},
      {{"SHSEC FS=1-5"}, {" ***Error found in SHSEC data statement:", "    FS=1-5", "    F-section range must be an even number:      5"}},
      {{"SHSEC FS=3"}, {"    F-section range must be an even number:      1"}},
      {{"SHSEC HS=2-4"}, {"    HS=2-4", "    H-section range must be an even number:      3"}},
      // The walk numbers sections upwards: a range from high to low would make a part whose
      // first section lies past its last.
      {{"SHSEC FS=30-21"},
       {" ***Error found in SHSEC data statement:", "    FS=30-21", "    F-section range must run from low to high: 30-21"}},
      {{"SHSEC HS=8-5"}, {"    HS=8-5", "    H-section range must run from low to high: 8-5"}},
      {{"SHSEC NS=4"}, {" ***ERROR in SHSEC data statement syntax for item :", "NS=4"}},
      {{"SHSEC XF=1,a,0"}, {" ***ERROR in SHSEC data statement syntax for item :", "XF=1,a,0"}},
      {{"SHSEC PRI="}, {" ***ERROR in SHSEC data statement syntax for item :", "PRI="}},
  });
}

// The section readers keep a range of sections given from high to low as the sections it
// names, from low to high: FS=6-1 is F 1 to 6.
TEST_F(ShellSections, SectionRangesFromHighToLowNameTheirSections) {
  for (const char* s : {"SHAXE INI", "SHEXT INI"}) sectest::statement(s);
  sectest::expect_runs({"RELOC ID=A RT=1 FA=1 PA=W FS=6-1 HS=4-1", "SESET ID=1 PA=W FS=6-1 HS=4-1",
                        "SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1 PA=W FS=6-1 HS=4-1",
                        "SHEXT PA=W EFS=1,4,3,2 HS=10-1 FACT=1.6,-1.0,0.4",
                        "BRSEC BS=1 B1=0,1,0 B2=1,0,0 OLC=1", "BRSEC PA=W HS=1 FS=4-1"});
  const RelocRec& rl = RELOC_SETS()(1);
  EXPECT_EQ(std::vector<int>({rl.area.fs[0], rl.area.fs[1], rl.area.hs[0], rl.area.hs[1]}),
            std::vector<int>({1, 6, 1, 4}));
  EXPECT_TRUE(rl.area.contains("W", 6, 1));
  const SesetRecord& se = SESET_SETS()(1);
  EXPECT_EQ(std::vector<int>({se.f1, se.f2, se.h1, se.h2}), std::vector<int>({1, 6, 1, 4}));
  const ShaxeRec& ax = SHAXE_SETS()(1);
  EXPECT_EQ(std::vector<int>({ax.fs[0], ax.fs[1], ax.hs[0], ax.hs[1]}), std::vector<int>({1, 6, 1, 4}));
  const ShextRecord& ex = SHEXT_SETS()(1);
  EXPECT_EQ(std::vector<int>({ex.from, ex.to}), std::vector<int>({1, 10}));
  const BrsecRec& br = BRSEC_SETS()(1);
  EXPECT_EQ(std::vector<int>({br.fs[0][0], br.fs[0][1], br.hs[0][0]}), std::vector<int>({1, 4, 1}));
  EXPECT_EQ(br.kind[0], 2);  // H fixed, F running
}

TEST_F(ShellSections, ShaxeRecordsAndWarning) {
  auto c = sectest::expect_runs({"SHAXE PA=A1 X1=2.,0.,0. X2=0.,1.,0. X3=0.,0.,-1. FS=1-10",
                                 "SHAXE XP=0,0,0 XA=0,0,1 SY=L AL=-90. HS=3 SS=2",
                                 "SHAXE XC=1,2,3 XA=0,0,1 SY=RIGHT",
                                 "SHAXE X1=1,0,0 X2=0.0017453,1,0 X3=0,0,1"});
  ASSERT_EQ(SHAXE_SETS().count(), 4);
  const ShaxeRec& a = SHAXE_SETS()(1);
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.x1[0], 1.0f);   // normalised
  EXPECT_EQ(a.fs[0], 1);
  EXPECT_EQ(a.fs[1], 10);
  const ShaxeRec& b = SHAXE_SETS()(2);
  EXPECT_EQ(b.kind, 2);
  EXPECT_EQ(b.hand, 1);
  EXPECT_EQ(b.al, -90.0f);
  EXPECT_EQ(b.hs[0], 3);
  EXPECT_EQ(b.hs[1], 3);
  EXPECT_EQ(b.ss, 2);
  EXPECT_EQ(SHAXE_SETS()(3).kind, 3);
  EXPECT_EQ(SHAXE_SETS()(3).hand, 0);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" **Warning : SHAXE statement is not correct"}));
  EXPECT_TRUE(has_line(c, "    please check the SHAXE statement:"));
}

TEST_F(ShellSections, ShaxeErrors) {
  shell_sections_expect_stops({
      {{"SHAXE PA=A1 FOO=1"}, {" ERROR in SHAXE data statement syntax for item :", "FOO=1"}},
      {{"SHAXE PA=A1 FS=1-2"}, {" ***ERROR : SHAXE statement not complete in input file:"}},
      {{"SHAXE X1=1,0,0 X2=0,0,0 X3=0,0,1"},
       {" ***ERROR : SHAXE statement not correct", "    axis 2 appears to be zero ", "    please check the SHAXE statement: "}},
      {{"SHAXE XP=0,0,0"}, {" ***ERROR : SHAXE statement not correct", "\t  Definition of XA-axis is not given or is incorrect: "}},
  });
}

// The axes of SHAXE_AXES for the cases of the statement against hand values.
TEST_F(ShellSections, ShaxeAxesByCase) {
  struct Case {
    std::string line;
    std::array<float, 3> c, n, a1, a2, a3;
    float sign;
  };
  const float r = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      // X3 against the normal: sign -1; X2 picks the side of a3 x a1 (a left-handed set).
      {"SHAXE PA=A1 X1=1.,0.,0. X2=0.,1.,0. X3=0.,0.,-1. FS=1-10", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -1},
      // A cylinder wall about z with outward normals, the 3-axis towards the axis: vertical 1-axis,
      // a2 = a3 x a1 the hoop direction.
      {"SHAXE XP=0.,0.,0. XA=0.,0.,1.", {r, r, 2}, {r, r, 0}, {0, 0, 1}, {-r, r, 0}, {-r, -r, 0}, -1},
      // AL=-90 turns the 1-axis into the hoop direction and the 2-axis into the vertical.
      {"SHAXE XP=0.,0.,0. XA=0.,0.,1. AL=-90.", {r, r, 2}, {r, r, 0}, {r, -r, 0}, {0, 0, 1}, {-r, -r, 0}, -1},
      // Polar axes of a plate about the origin: radial, hoop; SY=L turns the 2-axis.
      {"SHAXE XC=0,0,0 XA=0,0,1", {3, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
      {"SHAXE XC=0,0,0 XA=0,0,1 SY=L", {3, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    sectest::statement("SHAXE INI");
    sectest::expect_runs({k.line});
    shaxe_section("A1", 2, 1, -1);
    float a1[3], a2[3], a3[3], sign = 1.0f;
    auto c = sectest::run([&] { SHAXE_AXES(k.c.data(), a1, a2, a3, sign, k.n.data()); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(a1[i], k.a1[static_cast<std::size_t>(i)], 1e-5) << "a1 " << i;
      EXPECT_NEAR(a2[i], k.a2[static_cast<std::size_t>(i)], 1e-5) << "a2 " << i;
      EXPECT_NEAR(a3[i], k.a3[static_cast<std::size_t>(i)], 1e-5) << "a3 " << i;
    }
    EXPECT_EQ(sign, k.sign);
  }
}

TEST_F(ShellSections, ShaxeLookUpAndAxisStops) {
  const float c0[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  float a1[3], a2[3], a3[3], sign = 1.0f;
  auto axes = [&](const float* c) { return sectest::run([&] { SHAXE_AXES(c, a1, a2, a3, sign, n); }); };
  // Two identical statements both cover the section.
  sectest::expect_runs({"SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1 PA=P", "SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1 PA=P"});
  shaxe_section("P", 3, 4, -1);
  shell_sections_expect_stop(axes(c0), {" ***ERROR: more than one SHAXE statements were found for this section: ",
                         "     Part : P         FS=   3  HS=   4"});
  sectest::statement("SHAXE INI");
  sectest::expect_runs({"SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1 PA=P FS=1-2", "SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1 PA=Q"});
  shell_sections_expect_stop(axes(c0), {" ***ERROR: SHAXE statement were not found for this section: ",
                         "     Part : P         FS=   3  HS=   4"});
  // A polar record at a section on its centre line has no radial axis.
  sectest::statement("SHAXE INI");
  sectest::expect_runs({"SHAXE XC=1,2,0 XA=0,0,1"});
  const float on_axis[3] = {1, 2, 0.5f};
  shell_sections_expect_stop(axes(on_axis), {" ***ERROR in SHAXE statement  found for : ",
                              "    Part = P         F-sect =            3  H-sect =            4",
                              "    the section lies on the centre line of the polar axes (XC=, XA=): no radial 1-axis ! "});
}

TEST_F(ShellSections, ShextRecords) {
  sectest::expect_runs({"SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 FACT=1.6,-1.0,0.4", "SHEXT EHS=10,7,8,9 FS=11-20 DIST=0.211",
                        "SHEXT PA=W1 EFS=1,4,3,2 HS=1-10 FACE=1", "SHEXT EFS=1,4,3,2 HS=2 FACE",
                        "SHEXT EFS=1,4,3,2 HS=2 XC=15.,10.,0. XA=0.,0.,2. RA=10."});
  ASSERT_EQ(SHEXT_SETS().count(), 5);
  const ShextRecord& f = SHEXT_SETS()(1);
  EXPECT_EQ(f.kind, 1);
  EXPECT_EQ(f.new_section, 1);
  EXPECT_EQ(f.basic[0], 4);
  EXPECT_EQ(f.basic[2], 2);
  EXPECT_EQ(f.from, 1);
  EXPECT_EQ(f.to, 10);
  EXPECT_EQ(f.method, 1);
  EXPECT_EQ(f.fact[0], 1.6f);
  const ShextRecord& d = SHEXT_SETS()(2);
  EXPECT_EQ(d.kind, 2);
  EXPECT_EQ(d.method, 2);
  EXPECT_EQ(d.dist, 0.211f);
  EXPECT_EQ(SHEXT_SETS()(3).face, 1);
  EXPECT_EQ(SHEXT_SETS()(4).face, 3);
  EXPECT_EQ(SHEXT_SETS()(4).from, 2);
  EXPECT_EQ(SHEXT_SETS()(4).to, 2);
  // The cylinder's axis is stored as written.
  EXPECT_EQ(SHEXT_SETS()(5).method, 5);
  EXPECT_EQ(SHEXT_SETS()(5).xa[2], 2.0f);
  EXPECT_EQ(SHEXT_SETS()(5).ra, 10.0f);
}

TEST_F(ShellSections, ShextErrors) {
  const std::string a = "***ERROR found in SHEXT data statement : ";
  const std::string xa = "***ERROR found in SHEXT data statement, item XA= ";
  const std::string ra = "***ERROR found in SHEXT data statement, item RA= ";
  shell_sections_expect_stops({
      {{"SHEXT EFS=1,2,3,4 HS=1 FOO=2"}, {"***ERROR found in SHEXT data statement, item :", "FOO=2"}},
      {{"SHEXT EFS=1,2,3,4 HS=1 RA=-1"}, {"***ERROR found in SHEXT data statement, item :", "RA=-1"}},
      {{"SHEXT EFS=1,2,3,4 HS=1"}, {a, "   section location is not defined "}},
      {{"SHEXT EFS=1,2,3,4 XP=1,0,0"}, {a, "   XP is given : item XA is expected but not found "}},
      {{"SHEXT EFS=1,2,3,4 XP=1,0,0 XA=0,0,0"}, {xa, "   XP is given, XA=axis is a zero vector  "}},
      {{"SHEXT EFS=1,2,3,4 XP=1,0,0 XA=1,0,0 RA=2"}, {a, "   XP is given : item RA is meaningless "}},
      {{"SHEXT EFS=1,2,3,4 XC=1,0,0 RA=2"}, {a, "   XC is given : item XA is expected but not found "}},
      {{"SHEXT EFS=1,2,3,4 XC=1,0,0 XA=0,0,0 RA=2"}, {xa, "   XC is given, XA=axis is a zero vector  "}},
      {{"SHEXT EFS=1,2,3,4 XC=1,0,0 XA=0,0,1"}, {a, "   XC is given : item RA is expected but not found "}},
      {{"SHEXT EFS=1,2,3,4 XC=1,0,0 XA=0,0,1 RA=0"}, {ra, "   XC is given, radius = 0  "}},
      {{"SHEXT EFS=1,2,3,4 XS=1,0,0"}, {a, "   XS is given : item RA= is expected but not found "}},
      {{"SHEXT EFS=1,2,3,4 XS=1,0,0 RA=0"}, {ra, "   XS is given, radius = 0  "}},
      {{"SHEXT EFS=1,2,3,4 XS=1,0,0 RA=1 XA=0,0,1"}, {a, "   XS is given : item XA is meaningless "}},
  });
}

// The weights of three sections 1 m apart on a straight line, for a point 1 m beyond the
// third: X(t) is quadratic in t, so linear data come out exactly.
TEST_F(ShellSections, ShextGeoWeightsOnAStraightLine) {
  sectest::expect_runs({"SHEXT PA=W EFS=1,4,3,2 HS=1 DIST=1.0", "SHEXT PA=W EFS=1,4,3,2 HS=1 XP=2,0,0 XA=1,0,0",
                        "SHEXT PA=W EFS=1,4,3,2 HS=1 XS=4,0,0 RA=3"});
  const float c[3][3] = {{4, 0, 0}, {3, 0, 0}, {2, 0, 0}};
  const float n[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  const float want[3][3] = {{1, -3, 3}, {0, 0, 1}, {1, -3, 3}};
  for (int k = 0; k < 3; ++k) {
    float w[3] = {9, 9, 9};
    auto r = sectest::run([&] { SHEXT_GEO(k + 1, c, n, "W", 1, 1, w); });
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(w[j], want[k][j], 1e-4) << "statement " << k + 1 << " weight " << j + 1;
  }
}

// Three points on a circle of radius 10 m, 1 m of arc apart, and a sphere about the point
// 2 m of arc beyond the third whose radius is the chord to the point 1 m beyond it: the
// arc parameter reaches that point of the circle.
TEST_F(ShellSections, ShextGeoSphereOnACircle) {
  auto at = [](double angle) { return std::array<double, 2>{10.0 * std::cos(angle), 10.0 * std::sin(angle)}; };
  const auto centre = at(-0.1);
  const double radius = 20.0 * std::sin(0.05);
  sectest::expect_runs({"SHEXT PA=W EFS=1,4,3,2 HS=1 XS=" + std::to_string(centre[0]) + "," +
                        std::to_string(centre[1]) + ",0 RA=" + std::to_string(radius)});
  float c[3][3];
  for (int j = 0; j < 3; ++j) {
    const auto p = at(0.3 - 0.1 * j);
    c[j][0] = static_cast<float>(p[0]);
    c[j][1] = static_cast<float>(p[1]);
    c[j][2] = 0.0f;
  }
  const float n[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  float w[3] = {};
  auto r = sectest::run([&] { SHEXT_GEO(1, c, n, "W", 1, 1, w); });
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-6);
  float x = 0, y = 0;
  for (int j = 0; j < 3; ++j) {
    x += w[j] * c[j][0];
    y += w[j] * c[j][1];
  }
  EXPECT_NEAR(x, 10.0, 0.01);
  EXPECT_NEAR(y, 0.0, 0.01);
}

TEST_F(ShellSections, ShextGeoNoConvergenceNamesTheMethod) {
  // A sphere the section line never reaches.
  sectest::expect_runs({"SHEXT PA=W EFS=1,4,3,2 HS=7 XS=0,50,0 RA=1"});
  const float c[3][3] = {{4, 0, 0}, {3, 0, 0}, {2, 0, 0}};
  const float n[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  float w[3] = {};
  auto r = sectest::run([&] { SHEXT_GEO(1, c, n, "W", 1, 7, w); });
  shell_sections_expect_stop(r, {" ***ERROR found during calculation of extrapolation factors at : ",
                           "    SPHERE option, iteration failed  ",
                           "    extrapolated section : PART= W        FS=    1 HS=    7",
                           "    please check the SHEXT statements or contact program responsible. "});
}

// ---------------------------------------------------------------------------------------
// Builders and section forces on models in memory

using V3 = std::array<float, 3>;

// R v with R given row by row.
V3 rotate(const std::array<float, 9>& r, const V3& v) {
  return {r[0] * v[0] + r[1] * v[1] + r[2] * v[2], r[3] * v[0] + r[4] * v[1] + r[5] * v[2],
          r[6] * v[0] + r[7] * v[1] + r[8] * v[2]};
}
// An OLC-file stand-in for SHSEC_FOR: `loads` OLCs, one column each (real loads).
struct OlcRows {
  explicit OlcRows(int loads) {
    OlcState& s = olc();
    s.files.assign(1, OlcFileTables{});
    OlcFileTables& t = s.files[0];
    t.head.set(5, loads);
    t.head.set(7, loads);
    for (int i = 1; i <= loads; ++i) t.lcno.insert(t.lcno.end(), {1, i, i, 0, i, i});
    olc_build_lcin(t);
    s.open = &t;
    s.folc.assign(8u * static_cast<std::size_t>(loads), 0.0f);
  }
};

// GSEC_REC as a generator hands it to a builder: part P, F and H, and entry 1 (superelement,
// element, in-plane stress point).
GsecRec& fresh_section(int f, int h, int se, int iel, int g) {
  GsecRec& r = olc().gsec;
  r.make_blank();
  r.set_wi(1, 1);
  r.set_wtext(GsecRec::PART, 8, "P");
  r.set_wi(GsecRec::FSEC, f);
  r.set_wi(GsecRec::HSEC, h);
  r.set_wi(89, se);
  r.set_wi(90, iel);
  r.set_wi(91, g);
  return r;
}

// One 8-node shell (superelement 1001, element 1) of one layer 0.2 m thick in the plane of
// its superelement's x and y axes; the superelement's axes are turned by `rot` (row-major,
// local to global). Coordinates come out mapped (as the stress-point reader gives them); the
// point axes and the stresses stay in the element's own (local) axes.
class ShellModel : public SectionFe {
 public:
  std::array<float, 9> rot{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int points = 8;
  int reads = 0;
  int point_reads = 0;

  bool kln() override { return true; }
  float length_factor() override { return 1000.0f; }
  float force_factor() override { return 1000.0f; }
  int external(int iel) override { return 10 + iel; }
  void stress_points(int, int, int& nsp, int& nax, std::vector<float>& xyz, std::vector<float>& axes) override {
    ++point_reads;
    nsp = points;
    nax = 1;
    xyz.clear();
    const float z = 0.2f / (2.0f * std::sqrt(3.0f));
    // The element's first direction (x) runs fastest.
    const float xy[4][2] = {{0.5f, 0.25f}, {1.5f, 0.25f}, {0.5f, 0.75f}, {1.5f, 0.75f}};
    for (int p = 0; p < points; ++p) {
      const V3 local = {xy[p % 4][0], xy[p % 4][1], (p % 8) < 4 ? -z : z};
      const V3 g = rotate(rot, local);
      xyz.insert(xyz.end(), g.begin(), g.end());
    }
    // The point axes: the element's x, y, z in local axes, turned 30 degrees about z.
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    axes = {c, s, 0, -s, c, 0, 0, 0, 1};
  }
  void element_stresses(int, int lc, int, int, int& nsp, int& nrow, std::vector<float>& out) override {
    ++reads;
    nsp = points;
    nrow = 1;
    out.assign(12u * static_cast<std::size_t>(points), 0.0f);
    for (int p = 0; p < points; ++p) {
      const float lower = (p % 8) < 4 ? 1.0f : -1.0f;
      float* v = &out[12u * static_cast<std::size_t>(p)];
      v[0] = 1000.0f * lc + 400.0f * lower;   // sigma11
      v[1] = -300.0f * lc;                      // sigma22
      v[3] = 250.0f + 50.0f * lower;            // tau12
      v[4] = 40.0f;                             // tau13
      v[5] = -70.0f * lc;                       // tau23
    }
  }
  V3 map(const V3& v) override { return rotate(rot, v); }
};

// The section of quarter g of the shell, built and integrated: words 1501-1512 and the forces
// of OLCs 1 and 2.
struct Built {
  std::array<float, 12> geometry{};
  std::array<float, 16> forces{};
  float sign = 0, thickness = 0;
};
Built build_shell(ShellModel& fe, int g) {
  set_section_fe(&fe);
  OlcRows rows(2);
  GsecRec& r = fresh_section(1, 1, 1001, 1, g);
  Built b;
  auto c = sectest::run([&] {
    SHSEC_SHE8(r);
    SHSEC_FOR();
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int k = 0; k < 12; ++k) b.geometry[static_cast<std::size_t>(k)] = r.wf(1501 + k);
  for (int k = 0; k < 16; ++k) b.forces[static_cast<std::size_t>(k)] = olc().folc[static_cast<std::size_t>(k)];
  b.sign = r.wf(5);
  b.thickness = r.wf(6);
  set_section_fe(nullptr);
  return b;
}

void expect_same(const Built& a, const Built& b) {
  EXPECT_NEAR(a.thickness, b.thickness, 1e-6);
  EXPECT_EQ(a.sign, b.sign);
  for (std::size_t k = 0; k < 12; ++k) EXPECT_NEAR(a.geometry[k], b.geometry[k], 2e-5) << "word " << 1501 + k;
  for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(a.forces[k], b.forces[k], 2e-3) << "force " << k;
}

// Hand values of quarter 1 with the default axes (the point axes, turned 30 degrees about z
// against the element's x): T = 0.2, w = 0.1, wm = -/+ 0.1 * 0.2 / (2 sqrt 3); sigma11 of
// OLC 1 = 1000 +/- 400 gives N1 = 200 and M1 = 400 * 2 * 0.1 * 0.057735 = 4.6188.
TEST_F(ShellSections, She8GeometryAndForcesByHand) {
  ShellModel fe;
  const Built b = build_shell(fe, 1);
  EXPECT_NEAR(b.thickness, 0.2f, 1e-6);
  EXPECT_EQ(b.sign, 1.0f);
  EXPECT_NEAR(b.geometry[0], 0.5f, 1e-6);
  EXPECT_NEAR(b.geometry[1], 0.25f, 1e-6);
  EXPECT_NEAR(b.geometry[2], 0.0f, 1e-6);
  EXPECT_NEAR(b.geometry[3], std::cos(0.5235988f), 1e-6);   // axis 1
  EXPECT_NEAR(b.geometry[4], std::sin(0.5235988f), 1e-6);
  EXPECT_NEAR(b.geometry[11], 1.0f, 1e-6);                  // axis 3
  // The section axes are the point axes: the stresses go in unturned.
  const float forces[2][8] = {{200, -60, 50, 4.6188f, 0, 0.57735f, 8, -14}, {400, -120, 50, 4.6188f, 0, 0.57735f, 8, -28}};
  for (int o = 0; o < 2; ++o)
    for (int q = 0; q < 8; ++q) EXPECT_NEAR(b.forces[8 * o + q], forces[o][q], 2e-3) << "OLC " << o + 1 << " force " << q;
  // Four quarters of one element read its stresses once per OLC.
  EXPECT_EQ(fe.reads, 2);
}

// The same element in a superelement turned against the global axes gives the same global
// axes, reference point and forces, with the element's own axes and with SHAXE axes.
TEST_F(ShellSections, RotatedSuperelementGivesTheUnrotatedSection) {
  const float a = 0.7f, b = -0.4f;
  // Rz(a) Rx(b).
  const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const std::array<float, 9> rz{ca, -sa, 0, sa, ca, 0, 0, 0, 1}, rx{1, 0, 0, 0, cb, -sb, 0, sb, cb};
  std::array<float, 9> rot{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) rot[3 * i + j] += rz[3 * i + k] * rx[3 * k + j];

  for (bool shaxe : {false, true}) {
    SCOPED_TRACE(shaxe ? "SHAXE" : "element axes");
    sectest::statement("SHAXE INI");
    ShellModel plain;
    const Built flat = build_shell(plain, 2);
    // The rotated model: what was global is now R times it; the global section of the plain
    // model turned by R is what the rotated one must give.
    ShellModel turned;
    turned.rot = rot;
    if (shaxe) {
      const V3 x1 = rotate(rot, {1, 1, 0}), x2 = rotate(rot, {-1, 1, 0}), x3 = rotate(rot, {0, 0, 1});
      auto line = [](const char* k, const V3& v) {
        return std::string(k) + std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]);
      };
      sectest::expect_runs({"SHAXE " + line("X1=", x1) + " " + line("X2=", x2) + " " + line("X3=", x3)});
    }
    const Built moved = build_shell(turned, 2);
    Built want = flat;
    if (shaxe) {
      // Plain model with the unturned SHAXE axes.
      sectest::statement("SHAXE INI");
      sectest::expect_runs({"SHAXE X1=1,1,0 X2=-1,1,0 X3=0,0,1"});
      ShellModel again;
      want = build_shell(again, 2);
    }
    for (int i = 0; i < 4; ++i) {
      const V3 v = rotate(rot, {want.geometry[3 * i], want.geometry[3 * i + 1], want.geometry[3 * i + 2]});
      for (int k = 0; k < 3; ++k) want.geometry[static_cast<std::size_t>(3 * i + k)] = v[static_cast<std::size_t>(k)];
    }
    expect_same(moved, want);
    // The stored axes are global unit vectors.
    for (int i = 1; i <= 3; ++i) {
      const float* g = &moved.geometry[static_cast<std::size_t>(3 * i)];
      EXPECT_NEAR(g[0] * g[0] + g[1] * g[1] + g[2] * g[2], 1.0f, 1e-5);
    }
  }
}

// The four quarters of an element made while the generator keeps its points read the point
// record once and give the sections of four reads: the reference point of quarter g is the
// mid-surface point (x, y) of its in-plane stress point. Another element, or a call after the
// keep has ended, reads again (a model changed since is seen).
TEST_F(ShellSections, She8QuartersOfAnElementReadItsPointsOnce) {
  ShellModel fe;
  set_section_fe(&fe);
  OlcRows rows(1);
  const float at[4][2] = {{0.5f, 0.25f}, {1.5f, 0.25f}, {0.5f, 0.75f}, {1.5f, 0.75f}};
  auto quarter = [&](int iel, int g) {
    GsecRec& r = fresh_section(1, g, 1001, iel, g);
    auto c = sectest::run([&] { SHSEC_SHE8(r); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_NEAR(r.wf(GsecRec::XYZ), at[g - 1][0], 1e-6) << "quarter " << g;
    EXPECT_NEAR(r.wf(GsecRec::XYZ + 1), at[g - 1][1], 1e-6) << "quarter " << g;
    EXPECT_NEAR(r.wf(6), 0.2f, 1e-6) << "quarter " << g;
    EXPECT_EQ(r.wi(GsecRec::NPOINT), 2) << "quarter " << g;
  };
  for (int g = 1; g <= 4; ++g) quarter(1, g);
  EXPECT_EQ(fe.point_reads, 4);
  {
    const KeepElementPoints keep;
    for (int g = 1; g <= 4; ++g) quarter(1, g);
    EXPECT_EQ(fe.point_reads, 5);
    quarter(2, 1);
    EXPECT_EQ(fe.point_reads, 6);
  }
  fe.points = 4;
  GsecRec& r = fresh_section(3, 4, 1001, 2, 1);
  shell_sections_expect_stop(sectest::run([&] { SHSEC_SHE8(r); }),
                             {" ***ERROR in SHSEC_SHE8  found for : ", "    F-sect =            3  H-sect =            4",
                              "    shell section thickness = 0. ! "});
  EXPECT_EQ(fe.point_reads, 7);
  set_section_fe(nullptr);
}

TEST_F(ShellSections, She8Stops) {
  ShellModel fe;
  set_section_fe(&fe);
  OlcRows rows(1);
  GsecRec& r = fresh_section(3, 4, 1001, 1, 1);
  // Four points: no layer, no thickness.
  fe.points = 4;
  shell_sections_expect_stop(sectest::run([&] { SHSEC_SHE8(r); }),
                       {" ***ERROR in SHSEC_SHE8  found for : ", "    F-sect =            3  H-sect =            4",
                        "    shell section thickness = 0. ! "});
  // More than 24 stress points (four layers and more) is no element of these models.
  fe.points = 32;
  shell_sections_expect_stop(sectest::run([&] { SHSEC_SHE8(r); }),
                       {" ***ERROR found in subr. SHSEC_SHE8 when making a shell section :",
                        "    element with more than 24 stress points :          32",
                        "    superelement        1001  element           1",
                        "    Part = P         F-sect. =           3  H-sect. =           4"});
  set_section_fe(nullptr);
}

// A stack of three 15-node prisms 0.1, 0.2 and 0.1 m thick over the triangle (0,0), (1,0),
// (0,1) of the xy plane, numbered bottom to top.
class PrismStack : public SectionFe {
 public:
  std::array<float, 4> z{0.0f, 0.1f, 0.3f, 0.4f};
  bool kln() override { return true; }
  float length_factor() override { return 1000.0f; }
  float force_factor() override { return 1000.0f; }
  int external(int iel) override { return 100 + iel; }
  void nodes(int, int iel, int& type, int& nnod, std::array<int, 20>& nodes, std::array<float, 60>& xyz) override {
    type = 4;
    nnod = 15;
    const float lo = z[static_cast<std::size_t>(iel - 1)], hi = z[static_cast<std::size_t>(iel)];
    const float tri[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    for (int k = 0; k < 15; ++k) {
      nodes[static_cast<std::size_t>(k)] = 15 * iel + k;
      const int c = k < 6 ? k : (k < 9 ? k - 6 : k - 9);
      const float h = k < 6 ? lo : (k < 9 ? 0.5f * (lo + hi) : hi);
      xyz[static_cast<std::size_t>(3 * k)] = tri[c][0];
      xyz[static_cast<std::size_t>(3 * k + 1)] = tri[c][1];
      xyz[static_cast<std::size_t>(3 * k + 2)] = h;
    }
  }
  // Points 3 and 7 are the pair through the thickness, 1/sqrt(3) of it apart.
  void stress_points(int, int iel, int& nsp, int& nax, std::vector<float>& xyz, std::vector<float>& axes) override {
    nsp = 8;
    nax = 1;
    const float lo = z[static_cast<std::size_t>(iel - 1)], hi = z[static_cast<std::size_t>(iel)];
    const float m = 0.5f * (lo + hi), d = (hi - lo) / (2.0f * std::sqrt(3.0f));
    xyz.assign(24, 0.25f);
    for (int p = 0; p < 8; ++p) xyz[static_cast<std::size_t>(3 * p + 2)] = p < 4 ? m - d : m + d;
    axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  }
};

TEST_F(ShellSections, SolidStackLayerCountsAndWeights) {
  sectest::expect_runs({"SHAXE X1=1,0,0 X2=0,1,0 X3=0,0,1"});
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  PrismStack fe;
  set_section_fe(&fe);
  GsecRec& r = fresh_section(1, 1, 0, 0, 0);
  std::vector<ChainRow> group = {{1001, 1, 3, 0, 0, 0}, {1001, 2, 3, 0, 0, 0}, {1001, 3, 3, 0, 0, 0}};
  for (ChainRow& g : group) r.set_wi(75 + g[1] - 1, 3);
  auto c = sectest::run([&] { SHSEC_SOL(4, 3, group, r); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_NEAR(r.wf(6), 0.4f, 1e-6);
  EXPECT_NEAR(r.wf(1503), 0.2f, 1e-6);   // the reference point between the outer faces
  EXPECT_EQ(r.wi(14), 3);
  EXPECT_EQ(r.wi(86), 6);
  EXPECT_EQ(r.wi(25), 101);
  // Layer counts 2 (2.5), 5 and 2 (2.5); beside each the layers of the elements below it,
  // the offset the layered solid elements read (0, 2, 7).
  const int counts[3] = {2, 5, 2}, sums[3] = {0, 2, 7};
  const float ranges[3][2] = {{-0.2f, -0.1f}, {-0.1f, 0.1f}, {0.1f, 0.2f}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(r.wi(35 + 2 * k), counts[k]);
    EXPECT_EQ(r.wi(36 + 2 * k), sums[k]);
    EXPECT_NEAR(r.wf(55 + 2 * k), ranges[k][0], 1e-6);
    EXPECT_NEAR(r.wf(56 + 2 * k), ranges[k][1], 1e-6);
    // w = h/2; the moment weights of a linear stress between the pair: wq = h^3/(12 d) with
    // d = h/sqrt(3), wm = wq - zm h/2 (lower point) and -zm h/2 - wq (upper point).
    const float h = ranges[k][1] - ranges[k][0], zm = 0.5f * (ranges[k][0] + ranges[k][1]);
    const float wq = h * h * std::sqrt(3.0f) / 12.0f;
    const int e = gsec_entry(2 * k + 1);
    EXPECT_EQ(r.wi(e + 1), k + 1);
    EXPECT_EQ(r.wi(e + 2), 3);
    EXPECT_NEAR(r.wf(e + 3), h / 2, 1e-6);
    EXPECT_NEAR(r.wf(e + 4), wq - zm * h / 2, 1e-6);
    EXPECT_EQ(r.wi(e + 23 + 2), 7);
    EXPECT_NEAR(r.wf(e + 23 + 4), -zm * h / 2 - wq, 1e-6);
  }
  set_section_fe(nullptr);
}

// The slices of a stack element: the whole part of h N_LAY / T, but a quotient that lies within
// 1E-4 N_LAY of a whole number is that number (single-precision planes put a share of 0.4 at
// 1.0 - 0.6f = 0.39999998, 3.9999998 slices of 10).
TEST(SolidSliceCount, WholePartOrTheWholeNumberBeside) {
  struct Case {
    float h, t;
    int layers, slices;
  } cases[] = {
      {0.1f, 0.4f, 10, 2},             // 2.5
      {0.4f, 1.0f, 10, 4},             // 4.0000001
      {1.0f - 0.6f, 1.0f, 10, 4},      // 3.9999998
      {0.45f, 1.0f, 10, 4},            // 4.5
      {0.499f, 1.0f, 10, 4},           // 4.99: a slice short, not a rounding
      {0.49995f, 1.0f, 10, 5},         // 4.9995
      {0.39995f, 1.0f, 100, 40},       // 39.995 of 100
      {0.3995f, 1.0f, 100, 39},        // 39.95
      {0.0f, 1.0f, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(solid_slice_count(c.h, c.t, c.layers), c.slices) << c.h << " " << c.layers;
}

// An ABAQUS shell in mm and N: the thickness and the section forces of the results are
// turned into m and kN with the same RFILE factors as the coordinates, then into the
// section axes; a left-handed SHAXE system reverses M12.
class AbaShell : public SectionFe {
 public:
  bool kln() override { return false; }
  float length_factor() override { return 1.0f; }
  float force_factor() override { return 1.0f; }
  void aba_point(int, int, int, std::array<float, 3>& xyz, std::array<float, 9>& dc) override {
    xyz = {500.0f, 250.0f, 0.0f};
    dc = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  }
  float aba_thickness(int, int, int) override { return 200.0f; }
  // N11, N22, N12 in N/mm, M11, M22, M12 in N mm/mm, V13, V23 in N/mm, per OLC row.
  void aba_forces(int, int, int, int, std::vector<float>& res) override {
    res = {100, 20, 5, 1000, 300, 40, 7, 9, 200, 40, 10, 2000, 600, 80, 14, 18};
  }
};

TEST_F(ShellSections, AbafUnitsAndLeftHandedTwist) {
  AbaShell fe;
  set_section_fe(&fe);
  OlcRows rows(2);
  GsecRec& r = fresh_section(1, 1, 1, 1, 1);
  std::vector<float> forces;
  auto c = sectest::run([&] { SHSEC_ABAF(r, forces); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_NEAR(r.wf(6), 0.2f, 1e-6);
  EXPECT_NEAR(r.wf(1481), 0.2f, 1e-6);
  EXPECT_NEAR(r.wf(1501), 0.5f, 1e-6);
  ASSERT_EQ(forces.size(), 16u);
  const float want[8] = {100, 20, 5, 1, 0.3f, 0.04f, 7, 9};
  for (int q = 0; q < 8; ++q) {
    EXPECT_NEAR(forces[static_cast<std::size_t>(q)], want[q], 1e-4) << q;
    EXPECT_NEAR(forces[static_cast<std::size_t>(8 + q)], 2 * want[q], 2e-4) << q;
  }
  // SHAXE axes turned 90 degrees about the normal, left-handed: axis 1 = e2, axis 2 = e1.
  sectest::expect_runs({"SHAXE XP=0,0,5 XA=0,1,0 SY=L"});
  c = sectest::run([&] { SHSEC_ABAF(r, forces); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(r.wf(5), 1.0f);
  const float turned[8] = {20, 100, -5, 0.3f, 1, 0.04f, 9, 7};
  for (int q = 0; q < 8; ++q) EXPECT_NEAR(forces[static_cast<std::size_t>(q)], turned[q], 1e-4) << q;
  set_section_fe(nullptr);
}

// QUAD_AREA and TRI_AREA against hand values.
TEST_F(ShellSections, AreaRoutines) {
  const float quad[12] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};   // P1 and P4 opposite
  EXPECT_FLOAT_EQ(QUAD_AREA(quad), 2.0f);
  const float tri[9] = {0, 0, 0, 3, 0, 0, 0, 4, 0};
  EXPECT_FLOAT_EQ(TRI_AREA(tri), 6.0f);
  const float flat[9] = {0, 0, 0, 0, 0, 0, 1, 1, 0};
  EXPECT_EQ(TRI_AREA(flat), 0.0f);
}

}  // namespace
}  // namespace ktr

// Thermal expansion points and temperature profiles: interpolation inside a set, the profile
// position rule with hand values, matching by area, the strain evaluators and the errors.
#include <string>
#include <tuple>
#include <vector>

#include "program/common/olc_layout.h"
#include "program/common/part_tab.h"
#include "tests/program/materials/mat2_fixture.h"

namespace ktr {
namespace {

using testing::expect_stops2;
using testing::has_line;
using testing::near_rel;
using testing::run_ok;
using Thermal = testing::Mat2Run;

float coef(int mp, float t) {
  float a = -1.0f;
  TPCTC_RET(mp, t, a);
  return a;
}

TEST_F(Thermal, PointsAndInterpolation) {
  EXPECT_FLOAT_EQ(coef(4, 100.0f), 1.0e-5f);  // no point: the standard coefficient
  run_ok({"TPCTC MP=1 TP=20 TC=1.2"});
  EXPECT_FLOAT_EQ(coef(9, -300.0f), 1.2e-5f);  // one point: constant for every set
  run_ok({"TPCTC INI", "TPCTC MP=1 TP=-200, TC=0.62857", "TPCTC TP=-168 TC=0.63371", "TPCTC TP=-100 TC=0.65455",
          "TPCTC MP=2 TP=-50 TC=2.0", "TPCTC TP=0 TC=3.0"});
  const SetTable<ThermalPoint>& t = thermal_table(ThermalKind::Concrete);
  ASSERT_EQ(t.count(), 5);
  EXPECT_FLOAT_EQ(t.set(1).word_f(ThermalPoint::TP), -200.0f);  // the trailing comma is a point
  EXPECT_EQ(t.set(3).word_i(ThermalPoint::MP), 1);
  const struct {
    int mp;
    float temp;
    double want;
  } cases[] = {
      {1, -168.0f, 0.63371e-5},
      {1, -134.0f, 0.64413e-5},                                 // half-way from -168 to -100
      {1, -250.0f, (0.62857 - 50.0 / 32.0 * 0.00514) * 1e-5},  // linear below the first point
      {1, -60.0f, 0.65455e-5},   // above the set's last point: held, not mixed with set 2
      {2, -25.0f, 2.5e-5},
      {2, 50.0f, 3.0e-5},
      {3, 0.0f, 1.0e-5},         // a set without points
  };
  for (const auto& c : cases) EXPECT_TRUE(near_rel(coef(c.mp, c.temp), c.want, 1e-5)) << c.mp << " " << c.temp;
  // The current point is shared: TPRTC takes MP of the last thermal statement.
  run_ok({"TPCTC MP=3 TP=10 TC=0.9", "TPRTC TP=20 TC=1.0"});
  const ThermalPoint& r = thermal_table(ThermalKind::Rebar).set(1);
  EXPECT_EQ(r.word_i(ThermalPoint::MP), 3);
  EXPECT_FLOAT_EQ(r.word_f(ThermalPoint::TP), 20.0f);
  EXPECT_FLOAT_EQ(r.word_f(ThermalPoint::TC), 1.0e-5f);
  // Two sets entered temperature by temperature: each interpolates between its own points.
  run_ok({"TPRTC INI", "TPRTC MP=1 TP=0 TC=1.0", "TPRTC MP=2 TP=0 TC=2.0", "TPRTC MP=1 TP=100 TC=1.4",
          "TPRTC MP=2 TP=100 TC=2.4"});
  const struct {
    int mp;
    float temp;
    double want;
  } mixed[] = {{1, 50.0f, 1.2e-5}, {2, 50.0f, 2.2e-5}, {1, 150.0f, 1.4e-5}, {2, -50.0f, 1.8e-5}, {1, 0.0f, 1.0e-5}};
  for (const auto& c : mixed) {
    float a = -1.0f;
    TPRTC_RET(c.mp, c.temp, a);
    EXPECT_TRUE(near_rel(a, c.want, 1e-5)) << c.mp << " " << c.temp;
  }
}

TEST_F(Thermal, PrintAndErrors) {
  ktr_test::Captured p = run_ok({"TPCTC MP=1 TP=-200 TC=0.62857", "TPCTC MP=1 TP=20 TC=1.2 PRI=", "TPTTC MP=2 TP=5 TC=1.1 PRI="});
  EXPECT_EQ(thermal_table(ThermalKind::Concrete).count(), 1);
  EXPECT_EQ(thermal_table(ThermalKind::Tendon).count(), 0);
  EXPECT_TRUE(ktr_test::in_order(p.lines, {"", "Concrete thermal expansion coefficients", "      MP        TP        TC",
                                           "       1      -200.      0.62857E-05", "",
                                           "  Tendon thermal expansion coefficients", "      ID        TP        TC"}))
      << ktr_test::joined(p.lines);
  // The print left the table's last point current.
  EXPECT_FLOAT_EQ(thermal_current().word_f(ThermalPoint::TP), 5.0f);
  run_ok({"TPCTC PRI="});
  EXPECT_FLOAT_EQ(thermal_current().word_f(ThermalPoint::TP), -200.0f);
  p = run_ok({"TPCTC ??", "TPRTC ?"});
  EXPECT_TRUE(ktr_test::in_order(p.lines, {" TPCTC data statement syntax", "   TP=temp  : temperature (Celcius) \t",
                                           "   TC=coef  : the coefficient times 100000 (TC=1.0 is 1.0E-5 per degree)",
                                           "   TPCTC MP=1 TP=-100, TC=0.65455", " TPRTC MP= TP= TC="}))
      << ktr_test::joined(p.lines);
  // What the help of each statement gives as its examples runs as written and stores what its
  // TC= line says: 0.62857 is 0.62857E-5 per degree.
  for (const auto& [word, kind, tc] : {std::tuple{"TPCTC", ThermalKind::Concrete, 0.62857e-5f},
                                       std::tuple{"TPRTC", ThermalKind::Rebar, 0.72857e-5f},
                                       std::tuple{"TPTTC", ThermalKind::Tendon, 0.72857e-5f}}) {
    SCOPED_TRACE(word);
    run_ok({std::string(word) + " INI"});
    std::vector<std::string> examples;
    for (const std::string& l : run_ok({std::string(word) + " ??"}).lines)
      if (l.starts_with("   " + std::string(word) + " ") && l.find("TC=") != std::string::npos) examples.push_back(l);
    ASSERT_EQ(examples.size(), 3u);
    run_ok(examples);
    ASSERT_EQ(thermal_table(kind).count(), 3);
    EXPECT_EQ(thermal_table(kind).set(1).word_i(ThermalPoint::MP), 1);
    EXPECT_FLOAT_EQ(thermal_table(kind).set(1).word_f(ThermalPoint::TP), -200.0f);
    EXPECT_FLOAT_EQ(thermal_table(kind).set(1).word_f(ThermalPoint::TC), tc);
  }
  expect_stops2({{{"TPCTC ID=1 TP=20 TC=1.2"}, {" ERROR in TPCTC data statement syntax for item :", "ID=1"}},
                 {{"TPRTC TP=abc"}, {" ERROR in TPRTC data statement syntax for item :", "TP=abc"}},
                 {{"TPTTC TC="}, {" ERROR in TPTTC data statement syntax for item :", "TC="}}});
}

using Profiles = testing::Mat2Run;

TEST_F(Profiles, PositionRule) {
  run_ok({"TEMPL ID=1 TP=-200,-180,-160,-150,-130", "TEMPL ID=2 TP=1,2,3,4,5,6,7,8,9,10,11,12", "TEMPL TP=7"});
  const TemplRec& r = templ_table().set(1);
  EXPECT_EQ(r.word_i(TemplRec::NT), 5);
  const struct {
    float xi, t;
  } pts[] = {{0.0f, -160}, {-0.25f, -180}, {0.125f, -155}, {0.5f, -130}, {-0.5f, -200},
             {0.7f, -130}, {-2.0f, -200}};  // outside the section: the nearer face
  for (const auto& p : pts) EXPECT_NEAR(templ_temperature(r, p.xi), p.t, 1e-3f) << p.xi;
  EXPECT_EQ(templ_table().set(2).word_i(TemplRec::NT), 11);
  EXPECT_FLOAT_EQ(templ_table().set(2).word_f(TemplRec::T1 + 10), 11.0f);
  // NT = 1: constant; the statement kept ID 2 from the one before.
  EXPECT_EQ(templ_table().set(3).word_i(TemplRec::ID), 2);
  EXPECT_FLOAT_EQ(templ_temperature(templ_table().set(3), 0.3f), 7.0f);
}

TEST_F(Profiles, LastMatchingProfileAndInheritedArea) {
  run_ok({"TEMPL ID=1    TP=-200,-180,-160,-150,-130",
          "TEMPL ID=1    TP=-180,-160,-150,-140,-130 PA=SHAFT FS=20-60 HS=40-80",
          "TEMPL ID=1    TP=-160,-150,-140,-130,-120 PA=SHAFT FS=30-70 HS=50-90"});
  const struct {
    const char* part;
    int f, h;
    float face1, face2;
  } cases[] = {{"SHAFT", 40, 60, -160, -120}, {"SHAFT", 25, 45, -180, -130}, {"DOME", 40, 60, -200, -130}};
  for (const auto& c : cases) {
    testing::set_section(c.part, c.f, c.h);
    float e1 = 0, e2 = 0;
    TEMPL_CON(1, e1, e2);  // no TPCTC points: coefficient 1.0E-5
    EXPECT_TRUE(near_rel(e1, c.face1 * 1.0e-5, 1e-6)) << c.part << c.f;
    EXPECT_TRUE(near_rel(e2, c.face2 * 1.0e-5, 1e-6)) << c.part << c.f;
  }
  run_ok({"TEMPL INI", "TEMPL ID=1 TP=-5 PA=SHAFT FS=20-60", "TEMPL ID=2 TP=10,20", "TEMPL ID=3 TP=5,10 PRI="});
  ASSERT_EQ(templ_table().count(), 2);  // PRI= ended the third statement
  const TemplRec& r = templ_table().set(2);
  EXPECT_EQ(trimmed(r.text(TemplRec::PA, 8)), "SHAFT");
  EXPECT_EQ(r.word_i(TemplRec::FS), 20);
  EXPECT_EQ(r.word_i(TemplRec::FS + 1), 60);
  // The print made the last stored profile current again.
  EXPECT_EQ(templ_current().word_i(TemplRec::ID), 2);
}

// PA=ALL, the help's default written out, is every part as a blank PA= is, unless the model
// has a part of that name; a range from high to low covers the sections it names.
TEST_F(Profiles, AllPartsAndRangesFromHighToLow) {
  run_ok({"TEMPL INI", "TEMPL ID=1 TP=5 PA=ALL", "TEMPL ID=2 TP=7 PA=SHAFT FS=6-1 HS=4-1"});
  const struct {
    const char* part;
    int id, f, h;
    bool found;
  } cases[] = {{"DOME", 1, 3, 3, true},   {"SHAFT", 1, 9, 9, true},  {"SHAFT", 2, 1, 1, true},
               {"SHAFT", 2, 6, 4, true},  {"SHAFT", 2, 3, 2, true},  {"SHAFT", 2, 7, 2, false},
               {"SHAFT", 2, 3, 5, false}, {"DOME", 2, 3, 2, false}};
  for (const auto& c : cases) {
    testing::set_section(c.part, c.f, c.h);
    int id = c.id;
    TEMPL_CHE(id);
    EXPECT_EQ(id, c.found ? c.id : -c.id) << c.part << " " << c.id << " " << c.f << " " << c.h;
  }
  const TemplRec& r = templ_table().set(2);
  EXPECT_EQ(r.word_i(TemplRec::FS), 1);
  EXPECT_EQ(r.word_i(TemplRec::FS + 1), 6);
  EXPECT_EQ(r.word_i(TemplRec::HS), 1);
  EXPECT_EQ(r.word_i(TemplRec::HS + 1), 4);
  EXPECT_TRUE(templ_every_part(templ_table().set(1)));
  // A model with a part named ALL: PA=ALL is that part only.
  std::vector<PartRecord> saved = PART_TAB();
  PartRecord all;
  all.set_name("ALL");
  PART_TAB().push_back(all);
  EXPECT_FALSE(templ_every_part(templ_table().set(1)));
  for (const char* part : {"DOME", "ALL"}) {
    testing::set_section(part, 1, 1);
    int id = 1;
    TEMPL_CHE(id);
    EXPECT_EQ(id, std::string_view(part) == "ALL" ? 1 : -1) << part;
  }
  PART_TAB() = saved;
}

TEST_F(Profiles, CheckAndEvaluators) {
  int id = 4;
  TEMPL_CHE(id);
  EXPECT_EQ(id, -4);  // nothing stored
  run_ok({"TEMPL ID=4 TP=-200,-180,-160,-150,-130", "TPCTC MP=2 TP=0 TC=1.0", "TPRTC MP=1 TP=0 TC=1.2"});
  testing::set_section("ANY", 1, 1);
  SECTION_CUR().set_f(SectionCurRecord::kThickness, 0.4f);
  SECTION_CUR().set_i(SectionCurRecord::kConcreteSet, 2);
  id = 4;
  TEMPL_CHE(id);
  EXPECT_EQ(id, 4);
  id = 9;
  TEMPL_CHE(id);
  EXPECT_EQ(id, -9);
  // One rebar layer at x3 = 0.1 (xi 0.25: -150) and one tendon layer at face 1 (-200).
  RlaySec& rl = RLAY_SEC();
  rl.rec.assign(1, RlayRec{});
  rl.rec[0].set_i(RlayRec::kMaterial, 1);
  rl.rec[0].set_f(RlayRec::kX3, 0.1f);
  rl.count = 1;
  TlaySec& tl = TLAY_SEC();
  tl.rec.assign(1, TlayRec{});
  tl.rec[0].set_i(TlayRec::MAT, 3);
  tl.rec[0].set_f(TlayRec::X3, -0.2f);
  tl.count = 1;
  // Four slices: centres at xi = -0.375 .. 0.375, h = 4 xi + 3 = 1.5, 2.5, 3.5, 4.5.
  std::array<float, 4> c{};
  std::array<float, 1> r{}, t{};
  TEMPL_SEC(9, 4, c, r, t);  // the only stored profile answers any identity
  const float want_c[4] = {-190e-5f, -170e-5f, -155e-5f, -140e-5f};
  for (int m = 0; m < 4; ++m) EXPECT_TRUE(near_rel(c[static_cast<std::size_t>(m)], want_c[m], 1e-5)) << m;
  EXPECT_TRUE(near_rel(r[0], -150 * 1.2e-5, 1e-5));
  EXPECT_TRUE(near_rel(t[0], -200 * 1.0e-5, 1e-5));
  // TEMPL_STP adds factor times the strains, only for a matching identity.
  std::array<float, 1> xi{0.0f}, sc{1.0f}, sr{1.0f}, st{1.0f};
  TEMPL_STP(9, 1, 2.0f, xi, sc, sr, st);
  EXPECT_EQ(sc[0], 1.0f);
  TEMPL_STP(4, 1, 2.0f, xi, sc, sr, st);
  EXPECT_TRUE(near_rel(sc[0], 1.0 + 2.0 * -160e-5, 1e-6));
  EXPECT_TRUE(near_rel(sr[0], 1.0 + 2.0 * -150 * 1.2e-5, 1e-6));
  TEMPL_RLAY(4, r);
  EXPECT_TRUE(near_rel(r[0], -150 * 1.2e-5, 1e-5));
  TEMPL_TLAY(4, t);
  EXPECT_TRUE(near_rel(t[0], -200e-5, 1e-5));
  // Gauss points of two elements: z = 0.7887 z1 + 0.2113 z2 and the reverse.
  GsecRec& gs = olc().gsec;
  gs.make_blank();
  gs.set_wi(GsecRec::NELEM, 2);
  gs.set_wf(GsecRec::ZRANGE, -0.2f);
  gs.set_wf(GsecRec::ZRANGE + 1, 0.0f);
  gs.set_wf(GsecRec::ZRANGE + 2, 0.0f);
  gs.set_wf(GsecRec::ZRANGE + 3, 0.2f);
  std::array<float, 20> g{};
  TEMPL_RET(1, g);
  const float want_g[4] = {-191.548f, -168.452f, -155.774f, -138.452f};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(g[static_cast<std::size_t>(k)], want_g[k], 2e-3f) << k;
  EXPECT_EQ(g[4], 0.0f);
  // Eleven elements do not fit the 20 values.
  gs.set_wi(GsecRec::NELEM, 11);
  ktr_test::Captured s = ktr_test::capture_listing([&] { TEMPL_RET(1, g); });
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(has_line(s, " ***ERROR : temperature profile: more than 10 elements through the depth of a section"));
  gs.make_blank();
  s = ktr_test::capture_listing([&] { TEMPL_RET(2, g); });
  EXPECT_TRUE(has_line(s, " ***ERROR : TEMPL profile No. 2 does not exist (TEMPL_RET)"));
}

TEST_F(Profiles, PrintHelpAndErrors) {
  ktr_test::Captured p = run_ok({"TEMPL ID=1 TP=-200,-180", "TEMPL ID=2 PA=SHAFT FS=20-60", "TEMPL PRI=", "TEMPL ?"});
  EXPECT_TRUE(ktr_test::in_order(
      p.lines, {"", " Temperature distribution defined by TEMPL statements", "      ID =          1    : case id.No.",
                "      PA =        all    : part identity", "      FS =        all    : F-section range",
                "      TP = -200. -180.", "      ID =          2    : case id.No.",
                "      PA =SHAFT       : part identity", "      FS = 20- 60        : F-section range",
                " TEMPL ID= TP=  PA= FS= HS="}))
      << ktr_test::joined(p.lines);
  p = run_ok({"TEMPL ??"});
  EXPECT_EQ(p.lines.size(), 29u);
  expect_stops2({{{"TEMPL ID=1 XX=2"}, {" ERROR in TEMPL data statement syntax for item :", "XX=2"}},
                 {{"TEMPL TP=1,a"}, {" ERROR in TEMPL data statement syntax for item :", "TP=1,a"}},
                 {{"TEMPL ID=5 PA=X"}, {" ERROR in TEMPL data statement :",
                                        "    no temperatures given (TP=) for the profile ID=     5"}}});
}

}  // namespace
}  // namespace ktr

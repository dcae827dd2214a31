// MNDIA: the reader's items and stops, the utilizations of a point, and the 61-point diagram of
// a symmetric section against closed forms: the tension end carries the bars' design yield
// force and no more, the compression end and the chord points agree with a strip integration
// of the concrete and rebar laws over the depth, and point 61 repeats point 1.
#include <gtest/gtest.h>

#include <cmath>

#include "program/checks/concrete_ur.h"
#include "program/checks/mndia.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::statement;

class Mndia : public checktest::Section {
 protected:
  void TearDown() override {
    statement("MNDIA INI");
    Section::TearDown();
  }
};

TEST_F(Mndia, ReaderItemsAndStops) {
  statement("MNDIA INI");
  statement("MNDIA ID=wall_1 AC=M12 OC=N12 PA=WALL FS=2-4 HS=3");
  statement("MNDIA AC=m1 OC=n2");
  ASSERT_EQ(mndia_table().count(), 2);
  const MndiaRec& a = mndia_table()(1);
  EXPECT_EQ(trim_right(a.id.raw()), "wall_1");
  EXPECT_EQ(a.ac, 6);
  EXPECT_EQ(a.oc, 3);
  EXPECT_EQ(trim_right(a.area.part.raw()), "WALL");
  EXPECT_EQ(a.area.fs[0], 2);
  EXPECT_EQ(a.area.fs[1], 4);
  EXPECT_EQ(a.area.hs[0], 3);
  EXPECT_EQ(mndia_table()(2).ac, 4);
  EXPECT_EQ(mndia_table()(2).oc, 2);
  struct Bad {
    const char* line;
    std::vector<std::string> lines;
  } bad[] = {
      {"MNDIA XX=1", {" ***ERROR in MNDIA data statement syntax for item :", "XX=1"}},
      {"MNDIA OC=M1", {" ***ERROR in MNDIA data statement syntax for item :", "OC=M1",
                       "    legal: OC=N1 or OC=N2 or OC=N12"}},
      {"MNDIA AC=N1", {" ***ERROR in MNDIA data statement syntax for item :", "AC=N1",
                       "    legal: AC=M1 or AC=M2 or AC=M12"}},
  };
  for (const Bad& b : bad) {
    ktr_test::Captured c = ktr_test::capture_listing([&] { statement(b.line); });
    EXPECT_EQ(c.status, 1) << b.line;
    EXPECT_TRUE(ktr_test::in_order(c.lines, b.lines)) << ktr_test::joined(c.lines);
  }
  ktr_test::Captured c = ktr_test::capture_listing([] { statement("MNDIA ?"); });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" MNDIA ID= AC= OC= PA= FS= HS="})) << ktr_test::joined(c.lines);
  // A request without a component stops the diagrams.
  for (const char* l : {"MNDIA OC=N1", "MNDIA AC=M1"}) {
    statement("MNDIA INI");
    statement(l);
    c = ktr_test::capture_listing([] { MNDIA_CRE(); });
    EXPECT_EQ(c.status, 1) << l;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR met during creation of MN-diagram",
                                             std::string(l)[9] == 'N' ? "    abscissa component is not given"
                                                                      : "    ordinate component is not given"}))
        << ktr_test::joined(c.lines);
  }
}

TEST_F(Mndia, DiagramOfASymmetricSection) {
  const float h = 0.3f, A = 1.0e-3f;
  section(h, {{A, -0.1f, 0, 1}, {A, 0.1f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}});
  forces(1, {0, 0, 0, 0, 0, 0, 0, 0});
  design_case_current(1);
  MndiaDiagram d;
  long long n = 0;
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    const float F[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    mndia_diagram(1, 4, 1, F, d, n);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Tension end: the bars at their design yield strength, 2 A fyd (rebar UR 1.000 <= 1.0001).
  RebarResult rr{};
  REBAR_STR(1, LS_ULS, 0.002f, rr);
  const double fyd = rr[4];
  EXPECT_EQ(d[30][0], 0.0f);
  EXPECT_NEAR(d[30][1], 2 * A * fyd, 1e-3 * fyd * A);
  EXPECT_NEAR(d[30][5], 1.0, 1e-4);
  // Compression end: a strip integration of uniform strains eps1 (N2 = 0 leaves eps2 = 0 with
  // the section's nu = 0), concrete and bars by their laws, its largest force while neither
  // utilization exceeds 1.0001; the diagram's point lies within the solution's force
  // tolerance of it.
  double nmax = 0.0;
  for (int k = 1; k <= 40000; ++k) {
    const float eps = -1.0e-7f * static_cast<float>(k);
    ConcreteResult cr{};
    int st = 0;
    CMPRO_STR(1, LS_ULS, 0.0f, eps, 0.0f, st, cr);
    RebarResult sr{};
    REBAR_STR(1, LS_ULS, eps, sr);
    if (st < 0 || cr[0] / cr[3] > 1.0001f || sr[0] / sr[4] > 1.0001f) break;
    double n = 0.0;
    const int strips = 30;
    for (int j = 0; j < strips; ++j) n += cr[0] * h / strips;
    n += 2 * A * sr[0];
    nmax = std::max(nmax, -n);
  }
  EXPECT_EQ(d[0][0], 0.0f);
  EXPECT_NEAR(-d[0][1], nmax, 1.0e-3 * nmax);
  EXPECT_NEAR(d[0][3], 1.0, 1e-4);
  // Point 61 repeats point 1; the section is symmetric, so the negative side mirrors the
  // positive one, and every chord point lies at its fraction of the chord.
  EXPECT_EQ(d[60], d[0]);
  const float frac[29] = {0.017f, 0.033f, 0.05f,  0.067f, 0.083f, 0.125f, 0.167f, 0.208f, 0.25f, 0.292f,
                          0.333f, 0.375f, 0.417f, 0.458f, 0.5f,   0.542f, 0.583f, 0.625f, 0.667f, 0.708f,
                          0.75f,  0.792f, 0.833f, 0.875f, 0.917f, 0.933f, 0.95f,  0.967f, 0.983f};
  for (int k = 0; k < 29; ++k) {
    SCOPED_TRACE(k);
    const MndiaPoint& p = d[static_cast<std::size_t>(1 + k)];
    const MndiaPoint& q = d[static_cast<std::size_t>(59 - k)];
    EXPECT_NEAR(p[1], d[0][1] + frac[k] * (d[30][1] - d[0][1]), 0.01);
    EXPECT_GT(p[0], 0.0f);
    EXPECT_EQ(q[0], -p[0]);
    EXPECT_NEAR(q[1], p[1], 1.0e-3);
    // The boundary: the point is at a utilization limit (near the tension end, where the
    // yielded bars carry the force, at the limit of the solution).
    EXPECT_GT(std::max(p[3], p[5]), 0.99f);
    EXPECT_LE(std::max(p[3], p[5]), 1.0001f);
  }
  EXPECT_GT(n, 61);
}

// In limit state CRW the laws have no compressive limit: the compression end is the bound of
// the search (-100000) and no nose search follows it, so the diagram stays a matter of
// seconds; the tension end is still the bars' limit.
TEST_F(Mndia, CrwDiagramEndsAtTheBoundOfTheSearch) {
  section(0.3f, {{1.0e-3f, -0.1f, 0, 1}, {1.0e-3f, 0.1f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_CRW}});
  statement("CRWNS");
  design_case_current(1);
  MndiaDiagram d;
  long long n = 0;
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    const float F[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    mndia_diagram(1, 4, 1, F, d, n);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(d[0][0], 0.0f);
  EXPECT_EQ(d[0][1], -100000.0f);
  EXPECT_EQ(d[60], d[0]);
  EXPECT_GT(d[30][1], 0.0f);
  EXPECT_LE(d[30][5], 1.0001f);
  EXPECT_LT(n, 40000);
}

}  // namespace
}  // namespace ktr

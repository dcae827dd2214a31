// MNDIA: the reader's items and stops, the utilizations of a point, and the 61-point diagram of
// a symmetric section against closed forms: the tension end carries the bars' design yield
// force and no more, the compression end and the chord points agree with a strip integration
// of the concrete and rebar laws over the depth, and point 61 repeats point 1.
#include <gtest/gtest.h>

#include <cmath>

#include "program/checks/concrete_ur.h"
#include "program/checks/mndia.h"
#include "program/checks/respo.h"
#include "program/loadcases/depar.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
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
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"MNDIA ID= AC= OC= PA= FS= HS="})) << ktr_test::joined(c.lines);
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

// The section forces of a strain plane by an integration of our own: the concrete over thin
// strips of the calculation thickness (principal strains of each strip, both principal
// stresses by the concrete law, turned back to the section axes; the NS3473 cap on a tensile
// other principal strain outside the outer rebar levels), the bars by the rebar law at their
// coordinates moved towards the mid-plane by 0.5 T_TOL + Z_TOL. Returns N1 .. M12 and the
// largest concrete (faces of hc) and bar utilizations of the plane.
struct StripForces {
  double f[6] = {0, 0, 0, 0, 0, 0};
  double urc = 0.0, urr = -1.0;
};
StripForces strip_forces(const float e[6], float h, int strips) {
  const DeparBlock& dp = DEPAR_BLOCK();
  const double hc = h - dp.real(DeparBlock::kTTol);
  const double shift = 0.5 * dp.real(DeparBlock::kTTol) + dp.real(DeparBlock::kZTol);
  const SectionCurRecord& sc = SECTION_CUR();
  const double zlo = sc.word_f(SectionCurRecord::kRebarLimits), zhi = sc.word_f(SectionCurRecord::kRebarLimits + 1);
  StripForces out;
  auto principal = [&](double z, double& a, double& b, double& c2, double& s2, double& cs) {
    const double e1 = e[0] - e[3] * z, e2 = e[1] - e[4] * z, g = e[2] - e[5] * z;
    const double r = std::sqrt(0.25 * (e1 - e2) * (e1 - e2) + 0.25 * g * g), m = 0.5 * (e1 + e2);
    a = m + r;
    b = m - r;
    const double phi = r > 0.0 ? 0.5 * std::atan2(g, e1 - e2) : 0.0;
    c2 = std::cos(phi) * std::cos(phi);
    s2 = 1.0 - c2;
    cs = std::cos(phi) * std::sin(phi);
  };
  auto major = [&](double z) {
    double a, b, c2, s2, cs;
    principal(z, a, b, c2, s2, cs);
    return a;
  };
  const double t = hc / strips;
  for (int j = 0; j < strips; ++j) {
    const double z = -0.5 * hc + (j + 0.5) * t;
    double a, b, c2, s2, cs;
    principal(z, a, b, c2, s2, cs);
    auto other = [&](double o) {
      if (o > 0.0 && z < zlo) return std::min(o, major(zlo));
      if (o > 0.0 && z > zhi) return std::min(o, major(zhi));
      return o;
    };
    ConcreteResult ra{}, rb{};
    int st = 0;
    CMPRO_STR(1, LS_ULS, 0.0f, static_cast<float>(a), static_cast<float>(other(b)), st, ra);
    CMPRO_STR(1, LS_ULS, 0.0f, static_cast<float>(b), static_cast<float>(other(a)), st, rb);
    const double n[3] = {(ra[0] * c2 + rb[0] * s2) * t, (ra[0] * s2 + rb[0] * c2) * t, (ra[0] - rb[0]) * cs * t};
    for (int k = 0; k < 3; ++k) {
      out.f[k] += n[k];
      out.f[k + 3] -= n[k] * z;
    }
  }
  for (double z : {-0.5 * hc, 0.5 * hc}) {
    double a, b, c2, s2, cs;
    principal(z, a, b, c2, s2, cs);
    for (double x : {a, b}) {
      ConcreteResult r{};
      int st = 0;
      CMPRO_STR(1, LS_ULS, 0.0f, static_cast<float>(x), static_cast<float>(x == a ? b : a), st, r);
      if (r[3] != 0.0f) out.urc = std::max(out.urc, static_cast<double>(r[0] / r[3]));
    }
  }
  for (const RlayRec& l : RLAY_SEC().rec) {
    const double z = l.x3() > 0.0f ? l.x3() - shift : l.x3() + shift;
    const double c = l.d1(), s = l.d2();
    const double eb = c * c * (e[0] - e[3] * z) + s * s * (e[1] - e[4] * z) + c * s * (e[2] - e[5] * z);
    RebarResult rr{};
    REBAR_STR(l.material(), LS_ULS, static_cast<float>(eb), rr);
    const double F = rr[0] * l.area();
    const double d[3] = {c * c, s * s, c * s};
    for (int k = 0; k < 3; ++k) {
      out.f[k] += F * d[k];
      out.f[k + 3] -= F * d[k] * z;
    }
    out.urr = std::max(out.urr, static_cast<double>(rr[0] / rr[4]));
  }
  return out;
}

// Every chord point of the diagram of an unsymmetric section (its ends lie off M = 0), solved
// again: the strain plane of its forces, integrated over 3000 strips, carries its N1 and M1
// (within the solution's tolerance, a residual edge stress of at most 10 kPa: 3 kN/m and
// 0.15 kNm/m on h = 0.3 m, and what is left between the section's 100 concrete layers and the
// strips), N2, M2 and M12 stay zero, neither utilization of the plane is above 1.0001, and one
// unit step further out in M the section fails: no solution, or a plane whose integration
// exceeds 1.0001. (Near the tension end a unit step moves the bar stresses by about 1 %, so
// the last safe point may lie below 0.999.)
TEST_F(Mndia, ChordPointsAgreeWithAStripIntegrationOfTheirStrainPlanes) {
  statement("DEPAR N_LAY=100");
  const float h = 0.3f;
  section(h, {{1.0e-3f, -0.1f, 0, 1}, {2.0e-3f, 0.12f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}});
  forces(1, {0, 0, 0, 0, 0, 0, 0, 0});
  design_case_current(1);
  MndiaDiagram d;
  long long n = 0;
  const float F0[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  ktr_test::Captured c = ktr_test::capture_listing([&] { mndia_diagram(1, 4, 1, F0, d, n); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int k = 1; k < 60; ++k) {
    if (k == 30) continue;
    SCOPED_TRACE(k + 1);
    const MndiaPoint& p = d[static_cast<std::size_t>(k)];
    float F[8] = {p[1], 0, 0, p[0], 0, 0, 0, 0};
    float strains[12], values[8];
    int status = 0;
    RESPO(1, F, status, strains, values);
    ASSERT_EQ(status, 0);
    const StripForces s = strip_forces(strains + 6, h, 3000);
    EXPECT_NEAR(s.f[0], p[1], 3.0 + 1.0e-3 * std::fabs(p[1]));
    EXPECT_NEAR(s.f[3], p[0], 0.15 + 1.0e-3 * std::fabs(p[0]));
    for (int j : {1, 2, 4, 5}) EXPECT_NEAR(s.f[j], 0.0, 3.0) << j;
    EXPECT_LE(std::max(s.urc, s.urr), 1.0001);
    // One unit step further out the section fails: no solution, or a plane beyond the limit.
    F[3] += k < 30 ? 1.0f : -1.0f;
    RESPO(1, F, status, strains, values);
    if (status == 0) {
      const StripForces t = strip_forces(strains + 6, h, 3000);
      EXPECT_NEAR(t.f[3], F[3], 0.15 + 1.0e-3 * std::fabs(F[3]));
      EXPECT_GT(std::max(t.urc, t.urr), 1.0001);
    }
  }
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

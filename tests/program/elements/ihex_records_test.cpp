// The record-driven IHEX stiffness kernels: age-dependent modulus, joint, bearing.
#include <cmath>

#include "ihex_fixture.h"

using namespace ihex_test;

namespace {

Mat60 lin(const Coords& x, double e, double nu) {
  Mat60 k(3600);
  ktr::IHEX_STIF_LIN("REDU", x.data(), e, nu, k.data());
  return k;
}

void expect_scaled(const Mat60& k, const Mat60& ref, double f, double tol = 1e-12) {
  const double big = max_abs(ref);
  for (size_t i = 0; i < 3600; ++i) ASSERT_NEAR(k[i], f * ref[i], tol * big) << i;
}

}  // namespace

using IhexStifRed = IhexModel;

TEST_F(IhexStifRed, AgeAndCreepFactors) {
  const Coords x = distorted();
  const int iel = add_element(x, 2.0e7f, 0.2f);
  add_stage("S");
  add_stage("C");
  add_stage("CaS");
  add_stage("c");
  add_stage("CAS");
  add_stage("CS");
  const Mat60 ref = lin(x, double(2.0e7f), double(0.2f));
  // The stage modulus: beta_cc^0.3 (word 21) at every age, divided by 1 + dphi (word 19) in a
  // creep stage; the maturity age (word 15) plays no part.
  struct Case {
    int is;
    float age, beta, dphi;
    double factor;
  } cases[] = {
      {0, 0.0f, 0.5f, 1.5f, 1.0},          {1, 28.0f, 1.0f, 1.5f, 1.0},        {1, 0.0f, 1.0f, 0.0f, 1.0},
      {1, 3.0f, 0.5f, 0.0f, 0.812252},     {1, 100.0f, 0.8f, 0.0f, 0.935238},  {2, 28.0f, 1.0f, 1.5f, 1.0 / 2.5},
      {3, 40.0f, 1.0f, 1.5f, 1.0 / 2.5},   {2, 7.0f, 0.8f, 1.5f, 0.935238 / 2.5},
      {4, 28.0f, 1.0f, 1.5f, 1.0},         {5, 28.0f, 1.0f, 1.5f, 1.0},        {6, 28.0f, 1.0f, 1.5f, 1.0},
  };
  for (const Case& c : cases) {
    ktr::CELM_STP()[0].set_wf(15, c.age);
    ktr::CELM_STP()[0].set_wf(19, c.dphi);
    ktr::CELM_STP()[0].set_wf(21, c.beta);
    Mat60 k(3600);
    ktr::IHEX_STIF_RED(c.is, iel, k.data());
    expect_scaled(k, ref, c.factor, 2e-5);
  }
}

TEST_F(IhexStifRed, Stops) {
  const int good = add_element(box(1, 1, 1));
  const int bad = add_element(mirrored(box(1, 1, 1)));
  add_stage("S");
  ktr::CELM_STP()[1].set_wf(15, 28.0f);
  Mat60 k(3600);
  auto c = run([&] { ktr::IHEX_STIF_RED(1, bad, k.data()); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 7u);
  EXPECT_EQ(c.lines[1], "***ERROR met in subroutine IHEX_STIF_RED");
  EXPECT_EQ(c.lines[2], "   construction step No.       1");
  EXPECT_EQ(c.lines[3], "   internal element  No.       2");
  EXPECT_EQ(c.lines[4], "   calc. of inverse Jacobi matrix failed");
  EXPECT_EQ(c.lines[5], "   please contact program responsible");
  // A record that cannot be read: the READ_ERR report naming unit 45.
  c = run([&] { ktr::IHEX_STIF_RED(0, 9, k.data()); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has(c, " ***ERROR found during an attempt to READ a file record"));
  EXPECT_TRUE(has(c, "    location text:      subr. IHEX_STIF_RED"));
  // A material number outside MISO.
  nl(good, 10) = 7;
  c = run([&] { ktr::IHEX_STIF_RED(0, good, k.data()); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has(c, "   material No. outside the material table:       7"));
}

using IhexStifJoi = IhexModel;

TEST_F(IhexStifJoi, ReferenceValuesAndStates) {
  // Natural cube, E = 1, section axes global (the section of the element: design section 1).
  const int iel = add_element(cube(), 1.0f, 0.3f, {0, 1, 1, 0, 0, 0, 3, 0, 1, 0});
  sections.secs[1] = make_section(1, 2.0f, 1, {{iel, 2, 0, -1.0f, 1.0f, 1, 5}});
  struct Case {
    const char* name;
    std::function<std::array<double, 3>(const double*)> u;
    int state;
  } cases[] = {
      {"at rest", [](const double*) { return std::array<double, 3>{0, 0, 0}; }, 2},
      {"stretch x", [](const double* p) { return std::array<double, 3>{1e-3 * p[0], 0, 0}; }, 3},
      {"compress x", [](const double* p) { return std::array<double, 3>{-1e-3 * p[0], 0, 0}; }, 2},
  };
  for (const auto& c : cases) {
    displace(iel, c.u);
    Mat60 k(3600);
    ktr::IHEX_STIF_JOI(iel, 1.0, k.data());
    EXPECT_EQ(nl(iel, 8), c.state) << c.name;
    const bool closed = c.state == 2;
    EXPECT_NEAR(at(k, 1, 1), closed ? 0.5 : 1.0 / 6.0, 1e-14) << c.name;
    EXPECT_NEAR(at(k, 2, 2), 0.5, 1e-14);
    EXPECT_NEAR(at(k, 3, 3), 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(at(k, 1, 2), 0.0, 1e-14);
    EXPECT_NEAR(at(k, 1, 4), closed ? -11.0 / 18.0 : -1.0 / 54.0, 1e-14) << c.name;
    Mat60 k2(3600);
    ktr::IHEX_STIF_JOI(iel, 2.0, k2.data());
    expect_scaled(k2, k, 2.0);
  }
  // Open joint: a pure xx strain meets no resistance.
  displace(iel, [](const double* p) { return std::array<double, 3>{1e-3 * p[0], 0, 0}; });
  Mat60 k(3600);
  ktr::IHEX_STIF_JOI(iel, 1.0, k.data());
  for (int i = 0; i < 60; ++i) {
    double f = 0.0;
    for (int n = 0; n < 20; ++n) f += k[static_cast<size_t>(i + 60 * 3 * n)] * ktr::YQ_MODEL().NODC[3 * n];
    EXPECT_NEAR(f, 0.0, 1e-14);
  }
}

TEST_F(IhexStifJoi, AxesOfTheElementsOwnSection) {
  // Section axis 1 along global y: a stretch along x leaves the joint closed. Another section
  // record, current before the call, has axis 1 along x: it must not be the one used.
  const int iel = add_element(cube(), 1.0f, 0.3f, {0, 1, 4, 0, 0, 0, 3, 0, 1, 0});
  auto s = make_section(4, 2.0f, 1, {{iel, 2, 0, -1.0f, 1.0f, 1, 5}});
  const float ax[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) s.gsec.set_wf(1504 + i, ax[i]);
  sections.secs[4] = s;
  ktr::olc().gsec = make_section(9, 2.0f, 1, {}).gsec;
  displace(iel, [](const double* p) { return std::array<double, 3>{1e-3 * p[0], 0, 0}; });
  Mat60 k(3600);
  ktr::IHEX_STIF_JOI(iel, 1.0, k.data());
  EXPECT_EQ(nl(iel, 8), 2);
  EXPECT_EQ(sections.reads, 1);
  // A stretch along y opens it.
  displace(iel, [](const double* p) { return std::array<double, 3>{0, 1e-3 * p[1], 0}; });
  ktr::IHEX_STIF_JOI(iel, 1.0, k.data());
  EXPECT_EQ(nl(iel, 8), 3);
}

TEST_F(IhexStifJoi, MirroredStop) {
  const int iel = add_element(mirrored(cube()));
  Mat60 k(3600);
  const auto c = run([&] { ktr::IHEX_STIF_JOI(iel, 1.0, k.data()); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 4u);
  EXPECT_EQ(c.lines[1], "***ERROR met in subroutine IHEX_STIF_JOI");
  EXPECT_EQ(c.lines[2], "         internal element No.       1");
  EXPECT_EQ(c.lines[3], "   please contact program responsible");
  EXPECT_EQ(nl(iel, 8), 2);   // the state was written before the stop
}

using IhexStifBea = IhexModel;

TEST_F(IhexStifBea, BearingModuli) {
  const Coords x = distorted();
  const int iel = add_element(x, 1.0f, 0.3f, {0, 0, 0, 0, 0, 0, 4, 1, 0, 0});
  ihex_test::ebear_table().resize(1);
  auto set = [](int active, float emo, float gmo) {
    EbearWords& b = ihex_test::ebear_table()[0];
    b.set_i(0, active);
    b.set_f(6, emo);
    b.set_f(7, gmo);
  };
  Mat60 k(3600);
  for (int active : {1, 0, 5}) {
    set(active, 3.6e6f, 5.8e3f);
    ktr::IHEX_STIF_BEA(iel, k.data());
    const double nu = 0.5 - double(5.8e3f) / double(3.6e6f);
    EXPECT_NEAR(nu, 0.4983889, 1e-7);
    expect_scaled(k, lin(x, double(3.6e6f), nu), active == 0 ? 1e-6 : 1.0);
  }
  // EMO 1, GMO 0.25 on the natural cube: nu = 0.25 and the reference values.
  const Coords nat = cube();
  ktr::YQ_MODEL().NODC.assign(nat.begin(), nat.end());
  for (int active : {1, 0}) {
    set(active, 1.0f, 0.25f);
    ktr::IHEX_STIF_BEA(iel, k.data());
    const double f = active ? 1.0 : 1e-6;
    EXPECT_NEAR(at(k, 1, 1), f * 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(at(k, 1, 2), f * 22.0 / 135.0, 1e-14);
  }
  // GMO = EMO / 2: nu = 0, no coupling of the normal strains.
  set(1, 2.0f, 1.0f);
  ktr::IHEX_STIF_BEA(iel, k.data());
  expect_scaled(k, lin(cube(), 2.0, 0.0), 1.0);
}

TEST_F(IhexStifBea, Stops) {
  const int iel = add_element(box(1, 1, 1), 1.0f, 0.3f, {0, 0, 0, 0, 0, 0, 4, 1, 0, 0});
  ihex_test::ebear_table().resize(1);
  Mat60 k(3600);
  // EMO or GMO zero (the EBEAR defaults): a clear stop instead of a NaN matrix.
  auto c = run([&] { ktr::IHEX_STIF_BEA(iel, k.data()); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has(c, "***ERROR met in subroutine IHEX_STIF_BEA"));
  EXPECT_TRUE(has(c, "   the moduli EMO and GMO must be positive:"));
  // An EBEAR number outside the table.
  nl(iel, 8) = 3;
  c = run([&] { ktr::IHEX_STIF_BEA(iel, k.data()); });
  EXPECT_TRUE(has(c, "   EBEAR record No. outside the bearing table:       3"));
  // Mirrored numbering.
  nl(iel, 8) = 1;
  ihex_test::ebear_table()[0].set_i(0, 1);
  ihex_test::ebear_table()[0].set_f(6, 3.6e6f);
  ihex_test::ebear_table()[0].set_f(7, 5.8e3f);
  ktr::YQ_MODEL().NODC.clear();
  const Coords m = mirrored(box(1, 1, 1));
  ktr::YQ_MODEL().NODC.assign(m.begin(), m.end());
  c = run([&] { ktr::IHEX_STIF_BEA(iel, k.data()); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 4u);
  EXPECT_EQ(c.lines[1], "***ERROR met in subroutine IHEX_STIF_BEA, reduced integration");
  EXPECT_EQ(c.lines[2], "         determinant inverse Jacobi matrix:    -0.125E+00");
  EXPECT_EQ(c.lines[3], "         please contact program responsible");
}

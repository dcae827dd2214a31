// IHEX_THLO_NLI and IHEX_WPLO: free-strain and crack-water loads of a layered box against hand
// values (face totals of uniform stresses).
#include <bit>
#include <cmath>

#include "ihex_forces_fixture.h"

using namespace ihex_test;

namespace {

class IhexFreeLoads : public IhexForces {
 protected:
  const std::vector<double>& wloa() { return ktr::EQ_SYS().WLOA; }
  void free_strains(int nsec, float concrete, float rebar0 = 0.0f, float tendon0 = 0.0f) {
    std::vector<float> fs(160, 0.0f);
    for (int k = 0; k < 100; ++k) fs[static_cast<size_t>(k)] = concrete;
    fs[100] = rebar0;
    fs[130] = tendon0;
    for (int s = 1; s <= nsec; ++s) write_floats(ktr::NLI_INIST, s, fs);
  }
  void thlo(int iel, int step) {
    size_vectors();
    ktr::IHEX_THLO_NLI(iel, step);
  }
  // Water pressures p1 and p2 of section s in design case 1, the case being analysed.
  void pressures(float p1, float p2) {
    ktr::dec_tables().dres.assign(1, ktr::DresRec{});
    ktr::dec_tables().dres[0][4] = std::bit_cast<uint32_t>(p1);
    ktr::dec_tables().dres[0][6] = std::bit_cast<uint32_t>(p2);
    ktr::DECAS_CUR_NO() = 1;
  }
  void wplo(int iel) {
    size_vectors();
    ktr::IHEX_WPLO(iel);
  }
  // The CMPNL set's tensile strengths and modulus (the cracking strain FTA / ECM, else
  // FTM k / ECM).
  static void tension(float fta, float ftm, float ecm = 3.0e7f) {
    ktr::CmpnlRec& r = ktr::cmpnl_table().set(1);
    r.set_f(ktr::CmpnlRec::FTA, fta);
    r.set_f(ktr::CmpnlRec::FTM, ftm);
    r.set_f(ktr::CmpnlRec::ECM, ecm);
  }
};

}  // namespace

TEST_F(IhexFreeLoads, FreeStrainsOfALinearElement) {
  // E 30.0E6, nu 0.2, e0 1.0E-5: 333.33 in x, y and z at every point (kept as defined, where
  // IHEX_EPS0_LOAD would hold the same free strain with E e0 / (1 - 2 nu) = 500).
  const double a = 2.0, b = 1.0, t = 0.5;
  const int iel = layered_box(a, b, t, 4, 3, 0, 30.0e6f, 0.2f);
  free_strains(4, 1.0e-5f);
  thlo(iel, 2);
  const double sig = double(30.0e6f) * (1.0 - double(0.2f)) * double(1.0e-5f) / ((1.0 + double(0.2f)) * (1.0 - 2.0 * double(0.2f)));
  EXPECT_NEAR(sig, 333.33, 0.01);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), sig * b * t, 1e-6 * sig);
  EXPECT_NEAR(face_total(wloa(), iel, 1, b, 1), sig * a * t, 1e-6 * sig);
  EXPECT_NEAR(face_total(wloa(), iel, 2, t, 2), sig * a * b, 1e-6 * sig);
  // The displacements play no part; an element crossed by no section gets nothing.
  uniform_strain(iel, 1e-3, 2e-4);
  thlo(iel, 2);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), sig * b * t, 1e-6 * sig);
  nl(iel, 2) = 0;
  thlo(iel, 2);
  for (double v : wloa()) EXPECT_EQ(v, 0.0);
}

TEST_F(IhexFreeLoads, FreeStrainsOfLayers) {
  // No concrete points: a rebar layer along axis 1 in every section gives Es e0 As b at the face
  // x = a; a tendon with e_p and factor f gives (e0 - f e_p) Et At b.
  const double a = 1.0, b = 2.0, t = 0.4;
  const int iel = layered_box(a, b, t, 4, 0, 1);
  const float as = 1.0e-3f, at = 5.0e-4f, ep = 1.0e-3f;
  const double es = double(2.0e8f);
  for (int s = 1; s <= 4; ++s) sections.secs[s].rlay = {rebar(as, 0.05f, 1.0f, 0.0f, 0.0f)};
  free_strains(4, 0.0f, 2.0e-4f);
  thlo(iel, 2);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), es * 2.0e-4 * double(as) * b, 1e-3);
  free_strains(4, 0.0f, 0.0f);
  thlo(iel, 2);
  for (double v : wloa()) EXPECT_EQ(v, 0.0);
  struct Case {
    float e0, f;
    double sigma;   // sigma0 along the tendon
  } cases[] = {{1.5e-4f, 0.5f, (1.5e-4 - 0.5 * 1.0e-3) * es}, {0.0f, 1.0f, -1.0e-3 * es},
               {1.5e-4f, 0.0f, 1.5e-4 * es}};
  for (const Case& c : cases) {
    for (int s = 1; s <= 4; ++s) {
      sections.secs[s].rlay.clear();
      auto tl = tendon(at, -0.1f, 1.0f, 0.0f, 0.0f, 1, ep);
      tl.set_f(11, c.f);
      sections.secs[s].tlay = {tl};
    }
    free_strains(4, 0.0f, 0.0f, c.e0);
    thlo(iel, 2);
    EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), c.sigma * double(at) * b, 1e-3) << c.e0 << " " << c.f;
  }
}

TEST_F(IhexFreeLoads, FreeStrainsOfNonLinearConcrete) {
  // Word 7 = 1: the CMPNL tangents of the current in-plane strain; in load step 1 those of zero
  // strain, whatever the displacements.
  const double a = 1.0, b = 1.0, t = 0.3;
  const int iel = layered_box(a, b, t, 4, 2, 1);
  free_strains(4, -2.0e-4f);
  ktr::SECTION_CUR().set_f(ktr::SectionCurRecord::kThicknessCoef, 1.0f);
  ktr::Vec6 zero{}, s0{}, s1{};
  ktr::CMPNL_STT(1, 1, -2.0e-4f, zero, s0);
  uniform_strain(iel, -1.5e-3);
  thlo(iel, 1);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), s0[0] * b * t, 1e-6 * std::fabs(s0[0]));
  ktr::Vec6 e{};
  e[0] = -1.5e-3;
  ktr::CMPNL_STT(1, 1, -2.0e-4f, e, s1);
  ASSERT_GT(std::fabs(s1[0] - s0[0]), 1.0);
  thlo(iel, 2);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), s1[0] * b * t, 1e-6 * std::fabs(s1[0]));
}

TEST_F(IhexFreeLoads, WaterPressureInCracks) {
  const double a = 1.0, b = 2.0, t = 0.5;
  const int iel = layered_box(a, b, t, 4, 4, 1);
  tension(3000.0f, -1.0f);   // cracking strain 1.0E-4
  // Both principal strains above it: p across both directions, p b t at the face x = a.
  uniform_strain(iel, 1.0e-3, 1.0e-3);
  pressures(0.6f, 0.3f);   // the sum below 1.0: no pressure
  wplo(iel);
  for (double v : wloa()) EXPECT_EQ(v, 0.0);
  pressures(0.5f, 0.5f);
  wplo(iel);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), 0.5 * b * t, 1e-7);
  EXPECT_NEAR(face_total(wloa(), iel, 1, b, 1), 0.5 * a * t, 1e-7);
  pressures(20.0f, 20.0f);
  wplo(iel);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), 20.0 * b * t, 1e-5);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 1), 0.0, 1e-9);
  // Pressure at face 1 only: falling linearly from p1 at -t/2 to 0 at +t/2, p1 t b / 2 in all.
  pressures(20.0f, 0.0f);
  wplo(iel);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), 10.0 * b * t, 1e-5);
  // Its moment: sum of Fx x z over the nodes is a b times the points' sum of (t/n) p(z) z
  // (x z is interpolated exactly), z from the element's lower face (face 1 of the sections).
  double moment = 0.0, want = 0.0;
  for (int k = 0; k < 20; ++k) {
    const double* xk = &ktr::YQ_MODEL().NODC[static_cast<size_t>(3 * (20 * (iel - 1) + k))];
    moment += wloa()[static_cast<size_t>(3 * (20 * (iel - 1) + k))] * xk[0] * xk[2];
  }
  for (int j = 1; j <= 4; ++j) {
    const double zg = (j - 0.5) * t / 4;
    want += t / 4 * 20.0 * (1.0 - zg / t) * zg;
  }
  EXPECT_NEAR(moment, a * b * want, 1e-5);
  // Only the first principal strain above it, at 45 degrees to axis 1: p/2 in 11, 22 and 12.
  uniform_strain(iel, 0.0, 0.0, 0.0, 2.0e-3);
  pressures(20.0f, 20.0f);
  wplo(iel);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), 10.0 * b * t, 1e-5);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 1), 10.0 * b * t, 1e-5);
  EXPECT_NEAR(face_total(wloa(), iel, 1, b, 1), 10.0 * a * t, 1e-5);
  // Nothing above the cracking strain: nothing.
  uniform_strain(iel, 5.0e-5, 5.0e-5);
  wplo(iel);
  for (double v : wloa()) EXPECT_EQ(v, 0.0);
  // The cracking strain FTM k / ECM without FTA, and 0 without either: every positive
  // principal strain counts then.
  tension(-1.0f, 1000.0f);   // k = 1: 3.33E-5
  wplo(iel);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), 20.0 * b * t, 1e-5);
  tension(-1.0f, -1.0f);
  uniform_strain(iel, 1.0e-7, -1.0e-7);
  wplo(iel);
  EXPECT_NEAR(face_total(wloa(), iel, 0, a, 0), 20.0 * b * t, 1e-5);
  EXPECT_NEAR(face_total(wloa(), iel, 1, b, 1), 0.0, 1e-9);
  // The free strains of the points come off the in-plane strains first.
  tension(3000.0f, -1.0f);
  uniform_strain(iel, 1.0e-3, 1.0e-3);
  std::vector<float> fs(160, 0.0f);
  for (int k = 0; k < 100; ++k) fs[static_cast<size_t>(k)] = 1.0e-3f;
  for (int s = 1; s <= 4; ++s) write_floats(ktr::NLI_INIST, s, fs);
  wplo(iel);
  for (double v : wloa()) EXPECT_EQ(v, 0.0);
  // No section: nothing.
  nl(iel, 2) = 0;
  wplo(iel);
  for (double v : wloa()) EXPECT_EQ(v, 0.0);
}

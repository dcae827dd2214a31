// IHEX_NFOR: node forces of elastic and layered elements against hand values.
#include <cmath>

#include "ihex_forces_fixture.h"

using namespace ihex_test;

namespace {

class IhexNfor : public IhexForces {
 protected:
  std::array<double, 60> nfor(int step, int iel) {
    std::array<double, 60> f{};
    f.fill(-7.0);   // every entry is set
    ktr::IHEX_NFOR(step, iel, f.data());
    return f;
  }
  // The forces of the element's nodes whose coordinate c equals value, in direction dir.
  double face(const std::array<double, 60>& f, int iel, int c, double value, int dir) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k)
      if (std::fabs(ktr::YQ_MODEL().NODC[static_cast<size_t>(3 * (20 * (iel - 1) + k) + c)] - value) < 1e-12)
        s += f[static_cast<size_t>(3 * k + dir)];
    return s;
  }
  static double total(const std::array<double, 60>& f, int dir) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k) s += f[static_cast<size_t>(3 * k + dir)];
    return s;
  }
};

}  // namespace

TEST_F(IhexNfor, ElasticElements) {
  // Outside every section: K U, the unit cube's face x = 1 with -1/12 at the corners and +1/3
  // at the mid-side nodes of D11 eps.
  const double eps = 2.0e-4;
  const int iel = add_element(box(1, 1, 1), 2.0e7f, 0.3f);
  uniform_strain(iel, eps);
  const auto f = nfor(0, iel);
  double d11, d12;
  iso(double(2.0e7f), double(0.3f), d11, d12);
  for (int k : {3, 5, 15, 17}) EXPECT_NEAR(f[static_cast<size_t>(3 * (k - 1))], -d11 * eps / 12, 1e-9 * d11 * eps);
  for (int k : {4, 10, 11, 16}) EXPECT_NEAR(f[static_cast<size_t>(3 * (k - 1))], d11 * eps / 3, 1e-9 * d11 * eps);
  EXPECT_NEAR(face(f, iel, 2, 1.0, 2), d12 * eps, 1e-9 * d11 * eps);
  // A contact element with sections (word 7 = 2): the same K U, its sections play no part.
  nl(iel, 2) = 1;
  nl(iel, 3) = 99;
  nl(iel, 7) = 2;
  const auto g = nfor(0, iel);
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(g[static_cast<size_t>(i)], f[static_cast<size_t>(i)], 1e-9 * d11 * eps);
}

TEST_F(IhexNfor, LayeredBox) {
  const double a = 1.5, b = 1.0, t = 0.6, eps = 1.0e-4;
  const int iel = layered_box(a, b, t, 4, 4, 0);
  uniform_strain(iel, eps);
  double d11, d12;
  iso(double(3.0e7f), double(0.2f), d11, d12);
  const double tol = 1e-6 * d11 * eps * b * t;
  auto f = nfor(0, iel);
  EXPECT_NEAR(face(f, iel, 0, a, 0), d11 * eps * b * t, tol);
  EXPECT_NEAR(face(f, iel, 1, b, 1), d12 * eps * a * t, tol);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(total(f, c), 0.0, tol);
  // Rebar and a tendon along axis 1 in every section: Es eps As b; the tendon's stress at its
  // initial strain e_p plus the strain, At b.
  const float as = 1.0e-3f, at = 5.0e-4f, ep = 2.0e-3f;
  for (int s = 1; s <= 4; ++s) {
    sections.secs[s].rlay = {rebar(as, 0.1f, 1.0f, 0.0f, 0.0f)};
    sections.secs[s].tlay = {tendon(at, -0.1f, 1.0f, 0.0f, 0.0f, 0, ep)};
  }
  f = nfor(0, iel);
  const double es = double(2.0e8f);
  EXPECT_NEAR(face(f, iel, 0, a, 0), d11 * eps * b * t + es * eps * double(as) * b + es * (double(ep) + eps) * double(at) * b, 1e-2);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(total(f, c), 0.0, 1e-6);
  // A rigid translation: the tendons' initial strain alone; no tendon, nothing.
  displace(iel, [](const double*) { return std::array<double, 3>{0.02, -0.01, 0.03}; });
  f = nfor(0, iel);
  EXPECT_NEAR(face(f, iel, 0, a, 0), es * double(ep) * double(at) * b, 1e-2);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(total(f, c), 0.0, 1e-6);
  for (int s = 1; s <= 4; ++s) sections.secs[s].tlay.clear();
  f = nfor(0, iel);
  for (double v : f) EXPECT_NEAR(v, 0.0, 1e-6);
  // No layers and no points: 60 zeros.
  for (int s = 1; s <= 4; ++s) {
    sections.secs[s].rlay.clear();
    sections.secs[s].gsec.set_wi(35, 0);
  }
  f = nfor(0, iel);
  for (double v : f) EXPECT_EQ(v, 0.0);
}

TEST_F(IhexNfor, BearingSharedFacesAndStages) {
  // A stack of two elements, z -0.5..0 and 0..0.5, one section on the line (1, 5) with a layer
  // on the shared face (it belongs to the upper element only) and one on the top face.
  const int lo = add_element(box(1, 1, 0.5), 3.0e7f, 0.2f, {0, 1, 1, 0, 0, 0, 4, 1, 1, 0});
  std::array<int32_t, 10> w{0, 1, 1, 0, 0, 0, 4, 1, 2, 0};
  Coords xh = box(1, 1, 0.5);
  for (int k = 0; k < 20; ++k) xh[3 * k + 2] += 0.5;
  const int hi = add_element(xh, 3.0e7f, 0.2f, w);
  auto sec = make_section(1, 1.0f, 1, {{lo, 2, 0, -0.5f, 0.0f, 1, 5}, {hi, 2, 2, 0.0f, 0.5f, 1, 5}});
  sec.cur.set_i(ktr::SectionCurRecord::kCmpnlSet, 1);
  sec.step = sec.cur;
  sections.secs[1] = sec;
  write_floats(ktr::NLI_INIST, 1, std::vector<float>(160, 0.0f));
  size_vectors();
  ebear_table().assign(1, EbearWords{});
  ebear_table()[0].set_f(6, 4.0e6f);   // EMO
  ebear_table()[0].set_f(7, 1.0e6f);   // GMO
  const double eps = 1.0e-4;
  uniform_strain(lo, eps);
  uniform_strain(hi, eps);
  // Switched off (word 1 = 0): the points give nothing, no layers: zeros.
  EXPECT_EQ(nfor(0, lo), (std::array<double, 60>{}));
  // Active: EMO eps at the points; the line at xi = -1/sqrt(3) carries (1 + 2 xi)/4 of the face.
  ebear_table()[0].set_i(0, 1);
  const double line = (1.0 - 2.0 / std::sqrt(3.0)) / 4.0;
  EXPECT_NEAR(face(nfor(0, lo), lo, 0, 1.0, 0), double(4.0e6f) * eps * 0.5 * line, 1e-6);
  // The layers: in the lower element only its points, in the upper element both layers.
  sections.secs[1].rlay = {rebar(1.0e-3f, 0.0f, 1.0f, 0.0f, 0.0f), rebar(1.0e-3f, 0.5f, 1.0f, 0.0f, 0.0f)};
  const double bar = double(2.0e8f) * eps * double(1.0e-3f) * line;
  EXPECT_NEAR(face(nfor(0, lo), lo, 0, 1.0, 0), double(4.0e6f) * eps * 0.5 * line, 1e-6);
  EXPECT_NEAR(face(nfor(0, hi), hi, 0, 1.0, 0), double(4.0e6f) * eps * 0.5 * line + 2.0 * bar, 1e-6);
  // Switched off again: the upper element's layers remain.
  ebear_table()[0].set_i(0, 0);
  EXPECT_NEAR(face(nfor(0, hi), hi, 0, 1.0, 0), 2.0 * bar, 1e-6);

  // With stages, in the design case: the layers take U + U0, the concrete U and its stored
  // strain. Stage 2 of type "PoT": no current displacements, the secant law at the stored
  // strain.
  nl(hi, 7) = 1;
  sections.secs[1].rlay = {rebar(1.0e-3f, 0.25f, 1.0f, 0.0f, 0.0f)};
  stages({"S", "PoT"});
  std::vector<float> u0(60, 0.0f);
  for (int k = 0; k < 20; ++k) u0[static_cast<size_t>(3 * k)] = float(1.0e-2 * xh[3 * k]);
  write_floats(74, hi, u0);
  std::vector<float> st(720, 0.0f);
  for (int j = 1; j <= 2; ++j) st[static_cast<size_t>(240 + 6 * (j - 1))] = -3.0e-4f;
  write_floats(75, hi, st);
  ktr::SECTION_CUR() = sections.secs[1].cur;
  ktr::Vec6 e0{}, s0{}, s1{};
  e0[0] = -3.0e-4;
  ktr::CMPNL_STR(1, 1, e0, s0);
  e0[0] = -3.0e-4 + eps;
  ktr::CMPNL_STR(1, 1, e0, s1);
  const double yield = double(550000.0f) * double(1.0e-3f) * line;   // the bar beyond yield
  const double conc = 0.5 * line;                                       // depth times the line
  EXPECT_NEAR(face(nfor(0, hi), hi, 0, 1.0, 0), s1[0] * conc + yield, 1e-4);
  EXPECT_NEAR(face(nfor(2, hi), hi, 0, 1.0, 0), s0[0] * conc + yield, 1e-4);
}

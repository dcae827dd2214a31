// IHEX_RLOA against hand values: K U of a plain element, face totals of a layered box, the
// reference-state rules of the stages, and the stops.
#include <cmath>

#include "ihex_forces_fixture.h"

using namespace ihex_test;

namespace {

class IhexRloa : public IhexForces {
 protected:
  const std::vector<double>& dloa() { return ktr::EQ_SYS().DLOA; }
  void rloa(int is, int iel) {
    size_vectors();
    ktr::IHEX_RLOA(is, iel);
  }
};

// Nodes of the face xi = +1 of the element: corners and mid-side nodes.
constexpr int kFaceCorners[4] = {3, 5, 15, 17};
constexpr int kFaceMids[4] = {4, 10, 11, 16};

}  // namespace

TEST_F(IhexRloa, PlainElementIsKTimesU) {
  // Unit cube under u = (eps x, 0, 0): sigma_xx = D11 eps on the face x = 1, whose quadratic
  // face carries -1/12 of it at each corner and +1/3 at each mid-side node; RLOA subtracts.
  const double e = 2.0e7, nu = 0.25, eps = 1.0e-4;
  const int iel = add_element(box(1, 1, 1), float(e), float(nu));
  uniform_strain(iel, eps);
  rloa(0, iel);
  double d11, d12;
  iso(double(float(e)), double(float(nu)), d11, d12);
  for (int k : kFaceCorners) EXPECT_NEAR(dloa()[3 * (k - 1)], d11 * eps / 12.0, 1e-9 * d11 * eps) << k;
  for (int k : kFaceMids) EXPECT_NEAR(dloa()[3 * (k - 1)], -d11 * eps / 3.0, 1e-9 * d11 * eps) << k;
  for (int k : {2, 6, 14, 18}) EXPECT_NEAR(dloa()[3 * (k - 1)], 0.0, 1e-9 * d11 * eps) << k;
  EXPECT_NEAR(face_total(dloa(), iel, 1, 1.0, 1), -d12 * eps, 1e-9 * d11 * eps);
  // A distorted element under any displacements: -K U with the elastic stiffness.
  const Coords x = distorted();
  const int e2 = add_element(x, float(e), float(nu));
  displace(e2, [](const double* p) {
    return std::array<double, 3>{1e-4 * std::sin(p[0] + 2 * p[1]), -2e-4 * p[2] * p[0], 3e-4 * p[1] * p[1]};
  });
  rloa(0, e2);
  Mat60 k(3600);
  ktr::IHEX_STIF_LIN("REDU", x.data(), double(float(e)), double(float(nu)), k.data());
  const auto u = element_part(ktr::EQ_SYS().LDIS, e2);
  const auto f = element_part(dloa(), e2);
  for (int i = 0; i < 60; ++i) {
    double s = 0.0;
    for (int j = 0; j < 60; ++j) s += at(k, i + 1, j + 1) * u[static_cast<size_t>(j)];
    EXPECT_NEAR(f[static_cast<size_t>(i)], -s, 1e-9 * std::fabs(s) + 1e-6) << i;
  }
  // A contact element (word 7 = 2) with sections takes IHEX_STIF_RED: the same stiffness here.
  nl(e2, 2) = 1;
  nl(e2, 3) = 1;
  nl(e2, 7) = 2;
  rloa(0, e2);
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(element_part(dloa(), e2)[static_cast<size_t>(i)], f[static_cast<size_t>(i)], 1e-9 * std::fabs(f[static_cast<size_t>(i)]) + 1e-9);
}

TEST_F(IhexRloa, LayeredBoxFaceTotals) {
  // A box a x b x t in four sections, isotropic (word 7 = 0), under a uniform eps11: the face
  // x = a carries D11 eps b t, the face y = b D12 eps a t; a rebar layer along axis 1 in every
  // section adds Es eps As b.
  const double a = 2.0, b = 1.5, t = 0.4, eps = 1.0e-4;
  const int iel = layered_box(a, b, t, 4, 5, 0);
  uniform_strain(iel, eps);
  rloa(0, iel);
  double d11, d12;
  iso(double(3.0e7f), double(0.2f), d11, d12);
  const double tol = 1e-5 * d11 * eps * b * t;
  EXPECT_NEAR(face_total(dloa(), iel, 0, a, 0), -d11 * eps * b * t, tol);
  EXPECT_NEAR(face_total(dloa(), iel, 0, 0.0, 0), d11 * eps * b * t, tol);
  EXPECT_NEAR(face_total(dloa(), iel, 1, b, 1), -d12 * eps * a * t, tol);
  EXPECT_NEAR(face_total(dloa(), iel, 2, t, 2), -d12 * eps * a * b, tol);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(element_total(dloa(), iel, c), 0.0, tol);
  const double concrete = face_total(dloa(), iel, 0, a, 0);
  const float as = 2.0e-3f;
  for (int s = 1; s <= 4; ++s) sections.secs[s].rlay = {rebar(as, 0.1f, 1.0f, 0.0f, 0.0f)};
  rloa(0, iel);
  EXPECT_NEAR(face_total(dloa(), iel, 0, a, 0) - concrete, -double(2.0e8f) * eps * double(as) * b, 1e-6 * 2e8 * eps * 2e-3 * b);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(element_total(dloa(), iel, c), 0.0, tol);
  // A rigid translation gives nothing.
  displace(iel, [](const double*) { return std::array<double, 3>{0.3, -0.2, 0.05}; });
  rloa(0, iel);
  for (double v : dloa()) EXPECT_NEAR(v, 0.0, 1e-6);
}

TEST_F(IhexRloa, ReferenceStateRulesOfTheStages) {
  // One box in four sections, each with one concrete point (CMPNL, word 7 = 1) and, in a
  // second element, a rebar layer without concrete. What each stage index takes:
  //   U0 (unit 74) and sigma0/eps0 (unit 75): outside the stages of a run with stages and from
  //   stage 2 on; free strains (INIST.NLI) outside the stages only; forces by stage numbers
  //   inside the stages.
  const double a = 1.0, b = 1.0, t = 0.5;
  const int ec = layered_box(a, b, t, 4, 1, 1);
  const int er = add_element(box(a, b, t), 3.0e7f, 0.2f, {0, 1, 5, 0, 0, 0, 1, 0, 1, 0});
  auto sr = make_section(5, float(t), 1, {{er, 0, 0, -float(t) / 2, float(t) / 2, 1, 5}});
  sr.cur.set_i(ktr::SectionCurRecord::kCmpnlSet, 1);
  sr.cur.set_f(ktr::SectionCurRecord::kThicknessCoef, 1.0f);
  sr.rlay = {rebar(1.0e-3f, 0.0f, 1.0f, 0.0f, 0.0f)};
  sr.step = sr.cur;
  sections.secs[5] = sr;
  write_floats(ktr::NLI_INIST, 5, std::vector<float>(160, 0.0f));
  size_vectors();
  stages({"S", "S", "C", "L"});
  // Stored state of the concrete points: eps0 = -2E-4 along 1, sigma0 = 0. Stage record of the
  // bar element: 1E-2 along x, beyond yield (the default RMPNL set is perfectly plastic).
  std::vector<float> st(720, 0.0f);
  for (int q = 1; q <= 4; ++q) st[static_cast<size_t>(240 + 60 * (q - 1))] = -2.0e-4f;
  write_floats(75, ec, st);
  std::vector<float> u0(60, 0.0f);
  for (int k = 0; k < 20; ++k) u0[static_cast<size_t>(3 * k)] = float(1.0e-2 * box(a, b, t)[3 * k]);
  write_floats(74, er, u0);
  uniform_strain(er, 1.0e-4);
  // Free strains in the design case.
  std::vector<float> fs(160, 0.0f);
  fs[0] = 1.0e-5f;
  for (int s = 1; s <= 4; ++s) write_floats(ktr::NLI_INIST, s, fs);
  // The stage numbers: reversed.
  const int nnode = static_cast<int>(ktr::YQ_MODEL().NODC.size() / 3);
  ktr::SNOD_STP().resize(static_cast<size_t>(nnode));
  for (int n = 1; n <= nnode; ++n) ktr::SNOD_STP()[static_cast<size_t>(n - 1)] = nnode + 1 - n;

  ktr::SECTION_CUR().set_f(ktr::SectionCurRecord::kThicknessCoef, 1.0f);
  ktr::Vec6 e0{}, sig{};
  e0[0] = -2.0e-4;
  ktr::CMPNL_STR(1, 1, e0, sig);
  ktr::Vec6 e0f = e0, sigf{};
  e0f[0] -= 1.0e-5;
  e0f[1] -= 1.0e-5;
  ktr::CMPNL_STR(1, 1, e0f, sigf);
  // The bar element has one section, on the Gauss line at xi = -1/sqrt(3): its face x = a takes
  // (1 + 2 xi) / 4 of the bar's force.
  const double es = double(2.0e8f), bar = double(1.0e-3f) * b * (1.0 - 2.0 / std::sqrt(3.0)) / 4.0;
  // The x forces of the face x = a, by model or by stage numbers.
  auto face = [&](int iel, bool staged_numbers) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k) {
      const size_t n = static_cast<size_t>(20 * (iel - 1) + k);
      if (std::fabs(ktr::YQ_MODEL().NODC[3 * n] - a) > 1e-12) continue;
      s += dloa()[3 * (staged_numbers ? static_cast<size_t>(nnode) - 1 - n : n)];
    }
    return s;
  };
  struct Case {
    int is;
    bool staged_numbers;
    double concrete;   // sigma'11 b t of the face x = a
    double rebar;      // As b delta sigma of the face x = a
  } cases[] = {
      {0, false, sigf[0] * b * t, 0.0},          // U0 beyond yield: no stress change
      {1, true, 0.0, bar * es * 1.0e-4},          // stage 1: records read, not used
      {2, true, sig[0] * b * t, 0.0},
      {4, true, sig[0] * b * t, 0.0},             // "L": the secant law too
  };
  for (const Case& c : cases) {
    rloa(c.is, ec);
    ktr::IHEX_RLOA(c.is, er);
    EXPECT_NEAR(face(ec, c.staged_numbers), -c.concrete, 1e-6 * std::fabs(sig[0]) + 1e-9) << c.is;
    EXPECT_NEAR(face(er, c.staged_numbers), -c.rebar, 1e-6 * std::fabs(es * 1.0e-4 * bar) + 1e-9) << c.is;
  }
  // A creep step: the tangent at eps0 times the strain over 1 + chi dphi (here 2.5).
  ktr::CELM_STP()[static_cast<size_t>(ec - 1)].set_wf(ktr::CelmStpRec::kDphi, 1.5f);
  uniform_strain(ec, -1.0e-4);
  rloa(3, ec);
  ktr::Mat6 dm{};
  ktr::CMPNL_STF(1, 1, 1, e0, dm);
  EXPECT_NEAR(face(ec, true), -dm[0][0] * (-1.0e-4 / 2.5) * b * t, 1e-6 * dm[0][0] * 1e-4 * b * t);
}

TEST_F(IhexRloa, StageModulusOfALinearElement) {
  // beta_cc^0.3 at any age, and for a creep step the division by 1 + chi dphi.
  const int iel = add_element(box(1, 1, 1), 2.0e7f, 0.25f);
  size_vectors();
  stages({"S", "C"});
  uniform_strain(iel, 1.0e-4);
  rloa(0, iel);
  const double ref = face_total(dloa(), iel, 0, 1.0, 0);
  ktr::SNOD_STP().resize(20);
  for (int n = 1; n <= 20; ++n) ktr::SNOD_STP()[static_cast<size_t>(n - 1)] = n;
  auto& cs = ktr::CELM_STP()[0];
  cs.set_wf(ktr::CelmStpRec::kBetaCc, 0.5f);
  cs.set_wf(ktr::CelmStpRec::kAge, 100.0f);
  cs.set_wf(ktr::CelmStpRec::kDphi, 1.5f);
  rloa(1, iel);
  EXPECT_NEAR(face_total(dloa(), iel, 0, 1.0, 0), ref * double(powf(0.5f, 0.3f)), 1e-9 * std::fabs(ref));
  rloa(2, iel);
  EXPECT_NEAR(face_total(dloa(), iel, 0, 1.0, 0), ref * double(powf(0.5f, 0.3f)) / 2.5, 1e-9 * std::fabs(ref));
}

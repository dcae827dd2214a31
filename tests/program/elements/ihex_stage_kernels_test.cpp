// The construction-stage kernels IHEX_NLOA_CaS and IHEX_STRA_ELM: creep and shrinkage loads,
// the state update by stage type, the "L" copies and the hand-over of column 3.
#include <cmath>

#include "ihex_forces_fixture.h"

using namespace ihex_test;

namespace {

constexpr size_t kRows = 240;

class IhexStage : public IhexForces {
 protected:
  const std::vector<double>& lloa() { return ktr::EQ_SYS().LLOA; }
  // Stage equation numbers: every model node n at n + shift.
  void stage_numbers(int shift) {
    const size_t nnode = ktr::YQ_MODEL().NODC.size() / 3;
    ktr::SNOD_STP().resize(nnode);
    for (size_t n = 0; n < nnode; ++n) ktr::SNOD_STP()[n] = static_cast<int32_t>(n + 1) + shift;
    for (auto* v : {&ktr::EQ_SYS().DLOA, &ktr::EQ_SYS().LLOA}) v->assign(3 * (nnode + static_cast<size_t>(shift)), 0.0);
  }
  ktr::CelmStpRec& celm(int iel) { return ktr::CELM_STP()[static_cast<size_t>(iel - 1)]; }
  // Row of component c (1-6) of point j at section position q.
  static size_t row(int q, int j, int c) { return static_cast<size_t>(60 * (q - 1) + 6 * (j - 1) + c - 1); }
  // The sum of LLOA over the element's nodes whose coordinate c equals value, with stage shift.
  double stage_face(int iel, int c, double value, int dir, int shift) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k) {
      const size_t n = static_cast<size_t>(20 * (iel - 1) + k);
      if (std::fabs(ktr::YQ_MODEL().NODC[3 * n + static_cast<size_t>(c)] - value) < 1e-12)
        s += lloa()[3 * (n + static_cast<size_t>(shift)) + static_cast<size_t>(dir)];
    }
    return s;
  }
};

}  // namespace

TEST_F(IhexStage, ShrinkageOfAnElementWithoutSections) {
  // E_eff = E beta_cc^0.3 / (1 + chi dphi): IHEX_EPS0_LOAD of e_sh at the eight points, that is
  // K (e_sh x): the face x = 1 of the unit cube carries E_eff e_sh / (1 - 2 nu), -1/12 at each
  // corner and +1/3 at each mid-side node; into LLOA by stage numbers.
  const double e = 2.0e7, nu = 0.2;
  const int iel = add_element(box(1, 1, 1), float(e), float(nu));
  stages({"C"});
  stage_numbers(7);
  auto& cs = celm(iel);
  cs.set_wf(ktr::CelmStpRec::kBetaCc, 0.8f);
  cs.set_wf(ktr::CelmStpRec::kDphi, 1.5f);
  cs.set_wf(ktr::CelmStpRec::kShrink, -3.0e-4f);
  // Creep states at some rows: they still give the free-strain columns their creep strain.
  std::vector<float> cr(1200, 0.0f);
  cr[row(2, 3, 1)] = 1.0e-4f;
  cr[kRows + row(2, 3, 1)] = 2.0e-4f;
  write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
  std::vector<float> st(720, 0.0f);
  st[2 * kRows + row(2, 3, 1)] = 5.0e-5f;
  write_floats(75, iel, st);
  ktr::IHEX_NLOA_CaS(1, 10.0f, iel);
  const double eeff = double(float(e)) * double(powf(0.8f, 0.3f)) / 2.5;
  const double sig = eeff * double(-3.0e-4f) / (1.0 - 2.0 * double(float(nu)));
  for (int k : {3, 5, 15, 17}) EXPECT_NEAR(lloa()[3 * (k - 1 + 7)], -sig / 12.0, 1e-9 * std::fabs(sig)) << k;
  for (int k : {4, 10, 11, 16}) EXPECT_NEAR(lloa()[3 * (k - 1 + 7)], sig / 3.0, 1e-9 * std::fabs(sig)) << k;
  EXPECT_NEAR(stage_face(iel, 0, 1.0, 0, 7), sig, 1e-9 * std::fabs(sig));
  Mat60 kk(3600);
  ktr::IHEX_STIF_LIN("REDU", box(1, 1, 1).data(), eeff, double(float(nu)), kk.data());
  const Coords x = box(1, 1, 1);
  for (int i = 0; i < 60; ++i) {
    double s = 0.0;
    for (int j = 0; j < 60; ++j) s += at(kk, i + 1, j + 1) * double(-3.0e-4f) * x[static_cast<size_t>(j)];
    EXPECT_NEAR(lloa()[static_cast<size_t>(i + 21)], s, 1e-9 * std::fabs(sig)) << i;
  }
  const double dcr = 1.0e-4 * (1.0 - std::exp(-3.3 * 10.0)) + 2.0e-4 * (1.0 - std::exp(-0.3 * 10.0));
  const auto st2 = read_floats(75, iel, 720), inc = read_floats(81, iel, 720);
  EXPECT_NEAR(st2[2 * kRows + row(2, 3, 1)], 5.0e-5 + dcr, 1e-10);
  EXPECT_NEAR(inc[2 * kRows + row(2, 3, 1)], dcr, 1e-10);
  // dt = 0: no creep strain (the increment's column 3 becomes 0, the state's stays); no
  // shrinkage load for e_sh >= 0.
  cs.set_wf(ktr::CelmStpRec::kShrink, 0.0f);
  stage_numbers(7);
  ktr::IHEX_NLOA_CaS(1, 0.0f, iel);
  for (double v : lloa()) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(read_floats(75, iel, 720)[2 * kRows + row(2, 3, 1)], st2[2 * kRows + row(2, 3, 1)]);
  EXPECT_EQ(read_floats(81, iel, 720)[2 * kRows + row(2, 3, 1)], 0.0f);
}

TEST_F(IhexStage, CreepAndShrinkageOfLayeredConcrete) {
  // A box in four sections of n points, linear (word 7 = 0); E_eff = 3E7 / (1 + 1) = 1.5E7,
  // nu = 0.2. The stress of a free strain is D df with the isotropic D of the element's own
  // stiffness: D11 = E_eff (1 - nu) / ((1 + nu)(1 - 2 nu)) = 1.5E7 x 0.8 / 0.72 = 1.66667E7,
  // D12 = E_eff nu / ((1 + nu)(1 - 2 nu)) = 1.5E7 x 0.2 / 0.72 = 4.16667E6. A creep strain
  // 1E-4 along 1 puts D11 1E-4 b t = 1666.67 on the face x = a and D12 1E-4 a t = 208.33 on the
  // face y = b (with E_eff df alone and nothing across, the load of a free strain that nothing
  // restrains met a stiffness with Poisson's ratio and left the stress nu/(1-nu) E_eff df
  // across it). The shrinkage e_sh is the free strain itself (no factor 1 + chi dphi), in 11
  // and 22, in D's strain and in column 3 of both records.
  const double a = 1.0, b = 2.0, t = 0.5;
  const int n = 3;
  const int iel = layered_box(a, b, t, 4, n, 0, 3.0e7f, 0.2f);
  stages({"C"});
  stage_numbers(0);
  auto& cs = celm(iel);
  cs.set_wf(ktr::CelmStpRec::kBetaCc, 1.0f);
  cs.set_wf(ktr::CelmStpRec::kDphi, 1.0f);
  // The first creep state gives its full value over a long step.
  std::vector<float> cr(1200, 0.0f);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= n; ++j) cr[row(q, j, 1)] = 1.0e-4f;
  write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
  ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
  const double eeff = double(3.0e7f) / 2.0, nu = double(0.2f);
  const double d11 = eeff * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu));
  const double d12 = eeff * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));
  EXPECT_NEAR(d11 * 1.0e-4 * b * t, 1666.67, 0.01);
  EXPECT_NEAR(d12 * 1.0e-4 * a * t, 208.333, 0.001);
  EXPECT_NEAR(stage_face(iel, 0, a, 0, 0), d11 * 1.0e-4 * b * t, 1e-6 * eeff * 1e-4);
  EXPECT_NEAR(stage_face(iel, 1, b, 1, 0), d12 * 1.0e-4 * a * t, 1e-6 * eeff * 1e-4);
  EXPECT_NEAR(stage_face(iel, 2, t, 2, 0), d12 * 1.0e-4 * a * b, 1e-6 * eeff * 1e-4);
  auto inc = read_floats(81, iel, 720);
  EXPECT_NEAR(inc[2 * kRows + row(3, 2, 1)], 1.0e-4, 1e-11);
  // A free shear strain g12 takes the isotropic shear modulus G = E_eff / (2 (1 + nu)) =
  // 6.25E6 (not 0.5 E_eff / (1 - nu) = 9.375E6): the face x = a carries G g12 b t along y.
  {
    std::vector<float> cs12(1200, 0.0f);
    for (int q = 1; q <= 4; ++q)
      for (int j = 1; j <= n; ++j) cs12[row(q, j, 4)] = 1.0e-4f;
    write_floats(ktr::CSTR_LAY_UNIT, iel, cs12);
    write_floats(75, iel, std::vector<float>(720, 0.0f));
    stage_numbers(0);
    ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
    const double g = 1.5e7 / 2.4;
    EXPECT_NEAR(stage_face(iel, 0, a, 1, 0), g * 1.0e-4 * b * t, 1e-6 * eeff * 1e-4);
    EXPECT_NEAR(stage_face(iel, 0, a, 0, 0), 0.0, 1e-6 * eeff * 1e-4);
    write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
  }
  // With shrinkage.
  write_floats(75, iel, std::vector<float>(720, 0.0f));
  cs.set_wf(ktr::CelmStpRec::kShrink, -2.0e-4f);
  stage_numbers(0);
  ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
  // Face x = a: (D11 (1E-4 + e_sh) + D12 e_sh) b t = -1666.67 - 833.33 = -2500; face y = b:
  // (D12 (1E-4 + e_sh) + D11 e_sh) a t = (-416.67 - 3333.33) 0.5 = -1875.
  const double sh = double(-2.0e-4f);
  EXPECT_NEAR(stage_face(iel, 0, a, 0, 0), -2500.0, 1e-6 * eeff * 1e-4);
  EXPECT_NEAR(stage_face(iel, 1, b, 1, 0), -1875.0, 1e-6 * eeff * 1e-4);
  inc = read_floats(81, iel, 720);
  const auto st = read_floats(75, iel, 720);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= n; ++j) {
      EXPECT_NEAR(inc[2 * kRows + row(q, j, 1)], 1.0e-4 + sh, 1e-10);
      EXPECT_NEAR(inc[2 * kRows + row(q, j, 2)], sh, 1e-10);
      EXPECT_NEAR(st[2 * kRows + row(q, j, 2)], sh, 1e-10);
      EXPECT_EQ(inc[2 * kRows + row(q, j, 3)], 0.0f);
    }
}

TEST_F(IhexStage, NonLinearCreepFactor) {
  // Word 17 = 1: a last stress increment of k fcm(t) (compressive) with k above 0.45 raises the
  // free strain by exp(1.5 k - 0.675); k of 0.45 or less leaves it.
  const double a = 1.0, b = 1.0, t = 0.4;
  const int iel = layered_box(a, b, t, 4, 1, 0);
  stages({"C"});
  ktr::StepelRec g{};
  g.set_wf(ktr::StepelRec::kFcm, 30.0f);
  ktr::STEPEL_TAB() = {g};
  auto& cs = celm(iel);
  cs.set_i(0, 1);                       // STEPEL record 1
  cs.set_i(ktr::CelmStpRec::kNonlinearCreep - 1, 1);
  std::vector<float> cr(1200, 0.0f);
  for (int q = 1; q <= 4; ++q) cr[row(q, 1, 1)] = 1.0e-4f;
  for (double k : {0.45, 0.6}) {
    write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
    std::vector<float> inc(720, 0.0f);
    for (int q = 1; q <= 4; ++q) inc[row(q, 1, 1)] = float(-k * 30.0 * 1000.0);
    write_floats(81, iel, inc);
    stage_numbers(0);
    ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
    // D11 = 3E7 x 0.8 / (1.2 x 0.6) = 3.3333E7 (nu = 0.2) times the free strain along 1.
    const double factor = k > 0.45 ? std::exp(1.5 * k - 0.675) : 1.0;
    const double d11 = 3.0e7 * 0.8 / (1.2 * 0.6);
    EXPECT_NEAR(stage_face(iel, 0, a, 0, 0), d11 * 1.0e-4 * factor * b * t, 1e-4) << k;
  }
}

TEST_F(IhexStage, TendonsInTheCreepStep) {
  // A tendon along axis 1 in every section takes the step's free strain at its height,
  // interpolated between the centres of the points (the end points whole below the first and
  // above the last centre), and carries -sigma_t At b at the face x = a; only for NSR >= 2.
  const double a = 1.0, b = 1.0, t = 0.8;
  const int n = 4;
  const int iel = layered_box(a, b, t, 4, n, 0);
  stages({"C"});
  std::vector<float> cr(1200, 0.0f);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= n; ++j) cr[row(q, j, 1)] = float(j) * 1.0e-4f;   // point j: j E-4
  const float at = 1.0e-3f;
  const double et = double(2.0e8f);
  struct Case {
    float z;
    double eps;
  } cases[] = {{-0.4f, 1.0e-4}, {-0.35f, 1.0e-4}, {-0.3f, 1.0e-4}, {-0.2f, 1.5e-4},
               {0.0f, 2.5e-4},  {0.3f, 4.0e-4},   {0.4f, 4.0e-4}};
  for (const Case& c : cases) {
    for (int s = 1; s <= 4; ++s) sections.secs[s].tlay = {tendon(at, c.z, 1.0f, 0.0f, 0.0f, 1, 0.0f)};
    double load[2];
    for (int mode : {1, 2}) {
      write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
      write_floats(75, iel, std::vector<float>(720, 0.0f));
      stage_numbers(0);
      ktr::IHEX_NLOA_CaS(mode, 1000.0f, iel);
      load[mode - 1] = stage_face(iel, 0, a, 0, 0);
    }
    EXPECT_NEAR(load[1] - load[0], -et * c.eps * double(at) * b, 1e-6 * et * 1e-4 * 1e-3) << c.z;
  }
  // Word 4 = 0 or an area of 1.0E-6 or less: skipped; a tendon at z2 acts.
  for (const auto& tl : {tendon(at, 0.0f, 1.0f, 0.0f, 0.0f, 0), tendon(1.0e-6f, 0.0f, 1.0f, 0.0f, 0.0f, 1),
                         tendon(at, 0.4f, 1.0f, 0.0f, 0.0f, 1)}) {
    for (int s = 1; s <= 4; ++s) sections.secs[s].tlay = {tl};
    double load[2];
    for (int mode : {1, 2}) {
      write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
      stage_numbers(0);
      ktr::IHEX_NLOA_CaS(mode, 1000.0f, iel);
      load[mode - 1] = stage_face(iel, 0, a, 0, 0);
    }
    const bool acts = tl.word_i(ktr::TlayRec::ZERO) != 0 && tl.word_f(ktr::TlayRec::AREA) > 1.0e-6f;
    if (acts) EXPECT_NEAR(load[1] - load[0], -et * 4.0e-4 * double(at) * b, 1e-3);
    else EXPECT_EQ(load[1], load[0]);
  }
}

TEST_F(IhexStage, NotionalCreepCoefficient) {
  const int iel = add_element(box(1, 1, 1));
  stages({"C", "S", "S"});
  ktr::STEPCS_SETS()[2].set_f(68, 35.0f);   // stage 3 at 35 degrees
  ktr::StepelRec g{};
  g.set_wf(ktr::StepelRec::kAgeFactor, 0.5f);
  ktr::STEPEL_TAB() = {g};
  auto& cs = celm(iel);
  cs.set_i(0, 1);
  cs.set_wf(ktr::CelmStpRec::kPhiRh, 1.5f);
  cs.set_wf(ktr::CelmStpRec::kPhiT, 1.8f);
  cs.set_wf(ktr::CelmStpRec::kPhiRatio, 0.9f);
  cs.set_wf(ktr::CelmStpRec::kBetaFcm, 2.4f);
  cs.set_wf(ktr::CelmStpRec::kAge, 60.0f);
  cs.set_wf(ktr::CelmStpRec::kStepDays, 28.0f);
  struct Case {
    int is;
    double t0, scale;
  } cases[] = {{1, 32.0, 1.0}, {2, 30.0, 1.0}, {3, 30.0, 1.8 / 1.5}};
  for (const Case& c : cases) {
    ktr::IHEX_STRA_ELM(c.is, iel);
    const double phi0 = 2.4 * 1.5 / (std::pow(c.t0, 0.2) + 0.1) * c.scale;
    EXPECT_NEAR(cs.wf(ktr::CelmStpRec::kPhi0), phi0, 1e-5 * phi0) << c.is;
  }
  // The cement class of the group adjusts the creep step's age at loading, as it does the
  // step's increment: 32^1.2 = 64, 9 / 66 + 1 = 1.13636; R 36.364 days, phi0 = 3.6 / (36.364^0.2
  // + 0.1) = 1.67302; S 28.160 days, 1.75651 (N: 3.6 / 2.1 = 1.71429). A structural stage keeps
  // the group's factor of its age at loading.
  struct Class {
    int cty, is;
    double phi0;
  } classes[] = {{3, 1, 1.67302}, {1, 1, 1.75651}, {2, 1, 1.71429}, {3, 2, 2.4 * 1.5 / (std::pow(30.0, 0.2) + 0.1)}};
  for (const Class& c : classes) {
    ktr::STEPEL_TAB()[0].set_i(ktr::StepelRec::kCty - 1, c.cty);
    ktr::IHEX_STRA_ELM(c.is, iel);
    EXPECT_NEAR(cs.wf(ktr::CelmStpRec::kPhi0), c.phi0, 1e-5 * c.phi0) << c.cty << " " << c.is;
  }
  ktr::STEPEL_TAB()[0].set_i(ktr::StepelRec::kCty - 1, 0);
  // No sections: the records are read and written back unchanged.
  std::vector<float> st(720);
  for (size_t i = 0; i < st.size(); ++i) st[i] = float(i) * 1e-6f;
  write_floats(75, iel, st);
  ktr::IHEX_STRA_ELM(2, iel);
  EXPECT_EQ(read_floats(75, iel, 720), st);
  // Without creep data (humidity factor 0) phi0 stays 0 at any temperature.
  cs.set_wf(ktr::CelmStpRec::kPhiRh, 0.0f);
  ktr::IHEX_STRA_ELM(3, iel);
  EXPECT_EQ(cs.wf(ktr::CelmStpRec::kPhi0), 0.0f);
}

TEST_F(IhexStage, StateUpdateByStageType) {
  // A linear box (word 7 = 0) in four sections, one point each, under a uniform strain step.
  // E' = E g (/ (1 + chi dphi) in a creep step), c = 1 / (1 - nu^2), G = E' / (2 (1 + nu)).
  const double e = 2.0e7, nu = 0.25;
  const int iel = layered_box(1.0, 1.0, 0.5, 4, 1, 0, float(e), float(nu));
  stages({"S", "L", "C"});
  auto& cs = celm(iel);
  cs.set_wf(ktr::CelmStpRec::kBetaCc, 1.0f);
  cs.set_wf(ktr::CelmStpRec::kDphi, 1.0f);
  cs.set_wf(ktr::CelmStpRec::kStepDays, 10.0f);
  cs.set_wf(ktr::CelmStpRec::kPhiRh, 1.0f);
  cs.set_wf(ktr::CelmStpRec::kBetaFcm, 1.0f);
  cs.set_wf(ktr::CelmStpRec::kAge, 28.0f);
  cs.set_wf(ktr::CelmStpRec::kCreepA, 0.5f);       // a1
  cs.set_wf(ktr::CelmStpRec::kCreepA + 1, 0.5f);   // a2
  const double dex = 1.0e-4, dez = 3.0e-4, dg = 2.0e-4;
  displace(iel, [&](const double* p) {
    return std::array<double, 3>{dex * p[0] + 0.5 * dg * p[1], 0.5 * dg * p[0], dez * p[2]};
  });
  const double c = 1.0 / (1.0 - 0.25 * 0.25), ef = double(float(e));
  // "S": sigma grows by the increment, sigma33 never changes, the creep states grow.
  ktr::IHEX_STRA_ELM(1, iel);
  const double phi0 = 1.0 / (std::pow(28.0, 0.2) + 0.1);
  auto st = read_floats(75, iel, 720), inc = read_floats(81, iel, 720), cr = read_floats(76, iel, 1200);
  for (int q = 1; q <= 4; ++q) {
    EXPECT_NEAR(st[row(q, 1, 1)], ef * c * dex, 1e-3);
    EXPECT_NEAR(st[row(q, 1, 2)], ef * c * 0.25 * dex, 1e-3);
    EXPECT_EQ(st[row(q, 1, 3)], 0.0f);
    EXPECT_NEAR(st[row(q, 1, 4)], ef / 2.5 * dg, 1e-3);   // 8.0E6 x 2.0E-4 = 1600
    EXPECT_NEAR(st[kRows + row(q, 1, 3)], dez, 1e-10);
    EXPECT_NEAR(inc[row(q, 1, 1)], ef * c * dex, 1e-3);
    EXPECT_NEAR(inc[kRows + row(q, 1, 1)], dex, 1e-10);
    EXPECT_NEAR(cr[row(q, 1, 1)], 0.5 * phi0 * 0.952381 * dex, 1e-11);
    EXPECT_NEAR(cr[kRows + row(q, 1, 3)], 0.5 * phi0 * 0.952381 * dez, 1e-11);
    EXPECT_EQ(cr[2 * kRows + row(q, 1, 1)], 0.0f);
  }
  // "L": into the copies 83 and 84; the permanent records stay; the next "S" starts from them.
  ktr::IHEX_STRA_ELM(2, iel);
  EXPECT_EQ(read_floats(75, iel, 720), st);
  EXPECT_EQ(read_floats(81, iel, 720), inc);
  EXPECT_EQ(read_floats(76, iel, 1200), cr);
  const auto stl = read_floats(83, iel, 720), incl = read_floats(84, iel, 720);
  EXPECT_NEAR(stl[row(1, 1, 1)], 2.0 * ef * c * dex, 1e-3);
  EXPECT_NEAR(incl[row(1, 1, 1)], ef * c * dex, 1e-3);
  ktr::IHEX_STRA_ELM(1, iel);
  EXPECT_NEAR(read_floats(75, iel, 720)[row(1, 1, 1)], 2.0 * ef * c * dex, 1e-3);
  // A creep step whose strain increment equals its free strain: no stress change, the creep
  // states decay by exp(-lambda_j dt).
  st = read_floats(75, iel, 720);
  inc = read_floats(81, iel, 720);
  cr = read_floats(76, iel, 1200);
  for (int q = 1; q <= 4; ++q) {
    inc[2 * kRows + row(q, 1, 1)] = float(dex);
    inc[2 * kRows + row(q, 1, 3)] = float(dez);
    inc[2 * kRows + row(q, 1, 4)] = float(dg);
  }
  write_floats(81, iel, inc);
  ktr::IHEX_STRA_ELM(3, iel);
  const auto st3 = read_floats(75, iel, 720), inc3 = read_floats(81, iel, 720), cr3 = read_floats(76, iel, 1200);
  for (int q = 1; q <= 4; ++q)
    for (int k = 1; k <= 6; ++k) {
      EXPECT_NEAR(st3[row(q, 1, k)], st[row(q, 1, k)], 1e-3);
      EXPECT_NEAR(inc3[row(q, 1, k)], 0.0, 1e-3);
      EXPECT_NEAR(inc3[kRows + row(q, 1, k)], 0.0, 1e-10);
      EXPECT_EQ(inc3[2 * kRows + row(q, 1, k)], inc[2 * kRows + row(q, 1, k)]);
      EXPECT_NEAR(cr3[row(q, 1, k)], cr[row(q, 1, k)] * std::exp(-3.3 * 10.0), 1e-11);
      EXPECT_NEAR(cr3[kRows + row(q, 1, k)], cr[kRows + row(q, 1, k)] * std::exp(-0.3 * 10.0), 1e-11);
    }
}

TEST_F(IhexStage, FreeStrainHandOverAndZones) {
  // IHEX_NLOA_CaS writes the step's free strain into column 3 of the increment record; a solved
  // strain increment of exactly that size leaves IHEX_STRA_ELM's stresses unchanged.
  const int iel = layered_box(1.0, 1.0, 0.5, 4, 2, 1);
  stages({"C", "S"});
  std::vector<float> cr(1200, 0.0f);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= 2; ++j) cr[row(q, j, 1)] = -1.0e-4f;
  write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
  std::vector<float> st(720, 0.0f);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= 2; ++j) st[kRows + row(q, j, 1)] = -3.0e-4f;   // a stored strain
  write_floats(75, iel, st);
  stage_numbers(0);
  ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
  EXPECT_NEAR(read_floats(81, iel, 720)[2 * kRows + row(1, 1, 1)], -1.0e-4, 1e-10);
  uniform_strain(iel, -1.0e-4);
  ktr::IHEX_STRA_ELM(1, iel);
  const auto st2 = read_floats(75, iel, 720);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= 2; ++j) {
      EXPECT_NEAR(st2[row(q, j, 1)], 0.0, 1e-2);
      EXPECT_NEAR(st2[kRows + row(q, j, 1)], -3.0e-4, 1e-10);
    }
  // Zones: a point exactly at z_lo = c1 - t/2 uses zone 1, one strictly below it zone 2 (the
  // tension branch that the rebars stiffen).
  auto& sec = sections.secs[1];
  const float zpt = -0.125f;   // point 1 of 2 over -0.25 .. 0.25
  sec.cur.set_f(ktr::SectionCurRecord::kRelayValues, zpt + 0.25f);
  sec.step = sec.cur;
  ktr::cmpnl_table().set(1).set_f(ktr::CmpnlRec::FTM, 3000.0f);
  ktr::SECTION_CUR() = sec.cur;
  ktr::Vec6 e{}, s1{}, s2{};
  e[0] = 5.0e-4;
  ktr::CMPNL_STR(1, 1, e, s1);
  ktr::CMPNL_STR(1, 2, e, s2);
  ASSERT_GT(std::fabs(s1[0] - s2[0]), 1.0);
  for (float c1 : {zpt + 0.25f, zpt + 0.25f + 1.0e-3f}) {
    sec.cur.set_f(ktr::SectionCurRecord::kRelayValues, c1);
    sec.step = sec.cur;
    write_floats(75, iel, std::vector<float>(720, 0.0f));
    write_floats(81, iel, std::vector<float>(720, 0.0f));
    uniform_strain(iel, 5.0e-4);
    ktr::IHEX_STRA_ELM(2, iel);   // "S": the secant law at the new strain
    const double want = c1 == zpt + 0.25f ? s1[0] : s2[0];
    EXPECT_NEAR(read_floats(75, iel, 720)[row(1, 1, 1)], want, 1e-2) << c1;
  }
}

TEST_F(IhexStage, TendonStrainInTheSectionAxes) {
  // Section axes turned about z (e1 = y, e2 = -x): the step's free strains are section
  // components, so a tendon along section axis 1 takes component 11, and its force acts along
  // global y.
  const double a = 2.0, b = 1.0, t = 0.5;
  const int iel = layered_box(a, b, t, 4, 2, 0);
  stages({"C"});
  const float ax[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::vector<float> cr(1200, 0.0f);
  for (int s = 1; s <= 4; ++s) {
    for (int i = 0; i < 9; ++i) sections.secs[s].gsec.set_wf(1504 + i, ax[i]);
    sections.secs[s].tlay = {tendon(1.0e-3f, 0.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f)};
    for (int j = 1; j <= 2; ++j) cr[row(s, j, 1)] = 3.0e-4f;
  }
  double load[2][2];
  for (int mode : {1, 2}) {
    write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
    stage_numbers(0);
    ktr::IHEX_NLOA_CaS(mode, 1000.0f, iel);
    load[mode - 1][0] = stage_face(iel, 0, a, 0, 0);
    load[mode - 1][1] = stage_face(iel, 1, b, 1, 0);
  }
  EXPECT_NEAR(load[1][1] - load[0][1], -double(2.0e8f) * 3.0e-4 * 1.0e-3 * a, 1e-4);
  EXPECT_NEAR(load[1][0] - load[0][0], 0.0, 1e-6);
  // The concrete's free strain along y: D11 3E-4 on the faces y = b, D11 = E_eff (1 - nu) /
  // ((1 + nu)(1 - 2 nu)) = 3E7 x 0.8 / 0.72 = 3.3333E7.
  EXPECT_NEAR(load[0][1], double(3.0e7f) * 0.8 / 0.72 * 3.0e-4 * a * t, 1e-2);
}

TEST_F(IhexStage, CreepStepHoldsAFreeStrainWithoutStress) {
  // The non-linear law (word 7 = 1) in a creep step: the free strain's load, the stress update
  // and the out-of-balance forces take D_C = g f D_t, D_t the law's tangent at the point's total
  // strain, the matrix of the step's stiffness. At zero strain D_t is Ecm on 11 and 22 without
  // coupling, Ecm = 22 (fcm / 10)^0.3 GPa = 3.62832E7 kPa for the set's fcm 53 MPa (EN 1992-1-1
  // Table 3.1); g = 0.8^0.3 = 0.935248, f = 1 / (1 + 1.5) = 0.4: g f Ecm = 1.35735E7. A creep
  // strain 1E-4 along 1 and the shrinkage -2E-4: the face x = a carries g f Ecm (1E-4 - 2E-4)
  // b t = -1357.35, the face y = b g f Ecm (-2E-4) a t = -2036.03. (The tangent at the last
  // step's strain increment, a cracked 1E-3 here, and the shrinkage at the unscaled tangent
  // made a free body strain by (1 + chi dphi) / g of its free strain and kept the rest as
  // stress.)
  const double a = 1.5, b = 2.0, t = 0.5;
  const int n = 3;
  const int iel = layered_box(a, b, t, 4, n, 1);
  stages({"S", "C"});
  auto& cs = celm(iel);
  cs.set_wf(ktr::CelmStpRec::kBetaCc, 0.8f);
  cs.set_wf(ktr::CelmStpRec::kDphi, 1.5f);
  cs.set_wf(ktr::CelmStpRec::kShrink, -2.0e-4f);
  std::vector<float> cr(1200, 0.0f), inc(720, 0.0f);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= n; ++j) {
      cr[row(q, j, 1)] = 1.0e-4f;
      inc[kRows + row(q, j, 1)] = inc[kRows + row(q, j, 2)] = 1.0e-3f;
    }
  write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
  write_floats(75, iel, std::vector<float>(720, 0.0f));
  write_floats(81, iel, inc);
  write_floats(74, iel, std::vector<float>(60, 0.0f));
  stage_numbers(0);
  ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
  EXPECT_NEAR(stage_face(iel, 0, a, 0, 0), -1357.35, 0.02);
  EXPECT_NEAR(stage_face(iel, 1, b, 1, 0), -2036.03, 0.02);
  EXPECT_NEAR(stage_face(iel, 2, t, 2, 0), 0.0, 1e-6);
  // Column 3 holds the free strain itself.
  inc = read_floats(81, iel, 720);
  EXPECT_NEAR(inc[2 * kRows + row(2, 2, 1)], -1.0e-4, 1e-10);
  EXPECT_NEAR(inc[2 * kRows + row(2, 2, 2)], -2.0e-4, 1e-10);

  // The free strain's displacements: the out-of-balance force is nil, and the stress update
  // leaves every point without stress.
  uniform_strain(iel, -1.0e-4, -2.0e-4);
  double peak = 0.0;
  for (double v : lloa()) peak = std::max(peak, std::fabs(v));
  ktr::EQ_SYS().DLOA = lloa();
  ktr::IHEX_RLOA(2, iel);
  for (size_t i = 0; i < ktr::EQ_SYS().DLOA.size(); ++i) EXPECT_NEAR(ktr::EQ_SYS().DLOA[i], 0.0, 1e-6 * peak) << i;
  ktr::IHEX_STRA_ELM(2, iel);
  const auto st = read_floats(75, iel, 720);
  for (int q = 1; q <= 4; ++q)
    for (int j = 1; j <= n; ++j)
      for (int c = 1; c <= 6; ++c) EXPECT_NEAR(st[row(q, j, c)], 0.0, 1e-3) << q << " " << j << " " << c;

  // The linear law (word 7 = 0) in the same step: its load is D eps_free at the stage modulus,
  // and so is its out-of-balance force (the material modulus left (1 - g f) of the load there).
  ktr::NL_ELM()[static_cast<size_t>(10 * (iel - 1) + 6)] = 0;
  write_floats(ktr::CSTR_LAY_UNIT, iel, cr);
  stage_numbers(0);
  ktr::IHEX_NLOA_CaS(1, 1000.0f, iel);
  peak = 0.0;
  for (double v : lloa()) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 100.0);
  ktr::EQ_SYS().DLOA = lloa();
  ktr::IHEX_RLOA(2, iel);
  for (size_t i = 0; i < ktr::EQ_SYS().DLOA.size(); ++i) EXPECT_NEAR(ktr::EQ_SYS().DLOA[i], 0.0, 1e-6 * peak) << i;
}

TEST_F(IhexStage, CreepStepStressAndCreepStatesOnBothLaws) {
  // A restrained creep step (no displacement) of a box in four sections, one point each, on
  // each concrete law: the mechanical strain increment is minus the free strain, de = (1E-4,
  // 2E-4, 0, ...); beta_cc 0.8, dphi 1.5: g = 0.935248, f = 0.4.
  //   linear (E 2E7, nu 0.25): E' = E g f = 7.48199E6, c = 1 / (1 - nu^2): ds11 = E' c (1E-4 +
  //     0.25 x 2E-4) = 1197.12, ds22 = E' c (0.25E-4 + 2E-4) = 1795.68;
  //   non-linear: ds = g f Ecm de: 1357.35 and 2714.70 (Ecm 3.62832E7 at zero strain).
  // The creep states grow with the elastic part of the increment, de / (1 + chi dphi): state 1
  // by a1 phi0 g 0.952381 f de, phi0 = 1 / (32^0.2 + 0.1) = 1 / 2.1 (the age 60 - 28 at the
  // step's start, class N): 8.48298E-6 in 11, 1.696596E-5 in 22 (with the whole increment,
  // 2.5 times that, a stress born in a creep step crept 1 + chi dphi times too much later on).
  struct Law {
    int model;
    double ds11, ds22;
  } laws[] = {{0, 1197.12, 1795.68}, {1, 1357.35, 2714.70}};
  for (const Law& law : laws) {
    // Each law's box takes the sections 1 to 4 over (its own stack).
    const int iel = layered_box(1.0, 1.0, 0.5, 4, 1, law.model, 2.0e7f, 0.25f);
    if (ktr::STEPCS_SETS().empty()) stages({"C"});
    auto& cs = celm(iel);
    cs.set_wf(ktr::CelmStpRec::kBetaCc, 0.8f);
    cs.set_wf(ktr::CelmStpRec::kDphi, 1.5f);
    cs.set_wf(ktr::CelmStpRec::kStepDays, 28.0f);
    cs.set_wf(ktr::CelmStpRec::kAge, 60.0f);
    cs.set_wf(ktr::CelmStpRec::kPhiRh, 1.0f);
    cs.set_wf(ktr::CelmStpRec::kBetaFcm, 1.0f);
    cs.set_wf(ktr::CelmStpRec::kCreepA, 0.5f);
    std::vector<float> inc(720, 0.0f);
    for (int q = 1; q <= 4; ++q) {
      inc[2 * kRows + row(q, 1, 1)] = -1.0e-4f;
      inc[2 * kRows + row(q, 1, 2)] = -2.0e-4f;
    }
    write_floats(75, iel, std::vector<float>(720, 0.0f));
    write_floats(81, iel, inc);
    write_floats(ktr::CSTR_LAY_UNIT, iel, std::vector<float>(1200, 0.0f));
    uniform_strain(iel, 0.0);
    ktr::IHEX_STRA_ELM(1, iel);
    const auto st = read_floats(75, iel, 720), cr = read_floats(76, iel, 1200);
    for (int q = 1; q <= 4; ++q) {
      EXPECT_NEAR(st[row(q, 1, 1)], law.ds11, 0.02) << law.model;
      EXPECT_NEAR(st[row(q, 1, 2)], law.ds22, 0.02) << law.model;
      EXPECT_NEAR(st[kRows + row(q, 1, 1)], 1.0e-4, 1e-10) << law.model;
      EXPECT_NEAR(cr[row(q, 1, 1)], 8.482980e-6, 1e-11) << law.model;
      EXPECT_NEAR(cr[row(q, 1, 2)], 1.696596e-5, 1e-11) << law.model;
      EXPECT_EQ(cr[kRows + row(q, 1, 1)], 0.0f) << law.model;
    }
  }
}

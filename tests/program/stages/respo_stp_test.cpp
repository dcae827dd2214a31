// RESPO_STP on NS3473 sections in the serviceability state (concrete linear in compression,
// no tension): pure compression, pure tension of the reinforcement and the cracked section
// in bending against the transformed section by hand; zero forces, the tolerances and their
// stops, a section that cannot be solved. The section Newton kernel's measure and limit, and
// FACE_STRAIN_EST.
#include <array>
#include <cmath>
#include <string>

#include "../projectfiles/dec_fixture.h"
#include "program/checks/face_strain_est.h"
#include "program/checks/section_newton.h"
#include "program/loadcases/depar.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/stages/stage_solutions.h"
#include "section_fixture.h"

using namespace ktr;

namespace {

class RespoTest : public dec_test::DecTest {
 protected:
  void SetUp() override {
    DecTest::SetUp();
    ktr::testing::reset_materials();
    stage_test::ns3473_section();
    ConcreteResult r{};
    int st = 0;
    CMPRO_STR(1, LS_SLS, 0.0f, -1.0e-6f, 0.0f, st, r);
    ec = r[1];
    RebarResult b{};
    REBAR_STR(1, LS_SLS, 0.0f, b);
    es = b[1];
  }
  void TearDown() override {
    RLAY_SEC() = {};
    ktr::testing::reset_materials();
    DecTest::TearDown();
  }
  // A rebar layer along axis 1 (face index by the side of z).
  void rebar(const char* id, float area, float z, float c = 1.0f, float s = 0.0f) {
    RlayRec r;
    r.set_text(0, 4, id);
    r.set_i(8, 1);
    r.set_i(9, z < 0.0f ? 1 : 2);
    r.set_f(10, area);
    r.set_f(11, z);
    r.set_f(13, c);
    r.set_f(14, s);
    RLAY_SEC().rec.push_back(r);
    RLAY_SEC().count = static_cast<int>(RLAY_SEC().rec.size());
  }
  struct Result {
    int status = 99;
    std::array<float, 8> res{};
  };
  Result respo(int ls, std::array<float, 8> sf, int key = 0) {
    Result out;
    RESPO_STP(ls, key, sf.data(), out.status, out.res.data());
    return out;
  }
  double ec = 0.0, es = 0.0;
};

TEST_F(RespoTest, ClosedForms) {
  // Pure compression of the plain section: eps1 = N / (Ec t).
  Result r = respo(LS_SLS, {-1000.0f, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.res[0], -1000.0 / (ec * 0.5), 1e-4 * 1000.0 / (ec * 0.5));
  for (int i = 1; i < 8; ++i) EXPECT_NEAR(r.res[static_cast<std::size_t>(i)], 0.0f, 1e-9f) << i;

  // Pure tension: the cracked concrete carries nothing, two layers carry N.
  rebar("R1", 5.0e-4f, -0.2f);
  rebar("R2", 5.0e-4f, 0.2f);
  r = respo(LS_SLS, {100.0f, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.res[0], 100.0 / (1.0e-3 * es), 1e-4 * 100.0 / (1.0e-3 * es));
  EXPECT_NEAR(r.res[3], 0.0f, 1e-9f);

  // Bending of the cracked section with one layer at z = 0.2 (d = 0.45 from face 1): the
  // transformed section, neutral axis x from x^2 / 2 = n A (d - x), lever arm d - x / 3.
  RLAY_SEC() = {};
  rebar("R1", 1.0e-3f, 0.2f);
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 100;
  const double m = 20.0, a = 1.0e-3, d = 0.45, n = es / ec;
  const double x = n * a * (-1.0 + std::sqrt(1.0 + 2.0 * d / (n * a)));
  const double steel = m / (d - x / 3.0) / (a * es);
  const double face1 = -2.0 * (m / (d - x / 3.0)) / (x * ec);
  r = respo(LS_SLS, {0, 0, 0, static_cast<float>(-m), 0, 0, 0, 0});
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.res[0] - r.res[3] * 0.2, steel, 0.01 * steel);
  EXPECT_NEAR(r.res[0] + r.res[3] * 0.25, face1, 0.01 * std::fabs(face1));
}

TEST_F(RespoTest, ZeroForcesConvergeAtOnce) {
  rebar("R1", 5.0e-4f, 0.2f);
  const Result r = respo(LS_ULS, {0.0009f, -0.0009f, 0, 0.0005f, 0, 0, 0, 0});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.res, (std::array<float, 8>{}));
}

TEST_F(RespoTest, TolerancesAndTheirStops) {
  DeparBlock& dp = DEPAR_BLOCK();
  dp.set_real(DeparBlock::kTTol, 0.04f);
  dp.set_real(DeparBlock::kZTol, 0.01f);
  // In the ultimate state a layer moves by T_TOL/2 + Z_TOL towards the mid-plane: 0.26 is
  // used at 0.23, 0.285 at 0.255, outside the half thickness.
  rebar("R1", 5.0e-4f, 0.26f);
  EXPECT_EQ(run([&] { respo(LS_ULS, {10.0f, 0, 0, 0, 0, 0, 0, 0}); }).status, -1);
  auto c = run([&] { respo(LS_SLS, {10.0f, 0, 0, 0, 0, 0, 0, 0}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"", "***ERROR found during calculation of stresses and strains :",
                         "         illegal value found for reinforcement location",
                         "         3-coor must be < 0.5*thic,  check RETYP/RELOC statements",
                         "         ID       =       R1", "         PART     =   P", "         FS       =          3",
                         "         HS       =          2", "         3-coor   =      0.260", "         0.5*thic =      0.250"}))
      << ktr_test::joined(c.lines);
  RLAY_SEC().rec[0].set_f(11, 0.285f);
  c = run([&] { respo(LS_ULS, {10.0f, 0, 0, 0, 0, 0, 0, 0}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"         3-coor   =      0.255"})) << ktr_test::joined(c.lines);
  // P_TOL in per cent of the thickness becomes the current T_TOL.
  dp.set_real(DeparBlock::kPTol, 2.0f);
  RLAY_SEC().rec[0].set_f(11, 0.2f);
  respo(LS_SLS, {10.0f, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(dp.real(DeparBlock::kTTol), 0.01f);
  // A tolerance of the whole thickness leaves no section to solve.
  dp.set_real(DeparBlock::kPTol, 100.0f);
  c = run([&] { respo(LS_ULS, {10.0f, 0, 0, 0, 0, 0, 0, 0}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"", "***ERROR in subr. RESPO_STP: the thickness tolerance leaves no section thickness",
                         "         PART= P  FS=3  HS=2"}))
      << ktr_test::joined(c.lines);
}

TEST_F(RespoTest, SectionThatCannotCarryTheForcesFails) {
  // Tension without reinforcement: no pass converges.
  const Result r = respo(LS_SLS, {100.0f, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(r.status, -1);
}

TEST(SectionNewton, MeasureAndLimit) {
  EXPECT_DOUBLE_EQ(section_newton::plane_pmax(3.0, 1.0, 0.0), 3.0);
  EXPECT_DOUBLE_EQ(section_newton::plane_pmax(1.0, -5.0, 0.0), 5.0);
  EXPECT_DOUBLE_EQ(section_newton::plane_pmax(0.0, 0.0, 2.0), 2.0);
  const double n[6] = {10.0, 0, 0, 0, 0, 0}, mm[6] = {0, 0, 0, 1.0, 0, 0};
  EXPECT_DOUBLE_EQ(section_newton::face_measure(n, 0.5), 20.0);
  EXPECT_DOUBLE_EQ(section_newton::face_measure(mm, 0.5), 24.0);
  // A linear section: one solve. The count limit ends an attempt that has not converged.
  auto step = [](const std::array<double, 6>& u, double k[36], double r[6]) {
    for (int i = 0; i < 6; ++i) {
      k[i + 6 * i] = 2.0;
      r[i] = 1.0 - 2.0 * u[static_cast<std::size_t>(i)];
    }
    return 0;
  };
  section_newton::State s;
  int status = 0;
  EXPECT_EQ(section_newton::attempt(s, 1.0, 1.0e-9, 10, 1.0, step, status), section_newton::End::Converged);
  EXPECT_EQ(s.count, 1);
  EXPECT_DOUBLE_EQ(s.u[3], 0.5);
  section_newton::State t;
  EXPECT_EQ(section_newton::attempt(t, 1.0, 1.0e-9, 1, 1.0, step, status), section_newton::End::Limit);
  EXPECT_EQ(t.best_u, (std::array<double, 6>{}));
  EXPECT_DOUBLE_EQ(t.best, 14.0);   // face 1: (7, 7, 7), principal values 14 and 0
  // A law that fails stops the attempt with its status.
  section_newton::State v;
  EXPECT_EQ(section_newton::attempt(v, 1.0, 1.0, 10, 1.0, [](const std::array<double, 6>&, double*, double*) { return -3; },
                                    status),
            section_newton::End::Stopped);
  EXPECT_EQ(status, -3);
}

TEST_F(RespoTest, FaceStrainEstimates) {
  float e[3];
  const float zero[6] = {};
  FACE_STRAIN_EST(static_cast<float>(ec), LS_SLS, 1, zero, e);
  EXPECT_EQ(e[0], 0.0f);
  // Without layers: 1.0E6 for the steel, half the section for the concrete.
  const float tension[6] = {1000.0f, 0, 0, 0, 0, 0};
  FACE_STRAIN_EST(static_cast<float>(ec), LS_SLS, 1, tension, e);
  EXPECT_FLOAT_EQ(e[0], 500.0f / 1.0e6f);
  const float compression[6] = {-1000.0f, 0, 0, 0, 0, 0};
  FACE_STRAIN_EST(static_cast<float>(ec), LS_SLS, 2, compression, e);
  EXPECT_NEAR(e[0], -500.0 / (0.25 * ec), 1e-9);
  // One-way reinforcement: the direction across the bars has no steel stiffness and takes 1.0E6
  // instead of a division by zero.
  rebar("R1", 1.0e-3f, -0.2f);
  const float across[6] = {0, 1000.0f, 0, 0, 0, 0};
  FACE_STRAIN_EST(static_cast<float>(ec), LS_SLS, 1, across, e);
  EXPECT_FLOAT_EQ(e[1], 500.0f / 1.0e6f);
  EXPECT_TRUE(std::isfinite(e[0]) && std::isfinite(e[2]));
  // Along the bars: the steel of the face (A Es).
  FACE_STRAIN_EST(static_cast<float>(ec), LS_SLS, 1, tension, e);
  EXPECT_NEAR(e[0], 500.0 / (1.0e-3 * es), 1e-9);
}

}  // namespace

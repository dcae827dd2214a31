// FACE_STRAIN_EST and the additional membrane forces from shear against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "program/checks/face_strain_est.h"
#include "program/checks/respo.h"
#include "program/loadcases/stfor.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {
namespace {

using checktest::Layer;
using checktest::statement;

class StartStrains : public checktest::Section {
 protected:
  std::array<float, 3> face(int f, const std::vector<float>& F, int ls = LS_ULS) {
    float Fv[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t j = 0; j < F.size(); ++j) Fv[j] = F[j];
    std::array<float, 3> e{};
    FACE_STRAIN_EST(kEc, ls, f, Fv, e.data());
    return e;
  }
  static constexpr float kEc = 3.0e7f;
  static constexpr float kF = 0.5f * 0.4f * kEc;   // half the concrete of h = 0.4
};

// Without rebar layers the steel stiffness is 1.0E6 in both directions; k = 1.5 / h.
TEST_F(StartStrains, FaceWithoutLayers) {
  section(0.4f, {});
  const auto zero = face(1, {});
  for (float v : zero) EXPECT_EQ(v, 0.0f);
  EXPECT_FLOAT_EQ(face(1, {200})[0], 100.0f / 1.0e6f);
  EXPECT_FLOAT_EQ(face(1, {-200})[0], -100.0f / kF);
  EXPECT_FLOAT_EQ(face(2, {0, 200})[1], 100.0f / 1.0e6f);
  // A moment: 1.5 / h x M at the faces, tension at face 1.
  EXPECT_FLOAT_EQ(face(1, {0, 0, 0, 40})[0], 150.0f / 1.0e6f);
  EXPECT_FLOAT_EQ(face(2, {0, 0, 0, 40})[0], -150.0f / kF);
  // Biaxial compression with some shear: the concrete and the steel together.
  const auto c = face(1, {-200, -160, 40});
  EXPECT_FLOAT_EQ(c[0], -100.0f / (1.0e6f + kF));
  EXPECT_FLOAT_EQ(c[1], -80.0f / (1.0e6f + kF));
  EXPECT_FLOAT_EQ(c[2], 40.0f / kF);
}

// A face whose bars all run one way has no steel across them: that direction takes the
// stiffness of a face without layers instead of a division by zero.
TEST_F(StartStrains, OneWayFaceMesh) {
  const float A = 1.0e-3f;
  section(0.4f, {{A, -0.15f, 0, 1}});
  const float b = A * static_cast<float>(es(LS_ULS));
  EXPECT_FLOAT_EQ(face(1, {200})[0], 100.0f / b);
  const auto e = face(1, {0, 200});
  EXPECT_TRUE(std::isfinite(e[1]));
  EXPECT_FLOAT_EQ(e[1], 100.0f / 1.0e6f);
  // The same for a face mesh in direction 2 only, seen from direction 1.
  section(0.4f, {{A, 0.15f, 90, 2}});
  const auto g = face(2, {200});
  for (float v : g) EXPECT_TRUE(std::isfinite(v));
}

// Pure shear on an orthogonal mesh of equal bars: the strut ratio is 1, the bars strain
// m / (A Es) and the shear strain adds the strut's 4 m / f.
TEST_F(StartStrains, CrackedMembraneInPureShear) {
  const float A = 1.0e-3f;
  section(0.4f, {{A, -0.15f, 0, 1}, {A, -0.13f, 90, 1, 0, 1, "B", 2}});
  const double b = A * es(LS_ULS);
  const double m = 100.0;
  const auto e = face(1, {0, 0, 2 * static_cast<float>(m)});
  EXPECT_NEAR(e[0], m / b, 1e-3 * m / b);
  EXPECT_NEAR(e[1], m / b, 1e-3 * m / b);
  EXPECT_NEAR(e[2], 2 * m / b + 4 * m / kF, 1e-3 * (2 * m / b));
}

class ShearForces : public checktest::Section {
 protected:
  void SetUp() override {
    Section::SetUp();
    section(0.4f, {{1e-3f, -0.15f, 0, 1}, {1e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  }
  bool run(int ls, int stl, std::array<float, 2> v, std::array<float, 6> t, ShearAddition& out) {
    ShearData data;
    bool principal = false;
    return additional_shear_forces(data, ls, stl, v.data(), t.data(), 0.4f, out, principal);
  }
};

TEST_F(ShearForces, NsLeverArmAndStforLimits) {
  ShearAddition a;
  // Default moments: the whole shear force (no stirrups).
  statement("STFOR ID=1");
  ASSERT_TRUE(run(LS_ULS, 1, {100, 0}, {0, 0, 0, 80, 0, 0}, a));
  EXPECT_FLOAT_EQ(a.dn[0], 100.0f);
  EXPECT_FLOAT_EQ(a.dn[1], 0.0f);
  EXPECT_FLOAT_EQ(a.mtheta, 80.0f);
  // A positive moment is limited by MMAX: (MMAX - M) / z, z = 0.9 (h/2 + 0.15).
  const float z = 0.9f * (0.2f + 0.15f);
  statement("STFOR INI");
  statement("STFOR ID=1 MMAX=100 MMIN=-100");
  ASSERT_TRUE(run(LS_ULS, 1, {100, 0}, {0, 0, 0, 80, 0, 0}, a));
  EXPECT_NEAR(a.dn[0], 20.0f / z, 1e-4);
  // A negative one by |MMIN|.
  ASSERT_TRUE(run(LS_ALS, 1, {100, 0}, {0, 0, 0, -80, 0, 0}, a));
  EXPECT_NEAR(a.dn[0], 20.0f / z, 1e-4);
  // Beyond the limit: no force.
  EXPECT_FALSE(run(LS_ULS, 1, {100, 0}, {0, 0, 0, 120, 0, 0}, a));
  // A shear force along axis 2 gives the force in that direction.
  statement("STFOR INI");
  statement("STFOR ID=1");
  ASSERT_TRUE(run(LS_ULS, 1, {0, 60}, {0, 0, 0, 0, 50, 0}, a));
  EXPECT_NEAR(a.dn[0], 0.0f, 1e-4);
  EXPECT_NEAR(a.dn[1], 60.0f, 1e-4);
  // Small eccentricity: the lever arm is the distance of the outer bars.
  statement("STFOR INI");
  statement("STFOR ID=1 MMAX=40");
  ASSERT_TRUE(run(LS_ULS, 1, {100, 0}, {500, 0, 0, 20, 0, 0}, a));
  EXPECT_NEAR(a.dn[0], 20.0f / 0.3f, 1e-3);
}

TEST_F(ShearForces, StirrupsTakeTheirShare) {
  statement("STFOR ID=1");
  SectionCurRecord& sc = SECTION_CUR();
  sc.set_f(StirrupWords::kArea, 0.001f);
  sc.set_f(StirrupWords::kYield, 5.0e5f);
  sc.set_f(StirrupWords::kMfu, 1.15f);
  ShearAddition a;
  ASSERT_TRUE(run(LS_ULS, 1, {100, 0}, {0, 0, 0, 80, 0, 0}, a));
  const float z = 0.9f * (0.2f + 0.15f);
  EXPECT_NEAR(a.dn[0], 100.0f - 0.5f * 0.001f * 5.0e5f / 1.15f * z, 1e-3);
}

TEST_F(ShearForces, NoneWithoutStforSlsOrShear) {
  statement("STFOR ID=1");
  ShearAddition a;
  EXPECT_FALSE(run(LS_ULS, 0, {100, 0}, {}, a));
  EXPECT_FALSE(run(LS_ULS, -1, {100, 0}, {}, a));
  EXPECT_FALSE(run(LS_SLS, 1, {100, 0}, {}, a));
  EXPECT_FALSE(run(LS_CRW, 1, {100, 0}, {}, a));
  EXPECT_FALSE(run(LS_ULS, 1, {0, 0}, {}, a));
  set_D_COD(DCOD_GM);
  EXPECT_FALSE(run(LS_ULS, 1, {100, 0}, {}, a));
}

// EC2: the force COT x |V| in the direction of the shear force.
TEST_F(ShearForces, Ec2TakesCot) {
  set_D_COD(DCOD_EC2);
  statement("CMPEC ID=1 GR=B37");
  SECTION_CUR().set_i(SectionCurRecord::kConcreteSet, 1);
  ShearAddition a;
  ASSERT_TRUE(run(LS_ULS, 1, {60, 80}, {}, a));
  EXPECT_FALSE(a.moment);
  EXPECT_NEAR(a.dn[0], 60.0f * 60.0f * 2.5f / 100.0f, 1e-3);
  EXPECT_NEAR(a.dn[1], 80.0f * 80.0f * 2.5f / 100.0f, 1e-3);
  EXPECT_NEAR(a.dn[2], 60.0f * 80.0f * 2.5f / 100.0f, 1e-3);
}

// In RESPO the forces raise the external N1, N2, N12 of every step (not cumulatively) and go
// into words 27-29 of the design-section record, the principal moment into 31; without STL
// the words stay as they were.
TEST_F(ShearForces, RespoStoresTheForces) {
  statement("STFOR ID=1");
  cases({{LS_ULS, 1}, {LS_ULS, -1}});
  for (int k = 1; k <= 2; ++k)
    for (int w = 27; w <= 31; ++w) dres::set_f(dres(k), w, 7.0f);
  float F[8] = {0, 0, 0, 30, 0, 0, 40, 0};
  float s[12], v[8];
  int st = 0;
  design_case_current(1);
  RESPO(1, F, st, s, v);
  ASSERT_EQ(st, 0);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 27), 40.0f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 28), 0.0f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 30), 1.0e-5f);
  EXPECT_FLOAT_EQ(dres::f(dres(1), 31), 30.0f);
  design_case_current(2);
  RESPO(2, F, st, s, v);
  for (int w = 27; w <= 31; ++w) EXPECT_EQ(dres::f(dres(2), w), 7.0f) << w;
}

}  // namespace
}  // namespace ktr

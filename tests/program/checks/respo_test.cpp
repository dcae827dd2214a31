// RESPO and the layered-section kernel against closed forms: the nu = 0 ABD of an uncracked
// section with the (1 - 1/n^2) bending factor of n midpoint layers, the cracked transformed
// section in bending, pure tension, and a ULS state whose forces are integrated again over
// the depth with Simpson's rule; the water pass, the fallback, the force account and the
// stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "program/feresults/nonli.h"
#include "program/checks/layered_section.h"
#include "program/common/crwns.h"
#include "program/checks/respo.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/common/section_cur.h"
#include "program/femodel/eltab.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {

namespace {

using checktest::Case;
using checktest::Layer;
using checktest::statement;

class Respo : public checktest::Section {
 protected:
  struct Result {
    int status = 0;
    float strains[12] = {};
    float values[8] = {};
  };
  Result solve(int dc, const std::vector<float>& f) {
    float F[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t j = 0; j < f.size(); ++j) F[j] = f[j];
    design_case_current(dc);
    Result r;
    RESPO(dc, F, r.status, r.strains, r.values);
    return r;
  }
};

// An uncracked section without reinforcement: under forces that keep every layer in
// compression the SLS law is linear, and the n midpoint layers give A = E h, B = 0 and
// D = E h^3 / 12 (1 - 1/n^2), the shear terms half of them (nu = 0).
TEST_F(Respo, UncrackedSectionIsTheNuZeroAbdWithTheLayerFactor) {
  const float h = 0.4f;
  section(h, {});
  cases({{LS_SLS}});
  const double E = ec_sls();
  for (int n : {4, 10}) {
    SCOPED_TRACE(n);
    DEPAR_BLOCK().word(DeparBlock::kNLay) = n;
    const std::vector<float> F = {-2000, -1000, 300, 20, -10, 5};
    Result r = solve(1, F);
    ASSERT_EQ(r.status, 0);
    const double A = E * h, D = E * h * h * h / 12.0 * (1.0 - 1.0 / (n * n));
    const double want[6] = {F[0] / A, F[1] / A, 2 * F[2] / A, F[3] / D, F[4] / D, 2 * F[5] / D};
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(r.strains[6 + j], want[j], 1e-5 * std::fabs(want[j])) << j;
      EXPECT_FLOAT_EQ(r.strains[j], r.strains[6 + j]);
    }
    // The tangent at the solution is that ABD matrix.
    LayeredSection& s = respo_work().sec;
    double u[6];
    for (int j = 0; j < 6; ++j) u[j] = r.strains[6 + j];
    ASSERT_EQ(layered_state(s, u), 0);
    auto K = [&](int i, int j) { return s.K[i + 6 * j]; };
    EXPECT_NEAR(K(0, 0), A, 1e-6 * A);
    EXPECT_NEAR(K(1, 1), A, 1e-6 * A);
    EXPECT_NEAR(K(2, 2), A / 2, 1e-6 * A);
    EXPECT_NEAR(K(3, 3), D, 1e-6 * D);
    EXPECT_NEAR(K(4, 4), D, 1e-6 * D);
    EXPECT_NEAR(K(5, 5), D / 2, 1e-6 * D);
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < j; ++i)
        EXPECT_NEAR(K(i, j), 0.0, 1e-6 * A) << i << "," << j;
  }
}

// A singly reinforced section in pure bending under SLS: the concrete takes no tension, so
// the transformed section gives the neutral axis from b x^2 / 2 = n As (d - x) and the steel
// stress M / (As (d - x/3)).
TEST_F(Respo, CrackedTransformedSectionInBending) {
  const float h = 0.5f;
  const float As = 2.0e-3f, x3 = -0.2f;
  section(h, {{As, x3, 0.0f, 1}});
  cases({{LS_SLS}});
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 100;
  const double M = 150.0;
  Result r = solve(1, {0, 0, 0, static_cast<float>(M), 0, 0});
  ASSERT_EQ(r.status, 0);
  const double Es = es(LS_SLS), Ec = ec_sls(), n = Es / Ec;
  const double d = h / 2 - x3;
  const double x = n * As * (-1.0 + std::sqrt(1.0 + 2.0 * d / (n * As)));
  const double sig_s = M / (As * (d - x / 3.0));
  const double eps_s = sig_s / Es;
  const double eps_c = -eps_s * x / (d - x);
  const float* u = r.strains + 6;
  EXPECT_NEAR(u[0] - u[3] * x3, eps_s, 0.005 * eps_s);
  EXPECT_NEAR(u[0] - u[3] * (h / 2), eps_c, 0.005 * std::fabs(eps_c));
  EXPECT_NEAR(u[1], 0.0, 1e-7);
  EXPECT_NEAR(u[2], 0.0, 1e-7);
}

// Pure tension of a section reinforced alike at both faces: the bars alone carry it.
TEST_F(Respo, PureTensionIsCarriedByTheBars) {
  const float h = 0.4f, A = 1.0e-3f;
  section(h, {{A, -0.15f, 0, 1}, {A, -0.13f, 90, 1, 0, 1, "B", 2}, {A, 0.15f, 0, 2, 0, 1, "C", 3},
              {A, 0.13f, 90, 2, 0, 1, "D", 4}});
  cases({{LS_ULS}});
  const float T = 500.0f;
  Result r = solve(1, {T});
  ASSERT_EQ(r.status, 0);
  const double eps = T / (es(LS_ULS) * 2 * A);
  EXPECT_NEAR(r.strains[6], eps, 1e-6 * eps);
  for (int j = 1; j < 6; ++j) EXPECT_NEAR(r.strains[6 + j], 0.0, 1e-9) << j;
  for (float v : r.values) EXPECT_EQ(v, 0.0f);
}

// A ULS section in bending with compression: at the strains RESPO returns, the forces of the
// concrete (the NS3473 law integrated over the depth by Simpson's rule) and of the bars
// balance the forces given.
TEST_F(Respo, UlsStateBalancesTheForcesIntegratedOverTheDepth) {
  const float h = 0.4f, A = 1.5e-3f;
  section(h, {{A, -0.15f, 0, 1}, {A, 0.15f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}});
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 100;
  const float N = -800.0f, M = 260.0f;
  Result r = solve(1, {N, 0, 0, M});
  ASSERT_EQ(r.status, 0);
  const float* u = r.strains + 6;
  // The concrete is cracked at face 1 and crushed deep into the plateau at face 2.
  EXPECT_GT(u[0] + u[3] * h / 2, 1.0e-3f);
  ConcreteResult cr{};
  auto sigma = [&](double z) {
    int st = 0;
    CMPRO_STR(1, LS_ULS, 0.0f, static_cast<float>(u[0] - u[3] * z), 0.0f, st, cr);
    return static_cast<double>(cr[0]);
  };
  const int m = 20000;
  const double dz = h / m;
  double n = 0.0, mo = 0.0;
  for (int k = 0; k <= m; ++k) {
    const double z = -h / 2 + k * dz;
    const double w = (k == 0 || k == m) ? 1.0 : (k % 2 ? 4.0 : 2.0);
    n += w * sigma(z);
    mo -= w * sigma(z) * z;
  }
  n *= dz / 3.0;
  mo *= dz / 3.0;
  RebarResult rr{};
  for (float x3 : {-0.15f, 0.15f}) {
    REBAR_STR(1, LS_ULS, static_cast<float>(u[0] - u[3] * x3), rr);
    n += rr[0] * A;
    mo -= rr[0] * A * x3;
  }
  EXPECT_NEAR(n, N, 0.005 * std::fabs(N));
  EXPECT_NEAR(mo, M, 0.005 * M);
}

// A temperature load whose free strain is linear through the depth (the same expansion
// coefficient for concrete and bars) is free to develop: the section strains are the free
// strains and nothing is stressed.
TEST_F(Respo, FreeThermalStrainsLeaveTheSectionUnstressed) {
  const float h = 0.4f;
  section(h, {{1e-3f, -0.15f, 0, 1}, {1e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  for (const char* l : {"TEMPL ID=1 TP=0,40", "TPCTC MP=1 TP=0 TC=1.0", "TPRTC MP=1 TP=0 TC=1.0"}) statement(l);
  cases({{LS_SLS, -1, 1}});
  Result r = solve(1, {});
  ASSERT_EQ(r.status, 0);
  // 0 at face 1 and 40 x 1.0E-5 at face 2: e(x3) = eps - kap x3.
  EXPECT_NEAR(r.strains[6], 2.0e-4, 1e-9);
  EXPECT_NEAR(r.strains[7], 2.0e-4, 1e-9);
  EXPECT_NEAR(r.strains[9], -4.0e-4 / h, 1e-8);
  EXPECT_NEAR(r.strains[10], -4.0e-4 / h, 1e-8);
  EXPECT_NEAR(r.strains[8], 0.0, 1e-10);
  const LayeredSection& s = respo_work().sec;
  for (int j = 0; j < 6; ++j) {
    EXPECT_NEAR(s.rebar_sum[j], 0.0f, 1e-3f) << j;
    EXPECT_NEAR(s.concrete_sum[j], 0.0f, 1e-2f) << j;
  }
  for (const char* l : {"TEMPL INI", "TPCTC INI", "TPRTC INI"}) statement(l);
}

// The start strains carry the free strain of the case's temperature profile: a free linear
// profile (the default 1.0E-5 of concrete and bars) makes no stress, so the layered solution
// must take the iterations and reach the mechanical strains of the case without it, the total
// strains holding the free strain besides (eps + mean, kap - slope). Started from the forces
// alone, a uniform cooling past the cracking strain of EC2 C35 (3.77 K) or QVR-ST-C502 B45
// (4.39 K) put every layer on the cracked branch and ended in the fallback with about 1 % of
// the load left over. The three codes, compressed, bending and two-way bending, and the
// profiles of 0, +-3.8, -10, -26, -40 and +40 K and the gradients 0/-26 and 30/-30.
TEST_F(Respo, FreeProfileKeepsTheIterationsAndTheMechanicalStrains) {
  const float h = 0.35f, A = 1.2e-3f, z = 0.127f;
  struct Code {
    DesignCode code;
    const char* sets[3];
  } const codes[] = {{DCOD_NS3473, {"CMPNS ID=1 GR=B45", "RMPNS ID=1", "CRWNS ID=1"}},
                     {DCOD_EC2, {"CMPEC ID=1 GR=C35", "RMPEC ID=1", "CRWEC ID=1"}},
                     {DCOD_QVR, {"CMPOS ID=1 GR=B45", "RMPOS ID=1", "CRWOS ID=1"}}};
  const std::vector<float> loads[] = {{-300}, {300, 0, 0, 90}, {300, 30, 0, 90, 20}};
  const float profiles[][2] = {{0, 0},     {3.8f, 3.8f}, {-3.8f, -3.8f}, {-10, -10}, {-26, -26},
                               {-40, -40}, {40, 40},     {0, -26},       {30, -30}};
  for (const Code& c : codes) {
    for (const char* l : {"CMPNS INI", "CMPEC INI", "CMPOS INI", "RMPNS INI", "RMPEC INI", "RMPOS INI", "CRWNS INI",
                          "CRWEC INI", "CRWOS INI"})
      statement(l);
    for (const char* l : c.sets) statement(l);
    set_D_COD(c.code);
    section(h, {{A, -z, 0, 1, 0, 1, "X1", 1},
                {A, -z, 90, 1, 0, 1, "Y1", 2},
                {A, z, 0, 2, 0, 1, "X2", 3},
                {A, z, 90, 2, 0, 1, "Y2", 4}});
    for (int ls : {LS_CRW, LS_SLS}) {
      for (const std::vector<float>& f : loads) {
        statement("TEMPL INI");
        cases({{ls}, {ls, -1, 1}});
        const Result ref = solve(1, f);
        ASSERT_EQ(ref.status, 0);
        const int iterations = respo_work().iterations;
        ASSERT_FALSE(respo_work().fallback);
        for (const auto& p : profiles) {
          statement("TEMPL INI");
          char tp[64];
          std::snprintf(tp, sizeof tp, "TEMPL ID=1 TP=%g,%g", static_cast<double>(p[0]), static_cast<double>(p[1]));
          statement(tp);
          const std::string where = "code " + std::to_string(static_cast<int>(c.code)) + " LS " + std::to_string(ls) +
                                    " N1 " + std::to_string(f[0]) + " N2 " + std::to_string(f.size() > 1 ? f[1] : 0) +
                                    " " + tp;
          const Result r = solve(2, f);
          ASSERT_EQ(r.status, 0) << where;
          EXPECT_EQ(respo_work().iterations, iterations) << where;
          EXPECT_FALSE(respo_work().fallback) << where;
          const double mean = 0.5e-5 * (p[0] + p[1]), slope = 1.0e-5 * (p[1] - p[0]) / h;
          const double free[6] = {mean, mean, 0, -slope, -slope, 0};
          for (int j = 0; j < 6; ++j) {
            EXPECT_NEAR(r.strains[6 + j] - free[j], ref.strains[6 + j], j < 3 ? 2e-9 : 2e-8) << where << " strain " << j;
            EXPECT_NEAR(r.strains[j] - free[j], ref.strains[j], j < 3 ? 2e-9 : 2e-8) << where << " strain " << j;
          }
        }
      }
    }
  }
  for (const char* l : {"TEMPL INI", "CMPEC INI", "CMPOS INI", "RMPEC INI", "RMPOS INI", "CRWEC INI", "CRWOS INI"})
    statement(l);
  set_D_COD(DCOD_NS3473);
}

// A profile that is not free starts from the linear part of the concrete's free strain: a
// uniform cooling given by three points is the free one; bars of another coefficient, or a
// profile bent through the depth, stress the section a little, and the solution goes on from
// near the free state on the first attempt instead of from the cracked branch.
TEST_F(Respo, ProfileNotFreeStartsFromItsLinearPart) {
  const float h = 0.35f, A = 1.2e-3f, z = 0.127f;
  for (const char* l : {"CMPEC ID=1 GR=C35", "RMPEC ID=1", "CRWEC ID=1"}) statement(l);
  set_D_COD(DCOD_EC2);
  section(h, {{A, -z, 0, 1, 0, 1, "X1", 1},
              {A, -z, 90, 1, 0, 1, "Y1", 2},
              {A, z, 0, 2, 0, 1, "X2", 3},
              {A, z, 90, 2, 0, 1, "Y2", 4}});
  cases({{LS_CRW}, {LS_CRW, -1, 1}});
  const std::vector<float> f = {-300};
  const Result ref = solve(1, f);
  ASSERT_EQ(ref.status, 0);
  const int iterations = respo_work().iterations;
  statement("TEMPL ID=1 TP=-40,-40,-40");
  Result r = solve(2, f);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(respo_work().iterations, iterations);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(r.strains[6 + j], ref.strains[6 + j] + (j < 2 ? -4.0e-4 : 0.0), 2e-9) << j;
  for (const char* l : {"TEMPL INI", "TEMPL ID=1 TP=-10,-10", "TPRTC MP=1 TP=0 TC=1.2"}) statement(l);
  r = solve(2, f);
  ASSERT_EQ(r.status, 0);
  EXPECT_FALSE(respo_work().fallback);
  for (const char* l : {"TEMPL INI", "TPRTC INI", "TEMPL ID=1 TP=-10,-20,-10"}) statement(l);
  r = solve(2, f);
  ASSERT_EQ(r.status, 0);
  EXPECT_FALSE(respo_work().fallback);
  for (const char* l : {"TEMPL INI", "CMPEC INI", "RMPEC INI", "CRWEC INI"}) statement(l);
  set_D_COD(DCOD_NS3473);
}

// Zero forces converge at once to zero strains; forces below 0.001 count as zero.
TEST_F(Respo, ZeroAndTinyForces) {
  section(0.3f, {{1e-3f, -0.1f, 0, 1}, {1e-3f, 0.1f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}});
  for (const std::vector<float>& f : {std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0},
                                      std::vector<float>{0.0009f, -0.0009f, 0, 0.0005f, 0, 0, 0, 0}}) {
    Result r = solve(1, f);
    ASSERT_EQ(r.status, 0);
    for (float s : r.strains) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(respo_work().iterations, 1);
  }
}

// CRW cases use at least one layer per centimetre, and outside the effective tension zones
// (2.5 times the cover to the bars, inside the faces) the concrete takes no tension: in
// uniform tension below cracking only the 2 x 12 layers of the zones carry it with the bars.
TEST_F(Respo, CrwLayersAndTensionZones) {
  const float h = 0.5f, A = 1.0e-3f;
  section(h, {{A, -0.2f, 0, 1}, {A, 0.2f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_CRW}});
  statement("CRWNS BS=1");  // the crack-width factor of the CRW concrete law
  DEPAR_BLOCK().word(DeparBlock::kNLay) = 10;
  const float N = 100.0f;
  Result r = solve(1, {N});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(respo_work().sec.n, 50);
  const CmpnsRec& c = cmpns_table().set(1);
  const double Ec = c.word_f(CmpnsRec::ECK) / c.word_f(CmpnsRec::MFS);
  const double eps = N / (Ec * 0.24 + es(LS_SLS) * 2 * A);
  EXPECT_NEAR(r.strains[6], eps, 1e-4 * eps);
  EXPECT_NEAR(r.strains[9], 0.0, 1e-9);
}

// With water pressure in the cracks the section is solved twice: the first-pass strains are
// those of the solution without water, the final ones take the pressure in the cracked layers.
TEST_F(Respo, WaterPassSolvesTwice) {
  const float h = 0.4f, A = 1.5e-3f;
  section(h, {{A, -0.15f, 0, 1}, {A, 0.15f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS}, {LS_ULS}});
  const std::vector<float> F = {0, 0, 0, 120};
  Result dry = solve(1, F);
  dres::set_f(dres(2), dres::kWater, 200.0f);
  Result wet = solve(2, F);
  ASSERT_EQ(dry.status, 0);
  ASSERT_EQ(wet.status, 0);
  for (int j = 0; j < 6; ++j) {
    EXPECT_FLOAT_EQ(wet.strains[j], dry.strains[j]) << j;
    EXPECT_FLOAT_EQ(dry.strains[6 + j], dry.strains[j]) << j;
  }
  // The pressure opens the cracks further: a larger strain of the tension bars.
  EXPECT_GT(wet.strains[6] + wet.strains[9] * 0.15f, dry.strains[6] + dry.strains[9] * 0.15f);
  // W1 is the pressure over the cracked depth, R = (0.5 - z/h) p1.
  const float* u = wet.strains + 6;
  const int n = respo_work().sec.n;
  const double tl = h / n;
  double w1 = 0.0;
  for (int k = 1; k <= n; ++k) {
    const double z = ((2 * k - 1) * tl - h) / 2;
    if (u[0] - u[3] * z > 1.0e-6) w1 += (0.5 - z / h) * 200.0 * tl;
  }
  EXPECT_NEAR(wet.values[0], w1, 1e-3 * w1);
  EXPECT_GT(w1, 0.0);
}

// After a non-linear FE analysis that applied the water pressure in the cracks itself (NONLI
// WAC= > 0), a section on a variable-stiffness element of that model is solved once: the
// final strains are the first-pass ones and no crack water force is added. Any other element,
// or WAC=0, keeps the water pass.
TEST_F(Respo, WaterTakenByTheAnalysisIsNotAddedAgain) {
  struct Case {
    const char* what;
    int wac;
    int kind, stiffness;   // NL_ELM words 1 and 7 of the section's element
    bool second_pass;
  };
  const Case table[] = {
      {"in-house solver, variable-stiffness solid", 1, 3, NL_VARIABLE, false},
      {"external solver, layered 8-node shell", 1, 9, 0, false},
      {"linear element of the non-linear model", 1, 3, NL_LINEAR, true},
      {"no WAC=", 0, 3, NL_VARIABLE, true},
  };
  const float h = 0.4f, A = 1.5e-3f;
  const std::vector<float> F = {0, 0, 0, 120};
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    section(h, {{A, -0.15f, 0, 1}, {A, 0.15f, 0, 2, 0, 1, "B", 2}});
    cases({{LS_ULS}});
    const int e = 2;
    SECTION_CUR().set_i(SectionCurRecord::kElemCount, 1);
    SECTION_CUR().set_i(SectionCurRecord::kElemCount + 1, e);
    NL_ELM().assign(static_cast<std::size_t>(NL_ELM_WORDS) * 3, 0);
    nl_elm(1, e) = c.kind;
    nl_elm(7, e) = c.stiffness;
    NONLI_WAC() = c.wac;
    dres::set_f(dres(1), dres::kWater, 200.0f);
    Result r = solve(1, F);
    NONLI_WAC() = 0;
    NL_ELM().clear();
    ASSERT_EQ(r.status, 0);
    bool same = true;
    for (int j = 0; j < 6; ++j) same = same && r.strains[j] == r.strains[6 + j];
    EXPECT_EQ(same, !c.second_pass);
    EXPECT_EQ(r.values[0] > 0.0f, c.second_pass) << r.values[0];
  }
}

// A section that cannot carry the forces fails after the fallback attempt: status -1 and
// every output zero, whatever the caller's buffers held.
TEST_F(Respo, FailureGivesZeroOutputs) {
  section(0.3f, {});
  cases({{LS_ULS}});
  DEPAR_BLOCK().word(DeparBlock::kNIte) = 30;
  float F[8] = {100, 0, 0, 0, 0, 0, 0, 0};
  float strains[12], values[8];
  std::fill_n(strains, 12, 7.0f);
  std::fill_n(values, 8, 7.0f);
  int status = 0;
  design_case_current(1);
  RESPO(1, F, status, strains, values);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(respo_work().fallback);
  for (float s : strains) EXPECT_EQ(s, 0.0f);
  for (float v : values) EXPECT_EQ(v, 0.0f);
}

// The force account of a converged pass: the three groups, their sum, the input and the
// difference, with the iteration count and the layering.
TEST_F(Respo, ForceAccount) {
  const float A = 1.0e-3f;
  section(0.4f, {{A, -0.15f, 0, 1}, {A, -0.13f, 90, 1, 0, 1, "B", 2}, {A, 0.15f, 0, 2, 0, 1, "C", 3},
                 {A, 0.13f, 90, 2, 0, 1, "D", 4}});
  cases({{LS_ULS, -1, 0, 1}});
  Result r;
  ktr_test::Captured c = ktr_test::capture_listing([&] { r = solve(1, {500, 0, 0, 0, 0, 0, 0, 0}); });
  ASSERT_EQ(r.status, 0);
  auto row = [&](const std::string& label) {
    for (const std::string& l : c.lines)
      if (l.rfind(label, 0) == 0) {
        std::istringstream in(l.substr(12));
        std::vector<double> v(6);
        for (double& x : v) in >> x;
        return v;
      }
    ADD_FAILURE() << "no row " << label << "\n" << ktr_test::joined(c.lines);
    return std::vector<double>(6);
  };
  const std::string head = "Shell section forces/moments account, loop=" +
                           std::string(4 - std::to_string(respo_work().iterations).size(), ' ') +
                           std::to_string(respo_work().iterations) + "   nlay= 10 dsig=";
  EXPECT_TRUE(c.lines.size() > 2 && c.lines[1].rfind(head, 0) == 0) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", "                      N1          N2         N12          M1          M2         M12",
                "Tendons            0.000       0.000       0.000       0.000       0.000       0.000",
                "Input            500.000       0.000       0.000       0.000       0.000       0.000"}))
      << ktr_test::joined(c.lines);
  const auto rebars = row("Rebars      "), concrete = row("Concrete    "), integ = row("Integrated  "),
             diff = row("Difference  ");
  EXPECT_NEAR(rebars[0], 500.0, 0.002);
  for (int j = 0; j < 6; ++j) {
    EXPECT_NEAR(integ[j], rebars[j] + concrete[j], 0.002);
    EXPECT_NEAR(diff[j], 0.0, 0.002);
  }
  // No account without ACC=.
  cases({{LS_ULS}});
  c = ktr_test::capture_listing([&] { r = solve(1, {500}); });
  EXPECT_TRUE(c.lines.empty()) << ktr_test::joined(c.lines);
}

// The water pass prints its account (with the water row) when ACC is odd.
TEST_F(Respo, WaterPassAccount) {
  section(0.4f, {{1.5e-3f, -0.15f, 0, 1}, {1.5e-3f, 0.15f, 0, 2, 0, 1, "B", 2}});
  cases({{LS_ULS, -1, 0, 1}});
  dres::set_f(dres(1), dres::kWater + 2, 100.0f);
  ktr_test::Captured c = ktr_test::capture_listing([&] { solve(1, {0, 0, 0, -100}); });
  int accounts = 0, water = 0;
  for (const std::string& l : c.lines) {
    accounts += l.rfind("Shell section forces/moments account", 0) == 0;
    water += l.rfind("Water pr.   ", 0) == 0;
  }
  EXPECT_EQ(accounts, 2) << ktr_test::joined(c.lines);
  EXPECT_EQ(water, 1);
}

struct Stop {
  const char* what;
  std::vector<std::string> want;
};

TEST_F(Respo, Stops) {
  // A rebar layer beyond the section after the shift stops; at h/2 exactly it is accepted.
  section(0.5f, {{1e-3f, 0.25f, 0, 2}});
  cases({{LS_SLS}, {LS_SLS}});
  EXPECT_EQ(solve(1, {-10}).status, 0);
  section(0.5f, {{1e-3f, 0.26f, 0, 2, 0, 1, "OUT"}});
  ktr_test::Captured c = ktr_test::capture_listing([&] { solve(1, {-10}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "***ERROR found during calculation of stresses and strains :",
                                           "         illegal value found for reinforcement location",
                                           "         3-coor must be < 0.5*thic,  check RETYP/RELOC statements",
                                           "         ID       = OUT", "         PART     = S",
                                           "         FS       =          1", "         HS       =          1",
                                           "         3-coor   =      0.260", "         0.5*thic =      0.250"}))
      << ktr_test::joined(c.lines);
  // In ULS with the tolerance shift it is inside.
  cases({{LS_ULS}});
  set_real(DeparBlock::kZTol, 0.01f);
  EXPECT_EQ(solve(1, {-10}).status, 0);
  // A TEMPL profile that does not exist.
  cases({{LS_SLS, -1, 7}});
  c = ktr_test::capture_listing([&] { solve(1, {-10}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "***ERROR: TEMPL   7 referenced but not found",
                                           "          error found in subr. RESPO, mark 2"}))
      << ktr_test::joined(c.lines);
}

// A thickness tolerance not below the thickness would divide by zero: the run stops naming
// the section. A thickness below 5 mm still has one fallback layer.
TEST_F(Respo, ToleranceNotBelowTheThicknessStops) {
  section(0.3f, {});
  cases({{LS_ULS}, {LS_SLS}});
  set_real(DeparBlock::kTTol, 0.3f);
  ktr_test::Captured c = ktr_test::capture_listing([&] { solve(1, {-10}); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {"", " ***ERROR: the thickness tolerance is not below the section thickness (subr. RESPO)",
                "           PART=S        FS=   1 HS=   1", "           thickness =    0.3000   tolerance =    0.3000"}))
      << ktr_test::joined(c.lines);
  // SLS does not reduce the thickness.
  EXPECT_EQ(solve(2, {-10}).status, 0);
  // 4 mm: the fallback layering has one layer, not none.
  set_real(DeparBlock::kTTol, 0.0f);
  section(0.004f, {});
  DEPAR_BLOCK().word(DeparBlock::kNIte) = 2;
  Result r = solve(1, {-1, 0, 0, 0.02f, -0.01f, 0.005f});
  EXPECT_TRUE(r.status == 0 || r.status == -1);
  EXPECT_GE(respo_work().sec.n, 1);
}

// P_TOL replaces T_TOL by its share of the thickness and stores it.
TEST_F(Respo, PercentToleranceIsStored) {
  section(0.4f, {});
  cases({{LS_ULS}});
  set_real(DeparBlock::kPTol, 5.0f);
  solve(1, {-10});
  EXPECT_FLOAT_EQ(real(DeparBlock::kTTol), 0.02f);
  EXPECT_NEAR(respo_work().sec.hc, 0.38, 1e-6);
}

}  // namespace
}  // namespace ktr

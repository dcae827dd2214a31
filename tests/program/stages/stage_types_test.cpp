// The stage types through the stage loop on the cube on rollers: a stage without loads, a
// support released by a BC-file (its force becomes the stage's load), the short-term load
// that is stored and taken off again, and the creep and shrinkage stage.
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "program/common/step_layout.h"
#include "program/stages/creep_fit.h"
#include "program/elements/creep_step.h"
#include "solve_fixture.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;

namespace {

class TypesTest : public stage_test::SolveTest {
 protected:
  void pressed_cube() {
    m = cube(2);
    install_plain(m);
    face_pressure(1, 100.0, top_elements(m));
    face_pressure(2, 50.0, top_elements(m));
    bas[1] = {{1, 1.0f}};
    bas[2] = {{2, 1.0f}};
  }
  ktr_test::Captured go(const std::vector<std::string>& lines) {
    auto c = init(lines);
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return loop();
  }
  double ldis(int node, int d) const { return EQ_SYS().LDIS[static_cast<std::size_t>(3 * (node - 1) + d)]; }
  double sdis(int node, int d) const { return SDIS()[static_cast<std::size_t>(3 * (node - 1) + d)]; }
  // The displacements (X, Y, Z) of STEP-file node record n of step row 0 (totals) or 1.
  std::array<float, 3> step_node(int row, int n) {
    StepState& st = step_state();
    GET_STEPNDIS(st.depr[static_cast<std::size_t>(row)].word_i(StepRec::kFirstNode), n);
    return {std::bit_cast<float>(st.ndis[2]), std::bit_cast<float>(st.ndis[3]), std::bit_cast<float>(st.ndis[4])};
  }
  int step_node_model(int n) {
    int tag = 0, in = 0, ext = 0, nc = 0;
    float x[3];
    GET_STEPLNOD(n, tag, in, ext, nc, x);
    return in;
  }
  std::vector<float> eldis(int unit, int e) {
    std::vector<float> r(60);
    EXPECT_EQ(plat::unit_read_rec(unit, e, r.data(), 240), 0);
    return r;
  }
  testsupport::SolidModel m;
};

TEST_F(TypesTest, StageWithoutLoadsKeepsTheStateAndStoresItsResults) {
  pressed_cube();
  std::vector<float> stp;
  std::vector<std::array<float, 3>> totals, increments;
  hooks.skip = [&](int cs) {
    real([&] { YQSTP_SKIP(cs); });
    stp = eldis(ELDIS_STP_UNIT, 3);
    for (int n = 1; n <= step_state().M; ++n) {
      totals.push_back(step_node(0, n));
      increments.push_back(step_node(1, n));
    }
  };
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1", "STEPCS CS=2 TYPE=S STORE=1,2", "STEPEL CS=1 ELS=0",
               "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" ***WARNING*** No loads were determined in step    2", " Skip solving current step, continue"}));
  EXPECT_EQ(stp, std::vector<float>(60, 0.0f));
  for (int k = 1; k <= YQ_MODEL().NNOD; ++k)
    for (int d = 0; d < 3; ++d) EXPECT_EQ(ldis(k, d), 0.0);
  // The totals of the step are those of stage 1, the increments zero.
  ASSERT_GT(step_state().M, 0);
  for (int n = 1; n <= step_state().M; ++n) {
    const int k = step_node_model(n);
    for (int d = 0; d < 3; ++d) {
      EXPECT_EQ(totals[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(d)], static_cast<float>(sdis(k, d)));
      EXPECT_EQ(increments[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(d)], 0.0f);
    }
  }
}

TEST_F(TypesTest, SupportReleasedByABcFile) {
  // Stage 2 holds the top face in z and releases the bottom: the bottom's support forces act
  // on the cube now held at the top, a uniform tension of 100 kPa by hand (uz = -p (1 - z) / E,
  // ux = -nu p x / E); together with stage 1 the cube is stress-free and moved down by p / E.
  pressed_cube();
  std::string bc;
  auto e16 = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%16.8E", v);
    return std::string(b);
  };
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    const auto& x = m.nodes[k];
    if (x[2] != 0.0 && x[2] != 1.0) continue;
    bc += "BNBCD   " + e16(static_cast<double>(k + 1)) + e16(3) + e16(x[0] == 0.0) + e16(x[1] == 0.0) + "\n";
    bc += "        " + e16(x[2] == 1.0) + e16(0) + e16(0) + e16(0) + "\n";
  }
  std::ofstream("release.bc") << bc;
  std::vector<double> bcnf1;
  hooks.pot = [&](int cs) {
    real([&] { YQSTP_PoT(cs); });
    if (cs == 1) bcnf1 = BCNF();
  };
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=S", "STEPEL CS=1 ELS=0",
               "STEPEL CS=2 BCFILE=release.bc", "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"  BC-file data added to Boundary Conditions:  release.bc", "", "     run No.   1",
                         "     directions:                       X         Y         Z        MX        MY        MZ",
                         "     sum node loads   (KN)             0         0      -100       -50        50         0",
                         "     sum node reaction forces          0         0       100        50       -50         0",
                         "     max node loads   (KN)         0.000     0.000   -16.667",
                         "     inter./exter. node Nos.           5        17         1       105       117       101"}))
      << ktr_test::joined(c.lines);
  for (std::size_t k = 0; k < m.nodes.size(); ++k) {
    const int n = static_cast<int>(k) + 1;
    const auto& x = m.nodes[k];
    EXPECT_NEAR(ldis(n, 0), -2.5e-4 * x[0], 1e-12);
    EXPECT_NEAR(ldis(n, 2), -1.0e-3 * (1.0 - x[2]), 1e-12);
    EXPECT_NEAR(sdis(n, 0), 0.0, 1e-9);
    EXPECT_NEAR(sdis(n, 2), -1.0e-3, 1e-9);
  }
  // The released supports carry nothing; the new ones at the top the whole load.
  double top = 0.0;
  for (int r = 1; r <= EQ_SYS().records(); ++r) {
    const int node = EQ_SYS().bnbcd(r, 1);
    const double z = m.nodes[static_cast<std::size_t>(node - 1)][2], f = BCNF()[static_cast<std::size_t>(3 * (r - 1) + 2)];
    if (z == 0.0) {
      EXPECT_EQ(f, 0.0) << node;
    } else if (z == 1.0) {
      top += f;
    }
  }
  EXPECT_NEAR(top, 100.0, 1e-9);
  // Before stage 2 the bottom carried the load.
  double bottom = 0.0;
  for (std::size_t s = 2; s < bcnf1.size(); s += 3) bottom += bcnf1[s];
  EXPECT_NEAR(bottom, 100.0, 1e-9);
}

TEST_F(TypesTest, ShortTermLoadIsStoredAndTakenOff) {
  pressed_cube();
  struct Seen {
    std::vector<double> sdis, bcnf;
    std::vector<float> eldis;
  } before, after;
  std::vector<double> ldis1;
  std::vector<std::array<float, 3>> totals, increments;
  hooks.llo = [&](int k) {
    if (cur_stepcomb() != 1) return real([&] { YQSTP_LLO(k); });
    before = {SDIS(), BCNF(), eldis(ELDIS_TOT_UNIT, 8)};
    real([&] { YQSTP_LLO(k); });
    after = {SDIS(), BCNF(), eldis(ELDIS_TOT_UNIT, 8)};
    ldis1 = EQ_SYS().LDIS;
    for (int n = 1; n <= step_state().M; ++n) {
      totals.push_back(step_node(0, n));
      increments.push_back(step_node(1, n));
    }
  };
  // Stage 1 the permanent 100 kPa; stage 2 twice 50 kPa for a short time.
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1", "STEPCS CS=2 TYPE=L STORE=1,2 TXT=live",
               "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1 IDD=2 BAS=1", "STEPCO CS=2 IDA=1 IDD=2 BAS=2 LF=2",
               "STEPCO CS=2 IDA=3 IDD=4 BAS=2 LF=9"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string dashes = " " + std::string(70, '-');
  EXPECT_TRUE(listed(c, {"", dashes, " Enter construction stage: 2 Name: live",
                         "   FEM analysis, Short term loading/Load without creep, then unloading (TYP=L)",
                         " Step name: live", "", "", "     run No.   1",
                         "     directions:                       X         Y         Z        MX        MY        MZ",
                         "     sum node loads   (KN)             0         0      -100       -50        50         0"}))
      << ktr_test::joined(c.lines);
  // The response to the short-term load; the permanent state as before it.
  for (std::size_t k = 0; k < m.nodes.size(); ++k) EXPECT_NEAR(ldis1[3 * k + 2], -1.0e-3 * m.nodes[k][2], 1e-12);
  EXPECT_EQ(after.sdis, before.sdis);
  EXPECT_EQ(after.bcnf, before.bcnf);
  EXPECT_EQ(after.eldis, before.eldis);
  // The loaded state is the totals set, the short-term response the increments set.
  ASSERT_GT(step_state().M, 0);
  for (int n = 1; n <= step_state().M; ++n) {
    const int k = step_node_model(n);
    for (int d = 0; d < 3; ++d) {
      const double l = ldis1[static_cast<std::size_t>(3 * (k - 1) + d)];
      EXPECT_EQ(totals[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(d)], static_cast<float>(before.sdis[static_cast<std::size_t>(3 * (k - 1) + d)] + l));
      EXPECT_EQ(increments[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(d)], static_cast<float>(l));
    }
  }
}

TEST_F(TypesTest, ShortTermStageTakesNoPermanentLoad) {
  pressed_cube();
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=L", "STEPEL CS=1 ELS=0",
               "STEPCO CS=1 IDA=1 IDD=2 BAS=1", "STEPCO CS=2 IDA=1 IDD=2 OLC=1 BAS=2"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"", " ***ERROR in STPLC statement construction stage number: 2",
                         "   Current step is TYPE=L but permanent load OLC= is given.", "   Only BAS type loads are allowed.",
                         "", " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
}

TEST_F(TypesTest, CreepAndShrinkageStage) {
  pressed_cube();
  // Creep data of every element (the stage loop gives them to elements of design sections):
  // phi_RH 1.5, beta(fcm) of 38 MPa, h0 500 mm, beta_H 800 days, placed at 28 days.
  hooks.cas = [&](int k) {
    for (CelmStpRec& w : CELM_STP()) {
      w.set_i(0, 1);
      w.set_wf(2, 1.5f);
      w.set_wf(3, 1.5f);
      w.set_wf(5, 16.8f / std::sqrt(38.0f));
      w.set_wf(6, 500.0f);
      w.set_wf(7, 800.0f);
      w.set_wf(14, 28.0f);   // the ages of an element placed at AGEC
      w.set_wf(15, 28.0f);
      float a[5];
      int status = 0;
      CREEP_COF(800.0f, CREEP_LAMBDA, a, status);
      for (int j = 0; j < 5; ++j) w.set_wf(8 + j, a[j]);
    }
    real([&] { YQSTP_CaS(k); });
  };
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S DAY=0", "STEPCS CS=2 TYPE=C DAY=100 STORE=1,2",
               "STEPCS CS=3 TYPE=C DAY=100", "STEPEL CS=1 ELS=0 SHA=5.0E-5 SHC=3.0E-4", "STEPCO CS=1 IDA=1 IDD=2 BAS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // The interval 0 to 100 days of an element placed at 28 days, by hand.
  std::array<float, 21> w{};
  w[1] = w[2] = 1.5f;
  w[3] = 1.0f;
  w[4] = 16.8f / std::sqrt(38.0f);
  w[5] = 500.0f;
  w[6] = 800.0f;
  w[13] = w[14] = 28.0f;
  CaS_ELEMENT_STEP({20.0f, 20.0f, 100, 28, 3, 2, -5.0e-5f, -3.0e-4f}, w);
  char summary[160];
  std::snprintf(summary, sizeof summary, " elements activated at step   1: creep factor, interval: 0.000%6.3f, shrinkage increment:%11.7f",
                w[18], w[19]);
  const std::string stars = " " + std::string(89, '*');
  EXPECT_TRUE(listed(c, {" Enter construction stage: 2 Name:", "   FEM analysis, effect of creep and shrinkage (TYPE=C)",
                         "   Time interval from t=0 to t=100 days", "", summary, "", stars, "", "     run:   1",
                         "     directions:                       X         Y         Z        MX        MY        MZ"}))
      << ktr_test::joined(c.lines);
  // The creep stage's own labels of the first-run table.
  std::vector<std::string> labels;
  for (const std::string& l : c.lines)
    for (const char* p : {"     sum node loads    (KN)   ", "     max node loads    (KN)   ", "     int./ext. node Nos.      "})
      if (l.rfind(p, 0) == 0) labels.push_back(p);
  EXPECT_EQ(labels.size(), 6u);   // both creep stages
  // The second creep stage has no interval: no creep, no shrinkage, a warning, zero results.
  EXPECT_TRUE(listed(c, {" Enter construction stage: 3 Name:", "   Time interval from t=100 to t=100 days",
                         " ***WARNING*** No creep or shrinkage effects determined in Construction Stage:    3"}))
      << ktr_test::joined(c.lines);
  for (int k = 1; k <= YQ_MODEL().NNOD; ++k) EXPECT_EQ(ldis(k, 2), 0.0);
}

}  // namespace

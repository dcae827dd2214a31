// The per-section plot values: layer values spread over the plot file's labels, fatigue
// values over UL, the not-designed value, the concrete face utilization against the concrete
// law called by hand.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/checks/layer_results.h"
#include "program/materials/concrete.h"
#include "program/common/nonli_data.h"
#include "program/plotdata/node_disp.h"
#include "program/plotdata/plot_values.h"
#include "platform/units.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"
#include "program/feresults/loadc.h"
#include "program/common/olc_layout.h"
#include "program/solver/eqsys.h"
#include "program/femodel/solver_arrays.h"
#include "tests/program/checks/checks_fixture.h"
#include "program/solver/gload.h"

namespace ktr {
namespace {

using checktest::Layer;

class PlotValues : public checktest::Section {
 protected:
  void strains(int k, std::array<float, 6> e) {
    for (int j = 0; j < 6; ++j) dres::set_f(dres(k), dres::kStrains + j, e[static_cast<std::size_t>(j)]);
  }
  // A fatigue case after the design cases, with its rebar fatigue values and record words.
  void fatigue(const std::vector<float>& rebar, const std::vector<std::pair<int, float>>& words = {}) {
    FatiEntry f;
    f.size_arrays(static_cast<int>(rebar.size()), 0);
    f.rlf = rebar;
    for (auto [k, v] : words) f.w[static_cast<std::size_t>(k - 1)] = std::bit_cast<uint32_t>(v);
    dec_tables().fati.push_back(f);
    design_counts().nfat = static_cast<int>(dec_tables().fati.size());
  }
};

TEST_F(PlotValues, RebarLayersGoToTheSlotsOfTheirLabels) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1, 0, 1, "R1"}, {2e-3f, 0.15f, 0, 2, 0, 1, "R2", 2}});
  cases({{LS_ULS}});
  strains(1, {1.0e-3f, 0, 0, 2.0e-3f, 0, 0});
  std::array<int32_t, LAYER_SLOTS> flags{};
  design_case_current(1);
  REB_UR_SEC(1, false, flags);
  const float ur1 = LAYER_RESULTS()[0][6], ur2 = LAYER_RESULTS()[1][6];
  const float s1 = LAYER_RESULTS()[0][4], s2 = LAYER_RESULTS()[1][4];
  ASSERT_NE(ur1, ur2);
  // The slots come in the plot file's order; a label without a layer is cleared to 0.
  const std::vector<std::string> labels = {"R2  ", "R3  ", "R1  "};
  std::vector<float> out(3, 7.0f);
  PLOT_REB_UR(LS_ULS, false, 1, labels, out);
  EXPECT_EQ(out, (std::vector<float>{ur2, 0.0f, ur1}));
  PLOT_REB_STR(false, 1, labels, out);
  EXPECT_EQ(out, (std::vector<float>{s2, 0.0f, s1}));
  // Two layers of one label: the last one's value.
  section(0.4f, {{1e-3f, -0.15f, 0, 1, 0, 1, "R1"}, {2e-3f, 0.15f, 0, 2, 0, 1, "R1", 2}});
  PLOT_REB_UR(LS_ULS, false, 1, labels, out);
  EXPECT_EQ(out[2], ur2);
}

TEST_F(PlotValues, FatigueValuesOverTheUtilizationLimit) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1, 0, 1, "R1"}, {1e-3f, 0.15f, 0, 2, 0, 1, "R2", 2}});
  cases({{LS_ULS}});
  fatigue({0.165f, 0.25f}, {{93, 0.33f}, {91, 0.066f}, {92, 0.0f}});
  const std::vector<std::string> labels = {"R1  ", "R9  "};
  struct Row {
    DesignCode code;
    float r1, st;
  };
  // QVR-ST-C502 takes FAPOS UL= (0.33), the others FAPAR UL= (0.5).
  for (const Row& r : std::vector<Row>{{DCOD_QVR, 0.5f, 1.0f}, {DCOD_NS3473, 0.33f, 0.66f}}) {
    set_D_COD(r.code);
    std::vector<float> out = {0.0f, 4.0f};   // not cleared in a fatigue case
    PLOT_REB_UR(LS_FLS, false, 2, labels, out);
    EXPECT_FLOAT_EQ(out[0], r.r1);
    EXPECT_EQ(out[1], 4.0f);
    std::array<float, 3> sh{};
    PLOT_SHEAR(LS_FLS, 2, false, sh);
    EXPECT_FLOAT_EQ(sh[0], r.st);          // word 93: stirrups
    EXPECT_FLOAT_EQ(sh[1], 0.066f / (r.code == DCOD_QVR ? 0.33f : 0.5f));   // word 91
    EXPECT_EQ(sh[2], 0.0f);
  }
}

// A fatigue record with fewer layer values than the section has layers: only the values the
// record holds are taken, for rebar labels and tendon slots alike.
TEST_F(PlotValues, FatigueRecordShorterThanTheLayers) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1, 0, 1, "R1"}, {1e-3f, 0.15f, 0, 2, 0, 1, "R2", 2}});
  TlaySec& tl = TLAY_SEC();
  tl.rec.assign(3, TlayRec{});
  for (int k = 0; k < 3; ++k) tl.rec[static_cast<std::size_t>(k)].set_i(TlayRec::ID, 10 + k);
  tl.count = 3;
  cases({{LS_ULS}});
  fatigue({0.25f});   // one rebar value for two layers
  dec_tables().fati[0].tlf = {0.1f, 0.2f};   // two tendon values for three layers
  const std::vector<std::string> labels = {"R1  ", "R2  "};
  std::vector<float> out(2, 0.0f);
  PLOT_REB_UR(LS_FLS, false, 2, labels, out);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.0f}));
  const std::vector<std::int32_t> ids = {10, 11, 12};
  std::vector<float> ten(3, 9.0f);
  PLOT_TEN_UR(LS_FLS, 2, false, ids, ten);
  EXPECT_EQ(ten, (std::vector<float>{0.2f, 0.4f, 9.0f}));
}

TEST_F(PlotValues, NotDesignedSectionsShowTheNotDesignedValue) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1}});
  cases({{LS_CRW}, {LS_ULS}});
  dres::set_i(dres(1), dres::kFail, 1);
  dres::set_i(dres(2), dres::kFail, 1);
  std::array<float, 4> crw{};
  design_case_current(1);
  PLOT_CRW(1, crw);
  EXPECT_EQ(crw, (std::array<float, 4>{10, 10, 10, 10}));
  std::vector<float> ten(2, 0.0f);
  const std::vector<std::int32_t> ids = {7, 12};
  PLOT_TEN_CRW(1, ids, ten);
  EXPECT_EQ(ten, (std::vector<float>{10, 10}));
  std::array<float, 2> face{};
  URW_CONCR(2, false, face);
  EXPECT_EQ(face, (std::array<float, 2>{10, 10}));
  std::array<float, 3> sh{};
  PLOT_SHEAR(LS_ULS, 2, false, sh);
  EXPECT_EQ(sh, (std::array<float, 3>{10, 10, 10}));
  // DEPAR U_FAI= sets the value.
  set_real(DeparBlock::kUFai, 99.0f);
  PLOT_CRW(1, crw);
  EXPECT_EQ(crw[3], 99.0f);
}

// The General Method reads the section's layer record c + C·(n - 1): a section without a
// record position or a case beyond the design cases stops the run naming file and record.
TEST_F(PlotValues, GeneralMethodRecordOutsideTheFileStops) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1}});
  cases({{LS_ULS}});
  set_D_COD(DCOD_GM);
  design_case_current(1);
  struct Row {
    int design_no, c;
  };
  for (const Row& r : std::vector<Row>{{0, 1}, {1, 2}, {-3, 1}}) {
    SECTION_CUR().set_i(SectionCurRecord::kDesignNo, r.design_no);
    std::array<float, 2> out{};
    auto c = ktr_test::capture_listing([&] { UFR_CONCR(r.c, out); });
    EXPECT_EQ(c.status, 1) << r.design_no << " " << r.c;
    auto has = [&](std::string_view t) {
      return std::any_of(c.lines.begin(), c.lines.end(), [&](const std::string& l) { return l.find(t) != std::string::npos; });
    };
    EXPECT_TRUE(has("no General-Method layer record"));
    EXPECT_TRUE(has("file unit No.  = 37"));
    EXPECT_TRUE(has("part S F-section 1 H-section 1"));
    EXPECT_TRUE(has("subr. UFR_CONCR"));
  }
}

TEST_F(PlotValues, ConcreteFaceUtilizationThroughTheConcreteLaw) {
  section(0.4f, {{1e-3f, -0.15f, 0, 1}});
  SectionCurRecord& sc = SECTION_CUR();
  // Face coefficients a1, b1, a2, b2.
  const float a1 = 0.1f, b1 = 0.2f, a2 = 0.05f, b2 = 0.3f;
  sc.set_f(SectionCurRecord::kGradients, a1);
  sc.set_f(SectionCurRecord::kGradients + 1, b1);
  sc.set_f(SectionCurRecord::kGradients + 2, a2);
  sc.set_f(SectionCurRecord::kGradients + 3, b2);
  cases({{LS_ULS}, {LS_SLS}});
  // N2 = -0.001 alone: the angle is 0, each face calls the law with (-0.001 (b² + 1), 0).
  strains(1, {0.0f, -0.001f, 0, 0, 0, 0});
  auto law = [](float eps, float eps2, int ls) {
    int st = 0;
    ConcreteResult r{};
    CMPRO_STR(1, ls, 0.0f, eps, eps2, st, r);
    return r[0] / r[3];
  };
  std::array<float, 2> out{};
  URW_CONCR(1, false, out);
  EXPECT_FLOAT_EQ(out[0], law(-0.001f * (b1 * b1 + 1.0f), 0.0f, LS_ULS));
  EXPECT_FLOAT_EQ(out[1], law(-0.001f * (b2 * b2 + 1.0f), 0.0f, LS_ULS));
  EXPECT_GT(out[0], 0.0f);
  // Both principal strains non-negative at a face: 0 there. A curvature kap1 = 0.01 with
  // eps1 = 0.001: face 1 at x3 = -0.2 has 0.001 + 0.002 > 0, face 2 0.001 - 0.002 < 0. A
  // compressed N1 turns the angle to 90 degrees, so face 2's compression goes with a2.
  auto near = [](float got, float want) { EXPECT_NEAR(got, want, 1e-5f * std::fabs(want)); };
  strains(2, {0.001f, 0.0f, 0, 0.01f, 0, 0});
  URW_CONCR(2, false, out);
  EXPECT_EQ(out[0], 0.0f);
  near(out[1], law(-0.001f * (a2 * a2 + 1.0f), 0.0f, LS_SLS));
  // T_TOL = 0.04 moves face 1 to x3 = -0.18 and, in ULS, face 2 to 0.18.
  set_real(DeparBlock::kTTol, 0.04f);
  strains(1, {0.0f, 0.0f, 0, -0.01f, 0, 0});
  URW_CONCR(1, false, out);
  near(out[0], law(-0.0018f * (a1 * a1 + 1.0f), 0.0f, LS_ULS));
  EXPECT_EQ(out[1], 0.0f);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// The remaining elements' node displacements after an in-house analysis: zero after a linear
// one, the translations of the solver's table after a non-linear one; a node or case outside
// the table stops the run.
TEST(PlotNodeDisp, InHouseSolverTable) {
  ktr_test::WorkDir wd;
  const Text<8> saved_program = NONLI_PROGRAM();
  const int saved_nsr = NONLI_NSR();
  SolverArrays saved = YQ_ARRAYS();
  NONLI_PROGRAM() = "ZOZOZU";
  const int saved_neq = EQ_SYS().NEQ;
  EQ_SYS().NEQ = 6;   // 2 nodes
  SolverArrays& a = YQ_ARRAYS();
  a.gdis_cols = 2;
  a.GDIS = {1, 2, 3, 4, 5, 6,                // case 1: nodes 1 and 2
            11, 12, 13, 14, 15, 16};         // case 2
  std::array<float, 6> u{};
  NONLI_NSR() = 0;
  PLOT_NODE_DISP(2, 1, 2, u);
  EXPECT_EQ(u, (std::array<float, 6>{0, 0, 0, 0, 0, 0}));
  NONLI_NSR() = 1;
  PLOT_NODE_DISP(2, 1, 2, u);
  EXPECT_EQ(u, (std::array<float, 6>{14, 15, 16, 0, 0, 0}));
  std::array<std::array<float, 6>, 2> all{};
  plot_node_disp_cases(1, 1, all);
  EXPECT_EQ(all[0], (std::array<float, 6>{1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(all[1], (std::array<float, 6>{11, 12, 13, 0, 0, 0}));
  for (auto [d, node] : std::vector<std::pair<int, int>>{{1, 3}, {3, 1}, {1, 0}}) {
    auto c = ktr_test::capture_listing([&, d = d, node = node] { PLOT_NODE_DISP(d, 1, node, u); });
    EXPECT_EQ(c.status, 1) << d << " " << node;
    EXPECT_TRUE(std::any_of(c.lines.begin(), c.lines.end(),
                            [](const std::string& l) { return l.find("outside its table") != std::string::npos; }));
  }
  // The result-file road: a load case whose DOLC column (LCNO column 5) lies outside DOLC,
  // or whose imaginary column would, stops before anything is read.
  NONLI_PROGRAM() = "";
  const std::vector<OlcListRow> saved_lcno = LCNO();
  const std::vector<float> saved_dolc = olc().dolc;
  olc().dolc.assign(12, 0.0f);   // two columns
  for (const OlcListRow& row : std::vector<OlcListRow>{{1, 1, 1, 0, 3, 1}, {1, 1, 1, 1, 2, 1}, {1, 1, 1, 0, 0, 1}}) {
    LCNO() = {row};
    auto c = ktr_test::capture_listing([&] { PLOT_NODE_DISP(1, 1, 1, u); });
    EXPECT_EQ(c.status, 1) << row[4];
    EXPECT_TRUE(std::any_of(c.lines.begin(), c.lines.end(), [](const std::string& l) {
      return l.find("load-case column (LCNO column 5)") != std::string::npos;
    }));
  }
  LCNO() = saved_lcno;
  olc().dolc = saved_dolc;
  NONLI_PROGRAM() = saved_program;
  NONLI_NSR() = saved_nsr;
  YQ_ARRAYS() = saved;
  EQ_SYS().NEQ = saved_neq;
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// A design node's displacement from its NOD-file record; a record that does not read or holds
// another node ends the run with the eight-line node-record report.
TEST(PlotNodeDisp, NodFileRecordsAndTheirReport) {
  ktr_test::WorkDir wd;
  dec_counters().nnode = 2;
  nod_index_reset();
  ASSERT_EQ(OPEN_DA(NOD_UNIT, "N.NOD", "UNFORMATTED", "NEW", 17), 0);
  const float xyz[3] = {1, 2, 3};
  PUT_LNOD(1, 1, 5, 50, 6, xyz);
  PUT_LNOD(2, 1, 6, 60, 6, xyz);
  DistEntry e = DistEntry::empty();
  for (int k = 0; k < 3; ++k) e.set_f(4 + k, 0.1f * static_cast<float>(k + 1));
  ASSERT_EQ(nod_write_case(1, 1, e), 0);
  std::array<float, 3> u{};
  EXPECT_TRUE(plot_nod_displacement(1, 50, 1, u));
  EXPECT_EQ(u, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
  EXPECT_FALSE(plot_nod_displacement(1, 70, 1, u));   // no record: no value
  EXPECT_FALSE(plot_nod_displacement(2, 50, 1, u));
  // Record 2 rewritten with node 61 behind the index's back.
  PUT_LNOD(2, 1, 6, 61, 6, xyz);
  auto c = ktr_test::capture_listing([&] { plot_nod_displacement(1, 60, 1, u); });
  EXPECT_EQ(c.status, 1);
  const std::vector<std::string> mismatch = {
      "",
      " ***ERROR found when READ a node displ. record, subr. VQFIL_EXE",
      "    file unit No.                   =       32",
      "    file record No.                 =        2",
      "    FORTRAN status variable IOSTAT  =        0",
      "    superelement No.                =        1",
      "    different external node Nos.    =       60      61",
      "    please contact program responsible",
  };
  ASSERT_GE(c.lines.size(), mismatch.size());
  EXPECT_EQ(std::vector<std::string>(c.lines.begin(), c.lines.begin() + 8), mismatch);
  // The file gone: the read fails and the report names the status and the node.
  plat::unit_close(NOD_UNIT);
  c = ktr_test::capture_listing([&] { plot_nod_displacement(1, 50, 1, u); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 8u);
  EXPECT_EQ(c.lines[1], " ***ERROR found when READ a node displ. record, subr. VQFIL_EXE");
  EXPECT_EQ(c.lines[3], "    file record No.                 =        1");
  EXPECT_NE(c.lines[4], "    FORTRAN status variable IOSTAT  =        0");
  EXPECT_EQ(c.lines[6], "    external node No.               =       50");
  dec_counters().nnode = 0;
  nod_index_reset();
}

// All design cases of a design node from one read of its record: the vectors of each case;
// no record, no values; a record of another node stops with the report of the first case's
// read.
TEST(PlotNodeDisp, TheCasesOfANodeInOneRead) {
  ktr_test::WorkDir wd;
  const int saved_ndc = design_counts().ndc;
  design_counts().ndc = 3;
  dec_counters().nnode = 2;
  nod_index_reset();
  ASSERT_EQ(OPEN_DA(NOD_UNIT, "N.NOD", "UNFORMATTED", "NEW", 7 + 3 * DIST_WORDS), 0);
  const float xyz[3] = {1, 2, 3};
  PUT_LNOD(1, 1, 5, 50, 6, xyz);
  PUT_LNOD(2, 1, 6, 60, 6, xyz);
  // Case d of node 50: (d, 10 d, 100 d) mm.
  for (int d = 1; d <= 3; ++d) {
    DistEntry e = DistEntry::empty();
    for (int k = 0; k < 3; ++k) e.set_f(4 + k, static_cast<float>(d) * (k == 0 ? 1.0f : k == 1 ? 10.0f : 100.0f));
    ASSERT_EQ(nod_write_case(1, d, e), 0);
  }
  std::vector<std::array<float, 3>> u(3, {-1, -1, -1});
  EXPECT_TRUE(plot_nod_displacements(1, 50, u));
  EXPECT_EQ(u, (std::vector<std::array<float, 3>>{{1, 10, 100}, {2, 20, 200}, {3, 30, 300}}));
  // Two of the three cases.
  std::vector<std::array<float, 3>> two(2);
  EXPECT_TRUE(plot_nod_displacements(1, 50, two));
  EXPECT_EQ(two, (std::vector<std::array<float, 3>>{{1, 10, 100}, {2, 20, 200}}));
  EXPECT_FALSE(plot_nod_displacements(1, 70, u));   // no record: no value
  PUT_LNOD(2, 1, 6, 61, 6, xyz);
  auto c = ktr_test::capture_listing([&] { plot_nod_displacements(1, 60, u); });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 8u);
  EXPECT_EQ(c.lines[3], "    file record No.                 =        2");
  EXPECT_EQ(c.lines[6], "    different external node Nos.    =       60      61");
  plat::unit_close(NOD_UNIT);
  design_counts().ndc = saved_ndc;
  dec_counters().nnode = 0;
  nod_index_reset();
}

}  // namespace
}  // namespace ktr

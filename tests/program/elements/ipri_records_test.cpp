// The prism kernels that read the solver's element file and tables: node forces of the design
// case with their checks, the construction-step placeholder and the Jacobian check of the
// model set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ipri_model_fixture.h"
#include "program/elements/ipri.h"
#include "program/solver/eqsys.h"

namespace ktr {
namespace {

using namespace ipri_test;

class IpriNolo : public IpriModelTest {
 protected:
  // Element 2 (external 502) with nodes 101 to 115 at the distorted prism's positions and
  // displacements u; element 1 (external 501) a hexahedron record; materials 1 and 2.
  void build(const Vec45& u) {
    clear_tables();
    open_elements();
    x = distorted_prism();
    std::array<int, 15> nodes{};
    for (int k = 0; k < 15; ++k) {
      nodes[k] = 101 + k;
      set_node(101 + k, x.data() + 3 * k, u.data() + 3 * k);
    }
    std::array<int, 24> hex{};
    hex[0] = 501, hex[1] = 1, hex[2] = 20, hex[3] = 20;
    for (int k = 0; k < 20; ++k) hex[4 + k] = 1 + k;
    add_element(1, hex, 1);
    add_element(2, prism_record(502, 2, nodes), 2);
    ktr::YQ_MODEL().MISO = {{2.0e8f, 0.3f, 7.85f, 0.0f, 1.2e-5f}, {3.0e7f, 0.2f, 2.5f, 0.0f, 1.0e-5f}};
  }
  struct Out {
    int nodes[20];
    double loads[60];
  };
  Out nolo(int elem) {
    Out o;
    std::fill(o.nodes, o.nodes + 20, -7);
    std::fill(o.loads, o.loads + 60, 3.5);
    IPRI_NOLO_DEC(elem, o.nodes, o.loads);
    return o;
  }
  Vec45 x{};
};

TEST_F(IpriNolo, NodeForcesAreTheStiffnessTimesTheElementDisplacements) {
  Vec45 u{};
  for (int i = 0; i < 45; ++i) u[i] = 1e-3 * std::sin(0.9 * i + 0.2);
  build(u);
  const Out o = nolo(2);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(o.nodes[k], 101 + k);
  for (int k = 15; k < 20; ++k) EXPECT_EQ(o.nodes[k], 0);
  std::vector<double> ke(3600);
  int st = 0;
  IPRI_STIF_OLD(x.data(), static_cast<double>(3.0e7f), static_cast<double>(0.2f), st, ke.data());
  const Vec45 want = times(ke, u);
  for (int i = 0; i < 45; ++i) EXPECT_NEAR(o.loads[i], want[i], 1e-9 * max_abs(want)) << i;
  for (int i = 45; i < 60; ++i) EXPECT_EQ(o.loads[i], 0.0);
  // The forces balance: they sum to zero in each direction.
  for (int c = 0; c < 3; ++c) {
    double s = 0;
    for (int k = 0; k < 15; ++k) s += o.loads[3 * k + c];
    EXPECT_NEAR(s, 0, 1e-8 * max_abs(want));
  }
}

TEST_F(IpriNolo, RigidTranslationAndRestGiveNoForces) {
  Vec45 u{};
  for (int k = 0; k < 15; ++k) u[3 * k] = 0.02, u[3 * k + 1] = -0.01, u[3 * k + 2] = 0.005;
  build(u);
  Out o = nolo(2);
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(o.loads[i], 0, 1e-6) << i;  // E = 3e7
  build(Vec45{});
  o = nolo(2);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(o.loads[i], 0.0);
}

TEST_F(IpriNolo, BadTablesStopNamingTheElement) {
  struct Case {
    std::function<void()> spoil;
    int elem;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {[] { ktr::NL_ELM()[10 + 9] = 3; }, 2,
       {"    15-node prism element No. :     502   internal No. :       2",
        "    material No. out of range :           3", "    legal range is : 1 -         2"}},
      {[] { ktr::NL_ELM()[10 + 9] = 0; }, 2, {"    material No. out of range :           0"}},
      {[] { ktr::YQ_MODEL().NODC.resize(3 * 110); }, 2,
       {"    node No. out of range :         111", "    legal range is : 1 -       110"}},
      {[] { ktr::EQ_SYS().LDIS.resize(3 * 112); }, 2,
       {"    node No. without displacements :         113", "    legal range is : 1 -       112"}},
      {[] {}, 1,
       {"    15-node prism element No. :     501   internal No. :       1",
        "    element type is not 30 :          20"}},
      {[] {}, 3,
       {"    15-node prism element internal No. :       3", "    element No. out of range :           3",
        "    legal range is : 1 -         2"}},
      {[] {}, 0, {"    element No. out of range :           0"}},
  };
  for (const Case& cs : cases) {
    Vec45 u{};
    build(u);
    cs.spoil();
    const auto c = run([&] { nolo(cs.elem); });
    EXPECT_EQ(c.status, 1);
    std::vector<std::string> want = {" ***ERROR found in subr. IPRI_NOLO_DEC"};
    want.insert(want.end(), cs.lines.begin(), cs.lines.end());
    want.push_back(" Kestrun execution finished due to found error");
    EXPECT_TRUE(ktr_test::in_order(c.lines, want)) << ktr_test::joined(c.lines);
  }
}

TEST_F(IpriNolo, AFailedRecordReadStopsThroughReadErr) {
  build(Vec45{});
  ktr::NL_ELM().resize(30, 0);  // a third element in the table, but no record 3
  ktr::NL_ELM()[29] = 1;
  const auto c = run([&] { nolo(3); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" ***ERROR found during an attempt to READ a file record",
                "    file unit No.                  =     45",
                "    file record No.                =      3",
                "    location text:  " + std::string("    subr. IPRI_NOLO_DEC"),
                "    please contact program responsible"}))
      << ktr_test::joined(c.lines);
}

TEST_F(IpriNolo, TheStepVariantStopsWithItsTexts) {
  int nodes[16];
  double loads[46];
  std::fill(nodes, nodes + 16, 5);
  std::fill(loads, loads + 46, 5.0);
  const auto c = run([&] { IPRI_NOLO_STP(1, 2, nodes, loads); });
  EXPECT_EQ(c.status, 1);
  const std::vector<std::string> want = {"", " ***ERROR: subr. IPRI_NOLO_STP is called but is not made",
                                         "           please contact program responsible", "",
                                         " Kestrun execution finished due to found error"};
  ASSERT_GE(c.lines.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(c.lines.begin(), c.lines.begin() + 5), want)
      << ktr_test::joined(c.lines);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(nodes[k], 0);
  for (int i = 0; i < 45; ++i) EXPECT_EQ(loads[i], 0.0);
  EXPECT_EQ(nodes[15], 5);
  EXPECT_EQ(loads[45], 5.0);
}

TEST_F(IpriNolo, JacobianCheckOfTheModelSetUp) {
  build(Vec45{});
  std::array<int, 15> nodes{};
  for (int k = 0; k < 15; ++k) nodes[k] = 101 + k;
  const auto rec = prism_record(502, 2, nodes);
  EXPECT_EQ(run([&] { IPRI_DETJ_CHE(rec.data()); }).status, -1);  // a good prism passes

  // Mirrored (y -> -y): corners running clockwise, det J < 0 at every point.
  for (int k = 0; k < 15; ++k) ktr::YQ_MODEL().NODC[3 * (100 + k) + 1] *= -1;
  auto c = run([&] { IPRI_DETJ_CHE(rec.data()); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" ***ERROR: 15-node prism element numbered clockwise or degenerate",
                "    element No. :     502   internal No. :       2",
                "    corner nodes 1, 3, 5 must run counterclockwise seen from nodes 10, 12, 14",
                " Kestrun execution finished due to found error"}))
      << ktr_test::joined(c.lines);
  EXPECT_NE(ktr_test::joined(c.lines).find("    Jacobian determinant at integration point 1 :  -"),
            std::string::npos);

  // Coordinates that are not numbers, and a prism flattened to a plane.
  build(Vec45{});
  ktr::YQ_MODEL().NODC[3 * 104] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(run([&] { IPRI_DETJ_CHE(rec.data()); }).status, 1);
  build(Vec45{});
  for (int k = 0; k < 15; ++k) ktr::YQ_MODEL().NODC[3 * (100 + k) + 2] = 0;
  c = run([&] { IPRI_DETJ_CHE(rec.data()); });
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(ktr_test::joined(c.lines).find("integration point 1 :   0.000000E+00"), std::string::npos)
      << ktr_test::joined(c.lines);
}

TEST_F(IpriNolo, TheModelSetUpStopsOnAPrismNumberedClockwise) {
  build(Vec45{});
  // Corners 1, 3, 5 running clockwise: the upper and lower triangles exchanged.
  std::array<int, 15> nodes{};
  for (int k = 0; k < 15; ++k) nodes[k] = 101 + (k < 6 ? k + 9 : (k < 9 ? k : k - 9));
  add_element(1, prism_record(777, 1, nodes), 2);
  ktr::YqModel& m = ktr::YQ_MODEL();
  m.NNOD = 115;
  m.NELM = 1;
  m.NBC = 0;
  const auto c = run([] { ktr::YQSOL_PRE(); });
  ktr::eq_sys_reset();
  m = ktr::YqModel{};
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(
      c.lines, {" ***ERROR: 15-node prism element numbered clockwise or degenerate",
                "    element No. :     777   internal No. :       1"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ktr

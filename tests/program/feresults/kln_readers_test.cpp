// The element and node readers, the element sets, the result-case list and ITOP_SET: on the
// strip example (values read off its card text) and on files written through Drevel with a
// rotated and shifted superelement, complex cases, node axes and several superelements.
#include "tests/program/feresults/fe_fixture.h"

#include <filesystem>

#include "program/feresults/kln_file.h"
#include "program/feresults/kln_io.h"
#include "program/feresults/kln_readers.h"
#include "program/run/filst.h"

namespace fe_test {
namespace {

using ktr::fe_model;

std::array<float, 12> stresses(int run, int lc, int isup, int iel, int isp, int& nrow) {
  std::array<float, 12> s{};
  ktr::ELMSTR(run, lc, isup, iel, isp, nrow, s);
  return s;
}

class StripReaders : public FeTest {
 protected:
  void SetUp() override {
    FeTest::SetUp();
    strip();
    auto c = run_lines({"RFILE FNM=strip"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
};

TEST_F(StripReaders, ElementNodesAndCoordinates) {
  int type = 0, n = 0;
  std::array<int, 20> nodes{};
  std::array<float, 60> xyz{};
  ktr::ELMNOD(1001, 2, type, n, nodes, xyz);
  EXPECT_EQ(type, 7);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + 8), (std::vector<int>{3, 4, 5, 10, 16, 15, 14, 9}));
  // Node 5 is (4, 0, 0), node 16 (4, 1, 0), node 9 (2, 0.5, 0).
  EXPECT_EQ(std::vector<float>(xyz.begin() + 6, xyz.begin() + 9), (std::vector<float>{4, 0, 0}));
  EXPECT_EQ(std::vector<float>(xyz.begin() + 12, xyz.begin() + 15), (std::vector<float>{4, 1, 0}));
  EXPECT_EQ(std::vector<float>(xyz.begin() + 21, xyz.begin() + 24), (std::vector<float>{2, 0.5f, 0}));
}

TEST_F(StripReaders, StressesOfARealAndAComplexCase) {
  int nrow = 0;
  // Case 1, element 1, point 1: sxx, syy, txy, txz, tyz = 3025, 605, 151.25, 55, 1 (codes
  // 1, 2, 4, 5, 6; no code 3).
  std::array<float, 12> s = stresses(1, 1, 1001, 1, 1, nrow);
  EXPECT_EQ(nrow, 1);
  EXPECT_EQ(s, (std::array<float, 12>{3025, 605, 0, 151.25f, 55, 1, 0, 0, 0, 0, 0, 0}));
  // The sign of the load-case number is ignored; point 2 of the same record (beside point 1
  // towards node 3): 2025, 405, 101.25, 45, 1.
  s = stresses(1, -1, 1001, 1, 2, nrow);
  EXPECT_EQ(s[3], 101.25f);
  // Case 3 is complex: element 3, point 3 holds (45, 13.5), (9, 2.7), (-2.25, -.675), (15, 4.5),
  // (1, .3).
  s = stresses(1, 3, 1001, 3, 3, nrow);
  EXPECT_EQ(nrow, 2);
  EXPECT_EQ(s, (std::array<float, 12>{45, 9, 0, -2.25f, 15, 1, 13.5f, 2.7f, 0, -0.675f, 4.5f, 0.3f}));
}

// What the walk over a shell asks for again is read once: the node record of the element
// asked for last, and the description record the value records of a case share (one read per
// element after the first). Another element reads its own record.
TEST_F(StripReaders, RecordsAskedForAgainAreReadOnce) {
  int type = 0, n = 0;
  std::array<int, 20> nodes{};
  ktr::kln_element_nodes(1001, 2, type, n, nodes);
  std::uint64_t reads = ktr::kln::gres_reads();
  ktr::kln_element_nodes(1001, 2, type, n, nodes);
  EXPECT_EQ(ktr::kln::gres_reads(), reads);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + 8), (std::vector<int>{3, 4, 5, 10, 16, 15, 14, 9}));
  ktr::kln_element_nodes(1001, 1, type, n, nodes);
  EXPECT_EQ(ktr::kln::gres_reads(), reads + 1);
  ktr::kln_element_nodes(1001, 2, type, n, nodes);
  EXPECT_EQ(ktr::kln::gres_reads(), reads + 2);
  EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + 8), (std::vector<int>{3, 4, 5, 10, 16, 15, 14, 9}));

  int nrow = 0;
  stresses(1, 1, 1001, 2, 1, nrow);
  reads = ktr::kln::gres_reads();
  // Element 1, point 1 of case 1 (as in StressesOfARealAndAComplexCase): its value record only.
  EXPECT_EQ(stresses(1, 1, 1001, 1, 1, nrow), (std::array<float, 12>{3025, 605, 0, 151.25f, 55, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ktr::kln::gres_reads(), reads + 1);
  // Point 2 of the same record: nothing read.
  EXPECT_EQ(stresses(1, 1, 1001, 1, 2, nrow)[3], 101.25f);
  EXPECT_EQ(ktr::kln::gres_reads(), reads + 1);
}

TEST_F(StripReaders, StressPointsThicknessAndMaterial) {
  int nsp = 0, nax = 0;
  std::vector<float> xyz, axes;
  ktr::ELMSTT(1001, 2, 0, nsp, nax, xyz, axes);
  EXPECT_EQ(nsp, 4);
  EXPECT_EQ(nax, 1);
  // The 2 x 2 Gauss points of the element over x 2..4, y 0..1: 1/sqrt(3) of the half-width
  // off its middle (3, 0.5).
  const float x1 = 2.42264973f, x2 = 3.57735027f, y1 = 0.211324865f, y2 = 0.788675135f;
  EXPECT_EQ(xyz, (std::vector<float>{x1, y1, 0, x2, y1, 0, x1, y2, 0, x2, y2, 0}));
  EXPECT_EQ(axes, (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  ktr::ELMSTT(1001, 2, 3, nsp, nax, xyz, axes);
  EXPECT_EQ(xyz, (std::vector<float>{x1, y2, 0}));
  // A point that no entry carries leaves the coordinates as they were.
  ktr::ELMSTT(1001, 2, 9, nsp, nax, xyz, axes);
  EXPECT_EQ(xyz, (std::vector<float>{x1, y2, 0}));
  std::array<float, 8> t{};
  ktr::ELMTHI(1001, 1, t);
  EXPECT_EQ(t, (std::array<float, 8>{0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}));
  // Element 3 takes its thickness per node: GELTH 1, 1, 2, 2, 2, 2, 1, 1.
  ktr::ELMTHI(1001, 3, t);
  EXPECT_EQ(t, (std::array<float, 8>{0.3f, 0.3f, 0.25f, 0.25f, 0.25f, 0.25f, 0.3f, 0.3f}));
  int mat = 0;
  double e = 0, nu = 0;
  ktr::ELMMAT(1001, 2, mat, e, nu);
  EXPECT_EQ(mat, 1);
  EXPECT_EQ(e, 3.4e7);
  EXPECT_EQ(nu, static_cast<double>(0.2f));
}

TEST_F(StripReaders, DisplacementsSetsAndResultCases) {
  int ndof = 0;
  std::array<float, 12> v{};
  // Node 7 (x = 6), case 1: w = -0.001, ry = -0.0003, six components.
  ktr::NODDIS(1001, 1, 1, 7, ndof, v);
  EXPECT_EQ(ndof, 6);
  EXPECT_EQ(v[2], -0.001f);
  EXPECT_EQ(v[4], -0.0003f);
  // Case 3 is complex (NFIELD 17): the imaginary parts in 7-12.
  ktr::NODDIS(1001, 1, 3, 7, ndof, v);
  EXPECT_EQ(ndof, 6);
  EXPECT_EQ(v, (std::array<float, 12>{0, 0, -2e-4f, 0, -6e-5f, 0, 0, 0, -6e-5f, 0, -1.8e-5f, 0}));
  // The sign of the load case counts: -3 is no case of the file.
  ktr::NODDIS(1001, 1, -3, 7, ndof, v);
  EXPECT_EQ(ndof, 0);
  EXPECT_EQ(v, (std::array<float, 12>{}));
  std::array<float, 6> tr{};
  ktr::NODTRA(1001, 1, 3, 7, tr);
  EXPECT_EQ(tr, (std::array<float, 6>{0, 0, -2e-4f, 0, 0, -6e-5f}));
  int node = 107;
  EXPECT_EQ(ktr::NODINT(1001, node), 18);
  EXPECT_EQ(node, 7);
  node = 999;
  ktr::NODINT(1001, node);
  EXPECT_EQ(node, 999);
  ktr::GET_ELSETS(1001);
  const ktr::ElsetTable& t = ktr::ABA_ELSET();
  ASSERT_EQ(t.sets, 2);
  EXPECT_EQ(t.names[0].view(), "STRIP");
  EXPECT_EQ(t.names[1].view(), "MIDDLE");
  EXPECT_EQ(t.count(1), 3);
  EXPECT_EQ(t.at(3, 1), 3);
  EXPECT_EQ(t.count(2), 1);
  EXPECT_EQ(t.at(1, 2), 2);
  EXPECT_EQ(t.at(2, 2), 0);   // past the members: zero, as the dense table has it
  std::vector<ktr::RescasEntry> list;
  ktr::RESCAS_KLN(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].alc, 3);
  EXPECT_EQ(list[2].complex, 1);
  EXPECT_EQ(list[2].ialc, 3);
}

TEST_F(StripReaders, ReaderStopsNameTheReaderElementAndSuperelement) {
  struct Case {
    std::string name;
    std::function<void()> call;
    std::vector<std::string> lines;
  };
  int nrow = 0;
  std::array<float, 12> s{};
  const std::vector<Case> cases = {
      {"element 0", [&] { ktr::ELMSTR(1, 1, 1001, 0, 1, nrow, s); },
       {" ***ERROR detected in subr. ELMSTR", "    illegal element No.  :            0",
        "    probably program error, contact responsible !"}},
      {"no case", [&] { ktr::ELMSTR(2, 1, 1001, 1, 1, nrow, s); },
       {" ***ERROR detected in subr. ELMSTR", "    could not find analysis load case :            1",
        "    please check the LOADC statements !"}},
      {"point 5", [&] { ktr::ELMSTR(1, 1, 1001, 1, 5, nrow, s); },
       {"    stress point No is given to :            5", "    allowed range is :  1 -           4"}},
      {"strains", [&] { ktr::ELMDEF(1, 1, 1001, 1, 1, nrow, s); },
       {"***ERROR detected in subr. ELMDEF", "   element number  :      1", "   superelement ID :   1001",
        "   Message from GRES73, IDGR = RVSTRAIN :", "Pointer table is not established."}},
      {"coordinates", [] {
         std::array<float, 3> x{};
         ktr::NODCOR(1001, 40, x);
       },
       {"***ERROR detected in subr. NODCOR", "   internal node number :     40", "   superelement ID      :   1001",
        "   Message from GRES73, IDGR = GCOORD :", "Reference outside pointer table."}},
      {"node axes", [] {
         std::array<float, 12> v{};
         int n = 0;
         ktr::NODDIS(1001, 1, 1, 30, n, v);
       },
       {"***ERROR detected in subr. NODDIS", "   node number     :     30", "   Message from GRES73, IDGR = RVNODDIS :"}},
      {"superelement", [&] { ktr::ELMSTR(1, 1, 2001, 1, 1, nrow, s); },
       {"      Available superelements :", "         superelement not found :   2001"}},
  };
  for (const Case& k : cases) {
    auto c = ktr_test::capture_listing(k.call);
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << k.name << ktr_test::joined(c.lines);
    // The error stop closed the file: open it again for the next case.
    reset_fe();
    ASSERT_EQ(run_lines({"RFILE FNM=strip"}).status, -1);
  }
}

// A superelement turned by 90 degrees about z and moved by (10, 0, 0): R = (0 -1 0; 1 0 0;
// 0 0 1) by rows, so a point p of the file is R^T (p - t) and a vector v is R^T v.
class TurnedReaders : public FeTest {
 protected:
  void SetUp() override {
    FeTest::SetUp();
    std::vector<SupModel> s(1);
    s[0].cases = real_cases(1);
    s[0].cases.push_back({1, 2, 2, 1, 0, {}});
    s[0].suptran = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    write_model("turned.KLN", s);
    auto c = run_lines({"RFILE FNM=turned"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
};

TEST_F(TurnedReaders, PointsAndVectorsInTheGlobalAxes) {
  std::array<float, 3> x{};
  // Node 1 (0, 0, 0): p - t = (-10, 0, 0) gives (0, 10, 0); node 14 (2, 1, 0) gives (1, 8, 0).
  ktr::NODCOR(1001, 1, x);
  EXPECT_EQ(x, (std::array<float, 3>{0, 10, 0}));
  ktr::NODCOR(1001, 14, x);
  EXPECT_EQ(x, (std::array<float, 3>{1, 8, 0}));
  // Stress point 1 of element 1 at (0.5, 0.25, 0): (0.25, 9.5, 0).
  int nsp = 0, nax = 0;
  std::vector<float> xyz, axes;
  ktr::ELMSTT(1001, 1, 1, nsp, nax, xyz, axes);
  EXPECT_EQ(xyz, (std::vector<float>{0.25f, 9.5f, 0}));
  // Displacements (ux, uy, uz) become (uy, -ux, uz), rotations alike; the complex case's
  // imaginary parts too.
  int ndof = 0;
  std::array<float, 12> v{};
  ktr::NODDIS(1001, 1, 2, 5, ndof, v);
  const auto d = [](int c, bool im) { return SupModel::disp(2, 5, c, im); };
  EXPECT_EQ(ndof, 6);
  EXPECT_EQ(v, (std::array<float, 12>{d(1, false), -d(0, false), d(2, false), d(4, false), -d(3, false), d(5, false),
                                      d(1, true), -d(0, true), d(2, true), d(4, true), -d(3, true), d(5, true)}));
  std::array<float, 6> t{};
  ktr::NODTRA(1001, 1, 2, 5, t);
  EXPECT_EQ(t, (std::array<float, 6>{d(1, false), -d(0, false), d(2, false), d(1, true), -d(0, true), d(2, true)}));
}

TEST_F(FeTest, TheSpecialPointOfTheTurnedSuperelement) {
  // GCOORD (10, 5, 0) of a superelement turned about z and moved by (10, 0, 0) is (5, 0, 0).
  KlnWriter w("p.KLN");
  w.result_groups();
  w.hierarchy({{1, 1, 0}});
  w.store(1);
  w.put("IDENT", {0, 1, 1, 0, 0});
  w.dates();
  for (int n = 1; n <= 8; ++n) w.put("GNODE", {0, static_cast<float>(n), static_cast<float>(n), 6, 0});
  w.put("GCOORD", {0, 1, 10, 5, 0});
  w.put("GELMNT1", {0, 1, 1, 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  w.put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
  w.put("RSUPTRAN", {0, 1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
  w.store(1);
  w.close();
  ASSERT_EQ(run_lines({"RFILE FNM=p"}).status, -1);
  std::array<float, 3> x{};
  ktr::NODCOR(1001, 1, x);
  EXPECT_EQ(x, (std::array<float, 3>{5, 0, 0}));
}

TEST_F(FeTest, NodeAxesTurnTheDisplacementsFirst) {
  std::vector<SupModel> s(1);
  s[0].cases = real_cases(1);
  s[0].displacements = false;
  KlnWriter w("ax.KLN");
  w.result_groups();
  w.hierarchy({{1, 1, 0}});
  w.store(1);
  w.result_groups();
  write_superelement(w, s[0]);
  // Node 1 in its own axes (BNTRCOS 5: rows (0 1 0), (-1 0 0), (0 0 1)); node 2 flagged but
  // without an axes record; node 3 with three components only (NFIELD 8).
  w.put("RVNODDIS", {0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0});
  w.put("RVNODDIS", {0, 1, 2, 0, 1, 1, 2, 3, 4, 5, 6});
  w.put("RVNODDIS", {0, 1, 3, 0, 0, 7, 8, 9});
  w.put("BNDOF", {0, 1, 5});
  w.put("BNDOF", {0, 2, 0});
  w.put("BNTRCOS", {0, 5, 0, 1, 0, -1, 0, 0, 0, 0, 1});
  w.store(1);
  w.close();
  ASSERT_EQ(run_lines({"RFILE FNM=ax"}).status, -1);
  int ndof = 0;
  std::array<float, 12> v{};
  ktr::NODDIS(1001, 1, 1, 1, ndof, v);
  EXPECT_EQ(ndof, 6);
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 3), (std::vector<float>{0, -1, 0}));
  ktr::NODDIS(1001, 1, 1, 2, ndof, v);
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  ktr::NODDIS(1001, 1, 1, 3, ndof, v);
  EXPECT_EQ(ndof, 3);
  EXPECT_EQ(v, (std::array<float, 12>{7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Node axes asked for by a card of the file and missing from it: the stop names that card.
TEST_F(FeTest, MissingNodeAxesNameTheCardThatAsksForThem) {
  struct Case {
    const char* name;
    int node;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no BNDOF", 1,
       {"***ERROR detected in subr. NODDIS", "   Message from GRES73, IDGR = BNDOF :",
        "   card RVNODDIS of node 101 gives its values in the node's own axes; the file has no card BNDOF of "
        "that node"}},
      {"no BNTRCOS", 2,
       {"***ERROR detected in subr. NODDIS", "   Message from GRES73, IDGR = BNTRCOS :",
        "   card BNDOF of node 102 names the axes 9; the file has no card BNTRCOS 9 with nine direction cosines"}},
      {"short BNTRCOS", 3,
       {"   the record holds fewer than nine direction cosines",
        "   card BNDOF of node 103 names the axes 5; the file has no card BNTRCOS 5 with nine direction cosines"}},
  };
  for (const Case& k : cases) {
    reset_fe();
    std::vector<SupModel> s(1);
    s[0].cases = real_cases(1);
    s[0].displacements = false;
    KlnWriter w("axm.KLN");
    w.result_groups();
    w.hierarchy({{1, 1, 0}});
    w.store(1);
    w.result_groups();
    write_superelement(w, s[0]);
    // Internal nodes 1 to 3 (the file's nodes 101 to 103) flagged (word 5): node 1 without
    // BNDOF, node 2 naming axes 9 that are not there, node 3 naming axes 5 with six cosines only.
    for (float n : {1.0f, 2.0f, 3.0f}) w.put("RVNODDIS", {0, 1, n, 0, 1, 1, 2, 3, 4, 5, 6});
    w.put("BNDOF", {0, 2, 9});
    w.put("BNDOF", {0, 3, 5});
    w.put("BNTRCOS", {0, 5, 0, 1, 0, -1, 0, 0});
    w.store(1);
    w.close();
    ASSERT_EQ(run_lines({"RFILE FNM=axm"}).status, -1) << k.name;
    auto c = ktr_test::capture_listing([&] {
      int ndof = 0;
      std::array<float, 12> v{};
      ktr::NODDIS(1001, 1, 1, k.node, ndof, v);
    });
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << k.name << ktr_test::joined(c.lines);
  }
}

TEST_F(FeTest, ComponentCodesPlaceTheValuesAndTheRecordLengthIsChecked) {
  // Codes 4, 1, 2 and 7: component 1 of the record goes to position 4, code 7 is skipped.
  std::vector<SupModel> s(1);
  s[0].cases = real_cases(1);
  s[0].codes = {4, 1, 2, 7};
  write_model("c.KLN", s);
  ASSERT_EQ(run_lines({"RFILE FNM=c"}).status, -1);
  int nrow = 0;
  const std::array<float, 12> v = stresses(1, 1, 1001, 2, 3, nrow);
  const auto f = [](int j) { return SupModel::stress(1, 2, 3, j, false); };
  EXPECT_EQ(v, (std::array<float, 12>{f(2), f(3), 0, f(1), 0, 0, 0, 0, 0, 0, 0, 0}));
  // A value record one word longer than its points and components: the NFIELD stop.
  reset_fe();
  s[0].stresses = false;
  KlnWriter w("n.KLN");
  w.result_groups();
  w.hierarchy({{1, 1, 0}});
  w.store(1);
  w.result_groups();
  write_superelement(w, s[0]);
  std::vector<float> r(5 + 4 * 4 + 1, 1.0f);
  r[1] = 1, r[2] = 1, r[4] = 1;
  w.put("RVSTRESS", r);
  w.store(1);
  w.close();
  ASSERT_EQ(run_lines({"RFILE FNM=n"}).status, -1);
  auto c = ktr_test::capture_listing([&] { stresses(1, 1, 1001, 1, 1, nrow); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR detected in subr. ELMSTR", "    element number  :            1",
                                           "    superelement ID :         1001",
                                           "    NFIELD check failed, NFIELD =           22",
                                           "    please contact program responsible"}))
      << ktr_test::joined(c.lines);
}

TEST_F(FeTest, StrainsAreFoundByTheAnalysisLoadCase) {
  std::vector<SupModel> s(1);
  s[0].cases = {{1, 1, 7, 0, 0, {}}};   // IRES 1 is ALC 7
  KlnWriter w("d.KLN");
  w.result_groups();
  w.hierarchy({{1, 1, 0}});
  w.store(1);
  w.result_groups();
  write_superelement(w, s[0]);
  w.put("RDSTRAIN", {0, 3, 2, 2, 1});
  std::vector<float> r = {0, 1, 1, 0, 3};
  for (int p = 1; p <= 4; ++p) r.insert(r.end(), {static_cast<float>(p), static_cast<float>(10 * p)});
  w.put("RVSTRAIN", r);
  w.store(1);
  w.close();
  ASSERT_EQ(run_lines({"RFILE FNM=d"}).status, -1);
  int nrow = 0;
  std::array<float, 12> v{};
  ktr::ELMDEF(1, -7, 1001, 1, 3, nrow, v);
  EXPECT_EQ(nrow, 1);
  EXPECT_EQ(v[1], 3.0f);
  EXPECT_EQ(v[0], 30.0f);
  // ELMSTR looks for IAlc 7, which the file does not have.
  auto c = ktr_test::capture_listing([&] { ktr::ELMSTR(1, 7, 1001, 1, 3, nrow, v); });
  EXPECT_EQ(c.status, 1);
}

// Two superelements of 3 and 5 cases, the first three of one run in both; the second has
// solids only and a set, the first its own sets of shells.
class TwoSuperelements : public FeTest {
 protected:
  void SetUp() override {
    FeTest::SetUp();
    std::vector<SupModel> s(2);
    s[0].ref = 2, s[0].type = 4, s[0].cases = real_cases(3);
    s[0].elements = 3;
    s[0].types = {28, 24, 26};
    s[0].sets = {{"SHELLS AND A NAME LONGER THAN THIRTY CHARACTERS", {1, 2, 3}}, {"EMPTY", {}}};
    s[1].ref = 3, s[1].type = 5, s[1].cases = real_cases(5);
    s[1].elements = 2;
    s[1].types = {20, 20};
    s[1].displacements = false;
    s[1].stresses = false;
    write_model("two.KLN", s);
    auto c = run_lines({"RFILE FNM=two TYP=SHE"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
};

TEST_F(TwoSuperelements, ResultCasesOnceEachInTheOrderMet) {
  std::vector<ktr::RescasEntry> list;
  ktr::RESCAS_KLN(list);
  ASSERT_EQ(list.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(list[static_cast<std::size_t>(k)].alc, k + 1);
  EXPECT_EQ(fe_model().current_id(), 5001);
}

TEST_F(TwoSuperelements, SetsOfASuperelementThatIsNotTheCurrentOne) {
  // The second superelement is current; the sets of the first are read with its own
  // elements: FQUS (5), SCQS (7) and SCTS (8) are members.
  ktr_test::capture_listing([] { ktr::SUPELM_SEL(5001); });
  ASSERT_EQ(fe_model().current_id(), 5001);
  auto c = ktr_test::capture_listing([] { ktr::GET_ELSETS(4001); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const ktr::ElsetTable& t = ktr::ABA_ELSET();
  ASSERT_EQ(t.sets, 2);
  EXPECT_EQ(t.count(1), 3);
  EXPECT_EQ(t.count(2), 0);
  EXPECT_EQ(t.at(1, 2), 0);
  EXPECT_EQ(t.names[0].raw(), "SHELLS AND A NAME LONGER THAN ");
  EXPECT_EQ(fe_model().current_id(), 4001);
  // Without sets the whole superelement is the one set, and column 8 its size.
  ktr::GET_ELSETS(5001);
  EXPECT_EQ(t.sets, 1);
  EXPECT_EQ(t.count(1), 2);
  EXPECT_EQ(t.at(2, 1), 2);
  EXPECT_EQ(fe_model().supel.at(2, 8), 2);
  EXPECT_TRUE(t.names.empty());
}

TEST_F(FeTest, SolidMembersAreLeftOutOfTheSets) {
  std::vector<SupModel> s(1);
  s[0].cases = real_cases(1);
  s[0].types = {28, 20, 24};
  s[0].sets = {{"MIXED", {1, 2, 3}}};
  write_model("m.KLN", s);
  ASSERT_EQ(run_lines({"RFILE FNM=m TYP=SHE"}).status, -1);
  ktr::GET_ELSETS(1001);
  const ktr::ElsetTable& t = ktr::ABA_ELSET();
  ASSERT_EQ(t.count(1), 2);
  EXPECT_EQ(t.at(1, 1), 1);
  EXPECT_EQ(t.at(2, 1), 3);
}

TEST_F(TwoSuperelements, ReadersSelectOnlyOnAChange) {
  int nrow = 0;
  const std::array<float, 12> a = stresses(1, 2, 4001, 2, 4, nrow);
  const std::uint64_t gen = fe_model().generation;
  stresses(1, 3, 4001, 1, 1, nrow);
  EXPECT_EQ(fe_model().generation, gen);   // same superelement: no new selection
  std::array<float, 3> x{};
  ktr::NODCOR(5001, 1, x);
  EXPECT_NE(fe_model().generation, gen);
  // Back on the first superelement the kept record is not taken for the other one's.
  EXPECT_EQ(stresses(1, 2, 4001, 2, 4, nrow), a);
  EXPECT_EQ(a[0], SupModel::stress(2, 2, 4, 1, false));
}

// NODCOR keeps the coordinates it has read: a node asked for again is the one of the
// superelement and the file asked for, whatever was read in between. Two superelements of one
// file (node 7 is (6, 0, 0) in the first, of 3 elements, and (2, 0.5, 0) in the second, of 2),
// then the same superelement in a plain and in a turned file (node 14 (2, 1, 0), turned
// (1, 8, 0)).
TEST_F(FeTest, NodeCoordinatesAskedForAgainAreThoseOfTheSuperelementAndFileAsked) {
  std::vector<SupModel> two(2);
  two[0].ref = 2, two[0].type = 4, two[0].cases = real_cases(1);
  two[1].ref = 3, two[1].type = 5, two[1].cases = real_cases(1), two[1].elements = 2;
  write_model("two.KLN", two);
  std::vector<SupModel> plain(1), turned(1);
  plain[0].cases = turned[0].cases = real_cases(1);
  turned[0].suptran = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  write_model("plain.KLN", plain);
  write_model("turned.KLN", turned);
  using P = std::array<float, 3>;
  struct Ask {
    const char* file;   // attached before the look-up when given
    int isup, node;
    P want;
  };
  const std::vector<Ask> asks = {
      {"two", 4001, 7, {6, 0, 0}}, {nullptr, 5001, 7, {2, 0.5f, 0}}, {nullptr, 4001, 7, {6, 0, 0}},
      {nullptr, 5001, 7, {2, 0.5f, 0}}, {"plain", 1001, 14, {2, 1, 0}}, {"turned", 1001, 14, {1, 8, 0}},
      {nullptr, 1001, 14, {1, 8, 0}}, {"plain", 1001, 14, {2, 1, 0}},
  };
  for (std::size_t k = 0; k < asks.size(); ++k) {
    const Ask& a = asks[k];
    if (a.file != nullptr) {
      reset_fe();
      ASSERT_EQ(run_lines({std::string("RFILE FNM=") + a.file}).status, -1) << a.file;
    }
    P x{};
    ktr::NODCOR(a.isup, a.node, x);
    EXPECT_EQ(x, a.want) << "look-up " << k + 1;
  }
}

TEST_F(FeTest, ItopLineRewrittenInPlace) {
  dir_.write("t.FEM", "IDENT     1\nITOP    5.    rest of the line\nGNODE  1 2 3\nZ\nITOP    7.\nlast\n");
  ktr::ITOP_SET("t.FEM", 12);
  // The ITOP line keeps its length, what follows it stays, and the line after "Z" is not read.
  EXPECT_EQ(dir_.read("t.FEM"), "IDENT     1\nITOP   12.    rest of the line\nGNODE  1 2 3\nZ\nITOP    7.\nlast\n");
  // The same number again changes nothing; a short ITOP line grows to take the field.
  ktr::ITOP_SET("t.FEM", 12);
  EXPECT_EQ(dir_.read("t.FEM"), "IDENT     1\nITOP   12.    rest of the line\nGNODE  1 2 3\nZ\nITOP    7.\nlast\n");
  dir_.write("s.FEM", "ITOP\nx\n");
  ktr::ITOP_SET("s.FEM", 3);
  EXPECT_EQ(dir_.read("s.FEM"), "ITOP    3.\nx\n");
  auto c = ktr_test::capture_listing([] { ktr::ITOP_SET("none.FEM", 1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, " ***ERROR found when trying to OPEN a file"));
}

}  // namespace
}  // namespace fe_test

namespace fe_test {
namespace {

TEST_F(FeTest, StressPointScanCodesAndAxisBlocks) {
  // The records by hand: scan code 10050 holds no entries, its one axis block starts at word
  // 10; scan code 10103 (1 x 1 x 3) holds a single-word entry 0 and two points, then four
  // axis blocks.
  KlnWriter v("sp2.KLN");
  v.result_groups();
  v.hierarchy({{1, 1, 0}});
  v.store(1);
  v.result_groups();
  v.put("IDENT", {0, 1, 1, 0, 0});
  v.dates();
  for (int n = 1; n <= 8; ++n) v.put("GNODE", {0, static_cast<float>(n), static_cast<float>(n), 6, 0});
  for (int e = 1; e <= 2; ++e)
    v.put("GELMNT1", {0, static_cast<float>(e), static_cast<float>(e), 28, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  v.put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
  v.put("RDPOINTS", {0, 1, 1, 0, 0, 0, 10050, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  std::vector<float> r = {0, 1, 2, 0, 0, 2, 10103, 4, 0, 0, 1, 1, 2, 3, 2, 4, 5, 6};
  for (int b = 1; b <= 4; ++b)
    for (int k = 1; k <= 9; ++k) r.push_back(static_cast<float>(10 * b + k));
  v.put("RDPOINTS", r);
  v.store(1);
  v.close();
  ASSERT_EQ(run_lines({"RFILE FNM=sp2"}).status, -1);
  int nsp = 0, nax = 0;
  std::vector<float> xyz = {-1}, axes;
  ktr::ELMSTT(1001, 1, 0, nsp, nax, xyz, axes);
  EXPECT_EQ(xyz, (std::vector<float>{-1}));
  EXPECT_EQ(axes, (std::vector<float>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
  ktr::ELMSTT(1001, 2, 0, nsp, nax, xyz, axes);
  EXPECT_EQ(nsp, 2);
  EXPECT_EQ(nax, 4);
  EXPECT_EQ(xyz, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(axes.size(), 36u);
  EXPECT_EQ(axes[27], 41.0f);
  ktr::ELMSTT(1001, 2, 3, nsp, nax, xyz, axes);
  EXPECT_EQ(axes, (std::vector<float>{31, 32, 33, 34, 35, 36, 37, 38, 39}));
  EXPECT_EQ(xyz, (std::vector<float>{1, 2, 3, 4, 5, 6}));   // no point 3: left as it was
  ktr::ELMSTT(1001, 2, 2, nsp, nax, xyz, axes);
  EXPECT_EQ(xyz, (std::vector<float>{4, 5, 6}));
  // Point 5 asks for a block beyond the record.
  auto c = ktr_test::capture_listing([&] { ktr::ELMSTT(1001, 2, 5, nsp, nax, xyz, axes); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR detected in subr. ELMSTT", "   element number  :      2",
                                           "   the axis blocks reach past the end of the record"}))
      << ktr_test::joined(c.lines);
}

TEST_F(FeTest, TheFileOpenedAgainKeepsTheTables) {
  strip();
  ASSERT_EQ(run_lines({"RFILE FNM=strip"}).status, -1);
  const std::vector<int> sup(fe_model().supel.row(1), fe_model().supel.row(1) + 8);
  const int files = ktr::file_table_count();
  auto c = ktr_test::capture_listing([] { ktr::RFILE_ROP(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(c.lines.empty());
  EXPECT_EQ(std::vector<int>(fe_model().supel.row(1), fe_model().supel.row(1) + 8), sup);
  EXPECT_EQ(ktr::file_table_count(), files);
  // The top level is selected: the next reader selects its superelement again.
  int nrow = 0;
  std::array<float, 12> s{};
  c = ktr_test::capture_listing([&] { ktr::ELMSTR(1, 1, 1001, 1, 1, nrow, s); });
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(s[0], 3025.0f);
  // A file that is gone when it is opened again.
  ktr::RFILE_CLO();
  std::filesystem::remove(dir_.path() + "/strip.KLN");
  c = ktr_test::capture_listing([] { ktr::RFILE_ROP(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***DREVEL STATUS=ERROR when calling OPEN73 from RFILE_ROP",
                                           " ***ERROR the KLN result file cannot be read : " + dir_.path() + "/strip.KLN",
                                           "    No such file or directory"}))
      << ktr_test::joined(c.lines);
}

TEST_F(FeTest, CountsTheFileCannotHoldStopBeforeTheySizeATable) {
  strip();
  ASSERT_EQ(run_lines({"RFILE FNM=strip"}).status, -1);
  ktr::kln_state().file_words = 30;
  auto c = ktr_test::capture_listing([] { ktr::kln::check_count("number of GNODE records", 18, 1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found on reading KLN file.",
                                           "    number of GNODE records : 18 does not fit a file of 30 words",
                                           " Superel. ref. No. :     1"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr_test::capture_listing([] { ktr::kln::check_count("number of GNODE records", 15, 1); }).status, -1);
}

}  // namespace
}  // namespace fe_test

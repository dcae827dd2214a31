// A design run of the slab strip of examples/design.* writing a plot file, read back through
// the writer's C interface: nodes, elements in QLM node order, section points with their
// element identifiers, the geometry, the F- and H-section numbers and the result states.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../feresults/fe_fixture.h"
#include "writer/api/qlma_c.h"

namespace {

constexpr int kNodes = 0, kDesignPlotElements = 6, kGeometry = 7, kDesignPlotResults = 8, kDesignPlotScalar = 9, kDesignPlotVector = 10, kDesignPlotStates = 30;

std::string design_input(const std::string& vqfil) {
  std::string in = fe_test::read_source("examples/design.INP");
  const std::size_t at = in.find("EXECD DM=A");
  EXPECT_NE(at, std::string::npos);
  return in.substr(0, at) + vqfil + in.substr(at);
}

std::vector<float> results(int file, int id) {
  const int b = QLMAFile_GetBlockByID(file, kDesignPlotResults, id);
  EXPECT_GE(b, 0) << id;
  std::vector<float> v(static_cast<std::size_t>(std::max(0, QLMAResultBlock_GetNumResults(b))));
  if (!v.empty()) QLMAResultBlock_GetResults(b, v.data());
  EXPECT_EQ(QLMAResultBlock_GetMapToBlockID(b), 2) << id;   // the section points of part 1
  return v;
}

std::string scalar_name(int file, int id) {
  const int b = QLMAFile_GetBlockByID(file, kDesignPlotScalar, id);
  if (b < 0) return "";
  char name[64] = {};
  QLMAScalarBlock_GetName(b, name, sizeof name);
  return name;
}

// The whole file as the viewer would read it; `ascii` tells the file form.
void check_file(const std::string& name) {
  const int f = QLMAFile_OpenQLMFile(name.c_str());
  ASSERT_GE(f, 0) << name;
  // Nodes of the three 8-node shells of 2 m x 1 m in a row: 4 x 2 corners, 3 x 2 + 4 mid-sides.
  const int nb = QLMAFile_GetBlockByID(f, kNodes, 1);
  ASSERT_GE(nb, 0);
  const int nn = QLMANodeBlock_GetNumNodes(nb);
  ASSERT_EQ(nn, 18);
  std::vector<float> xyz(static_cast<std::size_t>(3 * nn));
  std::vector<int> ids(static_cast<std::size_t>(nn));
  QLMANodeBlock_GetNodes(nb, xyz.data());
  QLMANodeBlock_GetNodeIDs(nb, ids.data());
  auto at = [&](int id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    EXPECT_NE(it, ids.end()) << id;
    const std::size_t k = static_cast<std::size_t>(it - ids.begin());
    return std::array<float, 3>{xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]};
  };
  // Elements: one group of three QLM 8-node quadrilaterals, corners first.
  const int eb = QLMAFile_GetBlockByID(f, kDesignPlotElements, 1);
  ASSERT_GE(eb, 0);
  EXPECT_EQ(QLMAElementBlock_GetNodeBlockID(eb), 1);
  ASSERT_EQ(QLMAElementBlock_GetNumElementGroups(eb), 1);
  int type = 0, ne = 0, nen = 0;
  QLMAElementBlock_GetElementGroupInfo(eb, 0, &type, &ne, &nen);
  EXPECT_EQ(type, 6);
  ASSERT_EQ(ne, 3);
  ASSERT_EQ(nen, 24);   // the nodes of the group
  std::vector<int> en(24), eid(3);
  QLMAElementBlock_GetElementGroup(eb, 0, en.data(), eid.data());
  for (int e = 0; e < 3; ++e) {
    for (int k = 0; k < 8; ++k) {
      const auto p = at(en[static_cast<std::size_t>(8 * e + k)]);
      const bool corner = std::fabs(p[0] / 2.0f - std::round(p[0] / 2.0f)) < 1e-4f &&
                          (std::fabs(p[1]) < 1e-4f || std::fabs(p[1] - 1.0f) < 1e-4f);
      EXPECT_EQ(corner, k < 4) << "element " << eid[static_cast<std::size_t>(e)] << " slot " << k + 1;
    }
  }
  // Section points: one per element and design section, 12 sections of one element each.
  const int pb = QLMAFile_GetBlockByID(f, kNodes, 2);
  ASSERT_GE(pb, 0);
  ASSERT_EQ(QLMANodeBlock_GetNumNodes(pb), 12);
  std::vector<int> pids(12);
  QLMANodeBlock_GetNodeIDs(pb, pids.data());
  std::vector<int> sorted = pids;
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < 12; ++k) EXPECT_EQ(sorted[static_cast<std::size_t>(k)], k + 1);
  const std::vector<float> elem = results(f, 100);
  ASSERT_EQ(elem.size(), 12u);
  for (float v : elem) EXPECT_NE(std::find(eid.begin(), eid.end(), static_cast<int>(v)), eid.end()) << v;
  EXPECT_EQ(scalar_name(f, 100), "ElementID");
  // The geometry draws element block 1.
  const int g = QLMAFile_GetBlockByType(f, kGeometry, 0);
  ASSERT_GE(g, 0);
  EXPECT_EQ(QLMAGeometryBlock_GetNumElementBlocks(g, 0), 1);
  // F- and H-section numbers: all twelve pairs of FS=1-6, HS=1-2 once each.
  const std::vector<float> fs = results(f, 101), hs = results(f, 102);
  ASSERT_EQ(fs.size(), 12u);
  ASSERT_EQ(hs.size(), 12u);
  std::set<std::pair<int, int>> pairs;
  for (std::size_t k = 0; k < 12; ++k) pairs.insert({static_cast<int>(fs[k]), static_cast<int>(hs[k])});
  EXPECT_EQ(pairs.size(), 12u);
  EXPECT_EQ(pairs.begin()->first, 1);
  EXPECT_EQ(pairs.rbegin()->first, 6);
  EXPECT_EQ(scalar_name(f, 101), "FS");
  EXPECT_EQ(scalar_name(f, 102), "HS");
  // Local axes after the model blocks: result and vector blocks 103, 104, 105. The strip runs
  // along x (XF=1,0,0) and across y, so axis 1 is x, axis 2 y and the normal z.
  for (int a = 0; a < 3; ++a) {
    const int b = QLMAFile_GetBlockByID(f, kDesignPlotResults, 103 + a);
    ASSERT_GE(b, 0);
    EXPECT_EQ(QLMAResultBlock_GetDimension(b), 3);
    ASSERT_EQ(QLMAResultBlock_GetNumResults(b), 12);
    std::vector<float> v(36);
    QLMAResultBlock_GetResults(b, v.data());
    for (int k = 0; k < 12; ++k)
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[static_cast<std::size_t>(3 * k + i)], i == a ? 1.0f : 0.0f, 1e-5f) << "AX" << a + 1;
    const int vb = QLMAFile_GetBlockByID(f, kDesignPlotVector, 103 + a);
    ASSERT_GE(vb, 0);
    char vname[16] = {};
    QLMAVectorBlock_GetName(vb, vname, sizeof vname);
    EXPECT_EQ(std::string(vname), "AX" + std::to_string(a + 1));
  }
  // Rebar cover (RELOC given, no code): result and scalar blocks 106 (face 1) and 107 (face
  // 2), C2=0.04 m on both faces, in mm.
  for (int face = 0; face < 2; ++face) {
    const std::vector<float> cov = results(f, 106 + face);
    ASSERT_EQ(cov.size(), 12u);
    for (float c : cov) EXPECT_NEAR(c, 40.0f, 1e-3f) << "face " << face + 1;
  }
  EXPECT_EQ(scalar_name(f, 106), "Rebar cover F1");
  EXPECT_EQ(scalar_name(f, 107), "Rebar cover F2");
  // Thickness codes (block 108): 0.30 m along the first two elements (F-sections 1 to 4), a
  // taper to 0.25 m in the third; the levels ascend, so 0.30 m has the highest code and the
  // thinner sections lower ones.
  const std::vector<float> th = results(f, 108);
  ASSERT_EQ(th.size(), 12u);
  const float top = *std::max_element(th.begin(), th.end());
  EXPECT_GE(top, 2.0f);
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_GE(th[k], 1.0f);
    EXPECT_EQ(th[k] == top, fs[k] <= 4.0f) << "FS " << fs[k] << " code " << th[k];
  }
  EXPECT_EQ(scalar_name(f, 108), "THICKNESS");
  EXPECT_EQ(scalar_name(f, 112), "T22");
  // One design case: the states 1 and 3.
  const int st = QLMAFile_GetBlockByType(f, kDesignPlotStates, 0);
  ASSERT_GE(st, 0);
  ASSERT_EQ(QLMAStateInfoBlock_GetNumStateInfos(st), 2);
  int step = 0, rtype = 0;
  float ref = 0.0f;
  char sname[96] = {};
  QLMAStateInfoBlock_GetStateInfo(st, 0, &step, sname, sizeof sname, &ref, &rtype);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(std::string(sname), "Properties");
  QLMAStateInfoBlock_GetStateInfo(st, 1, &step, sname, sizeof sname, &ref, &rtype);
  EXPECT_EQ(step, 3);
  QLMAFile_CloseFile(f);
  QLMAFile_Delete(f);
}

TEST(DesignPlot, SlabStripFileReadBack) {
  fe_test::reset_fe();
  ktr_test::WorkDir wd;
  wd.write("design.KLF", fe_test::read_source("examples/design.KLF"));
  ASSERT_EQ(fe_test::convert_klf("design"), 0);
  wd.write("run.INP", design_input("VQFIL FN=slab PA=strip\nVQFIL FN=twin PA=strip BI=0\n"));
  const ktr_test::RunOutput r = ktr_test::run_program({"run.INP"});
  ASSERT_EQ(r.status, 0) << r.console;
  ASSERT_TRUE(wd.exists("slab.qlm"));
  ASSERT_TRUE(wd.exists("twin.qlm"));
  check_file("slab.qlm");
  check_file("twin.qlm");   // the ASCII twin reads the same
}

}  // namespace

// The plot data store and the REM and FOU parts in design runs of the slab strip of
// examples/design.* (three 8-node shells 11, 12, 13 along x, two F-sections per element),
// read back through the writer's C interface: the same file whatever the store holds, the
// design-section records read once per plot file with the store on, the remaining elements
// after a part of the first element, the foundation faces of the in-house solver's tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../feresults/fe_fixture.h"
#include "program/plotdata/plot_store.h"
#include "program/solver/foundation.h"
#include "program/femodel/solver_model.h"
#include "writer/api/qlma_c.h"

namespace {

constexpr int kPlotStorePartsNodes = 0, kElements = 6, kPlotStorePartsGeometry = 7, kPlotStorePartsResults = 8, kPlotStorePartsDisp = 31;

std::string input_with(const std::string& vqfil, const std::string& extra = "") {
  std::string in = fe_test::read_source("examples/design.INP");
  const std::size_t at = in.find("DECFI NF=design");
  EXPECT_NE(at, std::string::npos);
  return in.substr(0, at) + extra + vqfil + in.substr(at);
}

struct PlotRun {
  ktr_test::WorkDir wd;
  ktr_test::RunOutput out;
  explicit PlotRun(const std::string& vqfil, const std::string& extra = "") {
    fe_test::reset_fe();
    wd.write("design.KLF", fe_test::read_source("examples/design.KLF"));
    EXPECT_EQ(fe_test::convert_klf("design"), 0);
    wd.write("run.INP", input_with(vqfil, extra));
    out = ktr_test::run_program({"run.INP"});
  }
  static std::string text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    if (in) s << in.rdbuf();
    return s.str();
  }
  std::string listing() const { return text("run.out"); }
  // An ASCII plot file without its export date.
  static std::string plot_text(const std::string& name) {
    std::string t = text(name);
    const std::size_t at = t.find("EXPORT_DATE:");
    if (at != std::string::npos) t.erase(at, t.find('\n', at) - at);
    return t;
  }
};

struct Qlm {
  int f = -1;
  explicit Qlm(const std::string& name) : f(QLMAFile_OpenQLMFile(name.c_str())) {}
  ~Qlm() {
    if (f >= 0) {
      QLMAFile_CloseFile(f);
      QLMAFile_Delete(f);
    }
  }
  std::vector<float> results(int id) const {
    const int b = QLMAFile_GetBlockByID(f, kPlotStorePartsResults, id);
    EXPECT_GE(b, 0) << id;
    if (b < 0) return {};
    std::vector<float> v(static_cast<std::size_t>(std::max(0, QLMAResultBlock_GetNumResults(b) * QLMAResultBlock_GetDimension(b))));
    if (!v.empty()) QLMAResultBlock_GetResults(b, v.data());
    return v;
  }
  // Node block id: node id -> coordinates.
  std::map<int, std::array<float, 3>> nodes(int id) const {
    const int b = QLMAFile_GetBlockByID(f, kPlotStorePartsNodes, id);
    EXPECT_GE(b, 0) << id;
    std::map<int, std::array<float, 3>> m;
    if (b < 0) return m;
    const int n = QLMANodeBlock_GetNumNodes(b);
    std::vector<float> xyz(static_cast<std::size_t>(3 * n));
    std::vector<int> ids(static_cast<std::size_t>(n));
    QLMANodeBlock_GetNodes(b, xyz.data());
    QLMANodeBlock_GetNodeIDs(b, ids.data());
    for (std::size_t k = 0; k < ids.size(); ++k) m[ids[k]] = {xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]};
    return m;
  }
  // Element block id: (type, element ids, node ids of each element).
  struct Elems {
    int type = 0;
    std::vector<int> ids;
    std::vector<std::vector<int>> nodes;
  };
  Elems elements(int id) const {
    Elems e;
    const int b = QLMAFile_GetBlockByID(f, kElements, id);
    EXPECT_GE(b, 0) << id;
    if (b < 0 || QLMAElementBlock_GetNumElementGroups(b) != 1) return e;
    int ne = 0, nen = 0;
    QLMAElementBlock_GetElementGroupInfo(b, 0, &e.type, &ne, &nen);
    std::vector<int> n(static_cast<std::size_t>(nen));
    e.ids.resize(static_cast<std::size_t>(ne));
    QLMAElementBlock_GetElementGroup(b, 0, n.data(), e.ids.data());
    const std::size_t per = ne > 0 ? static_cast<std::size_t>(nen / ne) : 0;
    for (std::size_t k = 0; k < e.ids.size(); ++k) e.nodes.emplace_back(n.begin() + static_cast<std::ptrdiff_t>(k * per), n.begin() + static_cast<std::ptrdiff_t>((k + 1) * per));
    return e;
  }
  // Displacement result block of node block p for design case 1: node id -> vector.
  std::map<int, std::array<float, 3>> displacements(int p) const {
    std::map<int, std::array<float, 3>> m;
    const int nb = QLMAFile_GetNumBlocksByType(f, kPlotStorePartsResults);
    for (int i = 0; i < nb; ++i) {
      const int b = QLMAFile_GetBlockByType(f, kPlotStorePartsResults, i);
      if (QLMAResultBlock_HasMapToItemIDs(b) != 1 || QLMAResultBlock_GetMapToBlockID(b) != p) continue;
      const int n = QLMAResultBlock_GetNumResults(b);
      std::vector<float> v(static_cast<std::size_t>(3 * n));
      std::vector<int> items(static_cast<std::size_t>(n));
      QLMAResultBlock_GetResults(b, v.data());
      QLMAResultBlock_GetMapToItemIDs(b, items.data());
      for (std::size_t k = 0; k < items.size(); ++k) m[items[k]] = {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
      break;   // the first: design case 1
    }
    return m;
  }
};

bool has(const std::string& console, const std::string& line) { return console.find(line) != std::string::npos; }

struct Budget {
  std::int64_t old = ktr::plot_store_budget();
  explicit Budget(std::int64_t b) { ktr::plot_store_budget() = b; }
  ~Budget() { ktr::plot_store_budget() = old; }
};

TEST(PlotStore, TheFileIsTheSameWhateverTheStoreHolds) {
  const std::string vqfil = "VQFIL FN=twin PA=strip BI=0\n";
  // Everything in memory: each of the 12 listed sections read once.
  std::string held;
  std::int64_t dec_need = 0;
  {
    const std::int64_t before = ktr::plot_store_reads().dec;
    PlotRun r(vqfil);
    ASSERT_EQ(r.out.status, 0) << r.out.console;
    EXPECT_EQ(ktr::plot_store_reads().dec - before, 12);
    const std::string out = r.listing();
    EXPECT_TRUE(has(out, "DEC-file plot data stored in memory"));
    EXPECT_TRUE(has(out, "RLAY-file plot data stored in memory"));
    EXPECT_FALSE(has(out, "TLAY"));   // no tendon layers, no fatigue cases
    EXPECT_FALSE(has(out, "FAT-file"));
    held = PlotRun::plot_text("twin.qlm");
    dec_need = ktr::plot_store_need(12).dec;
  }
  ASSERT_GT(held.size(), 1000u);
  ASSERT_GT(dec_need, 0);
  // Tiny budgets: nothing, or the design-section data only (the layers then come from the
  // records, read again for each point).
  for (const std::int64_t budget : {std::int64_t{0}, dec_need}) {
    Budget b(budget);
    const std::int64_t before = ktr::plot_store_reads().dec;
    PlotRun r(vqfil);
    ASSERT_EQ(r.out.status, 0) << r.out.console;
    const std::string out = r.listing();
    EXPECT_EQ(has(out, "DEC-file plot data stored in memory"), budget > 0) << budget;
    EXPECT_EQ(has(out, "DEC-file plot data to be read from DEC-file"), budget == 0) << budget;
    EXPECT_TRUE(has(out, "RLAY plot data to be read from .DEC-file")) << budget;
    EXPECT_GT(ktr::plot_store_reads().dec - before, 3 * 12) << budget;
    EXPECT_TRUE(PlotRun::plot_text("twin.qlm") == held) << budget;
  }
}

TEST(PlotParts, RemainingElementsAfterAPartOfTheFirstElement) {
  // Part strip FS=1-2 holds element 11 (x 0 to 2); REM takes 12 and 13.
  PlotRun r("VQFIL FN=rem PA=strip FS=1-2 PI=DF,ND\nVQFIL FN=rem PA=REM\n");
  ASSERT_EQ(r.out.status, 0) << r.out.console;
  Qlm q("rem.qlm");
  ASSERT_GE(q.f, 0);
  const Qlm::Elems strip = q.elements(1), rem = q.elements(2);
  ASSERT_EQ(strip.ids, std::vector<int>{11});
  ASSERT_EQ(rem.ids, (std::vector<int>{12, 13}));
  EXPECT_EQ(rem.type, 6);
  char name[16] = {};
  QLMAElementBlock_GetPartName(QLMAFile_GetBlockByID(q.f, kElements, 2), name, sizeof name);
  EXPECT_EQ(std::string(name).substr(0, 3), "REM");
  // Nodes of the two elements: 8 + 8 - 3 shared; the three at x = 2 are element 11's too,
  // with the same ids and coordinates.
  const auto n1 = q.nodes(1), n2 = q.nodes(2);
  ASSERT_EQ(n2.size(), 13u);
  int shared = 0;
  for (const auto& [id, x] : n2) {
    EXPECT_GE(x[0], 2.0f - 1e-5f);
    EXPECT_LE(x[0], 6.0f + 1e-5f);
    if (n1.contains(id)) {
      ++shared;
      EXPECT_EQ(n1.at(id), x) << id;
    }
  }
  EXPECT_EQ(shared, 3);
  // Element corners first, as in the ordinary part.
  for (const auto& nodes : rem.nodes)
    for (std::size_t k = 0; k < 8; ++k) {
      const auto& x = n2.at(nodes[k]);
      const bool corner = std::fabs(x[0] / 2 - std::round(x[0] / 2)) < 1e-4f && std::fabs(x[1] - 0.5f) > 0.25f;
      EXPECT_EQ(corner, k < 4) << k;
    }
  // One section point per remaining element at its centre; identifiers after the part's
  // four points; ElementID, FS (position in the part) and HS 1.
  const auto p4 = q.nodes(4);
  ASSERT_EQ(p4.size(), 2u);
  ASSERT_TRUE(p4.contains(5) && p4.contains(6));
  EXPECT_NEAR(p4.at(5)[0], 3.0f, 1e-4f);
  EXPECT_NEAR(p4.at(5)[1], 0.5f, 1e-4f);
  EXPECT_NEAR(p4.at(6)[0], 5.0f, 1e-4f);
  EXPECT_EQ(q.results(101), (std::vector<float>{12, 13}));   // ElementID blocks 100, 101
  EXPECT_EQ(q.results(104), (std::vector<float>{1, 2}));     // FS of part 2 (102 + 2)
  EXPECT_EQ(q.results(105), (std::vector<float>{1, 1}));     // HS of part 2
  // The geometry draws the ordinary part only.
  EXPECT_EQ(QLMAGeometryBlock_GetNumElementBlocks(QLMAFile_GetBlockByType(q.f, kPlotStorePartsGeometry, 0), 0), 1);
  // DF: the remaining elements' points get 0.0 in the eight force blocks of the case.
  int df = 0;
  for (int id = 106; id < 400; ++id) {
    const int rb = QLMAFile_GetBlockByID(q.f, kPlotStorePartsResults, id);
    if (rb < 0 || QLMAResultBlock_GetMapToBlockID(rb) != 4 || QLMAResultBlock_HasMapToItemIDs(rb) == 1) continue;
    ++df;
    EXPECT_EQ(q.results(id), (std::vector<float>{0, 0})) << id;
  }
  EXPECT_EQ(df, 8);
  // ND: the remaining elements' nodes from the result file's vectors, the part's nodes from
  // the NOD-file; both give the shared nodes the same displacement.
  ASSERT_EQ(QLMAFile_GetNumBlocksByType(q.f, kPlotStorePartsDisp), 2);
  const auto u1 = q.displacements(1), u2 = q.displacements(2);
  ASSERT_EQ(u2.size(), 13u);
  bool moved = false;
  for (const auto& [id, u] : u2) {
    for (float c : u) moved = moved || std::fabs(c) > 0.0f;
    if (!u1.contains(id)) continue;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(u[k], u1.at(id)[k], 1e-5f + 1e-4f * std::fabs(u[k])) << id;
  }
  EXPECT_TRUE(moved);
}

// The square face of the foundation tables: corners (0,0), (1,0), (1,1), (0,1) at z = 0.
void square_face() {
  ktr::YqModel& m = ktr::YQ_MODEL();
  m.NODC = {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 1, 0.5, 0, 1, 1, 0, 0.5, 1, 0, 0, 1, 0, 0, 0.5, 0};
  ktr::FOUEL() = {ktr::FouelEntry{1, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8}, ktr::FouelEntry{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
}

TEST(PlotParts, FoundationFacesAfterTheStrip) {
  square_face();
  PlotRun r("VQFIL FN=fou PA=strip PI=DF\nVQFIL FN=fou PA=FOU\n");
  ktr::FOUEL().clear();
  ktr::YQ_MODEL() = {};
  ASSERT_EQ(r.out.status, 0) << r.out.console;
  Qlm q("fou.qlm");
  ASSERT_GE(q.f, 0);
  // The strip's nodes end at the model's largest node number; the face's eight nodes follow,
  // lifted to z = 0.1; the element (largest element number 13, plus 1) lists corners first.
  const auto n1 = q.nodes(1), n2 = q.nodes(2);
  ASSERT_EQ(n2.size(), 8u);
  const int N = n1.rbegin()->first;
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(n2.contains(N + i)) << i;
    EXPECT_NEAR(n2.at(N + i)[2], 0.1f, 1e-6f) << n2.at(N + i)[0] << " " << n2.at(N + i)[1];
  }
  EXPECT_EQ(n2.at(N + 5)[0], 1.0f);
  const Qlm::Elems e = q.elements(2);
  ASSERT_EQ(e.ids, std::vector<int>{14});
  EXPECT_EQ(e.type, 6);
  EXPECT_EQ(e.nodes[0], (std::vector<int>{N + 1, N + 3, N + 5, N + 7, N + 2, N + 4, N + 6, N + 8}));
  // Four section points at the Gauss points, identifiers after the strip's 12, FS 1 and HS
  // 1 to 4.
  const auto p4 = q.nodes(4);
  ASSERT_EQ(p4.size(), 4u);
  const float a = 0.5f - 0.5f / std::sqrt(3.0f), b = 0.5f + 0.5f / std::sqrt(3.0f);
  const std::array<std::array<float, 2>, 4> want = {{{a, a}, {b, a}, {b, b}, {a, b}}};
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(p4.contains(13 + k)) << k;
    EXPECT_NEAR(p4.at(13 + k)[0], want[static_cast<std::size_t>(k)][0], 1e-5f) << k;
    EXPECT_NEAR(p4.at(13 + k)[1], want[static_cast<std::size_t>(k)][1], 1e-5f) << k;
    EXPECT_NEAR(p4.at(13 + k)[2], 0.1f, 1e-6f) << k;
  }
  EXPECT_EQ(q.results(101), (std::vector<float>{14, 14, 14, 14}));
  EXPECT_EQ(q.results(104), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(q.results(105), (std::vector<float>{1, 2, 3, 4}));
  // DF: the foundation's points get 0.0 in the eight force blocks of the case, never a
  // short block.
  int df = 0;
  for (int id = 106; id < 400; ++id) {
    const int rb = QLMAFile_GetBlockByID(q.f, kPlotStorePartsResults, id);
    if (rb < 0 || QLMAResultBlock_GetMapToBlockID(rb) != 4) continue;
    ++df;
    const std::vector<float> v = q.results(id);
    ASSERT_EQ(v.size(), 4u) << id;
    for (float x : v) EXPECT_EQ(x, 0.0f) << id;
  }
  EXPECT_EQ(df, 8);
}

TEST(PlotParts, NothingToShowStopsTheRun) {
  {
    // Every element is the strip's.
    PlotRun r("VQFIL FN=rem PA=strip\nVQFIL FN=rem PA=REM\n");
    EXPECT_NE(r.out.status, 0);
    EXPECT_TRUE(has(r.listing(), "   VQFIL .... PA=REM is given but there are no remaining elements to plot")) << r.listing();
    EXPECT_TRUE(has(r.listing(), "   please remove PA=REM"));
  }
  {
    // No foundation faces.
    PlotRun r("VQFIL FN=fou PA=strip\nVQFIL FN=fou PA=FOU\n");
    EXPECT_NE(r.out.status, 0);
    EXPECT_TRUE(has(r.listing(), "   VQFIL .... PA=FOU is given but there are no FOUND elements to plot")) << r.listing();
    EXPECT_TRUE(has(r.listing(), "   please remove PA=FOU"));
  }
  {
    // The stopped runs' design files never came to their commit; a run after them in the
    // same process puts its own in place.
    PlotRun r("VQFIL FN=strip PA=strip\n");
    EXPECT_EQ(r.out.status, 0) << r.listing();
    EXPECT_FALSE(has(r.listing(), "could not be put in place")) << r.listing();
  }
}

}  // namespace

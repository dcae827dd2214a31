// SCQS_LOAD on a model of two 8-node shells side by side (a KLN file attached through RFILE,
// sections on real DEC- and OLC-files, the card files of the analysis): the node sums of the
// element loads as BNLOAD cards, the load kinds, the counts, the node-load file and its stops.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "program/feresults/rfile.h"
#include "platform/os.h"
#include "program/feresults/kln_file.h"
#include "program/materials/rmpec.h"
#include "tests/program/analysis/scqs_fixture.h"

namespace scqs_test {
namespace {

using ktr::Card;

// Element 1 on [0, 2] x [0, 1.5] (nodes 1-8), element 2 on [2, 4] x [0, 1.5] sharing nodes 3, 4
// and 5; node 14 lies in no element; element 3 is of another kind.
ShellModel two_shells() {
  ShellModel m;
  m.nodes = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0.75, 0}, {2, 1.5, 0}, {1, 1.5, 0}, {0, 1.5, 0}, {0, 0.75, 0},
             {3, 0, 0}, {4, 0, 0}, {4, 0.75, 0}, {4, 1.5, 0}, {3, 1.5, 0}, {9, 9, 0}};
  m.elems = {{1, 2, 3, 4, 5, 6, 7, 8}, {3, 9, 10, 11, 12, 13, 5, 4}};
  m.nl = {{7, 4, 1, 2, 3, 4}, {9, 1, 5, 0, 0, 0}, {5, 0, 0, 0, 0, 0}};
  m.thick.assign(24, 0.4f);
  return m;
}

class ScqsLoad : public ScqsFiles {
 protected:
  ShellModel model = two_shells();
  void SetUp() override {
    ScqsFiles::SetUp();
    // The one-section element's bars follow the EC2 law of the ordered code.
    ktr::set_D_COD(ktr::DCOD_EC2);
    ktr::rmpec_table().ini(0);
    ktr::RmpecRec ec = ktr::RmpecRec::defaults();
    ec.set_i(ktr::RmpecRec::ID, 1);
    ktr::rmpec_table().append(ec, 4);
    profile(1, {-10, -10});
  }
  void TearDown() override {
    ktr::RFILE_CLO();
    ktr::rmpec_table().ini(0);
    ScqsFiles::TearDown();
  }
  // Sections 1-4 of element 1 (points 1-4), section 5 of element 2; the KLN file, the tables
  // and the card files.
  void make(const std::function<void(int, Sec&)>& edit = {}) {
    std::vector<Sec> s(5);
    for (int j = 0; j < 5; ++j) {
      Sec& x = s[static_cast<std::size_t>(j)];
      x.t = 0.4f;
      x.point = j < 4 ? j + 1 : 1;
      x.rebar = {rebar(1, 1.0e-3f, 0.05f)};
      x.p1 = x.p2 = 100.0f;
      x.strains = {1.0e-3f, 1.0e-3f, 0, 0, 0, 0};
      if (edit) edit(j + 1, x);
    }
    build(s, {Case{1, 0, 1, 1}});
    write_kln("shells.KLN", model);
    ktr::Items items;
    int count = 0;
    ktr::LINE_SPLIT("RFILE FNM=shells", items, count);
    auto c = run([&] { ktr::RFILE_DMA(count, items, 164); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    ktr::AnalysisModel& am = ktr::analysis_model();
    am.N_NODES = static_cast<int>(model.nodes.size());
    am.N_ELEMS = static_cast<int>(model.nl.size());
    am.NL_THI = model.thick;
    ktr::NL_ELM().assign(ktr::NL_ELM_WORDS * model.nl.size(), 0);
    for (std::size_t e = 0; e < model.nl.size(); ++e)
      for (int w = 0; w < 6; ++w) ktr::nl_elm(w + 1, static_cast<int>(e) + 1) = model.nl[e][static_cast<std::size_t>(w)];
    auto f = run([] { ktr::card_files_create("test"); });
    ASSERT_EQ(f.status, -1) << ktr_test::joined(f.lines);
  }
  // The element records of element e (1 or 2).
  Element element(int e) const {
    Element el;
    for (int k = 0; k < 8; ++k) {
      const Vec3& x = model.nodes[static_cast<std::size_t>(model.elems[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(k)] - 1)];
      for (int c = 0; c < 3; ++c) el.coor[8 * c + k] = static_cast<float>(x[static_cast<std::size_t>(c)]);
      el.thck[k] = 0.4f;
    }
    return el;
  }
  // The node sums of the element routines called one by one: the reference of the driver.
  std::map<int, std::array<double, 6>> sums(int kind) {
    std::map<int, std::array<double, 6>> out;
    for (int e = 1; e <= 2; ++e) {
      const Element el = element(e);
      const int secs1[4] = {1, 2, 3, 4}, secs2[4] = {5, 0, 0, 0};
      double v[48];
      auto c = run([&] {
        if (kind == 1 && e == 1) ktr::SCQS_THL4(1, secs1, el.coor, el.thck, v);
        if (kind == 1 && e == 2) ktr::SCQS_THL1(1, secs2, el.coor, el.thck, v);
        if (kind == 2 && e == 1) ktr::SCQS_WPL4(1, secs1, el.coor, el.thck, v);
        if (kind == 2 && e == 2) ktr::SCQS_WPL1(1, secs2, el.coor, el.thck, v);
      });
      EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
      for (int k = 0; k < 8; ++k) {
        auto& r = out[model.elems[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(k)]];
        for (int c6 = 0; c6 < 6; ++c6) r[static_cast<std::size_t>(c6)] += v[6 * k + c6];
      }
    }
    return out;
  }
  ktr_test::Captured load(int kind, int lc) {
    return run([=] { ktr::SCQS_LOAD(1, kind, lc); });
  }
  static std::string card(int unit, int rec) {
    Card c;
    EXPECT_EQ(plat::unit_read_rec(unit, rec, c.c.data(), ktr::CARD_LEN), 0) << rec;
    return std::string(c.text());
  }
  static double field(const std::string& card, int k) {
    double v = 0.0;
    EXPECT_TRUE(ktr::read_e16_8(std::string_view(card).substr(8 + 16 * (k - 1), 16), v)) << card;
    return v;
  }
  // The cards of a card file as (node, six values), checking the form of each group.
  std::map<int, std::array<double, 6>> cards(int unit, int count, int lc) {
    std::map<int, std::array<double, 6>> out;
    EXPECT_EQ(count % 3, 0);
    int last = 0;
    for (int g = 0; g < count / 3; ++g) {
      const std::string c1 = card(unit, 3 * g + 1), c2 = card(unit, 3 * g + 2), c3 = card(unit, 3 * g + 3);
      EXPECT_EQ(c1.substr(0, 8), "BNLOAD  ");
      EXPECT_EQ(c2.substr(0, 8), std::string(8, ' '));
      EXPECT_EQ(c3.substr(0, 8), std::string(8, ' '));
      EXPECT_EQ(field(c1, 1), lc);
      EXPECT_EQ(c1.substr(8), "  0." + std::to_string(lc) + "0000000E+01  0.10000000E+01  0.00000000E+00  0.00000000E+00");
      EXPECT_EQ(field(c2, 2), 6.0);
      const int n = static_cast<int>(field(c2, 1));
      EXPECT_EQ(field(c2, 1), n);
      EXPECT_GT(n, last) << "nodes ascending";
      last = n;
      out[n] = {field(c2, 3), field(c2, 4), field(c3, 1), field(c3, 2), field(c3, 3), field(c3, 4)};
    }
    return out;
  }
  static void expect_same(const std::map<int, std::array<double, 6>>& got, const std::map<int, std::array<double, 6>>& want) {
    std::map<int, std::array<double, 6>> loaded;
    for (const auto& [n, v] : want)
      if (std::any_of(v.begin(), v.end(), [](double x) { return x != 0.0; })) loaded[n] = v;
    ASSERT_EQ(got.size(), loaded.size());
    for (const auto& [n, v] : loaded) {
      ASSERT_TRUE(got.count(n)) << "node " << n;
      for (std::size_t c = 0; c < 6; ++c)
        EXPECT_NEAR(got.at(n)[c], v[c], 1e-7 * std::max(1.0, std::fabs(v[c]))) << "node " << n << " value " << c + 1;
    }
  }
};

TEST_F(ScqsLoad, ThermalAndWaterPressureCards) {
  make();
  set_slices(0);
  auto c = load(1, 7);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Three cards for each node with a load; the count of TPLOA.NLI. The bars run along x: the
  // mid-side nodes 2 and 6 of element 1 and every node of element 2 but the mid-side node 11
  // come out with six zeros and get no cards (the centre point of a one-section element loads
  // its mid-side nodes alone), nor does node 14 of no element.
  EXPECT_EQ(ktr::N_TPLOA(), 21);
  EXPECT_EQ(ktr::N_WPLOA(), 0);
  const auto thermal = cards(57, ktr::N_TPLOA(), 7);
  expect_same(thermal, sums(1));
  // The water pressure right after: its own file, no thermal values in it; TPLOA.NLI as it was.
  set_slices(3);
  c = load(2, 8);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::N_TPLOA(), 21);
  EXPECT_EQ(ktr::N_WPLOA(), 33);
  expect_same(cards(58, ktr::N_WPLOA(), 8), sums(2));
  // The node-load file holds the last call's sums.
  double rec[6];
  ASSERT_EQ(plat::unit_read_rec(ktr::NODE_LOAD_UNIT, 14, rec, sizeof rec), 0);
  for (double v : rec) EXPECT_EQ(v, 0.0);
}

TEST_F(ScqsLoad, ASecondCallWithFewerLoadedNodesLowersTheCount) {
  make();
  set_slices(3);
  ASSERT_EQ(load(2, 8).status, -1);
  // Element 1's eight nodes and the mid-side nodes 9, 11 and 13 of element 2.
  EXPECT_EQ(ktr::N_WPLOA(), 33);
  // No pressure on element 2: its own nodes are no longer loaded.
  ktr::GET_DSEC(5, "TEST");
  ktr::dec_tables().dres[0][4] = ktr::dec_tables().dres[0][6] = 0;
  ktr::PUT_DSEC(5, "TEST");
  ASSERT_EQ(load(2, 8).status, -1);
  EXPECT_EQ(ktr::N_WPLOA(), 24);
  // No layered shell at all: no card, the file cleared.
  for (int e = 1; e <= 2; ++e) ktr::nl_elm(1, e) = 5;
  ASSERT_EQ(load(2, 8).status, -1);
  EXPECT_EQ(ktr::N_WPLOA(), 0);
  for (int n = 1; n <= 14; ++n) {
    double rec[6];
    ASSERT_EQ(plat::unit_read_rec(ktr::NODE_LOAD_UNIT, n, rec, sizeof rec), 0);
    for (double v : rec) EXPECT_EQ(v, 0.0);
  }
}

TEST_F(ScqsLoad, TheNodeLoadFileIsAScratchFileOfItsOwn) {
  // A user's file named SCRATCH in the work folder is left as it was.
  dir.write("SCRATCH", "the user's own data\n");
  make();
  EXPECT_EQ(dir.read("SCRATCH"), "the user's own data\n");
  const std::string path = plat::unit_path(ktr::NODE_LOAD_UNIT);
  EXPECT_NE(path, dir.path() + "/SCRATCH");
  EXPECT_EQ(path.rfind(plat::scratch_dir() + "/", 0), 0u) << path;
  EXPECT_FALSE(std::filesystem::exists(path)) << "unlinked while open";
  EXPECT_EQ(plat::unit_recl_words(ktr::NODE_LOAD_UNIT), ktr::NODE_LOAD_WORDS);
}

TEST_F(ScqsLoad, BadRequestsAndFailedTransfersStop) {
  make();
  set_slices(3);
  const std::string loc = "    location text:      subr. SCQS_LOAD";
  auto c = load(3, 8);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : load kind of the layered shell loads not 0, 1 or 2 :        3",
                                           "    subr. SCQS_LOAD"}))
      << ktr_test::joined(c.lines);
  // Kind 0 on an element with one section (an error stop closes the scratch units: the model
  // is made again after each).
  make();
  ktr::YQ_MODEL().MISO = {ktr::MisoRec{2.5e7f, 0.2f, 0, 0, 0}};
  c = load(0, 8);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR : load kind 0 needs four design sections on the element, element No.        2",
                                           "    subr. SCQS_LOAD"}))
      << ktr_test::joined(c.lines);
  // The card file gone: the pass ends, then the last failed card is reported.
  make();
  plat::unit_close(58);
  c = load(2, 8);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to WRITE a file record",
                                           "    file unit No.                  =     58",
                                           "    file record No.                =     33", loc}))
      << ktr_test::joined(c.lines);
  // No node-load file.
  make();
  plat::unit_close(ktr::NODE_LOAD_UNIT);
  c = load(1, 8);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to WRITE a file record",
                                           "    file unit No.                  =     59",
                                           "    file record No.                =     14", loc}))
      << ktr_test::joined(c.lines);
  // A node of the element outside the file (the model's node count too small).
  make();
  ktr::analysis_model().N_NODES = 12;
  plat::unit_close(ktr::NODE_LOAD_UNIT);
  auto f = run([] {
    ASSERT_EQ(ktr::OPEN_DA(ktr::NODE_LOAD_UNIT, "SCRATCH", "UNFORMATTED", "SCRATCH", ktr::NODE_LOAD_WORDS), 0);
  });
  ASSERT_EQ(f.status, -1);
  c = load(2, 8);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                           "    file unit No.                  =     59",
                                           "    file record No.                =     13", loc}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace scqs_test

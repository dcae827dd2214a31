// DISPL_DIF (the node displacements of a solver run into the NOD-file and the convergence
// measure) with the results read as one combined load case, and GCORD_UPD (the current
// geometry of the T-file moved by a design case's translations).
#include <cmath>

#include "program/drivers/nonli_exe.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/projectfiles/dec_layout.h"
#include "program/loadcases/design_cases.h"
#include "tests/program/analysis/analysis_fixture.h"
#include "tests/program/projectfiles/dec_set_fixture.h"

namespace ana_test {
namespace {

using namespace ktr;

class DisplDif : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    dec_test::reset_all();
    fe_test::reset_fe();
  }
  void TearDown() override {
    RFILE_CLO();
    nonli_settings().lco = 0;
    nonli_settings().var_geometry = 0;
    DEPR_ARR().clear();
    fe_test::reset_fe();
    dec_test::reset_all();
    AnalysisTest::TearDown();
  }
  // A NOD-file of `inodes.size()` design nodes and two design cases: node k is internal node
  // inodes[k-1] of superelement `sup`, external 500 + k; case c of node k holds 10 k + c in
  // every value.
  void nod_file(int sup, const std::vector<int>& inodes) {
    design_counts().ndc = 2;
    dec_counters().nnode = static_cast<int>(inodes.size());
    ASSERT_EQ(plat::unit_open(NOD_UNIT, {dir.path() + "/D.NOD", plat::OpenStatus::Replace, plat::Form::Unformatted,
                                         plat::Access::Direct, plat::Action::ReadWrite, 7 + 10 * 2}),
              0);
    DecTables& t = dec_tables();
    t.dist.assign(2, DistEntry::empty());
    for (int k = 1; k <= static_cast<int>(inodes.size()); ++k) {
      for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 6; ++j) t.dist[static_cast<std::size_t>(c)].set_f(4 + j, 10.0f * k + c + 1);
      const float xyz[3] = {1, 2, 3};
      ASSERT_EQ(nod_write_record(k, sup, inodes[static_cast<std::size_t>(k - 1)], 500 + k, 6, xyz), 0);
    }
    DeprEntry d;
    d.w.fill(0);
    DEPR_ARR() = {d, d};
  }
  static std::array<float, 6> values(int k, int c) {
    int sup = 0, in = 0, ext = 0, n = 0;
    float xyz[3];
    EXPECT_EQ(nod_read_record(k, sup, in, ext, n, xyz), 0);
    std::array<float, 6> v{};
    for (int j = 0; j < 6; ++j) v[static_cast<std::size_t>(j)] = dec_tables().dist[static_cast<std::size_t>(c - 1)].disp(j);
    return v;
  }
};

// Combined load case 1 of the R-file (LCO): node n moves 100 + n + 0.01 c in component c.
TEST_F(DisplDif, TheLargestTranslationItsChangeAndTheCaseSliceAlone) {
  std::vector<fe_test::SupModel> sups(1);
  sups[0].cases = fe_test::real_cases(1);
  fe_test::write_model(dir.path() + "/R1.KLN", sups);
  auto c = lines({"RFILE FNM=R1.KLN"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const int sup = fe_model().sup(1, 2);
  // Design nodes 17 and 18 are both node 18 of the R-file: the tie goes to the later one.
  std::vector<int> in;
  for (int k = 1; k <= 17; ++k) in.push_back(k);
  in.push_back(18);
  in[16] = 18;
  nod_file(sup, in);
  nonli_settings().lco = -1;
  float dmax = -1, ddiff = -1;
  int node = -1;
  c = capture_keeping_units([&] { DISPL_DIF(2, dmax, ddiff, node); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const double u[3] = {118.0, 118.01, 118.02};
  EXPECT_NEAR(dmax, std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), 1e-3);
  // The change at node 18 from the values its record held for design case 2 (182).
  EXPECT_NEAR(ddiff, std::sqrt((u[0] - 182) * (u[0] - 182) + (u[1] - 182) * (u[1] - 182) + (u[2] - 182) * (u[2] - 182)), 1e-3);
  EXPECT_EQ(node, 518);
  for (int k = 1; k <= 18; ++k) {
    const int n = in[static_cast<std::size_t>(k - 1)];
    const std::array<float, 6> v2 = values(k, 2), v1 = values(k, 1);
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(v2[static_cast<std::size_t>(j)], 100 + n + 0.01 * j, 1e-4) << k << " " << j;
      EXPECT_EQ(v1[static_cast<std::size_t>(j)], 10.0f * k + 1) << k;   // design case 1 untouched
    }
  }
}

class GcordUpd : public DisplDif {};

TEST_F(GcordUpd, TheCurrentGeometryIsTheReferenceMovedByTheTranslations) {
  std::string t = cards("IDENT", {1, 1, 0, 0});
  for (int k = 1; k <= 3; ++k) t += cards("GNODE", {100.0 + k, static_cast<double>(k), 6, 0});
  for (int k = 1; k <= 3; ++k) t += cards("GCOORD", {static_cast<double>(k), 1.0 * k, 0.5, -2.0});
  tfile(t + iend());
  auto c = run([] { TFILE_EXP(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  nod_file(1001, {1, 2, 3});
  const std::vector<std::string> before = records(CARD_GCORD);
  c = run([] { GCORD_UPD(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::vector<std::string> after = records(CARD_GCORD);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(after[static_cast<std::size_t>(3 * k - 3)], before[static_cast<std::size_t>(3 * k - 3)]);
    EXPECT_EQ(after[static_cast<std::size_t>(3 * k - 2)], before[static_cast<std::size_t>(3 * k - 2)]);
    const std::string& now = after[static_cast<std::size_t>(3 * k - 1)];
    EXPECT_EQ(now.substr(0, 24), before[static_cast<std::size_t>(3 * k - 1)].substr(0, 24));
    const Card card = Card::from_line(now);
    const double want[3] = {1.0 * k + 10 * k + 1, 0.5 + 10 * k + 1, -2.0 + 10 * k + 1};
    for (int f = 0; f < 3; ++f) {
      double v = 0;
      ASSERT_TRUE(card.field(2 + f, v));
      EXPECT_NEAR(v, want[f], 1e-6) << k << " " << f;
    }
  }
  // Design nodes listed in another order than the GCOORD cards: a stop, never a wrong geometry.
  nod_file(1001, {2, 1, 3});
  c = run([] { GCORD_UPD(1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in subr. GCORD_UPD: GCOORD card No.        1 is node        1, design node No.        1 is node        2"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ana_test

// Block identifiers of the result sections, against ids counted out by hand.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/plotfiles/result_ids.h"
#include "program/plotfiles/result_sections.h"

using namespace ktr;

namespace {

TEST(PlotResultIds, QuantityLayoutsOfTheFamilies) {
  const int R = 1000;
  struct Row {
    std::string what;
    int got, want;
  };
  const QuantityIds pm = peak_member_ids(R, 3, 2);
  const QuantityIds lf = load_factor_ids(R, 2, 2);
  const QuantityIds df = design_force_ids(R, 8, 2, 3);
  const QuantityIds cs = face_ids(R, 3, 2);
  const QuantityIds sc = shear_ids(R, 2, 2);
  const QuantityIds cz = tight_cz_ids(R, 2, 2);
  const QuantityIds ct = tight_ct_ids(R, 2, 2);
  const QuantityIds nc = tight_nc_ids(R, 2, 2);
  const std::vector<Row> rows = {
      // Peak member, ndesign 3, K 2: per-case pairs 0..11, peaks 12..17.
      {"member dir p1 d1", pm.per_case(1, 1, 1), R},
      {"member value p1 d1", pm.per_case(1, 1, 2), R + 1},
      {"member dir p2 d3", pm.per_case(2, 3, 1), R + 10},
      {"member value p2 d3", pm.per_case(2, 3, 2), R + 11},
      {"member peak dir p1", pm.peak(1, 1), R + 12},
      {"member peak value p2", pm.peak(2, 2), R + 16},
      {"member state p2", pm.state(2), R + 17},
      {"member ids", pm.used(), 18},
      // Eight members of the principal strains and stresses end at R + 144.
      {"eight members", 8 * pm.used(), 144},
      // Load factors, identities 4 and 12 (m 1, 2), two parts: part 2 starts at R + 16.
      {"lf p1 m2 N1", lf.per_case(1, 2, 1), R + 8},
      {"lf p1 m2 V2", lf.per_case(1, 2, 8), R + 15},
      {"lf p2 m1 N1", lf.per_case(2, 1, 1), R + 16},
      {"lf ids", lf.used(), 32},
      // Design forces, 8 components, 2 cases, over all 3 parts.
      {"df p1 d2 N1", df.per_case(1, 2, 1), R + 8},
      {"df p3 d2 V2", df.per_case(3, 2, 8), R + 47},
      {"df ids", df.used(), 48},
      // Concrete utilization, 3 cases, K 2: per-case 0..11, peaks 12..19.
      {"cs p2 c3 f2", cs.per_case(2, 3, 2), R + 11},
      {"cs peak f1 p1", cs.peak(1, 1), R + 12},
      {"cs state f2 p1", cs.state(1, 2), R + 15},
      {"cs peak f2 p2", cs.peak(2, 2), R + 17},
      {"cs state f1 p2", cs.state(2, 1), R + 18},
      {"cs ids", cs.used(), 20},
      // Shear, 2 cases, K 2: per-case 0..11, then 6 per part.
      {"sc p2 c1 cc", sc.per_case(2, 1, 3), R + 8},
      {"sc peak st p1", sc.peak(1, 1), R + 12},
      {"sc state cc p1", sc.state(1, 3), R + 17},
      {"sc state st p2", sc.state(2, 1), R + 21},
      {"sc ids", sc.used(), 24},
      // Tightness: compression zone 3 values and one state in 6 ids per part.
      {"cz state p1", cz.state(1), R + 15},
      {"cz peak p2 thi", cz.peak(2, 2), R + 19},
      {"cz ids", cz.used(), 24},
      // Crack through: two values and a state in a stride of 3, four ids kept per part.
      {"ct state p1", ct.state(1), R + 10},
      {"ct peak p2", ct.peak(2, 1), R + 11},
      {"ct ids", ct.used(), 16},
      // Combined: ratio, face code and state, four ids per part.
      {"nc face p2 c2", nc.per_case(2, 2, 2), R + 7},
      {"nc state p2", nc.state(2), R + 14},
      {"nc ids", nc.used(), 16},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

TEST(PlotResultIds, GroupAndNodeDisplacementLayouts) {
  const int R = 500;
  // Two rebar labels, K 2, 3 cases: per-case blocks 0..11, then value and state per group
  // and part.
  const GroupIds g{R, 2, 3, 2};
  EXPECT_EQ(g.named(2), R + 2);
  EXPECT_EQ(g.named_state(2), R + 3);
  EXPECT_EQ(g.per_case(1, 2, 3), R + 5);
  EXPECT_EQ(g.per_case(2, 1, 1), R + 6);
  EXPECT_EQ(g.peak(1, 1), R + 12);
  EXPECT_EQ(g.state(2, 2), R + 19);
  EXPECT_EQ(g.used(), 20);
  // Node displacements, P 2, 3 cases: part 2 starts at R + 6 and its displacement block is
  // R + 7, its case blocks R + 9 .. R + 11; the section takes 12 ids.
  const NodeDispIds n{R, 2, 3};
  EXPECT_EQ(n.block(1), R);
  EXPECT_EQ(n.per_case(1, 3), R + 2);
  EXPECT_EQ(n.block(2), R + 7);
  EXPECT_EQ(n.per_case(2, 1), R + 9);
  EXPECT_EQ(n.per_case(2, 3), R + 11);
  EXPECT_EQ(n.used(), 12);
}

// The case counts that switch sections and peaks: codes 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS;
// the CRW count over the design cases only, the tightness count over all with a reference.
std::vector<int> g_ls, g_ref;
int ls_of(int c) { return g_ls[static_cast<std::size_t>(c - 1)]; }
int ref_of(int c) { return g_ref[static_cast<std::size_t>(c - 1)]; }

TEST(PlotResultIds, CaseCountsOfTheSwitches) {
  struct Row {
    std::vector<int> ls, ref;
    int ndesign;
    PlotCaseCounts want;
  };
  const std::vector<Row> rows = {
      {{1, 3}, {0, 0}, 2, {2, 2, 1, 0, 0}},
      {{1, 4}, {0, 2}, 2, {1, 2, 1, 1, 1}},                  // one CRW with TIGHT data
      {{4, 4, 4}, {0, 1, 3}, 3, {0, 3, 0, 3, 2}},            // reference 0 does not count
      {{2, 1, 5, 5}, {0, 0, 0, 0}, 2, {4, 2, 4, 0, 0}},      // fatigue cases after the design cases
      {{0, 1}, {0, 0}, 2, {1, 1, 1, 0, 0}},                  // code 0 counts nowhere
  };
  for (const Row& r : rows) {
    g_ls = r.ls;
    g_ref = r.ref;
    const PlotCaseCounts n = plot_case_counts(static_cast<int>(r.ls.size()), r.ndesign, ls_of, ref_of);
    EXPECT_EQ(n.non_crw, r.want.non_crw);
    EXPECT_EQ(n.non_fls, r.want.non_fls);
    EXPECT_EQ(n.ult, r.want.ult);
    EXPECT_EQ(n.crw, r.want.crw);
    EXPECT_EQ(n.tight, r.want.tight);
  }
}

TEST(PlotResultIds, CombinedTightnessTakesTheCrackWidthAboveOne) {
  struct Row {
    std::array<float, 4> cz;   // depth, required, face, ratio
    std::array<float, 6> cw;   // face, w1, w2, weq, limit, ratio
    std::array<float, 2> want;
  };
  const std::vector<Row> rows = {
      {{0.1f, 0.1f, 1, 1.0f}, {2, 0, 0, 0, 0, 7.0f}, {1.0f, 1.0f}},        // exactly 1.0 stays
      {{0.1f, 0.05f, 2, 0.5f}, {1, 0, 0, 0, 0, 3.0f}, {0.5f, 2.0f}},
      {{0.0f, 0.05f, 0, 100.0f}, {1, 0, 0, 0, 0, 0.8f}, {0.8f, 4.0f}},    // cracked through
      {{0.0f, 0.05f, 0, 100.0f}, {2, 0, 0, 0, 0, 1.2f}, {1.2f, 5.0f}},
      {{0.04f, 0.05f, 1, 1.25f}, {0, 0, 0, 0, 0, 0.0f}, {0.0f, 0.0f}},    // EC2, not cracked through
  };
  for (const Row& r : rows) EXPECT_EQ(plot_nc_combine(r.cz, r.cw), r.want);
}

}  // namespace

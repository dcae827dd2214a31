// The utilization tables' kit: the row plan of the SK=/FA= variants over a peak store filled
// by hand (ties, governing face, empty rows and groups), and the row pieces (rounding,
// asterisks, marking, right-adjusted texts).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/tables/ur_kit.h"

namespace {

using ktr::ur::PeakStore;
using ktr::ur::Range2;
using ktr::ur::RowRef;

// A row of the plan as text: "F/H label case" (case 0 and '-' for empty rows).
std::vector<std::string> plan(const PeakStore& st, const Range2& r, int sk, int fa,
                              std::vector<int> labels = {1, 2}) {
  std::vector<std::string> out;
  ktr::ur::plan_rows(st, r, sk, fa, labels, [&](const RowRef& row) {
    std::string s = std::to_string(row.f) + "/" + std::to_string(row.h) + " " + std::to_string(row.label) + " ";
    s += row.empty() ? "-" : std::to_string(st.peak_case(static_cast<std::size_t>(row.sec), row.pos));
    s += " @" + std::to_string(row.site);
    out.push_back(s);
  });
  return out;
}

void offer(PeakStore& st, std::size_t s, int p, float ur, int c) {
  const float g[2] = {ur * 10.0f, ur};
  st.offer(s, p, g, c);
}

// Part F 1-3 x H 1-2; designed: (1,1), (1,2), (3,2). F 2 holds no designed section.
struct Fixture {
  PeakStore st{2, 2};
  Range2 r{"T", 1, 3, 1, 2};
  Fixture() {
    const std::size_t a = st.add(1, 1, 1, 0.4f), b = st.add(1, 2, 2, 0.4f), c = st.add(3, 2, 3, 0.5f);
    offer(st, a, 0, 0.5f, 1);
    offer(st, a, 0, 0.5f, 2);   // tie: case 1 stays
    offer(st, a, 1, 0.5f, 3);   // face 2 equal to face 1: face 1 governs
    offer(st, b, 1, 0.7f, 2);   // face 2 only
    offer(st, b, 0, 0.0f, 1);   // zero never enters
    (void)c;                    // nothing evaluated above 0
  }
};

TEST(UrKitPlan, RowVariants) {
  Fixture x;
  struct Case {
    int sk, fa;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      // SK=E without FA=: governing face, face 1 on a tie, FA 0 for an empty row.
      {0, -1, {"1/1 1 1 @2", "1/2 2 2 @2", "3/2 0 - @2"}},
      // FA=ALL: all face-1 rows, then all face-2 rows.
      {0, 0, {"1/1 1 1 @1", "1/2 1 - @1", "3/2 1 - @1", "1/1 2 3 @1", "1/2 2 2 @1", "3/2 2 - @1"}},
      {0, 2, {"1/1 2 3 @1", "1/2 2 2 @1", "3/2 2 - @1"}},
      // SK=F: every F number has its row, F 2 an empty one with mHS 0.
      {1, -1, {"1/2 2 2 @6", "2/0 0 - @6", "3/0 0 - @6"}},
      {1, 1, {"1/1 1 1 @4", "2/0 1 - @4", "3/0 1 - @4"}},
      // SK=H: per H-section over F.
      {2, -1, {"1/1 1 1 @10", "1/2 2 2 @10"}},
      // SK=A: one row per part (per face with FA=).
      {3, -1, {"1/2 2 2 @14"}},
      {3, 0, {"1/1 1 1 @12", "1/2 2 2 @12"}},
  };
  for (const Case& c : cases) EXPECT_EQ(plan(x.st, x.r, c.sk, c.fa), c.rows) << "SK " << c.sk << " FA " << c.fa;
}

TEST(UrKitPlan, ThreeSlotsAndEmptyRanges) {
  PeakStore st(3, 2);
  const std::size_t a = st.add(1, 1, 1, 0.4f);
  offer(st, a, 0, 0.2f, 1);
  offer(st, a, 1, 0.6f, 1);  // the interior slot governs: FA column 0
  offer(st, a, 2, 0.6f, 2);  // equal to it: the interior slot stays
  const Range2 r{"T", 1, 1, 1, 1};
  EXPECT_EQ(plan(st, r, 0, -1, {1, 0, 2}), (std::vector<std::string>{"1/1 0 1 @2"}));
  EXPECT_EQ(plan(st, r, 0, 2, {1, 0, 2}), (std::vector<std::string>{"1/1 2 2 @1"}));
  EXPECT_EQ(plan(st, r, 0, 0, {1, 0, 2}), (std::vector<std::string>{"1/1 1 1 @1", "1/1 0 1 @1", "1/1 2 2 @1"}));
  // A range whose first number lies above its last is empty, not a wrap-around.
  const Range2 back{"T", 5, 1, 1, 1};
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(back.nf(), 0);
  PeakStore none(2, 2);
  EXPECT_TRUE(plan(none, back, 1, -1).empty());
  // Counts of a large sparse part do not overflow 32 bits.
  const Range2 big{"T", 1, 100000, 1, 100000};
  EXPECT_EQ(big.nf() * big.nh(), 10000000000LL);
}

std::string line_of(void (*fill)(plat::Line&)) {
  plat::Line l;
  fill(l);
  return l.str();
}

TEST(UrKitRow, Pieces) {
  struct Round {
    double v;
    const char* text;
  };
  for (const Round& c : {Round{1234.5, "     1235"}, Round{-1234.5, "    -1235"}, Round{2.5, "        3"},
                         Round{std::numeric_limits<double>::quiet_NaN(), "*********"},
                         Round{1.0e12, "*********"}}) {
    plat::Line l;
    ktr::ur::put_round(l, 9, c.v);
    EXPECT_EQ(l.str(), c.text) << c.v;
  }
  struct Mark {
    float ur;
    bool marked;
  };
  for (const Mark& c : {Mark{1.005f, false}, Mark{1.0051f, true}, Mark{0.5f, false}, Mark{30.0f, true}}) {
    plat::Line l;
    l << "x";
    ktr::ur::put_mark(l, c.ur, 5);
    EXPECT_EQ(l.str(), c.marked ? "x   **" : "x   ") << c.ur;
  }
  EXPECT_EQ(line_of([](plat::Line& l) { ktr::ur::put_rjust(l, 11, "ILC12    "); }), "      ILC12");
  EXPECT_EQ(line_of([](plat::Line& l) { ktr::ur::put_rjust(l, 4, "ULS "); }), " ULS");
  EXPECT_EQ(line_of([](plat::Line& l) { ktr::ur::put_empty_case(l, 11); }), "         *   *   * ");
  EXPECT_EQ(ktr::ur::location("TABLE_MAX_CS", 14), "TABLE_MAX_CS_14");
  EXPECT_EQ(ktr::ur::location("TABLE_MAX_CS_GM", 1, ""), "TABLE_MAX_CS_GM1");
  EXPECT_EQ(ktr::ur::location("TABLE_MAX_CS", 0), "TABLE_MAX_CS");
}

}  // namespace

namespace {

using ktr::ur::LayerUse;

// Reserved rebar: the layer group of the named layer's face and whole-degree angle, or one
// layer with ",only"; hand values of two face-1 layers at 90 degrees.
TEST(UrKitReserved, GroupAndSingleLayer) {
  const std::vector<LayerUse> layers = {
      {1, 90.4f, 500.0e-6f, 0.5f},   // angle 90 when truncated
      {1, 90.0f, 700.0e-6f, 0.6f},
      {2, 90.0f, 900.0e-6f, 0.9f},   // other face
      {1, 0.0f, 800.0e-6f, 0.8f},    // other angle
  };
  const ktr::ur::ReservedUse g = ktr::ur::reserved_use(layers, 0, 1, 90.0f, 300.0e-6f);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(std::llround(g.total * 1e6), 1200);
  EXPECT_EQ(std::llround(g.needed * 1e6), 670);
  EXPECT_NEAR(g.ur_tot, 970.0 / 1200.0, 1e-6);  // prints 0.81
  const ktr::ur::ReservedUse one = ktr::ur::reserved_use(layers, 2, 1, 90.0f, 300.0e-6f);
  ASSERT_TRUE(one.ok);
  EXPECT_NEAR(one.ur_tot, (300.0 + 420.0) / 700.0, 1e-6);
  // No layer of the group has area: no utilization, never a division by zero.
  const std::vector<LayerUse> bare = {{1, 90.0f, 0.0f, 0.5f}};
  EXPECT_FALSE(ktr::ur::reserved_use(bare, 0, 1, 90.0f, 300.0e-6f).ok);
  EXPECT_FALSE(ktr::ur::reserved_use(bare, 5, 1, 90.0f, 300.0e-6f).ok);  // layer beyond the section
}

}  // namespace

// The store of a walk on the design threads: an entry per listed section, the sections that
// are not designed dropped after the walk; the kept ones keep their order, values and cases.
TEST(UrKitStore, KeepOnlyDropsTheUndesignedInOrder) {
  PeakStore st(2, 2);
  st.add(9, 9, 9, 0.1f);  // an entry before the walk stays as it is
  for (int k = 0; k < 5; ++k) st.add(0, 0, 0, 0.0f);
  for (int k = 0; k < 5; ++k) {
    st.set_sec(1 + static_cast<std::size_t>(k), 10 + k, 20 + k, 30 + k, 0.5f + static_cast<float>(k));
    offer(st, 1 + static_cast<std::size_t>(k), k % 2, 0.1f * static_cast<float>(k + 1), k + 1);
  }
  st.keep_only(1, {1, 0, 0, 1, 1});
  ASSERT_EQ(st.size(), 4u);
  EXPECT_EQ(st.sec(0).idx, 9);
  const int kept[3] = {0, 3, 4};
  for (std::size_t s = 1; s < 4; ++s) {
    const int k = kept[s - 1];
    EXPECT_EQ(st.sec(s).f, 10 + k);
    EXPECT_EQ(st.sec(s).h, 20 + k);
    EXPECT_EQ(st.sec(s).idx, 30 + k);
    EXPECT_FLOAT_EQ(st.sec(s).thick, 0.5f + static_cast<float>(k));
    EXPECT_EQ(st.peak_case(s, k % 2), k + 1);
    EXPECT_FLOAT_EQ(st.ur(s, k % 2), 0.1f * static_cast<float>(k + 1));
    EXPECT_EQ(st.peak_case(s, 1 - k % 2), 0);  // the other face untouched
  }
}

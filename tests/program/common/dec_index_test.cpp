// The design index against a plain ordered map of what was set: holes, sets over sets, sets
// outside the extents (ignored), a sparse part in its hash form beside a part that fills up
// and turns dense, the look-up by part name and (F, H) numbers, and the walk of a range in
// H-outer order.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "program/projectfiles/dec_layout.h"
#include "tests/program/projectfiles/part_record_fixture.h"

namespace {

using dec_test::part;

using Key = std::tuple<int, int, int>;  // part row, H position, F position (walk order)

class DecIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ktr::dec_counters();
    // Extents: F 1..60 (from F 1 of A to F 60 of B) x H 1..25 (H 1 of B to H 25 of A).
    ktr::DEC_PART() = {part("A", 1, 40, 6, 25), part("B", 21, 60, 1, 10), part("A", 1, 60, 1, 25)};
    ktr::dec_counters().nparts = 3;
    ktr::DEC_INDX().build(ktr::DEC_PART(), 3, "test");
  }
  void TearDown() override {
    ktr::DEC_PART().clear();
    ktr::DEC_INDX().clear();
    ktr::dec_counters() = saved_;
  }
  void set(int p, int f, int h, int n) {
    ktr::dec_index_set(p, f, h, n);
    if (ktr::DEC_INDX().inside(p, f, h)) ref_[Key{p, h, f}] = n;
  }
  int ref(int p, int f, int h) const {
    const auto it = ref_.find(Key{p, h, f});
    return it == ref_.end() ? -1 : it->second;
  }
  // Every position of every part, and a margin outside, read back as the map has it.
  void expect_all_as_map() {
    const ktr::DecIndex& x = ktr::DEC_INDX();
    for (int p = 1; p <= x.np; ++p)
      for (int h = 0; h <= x.nh + 1; ++h)
        for (int f = 0; f <= x.nf + 1; ++f) {
          if (!x.inside(p, f, h)) continue;
          ASSERT_EQ(x.at(p, f, h), ref(p, f, h)) << p << " " << f << " " << h;
        }
  }
  std::map<Key, int> ref_;
  ktr::DecCounters saved_;
};

TEST_F(DecIndexTest, ExtentsSpanThePartsAndStartEmpty) {
  const ktr::DecIndex& x = ktr::DEC_INDX();
  EXPECT_EQ(x.np, 3);
  EXPECT_EQ(x.nf, 60);
  EXPECT_EQ(x.nh, 25);
  expect_all_as_map();
  int idx = 0;
  ktr::GET_DSEC_IND("A", 5, 7, idx);
  EXPECT_EQ(idx, -1);
  // Section numbers as far from the parts' firsts as an int allows (a damaged file's): no
  // position, and no wrap onto one.
  ktr::dec_index_set(1, 5, 7, 3);
  ktr::dec_index_set(1, 5 + (1LL << 32), 7, 4);
  ktr::dec_index_set(1, 5, 7 - (1LL << 32), 4);
  const struct {
    const char* part;
    int f, h;
  } far[] = {{"A", INT_MAX, INT_MIN}, {"A", INT_MIN, 12}, {"B", INT_MIN, 7}, {"B", 25, INT_MIN}};
  for (const auto& c : far) {
    idx = 0;
    ktr::GET_DSEC_IND(c.part, c.f, c.h, idx);
    EXPECT_EQ(idx, -1) << c.part << " " << c.f << " " << c.h;
  }
  ktr::GET_DSEC_IND("A", 5, 12, idx);   // H position 12 - 6 + 1 = 7
  EXPECT_EQ(idx, 3);
}

TEST_F(DecIndexTest, SetsOverSetsHolesAndOutsideAsAPlainMap) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> fd(-2, 63), hd(-2, 28), nd(-1, 500);
  // Part 1 stays sparse (a few entries, some set twice); part 2 fills past an eighth of the
  // positions and turns dense on the way, sets continuing after the turn.
  for (int k = 0; k < 120; ++k) set(1, fd(rng), hd(rng), nd(rng));
  for (int k = 0; k < 1200; ++k) set(2, fd(rng), hd(rng), nd(rng));
  set(1, 7, 9, 11);
  set(1, 7, 9, 12);  // the later set wins
  set(1, 61, 1, 99);  // outside F: ignored
  set(1, 1, 26, 99);  // outside H: ignored
  set(4, 1, 1, 99);   // no such part row: ignored
  set(0, 1, 1, 99);
  EXPECT_FALSE(ktr::DEC_INDX().dense(1));
  EXPECT_TRUE(ktr::DEC_INDX().dense(2));
  EXPECT_EQ(ktr::DEC_INDX().at(1, 7, 9), 12);
  expect_all_as_map();
  // The look-up by name and numbers: positions count from each part's first F and H; the
  // first row of a name is the one tried.
  for (int f = -1; f <= 62; ++f)
    for (int h = -1; h <= 27; ++h) {
      int idx = 0;
      ktr::GET_DSEC_IND("A", f, h, idx);
      const int fa = f, ha = h - 5;
      EXPECT_EQ(idx, ktr::DEC_INDX().inside(1, fa, ha) ? ref(1, fa, ha) : -1) << f << " " << h;
      ktr::GET_DSEC_IND("B       ", f, h, idx);
      const int fb = f - 20, hb = h;
      EXPECT_EQ(idx, ktr::DEC_INDX().inside(2, fb, hb) ? ref(2, fb, hb) : -1) << f << " " << h;
    }
}

TEST_F(DecIndexTest, TheWalkMeetsTheMapsSectionsInItsOrder) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> fd(1, 60), hd(1, 25), nd(-1, 300);
  for (int k = 0; k < 100; ++k) set(1, fd(rng), hd(rng), nd(rng));
  for (int k = 0; k < 900; ++k) set(2, fd(rng), hd(rng), nd(rng));
  ASSERT_FALSE(ktr::DEC_INDX().dense(1));
  ASSERT_TRUE(ktr::DEC_INDX().dense(2));
  const std::vector<std::tuple<long long, long long, long long, long long>> ranges = {
      {1, 60, 1, 25}, {-5, 100, -5, 100}, {13, 13, 1, 25}, {10, 45, 4, 20}, {30, 20, 1, 25}, {1, 60, 9, 9}};
  for (int p = 1; p <= 3; ++p)
    for (const auto& [f1, f2, h1, h2] : ranges) {
      std::vector<Key> want;
      for (const auto& [k, n] : ref_) {
        const auto [q, h, f] = k;
        if (q == p && n > 0 && f >= f1 && f <= f2 && h >= h1 && h <= h2) want.emplace_back(f, h, n);
      }
      std::vector<ktr::DecIndex::Entry> got;
      ktr::DEC_INDX().entries(p, f1, f2, h1, h2, got);
      std::vector<Key> have;
      for (const ktr::DecIndex::Entry& e : got) have.emplace_back(e.f, e.h, e.n);
      EXPECT_EQ(have, want) << p << " " << f1 << " " << f2 << " " << h1 << " " << h2;
    }
}

TEST_F(DecIndexTest, ASparsePartCostsWhatItsEntriesCost) {
  ktr::DEC_PART() = {part("S", 1, 100000, 1, 1000)};
  ktr::dec_counters().nparts = 1;
  ktr::DEC_INDX().build(ktr::DEC_PART(), 1, "test");
  for (int n = 1; n <= 2000; ++n) ktr::dec_index_set(1, 1 + (n - 1) * 50, 1 + (n * 7919) % 1000, n);
  EXPECT_FALSE(ktr::DEC_INDX().dense(1));
  EXPECT_LT(ktr::DEC_INDX().bytes(), 64u * 1024u);
  int idx = 0;
  ktr::GET_DSEC_IND("S", 1 + 49 * 50, 1 + (50 * 7919) % 1000, idx);
  EXPECT_EQ(idx, 50);
  ktr::GET_DSEC_IND("S", 2 + 49 * 50, 1 + (50 * 7919) % 1000, idx);
  EXPECT_EQ(idx, -1);
  std::vector<ktr::DecIndex::Entry> got;
  ktr::DEC_INDX().entries(1, 1, 100000, 1, 1000, got);
  EXPECT_EQ(got.size(), 2000u);
}

}  // namespace

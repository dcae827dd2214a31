// Completing temporary two- and three-key tables from the keys PRES73 kept, and falling back
// to the records' own key words whenever a listed record may have changed; the rounding of
// key words.
#include <cmath>
#include <random>

#include "dg_fixture.h"
#include "felib/torven/api.h"

namespace dgt {
namespace {

// The rounding of a real key word against the C library's (halves away from zero), with
// NaN as 0 and saturation past +-9.2e18.
TEST(KeyRounding, EqualsTheLibraryRoundingEverywhere) {
  auto ref = [](double v) -> drevel::i64 {
    if (std::isnan(v)) return 0;
    if (v > 9.2e18) return INT64_MAX;
    if (v < -9.2e18) return INT64_MIN;
    return std::llround(v);
  };
  std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, 0.49999999999999994, -0.49999999999999994,
                           4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 1e18, -1e18, 9.2e18,
                           9.3e18, -9.3e18, 1e300, -1e300, std::nan(""), INFINITY, -INFINITY,
                           2147483647.5, -2147483648.5, 16777217.0, 1.0000001, 0.9999999};
  std::mt19937_64 rng(9);
  for (int i = 0; i < 200000; ++i) {
    double x = std::ldexp(static_cast<double>(rng() >> 11) / 9007199254740992.0, static_cast<int>(rng() % 70) - 5);
    v.push_back(i % 2 ? x : -x);
    v.push_back(std::floor(x) + 0.5);
  }
  for (double x : v) {
    ASSERT_EQ(drevel::nint(x), ref(x)) << x;
    const drevel::i64 r = ref(x);
    ASSERT_EQ(drevel::nint32(x), r < INT32_MIN ? INT32_MIN : r > INT32_MAX ? INT32_MAX : r) << x;
  }
}

// Records listed in a temporary table, one of them changed after it was listed: the completed
// table files each record under the keys its words hold at completion, at the address its list
// entry holds (a record that PREM73 extends moves, its keys unchanged).
TEST_F(DgTest, ATemporaryTableIsCompletedFromTheKeysTheRecordsHold) {
  struct Case {
    const char* what;
    int change;   // 0 none, 1 PREM73 on the last record, 2 a DHS-level write from outside,
                  // 3 PREM73 extending the last record past its words (the record moves)
  };
  for (const Case& c :
       {Case{"as listed", 0}, Case{"PREM73", 1}, Case{"outside write", 2}, Case{"PREM73 moves it", 3}}) {
    SCOPED_TRACE(c.what);
    const std::string file = std::string("t") + std::to_string(c.change) + ".KLN";
    ASSERT_EQ(open73(1, file, "NEW"), "EMPTY");
    both_bases(1, "TORVEN", 0);
    i32 itab[3] = {-1, 0, 0}, st = 0;
    drevel::PTAB73("RVSTRESS", itab, 2, st);
    ASSERT_EQ(st, 0) << joined();
    drevel::PTAB73("RVFORCES", itab, 3, st);
    ASSERT_EQ(st, 0) << joined();
    for (int k = 1; k <= 300; ++k) {
      ASSERT_EQ(put("RVSTRESS", {5, float(1 + k % 7), float(2 + k / 7), float(k), -1}), 0) << joined();
      ASSERT_EQ(put("RVFORCES", {6, float(1 + k % 3), float(1 + k % 5), float(1 + k / 15), float(k), 2}), 0);
    }
    // The last RVSTRESS record (k = 300: keys 7, 44) moves to the free keys (7, 1).
    if (c.change == 1) {
      i32 iref[2] = {7, 44}, nval = 1;
      float w = 1;
      drevel::PREM73("RVSTRESS", 5, iref, 2, 3, &w, nval, st);
      ASSERT_EQ(st, 7304) << joined();   // word 3 of words 3..5
    } else if (c.change == 2) {
      i32 ind = 0, nref = 0, irec = 0;
      drevel::IDGW73("RVSTRESS", ind, nref, irec, st);
      const int s = drevel::slot_of(ind);
      const drevel::i64 addr = drevel::entry_read(s, drevel::hw(s)[drevel::IPSEQ]);   // 4-byte units
      ASSERT_GT(addr, 0);
      ASSERT_EQ(addr % 2, 1);   // a record starts a word: its words 3 and 4 are the next word
      float w[2] = {1, 300};
      std::int64_t word = 0;
      std::memcpy(&word, w, 8);
      const std::int64_t f = drevel::hw(s)[drevel::IFTAB], n = 1;
      std::int64_t ipt = (addr + 2 - 1) / 2 + 1;
      MAWT02(&f, &ipt, &n, &word);
      ASSERT_EQ(drevel::dhs().IERR, 0) << joined();
    } else if (c.change == 3) {
      i32 iref[2] = {7, 44}, nval = 1;
      float w = 42;
      drevel::PREM73("RVSTRESS", 8, iref, 2, 8, &w, nval, st);
      ASSERT_EQ(st, 0) << joined();
    }
    const bool rekeyed = c.change == 1 || c.change == 2;
    drevel::PSEL73(1, st);
    ASSERT_EQ(st, 0) << joined();
    std::vector<float> r;
    for (int k = 1; k <= 300; ++k) {
      i32 k1 = 1 + k % 7, k2 = 2 + k / 7;
      if (k == 300 && rekeyed) k2 = 1;
      ASSERT_EQ(get("RVSTRESS", {k1, k2}, r), 0) << k << joined();
      ASSERT_EQ(r[3], float(k));
      ASSERT_EQ(get("RVFORCES", {1 + k % 3, 1 + k % 5, 1 + k / 15}, r), 0) << k;
      ASSERT_EQ(r[4], float(k));
    }
    EXPECT_EQ(get("RVSTRESS", {7, 44}, r), rekeyed ? 7306 : 0) << joined();
    if (c.change == 3) {
      ASSERT_EQ(r.size(), 8u);
      EXPECT_EQ(r[2], 44.0f);
      EXPECT_EQ(r[3], 300.0f);
      EXPECT_EQ(r[7], 42.0f);
    }
    drevel::CLOS73(0, st);
    ASSERT_EQ(st, 0);
  }
}

}  // namespace
}  // namespace dgt

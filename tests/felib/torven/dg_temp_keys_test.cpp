// Completing temporary two- and three-key tables from the keys PRES73 kept, and falling back
// to the records' own key words whenever a listed record may have changed; the rounding of
// key words.
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "dg_fixture.h"
#include "felib/torven/api.h"
#include "support/temp_dir.h"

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

// The slot of a group's header.
int slot_of_group(const char* name) {
  i32 ind = 0, nref = 0, irec = 0, st = 0;
  drevel::IDGW73(name, ind, nref, irec, st);
  return ind > 0 ? drevel::slot_of(ind) : 0;
}

// The keys of the k-th RVSTRAIN record: rising with k, every other entry of the table left
// empty and a gap of 100 rows after k = 1000.
std::vector<i32> strain_keys(int k) { return {1 + k / 20 + (k > 1000 ? 100 : 0), 1 + 2 * (k % 20)}; }

// Lists k-th records of three temporary tables: two keys in no order (RVSTRESS), three keys
// (RVFORCES) and two keys rising with k (RVSTRAIN).
void put_three(DgTest& t, int k, bool forces = true) {
  ASSERT_EQ(t.put("RVSTRESS", {5, float(1 + k % 7), float(2 + k / 7), float(k), -1}), 0) << t.joined();
  if (forces) {
    ASSERT_EQ(t.put("RVFORCES", {6, float(1 + k % 3), float(1 + k % 5), float(1 + k / 15), float(k), 2}), 0);
  }
  const std::vector<i32> sk = strain_keys(k);
  ASSERT_EQ(t.put("RVSTRAIN", {4, float(sk[0]), float(sk[1]), float(-k)}), 0) << t.joined();
}

void make_three(DgTest& t) {
  i32 itab[3] = {-1, 0, 0}, st = 0;
  drevel::PTAB73("RVSTRESS", itab, 2, st);
  ASSERT_EQ(st, 0) << t.joined();
  drevel::PTAB73("RVFORCES", itab, 3, st);
  ASSERT_EQ(st, 0) << t.joined();
  drevel::PTAB73("RVSTRAIN", itab, 2, st);
  ASSERT_EQ(st, 0) << t.joined();
}

// Records listed in temporary tables, then something that drops the keys kept for them or
// reads the lists, then more records: the completed tables file each record under the keys
// its words hold at completion, at the address its list entry holds (a record that PREM73
// extends moves, its keys unchanged). The list entries held in memory must reach the CD
// array before anything reads it or the keys go.
TEST_F(DgTest, ATemporaryTableIsCompletedFromTheKeysTheRecordsHold) {
  enum Change {
    None, Prem, OutsideWrite, PremMoves, Drec, FailedPres, OutsideRead, OutsideCdWrite, Dtab, Extend, Large,
    ErrorPending
  };
  struct Case {
    const char* what;
    Change change;
  };
  for (const Case& c :
       {Case{"as listed", None}, Case{"PREM73", Prem}, Case{"outside write", OutsideWrite},
        Case{"PREM73 moves it", PremMoves}, Case{"DREC73", Drec}, Case{"a failed PRES73", FailedPres},
        Case{"the list read from outside", OutsideRead}, Case{"an outside CD-array write", OutsideCdWrite},
        Case{"DTAB73 of another group", Dtab}, Case{"PTAB73 extends it", Extend},
        Case{"a table too large to complete in memory", Large},
        Case{"an outside write while an error is pending", ErrorPending}}) {
    SCOPED_TRACE(c.what);
    // Each case in a library started afresh: no CD array holds a list an earlier case wrote.
    TearDown();
    SetUp();
    const std::string file = std::string("t") + std::to_string(c.change) + ".KLN";
    ASSERT_EQ(open73(1, file, "NEW"), "EMPTY");
    both_bases(1, "TORVEN", 0);
    make_three(*this);
    for (int k = 1; k <= 300; ++k) ASSERT_NO_FATAL_FAILURE(put_three(*this, k));
    const int s = slot_of_group("RVSTRESS");
    ASSERT_GT(s, 0);
    i32 st = 0;
    // The last RVSTRESS record (k = 300: keys 7, 44) moves to the free keys (7, 1).
    if (c.change == Prem) {
      i32 iref[2] = {7, 44}, nval = 1;
      float w = 1;
      drevel::PREM73("RVSTRESS", 5, iref, 2, 3, &w, nval, st);
      ASSERT_EQ(st, 7304) << joined();   // word 3 of words 3..5
    } else if (c.change == OutsideWrite) {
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
    } else if (c.change == PremMoves) {
      i32 iref[2] = {7, 44}, nval = 1;
      float w = 42;
      drevel::PREM73("RVSTRESS", 8, iref, 2, 8, &w, nval, st);
      ASSERT_EQ(st, 0) << joined();
    } else if (c.change == Drec) {
      i32 nw = 0, iref[2] = {7, 44};
      drevel::DREC73("RVSTRESS", nw, iref, 2, st);
      EXPECT_EQ(st, 7305) << joined();   // not until the table is completed
    } else if (c.change == FailedPres) {
      EXPECT_EQ(put("RVFORCES", {6, 1, 0, 1, 0, 2}), -7336);
      EXPECT_EQ(put("RVSTRESS", {5, 0, 2, 0, -1}), -7336);
    } else if (c.change == OutsideRead) {
      // The list entry of the last record: the address that the records' own reader finds.
      std::int64_t ia = drevel::hw(s)[drevel::IATAB], ip = drevel::hw(s)[drevel::IPSEQ], n = 1, e = -1;
      NCDR01(&ia, &ip, &n, &e);
      ASSERT_EQ(drevel::dhs().IERR, 0) << joined();
      std::vector<float> r(5);
      drevel::record_read(s, e, 1, 5, r.data());
      EXPECT_EQ(r[3], 300.0f);
    } else if (c.change == OutsideCdWrite) {
      // The zero at the head of the list, written again.
      std::int64_t ia = drevel::hw(s)[drevel::IATAB], ip = drevel::hw(s)[drevel::IPTAB], n = 1, zero = 0;
      NCDW01(&ia, &ip, &n, &zero);
      ASSERT_EQ(drevel::dhs().IERR, 0) << joined();
    } else if (c.change == Dtab) {
      drevel::DTAB73("RVFORCES", st);
      ASSERT_EQ(st, 0) << joined();
    } else if (c.change == Large) {
      // Over 2^22 entries: RVSTRAIN is completed on file, from its list in the CD array.
      ASSERT_EQ(put("RVSTRAIN", {4, 2100, 2000, 1}), 0) << joined();
    } else if (c.change == ErrorPending) {
      // The write does nothing while the caller has not cleared the error; the lists must
      // still reach their CD arrays once it has.
      drevel::dhs().IERR = -1;
      const std::int64_t f = drevel::hw(s)[drevel::IFTAB], n = 1, word = 0;
      std::int64_t ipt = 1025;
      MAWT02(&f, &ipt, &n, &word);
      drevel::dhs().IERR = 0;
    } else if (c.change == Extend) {
      i32 itab[3] = {10, 60, 0};
      drevel::PTAB73("RVSTRESS", itab, 2, st);
      ASSERT_EQ(st, 7310) << joined();
    }
    const bool forces = c.change != Dtab;
    for (int k = 301; k <= 320; ++k) ASSERT_NO_FATAL_FAILURE(put_three(*this, k, forces));
    const bool rekeyed = c.change == Prem || c.change == OutsideWrite;
    drevel::PSEL73(1, st);
    ASSERT_EQ(st, 0) << joined();
    std::vector<float> r;
    for (int k = 1; k <= 320; ++k) {
      i32 k1 = 1 + k % 7, k2 = 2 + k / 7;
      if (k == 300 && rekeyed) k2 = 1;
      ASSERT_EQ(get("RVSTRESS", {k1, k2}, r), 0) << k << joined();
      ASSERT_EQ(r[3], float(k));
      if (forces) {
        ASSERT_EQ(get("RVFORCES", {1 + k % 3, 1 + k % 5, 1 + k / 15}, r), 0) << k;
        ASSERT_EQ(r[4], float(k));
      }
      ASSERT_EQ(get("RVSTRAIN", strain_keys(k), r), 0) << k;
      ASSERT_EQ(r[3], float(-k));
    }
    if (!forces) {
      EXPECT_NE(get("RVFORCES", {1, 1, 1}, r), 0);
    }
    if (c.change == Large) {
      ASSERT_EQ(get("RVSTRAIN", {2100, 2000}, r), 0);
      EXPECT_EQ(r[3], 1.0f);
    }
    EXPECT_EQ(get("RVSTRESS", {7, 44}, r), rekeyed ? 7306 : 0) << joined();
    if (c.change == PremMoves) {
      ASSERT_EQ(r.size(), 8u);
      EXPECT_EQ(r[2], 44.0f);
      EXPECT_EQ(r[3], 300.0f);
      EXPECT_EQ(r[7], 42.0f);
    }
    drevel::CLOS73(0, st);
    ASSERT_EQ(st, 0);
  }
}

// The same records written to two files, the keys kept for one and dropped for the other by
// an outside write that changes nothing: the tables completed from the kept keys (rising or
// in no order) and those completed from the lists and records on file are the same bytes.
TEST_F(DgTest, TablesCompletedFromKeptKeysEqualThoseReadBackFromTheFiles) {
  std::string bytes[2];
  for (int f = 0; f < 2; ++f) {
    const std::string file = f == 0 ? "kept.KLN" : "read.KLN";
    ASSERT_EQ(open73(1, file, "NEW"), "EMPTY");
    both_bases(1, "TORVEN", 0);
    make_three(*this);
    for (int k = 1; k <= 2000; ++k) ASSERT_NO_FATAL_FAILURE(put_three(*this, k));
    if (f == 1) {
      const std::int64_t u = drevel::hw(slot_of_group("RVSTRAIN"))[drevel::IFTAB], n = 1;
      std::int64_t ipt = 1025, word = 0;
      MARD02(&u, &ipt, &n, &word);
      ipt = 1025;
      MAWT02(&u, &ipt, &n, &word);
      ASSERT_EQ(drevel::dhs().IERR, 0) << joined();
    }
    i32 st = 0;
    drevel::PSEL73(1, st);
    ASSERT_EQ(st, 0) << joined();
    drevel::CLOS73(0, st);
    ASSERT_EQ(st, 0);
    bytes[f] = testsupport::read_file(path(file));
  }
  ASSERT_EQ(bytes[0].size(), bytes[1].size());
  ASSERT_GT(bytes[0].size(), 16384u);
  std::size_t differ = 0;
  const char *a = bytes[0].data(), *b = bytes[1].data();   // a file of megabytes, byte by byte
  for (std::size_t i = 0; i < bytes[0].size(); ++i) differ += a[i] != b[i];
  EXPECT_LE(differ, 4u);   // the file's name in its catalogue
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// Lists long enough for the kept keys to fill many blocks, past the first (from the heap) and
// across the large regions after it (8 blocks of keys, 4 of entries a region): every record
// reads back under its keys, and the tables completed from the kept keys, rising and in no
// order, are the bytes of those completed from the lists and records on file.
TEST_F(DgTest, LongListsOfKeptKeysCompleteTheTablesAsTheFilesDo) {
  constexpr int kRecords = 10 * 65536 + 123;
  std::string bytes[2];
  for (int f = 0; f < 2; ++f) {
    const std::string file = f == 0 ? "kept.KLN" : "read.KLN";
    ASSERT_EQ(open73(1, file, "NEW"), "EMPTY");
    both_bases(1, "TORVEN", 0);
    i32 itab[3] = {-1, 0, 0}, st = 0;
    drevel::PTAB73("RVSTRESS", itab, 2, st);   // keys in no order
    drevel::PTAB73("RVSTRAIN", itab, 2, st);   // keys rising
    ASSERT_EQ(st, 0) << joined();
    for (int k = 0; k < kRecords; ++k) {
      ASSERT_EQ(put("RVSTRESS", {4, float(1 + k % 7), float(1 + k / 7), float(k)}), 0) << k;
      ASSERT_EQ(put("RVSTRAIN", {4, float(1 + k / 1000), float(1 + k % 1000), float(-k)}), 0) << k;
    }
    EXPECT_GT(drevel::temp_keys(slot_of_group("RVSTRAIN")).regions.size(), 4u);
    if (f == 1) {
      // An outside write that changes nothing drops the kept keys.
      const std::int64_t u = drevel::hw(slot_of_group("RVSTRAIN"))[drevel::IFTAB], n = 1;
      std::int64_t ipt = 1025, word = 0;
      MARD02(&u, &ipt, &n, &word);
      ipt = 1025;
      MAWT02(&u, &ipt, &n, &word);
      ASSERT_EQ(drevel::dhs().IERR, 0) << joined();
      EXPECT_FALSE(drevel::temp_keys(slot_of_group("RVSTRAIN")).valid);
    }
    drevel::PSEL73(1, st);
    ASSERT_EQ(st, 0) << joined();
    std::vector<float> r;
    for (int k = 0; k < kRecords; k += 997) {
      ASSERT_EQ(get("RVSTRESS", {1 + k % 7, 1 + k / 7}, r), 0) << k;
      ASSERT_EQ(r[3], float(k));
      ASSERT_EQ(get("RVSTRAIN", {1 + k / 1000, 1 + k % 1000}, r), 0) << k;
      ASSERT_EQ(r[3], float(-k));
    }
    drevel::CLOS73(0, st);
    ASSERT_EQ(st, 0);
    bytes[f] = testsupport::read_file(path(file));
  }
  ASSERT_EQ(bytes[0].size(), bytes[1].size());
  std::size_t differ = 0;
  const char *a = bytes[0].data(), *b = bytes[1].data();   // a file of megabytes, byte by byte
  for (std::size_t i = 0; i < bytes[0].size(); ++i) differ += a[i] != b[i];
  EXPECT_LE(differ, 4u);   // the file's name in its catalogue
}

}  // namespace
}  // namespace dgt

// The page-buffer pool: layout, hash look-up, eviction under a tiny work array, buffered and
// direct transfers.
#include <map>
#include <random>

#include "dhs_fixture.h"
#include "platform/faults.h"

using namespace drevel;

namespace {

class PoolTest : public DhsTest {
 protected:
  // MD-file 1 as a buffered file on a new disk file, with a pool over the rest of the work
  // array (no CD storage).
  void raw_file(const std::string& name) {
    Dhscom& d = dhs();
    d.IPSWAL = d.IPSWMD = -1;
    d.NMDF = 1;
    d.NEXT = DESC_LEN + 1;
    BUOP01();
    ASSERT_EQ(d.IERR, 0);
    i64 indu = indu_of(1), nws = 1024, mx = 0, istat = 3;
    ASSERT_EQ(ICAT00(indu, nws, mx, 1, path(name), istat, 2), 0);
    W(indu + D_AREA) = 2001;
    W(indu + D_MODE) = 1024;
    W(indu + D_LIMIT) = mx;
    W(indu + D_TAIL) = W(indu + D_HEAD) = indu + 9;
    W(indu + D_HWM) = 0;
  }
  i64 pages_of_file(i64 k) {
    i64 s = indu_of(k) + 9, n = 0;
    for (i64 b = W(s + 2); b > s; b = W(b + 2)) ++n;
    return n;
  }
};

TEST_F(PoolTest, LayoutOfTheDefaultWorkArray) {
  dhs().IPSWAL = 0;
  dhs().NEXT = 0;
  BUOP01();
  EXPECT_EQ(dhs().IXHASH, 2);
  EXPECT_EQ(W(2 + 4), 2909);   // first prime after 3 x 968 + 1
  EXPECT_EQ(dhs().first_static, 2916);
  EXPECT_EQ(dhs().NBUF, 968);
  EXPECT_TRUE(has(" HASHING TABLE WITH    2909 ENTRIES AT INDEX"));
  lines.clear();
  HCHK02();
  EXPECT_TRUE(has("     Hashing table size      2909"));
  EXPECT_TRUE(has("     Unused entries          2909"));
  EXPECT_TRUE(has("     Free Buffers             968"));
  // One MD-file row in front of the pool leaves 971 buffers for the count of the start.
  dhs_reset();
  dhs().IPSWMD = -1;
  i64 mnws = 1, unit = 0, len = 0;
  MDOP00(1, 1024, &mnws, &unit, &len);
  EXPECT_EQ(dhs().NBUF, 971);
  // Too small a work array fails with -5.
  dhs_reset();
  i64 l = 3000;
  IDHS00("LENGT", l, 1);
  BUOP01();
  EXPECT_EQ(dhs().IERR, -5);
  EXPECT_TRUE(has("Insufficient buffer area: LENGTH="));
}

TEST_F(PoolTest, TinyPoolEvictsLeastRecentlyUsedPagesAndKeepsTheData) {
  i64 l = 30000;
  IDHS00("LENGT", l, 1);
  raw_file("t.dat");
  i64 nbuf = dhs().NBUF;
  ASSERT_LT(nbuf, 30);
  const i64 pages = 200;
  std::vector<i64> page(1024);
  for (i64 p = 0; p < pages; ++p) {
    for (i64 i = 0; i < 1024; ++i) page[static_cast<std::size_t>(i)] = p * 100000 + i;
    i64 a = p * 1024 + 1;
    ASSERT_EQ(IBWT02(owner_of(1), 1024, page.data(), a), 1024) << joined();
  }
  EXPECT_EQ(pages_of_file(1), nbuf);
  // Evicted pages went to disk, the newest are still in buffers.
  EXPECT_GE(bytes("t.dat").size(), static_cast<std::size_t>((pages - nbuf) * 8192));
  std::mt19937 rng(7);
  for (int n = 0; n < 2000; ++n) {
    i64 p = static_cast<i64>(rng() % pages), off = static_cast<i64>(rng() % 1000);
    i64 v[24];
    i64 a = p * 1024 + off + 1;
    ASSERT_EQ(IBRD02(owner_of(1), 24, v, a), 24);
    ASSERT_EQ(v[0], p * 100000 + off);
    ASSERT_EQ(v[23], p * 100000 + off + 23);
    // Half the reads also change a word.
    if (n % 2 == 0) {
      i64 x = p * 100000 + off;
      a = p * 1024 + off + 1;
      IBWT02(owner_of(1), 1, &x, a);
    }
  }
  lines.clear();
  HCHK02();
  EXPECT_EQ(dhs().IERR, 0) << joined();
  EXPECT_TRUE(has("     Free Buffers               0"));
  FLSH02(1);
  std::vector<unsigned char> b = bytes("t.dat");
  ASSERT_EQ(b.size(), static_cast<std::size_t>(pages * 8192));
  for (i64 p = 0; p < pages; p += 37) {
    i64 w;
    std::memcpy(&w, b.data() + 8 * (p * 1024 + 5), 8);
    EXPECT_EQ(w, p * 100000 + 5);
  }
}

// 4-byte units written and read at any position, in runs inside one page (copied in place
// when the page is in a buffer) and across pages, on a file larger than a tiny pool: every
// unit reads back as last written, and the other half of a word first written half past the
// written data is zero.
TEST_F(PoolTest, UnitsInPlaceAndThroughTheBuffersReadBackAsWritten) {
  i64 l = 30000;
  IDHS00("LENGT", l, 1);
  raw_file("u.dat");
  ASSERT_LT(dhs().NBUF, 30);
  const i64 units = 2 * 1024 * 60;   // 60 pages
  std::vector<std::int64_t> model(static_cast<std::size_t>(units) + 1, -1);   // -1: not known
  i64 hwm = 0;                                                                   // words
  std::mt19937 rng(3);
  std::vector<std::int32_t> buf(3000);
  for (int n = 0; n < 6000; ++n) {
    const bool big = n % 50 == 0;
    const i64 nw = big ? 1 + static_cast<i64>(rng() % 2500) : 1 + static_cast<i64>(rng() % 9);
    // Mostly runs that grow the file in order, as records are written; some anywhere.
    i64 ipt = n % 3 == 0 ? 1 + static_cast<i64>(rng() % static_cast<unsigned>(units - nw))
                         : std::min<i64>(2 * hwm + 1 + static_cast<i64>(rng() % 3), units - nw);
    if (n % 4 != 3 || hwm == 0) {
      for (i64 i = 0; i < nw; ++i) buf[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng());
      const i64 t = (ipt - 1) / 2 + 1, u = (nw + ipt) / 2 - (ipt - 1) / 2;
      if ((ipt - 1) % 2 == 1 && t > hwm) model[static_cast<std::size_t>(ipt - 1)] = 0;
      if ((ipt + nw - 1) % 2 == 1 && t + u - 1 > hwm) model[static_cast<std::size_t>(ipt + nw)] = 0;
      i64 p = ipt;
      MAWS02(1, p, nw, buf.data());
      ASSERT_EQ(dhs().IERR, 0) << joined();
      ASSERT_EQ(p, ipt + nw);
      for (i64 i = 0; i < nw; ++i) model[static_cast<std::size_t>(ipt + i)] = static_cast<std::uint32_t>(buf[static_cast<std::size_t>(i)]);
      hwm = std::max(hwm, t + u - 1);
    } else {
      ipt = 1 + static_cast<i64>(rng() % static_cast<unsigned>(2 * hwm));
      const i64 m = std::min<i64>(nw, 2 * hwm - ipt + 1);
      i64 p = ipt;
      MARS02(1, p, m, buf.data());
      ASSERT_EQ(dhs().IERR, 0) << joined();
      ASSERT_EQ(p, ipt + m);
      for (i64 i = 0; i < m; ++i) {
        const std::int64_t want = model[static_cast<std::size_t>(ipt + i)];
        if (want >= 0) {
          ASSERT_EQ(static_cast<std::uint32_t>(buf[static_cast<std::size_t>(i)]), want) << "unit " << ipt + i;
        }
      }
    }
  }
  EXPECT_EQ(W(indu_of(1) + D_HWM), hwm);
  // On disk too, low unit first.
  FLSH02(1);
  std::vector<unsigned char> b = bytes("u.dat");
  for (i64 u = 1; u <= units && static_cast<std::size_t>(4 * u) <= b.size(); ++u) {
    if (model[static_cast<std::size_t>(u)] < 0) continue;
    std::uint32_t v;
    std::memcpy(&v, b.data() + 4 * (u - 1), 4);
    ASSERT_EQ(v, model[static_cast<std::size_t>(u)]) << "unit " << u;
  }
}

// Pages marked as pointer-table pages stay in the buffers while a stream of other pages goes
// through the pool (at most 7/8 of the buffers are kept); every page still reads back whole.
TEST_F(PoolTest, KeptTablePagesOutliveAStreamOfOtherPages) {
  raw_file("k.dat");
  const i64 nbuf = dhs().NBUF;
  ASSERT_GE(nbuf, 64);
  const i64 pages = 2 * nbuf + 100;
  std::vector<i64> page(1024);
  auto fill = [&](i64 p) {
    for (i64 i = 0; i < 1024; ++i) page[static_cast<std::size_t>(i)] = p * 100000 + i;
  };
  for (i64 p = 0; p < pages; ++p) {
    fill(p);
    i64 a = p * 1024 + 1;
    ASSERT_EQ(IBWT02(owner_of(1), 1024, page.data(), a), 1024) << joined();
  }
  auto resident = [&](i64 p) {
    i64 nw = 1;
    return IBTS02(owner_of(1), indu_of(1) + 9, p * 1024, nw) > 0;
  };
  // Pages 0 .. nbuf-1 read in and marked: only 7/8 of the buffers take the mark.
  for (i64 p = 0; p < nbuf; ++p) {
    i64 v = 0, a = p * 1024 + 8;
    ASSERT_EQ(IBRD02(owner_of(1), 1, &v, a), 1);
    ASSERT_EQ(v, p * 100000 + 7);
    keep_page(owner_of(1), p * 1024 + 7);
  }
  EXPECT_EQ(dhs().n_kept, nbuf - nbuf / 8);
  for (i64 p = nbuf; p < pages; ++p) {
    i64 v = 0, a = p * 1024 + 3;
    ASSERT_EQ(IBRD02(owner_of(1), 1, &v, a), 1);
    ASSERT_EQ(v, p * 100000 + 2);
  }
  i64 kept = 0;
  for (i64 p = 0; p < nbuf - nbuf / 8; ++p) kept += resident(p);
  EXPECT_EQ(kept, nbuf - nbuf / 8);
  for (i64 p = 0; p < pages; p += 7) {
    i64 v[1024], a = p * 1024 + 1;
    ASSERT_EQ(IBRD02(owner_of(1), 1024, v, a), 1024);
    ASSERT_EQ(v[1023], p * 100000 + 1023);
  }
  lines.clear();
  HCHK02();
  EXPECT_EQ(dhs().IERR, 0) << joined();
}

TEST_F(PoolTest, WriteBeyondTheEndClearsTheGapFirst) {
  raw_file("z.dat");
  i64 v = 4242, a = 3000;
  ASSERT_EQ(IBWT02(owner_of(1), 1, &v, a), 1);
  EXPECT_EQ(a, 3001);
  std::vector<unsigned char> b = bytes("z.dat");
  ASSERT_EQ(b.size(), 16384u);   // pages 0 and 1024 cleared on disk
  EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](unsigned char c) { return c == 0; }));
  i64 nw = 1;
  i64 buf = IBTS02(owner_of(1), indu_of(1) + 9, 2999, nw);
  ASSERT_GT(buf, 0);
  EXPECT_EQ(W(buf + 4), owner_of(1));   // modified
  EXPECT_EQ(W(buf + 6 + 951), 4242);
  EXPECT_EQ(W(buf + 6 + 950), 0);
  EXPECT_EQ(W(buf + 6 + 952), 0);
}

TEST_F(PoolTest, ShortPageReadsAreFilledWithIzero) {
  i64 z = 77;
  IDHS00("IZERO", z, 1);
  std::vector<i64> words(100, 5);
  put_bytes("p.dat", std::vector<unsigned char>(reinterpret_cast<unsigned char*>(words.data()),
                                               reinterpret_cast<unsigned char*>(words.data() + 100)));
  raw_file("p.dat");
  W(indu_of(1) + D_HWM) = 1024;
  std::vector<i64> got(1024);
  i64 a = 1;
  ASSERT_EQ(IBRD02(owner_of(1), 1024, got.data(), a), 1024);
  EXPECT_EQ(got[99], 5);
  EXPECT_EQ(got[100], 77);
  EXPECT_EQ(got[1023], 77);
  // Reading past the end of data is refused.
  a = 1000;
  EXPECT_EQ(IBRD02(owner_of(1), 100, got.data(), a), -20);
}

TEST_F(PoolTest, LargeAlignedReadsBypassTheBuffers) {
  raw_file("l.dat");
  std::vector<i64> v(40960);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<i64>(i);
  i64 a = 1;
  ASSERT_EQ(IBWT02(owner_of(1), 40960, v.data(), a), 40960);
  FLSH02(1);
  CLOS02();
  W(indu_of(1) + D_TAIL) = W(indu_of(1) + D_HEAD) = indu_of(1) + 9;
  std::vector<i64> got(20000);
  a = 1;
  ASSERT_EQ(IBRD02(owner_of(1), 20000, got.data(), a), 20000);
  EXPECT_EQ(got[19999], 19999);
  EXPECT_EQ(pages_of_file(1), 1);   // only the last partial page went through a buffer
  a = 2;
  ASSERT_EQ(IBRD02(owner_of(1), 20000, got.data(), a), 20000);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[19999], 20000);
  // The unaligned head goes through a buffer; the aligned rest is again moved directly.
  EXPECT_EQ(pages_of_file(1), 2);
}

TEST_F(PoolTest, LookupFindsLaterPagesAndCollidingPages) {
  raw_file("h.dat");
  std::vector<i64> page(1024, 3);
  i64 a = 2 * 1024 + 1;
  IBWT02(owner_of(1), 1024, page.data(), a);
  i64 nw = 3 * 1024 - 10;
  i64 r = IBTS02(owner_of(1), indu_of(1) + 9, 10, nw);
  EXPECT_LT(r, 0);
  EXPECT_EQ(nw, 2 * 1024 - 10);
  // Pages 0 and 2909 x 1024 share a slot of the 2909 x ... table when it has that size.
  i64 P = W(dhs().IXHASH + 4);
  a = 1;
  IBWT02(owner_of(1), 1024, page.data(), a);
  a = P * 1024 + 1;
  page.assign(1024, 8);
  IBWT02(owner_of(1), 1024, page.data(), a);
  i64 one = 1;
  i64 b0 = IBTS02(owner_of(1), indu_of(1) + 9, 0, one);
  one = 1;
  i64 b1 = IBTS02(owner_of(1), indu_of(1) + 9, P * 1024, one);
  ASSERT_GT(b0, 0);
  ASSERT_GT(b1, 0);
  EXPECT_NE(b0, b1);
  EXPECT_EQ(W(b0 + 6), 3);
  EXPECT_EQ(W(b1 + 6), 8);
  lines.clear();
  HCHK02();
  EXPECT_TRUE(has("     Collision entries          1"));
}

// Modified pages leave a tiny pool in runs of adjacent pages, one transfer each: whatever the
// order the pages are written in, the file ends as written. While a file is only filled, each
// page goes to the disk once (the page being filled is not taken along) and in far fewer
// transfers than pages.
struct Piece {
  i64 word;   // 0-based word of the file
  i64 len;
};

std::vector<Piece> whole_pages(std::vector<i64> order) {
  std::vector<Piece> v;
  for (i64 p : order) v.push_back({p * 1024, 1024});
  return v;
}
std::vector<i64> rising(i64 from, i64 to) {
  std::vector<i64> v;
  for (i64 p = from; p <= to; ++p) v.push_back(p);
  return v;
}
std::vector<i64> falling(i64 from, i64 to) {
  std::vector<i64> v;
  for (i64 p = from; p >= to; --p) v.push_back(p);
  return v;
}

class PoolRunsTest : public PoolTest {
 protected:
  std::map<i64, i64> model;   // word -> value, as written
  i64 serial = 0;
  void write(const Piece& c) {
    std::vector<i64> w(static_cast<std::size_t>(c.len));
    for (i64 i = 0; i < c.len; ++i) w[static_cast<std::size_t>(i)] = model[c.word + i] = ++serial * 7 + 3;
    i64 a = c.word + 1;
    ASSERT_EQ(IBWT02(owner_of(1), c.len, w.data(), a), c.len) << c.word << "\n" << joined();
  }
  // The file as written, and its size, against the model (words never written read 0).
  void expect_file(i64 pages) {
    std::vector<unsigned char> b = bytes("t.dat");
    ASSERT_EQ(b.size(), static_cast<std::size_t>(pages * 8192));
    i64 wrong = 0;
    for (i64 w = 0; w < pages * 1024; ++w) {
      i64 v;
      std::memcpy(&v, b.data() + 8 * w, 8);
      auto it = model.find(w);
      if (v != (it == model.end() ? 0 : it->second) && ++wrong < 5) {
        ADD_FAILURE() << "word " << w;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  i64 writes_counted(const std::string& count) {
    std::ifstream in(count);
    std::string line;
    i64 n = 0;
    while (std::getline(in, line))
      if (line.find("t.dat") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(PoolRunsTest, PagesLeaveInRunsAndTheFileEndsAsWritten) {
  std::vector<Piece> stream;   // a file filled in pieces of 100 words, across page ends
  for (i64 w = 0; w < 120 * 1024; w += 100) stream.push_back({w, std::min<i64>(100, 120 * 1024 - w)});
  std::vector<Piece> two;      // pages from the front rising, from the back falling, in turn
  for (i64 k = 0; k < 59; ++k) {
    two.push_back({k * 1024, 1024});
    two.push_back({(118 - k) * 1024, 1024});
  }
  two.push_back({59 * 1024, 1024});
  std::vector<Piece> pair;     // two streams of pieces in turn, each filling its half, the
  for (i64 a = 0, b = 0; a < 60 * 1024 || b < 60 * 1024; a += 100, b += 250) {   // second faster
    if (a < 60 * 1024) pair.push_back({a, std::min<i64>(100, 60 * 1024 - a)});
    if (b < 60 * 1024) pair.push_back({60 * 1024 + b, std::min<i64>(250, 60 * 1024 - b)});
  }
  std::vector<Piece> again = whole_pages(rising(0, 119));   // pages written again once out
  for (i64 p = 0; p < 120; p += 3) again.push_back({p * 1024 + 17, 300});
  std::mt19937 rng(11);
  for (int k = 0; k < 300; ++k) again.push_back({static_cast<i64>(rng() % (120 * 1024 - 2000)), 1 + static_cast<i64>(rng() % 2000)});
  const std::vector<Piece> last = whole_pages({119});   // the file's end first (the gap cleared)
  struct Case {
    const char* name;
    std::vector<Piece> first, pieces;   // the pieces counted come after the first ones
    bool filled_once;   // each page written once: the file is only filled
    i64 pages_read;     // pages of the file's length then, written in pieces: read once first
  } cases[] = {
      {"rising whole pages", {}, whole_pages(rising(0, 119)), true, 0},
      {"falling whole pages", last, whole_pages(falling(118, 0)), true, 0},
      {"a stream of pieces", {}, stream, true, 0},
      {"two streams of pieces in turn", whole_pages({60}), pair, true, 60},
      {"rising and falling in turn", last, two, true, 0},
      {"pages written again", {}, again, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    model.clear();
    i64 l = 30000;
    IDHS00("LENGT", l, 1);
    raw_file("t.dat");
    ASSERT_LT(dhs().NBUF, 30);
    for (const Piece& p : c.first) write(p);
    const std::string count = path("count.txt");
    plat::fault_setting("count=" + count + ",op=write");
    IOST00(indu_of(1));   // counts the words transferred, read and written
    for (const Piece& p : c.pieces) write(p);
    FLSH02(1);
    const i64 words = W(indu_of(1) + D_CNT);
    plat::fault_setting("");
    ASSERT_EQ(dhs().IERR, 0) << joined();
    expect_file(120);
    if (!c.filled_once) continue;
    EXPECT_EQ(words, (120 + c.pages_read) * 1024);
    if (plat::faults_compiled_in()) {
      EXPECT_LE(writes_counted(count), 120 / 8);
    }
  }
}

// A run whose transfer fails leaves every page of it modified in its buffer: once the disk
// takes writes again the flush writes them, and nothing is lost.
TEST_F(PoolRunsTest, AFailedRunLosesNoPage) {
  if (!plat::faults_compiled_in()) GTEST_SKIP() << "a build without the fault points";
  for (const char* mode : {"eio", "short"}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    model.clear();
    i64 l = 30000;
    IDHS00("LENGT", l, 1);
    raw_file("t.dat");
    plat::fault_setting(std::string("op=write,file=t.dat,at=2,mode=") + mode);
    const std::vector<Piece> pieces = whole_pages(rising(0, 99));
    std::size_t k = 0;
    for (; k < pieces.size(); ++k) {
      std::vector<i64> w(1024, 5);
      i64 a = pieces[k].word + 1;
      if (IBWT02(owner_of(1), 1024, w.data(), a) < 0) break;
      for (i64 i = 0; i < 1024; ++i) model[pieces[k].word + i] = 5;
    }
    ASSERT_LT(k, pieces.size());
    EXPECT_TRUE(has(" *** ERROR FROM IBGT02 *** ERROR WRITING BUFFER TO FILE")) << joined();
    plat::fault_setting("");
    dhs().IERR = 0;
    for (; k < pieces.size(); ++k) write(pieces[k]);
    FLSH02(1);
    ASSERT_EQ(dhs().IERR, 0) << joined();
    expect_file(100);
  }
}

}  // namespace

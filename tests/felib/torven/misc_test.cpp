// Pointer-table header records, record-space chunks, text words of swapped files, and the
// edges of the MD-file routines.
#include "dhs_fixture.h"

using namespace drevel;

namespace {

class MiscTest : public DhsTest {
 protected:
  void SetUp() override {
    DhsTest::SetUp();
    start();
    ASSERT_EQ(open(1, "a.KLN", "NEW"), "EMPTY") << joined();
  }
  i64 ipl1() {
    i64 a[10];
    account_read(1, a);
    return a[4];
  }
  i64 read_int(i64 p) {
    i64 v = 0;
    MARI02(1, p, 1, &v);
    return v;
  }
};

TEST_F(MiscTest, HeaderRecordsOfPointerTables) {
  PhedContext ctx;
  i64 hdr[19] = {0};
  hdr[6] = 1;        // IFTAB
  hdr[7] = 101;      // NRTAB
  hdr[4] = 21474;    // NWALL: the expanded form
  hdr[15] = 3;
  std::int32_t ierr = 1;
  i64 before = ipl1();
  PHED73("RVSTRESS", 1, 2, hdr, ierr, ctx);
  ASSERT_EQ(ierr, 0) << joined();
  i64 A = hdr[10];
  EXPECT_EQ(A, before);
  // nw + F + 1 + NWALL x word 15 = 3 + 7 + 1 + 64422 = 64433 integers: 63 whole sectors.
  EXPECT_EQ(ipl1(), before + 63 * 1024);
  EXPECT_EQ(hdr[2], A + 3 + 7);
  EXPECT_EQ(read_int(A) & 0xffffffff, 2051);
  EXPECT_EQ(read_int(A + 2), 0);
  EXPECT_EQ(read_int(A + 3), 7);
  EXPECT_EQ(read_int(A + 4), 1);      // NRTAB less 100
  EXPECT_EQ(read_int(A + 5), hdr[2]);
  EXPECT_EQ(read_int(A + 7), 21474);
  EXPECT_EQ(read_int(A + 9), 3);
  // Later calls rewrite the used sizes in place.
  hdr[3] = 5;
  hdr[13] = 2;
  PHED73("RVSTRESS", 1, 2, hdr, ierr, ctx);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(read_int(A + 6), 5);
  EXPECT_EQ(read_int(A + 8), 2);
  // A stored record of another group is corrupted.
  lines.clear();
  PHED73("RVFORCES", 1, 2, hdr, ierr, ctx);
  EXPECT_EQ(ierr, -7337);
  EXPECT_TRUE(has("     Pointer table is empty or corrupted, IDGR:RVFORCES"));
  EXPECT_TRUE(has("         NWALL     21474"));
  EXPECT_TRUE(has(" *** ERROR RETURN FROM PHED73, ERROR FLAG = -7337"));
  // Compatible forms for small tables.
  i64 h2[19] = {0};
  h2[6] = 1;
  h2[4] = 10;
  h2[15] = 4;
  h2[3] = 3;
  h2[13] = 2;
  PHED73("RDNODES", 2, 2, h2, ierr, ctx);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(read_int(h2[10] + 3), 5);
  EXPECT_EQ(read_int(h2[10] + 6), 3 * 100000 + 2);
  EXPECT_EQ(read_int(h2[10] + 7), 10 * 100000 + 4);
  i64 h1[19] = {0};
  h1[6] = 1;
  h1[4] = 100;
  PHED73("GNODE", 3, 1, h1, ierr, ctx);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(h1[2], h1[10] + 3 + 5);
  ctx.torven_base = false;
  PHED73("GNODE", 3, 1, h1, ierr, ctx);
  EXPECT_EQ(ierr, -7308);
  // A read-only file refuses the space.
  MACL02(1);
  ASSERT_EQ(open(1, "a.KLN", "READ"), "READ");
  ctx.torven_base = true;
  i64 h3[19] = {0};
  h3[6] = 1;
  h3[4] = 10;
  PHED73("GELMNT", 4, 1, h3, ierr, ctx);
  EXPECT_EQ(ierr, -7319);
  EXPECT_EQ(dhs().IERR, 0);
}

TEST_F(MiscTest, RecordSpaceComesInChunksPerFirstKey) {
  i64 addr = 0;
  std::int32_t st = 1;
  CHNK73("RVSTRESS", 1, 1, addr, 5, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(addr, 2049);
  CHNK73("RVSTRESS", 1, 1, addr, 5, st);
  EXPECT_EQ(addr, 2055);   // five units take six
  CHNK73("RVSTRESS", 2, 1, addr, 10, st);
  EXPECT_EQ(addr, 4097);   // the chunk of key 2
  i64 end = ipl1();
  CHNK73("RVSTRESS", 1, 1, addr, 2048, st);
  EXPECT_EQ(addr, 2 * end - 1);   // a whole chunk goes to the file
  CHNK73("", 0, 0, addr, 0, st);
  EXPECT_EQ(dhs().IERR, 0) << joined();
  // The untouched chunk of key 2 beyond its first sector is given back: nothing here, as
  // both chunks are one sector each.
  MACL02(1);
  ASSERT_EQ(open(1, "a.KLN", "READ"), "READ");
  CHNK73("RVSTRESS", 1, 1, addr, 5, st);
  EXPECT_EQ(st, -7319);
  EXPECT_TRUE(has("     Writing is not allowed on this file."));
  EXPECT_EQ(dhs().IERR, 0);
  CHNK73("", 0, 0, addr, 0, st);
}

TEST_F(MiscTest, TextWordsOfSwappedFiles) {
  auto packed = [](const std::string& t, std::vector<std::int32_t>& out) {
    std::int32_t w[22];
    i64 nch = 0;
    i64 n = pack_text(t, w, nch);
    out.insert(out.end(), w, w + n);
  };
  auto reversed = [](std::vector<std::int32_t> v, std::size_t from) {
    for (std::size_t i = from; i < v.size(); ++i)
      v[i] = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(v[i])));
    return v;
  };
  std::vector<std::int32_t> rec = {0, 7, 103, 0};   // one-key text group: name from unit 5
  packed("NODE SET", rec);
  std::vector<std::int32_t> name_only = rec;
  rec[0] = static_cast<std::int32_t>(rec.size());
  std::vector<std::int32_t> bad = rec;
  for (std::size_t i = 5; i < bad.size(); ++i)
    bad[i] = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(bad[i])));
  std::vector<std::int32_t> fix = bad;
  TXCV00("TDNODE", 1, fix.data(), static_cast<std::int32_t>(fix.size()));
  EXPECT_EQ(fix, bad);                      // file 1 is native
  SWST00(2, 1);
  TXCV00("TDNODE", 1, fix.data(), static_cast<std::int32_t>(fix.size()));
  EXPECT_EQ(fix, rec);
  fix = bad;
  TXCV00("GNODE", 1, fix.data(), static_cast<std::int32_t>(fix.size()));
  EXPECT_EQ(fix, bad);                      // not a text group
  // DATE and TEXT records hold their lines from unit 6.
  std::vector<std::int32_t> date = {0, 1, 0, 2, 12};
  packed("16-DEC-2026", date);
  packed("KTR", date);
  date[0] = static_cast<std::int32_t>(date.size());
  std::vector<std::int32_t> d2 = reversed(date, 5);
  d2[5] = date[5];
  d2[5 + 4] = date[5 + 4];                  // the item headers are integers
  TXCV00("DATE", 1, d2.data(), static_cast<std::int32_t>(d2.size()));
  EXPECT_EQ(d2, date);
  // A header whose low byte is 1 changes nothing; a count beyond the record is cut to it.
  std::int32_t one[2] = {256 + 1, 0x41424344};
  EXPECT_EQ(BYSW00(1, one, 2), 1);
  EXPECT_EQ(one[1], 0x41424344);
  std::int32_t over[3] = {256 * 80 + 21, 0x41424344, 0x45464748};
  EXPECT_EQ(BYSW00(1, over, 3), 21);
  EXPECT_EQ(over[2], 0x48474645);
  SWST00(-2, 1);
  (void)name_only;
}

TEST_F(MiscTest, EdgesOfOpenCloseAndValues) {
  i64 mnws = 1;
  std::string f = path("x.KLN"), st = "NEW     ";
  MAOP02(0, mnws, 1, f, st);
  EXPECT_EQ(dhs().IERR, -202);
  dhs().IERR = 0;
  mnws = 0;
  MAOP02(2, mnws, 1, f, st);
  EXPECT_EQ(dhs().IERR, -206);
  dhs().IERR = 0;
  mnws = 1;
  st = "OLD     ";
  f = path("missing.KLN");
  lines.clear();
  MAOP02(2, mnws, 1, f, st);
  EXPECT_EQ(dhs().IERR, -11);
  EXPECT_EQ(trim_right(st), "ERROR");
  EXPECT_TRUE(has("     File not found."));
  dhs().IERR = 0;
  // Closing a file that is not open is a notice that does not stop later calls.
  MACL02(3);
  EXPECT_EQ(dhs().IERR, 209);
  MACL02(-1);
  EXPECT_EQ(dhs().IERR, -201);
  dhs().IERR = 0;
  // Two words per value: IPT 3 and NW 4 are words 5 to 12.
  i64 file = 1, prec = 2;
  MDPR00(1, &file, &prec);
  std::vector<i64> v = {1, 2, 3, 4, 5, 6, 7, 8}, got(8);
  i64 ipt = 3;
  W(indu_of(1) + D_HWM) = std::max<i64>(W(indu_of(1) + D_HWM), 1024);
  MAWT02(1, ipt, 4, v.data());
  EXPECT_EQ(ipt, 7);
  i64 p = 5;
  ASSERT_EQ(IBRD02(owner_of(1), 8, got.data(), p), 8);
  EXPECT_EQ(got, v);
  ipt = 3;
  std::fill(got.begin(), got.end(), 0);
  MARD02(1, ipt, 4, got.data());
  EXPECT_EQ(ipt, 7);
  EXPECT_EQ(got, v);
  ipt = 9;
  MARD02(1, ipt, 0, got.data());
  EXPECT_EQ(ipt, 9);
  // Close all: the files and the CD files.
  drevel::MACL02(0);
  EXPECT_EQ(W(indu_of(1) + D_LIMIT), 0);
  EXPECT_EQ(W(dhs().cd_file + D_LIMIT), 0);
}

TEST(Cio, WritesThatCannotCompleteFail) {
  char tmpl[] = "/tmp/torven_cio_XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  ::close(fd);
  int err = 0;
  i64 h = CIOOPN(6, err, tmpl);
  ASSERT_GT(h, 0);
  i64 w[4] = {1, 2, 3, 4};
  EXPECT_EQ(CIOTRF(h, 1, 0, 4, w, err), -1);
  EXPECT_NE(err, 0);
  CIOCLS(h, err);
  ::unlink(tmpl);
}

}  // namespace

namespace {

TEST_F(DhsTest, MessageLogGivesTwoLinesOnThePrintUnit) {
  const std::string text(131, 'R');
  CMSG00(text);
  CMSG00("");
  EXPECT_EQ(lines, (std::vector<std::string>{" ROUTINE CMSG00 CALLED:", " " + text,
                                             " ROUTINE CMSG00 CALLED:", " "}));
}

}  // namespace

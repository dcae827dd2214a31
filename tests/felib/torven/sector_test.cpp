// CIO and the sector routines, the backup rule, the print routine and the catalogue open.
#include "dhs_fixture.h"
#include "felib/torven/dg.h"
#include "platform/units.h"
#include "support/full_device.h"

using namespace drevel;

namespace {

// Checks transfers by sector, the opening of files and the printing of lines against small files
// of known content. Most tests open a file with ICAT00, which fills a descriptor in the work array
// W, then hand the descriptor's index to the read and write routines and compare the returned
// count, the descriptor words and the messages. Messages gather in lines, so a test clears it
// before a call whose output it examines. The later tests do the same with sequential units, where
// a position moves from record to record instead of being passed in.
class SectorTest : public DhsTest {
 protected:
  // Opens a file on descriptor 1 (file number 1) with 1024-word sectors.
  i64 open_da(const std::string& name, i64 istat, i64 nws = 1024) {
    i64 mx = 0;
    i64 r = ICAT00(1, nws, mx, 3, path(name), istat, 2);
    // ICAT00 changes istat in place, so one number covers both outcomes: negative for a failed
    // open, else the resulting status. A file with data opened with 2 gives 3, for example.
    return r < 0 ? r : istat;
  }
  // Word k of the file, counted from 0, holds k + 1, so a value read back tells its address: the
  // word at 1024 is 1025.
  void write_words(const std::string& name, i64 n) {
    std::vector<i64> v(static_cast<std::size_t>(n));
    for (i64 i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i + 1;
    put_bytes(name, std::vector<unsigned char>(reinterpret_cast<unsigned char*>(v.data()),
                                               reinterpret_cast<unsigned char*>(v.data() + n)));
  }
};

TEST_F(SectorTest, ReadsStopAtTheEndOfDataAndWritesCoverWholeSectors) {
  write_words("f.dat", 2560);   // 2.5 sectors
  ASSERT_EQ(open_da("f.dat", 2), 3);
  EXPECT_EQ(W(1 + D_END), 2560);
  std::vector<i64> buf(3 * 1024, -1);
  lines.clear();
  // The request runs past the data: from address 1024 only 2560 - 1024 = 1536 words are left, and
  // that count is returned.
  EXPECT_EQ(IINP00(1, 3072, buf.data(), 1024, 1), 1536);
  EXPECT_EQ(buf[0], 1025);
  EXPECT_EQ(buf[1535], 2560);
  // A start address behind the last word is -3 and prints nothing, so callers have only the return
  // value to go by.
  EXPECT_EQ(IINP00(1, 1024, buf.data(), 3072, 1), -3);
  EXPECT_TRUE(lines.empty());
  // One word written at 0 writes the whole sector from the buffer.
  ASSERT_EQ(open_da("g.dat", 3), 4);
  buf.assign(1024, 9);
  // The buffer must hold a full sector even when one word is asked for, because all 1024 words are
  // taken from it.
  EXPECT_EQ(IOUT00(1, 1, buf.data(), 0, 1), 1024);
  EXPECT_EQ(W(1 + D_END), 1024);
  EXPECT_EQ(bytes("g.dat").size(), 8192u);
  // The counter stays idle through transfers.
  EXPECT_EQ(W(1 + D_CNT), -1);
  EXPECT_EQ(ICHK00(1, 1), 0);
  // Counting begins only here: ICHK00 gives 0 before this call and 1024 after the next full
  // sector.
  IOST00(1);
  IOUT00(1, 1024, buf.data(), 1024, 1);
  EXPECT_EQ(ICHK00(1, 1), 1024);
}

TEST_F(SectorTest, MisalignedAndEmptyRequestsReport) {
  ASSERT_EQ(open_da("g.dat", 3), 4);
  lines.clear();
  std::vector<i64> buf(1024, 0);
  // Address 1 is no multiple of the 1024-word sector, so the request ends with -1.
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 1, 1), -1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " ** ERROR ** : Error detected in IOUT00 ");
  EXPECT_TRUE(has(" *** Transfer address not at start of sector :          1"));
  lines.clear();
  // Zero words is only a warning and returns 0, although it is printed under the same error
  // heading. The heading names IOUT00 first and the reading routine as its module.
  EXPECT_EQ(IINP00(1, 0, buf.data(), 0, 1), 0);
  EXPECT_EQ(lines[0], " ** ERROR ** : Error detected in IOUT00( module IINP00) ");
  EXPECT_TRUE(has("Warning: Called with zero words"));
}

TEST_F(SectorTest, DiskFullIsMinusSevenAndSetsTheFlag) {
  SKIP_WITHOUT_FULL_DEVICE();
  i64 mx = 0, istat = 2, nws = 1024;
  ASSERT_EQ(ICAT00(1, nws, mx, 3, "/dev/full", istat, 2), 0);
  std::vector<i64> buf(1024, 1);
  // The open succeeds on this device and the write is what fails. The code comes back both as the
  // return value and in IERR.
  EXPECT_EQ(IOUT00(1, 1024, buf.data(), 0, 1), -7);
  EXPECT_EQ(dhs().IERR, -7);
  EXPECT_TRUE(has("Error status from direct access CIO write:"));
  EXPECT_TRUE(has("     No space left on device"));
}

TEST_F(SectorTest, MarkedHandlesSwapEveryFourBytes) {
  put_bytes("s.dat", {1, 2, 3, 4, 5, 6, 7, 8});
  int err = 0;
  i64 h = CIOOPN(6, err, path("s.dat"));
  ASSERT_GT(h, 0);
  CIOSWP(h, 1);
  i64 w = 0;
  ASSERT_EQ(CIOTRF(h, 2, 0, 1, &w, err), 1);
  unsigned char b[8];
  std::memcpy(b, &w, 8);
  // Bytes turn round within each half of the word: 1 2 3 4 becomes 4 3 2 1. Reversing all eight
  // would give 8 7 6 5 first.
  EXPECT_EQ(std::vector<unsigned char>(b, b + 8), (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));
  CIOCLS(h, err);
  // A fresh open clears the mark.
  h = CIOOPN(6, err, path("s.dat"));
  ASSERT_EQ(CIOTRF(h, 2, 0, 1, &w, err), 1);
  std::memcpy(b, &w, 8);
  EXPECT_EQ(b[0], 1);
  CIOCLS(h, err);
}

TEST_F(SectorTest, BackupMovesTheFileOnlyForNew) {
  put_bytes("m.KLN", {1});
  put_bytes("m.KLN.bak", {2, 2});
  // Status 2 leaves the file alone. This has to be checked before status 1, which moves the file
  // away.
  EXPECT_EQ(DAOP00(path("m.KLN"), 2), 0);
  EXPECT_EQ(bytes("m.KLN").size(), 1u);
  // Trailing blanks are not part of the name. The two-byte backup is replaced by the one-byte
  // file, so only one generation is kept.
  EXPECT_EQ(DAOP00(path("m.KLN") + "   ", 1), 0);
  EXPECT_FALSE(fs::exists(path("m.KLN")));
  EXPECT_EQ(bytes("m.KLN.bak"), std::vector<unsigned char>{1});
  EXPECT_EQ(DAOP00(path("none.KLN"), 1), 0);   // nothing to keep
}

TEST_F(SectorTest, LongPrintLinesAreCutWithAWarning) {
  std::string t(200, 'x');
  PRER00(t, 200);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], " ** WARNING ** From print routine. ");
  EXPECT_EQ(lines[4], " Next line has  200 characters - truncated to 132");
  EXPECT_EQ(lines[5], std::string(132, 'x'));
  // The print routine also blanks the caller's text, over all 200 characters and not just the 132
  // printed.
  EXPECT_EQ(t, std::string(200, ' '));
}

TEST_F(SectorTest, CatalogueOpenStatusesAndNames) {
  dhs().IPSWMD = 0;
  put_bytes("empty.dat", {});
  EXPECT_EQ(open_da("empty.dat", 2), 0);
  // An empty file opened with 2 has the extent -1, while status 3 on the same file gives 0.
  EXPECT_EQ(W(1 + D_END), -1);
  EXPECT_EQ(open_da("empty.dat", 3), 4);
  EXPECT_EQ(W(1 + D_END), 0);
  EXPECT_EQ(open_da("missing.dat", 2), -11);
  lines.clear();
  // Status 4 is a result of an open and not a valid request, so passing it in is refused with -3.
  EXPECT_EQ(open_da("x.dat", 4), -3);
  EXPECT_TRUE(has("     Illegal ISTAT :         4"));
  // Scratch names from the prefix and the unit; after a re-initialisation with the count.
  lines.clear();
  i64 nws = 1024, mx = 0, istat = 5;
  ASSERT_EQ(ICAT00(1, nws, mx, 7, "", istat, 2), 0);
  EXPECT_EQ(istat, 5);
  EXPECT_EQ(mx, MXPHYS_DA);
  EXPECT_TRUE(has(" Direct file opened: " + path("SCR0007") + " "));
  set_ninits(2);
  set_reinfl(1);
  lines.clear();
  // Descriptor 20 is used because descriptor 1 still belongs to the first scratch file. The name
  // gets the count 2 behind SCR0007.
  ASSERT_EQ(ICAT00(20, nws, mx, 7, "", istat, 2), 0);
  EXPECT_TRUE(has(path("SCR00072") + " "));
  // Scratch names are built from both values, so they are put back before anything else is opened.
  set_ninits(0);
  set_reinfl(0);
  EXPECT_FALSE(fs::exists(path("SCR0007")));   // deleted with its handle
  // A mode forced by the caller is not examined.
  put_bytes("f.KLN", std::vector<unsigned char>(16, 0));
  // The file opened below is number 3, matching the 3 given here. Its zero bytes read the same in
  // either byte order.
  SWST00(1, 3);
  lines.clear();
  nws = 1024;
  istat = 6;
  ASSERT_EQ(ICAT00(indu_of(3), nws, mx, 1, path("f.KLN"), istat, 2), 0);
  EXPECT_TRUE(has(" File is swapped (forced)"));
}

}  // namespace

namespace {

class SequentialTest : public SectorTest {
 protected:
  // The units are known to the run-time layer by number, so they are closed here even when a
  // failed ASSERT ended the test early.
  void TearDown() override {
    for (int u : {61, 62, 63}) plat::unit_close(u);
    SectorTest::TearDown();
  }
};

TEST_F(SequentialTest, UnitsOfTheRunTimeLayerHoldRecordsOfNwsWords) {
  dhs().IPSWSA = 0;
  put_bytes("s.dat", {9, 9, 9});
  i64 nws = 4, mx = 0, istat = 1;
  ASSERT_EQ(ICAT00(1, nws, mx, 61, path("s.dat"), istat, 1), 0) << joined();
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(mx, TAPE_LENGTH);
  EXPECT_EQ(bytes("s.dat.bak"), (std::vector<unsigned char>{9, 9, 9}));   // NEW keeps the old file
  EXPECT_TRUE(has(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + path("s.dat")));
  EXPECT_EQ(W(1 + D_END), 0);
  EXPECT_EQ(W(1 + D_ORG), 1);
  i64 a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8}, got[4] = {0, 0, 0, 0};
  EXPECT_EQ(ITPO00(1, a), 4);
  EXPECT_EQ(ITPO00(1, b), 4);
  EXPECT_EQ(W(1 + D_END), 8);
  // The position is the 1-based word where the next record starts: two records of 4 words give 2 x
  // 4 + 1 = 9. Stepping back gives 5 and rewinding gives 1.
  EXPECT_EQ(W(1 + D_POS), 9);
  EXPECT_EQ(ITPB00(1), 0);
  EXPECT_EQ(W(1 + D_POS), 5);
  EXPECT_EQ(ITPR00(1), 0);
  EXPECT_EQ(W(1 + D_POS), 1);
  EXPECT_EQ(ITPB00(1), 0);   // at the first record the position stays
  EXPECT_EQ(W(1 + D_POS), 1);
  EXPECT_EQ(ITPI00(1, got), 4);
  EXPECT_EQ(std::vector<i64>(got, got + 4), std::vector<i64>(a, a + 4));
  // A negative descriptor index turns the writing entry into a read of the next record, here the
  // second one.
  EXPECT_EQ(ITPO00(-1, got), 4);   // the other entry reads
  EXPECT_EQ(std::vector<i64>(got, got + 4), std::vector<i64>(b, b + 4));
  lines.clear();
  EXPECT_EQ(ITPI00(1, got), 1);   // the end of the file: minus the end status of the run-time layer
  EXPECT_TRUE(has(" *** ERROR ***  Error detected in ITPI00")) << joined();
  FCLS00(1);
  EXPECT_FALSE(plat::unit_is_open(61));
  // Opened READ it counts as OLD: its extent is open; a missing file is the run-time status.
  istat = 6;
  ASSERT_EQ(ICAT00(1, nws, mx, 61, path("s.dat"), istat, 1), 0);
  EXPECT_EQ(W(1 + D_END), -1);
  EXPECT_EQ(ITPI00(1, got), 4);
  // A negative extent marks an end not yet known; after one record of 4 words it is -4.
  EXPECT_EQ(W(1 + D_END), -4);
  lines.clear();
  istat = 2;
  i64 r = ICAT00(20, nws, mx, 62, path("none.dat"), istat, 1);
  EXPECT_LT(r, 0);
  EXPECT_TRUE(has(" *** ERROR *** ICAT00 has detected Fortran I/O  error:")) << joined();
  EXPECT_TRUE(has("    Fortran sequential OPEN failed, IOSTAT = ")) << joined();
  EXPECT_EQ(ITPD00(3, 63, got, 1, 4), -999);
}

TEST_F(SequentialTest, SaveFilesWithAUnitAreOpenedAsSequentialScratchUnits) {
  dhs().IPSWSA = 0;
  i64 nsf = 1, nwr = 0, mnwsr = 64, msfu = 63, mcdfu[2] = {0, 0};
  // The null arguments are the MD-file lists, which go with an MD-file count of 0. The non-zero
  // unit in msfu is what makes the save-file sequential.
  OPEN00(0, 0, nsf, nwr, &mnwsr, nullptr, mcdfu, nullptr, &msfu);
  ASSERT_EQ(dhs().IERR, 0) << joined();
  EXPECT_TRUE(has("     SAVE-FILE  1 OPENED ON UNIT  63 WITH INDEX   1 ON MAGNETIC TAPE WITH BLOCKSIZE=    64 WORDS"))
      << joined();
  EXPECT_TRUE(plat::unit_is_open(63));
  std::vector<i64> rec(64, 7), back(64, 0);
  i64 indu = indu_of(1);
  EXPECT_EQ(ITPO00(indu, rec.data()), 64);
  EXPECT_EQ(ITPR00(indu), 0);
  EXPECT_EQ(ITPI00(indu, back.data()), 64);
  EXPECT_EQ(back, rec);
  // The reset must also close the unit, which lives outside the control record.
  dhs_reset();
  EXPECT_FALSE(plat::unit_is_open(63));
}

}  // namespace

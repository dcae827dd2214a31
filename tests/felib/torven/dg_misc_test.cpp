// Result bases, start-up table, files, pointer-table management and superelement edges.
#include "tests/felib/torven/dg_fixture.h"

namespace dgt {
namespace {

TEST_F(DgTest, StartUpTableAndSlots) {
  auto& t = drevel::unitab();
  EXPECT_EQ(t[7].state, 2);
  EXPECT_EQ(t[10].text.substr(0, 21), "INTERNAL DREVEL ARRAY");
  EXPECT_EQ(t[6].state, 0);
  EXPECT_EQ(t[30].state, 0);
  EXPECT_EQ(t[31].state, -2);
  i32 slot = 0, ierr = 0;
  drevel::ASCR73("TESTER", "MY ARRAY", slot, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(slot, 1);
  // The lookup is given only the beginning of the name; it finds the slot all the same and writes
  // the full name back into text, blank-padded, hence the trim before the comparison.
  std::string text = "MY";
  i32 found = 0;
  drevel::FSCR73("TESTER", text, found, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(drevel::trim_right(text), "MY ARRAY");
  // The order of the rows matters: slot 1 is released by the first row, so the second finds it
  // already free and gets 1. Slot 7 is refused with -2, and 0 and 100 are not valid slot numbers.
  struct {
    i32 slot, status;
  } cases[] = {{1, 0}, {1, 1}, {7, -2}, {0, -1}, {100, -1}};
  for (auto c : cases) {
    drevel::RSCR73(c.slot, ierr);
    EXPECT_EQ(ierr, c.status) << c.slot;
  }
  // A second start-up call is silent and keeps the caller's status.
  i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26};
  ierr = 7;
  drevel::KLFTOL(6, -1, nunits, mc, 4, md, ierr);
  EXPECT_EQ(ierr, 7);
}

TEST_F(DgTest, ResultBasesAttachSelectAndRelease) {
  i32 ierr = 0;
  for (i32 u = 31; u <= 40; ++u) {
    i32 a = u, b = 0;
    drevel::SRES73(a, "FORMATTED", b, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Units 31 to 40 have taken all ten places, so an eleventh base is refused with 7399. Unit 50 is
  // accepted further down, once unit 40 has given up its place.
  i32 a = 50, b = 0;
  drevel::SRES73(a, "FORMATTED", b, "DEFAULT", 1, ierr);
  EXPECT_EQ(ierr, 7399);
  // Zero with CURRENT asks which base is selected and returns it in a. The answer is 40, the last
  // one attached, so the refused unit 50 did not disturb the selection.
  a = 0;
  b = 0;
  drevel::SRES73(a, "CURRENT", b, "CURRENT", 0, ierr);
  EXPECT_EQ(a, 40);
  // A negative unit number releases that base. Since 40 was the current input, no input is
  // selected afterwards.
  a = -40;
  drevel::SRES73(a, "FORMATTED", b, "DEFAULT", 0, ierr);
  EXPECT_EQ(drevel::rb().in, 0);
  a = 50;
  drevel::SRES73(a, "FORMATTED", b, "DEFAULT", 0, ierr);
  EXPECT_EQ(ierr, 0);
  i32 nrec = 0, iref[3], nref = 0;
  drevel::GNRC73("GNODE", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, -7308);
  // A blank name matches the first blank slot of the fixed table.
  i32 ind = 0, irec = 0;
  drevel::IDGR73("        ", ind, nref, irec, ierr);
  EXPECT_EQ(ierr, 7309);
  EXPECT_EQ(nref, 0);
}

TEST_F(DgTest, OpenErrorsAndEmptyFiles) {
  EXPECT_EQ(open73(5, "x.KLN", "READ"), "ERROR");
  EXPECT_TRUE(has(" Illegal MD-file number=    5"));
  EXPECT_EQ(open73(1, "missing.KLN", "READ"), "ERROR");
  // The failed opens must not leave the shared error flag set, because the opens that follow
  // depend on it being zero.
  EXPECT_EQ(drevel::dhs().IERR, 0);
  ASSERT_EQ(open73(1, "e.KLN", "NEW"), "EMPTY");
  i32 ierr = 0;
  drevel::CLOS73(0, ierr);
  lines.clear();
  EXPECT_EQ(open73(1, "e.KLN", "OLD"), "RESULTS");
  EXPECT_TRUE(has(" Warning from OPEN73: Old file is empty.")) << joined();
  drevel::CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  i32 nrec = 0, iref[3], nref = 0;
  drevel::GNRC73("GNODE", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, -7308);   // no input base left
}

TEST_F(DgTest, PointerTableSizesAndDeletion) {
  ASSERT_EQ(open73(1, "t.KLN", "NEW"), "EMPTY");
  i32 itab[3] = {10, 20, 0}, st = 0;
  drevel::PTAB73("RVTWO", itab, 2, st);
  EXPECT_EQ(st, 0);
  drevel::PTAB73("RVTWO", itab, 2, st);
  EXPECT_EQ(st, 7310);
  ASSERT_EQ(put("RVTWO", {4, 8, 15, 1}), 0);
  // The record at keys (8, 15) needs at least 8 rows, so a table cut down to 5 is refused with
  // 7333.
  i32 small[3] = {5, 20, 0};
  drevel::PTAB73("RVTWO", small, 2, st);
  EXPECT_EQ(st, 7333);
  // 46339 x 46339 is 2147302921, which still fits a signed 32-bit integer; the table is refused
  // although its entry count does not overflow.
  i32 huge[3] = {46339, 46339, 0};
  drevel::PTAB73("RVBIG", huge, 2, st);
  EXPECT_EQ(st, -7335);
  // A key beyond the sizes extends the table and keeps the records.
  EXPECT_EQ(put("RVTWO", {4, 12, 25, 2}), 7305);
  both_bases(1, "TORVEN");
  std::vector<float> r;
  EXPECT_EQ(get("RVTWO", {8, 15}, r), 0);
  EXPECT_EQ(r[3], 1.0f);
  EXPECT_EQ(get("RVTWO", {12, 25}, r), 0);
  // Read with fewer keys than the group has: the missing key is none, never the word that
  // happens to follow the caller's array.
  {
    // The 15 is bait: the call passes a count of 1, and a reader that went past it would find the
    // stored record (8, 15) and return 0 instead of 7305.
    const i32 keys[2] = {8, 15};
    i32 nw = 0, ierr = 0;
    std::vector<float> buf(20);
    lines.clear();
    drevel::GRES73("RVTWO", nw, keys, 1, buf.data(), 20, ierr);
    EXPECT_EQ(ierr, 7305) << joined();
    EXPECT_TRUE(has("Wrong number of Reference values.")) << joined();
  }
  drevel::DTAB73("RVTWO", st);
  EXPECT_EQ(st, 7306);   // positions without a record are reported, the group goes all the same
  i32 ind = 0, nref = 0, irec = 0;
  drevel::IDGR73("RVTWO", ind, nref, irec, st);
  EXPECT_EQ(st, 7331);
  drevel::i64 fst = 0;
  drevel::FSAV73(0, fst);
  EXPECT_EQ(fst, 0);
}

TEST_F(DgTest, SuperelementStoredTwiceAndReleased) {
  ASSERT_EQ(open73(1, "s.KLN", "NEW"), "EMPTY");
  ASSERT_EQ(put("GCOORD", {5, 1, 1, 1, 1}), 0);
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  EXPECT_EQ(ierr, 0);
  drevel::PSEL73(1, ierr);
  EXPECT_EQ(ierr, 7342);
  lines.clear();
  drevel::PSEL73(0, ierr);
  EXPECT_TRUE(has("  ** Superelement reference   0 should not be used.")) << joined();
  drevel::i64 dst = 0;
  drevel::DSEL73(dst);
  EXPECT_GE(dst, 0);
  i32 ind = 0, nref = 0, irec = 0;
  // The output side no longer knows the group, yet after the reopen superelement 1 can be selected
  // and its record read. DSEL73 therefore drops the working copy, not what PSEL73 stored.
  drevel::IDGW73("GCOORD", ind, nref, irec, ierr);
  EXPECT_EQ(ind, 0);
  drevel::CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(open73(1, "s.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  i32 isup = 1;
  drevel::CSEL73(isup, ierr);
  EXPECT_EQ(ierr, 0) << joined();
  std::vector<float> r;
  EXPECT_EQ(get("GCOORD", {1}, r), 0);
}

TEST_F(DgTest, ExtensionFilesReservedAndOpened) {
  ASSERT_EQ(open73(1, "x.KLN", "NEW"), "EMPTY");
  i32 files[2] = {1, 2}, ierr = 0;
  drevel::EXTC73(files, 2, ierr);
  EXPECT_EQ(ierr, 0) << joined();
  i32 bad[2] = {1, 3};
  drevel::EXTC73(bad, 2, ierr);
  EXPECT_EQ(ierr, -209);
  drevel::i64 f = 1, x = 0;
  std::string name = path("x.KLN"), st = "NEW     ";
  drevel::EXTF73(f, x, 0, name, st);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(drevel::trim_right(name), path("x.KLN2"));
  // File 2 is the last one reserved, so it has no extension to move to. The refusal comes back in
  // the status text, whose eight characters are just enough for EXCEEDED.
  drevel::i64 f2 = 2, x2 = 0;
  std::string n2 = path("y.KLN"), st2 = "NEW     ";
  drevel::EXTF73(f2, x2, 0, n2, st2);
  EXPECT_EQ(drevel::trim_right(st2), "EXCEEDED");
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

TEST_F(DgTest, OneKeyAndKeylessTablesGrowAsRecordsArrive) {
  ASSERT_EQ(open73(1, "g.KLN", "NEW"), "EMPTY");
  // Both tables start with room for 2 entries, so GCOORD key 3, which is seen[2], is the first to
  // force an extension. IDENT has no key of its own and is read by order of arrival.
  i32 itab[3] = {2, 0, 0}, st = 0;
  drevel::PTAB73("GCOORD", itab, 1, st);
  ASSERT_EQ(st, 0);
  drevel::PTAB73("IDENT", itab, 20, st);
  ASSERT_EQ(st, 0);
  std::vector<i32> seen;
  for (int k = 1; k <= 40; ++k) seen.push_back(put("GCOORD", {5, static_cast<float>(k), 1.0f * k, 0, 0}));
  for (int k = 1; k <= 5; ++k) put("IDENT", {3, static_cast<float>(k), 0});
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[2], 7305);   // the first key beyond the table extends it
  both_bases(1, "TORVEN");
  std::vector<float> r;
  // Keys 1 and 2 lie in the original table, 3 is the first extension, and 17 and 40 show that
  // later growth kept the earlier entries.
  for (int k : {1, 2, 3, 17, 40}) {
    ASSERT_EQ(get("GCOORD", {k}, r), 0) << k;
    EXPECT_EQ(r[2], static_cast<float>(k));
  }
  EXPECT_EQ(get("GCOORD", {41}, r), 7305);
  ASSERT_EQ(get("IDENT", {5}, r), 0);
  EXPECT_EQ(r[1], 5.0f);
  i32 nrec = 0, iref[3], nref = 0;
  drevel::GNRC73("GCOORD", nrec, iref, nref, st);
  EXPECT_EQ(nrec, 40);
  EXPECT_EQ(iref[0], 40);
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

TEST_F(DgTest, CloseReportsAFailedWriteBack) {
  ASSERT_EQ(open73(1, "w.KLN", "NEW"), "EMPTY");
  for (int k = 1; k <= 50; ++k) ASSERT_EQ(put("GCOORD", {5, static_cast<float>(k), 0, 0, 0}), 0);
  // The file's descriptor goes away under the layer: the pages cannot be written back.
  int err = 0;
  // The descriptor is closed directly, without telling the layer, so CLOS73 still takes the file
  // as open and tries to write to it.
  drevel::CIOCLS(drevel::W(drevel::indu_of(1) + drevel::D_HANDLE), err);
  i32 ierr = 0;
  drevel::CLOS73(0, ierr);
  EXPECT_EQ(ierr, -7349);
  EXPECT_TRUE(has(" *** ERROR CLOS73, FLAG= -7349")) << joined();
  EXPECT_EQ(drevel::dhs().IERR, 0);   // later opens still work
  EXPECT_EQ(open73(2, "v.KLN", "NEW"), "EMPTY");
}

}  // namespace
}  // namespace dgt

#include "felib/environment/services.h"
#include "platform/run_exit.h"

namespace dgt {
namespace {

TEST_F(DgTest, WindupClosesTheBasesOnceAndEndsTheRunTheSecondTime) {
  ASSERT_EQ(open73(1, "wd.KLN", "NEW"), "EMPTY");
  ASSERT_EQ(put("GCOORD", {5, 1, 2, 3, 4}), 0);
  // Clears the mark of an earlier windup, so that the next call counts as the first one in this
  // process. The same call at the end of the test does this for the tests that follow.
  drevel::RWNDUP();
  drevel::run_windup();
  EXPECT_EQ(drevel::GWNDUP(), -1);
  EXPECT_EQ(drevel::out_slot()->kind, "");   // the TORVEN base was closed
  // What was written survives: the file opens with its catalogue.
  EXPECT_EQ(open73(1, "wd.KLN", "READ"), "RESULTS");
  // With the trap in place, ending the run throws RunEnded instead of stopping the test process,
  // so the exit status can be checked.
  plat::ExitTrap trap;
  try {
    drevel::run_windup();
    ADD_FAILURE() << "a second windup must end the run";
  } catch (const plat::RunEnded& e) {
    EXPECT_EQ(e.status, 1);
  }
  drevel::RWNDUP();
}

}  // namespace
}  // namespace dgt

// Result files built through the data-group routines: written, closed, reopened and read by
// key and in sequence; superelements selected in turn; statuses of the keyed reader and writer.
#include "tests/felib/torven/dg_fixture.h"

namespace dgt {
namespace {

// A superelement of four nodes with coordinates, two elements, an identification, a node
// text and a chained load group.
void write_model(DgTest& t, i32 sup, float offset) {
  // Word 1 of a record is its own length, so in this function it must equal the count of values in
  // the braces. The superelement number goes in word 2, which lets a test check r[1] to see whose
  // IDENT it has read.
  ASSERT_EQ(t.put("IDENT", {5, static_cast<float>(sup), 1, 2, 3}), 0) << t.joined();
  for (int n = 1; n <= 4; ++n) {
    // GNODE: kind 3, the key (internal node number) in word 3.
    ASSERT_EQ(t.put("GNODE", {5, static_cast<float>(100 + n), static_cast<float>(n), 6, 0}), 0) << t.joined();
    // Here the key is word 2, not word 3 as in GNODE. The offset marks the superelement: node 1
    // has 1 in word 3 with offset 0 and 101 with offset 100, under the same key.
    ASSERT_EQ(t.put("GCOORD", {5, static_cast<float>(n), offset + n, 2.0f * n, 0.5f}), 0);
  }
  for (int e = 1; e <= 2; ++e)
    ASSERT_EQ(t.put("GELMNT1", {9, static_cast<float>(10 + e), static_cast<float>(e), 24, 0, static_cast<float>(e),
                                static_cast<float>(e + 1), static_cast<float>(e + 2), 4}),
              0);
  // The three records share key 2 and so form one chain; k is data that tells them apart when the
  // chain is read in sequence.
  for (int k = 1; k <= 3; ++k) ASSERT_EQ(t.put("BLDEP", {6, 2, static_cast<float>(k), 0, 0, 1}), 0);
  i32 key = 1, nref = 1, ierr = 0;
  std::string lines = "first node";
  // PTXT73 is given a bare pointer and a line width of 16, so the buffer must really hold 16
  // characters. "first node" has 10 and gets six blanks, which come back when the text is read.
  lines.resize(16, ' ');
  drevel::PTXT73("TDNODE", &key, nref, "CORNER", 1, lines.data(), 16, 1, ierr);
  ASSERT_EQ(ierr, 0) << t.joined();
}

// Follows one superelement through a whole cycle. The file goes from EMPTY to RESULTS between the
// two opens, and what is read afterwards must match the records of write_model word for word.
TEST_F(DgTest, SuperelementWrittenClosedReopenedAndReadByKeyAndInSequence) {
  ASSERT_EQ(open73(1, "model.KLN", "NEW"), "EMPTY") << joined();
  write_model(*this, 1, 0.0f);
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();

  ASSERT_EQ(open73(1, "model.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  // Zero names no particular superelement; the call picks the one in the file and hands its number
  // back through isup.
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  EXPECT_EQ(isup, 1);

  i32 nrec = 0, iref[3] = {0, 0, 0}, nref = 0;
  drevel::GNRC73("GCOORD", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 4);
  EXPECT_EQ(iref[0], 4);
  drevel::GNRC73("IDENT", nrec, iref, nref, ierr);
  EXPECT_EQ(nrec, 1);
  // A one-key kind-5 group counts the keys that have records.
  drevel::GNRC73("BLDEP", nrec, iref, nref, ierr);
  EXPECT_EQ(nrec, 1);

  std::vector<float> r;
  ASSERT_EQ(get("GCOORD", {3}, r), 0) << joined();
  EXPECT_EQ(r, (std::vector<float>{5, 3, 3, 6, 0.5f}));
  ASSERT_EQ(get("GNODE", {2}, r), 0);
  EXPECT_EQ(r, (std::vector<float>{5, 102, 2, 6, 0}));
  ASSERT_EQ(get("IDENT", {1}, r), 0);
  EXPECT_EQ(r[1], 1.0f);

  // The chain under one key: 7351, 7351, 7352 in sequence.
  i32 st = 0;
  // SFIR73 sets the group and the starting point, and the GREC73 calls then step through the
  // records. Status 7351 means that more records follow under the same key, 7352 that this was the
  // last of the chain.
  drevel::SFIR73("BLDEP", 1, st);
  std::vector<i32> seen;
  std::vector<float> buf(20);
  for (int i = 0; i < 3; ++i) {
    std::string nm = "BLDEP";
    i32 nw = 0, maxbuf = 20;
    drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
    seen.push_back(st);
    EXPECT_EQ(buf[2], static_cast<float>(i + 1));
  }
  EXPECT_EQ(seen, (std::vector<i32>{7351, 7351, 7352}));
  {
    // The end of a chain is not the end of the group: 7352 still delivered a record, and it takes
    // one more read to get 7303.
    std::string nm = "BLDEP";
    i32 nw = 0, maxbuf = 20;
    drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
    EXPECT_EQ(st, 7303);
  }
  // GCOORD in sequence: keys 1..4, then the end, then the first again.
  drevel::SFIR73("GCOORD", 0, st);
  for (int n = 1; n <= 4; ++n) {
    std::string nm = "GCOORD";
    i32 nw = 0, maxbuf = 20;
    drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(buf[1], static_cast<float>(n));
  }
  std::string nm = "GCOORD";
  i32 nw = 0, maxbuf = 20;
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  EXPECT_EQ(st, 7303);
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  EXPECT_EQ(buf[1], 1.0f);

  // Neither buffer is ended by a null character, so the checks below build strings with explicit
  // lengths. There is room for two text lines, but one was stored and nlin reports 1.
  char cname[8];
  char text[2 * 16];
  i32 nname = 0, nlin = 0, key = 1;
  drevel::GTXT73("TDNODE", &key, 1, cname, 8, nname, 2, text, 16, nlin, st);
  ASSERT_EQ(st, 0) << joined();
  EXPECT_EQ(nname, 1);
  EXPECT_EQ(nlin, 1);
  EXPECT_EQ(std::string(cname, 8), "CORNER  ");
  EXPECT_EQ(std::string(text, 16), "first node      ");
}

// Both superelements use the same groups and keys and differ in IDENT and in the coordinate
// offset, so a read that landed in the wrong one would show in the values.
TEST_F(DgTest, TwoSuperelementsSelectedInTurn) {
  ASSERT_EQ(open73(1, "two.KLN", "NEW"), "EMPTY");
  i32 ierr = 0;
  write_model(*this, 1, 0.0f);
  drevel::PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  // The second model repeats the keys of the first. A repeated key in GCOORD gives 7307, so the
  // status checks in write_model also prove that writing starts again with empty tables after this
  // call.
  drevel::RSEL73(ierr);
  write_model(*this, 2, 100.0f);
  drevel::PSEL73(2, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0);

  ASSERT_EQ(open73(1, "two.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  std::vector<float> r;
  // Going 2, 1, 2 selects backwards and then returns to a superelement already visited, which a
  // plain pass in file order would not exercise.
  for (i32 sup : {2, 1, 2}) {
    // CSEL73 can write to its argument, as the call with 0 in the test above shows, so a copy
    // keeps sup intact for the comparisons.
    i32 isup = sup;
    drevel::CSEL73(isup, ierr);
    ASSERT_EQ(ierr, 0) << joined();
    ASSERT_EQ(get("GCOORD", {1}, r), 0);
    EXPECT_EQ(r[2], sup == 1 ? 1.0f : 101.0f);
    ASSERT_EQ(get("IDENT", {1}, r), 0);
    EXPECT_EQ(r[1], static_cast<float>(sup));
  }
  i32 isup = 7;
  // Without clearing, has() could match a line printed by an earlier call.
  lines.clear();
  drevel::CSEL73(isup, ierr);
  EXPECT_EQ(ierr, 7345);
  EXPECT_TRUE(has("     Specified Reference not found. IREF:       7")) << joined();
  // After a failed selection no group of that file is known.
  i32 ind = 0, nref = 0, irec = 0;
  drevel::IDGR73("GCOORD", ind, nref, irec, ierr);
  EXPECT_EQ(ierr, 7309);

  // GSEL73 moves on from the number in isup, so the variable is carried from round to round: 0
  // leads to 1, 1 to 2, and 2 to the end status 7301. Storing either the number or the status lets
  // one vector check both.
  std::vector<i32> order;
  isup = 0;
  for (int i = 0; i < 3; ++i) {
    drevel::GSEL73(isup, ierr);
    order.push_back(ierr == 0 ? isup : ierr);
  }
  EXPECT_EQ(order, (std::vector<i32>{1, 2, 7301}));
}

// Leaves GCOORD with records under keys 1, 3 and 5. The gap at 2 and the limit at 5 are what the
// keyed statuses further down depend on.
TEST_F(DgTest, KeyedStatusesAndTexts) {
  ASSERT_EQ(open73(1, "st.KLN", "NEW"), "EMPTY");
  ASSERT_EQ(put("GCOORD", {5, 1, 1, 1, 1}), 0);
  ASSERT_EQ(put("GCOORD", {5, 3, 3, 3, 3}), 0);
  lines.clear();
  // Duplicate key: the first record stays.
  EXPECT_EQ(put("GCOORD", {5, 1, 9, 9, 9}), 7307);
  EXPECT_TRUE(has("Record is already established. IDGR:GCOORD")) << joined();
  EXPECT_EQ(put("GCOORD", {5, 0, 9, 9, 9}), -7336);
  // A record cut to the buffer: space for the whole, 7304.
  std::vector<float> big(100, 7.0f);
  // The length word says 100 and the key is 5, while maxbuf below offers 40 words. The record is
  // still established under key 5 at its full length.
  big[0] = 100;
  big[1] = 5;
  i32 nw = 100, maxbuf = 40, st = 0;
  drevel::PRES73("GCOORD", nw, big.data(), maxbuf, st);
  EXPECT_EQ(st, 7304);
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(open73(1, "st.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  std::vector<float> r;
  EXPECT_EQ(get("GCOORD", {1}, r), 0);
  EXPECT_EQ(r[1], 1.0f);
  EXPECT_EQ(r[2], 1.0f);
  // The highest key is 5. Key 2 lies inside the table but has no record, giving 7306; keys 9 and 0
  // lie outside it, giving 7305. Key 5 exists with 100 words, so a buffer of 3 gives 7304.
  struct Case {
    std::vector<i32> keys;
    i32 maxbuf, status;
    const char* text;
  } cases[] = {
      {{2}, 200, 7306, "Record is empty or not established."},
      {{9}, 200, 7305, "Reference outside pointer table."},
      {{0}, 200, 7305, "Reference outside pointer table."},
      {{5}, 3, 7304, "Data group longer than buffer."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get("GCOORD", c.keys, r, c.maxbuf), c.status) << c.keys[0];
    EXPECT_EQ(drevel::trim_right(drevel::status_text(c.status, 60)), c.text);
  }
  EXPECT_EQ(get("GCOORD", {5}, r, 3), 7304);
  // A buffer that is too short is still filled as far as it goes. Word 1 keeps the full length of
  // 100, which tells the caller how much room the record needs.
  EXPECT_EQ(r, (std::vector<float>{100, 5, 7}));
  EXPECT_EQ(get("RSUMLOAD", {1}, r), 7309);
  i32 nrec = 0, iref[3], nref = 0;
  drevel::GNRC73("NOSUCHGR", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 7331);
  // The cut record was written in part: its first 40 words, the rest is whatever the space held.
  EXPECT_EQ(get("GCOORD", {5}, r, 100), 0);
  EXPECT_EQ(r.size(), 100u);
  EXPECT_EQ(r[39], 7.0f);
}

TEST_F(DgTest, TwoKeyTablesTemporaryThenCompletedAndDoubleChains) {
  ASSERT_EQ(open73(1, "two.KLN", "NEW"), "EMPTY");
  // A two-key group of unknown size, and a double-precision two-key chained group.
  i32 itab[3] = {-1, 0, 0}, st = 0;
  drevel::PTAB73("RVSTRESS", itab, 2, st);
  ASSERT_EQ(st, 0) << joined();
  drevel::PTAB73("RDCHAIN", itab, 252, st);
  ASSERT_EQ(st, 0) << joined();
  // Fifteen records, with the product of the keys in word 5, so that a record can be recognised by
  // its value: (3, 4) must give 12.
  for (int c = 1; c <= 3; ++c)
    for (int e = 1; e <= 5; ++e)
      ASSERT_EQ(put("RVSTRESS", {6, static_cast<float>(c), static_cast<float>(e), 0, 1.0f * c * e, 0.25f}), 0)
          << joined();
  // Words 2 and 6 hold the keys 2 and 4 in all three records, which chains them; k changes the
  // data words.
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(put("RDCHAIN", {7, 2, 0, 0, static_cast<float>(k), 4, 1.0000001f + k}), 0) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(open73(1, "two.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  std::vector<float> r;
  ASSERT_EQ(get("RVSTRESS", {3, 4}, r), 0) << joined();
  EXPECT_EQ(r[4], 12.0f);
  i32 nrec = 0, iref[3], nref = 0;
  drevel::GNRC73("RVSTRESS", nrec, iref, nref, ierr);
  EXPECT_EQ(nrec, 15);
  // iref returns the extent of the table in each key, here 3 by 5, next to the count of 15
  // records.
  EXPECT_EQ(iref[0], 3);
  EXPECT_EQ(iref[1], 5);
  // Order 2 walks key 1 fastest.
  drevel::SFIR73("RVSTRESS", 2, st);
  std::vector<float> buf(10);
  std::string nm = "RVSTRESS";
  i32 nw = 0, maxbuf = 10;
  // The first record is (1, 1) in either order, so the second read is the one that tells: with key
  // 1 fastest it is (2, 1), with key 2 fastest it would be (1, 2).
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
  EXPECT_EQ(buf[1], 2.0f);
  EXPECT_EQ(buf[2], 1.0f);
  // Three double records chained under (2, 4): 7351, 7351, 7352 via the chain links.
  EXPECT_EQ(get("RDCHAIN", {2, 4}, r), 7351) << joined();
  EXPECT_EQ(r[6], 1.0000001f);
  drevel::GNRC73("RDCHAIN", nrec, iref, nref, ierr);
  // Three records under one key pair count as three here, unlike BLDEP, where three records under
  // one key count as one.
  EXPECT_EQ(nrec, 3);
  nm = "RDCHAIN";
  drevel::SFIR73("RDCHAIN", 1, st);
  std::vector<i32> seen;
  for (int i = 0; i < 3; ++i) {
    maxbuf = 10;
    drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
    seen.push_back(st);
    EXPECT_EQ(buf[6], 1.0000001f + i);
  }
  EXPECT_EQ(seen, (std::vector<i32>{7351, 7351, 7352}));
}

// One file is written and read without being closed in between, so changes to a record must be
// visible to the next keyed read.
TEST_F(DgTest, PartialWritesAndDeletion) {
  ASSERT_EQ(open73(1, "p.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN");
  ASSERT_EQ(put("GCOORD", {5, 1, 1, 2, 3}), 0);
  ASSERT_EQ(put("GCOORD", {5, 2, 4, 5, 6}), 0);
  i32 key = 1, nval = 2, st = 0;
  float w[2] = {8, 9};
  drevel::PREM73("GCOORD", 5, &key, 1, 3, w, nval, st);
  EXPECT_EQ(st, 7304) << joined();   // words 3..5 to write, two given
  std::vector<float> r;
  // The writer's own file as input: the temporary table is completed by SRES73.
  EXPECT_EQ(get("GCOORD", {1}, r), 0) << joined();
  // Words count from 1: the two values given went to words 3 and 4, and word 5 keeps its old 3
  // although the status was 7304.
  EXPECT_EQ(r, (std::vector<float>{5, 1, 8, 9, 3}));
  // Growing moves the record: word 1 becomes the new length, the old words stay.
  float w2[1] = {42};
  nval = 1;
  drevel::PREM73("GCOORD", 15, &key, 1, 15, w2, nval, st);
  EXPECT_EQ(st, 0) << joined();
  EXPECT_EQ(get("GCOORD", {1}, r), 0);
  ASSERT_EQ(r.size(), 15u);
  // This 8 came from the partial write above, so the moved record carries its latest contents.
  EXPECT_EQ(r[2], 8.0f);
  EXPECT_EQ(r[14], 42.0f);
  // The record has 15 words, so a write starting at word 16 is refused with 7332.
  drevel::PREM73("GCOORD", 15, &key, 1, 16, w2, nval, st);
  EXPECT_EQ(st, 7332);
  i32 nw = 0;
  key = 2;
  drevel::DREC73("GCOORD", nw, &key, 1, st);
  EXPECT_EQ(st, 0);
  // nw went in as 0 and returns the length of the deleted record.
  EXPECT_EQ(nw, 5);
  drevel::DREC73("GCOORD", nw, &key, 1, st);
  EXPECT_EQ(st, 7305);   // the highest key was deleted: the table is one shorter
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

TEST_F(DgTest, DateTextAndHierarchyKeptAcrossSelections) {
  ASSERT_EQ(open73(1, "d.KLN", "NEW"), "EMPTY");
  i32 iref[2] = {7, 8}, st = 0;
  // The text is one block of fixed 72-character lines: 18 characters plus 54 blanks, then 11 plus
  // 61. A wrong blank count would shift the start of the second line.
  std::string lines = std::string("run of 16 december").append(54, ' ') + std::string("second line").append(61, ' ');
  drevel::PTXT73("DATE", iref, 2, "", 0, lines.data(), 72, 2, st);
  ASSERT_EQ(st, 0) << joined();
  ASSERT_EQ(put("HIERARCH", {5, 1, 1, 0, 0}), 0);
  drevel::PSEL73(1, st);
  ASSERT_EQ(st, 0);
  drevel::RSEL73(st);
  EXPECT_EQ(st, 0);
  i32 ind = 0, nref = 0, irec = 0;
  // After RSEL73 the writer still knows HIERARCH, whereas DATE is gone from its tables and is
  // checked further down by reading it back from the reopened file.
  drevel::IDGW73("HIERARCH", ind, nref, irec, st);
  EXPECT_GT(ind, 0);
  drevel::IDGW73("DATE", ind, nref, irec, st);
  EXPECT_EQ(ind, 0);
  drevel::CLOS73(0, st);
  ASSERT_EQ(open73(1, "d.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, st);
  char text[3 * 72], cname[8];
  // nname starts at 9 so that the 0 expected below has to come from the call: the text was written
  // with an empty name.
  i32 nname = 9, nlin = 0, one = 1;
  // Fewer lines asked for than the record holds: two of three is not an error.
  drevel::GTXT73("DATE", &one, 1, cname, 8, nname, 1, text, 72, nlin, st);
  EXPECT_EQ(st, 0) << joined();
  EXPECT_EQ(nname, 0);
  EXPECT_EQ(nlin, 1);
  EXPECT_EQ(drevel::trim_right(std::string_view(text, 72)), "run of 16 december");
  // Asking for three lines when two are stored gives nlin 2; the second starts 72 characters into
  // the buffer.
  drevel::GTXT73("DATE", &one, 1, cname, 8, nname, 3, text, 72, nlin, st);
  EXPECT_EQ(nlin, 2);
  EXPECT_EQ(drevel::trim_right(std::string_view(text + 72, 72)), "second line");
  std::vector<float> r;
  ASSERT_EQ(get("DATE", {1}, r), 0);
  EXPECT_EQ(r[1], 7.0f);
  EXPECT_EQ(r[2], 8.0f);
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// Links two chained records into a circle by hand and checks that counting them still comes to an
// end.
TEST_F(DgTest, ADamagedChainCycleEnds) {
  ASSERT_EQ(open73(1, "c.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN", 0);
  for (int k = 0; k < 2; ++k) ASSERT_EQ(put("BNLOAD", {7, 3, 0, 0, 0, 4, static_cast<float>(k)}), 0);
  i32 st = 0;
  drevel::PTCL73("BNLOAD", st);
  ASSERT_EQ(st, 0) << joined();
  i32 ind = 0, nref = 0, irec = 0;
  drevel::IDGR73("BNLOAD", ind, nref, irec, st);
  int s = drevel::slot_of(ind);
  drevel::i64* h = drevel::hw(s);
  // The entry of key pair (3, 4) lies (3 - 1) rows of h[15] entries beyond IPTAB, then 4 further.
  // With rows of 4 entries that would be IPTAB + 12.
  drevel::i64 first = drevel::entry_read(s, h[drevel::NWALL] > 0 ? h[drevel::IPTAB] + h[15] * 2 + 4 : 0);
  ASSERT_GT(first, 0);
  drevel::i64 second = drevel::link_read(s, first);
  // Both addresses must be real before the link is rewritten, or link_write would be given a place
  // that holds no record.
  ASSERT_GT(second, 0);
  drevel::link_write(s, second, first);   // the chain now runs in a circle
  i32 nrec = 0, iref[3];
  drevel::GNRC73("BNLOAD", nrec, iref, nref, st);
  // A count above the two real records proves that the walk did follow the circle; the upper bound
  // shows that chain_limit stopped it.
  EXPECT_GT(nrec, 2);
  EXPECT_LE(nrec, drevel::chain_limit(s) + 1);
}

}  // namespace
}  // namespace dgt

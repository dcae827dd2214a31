// Edges of the keyed slice reader, counts of absent groups and deleting a chain.
#include "tests/felib/torven/dg_fixture.h"

namespace dgt {
namespace {

// Both tests store records through the fixture's put and then probe edge cases by status code. The
// first reads slices of one 12-word record and then asks for a group it never stored; the second
// stores three records under one key and removes them with a single delete.
TEST_F(DgTest, SlicesOfARecordAndAbsentGroups) {
  ASSERT_EQ(open73(1, "e.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN");
  std::vector<float> rec(12);
  for (int i = 0; i < 12; ++i) rec[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  // Word 0 holds the record's length and word 1 its key.
  rec[0] = 12;
  rec[1] = 1;
  ASSERT_EQ(put("GELREF1", rec), 0);
  struct Case {
    i32 ipos, maxbuf, nw, status;
    float first;
  } cases[] = {
      {1, 100, 12, 0, 12},  // the whole record
      {12, 100, 1, 0, 12},  // its last word
      {13, 100, 12, 7332, -1},
      {5, 3, 3, 7304, 5},
  };
  for (const Case& c : cases) {
    // The 104 words exceed the largest maxbuf, so buf[maxbuf] is a guard that must stay -1.
    std::vector<float> buf(104, -1.0f);
    i32 nw = 0, maxbuf = c.maxbuf, st = 0, key = 1;
    drevel::GREM73("GELREF1", nw, &key, 1, c.ipos, buf.data(), maxbuf, st);
    EXPECT_EQ(st, c.status) << c.ipos;
    EXPECT_EQ(nw, c.nw) << c.ipos;
    EXPECT_EQ(buf[0], c.first) << c.ipos;
    EXPECT_EQ(buf[static_cast<std::size_t>(c.maxbuf)], -1.0f);
  }
  lines.clear();
  // Nonzero starting values prove that the call itself writes the zeros.
  i32 nrec = 9, iref[3] = {9, 9, 9}, nref = 0, st = 0;
  drevel::GNRC73("RSUMLOAD", nrec, iref, nref, st);
  EXPECT_EQ(st, 7309);
  EXPECT_EQ(nrec, 0);
  EXPECT_EQ(iref[0], 0);
  EXPECT_TRUE(has(" No records of type RSUMLOAD")) << joined();
}

TEST_F(DgTest, DeletingAChainReleasesEveryRecord) {
  ASSERT_EQ(open73(1, "k.KLN", "NEW"), "EMPTY");
  both_bases(1, "TORVEN");
  for (int k = 0; k < 3; ++k) ASSERT_EQ(put("BLDEP", {5, 4, static_cast<float>(k), 0, 0}), 0);
  std::vector<float> r;
  EXPECT_EQ(get("BLDEP", {4}, r), 7351);
  i32 nw = 0, key = 4, st = 0;
  drevel::DREC73("BLDEP", nw, &key, 1, st);
  EXPECT_EQ(st, 0) << joined();
  EXPECT_EQ(nw, 5 + 2);   // the last record and its link
  EXPECT_EQ(get("BLDEP", {4}, r), 7305);
}

}  // namespace
}  // namespace dgt

// Allocation accounts: rounding to sectors, limits and their texts, read-only files, spill
// warnings and releases.
#include "dhs_fixture.h"

using namespace drevel;

namespace {

class AllocTest : public DhsTest {
 protected:
  void SetUp() override {
    DhsTest::SetUp();
    start();
    ASSERT_EQ(open(1, "a.KLN", "NEW"), "EMPTY") << joined();
  }
  i64 acc(int word) {
    i64 a[10];
    account_read(1, a);
    return a[word - 1];
  }
  void set_acc(int word, i64 v) {
    i64 a[10];
    account_read(1, a);
    a[word - 1] = v;
    account_write(1, a);
  }
};

TEST_F(AllocTest, RequestsAreRoundedToWholeSectors) {
  i64 f = 1;
  EXPECT_EQ(IAMS03(f, 1), 2 * 1025 - 1);
  EXPECT_EQ(acc(5), 2049);
  EXPECT_EQ(IAMS03(f, 2048), 2 * 2049 - 1);   // 2048 singles fill one sector
  EXPECT_EQ(acc(5), 3073);
  EXPECT_EQ(IAMS03(f, 2049), 2 * 3073 - 1);   // one more takes two
  EXPECT_EQ(acc(5), 5121);
  EXPECT_EQ(IAMD03(f, 1024), 5121);           // precision 1: the file word itself
  EXPECT_EQ(IAMI03(f, 1025), 6145);
  EXPECT_EQ(acc(5), 6145 + 2048);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(dhs().IERR, 0);
}

TEST_F(AllocTest, LimitTextsGiveTheFileSizeInGigabytes) {
  dhs().IPSWAL = 0;
  struct Case {
    i64 limit, gb;
  } cases[] = {{1073741824, 8}, {134217728, 0}, {2147483647, 16}};
  for (const Case& c : cases) {
    set_acc(6, c.limit);
    set_acc(5, c.limit - 100);
    lines.clear();
    i64 f = 1;
    IAMS03(f, 1);
    EXPECT_EQ(dhs().IERR, -3);
    EXPECT_TRUE(has(" *** Error in DHS file area allocation."));
    EXPECT_TRUE(has("     Previous allocation plus the present request will exceed"));
    EXPECT_TRUE(has("     allocation limit" + I(20, c.limit) + " corresponding to" + I(10, c.gb) + "GByte file size."))
        << joined();
    EXPECT_TRUE(has("     Largest integer pointer is 9223372036854775807 on the current version."));
    EXPECT_TRUE(has(" Dump of allocation account of file  1"));
    dhs().IERR = 0;
  }
  // The double and integer forms name the size in "GB".
  lines.clear();
  i64 f = 1;
  IAMI03(f, 1);
  EXPECT_TRUE(has("GB file size."));
  EXPECT_TRUE(has(" on the current processor."));
  dhs().IERR = 0;
  // Silent with a negative trace level.
  dhs().IPSWAL = -1;
  lines.clear();
  IAMS03(f, 1);
  EXPECT_EQ(dhs().IERR, -3);
  EXPECT_TRUE(lines.empty());
}

TEST_F(AllocTest, ReadOnlyFilesRefuseEveryAllocation) {
  MACL02(1);
  ASSERT_EQ(open(1, "a.KLN", "READ"), "READ") << joined();
  EXPECT_EQ(acc(1), 3);
  lines.clear();
  i64 f = 1;
  IAMS03(f, 10);
  EXPECT_EQ(dhs().IERR, -319);
  EXPECT_TRUE(has("     File is protected against writing. IFILE=    1"));
}

TEST_F(AllocTest, SpillRequestsWarnOnceWhenTheFileIsNearlyFull) {
  set_acc(6, 10000);
  set_acc(5, 7500);
  lines.clear();
  i64 f = -1;
  EXPECT_EQ(IAMI03(f, 1024), 7500);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(dhs().IERR, 3);
  EXPECT_TRUE(has("     Remaining space in MD-file    1 is small."));
  lines.clear();
  f = -1;
  EXPECT_EQ(IAMI03(f, 1024), 8524);
  EXPECT_FALSE(has("is small."));
  f = -1;
  IAMI03(f, 1024);
  EXPECT_EQ(dhs().IERR, -3);
}

TEST_F(AllocTest, ReleasesLowerTheEndOrBecomeFreeRanges) {
  i64 f = 1;
  i64 a1 = IAMS03(f, 2048), a2 = IAMS03(f, 2048);
  EXPECT_EQ(a1, 2049);
  EXPECT_EQ(acc(5), 3073);
  REMS03(1, a2, 2048);
  EXPECT_EQ(dhs().IERR, 0);
  EXPECT_EQ(acc(5), 2049);   // the last range lowers the end
  lines.clear();
  REMS03(1, a2, 2048);       // twice
  EXPECT_EQ(dhs().IERR, 1);
  EXPECT_TRUE(has("Attempt to release area that was not allocated."));
  EXPECT_EQ(acc(5), 2049);
  a2 = IAMS03(f, 2048);
  i64 a3 = IAMS03(f, 2048);
  EXPECT_EQ(a3, 2 * 3073 - 1);
  REMS03(1, a2, 2048);
  EXPECT_EQ(acc(3), 2049);
  EXPECT_EQ(acc(4), 3073);
  lines.clear();
  dhs().IERR = 0;
  ALDP03(1);
  EXPECT_TRUE(has("     Internal free areas:   START      LENGTH    DISTANCE"));
  EXPECT_TRUE(has(blanks(21) + I(12, 2049) + I(12, 1024) + I(12, 2049)));
  EXPECT_EQ(IAMS03(f, 100), a2);   // served from the free range
  EXPECT_EQ(acc(3), 0);
  // A range below the current one goes into the free-range blocks and is found again.
  i64 a4 = IAMS03(f, 2048), a5 = IAMS03(f, 2048), a6 = IAMS03(f, 2048);
  (void)a6;
  REMS03(1, a5, 2048);
  REMS03(1, a1, 2048);
  EXPECT_EQ(dhs().IERR, 0);
  EXPECT_EQ(acc(3), 5121);   // the lower range went to the blocks
  REMS03(1, a4, 2048);       // joins the current range from below
  EXPECT_EQ(dhs().IERR, 0);
  EXPECT_EQ(acc(3), 4097);
  EXPECT_EQ(acc(4), 6145);
  lines.clear();
  ALDP03(1);
  EXPECT_TRUE(has("Internal free areas total length:      3072")) << joined();
  // Releasing on a file without an account is refused.
  MACL02(1);
  ASSERT_EQ(open(2, "n.KLN", "NEW", -1), "EMPTY");
  REMS03(2, 2049, 10);
  EXPECT_EQ(dhs().IERR, -2);
}

}  // namespace

namespace {

// The word and element forms of the release, and the area queries they use.
TEST_F(AllocTest, WordAndElementReleasesAndAreaQueries) {
  EXPECT_EQ(NWSI02(1), 1024);
  EXPECT_EQ(MDPR02(1), 1);
  EXPECT_EQ(NWSI02(2), 0);   // not open
  i64 f = 1;
  i64 w1 = IAMI03(f, 1024), w2 = IAMI03(f, 1024);
  EXPECT_EQ(w1, 1025);
  EXPECT_EQ(w2, 2049);
  REMI03(1, w2, 1024);
  EXPECT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(acc(5), 2049);   // the last range lowers the end
  i64 e1 = IAMD03(f, 1024), e2 = IAMD03(f, 1024);
  EXPECT_EQ(e1, 2049);
  REMD03(1, e1, 1024);       // below the last one: a free range
  EXPECT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(acc(3), 2049);
  EXPECT_EQ(acc(4), 3073);
  REMD03(1, e2, 1024);       // the top joins the free range and the end comes down to it
  EXPECT_EQ(dhs().IERR, 0) << joined();
  EXPECT_EQ(acc(5), 2049);
  // A start that is not on a granule is refused.
  lines.clear();
  REMI03(1, 1026, 10);
  EXPECT_NE(dhs().IERR, 0);
  dhs().IERR = 0;
  NWSI02(99);
  EXPECT_EQ(dhs().IERR, -1);
  EXPECT_TRUE(has(" *** ERROR RETURN FROM NWSI02 ***")) << joined();
  dhs().IERR = 0;
}

}  // namespace

// The leading words of many direct records at once (units_view.h), against the plain read of
// each record, on a sparse file of many transfer chunks whose records do not start on page
// boundaries.
#include "platform/units_view.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;

constexpr int kUnit = 30;
constexpr int kReclWords = 1001;                  // 4004 bytes: records cross page boundaries
constexpr std::size_t kRecl = 4 * kReclWords;
constexpr std::int64_t kRecords = 4500;            // about 18 MB: many chunks of 1 MB

OpenSpec direct(const std::string& path, OpenStatus st) {
  OpenSpec s;
  s.path = path;
  s.status = st;
  s.form = Form::Unformatted;
  s.access = Access::Direct;
  s.recl_words = kReclWords;
  return s;
}

// Word q of record r as written: distinct everywhere.
std::int32_t word(std::int64_t r, int q) { return static_cast<std::int32_t>(r * 1000 + q); }

class UnitsView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(unit_open(kUnit, direct(dir.file("d.bin"), OpenStatus::New)), IOS_OK);
    // The first 16 words of every record; the rest of each record stays a hole (zeros), and
    // the file ends 64 bytes into its last record.
    for (std::int64_t r = 1; r <= kRecords; ++r) {
      std::int32_t w[16];
      for (int q = 0; q < 16; ++q) w[q] = word(r, q);
      ASSERT_EQ(unit_write_rec_part(kUnit, r, 0, w, sizeof w), IOS_OK);
    }
  }
  void TearDown() override { unit_close(kUnit); }
  testsupport::TempDir dir;
};

TEST_F(UnitsView, HeadsEqualThePlainReadOfEachRecord) {
  struct Case {
    std::int64_t first;
    std::size_t count, bytes;
  };
  const Case cases[] = {
      {1, kRecords, 64},          // every record, across the windows, to the file's last byte
      {7, 4000, 20},              // odd start, part of a record
      {250, 20, 64},              // across the end of the first chunk (261 records)
      {1, 3, 8},                  // a few records at the start
      {kRecords, 1, 64},          // the last record alone
      {2, 3, kRecl},              // whole records: the holes read as zeros
  };
  for (const Case& c : cases) {
    std::vector<char> got(c.count * c.bytes, '\x55'), want(c.count * c.bytes, '\x66');
    ASSERT_EQ(unit_read_rec_heads(kUnit, c.first, c.count, c.bytes, got.data()), IOS_OK) << c.first;
    for (std::size_t j = 0; j < c.count; ++j)
      ASSERT_EQ(unit_read_rec(kUnit, c.first + static_cast<std::int64_t>(j), want.data() + j * c.bytes, c.bytes), IOS_OK);
    EXPECT_EQ(got, want) << c.first << " " << c.count << " " << c.bytes;
  }
  // The values themselves: word 3 of record 4321 and the zero after the written words.
  std::int32_t w[17];
  ASSERT_EQ(unit_read_rec_heads(kUnit, 4321, 1, sizeof w, w), IOS_OK);
  EXPECT_EQ(w[3], 4321003);
  EXPECT_EQ(w[16], 0);
}

TEST_F(UnitsView, RefusalsAreThoseOfThePlainRead) {
  struct Case {
    std::int64_t first;
    std::size_t count, bytes;
    int status;
  };
  const Case cases[] = {
      {kRecords, 1, 65, IOS_PAST_END},      // past the file's end inside its last record
      {kRecords - 5, 7, 4, IOS_PAST_END},   // the block runs past the last record
      {1, 1, kRecl + 1, IOS_REC_TOO_LONG},  // more than a record
      {0, 1, 4, IOS_BAD_RECORD},
      {5, 0, 4, IOS_OK},                    // nothing asked
  };
  std::vector<char> buf(8 * (kRecl + 1));
  for (const Case& c : cases)
    EXPECT_EQ(unit_read_rec_heads(kUnit, c.first, c.count, c.bytes, buf.data()), c.status) << c.first << " " << c.bytes;
  EXPECT_EQ(unit_read_rec_heads(kUnit + 1, 1, 1, 4, buf.data()), IOS_NOT_OPEN);
}

// A file cut short behind the unit's back: the records past the new end are missing, the
// call says so, and the records before it still read.
TEST_F(UnitsView, AFileCutShortBehindTheUnitReadsPastItsEnd) {
  std::vector<char> buf(kRecords * 8);
  ASSERT_EQ(unit_read_rec_heads(kUnit, 1, kRecords, 8, buf.data()), IOS_OK);
  ASSERT_EQ(truncate(dir.file("d.bin").c_str(), 100 * static_cast<off_t>(kRecl)), 0);
  EXPECT_EQ(unit_read_rec_heads(kUnit, 1, kRecords, 8, buf.data()), IOS_PAST_END);
  EXPECT_EQ(unit_read_rec_heads(kUnit, 95, 11, 8, buf.data()), IOS_PAST_END);   // 100 whole records left
  std::int32_t w[2];
  ASSERT_EQ(unit_read_rec_heads(kUnit, 100, 1, sizeof w, w), IOS_OK);
  EXPECT_EQ(w[1], word(100, 1));
}

}  // namespace

// The followed listing (unit_follow): whole lines reach the file by the page, a failed write
// keeps them for the next, and a signal handler's last words land after the lines printed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;
using testsupport::read_file;
using testsupport::TempDir;

constexpr int kFollowUnit = 31;

OpenSpec followed_listing(const std::string& path, OpenStatus st = OpenStatus::New) {
  OpenSpec s;
  s.path = path;
  s.status = st;
  return s;
}

std::string follow_lines(int from, int to) {
  std::string s;
  for (int k = from; k <= to; ++k) s += "line " + std::to_string(k) + "\n";
  return s;
}

void write_follow_lines(int from, int to) {
  for (int k = from; k <= to; ++k) unit_write_line(kFollowUnit, "line " + std::to_string(k));
}

class Follow : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("run.out");
    ASSERT_EQ(unit_open(kFollowUnit, followed_listing(path)), IOS_OK);
    unit_follow(kFollowUnit);
  }
  void TearDown() override {
    fault_setting("");
    unit_close(kFollowUnit);
    clear_file_failures();
  }
  TempDir dir;
  std::string path;
};

TEST_F(Follow, APageOfLinesIsInTheFileWhileTheUnitIsOpen) {
  write_follow_lines(1, 64);
  EXPECT_EQ(read_file(path), follow_lines(1, 64));
  write_follow_lines(65, 128);
  EXPECT_EQ(read_file(path), follow_lines(1, 128));
}

TEST_F(Follow, LastWordsComeAfterEveryLinePrinted) {
  write_follow_lines(1, 70);   // a page written, six lines pending
  const std::string last = "\n stopped\n";
  unit_follow_last_words(last.data(), last.size());
  EXPECT_EQ(read_file(path), follow_lines(1, 70) + last);
}

TEST_F(Follow, AListingAppendedToAgainIsFollowedAgain) {
  write_follow_lines(1, 3);
  ASSERT_EQ(unit_close(kFollowUnit), IOS_OK);
  ASSERT_EQ(unit_open(kFollowUnit, followed_listing(path, OpenStatus::Append)), IOS_OK);
  write_follow_lines(4, 5);
  const std::string last = "end\n";
  unit_follow_last_words(last.data(), last.size());
  EXPECT_EQ(read_file(path), follow_lines(1, 5) + last);
}

TEST_F(Follow, AFailedWriteKeepsItsLinesForTheNext) {
  if (!faults_compiled_in()) GTEST_SKIP() << "no fault points in this build";
  // The first write to the listing fails as on a full disk; the next finds room again.
  fault_setting("op=write at=1 mode=enospc file=run.out");
  write_follow_lines(1, 64);
  EXPECT_EQ(read_file(path), "");
  write_follow_lines(65, 128);
  EXPECT_EQ(read_file(path), follow_lines(1, 128));
  // The failure stays on record: the run cannot end as if nothing happened.
  const std::vector<std::string> failed = file_failures();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "when writing file " + path + " : No space left on device");
}

}  // namespace

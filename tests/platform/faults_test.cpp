// The fault points (platform/faults.h) as the unit layer and copy_file meet them, and what a
// failed write or close leaves for the end of the run: the report, the status, the removal of
// the run's new files.
#include "platform/faults.h"
#include "platform/run_lock.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "support/full_device.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

constexpr int kFaultUnit = 41;

OpenSpec new_seq(const std::string& path) {
  OpenSpec s;
  s.path = path;
  s.status = OpenStatus::New;
  return s;
}

OpenSpec new_direct(const std::string& path, int recl_words) {
  OpenSpec s = new_seq(path);
  s.form = Form::Unformatted;
  s.access = Access::Direct;
  s.recl_words = recl_words;
  return s;
}

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!faults_compiled_in()) GTEST_SKIP() << "a build without the fault points";
    clear_file_failures();
    // The points met in the order of the calls: every write in the call that makes it.
    set_write_behind(false);
  }
  void TearDown() override {
    set_write_behind(thread_policy().design_threads > 1);
    fault_setting("");
    unit_close(kFaultUnit);
    clear_file_failures();
  }
  TempDir dir;
};

// The n-th fault point that the setting lets through fails in the mode asked for; the others
// go through; the failure is recorded against the file and the operation.
TEST_F(Faults, TheChosenCallFailsInItsMode) {
  struct Case {
    const char* mode;
    int at;               // the failing record write (one fault point per record)
    int first_failed;     // the first record whose write fails
    std::size_t size;     // bytes in the file afterwards
    const char* reason;
  } cases[] = {
      // One call fails; the record after it is written.
      {"eio", 3, 3, 4 * 16, "Input/output error"},
      {"enospc", 1, 1, 4 * 16, "No space left on device"},
      // Half of the third record reaches the file, then the disk is full for good.
      {"short", 3, 3, 2 * 16 + 8, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    clear_file_failures();
    const std::string f = dir.file(std::string("recs_") + c.mode);
    fault_setting("op=write,at=" + std::to_string(c.at) + ",mode=" + c.mode);
    ASSERT_EQ(unit_open(kFaultUnit, new_direct(f, 4)), IOS_OK);
    const char rec[16] = "0123456789abcde";
    int first_failed = 0;
    for (int r = 1; r <= 4; ++r)
      if (unit_write_rec(kFaultUnit, r, rec, 16) != IOS_OK && first_failed == 0) first_failed = r;
    EXPECT_EQ(first_failed, c.first_failed);
    unit_close(kFaultUnit);
    EXPECT_EQ(read_file(f).size(), c.size);
    const std::vector<std::string> lost = file_failures();
    ASSERT_EQ(lost.size(), 1u) << "one line per file and operation";
    EXPECT_EQ(lost[0], "when writing file " + f + " : " + c.reason);
  }
}

// file= and op= choose the fault points that count; count= logs every one that does.
TEST_F(Faults, FilterAndCount) {
  const std::string log = dir.file("points.log");
  const std::string a = dir.file("a.DEC"), b = dir.file("b.OLC");
  fault_setting("count=" + log + " file=*.OLC op=write+close at=2");
  ASSERT_EQ(unit_open(kFaultUnit, new_seq(a)), IOS_OK);
  EXPECT_EQ(unit_write_line(kFaultUnit, "untouched"), IOS_OK);
  EXPECT_EQ(unit_close(kFaultUnit), IOS_OK);
  ASSERT_EQ(unit_open(kFaultUnit, new_seq(b)), IOS_OK);
  EXPECT_EQ(unit_write_line(kFaultUnit, "one"), IOS_OK);
  EXPECT_EQ(unit_flush(kFaultUnit), IOS_OK);
  EXPECT_EQ(unit_close(kFaultUnit), IOS_WRITE_FAILED) << "the second point is the close of b.OLC";
  EXPECT_EQ(read_file(a), "untouched\n");
  EXPECT_EQ(read_file(log), "1 write " + b + "\n2 close " + b + "\n");
  const std::vector<std::string> lost = file_failures();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0], "when closing file " + b + " : Input/output error");
}

// copy_file writes beside its target and renames: a failure at any of its points leaves the
// old target as it was and nothing beside it but the run's hold of the target (a hold file,
// which goes when the run lets go of its holds).
TEST_F(Faults, CopyKeepsTheOldTargetAtEveryPoint) {
  const std::string from = dir.file("from.INP"), to = dir.file("to.INP");
  write_file(from, std::string(3000, 'n'));
  for (const char* op : {"write", "fsync", "close", "rename"}) {
    SCOPED_TRACE(op);
    write_file(to, "old");
    fault_setting(std::string("op=") + op + ",at=1");
    EXPECT_NE(copy_file(from, to), 0);
    EXPECT_EQ(read_file(to), "old");
    EXPECT_EQ(list_dir(dir.path(), "*", false), (std::vector<std::string>{"from.INP", "to.INP"}));
    const std::vector<std::string> hidden = list_dir(dir.path(), ".*", false);
    ASSERT_EQ(hidden.size(), 1u) << ::testing::PrintToString(hidden);
    EXPECT_EQ(hidden[0].rfind(".ktr_hold_", 0), 0u) << hidden[0];
    EXPECT_EQ(hold_trace(to), HoldTrace::None) << "the run's own hold";
  }
  fault_setting("");
  EXPECT_EQ(copy_file(from, to), 0);
  EXPECT_EQ(read_file(to), std::string(3000, 'n'));
  release_holds();
  EXPECT_TRUE(list_dir(dir.path(), ".*", false).empty());
}

// Without the seam: a real full disk (/dev/full) is recorded all the same, and a close that
// fails after a lost write says so.
TEST(FileFailures, AFullDiskIsRecordedOnceAndTheUnitReportsIt) {
  SKIP_WITHOUT_FULL_DEVICE();
  clear_file_failures();
  OpenSpec s;
  s.path = "/dev/full";
  s.status = OpenStatus::Old;
  s.action = Action::Write;
  ASSERT_EQ(unit_open(kFaultUnit, s), IOS_OK);
  EXPECT_EQ(unit_write_line(kFaultUnit, "lost"), IOS_OK) << "buffered";
  EXPECT_EQ(unit_flush(kFaultUnit), IOS_WRITE_FAILED);
  EXPECT_EQ(unit_flush(kFaultUnit), IOS_WRITE_FAILED) << "sticky";
  EXPECT_EQ(unit_close(kFaultUnit), IOS_WRITE_FAILED);
  const std::vector<std::string> lost = file_failures();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0], "when writing file /dev/full : No space left on device");
  clear_file_failures();
}

// The end of a run: a lost write turns a normal end into a failed one with the file named on
// standard error; a failed end removes the new files the run noted and nothing else.
TEST(FileFailures, EndOfRun) {
  TempDir dir;
  const std::string made = dir.file("made.OLC"), kept = dir.file("kept.out");
  const std::string forgotten = dir.file("forgotten.DEC");
  // The lost write on the full device (where the machine has none, that part only is left out).
  if (const std::string why = testsupport::full_device_missing(); !why.empty())
    std::printf("[  SKIPPED ] the end of a run after a lost write: %s\n", why.c_str());
  else
    EXPECT_EXIT(
      {
        clear_file_failures();
        OpenSpec s;
        s.path = "/dev/full";
        s.status = OpenStatus::Old;
        s.action = Action::Write;
        unit_open(kFaultUnit, s);
        unit_write_line(kFaultUnit, "lost");
        end_run(0);
      },
      ::testing::ExitedWithCode(1), "ERROR when writing file /dev/full : No space left on device");
  EXPECT_EXIT(
      {
        write_file(made, "half");
        write_file(kept, "listing");
        write_file(forgotten, "whole");
        note_new_output(made);
        note_new_output(forgotten);
        forget_new_output(forgotten);
        end_run(1);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_FALSE(file_exists(made));
  EXPECT_EQ(read_file(kept), "listing");
  EXPECT_EQ(read_file(forgotten), "whole");
  EXPECT_EXIT(
      {
        write_file(made, "whole");
        note_new_output(made);
        end_run(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(made), "whole") << "a run that ends well keeps its new files";
}

// A file updated in place (watch_in_place): its marker is on the disk from the first write of
// the process to it until it is closed whole; what stops the update half-way (a failed write,
// a failed run, a kill) leaves it, and a marker found when the file is watched stays.
class InPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    forget_in_place();
    clear_file_failures();
    write_file(file, std::string(64, 'o'));
  }
  void TearDown() override {
    fault_setting("");
    unit_close(kFaultUnit);
    forget_in_place();
    clear_file_failures();
  }
  OpenSpec old_direct() const {
    OpenSpec s = new_direct(file, 4);
    s.status = OpenStatus::Old;
    return s;
  }
  // Writes records 1..n of "n" into the file (16 bytes each); the statuses in order.
  std::vector<int> write_records(int n) {
    std::vector<int> st;
    const char rec[17] = "nnnnnnnnnnnnnnnn";
    for (int r = 1; r <= n; ++r) st.push_back(unit_write_rec(kFaultUnit, r, rec, 16));
    return st;
  }
  TempDir dir;
  const std::string file = dir.file("attached.OLC");
  const std::string marker = file + ".updating";
};

TEST_F(InPlace, TheMarkerLivesFromTheFirstWriteToAWholeClose) {
  EXPECT_EQ(update_marker_of(file), marker);
  EXPECT_FALSE(watch_in_place(file)) << "no marker of an earlier run";
  ASSERT_EQ(unit_open(kFaultUnit, old_direct()), IOS_OK);
  char buf[16];
  EXPECT_EQ(unit_read_rec(kFaultUnit, 1, buf, 16), IOS_OK);
  EXPECT_FALSE(file_exists(marker)) << "reading is no update";
  EXPECT_EQ(write_records(1), std::vector<int>{IOS_OK});
  EXPECT_TRUE(file_exists(marker));
  EXPECT_NE(read_file(marker).find(file), std::string::npos) << "the marker names its file";
  EXPECT_EQ(unit_close(kFaultUnit), IOS_OK);
  EXPECT_FALSE(file_exists(marker)) << "closed whole";
  EXPECT_EQ(read_file(file), std::string(16, 'n') + std::string(48, 'o'));
  // Opened again and written again in the same run: the marker comes back, and goes.
  // A second unit reading the file: the marker goes with the last unit.
  const int reader = kFaultUnit + 1;
  ASSERT_EQ(unit_open(kFaultUnit, old_direct()), IOS_OK);
  ASSERT_EQ(unit_open(reader, old_direct()), IOS_OK);
  write_records(2);
  EXPECT_TRUE(file_exists(marker));
  EXPECT_EQ(unit_close(kFaultUnit), IOS_OK);
  EXPECT_TRUE(file_exists(marker)) << "the file is still held";
  EXPECT_EQ(unit_close(reader), IOS_OK);
  EXPECT_FALSE(file_exists(marker));
}

TEST_F(InPlace, AMarkerOfAnEarlierRunStays) {
  write_file(marker, "earlier run");
  EXPECT_TRUE(watch_in_place(file));
  ASSERT_EQ(unit_open(kFaultUnit, old_direct()), IOS_OK);
  write_records(4);
  EXPECT_EQ(unit_close(kFaultUnit), IOS_OK);
  EXPECT_EQ(read_file(marker), "earlier run") << "this run's writes do not make the file whole";
}

TEST_F(InPlace, AFailedWriteSyncOrCloseKeepsTheMarker) {
  if (!faults_compiled_in()) GTEST_SKIP() << "a build without the fault points";
  for (const char* op : {"write", "fsync", "close"}) {
    SCOPED_TRACE(op);
    forget_in_place();
    ::unlink(marker.c_str());
    watch_in_place(file);
    ASSERT_EQ(unit_open(kFaultUnit, old_direct()), IOS_OK);
    fault_setting(std::string("op=") + op + ",at=" + (std::string(op) == "write" ? "2" : "1"));
    const std::vector<int> st = write_records(3);
    EXPECT_EQ(st[0], IOS_OK);
    const int closed = unit_close(kFaultUnit);
    if (std::string(op) != "write") EXPECT_EQ(closed, IOS_WRITE_FAILED);
    else EXPECT_EQ(st[1], IOS_WRITE_FAILED);
    fault_setting("");
    EXPECT_TRUE(file_exists(marker)) << "records written up to the failure";
  }
}

TEST_F(InPlace, AFailedRunOrAKillLeavesTheMarker) {
  EXPECT_EXIT(
      {
        watch_in_place(file);
        unit_open(kFaultUnit, old_direct());
        write_records(2);
        end_run(1);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(file_exists(marker));
  EXPECT_EQ(read_file(file), std::string(32, 'n') + std::string(32, 'o'));
  ::unlink(marker.c_str());
  EXPECT_EXIT(
      {
        watch_in_place(file);
        unit_open(kFaultUnit, old_direct());
        write_records(2);
        end_run(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(file_exists(marker)) << "a run that ends well closes the file whole";
  if (!faults_compiled_in()) return;
  write_file(file, std::string(64, 'o'));
  EXPECT_EXIT(
      {
        watch_in_place(file);
        unit_open(kFaultUnit, old_direct());
        fault_setting("op=write,at=3,mode=kill");
        write_records(4);
        end_run(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_TRUE(file_exists(marker));
  EXPECT_EQ(read_file(file), std::string(32, 'n') + std::string(32, 'o'))
      << "the records written up to the kill, the others as they were";
}

// A new file that a failed run removes takes its marker with it.
TEST_F(InPlace, ANewFileRemovedAtAFailedEndTakesItsMarker) {
  EXPECT_EXIT(
      {
        note_new_output(file);
        watch_in_place(file);
        unit_open(kFaultUnit, old_direct());
        write_records(1);
        end_run(1);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_FALSE(file_exists(file));
  EXPECT_FALSE(file_exists(marker));
}

}  // namespace

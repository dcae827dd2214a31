#include "platform/run_lock.h"

#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;

// A process of its own that holds `name` (a run of the program as far as the holds go) until
// it is killed; its process id, once the hold is taken.
pid_t holder_of(const std::string& name) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    hold_record_run("/somewhere/design.INP");
    const char c = hold_name(name).state == HoldState::Held ? 'y' : 'n';
    ssize_t k = ::write(ready[1], &c, 1);
    (void)k;
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  const bool held = ::read(ready[0], &c, 1) == 1 && c == 'y';
  ::close(ready[0]);
  return held ? pid : -1;
}

void end(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST(RunLock, TheNameATemporaryNameStandsFor) {
  EXPECT_EQ(held_name_of("A/design.OLC.new"), "A/design.OLC");
  EXPECT_EQ(held_name_of("design.OLC.updating"), "design.OLC");
  EXPECT_EQ(held_name_of("design.out"), "design.out");
  EXPECT_EQ(held_name_of(".new"), ".new");
}

TEST(RunLock, ANameHeldByAnotherRunUnderAnySpellingIsRefusedNamingIt) {
  testsupport::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("link").c_str()), 0);
  const pid_t other = holder_of(dir.file("design.OLC"));
  ASSERT_GT(other, 0);
  for (const std::string& spelling : {dir.file("design.OLC"), dir.file("sub/../design.OLC"), dir.file("link/design.OLC")}) {
    const HoldOutcome h = hold_name(spelling);
    EXPECT_EQ(h.state, HoldState::Other) << spelling;
    EXPECT_TRUE(h.by_run) << spelling;
    EXPECT_EQ(h.head, spelling + " is being written by another run");
    EXPECT_NE(h.who.find("process " + std::to_string(other) + " ("), std::string::npos) << h.who;
    EXPECT_NE(h.who.find("the run of /somewhere/design.INP"), std::string::npos) << h.who;
  }
  // Another name of the folder is free; the held one is live for a look from outside.
  EXPECT_EQ(hold_trace(dir.file("design.OLC")), HoldTrace::Live);
  end(other);
  // Its holder killed, the hold file stays: the name was a run's, which has ended.
  EXPECT_EQ(hold_trace(dir.file("design.OLC")), HoldTrace::Left);
  EXPECT_EQ(hold_trace(dir.file("con")), HoldTrace::None);
  // Now it is this process's, under every spelling at once, and free again once let go.
  EXPECT_EQ(hold_name(dir.file("link/design.OLC")).state, HoldState::Held);
  EXPECT_EQ(hold_name(dir.file("design.OLC")).state, HoldState::Held);
  release_holds();
  EXPECT_EQ(hold_trace(dir.file("design.OLC")), HoldTrace::None) << "the hold file went with the hold";
}

TEST(RunLock, ALockOfAProcessThatIsNoRunIsNamedAsWhatItIs) {
  testsupport::TempDir dir;
  // The hold file a run left, with its record; then a lock on it by a process that writes none.
  const pid_t run = holder_of(dir.file("design.out"));
  ASSERT_GT(run, 0);
  end(run);
  std::string hold;
  for (const std::string& n : list_dir(dir.path(), ".ktr_hold_*")) hold = dir.file(n);
  ASSERT_FALSE(hold.empty());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    const int fd = ::open(hold.c_str(), O_RDONLY);
    const char c = fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? 'y' : 'n';
    ssize_t k = ::write(ready[1], &c, 1);
    (void)k;
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const HoldOutcome h = hold_name(dir.file("design.out"));
  EXPECT_EQ(h.state, HoldState::Other);
  EXPECT_FALSE(h.by_run) << "the record the ended run left is not believed";
  EXPECT_NE(h.head.find("a process that is not a run holds its hold file"), std::string::npos) << h.head;
  EXPECT_NE(h.who.find("process " + std::to_string(other) + " ("), std::string::npos) << h.who;
  end(other);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(hold_name(dir.file("design.out")).state, HoldState::Held);
  release_holds();
}

TEST(RunLock, ADeviceOrAMissingFolderTakesNoHold) {
  testsupport::TempDir dir;
  EXPECT_EQ(hold_name("/dev/null").state, HoldState::Held);
  EXPECT_EQ(hold_name(dir.file("no/such/folder/x.out")).state, HoldState::Held);
  EXPECT_TRUE(list_dir(dir.path(), ".ktr_hold_*").empty());
  release_holds();
}

}  // namespace

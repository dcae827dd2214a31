/*
 * Checks both ways end_run can finish: thrown as RunEnded while an ExitTrap lives, or as a real
 * process exit with the given status.
 */
#include "platform/run_exit.h"

#include <gtest/gtest.h>

#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;

TEST(RunExit, TrapTurnsTheEndIntoAnExceptionAfterFlushing) {
  testsupport::TempDir dir;
  std::string f = dir.file("listing.out");
  OpenSpec s;
  s.path = f;
  s.status = OpenStatus::New;
  ASSERT_EQ(unit_open(11, s), IOS_OK);
  unit_write_line(11, " ***ERROR : something");
  {
    // The inner scope ends the trap's life before the hook is checked below.
    ExitTrap trap;
    try {
      end_run(3);
      FAIL() << "end_run returned";
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.status, 3);
    }
    // What was printed is on disk and the unit is still open for the test to inspect.
    EXPECT_EQ(testsupport::read_file(f), " ***ERROR : something\n");
    EXPECT_TRUE(unit_is_open(11));
  }
  // The trapped end left unit 11 open, so the test closes it itself.
  unit_close(11);
  EXPECT_EQ(set_exit_hook(nullptr), nullptr) << "the trap restored the plain end";
}

// EXPECT_EXIT runs each statement in a child process, so the exit does not end the test program.
TEST(RunExit, PlainEndClosesUnitsAndExitsWithTheStatus) {
  EXPECT_EXIT(
      {
        testsupport::TempDir dir;
        OpenSpec s;
        s.status = OpenStatus::Scratch;
        unit_open(42, s);
        end_run(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(end_run(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace

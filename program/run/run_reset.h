// The run's start: what a run sets up in the process (tables, counts, flags, files it names)
// is made as it was at start-up before the next run reads its input, so that runs in one
// process (the tests, the read-loop harness) are as independent as runs in processes of their
// own. The owner of each piece of run-wide state registers its reset beside the state:
//
//   const RunReset reset_counts([] { g_counts = {}; });
//
// RUN_MAIN calls run_reset_all() first.
#pragma once

namespace ktr {

using RunResetFn = void (*)();

struct RunReset {
  explicit RunReset(RunResetFn f);
};

// Calls every registered reset, in the order of registration.
void run_reset_all();

}  // namespace ktr

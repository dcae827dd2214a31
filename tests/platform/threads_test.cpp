#include "platform/threads.h"

#include <dirent.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/os.h"

namespace {

// Threads of this process, from /proc.
int process_threads() {
  DIR* d = opendir("/proc/self/task");
  if (!d) return -1;
  int n = 0;
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

TEST(ThreadPolicy, DesignThreadsFromTheSetting) {
  struct Case {
    const char* setting;
    int cores;
    int threads;
  };
  const Case cases[] = {
      {nullptr, 15, 15},   // not set: the cores of the mask
      {"4", 15, 4},        {"1", 15, 1},     {" 6 ", 15, 6},  {"15", 15, 15},
      {"64", 15, 15},      // never more than the cores: no oversubscription
      {"0", 8, 8},         {"-3", 8, 8},     {"", 8, 8},      {"four", 8, 8},
      {"3x", 8, 8},        {"99999999999999999999", 8, 8},
      {"2", 0, 1},         // a mask of no cores counts as one
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::design_threads_for(c.setting, c.cores), c.threads)
        << (c.setting ? c.setting : "(unset)") << " on " << c.cores;
}

// OpenBLAS (under CHOLMOD, which the platform library links) starts its pool with the
// library: none is left when the program's code runs.
TEST(ThreadPolicy, NoBlasWorkerKeptAfterThePolicy) {
  EXPECT_EQ(process_threads(), 1);
  plat::apply_thread_policy();
  EXPECT_EQ(process_threads(), 1);
  const plat::ThreadPolicy& p = plat::thread_policy();
  EXPECT_EQ(p.blas_threads, 1);
  EXPECT_EQ(p.design_threads, plat::design_threads_for(std::getenv("KESTRUN_THREADS"),
                                                       plat::cores_available()));
  // Applying it again (a new thread or solver) starts nothing.
  plat::apply_thread_policy();
  EXPECT_EQ(process_threads(), 1);
}

}  // namespace

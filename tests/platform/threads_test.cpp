#include "platform/threads.h"

#include "platform/blas.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <latch>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "platform/work_pool.h"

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
    const char* warning;  // nullptr: the value is used as given, without a word
  };
  const char* const any = "is not a whole number from 1 to 256: 8 design threads are used";
  const Case cases[] = {
      {nullptr, 15, 15, nullptr},  // not set: the cores of the mask
      {"4", 15, 4, nullptr},       {"1", 15, 1, nullptr},   {" 6 ", 15, 6, nullptr},
      {"15", 15, 15, nullptr},
      // Honoured as given beyond the cores (a test of N threads on fewer cores runs N).
      {"64", 15, 64, nullptr},     {"8", 2, 8, nullptr},    {"8", 1, 8, nullptr},
      {"256", 4, 256, nullptr},
      {"257", 4, 256, "KESTRUN_THREADS=\"257\" is more than 256: 256 design threads are used"},
      {"99999999999999999999", 8, 256,
       "KESTRUN_THREADS=\"99999999999999999999\" is more than 256: 256 design threads are used"},
      // A value that is no such number: every core, and a word that says so.
      {"0", 8, 8, "KESTRUN_THREADS=\"0\" is not a whole number from 1 to 256: 8 design threads are used (the cores the process may use)"},
      {"-1", 8, 8, any},  {"abc", 8, 8, any},  {"4x", 8, 8, any},  {"2.5", 8, 8, any},
      {"1e3", 8, 8, any}, {"", 8, 8, any},     {"+4", 8, 8, any},  {"0x10", 8, 8, any},
      {"2", 0, 2, nullptr},  // a mask of no cores counts as one
  };
  for (const Case& c : cases) {
    std::string warning = "left from before";
    EXPECT_EQ(plat::design_threads_for(c.setting, c.cores, &warning), c.threads)
        << (c.setting ? c.setting : "(unset)") << " on " << c.cores;
    if (c.warning == nullptr)
      EXPECT_EQ(warning, "") << (c.setting ? c.setting : "(unset)");
    else
      EXPECT_NE(warning.find(c.warning), std::string::npos)
          << (c.setting ? c.setting : "(unset)") << ": " << warning;
  }
}

// The setting of a process that cannot be used is named on the console as the process
// starts (no listing is open by then), with what is used instead; a usable one says nothing.
// The test program itself is started again, with the setting, to list its tests.
std::string console_of_self_with(const char* setting) {
  const std::string out = "threads_setting_console.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    ::setenv("KESTRUN_THREADS", setting, 1);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(127);
    ::dup2(fd, 2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::execl("/proc/self/exe", "threads_setting", "--gtest_list_tests", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << setting;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ThreadPolicy, AnUnusableSettingIsNamedOnTheConsole) {
  const int cores = plat::cores_available();
  for (const char* bad : {"0", "-1", "abc", "4x", "2.5", "1e3"}) {
    const std::string want = std::string("threads_setting: ***WARNING : KESTRUN_THREADS=\"") + bad +
                             "\" is not a whole number from 1 to 256: " + std::to_string(cores) +
                             " design threads are used (the cores the process may use)\n";
    EXPECT_EQ(console_of_self_with(bad), want);
  }
  EXPECT_EQ(console_of_self_with("300"),
            "threads_setting: ***WARNING : KESTRUN_THREADS=\"300\" is more than 256: 256 design threads "
            "are used\n");
  EXPECT_EQ(console_of_self_with("3"), "");
}

// A pool of four threads: four threads of the policy run at once (the caller among them).
TEST(ThreadPolicy, ThePeakCountsThePoolsThreads) {
  plat::apply_thread_policy();
  {
    plat::WorkPool pool(4);
    std::atomic<int> waiting{0};
    // Every item waits until all four have started one, so all four threads run at once.
    pool.run(4, [&](int) {
      ++waiting;
      while (waiting.load() < 4) std::this_thread::yield();
    });
  }
  EXPECT_GE(plat::policy_threads_peak(), 4);
}

// Nothing loads OpenBLAS (under CHOLMOD, loaded on first use) before a solver asks for it,
// so nothing started its pool.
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

// A thread's own object: made value-initialised at the thread's first get(), the same object
// at every later get() of that thread, another one on another thread.
struct OwnCounter {
  int calls;
  int words[64];
};
// As the program declares its own: a thread that passes the declaration has its object
// destroyed when it ends (a thread that only named a function-local one would not).
OwnCounter& own_counter() {
  thread_local plat::ThreadOwn<OwnCounter> own;
  return own.get();
}
TEST(ThreadOwn, EveryThreadItsOwnValueInitialisedObject) {
  OwnCounter* mine[3] = {};
  bool clear[3] = {};
  std::latch both(2);
  auto use = [&](int t) {
    OwnCounter& c = own_counter();
    clear[t] = c.calls == 0 && std::all_of(std::begin(c.words), std::end(c.words), [](int w) { return w == 0; });
    c.calls += 1;
    c.words[t] = t + 1;
    EXPECT_EQ(&own_counter(), &c);
    mine[t] = &c;
    // The two helper threads hold theirs at once (one that ended first frees its object, and
    // the other could be given the same place).
    if (t > 0) both.arrive_and_wait();
  };
  use(0);
  std::thread a(use, 1), b(use, 2);
  a.join();
  b.join();
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(clear[t]) << "thread " << t;
  EXPECT_NE(mine[0], mine[1]);
  EXPECT_NE(mine[0], mine[2]);
  EXPECT_NE(mine[1], mine[2]);
  // The first thread's object kept what it was given.
  EXPECT_EQ(own_counter().calls, 1);
  EXPECT_EQ(own_counter().words[0], 1);
}

}  // namespace

// Loaded, the libraries run BLAS on the caller (no pool), on the kernels the program takes
// (Haswell's on a processor with AVX2 and FMA, unless the user named others), and leave the
// environment as it was: the external solver gets the user's.
TEST(ThreadPolicy, BlasLoadedOnFirstUseStartsNoThreads) {
  const int before = process_threads();
  const std::string cores = plat::getenv_str("OPENBLAS_CORETYPE");
  const std::string count = plat::getenv_str("OPENBLAS_NUM_THREADS");
  const plat::Lapack& l = plat::lapack();
  ASSERT_TRUE(plat::lapack_loaded());
  ASSERT_TRUE(plat::blas_seat());
  const int n = 64;
  std::vector<double> a(n * n, 0.0);
  for (int i = 0; i < n; ++i) a[i * n + i] = 4.0;
  int info = -1;
  l.dpotrf("L", &n, a.data(), &n, &info);
  EXPECT_EQ(info, 0);
  EXPECT_DOUBLE_EQ(a[0], 2.0);
  EXPECT_EQ(process_threads(), before);
  using Count = int (*)();
  if (const auto blas_threads = reinterpret_cast<Count>(plat::lapack_symbol("openblas_get_num_threads"))) {
    EXPECT_EQ(blas_threads(), 1);
  }
  EXPECT_EQ(plat::getenv_str("OPENBLAS_CORETYPE"), cores);
  EXPECT_EQ(plat::getenv_str("OPENBLAS_NUM_THREADS"), count);
  using Name = char* (*)();
  const auto core = reinterpret_cast<Name>(plat::lapack_symbol("openblas_get_corename"));
  __builtin_cpu_init();
  if (core && cores.empty() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    std::string name = core();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, "haswell");
  }
}

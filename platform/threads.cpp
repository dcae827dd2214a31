#include "platform/threads.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/faults.h"
#include "platform/os.h"

// OpenBLAS's thread control, present when the process's BLAS is OpenBLAS (its pthread build
// starts its pool of workers when the library initialises), and the OpenMP runtime's, present
// when CHOLMOD was built with OpenMP.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));
extern "C" int blas_thread_shutdown_() __attribute__((weak));
extern "C" void omp_set_max_active_levels(int) __attribute__((weak));

namespace plat {

namespace {

// The affinity mask that before_libraries narrowed to one core. Plain storage: it is written
// before any constructor of the process has run.
struct SavedMask {
  bool saved;
  cpu_set_t set;
};
SavedMask g_mask;

ThreadPolicy make_policy() {
  if (g_mask.saved) {
    sched_setaffinity(0, sizeof g_mask.set, &g_mask.set);
    g_mask.saved = false;
  }
  // One thread to every BLAS call: first the count (which is never set again: OpenBLAS starts
  // a new pool when its count is set while none runs), then the pool that the library started
  // is stopped; later calls run on their caller alone.
  if (openblas_set_num_threads) openblas_set_num_threads(1);
  if (blas_thread_shutdown_) blas_thread_shutdown_();
  ThreadPolicy p;
  std::string warning;
  p.design_threads = design_threads_for(std::getenv("KESTRUN_THREADS"), cores_available(), &warning);
  p.blas_threads = 1;
  // Made as the library loads, before any listing is open: the word goes to the console.
  if (!warning.empty()) {
    const std::string line =
        std::string(program_invocation_short_name) + ": ***WARNING : " + warning + "\n";
    ssize_t k = ::write(2, line.data(), line.size());
    (void)k;
  }
  fault_note_threads("threads", p.design_threads);
  return p;
}

// The threads that took the policy and run, and the most of them at once.
std::atomic<int> g_running{0};
std::atomic<int> g_peak{0};

// A thread that took the policy counts from its first apply_thread_policy to its end. The
// mark goes with a key of the thread library (a slot of the thread itself, no memory taken)
// and not with a thread_local object that has a destructor: the C++ runtime registers such a
// destructor with heap memory, and the C library ends the process on the spot when that memory
// is not there (a thread started while a memory limit is nearly reached), where every other
// allocation of the thread ends in the run's own memory stop.
void policy_thread_ends(void*) { g_running.fetch_sub(1); }

void policy_thread_starts() {
  const int now = g_running.fetch_add(1) + 1;
  int peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  if (now > peak) fault_note_threads("side-by-side", now);
}

struct PolicyKey {
  pthread_key_t key{};
  bool made = false;
};
const PolicyKey& policy_key() {
  static const PolicyKey k = [] {
    PolicyKey p;
    p.made = pthread_key_create(&p.key, policy_thread_ends) == 0;
    return p;
  }();
  return k;
}

// As the library loads: the libraries it stands on (OpenBLAS among them) have initialised,
// no program's code has run yet.
[[maybe_unused]] const bool g_policy_at_load = (apply_thread_policy(), true);

}  // namespace

// OpenBLAS chooses its kernels for the processor as it initialises, and kernels of other
// widths add in other orders: the same model gave other last bits on a processor with AVX-512
// than on one with AVX2 alone, and so other digits where a result stands at a rounding edge or
// an iteration at its limit. Every processor with AVX2 and FMA is given the same (Haswell)
// kernels, so a run lists the same figures on all of them; a setting of the user's own is kept.
// The library reads its setting from the environment the process started with (the C library
// puts that one back as it initialises, after this entry), so the program starts itself again
// with the setting added; where it cannot, it runs on with OpenBLAS's own choice.
static void pin_blas_kernels(char** argv, char** envp) {
  static const char kSetting[] = "OPENBLAS_CORETYPE=";
  if (argv == nullptr || argv[0] == nullptr || envp == nullptr) return;
  std::size_t n = 0;
  for (; envp[n] != nullptr; ++n)
    if (std::strncmp(envp[n], kSetting, sizeof kSetting - 1) == 0) return;
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return;
  // No allocation this early: an environment of more entries than this runs unpinned.
  static char* env[4096];
  if (n + 2 > sizeof env / sizeof env[0]) return;
  static char pinned[] = "OPENBLAS_CORETYPE=Haswell";
  for (std::size_t k = 0; k < n; ++k) env[k] = envp[k];
  env[n] = pinned;
  env[n + 1] = nullptr;
  ::execve("/proc/self/exe", argv, env);
}

void before_libraries(int, char** argv, char** envp) {
  pin_blas_kernels(argv, envp);
  if (g_mask.saved || sched_getaffinity(0, sizeof g_mask.set, &g_mask.set) != 0) return;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (!CPU_ISSET(c, &g_mask.set)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(c, &one);
    g_mask.saved = sched_setaffinity(0, sizeof one, &one) == 0;
    return;
  }
}

int design_threads_for(const char* setting, int cores, std::string* warning) {
  if (cores < 1) cores = 1;
  if (warning) warning->clear();
  if (setting == nullptr) return cores;
  // A whole number in decimal digits, blanks around it allowed.
  const char* p = setting;
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  const bool number = p > digits;
  while (*p == ' ' || *p == '\t') ++p;
  long n = 0;
  if (number && *p == '\0') {
    errno = 0;
    n = std::strtol(digits, nullptr, 10);
    if (errno == ERANGE) n = LONG_MAX;
    if (n >= 1 && n <= kMaxDesignThreads) return static_cast<int>(n);
  }
  const std::string value = std::string("KESTRUN_THREADS=\"") + setting + "\"";
  if (number && *p == '\0' && n > kMaxDesignThreads) {
    if (warning)
      *warning = value + " is more than " + std::to_string(kMaxDesignThreads) + ": " +
                 std::to_string(kMaxDesignThreads) + " design threads are used";
    return kMaxDesignThreads;
  }
  if (warning)
    *warning = value + " is not a whole number from 1 to " + std::to_string(kMaxDesignThreads) +
               ": " + std::to_string(cores) + " design threads are used (the cores the process may use)";
  return cores;
}

int policy_threads_peak() { return g_peak.load(); }

const ThreadPolicy& thread_policy() {
  static const ThreadPolicy policy = make_policy();
  return policy;
}

void apply_thread_policy() {
  (void)thread_policy();
  const PolicyKey& k = policy_key();
  if (k.made && pthread_getspecific(k.key) == nullptr && pthread_setspecific(k.key, &g_running) == 0)
    policy_thread_starts();
  if (omp_set_max_active_levels) omp_set_max_active_levels(0);
}

}  // namespace plat

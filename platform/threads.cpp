#include "platform/threads.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/blas.h"
#include "platform/faults.h"
#include "platform/os.h"

namespace plat {

namespace {

ThreadPolicy make_policy() {
  // One thread to every BLAS call: the library is loaded so (platform/blas.h).
  ThreadPolicy p;
  std::string warning;
  std::string setting;
  const bool set = getenv_value("KESTRUN_THREADS", setting);
  p.design_threads = design_threads_for(set ? setting.c_str() : nullptr, cores_available(), &warning);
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

// As the library loads, before any program's code runs: a setting it cannot use is named then.
[[maybe_unused]] const bool g_policy_at_load = (apply_thread_policy(), true);

}  // namespace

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
  // The OpenMP runtime's control, there where CHOLMOD was built with OpenMP and is loaded.
  if (lapack_loaded()) {
    using Levels = void (*)(int);
    static const auto levels = reinterpret_cast<Levels>(lapack_symbol("omp_set_max_active_levels"));
    if (levels) levels(0);
  }
}

}  // namespace plat

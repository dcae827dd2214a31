#include "platform/threads.h"

#include <sched.h>

#include <cerrno>
#include <cstdlib>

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
  p.design_threads = design_threads_for(std::getenv("KESTRUN_THREADS"), cores_available());
  p.blas_threads = 1;
  return p;
}

// As the library loads: the libraries it stands on (OpenBLAS among them) have initialised,
// no program's code has run yet.
[[maybe_unused]] const bool g_policy_at_load = (apply_thread_policy(), true);

}  // namespace

void before_libraries() {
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

int design_threads_for(const char* setting, int cores) {
  if (cores < 1) cores = 1;
  if (setting == nullptr) return cores;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(setting, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == setting || !end || *end != '\0' || errno != 0 || n < 1) return cores;
  return n < cores ? static_cast<int>(n) : cores;
}

const ThreadPolicy& thread_policy() {
  static const ThreadPolicy policy = make_policy();
  return policy;
}

void apply_thread_policy() {
  (void)thread_policy();
  if (omp_set_max_active_levels) omp_set_max_active_levels(0);
}

}  // namespace plat

// The process's thread policy, set once at start-up: how many design threads a run may keep
// busy, and how BLAS runs beside them.
//
// BLAS (OpenBLAS, under CHOLMOD and LAPACK) runs on the thread that calls it and keeps no
// workers of its own: it is loaded on first use with one thread a call (platform/blas.h), so no
// pool is ever started. So the design threads (the setting KESTRUN_THREADS as given, up to
// kMaxDesignThreads; by default the cores of the process's affinity mask) are all the threads
// that compute, and a BLAS call inside one of them stays on its core.
//
//   plat::apply_thread_policy();          // the start of every thread that may call BLAS
//   const int n = plat::thread_policy().design_threads;
#pragma once

#include <memory>
#include <string>

namespace plat {

// A thread's own object, made on the heap at the thread's first get(). A large object declared
// thread_local itself is cleared by the thread library for every thread the process starts (on
// the starting thread, whether the new one ever uses it or not); declared as
//   thread_local plat::ThreadOwn<Work> work;   ...   Work& w = work.get();
// it costs a thread that never uses it a null pointer. get() value-initialises the object, as a
// thread_local one is. Declare it at namespace scope or in the function that calls get(): a
// thread frees its object when it ends only where it passed the declaration (a lambda that
// names a function-local one of its caller's would leave its object behind).
template <class T>
class ThreadOwn {
 public:
  T& get() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }

 private:
  std::unique_ptr<T> p_;
};

// The most design threads a setting may ask for (a larger number is taken as this one).
inline constexpr int kMaxDesignThreads = 256;

struct ThreadPolicy {
  int design_threads = 1;   // threads that may compute side by side
  int blas_threads = 1;     // threads of one BLAS call: the caller's own
};

// The policy of the process (made as the platform library loads; later calls return it).
const ThreadPolicy& thread_policy();

// Applies the policy to the calling thread: the OpenMP regions that CHOLMOD opens run on it
// alone. Cheap; call it at the start of every thread that may call BLAS (the thread then
// counts in policy_threads_peak until it ends).
void apply_thread_policy();

// The design threads for a value of KESTRUN_THREADS (nullptr when not set) on `cores` cores:
// a whole number from 1 to kMaxDesignThreads as given (more threads than cores, when asked
// for); cores when the value is missing; cores when it is no such number, or
// kMaxDesignThreads when it is a larger one, and then `warning` (when given) names the value
// and what is used instead (it is left empty for a value used as given).
int design_threads_for(const char* setting, int cores, std::string* warning = nullptr);

// The most threads that had taken the policy (apply_thread_policy: the process's own and
// every thread that computes) and ran at the same time, so far.
int policy_threads_peak();

}  // namespace plat

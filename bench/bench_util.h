// What the benchmarks share for their figures: the process's peak and current resident
// memory, a counting operator new and the CPU time of the calling thread.
//
// The counter: one file of the benchmark program (its only one) writes
//   BENCH_COUNTING_NEW
// at namespace scope; operator new then counts in benchmem::news() and takes its blocks from
// malloc (the library's delete frees them).
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace benchmem {

// A kB line of /proc/self/status ("VmRSS:", "VmHWM:"); 0 when it cannot be read.
inline long status_kb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  const std::size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
  std::fclose(f);
  return kb;
}

// Peak resident memory of the process so far (VmHWM), in MB; reset_peak() starts it anew.
inline double peak_mb() { return static_cast<double>(status_kb("VmHWM:")) / 1024.0; }
// Resident memory now (VmRSS), in MB.
inline double rss_mb() { return static_cast<double>(status_kb("VmRSS:")) / 1024.0; }
inline void reset_peak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// operator new calls so far (counted only where BENCH_COUNTING_NEW stands).
inline std::atomic<long long>& news() {
  static std::atomic<long long> n{0};
  return n;
}

// CPU time of this thread in seconds: the figure per core on a shared machine.
inline double thread_cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace benchmem

#define BENCH_COUNTING_NEW                                             \
  void* operator new(std::size_t n) {                                  \
    benchmem::news().fetch_add(1, std::memory_order_relaxed);          \
    if (void* p = std::malloc(n ? n : 1)) return p;                    \
    throw std::bad_alloc();                                            \
  }

// The process's peak resident memory for the program benchmarks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace benchmem {

// Peak resident memory of the process so far (VmHWM), in MB; reset_peak() starts it anew.
inline double peak_mb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double kb = 0.0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
  std::fclose(f);
  return kb / 1024.0;
}
inline void reset_peak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace benchmem

// Read system calls of this process so far, from /proc/self/io (0 where the system does not
// count them): the tests and benchmarks that count transfers per call take differences of it.
#pragma once

#include <cstdio>
#include <string_view>

namespace testsupport {

inline long read_calls() {
  std::FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return 0;
  char key[64];
  long v = 0, out = 0;
  while (std::fscanf(f, "%63s %ld", key, &v) == 2)
    if (std::string_view(key) == "syscr:") out = v;
  std::fclose(f);
  return out;
}

}  // namespace testsupport

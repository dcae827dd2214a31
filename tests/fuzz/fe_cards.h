// T-file cards for the seeds of the FE analysis harnesses: the name, then four E16.8 fields a
// card, continuation cards after.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace kfuzz {

inline std::string cards(const char* name, std::initializer_list<double> v) {
  std::string out;
  std::size_t i = 0;
  std::string l = name;
  l.resize(8, ' ');
  for (double x : v) {
    if (i > 0 && i % 4 == 0) {
      out += l + "\n";
      l = std::string(8, ' ');
    }
    char f[32];
    std::snprintf(f, sizeof f, "%16.8E", x);
    l += f;
    ++i;
  }
  return out + l + "\n";
}

}  // namespace kfuzz

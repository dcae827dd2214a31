#include "program/materials/mat_stop.h"

#include <cstdio>

#include "platform/run_exit.h"

namespace ktr {

std::vector<std::string>& materials_last_stop() {
  static std::vector<std::string> lines;
  return lines;
}

void materials_stop(const std::vector<std::string>& lines) {
  materials_last_stop() = lines;
  std::fputs("\n", stderr);
  for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
  throw plat::RunEnded{1};
}

}  // namespace ktr

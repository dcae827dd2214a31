// Test helper: the lines of a text file, without their line ends.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = testsupport::read_file(path);
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(p, e - p));
    p = e + 1;
  }
  return lines;
}

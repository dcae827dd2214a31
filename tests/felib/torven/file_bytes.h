// A whole file's bytes in one read (a character at a time was most of a damage test's time
// under the sanitizers); empty when the file cannot be read.
#pragma once

#include <cstddef>
#include <fstream>
#include <ios>
#include <string>
#include <vector>

namespace torven_test {

inline std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> b(in ? static_cast<std::size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<std::size_t>(in.gcount()));
  return b;
}

}  // namespace torven_test

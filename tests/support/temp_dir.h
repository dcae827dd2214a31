// A temporary folder for one test, made with mkdtemp and removed with everything in it, and a
// guard that works inside it and restores the previous current folder.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
 private:
  std::string path_;
};

// Changes into a folder for as long as it lives.
class ChdirGuard {
 public:
  explicit ChdirGuard(const std::string& dir);
  ~ChdirGuard();
  ChdirGuard(const ChdirGuard&) = delete;
  ChdirGuard& operator=(const ChdirGuard&) = delete;
 private:
  std::string previous_;
};

// Whole-file helpers for fixtures.
void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);

}  // namespace testsupport

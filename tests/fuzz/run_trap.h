// Helpers for the harnesses of readers that stop the run or work on files (program and felib
// areas): a private work folder for the whole process, and the end of a run caught.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/run_exit.h"
#include "platform/units.h"
#include "tests/fuzz/fuzz.h"

namespace kfuzz {

// The bytes of a file ("" when it cannot be read).
inline std::string file_bytes(const std::string& name) {
  std::string bytes;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}


// A fresh folder under TMPDIR that the process works in from the first call on; removed at
// the process end. Files a harness writes (and the names an input makes up) stay inside it.
inline const std::string& work_dir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kestrun_fuzz_XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    std::filesystem::current_path(tmpl);
    static const std::string keep = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    return tmpl;
  }();
  return dir;
}

// Standard output goes nowhere from now on (ktr's console lines at every run would drown
// libFuzzer's own report); the harness's reports stay on standard error.
inline void quiet_stdout() {
  std::fflush(stdout);
  const int fd = ::open("/dev/null", O_WRONLY);
  if (fd >= 0) {
    ::dup2(fd, 1);
    ::close(fd);
  }
}

// Files of a folder of the source tree whose names end in one of the extensions, as seeds
// named <folder>_<file>.
inline void seeds_from(kfuzz::Seeds& seeds, const std::string& folder,
                       std::initializer_list<std::string_view> extensions) {
  std::error_code ec;
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string ext = e.path().extension().string();
    for (std::string_view x : extensions)
      if (ext == x) found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  for (const auto& p : found)
    seeds.add(p.parent_path().filename().string() + "_" + p.filename().string(), file_bytes(p));
}

// Removes every file of the work folder but `keep` (names an input made up must not pile up
// over millions of runs).
inline void clean_work_dir(const std::string& keep = {}) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(work_dir(), ec)) {
    if (!keep.empty() && e.path().filename() == keep) continue;
    std::filesystem::remove_all(e.path(), ec);
  }
}

// Runs f with the end of the run trapped; returns the status it ended with, -1 when f returned.
template <class F>
int trapped(F&& f) {
  plat::ExitTrap trap;
  try {
    f();
  } catch (const plat::RunEnded& e) {
    return e.status;
  }
  return -1;
}

// A listing that goes nowhere: the unit of the program's listing on /dev/null, made the print
// unit, so that what a reader prints costs no file and fills no disk.
inline void listing_to_null(int unit) {
  static const bool opened = [unit] {
    plat::OpenSpec req;
    req.path = "/dev/null";
    req.status = plat::OpenStatus::Old;
    return plat::unit_open(unit, req) == 0;
  }();
  (void)opened;
}

// Writes the bytes to a file of the work folder (one reused file per harness).
inline void put_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + name);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace kfuzz

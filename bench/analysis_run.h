// What the benchmarks of the FE analysis runs share: one work folder for the whole program
// (made under /tmp on the first call, the current folder from then on, removed at exit) and
// the listing on unit 11, to the null device or to the file BENCH_LISTING names.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/units.h"
#include "program/run/messages.h"

namespace kbench {

// The folder's name lives to the end of the process (never destroyed), so the removal at exit
// still has it.
inline const std::string& analysis_work(const std::string& stem) {
  static const std::string& dir = *[&] {
    std::string tmpl = "/tmp/" + stem + "_XXXXXX";
    auto* d = new std::string(mkdtemp(tmpl.data()));
    std::filesystem::current_path(*d);
    std::atexit([] { std::filesystem::remove_all(analysis_work("")); });
    return d;
  }();
  return dir;
}

inline void analysis_listing() {
  static bool open = [] {
    plat::OpenSpec req;
    const char* to = std::getenv("BENCH_LISTING");
    req.path = to && *to ? to : "/dev/null";
    req.status = to && *to ? plat::OpenStatus::Replace : plat::OpenStatus::Old;
    return plat::unit_open(11, req) == 0;
  }();
  (void)open;
  ktr::mess_buf().print_unit = 11;
}

}  // namespace kbench

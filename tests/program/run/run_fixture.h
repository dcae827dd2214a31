// Helpers for the run-control tests: a temporary work folder to run in, and a listing
// that catches what the program prints, including the lines of an error stop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"

namespace ktr_test {

namespace fs = std::filesystem;

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    out.push_back(l);
  }
  return out;
}

// Makes a fresh folder under the system's temporary folder and works in it; the old
// working folder and a clean unit table come back at the end.
class WorkDir {
 public:
  WorkDir() {
    old_ = fs::current_path().string();
    std::string tmpl = (fs::temp_directory_path() / "ktr_run_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    fs::current_path(path_);
    plat::unit_close_all();
    ktr::reset_run_state();
  }
  ~WorkDir() {
    plat::unit_close_all();
    ktr::reset_run_state();
    std::error_code ec;
    fs::current_path(old_, ec);
    fs::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::string& path() const { return path_; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> lines(const std::string& name) const { return split_lines(read(name)); }
  bool exists(const std::string& name) const { return fs::exists(path_ + "/" + name); }

 private:
  std::string path_, old_;
};

struct Captured {
  int status = -1;                 // exit status; -1 when the code returned normally
  std::vector<std::string> lines;  // listing lines, right-trimmed
};

// Runs f with the listing on unit 11 (file "listing.txt" of the current folder) and the
// end of the run trapped; returns the exit status and the lines printed. Every unit is closed
// after f, or (close_units false) only the listing's, so the files f left open can be read.
inline Captured capture_listing(const std::function<void()>& f, bool close_units = true) {
  Captured c;
  plat::OpenSpec req;
  req.path = "listing.txt";
  req.status = plat::OpenStatus::Replace;
  EXPECT_EQ(plat::unit_open(11, req), 0);
  ktr::mess_buf().print_unit = 11;
  {
    plat::ExitTrap trap;
    try {
      f();
    } catch (const plat::RunEnded& e) {
      c.status = e.status;
    }
  }
  if (close_units) {
    plat::unit_close_all();
  } else {
    plat::unit_close(11);
    ktr::mess_buf().print_unit = 0;
  }
  std::ifstream in("listing.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  c.lines = split_lines(ss.str());
  return c;
}

struct RunOutput {
  int status = -1;
  std::string console;
};

// Runs the whole program in the current folder with these arguments.
inline RunOutput run_program(const std::vector<std::string>& args) {
  RunOutput r;
  std::vector<std::string> store = {"ktr"};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  {
    plat::ExitTrap trap;
    try {
      ktr::RUN_MAIN(static_cast<int>(store.size()), argv.data());
    } catch (const plat::RunEnded& e) {
      r.status = e.status;
    }
  }
  plat::unit_flush_all();
  r.console = testing::internal::GetCapturedStdout();
  plat::unit_close_all();
  return r;
}

// True when `want` appear in `lines` in this order (not necessarily next to each other).
inline bool in_order(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  std::size_t k = 0;
  for (const auto& l : lines)
    if (k < want.size() && l == want[k]) ++k;
  return k == want.size();
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s.append(l).append("\n");
  return s;
}

}  // namespace ktr_test

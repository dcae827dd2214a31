// A started library in a temporary folder for the tests of felib/access: the message
// library's lines go to a print file, the TORVEN print unit's lines are kept, and small
// helpers write text files and read records.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/torven/dg.h"
#include "platform/units.h"

namespace acc {

namespace fs = std::filesystem;
using drevel::i32;
using drevel::i64;

constexpr int PRINT = 45;   // the message library's print unit

class AccessTest : public ::testing::Test {
 public:
  fs::path dir;
  std::vector<std::string> lines;   // TORVEN print unit

  void SetUp() override {
    char tmpl[] = "/tmp/access_test_XXXXXX";
    dir = mkdtemp(tmpl);
    fresh_process();
    drevel::set_dhs_print_hook([this](i64, std::string_view l) { lines.emplace_back(l); });
    std::string prefix = dir.string() + "/";
    drevel::set_scratch_prefix_hook([prefix] { return prefix; });
    plat::OpenSpec s;
    s.path = path("print.txt");
    s.status = plat::OpenStatus::Replace;
    ASSERT_EQ(plat::unit_open(PRINT, s), 0);
    if (start_library()) {
      i32 ierr = 0;
      start(ierr);
      ASSERT_EQ(ierr, 0) << joined();
    }
  }
  void TearDown() override {
    i32 st = 0;
    drevel::CLOS73(0, st);
    for (int u : {17, 41, 42, PRINT}) plat::unit_close(u);
    fresh_process();
    drevel::set_dhs_print_hook(nullptr);
    drevel::set_scratch_prefix_hook(nullptr);
    fs::remove_all(dir);
  }
  virtual bool start_library() const { return true; }

  static void fresh_process() {
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
  }
  // KLFTOL as ktr calls it, with the message library on the print file.
  void start(i32& ierr, i32 nunits = 10, i32 iprt = -1, i32 nmd = 4) {
    i32 mc[2] = {21, 22}, md[4] = {23, 24, 25, 26};
    std::vector<i32> many(static_cast<std::size_t>(std::max(nmd, 4)), 27);
    for (int i = 0; i < 4; ++i) many[static_cast<std::size_t>(i)] = md[i];
    drevel::KLFTOL(PRINT, iprt, nunits, mc, nmd, many.data(), ierr);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string prefix() const { return dir.string() + "/"; }

  // What the message library printed so far.
  std::string printed() {
    plat::unit_flush(PRINT);
    return read_file("print.txt");
  }
  bool printed_has(std::string_view text) { return printed().find(text) != std::string::npos; }
  bool has(std::string_view text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string joined() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  std::string read_file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write_file(const std::string& name, const std::string& text) const {
    std::ofstream out(path(name), std::ios::binary);
    out << text;
  }
};

}  // namespace acc

// A temporary folder, a fresh DHS and the print unit's lines, for the TORVEN tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "felib/torven/dhs.h"
#include "tests/felib/torven/file_bytes.h"

namespace fs = std::filesystem;

// Base for tests that need their own folder and a newly reset library. Printed lines are collected
// in lines, which has() and joined() search and show; the byte helpers look at files on disk
// without going through the library.
class DhsTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::vector<std::string> lines;

  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/torven_test_XXXXXX";
    dir = mkdtemp(tmpl);
    drevel::dhs_reset();
    // The hook captures this fixture, so TearDown must remove it before the object goes away. The
    // scratch prefix below is captured by value instead.
    drevel::set_dhs_print_hook([this](drevel::i64, std::string_view l) { lines.emplace_back(l); });
    std::string prefix = dir.string() + "/";
    drevel::set_scratch_prefix_hook([prefix] { return prefix; });
    drevel::set_memory_setting_hook(nullptr);
  }
  void TearDown() override {
    // Reset comes before the hooks are removed, so lines it may print still reach this fixture;
    // the folder is deleted last.
    drevel::dhs_reset();
    drevel::set_dhs_print_hook(nullptr);
    drevel::set_scratch_prefix_hook(nullptr);
    fs::remove_all(dir);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // The library start as Drevel's start-up makes it: 30 CD arrays, NMD MD-files opened later
  // by name, both CD files, block size from the default.
  void start(drevel::i64 nmdf = 4, drevel::i64 trace = -1) {
    // The four trace switches are set ahead of OPEN00 so that they already apply while the library
    // starts.
    drevel::dhs().IPSWAL = drevel::dhs().IPSWMD = drevel::dhs().IPSWCD = drevel::dhs().IPSWSA = trace;
    drevel::i64 nsf = 0, nwr = 0;
    std::vector<drevel::i64> mnws(static_cast<std::size_t>(nmdf), 1), mmdfu(static_cast<std::size_t>(nmdf), 0);
    drevel::i64 mcdfu[2] = {91, 92};
    drevel::OPEN00(30, nmdf, nsf, nwr, nullptr, mnws.data(), mcdfu, mmdfu.data(), nullptr);
    ASSERT_EQ(drevel::dhs().IERR, 0) << joined();
  }

  // Opens MD-file k; returns the status text (trimmed).
  std::string open(drevel::i64 k, const std::string& name, const std::string& status, drevel::i64 unit = 1) {
    drevel::i64 mnws = 1;
    // The status string works both ways: it goes in padded to eight characters, such as "OLD" with
    // five blanks, and comes back holding the result, such as "EMPTY".
    std::string f = path(name), s = drevel::fixed_text(status, 8);
    drevel::MAOP02(k, mnws, unit, f, s);
    return drevel::trim_right(s);
  }

  bool has(std::string_view text) const {
    // Lines are searched one at a time, so a text that runs over two printed lines is not found.
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string joined() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }

  std::vector<unsigned char> bytes(const std::string& name) const {
    return torven_test::file_bytes(path(name));
  }
  void put_bytes(const std::string& name, const std::vector<unsigned char>& b) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  static std::int32_t unit(const std::vector<unsigned char>& b, std::size_t u) {   // 1-based
    std::int32_t v;
    // Unit 1 starts at byte 0 and unit 4 at byte 12. Copying the bytes avoids alignment trouble
    // and reads them in the byte order of the host.
    std::memcpy(&v, b.data() + 4 * (u - 1), 4);
    return v;
  }
  static std::string chars(const std::vector<unsigned char>& b, std::size_t u, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(b.data()) + 4 * (u - 1), n);
  }
};

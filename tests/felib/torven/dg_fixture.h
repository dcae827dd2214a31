// A started library (KLFTOL with four MD-files) in a temporary folder, with the DHS print
// unit's lines kept, for the data-group tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/torven/dg.h"
#include "felib/environment/progenv.h"
#include "platform/units.h"

namespace dgt {

namespace fs = std::filesystem;
using drevel::i32;

// Each test gets its own temporary folder and freshly reset library state, which TearDown closes
// and resets again. Printed lines collect in one vector that has searches and joined turns into
// failure messages. The helpers wrap library calls that report through reference arguments, so a
// test can compare a returned status directly.
class DgTest : public ::testing::Test {
 public:
  fs::path dir;
  std::vector<std::string> lines;

  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/dg_test_XXXXXX";
    dir = mkdtemp(tmpl);
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
    // Set before KLFTOL so that a failed start can show its printed lines.
    drevel::set_dhs_print_hook([this](drevel::i64, std::string_view l) { lines.emplace_back(l); });
    i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
    drevel::KLFTOL(6, -1, nunits, mc, 4, md, ierr);
    ASSERT_EQ(ierr, 0) << joined();
    ASSERT_EQ(nunits, 30);
    std::string prefix = dir.string() + "/";
    drevel::set_scratch_prefix_hook([prefix] { return prefix; });
  }
  void TearDown() override {
    i32 st = 0;
    drevel::CLOS73(0, st);
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
    // The print hook captures this, so it must be cleared before the fixture is destroyed.
    drevel::set_dhs_print_hook(nullptr);
    drevel::set_scratch_prefix_hook(nullptr);
    fs::remove_all(dir);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  std::string open73(i32 ifile, const std::string& name, const std::string& status) {
    // OPEN73 replaces the padded text with its result: "NEW" goes in, "EMPTY" comes back.
    std::string st = drevel::fixed_text(status, 8);
    drevel::OPEN73(ifile, "", path(name), "", st);
    return drevel::trim_right(st);
  }
  void both_bases(i32 unit, const char* kind, i32 iprint = 1) {
    i32 a = unit, b = unit, ierr = 0;
    drevel::SRES73(a, kind, b, kind, iprint, ierr);
    // A fatal assertion here leaves only this helper; the calling test runs on.
    ASSERT_GE(ierr, 0) << joined();
  }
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

  // Writes a record; returns the status.
  i32 put(const std::string& name, std::vector<float> rec) {
    i32 nw = static_cast<i32>(rec.size()), maxbuf = nw, ierr = 0;
    drevel::PRES73(name, nw, rec.data(), maxbuf, ierr);
    return ierr;
  }
  // Reads a record by keys into out (at most maxbuf words); returns the status.
  i32 get(const std::string& name, std::vector<i32> keys, std::vector<float>& out, i32 maxbuf = 200) {
    // Four guard words follow the maxbuf words.
    out.assign(static_cast<std::size_t>(maxbuf) + 4, -999.0f);
    i32 nw = 0, ierr = 0;
    if (keys.empty()) keys.push_back(1);
    drevel::GRES73(name, nw, keys.data(), static_cast<i32>(keys.size()), out.data(), maxbuf, ierr);
    // Keeps nw words plus four: with nw 5, words 5 to 8 must still be -999. A negative nw counts
    // as zero.
    out.resize(static_cast<std::size_t>(std::max(nw, 0)) + 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[static_cast<std::size_t>(std::max(nw, 0)) + i], -999.0f) << "past NW";
    out.resize(static_cast<std::size_t>(std::max(nw, 0)));
    return ierr;
  }
};

}  // namespace dgt

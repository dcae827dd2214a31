// A fixture for the OLC-file tests that works in a fresh folder with the listing caught, with
// the model source of olc_model_source.h, and readers of the raw file.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/projectfiles/olc_model_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/run_fixture.h"

namespace olc_test {

class OlcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ktr::olc_reset();
    ktr::set_olc_model_source(&src);
    statement("OLCFI INI");
  }
  void TearDown() override {
    ktr::set_olc_model_source(nullptr);
    ktr::olc_reset();
  }
  // Runs f with the listing caught; the exit status is -1 when f returned.
  ktr_test::Captured run(const std::function<void()>& f) { return ktr_test::capture_listing(f); }
  // A new file `name` of the current source (statement data reset first).
  void create(const std::string& name) {
    ktr::olc_reset();
    statement("OLCFI INI");
    if (!name.empty()) statement("OLCFI NF=" + name);
    // The file in place as the run's later use of it by name puts it (with more than one
    // design thread its commit runs behind the run).
    auto c = run([] {
      ktr::OLC_STATUS();
      ktr::olc_commit_finish();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    // The capture closed unit 34: the next look-up opens the file again.
    ktr::olc().cur_olc = 0;
  }

  ktr_test::WorkDir dir;
  TestSource src;
};

inline bool has_line(const std::vector<std::string>& lines, const std::string& want) {
  for (const auto& l : lines)
    if (l == want) return true;
  return false;
}

// The raw bytes of a file, in one copy of its buffer (a character at a time was most of the
// suite's time under the sanitizers).
inline std::vector<char> file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  if (in) s << in.rdbuf();
  const std::string t = s.str();
  return std::vector<char>(t.begin(), t.end());
}
inline int32_t raw_i(const std::vector<char>& b, long long byte) {
  int32_t v;
  std::memcpy(&v, b.data() + byte, 4);
  return v;
}
inline float raw_f(const std::vector<char>& b, long long byte) {
  float v;
  std::memcpy(&v, b.data() + byte, 4);
  return v;
}
inline void patch_i(const std::string& name, long long byte, int32_t v) {
  std::fstream f(name, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(byte);
  f.write(reinterpret_cast<const char*>(&v), 4);
}

}  // namespace olc_test

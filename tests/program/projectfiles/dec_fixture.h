// A work folder with a clean state of the design-case files and the listing caught, over the
// small sets of dec_set_fixture.h, and a reader of raw words of a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../run/run_fixture.h"
#include "program/projectfiles/design_case_table.h"
#include "program/projectfiles/dec_set_fixture.h"

namespace dec_test {

// Work folder with a clean state, and the listing on unit 11 for the whole test.
class DecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    plat::OpenSpec req;
    req.path = "listing.txt";
    req.status = plat::OpenStatus::Replace;
    ASSERT_EQ(plat::unit_open(11, req), 0);
    ktr::mess_buf().print_unit = 11;
  }
  void TearDown() override { reset_all(); }

  // Runs f with the end of the run trapped; the status (-1 when f returned) and the listing.
  ktr_test::Captured run(const std::function<void()>& f) {
    ktr_test::Captured c;
    {
      plat::ExitTrap trap;
      try {
        f();
      } catch (const plat::RunEnded& e) {
        c.status = e.status;
      }
    }
    plat::unit_flush(11);
    c.lines = ktr_test::split_lines(dir.read("listing.txt"));
    return c;
  }
  bool listed(const ktr_test::Captured& c, const std::vector<std::string>& want) {
    return ktr_test::in_order(c.lines, want);
  }

  ktr_test::WorkDir dir;
};

inline std::vector<uint32_t> file_words(const std::string& path, long long byte_offset, int n) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(byte_offset);
  std::vector<uint32_t> w(static_cast<size_t>(n));
  in.read(reinterpret_cast<char*>(w.data()), n * 4);
  return w;
}


}  // namespace dec_test

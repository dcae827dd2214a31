// A small run set-up for the tests of statement readers: a temporary work folder, a listing
// on unit 11, and helpers to call a reader with items and to read the listing back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_state.h"
#include "program/run/text.h"
#include "support/temp_dir.h"

namespace ktr::testing {

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    listing_ = dir_.file("run.out");
    ASSERT_EQ(OPEN_SEQ(LISTING_UNIT, listing_, "FORMATTED", "NEW"), 0);
    MessBuf& mb = mess_buf();
    mb.print_unit = LISTING_UNIT;
    mb.screen_flag = 0;
    run_info().output_name = listing_;
    run_info().current_input = dir_.file("main.INP");
  }
  void TearDown() override {
    plat::unit_close(LISTING_UNIT);
    mess_buf().print_unit = 0;
    mess_buf().screen_flag = 0;
  }

  // Calls a reader with items 2..n (item 1 is the statement word).
  static void call(Reader reader, std::string_view word, std::initializer_list<std::string_view> rest) {
    Items items;
    items.blank_all();
    items(1) = word;
    int count = 1;
    for (std::string_view s : rest) items(++count) = s;
    reader(count, items, ITEM_LEN);
  }
  // The same, expecting the run to end through the error stop.
  static void call_stops(Reader reader, std::string_view word,
                         std::initializer_list<std::string_view> rest) {
    plat::ExitTrap trap;
    EXPECT_THROW(call(reader, word, rest), plat::RunEnded);
  }

  // Lines of a file (the listing by default), flushed first.
  std::vector<std::string> lines(const std::string& path = {}) const {
    plat::unit_flush_all();
    std::istringstream in(testsupport::read_file(path.empty() ? listing_ : path));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static bool has(const std::vector<std::string>& ls, std::string_view line) {
    for (const auto& l : ls)
      if (l == line) return true;
    return false;
  }
  static int index_of(const std::vector<std::string>& ls, std::string_view line, int from = 0) {
    for (int i = from; i < int(ls.size()); ++i)
      if (ls[static_cast<std::size_t>(i)] == line) return i;
    return -1;
  }

  testsupport::TempDir dir_;
  testsupport::ChdirGuard cd_{dir_.path()};
  std::string listing_;
};

}  // namespace ktr::testing

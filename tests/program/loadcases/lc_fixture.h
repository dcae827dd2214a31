// Runs load-case statement lines through the statement dispatch with the listing caught, in a
// fresh work folder, with the tables of these statements emptied first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "program/common/section_cur.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/design_cases.h"
#include "tests/program/materials/mat_fixture.h"
#include "tests/program/run/run_fixture.h"

namespace ktr::lctest {

using testing::has_line;
using testing::statement;

// Every table of the load statements empty, DEPAR as at start-up, no OLC list.
inline void reset() {
  for (const char* s : {"DECAS INI", "DEPAR INI", "BASCO INI", "REROV INI", "LDFAC INI", "INPLC INI",
                        "BRSEC INI", "BRFOR INI", "TELOC INI", "LORES INI", "WPARE INI"})
    statement(s);
  DEPAR_BLOCK().word(DeparBlock::kZChe) = -1;
  DEPAR_BLOCK().word(DeparBlock::kWChe) = -1;
  DEPAR_BLOCK().word(DeparBlock::kPrint) = 0;
  OLC_LIST() = {};
  BAS_TAB().clear();
}

// Runs the lines; the result holds the exit status (-1: no stop) and the listing.
inline ktr_test::Captured run_lines(const std::vector<std::string>& lines) {
  return ktr_test::capture_listing([&] {
    for (const std::string& l : lines) statement(l);
  });
}

// Lines that end the run, each with the listing lines it must print in this order.
struct ErrorCase {
  std::vector<std::string> lines;
  std::vector<std::string> want;
};

inline void expect_stops(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    reset();
    SCOPED_TRACE(c.lines.back());
    ktr_test::WorkDir wd;
    ktr_test::Captured r = run_lines(c.lines);
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> want = c.want;
    want.push_back(" Kestrun execution finished due to found error");
    EXPECT_TRUE(ktr_test::in_order(r.lines, want)) << ktr_test::joined(r.lines);
  }
}

// The same lines run without a stop.
inline ktr_test::Captured expect_runs(const std::vector<std::string>& lines) {
  ktr_test::Captured r = run_lines(lines);
  EXPECT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  return r;
}

class LcRun : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  ktr_test::WorkDir dir_;
};

// An OLC list of the OLC numbers given, with the wave flags given (1: complex).
inline void set_olc_list(const std::vector<std::pair<int, int>>& olcs) {
  OlcList& l = OLC_LIST();
  l = {};
  int largest = 0;
  for (const auto& o : olcs) largest = std::max(largest, o.first);
  l.pos.assign(static_cast<std::size_t>(largest) + 1, 0);
  for (const auto& [number, wave] : olcs) {
    l.rows.push_back({1, static_cast<int32_t>(l.rows.size() + 1), number, wave, 0, number});
    l.pos[static_cast<std::size_t>(number)] = static_cast<int32_t>(l.rows.size());
  }
}

// The current section: part name and F- and H-section numbers.
inline void at_section(std::string_view part, int f, int h) {
  SectionCurRecord& s = SECTION_CUR();
  s.set_text(SectionCurRecord::kPart, 8, part);
  s.set_i(SectionCurRecord::kFSection, f);
  s.set_i(SectionCurRecord::kHSection, h);
}

}  // namespace ktr::lctest

// Runs material statement lines through the statement dispatch with the listing caught, in a
// fresh work folder, with every material table emptied first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpnl.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/larea.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/run_fixture.h"
#include "program/run/statement_line.h"

namespace ktr::testing {

inline void statement(const std::string& line) { ktr_test::dispatch_line(line); }

inline void reset_materials() {
  for (const char* s : {"LAREA INI", "CMPNS INI", "CMPEC INI", "CMPGM INI", "CMPOS INI", "CMPNL INI"})
    statement(s);
  cmpns_print_flag() = cmpec_print_flag() = cmpgm_print_flag() = cmpos_print_flag() =
      cmpnl_print_flag() = 0;
  set_D_COD(DCOD_NS3473);
}

// Runs the lines; the result holds the exit status (-1: no stop) and the listing.
inline ktr_test::Captured run_lines(const std::vector<std::string>& lines) {
  return ktr_test::capture_listing([&] {
    for (const std::string& l : lines) statement(l);
  });
}

inline bool has_line(const ktr_test::Captured& c, const std::string& want) {
  for (const auto& l : c.lines)
    if (l == want) return true;
  return false;
}
inline bool has_text(const ktr_test::Captured& c, const std::string& want) {
  for (const auto& l : c.lines)
    if (l.find(want) != std::string::npos) return true;
  return false;
}

inline void set_section(std::string_view part, int f, int h) {
  SectionCurRecord& s = SECTION_CUR();
  s.set_text(SectionCurRecord::kPart, 8, part);
  s.set_i(SectionCurRecord::kFSection, f);
  s.set_i(SectionCurRecord::kHSection, h);
}

class MatRun : public ::testing::Test {
 protected:
  void SetUp() override { reset_materials(); }
  ktr_test::WorkDir dir_;
};

}  // namespace ktr::testing

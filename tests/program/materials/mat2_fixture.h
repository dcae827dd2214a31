// Fixture of the rebar, tendon and thermal statement tests: every table of these statements
// emptied, the design code NS3473, a fresh work folder and a blank current section.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/materials/templ.h"
#include "program/materials/tmpnl.h"
#include "program/materials/tpctc.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "tests/program/materials/law_checks.h"
#include "tests/program/materials/mat_fixture.h"

namespace ktr::testing {

inline void reset_materials2() {
  for (const char* s : {"RMPNS INI", "RMPEC INI", "RMPGM INI", "RMPOS INI", "RMPNL INI", "TEMAT INI",
                        "TMPNL INI", "TETYP INI", "TELOC INI", "TELAY INI", "TPCTC INI", "TPRTC INI",
                        "TPTTC INI", "TEMPL INI", "EXECD INI"})
    statement(s);
  rmpns_print_flag() = rmpec_print_flag() = rmpgm_print_flag() = rmpos_print_flag() =
      rmpnl_print_flag() = temat_print_flag() = tmpnl_print_flag() = 0;
  telay_clear_layers();
  thermal_current() = ThermalPoint{};
  templ_current() = TemplRec::defaults();
  TLAY_SEC().count = 0;
  RLAY_SEC().count = 0;
  RLAY_SEC().rec.clear();
  SectionCurRecord& s = SECTION_CUR();
  s = SectionCurRecord{};
  s.set_text(SectionCurRecord::kPart, 8, "");
  set_D_COD(DCOD_NS3473);
}

struct StopCase {
  std::vector<std::string> lines;
  std::vector<std::string> want;  // listing lines that must appear, in this order
};

inline void expect_stops2(const std::vector<StopCase>& cases) {
  for (const StopCase& c : cases) {
    reset_materials2();
    SCOPED_TRACE(c.lines.back());
    ktr_test::Captured r = run_lines(c.lines);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(ktr_test::in_order(r.lines, c.want)) << ktr_test::joined(r.lines);
  }
}

// Runs the lines and expects no stop.
inline ktr_test::Captured run_ok(const std::vector<std::string>& lines) {
  ktr_test::Captured r = run_lines(lines);
  EXPECT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  return r;
}

class Mat2Run : public ::testing::Test {
 protected:
  void SetUp() override { reset_materials2(); }
  void TearDown() override { reset_materials2(); }
  ktr_test::WorkDir dir_;
};

}  // namespace ktr::testing

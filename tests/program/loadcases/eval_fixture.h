// The evaluation tests: the OLC rows of the current section and node given per OLC number, the
// OLC list, the current design section, and the combination table built from BASCO lines.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "program/loadcases/basco.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr::lctest {

// Section forces (8 real, 8 imaginary) and node displacements (6 and 6) of each OLC. An
// ordinary OLC gets imaginary values as well, as the next row of the OLC-file would give them:
// the evaluation must not use them.
class Rows : public OlcSource {
 public:
  std::map<int, std::array<float, 16>> forces;
  std::map<int, std::array<float, 12>> disp;
  bool present() const override { return true; }
  bool olc_forces(int n, float re[8], float im[8]) override {
    const auto it = forces.find(n);
    for (int k = 0; k < 8; ++k) {
      re[k] = it == forces.end() ? 0.0f : it->second[static_cast<std::size_t>(k)];
      im[k] = it == forces.end() ? 0.0f : it->second[static_cast<std::size_t>(8 + k)];
    }
    return it != forces.end();
  }
  bool olc_node_disp(int n, float re[6], float im[6]) override {
    const auto it = disp.find(n);
    for (int k = 0; k < 6; ++k) {
      re[k] = it == disp.end() ? 0.0f : it->second[static_cast<std::size_t>(k)];
      im[k] = it == disp.end() ? 0.0f : it->second[static_cast<std::size_t>(6 + k)];
    }
    return it != disp.end();
  }
};

// f ends the run, printing the lines in this order.
template <class F>
void expect_stop_in(F f, const std::vector<std::string>& want) {
  ktr_test::Captured r = ktr_test::capture_listing(f);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(ktr_test::in_order(r.lines, want)) << ktr_test::joined(r.lines);
}

class EvalRun : public LcRun {
 protected:
  void SetUp() override {
    LcRun::SetUp();
    set_olc_source(&rows_);
    at_section("DOME", 3, 4);
  }
  void TearDown() override {
    set_olc_source(nullptr);
    for (const char* s : {"LORES INI", "WPARE INI", "INPLC INI"}) testing::statement(s);
    LcRun::TearDown();
  }
  // Runs the lines and builds the combination table (the run must not stop).
  void combinations(const std::vector<std::string>& lines) {
    std::vector<std::string> all = lines;
    ktr_test::Captured r = run_lines(all);
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
    r = ktr_test::capture_listing([] { BASCO_CRE(); });
    ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  }
  Rows rows_;
};

}  // namespace ktr::lctest

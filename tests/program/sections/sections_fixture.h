// Runs reinforcement and beam-section statement lines through the statement dispatch with
// the listing caught, in a fresh work folder, with the tables of these statements and the
// rebar material tables emptied first; a section in SECTION_CUR; an OLC-file stand-in whose
// sections carry axes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/materials/rmpec.h"
#include "program/materials/rmpgm.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "program/sections/relay.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/sections/seset.h"
#include "program/sections/stirrups.h"
#include "tests/program/materials/mat_fixture.h"
#include "tests/program/run/run_fixture.h"

namespace ktr::sectest {

using testing::has_line;
using testing::statement;

inline void reset() {
  for (const char* s : {"RETYP INI", "RELOC INI", "REFAC INI", "RERES INI", "SESET INI", "SRTYP INI",
                        "SRLOC INI", "SRRES INI", "BESEC INI", "BRSEC INI", "BRFOR INI", "RMPNS INI",
                        "RMPEC INI", "RMPGM INI", "RMPOS INI"})
    statement(s);
  DEPAR_BLOCK().word(DeparBlock::kZChe) = -1;
  set_D_COD(DCOD_NS3473);
  SECTION_CUR() = SectionCurRecord::initial();
  RLAY_SEC().count = 0;
  RLAY_SEC().rec.clear();
  set_olc_source(nullptr);
}

inline ktr_test::Captured run_lines(const std::vector<std::string>& lines) {
  return ktr_test::capture_listing([&] {
    for (const std::string& l : lines) statement(l);
  });
}
inline ktr_test::Captured run(const std::function<void()>& f) { return ktr_test::capture_listing(f); }

// The lines run without a stop.
inline ktr_test::Captured expect_runs(const std::vector<std::string>& lines) {
  ktr_test::Captured r = run_lines(lines);
  EXPECT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  return r;
}

// The run stopped (status 1) after printing `want` in this order.
inline void expect_stop(const ktr_test::Captured& r, std::vector<std::string> want) {
  EXPECT_EQ(r.status, 1) << ktr_test::joined(r.lines);
  want.push_back(" Kestrun execution finished due to found error");
  EXPECT_TRUE(ktr_test::in_order(r.lines, want)) << ktr_test::joined(r.lines);
}

struct ErrorCase {
  std::vector<std::string> lines;
  std::vector<std::string> want;
};
inline void expect_stops(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    reset();
    SCOPED_TRACE(c.lines.back());
    expect_stop(run_lines(c.lines), c.want);
  }
}

// SECTION_CUR: part, F, H, thickness, gradients T11..T22 and the reference point.
inline void section(std::string_view part, int f, int h, float th, std::array<float, 4> grad = {},
                    std::array<float, 3> xyz = {}) {
  using S = SectionCurRecord;
  SectionCurRecord& sc = SECTION_CUR();
  sc = SectionCurRecord::initial();
  sc.set_i(S::kKind, 1);
  sc.set_text(S::kPart, 8, part);
  sc.set_i(S::kFSection, f);
  sc.set_i(S::kHSection, h);
  sc.set_f(S::kThickness, th);
  for (int k = 0; k < 4; ++k) sc.set_f(S::kGradients + k, grad[static_cast<std::size_t>(k)]);
  for (int k = 0; k < 3; ++k) sc.set_f(S::kCoords + k, xyz[static_cast<std::size_t>(k)]);
}

// An OLC-file stand-in: every section exists, with the axes given.
class AxesOlc : public OlcSource {
 public:
  std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool present() const override { return true; }
  int section_count() const override { return 1; }
  int section_pfh(std::string_view part, int f, int h, std::string_view, OlcSection& s) override {
    s = OlcSection{};
    s.kind = 1;
    s.part = std::string(part);
    s.f = f;
    s.h = h;
    for (int k = 0; k < 9; ++k) s.further[k] = axes[static_cast<std::size_t>(k)];
    return 1;
  }
};

class SecRun : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  ktr_test::WorkDir dir_;
};

}  // namespace ktr::sectest

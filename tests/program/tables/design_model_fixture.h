// A small design model on a scratch DEC-file for the design-case tables: one part with a
// grid of F- and H-sections (holes hold no section), design cases with the key, phase and
// limit-state texts of the test, and per section and case the eight forces and effects.
#pragma once

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../projectfiles/dec_fixture.h"
#include "program/checks/design_records.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/decfi.h"
#include "program/common/rlay_sec.h"
#include "program/common/section_cur.h"

namespace tables_test {

struct Case {
  std::string key;      // "BAS1", "OLC7", "BAS101A"
  std::string limit;    // "ULS", "SLS", ...
  int phase = -1;       // negative: no wave phase
};

struct Model {
  std::string part = "WALL";
  int nf = 1, nh = 1;
  std::vector<std::pair<int, int>> holes;   // (F, H) without a design section
  std::vector<std::pair<int, int>> not_designed;  // (F, H) with kind 0
  std::vector<Case> cases;
  // Forces (k 0..7) and effects (k 8..15) of section (f, h) and case c (0-based).
  std::function<float(int f, int h, int c, int k)> value = [](int, int, int, int) { return 0.0f; };
  float thickness = 0.5f;
  // Called for section (f, h) before it is written, with SECTION_CUR and the design-section
  // records filled: a test adds layers (RLAY_SEC, the count in SECTION_CUR) or strains.
  std::function<void(int f, int h)> prepare;
};

inline int ls_code(const std::string& s) {
  const char* names[6] = {"", "ULS", "ALS", "SLS", "CRW", "FLS"};
  for (int k = 1; k < 6; ++k)
    if (s == names[k]) return k;
  return 1;
}

class DesignModelTest : public dec_test::DecTest {
 protected:
  // Runs f like run() and keeps only the listing lines f printed.
  ktr_test::Captured printed(const std::function<void()>& f) {
    const std::size_t before = run([] {}).lines.size();
    ktr_test::Captured c = run(f);
    c.lines.erase(c.lines.begin(), c.lines.begin() + static_cast<long>(std::min(before, c.lines.size())));
    return c;
  }

  void make(const Model& m) {
    auto c = run([&] {
      using namespace ktr;
      decfi_settings().mode = -1;
      const int ndc = static_cast<int>(m.cases.size());
      design_counts().ndc = ndc;
      decas_table().ini();
      for (int k = 0; k < ndc; ++k) {
        const int ls = ls_code(m.cases[static_cast<std::size_t>(k)].limit);
        ++LS_COUNTS()[static_cast<std::size_t>(ls)];
        DECAS_STO(dec_test::decas(2, ls, k + 1, k + 1));
      }
      DEC_PART() = {dec_test::part(m.part.c_str(), 1, m.nf, 1, m.nh)};
      dec_counters().nparts = 1;
      int nsec = 0;
      auto is = [](const std::vector<std::pair<int, int>>& v, int f, int h) {
        for (auto& p : v)
          if (p.first == f && p.second == h) return true;
        return false;
      };
      for (int f = 1; f <= m.nf; ++f)
        for (int h = 1; h <= m.nh; ++h) nsec += !is(m.holes, f, h);
      dec_counters().ndsec = nsec;
      DEC_INDX().build(DEC_PART(), 1, "test");
      dec_alloc_case_tables();
      DECFI_CRE();
      for (int k = 0; k < ndc; ++k) {
        const Case& cs = m.cases[static_cast<std::size_t>(k)];
        DeprEntry& e = DEPR_ARR()[static_cast<std::size_t>(k)];
        e.set_field(0, 16, cs.key);
        std::string lim = cs.limit;
        lim.resize(4, ' ');
        e.set_field(124, 4, lim);
        e.set_int(144, cs.phase);
        e.set_field(16, 4, cs.phase < 0 ? std::string("  * ") : (plat::Line() << plat::I(4, cs.phase)).str());
      }
      int n = 0;
      for (int f = 1; f <= m.nf; ++f)
        for (int h = 1; h <= m.nh; ++h) {
          if (is(m.holes, f, h)) continue;
          ++n;
          SectionCurRecord& sc = SECTION_CUR();
          sc = SectionCurRecord::initial();
          TLAY_SEC().count = 0;   // no tendons and no rebar layers, whatever the section before held
          RLAY_SEC().count = 0;
          sc.set_i(SectionCurRecord::kKind, is(m.not_designed, f, h) ? 0 : 1);
          sc.set_text(SectionCurRecord::kPart, 8, m.part);
          sc.set_i(SectionCurRecord::kFSection, f);
          sc.set_i(SectionCurRecord::kHSection, h);
          sc.set_i(SectionCurRecord::kDesignNo, n);
          sc.set_f(SectionCurRecord::kThickness, m.thickness);
          sc.set_f(SectionCurRecord::kCoords, 1.0f);
          sc.set_f(SectionCurRecord::kCoords + 1, static_cast<float>(f));
          sc.set_f(SectionCurRecord::kCoords + 2, -2.25f);
          for (int k = 0; k < ndc; ++k) {
            DresRec& r = dec_tables().dres[static_cast<std::size_t>(k)];
            r.fill(0);
            for (int j = 0; j < 8; ++j) {
              dres::set_f(r, dres::kForces + j, m.value(f, h, k, j));
              dres::set_f(r, dres::kValues + j, m.value(f, h, k, 8 + j));
            }
          }
          if (m.prepare) m.prepare(f, h);
          PUT_DSEC(n, "test");
          dec_index_set(1, f, h, n);
        }
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
};

// A blank-padded field of n characters.
inline std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }
inline std::string rep(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

}  // namespace tables_test

// A shell-section model for the beam-section and load-scaling tests: an OLC-file stand-in
// whose sections are described by the test (point, axes, thickness, element type, forces per
// OLC) and a design-case set made from it with the forces of each design case.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "program/feresults/olc_list.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/common/part_tab.h"
#include "program/sections/besec.h"
#include "program/sections/brsec.h"
#include "tests/program/projectfiles/dec_fixture.h"
#include "tests/program/projectfiles/olc_fixture.h"
#include "tests/program/sections/sections_fixture.h"
#include "program/stages/besec_run.h"

namespace ktr::beamtest {

struct Section {
  int kind = 1;
  float xyz[3] = {0, 0, 0};
  float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float th = 0.2f;
  int etype = 3, per = 1, superelement = 1;
  std::vector<int> elems = {1};
  std::map<int, std::array<float, 8>> olc;   // section forces by OLC number
};

// Parts with grids of sections; section (part, F, H) as the test sets it (absent: kind 0).
class GridOlc : public OlcSource {
 public:
  struct Part {
    std::string name;
    int f1, f2, h1, h2;
  };
  std::vector<Part> parts;
  std::map<std::tuple<std::string, int, int>, Section> sections;
  int reads = 0;   // section records read

  Section& at(const std::string& part, int f, int h) { return sections[{part, f, h}]; }
  void install() {
    PART_TAB().clear();
    int first = 1;
    for (const Part& p : parts) {
      PartRecord r = dec_test::part(p.name.c_str(), p.f1, p.f2, p.h1, p.h2);
      r.set_i(6, first);
      first += (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
      PART_TAB().push_back(r);
    }
    set_olc_source(this);
  }
  bool present() const override { return true; }
  int section_count() const override {
    int n = 0;
    for (const Part& p : parts) n += (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
    return n;
  }
  int section_pfh(std::string_view name, int f, int h, std::string_view, OlcSection& s) override {
    int first = 0;
    for (const Part& p : parts) {
      if (p.name == trim_right(name)) {
        fill(s, p.name, f, h);
        return first + (f - p.f1) * (p.h2 - p.h1 + 1) + (h - p.h1) + 1;
      }
      first += (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
    }
    return 0;
  }
  void section_global(int g, OlcSection& s) override {
    int first = 0;
    for (const Part& p : parts) {
      const int n = (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
      if (g <= first + n) {
        const int off = g - first - 1;
        fill(s, p.name, p.f1 + off / (p.h2 - p.h1 + 1), p.h1 + off % (p.h2 - p.h1 + 1));
        return;
      }
      first += n;
    }
  }
  bool olc_forces(int olc, float re[8], float im[8]) override {
    std::fill(re, re + 8, 0.0f);
    std::fill(im, im + 8, 0.0f);
    auto it = sections.find(current_);
    if (it == sections.end()) return false;
    auto f = it->second.olc.find(olc);
    if (f == it->second.olc.end()) return false;
    std::copy(f->second.begin(), f->second.end(), re);
    return true;
  }

 private:
  void fill(OlcSection& s, const std::string& part, int f, int h) {
    ++reads;
    current_ = {part, f, h};
    s = OlcSection{};
    s.part = part;
    s.f = f;
    s.h = h;
    auto it = sections.find(current_);
    if (it == sections.end()) return;
    const Section& q = it->second;
    s.kind = q.kind;
    s.th = q.th;
    for (int k = 0; k < 3; ++k) s.xyz[k] = q.xyz[k];
    for (int k = 0; k < 9; ++k) s.further[k] = q.axes[k];
    s.etype = q.etype;
    s.per_element = q.per;
    s.superelement = q.superelement;
    s.elems = q.elems;
  }
  std::tuple<std::string, int, int> current_;
};

// A scratch design-case set of every section of the model: ndc design cases OLC 1..ndc (ULS),
// design case d of section (part, F, H) with the 16 forces forces(part, F, H, d).
using Forces = std::function<std::array<float, 16>(const std::string&, int, int, int)>;
inline void make_dec(GridOlc& olc, int ndc, const Forces& forces) {
  decfi_settings().mode = -1;
  design_counts().ndc = ndc;
  LS_COUNTS()[1] = ndc;
  decas_table().ini();
  if (ndc > 0) DECAS_STO(dec_test::decas(2, 1, 1, ndc));
  DEC_PART() = PART_TAB();
  dec_counters().nparts = static_cast<int>(PART_TAB().size());
  dec_counters().ndsec = olc.section_count();
  DEC_INDX().build(DEC_PART(), dec_counters().nparts, "test");
  dec_alloc_case_tables();
  DECFI_CRE();
  int n = 0;
  for (std::size_t p = 0; p < olc.parts.size(); ++p) {
    const GridOlc::Part& q = olc.parts[p];
    for (int f = q.f1; f <= q.f2; ++f)
      for (int h = q.h1; h <= q.h2; ++h) {
        OlcSection s;
        olc.section_pfh(q.name, f, h, "test", s);
        if (s.kind <= 0) continue;
        ++n;
        SectionCurRecord& sc = SECTION_CUR();
        sc = SectionCurRecord::initial();
        sc.set_i(SectionCurRecord::kKind, s.kind);
        sc.set_text(SectionCurRecord::kPart, 8, q.name);
        sc.set_i(SectionCurRecord::kFSection, f);
        sc.set_i(SectionCurRecord::kHSection, h);
        sc.set_i(SectionCurRecord::kDesignNo, n);
        for (int d = 1; d <= ndc; ++d) {
          DresRec& r = dec_tables().dres[static_cast<std::size_t>(d - 1)];
          r.fill(0);
          const std::array<float, 16> v = forces(q.name, f, h, d);
          std::memcpy(&r[10], v.data(), 64);
        }
        PUT_DSEC(n, "test");
        dec_index_set(static_cast<int>(p) + 1, f - q.f1 + 1, h - q.h1 + 1, n);
      }
  }
  dec_counters().ndsec = n;
}

// The FE model of one 8-node shell element: corners 1, 3, 5, 7 at (0, 0), (2, 0), (2, 1),
// (0, 1) m and the mid-side nodes between them, in units of 0.5 mm; every element number
// has this geometry, internal element n the external number 100 + n.
class ShellModel : public olc_test::TestSource {
 public:
  FeElement element(int, int internal) override {
    FeElement e;
    e.external = 100 + internal;
    e.type = 7;
    e.node_count = 8;
    for (int i = 0; i < 8; ++i) e.nodes[static_cast<std::size_t>(i)] = i + 1;
    return e;
  }
  std::array<float, 3> node_coords(int, int n) override {
    static const float xy[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 0.5f}, {2, 1}, {1, 1}, {0, 1}, {0, 0.5f}};
    return {2000.0f * xy[n - 1][0], 2000.0f * xy[n - 1][1], 0.0f};
  }
  float length_factor() const override { return 0.5f; }
};

class BeamRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dec_test::reset_all();
    sectest::reset();
    PART_TAB().clear();
  }
  void TearDown() override {
    set_besec_solid_source(nullptr);
    dec_test::reset_all();
    sectest::reset();
    PART_TAB().clear();
    OLC_LIST() = {};
  }
  ktr_test::WorkDir dir_;
};

}  // namespace ktr::beamtest

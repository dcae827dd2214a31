// A small model source for the OLC-file tests and the OLC fuzz harness: one or two
// superelements of four-node elements in a strip, range parts and element-set parts, and
// section forces and node displacements that tell their section, node and load apart. No
// test framework in here, so the fuzz harness can make its seed files with it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "program/common/olc_layout.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/items.h"

namespace olc_test {

// Force q (0..7) of column col (1-based) of section n of file `tag`.
inline float force(int tag, int n, int col, int q) {
  return static_cast<float>(tag * 100000 + n * 100 + col * 10 + q);
}
// Displacement component c of node (se, internal) for run/load.
inline float disp(int se, int node, int run, int load, int c, bool imag = false) {
  return static_cast<float>(se * 10000 + node * 10 + run) + load * 0.5f + c * 0.01f + (imag ? 0.005f : 0.0f);
}

// Elements of superelement se: element e has nodes e, e+1, e+1+W, e+W on a strip of width W.
class TestSource : public ktr::OlcModelSource {
 public:
  int elements_per_se = 20;
  int width = 100;
  int tag = 1;                      // makes the forces of two model runs differ
  float x_offset = 0.0f;            // moves the section points
  std::vector<ktr::LcnoRow> loads;  // run, IAlc, OLC, WAVE, (column set here), Alc
  std::vector<ktr::ShsecRecord> shsec_;
  std::vector<ktr::ShextRecord> shext_;
  std::vector<ktr::SesetRecord> seset_;
  std::map<int, int> set_sizes;     // element set -> elements (sets of every superelement)
  // A section is cut through element (n-1) % elements_per_se + 1 of the part's superelement,
  // and a second one when two_elements.
  bool two_elements = false;
  int second_offset = 0;            // > 0: the second element is n + second_offset
  bool skip_generation = false;     // leave every section blank

  bool kln_attached() const override { return true; }
  bool aba_attached() const override { return false; }
  std::string kln_label() const override { return "model.kln"; }
  std::string kln_identity() const override { return "RESP 01-JAN-26 10:00:00  "; }
  std::string aba_name() const override { return std::string(164, ' '); }
  int first_superelement() const override { return 1; }
  int max_elements() const override { return elements_per_se; }
  int max_nodes() const override { return 2 * width; }
  float length_factor() const override { return 1000.0f; }
  int element_set_count(int) override { return static_cast<int>(set_sizes.size()); }
  std::string element_set_name(int, int set) override { return "SET" + std::to_string(set); }
  int element_set_size(int, int set) override { return set_sizes[set]; }
  ktr::FeElement element(int se, int internal) override {
    ktr::FeElement e;
    e.external = 1000 * se + internal;
    e.type = 24;
    e.node_count = 4;
    e.nodes = {internal, internal + 1, internal + 1 + width, internal + width};
    return e;
  }
  int node_count(int) override { return 2 * width; }
  int node_external(int se, int internal) override { return 500 * se + internal; }
  std::array<float, 3> node_coords(int se, int internal) override {
    return {static_cast<float>(internal), static_cast<float>(se), 0.0f};
  }
  int node_displacements(int se, int run, int load, int internal, std::array<float, 12>& v) override {
    for (int c = 0; c < 6; ++c) {
      v[static_cast<std::size_t>(c)] = disp(se, internal, run, load, c);
      v[static_cast<std::size_t>(6 + c)] = disp(se, internal, run, load, c, true);
    }
    return 6;
  }
  std::vector<ktr::LcnoRow> load_list() override {
    std::vector<ktr::LcnoRow> out = loads;
    int col = 1;
    for (auto& r : out) {
      r[4] = col;
      col += r[3] > 0 ? 2 : 1;
    }
    return out;
  }
  std::span<ktr::ShsecRecord> shsec() override { return shsec_; }
  std::span<const ktr::ShextRecord> shext() override { return shext_; }
  std::span<const ktr::SesetRecord> seset() override { return seset_; }

  void generate_sections() override {
    if (skip_generation) return;
    ktr::OlcState& s = ktr::olc();
    const int k = ktr::olc_columns();
    for (std::size_t p = 0; p < ktr::PN_OLC().size(); ++p) {
      const ktr::PartRecord& r = ktr::PN_OLC()[p];
      const int se = shsec_for(r.name());
      for (int f = r.wi(3); f <= r.wi(4); ++f)
        for (int h = r.wi(5); h <= r.wi(6); ++h) {
          const int n = r.wi(7) + (f - r.wi(3)) * (r.wi(6) - r.wi(5) + 1) + (h - r.wi(5));
          ktr::GsecRec& g = s.gsec;
          g.make_blank();
          g.set_wi(ktr::GsecRec::KIND, 1);
          g.set_wtext(ktr::GsecRec::PART, 8, r.name());
          g.set_wi(ktr::GsecRec::FSEC, f);
          g.set_wi(ktr::GsecRec::HSEC, h);
          g.set_wi(ktr::GsecRec::NUMBER, n);
          g.set_wi(ktr::GsecRec::SUPEL, se);
          const int e = (n - 1) % elements_per_se + 1;
          g.set_wi(ktr::GsecRec::NELEM, two_elements ? 2 : 1);
          g.set_wi(ktr::GsecRec::ELEM_INT, e);
          g.set_wi(ktr::GsecRec::ELEM_INT + 1, second_offset > 0 ? n + second_offset : e % elements_per_se + 1);
          g.set_wi(ktr::GsecRec::ELEM_VAL, 7 * e);
          g.set_wf(ktr::GsecRec::XYZ, x_offset + static_cast<float>(f));
          g.set_wf(ktr::GsecRec::XYZ + 1, static_cast<float>(h));
          g.set_wf(ktr::GsecRec::XYZ + 2, static_cast<float>(p));
          int set = 0;
          ktr::SHSEC_SET_FIND(set);
          g.set_wi(ktr::GsecRec::SESET, set);
          for (int c = 1; c <= k; ++c)
            for (int q = 0; q < 8; ++q)
              s.folc[static_cast<std::size_t>((c - 1) * 8 + q)] = force(tag, n, c, q);
          ktr::olc_supl_add(se);
          ktr::PUT_GSEC(n, "TEST_GEN");
        }
    }
  }

  int shsec_for(std::string_view part) const {
    for (const auto& r : shsec_)
      if (r.part.raw() == part) return r.superelement < 1 ? 1 : r.superelement;
    return 1;
  }
  void add_part(std::string_view name, int f1, int f2, int h1, int h2, int se = 1) {
    ktr::ShsecRecord r;
    r.part = name;
    r.f1 = f1; r.f2 = f2; r.h1 = h1; r.h2 = h2;
    r.superelement = se;
    shsec_.push_back(r);
  }
};

// Runs one statement line through its reader.
inline void statement(const std::string& line) {
  ktr::Items items;
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::OLCFI_DMA(count, items, 164);
}

}  // namespace olc_test

// A small design-case set written by the tests themselves, with no test framework in here
// (the DEC fuzz harness makes its seed files with it): a clean state of the design-case
// files, a set of one part with design and fatigue cases, and an OLC-file stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/units.h"
#include "program/common/fatigue_data.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpns.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/materials/temat.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/dec_sets.h"
#include "program/projectfiles/decfi.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/femodel/stage_data.h"
#include "tests/program/projectfiles/part_record_fixture.h"
#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"

namespace dec_test {

inline void reset_all() {
  for (int u = 30; u <= 33; ++u) plat::unit_close(u);
  ktr::dec_reset();
  ktr::design_counts() = {};
  ktr::DEPAR_BLOCK_INI();
  ktr::LS_COUNTS().fill(0);
  ktr::decas_table().ini();
  ktr::BAS_TAB() = {};
  ktr::basco_terms().ini();
  ktr::FACOM_SETS().clear();
  ktr::desec_table().clear();
  ktr::decfi_settings() = {};
  ktr::DEPR_ARR().clear();
  ktr::cmpns_table().ini(0);
  ktr::rmpns_table().ini(0);
  ktr::temat_table().ini(0);
  ktr::set_D_COD(ktr::DCOD_NS3473);
  ktr::crwns_table().ini();
  ktr::crwec_table().ini();
  ktr::crwos_table().ini();
  ktr::set_olc_source(nullptr);
  ktr::DECFI_COMMIT();
}


// The DECAS table holds exactly these records.
inline void set_decas(std::initializer_list<ktr::DecasRec> recs) {
  ktr::decas_table().ini();
  for (const ktr::DecasRec& r : recs) ktr::DECAS_STO(r);
}

// The design cases of DEPR_ARR, each made from a DECAS record of its own that holds its
// DTL= identity (dtl[k - 1] for design case k), as DEPR_CRE maps them: design_case_dtl()
// reads it from the record while the case has one.
inline void set_case_dtl(const std::vector<int>& dtl) {
  ktr::decas_table().ini();
  ktr::DEPR_DECAS().assign(dtl.size(), 0);
  for (std::size_t k = 0; k < dtl.size(); ++k) {
    ktr::DecasRec r = ktr::DecasRec::defaults();
    r.set_i(ktr::DecasRec::kTemperature, dtl[k]);
    ktr::DECAS_STO(r);
    ktr::DEPR_DECAS()[k] = static_cast<int32_t>(k + 1);
  }
}

// Rows of the BAS combination table for the identities 1, 2, ... and the terms of the list.
inline void set_bas_rows(const std::vector<ktr::BasRow>& rows) {
  ktr::BAS_TAB().clear();
  for (std::size_t k = 0; k < rows.size(); ++k) ktr::BAS_TAB().add_row(static_cast<int>(k + 1)) = rows[k];
}
inline void set_bas_terms(std::initializer_list<std::array<int32_t, 7>> terms) {
  ktr::basco_terms().ini();
  for (const auto& t : terms) {
    ktr::BasTerm b;
    for (int i = 0; i < 7; ++i) b.set_i(i, t[static_cast<std::size_t>(i)]);
    ktr::basco_terms().append(b);
  }
}

inline ktr::DecasRec decas(int kind, int ls, int from, int to, int step = 1) {
  ktr::DecasRec d = ktr::DecasRec::defaults();
  d.set_i(ktr::DecasRec::kKind, kind);
  d.set_i(ktr::DecasRec::kLimit, ls);
  d.set_i(ktr::DecasRec::kNTrip, 1);
  d.set_i(ktr::DecasRec::kTriplets, from);
  d.set_i(ktr::DecasRec::kTriplets + 1, to);
  d.set_i(ktr::DecasRec::kTriplets + 2, step);
  return d;
}

// An OLC-file stand-in: one or more parts with a grid of sections; places listed in `holes`
// hold no section (kind 0); `stage_of` gives the construction stage of a section.
class FakeOlc : public ktr::OlcSource {
 public:
  struct Part {
    std::string name;
    int f1, f2, h1, h2;
  };
  std::vector<Part> parts;
  std::vector<std::pair<int, int>> holes;   // (F, H) of part 1 without a section
  std::function<int(int, int)> stage_of = [](int, int) { return 1; };
  int nodes = 0;

  void install() {
    ktr::PART_TAB().clear();
    int first = 1;
    for (const Part& p : parts) {
      ktr::PartRecord r = part(p.name.c_str(), p.f1, p.f2, p.h1, p.h2);
      r.set_i(6, first);
      first += (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
      ktr::PART_TAB().push_back(r);
    }
    ktr::set_olc_source(this);
  }
  bool present() const override { return true; }
  int section_count() const override {
    int n = 0;
    for (const Part& p : parts) n += (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
    return n;
  }
  int node_count() const override { return nodes; }
  int section_pfh(std::string_view name, int f, int h, std::string_view, ktr::OlcSection& s) override {
    int first = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      const Part& p = parts[k];
      if (p.name == ktr::trim_right(name)) {
        const int global = first + (f - p.f1) * (p.h2 - p.h1 + 1) + (h - p.h1) + 1;
        fill(s, p, f, h, k == 0);
        return global;
      }
      first += (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
    }
    return 0;
  }
  void section_global(int g, ktr::OlcSection& s) override {
    int first = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      const Part& p = parts[k];
      const int n = (p.f2 - p.f1 + 1) * (p.h2 - p.h1 + 1);
      if (g <= first + n) {
        const int off = g - first - 1;
        fill(s, p, p.f1 + off / (p.h2 - p.h1 + 1), p.h1 + off % (p.h2 - p.h1 + 1), k == 0);
        return;
      }
      first += n;
    }
  }

 private:
  void fill(ktr::OlcSection& s, const Part& p, int f, int h, bool first_part) {
    s = ktr::OlcSection{};
    s.kind = 1;
    if (first_part)
      for (auto& hole : holes)
        if (hole.first == f && hole.second == h) s.kind = 0;
    s.part = p.name;
    s.f = f;
    s.h = h;
    s.th = 0.3f + 0.01f * static_cast<float>(f);
    s.area = 2.0f;
    s.xyz[0] = static_cast<float>(f);
    s.xyz[1] = static_cast<float>(h);
    s.stage = stage_of(f, h);
    s.elems = {100 * f + h};
  }
};


// Stage 3 stores STORE=101 and STORE=201, STEPCO IDA=101 IDD=201, and it is the current
// stage (step 1 of 2): the STEP-file names are <name>_3.STEP.
inline void stage_three_data() {
  ktr::StepcsRec cs = ktr::StepcsRec::defaults();
  cs.set_word(1, 3);
  cs.set_word(5, 101);
  cs.set_word(6, 101);
  cs.set_word(7, 1);
  cs.set_word(8, 201);
  cs.set_word(9, 201);
  cs.set_word(10, 1);
  cs.set_word(35, 2);
  cs.set_text(224, 32, "deck pour");
  ktr::STEPCS_SETS() = {cs};
  ktr::StepcoRec co = ktr::StepcoRec::defaults();
  co.set_word(3, 101);
  co.set_word(4, 201);
  co.set_word(9, 3);
  co.set_text(9, 32, "casting");
  ktr::STEPCO_SETS() = {co};
  ktr::STAGE_STATE().file_index = 1;
  ktr::STAGE_STATE().stage_no = 3;
  ktr::STAGE_STATE().steps = 2;
  ktr::STAGE_STATE().current_step = 1;
}

// Makes a new permanent set `name` with one part P (F 1..nf, H 1..nh), ndc ordinary design
// cases (OLC 1..ndc, ULS) and nfat fatigue cases; every section record carries its number in
// the DRES blocks; the set is committed and closed.
// With nodes > 0 the set has a NOD-file of that many node records too; `edit` changes the
// DECAS record of the ordinary design cases (a DTL=, a text).
inline void make_set(const std::string& name, int nf, int nh, int ndc, int nfat,
                     int tag = 0, int nodes = 0,
                     const std::function<void(ktr::DecasRec&)>& edit = {}) {
  using namespace ktr;
  DecfiSettings& s = decfi_settings();
  s.mode = 1;
  FakeOlc olc;
  if (nodes > 0) {
    olc.nodes = nodes;
    set_olc_source(&olc);
  }
  s.name = name;
  design_counts().ndc = ndc;
  design_counts().nfat = nfat;
  LS_COUNTS()[1] = ndc;
  LS_COUNTS()[5] = nfat;
  decas_table().ini();
  if (ndc > 0) {
    DecasRec d = decas(2, 1, 1, ndc);
    if (edit) edit(d);
    DECAS_STO(d);
  }
  for (int k = 0; k < nfat; ++k) {
    DecasRec d = decas(4, 5, 10 + k, 20 + k);
    DECAS_STO(d);
  }
  DEC_PART() = {part("P", 1, nf, 1, nh)};
  dec_counters().nparts = 1;
  dec_counters().ndsec = nf * nh;
  DEC_INDX().build(DEC_PART(), 1, "test");
  dec_alloc_case_tables();
  DECFI_CRE();
  for (int m = 1; m <= nodes; ++m) {
    const float xyz[3] = {1.0f * m, 2.0f, 3.0f};
    PUT_LNOD(m, 1, m, 100 + m, 6, xyz);
  }
  if (nodes > 0) {
    NOD_RECN_CRE();
    set_olc_source(nullptr);
  }
  int n = 0;
  for (int f = 1; f <= nf; ++f)
    for (int h = 1; h <= nh; ++h) {
      ++n;
      SectionCurRecord& sc = SECTION_CUR();
      sc = SectionCurRecord::initial();
      sc.set_i(SectionCurRecord::kKind, 1);
      sc.set_text(SectionCurRecord::kPart, 8, "P");
      sc.set_i(SectionCurRecord::kFSection, f);
      sc.set_i(SectionCurRecord::kHSection, h);
      sc.set_i(SectionCurRecord::kDesignNo, n);
      sc.set_f(SectionCurRecord::kThickness, 0.5f);
      for (int c = 0; c < ndc; ++c) {
        dec_tables().dres[static_cast<size_t>(c)][0] = static_cast<uint32_t>(tag + c + 1);
        dec_tables().dres[static_cast<size_t>(c)][1] = static_cast<uint32_t>(n);
      }
      PUT_DSEC(n, "test");
      dec_index_set(1, f, h, n);
      for (int i = 1; i <= dec_nfc(); ++i) {
        dec_tables().fati[static_cast<size_t>(i - 1)].w[0] = static_cast<uint32_t>(tag + i);
        dec_tables().fati[static_cast<size_t>(i - 1)].w[1] = static_cast<uint32_t>(n);
      }
      if (nfat > 0) PUT_FATI(1, dec_nfc(), n, "test");
    }
  DECFI_COMMIT();
  plat::unit_close(DEC_UNIT);
  plat::unit_close(FAT_UNIT);
  plat::unit_close(NOD_UNIT);
}



}  // namespace dec_test

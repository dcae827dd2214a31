// Small layered-shell (SCQS) models written by the tests themselves: element geometries in the
// node order of the 8-node quadrilateral, an OLC-file of design sections made through the
// section generator's model source and a DEC-file of the same sections written record by
// record, the material sets, the design cases and, for the load driver, a KLN file of the
// elements with the analysis tables.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "program/run/filst.h"
#include "felib/drevel.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/model_pre.h"
#include "program/analysis/cards.h"
#include "program/elements/quad8_tables.h"
#include "program/analysis/scqs.h"
#include "program/feresults/fe_model.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/templ.h"
#include "program/materials/tmpnl.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
#include "program/femodel/solver_model.h"
#include "tests/program/elements/ihex_fixture.h"
#include "tests/program/projectfiles/dec_set_fixture.h"
#include "tests/program/projectfiles/olc_model_source.h"
#include "tests/program/run/run_fixture.h"

namespace scqs_test {

using Vec3 = std::array<double, 3>;

// The eight nodes of an element, coor and thck in the records' layout.
struct Element {
  float coor[24] = {};
  float thck[8] = {};
  Vec3 x(int k) const { return {coor[k], coor[8 + k], coor[16 + k]}; }
};

// Node k at f(xi_k, eta_k), thickness t at every node.
inline Element mapped(const std::function<Vec3(double, double)>& f, double t) {
  Element e;
  for (int k = 0; k < 8; ++k) {
    const Vec3 p = f(ktr::quad8_detail::kXi[k], ktr::quad8_detail::kEta[k]);
    for (int c = 0; c < 3; ++c) e.coor[8 * c + k] = static_cast<float>(p[static_cast<std::size_t>(c)]);
    e.thck[k] = static_cast<float>(t);
  }
  return e;
}
// The rectangle [x0, x0 + lx] x [y0, y0 + ly] in the x-y plane, numbered counter-clockwise seen
// from +z.
inline Element rectangle(double lx, double ly, double t, double x0 = 0.0, double y0 = 0.0) {
  return mapped([=](double a, double b) { return Vec3{x0 + lx * (a + 1) / 2, y0 + ly * (b + 1) / 2, 0.0}; }, t);
}

// Displacements: translations and rotations of node k (component-major record).
struct Disp {
  float u[48] = {};
  void set(int k, const Vec3& tr, const Vec3& rot) {
    for (int c = 0; c < 3; ++c) {
      u[8 * c + k] = static_cast<float>(tr[static_cast<std::size_t>(c)]);
      u[8 * (c + 3) + k] = static_cast<float>(rot[static_cast<std::size_t>(c)]);
    }
  }
};
inline Disp field(const Element& e, const std::function<void(const Vec3&, Vec3&, Vec3&)>& f) {
  Disp d;
  for (int k = 0; k < 8; ++k) {
    Vec3 tr{}, rot{};
    f(e.x(k), tr, rot);
    d.set(k, tr, rot);
  }
  return d;
}

// Rebar and tendon layers (the tendons of TMPNL set 1), in the hexahedron tests' records.
inline ktr::RlayRec rebar(int mat, float area, float z, float c = 1.0f, float s = 0.0f, float tanb = 0.0f) {
  return ihex_test::rebar(area, z, c, s, tanb, mat);
}
inline ktr::TlayRec tendon(float area, float z, float e0 = 0.0f, float c = 1.0f, float s = 0.0f, float tanb = 0.0f) {
  return ihex_test::tendon(area, z, c, s, tanb, 0, e0);
}

// One design section: its DEC-file record head and layers, its blocks of every design case
// and its OLC-file record.
struct Sec {
  int kind = 1;
  int f = 0;                      // F-section of part P on the DEC-file (0: the section's number)
  float t = 0.2f;                 // SECTION_CUR word 8, GSEC_REC words 6 and 1481
  int point = 1;                  // GSEC_REC word 91
  Vec3 u1{1, 0, 0}, u2{0, 1, 0}, u3{0, 0, 1};   // section axes (DEC and OLC-file)
  std::array<float, 9> trans{1, 0, 0, 0, 1, 0, 0, 0, 1};  // GSEC_REC words 1513-1521
  float orient = 1.0f;            // GSEC_REC word 5
  float d1 = 0.0f, d2 = 0.0f;     // tension-zone depths, SECTION_CUR words 13, 14
  float tf = 1.0f;                // SECTION_CUR word 15
  int cmpnl = 1;                  // SECTION_CUR word 41
  std::vector<ktr::RlayRec> rebar;
  std::vector<ktr::TlayRec> tendons;
  std::array<float, 6> strains{}; // words 32-37 of every design case's block
  float p1 = 0.0f, p2 = 0.0f;     // words 5 and 7
};

// A design case: limit state (word 34), BEISTE switch (39), DTL= (its DECAS record), DWP= (44).
struct Case {
  int ls = 1, beiste = 0, dtl = 0, dwp = 0;
};

inline float word_f(const ktr::DresRec& b, int w) { return std::bit_cast<float>(b[static_cast<std::size_t>(w - 1)]); }

// Material sets: CMPNL set 1 (Ecm, tensile strength ftm), RMPNL and TMPNL sets 1 with the
// modulus e, linear far beyond the test strains.
inline void concrete(float ecm = 3.0e7f, float ftm = 4000.0f) {
  ktr::cmpnl_table().ini(0);
  ktr::CmpnlRec r = ktr::CmpnlRec::defaults();
  r.set_i(ktr::CmpnlRec::ID, 1);
  r.set_f(ktr::CmpnlRec::ECM, ecm);
  r.set_f(ktr::CmpnlRec::FTM, ftm);
  r.set_f(ktr::CmpnlRec::FCM, 38000.0f);
  r.set_f(ktr::CmpnlRec::EC1, 0.0022f);
  r.set_f(ktr::CmpnlRec::ECU1, 0.0035f);
  r.set_f(ktr::CmpnlRec::K, 2.0f);
  ktr::cmpnl_table().append(r, 4);
}
inline void steel(float e = 2.0e8f) {
  ktr::rmpnl_table().ini(0);
  ktr::RmpnlRec r = ktr::RmpnlRec::defaults();
  r.set_i(ktr::RmpnlRec::ID, 1);
  r.set_f(ktr::RmpnlRec::ESK, e);
  r.set_f(ktr::RmpnlRec::FSY, 1.0e7f);
  r.set_f(ktr::RmpnlRec::FSU, 1.1e7f);
  r.set_f(ktr::RmpnlRec::EPU, 0.2f);
  ktr::rmpnl_table().append(r, 4);
  ktr::tmpnl_table().ini(0);
  ktr::TmpnlRec t = ktr::TmpnlRec::defaults();
  t.set_i(ktr::TmpnlRec::ID, 1);
  t.set_f(ktr::TmpnlRec::ESK, e);
  t.set_f(ktr::TmpnlRec::FSY, 1.0e7f);
  t.set_f(ktr::TmpnlRec::FSU, 1.1e7f);
  t.set_f(ktr::TmpnlRec::EPU, 0.2f);
  ktr::tmpnl_table().append(t, 4);
}
// A TEMPL profile: identity, temperatures from face 1 to face 2, F-section range (0: all).
inline void profile(int id, std::vector<float> temps, int f1 = 0, int f2 = 0) {
  ktr::TemplRec r = ktr::TemplRec::defaults();
  r.set_i(ktr::TemplRec::ID, id);
  r.set_i(ktr::TemplRec::NT, static_cast<int>(temps.size()));
  for (std::size_t i = 0; i < temps.size(); ++i) r.set_f(ktr::TemplRec::T1 + static_cast<int>(i), temps[i]);
  r.set_i(ktr::TemplRec::FS, f1);
  r.set_i(ktr::TemplRec::FS + 1, f2);
  ktr::templ_table().append(r, 4);
}

// The OLC-file and the DEC-file of the sections: shell section n of part "P" at F-section n,
// H-section 1, holds the OLC-file data of sections[n - 1]; design section n is the one at the
// F-section it names (n unless said).
class ScqsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_state();
    concrete();
    steel();
  }
  void TearDown() override {
    ktr::set_olc_model_source(nullptr);
    clear_state();
  }
  static void clear_state() {
    ktr::olc_reset();
    ktr::dec_reset();
    ktr::design_counts() = {};
    ktr::DEPR_ARR().clear();
    ktr::DEPR_DECAS().clear();
    ktr::decas_table().ini();
    ktr::DEPAR_BLOCK_INI();
    ktr::set_D_COD(ktr::DCOD_NS3473);
    ktr::templ_table().ini(0);
    ktr::cmpnl_table().ini(0);
    ktr::rmpnl_table().ini(0);
    ktr::tmpnl_table().ini(0);
    ktr::THST().clear();
    ktr::SCQS_ELEMENT() = 0;
    ktr::RLAY_SEC().count = 0;
    ktr::TLAY_SEC().count = 0;
    ktr::analysis_model() = ktr::AnalysisModel{};
    ktr::NL_ELM().clear();
    ktr::YQ_MODEL() = ktr::YqModel{};
    ktr::card_counts_reset();
    ktr::N_TPLOA() = ktr::N_WPLOA() = 0;
  }

  // f with the listing caught and the files kept open.
  ktr_test::Captured run(const std::function<void()>& f) { return ktr_test::capture_listing(f, false); }

  // Writes both files for the sections and the design cases.
  void build(const std::vector<Sec>& secs, const std::vector<Case>& cases = {Case{}}) {
    sections = secs;
    olc_file();
    dec_file(cases);
  }

  void olc_file() {
    using namespace ktr;
    olc_reset();
    src = olc_test::TestSource{};
    src.loads = {{1, 1, 10, 0, 0, 0}};
    src.add_part("P", 1, static_cast<int>(sections.size()), 1, 1);
    set_olc_model_source(&src);
    plat::unit_close(OLC_UNIT);
    olc_close_parked();
    olc_test::statement("OLCFI INI");
    olc_test::statement("OLCFI NF=s" + std::to_string(++files_made) + ".olc");
    {
      Items items;
      int count = 0;
      LINE_SPLIT("FILST INI", items, count);
      FILST_DMA(count, items, 164);
    }
    auto c = run([] { OLC_STATUS(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    auto p = run([&] {
      for (std::size_t i = 0; i < sections.size(); ++i) {
        const Sec& s = sections[i];
        const int n = static_cast<int>(i) + 1;
        GET_GSEC_SEC(n, "TEST");
        GsecRec& g = olc().gsec;
        g.set_wf(5, s.orient);
        g.set_wf(6, s.t);
        g.set_wi(91, s.point);
        g.set_wf(1481, s.t);
        for (int c = 0; c < 3; ++c) {
          g.set_wf(GsecRec::AXES + c, static_cast<float>(s.u1[static_cast<std::size_t>(c)]));
          g.set_wf(GsecRec::AXES + 3 + c, static_cast<float>(s.u2[static_cast<std::size_t>(c)]));
          g.set_wf(GsecRec::AXES + 6 + c, static_cast<float>(s.u3[static_cast<std::size_t>(c)]));
        }
        for (int k = 0; k < 9; ++k) g.set_wf(1513 + k, s.trans[static_cast<std::size_t>(k)]);
        PUT_GSEC(n, "TEST");
      }
    });
    ASSERT_EQ(p.status, -1) << ktr_test::joined(p.lines);
  }

  void dec_file(const std::vector<Case>& cases) {
    using namespace ktr;
    int nrl = 0, ntl = 0;
    for (const Sec& s : sections) {
      nrl = std::max(nrl, static_cast<int>(s.rebar.size()));
      ntl = std::max(ntl, static_cast<int>(s.tendons.size()));
    }
    plat::unit_close(DEC_UNIT);
    DecCounters& dc = dec_counters();
    dc = DecCounters{};
    dc.ndsec = static_cast<int>(sections.size());
    dc.nrl = nrl;
    dc.ntl = ntl;
    design_counts().ndc = static_cast<int>(cases.size());
    DecTables& t = dec_tables();
    t.rlay.assign(static_cast<std::size_t>(nrl), DecRlayWords{});
    t.tlay.assign(static_cast<std::size_t>(ntl), DecTlayWords{});
    t.dres.assign(cases.size(), DresRec{});
    DEPR_ARR().assign(cases.size(), DeprEntry::blank());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      DeprEntry& e = DEPR_ARR()[i];
      e.set_int(132, cases[i].ls);
      e.set_int(152, cases[i].beiste);
      e.set_int(172, cases[i].dwp);
    }
    std::vector<int> dtl;
    for (const Case& c : cases) dtl.push_back(c.dtl);
    dec_test::set_case_dtl(dtl);
    dc.dec_recl = static_cast<int>(dec_section_words());
    ASSERT_EQ(OPEN_DA(DEC_UNIT, "s" + std::to_string(files_made) + ".dec", "UNFORMATTED", "NEW", dc.dec_recl), 0);
    for (std::size_t i = 0; i < sections.size(); ++i) put_section(static_cast<int>(i) + 1);
  }

  // Design section n written from sections[n - 1].
  void put_section(int n) {
    using namespace ktr;
    const Sec& s = sections[static_cast<std::size_t>(n - 1)];
    SectionCurRecord& sc = SECTION_CUR();
    sc = SectionCurRecord::initial();
    sc.set_i(SectionCurRecord::kKind, s.kind);
    sc.set_text(SectionCurRecord::kPart, 8, "P");
    sc.set_i(SectionCurRecord::kFSection, s.f > 0 ? s.f : n);
    sc.set_i(SectionCurRecord::kHSection, 1);
    sc.set_i(SectionCurRecord::kOlcSection, n);
    sc.set_i(SectionCurRecord::kDesignNo, n);
    sc.set_f(SectionCurRecord::kThickness, s.t);
    sc.set_f(SectionCurRecord::kRelayValues, s.d1);
    sc.set_f(SectionCurRecord::kRelayValues + 1, s.d2);
    sc.set_f(SectionCurRecord::kThicknessCoef, s.tf);
    for (int c = 0; c < 3; ++c) {
      sc.set_f(SectionCurRecord::kAxes + c, static_cast<float>(s.u1[static_cast<std::size_t>(c)]));
      sc.set_f(SectionCurRecord::kAxes + 3 + c, static_cast<float>(s.u2[static_cast<std::size_t>(c)]));
      sc.set_f(SectionCurRecord::kAxes + 6 + c, static_cast<float>(s.u3[static_cast<std::size_t>(c)]));
    }
    sc.set_i(SectionCurRecord::kCmpnlSet, s.cmpnl);
    RLAY_SEC().rec = s.rebar;
    RLAY_SEC().count = static_cast<int>(s.rebar.size());
    TLAY_SEC().rec = s.tendons;
    TLAY_SEC().count = static_cast<int>(s.tendons.size());
    for (DresRec& b : dec_tables().dres) {
      b.fill(0);
      for (int c = 0; c < 6; ++c) b[static_cast<std::size_t>(31 + c)] = std::bit_cast<uint32_t>(s.strains[static_cast<std::size_t>(c)]);
      b[4] = std::bit_cast<uint32_t>(s.p1);
      b[6] = std::bit_cast<uint32_t>(s.p2);
    }
    auto c = run([n] { PUT_DSEC(n, "TEST"); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }

  // Design section n read back: SECTION_CUR and the blocks.
  static void get_section(int n) { ktr::GET_DSEC(n, "TEST"); }
  static const ktr::DresRec& block(int dc) { return ktr::dec_tables().dres[static_cast<std::size_t>(dc - 1)]; }
  // The 18 layer matrices of design section n.
  static std::array<double, 18> layers(int n) {
    get_section(n);
    std::array<double, 18> l{};
    std::memcpy(l.data(), &ktr::SECTION_CUR().w[ktr::SectionCurRecord::kStiffness], sizeof l);
    return l;
  }
  static void set_slices(int n) { ktr::DEPAR_BLOCK().word(ktr::DeparBlock::kNLay) = n; }

  ktr_test::WorkDir dir;
  olc_test::TestSource src;
  std::vector<Sec> sections;
  int files_made = 0;
};

// The load driver's model: a KLN file of 8-node shells (FE type 28), attached, and the analysis
// tables NL_ELM and NL_THI with the node and element counts; the card files made.
struct ShellModel {
  std::vector<Vec3> nodes;                 // internal node n at n - 1
  std::vector<std::array<int, 8>> elems;   // internal node numbers
  std::vector<std::array<int, 6>> nl;      // NL_ELM words 1-6 of each element
  std::vector<float> thick;                // 8 per element
};

inline std::string fixed(std::string_view s, std::size_t n) {
  std::string f(s.substr(0, std::min(s.size(), n)));
  f.resize(n, ' ');
  return f;
}

// Writes the KLN file of the model through Drevel's exported routines.
inline void write_kln(const std::string& path, const ShellModel& m) {
  std::int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  std::int32_t st = 0, zero = 0, one = 1;
  CLOS73(&zero, &st);
  std::string status = fixed("NEW", 8);
  OPEN73(&one, "", path.data(), "", status.data(), 0, path.size(), 0, status.size());
  std::int32_t a = 1, b = 1, iprint = -1;
  SRES73(&a, "TORVEN", &b, "TORVEN", &iprint, &st, 6, 6);
  auto put = [](const std::string& name, std::vector<float> r) {
    r[0] = static_cast<float>(r.size());
    const std::string n = fixed(name, 8);
    std::int32_t nw = static_cast<std::int32_t>(r.size()), maxbuf = nw, s = 0;
    PRES73(n.data(), &nw, r.data(), &maxbuf, &s, n.size());
  };
  auto store = [] {
    std::int32_t ref = 1, s = 0;
    PSEL73(&ref, &s);
    RSEL73(&s);
  };
  put("HIERARCH", {0, 1, 1, 0, 1, 1, 1, 0});
  store();
  put("IDENT", {0, 1, 1, 0, 0});
  for (std::size_t n = 1; n <= m.nodes.size(); ++n)
    put("GNODE", {0, static_cast<float>(100 + n), static_cast<float>(n), 6, 0});
  for (std::size_t n = 1; n <= m.nodes.size(); ++n) {
    const Vec3& x = m.nodes[n - 1];
    put("GCOORD", {0, static_cast<float>(n), static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])});
  }
  for (std::size_t e = 1; e <= m.elems.size(); ++e) {
    std::vector<float> r = {0, static_cast<float>(e), static_cast<float>(e), 28, 0};
    for (int q : m.elems[e - 1]) r.push_back(static_cast<float>(q));
    put("GELMNT1", r);
  }
  put("RDRESREF", {0, 1, 1, 1, 0, 0, 0});
  store();
  CLOS73(&zero, &st);
}

}  // namespace scqs_test

// The tests of the non-linear road with the external solver: a T-file of 8-node and 6-node
// shells, an OLC-file whose shell sections are written by a small section generator of the
// test (VsSource: one section per entry of a list, with its element, kind, thickness,
// orientation sign and first stress point), the design model on the DEC-file built from it,
// and the T-file expanded into the card files.
#pragma once

#include <array>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/analysis/model_pre.h"
#include "program/feresults/fe_source.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"
#include "program/femodel/eltab.h"
#include "program/femodel/solver_model.h"
#include "tests/program/analysis/analysis_fixture.h"
#include "tests/program/projectfiles/dec_fixture.h"
#include "tests/program/projectfiles/olc_fixture.h"

namespace vs_test {

using namespace ktr;

// One shell section of the test model.
struct Sec {
  std::string part = "WALL";
  int f = 1, h = 1;
  int element = 1;     // internal FE element (word 15)
  int kind = 7;        // element kind code (word 85)
  int vs = 1;          // 1: variable stiffness (word 2)
  float t = 0.3f;      // thickness (word 1481)
  float sign = 1.0f;   // orientation against the element (word 5)
  int u = 1;           // result point of the first stress point
  std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};   // axes 1, 2, 3 (words 1504-1512)
  bool blank = false;  // a place of the part's ranges without a section
};

// Stress point p (1-based) of a generated section before any rewrite: point 1 as given (element
// words 7000 + element and 8, its result point, weights 1 and 0, cosine sets 0.11 ... 0.19 and
// -0.11 ... -0.19); points 2 to 8 words 100 p + w.
inline std::uint32_t point_word(const Sec& s, int p, int w) {
  if (p > 1) return static_cast<std::uint32_t>(100 * p + w);
  float v = 0.0f;
  switch (w) {
    case 1: return static_cast<std::uint32_t>(7000 + s.element);
    case 2: return 8;
    case 3: return static_cast<std::uint32_t>(s.u);
    case 4: v = 1.0f; break;
    case 5: v = 0.0f; break;
    default: v = w <= 14 ? 0.01f * static_cast<float>(w + 5) : -0.01f * static_cast<float>(w - 4); break;
  }
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}
inline constexpr int GENERATED_POINTS = 8;

// Writes the sections of the list that lie in the parts of PN_OLC (section n of a part as
// TestSource numbers it); the others stay blank records.
inline void write_sections(const std::vector<Sec>& secs, int superelement) {
  OlcState& s = olc();
  const int k = olc_columns();
  // The last entry of a place holds (a table: the benchmarks write 10^5 sections).
  std::map<std::tuple<std::string, int, int>, const Sec*> at;
  for (const Sec& x : secs) at[{x.part, x.f, x.h}] = &x;
  for (std::size_t p = 0; p < PN_OLC().size(); ++p) {
    const PartRecord& r = PN_OLC()[p];
    const std::string part(trimmed(r.name()));
    for (int f = r.wi(3); f <= r.wi(4); ++f)
      for (int h = r.wi(5); h <= r.wi(6); ++h) {
        const int n = r.wi(7) + (f - r.wi(3)) * (r.wi(6) - r.wi(5) + 1) + (h - r.wi(5));
        const auto found = at.find({part, f, h});
        const Sec* sp = found == at.end() ? nullptr : found->second;
        if (!sp || sp->blank) continue;
        GsecRec& g = s.gsec;
        g.make_blank();
        g.set_wi(GsecRec::KIND, 1);
        g.set_wi(2, sp->vs);
        g.set_wf(5, sp->sign);
        g.set_wtext(GsecRec::PART, 8, r.name());
        g.set_wi(GsecRec::FSEC, f);
        g.set_wi(GsecRec::HSEC, h);
        g.set_wi(GsecRec::NUMBER, n);
        g.set_wi(GsecRec::SUPEL, superelement);
        g.set_wi(GsecRec::NELEM, 1);
        g.set_wi(GsecRec::ELEM_INT, sp->element);
        g.set_wi(GsecRec::ELEM_EXT, 100 + sp->element);
        g.set_wi(GsecRec::ETYPE, sp->kind);
        g.set_wi(GsecRec::NPOINT, GENERATED_POINTS);
        for (int q = 1; q <= GENERATED_POINTS; ++q)
          for (int w = 1; w <= 23; ++w) g.w[static_cast<std::size_t>(GsecRec::POINTS + 23 * (q - 1) + w - 2)] = point_word(*sp, q, w);
        g.set_wf(6, sp->t);  // a builder writes the thickness in words 6 and 1481
        g.set_wf(1481, sp->t);
        for (int j = 0; j < 3; ++j) g.set_wf(1498 + j, 0.5f + static_cast<float>(j) + 0.01f * static_cast<float>(n));
        for (int j = 0; j < 9; ++j) g.set_wf(GsecRec::AXES + j, sp->axes[static_cast<std::size_t>(j)]);
        // The transformation of the section axes against the point axes of the strip's
        // elements (global x and y), as the section builders write it in words 1513-1521.
        {
          const float e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0};
          float tm[9];
          TMAT2(&sp->axes[0], &sp->axes[3], e1, e2, tm);
          for (int j = 0; j < 9; ++j) g.set_wf(1513 + j, tm[j]);
        }
        g.set_wf(GsecRec::XYZ, static_cast<float>(f));
        g.set_wf(GsecRec::XYZ + 1, static_cast<float>(h));
        for (int c = 1; c <= k; ++c)
          for (int q = 0; q < 8; ++q) s.folc[static_cast<std::size_t>((c - 1) * 8 + q)] = olc_test::force(1, n, c, q);
        olc_supl_add(superelement);
        PUT_GSEC(n, "TEST_GEN");
      }
  }
}

// The parts of a list of sections (one SHSEC record each, its F and H ranges those of its
// sections), in the order first met.
inline std::vector<ShsecRecord> parts_of(const std::vector<Sec>& secs, int superelement) {
  std::vector<ShsecRecord> out;
  std::vector<std::string> names;
  for (const Sec& s : secs)
    if (std::find(names.begin(), names.end(), s.part) == names.end()) names.push_back(s.part);
  for (const std::string& n : names) {
    ShsecRecord r;
    r.part = n;
    r.f1 = r.h1 = 1 << 30;
    for (const Sec& s : secs)
      if (s.part == n) {
        r.f1 = std::min(r.f1, s.f);
        r.f2 = std::max(r.f2, s.f);
        r.h1 = std::min(r.h1, s.h);
        r.h2 = std::max(r.h2, s.h);
      }
    r.superelement = superelement;
    out.push_back(r);
  }
  return out;
}

class VsSource : public olc_test::TestSource {
 public:
  std::vector<Sec> secs;
  void generate_sections() override { write_sections(secs, 1); }
};

// The section generator of the tests over the attached R-file's model (the KLN results;
// the OLC-file made from them gets the sections of the list).
class KlnSections : public OlcModelSource {
 public:
  std::vector<Sec> secs;
  std::vector<ShsecRecord> shsec_;
  std::vector<ShextRecord> shext_;
  std::vector<SesetRecord> seset_;

  static OlcModelSource& k() { return fe_model_source(); }
  bool kln_attached() const override { return k().kln_attached(); }
  bool aba_attached() const override { return k().aba_attached(); }
  std::string kln_label() const override { return k().kln_label(); }
  std::string kln_identity() const override { return k().kln_identity(); }
  std::string aba_name() const override { return k().aba_name(); }
  int first_superelement() const override { return k().first_superelement(); }
  int max_elements() const override { return k().max_elements(); }
  int max_nodes() const override { return k().max_nodes(); }
  float length_factor() const override { return k().length_factor(); }
  int element_set_count(int se) override { return k().element_set_count(se); }
  std::string element_set_name(int se, int set) override { return k().element_set_name(se, set); }
  int element_set_size(int se, int set) override { return k().element_set_size(se, set); }
  FeElement element(int se, int internal) override { return k().element(se, internal); }
  int node_count(int se) override { return k().node_count(se); }
  int node_external(int se, int internal) override { return k().node_external(se, internal); }
  std::array<float, 3> node_coords(int se, int internal) override { return k().node_coords(se, internal); }
  int node_displacements(int se, int run, int load, int internal, std::array<float, 12>& v) override {
    return k().node_displacements(se, run, load, internal, v);
  }
  std::vector<LcnoRow> load_list() override { return k().load_list(); }
  std::span<ShsecRecord> shsec() override { return shsec_; }
  std::span<const ShextRecord> shext() override { return shext_; }
  std::span<const SesetRecord> seset() override { return seset_; }
  void generate_sections() override { write_sections(secs, first_superelement()); }
};

// T-file cards and statements.
using ana_test::cards;
using ana_test::statement;
// An element of a strip of 2 x 1 elements along x (the nodes of fe_test::SupModel): the 8
// nodes of element e.
inline std::array<int, 8> strip_nodes(int e, int elements) {
  const int r1 = 2 * elements + 1, r2 = elements + 1;
  return {2 * e - 1, 2 * e, 2 * e + 1, r1 + e + 1, r1 + r2 + 2 * e + 1, r1 + r2 + 2 * e, r1 + r2 + 2 * e - 1, r1 + e};
}
inline int strip_node_count(int elements) { return 2 * elements + 1 + elements + 1 + 2 * elements + 1; }
// GNODE and GCOORD cards of the strip (node n: external 100 + n, internal n).
inline std::string strip_nodes_cards(int elements) {
  std::string t;
  const int n = strip_node_count(elements);
  for (int k = 1; k <= n; ++k) t += cards("GNODE", {100.0 + k, static_cast<double>(k), 6, 0});
  for (int k = 1; k <= n; ++k) {
    double x, y;
    if (k <= 2 * elements + 1) {
      x = k - 1;
      y = 0;
    } else if (k <= 3 * elements + 2) {
      x = 2.0 * (k - 2 * elements - 2);
      y = 0.5;
    } else {
      x = k - 3 * elements - 3;
      y = 1;
    }
    t += cards("GCOORD", {static_cast<double>(k), x, y, 0});
  }
  return t;
}
// The GELMNT1 and GELREF1 cards of element e of the strip (types 26 to 29 take the first 6
// or all 8 nodes of its place, type 20 twelve more).
inline std::string element_cards(int e, int elements, int type, int material) {
  const std::array<int, 8> q = strip_nodes(e, elements);
  std::vector<double> v = {100.0 + e, static_cast<double>(e), static_cast<double>(type), 0};
  const int nn = type == 26 || type == 27 ? 6 : 8;
  for (int k = 0; k < nn; ++k) v.push_back(q[static_cast<std::size_t>(k)]);
  // A 20-node solid: twelve more nodes of the strip.
  for (int k = 1; k <= 12 && type == 20; ++k) v.push_back(k);
  return cards("GELMNT1", v) + cards("GELREF1", {static_cast<double>(e), static_cast<double>(material), 0, 0});
}
// A MISOSEL record: head card (material, E, nu, density) and its continuation card.
inline std::string material_cards(int m, double e, double nu, double rho, double m4, double m5) {
  return cards("MISOSEL", {static_cast<double>(m), e, nu, rho, m4, m5, 0, 0});
}

class VsTest : public ana_test::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    dec_test::reset_all();
    olc_reset();
    set_olc_model_source(&src);
    olc_test::statement("OLCFI INI");
    mess_buf().rad_per_deg = 0.017453292f;
    // SPA= must name an existing program.
    if (!dir.exists("quonda.exe")) dir.write("quonda.exe", "");
  }
  void TearDown() override {
    set_olc_model_source(nullptr);
    olc_reset();
    dec_test::reset_all();
    YQ_MODEL().MISO.clear();
    NL_ELM().clear();
    THST().clear();
    AnalysisTest::TearDown();
  }
  // The OLC-file of the sections, the design model of its sections (ndc design cases) and
  // the T-file expanded into the card files.
  // `edit` changes the OLC-file before the design model is made (what the file's own checks
  // would refuse when it is made).
  void build(const std::vector<Sec>& secs, const std::string& tfile_text, int ndc = 1,
             const std::function<void()>& edit = {}) {
    src.secs = secs;
    src.shsec_ = parts_of(secs, 1);
    olc_reset();
    olc_test::statement("OLCFI INI");
    olc_test::statement("OLCFI NF=a.olc");
    auto c = run([] { OLC_STATUS(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    olc().cur_olc = 0;
    if (edit) {
      c = run(edit);
      ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    }
    design_counts().ndc = ndc;
    dec_test::set_decas({dec_test::decas(2, 1, 1, ndc)});
    decfi_settings().mode = 1;
    decfi_settings().name = "D";
    dec_alloc_case_tables();
    c = run([] {
      DEMOD_CR1();
      DECFI_COMMIT();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    plat::unit_open(DEC_UNIT, {dir.path() + "/D.DEC", plat::OpenStatus::Old, plat::Form::Unformatted,
                               plat::Access::Direct, plat::Action::ReadWrite, dec_counters().dec_recl});
    tfile(tfile_text);
    c = run([] { TFILE_EXP(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
  // MODEL_PRE with the listing caught.
  ktr_test::Captured prepare() { return run([] { MODEL_PRE(); }); }
  // Global OLC section n as it stands on the file.
  static GsecRec section(int n) {
    GET_GSEC_SEC(n, "test");
    return olc().gsec;
  }
  static std::string card_text(CardFileId f, int r) { return card(f, r); }
  static double field(CardFileId f, int r, int k) {
    Card c = Card::from_line(card(f, r));
    double v = 0.0;
    EXPECT_TRUE(c.field(k, v)) << r << " " << k;
    return v;
  }

  VsSource src;
};

}  // namespace vs_test

// The construction-stage tests' fixture: a work folder with the listing caught, the stage and
// statement tables reset, a row of 20-node hexahedra with one shell section through each
// (the sections kept in memory, serving the stage analysis and the STEP model routines),
// the DEC-file made from them, the STEP files of STEPFI NF=, and recording stand-ins of the
// stage solutions.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/stages/stage_statements.h"
#include "../projectfiles/dec_fixture.h"
#include "program/materials/larea.h"
#include "program/materials/teloc.h"
#include "program/plotfiles/vqfil.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_layout.h"
#include "program/common/part_tab.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/yqsol.h"
#include "program/stages/stage_sections.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "support/solid_model.h"
#include "program/drivers/yqsol_man.h"
#include "program/drivers/yqstp_man.h"
#include "program/projectfiles/step_file.h"
#include "program/solver/gload.h"

namespace stage_test {

// Runs one input line through the reader of its statement word.
inline void statement(const std::string& line) {
  ktr::Items items;
  items.blank_all();
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  const std::string word(ktr::trimmed(items(1).raw()));
  if (word == "STEPCS") ktr::STPCS_DMA(count, items, 164);
  else if (word == "STEPEL") ktr::STEPEL_DMA(count, items, 164);
  else if (word == "STEPCO") ktr::STPCO_DMA(count, items, 164);
  else if (word == "STEPFI") ktr::STEPFI_DMA(count, items, 164);
  else if (word == "LAREA") ktr::LAREA_DMA(count, items, 164);
  else if (word == "TELOC") ktr::TELOC_DMA(count, items, 164);
  else if (word == "VQFIL") ktr::VQFIL_DMA(count, items, 164);
  else FAIL() << "no reader for " << word;
}

// One part P of F-sections 1..nf (H-section 1), section f cut through element f alone,
// thickness 0.5 m, 4 concrete points; kept in memory as GSEC_REC records.
class FakeSections : public ktr::StageSections, public ktr::OlcSource {
 public:
  std::vector<ktr::GsecRec> recs;
  int nodes = 0;

  void make(int nf) {
    recs.assign(static_cast<std::size_t>(nf), ktr::GsecRec{});
    for (int f = 1; f <= nf; ++f) {
      ktr::GsecRec& g = recs[static_cast<std::size_t>(f - 1)];
      g.make_blank();
      g.set_wi(ktr::GsecRec::KIND, 1);
      g.set_wtext(ktr::GsecRec::PART, 8, "P");
      g.set_wi(ktr::GsecRec::FSEC, f);
      g.set_wi(ktr::GsecRec::HSEC, 1);
      g.set_wi(ktr::GsecRec::NUMBER, f);
      g.set_wi(ktr::GsecRec::NELEM, 1);
      g.set_wi(ktr::GsecRec::ELEM_INT, f);
      g.set_wi(35, 4);
      g.set_wi(ktr::GsecRec::ETYPE, 3);
      g.set_wf(1481, 0.5f);
    }
  }
  void install() {
    ktr::PART_TAB() = {dec_test::part("P", 1, static_cast<int>(recs.size()), 1, 1)};
    ktr::PART_TAB()[0].set_i(6, 1);
    ktr::PART_TAB()[0].set_i(7, 1);
    ktr::set_olc_source(this);
    ktr::set_stage_sections(this);
  }
  ktr::GsecRec& rec(int n) { return recs[static_cast<std::size_t>(n - 1)]; }

  // The stage analysis' view.
  int count() override { return static_cast<int>(recs.size()); }
  void get(int n, std::string_view) override { ktr::olc().gsec = rec(n); }
  void put(int n, std::string_view) override { rec(n) = ktr::olc().gsec; }
  int find(std::string_view, int f, int, std::string_view) override {
    ktr::olc().gsec = rec(f);
    return f;
  }
  // The STEP model's and the design model's view.
  bool present() const override { return true; }
  int section_count() const override { return static_cast<int>(recs.size()); }
  int node_count() const override { return nodes; }
  int section_pfh(std::string_view, int f, int, std::string_view, ktr::OlcSection& s) override {
    fill(s, recs[static_cast<std::size_t>(f - 1)]);
    return f;
  }
  void section_global(int k, ktr::OlcSection& s) override { fill(s, recs[static_cast<std::size_t>(k - 1)]); }
  void node(int k, ktr::OlcNode& n) override {
    n = ktr::OlcNode{};
    n.super = 1;
    n.inode = k;
    n.ext = k;
  }

 private:
  static void fill(ktr::OlcSection& s, const ktr::GsecRec& g) {
    s = ktr::OlcSection{};
    s.kind = g.wi(ktr::GsecRec::KIND);
    s.stage = g.wi(4);
    s.part = std::string(ktr::trim_right(g.part()));
    s.f = g.wi(ktr::GsecRec::FSEC);
    s.h = g.wi(ktr::GsecRec::HSEC);
    s.th = g.wf(1481);
    s.elems = {g.wi(ktr::GsecRec::ELEM_INT)};
  }
};

// What the stage solutions were asked to do.
struct Calls {
  std::vector<std::string> log;   // "PoT 1", "SKIP 2", "CaS 3", "LLO 4", "LOA 1.5", ...
  std::vector<double> lloa_sum;   // sum of LLOA at each YQSTP_PoT
  std::vector<double> lloa;       // LLOA at the last YQSTP_PoT
};

class StageTest : public dec_test::DecTest {
 protected:
  void SetUp() override {
    DecTest::SetUp();
    reset_stages();
    hooks.pot = [this](int cs) {
      stage_results();
      calls.log.push_back("PoT " + std::to_string(cs));
      const auto& l = ktr::EQ_SYS().LLOA;
      double s = 0.0;
      for (double v : l) s += v;
      calls.lloa_sum.push_back(s);
      calls.lloa = l;
      if (on_pot) on_pot(cs);
    };
    hooks.skip = [this](int cs) {
      calls.log.push_back("SKIP " + std::to_string(cs));
      stage_results();
    };
    // As the stage solutions do first: the STEP model of the stage.
    hooks.cas = [this](int k) {
      calls.log.push_back("CaS " + std::to_string(k));
      ktr::STEP_DEMOD_UPDATE();
      stage_results();
    };
    hooks.llo = [this](int k) {
      calls.log.push_back("LLO " + std::to_string(k));
      ktr::STEP_DEMOD_UPDATE();
      stage_results();
    };
    hooks.loa = [this](float t) { calls.log.push_back("LOA " + std::to_string(t)); };
    hooks.cresh_ind = [this](int e, int& q) { q = governing(e); };
    hooks.vqfil = [this](int k) { calls.log.push_back("VQFIL " + std::to_string(k)); };
    hooks.respo = [](int, int, const float*, int& status, float* res) {
      status = 0;
      std::fill(res, res + 8, 0.0f);
    };
    ktr::set_stage_solution_hooks(&hooks);
  }
  void TearDown() override {
    ktr::set_stage_solution_hooks(nullptr);
    ktr::set_stage_sections(nullptr);
    reset_stages();
    DecTest::TearDown();
  }
  static void reset_stages() {
    // The STEP files and the stage work files of an earlier run of the loop.
    for (int u = 100; u < 200; ++u) plat::unit_close(u);
    for (int u = 70; u <= 84; ++u) plat::unit_close(u);
    // Empty and without room, as at the start of a run (the readers' tables grow from there).
    ktr::table_ini(ktr::STEPCS_SETS());
    ktr::table_ini(ktr::STEPCO_SETS());
    ktr::table_ini(ktr::STEPEL_TAB());
    ktr::BCFILE_LIST().clear();
    ktr::stage_tables_reset();
    ktr::step_state_reset();
    ktr::yqsol_reset();
    ktr::PART_TAB().clear();
    ktr::larea_table().ini(0);
    ktr::teloc_table().ini(0);
    ktr::VQFIL_TABLE().ini();
    ktr::stage_mesh_forget();
  }

  // nx hexahedra of 1 x 1 x 1 m along x, the first face fixed, density rho, one section per
  // element; NL_ELM tells each element its section; the DEC-file and the node tables.
  void model(int nx, float rho = 25.0f) {
    testsupport::SolidModel m = testsupport::brick_mesh(nx, 1, 1, nx, 1.0, 1.0);
    for (int k : m.nodes_at(0, 0.0)) m.supports.push_back({k, 1, 1, 1});
    m.materials = {{3.0e7f, 0.2f, rho, 0.0f, 1.0e-5f}};
    m.gravity = gravity;
    install(m);
  }
  // The model m on the scratch files with one section through each element (shaped by
  // shape_sections when set), NL_ELM, the node tables and the DEC-file.
  void install(const testsupport::SolidModel& m) {
    testsupport::write_solid_model(m);
    const ktr::YqModel& ym = ktr::YQ_MODEL();
    ktr::NL_ELM().assign(static_cast<std::size_t>(ktr::NL_ELM_WORDS * ym.NELM), 0);
    for (int e = 1; e <= ym.NELM; ++e) {
      ktr::nl_elm(1, e) = 3;
      ktr::nl_elm(2, e) = 1;
      ktr::nl_elm(3, e) = e;
      ktr::nl_elm(9, e) = 1;
      ktr::nl_elm(10, e) = 1;
    }
    ktr::YQ_ARRAYS().IXNOD.assign(static_cast<std::size_t>(ym.NNOD), 0);
    ktr::YQ_NODE_TAB().int_of_ext.assign(static_cast<std::size_t>(ym.NNOD), 0);
    ktr::YQ_NODE_TAB().coords.clear();
    for (int k = 1; k <= ym.NNOD; ++k) {
      ktr::YQ_ARRAYS().IXNOD[static_cast<std::size_t>(k - 1)] = k;
      ktr::YQ_NODE_TAB().int_of_ext[static_cast<std::size_t>(k - 1)] = k;
      const double* c = ym.node(k);
      ktr::YQ_NODE_TAB().coords.push_back({c[0], c[1], c[2]});
    }
    ktr::YQ_NELEM() = ym.NELM;
    sections.make(ym.NELM);
    if (shape_sections) shape_sections(sections);
    sections.nodes = ym.NNOD;
    sections.install();
    ktr::decfi_settings().mode = 1;
    ktr::decfi_settings().name = "STG";
    auto c = run([] { ktr::DEMOD_CR1(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
  // Element sets on ELSET.NLI: set number and its elements.
  void element_sets(const std::vector<std::pair<int, std::vector<int>>>& sets) {
    plat::unit_close(ktr::NLI_ELSET);
    plat::OpenSpec req;
    req.status = plat::OpenStatus::Scratch;
    req.form = plat::Form::Unformatted;
    req.access = plat::Access::Direct;
    req.recl_words = ktr::ELSET_WORDS;
    ASSERT_EQ(plat::unit_open(ktr::NLI_ELSET, req), 0);
    int r = 0;
    for (const auto& [number, elems] : sets) {
      std::vector<int32_t> w(ktr::ELSET_WORDS, 0);
      w[0] = 5 + static_cast<int32_t>(elems.size());
      w[1] = number;
      for (std::size_t i = 0; i < elems.size(); ++i) w[5 + i] = elems[i];
      ASSERT_EQ(plat::unit_write_rec(ktr::NLI_ELSET, ++r, w.data(), 4 * w.size()), 0);
    }
    ktr::YQ_MODEL().N_ELREC = r;
  }
  // The statements, then YQSTP_INI.
  ktr_test::Captured init(const std::vector<std::string>& lines) {
    return run([&] {
      for (const std::string& l : lines) statement(l);
      ktr::YQSTP_INI();
    });
  }
  ktr_test::Captured loop() { return run([] { ktr::YQSTP_MAN(); }); }

  // What a stage solution writes to the STEP file: the section result records of the step
  // (STEPDRES as it stands) for every design section of the stage.
  static void stage_results() {
    for (int d = 1; d <= ktr::step_state().N; ++d) ktr::PUT_STEPDSEC(d, "test");
  }

  // The STEPEL record that governs element e for the creep data (1 when there is one).
  std::function<int(int)> governing = [](int) { return ktr::STEPEL_TAB().empty() ? 0 : 1; };
  std::function<void(int)> on_pot;
  std::function<void(FakeSections&)> shape_sections;
  std::vector<testsupport::SolidModel::Gravity> gravity;
  FakeSections sections;
  ktr::StageSolutionHooks hooks;
  Calls calls;
};

}  // namespace stage_test

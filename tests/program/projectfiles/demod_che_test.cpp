#include <filesystem>
#include <string>

#include "dec_fixture.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/projectfiles/step_file.h"
#include "program/stages/design_nodes.h"
#include "program/common/crwns.h"
#include "program/projectfiles/demod.h"
#include "program/common/rlay_sec.h"
#include "tests/program/materials/mat_fixture.h"

using namespace ktr;
using dec_test::DecTest;

// The rebar layers come from RETYP and RELOC statements; the crack-width sets are CRWNS
// records put in the table.

namespace {

class FakeNodes : public dec_test::FakeOlc {
 public:
  void node(int k, OlcNode& n) override {
    n = OlcNode{};
    n.super = 1;
    n.inode = k;
    n.ext = 10 * k;
    n.fourth = 6;
    n.xyz[0] = static_cast<float>(k);
  }
  bool olc_node_disp(int id, float re[6], float im[6]) override {
    std::fill(re, re + 6, 0.0f);
    std::fill(im, im + 6, 0.0f);
    re[0] = static_cast<float>(id);
    im[0] = 2.0f;
    return true;
  }
};

class CheTest : public DecTest {
 protected:
  void TearDown() override {
    PART_TAB().clear();
    rebar_data(false, false);
    DecTest::TearDown();
  }
  // A rebar layer type and (for part T only) its location; both tables empty otherwise.
  static void rebar_data(bool types, bool locations) {
    for (const char* s : {"RETYP INI", "RELOC INI", "RMPNS INI"}) ktr::testing::statement(s);
    if (types) {
      ktr::testing::statement("RMPNS ID=1");
      ktr::testing::statement("RETYP ID=1 AR=1.E-3 OS=0.05");
    }
    if (locations) ktr::testing::statement("RELOC ID=A RT=1 FA=1 PA=T");
  }
};

}  // namespace

namespace {

// Sections 1 to `last` of part T (TH=0.5) and one of part U (TH=0.3), six design cases over
// BAS 1 to 5, the design file CHE.
void che_model(int last) {
  desec_table().clear();
  Items it;
  it.blank_all();
  it(1) = "DESEC";
  it(2) = "PA=T";
  it(3) = ("FS=1-" + std::to_string(last)).c_str();
  it(4) = "TH=0.5";
  DESEC_DMA(4, it, 164);
  it(2) = "PA=U";
  it(3) = "TH=0.3";
  it(4) = "";
  DESEC_DMA(3, it, 164);
  // BAS=1-5-2 with the phases 0 and 180: six design cases.
  DecasRec d = dec_test::decas(4, 1, 1, 5, 2);
  d.set_i(DecasRec::kNPhase, 2);
  d.set_i(DecasRec::kPhases, 0);
  d.set_i(DecasRec::kPhases + 1, 180);
  dec_test::set_decas({d});
  // BAS i = i x ILC 1 + 10 i x ILC 1 (TYP=R) + 0.5 x ILC 2 (TYP=F), ILC 1 and 2 with N1 = 1:
  // static N1 i, wave-real N1 10 i, FSFAC N1 0.5 (the further components).
  ktr::testing::statement("INPLC INI");
  ktr::testing::statement("INPLC ID=1 N1=1");
  ktr::testing::statement("INPLC ID=2 N1=1");
  std::vector<BasRow> rows;
  dec_test::set_bas_terms({});
  for (int i = 1; i <= 5; ++i) {
    rows.push_back(BasRow{3 * i - 2, 3 * i, 0});
    for (const auto& t : std::vector<std::array<float, 3>>{{1, float(i), 1}, {1, 10.0f * float(i), 2}, {2, 0.5f, 4}}) {
      BasTerm b = BasTerm::defaults();
      b.set_i(BasTerm::kId, i);
      b.set_i(BasTerm::kKind, KIND_ILC);
      b.set_i(BasTerm::kNumber, static_cast<int>(t[0]));
      b.set_f(BasTerm::kFactor, t[1]);
      b.set_i(BasTerm::kType, static_cast<int>(t[2]));
      basco_terms().append(b);
    }
  }
  dec_test::set_bas_rows(rows);
  design_counts().ndc = 6;
  decfi_settings().mode = 1;
  decfi_settings().name = "CHE";
  dec_alloc_case_tables();
}

}  // namespace

TEST_F(CheTest, CompletesSectionsWithTheirDesignCases) {
  che_model(3);
  rebar_data(true, true);   // section 4 (part U) gets no rebar layer
  auto c = run([] { DEMOD_CR3(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().nrl, 1);   // RELOC_CNT of the DESEC sections
  ASSERT_EQ(DEPR_ARR().size(), 6u);
  EXPECT_EQ(DEPR_ARR()[3].field(0, 4), "BAS3");
  EXPECT_EQ(DEPR_ARR()[3].field(16, 4), " 180");
  c = run([] { DEMOD_CHE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  GET_DSEC(2, "test");
  EXPECT_NEAR(SECTION_CUR().thickness_coef(), 0.86f, 1e-6f);   // 1.21 - 0.7 * 0.5
  EXPECT_TRUE(SECTION_CUR().design_flag());
  EXPECT_EQ(RLAY_SEC().count, 1);
  EXPECT_NEAR(RLAY_SEC().rec[0].x3(), -0.2f, 1e-6f);
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kRebarCount), 1);
  auto f = [](int c, int w) {
    float v;
    std::memcpy(&v, &dec_tables().dres[static_cast<size_t>(c)][static_cast<size_t>(w - 1)], 4);
    return v;
  };
  EXPECT_EQ(dec_tables().dres[5][0], 6u);
  EXPECT_FLOAT_EQ(f(0, 11), 1.0f + 10.0f);          // BAS 1 at 0 degrees
  EXPECT_NEAR(f(3, 11), 3.0f - 30.0f, 1e-4f);       // BAS 3 at 180 degrees
  EXPECT_FLOAT_EQ(f(4, 52), 0.5f);
  GET_DSEC(4, "test");
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness_coef(), 1.0f);
  EXPECT_FALSE(SECTION_CUR().design_flag());
  EXPECT_EQ(RLAY_SEC().count, 0);
  rebar_data(false, false);

  // A design needs the rebar data of the code.
  set_design_mode(1);
  c = run([] { DEMOD_CHE(); });
  EXPECT_TRUE(listed(c, {"***ERROR : no rebar layer types found",
                         "           must be provided when design code check is wanted",
                         "           use RETYP statement(s)"}));
}

// On the design threads with the design file written behind, the completed records go to its
// writers a block at a time, the blocks' buffers handed on whole: the file is the one the same
// pass leaves when every record is written at once.
TEST_F(CheTest, BlocksOfRecordsHandedToTheWritersLeaveTheSameFile) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  auto records = [&](bool behind) {
    plat::set_write_behind(behind, 0);
    che_model(400);   // blocks of several sections
    rebar_data(true, true);
    auto c = run([] {
      DEMOD_CR3();
      DEMOD_CHE();
    });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    const bool was_behind = plat::unit_writes_behind(DEC_UNIT);
    c = run([] { DECFI_COMMIT(); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    plat::unit_close(DEC_UNIT);
    plat::set_write_behind(plat::thread_policy().design_threads > 1);
    rebar_data(false, false);
    EXPECT_EQ(was_behind, behind);
    const std::string f = dir.read("CHE.DEC");
    std::filesystem::remove(dir.path() + "/CHE.DEC");
    return f;
  };
  const std::string at_once = records(false), behind = records(true);
  ASSERT_GT(at_once.size(), 400u * 4 * static_cast<size_t>(dec_section_words()));
  ASSERT_EQ(behind.size(), at_once.size());
  EXPECT_TRUE(behind == at_once) << "the files differ";
}

TEST_F(CheTest, DesignNodesCarryTheCaseDisplacements) {
  FakeNodes olc;
  olc.parts = {{"P", 1, 1, 1, 1}};
  olc.nodes = 3;
  olc.install();
  DecasRec d = dec_test::decas(2, 1, 4, 4);
  d.set_i(DecasRec::kNPhase, 2);
  d.set_i(DecasRec::kPhases, 0);
  d.set_i(DecasRec::kPhases + 1, 90);
  DecasRec e = dec_test::decas(1, 1, 7, 7);
  dec_test::set_decas({d, e});
  DEPAR_BLOCK().word(DeparBlock::kIWav) = 1;   // DEPAR I_WAV=1
  design_counts().ndc = 3;
  decfi_settings().mode = 1;
  decfi_settings().name = "NOD";
  dec_alloc_case_tables();
  auto c = run([] {
    DEMOD_CR1();
    DENOD_CRE();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().nnode, 3);
  int ncomp = 0;
  float xyz[3] = {0, 0, 0};
  GET_XNOD(1, 20, ncomp, xyz, "test");
  EXPECT_EQ(ncomp, 6);
  EXPECT_FLOAT_EQ(xyz[0], 2.0f);
  const auto& dist = dec_tables().dist;
  EXPECT_EQ(trim_right(dist[0].label()), "OLC4");
  EXPECT_EQ(dist[1].phase(), 90);
  EXPECT_NEAR(dist[1].disp(0), 2.0f, 1e-5f);      // 4 cos 90 + 2 sin 90
  EXPECT_FLOAT_EQ(dist[0].disp(0), 4.0f);
  EXPECT_EQ(trim_right(dist[2].label()), "ILC7");
  EXPECT_EQ(dist[2].phase(), -1);
  // A node that has no record leaves the outputs as they were.
  ncomp = -5;
  GET_XNOD(2, 20, ncomp, xyz, "test");
  EXPECT_EQ(ncomp, -5);
  c = run([] {
    int s, i, x, n;
    float p[3];
    GET_LNOD(0, s, i, x, n, p);
  });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_LNOD  IND=      0",
                         "    node No. outside range                     3"}));
}

#include "program/common/step_layout.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_data.h"

TEST_F(CheTest, RestartAddsTheStoredStepDisplacements) {
  FakeNodes olc;
  olc.parts = {{"P", 1, 1, 1, 1}};
  olc.nodes = 2;
  olc.install();
  step_state_reset();
  YQ_NODE_TAB() = {};
  YQ_NODE_TAB().int_of_ext.assign(20, 0);
  YQ_NODE_TAB().int_of_ext[9] = 1;
  YQ_NODE_TAB().int_of_ext[19] = 2;
  YQ_NODE_TAB().coords = {{1, 0, 0}, {2, 0, 0}};
  StepcsRec cs = StepcsRec::defaults();
  cs.set_word(1, 3);
  cs.set_word(5, 101);
  cs.set_word(6, 101);
  cs.set_word(7, 1);
  cs.set_word(35, 1);
  STEPCS_SETS() = {cs};
  StepcoRec co = StepcoRec::defaults();
  co.set_word(3, 101);
  STEPCO_SETS() = {co};
  STAGE_STATE() = {};
  STAGE_STATE().stage_no = 3;
  STAGE_STATE().steps = 1;
  // The design-case set: one BAS design case, its node records.
  dec_test::set_decas({dec_test::decas(4, 1, 5, 5)});
  dec_test::set_bas_rows(std::vector<BasRow>(5, BasRow{1, 1, 0}));
  dec_test::set_bas_terms({{0, 0, 0, 0, 0, 0, 0}});
  design_counts().ndc = 1;
  decfi_settings().mode = 1;
  decfi_settings().name = "R";
  dec_alloc_case_tables();
  auto c = run([] {
    DEMOD_CR1();
    DENOD_CRE();
    STEP_DEMOD_CR1();
    STEP_DEMOD_NODE_INI();
    COMBMAP().rows = {{1, 101, 0}};
    COMBMAP().current = 1;
    STAGE_STATE().nsec = 1;
    STAGE_STATE().nnode = 2;
    STEPFI_UPDATE_INFO();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const int first = step_state().depr[0].word_i(StepRec::kFirstNode);
  EXPECT_EQ(first, 1 + 1 + 1 + 2 + 9);
  NodeDispRow row{};
  row[0] = 101;
  row[1] = 2;
  const float ux = 1.5f;
  std::memcpy(&row[2], &ux, 4);
  PUT_STEPNDIS(first, 2, row);
  BAS_TAB().restart = {BasRestart{5, 3, 1, 1, 1, 1, 2.0f}};
  c = run([] { DENOD_RESTART_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int s = 0, i = 0, x = 0, n = 0;
  float p[3];
  GET_LNOD(2, s, i, x, n, p);
  EXPECT_EQ(x, 20);
  EXPECT_FLOAT_EQ(dec_tables().dist[0].disp(0), 3.0f);   // 0 + 2.0 x 1.5
  GET_LNOD(1, s, i, x, n, p);
  EXPECT_FLOAT_EQ(dec_tables().dist[0].disp(0), 0.0f);
  STEPCS_SETS().clear();
  STEPCO_SETS().clear();
  step_state_reset();
}

#include "program/materials/telay.h"
#include "program/materials/temat.h"

TEST_F(CheTest, TendonLayersTravelWithTheSectionRecord) {
  // Two layers of a TELAY file on section (1, 2) of part P: the set gets two tendon slots,
  // the completion builds the layers, and a later read of the record finds them.
  set_design_mode(-1);
  dec_test::FakeOlc olc;
  olc.parts = {{"P", 1, 1, 1, 2}};
  olc.install();
  telay_clear_layers();
  std::vector<TelayRec> layers(2);
  for (int k = 0; k < 2; ++k) {
    layers[static_cast<size_t>(k)].set_i(TelayRec::ID, 7 + k);
    layers[static_cast<size_t>(k)].set_i(TelayRec::MAT, 1);
    layers[static_cast<size_t>(k)].set_f(TelayRec::AREA, 0.001f * static_cast<float>(k + 1));
    layers[static_cast<size_t>(k)].set_text(TelayRec::PA, 8, "P");
    layers[static_cast<size_t>(k)].set_i(TelayRec::FS, 1);
    layers[static_cast<size_t>(k)].set_i(TelayRec::HS, 2);
  }
  telay_append_layers(layers);
  TematRec tm = TematRec::defaults();
  tm.set_i(TematRec::ID, 1);
  temat_table().ini(4);
  temat_table().append(tm, 4);
  dec_test::set_decas({dec_test::decas(2, 1, 1, 1)});
  design_counts().ndc = 1;
  decfi_settings().mode = 1;
  decfi_settings().name = "TEN";
  dec_alloc_case_tables();
  auto c = run([] {
    DEMOD_CR1();
    DEMOD_CHE();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().ntl, 2);
  EXPECT_EQ(dec_counters().dec_recl, 102 + 2 * 12 + 59);
  TLAY_SEC() = {};
  GET_DSEC(1, "test");
  EXPECT_EQ(TLAY_SEC().count, 0);
  GET_DSEC(2, "test");
  ASSERT_EQ(TLAY_SEC().count, 2);
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kTendonCount), 2);
  EXPECT_EQ(TLAY_SEC().rec[1].word_i(TlayRec::ID), 8);
  EXPECT_FLOAT_EQ(TLAY_SEC().rec[1].word_f(TlayRec::AREA), 0.002f);
  // The record on the file: section 2 is record 11, its second tendon slot after 102 words
  // and one slot of 12.
  plat::unit_flush(DEC_UNIT);
  const auto w = dec_test::file_words(dir.path() + "/TEN.DEC.new", 10LL * (102 + 24 + 59) * 4, 102 + 24);
  EXPECT_EQ(w[102 + 12], 8u);
  EXPECT_EQ(w[61], 2u);

  // More layers than the set has slots stop the write instead of losing layers.
  TLAY_SEC().count = 3;
  TLAY_SEC().rec.resize(3);
  c = run([] { PUT_DSEC(2, "DEMOD_CHE"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. PUT_DSEC",
                         "    design section                     :      2",
                         "    tendon layers of the section / slots:      3 /     2",
                         "    called from location : DEMOD_CHE"}))
      << ktr_test::joined(c.lines);
  telay_clear_layers();
  temat_table().ini(4);
  TLAY_SEC() = {};
}

TEST_F(CheTest, AnalysisModelSizesLayerSlotsOverEverySection) {
  // Run case 1: every OLC-file section is a design section and DESEC only changes geometry;
  // the tendon layers of section (3, 1), outside the DESEC range, still get their slot.
  dec_test::FakeOlc olc;
  olc.parts = {{"P", 1, 3, 1, 1}};
  olc.install();
  telay_clear_layers();
  std::vector<TelayRec> layers(1);
  layers[0].set_i(TelayRec::ID, 4);
  layers[0].set_text(TelayRec::PA, 8, "P");
  layers[0].set_i(TelayRec::FS, 3);
  layers[0].set_i(TelayRec::HS, 1);
  telay_append_layers(layers);
  Items it;
  it.blank_all();
  it(1) = "DESEC";
  it(2) = "PA=P";
  it(3) = "FS=1";
  it(4) = "TH=0.4";
  DESEC_DMA(4, it, 164);
  decfi_settings().mode = 1;
  decfi_settings().name = "AN";
  auto c = run([] { DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().ndsec, 3);
  EXPECT_EQ(dec_counters().ntl, 1);
  telay_clear_layers();
  desec_table().clear();
}

TEST_F(CheTest, DataChecksOfTheOrderedDesign) {
  // One section of DESEC alone, an NS3473 design ordered.
  desec_table().clear();
  Items it;
  it.blank_all();
  it(1) = "DESEC";
  it(2) = "PA=T";
  it(3) = "FS=4";
  it(4) = "HS=2";
  DESEC_DMA(4, it, 164);
  decfi_settings().mode = 1;
  decfi_settings().name = "CHK";
  auto c = run([] { DEMOD_CR3(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  set_D_COD(DCOD_NS3473);
  set_design_mode(1);
  struct Case {
    int crw, crack;
    bool retyp, reloc;
    std::vector<std::string> lines;
  } cases[] = {
      {1, 0, true, true,
       {"***ERROR : crackwidth design code check is wanted but no NS-crackwidth data is found",
        "           use CRWNS statement(s)"}},
      {0, 0, true, false,
       {"***ERROR : no rebar location data found",
        "           must be provided when design code check is wanted",
        "           use RELOC statement(s)"}},
      {1, 1, true, true,
       {" ***ERROR: no concrete material property data is assigned to this section:",
        "           PART=T        FS=   4 HS=   2",
        "           check the concrete material property statement(s)"}},
  };
  for (const Case& k : cases) {
    LS_COUNTS()[4] = k.crw;
    crwns_table().ini();
    if (k.crack) crwns_table().append();
    rebar_data(k.retyp, k.reloc);
    c = run([] { DEMOD_CHE(); });
    EXPECT_EQ(c.status, 1) << k.lines[0];
    EXPECT_TRUE(listed(c, k.lines)) << ktr_test::joined(c.lines);
  }
  crwns_table().ini();
  set_design_mode(-1);
  desec_table().clear();
}

// The plot file of a construction stage: a stage run of the stage tests' hexahedron row whose
// VQFIL CS= statement makes a plot file from the stage's STEP file, read back through the
// writer's C interface (states per stored case, the design forces of each state, a principal
// force against its closed form); the stage driver's warnings; and the STEP readers on their
// own (SECREC_SET's word map, LSEQ_CRE2, the selection of the stage file's parts).
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../projectfiles/olc_model_source.h"
#include "../stages/stage_fixture.h"
#include "platform/edit.h"
#include "program/projectfiles/design_case_table.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/step_read.h"
#include "program/plotfiles/plot_step.h"
#include "program/plotfiles/result_sections.h"
#include "program/run/durable.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/femodel/ihex_stage_services.h"
#include "program/femodel/stage_data.h"
#include "writer/api/qlma_c.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;

namespace {

constexpr int kStepPlotResults = 8, kStepPlotScalar = 9, kStepPlotDisp = 31, kStates = 30;

uint32_t fw(float v) { return std::bit_cast<uint32_t>(v); }

struct StepPlotQlm {
  int f = -1;
  explicit StepPlotQlm(const std::string& name) : f(QLMAFile_OpenQLMFile(name.c_str())) {}
  ~StepPlotQlm() {
    if (f >= 0) {
      QLMAFile_CloseFile(f);
      QLMAFile_Delete(f);
    }
  }
  int scalar(const std::string& name) const {
    const int n = QLMAFile_GetNumBlocksByType(f, kStepPlotScalar);
    for (int i = 0; i < n; ++i) {
      const int b = QLMAFile_GetBlockByType(f, kStepPlotScalar, i);
      char s[96] = {};
      QLMAScalarBlock_GetName(b, s, sizeof s);
      if (name == s) return b;
    }
    return -1;
  }
  // The values of the one result block of scalar block `name` at `state`.
  std::vector<float> at(const std::string& name, int state) const {
    const int b = scalar(name);
    if (b < 0) return {};
    for (int i = 0; i < QLMAScalarBlock_GetNumSteps(b); ++i) {
      if (QLMAScalarBlock_GetStepNumber(b, i) != state) continue;
      if (QLMAScalarBlock_GetNumResultBlocks(b, i) != 1) return {};
      int id = 0;
      QLMAScalarBlock_GetResultBlocks(b, i, &id);
      const int r = QLMAFile_GetBlockByID(f, kStepPlotResults, id);
      std::vector<float> v(static_cast<std::size_t>(std::max(0, QLMAResultBlock_GetNumResults(r))));
      if (!v.empty()) QLMAResultBlock_GetResults(r, v.data());
      return v;
    }
    return {};
  }
  std::vector<std::pair<int, std::string>> states() const {
    std::vector<std::pair<int, std::string>> out;
    const int st = QLMAFile_GetBlockByType(f, kStates, 0);
    for (int i = 0; st >= 0 && i < QLMAStateInfoBlock_GetNumStateInfos(st); ++i) {
      int step = 0, rtype = 0;
      float ref = 0.0f;
      char name[256] = {};
      QLMAStateInfoBlock_GetStateInfo(st, i, &step, name, sizeof name, &ref, &rtype);
      std::string s(name);
      while (!s.empty() && s.back() == ' ') s.pop_back();
      out.emplace_back(step, s);
    }
    return out;
  }
};

// The OLC-file's strip with the stage model's node numbers (its nodes are external nodes 1 ..
// of the hexahedron row).
struct StripSource : olc_test::TestSource {
  StripSource() { width = 3; }
  int node_external(int, int internal) override { return internal; }
  // The sections' elements are 4-node shells.
  void generate_sections() override {
    TestSource::generate_sections();
    for (const PartRecord& r : PN_OLC())
      for (int n = r.wi(7); n < r.wi(7) + (r.wi(4) - r.wi(3) + 1) * (r.wi(6) - r.wi(5) + 1); ++n) {
        GET_GSEC(n, "TEST");
        olc().gsec.set_wi(GsecRec::ETYPE, 5);
        PUT_GSEC(n, "TEST");
      }
  }
};

class StepPlotTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    hooks.vqfil = nullptr;   // the real stage plot file
    // Section d's results of the stored cases: IDA row N1 = 100 d, N2 = 40, N12 = 30 and the
    // other forces 1 .. 5; the IDD row twice those; the IDD row of section 2 not designed.
    on_pot = [](int) {
      for (int d = 1; d <= step_state().N; ++d) {
        for (int row = 0; row < 2; ++row) {
          auto& r = STEPDRES()[static_cast<std::size_t>(row)];
          r.fill(0);
          const float m = row == 0 ? 1.0f : 2.0f;
          const float forces[8] = {100.0f * static_cast<float>(d), 40.0f, 30.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
          for (int w = 0; w < 8; ++w) r[static_cast<std::size_t>(5 + w)] = fw(m * forces[w]);
          r[4] = row == 1 && d == 2 ? 1u : 0u;
        }
        PUT_STEPDSEC(d, "test");
      }
      STEPDRES() = {};
      // Node k of the STEP file (external node k): ux = k / 1000 + row, uz = -k / 100.
      const StepState& st = step_state();
      for (int row = 0; row < 2 && row < static_cast<int>(st.depr.size()); ++row)
        for (int k = 1; k <= st.M; ++k) {
          std::array<uint32_t, 8> b{};
          b[0] = static_cast<uint32_t>(st.depr[static_cast<std::size_t>(row)].word_i(StepRec::kIdent));
          b[1] = static_cast<uint32_t>(k);
          b[2] = fw(0.001f * static_cast<float>(k) + static_cast<float>(row));
          b[4] = fw(-0.01f * static_cast<float>(k));
          PUT_STEPNDIS(st.depr[static_cast<std::size_t>(row)].word_i(StepRec::kFirstNode), k, b);
        }
    };
  }
  void TearDown() override {
    set_olc_model_source(nullptr);
    olc_reset();
    StageTest::TearDown();
  }
  // The OLC-file of the plot's geometry: part P of F-sections 1 .. nf, section f cut through
  // element f of a strip of four-node elements.
  void olc_file(int nf) {
    olc_src.add_part("P", 1, nf, 1, 1);
    set_olc_model_source(&olc_src);
    auto c = run([] {
      olc_test::statement("OLCFI INI");
      olc_test::statement("OLCFI NF=plot");
      OLC_STATUS();
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
  StripSource olc_src;

  std::vector<std::string> stage_input(const std::string& vqfil) {
    return {"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1,2 TXT=cast", "STEPEL CS=1 ELS=0",
            "STEPCO CS=1 LS=ULS IDA=1 IDD=2 TYP=G OLC=1", vqfil};
  }
};

TEST_F(StepPlotTest, StageFileHoldsTheStoredCasesAsStates) {
  std::remove("stp.qlm");
  gravity = {{1, {0.0, 0.0, -10.0}}};
  model(2);
  olc_file(2);
  auto c = init(stage_input("VQFIL FN=stp CS=1 PI=DF,PF"));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ktr::put_in_place_at_end_all();   // the plot file takes its name at the run's normal end
  EXPECT_TRUE(listed(c, {"QLM plot file to be created : stp.qlm"})) << ktr_test::joined(c.lines);
  StepPlotQlm f("stp.qlm");
  ASSERT_GE(f.f, 0) << ktr_test::joined(c.lines);
  // Properties, peaks, and one state per stored case named by its step record.
  const auto st = f.states();
  ASSERT_EQ(st.size(), 4u);
  EXPECT_EQ(st[0], (std::pair<int, std::string>{1, "Properties"}));
  EXPECT_EQ(st[1].first, 2);
  EXPECT_EQ(st[2].first, 3);
  EXPECT_EQ(st[3].first, 4);
  EXPECT_NE(st[2].second.find("_ALC"), std::string::npos) << st[2].second;
  EXPECT_NE(st[3].second.find("_DLC"), std::string::npos) << st[3].second;
  // The section points' F-section numbers from the STEP file's section blocks.
  EXPECT_EQ(f.at("FS", 1), (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(f.at("HS", 1), (std::vector<float>{1.0f, 1.0f}));
  // Design forces of each state: the STEP result record of that state through SECREC_SET.
  EXPECT_EQ(f.at("FM-N1", 3), (std::vector<float>{100.0f, 200.0f}));
  EXPECT_EQ(f.at("FM-N1", 4), (std::vector<float>{200.0f, 400.0f}));
  EXPECT_EQ(f.at("FM-N12", 4), (std::vector<float>{60.0f, 60.0f}));
  EXPECT_EQ(f.at("FM-V2", 3), (std::vector<float>{5.0f, 5.0f}));
  // The larger principal membrane force of the peak state, the IDD case governing (state 4).
  const std::vector<float> peak = f.at("PFM-NMAX", 2);
  ASSERT_EQ(peak.size(), 2u);
  for (int d = 1; d <= 2; ++d) {
    const double n1 = 200.0 * d, n2 = 80.0, n12 = 60.0;
    const double closed = 0.5 * (n1 + n2) + std::hypot(0.5 * (n1 - n2), n12);
    EXPECT_NEAR(peak[static_cast<std::size_t>(d - 1)], closed, 1e-3 * closed) << d;
  }
  EXPECT_EQ(f.at("PFM-NMAX-GDC", 2), (std::vector<float>{4.0f, 4.0f}));
  // The layers of a STEP section come from its design-case file section (none here), never
  // from the section read before; a section the design-case file lacks has none.
  STAGE_STATE().stage_no = 1;
  GET_STEP_INDX(true);
  c = run([] {
    STEPFI_GOTO_CURRENT_FILE("XNO");
    GET_STEPDSEC(1, "test");
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  SECTION_CUR().set_f(SectionCurRecord::kThickness, 9.0f);
  for (const char* part : {"P", "Q"}) {
    SECTION_CUR().set_text(SectionCurRecord::kPart, 8, part);
    RLAY_SEC().count = 4;
    RLAY_SEC().rec.resize(4);
    TLAY_SEC().count = 2;
    TLAY_SEC().rec.resize(2);
    c = run([] { plot_step_layers("test"); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_EQ(RLAY_SEC().count, 0) << part;
    EXPECT_EQ(TLAY_SEC().count, 0) << part;
    EXPECT_EQ(SECTION_CUR().part().substr(0, 1), part);
    EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 9.0f);
  }
}

// An ASCII stage file: its legend names each state by its stage text, right-adjusted, and its
// case text; an element the stage element table marks inactive is left out.
TEST_F(StepPlotTest, LegendAndInactiveElements) {
  std::remove("stp.qlm");
  gravity = {{1, {0.0, 0.0, -10.0}}};
  model(2);
  olc_file(2);
  auto c = init(stage_input("VQFIL FN=stp CS=1 PI=DF BI=0"));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ktr::put_in_place_at_end_all();   // the plot file takes its name at the run's normal end
  std::vector<std::pair<int, std::string>> st;
  {
    StepPlotQlm f("stp.qlm");
    ASSERT_GE(f.f, 0);
    st = f.states();
  }
  ASSERT_EQ(st.size(), 4u);
  const std::string text = dir.read("stp.qlm");
  for (std::size_t k = 2; k < 4; ++k) {
    std::string line = std::string(76, ' ') + "cast" + st[k].second;
    EXPECT_NE(text.find(line), std::string::npos) << st[k].second;
  }
  CELM_STP()[1].set_i(CelmStpRec::kActive - 1, 0);
  c = run([] {
    VQFIL_STP(1);
    ktr::put_in_place_at_end_all();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  StepPlotQlm f("stp.qlm");
  EXPECT_EQ(f.at("FM-N1", 3), (std::vector<float>{100.0f}));
  EXPECT_EQ(f.at("FM-N1", 4), (std::vector<float>{200.0f}));
}

// The node displacements of each state from the STEP file's node records; a node record
// whose displacement index lies outside the state's records stops the run.
TEST_F(StepPlotTest, NodeDisplacementsOfEachState) {
  std::remove("stp.qlm");
  gravity = {{1, {0.0, 0.0, -10.0}}};
  model(2);
  olc_file(2);
  dec_counters().nnode = 1;   // the design model has nodes
  auto c = init(stage_input("VQFIL FN=stp CS=1 PI=ND"));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ktr::put_in_place_at_end_all();   // the plot file takes its name at the run's normal end
  {
    StepPlotQlm f("stp.qlm");
    ASSERT_EQ(QLMAFile_GetNumBlocksByType(f.f, kStepPlotDisp), 1);
    const int b = QLMAFile_GetBlockByType(f.f, kStepPlotDisp, 0);
    ASSERT_EQ(QLMADisplacementBlock_GetNumSteps(b), 2);
    for (int d = 1; d <= 2; ++d) {
      EXPECT_EQ(QLMADisplacementBlock_GetStepNumber(b, d - 1), d + 2);
      int id = -1;
      QLMADisplacementBlock_GetResultBlocks(b, d - 1, &id);
      const int rb = QLMAFile_GetBlockByID(f.f, kStepPlotResults, id);
      ASSERT_GE(rb, 0);
      const int n = QLMAResultBlock_GetNumResults(rb);
      ASSERT_EQ(n, 6);   // the strip's nodes 1 .. 6
      std::vector<float> v(static_cast<std::size_t>(3 * n));
      std::vector<int> items(static_cast<std::size_t>(n));
      QLMAResultBlock_GetResults(rb, v.data());
      QLMAResultBlock_GetMapToItemIDs(rb, items.data());
      for (std::size_t j = 0; j < items.size(); ++j) {
        const float k = static_cast<float>(items[j]);
        EXPECT_FLOAT_EQ(v[3 * j], 0.001f * k + static_cast<float>(d - 1)) << items[j];
        EXPECT_FLOAT_EQ(v[3 * j + 1], 0.0f);
        EXPECT_FLOAT_EQ(v[3 * j + 2], -0.01f * k) << items[j];
      }
    }
  }
  // Node 1's record claims displacement index 999 of a file with fewer nodes.
  StepState& s = step_state();
  STAGE_STATE().stage_no = 1;
  GET_STEP_INDX(true);
  c = run([] { STEPFI_GOTO_CURRENT_FILE("XNO"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::int32_t rec = s.nodrec[0];
  std::uint32_t w[8];
  ASSERT_EQ(plat::unit_read_rec(s.unit, rec, w, sizeof w), 0);
  w[7] = 999;
  ASSERT_EQ(plat::unit_write_rec(s.unit, rec, w, sizeof w), 0);
  c = run([] { VQFIL_STP(1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : node record " + std::to_string(rec) + " of STEP file " + s.nf_name.str() +
                             " gives displacement index 999",
                         "    outside 1 to " + std::to_string(s.M) + " (node No. outside range)", "    node      : 1"}))
      << ktr_test::joined(c.lines);
}

TEST_F(StepPlotTest, StageWarnings) {
  model(1);
  // A CS= statement whose part is not in the stage model: no file, the step's warning.
  auto c = init(stage_input("VQFIL FN=none CS=1 PA=XX"));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int w = run_info().warnings;
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ktr::put_in_place_at_end_all();   // the plot file takes its name at the run's normal end
  EXPECT_TRUE(listed(c, {"", "***WARNING : no plot file was made in step    1"})) << ktr_test::joined(c.lines);
  EXPECT_GE(run_info().warnings - w, 1);
  // No VQFIL statements at all: the driver says so.
  VQFIL_TABLE().ini();
  w = run_info().warnings;
  c = run([] { VQFIL_STP(1); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"", "***WARNING :  No files are requested in VQFIL"}));
  EXPECT_EQ(run_info().warnings - w, 1);
}

// ---- The STEP readers on their own ----

class StepRead : public dec_test::DecTest {};

TEST_F(StepRead, SecrecSetMapsTheResultRecordIntoBlockOne) {
  dec_tables().dres.assign(2, DresRec{});
  DresRec& b = dec_tables().dres[0];
  for (std::size_t w = 0; w < b.size(); ++w) b[w] = 1000u + static_cast<uint32_t>(w);
  dec_tables().dres[1].fill(7u);
  std::array<uint32_t, 25>& r = step_state().drec;
  for (std::size_t w = 0; w < r.size(); ++w) r[w] = static_cast<uint32_t>(w + 1);   // word k holds k
  SECREC_SET("test");
  auto word = [&](int k) { return b[static_cast<std::size_t>(k - 1)]; };
  EXPECT_EQ(word(1), 2u);
  EXPECT_EQ(word(4), 4u);
  EXPECT_EQ(word(9), 5u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(word(11 + k), static_cast<uint32_t>(6 + k)) << k;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(word(40 + k), static_cast<uint32_t>(14 + k)) << k;
  for (int k = 32; k <= 39; ++k) EXPECT_EQ(word(k), 0u) << k;
  // The other words stay as they were, and so does block 2.
  for (int k : {2, 3, 5, 6, 7, 8, 10, 19, 26, 31, 46, 52, 59}) EXPECT_EQ(word(k), 1000u + static_cast<uint32_t>(k - 1)) << k;
  EXPECT_EQ(dec_tables().dres[1][0], 7u);
  // Without any design-case block, SECREC_SET makes block 1.
  dec_tables().dres.clear();
  SECREC_SET("test");
  ASSERT_EQ(dec_tables().dres.size(), 1u);
  EXPECT_EQ(dec_tables().dres[0][10], 6u);
  dec_tables().dres.clear();
}

TEST_F(StepRead, LoadSequenceOfTheStepStates) {
  auto state = [](std::string_view text) {
    StepRec r = StepRec::empty();
    r.set_text(StepRec::kText, 80, "not compared");
    r.set_text(StepRec::kName, 80, text);
    return r;
  };
  step_state().depr = {state("Step1_ALC1"), state("Step1_ALC1"), state("Step1_DLC2"), state("Step1_ALC1")};
  struct Case {
    int lc, states;
    std::vector<int> seq;
  };
  for (const Case& k : {Case{0, 4, {1, 2, 3, 4}}, Case{-1, 4, {1, 1, 3, 4}}, Case{1, 2, {1, 1}},
                        // A state without a step record is a run of its own.
                        Case{-1, 5, {1, 1, 3, 4, 5}}}) {
    LSEQ_CRE2(k.lc, k.states);
    EXPECT_EQ(PLOT_SEQ(), k.seq) << k.lc << " " << k.states;
  }
  step_state().depr.clear();
}

// In a step the limit states and tightness references of the states come from their step
// records; the scope gives the stage driver its own step records back.
TEST_F(StepRead, CaseCountsFromTheStepRecords) {
  auto state = [](int ls, int tight) {
    StepRec r = StepRec::empty();
    r.set_i(StepRec::kLimCode, ls);
    r.set_i(43, tight);   // byte 172
    return r;
  };
  step_state().depr = {state(2, 0)};
  {
    PlotStepScope scope(4);
    step_state().depr = {state(1, 0), state(4, 7), state(4, 0), state(5, 0)};
    EXPECT_EQ(plot_case_ls(2), 4);
    EXPECT_EQ(plot_case_tight_ref(2), 7);
    EXPECT_EQ(plot_case_ls(5), 0);
    const PlotCaseCounts n = plot_case_counts(4, 4, plot_case_ls, plot_case_tight_ref);
    EXPECT_EQ(n.non_crw, 2);
    EXPECT_EQ(n.non_fls, 3);
    EXPECT_EQ(n.ult, 2);
    EXPECT_EQ(n.crw, 2);
    EXPECT_EQ(n.tight, 1);
  }
  EXPECT_FALSE(plot_step_on());
  ASSERT_EQ(step_state().depr.size(), 1u);
  EXPECT_EQ(step_state().depr[0].word_i(StepRec::kLimCode), 2);
  step_state().depr.clear();
}

TEST_F(StepRead, StateAndSectionOutsideTheFileStop) {
  PlotStepScope scope(1);
  step_state().depr = {StepRec::empty()};
  plot_section_list().entries = {1};
  auto c = run([] { plot_step_state(2, "VQFIL_EXE_6a"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : state 2 is not a state of the STEP plot file (1 states)", "    location : VQFIL_EXE_6a"}))
      << ktr_test::joined(c.lines);
  c = run([] { PLOT_STEP_RD2(2, "VQFIL_EXE_6a"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : section point 2 is not in the plot section list", "    location : VQFIL_EXE_6a"}));
  // A list entry beyond the STEP file's sections would read another section's record.
  step_state().N = 3;
  plot_section_list().entries = {4};
  c = run([] { PLOT_STEP_RD2(1, "VQFIL_EXE_22"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : STEP section 4 is outside the STEP file's sections 1 to 3", "    location : VQFIL_EXE_22"}));
  // -1 reads nothing.
  c = run([] { PLOT_STEP_RD2(-1, "VQFIL_EXE_22"); });
  EXPECT_EQ(c.status, -1);
  plot_section_list().entries.clear();
  step_state().N = 0;
}

TEST_F(StepRead, StageFileOfTheLastSelectedPart) {
  std::vector<PartRecord> parts = {dec_test::part("BS1", 1, 10, 1, 2), dec_test::part("BS2", 11, 20, 1, 2)};
  auto table = [](const std::vector<VqfilRec>& recs) {
    StatTable<VqfilRec> t("test");
    for (const VqfilRec& r : recs) t.append(r);
    return t;
  };
  auto rec = [](std::string_view file, std::string_view part, int cs) {
    VqfilRec r;
    r.file = std::string(file);
    r.area.part = std::string(part);
    r.stage = cs;
    return r;
  };
  struct Case {
    std::vector<VqfilRec> recs;
    std::string file;
    std::vector<std::string> parts;
  };
  const std::string longname(40, 'x');
  const std::vector<Case> cases = {
      // Two matching statements for different parts: the second one's part.
      {{rec("a", "BS1", 1), rec("b", "BS2", 1)}, "b", {"BS2"}},
      // A blank part name: the last part of the model.
      {{rec("a", "", 1)}, "a", {"BS2"}},
      // Another stage's statement and an unknown part add nothing.
      {{rec("a", "BS1", 1), rec("c", "BS2", 2), rec("d", "ZZ", 1)}, "a", {"BS1"}},
      // REM follows the file; a name longer than 32 characters is cut to 32.
      {{rec(longname, "BS1", 1), rec("e", "REM", 1)}, std::string(32, 'x'), {"BS1", "REM"}},
      {{rec("a", "BS1", 2)}, "", {}},
  };
  for (const Case& k : cases) {
    const std::vector<Vqplf> f = stage_plot_file(table(k.recs), parts, 1);
    if (k.parts.empty()) {
      EXPECT_TRUE(f.empty());
      continue;
    }
    ASSERT_EQ(f.size(), 1u) << k.file;
    EXPECT_EQ(f[0].file.str(), k.file);
    std::vector<std::string> names;
    for (const VqPart& p : f[0].parts) names.push_back(p.name.str());
    EXPECT_EQ(names, k.parts) << k.file;
  }
  // FS= of a named part replaces its F-section range.
  VqfilRec r = rec("a", "BS1", 1);
  r.area.fs[0] = 3;
  r.area.fs[1] = 4;
  const std::vector<Vqplf> f = stage_plot_file(table({r}), parts, 1);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].parts[0].ranges, (std::vector<PlotRange>{{{3, 4}, {1, 2}}}));
}

}  // namespace

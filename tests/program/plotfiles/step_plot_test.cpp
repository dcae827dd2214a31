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
#include "program/loadcases/design_case_table.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/step_read.h"
#include "program/plotfiles/plot_step.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/stages/stage_data.h"
#include "writer/api/qlma_c.h"

using namespace ktr;

namespace {

constexpr int kResults = 8, kScalar = 9, kStates = 30;

uint32_t fw(float v) { return std::bit_cast<uint32_t>(v); }

struct Qlm {
  int f = -1;
  explicit Qlm(const std::string& name) : f(QLMAFile_OpenQLMFile(name.c_str())) {}
  ~Qlm() {
    if (f >= 0) {
      QLMAFile_CloseFile(f);
      QLMAFile_Delete(f);
    }
  }
  int scalar(const std::string& name) const {
    const int n = QLMAFile_GetNumBlocksByType(f, kScalar);
    for (int i = 0; i < n; ++i) {
      const int b = QLMAFile_GetBlockByType(f, kScalar, i);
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
      const int r = QLMAFile_GetBlockByID(f, kResults, id);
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
  olc_test::TestSource olc_src;

  std::vector<std::string> stage_input(const std::string& vqfil) {
    return {"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1,2", "STEPEL CS=1 ELS=0",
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
  EXPECT_TRUE(listed(c, {"QLM plot file to be created : stp.qlm"})) << ktr_test::joined(c.lines);
  Qlm f("stp.qlm");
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
}

TEST_F(StepPlotTest, StageWarnings) {
  model(1);
  // A CS= statement whose part is not in the stage model: no file, the step's warning.
  auto c = init(stage_input("VQFIL FN=none CS=1 PA=XX"));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int w = run_info().warnings;
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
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

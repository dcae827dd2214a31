// YQSTP_MAN: every step combination runs all stages from scratch with fresh stage arrays and
// work files, the stage checks A-I, the per-element creep data, the dispatch by stage type,
// the section responses on the STEP file and the plot requests.
#include <bit>
#include <cmath>

#include "platform/units.h"
#include "program/materials/cmpec.h"
#include "program/stages/creep_fit.h"
#include "tests/program/stages/stage_fixture.h"
#include "program/drivers/yqstp_man.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;

namespace {

class LoopTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    gravity = {{1, {0.0, 0.0, -10.0}}};
  }
  // What the stage routines see of the stage arrays when the first stage is solved.
  struct Seen {
    double sdis0 = -1, bcnf0 = -1;
    int bnbcd6 = -1, intro = -1;
    int flag_ida = 0, flag_idd = 0;
    double vectors = -1;   // the largest |value| of DLOA, WLOA, DDIS and LDIS
  };
  std::vector<Seen> seen;
  // The lines of a base model: three hexahedra activated at stage 1 with gravity, and the
  // stages of every type.
  std::vector<std::string> base() {
    return {"STEPFI NF=ST",
            "STEPCS CS=1 TYPE=S DAY=0 STORE=1 TXT=cast",
            "STEPCS CS=2 TYPE=S DAY=10 STORE=1,2",
            "STEPCS CS=3 TYPE=C DAY=20 STORE=2",
            "STEPCS CS=4 TYPE=L DAY=20",
            "STEPCS CS=5 TYPE=P DAY=20 TAB=ND ENR=1-2,9999",
            "STEPEL CS=1 ELS=0",
            "STEPCO CS=1 IDA=1 IDD=2 TYP=G OLC=1",
            "STEPCO CS=1 IDA=3 IDD=4 TYP=G OLC=1 LF=2"};
  }
};

TEST_F(LoopTest, EveryCombinationRunsAllStagesFromScratch) {
  model(3, 2.5f);
  // A section marked introduced at stage 3 before the run: the loop clears it first.
  sections.rec(2).set_wi(4, 3);
  on_pot = [this](int) {
    Seen s;
    s.sdis0 = SDIS()[0];
    s.bcnf0 = BCNF()[0];
    s.bnbcd6 = EQ_SYS().bnbcd(1, 6);
    s.intro = sections.rec(2).wi(4);
    s.flag_ida = rec_i(STEPCS_SETS()[0], stpcs::FLAG_IDA);
    s.flag_idd = rec_i(STEPCS_SETS()[0], stpcs::FLAG_IDD);
    s.vectors = 0.0;
    for (const auto* v : {&EQ_SYS().DLOA, &EQ_SYS().WLOA, &EQ_SYS().DDIS, &EQ_SYS().LDIS})
      for (double x : *v) s.vectors = std::max(s.vectors, std::fabs(x));
    seen.push_back(s);
    // What a stage solution leaves in the solver vectors.
    for (auto* v : {&EQ_SYS().DLOA, &EQ_SYS().WLOA, &EQ_SYS().DDIS, &EQ_SYS().LDIS}) std::fill(v->begin(), v->end(), 7.0);
    // What a stage solution leaves behind.
    SDIS()[0] += 1.0;
    BCNF()[0] = 5.0;
    EQ_SYS().BNBCD[5] = 0;
    // The section results of the step (N1 .. V2 = 10 d + w).
    for (int d = 1; d <= step_state().N; ++d) {
      for (int w = 6; w <= 13; ++w) STEPDRES()[0][static_cast<std::size_t>(w - 1)] = std::bit_cast<uint32_t>(10.0f * d + w);
      PUT_STEPDSEC(d, "test");
    }
    STEPDRES() = {};
  };
  hooks.respo = [](int ls, int key, const float* sf, int& status, float* res) {
    EXPECT_EQ(ls, 0);
    EXPECT_EQ(key, 0);
    status = sf[0] == 26.0f ? 1 : 0;   // section 2's iteration fails
    for (int k = 0; k < 6; ++k) res[k] = static_cast<float>(k + 1);
    res[6] = 0.5f;
    res[7] = 0.25f;
  };
  auto c = init(base());
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EQ_SYS().LDIS.assign(3u * static_cast<std::size_t>(YQ_MODEL().NNOD), 1.0e9);
  const int warnings = run_info().warnings;
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);

  // The dispatch by type, twice; stage 2 activates nothing and has no load.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"PoT 1", "SKIP 2", "CaS 3", "LLO 4", "PoT 1", "SKIP 2", "CaS 3", "LLO 4"}));
  const std::string dashes = " " + std::string(70, '-');
  EXPECT_TRUE(listed(c, {"", dashes, " Start analysis of step combination IDA:   1", " Differental forces stored in  IDD:   2",
                         "***WARNING: STEPCS Loading/Structural event occur after the previous creep step has ended",
                         "            Creep from T=      0 to T=     10 days will be absent.", "            At CS=   2",
                         dashes, " Enter construction stage: 1 Name: cast", "   FEM analysis, structural event (TYP=S)",
                         "   Apply at time level T=0 days", " All analysis elements activated:      N_ELEM=     3",
                         "    Effective age upon first loading: t0=   28", " Gravity loads are activated in Construction Stage:    1",
                         "    - on currently introduced elements.", " Gravity OLC:    1 Load factor:  1.000",
                         " ***WARNING*** No loads were determined in step    2", " Skip solving current step, continue",
                         " Start analysis of step combination IDA:   3", " Differental forces stored in  IDD:   4",
                         " Gravity OLC:    1 Load factor:  2.000"}))
      << ktr_test::joined(c.lines);
  // Message C and the no-load warning, once per combination; once in the run the type-P stage
  // (no stage routine) and the restart count (the bar held at one face: 108 free degrees of
  // freedom, more than 24 x 3 = 72).
  EXPECT_EQ(run_info().warnings - warnings, 6);
  EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(),
                       " ***WARNING*** STEPCS CS=5 TYPE=P: no stage routine runs for this type (only TYPE=S, C and L are run):"
                       " the stage applies no load and stores no results of its own"),
            1);
  EXPECT_TRUE(listed(c, {"    free degrees of freedom: 108, more than the 72 that the elements' 2*2*2 integration holds"
                         " (24 per twenty-node element: 3, 18 per fifteen-node prism: 0)"}))
      << ktr_test::joined(c.lines);
  // The gravity load: the consistent loads add up to the weight (rho g V), times LF.
  ASSERT_EQ(calls.lloa_sum.size(), 2u);
  EXPECT_NEAR(calls.lloa_sum[0], 2.5 * -10.0 * 3.0, 1e-9);
  EXPECT_NEAR(calls.lloa_sum[1], 2.0 * 2.5 * -10.0 * 3.0, 1e-9);
  // The second combination starts anew: SDIS, the support forces, the supports and the
  // introduction words as at the first.
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.sdis0, 0.0);
    EXPECT_EQ(s.bcnf0, 0.0);
    EXPECT_EQ(s.bnbcd6, 1);
    EXPECT_EQ(s.intro, 1);
    EXPECT_EQ(s.vectors, 0.0);   // the stage vectors are created cleared
  }
  EXPECT_EQ(seen[0].flag_ida, -1);   // stage 1 stores IDA 1
  EXPECT_EQ(seen[0].flag_idd, 0);
  EXPECT_EQ(seen[1].flag_ida, 0);    // and not IDA 3
  // Intervals and the STEPEL stage position.
  EXPECT_EQ(rec_i(STEPCS_SETS()[1], stpcs::INTERVAL), 10);
  EXPECT_EQ(rec_i(STEPCS_SETS()[2], stpcs::INTERVAL), 10);
  EXPECT_EQ(rec_i(STEPEL_TAB()[0], stepel::STAGE), 1);

  // Creep data of every element governed by the STEPEL record: a 0.5 m section with the
  // defaults TFAC 1.4, RH 70, fcm 53 MPa.
  const CelmStpRec& e1 = CELM_STP()[0];
  EXPECT_EQ(e1.wi(1), 1);
  EXPECT_FLOAT_EQ(e1.wf(6), 700.0f);
  const double a = 35.0 / 53.0;
  const double phi = (1.0 + std::pow(a, 0.7) * 0.3 / (0.1 * std::pow(700.0, 0.333))) * std::pow(a, 0.2);
  EXPECT_NEAR(e1.wf(2), phi, 1e-5);
  EXPECT_EQ(e1.wf(3), e1.wf(2));
  EXPECT_FLOAT_EQ(e1.wf(4), 1.0f);
  EXPECT_NEAR(e1.wf(5), 16.8 / std::sqrt(53.0), 1e-6);
  EXPECT_NEAR(e1.wf(7), 1500.0 * std::sqrt(a), 1e-2);   // at its cap
  float coef[5];
  int status = 0;
  CREEP_COF(e1.wf(7), CREEP_LAMBDA, coef, status);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(e1.wf(8 + j), coef[j]);
  EXPECT_EQ(e1.wi(18), 0);
  // Activation, ages and beta_cc of the event.
  EXPECT_EQ(e1.wi(13), 1);
  EXPECT_FLOAT_EQ(e1.wf(14), 28.0f);
  EXPECT_FLOAT_EQ(e1.wf(15), 28.0f);
  EXPECT_FLOAT_EQ(e1.wf(21), CMPEC_BCC(28.0f, 2));
  EXPECT_FLOAT_EQ(rec_f(STEPEL_TAB()[0], stepel::AGE_FACTOR), 1.0f);

  // The seven work files: NELM zero records each.
  const std::pair<int, int> files[] = {{74, 60}, {79, 60}, {75, 720}, {81, 720}, {83, 720}, {84, 720}, {76, 1200}};
  for (const auto& [unit, words] : files) {
    EXPECT_EQ(plat::unit_recl_words(unit), words) << unit;
    EXPECT_EQ(plat::unit_rec_count(unit), 3) << unit;
    std::vector<float> r(static_cast<std::size_t>(words), 1.0f);
    ASSERT_EQ(plat::unit_read_rec(unit, 2, r.data(), 4u * r.size()), 0) << unit;
    EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](float v) { return v == 0.0f; })) << unit;
  }

  // Stage 1's section responses on its STEP file (combination 1 only stores there).
  EXPECT_TRUE(listed(c, {" Iteration failed for section      2"})) << ktr_test::joined(c.lines);
  STAGE_STATE().file_index = 1;
  STAGE_STATE().stage_no = 1;
  GET_STEP_INDX(true);
  GET_STEPLCIND(1, "test");
  auto word = [](int w) { return std::bit_cast<float>(step_state().drec[static_cast<std::size_t>(w - 1)]); };
  GET_STEPDREC(1, "test");
  EXPECT_FLOAT_EQ(word(6), 16.0f);
  EXPECT_FLOAT_EQ(word(12), 22.5f);
  EXPECT_FLOAT_EQ(word(13), 23.25f);
  EXPECT_FLOAT_EQ(word(14), 1.0f);
  EXPECT_FLOAT_EQ(word(19), 6.0f);
  GET_STEPDREC(2, "test");   // failed: kept as the stage wrote it
  EXPECT_FLOAT_EQ(word(12), 32.0f);
  EXPECT_FLOAT_EQ(word(14), 0.0f);

  // Stage 5 (type P) has no stage routine but its ND table; node 9999 does not exist.
  EXPECT_TRUE(listed(c, {"STEPCS TAB=ND : nodal displacements for permanent loads",
                         "   XNOD   INOD  Dx_tot    Dy_tot    Dz_tot   |   Dx_stp    Dy_stp    Dz_stp",
                         "      1      1  1.000000  0.000000  0.000000 |   7.000000  7.000000  7.000000",
                         "      2      2  0.000000  0.000000  0.000000 |   7.000000  7.000000  7.000000"}))
      << ktr_test::joined(c.lines);
  EXPECT_TRUE(std::none_of(c.lines.begin(), c.lines.end(), [](const std::string& l) { return l.starts_with("   9999"); }));
}

TEST_F(LoopTest, StageChecks) {
  struct Case {
    std::vector<std::string> stages;   // replaces the STEPCS and STEPEL lines
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"STEPCS CS=1 TYPE=S", "STEPCS CS=3 TYPE=S", "STEPCS CS=3 TYPE=S"},
       {"***ERROR: STEPCS Construction stages with identical step number given", "          CS =    3 Must be unique"}},
      {{"STEPCS CS=2 TYPE=S", "STEPCS CS=1 TYPE=S"},
       {"***ERROR: STEPCS Construction stages with identical step number given", "          CS =    2 Must be unique"}},
      {{"STEPCS CS=0 TYPE=S"},
       {"***ERROR: STEPCS Construction stages with identical step number given", "          CS =    0 Must be unique"}},
      {{"STEPCS CS=1 TYPE=S DAY=0", "STEPCS CS=2 TYPE=C DAY=28", "STEPCS CS=3 TYPE=C DAY=14"},
       {"***ERROR: STEPCS Construction stage with negative time interval", "          Must be in ascending order.",
        "          CS=   3"}},
      {{"STEPCS CS=1 TYPE=S TMP=80.5"},
       {"***ERROR: STEPCS Construction stage number    1", "          Temperature is specifierd to  80.50",
        "          Please stay inside valid range of 0-80 degrees C"}},
      {{"STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=C", "STEPEL CS=1 ELS=0"},
       {}},
  };
  for (const Case& k : cases) {
    if (k.want.empty()) continue;
    reset_stages();
    model(1);
    std::vector<std::string> lines = {"STEPFI NF=ST"};
    lines.insert(lines.end(), k.stages.begin(), k.stages.end());
    // Two stages of one number stop YQSTP_INI already (they would share a STEP file); the
    // other checks are the loop's. One combination whatever the STEPCO data.
    auto c = run([&] {
      for (const std::string& l : lines) stage_test::statement(l);
      YQSTP_INI();
      COMBMAP().rows = {{1, 1, 0}};
      STEPCOMB_COUNT() = 1;
      YQSTP_MAN();
    });
    EXPECT_EQ(c.status, 1) << k.want[0];
    EXPECT_TRUE(listed(c, k.want)) << ktr_test::joined(c.lines);
    EXPECT_TRUE(calls.log.empty());
  }
  // 80.0 degrees, equal days and a creep stage after a gap give no stop and no warning.
  reset_stages();
  model(1);
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S TMP=80 DAY=5", "STEPCS CS=2 TYPE=S DAY=5", "STEPCS CS=3 TYPE=C DAY=9",
                 "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const int w = run_info().warnings;
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(run_info().warnings - w, 3);   // the two steps without a load and the restart count
}

TEST_F(LoopTest, SectionAndStepelChecks) {
  // E: a solid-20 element of variable stiffness in 3 sections; F: 11 concrete points.
  model(2);
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=C", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  nl_elm(7, 2) = 1;
  nl_elm(2, 2) = 3;
  c = loop();
  EXPECT_TRUE(listed(c, {"***ERROR: number of shell sections through element out of range   3",
                         "          must be 4 for 20 nodes solid elements", "          subr. YQSTP_MAN, element:      2",
                         "   please contact program responsible"}))
      << ktr_test::joined(c.lines);
  nl_elm(2, 2) = 4;
  sections.rec(1).set_wi(35, 11);
  c = loop();
  EXPECT_TRUE(listed(c, {"***ERROR: number of shell sections layers through element out of range:   11",
                         "          must be <= 10", "          subr. YQSTP_MAN, element:      1"}))
      << ktr_test::joined(c.lines);
  sections.rec(1).set_wi(35, 10);
  // G and H: a STEPEL record of an unknown stage and of a creep stage (the reader's checks
  // are passed by changing the record afterwards).
  set_rec_i(STEPEL_TAB()[0], stepel::CS, 7);
  c = loop();
  EXPECT_TRUE(listed(c, {"***ERROR : Construction stage 7 is referenced in a STPEL statement",
                         "    but is not defined as a construction stage in STEPCS !",
                         "    please check the STPEL and STPCS statements"}))
      << ktr_test::joined(c.lines);
  set_rec_i(STEPEL_TAB()[0], stepel::CS, 2);
  c = loop();
  EXPECT_TRUE(listed(c, {"***ERROR : Construction stage 2 is referenced in a STPEL statement",
                         "    but is defined as a creep stage in STEPCS !"}))
      << ktr_test::joined(c.lines);
  EXPECT_TRUE(calls.log.empty());
}

TEST_F(LoopTest, ElementsWithoutCreepDataKeepTheirInitialWords) {
  model(2);
  governing = [](int e) { return e == 2 ? 1 : 0; };
  nl_elm(2, 1) = 0;   // element 1 lies in no section
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPEL CS=1 ELS=0 CRI=NL", "STEPCO CS=1 IDA=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const CelmStpRec& e1 = CELM_STP()[0];
  for (int w : {1, 2, 3, 5, 6, 7, 8, 12, 18}) EXPECT_EQ(e1.w[static_cast<std::size_t>(w - 1)], 0u) << w;
  EXPECT_FLOAT_EQ(e1.wf(4), 1.0f);
  EXPECT_FLOAT_EQ(e1.wf(21), 1.0f);   // no STEPEL data: beta_cc stays
  EXPECT_EQ(CELM_STP()[1].wi(18), 1);
  EXPECT_EQ(CELM_STP()[1].wi(1), 1);
}

TEST_F(LoopTest, PlotRequests) {
  model(1);
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1", "STEPCS CS=2 TYPE=S", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1",
                 "VQFIL FN=a CS=2", "VQFIL FN=b CS=2", "VQFIL FN=c CS=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const int w = run_info().warnings;
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(calls.log.back(), "VQFIL 1");
  EXPECT_TRUE(listed(c, {"***WARNING*** Plotfile for Step    2", "   is requested, but no results are stored on current step.",
                         "   Skipping plot file!"}));
  EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), "***WARNING*** Plotfile for Step    2"), 1);
  EXPECT_EQ(run_info().warnings - w, 4);   // the plot warning, the two load-free stages, the restart count
  // No step combination: no stage runs, the plot requests are still served.
  calls.log.clear();
  STEPCOMB_COUNT() = 0;
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"VQFIL 1"}));
}

}  // namespace

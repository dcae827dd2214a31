// YQSTP_STR: activation by element set, area and all elements, ages and age factors, the
// stage numbering, gravity of the stage's elements, BC-file releases, tendon layers, and the
// step without load.
#include <cmath>

#include "platform/units.h"
#include "program/materials/cmpec.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "stage_fixture.h"

using namespace ktr;

namespace {

class StrTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    gravity = {{1, {0.0, 0.0, -10.0}}, {2, {5.0, 0.0, 0.0}}};
  }
  ktr_test::Captured go(const std::vector<std::string>& lines) {
    auto c = init(lines);
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    return loop();
  }
};

TEST_F(StrTest, ActivationAgesGravityAndNumbering) {
  model(4, 2.0f);
  element_sets({{5, {1}}, {7, {1, 2}}});
  std::vector<int> nsnod;
  on_pot = [&](int) { nsnod.push_back(NSNOD()); };
  auto c = go({"STEPFI NF=ST", "LAREA ID=2 PA=P FS=2-3", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=S DAY=0",
               "STEPEL CS=1 ELS=7 CTY=R", "STEPEL CS=1 LAR=2 CTY=S AGEC=7", "STEPEL CS=2 ELS=0",
               "STEPCO CS=1 IDA=1 TYP=G OLC=1", "STEPCO CS=2 IDA=1 TYP=G CSG=1 OLC=1 LF=0.5"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" Tx.FEM element set to be activated              7", "    Effective age upon first loading: t0=  28",
                         " number of ELSET elements activated              2",
                         " LAREA element set to be activated               2", "    Effective age upon first loading: t0=   7",
                         " number of LAREA elements activated              3", " Gravity OLC:    1 Load factor:  1.000",
                         " Remaining elements activated:        NEL=     1 Out of total N_ELEM=     4",
                         "    Effective age upon first loading: t0=   28",
                         "    - on elements introduced in Construction stage:    1",
                         " Gravity OLC:    1 Load factor:  0.500"}))
      << ktr_test::joined(c.lines);
  // Each element once, with the age and class of the record that activated it.
  const std::vector<CelmStpRec>& e = CELM_STP();
  EXPECT_EQ(e[0].wi(13), 1);
  EXPECT_EQ(e[1].wi(13), 1);
  EXPECT_EQ(e[2].wi(13), 1);
  EXPECT_EQ(e[3].wi(13), 2);
  EXPECT_FLOAT_EQ(e[1].wf(14), 28.0f);
  EXPECT_FLOAT_EQ(e[2].wf(15), 7.0f);
  EXPECT_FLOAT_EQ(e[2].wf(21), CMPEC_BCC(7.0f, 1));
  EXPECT_FLOAT_EQ(e[0].wf(21), CMPEC_BCC(28.0f, 3));
  // Age factors: class R at 28 days, class S at 7 days, class N.
  const float r28 = 9.0f / (2.0f + std::pow(28.0f, 1.2f)) + 1.0f;
  const float s7 = 1.0f / (9.0f / (2.0f + std::pow(7.0f, 1.2f)) + 1.0f);
  EXPECT_FLOAT_EQ(rec_f(STEPEL_TAB()[0], stepel::AGE_FACTOR), r28);
  EXPECT_FLOAT_EQ(rec_f(STEPEL_TAB()[1], stepel::AGE_FACTOR), s7);
  EXPECT_FLOAT_EQ(rec_f(STEPEL_TAB()[2], stepel::AGE_FACTOR), 1.0f);
  // Sections: the set's elements bring their own, the area its places; all at stage 2.
  EXPECT_EQ(sections.rec(1).wi(4), 1);
  EXPECT_EQ(sections.rec(2).wi(4), 1);
  EXPECT_EQ(sections.rec(3).wi(4), 1);
  EXPECT_EQ(sections.rec(4).wi(4), 2);
  // Three elements in a row: 20 + 12 + 12 stage nodes, then the fourth adds 12.
  EXPECT_EQ(nsnod, (std::vector<int>{44, 56}));
  // The weight of the stage-1 elements: 2 x 10 per m3, times LF at stage 2; a load case of
  // another number (2) is not taken.
  ASSERT_EQ(calls.lloa_sum.size(), 2u);
  EXPECT_NEAR(calls.lloa_sum[0], -2.0 * 10.0 * 3.0, 1e-9);
  EXPECT_NEAR(calls.lloa_sum[1], 0.5 * -2.0 * 10.0 * 3.0, 1e-9);
}

TEST_F(StrTest, EventsWithoutLoadOrElements) {
  model(2);
  std::vector<std::string> cnode;
  on_pot = [&](int) { cnode.push_back(plat::unit_path(NLI_CNODE)); };
  hooks.skip = [&](int cs) {
    calls.log.push_back("SKIP " + std::to_string(cs));
    cnode.push_back(plat::unit_path(NLI_CNODE));
    stage_results();
  };
  // Stage 1 activates with gravity; stage 2 activates nothing (no new numbering) and has no
  // load; stage 3 activates element 2 with gravity of another load case only.
  element_sets({{1, {1}}, {2, {2}}});
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=S", "STEPCS CS=3 TYPE=S",
               "STEPEL CS=1 ELS=1", "STEPEL CS=3 ELS=2", "STEPCO CS=1 IDA=1 TYP=G OLC=1", "STEPCO CS=3 IDA=1 TYP=G OLC=9"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"PoT 1", "SKIP 2", "SKIP 3"}));
  ASSERT_EQ(cnode.size(), 3u);
  EXPECT_EQ(cnode[1], cnode[0]);   // stage 2 kept the numbering
  EXPECT_NE(cnode[2], cnode[1]);
  EXPECT_TRUE(listed(c, {" ***WARNING*** No loads were determined in step    2", " Skip solving current step, continue",
                         " Gravity OLC:    9 Load factor:  1.000",
                         " ***WARNING*** No loads were determined in step    3"}))
      << ktr_test::joined(c.lines);
  // Elements activated, but no gravity record for them: the remark.
  reset_stages();
  model(1);
  c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1"});
  EXPECT_TRUE(listed(c, {" ***REMARK*** Elements were activated, but no OLC gravity loads were activated in Construction Stage:    1",
                         " ***WARNING*** No loads were determined in step    1"}))
      << ktr_test::joined(c.lines);
  // An element set to activate with no element sets in the model.
  reset_stages();
  model(1);
  c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPEL CS=1 ELS=4", "STEPCO CS=1 IDA=1"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR in STEPEL statement: Element set to be activated ELS=     4",
                         " But no element records are found (N_ELREC)",
                         " Hint: Element set may have been defined with nodes, but only element sets with elements are considered."}))
      << ktr_test::joined(c.lines);
}

TEST_F(StrTest, ReleasedSupportBecomesALoad) {
  model(2);
  dir.write("bc.txt", "BNBCD\n");
  int released_row = 0;
  on_pot = [&](int cs) {
    if (cs == 1) BCNF()[0] = 5.0;   // the first support's x force after stage 1
  };
  hooks.bnbcd_add = [&](std::string_view name, int& changed) {
    EXPECT_EQ(trim_right(name), "bc.txt");
    EqSystem& q = EQ_SYS();
    // Record 1 (a node of element 1) loses its x support; a new record of a node that is no
    // stage node is released too.
    q.BNBCD[2] = 0;
    q.BNBCD[5] = -1;
    GelmtRec r1, r2;
    nli_read(NLI_GELMT, 1, r1, "test");
    nli_read(NLI_GELMT, 2, r2, "test");
    int far = 0;   // a node of element 2 only
    for (int a = 5; a <= 24 && far == 0; ++a) {
      bool in1 = false;
      for (int b = 5; b <= 24; ++b) in1 = in1 || r1.i(b) == r2.i(a);
      if (!in1) far = r2.i(a);
    }
    ASSERT_EQ(SNOD_STP()[static_cast<std::size_t>(far - 1)], 0);
    q.BNBCD.insert(q.BNBCD.end(), {far, 6, 0, 1, 1, -1, 1, 1});
    BCNF().insert(BCNF().end(), {7.0, 0.0, 0.0});
    released_row = q.records();
    changed = -1;
  };
  element_sets({{1, {1}}});
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=S", "STEPEL CS=1 ELS=1",
               "STEPEL CS=2 BCFILE=bc.txt", "STEPCO CS=1 IDA=1 TYP=G OLC=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"  BC-file data added to Boundary Conditions:  bc.txt"})) << ktr_test::joined(c.lines);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"PoT 1", "PoT 2"}));
  // The support force comes back as an opposite load at the node's x equation.
  const int node = EQ_SYS().bnbcd(1, 1);
  const int h = SNOD_STP()[static_cast<std::size_t>(node - 1)];
  ASSERT_GT(h, 0);
  ASSERT_EQ(calls.lloa.size(), EQ_SYS().LLOA.size());
  EXPECT_EQ(calls.lloa[static_cast<std::size_t>(3 * (h - 1))], -5.0);
  EXPECT_EQ(calls.lloa_sum[1], -5.0);
  EXPECT_EQ(BCNF()[0], 0.0);
  EXPECT_EQ(EQ_SYS().bnbcd(1, 6), 0);
  // The node without equations keeps its force and its mark.
  EXPECT_EQ(EQ_SYS().bnbcd(released_row, 6), -1);
  EXPECT_EQ(BCNF()[static_cast<std::size_t>(3 * (released_row - 1))], 7.0);
}

TEST_F(StrTest, TendonLayersAndPermanentLoads) {
  stage_test::statement("TELOC ID=3 TT=1 PA=P");
  stage_test::statement("TELOC ID=4 TT=1 PA=P");
  model(2);
  // Two tendon layers in design section 1.
  GET_DSEC(1, "test");
  TlaySec& tl = TLAY_SEC();
  tl.count = 2;
  tl.rec.resize(2);
  tl.rec[0].set_i(TlayRec::ID, 3);
  tl.rec[1].set_i(TlayRec::ID, 4);
  tl.rec[0].set_i(TlayRec::ZERO, 0);
  tl.rec[1].set_i(TlayRec::ZERO, 0);
  PUT_DSEC(1, "test");
  auto c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=S", "STEPEL CS=1 ELS=0 TID=3",
               "STEPEL CS=2 TID=0-1", "STEPCO CS=1 IDA=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" Tendon layer set activated: TELOC ID=     3",
                         " ***WARNING*** Tendons were activated but no loads were determined in step    1",
                         "    Please check STEPEL and STEPCO statements!!!", " All tendon layer sets activated",
                         " Tendon layer set activated: TELOC ID=     1",
                         " ***WARNING*** Tendons were activated but no loads were determined in step    2"}))
      << ktr_test::joined(c.lines);
  EXPECT_TRUE(calls.log.empty());   // neither solved nor skipped
  GET_DSEC(1, "test");
  EXPECT_EQ(TLAY_SEC().count, 2);
  EXPECT_EQ(TLAY_SEC().rec[0].word_i(TlayRec::ZERO), 1);
  EXPECT_EQ(TLAY_SEC().rec[1].word_i(TlayRec::ZERO), 2);
  // A BAS combination as permanent load: its line, then the combination factors (LCFAC_SET;
  // combination 3 has no terms here, so the step has no load).
  reset_stages();
  model(1);
  c = go({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPEL CS=1 ELS=0", "STEPCO CS=1 IDA=1 BAS=3 LF=2"});
  EXPECT_TRUE(listed(c, {" BAS-combination for permanent loads activated:      3 Load factor:  2.000",
                         " ***WARNING*** No loads were determined in step    1"}))
      << ktr_test::joined(c.lines);
}

}  // namespace

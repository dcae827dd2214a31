/*
 * Feeds DESEC statements to their reader, runs the DEMOD routines on them and checks the sections
 * that come out. The statements collect in a table shared by the whole program, so each test gives
 * them before the routine that uses them. GET_DSEC_IND turns part, F and H into a section index,
 * and GET_DSEC loads that index into SECTION_CUR, where the values are checked. A status of -1
 * means that the run went through without an error stop.
 */
#include "dec_fixture.h"
#include "program/run/statement_line.h"
#include "program/projectfiles/demod.h"

using namespace ktr;
using dec_test::DecTest;

namespace {

void desec(std::initializer_list<const char*> words) { ktr_test::call_reader(DESEC_DMA, words); }

class DemodTest : public DecTest {
 protected:
  void SetUp() override {
    DecTest::SetUp();
    decfi_settings().mode = 1;
    decfi_settings().name = "MOD";
  }
  void TearDown() override {
    PART_TAB().clear();
    DecTest::TearDown();
  }
  dec_test::FakeOlc olc;
};

}  // namespace

TEST_F(DemodTest, DesecSelectsAndOverridesGeometry) {
  olc.parts = {{"DOME", 1, 20, 1, 6}, {"RING", 1, 2, 1, 1}};
  olc.install();
  desec({"DESEC", "PA=DOME"});
  // Both statements cover DOME: the first selects all 20 x 6 = 120 sections, the second changes
  // the thickness at H 5 of F 1 to 15 and adds no sections.
  desec({"DESEC", "PA=DOME", "FS=1-15", "HS=5", "TH=0.45"});
  auto c = run([] { DEMOD_CR2(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().ndsec, 120);   // every DOME section under its first number
  EXPECT_EQ(dec_counters().nparts, 1);
  int idx = 0;
  GET_DSEC_IND("DOME", 3, 5, idx);
  // H runs fastest within F, so F 3, H 5 is 2 * 6 + 5 = 17.
  EXPECT_EQ(idx, (3 - 1) * 6 + 5);
  GET_DSEC(idx, "test");
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 0.45f);
  GET_DSEC_IND("DOME", 3, 4, idx);
  GET_DSEC(idx, "test");
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 0.33f);   // the OLC-file's value
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), (3 - 1) * 6 + 4);
  // RING is on the OLC-file but no DESEC names it, so it has no index.
  GET_DSEC_IND("RING", 1, 1, idx);
  EXPECT_EQ(idx, -1);
  // Header record 1 holds the number made, not the 210 counted.
  EXPECT_EQ(dec_test::file_words(dir.path() + "/MOD.DEC.new", 0, 6)[5], 120u);

  dec_test::reset_all();
  olc.install();
  decfi_settings().mode = 1;
  decfi_settings().name = "MOD2";
  desec({"DESEC", "FS=1"});
  c = run([] { DEMOD_CR2(); });
  EXPECT_TRUE(listed(c, {"***ERROR : no part name found in a DESEC statement",
                         "           must be defined for run case 2"}));
  // The statement without a part name must go, or it would still be in the table beside ROOF.
  desec_table().clear();
  desec({"DESEC", "PA=ROOF"});
  c = run([] { DEMOD_CR2(); });
  EXPECT_TRUE(listed(c, {"***ERROR : part name found in a DESEC statement : ROOF",
                         "           could not be found in the OLC file(s)"}));
}

TEST_F(DemodTest, DesecAloneMakesTheSections) {
  desec({"DESEC", "PA=TEST", "FS=1-3", "HS=1-5", "TH=0.45", "Z=10"});
  auto c = run([] { DEMOD_CR3(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().ndsec, 15);
  EXPECT_FALSE(dir.exists("MOD.NOD.new"));
  // With five H sections to each F, index 7 is 1 * 5 + 2: F 2, H 2.
  GET_DSEC(7, "test");
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  EXPECT_EQ(SECTION_CUR().h_section(), 2);
  EXPECT_EQ(SECTION_CUR().kind(), 1);
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), 0);
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(SectionCurRecord::kCoords + 2), 10.0f);
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 0.45f);
}

TEST_F(DemodTest, AnalysisSectionsTakeDesecGeometry) {
  olc.parts = {{"S", 1, 2, 1, 2}};
  olc.install();
  auto c = run([] { DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  desec({"DESEC", "PA=S", "HS=2", "TH=0.9", "T11=0.1"});
  // TH=0 counts as not given. Section 2 matches both statements and keeps 0.9 from the first;
  // section 3 matches just this one and keeps the 0.32 it had.
  desec({"DESEC", "PA=S", "TH=0"});
  DEMOD_CH1();
  GET_DSEC(2, "test");   // F 1, H 2
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 0.9f);
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(SectionCurRecord::kGradients), 0.1f);
  GET_DSEC(3, "test");   // F 2, H 1
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 0.32f);
}

TEST_F(DemodTest, DesecListShowsThePartRangesOfUnrangedStatements) {
  olc.parts = {{"DOME", 2, 20, 1, 6}};
  olc.install();
  desec({"DESEC", "PA=DOME"});
  desec({"DESEC", "PA=DOME", "FS=1-15", "HS=5"});
  desec({"DESEC", "PA=GONE"});
  auto c = run([] { DESEC_PRI(); });
  EXPECT_TRUE(listed(c, {"", " DESEC statement(s) defined:", " PART          FS-range      HS-range",
                         " DOME          2     20      1      6", " DOME          1     15      5      5",
                         " GONE          0      0      0      0"}))
      << ktr_test::joined(c.lines);
}

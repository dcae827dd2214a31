// YQSTP_INI: the step combinations, the stage summary, STEPLC and COMBMAP, one STEP file per
// stage, and the stops.
#include "stage_fixture.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;
using stage_test::statement;

namespace {

// Runs YQSTP_INI on small sets of stage statements and checks both what it prints and what it
// leaves behind. One test takes accepted input through to the filled step tables, the combination
// map and the STEP files. The other feeds in a table of contradictory inputs, each of which must
// end with status 1 and its own message. Both go through init, which returns the captured status
// and lines, and then read the shared stage tables or the step state directly.
class IniTest : public stage_test::StageTest {
 protected:
  static const SteplcRec& lc(int k) { return STEPLC()[static_cast<std::size_t>(k - 1)]; }
  bool absent(const ktr_test::Captured& c, const std::string& line) {
    return std::find(c.lines.begin(), c.lines.end(), line) == c.lines.end();
  }
};

TEST_F(IniTest, SummaryCombinationsAndStepFiles) {
  model(2);
  // IDA=5 comes before IDA=1 and returns in the last STEPCO, so numbering by first appearance
  // gives a different result from numbering by value or by statement.
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S DAY=0 TXT=base STORE=1-5-2,7",
                 "STEPCS CS=2 TYPE=L DAY=0 TXT=traffic STORE=1", "STEPCS CS=3 TYPE=C DAY=28 TXT=creep",
                 "STEPCS CS=4 TYPE=L DAY=28", "STEPCS CS=5 TYPE=P DAY=28 TXT=tendons",
                 "STEPCO CS=1 IDA=5 IDD=7 TYP=G TXT=second", "STEPCO CS=1 IDA=1 IDD=3 OLC=1 LS=SLS TXT=first",
                 "STEPCO CS=2 IDA=1 IDD=3 OLC=2", "STEPCO CS=4 IDA=5 IDD=7 OLC=3 LF=-2"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string sep = "    -------------------------";
  EXPECT_TRUE(listed(c, {" Construction stage data:", sep, "    | Construction stage no.:   1", "    |                   Name: base",
                         "    |                   Type S: Structural change", sep, "    | Construction stage no.:   2",
                         "    |                   Name: traffic", "    |                   Type L: Live load (load and unload)",
                         sep, "    | Construction stage no.:   3", "    |                   Name: creep",
                         "    |                   Type C: Creep and Shr. from t=0 to t=28 days.", sep,
                         "    | Construction stage no.:   4", "    |                   Name:",
                         "    |                   Type L: Live load (load and unload)", sep,
                         "    | Construction stage no.:   5", "    |                   Name: tendons", sep, "",
                         " Determined    2 step combinations.",
                         " For each of these, construction stages will be run from scratch:", sep,
                         "    |  Load combination no.: IDA=   5", "    |                  Name: second",
                         "    |           Limit state:      (for monitoring during YQSTEP)",
                         "    |   LC for diff. forces: IDD=   7", sep, "    |  Load combination no.: IDA=   1",
                         "    |                  Name: first", "    |           Limit state: SLS  (for monitoring during YQSTEP)",
                         "    |   LC for diff. forces: IDD=   3", sep, "", " Open and initialize STEP files:"}))
      << ktr_test::joined(c.lines);
  // A stage of another type has no type line: its name is followed by the separator.
  const auto it = std::find(c.lines.begin(), c.lines.end(), "    |                   Name: tendons");
  // ASSERT, not EXPECT, because the next check dereferences the iterator.
  ASSERT_NE(it, c.lines.end());
  // Compares the line directly after the name, so a type line printed in between would fail here.
  EXPECT_EQ(*(it + 1), sep);

  // Combination numbers in the order of first appearance of the IDA (5 before 1).
  EXPECT_EQ(STEPCOMB_COUNT(), 2);
  // Statements 1 and 4 both name IDA=5 and share combination 1; statements 2 and 3 name IDA=1 and
  // share combination 2.
  EXPECT_EQ(rec_i(STEPCO_SETS()[0], stpco::COMB), 1);
  EXPECT_EQ(rec_i(STEPCO_SETS()[1], stpco::COMB), 2);
  EXPECT_EQ(rec_i(STEPCO_SETS()[2], stpco::COMB), 2);
  EXPECT_EQ(rec_i(STEPCO_SETS()[3], stpco::COMB), 1);
  // Each row holds the combination number, its IDA and its IDD.
  EXPECT_EQ(COMBMAP().rows, (std::vector<std::array<int32_t, 3>>{{1, 5, 7}, {2, 1, 3}}));
  // STEPLC: the gravity load's CSG 0 becomes its stage, stage indexes, live-load stages.
  EXPECT_EQ(rec_i(lc(1), steplc::CSG), 1);
  EXPECT_EQ(rec_i(lc(1), steplc::GRAVITY), 1);
  // The stages are numbered 1 to 5 without gaps, so the stage index and the CS= number coincide
  // here.
  EXPECT_EQ(rec_i(lc(4), steplc::STAGE), 4);
  EXPECT_EQ(rec_i(STEPCO_SETS()[3], stpco::STAGE), 4);
  EXPECT_EQ(rec_i(lc(4), steplc::COMB), 1);
  // A negative factor keeps its sign, and a statement without LF= gets 1.0.
  EXPECT_FLOAT_EQ(rec_f(lc(4), steplc::LF), -2.0f);
  EXPECT_FLOAT_EQ(rec_f(lc(2), steplc::LF), 1.0f);
  EXPECT_EQ(rec_i(lc(2), steplc::OLC), 1);
  // LIVE is a running count of the TYPE=L stages, not a stage number: loads in stage 1 get 0,
  // those in stage 2 get 1, and those in stage 4 get 2, as creep stage 3 does not count.
  EXPECT_EQ(rec_i(lc(1), steplc::LIVE), 0);
  EXPECT_EQ(rec_i(lc(2), steplc::LIVE), 0);
  EXPECT_EQ(rec_i(lc(3), steplc::LIVE), 1);
  EXPECT_EQ(rec_i(lc(4), steplc::LIVE), 2);
  // STORE=1-5-2,7 covers 1, 3, 5 and 7.
  EXPECT_EQ(N_STEPCOMBS(), (std::vector<int32_t>{4, 1, 0, 0, 0}));
  // Stages 3 to 5 have no STORE= and hold no step records, yet each still gets its own unit and
  // file.
  EXPECT_EQ(STEP_UNIT(), (std::vector<int32_t>{100, 101, 102, 103, 104}));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(dir.exists("ST_" + std::to_string(k) + ".STEP.new")) << k;
  // The first STEP file holds the four step records of its STORE identities.
  step_state().unit = 100;
  // Each GET_STEPLC replaces step_state().cur, so the checks must follow their own read. The IDA
  // identities 1 and 5 come first, then IDD 3 with kind 2; this is neither the combination order,
  // which starts with 5, nor the STORE order 1, 3, 5, 7.
  GET_STEPLC(1, "test");
  EXPECT_EQ(step_state().cur.word_i(StepRec::kIdent), 1);
  EXPECT_EQ(step_state().cur.word_i(StepRec::kKind), 1);
  GET_STEPLC(2, "test");
  EXPECT_EQ(step_state().cur.word_i(StepRec::kIdent), 5);
  GET_STEPLC(3, "test");
  EXPECT_EQ(step_state().cur.word_i(StepRec::kIdent), 3);
  EXPECT_EQ(step_state().cur.word_i(StepRec::kKind), 2);
}

TEST_F(IniTest, Stops) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
    bool summary;   // the stage summary is printed before the stop
  };
  // The first three inputs stop before the summary, the other four after it. In the IDD case the
  // same IDA=1 is paired with 4 and then 6, and the message names the later value, 6.
  const std::vector<Case> cases = {
      {{"STEPFI NF=ST"},
       {"***ERROR found in STPCS data", "   no activation of elements are given", "   use ELS= or LAR= to activate elements"},
       false},
      {{"STEPFI OF=ST", "STEPCS CS=1 TYPE=S"},
       {"***ERROR mismatch between STEPCS and STEPFI statements:",
        "   STEPFI OF= is specified, however performing construction stages", "   I must be allowed to write to STEP files.",
        "   Use STEPFI NF= in combination with STEPCS."},
       false},
      {{"STEPFI NF=ST", "STEPCS CS=2 TYPE=C DAY=0", "STEPCS CS=3 TYPE=S"},
       {"***ERROR : STPCS STP=   2", "    Structural step must be given before any creep step", "    Checl STEPCS statements"},
       false},
      {{"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCO CS=1 IDA=1 IDD=4", "STEPCO CS=1 IDA=1 IDD=6"},
       {"    -------------------------", "", "***ERROR : STEPCO IDD=     6",
        "    IDA= and IDD= must correspond throughout construction sequence"},
       true},
      {{"STEPFI NF=ST", "STEPCS CS=3 TYPE=S", "STEPCO CS=3 IDA=1 TYP=G CSG=5"},
       {"***ERROR : Construction stage 3", "    Some STEPLC CSG (Gravity load step) is introduced before elements.",
        "    please check the STEPLC CS= and CSG = statements"},
       true},
      {{"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCO CS=4 IDA=1"},
       {"***ERROR : Construction stage 4 is referenced in a STPLC statement",
        "    but is not defined as a construction stage in STPCS !", "    please check the STPLC and STPCS statements"},
       true},
      {{"STEPFI NF=ST", "STEPCS CS=1 TYPE=S", "STEPCS CS=2 TYPE=C", "STEPCO CS=2 IDA=1"},
       {"***ERROR : Construction stage 2 is referenced in a STPLC statement",
        "    but is defined as a creep stage in STPCS !", "    please check the STPLC and STPCS statements"},
       true},
  };
  dir.write("ST_1.STEP", "old");
  for (const Case& k : cases) {
    // The cases share one test body, so the fixture is not set up anew between them; what a
    // stopped run left in the stage tables and step state has to be cleared before the next init.
    reset_stages();
    step_state_reset();
    auto c = init(k.lines);
    EXPECT_EQ(c.status, 1) << k.want[0];
    EXPECT_TRUE(listed(c, k.want)) << ktr_test::joined(c.lines);
    // Checks both directions: the heading must be there when summary is true and must be missing
    // when it is false.
    EXPECT_EQ(absent(c, " Construction stage data:"), !k.summary) << k.want[0];
    // Even the stops that come after the summary happen before the STEP files are opened.
    EXPECT_TRUE(absent(c, " Open and initialize STEP files:")) << k.want[0];
  }
}

}  // namespace

/*
 * Drives the STEP-file routines from creation through update, writing and reopening, and checks
 * the messages printed when one of them stops. A test typically describes a small shell grid in
 * the fake OLC source, fills the stage data and lets STEP_DEMOD_CR1 open the file on unit 100. The
 * PUT routines write from shared buffers such as SECTION_CUR, STEPDRES and STRE_LAY, and the GET
 * routines bring records back into shared state. Records can be written or read once the file is
 * created, and unit 100 is closed before the file is opened again.
 */
#include "dec_fixture.h"
#include "program/run/statement_line.h"
#include "program/projectfiles/demod.h"
#include "program/common/step_layout.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_data.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;
using dec_test::DecTest;

namespace {

void read_stepfi(std::initializer_list<const char*> words) { ktr_test::call_reader(STEPFI_DMA, words); }

// The step state, stage data and node table are global, so they are emptied before each test, and
// the step state and its tables again afterwards. The base class sets up first and tears down
// last.
class StepTest : public DecTest {
 protected:
  void SetUp() override {
    DecTest::SetUp();
    step_state_reset();
    STEPCS_SETS().clear();
    STEPCO_SETS().clear();
    COMBMAP() = {};
    STAGE_STATE() = {};
    YQ_NODE_TAB() = {};
    YQ_NELEM() = 0;
  }
  void TearDown() override {
    step_state_reset();
    STEPCS_SETS().clear();
    STEPCO_SETS().clear();
    PART_TAB().clear();
    DecTest::TearDown();
  }
  // Stage 3 with STORE=101 and STORE=201; STEPCO IDA=101 IDD=201.
  void stage_data() { dec_test::stage_three_data(); }
  // Supplies the grid: parts, nodes, holes and the stage of a section. It is consulted while the
  // routines run, so a stage_of set after install() still takes effect.
  dec_test::FakeOlc olc;
};

}  // namespace

TEST_F(StepTest, CreateUpdateAndReopen) {
  olc.parts = {{"DECK", 1, 2, 1, 1}};
  olc.nodes = 2;
  olc.install();
  stage_data();
  YQ_NELEM() = 2;
  read_stepfi({"STEPFI", "NF=SOLID", "NAME=Deck", "VERS=2"});
  auto c = run([] { STEP_DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string file = dir.path() + "/SOLID_3.STEP";
  EXPECT_TRUE(listed(c, {" New STEP-file opened       : " + file,
                         " Stored  number of design cases    :       2",
                         " Initial number of design parts    :       1",
                         " Initial number of design sections :       2",
                         " Requisite disk space (MB) :       0.", " File unit identity        :     100"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("SOLID_3.STEP"));   // in place only at the normal end
  auto head = dec_test::file_words(file + ".new", 0, 13);
  EXPECT_EQ(head[0], 2u);
  // Record length in words: 720 * 4 = 2880 bytes. Record r starts at byte (r - 1) * 2880, so the
  // documentation text read at 2880 is record 2.
  EXPECT_EQ(head[1], 720u);
  EXPECT_EQ(head[8], 2u);
  EXPECT_EQ(head[10], 6u);
  EXPECT_EQ(head[12], 3u);
  {
    std::string doc = dir.read("SOLID_3.STEP.new").substr(2880, 164);
    EXPECT_EQ(doc.substr(0, 23), "new permanent STEP-file");
    EXPECT_EQ(doc.substr(48, 4), "Deck");
    EXPECT_EQ(doc.substr(96, 1), "2");
  }
  // Eight records precede the step records, so step 2 is record 10. The 53 words read are the 212
  // bytes copied into r2 below.
  auto step2 = dec_test::file_words(file + ".new", 9 * 2880LL, 53);
  EXPECT_EQ(step2[0], 3u);
  EXPECT_EQ(step2[41], 2u);   // differential
  EXPECT_EQ(step2[42], 201u);
  StepRec r2;
  std::memcpy(r2.w.data(), step2.data(), 212);
  EXPECT_EQ(trim_right(r2.name()), "Step3_DLC201_casting");

  // Update for combination 1: first result record 13, node displacements 19 and 21,
  // stresses 23 and 25 (S 2, N 2, M 2, K 2).
  COMBMAP().rows = {{1, 101, 201}};
  COMBMAP().current = 1;
  STAGE_STATE().nsec = 2;
  STAGE_STATE().nnode = 2;
  c = run([] { STEPFI_UPDATE_INFO(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  StepState& s = step_state();
  ASSERT_EQ(s.depr.size(), 2u);
  // Results follow 8 leading records, S = 2 step records and N = 2 section records: 8 + 2 + 2 + 1
  // = 13. Each step takes N records, so step 2 begins at 15 and the block ends at 16. The M = 2
  // node records are 17 and 18, displacements take 2 * 2 records from 19, and stresses 2 * 2 from
  // 23.
  EXPECT_EQ(s.depr[0].word_i(StepRec::kFirstSec), 13);
  EXPECT_EQ(s.depr[1].word_i(StepRec::kFirstSec), 15);
  EXPECT_EQ(s.depr[0].word_i(StepRec::kFirstNode), 19);
  EXPECT_EQ(s.depr[1].word_i(StepRec::kFirstNode), 21);
  EXPECT_EQ(s.depr[1].word_i(StepRec::kFirstStress), 25);
  EXPECT_EQ(s.next_free, 13);
  SECTION_CUR() = SectionCurRecord::initial();
  SECTION_CUR().set_i(SectionCurRecord::kFSection, 2);
  PUT_STEPSEC(2, "test");
  // Row i of STEPDRES belongs to step i + 1. One PUT_STEPDSEC call writes section 2 for both
  // steps, to records 13 + 1 = 14 and 15 + 1 = 16.
  STEPDRES()[0][0] = 11;
  STEPDRES()[1][0] = 22;
  PUT_STEPDSEC(2, "test");
  NodeDispRow row{};
  row[0] = 201;
  row[1] = 7;
  PUT_STEPNDIS(s.depr[1].word_i(StepRec::kFirstNode), 2, row);
  // Word 720 is the last of the record, so finding it again shows that the full length is stored.
  // Element 2 of step 2 goes to record 25 + 1 = 26, the end of the file.
  STRE_LAY()[719] = 5.5f;
  PUT_STEPSTRE(s.depr[1].word_i(StepRec::kFirstStress), 2);
  // The unit is closed before DECFI_COMMIT puts the file in place under its name without .new,
  // which is the name the restart opens.
  plat::unit_close(100);
  DECFI_COMMIT();

  // Reopen as an old file for a restart.
  step_state_reset();
  read_stepfi({"STEPFI", "OF=SOLID"});
  c = run([&] {
    // The order matters: the names give of_name, the opening needs it, and the step records can be
    // loaded once the file is open.
    STEPFI_NAMES();
    STEPOFI_OPEN(step_state().of_name.raw());
    STEPOFI_GET_STEPDEPR_ARR();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"    Open " + file, "      Number of step combinations    :      2"}));
  // Makes step 201 the current one in s.cur, from which GET_STEPDREC takes the first result
  // record. Section 2 is then record 15 + 2 - 1 = 16, holding 22; an 11 would be step 1's value.
  GET_STEPLCIND(201, "test");
  EXPECT_EQ(s.cur.word_i(StepRec::kKind), 2);
  GET_STEPDREC(2, "test");
  EXPECT_EQ(s.drec[0], 22u);
  GET_STEPDSEC(2, "test");
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  GET_STEPNDIS(s.cur.word_i(StepRec::kFirstNode), 2);
  EXPECT_EQ(s.ndis[1], 7u);
  STRE_LAY().fill(0.0f);
  YQ_NELEM() = 2;
  GET_STEPSTRE(s.cur.word_i(StepRec::kFirstStress), 2);
  EXPECT_FLOAT_EQ(STRE_LAY()[719], 5.5f);
  // A stress record past the end of the file is not on it: never read as zero stresses.
  {
    // The stresses of step 2 end at 26, so past is 25 + 2 = 27. Counted from first record 26,
    // element 2 is record 26 + 2 - 1 = 27.
    const long long past = s.cur.word_i(StepRec::kFirstStress) + 2;
    c = run([&] { GET_STEPSTRE(past - 1, 2); });
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(listed(c, {" ***ERROR : STEP-file without the stresses asked for : " + file,
                           "    stress record of element        2 : record " + (plat::Line() << plat::I(10, past)).str() +
                               ", past the end of the file"}))
        << ktr_test::joined(c.lines);
  }
  // A step whose displacements were never written reads as zeros, without a message.
  GET_STEPNDIS(s.depr[0].word_i(StepRec::kFirstNode) + 100, 1);
  // The buffer held 7 from the read above; a 0 shows that the old row was not left in it.
  EXPECT_EQ(s.ndis[1], 0u);

  c = run([] { GET_STEPDSEC(3, "RESTART"); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_STEPDSEC",
                         "    shell section index out of range :      3",
                         "    legal range is : 1 -     2", "    called from location : RESTART"}));
  c = run([] { GET_STEPLCIND(999, "RESTART"); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_STEPLCIND  LC=    999",
                         "    Load case is not present in STEP file"}));
  c = run([] { PUT_STEPNDIS(19, 3, NodeDispRow{}); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. PUT_STEPNDIS  NOD=        3",
                         "    node No. outside range                     2"}));
  c = run([] { STEPFI_GOTO_CURRENT_FILE("ABC"); });
  EXPECT_TRUE(listed(c, {"***ERROR in subr.STEPFI_GOTO_CURRENT_FILE",
                         "Called with invalid mode [XNO of INO]", "ABC"}));
}

TEST_F(StepTest, StatementAndStepMatching) {
  auto c = run([] { read_stepfi({"STEPFI", "FOO=1"}); });
  EXPECT_TRUE(listed(c, {" ***ERROR in STEPFI data statement syntax for item :", "FOO=1"}));
  c = run([] { read_stepfi({"STEPFI", "OF=NOWHERE"}); });
  EXPECT_TRUE(listed(c, {" ***ERROR met in STEPFI data statement:",
                         "    old STEP file not found : " + dir.path() + "/NOWHERE"}));
  step_state_reset();
  // Order within the statement counts: NAME= ahead of NF= leaves the documentation text blank,
  // whereas NF= first, as in the creation test, stores the name.
  read_stepfi({"STEPFI", "NAME=Deck", "NF=W"});
  EXPECT_EQ(step_state().doc.raw().substr(48, 4), "    ");
  // INITIAL also drops the item behind it, so NF=X leaves no name. It clears NF=W as well, which
  // is why NF=B below is accepted as a first name and NF=C stops.
  read_stepfi({"STEPFI", "INITIAL", "NF=X"});
  EXPECT_EQ(step_state().new_flag, -1);
  EXPECT_TRUE(step_state().nf_path.is_blank());
  read_stepfi({"STEPFI", "NF=B"});
  c = run([] { read_stepfi({"STEPFI", "NF=C"}); });
  EXPECT_TRUE(listed(c, {" ***ERROR : more than 2 STEPFI NF= or OF= statements are found"}));

  // STORE=5-9-2 gives 5, 7, 9; an identity in IDA= of one record and IDD= of another is
  // stored once, as an accumulated step.
  stage_data();
  StepcsRec& cs = STEPCS_SETS()[0];
  cs.set_word(5, 5);
  cs.set_word(6, 9);
  cs.set_word(7, 2);
  cs.set_word(35, 1);
  STEPCO_SETS().clear();
  // Gives the pairs IDA=5 IDD=7, IDA=7 and IDA=9. Identity 7 stands on both sides but takes one
  // row, and kind 1 (accumulated) wins over 2 (differential).
  for (int id : {5, 7, 9}) {
    StepcoRec co = StepcoRec::defaults();
    co.set_word(3, id);
    co.set_word(4, id == 5 ? 7 : 0);
    STEPCO_SETS().push_back(co);
  }
  step_state().S = 3;
  c = run([] { STPFI_PRO(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(step_state().depr.size(), 3u);
  EXPECT_EQ(step_state().depr[1].word_i(StepRec::kIdent), 7);
  EXPECT_EQ(step_state().depr[1].word_i(StepRec::kKind), 1);
  // S is the number of steps expected, and three identities match. S = 2 is too few and S = 4 too
  // many, and each mismatch has its own message.
  step_state().S = 2;
  c = run([] { STPFI_PRO(); });
  EXPECT_TRUE(listed(c, {" ***ERROR in STPFI_PRO :",
                         "    Some requested STORE= does not exist in STEPCO IDA= or IDD="}));
  step_state().S = 4;
  c = run([] { STPFI_PRO(); });
  EXPECT_TRUE(listed(c, {"    Some STEPCO IDA= or IDD= not found when initialize STEP files"}));
}

TEST_F(StepTest, ScratchFileAndMapsWithHighSectionNumbers) {
  // Part F 5..8, H 3..4: the map by F- and H-section number must reach 8 and 4.
  olc.parts = {{"W", 5, 8, 3, 4}};
  olc.install();
  stage_data();
  STAGE_STATE().steps = 0;
  STEPCS_SETS().clear();
  auto c = run([] { STEP_DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" Scratch STEP-file opened   :"}));
  EXPECT_EQ(step_state().new_flag, 0);
  // With no step records, the eight leading records are followed at once by the next free one, 9.
  EXPECT_EQ(step_state().next_free, 9);
  for (int n = 1; n <= 8; ++n) {
    SECTION_CUR() = SectionCurRecord::initial();
    // H runs fastest within F: n = 1 is F 5 H 3, n = 4 is F 6 H 4 and n = 8 is F 8 H 4.
    SECTION_CUR().set_i(SectionCurRecord::kFSection, 5 + (n - 1) / 2);
    SECTION_CUR().set_i(SectionCurRecord::kHSection, 3 + (n - 1) % 2);
    PUT_STEPSEC(n, "test");
  }
  c = run([] { GET_STEP_FSHSMAP(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(step_state().secmap.at(1, 8, 4), 8);
  EXPECT_EQ(step_state().secmap.at(1, 5, 3), 1);
  // The restart index numbers the active sections in part, F, H order.
  olc.stage_of = [](int f, int) { return f <= 6 ? 1 : 9; };
  c = run([] { GET_STEP_INDX(true); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int idx = 0;
  GET_STEPDSEC_IND("W", 6, 4, idx);
  EXPECT_EQ(idx, 4);
  // The answer is -1 both for a grid section that is not active and for an F-number outside the
  // part.
  GET_STEPDSEC_IND("W", 7, 3, idx);
  EXPECT_EQ(idx, -1);
  GET_STEPDSEC_IND("W", 4, 3, idx);
  EXPECT_EQ(idx, -1);
}

// Shell sections count the full 2 * 2 grid: F 1 H 1 is 1, the hole F 1 H 2 is 2, F 2 H 1 is 3 and
// F 2 H 2 is 4. The design index skips the hole, so shell section 4 is design section 3.
TEST_F(StepTest, StepModelReadsThroughTheDesignIndex) {
  // A grid with a hole: the DEC-file numbers 1..3 do not follow the shell-section numbers.
  olc.parts = {{"A", 1, 2, 1, 2}};
  olc.holes = {{1, 2}};
  olc.stage_of = [](int f, int) { return f == 1 ? 1 : 3; };
  olc.install();
  decfi_settings().mode = 1;
  decfi_settings().name = "STG";
  auto c = run([] { DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(dec_counters().ndsec, 3);
  EXPECT_EQ(dec_test::file_words(dir.path() + "/STG.DEC.new", 0, 6)[5], 3u);
  // Give design section 3 (F 2, H 2, shell section 4) a mark the step model must carry.
  GET_DSEC(3, "test");
  SECTION_CUR().set_i(SectionCurRecord::kConcreteSet, 42);
  PUT_DSEC(3, "test");
  stage_data();
  STAGE_STATE().steps = 0;
  STEPCS_SETS().clear();
  STAGE_STATE().stage_no = 1;
  c = run([] { STEP_DEMOD_CR1(); STEP_DEMOD_UPDATE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(step_state().N, 1);   // only F-section 1 exists in stage 1
  STAGE_STATE().stage_no = 3;
  step_state().N = 4;
  c = run([] { STEP_DEMOD_UPDATE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(step_state().N, 3);
  GET_STEPDSEC(3, "test");
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  EXPECT_EQ(SECTION_CUR().h_section(), 2);
  EXPECT_EQ(SECTION_CUR().concrete_set(), 42);
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), 4);
  // A second pass of the stage loop refreshes record 1 only: the sections stay as written.
  STAGE_STATE().pass = 2;
  // Stage 1 has one active section, so rebuilding the sections here would bring N back to 1.
  STAGE_STATE().stage_no = 1;
  c = run([] { STEP_DEMOD_UPDATE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(step_state().N, 3);
  GET_STEPDSEC(3, "test");
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  EXPECT_EQ(SECTION_CUR().concrete_set(), 42);
}

TEST_F(StepTest, OpenFailuresNameTheFile) {
  stage_data();
  STAGE_STATE().steps = 0;
  STEPCS_SETS().clear();
  read_stepfi({"STEPFI", "NF=nofolder/SOLID"});
  auto c = run([] { STEPFI_CRE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found when trying to open a new STEP-file",
                         "    please contact program responsible"}))
      << ktr_test::joined(c.lines);
  c = run([] { STEPOFI_OPEN("GONE_3.STEP"); });
  EXPECT_TRUE(listed(c, {" ***ERROR : STEP file not found :", "GONE_3.STEP",
                         "    check the STEPFI and/or STEPCS statement(s)"}));
  // A file whose record 1 holds another record length is refused before it is used.
  dir.write("BAD_3.STEP", std::string(52, '\0'));
  // The 52 bytes are 13 zero words, so the record length reads 0 where 720 is expected.
  c = run([] { STEPOFI_OPEN("BAD_3.STEP"); });
  EXPECT_TRUE(listed(c, {" ***ERROR : damaged STEP-file : BAD_3.STEP"})) << ktr_test::joined(c.lines);
}

TEST_F(StepTest, DiskSpaceEstimate) {
  // S = 10, N = 200, M = 1000: x = 13218, 0.00452 x = 59.745 printed as "60." in F8.0.
  olc.parts = {{"P", 1, 200, 1, 1}};
  olc.nodes = 1000;
  olc.install();
  stage_data();
  // x counts records: 8 + S + N + S * N + M + S * M = 8 + 10 + 200 + 2000 + 1000 + 10000 = 13218.
  // SetUp leaves the element count at 0, so no stress records are added.
  STAGE_STATE().steps = 10;
  STEPCS_SETS().clear();
  decas_table().ini();
  auto c = run([] { STEP_DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" Requisite disk space (MB) :      60."})) << ktr_test::joined(c.lines);
}

TEST_F(StepTest, UpdateReportsReadFailuresAndDamagedFilesAreRefused) {
  olc.parts = {{"DECK", 1, 2, 1, 1}};
  olc.nodes = 2;
  olc.install();
  stage_data();
  YQ_NELEM() = 2;
  read_stepfi({"STEPFI", "NF=CUT"});
  auto c = run([] { STEP_DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  plat::unit_close(100);
  const std::string name = dir.path() + "/CUT_3.STEP.new";
  const std::string good = dir.read("CUT_3.STEP.new");
  // Puts a variant of the file on unit 100 for the next call. A failed ASSERT_EQ in here leaves
  // the lambda, not the test.
  auto reopen = [&](const std::string& bytes) {
    plat::unit_close(100);
    dir.write("CUT_3.STEP.new", bytes);
    ASSERT_EQ(OPEN_DA(100, name, "UNFORMATTED", "OLD", STEP_RECL), 0);
  };
  COMBMAP().rows = {{1, 101, 201}};
  COMBMAP().current = 1;
  STAGE_STATE().nsec = 2;
  STAGE_STATE().nnode = 2;

  // The step record of step 2 (record 10) is gone: the update stops instead of going on with
  // what its buffer holds.
  reopen(good.substr(0, 9 * 2880));
  c = run([] { STEPFI_UPDATE_INFO(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found during an attempt to READ a file record",
                         "    file record No.                =     10",
                         "    location text:      subr. STEPFI_CRE"}))
      << ktr_test::joined(c.lines);

  // Record 1 counts two nodes whose records were never written.
  reopen(good);
  // The first node record is 8 + 2 steps + 2 sections + 2 * 2 results + 1 = 17.
  c = run([] { STEPFI_GOTO_CURRENT_FILE("XNO"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found during an attempt to READ a file record",
                         "    file record No.                =     17",
                         "    location text:      subr. STEPFI_GOTO_CURRENT_FILE"}))
      << ktr_test::joined(c.lines);

  // Record 1 with a negative count.
  {
    std::string bad = good;
    const int32_t neg = -1;
    std::memcpy(bad.data() + 3 * 4, &neg, 4);
    reopen(bad);
  }
  c = run([] { STEPFI_UPDATE_INFO(); });
  EXPECT_TRUE(listed(c, {" ***ERROR : damaged STEP-file : " + name,
                         "    record 1 holds a negative count"}))
      << ktr_test::joined(c.lines);

  // A restart file whose record 1 counts more steps than the file holds.
  {
    std::string bad = good;
    const int32_t many = 50;
    // Fifty step records would end at record 8 + 50 = 58, far behind the end of this file.
    std::memcpy(bad.data(), &many, 4);
    reopen(bad);
  }
  c = run([] { STEPOFI_GET_STEPDEPR_ARR(); });
  EXPECT_TRUE(listed(c, {" ***ERROR : damaged STEP-file : " + name,
                         "    record 1 holds more steps than the file :         50"}))
      << ktr_test::joined(c.lines);
  plat::unit_close(100);
}

TEST_F(StepTest, RecordRoutinesCheckTheirRanges) {
  olc.parts = {{"DECK", 1, 2, 1, 1}};
  olc.nodes = 2;
  olc.install();
  stage_data();
  YQ_NELEM() = 2;
  YQ_NODE_TAB() = {};
  // The table is indexed by external number - 1: external 1 has no node and external 2 is internal
  // 1. Record 1 still gets the two nodes that olc reports.
  YQ_NODE_TAB().int_of_ext = {0, 1};   // one node only, external 2
  YQ_NODE_TAB().coords = {{1.0, 2.0, 3.0}};
  auto c = run([] { STEP_DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  StepState& s = step_state();
  // Only the accumulated step of row 1 is written when row 2 has no identity.
  s.depr = {StepRec::empty(), StepRec::empty()};
  s.depr[0].set_i(StepRec::kIdent, 101);
  s.depr[0].set_i(StepRec::kFirstSec, 13);
  s.depr[1].set_i(StepRec::kFirstSec, 15);
  STEPDRES()[0][0] = 31;
  STEPDRES()[1][0] = 32;
  PUT_STEPDSEC(1, "test");
  // Flushed so that the count includes the record just written. Row 1 goes to record 13; had row 2
  // been written as well, the file would reach 15.
  plat::unit_flush(100);
  EXPECT_EQ(plat::unit_rec_count(100), 13);
  s.cur = s.depr[0];
  s.drec[0] = 0;
  GET_STEPDREC(1, "test");
  EXPECT_EQ(s.drec[0], 31u);
  s.drec[0] = 77;
  // An index of -1 is what GET_STEPDSEC_IND gives for an inactive section; it is passed over
  // without a stop and the buffer keeps its value.
  GET_STEPDREC(-1, "test");
  EXPECT_EQ(s.drec[0], 77u);
  struct Case {
    std::function<void()> call;
    std::vector<std::string> lines;
  } cases[] = {
      // A record past the end of the file does not read; each stop names its own routine.
      {[] { GET_STEPDREC(500, "STAGE"); },
       {label_int(" ***ERROR found in subr. GET_STEPDREC  REC= ", 6, 499 + s.cur.word_i(StepRec::kFirstSec)),
        "    called from location : STAGE"}},
      {[] { PUT_STEPSEC(3, "STAGE"); },
       {" ***ERROR found in subr. PUT_STEPSEC", "    shell section index out of range :      3",
        "    legal range is : 1 -     2", "    called from location : STAGE"}},
      {[] { PUT_STEPDSEC(0, "STAGE"); },
       {" ***ERROR found in subr. PUT_STEPDSEC", "    shell section index out of range :      0"}},
      {[] { PUT_STEPDREC(3, "STAGE"); },
       {" ***ERROR found in subr. PUT_STEPDREC", "    shell section index out of range :      3"}},

      {[] { GET_STEPNDIS(19, 0); },
       {" ***ERROR found in subr. GET_STEPNDIS  NOD=        0",
        "    node No. outside range                     2", "    please contact program responsible"}},
      {[] { PUT_STEPSTRE(23, 3); },
       {" ***ERROR found in subr. PUT_STEPSTRE  NOD=        3",
        "    node No. outside range                     2"}},
      {[] { GET_STEPSTRE(23, 0); },
       {" ***ERROR found in subr. GET_STEPSTRE  NOD=        0",
        "    node No. outside range                     2"}},
      {[] {
         int t, i, x, n;
         float p[3];
         GET_STEPLNOD(3, t, i, x, n, p);
       },
       {" ***ERROR found in subr. GET_LNOD  IND=      3",
        "    node No. outside range                     2"}},
      {[] {
         int t, i, x, n;
         float p[3];
         GET_STEPLNOD(1, t, i, x, n, p);
       },
       {" ***ERROR found in subr. GET_LNOD  REC=     17",
        "    FORTRAN status variable IOSTAT         108"}},
      // Record 1 counts two nodes; the model has one.
      {[] { STEP_DEMOD_NODE_INI(); },
       {" ***ERROR found in subr. STEP_DEMOD_NODE_INI  NOD=        3",
        "    node No. outside range                     2", "    please contact program responsible"}},
  };
  // The cases share one file and run in order: GET_STEPLNOD(1) has to fail on the unwritten record
  // 17 before STEP_DEMOD_NODE_INI writes it.
  for (const Case& k : cases) {
    c = run(k.call);
    EXPECT_EQ(c.status, 1) << k.lines[0];
    EXPECT_TRUE(listed(c, k.lines)) << ktr_test::joined(c.lines);
  }
  // The node record written before the numbers ran out.
  int tag = 0, in = 0, ext = 0, nc = 0;
  float p[3];
  // The same call failed in the table above. By now STEP_DEMOD_NODE_INI has stored external node 2
  // as the first node, then stopped for want of a second.
  GET_STEPLNOD(1, tag, in, ext, nc, p);
  EXPECT_EQ(tag, 1001);
  EXPECT_EQ(ext, 2);
  EXPECT_FLOAT_EQ(p[2], 3.0f);
  plat::unit_close(100);
}

// The STEPCS, STEPEL and STEPCO readers: the records they store, the table growth and their
// stops (the texts of the templates and help texts are checked end to end).
#include <sys/stat.h>

#include "stage_fixture.h"

using namespace ktr;
using stage_test::statement;

namespace {

// Fixture for the statement readers. Tests feed statement lines through lines() and then inspect
// the tables through cs(), el() and co(). One test may call lines() several times, and both tables
// and listing carry over between the calls.
class ReaderTest : public stage_test::StageTest {
 protected:
  // Runs the lines; the status (-1 when every line was read) and the listing.
  ktr_test::Captured lines(const std::vector<std::string>& ls) {
    // One run covers the whole list, so a stop in one statement ends the run with status 1 and the
    // statements after it are not read. The captured listing is cumulative: it also holds what
    // earlier calls in the same test printed.
    return run([&] {
      for (const std::string& l : ls) statement(l);
    });
  }
  // Records are numbered from 1 here, as the statements are counted; k = 0 would wrap to a huge
  // index. The reference points into the table, so take it after the last statement that may grow
  // the table.
  static const StepcsRec& cs(int k) { return STEPCS_SETS()[static_cast<std::size_t>(k - 1)]; }
  static const StepelRec& el(int k) { return STEPEL_TAB()[static_cast<std::size_t>(k - 1)]; }
  static const StepcoRec& co(int k) { return STEPCO_SETS()[static_cast<std::size_t>(k - 1)]; }
};

// Four statements give four records, in input order, and the bare STEPCS shows the defaults.
TEST_F(ReaderTest, StepcsRecords) {
  auto c = lines({"STEPCS", "STEPCS CS=3 TYPE=C DAY=28 STORE=1-3,7", "STEPCS TYPE=CREEP CS=4,5",
                  "STEPCS LS=SLS TXT=A PA=DECK FS=2-4 ENR=10-20-5 TMP=12,5 TAB=ND,SFA QLM=plot CANT=2"});
  // Fatal on purpose, like the size check that follows: cs(4) would read past the table if a
  // statement had stopped the run.
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(STEPCS_SETS().size(), 4u);
  // Defaults.
  EXPECT_EQ(rec_i(cs(1), stpcs::CS), 0);
  // Stage types are padded with blanks to four characters, so an unset type compares equal to four
  // blanks, not to an empty string.
  EXPECT_EQ(stage_type(cs(1)), "    ");
  EXPECT_EQ(rec_i(cs(1), stpcs::DAY), 0);
  EXPECT_FLOAT_EQ(rec_f(cs(1), stpcs::TMP), 20.0f);
  EXPECT_EQ(rec_i(cs(1), stpcs::CANT), 0);
  EXPECT_EQ(rec_i(cs(1), stpcs::SUBSTEPS), 1);
  EXPECT_EQ(trim_right(cs(1).txt()), "");
  // STORE=1-3,7: two ranges.
  EXPECT_EQ(stage_type(cs(2)), "C   ");
  // NSTORE counts ranges, not stages: 1-3,7 names four stages but is stored as two ranges, the
  // single 7 as from 7 to 7 with step 1.
  EXPECT_EQ(rec_i(cs(2), stpcs::NSTORE), 2);
  EXPECT_EQ(ranges_of(cs(2), stpcs::STORE, 2), (std::vector<Range>{{1, 3, 1}, {7, 7, 1}}));
  EXPECT_EQ(rec_i(cs(2), stpcs::DAY), 28);
  // TYPE= keeps four characters; CS=4,5 the first value.
  EXPECT_EQ(stage_type(cs(3)), "CREE");
  EXPECT_EQ(rec_i(cs(3), stpcs::CS), 4);
  const StepcsRec& r = cs(4);
  // Limit states are stored as codes; SLS is 3.
  EXPECT_EQ(rec_i(r, stpcs::LS), 3);
  EXPECT_EQ(trim_right(r.txt()), "A");
  // The field constants count from 1 while text() takes a start counted from 0, hence the - 1.
  EXPECT_EQ(trim_right(r.text(stpcs::PA - 1, 8)), "DECK");
  EXPECT_EQ(rec_i(r, stpcs::NFS), 1);
  EXPECT_EQ(ranges_of(r, stpcs::FS, 1), (std::vector<Range>{{2, 4, 1}}));
  EXPECT_EQ(rec_i(r, stpcs::NHS), 0);
  // The third number of a range is its step: 10-20-5 is kept as from 10 to 20 by 5, and the step
  // is 1 where none is given.
  EXPECT_EQ(ranges_of(r, stpcs::ENR, 1), (std::vector<Range>{{10, 20, 5}}));
  // A comma in TMP= is a decimal comma, so 12,5 reads as 12.5, whereas in CS=4,5 it separates two
  // values.
  EXPECT_FLOAT_EQ(rec_f(r, stpcs::TMP), 12.5f);
  // The table names are kept as one text, comma included; the reader does not split them.
  EXPECT_EQ(trim_right(r.text(stpcs::TAB - 1, 164)), "ND,SFA");
  EXPECT_EQ(trim_right(r.text(stpcs::QLM - 1, 64)), "plot");
  EXPECT_EQ(rec_i(r, stpcs::CANT), 2);
}

TEST_F(ReaderTest, TablesGrowByDoubling) {
  for (int k = 1; k <= 8; ++k) statement("STEPCS CS=" + std::to_string(k));
  // Eight records fill the room exactly, so the ninth statement is the one that must double it to
  // 16.
  EXPECT_EQ(STEPCS_SETS().capacity(), 8u);
  statement("STEPCS CS=9");
  EXPECT_EQ(STEPCS_SETS().capacity(), 16u);
  // Growth moves the records to new storage; all nine must still hold their own stage number.
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(rec_i(cs(k), stpcs::CS), k);
  statement("STEPCO CS=1");
  statement("STEPCO CS=2");
  EXPECT_EQ(STEPCO_SETS().capacity(), 2u);
  statement("STEPCO CS=3");
  EXPECT_EQ(STEPCO_SETS().capacity(), 4u);
  EXPECT_EQ(rec_i(co(2), stpco::CS), 2);
  // STEPEL starts with the room STEPCS has.
  statement("STEPEL CS=1 ELS=0");
  // STEPCS has room for 16 by now, and the first STEPEL record takes that figure over although it
  // is alone in its table.
  EXPECT_EQ(STEPEL_TAB().capacity(), 16u);
  // INI after items discards them and empties the table.
  statement("STEPCS CS=20 INI");
  // The CS=20 ahead of INI on the same line is dropped too, and a capacity of 0 shows that the
  // storage itself is released.
  EXPECT_TRUE(STEPCS_SETS().empty());
  EXPECT_EQ(STEPCS_SETS().capacity(), 0u);
}

TEST_F(ReaderTest, StepcsStops) {
  struct Case {
    std::string line;
    std::vector<std::string> want;
  };
  // Each line fails on one item. The last two differ in the reason: LS= with nothing after it, and
  // a limit state name that is not known.
  const std::vector<Case> cases = {
      {"STEPCS CS=1 RH=70", {" ***ERROR in STEPCS data statement syntax for item :", "RH=70"}},
      {"STEPCS TMP=-1", {" ***ERROR in STEPCS data statement syntax for item :", "TMP=-1"}},
      {"STEPCS DAY=X", {" ***ERROR in STEPCS data statement syntax for item :", "DAY=X"}},
      {"STEPCS CS=1 LS=SLS",
       {" ***ERROR in STPCS data statement syntax for item : LS=SLS",
        "    LS= as last item is meaningless, loadcase has to follow !"}},
      {"STEPCS LS=XLS CS=1",
       {" ***ERROR in STPCS data statement syntax for item : LS=XLS", "    unknown limit state !"}},
  };
  // One good record beforehand, so that a size of 1 after each stop proves both that nothing was
  // appended and that nothing was lost.
  statement("STEPCS CS=1");
  for (const Case& k : cases) {
    auto c = lines({k.line});
    EXPECT_EQ(c.status, 1) << k.line;
    EXPECT_TRUE(listed(c, k.want)) << k.line << "\n" << ktr_test::joined(c.lines);
    EXPECT_EQ(STEPCS_SETS().size(), 1u) << "nothing appended: " << k.line;
  }
}

TEST_F(ReaderTest, StepelRecords) {
  dir.write("bc1.txt", "BNBCD\n");
  dir.write("bc2.txt", "BNBCD\n");
  // Stages 2 and 6 come first because CS= and CSOUT= must name stages already defined in STEPCS.
  auto c = lines({"STEPCS CS=2 TYPE=S", "STEPCS CS=6 TYPE=S", "STEPEL CS=2 ELS=0", "STEPEL CS=2 ELS=",
                  "STEPEL CS=2 LAR=-4", "STEPEL CS=2 ELS=0 LAR=1", "STEPEL CS=2 ELS=5 CSOUT=6 TID=3-5,9",
                  "STEPEL CS=2 CTY=X CRI=NONLIN SHA=0.0002 SHC=0.0003 RH=60 FCM=35 TFAC=1 AGEC=7 AGES=2",
                  "STEPEL CS=2 BCFILE=bc1.txt BCFILE=bc2.txt CTY=R CRI=L"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Seven STEPEL statements give eight records, since the one with CSOUT= stores two.
  ASSERT_EQ(STEPEL_TAB().size(), 8u);
  EXPECT_EQ(rec_i(el(1), stepel::ELS), 0);
  // ELS=0 and an empty ELS= both select all elements through the ALL flag.
  EXPECT_EQ(rec_i(el(1), stepel::ALL), 1);
  EXPECT_EQ(rec_i(el(2), stepel::ALL), 1);
  // A negative area number is stored as 0 and, unlike ELS=0, does not set ALL.
  EXPECT_EQ(rec_i(el(3), stepel::LAR), 0);
  EXPECT_EQ(rec_i(el(3), stepel::ALL), 0);
  // ELS=0 beside LAR=1 is accepted and both are kept; only a non-zero set together with an area is
  // refused, as ELS=3 LAR=1 is in StepelStops.
  EXPECT_EQ(rec_i(el(4), stepel::ALL), 1);
  EXPECT_EQ(rec_i(el(4), stepel::LAR), 1);
  // Defaults.
  EXPECT_EQ(rec_i(el(1), stepel::TID), -1);
  EXPECT_EQ(rec_i(el(1), stepel::NTID), 0);
  EXPECT_FLOAT_EQ(rec_f(el(1), stepel::RH), 70.0f);
  EXPECT_EQ(rec_i(el(1), stepel::CTY), 2);
  EXPECT_EQ(rec_i(el(1), stepel::AGES), 3);
  EXPECT_EQ(rec_i(el(1), stepel::AGEC), 28);
  EXPECT_FLOAT_EQ(rec_f(el(1), stepel::AGE_FACTOR), 1.0f);
  EXPECT_FLOAT_EQ(rec_f(el(1), stepel::TFAC), 1.4f);
  EXPECT_FLOAT_EQ(rec_f(el(1), stepel::FCM), 53.0f);
  EXPECT_FLOAT_EQ(rec_f(el(1), stepel::FACS), 1.0f);
  // CSOUT=6: the activation at stage 2 and the removal record at stage 6.
  const StepelRec& in = el(5);
  const StepelRec& out = el(6);
  EXPECT_EQ(rec_i(in, stepel::CS), 2);
  EXPECT_EQ(rec_i(in, stepel::ELS), 5);
  EXPECT_EQ(rec_i(in, stepel::NTID), 2);
  // Three ranges are read although NTID is 2, to show that the unused third one is 0 to 0 with
  // step 1.
  EXPECT_EQ(ranges_of(in, stepel::TID, 3), (std::vector<Range>{{3, 5, 1}, {9, 9, 1}, {0, 0, 1}}));
  EXPECT_EQ(rec_i(out, stepel::CS), 6);
  // The removal record carries the set in ELS_OUT and leaves ELS at 0. The TID list stays with the
  // activation; here NTID and TID have their defaults.
  EXPECT_EQ(rec_i(out, stepel::ELS), 0);
  EXPECT_EQ(rec_i(out, stepel::ELS_OUT), 5);
  EXPECT_EQ(rec_i(out, stepel::NTID), 0);
  EXPECT_EQ(rec_i(out, stepel::TID), -1);
  EXPECT_EQ(rec_i(out, stepel::AGEC), 28);
  // CTY=X keeps N; CRI=NONLIN is non-linear; shrinkage strains stored negative.
  const StepelRec& r = el(7);
  EXPECT_EQ(rec_i(r, stepel::CTY), 2);
  EXPECT_EQ(rec_i(r, stepel::CRI), 1);
  // Shrinkage is entered as a positive number and its sign is turned on storing; a negative entry
  // is a syntax error, see StepelStops.
  EXPECT_FLOAT_EQ(rec_f(r, stepel::SHA), -0.0002f);
  EXPECT_FLOAT_EQ(rec_f(r, stepel::SHC), -0.0003f);
  EXPECT_FLOAT_EQ(rec_f(r, stepel::RH), 60.0f);
  EXPECT_EQ(rec_i(r, stepel::AGEC), 7);
  EXPECT_EQ(rec_i(r, stepel::AGES), 2);
  // Two BC-files on one line: two entries, the record keeps the second index.
  ASSERT_EQ(BCFILE_LIST().size(), 2u);
  EXPECT_EQ(BCFILE_LIST()[1].name.view(), "bc2.txt");
  // BCF counts from 1, so 2 means BCFILE_LIST()[1], the last file named on the line.
  EXPECT_EQ(rec_i(el(8), stepel::BCF), 2);
  EXPECT_EQ(rec_i(el(8), stepel::CTY), 3);
  EXPECT_EQ(rec_i(el(8), stepel::CRI), 0);
}

TEST_F(ReaderTest, StepelStops) {
  dir.write("bc.txt", "BNBCD\n");
  // Must succeed: without the folder the last case would stop as a missing file with the same
  // message and prove nothing about directories.
  ASSERT_EQ(::mkdir("folder", 0700), 0);
  // Stage 2 is structural and stage 3 a creep stage; 7 and 9 stay undefined for the cases that
  // need an unknown stage.
  statement("STEPCS CS=2 TYPE=S");
  statement("STEPCS CS=3 TYPE=C");
  struct Case {
    std::string line;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"STEPEL", {" ***ERROR in STEPEL data statement syntax for item :", "    STEPEL must be linked to construction stage: CS="}},
      {"STEPEL CS=2 DAY=3", {" ***ERROR in STEPEL data statement syntax for item :", "DAY=3"}},
      {"STEPEL CS=2 SHA=-0.0002", {" ***ERROR in STEPEL data statement syntax for item :", "SHA=-0.0002"}},
      {"STEPEL CS=9", {" ***ERROR in STEPEL data:", "    CS must be defined in STEPCS statement"}},
      {"STEPEL CS=3 ELS=0",
       {" ***ERROR in STEPEL data for CS:", "    CS= 3", "    Structural event cannot occur in a creep step"}},
      {"STEPEL CS=2 ELS=3 LAR=1",
       {" ***ERROR in STEPEL data:", "    Both ELS og LAR is given.",
        "    Please use either ELS og LAR in structure definition."}},
      {"STEPEL CS=2 BCFILE=bc.txt CSOUT=2",
       {" ***ERROR in STEPEL data:", "    Both BCF and CSOUT is given.", "    Cannot remove BCF, please change file instead."}},
      {"STEPEL CS=2 ELS=1 CSOUT=7", {" ***ERROR in STEPEL data:", "    CSOUT must be defined in STEPCS statement"}},
      {"STEPEL CS=2 ELS=1 CSOUT=3",
       {" ***ERROR in STEPEL data for CSOUT:", "    CS= 3", "    Structural event cannot occur in a creep step"}},
      {"STEPEL CS=2 BCFILE=missing.txt",
       {"***ERROR: referenced boundary conditions file not found: missing.txt", "          please check STPEL ... BCF=fnm"}},
      // A name that is not a regular file is refused like a missing one.
      {"STEPEL CS=2 BCFILE=folder",
       {"***ERROR: referenced boundary conditions file not found: folder", "          please check STPEL ... BCF=fnm"}},
  };
  for (const Case& k : cases) {
    auto c = lines({k.line});
    EXPECT_EQ(c.status, 1) << k.line;
    EXPECT_TRUE(listed(c, k.want)) << k.line << "\n" << ktr_test::joined(c.lines);
    EXPECT_TRUE(STEPEL_TAB().empty()) << "nothing appended: " << k.line;
    // This matters most for BCFILE= with CSOUT=, where the file exists and the statement is still
    // refused: no entry may stay behind in the list.
    EXPECT_TRUE(BCFILE_LIST().empty()) << k.line;
  }
}

TEST_F(ReaderTest, EleventhBcFileStopsEvenAfterIni) {
  dir.write("bc.txt", "BNBCD\n");
  statement("STEPCS CS=1 TYPE=S");
  auto c = lines({"STEPEL CS=1 BCFILE=bc.txt BCFILE=bc.txt BCFILE=bc.txt BCFILE=bc.txt BCFILE=bc.txt",
                  "STEPEL CS=1 BCFILE=bc.txt BCFILE=bc.txt BCFILE=bc.txt BCFILE=bc.txt", "STEPEL INI",
                  "STEPEL CS=1 BCFILE=bc.txt"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // 5 + 4 files, then INI, then one more: the list holds 10, not 1, because INI empties the
  // statements but not the list of files.
  EXPECT_EQ(BCFILE_LIST().size(), 10u);
  // INI again frees no room, so a single further file is the eleventh and stops the run.
  c = lines({"STEPEL INI", "STEPEL CS=1 BCFILE=bc.txt"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"***ERROR: maximum number of 10 BCfiles exceeded:",
                         "          Reduce BC modifications or contact program responsible."}));
  EXPECT_EQ(BCFILE_LIST().size(), 10u);
}

TEST_F(ReaderTest, StepcoRecordsAndStops) {
  auto c = lines({"STEPCO CS=2 IDA=1 OLC=5", "STEPCO CS=1 IDA=1 TYP=G LF=-1.5 CSG=3 IDD=4 BAS=7",
                  "STEPCO TYP=GRAVITY", "STEPCO LS=SLS TXT=DECK"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(STEPCO_SETS().size(), 4u);
  EXPECT_EQ(rec_i(co(1), stpco::CS), 2);
  EXPECT_EQ(rec_i(co(1), stpco::IDA), 1);
  EXPECT_EQ(rec_i(co(1), stpco::OLC), 5);
  EXPECT_FLOAT_EQ(rec_f(co(1), stpco::LF), 1.0f);
  EXPECT_EQ(rec_i(co(1), stpco::GTYP), 0);
  EXPECT_EQ(rec_i(co(2), stpco::GTYP), 1);
  EXPECT_FLOAT_EQ(rec_f(co(2), stpco::LF), -1.5f);
  EXPECT_EQ(rec_i(co(2), stpco::CSG), 3);
  EXPECT_EQ(rec_i(co(2), stpco::IDD), 4);
  EXPECT_EQ(rec_i(co(2), stpco::BAS), 7);
  // TYP=GRAVITY: a counted warning and an ordinary load.
  EXPECT_EQ(rec_i(co(3), stpco::GTYP), 0);
  EXPECT_TRUE(listed(c, {" ***WARNING in STEPCO data statement syntax for item : TYP=GRAVITY",
                         "    Unknown load type. Treat as ordinary load, continue."}));
  // An unknown load type is no stop: the record is stored with GTYP 0 and the run's warning count
  // goes up by one.
  EXPECT_EQ(run_info().warnings, 1);
  EXPECT_EQ(rec_i(co(4), stpco::LS), 3);
  EXPECT_EQ(trim_right(co(4).name()), "DECK");
  c = lines({"STEPCO CS=1 LS=SLS"});
  EXPECT_TRUE(listed(c, {" ***ERROR in STPCO data statement syntax for item : LS=SLS",
                         "    LS= as last item is meaningless, loadcase has to follow !"}));
  c = lines({"STEPCO LS=ABC CS=1"});
  EXPECT_TRUE(listed(c, {" ***ERROR in STPCO data statement syntax for item : LS=ABC", "    unknown limit state !"}));
  c = lines({"STEPCO CS=1 FOO=2"});
  EXPECT_TRUE(listed(c, {" ***ERROR in STPCO data statement syntax for item :", "FOO=2"}));
  c = lines({"STEPCO LF=x"});
  EXPECT_TRUE(listed(c, {" ***ERROR in STPCO data statement syntax for item :", "LF=x"}));
  // The four refused statements above left the table at the four records of the first run.
  EXPECT_EQ(STEPCO_SETS().size(), 4u);
}

}  // namespace

namespace {

TEST_F(ReaderTest, HelpTextsHaveTheirLengths) {
  // Each help text alone in the listing: STPCS 34 lines, STEPEL 57 (nine blank at the end),
  // STPCO 5.
  for (const auto& [line, n] : std::vector<std::pair<std::string, std::size_t>>{{"STEPCS ??", 34}, {"STEPEL ??", 57}, {"STEPCO ??", 5}}) {
    // Running no statements returns the listing so far; its length is subtracted because the
    // listing keeps growing from one help text to the next.
    const std::size_t before = lines({}).lines.size();
    auto c = lines({line});
    ASSERT_EQ(c.status, -1);
    EXPECT_EQ(c.lines.size() - before, n) << line;
    if (line == "STEPEL ??") {
      // The nine blank lines are the last of the 57, so the closing text line stands tenth from
      // the end.
      for (std::size_t k = c.lines.size() - 9; k < c.lines.size(); ++k) EXPECT_EQ(c.lines[k], "") << k;
      EXPECT_EQ(c.lines[c.lines.size() - 10], "   ??  : print this HELP text for STEPEL data statement");
    }
  }
}

}  // namespace

// FILST, LISTIN and KLNST, the attached-files table and its end-of-run print.
#include "program/run/filst.h"

#include <regex>

#include "program/feresults/kln_file.h"
#include "program/run/filst_fixture.h"

namespace ktr {
namespace {

using Fixture = testing::RunFixture;

// Every test body starts after INI has gone to all three readers. The tables are reached through
// free functions rather than members of this class, so the zero counts and the row numbers used
// below depend on that reset.
class Filst : public Fixture {
 protected:
  // The base part has to run first: it resets the run state, opens the listing on its unit and
  // sets the current input path, which the readers later store in their rows.
  void SetUp() override {
    Fixture::SetUp();
    call(FILST_DMA, "FILST", {"INI"});
    call(LISTIN_DMA, "LISTIN", {"INI"});
    call(KLNST_DMA, "KLNST", {"INI"});
  }
  // Adds a row without going through the statement reader. FILST_ADD takes no argument and works
  // from the shared row that file_row() returns, so that row is blanked first; otherwise version,
  // date and responsible, which are not set here, could carry over from an earlier row.
  static void add_row(std::string_view type, std::string_view name, std::string_view path) {
    FileRow& row = file_row();
    row.blank();
    file_row_field(row.text1, FILE_TYPE_COL, FILE_TYPE_LEN, type);
    file_row_field(row.text1, FILE_NAME_COL, FILE_NAME_LEN, name);
    row.text2 = path;
    FILST_ADD();
  }
};

TEST_F(Filst, StatementFillsItsColumns) {
  // Item keys are accepted in either case, while the values keep theirs. Values too long for their
  // columns are cut without an error: the name at 48 characters, the version at 8.
  call(FILST_DMA, "FILST",
       {"name=Lower_domes_reinforcement_layout_with_a_name_longer_than_48", "VERS=1.0-beta-long",
        "DATE=8jan-94", "resp=abcdefghij"});
  ASSERT_EQ(file_table_count(), 1);
  const FileRow& row = file_table_row(1);
  EXPECT_EQ(file_row_field(row.text1, 1, 48), std::string("Input data") + std::string(38, ' '));
  EXPECT_EQ(file_row_field(row.text1, 49, 48), "Lower_domes_reinforcement_layout_with_a_name_lon");
  EXPECT_EQ(file_row_field(row.text1, 97, 8), "1.0-beta");
  EXPECT_EQ(file_row_field(row.text1, 105, 12), "8jan-94     ");
  EXPECT_EQ(file_row_field(row.text1, 117, 9), "abcdefgh ");  // 8 characters, case kept
  // Columns count from 1 but substr counts from 0. The responsible field covers columns 117 to
  // 125, so offset 125 is column 126, the first one after the last field.
  EXPECT_TRUE(row.text1.raw().substr(125).find_first_not_of(' ') == std::string_view::npos);
  // The path is not an item of the statement; it comes from the current input file that the
  // fixture has set.
  EXPECT_EQ(row.text2.view(), dir_.file("main.INP"));
  EXPECT_EQ(stat_counts().file_count, 1);

  // The word alone: a row with type and path only.
  call(FILST_DMA, "FILST", {});
  ASSERT_EQ(file_table_count(), 2);
  // Columns 49 to 125 hold name, version, date and responsible together: 48 + 8 + 12 + 9 = 77.
  EXPECT_EQ(trimmed(file_row_field(file_table_row(2).text1, 49, 77)), "");
}

TEST_F(Filst, TableDoublesAndKeepsOrder) {
  EXPECT_EQ(file_table_count(), 0);
  EXPECT_EQ(file_table_capacity(), 16);
  // Seventeen rows are one more than the starting capacity of 16, so the last one forces the table
  // to grow while the first 16 must keep their contents and order.
  for (int k = 1; k <= 17; ++k) add_row("KLN result file", "f" + std::to_string(k), "/p");
  EXPECT_EQ(file_table_count(), 17);
  EXPECT_EQ(file_table_capacity(), 32);
  EXPECT_EQ(stat_counts().file_capacity, 32);
  for (int k = 1; k <= 17; ++k)
    EXPECT_EQ(trimmed(file_row_field(file_table_row(k).text1, 49, 48)), "f" + std::to_string(k));
  // INI drops every row and starts again with 16.
  call(FILST_DMA, "FILST", {"INI"});
  EXPECT_EQ(file_table_count(), 0);
  EXPECT_EQ(file_table_capacity(), 16);
}

TEST_F(Filst, UnknownItemsStop) {
  // PRI= is in the help text but not accepted; "ini" is an item because the control words
  // are read as written.
  for (std::string_view bad : {"PRI=", "ini", "NAMES=x"}) {
    // The listing is still readable after the stop, because the exit trap turns the end of the run
    // into an exception.
    call_stops(FILST_DMA, "FILST", {bad});
    const auto ls = lines();
    EXPECT_TRUE(has(ls, " ***ERROR in FILST data statement syntax for item :")) << bad;
    EXPECT_TRUE(has(ls, bad == "ini" ? "INI" : bad)) << bad;  // a key without "=" is upper-cased whole
  }
}

TEST_F(Filst, HelpAndTemplate) {
  call(FILST_DMA, "FILST", {"?"});
  call(FILST_DMA, "FILST", {"??"});
  const auto ls = lines();
  EXPECT_TRUE(has(ls, "FILST NAME= VERS= DATE= RESP=  % input file status data"));
  EXPECT_TRUE(has(ls, " FILST data statement syntax  :"));
  EXPECT_TRUE(has(ls, "   ??      : print this  HELP text for FILST data statement"));
  // Help requests pass through the same reader as data, but must not leave a row behind.
  EXPECT_EQ(file_table_count(), 0);
}

TEST_F(Filst, PrintShowsRowsAndLastSaved) {
  testsupport::write_file(dir_.file("doc.txt"), "x\n");
  add_row("KLN result file", "doc.txt", dir_.file("doc.txt"));
  add_row("scratch DEC-file", "doc.txt", dir_.path());
  add_row("Input data", "missing.txt", "/nowhere");
  FILST_PRI();
  const auto ls = lines();
  const int first = index_of(ls, " Status of attached files :");
  ASSERT_GE(first, 0);
  const int type = index_of(ls, " File type :          KLN result file", first);
  ASSERT_GT(type, first);
  EXPECT_EQ(ls[std::size_t(type + 1)], " File path :          " + dir_.file("doc.txt"));
  EXPECT_EQ(ls[std::size_t(type + 2)], " File name :          doc.txt");
  // A field without a value still prints its label, with no trailing blanks, so the line offsets
  // from the type line stay fixed: version at 3, responsible at 5, last saved at 6.
  EXPECT_EQ(ls[std::size_t(type + 3)], " File version :");
  EXPECT_EQ(ls[std::size_t(type + 5)], " File responsible :");
  // The time depends on when the test runs, so only its shape is checked. A day below 10 has a
  // leading blank, as in " 8-Jan-1994-09:05".
  const std::regex saved(R"( File last saved :    [ 1-3][0-9]-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-[0-9]{4}-[0-2][0-9]:[0-5][0-9])");
  EXPECT_TRUE(std::regex_match(ls[std::size_t(type + 6)], saved)) << ls[std::size_t(type + 6)];
  int saved_lines = 0;
  for (const auto& l : ls) saved_lines += l.starts_with(" File last saved :") ? 1 : 0;
  EXPECT_EQ(saved_lines, 1);  // not for the scratch row, not for the missing file
}

TEST_F(Filst, ListAllListsEveryInputRowFromItsFirstLine) {
  const std::string main = dir_.file("main.INP");
  testsupport::write_file(main, "FILST NAME=main\nHEADL one\n");
  call(FILST_DMA, "FILST", {"NAME=main"});
  // Both rows carry the same path, since the current input has not changed. Rows are not merged by
  // path, so the file is listed twice.
  call(FILST_DMA, "FILST", {"NAME=again"});
  call(LISTIN_DMA, "LISTIN", {"list=ALL"});
  EXPECT_EQ(list_mode(), 2);
  FILST_PRI();
  const auto ls = lines();
  const int start = index_of(ls, "List of input:");
  ASSERT_GT(start, 0);
  EXPECT_EQ(ls[std::size_t(start - 1)], std::string(63, '*'));
  const std::size_t l = main.size();
  int at = index_of(ls, "!START " + main, start);
  ASSERT_GT(at, 0);
  // The border is as long as the line it frames: "!START " has 7 characters, and so has "!" with 6
  // stars, each plus the path length. For "!END " the sum is 1 + 4 = 5.
  EXPECT_EQ(ls[std::size_t(at - 1)], "!" + std::string(l + 6, '*'));
  EXPECT_EQ(ls[std::size_t(at + 2)], "FILST NAME=main");
  EXPECT_EQ(ls[std::size_t(at + 3)], "HEADL one");
  const int end = index_of(ls, "!END " + main, at);
  ASSERT_GT(end, at);
  EXPECT_EQ(ls[std::size_t(end + 1)], "!" + std::string(l + 4, '*'));
  // The search starts at the first END line, so it cannot find the first START again.
  EXPECT_GT(index_of(ls, "!START " + main, end), end);  // listed a second time
  EXPECT_GT(index_of(ls, "End of input", end), end);
}

TEST_F(Filst, ListMainNeedsAnInputRowFirst) {
  const std::string main = dir_.file("main.INP");
  testsupport::write_file(main, "FILST NAME=main\n");
  // This row takes first place, so the input row comes second. MAIN then prints the heading but
  // lists no file, even though an input row exists.
  add_row("KLN result file", "model.KLN", "/data/model.KLN");
  call(FILST_DMA, "FILST", {"NAME=main"});
  call(LISTIN_DMA, "LISTIN", {"LIST=MAIN"});
  FILST_PRI();
  auto ls = lines();
  EXPECT_GE(index_of(ls, "List of input:"), 0);
  EXPECT_LT(index_of(ls, "!START " + main), 0);
}

TEST_F(Filst, ListinItems) {
  call(LISTIN_DMA, "LISTIN", {});
  EXPECT_EQ(list_mode(), 0);
  call(LISTIN_DMA, "LISTIN", {"LIST=MAIN"});
  EXPECT_EQ(list_mode(), 1);
  call(LISTIN_DMA, "LISTIN", {"?"});
  // The value is compared as written: "all" stops the run, although the key may be in small
  // letters.
  call_stops(LISTIN_DMA, "LISTIN", {"LIST=all"});
  const auto ls = lines();
  EXPECT_TRUE(has(ls, " LISTIN LIST= ? ??"));
  const int err = index_of(ls, " ***ERROR in INPRI command for item :");
  ASSERT_GE(err, 0);
  EXPECT_EQ(ls[std::size_t(err + 1)], "LIST=all");
  EXPECT_EQ(ls[std::size_t(err + 3)], " LISTIN command syntax:");
  EXPECT_EQ(ls[std::size_t(err + 10)], " Example: LISTIN LIST=ALL");
}

TEST_F(Filst, KlnstRecordsAndCheck) {
  KLN_STAMP() = "abc  12-Apr-0716:41:41";
  call(KLNST_DMA, "KLNST", {"resp=ABC", "DATE=12-APR-07", "TIME=16:41:41"});
  ASSERT_EQ(klnst_count(), 1);
  // Date and time stand side by side with no separator: 12-APR-07 is followed directly by
  // 16:41:41.
  EXPECT_EQ(klnst_record(1).text1.view(), "ABC 12-APR-0716:41:41");
  EXPECT_EQ(klnst_record(1).text2.view(), dir_.file("main.INP"));
  KLNST_CHK();  // the file's letters are upper-cased before the comparison: equal

  // Written as the file has it, in small letters: not equal.
  call(KLNST_DMA, "KLNST", {"RESP=abc", "DATE=12-Apr-07", "TIME=16:41:41"});
  {
    plat::ExitTrap trap;
    // Two records are stored by now and the first still matches. The check must therefore go on to
    // the second instead of accepting the first match.
    EXPECT_THROW(KLNST_CHK(), plat::RunEnded);
  }
  const auto ls = lines();
  const int err = index_of(ls, "***ERROR : input file KLNST data not equal to corresponding KLN-file data :");
  ASSERT_GE(err, 0);
  // The file's side is printed upper-cased and the statement's side as given, so the listing shows
  // that letter case alone made them differ.
  EXPECT_EQ(ls[std::size_t(err + 1)], " KLN-file resp   :        ABC");
  EXPECT_EQ(ls[std::size_t(err + 2)], " KLN-file date   :        12-APR-07");
  EXPECT_EQ(ls[std::size_t(err + 3)], " KLN-file time   :        16:41:41");
  EXPECT_EQ(ls[std::size_t(err + 4)], " Input file name :        " + dir_.file("main.INP"));
  EXPECT_EQ(ls[std::size_t(err + 5)], " KLNST resp      :        abc");
  EXPECT_EQ(ls[std::size_t(err + 6)], " KLNST date      :        12-Apr-07");
  EXPECT_EQ(ls[std::size_t(err + 7)], " KLNST time      :        16:41:41");

  call(KLNST_DMA, "KLNST", {"INI"});
  EXPECT_EQ(klnst_count(), 0);
  KLNST_CHK();  // no records: nothing to compare
}

TEST_F(Filst, KlnstLimitsAndSyntax) {
  // Identical statements each take a record. The one after the limit stops the run and leaves the
  // count unchanged.
  for (int k = 0; k < KLNST_MAX; ++k) call(KLNST_DMA, "KLNST", {"RESP=AB"});
  EXPECT_EQ(klnst_count(), KLNST_MAX);
  call_stops(KLNST_DMA, "KLNST", {"RESP=AB"});
  EXPECT_EQ(klnst_count(), KLNST_MAX);
  // Empties the full table, so that the next stop comes from the unknown key and not from the
  // limit.
  call(KLNST_DMA, "KLNST", {"INI"});
  call_stops(KLNST_DMA, "KLNST", {"USER=AB"});
  const auto ls = lines();
  EXPECT_TRUE(has(ls, " ***ERROR in KLNST data statement : more than 64 KLNST statements in the input"));
  EXPECT_TRUE(has(ls, " ***ERROR in KLNST data statement syntax for item :"));
  EXPECT_TRUE(has(ls, "USER=AB"));
}

}  // namespace
}  // namespace ktr

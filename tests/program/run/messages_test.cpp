// The print block, the page heading with HEADL, and the standard failure reports.
#include <gtest/gtest.h>

#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"
#include "run_fixture.h"

using namespace ktr;
using ktr_test::capture_listing;
using ktr_test::in_order;
using ktr_test::joined;

namespace {

const std::string MESSAGES_FINISH = " Kestrun execution finished due to found error";

// Passes a HEADL statement as two items, the word and its text, in the form the input reader would
// hold them. An empty first item stands for a statement without the word.
void headl(const std::string& item1, const std::string& item2) {
  Items items;
  items(1) = item1;
  items(2) = item2;
  HEADL_DMA(2, items, ITEM_LEN);
}

// The body ends without a stop, so the status is -1. Trailing blanks are dropped, leading ones are
// kept, and the parts given to set are joined without anything between them.
TEST(MessPri, PrintsLinesUpToTheirLastNonBlank) {
  ktr_test::WorkDir wd;
  auto c = capture_listing([] {
    MessBuf& mb = mess_buf();
    mb.set(1, " first   ");
    mb.blank(2);
    mb.set(3, "third", " joined");
    MESS_PRI(3);
    MESS_PRI(0);
    MESS_SEP();
  });
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(c.lines, (std::vector<std::string>{" first", "", "third joined", "", "--------------"}));
  // The captured lines show a blank line as empty, so the file itself has to be read to see the
  // one blank that is written.
  const std::string raw = wd.read("listing.txt");
  EXPECT_NE(raw.find("\n \n"), std::string::npos) << "a blank line is printed as one blank";
}

// A line longer than the listing's 164 columns goes on in the next lines: pieces of 163
// characters and "&" in column 164, the last piece the rest; joined without the marks they
// are the text. Trailing blanks past column 164 are no text.
TEST(MessPri, LongLinesGoOnInTheNextLines) {
  struct Case { std::size_t length; std::size_t pieces; };
  // Each continued line carries 163 characters and the last up to 164, so two lines hold 327 and
  // 328 needs a third. For 4135 characters, 25 pieces take 4075 and the twenty-sixth takes the
  // other 60.
  for (const Case& k : {Case{164, 1}, Case{165, 2}, Case{327, 2}, Case{328, 3}, Case{500, 4},
                        Case{4095 + 40, 26}}) {
    ktr_test::WorkDir wd;
    std::string text;
    // The letters repeat after 26, which does not divide 163, so a character lost or doubled at a
    // cut shows when the pieces are joined.
    for (std::size_t i = 0; i < k.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    auto c = capture_listing([&] {
      // The label is 22 characters long and replaces the first 22 of the text, which keeps the
      // total at the wanted length.
      mess_buf().set(2, " File path :          ", text.substr(22));
      MESS_PRI(2);
    });
    ASSERT_EQ(c.lines.size(), k.pieces + 1) << k.length;
    std::string back;
    for (std::size_t p = 1; p <= k.pieces; ++p) {
      const std::string& l = c.lines[p];
      if (p < k.pieces) {
        ASSERT_EQ(l.size(), 164u) << k.length;
        EXPECT_EQ(l.back(), MESS_MORE);
        back += l.substr(0, 163);
      } else {
        EXPECT_LE(l.size(), 164u);
        back += l;
      }
    }
    EXPECT_EQ(back, " File path :          " + text.substr(22)) << k.length;
  }
  ktr_test::WorkDir wd;
  auto c = capture_listing([] {
    MessBuf& mb = mess_buf();
    const Name padded("/a/name");                     // 4,260 columns, blanks after the name
    mb.set(1, " File path :          ", padded.raw());
    mb.set(2, std::string(300, 'x'));
    mb.set(2, "short again");                         // the rest of the long text goes
    mb.set(3, std::string(200, 'y'));
    MessBuf copy = mb;                                // as a section's stop is carried over
    mb.blank(3);
    mb.line(3) = copy.line(3);
    MESS_PRI(3);
  });
  EXPECT_EQ(c.lines, (std::vector<std::string>{" File path :          /a/name", "short again",
                                               std::string(163, 'y') + "&", std::string(37, 'y')}));
}

// With print unit 0 the block is dropped without a stop, and the listing stays empty.
TEST(MessPri, PrintsNowhereWithoutUnitAndScreen) {
  ktr_test::WorkDir wd;
  auto c = capture_listing([] {
    mess_buf().print_unit = 0;
    mess_buf().set(1, "lost");
    MESS_PRI(1);
  });
  EXPECT_TRUE(c.lines.empty());
}

TEST(Headl, HeadingLinesInThePageHeading) {
  ktr_test::WorkDir wd;
  run_info().user = "tester";
  auto c = capture_listing([] {
    // INI clears the heading lines, which are kept between calls, so the test starts with none.
    headl("", "INI");
    headl("HEADL", "one");
    headl("HEADL", "two");
    // Three heading lines are kept. Once they are filled, each further text replaces the third, so
    // "three" and "four" give way to the last one.
    headl("HEADL", "three");
    headl("HEADL", "four");
    headl("HEADL", "five " + std::string(100, 'x'));
    PAGE_HEAD();
    headl("HEADL", "INI");
    PAGE_HEAD();
  });
  const std::string rule(70, '-');
  // The highest index read below is 11, so twelve lines must exist before the lines are looked at.
  ASSERT_GE(c.lines.size(), 12u) << joined(c.lines);
  EXPECT_EQ(c.lines[0], "");
  EXPECT_EQ(c.lines[1], rule);
  EXPECT_TRUE(c.lines[2].starts_with("Kestrun: ")) << c.lines[2];
  EXPECT_NE(c.lines[2].find(" Run date: "), std::string::npos);
  EXPECT_NE(c.lines[2].find(" Time: "), std::string::npos);
  EXPECT_EQ(c.lines[3], "one");
  EXPECT_EQ(c.lines[4], "two");
  // The heading line is cut at 72 characters: "five " and 67 of the hundred x.
  EXPECT_EQ(c.lines[5], ("five " + std::string(100, 'x')).substr(0, 72));
  EXPECT_EQ(c.lines[6], "USER:   tester");
  EXPECT_EQ(c.lines[7], rule);
  // After HEADL INI the heading shows no heading lines.
  EXPECT_EQ(c.lines[8], "");
  // Without heading lines the user line moves up to directly after the date line, which is why it
  // is found two lines below the rule.
  EXPECT_EQ(c.lines[9], rule);
  EXPECT_EQ(c.lines[11], "USER:   tester");
}

TEST(Headl, TemplateHelpAndLowerCaseWord) {
  ktr_test::WorkDir wd;
  auto c = capture_listing([] {
    headl("", "?");
    headl("", "??");
    headl("headl", "text");
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"HEADL text up to 72 characters", "", " Purpose : give text for table headings",
                                 "   HEADL  this will also be headline no. 3",
                                 "   ??      : print some  HELP text for HEADL data statement", "",
                                 "", " ***ERROR in HEADL data statement for item :", "text", "", MESSAGES_FINISH}))
      << joined(c.lines);
}

// One failure report, called without arguments, and the lines that must be found in its listing.
struct ReportCase {
  std::function<void()> report;
  std::vector<std::string> lines;
};

TEST(Reports, StandardFailureReports) {
  // Numbers have fixed widths and are replaced by stars when they do not fit: 12345 in four
  // columns gives ****, and 1234567 in six gives ******. A blank file name gets its own line from
  // OPEN_ERR, while CLOSE_ERR prints the label with nothing after it. Some cases list just the
  // first lines of the report.
  const std::vector<ReportCase> cases = {
      {[] { ALLOC_ERR(41, "WPARE_DMA-1   "); },
       {"", "***Error met during allocation of memory", "   on location : WPARE_DMA-1",
        "   runtime error No. =   41", "   hint: maybe a bigger memory would help", "", MESSAGES_FINISH}},
      {[] { ALLOC_ERR(12345, "X"); }, {"", "***Error met during allocation of memory",
                                       "   on location : X", "   runtime error No. = ****"}},
      {[] { OPEN_ERR(34, "", 103, "OLCFI_CRE-1"); },
       {"", " ***ERROR found when trying to OPEN a file",
        "    file unit No.                  =     34", "    blank file name",
        "    FORTRAN status variable IOSTAT =    103", "OLCFI_CRE-1",
        "    please contact program responsible", "", MESSAGES_FINISH}},
      {[] { OPEN_ERR(30, "a.DEC  ", 5, "loc"); },
       {"", " ***ERROR found when trying to OPEN a file", "    file unit No.                  =     30",
        "    file name                      = a.DEC"}},
      {[] { CLOSE_ERR(30, "", 7, "loc"); },
       {"", " ***ERROR found when trying to CLOSE a file", "    file unit No.                  =     30",
        "    file name                      =", "    FORTRAN status variable IOSTAT =      7", "loc"}},
      {[] { READ_ERR(34, 1234567, 108, "GET_GSEC-2"); },
       {"", " ***ERROR found during an attempt to READ a file record",
        "    file unit No.                  =     34", "    file record No.                = ******",
        "    FORTRAN status variable IOSTAT =    108", "    location text:  GET_GSEC-2",
        "    please contact program responsible", "", MESSAGES_FINISH}},
      {[] { WRITE_ERR(30, 5, 109, "PUT_DSEC-1"); },
       {"", " ***ERROR found during an attempt to WRITE a file record",
        "    file unit No.                  =     30", "    file record No.                =      5"}},
  };
  for (const auto& rc : cases) {
    // A new work directory for each case keeps the listing of one report out of the next.
    ktr_test::WorkDir wd;
    auto c = capture_listing(rc.report);
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(in_order(c.lines, rc.lines)) << joined(c.lines);
  }
}

// The argument is the number of block lines to print first. Here that is one unset line, so two
// empty lines come before the finish line: the block's own and the one that precedes the finish
// line.
TEST(ErrorStop, OneLineGivesTheEmptyLineAndTheFinishLine) {
  ktr_test::WorkDir wd;
  auto c = capture_listing([] { ERROR_STOP(1); });
  EXPECT_EQ(c.status, 1);
  // The empty line, the finish line, then the attached-files page (its heading alone here).
  ASSERT_GE(c.lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(c.lines.begin(), c.lines.begin() + 3),
            (std::vector<std::string>{"", "", MESSAGES_FINISH}));
  EXPECT_EQ(c.lines[3], "");
  EXPECT_EQ(c.lines[4], std::string(70, '-'));
}

// A stop within a StopNote's scope prints the note's lines after its own, before the place of
// the statement being read; a note whose scope has ended adds nothing. A kept place gives the
// statement's text and place back after the statement is done with.
TEST(ErrorStop, NotesFollowTheStopsLinesAndKeptPlacesOutliveTheStatement) {
  ktr_test::WorkDir wd;
  RunInfo& ri = run_info();
  // The run's state is shared between tests, so the input name is saved here and put back after
  // the stop.
  const Name input = ri.current_input;
  ri.current_input.assign("/x/run.INP");
  input_line().copy.assign("  DESEC PA=slab FS=1-50");
  int kept = 0;
  {
    // The place exists as long as this object does. Keeping it inside the scope gives a number
    // above 0, and after the scope the same call gives 0.
    const StatementPlace place(7);
    kept = keep_statement_place();
  }
  EXPECT_GT(kept, 0);
  EXPECT_EQ(keep_statement_place(), 0) << "no statement is being read";
  const KeptStatement k = kept_statement(kept);
  // The kept text has lost the two leading blanks of the input line.
  EXPECT_EQ(k.text, "DESEC PA=slab FS=1-50");
  EXPECT_EQ(k.place, "    statement in line 7 of input file : /x/run.INP");
  // A number that was never given out returns an empty place and does not stop the run.
  EXPECT_TRUE(kept_statement(kept + 1).place.empty());
  { const StopNote gone({"    gone"}); }
  auto c = capture_listing([&] {
    const StatementPlace place(9);
    // Notes are printed from the outer scope to the inner one, and the place of the statement
    // follows them although it was set first.
    const StopNote outer({"    outer 1", "    outer 2"});
    const StopNote inner({"    inner"});
    mess_buf().set(2, " ***ERROR : the stop's own line");
    ERROR_STOP(2);
  });
  // Restored before the first ASSERT, since a failing ASSERT leaves the test and would skip it.
  ri.current_input = input;
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(c.lines.begin(), c.lines.begin() + 6),
            (std::vector<std::string>{"", " ***ERROR : the stop's own line", "    outer 1", "    outer 2", "    inner",
                                      "    statement in line 9 of input file : /x/run.INP"}));
}

// The array has no initial values of its own, so a zero in a new entry comes from the table.
struct Rec {
  int w[3];
};

TEST(StatTable, GrowsFromSixteenByDoublingAndIniReleases) {
  StatTable<Rec> t("TEST_DMA");
  EXPECT_EQ(t.capacity(), 0);
  // The capacity becomes 16 with the first entry, 32 with the seventeenth and 64 with the
  // thirty-third, so forty entries end at 64.
  for (int i = 1; i <= 40; ++i) {
    // The reference is used before the next append, which may enlarge the table.
    Rec& r = t.append();
    EXPECT_EQ(r.w[0], 0);
    r.w[0] = i;
    if (i == 1) { EXPECT_EQ(t.capacity(), 16); }
    if (i == 17) { EXPECT_EQ(t.capacity(), 32); }
  }
  EXPECT_EQ(t.capacity(), 64);
  EXPECT_EQ(t.count(), 40);
  // Entries are numbered from 1 and must have kept their values through both enlargements.
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(t(i).w[0], i);
  // Without an argument ini gives up the capacity as well as the entries; with 16 it provides room
  // at once while the count stays 0.
  t.ini();
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(t.capacity(), 0);
  t.ini(16);
  EXPECT_EQ(t.capacity(), 16);
  EXPECT_EQ(t.count(), 0);
}

}  // namespace

namespace {

// print_text writes its lines and returns, so the stop's listing follows in the same capture.
// syntax_stop puts an empty line before its message, prints the item without trailing blanks, and
// ends the run with status 1.
TEST(ReaderHelpers, PrintTextAndSyntaxStop) {
  ktr_test::WorkDir wd;
  auto c = capture_listing([] {
    print_text({"CMPNS ID= FCK=", "", " second"});
    syntax_stop(" ***ERROR in CRWOS data statement syntax for item :", "XYZ=1    ");
  });
  EXPECT_EQ(c.status, 1);
  ASSERT_GE(c.lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(c.lines.begin(), c.lines.begin() + 8),
            (std::vector<std::string>{"CMPNS ID= FCK=", "", " second", "",
                                      " ***ERROR in CRWOS data statement syntax for item :",
                                      "XYZ=1", "", MESSAGES_FINISH}));
}

}  // namespace

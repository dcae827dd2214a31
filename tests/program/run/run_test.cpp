// Whole runs in a temporary folder: the read loop, the preprocessor words, the dispatch,
// the built-in words and the two ends of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/stages/stage_statements.h"
#include "platform/edit.h"
#include "platform/units.h"
#include "program/drivers/dispatch.h"
#include "program/drivers/startup.h"
#include "program/run/run_state.h"
#include "run_fixture.h"

using namespace ktr;
using ktr_test::in_order;
using ktr_test::joined;

namespace {

// FINISH is the beginning of FINISH_ERR, yet the two are told apart, because in_order and count_of
// compare whole lines. A run stopped by an error therefore never satisfies a check for FINISH.
const std::string FINISH_ERR = " Kestrun execution finished due to found error";
const std::string FINISH = " Kestrun execution finished";
const std::string HELP2 = "The following data statements are available :";

// What one whole run leaves: status stays -1 when the program returns without ending the run
// through RunEnded, so a check for 0 also proves that the run was ended properly.
struct RunResult {
  int status;
  std::vector<std::string> listing;
  std::string console;
};

// Runs the text as t.INP and reads back t.out. The WorkDir must be the current folder, since the
// program gets only the bare name. The listing is read after run_program has closed every unit, so
// its last lines are on disk. Trailing blanks are stripped from each line, so an expected line
// must not end in a blank.
RunResult run_input(ktr_test::WorkDir& wd, const std::string& input) {
  wd.write("t.INP", input);
  auto r = ktr_test::run_program({"t.INP"});
  return {r.status, wd.lines("t.out"), r.console};
}

// Counts lines equal to s from end to end. A line that merely contains s, or has extra leading
// blanks, is not counted.
int count_of(const std::vector<std::string>& lines, const std::string& s) {
  int n = 0;
  for (const auto& l : lines) n += l == s;
  return n;
}

// Pins the sizes of both lists and a few fixed positions. Adding a statement word changes the
// counts here, the full lists in the next test and, if the help text grows, the HELP test further
// down.
TEST(StatementTable, WordsOrderAndBroadcast) {
  auto table = statement_table();
  ASSERT_EQ(table.size(), 83u);
  EXPECT_EQ(table[0].word, "??");
  EXPECT_EQ(table[1].word, "?");
  EXPECT_EQ(table[5].word, "HELP");
  EXPECT_EQ(table[6].word, "EXIT");
  EXPECT_EQ(table[7].word, "FILST");
  EXPECT_EQ(table[13].word, "ODBFI");
  EXPECT_EQ(table[82].word, "EXECD");
  auto bc = broadcast_list();
  ASSERT_EQ(bc.size(), 76u);
  EXPECT_EQ(bc[0].word, "LAREA");
  EXPECT_EQ(bc[35].word, "ODBFI");
  EXPECT_EQ(bc[58].word, "HEADL");
  EXPECT_EQ(bc[75].word, "SUBST");
  for (const auto& e : bc)
    for (const char* not_broadcast : {"CRASP", "FACOM", "RMPNL", "DABAS"}) EXPECT_NE(e.word, not_broadcast);
  // Every statement word except these four, plus HEADL, is broadcast.
  int readers = 0;
  for (const auto& e : table) readers += e.builtin == Builtin::None;
  EXPECT_EQ(readers, 79);
  EXPECT_EQ(readers - 4 + 1, 76);
  // Words are found as whole six-character fields.
  EXPECT_NE(find_statement(Word6("STEPCS")), nullptr);
  // TABLE is a statement, but its field is blank in the sixth place, where TABLES has an S. A
  // lookup by prefix would wrongly accept it.
  EXPECT_EQ(find_statement(Word6("TABLES")), nullptr);
  EXPECT_EQ(find_statement(Word6("FATIG")), nullptr);
  int blank = 0;
  for (auto l : help_text()) blank += l.empty();
  EXPECT_EQ(help_text().size(), 80u);
  EXPECT_EQ(blank, 16);
}

// The two lists word by word, and every broadcast word bound to the reader that the
// statement table calls for it.
TEST(StatementTable, ExactOrderOfBothLists) {
  const std::vector<std::string_view> words = {
      "??", "?", "PRIWF", "SUBST", "LISTIN", "HELP", "EXIT", "FILST", "KLNST", "OLCFI", "RFILE",
      "MFILE", "ABAFI", "ODBFI", "LOADC", "BASCO", "REROV", "LORES", "LDFAC", "INPLC", "STFOR", "DECAS",
      "WPARE", "TPCTC", "TPRTC", "TPTTC", "TEMPL", "FSFAC", "DECFI", "STEPFI", "DESEC", "DEPAR",
      "FOUND", "EBEAR", "CMPNS", "CMPEC", "CMPGM", "CMPOS", "CMPNL", "CRWNS", "CRWOS", "CRWEC",
      "TIGHT", "CRASP", "FAVER", "FACOM", "FAPAR", "FAPOS", "WAVED", "RMPNS", "RMPEC", "RMPGM",
      "RMPOS", "RMPNL", "RETYP", "RELOC", "REFAC", "RERES", "LAREA", "SESET", "SRTYP", "SRLOC",
      "SRRES", "TEMAT", "TMPNL", "TETYP", "TELOC", "TELAY", "BESEC", "BRSEC", "BRFOR", "SHSEC",
      "SHAXE", "SHEXT", "TABLE", "MNDIA", "STEPCS", "STEPEL", "STEPCO", "VQFIL", "NONLI", "DABAS",
      "EXECD"};
  const std::vector<std::string_view> broadcast = {
      "LAREA", "CMPNS", "CMPEC", "CMPGM", "CMPOS", "CMPNL", "CRWNS", "CRWOS", "CRWEC", "TIGHT",
      "FAVER", "FAPAR", "FAPOS", "WAVED", "RMPNS", "RMPEC", "RMPGM", "RMPOS", "RETYP", "RELOC",
      "REFAC", "RERES", "SRTYP", "SRLOC", "SRRES", "STFOR", "TEMAT", "TMPNL", "TETYP", "TELAY",
      "TELOC", "RFILE", "KLNST", "MFILE", "ABAFI", "ODBFI", "OLCFI", "LOADC", "SHAXE", "SHEXT",
      "SHSEC", "BASCO", "REROV", "LORES", "LDFAC", "INPLC", "DECAS", "WPARE", "STEPFI", "DECFI",
      "DESEC", "DEPAR", "SESET", "TPCTC", "TPRTC", "TPTTC", "TEMPL", "FSFAC", "HEADL", "FILST",
      "PRIWF", "BESEC", "BRFOR", "BRSEC", "TABLE", "VQFIL", "MNDIA", "LISTIN", "FOUND", "EBEAR",
      "NONLI", "STEPCS", "STEPEL", "STEPCO", "EXECD", "SUBST"};
  const auto table = statement_table();
  ASSERT_EQ(table.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(table[i].word, words[i]) << i;
  // Among the first seven words only indices 2 to 4 (PRIWF, SUBST, LISTIN) have a reader. The
  // other four are handled by the dispatch itself.
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(table[i].builtin == Builtin::None, i >= 2 && i <= 4) << table[i].word;
  const auto bc = broadcast_list();
  ASSERT_EQ(bc.size(), broadcast.size());
  for (std::size_t i = 0; i < broadcast.size(); ++i) {
    EXPECT_EQ(bc[i].word, broadcast[i]) << i;
    const StatementEntry* e = find_statement(Word6(bc[i].word));
    // HEADL is broadcast but has no table entry, so there is nothing to compare its reader with
    // and the function is named directly.
    if (bc[i].word == "HEADL") {
      EXPECT_EQ(e, nullptr);
      EXPECT_EQ(bc[i].reader, &HEADL_DMA);
    } else {
      ASSERT_NE(e, nullptr) << bc[i].word;
      EXPECT_EQ(e->reader, bc[i].reader) << bc[i].word;
    }
  }
  // The loop above only shows that the two lists agree with each other. These checks tie two words
  // to their functions, whose names lack the E of the word.
  EXPECT_EQ(find_statement(Word6("STEPCS"))->reader, &STPCS_DMA);
  EXPECT_EQ(find_statement(Word6("STEPCO"))->reader, &STPCO_DMA);
}

// Words are upper-cased and cut to six characters before the lookup. TABLEXY is reported as
// TABLEX, while STEPCSX becomes the valid word STEPCS and reaches its reader, which then refuses
// the item FOO=1. A change to the cutting would move cases from one kind of message to the other.
TEST(Dispatch, UnknownWordsAndStatementsNotInThisBuild) {
  struct C { std::string line; std::string message; };
  const std::vector<C> cases = {
      {"TABLES X=1", "***ERROR : unknown statement : TABLES"},
      {"TABLEXY", "***ERROR : unknown statement : TABLEX"},
      {"FATIG ID=1", "***ERROR : unknown statement : FATIG"},
      {"CHFIL", "***ERROR : unknown statement : CHFIL"},
      {"DATAV", "***ERROR : unknown statement : DATAV"},
      {"incdfx a.inp", "***ERROR : unknown statement : INCDFX"},
      {"vqfil ID=1", " ERROR in VQFIL data statement syntax for item :"},
      {"STEPCSX FOO=1", " ***ERROR in STEPCS data statement syntax for item :"},
      {"FAPOS ID=2", " ERROR in FAPOS data statement syntax for item :"},
      {"FAPAR UL=0", " ERROR in FAPAR data statement syntax for item :"},
  };
  for (const auto& c : cases) {
    ktr_test::WorkDir wd;
    // The bad line stands between two HELP lines. The first shows that reading had begun and makes
    // the bad line number 2; the second must never run, which the count of one help text below
    // proves.
    RunResult r = run_input(wd, "HELP\n" + c.line + "\nHELP\n");
    EXPECT_EQ(r.status, 1) << c.line;
    EXPECT_TRUE(in_order(r.listing, {HELP2, "", c.message, "    statement in line 2 of input file : " + wd.path() + "/t.INP",
                                     "", FINISH_ERR}))
        << joined(r.listing);
    EXPECT_EQ(count_of(r.listing, HELP2), 1) << "nothing is read after the error";
  }
}

TEST(Dispatch, ControlItemsPassTheStandInsAndTheBuiltInWords) {
  ktr_test::WorkDir wd;
  RunResult r = run_input(wd, "CMPNS ?\ncmpns ??\nTABLE INI\n?\n??\nHELP more items\n");
  EXPECT_EQ(r.status, 0) << joined(r.listing);
  // "?" and "??" reach every broadcast reader; only HEADL is built here.
  EXPECT_EQ(count_of(r.listing, "HEADL text up to 72 characters"), 1);
  EXPECT_EQ(count_of(r.listing, " Purpose : give text for table headings"), 1);
  EXPECT_TRUE(in_order(r.listing, {"HEADL text up to 72 characters", "", std::string(70, '-'),
                                   " Purpose : give text for table headings", HELP2, FINISH}))
      << joined(r.listing);
  // HELP prints its 80 lines, blank ones included.
  std::size_t at = 0;
  while (at < r.listing.size() && r.listing[at] != HELP2) ++at;
  // Keeps the reads below inside the listing, and also fails when no help text was found, since
  // the index is then the listing's size. The text runs from one line before the heading to 78
  // after it: 80 lines, the size help_text() must have.
  ASSERT_LT(at + 78, r.listing.size());
  EXPECT_EQ(r.listing[at - 1], "");
  EXPECT_EQ(r.listing[at + 77], "   XXX ??  will print some HELP text");
  EXPECT_EQ(r.listing[at + 78], "");
}

// An input of comments only counts as empty. The warning about it comes after the warning count
// has been printed, which is why the report still says 0.
TEST(EndOfRun, ReportWarningAndDataVersionLetter) {
  ktr_test::WorkDir wd;
  RunResult r = run_input(wd, "! nothing but a comment\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(in_order(r.listing, {"", std::string(70, '-'), "", " Number of Warnings met during run:      0", "",
                                   "**WARNING : The inp-file appear to be empty or is missing an EXECD-statement.",
                                   "            Example \"EXECD DM=V\"", "", FINISH}))
      << joined(r.listing);
  bool cpu = false, clock = false;
  for (const auto& l : r.listing) {
    // The times differ from run to run, so only the label and the length are checked: 20
    // characters of label and 12 of time make 32.
    cpu |= l.starts_with("TOTAL CPU-TIME    : ") && l.size() == 32;
    clock |= l.starts_with("TOTAL CLOCK-TIME  : ") && l.size() == 32;
  }
  EXPECT_TRUE(cpu && clock) << joined(r.listing);
  EXPECT_EQ(r.listing.back(), FINISH);

  // The second folder is made while the first is still the current one. The destructors run in
  // reverse order, so wd2 steps back into the folder of wd before wd removes it.
  ktr_test::WorkDir wd2;
  // TABLES is an unknown statement and would give status 1 if it were read, so status 0 proves
  // that EXIT stops the reading.
  RunResult v = run_input(wd2, "DATAV B\nEXIT\nTABLES\n");
  EXPECT_EQ(v.status, 0);
  ASSERT_GE(v.listing.size(), 4u);
  // With a data version the closing line carries the letter and is no longer the last line: three
  // more follow it, the last of them blank.
  EXPECT_EQ(v.listing[v.listing.size() - 4], " Kestrun execution finished, data version B");
  EXPECT_EQ(v.listing.back(), "");
}

// One letter is taken with or without the # sign and keeps its case. Two letters are not a
// version: the run goes on as if the letter were blank, and it ends with the plain closing line.
TEST(DataVersion, LetterFromTheDatavItem) {
  struct C { std::string item; std::string letter; };
  const std::vector<C> cases = {{"A", "A"}, {"#A", "A"}, {"AB", ""}, {"#AB", ""}, {"b", "b"}};
  for (const auto& c : cases) {
    ktr_test::WorkDir wd;
    RunResult r = run_input(wd, "DATAV " + c.item + "\n");
    // With an empty letter this text would end in a blank, which the lines of the listing have
    // lost, so it is trimmed before the comparison.
    const std::string start = " Kestrun execution starts, data version " + c.letter;
    EXPECT_TRUE(in_order(r.listing, {"", std::string(trimmed(start))})) << c.item << "\n" << joined(r.listing);
    EXPECT_EQ(r.listing.back(), c.letter.empty() ? FINISH : "");
  }
}

// A line runs when the current letter is found in each of its # items. For version A, "#AB"
// passes, "#A #B" fails on its second item and "#a" fails because case counts. A bare "#" does not
// shut out any version. A line left out is skipped silently, and the run still ends with status 0.
TEST(DataVersion, ItemsSelectTheLinesOfAVersion) {
  struct C { std::string letter, line; bool runs; };
  const std::vector<C> cases = {
      {"A", "HELP #AB", true},  {"C", "HELP #AB", false}, {"A", "HELP #a", false},
      {"A", "HELP #A #B", false}, {"A", "HELP #A #A", true}, {"A", "HELP #", true},
  };
  for (const auto& c : cases) {
    ktr_test::WorkDir wd;
    RunResult r = run_input(wd, "DATAV " + c.letter + "\n" + c.line + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.listing, HELP2), c.runs ? 1 : 0) << c.letter << ": " << c.line;
  }
  // Without a DATAV statement any # item is an error, even the bare "#" that passes once a version
  // is set.
  for (const std::string line : {"HELP #A", "HELP #"}) {
    ktr_test::WorkDir wd;
    RunResult r = run_input(wd, line + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(in_order(r.listing, {"", " ***ERROR met reading input:",
                                     "    data version sign # is found but no data version is given",
                                     "    please remove data version sign # from all data lines, or",
                                     "    give wanted data version by DATAV #x statement", "", FINISH_ERR}))
        << joined(r.listing);
  }
}

// From the DATAV line with a file name on, lines are copied and no longer carried out. The HELP
// before it runs, and INCDF nothere.inp is copied as text, so the missing file causes no stop.
// Blank lines, comments and lines of other versions are dropped.
TEST(DataVersion, CopyModeWritesTheFilteredInput) {
  ktr_test::WorkDir wd;
  RunResult r = run_input(wd,
                    "HELP\n"
                    "DATAV B copy.inp\n"
                    "CMPNS #AB ID=1\n"
                    "CMPNS #A ID=2\n"
                    "\n"
                    "! comment\n"
                    "EXECD DM=V\n"
                    "INCDF nothere.inp\n"
                    "TABLE X=1 #B\n");
  EXPECT_EQ(r.status, 0);
  // The # item is cut out and the line is filled with blanks to its old length. "CMPNS #AB ID=1"
  // has 14 characters, so the 10 that remain are followed by 4 blanks. The file is read raw here
  // because lines() would strip them.
  EXPECT_EQ(wd.read("copy.inp"),
            "CMPNS ID=1    \n"
            "EXECD DM=V\n"
            "INCDF nothere.inp\n"
            "TABLE X=1   \n");
  EXPECT_TRUE(in_order(r.listing, {HELP2, " Kestrun execution starts, data version B", "",
                                   " new input file created: copy.inp", " no other actions have been executed",
                                   FINISH}))
      << joined(r.listing);
  EXPECT_EQ(r.listing.back(), FINISH);
  for (const auto& l : r.listing) EXPECT_FALSE(l.starts_with("TOTAL CPU-TIME")) << "no end-of-run report";
}

// Echoing begins with the line after PRI=ON and still includes the line that switches it off.
// Lines are echoed as typed, with blank lines, comments, case and inner blanks kept.
TEST(Echo, PriOnEchoesEveryLineUntilPriOf) {
  ktr_test::WorkDir wd;
  RunResult r = run_input(wd, "PRI=ON\n\n  ! a comment\nHEADL    text\npri=of\nnot echoed line ! x\n");
  EXPECT_EQ(r.status, 1) << "the last line is an unknown statement";
  EXPECT_TRUE(in_order(r.listing, {"", "  ! a comment", "HEADL    text", "pri=of", "",
                                   "***ERROR : unknown statement : NOT"}))
      << joined(r.listing);
  EXPECT_EQ(count_of(r.listing, "PRI=ON"), 0);
  EXPECT_EQ(count_of(r.listing, "not echoed line ! x"), 0);
}

// Opening sub.inp a second time is no loop, because the first reading of it has ended by then. An
// empty file simply hands back to the line after its INCDF.
TEST(Include, NestedFilesAndReturnToTheIncludingFile) {
  ktr_test::WorkDir wd;
  wd.write("sub.inp", "HEADL from sub\n");
  wd.write("empty.inp", "");
  RunResult r = run_input(wd, "INCDF sub.inp\nINCDF empty.inp\nINCDF sub.inp\n??\n");
  EXPECT_EQ(r.status, 0) << joined(r.listing);
  EXPECT_TRUE(in_order(r.listing, {"", " additional input file opened : " + wd.path() + "/sub.inp", "",
                                   " additional input file opened : " + wd.path() + "/empty.inp", "",
                                   " additional input file opened : " + wd.path() + "/sub.inp",
                                   std::string(70, '-'), "from sub", "from sub", "USER:   " + std::string(run_info().user.view())}))
      << joined(r.listing);
  // The run state can still be read here because the fixture resets it only when a WorkDir is made
  // or destroyed. One open file, the main input, shows that each include was taken off the list
  // again.
  EXPECT_EQ(run_info().open_count, 1);
  EXPECT_EQ(run_info().current_input.view(), wd.path() + "/t.INP");
}

// A stop met while a statement is read names the file and the line of the statement: the main
// input or the included file, the line counted with its blank and comment lines, and the count
// of the including file going on after the included one. The stops of the work EXECD runs name
// no line.
TEST(Include, StopsNameTheFileAndLineOfTheStatement) {
  // One input with an optional included file. An empty sub means that no sub.inp is written.
  struct C {
    std::string main, sub;
    std::vector<std::string> want;  // the stop's lines; "@" stands for the work folder
  };
  const std::vector<C> cases = {
      {"HELP\n\n! a comment\nRMPSN ID=1\nHELP\n", "",
       {"***ERROR : unknown statement : RMPSN", "    statement in line 4 of input file : @/t.INP"}},
      {"HELP\nINCDF sub.inp\nHELP\n", "! included\nRETYP ID=1 AR=1.E-3 DI=12 C2=0.04\n\nRMPSN ID=1\n",
       {"***ERROR : unknown statement : RMPSN", "    statement in line 4 of input file : @/sub.inp"}},
      {"HELP\nINCDF sub.inp\nHELP\n", "HELP\nBASCO ID=1 QQ=1\n",
       {" ***ERROR in BASCO data statement syntax, item : QQ=1", "    BASCO takes no item QQ=",
        "    statement in line 2 of input file : @/sub.inp"}},
      {"INCDF sub.inp\n\nTABLES\n", "HELP\nHELP\n",
       {"***ERROR : unknown statement : TABLES", "    statement in line 3 of input file : @/t.INP"}},
      {"HELP\nINCDF sub.inp\n", "CMPNS ID=1 {\n",
       {"***ERROR : illegal character found in line : (marked with *)", "CMPNS ID=1 {", "           *",
        "    statement in line 1 of input file : @/sub.inp"}},
      {"EXECD DM=X\n", "", {" ***ERROR found in EXECD data statement, item:", "DM=X",
                              "    EXECD DM= (design mode: V verify the given reinforcement, S find the section reinforcement, A"
                              " the area one, blank a DEC-file only) takes blank, V, S or A",
                              "    statement in line 1 of input file : @/t.INP"}},
  };
  for (const auto& c : cases) {
    ktr_test::WorkDir wd;
    if (!c.sub.empty()) wd.write("sub.inp", c.sub);
    RunResult r = run_input(wd, c.main);
    EXPECT_EQ(r.status, 1) << c.main;
    // The expected block gets the blank line before the message and the two closing lines. It is
    // compared as one piece and not with in_order, so an extra line inside the stop report fails
    // the test.
    std::vector<std::string> want = {""};
    for (std::string w : c.want) {
      if (const std::size_t at = w.find('@'); at != std::string::npos) w.replace(at, 1, wd.path());
      want.push_back(w);
    }
    want.insert(want.end(), {"", FINISH_ERR});
    // The lines of the stop, one after the other.
    std::size_t at = 0;
    while (at < r.listing.size() && r.listing[at] != want[1]) ++at;
    ASSERT_GE(at, 1u) << c.main << joined(r.listing);
    // Also catches a message that was never printed: the index then equals the listing's size and
    // the block would reach past its end.
    ASSERT_LE(at - 1 + want.size(), r.listing.size()) << c.main << joined(r.listing);
    EXPECT_EQ(std::vector<std::string>(r.listing.begin() + static_cast<long>(at) - 1,
                                       r.listing.begin() + static_cast<long>(at - 1 + want.size())),
              want)
        << c.main << joined(r.listing);
  }
  // A stop of the design EXECD runs names no line.
  ktr_test::WorkDir wd;
  // All three lines are read without an error. Load case 7 is missed only once EXECD starts the
  // work, when there is no longer a statement being read to point at.
  RunResult r = run_input(wd, "BASCO ID=1 LF=1 ILC=7\nDECAS LS=ULS BAS=1\nEXECD DM=V\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(in_order(r.listing, {"     ILC referenced but not found :                   7", "", FINISH_ERR}))
      << joined(r.listing);
  for (const auto& l : r.listing) EXPECT_FALSE(l.starts_with("    statement in line")) << l;
}

// A loop is found when a file that is still open is named again, either through another file (a,
// b, a) or by the main input naming itself.
TEST(Include, LoopsMissingFilesPrefixAndExit) {
  {
    ktr_test::WorkDir wd;
    wd.write("a.inp", "INCDF b.inp\n");
    wd.write("b.inp", "INCDF a.inp\n");
    RunResult r = run_input(wd, "INCDF a.inp\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(in_order(r.listing, {"", " ***ERROR : input file loop ? : " + wd.path() + "/a.inp", "", FINISH_ERR}))
        << joined(r.listing);
  }
  {
    ktr_test::WorkDir wd;
    RunResult r = run_input(wd, "INCDF t.INP\n");
    EXPECT_TRUE(in_order(r.listing, {" ***ERROR : input file loop ? : " + wd.path() + "/t.INP"})) << joined(r.listing);
  }
  {
    ktr_test::WorkDir wd;
    // The prefix is put before the name as it stands, with no slash added. Without a closing slash
    // the folder name and sub.inp run together, and the file is not found.
    RunResult r = run_input(wd, "PREFI " + wd.path() + "\nINCDF sub.inp\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(in_order(r.listing, {"", " ***ERROR : could not open file : " + wd.path() + "sub.inp"}))
        << joined(r.listing);
  }
  {
    ktr_test::WorkDir wd;
    // EXIT in an included file ends the whole run and not just that file. TABLES follows it here
    // and after the INCDF in the main input, and reading either would give status 1.
    wd.write("sub.inp", "HELP\nEXIT\nTABLES\n");
    RunResult r = run_input(wd, "PREFI " + wd.path() + "/\nINCDF sub.inp\nTABLES\n");
    EXPECT_EQ(r.status, 0) << joined(r.listing);
    EXPECT_TRUE(in_order(r.listing, {" additional input file opened : " + wd.path() + "/sub.inp", HELP2, FINISH}));
  }
}

TEST(Include, NestingStopsBeyondThirtyOneLevels) {
  ktr_test::WorkDir wd;
  for (int i = 1; i <= 32; ++i) wd.write("f" + std::to_string(i) + ".inp", "INCDF f" + std::to_string(i + 1) + ".inp\n");
  wd.write("f33.inp", "HELP\n");
  // f1 to f31 fill the 31 levels. f32 exists on disk, so the stop comes from the depth and not
  // from a missing file, and the HELP in f33 is never reached.
  RunResult r = run_input(wd, "INCDF f1.inp\n");
  EXPECT_EQ(r.status, 1);
  // 31 include lines, the report's empty lines, and the empty line of the attached-files page.
  EXPECT_EQ(count_of(r.listing, ""), 31 + 1 + 1 + 1) << joined(r.listing);
  EXPECT_TRUE(in_order(r.listing, {" additional input file opened : " + wd.path() + "/f31.inp", "",
                                   " ***ERROR : INCDF files nested deeper than 31 levels : " + wd.path() + "/f32.inp",
                                   "", FINISH_ERR}))
      << joined(r.listing);
}

TEST(Headl, TextFromTheRawLineAndClear) {
  ktr_test::WorkDir wd;
  RunResult r = run_input(wd,
                    "HEADL   Heading  with   blanks\n"
                    "HEADL            far away\n"
                    "??\n"
                    "CLEAR\n"
                    "??\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count_of(r.listing, "Heading  with   blanks"), 1) << joined(r.listing);
  EXPECT_EQ(count_of(r.listing, "far away"), 0);
}

// All three runs share one WorkDir, so the fixture resets nothing between them. Each run has to
// give its own status whatever the one before it left.
TEST(ErrorStop, ExitStatusIsNonZeroAndNormalEndIsZero) {
  ktr_test::WorkDir wd;
  EXPECT_EQ(run_input(wd, "HELP\n").status, 0);
  EXPECT_EQ(run_input(wd, "NOSUCH\n").status, 1);
  EXPECT_EQ(run_input(wd, "A {\n").status, 1);
}

}  // namespace

namespace {

TEST(StartUp, VersionTextAndDevelopmentWarning) {
  // The version is a field of 11 characters padded with blanks, and a development build adds ".D"
  // within that width.
  EXPECT_EQ(make_version_text("   ").raw(), "6.4.3      ");
  EXPECT_EQ(make_version_text("dev").raw(), "6.4.3.D    ");
  ktr_test::WorkDir wd;
  auto c = ktr_test::capture_listing([] { development_warning(); });
  EXPECT_EQ(c.lines, (std::vector<std::string>{
                         "", " ***WARNING : this is a development version of Kestrun",
                         "    use with caution and only after agreement with the Kestrun team!", "",
                         std::string(70, '-')}));
  EXPECT_EQ(run_info().warnings, 1);
}

// The read loop alone, on an input already open, with state set by the test.
ktr_test::Captured read_loop_on(ktr_test::WorkDir& wd, const std::string& input, int decas) {
  wd.write("loop.inp", input);
  plat::OpenSpec req;
  req.path = "loop.inp";
  req.status = plat::OpenStatus::Old;
  EXPECT_EQ(plat::unit_open(INPUT_UNIT, req), 0);
  RunInfo& ri = run_info();
  ri.input_unit = INPUT_UNIT;
  ri.open_inputs[0] = wd.path() + "/loop.inp";
  ri.open_count = 1;
  ri.current_input = ri.open_inputs[0];
  // Sets the count directly, so the end-of-input comment can be tested without any DECAS line in
  // the input.
  stat_counts().decas = decas;
  return ktr_test::capture_listing([] { READ_LOOP(); });
}

TEST(EndOfInput, DecasWithoutExecdGivesTheComment) {
  ktr_test::WorkDir wd;
  auto c = read_loop_on(wd, "HELP\n", 2);
  // Status 0 and not -1: the read loop ends the run itself at the end of the input and does not
  // return to its caller.
  EXPECT_EQ(c.status, 0);
  EXPECT_TRUE(in_order(c.lines, {"", " Comment: the input-file contains DECAS statement(s)",
                                 "          but no EXECD statement defining a code check key",
                                 "          to start execution without code check, use EXECD",
                                 "          to start execution with    code check, use EXECD DM=V/S/A",
                                 "          the EXECD-statement should be placed at the end of the main inp-file",
                                 "          see User Manual and examples provided for reference",
                                 "", std::string(70, '-')}))
      << joined(c.lines);
  ktr_test::WorkDir wd2;
  auto none = read_loop_on(wd2, "HELP\n", 0);
  for (const auto& l : none.lines) EXPECT_FALSE(l.starts_with(" Comment:"));
}

TEST(DataVersion, CopyFileThatCannotBeOpened) {
  ktr_test::WorkDir wd;
  RunResult r = run_input(wd, "DATAV B nofolder/copy.inp\nHELP\n");
  EXPECT_EQ(r.status, 1);
  // The version line is printed before the copy file is opened, so it appears even though the run
  // then stops.
  EXPECT_TRUE(in_order(r.listing, {" Kestrun execution starts, data version B", "",
                                   " ***ERROR : could not open file : nofolder/copy.inp", "", FINISH_ERR}))
      << joined(r.listing);
}

// Include files read on units of their own: a copy file (unit 20) opened eight levels deep,
// where include units counting up from 13 would have met it, works.
TEST(Include, DeepIncludesKeepClearOfTheCopyUnit) {
  ktr_test::WorkDir wd;
  for (int i = 1; i <= 8; ++i)
    wd.write("l" + std::to_string(i) + ".inp", "INCDF l" + std::to_string(i + 1) + ".inp\nTABLE L=" +
                                                   std::to_string(i) + "\n");
  wd.write("l9.inp", "DATAV A copy.inp\nCMPNS #A ID=9\n");
  RunResult r = run_input(wd, "INCDF l1.inp\nTABLE L=0\n");
  EXPECT_EQ(r.status, 0) << joined(r.listing);
  // Each file has its TABLE line after its INCDF, so the lines arrive from the deepest level
  // outwards: L=8 first, L=0 from the main input last. Copying started in l9.inp stays on while
  // the reading returns through all the including files.
  EXPECT_EQ(wd.read("copy.inp"),
            "CMPNS ID=9   \nTABLE L=8\nTABLE L=7\nTABLE L=6\nTABLE L=5\nTABLE L=4\nTABLE L=3\nTABLE L=2\n"
            "TABLE L=1\nTABLE L=0\n");
}

// Units from 100 up belong to the STEP files (99 + the stage's index); an include is read
// on a unit none of them can reach.
TEST(Include, IncludesKeepClearOfTheStepFileUnits) {
  ktr_test::WorkDir wd;
  wd.write("stage.STEP", "");
  // By that rule these units belong to stages 1, 101, 102 and 201. They are taken before the run
  // starts, so an include given one of them would collide with an open file.
  for (int unit : {100, 200, 201, 300}) {
    plat::OpenSpec req;
    req.path = "stage.STEP";
    req.status = plat::OpenStatus::Old;
    ASSERT_EQ(plat::unit_open(unit, req), 0) << unit;
  }
  wd.write("a.inp", "INCDF b.inp\nTABLE ?\n");
  wd.write("b.inp", "TABLE ?\n");
  RunResult r = run_input(wd, "INCDF a.inp\nEXIT\n");
  EXPECT_EQ(r.status, 0) << joined(r.listing);
  EXPECT_EQ(count_of(r.listing, " additional input file opened : " + wd.path() + "/b.inp"), 1);
}

}  // namespace

namespace {

TEST(StartUp, InputFileThatCannotBeOpened) {
  ktr_test::WorkDir wd;
  wd.write("busy.INP", "HELP\n");
  plat::OpenSpec req;
  req.path = "busy.INP";
  req.status = plat::OpenStatus::Old;
  ASSERT_EQ(plat::unit_open(99, req), 0);
  ASSERT_EQ(plat::unit_write_line(99, "HELP"), 0);  // a file being written cannot be opened again
  auto r = ktr_test::run_program({"busy.INP"});
  EXPECT_EQ(r.status, 1);
  // The message goes to the console because there is no listing yet. The missing busy.out shows
  // that the listing is created only after the input has been opened.
  EXPECT_EQ(r.console, "\n error when opening input  file : busy.INP\n  execution stopped\n");
  EXPECT_FALSE(wd.exists("busy.out"));
}

TEST(ReadLoop, ReadErrorStopsTheRun) {
  ktr_test::WorkDir wd;
  wd.write("loop.inp", "HELP\n");
  plat::OpenSpec req;
  req.path = "loop.inp";
  req.status = plat::OpenStatus::Old;
  req.form = plat::Form::Unformatted;  // a formatted read of it fails
  ASSERT_EQ(plat::unit_open(INPUT_UNIT, req), 0);
  run_info().input_unit = INPUT_UNIT;
  run_info().open_count = 1;
  auto c = ktr_test::capture_listing([] { READ_LOOP(); });
  EXPECT_EQ(c.status, 1);
  std::string want = "  ***READ error occurred during read of input file, status :";
  // The status is written with the program's own number formatting, so the test does not depend on
  // how many blanks stand before it.
  plat::put_list_int(want, plat::IOS_WRONG_FORM);
  EXPECT_TRUE(in_order(c.lines, {"", want, "", FINISH_ERR})) << joined(c.lines);
}

}  // namespace

namespace {

// A DATAV copy named like the input file being read must not replace it.
TEST(DataVersion, CopyFileThatIsTheInputFile) {
  ktr_test::WorkDir wd;
  const std::string input = "HELP\nDATAV B ./t.INP\nCMPNS #B ID=1\n";
  RunResult r = run_input(wd, input);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(in_order(r.listing, {"", " ***ERROR : could not open file : ./t.INP", "", FINISH_ERR}))
      << joined(r.listing);
  // The error status alone would not be enough: opening the file for replacement could already
  // have emptied it, so its contents are compared as well.
  EXPECT_EQ(wd.read("t.INP"), input);
}

}  // namespace

namespace {

// The lines with clock readings cut before them: two runs may lie on either side of a second,
// their input files on either side of a minute.
std::vector<std::string> without_times(std::vector<std::string> lines) {
  for (auto& l : lines) {
    if (l.starts_with("TOTAL CPU-TIME") || l.starts_with("TOTAL CLOCK-TIME") || l.starts_with("Access time") ||
        l.starts_with(" File last saved :"))
      l = l.substr(0, 18);
    if (const auto at = l.find("Run date:"); at != std::string::npos) l = l.substr(0, at);
  }
  return lines;
}

TEST(EndOfRun, ExitAndTheEndOfTheInputGiveTheSameReport) {
  ktr_test::WorkDir a;
  RunResult by_exit = run_input(a, "HELP\nEXIT\nNOSUCH\n");
  ktr_test::WorkDir b;
  RunResult by_end = run_input(b, "HELP\n");
  EXPECT_EQ(by_exit.status, 0);
  // Both listings are already in memory, so it does not matter that the current folder has
  // changed. The two runs worked in folders with different names, which is why the Folder lines
  // are also cut to their label before comparing.
  auto x = without_times(by_exit.listing), y = without_times(by_end.listing);
  for (auto* v : {&x, &y})
    for (auto& l : *v)
      if (l.starts_with(" Folder")) l = " Folder";
  EXPECT_EQ(x, y);
}

TEST(MessPri, ScreenFlagCopiesEveryLineToStandardOutput) {
  ktr_test::WorkDir wd;
  ::testing::internal::CaptureStdout();
  // Standard output is captured from outside, so the exact comparison below also proves that
  // opening and closing the listing print nothing of their own there.
  auto c = ktr_test::capture_listing([] {
    mess_buf().screen_flag = 1;
    mess_buf().set(1, " on both");
    MESS_PRI(1);
  });
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " on both\n");
  EXPECT_EQ(c.lines, std::vector<std::string>{" on both"});
}

}  // namespace

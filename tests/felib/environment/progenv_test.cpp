// Program environment: parameter store, sequential files with backups, status texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "felib/environment/api.h"
#include "felib/environment/progenv.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace drevel;

// Covers the services a run leans on: named parameters, file opening with backups, status texts
// and keyword lookup. They meet in the message file, whose name comes from the parameter store and
// whose open failure is reported with a status text. The store outlives a single test, so a test
// that sets OUTNAME blanks it again at its end. Files are reached through unit numbers, and a unit
// is closed before the next open on it.
TEST(ParameterStore, PutGetReplace) {
  // A missing name and a blank value look the same to the caller: 90 blanks.
  EXPECT_EQ(QLPRMS("GET", "NEVER-STORED"), std::string(90, ' '));
  QLPRMS("PUT", "PRM-A", "first");
  QLPRMS("PUT", "PRM-A", "second");
  QLPRMS("PUT", "prm-a", "other case");
  EXPECT_EQ(trimmed(QLPRMS("GET", "PRM-A")), "second");
  EXPECT_EQ(trimmed(QLPRMS("GET", "prm-a")), "other case");
  QLPRMS("DROP", "PRM-A", "x");  // unknown option: nothing
  EXPECT_EQ(trimmed(QLPRMS("GET", "PRM-A")), "second");
  EXPECT_EQ(QLPRMS("GET", std::string(120, 'N')), std::string(90, ' '));
}

TEST(ParameterStore, FixedFieldAndNulTerminatedEntries) {
  // The filler shows that the whole field is written: nine characters of value, then three blanks.
  // The name is stored with trailing blanks and found without them.
  char value[12];
  std::memset(value, '#', sizeof value);
  ::QLPRMS("PUT", "C-NAME  ", const_cast<char*>("VALUE ONE"), 3, 8, 9);
  ::QLPRMS("GET", "C-NAME", value, 3, 6, sizeof value);
  EXPECT_EQ(std::string(value, sizeof value), "VALUE ONE   ");
  char wanted[] = "xxxxxx";  // the caller presets the length it wants
  cQLPRMS("GET", "C-NAME", wanted);
  EXPECT_EQ(std::string(wanted), "VALUE ");
  cQLPRMS("PUT", "C-OTHER", const_cast<char*>("2"));
  // The preset length also works the other way: a value shorter than the three dots is padded with
  // blanks.
  char got[] = "...";
  cQLPRMS("GET", "C-OTHER", got);
  EXPECT_EQ(std::string(got), "2  ");
  cQLPRMS(nullptr, nullptr, nullptr);  // nothing to do, nothing read
}

TEST(FileNames, JoinTrimAndCase) {
  EXPECT_EQ(CATFNM("", "RUN1  ", ".MLG"), "RUN1.MLG");
  // Trailing blanks of a part go before joining; the joined name is then cut to 9 characters.
  EXPECT_EQ(CATFNM("dir/  ", "name", ".ext", 9), "dir/name.");
  EXPECT_EQ(LENTRM(std::string("ABC \0\0", 6)), 3);
  EXPECT_EQ(LENTRM("    "), 0);
  // The brace is the character right after z, so it catches a range test that runs one too far.
  std::string t = "abc-19z{|}";
  UPCSTR(t);
  EXPECT_EQ(t, "ABC-19Z{|}");
}

TEST(StatusTexts, TableAndOthers) {
  // The number is right-justified in six places, and the text fills up to 72 characters.
  EXPECT_EQ(IOSTXT(29), "    29:FILE NOT FOUND" + std::string(51, ' '));
  EXPECT_EQ(trimmed(IOSTXT(601)), "   601:FILE ALREADY EXISTS");
  EXPECT_EQ(trimmed(IOSTXT(27)), "    27:TOO MANY RECORDS IN I/O STATEMEMT");
  // A number outside the table gets a general text, with the number itself in six places from
  // offset 30.
  const std::string other = IOSTXT(58);
  EXPECT_EQ(other.size(), 72u);
  EXPECT_EQ(other.substr(0, 29), "OPERATING SYSTEM MESSAGE NO.:");
  EXPECT_EQ(other.substr(30, 6), "    58");
  EXPECT_EQ(IOSTXT(58, 30), "OPERATING SYSTEM MESSAGE NO.: ");
  EXPECT_EQ(IOSTXT(ios_code(plat::IOS_NO_FILE)).substr(0, 21), "    29:FILE NOT FOUND");
}

// gtest builds a new fixture object, and with it a new dir_, for each test.
class Files : public ::testing::Test {
 protected:
  std::string path(const char* name) { return dir_.file(name); }
  testsupport::TempDir dir_;
};

TEST_F(Files, NewKeepsTheReplacedFileAsBackup) {
  testsupport::write_file(path("out.lis"), "old contents\n");
  testsupport::write_file(path("out.lis.bak"), "older backup\n");
  const std::string prefix = dir_.path() + "/";
  // The parts are joined as they are, so the prefix has to bring its own slash. There is one
  // backup only: out.lis replaces the older out.lis.bak.
  ASSERT_EQ(OPENSQ(51, prefix, "out", ".lis", "NEW", "FORMATTED"), 0);
  EXPECT_EQ(plat::unit_write_line(51, "new"), 0);
  EXPECT_EQ(CLOSSQ(51), 0);
  EXPECT_EQ(testsupport::read_file(path("out.lis")), "new\n");
  EXPECT_EQ(testsupport::read_file(path("out.lis.bak")), "old contents\n");

  // PRINT keeps a backup the same way.
  ASSERT_EQ(OPNPRT(51, prefix, "out", ".lis", "NEW"), 0);
  EXPECT_EQ(CLOSSQ(51), 0);
  EXPECT_EQ(testsupport::read_file(path("out.lis.bak")), "new\n");
}

TEST_F(Files, StatusesAndForms) {
  const std::string prefix = dir_.path() + "/";
  // 29 is the number IOSTXT words as FILE NOT FOUND; after a failed open the unit stays closed.
  EXPECT_EQ(OPENSQ(52, prefix, "missing", ".dat", "OLD", "FORMATTED"), 29);
  EXPECT_FALSE(plat::unit_is_open(52));

  ASSERT_EQ(OPENSQ(52, prefix, "bin", ".dat", "NEW", "IEEE-UNFORMATTED"), 0);
  EXPECT_EQ(plat::unit_write_urec(52, "abcd", 4), 0);
  EXPECT_NE(plat::unit_write_line(52, "text"), 0);  // unformatted
  CLOSSQ(52);

  testsupport::write_file(path("in.dat"), "one\n");
  ASSERT_EQ(OPENRF(52, prefix, "in", ".dat", "OLD", "FORMATTED"), 0);
  std::string line;
  EXPECT_EQ(plat::unit_read_line(52, line), 0);
  EXPECT_EQ(line, "one");
  EXPECT_NE(plat::unit_write_line(52, "two"), 0);  // read-only
  CLOSSQ(52);

  // APPEND keeps the line already there and writes after it. The form may carry digits after an
  // equals sign; letters there are refused with 45.
  ASSERT_EQ(OPENSQ(52, prefix, "in", ".dat", "APPEND", "FORMATTED=0132"), 0);
  EXPECT_EQ(plat::unit_write_line(52, "two"), 0);
  CLOSSQ(52);
  EXPECT_EQ(testsupport::read_file(path("in.dat")), "one\ntwo\n");

  // A scratch file needs no name.
  ASSERT_EQ(OPENSQ(52, "", "", "", "SCRATCH", "UNFORMATTED"), 0);
  CLOSSQ(52);
  ASSERT_EQ(OPENSQ(52, prefix, "fresh", ".dat", "UNKNOWN", "FORMATTED"), 0);
  CLOSSQ(52);
  EXPECT_TRUE(plat::file_exists(path("fresh.dat")));
}

TEST_F(Files, UnknownStatusOrFormIsAnError) {
  const std::string prefix = dir_.path() + "/";
  EXPECT_EQ(OPENSQ(53, prefix, "x", ".dat", "REPLACE", "FORMATTED"), 45);
  EXPECT_EQ(OPENSQ(53, prefix, "x", ".dat", "new", "FORMATTED"), 45);  // exact upper case
  EXPECT_EQ(OPENSQ(53, prefix, "x", ".dat", "NEW", "BINARY"), 45);
  EXPECT_EQ(OPENSQ(53, prefix, "x", ".dat", "NEW", "FORMATTED=AB"), 45);
  // A name past the system's path length is refused, never cut to another name; a long one
  // that the system takes is opened whole.
  EXPECT_EQ(OPENSQ(53, prefix, std::string(4096, 'x'), ".dat", "NEW", "FORMATTED"), 43);
  std::string deep = dir_.path();
  // mkdir makes one level at a time, so the path grows by one 100-character folder per turn until
  // it has at least 300 characters.
  while (deep.size() < 300) {
    deep += "/" + std::string(100, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  EXPECT_EQ(OPENSQ(53, deep + "/", "x", ".dat", "NEW", "FORMATTED"), 0);
  EXPECT_EQ(CLOSSQ(53), 0);
  EXPECT_TRUE(plat::file_exists(deep + "/x.dat"));
  EXPECT_FALSE(plat::unit_is_open(53));
  // None of the refused opens above may have left a file behind in the test's own folder.
  EXPECT_FALSE(plat::file_exists(path("x.dat")));

  // The plain interface takes the text lengths by value after the other arguments, in the order of
  // the texts. The preset -99 shows that ierr is written.
  int32_t unit = 53, ierr = -99;
  ::OPENSQ(&unit, prefix.data(), "x", ".dat", "BOGUS", "FORMATTED", &ierr, prefix.size(), 1, 4, 5, 9);
  EXPECT_EQ(ierr, 45);
}

TEST_F(Files, BackupRules) {
  // 1 means there was nothing to back up, 0 that the backup was made, and -2 that the name is too
  // long.
  EXPECT_EQ(BAKFIL(path("none"), path("none.bak")), 1);
  testsupport::write_file(path("a"), "A");
  EXPECT_EQ(BAKFIL(path("a"), path("a.bak")), 0);
  EXPECT_EQ(testsupport::read_file(path("a.bak")), "A");
  EXPECT_EQ(BAKFIL(std::string(4096, 'n'), "x"), -2);
  EXPECT_EQ(BAKFIL(std::string(300, 'n'), "x"), 1);  // taken whole: no such file
}

TEST_F(Files, MessageFileOfARun) {
  // With OUTNAME blank the log is DREVEL.MLG in the current folder, so the test has to move into
  // its own folder first.
  testsupport::ChdirGuard here(dir_.path());
  QLPRMS("PUT", "OUTNAME", " ");
  testsupport::write_file(path("DREVEL.MLG"), "previous run\n");
  OPNMLG("DREVEL", 54);
  EXPECT_TRUE(plat::unit_is_open(54));
  // The log this run made is one of its work files, so the end of the run removes it.
  EXPECT_TRUE(plat::is_work_file(path("DREVEL.MLG")));
  // Taken off the list again, so that the file is not removed as part of a run this test never
  // ends.
  plat::forget_work_file(path("DREVEL.MLG"));
  CLOSSQ(54);
  EXPECT_EQ(testsupport::read_file(path("DREVEL.MLG.bak")), "previous run\n");

  // NOOPEN is a special value that opens no file. The unit was closed above, so a wrong open would
  // show.
  QLPRMS("PUT", "OUTNAME", "NOOPEN");
  OPNMLG("DREVEL", 54);
  EXPECT_FALSE(plat::unit_is_open(54));

  QLPRMS("PUT", "OUTNAME", dir_.file("no/such/folder/run.mlg"));
  // The failed open ends the run; with the trap in place this arrives as a RunEnded exception that
  // the test can catch.
  plat::ExitTrap trap;
  testing::internal::CaptureStderr();
  EXPECT_THROW(OPNMLG("DREVEL", 54), plat::RunEnded);
  const std::string box = testing::internal::GetCapturedStderr();
  EXPECT_NE(box.find("Error: Error opening " + dir_.file("no/such/folder/run.mlg")), std::string::npos);
  EXPECT_NE(box.find("Error:     30:OPEN FAILURE"), std::string::npos);
  // Blank again, so that a later test does not pick up the bad path.
  QLPRMS("PUT", "OUTNAME", " ");
}

TEST(RunParameters, KeywordMatching) {
  const std::vector<std::string> list = {"EXECUTABLE", "EXIT", "READ-SUPERELEMENT", "RUN-MODE",
                                         "WRITE-SUPERELEMENT", "EX"};
  // The result is the position in the list, counted from 1, and case does not matter.
  EXPECT_EQ(KEYMAT(list, "run-mode"), 4);
  // R fits both READ and RUN, but S fits only SUPERELEMENT as the second word, which leaves entry
  // 3.
  EXPECT_EQ(KEYMAT(list, "R-S"), 3);   // word by word
  EXPECT_EQ(KEYMAT(list, "EXE"), 1);
  EXPECT_EQ(KEYMAT(list, "EXI"), -2);  // EXIT only in full
  // EX also begins EXECUTABLE, yet this is not ambiguous, because entry 6 equals it.
  EXPECT_EQ(KEYMAT(list, "EX"), 6);    // the full match wins
  EXPECT_EQ(KEYMAT(list, "R"), -1);    // ambiguous
  // -2 stands for no match, also with an empty list, and differs from -1 for several matches.
  EXPECT_EQ(KEYMAT(list, "Q"), -2);
  EXPECT_EQ(KEYMAT({}, "Q"), -2);
  std::string value;
  EXPECT_EQ(PRMGET("RUN-MODE", value, 10), 1);  // nothing given in this system
  EXPECT_EQ(value, std::string(10, ' '));
  EXPECT_FALSE(RUNBAT());
}

}  // namespace

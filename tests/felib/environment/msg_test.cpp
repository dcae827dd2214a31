// The message library: line folding, "$$$$" fields, severities, suppression and the stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "felib/environment/msg.h"
#include "felib/environment/progenv.h"
#include "felib/environment/services.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "support/temp_dir.h"
#include "tests/felib/environment/file_lines.h"

namespace {

using namespace drevel;

constexpr int PRINT = 41;   // the message print unit
constexpr int REPORT = 42;  // the standard print unit (illegal-use reports, walkback)

std::string line_text(int k) {
  return std::string(MSGBUF().area.data() + (k - 1) * 80, 80);
}

std::string padded(std::string s) {
  s.resize(80, ' ');
  return s;
}

class Msg : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::OpenSpec how;
    how.status = plat::OpenStatus::New;
    how.path = dir_.file("print.txt");
    ASSERT_EQ(plat::unit_open(PRINT, how), 0);
    how.path = dir_.file("report.txt");
    ASSERT_EQ(plat::unit_open(REPORT, how), 0);
    int u1 = 5, u2 = REPORT;
    STDUNI(1, u1, u2);
    msg_start(PRINT);
    MSGBUF().abort_armed = true;
  }
  void TearDown() override {
    plat::unit_close(PRINT);
    plat::unit_close(REPORT);
    set_windup(nullptr);
  }
  std::vector<std::string> printed() {
    plat::unit_flush(PRINT);
    return read_lines(dir_.file("print.txt"));
  }
  std::vector<std::string> reported() {
    plat::unit_flush(REPORT);
    return read_lines(dir_.file("report.txt"));
  }
  testsupport::TempDir dir_;
};

TEST_F(Msg, LongTextFoldsIntoContinuationLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
  MSGPUT(text);
  ASSERT_EQ(MSGBUF().count, 3);
  EXPECT_EQ(line_text(1), text.substr(0, 78) + " &");
  EXPECT_EQ(line_text(2), "& " + text.substr(78, 76) + " &");
  EXPECT_EQ(line_text(3), padded("& " + text.substr(154)));
  EXPECT_EQ(text.size() - 154, 46u);
}

TEST_F(Msg, ContinuationPastLine24IsDropped) {
  for (int i = 0; i < 23; ++i) MSGPUT("LINE");
  MSGPUT(std::string(200, 'X'));  // line 24 takes its first piece, the rest has no room
  EXPECT_EQ(MSGBUF().count, 24);
  EXPECT_EQ(line_text(24), std::string(78, 'X') + " &");
  EXPECT_TRUE(reported().empty());
}

TEST_F(Msg, TwentyFifthLineClearsTheBufferWithANotice) {
  for (int i = 0; i < 24; ++i) MSGPUT("LINE");
  MSGPUT("NEW FIRST");
  EXPECT_EQ(MSGBUF().count, 1);
  EXPECT_EQ(line_text(1), padded("NEW FIRST"));
  const auto r = reported();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0], "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
  EXPECT_EQ(r[1], "      SUBROUTINE: MSGPUT");
  EXPECT_EQ(r[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
}

TEST_F(Msg, AppendBreaksAtTheLastBlankThatFits) {
  // Usable width 73 with NSTARS 5.
  MSGPUT(std::string(65, 'L'));
  MSGAPT(1, "AB CD EFGH");  // starts at column 67: "AB CD " fits up to 72
  ASSERT_EQ(MSGBUF().count, 2);
  EXPECT_EQ(line_text(1), padded(std::string(65, 'L') + " AB CD "));
  EXPECT_EQ(line_text(2), padded("EFGH"));

  drevel::MSGCLR();
  MSGPUT(std::string(70, 'L'));
  MSGAPT(1, "AB CD");  // k = 2 characters would fit, no blank among them: a new line
  ASSERT_EQ(MSGBUF().count, 2);
  EXPECT_EQ(line_text(1), padded(std::string(70, 'L')));
  EXPECT_EQ(line_text(2), padded("AB CD"));

  drevel::MSGCLR();
  MSGAPT(-3, "FIRST");  // empty buffer: a new line, negative spacing counts as 0
  MSGAPT(2, "   ");     // empty text appends nothing
  MSGAPI(1, -42);
  MSGAPD(1, 123.456);
  MSGAPR(1, 3.25f);
  MSGAPD(1, 1.0, "X");  // no text for an unknown style
  EXPECT_EQ(MSGBUF().count, 1);
  EXPECT_EQ(line_text(1), padded("FIRST -42 123.456 3.25"));
}

TEST_F(Msg, FieldsAreFilledInOrder) {
  MSGPUT("A $$$$$$$ B $$$$$ C $$$$");
  MSGINT(120);
  MSGINT(99);
  MSGINT(123456);
  EXPECT_EQ(line_text(1), padded("A     120 B    99 C ****"));

  drevel::MSGCLR();
  MSGPUT("NAME=$$$$$$ SHORT=$$ X=$$$$$.$$ Y=$$$$$$E$$$ Z=$$$$ W=$$$$$G$$$");
  MSGTXT("ABC");
  MSGTXT("TOOLONG");
  MSGDBL(3.14159);
  MSGDBL(12345.678);
  MSGDBL(1.5);  // an integer field takes no real
  MSGREA(2.5f);
  EXPECT_EQ(line_text(1), padded("NAME=ABC    SHORT=** X=    3.14 Y= 1.235E+04 Z=**** W= 2.50    "));

  drevel::MSGCLR();
  MSGPUT("FIELDS ACROSS LINES: $$$$");
  MSGPUT("$$$$ AND .$$");
  MSGINT(1);
  MSGINT(2);
  MSGDBL(0.25);
  EXPECT_EQ(line_text(1), padded("FIELDS ACROSS LINES:    1"));
  EXPECT_EQ(line_text(2), padded("   2 AND .25"));
  EXPECT_TRUE(reported().empty());
}

TEST_F(Msg, AFullStopAfterAFieldStaysText) {
  MSGPUT("COUNT $$$$.");
  MSGINT(7);
  EXPECT_EQ(line_text(1), padded("COUNT    7."));
}

TEST_F(Msg, MissingFieldAppendsWithANotice) {
  MSGPUT("NO FIELDS HERE");
  MSGTXT("TEXT");
  MSGINT(5);
  MSGDBL(0.00001);
  EXPECT_EQ(line_text(1), padded("NO FIELDS HERE TEXT 5 1.0E-05"));
  const auto r = reported();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[1], "      SUBROUTINE: FINDLC");
  EXPECT_EQ(r[2].substr(0, 28), "      $$ FIELD NOT FOUND, J=");
}

TEST_F(Msg, OldTextBeyondTheLinesInUseIsNoField) {
  MSGPUT("ONE");
  MSGPUT("TWO $$$$");
  drevel::MSGCLR();
  MSGPUT("FRESH");
  MSGINT(3);
  EXPECT_EQ(line_text(1), padded("FRESH 3"));
}

TEST_F(Msg, FieldEndingInAMarkerStops) {
  plat::ExitTrap trap;
  MSGPUT("BAD $$.$$. FIELD");
  try {
    MSGINT(1);
    FAIL() << "no stop";
  } catch (const plat::RunEnded& e) {
    EXPECT_EQ(e.status, 1);
  }
  const auto r = reported();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[1], "      SUBROUTINE: FINDLC");
  EXPECT_EQ(r[2], "      $$ FIELD MAY NOT END WITH . E F G        0");
}

TEST_F(Msg, EmitWithSeverityStars) {
  MSGPUT("FIRST LINE");
  MSGPUT("SECOND");
  MSGUSE(2);
  MSGPUT("INFO");
  MSGUSE(0);
  MSGPUT("NOTICE");
  MSGUSE(101);
  MSGPUT("CAPPED");
  MSGUSE(7);
  MSGPUT("DEFAULT");
  MSGUSE(-1);
  MSGUSE(2);  // empty buffer: nothing
  EXPECT_EQ(MSGBUF().count, 0);
  const std::vector<std::string> want = {"   ** FIRST LINE", "      SECOND", "      INFO",
                                         "    * NOTICE",      "   ** CAPPED", "      DEFAULT"};
  EXPECT_EQ(printed(), want);
}

TEST_F(Msg, EndCodeOf102OrMoreClosesWithAMessageBox) {
  struct Case {
    int iwar, ierr, isev;
    const char* box;  // what standard error shows, "" for no box
  } cases[] = {
      {2, 4, 2, ""},                              // Drevel's settings: end code 1
      {2, 4, 102, ""},                            // end code 101
      {2, 4, 199, ""},                            // capped at severity 2: end code 101
      {1, 2, 2, ""},                              // end code 2
      {1, 2, 101, ""},                            // end code 101
      {1, 2, 102, "Error:    ** CLOSING LINE\n"},  // end code 102
      {1, 2, 99, ""},                             // default severity 0: end code 100
      {1, 2, -100, ""},                           // help: end code 110
  };
  for (const Case& c : cases) {
    MSGSEV(c.ierr, c.iwar);
    MSGPUT("CLOSING LINE");
    MSGPUT("SECOND LINE");
    testing::internal::CaptureStderr();
    MSGUSE(c.isev);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.box) << c.isev;
  }
  // A box is one line, whatever the text holds.
  MSGPUT("TWO\nPARTS");
  testing::internal::CaptureStderr();
  MSGUSE(102);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error:    ** TWO PARTS\n");
  const auto p = printed();
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[p.size() - 2], "   ** TWO");  // the print unit takes the break as a new record
  EXPECT_EQ(p.back(), "PARTS");
  EXPECT_TRUE(reported().empty());
}

TEST_F(Msg, SuppressionByLevel) {
  MSGLVL("OFF", 0);
  MSGPUT("HIDDEN");
  MSGUSE(0);
  EXPECT_EQ(MSGBUF().count, 0);
  MSGPUT("SHOWN");
  MSGUSE(1);
  MSGLVL("ON", 0);
  MSGPUT("BACK");
  MSGUSE(0);
  MSGLVL("ON", 1);  // counter of severity 0 already 0: a notice
  MSGLVL("OFF", 2);
  MSGLVL("RESET", 0);  // every severity again, the top one included
  MSGPUT("AFTER RESET");
  MSGUSE(2);
  const std::vector<std::string> want = {"    * SHOWN", "      BACK", "   ** AFTER RESET"};
  EXPECT_EQ(printed(), want);
  const auto r = reported();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[2], "      ILLEGAL \"ON: CALL. LEVEL=        1");
}

TEST_F(Msg, IllegalLevelOptionStops) {
  plat::ExitTrap trap;
  EXPECT_THROW(MSGLVL("SOMETIMES", 0), plat::RunEnded);
  const auto r = reported();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[1], "      SUBROUTINE: MSGLVL");
  EXPECT_EQ(r[2].substr(0, 41), "      ILLEGAL VALUE OF OPTION = SOMETIMES");
}

TEST_F(Msg, FetchFirstLine) {
  int len = 0;
  EXPECT_EQ(MSGFTC(len), std::string(80, ' '));
  EXPECT_EQ(len, -1);
  MSGPUT("ONE");
  MSGPUT("TWO $$$");
  MSGFTC(len);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(MSGBUF().count, 1);
  MSGINT(9);
  EXPECT_EQ(MSGFTC(len), padded("TWO   9"));
  EXPECT_EQ(len, 7);
}

TEST_F(Msg, IoStatusLine) {
  MSGOPR(29);
  EXPECT_EQ(line_text(1), padded("    29:FILE NOT FOUND"));
}

TEST_F(Msg, IllegalUseReportAndStop) {
  int windups = 0;
  static int* counter;
  counter = &windups;
  set_windup([] { ++*counter; });
  SWNDUP();
  MSGPUT("KEPT LINE");
  msg_notice("MYSUB", "GOING ON", 17);  // a notice: reported, no stop
  EXPECT_EQ(windups, 0);
  plat::ExitTrap trap;
  EXPECT_THROW(MSGSTP("MYSUB", "STOPPING", -3), plat::RunEnded);
  EXPECT_EQ(windups, 1);
  EXPECT_EQ(GWNDUP(), 0);  // reset before the windup runs
  const std::vector<std::string> want = {
      "***** ILLEGAL USE OF \"MESSAG\" MODULE *****",
      "      SUBROUTINE: MYSUB",
      "      GOING ON       17",
      "      CONTENTS OF MESSAGE BUFFER:",
      "      KEPT LINE",
      " ",
      "***** ILLEGAL USE OF \"MESSAG\" MODULE *****",
      "      SUBROUTINE: MYSUB",
      "      STOPPING       -3",
      "      CONTENTS OF MESSAGE BUFFER:",
      "      KEPT LINE",
      " ",
      "        ",
      "        ",
      " %PROGRAM WALKBACK BY AUXLIB:WALK:",
      " _________________________________",
      "        ",
      " %NOT IMPLEMENTED",
  };
  EXPECT_EQ(reported(), want);
}

TEST_F(Msg, SystemErrorReportsWindsUpAndEnds) {
  int windups = 0;
  static int* counter;
  counter = &windups;
  set_windup([] { ++*counter; });
  MSGPUT("CANNOT GO ON, FLAG= $$$$$");
  MSGINT(-2);
  plat::ExitTrap trap;
  testing::internal::CaptureStderr();
  try {
    MSGSYS("IPUSH");
    FAIL() << "no stop";
  } catch (const plat::RunEnded& e) {
    EXPECT_EQ(e.status, 1);
  }
  const std::string box = testing::internal::GetCapturedStderr();
  EXPECT_EQ(box, "Error: ***** SYSTEM ERROR IN ROUTINE: IPUSH *****\n");
  EXPECT_EQ(windups, 1);
  EXPECT_EQ(MSGBUF().count, 0);
  const std::vector<std::string> want = {"***** SYSTEM ERROR IN ROUTINE: IPUSH *****",
                                         "      CANNOT GO ON, FLAG=    -2", " "};
  EXPECT_EQ(printed(), want);
  const auto r = reported();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[2], " %PROGRAM WALKBACK BY AUXLIB:WALK:");
}

TEST_F(Msg, ComposingBeforeStartStops) {
  MSGBUF().initialised = false;
  plat::ExitTrap trap;
  EXPECT_THROW(MSGPUT("TOO EARLY"), plat::RunEnded);
  const auto r = reported();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[1], "      SUBROUTINE: MSGICK");
  EXPECT_EQ(r[2], "      MESSAG HAS NOT BEEN INITIALISED        0");
  EXPECT_EQ(r[3], "      MESSAGE BUFFER IS EMPTY.");
}

TEST_F(Msg, StartUpChecksItsSettings) {
  int p = PRINT, nstars = 3, mstaru = 12;
  MESSAG(p, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 10);
  MSGDSU(11);  // clamped to 10 with a notice
  EXPECT_EQ(MSGBUF().lstaru, 10);
  MSGSEV(2, 3);  // ignored
  EXPECT_EQ(MSGBUF().iwar, 2);
  EXPECT_EQ(MSGBUF().ierr, 4);
  const auto r = reported();
  ASSERT_GE(r.size(), 4u * 4);
  EXPECT_EQ(r[2], "      MSTARU TOO LARGE. MAX VALUE USED:       10");
  msg_start(PRINT);
}

TEST_F(Msg, MessageFileReceivesTheLines) {
  plat::OpenSpec how;
  how.status = plat::OpenStatus::New;
  how.path = dir_.file("messages.mlg");
  ASSERT_EQ(plat::unit_open(43, how), 0);
  MSGFIL(43, 1);
  MSGPUT("BELOW THE THRESHOLD");
  MSGUSE(0);
  MSGPUT("KEPT IN THE FILE");
  MSGUSE(2);
  plat::unit_close(43);
  EXPECT_EQ(read_lines(dir_.file("messages.mlg")), std::vector<std::string>{"   ** KEPT IN THE FILE"});
}

TEST_F(Msg, Identification) {
  const LibraryId id = VRMSGL();
  EXPECT_EQ(id.id, "MESSAG");
  EXPECT_EQ(id.version, "6.1-07");
  EXPECT_EQ(id.date, "26-FEB-2016");
}

}  // namespace

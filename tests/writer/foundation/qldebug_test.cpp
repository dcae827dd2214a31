// Message display, message log, console writer and the API trace file.
#include "writer/foundation/qldebug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ql_capture.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltime.h"

namespace {

void fixed_time(QLDateTime* p, bool) { *p = QLDateTime{2024, 3, 5, 7, 8, 9, 45}; }

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test runs in a folder of its own with a fresh trace state and a fixed clock.
class QLDebugOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    char szTemplate[] = "/tmp/qldebug_XXXXXX";
    ASSERT_NE(mkdtemp(szTemplate), nullptr);
    m_dir = szTemplate;
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    QLResetTraceState();
    QLSetTraceFileName(QLString("APItrace.txt"));
    QLSetMessageLogFileName(QLString("TessraAPI.txt"));
    m_pOldTime = QLSetTimeSource(fixed_time);
    m_switches = QLGetMessageSwitches();
  }
  void TearDown() override {
    QLGetMessageSwitches() = m_switches;
    QLSetTimeSource(m_pOldTime);
    std::filesystem::current_path(m_old);
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir, m_old;
  QLTimeSource m_pOldTime = nullptr;
  QLMessageSwitches m_switches;
};

const char* kHeader =
    "Trace file from TessraAPI\n"
    "-----------------------\n\n"
    "File generated : 2024/3/5 7:8:9.045\n\n"
    "Trace output:\n"
    "-------------\n\n";

TEST_F(QLDebugOutput, FirstTraceCreatesTheFileWithHeader) {
  QLOutputCapture out;
  std::ofstream("APItrace.txt") << "old contents\n";
  QLTrace("first %d", 1);
  QLTrace(QLString("second"));
  EXPECT_EQ(read_file("APItrace.txt"), std::string(kHeader) + "first 1\nsecond\n");
  EXPECT_EQ(QLOutputCapture::Console(), "first 1\nsecond\n");  // always echoed
  QLTraceNoNewline("a");
  QLTraceNoNewline(QLString("b"));
  EXPECT_EQ(read_file("APItrace.txt"), std::string(kHeader) + "first 1\nsecond\nab");
  EXPECT_TRUE(QLOutputCapture::Debugger().empty());  // release build: no debugger output
}

TEST_F(QLDebugOutput, ProcessThatNeverTracesLeavesTheFile) {
  QLOutputCapture out;
  std::ofstream("APItrace.txt") << "old\n";
  QLShowMessage(QLString("T"), QLString("m"));
  EXPECT_EQ(read_file("APItrace.txt"), "old\n");
}

TEST_F(QLDebugOutput, TraceTextIsWrittenUnchanged) {
  QLOutputCapture out;
  QLTrace(QLString("100% %s %n done"));
  QLTrace("%s", "50%d");
  EXPECT_EQ(read_file("APItrace.txt"), std::string(kHeader) + "100% %s %n done\n50%d\n");
  EXPECT_EQ(QLOutputCapture::Console(), "100% %s %n done\n50%d\n");
}

TEST_F(QLDebugOutput, BlankTraceNameWritesNoFile) {
  QLOutputCapture out;
  QLSetTraceFileName(QLString("  "));
  QLTrace("line");
  EXPECT_EQ(QLOutputCapture::Console(), "line\n");
  EXPECT_TRUE(std::filesystem::is_empty(m_dir));
  EXPECT_EQ(QLOpenTraceFile(QLString(""), true), nullptr);
}

TEST_F(QLDebugOutput, RenamedTraceAppendsWithoutHeader) {
  QLOutputCapture out;
  QLTrace("one");
  QLSetTraceFileName(QLString("other.txt"));
  QLTrace("two");
  EXPECT_EQ(read_file("other.txt"), "two\n");
}

TEST_F(QLDebugOutput, TraceAtNamesTheSourceFile) {
  QLOutputCapture out;
  QLTraceAt(QLString("c:\\a\\b\\source.cpp"), 7, QLString("abc"));
  QLTraceAt(QLString("plain.cpp"), 123456, QLString("x"));
  QLTraceAt(QLString("c:\\a\\\"q\".cpp"), 1, QLString("y"));
  EXPECT_EQ(read_file("APItrace.txt"),
            std::string(kHeader) + "source.cpp:     7  abc\nplain.cpp: 123456  x\nq.cpp:     1  y\n");
}

TEST_F(QLDebugOutput, ShowMessageDefaultsToConsoleOnly) {
  QLOutputCapture out;
  QLShowMessage(QLString("TITLE"), QLString("text"));
  const std::string sEntry =
      "\n" + std::string(79, '-') + "\n!!!TITLE  message : \ntext\n\n";
  EXPECT_EQ(QLOutputCapture::Console(), sEntry + "\n");
  EXPECT_FALSE(std::filesystem::exists("TessraAPI.txt"));

  QLOutputCapture::Console().clear();
  QLGetMessageSwitches().bLogFile = true;
  QLShowMessage(QLString("TITLE"), QLString("text"));
  QLShowMessage(QLString("TITLE"), QLString("text"));
  EXPECT_EQ(read_file("TessraAPI.txt"), sEntry + sEntry);  // created, then appended

  QLOutputCapture::Console().clear();
  QLGetMessageSwitches().bConsole = false;
  QLGetMessageSwitches().bLogFile = false;
  QLShowMessage(QLString("TITLE"), QLString("text"));
  EXPECT_TRUE(QLOutputCapture::Console().empty());
  QLGetMessageSwitches().bConsole = true;
  QLGetMessageSwitches().bMessages = false;
  EXPECT_FALSE(QLDebugError("f", "x.cpp", 3, "%d", 1));
  EXPECT_TRUE(QLOutputCapture::Console().empty());
}

TEST_F(QLDebugOutput, AllocErrorInTheLog) {
  QLOutputCapture out;
  QLGetMessageSwitches().bConsole = false;
  QLGetMessageSwitches().bLogFile = true;
  QLSetMessageLogFileName(QLString("log.txt"));
  EXPECT_EQ(std::string(~QLGetMessageLogFileName()), "log.txt");
  QLReportAllocError("", "src/x.cpp", 77);
  QLResetAllocErrorFlag();
  EXPECT_EQ(read_file("log.txt"), "\n" + std::string(79, '-') +
                                      "\n!!!ALLOC ERROR  message : \nMemory allocation error."
                                      "\n  Function:   \n  File:       src/x.cpp\n  Line:       77"
                                      "\n\n");
  EXPECT_TRUE(QLOutputCapture::Console().empty());
}

TEST_F(QLDebugOutput, DebugErrorAndConsolePrintf) {
  QLOutputCapture out;
  EXPECT_FALSE(QLDebugError("Func", "f.cpp", 9, "bad value %d%%", 5));
  EXPECT_NE(QLOutputCapture::Console().find(
                "!!!DEBUG ERROR  message : \nbad value 5%\n  Function:   Func\n  File:       f.cpp"
                "\n  Line:       9\n\n"),
            std::string::npos);
  QLOutputCapture::Console().clear();
  QLDebugConsolePrintf("x=%d", 4);
  EXPECT_EQ(QLOutputCapture::Console(), "x=4\n");
}

}  // namespace

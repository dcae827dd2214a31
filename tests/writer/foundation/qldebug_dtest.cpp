// Debug build: trace and console texts also reach the debugger output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ql_capture.h"
#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltime.h"

namespace {

void fixed_time(QLDateTime* p, bool) { *p = QLDateTime{2024, 3, 5, 7, 8, 9, 45}; }

TEST(QLDebugBuildOutput, DebuggerReceivesTraceAndConsole) {
  char szTemplate[] = "/tmp/qldebugd_XXXXXX";
  ASSERT_NE(mkdtemp(szTemplate), nullptr);
  std::filesystem::path dir = szTemplate;
  QLSetTraceFileName(QLString((dir / "APItrace.txt").c_str()));
  QLTimeSource pOld = QLSetTimeSource(fixed_time);
  QLResetTraceState();
  {
    QLOutputCapture out;
    QLTrace("abc");
    QLTraceAt(QLString("c:\\x\\s.cpp"), 7, QLString("t"));
    QLDebugConsolePrintf("p%d", 1);
    const std::string& d = QLOutputCapture::Debugger();
    EXPECT_EQ(d.find("\nTessra API Trace start. 2024/03/05 07:08:09.045\n" + std::string(55, '-') +
                     "\n"),
              0u);
    EXPECT_NE(d.find("abc\n"), std::string::npos);
    EXPECT_NE(d.find("c:\\x\\s.cpp(7) : t\n"), std::string::npos);
    EXPECT_NE(d.find("p1\n"), std::string::npos);
  }
  QLSetTimeSource(pOld);
  std::filesystem::remove_all(dir);
}

}  // namespace

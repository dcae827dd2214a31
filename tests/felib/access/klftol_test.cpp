// The library start-up: a failing I/O system start and too many MD-files end with their
// texts on the print unit and a negative status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "felib/access/access.h"
#include "felib/torven/dg.h"
#include "platform/units.h"

namespace {

using drevel::i32;
using drevel::i64;
namespace fs = std::filesystem;

constexpr int PRINT = 45;

// Each test starts from a library that has not been started, with unit PRINT bound to a file in a
// fresh temporary folder. KLFTOL writes its report there, and printed() reads it back for
// comparison.
class KlftolTest : public ::testing::Test {
 public:
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/klftol_test_XXXXXX";
    dir = mkdtemp(tmpl);
    // The resets run before and after each test because this state outlives a test object; a start
    // made by one test would otherwise still be in force in the next.
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
    drevel::set_dhs_print_hook([](i64, std::string_view) {});
    plat::OpenSpec s;
    s.path = (dir / "print.txt").string();
    s.status = plat::OpenStatus::Replace;
    ASSERT_EQ(plat::unit_open(PRINT, s), 0);
  }
  void TearDown() override {
    plat::unit_close(PRINT);
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
    drevel::set_dhs_print_hook(nullptr);
    fs::remove_all(dir);
  }
  std::string printed() {
    // Closing the unit first puts all its text into the file before the stream reads it. The
    // report can therefore be read only after the last KLFTOL call of a test.
    plat::unit_close(PRINT);
    std::ifstream in(dir / "print.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(KlftolTest, AnIoSystemThatCannotStartIsReported) {
  i64 small = 3000;
  // The length has to be set before KLFTOL, which then meets it during its own start.
  drevel::IDHS00("LENGT", small, 1);   // room for no page pool
  i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
  drevel::KLFTOL(PRINT, -1, nunits, mc, 4, md, ierr);
  EXPECT_LT(ierr, 0);
  EXPECT_EQ(ierr, drevel::dhs().IERR);
  std::string p = printed();
  EXPECT_NE(p.find("*****    CANNOT INITIATE I/O SYSTEM     *****"), std::string::npos) << p;
  EXPECT_NE(p.find("*****        (  TORVEN/DHS  )           *****"), std::string::npos) << p;
  EXPECT_NE(p.find("ERROR RETURN FROM KLFTOL, ERROR FLAG ="), std::string::npos) << p;
}

TEST_F(KlftolTest, TooManyMdFilesAreRefused) {
  i32 nunits = 10, mc[2] = {21, 22}, ierr = 0;
  // One unit more than the 99 named in the report; the array is as long as the count passed with
  // it.
  std::vector<i32> md(100, 0);
  drevel::KLFTOL(PRINT, -1, nunits, mc, 100, md.data(), ierr);
  EXPECT_EQ(ierr, -1);
  std::string p = printed();
  EXPECT_NE(p.find("*****   TOO MANY MD-FILES SPECIFIED     *****"), std::string::npos) << p;
  EXPECT_NE(p.find("NMD=     100, MAX=    99"), std::string::npos) << p;
}

}  // namespace

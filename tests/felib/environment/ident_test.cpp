// Identification block, dates and machine texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string>

#include "felib/environment/ident.h"
#include "felib/environment/progenv.h"

namespace {

using namespace drevel;

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string convert(const std::string& in, std::size_t outlen) {
  std::string out(outlen, '#');
  DATCNV(in, out);
  return out;
}

TEST(Dates, Conversions) {
  EXPECT_EQ(convert("20160307", 11), "07-MAR-2016");
  EXPECT_EQ(convert("07-MAR-2016", 8), "20160307");
  EXPECT_EQ(convert("161231", 9), "31-DEC-16");
  EXPECT_EQ(convert(" 7-MAR-16", 6), "160307");   // a blank day digit becomes 0
  EXPECT_EQ(convert("07-mar-16", 6), "160307");
  EXPECT_EQ(convert("07-XYZ-2016", 8), "20160007");  // an unknown month name gives 00
  EXPECT_EQ(convert("20160307", 10), "##########");  // too short: left alone
  EXPECT_EQ(convert("2016", 11), "###########");     // unknown length: left alone
  EXPECT_EQ(convert("20160307 LATER", 11), "07-MAR-2016");  // cut at the first blank
}

TEST(Dates, TodayForms) {
  const std::string run = DATRUN();
  ASSERT_EQ(run.size(), 8u);
  for (char c : run) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
  std::string back(8, ' ');
  DATCNV(DATTXT(), back);
  EXPECT_EQ(back, run);
  const std::string t = TIMTXT();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
}

TEST(Identification, Block) {
  for (const auto& line : WRDATX("KTR", "1.0", "beta", 3, 80)) EXPECT_EQ(line, std::string(80, ' '));
  for (const auto& line : WRDATX("KTR", "1.0", "beta", 4, 71)) EXPECT_EQ(line, std::string(71, ' '));

  const auto lines = WRDATX("ktr", "1.0  ", "beta", 6, 80);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(8, 10), "DATE:     ");
  EXPECT_EQ(lines[0].substr(18, 11), DATTXT());
  EXPECT_EQ(lines[0].substr(38, 14), "TIME:         ");
  EXPECT_EQ(lines[1].substr(8, 30), pad("PROGRAM:", 10) + pad("TAVIC KTR", 20));
  EXPECT_EQ(lines[1].substr(38, 34), pad("VERSION:", 14) + pad("1.0 BETA", 20));
  EXPECT_EQ(lines[2].substr(8, 10), "COMPUTER: ");
  EXPECT_EQ(lines[2].substr(38, 14), "INSTALLATION: ");
  EXPECT_EQ(lines[3].substr(8, 10), "USER:     ");
  EXPECT_EQ(lines[3].substr(38, 14), "ACCOUNT:      ");
  EXPECT_EQ(lines[4], std::string(80, ' '));
  EXPECT_EQ(lines[5], std::string(80, ' '));
  for (const auto& line : lines) {
    EXPECT_EQ(line.size(), 80u);
    for (char c : line) EXPECT_FALSE(c >= 'a' && c <= 'z') << line;
    EXPECT_EQ(line.substr(72), std::string(8, ' '));
  }
}

TEST(Identification, MachineTexts) {
  char host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  const MachineTexts& m = MACHID();
  EXPECT_EQ(m.installation.size(), 50u);
  EXPECT_EQ(std::string(trimmed(m.installation)), ", " + std::string(host).substr(0, 48));
  EXPECT_FALSE(trimmed(m.cpu).empty());
  EXPECT_EQ(m.os.substr(0, 6), "Linux ");
  EXPECT_FALSE(m.upper);
  EXPECT_EQ(USERNM().size(), 20u);
  EXPECT_EQ(ACCTXT(), std::string(80, ' '));
}

TEST(Identification, ProgramNameAndTable) {
  PRGNAM("PUT", "PROGA");
  PRGNAM("put", "   ");  // a blank value keeps the stored name
  EXPECT_EQ(trimmed(PRGNAM("GET")), "PROGA");
  std::vector<std::string> values;
  EXPECT_EQ(IDTGET("GET", "INSTALLATION", values, 2), 0);
  EXPECT_EQ(values, (std::vector<std::string>{",", ","}));
  std::string text = "ONE TWO";
  std::string item = "FOUR";
  WRDITM("PUT", text, 4, item);
  EXPECT_EQ(text, "ONE TWO , FOUR");
  std::string got(6, ' ');
  WRDITM("GET", text, 2, got);
  EXPECT_EQ(got, "TWO   ");
}

}  // namespace

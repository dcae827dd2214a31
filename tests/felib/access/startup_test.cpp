// The library start-up: the unit/array table by CD-array count, the version line, repeated
// and re-initialised starts, the identification texts, slot release and the number report.
#include "felib/access/api.h"
#include "tests/felib/access/access_fixture.h"

extern "C" void vr3782_(char*, char*, char*, char*, char*, char*, size_t, size_t, size_t, size_t, size_t, size_t);

namespace acc {
namespace {

class StartupTest : public AccessTest {
 public:
  bool start_library() const override { return false; }
  static std::string state_of(int k) {
    const drevel::UnitSlot& s = drevel::unitab()[static_cast<std::size_t>(k)];
    return std::to_string(s.state) + " " + drevel::trim_right(s.owner) + " " + drevel::trim_right(s.text);
  }
};

TEST_F(StartupTest, UnitTableByCdArrayCount) {
  const std::string FREE = "0 <NONE> FREE", NOT = "-2 <NONE> NOT OPENED", DREVEL = "2 KLFTOL INTERNAL DREVEL ARRAY",
                    TORVEN = "2 TORVEN INTERNAL TORVEN ARRAY";
  // Below 10 CD-arrays the I/O system refuses MD-file units (-2); the table is filled first.
  struct Case {
    i32 given, back, status;
    std::vector<std::pair<int, std::string>> slots;
  } cases[] = {
      {10, 30, 0, {{1, FREE}, {6, FREE}, {7, DREVEL}, {9, DREVEL}, {10, DREVEL}, {11, FREE}, {30, FREE}, {31, NOT}, {99, NOT}}},
      {9, 9, -2, {{7, DREVEL}, {9, DREVEL}, {10, DREVEL}, {11, NOT}}},
      {11, 11, 0, {{10, DREVEL}, {11, FREE}, {12, NOT}}},
      {99, 99, 0, {{1, FREE}, {9, FREE}, {10, DREVEL}, {11, TORVEN}, {44, TORVEN}, {45, DREVEL}, {50, DREVEL}, {51, FREE}, {99, FREE}}},
  };
  for (const Case& c : cases) {
    fresh_process();
    i32 ierr = 0;
    i32 n = c.given;
    i32 mc[2] = {21, 22}, md[4] = {23, 24, 25, 26};
    drevel::KLFTOL(PRINT, -1, n, mc, 4, md, ierr);
    EXPECT_EQ(ierr, c.status) << c.given << "\n" << printed();
    EXPECT_EQ(n, c.back);
    for (const auto& [k, want] : c.slots) EXPECT_EQ(state_of(k), want) << "NUNITS " << c.given << " slot " << k;
    EXPECT_EQ(drevel::NINITS(), 1);
    i32 st = 0;
    drevel::CLOS73(0, st);
  }
}

TEST_F(StartupTest, VersionLineRepeatedCallsAndTheClosingLine) {
  i32 ierr = 0;
  start(ierr, 10, 6);   // a report unit: the version line is printed
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(printed_has("Drevel    version 8.3-10   26-FEB-2016")) << printed();
  // A second call changes nothing and is silent with status 0 ...
  drevel::unitab()[3].state = 1;
  std::size_t before = printed().size();
  start(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(printed().size(), before);
  EXPECT_EQ(drevel::unitab()[3].state, 1);
  // ... and reports the status it was given.
  ierr = 7;
  start(ierr);
  EXPECT_EQ(ierr, 7);
  EXPECT_TRUE(printed_has("ERROR RETURN FROM KLFTOL, ERROR FLAG =      7")) << printed();
  EXPECT_EQ(drevel::NINITS(), 1);
}

TEST_F(StartupTest, SilentStartPrintsNoVersionLine) {
  i32 ierr = 0;
  start(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(printed_has("Drevel    version")) << printed();
  EXPECT_EQ(drevel::dhs().IPSWCD, -1);
  EXPECT_EQ(drevel::dhs().IPSWSA, -1);
  EXPECT_EQ(drevel::dhs().IW, PRINT);
}

TEST_F(StartupTest, AnOddRequestStartsAgainWithAFreshTableAndLayerChoice) {
  i32 ierr = 0;
  start(ierr);
  drevel::unitab()[3].state = 1;
  drevel::layer_choice().count = 2;
  std::int64_t odd = 1, got = 0;
  REINFL_SET(&odd);
  REINFL_GET(&got);
  EXPECT_EQ(got, 1);
  start(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(drevel::NINITS(), 2);
  EXPECT_EQ(drevel::unitab()[3].state, 0);
  EXPECT_EQ(drevel::layer_choice().count, -1);
  // The file catalogue names scratch files of this start with the count.
  i64 nws = 1024, mx = 0, istat = 5;
  drevel::dhs().IPSWMD = 0;
  lines.clear();
  ASSERT_EQ(drevel::ICAT00(20, nws, mx, 7, "", istat, 2), 0);
  EXPECT_TRUE(has(path("SCR00072") + " ")) << joined();
  std::int64_t even = 2;
  REINFL_SET(&even);
  start(ierr);
  EXPECT_EQ(drevel::NINITS(), 2);
}

TEST_F(StartupTest, MdFileCountsAtTheLimits) {
  i32 ierr = 0;
  start(ierr, 10, -1, 100);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(printed_has("*****   TOO MANY MD-FILES SPECIFIED     *****"));
  EXPECT_TRUE(printed_has("*****      NMD=     100, MAX=    99     *****")) << printed();
  EXPECT_EQ(drevel::unitab()[1].state, -2);   // the table is left as it was
  // 99 passes this check and is judged by the I/O system, which takes at most 25.
  fresh_process();
  start(ierr, 10, -1, 99);
  EXPECT_LT(ierr, 0);
  EXPECT_EQ(ierr, drevel::dhs().IERR);
  EXPECT_TRUE(printed_has("*****    CANNOT INITIATE I/O SYSTEM     *****")) << printed();
}

TEST_F(StartupTest, IdentificationTextsFitAnyField) {
  char id[7], text[40], ver[8], n1[3], n2[1], date[4];
  VR3782(id, text, ver, n1, n2, date, sizeof id, sizeof text, sizeof ver, sizeof n1, sizeof n2, sizeof date);
  EXPECT_EQ(std::string(id, 7), "DREVELD");
  EXPECT_EQ(std::string(text, 40), drevel::fixed_text("Tavic Interface File Toolkit", 40));
  EXPECT_EQ(std::string(ver, 8), "8.3-10  ");
  EXPECT_EQ(std::string(n1, 3), "   ");
  EXPECT_EQ(std::string(date, 4), "26-F");
  char full[12];
  vr3782_(id, text, ver, n1, n2, full, 7, 40, 8, 3, 1, 12);
  EXPECT_EQ(std::string(full, 12), "26-FEB-2016 ");
}

TEST_F(StartupTest, SlotRelease) {
  i32 ierr = 0;
  start(ierr);
  auto& t = drevel::unitab();
  t[2].state = 1;
  t[3].state = 1;
  t[31].state = -2;
  i32 all = -1;
  RSCR73(&all, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t[2].state, 0);
  EXPECT_EQ(t[3].state, 0);
  EXPECT_EQ(t[7].state, 2);    // only allocated slots
  EXPECT_EQ(t[31].state, -2);
  struct {
    i32 slot, status, after;
  } cases[] = {{0, -1, 0}, {100, -1, 0}, {8, -2, 2}, {4, 1, 0}, {31, 1, 0}};
  t[4].state = 0;
  for (auto c : cases) {
    RSCR73(&c.slot, &ierr);
    EXPECT_EQ(ierr, c.status) << c.slot;
    if (c.slot >= 1 && c.slot <= 99) {
      EXPECT_EQ(t[static_cast<std::size_t>(c.slot)].state, c.after) << c.slot;
    }
  }
}

TEST_F(StartupTest, NumberModelReport) {
  drevel::machine_report(PRINT);
  std::string p = printed();
  for (const char* want :
       {"     ==== Default Real (single precision) ==== ", "     DIGITS(x)       :         24",
        "     EPSILON(x)      :   1.19209E-07", "     Accurate int(real):   16777216",
        "     MINEXPONENT(xd) :      -1021", "     HUGE(id) 9223372036854775807",
        "VALUE 9*10** 1 :                  90", "VALUE 9*10**18 : 9000000000000000000"})
    EXPECT_NE(p.find(want), std::string::npos) << want << "\n" << p;
}

}  // namespace
}  // namespace acc

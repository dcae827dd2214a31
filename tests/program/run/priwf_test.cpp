// PRIWF switching the listing between files, and the checks of SUBST.
#include "program/run/priwf.h"

#include "program/run/filst_fixture.h"

namespace ktr {
namespace {

using Priwf = testing::RunFixture;

TEST_F(Priwf, SwitchesListingBetweenFiles) {
  const std::string first = listing_;
  mess_buf().set(1, " printed into the first listing");
  MESS_PRI(1);
  call(PRIWF_DMA, "PRIWF", {"NF=b.txt"});
  EXPECT_EQ(run_info().output_name.view(), "b.txt");
  call(PRIWF_DMA, "PRIWF", {"nf=b.txt"});  // the same name: nothing happens
  call(PRIWF_DMA, "PRIWF", {"NF=./b.txt"});  // the same file named another way: kept as it is
  call(PRIWF_DMA, "PRIWF", {"PRI="});
  auto a = lines(first);
  ASSERT_GE(a.size(), 3u);
  EXPECT_EQ(a[a.size() - 2], " old output file closed : " + first);
  EXPECT_EQ(a[a.size() - 1], " new output file opened : b.txt");
  EXPECT_EQ(lines(dir_.file("b.txt")), std::vector<std::string>{" current output file is : b.txt"});

  // NF= alone closes the listing; printing then reaches no file.
  call(PRIWF_DMA, "PRIWF", {"NF="});
  EXPECT_EQ(mess_buf().print_unit, 0);
  EXPECT_TRUE(run_info().output_name.is_blank());
  call(PRIWF_DMA, "PRIWF", {"NF=", "PRI="});  // nothing to close; " no current output file"
  call(PRIWF_DMA, "PRIWF", {"NF=c.txt"});
  EXPECT_EQ(mess_buf().print_unit, LISTING_UNIT);
  auto b = lines(dir_.file("b.txt"));
  EXPECT_EQ(b.back(), " current output file closed : b.txt");

  // OF= appends to an old file after its contents.
  call(PRIWF_DMA, "PRIWF", {"OF=b.txt"});
  EXPECT_EQ(lines(dir_.file("c.txt")), std::vector<std::string>{" current output file closed : c.txt"});
  b = lines(dir_.file("b.txt"));
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0], " current output file is : b.txt");
  EXPECT_EQ(b[2], " old output file opened : b.txt");
  call(PRIWF_DMA, "PRIWF", {"OF=b.txt"});  // the current name: nothing happens
  EXPECT_EQ(lines(dir_.file("b.txt")).size(), 3u);
}

TEST_F(Priwf, ScreenFlagAndItems) {
  call(PRIWF_DMA, "PRIWF", {"cw=ON"});
  EXPECT_EQ(mess_buf().screen_flag, 1);
  call(PRIWF_DMA, "PRIWF", {"CW=OFF"});
  EXPECT_EQ(mess_buf().screen_flag, 0);
  call(PRIWF_DMA, "PRIWF", {"CW=ON", "INI", "CW=ON"});  // INI ends the statement
  EXPECT_EQ(mess_buf().screen_flag, 0);
  call(PRIWF_DMA, "PRIWF", {"?"});
  call(PRIWF_DMA, "PRIWF", {"??"});
  mess_buf().screen_flag = 0;
  call_stops(PRIWF_DMA, "PRIWF", {"CW=on"});
  const auto ls = lines();
  EXPECT_TRUE(has(ls, " PRIWF  OF= NF= CW= PRI="));
  EXPECT_TRUE(has(ls, "  PRIWF NF=ex1.kto  CW=OFF"));
  EXPECT_TRUE(has(ls, " ***ERROR in PRIWF command for item :"));
  EXPECT_TRUE(has(ls, "CW=on"));
}

TEST_F(Priwf, OldFileMissingStops) {
  call_stops(PRIWF_DMA, "PRIWF", {"OF=missing.txt"});
  EXPECT_EQ(mess_buf().print_unit, 0);
  EXPECT_EQ(mess_buf().screen_flag, 1);  // the report went to the screen, the only output left
  EXPECT_EQ(lines().back(), " current output file closed : " + listing_);
  mess_buf().screen_flag = 0;
}

// A new listing that cannot be opened (a folder that is not there): the old listing does not
// say it was opened, and ends with what it held before the statement.
TEST_F(Priwf, AFailedNewListingIsNotNamedOpenedInTheOld) {
  mess_buf().set(1, " printed into the first listing");
  MESS_PRI(1);
  call_stops(PRIWF_DMA, "PRIWF", {"NF=no_such_folder/b.txt"});
  for (const std::string& l : lines())
    EXPECT_EQ(l.find("new output file opened"), std::string::npos) << l;
  mess_buf().screen_flag = 0;
}

TEST_F(Priwf, NewListingNeverReplacesAnOpenInput) {
  const std::string input = dir_.file("main.INP");
  testsupport::write_file(input, "HEADL keep me\n");
  ASSERT_EQ(OPEN_SEQ(INPUT_UNIT, input, "FORMATTED", "OLD"), 0);
  call_stops(PRIWF_DMA, "PRIWF", {"NF=main.INP"});
  call_stops(PRIWF_DMA, "PRIWF", {"OF=./main.INP"});
  plat::unit_close(INPUT_UNIT);
  mess_buf().screen_flag = 0;
  EXPECT_EQ(testsupport::read_file(input), "HEADL keep me\n");
  // The report reaches the listing still open.
  const auto ls = lines();
  EXPECT_TRUE(has(ls, " new output file could not be opened :main.INP"));
  EXPECT_TRUE(has(ls, " old output file could not be opened :./main.INP"));
  EXPECT_TRUE(has(ls, "          the file is in use by this run"));
}

TEST_F(Priwf, SubstChecksThenReportsNoMapping) {
  struct Case { std::initializer_list<std::string_view> items; std::string_view line2; std::string line3; };
  const std::string folder = "DIR=\"" + dir_.path() + "\"";
  const Case cases[] = {
      {{"MAP=Z"}, " ***ERROR in SUBST data statement for item :", "          Directory not defined DIR=X"},
      {{"DIR=/tmp"}, " ***ERROR in SUBST data statement for item :", "          Drive not defined MAP=X"},
      {{"MAP=Z", "DRIVE=Y"}, " ***ERROR in SUBST data statement for item :", "DRIVE=Y"},
      {{"map=z", "DIR=/no/such/folder"}, " ***ERROR : SUBST directory not found : /no/such/folder", ""},
      {{"MAP=Z", folder}, " ***ERROR in SUBST command :", " Could not map folder " + folder.substr(4)},
  };
  for (const auto& c : cases) {
    call_stops(SUBST_DMA, "SUBST", c.items);
    const auto ls = lines();
    int at = -1;
    for (int i = int(ls.size()) - 1; i >= 0 && at < 0; --i)
      if (ls[std::size_t(i)] == c.line2) at = i;
    ASSERT_GE(at, 1) << c.line2;
    EXPECT_EQ(ls[std::size_t(at - 1)], " ");
    if (!c.line3.empty()) {
      EXPECT_EQ(ls[std::size_t(at + 1)], c.line3);
    }
  }
  call(SUBST_DMA, "SUBST", {"?"});
  call(SUBST_DMA, "SUBST", {"INI"});
  EXPECT_EQ(lines().back(), " SUBST MAP=Z DIR=\"D:\\Project folder\\project1\\KT\"");
}

}  // namespace
}  // namespace ktr

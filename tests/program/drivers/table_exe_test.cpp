// The table driver: its page heading and empty list, the redirection of the print (NF= made
// empty in place, never removed; OF= and NF= without a name; the listing again at the end),
// the part loop with the request's ranges, and the design-result tables left alone in a run
// without design.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program/projectfiles/dec_layout.h"
#include "program/common/part_tab.h"
#include "program/run/run_state.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/run/run_fixture.h"
#include "tests/program/run/statement_line.h"
#include "program/drivers/table_exe.h"
#include "program/run/run_reset.h"

namespace {

using ktr_test::capture_listing;
using ktr_test::in_order;
using ktr_test::WorkDir;

// The driver run with these TABLE lines, the listing being listing.txt.
ktr_test::Captured run_tables(const WorkDir& wd, const std::vector<std::string>& lines) {
  ktr::run_info().output_name = wd.path() + "/listing.txt";
  ktr::table_requests().ini();
  for (const std::string& l : lines) ktr_test::dispatch_line(l);
  return capture_listing([] { ktr::TABLE_EXE(); });
}

int count_of(const std::vector<std::string>& lines, const std::string& want) {
  int n = 0;
  for (const auto& l : lines) n += l == want ? 1 : 0;
  return n;
}

// Each case from the state a run starts with, whatever the tests before it in this program
// left attached or designed.
class TableExe : public ::testing::Test {
 protected:
  void SetUp() override { ktr::run_reset_all(); }
};

const std::string RT_TITLE = "rebar types defined by RETYP [mm,mm2] :  TABLE TAB=RT";

TEST_F(TableExe, NoRequestPrintsThePageHeadingOnly) {
  WorkDir wd;
  auto c = run_tables(wd, {});
  EXPECT_EQ(c.status, -1);
  ASSERT_FALSE(c.lines.empty());
  EXPECT_EQ(c.lines.back(), "----------------------------------------------------------------------");
  EXPECT_EQ(ktr::table_requests().count(), 0);
}

TEST_F(TableExe, RedirectionHoldsForTheFollowingRequestsOfTheCall) {
  WorkDir wd;
  wd.write("old.tab", "kept line\n");
  auto c = run_tables(wd, {"TABLE TAB=RT OF=old.tab", "TABLE TAB=ND"});
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(count_of(c.lines, RT_TITLE), 0);
  const std::vector<std::string> file = wd.lines("old.tab");
  EXPECT_EQ(file.front(), "kept line");
  EXPECT_TRUE(in_order(file, {RT_TITLE, "***Warning : node displ. table is ordered but is not available"}));
  EXPECT_EQ(ktr::table_requests().count(), 0);
  // The next call prints to the listing again.
  c = run_tables(wd, {"TABLE TAB=RT"});
  EXPECT_EQ(count_of(c.lines, RT_TITLE), 1);
}

TEST_F(TableExe, NewFileIsEmptiedInPlaceNeverRemoved) {
  WorkDir wd;
  wd.write("keep.tab", "an old line\nanother\n");
  ASSERT_EQ(::link((wd.path() + "/keep.tab").c_str(), (wd.path() + "/link.tab").c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat((wd.path() + "/keep.tab").c_str(), &before), 0);
  auto c = run_tables(wd, {"TABLE TAB=RT NF=link.tab"});
  EXPECT_EQ(c.status, -1);
  struct stat after {};
  ASSERT_EQ(::stat((wd.path() + "/link.tab").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one
  const std::vector<std::string> file = wd.lines("keep.tab");  // seen through the other name
  EXPECT_EQ(count_of(file, "an old line"), 0);
  EXPECT_EQ(count_of(file, RT_TITLE), 1);
}

TEST_F(TableExe, NewFileNamingTheListingIsRefused) {
  WorkDir wd;
  ktr::run_info().output_name = wd.path() + "/listing.txt";
  ktr::table_requests().ini();
  ktr_test::dispatch_line("TABLE TAB=RT NF=./listing.txt");
  auto c = capture_listing([] {
    ktr::table_print(" a line printed before the tables");
    ktr::TABLE_EXE();
  });
  EXPECT_TRUE(in_order(c.lines, {" a line printed before the tables", " ***ERROR in TABLE NF=fnm statement",
                                 "    new output file could not be opened", "./listing.txt", RT_TITLE}));
}

TEST_F(TableExe, BlankNamesPrintToTheListing) {
  WorkDir wd;
  auto c = run_tables(wd, {"TABLE TAB=RT OF=", "TABLE TAB=RT NF="});
  EXPECT_EQ(count_of(c.lines, RT_TITLE), 2);
  c = run_tables(wd, {"TABLE TAB=RT OF=missing.tab"});
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR in TABLE OF=fnm statement", "    old output file could not be opened",
                                 "missing.tab", RT_TITLE}));
  EXPECT_FALSE(wd.exists("missing.tab"));
}

TEST_F(TableExe, NodeTableWithoutASourceWarns) {
  WorkDir wd;
  const int warnings = ktr::run_info().warnings;
  auto c = run_tables(wd, {"TABLE TAB=ND"});
  EXPECT_TRUE(in_order(c.lines, {"", "***Warning : node displ. table is ordered but is not available",
                                 "   possible sources of node displ. are :", "   NOD-file", "   OLC-file",
                                 "   QUONDA result file (.KLN)", "   ABAQUS result file (.ABA)", "", "--------------"}));
  EXPECT_EQ(ktr::run_info().warnings, warnings + 1);
}

TEST_F(TableExe, PartLoopAndDesignTablesOfARunWithoutDesign) {
  WorkDir wd;
  // Two parts of the shell-section model; no OLC-file is open, so each table says so.
  std::vector<ktr::PartRecord>& parts = ktr::PART_TAB();
  parts.assign(2, ktr::PartRecord{});
  parts[0].set_name("WALL");
  parts[1].set_name("SLAB");
  for (auto& p : parts) {
    p.set_wi(3, 1);
    p.set_wi(4, 5);
    p.set_wi(5, 1);
    p.set_wi(6, 4);
  }
  auto c = run_tables(wd, {"TABLE TAB=GE PA=WALL FS=3-7", "TABLE TAB=EL", "TABLE TAB=AX PA=wall",
                           "TABLE UR=CS", "TABLE TAB=DR"});
  EXPECT_EQ(c.status, -1);  // the design tables are not reached without design parts
  EXPECT_EQ(count_of(c.lines, "TABLE TAB=GE : shell section geometry for part : WALL"), 1);
  EXPECT_EQ(count_of(c.lines, "TABLE TAB=GE : shell section geometry for part : SLAB"), 0);
  EXPECT_TRUE(in_order(c.lines, {"TABLE TAB=EL : shell section element data for part : WALL",
                                 "TABLE TAB=EL cannot be printed because no OLC-file(s) is found",
                                 "TABLE TAB=EL : shell section element data for part : SLAB"}));
  EXPECT_EQ(count_of(c.lines, "TABLE TAB=AX : shell section 123 axes components for part : WALL"), 0);
  // The design tables say once each why they print nothing.
  for (const char* item : {"UR=CS", "TAB=DR"})
    EXPECT_EQ(count_of(c.lines, std::string(" ***WARNING : TABLE ") + item +
                                    " is not printed: no design model in this run (made by EXECD or attached by DECFI OF=)"),
              1)
        << item;
  const ktr::TablePartCur& p = ktr::TABLE_PART_CUR();  // the last part of the last table
  EXPECT_EQ(p.name.view(), "SLAB");
  parts.clear();
}

TEST_F(TableExe, PeakTendonSearchWithoutLayersChangesNothing) {
  int n = 0;
  float ur = 7.0f, strain = 7.0f;
  int idc = 3;
  ktr::PEAK_TEN_UR(n, &ur, &strain, &idc);
  EXPECT_EQ(idc, 3);
  EXPECT_FLOAT_EQ(ur, 7.0f);
}

}  // namespace

// The driver prints by TABLE_TYPES alone: every type the TABLE item reads has its place and
// printer there but the four that no table of the driver prints, and the types of one printer
// share it (the five shell-section types).
TEST(TableTypes, EveryPrintedTypeHasItsPrinter) {
  std::vector<std::string> unprinted;
  for (const ktr::TableType& t : ktr::TABLE_TYPES) {
    EXPECT_EQ(t.place == ktr::TablePlace::none, t.print == nullptr) << t.key << t.word;
    if (t.print == nullptr) unprinted.push_back(std::string(t.key) + std::string(t.word));
  }
  EXPECT_EQ(unprinted, (std::vector<std::string>{"TAB=PD", "TAB=NL", "TAB=STF", "TAB=STD"}));
  for (ktr::TableCode c : {ktr::TAB_EL, ktr::TAB_IN, ktr::TAB_EX, ktr::TAB_AX, ktr::TAB_GE}) {
    EXPECT_EQ(ktr::table_type(c)->print, ktr::table_printers::shell_sections);
    EXPECT_EQ(ktr::table_type(c)->place, ktr::TablePlace::model_part);
  }
  EXPECT_EQ(ktr::table_type(ktr::TAB_ND)->place, ktr::TablePlace::alone);
  // The entry tests: every table of the design model and the design results but those that say
  // themselves why they print nothing (SST, UR=RR and the tightness tables).
  std::vector<std::string> untested;
  for (const ktr::TableType& t : ktr::TABLE_TYPES) {
    const bool design = t.place == ktr::TablePlace::design_model || t.place == ktr::TablePlace::design_part ||
                        t.place == ktr::TablePlace::design_result;
    if (design && !t.entry_test) untested.push_back(std::string(t.key) + std::string(t.word));
  }
  EXPECT_EQ(untested, (std::vector<std::string>{"TAB=SST", "UR=RR", "UR=CZ", "UR=CT", "UR=NC", "UR=MS"}));
  EXPECT_EQ(ktr::table_type(ktr::UR_MAX)->print, ktr::table_printers::ur_max);
}

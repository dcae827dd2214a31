// The TABLE statement: the request each line stores, the errors that stop the run, the
// selection tests and the current part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/run/run_state.h"
#include "program/tables/table_request.h"
#include "tests/program/run/run_fixture.h"
#include "tests/program/run/statement_line.h"

namespace {

using ktr::TableRequest;
using ktr_test::capture_listing;
using ktr_test::WorkDir;

// One TABLE line read; the stored request (the last of the list).
TableRequest read_line(const std::string& line) {
  // The list is shared by the whole run, so it is emptied first; otherwise requests from an
  // earlier line would upset the count of 1 below.
  ktr::table_requests().ini();
  ktr_test::dispatch_line(line);
  EXPECT_EQ(ktr::table_requests().count(), 1) << line;
  // When the line stored nothing, the count check above has already failed, and a default request
  // is returned so that last() is not asked of an empty list.
  return ktr::table_requests().count() > 0 ? ktr::table_requests().last() : TableRequest{};
}

// The lines of the stop that the line causes (status 1 expected).
std::vector<std::string> stop_lines(const std::string& line) {
  // Starting from an empty list lets the caller check afterwards that the refused line stored
  // nothing.
  ktr::table_requests().ini();
  auto c = capture_listing([&] { ktr_test::dispatch_line(line); });
  EXPECT_EQ(c.status, 1) << line;
  return c.lines;
}

TEST(TableDma, StatementAloneAndDefaults) {
  WorkDir wd;
  const TableRequest r = read_line("TABLE");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.part.is_blank());
  // An FA= that is not given stays -1, distinct from FA=ALL, which stores 0.
  EXPECT_EQ(r.fa, -1);
  EXPECT_EQ(r.al, -270);
  EXPECT_EQ(r.rn, 1);
  EXPECT_FLOAT_EQ(r.tv, -1.0e6f);
  EXPECT_EQ(r.redir, 0);
  EXPECT_EQ(r.lc_count, 0);
  EXPECT_EQ(r.pha_count, 0);
}

TEST(TableDma, ItemsStoreTheirFields) {
  WorkDir wd;
  // A single number fills both ends of a range: HS=2 gives 2 to 2, while FS=3-7 gives 3 to 7.
  TableRequest r = read_line("TABLE TAB=DR PA=WALL FS=3-7 HS=2");
  EXPECT_EQ(r.code, 20);
  EXPECT_EQ(r.part.view(), "WALL");
  EXPECT_EQ(r.fs_first, 3);
  EXPECT_EQ(r.fs_last, 7);
  EXPECT_EQ(r.hs_first, 2);
  EXPECT_EQ(r.hs_last, 2);

  struct Case { const char* line; int code; };
  // Item names may be in lower case (tab=DR gives 20), but a lower-case value such as TAB=dr is
  // refused. The whole value is compared, so DRV is 21 and is not taken for DR.
  for (const Case& c : {Case{"TABLE TAB=DRV", 21}, Case{"TABLE tab=DR", 20}, Case{"TABLE TAB=EL TAB=ST", 32},
                        Case{"TABLE TAB=CMP", 16}, Case{"TABLE TAB=ES", 28}, Case{"TABLE UR=RS", 41},
                        Case{"TABLE UR=MAX", 58}, Case{"TABLE UR=MS", 57}})
    EXPECT_EQ(read_line(c.line).code, c.code) << c.line;

  // UR=RS must stand before RL= and AL=, which are checked against the UR= read so far. Halves
  // round away from zero, 44.5 to 45 and -44.5 to -45. DR= and FM= act as switches: with no value
  // after the sign they store 1.
  r = read_line("TABLE UR=RS RL=ALL AL=44.5 FA=ALL SK=H TV=0.9 DR= FM= ND=3 LS=CRW");
  EXPECT_EQ(r.rl.view(), "ALL");
  EXPECT_EQ(r.al, 45);
  EXPECT_EQ(r.fa, 0);
  EXPECT_EQ(r.sk, 2);
  EXPECT_FLOAT_EQ(r.tv, 0.9f);
  EXPECT_EQ(r.dr, 1);
  EXPECT_EQ(r.fm, 1);
  EXPECT_EQ(r.decimals, 3);
  EXPECT_EQ(r.ls.view(), "CRW");
  EXPECT_EQ(read_line("TABLE UR=RC AL=-44.5").al, -45);
  // TL=ALL is stored as -1, a value that cannot be mistaken for a tendon number such as 7.
  EXPECT_EQ(read_line("TABLE UR=TS TL=ALL").tl, -1);
  EXPECT_EQ(read_line("TABLE UR=TW TL=7").tl, 7);
  EXPECT_EQ(read_line("TABLE FA=2").fa, 2);

  // Commas add triplets to one entry, a repeated ENR= opens a new entry. So 1-9-2,20 is entry 0
  // with two triplets, and 30 is entry 1, filled up to first 30, last 30, step 1.
  r = read_line("TABLE TAB=ND SE=1002 ENR=1-9-2,20 ENR=30 X1=1,1,0 CC=10,5 EL=101 RN=2 ALC=3");
  EXPECT_EQ(r.se, 1002);
  EXPECT_EQ(r.enr_count, 2);
  EXPECT_EQ(r.enr[0].count, 2);
  EXPECT_EQ(r.enr[0].triplets[0], (ktr::Range{1, 9, 2}));
  EXPECT_EQ(r.enr[1].triplets[0], (ktr::Range{30, 30, 1}));
  EXPECT_FLOAT_EQ(r.x1[1], 1.0f);
  EXPECT_FLOAT_EQ(r.cc[0], 10.0f);
  EXPECT_FLOAT_EQ(r.cc_flag, 1.0f);
  EXPECT_EQ(r.el, 101);
  EXPECT_EQ(r.rn, 2);
  EXPECT_EQ(r.alc, 3);

  r = read_line("TABLE PA=wall OF=out.tab");
  EXPECT_EQ(r.part.view(), "wall");  // values keep their case
  EXPECT_EQ(r.redir, 1);
  EXPECT_EQ(r.file.view(), "out.tab");
  r = read_line("TABLE NF=new.tab");
  EXPECT_EQ(r.redir, 2);
  // NF= without a file name is accepted and still selects mode 2.
  EXPECT_EQ(read_line("TABLE NF=").redir, 2);
}

TEST(TableDma, LoadCasesAndPhases) {
  WorkDir wd;
  // Load-case items of different kinds go into one list in the order written. Letters after the
  // colon belong to their own entry only, so the OLC entry keeps blank letters.
  TableRequest r = read_line("TABLE BAS=101-109-2:AB OLC=7");
  ASSERT_EQ(r.lc_count, 2);
  EXPECT_EQ(r.lc[0].kind.view(), "BAS");
  EXPECT_EQ(r.lc[0].letters.view(), "AB");
  EXPECT_EQ(r.lc[0].triplets[0], (ktr::Range{101, 109, 2}));
  EXPECT_EQ(r.lc[1].kind.view(), "OLC");
  EXPECT_TRUE(r.lc[1].letters.is_blank());

  // Phases are expanded while reading, end value included: 0, 30, 60, 90 makes four.
  r = read_line("TABLE PHA=0-90-30");
  ASSERT_EQ(r.pha_count, 4);
  EXPECT_EQ(r.pha[3], 90);
  // A second PHA= replaces the phases of the first, unlike load-case items, which add up.
  r = read_line("TABLE PHA=0-90-30 PHA=180");
  ASSERT_EQ(r.pha_count, 1);
  EXPECT_EQ(r.pha[0], 180);
  // The 24 phases end at 23 x 15 = 345. OLC=1 has to follow, because PHA=ALL as the last item
  // stops the run.
  r = read_line("TABLE PHA=ALL OLC=1");
  ASSERT_EQ(r.pha_count, 24);
  EXPECT_EQ(r.pha[23], 345);
  EXPECT_EQ(read_line("TABLE PHA=90-80").pha_count, 11);  // a falling range steps by -1
}

TEST(TableDma, ErrorsStopWithTheirLines) {
  WorkDir wd;
  const std::string syn = " ***ERROR in TABLE data statement syntax for item :";
  struct Case { const char* line; std::vector<std::string> want; };
  // RL=ALL UR=RS fails on order alone, since no UR= has been read when RL= is checked.
  // PHA=0-360-15 would give 360 / 15 + 1 = 25 phases, one over the limit. BAS=11 is refused
  // although it is the first BAS item, because all kinds share the ten load-case entries.
  const Case cases[] = {
      {"TABLE TAB=XX", {syn, "TAB=XX", " illegal TABLE type"}},
      {"TABLE TAB=dr", {syn, "TAB=dr", " illegal TABLE type"}},
      {"TABLE TAB=", {syn, "TAB=", " illegal TABLE type"}},
      {"TABLE UR=XY", {syn, "UR=XY"}},
      {"TABLE FOO=1", {syn, "FOO=1"}},
      {"TABLE ND=2", {syn, "ND=2"}},
      {"TABLE FS=A", {syn, "FS=A"}},
      {"TABLE RL=ALL UR=RS", {syn + " RL=ALL", "    Definiton of RL= only valid for UR=RS/RC"}},
      {"TABLE TL=ALL UR=TS", {syn + " TL=ALL", "    Definiton of TL= only valid for UR=TS/TW/TC"}},
      {"TABLE UR=CS AL=30", {syn + " AL=30", "    Definiton of AL= only valid for UR=RS/RC"}},
      {"TABLE PHA=0-360-15", {syn + " PHA=0-360-15", "    Too many wave phases, max = 24"}},
      {"TABLE OLC=1 PHA=ALL",
       {syn + " PHA=ALL", "    PHA=ALL as last item is meaningless, no loadcase can follow !"}},
      // A step of 0 can be neither expanded nor matched: refused while reading.
      {"TABLE PHA=0-90-0", {syn, "PHA=0-90-0"}},
      {"TABLE BAS=1-9-0", {syn, "BAS=1-9-0"}},
      {"TABLE ENR=1-9-0", {syn, "ENR=1-9-0"}},
      // Eleven triplets in one item.
      {"TABLE OLC=1,2,3,4,5,6,7,8,9,10,11", {syn, "OLC=1,2,3,4,5,6,7,8,9,10,11"}},
      // An eleventh load-case entry and an eleventh node range entry.
      {"TABLE OLC=1 OLC=2 OLC=3 OLC=4 OLC=5 OLC=6 OLC=7 OLC=8 OLC=9 OLC=10 BAS=11", {syn, "BAS=11"}},
      {"TABLE ENR=1 ENR=2 ENR=3 ENR=4 ENR=5 ENR=6 ENR=7 ENR=8 ENR=9 ENR=10 ENR=11", {syn, "ENR=11"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = stop_lines(c.line);
    EXPECT_TRUE(ktr_test::in_order(lines, c.want)) << c.line << "\n" << ktr_test::joined(lines);
    // A line that stops leaves no partial request, even when the items before the bad one were
    // good.
    EXPECT_EQ(ktr::table_requests().count(), 0) << c.line;
  }
}

TEST(TableDma, ControlItemsAndWarning) {
  WorkDir wd;
  ktr::table_requests().ini();
  auto c = capture_listing([] {
    ktr_test::dispatch_line("TABLE TAB=EL");
    ktr_test::dispatch_line("TABLE TAB=IN");
    ktr_test::dispatch_line("TABLE ? TAB=XX");  // items after "?" are not read
  });
  // TAB=XX would have stopped the run with status 1, so -1 shows that it was skipped. The help
  // line stores no request either, hence the count of 2.
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(ktr::table_requests().count(), 2);
  // The size is asserted, not just expected, because fixed positions are indexed next.
  ASSERT_EQ(c.lines.size(), 47u);
  EXPECT_TRUE(c.lines[0].starts_with(" TABLE OF=fnm"));
  EXPECT_TRUE(c.lines[46].starts_with(" TABLE UR=MAX"));

  c = capture_listing([] { ktr_test::dispatch_line("TABLE ??"); });
  ASSERT_EQ(c.lines.size(), 122u);
  EXPECT_EQ(c.lines[1], "     TABLE statement syntax :");
  EXPECT_EQ(c.lines[121], "     TABLE PA=WALL TAB=EL FS=1-5 HS=4");

  ktr_test::dispatch_line("TABLE INI");
  EXPECT_EQ(ktr::table_requests().count(), 0);
  // INI gives back the storage as well as the entries.
  EXPECT_EQ(ktr::table_requests().capacity(), 0);

  // The counter may already hold warnings from earlier, so only its increase is checked.
  const int warnings = ktr::run_info().warnings;
  c = capture_listing([] { ktr_test::dispatch_line("TABLE INR=1-5 TAB=ND"); });
  EXPECT_EQ(c.status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "***Warning : INR=internal node range is removed",
                                           "       use   ENR=external node range"}));
  EXPECT_EQ(ktr::run_info().warnings, warnings + 1);
  ASSERT_EQ(ktr::table_requests().count(), 1);
  // The warning drops just the INR= item; the rest of the line is stored, here TAB=ND as 24.
  EXPECT_EQ(ktr::table_requests().last().code, 24);
}

TEST(TableDma, ListGrowsKeepingOrder) {
  WorkDir wd;
  ktr::table_requests().ini();
  for (int i = 1; i <= 40; ++i) ktr_test::dispatch_line("TABLE FS=" + std::to_string(i));
  ASSERT_EQ(ktr::table_requests().count(), 40);
  EXPECT_EQ(ktr::table_requests().capacity(), 64);
  // The list is indexed from 1, so element i holds the request of the i-th line.
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(ktr::table_requests()(i).fs_first, i);
  ktr::table_requests().ini();
}

TEST(TableSelection, LoadCaseKeys) {
  WorkDir wd;
  TableRequest r = read_line("TABLE BAS=101-109-2:AB");
  struct Case { const char* key; bool sel; };
  // 105 is 101 + 2 x 2 and fits; 104 falls between the steps and 111 lies past 109. A key without
  // a letter passes even though the entry asks for A or B, and trailing blanks do not matter.
  for (const Case& c : {Case{"BAS105A", true}, Case{"BAS105B", true}, Case{"BAS105C", false},
                        Case{"BAS104A", false}, Case{"OLC105", false}, Case{"BAS105", true},
                        Case{"BAS101   ", true}, Case{"BAS111A", false}})
    EXPECT_EQ(ktr::TABLE_LC_SEL(r, c.key), c.sel) << c.key;

  // Entries are alternatives, so a key needs to fit just one of them. An entry without letters
  // takes any letter, as in BAS3X.
  r = read_line("TABLE BAS=1-5 OLC=7");
  EXPECT_TRUE(ktr::TABLE_LC_SEL(r, "OLC7"));
  EXPECT_TRUE(ktr::TABLE_LC_SEL(r, "BAS3X"));
  EXPECT_FALSE(ktr::TABLE_LC_SEL(r, "ILC3"));
  // A later entry of the same kind is tried when the letters of the first do not fit.
  r = read_line("TABLE ELC=1-3:A ELC=2:B");
  EXPECT_TRUE(ktr::TABLE_LC_SEL(r, "ELC2B"));
  // 3 lies only in the first entry, which wants letter A; the second has the letter B but only
  // number 2.
  EXPECT_FALSE(ktr::TABLE_LC_SEL(r, "ELC3B"));
  // The number is an I5 field: only five digits count.
  r = read_line("TABLE OLC=12345");
  EXPECT_TRUE(ktr::TABLE_LC_SEL(r, "OLC123456"));
  const ktr::LcKey k = ktr::lc_key_parse("BAS12Z    ");
  EXPECT_EQ(k.kind.view(), "BAS");
  EXPECT_EQ(k.number, 12);
  EXPECT_EQ(k.letter, 'Z');
  // No load-case entry: every key.
  EXPECT_TRUE(ktr::TABLE_LC_SEL(read_line("TABLE TAB=DF"), "ILC99"));
}

TEST(TableSelection, LimitStatesAndPhases) {
  WorkDir wd;
  TableRequest r = read_line("TABLE");
  // A request without LS= or PHA= sets no restriction.
  EXPECT_TRUE(ktr::TABLE_LS_SEL(r, "SLS "));
  EXPECT_TRUE(ktr::TABLE_PHA_SEL(r, 30));
  r = read_line("TABLE LS=ULS PHA=0-90-30");
  EXPECT_TRUE(ktr::TABLE_LS_SEL(r, "ULS "));
  EXPECT_FALSE(ktr::TABLE_LS_SEL(r, "ALS "));
  EXPECT_TRUE(ktr::TABLE_PHA_SEL(r, 60));
  EXPECT_FALSE(ktr::TABLE_PHA_SEL(r, 45));
  EXPECT_TRUE(ktr::TABLE_PHA_SEL(r, -1));  // no wave phase
}

TEST(TableSelection, CurrentPartCutToTheRequest) {
  TableRequest r;
  r.fs_first = 3;
  r.fs_last = 7;
  ktr::TABLE_PART_SET("WALL", 1, 5, 1, 4, r);
  // This is a reference to the shared current part, so the second TABLE_PART_SET below shows
  // through p without fetching it again.
  const ktr::TablePartCur& p = ktr::TABLE_PART_CUR();
  // The range is the overlap of both: 1-5 of the part and 3-7 of the request leave 3-5. No HS= was
  // set, so 1-4 stays whole.
  EXPECT_EQ(p.f_first, 3);
  EXPECT_EQ(p.f_last, 5);
  EXPECT_EQ(p.h_first, 1);
  EXPECT_EQ(p.h_last, 4);
  r.fs_first = 0;  // FS=0-7
  ktr::TABLE_PART_SET("WALL", 1, 5, 1, 4, r);
  EXPECT_EQ(p.f_first, 1);
  EXPECT_EQ(p.f_last, 5);
}

TEST(TablePrint, ForcesAndBoundedLines) {
  struct Case { double v; int dec; const char* text; };
  // Halves round away from zero (2.5 to 3, -2.5 to -3), not to the even neighbour. -0.4 prints as
  // 0 without a sign, and nine digits in eight columns become asterisks.
  for (const Case& c : {Case{-1234.5678, 0, "   -1235"}, Case{-1234.5678, 3, "-1234.568"},
                        Case{2.5, 0, "       3"}, Case{-0.4, 0, "       0"}, Case{-2.5, 0, "      -3"},
                        Case{123456789.0, 0, "********"}}) {
    // The row is compared whole, so table_row() has to hand it out empty on each pass.
    plat::Line& l = ktr::table_row();
    ktr::put_force(l, c.dec == 3 ? 9 : 8, c.v, c.dec);
    EXPECT_EQ(l.str(), c.text) << c.v;
  }
  WorkDir wd;
  auto c = capture_listing([] {
    plat::Line& l = ktr::table_row();
    for (int i = 0; i < 30; ++i) l << plat::I(8, 10000000 + i);  // 240 columns
    ktr::table_print(l);
  });
  ASSERT_EQ(c.lines.size(), 1u);
  // The surplus columns are cut off, not wrapped: 240 go in, one line of 164 comes out.
  EXPECT_EQ(c.lines[0].size(), 164u);
}

}  // namespace

#include "program/tables/table_es.h"

namespace {

TEST(TableEs, ElementTypesAndCodesOutsideTheTable) {
  struct Case { int code; const char* name; int number; };
  for (const Case& c : {Case{3, "IHEX", 20}, Case{4, "IPRI", 30}, Case{5, "FQUS", 24}, Case{7, "SCQS", 28},
                        Case{8, "SCTS", 26}, Case{9, "MCQS", 29}, Case{10, "MCTS", 27}, Case{1, "????", 0},
                        Case{2, "????", 0}, Case{6, "????", 0}, Case{-10, "????", 0}}) {
    const ktr::EsElementType t = ktr::es_element_type(c.code);
    EXPECT_EQ(t.name, c.name) << c.code;
    EXPECT_EQ(t.number, c.number) << c.code;
  }
}

}  // namespace

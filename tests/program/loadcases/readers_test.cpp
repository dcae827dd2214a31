// The load statements through the dispatch: their template lines, help texts and error
// messages, one table each.
#include <gtest/gtest.h>

#include "program/loadcases/ldfac.h"
#include "tests/program/loadcases/lc_fixture.h"

namespace ktr {
namespace {

using lctest::ErrorCase;
using lctest::expect_stops;
using lctest::LcRun;
using lctest::run_lines;

using ReaderTexts = LcRun;

TEST_F(ReaderTexts, TemplatesAndHelpTexts) {
  struct Case {
    std::string word;
    // The complete listing of "?", so a statement with two forms, such as BASCO with its fixed and
    // variable factor, needs both lines here in the order printed.
    std::vector<std::string> templ;
    std::size_t help_lines;
    // The second line of the help text; the first is empty for every word in the table.
    std::string heading;
  };
  // Blanks count in these strings, because they are compared character for character: the DEPAR
  // and BASCO templates begin with a blank, the others do not, and the BASCO heading has two
  // blanks before its colon.
  const std::vector<Case> cases = {
      {"DECAS", {"DECAS  LS= DCW= DWP= DTC= POR= DTL= STL= ACC= ILC= BLC= OLC= ELC= BAS=  PHA=  TXT="},
       44, " DECAS data statement syntax :"},
      {"DEPAR",
       {" DEPAR N_LAY= N_ITE= D_SIG= T_TOL= P_TOL= Z_TOL= U_FAI= U_FAT= E_MOD= P_RAT= I_WAV= D_COD="},
       31, " DEPAR data statement syntax :"},
      {"BASCO",
       {" BASCO ID=  LF= TYP= ILC= OLC= ELC= BAS= PLC= BLC=  % fixed factor",
        " BASCO ID= LDF= TYP= ILC= OLC= ELC= BAS= PLC= BLC=  % variable factor"},
       34, " BASCO data statement syntax  :"},
      {"REROV", {"REROV ID= BAS= ELC= VER="}, 17, " REROV data statement syntax :"},
      {"LDFAC", {"LDFAC ID= FA= EX= PA= FS= HS=", "LDFAC ID= Fc1-c2= PA= FS= HS="}, 35,
       " LDFAC data statement syntax :"},
      {"INPLC", {"INPLC ID= N1= N2= N12= M1= M2= M12= V1= V2= PA= FS= HS="}, 23,
       " INPLC data statement syntax :"},
      {"BRSEC", {"BRSEC BS= PA= FS= HS= B1= B2= B3= OLC= TAB="}, 32, " BRSEC data statement syntax :"},
      {"BRFOR", {"BRFOR ID= BS= NF= V2= V3= TM= M2= M3= TAB="}, 20, " BRFOR data statement syntax :"},
  };
  // No reset between the words is needed, since a request for the template or the help leaves the
  // tables as they were; the counts at the end of the test rely on this.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ktr_test::Captured t = run_lines({c.word + " ?"});
    // A status of -1 means that the run was not stopped: asking for a template is no input error.
    EXPECT_EQ(t.status, -1);
    EXPECT_EQ(t.lines, c.templ);
    ktr_test::Captured h = run_lines({c.word + " ??"});
    EXPECT_EQ(h.status, -1);
    // ASSERT and not EXPECT, because the two lines below index into the listing and would read
    // past its end if the help printed nothing. A failure here leaves the whole test, so the words
    // after it in the table are not tried.
    ASSERT_EQ(h.lines.size(), c.help_lines) << ktr_test::joined(h.lines);
    EXPECT_EQ(h.lines[0], "");
    EXPECT_EQ(h.lines[1], c.heading);
  }
  // Help texts that name what the statements take from others.
  ktr_test::Captured d = run_lines({"DECAS ??"});
  EXPECT_TRUE(lctest::has_line(d, " If non-linear FEA is ordered by a NONLI statement only BAS-comb. are legal"));
  EXPECT_TRUE(lctest::has_line(d, " Results of a stored construction stage are included only through a restart"));
  EXPECT_TRUE(lctest::has_line(d, " term of the BAS combination (BASCO RESTART= CS=, with STEPFI OF=)"));
  // BASCO's help names the restart items that its reader takes.
  ktr_test::Captured b = run_lines({"BASCO ??"});
  // The order matters to the user as well: CS= is accepted only after RESTART=, and a CS= without
  // it stops the run, as the BASCO rows of the next test show.
  EXPECT_TRUE(ktr_test::in_order(b.lines, {"   BLC=lc   : data source BRSEC/BRFOR statements",
                                           "   RESTART=n : a stored construction stage: step combination n (STEPCO IDA= or IDD=)",
                                           "   CS=c     : after RESTART=: the construction stage whose STEP file holds it"}))
      << ktr_test::joined(b.lines);
  EXPECT_TRUE(lctest::has_line(d, "               if omitted all available versions are used"));
  ktr_test::Captured p = run_lines({"DEPAR ??"});
  EXPECT_TRUE(lctest::has_line(p, "   I_WAV=s    : imaginary wave sign : +/-1 , default=+1"));
  // "?" and "??" store nothing; REROV takes both as prefixes, the others only whole.
  EXPECT_EQ(run_lines({"REROV ?X"}).lines, std::vector<std::string>{"REROV ID= BAS= ELC= VER="});
  EXPECT_EQ(run_lines({"REROV ??X"}).lines.size(), 17u);
  // Here the "?" stands in the middle of a line that would otherwise be valid. The run goes on,
  // and the count below shows that the OLC=1 after it is not stored as a term.
  EXPECT_EQ(run_lines({"BASCO ID=1 ? OLC=1"}).status, -1);
  EXPECT_EQ(basco_terms().count(), 0);
  // LDFAC is worth its own check: a line with no items at all stores a default record, so "LDFAC
  // ?" must not be taken for such a line.
  EXPECT_EQ(ldfac_table().count(), 0);
}

// Each row is a small run that must stop with status 1 and print its lines in the order given.
// expect_stops adds the closing line of a stopped run itself, so the rows leave it out. An empty
// string in a row stands for a blank line that is printed before the message.
TEST_F(ReaderTexts, SyntaxAndItemMessages) {
  // The tables are emptied before each row, and some rows need that: a BRSEC location line without
  // a section line stops only while no BS= of an earlier row is left. Limits are tried just above
  // their edge where possible: PHA=0-360-15 counts both ends and gives 360/15 + 1 = 25 phases
  // against 24, and OLC=1-7 gives BRSEC 7 against 6. The echo is part of the text: DECAS shows
  // cw=3 as CW=3 and INPLC shows abc as ABC, while BASCO keeps TYP=r.
  expect_stops({
      // DECAS
      {{"DECAS LS=ULS XYZ=1"}, {"", " ***ERROR in DECAS data statement syntax for item : XYZ=1"}},
      {{"DECAS LS=ULS DCW=a OLC=1"}, {" ***ERROR in DECAS data statement syntax for item : DCW=a"}},
      {{"DECAS LS=ULS POR=1 OLC=1"}, {" ***ERROR in DECAS data statement syntax for item : POR=1"}},
      {{"DECAS OLC=1 LS=ULS"},
       {" ***ERROR met in DECAS data statement syntax for item : LS=ULS",
        "    LS= as last item is meaningless, loadcase has to follow !"}},
      {{"DECAS LS=ULS DWP=5"},
       {" ***ERROR in DECAS data statement syntax for item : DWP=5",
        "    DWP= as last item is meaningless, loadcase has to follow !"}},
      {{"DECAS LS=ULS DTY=MB TXT=x"},
       {" ***ERROR in DECAS data statement syntax for item : DTY=MB",
        "    DTY=MB as last item is meaningless, loadcase has to follow !"}},
      {{"DECAS LS=ULS cw=3"},
       {" ***ERROR in DECAS data statement syntax for item : CW=3",
        "    CW= as last item is meaningless, loadcase has to follow !"}},
      {{"DECAS LS=ULS PHA=ALL"},
       {" ***ERROR in DECAS data statement syntax for item : PHA=ALL",
        "    PHA=ALL as last item is meaningless; loadcase should follow !"}},
      {{"DECAS LS=ULS PHA=0-90-15"},
       {" ***ERROR in DECAS data statement syntax for item : PHA=0-90-15",
        "    PHA= as last item is meaningless; loadcase should follow !"}},
      {{"DECAS LS=ULS PHA=0-360-15 OLC=1"},
       {" ***ERROR in DECAS data statement, item: PHA=0-360-15", "    Too many wave phases given, max = 24"}},
      // A step of 0 gives no number of values.
      {{"DECAS LS=ULS PHA=0-90-0 OLC=1"}, {" ***ERROR in DECAS data statement syntax for item : PHA=0-90-0"}},
      {{"DECAS LS=ULS OLC=1-9-0"}, {" ***ERROR in DECAS data statement syntax for item : OLC=1-9-0"}},
      // A version letter outside A to Z has no bit in the version set.
      {{"DECAS LS=ULS BAS=1:a"}, {" ***ERROR in DECAS data statement syntax for item : BAS=1:a"}},
      // DEPAR: keys as written.
      {{"DEPAR d_cod=EC"}, {" ERROR in DEPAR data statement syntax for item :", "d_cod=EC"}},
      {{"DEPAR T_TOL=-0.01"}, {" ERROR in DEPAR data statement syntax for item :", "T_TOL=-0.01"}},
      {{"DEPAR N_LAY=0"}, {" ERROR in DEPAR data statement syntax for item :", "N_LAY=0"}},
      {{"DEPAR I_WAV=2"}, {" ERROR in DEPAR data statement syntax for item :", "I_WAV=2"}},
      {{"DEPAR D_COD=XX"}, {" ERROR in DEPAR data statement syntax for item :", "D_COD=XX"}},
      // BASCO
      {{"BASCO ID=123456789 OLC=1"},
       {"***ERROR in BASCO data statement syntax for item : ID=123456789",
        "   legal ID value has to be 8 charachters or shorter"}},
      {{"BASCO ID=0 OLC=1"},
       {"***ERROR in BASCO data statement syntax for item : ID=0",
        "   legal BAS identity Nos. are : 1 - 99999999"}},
      {{"BASCO ID=x OLC=1"},
       {"***ERROR in BASCO data statement syntax for item : ID=x",
        "   legal BAS identity Nos. are : 1 - 99999999"}},
      {{"BASCO ID=1 LF=1.00000000000000000000001 OLC=1"},
       {"***ERROR in BASCO data statement syntax for item : LF=1.00000000000000000000001",
        "   legal LF factor has to be 22 charachters or shorter"}},
      {{"BASCO ID=1 OLC=1 LF=2.0"},
       {" ***ERROR in BASCO data statement syntax, item : LF=2.0",
        "    this item has no meaning as last item, see User's Manual"}},
      {{"BASCO ID=1 TYP=R"},
       {" ***ERROR in BASCO data statement syntax, item : TYP=R",
        "    this item has no meaning as last item, see User's Manual"}},
      {{"BASCO ID=1 TYP=r OLC=1"}, {" ***ERROR in BASCO data statement syntax, item : TYP=r"}},
      {{"BASCO ID=9 OLC=1 CS=3"},
       {" ***ERROR in BASCO data statement syntax, item : CS=3",
        "          CS=\"step\" must follow after RESTART=\"step load case\""}},
      {{"BASCO ID=1 XLC=1"}, {" ***ERROR in BASCO data statement syntax, item : XLC=1"}},
      {{"BASCO ID=1 OLC=1-x"}, {" ***ERROR in BASCO data statement syntax, item : OLC=1-x"}},
      {{"BASCO ID=1 OLC=1-9-0"}, {" ***ERROR in BASCO data statement syntax, item : OLC=1-9-0"}},
      // REROV
      {{"REROV ID=A BAS=1-20"}, {" ***ERROR in REROV data statement :", "    more than 6 BAS-comb. given"}},
      {{"REROV ID=A BAS=1,2,3,4,5,6,7"}, {" ***ERROR in REROV data statement :", "    more than 6 BAS-comb. given"}},
      {{"REROV ID=A XYZ="}, {" ***ERROR in REROV data statement syntax, item : XYZ="}},
      {{"REROV ID=A ELC=x"}, {" ***ERROR in REROV data statement syntax, item : ELC=x"}},
      {{"REROV ID=a BAS=1"}, {" ***ERROR in REROV data statement syntax, item : ID=a"}},
      {{"REROV ID= BAS=1"}, {" ***ERROR in REROV data statement syntax, item : ID="}},
      // LDFAC
      {{"LDFAC ID=1 F9=1.0"}, {" ***ERROR in LDFAC data statement syntax, item : F9=1.0"}},
      {{"LDFAC ID=1 F0=1.0"}, {" ***ERROR in LDFAC data statement syntax, item : F0=1.0"}},
      {{"LDFAC ID=1 FX=1.0"}, {" ***ERROR in LDFAC data statement syntax, item : FX=1.0"}},
      {{"LDFAC ID=1 F1-X=1.0"}, {" ***ERROR in LDFAC data statement syntax, item : F1-X=1.0"}},
      {{"LDFAC ID=1 F6-4=1.0"}, {" ***ERROR in LDFAC data statement syntax, item : F6-4=1.0"}},
      {{"LDFAC ID=1 EX=a"}, {" ***ERROR in LDFAC data statement syntax, item : EX=a"}},
      {{"LDFAC ID=1 XX=1"}, {" ***ERROR in LDFAC data statement syntax, item : XX=1"}},
      // INPLC
      {{"INPLC ID=0 N1=1"}, {" ***ERROR in INPLC data statement, item : ID=0", "          illegal loadcase No."}},
      {{"INPLC ID=100000 N1=1"},
       {" ***ERROR in INPLC data statement, item : ID=100000", "          illegal loadcase No."}},
      {{"INPLC ID=1 1 2 3 4 5 6 7 8 9"}, {" ***ERROR in INPLC data statement :", "    too many items, max = 8"}},
      {{"INPLC ID=1 abc"}, {" ***ERROR in INPLC data statement syntax for item : ABC"}},
      {{"INPLC ID=1 1,5"}, {" ***ERROR in INPLC data statement syntax for item : 1,5"}},
      {{"INPLC ID=1 N1=x"}, {" ***ERROR in INPLC data statement syntax for item : N1=x"}},
      {{"INPLC ID=1 FS=a"}, {" ***ERROR in INPLC data statement syntax for item : FS=a"}},
      // BRSEC and BRFOR
      {{"BRSEC BS=1 QQ=1"}, {" ***ERROR in BRSEC data statement syntax for item :", "QQ=1"}},
      {{"BRSEC BS=1 B1=1,0,0 B1=0,1,0"}, {" ***ERROR found in BRSEC data statement :", "    B1 already defined for BRSEC   1"}},
      {{"BRSEC BS=12 B2=0,1,0 B2=1,0,0"}, {" ***ERROR in BRSEC data statement :", "    B2 already defined for BRSEC  12"}},
      {{"BRSEC BS=3 OLC=1 OLC=2"},
       {"  ***ERROR in BRSEC data statement for BS=           3 :", "    OLC input must be given in one block"}},
      {{"BRSEC BS=1 OLC=1-7"}, {" ***ERROR in BRSEC data statement :", "    more than 6 OLC given"}},
      {{"BRSEC BS=1", "BRSEC PA=P1 XR=a FS=1"},
       {"***ERROR in BRSEC data statement :", "   illegal specification of XR range. Ex: XR=9,9.2", "XR=a"}},
      {{"BRSEC PA=P1 FS=1"},
       {" ***ERROR in BRSEC data statement syntax for item :", "PA=P1",
        "    a location line (PA=) needs a BRSEC section line (BS=) before it"}},
      {{"BRSEC BS=1", "BRSEC FS=1 PA=P1"},
       {" ***ERROR in BRSEC data statement syntax for item :", "FS=1",
        "    FS= and HS= have to follow PA= in a location line"}},
      {{"BRSEC BS=1", "BRSEC ZR=1 PA=P1"},
       {" ***ERROR in BRSEC data statement syntax for item :", "ZR=1",
        "    XR=, YR= and ZR= have to follow PA= in a location line"}},
      {{"BRFOR ID=1 XX=3"}, {" ***ERROR in BRFOR data statement syntax for item :", "XX=3"}},
      {{"BRFOR ID=1 NF=a"}, {" ***ERROR in BRFOR data statement syntax for item :", "NF=a"}},
      {{"BRFOR ID=3 BS=1-2"},
       {" ***ERROR in BRFOR data statement syntax for item : BS=1-2",
        "    More than one BRSEC assigned to BRFOR ID=3", "    only one beam section permitted per BRFOR load"}},
  });
  // The seventeenth location entry of a section.
  std::vector<std::string> lines = {"BRSEC BS=4 OLC=1"};
  // Adds the location lines P1 to P17 below the one section line. Sixteen is the largest number
  // accepted, so the loop goes one beyond it.
  for (int e = 1; e <= 17; ++e) lines.push_back("BRSEC PA=P" + std::to_string(e) + " FS=1");
  // All lines form a single case, because the reset before each case would otherwise remove
  // section 4 and its locations. The echoed item PA=P17 shows that the first sixteen were
  // accepted: a stop at an earlier line would name that line's part instead.
  expect_stops({{lines,
                 {" ***ERROR in BRSEC data statement syntax for item :", "PA=P17",
                  "    more than 16 locations given for one beam section"}}});
}

// The readers store a record as soon as its load case item has been read, not at the end of the
// line. An error further on therefore leaves the earlier records of the same line in the table,
// and there is no rollback. The counts are absolute because the fixture empties the tables before
// the test.
TEST_F(ReaderTexts, RecordsStoredBeforeAnErrorStay) {
  // BAS=1 and BAS=2 give one record each; DWP=3 then stops the run because no load case follows
  // it. That leaves 2 records.
  ktr_test::Captured r = run_lines({"DECAS LS=ULS BAS=1 BAS=2 DWP=3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(decas_table().count(), 2);
  // The range 1-3 is expanded into one term per OLC, which gives 3 terms before the trailing
  // LF=2.0 is refused. No reset is needed after the first run, since DECAS and BASCO fill separate
  // tables.
  r = run_lines({"BASCO ID=1 OLC=1-3 LF=2.0"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(basco_terms().count(), 3);
}

}  // namespace
}  // namespace ktr

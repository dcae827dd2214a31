// The OLCFI statement: names, documentation items, help, and the error stops of the reader
// and of the status decision.
#include "program/projectfiles/olc_fixture.h"

namespace olc_test {
namespace {

using Olcfi = OlcTest;

// Both statements add to one state, so two.olc takes place 2 behind one.olc. Keywords are read in
// either case, while values keep theirs (Cylinder, NN). The empty ch= is accepted without a stop.
TEST_F(Olcfi, NamesAndDocumentationItems) {
  auto c = run([] {
    statement("OLCFI PRE=\"my folder\" OF=one.olc");
    statement("olcfi of=two.olc name=Cylinder vers=2.1 date=1jan-2023 resp=NN ch=");
  });
  // Status -1 is a run that came to its end; a stop with an error report gives 1.
  ASSERT_EQ(c.status, -1);
  ktr::OlcState& s = ktr::olc();
  EXPECT_EQ(s.n_olc, 2);
  EXPECT_EQ(s.fn(1).view(), "one.olc");
  EXPECT_EQ(s.fn(2).view(), "two.olc");
  EXPECT_EQ(ktr::olcfi_data().pre_folder.view(), "my folder");
  const auto& doc = ktr::olcfi_data().doc.raw();
  // The items sit in fixed columns of one text, padded with blanks: VERS takes 8 characters from
  // 96, DATE 12 from 104 (96 + 8) and RESP 8 from 116 (104 + 12). Changing one width shifts the
  // items behind it.
  EXPECT_EQ(doc.substr(48, 8), "Cylinder");
  EXPECT_EQ(doc.substr(96, 8), "2.1     ");
  EXPECT_EQ(doc.substr(104, 12), "1jan-2023   ");
  EXPECT_EQ(doc.substr(116, 8), "NN      ");
}

TEST_F(Olcfi, SeventeenthNameDoublesTheRoom) {
  for (int i = 1; i <= 17; ++i) statement("OLCFI OF=f" + std::to_string(i) + ".olc");
  ktr::OlcState& s = ktr::olc();
  EXPECT_EQ(s.n_olc, 17);
  // The room starts at 16 names, so the 17th makes it 32; names 1 and 16 must survive the growth.
  EXPECT_EQ(s.fn_capacity, 32);
  EXPECT_EQ(s.fn(1).view(), "f1.olc");
  EXPECT_EQ(s.fn(16).view(), "f16.olc");
  EXPECT_EQ(s.fn(17).view(), "f17.olc");
  statement("OLCFI INI");
  EXPECT_EQ(s.n_olc, 0);
  EXPECT_EQ(s.fn_capacity, 16);
}

TEST_F(Olcfi, HelpAndTemplate) {
  auto c = run([] { statement("OLCFI ?"); });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"OLCFI NF=   CH= NAME= VERS= DATE= RESP=  : new file to be created",
                                           "OLCFI PRE=  OF=                          : old file(s) to be read",
                                           "OLCFI PRE=  MF= OF=                      : old files to be merged"}));
  c = run([] { statement("OLCFI ??"); });
  EXPECT_EQ(c.lines.size(), 34u);
  EXPECT_EQ(c.lines[1], " OLCFI data statement syntax  :");
  EXPECT_EQ(c.lines[28], "     obs ! directory names with spaces must be enclosed by \" \"");
  EXPECT_EQ(c.lines[31], "   ?       : print a template line for\tOLCFI data statement");
}

struct Case {
  std::vector<std::string> lines;
  std::vector<std::string> expect;
};

TEST_F(Olcfi, ReaderStops) {
  // Clashing items are tried in both orders, because the reader has to notice the conflict at
  // whichever comes second, within one statement or across two.
  const std::vector<Case> cases = {
      {{"OLCFI XX=1"}, {" ***ERROR in OLCFI data statement syntax, item :", "XX=1"}},
      {{"OLCFI NF=a", "OLCFI NF=b"}, {" ***ERROR: more than one OLCFI NF= statement are found"}},
      {{"OLCFI OF=a NF=b"}, {" ***ERROR: both OLCFI NF= and OF=  are found"}},
      {{"OLCFI NF=b", "OLCFI OF=a"}, {" ***ERROR: both OLCFI NF= and OF=  are found"}},
      {{"OLCFI MF=a NF=b"}, {" ***ERROR: both OLCFI NF= and MF=  are found"}},
      {{"OLCFI NF=b MF=a"}, {" ***ERROR: both OLCFI NF= and MF=  are found"}},
      {{"OLCFI MF=a MF=b"}, {" ***ERROR: more than one OLCFI MF= statement are found"}},
  };
  for (const auto& k : cases) {
    // Names outlast a statement, so without INI the NF= of one case could set off a conflict in
    // the next.
    statement("OLCFI INI");
    auto c = run([&] {
      for (const auto& l : k.lines) statement(l);
    });
    EXPECT_EQ(c.status, 1) << k.lines[0];
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.expect)) << ktr_test::joined(c.lines);
  }
}

TEST_F(Olcfi, MergeNamesCheckedAtStatus) {
  // A single OF= with MF= is accepted by the reader and stopped by the status decision.
  auto c = run([] { statement("OLCFI MF=m.olc OF=a.olc"); });
  EXPECT_EQ(c.status, -1);
  c = run([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: number of OLC files to be merged must be 2      1",
                                           "     please check the OLCFI MF= statement"}))
      << ktr_test::joined(c.lines);
  // MF=m.olc and the first a.olc are still held from the statement above, so the count is now 2
  // and the check for equal names is reached.
  statement("OLCFI OF=a.olc");
  c = run([] { ktr::OLC_STATUS(); });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: two old OLC files to be merged have the same name: a.olc",
                                           "     please check the OLCFI MF= statement"}))
      << ktr_test::joined(c.lines);
}

TEST_F(Olcfi, NoFeResultsNoFile) {
  // Without a model source the status decision ends normally: it reports that no file is attached
  // instead of stopping.
  ktr::set_olc_model_source(nullptr);
  auto c = run([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, -1);
  EXPECT_TRUE(has_line(c.lines, " OLC-status:  OLC-file is not attached to this run"));
  EXPECT_EQ(ktr::olc().olc_present, 0);
}

}  // namespace
}  // namespace olc_test

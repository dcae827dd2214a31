// The VQFIL reader: the record of each statement, its defaults, the key matching, the table
// growth and the stops (the help text and the template are checked end to end).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../feresults/fe_fixture.h"
#include "../run/run_fixture.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/plotfiles/vqfil.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/part_tab.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/run/run_reset.h"

using namespace ktr;

namespace {

// Feeds VQFIL statements through the line splitter and the reader into the run's one statement
// table, then checks the stored records, the listing and the plot files built from them. A test
// starts from a reset run with an empty table; records add up over its statements until
// VQFIL_TABLE().ini(), an INI item or a VQFIL_CRE that uses them up. A capture gives back the
// printed lines and a status, -1 for a normal end and 1 for a stop. The later tests hand the table
// to design_plot_files with made-up parts, or let VQFIL_CRE take its parts from DEC_PART.
class VqfilTest : public ::testing::Test {
 protected:
  // The run's state as a new run starts with it (a whole run before this one in the same
  // process leaves its design-section counts and model behind).
  void SetUp() override {
    run_reset_all();
    VQFIL_TABLE().ini();
  }
  void TearDown() override { VQFIL_TABLE().ini(); }

  // Takes the path of one input line: the splitter fills the items and their count, and the reader
  // gets both. Nothing is captured here, so a test that checks listing or status must go through
  // lines() or its own capture.
  static void statement(const std::string& line) {
    Items items;
    items.blank_all();
    int count = 0;
    LINE_SPLIT(line, items, count);
    VQFIL_DMA(count, items, ITEM_LEN);
  }
  ktr_test::Captured lines(const std::vector<std::string>& ls) {
    return ktr_test::capture_listing([&] {
      for (const std::string& l : ls) statement(l);
    });
  }
  // Numbers count from 1, in the order in which the statements were stored.
  static const VqfilRec& rec(int k) { return VQFIL_TABLE()(k); }

  ktr_test::WorkDir wd_;
};

TEST_F(VqfilTest, DefaultsAndEveryItem) {
  // The second statement is one line made of two joined literals; the third has its keys in lower
  // case.
  auto c = lines({"VQFIL FN=slab",
                  "VQFIL FN=Deck-1 PA=WALLNORTH1 FS=2-30 HS=1-5 PI=AX,DF PV=NO LC= BI=0 TFM=EXCL TIMEIT "
                  "NUMLEV=12 THILAB=OFF REBLAB=OFF REBTOL=200 TENTOL=0 THITOL=2,5 CS=3 EZ=7",
                  "vqfil fn=x tfm=exclude thilab=one reblab=off pi= BI=3"});
  ASSERT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  ASSERT_EQ(VQFIL_TABLE().count(), 3);
  const VqfilRec& d = rec(1);
  EXPECT_EQ(d.file.view(), "slab");
  EXPECT_TRUE(d.area.part.is_blank());
  EXPECT_TRUE(d.request.is_blank());
  EXPECT_EQ(d.area.fs[0], 0);
  EXPECT_EQ(d.area.hs[1], 0);
  // The switches hold -1 or 0, and their defaults differ: per_case starts at -1 and PV= turns it
  // to 0, while load_case starts at 0 and LC= turns it to -1.
  EXPECT_EQ(d.per_case, -1);
  EXPECT_EQ(d.load_case, 0);
  EXPECT_EQ(d.binary, 1);
  EXPECT_EQ(d.temperature, -1);
  EXPECT_FLOAT_EQ(d.rebtol, 10.0f);
  EXPECT_FLOAT_EQ(d.tentol, 100.0f);
  EXPECT_FLOAT_EQ(d.thitol, 10.0f);
  EXPECT_EQ(d.timeit, 0);
  EXPECT_EQ(d.thilab, -1);
  EXPECT_EQ(d.reblab, -1);
  EXPECT_EQ(d.stage, 0);
  EXPECT_EQ(d.numlev, 64);

  const VqfilRec& r = rec(2);
  EXPECT_EQ(r.file.view(), "Deck-1");            // the value keeps its case
  EXPECT_EQ(r.area.part.view(), "WALLNORT");     // cut to 8 characters
  EXPECT_EQ(r.area.fs[0], 2);
  EXPECT_EQ(r.area.fs[1], 30);
  EXPECT_EQ(r.area.hs[0], 1);
  EXPECT_EQ(r.area.hs[1], 5);
  EXPECT_EQ(r.request.view(), "AX,DF");
  EXPECT_EQ(r.per_case, 0);                      // PV= acts by its key alone
  EXPECT_EQ(r.load_case, -1);
  EXPECT_EQ(r.binary, 0);
  EXPECT_EQ(r.temperature, 0);
  EXPECT_EQ(r.timeit, -1);
  EXPECT_EQ(r.numlev, 12);
  EXPECT_EQ(r.thilab, 0);
  EXPECT_EQ(r.reblab, 0);
  EXPECT_FLOAT_EQ(r.rebtol, 200.0f);
  EXPECT_FLOAT_EQ(r.tentol, 0.0f);               // accepted here; the plot file mends it
  // A decimal comma is read as a point, so 2,5 becomes 2.5, whereas the comma in PI=AX,DF stays
  // part of the text.
  EXPECT_FLOAT_EQ(r.thitol, 2.5f);
  EXPECT_EQ(r.stage, 3);
  EXPECT_EQ(r.ez, 7);
  EXPECT_EQ(vqfil_count(), 3);
  EXPECT_EQ(vqfil_stage(2), 3);

  // Only the key's length is compared: TFM=EXCLUDE is TFM=EXCL, THILAB=ONE is THILAB=ON.
  const VqfilRec& x = rec(3);
  EXPECT_EQ(x.file.view(), "x");
  EXPECT_EQ(x.temperature, 0);
  EXPECT_EQ(x.thilab, -1);
  EXPECT_EQ(x.reblab, 0);
  // A key with nothing after it, as pi= here, is accepted and leaves the field blank.
  EXPECT_TRUE(x.request.is_blank());
  EXPECT_EQ(x.binary, 3);
}

TEST_F(VqfilTest, FileNameOfSixtyFourCharactersIsTheLongest) {
  const std::string n64(64, 'a');
  auto c = lines({"VQFIL FN=" + n64});
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(rec(1).file.view(), n64);
  c = lines({"VQFIL FN=" + n64 + "b"});
  // One character more than the 64 accepted above is a stop, not a cut as with the part name.
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), " ERROR in VQFIL - fnm must be less than 64 charachters"),
            c.lines.end());
  // The record left is that of the first call: a stop neither stores its own statement nor drops
  // earlier ones.
  EXPECT_EQ(VQFIL_TABLE().count(), 1);
}

TEST_F(VqfilTest, Stops) {
  struct Case {
    std::string line;
    // Two neighbouring listing lines: the message, then either the hint or the item that was
    // refused, echoed as typed.
    std::vector<std::string> block;
  };
  const std::vector<Case> cases = {
      {"VQFIL", {" ***ERROR : found a VQFIL statement without filename", "            use FN=filename"}},
      {"VQFIL PA=BS FS=1-3", {" ***ERROR : found a VQFIL statement without filename", "            use FN=filename"}},
      {"VQFIL FN=a REBTOL=-5", {" ERROR in VQFIL data statement syntax for item :", "REBTOL=-5"}},
      {"VQFIL FN=a FS=x", {" ERROR in VQFIL data statement syntax for item :", "FS=x"}},
      {"VQFIL FN=a NUMLEV=A", {" ERROR in VQFIL data statement syntax for item :", "NUMLEV=A"}},
      {"VQFIL FN=a XX=1", {" ERROR in VQFIL data statement syntax for item :", "XX=1"}},
      {"VQFIL FN=a ?X", {" ERROR in VQFIL data statement syntax for item :", "?X"}},
  };
  for (const Case& k : cases) {
    // Emptied before each case, so that the zero count at the end speaks for this statement alone.
    VQFIL_TABLE().ini();
    auto c = lines({k.line});
    EXPECT_EQ(c.status, 1) << k.line;
    auto at = std::find(c.lines.begin(), c.lines.end(), k.block[0]);
    ASSERT_NE(at, c.lines.end()) << k.line << ::testing::PrintToString(c.lines);
    // The blank line before the message is read next, so the message must not be the first line.
    ASSERT_GE(at - c.lines.begin(), 1);
    EXPECT_EQ(*(at - 1), "");
    ASSERT_LT(at + 1, c.lines.end());
    EXPECT_EQ(*(at + 1), k.block[1]) << k.line;
    EXPECT_EQ(VQFIL_TABLE().count(), 0) << "nothing of a failing statement is stored";
  }
}

TEST_F(VqfilTest, ControlItemsAndGrowth) {
  auto c = lines({"VQFIL FN=a ?", "VQFIL FN=a ??", "VQFIL FN=b"});
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(VQFIL_TABLE().count(), 1) << "? and ?? return without storing";
  ASSERT_GE(c.lines.size(), 101u);
  EXPECT_EQ(c.lines[0], "VQFIL FN= PA= FS= HS= PI= PV= LC=");
  EXPECT_EQ(c.lines[1], "");
  EXPECT_EQ(c.lines[5], "   FN=fnm\t : plot file name    (max 64 char)");
  EXPECT_EQ(c.lines[100], "   ??      : print some HELP text for VQFIL data statement");
  // Record b is number 1, so f1 to f16 become records 2 to 17. Finding b still at 1 and f16 at 17
  // shows that growth keeps contents and order.
  for (int k = 1; k <= 16; ++k) statement("VQFIL FN=f" + std::to_string(k));
  EXPECT_EQ(VQFIL_TABLE().capacity(), 32);
  EXPECT_EQ(rec(17).file.view(), "f16");
  EXPECT_EQ(rec(1).file.view(), "b");
  // XX=1 alone would stop the run, as in the Stops test. FN=z stands before INI and is still not
  // stored; the table ends empty with its storage given up.
  c = lines({"VQFIL FN=z INI XX=1"});
  ASSERT_EQ(c.status, -1) << "INI ignores the rest of the line";
  EXPECT_EQ(VQFIL_TABLE().count(), 0);
  EXPECT_EQ(VQFIL_TABLE().capacity(), 0);
}

// Words 3 and 4 take the first and last F-section, words 5 and 6 those of the H-sections; the
// remaining words stay zero.
PartRecord model_part(std::string_view name, int f1, int f2, int h1, int h2) {
  PartRecord p{};
  p.set_name(name);
  p.set_wi(3, f1);
  p.set_wi(4, f2);
  p.set_wi(5, h1);
  p.set_wi(6, h2);
  return p;
}

std::vector<std::string> part_names(const Vqplf& f) {
  std::vector<std::string> n;
  for (const VqPart& q : f.parts) n.push_back(q.name.str());
  return n;
}

TEST_F(VqfilTest, DesignRunGroupsStatementsIntoFiles) {
  const std::vector<PartRecord> parts = {model_part("BS1", 1, 30, 1, 5), model_part("BS2", 1, 20, 1, 4),
                                         model_part("WALL", 1, 10, 1, 2)};
  // Eight statements give two files: c matches no part, s belongs to stage 2, and the REM
  // statement joins b although it says FN=a.
  auto c = lines({"VQFIL FN=a PA=BS1 PI=AX PV= LC=",
                  "VQFIL FN=a PA=BS2 FS=3-4 PI=TH TIMEIT BI=0 REBTOL=0 TENTOL=0 THITOL=0",
                  "VQFIL FN=a PA=BS1 FS=40-50",
                  "VQFIL FN=b FS=7-8",          // all parts, each with its own ranges
                  "VQFIL FN=c PA=NONE",         // matches nothing, no message
                  "VQFIL FN=a PA=REM",          // to the last file made: b
                  "VQFIL FN=s PA=BS1 CS=2",     // a stage's
                  "VQFIL FN=a PA=BS2 HS=2-3 BI=3"});
  ASSERT_EQ(c.status, -1);
  c = ktr_test::capture_listing([&] {
    // Runs inside the capture so that the empty listing checked afterwards proves that the
    // unmatched PA=NONE prints nothing.
    const std::vector<Vqplf> files = design_plot_files(VQFIL_TABLE(), parts);
    ASSERT_EQ(files.size(), 2u);
    const Vqplf& a = files[0];
    EXPECT_EQ(a.file.view(), "a");
    EXPECT_EQ(part_names(a), (std::vector<std::string>{"BS1", "BS2"}));
    // A repeated part gains a further range instead of a second entry. A direction not given comes
    // from the model, so FS=40-50 is paired with H-sections 1 to 5; it is not clipped to the
    // part's last F-section, 30.
    EXPECT_EQ(a.parts[0].ranges, (std::vector<PlotRange>{{{1, 30}, {1, 5}}, {{40, 50}, {1, 5}}}));
    EXPECT_EQ(a.parts[1].ranges, (std::vector<PlotRange>{{{3, 4}, {1, 4}}, {{1, 20}, {2, 3}}}));
    // The position in the parts list counted from 1; REM, which is no model part, has 0.
    EXPECT_EQ(a.parts[0].model_index, 1);
    EXPECT_EQ(a.parts[1].model_index, 2);
    // The creating statement's request text, per-case and load-case flags stay; BI=0 in any
    // statement makes the file ASCII, a later odd BI= does not undo it.
    EXPECT_EQ(a.request.view(), "AX");
    EXPECT_EQ(a.per_case, 0);
    EXPECT_EQ(a.load_case, -1);
    EXPECT_EQ(a.binary, 0);
    // The options are those of the last statement; zero tolerances were mended by the second.
    EXPECT_EQ(a.timeit, 0);
    // This is the default of the last statement for file a, which gives no REBTOL=. It replaces
    // the value the second statement left, just as that statement's TIMEIT is gone.
    EXPECT_FLOAT_EQ(a.rebtol, 10.0f);
    const Vqplf& b = files[1];
    EXPECT_EQ(part_names(b), (std::vector<std::string>{"BS1", "BS2", "WALL", "REM"}));
    EXPECT_EQ(b.parts[2].ranges, (std::vector<PlotRange>{{{1, 10}, {1, 2}}}));   // FS= unused
    EXPECT_TRUE(b.parts[3].ranges.empty());
    EXPECT_EQ(b.parts[3].model_index, 0);
    EXPECT_TRUE(b.request.is_blank());
    EXPECT_EQ(b.per_case, -1);
    EXPECT_EQ(b.load_case, 0);
    EXPECT_EQ(b.binary, 1);
  });
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(c.lines.empty());

  // Zero tolerances of a file's last statement.
  VQFIL_TABLE().ini();
  statement("VQFIL FN=z PA=WALL REBTOL=0 TENTOL=0 THITOL=0");
  const std::vector<Vqplf> z = design_plot_files(VQFIL_TABLE(), parts);
  ASSERT_EQ(z.size(), 1u);
  // An explicit zero becomes a small positive tolerance, not the default of a missing key: 0.1,
  // 0.1 and 1 here against 10, 100 and 10.
  EXPECT_FLOAT_EQ(z[0].rebtol, 0.1f);
  EXPECT_FLOAT_EQ(z[0].tentol, 0.1f);
  EXPECT_FLOAT_EQ(z[0].thitol, 1.0f);
}

TEST_F(VqfilTest, DesignRunWarnings) {
  const int w = run_info().warnings;
  DEC_PART() = {model_part("SLAB", 1, 4, 1, 2)};
  struct Case {
    std::vector<std::string> statements;
    std::vector<std::string> listing;
    // Whether VQFIL_CRE empties the table. In the second case no file is formed and the statements
    // stay; in the third they are used up even though both files are dropped.
    bool consumed;
  };
  // In the last case FOU comes before any file exists. SLAB is then reported twice, once for the
  // file naming it and once for wall, which has no PA= and so asks for all parts.
  const std::vector<Case> cases = {
      {{}, {}, false},
      {{"VQFIL FN=a PA=OTHER", "VQFIL FN=s CS=1"}, {"", "***WARNING :  no plot file is made in this run"}, false},
      {{"VQFIL FN=a PA=FOU", "VQFIL FN=slab PA=SLAB", "VQFIL FN=wall"},
       // No shell-section model here: every part is left out, and so is every file.
       {"", "***WARNING :  VQFIL ... PA=FOU is given before any plot file; the part is left out",
        "", "***WARNING :  VQFIL part SLAB is not a part of the shell-section model; it is left out",
        "", "***WARNING :  QLM plot file slab has no parts to plot; it is not written",
        "", "***WARNING :  VQFIL part SLAB is not a part of the shell-section model; it is left out",
        "", "***WARNING :  QLM plot file wall has no parts to plot; it is not written"},
       true},
  };
  int expected = w;
  for (const Case& k : cases) {
    VQFIL_TABLE().ini();
    for (const std::string& l : k.statements) statement(l);
    auto c = ktr_test::capture_listing([] { VQFIL_CRE(); });
    ASSERT_EQ(c.status, -1);
    EXPECT_EQ(c.lines, k.listing);
    // A warning takes two listing lines, a blank one and its text, so the ten lines of the last
    // case count as five warnings.
    expected += static_cast<int>(k.listing.size()) / 2;
    EXPECT_EQ(run_info().warnings, expected);
    EXPECT_EQ(VQFIL_TABLE().empty(), k.consumed || k.statements.empty());
  }
  // REM appended to the last file: without an FE model there is nothing to show (none is
  // attached, whatever a test before this one ran).
  fe_test::reset_fe();
  VQFIL_TABLE().ini();
  statement("VQFIL FN=wall");
  // REM goes to the last file made, which is wall, whatever its own FN= says.
  statement("VQFIL FN=slab PA=REM");
  auto c = ktr_test::capture_listing([] { VQFIL_CRE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), "   VQFIL .... PA=REM is given but there are no remaining elements to plot"),
            c.lines.end());
  VQFIL_TABLE().ini();
  // TearDown empties just the statement table, so the part list set above is cleared here.
  DEC_PART().clear();
}

}  // namespace

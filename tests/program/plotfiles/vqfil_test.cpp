// The VQFIL reader: the record of each statement, its defaults, the key matching, the table
// growth and the stops (the help text and the template are checked end to end).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/plotfiles/vqfil.h"
#include "program/run/items.h"
#include "program/run/readers.h"

using namespace ktr;

namespace {

class VqfilTest : public ::testing::Test {
 protected:
  void SetUp() override { VQFIL_TABLE().ini(); }
  void TearDown() override { VQFIL_TABLE().ini(); }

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
  static const VqfilRec& rec(int k) { return VQFIL_TABLE()(k); }

  ktr_test::WorkDir wd_;
};

TEST_F(VqfilTest, DefaultsAndEveryItem) {
  auto c = lines({"VQFIL FN=slab",
                  "VQFIL FN=Deck-1 PA=WALLNORTH1 FS=2-30 HS=1-5 PI=AX,DF PV=NO LC= BI=0 TFM=EXCL TIMEIT "
                  "NUMLEV=12 THILAB=OFF REBLAB=OFF REBTOL=200 TENTOL=0 THITOL=2,5 CS=3 EZ=7",
                  "vqfil fn=x tfm=exclude thilab=one reblab=off pi= BI=3"});
  ASSERT_EQ(c.status, -1) << testing::PrintToString(c.lines);
  ASSERT_EQ(VQFIL_TABLE().count(), 3);
  const VqfilRec& d = rec(1);
  EXPECT_EQ(d.file.view(), "slab");
  EXPECT_TRUE(d.area.part.is_blank());
  EXPECT_TRUE(d.request.is_blank());
  EXPECT_EQ(d.area.fs[0], 0);
  EXPECT_EQ(d.area.hs[1], 0);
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
  EXPECT_TRUE(x.request.is_blank());
  EXPECT_EQ(x.binary, 3);
}

TEST_F(VqfilTest, FileNameOfSixtyFourCharactersIsTheLongest) {
  const std::string n64(64, 'a');
  auto c = lines({"VQFIL FN=" + n64});
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(rec(1).file.view(), n64);
  c = lines({"VQFIL FN=" + n64 + "b"});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), " ERROR in VQFIL - fnm must be less than 64 charachters"),
            c.lines.end());
  EXPECT_EQ(VQFIL_TABLE().count(), 1);
}

TEST_F(VqfilTest, Stops) {
  struct Case {
    std::string line;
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
    VQFIL_TABLE().ini();
    auto c = lines({k.line});
    EXPECT_EQ(c.status, 1) << k.line;
    auto at = std::find(c.lines.begin(), c.lines.end(), k.block[0]);
    ASSERT_NE(at, c.lines.end()) << k.line << testing::PrintToString(c.lines);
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
  for (int k = 1; k <= 16; ++k) statement("VQFIL FN=f" + std::to_string(k));
  EXPECT_EQ(VQFIL_TABLE().capacity(), 32);
  EXPECT_EQ(rec(17).file.view(), "f16");
  EXPECT_EQ(rec(1).file.view(), "b");
  c = lines({"VQFIL FN=z INI XX=1"});
  ASSERT_EQ(c.status, -1) << "INI ignores the rest of the line";
  EXPECT_EQ(VQFIL_TABLE().count(), 0);
  EXPECT_EQ(VQFIL_TABLE().capacity(), 0);
}

TEST_F(VqfilTest, DesignRunNamesEachPlotFileNotWritten) {
  auto c = lines({"VQFIL FN=slab PA=A", "VQFIL FN=slab PA=B", "VQFIL FN=wall", "VQFIL FN=stage CS=1"});
  ASSERT_EQ(c.status, -1);
  const int w = run_info().warnings;
  c = ktr_test::capture_listing([] { VQFIL_CRE(); });
  ASSERT_EQ(c.status, -1);
  const std::string head = "***WARNING*** QLM plot file not written, not available in this build: ";
  EXPECT_EQ(c.lines, (std::vector<std::string>{"", head + "slab", "", head + "wall"}));
  EXPECT_EQ(run_info().warnings - w, 2);
}

}  // namespace

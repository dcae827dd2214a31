// The RFILE statement: its items, units and names, the copy of files from a PRE= folder, the
// checks that the named files are there, INI, and the statement's stops.
#include "tests/program/feresults/fe_fixture.h"

#include <filesystem>

namespace fe_test {
namespace {

using ktr::rfile_data;

TEST_F(FeTest, UnitsByNameAndByNumber) {
  struct Case {
    std::string item;
    float factor;
    std::string unit;
  };
  const std::vector<Case> lengths = {{"LUN=mm", 1, "mm"},   {"LUN=MM", 1, "mm"},     {"LUN=1", 1, "mm"},
                                     {"lun=cm", 10, "cm"},  {"LUN=100", 100, "dm"},  {"LUN=M", 1000, "m "},
                                     {"LUN=m", 1000, "m "}, {"LUN=1000", 1000, "m "}, {"LUN=25.4", 25.4f, "  "},
                                     {"LUN=1000000", 1e6f, "km"}, {"LUN=2,5", 2.5f, "  "}};
  for (const Case& k : lengths) {
    ASSERT_EQ(run_lines({"RFILE " + k.item}).status, -1) << k.item;
    EXPECT_EQ(rfile_data().length_factor, k.factor) << k.item;
    EXPECT_EQ(rfile_data().length_unit.raw(), k.unit) << k.item;
  }
  const std::vector<Case> forces = {{"FUN=N", 1, "N "},      {"FUN=kN", 1000, "kN"},  {"FUN=MN", 1e6f, "MN"},
                                    {"FUN=1", 1, "N "},      {"FUN=1000", 1000, "kN"}, {"FUN=1000000", 1e6f, "MN"},
                                    {"FUN=4.448", 4.448f, "  "}};
  for (const Case& k : forces) {
    ASSERT_EQ(run_lines({"RFILE " + k.item}).status, -1) << k.item;
    EXPECT_EQ(rfile_data().force_factor, k.factor) << k.item;
    EXPECT_EQ(rfile_data().force_unit.raw(), k.unit) << k.item;
  }
  // INI brings back metres and kilonewtons.
  ASSERT_EQ(run_lines({"RFILE INI"}).status, -1);
  EXPECT_EQ(rfile_data().length_factor, 1000.0f);
  EXPECT_EQ(rfile_data().force_unit.raw(), "kN");
}

TEST_F(FeTest, ItemsThatAreNoItemOfRfileStop) {
  // A number of units that is not positive would make the factor 0: it is an item error.
  for (const std::string item : {"LUN=-5", "LUN=0", "FUN=abc", "FUN=", "TYP=she", "TYP=SHELL", "XYZ=1"}) {
    reset_fe();
    auto c = run_lines({"RFILE " + item});
    EXPECT_EQ(c.status, 1) << item;
    std::string shown = item;
    if (item.starts_with("LUN") || item.starts_with("FUN")) {
      for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR in RFILE data statement for item :", shown}))
        << item << ktr_test::joined(c.lines);
  }
  EXPECT_EQ(rfile_data().length_factor, 1000.0f);
}

TEST_F(FeTest, TheOtherItems) {
  ktr::abafi_names().prefix = "old/";
  ASSERT_EQ(run_lines({"RFILE typ=SHE RDR SUF=.abcde TFI=T1.FEM"}).status, 1);   // T1.FEM is not there
  EXPECT_EQ(rfile_data().typ, "SHE");
  EXPECT_EQ(rfile_data().rdresr_print, 1);
  EXPECT_EQ(ktr::abafi_names().suffix.raw(), ".abc");
  EXPECT_TRUE(ktr::abafi_names().prefix.is_blank());   // every RFILE blanks the ABAFI prefix
  EXPECT_EQ(rfile_data().tfile.view(), "T1.FEM");
  // INI in the middle: the items after it are not read, nothing is opened.
  dir_.write("T1.FEM", "x\n");
  auto c = run_lines({"RFILE TYP=SOL INI FNM=none LUN=mm"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(rfile_data().kln_file.is_blank());
  EXPECT_TRUE(rfile_data().tfile.is_blank());
  EXPECT_EQ(rfile_data().typ, "SOL");   // INI keeps the element kind
  EXPECT_EQ(rfile_data().length_unit.raw(), "m ");
  // A statement naming the T-file and the L-file only checks them and opens nothing.
  dir_.write("L1.FEM", "x\n");
  c = run_lines({"RFILE TFI=T1.FEM LFI=L1.FEM"});
  ASSERT_EQ(c.status, -1);
  EXPECT_FALSE(ktr::kln_state().open);
}

TEST_F(FeTest, TheNamesOfTheKlnFile) {
  struct Case {
    std::string given, file, base;
  };
  const std::vector<Case> cases = {{"R1", "R1.KLN", "R1"},
                                   {"R1.KLN", "R1.KLN", "R1"},
                                   {"r1.kln", "r1.kln", "r1"},
                                   {"run.1/R1", "run.1/R1.KLN", "run.1/R1"},
                                   {"run.1/R1.res", "run.1/R1.res", "run.1/R1"}};
  for (const Case& k : cases) {
    reset_fe();
    auto c = run_lines({"RFILE FNM=" + k.given});
    EXPECT_EQ(c.status, 1);   // none of them is there
    EXPECT_EQ(rfile_data().kln_file.view(), k.file) << k.given;
    EXPECT_EQ(rfile_data().kln_base.view(), k.base) << k.given;
    EXPECT_TRUE(has_line(c, " ***ERROR : Quonda result interface file not found: " + k.file)) << ktr_test::joined(c.lines);
  }
  // The file that was checked is the file opened, and a later RFILE opens it again.
  strip();
  std::filesystem::rename(dir_.path() + "/strip.KLN", dir_.path() + "/strip.kln");
  reset_fe();
  auto c = run_lines({"RFILE RFI=strip.kln", "RFILE FUN=N"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(rfile_data().kln_file.view(), dir_.path() + "/strip.kln");
  EXPECT_EQ(rfile_data().force_unit.raw(), "N ");
}

TEST_F(FeTest, PrefixFolderFilesAreCopiedIn) {
  std::filesystem::create_directories(dir_.path() + "/fe files/model 1");
  dir_.write("strip.KLF", read_source("examples/strip.KLF"));
  ASSERT_EQ(convert_klf("strip"), 0);
  std::filesystem::rename(dir_.path() + "/strip.KLN", dir_.path() + "/fe files/model 1/strip.KLN");
  dir_.write("fe files/model 1/T1.FEM", "T\n");
  dir_.write("fe files/model 1/L1.FEM", "L\n");
  dir_.write("fe files/model 1/QUONDA.INP", "Q\n");
  auto c = run_lines({"RFILE PRE=\"fe files\\model 1/\" FNM=strip TFI=T1.FEM LFI=L1.FEM"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (const char* f : {"strip.KLN", "T1.FEM", "L1.FEM", "QUONDA.INP"}) EXPECT_TRUE(dir_.exists(f)) << f;
  EXPECT_EQ(dir_.read("L1.FEM"), "L\n");
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" QUONDA result interface file copied: fe files/model 1/strip.KLN",
                                           " QUONDA input  interface file copied: fe files/model 1/T1.FEM",
                                           " QUONDA input            file copied: fe files/model 1/QUONDA.INP",
                                           " QUONDA input  file copied: fe files/model 1/L1.FEM",
                                           " NAME = strip.KLN"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::kln_label(), "fe files/model 1/strip.KLN");
}

TEST_F(FeTest, PrefixCopiesStayInTheWorkFolder) {
  std::filesystem::create_directories(dir_.path() + "/in");
  dir_.write("in/T1.FEM", "T\n");
  struct Case {
    std::string line, want;
  };
  const std::vector<Case> cases = {
      {"RFILE PRE=in FNM=../R1", "../R1.KLN"},
      {"RFILE PRE=in TFI=sub/T1.FEM", "sub/T1.FEM"},
      {"RFILE PRE=in LFI=..", ".."},
  };
  for (const Case& k : cases) {
    reset_fe();
    auto c = run_lines({k.line});
    EXPECT_EQ(c.status, 1) << k.line;
    EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR in RFILE data statement: with PRE= a file name must be a plain name :",
                                             k.want, "    (no folder part and no ..; give the folder with PRE=)"}))
        << k.line << ktr_test::joined(c.lines);
  }
  // A missing file of the folder is named by its name; a missing QUONDA.INP is no error.
  reset_fe();
  auto c = run_lines({"RFILE PRE=in TFI=T1.FEM LFI=L1.FEM"});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" QUONDA input  interface file copied: in/T1.FEM",
                                           " ***ERROR : Quonda input interface file not found : L1.FEM"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir_.exists("QUONDA.INP"));
}

TEST_F(FeTest, DrevelIdentifiesItself) {
  auto c = ktr_test::capture_listing([] { ktr::DREVEL_START(); });
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", " DREVEL CHARACTERISTICS :", " Tavic Interface File Toolkit",
                                           " Version id.        : 8.3-10", " Implementation id. :",
                                           " Version note       :", " Version date       : 26-FEB-2016"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace fe_test

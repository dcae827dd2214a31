// The set-up, closing and error end of a plot file, written through the writer library and
// read back through its C interface.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "platform/faults.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/plotdata/plot_err.h"
#include "program/plotfiles/plot_file.h"
#include "program/common/section_cur.h"
#include "program/run/durable.h"
#include "program/run/run_state.h"
#include "writer/api/qlma_c.h"
#include "writer/api/qlmf.h"

using namespace ktr;

namespace {

Vqplf plot(const std::string& name, int binary, int temperature = -1) {
  Vqplf f;
  f.file = name;
  f.binary = binary;
  f.temperature = temperature;
  return f;
}

bool has_line(const ktr_test::Captured& c, const std::string& l) {
  return std::find(c.lines.begin(), c.lines.end(), l) != c.lines.end();
}

class PlotFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plot_fault_site() = 0;
    plot_error_context() = {};
  }
  ktr_test::WorkDir wd_;
};

// A one-dimensional result block of 1500 values (k * 37 + id) % 101, mapped to block 1.
int result_block(int id) {
  const int dim = 1, map = 0, items = 0, n = 1500, to = 1;
  const int r = QLMFRESBLOCKCREATE(&id, &dim, &map, &items);
  std::vector<float> v(n);
  for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>((k * 37 + id) % 101);
  QLMFRESBLOCKSETRES1D(&r, v.data(), &n);
  QLMFRESBLOCKSETMAPTOBLOCKID(&r, &to);
  return r;
}

TEST_F(PlotFileTest, CreatedClosedAndReadBack) {
  auto c = ktr_test::capture_listing([] {
    PlotFile f(plot("slab", 0), false);
    EXPECT_EQ(f.name(), "slab.qlm");
    EXPECT_EQ(plot_error_context().file.view(), "slab");
    f.close("$LEGEND TEXT$", false, 0.0);
    put_in_place_at_end_all();   // as the run's normal end does
  });
  ASSERT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  EXPECT_EQ(c.lines, (std::vector<std::string>{"QLM plot file to be created : slab.qlm"}));
  ASSERT_TRUE(wd_.exists("slab.qlm"));
  EXPECT_NE(wd_.read("slab.qlm").find("$LEGEND TEXT$"), std::string::npos) << "BI=0 writes ASCII";
  const int h = QLMAFile_OpenQLMFile("slab.qlm");
  ASSERT_GE(h, 0);
  EXPECT_EQ(QLMAFile_GetNumBlocks(h), 2);   // the version information and the legend
  QLMAFile_CloseFile(h);
  QLMAFile_Delete(h);

  // Again: the old file is replaced when the new one is whole, and both lines say so. BI=1:
  // binary, compressed.
  c = ktr_test::capture_listing([] {
    PlotFile f(plot("slab", 1), false);
    f.close("$LEGEND TEXT$", true, 0.0);
    put_in_place_at_end_all();   // as the run's normal end does
  });
  ASSERT_EQ(c.status, -1);
  ASSERT_GE(c.lines.size(), 3u);
  EXPECT_EQ(c.lines[0], "QLM plot file deleted       : slab.qlm");
  EXPECT_EQ(c.lines[1], "QLM plot file to be created : slab.qlm");
  EXPECT_EQ(c.lines[2].substr(0, 42), "Time to create QLM-file:                  ");
  const int b = QLMAFile_OpenQLMFile("slab.qlm");
  ASSERT_GE(b, 0);
  EXPECT_EQ(QLMAFile_GetNumBlocks(b), 2);
  QLMAFile_CloseFile(b);
  QLMAFile_Delete(b);
}

TEST_F(PlotFileTest, TemperatureLine) {
  struct Case {
    bool loads;
    int flag;
    std::string line;
    int in_force;
  };
  const std::vector<Case> cases = {
      {false, -1, "", 0},
      {false, 0, "", 0},
      {true, -1, "Temperature forces/moments are included in QLM plot. Use VQFIL ... TFM=EXCL to exclude them from plot", -1},
      {true, 0, "Temperature forces are not included on QLM plot file. Use VQFIL ... TFM=INCL to include in plot", 0},
  };
  int n = 0;
  for (const Case& k : cases) {
    int in_force = 7;
    const std::string name = "t" + std::to_string(++n);
    auto c = ktr_test::capture_listing([&] {
      PlotFile f(plot(name, 0, k.flag), k.loads);
      in_force = f.temperature();
      f.close("", false, 0.0);
      put_in_place_at_end_all();   // as the run's normal end does
    });
    ASSERT_EQ(c.status, -1);
    EXPECT_EQ(in_force, k.in_force);
    EXPECT_EQ(c.lines.size(), k.line.empty() ? 1u : 2u) << k.loads << k.flag;
    if (!k.line.empty()) {
      EXPECT_TRUE(has_line(c, k.line));
    }
  }
}

TEST_F(PlotFileTest, ErrorEndNamesTheSite) {
  SECTION_CUR() = SectionCurRecord::initial();
  struct Case {
    std::string name;
    int fault;
    std::string status_line, site_line;
  };
  const std::vector<Case> cases = {
      // The folder does not exist: creating the file fails at site 1.
      {"nofolder/slab", 0, "", "   DEBUG location       :    1"},
      // The writer is taken as failing at the legend's write.
      {"slab", 9100, "   runtime error No.    :  -99", "   DEBUG location       : 9100"},
  };
  for (const Case& k : cases) {
    plot_fault_site() = k.fault;
    auto c = ktr_test::capture_listing([&] {
      PlotFile f(plot(k.name, 1), false);
      f.close("legend", false, 0.0);
      put_in_place_at_end_all();   // as the run's normal end does
    });
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(has_line(c, "***Error met during creation of a VIMBLE plot file")) << ::testing::PrintToString(c.lines);
    EXPECT_TRUE(has_line(c, "   plot file name       : " + k.name));
    EXPECT_TRUE(has_line(c, k.site_line)) << ::testing::PrintToString(c.lines);
    if (!k.status_line.empty()) {
      EXPECT_TRUE(has_line(c, k.status_line));
    }
  }
}

// Result blocks of a compressed file may wait to be packed on the design threads and are
// written later, in order: a failed write still names its own site, its part and the section
// point loaded when its block was made, not those of the blocks made after it; the blocks
// before it are written, the ones after it are not.
TEST_F(PlotFileTest, AFailedResultWriteNamesThePointOfItsBlock) {
  auto point = [](int f, int h) {
    SECTION_CUR() = SectionCurRecord::initial();
    SECTION_CUR().set_i(SectionCurRecord::kFSection, f);
    SECTION_CUR().set_i(SectionCurRecord::kHSection, h);
  };
  // Sites 141 (a block of part P1, point 3/4), 151 (P2, 7/8), 161 (P3, 9/10).
  plot_fault_site() = 151;
  auto c = ktr_test::capture_listing([&] {
    PlotFile f(plot("slab", 1), false);
    const int sites[3] = {141, 151, 161}, fs[3] = {3, 7, 9}, hs[3] = {4, 8, 10};
    const char* parts[3] = {"P1", "P2", "P3"};
    for (int k = 0; k < 3; ++k) {
      plot_error_context().part = parts[k];
      point(fs[k], hs[k]);
      f.write_result(sites[k], result_block(300 + k), 1500 * sizeof(float));
    }
    f.close("legend", false, 0.0);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, "   DEBUG location       :  151")) << ::testing::PrintToString(c.lines);
  EXPECT_TRUE(has_line(c, "   structural part name : P2")) << ::testing::PrintToString(c.lines);
  EXPECT_TRUE(has_line(c, "   F-section No.        :      7")) << ::testing::PrintToString(c.lines);
  EXPECT_TRUE(has_line(c, "   H-section No.        :      8")) << ::testing::PrintToString(c.lines);
}

// A named block handed over while result blocks wait to be packed joins their window instead of
// having them written at once (the packing goes on): nothing is written yet when it returns, and
// all of them are in the file at the close.
TEST_F(PlotFileTest, AHandedOverBlockWaitsBehindTheResultBlocks) {
  if (plat::thread_policy().design_threads < 2) GTEST_SKIP() << "one design thread";
  int scalar_type = -1;
  std::vector<int> written;   // blocks in the file after each call
  auto c = ktr_test::capture_listing([&] {
    PlotFile f(plot("slab", 1), false);
    written.push_back(QLMAFile_GetNumBlocks(f.handle()));
    for (int k = 0; k < 3; ++k) f.write_result(141, result_block(300 + k), 1500 * sizeof(float));
    const int id = 7, state = 1;
    const int s = QLMFSCALBLOCKCREATE(&id);
    QLMFSCALBLOCKSETNAME(&s, "SIG", 3);
    QLMFSCALBLOCKSETRESID(&s, &id);
    for (int r = 300; r < 303; ++r) QLMFSCALBLOCKADDRESBLOCK(&s, &r, &state);
    scalar_type = QLMAFile_GetBlockType(s);
    f.hand_over(124, s, QLMFSCALBLOCKDELETE);
    written.push_back(QLMAFile_GetNumBlocks(f.handle()));
    f.write_result(141, result_block(303), 1500 * sizeof(float));
    f.close("legend", false, 0.0);
    put_in_place_at_end_all();   // as the run's normal end does
  });
  ASSERT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  // The version information only: the result blocks and the named one all wait.
  EXPECT_EQ(written, (std::vector<int>{1, 1}));
  const int h = QLMAFile_OpenQLMFile("slab.qlm");
  ASSERT_GE(h, 0);
  ASSERT_EQ(QLMAFile_GetNumBlocks(h), 7);
  std::vector<int> types;
  for (int k = 0; k < 7; ++k) {
    const int b = QLMAFile_GetBlock(h, k);
    types.push_back(QLMAFile_GetBlockType(b));
  }
  // The reader lists the blocks by kind: the version information and the legend, the four
  // result blocks, the named one (their order in the file is what the same bytes at every
  // thread count show).
  const int result = types[0];
  std::sort(types.begin(), types.end());
  EXPECT_NE(result, scalar_type);
  EXPECT_EQ(std::count(types.begin(), types.end(), result), 4) << ::testing::PrintToString(types);
  EXPECT_EQ(std::count(types.begin(), types.end(), scalar_type), 1) << ::testing::PrintToString(types);
  QLMAFile_CloseFile(h);
  QLMAFile_Delete(h);
}

// The new file is written under a temporary name beside the old one, which stays until the
// new file is whole: a run that fails on its way keeps the plot file of the run before. A
// temporary file left by a run that was killed is named and written anew.
TEST_F(PlotFileTest, TheOldFileStaysUntilTheNewOneIsWhole) {
  SECTION_CUR() = SectionCurRecord::initial();
  wd_.write("slab.qlm", "the plot file of the run before\n");
  plot_fault_site() = 9100;
  auto c = ktr_test::capture_listing([] {
    PlotFile f(plot("slab", 1), false);
    f.close("legend", false, 0.0);
    put_in_place_at_end_all();   // as the run's normal end does
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(wd_.read("slab.qlm"), "the plot file of the run before\n");
  plot_fault_site() = 0;
  wd_.write("slab.qlm.new", "half a file of a killed run");
  c = ktr_test::capture_listing([] {
    PlotFile f(plot("slab", 0), false);
    f.close("$NEW LEGEND$", false, 0.0);
  });
  ASSERT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  // Whole and closed, the new file waits for the run's normal end: a run that fails before
  // keeps the old one.
  EXPECT_EQ(wd_.read("slab.qlm"), "the plot file of the run before\n");
  const auto end = ktr_test::capture_listing([] { put_in_place_at_end_all(); });
  ASSERT_EQ(end.status, -1) << ::testing::PrintToString(end.lines);
  EXPECT_TRUE(has_line(c, " ***WARNING : a file left unfinished by an earlier run that was stopped is found :"))
      << ::testing::PrintToString(c.lines);
  EXPECT_TRUE(has_line(c, "      slab.qlm.new"));
  EXPECT_NE(wd_.read("slab.qlm").find("$NEW LEGEND$"), std::string::npos);
  EXPECT_FALSE(wd_.exists("slab.qlm.new"));
}

TEST_F(PlotFileTest, FailedCloseIsWarned) {
  const int w = run_info().warnings;
  auto c = ktr_test::capture_listing([] { plot_close_warning("slab.qlm", -5); });
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(c.lines, (std::vector<std::string>{"", "***WARNING*** QLM plot file not closed properly : slab.qlm  status =   -5"}));
  EXPECT_EQ(run_info().warnings - w, 1);
}

// A plot file the disk refuses (through the writer's own fault points, in the test build):
// the run ends with an error, the file is not left behind, and a later plot file is made.
TEST_F(PlotFileTest, RefusedWriteOrCloseEndsTheRunWithoutTheFile) {
  if (!plat::faults_compiled_in()) GTEST_SKIP() << "a build without fault points";
  SECTION_CUR() = SectionCurRecord::initial();
  struct Case {
    std::string setting;
    std::vector<std::string> lines;   // lines the listing must hold
  };
  const std::vector<Case> cases = {
      // The header, written as the file is made (under its temporary name).
      {"at=1,op=write,file=slab.qlm.new", {"   DEBUG location       :    1"}},
      // A block's bytes (the legend: the first block after the version record).
      {"at=3,op=write,file=slab.qlm.new,mode=short", {"   runtime error No.    :   -6"}},
      // The close that hands the last bytes to the file.
      {"at=1,op=close,file=slab.qlm.new",
       {"***WARNING*** QLM plot file not closed properly : slab.qlm  status =   -5",
        "   runtime error No.    :   -5"}},
  };
  for (const Case& k : cases) {
    plat::fault_setting(k.setting);
    auto c = ktr_test::capture_listing([] {
      PlotFile f(plot("slab", 0), false);
      f.close("legend", false, 0.0);
      put_in_place_at_end_all();   // as the run's normal end does
    });
    plat::fault_setting("");
    plat::remove_new_outputs();   // what the end of a failed run does (the fixture traps it)
    EXPECT_EQ(c.status, 1) << k.setting;
    EXPECT_TRUE(has_line(c, "***Error met during creation of a VIMBLE plot file")) << k.setting;
    for (const std::string& l : k.lines) EXPECT_TRUE(has_line(c, l)) << k.setting << ": " << l << "\n" << ::testing::PrintToString(c.lines);
    EXPECT_FALSE(wd_.exists("slab.qlm")) << k.setting << ": a half-written plot file is left";
    EXPECT_FALSE(wd_.exists("slab.qlm.new")) << k.setting << ": a half-written plot file is left";
  }
  auto c = ktr_test::capture_listing([] {
    PlotFile f(plot("slab", 0), false);
    f.close("legend", false, 0.0);
    put_in_place_at_end_all();   // as the run's normal end does
  });
  EXPECT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  EXPECT_TRUE(wd_.exists("slab.qlm"));
  // In place, it is one of the run's new files until the run has ended, as the design-case
  // files are: a run that fails at its very end leaves none of them.
  plat::remove_new_outputs();
  EXPECT_FALSE(wd_.exists("slab.qlm"));
}

}  // namespace

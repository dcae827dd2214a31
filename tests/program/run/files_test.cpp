// Open routines, path names and the two number texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os.h"
#include "platform/units.h"
#include "program/run/files.h"
#include "program/run/run_end.h"
#include "run_fixture.h"

using namespace ktr;

namespace {

std::string read_back(int unit) {
  std::string all, line;
  while (plat::unit_read_line(unit, line) == 0) all += line + "\n";
  return all;
}

TEST(OpenSeq, NewReplacesAppKeepsAndAddsOldNeedsTheFile) {
  ktr_test::WorkDir wd;
  wd.write("a.txt", "old contents\n");
  ASSERT_EQ(OPEN_SEQ(40, "a.txt", "FORMATTED", "NEW"), 0);
  plat::unit_close(40);
  EXPECT_EQ(wd.read("a.txt"), "");

  wd.write("b.txt", "first\n");
  ASSERT_EQ(OPEN_SEQ(40, "b.txt   ", "FORMATTED", "APP"), 0);
  plat::unit_write_line(40, "second");
  plat::unit_close(40);
  EXPECT_EQ(wd.read("b.txt"), "first\nsecond\n");

  EXPECT_NE(OPEN_SEQ(40, "missing.txt", "FORMATTED", "APP"), 0);
  EXPECT_NE(OPEN_SEQ(40, "missing.txt", "FORMATTED", "OLD"), 0);
  EXPECT_FALSE(wd.exists("missing.txt"));

  ASSERT_EQ(OPEN_SEQ(40, "c.txt", "FORMATTED=x", "print"), 0);
  plat::unit_write_line(40, "printed");
  plat::unit_close(40);
  ASSERT_EQ(OPEN_SEQ(40, "c.txt", "FORMATTED", "OLD"), 0);
  EXPECT_EQ(read_back(40), "printed\n");
  plat::unit_close(40);
}

TEST(OpenSeq, ScratchIgnoresTheNameAndDisappears) {
  ktr_test::WorkDir wd;
  ASSERT_EQ(OPEN_SEQ(45, "named.tmp", "FORMATTED", "SCRATCH"), 0);
  EXPECT_FALSE(wd.exists("named.tmp"));
  const std::string path = plat::unit_path(45);
  plat::unit_write_line(45, "x");
  plat::unit_close(45);
  EXPECT_FALSE(plat::file_exists(path));
}

TEST(OpenDa, NewReplacesAnOldFileScratchIgnoresTheName) {
  ktr_test::WorkDir wd;
  wd.write("d.DEC", std::string(100, 'z'));
  ASSERT_EQ(OPEN_DA(30, "d.DEC", "UNFORMATTED", "NEW", 4), 0);
  const int w[4] = {1, 2, 3, 4};
  ASSERT_EQ(plat::unit_write_rec(30, 1, w, sizeof w), 0);
  plat::unit_close(30);
  EXPECT_EQ(wd.read("d.DEC").size(), 16u);

  ASSERT_EQ(OPEN_DA(30, "d.DEC", "UNFORMATTED", "OLD", 4), 0);
  int r[4] = {};
  ASSERT_EQ(plat::unit_read_rec(30, 1, r, sizeof r), 0);
  EXPECT_EQ(r[3], 4);
  plat::unit_close(30);

  ASSERT_EQ(OPEN_DA(31, "e.DEC", "UNFORMATTED", "SCRATCH", 4), 0);
  EXPECT_FALSE(wd.exists("e.DEC"));
  plat::unit_close(31);
  EXPECT_NE(OPEN_DA(31, "f.DEC", "UNFORMATTED", "OLD", 4), 0);
}

TEST(PathAbs, RelativeNamesGetTheWorkingFolder) {
  ktr_test::WorkDir wd;
  const std::string cwd = plat::current_dir();
  EXPECT_EQ(PATH_ABS("/data/run.inp"), "/data/run.inp");
  EXPECT_EQ(PATH_ABS("run.inp   "), cwd + "/run.inp");
  EXPECT_EQ(PATH_ABS("../up/run.inp"), cwd + "/../up/run.inp");
  Text<12> shortfield("x.inp");
  PATH_ABS(shortfield.span());
  EXPECT_EQ(shortfield.raw(), (cwd + "/x.inp").substr(0, 12));
}

// A working folder of any depth the system allows: the name is made absolute whole, in a text
// and in a Name field, at 200 and more characters and where it comes to 4,095 bytes; only a
// field shorter than the name cuts it.
TEST(PathAbs, NamesInADeepFolderStayWhole) {
  ktr_test::WorkDir wd;
  std::string deep = plat::current_dir();
  while (deep.size() < 230) {
    deep += "/" + std::string(60, 'f');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  const std::string cwd = plat::current_dir();
  ASSERT_GE(cwd.size(), 230u);
  EXPECT_EQ(PATH_ABS("CUBE_1.STEP"), cwd + "/CUBE_1.STEP");
  Name field("later.inp");
  PATH_ABS(field.span());
  EXPECT_EQ(field.view(), cwd + "/later.inp");
  // A relative name that brings the path to 4,095 bytes, and one past it (kept as written:
  // the system refuses to open it, the name is not cut to another).
  const std::string to_limit(static_cast<std::size_t>(PATH_MAX_LEN) - cwd.size() - 1, 'n');
  EXPECT_EQ(PATH_ABS(to_limit).size(), static_cast<std::size_t>(PATH_MAX_LEN));
  Name at_limit(to_limit);
  PATH_ABS(at_limit.span());
  EXPECT_EQ(at_limit.view(), cwd + "/" + to_limit);
  const std::string past = to_limit + std::string(ITEM_LEN, 'p');
  EXPECT_EQ(PATH_ABS(past), cwd + "/" + past);
  Text<200> narrow("x.inp");
  PATH_ABS(narrow.span());
  EXPECT_EQ(narrow.raw(), (cwd + "/x.inp").substr(0, 200));
}

TEST(Formatters, IntTxtAndPfhLabel) {
  struct C { int a, b; std::string text; };
  const std::vector<C> cases = {{3, 3, "3"}, {3, 12, "3-12"}, {3, 0, "3-0"}, {7, 7, "7"},
                                {-2, 5, "-2-5"}, {-2147483647 - 1, 1, "**********-1"}};
  for (const auto& c : cases) EXPECT_EQ(INT_TXT(c.a, c.b), c.text) << c.a << " " << c.b;
  Text<4> cut;
  INT_TXT(123, 456, cut.span());
  EXPECT_EQ(cut.raw(), "123-");

  EXPECT_EQ(PFH_LABEL("WALL1", 1, 4, 2, 2), "Structure part : PA=WALL1    FS=1-4     HS=2");
  EXPECT_EQ(PFH_LABEL("SLAB", 5, 0, 3, 9), "Structure part : PA=SLAB    FS=5     HS=3-9");
  EXPECT_EQ(PFH_LABEL("LONGPARTNAME", 1, 1, 0, 0), "Structure part : PA=LONGPART    FS=1     HS=0");
}

TEST(ScratchDel, DeletesOnlyTheRunsOwnWorkFiles) {
  ktr_test::WorkDir wd;
  for (const char* f : {"effort.txt", "fort.7", "a.NLI", "b.MLG", "FOR007", "xSCRATCHy", "keep.txt"})
    wd.write(f, "user data\n");
  wd.write("run.NLI", "solver log\n");
  wd.write("my_fort.tmp", "work\n");
  note_work_file("run.NLI");
  note_work_file(wd.path() + "/my_fort.tmp");
  // Registered by another part of the process (Drevel) through the platform; the patterns
  // match regardless of case, as the names were written for a case-blind file system.
  wd.write("solver.nli", "work\n");
  plat::note_work_file(wd.path() + "/solver.nli");
  SCRATCH_DEL();
  EXPECT_FALSE(wd.exists("solver.nli"));
  for (const char* f : {"effort.txt", "fort.7", "a.NLI", "b.MLG", "FOR007", "xSCRATCHy", "keep.txt"})
    EXPECT_TRUE(wd.exists(f)) << f;
  EXPECT_FALSE(wd.exists("run.NLI"));
  EXPECT_FALSE(wd.exists("my_fort.tmp"));
}

}  // namespace

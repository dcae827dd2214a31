// Environment services: scratch names and files, environment variables, memory size,
// number reading, windup state and the TORVEN message log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "felib/environment/ident.h"
#include "felib/environment/progenv.h"
#include "felib/environment/services.h"
#include "felib/torven/dhs.h"
#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace drevel;

TEST(ScratchNames, BaseNameRule) {
  testsupport::TempDir dir;
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(scratch_base_name(dir.path(), "JOB", 1234), dir.path() + "/JOB1234");
  EXPECT_EQ(scratch_base_name(dir.path() + "/", "JOB", 56789), dir.path() + "/JOB6789");
  EXPECT_EQ(scratch_base_name("", "JOB", 7), "JOB0007");
  EXPECT_EQ(scratch_base_name("", "  ", 42), "TMP0042");
  EXPECT_EQ(scratch_base_name("", "../x y", 42), ".._x_y0042");  // no path parts from a name

  testing::internal::CaptureStderr();
  EXPECT_EQ(scratch_base_name(dir.file("missing"), "JOB", 1), "JOB0001");
  const std::string open_dir = dir.file("open");
  ::mkdir(open_dir.c_str(), 0777);
  ::chmod(open_dir.c_str(), 0777);  // writable by all, no sticky bit: refused
  EXPECT_EQ(scratch_base_name(open_dir, "JOB", 1), "JOB0001");
  ::chmod(open_dir.c_str(), 01777);  // as /tmp: accepted
  EXPECT_EQ(scratch_base_name(open_dir, "JOB", 1), open_dir + "/JOB0001");
  EXPECT_EQ(scratch_base_name("/" + std::string(78, 'd'), "JOB", 1), "JOB0001");  // missing
  const std::string notes = testing::internal::GetCapturedStderr();
  EXPECT_NE(notes.find("cannot take scratch files"), std::string::npos);
  // Each refusal with its reason.
  EXPECT_NE(notes.find(" TMPDIR " + open_dir + " cannot take scratch files (others may write to it and it has no "
                       "sticky bit); the current folder is used."),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("(No such file or directory)"), std::string::npos) << notes;
  // A folder of a long path takes them, the path whole; one whose scratch names would pass the
  // longest path the system opens is refused, never cut.
  std::string long_dir = dir.file(std::string(200, 'd'));
  ASSERT_EQ(::mkdir(long_dir.c_str(), 0700), 0);
  EXPECT_EQ(scratch_base_name(long_dir, "JOB", 1), long_dir + "/JOB0001");
  while (long_dir.size() + 2 <= 4080) {
    long_dir += "/" + std::string(std::min<std::size_t>(200, 4080 - long_dir.size() - 1), 'e');
    ASSERT_EQ(::mkdir(long_dir.c_str(), 0700), 0) << long_dir.size();
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(scratch_base_name(long_dir, "JOB", 1), "JOB0001");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("(its name is too long for the scratch names)"),
            std::string::npos);
}

TEST(ScratchNames, FromTmpdirKeptForTheRun) {
  // The only test that asks for the run's name, so TMPDIR is read here first.
  testsupport::TempDir dir;
  ::chmod(dir.path().c_str(), 0700);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", dir.path().c_str(), 1);
  const std::string first = SCRNAM();
  std::string user(trimmed(USERNM()));
  EXPECT_EQ(first, scratch_base_name(dir.path(), user, PIDGET()));
  EXPECT_EQ(first.substr(0, dir.path().size() + 1), dir.path() + "/");
  ::setenv("TMPDIR", "/elsewhere", 1);
  EXPECT_EQ(SCRNAM(), first);  // built once
  std::string made;
  const int fd = create_scratch_file("DHS", made);  // no folder: the base name in front
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(made, first + "DHS");
  if (old)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(ScratchNames, FilesAreMadeExclusivelyAndPrivately) {
  testsupport::TempDir dir;
  std::string made;
  const int fd = create_scratch_file(dir.file("DHS1"), made);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(made, dir.file("DHS1"));
  struct stat st;
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::close(fd);

  // A name already taken (by a file or a planted link) is never opened: the next one is made.
  ASSERT_EQ(::symlink("/etc/passwd", dir.file("DHS2").c_str()), 0);
  const int fd2 = create_scratch_file(dir.file("DHS2"), made);
  ASSERT_GE(fd2, 0);
  EXPECT_EQ(made, dir.file("DHS2") + ".1");
  ::close(fd2);

  EXPECT_LT(create_scratch_file(dir.file("no/such/DHS3"), made), 0);
}

TEST(Environment, Values) {
  ::setenv("DREVEL_TEST_VALUE", "abcdefghij", 1);
  EXPECT_EQ(ENVGET("DREVEL_TEST_VALUE", 4), "abcd");  // cut to the field
  EXPECT_EQ(ENVGET("DREVEL_TEST_VALUE   ", 12), "abcdefghij  ");
  EXPECT_EQ(ENVGET("DREVEL_TEST_UNSET_XYZ", 5), "     ");
  EXPECT_EQ(ENVGET(std::string(80, 'N'), 3), "   ");
  ::unsetenv("DREVEL_TEST_VALUE");
}

TEST(Numbers, TextToNumber) {
  struct Case {
    const char* text;
    double value;
    int status;
  } cases[] = {
      {"1000", 1000.0, 0}, {"1.5E3", 1500.0, 0}, {"1.5D3", 1500.0, 0}, {" 1 000 ", 1000.0, 0},
      {"   ", 0.0, 0},     {"ABC", 0.0, -3},     {"12X", 0.0, 64},
  };
  for (const Case& c : cases) {
    int st = 9;
    EXPECT_EQ(TXTNUM(c.text, st), c.value) << c.text;
    EXPECT_EQ(st, c.status) << c.text;
  }
  int st = 9;
  EXPECT_EQ(TXTINT("1.5", st), 1);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(TXTINT("-3E10", st), -2147483647);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(TXTINT("800", st), 800);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(TXTINT("none", st), 0);
  EXPECT_EQ(st, -3);
}

TEST(MemorySize, KeysInOrder) {
  const std::string host(trimmed(COMPNM()));
  PRGNAM("PUT", "PROG");
  EXPECT_EQ(MSZGET("DHSBUF"), 0);
  QLPRMS("PUT", "MSIZE-PROG", "500 " + host + "=800");
  EXPECT_EQ(MSZGET("DHSBUF"), 800);  // key 2's value for this computer
  QLPRMS("PUT", "MSIZE-PROG-DHSBUF", "300");
  EXPECT_EQ(MSZGET("DHSBUF"), 300);
  QLPRMS("PUT", "MSIZE-PROG-DHSBUF", "1.5");  // not an integer: counts as 0
  EXPECT_EQ(MSZGET("DHSBUF"), 800);
  QLPRMS("PUT", "MSIZE-PROG", " ");
  QLPRMS("PUT", "MSIZE", "64");
  EXPECT_EQ(MSZGET("DHSBUF"), 64);
  EXPECT_EQ(MSZGET(""), 64);
  QLPRMS("PUT", "MSIZE", " ");
  QLPRMS("PUT", "MSIZE-PROG-DHSBUF", " ");
}

TEST(MemorySize, ExtendedAreaThatCannotBeHadIsRefusedAtOnce) {
  // The extended page-buffer area is asked of the system once; a request that cannot be met
  // comes back empty (the page buffers then report it and go on without), never retried.
  i64* mem = reinterpret_cast<i64*>(1);
  EXPECT_EQ(EXAL00(i64{1} << 60, mem), 0);
  EXPECT_EQ(mem, nullptr);
  EXPECT_GT(EXAL00(4096, mem), 0);
  ASSERT_NE(mem, nullptr);
  mem[511] = 7;  // the block is usable read-write
  EXFR00(mem, 4096);
}

TEST(Windup, State) {
  RWNDUP();
  EXPECT_EQ(GWNDUP(), 0);
  SWNDUP();
  EXPECT_EQ(GWNDUP(), -1);
  RWNDUP();
  EXPECT_EQ(GWNDUP(), 0);
}

TEST(TransferServices, Small) {
  std::int32_t v[4] = {0, 0, 0, 9};
  IFILLN(3, 7, v);
  EXPECT_EQ(v[2], 7);
  EXPECT_EQ(v[3], 9);
  IFILLN(0, 1, v);
  EXPECT_EQ(v[0], 7);
  testsupport::TempDir dir;
  EXPECT_EQ(OPNSQF(62, dir.path() + "/", "model", ".klf", "NEW", "FORMATTED"), 0);
  EXPECT_EQ(CLSSQW(62), 0);
  EXPECT_EQ(OPNSQF(62, dir.path() + "/", "model", ".klf", "OLD", "FORMATTED"), 0);
  EXPECT_EQ(CLSUNI(62), 0);
}

}  // namespace

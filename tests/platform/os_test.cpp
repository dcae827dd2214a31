#include "platform/os.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;
using testsupport::ChdirGuard;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

TEST(Os, AbsolutePathsFoldLexically) {
  TempDir dir;
  ChdirGuard here(dir.path());
  EXPECT_EQ(abs_path("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(abs_path("/../x"), "/x");
  EXPECT_EQ(abs_path("/"), "/");
  EXPECT_EQ(abs_path("/a//b/"), "/a/b");
  EXPECT_EQ(abs_path("sub/x.inp"), dir.path() + "/sub/x.inp");
  EXPECT_EQ(abs_path("../x.inp"), dir.path().substr(0, dir.path().rfind('/')) + "/x.inp");
  EXPECT_EQ(current_dir(), dir.path());
}

// ".." after a folder that is a link is the parent of its target, as open and rename take the
// name: the name abs_path gives is the file the kernel reaches, every spelling of it one name.
TEST(Os, AbsolutePathsTakeDotDotAfterALinkAsTheKernelDoes) {
  TempDir dir;
  ChdirGuard here(dir.path());
  ASSERT_EQ(::mkdir("Z", 0755), 0);
  ASSERT_EQ(::mkdir("Z/deep", 0755), 0);
  ASSERT_EQ(::mkdir("A", 0755), 0);
  ASSERT_EQ(::symlink("../Z/deep", "A/sub"), 0);
  ASSERT_EQ(::symlink("sub", "A/sub2"), 0);  // a link to a link
  write_file("A/sub/../made", "x");
  const struct {
    const char* name;
    std::string want;
  } cases[] = {
      {"A/sub/../made", dir.path() + "/Z/made"},
      {"A/sub2/../made", dir.path() + "/Z/made"},
      {"A/sub/../../A/x", dir.path() + "/A/x"},
      {"A/sub/./../deep/../made", dir.path() + "/Z/made"},
      {"A/missing/../x", dir.path() + "/A/x"},  // nothing there: by the letters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(abs_path(c.name), c.want);
  }
  EXPECT_TRUE(same_file(abs_path("A/sub/../made"), "A/sub/../made"));
}

TEST(Os, ClockUserAndEnvironment) {
  DateTime t = now_local();
  EXPECT_GE(t.year, 2020);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.millisecond >= 0 && t.millisecond < 1000);
  double c0 = cpu_seconds();
  volatile double s = 0;
  for (int i = 0; i < 2000000; ++i) s = s + std::sqrt(double(i));
  EXPECT_GT(cpu_seconds(), c0);
  EXPECT_GT(wall_seconds(), 0);
  std::string who = login_name();  // may be "" in a container without a password entry
  EXPECT_EQ(who.find('\0'), std::string::npos);
  EXPECT_EQ(getenv_str("KESTRUN_SURELY_UNSET_VARIABLE"), "");
  EXPECT_GT(process_id(), 0);
}

TEST(Os, MemorySettingsInWholeMegabytes) {
  const char* name = "KESTRUN_TEST_MB_SETTING";
  const struct {
    const char* value;   // nullptr: unset
    std::int64_t bytes;
  } cases[] = {
      {nullptr, 7LL << 20}, {"", 7LL << 20},   {"12", 12LL << 20}, {"0", 0},
      {"-1", 7LL << 20},    {"12MB", 7LL << 20}, {" 12", 7LL << 20}, {"1.5", 7LL << 20},
      {"1099511627775", 1099511627775LL << 20}, {"1099511627776", 7LL << 20},
  };
  for (const auto& c : cases) {
    if (c.value) setenv(name, c.value, 1);
    else unsetenv(name);
    EXPECT_EQ(getenv_mb(name, 7), c.bytes) << (c.value ? c.value : "(unset)");
  }
  unsetenv(name);
}

TEST(Os, FilesFoldersAndListing) {
  TempDir dir;
  write_file(dir.file("a.NLI"), "1");
  write_file(dir.file("b.nli"), "2");
  write_file(dir.file("xSCRATCHy"), "3");
  write_file(dir.file(".hidden.NLI"), "4");
  ASSERT_EQ(mkdir(dir.file("sub.NLI").c_str(), 0700), 0);
  EXPECT_TRUE(file_exists(dir.file("a.NLI")));
  EXPECT_FALSE(file_exists(dir.file("sub.NLI")));
  EXPECT_TRUE(dir_exists(dir.file("sub.NLI")));
  EXPECT_FALSE(file_exists(dir.file("none")));
  EXPECT_EQ(list_dir(dir.path(), "*.NLI"), std::vector<std::string>{"a.NLI"});
  EXPECT_EQ(list_dir(dir.path(), "*.NLI", true), (std::vector<std::string>{"a.NLI", "b.nli"}));
  EXPECT_EQ(list_dir(dir.path(), "*SCRATCH*"), std::vector<std::string>{"xSCRATCHy"});
  EXPECT_TRUE(list_dir(dir.file("missing"), "*").empty());

  DateTime m {};
  ASSERT_TRUE(file_mtime(dir.file("a.NLI"), m));
  DateTime n = now_local();
  EXPECT_EQ(m.year, n.year);
  EXPECT_FALSE(file_mtime(dir.file("none"), m));

  // What a name is, and why a file there cannot be written, for the messages.
  ASSERT_EQ(symlink("nowhere", dir.file("dangling").c_str()), 0);
  EXPECT_EQ(name_kind(dir.file("a.NLI")), "a regular file");
  EXPECT_EQ(name_kind(dir.file("sub.NLI")), "a folder");
  EXPECT_EQ(name_kind(dir.file("dangling")), "a link that leads nowhere");
  EXPECT_EQ(name_kind(dir.file("none")), "");
  EXPECT_EQ(write_refusal(dir.file("a.NLI")), "");
  EXPECT_EQ(write_refusal(dir.file("none")), "");
  EXPECT_EQ(write_refusal(dir.file("sub.NLI")), "the name " + dir.file("sub.NLI") + " : Is a directory");
  EXPECT_EQ(write_refusal(dir.file("dangling")), "the link " + dir.file("dangling") + " : No such file or directory");
  EXPECT_EQ(write_refusal(dir.file("missing/x.out")),
            "the folder " + dir.file("missing") + " : No such file or directory");

  EXPECT_EQ(remove_file(dir.file("a.NLI")), 0);
  EXPECT_NE(remove_file(dir.file("a.NLI")), 0);
  EXPECT_EQ(rename_file(dir.file("b.nli"), dir.file("c.nli")), 0);
  EXPECT_TRUE(file_exists(dir.file("c.nli")));
}

TEST(Os, TheHeadOfAFile) {
  TempDir dir;
  std::string head = "left";
  write_file(dir.file("cards"), "IDENT     1.0\nGNODE\n");
  EXPECT_EQ(file_head(dir.file("cards"), 5, head), 0);
  EXPECT_EQ(head, "IDENT");
  EXPECT_EQ(file_head(dir.file("cards"), 100, head), 0);
  EXPECT_EQ(head, "IDENT     1.0\nGNODE\n");
  write_file(dir.file("empty"), "");
  EXPECT_EQ(file_head(dir.file("empty"), 8, head), 0);
  EXPECT_EQ(head, "");
  EXPECT_EQ(file_head(dir.file("none"), 8, head), ENOENT);
  // A folder or a pipe is never read (a pipe without a writer would not answer).
  EXPECT_EQ(file_head(dir.path(), 8, head), EINVAL);
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  EXPECT_EQ(file_head(dir.file("pipe"), 8, head), EINVAL);
  EXPECT_EQ(head, "");
}

TEST(Os, WhyAFolderMayNotTakeScratchFiles) {
  TempDir dir;
  for (const auto& [name, mode] : std::vector<std::pair<std::string, mode_t>>{
           {"open", 0777}, {"sticky", 01777}, {"own", 0700}}) {
    ASSERT_EQ(mkdir(dir.file(name).c_str(), 0700), 0);
    ASSERT_EQ(chmod(dir.file(name).c_str(), mode), 0);
  }
  write_file(dir.file("plain"), "x");
  EXPECT_EQ(scratch_dir_refusal(dir.file("open")), "others may write to it and it has no sticky bit");
  EXPECT_EQ(scratch_dir_refusal(dir.file("missing")), "No such file or directory");
  EXPECT_EQ(scratch_dir_refusal(dir.file("plain")), "it is not a folder");
  EXPECT_EQ(scratch_dir_refusal(dir.file("sticky")), "");
  EXPECT_EQ(scratch_dir_refusal(dir.file("own")), "");
  EXPECT_FALSE(usable_scratch_dir(dir.file("open")));
  EXPECT_TRUE(usable_scratch_dir(dir.file("own")));
  EXPECT_FALSE(usable_scratch_dir(""));
}

// What a name leads to, links followed: a FIFO and a link to it are special, a regular file,
// a link to one, a folder and a missing name are not.
TEST(Os, SpecialFilesAreTheTargetsOfTheirNames) {
  TempDir dir;
  write_file(dir.file("plain"), "1");
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("fifo", dir.file("to_fifo").c_str()), 0);
  ASSERT_EQ(symlink("plain", dir.file("to_plain").c_str()), 0);
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
  const struct {
    const char* name;
    bool special, regular;
  } cases[] = {{"fifo", true, false},   {"to_fifo", true, false}, {"plain", false, true},
               {"to_plain", false, true}, {"sub", false, false},  {"none", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(special_file(dir.file(c.name)), c.special);
    EXPECT_EQ(regular_file(dir.file(c.name)), c.regular);
  }
  EXPECT_FALSE(special_file(""));
}

TEST(Os, CopyReplacesWholeOrNotAtAll) {
  TempDir dir;
  std::string src = dir.file("src.olc"), dst = dir.file("dst.olc");
  std::string data(3 << 20, 'q');
  data[12345] = 'X';
  write_file(src, data);
  write_file(dst, "old contents");
  ASSERT_EQ(copy_file(src, dst), 0);
  EXPECT_EQ(read_file(dst), data);
  ASSERT_EQ(copy_file(src, dir.file("fresh.olc")), 0);
  auto made = files_created();
  EXPECT_NE(std::find(made.begin(), made.end(), dir.file("fresh.olc")), made.end());
  EXPECT_EQ(std::find(made.begin(), made.end(), dst), made.end()) << "dst was there before";
  remove_file(dir.file("fresh.olc"));
  // A failed copy (source missing, or no room to write) leaves the target as it was.
  EXPECT_NE(copy_file(dir.file("missing"), dst), 0);
  EXPECT_EQ(read_file(dst), data);
  EXPECT_NE(copy_file(dir.path(), dst), 0);
  EXPECT_NE(copy_file(src, dir.file("nofolder/x")), 0);
  auto left = list_dir(dir.path(), "*");
  EXPECT_EQ(left, (std::vector<std::string>{"dst.olc", "src.olc"})) << "no temporary left";
}

TEST(Os, UniqueFilesAreNewAndPrivate) {
  TempDir dir;
  std::string a = make_unique_file(dir.path(), "tv_");
  std::string b = make_unique_file(dir.path(), "tv_");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(dir.path() + "/tv_", 0), 0u);
  struct stat st {};
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto made = files_created();
  EXPECT_NE(std::find(made.begin(), made.end(), a), made.end());
  EXPECT_TRUE(make_unique_file(dir.file("missing"), "x").empty());
}

TEST(Os, RunProgramWithoutShell) {
  TempDir dir;
  // The argument reaches the program as one word: no shell splits or expands it.
  std::string weird = "a b; touch " + dir.file("hacked");
  EXPECT_EQ(run_program("/bin/sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(run_program("/bin/echo", {weird}), 0);
  EXPECT_FALSE(file_exists(dir.file("hacked")));
  EXPECT_EQ(run_program("/bin/sh", {"-c", "pwd > where.txt"}, dir.path()), 0);
  EXPECT_EQ(read_file(dir.file("where.txt")), dir.path() + "\n");
  EXPECT_EQ(run_program(dir.file("no_such_program"), {}), -1);
  EXPECT_EQ(run_program("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
}

TEST(Os, RunProgramWithAnArgumentVector) {
  TempDir dir;
  // argv exactly as given; standard input the null device; a descriptor of ours not seen.
  const int leak = ::open(dir.file("open.txt").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(leak, 3);
  RunRequest r;
  r.path = "/bin/sh";
  r.argv = {"named-zero", "-c",
            "echo \"$0\" > argv.txt; cat > in.txt; [ -e /proc/self/fd/" + std::to_string(leak) +
                " ] && echo open > fd.txt; exit 0"};
  r.work_dir = dir.path();
  ProgramExit e = run_program(r);
  ::close(leak);
  EXPECT_TRUE(e.success());
  EXPECT_EQ(read_file(dir.file("argv.txt")), "named-zero\n");
  EXPECT_EQ(read_file(dir.file("in.txt")), "");
  EXPECT_FALSE(file_exists(dir.file("fd.txt")));
  // A name without a folder is the work folder's file, never one found in PATH.
  r.path = "sh";
  r.argv = {"sh"};
  e = run_program(r);
  EXPECT_FALSE(e.ran());
  EXPECT_EQ(e.start_error, ENOENT);
  r.path = "/bin/sh";
  r.argv = {"sh", "-c", "exit 129"};
  e = run_program(r);
  EXPECT_EQ(e.status, 129);
  EXPECT_EQ(e.signal, 0);
  r.argv = {"sh", "-c", "kill -15 $$"};
  e = run_program(r);
  EXPECT_TRUE(e.ran());
  EXPECT_EQ(e.signal, 15);
  EXPECT_FALSE(e.success());
}

TEST(Os, MakeFileBesideKeepsTheTargetsPermissions) {
  TempDir dir;
  const std::string target = dir.file("T1.FEM");
  std::ofstream(target) << "old\n";
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string beside = make_file_beside(target);
  ASSERT_FALSE(beside.empty());
  EXPECT_EQ(beside.substr(0, dir.path().size() + 9), dir.path() + "/.T1.FEM.");
  struct stat st {};
  ASSERT_EQ(::stat(beside.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(make_file_beside(dir.file("no/such/folder/x")), "");
}

TEST(Os, FindInPath) {
  EXPECT_EQ(find_in_path("sh").empty(), false);
  EXPECT_EQ(find_in_path("/bin/sh"), "/bin/sh");
  EXPECT_EQ(find_in_path("kestrun-no-such-program"), "");
  EXPECT_EQ(find_in_path(""), "");
}

TEST(Os, FlushDenormals) {
  std::fenv_t saved;
  std::fegetenv(&saved);  // the mode must not leak into the other tests
  volatile double tiny = 1e-308;
  volatile double before = tiny / 1e10;
  set_flush_denormals();
  volatile double after = tiny / 1e10;  // a denormal result
  std::fesetenv(&saved);
  EXPECT_GT(before, 0.0);
  EXPECT_EQ(after, 0.0);
}

}  // namespace

namespace {

// A temporary name is made anew: a file, a link to a file outside or a dangling link there
// goes (the link itself; what it leads to stays as it was, nothing is made through it), a
// folder is refused; the new file is a regular file of its own, never a link's target.
TEST(Os, ATemporaryNameIsMadeAnewNeverThroughALink) {
  TempDir dir;
  const std::string outside = dir.path() + "/outside";
  write_file(outside, "precious\n");
  struct Case {
    const char* what;
    void (*make)(const std::string& at, const std::string& outside);
    int expect;   // 0: made; else the errno refused with
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, 0},
      {"a leftover file", [](const std::string& at, const std::string&) { write_file(at, "old\n"); }, 0},
      {"a link to a file outside", [](const std::string& at, const std::string& o) { ASSERT_EQ(::symlink(o.c_str(), at.c_str()), 0); }, 0},
      {"a dangling link", [](const std::string& at, const std::string& o) { ASSERT_EQ(::symlink((o + ".missing").c_str(), at.c_str()), 0); }, 0},
      {"a link to itself", [](const std::string& at, const std::string&) { ASSERT_EQ(::symlink(at.c_str(), at.c_str()), 0); }, 0},
      {"a folder", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkdir(at.c_str(), 0777), 0); }, EISDIR},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at = dir.path() + "/f" + std::to_string(++k) + ".new";
    c.make(at, outside);
    const int fd = make_temp_file(at, O_WRONLY);
    if (c.expect != 0) {
      EXPECT_EQ(fd, -c.expect);
      continue;
    }
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new\n", 4), 4);
    ::close(fd);
    struct stat st {};
    ASSERT_EQ(::lstat(at.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file(at), "new\n");
    EXPECT_EQ(read_file(outside), "precious\n");
    EXPECT_FALSE(name_taken(outside + ".missing"));
  }
}

// The names of the process's own descriptors, themselves and behind links, and no others.
TEST(Os, TheNamesOfTheOwnDescriptors) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_EQ(::symlink("/proc/self/fd/1", (d + "/a").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/stdout", (d + "/b").c_str()), 0);
  ASSERT_EQ(::symlink("a", (d + "/c").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/fd/2", (d + "/e").c_str()), 0);
  const int fd = ::open((d + "/plain").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 3);
  ASSERT_EQ(::symlink(("/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd)).c_str(),
                      (d + "/own").c_str()), 0);
  EXPECT_EQ(own_descriptor(d + "/a"), 1);
  EXPECT_EQ(own_descriptor(d + "/b"), 1);
  EXPECT_EQ(own_descriptor(d + "/c"), 1);
  EXPECT_EQ(own_descriptor(d + "/e"), 2);
  EXPECT_EQ(own_descriptor(d + "/own"), fd);
  EXPECT_EQ(own_descriptor("/dev/stderr"), 2);
  ::close(fd);
  // Closed now: the name stands for no open descriptor.
  EXPECT_EQ(own_descriptor(d + "/own"), -1);
  EXPECT_EQ(own_descriptor(d + "/plain"), -1);
  EXPECT_EQ(own_descriptor("/proc/1/fd/1"), ::getpid() == 1 ? 1 : -1);
  EXPECT_EQ(own_descriptor(d + "/missing"), -1);
}

}  // namespace

// The qlmdump program: the listing of DumpFile on standard output, --check with its block
// count, and the parser's error text with exit status 1 for a damaged file or a listing that
// could not be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "qlm_model.h"

extern char** environ;

using namespace qlmtest;

namespace {

std::string qlmdump_path() {
  char aBuf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", aBuf, sizeof(aBuf) - 1);
  std::string sExe(aBuf, n > 0 ? static_cast<size_t>(n) : 0);
  return sExe.substr(0, sExe.rfind('/')) + "/qlmdump";
}

struct DumpRun {
  int iStatus = -1;  // the exit status, or 128 + the signal that ended it
  std::string sOut;
  std::string sErr;
};

// iFileLimit: the largest file qlmdump may write, in bytes (RLIMIT_FSIZE), or 0 for none. The
// program starts with SIGXFSZ at its default, as from a shell.
// iOpenLimit: the most descriptors it may hold (RLIMIT_NOFILE), or 0 for the usual.
DumpRun run_qlmdump(const testsupport::TempDir& dir, const std::vector<std::string>& args,
                    rlim_t iFileLimit = 0, rlim_t iOpenLimit = 0) {
  const std::string sOut = dir.file("stdout"), sErr = dir.file("stderr");
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  // The child takes the limit over from this process, which holds it only while it spawns.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  if (iFileLimit > 0) {
    struct rlimit lower = old;
    lower.rlim_cur = iFileLimit;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  // Under a limit the program's own output goes to pipes, which the limit does not reach; what
  // it says there is short.
  int aOut[2] = {-1, -1}, aErr[2] = {-1, -1};
  if (iFileLimit > 0 && (pipe(aOut) != 0 || pipe(aErr) != 0)) return DumpRun{};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (iFileLimit > 0) {
    posix_spawn_file_actions_adddup2(&actions, aOut[1], 1);
    posix_spawn_file_actions_adddup2(&actions, aErr[1], 2);
    for (int fd : {aOut[0], aOut[1], aErr[0], aErr[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, sOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, sErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // Under a limit of descriptors the program holds its standard streams alone, as from a shell.
  if (iOpenLimit > 0) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<std::string> all = {qlmdump_path()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  DumpRun run;
  struct rlimit oldOpen {};
  getrlimit(RLIMIT_NOFILE, &oldOpen);
  if (iOpenLimit > 0) {
    struct rlimit lower = oldOpen;
    lower.rlim_cur = iOpenLimit;
    setrlimit(RLIMIT_NOFILE, &lower);
  }
  const int iSpawn = posix_spawn(&pid, all[0].c_str(), &actions, &attr, argv.data(), environ);
  if (iOpenLimit > 0) setrlimit(RLIMIT_NOFILE, &oldOpen);
  if (iFileLimit > 0) setrlimit(RLIMIT_FSIZE, &old);
  if (iSpawn == 0) {
    int iWait = 0;
    waitpid(pid, &iWait, 0);
    run.iStatus = WIFEXITED(iWait) ? WEXITSTATUS(iWait) : WIFSIGNALED(iWait) ? 128 + WTERMSIG(iWait) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (iFileLimit > 0) {
    auto drain = [](int* fds) {
      close(fds[1]);
      std::string text;
      char aBuf[4096];
      ssize_t n;
      while ((n = read(fds[0], aBuf, sizeof aBuf)) > 0) text.append(aBuf, static_cast<size_t>(n));
      close(fds[0]);
      return text;
    };
    run.sOut = drain(aOut);
    run.sErr = drain(aErr);
    return run;
  }
  run.sOut = testsupport::read_file(sOut);
  run.sErr = testsupport::read_file(sErr);
  return run;
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(QlmDump, ListsTheBlocksOfAFile) {
  testsupport::TempDir dir;
  const std::string path = dir.file("model.qlm");
  testsupport::write_file(path, model_binary(false, false));
  const DumpRun run = run_qlmdump(dir, {path});
  ASSERT_EQ(run.iStatus, 0) << run.sErr;
  EXPECT_EQ(run.sOut, testsupport::read_file(path + ".txt"));
  const std::string sHead = "QLM File Dump\n=============\n\nFile: \"" + path +
                            "\"\nFile version: 1\nBinary: 1\nByte swap: 0\nCompressed File: 0\n" +
                            std::string(66, '-') + "\n\n";
  EXPECT_EQ(run.sOut.substr(0, sHead.size()), sHead);
  // The plain listing reads the blocks: a full block shows its counts, not 0.
  EXPECT_NE(run.sOut.find("*NODES - ID: 1\nNum nodes: 4\nWith ID: 1\n\n"), std::string::npos) << run.sOut;
  EXPECT_NE(run.sOut.find("*RESULTS - ID: 1\nNum dim: 1\nNum results: 4\n"), std::string::npos) << run.sOut;
  EXPECT_NE(run.sOut.find("*TESSRAGEOMETRY - ID: 1\nName: \nNum Steps: 1\n"), std::string::npos) << run.sOut;
  // --read gives the same listing.
  const DumpRun read = run_qlmdump(dir, {"--read", path});
  EXPECT_EQ(read.sOut, run.sOut);
}

// The usage says where the listing goes and that an old one is replaced.
TEST(QlmDump, UsageNamesTheListingFileItReplaces) {
  testsupport::TempDir dir;
  const DumpRun run = run_qlmdump(dir, {});
  EXPECT_EQ(run.iStatus, 2);
  EXPECT_NE(run.sErr.find("writes the listing to FILE.txt beside FILE, replacing an old\nFILE.txt"),
            std::string::npos)
      << run.sErr;
}

TEST(QlmDump, ReadListsTheValuesToo) {
  testsupport::TempDir dir;
  const std::string path = dir.file("model.qlm");
  testsupport::write_file(path, model_binary(true, true));
  const DumpRun run = run_qlmdump(dir, {"--read", path});
  ASSERT_EQ(run.iStatus, 0) << run.sErr;
  EXPECT_NE(run.sOut.find("Byte swap: 1\nCompressed File: 1\n"), std::string::npos) << run.sOut;
  EXPECT_NE(run.sOut.find("*NODES - ID: 1\nNum nodes: 4\nWith ID: 1\n\n"), std::string::npos) << run.sOut;
  EXPECT_NE(run.sOut.find("*ELEMENTS - ID: 1\nName: \nPart ID: 7\nNode Block ID: #1\nNum Elements: 1\n"
                          "Num Element Nodes: 4\nNum Element Groups: 1\n\n"),
            std::string::npos)
      << run.sOut;
  EXPECT_NE(run.sOut.find("*TESSRAGEOMETRY - ID: 1\nName: \nNum Steps: 1\nSTEP Idx:1 - Geo:-1, State:1, "
                          "StepNum:1, Name:\n%ELEMENTS\n1, \n\n"),
            std::string::npos)
      << run.sOut;
  EXPECT_NE(run.sOut.find("*TESSRASCALAR - ID: 1\nName: Stress\nResultID: -1, SectionID: -1\nNum Steps: 1\n"
                          "%STEP Idx:1 - State:1, StepNum:1, Name:\n1, \n\n"),
            std::string::npos)
      << run.sOut;
  EXPECT_NE(run.sOut.find("*RESULTS - ID: 1\nNum dim: 1\nNum results: 4\nMap to block: #1\nMapping type: 0"),
            std::string::npos)
      << run.sOut;
  EXPECT_NE(run.sOut.find(std::string("*INTERNALSTRING - ID: 40001\n") + kVersionText), std::string::npos)
      << run.sOut;
}

TEST(QlmDump, CheckCountsTheBlocks) {
  testsupport::TempDir dir;
  const std::string path = dir.file("model.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, write_model));
  const DumpRun run = run_qlmdump(dir, {"--check", path});
  EXPECT_EQ(run.iStatus, 0) << run.sErr;
  EXPECT_EQ(run.sOut, "blocks: 7\n");
}

TEST(QlmDump, ADamagedFileFailsWithTheParsersText) {
  testsupport::TempDir dir;
  const std::string path = dir.file("bad.qlm");
  testsupport::write_file(path, std::string("*QLM-1.00\n*RESULTS 3\n%DIMENSION 2\n"));
  for (const char* pszMode : {"--check", "--read"}) {
    const DumpRun run = run_qlmdump(dir, {pszMode, path});
    EXPECT_EQ(run.iStatus, 1) << pszMode;
    EXPECT_NE(run.sErr.find("Wrong number of dimensions. Only 1 and 3 accepted\nBlock Type: *RESULTS. ID: 3"),
              std::string::npos)
        << run.sErr;
  }
  // The listing goes out as far as it came, ending in its error line.
  const DumpRun run = run_qlmdump(dir, {path});
  EXPECT_NE(run.sOut.find("**** Block: 8: *RESULTS, ID: 3\n### Error parsing block\n"), std::string::npos)
      << run.sOut;
  EXPECT_EQ(run_qlmdump(dir, {dir.file("missing.qlm")}).iStatus, 1);
  EXPECT_EQ(run_qlmdump(dir, {}).iStatus, 2);
  EXPECT_EQ(run_qlmdump(dir, {"--bogus", path}).iStatus, 2);
}

// A sanitizer build: its run-time opens files of its own (the process's maps) as the program
// starts and reports a false fault where it cannot, so the case of four descriptors runs only
// in the test build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

// A dump that cannot read its file whole ends with status 1 and keeps an older listing byte
// for byte: the listing as far as it came goes to standard output only, and nothing stays
// under the temporary name.
TEST(QlmDump, AFileThatCannotBeReadKeepsTheOlderListing) {
  const std::string whole = model_binary(false, false);
  struct Case {
    const char* what;
    std::string content;   // the file's bytes; "-" none at all
    bool folder = false;   // a folder at the name: refused before the dump, whoever runs the test
    rlim_t open_limit = 0;
    const char* out = "";  // a line of the listing shown on standard output
  };
  const Case cases[] = {
      {"missing", "-", false, 0, ""},
      {"empty", "", false, 0, "File: \""},
      {"cut", whole.substr(0, whole.size() / 2), false, 0, "File version: 1\n"},
      {"a text file", "nothing a QLM file holds\n", false, 0, "File: \""},
      {"a folder", "-", true, 0, ""},
      {"four descriptors", whole, false, 4, "File: \""},
  };
  for (const Case& c : cases) {
    if (kSanitizerBuild && c.open_limit != 0) continue;
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string path = dir.file("slab.qlm");
    if (c.folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    if (c.content != "-") testsupport::write_file(path, c.content);
    const std::string older = "an older listing\n";
    testsupport::write_file(path + ".txt", older);
    const DumpRun run = run_qlmdump(dir, {path}, 0, c.open_limit);
    EXPECT_EQ(run.iStatus, 1) << run.sErr;
    EXPECT_NE(run.sErr.find("qlmdump: "), std::string::npos) << run.sErr;
    EXPECT_EQ(run.sErr.find("Success"), std::string::npos) << run.sErr;
    EXPECT_EQ(testsupport::read_file(path + ".txt"), older);
    EXPECT_FALSE(exists(path + ".txt.new"));
    EXPECT_NE(run.sOut.find(c.out), std::string::npos) << run.sOut;
  }
}

TEST(QlmDump, WritesThePropertyPage) {
  testsupport::TempDir dir;
  const std::string page = dir.file("props.html");
  DumpRun run = run_qlmdump(dir, {"--properties-html", page});
  EXPECT_EQ(run.iStatus, 0) << run.sErr;
  const std::string text = testsupport::read_file(page);
  EXPECT_EQ(text.rfind("<HTML>\n<HEAD>\n<TITLE>Tessra API Property Documentation</TITLE>\n", 0), 0u);
  EXPECT_NE(text.find("<code>QL_PC_EC_POINT_MARKER_COLOR</code>"), std::string::npos);
  run = run_qlmdump(dir, {"--properties-html", dir.file("no/such/folder/props.html")});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.sErr.find("cannot write"), std::string::npos);
  EXPECT_EQ(run_qlmdump(dir, {"--properties-html"}).iStatus, 2);
  EXPECT_EQ(run_qlmdump(dir, {"--properties-html", page, "more"}).iStatus, 2);
}

// The listing is made as the program's own listings are: a link of its name is replaced, not
// written through, and a listing that may not be written is refused, untouched.
TEST(QlmDump, TheListingReplacesALinkAndRefusesAProtectedFile) {
  testsupport::TempDir dir;
  const std::string path = dir.file("p.qlm");
  testsupport::write_file(path, model_binary(false, false));
  const std::string elsewhere = dir.file("elsewhere.text");
  testsupport::write_file(elsewhere, "kept\n");
  ASSERT_EQ(symlink(elsewhere.c_str(), (path + ".txt").c_str()), 0);
  DumpRun run = run_qlmdump(dir, {path});
  ASSERT_EQ(run.iStatus, 0) << run.sErr;
  EXPECT_EQ(testsupport::read_file(elsewhere), "kept\n");
  struct stat st;
  ASSERT_EQ(lstat((path + ".txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(run.sOut, testsupport::read_file(path + ".txt"));

  // A link to a file that may not be written, and such a file itself: refused.
  ASSERT_EQ(chmod(elsewhere.c_str(), 0444), 0);
  ASSERT_EQ(unlink((path + ".txt").c_str()), 0);
  ASSERT_EQ(symlink(elsewhere.c_str(), (path + ".txt").c_str()), 0);
  run = run_qlmdump(dir, {path});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.sErr.find("p.qlm.txt (mode: w): it may not be written"), std::string::npos) << run.sErr;
  EXPECT_EQ(run.sOut, "");
  ASSERT_EQ(lstat((path + ".txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(unlink((path + ".txt").c_str()), 0);
  testsupport::write_file(path + ".txt", "protected\n");
  ASSERT_EQ(chmod((path + ".txt").c_str(), 0444), 0);
  run = run_qlmdump(dir, {"--read", path});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_EQ(testsupport::read_file(path + ".txt"), "protected\n");
  EXPECT_EQ(testsupport::read_file(elsewhere), "kept\n");
}

// A FIFO of the listing's name is refused and left as it is: the listing would take its place,
// and the copy to standard output would wait for a writer of it for ever.
TEST(QlmDump, AFifoOfTheListingsNameIsRefused) {
  testsupport::TempDir dir;
  const std::string path = dir.file("p.qlm");
  testsupport::write_file(path, model_binary(false, false));
  ASSERT_EQ(mkfifo((path + ".txt").c_str(), 0600), 0);
  const DumpRun run = run_qlmdump(dir, {path});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.sErr.find("p.qlm.txt (mode: w): it is not a regular file"), std::string::npos) << run.sErr;
  struct stat st;
  ASSERT_EQ(lstat((path + ".txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(exists(path + ".txt.new"));
}

// A source that never ends in a QLM header (a device of NUL bytes), or with no end to its run
// of blank lines, is refused: the parser's line reader passes over blank lines only so far.
// qlmdump reads no device at all; the parser, which other readers hand whatever they are
// given, stops at the first line of the device.
TEST(QlmDump, EndlessBlankSourcesAreRefused) {
  testsupport::TempDir dir;
  DumpRun run = run_qlmdump(dir, {"--check", "/dev/zero"});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.sErr.find("qlmdump: the input file is a character device, not a regular file: /dev/zero"),
            std::string::npos)
      << run.sErr;
  QLMParser zero(0, QLString("/dev/zero"));
  EXPECT_FALSE(zero.ParseFile(nullptr));
  EXPECT_NE(error_text(zero).find("Line 1 begins with a NUL byte: /dev/zero is no QLM text file"), std::string::npos)
      << error_text(zero);
  const std::string late = dir.file("late.qlm");
  testsupport::write_file(late, std::string(1001, '\n') + "*QLM-1.00\n");
  run = run_qlmdump(dir, {"--check", late});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.sErr.find("1001 blank or comment lines in a row up to line 1001: " + late + " is no QLM file"),
            std::string::npos)
      << run.sErr;
  // Within the bounds a file reads as before.
  ASSERT_TRUE(write_file(late, Form::kAscii, write_model));
  const std::string text = testsupport::read_file(late);
  testsupport::write_file(late, std::string(1000, '\n') + text.substr(0, text.find('\n') + 1) +
                                    std::string(5000, '\n') + text.substr(text.find('\n') + 1));
  run = run_qlmdump(dir, {"--check", late});
  EXPECT_EQ(run.iStatus, 0) << run.sErr;
  EXPECT_EQ(run.sOut, "blocks: 7\n");
  const std::string body = dir.file("body.qlm");
  testsupport::write_file(body, "*QLM-1.00\n" + std::string(1000001, '\n'));
  run = run_qlmdump(dir, {"--check", body});
  EXPECT_EQ(run.iStatus, 1);
  EXPECT_NE(run.sErr.find("1000001 blank or comment lines in a row up to line 1000002"), std::string::npos)
      << run.sErr;
}

// A listing that meets a file-size limit (ulimit -f) takes the road of a full disk: qlmdump is
// not killed by SIGXFSZ, it names the reason, shows nothing and leaves no half listing.
TEST(QlmDump, AFileSizeLimitLeavesNoHalfListing) {
  testsupport::TempDir dir;
  const std::string path = dir.file("p.QLM");
  testsupport::write_file(path, model_binary(false, false));
  // The listing's head alone is longer than the 64 bytes allowed.
  const DumpRun run = run_qlmdump(dir, {path}, 64);
  EXPECT_EQ(run.iStatus, 1) << run.sErr;
  EXPECT_NE(run.sErr.find("qlmdump: File write error\nError writing file " + path + ".txt.new : File too large"),
            std::string::npos)
      << run.sErr;
  EXPECT_EQ(run.sOut, "");
  EXPECT_FALSE(exists(path + ".txt"));
  EXPECT_FALSE(exists(path + ".txt.new"));
  // Without the limit the same file lists.
  EXPECT_EQ(run_qlmdump(dir, {path}).iStatus, 0);
}

// A full disk at any write of the listing, the last flush included: DumpFile records the failed
// write with the system's reason, removes the half listing and leaves the listing before.
TEST(QlmDump, AFullDiskLeavesNoHalfListing) {
  if (!plat::faults_compiled_in()) GTEST_SKIP() << "a build without the fault points";
  testsupport::TempDir dir;
  const std::string path = dir.file("p.QLM");
  testsupport::write_file(path, model_binary(false, false));
  // The writes of a whole listing, counted.
  const std::string count = dir.file("count.txt");
  plat::fault_setting("count=" + count + ",op=write,file=p.QLM.txt.new");
  {
    QLMParser parser(0, QLString(path.c_str()));
    ASSERT_TRUE(parser.DumpFile(true));
  }
  plat::fault_setting("");
  const std::string whole = testsupport::read_file(path + ".txt");
  int iPoints = 0;
  {
    std::ifstream in(count);
    for (std::string line; std::getline(in, line);) ++iPoints;
  }
  ASSERT_GT(iPoints, 3);
  struct Case {
    std::string setting, reason;
  };
  const std::vector<Case> cases = {
      {"at=1,mode=short", "No space left on device"},   // half the first write, then a full disk
      {"at=3,mode=enospc", "No space left on device"},
      {"at=" + std::to_string(iPoints) + ",mode=enospc", "No space left on device"},   // the last flush
      {"at=2,mode=eio", "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    plat::fault_setting("op=write,file=p.QLM.txt.new," + c.setting);
    QLMParser parser(0, QLString(path.c_str()));
    const bool bOk = parser.DumpFile(true);
    plat::fault_setting("");
    EXPECT_FALSE(bOk);
    EXPECT_EQ(parser.GetErrorCode(), QL_ERR_FILE_WRITE);
    QLError error;
    ASSERT_TRUE(parser.GetError(&error, false));
    EXPECT_NE(std::string(~error.GetErrorText(false, -1)).find("Error writing file " + path + ".txt.new : " + c.reason),
              std::string::npos)
        << ~error.GetErrorText(false, -1);
    // The listing of the dump before, as it was.
    EXPECT_EQ(testsupport::read_file(path + ".txt"), whole);
    EXPECT_FALSE(exists(path + ".txt.new"));
  }
}

// The listing is written under another name and takes its own only when it is whole: a dump
// that fails at a write, at the sync or at the rename leaves the older listing byte for byte
// and nothing under the other name; one that succeeds replaces it and a leftover of a stopped
// dump under the other name.
TEST(QlmDump, AFailedDumpKeepsTheOlderListing) {
  testsupport::TempDir dir;
  const std::string path = dir.file("slab.qlm");
  testsupport::write_file(path, model_binary(false, false));
  const std::string older = "an older listing\n";
  testsupport::write_file(path + ".txt", older);
  // A file-size limit below the listing's size (about 1 KB).
  DumpRun run = run_qlmdump(dir, {path}, 512);
  EXPECT_EQ(run.iStatus, 1) << run.sErr;
  EXPECT_NE(run.sErr.find("File too large"), std::string::npos) << run.sErr;
  EXPECT_EQ(testsupport::read_file(path + ".txt"), older);
  EXPECT_FALSE(exists(path + ".txt.new"));
  if (plat::faults_compiled_in()) {
    for (const std::string setting : {"op=fsync,file=slab.qlm.txt.new,at=1,mode=eio",
                                      "op=rename,file=slab.qlm.txt,at=1,mode=enospc"}) {
      SCOPED_TRACE(setting);
      plat::fault_setting(setting);
      QLMParser parser(0, QLString(path.c_str()));
      const bool bOk = parser.DumpFile(true);
      plat::fault_setting("");
      EXPECT_FALSE(bOk);
      EXPECT_EQ(parser.GetErrorCode(), QL_ERR_FILE_WRITE);
      EXPECT_EQ(testsupport::read_file(path + ".txt"), older);
      EXPECT_FALSE(exists(path + ".txt.new"));
    }
  }
  testsupport::write_file(path + ".txt.new", "left by a stopped dump\n");
  run = run_qlmdump(dir, {path});
  ASSERT_EQ(run.iStatus, 0) << run.sErr;
  EXPECT_EQ(testsupport::read_file(path + ".txt"), run.sOut);
  EXPECT_NE(run.sOut.find("QLM File Dump"), std::string::npos);
  EXPECT_FALSE(exists(path + ".txt.new"));
}

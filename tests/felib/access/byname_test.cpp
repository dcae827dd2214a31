// Opening a model by file name: the library started by the first call, the file-name parts,
// a KLF file read into the base, a KLN file made by the converter tool and opened, the
// failures and their statuses, and the close that writes the base back.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "felib/access/byname.h"
#include "felib/access/model.h"
#include "felib/access/stress.h"
#include "platform/faults.h"
#include "platform/os.h"
#include "support/temp_dir.h"
#include "tests/felib/access/query_model.h"

extern char** environ;

namespace acc {
namespace {

// The converter beside the test program.
std::string tool_path() {
  char self[PATH_MAX] = {0};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string p(self, n > 0 ? static_cast<std::size_t>(n) : 0);
  return p.substr(0, p.rfind('/') + 1) + "klf2kln";
}

int run_tool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string tool = tool_path();
  argv.push_back(tool.data());
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The converter's status with its standard output and error together in `out`.
int run_tool_output(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  std::string tool = tool_path();
  argv.push_back(tool.data());
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ByName : public AccessTest {
 public:
  bool start_library() const override { return false; }
  void SetUp() override {
    AccessTest::SetUp();
    drevel::byname_reset();
    guard = std::make_unique<testsupport::ChdirGuard>(dir.string());
    write_file("model.KLF", QueryModel().klf);
  }
  void TearDown() override {
    plat::unit_close(14);
    guard.reset();
    drevel::byname_reset();
    AccessTest::TearDown();
  }
  std::string log() {
    plat::unit_flush(14);
    return read_file("DrevelRead.MLG");
  }
  bool logged(std::string_view t) { return log().find(t) != std::string::npos; }
  i32 read(const std::string& name, i32 isup = 1) { return drevel::DREVELREAD(path(name), isup); }
  std::unique_ptr<testsupport::ChdirGuard> guard;
};

TEST_F(ByName, FileNamePartsKeepDigitsWithTheirLetter) {
  drevel::msg_start(PRINT);
  struct Case {
    const char* file;
    const char *prefix, *name, *ext;
  };
  for (Case c : {Case{"C:\\run\\T1.FEM", "C:\\run\\", "T1", ".FEM"}, Case{"C:\\run\\R3H5.KLF", "C:\\run\\", "R3H5", ".KLF"},
                 Case{"/data/T12.fem", "/data/", "T12", ".fem"}, Case{"model.kln", "mode", "l", ".kln"},
                 Case{"R3.KLU", "", "R3", ".KLU"}, Case{"12H3.KLF", "", "", ".KLF"}}) {
    std::string p, n, e;
    EXPECT_EQ(drevel::SplitFileName(c.file, p, n, e), -1);
    EXPECT_EQ(p, c.prefix) << c.file;
    EXPECT_EQ(n, c.name) << c.file;
    EXPECT_EQ(e, c.ext) << c.file;
  }
}

TEST_F(ByName, InterfaceFileReadThenAKlnFromTheConverterToolAndTheFailures) {
  // A KLF file: read into the base on TORVEN file 1 and the superelement selected.
  ASSERT_EQ(read("model.KLF"), 0) << log();
  EXPECT_TRUE(logged("Drevel filename: " + path("model.KLF"))) << log();
  // The base name is cut after its last character that is no digit; the file is the same.
  EXPECT_TRUE(logged("Drevel: SplitFileName " + dir.string() + "/mode l .KLF")) << log();
  i32 ityp = 0, nnod = 0;
  drevel::GETELEMENTSIZE(2, ityp, nnod);
  EXPECT_EQ(ityp, 28);
  EXPECT_EQ(drevel::CloseModelFile(), 0) << log();
  EXPECT_TRUE(logged("KLFmodel: Drevel file closed:")) << log();
  // The close writes the base back over the card file it came from, written anew from what the
  // base holds; the file as it was is kept beside it as model.KLF.bak.
  EXPECT_EQ(read_file("model.KLF.bak"), QueryModel().klf);
  const std::string rewritten = read_file("model.KLF");
  EXPECT_NE(rewritten, QueryModel().klf);
  EXPECT_EQ(rewritten.rfind("IDENT", 0), 0u) << rewritten;

  // A KLN file made from the KLF file by the converter.
  ASSERT_EQ(run_tool({"-q", path("model.KLF"), path("tool.KLN")}), 0);
  ASSERT_EQ(read("tool.KLN"), 0) << log();
  EXPECT_TRUE(logged("Drevel is initialized already.")) << log();
  EXPECT_TRUE(logged("Direct access interface file opened: " + path("tool.KLN"))) << log();
  double s1 = 0, s2 = 0, s3 = 0, seq = 0;
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(3, 4, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3}), (std::vector<double>{19, 58, 37}));
  i32 ncase = 0, maxlen = 0, maxpar = 0;
  EXPECT_EQ(drevel::GETRESULTCASECOUNT(ncase, maxlen, maxpar), 0);
  EXPECT_EQ(ncase, 3);
  // The file was opened for reading: its header needs no update.
  EXPECT_EQ(drevel::CloseModelFile(), 0) << log();
  EXPECT_FALSE(logged("Could not update header")) << log();

  // The failures, each with its status.
  EXPECT_EQ(read("model.fem"), -1);
  EXPECT_TRUE(logged("Unknown file type: .fem")) << log();
  EXPECT_EQ(read("missing.KLN"), -4);
  EXPECT_TRUE(logged("Error opening file: " + path("missing.KLN"))) << log();
  EXPECT_EQ(read("tool.KLN", 5), -6);
  write_file("bad.KLF", "GARBAGE  nothing a reader knows\n");
  EXPECT_EQ(read("bad.KLF"), -2);
  // The reason stays in the buffer for the next message.
  EXPECT_EQ(read("model.fem"), -1);
  EXPECT_TRUE(logged("Could not read file: " + path("bad.KLF"))) << log();
}

// A KLF file read and closed without a change is the same model: the close writes its
// hierarchy part (the HIERARCH record and IEND 1) before the superelement, and the rewritten
// file converts to the KLN file that the original gives (both written back by the converter
// with the same text). Without the hierarchy part the model has no first-level superelement.
TEST_F(ByName, AKlfFileReadAndClosedKeepsItsHierarchy) {
  ASSERT_EQ(read("model.KLF"), 0) << log();
  ASSERT_EQ(drevel::CloseModelFile(), 0) << log();
  // The caller goes on: the name written is let go of, no hold file of it stays.
  EXPECT_EQ(plat::list_dir(dir.string(), ".ktr_hold_*"), std::vector<std::string>{});
  const std::string rewritten = read_file("model.KLF");
  const std::size_t hier = rewritten.find("\nHIERARCH ");
  const std::size_t end1 = rewritten.find("\nIEND                1.00");
  const std::size_t gnode = rewritten.find("\nGNODE ");
  ASSERT_NE(hier, std::string::npos) << rewritten;
  ASSERT_NE(end1, std::string::npos) << rewritten;
  EXPECT_LT(hier, end1);
  EXPECT_LT(end1, gnode);
  write_file("original.KLF", QueryModel().klf);
  ASSERT_EQ(run_tool({"-q", path("original.KLF"), path("original.KLN")}), 0);
  ASSERT_EQ(run_tool({"-q", path("model.KLF"), path("rewritten.KLN")}), 0);
  ASSERT_EQ(run_tool({"-q", path("original.KLN"), path("original_back.KLF")}), 0);
  ASSERT_EQ(run_tool({"-q", path("rewritten.KLN"), path("rewritten_back.KLF")}), 0);
  const std::string back = read_file("original_back.KLF");
  EXPECT_NE(back.find("\nHIERARCH "), std::string::npos) << back;
  EXPECT_EQ(read_file("rewritten_back.KLF"), back);
}

// The card file cut before one of its cards: whole records all, but not the model's. The
// close writes nothing over it and says so; the file stays byte for byte, no .bak is made.
TEST_F(ByName, AModelNotReadWholeIsNotWrittenBack) {
  const std::string klf = QueryModel().klf;
  const std::size_t cut = klf.find("\nGELMNT1");
  ASSERT_NE(cut, std::string::npos);
  write_file("cut.KLF", klf.substr(0, cut + 1));
  // A close with no model read at all writes nothing either.
  EXPECT_EQ(drevel::CloseModelFile(), -4);
  const i32 st = read("cut.KLF");
  EXPECT_NE(st, 0) << log();
  EXPECT_EQ(drevel::CloseModelFile(), -4) << log();
  EXPECT_TRUE(logged("Model not read whole, nothing")) << log();
  EXPECT_EQ(read_file("cut.KLF"), klf.substr(0, cut + 1));
  EXPECT_FALSE(fs::exists(path("cut.KLF.bak")));
  EXPECT_FALSE(fs::exists(path("cut.KLF.new")));
}

// A close killed in its write (a fault point) leaves the model and its older .bak as they
// were; the next read and close put the new file in place and keep the original as .bak.
TEST_F(ByName, AKilledWriteBackLeavesTheModelWhole) {
  if (!plat::faults_compiled_in()) GTEST_SKIP() << "no fault points in this build";
  const std::string klf = QueryModel().klf;
  write_file("model.KLF.bak", "an older copy\n");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    plat::fault_setting("op=write+close,file=model.KLF.new,at=1,mode=kill");
    if (drevel::DREVELREAD(path("model.KLF"), 1) != 0) _exit(3);
    drevel::CloseModelFile();
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(read_file("model.KLF"), klf);
  EXPECT_EQ(read_file("model.KLF.bak"), "an older copy\n");
  ASSERT_EQ(read("model.KLF"), 0) << log();
  ASSERT_EQ(drevel::CloseModelFile(), 0) << log();
  EXPECT_EQ(read_file("model.KLF.bak"), klf);
  const std::string once = read_file("model.KLF");
  EXPECT_EQ(once.rfind("IDENT", 0), 0u);
  EXPECT_FALSE(fs::exists(path("model.KLF.new")));
  // Closed twice, it is written back once: the original stays the .bak.
  EXPECT_EQ(drevel::CloseModelFile(), -4);
  EXPECT_EQ(read_file("model.KLF"), once);
  EXPECT_EQ(read_file("model.KLF.bak"), klf);
}

// A full disk (a small tmpfs in a mount namespace of a child's own): the close fails with the
// system's reason, the model stays whole at its name and nothing is kept as .bak.
TEST_F(ByName, AWriteBackOnAFullDiskKeepsTheModel) {
  const std::string klf = QueryModel().klf;
  const std::string disk = path("disk");
  ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    write_file("disk/model.KLF", klf);
    // The rest of the disk taken.
    {
      const int fd = ::open((disk + "/fill").c_str(), O_WRONLY | O_CREAT, 0600);
      const std::string block(4096, 'x');
      while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
      }
      const std::string rest(1, 'x');
      while (fd >= 0 && ::write(fd, rest.data(), 1) > 0) {
      }
      if (fd >= 0) ::close(fd);
    }
    int bad = 0;
    if (drevel::DREVELREAD(disk + "/model.KLF", 1) != 0) bad |= 1;
    if (drevel::CloseModelFile() != -2) bad |= 2;
    if (read_file("disk/model.KLF") != klf) bad |= 4;
    if (fs::exists(disk + "/model.KLF.bak") || fs::exists(disk + "/model.KLF.new")) bad |= 8;
    plat::unit_flush(14);
    if (read_file("DrevelRead.MLG").find(".new : No space left") == std::string::npos) bad |= 16;
    _exit(bad);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace or tmpfs here";
  // 1 the read, 2 the close's status, 4 the model changed, 8 a .bak or .new left, 16 no reason.
  EXPECT_EQ(WEXITSTATUS(status), 0) << log();
}

TEST_F(ByName, AFailedStartGivesMinusFive) {
  // Scratch files in a folder that does not exist: the I/O system cannot start.
  drevel::set_scratch_prefix_hook([] { return std::string("/nonexistent_kestrun_folder/"); });
  EXPECT_EQ(read("model.KLF"), -5);
  EXPECT_TRUE(logged("Drevel initialization failed:")) << log();
}

}  // namespace
}  // namespace acc

namespace acc {
namespace {

// A card without a name (a counted record whose count is short of its values leaves its last
// value line to be read as a card): the converter names it with its line and fails, keeping no KLN file.
TEST_F(ByName, TheConverterNamesACardItLeavesOutAndFails) {
  std::vector<std::string> lines;
  {
    const std::string klf = QueryModel().klf;
    std::size_t at = 0;
    while (at < klf.size()) {
      const std::size_t nl = klf.find('\n', at);
      lines.push_back(klf.substr(at, nl - at));
      at = nl + 1;
    }
  }
  // The hierarchy record's value line once more: its count is one line short of its values.
  std::size_t i = 0;
  while (i + 1 < lines.size() && lines[i].rfind("HIERARCH", 0) != 0) ++i;
  ASSERT_LT(i + 1, lines.size());
  ASSERT_EQ(lines[i + 1].substr(0, 8), std::string(8, ' '));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + 2), lines[i + 1]);
  std::string klf;
  for (const std::string& l : lines) klf += l + "\n";
  write_file("short.KLF", klf);
  const int status = run_tool_output({path("short.KLF"), path("short.KLN")}, path("tool.txt"));
  const std::string out = read_file("tool.txt");
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("     Unsupported data type ignored."), std::string::npos) << out;
  EXPECT_NE(out.find("     A card without a name at line " + std::to_string(i + 3) + " of " + path("short.KLF") +
                     " (after card HIERARCH) is left out: is a count one short?"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("klf2kln: cannot convert " + path("short.KLF") + ": 1 card left out (see the messages above)"),
            std::string::npos)
      << out;
  EXPECT_FALSE(std::filesystem::exists(path("short.KLN")));
  EXPECT_FALSE(std::filesystem::exists(path("short.KLN.part")));
  // The same file whole converts as before.
  write_file("whole.KLF", QueryModel().klf);
  EXPECT_EQ(run_tool_output({path("whole.KLF"), path("whole.KLN")}, path("tool.txt")), 0) << read_file("tool.txt");
}

}  // namespace
}  // namespace acc

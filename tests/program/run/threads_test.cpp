// The ktr program's threads while it runs: no BLAS worker beside the run's own thread, and
// none at all where the setting KESTRUN_THREADS gives it one.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

extern char** environ;

namespace {

// A line of /proc/<pid>/status ("Threads:", "Cpus_allowed_list:"), after its key.
std::string status_line(const std::string& pid, const std::string& key) {
  std::ifstream in("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  return "?";
}

// ktr is held at its first write to the listing (the test build's fault point, mode=hold:):
// its start-up is done there and its threads are counted. A run that solves nothing (the first
// example, help texts only, ended by EXIT) keeps none but its own, and runs on the cores it was
// given (ktr narrows its mask while the libraries load). Without fault points ktr is never
// held: skipped.
TEST(KtrThreads, RunThatSolvesNothingKeepsOneThread) {
  testsupport::TempDir dir;
  std::ifstream ex(KESTRUN_SOURCE_DIR "/examples/first.INP");
  ASSERT_TRUE(ex.good());
  std::stringstream text;
  text << ex.rdbuf();
  {
    std::ofstream in(dir.file("held.INP"));
    in << text.str() << "\nEXIT\n";
  }
  const std::string go = dir.file("go");
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "KTR_FAULTS=", 11) != 0) env_text.emplace_back(*e);
  env_text.push_back("KTR_FAULTS=op=write,file=held.out,at=1,mode=hold:" + go);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir.path().c_str());
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  char prog[] = KESTRUN_KTR;
  char arg[] = "held.INP";
  char* argv[] = {prog, arg, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, prog, &fa, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&fa);

  // Polled, so a ktr that ends before is no wait.
  int status = 0;
  bool held = false, ended = false;
  for (int i = 0; i < 6000 && !held && !ended; ++i) {
    held = ::access((go + ".held").c_str(), F_OK) == 0;
    if (!held) {
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      ::usleep(5000);
    }
  }
  if (ended) GTEST_SKIP() << "ktr was never held (a build without fault points)";
  if (!held) ::kill(pid, SIGKILL);
  ASSERT_TRUE(held) << "ktr was not held at its listing";
  const std::string threads = status_line(std::to_string(pid), "Threads:");
  const std::string cores = status_line(std::to_string(pid), "Cpus_allowed_list:");
  { std::ofstream(go.c_str()) << "go\n"; }
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(threads, "\t1");
  EXPECT_EQ(cores, status_line("self", "Cpus_allowed_list:"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The OLC read-ahead and the plot store's fill read on threads of their own only when the run
// may keep more than one busy. The slab of examples/slab.py (tests/e2e/cases/fe_slab_generated:
// 3 x 2 elements, F-sections 1-6 along x, H-sections 1-4 across) plotted on H-sections 1-2
// alone: the range reads one block of records per F-section (six for the read-ahead), and the
// plot's sections are six runs of two consecutive design sections (six for the fill).
constexpr const char* kPlotRun = R"(HEADL  Slab of 3 x 2 8-node shells, half of it plotted
RFILE FNM=slab.KLN LUN=m FUN=kN
LOADC LC=1-2
OLCFI NF=slab.OLC NAME=slab VERS=1.0
SHSEC PA=slab EL=1 XF=1,0,0 XH=0,1,0 FS=1-6 HS=1-4
CMPNS ID=1 GR=B45
RMPNS ID=1 GR=500
RETYP ID=1 MP=1 AR=1.0E-3 DI=12 C2=0.04
RELOC ID=X1 RT=1 FA=1 AL=0
RELOC ID=Y1 RT=1 FA=1 AL=90
RELOC ID=X2 RT=1 FA=2 AL=0
RELOC ID=Y2 RT=1 FA=2 AL=90
DESEC PA=slab
BASCO ID=1 LF=1.35 OLC=1 LF=1.5 OLC=2
DECAS LS=ULS BAS=1
DECFI NF=slab TEXT="slab design"
VQFIL FN=half PA=slab FS=1-6 HS=1-2
EXECD DM=V
)";

// Runs a program in `dir` (console to the file "console") with KESTRUN_THREADS=threads, when
// `guard`, under a filter that ends the process (SIGSYS) as it starts a thread: clone with
// CLONE_THREAD. clone3, whose flags a filter cannot see, is refused as missing, so that the C
// library starts its threads through clone. Processes (clone without CLONE_THREAD) may start.
// Returns the wait status (exit status 125: the filter could not be set).
int run_in(const std::string& dir, const std::vector<std::string>& argv, const char* threads, bool guard) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int out = ::open("console", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::setenv("KESTRUN_THREADS", threads, 1);
#if defined(__x86_64__)
    constexpr unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#endif
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),   // the flags' low word
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    if (guard && (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0))
      ::_exit(125);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = -1;
  if (pid > 0) ::waitpid(pid, &status, 0);
  return status;
}

// At KESTRUN_THREADS=1 the plot run starts no thread at all (and writes its plot file with the
// store filled); with two threads allowed it starts the readers, which the filter ends: the
// filter sees them.
TEST(KtrThreads, OneThreadSetStartsNoReaderThreads) {
  // A fresh folder for each run: the model converted, the input.
  const testsupport::TempDir at_one, at_two;
  for (const testsupport::TempDir* dir : {&at_one, &at_two}) {
    testsupport::write_file(dir->file("slab.KLF"),
                            testsupport::read_file(KESTRUN_SOURCE_DIR "/tests/e2e/cases/fe_slab_generated/slab.KLF"));
    testsupport::write_file(dir->file("run.INP"), kPlotRun);
    const int conv = run_in(dir->path(), {KESTRUN_KLF2KLN, "-q", "slab.KLF"}, "1", false);
    ASSERT_TRUE(WIFEXITED(conv) && WEXITSTATUS(conv) == 0) << conv << testsupport::read_file(dir->file("console"));
  }

  const int one = run_in(at_one.path(), {KESTRUN_KTR, "run.INP"}, "1", true);
  if (WIFEXITED(one) && WEXITSTATUS(one) == 125) GTEST_SKIP() << "no system-call filter to be had here";
  const std::string console = testsupport::read_file(at_one.file("console"));
  ASSERT_FALSE(WIFSIGNALED(one) && WTERMSIG(one) == SIGSYS) << "a thread was started\n" << console;
  ASSERT_TRUE(WIFEXITED(one)) << one;
  EXPECT_EQ(WEXITSTATUS(one), 0) << console;
  const std::string listing = testsupport::read_file(at_one.file("run.out"));
  EXPECT_NE(listing.find("DEC-file plot data stored in memory"), std::string::npos) << listing;
  EXPECT_NE(listing.find("QLM plot file to be created : half.qlm"), std::string::npos) << listing;

  cpu_set_t mask;
  ASSERT_EQ(::sched_getaffinity(0, sizeof mask, &mask), 0);
  if (CPU_COUNT(&mask) < 2) GTEST_SKIP() << "one core: the run has no threads to start at any setting";
  const int two = run_in(at_two.path(), {KESTRUN_KTR, "run.INP"}, "2", true);
  EXPECT_TRUE(WIFSIGNALED(two) && WTERMSIG(two) == SIGSYS) << two << "\n" << testsupport::read_file(at_two.file("console"));
}

}  // namespace

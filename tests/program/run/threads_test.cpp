// The ktr program's threads while it runs: no BLAS worker beside the run's own thread.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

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

// ktr reads its input from a named pipe: when it has opened it, its start-up is done and its
// threads are counted. A run that solves nothing (the first example, help texts only, ended
// by EXIT: ktr keeps the pipe open for writing too, so no end of file comes) keeps none but
// its own, and runs on the cores it was given (ktr narrows its mask while the libraries load).
TEST(KtrThreads, RunThatSolvesNothingKeepsOneThread) {
  std::ifstream ex(KESTRUN_SOURCE_DIR "/examples/first.INP");
  ASSERT_TRUE(ex.good());
  std::stringstream text;
  text << ex.rdbuf();
  ASSERT_EQ(::mkfifo("pipe.INP", 0600), 0) << std::strerror(errno);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  char prog[] = KESTRUN_KTR;
  char arg[] = "pipe.INP";
  char* argv[] = {prog, arg, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, prog, &fa, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&fa);

  // The pipe opens for writing once ktr has opened its input: its start-up is done. (Polled,
  // so a ktr that ends before is a failure, not a wait.)
  int fd = -1, status = 0;
  for (int i = 0; i < 6000 && fd < 0; ++i) {
    fd = ::open("pipe.INP", O_WRONLY | O_NONBLOCK);
    if (fd >= 0) break;
    ASSERT_EQ(errno, ENXIO) << std::strerror(errno);
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "ktr ended before it read its input";
    ::usleep(5000);
  }
  if (fd < 0) ::kill(pid, SIGKILL);
  ASSERT_GE(fd, 0) << "ktr did not open its input";
  ::fcntl(fd, F_SETFL, 0);
  const std::string threads = status_line(std::to_string(pid), "Threads:");
  const std::string cores = status_line(std::to_string(pid), "Cpus_allowed_list:");
  const std::string s = text.str() + "\nEXIT\n";
  const ssize_t written = ::write(fd, s.data(), s.size());
  ::close(fd);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(threads, "\t1");
  EXPECT_EQ(cores, status_line("self", "Cpus_allowed_list:"));
  EXPECT_EQ(written, static_cast<ssize_t>(s.size()));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

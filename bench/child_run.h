// What the benchmarks of whole ktr runs share: a program run in a folder of its own with a
// thread setting, its wall and CPU time and peak memory, and the files it leaves.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace benchrun {

struct Child {
  int status = -1;
  double wall_s = 0.0;
  double peak_mb = 0.0;
  double cpu_s = 0.0;  // user and system time
};

// Runs argv in dir, its output to dir/console, with KESTRUN_THREADS=threads when threads > 0.
inline Child run(const std::filesystem::path& dir, const std::vector<std::string>& argv, int threads) {
  Child c;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int out = ::open("console", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (threads > 0) ::setenv("KESTRUN_THREADS", std::to_string(threads).c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (pid < 0) return c;
  rusage ru{};
  ::wait4(pid, &c.status, 0, &ru);
  c.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.peak_mb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  c.cpu_s = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  return c;
}

inline bool ok(const Child& c) { return WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0; }

// The whole file, empty when it cannot be read.
inline std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cores of the process's affinity mask.
inline int cores() {
  cpu_set_t mask;
  return ::sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
}

}  // namespace benchrun

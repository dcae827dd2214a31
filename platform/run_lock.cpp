#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat {

namespace {

int g_input_fd = -1;
int g_folder_fd = -1;

// The process of another than this one holding a flock on the file of fd, from /proc/locks
// ("1: FLOCK  ADVISORY  WRITE 12345 fe:00:10953720 0 EOF"); 0 when none is found there.
int flock_holder(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  char want[64];
  std::snprintf(want, sizeof want, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::FILE* f = std::fopen("/proc/locks", "re");
  if (!f) return 0;
  const int self = static_cast<int>(::getpid());
  char line[256];
  int found = 0;
  while (found == 0 && std::fgets(line, sizeof line, f)) {
    char kind[16], mode[16], access[16], dev[64];
    int pid = 0;
    // A blocked request's line starts "1: -> FLOCK": it holds nothing and is not read.
    if (std::sscanf(line, "%*d: %15s %15s %15s %d %63s", kind, mode, access, &pid, dev) != 5) continue;
    if (std::strcmp(kind, "FLOCK") == 0 && std::strcmp(dev, want) == 0 && pid != self && pid > 0) found = pid;
  }
  std::fclose(f);
  return found;
}

}  // namespace

int hold_run_lock(std::string_view input) {
  if (g_folder_fd < 0) {
    g_folder_fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_folder_fd >= 0 && ::flock(g_folder_fd, LOCK_SH | LOCK_NB) != 0) {
      ::close(g_folder_fd);
      g_folder_fd = -1;
    }
  }
  if (g_input_fd >= 0) return 0;
  const int fd = ::open(std::string(input).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  // The holder is named from the system's table of locks; one that is not found there has
  // ended since (its lock with it): the lock is tried again.
  int holder = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      g_input_fd = fd;
      return 0;
    }
    if (errno != EWOULDBLOCK) break;
    holder = flock_holder(fd);
    if (holder != 0) break;
    holder = -1;
  }
  ::close(fd);
  return holder;
}

int other_run_in_folder() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int holder = flock_holder(fd);
  ::close(fd);
  return holder;
}

}  // namespace plat

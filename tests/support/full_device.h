// The kernel's full device for the tests of a full disk: /dev/full, a character device that
// takes no byte (every write fails with ENOSPC). A machine may lack it (a minimal container's
// /dev), or hold a plain file of that name: a test that needs it skips, with the reason, and
// nothing here opens the path in a way that could make a file there.
//
//   SKIP_WITHOUT_FULL_DEVICE();   // at the start of the test's body
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr const char* kFullDevice = "/dev/full";

// Empty when /dev/full is the full device; otherwise why it is not.
inline std::string full_device_missing() {
  struct stat st {};
  if (::stat(kFullDevice, &st) != 0)
    return std::string("/dev/full is missing (") + std::strerror(errno) + "): the full-disk case is not tested here";
  if (!S_ISCHR(st.st_mode))
    return "/dev/full is not a character device: the full-disk case is not tested here";
  // Never O_CREAT: a missing device must stay missing.
  const int fd = ::open(kFullDevice, O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return std::string("/dev/full cannot be opened for writing (") + std::strerror(errno) +
           "): the full-disk case is not tested here";
  const char byte = 0;
  const ssize_t n = ::write(fd, &byte, 1);
  const int err = errno;
  ::close(fd);
  if (n >= 0 || err != ENOSPC)
    return "/dev/full takes a write instead of refusing it with ENOSPC: the full-disk case is not tested here";
  return {};
}

}  // namespace testsupport

#define SKIP_WITHOUT_FULL_DEVICE()                                                   \
  do {                                                                               \
    if (const std::string why_ = ::testsupport::full_device_missing(); !why_.empty()) \
      GTEST_SKIP() << why_;                                                          \
  } while (false)

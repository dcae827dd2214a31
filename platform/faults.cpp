// The fault points of the test build: the setting of KTR_FAULTS, the counter and the log.
#include "platform/faults.h"
#include "platform/os.h"

#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <fnmatch.h>
#include <time.h>
#include <unistd.h>

namespace plat {
namespace {

struct FaultSetting {
  bool active = false;
  int log_fd = -1;           // count=
  int threads_fd = -1;       // threads=
  long long at = 0;          // at=; 0 = nothing fails
  unsigned ops = 0x1f;       // op=, one bit per FaultOp
  std::string glob;          // file=
  std::string no_thread;     // nothread=
  bool lapack_late = false;  // lapack=late
  enum class Mode { Eio, Enospc, Ebadf, Enolck, Short, Kill, Link, Hold } mode = Mode::Eio;
  std::string link_target;   // mode=link:<target>
  std::string hold_flag;     // mode=hold:<file>
  bool mode_given = false;   // mode= was set
  long long met = 0;         // fault points let through by op= and file= so far
  bool full = false;         // a short write happened: the disk is full from now on
};

const char* op_name(FaultOp op) {
  switch (op) {
    case FaultOp::Write: return "write";
    case FaultOp::Fsync: return "fsync";
    case FaultOp::Rename: return "rename";
    case FaultOp::Close: return "close";
    case FaultOp::Alloc: return "alloc";
    case FaultOp::Open: return "open";
    case FaultOp::Lock: return "lock";
  }
  return "?";
}

unsigned op_bits(std::string_view list) {
  unsigned bits = 0;
  while (!list.empty()) {
    const std::size_t plus = list.find('+');
    const std::string_view w = list.substr(0, plus);
    for (FaultOp op : {FaultOp::Write, FaultOp::Fsync, FaultOp::Rename, FaultOp::Close,
                       FaultOp::Alloc, FaultOp::Open, FaultOp::Lock})
      if (w == op_name(op)) bits |= 1u << static_cast<unsigned>(op);
    if (plus == std::string_view::npos) break;
    list.remove_prefix(plus + 1);
  }
  return bits;
}

FaultSetting parse_setting(std::string_view rest) {
  FaultSetting s;
  if (rest.empty()) return s;
  s.active = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(" ,");
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t eq = word.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = word.substr(0, eq);
    const std::string value(word.substr(eq + 1));
    if (key == "count") {
      s.log_fd = ::open(value.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } else if (key == "threads") {
      s.threads_fd = ::open(value.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    } else if (key == "at") {
      s.at = std::atoll(value.c_str());
    } else if (key == "op") {
      s.ops = op_bits(value);
    } else if (key == "file") {
      s.glob = value;
    } else if (key == "nothread") {
      s.no_thread = value;
    } else if (key == "lapack") {
      s.lapack_late = value == "late";
    } else if (key == "mode") {
      s.mode_given = true;
      if (value == "enospc") s.mode = FaultSetting::Mode::Enospc;
      else if (value == "ebadf") s.mode = FaultSetting::Mode::Ebadf;
      else if (value == "enolck") s.mode = FaultSetting::Mode::Enolck;
      else if (value == "short") s.mode = FaultSetting::Mode::Short;
      else if (value == "kill") s.mode = FaultSetting::Mode::Kill;
      else if (value.rfind("link:", 0) == 0) {
        s.mode = FaultSetting::Mode::Link;
        s.link_target = value.substr(5);
      } else if (value.rfind("hold:", 0) == 0) {
        s.mode = FaultSetting::Mode::Hold;
        s.hold_flag = value.substr(5);
      } else s.mode = FaultSetting::Mode::Eio;
    }
  }
  return s;
}

FaultSetting read_setting() {
  std::string env;
  getenv_value("KTR_FAULTS", env);
  return parse_setting(env);
}

FaultSetting& setting() {
  static FaultSetting s = read_setting();
  return s;
}

bool file_matches(const std::string& glob, std::string_view path) {
  if (glob.empty()) return true;
  const std::string whole(path);
  const std::size_t slash = whole.rfind('/');
  const std::string last = slash == std::string::npos ? whole : whole.substr(slash + 1);
  return fnmatch(glob.c_str(), last.c_str(), 0) == 0 || fnmatch(glob.c_str(), whole.c_str(), 0) == 0;
}

void log_point(const FaultSetting& s, FaultOp op, std::string_view path) {
  std::string line = std::to_string(s.met) + " " + op_name(op) + " ";
  line.append(path.empty() ? std::string_view("-") : path);
  line.push_back('\n');
  // One write per line on an O_APPEND descriptor: the log stays whole if the process is
  // killed, and the log's own writes are no fault points.
  ssize_t k = ::write(s.log_fd, line.data(), line.size());
  (void)k;
}

}  // namespace

bool faults_compiled_in() { return true; }

int layer_fault_point(FaultOp op, std::string_view path, std::size_t* bytes) {
  return fault_point(op, path, bytes);
}

void fault_setting(std::string_view text) {
  FaultSetting& s = setting();
  if (s.log_fd >= 0) ::close(s.log_fd);
  if (s.threads_fd >= 0) ::close(s.threads_fd);
  s = parse_setting(text);
}

void fault_note_threads(const char* what, int n) {
  const int fd = setting().threads_fd;
  if (fd < 0) return;
  const std::string line = std::to_string(::getpid()) + " " + program_invocation_short_name + " " +
                           what + " " + std::to_string(n) + "\n";
  // One write per line on an O_APPEND descriptor, as the count= log.
  ssize_t k = ::write(fd, line.data(), line.size());
  (void)k;
}

bool fault_thread_refused(std::string_view kind) {
  const FaultSetting& s = setting();
  return s.active && !s.no_thread.empty() && fnmatch(s.no_thread.c_str(), std::string(kind).c_str(), 0) == 0;
}

bool fault_lapack_late() {
  const FaultSetting& s = setting();
  return s.active && s.lapack_late;
}

int fault_point(FaultOp op, std::string_view path, std::size_t* bytes) {
  FaultSetting& s = setting();
  if (!s.active) return 0;
  if (!(s.ops & (1u << static_cast<unsigned>(op))) || !file_matches(s.glob, path)) return 0;
  if (s.full && op == FaultOp::Write) return ENOSPC;
  ++s.met;
  if (s.log_fd >= 0) log_point(s, op, path);
  // Without at=, a mode= of the lock call fails every lock (a whole run on the road of a file
  // system that refuses flock).
  if (s.met != s.at && !(s.at == 0 && op == FaultOp::Lock && s.mode_given)) return 0;
  switch (s.mode) {
    case FaultSetting::Mode::Eio: return EIO;
    case FaultSetting::Mode::Enospc: return ENOSPC;
    case FaultSetting::Mode::Ebadf: return EBADF;
    case FaultSetting::Mode::Enolck: return ENOLCK;
    case FaultSetting::Mode::Kill: ::kill(::getpid(), SIGKILL); return EIO;
    case FaultSetting::Mode::Link: {
      // A link made beside the name and renamed over it: whatever was there is replaced at
      // once, as by another process racing this one.
      const std::string name(path);
      const std::string beside = name + ".fault-link";
      ::unlink(beside.c_str());
      if (::symlink(s.link_target.c_str(), beside.c_str()) == 0) ::rename(beside.c_str(), name.c_str());
      return 0;
    }
    case FaultSetting::Mode::Hold: {
      // The process says where it stands (<file>.held, holding the path) and waits for
      // another process to let it go on (<file>), a minute at most: a test's racer then does
      // its work at a known point instead of by luck.
      const std::string held = s.hold_flag + ".held";
      const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) {
        const std::string line = std::string(path) + "\n";
        ssize_t k = ::write(fd, line.data(), line.size());
        (void)k;
        ::close(fd);
      }
      const struct timespec tick {0, 10 * 1000 * 1000};
      for (int i = 0; i < 6000 && ::access(s.hold_flag.c_str(), F_OK) != 0; ++i) ::nanosleep(&tick, nullptr);
      return 0;
    }
    case FaultSetting::Mode::Short:
      s.full = true;
      if (op == FaultOp::Write && bytes && *bytes > 1) {
        *bytes /= 2;
        return 0;
      }
      return ENOSPC;
  }
  return EIO;
}

}  // namespace plat

extern "C" int ktr_fault_point(int op, const char* path, std::size_t path_len, std::size_t* bytes) {
  if (op < 0 || op > static_cast<int>(plat::FaultOp::Lock) || !path) return 0;
  return plat::fault_point(static_cast<plat::FaultOp>(op), std::string_view(path, path_len), bytes);
}

#else

namespace plat {
bool faults_compiled_in() { return false; }
int layer_fault_point(FaultOp, std::string_view, std::size_t*) { return 0; }
void fault_setting(std::string_view) {}
void fault_note_threads(const char*, int) {}
bool fault_thread_refused(std::string_view) { return false; }
bool fault_lapack_late() { return false; }
}  // namespace plat

#endif

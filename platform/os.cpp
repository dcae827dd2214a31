// Operating-system services over POSIX. Nothing here starts a shell.
#include "platform/os.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "platform/faults.h"
#include "platform/run_lock.h"
#include "platform/units.h"

// Wraps POSIX calls for clocks, paths, file kinds, lasting files, child programs, the environment
// and scratch names. Failures come back as an errno, a negative errno where a descriptor shares
// the result, or an empty or false answer. A lasting file goes through a fixed order:
// begin_lasting_file takes the hold on the name before it looks at the temporary one, the caller
// writes and syncs, and put_lasting_in_place renames. FileIdentity, a device and inode pair, ties
// these steps to one file even if a name is replaced meanwhile. Environment reads and the spawn in
// run_program share environment_lock.
extern char** environ;

namespace plat {
namespace {

// tm counts years from 1900 and months from 0, hence the two additions. Nanoseconds are cut, not
// rounded: 999999999 gives 999 ms, so the field never reaches 1000.
DateTime to_datetime(std::time_t t, long nsec) {
  std::tm tm {};
  localtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min,         tm.tm_sec,     static_cast<int>(nsec / 1000000)};
}

// Needs a name with a slash. "/a/b" gives "/a"; "/a" has its slash at 0, where the cut would leave
// an empty text, so the root is returned by itself.
std::string dir_of(const std::string& abs) {
  auto k = abs.rfind('/');
  return k == 0 ? "/" : abs.substr(0, k);
}

}  // namespace

DateTime now_local() {
  timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  return to_datetime(ts.tv_sec, ts.tv_nsec);
}

// The time of all threads of the process added up, so with several busy threads it runs faster
// than wall_seconds.
double cpu_seconds() {
  timespec ts {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts the processors in the affinity mask, so a run bound to 4 of 64 gets 4. If the mask cannot
// be read the answer is 1.
int cores_available() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

// The steady clock has no fixed starting date and does not jump when the system time is set; only
// differences between two calls mean anything.
double wall_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string login_name() {
  char buf[256];
  if (getlogin_r(buf, sizeof buf) == 0 && buf[0]) return buf;
  // No controlling terminal (batch runs): the password database of the effective user.
  passwd pw {};
  passwd* res = nullptr;
  // The strings of pw point into this buffer, so it must live until the name has been copied into
  // the returned string.
  std::vector<char> work(16384);
  // getpwuid_r also returns 0 when the user has no entry; only a null res tells that case.
  if (getpwuid_r(geteuid(), &pw, work.data(), work.size(), &res) == 0 && res && res->pw_name)
    return res->pw_name;
  return "";
}

// Doubles the buffer while getcwd reports ERANGE, so a path of any depth fits. Any other failure,
// such as a removed folder, gives an empty text.
std::string current_dir() {
  std::string buf(256, '\0');
  for (;;) {
    if (getcwd(buf.data(), buf.size())) {
      buf.resize(std::strlen(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE) return "";
    buf.resize(buf.size() * 2);
  }
}

// Runs the same loop as current_dir but keeps the reason for the failure; an empty text means the
// folder has an absolute name.
std::string working_folder_refusal() {
  std::string buf(256, '\0');
  int err = 0;
  for (;;) {
    if (getcwd(buf.data(), buf.size())) {
      // (a folder out of the process's root, as after a chroot, is named "(unreachable)...")
      if (buf[0] == '/') return "";
      err = ENOENT;
      break;
    }
    if (errno != ERANGE) {
      err = errno;
      break;
    }
    buf.resize(buf.size() * 2);
  }
  return std::string("the working folder cannot be named: ") +
         (err == ENOENT ? std::string("it was removed") : std::string(std::strerror(err)));
}

// Works part by part, and the parts need not exist. With the working folder "/home/u" (no link),
// "../x/./y" becomes "/home/x/y". The result has no slash at its end unless it is the root itself.
std::string abs_path(std::string_view path) {
  std::string full;
  if (!path.empty() && path.front() == '/') {
    full.assign(path);
  } else {
    full = current_dir();
    // No working folder to be named: the name stays relative, for the system to take from
    // the folder as it stands (a new file there is refused), never a name at "/".
    if (full.empty() || full.front() != '/') return std::string(path.empty() ? std::string_view(".") : path);
    full += '/';
    full.append(path);
  }
  // "." dropped; ".." takes the parent of the folder before it, as the kernel does: of a
  // link's target where that folder is a link (the folders before it, links or not, lead to
  // the same place either way).
  std::string out;
  // A view into full, which must stay unchanged until the loop ends.
  std::string_view rest(full);
  while (!rest.empty()) {
    auto k = rest.find('/');
    std::string_view p = rest.substr(0, k);
    rest = k == std::string_view::npos ? std::string_view() : rest.substr(k + 1);
    // Doubled slashes and one at the end give empty parts, dropped here with ".".
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (out.empty()) continue;  // never above the root
      struct stat st {};
      if (::lstat(out.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // realpath allocates its result when given a null buffer, so it is freed after the copy.
        // If the link leads nowhere, out stays and its parent is taken from the text.
        if (char* real = ::realpath(out.c_str(), nullptr)) {
          out = real;
          std::free(real);
          // The root is held as an empty text because every part brings its own slash; keeping "/"
          // would make the next part "//etc".
          if (out == "/") out.clear();
        }
      }
      // Drops the last part: "/a/b" becomes "/a", and "/a" becomes empty, the root.
      out.resize(out.rfind('/') == std::string::npos ? 0 : out.rfind('/'));
      continue;
    }
    out += '/';
    out.append(p);
  }
  return out.empty() ? "/" : out;
}

// True for anything but a folder, devices and FIFOs included. Links are followed, so one that
// leads nowhere counts as absent here, while name_taken counts it as present.
bool file_exists(std::string_view path) {
  struct stat st {};
  return ::stat(std::string(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Compares device and inode rather than text, so hard links, symbolic links and different
// spellings of one file match. If either name cannot be looked at, the answer is false.
bool same_file(std::string_view a, std::string_view b) {
  struct stat sa {}, sb {};
  if (a.empty() || b.empty()) return false;
  if (::stat(std::string(a).c_str(), &sa) != 0 || ::stat(std::string(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool regular_file(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads up to n bytes from the start and returns 0 or an errno. A shorter file is no error: head
// then has the file's length.
int file_head(std::string_view path, std::size_t n, std::string& head) {
  head.clear();
  // Not blocking on a pipe or device that was named for a file: only a regular file is read.
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  // The kind is asked of the open descriptor, so it is that of the very file read, whatever
  // happens to the name.
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  head.resize(n);
  std::size_t got = 0;
  // A read may bring fewer bytes than asked, so it goes on until n bytes or the end of the file;
  // an interrupted read is tried again.
  while (err == 0 && got < n) {
    const ssize_t r = ::read(fd, head.data() + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) err = errno;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  // After an error the bytes already read are dropped, so head is either valid or empty.
  head.resize(err == 0 ? got : 0);
  ::close(fd);
  return err;
}

bool special_file(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
         !S_ISDIR(st.st_mode);
}

// The phrase carries its article because stream_refusal sets it into a sentence.
const char* mode_kind(mode_t m) {
  if (S_ISREG(m)) return "a regular file";
  if (S_ISDIR(m)) return "a folder";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISSOCK(m)) return "a socket";
  return "a special file";
}

// An empty text also covers a name that is missing or cannot be opened: only the kind is judged
// here, and the caller's own open meets the other errors. The kind is looked at before the open,
// since opening a device can have effects, and again on the descriptor in case the name changed in
// between.
std::string input_kind_refused(std::string_view path) {
  const std::string name(path);
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return "";
  if (!S_ISREG(st.st_mode)) return mode_kind(st.st_mode);
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string kind;
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) kind = mode_kind(st.st_mode);
  ::close(fd);
  return kind;
}

std::string node_kind(std::string_view path) {
  struct stat st {};
  if (path.empty() || ::stat(std::string(path).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  return mode_kind(st.st_mode);
}

bool stream_node(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0 &&
         (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

std::string stream_refusal(std::string_view path) {
  // One look: a block device or a socket (a link to one too).
  struct stat st {};
  if (path.empty() || ::stat(std::string(path).c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ||
      S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
    return "";
  return std::string("it is ") + mode_kind(st.st_mode) + ": only character devices and FIFOs are written in place";
}

namespace {
// The descriptor number of one of the names of a descriptor of the process, -1 for any other.
int descriptor_named(const std::string& p) {
  if (p == "/dev/stdin") return 0;
  if (p == "/dev/stdout") return 1;
  if (p == "/dev/stderr") return 2;
  // Stays empty unless one of the folders below matches with something after it.
  std::string_view rest;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string& head : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                  std::string("/proc/thread-self/fd/"), own})
    if (p.size() > head.size() && p.compare(0, head.size(), head) == 0) rest = std::string_view(p).substr(head.size());
  // At most nine digits, so the number built below cannot overflow an int: 999999999 is below
  // 2147483647.
  if (rest.empty() || rest.size() > 9) return -1;
  int n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return -1;
    n = 10 * n + (c - '0');
  }
  return n;
}
}  // namespace

// Follows links one at a time and tests the name at each step. Resolving all at once would go
// through "/proc/self/fd/1" to the file or terminal behind it, and the descriptor number would be
// lost.
int own_descriptor(std::string_view path) {
  std::string p = abs_path(path);
  // The bound ends a loop of links; after 40 steps the name counts as no descriptor.
  for (int hop = 0; hop < 40; ++hop) {
    // F_GETFD only asks whether the number is open; a well-formed name of a closed descriptor
    // gives -1.
    if (const int n = descriptor_named(p); n >= 0) return ::fcntl(n, F_GETFD) != -1 ? n : -1;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    std::string target(4096, '\0');
    const ssize_t k = ::readlink(p.c_str(), target.data(), target.size());
    // readlink cuts a long target without saying so, so a count that fills the whole buffer is
    // taken as incomplete.
    if (k <= 0 || static_cast<std::size_t>(k) >= target.size()) return -1;
    target.resize(static_cast<std::size_t>(k));
    // A relative target is taken from the link's folder.
    p = abs_path(target.front() == '/' ? target : p.substr(0, p.rfind('/') + 1) + target);
  }
  return -1;
}

bool dir_exists(std::string_view path) {
  struct stat st {};
  return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat sees the name itself and stat what it leads to: failing the first means nothing is there
// (empty text), failing only the second means a dangling link.
std::string name_kind(std::string_view path) {
  const std::string p(path);
  struct stat st {};
  if (p.empty() || ::lstat(p.c_str(), &st) != 0) return "";
  if (::stat(p.c_str(), &st) != 0) return "a link that leads nowhere";
  return mode_kind(st.st_mode);
}

// Looks for a reason why the name cannot be written, without making or changing anything; an empty
// text means none was found. The folder is tested even when the file exists, since a replacement
// is made beside it and renamed over it.
std::string write_refusal(std::string_view path) {
  if (path.empty()) return "";
  const std::string p = abs_path(path);
  const auto said = [](const std::string& what, int err) { return what + " : " + std::strerror(err); };
  struct stat st {};
  if (::stat(p.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return said("the name " + p, EISDIR);
    if (::access(p.c_str(), W_OK) != 0) return said("the file " + p, errno);
  } else if (errno != ENOENT) {
    return said("the name " + p, errno);
  } else if (::lstat(p.c_str(), &st) == 0) {
    // stat found nothing but lstat did: a link to a missing target, refused rather than treated as
    // a free name.
    return said("the link " + p, ENOENT);
  }
  const std::size_t slash = p.find_last_of('/');
  const std::string dir = slash == 0 ? "/" : p.substr(0, slash);
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return said("the folder " + dir, errno);
  return "";
}

// Works out a likely errno from the state of the file and its disk, not from a failed call. The
// size limit is tested before the free space; 0 means neither explains a failure.
int write_failure_errno(std::string_view path) {
  const std::string p(path);
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return 0;
  struct rlimit lim {};
  // A file exactly at the limit cannot grow by a byte: with a limit of 1048576, a file of 1048576
  // bytes gives EFBIG.
  if (::getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(st.st_size) >= lim.rlim_cur)
    return EFBIG;
  struct statvfs fs {};
  // Some file systems keep blocks back for root, so root is measured by all free blocks and other
  // users by those open to them.
  if (::statvfs(p.c_str(), &fs) == 0 && (::geteuid() == 0 ? fs.f_bfree : fs.f_bavail) == 0) return ENOSPC;
  return 0;
}

// access alone is not enough: it lets root write a file of mode 0444, so a file without any write
// bit counts as protected too. A missing file does not.
bool write_protected(std::string_view path) {
  const std::string p(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  return ::access(p.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

bool file_mtime(std::string_view path, DateTime& when) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return false;
  when = to_datetime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return true;
}

// Gives bare names of regular files, without the folder. A folder that cannot be opened gives the
// same empty list as one without a match.
std::vector<std::string> list_dir(std::string_view dir, std::string_view pattern, bool ignore_case) {
  std::vector<std::string> names;
  std::string d(dir.empty() ? std::string_view(".") : dir);
  std::string pat(pattern);
  DIR* h = opendir(d.c_str());
  if (!h) return names;
  while (dirent* e = readdir(h)) {
    // A leading dot must be matched by the pattern itself, as in a shell.
    if (fnmatch(pat.c_str(), e->d_name, FNM_PERIOD | (ignore_case ? FNM_CASEFOLD : 0)) != 0) continue;
    bool plain = e->d_type == DT_REG;
    // Some file systems do not fill in the type, and for a link the target decides; only these
    // entries cost a stat.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      plain = ::stat((d + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (plain) names.emplace_back(e->d_name);
  }
  closedir(h);
  // readdir follows no useful order; sorting by bytes gives the same list for the same folder
  // content.
  std::sort(names.begin(), names.end());
  return names;
}

// Copies into a temporary file in the target's folder, syncs it and renames it over the target, so
// a reader of that name finds the old content or the whole copy. Returns 0 or the first errno, and
// a failed copy removes its temporary file.
int copy_file(std::string_view from, std::string_view to) {
  std::string src(from);
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(in);
    return e;
  }
  // The target is the run's before anything is made beside it.
  const LastingFile lf = begin_lasting_file(to, "", LastingHold);
  // LastingHold makes no file, so only the source has to be closed here.
  if (lf.err) {
    ::close(in);
    return lf.err;
  }
  const std::string& dst = lf.name;
  // In the same folder because rename cannot cross file systems.
  std::string tmp = dir_of(dst) + "/.ktr_copy_XXXXXX";
  int out = mkostemp(tmp.data(), O_CLOEXEC);
  if (out < 0) {
    int e = errno;
    ::close(in);
    return e;
  }
  // Taken from the descriptor, not the name, so it is surely the file written below;
  // put_lasting_in_place compares against it.
  const FileIdentity made = descriptor_identity(out);
  int err = 0;
  std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t k = ::read(in, buf.data(), buf.size());
    if (k < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (k == 0) break;
    const char* p = buf.data();
    // write may take less than offered, so p and k move on by what was taken. The fault point can
    // also cut len: of 1000 bytes 500 go out, and the next pass asks again for the other 500.
    while (k > 0) {
      std::size_t len = static_cast<std::size_t>(k);
      if (const int e = fault_point(FaultOp::Write, dst, &len)) {
        err = e;
        break;
      }
      ssize_t w = ::write(out, p, len);
      if (w < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      p += w;
      k -= w;
    }
    // The breaks above leave only the inner loop; this one ends the reading.
    if (err) break;
  }
  // The copy gets the source's permissions as a new file would (umask applied).
  mode_t mask = umask(0);
  umask(mask);
  // mkostemp makes the file with mode 0600, so the mode is set here: a source of 0664 under a
  // umask of 022 gives 0644.
  if (!err && fchmod(out, st.st_mode & 0777 & ~mask) != 0) err = errno;
  if (!err) err = fault_point(FaultOp::Fsync, dst);
  // Synced before the rename; otherwise a crash could leave the target's name on a file whose
  // content never reached the disk.
  if (!err && fsync(out) != 0) err = errno;
  if (const int e = fault_point(FaultOp::Close, dst); e && !err) err = e;
  // Closed whatever went wrong before. An error here counts, since some network file systems
  // report a failed write only at the close, but it does not replace an earlier one.
  if (::close(out) != 0 && !err) err = errno;
  ::close(in);
  // Asked before the rename, after which the name exists in any case; only a new file is noted as
  // created.
  bool existed = ::access(dst.c_str(), F_OK) == 0;
  if (!err) err = fault_point(FaultOp::Rename, dst);
  if (!err) err = put_lasting_in_place(tmp, dst, made);
  if (err) ::unlink(tmp.c_str());
  if (!err && !existed) note_file_created(dst);
  return err;
}

// Makes an empty, closed file for the caller to fill and rename: "/d/out.dat" gives "/d/.out.dat."
// and six characters chosen by mkostemp. The same folder keeps the rename within one file system.
// An empty text means failure.
std::string make_file_beside(std::string_view target) {
  const std::string dst = abs_path(target);
  const std::size_t slash = dst.rfind('/');
  std::string tmp = dst.substr(0, slash + 1) + "." + dst.substr(slash + 1) + ".XXXXXX";
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return "";
  mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  // An existing target passes on its permissions, so replacing it does not change them; otherwise
  // the mode is that of an ordinary new file.
  const mode_t mode = ::stat(dst.c_str(), &st) == 0 ? (st.st_mode & 0777) : (0666 & ~mask);
  if (fchmod(fd, mode) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return "";
  }
  return tmp;
}

namespace {
FileIdentity identity_of(const struct stat& st) {
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true};
}
}  // namespace

// Uses lstat, so a link put at the name has its own identity and does not pass for the file it
// leads to.
FileIdentity file_identity(std::string_view path) {
  struct stat st {};
  return ::lstat(std::string(path).c_str(), &st) == 0 ? identity_of(st) : FileIdentity{};
}

FileIdentity descriptor_identity(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? identity_of(st) : FileIdentity{};
}

// Returns a descriptor the caller must close, or a negative errno. A link as the last part is
// refused by the open, another file at the name gives -EEXIST, and with an unknown identity that
// comparison is left out.
int reopen_same_file(std::string_view path, int access, const FileIdentity& made) {
  const int fd = ::open(std::string(path).c_str(), access | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -errno;
  if (made.known && !(descriptor_identity(fd) == made)) {
    ::close(fd);
    return -EEXIST;
  }
  return fd;
}

// Syncs only a regular file of the effective user; anything else at the name gives EEXIST. The
// open does not block on a FIFO, and fsync needs no write access to the descriptor.
int sync_own_file(std::string_view path) {
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) err = EEXIST;
  else if (::fsync(fd) != 0) err = errno;
  ::close(fd);
  return err;
}

// A new or renamed entry is part of its folder, so the folder must be synced for the name to
// outlast a crash. "a" takes ".", "/a" takes "/", and "/d/a" takes "/d".
int sync_folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder(slash == std::string_view::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

// The steps bits choose how far this goes, in a fixed order: hold, test for a taken name, clear
// the leftover, make the file. With LastingCreate and no error, lf.fd is open and the caller must
// close it.
LastingFile begin_lasting_file(std::string_view name, std::string_view temp, unsigned steps, int access,
                               unsigned mode) {
  LastingFile lf;
  lf.name = abs_path(name);
  lf.temp = temp.empty() ? lf.name + ".new" : abs_path(temp);
  // The name is the run's before anything at it or at its temporary name is looked at: a live
  // file of another run there is that run's, a leftover only where no run holds the name.
  // (the hold resolves the name as above; its stop names it as the caller gave it)
  if ((lf.err = hold_or_stop(name)) != 0) return lf;
  // A taken name sets exists and leaves err at 0, so a caller that passes LastingMustBeNew must
  // test both.
  if ((steps & LastingMustBeNew) && name_taken(lf.name)) {
    lf.exists = true;
    return lf;
  }
  // A plain hold ends here, with the temporary name neither looked at nor touched.
  if (!(steps & (LastingClear | LastingCreate))) return lf;
  struct stat st {};
  // lstat and unlink act on the name itself: a link found there is removed and its target left
  // alone.
  if (::lstat(lf.temp.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      lf.err = EISDIR;
      return lf;
    }
    lf.leftover = true;
    // ENOENT means the leftover vanished since the lstat, which is the result wanted.
    if (::unlink(lf.temp.c_str()) != 0 && errno != ENOENT) {
      lf.err = errno;
      return lf;
    }
  } else if (errno != ENOENT) {
    lf.err = errno;
    return lf;
  }
  if (steps & LastingCreate) {
    lf.fd = make_new_file(lf.temp, access, mode);
    if (lf.fd < 0) {
      // make_new_file returns a negative errno in place of a descriptor; it is split here so that
      // fd is -1 whenever err is set.
      lf.err = -lf.fd;
      lf.fd = -1;
    }
  }
  return lf;
}

int put_lasting_in_place(std::string_view temp, std::string_view name, const FileIdentity& made) {
  const std::string t(temp), f(name);
  // Only the file written is renamed; one found at its name after the rename came there
  // through the temporary name in between.
  if (made.known && !(file_identity(t) == made)) return EEXIST;
  // rename replaces an existing file in one step, so the name is never missing in between.
  if (::rename(t.c_str(), f.c_str()) != 0) return errno;
  if (made.known && !(file_identity(f) == made)) return EEXIST;
  ::unlink(update_marker_of(f).c_str());
  return 0;
}

// Takes the hold on the lasting name that the temporary one belongs to, then removes what is there
// without making a new file.
int clear_temp_name(std::string_view path) {
  return begin_lasting_file(held_name_of(path), path, LastingClear).err;
}

// O_EXCL makes the call fail with EEXIST on anything at the name, even a dangling link, so the
// file is surely new. Returns a descriptor or a negative errno; the umask applies to mode.
int make_new_file(std::string_view path, int access, unsigned mode) {
  const int fd = ::open(std::string(path).c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
  return fd >= 0 ? fd : -errno;
}

// Unlike make_new_file, it first takes the hold and removes a leftover at the name. The result
// follows the same convention.
int make_temp_file(std::string_view path, int access, unsigned mode) {
  const LastingFile lf = begin_lasting_file(held_name_of(path), path, LastingCreate, access, mode);
  return lf.err ? -lf.err : lf.fd;
}

bool name_taken(std::string_view path) {
  struct stat st {};
  return ::lstat(std::string(path).c_str(), &st) == 0;
}

int remove_file(std::string_view path) {
  return ::unlink(std::string(path).c_str()) == 0 ? 0 : errno;
}

// A bare rename with its fault point: unlike put_lasting_in_place it compares no identity and
// leaves the update marker alone.
int rename_file(std::string_view from, std::string_view to) {
  if (const int e = fault_point(FaultOp::Rename, to)) return e;
  return ::rename(std::string(from).c_str(), std::string(to).c_str()) == 0 ? 0 : errno;
}

// Starts the program without a shell and waits for its end. start_error holds the errno of a
// failed spawn or wait; otherwise status or signal tells how the program ended.
ProgramExit run_program(const RunRequest& r) {
  ProgramExit out;
  unit_flush_all();
  std::vector<char*> argv;
  // The pointers borrow the strings of r, which must stay unchanged until the spawn returns. The
  // cast only suits the signature; posix_spawn does not write to them.
  for (const auto& a : r.argv) argv.push_back(const_cast<char*>(a.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(r.path.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (r.stdin_null) posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // The folder is changed in the child alone, before the program is started, so a relative r.path
  // is taken from work_dir.
  if (!r.work_dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, r.work_dir.c_str());
  // Nothing of ours but the standard streams reaches the program.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  // The signals this process ignores to see its failed writes (a file-size limit, a FIFO
  // whose reader left) start at their defaults in the program, as from a shell.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = 0;
  {
    // environ is read during the spawn, so code that changes the environment must hold this lock
    // exclusively.
    const std::shared_lock<std::shared_mutex> lock(environment_lock());
    rc = posix_spawn(&pid, r.path.c_str(), &fa, &attr, argv.data(), environ);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawn returns the error number itself and does not report through errno.
  if (rc != 0) {
    out.start_error = rc;
    return out;
  }
  int status = 0;
  // A signal handled here can interrupt the wait; giving up then would leave the child
  // uncollected.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      out.start_error = errno;
      return out;
    }
  }
  if (WIFEXITED(status)) {
    out.status = WEXITSTATUS(status);
    // The child could not start the program (a file action or the exec failed): 127.
  } else if (WIFSIGNALED(status)) {
    out.signal = WTERMSIG(status);
  }
  return out;
}

// Folds the outcome into one number as a shell does: the exit status, or 128 plus the signal, so
// SIGKILL (9) gives 137; -1 means it did not run. The program shares this process's standard
// input.
int run_program(const std::string& path, const std::vector<std::string>& args,
                const std::string& work_dir) {
  RunRequest r;
  r.path = path;
  r.argv.push_back(path);
  r.argv.insert(r.argv.end(), args.begin(), args.end());
  r.work_dir = work_dir;
  r.stdin_null = false;
  const ProgramExit e = run_program(r);
  if (!e.ran()) return -1;
  if (e.signal != 0) return 128 + e.signal;
  return e.status;
}

// Searches as a shell does: a name with a slash is tested as it stands, an empty element of PATH
// means the working folder, and the first match wins. The result goes through abs_path; an empty
// text means not found.
std::string find_in_path(std::string_view name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string_view::npos) {
    std::string p(name);
    return ::access(p.c_str(), X_OK) == 0 && file_exists(p) ? abs_path(p) : "";
  }
  std::string path = getenv_str("PATH");
  std::string_view rest(path);
  while (true) {
    auto k = rest.find(':');
    std::string_view dir = rest.substr(0, k);
    std::string cand = std::string(dir.empty() ? std::string_view(".") : dir) + "/" + std::string(name);
    // Folders pass the X_OK test too, so file_exists is needed to leave them out.
    if (::access(cand.c_str(), X_OK) == 0 && file_exists(cand)) return abs_path(cand);
    // Tested after the candidate, so the last element, which has no colon behind it, is tried too.
    if (k == std::string_view::npos) break;
    rest = rest.substr(k + 1);
  }
  return "";
}

// Makes the processor treat numbers too small for full precision (for a double, below about
// 2.2e-308) as zero. The register belongs to the calling thread, so this does not reach threads
// already running. Other processors are left as they are.
void set_flush_denormals() {
#if defined(__x86_64__) || defined(__i386__)
  // FTZ (bit 15) and DAZ (bit 6) of MXCSR.
  _mm_setcsr(_mm_getcsr() | 0x8040u);
#elif defined(__aarch64__)
  unsigned long fpcr;
  __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
  fpcr |= 1ul << 24;  // FZ
  __asm__ volatile("msr fpcr, %0" : : "r"(fpcr));
#endif
}

// Built at the first call, so it is ready even for code that runs before main.
std::shared_mutex& environment_lock() {
  static std::shared_mutex m;
  return m;
}

// The text is copied under the lock, because a later change of the environment may invalidate the
// pointer getenv gives. The result tells an unset variable (false) from an empty one (true); value
// is empty in both cases.
bool getenv_value(const char* name, std::string& value) {
  const std::shared_lock<std::shared_mutex> lock(environment_lock());
  const char* v = std::getenv(name);
  value = v ? v : "";
  return v != nullptr;
}

std::string getenv_str(const char* name) {
  std::string v;
  getenv_value(name, v);
  return v;
}

// Reads a count of mebibytes and returns bytes: "512" gives 536870912. An unset, empty or unusable
// text takes default_mb, which is shifted the same way.
std::int64_t getenv_mb(const char* name, std::int64_t default_mb) {
  const std::string v = getenv_str(name);
  std::int64_t mb = default_mb;
  if (!v.empty()) {
    std::int64_t x = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    // The whole text must be digits, so "512MB" falls back to the default while "0" is accepted.
    // The bound of 2^40 keeps the shifted value below 2^60, within 64 bits.
    if (ec == std::errc() && end == v.data() + v.size() && x >= 0 && x < (std::int64_t{1} << 40)) mb = x;
  }
  return mb << 20;
}

int process_id() { return static_cast<int>(getpid()); }

// Returns the first reason against the folder, or an empty text when it can be used. Links are
// followed, so the folder behind a link is the one judged.
std::string scratch_dir_refusal(std::string_view dir) {
  struct stat st {};
  const std::string d(dir);
  if (d.empty()) return "no folder is named";
  if (::stat(d.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  // Others may not write there unless the sticky bit keeps them from our files (as in /tmp).
  if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX)) return "others may write to it and it has no sticky bit";
  if (::access(d.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

bool usable_scratch_dir(std::string_view dir) { return !dir.empty() && scratch_dir_refusal(dir).empty(); }

// TMPDIR counts only if it passes scratch_dir_refusal; a refused one is passed over silently for
// the working folder.
std::string scratch_dir() {
  std::string d = getenv_str("TMPDIR");
  if (usable_scratch_dir(d)) return abs_path(d);
  // A working folder that cannot be named gives ".": scratch names stay relative, never "/...".
  const std::string here = current_dir();
  return here.empty() ? std::string(".") : here;
}

// Creates the file instead of only choosing a name, so no other process can take that name in
// between. It is returned closed and empty, for the caller to open again and remove.
std::string make_unique_file(std::string_view dir, std::string_view prefix) {
  std::string tmpl = abs_path(dir.empty() ? std::string_view(".") : dir);
  // abs_path ends in a slash only for the root, where a second one would give "//".
  if (tmpl.back() != '/') tmpl += '/';
  tmpl.append(prefix);
  tmpl += "XXXXXX";
  int fd = mkostemp(tmpl.data(), O_CLOEXEC);  // O_CREAT|O_EXCL, mode 0600
  if (fd < 0) return "";
  ::close(fd);
  note_file_created(tmpl);
  return tmpl;
}

}  // namespace plat

#include "platform/run_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/os.h"

namespace plat {

namespace {

constexpr std::string_view MAGIC = "Kestrun hold\n";
constexpr std::string_view HOLD_PREFIX = ".ktr_hold_";

struct Hold {
  std::string hold_path;  // the hold file
  std::string name;       // the held name, absolute, as the run gave it first
  int fd = -1;
};

std::map<std::string, Hold>& holds() {
  static auto* m = new std::map<std::string, Hold>;
  return *m;
}
std::string& run_what() {
  static auto* s = new std::string;
  return *s;
}
HoldStop g_stop = nullptr;

// The holds as a stop signal's handler lets go of them (release_holds_at_signal): the names
// made beforehand, published one by one, read with no allocation and no lock.
struct SignalHold {
  std::string hold_path, left;  // the hold file; NAME.new of the held name
  int fd = -1;
  SignalHold* next = nullptr;
};
std::atomic<SignalHold*> g_signal_holds{nullptr};

void publish_for_signal(const Hold& h) {
  auto* s = new SignalHold{h.hold_path, h.name + ".new", h.fd, g_signal_holds.load(std::memory_order_relaxed)};
  g_signal_holds.store(s, std::memory_order_release);
}
void forget_for_signal() {
  for (SignalHold* s = g_signal_holds.exchange(nullptr); s;) {
    SignalHold* next = s->next;
    delete s;
    s = next;
  }
}

// The hold file goes where it is still the file the run holds and no NAME.new of the held
// name is left (one that is, a stopped run's, keeps it, so that the next run knows the
// leftover for the program's). Async-signal-safe.
void let_go(const char* hold_path, const char* left, int fd) {
  struct stat a {}, b {};
  if (::lstat(left, &a) != 0 && ::fstat(fd, &a) == 0 && ::lstat(hold_path, &b) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino)
    ::unlink(hold_path);
  ::close(fd);
}

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string folder_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}
std::string leaf_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
std::string hold_path_of(const std::string& folder, const std::string& leaf) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(leaf)));
  return (folder == "/" ? std::string() : folder) + "/" + std::string(HOLD_PREFIX) + hex;
}

std::string host_name() {
  char h[256] = {};
  if (::gethostname(h, sizeof h - 1) != 0) return "?";
  return h;
}

std::string user_of_uid(uid_t uid) {
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(4096);
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found) return found->pw_name;
  return "uid " + std::to_string(uid);
}

// The processes of this host other than this one that hold a lock of flock (kind "FLOCK") or
// of fcntl ("POSIX") on the file (dev, ino), from the system's table of locks
// ("1: FLOCK  ADVISORY  WRITE 12345 fe:00:10953720 0 EOF"). A request still waiting ("1: ->
// FLOCK ...") holds nothing.
std::vector<int> lock_holders(const struct stat& st, const char* kind) {
  char want[64];
  std::snprintf(want, sizeof want, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::vector<int> pids;
  std::FILE* f = std::fopen("/proc/locks", "re");
  if (!f) return pids;
  const int self = static_cast<int>(::getpid());
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    char k[16], mode[16], access[16], dev[64];
    int pid = 0;
    if (std::sscanf(line, "%*d: %15s %15s %15s %d %63s", k, mode, access, &pid, dev) != 5) continue;
    if (std::strcmp(dev, want) != 0 || pid <= 0 || pid == self) continue;
    if (kind ? std::strcmp(k, kind) == 0 : (std::strcmp(k, "FLOCK") == 0 || std::strcmp(k, "POSIX") == 0))
      pids.push_back(pid);
  }
  std::fclose(f);
  return pids;
}

// What the table of locks shows of a file whose lock another process holds: its lines, shared
// or exclusive (of any process), and the holders lock_holders gives. The table is made in
// pieces, so that a lock that changes elsewhere meanwhile may hide a line of this file: it is
// read again, for a few milliseconds, while it shows none (without /proc, or for a holder of
// another PID namespace, it never does).
void sleep_ms(int ms) {
  struct timespec ts {0, ms * 1000000L};
  ::nanosleep(&ts, nullptr);
}

struct LockView {
  bool shared = false, exclusive = false;
  std::vector<int> pids;
};
LockView locks_of_taken(const struct stat& st) {
  char want[64];
  std::snprintf(want, sizeof want, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  LockView v;
  const int self = static_cast<int>(::getpid());
  for (int read = 0; read < 20 && !v.shared && !v.exclusive; ++read) {
    if (read > 0) sleep_ms(1);
    std::FILE* f = std::fopen("/proc/locks", "re");
    if (!f) return v;
    v.pids.clear();
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      char k[16], mode[16], access[16], dev[64];
      int pid = 0;
      if (std::sscanf(line, "%*d: %15s %15s %15s %d %63s", k, mode, access, &pid, dev) != 5) continue;
      // (a request still waiting, "1: -> FLOCK ...", holds nothing)
      if (std::strcmp(dev, want) != 0 || std::strcmp(k, "->") == 0) continue;
      (std::strcmp(access, "READ") == 0 ? v.shared : v.exclusive) = true;
      if (pid > 0 && pid != self && (std::strcmp(k, "FLOCK") == 0 || std::strcmp(k, "POSIX") == 0))
        v.pids.push_back(pid);
    }
    std::fclose(f);
  }
  return v;
}

// The record of a hold, as its holder wrote it.
struct Record {
  bool valid = false;
  int pid = 0;
  std::string host, user, program, run, name;
};

Record read_record(int fd) {
  Record r;
  char buf[8192];
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return r;
  const std::string text(buf, static_cast<std::size_t>(n));
  if (text.compare(0, MAGIC.size(), MAGIC) != 0) return r;
  std::size_t at = MAGIC.size();
  bool ended = false;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;
    const std::string line = text.substr(at, nl - at);
    at = nl + 1;
    const std::size_t sp = line.find(' ');
    const std::string key = line.substr(0, sp), value = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (key == "pid") r.pid = std::atoi(value.c_str());
    else if (key == "host") r.host = value;
    else if (key == "user") r.user = value;
    else if (key == "program") r.program = value;
    else if (key == "run") r.run = value;
    else if (key == "name") r.name = value;
    else if (key == "end") ended = true;
  }
  r.valid = ended && r.pid > 0;
  return r;
}

// A value of the record on one line: a name with a line break in it cannot forge a field.
std::string one_line(std::string v) {
  for (char& c : v)
    if (c == '\n') c = '?';
  return v;
}

std::string record_text(const std::string& name) {
  std::string t(MAGIC);
  t += "name " + one_line(name) + "\n";
  t += "pid " + std::to_string(::getpid()) + "\n";
  t += "host " + host_name() + "\n";
  t += "user " + user_of_uid(::geteuid()) + "\n";
  t += "program " + std::string(program_invocation_short_name) + "\n";
  if (!run_what().empty()) t += "run " + one_line(run_what()) + "\n";
  t += "end\n";
  return t;
}

std::string proc_program(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/comm", pid);
  std::FILE* f = std::fopen(path, "re");
  if (!f) return "?";
  char buf[64] = {};
  const bool ok = std::fgets(buf, sizeof buf, f) != nullptr;
  std::fclose(f);
  std::string s = ok ? buf : "?";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}
std::string proc_user(int pid) {
  struct stat st {};
  const std::string path = "/proc/" + std::to_string(pid);
  if (::stat(path.c_str(), &st) != 0) return "?";
  return user_of_uid(st.st_uid);
}

// The file system the folder of `st` lies on, from the mount table: "nfs4 server:/export
// mounted on /mnt/x"; its type number where the table is not to be had.
std::string file_system_of(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return folder;
  char want[32];
  std::snprintf(want, sizeof want, "%u:%u", major(st.st_dev), minor(st.st_dev));
  std::FILE* f = std::fopen("/proc/self/mountinfo", "re");
  std::string found;
  if (f) {
    char line[4096];
    while (found.empty() && std::fgets(line, sizeof line, f)) {
      // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
      char dev[32], root[1024], mount[1024];
      if (std::sscanf(line, "%*d %*d %31s %1023s %1023s", dev, root, mount) != 3) continue;
      if (std::strcmp(dev, want) != 0) continue;
      const char* dash = std::strstr(line, " - ");
      char type[64] = "?", source[1024] = "?";
      if (dash) std::sscanf(dash + 3, "%63s %1023s", type, source);
      found = std::string(type) + " " + source + " mounted on " + mount;
    }
    std::fclose(f);
  }
  return found.empty() ? "the file system of " + folder : found;
}


// The lock call of a hold, a fault point of its own (op=lock) for the roads of a file system
// that refuses it.
int flock_call(int fd, const std::string& name) {
  if (const int e = fault_point(FaultOp::Lock, name)) {
    errno = e;
    return -1;
  }
  return ::flock(fd, LOCK_EX | LOCK_NB);
}

enum class Lock { Taken, Busy, Failed };

// Takes the exclusive lock of the hold file: flock, or where the file system refuses flock
// on the descriptor, fcntl's lock on it. The one kind does not see the other on a local file
// system, so each road looks in the table of locks for a holder of the other kind after
// taking its own.
Lock take_lock(int fd, const struct stat& st, const std::string& name, int& err) {
  if (flock_call(fd, name) == 0) {
    if (lock_holders(st, "POSIX").empty()) return Lock::Taken;
    ::flock(fd, LOCK_UN);
    return Lock::Busy;
  }
  err = errno;
  if (err == EWOULDBLOCK) return Lock::Busy;
  // No lock service (an NFS mount without its lock manager): fcntl's lock goes the same way.
  if (err == ENOLCK) return Lock::Failed;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &l) == 0) {
    if (lock_holders(st, "FLOCK").empty()) return Lock::Taken;
    l.l_type = F_UNLCK;
    ::fcntl(fd, F_SETLK, &l);
    return Lock::Busy;
  }
  if (errno == EACCES || errno == EAGAIN) return Lock::Busy;
  err = errno;
  return Lock::Failed;
}

HoldOutcome outcome(HoldState s, std::string_view name) {
  HoldOutcome o;
  o.state = s;
  o.name = std::string(name);
  return o;
}

// Who may remove the file at `hold` where this process may not: in a folder with the sticky
// bit, only the file's owner and the folder's ("only anna or the folder's owner, root, can
// remove it"); "" elsewhere, or where the file is this user's.
std::string sticky_owners(const std::string& hold) {
  struct stat f {}, d {};
  if (::lstat(hold.c_str(), &f) != 0 || ::stat(folder_of(hold).c_str(), &d) != 0) return "";
  if (!(d.st_mode & S_ISVTX) || f.st_uid == ::geteuid() || d.st_uid == ::geteuid() || ::geteuid() == 0) return "";
  return "it is " + user_of_uid(f.st_uid) + "'s, in a folder with the sticky bit: only " + user_of_uid(f.st_uid) +
         " or the folder's owner (" + user_of_uid(d.st_uid) + ") can remove it";
}

// The hold file opened for reading and writing, made where there is none (mode 0666: a run of
// any user that writes the name must be able to hold it; `made` says so). -1 with `refusal`
// set where the file at the name is not one the program may use; -1 with an empty `refusal`
// where none can be made (the folder refuses new files: the write of the held file will say
// why).
int open_hold_file(const std::string& hold, std::string& refusal, bool& made) {
  const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  made = false;
  int fd = ::open(hold.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) {
    ::fchmod(fd, 0666);
    made = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = ::open(hold.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT) return -2;  // gone meanwhile: made again
    refusal = hold + " : " + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  char head[MAGIC.size()];
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refusal = hold + " : it is not a plain file";
  } else if (st.st_size > 0 && (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
                                std::string_view(head, sizeof head) != MAGIC)) {
    refusal = hold + " : a file that is not a hold of the program is at its name";
  }
  if (!refusal.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string program_and_user(const std::string& program, const std::string& user) {
  return "(" + program + ", user " + user + ")";
}

}  // namespace

void hold_record_run(std::string_view what) { run_what() = std::string(what); }

void on_hold_refused(HoldStop stop) { g_stop = stop; }

std::string held_name_of(std::string_view temp) {
  for (std::string_view tail : {std::string_view(".new"), std::string_view(".updating")})
    if (temp.size() > tail.size() && temp.substr(temp.size() - tail.size()) == tail)
      return std::string(temp.substr(0, temp.size() - tail.size()));
  return std::string(temp);
}

HoldOutcome hold_name(std::string_view path) {
  const std::string abs = abs_path(path);
  const std::string folder = folder_of(abs), leaf = leaf_of(abs);
  // A device or a pipe at the name is written where it is, never replaced: no hold.
  struct stat at {};
  if (::stat(abs.c_str(), &at) == 0 && !S_ISREG(at.st_mode)) return outcome(HoldState::Held, path);
  struct stat fst {};
  if (leaf.empty() || ::stat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode))
    return outcome(HoldState::Held, path);
  // Every spelling of the folder is the one folder.
  const std::string key = std::to_string(fst.st_dev) + ":" + std::to_string(fst.st_ino) + "/" + leaf;
  if (holds().count(key)) return outcome(HoldState::Held, path);
  const std::string hold = hold_path_of(folder, leaf);
  const std::string me = host_name();
  for (int attempt = 0;; ++attempt) {
    std::string refusal;
    bool made = false;
    const int fd = open_hold_file(hold, refusal, made);
    if (fd == -2 && attempt < 500) continue;
    if (fd < 0) {
      if (refusal.empty()) return outcome(HoldState::Held, path);
      HoldOutcome o = outcome(HoldState::Refused, path);
      o.head = std::string(path) + " cannot be held for the run : its hold file cannot be used";
      o.who = refusal;
      const std::string owners = sticky_owners(hold);
      o.hint = owners.empty() ? "remove it, then run again" : owners;
      return o;
    }
    struct stat st {};
    ::fstat(fd, &st);
    int err = 0;
    const Lock l = take_lock(fd, st, abs, err);
    if (l == Lock::Taken) {
      // The file may have been removed by the run that held it, as it ended, after this one
      // opened it: the lock is good only on the file at the name.
      struct stat now {};
      if (::lstat(hold.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        ::close(fd);
        continue;
      }
      const std::string text = record_text(abs);
      if (::ftruncate(fd, 0) == 0) {
        ssize_t k = ::pwrite(fd, text.data(), text.size(), 0);
        (void)k;
      }
      Hold& h = holds()[key];
      h = Hold{hold, abs, fd};
      publish_for_signal(h);
      return outcome(HoldState::Held, path);
    }
    if (l == Lock::Failed) {
      // A hold file this run made for nothing goes (another run may have opened it meanwhile:
      // the next run makes one again).
      struct stat now {};
      if (made && ::lstat(hold.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino &&
          now.st_size == 0)
        ::unlink(hold.c_str());
      ::close(fd);
      HoldOutcome o = outcome(HoldState::Refused, path);
      o.head = std::string(path) + " cannot be held for the run : its file system keeps no lock on it";
      o.who = file_system_of(folder) + " : " + std::strerror(err);
      o.hint = "runs in that folder could take each other's files: give its file system its lock service, or run on another one";
      return o;
    }
    // The lock is taken: the name is not this run's, whoever holds it and whether or not the
    // holder can be told here (no table of locks without /proc, a holder in another PID
    // namespace or on another host); only another run's look at the file, a shared lock of a
    // moment, is waited for. The holder's record is read again for up to a second (a
    // run that has just taken the lock writes it a moment after, on a loaded machine some time
    // after); the lock itself is tried again only after such a look.
    LockView seen = locks_of_taken(st);
    if (attempt < 500 && seen.shared && !seen.exclusive) {
      ::close(fd);
      sleep_ms(2);
      continue;
    }
    std::vector<int> pids = seen.pids;
    Record r = read_record(fd);
    bool here = r.valid && r.host == me;
    auto confirmed = [&] {
      for (int p : pids)
        if (here && p == r.pid) return true;
      return false;
    };
    for (int look = 0; look < 500 && !confirmed() && !(r.valid && !here) && !(r.valid && pids.empty()); ++look) {
      sleep_ms(2);
      pids = locks_of_taken(st).pids;
      r = read_record(fd);
      here = r.valid && r.host == me;
    }
    ::close(fd);
    HoldOutcome o = outcome(HoldState::Other, path);
    const std::string of_run = r.run.empty() ? std::string() : ", the run of " + r.run;
    if (confirmed()) {
      // The holder's program and user as the system knows them, not as its record says.
      std::string program = proc_program(r.pid), user = proc_user(r.pid);
      // (a holder that ended just now is named as its record said)
      if (program == "?") program = r.program.substr(0, 15), user = r.user;
      const bool as_said = program == r.program.substr(0, 15) && user == r.user;
      o.by_run = as_said;
      o.head = std::string(path) + (as_said ? " is being written by another run"
                                           : " cannot be held for the run : a process that is not a run holds its hold file");
      o.who = "process " + std::to_string(r.pid) + " " + program_and_user(program, user) +
              (as_said ? of_run : " holds " + hold + " (its record names " + r.program + ", user " + r.user + ")");
      o.hint = as_said ? "run again when that run has ended, or give the file another name"
                       : "end that process, then run again";
    } else if (!pids.empty()) {
      o.head = std::string(path) + " cannot be held for the run : a process that is not a run holds its hold file";
      o.who = "process " + std::to_string(pids[0]) + " " + program_and_user(proc_program(pids[0]), proc_user(pids[0])) +
              " holds " + hold;
      o.hint = "end that process, then run again";
    } else if (r.valid) {
      o.by_run = true;
      o.head = std::string(path) + " is being written by another run";
      o.who = "process " + std::to_string(r.pid) + (here ? std::string() : " on host " + r.host) + " " +
              program_and_user(r.program, r.user) + of_run + ", as its hold record says: it cannot be confirmed here";
      o.hint = "run again when that run has ended, or give the file another name";
    } else {
      o.head = std::string(path) + " cannot be held for the run : a process that cannot be named holds its hold file";
      o.who = hold;
      o.hint = "run again when it has ended";
    }
    return o;
  }
}

int hold_or_stop(std::string_view path) {
  const HoldOutcome o = hold_name(path);
  if (o.state == HoldState::Held) return 0;
  if (g_stop) g_stop(o);
  return EBUSY;
}

HoldTrace hold_trace(std::string_view path) {
  const std::string abs = abs_path(path);
  // A name this run holds is its own, and its hold file is never opened a second time (a
  // close of another descriptor of it would let go of a lock of fcntl's).
  struct stat fst {};
  if (::stat(folder_of(abs).c_str(), &fst) == 0 &&
      holds().count(std::to_string(fst.st_dev) + ":" + std::to_string(fst.st_ino) + "/" + leaf_of(abs)))
    return HoldTrace::None;
  const std::string hold = hold_path_of(folder_of(abs), leaf_of(abs));
  const int fd = ::open(hold.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return HoldTrace::None;
  struct stat st {};
  const Record r = read_record(fd);
  HoldTrace t = HoldTrace::None;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && r.valid && leaf_of(r.name) == leaf_of(abs)) {
    t = HoldTrace::Left;
    if (!lock_holders(st, nullptr).empty()) {
      t = HoldTrace::Live;
    } else if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      // A holder of another host, or one this host's table does not show.
      if (errno == EWOULDBLOCK) t = HoldTrace::Live;
    }
  }
  ::close(fd);
  return t;
}

void release_hold(std::string_view path) {
  const std::string abs = abs_path(path);
  for (auto it = holds().begin(); it != holds().end(); ++it) {
    if (it->second.name != abs) continue;
    // (the handler's copy of it is dropped with the others at the run's end: its descriptor
    // is made invalid here first)
    for (SignalHold* s = g_signal_holds.load(std::memory_order_acquire); s; s = s->next)
      if (s->fd == it->second.fd) s->fd = -1;
    let_go(it->second.hold_path.c_str(), (it->second.name + ".new").c_str(), it->second.fd);
    holds().erase(it);
    return;
  }
}

void release_holds() {
  // The handler's list first: a signal from here on finds nothing to let go of.
  forget_for_signal();
  for (auto& [key, h] : holds()) let_go(h.hold_path.c_str(), (h.name + ".new").c_str(), h.fd);
  holds().clear();
}

void release_holds_at_signal() {
  for (SignalHold* s = g_signal_holds.exchange(nullptr); s; s = s->next)
    if (s->fd >= 0) let_go(s->hold_path.c_str(), s->left.c_str(), s->fd);
}

}  // namespace plat

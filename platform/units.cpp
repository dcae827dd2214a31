// Numbered units over POSIX file descriptors.
//
// Sequential units keep one buffer that is either a read window or pending output, with a
// logical position in bytes; direct units go straight to pread/pwrite at 64-bit offsets.
// A unit that writes behind (unit_writes_behind) gathers its writes in a few extents of the
// file instead and hands each full one, as a chunk, to the writer threads; see "Write-behind".
#include "platform/units.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/faults.h"
#include "platform/os.h"
#include "platform/run_lock.h"
#include "platform/threads.h"

static_assert(std::endian::native == std::endian::little,
              "record words and unformatted frames are stored little-endian as in memory");

namespace plat {
namespace {

constexpr std::size_t kReadChunk = 1 << 18;   // bytes per refill of a read window
constexpr std::size_t kSmallRead = 1 << 12;   // least refill of a file near its known end
// The longest formatted record read: a longer one (a file without line ends, /dev/zero) is
// refused rather than read into ever more memory or for ever.
constexpr std::size_t kMaxLine = 1 << 20;
constexpr std::size_t kWriteChunk = 1 << 16;  // pending output that triggers a write
// Bytes written to a unit with early writeback after which the system is asked to start
// writing them to the disk.
constexpr std::int64_t kPushBytes = std::int64_t{16} << 20;
// Write-behind: the bytes of a chunk handed to the writers (an extent that reaches it goes),
// the chunks of one unit queued or being written at most (the caller waits for room), the
// extents of the file that one unit gathers at a time (a write elsewhere hands the one used
// longest ago on), the writer threads.
constexpr std::size_t kBehindChunk = std::size_t{1} << 20;
// A unit writes behind once it has written this much: a small file is written at once.
constexpr std::int64_t kBehindAfter = std::int64_t{4} << 20;
constexpr std::size_t kBehindQueue = 4;
constexpr std::size_t kBehindExtents = 4;
constexpr int kWriters = 2;
// A unit with durable early writeback that writes behind: the bytes its writers write between
// two of its background syncs (background_sync), which put them and the disk's cache on the disk
// while the run goes on, so that the sync that ends the file finds little left. At 32 MB the
// DEC-file of 8,000 sections x 20 cases (44 MB, written in 0.12 s on 8 threads) ended with its
// first background sync still on its way: the commit at the run's end took 45 ms, at 8 MB 15.
constexpr std::int64_t kSyncBytes = std::int64_t{8} << 20;

enum class Mode { Idle, Reading, Writing };

// The fault points are met on the writer threads too: one at a time.
std::mutex& fault_mutex() {
  static std::mutex* m = new std::mutex;   // never destroyed: writers may meet it at the exit
  return *m;
}

int fault_at(FaultOp op, std::string_view path, std::size_t* bytes = nullptr) {
#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS
  std::lock_guard<std::mutex> lock(fault_mutex());
#endif
  return fault_point(op, path, bytes);
}

// Bytes written since some step and the stretch of the file [lo, hi) they lie in.
struct Stretch {
  std::int64_t bytes = 0, lo = 0, hi = 0;
  void add(std::int64_t off, std::size_t n) {
    const std::int64_t end = off + static_cast<std::int64_t>(n);
    lo = bytes == 0 ? off : std::min(lo, off);
    hi = bytes == 0 ? end : std::max(hi, end);
    bytes += static_cast<std::int64_t>(n);
  }
};

// Early writeback (unit_push_writeback): the stretch written since the system was last asked
// to start writing it to the disk.
struct PushState {
  Stretch unpushed;
  // With `start` false the stretch only grows: its writeback starts with a later write.
  void written(int fd, std::int64_t off, std::size_t n, bool start = true) {
    unpushed.add(off, n);
    if (unpushed.bytes >= kPushBytes && start) {
      // Starts the writeback of that stretch and returns; a failure here is only a lost head
      // start (the sync at the file's end reports real faults).
      push_now(fd);
    }
  }
  // Starts the writeback of the stretch now, whatever its size.
  void push_now(int fd) {
    if (unpushed.bytes == 0) return;
    ::sync_file_range(fd, unpushed.lo, unpushed.hi - unpushed.lo, SYNC_FILE_RANGE_WRITE);
    unpushed = Stretch{};
  }
};

// Bytes of the file from `off` on, gathered by the unit's thread.
struct Extent {
  std::int64_t off = 0;
  std::string data;
  std::uint64_t used = 0;   // when last written (the unit's clock)
  std::int64_t end() const { return off + static_cast<std::int64_t>(data.size()); }
};

// Bytes handed to the writers, written in the order handed on: gathered in `data`, or a
// caller's buffer of whole records handed on as it stands (`words`, of which the first `n`
// bytes).
struct Chunk {
  std::int64_t off = 0;
  std::string data;
  bool push = false;        // early writeback after it is written
  bool write_out = false;   // and of all the writers wrote before it (unit_write_out)
  std::vector<std::uint32_t> words;
  std::size_t n = 0;
  const char* bytes() const { return words.empty() ? data.data() : reinterpret_cast<const char*>(words.data()); }
  std::size_t size() const { return words.empty() ? data.size() : n; }
};

// A unit's write-behind. The writer threads touch only the fields under their lock and the
// chunk at the front of the queue (which the unit's thread leaves alone), and `push`.
struct Behind {
  int fd = -1;
  std::string path;
  // The unit's thread only: disjoint extents, each holding the newest bytes of its stretch.
  std::vector<Extent> extents;
  std::uint64_t clock = 0;
  // Under the writers' lock.
  std::deque<Chunk> queue;        // the front one may be being written
  bool listed = false;            // on the writers' list, or with a writer
  int err = 0;                    // the first failed write's errno
  std::int64_t disk_end = 0;      // the file on the disk reaches this far at least
  std::vector<std::string> spare; // buffers back from the writers
  std::vector<std::vector<std::uint32_t>> spare_words;   // handed buffers back from them
  // Set by a writer whose write failed; the unit's thread looks at it without the lock.
  std::atomic<bool> failed{false};
  // The writer's only (one writer at a time serves a unit).
  PushState push;
  // Background syncs (durable early writeback): a file description of the file of the unit's
  // own, -1 for none, and one of the file's folder (-1 for none); set under the writers' lock,
  // closed when the unit no longer writes behind.
  int sync_fd = -1;
  int folder_fd = -1;
  // Under the writers' lock: bytes written since a sync was last asked and the stretch of the
  // file they lie in, and one asked (on the syncer's list, or being made) with its stretch.
  Stretch unsynced;
  bool sync_asked = false;
  Stretch sync;
};

struct Unit {
  int fd = -1;
  bool own_fd = true;       // false for standard input, output and error
  bool seekable = true;     // regular file: positioned I/O, rewind and backspace work
  bool scratch = false;
  bool can_read = true;
  bool can_write = true;
  bool at_eof = false;      // the last sequential read met the end of the file
  bool write_error = false; // pending output could not be written: sticky
  bool wrote = false;       // written through this unit (or made by its open)
  bool in_place = false;    // a file updated in place (watch_in_place): its marker is kept
  std::string path;         // absolute; for a scratch file the name it was made under
  dev_t dev = 0;
  ino_t ino = 0;
  Form form = Form::Formatted;
  Access access = Access::Sequential;
  std::size_t recl = 0;     // bytes, direct access only
  std::int64_t size = 0;    // file size as last known
  std::int64_t reserved = 0;  // space on the disk kept for the file up to here (unit_reserve)

  // Sequential state.
  Mode mode = Mode::Idle;
  std::string buf;          // read window, or output not yet written
  std::size_t rpos = 0;     // cursor inside the read window
  std::int64_t base = 0;    // file offset of buf[0]
  std::string recbuf;       // one zero-filled direct record
  std::string zeros;        // zeros for the tail of a record written in parts (only grown)
  bool push = false;        // early writeback (unit_push_writeback)
  bool durable = false;     // and background syncs while it writes behind
  PushState pushed;
  std::unique_ptr<Behind> behind;   // writes go to the writers (null: straight to the file)
  std::int64_t behind_after = -1;   // bytes still to write until it writes behind; -1 never
  bool follow = false;              // the followed listing (unit_follow)
  int follow_lines = 0;             // lines since its last write to the file
  std::int64_t follow_ms = 0;       // when that write was (steady clock, milliseconds)
};

struct Table {
  std::array<std::unique_ptr<Unit>, MAX_UNIT + 1> units;
  // The numbers of the connected units, so that a look over the open files never walks all
  // MAX_UNIT slots (every open and close does one).
  std::set<int> open;
  void put(int unit, std::unique_ptr<Unit> u) {
    units[static_cast<std::size_t>(unit)] = std::move(u);
    open.insert(unit);
  }
  void drop(int unit) {
    units[static_cast<std::size_t>(unit)].reset();
    open.erase(unit);
  }
  std::vector<std::string> created;
  bool exit_flush_registered = false;
};

void flush_at_exit();

// The followed listing as a signal handler sees it: the file, the offset of the pending
// output and how many of its bytes are whole lines. The unit's thread appends past `len` and
// then moves `len`; it clears `len` before it moves the offset or the buffer, so a handler that
// interrupts it at any point writes bytes that belong at the place it writes them (at worst
// bytes the thread has written there already).
struct FollowState {
  std::atomic<int> fd{-1};
  std::atomic<const char*> data{nullptr};
  std::atomic<std::int64_t> base{0};
  std::atomic<std::size_t> len{0};
};
FollowState g_follow;
// The followed listing's file: the unit that connects it again after a close (a table
// written elsewhere and the listing appended to again) follows it again.
std::string g_follow_path;
// The handler runs on the unit's own thread (a stop signal is handed to the run's thread),
// so the order the compiler keeps is all it needs: a plain store between signal fences.
template <class T, class V>
void follow_set(std::atomic<T>& a, V v) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  a.store(static_cast<T>(v), std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
}
constexpr int kFollowPage = 64;                       // lines
constexpr std::int64_t kFollowMs = 1000;
constexpr std::size_t kFollowHold = std::size_t{1} << 20;   // lines kept while writes fail

std::int64_t steady_ms() {
  timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

struct FileFailures {
  std::mutex m;                 // the writers of write-behind record theirs too
  std::vector<std::string> lines;
  std::set<std::string> seen;   // path + operation
  std::vector<std::string> refused;             // note_refusal
};
FileFailures& failures() {
  static FileFailures* f = new FileFailures;   // reachable from end_run at any time
  return *f;
}

std::string failure_line(const std::string& path, const char* op, int err) {
  return std::string("when ") + op + " file " + path + " : " +
         (err ? std::strerror(err) : "the operation could not complete");
}

void record_failure(const std::string& path, const char* op, int err) {
  if (path.empty()) return;
  FileFailures& f = failures();
  std::lock_guard<std::mutex> lock(f.m);
  if (!f.seen.insert(path + '\n' + op).second) return;
  f.lines.push_back(failure_line(path, op, err));
}

std::set<std::string>& new_outputs() {
  static std::set<std::string>* s = new std::set<std::string>;
  return *s;
}

// A file updated in place: its marker made by this process (and not yet removed), a marker
// found when the file was watched (an earlier run's: it stays), a write, sync or close of it
// that failed (the marker stays).
struct InPlace {
  bool held = false;
  bool marked = false;
  bool inherited = false;
  bool failed = false;
};
std::map<std::string, InPlace>& in_place_files() {
  static auto* m = new std::map<std::string, InPlace>;
  return *m;
}
bool g_keep_markers = false;

// Writes a small file and puts it on the disk with the entry of its folder, so that a kill or
// a crash after it finds the marker there. 0 or errno.
int make_marker(const std::string& marker, const std::string& of) {
  // Made anew, never written through a link at its name.
  const int fd = make_temp_file(marker, O_WRONLY);
  if (fd < 0) return -fd;
  const std::string text = "being updated in place by process " + std::to_string(::getpid()) +
                           " : " + of + "\n";
  int err = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : EIO;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  ::close(fd);
  sync_folder_of(marker);
  return err;
}

Table& table() {
  // Never destroyed: units must still be reachable from atexit handlers and end_run.
  static Table* t = [] {
    auto* tab = new Table;
    auto stdio = [&](int unit, int fd, bool r, bool w) {
      auto u = std::make_unique<Unit>();
      u->fd = fd;
      u->own_fd = false;
      // Standard streams are read and written where they stand, never by offset.
      u->seekable = false;
      u->can_read = r;
      u->can_write = w;
      u->path = "";
      tab->put(unit, std::move(u));
    };
    stdio(5, 0, true, false);
    stdio(6, 1, false, true);
    stdio(0, 2, false, true);
    std::atexit(flush_at_exit);
    return tab;
  }();
  return *t;
}

Unit* get(int unit) {
  if (unit < 0 || unit > MAX_UNIT) return nullptr;
  return table().units[unit].get();
}

bool stdio_unit(const Unit& u) { return !u.own_fd; }

// Writes all bytes at an offset (or at the stream position when not seekable): 0, or the
// errno of the failure, which is recorded for a file of this process.
int write_fd(int fd, const std::string& path, bool own_fd, bool seekable, std::int64_t off,
             const char* p, std::size_t n) {
  while (n > 0) {
    std::size_t len = n;
    if (own_fd) {
      if (const int e = fault_at(FaultOp::Write, path, &len)) {
        record_failure(path, "writing", e);
        return e;
      }
    }
    ssize_t k = seekable ? pwrite(fd, p, len, off) : write(fd, p, len);
    if (k < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      if (own_fd) record_failure(path, "writing", e);
      return e;
    }
    if (k == 0) {
      if (own_fd) record_failure(path, "writing", ENOSPC);
      return ENOSPC;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
    off += k;
  }
  return 0;
}

bool stage(Unit& u, std::int64_t off, const char* p, std::size_t n);
bool behind_failed(Unit& u);
void start_behind(Unit& u);
BehindRefusedFn g_behind_refused = nullptr;

// Writes all bytes at an offset (or at the stream position when not seekable), or hands them
// to the writers.
// False where the file may not be written: another run (or a process that is none) holds its
// name, or its file system keeps no locks; the write fails naming the holder, and no byte of it
// reaches the file.
bool mark_in_place(Unit& u, std::size_t n) {
  if (u.in_place && n > 0) {
    InPlace& f = in_place_files()[u.path];
    // The run holds the file from its first write on (an attached file that is only read is
    // held by none).
    if (!f.held) {
      const HoldOutcome h = hold_name(u.path);
      if (h.state != HoldState::Held) {
        f.failed = true;
        FileFailures& ff = failures();
        std::lock_guard<std::mutex> lock(ff.m);
        if (ff.seen.insert(u.path + "\nheld").second)
          ff.lines.push_back("when writing file " + u.path + " : " + h.head + " : " + h.who);
        return false;
      }
      f.held = true;
    }
    // The marker is on the disk before the first byte of this run reaches the file.
    if (!f.marked && !f.inherited && make_marker(update_marker_of(u.path), u.path) == 0) f.marked = true;
  }
  return true;
}

bool write_all(Unit& u, std::int64_t off, const char* p, std::size_t n) {
  if (!mark_in_place(u, n)) return false;
  if (u.behind) return stage(u, off, p, n);
  if (u.behind_after > 0) u.behind_after = std::max<std::int64_t>(u.behind_after - static_cast<std::int64_t>(n), 0);
  const int err = write_fd(u.fd, u.path, u.own_fd, u.seekable, off, p, n);
  if (err != 0 && u.in_place) in_place_files()[u.path].failed = true;
  if (err == 0 && u.push && n > 0) u.pushed.written(u.fd, off, n);
  if (err == 0 && u.behind_after == 0) {
    start_behind(u);
    // No writer to be had: the unit goes on writing here.
    if (u.behind) u.behind->disk_end = std::max(u.behind->disk_end, off + static_cast<std::int64_t>(n));
  }
  return err == 0;
}

// ---- Write-behind ----
//
// The writers serve the units on their list one chunk at a time, a unit by one writer at a
// time, so that a unit's chunks reach its file in the order they were handed on (a later
// chunk over the same bytes lands after the earlier). The unit's thread keeps the bytes it
// has not yet handed on in disjoint extents; a read takes them from an extent that holds all
// it asks for, else hands on the extents it touches and waits until no chunk on the way
// overlaps it (until all are written when it reaches past the file on the disk).

struct Writers {
  std::mutex m;
  std::condition_variable work;   // a unit was put on the list
  std::condition_variable done;   // a chunk was written
  std::deque<Behind*> ready;      // units with chunks and no writer
  std::vector<Behind*> writing;   // units a writer serves
  std::vector<std::thread> threads;
  // The syncer: background syncs of the units asked by the writers, one at a time. A sync
  // made is told on `done`.
  std::condition_variable sync_work;
  std::deque<Behind*> syncs;      // asked, not yet begun
  Behind* syncing = nullptr;      // being made
  std::thread syncer;
  int units = 0;                  // units that write behind: the threads end with the last
  bool stop = false;
};

Writers& writers();

// A child made by fork (a death test) has none of the writer threads: it starts its own, and
// writes again what a writer of the parent was writing. The locks the writers take are held
// over the fork, so that the child finds each one free and its state whole.
void before_fork() {
  writers().m.lock();
  failures().m.lock();
  fault_mutex().lock();
}
void after_fork_parent() {
  fault_mutex().unlock();
  failures().m.unlock();
  writers().m.unlock();
}
void after_fork_child() {
  Writers& w = writers();
  // The parent's writers were waiting on the conditions: the child's are made afresh.
  ::new (&w.work) std::condition_variable;
  ::new (&w.done) std::condition_variable;
  // The parent's threads are not the child's: their handles are dropped unjoined.
  ::new (&w.threads) std::vector<std::thread>;
  for (Behind* b : w.writing) w.ready.push_front(b);
  w.writing.clear();
  // A background sync is a head start only: the child drops those of the parent.
  ::new (&w.sync_work) std::condition_variable;
  ::new (&w.syncer) std::thread;
  if (w.syncing) w.syncing->sync_asked = false;
  w.syncing = nullptr;
  for (Behind* b : w.syncs) b->sync_asked = false;
  w.syncs.clear();
  after_fork_parent();
}

Writers& writers() {
  static Writers* w = [] {
    auto* made = new Writers;   // never destroyed: units are flushed at the exit
    pthread_atfork(before_fork, after_fork_parent, after_fork_child);
    return made;
  }();
  return *w;
}

bool g_behind_set = false, g_behind_on = false;   // set_write_behind
std::int64_t g_behind_after = 0;

// The bytes after which a new unit writes behind, -1 for never.
std::int64_t behind_after() {
  if (g_behind_set) return g_behind_on ? g_behind_after : -1;
  return thread_policy().design_threads > 1 ? kBehindAfter : -1;
}

std::atomic<SyncCall> g_sync_call{nullptr};            // set_background_sync
std::atomic<std::int64_t> g_sync_every{kSyncBytes};

// The background sync of the bytes [off, off + bytes) the writers wrote since the last one: 0
// or the errno of the failed sync. Only that stretch is written out and waited for: a sync of
// the whole file (fdatasync) would also write every record not yet written for the last time,
// which then goes to the disk twice (the DEC-file's records as the design model's making left
// them, 33 of its 44 MB at 8,000 sections x 20 cases). A sync of the file's folder, which
// holds nothing of the file's, then puts the disk's cache on the disk.
int background_sync(int fd, int folder, std::int64_t off, std::int64_t bytes) {
  const SyncCall call = g_sync_call.load(std::memory_order_acquire);
  constexpr unsigned kWriteOut = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  for (;;) {
    if ((call ? call(fd, off, bytes) : ::sync_file_range(fd, off, bytes, kWriteOut)) == 0) break;
    if (errno != EINTR) return errno ? errno : EIO;
  }
  // A failure here is only a lost head start: the file's own sync at its end reports its faults.
  if (!call && folder >= 0) ::fdatasync(folder);
  return 0;
}

// Under the writers' lock, after a writer wrote n pushed bytes of the unit at off.
void count_unsynced(Writers& w, Behind& b, std::int64_t off, std::size_t n) {
  if (b.sync_fd < 0 || b.err != 0) return;
  b.unsynced.add(off, n);
  if (b.sync_asked || b.unsynced.bytes < g_sync_every.load(std::memory_order_relaxed)) return;
  b.sync = b.unsynced;
  b.unsynced = Stretch{};
  b.sync_asked = true;
  w.syncs.push_back(&b);
  w.sync_work.notify_one();
}

// A sync that fails is the unit's failed write: once the failure is told to one description,
// the file's sync by another one (the final sync opens the file anew) may well not hear of it.
void syncer_loop() {
  Writers& w = writers();
  std::unique_lock<std::mutex> lock(w.m);
  for (;;) {
    w.sync_work.wait(lock, [&] { return w.stop || !w.syncs.empty(); });
    if (w.syncs.empty()) return;
    Behind* b = w.syncs.front();
    w.syncs.pop_front();
    w.syncing = b;
    const std::int64_t off = b->sync.lo, bytes = b->sync.hi - b->sync.lo;
    lock.unlock();
    const int err = background_sync(b->sync_fd, b->folder_fd, off, bytes);
    if (err != 0) record_failure(b->path, "syncing", err);
    lock.lock();
    if (err != 0 && b->err == 0) {
      b->err = err;
      b->failed.store(true, std::memory_order_release);
    }
    w.syncing = nullptr;
    b->sync_asked = false;
    w.done.notify_all();
  }
}

void writer_loop() {
  Writers& w = writers();
  std::unique_lock<std::mutex> lock(w.m);
  for (;;) {
    w.work.wait(lock, [&] { return w.stop || !w.ready.empty(); });
    if (w.ready.empty()) return;
    Behind* b = w.ready.front();
    w.ready.pop_front();
    w.writing.push_back(b);
    Chunk& c = b->queue.front();
    // After a failed write nothing more reaches the file, as when the run stops there.
    const bool skip = b->err != 0;
    // While a background sync runs the writers start no writeback: they would wait for the
    // disk behind the sync's writes, and the run's thread behind them.
    const bool quiet = w.syncing == nullptr && w.syncs.empty();
    lock.unlock();
    int err = 0;
    if (!skip) {
      err = write_fd(b->fd, b->path, true, true, c.off, c.bytes(), c.size());
      if (err == 0 && c.push && c.size() > 0)
        b->push.written(b->fd, c.off, c.size(), quiet);
      if (err == 0 && c.write_out) b->push.push_now(b->fd);
    }
    lock.lock();
    if (err != 0 && b->err == 0) {
      b->err = err;
      b->failed.store(true, std::memory_order_release);
    }
    if (!skip && err == 0) b->disk_end = std::max(b->disk_end, c.off + static_cast<std::int64_t>(c.size()));
    if (!skip && err == 0 && c.push) count_unsynced(w, *b, c.off, c.size());
    // Enough buffers come back for every extent and chunk a unit has on its way, so that the
    // unit's thread fills buffers it has filled before instead of fresh memory.
    if (!c.words.empty()) {
      if (b->spare_words.size() < kBehindQueue) b->spare_words.push_back(std::move(c.words));
    } else if (b->spare.size() < kBehindQueue + kBehindExtents) {
      c.data.clear();
      b->spare.push_back(std::move(c.data));
    }
    b->queue.pop_front();
    w.writing.erase(std::find(w.writing.begin(), w.writing.end(), b));
    if (b->queue.empty()) b->listed = false;
    else w.ready.push_back(b);
    w.done.notify_all();
  }
}

// Starts the writer threads still missing, as far as the system lets it (a thread it cannot
// start, for want of memory for its stack or under a limit of processes, is left out); true
// when there is one at least. Under the writers' lock.
bool start_writers(Writers& w, std::string* refusal = nullptr) {
  try {
    while (w.threads.size() < kWriters) {
      if (fault_thread_refused("writer")) throw std::system_error(EAGAIN, std::generic_category());
      w.threads.emplace_back(writer_loop);
    }
  } catch (const std::system_error& e) {
    if (refusal) *refusal = e.code().message();
  }
  return !w.threads.empty();
}

// Hands bytes at `off` to the writers (waiting for room) and returns an empty buffer for the
// next ones, one back from the writers where there is one (none with `fresh_buffer` false: the
// buffers back stay for the next extents).
// Puts a chunk on the unit's queue (waiting for room), under the writers' lock.
void queue_chunk(Unit& u, std::unique_lock<std::mutex>& lock, Chunk&& c) {
  Behind& b = *u.behind;
  Writers& w = writers();
  start_writers(w);
  if (b.sync_fd >= 0 && !w.syncer.joinable()) {
    // Without the syncer the syncs wait for the file's end.
    try {
      w.syncer = std::thread(syncer_loop);
    } catch (const std::system_error&) {
    }
  }
  w.done.wait(lock, [&] { return b.queue.size() < kBehindQueue; });
  b.queue.push_back(std::move(c));
  if (!b.listed) {
    b.listed = true;
    w.ready.push_back(&b);
    w.work.notify_one();
  }
}

std::string hand_on(Unit& u, std::int64_t off, std::string&& data, bool fresh_buffer = true) {
  Behind& b = *u.behind;
  std::unique_lock<std::mutex> lock(writers().m);
  Chunk c;
  c.off = off;
  c.data = std::move(data);
  c.push = u.push;
  queue_chunk(u, lock, std::move(c));
  std::string fresh;
  if (fresh_buffer && !b.spare.empty()) {
    fresh = std::move(b.spare.back());
    b.spare.pop_back();
  }
  return fresh;
}

// Hands the first n bytes of a caller's buffer to the writers as they stand; `words` takes a
// buffer back from the writers, or none.
void hand_on_words(Unit& u, std::int64_t off, std::vector<std::uint32_t>& words, std::size_t n) {
  Behind& b = *u.behind;
  std::unique_lock<std::mutex> lock(writers().m);
  Chunk c;
  c.off = off;
  c.push = u.push;
  c.words = std::move(words);
  c.n = n;
  queue_chunk(u, lock, std::move(c));
  words.clear();
  if (!b.spare_words.empty()) {
    words = std::move(b.spare_words.back());
    b.spare_words.pop_back();
  }
}

void hand_on_extent(Unit& u, std::size_t i) {
  std::vector<Extent>& ex = u.behind->extents;
  Extent e = std::move(ex[i]);
  ex.erase(ex.begin() + static_cast<std::ptrdiff_t>(i));
  if (!e.data.empty()) hand_on(u, e.off, std::move(e.data), false);
}

// Hands on every extent that overlaps [off, end).
void hand_on_overlapping(Unit& u, std::int64_t off, std::int64_t end) {
  std::vector<Extent>& ex = u.behind->extents;
  for (std::size_t i = ex.size(); i-- > 0;)
    if (ex[i].off < end && off < ex[i].end()) hand_on_extent(u, i);
}

// A failed write of the writers, once seen: the unit's writes fail from now on, and a file
// updated in place keeps its marker.
bool behind_failed(Unit& u) {
  if (!u.behind || !u.behind->failed.load(std::memory_order_acquire)) return false;
  u.write_error = true;
  if (u.in_place) in_place_files()[u.path].failed = true;
  return true;
}

// A unit with durable early writeback that writes behind: the file description of its
// background syncs. Its own, not the unit's nor a dup of it, so that the unit's own
// description still hears of a failed writeback the syncs met; opened anew through the unit's
// descriptor, so that a rename of the file changes nothing. Without one (no /proc) the unit
// goes without background syncs. The file's folder is opened with it.
void open_sync_fd(Unit& u) {
  Behind& b = *u.behind;
  if (b.sync_fd >= 0) return;
  const std::string self = "/proc/self/fd/" + std::to_string(u.fd);
  const int fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_dev != u.dev || st.st_ino != u.ino) {
    ::close(fd);
    return;
  }
  const std::size_t slash = u.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : u.path.substr(0, slash);
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Writers& w = writers();
  std::lock_guard<std::mutex> lock(w.m);
  b.sync_fd = fd;
  b.folder_fd = folder_fd;
}

void start_behind(Unit& u) {
  u.behind_after = -1;
  {
    // Without a writer the unit writes in the calls that make its writes, as with one thread.
    Writers& w = writers();
    std::string refusal;
    std::unique_lock<std::mutex> lock(w.m);
    if (!start_writers(w, &refusal)) {
      lock.unlock();
      if (g_behind_refused) g_behind_refused(refusal);
      return;
    }
  }
  u.behind = std::make_unique<Behind>();
  u.behind->fd = u.fd;
  u.behind->path = u.path;
  u.behind->disk_end = u.size;
  {
    Writers& w = writers();
    std::lock_guard<std::mutex> lock(w.m);
    ++w.units;
  }
  if (u.durable) open_sync_fd(u);
}

// Waits for the unit's background sync on its way; one asked and not yet begun is dropped (a
// sync or a close follows). IOS_WRITE_FAILED after a failed write or sync of the writers.
int settle_sync(Unit& u) {
  if (!u.behind) return IOS_OK;
  Behind& b = *u.behind;
  {
    Writers& w = writers();
    std::unique_lock<std::mutex> lock(w.m);
    if (b.sync_asked && w.syncing != &b) {
      w.syncs.erase(std::find(w.syncs.begin(), w.syncs.end(), &b));
      b.sync_asked = false;
    }
    w.done.wait(lock, [&] { return !b.sync_asked; });
  }
  return behind_failed(u) ? IOS_WRITE_FAILED : IOS_OK;
}

// After a drain: the unit writes no longer behind. The threads end with the last such unit
// (they start again with the next chunk), so that a program keeps no idle threads.
void end_behind(Unit& u) {
  if (!u.behind) return;
  settle_sync(u);
  Writers& w = writers();
  std::vector<std::thread> ending;
  {
    std::lock_guard<std::mutex> lock(w.m);
    if (--w.units == 0 && (!w.threads.empty() || w.syncer.joinable())) {
      w.stop = true;
      ending.swap(w.threads);
      if (w.syncer.joinable()) ending.push_back(std::move(w.syncer));
      w.work.notify_all();
      w.sync_work.notify_all();
    }
  }
  if (!ending.empty()) {
    for (std::thread& t : ending) t.join();
    std::lock_guard<std::mutex> lock(w.m);
    w.stop = false;
  }
  if (u.behind->sync_fd >= 0) ::close(u.behind->sync_fd);
  if (u.behind->folder_fd >= 0) ::close(u.behind->folder_fd);
  u.behind.reset();
}

// Hands on everything gathered and waits until the writers have written it all. IOS status.
int drain(Unit& u) {
  if (!u.behind) return IOS_OK;
  Behind& b = *u.behind;
  while (!b.extents.empty()) hand_on_extent(u, b.extents.size() - 1);
  {
    Writers& w = writers();
    std::unique_lock<std::mutex> lock(w.m);
    w.done.wait(lock, [&] { return b.queue.empty(); });
  }
  return behind_failed(u) ? IOS_WRITE_FAILED : IOS_OK;
}

// Bytes [off, off+n) of the file into one extent: n no more than a chunk.
void stage_piece(Unit& u, std::int64_t off, const char* p, std::size_t n) {
  Behind& b = *u.behind;
  std::vector<Extent>& ex = b.extents;
  const std::int64_t end = off + static_cast<std::int64_t>(n);
  std::size_t at = ex.size();
  for (std::size_t i = 0; i < ex.size(); ++i)
    if (ex[i].off <= off && off <= ex[i].end()) {
      at = i;
      break;
    }
  if (at < ex.size() && std::max(ex[at].end(), end) - ex[at].off > static_cast<std::int64_t>(kBehindChunk)) {
    hand_on_extent(u, at);
    at = ex.size();
  }
  // Older bytes of the stretch in other extents go first.
  for (std::size_t i = ex.size(); i-- > 0;) {
    if (i == at || !(ex[i].off < end && off < ex[i].end())) continue;
    hand_on_extent(u, i);
    if (i < at) --at;
  }
  if (at == ex.size()) {
    if (ex.size() == kBehindExtents) {
      std::size_t old = 0;
      for (std::size_t i = 1; i < ex.size(); ++i)
        if (ex[i].used < ex[old].used) old = i;
      hand_on_extent(u, old);
    }
    Extent e;
    e.off = off;
    {
      Writers& w = writers();
      std::lock_guard<std::mutex> lock(w.m);
      if (!b.spare.empty()) {
        e.data = std::move(b.spare.back());
        b.spare.pop_back();
      }
    }
    // Made for a whole chunk at once: growing it would copy what it holds again and again.
    if (e.data.capacity() < kBehindChunk) e.data.reserve(kBehindChunk);
    ex.push_back(std::move(e));
    at = ex.size() - 1;
  }
  Extent& e = ex[at];
  const std::size_t from = static_cast<std::size_t>(off - e.off);
  const std::size_t over = std::min(n, e.data.size() - from);   // bytes written again
  std::memcpy(e.data.data() + from, p, over);
  e.data.append(p + over, n - over);
  e.used = ++b.clock;
  if (e.data.size() >= kBehindChunk) hand_on_extent(u, at);
}

bool stage(Unit& u, std::int64_t off, const char* p, std::size_t n) {
  if (behind_failed(u)) return false;
  while (n > 0) {
    const std::size_t take = std::min(n, kBehindChunk);
    stage_piece(u, off, p, take);
    off += static_cast<std::int64_t>(take);
    p += take;
    n -= take;
  }
  return true;
}

// Before a direct read of [off, off+n): the bytes from an extent that holds them all (true),
// or every write that touches them on the disk (false). IOS_WRITE_FAILED in `st` after a
// failed write.
bool read_staged(Unit& u, std::int64_t off, char* p, std::size_t n, int& st) {
  st = IOS_OK;
  Behind& b = *u.behind;
  const std::int64_t end = off + static_cast<std::int64_t>(n);
  for (const Extent& e : b.extents)
    if (e.off <= off && end <= e.end()) {
      std::memcpy(p, e.data.data() + (off - e.off), n);
      return true;
    }
  hand_on_overlapping(u, off, end);
  bool past = false;
  {
    Writers& w = writers();
    std::unique_lock<std::mutex> lock(w.m);
    w.done.wait(lock, [&] {
      for (const Chunk& c : b.queue)
        if (c.off < end && off < c.off + static_cast<std::int64_t>(c.size())) return false;
      return true;
    });
    past = end > b.disk_end;
  }
  // Beyond the file on the disk: what lies between may still be on its way.
  if (past) st = drain(u);
  if (behind_failed(u)) st = IOS_WRITE_FAILED;
  return false;
}

// Up to n bytes at offset off of a seekable descriptor; fewer only at the end of the file.
// -1 on failure. Touches no unit state.
ssize_t pread_full(int fd, std::int64_t off, char* p, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t k = pread(fd, p + got, n - got, off + static_cast<std::int64_t>(got));
    if (k < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (k == 0) break;
    got += static_cast<std::size_t>(k);
  }
  return static_cast<ssize_t>(got);
}

// Reads up to n bytes; fewer only at the end of the file. -1 on failure.
ssize_t read_full(Unit& u, std::int64_t off, char* p, std::size_t n) {
  if (u.seekable) return pread_full(u.fd, off, p, n);
  if (n == 0) return 0;
  // A terminal or pipe gives what it has; do not wait for more.
  for (;;) {
    const ssize_t k = read(u.fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    return k;
  }
}

// The byte offset and length of `count` records of `recl` bytes from record `first` on;
// false when they would lie beyond the largest offset.
bool records_span(std::int64_t first, std::size_t count, std::int64_t recl, std::int64_t& off, std::int64_t& bytes) {
  const std::int64_t n = static_cast<std::int64_t>(count);
  if (n > INT64_MAX / recl || first - 1 > (INT64_MAX - n * recl) / recl) return false;
  off = (first - 1) * recl;
  bytes = n * recl;
  return true;
}

// The pending output of a sequential unit that writes behind, to the writers as it is.
void pass_output(Unit& u) {
  if (u.mode != Mode::Writing || u.buf.empty()) return;
  const std::size_t n = u.buf.size();
  if (behind_failed(u)) {
    u.buf.clear();
  } else {
    mark_in_place(u, n);
    u.buf = hand_on(u, u.base, std::move(u.buf));
  }
  u.base += static_cast<std::int64_t>(n);
}

int flush_output(Unit& u) {
  if (u.behind) {
    pass_output(u);
    drain(u);
    return u.write_error ? IOS_WRITE_FAILED : IOS_OK;
  }
  if (u.mode != Mode::Writing || u.buf.empty()) return u.write_error ? IOS_WRITE_FAILED : IOS_OK;
  if (u.follow) {
    u.follow_lines = 0;
    u.follow_ms = steady_ms();
    if (!write_all(u, u.base, u.buf.data(), u.buf.size())) {
      // The lines stay for the next try; past a megabyte the oldest are given up.
      u.write_error = true;
      if (u.buf.size() > kFollowHold) {
        follow_set(g_follow.len, 0);
        u.base += static_cast<std::int64_t>(u.buf.size());
        follow_set(g_follow.base, u.base);
        u.buf.clear();
      }
      return IOS_WRITE_FAILED;
    }
    u.write_error = false;
    follow_set(g_follow.len, 0);
    u.base += static_cast<std::int64_t>(u.buf.size());
    follow_set(g_follow.base, u.base);
    u.buf.clear();
    return IOS_OK;
  }
  bool ok = write_all(u, u.base, u.buf.data(), u.buf.size());
  u.base += static_cast<std::int64_t>(u.buf.size());
  u.buf.clear();
  if (!ok) u.write_error = true;
  return u.write_error ? IOS_WRITE_FAILED : IOS_OK;
}

std::int64_t position(const Unit& u) {
  if (u.mode == Mode::Reading) return u.base + static_cast<std::int64_t>(u.rpos);
  if (u.mode == Mode::Writing) return u.base + static_cast<std::int64_t>(u.buf.size());
  return u.base;
}

// Leaves the unit idle at its logical position: output written, read window dropped.
int settle(Unit& u) {
  int st = flush_output(u);
  u.base = position(u);
  u.buf.clear();
  u.rpos = 0;
  u.mode = Mode::Idle;
  return st;
}

int begin_read(Unit& u) {
  if (!u.can_read) return IOS_WRITE_ONLY;
  if (u.mode == Mode::Writing) {
    if (int st = settle(u); st != IOS_OK) return st;
  }
  if (u.mode == Mode::Idle) {
    u.buf.clear();
    u.rpos = 0;
    u.mode = Mode::Reading;
  }
  if (!stdio_unit(u)) return IOS_OK;
  // A prompt on the console must be seen before the answer is awaited.
  if (Unit* out = get(6)) flush_output(*out);
  return IOS_OK;
}

int begin_write(Unit& u) {
  if (!u.can_write) return IOS_READ_ONLY;
  if ((u.write_error && !u.follow) || behind_failed(u)) return IOS_WRITE_FAILED;
  if (u.mode != Mode::Writing) {
    std::int64_t pos = position(u);
    u.buf.clear();
    u.rpos = 0;
    u.base = pos;
    // A sequential write makes its record the last one of the file.
    struct stat st {};
    if (u.seekable && fstat(u.fd, &st) == 0 && st.st_size > pos &&
        (fault_at(FaultOp::Alloc, u.path) != 0 || ftruncate(u.fd, pos) != 0))
      return IOS_WRITE_FAILED;
  }
  u.mode = Mode::Writing;
  u.at_eof = false;
  u.wrote = true;
  return IOS_OK;
}

// Refills the read window, keeping the bytes from rpos on. Returns bytes added, 0 at end,
// -1 on failure.
ssize_t refill(Unit& u) {
  if (u.rpos > 0) {
    u.base += static_cast<std::int64_t>(u.rpos);
    u.buf.erase(0, u.rpos);
    u.rpos = 0;
  }
  std::size_t old = u.buf.size();
  // A small file gets a small window: the window is cleared when it grows, and a unit that
  // reads a short file is opened again and again.
  std::size_t want = kReadChunk;
  if (u.seekable) {
    const std::int64_t left = u.size - (u.base + static_cast<std::int64_t>(old));
    if (left >= 0 && static_cast<std::size_t>(left) < kReadChunk - kSmallRead)
      want = static_cast<std::size_t>(left) + kSmallRead;
  }
  u.buf.resize(old + want);
  ssize_t k = read_full(u, u.base + static_cast<std::int64_t>(old), u.buf.data() + old, want);
  u.buf.resize(old + static_cast<std::size_t>(k < 0 ? 0 : k));
  return k;
}

int check_unit(int unit, Unit*& u) {
  if (unit < 0 || unit > MAX_UNIT) return IOS_BAD_UNIT;
  u = get(unit);
  return u ? IOS_OK : IOS_NOT_OPEN;
}

// check_unit for the sequential transfers of one form.
int check_sequential(int unit, Form form, Unit*& u) {
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  if (u->access != Access::Sequential) return IOS_WRONG_ACCESS;
  if (u->form != form) return IOS_WRONG_FORM;
  return IOS_OK;
}

// check_unit for the direct reads: a unit of direct access that may be read, records counted
// from 1.
int check_direct_read(int unit, std::int64_t first, Unit*& u) {
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  if (u->access != Access::Direct) return IOS_WRONG_ACCESS;
  if (!u->can_read) return IOS_WRITE_ONLY;
  if (first < 1) return IOS_BAD_RECORD;
  if (behind_failed(*u)) return IOS_WRITE_FAILED;
  return IOS_OK;
}

// A direct read of n bytes at off (k of them read, -1 when the system failed), after the
// writes that touch them. IOS_WRITE_FAILED after a failed write of the writers.
int read_direct(Unit& u, std::int64_t off, char* p, std::size_t n, ssize_t& k) {
  if (u.behind) {
    int st = IOS_OK;
    if (read_staged(u, off, p, n, st)) {
      k = static_cast<ssize_t>(n);
      return IOS_OK;
    }
    if (st != IOS_OK) return st;
  }
  k = read_full(u, off, p, n);
  return IOS_OK;
}

// Whether the file reaches byte `end`. Another writer may have grown it: its size is looked at
// again before the answer is no.
bool file_reaches(Unit& u, std::int64_t end) {
  if (end <= u.size) return true;
  drain(u);   // the file on the disk holds every write
  struct stat st {};
  if (fstat(u.fd, &st) == 0) u.size = st.st_size;
  return end <= u.size;
}

// A line of the followed listing: appended where the buffer has room (a handler reads the
// buffer meanwhile), written at a page or a second.
int write_followed(Unit& u, std::string_view text, bool line_end) {
  const std::size_t need = u.buf.size() + text.size() + 1;
  if (need > u.buf.capacity()) {
    follow_set(g_follow.len, 0);
    u.buf.reserve(std::max(need, 2 * u.buf.capacity()));
    follow_set(g_follow.data, u.buf.data());
  }
  u.buf.append(text);
  if (!line_end) return IOS_OK;   // a part of a line waits for its end
  u.buf.push_back('\n');
  follow_set(g_follow.base, u.base);
  follow_set(g_follow.len, u.buf.size());
  if (++u.follow_lines >= kFollowPage || steady_ms() - u.follow_ms >= kFollowMs) {
    const int st = flush_output(u);
    if (st != IOS_OK && !u.write_error) return st;
  }
  return u.write_error ? IOS_WRITE_FAILED : IOS_OK;
}

// Formatted text onto the output window, with a line end when `line_end`.
int write_formatted(int unit, std::string_view text, bool line_end) {
  Unit* u = nullptr;
  if (int st = check_sequential(unit, Form::Formatted, u); st != IOS_OK) return st;
  if (int st = begin_write(*u); st != IOS_OK) return st;
  if (u->follow) return write_followed(*u, text, line_end);
  u->buf.append(text);
  if (line_end) u->buf.push_back('\n');
  if (u->behind) {
    if (u->buf.size() >= kBehindChunk) pass_output(*u);
    return behind_failed(*u) ? IOS_WRITE_FAILED : IOS_OK;
  }
  if (u->buf.size() >= kWriteChunk || stdio_unit(*u)) return flush_output(*u);
  return IOS_OK;
}

// True when a unit other than `unit` holds the file.
bool held_elsewhere(int unit, const Unit& u) {
  const Table& tab = table();
  for (int k : tab.open) {
    const Unit* o = tab.units[static_cast<std::size_t>(k)].get();
    if (k != unit && o && o->own_fd && o->dev == u.dev && o->ino == u.ino) return true;
  }
  return false;
}

int close_unit(int unit, Unit& u, CloseStatus how) {
  int st = flush_output(u);
  if (u.follow) {
    g_follow.fd.store(-1);
    g_follow.len.store(0);
    u.follow = false;
  }
  if (settle_sync(u) != IOS_OK) st = IOS_WRITE_FAILED;
  // Space kept past the end of the file, not written after all, goes back to the disk.
  struct stat now {};
  if (u.reserved > 0 && u.own_fd && ::fstat(u.fd, &now) == 0 && now.st_size < u.reserved)
    (void)::fallocate(u.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, now.st_size, u.reserved - now.st_size);
  InPlace* f = nullptr;
  if (u.in_place) {
    f = &in_place_files()[u.path];
    if (st != IOS_OK) f->failed = true;
    // The last unit of a file updated whole puts its data on the disk before its marker goes.
    if (!f->marked || f->failed || g_keep_markers || held_elsewhere(unit, u)) {
      f = nullptr;
    } else {
      int err = fault_at(FaultOp::Fsync, u.path);
      if (err == 0 && ::fsync(u.fd) != 0) err = errno;
      if (err != 0) {
        record_failure(u.path, "syncing", err);
        st = IOS_WRITE_FAILED;
        f->failed = true;
        f = nullptr;
      }
    }
  }
  if (u.own_fd) {
    int err = fault_at(FaultOp::Close, u.path);
    if (::close(u.fd) != 0 && err == 0) err = errno;
    if (err != 0) {
      // A close that fails loses what the system still held of a written file.
      if (u.wrote) record_failure(u.path, "closing", err);
      if (st == IOS_OK) st = IOS_WRITE_FAILED;
      if (f) f->failed = true;
      f = nullptr;
    }
    if (how == CloseStatus::Delete && !u.scratch && !u.path.empty()) ::unlink(u.path.c_str());
  }
  if (f) {
    ::unlink(update_marker_of(u.path).c_str());
    f->marked = false;
  }
  end_behind(u);
  table().drop(unit);
  return st;
}

void flush_at_exit() { unit_flush_all(); }

// Makes a scratch file: a unique name (O_EXCL, mode 0600) unlinked at once, so it vanishes
// with the descriptor whatever way the process ends.
int open_scratch(std::string& name) {
  std::string tmpl = scratch_dir() + "/ktr_scratch_XXXXXX";
  int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::unlink(tmpl.c_str());
  name = tmpl;
  return fd;
}

int open_unit_as(int unit, const OpenSpec& req);

std::string_view trimmed_name(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The system's refusal of the last unit_open (units are the run thread's).
int g_open_errno = 0;
std::string g_open_path;

}  // namespace

int unit_open(int unit, const OpenSpec& req) {
  errno = 0;
  const int ios = open_unit_as(unit, req);
  g_open_errno = ios == IOS_OPEN_FAILED ? errno : 0;
  g_open_path = g_open_errno == 0                     ? std::string()
                : req.status == OpenStatus::Scratch ? scratch_dir() + "/ktr_scratch_XXXXXX"
                                                    : abs_path(trimmed_name(req.path));
  return ios;
}

int unit_open_errno() { return g_open_errno; }
const std::string& unit_open_failed_path() { return g_open_path; }

namespace {
int open_unit_as(int unit, const OpenSpec& req) {
  if (unit < 0 || unit > MAX_UNIT) return IOS_BAD_UNIT;
  Table& tab = table();
  if (req.access == Access::Direct && req.recl_words <= 0) return IOS_BAD_RECL;
  bool creating = req.status == OpenStatus::New || req.status == OpenStatus::Replace ||
                  req.status == OpenStatus::Scratch;
  if (creating && req.action == Action::Read) return IOS_BAD_SPEC;

  std::string path;
  if (req.status != OpenStatus::Scratch) {
    // Names come blank-padded from fixed-width fields: trailing blanks are not part of them.
    std::string_view name(req.path);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) return IOS_OPEN_FAILED;
    path = abs_path(name);
  }
  if (Unit* cur = get(unit)) {
    // A standard stream gives way to the file; the same file again on its unit is reconnected
    // with the new properties; another file is an error, never a silent close.
    if (cur->own_fd && (req.status == OpenStatus::Scratch || cur->path != path))
      return IOS_ALREADY_OPEN;
    if (int st = close_unit(unit, *cur, CloseStatus::Keep); st != IOS_OK) return st;
  }

  if (req.temp_name && req.status != OpenStatus::New) return IOS_BAD_SPEC;
  const bool dup_of = req.descriptor >= 0;
  if (dup_of && req.status != OpenStatus::Old && req.status != OpenStatus::Append) return IOS_BAD_SPEC;
  struct stat st {};
  // A temporary name is looked at itself: a link there is never followed.
  bool exists = req.status != OpenStatus::Scratch &&
                (req.temp_name ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) == 0;
  if (exists && S_ISDIR(st.st_mode) && !dup_of) {
    errno = EISDIR;
    return IOS_OPEN_FAILED;
  }
  if (exists && !dup_of) {
    // Several units may read one file (an input file listed while it is being read); none
    // may write a file that another unit holds, nor replace it under the other unit.
    for (int k : tab.open) {
      const Unit* o = tab.units[static_cast<std::size_t>(k)].get();
      if (o && o->own_fd && !o->scratch && o->dev == st.st_dev && o->ino == st.st_ino &&
          (o->wrote || req.status == OpenStatus::Replace || req.status == OpenStatus::Append))
        return IOS_FILE_IN_USE;
    }
  }

  int acc = req.action == Action::Read ? O_RDONLY : req.action == Action::Write ? O_WRONLY : O_RDWR;
  int fd = -1;
  bool made = false;
  std::string scratch_name;
  switch (dup_of ? OpenStatus::Unknown : req.status) {
    case OpenStatus::Old:
    case OpenStatus::Append:
      if (!exists) return IOS_NO_FILE;
      fd = ::open(path.c_str(), acc | O_CLOEXEC);
      break;
    case OpenStatus::New:
      if (req.temp_name) {
        // What a link at the name leads to is none of the unit's business: only the name goes.
        fd = make_temp_file(path, acc == O_RDONLY ? O_RDWR : acc);
        if (fd < 0) {
          errno = -fd;
          fd = -1;
        }
      } else {
        if (exists) return IOS_FILE_EXISTS;
        fd = ::open(path.c_str(), acc | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      }
      made = fd >= 0;
      break;
    case OpenStatus::Replace:
      fd = ::open(path.c_str(), acc | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      made = fd >= 0;
      break;
    case OpenStatus::Unknown:
      if (dup_of) {
        fd = ::fcntl(req.descriptor, F_DUPFD_CLOEXEC, 3);
      } else if (exists) {
        fd = ::open(path.c_str(), acc | O_CLOEXEC);
      } else {
        fd = ::open(path.c_str(), acc | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made = fd >= 0;
      }
      break;
    case OpenStatus::Scratch:
      fd = open_scratch(scratch_name);
      break;
  }
  bool can_read = req.action != Action::Write;
  bool can_write = req.action != Action::Read;
  if (fd < 0 && (errno == EACCES || errno == EROFS) && req.action == Action::ReadWrite && exists &&
      !creating) {
    // Input files are often read-only: connect them for reading.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    can_write = false;
  }
  if (fd < 0) return IOS_OPEN_FAILED;

  auto u = std::make_unique<Unit>();
  u->fd = fd;
  u->scratch = req.status == OpenStatus::Scratch;
  u->path = u->scratch ? scratch_name : path;
  u->can_read = can_read;
  u->can_write = can_write;
  u->form = req.form;
  u->access = req.access;
  u->recl = req.access == Access::Direct ? static_cast<std::size_t>(req.recl_words) * 4u : 0;
  struct stat fst {};
  if (fstat(fd, &fst) == 0) {
    u->dev = fst.st_dev;
    u->ino = fst.st_ino;
    u->size = fst.st_size;
    // A descriptor's duplicate writes where the descriptor stands, whatever file it is.
    u->seekable = S_ISREG(fst.st_mode) && (!dup_of || req.descriptor_file);
  }
  if (req.status == OpenStatus::Append) u->base = u->size;
  // A file the open made is this unit's alone (no other unit may connect it while this one
  // has written it; a scratch file has no name): it may write behind.
  if ((made || u->scratch) && u->seekable && can_write) u->behind_after = behind_after();
  u->wrote = made || req.status == OpenStatus::Append;
  u->in_place = !u->scratch && in_place_files().count(path) != 0;
  if (made) tab.created.push_back(path);
  if (u->behind_after == 0) start_behind(*u);
  const bool follow = g_follow.fd.load() < 0 && !g_follow_path.empty() && path == g_follow_path;
  tab.put(unit, std::move(u));
  if (follow) unit_follow(unit);
  return IOS_OK;
}
}  // namespace

std::vector<int> units_open() {
  const Table& tab = table();
  return std::vector<int>(tab.open.begin(), tab.open.end());
}

int unit_swap(int a, int b) {
  if (a < 0 || a > MAX_UNIT || b < 0 || b > MAX_UNIT) return IOS_BAD_UNIT;
  Table& tab = table();
  std::swap(tab.units[static_cast<std::size_t>(a)], tab.units[static_cast<std::size_t>(b)]);
  for (int k : {a, b}) {
    if (tab.units[static_cast<std::size_t>(k)]) tab.open.insert(k);
    else tab.open.erase(k);
  }
  return IOS_OK;
}

int unit_close(int unit, CloseStatus how) {
  Unit* u = nullptr;
  if (int st = check_unit(unit, u); st != IOS_OK) return st == IOS_NOT_OPEN ? IOS_OK : st;
  return close_unit(unit, *u, how);
}

void unit_close_all(int except) {
  Table& tab = table();
  const std::vector<int> units(tab.open.begin(), tab.open.end());
  for (int k : units) {
    if (k == except) continue;
    Unit* u = tab.units[static_cast<std::size_t>(k)].get();
    if (!u) continue;
    if (u->own_fd) close_unit(k, *u, CloseStatus::Keep);
    else flush_output(*u);
  }
}

void unit_follow(int unit) {
  Unit* u = get(unit);
  if (!u || !u->own_fd || !u->seekable || !u->can_write || u->access != Access::Sequential ||
      u->form != Form::Formatted)
    return;
  Table& tab = table();
  for (int k : tab.open)
    if (Unit* o = tab.units[static_cast<std::size_t>(k)].get(); o && o != u && o->follow) {
      flush_output(*o);
      o->follow = false;
    }
  flush_output(*u);
  u->behind_after = -1;
  u->follow = true;
  u->follow_lines = 0;
  u->follow_ms = steady_ms();
  if (u->mode != Mode::Writing) {
    u->base = position(*u);
    u->buf.clear();
    u->rpos = 0;
  }
  u->buf.reserve(kWriteChunk);
  g_follow_path = u->path;
  g_follow.len.store(0);
  g_follow.data.store(u->buf.data());
  g_follow.base.store(u->base);
  g_follow.fd.store(u->fd);
}

int unit_followed() {
  const Table& tab = table();
  for (int k : tab.open)
    if (const Unit* u = tab.units[static_cast<std::size_t>(k)].get(); u && u->follow) return k;
  return -1;
}

void unit_follow_last_words(const char* text, std::size_t n) {
  const int fd = g_follow.fd.load();
  if (fd < 0) return;
  std::int64_t off = g_follow.base.load();
  const std::size_t len = g_follow.len.load();
  const char* data = g_follow.data.load();
  auto put = [fd, &off](const char* p, std::size_t k) {
    while (k > 0) {
      const ssize_t w = ::pwrite(fd, p, k, off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      p += w;
      k -= static_cast<std::size_t>(w);
      off += w;
    }
  };
  if (data && len > 0) put(data, len);
  put(text, n);
}

void unit_flush_all() {
  Table& tab = table();
  for (int k : tab.open)
    if (Unit* u = tab.units[static_cast<std::size_t>(k)].get()) flush_output(*u);
}

void unit_write_behind_now(int unit) {
  Unit* u = get(unit);
  if (u && !u->behind && u->behind_after > 0) start_behind(*u);
}

bool unit_writes_behind(int unit) {
  Unit* u = get(unit);
  return u && u->behind;
}

void on_behind_refused(BehindRefusedFn notice) { g_behind_refused = notice; }

void set_write_behind(bool on, std::int64_t after) {
  g_behind_set = true;
  g_behind_on = on;
  g_behind_after = after < 0 ? kBehindAfter : after;
}

void set_background_sync(SyncCall sync, std::int64_t every) {
  g_sync_call.store(sync, std::memory_order_release);
  g_sync_every.store(every < 0 ? kSyncBytes : every, std::memory_order_relaxed);
}

void unit_push_writeback(int unit, PushMode mode) {
  Unit* u = get(unit);
  if (!u || !u->own_fd || !u->seekable || u->scratch || !u->can_write) return;
  u->push = true;
  if (mode != PushMode::Durable) return;
  u->durable = true;
  if (u->behind) open_sync_fd(*u);
}

void unit_write_out(int unit) {
  Unit* u = get(unit);
  if (!u || !u->push) return;
  if (u->behind) {
    // Everything gathered to the writers, then a chunk of no bytes after which the writer
    // starts the writeback of the stretch its chunks left.
    pass_output(*u);
    Behind& b = *u->behind;
    while (!b.extents.empty()) hand_on_extent(*u, b.extents.size() - 1);
    std::unique_lock<std::mutex> lock(writers().m);
    Chunk c;
    c.write_out = true;
    queue_chunk(*u, lock, std::move(c));
  } else if (flush_output(*u) != IOS_OK) {
    return;
  }
  // What the unit's thread wrote itself (before the unit wrote behind).
  u->pushed.push_now(u->fd);
}

int unit_dup_descriptor(int unit) {
  const Unit* u = get(unit);
  if (!u || u->fd < 0 || u->scratch) return -1;
  return ::fcntl(u->fd, F_DUPFD_CLOEXEC, 3);
}

int unit_flush(int unit) {
  Unit* u = nullptr;
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  const int st = flush_output(*u);
  const int synced = settle_sync(*u);
  return st != IOS_OK ? st : synced;
}

int unit_rewind(int unit) {
  Unit* u = nullptr;
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  if (u->access == Access::Direct) return IOS_OK;
  if (!u->seekable) return IOS_CANNOT_POSITION;
  int st = settle(*u);
  u->base = 0;
  u->at_eof = false;
  return st;
}

int unit_backspace(int unit) {
  Unit* u = nullptr;
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  if (u->access == Access::Direct) return IOS_WRONG_ACCESS;
  if (!u->seekable) return IOS_CANNOT_POSITION;
  bool was_writing = u->mode == Mode::Writing;
  if (int st = settle(*u); st != IOS_OK) return st;
  // After a write the file ends with that record.
  if (was_writing &&
      (fault_at(FaultOp::Alloc, u->path) != 0 || ftruncate(u->fd, u->base) != 0))
    return IOS_WRITE_FAILED;
  if (u->at_eof) {  // back in front of the end of the file: the next read meets it again
    u->at_eof = false;
    return IOS_OK;
  }
  std::int64_t p = u->base;
  if (p == 0) return IOS_OK;
  if (u->form == Form::Unformatted) {
    unsigned char t[4];
    if (p < 8 || read_full(*u, p - 4, reinterpret_cast<char*>(t), 4) != 4) return IOS_BAD_FRAME;
    std::int64_t len = static_cast<std::int64_t>(t[0] | t[1] << 8 | t[2] << 16 | std::uint32_t(t[3]) << 24);
    if (len + 8 > p) return IOS_BAD_FRAME;
    u->base = p - 8 - len;
    return IOS_OK;
  }
  // Formatted: the record before p ends with its line end at p-1 (or is the last line
  // without one); its start follows the line end before that.
  char c = 0;
  std::int64_t q = p - 1;
  if (read_full(*u, q, &c, 1) != 1) return IOS_READ_FAILED;
  if (c != '\n') q = p;
  char chunk[4096];
  while (q > 0) {
    std::int64_t from = std::max<std::int64_t>(0, q - static_cast<std::int64_t>(sizeof chunk));
    std::size_t n = static_cast<std::size_t>(q - from);
    if (read_full(*u, from, chunk, n) != static_cast<ssize_t>(n)) return IOS_READ_FAILED;
    for (std::size_t i = n; i-- > 0;) {
      if (chunk[i] == '\n') {
        u->base = from + static_cast<std::int64_t>(i) + 1;
        return IOS_OK;
      }
    }
    q = from;
  }
  u->base = 0;
  return IOS_OK;
}

bool unit_is_open(int unit) { return get(unit) != nullptr; }

std::string unit_path(int unit) {
  Unit* u = get(unit);
  return u ? u->path : std::string();
}

int unit_recl_words(int unit) {
  Unit* u = get(unit);
  return u && u->access == Access::Direct ? static_cast<int>(u->recl / 4) : 0;
}

int unit_of_file(std::string_view path) {
  std::string p = abs_path(path);
  struct stat st {};
  bool exists = ::stat(p.c_str(), &st) == 0;
  Table& tab = table();
  for (int k : tab.open) {
    const Unit* u = tab.units[static_cast<std::size_t>(k)].get();
    if (!u || !u->own_fd || u->scratch) continue;
    if (u->path == p || (exists && u->dev == st.st_dev && u->ino == st.st_ino)) return k;
  }
  return -1;
}

std::vector<std::string> files_created() { return table().created; }

void note_file_created(std::string_view path) { table().created.push_back(abs_path(path)); }

namespace {
std::set<std::string>& work_file_set() {
  static std::set<std::string> files;
  return files;
}
}  // namespace

std::vector<std::string> file_failures() {
  FileFailures& f = failures();
  std::lock_guard<std::mutex> lock(f.m);
  return f.lines;
}
void clear_file_failures() {
  FileFailures& f = failures();
  std::lock_guard<std::mutex> lock(f.m);
  f.lines.clear();
  f.seen.clear();
  f.refused.clear();
}

void note_refusal(std::string_view path, const char* op, int err) {
  if (path.empty()) return;
  const std::string line = failure_line(abs_path(path), op, err);
  FileFailures& f = failures();
  std::lock_guard<std::mutex> lock(f.m);
  // A library that tries again and again is named once per file and operation.
  if (f.refused.size() < 64 && std::find(f.refused.begin(), f.refused.end(), line) == f.refused.end())
    f.refused.push_back(line);
}

std::vector<std::string> refusals() {
  FileFailures& f = failures();
  std::lock_guard<std::mutex> lock(f.m);
  return f.refused;
}

void note_new_output(std::string_view path) { new_outputs().insert(abs_path(path)); }
void forget_new_output(std::string_view path) { new_outputs().erase(abs_path(path)); }
void remove_new_outputs() {
  for (const std::string& p : new_outputs()) {
    ::unlink(p.c_str());
    // A new file updated in place after it was made: its marker goes with it.
    if (auto it = in_place_files().find(p); it != in_place_files().end() && it->second.marked)
      ::unlink(update_marker_of(p).c_str());
  }
  new_outputs().clear();
}

std::string update_marker_of(std::string_view path) { return std::string(path) + ".updating"; }

bool watch_in_place(std::string_view path) {
  const std::string p = abs_path(path);
  auto [it, added] = in_place_files().try_emplace(p);
  if (added) {
    struct stat st {};
    it->second.inherited = ::stat(update_marker_of(p).c_str(), &st) == 0;
  }
  Table& tab = table();
  for (int k : tab.open)
    if (Unit* u = tab.units[static_cast<std::size_t>(k)].get(); u && u->own_fd && !u->scratch && u->path == p)
      u->in_place = true;
  return it->second.inherited;
}

void keep_update_markers() { g_keep_markers = true; }

void forget_in_place() {
  in_place_files().clear();
  g_keep_markers = false;
  Table& tab = table();
  for (int k : tab.open)
    if (Unit* u = tab.units[static_cast<std::size_t>(k)].get()) u->in_place = false;
}

void note_work_file(std::string_view path) { work_file_set().insert(abs_path(path)); }
bool is_work_file(std::string_view path) { return work_file_set().count(abs_path(path)) != 0; }
void forget_work_file(std::string_view path) { work_file_set().erase(abs_path(path)); }
void clear_work_files() { work_file_set().clear(); }

namespace {
bool blank_bytes(const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != ' ' && b[i] != '\t' && b[i] != '\r') return false;
  return true;
}
}  // namespace

int unit_read_line(int unit, std::string& line, std::size_t declared_len) {
  bool cut = false;
  return unit_read_line(unit, line, declared_len, cut);
}

int unit_read_line(int unit, std::string& line, std::size_t declared_len, bool& cut) {
  cut = false;
  Unit* u = nullptr;
  if (int st = check_sequential(unit, Form::Formatted, u); st != IOS_OK) return st;
  if (int st = begin_read(*u); st != IOS_OK) return st;
  if (u->at_eof) return IOS_EOF;

  // Only the first `keep` bytes of a record are stored; the rest of the line is skipped
  // (one byte past the declared length, so a CR just after it is still seen as the end).
  const std::size_t keep = declared_len > 0 ? declared_len + 1 : kMaxLine;
  line.clear();
  std::size_t total = 0;  // bytes of the record met so far
  for (;;) {
    const char* b = u->buf.data() + u->rpos;
    const std::size_t avail = u->buf.size() - u->rpos;
    const void* nl = avail ? std::memchr(b, '\n', avail) : nullptr;
    const std::size_t n = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - b) : avail;
    if (total + n > kMaxLine) {
      u->rpos += n;
      return IOS_REC_TOO_LONG;
    }
    const std::size_t taken = line.size() < keep ? std::min(n, keep - line.size()) : 0;
    line.append(b, taken);
    if (!cut && taken < n) cut = !blank_bytes(b + taken, n - taken);
    total += n;
    if (nl) {
      u->rpos += n + 1;
      break;
    }
    u->rpos += avail;
    ssize_t k = refill(*u);
    if (k < 0) return IOS_READ_FAILED;
    if (k == 0) {
      if (total == 0) {
        u->at_eof = true;
        return IOS_EOF;
      }
      break;  // a last line without a line end is still a record
    }
  }
  if (line.size() == total && !line.empty() && line.back() == '\r') line.pop_back();
  if (declared_len > 0) {
    // The one byte kept past the declared length is skipped text too.
    if (!cut && line.size() > declared_len)
      cut = !blank_bytes(line.data() + declared_len, line.size() - declared_len);
    line.resize(declared_len, ' ');
  }
  return IOS_OK;
}

int unit_write_text(int unit, std::string_view text) { return write_formatted(unit, text, false); }

int unit_write_line(int unit, std::string_view line) { return write_formatted(unit, line, true); }

int unit_read_rec(int unit, std::int64_t rec, void* buf, std::size_t bytes) {
  Unit* u = nullptr;
  if (int st = check_direct_read(unit, rec, u); st != IOS_OK) return st;
  if (bytes > u->recl) return IOS_REC_TOO_LONG;
  const std::int64_t recl = static_cast<std::int64_t>(u->recl);
  if (rec > (INT64_MAX - recl) / recl) return IOS_PAST_END;
  std::int64_t off = (rec - 1) * recl;
  std::int64_t end = off + static_cast<std::int64_t>(bytes);
  if (end > u->size && (!file_reaches(*u, end) || off >= u->size)) return IOS_PAST_END;
  ssize_t k = 0;
  if (int st = read_direct(*u, off, static_cast<char*>(buf), bytes, k); st != IOS_OK) return st;
  if (k < 0) return IOS_READ_FAILED;
  if (static_cast<std::size_t>(k) != bytes) return IOS_PAST_END;
  return IOS_OK;
}

namespace {

// A write of `bytes` at `offset` into record `rec` of direct-access unit `unit`: the unit and
// the record's place in the file, or why the write is refused.
int direct_write_at(int unit, std::int64_t rec, std::size_t offset, std::size_t bytes, Unit*& u,
                    std::int64_t& off) {
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  if (u->access != Access::Direct) return IOS_WRONG_ACCESS;
  if (!u->can_write) return IOS_READ_ONLY;
  if (rec < 1) return IOS_BAD_RECORD;
  if (offset > u->recl || bytes > u->recl - offset) return IOS_REC_TOO_LONG;
  const std::int64_t recl = static_cast<std::int64_t>(u->recl);
  if (rec > (INT64_MAX - recl) / recl) return IOS_BAD_RECORD;
  off = (rec - 1) * recl;
  return IOS_OK;
}

}  // namespace

int unit_write_rec(int unit, std::int64_t rec, const void* buf, std::size_t bytes) {
  Unit* u = nullptr;
  std::int64_t off = 0;
  if (int st = direct_write_at(unit, rec, 0, bytes, u, off); st != IOS_OK) return st;
  const std::int64_t recl = static_cast<std::int64_t>(u->recl);
  const char* p = static_cast<const char*>(buf);
  if (bytes < u->recl) {
    // A short record is filled with zeros to its full length (only the tail is cleared: the
    // buffer is reused from one record to the next).
    u->recbuf.resize(u->recl);
    if (bytes) std::memcpy(u->recbuf.data(), buf, bytes);
    std::memset(u->recbuf.data() + bytes, 0, u->recl - bytes);
    p = u->recbuf.data();
  }
  u->wrote = true;
  if (!write_all(*u, off, p, u->recl)) return IOS_WRITE_FAILED;
  u->size = std::max(u->size, off + recl);
  return IOS_OK;
}

int unit_write_rec_parts(int unit, std::int64_t rec, const void* head, std::size_t head_bytes, const void* tail,
                         std::size_t tail_bytes) {
  Unit* u = nullptr;
  std::int64_t off = 0;
  // The head at the record's start, the tail behind it.
  if (int st = direct_write_at(unit, rec, head_bytes, tail_bytes, u, off); st != IOS_OK) return st;
  const std::int64_t recl = static_cast<std::int64_t>(u->recl);
  const std::size_t bytes = head_bytes + tail_bytes;
  if (!u->behind) {
    // Joined, then written as unit_write_rec writes a record: one write of the whole record.
    u->recbuf.resize(u->recl);
    if (head_bytes) std::memcpy(u->recbuf.data(), head, head_bytes);
    if (tail_bytes) std::memcpy(u->recbuf.data() + head_bytes, tail, tail_bytes);
    std::memset(u->recbuf.data() + bytes, 0, u->recl - bytes);
    u->wrote = true;
    if (!write_all(*u, off, u->recbuf.data(), u->recl)) return IOS_WRITE_FAILED;
  } else {
    u->wrote = true;
    mark_in_place(*u, u->recl);
    if (head_bytes && !stage(*u, off, static_cast<const char*>(head), head_bytes)) return IOS_WRITE_FAILED;
    if (tail_bytes && !stage(*u, off + static_cast<std::int64_t>(head_bytes), static_cast<const char*>(tail), tail_bytes))
      return IOS_WRITE_FAILED;
    if (bytes < u->recl) {
      if (u->zeros.size() < u->recl - bytes) u->zeros.resize(u->recl - bytes, '\0');
      if (!stage(*u, off + static_cast<std::int64_t>(bytes), u->zeros.data(), u->recl - bytes)) return IOS_WRITE_FAILED;
    }
  }
  u->size = std::max(u->size, off + recl);
  return IOS_OK;
}

namespace {
// The checks of a write of `count` whole records from record `first` on, and their span in the
// file (bytes 0: nothing to write).
int check_records_write(int unit, std::int64_t first, std::size_t count, Unit*& u, std::int64_t& off,
                        std::int64_t& bytes) {
  off = bytes = 0;
  if (int st = check_unit(unit, u); st != IOS_OK) return st;
  if (u->access != Access::Direct) return IOS_WRONG_ACCESS;
  if (!u->can_write) return IOS_READ_ONLY;
  if (first < 1) return IOS_BAD_RECORD;
  if (count == 0) return IOS_OK;
  if (!records_span(first, count, static_cast<std::int64_t>(u->recl), off, bytes)) return IOS_BAD_RECORD;
  return IOS_OK;
}
}  // namespace

int unit_write_recs(int unit, std::int64_t first, const void* buf, std::size_t count) {
  Unit* u = nullptr;
  std::int64_t off = 0, bytes = 0;
  if (int st = check_records_write(unit, first, count, u, off, bytes); st != IOS_OK || bytes == 0) return st;
  u->wrote = true;
  if (!write_all(*u, off, static_cast<const char*>(buf), static_cast<std::size_t>(bytes))) return IOS_WRITE_FAILED;
  u->size = std::max(u->size, off + bytes);
  return IOS_OK;
}

void unit_reserve(int unit, std::int64_t bytes) {
  Unit* u = nullptr;
  if (check_unit(unit, u) != IOS_OK || !u->own_fd || !u->seekable || !u->can_write) return;
  if (bytes <= std::max(u->size, u->reserved)) return;
  const std::int64_t from = std::max(u->size, u->reserved);
  if (::fallocate(u->fd, FALLOC_FL_KEEP_SIZE, from, bytes - from) == 0) u->reserved = bytes;
}

int unit_write_recs_handing(int unit, std::int64_t first, std::size_t count, std::vector<std::uint32_t>& words) {
  Unit* u = nullptr;
  std::int64_t off = 0, bytes = 0;
  if (int st = check_records_write(unit, first, count, u, off, bytes); st != IOS_OK || bytes == 0) return st;
  if (static_cast<std::uint64_t>(bytes) > words.size() * std::uint64_t{4}) return IOS_BAD_RECORD;
  u->wrote = true;
  if (!u->behind) {
    if (!write_all(*u, off, reinterpret_cast<const char*>(words.data()), static_cast<std::size_t>(bytes)))
      return IOS_WRITE_FAILED;
  } else {
    mark_in_place(*u, static_cast<std::size_t>(bytes));
    if (behind_failed(*u)) return IOS_WRITE_FAILED;
    // Older bytes of the stretch go first.
    hand_on_overlapping(*u, off, off + bytes);
    hand_on_words(*u, off, words, static_cast<std::size_t>(bytes));
  }
  u->size = std::max(u->size, off + bytes);
  return IOS_OK;
}

int unit_read_recs(int unit, std::int64_t first, void* buf, std::size_t count) {
  Unit* u = nullptr;
  if (int st = check_direct_read(unit, first, u); st != IOS_OK) return st;
  if (count == 0) return IOS_OK;
  std::int64_t off = 0, bytes = 0;
  if (!records_span(first, count, static_cast<std::int64_t>(u->recl), off, bytes)) return IOS_PAST_END;
  if (!file_reaches(*u, off + bytes)) return IOS_PAST_END;
  ssize_t k = 0;
  if (int st = read_direct(*u, off, static_cast<char*>(buf), static_cast<std::size_t>(bytes), k); st != IOS_OK)
    return st;
  if (k < 0) return IOS_READ_FAILED;
  if (k != bytes) return IOS_PAST_END;
  return IOS_OK;
}

int unit_read_recs_upto(int unit, std::int64_t first, void* buf, std::size_t max, std::size_t& got) {
  got = 0;
  Unit* u = nullptr;
  if (int st = check_direct_read(unit, first, u); st != IOS_OK) return st;
  if (max == 0) return IOS_OK;
  const std::int64_t recl = static_cast<std::int64_t>(u->recl);
  std::int64_t off = 0, bytes = 0;
  if (!records_span(first, max, recl, off, bytes)) return IOS_PAST_END;
  if (!file_reaches(*u, off + bytes)) {
    if (u->size - off < recl) return IOS_PAST_END;
    bytes = (u->size - off) / recl * recl;
  }
  ssize_t k = 0;
  if (int st = read_direct(*u, off, static_cast<char*>(buf), static_cast<std::size_t>(bytes), k); st != IOS_OK)
    return st;
  if (k < 0) return IOS_READ_FAILED;
  if (k < recl) return IOS_PAST_END;   // cut short by another writer meanwhile
  got = static_cast<std::size_t>(k / recl);
  return IOS_OK;
}

int unit_rec_reader(int unit, RecReader& r) {
  r = RecReader{};
  Unit* u = nullptr;
  if (int st = check_direct_read(unit, 1, u); st != IOS_OK) return st;
  if (!u->seekable || u->recl == 0) return IOS_CANNOT_POSITION;
  if (u->behind) {
    // The reader's threads read the file itself: from here on the unit writes it at once.
    if (const int st = drain(*u); st != IOS_OK) return st;
    if (const int st = settle_sync(*u); st != IOS_OK) return st;
    end_behind(*u);
  }
  r.fd = u->fd;
  r.recl = u->recl;
  return IOS_OK;
}

int rec_reader_read(const RecReader& r, std::int64_t first, void* buf, std::size_t count) {
  if (r.fd < 0 || r.recl == 0 || first < 1) return IOS_BAD_RECORD;
  std::int64_t off = 0, bytes = 0;
  if (!records_span(first, count, static_cast<std::int64_t>(r.recl), off, bytes)) return IOS_PAST_END;
  const ssize_t k = pread_full(r.fd, off, static_cast<char*>(buf), static_cast<std::size_t>(bytes));
  if (k < 0) return IOS_READ_FAILED;
  return k == bytes ? IOS_OK : IOS_PAST_END;
}

int unit_read_rec_part(int unit, std::int64_t rec, std::size_t offset, void* buf, std::size_t bytes) {
  Unit* u = nullptr;
  if (int st = check_direct_read(unit, rec, u); st != IOS_OK) return st;
  if (offset > u->recl || bytes > u->recl - offset) return IOS_REC_TOO_LONG;
  const std::int64_t recl = static_cast<std::int64_t>(u->recl);
  if (rec > (INT64_MAX - recl) / recl) return IOS_PAST_END;
  const std::int64_t off = (rec - 1) * recl + static_cast<std::int64_t>(offset);
  const std::int64_t end = off + static_cast<std::int64_t>(bytes);
  if (!file_reaches(*u, end)) return IOS_PAST_END;
  ssize_t k = 0;
  if (int st = read_direct(*u, off, static_cast<char*>(buf), bytes, k); st != IOS_OK) return st;
  if (k < 0) return IOS_READ_FAILED;
  if (static_cast<std::size_t>(k) != bytes) return IOS_PAST_END;
  return IOS_OK;
}

int unit_write_rec_part(int unit, std::int64_t rec, std::size_t offset, const void* buf, std::size_t bytes) {
  Unit* u = nullptr;
  std::int64_t start = 0;
  if (int st = direct_write_at(unit, rec, offset, bytes, u, start); st != IOS_OK) return st;
  const std::int64_t off = start + static_cast<std::int64_t>(offset);
  u->wrote = true;
  if (!write_all(*u, off, static_cast<const char*>(buf), bytes)) return IOS_WRITE_FAILED;
  u->size = std::max(u->size, off + static_cast<std::int64_t>(bytes));
  return IOS_OK;
}

std::int64_t unit_rec_count(int unit) {
  Unit* u = get(unit);
  if (!u || u->access != Access::Direct) return -1;
  drain(*u);
  struct stat st {};
  if (fstat(u->fd, &st) == 0) u->size = st.st_size;
  return u->size / static_cast<std::int64_t>(u->recl);
}

std::int64_t unit_file_size(int unit) {
  Unit* u = get(unit);
  if (!u || !u->own_fd) return -1;
  flush_output(*u);
  struct stat st {};
  if (fstat(u->fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  u->size = st.st_size;
  return st.st_size;
}

int unit_write_urec(int unit, const void* buf, std::size_t bytes) {
  Unit* u = nullptr;
  if (int st = check_sequential(unit, Form::Unformatted, u); st != IOS_OK) return st;
  if (bytes > 0x7fffffffu) return IOS_REC_TOO_LONG;
  if (int st = begin_write(*u); st != IOS_OK) return st;
  const auto n = static_cast<std::uint32_t>(bytes);
  char frame[4] = {char(n & 0xff), char(n >> 8 & 0xff), char(n >> 16 & 0xff), char(n >> 24 & 0xff)};
  u->buf.append(frame, 4);
  u->buf.append(static_cast<const char*>(buf), bytes);
  u->buf.append(frame, 4);
  if (u->behind) {
    if (u->buf.size() >= kBehindChunk) pass_output(*u);
    return behind_failed(*u) ? IOS_WRITE_FAILED : IOS_OK;
  }
  if (u->buf.size() >= kWriteChunk) return flush_output(*u);
  return IOS_OK;
}

int unit_read_urec(int unit, std::string& bytes) {
  Unit* u = nullptr;
  if (int st = check_sequential(unit, Form::Unformatted, u); st != IOS_OK) return st;
  if (int st = begin_read(*u); st != IOS_OK) return st;
  if (u->at_eof) return IOS_EOF;
  // Ensures n bytes in the window from rpos; false at the end of the file.
  auto need = [&](std::size_t n) -> int {
    while (u->buf.size() - u->rpos < n) {
      ssize_t k = refill(*u);
      if (k < 0) return IOS_READ_FAILED;
      if (k == 0) return IOS_EOF;
    }
    return IOS_OK;
  };
  auto word = [&](std::size_t at) {
    const auto* c = reinterpret_cast<const unsigned char*>(u->buf.data() + at);
    return std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16 |
           std::uint32_t(c[3]) << 24;
  };
  std::int64_t start = position(*u);
  int st = need(4);
  if (st == IOS_EOF) {
    if (u->buf.size() == u->rpos) {
      u->at_eof = true;
      return IOS_EOF;
    }
    return IOS_BAD_FRAME;  // a few stray bytes at the end
  }
  if (st != IOS_OK) return st;
  std::uint32_t len = word(u->rpos);
  if (len > 0x7fffffffu) return IOS_BAD_FRAME;
  // The length comes from the file: check it against the file before it sizes anything.
  if (u->seekable && start + 8 + std::int64_t(len) > u->size) {
    struct stat fs {};
    if (fstat(u->fd, &fs) == 0) u->size = fs.st_size;  // the size known may be stale
    if (start + 8 + std::int64_t(len) > u->size) return IOS_BAD_FRAME;
  }
  u->rpos += 4;
  bytes.clear();
  std::size_t left = len;
  while (left > 0) {
    if (u->buf.size() == u->rpos) {
      ssize_t k = refill(*u);
      if (k < 0) return IOS_READ_FAILED;
      if (k == 0) return IOS_BAD_FRAME;
    }
    std::size_t take = std::min(left, u->buf.size() - u->rpos);
    bytes.append(u->buf.data() + u->rpos, take);
    u->rpos += take;
    left -= take;
  }
  st = need(4);
  if (st != IOS_OK) return st == IOS_EOF ? IOS_BAD_FRAME : st;
  if (word(u->rpos) != len) return IOS_BAD_FRAME;
  u->rpos += 4;
  return IOS_OK;
}

std::string iostat_text(int status) {
  switch (status) {
    case IOS_OK: return "no error";
    case IOS_EOF: return "end of file";
    case IOS_NOT_OPEN: return "unit not connected";
    case IOS_ALREADY_OPEN: return "unit already connected to another file";
    case IOS_NO_FILE: return "file does not exist";
    case IOS_FILE_EXISTS: return "file exists already";
    case IOS_OPEN_FAILED: return "the operating system refused the open";
    case IOS_BAD_RECL: return "direct access without a positive record length";
    case IOS_BAD_RECORD: return "record number out of range";
    case IOS_PAST_END: return "record beyond the end of the file";
    case IOS_WRITE_FAILED: return "write could not complete (disk full?)";
    case IOS_READ_FAILED: return "read failed";
    case IOS_WRONG_ACCESS: return "operation does not match the access of the unit";
    case IOS_WRONG_FORM: return "operation does not match the form of the unit";
    case IOS_BAD_FRAME: return "damaged unformatted record frame";
    case IOS_READ_ONLY: return "unit opened for reading only";
    case IOS_BAD_UNIT: return "unit number out of range";
    case IOS_WRITE_ONLY: return "unit opened for writing only";
    case IOS_BAD_SPEC: return "contradictory open request";
    case IOS_FILE_IN_USE: return "file connected to another unit";
    case IOS_CANNOT_POSITION: return "unit cannot be positioned";
    case IOS_REC_TOO_LONG: return "record longer than the record length";
    default: return status < 0 ? "end of file" : "unknown error";
  }
}

std::int64_t unit_lines_before(int unit) {
  Unit* u = nullptr;
  if (check_unit(unit, u) != IOS_OK || u->access != Access::Sequential || u->form != Form::Formatted ||
      !u->seekable)
    return -1;
  drain(*u);
  const std::int64_t end = position(*u);
  std::int64_t lines = 0;
  char chunk[65536];
  for (std::int64_t off = 0; off < end;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(end - off, sizeof chunk));
    const ssize_t k = pread_full(u->fd, off, chunk, n);
    if (k <= 0) return -1;
    for (ssize_t i = 0; i < k; ++i) lines += chunk[i] == '\n';
    off += k;
  }
  return lines;
}

}  // namespace plat

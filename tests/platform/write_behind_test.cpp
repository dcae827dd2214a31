// Units that write behind: what a unit reads, sizes and leaves in its file is what the same
// calls give with every write made at once, failed writes are reported and recorded, and the
// end of the process waits for what is on its way; the background syncs of a unit with early
// writeback report their failures as the unit's and never outlive its file.
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "platform/run_exit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "support/temp_dir.h"

namespace {

using namespace plat;
using testsupport::read_file;
using testsupport::TempDir;

constexpr int kUnit = 43;
// Not a divisor of the writers' chunk: records and chunks cross each other's ends.
constexpr int kReclWords = 1538;
constexpr std::size_t kRecl = 4 * kReclWords;

OpenSpec spec(const std::string& path, OpenStatus st, Access acc, Form form) {
  OpenSpec s;
  s.path = path;
  s.status = st;
  s.access = acc;
  s.form = form;
  if (acc == Access::Direct) s.recl_words = kReclWords;
  return s;
}

class WriteBehind : public ::testing::Test {
 protected:
  void SetUp() override {
    set_write_behind(true, 0);
    clear_file_failures();
  }
  void TearDown() override {
    fault_setting("");
    unit_close(kUnit);
    unit_close(kUnit + 1);
    unit_close(kUnit + 2);
    set_background_sync(nullptr);
    set_write_behind(thread_policy().design_threads > 1);
    clear_file_failures();
  }
  TempDir dir;
};

// Bytes of record r, version v: every write of a record differs from the one before.
std::string record(std::int64_t r, int v, std::size_t n = kRecl) {
  std::string b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((r * 131 + v * 17 + static_cast<int>(i)) & 0xff);
  return b;
}

// The file as the calls made so far leave it, records never written reading as zeros.
struct Mirror {
  std::string bytes;
  void put(std::int64_t off, const std::string& b) {
    const std::size_t at = static_cast<std::size_t>(off);
    if (bytes.size() < at + b.size()) bytes.resize(at + b.size(), '\0');
    bytes.replace(at, b.size(), b);
  }
  std::int64_t records() const { return static_cast<std::int64_t>(bytes.size() / kRecl); }
};

// The traffic of the program's project files, each kind of step checked against the mirror
// after it: records written in order over several chunks, then read again and written in
// place as one stream or two interleaved, slices of records, several records at a time,
// a record far past the end (a hole in between), the record count and the size.
TEST_F(WriteBehind, DirectReadsSeeEveryEarlierWrite) {
  const std::string f = dir.file("d.dat");
  // The first 101 records go to the file at once (the 101st crosses the mark), the rest behind.
  set_write_behind(true, 100 * kRecl + 1000);
  ASSERT_EQ(unit_open(kUnit, spec(f, OpenStatus::New, Access::Direct, Form::Unformatted)), IOS_OK);
  Mirror m;
  std::string got(8 * kRecl, '\0');
  auto check_rec = [&](std::int64_t r) {
    ASSERT_EQ(unit_read_rec(kUnit, r, got.data(), kRecl), IOS_OK) << "record " << r;
    ASSERT_EQ(std::memcmp(got.data(), m.bytes.data() + (r - 1) * kRecl, kRecl), 0) << "record " << r;
  };
  auto write_rec = [&](std::int64_t r, int v) {
    const std::string b = record(r, v);
    ASSERT_EQ(unit_write_rec(kUnit, r, b.data(), b.size()), IOS_OK) << "record " << r;
    m.put((r - 1) * static_cast<std::int64_t>(kRecl), b);
  };
  // 700 records (4.3 MB) in order, the first read back at once and again at the end.
  for (std::int64_t r = 1; r <= 700; ++r) {
    EXPECT_EQ(unit_writes_behind(kUnit), r > 101) << "record " << r;
    write_rec(r, 0);
    if (r == 1 || r % 97 == 0) check_rec(r);
  }
  EXPECT_EQ(unit_rec_count(kUnit), 700);
  check_rec(1);
  check_rec(700);
  // Read, then written in place: one stream, then two interleaved (records and their copies).
  for (std::int64_t r = 5; r <= 400; ++r) {
    check_rec(r);
    write_rec(r, 1);
  }
  for (std::int64_t r = 10; r <= 200; ++r) {
    check_rec(r);
    write_rec(r, 2);
    check_rec(r + 300);
    write_rec(r + 300, 2);
  }
  // Slices: the second half of a record just written, a slice written over a record whose
  // whole is still gathered, a slice across the end of a gathered stretch.
  for (std::int64_t r : {150, 160, 399}) {
    const std::size_t off = 1000, n = 3000;
    ASSERT_EQ(unit_read_rec_part(kUnit, r, off, got.data(), n), IOS_OK);
    EXPECT_EQ(std::memcmp(got.data(), m.bytes.data() + (r - 1) * kRecl + off, n), 0) << "record " << r;
    const std::string part = record(r, 3, n);
    ASSERT_EQ(unit_write_rec_part(kUnit, r, off, part.data(), n), IOS_OK);
    m.put((r - 1) * static_cast<std::int64_t>(kRecl) + static_cast<std::int64_t>(off), part);
    check_rec(r);
  }
  // A write that starts in one gathered stretch and runs over another one.
  write_rec(646, 7);
  write_rec(647, 7);
  write_rec(641, 7);
  std::string over;
  for (std::int64_t r = 641; r < 649; ++r) over += record(r, 8);
  ASSERT_EQ(unit_write_recs(kUnit, 641, over.data(), 8), IOS_OK);
  m.put(640 * static_cast<std::int64_t>(kRecl), over);
  for (std::int64_t r = 640; r <= 650; ++r) check_rec(r);
  // Several records at a time, written and read.
  std::string block;
  for (std::int64_t r = 600; r < 606; ++r) block += record(r, 4);
  ASSERT_EQ(unit_write_recs(kUnit, 600, block.data(), 6), IOS_OK);
  m.put(599 * static_cast<std::int64_t>(kRecl), block);
  ASSERT_EQ(unit_read_recs(kUnit, 598, got.data(), 8), IOS_OK);
  EXPECT_EQ(std::memcmp(got.data(), m.bytes.data() + 597 * kRecl, 8 * kRecl), 0);
  // Buffers handed on whole: over a stretch still gathered (records 602 and 603 just written),
  // read back at once, and the buffer back from the writers filled and handed on again.
  write_rec(602, 9);
  write_rec(603, 9);
  std::vector<std::uint32_t> handed;
  for (int v = 10; v < 16; ++v) {
    std::string b;
    for (std::int64_t r = 601; r < 605; ++r) b += record(r, v);
    handed.resize(b.size() / 4);
    std::memcpy(handed.data(), b.data(), b.size());
    ASSERT_EQ(unit_write_recs_handing(kUnit, 601, 4, handed), IOS_OK);
    m.put(600 * static_cast<std::int64_t>(kRecl), b);
    check_rec(602);
  }
  for (std::int64_t r = 600; r <= 606; ++r) check_rec(r);
  std::size_t n = 0;
  ASSERT_EQ(unit_read_recs_upto(kUnit, 697, got.data(), 8, n), IOS_OK);
  EXPECT_EQ(n, 4u);
  // Record 900 past the end: the records between read as zeros, the count follows.
  write_rec(900, 5);
  check_rec(850);
  EXPECT_EQ(unit_read_rec(kUnit, 901, got.data(), kRecl), IOS_PAST_END);
  EXPECT_EQ(unit_rec_count(kUnit), 900);
  EXPECT_EQ(unit_file_size(kUnit), static_cast<std::int64_t>(900 * kRecl));
  write_rec(3, 6);   // gathered again after the size
  ASSERT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(read_file(f) == m.bytes) << "the file holds every write, the last of each byte";
  EXPECT_TRUE(file_failures().empty());
}

// A record written from two parts is the record of the parts joined and zero-filled, written
// at once and behind: in order over several chunks, again over records still gathered, and
// with a whole record over it; read back before and after the close.
TEST_F(WriteBehind, ARecordFromTwoPartsIsThePartsJoined) {
  for (const bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "behind" : "at once");
    set_write_behind(behind, 0);
    const std::string f = dir.file(behind ? "parts_b.dat" : "parts_a.dat");
    ASSERT_EQ(unit_open(kUnit, spec(f, OpenStatus::New, Access::Direct, Form::Unformatted)), IOS_OK);
    EXPECT_EQ(unit_writes_behind(kUnit), behind);
    Mirror m;
    std::string got(kRecl, '\0');
    // Half a record and 12 bytes of head, the rest or 3000 bytes of tail (record 1 no tail:
    // zeros after the head).
    auto write_parts = [&](std::int64_t r, int v, std::size_t tail) {
      const std::size_t head = 4 * kReclWords / 2 + 12;
      const std::string h = record(r, v, head), t = record(r + 7, v, tail);
      ASSERT_EQ(unit_write_rec_parts(kUnit, r, h.data(), h.size(), t.data(), t.size()), IOS_OK) << "record " << r;
      std::string whole = h + t;
      whole.resize(kRecl, '\0');
      m.put((r - 1) * static_cast<std::int64_t>(kRecl), whole);
    };
    auto check_rec = [&](std::int64_t r) {
      ASSERT_EQ(unit_read_rec(kUnit, r, got.data(), kRecl), IOS_OK) << "record " << r;
      ASSERT_EQ(std::memcmp(got.data(), m.bytes.data() + (r - 1) * kRecl, kRecl), 0) << "record " << r;
    };
    for (std::int64_t r = 1; r <= 400; ++r) {
      write_parts(r, 0, r == 1 ? 0 : kRecl - (4 * kReclWords / 2 + 12));
      if (r % 37 == 0) check_rec(r);
    }
    for (std::int64_t r = 380; r <= 400; ++r) write_parts(r, 1, 3000);
    const std::string b = record(390, 2);
    ASSERT_EQ(unit_write_rec(kUnit, 390, b.data(), b.size()), IOS_OK);
    m.put(389 * static_cast<std::int64_t>(kRecl), b);
    write_parts(391, 3, 3000);
    for (std::int64_t r : {1, 2, 380, 389, 390, 391, 400}) check_rec(r);
    // A record longer than the record length is refused, as unit_write_rec refuses it.
    EXPECT_EQ(unit_write_rec_parts(kUnit, 5, b.data(), kRecl, b.data(), 1), IOS_REC_TOO_LONG);
    EXPECT_EQ(unit_rec_count(kUnit), 400);
    ASSERT_EQ(unit_close(kUnit), IOS_OK);
    EXPECT_TRUE(read_file(f) == m.bytes) << "the file holds every write, the last of each byte";
  }
  EXPECT_TRUE(file_failures().empty());
}

// Sequential units: lines and framed records over several chunks, read after a rewind,
// written again after a backspace (the file ends with the record written).
TEST_F(WriteBehind, SequentialUnitsReadBackWhatTheyWrote) {
  const std::string f = dir.file("s.txt");
  ASSERT_EQ(unit_open(kUnit, spec(f, OpenStatus::New, Access::Sequential, Form::Formatted)), IOS_OK);
  ASSERT_TRUE(unit_writes_behind(kUnit));
  std::string want;
  for (int i = 0; i < 40000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), 'x');
    ASSERT_EQ(unit_write_line(kUnit, line), IOS_OK);
    want += line + '\n';
  }
  EXPECT_EQ(unit_file_size(kUnit), static_cast<std::int64_t>(want.size()));
  ASSERT_EQ(unit_rewind(kUnit), IOS_OK);
  std::string line, back;
  while (unit_read_line(kUnit, line) == IOS_OK) back += line + '\n';
  EXPECT_TRUE(back == want);
  ASSERT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(read_file(f) == want);

  const std::string g = dir.file("u.dat");
  ASSERT_EQ(unit_open(kUnit, spec(g, OpenStatus::Replace, Access::Sequential, Form::Unformatted)), IOS_OK);
  ASSERT_TRUE(unit_writes_behind(kUnit));
  for (int i = 0; i < 300; ++i) {
    const std::string b = record(i, 0, 10000);
    ASSERT_EQ(unit_write_urec(kUnit, b.data(), b.size()), IOS_OK);
  }
  ASSERT_EQ(unit_backspace(kUnit), IOS_OK);
  ASSERT_EQ(unit_backspace(kUnit), IOS_OK);
  const std::string last = record(7, 7, 5);
  ASSERT_EQ(unit_write_urec(kUnit, last.data(), last.size()), IOS_OK);
  ASSERT_EQ(unit_rewind(kUnit), IOS_OK);
  std::string rec;
  int count = 0;
  while (unit_read_urec(kUnit, rec) == IOS_OK) {
    EXPECT_TRUE(rec == (count < 298 ? record(count, 0, 10000) : last)) << "record " << count;
    ++count;
  }
  EXPECT_EQ(count, 299);
  EXPECT_EQ(unit_close(kUnit), IOS_OK);
}

// A write the writers fail: recorded once as the unit's own thread would, IOS_WRITE_FAILED from
// the unit's next call at the latest and from every call after it, at the close too; nothing
// after the failed chunk reaches the file, and nothing waits for ever.
TEST_F(WriteBehind, FailedWritesAreReportedAndRecorded) {
  if (!faults_compiled_in()) GTEST_SKIP() << "a build without the fault points";
  struct Case {
    const char* setting;
    bool direct;
    const char* reason;
    bool handing = false;   // records written from buffers handed on
    bool parts = false;     // records written from two parts
  } cases[] = {
      {"op=write,at=2,mode=eio", true, "Input/output error"},
      {"op=write,at=1,mode=enospc", true, "No space left on device"},
      {"op=write,at=3,mode=short", true, "No space left on device"},
      {"op=write,at=2,mode=eio", false, "Input/output error"},
      {"op=write,at=2,mode=eio", true, "Input/output error", true},
      {"op=write,at=2,mode=eio", true, "Input/output error", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + (c.direct ? " direct" : " sequential") + (c.handing ? " handing" : "") +
                 (c.parts ? " parts" : ""));
    clear_file_failures();
    const std::string f = dir.file(std::string("fail_") + c.setting + (c.direct ? "d" : "s") + (c.handing ? "h" : "") +
                                   (c.parts ? "p" : ""));
    fault_setting(c.setting);
    ASSERT_EQ(unit_open(kUnit, c.direct ? spec(f, OpenStatus::New, Access::Direct, Form::Unformatted)
                                        : spec(f, OpenStatus::New, Access::Sequential, Form::Formatted)),
              IOS_OK);
    ASSERT_TRUE(unit_writes_behind(kUnit));
    // 8 MB, several chunks past the failing one: the calls go on until one reports it.
    int reported = 0;
    const std::string b = record(1, 0);
    for (int r = 1; r <= 1400 && reported == 0; ++r) {
      std::vector<std::uint32_t> words(kReclWords);
      const int st = c.handing  ? unit_write_recs_handing(kUnit, r, 1, words)
                     : c.parts  ? unit_write_rec_parts(kUnit, r, b.data(), 1000, b.data() + 1000, b.size() - 1000)
                     : c.direct ? unit_write_rec(kUnit, r, b.data(), b.size())
                                : unit_write_line(kUnit, std::string(kRecl - 1, 'y'));
      if (st != IOS_OK) {
        EXPECT_EQ(st, IOS_WRITE_FAILED);
        reported = r;
      }
    }
    EXPECT_GT(reported, 0) << "a failed write is reported before the writes end";
    // Every later call reports it too, a read and the close.
    if (c.direct) {
      EXPECT_EQ(unit_write_rec(kUnit, 1, b.data(), b.size()), IOS_WRITE_FAILED);
      std::string got(kRecl, '\0');
      EXPECT_EQ(unit_read_rec(kUnit, 1, got.data(), kRecl), IOS_WRITE_FAILED);
    } else {
      EXPECT_EQ(unit_write_line(kUnit, "more"), IOS_WRITE_FAILED);
      EXPECT_EQ(unit_flush(kUnit), IOS_WRITE_FAILED);
    }
    EXPECT_EQ(unit_close(kUnit), IOS_WRITE_FAILED);
    const std::vector<std::string> lost = file_failures();
    ASSERT_EQ(lost.size(), 1u) << "one line per file and operation";
    EXPECT_EQ(lost[0], "when writing file " + f + " : " + c.reason);
    // At most the chunks written before the failure, and the half of a short one.
    EXPECT_LT(read_file(f).size(), 4u << 20);
    fault_setting("");
  }
}

// The end of the process, from the run's thread or another one, waits for the writers: the
// file is whole, or its failed write is reported and the run fails.
TEST_F(WriteBehind, TheEndOfTheProcessWaitsForTheWriters) {
  const std::string f = dir.file("end.dat");
  std::string want;
  for (int r = 1; r <= 500; ++r) want += record(r, 0);
  auto write_all = [&](bool failing) {
    set_write_behind(true, 0);
    if (unit_open(kUnit, spec(f, OpenStatus::Replace, Access::Direct, Form::Unformatted)) != IOS_OK ||
        !unit_writes_behind(kUnit))
      std::_Exit(3);
    for (int r = 1; r <= 500; ++r) {
      const std::string b = record(r, 0);
      if (unit_write_rec(kUnit, r, b.data(), b.size()) != IOS_OK && !failing) std::_Exit(4);
    }
  };
  EXPECT_EXIT(
      {
        write_all(false);
        end_run(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(read_file(f) == want) << "end_run";
  EXPECT_EXIT(
      {
        write_all(false);
        std::thread([] { std::exit(0); }).join();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(read_file(f) == want) << "exit from another thread";
  if (faults_compiled_in()) {
    EXPECT_EXIT(
        {
          fault_setting("op=write,at=3,mode=eio");
          write_all(true);
          end_run(0);
        },
        ::testing::ExitedWithCode(1), "when writing file .*end.dat : Input/output error");
  }
}

// The background syncs as a test sees them, in place of the usual one: the file and the stretch
// of every call; the first call's descriptor looked at, that call held until released where
// the test asks, and failed with an errno where one is set.
struct SyncSeam {
  std::mutex m;
  std::condition_variable cv;
  int calls = 0;
  bool hold = false;
  bool released = false;
  int fail = 0;
  int accmode = -1;          // of the first call's descriptor
  ino_t file = 0;            // its file, when it was called
  ino_t file_after = 0;      // and when it was released (0: no longer open)
  std::vector<ino_t> files;  // every call's (0: not open)
  std::vector<std::pair<std::int64_t, std::int64_t>> stretches;   // every call's offset and bytes

  void wait_first_call() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return calls > 0; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(m);
    released = true;
    cv.notify_all();
  }
};
SyncSeam* g_seam = nullptr;

ino_t file_of(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t file_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

int seam_sync(int fd, std::int64_t off, std::int64_t bytes) {
  SyncSeam& s = *g_seam;
  std::unique_lock<std::mutex> lock(s.m);
  s.files.push_back(file_of(fd));
  s.stretches.emplace_back(off, bytes);
  if (s.calls++ > 0) return 0;
  s.accmode = fcntl(fd, F_GETFL) & O_ACCMODE;
  s.file = s.files.back();
  s.cv.notify_all();
  if (s.hold) {
    s.cv.wait(lock, [&] { return s.released; });
    s.file_after = file_of(fd);
  }
  if (s.fail == 0) return 0;
  errno = s.fail;
  return -1;
}

// A background sync after every megabyte the writers wrote.
constexpr std::int64_t kSyncEvery = 1 << 20;
constexpr int kRecords = 600;   // 3.7 MB

// The unit on a new file with early writeback, records 1 .. kRecords written (version v).
void write_pushed(int unit, const std::string& f, bool direct = true, int v = 0) {
  ASSERT_EQ(unit_open(unit, direct ? spec(f, OpenStatus::New, Access::Direct, Form::Unformatted)
                                   : spec(f, OpenStatus::New, Access::Sequential, Form::Formatted)),
            IOS_OK);
  unit_push_writeback(unit, PushMode::Durable);
  for (int r = 1; r <= kRecords; ++r) {
    const std::string b = record(r, v);
    const int st = direct ? unit_write_rec(unit, r, b.data(), b.size())
                          : unit_write_line(unit, std::string(kRecl - 1, 'z'));
    ASSERT_EQ(st, IOS_OK) << "record " << r;
  }
}

std::string pushed_bytes(int v = 0) {
  std::string want;
  for (int r = 1; r <= kRecords; ++r) want += record(r, v);
  return want;
}

// Whether thread tid of this process sleeps.
bool sleeping(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.rfind(") ");
  return at != std::string::npos && at + 2 < text.size() && text[at + 2] == 'S';
}

// A call of the unit layer made on a thread of its own while the sync that the seam holds
// runs, the sync released once the thread waits (or the call is done): the call's status, and
// whether it was done before the release.
struct DuringSync {
  int status = -1;
  bool done_before = false;
};
template <class Call>
DuringSync call_during_sync(SyncSeam& seam, Call call) {
  std::atomic<pid_t> tid{0};
  std::atomic<bool> done{false};
  DuringSync out;
  std::thread t([&] {
    tid = ::gettid();
    out.status = call();
    done = true;
  });
  while (tid == 0 || (!done && !sleeping(tid))) std::this_thread::yield();
  out.done_before = done;
  seam.release();
  t.join();
  return out;
}

// A background sync that fails: the unit's next call that waits for it reports the failed
// write, every call after it too, the file failures say that the sync failed; and the sync
// went through a description of the file of its own (the unit's is open for reading and
// writing), so that the unit's own still hears of the failure.
TEST_F(WriteBehind, AFailedBackgroundSyncIsAFailedWriteOfTheUnit) {
  const std::string direct_flush = "flush", direct_close = "close", reader = "rec_reader", lines = "lines";
  struct Case {
    std::string first;     // the call that meets the failure
    bool direct;
    int err;
    const char* reason;
  } cases[] = {
      {direct_flush, true, EIO, "Input/output error"},
      {direct_close, true, ENOSPC, "No space left on device"},
      {reader, true, EIO, "Input/output error"},
      {lines, false, EIO, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    clear_file_failures();
    SyncSeam seam;
    seam.fail = c.err;
    seam.hold = true;
    g_seam = &seam;
    set_background_sync(seam_sync, kSyncEvery);
    const std::string f = dir.file("sync_fail_" + c.first);
    write_pushed(kUnit, f, c.direct);
    ASSERT_TRUE(unit_writes_behind(kUnit));
    seam.wait_first_call();
    ASSERT_GT(unit_file_size(kUnit), 0);   // every write made: only the sync is on its way
    RecReader r;
    const DuringSync first = call_during_sync(seam, [&] {
      if (c.first == direct_close) return unit_close(kUnit);
      return c.first == reader ? unit_rec_reader(kUnit, r) : unit_flush(kUnit);
    });
    EXPECT_FALSE(first.done_before) << "the call waits for the sync on its way";
    EXPECT_EQ(first.status, IOS_WRITE_FAILED);
    if (c.first != direct_close) {
      const std::string b = record(1, 1);
      EXPECT_EQ(c.direct ? unit_write_rec(kUnit, 1, b.data(), b.size()) : unit_write_line(kUnit, "more"),
                IOS_WRITE_FAILED);
      EXPECT_EQ(unit_close(kUnit), IOS_WRITE_FAILED);
    }
    const std::vector<std::string> lost = file_failures();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], "when syncing file " + f + " : " + c.reason);
    EXPECT_EQ(seam.accmode, O_RDONLY) << "a description of its own";
    EXPECT_EQ(seam.file, file_of(f));
    set_background_sync(nullptr);
  }
}

// A background sync takes the stretch the writers wrote since the one before, and nothing
// else: records written before the early writeback began and not yet written again (as the
// design model's making leaves the DEC-file's records for the design to write once more) are
// left to the file's own sync, so that they go to the disk once.
TEST_F(WriteBehind, ABackgroundSyncTakesWhatTheWritersWroteSinceTheLast) {
  SyncSeam seam;
  g_seam = &seam;
  set_background_sync(seam_sync, kSyncEvery);
  const std::string f = dir.file("stretches");
  ASSERT_EQ(unit_open(kUnit, spec(f, OpenStatus::New, Access::Direct, Form::Unformatted)), IOS_OK);
  Mirror m;
  auto write_rec = [&](std::int64_t r, int v) {
    const std::string b = record(r, v);
    ASSERT_EQ(unit_write_rec(kUnit, r, b.data(), b.size()), IOS_OK) << "record " << r;
    m.put((r - 1) * static_cast<std::int64_t>(kRecl), b);
  };
  for (std::int64_t r = 1; r <= 2 * kRecords; ++r) write_rec(r, 0);
  ASSERT_EQ(unit_flush(kUnit), IOS_OK);
  EXPECT_EQ(seam.calls, 0) << "no background sync before the early writeback";
  unit_push_writeback(kUnit, PushMode::Durable);
  constexpr std::int64_t kAgain = kRecords;   // the first half again: syncs after 1, 2 and 3 MB
  for (std::int64_t r = 1; r <= kAgain; ++r) write_rec(r, 1);
  {
    // The writers ask for the first sync once they wrote a megabyte again, and the syncer runs
    // it on its own time. A flush drops a sync not yet begun (it is a head start only), so
    // the first one is waited for before the flush.
    std::unique_lock<std::mutex> lock(seam.m);
    ASSERT_TRUE(seam.cv.wait_for(lock, std::chrono::seconds(20), [&] { return seam.calls > 0; }))
        << "no background sync in 20 s";
  }
  ASSERT_EQ(unit_flush(kUnit), IOS_OK);
  {
    std::lock_guard<std::mutex> lock(seam.m);
    std::int64_t at = 0;
    for (const auto& [off, bytes] : seam.stretches) {
      EXPECT_EQ(off, at) << "each sync begins where the one before ended";
      EXPECT_GE(bytes, kSyncEvery);
      at = off + bytes;
    }
    EXPECT_LE(at, kAgain * static_cast<std::int64_t>(kRecl)) << "a sync reached a record not written again";
  }
  ASSERT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(read_file(f) == m.bytes);
  EXPECT_TRUE(file_failures().empty());
}

// The file renamed (as at its commit) while a sync of it runs; a unit closed while its sync
// waits behind that one (it does not wait for it); the unit closed while its sync runs, with
// another unit still writing behind: the close waits for the sync (whose descriptor is still
// open on the file when it ends). No sync is made for a unit after its close, and the files
// are whole.
TEST_F(WriteBehind, AUnitClosedOrRenamedWhileItsFileIsSynced) {
  SyncSeam seam;
  seam.hold = true;
  g_seam = &seam;
  set_background_sync(seam_sync, kSyncEvery);
  const std::string f = dir.file("a.new"), g = dir.file("a"), queued = dir.file("b"), open = dir.file("c");
  write_pushed(kUnit, f);
  seam.wait_first_call();
  ASSERT_EQ(std::rename(f.c_str(), g.c_str()), 0);
  write_pushed(kUnit + 1, queued, true, 1);
  EXPECT_EQ(unit_close(kUnit + 1), IOS_OK);
  constexpr int kOpen = kUnit + 2;
  write_pushed(kOpen, open, true, 2);
  // Every write made: only the sync is on its way.
  ASSERT_GT(unit_file_size(kUnit), 0);
  ASSERT_GT(unit_file_size(kOpen), 0);
  const DuringSync close = call_during_sync(seam, [] { return unit_close(kUnit); });
  EXPECT_FALSE(close.done_before) << "the close waits for the sync on its way";
  EXPECT_EQ(close.status, IOS_OK);
  EXPECT_EQ(seam.file_after, file_of(g)) << "the sync's descriptor outlives the sync";
  EXPECT_EQ(unit_close(kOpen), IOS_OK);
  for (const ino_t made : seam.files)
    EXPECT_TRUE(made == file_of(g) || made == file_of(open)) << "a sync only of a unit still open";
  EXPECT_TRUE(read_file(g) == pushed_bytes());
  EXPECT_TRUE(read_file(queued) == pushed_bytes(1));
  EXPECT_TRUE(read_file(open) == pushed_bytes(2));
  EXPECT_TRUE(file_failures().empty());
}

// A unit written out (unit_write_out) hands everything it gathered to the writers and returns:
// the file holds every record before the unit's next call. With one design thread the lines a
// sequential unit holds go to the file in the call.
TEST_F(WriteBehind, AUnitWrittenOutReachesItsFileWithoutAFlush) {
  const std::string f = dir.file("out.dat"), g = dir.file("out.txt");
  write_pushed(kUnit, f);
  ASSERT_TRUE(unit_writes_behind(kUnit));
  unit_write_out(kUnit);
  const std::string want = pushed_bytes();
  // The writers write on their own time: the file is looked at until it is whole.
  std::string got;
  for (int i = 0; i < 20000 && (got = read_file(f)) != want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(got == want) << "the file holds " << got.size() << " of " << want.size() << " bytes";
  EXPECT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(read_file(f) == want);

  set_write_behind(false);
  ASSERT_EQ(unit_open(kUnit, spec(g, OpenStatus::New, Access::Sequential, Form::Formatted)), IOS_OK);
  unit_push_writeback(kUnit);
  ASSERT_EQ(unit_write_line(kUnit, "first"), IOS_OK);
  ASSERT_EQ(unit_write_line(kUnit, "second"), IOS_OK);
  unit_write_out(kUnit);
  EXPECT_EQ(read_file(g), "first\nsecond\n");
  EXPECT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(file_failures().empty());
}

// A unit told to write behind at once does so from the record after the call on, where it
// would write behind after its first megabytes; a unit that would never write behind (one
// design thread, a file the open did not make) stays as it is. The file is the same either way.
TEST_F(WriteBehind, AUnitToldToWriteBehindDoesSoAtOnce) {
  set_write_behind(true, -1);   // after the usual 4 MB
  const std::string f = dir.file("now.dat"), old = dir.file("old.dat"), one = dir.file("one.dat");
  ASSERT_EQ(unit_open(kUnit, spec(f, OpenStatus::New, Access::Direct, Form::Unformatted)), IOS_OK);
  Mirror m;
  auto write_rec = [&](std::int64_t r) {
    const std::string b = record(r, 0);
    ASSERT_EQ(unit_write_rec(kUnit, r, b.data(), b.size()), IOS_OK) << "record " << r;
    m.put((r - 1) * static_cast<std::int64_t>(kRecl), b);
  };
  write_rec(1);
  EXPECT_FALSE(unit_writes_behind(kUnit));
  unit_write_behind_now(kUnit);
  EXPECT_TRUE(unit_writes_behind(kUnit));
  for (std::int64_t r = 2; r <= 400; ++r) write_rec(r);
  std::string got(kRecl, '\0');
  for (std::int64_t r : {1, 2, 399, 400}) {
    ASSERT_EQ(unit_read_rec(kUnit, r, got.data(), kRecl), IOS_OK) << "record " << r;
    EXPECT_EQ(std::memcmp(got.data(), m.bytes.data() + (r - 1) * kRecl, kRecl), 0) << "record " << r;
  }
  ASSERT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(read_file(f) == m.bytes);

  // A file that was there before its open.
  std::ofstream(old, std::ios::binary) << record(1, 0);
  ASSERT_EQ(unit_open(kUnit, spec(old, OpenStatus::Old, Access::Direct, Form::Unformatted)), IOS_OK);
  unit_write_behind_now(kUnit);
  EXPECT_FALSE(unit_writes_behind(kUnit));
  ASSERT_EQ(unit_close(kUnit), IOS_OK);
  // One design thread.
  set_write_behind(false);
  ASSERT_EQ(unit_open(kUnit, spec(one, OpenStatus::New, Access::Direct, Form::Unformatted)), IOS_OK);
  unit_write_behind_now(kUnit);
  EXPECT_FALSE(unit_writes_behind(kUnit));
  ASSERT_EQ(unit_close(kUnit), IOS_OK);
}

// Threads of this process.
int thread_count() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A unit that does not write behind (one design thread) is written as it always was: early
// writeback, no thread, no background sync.
TEST_F(WriteBehind, NoBackgroundSyncWithoutWriteBehind) {
  SyncSeam seam;
  g_seam = &seam;
  set_background_sync(seam_sync, kSyncEvery);
  set_write_behind(false);
  const int threads = thread_count();
  const std::string f = dir.file("one_thread");
  write_pushed(kUnit, f);
  EXPECT_FALSE(unit_writes_behind(kUnit));
  EXPECT_EQ(thread_count(), threads);
  EXPECT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_EQ(seam.calls, 0);
  EXPECT_TRUE(read_file(f) == pushed_bytes());
}

// A child forked while a sync of the parent's runs (a death test) has none of the parent's
// threads: it writes on and closes the unit without waiting for that sync, and the parent's
// close still finds its own.
TEST_F(WriteBehind, AChildForkedDuringABackgroundSyncGoesOn) {
  SyncSeam seam;
  seam.hold = true;
  g_seam = &seam;
  set_background_sync(seam_sync, kSyncEvery);
  const std::string f = dir.file("forked");
  write_pushed(kUnit, f);
  seam.wait_first_call();
  EXPECT_EXIT(
      {
        for (int r = 1; r <= kRecords; ++r) {
          const std::string b = record(r, 0);
          if (unit_write_rec(kUnit, r, b.data(), b.size()) != IOS_OK) std::_Exit(3);
        }
        std::_Exit(unit_close(kUnit) == IOS_OK && read_file(f) == pushed_bytes() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
  seam.release();
  EXPECT_EQ(unit_close(kUnit), IOS_OK);
  EXPECT_TRUE(read_file(f) == pushed_bytes());
  EXPECT_TRUE(file_failures().empty());
}

}  // namespace

// CIO, the physical layer over POSIX descriptors (8-byte words, byte-swap marks), and the
// sector routines IOUT00/IINP00 with the transfer counter, backup and print routines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "felib/environment/progenv.h"
#include "felib/torven/dhs.h"
#include "platform/faults.h"
#include "platform/units.h"
#include "platform/os.h"

namespace drevel {

namespace {
std::vector<int> g_swap;   // per descriptor number: 1 = reads are byte-swapped
std::vector<int> g_open;   // descriptors opened here and not yet closed
std::vector<std::string> g_name;   // per descriptor number: the file's name, for the fault points
// Per descriptor number: the errno of the first write that failed on it since its open. The
// close of such a file fails too, so a lost write can never end in a clean close.
std::vector<int> g_lost;

// Early writeback of a file that will be synced (not a scratch file, not read-only): pages
// written for the first time since the open, past the file's length then, are nearly always
// written for the last time too (records and tables are filled once, in the order the file
// grows or a table is completed), so the system is asked to start writing them to the disk
// every kPushBytes of them, and the sync of the file's flush finds most of them there.
// Rewrites are left to that sync: a page pushed and then written again would go to the disk
// twice.
constexpr std::int64_t kPushBytes = std::int64_t{4} << 20;
constexpr std::int64_t kPushPage = 8192;   // the grain of "written before"
struct Fresh {
  bool push = false;
  std::int64_t old_pages = 0;           // pages the file had at the open
  std::vector<std::uint64_t> written;   // a bit for each later page written since
  std::int64_t bytes = 0, lo = 0, hi = 0;   // the fresh pages not pushed yet and their stretch
};
std::vector<Fresh> g_fresh;   // per descriptor number

void note_written(i64 handle, std::int64_t off, std::int64_t n) {
  Fresh& f = g_fresh[static_cast<std::size_t>(handle)];
  if (!f.push || n <= 0) return;
  const std::int64_t p1 = std::max(off / kPushPage, f.old_pages);
  const std::int64_t p2 = (off + n + kPushPage - 1) / kPushPage;
  for (std::int64_t p = p1; p < p2; ++p) {
    const auto i = static_cast<std::size_t>(p - f.old_pages);
    if (i / 64 >= f.written.size()) f.written.resize(i / 64 + 1 + f.written.size() / 2, 0);
    std::uint64_t& w = f.written[i / 64];
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if (w & bit) continue;
    w |= bit;
    if (f.bytes == 0) f.lo = f.hi = p * kPushPage;
    f.lo = std::min(f.lo, p * kPushPage);
    f.hi = std::max(f.hi, (p + 1) * kPushPage);
    f.bytes += kPushPage;
  }
  if (f.bytes >= kPushBytes) {
    // Starts the writeback and returns; a failure is only a lost head start (the sync at the
    // flush reports real faults).
    ::sync_file_range(static_cast<int>(handle), f.lo, f.hi - f.lo, SYNC_FILE_RANGE_WRITE);
    f.bytes = 0;
  }
}

const std::string& name_of(i64 handle);

void note_lost_write(i64 handle, int err) {
  if (handle < 0) return;
  // The caller's report can then name the file and the system's reason.
  plat::note_refusal(name_of(handle), "writing", err ? err : EIO);
  const auto k = static_cast<std::size_t>(handle);
  if (k >= g_lost.size()) g_lost.resize(k + 64, 0);
  if (g_lost[k] == 0) g_lost[k] = err ? err : EIO;
}


constexpr i64 MAX_CIO_WORDS = 268431360;   // 2,147,450,880 bytes per system call

const std::string& name_of(i64 handle);

void swap_groups(unsigned char* p, std::size_t bytes) {
  std::size_t groups = (bytes + 3) / 4;
  for (std::size_t g = 0; g < groups; ++g) {
    unsigned char* q = p + 4 * g;
    std::swap(q[0], q[3]);
    std::swap(q[1], q[2]);
  }
}
}  // namespace

i64 CIOOPN(int mode, int& err, const std::string& name_in) {
  err = 0;
  std::string name = trim_right(name_in);
  if (name.size() > PATH_MAX_LEN) return -1;
  int flags = O_CLOEXEC;
  switch (mode) {
    case 1: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case 2: flags |= O_RDWR; break;
    case 3: flags |= O_RDWR | O_CREAT; break;
    case 5: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case 6: flags |= O_RDONLY; break;
    default: return -1;
  }
  // A scratch file is the process's alone while it lives.
  const mode_t perm = mode == 5 ? 0600 : 0666;
  // A new file (modes 1 and 5) is made by the platform's one create of a new file.
  int fd = (flags & O_EXCL) ? plat::make_new_file(name, O_RDWR, perm) : ::open(name.c_str(), flags, perm);
  if (fd < 0 && (flags & O_EXCL)) {
    errno = -fd;
    fd = -1;
  }
  if (fd < 0) {
    err = errno;
    if ((flags & O_CREAT) && err != EEXIST) plat::note_refusal(name, "creating", err);
    return -1;
  }
  // A scratch file disappears with its descriptor.
  if (mode == 5) ::unlink(name.c_str());
  g_open.push_back(fd);
  if (static_cast<std::size_t>(fd) >= g_swap.size()) g_swap.resize(static_cast<std::size_t>(fd) + 64, 0);
  g_swap[static_cast<std::size_t>(fd)] = 0;
  if (static_cast<std::size_t>(fd) >= g_name.size()) g_name.resize(static_cast<std::size_t>(fd) + 64);
  g_name[static_cast<std::size_t>(fd)] = name;
  if (static_cast<std::size_t>(fd) < g_lost.size()) g_lost[static_cast<std::size_t>(fd)] = 0;
  if (static_cast<std::size_t>(fd) >= g_fresh.size()) g_fresh.resize(static_cast<std::size_t>(fd) + 64);
  g_fresh[static_cast<std::size_t>(fd)] = Fresh{};
  struct stat st;
  if (mode != 5 && mode != 6 && ::fstat(fd, &st) == 0) {
    g_fresh[static_cast<std::size_t>(fd)].push = true;
    g_fresh[static_cast<std::size_t>(fd)].old_pages = (static_cast<std::int64_t>(st.st_size) + kPushPage - 1) / kPushPage;
  }
  return fd;
}

i64 cio_length_words(i64 handle) {
  struct stat st;
  if (::fstat(static_cast<int>(handle), &st) != 0) return 0;
  return static_cast<i64>(st.st_size) / 8;
}

i64 CIOTRF(i64 handle, int direction, i64 iadr, i64 count, i64* buf, int& err) {
  err = 0;
  if (handle < 0 || iadr < 0 || count < 0) {
    err = EINVAL;
    return -1;
  }
  // Every transfer is looped until it is complete (a short write is never success) or the
  // system reports an error; a read stops at the end of the file.
  unsigned char* p = reinterpret_cast<unsigned char*>(buf);
  std::size_t want = static_cast<std::size_t>(count) * 8;
  std::size_t done = 0;
  off_t off = static_cast<off_t>(iadr) * 8;
  while (done < want) {
    std::size_t chunk = std::min<std::size_t>(want - done, static_cast<std::size_t>(MAX_CIO_WORDS) * 8);
    if (direction == 1) {
      if (const int e = plat::fault_point(plat::FaultOp::Write, name_of(handle), &chunk)) {
        err = e;
        note_lost_write(handle, e);
        return -1;
      }
    }
    ssize_t r = direction == 1 ? ::pwrite(static_cast<int>(handle), p + done, chunk, off + static_cast<off_t>(done))
                               : ::pread(static_cast<int>(handle), p + done, chunk, off + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      err = errno;
      if (direction == 1) note_lost_write(handle, err);
      if (done == 0) return -1;
      break;
    }
    if (r == 0) {
      if (direction == 1) {
        err = EIO;
        note_lost_write(handle, err);
        return -1;
      }
      break;
    }
    done += static_cast<std::size_t>(r);
  }
  if (direction == 1 && done < want) {
    note_lost_write(handle, err);
    return -1;
  }
  if (direction == 1 && static_cast<std::size_t>(handle) < g_fresh.size())
    note_written(handle, static_cast<std::int64_t>(off), static_cast<std::int64_t>(done));
  if (direction != 1 && done > 0 && static_cast<std::size_t>(handle) < g_swap.size() &&
      g_swap[static_cast<std::size_t>(handle)])
    swap_groups(p, done);
  return static_cast<i64>(done / 8);
}

i64 CIOCMT(i64 handle, int& err) {
  err = plat::fault_point(plat::FaultOp::Fsync, name_of(handle));
  int r = err ? -1 : ::fsync(static_cast<int>(handle));
  if (r != 0 && !err) err = errno;
  // What a failed fsync held may be lost: the file's close fails too.
  if (r != 0) note_lost_write(handle, err);
  return r;
}

i64 CIOCLS(i64 handle, int& err) {
  err = 0;
  auto it = std::find(g_open.begin(), g_open.end(), static_cast<int>(handle));
  if (it == g_open.end()) return -1;   // never close a descriptor CIO did not open
  g_open.erase(it);
  const int fault = plat::fault_point(plat::FaultOp::Close, name_of(handle));
  int r = ::close(static_cast<int>(handle));
  if (r != 0) err = errno;
  if (fault && r == 0) {
    err = fault;
    r = -1;
  }
  if (static_cast<std::size_t>(handle) < g_lost.size() && g_lost[static_cast<std::size_t>(handle)]) {
    if (r == 0) err = g_lost[static_cast<std::size_t>(handle)];
    r = -1;
    g_lost[static_cast<std::size_t>(handle)] = 0;
  }
  if (handle >= 0 && static_cast<std::size_t>(handle) < g_swap.size())
    g_swap[static_cast<std::size_t>(handle)] = 0;
  if (handle >= 0 && static_cast<std::size_t>(handle) < g_fresh.size())
    g_fresh[static_cast<std::size_t>(handle)] = Fresh{};
  return r;
}

void CIOSWP(i64 handle, int flag) {
  if (handle < 0) return;
  if (static_cast<std::size_t>(handle) >= g_swap.size()) g_swap.resize(static_cast<std::size_t>(handle) + 64, 0);
  g_swap[static_cast<std::size_t>(handle)] = flag;
}

int CIOBAK(const std::string& name_in, const std::string& bak_in, int& err) {
  err = 0;
  std::string name = trim_right(name_in), bak = trim_right(bak_in);
  if (name.size() > PATH_MAX_LEN || bak.size() > PATH_MAX_LEN) return -17;
  if (::access(name.c_str(), F_OK) != 0) {
    err = errno;
    return err == ENOENT ? 1 : 0;
  }
  if (::access(name.c_str(), W_OK) != 0) {
    err = errno;
    return -18;
  }
  if (::access(bak.c_str(), F_OK) == 0 && ::unlink(bak.c_str()) != 0) {
    err = errno;
    return -16;
  }
  if ((err = plat::fault_point(plat::FaultOp::Rename, bak)) != 0) return -1;
  if (::rename(name.c_str(), bak.c_str()) != 0) {
    err = errno;
    return -1;
  }
  return 0;
}

std::string CIOMSG(int err) { return std::strerror(err); }

const std::string& cio_name(i64 handle) {
  static const std::string none;
  return handle >= 0 && static_cast<std::size_t>(handle) < g_name.size()
             ? g_name[static_cast<std::size_t>(handle)] : none;
}

namespace {
const std::string& name_of(i64 handle) { return cio_name(handle); }
}  // namespace

void cio_close_all() {
  while (!g_open.empty()) {
    int err = 0;
    CIOCLS(g_open.back(), err);
  }
}

// ---------------------------------------------------------------------------------------------

void CMSG00(std::string_view text) {
  // No message-file unit is ever set: the log line goes to the print unit.
  dhs_print(" ROUTINE CMSG00 CALLED:");
  dhs_print(" " + std::string(text));
}

void PRER00(std::string& text, i64 n) {
  if (n > 132) {
    dhs_print("");
    dhs_print("");
    dhs_print("");
    dhs_print(" ** WARNING ** From print routine. ");
    dhs_print(" Next line has " + I(4, n) + " characters - truncated to" + I(4, 132));
  }
  std::size_t len = static_cast<std::size_t>(std::min<i64>(std::max<i64>(n, 0), 132));
  dhs_print(std::string_view(text).substr(0, std::min(len, text.size())));
  std::fill(text.begin(), text.end(), ' ');
}

namespace {

void report_line(std::string line) {
  CMSG00(line);
  std::string p = " *** " + (line.size() > 5 ? line.substr(5) : std::string());
  PRER00(p, static_cast<i64>(p.size()));
}

void report_errno(int err) {
  std::string m = "     " + CIOMSG(err);
  if (m.size() > 131) m.resize(131);
  CMSG00(m);
  PRER00(m, static_cast<i64>(m.size()));
}

i64 sector_transfer(i64 indu_signed, i64 nw, i64* buf, i64 iadr, i64 icnt, bool write) {
  const char* head_arg = write ? " ** ERROR ** : Error detected in IOUT00 "
                               : " ** ERROR ** : Error detected in IOUT00( module IINP00) ";
  i64 indu = indu_signed < 0 ? -indu_signed : indu_signed;
  if (indu < 1) {
    dhs_print(head_arg);
    report_line("     INDU equal 0 " + I(10, indu));
    return -1;
  }
  i64 nws = W(indu + D_NWS);
  if (nws < 1 || iadr % nws != 0) {
    dhs_print(head_arg);
    report_line("     Transfer address not at start of sector : " + I(10, iadr));
    return -1;
  }
  if (nw == 0) {
    dhs_print(head_arg);
    report_line("     Warning: Called with zero words");
    return 0;
  }
  i64 ask = nw;
  i64 end = W(indu + D_END);
  if (write) {
    ask = ((nw + nws - 1) / nws) * nws;
  } else if (end >= 0 && iadr + nw > end) {
    ask = end - iadr;
    if (ask <= 0) return -3;
  }
  int err = 0;
  i64 w = CIOTRF(W(indu + D_HANDLE), write ? 1 : 2, iadr, ask, buf, err);
  if (!write && w == 0) return -3;
  if (w > 0) {
    if (icnt > 0 && W(icnt + D_CNT) != -1) W(icnt + D_CNT) += w;
    if (end < 0) {
      if (iadr + w > -end) W(indu + D_END) = -(iadr + w);
    } else if (iadr + w > end) {
      W(indu + D_END) = iadr + w;
    }
    return w;
  }
  dhs_print(write ? " *** ERROR ***  Error detected in IOUT00 "
                  : " *** ERROR ***  Error detected in IOUT00( module IINP00) ");
  std::string line = std::string("     Error status from direct access CIO ") +
                     (write ? "write:" : "read:") + I(5, w) + " File" + I(10, W(indu + D_HANDLE)) +
                     " Pointer" + I(15, iadr) + " Length" + I(10, ask) + " Errno:" + I(10, err);
  report_line(line);
  if (const std::string& name = cio_name(W(indu + D_HANDLE)); !name.empty())
    report_line(std::string("     when ") + (write ? "writing" : "reading") + " file " + name);
  if (write && w == 0) w = -100;
  if (w < 0 && err != 0) report_errno(err);
  if (err == ENOSPC) {
    w = -7;
    dhs().IERR = -7;
  }
  return w;
}

}  // namespace

i64 IOUT00(i64 indu, i64 nw, i64* buf, i64 iadr, i64 icnt) {
  return sector_transfer(indu, nw, buf, iadr, icnt, indu > 0);
}

i64 IINP00(i64 indu, i64 nw, i64* buf, i64 iadr, i64 icnt) {
  return sector_transfer(indu, nw, buf, iadr, icnt, indu < 0);
}

i64 IOST00(i64 indu) {
  W(std::abs(indu) + D_CNT) = 0;
  return 0;
}

i64 IORQ00(i64 indu) {
  W(std::abs(indu) + D_CNT) = -1;
  return 0;
}

i64 ICHK00(i64 inda, i64 indb) {
  if (W(std::abs(inda) + D_CNT) == -1) return 0;
  i64 v = W(std::abs(indb) + D_CNT);
  W(std::abs(indb) + D_CNT) = 0;
  return v;
}

void IWAT00() {}
void IOSY00() {}

i64 FCMT00(i64 indu) {
  if (W(indu + D_ORG) != 2) return 0;
  int err = 0;
  return CIOCMT(W(indu + D_HANDLE), err);
}

i64 FCLS00(i64 indu) {
  if (W(indu + D_ORG) == 2 && W(indu + D_HANDLE) > 0) {
    int err = 0;
    const std::string name = cio_name(W(indu + D_HANDLE));
    if (CIOCLS(W(indu + D_HANDLE), err) != 0) {
      // A file that lost a write, or whose close failed, is not whole: its close must not be
      // taken for a clean one.
      dhs_print(" *** ERROR ***  Error detected in FCLS00 ");
      report_line("     when closing file " + name);
      if (err != 0) report_errno(err);
      if (dhs().IERR >= 0) dhs().IERR = -2;
      W(indu + D_HANDLE) = 0;
      return -1;
    }
  } else if (W(indu + D_ORG) == 1 && W(indu + D_HANDLE) > 0) {
    plat::unit_close(static_cast<int>(W(indu + D_HANDLE)));
  }
  W(indu + D_HANDLE) = 0;
  return 0;
}

i64 FEND00(i64 indu) {
  i64 a = std::abs(indu);
  if (W(a + D_CNT) != -1) W(a + D_CNT) = 0;
  return std::abs(W(a + D_END));
}

i64 DAOP00(std::string_view name_in, i64 istat) {
  if (istat != 1) return 0;
  std::string name = trim_right(name_in);
  if (name.empty()) return 0;
  int err = 0;
  int st = CIOBAK(name, name + ".bak", err);
  if (st == 0 || st == 1) return 0;
  std::string line = " *** ERROR ***, DAOP00 has detected CIO Rename  error:";
  CMSG00(line);
  PRER00(line, static_cast<i64>(line.size()));
  report_errno(err);
  return -205;
}

}  // namespace drevel

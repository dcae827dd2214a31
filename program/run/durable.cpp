#include "program/run/durable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>
#include <vector>

#include "platform/faults.h"
#include "platform/os.h"
#include "platform/run_lock.h"
#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/text.h"

namespace ktr {

std::string temp_name_of(std::string_view final_name) { return std::string(final_name) + ".new"; }

namespace {
// The platform layer's fault point (the program's own objects are compiled without the fault
// points' switch): 0 in a build without them.
int sync_fault(const std::string& path) { return plat::layer_fault_point(plat::FaultOp::Fsync, path); }

// The sync itself, through the file's own descriptor: no state of the run is touched, so any
// thread may do it.
int fsync_descriptor(int fd) {
  if (fd < 0) return EBADF;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// The stop of a run that may not write a name: another run (or a process that is none) holds
// it, or its file system keeps no locks. Nothing of the name has been touched.
[[noreturn]] void hold_stop(const plat::HoldOutcome& h) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***ERROR : " + h.head + " : ");
  mb.set(3, "    " + h.who);
  mb.set(4, "    " + h.hint);
  ERROR_STOP(4);
}
struct HoldStopSet {
  HoldStopSet() { plat::on_hold_refused(hold_stop); }
} const hold_stop_set;
// A run in the same process starts with no name held.
const RunStateReset forget_holds([] { plat::release_holds(); });

// The stop of a temporary name that cannot be made anew: a name there again, or a folder.
[[noreturn]] void temp_name_stop(std::string_view temp, int err) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : a new file could not be made under its temporary name : ", temp);
  mb.set(3, "    " + std::string(std::strerror(err)));
  ERROR_STOP(3);
}
}  // namespace

int open_temp(int unit, std::string_view temp, int recl_words) {
  plat::OpenSpec req;
  req.path = std::string(temp);
  req.status = plat::OpenStatus::New;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Direct;
  req.recl_words = recl_words;
  req.temp_name = true;
  errno = 0;
  const int ios = plat::unit_open(unit, req);
  const int err = errno;
  if (ios != plat::IOS_OPEN_FAILED || (err != EEXIST && err != EISDIR)) return ios;
  temp_name_stop(temp, err);
}

void clear_temp_name(std::string_view temp) {
  if (plat::clear_temp_name(temp) == EISDIR) temp_name_stop(temp, EISDIR);
}

KeptDescriptor KeptDescriptor::of_unit(int unit) { return KeptDescriptor(plat::unit_dup_descriptor(unit)); }

KeptDescriptor& KeptDescriptor::operator=(KeptDescriptor&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

KeptDescriptor::~KeptDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

std::string commit_reason(int err) {
  if (err == NOT_THE_FILE_WRITTEN)
    return "the name is no longer the file the run wrote: another file, a link or a FIFO was put there";
  return std::strerror(err);
}

int sync_file(int fd, std::string_view path) {
  if (const int e = sync_fault(std::string(path))) return e;
  return fsync_descriptor(fd);
}

int put_in_place_fault(std::string_view final_name) {
  return plat::layer_fault_point(plat::FaultOp::Rename, final_name);
}

int put_in_place_unchecked(std::string_view temp, std::string_view final_name, const plat::FileIdentity& made) {
  return plat::put_lasting_in_place(temp, final_name, made);
}

int put_in_place(std::string_view temp, std::string_view final_name, const plat::FileIdentity& made) {
  if (made.known && !(plat::file_identity(temp) == made)) return NOT_THE_FILE_WRITTEN;
  if (const int e = put_in_place_fault(final_name)) return e;
  return put_in_place_unchecked(temp, final_name, made);
}

int commit_file(int fd, std::string_view temp, std::string_view final_name, const char** step) {
  *step = "syncing";
  if (const int e = sync_file(fd, temp)) return e;
  *step = "renaming";
  return put_in_place(temp, final_name, plat::descriptor_identity(fd));
}

void SyncBehind::start(int fd, std::string_view path) {
  wait();
  err_ = sync_fault(std::string(path));
  if (err_ != 0) return;
  const int own = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : -1;
  if (own < 0) {
    err_ = fd < 0 ? EBADF : errno;
    return;
  }
  auto sync = [this, own] {
    err_ = fsync_descriptor(own);
    ::close(own);
  };
  try {
    thread_ = std::thread(sync);
  } catch (const std::system_error&) {
    // No thread to be had: the sync is made here.
    sync();
  }
}

int SyncBehind::wait() {
  if (thread_.joinable()) thread_.join();
  return err_;
}

namespace {
std::vector<SettleFn>& settles() {
  static std::vector<SettleFn> v;
  return v;
}
}  // namespace

SettleAtStop::SettleAtStop(SettleFn f) { settles().push_back(f); }

void settle_commits_at_stop() {
  for (SettleFn f : settles()) f();
}

namespace {
struct AtEnd {
  std::string temp, final_name, what;
  plat::FileIdentity made;
};
std::vector<AtEnd>& at_end() {
  static std::vector<AtEnd> v;
  return v;
}
const RunStateReset forget_at_end([] { at_end().clear(); });
}  // namespace

void put_in_place_at_end(std::string_view temp, std::string_view final_name, std::string_view what,
                         const plat::FileIdentity& made) {
  AtEnd e{plat::abs_path(temp), plat::abs_path(final_name), std::string(what), made};
  for (AtEnd& q : at_end())
    if (q.temp == e.temp) {
      q.made = made;
      return;
    }
  // A file the run makes where there was none goes with the run's other new files.
  if (!plat::file_exists(e.final_name)) plat::note_new_output(e.final_name);
  at_end().push_back(std::move(e));
}

bool waits_for_end(std::string_view temp) {
  const std::string t = plat::abs_path(temp);
  for (const AtEnd& q : at_end())
    if (q.temp == t) return true;
  return false;
}

void put_in_place_at_end_all() {
  std::vector<AtEnd> files;
  files.swap(at_end());
  for (const AtEnd& e : files) {
    if (const int err = put_in_place(e.temp, e.final_name, e.made)) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR : " + e.what + " could not be put in place : ", e.final_name);
      mb.set(3, "    when renaming " + e.temp + " : " + commit_reason(err));
      ERROR_STOP(3);
    }
    plat::forget_new_output(e.temp);
  }
}

namespace {
void notice(const std::vector<std::string>& names, std::string_view head, std::string_view tail) {
  if (names.empty()) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, head);
  int k = 2;
  for (const std::string& n : names) {
    if (k == MESS_LINES - 1) {
      MESS_PRI(k);
      k = 0;
    }
    mb.set(++k, "      ", n);
  }
  mb.set(++k, tail);
  MESS_PRI(k);
  ++run_info().warnings;
}
}  // namespace

void hold_file(std::string_view name) { plat::hold_or_stop(name); }

namespace {
// The files under a temporary name that the start's notice named (absolute): the notice of
// one met again as the run writes it is not given twice.
std::set<std::string>& named_at_start() {
  static std::set<std::string> s;
  return s;
}
const RunStateReset forget_named_at_start([] { named_at_start().clear(); });
}  // namespace

bool begin_lasting(std::string_view final_name, std::string_view temp, bool must_be_new, bool own_temp) {
  const plat::LastingFile lf = plat::begin_lasting_file(
      final_name, temp, (must_be_new ? plat::LastingMustBeNew : 0u) | plat::LastingClear);
  if (lf.exists) return true;
  // A folder at the temporary name is no leftover: it is not removed, and named.
  if (lf.err == EISDIR) temp_name_stop(temp, EISDIR);
  if (lf.leftover && !own_temp && !named_at_start().count(lf.temp))
    notice({std::string(temp)},
           " ***WARNING : a file left unfinished by an earlier run that was stopped is found :",
           "    it is none of this run's: the run writes the file anew");
  return false;
}

void name_left_temp(std::string_view temp, bool own_temp) {
  begin_lasting(plat::held_name_of(temp), temp, false, own_temp);
}

void attach_in_place(std::string_view name, bool updates) {
  const std::string file(trimmed(name));
  const std::string marker = plat::update_marker_of(file);
  const bool found = updates ? plat::watch_in_place(file) : plat::file_exists(marker);
  // Once a run for each file, however often it is attached.
  static std::set<std::string> named;
  if (!found || !named.insert(plat::abs_path(file)).second) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING : an earlier run was stopped (killed, or ended by an error) while it was");
  mb.set(3, "    updating this file in place : ", file);
  mb.set(4, "    the file holds the records that run wrote up to its stop, the others as they were");
  mb.set(5, "    before it: its results may be a mix of that run and an older one. Make the stopped");
  mb.set(6, "    run again on the file (or make the file anew), then remove " + marker);
  MESS_PRI(6);
  ++run_info().warnings;
}

namespace {
// The files are written on the run's own thread where no write-behind writer can be started
// (a container's small limit of processes): a counted warning once a run, as for design threads
// that cannot start. It may come in the middle of a message being made: the lines that message
// set are kept.
bool& behind_refusal_named() {
  static bool v = false;
  return v;
}
const RunStateReset forget_behind_refusal([] { behind_refusal_named() = false; });

void name_behind_refusal(const std::string& reason) {
  if (behind_refusal_named()) return;
  behind_refusal_named() = true;
  MessBuf& mb = mess_buf();
  const std::array<Item, 4> kept{mb.line(1), mb.line(2), mb.line(3), mb.line(4)};
  mb.blank(1);
  mb.set(2, " ***WARNING : no write-behind thread could be started : ", reason);
  mb.set(3, "    the files are written on the run's own thread; the results are the same");
  MESS_PRI(3);
  count_warning();
  for (int k = 1; k <= 4; ++k) mb.line(k) = kept[static_cast<std::size_t>(k - 1)];
}
struct BehindNotice {
  BehindNotice() { plat::on_behind_refused(name_behind_refusal); }
} const behind_notice;
}  // namespace

namespace {
// A name of a kind of file the program writes under a temporary name: the OLC-file, the
// design-case set's files, a STEP file, a QLM plot file, a KLN file padded in place.
bool lasting_kind(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* k : {"OLC", "DEC", "FAT", "NOD", "STEP", "QLM", "KLN"})
    if (ext == k) return true;
  return false;
}
}  // namespace

void name_leftovers_in_folder() {
  // A name ending in .new is a stopped run's only where it is one the program makes: that of
  // a kind of lasting file (NAME.OLC.new, ...), or of a name a run of the program held there
  // and has ended holding (its hold file is left beside it). A user's own file of such a name
  // (a console capture con.new), or another run's live file, is none.
  std::vector<std::string> names;
  for (const std::string& n : plat::list_dir(".", "*.new")) {
    const std::string of = plat::held_name_of(n);
    const plat::HoldTrace t = plat::hold_trace(of);
    if (t == plat::HoldTrace::Left || (t == plat::HoldTrace::None && lasting_kind(of))) names.push_back(n);
  }
  for (const std::string& n : plat::list_dir(".", ".ktr_copy_*")) names.push_back(n);
  for (const std::string& n : names) named_at_start().insert(plat::abs_path(n));
  notice(names,
         " ***WARNING : files left under a temporary name by an earlier run that was stopped :",
         "    none is read as a file of its own: remove them, or run again what made them");
}

}  // namespace ktr

#pragma once
// Files that last beyond the run (OLC, DEC, FAT, NOD, STEP files, QLM plot files): each is
// written whole under a temporary name beside its own ("<name>.new") and put in place by a
// rename after its data are on the disk, so a run that is killed leaves the old file or the
// complete new one, never a half-written file under the file's own name.
#include <cerrno>
#include <string>
#include <string_view>
#include <thread>

#include "platform/os.h"

namespace ktr {

// The temporary name of a lasting file while it is written.
std::string temp_name_of(std::string_view final_name);

// Connects `unit` (unformatted, direct, records of `recl_words`) to a lasting file's
// temporary name, made anew: whatever is at the name (a leftover of a stopped run, a link) is
// removed, the link itself and never what it leads to, and the file is never opened through a
// link. A name there again at the open (put there meanwhile), or a folder there, stops the
// run naming the file; any other failure is the unit's status for the caller's report.
int open_temp(int unit, std::string_view temp, int recl_words);
// The same for a file a library makes itself with O_CREAT | O_EXCL | O_NOFOLLOW (the QLM plot
// file, QLMFFILECREATENEWFILE): the temporary name is cleared (plat::clear_temp_name); a folder
// there stops the run as open_temp does, any other failure is left to the library's create.
void clear_temp_name(std::string_view temp);

// A descriptor of a file the run made, kept across the close of the unit that wrote it, so
// that the file is synced and told again through it, never by a name opened again (a name
// another process may have put a link or a FIFO at by then). Closed with the object.
class KeptDescriptor {
 public:
  KeptDescriptor() = default;
  explicit KeptDescriptor(int fd) : fd_(fd) {}
  // A duplicate of the descriptor of the file on `unit` (none where no file is open there).
  static KeptDescriptor of_unit(int unit);
  KeptDescriptor(KeptDescriptor&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  KeptDescriptor& operator=(KeptDescriptor&& o) noexcept;
  KeptDescriptor(const KeptDescriptor&) = delete;
  KeptDescriptor& operator=(const KeptDescriptor&) = delete;
  ~KeptDescriptor();
  int get() const { return fd_; }
  plat::FileIdentity identity() const { return fd_ >= 0 ? plat::descriptor_identity(fd_) : plat::FileIdentity{}; }
 private:
  int fd_ = -1;
};

// The error of a file that is not at its name any more: another file, a link or a FIFO was
// put at its temporary name (before its rename) or at its own name (found there after it).
constexpr int NOT_THE_FILE_WRITTEN = EEXIST;
// The reason of a failed sync or rename for a message: the system's words, or for
// NOT_THE_FILE_WRITTEN what happened.
std::string commit_reason(int err);

// Puts what was written to the file on the disk (fsync) through `fd`, the descriptor of the
// file the run made; `path` names the file for the fault point. 0 or errno (EBADF without a
// descriptor).
int sync_file(int fd, std::string_view path);

// Syncs the file written at `temp` through `fd` and puts it in place (put_in_place). 0 or
// errno; `step` says which failed ("syncing" or "renaming").
int commit_file(int fd, std::string_view temp, std::string_view final_name, const char** step);

// The second half of commit_file, for a `temp` whose data are on the disk: renames it over
// `final_name`, and only the file `made` (the file the run wrote): another one at `temp` is
// not renamed, and one found at `final_name` after the rename (put at `temp` in between) is
// NOT_THE_FILE_WRITTEN as well, for the run to stop naming it. 0 or errno.
int put_in_place(std::string_view temp, std::string_view final_name, const plat::FileIdentity& made);
// put_in_place in two halves, for a rename made on a helper thread: the fault point of the
// rename, met on the run's thread so that the fault points keep the run's own order (0 or the
// errno the rename is to fail with), then the rename itself with its checks, which touches no
// state of the run.
int put_in_place_fault(std::string_view final_name);
int put_in_place_unchecked(std::string_view temp, std::string_view final_name, const plat::FileIdentity& made);

// The sync of a file on a helper thread, so that the run goes on while the disk takes the
// file's data; the run asks for the outcome (wait) where it needs the data on the disk (before
// the file's rename). The sync goes through a duplicate of `fd` (the descriptor of the file
// the run made). The fault point of the sync is met at the start, on the run's thread, so
// that the fault points keep the run's own order. What the run writes to the file after the
// start may or may not be synced.
class SyncBehind {
 public:
  SyncBehind() = default;
  SyncBehind(const SyncBehind&) = delete;
  SyncBehind& operator=(const SyncBehind&) = delete;
  ~SyncBehind() { wait(); }
  void start(int fd, std::string_view path);
  // 0 or errno of the sync started last (0 when none was); every call after the first gives
  // the same.
  int wait();
 private:
  std::thread thread_;
  int err_ = 0;
};

// Files whose commit runs behind the run (SyncBehind) are settled when the run stops on an
// error (ERROR_STOP calls settle_commits_at_stop before it prints the table of the run's
// files): a file whose data reached the disk is put in place, as it would be had its commit
// not run behind (the failed run then removes it with its other new files), and nothing is
// reported. Each registers its settle once, as a static:
//   const SettleAtStop settle_new_olc(olc_commit_settle);
using SettleFn = void (*)();
struct SettleAtStop {
  explicit SettleAtStop(SettleFn f);
};
void settle_commits_at_stop();

// A lasting file written whole under its temporary name, its data on the disk, that takes
// its place with the run's other new files at the run's normal end (RUN_END): a run that
// stops on an error before keeps the old file (the temporary one, a new output, goes). `what`
// names the file in the error of a rename that fails ("QLM plot file"); `made` is the file
// written, the only one that takes the name (put_in_place). The same temporary name noted
// again (the file made anew in the run) is one rename, of the file made last.
void put_in_place_at_end(std::string_view temp, std::string_view final_name, std::string_view what,
                         const plat::FileIdentity& made);
// Whether `temp` waits for its rename at the end.
bool waits_for_end(std::string_view temp);
// The renames, in the order noted; a rename that fails stops the run naming the file.
void put_in_place_at_end_all();

// The run's hold on a name it writes (plat::hold_name): a name another run holds, or one whose
// file system keeps no locks, stops the run naming the file and the holder. Taken where each
// file is made (the temporary-file routines take it themselves; a caller that looks at the
// name first, whether it exists, takes it before it looks).
void hold_file(std::string_view name);

// The start of a lasting file written under `temp` (plat::begin_lasting_file, the one road of
// every lasting file): the run's hold on `final_name` (another run's name stops the run naming
// it and that run); with `must_be_new`, true where something is at the name (the caller stops
// saying that it exists already) and nothing else is done; then a file at the temporary name,
// left by an earlier run that was stopped before it put the file in place, is removed with a
// notice (none where it is the run's own, `own_temp`, or the start's notice named it already);
// a folder there stops the run naming it. False where the name is free for the temporary file.
bool begin_lasting(std::string_view final_name, std::string_view temp, bool must_be_new, bool own_temp = false);
// begin_lasting of the name that `temp` stands for, where nothing need be new.
void name_left_temp(std::string_view temp, bool own_temp = false);

// A file the run attaches and may update in place (an old OLC-file, the DEC, FAT and NOD files
// of an old design-case set): a notice when an earlier run left it half-updated (its marker
// "<name>.updating" is there), then, with `updates`, the file is watched, so that a marker is
// on the disk from this run's first write to it until it is closed whole (plat::watch_in_place).
// A file only read (an input of a merge) gets the notice alone.
void attach_in_place(std::string_view name, bool updates = true);

// At the start of a run: a notice naming the files of the working folder that an earlier run,
// stopped before its end, left under a temporary name ("*.new" of a name a run of the program
// held there, ".ktr_copy_*").
void name_leftovers_in_folder();

}  // namespace ktr

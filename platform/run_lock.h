// The holds of a run on the names it writes. A run holds every file it writes, the listing and
// each lasting file (the OLC-, DEC-, FAT-, NOD-, STEP- and plot files, a KLN file padded in
// place, a file updated in place), from the moment it makes it to its end, so that a second run
// that would write one of them (another input, the same one under another spelling, a run in
// another folder that names the file through a path of its own, a run on another host of an
// NFS folder) stops before it writes, naming the file and the run that holds it. The hold of a
// name is an exclusive lock on a small file of the program's own beside it,
// ".ktr_hold_<16 hex digits>" in the name's folder (the digits a hash of the name's last
// component, so that every spelling of the folder and the name meets the one file), which the
// holder keeps open to its end and in which it writes a record of itself (its process, host,
// user, program and input). The input file and the folder are never locked: a lock another
// program takes on them stops no run.
//
// The lock is flock(2) on a descriptor open for reading and writing (NFS takes an exclusive
// flock on no other); where the file system refuses flock on it (EBADF, EINVAL, EOPNOTSUPP) the
// run holds the name by a lock of fcntl(2) on the same descriptor instead, and a run that finds
// either lock taken stops. A file system without a lock service (ENOLCK: an NFS mount without
// its lock manager) stops the run naming it, as does any other failure of both locks: a run
// never goes on writing a name it cannot hold. A lock found taken stops the run, whether or not
// the holder can be told here (without /proc, or in another PID namespace, the record alone
// names it, said to be unconfirmed); the lock is never tried again while its holder may be
// about to let go. A holder the table of locks shows is named by its program and user as the
// system knows them, and a process whose record is not its own (another program, another user)
// is named as what it is.
//
// Every call is made on the run's own thread.
//
//   plat::hold_record_run("/work/A/design.INP");        // what the records say the run is
//   const plat::HoldOutcome h = plat::hold_name("design.out");
//   if (h.state != plat::HoldState::Held) ... h.head, h.who, h.hint
#pragma once

#include <string>
#include <string_view>

namespace plat {

enum class HoldState {
  Held,     // the run holds the name (or it needs no hold: a device, a pipe, a folder that
            // takes no new file, where the write itself says why it fails)
  Other,    // another process holds it
  Refused,  // the file system keeps no lock on it, or the hold file cannot be used
};

struct HoldOutcome {
  HoldState state = HoldState::Held;
  bool by_run = false;  // Other: the holder is a run of the program
  std::string name;     // the name as the caller gave it
  std::string head;     // "<name> is being written by another run" and the like
  std::string who;      // the holder (process, program, user, host, input), or the file system
  std::string hint;     // what to do
};

// What the run is, written in the record of each hold from now on (its input file).
void hold_record_run(std::string_view what);
// Holds `path` for the run, once: a name held already (under any spelling) is Held at once.
HoldOutcome hold_name(std::string_view path);

// The stop of a run whose hold is refused, for the routines that make files (the temporary-
// file routine, the copy): the program sets it; it does not return.
using HoldStop = void (*)(const HoldOutcome&);
void on_hold_refused(HoldStop stop);
// hold_name, and the stop where it is refused; without a stop set, EBUSY where refused. 0 when
// held.
int hold_or_stop(std::string_view path);

// The name a temporary name stands for: NAME for NAME.new and NAME.updating, else the name.
std::string held_name_of(std::string_view temp);

// What the program's holds say of `path` as seen from a run that does not hold it: None where
// no run of the program ever held it there, Left where a run that has ended (killed or
// stopped) held it, Live where another process holds it now.
enum class HoldTrace { None, Left, Live };
HoldTrace hold_trace(std::string_view path);

// Lets go of every hold of the run: the hold file goes where no NAME.new of the held name is
// left (one that is, a stopped run's, keeps it, so that the next run knows the leftover for the
// program's). At the run's end (plat::end_run) and before a run in the same
// process starts.
void release_holds();
// Lets go of the run's hold of one name (as release_holds does), for a library whose caller
// goes on after the file is written (CloseModelFile in a user's own program).
void release_hold(std::string_view path);
// release_holds for the handler of a stop signal: async-signal-safe (no allocation, no lock),
// on the run's own thread.
void release_holds_at_signal();

}  // namespace plat

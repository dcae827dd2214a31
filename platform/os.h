// Operating-system services: time, user, paths, files, folders, processes.
// Nothing here goes through a shell.
#pragma once

#include <sys/types.h>
#include <fcntl.h>

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct DateTime {
  int year, month, day, hour, minute, second, millisecond;
};
DateTime now_local();
double cpu_seconds();                 // process CPU time since start
double wall_seconds();                // a steady clock, for elapsed time
std::string login_name();             // "" when none can be found
int cores_available();                // the processors this process may run on (at least 1)
std::string current_dir();              // "" when the system cannot name it
// Why the working folder cannot be named, for the stop at a program's start: "the working
// folder cannot be named: it was removed" (ENOENT), else the system's words after the colon;
// "" when it can be named.
std::string working_folder_refusal();

// The absolute name of `path`, its folder part as the kernel resolves it: "/" separators, "."
// dropped, and ".." the parent of the folder before it, which is the parent of a link's
// target where that folder is a link (`lnk/../x` is x beside the target of lnk, as open and
// rename take it); where nothing is a link the folding is by the letters. A relative name
// whose working folder cannot be named stays as it is (never a name at "/").
std::string abs_path(std::string_view path);

bool file_exists(std::string_view path);   // a regular file (or anything but a folder)
bool regular_file(std::string_view path);  // a regular file, never a folder, device or pipe
// What a file of this mode (st_mode) is, in a message's words: "a regular file", "a folder",
// "a character device", "a block device", "a FIFO", "a socket", "a special file".
const char* mode_kind(mode_t m);
// What an input name leads to where that is not a regular file ("a FIFO", "a folder", ... as
// mode_kind says), for a tool that reads only regular files; "" for a regular file and for a
// name that cannot be looked at (the reader's own open says why). The name is looked at first
// (a device is never opened), then opened without waiting and told by its descriptor (a FIFO
// put there meanwhile): a FIFO with no writer never holds the look.
std::string input_kind_refused(std::string_view path);
// The file the name leads to (links followed) exists and is neither a regular file nor a
// folder: a device, a FIFO, a socket.
bool special_file(std::string_view path);
// What the name leads to (links followed) where that is neither a regular file nor missing:
// "a character device", "a block device", "a FIFO", "a socket", "a folder"; "" otherwise.
std::string node_kind(std::string_view path);
// A character device or a FIFO (links followed): a stream, written where it is.
bool stream_node(std::string_view path);
// Why a file may not be written at `path` where it is, for a message: "it is a block device:
// only character devices and FIFOs are written in place" (a socket likewise) where the name
// leads to a special file that is no stream; "" otherwise.
std::string stream_refusal(std::string_view path);
// The process's own open descriptor that a name stands for: /dev/stdin, /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N or /proc/<own pid>/fd/N,
// itself or as the target of a link (or a chain of links) at the name. -1 when the name
// stands for none, or for a descriptor that is not open. The name is looked at, never opened.
int own_descriptor(std::string_view path);
bool dir_exists(std::string_view path);
// What a name is, for a message: "" when nothing is there, else "a regular file", "a folder",
// "a FIFO", "a character device", "a block device", "a socket" (links followed) or "a link
// that leads nowhere".
std::string name_kind(std::string_view path);
// Why a file cannot be written or made at `path`, in the system's words, for a message after
// a refused open: "the folder /w/run : Read-only file system", "the file /w/a.out :
// Permission denied", "the name /w/x : Is a directory", "the link /w/l : No such file or
// directory" (its target missing). "" when nothing refuses it that a look can tell.
std::string write_refusal(std::string_view path);
// After a write to the file at `path` failed in a library that keeps its errno to itself: the
// system's reason a look can tell, ENOSPC when its file system has no free block left for this
// process, EFBIG when the file has reached the process's file-size limit; 0 otherwise.
int write_failure_errno(std::string_view path);
// The device and inode of a file: a file this process made, to be told again where it must
// be opened once more by its name (the open then takes O_NOFOLLOW and checks both).
struct FileIdentity {
  std::uint64_t dev = 0, ino = 0;
  bool known = false;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity file_identity(std::string_view path);   // lstat: the name itself, no link followed
FileIdentity descriptor_identity(int fd);             // fstat
// Opens `path` again with O_NOFOLLOW (access as open's: O_RDONLY, O_RDWR ...; O_CLOEXEC is
// added) and only when it is still the file `made`: the descriptor, or -errno (ELOOP for a
// link at the name, EEXIST for another file there).
int reopen_same_file(std::string_view path, int access, const FileIdentity& made);
// Puts a file this process wrote and closed on the disk, opened again by its name only for the
// sync: never through a link (O_NOFOLLOW), and only while it is a regular file of this user's.
// 0, EEXIST where another file (or a link) stands at the name, or the errno of the open or sync.
int sync_own_file(std::string_view path);
// Syncs the folder that holds `path` ("." for a bare name): a rename or create there survives a
// crash. 0 or the errno of the open or sync.
int sync_folder_of(std::string_view path);
// Both names reach one existing file (the same device and inode; links and other spellings
// of a path included).
bool same_file(std::string_view a, std::string_view b);
// An existing file that this process may not write, or that carries no write permission
// for anyone (write-protected, as rm calls it; root could write it all the same).
bool write_protected(std::string_view path);
// Last modification as local time; false when the file cannot be looked at.
bool file_mtime(std::string_view path, DateTime& when);
// The first bytes of a regular file, at most `n` (fewer in a shorter file): 0, or the system's
// error number of the open or read (EINVAL for a folder, device or pipe, which is never read).
int file_head(std::string_view path, std::size_t n, std::string& head);

// Plain file names in a folder matching a glob pattern (fnmatch), sorted. ignore_case matches
// letters regardless of case (patterns written for a case-blind file system). A leading dot
// of a name is matched only by a dot in the pattern.
std::vector<std::string> list_dir(std::string_view dir, std::string_view pattern,
                                  bool ignore_case = false);

// The one road of a lasting file the process makes (a file written whole under a temporary
// name and renamed into place, a copy, a listing): begin_lasting_file
//   1. resolves the name once (abs_path: its folder as the kernel resolves it); the temporary
//      name is the resolved name's, in that folder (NAME.new where `temp` is empty);
//   2. takes the run's hold on the name (run_lock.h: held by another run, or on a file system
//      that keeps no locks, the run stops through the stop the program set before anything at
//      the name is touched; EBUSY without one);
//   3. with LastingMustBeNew, stops there where anything is at the name (`exists`);
//   4. with LastingClear or LastingCreate, notes whatever is at the temporary name (`leftover`:
//      a file an earlier run left, the run's own of an earlier make) and removes it, a link
//      itself and never what it leads to, a folder never (EISDIR);
//   5. with LastingCreate, makes the temporary file with O_CREAT | O_EXCL | O_NOFOLLOW (a name
//      there again, put there meanwhile, is EEXIST, never followed).
// put_lasting_in_place then renames the file made over the name, and only that file.
enum LastingSteps : unsigned { LastingHold = 0, LastingMustBeNew = 1, LastingClear = 2, LastingCreate = 4 };
struct LastingFile {
  std::string name;       // the name, absolute, its folder resolved
  std::string temp;       // its temporary name, in the same folder
  int fd = -1;            // LastingCreate: the temporary file, open with `access`
  bool exists = false;    // LastingMustBeNew: something is at the name (nothing else was done)
  bool leftover = false;  // something was at the temporary name (removed)
  int err = 0;            // the errno of the step that failed (EBUSY: the hold refused)
};
LastingFile begin_lasting_file(std::string_view name, std::string_view temp, unsigned steps,
                               int access = O_WRONLY, unsigned mode = 0666);
// Renames `temp` over `name`, only where `temp` is still the file `made` (where `made` is
// known), and checks that the name is that file after the rename (another one found there came
// through the temporary name in between: EEXIST); a marker of a half-updated file of that name
// is of the old file and goes. 0 or errno.
int put_lasting_in_place(std::string_view temp, std::string_view name, const FileIdentity& made);

// Copies a file byte for byte into a new file written beside the target and renamed over it
// (begin_lasting_file and put_lasting_in_place: the target held as every written name is), so
// a failed copy never leaves a half-written target; the copy gets the source's permissions
// (less the umask), and a new target is recorded in files_created(). 0 on success, errno
// otherwise (EBUSY: another run holds the target, where the program set no stop).
int copy_file(std::string_view from, std::string_view to);
// Makes a new empty file beside `target` (a hidden name of its own in target's folder, made
// with O_EXCL) with the permissions that `target` has, or those of a new file (umask applied)
// when there is none: a file to write whole and rename over `target`. Returns its absolute
// path, "" when it cannot be made.
std::string make_file_beside(std::string_view target);
// Makes a file anew under a temporary name of its own (NAME.new and the like): whatever is at
// the name (a file left by a stopped run, or a link: the link itself goes, never what it
// points to) is removed first, then the file is made with O_CREAT | O_EXCL | O_NOFOLLOW, so
// that it is never opened through a link. A name there again at the open (put there by another
// process meanwhile) is an error (EEXIST), never followed nor removed twice; a folder at the
// name is never removed (EISDIR). `access` is O_WRONLY or O_RDWR (O_CLOEXEC is added). The
// descriptor, or -errno.
int make_temp_file(std::string_view path, int access, unsigned mode = 0666);
// The create of make_temp_file, for every file this process makes that must not be there yet
// (a scratch file of a unique name too): O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, so that
// nothing at the name, a link above all, is ever opened. The descriptor, or -errno.
int make_new_file(std::string_view path, int access, unsigned mode = 0666);
// The first half of make_temp_file, for a file that another layer makes itself with O_CREAT |
// O_EXCL | O_NOFOLLOW (the writer's QL_FILE_NEW): the run's hold on the name the temporary name
// stands for is taken first (run_lock.h: a name another run holds stops the run through the
// stop the program set, before anything at the name is touched; EBUSY without one), then
// whatever is at the name goes (a link itself, never what it points to), a folder never
// (EISDIR). 0 or the errno.
int clear_temp_name(std::string_view path);
// Something is at the name, whatever it is (a link too, dangling or not): lstat.
bool name_taken(std::string_view path);
int remove_file(std::string_view path);     // 0 on success, errno otherwise
int rename_file(std::string_view from, std::string_view to);

// Starts a program by path with an argument vector (argv[0] is set to the path; args are
// argv[1..]) in a folder ("" = current) and waits for it; no shell is involved. Every unit
// is flushed first. Returns its exit status (128 + signal when killed), or -1 when it could
// not start.
int run_program(const std::string& path, const std::vector<std::string>& args,
                const std::string& work_dir = "");

// A program started by its path with exactly the argument vector given (argv[0] included;
// nothing is added), never through a shell and never searched for in PATH, in a folder ("" =
// current), standard input from the null device (stdin_null), standard output and error
// shared with this process, every other descriptor closed in the child; waits for it. Every
// unit is flushed first.
struct RunRequest {
  std::string path;
  std::vector<std::string> argv;
  std::string work_dir;
  bool stdin_null = true;
};
struct ProgramExit {
  int start_error = 0;   // errno of a failed start; 0 when the program ran
  int status = -1;       // its exit status when it exited
  int signal = 0;        // the signal that ended it; 0 when it exited
  bool ran() const { return start_error == 0; }
  bool success() const { return start_error == 0 && signal == 0 && status == 0; }
};
ProgramExit run_program(const RunRequest& request);

// The absolute path of a program: a name with a "/" as it stands, else the first executable
// file of that name in the folders of PATH. "" when there is none. For run_program.
std::string find_in_path(std::string_view name);

// Flush denormal results to zero and treat denormal operands as zero for this thread.
void set_flush_denormals();

std::string getenv_str(const char* name);   // "" when unset
// Whether `name` is set, its value in `value` ("" when unset).
bool getenv_value(const char* name, std::string& value);
// The environment's one lock. Every reader of the environment in the program and its libraries
// (getenv_str, getenv_value, a program started with the process's environment) holds it shared;
// a change of the environment (the solver libraries' load, platform/blas.h) holds it alone, so
// that no thread reads the environment while another changes it.
std::shared_mutex& environment_lock();
// A memory setting: the environment variable `name` as a whole number of MB (0 to 2^40 - 1),
// in bytes; `default_mb` when it is unset or not such a number.
std::int64_t getenv_mb(const char* name, std::int64_t default_mb);
int process_id();

// The folder for scratch files: TMPDIR when it names a folder we may write that others may
// not (unless it is sticky, as /tmp is), else the current folder.
std::string scratch_dir();
bool usable_scratch_dir(std::string_view dir);
// Why `dir` may not take scratch files ("others may write to it and it has no sticky bit", the
// system's reason when it cannot be reached or written); "" when it may.
std::string scratch_dir_refusal(std::string_view dir);
// Makes a new empty file with a unique name (prefix + 6 characters) in dir, created with
// O_EXCL and mode 0600, and records it in files_created(). Returns its absolute path, ""
// when it cannot be made.
std::string make_unique_file(std::string_view dir, std::string_view prefix);

}  // namespace plat

// Operating-system services: time, user, paths, files, folders, processes.
// Nothing here goes through a shell.
#pragma once

#include <cstdint>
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
std::string current_dir();

// "/" separators; a leading "/" is absolute; "." and ".." are folded lexically.
std::string abs_path(std::string_view path);

bool file_exists(std::string_view path);   // a regular file (or anything but a folder)
bool regular_file(std::string_view path);  // a regular file, never a folder, device or pipe
// The file the name leads to (links followed) exists and is neither a regular file nor a
// folder: a device, a FIFO, a socket.
bool special_file(std::string_view path);
bool dir_exists(std::string_view path);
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

// Copies a file byte for byte into a new file written beside the target and renamed over it,
// so a failed copy never leaves a half-written target; the copy gets the source's permissions
// (less the umask), and a new target is recorded in files_created(). 0 on success, errno
// otherwise.
int copy_file(std::string_view from, std::string_view to);
// Makes a new empty file beside `target` (a hidden name of its own in target's folder, made
// with O_EXCL) with the permissions that `target` has, or those of a new file (umask applied)
// when there is none: a file to write whole and rename over `target`. Returns its absolute
// path, "" when it cannot be made.
std::string make_file_beside(std::string_view target);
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

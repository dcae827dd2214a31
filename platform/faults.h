// Fault injection at the file operations that make lasting files, for the fault sweep
// (tests/faults/). Compiled in only when the build sets KESTRUN_FAULTS (cmake
// -DKESTRUN_FAULTS=ON, which the test build of the Makefile does); otherwise every fault
// point is an inline constant 0 and costs nothing.
//
// The setting is the environment variable KTR_FAULTS, read once, a list of key=value words
// separated by blanks or commas:
//   count=<file>   append one line per fault point met: "<n> <op> <path>" (n counts from 1)
//   at=<n>         the n-th fault point met (among those that op= and file= let through) fails;
//                  without it nothing fails, but the lock call with mode= set: every lock
//                  call that op= and file= let through fails (op=lock,mode=ebadf: a whole run
//                  holds its names by fcntl's lock, as on an NFS mount that refuses flock)
//   op=<ops>       only these operations count: write, fsync, rename, close, alloc, open,
//                  lock, joined by "+" (all but open and lock when missing; open is the point
//                  just before a file the process made is taken by its writer or opened again,
//                  lock the lock call of a run's hold on a name it writes, platform/run_lock)
//   file=<glob>    only files whose name (last component) or whole path matches (fnmatch)
//   mode=<how>     eio (default), enospc, ebadf, enolck (the errno the operation fails
//                  with: ebadf and enolck as an NFS mount refuses a lock), short (half the bytes of a write go through, the
//                  next write fails with ENOSPC, as a disk that fills up), kill (SIGKILL of
//                  the process just before the operation), link:<target> (the name is
//                  replaced by a symbolic link to <target>, put there by a rename as another
//                  process would, and the operation goes on), hold:<file> (the process
//                  writes the path into <file>.held and waits until <file> exists, a minute
//                  at most, then the operation goes on: another process's race made certain)
//   threads=<file> append "<pid> <program> threads <n>" as the thread policy is made (its
//                  design threads) and "<pid> <program> side-by-side <k>" whenever more
//                  threads of the policy than before run at once (the process's own counts);
//                  no fault point counts for it
//   nothread=<glob> every thread of a kind matching the glob (fnmatch: "writer", the
//                  write-behind writers) fails to start, as under a limit of processes; no
//                  fault point counts for it
//   lapack=late    the solver libraries are not loaded ahead of the threads that may call them
//                  (platform/blas.h, load_lapack_ahead): their first use loads them, on
//                  whichever thread it is; with threads=, "<pid> <program> lapack-load-main 1"
//                  or "... lapack-load-helper 1" says on which the load was made
// Without KTR_FAULTS nothing fails and nothing is counted.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

enum class FaultOp { Write, Fsync, Rename, Close, Alloc, Open, Lock };

// True in a build with the fault points. Both calls exist in every build.
bool faults_compiled_in();
// Replaces the setting (the text of KTR_FAULTS) and starts the count again: for tests, which
// cannot set the environment before the first fault point. No effect without fault points.
void fault_setting(std::string_view text);
// A line of the threads= record ("threads" or "side-by-side" and its number). Any thread may
// call it. No effect without fault points.
void fault_note_threads(const char* what, int n);
// Whether the setting makes the start of a thread of this kind fail (nothread=). False without
// fault points.
bool fault_thread_refused(std::string_view kind);
// Whether the setting leaves the solver libraries' load to their first use (lapack=late).
// False without fault points.
bool fault_lapack_late();

#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS
// Called just before the operation on `path` (the file's own name, never a hidden name
// beside it where one is known). Returns 0 to go on, or the errno the operation must fail
// with. For a write, `bytes` may come back smaller: write that many and report a short write.
int fault_point(FaultOp op, std::string_view path, std::size_t* bytes = nullptr);
#else
inline int fault_point(FaultOp, std::string_view, std::size_t* = nullptr) { return 0; }
#endif
// The same fault point for code compiled without the switch (the program's own objects): it
// is the layer's own in a build with the fault points and returns 0 in one without.
int layer_fault_point(FaultOp op, std::string_view path, std::size_t* bytes = nullptr);

}  // namespace plat

#if defined(KESTRUN_FAULTS) && KESTRUN_FAULTS
// The same fault point for a library that does not link this layer (Quillmark's file layer,
// writer/foundation/qlfaults.h, takes it as a weak reference): op is the FaultOp's number.
extern "C" int ktr_fault_point(int op, const char* path, std::size_t path_len, std::size_t* bytes);
#endif

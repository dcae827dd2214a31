// The lock of a run on its folder's names, released by the system at any end of the process
// (flock on descriptors kept open to the end, closed on exec): a run holds its input file
// alone and its folder with the other runs there, so that a second run of the same input
// stops at once and a run that finds a file under a temporary name knows whether a run that
// works in the folder may be writing it.
//
//   if (const int pid = plat::hold_run_lock("design.INP")) ...   // > 0: that process runs it
//   if (const int pid = plat::other_run_in_folder()) ...          // a run works here too
#pragma once

#include <string_view>

namespace plat {

// Takes the run's lock on `input` (and its share of the current folder's) for the life of the
// process: 0 when taken (or where the file system keeps no locks: the run goes on without);
// the process id of the process that holds it, or -1 when it is held by one that cannot be
// named.
int hold_run_lock(std::string_view input);
// A process other than this one that holds a run's share of the current folder (its process
// id); 0 when there is none.
int other_run_in_folder();

}  // namespace plat

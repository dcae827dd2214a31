/*
 * Keeps a seal flag for each thread and, in the checking build, ends the program with a message
 * when a sealed record is read.
 */
#include "program/common/walk_seal.h"

#include <cstdio>
#include <cstdlib>

namespace ktr {

#if KESTRUN_WALK_CHECKS
namespace walk_seal_detail {

thread_local constinit bool sealed = false;

void refuse(const char* what) {
  std::fprintf(stderr,
               "ur walk: %s read in the walk-order step of a threaded walk, where the records bound are "
               "another section's; keep what the step needs in its solve's value\n",
               what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace walk_seal_detail

bool walk_seal_set(bool sealed) {
  const bool was = walk_seal_detail::sealed;
  walk_seal_detail::sealed = sealed;
  return was;
}
#else
// Without the checks no state is kept, so the answer is false even after a call with true.
bool walk_seal_set(bool) { return false; }
#endif

}  // namespace ktr

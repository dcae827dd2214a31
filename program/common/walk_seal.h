// The walk seal: while the run's thread runs a walk-order step of a threaded walk (the UR
// tables' walks, program/tables/ur_kit.h), the records bound on it are another section's. In
// the test build (KESTRUN_WALK_CHECKS) every accessor of the current section's records
// (SECTION_CUR, RLAY_SEC, TLAY_SEC, dec_tables, LAYER_RESULTS, respo_work, DECAS_CUR, the
// design-case cursor, the section's tolerance and OLC records) asks walk_seal_check first, so
// a read there stops the program by whatever road it came (a view of the kit, a kernel of
// another file called from the step), naming the record. The check is one thread-local load
// and a branch not taken; a build without the checks has none.
#pragma once

namespace ktr {

#if KESTRUN_WALK_CHECKS
namespace walk_seal_detail {
extern thread_local constinit bool sealed;
[[noreturn]] void refuse(const char* what);
}  // namespace walk_seal_detail

// The accessors' one check: `what` names the record read.
inline void walk_seal_check(const char* what) {
  if (walk_seal_detail::sealed) [[unlikely]]
    walk_seal_detail::refuse(what);
}
#else
inline void walk_seal_check(const char*) {}
#endif

// Seals the calling thread's current records (true) or opens them again; the state before.
bool walk_seal_set(bool sealed);

}  // namespace ktr

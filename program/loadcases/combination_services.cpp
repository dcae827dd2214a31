// Weak stand-ins of combination_services.h.
#include "program/loadcases/combination_services.h"

#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Null until a table is installed. The table is not copied, so it must outlive the calls made
// through this pointer.
const CombinationStandins* g_standins = nullptr;

[[noreturn]] void not_built(std::string_view routine) {
  mess_buf().set(2, " ***ERROR : ", routine, " is not available in this build");
  ERROR_STOP(2);
}

}  // namespace

void set_combination_standins(const CombinationStandins* s) { g_standins = s; }

// A weak definition gives way at link time to an ordinary one of the same signature; with
// different parameter types both would exist side by side.
#define KTR_WEAK __attribute__((weak))

KTR_WEAK void BASCO_SRCH(int bas, int32_t& found, int& holder) {
  // Returning here keeps control from not_built, which ends the run; an entry left null goes there
  // too.
  if (g_standins && g_standins->basco_srch) return g_standins->basco_srch(bas, found, holder);
  not_built("BASCO_SRCH");
}
KTR_WEAK void BASCO_LCF(int bas, int version, float phase, int n, double* rfac, double* ifac, int32_t* flags) {
  if (g_standins && g_standins->basco_lcf) return g_standins->basco_lcf(bas, version, phase, n, rfac, ifac, flags);
  not_built("BASCO_LCF");
}
KTR_WEAK void WPARE_PRE(int identity, float z, float& pressure) {
  if (g_standins && g_standins->wpare_pre) return g_standins->wpare_pre(identity, z, pressure);
  not_built("WPARE_PRE");
}

#undef KTR_WEAK

}  // namespace ktr

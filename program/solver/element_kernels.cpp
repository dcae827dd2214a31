// Weak stand-ins of the kernels of element_kernels.h whose owner has not landed.
#include "program/solver/element_kernels.h"

#include "program/solver/solver_services.h"

namespace ktr {

namespace {
const KernelStandins* g_standins = nullptr;
}

void set_kernel_standins(const KernelStandins* k) { g_standins = k; }

#define KTR_WEAK __attribute__((weak))

KTR_WEAK void IHEX_RLOA(int is, int iel) {
  if (g_standins && g_standins->rloa) return g_standins->rloa(is, iel);
  not_in_this_build("IHEX_RLOA");
}
KTR_WEAK void IHEX_THLO_NLI(int iel, int step) {
  if (g_standins && g_standins->thlo) return g_standins->thlo(iel, step);
  not_in_this_build("IHEX_THLO_NLI");
}
KTR_WEAK void IHEX_WPLO(int iel) {
  if (g_standins && g_standins->wplo) return g_standins->wplo(iel);
  not_in_this_build("IHEX_WPLO");
}

#undef KTR_WEAK

}  // namespace ktr

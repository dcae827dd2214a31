// Weak stand-ins of the element kernels of element_kernels.h.
#include "program/solver/element_kernels.h"

#include "program/solver/solver_services.h"

namespace ktr {

namespace {
// Borrowed, not owned: the setter stores just the address, so the table must outlive the kernel
// calls that read it. It is a plain pointer without a lock, so set it before kernels run on
// several threads.
const KernelStandins* g_standins = nullptr;
}

void set_kernel_standins(const KernelStandins* k) { g_standins = k; }

// A weak definition gives way at link time to an ordinary definition of the same function; without
// the attribute the two would clash as duplicate symbols.
#define KTR_WEAK __attribute__((weak))

KTR_WEAK void IHEX_STIF_LIN(std::string_view opt, const double x[60], double e, double nu, double k[3600]) {
  // Table and entry are tested separately, so a table may fill in some kernels and leave others
  // null; those fall through to not_in_this_build.
  if (g_standins && g_standins->hex_stif) return g_standins->hex_stif(opt, x, e, nu, k);
  not_in_this_build("IHEX_STIF_LIN");
}
KTR_WEAK void IHEX_STRE_GP(const double x[60], const double u[60], double e, double nu, double sig[48]) {
  if (g_standins && g_standins->hex_stre) return g_standins->hex_stre(x, u, e, nu, sig);
  not_in_this_build("IHEX_STRE_GP");
}
KTR_WEAK void IHEX_ACC_LOAD(const double x[60], const double v[60], double f[60]) {
  if (g_standins && g_standins->hex_acc) return g_standins->hex_acc(x, v, f);
  not_in_this_build("IHEX_ACC_LOAD");
}
KTR_WEAK void IHEX_EPS0_LOAD(const double x[60], const float eps0[8], double e, double nu, double f[60]) {
  if (g_standins && g_standins->hex_eps0) return g_standins->hex_eps0(x, eps0, e, nu, f);
  not_in_this_build("IHEX_EPS0_LOAD");
}
KTR_WEAK void IHEX_TRAC(int face, int kind, int second, const double p1[8], const double p2[8],
                        const int32_t elem[24], const double tv[48], int32_t nodes[8], double f1[24],
                        double f2[24]) {
  if (g_standins && g_standins->hex_trac)
    return g_standins->hex_trac(face, kind, second, p1, p2, elem, tv, nodes, f1, f2);
  not_in_this_build("IHEX_TRAC");
}
// Has no table entry to consult, so an installed table does not change its outcome.
KTR_WEAK void IHEX_FOMO_DEC(int, float[8]) { not_in_this_build("IHEX_FOMO_DEC"); }

#undef KTR_WEAK

}  // namespace ktr

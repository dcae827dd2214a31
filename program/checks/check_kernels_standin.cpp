// Weak stand-ins of check_kernels.h: the installed test doubles, else a stop naming the kernel.
#include "program/checks/check_kernels.h"

#include "program/solver/solver_services.h"

namespace ktr {

namespace {
// Each kernel below passes its arguments unchanged to the matching function of the installed set,
// which writes its results straight into the caller's arrays. The set is borrowed, so it must
// outlive the kernel calls made while it is installed.
const CheckKernelDoubles* g_doubles = nullptr;
}  // namespace

void set_check_kernel_doubles(const CheckKernelDoubles* d) { g_doubles = d; }

// A strong definition with the same signature replaces a weak one at link time, without a
// duplicate-symbol error.
#define KTR_WEAK __attribute__((weak))

KTR_WEAK void CON_UR(int ls, int templ, const float strains[6], int& status, float r[20]) {
  // The null test comes first because the second test reads through the pointer.
  if (!g_doubles || !g_doubles->con_ur) not_in_this_build("CON_UR");
  g_doubles->con_ur(ls, templ, strains, status, r);
}
KTR_WEAK void SHE_NS(int ls, const float forces[8], const float strains[6], float r[11]) {
  if (!g_doubles || !g_doubles->she_ns) not_in_this_build("SHE_NS");
  g_doubles->she_ns(ls, forces, strains, r);
}
KTR_WEAK void SHE_EC(int ls, const float forces[8], float r[11]) {
  if (!g_doubles || !g_doubles->she_ec) not_in_this_build("SHE_EC");
  g_doubles->she_ec(ls, forces, r);
}
KTR_WEAK void SHE_OS(int ls, const float forces[8], const float strains[6], float r[11]) {
  if (!g_doubles || !g_doubles->she_os) not_in_this_build("SHE_OS");
  g_doubles->she_os(ls, forces, strains, r);
}

#undef KTR_WEAK

}  // namespace ktr

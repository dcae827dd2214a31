// The doubles a test of the stage table installs in place of the check kernels.
#include "program/checks/check_kernels.h"

namespace ktr {

namespace {
const CheckKernelDoubles* g_doubles = nullptr;
}  // namespace

void set_check_kernel_doubles(const CheckKernelDoubles* d) { g_doubles = d; }
const CheckKernelDoubles* check_kernel_doubles() { return g_doubles; }

}  // namespace ktr

// Stand-ins for the fatigue pressure factor and utilization limits, as in a run that gave no
// fatigue statement. Weak: the fatigue readers replace them with their own.
#include "program/checks/check_services.h"

namespace ktr {

namespace {
float g_fa = 0.0f;
}  // namespace

__attribute__((weak)) float FA() { return g_fa; }
__attribute__((weak)) void set_FA(float fa) { g_fa = fa; }
__attribute__((weak)) float FAPAR_UL() { return 0.5f; }
__attribute__((weak)) float FAPOS_UL() { return 0.33f; }

}  // namespace ktr

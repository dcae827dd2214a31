// Stand-in for the fatigue pressure factor, as in a run that gave no fatigue statement. Weak:
// the fatigue readers replace it with their own.
#include "program/checks/check_services.h"

namespace ktr {

namespace {
float g_fa = 0.0f;
}  // namespace

__attribute__((weak)) float FA() { return g_fa; }
__attribute__((weak)) void set_FA(float fa) { g_fa = fa; }

}  // namespace ktr

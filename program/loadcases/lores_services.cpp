// Weak stand-in until the LORES statement is built: no LORES data are stored, so there is
// nothing to drop.
#include "program/loadcases/lores_services.h"

namespace ktr {

__attribute__((weak)) void LORES_COUNT_CLEAR() {}

}  // namespace ktr

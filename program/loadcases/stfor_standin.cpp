// Weak stand-ins of the STFOR table until its reader is built: no records.
#include "program/loadcases/stfor.h"

namespace ktr {

__attribute__((weak)) int stfor_count() { return 0; }
__attribute__((weak)) int stfor_identity(int) { return 0; }

}  // namespace ktr

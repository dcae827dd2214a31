// Weak stand-ins of the services of design_services.h.
#include "program/loadcases/design_services.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

KTR_WEAK bool water_taken_by_analysis() { return false; }

}  // namespace ktr

#undef KTR_WEAK

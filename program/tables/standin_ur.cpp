// Weak stand-ins of the utilization tables (UR=) until their printers land; each stops the
// run naming its table.
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

KTR_WEAK void TABLE_MAX(int&) { table_not_available("UR=MAX"); }

}  // namespace ktr

#undef KTR_WEAK

// Weak stand-ins of the General Method tables until their printers land; each stops the run
// naming its table.
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

KTR_WEAK void TABLE_GM(int&) { table_not_available("TAB=DR (General Method)"); }
KTR_WEAK void TABLE_GV(int&) { table_not_available("TAB=DRV"); }

}  // namespace ktr

#undef KTR_WEAK

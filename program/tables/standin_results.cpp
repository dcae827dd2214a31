// Weak stand-ins of the combination-account, design-force, layer and design-response tables
// until their printers land; each stops the run naming its table.
#include <span>

#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

KTR_WEAK void STIFF_TAB(int&) { table_not_available("TAB=SST"); }
KTR_WEAK void TABLE_FAT(int&, int&, int&, int&) { table_not_available("TAB=DR (fatigue table FAT)"); }

}  // namespace ktr

#undef KTR_WEAK

// Weak stand-ins of the crack-width and tightness tables until their readers are built: no
// records, as in a run that gave none of these statements.
#include "program/checks/check_tables.h"

namespace ktr {

__attribute__((weak)) int check_table_count(CheckTable) { return 0; }
__attribute__((weak)) int check_table_identity(CheckTable, int) { return 0; }

}  // namespace ktr

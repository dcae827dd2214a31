// Weak stand-in of the fatigue design table of the fatigue checks until they land.
#include "program/checks/fatigue_table.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

__attribute__((weak)) void TABLE_FAT_PRI(int) {
  mess_buf().set(2, " ***ERROR : the fatigue design table (TABLE_FAT_PRI) is not available in this build");
  ERROR_STOP(2);
}

}  // namespace ktr

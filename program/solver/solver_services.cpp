// Weak stand-ins of solver_services.h; each owner's strong definition replaces one at link
// time.
#include "program/solver/solver_services.h"

#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/nli_records.h"

namespace ktr {

void not_in_this_build(std::string_view routine) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : ", routine, " is not available in this build");
  ERROR_STOP(2);
}

#define KTR_WEAK __attribute__((weak))


KTR_WEAK void MFILE_EXP() {}
KTR_WEAK LoresTable& LORES_TAB() {
  static LoresTable t;
  return t;
}




#undef KTR_WEAK

}  // namespace ktr

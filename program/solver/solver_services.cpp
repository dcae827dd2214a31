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

KTR_WEAK void TFILE_REA() {
  if (!plat::unit_is_open(NLI_GELMT)) not_in_this_build("TFILE_REA");
}
KTR_WEAK void NONLI_PRI() { not_in_this_build("NONLI_PRI"); }
KTR_WEAK float& NONLI_NDT() {
  static float v = 1.0e-5f;
  return v;
}
KTR_WEAK int& NONLI_WAC() {
  static int v = 0;
  return v;
}
KTR_WEAK std::vector<float>& NONLI_GLF() {
  static std::vector<float> v;
  return v;
}
KTR_WEAK int NONLI_GLF_COUNT() { return static_cast<int>(NONLI_GLF().size()); }
KTR_WEAK void DEFOR_LIN() { not_in_this_build("DEFOR_LIN"); }
KTR_WEAK void DEFOR_RESTART_LIN() { not_in_this_build("DEFOR_RESTART_LIN"); }
KTR_WEAK void EXTRP_UPD() { not_in_this_build("EXTRP_UPD"); }

KTR_WEAK void MFILE_EXP() {}
KTR_WEAK LoresTable& LORES_TAB() {
  static LoresTable t;
  return t;
}


KTR_WEAK bool& restart_run() {
  static bool f = false;
  return f;
}
KTR_WEAK int contact_shsec_count() { return 0; }


#undef KTR_WEAK

}  // namespace ktr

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
KTR_WEAK int NONLI_GLF_COUNT() { return 0; }
KTR_WEAK void DEFOR_LIN() { not_in_this_build("DEFOR_LIN"); }
KTR_WEAK void DEFOR_RESTART_LIN() { not_in_this_build("DEFOR_RESTART_LIN"); }
KTR_WEAK void EXTRP_UPD() { not_in_this_build("EXTRP_UPD"); }

KTR_WEAK void MFILE_EXP() {}
KTR_WEAK LoresTable& LORES_TAB() {
  static LoresTable t;
  return t;
}

KTR_WEAK void design_case_current(int) {}
KTR_WEAK int design_case_dtl(int) { return 0; }

KTR_WEAK void DESIGN_VERI() { not_in_this_build("DESIGN_VERI"); }
KTR_WEAK void TABLE_EXE() {}
KTR_WEAK void VQFIL_CRE() {}
KTR_WEAK bool& restart_run() {
  static bool f = false;
  return f;
}
KTR_WEAK void BASCO_SRCH(int, int32_t&, int&) { not_in_this_build("BASCO_SRCH"); }
KTR_WEAK int contact_shsec_count() { return 0; }

KTR_WEAK void YQSTP_INI() { not_in_this_build("YQSTP_INI"); }
KTR_WEAK void YQSTP_MAN() { not_in_this_build("YQSTP_MAN"); }
KTR_WEAK void YQSTP_CLO() { not_in_this_build("YQSTP_CLO"); }
KTR_WEAK void RESTART_INI(int&) { not_in_this_build("RESTART_INI"); }
KTR_WEAK std::vector<double>& SDIS() {
  static std::vector<double> t;
  return t;
}

KTR_WEAK void LCFAC_SET(int, int&) { not_in_this_build("LCFAC_SET"); }
KTR_WEAK void PRELO_BAS(int, bool&) { not_in_this_build("PRELO_BAS"); }
KTR_WEAK void BEIST_STR() { not_in_this_build("BEIST_STR"); }
KTR_WEAK void TEMPL_STR(int) { not_in_this_build("TEMPL_STR"); }
KTR_WEAK void CELEM_CRE_VAV() { not_in_this_build("CELEM_CRE_VAV"); }
KTR_WEAK void YQSOL_NLI(int, bool) { not_in_this_build("YQSOL_NLI"); }
KTR_WEAK void YQSOL_GLF(int, bool, float&) { not_in_this_build("YQSOL_GLF"); }
KTR_WEAK int FOUND_COUNT() { return 0; }
KTR_WEAK void FOUND_CRE() { not_in_this_build("FOUND_CRE"); }
KTR_WEAK int EBEAR_COUNT() { return 0; }
KTR_WEAK int32_t EBEAR_I(int, int) { not_in_this_build("EBEAR"); }
KTR_WEAK float EBEAR_F(int, int) { not_in_this_build("EBEAR"); }
KTR_WEAK void EBEAR_BIND(int, int, const float[3]) { not_in_this_build("EBEAR"); }

#undef KTR_WEAK

}  // namespace ktr

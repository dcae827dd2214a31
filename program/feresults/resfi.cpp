/*
 * Opens the direct-access scratch file for the design code in force, taking its record length from
 * the code's own row, and stops the run when the open fails.
 */
#include "program/feresults/resfi.h"

#include <string>

#include "platform/edit.h"
#include "program/common/design_parameters.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

int resfi_record_words(DesignCode d_cod) {
  const DesignCodeRecord* r = design_code_record(d_cod);
  // A code without a row gives 0, which makes RESFI_OPE return before it opens anything.
  return r ? r->res_words : 0;
}

void RESFI_OPE() {
  const DesignCode code = D_COD();
  const int words = resfi_record_words(code);
  if (words == 0) return;
  const int ios = OPEN_DA(RES_UNIT, "DUM", "UNFORMATTED", "SCRATCH", words);
  // Only a status above 0 counts as a failure.
  if (ios <= 0) return;
  const std::string_view name = design_code().res_name;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found when trying to open a scratch RES-file for " + std::string(name) + " design code ");
  std::string status = "    I/O status IOSTAT =";
  plat::put_list_int(status, ios);
  mb.set(3, status);
  mb.set(4, "    please contact program responsible ");
  ERROR_STOP(4);
}

}  // namespace ktr

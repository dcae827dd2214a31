#include "program/feresults/resfi.h"

#include <string>

#include "platform/edit.h"
#include "program/common/design_parameters.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

int resfi_record_words(int d_cod) {
  switch (d_cod) {
    case 1:
    case 2:
    case 5: return 273;
    case 3: return 413;
    default: return 0;
  }
}

void RESFI_OPE() {
  const int code = D_COD();
  const int words = resfi_record_words(code);
  if (words == 0) return;
  const int ios = OPEN_DA(RES_UNIT, "DUM", "UNFORMATTED", "SCRATCH", words);
  if (ios <= 0) return;
  std::string_view name = code == 1 ? "NS" : code == 2 ? "EC2" : code == 3 ? "GM" : "QVR-ST-C502 2021";
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found when trying to open a scratch RES-file for " + std::string(name) + " design code ");
  std::string status = "    I/O status IOSTAT =";
  plat::put_list_int(status, ios);
  mb.set(3, status);
  mb.set(4, "    please contact program responsible ");
  ERROR_STOP(4);
}

}  // namespace ktr

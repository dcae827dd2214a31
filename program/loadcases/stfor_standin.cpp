// Weak stand-ins of the STFOR table until its reader is built: no records, so no set applies.
#include "program/loadcases/stfor.h"

#include <string>

#include "platform/edit.h"
#include "program/projectfiles/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

__attribute__((weak)) int stfor_count() { return 0; }
__attribute__((weak)) int stfor_identity(int) { return 0; }
__attribute__((weak)) void STFOR_RET(int id, float mm[2]) {
  mm[0] = mm[1] = 0.0f;
  const SectionCurRecord& s = SECTION_CUR();
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : cannot find STFOR data (subr. STFOR_RET)");
  mb.set(3, (plat::Line() << plat::A("   STFOR parameter set No. ") << plat::I(6, id)).str());
  mb.set(4, "   shell section part      ", s.part());
  mb.set(5, (plat::Line() << plat::A("   F-section No.           ") << plat::I(6, s.f_section())).str());
  mb.set(6, (plat::Line() << plat::A("   H-section No.           ") << plat::I(6, s.h_section())).str());
  ERROR_STOP(6);
}

}  // namespace ktr

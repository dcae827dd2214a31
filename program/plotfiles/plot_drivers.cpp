// The plot-file writer is not complete in this build: the design run names each plot file it
// was asked for in a counted warning, so that a missing file is never a silent one.
#include "program/plotfiles/plot_drivers.h"

#include <string>
#include <unordered_set>

#include "program/plotfiles/vqfil.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"

namespace ktr {

void VQFIL_CRE() {
  std::unordered_set<std::string> named;
  for (const VqfilRec& r : VQFIL_TABLE()) {
    if (r.stage != 0 || !named.insert(r.file.str()).second) continue;
    MessBuf& mb = mess_buf();
    mb.set(1, "");
    mb.set(2, "***WARNING*** QLM plot file not written, not available in this build: ", r.file.view());
    MESS_PRI(2);
    ++run_info().warnings;
  }
}

}  // namespace ktr

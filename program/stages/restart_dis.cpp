/*
 * Finds a node's stored displacement in two reads: the index entry leads to the node record, whose
 * word 8 gives the node's place among the current step's displacement records. The step state must
 * already hold the unit, the index and the step. The output is zeroed first, so an early return
 * leaves zeros.
 */
#include "program/stages/restart_dis.h"

#include <cstring>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/projectfiles/step_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

void RESTART_DIS(int internal_node, std::array<float, 6>& out) {
  out.fill(0.0f);
  StepState& s = step_state();
  if (internal_node < 1 || internal_node > static_cast<int>(s.nodrec.size())) return;
  const int info = s.nodrec[static_cast<size_t>(internal_node - 1)];
  if (info <= 0) return;
  uint32_t w[8];
  if (plat::unit_read_rec(s.unit, info, w, sizeof w) != 0) return;
  const int running = static_cast<int32_t>(w[7]);
  // Running numbers count from 1: first record 500 and running number 3 give record 502.
  const long long rec = s.cur.word_i(StepRec::kFirstNode) + running - 1LL;
  if (s.cur.word_i(StepRec::kFirstNode) <= 0 || plat::unit_read_rec(s.unit, rec, w, sizeof w) != 0) return;
  // This test must precede the node comparison, which would otherwise stop the run on an unwritten
  // record.
  if (w[1] == 0) return;   // never written: the step stored nothing for this node
  if (static_cast<int32_t>(w[1]) != internal_node) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR in RESTART_DIS : node No. ") << plat::I(8, internal_node)
                            << plat::A(" read node No. ") << plat::I(8, static_cast<int32_t>(w[1]))).str());
    mb.set(3, "    the STEP file does not hold the node displacements of this model");
    ERROR_STOP(3);
  }
  std::memcpy(out.data(), &w[2], 12);
}

}  // namespace ktr

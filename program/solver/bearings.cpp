// EBEAR_RESET and EBEAR_UPD: the states of the elastomeric bearings in the non-linear
// analysis.
#include <string>
#include "program/run/run_reset.h"

#include "platform/edit.h"
#include "program/elements/ihex.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eqsys.h"
#include "program/femodel/found_ebear.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"

namespace ktr {

// Keeps the state of the elastomeric bearings, carrying (word 1 = 1) or released (0), in step with
// the axial strain of their solid elements. EBEAR_RESET sets them all to carrying, EBEAR_UPD
// switches them from the current displacements, and EBEAR_PRI_STATES turns the strain left in word
// 12 into stress and force. Everything passes through the bearing table, so the reset must come
// before the first update.
void EBEAR_RESET() {
  MessBuf& mb = mess_buf();
  for (int b = 1; b <= EBEAR_COUNT(); ++b) {
    // Without a normal modulus the threshold SIT/EMO is no number and the bearing's matrix
    // has no stiffness along its axis.
    if (!(EBEAR_F(b, 7) > 0.0f)) {
      mb.set(2, "***ERROR met concerning EBEAR data ");
      mb.set(3, label_int("   normal direction modulus EMO not positive for external element No.: ", 6, EBEAR_I(b, 2)));
      mb.set(4, "   hint: check input EBEAR EMO= ");
      ERROR_STOP(4);
    }
    EBEAR_SET_I(b, 1, 1);
    EBEAR_SET_F(b, 12, 0.0f);
    // EBEAR_UPD zeroes the working threshold in word 11 at a release; word 13 keeps the starting
    // value for this copy.
    EBEAR_SET_F(b, 11, EBEAR_F(b, 13));
  }
}

void EBEAR_UPD() {
  static const std::string label = subr_label("EBEAR_UPD");
  MessBuf& mb = mess_buf();
  GelmtRec el;
  double x[60], u[60], eps[48];
  for (int b = 1; b <= EBEAR_COUNT(); ++b) {
    nli_read(NLI_GELMT, EBEAR_I(b, 3), el, label);
    element_state(el, 20, x, u);
    IHEX_STRA_GP(x, u, eps);
    const float nx = EBEAR_F(b, 4), ny = EBEAR_F(b, 5), nz = EBEAR_F(b, 6);
    // Products of the unit axis that project the six strains onto it. The axis (0.6, 0.8, 0) gives
    // 0.36, 0.64, 0, 0.48, 0, 0; the single shear products suit engineering shear strains.
    const float w[6] = {nx * nx, ny * ny, nz * nz, nx * ny, nx * nz, ny * nz};
    float sum = 0.0f;
    for (int g = 0; g < 8; ++g) {
      double en = 0.0;
      for (int k = 0; k < 6; ++k) en += eps[6 * g + k] * static_cast<double>(w[k]);
      sum = static_cast<float>(sum + en);
    }
    const float mean = 0.125f * sum;
    EBEAR_SET_F(b, 12, EBEAR_F(b, 10) + mean);
    // With a threshold of 0.0002 a mean of 0.0003 releases the bearing; the threshold is then 0,
    // so it carries again only at a mean of 0 or below.
    if (EBEAR_F(b, 11) >= mean) {
      if (EBEAR_I(b, 1) == 0) {
        EBEAR_SET_I(b, 1, 1);
        mb.set(1, label_int("     ->IN: external element No. ", 6, EBEAR_I(b, 2)));
        MESS_PRI(1);
      }
    } else if (EBEAR_I(b, 1) == 1) {
      EBEAR_SET_I(b, 1, 0);
      EBEAR_SET_F(b, 11, 0.0f);
      mb.set(1, label_int("     ->OUT : external element No. ", 6, EBEAR_I(b, 2)));
      MESS_PRI(1);
    }
  }
}

void EBEAR_PRI_STATES() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "  Elastomeric bearing data:");
  mb.set(3, "        ELX   STA       ARE       SIG       FOR");
  MESS_PRI(3);
  for (int j = 1; j <= EBEAR_COUNT(); ++j) {
    const int sta = EBEAR_I(j, 1);
    const float are = EBEAR_F(j, 9);
    float sig = 0.0f, force = 0.0f;
    // A released bearing prints zero stress and force although word 12 still holds its strain.
    if (sta > 0) {
      sig = EBEAR_F(j, 7) * EBEAR_F(j, 12);
      force = sig * are;
    }
    mb.set(1, (plat::Line() << plat::I(3, j) << plat::X(2) << plat::I(6, EBEAR_I(j, 2)) << plat::I(6, sta)
                            << plat::F(10, 3, are) << plat::F(10, 1, sig) << plat::F(10, 1, force)).str());
    MESS_PRI(1);
  }
}

namespace {
const RunReset bearings_reset_at_run_start([] { EBEAR_RESET(); });
}  // namespace

}  // namespace ktr

// CELEM_CRE_VAV and CELEM_UPD_VAV.
#include "program/solver/contact.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/elements/ihex.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"

namespace ktr {

// Manages contact elements that are closed (word 1 = 1) while compressed along their contact axis
// and open (0) otherwise. CELEM_CRE_VAV builds the CELM table from the contact sections and notes
// each record's number in nl_elm(8, e); celem_close_all closes all records again, and
// CELEM_UPD_VAV switches them from the current displacements. The table must be built before the
// other two have anything to work on.
int NCELM() { return static_cast<int>(CELM().size()); }

void celem_close_all() {
  for (CelmRec& c : CELM()) c.set_wi(1, 1);
}

// Rebuilds the table from nothing. The records start closed, with the element number in word 2 and
// the contact direction in words 4 to 6.
void CELEM_CRE_VAV() {
  const std::string label = subr_label("CELEM_CRE_VAV");
  std::vector<CelmRec>& celm = CELM();
  std::vector<CelmRec>().swap(celm);
  // Room for one record per design section: no section gives more than one.
  try {
    celm.reserve(static_cast<std::size_t>(std::max(dec_counters().ndsec, 0)));
  } catch (const std::exception&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "CELEM_CRE_VAV-CELM");
  }
  const int nelm = YQ_MODEL().NELM;
  // One entry more than there are elements, so that the 1-based element number can be the index.
  std::vector<char> taken(static_cast<std::size_t>(nelm) + 1, 0);
  MessBuf& mb = mess_buf();
  for (int i = 1; i <= dec_counters().ndsec; ++i) {
    GET_DSEC(i, label);
    GET_GSEC(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), label);
    const GsecRec& g = olc().gsec;
    if (g.wi(GsecRec::KIND) != 1 || g.wi(2) != 2) continue;
    const int e = g.wi(GsecRec::ELEM_INT);
    const int axis = g.wi(3);
    // Checked before e indexes taken and nl_elm and before the axis is fetched.
    if (e < 1 || e > nelm || axis < 1 || axis > 3) {
      mb.set(2, "***ERROR met in subr. CELEM_CRE_VAV ");
      mb.set(3, (plat::Line() << plat::A("   contact section ") << plat::A(g.part(), 8) << plat::A("  FS=")
                              << plat::I(4, g.wi(GsecRec::FSEC)) << plat::A("  HS=") << plat::I(4, g.wi(GsecRec::HSEC))).str());
      mb.set(4, (plat::Line() << plat::A("   first element No. ") << plat::I(8, e) << plat::A("  contact axis ")
                              << plat::I(4, axis)).str());
      mb.set(5, "   the element must be one of the solid model and the axis 1, 2 or 3 ");
      ERROR_STOP(5);
    }
    if (taken[static_cast<std::size_t>(e)]) continue;   // the first section fixes the direction
    taken[static_cast<std::size_t>(e)] = 1;
    CelmRec r{};
    r.set_wi(1, 1);
    r.set_wi(2, e);
    const auto a = g.axis(axis);
    for (int c = 0; c < 3; ++c) r.set_wf(4 + c, a[static_cast<std::size_t>(c)]);
    celm.push_back(r);
    // Read after push_back, so it is the 1-based number of the new record: the first contact
    // element gets 1.
    nl_elm(8, e) = NCELM();
  }
}

void CELEM_UPD_VAV() {
  static const std::string label = subr_label("CELEM_UPD_VAV");
  MessBuf& mb = mess_buf();
  GelmtRec el;
  double x[60], u[60], eps[48];
  for (CelmRec& c : CELM()) {
    const int e = c.wi(2);
    nli_read(NLI_GELMT, e, el, label);
    element_state(el, 20, x, u);
    IHEX_STRA_GP(x, u, eps);
    const float a1 = c.wf(4), a2 = c.wf(5), a3 = c.wf(6);
    // Weights that project the six strains onto the contact direction; the direction (0, 0, 1)
    // leaves just the third strain.
    const float w[6] = {a1 * a1, a2 * a2, a3 * a3, a1 * a2, a1 * a3, a2 * a3};
    float sum = 0.0f;
    for (int g = 0; g < 8; ++g) {
      double en = 0.0;
      for (int k = 0; k < 6; ++k) en += eps[6 * g + k] * static_cast<double>(w[k]);
      sum += static_cast<float>(en);
    }
    // Mean of the eight Gauss points, so one point in tension does not open the element while the
    // average stays compressive.
    const float mean = 0.125f * sum;
    if (mean < 0.0f && c.wi(1) == 0) {
      c.set_wi(1, 1);
      mb.set(1, (plat::Line() << plat::A("     IN: internal element No. ") << plat::I(6, e)).str());
      MESS_PRI(1);
    } else if (!(mean < 0.0f) && c.wi(1) == 1) {
      c.set_wi(1, 0);
      mb.set(1, (plat::Line() << plat::A("     ->OUT : internal element No. ") << plat::I(6, e)).str());
      MESS_PRI(1);
    }
  }
}

}  // namespace ktr

// EXECD as far as this build has a design run: the design mode (DM=V, S or A), the OLC
// loads, the load resultants of the KLN file, the BAS combination table with its checks and
// the equilibrium load cases, the print of the requested material data, the load scaling of
// the beam reference sections, the design-case checks and check prints of the run cases, and,
// without a design mode, the design model on the DEC-file and the beam sections. The design
// itself (sections checked by a code) is not in this build: an EXECD that orders a design mode
// prints the data and then stops with a clear message instead of ending as if it had designed.
#include "program/analysis/nonli_data.h"
#include "program/analysis/nonli_man.h"
#include "program/dabas/dabas.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/loadc.h"
#include "program/feresults/kln_file.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/lores.h"
#include "program/loadcases/rerov.h"
#include "program/projectfiles/dec_olc.h"
#include "program/projectfiles/decfi.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/temat.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/demod.h"
#include "program/projectfiles/demod_services.h"
#include "program/sections/besec.h"
#include "program/sections/brsec.h"

namespace ktr {

KTR_READER(EXECD_DMA) {
  int mode = 0;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (k == 2 && it == "INI") {
      set_design_mode(-1);
      return;
    }
    if (it == "?" || it == "??") return;
    if (it.starts_with("DM=") && it.len_trim() == 4 &&
        (it[3] == 'V' || it[3] == 'S' || it[3] == 'A')) {
      mode = it[3] == 'V' ? 1 : (it[3] == 'S' ? 2 : 3);
    } else {
      syntax_stop(" ***ERROR in EXECD data statement syntax for item :", it.view());
    }
  }
  set_design_mode(mode);
  // The OLC loads, before anything reads them.
  if (loadc_request_count() > 0 || fe_model().total_cases() > 0) LOADC_CRE("EXECD_DMA");
  // The load resultants of the KLN file, when LORES KLN= asks for them.
  if (lores_kln_request()) {
    if (kln_state().rsum_count <= 0) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR: analysis load resultants are wanted: (LORES KLN=)");
      mb.set(3, "           but no such data are stored on the attached KLN-file");
      mb.set(4, "           please remove LORES KLN= or check QUONDA.INP");
      ERROR_STOP(4);
    }
    LORES_KLN();
  }
  // The combinations are checked before any material or section data is touched, and the
  // equilibrium load cases solved when their data exist.
  ELC_RELEASE();
  if (!basco_terms().empty()) {
    BASCO_CRE();
    if (!rerov_table().empty() && !lores_table().empty()) ELC_CRE();
  }
  TEMAT_DEF_ALL();
  CONCR_PRI();
  REBAR_PRI();
  TENDO_PRI();
  // A NONLI statement: the run carries out its own FE analyses and designs on their results.
  if (!NONLI_PROGRAM().is_blank()) {
    for (std::string_view data : {"REROV", "LORES"}) {
      if (data == "REROV" ? rerov_table().empty() : lores_table().empty()) continue;
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR: some ", data, " data is given combined with non-linear FEA");
      mb.set(3, "           this combination is not implemented yet");
      mb.set(4, "           please remove ", data, " data from input");
      ERROR_STOP(4);
    }
    NONLI_MAN();
    return;
  }
  // The checks and prints of the run cases: with an OLC-file (run case 1) when design cases
  // exist, without one (run case 2) when DESEC statements give the sections; none when old
  // design-case files are attached or merged.
  const int decfi = decfi_settings().mode;
  const bool with_olc = olc_source().present();
  const bool design_model = mode == 0 && with_olc && !decas_table().empty();
  if ((decfi != 2 && decfi != 3) && (with_olc || !desec_table().empty())) {
    // Run case 1 first forms the load scaling factors of the beam reference sections.
    if (with_olc && !BRFOR_SETS().empty()) {
      if (BRSEC_SETS().empty()) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR: BRFOR data are given but no BRSEC data");
        mb.set(3, "           please remove BRFOR or give some BRSEC data");
        ERROR_STOP(3);
      }
      BRFAC_CRE();
    }
    if (!with_olc || !decas_table().empty()) {
      DECAS_CHE(1);
      DEPAR_CHE();
    }
    // Without a design mode, the design model of the OLC-file sections on a scratch (or new)
    // DEC-file, completed with the forces of every design case.
    if (design_model) {
      dec_alloc_case_tables();
      if (design_counts().ndc + design_counts().nfat > 0) {
        if (desec_table().empty()) DEMOD_CR1();
        else DEMOD_CR2();
        DEMOD_CHE();
      }
    }
    if (DEPAR_BLOCK().word(DeparBlock::kPrint) != 0) DEPAR_PRI();
    if (rerov_ver_flag()) ELC_PRI();
  }
  // The beam sections of the design model.
  if (design_model && (decfi != 2 && decfi != 3)) BESEC_MAN();
  if (mode > 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : the design run ordered by EXECD DM= is not available in this build");
    mb.set(3, "    the material data above have been read and checked");
    ERROR_STOP(3);
  }
  DABAS_EXECUTE();
}

}  // namespace ktr

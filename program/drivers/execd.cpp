// EXECD: the statement that starts the design run. The reader settles the design mode, then
// prepares what the design needs (the OLC loads, the load resultants of the KLN file, the
// OLC-file, the BAS combinations with their checks and the equilibrium load cases, the
// tendon material factors), prints the material data and hands over to the design driver
// DCODE_MAN, or to the FE analysis manager when a NONLI statement was given. The database
// output ends every EXECD.
#include "program/drivers/execd.h"
#include "program/common/nonli_data.h"
#include "program/drivers/nonli_man.h"
#include "program/dabas/dabas.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/design_cases.h"
#include "program/drivers/design_run.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/fsfac.h"
#include "program/feresults/lores.h"
#include "program/feresults/nonli.h"
#include "program/projectfiles/decfi.h"
#include "program/loadcases/rerov.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/temat.h"
#include "program/projectfiles/olcfi.h"
#include "program/sections/reloc.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

constexpr std::string_view kHelp[] = {
    "",
    " Help text:",
    " EXECD data statement syntax :",
    " Purpose:  order execution of current data",
    " Code check alternatives :",
    "   DM=V    : Verify user defined reinforcement",
    "   DM=S    : find necessary Section reinforcement",
    "   DM=A    : find necessary Area    reinforcement",
    " Help text :",
    "   ?       : print a template line for EXECD data statement",
    "   ??      : print HELP text lines for EXECD data statement",
    " Examples:",
    " EXECD         : no DEC-file, no code check",
    " EXECD DM=     :    DEC-file, no code check",
    " EXECD DM=V    :    DEC-file,    code check",
};
static_assert(std::size(kHelp) == 15);

constexpr std::string_view kTemplate[] = {"", " Template line:", " EXECD DM="};

void stop_lines(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int k = 1;
  for (std::string_view l : lines) mb.set(++k, l);
  ERROR_STOP(k);
}

// What every BAS combination holds, through its nested references.
struct BasFlags {
  bool elc = false, wave = false, fsfac = false;
};
BasFlags bas_flags() {
  BasFlags f;
  const BasTable& t = BAS_TAB();
  for (int p = 0; p < t.size(); ++p) {
    const BasRow& r = t.at(p);
    f.elc = f.elc || r.elc != 0;
    f.wave = f.wave || r.wave != 0;
    f.fsfac = f.fsfac || r.fsfac != 0;
  }
  return f;
}

}  // namespace

KTR_READER(EXECD_DMA) {
  if (count == 2) {
    Item it = items(2);
    UPCASE_KEY(0, it);
    if (it.starts_with("INI")) {
      set_design_mode(-1);
      return;
    }
    if (it.starts_with("??")) {
      reader::print_lines(kHelp);
      return;
    }
    if (it.starts_with("?")) {
      reader::print_lines(kTemplate);
      return;
    }
  }
  if (design_mode() >= 0) stop_lines({" ***ERROR: more than one EXECD data statement found"});
  int mode = 0;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (it == "DM=") mode = 0;
    else if (it == "DM=V") mode = 1;
    else if (it == "DM=S") mode = 2;
    else if (it == "DM=A") mode = 3;
    else reader::syntax_stop(" ***ERROR found in EXECD data statement, item:", it);
  }
  set_design_mode(mode);
  // From here on the stops are those of the run's work, not of this line.
  end_statement_place();

  // The OLC loads, before anything reads them.
  if (loadc_request_count() > 0 || fe_model().total_cases() > 0) LOADC_CRE("EXECD_DMA");
  // The load resultants of the KLN file, when LORES KLN= asks for them.
  if (lores_kln_request()) {
    if (kln_state().rsum_count <= 0)
      stop_lines({" ***ERROR: analysis load resultants are wanted: (LORES KLN=)",
                  "           but no such data are stored on the attached KLN-file",
                  "           please remove LORES KLN= or check QUONDA.INP"});
    LORES_KLN();
  }
  OLC_STATUS();
  // The model's parts are known from here: location lines that name none of them.
  LOCATION_PART_CHE();
  // The combinations and what they hold, and the equilibrium load cases.
  ELC_RELEASE();
  if (!basco_terms().empty()) {
    BASCO_BUILD();
    // A design that restarts from a stored stage, on a road that reads the STEP files; an
    // attached or merged DEC-file brings its design cases' forces as they were made. Checked
    // before the OLC terms of a run without OLC load cases: a restart without the in-house
    // analysis meets both, and the road is what to mend first.
    const int dec_mode = decfi_settings().mode;
    if (dec_mode != 2 && dec_mode != 3) {
      const bool in_house = !NONLI_PROGRAM().is_blank() && !nonli_external_solver();
      const int nsr = NONLI_NSR();
      const std::string road = NONLI_PROGRAM().is_blank() ? std::string("this run has no NONLI statement")
                               : !in_house ? "this run: NONLI FEA=" + NONLI_PROGRAM().str()
                                           : "this run: NONLI NSR=" + std::to_string(nsr);
      BASCO_RESTART_CHE(in_house && nsr == 0, road);
    }
    BASCO_OLC_CHE();
    if (!rerov_table().empty() && !lores_table().empty()) ELC_CRE();
    const BasFlags f = bas_flags();
    if (f.elc) {
      if (rerov_table().empty())
        stop_lines({" ***ERROR: some BASCO loadcase is given with ELC", "           but no REROV data are found",
                    "           please remove ELC or give REROV data"});
      if (lores_table().empty())
        stop_lines({" ***ERROR: some BASCO loadcase is given with ELC",
                    "           REROV data are given but no LORES data are found",
                    "           please remove ELC, or", "           give LORES input data, or",
                    "           give LORES KLN= if KLN-file contains load resultants"});
    }
    if (f.wave && I_WAV() == 0)
      stop_lines({" ***ERROR: neither DEPAR I_WAV=1 nor I_WAV=-1 is given in input data",
                  "           this parameter must be defined by user when wave loads are present"});
    if (f.fsfac) {
      if (fsfac_table().empty())
        stop_lines({" ***ERROR: some BASCO loadcase is defined with TYP=F", "           but no FSFAC data is given",
                    "           please remove TYP=F or give FSFAC data"});
      DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 1;
    }
  }
  TEMAT_DEF_ALL();
  CONCR_PRI();
  REBAR_PRI();
  TENDO_PRI();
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
  } else {
    DCODE_MAN();
  }
  DABAS_EXECUTE();
}

}  // namespace ktr

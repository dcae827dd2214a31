// NONLI_MAN and NONLI_CHE.
#include "program/drivers/nonli_man.h"

#include <algorithm>
#include <string>

#include "platform/edit.h"
#include "platform/os.h"
#include "program/drivers/design_run.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/drivers/nonli_exe.h"
#include "program/analysis/tfile.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/decas.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/rerov.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/tmpnl.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_layout.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "program/femodel/stage_data.h"
#include "program/drivers/yqsol_man.h"
#include "program/stages/design_nodes.h"

namespace ktr {

namespace {

// Puts the given lines in message slots 2 and up and passes the last slot used to ERROR_STOP:
// three lines fill slots 2, 3 and 4 and give ERROR_STOP(4). It does not return, and the checks
// below rely on that: the code after them takes the tested condition as met.
[[noreturn]] void stop(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int k = 1;
  for (std::string_view l : lines) mb.set(++k, l);
  ERROR_STOP(k);
}

// The routine name padded with blanks to ITEM_LEN, built at the first call. It is static so that
// the view label80 takes of it stays valid after the call.
const std::string& nonli_man_label() {
  static const std::string s = [] {
    std::string t = "      subroutine NONLI_MAN";
    t.resize(ITEM_LEN, ' ');
    return t;
  }();
  return s;
}
std::string_view label80() { return std::string_view(nonli_man_label()).substr(0, 80); }

// The part after the last slash: "a/b/T1.FEM" gives "T1.FEM", and a name without a slash comes
// back whole. Only "/" separates, so a backslash stays part of the name.
std::string base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Step 4: the L-file of the RFILE folder copied into the work folder under its own name.
void copy_lfile(const RfileData& rf) {
  // Without a RFILE folder nothing is copied, and an L-file already in the work folder is used as
  // it stands.
  if (rf.prefix.is_blank()) return;
  std::string folder = rf.prefix.str();
  for (char& c : folder)
    if (c == '\\') c = '/';
  std::string source = folder + "/" + rf.lfile.str();
  // A source that is not there is no error here: NONLI_MAN then looks for the L-file itself and
  // goes on without it when it finds none.
  if (!plat::file_exists(source)) return;
  const std::string target = plat::abs_path(base_name(rf.lfile.view()));
  if (plat::copy_file(source, target) != 0)
    stop({"***ERROR met when trying to copy: " + source, "   found in subr. NONLI_MAN"});
  MessBuf& mb = mess_buf();
  mb.set(1, " input data file copied:   ", source);
  MESS_PRI(1);
}

[[noreturn]] void analysis_stop(std::string_view first, std::string_view second) {
  stop({first, second, "           please see Users Manual or contact program responsible"});
}

// The text followed by the number in a field four columns wide.
std::string i4(std::string_view text, int v) { return (plat::Line() << plat::A(text) << plat::I(4, v)).str(); }

// Null stands for NONLI_EXT; the choice is made when NONLI_MAN reaches the call, so a driver must
// be installed before that.
AnalysisDriver g_driver = nullptr;

}  // namespace

void set_analysis_driver(AnalysisDriver driver) { g_driver = driver; }

// Works in a fixed order: input files first, then the counters and design-case tables, then the
// material checks that use them, and the solver last. Each failed check ends the run, so a driver
// starts only when all checks that apply to its settings have passed. Checks under nsr > 0 do not
// hold for an in-house run with NSR=0.
void NONLI_MAN() {
  RfileData& rf = rfile_data();
  const int nsr = NONLI_NSR();
  if (rf.tfile.is_blank())
    stop({"***ERROR : the presence of a NONLI statement flags FEM-analyses,", "           but no T-file is attached! ",
          "           give RFILE TFI=Tx.FEM  or contact program responsible"});
  const std::string lname = rf.lfile.str();
  // The copy comes before the existence test, so that an L-file just fetched is found by it. The
  // merge in turn comes before the T-file is opened on its unit.
  copy_lfile(rf);
  if (!lname.empty() && plat::file_exists(lname)) {
    LFILE_APP();
    MessBuf& mb = mess_buf();
    mb.set(1, " " + lname + " is appended to " + with_first_letter(lname, 'T'));
    MESS_PRI(1);
  }
  const int ios = OPEN_SEQ(TFILE_UNIT, rf.tfile.raw(), "FORMATTED", "OLD");
  if (ios != 0) {
    std::string l2, l3, l4;
    plat::put_list_text(l2, "***ERROR when opening T-file : ");
    plat::put_list_text(l2, rf.tfile.view());
    plat::put_list_text(l3, "   Fortran OPEN status       : ");
    plat::put_list_int(l3, ios);
    plat::put_list_text(l4, "   please contact program responsible if necessary");
    stop({l2, l3, l4});
  }
  // The single external run leaves here, so none of the tables and checks below are made by this
  // routine for it. Past this point an external run has an NSR other than 0.
  if (nonli_external_solver() && nsr == 0) {
    QUOND_EXE();
    DCODE_MAN();
    return;
  }
  // Either kind of statement is enough: no DECAS but one STEPC set gives 0 + 1 and passes.
  const int ndecas = decas_table().count();
  if (nsr > 0 && ndecas + static_cast<int>(STEPCS_SETS().size()) <= 0)
    stop({" ***ERROR : the presence of a NONLI statement flags element analyses, ",
          "            but no DECAS or STEPC statements are found ! ",
          "            please see Users Manual or contact program responsible"});
  DecCounters& dc = dec_counters();
  dc.ndsec = olc().total_sections;
  dc.nparts = static_cast<int>(PART_TAB().size());
  if (ndecas > 0) {
    DECAS_CHE(2);
    if (design_counts().nfat > 0 && !design_code().fatigue)
      stop({" ***ERROR: fatigue limit state (FLS) is given in a DECAS stmt.",
            "           FLS is only implemented for NS3473 and QVR OS", "           please remove FLS or change design code"});
    DESEC_PRI();
  }
  DesignCounts& counts = design_counts();
  // At least one design case is kept, so the tables sized by ndc below are never empty: 0 becomes
  // 1, while 5 stays 5.
  counts.ndc = std::max(counts.ndc, 1);
  DecTables& t = dec_tables();
  const std::size_t ndc = static_cast<std::size_t>(counts.ndc);
  assign_or_stop(t.dres, ndc, DresRec{}, -1, "NONLI_MAN-DRES");
  if (tres_flag() == 1) assign_or_stop(t.tres, ndc, TresRec{}, -1, "NONLI_MAN-TRES");
  if (dc.nparts > 0) {
    // The part table is copied whole; running out of memory in the copy is reported through
    // ALLOC_ERR instead of leaving as an exception.
    try {
      DEC_PART() = PART_TAB();
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(-1, "NONLI_MAN");
    }
    DEPAR_CHE();
  }
  decfi_settings().node_file = -1;
  assign_or_stop(t.dist, ndc, DistEntry::empty(), -1, "RCASE1,DIST");
  DEMOD_CR1();
  DEMOD_CHE();
  DENOD_CRE();
  if (nsr > 0 && cmpnl_table().count() == 0)
    analysis_stop(" ***ERROR: the presence of a NONLI statement flags non linear element analyses,",
                  "           but no CMPNL statement(s) are found.");
  // Sections are numbered from 1 and handled one at a time: GET_DSEC makes section i the current
  // one, CMPNL_SEC works on it and PUT_DSEC stores it again. Sections whose kind word is 0 or less
  // are neither changed nor stored.
  if (nsr > 0) {
    for (int i = 1; i <= dc.ndsec; ++i) {
      GET_DSEC(i, label80());
      if (SECTION_CUR().word_i(SectionCurRecord::kKind) > 0) {
        CMPNL_SEC();
        PUT_DSEC(i, label80());
      }
    }
  }
  if (nsr > 0 && rmpnl_table().count() == 0)
    analysis_stop(" ***ERROR: the presence of a NONLI statement flags non linear element analyses,",
                  "           but no RMPNL statement(s) are found.");
  // TMPNL is required only when tendon layers exist, unlike CMPNL and RMPNL, which every run with
  // NSR above 0 needs.
  if (nsr > 0 && !telay_layers().empty() && tmpnl_table().count() == 0)
    analysis_stop(" ***ERROR: the presence of a NONLI statement flags non-linear element analyses,",
                  "           tendons are present but no TMPNL statement(s) are found.");
  if (rerov_ver_flag()) ELC_PRI();
  // The in-house solver takes this road for any NSR, and NONLI_CHE is not called on it.
  if (!nonli_external_solver()) {
    YQSOL_MAN();
    return;
  }
  // NONLI_CHE may change the TAC and WAC settings, so it runs before NONLI_PRI and the driver.
  NONLI_CHE();
  NONLI_PRI();
  // The contact elements are made in NONLI_EXT, once the T-file is expanded into the card
  // files whose GELREF1 cards give their materials.
  (g_driver ? g_driver : NONLI_EXT)();
}

namespace {

// The texts of one kind of analysis load case checked by NONLI_CHE.
struct LoadCaseKind {
  // The first two are for a load case number not given, the next two for one above the range, and
  // the last two are printed when the number is accepted.
  std::string_view missing, assign, range, range_text, printed1, printed2;
};
constexpr LoadCaseKind kThermal{"***Error : thermal loads (TEMPL) are defined in some DECAS statement(s)",
                                "           please give NONLI .... TAC=alc",
                                "***Error : thermal loads (TEMPL) are defined in some DECAS statement(s)",
                                "           but the assigned analysis loadcase No. in the NONLI TAC=",
                                " The results of TEMPL thermal loads ",
                                " will be stored as analysis loadcase No."};
constexpr LoadCaseKind kWater{"***Error : water pressure in cracks loads (WPARE) are defined in some DECAS statement(s)",
                              "           please give NONLI .... WAC=alc",
                              "***Error : water pressure in cracks (WPARE) are defined in some DECAS statement(s)",
                              "           but the assigned analysis loadcase No. in the NONLI WAC=",
                              "    The results of water pressure in cracks defined by WPARE statement(s)",
                              "    will be stored as analysis loadcase No."};

// The load case of a kind the design cases use: 1 when loads are combined, else the one the
// statement gave, which must be an OLC load case.
void check_load_case(const LoadCaseKind& k, bool lco, int nolc, std::int32_t& alc) {
  if (lco) {
    // Overrides the number in the statement and needs no range check: with loads combined, a given
    // 7 becomes 1. As alc is a reference, the change lands in the settings.
    alc = 1;
  } else if (alc < 1) {
    stop({k.missing, "           but no analysis loadcase is assigned in the NONLI statement", k.assign});
  } else if (alc > nolc) {
    // The upper limit itself is legal: with 12 OLC load cases, 12 passes and 15 stops the run.
    stop({k.range, i4(k.range_text, alc), i4("           is out of range, legal range is 1-", nolc)});
  }
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, k.printed1);
  mb.set(3, i4(k.printed2, alc));
  MESS_PRI(3);
}

}  // namespace

// Settles the analysis load cases for thermal loads and for water pressure in cracks, each checked
// only if some design case uses that load. An unused WAC is set to 0, whereas an unused TAC keeps
// the value it had.
void NONLI_CHE() {
  NonliSettings& s = nonli_settings();
  const std::vector<DeprEntry>& cases = DEPR_ARR();
  if (cases.empty()) {
    s.wac = 0;
    return;
  }
  const int nolc = olc_counters().olcs;
  const bool lco = nonli_flag(s.lco);
  bool thermal = false;
  // Design cases count from 1 here, and the search ends at the first one with a value above 0.
  for (int k = 1; k <= static_cast<int>(cases.size()) && !thermal; ++k) thermal = design_case_dtl(k) > 0;
  if (thermal) check_load_case(kThermal, lco, nolc, s.tac);
  if (std::any_of(cases.begin(), cases.end(), [](const DeprEntry& d) { return d.int_at(172) > 0; }))
    check_load_case(kWater, lco, nolc, s.wac);
  else
    s.wac = 0;
}

}  // namespace ktr

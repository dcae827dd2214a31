// NONLI_EXT, NONLI_EXE, DISPL_DIF and GCORD_UPD.
#include "program/drivers/nonli_exe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/analysis_loads.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/scqs.h"
#include "program/drivers/design_run.h"
#include "program/analysis/cards.h"
#include "program/analysis/contact.h"
#include "program/analysis/defor.h"
#include "program/analysis/model_pre.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/drivers/nonli_man.h"
#include "program/analysis/tfile.h"
#include "program/feresults/fe_cards.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/mcftgm.h"
#include "program/feresults/rfile.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/temat.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/besec.h"
#include "program/solver/solver_services.h"
#include "program/tables/table_entries.h"
#include "program/drivers/table_exe.h"
#include "program/stages/besec_run.h"
#include "program/stages/design_nodes.h"

namespace ktr {

namespace {

// Byte offsets in a design-case record of DEPR_ARR (its DTL= identity is design_case_dtl's:
// byte 160 is the FSFAC set, no thermal load).
constexpr int DEPR_TEXT = 0, DEPR_LIMIT = 124, DEPR_WATER = 172, DEPR_FLAGS = 224;
// A word position counted from 1, so it is used with -1: the six words 32 to 37 are the indices 31
// to 36.
constexpr int W_DEFOR = 32;   // eps1 ... kappa12 in a design-case block

void print2(std::string_view l2) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, l2);
  MESS_PRI(2);
}

// " Start analyses, design case   1  <load text>  <limit state>"
std::string case_line(std::string_view head, int i) {
  // Design cases count from 1 and their records from 0: case 1 is record 0.
  const DeprEntry& d = DEPR_ARR()[static_cast<std::size_t>(i - 1)];
  return (plat::Line() << plat::A(head) << plat::I(3, i) << plat::X(2) << plat::A(d.field(DEPR_TEXT, 9), 9) << plat::X(2)
                       << plat::A(d.field(DEPR_LIMIT, 4), 4)).str();
}

[[noreturn]] void sorry_stop() {
  MessBuf& mb = mess_buf();
  mb.set(2, "***SORRY : non-linear QUONDA solid elements are not verified and should not be used");
  mb.set(3, "           use QUONDA non-linear shell elements or linear solid elements");
  ERROR_STOP(3);
}

[[noreturn]] void node_stop(std::string_view routine, int k, int ios) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found in subr. ", routine, label_int(" when reading or writing NOD-file record ", 6, k));
  mb.set(3, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
  mb.set(4, "    please contact program responsible");
  ERROR_STOP(4);
}

// Column c (an analysis load case) of DOLC, which must hold it.
const float* dolc_column(int c, std::string_view what) {
  // Six floats make a column and columns count from 1: c = 3 needs at least 18 floats and gives
  // the address of d[12]. The pointer is into dolc itself, so it holds until that vector is
  // assigned or resized.
  const std::vector<float>& d = olc().dolc;
  if (c < 1 || static_cast<std::size_t>(6 * c) > d.size()) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : NONLI ") << plat::A(what) << plat::I(0, c)
                            << plat::A(" names no load column of the OLC-file, which has ")
                            << plat::I(0, static_cast<long long>(d.size() / 6))).str());
    mb.set(3, "    found in subr. DISPL_DIF");
    ERROR_STOP(3);
  }
  return &d[static_cast<std::size_t>(6 * (c - 1))];
}

// n is the number of lines printed: 2 before the first run of a case, where a difference has no
// meaning yet, and 3 after a solver run.
void disp_lines(int n, int node, float dmax, float ddiff) {
  MessBuf& mb = mess_buf();
  mb.set(1, (plat::Line() << plat::A(" node No.                 ") << plat::I(6, node)).str());
  mb.set(2, (plat::Line() << plat::A(" max node displacement    ") << plat::F(10, 6, dmax)).str());
  if (n == 3) mb.set(3, (plat::Line() << plat::A(" displacement difference  ") << plat::F(10, 6, ddiff)).str());
  MESS_PRI(n);
}

}  // namespace

// NSR is the largest number of non-linear runs for a design case. With NSR=0 the linear analysis
// of the first part feeds the design directly.
void NONLI_EXT() {
  nonli_ext_prepare();
  if (NONLI_NSR() > 0) NONLI_EXE();
  nonli_ext_finish();
}

// Runs the solver once, also with NSR=0, and builds the node and deformation data that the
// non-linear runs start from. The model checks come before TFILE_WRI, so a model that cannot be
// used stops before any solver time is spent.
void nonli_ext_prepare() {
  const int nsr = NONLI_NSR();
  AnalysisModel& m = analysis_model();
  print2(" Start FEA in cooperation with QUONDA");
  TFILE_EXP();
  celem_reset();
  if (nsr > 0) {
    MODEL_PRE();
    // The contact elements read the GELREF1 cards of the expansion and the material table.
    if (contact_shsec_count() > 0) CELEM_CRE();
  }
  GENER_APP();
  LCASE_APP();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, (plat::Line() << plat::A("    Number of shell elements with sections found ") << plat::I(6, m.shell_elements)).str());
  mb.set(3, (plat::Line() << plat::A("    Number of solid elements with sections found ") << plat::I(6, m.solid_elements)).str());
  MESS_PRI(3);
  // Solid elements with sections are refused for non-linear runs alone; with NSR=0 the same model
  // goes on to the linear run.
  if (nsr > 0 && m.solid_elements > 0) {
    mb.set(2, " ***ERROR: no non-linear FEM-analyses can be run because QUONDA     ");
    mb.set(3, "           can not handle a model with non-linear solid elements    ");
    ERROR_STOP(3);
  }
  // The rebuilt T-file leaves the MORSSOL cards out: no solver run on a model without them.
  if (nsr > 0 && m.N_MORSSOL > 0) sorry_stop();
  TFILE_WRI(1);
  print2(" End T-file read");
  mb.blank(1);
  mb.set(2, " FEA data : ");
  mb.set(3, "    T-file name            : ", rfile_data().tfile.view());
  mb.set(4, "    Path to QUONDA.EXE     : ", nonli_settings().solver_path.view());
  MESS_PRI(4);
  print2(" Start  QUONDA run");
  QUOND_EXE();
  mb.set(1, " End    QUONDA run");
  MESS_PRI(1);
  RFILE_OPE();
  ELEM_CRE();
  NODE_OLC();
  // Taken after NODE_OLC has run. DISPL_DIF loops to this count, and GCORD_UPD refuses a T-file
  // with more nodes.
  dec_counters().nnode = olc().total_nodes;
  NODE_IND();
  DEFOR_LIN();
  DENOD_CRE();
  // Opened ahead of the non-linear runs; DESIGN_VERI later finds the RES-file open and reuses it.
  if (D_COD() == DCOD_GM && design_mode() > 0) {
    MCFTGM_INI();
    RESFI_OPE();
  }
}

void nonli_ext_finish() {
  EXTRP_UPD();
  // Mode 0 (EXECD without a check) skips the verification but still gets tables and plot files.
  // Modes 1, 2 and 3 all take DESIGN_VERI here.
  if (design_mode() > 0) {
    DEMOD_CH1();
    DESIGN_VERI();
  }
  TABLE_EXE();
  VQFIL_CRE();
  BESEC_MAN();
}

// For each design case, repeats solver runs with updated cards until the displacements settle or
// NSR runs are used up. A run feeds the next through the NOD-file: DISPL_DIF stores the
// displacements there and GCORD_UPD reads them back.
void NONLI_EXE() {
  const NonliSettings& s = nonli_settings();
  const AnalysisModel& m = analysis_model();
  TematRec scratch = TematRec::defaults();
  TEMAT_DEF(scratch);
  // EXECD sets this flag to 1 when a BAS combination holds FSFAC loads; it is cleared before the
  // cases are run.
  DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 0;
  const int tac = s.tac, wac = s.wac;
  const bool lco = nonli_flag(s.lco), idk = nonli_flag(s.idk), geometry = nonli_flag(s.var_geometry);
  const int nsr = NONLI_NSR();
  if (card_count(CARD_BEIST) > 0) {
    // Sized for the larger of the two section counts: with 40 and 55 there is room for 55. The
    // inner max keeps a negative count from turning into a huge unsigned size.
    const int sections = std::max(dec_counters().ndsec, olc().total_sections);
    assign_or_stop(THST(), static_cast<std::size_t>(THST_WORDS) * static_cast<std::size_t>(std::max(sections, 0)), 0.0f,
                   -1, "THST");
  }
  MessBuf& mb = mess_buf();
  const int ndc = design_counts().ndc, ndsec = dec_counters().ndsec;
  for (int i = 1; i <= ndc; ++i) {
    print2(case_line(" Start analyses, design case ", i));
    // A reference into DEPR_ARR that is used until the end of the turn, so nothing called in the
    // loop may resize that array.
    const DeprEntry& d = DEPR_ARR()[static_cast<std::size_t>(i - 1)];
    const bool thermal = design_case_dtl(i) > 0, water = d.int_at(DEPR_WATER) > 0;
    std::int32_t flags[6];
    // Six 32-bit words at bytes 224, 228 and so on to 244, copied before the runs and used after
    // them, where a zero among them leads to STRAIN_SEL.
    for (int c = 0; c < 6; ++c) flags[c] = d.int_at(DEPR_FLAGS + 4 * c);
    // The thermal and water-pressure cards are the case's own: those of the case before are
    // not copied into its T-files (a case without DTL= has no thermal load, and water pressure
    // enters from its second run on).
    N_TPLOA() = 0;
    N_WPLOA() = 0;
    if (card_count(CARD_BEIST) > 0) BEIST_CRE(i);
    else DEPR_ARR()[static_cast<std::size_t>(i - 1)].set_int(DEPR_BEISTE, 0);
    if (celem_defined()) {
      int n = 0;
      CELEM_UPD(i, n);
      mb.set(1, (plat::Line() << plat::A(" number of contact element changes: ") << plat::I(6, n)).str());
      MESS_PRI(1);
    }
    if (lco) LCOMB_CRE(i);
    // Starts a case from the deformations of the case before; case 1 has none before it. For case
    // 3 words 32 to 37 go from dres[1] to dres[2], section by section, and PUT_DSEC stores the
    // change before the next section is fetched.
    if (i >= 2 && idk) {
      DecTables& t = dec_tables();
      for (int j = 1; j <= ndsec; ++j) {
        GET_DSEC(j, "NONLI_EXE");
        std::memcpy(&t.dres[static_cast<std::size_t>(i - 1)][W_DEFOR - 1], &t.dres[static_cast<std::size_t>(i - 2)][W_DEFOR - 1],
                    6 * sizeof(std::uint32_t));
        PUT_DSEC(j, "NONLI_EXE");
      }
    }
    float dmax = 0.0f, ddiff = 0.0f;
    int node = 0;
    // Stores displacements for this case before its first run. GCORD_UPD needs them in run 1, and
    // the difference after run 1 is measured against them.
    DISPL_DIF(i, dmax, ddiff, node);
    disp_lines(2, node, dmax, ddiff);
    bool converged = false;
    for (int k = 1; k <= nsr; ++k) {
      print2((plat::Line() << plat::A(" QUONDA run No. ") << plat::I(5, k)).str());
      // Comes before TFILE_WRI, so that the T-file of this run can carry the moved coordinates.
      // They follow the displacements stored by the latest DISPL_DIF for this case.
      if (geometry) GCORD_UPD(i);
      const bool decks = card_count(CARD_MORSE) > 0;
      if (decks) {
        SCQS_STIF(i);
        MORSE_UPD();
      }
      if (thermal && decks) SCQS_LOAD(i, 1, tac);
      if (water && k >= 2 && decks) SCQS_LOAD(i, 2, wac);
      // The contact elements' moduli reach the solver through their MISOSEL cards.
      if (celem_defined()) CELEM_MISO_WRI();
      // The same choice decides how DISPL_DIF reads the results: with LCO= it takes load case 1
      // alone, otherwise it combines the load columns.
      TFILE_WRI(lco ? 2 : 1);
      QUOND_EXE();
      RFILE_ROP();
      DISPL_DIF(i, dmax, ddiff, node);
      disp_lines(3, node, dmax, ddiff);
      // The comparison is strict: with NDT at 0.001 a difference of 0.0008 ends the case and one
      // of exactly 0.001 does not. With NDT=0 no run can pass.
      converged = s.ndt > ddiff;
      if (converged) break;
      // Reached when the run did not pass, so a case that has converged skips this step.
      if (decks) STRAI_ELM8(i);
      if (m.N_MORSSOL > 0) sorry_stop();
    }
    if (!converged) NONLI_NOT_CONVERGED(i, d.field(DEPR_TEXT, 9), nsr, ddiff);
    DEFOR_UPD(i);
    if (std::any_of(flags, flags + 6, [](std::int32_t f) { return f == 0; })) STRAIN_SEL(i, flags);
    print2(case_line(" End analyses, design case ", i));
  }
}

// For each node, forms the new displacements of case i, replaces the stored ones in the NOD-file
// and measures the change. ddiff belongs to the node with the largest displacement and is not the
// largest change in the model. Because the stored values are replaced, a second call on the same
// results would give a difference of 0.
void DISPL_DIF(int i, float& dmax, float& ddiff, int& node) {
  dmax = ddiff = 0.0f;
  node = 0;
  float largest = 0.0f;
  const NonliSettings& s = nonli_settings();
  const bool lco = nonli_flag(s.lco);
  const DeprEntry& d = DEPR_ARR()[static_cast<std::size_t>(i - 1)];
  const bool thermal = design_case_dtl(i) > 0, water = d.int_at(DEPR_WATER) > 0;
  OlcState& o = olc();
  // Null exactly when LCO= is on; the tests of t below choose between the two ways of forming D.
  const OlcFileTables* t = lco ? nullptr : &olc_open_tables();
  // Must come before the dolc_column calls, since assign can move the storage they point into. The
  // pointers then see the values of the current node, because the node loop writes the columns in
  // place.
  if (t) o.dolc.assign(static_cast<std::size_t>(6 * t->head.columns()), 0.0f);
  const float* tac = nullptr;
  const float* wac = nullptr;
  if (t && thermal) tac = dolc_column(s.tac, "TAC=");
  if (t && water) wac = dolc_column(s.wac, "WAC=");
  const int nodes = dec_counters().nnode;
  DistEntry e;
  std::array<float, 12> v{};
  std::array<float, 6> D{};
  NodHead head;
  for (int k = 1; k <= nodes; ++k) {
    int ios = nod_read_case(k, i, head, e);
    if (ios != 0) node_stop("DISPL_DIF", k, ios);
    const int sup = head.super, inode = head.inode;
    int ndof = 0;
    // Kept before the entry takes the new values; ddiff is measured from these.
    const float u0[3] = {e.disp(0), e.disp(1), e.disp(2)};
    if (lco) {
      NODDIS(sup, 1, 1, inode, ndof, v);
      std::copy(v.begin(), v.begin() + 6, D.begin());
    } else {
      for (int r = 1; r <= t->head.loads(); ++r) {
        NODDIS(sup, 1, t->lcno_at(r, 2), inode, ndof, v);
        // Entry 5 of the row is the column, counted from 1. Column 3 starts at float 12 and takes
        // 12 to 17; when entry 4 is positive the second six values of v fill the next column, 18
        // to 23.
        float* col = &o.dolc[static_cast<std::size_t>(6 * (t->lcno_at(r, 5) - 1))];
        std::copy(v.begin(), v.begin() + 6, col);
        if (t->lcno_at(r, 4) > 0) std::copy(v.begin() + 6, v.end(), col + 6);
      }
      DECAS_LOADVEC(i, D);
      // The TAC= and WAC= columns are added with factor 1 on top of the combination, and only
      // without LCO=.
      for (int c = 0; c < 6; ++c) {
        if (tac) D[static_cast<std::size_t>(c)] += tac[c];
        if (wac) D[static_cast<std::size_t>(c)] += wac[c];
      }
    }
    for (int c = 0; c < 6; ++c) e.set_f(4 + c, D[static_cast<std::size_t>(c)]);
    ios = nod_write_case(k, i, e);
    if (ios != 0) node_stop("DISPL_DIF", k, ios);
    // Length of the first three components. D = (3, 4, 0) after u0 = (3, 3, 0) gives dmax 5 and
    // ddiff 1.
    const float n = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
    // With >= the later of two equal nodes is reported, and a model that does not move at all
    // still names a node instead of 0.
    if (n >= largest) {
      const float a = D[0] - u0[0], b = D[1] - u0[1], c = D[2] - u0[2];
      dmax = n;
      ddiff = std::sqrt(a * a + b * b + c * c);
      node = head.ext;
      largest = n;
    }
  }
}

// Record 3k-1 of the card file is read and record 3k written, for node 2 records 5 and 6. The
// source card stays as it was, so displacements are added to the same base coordinates in each run
// and do not pile up.
void GCORD_UPD(int i) {
  const int nodes = card_count(CARD_GNODE);
  const int unit = card_file(CARD_GCORD).unit;
  Card c;
  DistEntry e;
  for (int k = 1; k <= nodes; ++k) {
    int st = plat::unit_read_rec(unit, 3LL * k - 1, c.c.data(), CARD_LEN);
    if (st != 0) READ_ERR(unit, 3LL * k - 1, st, "GCORD_UPD");
    double x[4];
    for (int f = 1; f <= 4; ++f)
      if (!c.field(f, x[f - 1])) {
        MessBuf& mb = mess_buf();
        mb.set(2, (plat::Line() << plat::A(" ***ERROR : field") << plat::I(2, f) << plat::A(" of GCOORD card No.") << plat::I(9, k)
                                << plat::A(" is not a number")).str());
        mb.set(3, " ", trimmed(c.text()));
        mb.set(4, "    subr. GCORD_UPD");
        ERROR_STOP(4);
      }
    // Checked before the NOD-file is read, which is filled for nnode nodes.
    if (k > dec_counters().nnode) {
      MessBuf& mb = mess_buf();
      mb.set(2, label_int(" ***ERROR found in subr. GCORD_UPD: the T-file has more nodes than the design model,", 9, dec_counters().nnode));
      mb.set(3, " ", trimmed(c.text()));
      ERROR_STOP(3);
    }
    NodHead head;
    st = nod_read_case(k, i, head, e);
    if (st != 0) node_stop("GCORD_UPD", k, st);
    const int inode = head.inode;
    // Card k and design node k are paired by position alone, so the node numbers must agree;
    // otherwise a node would be moved by another's displacements.
    if (inode != card_nint(x[0])) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR found in subr. GCORD_UPD: GCOORD card No.") << plat::I(9, k) << plat::A(" is node")
                              << plat::I(9, card_nint(x[0])) << plat::A(", design node No.") << plat::I(9, k) << plat::A(" is node")
                              << plat::I(9, inode)).str());
      mb.set(3, " ", trimmed(c.text()));
      mb.set(4, "    the geometry can only follow the displacements when both list the nodes in one order");
      ERROR_STOP(4);
    }
    // Field 1 is the node number and fields 2 to 4 are the coordinates. The sum is made in double:
    // at 25000 a float steps by about 0.002 and would lose a displacement of 0.0003.
    for (int f = 0; f < 3; ++f) c.set_field(2 + f, x[1 + f] + static_cast<double>(e.disp(f)));
    st = plat::unit_write_rec(unit, 3LL * k, c.c.data(), CARD_LEN);
    if (st != 0) WRITE_ERR(unit, 3LL * k, st, "GCORD_UPD");
  }
}

}  // namespace ktr

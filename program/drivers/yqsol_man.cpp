// YQSOL_MAN: the in-house FE analysis and the design steps after it.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/defor.h"
#include "program/feresults/nonli.h"
#include "program/common/nonli_data.h"
#include "program/analysis/tfile.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpnl.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/sections/besec.h"
#include "program/drivers/design_run.h"
#include "program/solver/combination.h"
#include "program/solver/contact.h"
#include "program/solver/element_kernels.h"
#include "program/solver/nl_elm_cre.h"
#include "program/solver/eqsys.h"
#include "program/femodel/found_ebear.h"
#include "program/solver/foundation.h"
#include "program/solver/gload.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "program/solver/yqsol_nli.h"
#include "program/femodel/stage_data.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/tables/table_entries.h"
#include "program/drivers/yqsol_man.h"
#include "program/drivers/yqstp_man.h"
#include "program/solver/bearings.h"
#include "program/stages/besec_run.h"
#include "program/stages/design_nodes.h"
#include "program/drivers/table_exe.h"

namespace ktr {

namespace {

// The design after an in-house analysis verifies whatever mode EXECD asks: the section and area
// designs step the rebar types over results that a new analysis of each step would change.
// A run that asks for one says so once, with the way to design on these results.
void verify_design() {
  // Modes 2 and 3 add only the warning; every mode then goes through the same three calls below,
  // so the run always ends in a verification and never in a design.
  const int mode = design_mode();
  if (mode == 2 || mode == 3) {
    const std::string dm = mode == 2 ? "S" : "A";
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.set(2, " ***WARNING : EXECD DM=" + dm + " beside the in-house analysis (NONLI FEA=VAV) designs nothing");
    mb.set(3, "    the run verifies the reinforcement as given (each RELOC layer of the first type of its RT= range)");
    mb.set(4, "    to design: store the OLC-file with OLCFI NF= in this run, then design on it in a run of its own");
    mb.set(5, "    (RFILE FNM=, OLCFI OF=, EXECD DM=" + dm + ", without NONLI)");
    MESS_PRI(5);
    count_warning();
  }
  DEMOD_CH1();
  templ_cover_check();
  DESIGN_VERI();
}

// Built on the first call and kept, since it is passed to each record read and write below, many
// of them inside loops over nodes, sections and design cases.
const std::string& man_label() {
  static const std::string s = subr_label("YQSOL_MAN");
  return s;
}

// Line numbers start at 1 and rise by one per entry in both branches, so an empty string takes a
// line of its own and the count handed to MESS_PRI is the length of the list. The callers here
// pass at most five lines.
void print_lines(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int n = 0;
  for (std::string_view l : lines) {
    if (l.empty()) mb.blank(++n);
    else mb.set(++n, l);
  }
  MESS_PRI(n);
}

const std::string& asterisks() {
  static const std::string s = " " + std::string(100, '*');
  return s;
}

// Builds the map from external to internal node numbers twice, in IXNOD and in the node table,
// along with the coordinates by internal number. Indices are the number less one and stored values
// count from 1: if record 3 holds external node 17, then IXNOD[16] = int_of_ext[16] = 3 and its
// coordinates go to coords[2]. An external number that no record holds keeps 0 in int_of_ext. If
// two records held the same number, the later would win.
void ixnod_build() {
  const YqModel& m = YQ_MODEL();
  SolverArrays& ar = YQ_ARRAYS();
  alloc_or_stop(ar.IXNOD, static_cast<std::size_t>(std::max(m.MAXNOD, 0)), 1, 1, "YQSOL_MAN,IXNOD");
  YqNodeTab& nt = YQ_NODE_TAB();
  nt.int_of_ext.assign(static_cast<std::size_t>(std::max(m.MAXNOD, 0)), 0);
  nt.coords.assign(static_cast<std::size_t>(m.NNOD), {0.0, 0.0, 0.0});
  GnodeRec r;
  for (int k = 1; k <= m.NNOD; ++k) {
    nli_read(NLI_GNODE, k, r, man_label());
    const int ext = r.i(2);
    // The number is used as an index a few lines below, so it has to be checked against MAXNOD,
    // the length of both maps, before anything is stored.
    if (ext < 1 || ext > m.MAXNOD) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. YQSOL_MAN: external node No. ") << plat::I(8, ext)
                              << plat::A(" outside 1 -") << plat::I(8, m.MAXNOD)).str());
      mb.set(3, (plat::Line() << plat::A("    file GNODE.NLI record No. ") << plat::I(8, k)).str());
      ERROR_STOP(3);
    }
    ar.IXNOD[static_cast<std::size_t>(ext - 1)] = k;
    nt.int_of_ext[static_cast<std::size_t>(ext - 1)] = k;
    nt.coords[static_cast<std::size_t>(k - 1)] = {m.node(k)[0], m.node(k)[1], m.node(k)[2]};
  }
  YQ_NELEM() = m.NELM;
}

// Step 15: a BAS combination of a DECAS statement that uses LDFAC stops the non-linear road.
void ldfac_check() {
  for (const DecasRec& d : decas_table()) {
    if (d.word_i(DecasRec::kKind) != 4) continue;
    // The record has room for ten triplets first, last, step; a larger count is cut so that the
    // loop stays inside it.
    const int nr = std::min(d.word_i(DecasRec::kNTrip), 10);
    for (int t = 0; t < nr; ++t) {
      const int first = d.word_i(DecasRec::kTriplets + 3 * t);
      const int last = d.word_i(DecasRec::kTriplets + 3 * t + 1);
      const int step = d.word_i(DecasRec::kTriplets + 3 * t + 2);
      if (step == 0) continue;
      // The count includes both ends: 101 to 105 by 2 gives (105 - 101 + 2) / 2 = 3, that is 101,
      // 103 and 105. A falling range works with a negative step, and a range that runs against its
      // step gives no pass. Step 0 was skipped above because it would divide by zero.
      const int count = (last - first + step) / step;
      for (int j = 0; j < count; ++j) {
        const int b = first + j * step;
        int32_t found = 0;
        int holder = 0;
        BASCO_SRCH(b, found, holder);
        if (found == 1) {
          std::string name = "BAS" + std::to_string(holder);
          name.resize(9, ' ');
          MessBuf& mb = mess_buf();
          mb.set(2, " ***ERROR : LDFAC defined for " + name + " referenced in a DECAS statement ");
          mb.set(3, "            LDFAC-statements can not be used with non-linear analysis");
          ERROR_STOP(3);
        }
      }
    }
  }
}

// Steps 15 to 18: one solution per design case.
void nonlinear_road() {
  // Each design case runs in the same order: displacements and initial strains back to zero,
  // factors from LCFAC_SET, strains of the case, load vector, solution, then results to the
  // project files. Solver vectors are shared by all cases, so a step left out would carry values
  // from the case before. The LDFAC check comes first, so that a run it refuses stops before any
  // solution.
  const YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  SolverArrays& ar = YQ_ARRAYS();
  MessBuf& mb = mess_buf();
  ldfac_check();
  NONLI_PRI();
  prelo_bas_reset();
  // Contact elements come from the sections of stiffness kind 2 (SHSEC ET=1, 2, 3), which the
  // element table has marked.
  bool contact = contact_shsec_count() > 0;
  for (int e = 1; e <= m.NELM && !contact; ++e) contact = nl_elm(7, e) == 2;
  if (contact) CELEM_CRE_VAV();
  const int ndc = design_counts().ndc;
  const int ndsec = dec_counters().ndsec;
  const int nalc = static_cast<int>(LCOL().size());
  for (int k = 1; k <= ndc; ++k) {
    design_case_current(k);
    DECAS_CUR_NO() = k;
    const DeprEntry& dc = DEPR_ARR()[static_cast<std::size_t>(k - 1)];
    const std::string label(dc.field(0, 9));
    const int bas = dc.int_at(104);
    const int dtl = design_case_dtl(k);
    mb.blank(1);
    mb.set(2, (plat::Line() << plat::A(" Start non-linear FEM-analyses, design case ") << plat::I(3, k) << plat::X(3)
                            << plat::A(label)).str());
    MESS_PRI(2);
    // LDIS is the start of the solution and is read again after it as the result of the case, so
    // it must not hold the displacements of the previous case.
    std::fill(q.LDIS.begin(), q.LDIS.end(), 0.0);
    int nb = 0;
    LCFAC_SET(bas, nb);
    bool plc = false;
    PRELO_BAS(bas, plc);
    const bool initial = nb + dtl > 0;
    // Every case starts from zero initial strains: a case without BEISTE or DTL must not
    // take over the strains the previous case wrote.
    inist_zero(ndsec);
    if (initial) {
      if (nb > 0) BEIST_STR();
      if (dtl > 0) TEMPL_STR(dtl);
    }
    std::fill(q.LLOA.begin(), q.LLOA.end(), 0.0);
    const std::vector<int32_t>& lcol = LCOL();
    for (int i = 1; i <= nalc; ++i) {
      const int c = lcol[static_cast<std::size_t>(i - 1)];
      // FLAG, RFAC and IFAC run parallel to LCOL: entry i belongs to the load column LCOL[i - 1].
      // A column number below 1 or a flag below 1 leaves the entry out of the load.
      if (c < 1 || ar.FLAG[static_cast<std::size_t>(i - 1)] < 1) continue;
      const double rf = ar.RFAC[static_cast<std::size_t>(i - 1)], imf = ar.IFAC[static_cast<std::size_t>(i - 1)];
      if (rf != 0.0) {
        const double* g = gloa_col(c);
        for (std::size_t r = 0; r < q.LLOA.size(); ++r) q.LLOA[r] += rf * g[r];
      }
      if (imf != 0.0) {
        // The second factor applies to the column right after c. With c = 5, RFAC = 1.2 and IFAC =
        // 0.5 the load vector gains 1.2 times column 5 plus 0.5 times column 6. Column c + 1 is
        // touched only when IFAC is not zero.
        const double* g = gloa_col(c + 1);
        for (std::size_t r = 0; r < q.LLOA.size(); ++r) q.LLOA[r] += imf * g[r];
      }
    }
    if (ar.glf_count != 0) {
      float glf = 0.0f;
      YQSOL_GLF(k, initial, glf);
    } else {
      YQSOL_NLI(k, initial);
    }
    // Node displacements of the design case on the NOD-file.
    const std::vector<double>& sdis = SDIS();
    for (int r = 1; r <= dec_counters().nnode; ++r) {
      int super = 0, inode = 0, ext = 0, ncomp = 0;
      float xyz[3];
      GET_LNOD(r, super, inode, ext, ncomp, xyz);
      // A record whose node is not in the FE model is left as it stands on the file, with no
      // write.
      if (inode < 1 || inode > m.NNOD) continue;
      DistEntry& d = dec_tables().dist[static_cast<std::size_t>(k - 1)];
      for (int c = 0; c < 3; ++c) {
        // Three rows per node, in internal numbering: node 4 with c = 2 reads row 3 * 3 + 2 = 11.
        // When SDIS is filled, as the construction stages do, its displacements are added, so the
        // file gets the total and not just the part from this analysis.
        double u = q.LDIS[static_cast<std::size_t>(3 * (inode - 1) + c)];
        if (!sdis.empty()) u += sdis[static_cast<std::size_t>(3 * (inode - 1) + c)];
        d.set_f(4 + c, static_cast<float>(u));
        d.set_f(7 + c, 0.0f);
      }
      PUT_LNOD(r, super, inode, ext, ncomp, xyz);
    }
    // Section forces of the solid sections.
    for (int s = 1; s <= ndsec; ++s) {
      GET_DSEC(s, man_label());
      // The order matters: GET_DSEC sets the current design section, and its kOlcSection word then
      // tells which OLC section to load for the kind and type test.
      GET_GSEC(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), man_label());
      const GsecRec& g = olc().gsec;
      if (g.wi(GsecRec::KIND) != 1 || g.wi(GsecRec::ETYPE) != 3) continue;
      float f[8];
      IHEX_FOMO_DEC(s, f);
      DresRec& dr = dec_tables().dres[static_cast<std::size_t>(k - 1)];
      // The words of the result record are filled bit by bit from the floats, without a numeric
      // conversion; the eight values land in words 10 to 17 of the entry of this case.
      for (int w = 0; w < 8; ++w) std::memcpy(&dr[static_cast<std::size_t>(10 + w)], &f[w], 4);
      PUT_DSEC(s, man_label());
    }
    if (EBEAR_COUNT() > 0) EBEAR_PRI_STATES();
  }
  mb.blank(1);
  // This road is taken for any NSR other than 0, so a negative NSR also ends here and is reported
  // as linear.
  if (NONLI_NSR() > 0) mb.set(2, " End non-linear FEM-analysis");
  else mb.set(2, " End linear FEM-analysis");
  MESS_PRI(2);
  EXTRP_UPD();
  if (design_mode() > 0) {
    mb.blank(1);
    mb.set(2, " Start design calculations");
    MESS_PRI(2);
    verify_design();
  }
}

}  // namespace

// Assigning fresh objects puts every field of the model, the arrays and the node table back to its
// default, so a new field in one of them needs no change here. State held elsewhere needs its own
// line.
void yqsol_reset() {
  YQ_MODEL() = YqModel{};
  eq_sys_reset();
  YQ_ARRAYS() = SolverArrays{};
  NL_ELM().clear();
  YQ_NODE_TAB() = YqNodeTab{};
  YQ_NELEM() = 0;
  found_reset();
  prelo_bas_reset();
  CELM().clear();
  DECAS_CUR_NO() = 0;
  FSTR_DIR() = 0;
}

void inist_zero(int ndsec) {
  static const std::array<float, INIST_WORDS> zeros{};
  // INIST.NLI must be open already, with INIST_WORDS words per record; YQSOL_MAN opens it just
  // before the first call. With ndsec below 1 nothing is written.
  for (int s = 1; s <= ndsec; ++s) {
    const int ios = plat::unit_write_rec(NLI_INIST, s, zeros.data(), sizeof zeros);
    if (ios != 0) WRITE_ERR(NLI_INIST, s, ios, man_label());
  }
}

void yqsol_solution_arrays() {
  SolverArrays& ar = YQ_ARRAYS();
  EqSystem& q = EQ_SYS();
  // The 3LL makes the product 64 bits wide before it is stored. As an example, 1000 nodes with 4
  // load cases and 6 design cases give 3000 rows, 6 columns in GDIS and 4 in GLOA.
  q.NEQ = 3LL * YQ_MODEL().NNOD;
  const int nlc = NLC();
  const int cols = std::max(nlc, design_counts().ndc);
  alloc_or_stop(ar.GDIS, static_cast<std::size_t>(q.NEQ), static_cast<std::size_t>(cols), 1, "YQSOL_MAN,GDIS");
  ar.gdis_cols = cols;
  alloc_or_stop(ar.GLOA, static_cast<std::size_t>(q.NEQ), static_cast<std::size_t>(nlc), 1, "YQSOL_MAN,GLOA");
  ar.gloa_cols = nlc;
}

// Reads the model, runs the construction stages if there are any, then takes either the linear or
// the non-linear road to the DECAS cases, and ends with tables, plot files and BESEC_MAN. The two
// early returns, both for a run without DECAS, skip that ending as well.
void YQSOL_MAN() {
  SolverArrays& ar = YQ_ARRAYS();
  ar.glf_count = NONLI_GLF_COUNT();
  ELTAB_INI();
  TFILE_REA();
  MFILE_EXP();
  NL_ELM_CRE();
  ixnod_build();

  const int ndsec = dec_counters().ndsec;
  if (cmpnl_table().count() > 0) {
    for (int s = 1; s <= ndsec; ++s) {
      GET_DSEC(s, man_label());
      // CMPNL_SEC takes no argument; it follows GET_DSEC because that call makes section s the
      // current one.
      if (SECTION_CUR().word_i(SectionCurRecord::kKind) > 0) CMPNL_SEC();
    }
  }
  const std::size_t nalc = LCOL().size();
  alloc_or_stop(ar.FLAG, nalc, 1, 1, "YQSOL_MAN,FLAG");
  alloc_or_stop(ar.RFAC, nalc, 1, 1, "YQSOL_MAN,RFAC");
  alloc_or_stop(ar.IFAC, nalc, 1, 1, "YQSOL_MAN,IFAC");

  const bool decas = !decas_table().empty();
  if (!STEPCS_SETS().empty()) {
    print_lines({asterisks(), " Start stepwise construction analysis YQSTP FEA", "      Initialize."});
    YQSTP_INI();
    YQSTP_MAN();
    YQSTP_CLO();
    print_lines({"", " Finished stepwise construction analysis YQSTP FEA", asterisks()});
    if (!decas) {
      print_lines({"", " No continued load cases are specified on final structure.", " (No DECAS statements).",
                   " Exit YQ-Solver", asterisks()});
      return;
    }
  } else if (!decas) {
    return;
  }

  const bool restart = restart_run();
  if (restart) {
    int nsr = NONLI_NSR();
    if (nsr >= 1) {
      // Refused before RESTART_INI and before any solver array is made. Only an NSR below 1 goes
      // further with a restart.
      mess_buf().set(2, " ***ERROR : Restart analysis is only supported for linear analyses NSR=0 in current release");
      ERROR_STOP(2);
    }
    RESTART_INI(nsr);
  }
  DENOD_CRE();
  if (restart) DENOD_RESTART_CRE();

  OAOPEN(NLI_INIST, "INIST.NLI", "UNFORMATTED", "SCRATCH", INIST_WORDS, man_label());
  inist_zero(ndsec);

  yqsol_solution_arrays();
  // The load and equation set-up comes after yqsol_solution_arrays, which gives NEQ and the GLOA
  // columns their sizes.
  GLOAD_DEC();
  YQSOL_PRE();

  if (NONLI_NSR() != 0) {
    nonlinear_road();
  } else {
    print_lines({"", " Start linear ZOZOZU FEA"});
    YQSOL_LIN();
    print_lines({"", " End   linear ZOZOZU FEA"});
    OLCLI_MOD();
    DEFOR_LIN();
    if (restart) DEFOR_RESTART_LIN();
    // DENOD_CRE ran once before the solution and runs again here, after DEFOR_LIN; each time the
    // restart variant follows it. The non-linear road has no second call, as it writes the node
    // records itself case by case.
    DENOD_CRE();
    if (restart) DENOD_RESTART_CRE();
    EXTRP_UPD();
    if (design_mode() > 0) verify_design();
  }
  TABLE_EXE();
  VQFIL_CRE();
  BESEC_MAN();
}

}  // namespace ktr

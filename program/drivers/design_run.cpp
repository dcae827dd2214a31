// DCODE_MAN, the design driver, and the two run cases.
#include "platform/units.h"
#include "program/drivers/design_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/rfile.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/tables/table_entries.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/fsfac.h"
#include "program/loadcases/rerov.h"
#include "program/common/crasp.h"
#include "program/common/crwns.h"
#include "program/common/fatigue_data.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/checks/crack_widths.h"
#include "program/checks/mndia.h"
#include "program/common/design_counts.h"
#include "program/common/rlay_sec.h"
#include "program/materials/concrete_result.h"
#include "program/sections/retyp.h"
#include "platform/edit.h"
#include "program/materials/templ.h"
#include "program/materials/temat.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/decfi.h"
#include "program/projectfiles/demod.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/besec.h"
#include "program/sections/brsec.h"
#include "program/drivers/table_exe.h"
#include "program/stages/besec_run.h"
#include "program/stages/design_nodes.h"

namespace ktr {

namespace {

// The node displacements of the model for the node-displacement table when nothing is
// designed but a KLN result file is attached: six values per node.
std::vector<float>& node_displacements() {
  // The vector lives for the whole run and every call returns the same one. It is empty until
  // DCODE_MAN sizes it, so a reader before that finds no values.
  static std::vector<float> v;
  return v;
}

// The cross-checks of the design data shared by the run cases, then the FLS check.
void checks_of_the_run() {
  DECAS_CHE(1);
  DEPAR_CHE();
  // Fatigue cases are accepted only for a design code whose fatigue flag is set. The run stops
  // here, before either run case makes its design model.
  if (design_counts().nfat > 0 && !design_code().fatigue) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR: fatigue limit state (FLS) is given in a DECAS stmt.");
    mb.set(3, "           FLS is only implemented for NS3473 and QVR OS");
    mb.set(4, "           please remove FLS or change design code");
    ERROR_STOP(4);
  }
}

// The check data of the run, then the design mode.
void prints_and_mode() {
  // A new OLC-file whose sync runs behind the design model's making goes in place beside the
  // design loop, and after it at the latest.
  olc_commit_beside();
  // The check data is printed in every design mode, also when the switch below designs nothing.
  if (DEPAR_BLOCK().word(DeparBlock::kPrint) != 0) DEPAR_PRI();
  CRW_PRI();
  CRASP_PRI();
  FSFAC_PRI();
  FATPA_PRI();
  if (rerov_ver_flag()) ELC_PRI();
  // The design loop prints nothing for a while: the lines printed so far go to the listing's
  // file first, so that it can be followed while the loop runs.
  if (const int listing = plat::unit_followed(); listing >= 0) plat::unit_flush(listing);
  // The check reads the design sections back, so it has to follow the DEMOD calls of the run
  // cases. It stops the run before a design loop is entered that would need a missing profile.
  if (design_mode() > 0) templ_cover_check();
  switch (design_mode()) {
    case 1: DESIGN_VERI(); break;
    case 2: DESIGN_SECT(); break;
    case 3: DESIGN_AREA(); break;
    default: break;
  }
  // Pairs with olc_commit_beside above and is reached in every mode, also when no design loop ran.
  olc_commit_finish();
}

}  // namespace

// Stops the run when a design case refers by DTL to a TEMPL that some design section does not
// have. One pass over the sections tests all such cases and keeps a tally for each. The sections
// must already be on the DEC-file, and the last one read is left as the current section.
void templ_cover_check() {
  const DesignCounts& counts = design_counts();
  struct Missing {
    int k = 0, dtl = 0, count = 0;
    std::string first;   // the first sections without the profile
  };
  std::vector<Missing> cases;
  // Case numbers run through the ordinary and the fatigue cases together: with ndc = 3 and nfat =
  // 2, k goes from 1 to 5. A case whose DTL is zero or negative takes no profile and is left out.
  for (int k = 1; k <= counts.ndc + counts.nfat; ++k)
    if (const int dtl = design_case_dtl(k); dtl > 0) cases.push_back({k, dtl, 0, {}});
  // Without a case to test, no section is read.
  if (cases.empty()) return;
  constexpr int kNamed = 3;
  const int nsec = dec_counters().ndsec;
  for (int i = 1; i <= nsec; ++i) {
    GET_DSEC(i, "TEMPL_CHECK");
    const SectionCurRecord& sc = SECTION_CUR();
    for (Missing& m : cases) {
      // TEMPL_CHE answers through its argument, so it gets a copy: m.dtl must keep the number
      // sought for the next section and for the message. A result above zero means the profile was
      // found.
      int id = m.dtl;
      TEMPL_CHE(id);
      if (id > 0) continue;
      // Every section without the profile is counted, but only the first three are named: the
      // fourth finds count at 3 and adds no text, and the message then ends in an ellipsis.
      if (m.count++ < kNamed)
        m.first += (m.first.empty() ? "" : ", ") + std::string("PA=") + std::string(trim_right(sc.part())) +
                   " FS=" + std::to_string(sc.f_section()) + " HS=" + std::to_string(sc.h_section());
    }
  }
  // The lowest case number at fault is the one reported, since ERROR_STOP does not return.
  for (const Missing& m : cases) {
    if (m.count == 0) continue;
    const std::vector<DeprEntry>& arr = DEPR_ARR();
    std::string label;
    // The label is optional: a case number beyond the end of DEPR_ARR is reported by its number
    // alone.
    if (m.k <= static_cast<int>(arr.size())) {
      const std::string_view f = arr[static_cast<std::size_t>(m.k - 1)].field(20, 80);
      std::string one;
      for (char c : f) {   // the label's words, one blank apart
        if (c != ' ') one += c;
        else if (!one.empty() && one.back() != ' ') one += ' ';
      }
      while (!one.empty() && one.back() == ' ') one.pop_back();
      label = " (" + one + ")";
    }
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : design case " + std::to_string(m.k) + label + " takes TEMPL " + std::to_string(m.dtl) +
                  " (DTL=" + std::to_string(m.dtl) + "), which is not given for " + std::to_string(m.count) +
                  (m.count == 1 ? " section" : " sections") + " it designs");
    mb.set(3, "    first without it: " + m.first + (m.count > kNamed ? ", ..." : ""));
    mb.set(4, "    give a TEMPL ID=" + std::to_string(m.dtl) +
                  " line that covers them (a tables run of a stored design gives its TEMPL lines again)");
    ERROR_STOP(4);
  }
}

// Compares the rebar layers stored on the DEC-file with the RETYP lines of this run, before tables
// are made from a stored design. It matters only for crack widths, so it returns at once when the
// code has no crack kernel or there is no CRW case. Two faults are gathered over all sections: a
// type whose values differ, and a type that is not given although the stored layers lack the
// diameters.
void stored_layers_check() {
  const CrackKernel* kernel = crack_kernel(D_COD());
  if (kernel == nullptr || LS_COUNTS()[LS_CRW] < 1) return;
  // True when the stored layers carry their own bar diameter. For an older layout the diameter can
  // come only from the RETYP lines.
  const bool kept = dec_counters().layer_layout >= DEC_LAYER_LAYOUT;
  const bool given = !RETYP_SETS().empty();
  // Nothing to compare, nothing missing: the layers keep all the widths take.
  if (!given && (kept || !kernel->bar_diameter)) return;
  const std::string file = std::string(trimmed(decfi_settings().name.raw())) + ".DEC";
  // The first type at fault: the sections where it is, the first of them named.
  struct Fault {
    std::int64_t type = 0;
    int count = 0, last_section = 0;
    std::string first, what;
  };
  Fault differs, lacks;
  constexpr int kNamed = 3;
  // Holds on to the first type at fault and ignores other types. A section counts once however
  // many of its layers have the type; comparing with the last section is enough because sections
  // come in ascending order. Type 5 in two layers of section 2 and one of section 4 gives count =
  // 2.
  auto note = [](Fault& f, std::int64_t type, int section, const SectionCurRecord& sc, std::string_view layer) {
    if (f.count > 0 && f.type != type) return;
    f.type = type;
    if (f.last_section == section) return;
    f.last_section = section;
    if (f.count++ < kNamed)
      f.first += (f.first.empty() ? "" : ", ") + std::string("PA=") + std::string(trim_right(sc.part())) +
                 " FS=" + std::to_string(sc.f_section()) + " HS=" + std::to_string(sc.h_section()) + " (layer " +
                 std::string(trim_right(layer)) + ")";
  };
  // The tolerance is relative to the larger value: 0.025 against 0.0250001 is equal (1e-7 is below
  // 2.5e-7), 0.025 against 0.02501 differs. Two zeros are equal, because the comparison is strict.
  auto differ = [](float a, float b) { return std::fabs(a - b) > 1.0e-5f * std::max(std::fabs(a), std::fabs(b)); };
  const int nsec = dec_counters().ndsec;
  for (int i = 1; i <= nsec; ++i) {
    GET_DSEC(i, "RETYP_CHECK");
    const SectionCurRecord& sc = SECTION_CUR();
    const RlaySec& rl = RLAY_SEC();
    const int nr = std::min(rl.count, static_cast<int>(rl.rec.size()));
    for (int k = 0; k < nr; ++k) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
      // A layer without a positive material number takes no part in the comparison.
      if (r.material() <= 0) continue;
      const int at = given ? retyp_first(r.type()) : 0;
      if (at <= 0) {
        // A type that is not given is a fault only when the kernel needs the diameter and the
        // layer does not store it; otherwise the stored layer is enough.
        if (!kept && kernel->bar_diameter) note(lacks, r.type(), i, sc, r.label());
        continue;
      }
      // Works on a copy, so the area filled in next does not reach the run's RETYP table. The area
      // has to be there before RETYP_BOND, whose term is proportional to AR.
      RetypRec t = RETYP_SETS()(at);
      if (t.ar == 0.0f && t.di > 0.0f && t.nr > 0.0f && t.cc > 0.0f) t.ar = RETYP_BAR_AREA(t);
      std::string what;
      // The diameter is compared only where the layer stores one; the bond term is compared for
      // either layout, but only if no diameter difference was found. Lengths are in metres, so
      // 0.025 is shown as 25.0 mm.
      if (kept && differ(t.di, r.diameter()))
        what = "bar diameter " + (plat::Line() << plat::F(0, 1, 1000.0f * t.di)).str() + " mm, stored " +
               (plat::Line() << plat::F(0, 1, 1000.0f * r.diameter())).str() + " mm";
      else if (differ(RETYP_BOND(t), r.bond()))
        what = "bond term 4 AR / (BC DI (0.85 + 0.15 NR)) " + (plat::Line() << plat::F(0, 4, RETYP_BOND(t))).str() +
               ", stored " + (plat::Line() << plat::F(0, 4, r.bond())).str();
      if (what.empty()) continue;
      // Must come before note, which raises the count: the text then belongs to the first
      // differing layer, the same one whose type is held.
      if (differs.count == 0) differs.what = what;
      note(differs, r.type(), i, sc, r.label());
    }
  }
  auto sections = [](int n) { return std::to_string(n) + (n == 1 ? " section" : " sections"); };
  MessBuf& mb = mess_buf();
  // Differing values are reported ahead of missing types, and only one of the two messages can
  // appear in a run.
  if (differs.count > 0) {
    mb.set(2, " ***ERROR : RETYP ID=" + std::to_string(differs.type) + " of this run differs from the rebar layers of " +
                  "that type stored on " + file + ": " + differs.what);
    mb.set(3, "    in " + sections(differs.count) + ", first: " + differs.first + (differs.count > kNamed ? ", ..." : ""));
    // Leaving out the RETYP lines is offered only when the layers keep their diameters; for an
    // older layout that could lead to the stop below.
    mb.set(4, kept ? "    the tables of a stored design take its stored layers: give the design's RETYP lines again, or none"
                   : "    the tables of a stored design take its stored layers: give the design's RETYP lines again");
    ERROR_STOP(4);
  }
  if (lacks.count > 0) {
    mb.set(2, " ***ERROR : the rebar layers on " + file +
                  " keep no bar diameters (a DEC-file of an earlier version), which the crack widths take: RETYP " +
                  std::to_string(lacks.type) + " is not given for " + sections(lacks.count));
    mb.set(3, "    first without it: " + lacks.first + (lacks.count > kNamed ? ", ..." : ""));
    mb.set(4, "    give the design's RETYP lines again (the tables of an earlier DEC-file take the diameters from them)");
    ERROR_STOP(4);
  }
}

namespace {

void print_block(std::initializer_list<std::string_view> lines) {
  MessBuf& mb = mess_buf();
  int k = 0;
  for (std::string_view l : lines) mb.set(++k, l);
  MESS_PRI(k);
}

}  // namespace

// The run case with an OLC source: checks, case tables, design model, then prints and design. Each
// step uses what the one before left, and the model is made only when there are design cases.
void RCASE1() {
  if (!BRFOR_SETS().empty()) {
    if (BRSEC_SETS().empty()) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR: BRFOR data are given but no BRSEC data");
      mb.set(3, "           please remove BRFOR or give some BRSEC data");
      ERROR_STOP(3);
    }
    BRFAC_CRE();
  }
  if (!decas_table().empty()) {
    if (design_mode() > 0) {
      // The default TEMAT record is entered only when something will be designed, whereas RCASE2
      // enters it in every mode.
      TematRec def = TematRec::defaults();
      TEMAT_DEF(def);
    }
    checks_of_the_run();
    dec_alloc_case_tables();
  }
  const DesignCounts& dc = design_counts();
  if (dc.ndc + dc.nfat > 0) {
    // DESEC records choose how the model is made; DEMOD_CHE follows for both ways.
    if (!desec_table().empty()) DEMOD_CR2();
    else DEMOD_CR1();
    // The node file needs an ordinary design case: a run with fatigue cases alone makes none, even
    // when the file is asked for.
    if (dc.ndc > 0 && decfi_settings().node_file != 0) DENOD_CRE();
    DEMOD_CHE();
  }
  prints_and_mode();
}

// The run case for DESEC records without an OLC source.
void RCASE2() {
  TematRec def = TematRec::defaults();
  TEMAT_DEF(def);
  checks_of_the_run();
  dec_alloc_case_tables();
  // Run case 2 keeps one design-section record even without an ordinary design case.
  DecTables& t = dec_tables();
  // With fatigue cases alone the table can be empty here; the one default record gives
  // design_case_current(1) something to select. An existing table is left as it is.
  if (t.dres.empty()) assign_or_stop(t.dres, 1, DresRec{}, -1, "RCASE2,DRES0");
  design_case_current(1);
  if (!t.fati.empty()) fatigue_case_current(1);
  DEMOD_CR3();
  DEMOD_CHE();
  prints_and_mode();
}

// Chooses the path of the run from the DEC-file mode and the presence of an OLC source. Modes 2
// and 3 make tables from stored designs and return without designing. Otherwise DESEC records
// alone lead to RCASE2, an OLC source leads to RCASE1, and with neither only the node table may be
// made.
void DCODE_MAN() {
  if (!desec_table().empty()) DESEC_PRI();
  DecfiSettings& df = decfi_settings();
  const bool with_olc = olc_source().present();
  if (df.mode == 2) {
    DECFI_OLD(0, df.name.view());
    // Both checks read sections through the DEC-file, so they follow DECFI_OLD, and they come
    // before TABLE_EXE so that a fault stops the run before any table is made.
    templ_cover_check();
    stored_layers_check();
    TABLE_EXE();
    // Set only after the tables are made and before BESEC_MAN; mode 3 leaves the design mode
    // alone.
    set_design_mode(1);
    if (with_olc) {
      BESEC_MAN();
      VQFIL_CRE();
    }
    return;
  }
  if (df.mode == 3) {
    DECFI_MER();
    templ_cover_check();
    stored_layers_check();
    TABLE_EXE();
    if (with_olc) {
      BESEC_MAN();
      VQFIL_CRE();
    }
    return;
  }
  if (!with_olc) {
    if (!desec_table().empty()) {
      RCASE2();
      TABLE_EXE();
      MNDIA_CRE();
      return;
    }
    print_block({"", " no design calculations will be carried out"});
    // An attached ABAQUS result file serves the node table as a KLN file does.
    if (kln_state().attached || abafi_names().attached) {
      const FeModel& m = fe_model();
      long long nodes = 0;
      // Sums the node counts of the parts of the model. Parts of 100 and 50 nodes give 900 values,
      // all zero at first.
      for (int s = 1; s <= m.nsup; ++s) nodes += m.sup(s, 4);
      assign_or_stop(node_displacements(), static_cast<std::size_t>(6 * std::max(0LL, nodes)), 0.0f, -1,
                     "DCODE_MAN");
      TABLE_EXE();
    }
    return;
  }

  if (!decas_table().empty()) {
    if (df.mode == -1) {
      print_block({"", " DECAS statement(s) found", " no DEC/FAT/NOD-files are attached",
                   " scratch DEC/FAT/NOD-files will be created"});
      // From here on, no attached files (-1) is treated as scratch files (0).
      df.mode = 0;
    } else if (df.mode == 1) {
      print_block({"", " DECAS statement(s) found", " new permanent DEC/FAT/NOD-files will be created and stored"});
    }
    const int mode = design_mode();
    // Without a design mode RCASE1 still runs and makes the model; only the design loop is left
    // out.
    if (mode <= 0) {
      print_block({" no design calculations will be carried out"});
    } else {
      const char* what = mode == 1 ? " verification of concrete and reinforcement"
                         : mode == 2 ? " find necessary section reinforcement"
                                     : " find necessary area reinforcement";
      print_block({" design calculations will be carried out", what});
    }
    if (!design_code().run_line.empty()) print_block({"", design_code().run_line});
  } else if (df.mode == -1 || df.mode == 0) {
    print_block({"", " DEC-file status:", " DECAS statement(s) not found", " a scratch DEC-file will be created",
                 " no design calculations will be carried out"});
    df.mode = 0;
    // RCASE1 makes a model only when there are design cases, so without DECAS statements the model
    // is made here.
    DEMOD_CR1();
  }
  RCASE1();
  // The tables read what the design loop has stored, so they follow RCASE1.
  TABLE_EXE();
  VQFIL_CRE();
  BESEC_MAN();
}

}  // namespace ktr

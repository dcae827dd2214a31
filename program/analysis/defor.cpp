// DEFOR_LIN, DEFOR_UPD, STRAI_ELM8, ELEM_NOD, STRAIN_SEL, DEFOR_RESTART_LIN, EXTRP_UPD and
// DEFOR_ELA.
#include "program/analysis/defor.h"

#include <cmath>
#include <cstring>
#include <string>

#include "program/analysis/analysis_model.h"
#include "program/feresults/nonli.h"
#include "program/analysis/scqs.h"
#include "program/feresults/fe_model.h"
#include "program/loadcases/basco.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/loadcases/combination.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/common/record_stops.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/sections/section_build.h"
#include "program/run/run_end.h"
#include "program/femodel/eltab.h"
#include "program/femodel/stage_data.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

// Both hooks may be null, and then the built-in routines serve: BASCO_FOR for the combination,
// SHSEC_NLSTR or SHSEC_FOR for the section forces. An installed hook stays in force for later
// calls until another setter call replaces it; setting null brings the built-in routine back.
CombinationSource g_source = nullptr;
SectionForceRoutine g_forces = nullptr;

// An installed routine takes over both modes and is told which one by lco; the built-in pair
// splits them.
void section_forces(bool lco) {
  if (g_forces) g_forces(lco);
  else if (lco) SHSEC_NLSTR();
  else SHSEC_FOR();
}

// Words of a design-case block (1-based as in the layout).
constexpr int W_FORCES = 11, W_WATER = 19, W_DEFOR = 32, W_FURTHER = 40, W_THERMAL = 52;
// Words of the design-case table (byte offsets; its DTL= identity is design_case_dtl's).
constexpr int DEPR_COMB = 104, DEPR_VERSION = 120, DEPR_PHASE = 144, DEPR_WATER = 172;
// Words of the shell-section record.
constexpr int GSEC_REFS = 1475, GSEC_FACTORS = 1478;

// Words are 1-based as in the layout, and the bits are copied unchanged, since a record word may
// hold an integer or a float.
float wf(const DresRec& r, int word) {
  float v;
  std::memcpy(&v, &r[static_cast<std::size_t>(word - 1)], 4);
  return v;
}
void set_wf(DresRec& r, int word, float v) { std::memcpy(&r[static_cast<std::size_t>(word - 1)], &v, 4); }

// Design case i of the section last loaded by GET_DSEC. Changes reach the file only through
// PUT_DSEC, and the next GET_DSEC puts another section's values here.
DresRec& block(int i) { return dec_tables().dres[static_cast<std::size_t>(i - 1)]; }
const DeprEntry& depr_entry(int i) { return DEPR_ARR()[static_cast<std::size_t>(i - 1)]; }

int section_flag() { return SECTION_CUR().word_i(SectionCurRecord::kKind); }

// Takes part and section numbers from SECTION_CUR, so the design section must be loaded first.
void load_shell_section(std::string_view loc) {
  const SectionCurRecord& s = SECTION_CUR();
  int n = 0;
  GET_GSEC_PFH(s.part(), s.f_section(), s.h_section(), n, loc);
}

std::array<float, 8> combination(int i) {
  const DeprEntry& d = depr_entry(i);
  CombinationGroups g{};
  int version = d.int_at(DEPR_VERSION);
  // Versions below 1 are passed on as 0.
  if (version < 1) version = 0;
  (g_source ? g_source : BASCO_FOR)(d.int_at(DEPR_COMB), version, g);
  return wave_phase_forces(g, d.int_at(DEPR_PHASE));
}

// Row r of FOLC (the forces of analysis load case r of the current shell section).
const float* folc_row(int r, std::string_view what) {
  const std::vector<float>& folc = olc().folc;
  // A row has 8 values: r = 3 covers indices 16 to 23 and needs at least 24 values. The pointer
  // returned leads into olc().folc, so it must be fetched after the section forces are computed
  // and used before they are replaced.
  if (r < 1 || static_cast<std::size_t>(8 * r) > folc.size()) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : NONLI ") << plat::A(what) << plat::I(0, r)
                            << plat::A(" names no load case of the OLC shell section, which has ")
                            << plat::I(0, static_cast<long long>(folc.size() / 8))).str());
    mb.set(3, "    found in subr. DEFOR_UPD");
    ERROR_STOP(3);
  }
  return &folc[static_cast<std::size_t>(8 * (r - 1))];
}

}  // namespace

namespace {

void dsec_check(int n, std::string_view routine, std::string_view location) {
  if (n < 1 || n > dec_counters().ndsec)
    section_range_stop(std::string(" ***ERROR found in subr. ") + std::string(routine), n, dec_counters().ndsec, location);
}
// The record number in the message counts the header records of the file, so it differs from the
// section number n.
void dsec_io(int st, int n, std::string_view routine, std::string_view location) {
  if (st != 0)
    section_io_stop(std::string(" ***ERROR found in subr. ") + std::string(routine) + "  REC= ",
                    static_cast<long long>(n) + DEC_HEADER_RECORDS, st, location);
}

}  // namespace

void dsec_block_read(int n, SectionCurRecord& block, std::string_view location) {
  dsec_check(n, "GET_DSEC", location);
  dsec_io(dec_read_block(n, block), n, "GET_DSEC", location);
}
void dsec_block_write(int n, const SectionCurRecord& block, std::string_view location) {
  dsec_check(n, "PUT_DSEC", location);
  dsec_io(dec_write_block(n, block), n, "PUT_DSEC", location);
}
void dsec_case_read(int n, int i, DresRec& r, std::string_view location) {
  dsec_check(n, "GET_DSEC", location);
  dsec_io(dec_read_case(n, i, r), n, "GET_DSEC", location);
}
void dsec_case_write(int n, int i, const DresRec& r, std::string_view location) {
  dsec_check(n, "PUT_DSEC", location);
  dsec_io(dec_write_case(n, i, r), n, "PUT_DSEC", location);
}

void set_combination_source(CombinationSource source) { g_source = source; }
void set_section_force_routine(SectionForceRoutine routine) { g_forces = routine; }

std::array<float, 8> wave_phase_forces(const CombinationGroups& g, int phase) {
  std::array<float, 8> f{};
  // A negative phase means no wave phase: the first eight values are the forces. Otherwise the
  // phase is in degrees, and 0 gives group 1 plus group 2, while 90 gives group 1 plus group 3 to
  // rounding.
  if (phase < 0) {
    for (int k = 0; k < 8; ++k) f[static_cast<std::size_t>(k)] = g[static_cast<std::size_t>(k)];
    return f;
  }
  const float phi = static_cast<float>(phase) * mess_buf().rad_per_deg;
  const float c = std::cos(phi), s = std::sin(phi);
  for (std::size_t k = 0; k < 8; ++k) f[k] = g[BAS_G1 + k] + c * g[BAS_G2 + k] + s * g[BAS_G3 + k];
  return f;
}

// Overwrites the force words of each design case with the linear combination. DEFOR_RESTART_LIN
// adds to these same words, so it has to come afterwards or its share is lost.
void DEFOR_LIN() {
  const int ndsec = dec_counters().ndsec, ndc = design_counts().ndc;
  for (int j = 1; j <= ndsec; ++j) {
    GET_DSEC(j, "DEFOR_LIN");
    // combination() is given no section, so the shell section matching the design section is put
    // in place before it is called.
    load_shell_section("DEFOR_LIN");
    for (int i = 1; i <= ndc; ++i) {
      const std::array<float, 8> f = combination(i);
      for (int k = 0; k < 8; ++k) set_wf(block(i), W_FORCES + k, f[static_cast<std::size_t>(k)]);
    }
    PUT_DSEC(j, "DEFOR_LIN");
  }
}

// Replaces the forces of one design case by those of the nonlinear result. Thermal and water parts
// that move into the total are cleared in their own words, so that they are not counted twice.
void DEFOR_UPD(int i) {
  const NonliSettings& s = nonli_settings();
  const DeprEntry& d = depr_entry(i);
  const bool thermal = design_case_dtl(i) > 0, water = d.int_at(DEPR_WATER) > 0;
  DresRec r;
  for (int j = 1; j <= dec_counters().ndsec; ++j) {
    // The section's block and its record of design case i: the other design cases stay on
    // the file untouched.
    SectionCurRecord& sc = SECTION_CUR();
    dsec_block_read(j, sc, "DEFOR_UPD");
    if (sc.word_i(SectionCurRecord::kKind) != 1) continue;
    dsec_case_read(j, i, r, "DEFOR_UPD");
    int n = 0;
    GET_GSEC_PFH(sc.part(), sc.f_section(), sc.h_section(), n, "DEFOR_UPD");
    std::array<float, 8> f{};
    if (nonli_flag(s.lco)) {
      section_forces(true);
      // In this mode the first result row already stands for the whole design case, so no linear
      // combination is added. Only the stored thermal part is taken off.
      const float* row = folc_row(1, "result case ");
      for (int k = 0; k < 8; ++k) f[static_cast<std::size_t>(k)] = row[k];
      if (thermal)
        for (int k = 0; k < 8; ++k) {
          f[static_cast<std::size_t>(k)] -= wf(r, W_THERMAL + k);
          set_wf(r, W_THERMAL + k, 0.0f);
        }
    } else {
      section_forces(false);
      // The section with its new forces is stored before the combination is formed.
      PUT_GSEC(n, "DEFOR_UPD");
      f = combination(i);
      if (thermal) {
        const float* row = folc_row(s.tac, "TAC=");
        for (int k = 0; k < 8; ++k) {
          // The thermal result replaces the stored thermal part: with a combination of 100, a TAC
          // row of 30 and a stored value of 12 the force becomes 118. The stored word must be read
          // before the next statement clears it.
          f[static_cast<std::size_t>(k)] += row[k] - wf(r, W_THERMAL + k);
          set_wf(r, W_THERMAL + k, 0.0f);
        }
      }
      if (water) {
        const float* row = folc_row(s.wac, "WAC=");
        for (int k = 0; k < 8; ++k) {
          // Unlike the thermal part, the stored water values are not subtracted; the WAC row is
          // added and the words are cleared.
          f[static_cast<std::size_t>(k)] += row[k];
          set_wf(r, W_WATER + k, 0.0f);
        }
      }
    }
    for (int k = 0; k < 8; ++k) set_wf(r, W_FORCES + k, f[static_cast<std::size_t>(k)]);
    dsec_case_write(j, i, r, "DEFOR_UPD");
  }
}

void ELEM_NOD(int sup, int e, int i, float xyz[24], float u[48]) {
  static const std::string loc = [] {
    std::string s = "      subroutine ELEM_NOD";
    s.resize(80, ' ');
    return s;
  }();
  // ELEM_RET has room for 20 nodes; the first eight are used.
  std::array<int, 20> nodes{};
  ELEM_RET(sup, e, nodes);
  NodHead h;
  DistEntry d;
  for (int n = 0; n < 8; ++n) {
    // The node's NOD-file record: its coordinates and its values of design case i alone.
    const int ext = nodes[static_cast<std::size_t>(n)];
    const int m = nod_record_of(sup, ext);
    const int ios = m > 0 ? nod_read_case(m, i, h, d) : 0;
    // The record must also name the requested superelement and node, so that a stale or wrong
    // record number stops the run instead of giving another node's displacements.
    if (m <= 0 || ios != 0 || h.super != sup || h.ext != ext) {
      MessBuf& mb = mess_buf();
      mb.set(2, label_int(" ***ERROR found in subr. GET_XNOD  REC= ", 6, m));
      mb.set(3, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
      mb.set(4, label_int("    superelement No.                    ", 6, sup));
      mb.set(5, label_int("    external node No.                   ", 6, ext));
      mb.set(6, m <= 0 ? "    the node is no design node of the NOD-file" : "    the NOD-file record holds another node");
      mb.set(7, trimmed(loc));
      ERROR_STOP(7);
    }
    for (int c = 0; c < 3; ++c) xyz[8 * c + n] = h.xyz[c];
    // Values are stored component by component, eight nodes each: the second component of the
    // third node (c = 1, n = 2) is u[10].
    for (int c = 0; c < 6; ++c) u[8 * c + n] = d.disp(c);
  }
}

// Computes strains from the nodal displacements of design case i and stores six values for each
// design section of the element. STRAIN_SEL clears the same words, so it must run after this
// routine to have an effect.
void STRAI_ELM8(int i) {
  const AnalysisModel& m = analysis_model();
  const FeModel& fe = fe_model();
  const int sup = fe.nsup >= 1 ? fe.sup(1, 2) : 0;
  DresRec r;
  for (int e = 1; e <= m.N_ELEMS; ++e) {
    const int kind = nl_elm(1, e);
    if (kind != 7 && kind != 9) continue;
    const int n = nl_elm(2, e);
    // Four places are read, but only the first n are used, with n = 1 or 4.
    const int s[4] = {nl_elm(3, e), nl_elm(4, e), nl_elm(5, e), nl_elm(6, e)};
    float xyz[24], u[48], d[32] = {};
    // Elements with two or three design sections have no strain routine: nothing is written.
    if (n != 1 && n != 4) continue;
    ELEM_NOD(sup, e, i, xyz, u);
    // Eight values per element, so element 3 starts at index 16.
    const float* t = &m.NL_THI[static_cast<std::size_t>(8 * (e - 1))];
    SCQS_ELEMENT() = e;
    if (n == 1) SCQS_STR1(s, xyz, u, t, d);
    else SCQS_STR4(s, xyz, u, t, d);
    for (int k = 0; k < n; ++k) {
      dsec_case_read(s[k], i, r, "STRAI_ELM8");
      // The results lie 8 apart per section though only 6 are stored: the second section starts at
      // d[8]. Reading the case record first keeps its other words.
      for (int c = 0; c < 6; ++c) set_wf(r, W_DEFOR + c, d[8 * k + c]);
      dsec_case_write(s[k], i, r, "STRAI_ELM8");
    }
  }
}

void STRAIN_SEL(int i, const std::int32_t flags[6]) {
  for (int j = 1; j <= dec_counters().ndsec; ++j) {
    GET_DSEC(j, "STRAIN_SEL");
    // A zero flag clears that strain component in the section; a nonzero flag leaves it alone.
    for (int c = 0; c < 6; ++c)
      if (flags[c] == 0) set_wf(block(i), W_DEFOR + c, 0.0f);
    PUT_DSEC(j, "STRAIN_SEL");
  }
}

// Adds the forces of earlier steps, times their factors, to the design cases whose combination
// holds a restart term. It accumulates, so a second call without a fresh DEFOR_LIN would add the
// force shares again.
void DEFOR_RESTART_LIN() {
  const std::string loc = [] {
    std::string s = "    subr. NONLI/DEFOR_LIN";
    s.resize(80, ' ');
    return s;
  }();
  const BasTable& bas = BAS_TAB();
  bool any = false;
  for (const BasRestart& r : bas.restart) any = any || r.flag != 0;
  // Leaves before the stage state or a step file is touched when no term has a restart flag.
  if (!any) return;
  const int ndc = design_counts().ndc;
  for (std::size_t t = 0; t < bas.restart.size(); ++t) {
    const BasRestart& r = bas.restart[t];
    if (r.flag == 0 || r.factor == 0.0f || r.stage == 0) continue;
    // The design cases of the combination that holds the term.
    std::vector<int> cases;
    for (int i = 1; i <= ndc; ++i)
      if (depr_entry(i).int_at(100) == 4 && depr_entry(i).int_at(DEPR_COMB) == r.owner) cases.push_back(i);
    if (cases.empty()) continue;
    const int term = static_cast<int>(t) + 1;
    // Terms of type TYPE_FSFAC go to the thermal words, the others to the force words. Restart
    // entries and combination terms share their numbering, entry t being term t + 1.
    const bool strains = term <= basco_terms().count() && basco_terms()(term).type() == TYPE_FSFAC;
    StageState& st = STAGE_STATE();
    // Stage, step and file index are set before the file is opened, because
    // STEPFI_GOTO_CURRENT_FILE is given none of them.
    st.stage_no = r.stage;
    st.current_step = r.step;
    st.file_index = r.step_file;
    STEPFI_GOTO_CURRENT_FILE("INO");
    GET_STEPLC(r.step_record, loc);
    GET_STEP_FSHSMAP();
    StepState& ss = step_state();
    for (int j = 1; j <= dec_counters().ndsec; ++j) {
      GET_DSEC(j, "DEFOR_RESTART_LIN");
      if (section_flag() != 1) continue;
      const SectionCurRecord& sc = SECTION_CUR();
      int p = 0;
      for (std::size_t q = 0; q < PART_TAB().size(); ++q)
        if (trimmed(PART_TAB()[q].text(PartRecord::kName, 8)) == trimmed(sc.part())) p = static_cast<int>(q) + 1;
      // A part that is not found, or a section outside the step's map, gives -1; the section is
      // then skipped and its record stays unwritten.
      const int rec = p > 0 && ss.secmap.inside(p, sc.f_section(), sc.h_section())
                          ? ss.secmap.at(p, sc.f_section(), sc.h_section())
                          : -1;
      if (rec < 0) continue;
      GET_STEPDREC(rec, "DEFOR_RESTART_LIN");
      for (int i : cases) {
        DresRec& b = block(i);
        for (int k = 0; k < 8; ++k) {
          float v;
          std::memcpy(&v, &ss.drec[static_cast<std::size_t>(5 + k)], 4);
          const int w = (strains ? W_THERMAL : W_FORCES) + k;
          // Adds to what is stored: 40 with a factor of 0.5 and a step value of 20 becomes 50.
          set_wf(b, w, wf(b, w) + r.factor * v);
        }
      }
      PUT_DSEC(j, "DEFOR_RESTART_LIN");
    }
  }
}

void EXTRP_UPD() {
  const int ndsec = dec_counters().ndsec, ndc = design_counts().ndc;
  std::vector<std::array<float, 14>> sums;
  // Kind 2 is finished before kind 3, so a kind 3 section that refers to a kind 2 section picks up
  // its updated forces.
  for (int pass_kind = 2; pass_kind <= 3; ++pass_kind) {
    for (int j = 1; j <= ndsec; ++j) {
      GET_DSEC(j, "EXTRP_UPD1");
      GET_GSEC(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), "EXTRP_UPD1");
      const GsecRec& g = olc().gsec;
      if (g.kind() != pass_kind) continue;
      int refs[3];
      float fa[3];
      for (int k = 0; k < 3; ++k) {
        // References and factors are copied out because g refers to the shared record, which
        // GET_GSEC overwrites in the next loop.
        refs[k] = g.wi(GSEC_REFS + k);
        fa[k] = g.wf(GSEC_FACTORS + k);
      }
      int d[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        // A place counts as empty only when both its reference and its factor are zero. The
        // summing loop uses the same test, so it never reads a d[k] that was not looked up.
        if (refs[k] == 0 && fa[k] == 0.0f) continue;   // no reference in this place
        GET_GSEC(refs[k], "EXTRP_UPD2");
        const GsecRec& rg = olc().gsec;
        GET_DSEC_IND(rg.part(), rg.wi(GsecRec::FSEC), rg.wi(GsecRec::HSEC), d[k]);
      }
      sums.assign(static_cast<std::size_t>(ndc), std::array<float, 14>{});
      for (int k = 0; k < 3; ++k) {
        if (refs[k] == 0 && fa[k] == 0.0f) continue;
        // This load replaces the current section and its blocks, which is why the results gather
        // in sums and section j is loaded again before they are stored.
        GET_DSEC(d[k], "EXTRP_UPD2");
        for (int i = 1; i <= ndc; ++i) {
          std::array<float, 14>& a = sums[static_cast<std::size_t>(i - 1)];
          // A weighted sum of the referenced sections: factors 1.5 and -0.5 on forces 100 and 60
          // give 120. The 8 force words and the 6 further words are treated alike; the strain
          // words are left as they are.
          for (int w = 0; w < 8; ++w) a[static_cast<std::size_t>(w)] += fa[k] * wf(block(i), W_FORCES + w);
          for (int w = 0; w < 6; ++w) a[static_cast<std::size_t>(8 + w)] += fa[k] * wf(block(i), W_FURTHER + w);
        }
      }
      GET_DSEC(j, "EXTRP_UPD");
      for (int i = 1; i <= ndc; ++i) {
        const std::array<float, 14>& a = sums[static_cast<std::size_t>(i - 1)];
        for (int w = 0; w < 8; ++w) set_wf(block(i), W_FORCES + w, a[static_cast<std::size_t>(w)]);
        for (int w = 0; w < 6; ++w) set_wf(block(i), W_FURTHER + w, a[static_cast<std::size_t>(8 + w)]);
      }
      PUT_DSEC(j, "EXTRP_UPD");
    }
  }
}

// Elastic strains of a plate strip from its eight section forces, without Poisson coupling, as G
// is half of E. The current section must have a nonzero thickness, since each result is divided by
// it.
void DEFOR_ELA(const float f[8], float r[8]) {
  constexpr float E = 3.0e7f, G = 1.5e7f;
  const float t = SECTION_CUR().thickness();
  const float et = E * t, et3 = E * t * t * t;
  r[0] = f[0] / et;
  r[1] = f[1] / et;
  // The factor 2 is E / G, so this equals f[2] / (G * t); the twisting term r[5] carries the same
  // factor. With t = 0.5, et is 1.5E7 and et3 is 3.75E6, so f[0] = 1500 gives 1.0E-4 and f[3] =
  // 100 gives 3.2E-4.
  r[2] = 2.0f * f[2] / et;
  r[3] = 12.0f * f[3] / et3;
  r[4] = 12.0f * f[4] / et3;
  r[5] = 2.0f * 12.0f * f[5] / et3;
  r[6] = f[6] / (G * t);
  r[7] = f[7] / (G * t);
}

}  // namespace ktr

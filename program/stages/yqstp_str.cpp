// YQSTP_STR, the structural event of a stage of type S, with its tendon layers (YQSTP_TEL)
// and the permanent loads of a BAS combination (YQSTP_BAS).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/elements/ihex.h"
#include "program/elements/ipri.h"
#include "program/materials/cmpec.h"
#include "program/materials/larea.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/demod.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/stages/stage_sections.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_messages.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/projectfiles/step_file.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

// The label is built on first use and shared by the helpers below, so their reads and writes of
// sections and records all carry the same routine name.
const std::string& str_label() {
  static const std::string s = subr_label("YQSTP_STR");
  return s;
}

// One activation event: the stage number, t0 and the cement class of the STEPEL record.
struct Activation {
  // The last member is a reference to the running total of the event: activate() raises it, and it
  // carries on over sets, areas and successive STEPEL records. The printed numbers are therefore
  // totals so far. The total has to outlive the Activation, which YQSTP_STR ensures by declaring
  // it outside its record loop.
  int cs = 0;
  float t0 = 0.0f;
  int cty = 2;
  int& count;
};

// Marks section n introduced at stage cs unless it is already.
void introduce(int n, int cs) {
  // Read, change and write back through the shared current section: get() replaces olc().gsec, so
  // a caller that still needs another section's data must have copied it before. Word 4 keeps the
  // first stage written, so a later stage that names the section again leaves it as it is.
  StageSections& src = stage_sections();
  src.get(n, str_label());
  GsecRec& g = olc().gsec;
  if (g.wi(4) != 0) return;
  g.set_wi(4, cs);
  src.put(n, str_label());
}

// Activates element e unless it is active; with its sections when `sections` is set.
void activate(int e, const Activation& a, bool sections) {
  std::vector<CelmStpRec>& celm = CELM_STP();
  // Element numbers come from set and area records and are used as a 1-based index, so one outside
  // the table stops the run before the table is touched.
  if (e < 1 || e > static_cast<int>(celm.size())) {
    mess_buf().set(2, (plat::Line() << plat::A(" ***ERROR met in subr. YQSTP_STR: element No. ") << plat::I(8, e)
                                    << plat::A(" outside 1 -") << plat::I(8, static_cast<long long>(celm.size()))).str());
    ERROR_STOP(2);
  }
  CelmStpRec& c = celm[static_cast<std::size_t>(e - 1)];
  // A nonzero word 13 means already active. The first activation wins: a later record changes
  // neither stage nor age, and the element is not counted twice.
  if (c.wi(13) != 0) return;
  c.set_i(12, a.cs);
  if (sections) {
    // Word 2 of the element is its number of sections and the section numbers follow from word 3:
    // a count of 2 reads words 3 and 4. The clamp limits the loop to words 3 to 6.
    const int n = std::clamp(nl_word(2, e), 0, 4);
    for (int k = 3; k <= 2 + n; ++k) introduce(nl_word(k, e), a.cs);
  }
  if (c.wi(1) > 0) {
    c.set_wf(14, a.t0);
    c.set_wf(15, a.t0);
    c.set_wf(21, CMPEC_BCC(a.t0, a.cty));
  }
  ++a.count;
}

void activate_set(int els, const Activation& a) {
  const YqModel& m = YQ_MODEL();
  // Without element records the read loop would simply find nothing, so this case stops with a
  // hint instead of passing silently.
  if (m.N_ELREC == 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR in STEPEL statement: Element set to be activated ELS=" + i_field(6, els));
    mb.set(3, " But no element records are found (N_ELREC)");
    mb.set(4, " Hint: Element set may have been defined with nodes, but only element sets with elements are considered.");
    ERROR_STOP(4);
  }
  stage_print({" Tx.FEM element set to be activated         " + i_field(6, els),
         "    Effective age upon first loading: t0= " + i_field(3, std::lround(a.t0))});
  std::vector<int32_t> w(ELSET_WORDS);
  // One set may be spread over several records, so the loop goes on after a match.
  for (int r = 1; r <= m.N_ELREC; ++r) {
    read_rec_or_stop(NLI_ELSET, r, w.data(), 4u * ELSET_WORDS, str_label());
    if (w[1] != els) continue;
    // Word 1 is the number of words in use and the elements start at word 6: a value of 8
    // activates the elements in words 6, 7 and 8. The minimum keeps the loop inside the buffer
    // when the stored length is larger.
    const int last = std::min(w[0], ELSET_WORDS);
    for (int k = 6; k <= last; ++k) activate(w[static_cast<std::size_t>(k - 1)], a, true);
  }
  if (a.count > 0) stage_print({" number of ELSET elements activated         " + i_field(6, a.count)});
}

void activate_area(int lar, const Activation& a) {
  stage_print({" LAREA element set to be activated          " + i_field(6, lar),
         "    Effective age upon first loading: t0= " + i_field(3, std::lround(a.t0))});
  // The area supplies the sections directly, so each is introduced here and its elements are
  // activated without looking up their own sections. The record g is a copy, which matters because
  // introduce() reloads the current section before the element list is read.
  each_area_section(lar, str_label(), [&](int n, const GsecRec& g) {
    introduce(n, a.cs);
    const int ne = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
    for (int k = 0; k < ne; ++k) activate(g.wi(GsecRec::ELEM_INT + k), a, false);
  });
  if (a.count > 0) stage_print({" number of LAREA elements activated         " + i_field(6, a.count)});
}

void activate_all(const Activation& a) {
  StageSections& src = stage_sections();
  const int nosec = src.count();
  // Sections come first and only those of kind 1 are marked; the elements are then activated with
  // the section lookup switched off.
  for (int j = 1; j <= nosec; ++j) {
    src.get(j, str_label());
    if (olc().gsec.wi(GsecRec::KIND) == 1) introduce(j, a.cs);
  }
  const int nelm = YQ_MODEL().NELM;
  for (int e = 1; e <= nelm; ++e) activate(e, a, false);
  if (a.count > 0) {
    // The total covers this event only. With 100 elements of which 40 were activated in an earlier
    // stage, it reaches 60 and the message is the one for remaining elements; the first message
    // needs all 100 to be activated in this event.
    if (a.count == nelm) stage_print({" All analysis elements activated:      N_ELEM=" + i_field(6, a.count)});
    else
      stage_print({" Remaining elements activated:        NEL=" + i_field(6, a.count) + " Out of total N_ELEM=" +
             i_field(6, nelm)});
    stage_print({"    Effective age upon first loading: t0= " + i_field(4, std::lround(a.t0))});
  }
}

// The support changes of the stage's BC-files: a released support's force becomes a load.
void boundary_files(int cs) {
  // Each direction whose marker is -1 after BNBCD_ADD is handled once. If the direction is now
  // free, the support force stored in BCNF is put on the node with its sign reversed, which
  // replaces what the support carried. If it is still held, only the marker is cleared and the
  // stored force stays.
  EqSystem& q = EQ_SYS();
  const std::vector<int32_t>& snod = SNOD_STP();
  for (const StepelRec& r : STEPEL_TAB()) {
    if (rec_i(r, stepel::CS) != cs) continue;
    // The file number is a 1-based position in BCFILE_LIST; zero or a number beyond the list means
    // there is nothing to add for this record.
    const int l = rec_i(r, stepel::BCF);
    if (l <= 0 || l > static_cast<int>(BCFILE_LIST().size())) continue;
    const Item& name = BCFILE_LIST()[static_cast<std::size_t>(l - 1)].name;
    int changed = 0;
    BNBCD_ADD(name.raw(), changed);
    stage_print({"  BC-file data added to Boundary Conditions:  " + std::string(name.view())});
    if (changed == 0) continue;
    std::vector<double>& bcnf = BCNF();
    const int nrec = q.records();
    // Three forces are kept per boundary record. The table only grows, and new places start at
    // zero, so a support without a stored force releases no load.
    if (bcnf.size() < 3u * static_cast<std::size_t>(nrec)) bcnf.resize(3u * static_cast<std::size_t>(nrec), 0.0);
    for (int i = 1; i <= nrec; ++i) {
      const int node = q.bnbcd(i, 1);
      if (node < 1 || node > static_cast<int>(snod.size())) continue;
      // SNOD_STP turns a model node into its number in the equation system, which is why the stage
      // numbering must be done before this function is called. A node without a number is passed
      // over with its markers left standing.
      const int h = snod[static_cast<std::size_t>(node - 1)];
      if (h <= 0) continue;
      for (int d = 1; d <= 3; ++d) {
        int32_t& marker = q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (i - 1) + 5 + d - 1)];
        if (marker != -1) continue;
        if (q.bnbcd(i, 2 + d) <= 0) {
          double& f = bcnf[static_cast<std::size_t>(3 * (i - 1) + d - 1)];
          // This is an assignment and not an addition, so it has to come before the gravity and
          // BAS loads are gathered in the same vector. For h=4 and d=2 the place is 3*3+1=10.
          q.LLOA[static_cast<std::size_t>(3 * (h - 1) + d - 1)] = -f;
          // Clearing the stored force keeps the same release from being applied again.
          f = 0.0;
        }
        marker = 0;
      }
    }
  }
}

// Consistent gravity loads, factor zt, of every element activated at stage csg.
void gravity_of_elements(int csg, double zt, const std::array<double, 3>& g) {
  const std::vector<CelmStpRec>& celm = CELM_STP();
  for (int e = 1; e <= YQ_MODEL().NELM; ++e)
    if (celm[static_cast<std::size_t>(e - 1)].wi(13) == csg) stage_element_gravity(e, g.data(), zt, "YQSTP_STR");
}

// Step 11: gravity of the STEPLC records of this stage and combination; true when applied.
bool gravity(int cs) {
  // STEPLC and STEPCO run in parallel: record i of one belongs to record i of the other, so the
  // combination is checked in STEPCO with the index of the load record.
  const YqModel& m = YQ_MODEL();
  const SolverArrays& ar = YQ_ARRAYS();
  bool applied = false;
  const std::vector<SteplcRec>& lc = STEPLC();
  const std::vector<StepcoRec>& co = STEPCO_SETS();
  for (std::size_t i = 0; i < lc.size(); ++i) {
    const SteplcRec& r = lc[i];
    if (rec_i(r, steplc::CS) != cs || rec_i(r, steplc::GRAVITY) != 1) continue;
    if (i >= co.size() || rec_i(co[i], stpco::COMB) != cur_stepcomb()) continue;
    const int olc_no = rec_i(r, steplc::OLC);
    int number = olc_no;
    // A given OLC number takes precedence. Otherwise the BAS combination is used, and
    // stage_lcfac_set must run before the BGRAV loop, which reads the combination's load cases
    // from FLAG and their factors from RFAC.
    if (olc_no <= 0) {
      number = rec_i(r, steplc::BAS);
      if (number < 1) continue;
      int nb = 0;
      stage_lcfac_set(number, nb);
    }
    const float t = rec_f(r, steplc::LF);
    // Written as a negated comparison so that a factor that is not a number is skipped along with
    // zero and negative ones.
    if (!(t > 0.0f)) continue;
    const int csg = rec_i(r, steplc::CSG);
    stage_print({" Gravity loads are activated in Construction Stage: " + i_field(4, cs)});
    if (csg == cs) stage_print({"    - on currently introduced elements."});
    else stage_print({"    - on elements introduced in Construction stage: " + i_field(4, csg)});
    stage_print({" Gravity OLC: " + i_field(4, number) + " Load factor: " + (plat::Line() << plat::F(6, 3, t)).str()});
    BgravRec b;
    // Word 1 of a BGRAV record is the load case and words 2 to 4 are the gravity vector. With OLC
    // the case factor is 1; with BAS it comes from RFAC, so RFAC 1.2 and a record factor of 0.5
    // load the elements with 0.6 of the vector.
    for (int k = 1; k <= m.n_bgrav; ++k) {
      nli_read(NLI_BGRAV, k, b, str_label());
      const int c = nli_int(b.d(1));
      double z = 0.0;
      if (olc_no > 0) {
        if (c != olc_no) continue;
        z = 1.0;
      } else {
        if (c < 1 || c > static_cast<int>(ar.FLAG.size()) || ar.FLAG[static_cast<std::size_t>(c - 1)] == 0) continue;
        z = ar.RFAC[static_cast<std::size_t>(c - 1)];
      }
      // Set as soon as a matching gravity record is found, whether or not any element belongs to
      // stage csg. YQSTP_STR uses it only to decide on its remark.
      applied = true;
      gravity_of_elements(csg, z * static_cast<double>(t), {b.d(2), b.d(3), b.d(4)});
    }
  }
  return applied;
}

}  // namespace

// Walks every section of area lar and calls f with the section number and its record. An area may
// consist of several records with the same ID, so the search does not stop at the first, and a
// section covered by two of them is visited twice. Combinations of F and H without a section are
// passed over.
void each_area_section(int lar, std::string_view label, const std::function<void(int, const GsecRec&)>& f) {
  StageSections& src = stage_sections();
  const SetTable<LareaRec>& t = larea_table();
  for (int i = 1; i <= t.count(); ++i) {
    const LareaRec& r = t.set(i);
    if (r.word_i(LareaRec::ID) != lar) continue;
    const std::string part(r.text(LareaRec::PA, 8));
    int f1 = r.word_i(LareaRec::FS), f2 = r.word_i(LareaRec::FS + 1);
    int h1 = r.word_i(LareaRec::HS), h2 = r.word_i(LareaRec::HS + 1);
    PART_RANGE(part, f1, f2, h1, h2);
    for (int fs = f1; fs <= f2; ++fs)
      for (int hs = h1; hs <= h2; ++hs) {
        const int n = src.find(part, fs, hs, label);
        if (n <= 0 || olc().gsec.wi(GsecRec::KIND) <= 0) continue;
        // The copy is needed because f may load another section or write this one back, which
        // changes the shared record behind olc().gsec.
        const GsecRec g = olc().gsec;
        f(n, g);
      }
  }
}

// Runs the event for the 1-based STEPCS record s. The order matters: elements and sections are
// activated first, then nodes are numbered, supports changed, tendons activated and loads gathered
// in LLOA. Only then is it decided whether the stage is solved by YQSTP_PoT or has no loads to
// solve for.
void YQSTP_STR(int s) {
  StepcsRec& st = STEPCS_SETS()[static_cast<std::size_t>(s - 1)];
  const int cs = rec_i(st, stpcs::CS);
  MessBuf& mb = mess_buf();
  stage_heading(st, "   FEM analysis, structural event (TYP=S)",
                "   Apply at time level T=" + i_field(6, rec_i(st, stpcs::DAY)) + " days");

  EqSystem& q = EQ_SYS();
  // The vector must start at zero, since the choice between solving and skipping at the end rests
  // on whether any entry became nonzero.
  std::fill(q.LLOA.begin(), q.LLOA.end(), 0.0);
  int count = 0;
  for (StepelRec& r : STEPEL_TAB()) {
    if (rec_i(r, stepel::CS) != cs) continue;
    const int agec = rec_i(r, stepel::AGEC), cty = rec_i(r, stepel::CTY);
    const float t0 = static_cast<float>(agec);
    // The age factor is 1 unless the cement class is 1 or 3. For t0=1 class 3 gives 9/(2+1)+1=4,
    // and class 1 takes the inverse, 0.25.
    float f = 1.0f;
    if (cty == 3 || cty == 1) {
      f = 9.0f / (2.0f + std::pow(t0, 1.2f)) + 1.0f;
      if (cty == 1) f = 1.0f / f;
    }
    set_rec_f(r, stepel::AGE_FACTOR, f);
    const Activation a{cs, t0, cty, count};
    // Sets, then areas, then all. Since activate() skips active elements, the first record that
    // reaches an element fixes its t0, and a record with ALL placed last picks up what is left.
    if (rec_i(r, stepel::ELS) > 0) activate_set(rec_i(r, stepel::ELS), a);
    if (rec_i(r, stepel::LAR) > 0) activate_area(rec_i(r, stepel::LAR), a);
    if (rec_i(r, stepel::ALL) != 0) activate_all(a);
  }
  stage_counters().activated += count;
  if (YQ_MODEL().NELM < 1) {
    mb.set(2, "***ERROR: no elements activated ");
    mb.set(3, "          please use ELS=els or LAR=lar ");
    ERROR_STOP(3);
  }
  stage_node_numbering();
  StageSections& src = stage_sections();
  int introduced = 0;
  // Counts over the whole model, so sections introduced in earlier stages are included and the
  // figure is a total to date.
  for (int j = 1; j <= src.count(); ++j) {
    src.get(j, str_label());
    // The sections of the STEP model: every section with a stage word (STEP_DEMOD_UPDATE),
    // an extended one as well as one cut from the elements.
    if (olc().gsec.wi(GsecRec::KIND) > 0 && olc().gsec.wi(4) != 0) ++introduced;
  }
  stage_counters().introduced = introduced;
  STAGE_STATE().nsec = introduced;
  STAGE_STATE().nnode = NSNOD();
  boundary_files(cs);
  if (count > 0) YQSTP_PAR();
  STEP_DEMOD_UPDATE();
  int tendon = 0;
  if (teloc_table().count() > 0 || !telay_layers().empty()) {
    const int nel = static_cast<int>(STEPEL_TAB().size());
    for (int r = 1; r <= nel; ++r)
      if (rec_i(STEPEL_TAB()[static_cast<std::size_t>(r - 1)], stepel::CS) == cs) YQSTP_TEL(r, tendon);
  }
  // Tendons once activated stay in the structure: the flag holds for the later stages.
  if (tendon != 0) stage_counters().tendon_flag = tendon;
  if (cur_stepcomb() == 1) STEP_DEMOD_NODE_INI();
  const bool applied = gravity(cs);
  // Only a remark: the elements stay active and the event goes on without their weight.
  if (count > 0 && !applied)
    stage_print({" ***REMARK*** Elements were activated, but no OLC gravity loads were activated in Construction Stage: " +
           i_field(4, cs)});
  const std::vector<SteplcRec>& lc = STEPLC();
  const int ida = COMBMAP().ida(cur_stepcomb());
  // Gravity records are left out because gravity() has dealt with them. YQSTP_BAS takes a 1-based
  // record number, hence the added one.
  for (std::size_t r = 0; r < lc.size(); ++r)
    if (rec_i(lc[r], steplc::CS) == cs && rec_i(lc[r], steplc::GRAVITY) != 1 && rec_i(lc[r], steplc::IDA) == ida &&
        rec_i(lc[r], steplc::BAS) > 0)
      YQSTP_BAS(static_cast<int>(r) + 1);
  // A load case of its own (OLC= without TYP=G) is taken by no step of a structural event.
  const std::vector<StepcoRec>& co = STEPCO_SETS();
  for (std::size_t r = 0; r < lc.size() && r < co.size(); ++r)
    if (rec_i(lc[r], steplc::CS) == cs && rec_i(lc[r], steplc::GRAVITY) != 1 && rec_i(lc[r], steplc::IDA) == ida &&
        rec_i(lc[r], steplc::BAS) <= 0 && rec_i(co[r], stpco::OLC) > 0) {
      stage_print({"", " ***WARNING*** STEPCO CS=" + std::to_string(cs) + " OLC=" + std::to_string(rec_i(co[r], stpco::OLC)) +
                           ": the load case is left unapplied: a TYPE=S stage takes a load by BAS= (a BAS combination) "
                           "or as gravity (TYP=G) only",
                   "    record: " + stepco_text(co[r])});
      count_warning();
    }
  // A single nonzero entry is enough, so the force of a released support alone leads to a
  // solution.
  if (std::any_of(q.LLOA.begin(), q.LLOA.end(), [](double v) { return v != 0.0; })) {
    int stage = cs;
    YQSTP_PoT(stage);
    // Cleared again so that the loads of this event do not remain in the shared system.
    std::fill(q.LLOA.begin(), q.LLOA.end(), 0.0);
    return;
  }
  ++run_info().warnings;
  if (tendon != 0) {
    stage_print({" ***WARNING*** Tendons were activated but no loads were determined in step " + i_field(4, cs),
           "    Please check STEPEL and STEPCO statements!!!"});
  } else {
    stage_print({" ***WARNING*** No loads were determined in step " + i_field(4, cs), " Skip solving current step, continue "});
    YQSTP_SKIP(cs);
  }
}

// Activates the tendon layers named in the 1-based STEPEL record s by writing the current stage
// number into them. The flag becomes -1 once a layer is newly activated and is otherwise left
// alone, so the caller can pass the same variable for several records.
void YQSTP_TEL(int s, int& flag) {
  const std::string label = subr_label("YQSTP_TEL");
  const StepelRec& r = STEPEL_TAB()[static_cast<std::size_t>(s - 1)];
  const int n = std::clamp(rec_i(r, stepel::NTID), 0, 10);
  StageSections& src = stage_sections();
  for (const Range& g : ranges_of(r, stepel::TID, n)) {
    const int step = range_step(g);
    const long long values = range_values(g);
    for (long long v = 0; v < values; ++v) {
      const int e = static_cast<int>(g.from + v * step);
      // A negative number ends the whole record, including its remaining ranges. Zero stands for
      // all layer sets.
      if (e < 0) return;
      if (e == 0) stage_print({" All tendon layer sets activated"});
      else stage_print({" Tendon layer set activated: TELOC ID=" + i_field(6, e)});
      // The layers of a design section are those of its DEC-file record (the STEP file keeps
      // the section block only), so that is where the activation words go.
      for (int j = 1; j <= src.count(); ++j) {
        src.get(j, label);
        // Only introduced sections take part, so the stage words must already be in place when
        // this routine is called.
        if (olc().gsec.wi(GsecRec::KIND) <= 0 || olc().gsec.wi(4) == 0) continue;
        GET_DSEC(j, label);
        TlaySec& tl = TLAY_SEC();
        bool changed = false;
        for (int l = 0; l < tl.count && l < static_cast<int>(tl.rec.size()); ++l) {
          TlayRec& t = tl.rec[static_cast<std::size_t>(l)];
          // A layer that already has a stage number keeps it, so naming it again in a later stage
          // changes nothing.
          if (t.word_i(TlayRec::ZERO) != 0) continue;
          if (e != 0 && t.word_i(TlayRec::ID) != e) continue;
          t.set_i(TlayRec::ZERO, STAGE_STATE().stage_no);
          changed = true;
        }
        // Sections without a newly activated layer are not written back.
        if (changed) {
          flag = -1;
          PUT_DSEC(j, label);
        }
      }
    }
  }
}

void YQSTP_BAS(int r) {
  const SteplcRec& lc = STEPLC()[static_cast<std::size_t>(r - 1)];
  const int k = rec_i(lc, steplc::BAS);
  float t = rec_f(lc, steplc::LF);
  if (k < 1) return;
  stage_print({" BAS-combination for permanent loads activated: " + i_field(6, k) + " Load factor: " +
         (plat::Line() << plat::F(6, 3, t)).str()});
  int nb = 0;
  // The factors of combination k have to be set up first, as YQSTP_LOA is given only the common
  // load factor t and not the combination.
  stage_lcfac_set(k, nb);
  YQSTP_LOA(t);
}

}  // namespace ktr

// YQSTP_MAN, the construction-stage loop, and YQSTP_CLO.
//
// The seven element work files start as NELM zero records. A fresh scratch file that is
// given its last record reads as zeros everywhere before it (the file system leaves a hole),
// so one write per file makes the same records as NELM writes, without writing the 17 kB per
// element that the seven files hold.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/plotfiles/vqfil.h"
#include "program/plotfiles/plot_step.h"
#include "program/common/olc_layout.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/stages/creep_fit.h"
#include "program/stages/stage_sections.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_messages.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/drivers/yqstp_man.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

const std::string& yqstp_man_man_label() {
  static const std::string s = subr_label("YQSTP_MAN");
  return s;
}

// A work file of NELM zero records of `words` 4-byte words.
void zero_work_file(int unit, std::string_view name, int words, int nelm) {
  // Called once per step combination for each file: closing the unit and opening a new scratch
  // file drops the records of the combination before. Without elements there is no last record to
  // write, and the file stays empty.
  plat::unit_close(unit);
  OAOPEN(unit, name, "UNFORMATTED", "SCRATCH", words, yqstp_man_man_label());
  if (nelm < 1) return;
  // This buffer is the source of every write, so `words` must not exceed 1200, the width of the
  // CSTR_LAY records; the other callers ask for 60 or 720. Per element the seven files come to 2 *
  // 60 + 4 * 720 + 1200 = 4200 words, or 16800 bytes.
  static const std::vector<uint32_t> zeros(1200, 0u);
  const int ios = plat::unit_write_rec(unit, nelm, zeros.data(), 4u * static_cast<std::size_t>(words));
  if (ios != 0) WRITE_ERR(unit, nelm, ios, yqstp_man_man_label());
}

// Runs at the start of each step combination, so nothing summed up over the stages of one
// combination reaches the next. Vectors by degree of freedom have three rows per node; BCNF has
// three per support.
void stage_arrays(int nnod, int nelm, int nbc) {
  EqSystem& q = EQ_SYS();
  const std::size_t neq = 3u * static_cast<std::size_t>(nnod);
  assign_or_stop(step_state().depr, 2, StepRec::empty(), -1, "YQSTP_MAN,STEPDEPR_ARR");
  STEPDRES() = {};
  STEPDIST() = {};
  // Created cleared: a stage step must not start from another combination's values.
  alloc_or_stop(q.DLOA, neq, 1, 1, "YQSTP_MAN,DLOA");
  alloc_or_stop(q.LLOA, neq, 1, 1, "YQSTP_MAN,LLOA");
  alloc_or_stop(q.WLOA, neq, 1, 1, "YQSTP_MAN,WLOA");
  alloc_or_stop(q.DDIS, neq, 1, 1, "YQSTP_MAN,DDIS");
  alloc_or_stop(q.LDIS, neq, 1, 1, "YQSTP_MAN,LDIS");
  alloc_or_stop(SDIS(), neq, 1, 1, "YQSTP_MAN,SDIS");
  alloc_or_stop(BCNF(), 3u * static_cast<std::size_t>(nbc), 1, 1, "YQSTP_MAN,BCNF");
  alloc_or_stop(SNOD_STP(), static_cast<std::size_t>(nnod), 1, 1, "YQSTP_MAN,SNOD_STP");
  // Float words 4 and 21 start at 1 and not at 0. creep_data_of_elements fills other float words
  // later and leaves these two alone; an element that it skips keeps this start record as it is.
  CelmStpRec first;
  first.set_wf(4, 1.0f);
  first.set_wf(21, 1.0f);
  assign_or_stop(CELM_STP(), static_cast<std::size_t>(nelm), first, -1, "YQSTP_MAN,CELM_STP");
}

}  // namespace

namespace {

// Step 4: stage numbers ascending, days not decreasing, temperatures within 0-80 degrees.
void check_stages() {
  std::vector<StepcsRec>& t = STEPCS_SETS();
  MessBuf& mb = mess_buf();
  stage_order_check();
  for (std::size_t k = 0; k < t.size(); ++k) {
    StepcsRec& r = t[k];
    const int cs = rec_i(r, stpcs::CS);
    // The interval is the number of days since the stage before, and 0 for the first: stages on
    // days 0, 28 and 100 get 0, 28 and 72. It is stored in the stage record. Two stages on the
    // same day are allowed; only a step back in time stops the run.
    const int interval = k == 0 ? 0 : rec_i(r, stpcs::DAY) - rec_i(t[k - 1], stpcs::DAY);
    set_rec_i(r, stpcs::INTERVAL, interval);
    if (interval < 0)
      stage_stop({"***ERROR: STEPCS Construction stage with negative time interval",
                  "          Must be in ascending order. ", "          CS=" + i_field(4, cs)});
    // Time may pass only in a creep stage. A load stage on day 30 after a stage on day 28 has an
    // interval of 2 days in which no creep is computed, so the run goes on but says so. As the
    // check runs for each step combination, the warning is printed and counted once per
    // combination.
    if (interval > 0 && !stage_is(r, "C   ")) {
      mb.blank(1);
      mb.set(2, "***WARNING: STEPCS Loading/Structural event occur after the previous creep step has ended");
      mb.set(3, "            Creep from T= " + i_field(6, rec_i(t[k - 1], stpcs::DAY)) + " to T= " +
                    i_field(6, rec_i(r, stpcs::DAY)) + " days will be absent. ");
      mb.set(4, "            At CS=" + i_field(4, cs));
      MESS_PRI(4);
      ++run_info().warnings;
    }
    const float tmp = rec_f(r, stpcs::TMP);
    // Both limits belong to the valid range: exactly 0 and exactly 80 degrees pass.
    if (tmp < 0.0f || tmp > 80.0f)
      stage_stop({"***ERROR: STEPCS Construction stage number " + i_field(4, cs),
                  "          Temperature is specifierd to " + (plat::Line() << plat::F(6, 2, tmp)).str(),
                  "          Please stay inside valid range of 0-80 degrees C "});
  }
}

// Step 5: the stacks of the solid sections, and no section introduced.
void check_sections(int nelm) {
  StageSections& src = stage_sections();
  GsecRec& g = olc().gsec;
  const int nosec = src.count();
  for (int j = 1; j <= nosec; ++j) {
    // The section is loaded into olc().gsec, which g refers to, so g shows a new section after
    // each get.
    src.get(j, yqstp_man_man_label());
    if (g.wi(GsecRec::KIND) != 1) continue;
    // The element count comes from the record; it is held within MAX_ELEMS so that the loop cannot
    // run past the element list.
    const int m = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
    for (int i = 1; i <= m; ++i) {
      const int e = g.wi(GsecRec::ELEM_INT + i - 1);
      // The range test on e has to stand first, since nl_word is asked about e only if it passes.
      if (e >= 1 && e <= nelm && nl_word(7, e) == 1) {
        const int kind = nl_word(1, e), ns = nl_word(2, e);
        if ((kind == 3 && ns != 4) || (kind == 4 && ns != 1))
          stage_stop({"***ERROR: number of shell sections through element out of range  " + i_field(2, ns),
                      kind == 3 ? "          must be 4 for 20 nodes solid elements   "
                                : "          must be 1 for 15 nodes solid elements   ",
                      "          subr. YQSTP_MAN, element: " + i_field(6, e), "   please contact program responsible"});
      }
      // The point counts sit in every second word: element 1 of the stack has word 35, element 2
      // has word 37. At most 10 are accepted.
      const int points = g.wi(33 + 2 * i);
      if (points > 10)
        stage_stop({"***ERROR: number of shell sections layers through element out of range: " + i_field(4, points),
                    "          must be <= 10    ", "          subr. YQSTP_MAN, element: " + i_field(6, e),
                    "   please contact program responsible"});
    }
    // Only a section with the mark set is changed and written back. From the second step
    // combination on the word is already 0, and no section is written again.
    if (g.wi(4) > 0) {
      g.set_wi(4, 0);
      src.put(j, yqstp_man_man_label());
    }
  }
}

std::string stepel_ref(int cs) {
  return "***ERROR : Construction stage " + std::to_string(cs) + " is referenced in a STPEL statement ";
}

// Step 8: every STEPEL record names a stage that is no creep stage.
void check_stepel() {
  // The stages are searched in order and the first with the same CS number wins. The record keeps
  // the position, not the number: with stages 10, 20 and 30, a STEPEL record for CS=20 gets STAGE
  // = 2. Position 0 means not found.
  const std::vector<StepcsRec>& cs = STEPCS_SETS();
  for (StepelRec& r : STEPEL_TAB()) {
    int k = 0;
    for (std::size_t i = 0; i < cs.size() && k == 0; ++i)
      if (rec_i(cs[i], stpcs::CS) == rec_i(r, stepel::CS)) k = static_cast<int>(i) + 1;
    if (k == 0)
      stage_stop({stepel_ref(rec_i(r, stepel::CS)), "    but is not defined as a construction stage in STEPCS !",
                  "    please check the STPEL and STPCS statements"});
    set_rec_i(r, stepel::STAGE, k);
    // The index k - 1 relies on stage_stop having ended the run for k = 0.
    if (stage_is(cs[static_cast<std::size_t>(k - 1)], "C   "))
      stage_stop({stepel_ref(rec_i(r, stepel::CS)), "    but is defined as a creep stage in STEPCS !",
                  "    please check the STPEL and STPCS statements"});
  }
}

// Step 9: the supports as BNBCD.NLI holds them, every condition active.
void read_supports(int nbc, int nnod) {
  // Read anew for every step combination, so each one starts from the supports on the file,
  // whatever the stages of the combination before did to the table in memory.
  EqSystem& q = EQ_SYS();
  alloc_or_stop(q.BNBCD, BNBCD_WORDS, static_cast<std::size_t>(nbc), 1, "YQSTP_MAN,BNBCD");
  BnbcdRec r;
  for (int i = 1; i <= nbc; ++i) {
    nli_read(NLI_BNBCD, i, r, yqstp_man_man_label());
    const int node = r.i(1);
    if (node < 1 || node > nnod)
      stage_stop({(plat::Line() << plat::A(" ***ERROR met in subr. YQSTP_MAN: node No. ") << plat::I(8, node)
                                << plat::A(" outside 1 -") << plat::I(8, nnod)).str(),
                  (plat::Line() << plat::A("    file BNBCD.NLI record No. ") << plat::I(8, i)).str()});
    for (int w = 1; w <= BNBCD_WORDS; ++w) q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (i - 1) + w - 1)] = r.i(w);
    // The sixth word of each support is overwritten with 1 after the copy, whatever the file holds
    // there; placed before the copy loop, it would be lost.
    q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (i - 1) + 5)] = 1;
  }
  q.bnbcd_made = true;
}

// Step 10: the creep data of every element in a section that a STEPEL record governs.
void creep_data_of_elements(int nelm) {
  static constexpr float lambda[5] = {3.3f, 0.3f, 0.01f, 0.001f, 0.0001f};
  // The assertion ties the first and the last value to CREEP_LAMBDA; the three between them are
  // not compared.
  static_assert(lambda[0] == CREEP_LAMBDA[0] && lambda[4] == CREEP_LAMBDA[4]);
  StageSections& src = stage_sections();
  const std::vector<StepelRec>& el = STEPEL_TAB();
  std::vector<CelmStpRec>& celm = CELM_STP();
  for (int e = 1; e <= nelm; ++e) {
    // Word 2 of the element is its number of sections, and their numbers follow from word 3 on:
    // with n = 4 the loop below reads words 3 to 6. Elements without sections are skipped here and
    // reported by warn_elements_without_sections.
    const int n = std::clamp(nl_word(2, e), 0, 4);
    if (n == 0) continue;
    int q = 0;
    CRESH_IND(e, q);
    // CRESH_IND gives the position of the governing STEPEL record, counted from 1, or 0 when none
    // governs the element. Any other value outside the table stops the run before it is used as an
    // index.
    if (q == 0) continue;
    if (q < 1 || q > static_cast<int>(el.size()))
      stage_stop({" ***ERROR met in subr. YQSTP_MAN: STEPEL record " + std::to_string(q) + " of element " +
                  std::to_string(e) + " does not exist"});
    float t = 0.0f;
    for (int k = 3; k <= 2 + n; ++k) {
      src.get(nl_word(k, e), yqstp_man_man_label());
      // Word 1481 is summed over all sections of the element, and the sum enters creep_data
      // together with n. Each get replaces olc().gsec, which is left holding the last section
      // read.
      t += olc().gsec.wf(1481);
    }
    const StepelRec& r = el[static_cast<std::size_t>(q - 1)];
    const CreepData d = creep_data(t, n, rec_f(r, stepel::TFAC), rec_f(r, stepel::FCM), rec_f(r, stepel::RH));
    float c[5];
    int status = 0;
    CREEP_COF(d.beta_h, lambda, c, status);
    CelmStpRec& w = celm[static_cast<std::size_t>(e - 1)];
    w.set_i(0, q);
    w.set_wf(2, d.phi_rh);
    w.set_wf(3, d.phi_rh);
    w.set_wf(5, d.beta_fcm);
    w.set_wf(6, d.h0);
    w.set_wf(7, d.beta_h);
    for (int j = 0; j < 5; ++j) w.set_wf(8 + j, c[j]);
    // Any CRI other than 1 is stored as 0, so later code has just two values to handle.
    w.set_i(17, rec_i(r, stepel::CRI) == 1 ? 1 : 0);
  }
}

// The elements that the STEPEL statements take into the structure (their element sets, their
// location areas and "all elements") and that lie in no design section get no creep data
// above: they take no creep, shrinkage or ageing in any stage. One warning names them.
void warn_elements_without_sections(int nelm) {
  // First marks each element that a STEPEL record takes in, then counts the marked ones that have
  // no section. Marking makes duplicates harmless: an element named by several sets or areas
  // counts once.
  const YqModel& m = YQ_MODEL();
  std::vector<char> member(static_cast<std::size_t>(std::max(nelm, 0)), 0);
  auto take = [&](int32_t e) {
    if (e >= 1 && e <= nelm) member[static_cast<std::size_t>(e - 1)] = 1;
  };
  std::vector<int32_t> sets;
  for (const StepelRec& r : STEPEL_TAB()) {
    if (rec_i(r, stepel::ALL) != 0) std::fill(member.begin(), member.end(), 1);
    if (const int els = rec_i(r, stepel::ELS); els > 0) sets.push_back(els);
    // The location area is used only when the record names no element set; a record with both goes
    // by its set.
    if (const int lar = rec_i(r, stepel::LAR); lar > 0 && rec_i(r, stepel::ELS) <= 0)
      each_area_section(lar, yqstp_man_man_label(), [&](int, const GsecRec& g) {
        const int ne = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
        for (int k = 0; k < ne; ++k) take(g.wi(GsecRec::ELEM_INT + k));
      });
  }
  if (!sets.empty()) {
    std::vector<int32_t> w(ELSET_WORDS);
    for (int r = 1; r <= m.N_ELREC; ++r) {
      read_rec_or_stop(NLI_ELSET, r, w.data(), 4u * ELSET_WORDS, yqstp_man_man_label());
      // One pass over the file serves all sets. The loop does not end at the first hit, since
      // several records may carry the same set number.
      if (std::find(sets.begin(), sets.end(), w[1]) == sets.end()) continue;
      // Word 1 gives the number of words in use and word 2 the set number; elements start at word
      // 6. With 9 in word 1, words 6 to 9 hold four elements. The limit ELSET_WORDS keeps the loop
      // inside the buffer.
      const int last = std::min(w[0], ELSET_WORDS);
      for (int k = 6; k <= last; ++k) take(w[static_cast<std::size_t>(k - 1)]);
    }
  }
  constexpr int shown = 10;
  int members = 0, outside = 0;
  std::string numbers;
  for (int e = 1; e <= nelm; ++e) {
    if (!member[static_cast<std::size_t>(e - 1)]) continue;
    ++members;
    if (nl_word(2, e) != 0) continue;
    // Every such element is counted, but only the first ten are read from GELMT.NLI and listed, by
    // the number the user knows from the T-file; the text then ends in dots.
    if (++outside <= shown) {
      GelmtRec g;
      nli_read(NLI_GELMT, e, g, yqstp_man_man_label());
      numbers += " " + std::to_string(g.i(1));
    }
  }
  if (outside == 0) return;
  if (outside > shown) numbers += " ...";
  stage_print({"", " ***WARNING*** STEPEL: " + std::to_string(outside) + " of the " + std::to_string(members) +
                       " elements of the STEPEL element sets lie in no design section (SHSEC) and take no creep, "
                       "shrinkage or ageing in the stages",
               "    elements (T-file numbers):" + numbers,
               "    give them design sections (SHSEC) to have their concrete creep, shrink and age"});
  count_warning();
}

// A design that restarts from the STEP files runs the linear analysis of the whole model,
// whose set-up refuses more free degrees of freedom than the elements' reduced integration
// holds; the stages, numbered over the active elements, never meet that check. Said here,
// before the stages run, with the count that set-up will make (every support of the T-file).
void warn_restart_integration() {
  const YqModel& m = YQ_MODEL();
  // Signed 64-bit arithmetic throughout, so a model with more fixed than free directions gives a
  // small or negative number and not a huge one. For 100 nodes, 30 fixed degrees of freedom and 10
  // twenty-node elements, 270 are free against 240 held, so the warning appears; being below 81 *
  // 10 = 810, it names the integration check and not the rank check.
  const long long free_dofs = 3LL * m.NNOD - static_cast<long long>(fixed_dofs().size());
  const long long held = integration_dof_bound();
  if (free_dofs <= held) return;
  const bool rank = free_dofs >= 81LL * m.N20 + 24LL * m.N15;
  stage_print({"", std::string(" ***WARNING*** STEPCS: a design that restarts from these STEP files (BASCO RESTART=) "
                               "stops in its linear analysis at the ") +
                       (rank ? "rank check of the K-matrix" : "3*3*3 element integration check"),
               "    free degrees of freedom: " + std::to_string(free_dofs) + ", more than the " + std::to_string(held) +
                   " that the elements' 2*2*2 integration holds (24 per twenty-node element: " +
                   std::to_string(m.N20) + ", 18 per fifteen-node prism: " + std::to_string(m.N15) + ")",
               "    the stage results are not affected; for such a design give the model more elements across its "
               "width or its depth"});
  count_warning();
}

// A stage whose type runs no stage routine: said once, with the STEPCO records on it.
void warn_stage_without_routine(const StepcsRec& r) {
  const int cs = rec_i(r, stpcs::CS);
  const std::string type(trim_right(stage_type(r)));
  MessBuf& mb = mess_buf();
  int n = 0;
  mb.blank(++n);
  mb.set(++n, " ***WARNING*** STEPCS CS=" + std::to_string(cs) + " TYPE=" + type +
                  ": no stage routine runs for this type (only TYPE=S, C and L are run): the stage applies no load and "
                  "stores no results of its own");
  bool any = false;
  for (const StepcoRec& co : STEPCO_SETS()) {
    if (rec_i(co, stpco::CS) != cs) continue;
    any = true;
    // Records beyond the last line of the message buffer are not listed. `any` is set before this
    // test, so it tells whether the stage has records, not whether they fitted.
    if (n < MESS_LINES) mb.set(++n, "    left unapplied: " + stepco_text(co));
  }
  if (!any) mb.set(++n, "    no STEPCO record is on it");
  MESS_PRI(n);
  count_warning();
}

void run_stage(int k, int c) {
  // k is the position of the stage and c that of the step combination, both from 1. The stage
  // state and the two store flags are set first, because the stage routines get only k. Type S, C
  // or L then selects one routine, while YQSTP_RES runs for every type, and YQSTP_TAB follows it
  // only if the stage has a table text.
  StepcsRec& r = STEPCS_SETS()[static_cast<std::size_t>(k - 1)];
  StageState& st = STAGE_STATE();
  st.file_index = k;
  st.stage_no = rec_i(r, stpcs::CS);
  const int n = std::clamp(rec_i(r, stpcs::NSTORE), 0, stpcs::MAX_RANGES);
  const std::vector<Range> store = ranges_of(r, stpcs::STORE, n);
  const CombMap& cm = COMBMAP();
  // The flags are -1 when the STORE= ranges contain the IDA or IDD number of this combination,
  // else 0. They live in the stage record that all combinations share, so they are set again on
  // each call.
  set_rec_i(r, stpcs::FLAG_IDA, RANGE_FIND(cm.ida(c), store) != 0 ? -1 : 0);
  set_rec_i(r, stpcs::FLAG_IDD, RANGE_FIND(cm.idd(c), store) != 0 ? -1 : 0);
  if (c == 1 && !stage_runs(r)) warn_stage_without_routine(r);
  if (stage_is(r, "S   ")) YQSTP_STR(k);
  else if (stage_is(r, "C   ")) YQSTP_CaS(k);
  else if (stage_is(r, "L   ")) YQSTP_LLO(k);
  YQSTP_RES(k);
  if (!trim_right(r.text(stpcs::TAB - 1, stpcs::TAB_LEN)).empty()) YQSTP_TAB(k);
}

void plot_files() {
  // Runs after all step combinations are done. A stage is plotted if at least one plot file
  // request names its CS number, and it also needs stored results; otherwise the request is
  // skipped with a warning and the loop goes on.
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  StageState& st = STAGE_STATE();
  const int nv = vqfil_count();
  for (std::size_t k = 0; k < t.size(); ++k) {
    const int cs = rec_i(t[k], stpcs::CS);
    st.file_index = static_cast<int>(k) + 1;
    st.stage_no = cs;
    bool wanted = false;
    for (int v = 1; v <= nv && !wanted; ++v) wanted = vqfil_stage(v) == cs;
    if (!wanted) continue;
    // A stage whose type runs no stage routine stored nothing, whatever its STORE= names.
    if (rec_i(t[k], stpcs::NSTORE) > 0 && stage_runs(t[k])) {
      // GET_STEP_INDX is given no stage, so file_index and stage_no must have been set for this
      // stage before the call.
      GET_STEP_INDX(true);
      VQFIL_STP(static_cast<int>(k) + 1);
    } else {
      MessBuf& mb = mess_buf();
      mb.blank(1);
      mb.set(2, "***WARNING*** Plotfile for Step " + i_field(4, cs));
      mb.set(3, "   is requested, but no results are stored on current step.");
      mb.set(4, "   Skipping plot file!");
      MESS_PRI(4);
      ++run_info().warnings;
    }
  }
}

}  // namespace

// Each step combination goes through all stages from a clean start: counters, arrays and work
// files are made anew, then the input is checked, then the stages run in order. stage_arrays must
// come before creep_data_of_elements, which writes into CELM_STP, and check_stepel before the
// stages, as it fills in the stage position of each STEPEL record.
void YQSTP_MAN() {
  const YqModel& m = YQ_MODEL();
  const int nelm = m.NELM, nnod = m.NNOD, nbc = m.NBC;
  const int ncomb = STEPCOMB_COUNT();
  MessBuf& mb = mess_buf();
  stage_mesh_forget();
  for (int c = 1; c <= ncomb; ++c) {
    set_cur_stepcomb(c);
    NSNOD() = 0;
    stage_counters() = {};
    mb.blank(1);
    mb.set(2, " " + std::string(70, '-'));
    mb.set(3, " Start analysis of step combination IDA: " + i_field(3, COMBMAP().ida(c)));
    mb.set(4, " Differental forces stored in  IDD: " + i_field(3, COMBMAP().idd(c)));
    MESS_PRI(4);
    stage_arrays(nnod, nelm, nbc);
    zero_work_file(ELDIS_TOT_UNIT, "SCRATCH", 60, nelm);
    zero_work_file(ELDIS_STP_UNIT, "SCRATCH", 60, nelm);
    check_stages();
    check_sections(nelm);
    STRE_LAY().fill(0.0f);
    STRE_LAY_CHG().fill(0.0f);
    zero_work_file(STRE_LAY_TOT_UNIT, "STRE_LAY", 720, nelm);
    zero_work_file(STRE_LAY_STP_UNIT, "STRE_LAY", 720, nelm);
    zero_work_file(STRE_LAY_TOT_L_UNIT, "STRE_LAY", 720, nelm);
    zero_work_file(STRE_LAY_STP_L_UNIT, "STRE_LAY", 720, nelm);
    CSTR_LAY().fill(0.0f);
    zero_work_file(CSTR_LAY_UNIT, "CSTR_LAY", 1200, nelm);
    check_stepel();
    read_supports(nbc, nnod);
    // This warning and the one on elements without sections concern the model and the STEPEL
    // input, not the combination, so they are given in the first pass only.
    if (c == 1) warn_restart_integration();
    creep_data_of_elements(nelm);
    if (c == 1) warn_elements_without_sections(nelm);
    const int ncs = static_cast<int>(STEPCS_SETS().size());
    for (int k = 1; k <= ncs; ++k) run_stage(k, c);
  }
  plot_files();
}

void YQSTP_CLO() {
  // The node work file is of no use after the stages and is deleted, while the STEP files stay on
  // disk, where a later design can restart from them. Unit numbers of 0 or below are passed over.
  plat::unit_close(NLI_CNODE, plat::CloseStatus::Delete);
  for (int32_t u : STEP_UNIT())
    if (u > 0) plat::unit_close(u, plat::CloseStatus::Keep);
}

}  // namespace ktr

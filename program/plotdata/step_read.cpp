/*
 * Turns the results of a STEP file into the design-case blocks the check kernels read, one block
 * for each result state. The step records must be loaded into the shared `depr` table first,
 * because selecting a state, its texts and its node displacements all read from there. A point is
 * then loaded in a fixed order: section block, layers, and for each state the selection of the
 * state before its result record, whose place in the file depends on the state. All of this works
 * on global state, so a PlotStepScope has to surround it and put back what it changed.
 */
#include "program/plotdata/step_read.h"

#include <bit>
#include <string>

#include "platform/units.h"

#include "platform/edit.h"
#include "program/projectfiles/design_case_table.h"
#include "program/plotdata/load_sequence.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_sections.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/common/rlay_sec.h"
#include "program/run/messages.h"
#include "program/stages/stage_solutions.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

// Byte 172 of a step record: the tightness reference of the state.
constexpr int kTightRef = 43;

std::string num(std::int64_t v) {
  std::string s;
  plat::put_I(s, 0, v);
  return s;
}

// The STEP-file section index at list position ref.
int step_index(std::int64_t ref, std::string_view location) {
  const std::vector<std::int64_t>& list = plot_section_list().entries;
  // Positions count from 1, so ref 1 gives list[0]. Testing ref < 1 first keeps a zero or negative
  // value from wrapping to a huge unsigned one in the second test.
  if (ref < 1 || static_cast<std::size_t>(ref) > list.size())
    stop_with_lines({" ***ERROR : section point " + num(ref) + " is not in the plot section list",
                     "    location : " + std::string(location),
                     "    plot file: " + plot_error_context().file.str()});
  return static_cast<int>(list[static_cast<std::size_t>(ref - 1)]);
}

// Guarantees at least one block, so callers may use element 0 untested. What comes back is the
// shared table itself: a pointer to one of its blocks is stale once the table grows.
std::vector<DresRec>& case_blocks() {
  std::vector<DresRec>& t = dec_tables().dres;
  if (t.empty()) assign_or_stop(t, 1, DresRec{}, 41, "SECREC_SET");
  return t;
}

}  // namespace

PlotStepMode& plot_step_mode() {
  static PlotStepMode m;
  return m;
}

// The records are copied, not moved, so the table found here stays usable until plot_step_records
// replaces it.
PlotStepScope::PlotStepScope(int states)
    : saved_(plot_step_mode()), depr_(step_state().depr), cur_(step_state().cur) {
  plot_step_mode() = {true, states};
}

PlotStepScope::~PlotStepScope() {
  // plot_step_case may have left this pointer on a block of a single state; it is cleared before
  // the mode goes back, so that no later read goes through it.
  set_dres_current(nullptr);
  plot_step_mode() = saved_;
  step_state().depr = std::move(depr_);
  step_state().cur = cur_;
}

// Each record is read through the current-record slot and gathered in a local table, which
// replaces `depr` only when complete. Afterwards the last state read is still the current one. A
// count of zero or less gives an empty table, and plot_step_state then stops for every state.
void plot_step_records(int states) {
  StepState& s = step_state();
  std::vector<StepRec> t;
  assign_or_stop(t, static_cast<std::size_t>(std::max(0, states)), StepRec::empty(), 41, "ELEM_XTR_STEPDEPR_1");
  for (int j = 1; j <= states; ++j) {
    GET_STEPLC(j, "ELEM_XTR_STEPDEPR_1");
    t[static_cast<std::size_t>(j - 1)] = s.cur;
  }
  s.depr = std::move(t);
}

void plot_step_state(int c, std::string_view location) {
  StepState& s = step_state();
  if (c < 1 || static_cast<std::size_t>(c) > s.depr.size())
    stop_with_lines({" ***ERROR : state " + num(c) + " is not a state of the STEP plot file (" + num(static_cast<std::int64_t>(s.depr.size())) + " states)",
                     "    location : " + std::string(location),
                     "    plot file: " + plot_error_context().file.str()});
  s.cur = s.depr[static_cast<std::size_t>(c - 1)];
}

void PLOT_STEP_RD(std::int64_t ref, std::string_view location) { GET_STEPDSEC(step_index(ref, location), location); }

void PLOT_STEP_RD2(std::int64_t ref, std::string_view location) {
  if (ref == -1) return;
  const int n = step_index(ref, location);
  const StepState& s = step_state();
  // The result record lies at n + the state's first record - 1: an index outside the file's
  // sections would read another section's record.
  if (n < 1 || n > s.N)
    stop_with_lines({" ***ERROR : STEP section " + num(n) + " is outside the STEP file's sections 1 to " + num(s.N),
                     "    location : " + std::string(location),
                     "    plot file: " + plot_error_context().file.str()});
  // Needs the wanted state made current beforehand. If that state's first record is 501, section 3
  // is read from record 503.
  GET_STEPDREC(n, location);
}

void SECREC_SET(std::string_view location) {
  // The stage tests watch the call through their hooks.
  if (stage_hook(&StageSolutionHooks::secrec, location)) return;
  const std::array<uint32_t, 25>& r = step_state().drec;
  DresRec& b = case_blocks()[0];
  // Word numbers here count from 1 on both sides: take(2, 1) copies r[1] to b[0].
  auto take = [&](int from, int to) { b[static_cast<std::size_t>(to - 1)] = r[static_cast<std::size_t>(from - 1)]; };
  take(2, 1);
  take(4, 4);
  take(5, 9);
  // The last pass, k = 7, moves word 13 to word 18.
  for (int k = 0; k < 8; ++k) take(6 + k, 11 + k);
  for (int k = 0; k < 6; ++k) take(14 + k, 40 + k);
  for (int w = 32; w <= 39; ++w) b[static_cast<std::size_t>(w - 1)] = 0;
  design_case_current(1);
}

void plot_step_point(std::int64_t ref, std::string_view location) {
  PLOT_STEP_RD(ref, location);
  plot_step_layers(location);
  // Block 1 starts empty for every point: the words a step result does not set (additional
  // effects, crack water forces) must not come from a design-run case or another section.
  case_blocks()[0].fill(0);
  const int S = plot_step_mode().states;
  // SECREC_SET writes to block 1 whatever the state, so each result is set aside here before the
  // next state overwrites it.
  static std::vector<DresRec> kept;
  assign_or_stop(kept, static_cast<std::size_t>(std::max(0, S)), DresRec{}, 41, "VQFIL_EXE, STEP-CASES");
  for (int c = 1; c <= S; ++c) {
    plot_step_state(c, location);
    PLOT_STEP_RD2(ref, location);
    SECREC_SET(location);
    kept[static_cast<std::size_t>(c - 1)] = case_blocks()[0];
  }
  std::vector<DresRec>& t = case_blocks();
  // The table only grows, and does so before plot_step_case takes the address of a block, which a
  // later reallocation would leave dangling.
  if (t.size() < kept.size()) assign_or_stop(t, kept.size(), DresRec{}, 41, "VQFIL_EXE, STEP-CASES");
  std::copy(kept.begin(), kept.end(), t.begin());
  // After the loop the last state is current; this goes back to state 1, so that record and block
  // agree.
  if (S >= 1) plot_step_case(1);
}

void plot_step_layers(std::string_view location) {
  // Taken by value: loading the design-case section for its layers overwrites SECTION_CUR, and the
  // STEP block is put back from this copy.
  const SectionCurRecord step = SECTION_CUR();
  int idx = -1;
  GET_DSEC_IND(step.part(), step.f_section(), step.h_section(), idx);
  if (idx >= 1 && idx <= dec_counters().ndsec) {
    GET_DSEC(idx, location);
    SECTION_CUR() = step;
    return;
  }
  // Without a matching section the counts must be zeroed, or the layers of the section loaded
  // before would be taken for this point's.
  RLAY_SEC().count = 0;
  TLAY_SEC().count = 0;
}

void plot_step_case(int c) {
  if (!plot_step_on()) return;
  std::vector<DresRec>& t = case_blocks();
  plot_step_state(c, "VQFIL_EXE");
  // A state beyond the block table falls back to block 1, so the pointer is never set outside the
  // table.
  set_dres_current(static_cast<std::size_t>(c) <= t.size() ? &t[static_cast<std::size_t>(c - 1)] : &t[0]);
}

// Follows two links: the node table gives the record of the node, and word 8 of that record gives
// the row among the displacements of the state. When false is returned, `u` is left untouched.
bool plot_step_node_disp(std::int64_t number, int c, std::array<float, 3>& u) {
  StepState& s = step_state();
  const std::string file = s.nf_name.str();
  if (number < 1 || static_cast<std::size_t>(number) > s.nodrec.size())
    stop_with_lines({" ***ERROR : node " + num(number) + " is not in the node table of STEP file " + file,
                     "    node table: nodes 1 to " + num(static_cast<std::int64_t>(s.nodrec.size())),
                     "    plot file : " + plot_error_context().file.str()});
  const std::int32_t rec = s.nodrec[static_cast<std::size_t>(number - 1)];
  if (rec < 1) return false;
  std::uint32_t w[8];
  const int ios = plat::unit_read_rec(s.unit, rec, w, sizeof w);
  if (ios != 0)
    stop_with_lines({" ***ERROR : node record " + num(rec) + " of STEP file " + file + " cannot be read, IOSTAT = " + num(ios),
                     "    node      : " + num(number),
                     "    plot file : " + plot_error_context().file.str()});
  const std::int32_t index = static_cast<std::int32_t>(w[7]);
  // The index is a file value: outside the state's records it would read another node's row.
  if (index < 1 || index > s.M)
    stop_with_lines({" ***ERROR : node record " + num(rec) + " of STEP file " + file + " gives displacement index " + num(index),
                     "    outside 1 to " + num(s.M) + " (node No. outside range)",
                     "    node      : " + num(number),
                     "    plot file : " + plot_error_context().file.str()});
  // The state has to be selected before the row is read, as its record supplies the first
  // displacement record for the call below.
  plot_step_state(c, "VQFIL_EXE ND");
  GET_STEPNDIS(s.cur.word_i(StepRec::kFirstNode), index);
  // The row holds the state identity and the node, then ux, uy, uz.
  for (std::size_t k = 0; k < 3; ++k) u[k] = std::bit_cast<float>(s.ndis[2 + k]);
  return true;
}

void LSEQ_CRE2(int lc, int states) {
  const std::vector<StepRec>& depr = step_state().depr;
  // States without a step record all share this key of 80 bytes of value 1, which differs from
  // blanks and from any printable case text.
  static const std::string kNone(80, '\x01');
  // These are views, not copies: the step records must stay in place until load_sequence returns.
  std::vector<std::string_view> cases(static_cast<std::size_t>(std::max(0, states)));
  for (std::size_t c = 0; c < cases.size(); ++c)
    cases[c] = c < depr.size() ? depr[c].text(StepRec::kName, 80) : std::string_view(kNone);
  PLOT_SEQ() = load_sequence(lc, cases, 80, 80);
}

// Reads the table directly and leaves the current state alone, so it can be called in the middle
// of a loop over states.
int plot_step_ls(int c) {
  const std::vector<StepRec>& d = step_state().depr;
  return c >= 1 && static_cast<std::size_t>(c) <= d.size() ? d[static_cast<std::size_t>(c - 1)].word_i(StepRec::kLimCode) : 0;
}

int plot_step_tight_ref(int c) {
  const std::vector<StepRec>& d = step_state().depr;
  return c >= 1 && static_cast<std::size_t>(c) <= d.size() ? d[static_cast<std::size_t>(c - 1)].word_i(kTightRef) : 0;
}

// The view points to the record's own text and is good only until `depr` is replaced, for instance
// by plot_step_records or the end of the scope.
std::string_view plot_step_text(int c) {
  static const std::string kBlank(80, ' ');
  const std::vector<StepRec>& d = step_state().depr;
  return c >= 1 && static_cast<std::size_t>(c) <= d.size() ? d[static_cast<std::size_t>(c - 1)].text(StepRec::kName, 80)
                                                           : std::string_view(kBlank);
}

}  // namespace ktr

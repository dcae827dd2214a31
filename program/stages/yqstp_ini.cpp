// YQSTP_INI: the step combinations, the stage summary, STEPLC, COMBMAP and one STEP file
// per stage.
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/projectfiles/demod.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/stages/stage_messages.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"

namespace ktr {

namespace {

const std::string& separator() {
  static const std::string s = "    " + std::string(25, '-');
  return s;
}

std::string num(long long v) { return std::to_string(v); }

// Code 1 gives ULS and 3 gives SLS; a code outside 1 to 5 gives four blanks instead of reading
// past the table.
std::string_view limit_name(int ls) {
  static constexpr std::string_view names[] = {"    ", "ULS ", "ALS ", "SLS ", "CRW ", "FLS "};
  return ls >= 1 && ls <= 5 ? names[ls] : names[0];
}

// Position of the first stage with number cs, 0 when none.
int first_stage(int cs) {
  // The result counts from 1, so callers subtract 1 to index the table, and 0 stays free for a
  // number that no stage has. The first match wins.
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  for (std::size_t k = 0; k < t.size(); ++k)
    if (rec_i(t[k], stpcs::CS) == cs) return static_cast<int>(k) + 1;
  return 0;
}

void print_summary() {
  MessBuf& mb = mess_buf();
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  mb.blank(1);
  mb.set(2, " Construction stage data:");
  MESS_PRI(2);
  for (std::size_t k = 0; k < t.size(); ++k) {
    const StepcsRec& r = t[k];
    mb.set(1, separator());
    mb.set(2, (plat::Line() << plat::A("    | Construction stage no.: ") << plat::I(3, rec_i(r, stpcs::CS))).str());
    mb.set(3, "    |                   Name: ", r.txt());
    // The type line is optional, so n tracks how many lines MESS_PRI has to print.
    int n = 3;
    if (stage_is(r, "S   ")) {
      mb.set(++n, "    |                   Type S: Structural change");
    } else if (stage_is(r, "C   ")) {
      // The creep interval runs from the day of the preceding stage to the day of this one. The
      // index k - 1 needs an earlier record, which is ensured by the check in YQSTP_INI that the
      // first stage has type S.
      mb.set(++n, "    |                   Type C: Creep and Shr. from t=" + num(rec_i(t[k - 1], stpcs::DAY)) +
                      " to t=" + num(rec_i(r, stpcs::DAY)) + " days.");
    } else if (stage_is(r, "L   ")) {
      mb.set(++n, "    |                   Type L: Live load (load and unload)");
    }
    MESS_PRI(n);
  }
}

// Step 4: combination numbers in the order of first appearance of each IDA.
void number_combinations() {
  std::vector<StepcoRec>& co = STEPCO_SETS();
  int counter = 0, previous = 0;
  for (std::size_t i = 0; i < co.size(); ++i) {
    if (rec_i(co[i], stpco::COMB) != 0) continue;
    const int ida = rec_i(co[i], stpco::IDA), idd = rec_i(co[i], stpco::IDD);
    if (ida != previous) ++counter;
    // One pass from the first row of an IDA numbers its later rows too, so rows of one IDA need
    // not be adjacent. For IDA 7, 9, 7 the first row gives 1 to rows 1 and 3, and row 2 then gets
    // 2.
    for (std::size_t k = i; k < co.size(); ++k) {
      if (rec_i(co[k], stpco::COMB) != 0 || rec_i(co[k], stpco::IDA) != ida) continue;
      set_rec_i(co[k], stpco::COMB, counter);
      // The first row of an IDA sets the IDD that its other rows must repeat. COMBMAP depends on
      // this, as it keeps a single IDD for a combination.
      if (rec_i(co[k], stpco::IDD) != idd) {
        // The block begins with the last separator of the summary.
        mess_buf().set(1, separator());
        MESS_PRI(1);
        stage_stop({(plat::Line() << plat::A("***ERROR : STEPCO IDD=") << plat::I(6, rec_i(co[k], stpco::IDD))).str(),
                    "    IDA= and IDD= must correspond throughout construction sequence"});
      }
    }
    previous = ida;
  }
  STEPCOMB_COUNT() = counter;
}

void print_combinations() {
  MessBuf& mb = mess_buf();
  mb.set(1, separator());
  mb.blank(2);
  mb.set(3, (plat::Line() << plat::A(" Determined ") << plat::I(4, STEPCOMB_COUNT()) << plat::A(" step combinations.")).str());
  mb.set(4, " For each of these, construction stages will be run from scratch:");
  MESS_PRI(4);
  int last = 0;
  for (const StepcoRec& r : STEPCO_SETS()) {
    const int c = rec_i(r, stpco::COMB);
    // Numbers were given in order of first appearance, so a row that opens a new combination has a
    // higher number than the rows before it. With COMB 1, 1, 2, 1, 3 the rows printed are the
    // first, third and fifth.
    if (c <= last) continue;
    last = c;
    mb.set(1, separator());
    mb.set(2, (plat::Line() << plat::A("    |  Load combination no.: IDA=") << plat::I(4, rec_i(r, stpco::IDA))).str());
    mb.set(3, "    |                  Name: ", r.name());
    mb.set(4, "    |           Limit state: ", limit_name(rec_i(r, stpco::LS)), " (for monitoring during YQSTEP) ");
    int n = 4;
    if (rec_i(r, stpco::IDD) > 0)
      mb.set(++n, (plat::Line() << plat::A("    |   LC for diff. forces: IDD=") << plat::I(4, rec_i(r, stpco::IDD))).str());
    MESS_PRI(n);
  }
}

std::string stage_ref(int cs, std::string_view statement) {
  return "***ERROR : Construction stage " + num(cs) + " is referenced in a " + std::string(statement) + " statement ";
}

// Builds STEPLC parallel to STEPCO: record i of one belongs to record i of the other, which lets
// the second loop write the stage position to both. The combinations must be numbered before,
// because COMB is copied here.
void make_steplc() {
  std::vector<StepcoRec>& co = STEPCO_SETS();
  std::vector<SteplcRec>& lc = STEPLC();
  SteplcRec zero;
  set_rec_f(zero, steplc::LF, 1.0f);
  assign_or_stop(lc, co.size(), zero, -1, "YQSTP_INI,STEPLC");
  for (std::size_t i = 0; i < co.size(); ++i) {
    SteplcRec& r = lc[i];
    set_rec_i(r, steplc::CS, rec_i(co[i], stpco::CS));
    set_rec_i(r, steplc::CSG, rec_i(co[i], stpco::CSG));
    set_rec_i(r, steplc::COMB, rec_i(co[i], stpco::COMB));
    set_rec_i(r, steplc::IDA, rec_i(co[i], stpco::IDA));
    set_rec_i(r, steplc::OLC, rec_i(co[i], stpco::OLC));
    set_rec_i(r, steplc::BAS, rec_i(co[i], stpco::BAS));
    set_rec_f(r, steplc::LF, rec_f(co[i], stpco::LF));
    set_rec_i(r, steplc::GRAVITY, rec_i(co[i], stpco::GTYP));
  }
  MessBuf& mb = mess_buf();
  mb.set(1, separator());
  MESS_PRI(1);
  mb.blank(1);
  const std::vector<StepcsRec>& cs = STEPCS_SETS();
  for (std::size_t i = 0; i < lc.size(); ++i) {
    SteplcRec& r = lc[i];
    const int stage = rec_i(r, steplc::CS);
    const int k = first_stage(stage);
    // STAGE holds the position of the stage in the table, not its number. YQSTP_LLO picks its
    // loads by comparing this position with its own argument k.
    set_rec_i(r, steplc::STAGE, k);
    set_rec_i(co[i], stpco::STAGE, k);
    if (rec_i(r, steplc::GRAVITY) != 0) {
      // A gravity load without a CSG takes the stage it acts in. Both values are stage numbers, so
      // CS 5 with CSG 0 gets CSG 5, while CSG 7 stops the run as later than the load.
      if (rec_i(r, steplc::CSG) == 0) set_rec_i(r, steplc::CSG, stage);
      if (rec_i(r, steplc::CSG) > stage)
        stage_stop({"***ERROR : Construction stage " + num(stage),
                    "    Some STEPLC CSG (Gravity load step) is introduced before elements.",
                    "    please check the STEPLC CS= and CSG = statements"});
    }
    // This test must precede the type test below, which indexes the table with k - 1.
    if (k == 0)
      stage_stop({stage_ref(stage, "STPLC"), "    but is not defined as a construction stage in STPCS !",
                  "    please check the STPLC and STPCS statements"});
    if (stage_is(cs[static_cast<std::size_t>(k - 1)], "C   "))
      stage_stop({stage_ref(stage, "STPLC"), "    but is defined as a creep stage in STPCS !",
                  "    please check the STPLC and STPCS statements"});
  }
  // Type L stages are counted in table order and their loads get that count. For the types S, L,
  // C, L the loads at positions 2 and 4 get LIVE 1 and 2.
  int live = 0;
  for (std::size_t k = 0; k < cs.size(); ++k) {
    if (!stage_is(cs[k], "L   ")) continue;
    ++live;
    for (SteplcRec& r : lc)
      if (rec_i(r, steplc::STAGE) == static_cast<int>(k) + 1) set_rec_i(r, steplc::LIVE, live);
  }
}

}  // namespace

// The order matters: input checks come first, then the combination numbers, then the load table
// that copies them. The STEP files are opened after the stage numbers have been found unique, and
// COMBMAP is filled last from the numbered rows.
void YQSTP_INI() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  const std::vector<StepcsRec>& cs = STEPCS_SETS();
  // Has to come before the type check below, which reads cs[0].
  if (cs.empty())
    stage_stop({"***ERROR found in STPCS data", "   no activation of elements are given",
                "   use ELS= or LAR= to activate elements "});
  if (step_state().new_flag < 1)
    stage_stop({"***ERROR mismatch between STEPCS and STEPFI statements:",
                "   STEPFI OF= is specified, however performing construction stages",
                "   I must be allowed to write to STEP files.", "   Use STEPFI NF= in combination with STEPCS."});
  if (!stage_is(cs[0], "S   "))
    stage_stop({(plat::Line() << plat::A("***ERROR : STPCS STP=") << plat::I(4, rec_i(cs[0], stpcs::CS))).str(),
                "    Structural step must be given before any creep step", "    Checl STEPCS statements",
                "    the first stage, STEPCS CS=" + std::to_string(rec_i(cs[0], stpcs::CS)) + ", is TYPE=" +
                    std::string(trimmed(stage_type(cs[0]))) + ": the first stage must be a structural one, TYPE=S"});
  print_summary();
  // number_combinations passes over rows whose COMB is not zero, so numbers left from before would
  // keep their rows out of the new count.
  for (StepcoRec& r : STEPCO_SETS()) {
    set_rec_i(r, stpco::COMB, 0);
    set_rec_i(r, stpco::STAGE, 0);
  }
  number_combinations();
  print_combinations();
  make_steplc();

  const std::size_t ncs = cs.size();
  std::vector<int32_t>& nsc = N_STEPCOMBS();
  assign_or_stop(nsc, ncs, 0, -1, "YQSTP_INI-N_STEPCOMBS");
  for (std::size_t k = 0; k < ncs; ++k) {
    // The range count is forced into 0 to MAX_RANGES before ranges_of uses it; a negative count
    // becomes 0.
    const int n = std::clamp(rec_i(cs[k], stpcs::NSTORE), 0, stpcs::MAX_RANGES);
    const std::vector<Range> r = ranges_of(cs[k], stpcs::STORE, n);
    nsc[k] = static_cast<int32_t>(RANGE_COUNT(r));
  }
  // Two stages of one number would name one STEP file.
  stage_order_check();
  mb.blank(1);
  mb.set(2, " Open and initialize STEP files:");
  MESS_PRI(2);
  std::vector<int32_t>& units = STEP_UNIT();
  assign_or_stop(units, ncs, 0, -1, "YQSTP_INI-N_STEPCOMBS");
  StageState& st = STAGE_STATE();
  for (std::size_t k = 0; k < ncs; ++k) {
    // STEP_DEMOD_CR1 takes no arguments, so the stage is described in STAGE_STATE before the call
    // and the unit is fetched from step_state() after it. units[k] thus belongs to stage position
    // k + 1.
    st.file_index = static_cast<int>(k) + 1;
    st.stage_no = rec_i(cs[k], stpcs::CS);
    st.steps = nsc[k];
    st.current_step = static_cast<int>(k) + 1;
    STEP_DEMOD_CR1();
    units[k] = step_state().unit;
  }
  CombMap& cm = COMBMAP();
  try {
    cm.rows.assign(static_cast<std::size_t>(STEPCOMB_COUNT()), {0, 0, 0});
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "YQSTP_INI,COMBMAP");
  }
  for (const StepcoRec& r : STEPCO_SETS()) {
    const int c = rec_i(r, stpco::COMB);
    // Several rows can share a combination and write the same entry; number_combinations has made
    // sure that their IDA and IDD agree, so a repeated write changes nothing. Combination c sits
    // at index c - 1.
    if (c >= 1) cm.rows[static_cast<std::size_t>(c - 1)] = {c, rec_i(r, stpco::IDA), rec_i(r, stpco::IDD)};
  }
}

// Requires stage numbers that rise strictly from at least 1: 1, 3, 7 passes, while 3, 3 stops the
// run, and so does 3, 2 or a first number of 0.
void stage_order_check() {
  int p = 0;
  for (const StepcsRec& r : STEPCS_SETS()) {
    const int cs = rec_i(r, stpcs::CS);
    if (cs <= p)
      stage_stop({"***ERROR: STEPCS Construction stages with identical step number given ",
                  "          CS = " + i_field(4, p) + " Must be unique"});
    p = cs;
  }
}

}  // namespace ktr

// RESTART_INI and RESTART_DIS: a linear run that continues from the construction-stage
// results stored on STEP files.
//
// A STEP file of an earlier run is outside input: before its step records and node records
// index anything, the node records and the node displacements of the step used (from word 50
// to its last node) are checked against the file's end, and a node's position (word 8)
// against the file's node count (GET_STEPNDIS); the node count must be the model's (message
// R7). A record the index names and the file does not hold stops the run as a damaged file.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/loadcases/basco.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/femodel/solver_model.h"
#include "program/stages/restart_dis.h"
#include "program/stages/stage_messages.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

bool regular_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

[[noreturn]] void damaged(std::string_view what, long long value) {
  stage_stop({" ***ERROR : damaged STEP-file : " + plat::unit_path(step_state().unit),
              std::string(what) + i_field(12, value)});
}

// The step record of a restart term, the node records and every node displacement of the
// step lie inside the file: a file cut short is named here, not read as zero displacements.
void check_step_record(const StepRec& r) {
  const StepState& s = step_state();
  const long long records = plat::unit_rec_count(s.unit);
  if (s.M > 0 && records >= 0 && step_rec_node(s.M) > records)
    damaged("    the node records lie past the end of the file, nodes : ", s.M);
  const long long first = r.word_i(StepRec::kFirstNode);
  if (s.M > 0 && (first <= s.S + 8 || (records >= 0 && first > records)))
    damaged("    first node displacement record of the step outside the file : ", first);
  if (s.M <= 0) return;
  // The step's last record read as the restart reads it: held whole, or the file is cut.
  const long long last = first + s.M - 1;
  std::array<uint32_t, 8> w{};
  const int ios = plat::unit_read_rec(s.unit, last, w.data(), sizeof w);
  if (ios == plat::IOS_PAST_END)
    damaged("    the node displacements of the step lie past the end of the file, last record : ", last);
  if (ios != 0) READ_ERR(s.unit, last, ios, "    subr. RESTART_INI");
}

}  // namespace

void RESTART_INI(int& nsr) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " " + std::string(100, '*'));
  mb.set(3, " Restart analysis from YQ-Step construction stage analysis requested");
  mb.set(4, "  Initializing solution from STEP files");
  MESS_PRI(4);

  const StatTable<BasTerm>& terms = basco_terms();
  const int nbt = terms.count();
  std::vector<RestartRow>& info = RESTART_FILE_INFO();
  assign_or_stop(info, static_cast<std::size_t>(nbt), RestartRow{}, -1, "YQSOL_MAN,RESTART_FILE_INFO");
  std::vector<std::string> names(static_cast<std::size_t>(nbt));
  StageState& st = STAGE_STATE();
  StepState& s = step_state();
  st.file_index = 1;
  const std::vector<DeprEntry>& dc = DEPR_ARR();
  for (int i = 1; i <= nbt; ++i) {
    const BasTerm& t = terms(i);
    RestartRow& row = info[static_cast<std::size_t>(i - 1)];
    row[0] = t.id();
    const int cs = t.step();
    if (cs == 0) continue;
    row[1] = t.number();
    row[2] = cs;
    row[6] = t.type();
    if (t.number() == 0)
      stage_stop({"*** ERROR in RESTART INITIALIZATION",
                  "      BASCO ID=" + i_field(6, t.id()) + " RESTART= " + i_field(4, t.number()) + " CS=" + i_field(3, cs),
                  "      RESTART load combination number must be specified"});
    if (t.type() == TYPE_REAL_WAVE || t.type() == TYPE_IMAG_WAVE)
      stage_stop({"*** ERROR in RESTART INITIALIZATION", "      BASCO ID=" + i_field(6, t.id()) + " TYP= ",
                  "      Only ordinary load and TYP=F allowed."});
    for (std::size_t k = 0; k < dc.size(); ++k)
      if (dc[k].int_at(100) == 4 && dc[k].int_at(104) == t.id()) row[3] = static_cast<int32_t>(k) + 1;
    st.stage_no = cs;
    int file = 0, largest = 0;
    for (int j = 1; j < i; ++j) {
      const RestartRow& o = info[static_cast<std::size_t>(j - 1)];
      if (file == 0 && o[2] == cs) file = o[7];
      largest = std::max(largest, static_cast<int>(o[7]));
    }
    if (file == 0) file = largest + 1;
    st.file_index = file;
    STEPFI_NAMES();
    row[4] = s.unit;
    row[7] = file;
    std::string name;
    if (!s.nf_path.is_blank()) name = std::string(trimmed(s.nf_name.raw()));
    if (!s.of_path.is_blank()) name = std::string(trimmed(s.of_name.raw()));
    if (!name.empty() && !regular_file(name))
      stage_stop({" ***ERROR met when initializing restart analysis:", "    STEP file is not present: " + name});
    names[static_cast<std::size_t>(i - 1)] = name;
  }

  mb.blank(1);
  mb.set(2, " Open and read STEP files:");
  MESS_PRI(2);
  for (int i = 1; i <= nbt; ++i) {
    RestartRow& row = info[static_cast<std::size_t>(i - 1)];
    if (row[2] == 0) continue;
    if (row[3] == 0) {
      mb.blank(1);
      mb.set(2, "*** REMARK: RESTART INITIALIZATION: ");
      mb.set(3, "      BASCO ID=" + i_field(6, row[0]));
      mb.set(4, "      Restart requested but BASCO is not requested in any DECAS statment");
      mb.set(5, "      Skip and continue. ");
      MESS_PRI(5);
      continue;
    }
    s.unit = row[4];
    st.file_index = row[7];
    STEPOFI_OPEN(names[static_cast<std::size_t>(i - 1)]);
    // A stage holds the sections of the model built so far, never more than the whole model
    // has: a file with more is the stage of another model, whose results would be read as this
    // model's sections' (an earlier stage may hold fewer).
    const int ndsec = dec_counters().ndsec;
    if (s.N > ndsec)
      stage_stop({" ***ERROR met when initializing restart analysis:",
                  "    the STEP file " + names[static_cast<std::size_t>(i - 1)] + " holds " + std::to_string(s.N) +
                      " design sections, more than the " + std::to_string(ndsec) + " of the model of this run",
                  "    a restart reads the stages of the same model: check the SHSEC and DESEC statements"});
    STEPOFI_GET_STEPDEPR_ARR();
    for (std::size_t k = 0; k < s.depr.size() && row[5] == 0; ++k)
      if (s.depr[k].word_i(StepRec::kIdent) == row[1]) row[5] = static_cast<int32_t>(k) + 1;
    if (row[5] == 0)
      stage_stop({"***ERROR when initializing restart analysis:",
                  "         Requested restart LC does not exist in current STEP file.",
                  "      BASCO ID=" + i_field(6, row[0]) + " STEP = " + i_field(4, row[2]),
                  "         Check DECAS stmt in current run and STEPCS/STEPCO stmts in stepw analysis."});
    // A step that its stage never stored (a stage whose type runs no stage routine) holds no
    // results: it does not exist either.
    if (!step_stored(s.depr[static_cast<std::size_t>(row[5] - 1)]))
      stage_stop({"***ERROR when initializing restart analysis:",
                  "         Requested restart LC does not exist in current STEP file.",
                  "      BASCO ID=" + i_field(6, row[0]) + " STEP = " + i_field(4, row[2]),
                  "         Check DECAS stmt in current run and STEPCS/STEPCO stmts in stepw analysis.",
                  "         The STEP file " + names[static_cast<std::size_t>(i - 1)] + " holds no results under RESTART=" +
                      std::to_string(row[1]) + ":",
                  "         its stage stored none (a STEPCS TYPE= other than S, C and L runs no stage routine)"});
    check_step_record(s.depr[static_cast<std::size_t>(row[5] - 1)]);
  }

  mb.blank(1);
  mb.set(2, " Restart info (LCO = \"Accumulated load cases\", DLC = \"Differential load cases\"):");
  MESS_PRI(2);
  int p = 0;
  bool accumulated_f = false;
  bool read_any = false;
  for (int i = 1; i <= nbt; ++i) {
    const RestartRow& row = info[static_cast<std::size_t>(i - 1)];
    if (row[1] == 0 || row[3] == 0) continue;
    s.unit = row[4];
    STEPOFI_GET_STEPDEPR_ARR();
    read_any = true;
    const bool lco = s.depr[static_cast<std::size_t>(row[5] - 1)].word_i(StepRec::kKind) == 1;
    const bool typ_f = row[6] == TYPE_FSFAC;
    const std::string tail = "Restart from CS = " + i_field(3, row[2]) + (lco ? " Step comb. LCO = " : " Step comb. DLC = ") +
                             i_field(4, row[1]) + (typ_f ? " TYP=F " : "");
    const bool further = row[0] == p;
    if (!further) {
      p = row[0];
      accumulated_f = false;
      mb.blank(1);
      mb.set(2, " --> BAS combination ID = " + i_field(6, row[0]));
      mb.set(3, "       " + tail);
      MESS_PRI(3);
    } else {
      mb.set(1, (typ_f ? "     + " : "       ") + tail);
      MESS_PRI(1);
    }
    if (typ_f && lco) accumulated_f = true;
    if (typ_f && nsr != 0) stage_stop({" ***ERROR: TYP=F load not allowed for restart and nonlinear analysis"});
    if (further && accumulated_f) {
      mb.set(1, " ***WARNING: Current BASCO has more restart LCs, but is accumulated LCs.");
      mb.set(2, "    Consider using Difference load cases !!!");
      MESS_PRI(2);
      ++run_info().warnings;
    }
  }
  // Without a STEP file read (every restart term skipped) there is no stage to compare.
  const int nnod = YQ_MODEL().NNOD;
  if (read_any && nnod != s.M)
    stage_stop({" ***ERROR in Restart initialization: ",
                " Final constructuion stage must amount to the final (full) structure",
                " Number og Global nodes, M_NODE=" + i_field(6, nnod) + " Number of Step Nodes, N_SNODE=" + i_field(6, s.M)});

  // The restart columns the design nodes read.
  BasTable& bas = BAS_TAB();
  bas.restart.assign(static_cast<std::size_t>(nbt), BasRestart{});
  for (int i = 1; i <= nbt; ++i) {
    const RestartRow& row = info[static_cast<std::size_t>(i - 1)];
    BasRestart& r = bas.restart[static_cast<std::size_t>(i - 1)];
    r.owner = row[0];
    r.stage = row[2];
    r.step_file = row[7];
    r.step_record = row[5];
    r.step = row[1];
    r.flag = row[2] != 0 && row[3] != 0 && row[5] != 0 ? 1 : 0;
    r.factor = terms(i).factor();
  }
}

void RESTART_DIS(int internal_node, std::array<float, 6>& out) {
  out.fill(0.0f);
  StepState& s = step_state();
  if (internal_node < 1 || internal_node > static_cast<int>(s.nodrec.size())) return;
  const int rec = s.nodrec[static_cast<std::size_t>(internal_node - 1)];
  if (rec <= 0) return;
  uint32_t w[8];
  const int ios = plat::unit_read_rec(s.unit, rec, w, sizeof w);
  // The index names the record: a file that does not hold it was cut after RESTART_INI.
  if (ios == plat::IOS_PAST_END) damaged("    the node records lie past the end of the file, record : ", rec);
  if (ios != 0) READ_ERR(s.unit, rec, ios, "    subr. RESTART_DIS");
  if (static_cast<int32_t>(w[1]) != internal_node) stage_stop({"*** ERROR in RESTART_DIS", " Internal node number does not match"});
  const long long first = s.cur.word_i(StepRec::kFirstNode);
  if (first < 1) damaged("    first node displacement record of the step : ", first);
  GET_STEPNDIS(first, static_cast<int32_t>(w[7]));
  std::memcpy(out.data(), &s.ndis[2], 6 * sizeof(float));
}

}  // namespace ktr

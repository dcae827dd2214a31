#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/common/nonli_data.h"
#include "program/common/part_tab.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/dec_sets.h"
#include "program/common/step_layout.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_data.h"

namespace ktr {

namespace {

constexpr std::string_view kCreLoc = "    subr. STEPFI_CRE";
constexpr const char* kLimNames = "    ULS ALS SLS CRW FLS ";

std::string left8(long long v) {
  std::string s = (plat::Line() << plat::I(8, v)).str();
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// Record 1 words 1 to 10 into the state; a failed read is reported (not passed over).
void read_head10(std::string_view location) {
  StepState& s = step_state();
  uint32_t w[10];
  read_rec_or_stop(s.unit, 1, w, sizeof w, location);
  step_take_counts(w);
  s.reloc = static_cast<int32_t>(w[4]);
  s.srloc = static_cast<int32_t>(w[5]);
  s.telay = static_cast<int32_t>(w[6]);
  s.reres = static_cast<int32_t>(w[7]);
  if (s.S < 0 || s.P < 0 || s.N < 0 || s.M < 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : damaged STEP-file : ", trimmed(plat::unit_path(s.unit)));
    mb.set(3, "    record 1 holds a negative count");
    ERROR_STOP(3);
  }
}

void write_head(int unit) {
  const StepState& s = step_state();
  const int32_t w[STEP_HEAD_WORDS] = {s.S, STEP_RECL, s.P, s.N, s.reloc, s.srloc, s.telay,
                                      s.reres, s.M, s.nsr, 6, 4, 3};
  write_rec_or_stop(unit, 1, w, sizeof w, kCreLoc);
}

[[noreturn]] void damaged_step(std::string_view file, const std::string& what) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : damaged STEP-file : ", file);
  mb.set(3, "    ", what);
  ERROR_STOP(3);
}

[[noreturn]] void damaged_count(std::string_view file, std::string_view count, long long value,
                                const std::string& limit) {
  damaged_step(file, std::string(count) + " in record 1 : " + std::to_string(value) + ", " + limit);
}

// Record 1's counts as a message names them.
std::string counts_text() {
  const StepState& s = step_state();
  return " (S = " + std::to_string(s.S) + " steps, N = " + std::to_string(s.N) + " design sections, M = " +
         std::to_string(s.M) + " nodes)";
}

// The first-record and count fields of every step record (words 47 to 52) against the record
// arithmetic of record 1's counts: a count made smaller, which the file's length cannot show,
// would have the run read other records as the step's. A step whose fields are all 0 was never
// stored; the stress count is the model's element count, the same for every step.
void check_step_records(std::string_view file) {
  StepState& s = step_state();
  int elements = -1;
  StepRec r;
  for (int i = 1; i <= s.S; ++i) {
    const long long rec = step_rec_step(i);
    const int ios = plat::unit_read_rec(s.unit, rec, r.w.data(), sizeof(StepRec));
    if (ios != 0) READ_ERR(s.unit, rec, ios, "    subr. STEPOFI_OPEN");
    if (!step_stored(r)) continue;
    if (elements < 0) elements = r.word_i(StepRec::kNStress);
    if (elements < 0)
      damaged_step(file, "step " + std::to_string(i) + " (record " + std::to_string(rec) +
                             ") : number of stress records " + std::to_string(elements) + ", at least 0");
    const struct {
      int word;
      const char* what;
      long long want;
    } fields[] = {
        {StepRec::kFirstSec, "first section result record", step_first_result(i)},
        {StepRec::kNSec, "number of section result records", s.N},
        {StepRec::kFirstNode, "first node displacement record", step_first_ndis(i)},
        {StepRec::kNNode, "number of node displacement records", s.M},
        {StepRec::kNStress, "number of stress records", elements},
        {StepRec::kFirstStress, "first stress record", step_first_stress(i, elements)},
    };
    for (const auto& f : fields)
      if (r.word_i(f.word) != f.want)
        damaged_step(file, "step " + std::to_string(i) + " (record " + std::to_string(rec) + ") : " + f.what + " " +
                               std::to_string(r.word_i(f.word)) + ", record 1's counts give " +
                               std::to_string(f.want) + counts_text());
  }
}

// True when no step record of the file open on the unit holds a stored step.
bool no_step_stored() {
  const StepState& s = step_state();
  StepRec r;
  for (int i = 1; i <= s.S; ++i) {
    const long long rec = step_rec_step(i);
    const int ios = plat::unit_read_rec(s.unit, rec, r.w.data(), sizeof(StepRec));
    if (ios != 0) READ_ERR(s.unit, rec, ios, "    subr. STEPOFI_OPEN");
    if (step_stored(r)) return false;
  }
  return true;
}

// The counts of record 1 of an old STEP file, open on its unit, against the file: the step
// records and the design-section blocks inside it, the parts' rows in record 3, each naming a
// part of the run's model, and the node records (which follow every section result record)
// inside it too. A count that does not fit stops the run naming it, its value and its limit.
void check_step_head(std::string_view file) {
  const StepState& s = step_state();
  const auto at_most = [](long long v, std::string_view why) {
    return "at most " + std::to_string(v) + " (" + std::string(why) + ")";
  };
  const long long bytes = plat::unit_file_size(s.unit);
  const long long recl_bytes = 4LL * STEP_RECL;
  // A record written last may be shorter than the record length: it is a record of the file.
  const long long records = bytes < 0 ? -1 : (bytes + recl_bytes - 1) / recl_bytes;
  const std::string holds = "the file holds " + std::to_string(records) + " records";
  if (records >= 0 && records < 8)
    damaged_step(file, "records in the file : " + std::to_string(records) + ", at least 8 (the header records 1 to 8)");
  if (s.S < 0) damaged_count(file, "number of steps", s.S, "at least 0");
  if (records >= 0 && s.S > records - 8) damaged_count(file, "number of steps", s.S, at_most(records - 8, holds));
  const long long rows = recl_bytes / static_cast<long long>(sizeof(PartRecord));
  if (s.P < 1) damaged_count(file, "number of design parts", s.P, "at least 1");
  if (s.P > rows) damaged_count(file, "number of design parts", s.P, at_most(rows, "the rows record 3 holds"));
  if (s.N < 0) damaged_count(file, "number of design sections", s.N, "at least 0");
  if (s.M < 0) damaged_count(file, "number of nodes", s.M, "at least 0");
  // A stage that stored no step (its type runs no stage routine) leaves the file as it was made:
  // the header and the step records, none of which names a record after them. Nothing of its
  // sections or nodes is there to be read; a reader asks for a stored step and is told so.
  const bool unstored = records == 8LL + s.S && no_step_stored();
  if (!unstored) {
    if (records >= 0 && s.N > records - 8 - s.S)
      damaged_count(file, "number of design sections", s.N, at_most(records - 8 - s.S, holds));
    // The node records of nodes 1 to M follow the section results of every step.
    const long long before_nodes = static_cast<long long>(s.S) + static_cast<long long>(s.N) * (s.S + 1LL) + 8;
    if (records >= 0 && s.M > 0 && s.M > records - before_nodes)
      damaged_count(file, "number of nodes", s.M, at_most(std::max(0LL, records - before_nodes), holds));
    // Every section result and node displacement record of the S steps lies inside the file;
    // the stress records after them are written only by some stage kinds, so the length alone
    // does not fix the layout: the step records do.
    const long long need =
        8LL + s.S + static_cast<long long>(s.N) * (s.S + 1LL) + static_cast<long long>(s.M) * (s.S + 1LL);
    if (records >= 0 && records < need)
      damaged_step(file, "records in the file : " + std::to_string(records) + ", record 1's counts need at least " +
                             std::to_string(need) + counts_text());
    check_step_records(file);
  }
  std::vector<PartRecord> parts(static_cast<std::size_t>(s.P));
  const int ios = plat::unit_read_rec(s.unit, 3, parts.data(), parts.size() * sizeof(PartRecord));
  if (ios != 0) READ_ERR(s.unit, 3, ios, "    subr. STEPOFI_OPEN");
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string_view name = trim_right(parts[k].name());
    const bool known = std::any_of(PART_TAB().begin(), PART_TAB().end(),
                                   [&](const PartRecord& p) { return trim_right(p.name()) == name; });
    if (!known)
      damaged_step(file, "design part " + std::to_string(k + 1) + " of " + std::to_string(parts.size()) +
                             " in record 3 : \"" + std::string(name) + "\", none of the parts of the run's model");
  }
}

bool stage_has_number(int cs) {
  for (const StepcsRec& r : STEPCS_SETS())
    if (r.word(1) == cs) return true;
  return false;
}

}  // namespace

KTR_READER(STEPFI_DMA) {
  StepState& s = step_state();
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    if (it.starts_with("INI")) {
      s.new_flag = -1;
      s.nf_path.blank();
      s.of_path.blank();
      s.nsr = 0;
      return;
    }
    if (it.starts_with("??")) {
      print_text({" ",
                  " STEPFI data statement syntax  :",
                  " Purpose : define step file data (STEP-files, one per construction stage)",
                  " If a new file shall be created:",
                  " USE THIS FOR STEPWISE CONSTRUCTION ANALYSIS",
                  "   NF=fnm    : new STEP-file path (without extension): fnm_1.STEP for CS=1, ...",
                  "   NAME=, VERS=, DATE=, RESP= : documentation of the new files (after NF=)",
                  " If an old file shall be read :",
                  " USE THIS FOR RESTART ANALYSIS IN SEPARATE RUN",
                  "   OF=fnm    : old STEP-file path (without extension), read by BASCO RESTART= CS=",
                  "   INI       : remove the NF= and OF= paths given so far",
                  " Help text :",
                  "   ?       : print a template line for STEPFI data statement",
                  "   ??      : print this  HELP text for STEPFI data statement",
                  " Example 1 : a new file shall be created",
                  "   STEPFI NF=SOLID",
                  " Example 2 : an old file shall be read",
                  "   STEPFI OF=SOLID",
                  " "});
      return;
    }
    if (it.starts_with("?")) {
      print_text({"STEPFI OF= NF="});
      return;
    }
    const std::string_view raw = it.raw();
    if (it.starts_with("NF=") || it.starts_with("OF=")) {
      // One NF= (new files of a construction-stage analysis) and one OF= (a restart) serve
      // every run; a third item is refused.
      if (++s.nfof_count > 2) {
        mess_buf().set(2, " ***ERROR : more than 2 STEPFI NF= or OF= statements are found");
        ERROR_STOP(2);
      }
      std::string path(trimmed(raw.substr(3, 161)));
      if (!path.empty()) path = PATH_ABS(std::string_view(path));
      if (it.starts_with("NF=")) {
        s.nf_path = path;
        s.doc.blank();
        fill_field(std::span<char>(s.doc.data(), 23), "new permanent STEP-file");
      } else {
        s.of_path = path;
      }
    } else if (it.starts_with("NAME=")) {
      fill_field(std::span<char>(s.doc.data() + 48, 48), raw.substr(5, 48));
    } else if (it.starts_with("VERS=")) {
      fill_field(std::span<char>(s.doc.data() + 96, 8), raw.substr(5, 8));
    } else if (it.starts_with("DATE=")) {
      fill_field(std::span<char>(s.doc.data() + 104, 12), raw.substr(5, 12));
    } else if (it.starts_with("RESP=")) {
      fill_field(std::span<char>(s.doc.data() + 116, 8), raw.substr(5, 8));
    } else {
      syntax_stop(" ***ERROR in STEPFI data statement syntax for item :", raw);
    }
  }
  s.new_flag = s.nf_path.is_blank() ? -1 : 1;
  if (!s.of_path.is_blank()) {
    const std::string path(trimmed(s.of_path.raw()));
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    // Any file whose name starts with the path counts (path_1.STEP, path_2.STEP, ...).
    std::string pattern = stem;
    for (char& ch : pattern)
      if (ch == '*' || ch == '?' || ch == '[' || ch == '\\') ch = '?';
    if (plat::list_dir(dir, pattern + "*").empty()) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR met in STEPFI data statement:");
      mb.set(3, "    old STEP file not found : ", path);
      ERROR_STOP(3);
    }
  }
}

void STEPFI_NAMES() {
  StepState& s = step_state();
  const std::string cs = left8(STAGE_STATE().stage_no);
  s.nf_name = std::string(trimmed(s.nf_path.raw())) + "_" + cs + ".STEP";
  s.of_name = std::string(trimmed(s.of_path.raw())) + "_" + cs + ".STEP";
  s.unit = 99 + STAGE_STATE().file_index;
  s.recl = STEP_RECL;
}

void STPFI_PRO() {
  StepState& s = step_state();
  const int S = s.S;
  const int cs = STAGE_STATE().stage_no;
  assign_or_stop(s.depr, static_cast<size_t>(S), StepRec::empty(), -1, "YQSTP_MAN,STEPDEPR_ARR");
  std::vector<StepRec> work;
  std::vector<int> stored;
  auto mismatch = [](bool more) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR in STPFI_PRO :");
    mb.set(3, "    Mismatch between STEPCS STORE= and STEPCO");
    mb.set(4, more ? "    Some requested STORE= does not exist in STEPCO IDA= or IDD="
                   : "    Some STEPCO IDA= or IDD= not found when initialize STEP files");
    mb.set(5, "    Verify input or contact program responsible");
    ERROR_STOP(5);
  };
  if (S == 0) return;
  for (const StepcsRec& r : STEPCS_SETS()) {
    if (r.word(1) != cs) continue;
    const int ntrip = std::clamp(r.word(35), 0, 10);
    for (int pass = 1; pass <= 2; ++pass) {
      for (int t = 0; t < ntrip; ++t) {
        const int from = r.word(5 + 3 * t), to = r.word(6 + 3 * t), step = r.word(7 + 3 * t);
        if (step == 0) continue;
        const long long nv = (static_cast<long long>(to) - from + step) / step;
        for (long long v = 0; v < nv; ++v) {
          const int e = static_cast<int>(from + v * step);
          if (std::find(stored.begin(), stored.end(), e) != stored.end()) continue;
          const StepcoRec* co = nullptr;
          for (const StepcoRec& c : STEPCO_SETS())
            if (c.word(pass == 1 ? 3 : 4) == e) {
              co = &c;
              break;
            }
          if (!co) continue;
          if (static_cast<int>(work.size()) >= S) mismatch(true);
          StepRec st = StepRec::empty();
          st.set_i(StepRec::kStage, cs);
          st.set_text(StepRec::kText, 80, r.txt());
          st.set_i(StepRec::kKind, pass);
          st.set_i(StepRec::kIdent, e);
          const int ls = co->word(9);
          st.set_i(StepRec::kLimCode, ls);
          st.set_text(StepRec::kLimName, 4,
                      std::string_view(kLimNames).substr(static_cast<size_t>(std::clamp(ls, 0, 5)) * 4, 4));
          const std::string name = "Step" + left8(cs) + (pass == 1 ? "_ALC" : "_DLC") + left8(e) +
                                   "_" + std::string(co->name());
          st.set_text(StepRec::kName, 80, name);
          work.push_back(st);
          stored.push_back(e);
        }
      }
    }
  }
  if (static_cast<int>(work.size()) < S) mismatch(false);
  s.depr = std::move(work);
}

void STEPFI_CRE() {
  StepState& s = step_state();
  STEPFI_NAMES();
  const bool permanent = s.new_flag > 0;
  plat::unit_close(s.unit);
  // A new file is written under a temporary name and takes the place of an old one only at
  // the normal end of the run.
  const std::string final_name(trimmed(s.nf_name.raw()));
  // A folder at the name is a name taken (below) as well; it is named as a folder.
  if (permanent && plat::dir_exists(final_name)) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR found when trying to open a new STEP-file : " + final_name);
    mb.set(3, std::string("    the name is a folder (") + std::strerror(EISDIR) + "): remove it, or give STEPFI NF= another name");
    ERROR_STOP(3);
  }
  // The stage's file must not exist yet (its name holds the results of an earlier run, which
  // are never overwritten by accident); one made earlier in this run is still under its
  // temporary name.
  // Another run's live STEP-file is that run's, named as such, not one that exists already.
  const bool exists = permanent && begin_lasting(final_name, temp_name_of(final_name), true);
  int ios = exists      ? plat::IOS_FILE_EXISTS
            : permanent ? open_temp(s.unit, temp_name_of(final_name), STEP_RECL)
                        : OPEN_DA(s.unit, "", "UNFORMATTED", "SCRATCH", STEP_RECL);
  if (ios == 0 && permanent) pending_file_add(temp_name_of(final_name), final_name, s.unit);
  if (ios != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, permanent ? " ***ERROR found when trying to open a new STEP-file"
                        : " ***ERROR found when trying to open a scratch STEP-file");
    mb.set(3, label_int("    FORTRAN status variable IOSTAT =", 6, ios));
    // A file that exists already is the user's to mend: the remedy instead of the "contact" line.
    mb.set(4, exists ? "    the file " + final_name + " exists already: remove it, or give STEPFI NF= another name"
                     : std::string("    please contact program responsible"));
    ERROR_STOP(4);
  }
  s.M = olc_source().node_count();
  s.nsr = NONLI_NSR();
  s.S = STAGE_STATE().steps;
  const DecCounters& c = dec_counters();
  s.reloc = c.nreloc;
  s.srloc = c.nsrloc;
  s.telay = c.ntelay;
  s.reres = c.nreres;
  if (!permanent) {
    s.new_flag = 0;
    s.nf_path.blank();
    s.doc = dec_doc_line("scratch STEP-file", "none");
  }
  write_head(s.unit);
  write_rec_or_stop(s.unit, 2, s.doc.data(), ITEM_LEN, kCreLoc);
  {
    std::vector<uint32_t> buf;
    for (int p = 0; p < s.P && p < static_cast<int>(s.dec_part.size()); ++p) {
      const auto& w = s.dec_part[static_cast<size_t>(p)].w;
      buf.insert(buf.end(), w.begin(), w.end());
    }
    if (!buf.empty()) write_rec_or_stop(s.unit, 3, buf.data(), buf.size() * 4, kCreLoc);
  }
  {
    uint32_t buf4[25];
    std::memcpy(buf4, DEPAR_BLOCK().w.data(), 76);
    std::memcpy(buf4 + 19, LS_COUNTS().data(), 24);
    write_rec_or_stop(s.unit, 4, buf4, sizeof buf4, kCreLoc);
  }
  static const char* const labels[4] = {"    subr. STEPFI_CRE", "    subr. STEPFI_CRE",
                                        "    subr. STEPFI_CRE", "    subr. STEPFI_CRE"};
  write_set_records(s.unit, false, labels);
  if (decas_table().count() + static_cast<int>(STEPCS_SETS().size()) > 0) {
    STPFI_PRO();
    for (int i = 1; i <= s.S; ++i)
      write_rec_or_stop(s.unit, step_rec_step(i), s.depr[static_cast<size_t>(i - 1)].w.data(),
                        sizeof(StepRec), kCreLoc);
    s.next_free = s.S + 9;
  } else {
    s.next_free = 9;
  }
  MessBuf& mb = mess_buf();
  mb.blank(1);
  if (permanent) mb.set(2, " New STEP-file opened       : ", s.nf_name.view());
  else mb.set(2, " Scratch STEP-file opened   :");
  mb.set(3, label_int(" Stored  number of design cases    : ", 7, s.S));
  mb.set(4, label_int(" Initial number of design parts    : ", 7, s.P));
  mb.set(5, label_int(" Initial number of design sections : ", 7, s.N));
  const float x = static_cast<float>(s.S) + static_cast<float>(s.S + 1) * static_cast<float>(s.M + s.N) + 8.0f;
  if (4.52E-6f * x > 1.0f)
    mb.set(6, (plat::Line() << plat::A(" Requisite disk space (GB) : ") << plat::F(8, 3, 4.52E-6f * x)).str());
  else
    mb.set(6, (plat::Line() << plat::A(" Requisite disk space (MB) : ") << plat::F(8, 0, 0.00452f * x)).str());
  mb.set(7, label_int(" File unit identity        : ", 7, s.unit));
  MESS_PRI(7);
  MESS_SEP();
  file_row_add(s.doc.raw(), permanent ? PATH_ABS(s.nf_name.raw(), 4096) : std::string());
}

void STEPFI_UPDATE_INFO() {
  StepState& s = step_state();
  STEPFI_NAMES();
  read_head10(kCreLoc);
  s.M = STAGE_STATE().nnode;
  s.nsr = NONLI_NSR();
  s.N = STAGE_STATE().nsec;
  write_head(s.unit);
  assign_or_stop(s.depr, 2, StepRec::empty(), -1, "STEPFI_UPDATE_INFO-STEPDRES");
  s.next_free = s.S + s.N + 9;
  const CombMap& cm = COMBMAP();
  const int comb = cm.current;
  const bool have = comb >= 1 && comb <= static_cast<int>(cm.rows.size());
  const int K = YQ_NELEM();
  for (int i = 1; i <= s.S; ++i) {
    const long long rec = step_rec_step(i);
    read_rec_or_stop(s.unit, rec, s.cur.w.data(), sizeof(StepRec), kCreLoc);
    if (!have || !stage_has_number(s.cur.word_i(StepRec::kStage))) continue;
    const int id = s.cur.word_i(StepRec::kIdent);
    int slot = 0;
    if (id == cm.ida(comb)) slot = 1;
    else if (id == cm.idd(comb)) slot = 2;
    if (slot == 0) continue;
    s.cur.set_i(StepRec::kFirstSec, (i - 1) * s.N + s.next_free);
    s.cur.set_i(StepRec::kNSec, s.N);
    s.cur.set_i(StepRec::kFirstNode, static_cast<int>(step_first_ndis(i)));
    s.cur.set_i(StepRec::kNNode, s.M);
    s.cur.set_i(StepRec::kFirstStress, static_cast<int>(step_first_stress(i, K)));
    s.cur.set_i(StepRec::kNStress, K);
    write_rec_or_stop(s.unit, rec, s.cur.w.data(), sizeof(StepRec), kCreLoc);
    s.depr[static_cast<size_t>(slot - 1)] = s.cur;
  }
}

void STEPOFI_OPEN(std::string_view name) {
  StepState& s = step_state();
  MessBuf& mb = mess_buf();
  const std::string file(trimmed(name));
  if (!plat::file_exists(file)) {
    mb.set(2, " ***ERROR : STEP file not found :");
    mb.set(3, file);
    mb.set(4, "    check the STEPFI and/or STEPCS statement(s)");
    ERROR_STOP(4);
  }
  if (s.unit <= 0) s.unit = 99 + STAGE_STATE().file_index;
  if (plat::unit_is_open(s.unit)) return;
  // A restart goes on writing the old STEP file where it lies.
  attach_in_place(file);
  auto open_stop = [&](std::string_view first, int ios) {
    mb.set(2, first);
    mb.set(3, file);
    mb.set(4, label_int("    FORTRAN status variable IOSTAT =", 6, ios));
    mb.set(5, "    please contact program responsible");
    ERROR_STOP(5);
  };
  int ios = OPEN_DA(s.unit, file, "UNFORMATTED", "OLD", STEP_HEAD_WORDS);
  if (ios != 0) open_stop(" ***ERROR found when open STEP-file unit", ios);
  uint32_t w[STEP_HEAD_WORDS];
  ios = plat::unit_read_rec(s.unit, 1, w, sizeof w);
  // A file shorter than its record 1 (an empty one, a few bytes) is a damaged file.
  if (ios == plat::IOS_PAST_END)
    damaged_step(file, "bytes in the file : " + std::to_string(plat::unit_file_size(s.unit)) + ", fewer than the " +
                           std::to_string(4 * STEP_HEAD_WORDS) + " of record 1");
  if (ios != 0) READ_ERR(s.unit, 1, ios, "    subr. STEPOFI_OPEN");
  plat::unit_close(s.unit);
  step_take_counts(w);
  const int recl = static_cast<int32_t>(w[1]);
  // An old STEP file is outside input: record 1 is checked against what the file itself holds
  // before any count is printed or used.
  if (recl != STEP_RECL) damaged_count(file, "record length", recl, "must be " + std::to_string(STEP_RECL));
  ios = OPEN_DA(s.unit, file, "UNFORMATTED", "OLD", recl);
  if (ios != 0) open_stop(" ***ERROR found when re-open STEP-file:", ios);
  s.recl = recl;
  check_step_head(file);
  mb.set(1, "    Open ", file);
  mb.set(2, label_int("      Number of step combinations    : ", 6, s.S));
  mb.set(3, label_int("      Number of design parts         : ", 6, s.P));
  mb.set(4, label_int("      Number of design sections      : ", 6, s.N));
  mb.set(5, label_int("      Number of nodes                : ", 6, s.M));
  MESS_PRI(5);
}

void STEPFI_GOTO_CURRENT_FILE(std::string_view mode) {
  if (mode != "XNO" && mode != "INO") {
    MessBuf& mb = mess_buf();
    mb.set(2, "***ERROR in subr.STEPFI_GOTO_CURRENT_FILE");
    mb.set(3, "Called with invalid mode [XNO of INO]");
    mb.set(4, mode.substr(0, 3));
    ERROR_STOP(4);
  }
  StepState& s = step_state();
  STEPFI_NAMES();
  read_head10("    subr. STEPFI_GOTO_CURRENT_FILE");
  const int next = YQ_NODE_TAB().ext_count();
  assign_or_stop(s.nodrec, static_cast<size_t>(std::max(0, next)), 0, -1, "STEPFI_GOTO_CURRENT_FILE");
  uint32_t w[8];
  for (int k = 1; k <= s.M; ++k) {
    const long long rec = step_rec_node(k);
    read_rec_or_stop(s.unit, rec, w, sizeof w, "    subr. STEPFI_GOTO_CURRENT_FILE");
    const int key = static_cast<int32_t>(mode == "XNO" ? w[2] : w[1]);
    if (key >= 1 && key <= static_cast<int>(s.nodrec.size()))
      s.nodrec[static_cast<size_t>(key - 1)] = static_cast<int32_t>(rec);
  }
}

}  // namespace ktr

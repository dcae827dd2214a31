#include "program/common/olc_layout.h"
#include "program/common/walk_seal.h"
#include "program/run/run_reset.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

#include "platform/edit.h"
#include "platform/faults.h"
#include "platform/os.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/common/olc_source.h"
#include "program/common/record_stops.h"
#include "program/run/durable.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {
OlcState g_olc;
std::vector<PartRecord> g_pn_olc;

// The source of a build without FE results.
class EmptySource final : public OlcModelSource {
 public:
  bool kln_attached() const override { return false; }
  bool aba_attached() const override { return false; }
  std::string kln_label() const override { return {}; }
  std::string kln_identity() const override { return std::string(24, ' '); }
  std::string aba_name() const override { return std::string(164, ' '); }
  int first_superelement() const override { return 1; }
  int max_elements() const override { return 0; }
  int max_nodes() const override { return 0; }
  float length_factor() const override { return 1000.0f; }
  int element_set_count(int) override { return 0; }
  std::string element_set_name(int, int) override { return {}; }
  int element_set_size(int, int) override { return 0; }
  FeElement element(int, int) override { return {}; }
  int node_count(int) override { return 0; }
  int node_external(int, int) override { return 0; }
  std::array<float, 3> node_coords(int, int) override { return {0, 0, 0}; }
  int node_displacements(int, int, int, int, std::array<float, 12>& v) override {
    v.fill(0);
    return 0;
  }
  std::vector<LcnoRow> load_list() override { return {}; }
  std::span<ShsecRecord> shsec() override { return {}; }
  std::span<const ShextRecord> shext() override { return {}; }
  std::span<const SesetRecord> seset() override { return seset_; }
  void generate_sections() override {}

 private:
  std::vector<SesetRecord> seset_;
};
EmptySource g_empty_source;
OlcModelSource* g_source = &g_empty_source;

void olc_commit_settle();
}  // namespace

OlcState& olc() { return g_olc; }
std::vector<PartRecord>& PN_OLC() { return g_pn_olc; }
std::vector<PartRecord>& PART_TAB() { return g_pn_olc; }

OlcModelSource& olc_model_source() { return *g_source; }
void set_olc_model_source(OlcModelSource* source) {
  g_source = source != nullptr ? source : &g_empty_source;
}

void olc_reset() {
  olc_commit_settle();
  OlcState& s = g_olc;
  olc_close_parked();
  s.gsec.make_blank();
  s.folc.clear();
  s.dolc.clear();
  s.n_olc = 0;
  s.fn_olc.assign(16, Item());
  s.fn_capacity = 16;
  s.rl_olc.assign(16, 0);
  s.sr_olc.assign(16, {0, 0});
  s.cur_olc = 0;
  s.olc_present = 0;
  s.total_sections = s.total_parts = s.total_elements = s.total_nodes = 0;
  s.files.clear();
  s.open = nullptr;
  s.made = OlcMaking{};
  s.olc_index.clear();
  s.aba_name.blank();
  s.io.clear();
  s.making = OlcMaking{};
  g_pn_olc.clear();
}

namespace {
struct ResetAtStart {
  ResetAtStart() { olc_reset(); }
} g_reset_at_start;
}  // namespace

std::string olc_i(int w, long long v) {
  std::string s;
  plat::put_I(s, w, v);
  return s;
}

std::string olc_version_text(const OlcHeader& h) {
  if (h.item(12) < 6) return "prior to 6.1";
  std::string out;
  for (int k = 12; k <= 14; ++k) {
    std::string t = olc_i(3, h.item(k));
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    if (k > 12) out.push_back('.');
    out += t;
  }
  return out;
}

int olc_part_sections(const PartRecord& p) {
  if (p.wi(11) >= 1) return p.wi(11);
  const long long n = (static_cast<long long>(p.wi(6)) - p.wi(5) + 1) *
                      (static_cast<long long>(p.wi(4)) - p.wi(3) + 1);
  return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                              : static_cast<int>(n);
}

// ---- KeyIndex ----

void KeyIndex::reset(int supels) {
  const std::size_t n = static_cast<std::size_t>(std::max(supels, 0));
  dense_.assign(n, {});
  sparse_.assign(n, {});
  is_dense_.assign(n, 1);
}

void KeyIndex::plan(int s, int largest, int count) {
  if (s < 1 || s > static_cast<int>(dense_.size())) return;
  const std::size_t k = static_cast<std::size_t>(s - 1);
  // Dense while it costs no more than a few words per entry.
  if (largest >= 0 && static_cast<long long>(largest) <= 8LL * count + 4096) {
    is_dense_[k] = 1;
    dense_[k].assign(static_cast<std::size_t>(largest) + 1, 0);
  } else {
    is_dense_[k] = 0;
    dense_[k].clear();
    sparse_[k].reserve(static_cast<std::size_t>(std::max(count, 0)));
  }
}

void KeyIndex::set(int s, int number, int value) {
  if (s < 1 || s > static_cast<int>(dense_.size())) return;
  const std::size_t k = static_cast<std::size_t>(s - 1);
  if (is_dense_[k]) {
    if (number >= 0 && static_cast<std::size_t>(number) < dense_[k].size()) {
      dense_[k][static_cast<std::size_t>(number)] = value;
      return;
    }
    // A number beyond the plan: move this superelement to the hash form.
    for (std::size_t i = 0; i < dense_[k].size(); ++i)
      if (dense_[k][i] != 0) sparse_[k][static_cast<int32_t>(i)] = dense_[k][i];
    dense_[k].clear();
    dense_[k].shrink_to_fit();
    is_dense_[k] = 0;
  }
  sparse_[k][number] = value;
}

int KeyIndex::get(int s, int number) const {
  if (s < 1 || s > static_cast<int>(dense_.size())) return 0;
  const std::size_t k = static_cast<std::size_t>(s - 1);
  if (is_dense_[k]) {
    if (number < 0 || static_cast<std::size_t>(number) >= dense_[k].size()) return 0;
    return dense_[k][static_cast<std::size_t>(number)];
  }
  auto it = sparse_[k].find(number);
  return it == sparse_[k].end() ? 0 : it->second;
}

// ---- OLC_INDEX ----

void OlcIndex::make(const std::vector<PartRecord>& parts) {
  parts_.assign(parts.size(), {});
  for (std::size_t p = 0; p < parts.size(); ++p) {
    Block& b = parts_[p];
    b.f1 = parts[p].wi(3);
    b.f2 = parts[p].wi(4);
    b.h1 = parts[p].wi(5);
    b.h2 = parts[p].wi(6);
    const long long n = (b.f2 >= b.f1 && b.h2 >= b.h1)
                            ? (static_cast<long long>(b.f2) - b.f1 + 1) * (b.h2 - b.h1 + 1)
                            : 0;
    if (n > (1LL << 28)) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLC_PART_CRE_OLC_INDEX");
    b.v.assign(static_cast<std::size_t>(n), -1);
  }
}

int OlcIndex::get(int part, int f, int h) const {
  if (part < 1 || part > static_cast<int>(parts_.size())) return -1;
  const Block& b = parts_[static_cast<std::size_t>(part - 1)];
  if (f < b.f1 || f > b.f2 || h < b.h1 || h > b.h2) return -1;
  return b.v[static_cast<std::size_t>((static_cast<long long>(f) - b.f1) * (b.h2 - b.h1 + 1) +
                                      (h - b.h1))];
}

void OlcIndex::set(int part, int f, int h, int n) {
  if (part < 1 || part > static_cast<int>(parts_.size())) return;
  Block& b = parts_[static_cast<std::size_t>(part - 1)];
  if (f < b.f1 || f > b.f2 || h < b.h1 || h > b.h2) return;
  b.v[static_cast<std::size_t>((static_cast<long long>(f) - b.f1) * (b.h2 - b.h1 + 1) +
                               (h - b.h1))] = n;
}

// ---- tables of the open file ----

OlcFileTables& olc_open_tables() {
  OlcState& s = g_olc;
  if (s.open == nullptr) {
    // No file yet: an empty table set, so that counts read as 0.
    static OlcFileTables none;
    return none;
  }
  return *s.open;
}

int olc_columns() { return olc_open_tables().head.columns(); }

int olc_column(int olc_number) {
  const OlcFileTables& t = olc_open_tables();
  if (olc_number < 1 || olc_number >= static_cast<int>(t.lcin.size())) return 0;
  const int row = t.lcin[static_cast<std::size_t>(olc_number)];
  return row < 1 ? 0 : t.lcno_at(row, 5);
}

void olc_build_lcin(OlcFileTables& t) {
  int largest = std::numeric_limits<int>::min();
  const int rows = static_cast<int>(t.lcno.size()) / LCNO_COLS;
  for (int r = 1; r <= rows; ++r) largest = std::max(largest, t.lcno_at(r, 3));
  const int size = rows == 0 ? 0 : std::max(largest, 0);
  t.lcin.assign(static_cast<std::size_t>(size) + 1, 0);
  for (int r = 1; r <= rows; ++r) {
    const int n = t.lcno_at(r, 3);
    if (n >= 1 && n <= size) t.lcin[static_cast<std::size_t>(n)] = r;
  }
}

void olc_use_tables(int m) {
  OlcState& s = g_olc;
  s.open = &s.tables(m);
  const int k = s.open->head.columns();
  if (static_cast<int>(s.folc.size()) != 8 * k)
    assign_or_stop(s.folc, 8u * k, 0, ALLOC_STATUS_NO_MEMORY, "GET_OLC_PFH_FOLC");
  if (static_cast<int>(s.dolc.size()) != 6 * k)
    assign_or_stop(s.dolc, 6u * k, 0, ALLOC_STATUS_NO_MEMORY, "GET_OLC_PFH_DOLC");
  s.io.resize(static_cast<std::size_t>(olc_recl(k)));
}

// ---- raw records ----

int olc_read_words(int unit, long long rec, void* buf, std::size_t words) {
  return plat::unit_read_rec(unit, rec, buf, 4 * words);
}
int olc_write_words(int unit, long long rec, const void* buf, std::size_t words) {
  if (unit == OLC_UNIT) olc_commit_finish();
  return plat::unit_write_rec(unit, rec, buf, 4 * words);
}
int olc_write_records(int unit, long long first, const void* buf, std::size_t count) {
  if (unit == OLC_UNIT) olc_commit_finish();
  return plat::unit_write_recs(unit, first, buf, count);
}
int olc_write_part(int unit, int p, const PartRecord& r) {
  return olc_write_words(unit, 5 + p, r.w.data(), 11);
}
int olc_open_new(std::string_view path, int recl) {
  // The new file must not exist yet; it is written under its temporary name and put in place
  // whole (olc_commit_new), so a run killed half-way leaves no OLC-file under the name.
  const std::string final_name(trimmed(path));
  // Another run's live OLC-file is that run's, named as such, not one that exists already;
  // whatever is at the name counts, a dangling link or a link to a folder too.
  const std::string temp = temp_name_of(final_name);
  if (begin_lasting(final_name, temp, true)) return plat::IOS_FILE_EXISTS;
  const int ios = open_temp(OLC_UNIT, temp, recl);
  // A failed run leaves no new OLC-file, complete or not: the next run makes it anew.
  if (ios == 0) plat::note_new_output(temp);
  return ios;
}

namespace {
// A new OLC-file whose sync runs behind the run (more than one design thread): unit 34 stays
// on its temporary name, and olc_commit_finish puts it in place. From olc_commit_beside on,
// the wait for the sync and the rename run on a thread of their own (`beside`), and unit 34
// reads the file through a descriptor opened before the rename.
struct OlcCommitBehind {
  OlcCommitBehind() = default;
  OlcCommitBehind(const OlcCommitBehind&) = delete;
  OlcCommitBehind& operator=(const OlcCommitBehind&) = delete;
  ~OlcCommitBehind() {
    if (beside.joinable()) beside.join();
  }
  bool pending = false;
  std::string final_name;
  int recl = 0;
  SyncBehind sync;
  bool beside_started = false;
  std::thread beside;
  const char* step = "";   // the step of `err`: "syncing" or "renaming"
  int err = 0;             // 0 or the errno of the failed step beside the loop
};
OlcCommitBehind& commit_behind() {
  static OlcCommitBehind c;
  return c;
}

[[noreturn]] void in_place_stop(const std::string& final_name, const std::string& temp, const char* step, int err) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : new OLC-file could not be put in place : ", final_name);
  mb.set(3, std::string("    when ") + step + " " + temp + " : " + commit_reason(err));
  ERROR_STOP(3);
}

// Unit 34 on the file `path` as an old file: through `fd`, the descriptor of the new file kept
// across the close of the unit that wrote it, when one is given (the file is never opened
// again by a name that might lead elsewhere by then). 0 or the iostat.
int open_olc_unit(const std::string& path, int recl, int fd = -1) {
  plat::OpenSpec req;
  req.path = path;
  req.status = plat::OpenStatus::Old;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Direct;
  req.recl_words = recl;
  req.descriptor = fd;
  req.descriptor_file = fd >= 0;
  return plat::unit_open(OLC_UNIT, req);
}

// Keeps the new file's descriptor across the close of unit 34: closed with the object.
struct KeptFile {
  int fd = -1;
  explicit KeptFile(int unit) : fd(plat::unit_dup_descriptor(unit)) {}
  ~KeptFile() {
    if (fd >= 0) ::close(fd);
  }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;
};

// The file renamed to its name: the run's files name it there, and unit 34 is opened on it
// under its name, through `fd` (the file's kept descriptor). `quiet`: as put_new_olc_in_place's.
void olc_under_its_name(const std::string& final_name, int recl, bool quiet, int fd) {
  plat::forget_new_output(temp_name_of(final_name));
  plat::note_new_output(final_name);
  const int st = open_olc_unit(final_name, recl, fd);
  if (st != 0) {
    if (quiet) return;
    OPEN_ERR(OLC_UNIT, final_name, st, "    new OLC-file");
  }
  // Whole under its name from here on; what the run writes into it later is an update in place.
  attach_in_place(final_name);
}

// The new file closed on unit 34, its data on the disk (`synced`: the outcome of a sync made
// behind the run; nullptr: synced here), renamed to its name and opened again there. A failed
// step stops the run with its report; `quiet` (the run stops already): nothing is reported,
// the file stays where the failed step left it.
void put_new_olc_in_place(const std::string& final_name, int recl, const int* synced, bool quiet = false) {
  const std::string temp = temp_name_of(final_name);
  const KeptFile kept(OLC_UNIT);
  const int ios = plat::unit_close(OLC_UNIT);
  if (ios != 0) {
    if (quiet) return;
    CLOSE_ERR(OLC_UNIT, temp, ios, "    new OLC-file " + final_name);
  }
  const char* step = "";
  int err = 0;
  // Synced through the file's own descriptor, and renamed only while the name is the file
  // written.
  const plat::FileIdentity made = plat::descriptor_identity(kept.fd);
  step = "syncing";
  err = synced == nullptr ? sync_file(kept.fd, temp) : *synced;
  if (err == 0) {
    step = "renaming";
    err = put_in_place(temp, final_name, made);
  }
  if (err != 0) {
    if (quiet) return;
    in_place_stop(final_name, temp, step, err);
  }
  olc_under_its_name(final_name, recl, quiet, kept.fd);
}

// The end of a commit that went beside the loop: its helper joined; on success unit 34 goes
// from the descriptor of the temporary name to the file under its name.
void finish_beside(OlcCommitBehind& c, bool quiet) {
  c.beside_started = false;
  if (c.beside.joinable()) c.beside.join();
  if (c.err != 0) {
    if (quiet) return;
    in_place_stop(c.final_name, temp_name_of(c.final_name), c.step, c.err);
  }
  const KeptFile kept(OLC_UNIT);
  const int ios = plat::unit_close(OLC_UNIT);
  if (ios != 0 && !quiet) CLOSE_ERR(OLC_UNIT, c.final_name, ios, "    new OLC-file " + c.final_name);
  olc_under_its_name(c.final_name, c.recl, quiet, kept.fd);
}

// A run that stops on an error: the file goes in place if its sync succeeded, as it would
// have without the helper, for the table of the run's files (the failed run removes it).
// The same at a reset (a run ended under a test's trap before its end).
void olc_commit_settle() {
  OlcCommitBehind& c = commit_behind();
  if (!c.pending) return;
  c.pending = false;
  if (c.beside_started) {
    finish_beside(c, true);
    return;
  }
  const int synced = c.sync.wait();
  put_new_olc_in_place(c.final_name, c.recl, &synced, true);
}
const SettleAtStop settle_olc_commit_at_stop(olc_commit_settle);

}  // namespace

void olc_commit_new(std::string_view path, int recl) {
  const std::string final_name(trimmed(path));
  const int ios = plat::unit_flush(OLC_UNIT);
  if (ios != 0) CLOSE_ERR(OLC_UNIT, temp_name_of(final_name), ios, "    new OLC-file " + final_name);
  if (plat::thread_policy().design_threads <= 1) {
    put_new_olc_in_place(final_name, recl, nullptr);
    return;
  }
  // The file is read on from its temporary name meanwhile (the same file).
  OlcCommitBehind& c = commit_behind();
  olc_commit_finish();
  c.final_name = final_name;
  c.recl = recl;
  {
    const KeptDescriptor fd = KeptDescriptor::of_unit(OLC_UNIT);
    c.sync.start(fd.get(), temp_name_of(final_name));
  }
  c.pending = true;
}

void olc_commit_beside() {
  OlcCommitBehind& c = commit_behind();
  if (!c.pending || c.beside_started) return;
  const std::string temp = temp_name_of(c.final_name);
  // The steps of the run's thread in their order: the close of the unit that wrote the file,
  // then the rename's fault point. The unit reads the file on through a new descriptor, which
  // the rename leaves on the same file.
  const KeptFile kept(OLC_UNIT);
  const int ios = plat::unit_close(OLC_UNIT);
  if (ios != 0) {
    c.pending = false;
    CLOSE_ERR(OLC_UNIT, temp, ios, "    new OLC-file " + c.final_name);
  }
  // Where the file was once opened again by its name.
  plat::layer_fault_point(plat::FaultOp::Open, temp);
  if (const int st = open_olc_unit(temp, c.recl, kept.fd); st != 0) {
    c.pending = false;
    OPEN_ERR(OLC_UNIT, temp, st, "    new OLC-file");
  }
  const int rename_fault = put_in_place_fault(c.final_name);
  c.err = 0;
  c.step = "";
  c.beside_started = true;
  const plat::FileIdentity made = plat::descriptor_identity(kept.fd);
  auto steps = [&c, temp, rename_fault, made] {
    c.step = "syncing";
    c.err = c.sync.wait();
    if (c.err != 0) return;
    c.step = "renaming";
    // Only the file written takes the name: a link or another file put at the temporary
    // name meanwhile stops the run naming it.
    c.err = rename_fault != 0 ? rename_fault : put_in_place_unchecked(temp, c.final_name, made);
  };
  try {
    c.beside = std::thread(steps);
  } catch (const std::system_error&) {
    // No thread to be had: the steps are made here.
    steps();
  }
}

void olc_commit_finish() {
  OlcCommitBehind& c = commit_behind();
  if (!c.pending) return;
  c.pending = false;
  if (c.beside_started) {
    finish_beside(c, false);
    return;
  }
  const int synced = c.sync.wait();
  put_new_olc_in_place(c.final_name, c.recl, &synced);
}

int olc_open_new_cause(int k, int ios, std::string_view path) {
  if (ios != plat::IOS_FILE_EXISTS) return open_reason(k, ios);
  // The user's to mend: the remedy in place of the line that sends them to the program's people.
  mess_buf().set(k - 1, "    the file " + std::string(trimmed(path)) +
                            " exists already: attach it with OLCFI OF=, or remove it");
  return k - 1;
}

long long olc_file_bytes(std::string_view name) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(std::filesystem::path(std::string(trimmed(name))), ec);
  return ec ? -1 : static_cast<long long>(n);
}

// ---- checks of a file read from disk ----

void olc_damaged(std::string_view name, std::string_view what, long long value) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found on READ OLC-file : ", trimmed(name));
  std::string v;
  plat::put_list_int(v, value);
  mb.set(3, "    ", what, v);
  mb.set(4, "    the file is damaged or truncated, or it is not an OLC-file");
  ERROR_STOP(4);
}

void olc_check_header(std::string_view name, const OlcHeader& h, long long bytes) {
  for (int k = 2; k <= 11; ++k)
    if (h.item(k) < 0) olc_damaged(name, "negative count in header item " + std::to_string(k) + " :", h.item(k));
  if (h.columns() != static_cast<long long>(h.loads()) + h.waves() || h.waves() > h.loads())
    olc_damaged(name, "number of OLC columns does not match the loads :", h.columns());
  if (h.columns() > (std::numeric_limits<int>::max() - GSEC_WORDS) / 8 ||
      h.recl() != olc_recl(h.columns()))
    olc_damaged(name, "record length does not match the OLC columns :", h.recl());
  if (h.supels() > h.recl())
    olc_damaged(name, "number of superelements too large for a record :", h.supels());
  const long long rec_bytes = 4LL * h.recl();
  const long long records = 5LL + h.parts() + h.sections() + h.elements() + h.nodes();
  // The last record has to begin inside the file.
  if (bytes < 0 || (records - 1) * rec_bytes >= bytes)
    olc_damaged(name, "file too short for its records, bytes :", bytes);
}

void olc_check_lcno(std::string_view name, const OlcHeader& h, const std::vector<int32_t>& lcno) {
  const int rows = static_cast<int>(lcno.size()) / LCNO_COLS;
  for (int r = 0; r < rows; ++r) {
    const int32_t* w = &lcno[static_cast<std::size_t>(r * LCNO_COLS)];
    if (w[2] < 1 || w[2] > OLC_NUMBER_MAX)
      olc_damaged(name, "load table: OLC number out of range :", w[2]);
    const long long last = static_cast<long long>(w[4]) + (w[3] > 0 ? 1 : 0);
    if (w[4] < 1 || last > h.columns())
      olc_damaged(name, "load table: OLC column out of range :", w[4]);
  }
  // An OLC number names one row: LCIN and the merge's column map hold one column per number.
  std::vector<int32_t> numbers(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) numbers[static_cast<std::size_t>(r)] = lcno[static_cast<std::size_t>(r * LCNO_COLS + 2)];
  std::sort(numbers.begin(), numbers.end());
  const auto twice = std::adjacent_find(numbers.begin(), numbers.end());
  if (twice != numbers.end()) olc_damaged(name, "load table: OLC number given twice :", *twice);
}

void olc_check_parts(std::string_view name, const OlcHeader& h, const PartRecord* parts, int n) {
  long long used = 0;
  for (int p = 0; p < n; ++p) {
    const PartRecord& r = parts[p];
    if (r.wi(3) > r.wi(4) || r.wi(5) > r.wi(6) || r.wi(11) < 0)
      olc_damaged(name, "part record with an empty range, part :", p + 1);
    const long long count =
        r.wi(11) >= 1 ? r.wi(11)
                      : (static_cast<long long>(r.wi(4)) - r.wi(3) + 1) *
                            (static_cast<long long>(r.wi(6)) - r.wi(5) + 1);
    used += count;
    // The positions of a part size its block of OLC_INDEX: an element-set part may reach a
    // little beyond its sections (extended sections), never far beyond the file's sections.
    const long long positions = (static_cast<long long>(r.wi(4)) - r.wi(3) + 1) *
                                (static_cast<long long>(r.wi(6)) - r.wi(5) + 1);
    if (positions > 2LL * h.sections() + 64)
      olc_damaged(name, "part ranges far beyond the section records, part :", p + 1);
    if (r.wi(7) < 1 || r.wi(7) - 1LL + count > h.sections() || used > h.sections())
      olc_damaged(name, "part sections outside the section records, part :", p + 1);
  }
}

// ---- section records ----

void PUT_GSEC(int n, std::string_view location) {
  olc_commit_finish();
  OlcState& s = g_olc;
  MessBuf& mb = mess_buf();
  if (n < 1 || n > s.total_sections)
    section_range_stop(" ***ERROR found in PUT_GSEC", n, s.total_sections, location);
  int local = n;
  if (s.n_olc > 1) {
    int m = 0;
    for (int j = 1; j <= s.n_olc && m == 0; ++j)
      if (n >= s.sr_olc[static_cast<std::size_t>(j - 1)][0] &&
          n <= s.sr_olc[static_cast<std::size_t>(j - 1)][1])
        m = j;
    if (m == 0) m = 1;
    local = n - s.sr_olc[static_cast<std::size_t>(m - 1)][0] + 1;
    if (m != s.cur_olc) olc_switch_file(m, "PUT_GSEC", location);
  }
  const OlcFileTables& t = olc_open_tables();
  const int k = t.head.columns();
  const long long rec = olc_section_record(t.head, local);
  // The record from GSEC_REC and FOLC where they stand (no record buffer of ours between).
  const int st = plat::unit_write_rec_parts(OLC_UNIT, rec, s.gsec.w.data(), 4 * GSEC_WORDS, s.folc.data(),
                                            32u * static_cast<std::size_t>(std::max(k, 0)));
  if (st != 0) {
    mb.set(2, " ***ERROR found in PUT_GSEC  REC=  ", olc_i(6, rec));
    mb.set(3, "    FORTRAN status variable IOSTAT ", olc_i(6, st));
    mb.set(4, "    called from location : ", trimmed(location));
    mb.set(5, "    please contact program responsible");
    if (st == plat::IOS_WRITE_FAILED) {
      mb.blank(6);
      mb.set(7, "    Error during writing OLC file. Please check available disk space");
      ERROR_STOP(7);
    }
    ERROR_STOP(5);
  }
  OlcMaking& mk = s.making;
  if (mk.on(s.open) && local < static_cast<int>(mk.written.size())) {
    const std::size_t i = static_cast<std::size_t>(local);
    mk.written[i] = 1;
    mk.elems[i] = OlcSectionElems::of(s.gsec);
  }
}

void olc_begin_making(const OlcFileTables& t, int sections) {
  OlcMaking& mk = g_olc.making;
  mk = OlcMaking{};
  g_olc.made = OlcMaking{};
  const std::size_t n = static_cast<std::size_t>(std::max(sections, 0)) + 1;
  assign_or_stop(mk.written, n, char{0}, ALLOC_STATUS_NO_MEMORY, "OLCFI_CRE-SECTIONS");
  assign_or_stop(mk.elems, n, OlcSectionElems{}, ALLOC_STATUS_NO_MEMORY, "OLCFI_CRE-SECTIONS");
  mk.file = &t;
}

void olc_write_unwritten(std::string_view location) {
  OlcState& s = g_olc;
  if (!s.making.on(s.open)) return;
  bool blank = false;
  for (std::size_t n = 1; n < s.making.written.size(); ++n) {
    if (s.making.written[n]) continue;
    if (!blank) {
      s.gsec.make_blank();
      std::fill(s.folc.begin(), s.folc.end(), 0.0f);
      blank = true;
    }
    PUT_GSEC(static_cast<int>(n), location);
  }
}

void olc_end_making() {
  OlcMaking& mk = g_olc.making;
  if (mk.file != nullptr) {
    g_olc.made = OlcMaking{};
    g_olc.made.file = mk.file;
    g_olc.made.elems = std::move(mk.elems);
  }
  mk = OlcMaking{};
}

void GET_GSEC(int n, std::string_view location) {
  OlcState& s = g_olc;
  MessBuf& mb = mess_buf();
  OlcHeader h;
  int k = 0;
  if (s.open != nullptr && s.cur_olc >= 1 && s.cur_olc <= s.n_olc) {
    h = s.open->head;
    k = h.columns();
  } else {
    // Unit 34 holds a file the look-ups do not know: take its header as it stands.
    read_rec_or_stop(OLC_UNIT, 1, h.w.data(), 4 * 4, "GET_GSEC");
    // The stored record length sizes the read: it has to be one of an OLC-file and the one
    // the unit was opened with.
    if (h.recl() < GSEC_WORDS || (h.recl() - GSEC_WORDS) % 8 != 0 ||
        h.recl() > plat::unit_recl_words(OLC_UNIT) || h.parts() < 0)
      olc_damaged(plat::unit_path(OLC_UNIT), "record length does not match the OLC columns :", h.recl());
    k = (h.recl() - GSEC_WORDS) / 8;
    if (static_cast<int>(s.folc.size()) != 8 * k) s.folc.assign(8u * k, 0.0f);
  }
  if (n < 1 || n > h.sections()) {
    mb.set(2, " ***ERROR found in subr. GET_GSEC");
    mb.set(3, "    shell section index out of range : ", olc_i(6, n));
    mb.set(4, "    legal range is : 1 -", olc_i(6, h.sections()));
    mb.set(5, "    called from location:  ", trimmed(location));
    mb.set(6, "    please contact program responsible");
    ERROR_STOP(6);
  }
  long long rec = 0;
  const int st = olc_read_section(h, k, n, rec);
  if (st != 0) gsec_read_stop(rec, st, "    shell section index  :         ", n, location);
}

int olc_read_section(const OlcHeader& h, int k, int n, long long& rec) {
  OlcState& s = g_olc;
  rec = olc_section_record(h, n);
  const OlcMaking& mk = s.making;
  if (mk.on(s.open) && n >= 1 && n < static_cast<int>(mk.written.size()) && !mk.written[static_cast<std::size_t>(n)]) {
    // Not written yet: the blank record it will be if nothing else is written there.
    s.gsec.make_blank();
    if (k > 0) std::fill_n(s.folc.begin(), 8 * k, 0.0f);
    return 0;
  }
  const std::size_t words = static_cast<std::size_t>(olc_recl(k));
  if (s.io.size() < words) s.io.resize(words);
  const int st = olc_read_words(OLC_UNIT, rec, s.io.data(), words);
  if (st != 0) return st;
  std::memcpy(s.gsec.w.data(), s.io.data(), 4 * GSEC_WORDS);
  if (k > 0) std::memcpy(s.folc.data(), s.io.data() + GSEC_WORDS, 32u * k);
  return 0;
}

void gsec_read_stop(long long rec, int st, std::string_view what, long long number,
                    std::string_view location) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR found in GET_GSEC  REC=  ", olc_i(6, rec));
  mb.set(3, "    FORTRAN status variable IOSTAT ", olc_i(6, st));
  mb.set(4, what, olc_i(6, number));
  mb.set(5, "    called from location : ", trimmed(location));
  mb.set(6, "    please contact program responsible");
  ERROR_STOP(6);
}

namespace {
thread_local const OlcSectionRec* t_olc_section = nullptr;
}  // namespace

void bind_olc_section(const OlcSectionRec* r) { t_olc_section = r; }
const std::vector<float>& olc_folc() {
  walk_seal_check("the section's OLC forces");
  return t_olc_section ? t_olc_section->folc : g_olc.folc;
}

namespace {
thread_local const std::vector<float>* t_olc_node = nullptr;
}  // namespace
void bind_olc_node(const std::vector<float>* d) { t_olc_node = d; }
const std::vector<float>& olc_dolc() { return t_olc_node ? *t_olc_node : g_olc.dolc; }

void SHSEC_SET_FIND(int& set) {
  set = 0;
  const GsecRec& g = g_olc.gsec;
  const std::span<const SesetRecord> sets = olc_model_source().seset();
  const Text<8> part(g.part());
  const int f = g.wi(GsecRec::FSEC), h = g.wi(GsecRec::HSEC);
  const float x = g.wf(GsecRec::XYZ), y = g.wf(GsecRec::XYZ + 1), z = g.wf(GsecRec::XYZ + 2);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const SesetRecord& r = sets[i];
    if (!r.name.is_blank() && !(r.name == part)) continue;
    bool in = true;
    if (r.f1 > 0 || r.h1 > 0) {
      if (r.f1 > 0 && (f < r.f1 || f > r.f2)) in = false;
      if (r.h1 > 0 && (h < r.h1 || h > r.h2)) in = false;
    } else {
      if (r.has_x >= 1 && (x < r.xmin || x > r.xmax)) in = false;
      if (r.has_y >= 1 && (y < r.ymin || y > r.ymax)) in = false;
      if (r.has_z >= 1 && (z < r.zmin || z > r.zmax)) in = false;
    }
    if (in) {
      set = static_cast<int>(i) + 1;
      return;
    }
  }
}

namespace {
const RunReset olc_layout_reset_at_run_start([] { olc_reset(); });
}  // namespace

}  // namespace ktr

#include "program/common/olc_lookup.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/os.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/common/record_stops.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

// Reads one section record (local number n) of the open file into GSEC_REC and FOLC.
int read_section(int n, long long& rec) {
  const OlcFileTables& t = olc_open_tables();
  return olc_read_section(t.head, t.head.columns(), n, rec);
}

}  // namespace

void olc_load_tables(OlcFileTables& t, std::string_view name, std::string_view location) {
  olc_drop_kept(t);
  OlcHeader h;
  read_rec_or_stop(OLC_UNIT, 1, h.w.data(), 4 * OLC_HEADER_WORDS, location);
  if (h.version() != OLC_LAYOUT_VERSION)
    olc_damaged(name, "OLC-file layout version read :", h.version());
  olc_check_header(name, h, olc_file_bytes(name));
  t.head = h;
  assign_or_stop(t.lcno, static_cast<std::size_t>(LCNO_COLS) * h.loads(), 0, ALLOC_STATUS_NO_MEMORY,
                 "GET_OLC_PFH_LCNO");
  if (h.loads() > 0) read_rec_or_stop(OLC_UNIT, 4, t.lcno.data(), 4 * t.lcno.size(), location);
  olc_check_lcno(name, h, t.lcno);
  assign_or_stop(t.supl, static_cast<std::size_t>(h.supels()), 0, ALLOC_STATUS_NO_MEMORY,
                 "GET_OLC_PFH_SUPL");
  if (h.supels() > 0) read_rec_or_stop(OLC_UNIT, 5, t.supl.data(), 4 * t.supl.size(), location);
  try {
    olc_build_lcin(t);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "GET_OLC_PFH_LCP");
  }
  ELEM_REC_BUILD(t, name);
  NODE_IND_BUILD(t, name);
  t.loaded = true;
}

namespace {

constexpr int kMaxParked = 900;   // park units stay below the INCDF units

int park_unit(int m) { return m >= 1 && m <= kMaxParked ? OLC_PARK_UNIT + m : -1; }

// The attached file open on unit 34, 0 when none (or another file: a creation or a merge
// uses the unit too).
int file_on_unit() {
  if (!plat::unit_is_open(OLC_UNIT)) return 0;
  const std::string on = plat::unit_path(OLC_UNIT);
  OlcState& s = olc();
  for (int m = 1; m <= s.n_olc; ++m)
    if (plat::abs_path(s.fn(m).view()) == on) return m;
  return 0;
}

}  // namespace

int olc_bring(int m) {
  // A new file is known by its name on unit 34 once it is in place.
  olc_commit_finish();
  OlcState& s = olc();
  const int here = file_on_unit();
  if (here == m) return 0;
  if (here > 0 && park_unit(here) > 0 && !plat::unit_is_open(park_unit(here)))
    plat::unit_swap(OLC_UNIT, park_unit(here));
  else
    plat::unit_close(OLC_UNIT);
  if (park_unit(m) > 0 && plat::unit_is_open(park_unit(m))) {
    plat::unit_swap(OLC_UNIT, park_unit(m));
    return 0;
  }
  return OPEN_DA(OLC_UNIT, s.fn(m).view(), "UNFORMATTED", "OLD", s.rl_olc[static_cast<std::size_t>(m - 1)]);
}

void olc_close_parked() {
  for (int m = 1; m <= kMaxParked; ++m)
    if (plat::unit_is_open(OLC_PARK_UNIT + m)) plat::unit_close(OLC_PARK_UNIT + m);
}

void olc_switch_file(int m, std::string_view routine, std::string_view location) {
  olc_commit_finish();
  OlcState& s = olc();
  const bool reopened = file_on_unit() != m && !plat::unit_is_open(park_unit(m));
  const Item& name = s.fn(m);
  const int st = olc_bring(m);
  MessBuf& mb = mess_buf();
  if (st != 0) {
    mb.set(2, " ***ERROR found in subr. " + std::string(routine) + " on OPEN file: ", name.view());
    mb.set(3, "    FORTRAN status variable IOSTAT               : ", olc_i(6, st));
    mb.set(4, "    called from location                         : ", trimmed(location));
    mb.set(5, "    please contact program responsible");
    ERROR_STOP(5);
  }
  OlcFileTables& t = s.tables(m);
  const std::string read_loc = "    called from subr. " + std::string(routine);
  if (t.loaded && reopened) {
    // The tables were built from this file before it was closed; one header read shows it
    // is unchanged. A file kept open is the file the tables came from.
    OlcHeader h;
    read_rec_or_stop(OLC_UNIT, 1, h.w.data(), 4 * OLC_HEADER_WORDS, read_loc);
    if (h.w != t.head.w) t.loaded = false;
    // The header cannot show that the element and node records are the ones whose words
    // were kept: their look-ups read the file again.
    olc_drop_kept(t);
  }
  if (!t.loaded) olc_load_tables(t, name.view(), read_loc);
  olc_use_tables(m);
  s.cur_olc = m;
}

void gsec_pfh_read_stop(std::string_view part, int f, int h, long long n, long long rec, int st,
                        std::string_view location) {
  MessBuf& mb = mess_buf();
  const Text<8> key(part.substr(0, std::min<std::size_t>(part.size(), 8)));
  mb.set(2, " ***ERROR found in subr. GET_GSEC_PFH,  REC= ", olc_i(6, rec));
  mb.set(3, "    FORTRAN status variable IOSTAT           ", olc_i(6, st));
  mb.set(4, "    structural part                          ", key.raw());
  mb.set(5, "    F-section                                ", olc_i(6, f));
  mb.set(6, "    H-section                                ", olc_i(6, h));
  mb.set(7, "    shell section index                      ", olc_i(6, n));
  mb.set(8, "    called from location ", std::string(trimmed(location)));
  ERROR_STOP(8);
}

bool GET_GSEC_PFH_PLANNED(std::string_view part, int f, int h, int& number, long long& rec, int& columns) {
  OlcState& s = olc();
  const Text<8> key(part.substr(0, std::min<std::size_t>(part.size(), 8)));
  const PartRecord* p = nullptr;
  for (const PartRecord& r : PN_OLC())
    if (r.name() == key.raw()) {
      p = &r;
      break;
    }
  if (p == nullptr || f < p->wi(3) || f > p->wi(4) || h < p->wi(5) || h > p->wi(6)) return false;
  if (p->wi(8) != s.cur_olc || s.open == nullptr || s.making.on(s.open)) return false;
  const OlcFileTables& t = olc_open_tables();
  const long long n = p->wi(7) + (static_cast<long long>(f) - p->wi(3)) * (p->wi(6) - p->wi(5) + 1) +
                      (h - p->wi(5));
  if (n < 1 || n > t.head.sections()) return false;
  number = static_cast<int>(n);
  rec = olc_section_record(t.head, number);
  columns = t.head.columns();
  return true;
}

void GET_GSEC_PFH(std::string_view part, int f, int h, int& number, std::string_view location) {
  OlcState& s = olc();
  MessBuf& mb = mess_buf();
  const Text<8> key(part.substr(0, std::min<std::size_t>(part.size(), 8)));
  const std::vector<PartRecord>& parts = PN_OLC();
  const PartRecord* p = nullptr;
  for (const PartRecord& r : parts)
    if (r.name() == key.raw()) {
      p = &r;
      break;
    }
  const std::string loc(trimmed(location));
  if (p == nullptr) {
    mb.set(2, " ***ERROR found in subr. GET_GSEC_PFH");
    mb.set(3, "    part not found       : ", key.raw());
    mb.set(4, "    section FS and HS    : ", olc_i(6, f) + olc_i(6, h));
    mb.set(5, "    called from location : ", loc);
    ERROR_STOP(5);
  }
  if (f < p->wi(3) || f > p->wi(4)) {
    mb.set(2, " ***ERROR found in subr. GET_GSEC_PFH, part = ", key.raw());
    mb.set(3, "    F-section No. out of range : ", olc_i(6, f));
    mb.set(4, "    available F-section  range : ", olc_i(6, p->wi(3)) + olc_i(6, p->wi(4)));
    mb.set(5, "    called from location       : ", loc);
    ERROR_STOP(5);
  }
  if (h < p->wi(5) || h > p->wi(6)) {
    mb.set(2, " ***ERROR found in subr. GET_GSEC_PFH, part = ", key.raw());
    mb.set(3, "    H-section No. out of range  : ", olc_i(6, h));
    mb.set(4, "    available H-section  range  : ", olc_i(6, p->wi(5)) + olc_i(6, p->wi(6)));
    mb.set(5, "    called from location        : ", loc);
    ERROR_STOP(5);
  }
  if (p->wi(8) != s.cur_olc) olc_switch_file(p->wi(8), "GET_GSEC_PFH", location);
  const OlcFileTables& t = olc_open_tables();
  const long long n = p->wi(7) + (static_cast<long long>(f) - p->wi(3)) * (p->wi(6) - p->wi(5) + 1) +
                      (h - p->wi(5));
  number = static_cast<int>(n);
  if (n < 1 || n > t.head.sections()) {
    mb.set(2, " ***ERROR found in subr. GET_GSEC_PFH ");
    mb.set(3, "    shell section index out of range         ", olc_i(6, n));
    mb.set(4, "    legal range is : 1 -", olc_i(6, t.head.sections()));
    mb.set(5, "    structural part                          ", key.raw());
    mb.set(6, "    F-section                                ", olc_i(6, f));
    mb.set(7, "    H-section                                ", olc_i(6, h));
    mb.set(8, "    called from location: ", loc);
    ERROR_STOP(8);
  }
  long long rec = 0;
  const int st = read_section(number, rec);
  if (st != 0) gsec_pfh_read_stop(part, f, h, n, rec, st, location);
  if (loc == "INDEX" && s.gsec.kind() > 0) {
    mb.set(1, "*** WARNING: PART= ", key.raw(),
           " FS= " + olc_i(4, f) + " HS= " + olc_i(4, h) + " is defined twice, ignored!");
    MESS_PRI(1);
    run_info().warnings += 1;
  }
}

namespace {

// Reads blocks of records ahead, in order, on one, two or four threads of their own into a ring of
// slots: job j goes into slot j % SLOTS and is read by thread j % threads, so that the blocks
// after the one handed over are being read meanwhile. A thread whose read did not succeed
// reads no further. The threads read through a copy of the unit's descriptor only and are
// ended by finish() or the destructor.
class BlockReader {
 public:
  struct Job {
    long long rec = 0;   // first record; count 0: nothing to read
    int count = 0;
  };
  static constexpr std::size_t SLOTS = 8;   // a multiple of every thread count
  BlockReader(const plat::RecReader& r, std::vector<Job> jobs, std::size_t words, int threads)
      : reader_(r), jobs_(std::move(jobs)), words_(words), threads_(static_cast<std::size_t>(threads)) {
    try {
      for (std::size_t t = 0; t < threads_; ++t) running_.emplace_back([this, t] { run(t); });
    } catch (...) {
      finish();
      throw;
    }
  }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;
  ~BlockReader() { finish(); }
  // Job j's words once read (jobs are taken in order), nullptr when its read did not succeed.
  const uint32_t* take(std::size_t j) {
    Slot& s = slots_[j % SLOTS];
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return s.full && s.job == j; });
    return s.status == 0 ? s.buf.data() : nullptr;
  }
  // Job j's slot may take the next job.
  void release(std::size_t j) {
    {
      std::lock_guard lock(m_);
      slots_[j % SLOTS].full = false;
    }
    cv_.notify_all();
  }
  void finish() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : running_)
      if (t.joinable()) t.join();
    running_.clear();
  }

 private:
  struct Slot {
    std::vector<uint32_t> buf;
    std::size_t job = 0;
    int status = 0;
    bool full = false;
  };
  void run(std::size_t first) {
    for (std::size_t j = first; j < jobs_.size(); j += threads_) {
      Slot& s = slots_[j % SLOTS];
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return stop_ || !s.full; });
        if (stop_) return;
      }
      // An empty slot is this thread's until it is marked full.
      int st = -1;
      if (jobs_[j].count > 0) {
        s.buf.resize(words_ * static_cast<std::size_t>(jobs_[j].count));
        st = plat::rec_reader_read(reader_, jobs_[j].rec, s.buf.data(), static_cast<std::size_t>(jobs_[j].count));
      }
      {
        std::lock_guard lock(m_);
        s.status = st;
        s.job = j;
        s.full = true;
      }
      cv_.notify_all();
      if (st != 0) return;
    }
  }

  const plat::RecReader reader_;
  const std::vector<Job> jobs_;
  const std::size_t words_, threads_;
  std::mutex m_;
  std::condition_variable cv_;
  std::array<Slot, SLOTS> slots_;
  bool stop_ = false;
  std::vector<std::thread> running_;   // last: started once the rest is in place
};

}  // namespace

int& olc_range_read_ahead() {
  static int mode = -1;
  return mode;
}

void GET_GSEC_PFH_RANGE(std::string_view part, int f1, int f2, int h1, int h2,
                        const std::function<void(int f, int h, const GsecWords& g)>& visit,
                        std::string_view location) {
  if (f1 > f2 || h1 > h2) return;
  OlcState& s = olc();
  // The first section through the single look-up: the part, its ranges, the file switch.
  int first = 0;
  GET_GSEC_PFH(part, f1, h1, first, location);
  const Text<8> key(part.substr(0, std::min<std::size_t>(part.size(), 8)));
  int width = 0;
  for (const PartRecord& r : PN_OLC())
    if (r.name() == key.raw()) {
      width = r.wi(6) - r.wi(5) + 1;
      break;
    }
  const OlcFileTables& t = olc_open_tables();
  const int k = t.head.columns();
  const std::size_t words = static_cast<std::size_t>(olc_recl(k));
  // Whole records move in one transfer only when the unit's record is the section record.
  const bool blocks = plat::unit_recl_words(OLC_UNIT) == olc_recl(k) && trimmed(location) != "INDEX";
  constexpr int BLOCK = 128;   // records per transfer (about 0.8 MB at one load column)
  struct Block {
    int f = 0, h = 0, n0 = 0, count = 0;   // from section (f, h), numbers n0.. of the open file
    bool inside = false;                   // whole records of the file, read in one transfer
  };
  // With the whole H range the sections of the range are consecutive records throughout;
  // else each F is a run of its own. H runs to h2, then on to h1 of the next F.
  std::vector<Block> list;
  const int span = h2 - h1 + 1;
  const long long runs = span == width ? 1 : f2 - f1 + 1;
  const long long run_length = span == width ? static_cast<long long>(f2 - f1 + 1) * span : span;
  for (long long r = 0; r < runs; ++r)
    for (long long i = 0; i < run_length; i += BLOCK) {
      const long long at = r * width + i;   // sections after the first
      Block& b = list.emplace_back();
      b.count = static_cast<int>(std::min<long long>(BLOCK, run_length - i));
      b.f = f1 + static_cast<int>(span == width ? i / span : r);
      b.h = h1 + static_cast<int>(i % span);
      b.n0 = static_cast<int>(first + at);
      b.inside = blocks && b.n0 >= 1 && static_cast<long long>(b.n0) + b.count - 1 <= t.head.sections();
    }
  // The records of one block, read: each visited where it lies.
  auto visit_words = [&](const Block& b, const uint32_t* w) {
    int f = b.f, h = b.h;
    for (int j = 0; j < b.count; ++j) {
      visit(f, h, GsecWords{w + words * static_cast<std::size_t>(j)});
      if (++h > h2) {
        h = h1;
        ++f;
      }
    }
    const uint32_t* last = w + words * static_cast<std::size_t>(b.count - 1);
    std::memcpy(s.gsec.w.data(), last, 4 * GSEC_WORDS);
    if (k > 0) std::memcpy(s.folc.data(), last + GSEC_WORDS, 32u * k);
  };
  std::vector<uint32_t> buf;
  std::unique_ptr<BlockReader> ahead;
  // One block read here: in one transfer, or when that fails section by section (the thread
  // ended first: no read runs beside a stop).
  auto block = [&](const Block& b) {
    if (b.inside) {
      buf.resize(words * static_cast<std::size_t>(b.count));
      if (plat::unit_read_recs(OLC_UNIT, olc_section_record(t.head, b.n0), buf.data(), static_cast<std::size_t>(b.count)) == 0) {
        visit_words(b, buf.data());
        return;
      }
    }
    ahead.reset();
    int f = b.f, h = b.h;
    for (int j = 0; j < b.count; ++j) {
      int number = 0;
      GET_GSEC_PFH(part, f, h, number, location);
      visit(f, h, GsecWords{s.gsec.w.data()});
      if (++h > h2) {
        h = h1;
        ++f;
      }
    }
  };
  // Blocks read ahead when the run may keep more than one thread busy (the design threads of
  // the thread policy) and threads are to be had: with two, on one thread every second block
  // (1, 3, ..), the others read here, as the visits cost less than the reads; from three on,
  // every block on two threads, from five on four. With one, none: the run's own thread reads.
  const int mode = olc_range_read_ahead();
  const int cores = mode == -1 ? plat::thread_policy().design_threads : 0;
  const int threads = mode == -1 ? (cores >= 5 ? 4 : cores >= 3 ? 2 : cores == 2 ? 1 : 0)
                                 : mode >= 4 ? 4 : std::clamp(mode, 0, 2);
  const bool halves = threads == 1;   // block b is job b / 2 then, else job b
  auto ahead_job = [&](std::size_t b) { return !halves || b % 2 == 1; };
  plat::RecReader reader;
  if (blocks && list.size() >= 2 && threads > 0 && plat::unit_rec_reader(OLC_UNIT, reader) == 0) {
    std::vector<BlockReader::Job> jobs;
    jobs.reserve(list.size());
    for (std::size_t b = 0; b < list.size(); ++b)
      if (ahead_job(b)) jobs.push_back({olc_section_record(t.head, list[b].n0), list[b].inside ? list[b].count : 0});
    try {
      ahead = std::make_unique<BlockReader>(reader, std::move(jobs), words, threads);
    } catch (const std::system_error&) {
      ahead.reset();
    }
  }
  for (std::size_t b = 0; b < list.size(); ++b) {
    if (ahead && ahead_job(b)) {
      const std::size_t j = halves ? b / 2 : b;
      if (const uint32_t* w = ahead->take(j)) {
        visit_words(list[b], w);
        ahead->release(j);
        continue;
      }
      // Not read there: this block and the rest go as without the threads.
      ahead.reset();
    }
    block(list[b]);
  }
}

void GET_GSEC_SEC(int global, std::string_view location) {
  OlcState& s = olc();
  int m = 0, local = global;
  if (global >= 1 && global <= s.total_sections) {
    if (s.n_olc <= 1) {
      m = 1;
    } else {
      for (int j = 1; j <= s.n_olc && m == 0; ++j) {
        const auto& r = s.sr_olc[static_cast<std::size_t>(j - 1)];
        if (global >= r[0] && global <= r[1]) {
          m = j;
          local = global - r[0] + 1;
        }
      }
    }
  }
  if (m == 0)
    section_range_stop(" ***ERROR found in subr. GET_GSEC_SEC", global, s.total_sections, location);
  if (m != s.cur_olc) olc_switch_file(m, "GET_GSEC_SEC", location);
  long long rec = 0;
  const int st = (local <= olc_open_tables().head.sections()) ? read_section(local, rec)
                                                               : plat::IOS_PAST_END;
  if (st != 0) gsec_read_stop(rec, st, "    shell section global No.       ", global, location);
}

}  // namespace ktr

namespace ktr {

void SHSEC_CHE() {
  OlcState& s = olc();
  // ELM_SEC: (superelement, element) -> number of sections through it.
  std::unordered_map<long long, int> elm_sec;
  const int total = s.total_sections;
  // One more section through element el of superelement se: true when that is a fifth.
  auto fifth = [&](int se, int el) {
    const long long key = (static_cast<long long>(se) << 32) ^ static_cast<uint32_t>(el);
    return ++elm_sec[key] > 4;
  };
  // The stop for the section in GSEC_REC, a fifth one through element el.
  auto too_many = [&](int se, int el) {
    const GsecRec& r = s.gsec;
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR: too many sections found through a element, max=4");
    mb.set(3, "           superelement: " + olc_i(4, se) + " element: " + olc_i(6, el));
    mb.set(4, "           illegal section: PART= ", r.part(),
           " FS= " + olc_i(4, r.wi(GsecRec::FSEC)) + " HS= " + olc_i(4, r.wi(GsecRec::HSEC)));
    ERROR_STOP(4);
  };
  auto check = [&](const uint32_t* w) {
    const GsecWords g{w};
    if (g.kind() != 1) return;
    const int se = g.wi(GsecRec::SUPEL);
    const int count = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
    for (int j = 0; j < count; ++j) {
      const int el = g.wi(GsecRec::ELEM_INT + j);
      if (fifth(se, el)) {
        if (w != s.gsec.w.data()) std::memcpy(s.gsec.w.data(), w, 4 * GSEC_WORDS);
        too_many(se, el);
      }
    }
  };
  // The file just made (OLCFI_CRE): the element words its making kept for each section serve,
  // no section is read back; the section at fault and the last section are read for GSEC_REC
  // and FOLC, as the reads of every section leave them.
  OlcMaking made = std::move(s.made);
  s.made = OlcMaking{};
  if (made.file != nullptr && made.file == s.open && s.n_olc == 1 &&
      static_cast<long long>(made.elems.size()) == total + 1LL) {
    for (int n = 1; n <= total; ++n) {
      const OlcSectionElems& g = made.elems[static_cast<std::size_t>(n)];
      if (g.kind != 1) continue;
      const int count = std::clamp(g.count, 0, GsecRec::MAX_ELEMS);
      for (int j = 0; j < count; ++j) {
        const int el = g.internal[static_cast<std::size_t>(j)];
        if (fifth(g.supel, el)) {
          GET_GSEC_SEC(n, "SHSEC_CHE");
          too_many(g.supel, el);
        }
      }
    }
    if (total >= 1) GET_GSEC_SEC(total, "SHSEC_CHE");
    return;
  }
  // One file open, its records the section records: the sections are read in blocks of
  // consecutive records, one transfer a block; a block whose read fails is read again section
  // by section, for the report of the record at fault. GSEC_REC and FOLC hold the last section
  // afterwards either way.
  const int k = s.open ? s.open->head.columns() : 0;
  const bool blocks = s.n_olc == 1 && s.cur_olc == 1 && s.open != nullptr && !s.making.on(s.open) &&
                      total <= s.open->head.sections() && plat::unit_recl_words(OLC_UNIT) == olc_recl(k);
  constexpr int BLOCK = 128;
  const std::size_t words = static_cast<std::size_t>(olc_recl(k));
  std::vector<uint32_t> buf;
  for (int n0 = 1; n0 <= total; n0 += BLOCK) {
    const int count = std::min(BLOCK, total - n0 + 1);
    if (blocks) {
      buf.resize(words * static_cast<std::size_t>(count));
      if (plat::unit_read_recs(OLC_UNIT, olc_section_record(s.open->head, n0), buf.data(),
                               static_cast<std::size_t>(count)) == 0) {
        for (int j = 0; j < count; ++j) check(buf.data() + words * static_cast<std::size_t>(j));
        const uint32_t* last = buf.data() + words * static_cast<std::size_t>(count - 1);
        std::memcpy(s.gsec.w.data(), last, 4 * GSEC_WORDS);
        if (k > 0) std::memcpy(s.folc.data(), last + GSEC_WORDS, 32u * k);
        continue;
      }
    }
    for (int n = n0; n < n0 + count; ++n) {
      GET_GSEC_SEC(n, "SHSEC_CHE");
      check(s.gsec.w.data());
    }
  }
}

}  // namespace ktr

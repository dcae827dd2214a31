#include "program/tables/ur_kit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/threads.h"
#include "program/checks/design_records.h"
#include "program/checks/fatigue_check.h"
#include "program/checks/section_work.h"
#include "program/common/fatigue_data.h"
#include "program/generalmethod/gm_results.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/common/walk_seal.h"
#include "program/materials/concrete_result.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"

namespace ktr::ur {

namespace {

// DEPR_ARR byte offsets.
constexpr int kId = 0, kPha = 16, kLsWord = 124, kPhase = 144;

const DeprEntry* entry(int c) {
  const std::vector<DeprEntry>& a = DEPR_ARR();
  if (c < 1 || c > static_cast<int>(a.size())) return nullptr;
  return &a[static_cast<std::size_t>(c - 1)];
}

std::string_view field_or_blank(int c, int off, int n) {
  static const std::string blanks(16, ' ');
  const DeprEntry* e = entry(c);
  return e ? e->field(off, n) : std::string_view(blanks).substr(0, static_cast<std::size_t>(n));
}

}  // namespace

// The kit's one maker of a Current.
struct CurrentAccess {
  static Current at(int idx) { return Current(idx); }
};

namespace {

// A read of the current section's records (`what`) in a walk-order step stops the program in the
// test build (walk_seal_check, which every accessor of those records asks as well): named here
// where the kit's own entries are the road, before the accessor names the record.
void refuse_in_walk_order(const char* what) { walk_seal_check(what); }

}  // namespace

walk_detail::WalkOrderStep::WalkOrderStep() : was_(walk_seal_set(true)) {}

walk_detail::WalkOrderStep::~WalkOrderStep() { walk_seal_set(was_); }

bool walk_detail::walk_order_checked() {
#if KESTRUN_WALK_CHECKS
  return true;
#else
  return false;
#endif
}

// The views reach the records through their accessors, which refuse a read in a walk-order
// step themselves (the test build).
const SectionCurRecord* walk_detail::bound_section() { return &SECTION_CUR(); }
const RlaySec* walk_detail::bound_rebar() { return &RLAY_SEC(); }
const TlaySec* walk_detail::bound_tendons() { return &TLAY_SEC(); }
const DecTables* walk_detail::bound_tables() { return &dec_tables(); }
const LayerVector* walk_detail::bound_layer_results() { return &LAYER_RESULTS(); }
void Current::take_case(int c) const { design_case_current(c); }
std::array<double, 8> Current::forces(int c, int block) const { return case_forces(c, block); }

bool case_failed(const Current& cur, int c) {
  const auto& t = cur.tables();
  return c >= 1 && c <= static_cast<int>(t->dres.size()) &&
         dres::i(t->dres[static_cast<std::size_t>(c - 1)], dres::kFail) > 0;
}

Current read_section(int idx, std::string_view label) {
  refuse_in_walk_order("a section read again (read_section)");
  GET_DSEC(idx, label);
  return CurrentAccess::at(idx);
}

float fatigue_ul() { return run_fatigue_kernel().limit(); }

int fatigue_cases() { return design_counts().nfat; }

int fatigue_entries() { return dec_nfc(); }

std::string_view fatigue_id(int i) { return field_or_blank(design_counts().ndc + i, kId, 16); }

float fatigue_yield_ur() { return DEPAR_BLOCK().real(DeparBlock::kUFat); }

bool has_strength_cases() {
  const std::array<int32_t, 6>& n = LS_COUNTS();
  return std::max({n[1], n[2], n[3]}) >= 1;
}

int design_case_count() {
  return std::min(design_counts().ndc, static_cast<int>(DEPR_ARR().size()));
}

bool has_ultimate_cases() {
  const std::array<int32_t, 6>& n = LS_COUNTS();
  return std::max(n[1], n[2]) >= 1;
}

CaseFilter::CaseFilter(const TableRequest& r, int ls_max) {
  const int nd = design_case_count();
  sel_.assign(static_cast<std::size_t>(nd) + 1, 0);
  for (int c = 1; c <= nd; ++c) {
    const DeprEntry& e = *entry(c);
    const int ls = design_case_ls(c);
    if (ls < 1 || ls > ls_max) continue;
    if (!TABLE_LS_SEL(r, e.field(kLsWord, 4))) continue;
    if (!TABLE_LC_SEL(r, lc_key_parse(e.field(kId, 9)))) continue;
    if (!TABLE_PHA_SEL(r, e.int_at(kPhase))) continue;
    sel_[static_cast<std::size_t>(c)] = 1;
  }
}

bool GmGaps::skip(int c) {
  if (gm_result_written(c)) return false;
  const int ls = std::clamp(design_case_ls(c), 0, 7);
  seen_ |= (ls == LS_ULS || ls == LS_ALS) ? 1u << (8 + ls) : 1u << ls;
  return true;
}

void GmGaps::drop(CaseFilter& cases) {
  for (int c = 1; c <= cases.count(); ++c)
    if (cases(c) && skip(c)) cases.drop(c);
}

void GmGaps::print() const {
  static constexpr std::string_view kLs[8] = {"", "ULS", "ALS", "SLS", "CRW", "FLS", "", ""};
  auto warn = [](const std::string& text) {
    table_print(text);
    ++run_info().warnings;
  };
  for (int ls = 0; ls < 8; ++ls) {
    if (seen_ & (1u << ls)) {
      std::string what = kLs[ls].empty() ? std::string("Design cases without a limit state")
                                          : std::string(kLs[ls]) + " design cases";
      warn(" ***WARNING : " + what + " are not designed by the General Method; no results printed");
    }
    if (seen_ & (1u << (8 + ls)))
      warn(" ***WARNING : " + std::string(kLs[ls]) +
           " membrane design cases (DTY=MB) have no General Method result record; no results printed");
  }
}

std::string_view case_id(int c) { return field_or_blank(c, kId, 9); }
std::string_view case_pha(int c) { return field_or_blank(c, kPha, 4); }
std::string_view case_ls_word(int c) { return field_or_blank(c, kLsWord, 4); }

std::string location(std::string_view name, int n, std::string_view sep) {
  std::string s(name);
  if (n > 0) s.append(sep).append(std::to_string(n));
  return s;
}

int designed_at(int idx, std::string_view label) {
  refuse_in_walk_order("a section read (designed_at)");
  if (idx <= 0) return 0;
  GET_DSEC(idx, label);
  const SectionCurRecord& s = SECTION_CUR();
  if (s.kind() <= 0 || !s.design_flag()) return 0;
  return idx;
}

std::array<double, 8> case_forces(int c, int block) {
  refuse_in_walk_order("the design-case forces");
  std::array<double, 8> out{};
  const DecTables& t = dec_tables();
  if (c < 1 || c > static_cast<int>(t.dres.size())) return out;
  const DresRec& d = t.dres[static_cast<std::size_t>(c - 1)];
  const bool second = dres::has_effects(d) && c <= static_cast<int>(t.tres.size());
  for (int k = 0; k < 8; ++k) {
    const double base = dres::f(d, dres::kForces + k);
    if (second) {
      const TresRec& tr = t.tres[static_cast<std::size_t>(c - 1)];
      out[static_cast<std::size_t>(k)] =
          base + tres::f(tr, tres::effects(block) + k) + tres::f(tr, tres::values(block) + k);
    } else {
      out[static_cast<std::size_t>(k)] = base + dres::f(d, dres::kValues + k);
    }
  }
  return out;
}

void put_rjust(plat::Line& l, int w, std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  put_right(l, w, text.substr(0, n));
}

void put_case(plat::Line& l, int c, int id_w) {
  put_rjust(l, id_w, case_id(c));
  l << plat::A(case_pha(c), 4);
  put_rjust(l, 4, case_ls_word(c));
}

void put_empty_case(plat::Line& l, int id_w) {
  put_right(l, id_w, "       * ");
  l << "  * " << "  * ";
}

void pad_to(plat::Line& l, int col) {
  const std::size_t want = static_cast<std::size_t>(col - 1);
  if (l.size() < want) l.text().append(want - l.size(), ' ');
}

void put_mark(plat::Line& l, double ur, int col) {
  pad_to(l, col);
  if (ur > UR_MARK) l << "**";
}

void put_round(plat::Line& l, int w, double v) { put_force(l, w, v, 0); }

void put_forces(plat::Line& l, int col, int w, const std::array<double, 8>& f) {
  pad_to(l, col);
  for (double v : f) put_round(l, w, v);
}

void print_heading(std::string_view title, std::string_view columns, int names_col, std::string_view names) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, title);
  if (names_col > 0) {
    plat::Line l;
    l << columns;
    pad_to(l, names_col);
    l << names;
    mb.set(4, l);
  } else {
    mb.set(4, columns);
  }
  MESS_PRI(4);
}

void print_title(std::string_view title) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, title);
  MESS_PRI(3);
}

long long mm2(double area) {
  const double v = area * 1.0e6;
  return std::isfinite(v) && std::fabs(v) < 1.0e15 ? std::llround(v) : 0;
}

Range2 part_range() {
  const TablePartCur& p = TABLE_PART_CUR();
  Range2 r;
  r.part = p.name.view();
  r.f1 = p.f_first;
  r.f2 = p.f_last;
  r.h1 = p.h_first;
  r.h2 = p.h_last;
  return r;
}

std::vector<Indexed> indexed_sections(const Range2& r, bool h_outer) {
  std::vector<Indexed> out;
  if (r.empty()) return out;
  // The first part row of the name, as GET_DSEC_IND takes it.
  const std::vector<PartRecord>& parts = DEC_PART();
  const int np = std::min<int>(dec_counters().nparts, static_cast<int>(parts.size()));
  const std::string_view want = trim_right(r.part.substr(0, std::min<std::size_t>(8, r.part.size())));
  int p = 0;
  for (int k = 1; k <= np && p == 0; ++k)
    if (trim_right(parts[static_cast<std::size_t>(k - 1)].text(PartRecord::kName, 8)) == want) p = k;
  if (p == 0) return out;
  const PartRecord& pr = parts[static_cast<std::size_t>(p - 1)];
  const long long f0 = pr.word_i(PartRecord::kFFrom), h0 = pr.word_i(PartRecord::kHFrom);
  // Index positions of the range (cut to the index by the walk), H outer and F inner.
  std::vector<DecIndex::Entry> found;
  DEC_INDX().entries(p, r.f1 - f0 + 1, r.f2 - f0 + 1, r.h1 - h0 + 1, r.h2 - h0 + 1, found);
  out.reserve(found.size());
  for (const DecIndex::Entry& e : found)
    out.push_back(Indexed{static_cast<int>(e.f + f0 - 1), static_cast<int>(e.h + h0 - 1), e.n});
  if (!h_outer)
    std::stable_sort(out.begin(), out.end(), [](const Indexed& a, const Indexed& b) { return a.f < b.f; });
  return out;
}

std::size_t PeakStore::add(int f, int h, int idx, float thick) {
  secs_.push_back(Sec{f, h, idx, thick});
  val_.resize(val_.size() + static_cast<std::size_t>(npos_) * nv_, 0.0f);
  cas_.resize(cas_.size() + static_cast<std::size_t>(npos_), 0);
  if (forces_on_) frc_.resize(cas_.size());
  return secs_.size() - 1;
}

void PeakStore::keep_only(std::size_t from, const std::vector<char>& keep) {
  const std::size_t np = static_cast<std::size_t>(npos_), nv = static_cast<std::size_t>(nv_);
  std::size_t to = from;
  for (std::size_t s = from; s < secs_.size(); ++s) {
    if (!keep[s - from]) continue;
    if (to != s) {
      secs_[to] = secs_[s];
      std::copy_n(&val_[s * np * nv], np * nv, &val_[to * np * nv]);
      std::copy_n(&cas_[s * np], np, &cas_[to * np]);
      if (forces_on_) std::copy_n(&frc_[s * np], np, &frc_[to * np]);
    }
    ++to;
  }
  secs_.resize(to);
  val_.resize(to * np * nv);
  cas_.resize(to * np);
  if (forces_on_) frc_.resize(to * np);
}

namespace {

// The walk over `list` whose records the design threads read themselves: the run's thread
// only hands out blocks of consecutive entries and, in list order, prints what each entry's
// work printed and runs write(k, designed). A block's entries are read (a positioned read of
// the DEC-file apiece), made current and, when designed, passed to solve(k, idx) on the
// thread that took the block; the lines each entry's work prints are kept
// apart, so that they come out just before its write, as in the serial walk. An entry the
// thread cannot read (a record past the file's end, a failed read) and every later one of the
// block are read and solved on the run's thread in its write, so that GET_DSEC reports the
// record as the serial walk does; a stop in an entry's work is the stop of the run after the
// writes of the entries before it.
struct ReadBlock {
  std::size_t from = 0, to = 0;   // the block's entries
  std::size_t done = 0;           // entries from .. done - 1 went through on the thread
  long long reads = 0;            // records read on the thread
  std::vector<std::uint32_t> buf; // a record as read
  std::vector<char> designed;     // of entries from .. done - 1
  std::vector<std::string> lines; // their printed lines, entry after entry
  std::vector<std::size_t> ends;  // where each entry's lines end
  std::vector<int> warnings;      // the warnings each entry's lines carry
  bool stopped = false;           // entry `done` stopped (stop) or failed (error)
  SectionStop stop;
  std::exception_ptr error;
};

// Entries a block takes: enough blocks that every thread has several, at most 256 KB of
// records (a record holds every design case of its section) and 32 entries.
std::size_t block_entries(std::size_t n, int threads) {
  const std::size_t record = static_cast<std::size_t>(std::max<long long>(dec_section_words(), 1)) * 4;
  const std::size_t by_size = std::max<std::size_t>(1, (256u << 10) / record);
  const std::size_t by_threads = std::max<std::size_t>(1, n / (static_cast<std::size_t>(threads) * kAheadPerThread));
  return std::min<std::size_t>({32, by_size, by_threads});
}

// Moves the lines and warnings the capture of the calling thread holds into the block, as
// those of the entry just done.
void keep_entry_lines(ReadBlock& b) {
  MessCapture* c = mess_capture();
  int w = 0;
  if (c) {
    for (std::string& l : c->lines) b.lines.push_back(std::move(l));
    c->lines.clear();
    w = c->warnings;
    c->warnings = 0;
  }
  b.ends.push_back(b.lines.size());
  b.warnings.push_back(w);
}

// The kept lines of entry j of the block (j from 0), into the listing through the capture of
// the run's thread (in order with the lines the write then prints).
void put_entry_lines(ReadBlock& b, std::size_t j) {
  const std::size_t from = j == 0 ? 0 : b.ends[j - 1];
  MessCapture* c = mess_capture();
  for (std::size_t q = from; q < b.ends[j]; ++q) {
    if (c) {
      c->lines.push_back(std::move(b.lines[q]));
    } else {
      mess_write_line(b.lines[q]);
    }
  }
  if (c) {
    c->warnings += b.warnings[j];
  } else {
    run_info().warnings += b.warnings[j];
  }
}

// False (nothing done) when the DEC-file cannot be read on the threads or the list makes
// fewer than two blocks: the caller walks with the reads on the run's thread.
bool walk_reading_on_threads(const std::vector<Indexed>& list, std::string_view label, int threads,
                             const std::function<void(std::size_t, int)>& solve,
                             const std::function<void(std::size_t, bool)>& write) {
  if (threads <= 1 || list.size() < 2) return false;
  const std::size_t per = block_entries(list.size(), threads);
  const std::size_t nb = (list.size() + per - 1) / per;
  if (nb < 2) return false;
  DecSectionReader reader;
  if (reader.open() != 0) return false;
  std::vector<ReadBlock> blocks(nb);
  for (std::size_t b = 0; b < nb; ++b) {
    blocks[b].from = b * per;
    blocks[b].to = std::min(list.size(), blocks[b].from + per);
  }
  auto through = [&](std::size_t k, int idx) {
    if (idx <= 0) return false;
    const SectionCurRecord& s = SECTION_CUR();
    if (s.kind() <= 0 || !s.design_flag()) return false;
    solve(k, idx);
    return true;
  };
  // A block's storage is made on the run's thread: a design thread that allocates nothing
  // needs no heap of its own, so a run near its memory limit runs out where it would on one
  // thread.
  const std::size_t words = static_cast<std::size_t>(dec_section_words());
  design_sections(
      static_cast<int>(nb), threads,
      [&](int i) {
        ReadBlock& b = blocks[static_cast<std::size_t>(i - 1)];
        b.buf.resize(words);
        b.designed.reserve(b.to - b.from);
        b.ends.reserve(b.to - b.from);
        b.warnings.reserve(b.to - b.from);
      },
      [&](int i) {
        ReadBlock& b = blocks[static_cast<std::size_t>(i - 1)];
        for (b.done = b.from; b.done < b.to; ++b.done) {
          const int idx = list[b.done].idx;
          if (idx > 0) {
            if (reader.read(idx, 1, b.buf) != 0) break;
            ++b.reads;
          }
          bool is = false;
          try {
            if (idx > 0) dec_section_from_words(b.buf.data());
            is = through(b.done, idx);
          } catch (SectionStop& stop) {
            b.stop = std::move(stop);
            b.stopped = true;
          } catch (...) {
            b.error = std::current_exception();
            b.stopped = true;
          }
          keep_entry_lines(b);
          if (b.stopped) return;
          b.designed.push_back(is ? 1 : 0);
        }
      },
      [&](int i) {
        ReadBlock& b = blocks[static_cast<std::size_t>(i - 1)];
        dec_section_reads() += b.reads;
        for (std::size_t k = b.from; k < b.to; ++k) {
          const std::size_t j = k - b.from;
          if (k < b.done) {
            put_entry_lines(b, j);
            write(k, b.designed[j] != 0);
            continue;
          }
          if (b.stopped) {
            put_entry_lines(b, j);
            if (b.error) std::rethrow_exception(b.error);
            throw std::move(b.stop);
          }
          // Not read on the thread: read here, where a fault of the record is reported.
          const int idx = designed_at(list[k].idx, label);
          if (idx > 0) solve(k, idx);
          write(k, idx > 0);
        }
        const std::size_t from = b.from, to = b.to;
        b = ReadBlock{};
        b.from = from;
        b.to = to;
      });
  return true;
}

// Every entry of the list: designed ones through solve(k, idx) on the design threads (the
// records read as the threads take them, or on the run's thread), write(k, designed) on the
// run's thread in list order.
void designed_walk(const std::vector<Indexed>& list, std::string_view label, bool on_threads,
                   const std::function<void(std::size_t, int)>& solve,
                   const std::function<void(std::size_t, bool)>& write) {
  const int threads = on_threads ? plat::thread_policy().design_threads : 1;
  if (walk_reading_on_threads(list, label, threads, solve, write)) return;
  std::vector<int> at(list.size(), 0);  // the design-section index, 0 when not designed
  design_sections(
      static_cast<int>(list.size()), threads,
      [&](int i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        at[k] = designed_at(list[k].idx, label);
      },
      [&](int i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        if (at[k] > 0) solve(k, at[k]);
      },
      [&](int i) { write(static_cast<std::size_t>(i - 1), at[static_cast<std::size_t>(i - 1)] > 0); });
}

}  // namespace

void for_designed(const std::vector<Indexed>& list, std::string_view label,
                  const std::function<void(const Current&)>& fn) {
  for (const Indexed& at : list)
    if (const int idx = designed_at(at.idx, label); idx > 0) fn(CurrentAccess::at(idx));
}

void walk_detail::each_designed(const std::vector<Indexed>& list, std::string_view label, bool on_threads,
                                const std::function<void(std::size_t, const Current&)>& solve,
                                const std::function<void(std::size_t)>& write) {
  designed_walk(
      list, label, on_threads, [&](std::size_t k, int idx) { solve(k, CurrentAccess::at(idx)); },
      [&](std::size_t k, bool is) {
        const WalkOrderStep step;
        if (is) write(k);
      });
}

bool PeakStore::offer(std::size_t s, int p, const float* g, int c) {
  float* v = &val_[(s * npos_ + static_cast<std::size_t>(p)) * nv_];
  if (!(g[nv_ - 1] > v[nv_ - 1])) return false;
  std::copy(g, g + nv_, v);
  cas_[s * npos_ + static_cast<std::size_t>(p)] = c;
  return true;
}

namespace {

// Every designed section of the range (GET_DSEC with label) joins the store, F outer and H
// inner; per_section(s) runs for it while it is the current section.
void store_sections(PeakStore& st, const Range2& r, std::string_view label,
                    const std::function<void(std::size_t)>& per_section) {
  for (const Indexed& at : indexed_sections(r)) {
    const int idx = designed_at(at.idx, label);
    if (idx <= 0) continue;
    const SectionCurRecord& sc = SECTION_CUR();
    per_section(st.add(sc.f_section(), sc.h_section(), idx, sc.thickness()));
  }
}

// The same on the design threads: every section of the range has its entry in the store
// while they are solved (the entries of sections not designed are dropped after the walk);
// seen(s) and then per_section(s) run on the design thread that read section s.
void store_sections_side_by_side(PeakStore& st, const Range2& r, std::string_view label,
                                 const std::function<void(std::size_t)>& seen,
                                 const std::function<void(std::size_t)>& per_section) {
  const std::vector<Indexed> list = indexed_sections(r);
  const std::size_t from = st.size();
  for (std::size_t k = 0; k < list.size(); ++k) st.add(0, 0, 0, 0.0f);
  std::vector<char> keep(list.size(), 0);
  designed_walk(
      list, label, true,
      [&](std::size_t k, int idx) {
        const SectionCurRecord& sc = SECTION_CUR();
        st.set_sec(from + k, sc.f_section(), sc.h_section(), idx, sc.thickness());
        keep[k] = 1;
        seen(from + k);
        per_section(from + k);
      },
      [](std::size_t, bool) {});
  st.keep_only(from, keep);
}

}  // namespace

bool collect(PeakStore& st, const Range2& r, std::string_view label, const CaseFilter& cases,
             const CaseEval& eval, bool side_by_side) {
  // Set by whichever design thread first meets a case to evaluate.
  std::atomic<bool> any{false};
  const int nd = cases.count();
  auto per_section = [&](std::size_t s) {
    const Current cur = CurrentAccess::at(st.sec(s).idx);
    for (int c = 1; c <= nd; ++c) {
      if (!cases(c)) continue;
      design_case_current(c);
      eval(cur, c, s);
    }
  };
  auto seen = [&](std::size_t) {
    if (any.load(std::memory_order_relaxed)) return;
    for (int c = 1; c <= nd; ++c) {
      if (!cases(c)) continue;
      any.store(true, std::memory_order_relaxed);
      return;
    }
  };
  if (!side_by_side) {
    store_sections(st, r, label, [&](std::size_t s) {
      seen(s);
      per_section(s);
    });
  } else {
    store_sections_side_by_side(st, r, label, seen, per_section);
  }
  return any.load();
}

namespace {

// The positions a pass runs over: FA=1/2 the position labelled so, FA=ALL all, in order.
std::vector<int> pass_positions(int fa, const std::vector<int>& labels) {
  std::vector<int> out;
  for (int p = 0; p < static_cast<int>(labels.size()); ++p)
    if (fa == 0 || labels[static_cast<std::size_t>(p)] == fa) out.push_back(p);
  return out;
}

// The governing position of a section (without FA=): the first with a UR above 0, then each
// later one with a strictly greater UR; -1 when none is above 0.
int governing(const PeakStore& st, std::size_t s) {
  int best = -1;
  float u = 0.0f;
  for (int p = 0; p < st.npos(); ++p) {
    if (st.ur(s, p) > u) {
      u = st.ur(s, p);
      best = p;
    }
  }
  return best;
}

// Peak of a group: the sections given, each offering `positions` in order (strict, from 0).
struct GroupPeak {
  long long sec = -1;
  int pos = -1;
  float u = 0.0f;
  void offer(const PeakStore& st, std::size_t s, int p) {
    if (st.peak_case(s, p) > 0 && st.ur(s, p) > u) {
      u = st.ur(s, p);
      sec = static_cast<long long>(s);
      pos = p;
    }
  }
};

}  // namespace

void plan_rows(const PeakStore& st, const Range2& r, int sk, int fa, const std::vector<int>& labels,
               const std::function<void(const RowRef&)>& row) {
  const bool given = fa >= 0;
  const std::vector<int> passes = given ? pass_positions(fa, labels) : std::vector<int>{-1};
  const std::size_t n = st.size();
  auto label_of = [&](int p) { return p >= 0 ? labels[static_cast<std::size_t>(p)] : 0; };
  auto group_row = [&](const GroupPeak& g, int pass, int f, int h, int site) {
    RowRef rr;
    rr.site = site;
    if (g.sec >= 0) {
      rr.sec = g.sec;
      rr.pos = g.pos;
      rr.label = label_of(g.pos);
      rr.f = st.sec(static_cast<std::size_t>(g.sec)).f;
      rr.h = st.sec(static_cast<std::size_t>(g.sec)).h;
    } else {
      rr.label = label_of(pass);
      rr.f = f;
      rr.h = h;
    }
    row(rr);
  };
  auto offer_all = [&](GroupPeak& g, std::size_t s, int pass) {
    if (pass >= 0) {
      g.offer(st, s, pass);
    } else {
      for (int p = 0; p < st.npos(); ++p) g.offer(st, s, p);
    }
  };

  if (sk == 1) {  // per F-section; the store is in F order
    const int site = given ? 4 : 6;
    for (int pass : passes) {
      std::size_t s = 0;
      for (int f = r.f1; f <= r.f2; ++f) {
        GroupPeak g;
        while (s < n && st.sec(s).f < f) ++s;
        for (; s < n && st.sec(s).f == f; ++s) offer_all(g, s, pass);
        group_row(g, pass, f, 0, site);
      }
    }
  } else if (sk == 2) {  // per H-section: the store's sections ordered by H, F order kept
    const int site = given ? 8 : 10;
    std::vector<std::size_t> order(n);
    for (std::size_t s = 0; s < n; ++s) order[s] = s;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return st.sec(a).h < st.sec(b).h; });
    for (int pass : passes) {
      std::size_t k = 0;
      for (int h = r.h1; h <= r.h2; ++h) {
        GroupPeak g;
        while (k < n && st.sec(order[k]).h < h) ++k;
        for (; k < n && st.sec(order[k]).h == h; ++k) offer_all(g, order[k], pass);
        group_row(g, pass, 0, h, site);
      }
    }
  } else if (sk == 3) {  // the whole part
    const int site = given ? 12 : 14;
    for (int pass : passes) {
      GroupPeak g;
      for (std::size_t s = 0; s < n; ++s) offer_all(g, s, pass);
      group_row(g, pass, 0, 0, site);
    }
  } else {  // a row per section
    const int site = given ? 1 : 2;
    for (int pass : passes) {
      for (std::size_t s = 0; s < n; ++s) {
        RowRef rr;
        rr.site = site;
        rr.sec = static_cast<long long>(s);
        rr.f = st.sec(s).f;
        rr.h = st.sec(s).h;
        const int p = pass >= 0 ? pass : governing(st, s);
        rr.label = label_of(pass >= 0 ? pass : p);
        rr.pos = (p >= 0 && st.peak_case(s, p) > 0) ? p : -1;
        row(rr);
      }
    }
  }
}

void walk_groups(const Range2& r, int sk, std::string_view label, const std::function<void()>& begin,
                 const std::function<void(const Current&)>& section_at, const std::function<void(int, int)>& end) {
  auto section = [&](int idx) { section_at(CurrentAccess::at(idx)); };
  if (sk == 0) {
    for (const Indexed& at : indexed_sections(r)) {
      const int idx = designed_at(at.idx, label);
      if (idx <= 0) continue;
      begin();
      section(idx);
      end(at.f, at.h);
    }
    return;
  }
  if (sk == 3) {
    begin();
    for (const Indexed& at : indexed_sections(r))
      if (const int idx = designed_at(at.idx, label); idx > 0) section(idx);
    end(0, 0);
    return;
  }
  // Every F (or H) number of the range is a group, with or without sections.
  const bool per_f = sk == 1;
  const std::vector<Indexed> list = indexed_sections(r, !per_f);
  const int o1 = per_f ? r.f1 : r.h1, o2 = per_f ? r.f2 : r.h2;
  std::size_t k = 0;
  for (int o = o1; o <= o2; ++o) {
    begin();
    for (; k < list.size() && (per_f ? list[k].f : list[k].h) == o; ++k)
      if (const int idx = designed_at(list[k].idx, label); idx > 0) section(idx);
    end(per_f ? o : 0, per_f ? 0 : o);
  }
}

void walk_detail::walk_groups(const Range2& r, int sk, std::string_view label, bool on_threads,
                              const std::function<void(std::size_t)>& size,
                              const std::function<void(std::size_t, const Current&)>& solve,
                              const std::function<void()>& begin, const std::function<void(std::size_t)>& section,
                              const std::function<void(int, int)>& end) {
  const bool per_f = sk == 1;
  const std::vector<Indexed> list = indexed_sections(r, sk == 2);
  const std::size_t n = list.size();
  size(n);
  auto key = [&](std::size_t k) { return per_f ? list[k].f : list[k].h; };
  // SK=F and SK=H: groups before number o are closed; o is open (begin() called) while `open`.
  // A group is closed as soon as the walk has passed it, so that its row comes before any
  // line of a later section, as in the plain walk.
  int o = per_f ? r.f1 : r.h1;
  bool open = false;
  auto close_to = [&](int last) {
    for (; o < last; ++o) {
      if (!open) begin();
      open = false;
      end(per_f ? o : 0, per_f ? 0 : o);
    }
  };
  const bool grouped = sk == 1 || sk == 2;
  {
    const WalkOrderStep step;
    if (sk == 3) begin();
    if (grouped && n > 0) close_to(key(0));
  }
  designed_walk(
      list, label, on_threads, [&](std::size_t k, int idx) { solve(k, CurrentAccess::at(idx)); },
      [&](std::size_t k, bool is) {
        const WalkOrderStep step;
        if (is) {
          if (sk == 0) begin();
          if (grouped && !open) {
            begin();
            open = true;
          }
          section(k);
          if (sk == 0) end(list[k].f, list[k].h);
        }
        if (grouped && k + 1 < n) close_to(key(k + 1));
      });
  const WalkOrderStep step;
  if (sk == 3) end(0, 0);
  if (grouped) close_to((per_f ? r.f2 : r.h2) + 1);
}

std::vector<int> crw_cases(const TableRequest& r) {
  std::vector<int> out;
  const int nd = design_case_count();
  for (int c = 1; c <= nd; ++c) {
    std::string_view w = case_ls_word(c);
    while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
    while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
    if (w != "CRW") continue;
    if (!TABLE_LC_SEL(r, case_id(c))) continue;
    out.push_back(c);
  }
  return out;
}

void collect_cases(PeakStore& st, const Range2& r, std::string_view label, const std::vector<int>& cases,
                   const CaseEval& eval, bool current, bool side_by_side) {
  auto per_section = [&](std::size_t s) {
    const Current cur = CurrentAccess::at(st.sec(s).idx);
    for (int c : cases) {
      if (current) design_case_current(c);
      eval(cur, c, s);
    }
  };
  if (side_by_side)
    store_sections_side_by_side(st, r, label, [](std::size_t) {}, per_section);
  else
    store_sections(st, r, label, per_section);
}

void for_groups(int sk, const Range2& r, std::size_t n, const std::function<int(std::size_t)>& f_of,
                const std::function<int(std::size_t)>& h_of, const GroupFn& fn) {
  std::vector<std::size_t> order(n);
  for (std::size_t s = 0; s < n; ++s) order[s] = s;
  if (sk == 3) {
    fn(order, 0, n, 0, 0);
    return;
  }
  const bool per_f = sk == 1;
  if (!per_f)
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return h_of(a) < h_of(b); });
  auto key = [&](std::size_t q) { return per_f ? f_of(order[q]) : h_of(order[q]); };
  std::size_t q = 0;
  const int o1 = per_f ? r.f1 : r.h1, o2 = per_f ? r.f2 : r.h2;
  for (int o = o1; o <= o2; ++o) {
    while (q < n && key(q) < o) ++q;
    const std::size_t from = q;
    while (q < n && key(q) == o) ++q;
    fn(order, from, q, per_f ? o : 0, per_f ? 0 : o);
  }
}

double sw_limit(double m, double b, double sig_uk, double sig_u0) {
  const double t = UR_MARK;
  const bool pure = (m > t && std::fabs(b) < t) || (std::fabs(m) < t && std::fabs(b) > t);
  return pure ? sig_u0 : sig_uk;
}

}  // namespace ktr::ur

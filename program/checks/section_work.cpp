#include "program/checks/section_work.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/blas.h"
#include "platform/edit.h"
#include "platform/threads.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace section_work_detail {
thread_local constinit SectionWork* bound = nullptr;
}  // namespace section_work_detail

void bind_section_work(SectionWork* w) {
  section_work_detail::bound = w;
  bind_olc_section(w ? &w->fatigue.olc : nullptr);
  bind_section_cur(w ? &w->sc : nullptr);
  bind_rlay_sec(w ? &w->rlay : nullptr);
  bind_tlay_sec(w ? &w->tlay : nullptr);
  bind_dec_tables(w ? &w->tables : nullptr);
  bind_layer_results(w ? &w->layers : nullptr);
  bind_respo_work(w ? &w->respo : nullptr);
  bind_decas_cur(w ? &w->decas : nullptr);
  bind_case_cursor(w ? &w->cursor : nullptr);
  bind_section_tolerance(w ? &w->tolerance : nullptr);
  bind_olc_section_ahead(w ? &w->olc_section : nullptr);
}

namespace {

// One section in flight: its work, its kept listing lines and how its solution ended.
struct Slot {
  SectionWork work;
  MessCapture capture;
  int section = 0;
  bool done = false;
  bool stopped = false;
  SectionStop stop;
  std::exception_ptr error;
};

// The records a section's read and write touch (the record, its layers, its tables and its
// OLC record).
void bind_records(SectionWork* w) {
  section_work_detail::bound = w;
  bind_olc_section(w ? &w->fatigue.olc : nullptr);
  bind_section_cur(w ? &w->sc : nullptr);
  bind_rlay_sec(w ? &w->rlay : nullptr);
  bind_tlay_sec(w ? &w->tlay : nullptr);
  bind_dec_tables(w ? &w->tables : nullptr);
}

}  // namespace

void take_run_records(SectionWork& w) {
  w.sc = SECTION_CUR();
  w.rlay = RLAY_SEC();
  w.tlay = TLAY_SEC();
  w.tables = dec_tables();
  w.layers = LAYER_RESULTS();
  w.respo = respo_work();
  w.decas = DECAS_CUR();
  w.cursor = CaseCursor{};
  w.cursor.current = design_case_cur();
  w.tolerance = SectionTolerance{};
  w.olc_section = OlcSectionAhead{};
}

namespace {

// The records take_run_records fills, as another work holds them.
void copy_records(SectionWork& to, const SectionWork& from) {
  static_cast<SectionRunRecords&>(to) = static_cast<const SectionRunRecords&>(from);
}

// DEPAR's T_TOL as a section leaves it. The design threads read DEPAR all the while: a word
// that already holds the value is not written again, so that the block's cache line stays
// theirs (the sections of a run mostly leave the same tolerance).
void leave_tolerance(const SectionTolerance& t) {
  if (!t.set) return;
  DeparBlock& d = DEPAR_BLOCK();
  const int32_t bits = std::bit_cast<int32_t>(t.value);
  if (d.word(DeparBlock::kTTol) != bits) d.word(DeparBlock::kTTol) = bits;
}

// The run's own records take what a section left, as the serial loop leaves them.
void leave_run_records(SectionWork& w, const MessCapture& c) {
  bind_section_work(nullptr);
  bind_mess_capture(nullptr);
  SECTION_CUR() = w.sc;
  RLAY_SEC() = w.rlay;
  TLAY_SEC() = w.tlay;
  DecTables& t = dec_tables();
  t.rlay = w.tables.rlay;
  t.tlay = w.tables.tlay;
  t.dres = w.tables.dres;
  t.tres = w.tables.tres;
  t.fati = w.tables.fati;
  LAYER_RESULTS() = w.layers;
  respo_work() = w.respo;
  DECAS_CUR() = w.decas;
  if (w.cursor.current != 0) {
    design_case_current(w.cursor.current);
    DECAS_CUR() = w.decas;
  }
  leave_tolerance(w.tolerance);
  mess_buf().lines = c.buf.lines;
  if (w.part) w.part->leave_run_records();
}

// The design threads and the sections waiting for one.
class Pool {
 public:
  // A thread the system cannot start (no memory for its stack, a limit of processes) is no
  // stop: the pool works with those it has, none at all meaning the run's thread solves each
  // section as it is pushed. The sections come out the same whichever thread solves them.
  Pool(int threads, const std::function<void(int)>& solve) : solve_(solve) {
    try {
      for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { run(); });
    } catch (const std::system_error& e) {
      refusal_ = e.code().message();
    }
  }
  int started() const { return static_cast<int>(threads_.size()); }
  const std::string& refusal() const { return refusal_; }
  ~Pool() { finish(); }

  void push(Slot* s) {
    if (threads_.empty()) {
      solve_slot(s);
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(m_);
      queue_.push_back(s);
    }
    work_cv_.notify_one();
  }

  void mark_done(Slot* s) {
    {
      const std::lock_guard<std::mutex> lock(m_);
      s->done = true;
    }
  }

  // The run's thread is the one waiter: a section's end wakes it only when it is the one
  // waited for, not at every section a thread solves.
  void wait(Slot* s) {
    std::unique_lock<std::mutex> lock(m_);
    waited_ = s;
    done_cv_.wait(lock, [s] { return s->done; });
    waited_ = nullptr;
  }

  // The sections not yet started are dropped; the threads end after the ones they solve.
  void finish() {
    {
      const std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
      queue_.clear();
    }
    work_cv_.notify_all();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

 private:
  void run() {
    plat::apply_thread_policy();
    for (;;) {
      Slot* s = nullptr;
      {
        std::unique_lock<std::mutex> lock(m_);
        work_cv_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        s = queue_.front();
        queue_.pop_front();
      }
      solve_slot(s);
    }
  }

  void solve_slot(Slot* s) {
    {
      bind_section_work(&s->work);
      bind_mess_capture(&s->capture);
      try {
        solve_(s->section);
      } catch (SectionStop& stop) {
        s->stop = std::move(stop);
        s->stopped = true;
      } catch (...) {
        s->error = std::current_exception();
      }
      bind_mess_capture(nullptr);
      bind_section_work(nullptr);
      bool waited = false;
      {
        const std::lock_guard<std::mutex> lock(m_);
        s->done = true;
        waited = waited_ == s;
      }
      if (waited) done_cv_.notify_one();
    }
  }

  const std::function<void(int)>& solve_;
  std::mutex m_;
  std::condition_variable work_cv_, done_cv_;
  std::deque<Slot*> queue_;
  Slot* waited_ = nullptr;   // the slot the run's thread waits for
  bool quit_ = false;
  std::vector<std::thread> threads_;
  std::string refusal_;
};

// A counted warning when the pool has fewer threads than asked for.
void name_missing_threads(const Pool& pool, int threads) {
  if (pool.started() >= threads) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, (plat::Line() << plat::A(" ***WARNING : only ") << plat::I(4, pool.started())
                          << plat::A(" of the ") << plat::I(4, threads)
                          << plat::A(" design threads could be started : ")).str(),
         pool.refusal());
  mb.set(3, "    the sections are designed on the threads there are (with none, on the run's own");
  mb.set(4, "    thread); the results are the same as with every thread");
  MESS_PRI(4);
  ++run_info().warnings;
}

// Runs f(i) on the run's thread with the slot's records bound and its lines kept; a stop
// is kept in the slot. Whether f ran to its end.
bool run_kept(Slot& s, const std::function<void(int)>& f, int i) {
  bind_records(&s.work);
  bind_mess_capture(&s.capture);
  bool ok = true;
  try {
    f(i);
  } catch (SectionStop& stop) {
    s.stop = std::move(stop);
    s.stopped = true;
    ok = false;
  } catch (...) {
    s.error = std::current_exception();
    ok = false;
  }
  bind_mess_capture(nullptr);
  bind_records(nullptr);
  return ok;
}

void print_kept(Slot& s) {
  for (const std::string& line : s.capture.lines) mess_write_line(line);
  s.capture.lines.clear();
  run_info().warnings += s.capture.warnings;
  s.capture.warnings = 0;
}

// The end of the run at a section's stop: its lines printed, the threads ended, the run's
// records as the section left them, then the stop itself on the run's thread.
[[noreturn]] void end_at(Slot& s, Pool& pool) {
  print_kept(s);
  pool.finish();
  leave_run_records(s.work, s.capture);
  if (s.error) std::rethrow_exception(s.error);
  MessBuf& mb = mess_buf();
  for (int k = 1; k <= s.stop.n; ++k) mb.line(k) = s.stop.lines[static_cast<std::size_t>(k - 1)];
  ERROR_STOP(s.stop.n);
}

}  // namespace

void design_sections(const std::vector<int>& sections, int threads, const std::function<void(int)>& read,
                     const std::function<void(int)>& solve, const std::function<void(int)>& write, int ahead) {
  const int n = static_cast<int>(sections.size());
  auto section = [&](int p) { return sections[static_cast<std::size_t>(p - 1)]; };
  if (threads <= 1 || n <= 1) {
    for (const int i : sections) {
      read(i);
      solve(i);
      write(i);
    }
    return;
  }
  threads = std::min(threads, n);
  // Sections in flight: enough that the threads seldom wait for the in-order write.
  const int nslots = static_cast<int>(std::min<long long>(n, static_cast<long long>(std::max(ahead, 1)) * threads));
  // Every slot starts from the records the loop starts with; a slot is made when the reads
  // first reach it, so that the threads have their first sections at once.
  const std::unique_ptr<Slot> start = std::make_unique<Slot>();
  take_run_records(start->work);
  start->capture.buf = mess_buf();
  std::vector<std::unique_ptr<Slot>> slots(static_cast<std::size_t>(nslots));
  auto slot_of = [&](int place) -> Slot& {
    std::unique_ptr<Slot>& s = slots[static_cast<std::size_t>((place - 1) % nslots)];
    if (!s) {
      s = std::make_unique<Slot>();
      copy_records(s->work, start->work);
      s->capture.buf = start->capture.buf;
    }
    return *s;
  };
  // The General Method's eigenvalue routine (LAPACK) is loaded on the run's thread before
  // the design threads start, where they would load it at their first call.
  plat::load_lapack_ahead();
  Pool pool(threads, solve);
  name_missing_threads(pool, threads);
  // p, next_read: places in the list (1 .. n).
  int next_read = 1;
  bool read_stopped = false;
  for (int p = 1; p <= n; ++p) {
    // Read ahead while slots are free (the slot of place q was last used by q - nslots).
    while (!read_stopped && next_read <= n && next_read < p + nslots) {
      Slot& s = slot_of(next_read);
      s.section = section(next_read);
      s.done = false;
      s.stopped = false;
      s.error = nullptr;
      s.capture.lines.clear();
      s.capture.warnings = 0;
      s.work.tolerance = SectionTolerance{};
      if (run_kept(s, read, s.section)) {
        pool.push(&s);
      } else {
        pool.mark_done(&s);
        read_stopped = true;
      }
      ++next_read;
    }
    Slot& s = slot_of(p);
    pool.wait(&s);
    if (s.stopped || s.error) end_at(s, pool);
    print_kept(s);
    leave_tolerance(s.work.tolerance);
    if (!run_kept(s, write, s.section)) end_at(s, pool);
    print_kept(s);
    if (p == n) {
      pool.finish();
      leave_run_records(s.work, s.capture);
    }
  }
}

void design_sections(int n, int threads, const std::function<void(int)>& read,
                     const std::function<void(int)>& solve, const std::function<void(int)>& write, int ahead) {
  std::vector<int> sections(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(sections.begin(), sections.end(), 1);
  design_sections(sections, threads, read, solve, write, ahead);
}

}  // namespace ktr

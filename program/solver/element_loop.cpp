#include "program/solver/element_loop.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/threads.h"
#include "platform/work_pool.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// What an element's read and kernel left.
struct Outcome {
  std::vector<std::string> read_lines, lines;
  bool stopped = false;
  SectionStop stop;
  std::exception_ptr error;
  void reset() {
    lines.clear();
    stopped = false;
    error = nullptr;
  }
};

// The thread's capture, its buffer a copy of the run's buffer as the window started.
struct ThreadCapture {
  long window = -1;
  MessCapture cap;
};
thread_local plat::ThreadOwn<ThreadCapture> t_capture;

void kept(long window, const MessBuf& base, Outcome& o, std::vector<std::string>& lines,
          const std::function<void()>& f) {
  ThreadCapture& t = t_capture.get();
  if (t.window != window) {
    t.cap.buf = base;
    t.window = window;
  }
  t.cap.lines.clear();
  MessCapture* const before = mess_capture();
  bind_mess_capture(&t.cap);
  try {
    f();
  } catch (SectionStop& s) {
    o.stop = std::move(s);
    o.stopped = true;
  } catch (...) {
    o.error = std::current_exception();
  }
  bind_mess_capture(before);
  lines.swap(t.cap.lines);
}

void print(std::vector<std::string>& lines) {
  for (const std::string& l : lines) mess_write_line(l);
  lines.clear();
}

// The element's lines, then its stop (which ends the run) or its failure.
void settle(Outcome& o) {
  print(o.read_lines);
  print(o.lines);
  if (o.error) std::rethrow_exception(o.error);
  if (!o.stopped) return;
  MessBuf& mb = mess_buf();
  for (int k = 1; k <= o.stop.n; ++k) mb.line(k) = o.stop.lines[static_cast<std::size_t>(k - 1)];
  ERROR_STOP(o.stop.n);
}

// Window slots per thread: enough elements that a thread's share outweighs the hand-over of a
// window (at one thread a window of one: each element added as it is formed).
constexpr int kSlotsPerThread = 32;

}  // namespace

struct ElementLoop::Impl {
  explicit Impl(int threads) : pool(threads) {}
  plat::WorkPool pool;
  std::vector<Outcome> out;
  long window = 0;
};

ElementLoop::ElementLoop(int threads)
    : impl_(std::make_unique<Impl>(threads > 0 ? threads : plat::thread_policy().design_threads)) {
  window_ = impl_->pool.threads() == 1 ? 1 : kSlotsPerThread * impl_->pool.threads();
  impl_->out.resize(static_cast<std::size_t>(window_));
}

ElementLoop::~ElementLoop() = default;

int ElementLoop::threads() const { return impl_->pool.threads(); }

plat::WorkPool& ElementLoop::pool() { return impl_->pool; }

void ElementLoop::pass(int first, int last, const ElementPass& p) {
  Impl& im = *impl_;
  for (int e0 = first; e0 <= last;) {
    int n = std::min(window_, last - e0 + 1);
    const long window = ++im.window;
    const MessBuf& base = mess_buf();
    for (int j = 0; j < n; ++j) {
      Outcome& o = im.out[static_cast<std::size_t>(j)];
      o.reset();
      o.read_lines.clear();
    }
    if (p.prepare) {
      for (int j = 0; j < n; ++j) {
        Outcome& o = im.out[static_cast<std::size_t>(j)];
        kept(window, base, o, o.read_lines, [&] { p.prepare(e0 + j, j); });
        if (!o.stopped && !o.error) continue;
        // The element's read failed: the window ends before it; at the start of a window the
        // failure is the run's.
        if (j == 0) settle(o);
        o.reset();
        o.read_lines.clear();
        n = j;
        break;
      }
    }
    const std::function<void(int)> item = [&](int j) {
      if (p.on_caller && p.on_caller(e0 + j)) return;
      Outcome& o = im.out[static_cast<std::size_t>(j)];
      kept(window, base, o, o.lines, [&] { p.kernel(e0 + j, j); });
    };
    const std::function<void()> own = [&] {
      if (!p.on_caller) return;
      for (int j = 0; j < n; ++j) {
        if (!p.on_caller(e0 + j)) continue;
        Outcome& o = im.out[static_cast<std::size_t>(j)];
        kept(window, base, o, o.lines, [&] { p.kernel(e0 + j, j); });
        // The run ends at this element at the latest: the run's records stay as it left them.
        if (o.stopped || o.error) return;
      }
    };
    im.pool.run(n, item, own);
    bool quiet = true;
    for (int j = 0; j < n && quiet; ++j) {
      const Outcome& o = im.out[static_cast<std::size_t>(j)];
      quiet = o.read_lines.empty() && o.lines.empty() && !o.stopped && !o.error;
    }
    if (quiet) {
      p.add(e0, 0, n);
    } else {
      for (int j = 0; j < n; ++j) {
        settle(im.out[static_cast<std::size_t>(j)]);
        p.add(e0 + j, j, 1);
      }
    }
    e0 += n;
  }
}

}  // namespace ktr

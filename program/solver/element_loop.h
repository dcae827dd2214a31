// The solver's element loops on the design threads: each element's contribution (its matrix,
// its force vector) is formed by itself, on any of the threads, into a slot of a window of
// elements; the run's thread then adds the window's slots in element order, so that every sum
// is the one-thread loop's, bit for bit, at any thread count.
//
//   ElementLoop loop;                                        // plat::thread_policy().design_threads
//   loop.pass(1, nelm, {.kernel = [&](int e, int j) { ... slot j ... },
//                       .add = [&](int e0, int j0, int n) { ... slots j0 .. j0+n-1 ... }});
//
// A kernel runs under a message capture (program/run/messages.h): the lines it prints are kept
// with its slot and printed before the slot is added, and an ERROR_STOP in it ends the run when
// its element's turn comes, after the lines of the elements before it, with nothing of the
// elements after it: the one-thread run's listing and stop. Kernels that read or change the
// run's own records (the section records, the current section) run on the run's thread in
// element order (on_caller), while the other threads form the rest of the window; the kernel
// of a helper thread touches only its own slot and what no kernel changes.
#pragma once

#include <functional>
#include <memory>

namespace plat {
class WorkPool;
}

namespace ktr {

struct ElementPass {
  // Element e of window slot j on the run's thread in element order, before the window's
  // kernels (reads of the records the kernels take); optional. A stop here ends the window before the element, whose read
  // then starts the next window and makes the stop.
  std::function<void(int e, int j)> prepare;
  // Elements whose kernel must run on the run's thread (in element order); optional.
  std::function<bool(int e)> on_caller;
  // Element e into window slot j (0 .. window - 1).
  std::function<void(int e, int j)> kernel;
  // Slots j0 .. j0+n-1 of the window (elements e0 .. e0+n-1) added, on the run's thread.
  std::function<void(int e0, int j0, int n)> add;
};

class ElementLoop {
 public:
  explicit ElementLoop(int threads = 0);   // 0: the design threads of the thread policy
  ~ElementLoop();
  int threads() const;
  // The window: the slots a caller keeps (32 a thread, 1 at one thread).
  int window() const { return window_; }
  plat::WorkPool& pool();
  // Elements first .. last through p, window by window.
  void pass(int first, int last, const ElementPass& p);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int window_ = 0;
};

}  // namespace ktr

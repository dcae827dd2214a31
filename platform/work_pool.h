// A small pool of worker threads for loops whose items are independent: the caller and
// threads - 1 helpers take the items of a run one after another (an atomic counter), and the
// run returns when every item has been done. The helpers live as long as the pool and start
// with the process's thread policy (plat::apply_thread_policy), so an item may call BLAS.
//
//   plat::WorkPool pool(plat::thread_policy().design_threads);
//   pool.run(n, [&](int i) { out[i] = f(i); });          // then use out in order 0 .. n-1
//   pool.each_helper([] { bind_this_threads_state(); });   // once on every helper thread
//
// Which thread does an item is not fixed: an item writes only its own output. An item must
// not throw (a thrown exception ends the process); it keeps its own failure for the caller.
// A pool of one thread starts no helper and runs every item on the caller, in order.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

class WorkPool {
 public:
  explicit WorkPool(int threads);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // The threads that take items: the helpers and the caller.
  int threads() const { return static_cast<int>(helpers_.size()) + 1; }
  // item(i) for every i of 0 .. count-1. With `first`, the caller runs first() before it takes
  // items (the helpers start on the items meanwhile).
  void run(int count, const std::function<void(int)>& item, const std::function<void()>& first = {});
  // f() once on every helper thread (not on the caller); returns when all have run it.
  void each_helper(const std::function<void()>& f);

 private:
  void helper();
  void take_items(std::unique_lock<std::mutex>& lock);

  std::mutex m_;
  std::condition_variable start_cv_, done_cv_;
  const std::function<void(int)>* item_ = nullptr;
  const std::function<void()>* each_ = nullptr;
  int count_ = 0;
  int next_ = 0;         // the next item to take (under m_)
  int done_ = 0;         // items done
  long generation_ = 0;  // a new run
  int busy_ = 0;         // helpers still to run each_
  bool quit_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace plat

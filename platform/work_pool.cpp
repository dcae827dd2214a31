#include "platform/work_pool.h"

#include "platform/blas.h"
#include "platform/threads.h"

#include <system_error>

namespace plat {

WorkPool::WorkPool(int threads) {
  // An item may call BLAS: its libraries are loaded here, on the thread that makes the pool,
  // before any helper runs (platform/blas.h).
  if (threads > 1) load_lapack_ahead();
  // A helper the system cannot start is left out: the items are done by those there are.
  try {
    for (int t = 1; t < threads; ++t) helpers_.emplace_back([this] { helper(); });
  } catch (const std::system_error&) {
  }
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    quit_ = true;
  }
  start_cv_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// Items are taken one at a time under the lock (an item is an element's kernel or more, far
// longer than the lock); the caller of a run waits for its items, not for the helpers: a
// helper that wakes late finds them taken and waits for the next run.
void WorkPool::take_items(std::unique_lock<std::mutex>& lock) {
  while (next_ < count_) {
    const std::function<void(int)>* const item = item_;
    const int i = next_++;
    lock.unlock();
    (*item)(i);
    lock.lock();
    if (++done_ == count_) done_cv_.notify_all();
  }
}

void WorkPool::helper() {
  apply_thread_policy();
  long seen = 0;
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    start_cv_.wait(lock, [&] { return quit_ || generation_ != seen; });
    if (quit_) return;
    seen = generation_;
    if (each_ != nullptr) {
      const std::function<void()>* const f = each_;
      lock.unlock();
      (*f)();
      lock.lock();
      if (--busy_ == 0) done_cv_.notify_all();
    } else {
      take_items(lock);
    }
  }
}

void WorkPool::run(int count, const std::function<void(int)>& item, const std::function<void()>& first) {
  if (helpers_.empty()) {
    if (first) first();
    for (int i = 0; i < count; ++i) item(i);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(m_);
    item_ = &item;
    each_ = nullptr;
    count_ = count;
    next_ = 0;
    done_ = 0;
    ++generation_;
  }
  start_cv_.notify_all();
  if (first) first();
  std::unique_lock<std::mutex> lock(m_);
  take_items(lock);
  done_cv_.wait(lock, [this] { return done_ == count_; });
  item_ = nullptr;
  count_ = 0;
}

void WorkPool::each_helper(const std::function<void()>& f) {
  if (helpers_.empty()) return;
  std::unique_lock<std::mutex> lock(m_);
  each_ = &f;
  count_ = 0;
  busy_ = static_cast<int>(helpers_.size());
  ++generation_;
  start_cv_.notify_all();
  done_cv_.wait(lock, [this] { return busy_ == 0; });
  each_ = nullptr;
}

}  // namespace plat

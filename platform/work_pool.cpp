#include "platform/work_pool.h"

#include "platform/threads.h"

namespace plat {

WorkPool::WorkPool(int threads) {
  for (int t = 1; t < threads; ++t) helpers_.emplace_back([this] { helper(); });
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard<std::mutex> lock(m_);
    quit_ = true;
  }
  start_cv_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// Items are taken one at a time under the lock: an item is an element's kernel or more, far
// longer than the lock.
void WorkPool::take_items() {
  for (;;) {
    int i;
    {
      const std::lock_guard<std::mutex> lock(m_);
      if (next_ >= count_) return;
      i = next_++;
    }
    (*item_)(i);
  }
}

void WorkPool::helper() {
  apply_thread_policy();
  long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_);
      start_cv_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
    }
    if (each_ != nullptr) (*each_)();
    else take_items();
    {
      const std::lock_guard<std::mutex> lock(m_);
      --busy_;
    }
    done_cv_.notify_all();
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
    busy_ = static_cast<int>(helpers_.size());
    ++generation_;
  }
  start_cv_.notify_all();
  if (first) first();
  take_items();
  std::unique_lock<std::mutex> lock(m_);
  done_cv_.wait(lock, [this] { return busy_ == 0; });
  item_ = nullptr;
}

void WorkPool::each_helper(const std::function<void()>& f) {
  if (helpers_.empty()) return;
  {
    const std::lock_guard<std::mutex> lock(m_);
    each_ = &f;
    busy_ = static_cast<int>(helpers_.size());
    ++generation_;
  }
  start_cv_.notify_all();
  std::unique_lock<std::mutex> lock(m_);
  done_cv_.wait(lock, [this] { return busy_ == 0; });
  each_ = nullptr;
}

}  // namespace plat

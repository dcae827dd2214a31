// The worker pool: every item of a run is done once, on the caller and the helpers, a run ends
// only when all its items are done, and run after run reuses the same helpers.
#include "platform/work_pool.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(WorkPool, EveryItemOnceAndDoneWhenTheRunReturns) {
  for (int threads : {1, 2, 8}) {
    plat::WorkPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    const std::thread::id caller = std::this_thread::get_id();
    std::set<std::thread::id> seen;
    std::mutex m;
    for (int count : {0, 1, 7, 1000, 3}) {
      std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
      std::thread::id first_on;
      bool first_before_items = true;
      std::atomic<int> caller_items{0};
      std::atomic<bool> helper_took{false};
      pool.run(
          count,
          [&](int i) {
            // Uneven items, so that the threads overtake one another.
            volatile double x = 0.0;
            for (int k = 0; k < (i * 7919) % 2000; ++k) x = x + 1.0;
            done[static_cast<std::size_t>(i)].fetch_add(1);
            if (std::this_thread::get_id() == caller) {
              caller_items.fetch_add(1);
              // On a loaded machine the caller could take every item before a helper wakes:
              // with helpers, it waits (a while at most) until one has taken an item.
              const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (threads > 1 && count >= 1000 && !helper_took.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            } else {
              helper_took.store(true);
            }
            const std::lock_guard<std::mutex> lock(m);
            seen.insert(std::this_thread::get_id());
          },
          [&] {
            first_on = std::this_thread::get_id();
            first_before_items = caller_items.load() == 0;
          });
      for (int i = 0; i < count; ++i) EXPECT_EQ(done[static_cast<std::size_t>(i)].load(), 1) << threads << " " << count << " " << i;
      EXPECT_EQ(first_on, caller);
      EXPECT_TRUE(first_before_items);
    }
    // At one thread the caller does all; with helpers the items spread (1000 uneven items).
    if (threads == 1) EXPECT_EQ(seen, std::set<std::thread::id>{caller});
    else EXPECT_GT(seen.size(), 1u);
  }
}

TEST(WorkPool, EachHelperOnceOnEveryHelper) {
  plat::WorkPool pool(6);
  for (int round = 0; round < 20; ++round) {
    std::mutex m;
    std::vector<std::thread::id> ids;
    pool.each_helper([&] {
      const std::lock_guard<std::mutex> lock(m);
      ids.push_back(std::this_thread::get_id());
    });
    const std::set<std::thread::id> distinct(ids.begin(), ids.end());
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0u);
  }
}

}  // namespace

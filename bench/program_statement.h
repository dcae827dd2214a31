// What the benchmarks of the program share: one input line through the statement dispatch,
// and the seconds between two clock readings.
#pragma once

#include <chrono>
#include <string>

#include "program/drivers/dispatch.h"
#include "program/run/items.h"

namespace kbench {

using Clock = std::chrono::steady_clock;

inline void statement(const std::string& line) {
  ktr::Items items;
  items.blank_all();
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::Word6 w(items(1).raw().substr(0, 6));
  ktr::UPCASE_KEY(6, w.span());
  ktr::DISPATCH(w, count, items, ktr::ITEM_LEN);
}

inline double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace kbench

// The growable table of one statement's records. Sets are addressed by their position (set
// number, from 1); records are only appended, never changed in place, except by "INI".
#pragma once

#include <new>
#include <string>
#include <vector>

#include "program/run/messages.h"

namespace ktr {

template <class Rec>
class SetTable {
 public:
  // label: the reader's routine name; allocation failures end the run with label-1 (room of
  // "INI" and of the first record) or label-2 (doubling).
  explicit SetTable(const char* label) : label_(label) {}

  // Empties the table and leaves room for `room` records (0 releases it).
  void ini(int room) {
    slots_.clear();
    slots_.shrink_to_fit();
    count_ = 0;
    grow_to(room);
  }
  // Appends r; a table with no room gets `first_room` slots, a full one doubles.
  Rec& append(const Rec& r, int first_room) {
    int cap = static_cast<int>(slots_.size());
    if (cap == 0) grow_to(first_room);
    else if (count_ == cap) grow_to(2 * cap, "-2");
    slots_[static_cast<size_t>(count_)] = r;
    ++count_;
    ++generation_;
    return slots_[static_cast<size_t>(count_ - 1)];
  }
  // Takes the last record back out of the table.
  void drop_last() {
    if (count_ > 0) --count_;
    ++generation_;
  }
  int count() const { return count_; }
  int capacity() const { return static_cast<int>(slots_.size()); }
  // Set number n, 1 <= n <= count (the callers check).
  const Rec& set(int n) const { return slots_[static_cast<size_t>(n - 1)]; }
  Rec& set(int n) { return slots_[static_cast<size_t>(n - 1)]; }
  const Rec& last() const { return slots_[static_cast<size_t>(count_ - 1)]; }
  bool valid(int n) const { return n >= 1 && n <= count_; }
  // Changes whenever a record is stored or the table emptied: lets a cache see a new state.
  unsigned generation() const { return generation_; }

 private:
  void grow_to(int cap, const char* site = "-1") {
    // New slots hold the default record.
    try {
      slots_.resize(static_cast<size_t>(cap), Rec::defaults());
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(41, std::string(label_) + site);
    }
    ++generation_;
  }
  const char* label_;
  std::vector<Rec> slots_;
  int count_ = 0;
  unsigned generation_ = 0;
};

}  // namespace ktr

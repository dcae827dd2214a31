// The growable table of one statement's records. Sets are addressed by their position (set
// number, from 1); records are only appended, never changed in place, except by "INI", by a
// statement that amends a set and by the default fill of the checks. The identity word of a
// stored set is not changed in place once a look-up by identity has seen it.
//
// Storage is a list of blocks of kBlock records (the first block of a small table smaller, and
// doubled up to kBlock): growth adds blocks and never moves the records already stored, so
// the peak memory of a large table stays close to what it holds (a vector that doubles holds
// the old and the new storage at once, and half of the new one unused). Look-ups by identity go
// through an index built as the sets arrive, so reading n sets that each look for their
// identity is linear, not quadratic.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "program/run/id_index.h"
#include "program/run/messages.h"
#include "program/run/stat_table.h"

namespace ktr {

template <class Rec>
class SetTable {
 public:
  static constexpr int kBlock = 1024;

  // label: the reader's routine name; allocation failures end the run with label-1 (room of
  // "INI" and of the first record) or label-2 (growth).
  explicit SetTable(const char* label) : label_(label) {
    // Among the tables a check of the stored records compares (stat_tables_bytes).
    const std::lock_guard<std::mutex> hold(stat_table_registry_lock());
    stat_table_registry().push_back({this, [](const void* t) {
      const SetTable& me = *static_cast<const SetTable*>(t);
      std::string b(reinterpret_cast<const char*>(&me.count_), sizeof(me.count_));
      for (int n = 1; n <= me.count_; ++n) b.append(reinterpret_cast<const char*>(&me.at(n)), sizeof(Rec));
      return b;
    }});
  }
  SetTable(const SetTable&) = delete;
  SetTable& operator=(const SetTable&) = delete;
  ~SetTable() {
    const std::lock_guard<std::mutex> hold(stat_table_registry_lock());
    std::vector<TableBytes>& r = stat_table_registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const TableBytes& e) { return e.table == this; }), r.end());
  }

  // Empties the table and leaves room for `room` records (0 releases it).
  void ini(int room) {
    blocks_.clear();
    blocks_.shrink_to_fit();
    capacity_ = 0;
    count_ = 0;
    reindex(-1);
    grow_to(room);
  }
  // Appends r; a table with no room gets `first_room` slots, a full one twice its room up to
  // one block, then one block more.
  Rec& append(const Rec& r, int first_room) {
    if (capacity_ == 0) grow_to(first_room);
    else if (count_ == capacity_) grow_to(capacity_ < kBlock ? 2 * capacity_ : capacity_ + kBlock, "-2");
    Rec& slot = at(count_ + 1);
    slot = r;
    ++count_;
    ++generation_;
    return slot;
  }
  // Takes the last record back out of the table.
  void drop_last() {
    if (count_ > 0) --count_;
    reindex(-1);
    ++generation_;
  }
  int count() const { return count_; }
  int capacity() const { return capacity_; }
  // Set number n, 1 <= n <= count (the callers check).
  const Rec& set(int n) const { return at(n); }
  Rec& set(int n) { return at(n); }
  const Rec& last() const { return at(count_); }
  bool valid(int n) const { return n >= 1 && n <= count_; }
  // Changes whenever a record is stored or the table emptied: lets a cache see a new state.
  unsigned generation() const { return generation_; }

  // Position (1..count) of the first stored set whose word w holds id, 0 when none.
  // The index grows as the look-ups need it; the design threads look up side by side.
  int first_with(int w, int id) const {
    const std::lock_guard<std::mutex> lock(index_mutex_);
    if (w != index_word_ || indexed_ > count_) reindex(w);
    for (; indexed_ < count_; ++indexed_) index_.add(at(indexed_ + 1).word_i(w), indexed_ + 1);
    int n = index_.first(id);
    if (n > 0 && at(n).word_i(w) != id) {
      // A set amended in place took another identity: index the table anew.
      reindex(w);
      for (; indexed_ < count_; ++indexed_) index_.add(at(indexed_ + 1).word_i(w), indexed_ + 1);
      n = index_.first(id);
    }
    return n;
  }

 private:
  void reindex(int w) const {
    index_.clear();
    index_word_ = w;
    indexed_ = 0;
  }

  Rec& at(int n) const {
    const int i = n - 1;
    return blocks_[static_cast<std::size_t>(i / kBlock)][static_cast<std::size_t>(i % kBlock)];
  }

  void grow_to(int cap, const char* site = "-1") {
    // New slots hold the default record.
    try {
      const Rec fill = Rec::defaults();
      auto make = [&fill](int n) {
        auto b = std::make_unique<Rec[]>(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) b[static_cast<std::size_t>(k)] = fill;
        return b;
      };
      if (cap > 0 && capacity_ < kBlock) {
        // The first block grows to the room asked for (at most one block); its few records move.
        const int n = std::min(cap, kBlock);
        auto first = make(n);
        for (int k = 0; k < count_; ++k) first[static_cast<std::size_t>(k)] = at(k + 1);
        if (blocks_.empty()) blocks_.push_back(std::move(first));
        else blocks_[0] = std::move(first);
        capacity_ = n;
      }
      while (capacity_ < cap) {
        blocks_.push_back(make(kBlock));
        capacity_ += kBlock;
      }
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(41, std::string(label_) + site);
    }
    ++generation_;
  }

  const char* label_;
  std::vector<std::unique_ptr<Rec[]>> blocks_;
  int capacity_ = 0;
  int count_ = 0;
  unsigned generation_ = 0;
  // Identity -> sets, built as far as the look-ups have needed (sets 1..indexed_).
  mutable IdIndex index_;
  mutable int index_word_ = -1;
  mutable int indexed_ = 0;
  mutable std::mutex index_mutex_;
};

}  // namespace ktr

// The record table every statement owner keeps its records in (STAT_TABLE).
//
// Records are fixed-size and trivially copyable (arrays of 4-byte words). The first record
// allocates the first room (16 slots unless the owner asks for another); when the table is
// full it grows by doubling, or by a fixed step where the owner asks for one (INPLC: 1024
// first, then 1024 more each time): a new array, the records copied, the old one released.
// Every new slot holds the statement's default record, so slots beyond the count always hold
// it. Sizes are checked in 64 bits before anything is allocated. A failed allocation ends
// the run through ALLOC_ERR with the owner's label and "-1" (first allocation) or "-2"
// (growth). ini() releases the records (the "INI" item).
//
//   struct CmpnsRec { std::int32_t w[28]; };
//   static ktr::StatTable<CmpnsRec> cmpns_table("CMPNS_DMA");
//   ...
//   if (items(k) == "INI") cmpns_table.ini();
//   CmpnsRec& r = cmpns_table.append();       // the default record, count raised by one
//   cmpns_table.append(work);                 // or a finished record
//   for (int i = 1; i <= cmpns_table.count(); ++i) use(cmpns_table(i));
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "program/run/messages.h"

namespace ktr {

// Status passed to ALLOC_ERR when the system has no memory for a table.
inline constexpr int ALLOC_STATUS_NO_MEMORY = 12;  // ENOMEM

// The most bytes one table may hold (4 GiB); a larger request is reported as a failed
// allocation before anything is allocated. Settable, so that a harness can keep it small.
inline std::int64_t& stat_table_byte_limit() {
  static std::int64_t limit = std::int64_t{1} << 32;
  return limit;
}

// How a table grows: `first` slots at the first record, then `step` more each time it is
// full (step 0: the capacity doubles).
struct TableGrowth {
  int first = 16;
  int step = 0;
};

// Every table alive, each as the bytes of its count and records: a tool that checks what a
// statement stores compares them before and after the statement (the statement reference's
// check of the readers' defaults). A table enters at its construction and leaves at its end.
struct TableBytes {
  const void* table;
  std::string (*bytes)(const void* table);
};
inline std::vector<TableBytes>& stat_table_registry() {
  static std::vector<TableBytes> registry;
  return registry;
}
inline std::mutex& stat_table_registry_lock() {
  static std::mutex lock;
  return lock;
}
// The bytes of every table, in the order the tables were made.
inline std::string stat_tables_bytes() {
  const std::lock_guard<std::mutex> hold(stat_table_registry_lock());
  std::string all;
  for (const TableBytes& t : stat_table_registry()) all += t.bytes(t.table);
  return all;
}

template <class Rec>
class StatTable {
  static_assert(std::is_trivially_copyable_v<Rec>, "table records are plain words");

 public:
  static constexpr int FIRST_CAPACITY = 16;

  // label: the owner's routine name; "-1" and "-2" are appended for the two sites. New slots
  // hold `defaults` (all zero when none is given).
  explicit StatTable(std::string_view label, const Rec& defaults = Rec{}, TableGrowth growth = {})
      : label_first_(std::string(label) + "-1"),
        label_grow_(std::string(label) + "-2"),
        default_(defaults),
        growth_(growth) {
    enter();
  }
  StatTable(std::string_view label_first, std::string_view label_grow)
      : label_first_(label_first), label_grow_(label_grow), default_{} {
    enter();
  }
  StatTable(const StatTable&) = delete;
  StatTable& operator=(const StatTable&) = delete;
  // A table moved is a table of its own in the registry; the one moved from stays in it, empty.
  StatTable(StatTable&& o) noexcept
      : label_first_(std::move(o.label_first_)),
        label_grow_(std::move(o.label_grow_)),
        default_(o.default_),
        growth_(o.growth_),
        recs_(std::move(o.recs_)),
        count_(std::exchange(o.count_, 0)),
        capacity_(std::exchange(o.capacity_, 0)) {
    enter();
  }
  StatTable& operator=(StatTable&& o) noexcept {
    label_first_ = std::move(o.label_first_);
    label_grow_ = std::move(o.label_grow_);
    default_ = o.default_;
    growth_ = o.growth_;
    recs_ = std::move(o.recs_);
    count_ = std::exchange(o.count_, 0);
    capacity_ = std::exchange(o.capacity_, 0);
    return *this;
  }
  ~StatTable() {
    const std::lock_guard<std::mutex> hold(stat_table_registry_lock());
    std::vector<TableBytes>& r = stat_table_registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const TableBytes& t) { return t.table == this; }), r.end());
  }

  // Releases every record: count and capacity 0.
  void ini() {
    recs_.reset();
    count_ = capacity_ = 0;
  }
  // Releases every record and allocates `capacity` at once (a table whose rows are added
  // without a statement of their own).
  void ini(int capacity) {
    ini();
    if (capacity > 0) {
      recs_ = allocate(capacity, label_first_);
      capacity_ = capacity;
    }
  }

  // A new record at the end holding the default record; grows the table when it is full.
  Rec& append() { return append(default_); }
  // The record r as record count+1.
  Rec& append(const Rec& r) {
    const Rec copy = r;  // r may be a record of this table, moved by the growth
    if (count_ == capacity_) grow();
    Rec& slot = recs_[static_cast<std::size_t>(count_)];
    slot = copy;
    ++count_;
    return slot;
  }
  // Drops the last record (a reader that finds an error after append()).
  void drop_last() {
    if (count_ > 0) --count_;
  }

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  // Record k, 1 <= k <= count.
  Rec& operator()(int k) { return recs_[static_cast<std::size_t>(k - 1)]; }
  const Rec& operator()(int k) const { return recs_[static_cast<std::size_t>(k - 1)]; }
  // The last record (count >= 1).
  Rec& last() { return recs_[static_cast<std::size_t>(count_ - 1)]; }
  const Rec& last() const { return recs_[static_cast<std::size_t>(count_ - 1)]; }
  // Slot k, 1 <= k <= capacity: beyond the count it holds the default record.
  const Rec& slot(int k) const { return recs_[static_cast<std::size_t>(k - 1)]; }
  const Rec& default_record() const { return default_; }
  Rec* begin() { return recs_.get(); }
  Rec* end() { return recs_.get() + count_; }
  const Rec* begin() const { return recs_.get(); }
  const Rec* end() const { return recs_.get() + count_; }
  Rec* data() { return recs_.get(); }
  const Rec* data() const { return recs_.get(); }

 private:
  void enter() {
    const std::lock_guard<std::mutex> hold(stat_table_registry_lock());
    stat_table_registry().push_back({this, [](const void* t) {
      const StatTable& me = *static_cast<const StatTable*>(t);
      std::string b(reinterpret_cast<const char*>(&me.count_), sizeof(me.count_));
      if (me.count_ > 0)
        b.append(reinterpret_cast<const char*>(me.recs_.get()), sizeof(Rec) * static_cast<std::size_t>(me.count_));
      return b;
    }});
  }
  std::unique_ptr<Rec[]> allocate(std::int64_t n, const std::string& label) const {
    if (n < 1 || n > std::numeric_limits<int>::max() ||
        n > stat_table_byte_limit() / static_cast<std::int64_t>(sizeof(Rec)))
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    Rec* p = new (std::nothrow) Rec[static_cast<std::size_t>(n)];
    if (p == nullptr) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    std::fill_n(p, static_cast<std::size_t>(n), default_);
    return std::unique_ptr<Rec[]>(p);
  }
  void grow() {
    if (capacity_ == 0) {
      const int first = growth_.first > 0 ? growth_.first : FIRST_CAPACITY;
      recs_ = allocate(first, label_first_);
      capacity_ = first;
      return;
    }
    // The capacity is raised before the allocation is tried; a failure stops the run.
    const std::int64_t cap = growth_.step > 0 ? std::int64_t{capacity_} + growth_.step
                                              : std::int64_t{capacity_} * 2;
    std::unique_ptr<Rec[]> bigger = allocate(cap, label_grow_);
    std::memcpy(static_cast<void*>(bigger.get()), static_cast<const void*>(recs_.get()),
                sizeof(Rec) * static_cast<std::size_t>(count_));
    recs_ = std::move(bigger);
    capacity_ = static_cast<int>(cap);
  }

  std::string label_first_, label_grow_;
  Rec default_;
  TableGrowth growth_;
  std::unique_ptr<Rec[]> recs_;
  int count_ = 0;
  int capacity_ = 0;
};

// The name the statement owners know it by.
template <class Rec>
using STAT_TABLE = StatTable<Rec>;

}  // namespace ktr

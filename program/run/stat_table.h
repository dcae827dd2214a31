// The record table every statement owner keeps its records in (STAT_TABLE).
//
// Records are fixed-size and trivially copyable (arrays of 4-byte words). The first record
// allocates room for 16; when the table is full the capacity doubles (new array, copy,
// release). A failed allocation ends the run through ALLOC_ERR with the owner's label and
// "-1" (first allocation) or "-2" (growth). ini() releases the records (the "INI" item).
//
//   struct CmpnsRec { std::int32_t w[28]; };
//   static ktr::StatTable<CmpnsRec> cmpns_table("CMPNS_DMA");
//   ...
//   if (items(k) == "INI") cmpns_table.ini();
//   CmpnsRec& r = cmpns_table.append();       // zero-filled, count raised by one
//   for (int i = 1; i <= cmpns_table.count(); ++i) use(cmpns_table(i));
#pragma once

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "program/run/messages.h"

namespace ktr {

// Status passed to ALLOC_ERR when the system has no memory for a table.
inline constexpr int ALLOC_STATUS_NO_MEMORY = 41;

template <class Rec>
class StatTable {
  static_assert(std::is_trivially_copyable_v<Rec>, "table records are plain words");

 public:
  static constexpr int FIRST_CAPACITY = 16;

  // label: the owner's routine name; "-1" and "-2" are appended for the two sites.
  explicit StatTable(std::string_view label)
      : label_first_(std::string(label) + "-1"), label_grow_(std::string(label) + "-2") {}
  StatTable(std::string_view label_first, std::string_view label_grow)
      : label_first_(label_first), label_grow_(label_grow) {}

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

  // A new zero-filled record at the end; grows the table when it is full.
  Rec& append() {
    if (count_ == capacity_) grow();
    Rec& r = recs_[static_cast<std::size_t>(count_)];
    std::memset(static_cast<void*>(&r), 0, sizeof(Rec));
    ++count_;
    return r;
  }
  // Drops the last record (a reader that finds an error after append()).
  void drop_last() {
    if (count_ > 0) --count_;
  }

  int count() const { return count_; }
  int capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  // Record k, 1-based.
  Rec& operator()(int k) { return recs_[static_cast<std::size_t>(k - 1)]; }
  const Rec& operator()(int k) const { return recs_[static_cast<std::size_t>(k - 1)]; }
  Rec* begin() { return recs_.get(); }
  Rec* end() { return recs_.get() + count_; }
  const Rec* begin() const { return recs_.get(); }
  const Rec* end() const { return recs_.get() + count_; }
  Rec* data() { return recs_.get(); }
  const Rec* data() const { return recs_.get(); }

 private:
  static std::unique_ptr<Rec[]> allocate(int n, const std::string& label) {
    Rec* p = new (std::nothrow) Rec[static_cast<std::size_t>(n)];
    if (p == nullptr) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    return std::unique_ptr<Rec[]>(p);
  }
  void grow() {
    if (capacity_ == 0) {
      recs_ = allocate(FIRST_CAPACITY, label_first_);
      capacity_ = FIRST_CAPACITY;
      return;
    }
    if (capacity_ > (1 << 29)) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label_grow_);
    const int cap = capacity_ * 2;
    std::unique_ptr<Rec[]> bigger = allocate(cap, label_grow_);
    std::memcpy(static_cast<void*>(bigger.get()), static_cast<const void*>(recs_.get()),
                sizeof(Rec) * static_cast<std::size_t>(count_));
    recs_ = std::move(bigger);
    capacity_ = cap;
  }

  std::string label_first_, label_grow_;
  std::unique_ptr<Rec[]> recs_;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace ktr

// The records of a statement table by identity number: for each identity its first and last
// record and, per record, the next and the previous one of the same identity, in table order.
// A look-up by identity then visits only the records of that identity, whatever the table's
// size, and keeps the table's own first-match or last-match rule.
//
//   IdIndex ix;
//   ix.add(rec.id, table.count());                    // after each append
//   for (int k = ix.first(id); k > 0; k = ix.next(k)) ...   // in table order
//   for (int k = ix.last(id); k > 0; k = ix.prev(k)) ...    // last record first
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ktr {

template <class Key>
class BasicIdIndex {
 public:
  void clear() {
    ends_.clear();
    next_.clear();
    prev_.clear();
  }
  // Record k (1-based, one more than the last record added) has identity id.
  void add(Key id, int k) {
    if (static_cast<int>(next_.size()) < k + 1) {
      next_.resize(static_cast<std::size_t>(k) + 1, 0);
      prev_.resize(static_cast<std::size_t>(k) + 1, 0);
    }
    auto [it, fresh] = ends_.try_emplace(id, Ends{k, k});
    if (!fresh) {
      next_[static_cast<std::size_t>(it->second.last)] = k;
      prev_[static_cast<std::size_t>(k)] = it->second.last;
      it->second.last = k;
    }
  }
  // First and last record of the identity; 0 when no record has it.
  int first(Key id) const {
    const auto it = ends_.find(id);
    return it == ends_.end() ? 0 : it->second.first;
  }
  int last(Key id) const {
    const auto it = ends_.find(id);
    return it == ends_.end() ? 0 : it->second.last;
  }
  // The next and the previous record of the same identity; 0 at the end.
  int next(int k) const { return next_[static_cast<std::size_t>(k)]; }
  int prev(int k) const { return prev_[static_cast<std::size_t>(k)]; }
  bool has(Key id) const { return ends_.count(id) != 0; }

 private:
  struct Ends {
    int first, last;
  };
  std::unordered_map<Key, Ends> ends_;
  std::vector<int> next_, prev_;
};

using IdIndex = BasicIdIndex<std::int32_t>;
// Identities of 64 bits (rebar and stirrup type numbers).
using IdIndex64 = BasicIdIndex<std::int64_t>;

}  // namespace ktr

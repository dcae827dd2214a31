/*
 * Maps the F and H position of each part row to a section number, kept per part either as hashed
 * keys or as a plain array. Both forms number a position the same way, so a part moves from keys
 * to array by direct copying, and it stays an array until the index is sized or cleared again. The
 * extents must be set before any entry is stored or read, and at and set index without a range
 * check, so callers test positions with inside first.
 */
#include "program/common/dec_index.h"

#include <algorithm>
#include <new>

#include "program/common/part_index.h"
#include "program/run/messages.h"

namespace ktr {

namespace {
// Fibonacci hashing of a key into a table of 2^bits slots.
inline std::size_t hash_of(uint32_t k, int bits) {
  // Keeps the top bits of the product: with 16 slots (bits 4) the shift is 60 and key 1 lands in
  // slot 9. With bits 0 the shift by 64 would be undefined; grow gives at least 4.
  return static_cast<std::size_t>((static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}
}  // namespace

void DecIndex::size(int p, int f, int h, std::string_view label) {
  clear();
  // Kept because set allocates long after the sizing and its stops still need a name.
  label_.assign(label);
  const int p0 = std::max(0, p), f0 = std::max(0, f), h0 = std::max(0, h);
  const long long total = static_cast<long long>(p0) * f0 * h0;
  // Extents beyond 2^31 entries come only from damaged ranges; refuse them like a failed
  // allocation instead of trying.
  if (total > (1LL << 31)) ALLOC_ERR(-1, label);
  np = p0;
  nf = f0;
  nh = h0;
  try {
    // No positions are allocated yet: an empty Part reads as -1 everywhere.
    parts_.assign(static_cast<std::size_t>(np), Part{});
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, label);
  }
}

void DecIndex::build(const std::vector<PartRecord>& parts, int nparts, std::string_view label) {
  const int count = std::min<int>(nparts, static_cast<int>(parts.size()));
  const PartSpans s = part_spans(parts, count);
  // Both ends count: F numbers 5 to 9 give 5 positions.
  const int f_count = count > 0 ? std::max(0, s.fmax - s.fmin + 1) : 0;
  const int h_count = count > 0 ? std::max(0, s.hmax - s.hmin + 1) : 0;
  size(count, f_count, h_count, label);
}

void DecIndex::clear() {
  np = nf = nh = 0;
  parts_.clear();
}

// Linear probing: returns the slot holding k or the free slot where it belongs. The table must not
// be empty; the search ends because set keeps at least half the slots free, and the mask wraps
// because the size is a power of two.
std::size_t DecIndex::slot(const Part& q, uint32_t k) const {
  const std::size_t mask = q.key.size() - 1;
  std::size_t i = hash_of(k, q.bits);
  while (q.key[i] != kEmpty && q.key[i] != k) i = (i + 1) & mask;
  return i;
}

int32_t DecIndex::at(int p, int f, int h) const {
  const Part& q = parts_[static_cast<std::size_t>(p - 1)];
  // With nf = 10, F 3 and H 2 give 12; entries turns it back as 12 % 10 + 1 = 3 and 12 / 10 + 1 =
  // 2.
  const std::size_t k = static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(f - 1);
  if (!q.dense.empty()) return q.dense[k];
  if (q.key.empty()) return -1;
  const std::size_t i = slot(q, static_cast<uint32_t>(k));
  return q.key[i] == kEmpty ? -1 : q.val[i];
}

void DecIndex::make_dense(Part& q) {
  assign_or_stop(q.dense, cells(), int32_t{-1}, -1, label_);
  for (std::size_t i = 0; i < q.key.size(); ++i)
    if (q.key[i] != kEmpty) q.dense[q.key[i]] = q.val[i];
  // Swapping with a temporary gives the memory back, which clear() would keep as capacity.
  std::vector<uint32_t>().swap(q.key);
  std::vector<int32_t>().swap(q.val);
  q.used = 0;
  q.bits = 0;
}

void DecIndex::grow(Part& q) {
  std::vector<uint32_t> old_key;
  std::vector<int32_t> old_val;
  old_key.swap(q.key);
  old_val.swap(q.val);
  const std::size_t slots = std::max<std::size_t>(16, old_key.size() * 2);
  q.bits = 0;
  while ((std::size_t{1} << q.bits) < slots) ++q.bits;
  assign_or_stop(q.key, slots, kEmpty, -1, label_);
  assign_or_stop(q.val, slots, int32_t{-1}, -1, label_);
  // Each key is probed afresh, since its slot depends on the new bits; used stays, as no key is
  // added or lost.
  for (std::size_t i = 0; i < old_key.size(); ++i)
    if (old_key[i] != kEmpty) {
      const std::size_t j = slot(q, old_key[i]);
      q.key[j] = old_key[i];
      q.val[j] = old_val[i];
    }
}

void DecIndex::set(int p, int f, int h, int32_t n) {
  Part& q = parts_[static_cast<std::size_t>(p - 1)];
  const std::size_t k = static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(f - 1);
  if (!q.dense.empty()) {
    q.dense[k] = n;
    return;
  }
  // A slot costs 8 bytes at a load of at most one half: past an eighth of the positions the
  // dense table (4 bytes a position) is the smaller.
  if ((q.used + 1) * 8 > cells()) {
    // With 1000 positions, 125 keys still fit the hashed form (125 x 8 = 1000); the next set makes
    // the part dense. A part of fewer than 8 positions is dense from its first set.
    make_dense(q);
    q.dense[k] = n;
    return;
  }
  // Must precede the probe, as growing moves the slots. The ninth key in 16 slots (18 > 16)
  // doubles them to 32, and the first key of all creates the 16.
  if ((q.used + 1) * 2 > q.key.size()) grow(q);
  const std::size_t i = slot(q, static_cast<uint32_t>(k));
  if (q.key[i] == kEmpty) {
    q.key[i] = static_cast<uint32_t>(k);
    ++q.used;
  }
  q.val[i] = n;
}

void DecIndex::entries(int p, long long fi1, long long fi2, long long hi1, long long hi2,
                       std::vector<Entry>& out) const {
  if (p < 1 || p > np) return;
  fi1 = std::max<long long>(1, fi1);
  fi2 = std::min<long long>(nf, fi2);
  hi1 = std::max<long long>(1, hi1);
  hi2 = std::min<long long>(nh, hi2);
  if (fi1 > fi2 || hi1 > hi2) return;
  const Part& q = parts_[static_cast<std::size_t>(p - 1)];
  if (!q.dense.empty()) {
    // Row by row; a stretch of 64 entries without a section is passed over after one
    // branch-free test.
    const std::size_t n = static_cast<std::size_t>(fi2 - fi1 + 1);
    for (long long hi = hi1; hi <= hi2; ++hi) {
      const int32_t* row = &q.dense[static_cast<std::size_t>(hi - 1) * static_cast<std::size_t>(nf) +
                                    static_cast<std::size_t>(fi1 - 1)];
      for (std::size_t k0 = 0; k0 < n; k0 += 64) {
        const std::size_t k1 = std::min(n, k0 + 64);
        // Starting from 0 makes -1 and 0 alike count as no section.
        int32_t top = 0;
        for (std::size_t k = k0; k < k1; ++k) top = std::max(top, row[k]);
        if (top <= 0) continue;
        for (std::size_t k = k0; k < k1; ++k)
          if (row[k] > 0) out.push_back(Entry{static_cast<int>(fi1 + static_cast<long long>(k)), static_cast<int>(hi), row[k]});
      }
    }
    return;
  }
  // The keys order H outer and F inner.
  const std::size_t from = out.size();
  for (std::size_t i = 0; i < q.key.size(); ++i) {
    if (q.key[i] == kEmpty || q.val[i] <= 0) continue;
    const long long f = static_cast<long long>(q.key[i] % static_cast<uint32_t>(nf)) + 1;
    const long long h = static_cast<long long>(q.key[i] / static_cast<uint32_t>(nf)) + 1;
    if (f < fi1 || f > fi2 || h < hi1 || h > hi2) continue;
    out.push_back(Entry{static_cast<int>(f), static_cast<int>(h), q.val[i]});
  }
  // Slots lie in hash order, so the sort is what gives both forms the same sequence.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
            [](const Entry& a, const Entry& b) { return a.h != b.h ? a.h < b.h : a.f < b.f; });
}

std::size_t DecIndex::bytes() const {
  std::size_t b = parts_.size() * sizeof(Part);
  for (const Part& q : parts_)
    b += q.dense.size() * sizeof(int32_t) + q.key.size() * sizeof(uint32_t) + q.val.size() * sizeof(int32_t);
  return b;
}

}  // namespace ktr

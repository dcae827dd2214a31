// DEC_INDX, the design index: the design-section number of (part row, F position, H position),
// all 1-based, -1 where none was set. A part's entries live in a small open-addressing table
// while they are few against the part's positions and move to a dense table of all positions
// once that is the smaller, so a sparse part of 10^5 x 10^3 numbers costs what its designed
// sections cost while a well-filled part keeps its plain array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/common/part_tab.h"

namespace ktr {

class DecIndex {
 public:
  int np = 0, nf = 0, nh = 0;  // extents: part rows, F and H positions

  bool inside(int p, long long f, long long h) const {
    return p >= 1 && p <= np && f >= 1 && f <= nf && h >= 1 && h <= nh;
  }
  // Extents over the parts (F and H spans from the smallest first to the largest last);
  // every entry -1. Stops the run with `label` when the extents cannot be had.
  void build(const std::vector<PartRecord>& parts, int nparts, std::string_view label);
  void clear();
  // The entry at a position inside the extents (-1 when never set).
  int32_t at(int p, int f, int h) const;
  // Sets the entry at a position inside the extents; a second set overwrites the first.
  void set(int p, int f, int h, int32_t n);

  // An entry with a section number above 0: its F and H positions.
  struct Entry {
    int f, h;
    int32_t n;
  };
  // The entries of part row p above 0 over the positions F fi1..fi2 x H hi1..hi2 (cut to the
  // extents), H outer and F inner, appended to out.
  void entries(int p, long long fi1, long long fi2, long long hi1, long long hi2, std::vector<Entry>& out) const;
  // Bytes the entries take.
  std::size_t bytes() const;
  // True when part row p keeps the dense table (for the tests of both forms).
  bool dense(int p) const { return !parts_[static_cast<std::size_t>(p - 1)].dense.empty(); }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  // Extents p x f x h, every entry -1 (the stop of build).
  void size(int p, int f, int h, std::string_view label);
  struct Part {
    std::vector<int32_t> dense;  // nf x nh, F fastest, when dense
    std::vector<uint32_t> key;   // open addressing: (h - 1) nf + (f - 1), kEmpty when free
    std::vector<int32_t> val;
    std::size_t used = 0;        // keys held
    int bits = 0;                // key.size() == 2^bits
  };
  std::size_t cells() const { return static_cast<std::size_t>(nf) * static_cast<std::size_t>(nh); }
  std::size_t slot(const Part& q, uint32_t k) const;
  void grow(Part& q);
  void make_dense(Part& q);
  std::vector<Part> parts_;
  std::string label_;  // names the allocations in a stop
};

}  // namespace ktr

// Tables over the sections of the parts: the F and H spans of a part table and the index of
// (part row, F position, H position) that DEC_INDX and STEP_SECMAP keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/common/part_tab.h"

namespace ktr {

// Smallest first and largest last F- and H-section over the first np parts.
struct PartSpans {
  int fmin = 100000, fmax = 0, hmin = 100000, hmax = 0;
};
PartSpans part_spans(const std::vector<PartRecord>& parts, int np);

// Entries (part row, F position, H position), all 1-based.
struct PartIndex {
  int np = 0, nf = 0, nh = 0;
  std::vector<int32_t> v;
  bool inside(int p, long long f, long long h) const {
    return p >= 1 && p <= np && f >= 1 && f <= nf && h >= 1 && h <= nh;
  }
  int32_t& at(int p, int f, int h) {
    return v[static_cast<std::size_t>(((static_cast<long long>(h - 1) * nf) + (f - 1)) * np + (p - 1))];
  }
  // p x f x h entries, every one -1. Stops the run with `label` when the table cannot be had.
  void size(int p, int f, int h, std::string_view label);
  // Sized over the first `count` parts: F and H positions from the smallest first to the
  // largest last section.
  void size_over(const std::vector<PartRecord>& parts, int count, std::string_view label);
};

}  // namespace ktr

/*
 * Finds the F and H spans of a part table and sizes a flat index over them. size_over takes the
 * spans from part_spans and hands the counts to size, which stops the run or leaves every entry at
 * -1.
 */
#include "program/common/part_index.h"

#include <algorithm>

#include "program/run/messages.h"

namespace ktr {

PartSpans part_spans(const std::vector<PartRecord>& parts, int np) {
  PartSpans s;
  // An np beyond the table is cut to the rows there are; with no rows the start values stay, fmin
  // 100000 above fmax 0.
  for (int p = 0; p < np && p < static_cast<int>(parts.size()); ++p) {
    const PartRecord& r = parts[static_cast<std::size_t>(p)];
    s.fmin = std::min(s.fmin, r.word_i(PartRecord::kFFrom));
    s.fmax = std::max(s.fmax, r.word_i(PartRecord::kFTo));
    s.hmin = std::min(s.hmin, r.word_i(PartRecord::kHFrom));
    s.hmax = std::max(s.hmax, r.word_i(PartRecord::kHTo));
  }
  return s;
}

void PartIndex::size(int p, int f, int h, std::string_view label) {
  np = std::max(0, p);
  nf = std::max(0, f);
  nh = std::max(0, h);
  const long long total = static_cast<long long>(np) * nf * nh;
  // A table beyond 2^31 entries comes only from damaged ranges; refuse it like a failed
  // allocation instead of trying.
  if (total > (1LL << 31)) ALLOC_ERR(-1, label);
  assign_or_stop(v, static_cast<std::size_t>(total), -1, -1, label);
}

void PartIndex::size_over(const std::vector<PartRecord>& parts, int count, std::string_view label) {
  const PartSpans s = part_spans(parts, count);
  // Firsts 3 and 5 with lasts 10 and 12 give 12 - 3 + 1 = 10 positions.
  const int f_count = count > 0 ? std::max(0, s.fmax - s.fmin + 1) : 0;
  const int h_count = count > 0 ? std::max(0, s.hmax - s.hmin + 1) : 0;
  size(count, f_count, h_count, label);
}

}  // namespace ktr

/*
 * Collects visited section indices and translates element references from those indices to list
 * positions. The list must be complete before the position table is built from it, and one table
 * can then serve many reference spans.
 */
#include "program/plotdata/plot_sections.h"

#include <algorithm>
#include <unordered_map>

#include "program/run/messages.h"

namespace ktr {

PlotSectionList& plot_section_list() {
  static PlotSectionList l;
  return l;
}

void plot_section_append(PlotSectionList& list, std::int64_t index) {
  if (index > list.capacity) stop_with_lines({"*** ERROR in VQFIL statement", "    FS/HS out of range"});
  list.entries.push_back(index);
}

PlotSectionPositions plot_section_positions(const PlotSectionList& list) {
  PlotSectionPositions first;
  // The indices are at most the list's capacity (the file's design sections): a table by
  // index, as long as the largest one listed.
  std::int64_t largest = 0;
  for (std::int64_t index : list.entries) largest = std::max(largest, index);
  // The extra slot lets the largest index be used directly as a subscript; slot 0 stays unused.
  first.at.assign(static_cast<std::size_t>(largest) + 1, 0);
  for (std::size_t k = 0; k < list.entries.size(); ++k) {
    const std::int64_t index = list.entries[k];
    if (index >= 1) {
      std::int64_t& p = first.at[static_cast<std::size_t>(index)];
      // Only the first visit is recorded: entries 7, 4, 7 give at[7] = 1 and at[4] = 2.
      if (p == 0) p = static_cast<std::int64_t>(k) + 1;
    } else {
      first.other.try_emplace(index, static_cast<std::int64_t>(k) + 1);
    }
  }
  return first;
}

void plot_section_rewrite(const PlotSectionPositions& first, std::span<std::int64_t> refs) {
  // Rewrite each span once only: with entries 7, 1 a reference 7 becomes 1, and a second pass
  // would turn it into 2.
  for (std::int64_t& r : refs) {
    if (r >= 1) {
      if (static_cast<std::uint64_t>(r) < first.at.size() && first.at[static_cast<std::size_t>(r)] != 0)
        r = first.at[static_cast<std::size_t>(r)];
    } else if (!first.other.empty()) {
      const auto at = first.other.find(r);
      if (at != first.other.end()) r = at->second;
    }
  }
}

void plot_section_rewrite(const PlotSectionList& list, std::span<std::int64_t> refs) {
  plot_section_rewrite(plot_section_positions(list), refs);
}

}  // namespace ktr

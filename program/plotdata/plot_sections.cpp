#include "program/plotdata/plot_sections.h"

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
  first.reserve(list.entries.size());
  for (std::size_t k = 0; k < list.entries.size(); ++k)
    first.try_emplace(list.entries[k], static_cast<std::int64_t>(k) + 1);
  return first;
}

void plot_section_rewrite(const PlotSectionPositions& first, std::span<std::int64_t> refs) {
  for (std::int64_t& r : refs) {
    const auto at = first.find(r);
    if (at != first.end()) r = at->second;
  }
}

void plot_section_rewrite(const PlotSectionList& list, std::span<std::int64_t> refs) {
  plot_section_rewrite(plot_section_positions(list), refs);
}

}  // namespace ktr

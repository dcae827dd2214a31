// The plot section list of one plot file: the design-case (or STEP-file) indices of the
// design sections its ordinary parts show, one entry per visit, with room for as many entries
// as the file has design sections. After the selection the section-point references of the
// elements are rewritten from section indices to list positions.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace ktr {

struct PlotSectionList {
  std::vector<std::int64_t> entries;   // section indices, in the order visited
  std::int64_t capacity = 0;           // the number of design sections of the file
};
PlotSectionList& plot_section_list();

// Appends the index of a visited section; an index beyond the capacity stops the run with
// the VQFIL range error.
void plot_section_append(PlotSectionList& list, std::int64_t index);

// Replaces each reference (a section index) by the position (from 1) of its first occurrence
// in the list; a reference not in the list (0 for foundation points) keeps its value.
void plot_section_rewrite(const PlotSectionList& list, std::span<std::int64_t> refs);
// The same in steps: the positions once, then the references of each element.
struct PlotSectionPositions {
  std::vector<std::int64_t> at;                          // by section index from 1: position, 0 when absent
  std::unordered_map<std::int64_t, std::int64_t> other;  // indices below 1
};
PlotSectionPositions plot_section_positions(const PlotSectionList& list);
void plot_section_rewrite(const PlotSectionPositions& first, std::span<std::int64_t> refs);

}  // namespace ktr

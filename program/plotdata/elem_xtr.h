// ELEM_XTR: the selection of one plot file's elements, nodes and section points. For every
// ordinary part the elements of its design sections in each location range, grouped by
// superelement, with one section point per element and design section (its reference the
// section's position in the plot section list, its point the section centre); the nodes of
// those elements with their coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "program/plotdata/plot_parts.h"

namespace ktr {

// The largest node number and element number met by any plot file of the run, and the
// superelement list of the plot file last selected (ids in the order first met).
struct PlotMaxima {
  std::int64_t node = 0;
  std::int64_t element = 0;
};
PlotMaxima& plot_maxima();
std::vector<std::int32_t>& plot_superelements();

// Design-run selection of the parts (in place). status: 0, or -1 when a location range of
// an ordinary part lies outside the part (that range selects nothing). A part whose name the
// shell-section model does not know and a part left without section points are left out
// with a warning. REM takes the FE model's elements that no earlier part shows (its
// superelements join the plot's list), FOU the in-house solver's foundation faces; either
// stops the run when it has nothing to show. Then the plot data store is filled.
void ELEM_XTR(std::vector<VqPart>& parts, int& status);

}  // namespace ktr
